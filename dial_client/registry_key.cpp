#include "registry_key.h"

#include <cstring>

namespace quordakit {

LSTATUS RegistryKey::open(HKEY root, const char *subKeyPath) noexcept {
    close();
    if (root == HKEY_LOCAL_MACHINE)
        return RegOpenKeyExA(root, subKeyPath, 0, KEY_READ, &key_);
    return RegCreateKeyExA(root, subKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key_, nullptr);
}

LSTATUS RegistryKey::readString(const char *valueName, RegistryString &text) const noexcept {
    RegistryString buffer;
    DWORD size = buffer.size();
    const LSTATUS status = RegQueryValueExA(key_, valueName, nullptr, nullptr,
                                            reinterpret_cast<BYTE *>(buffer.data()), &size);
    if (status != ERROR_SUCCESS)
        return status;
    // A value that fills the buffer with no NUL in it has no end inside the
    // buffer: any text taken from it would be a cut one, such as a shorter
    // path naming some other file.
    const void *nul = std::memchr(buffer.data(), '\0', size);
    if (nul == nullptr && size == buffer.size())
        return ERROR_MORE_DATA;
    const std::size_t length =
        nul != nullptr ? static_cast<const char *>(nul) - buffer.data() : size;
    std::memcpy(text.data(), buffer.data(), length);
    text[length] = '\0';
    return ERROR_SUCCESS;
}

void RegistryKey::close() noexcept {
    if (key_ != nullptr) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
}

} // namespace quordakit
