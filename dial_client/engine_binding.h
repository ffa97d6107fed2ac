// EngineBinding: the loaded dial engine and its fourteen entry points.
//
// Every call into the engine goes through one of the forwarding operations
// below. Each passes its arguments on unchanged and returns the entry point's
// result unchanged, or 0 (null) without calling anything when the engine
// lacks the entry point or none is loaded.
#pragma once

#include "engine_entry_points.h"
#include "module_handle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace quordakit {

// The binding's slots, in order.
enum class EngineEntry : std::size_t {
#define QUORDA_ENTRY_ENUMERATOR(name) name,
    QUORDA_ENGINE_ENTRY_POINTS(QUORDA_ENTRY_ENUMERATOR, QUORDA_ENTRY_ENUMERATOR)
#undef QUORDA_ENTRY_ENUMERATOR
};

inline constexpr std::size_t kEngineEntryCount = 0
#define QUORDA_ENTRY_COUNT(name) +1
    QUORDA_ENGINE_ENTRY_POINTS(QUORDA_ENTRY_COUNT, QUORDA_ENTRY_COUNT)
#undef QUORDA_ENTRY_COUNT
    ;

// The function type of each slot that quordakit calls; a slot that is only
// bound has none, so that no forwarder can call it.
template <EngineEntry entry> struct EntryFunction;
#define QUORDA_ENTRY_FUNCTION(name)                                                                \
    template <> struct EntryFunction<EngineEntry::name> { using type = name##Fn; };
#define QUORDA_ENTRY_UNCALLED(name)
QUORDA_ENGINE_ENTRY_POINTS(QUORDA_ENTRY_FUNCTION, QUORDA_ENTRY_UNCALLED)
#undef QUORDA_ENTRY_FUNCTION
#undef QUORDA_ENTRY_UNCALLED

class EngineBinding {
  public:
    // A code pointer of any type: what a slot holds.
    using Proc = void (*)();

    constexpr EngineBinding() noexcept = default;
    EngineBinding(const EngineBinding &) = delete;
    EngineBinding &operator=(const EngineBinding &) = delete;
    ~EngineBinding();

    // Loads the engine named in the registry and looks up all fourteen entry
    // points, each slot getting what its lookup gave. 1 when the library
    // loaded (whatever the lookups gave), 0 when it did not; the binding is
    // then untouched. Called only while unloaded.
    int32_t load() noexcept;

    // Empties every slot and releases the library: 1 when one was loaded.
    int32_t unload() noexcept;

    Proc entryPoint(EngineEntry entry) const noexcept;

    EngineClient *OpenQuorda(int32_t openParam, uint32_t form,
                             const GuideRecord *record) const noexcept;
    int32_t CloseQuorda(EngineClient *client) const noexcept;
    int32_t ChangeStatusWindow(EngineClient *client, uint32_t form,
                               const void *record) const noexcept;
    int32_t ChangeStatusWindowOnShift(EngineClient *client, uint32_t form,
                                      const void *record) const noexcept;
    int32_t GetVersion(EngineClient *client, uint32_t *version) const noexcept;
    int32_t ChangeListViewDefaultItem(EngineClient *client, int32_t itemNumber) const noexcept;
    int32_t EnableModalDlgEmulation(EngineClient *client, int32_t enable) const noexcept;
    int32_t MoveToLaunchState(EngineClient *client) const noexcept;
    int32_t EnableCancelButtonEvent(EngineClient *client, int32_t enable) const noexcept;

  private:
    // The call through one slot, with the slot's function type: a forwarder
    // names its entry point once.
    template <EngineEntry entry, typename... Args>
    std::invoke_result_t<typename EntryFunction<entry>::type *, Args...>
    forward(Args... args) const noexcept {
        using Function = typename EntryFunction<entry>::type;
        // One read of the slot: the call goes through the value read.
        const Proc proc = entryPoint(entry);
        if (proc == nullptr)
            return {};
        return reinterpret_cast<Function *>(proc)(args...);
    }

    ModuleHandle library_;
    std::array<Proc, kEngineEntryCount> slots_{};
};

// The module's one binding.
EngineBinding &engineBinding() noexcept;

} // namespace quordakit
