// The clients that quordakit opened and has not closed, each with the handle
// that holds it. A handle whose client is not among them is refused before
// anything is read or written through that client: a handle that was closed
// names a client that the engine has freed.
#pragma once

#include "records.h"

namespace quordakit {

// A new handle for the client, entered in the table; null when the handle
// cannot be allocated (the table is then unchanged).
QuordaHandle *enterOpenClient(EngineClient *client) noexcept;

bool isOpenClient(const EngineClient *client) noexcept;

// Takes the client out of the table and frees the handle that holds it.
void removeOpenClient(const EngineClient *client) noexcept;

} // namespace quordakit
