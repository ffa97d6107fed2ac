#include "engine_binding.h"

#include "registry_key.h"

namespace quordakit {

namespace {

// Where the engine's installer records the engine's full path.
constexpr char kEngineKeyPath[] = "Software\\Tarvel Corporation\\Shared Info\\Shared Dlls";
constexpr char kEngineValueName[] = "Quorda.dll";

constexpr const char *kEntryNames[kEngineEntryCount] = {
#define QUORDA_ENTRY_NAME(name) #name,
    QUORDA_ENGINE_ENTRY_POINTS(QUORDA_ENTRY_NAME, QUORDA_ENTRY_NAME)
#undef QUORDA_ENTRY_NAME
};

bool isSeparator(char c) noexcept {
    return c == '\\' || c == '/';
}

// "X:\..." or "\\server\..." (and "\\?\..."). A relative path, a drive without
// a root ("X:name") or a root without a drive ("\name") would be completed
// from the current folder or go through the search path, which takes a
// library planted in the host's folder or the current one.
bool isAbsolutePath(const char *path) noexcept {
    const bool driveLetter =
        (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    if (driveLetter && path[1] == ':')
        return isSeparator(path[2]);
    return isSeparator(path[0]) && isSeparator(path[1]);
}

// The engine's own folder, the host's and the system's for the libraries it
// imports, never the current folder. Systems without these flags (Windows 7
// without its update KB2533623) lack AddDllDirectory, and search the engine's
// folder first only with the older flag.
HMODULE loadFromAbsolutePath(const char *path) noexcept {
    const bool searchFlags =
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "AddDllDirectory") != nullptr;
    return LoadLibraryExA(path, nullptr,
                          searchFlags
                              ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
                              : LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Constant-initialized, so that it exists before any other code of the
// module runs and needs no construction at load.
constinit EngineBinding theBinding;

} // namespace

EngineBinding &engineBinding() noexcept {
    return theBinding;
}

// A library still loaded when this module unloads stays loaded: clients that
// the host left open live in it, and freeing a library while the loader is
// detaching this one is not safe.
EngineBinding::~EngineBinding() {
    library_.release();
}

int32_t EngineBinding::load() noexcept {
    RegistryKey key;
    if (key.open(HKEY_LOCAL_MACHINE, kEngineKeyPath) != ERROR_SUCCESS)
        return 0;
    // A value that is missing or cannot be read leaves the path empty, which
    // is not absolute either: only an absolute path reaches the loader.
    RegistryString path{};
    key.readString(kEngineValueName, path);
    if (!isAbsolutePath(path.data()))
        return 0;
    library_.reset(loadFromAbsolutePath(path.data()));
    if (!library_)
        return 0;
    for (std::size_t slot = 0; slot < kEngineEntryCount; ++slot)
        slots_[slot] = reinterpret_cast<Proc>(GetProcAddress(library_.get(), kEntryNames[slot]));
    return 1;
}

int32_t EngineBinding::unload() noexcept {
    slots_.fill(nullptr);
    if (!library_)
        return 0;
    library_.reset();
    return 1;
}

EngineBinding::Proc EngineBinding::entryPoint(EngineEntry entry) const noexcept {
    return slots_[static_cast<std::size_t>(entry)];
}

EngineClient *EngineBinding::OpenQuorda(int32_t openParam, uint32_t form,
                                        const GuideRecord *record) const noexcept {
    return forward<EngineEntry::TqOpenQuorda>(openParam, form, record);
}

int32_t EngineBinding::CloseQuorda(EngineClient *client) const noexcept {
    return forward<EngineEntry::TqCloseQuorda>(client);
}

int32_t EngineBinding::ChangeStatusWindow(EngineClient *client, uint32_t form,
                                          const void *record) const noexcept {
    return forward<EngineEntry::TqChangeStatusWindow>(client, form, record);
}

int32_t EngineBinding::ChangeStatusWindowOnShift(EngineClient *client, uint32_t form,
                                                 const void *record) const noexcept {
    return forward<EngineEntry::TqChangeStatusWindowOnShift>(client, form, record);
}

int32_t EngineBinding::GetVersion(EngineClient *client, uint32_t *version) const noexcept {
    return forward<EngineEntry::TqGetVersion>(client, version);
}

int32_t EngineBinding::ChangeListViewDefaultItem(EngineClient *client,
                                                 int32_t itemNumber) const noexcept {
    return forward<EngineEntry::TqChangeListViewDefaultItem>(client, itemNumber);
}

int32_t EngineBinding::EnableModalDlgEmulation(EngineClient *client,
                                               int32_t enable) const noexcept {
    return forward<EngineEntry::TqEnableModalDlgEmulation>(client, enable);
}

int32_t EngineBinding::MoveToLaunchState(EngineClient *client) const noexcept {
    return forward<EngineEntry::TqMoveToLaunchState>(client);
}

int32_t EngineBinding::EnableCancelButtonEvent(EngineClient *client,
                                               int32_t enable) const noexcept {
    return forward<EngineEntry::TqEnableCancelButtonEvent>(client, enable);
}

} // namespace quordakit
