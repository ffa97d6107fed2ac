// ModuleHandle: the owner of one loaded library (HMODULE). Freed when the
// owner is reset or destroyed, unless it was released first.
#pragma once

#include <windows.h>

namespace quordakit {

class ModuleHandle {
  public:
    constexpr ModuleHandle() noexcept = default;
    explicit ModuleHandle(HMODULE module) noexcept : module_(module) {}
    ModuleHandle(const ModuleHandle &) = delete;
    ModuleHandle &operator=(const ModuleHandle &) = delete;
    ~ModuleHandle() { reset(); }

    HMODULE get() const noexcept { return module_; }
    explicit operator bool() const noexcept { return module_ != nullptr; }

    // Frees the library held, if any, and holds `module` instead.
    void reset(HMODULE module = nullptr) noexcept {
        if (module_ != nullptr)
            FreeLibrary(module_);
        module_ = module;
    }

    // Gives the library up without freeing it.
    HMODULE release() noexcept {
        HMODULE module = module_;
        module_ = nullptr;
        return module;
    }

  private:
    HMODULE module_ = nullptr;
};

} // namespace quordakit
