// Whether a call through a COM proxy failed on its way to the server or back,
// so that the status is the transport's and not the server's answer.
#pragma once

#include <windows.h>

namespace quordakit {

// The COM channel's own failures (FACILITY_RPC, e.g. RPC_E_DISCONNECTED
// 0x80010108, RPC_E_SERVERFAULT), and the RPC runtime's statuses for a call
// (RPC_S_INVALID_STRING_BINDING to RPC_X_BAD_STUB_DATA as HRESULTs, e.g.
// RPC_S_SERVER_UNAVAILABLE 0x800706BA, RPC_S_CALL_FAILED 0x800706BE), which
// the proxy returns in place of the method's result. A server that answers
// with one of these itself cannot be told apart.
constexpr bool isTransportFailure(HRESULT status) noexcept {
    if (!FAILED(status))
        return false;
    if (HRESULT_FACILITY(status) == FACILITY_RPC)
        return true;
    const auto code = static_cast<unsigned>(HRESULT_CODE(status));
    return HRESULT_FACILITY(status) == FACILITY_WIN32 && code >= RPC_S_INVALID_STRING_BINDING &&
           code <= RPC_X_BAD_STUB_DATA;
}

} // namespace quordakit
