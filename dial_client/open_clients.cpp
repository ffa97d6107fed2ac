#include "open_clients.h"

#include <new>

namespace quordakit {

namespace {

// A handle and the link to the one opened before it, in one allocation:
// entering a client fails only when its handle cannot be allocated.
struct OpenClient {
    QuordaHandle handle;
    OpenClient *next;
};

OpenClient *newest = nullptr;

} // namespace

QuordaHandle *enterOpenClient(EngineClient *client) noexcept {
    auto *entry = new (std::nothrow) OpenClient{{QUORDA_HANDLE_SIZE, client}, newest};
    if (entry == nullptr)
        return nullptr;
    newest = entry;
    return &entry->handle;
}

bool isOpenClient(const EngineClient *client) noexcept {
    for (const OpenClient *entry = newest; entry != nullptr; entry = entry->next)
        if (entry->handle.client == client)
            return true;
    return false;
}

void removeOpenClient(const EngineClient *client) noexcept {
    for (OpenClient **link = &newest; *link != nullptr; link = &(*link)->next) {
        if ((*link)->handle.client == client) {
            OpenClient *entry = *link;
            *link = entry->next;
            delete entry;
            return;
        }
    }
}

} // namespace quordakit
