// The checks every handle-taking export makes first, and the guide record
// that the open and the guide exports hand to the engine.
#pragma once

#include "records.h"

#include <cstdint>

namespace quordakit {

// Passes a handle whose size word is right. A null handle, or one whose
// client is null or not open (open_clients.h), fails with nothing recorded; a
// handle of the wrong size fails with QUORDA_ERR_INVALID_HANDLE stored in its
// client's lastError.
bool validateHandle(QuordaHandle *handle) noexcept;

// The engine's major version: the high 16 bits of the version word read at
// the last successful open, shared by all handles.
uint32_t engineMajorVersion() noexcept;

// validateHandle, then the version gate: an engine whose major version is
// below majorNeeded refuses with QUORDA_ERR_ENGINE_VERSION in lastError.
bool admitHandle(QuordaHandle *handle, uint32_t majorNeeded) noexcept;

inline GuideRecord guideRecord(const char *statusText, const char *label1, const char *label2,
                               const char *label3) noexcept {
    return GuideRecord{statusText, 0, label1, label2, label3, 0, 0, {0, 0}};
}

} // namespace quordakit
