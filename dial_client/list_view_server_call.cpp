#include "list_view_server_call.h"

#include "com_owners.h"
#include "list_view_server_interface.h"
#include "text_cut.h"
#include "transport_failure.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace quordakit {

namespace {

// The most items whose array is an object the compiler can size: at most
// PTRDIFF_MAX bytes. A larger array new, even the non-throwing form, throws
// std::bad_array_new_length, and a size past SIZE_MAX would wrap.
constexpr std::size_t kMaxServerItems = PTRDIFF_MAX / sizeof(ServerListItemRecord);

ComReference<IListViewServer> createServer() noexcept {
    void *server = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ListViewServer, nullptr, CLSCTX_LOCAL_SERVER,
                                IID_IListViewServer, &server)))
        return nullptr;
    return ComReference<IListViewServer>(static_cast<IListViewServer *>(server));
}

// The title's bytes up to its terminating zero, at most as many as the field
// holds, whatever characters that cuts; a null title is an empty one.
ServerListRecord serverListRecord(const char *title, int32_t itemCount, int32_t listParam1,
                                  int32_t listParam2, int32_t listParam3,
                                  int32_t listParam4) noexcept {
    ServerListRecord record{};
    record.itemCount = itemCount;
    record.listParam1 = listParam1;
    record.listParam3 = listParam3;
    if (title != nullptr)
        std::memcpy(record.title, title, strnlen(title, sizeof record.title));
    record.listParam4 = listParam4;
    record.listParam2 = listParam2;
    record.formWord = QUORDA_FORM_LIST;
    record.listAuxWord = 0;
    return record;
}

// itemParam0 stays behind: it is the engine's alone.
void fillServerItem(ServerListItemRecord &serverItem, const ListItemRecord &item) noexcept {
    serverItem.itemParam1 = item.itemParam1;
    serverItem.itemParam2 = item.itemParam2;
    fitItemText(item.itemText, serverItem.fittedText);
}

} // namespace

int32_t sendListToServer(const EngineClient &client, const char *title, const ListItemRecord *items,
                         int32_t itemCount, int32_t listParam1, int32_t listParam2,
                         int32_t listParam3, int32_t listParam4) noexcept {
    // Refused before anything is brought up: the array for such a count
    // cannot be sized.
    if (itemCount < 0 || static_cast<std::size_t>(itemCount) > kMaxServerItems)
        return 0;
    const auto count = static_cast<std::size_t>(itemCount);

    // Declared in the order of acquisition, so that they are released in
    // reverse: the item array, the server object, then the apartment.
    const ComApartment apartment;
    if (!apartment.usable())
        return 0;
    const ComReference<IListViewServer> server = createServer();
    if (!server)
        return 0;
    const ServerListRecord record =
        serverListRecord(title, itemCount, listParam1, listParam2, listParam3, listParam4);
    // No items, no array: the server gets a null pointer with the count 0.
    std::unique_ptr<ServerListItemRecord[]> serverItems;
    if (count > 0) {
        serverItems.reset(new (std::nothrow) ServerListItemRecord[count]);
        if (!serverItems)
            return 0;
    }
    for (std::size_t i = 0; i < count; ++i)
        fillServerItem(serverItems[i], items[i]);

    // The server's verdict does not change ours: the list has been handed
    // over. A call that failed in transport got no verdict, and the list
    // may never have arrived.
    const HRESULT status =
        server->SetListView(client.clientId, &record, itemCount, serverItems.get());
    return isTransportFailure(status) ? 0 : 1;
}

} // namespace quordakit
