// The list view in server form: the list copied into the list-view server's
// fixed records and handed to a server object created for this one call.
#pragma once

#include "records.h"

#include <cstdint>

namespace quordakit {

// 1 once the server has been called (whatever its method returned); 0 when
// itemCount is negative or its item array could not be sized or allocated,
// when COM cannot be used on this thread, when the server object cannot be
// created, or when the call failed in transport (the server gone before or
// during it). COM is left on the thread as it was found; lastError is never
// touched.
int32_t sendListToServer(const EngineClient &client, const char *title, const ListItemRecord *items,
                         int32_t itemCount, int32_t listParam1, int32_t listParam2,
                         int32_t listParam3, int32_t listParam4) noexcept;

} // namespace quordakit
