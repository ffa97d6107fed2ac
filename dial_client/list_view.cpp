// The list-view exports. The shifted state's list always goes to the engine;
// the normal state's goes to the engine up to major version 3 and to the
// list-view server from major version 4 on.
#include "client_handles.h"
#include "engine_binding.h"
#include "list_view_server_call.h"
#include "version_gates.h"

using namespace quordakit;

namespace {

ListRecord listRecord(const char *title, const ListItemRecord *items, int32_t itemCount,
                      int32_t listParam1, int32_t listParam2, int32_t listParam3,
                      int32_t listParam4) noexcept {
    ListRecord record{};
    record.recordSize = QUORDA_LIST_RECORD_SIZE;
    record.items = items;
    record.itemCount = itemCount;
    record.listParam1 = listParam1;
    record.listParam2 = listParam2;
    record.listParam3 = listParam3;
    record.listParam4 = listParam4;
    record.title = title;
    return record;
}

} // namespace

extern "C" {

int32_t QUORDA_CALL Quorda_SetListViewState(QuordaHandle *handle, const char *title,
                                            const ListItemRecord *items, int32_t itemCount,
                                            int32_t listParam1, int32_t listParam2,
                                            int32_t listParam3, int32_t listParam4) {
    if (!admitHandle(handle, kListViewMajor))
        return 0;
    if (engineMajorVersion() >= kServerFormMajor)
        return sendListToServer(*handle->client, title, items, itemCount, listParam1, listParam2,
                                listParam3, listParam4);
    const ListRecord record =
        listRecord(title, items, itemCount, listParam1, listParam2, listParam3, listParam4);
    return engineBinding().ChangeStatusWindow(handle->client, QUORDA_FORM_LIST, &record);
}

// The same parameters as Quorda_SetListViewState, as the public header
// declares them: the repeated signature is deliberate.
int32_t QUORDA_CALL Quorda_SetShiftListViewState(QuordaHandle *handle, const char *title,
                                                 const ListItemRecord *items, int32_t itemCount,
                                                 int32_t listParam1, int32_t listParam2,
                                                 int32_t listParam3, int32_t listParam4) {
    if (!admitHandle(handle, kListViewMajor))
        return 0;
    const ListRecord record =
        listRecord(title, items, itemCount, listParam1, listParam2, listParam3, listParam4);
    return engineBinding().ChangeStatusWindowOnShift(handle->client, QUORDA_FORM_LIST, &record);
}

} // extern "C"
