// RegistryKey: the owner of one open registry key, and the one way quordakit
// reads the registry.
#pragma once

#include <windows.h>

#include <array>

namespace quordakit {

// A string value read by RegistryKey::readString: at most 199 bytes and a NUL.
using RegistryString = std::array<char, 200>;

class RegistryKey {
  public:
    constexpr RegistryKey() noexcept = default;
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;
    ~RegistryKey() { close(); }

    // Opens subKeyPath under root and returns the platform's status, 0 for
    // success. Under HKEY_LOCAL_MACHINE an existing key is opened for reading
    // and nothing is created; under any other root the key is opened for all
    // access, or created when missing. A key held before is closed first.
    LSTATUS open(HKEY root, const char *subKeyPath) noexcept;

    // Reads the value into text and returns the platform's status, 0 for
    // success. The value's type is not looked at: its bytes up to the first
    // NUL are the text. A value that does not fit, NUL included, in
    // RegistryString fails with ERROR_MORE_DATA; on every failure text is
    // left as it was.
    LSTATUS readString(const char *valueName, RegistryString &text) const noexcept;

    // Closes the key if one is open; closing twice is harmless.
    void close() noexcept;

  private:
    HKEY key_ = nullptr;
};

} // namespace quordakit
