// Which statuses of a call through the server's proxy are the transport's:
// the ones a dead or unreachable server gives, at the edges of the ranges,
// against the server's own failures, which stay its answer.
#include "transport_failure.h"

#include <gtest/gtest.h>

namespace quordakit_tests {
namespace {

struct StatusRow {
    HRESULT status;
    bool transport;
    const char *what;
};

const StatusRow statusRows[] = {
    {static_cast<HRESULT>(0x800706BA), true, "RPC_S_SERVER_UNAVAILABLE"},
    {static_cast<HRESULT>(0x800706BE), true, "RPC_S_CALL_FAILED (Wine, server died in the call)"},
    {static_cast<HRESULT>(0x800706BF), true, "RPC_S_CALL_FAILED_DNE"},
    {static_cast<HRESULT>(0x800706C6), true, "RPC_X_INVALID_BOUND"},
    {static_cast<HRESULT>(0x800706A4), true, "RPC_S_INVALID_STRING_BINDING, the first"},
    {static_cast<HRESULT>(0x800706F7), true, "RPC_X_BAD_STUB_DATA, the last"},
    {static_cast<HRESULT>(0x80010108), true, "RPC_E_DISCONNECTED"},
    {static_cast<HRESULT>(0x80010105), true, "RPC_E_SERVERFAULT"},
    {static_cast<HRESULT>(0x80010001), true, "RPC_E_CALL_REJECTED"},
    {S_OK, false, "S_OK"},
    {S_FALSE, false, "S_FALSE"},
    {static_cast<HRESULT>(0x000706BA), false, "a success with an RPC code"},
    {E_FAIL, false, "E_FAIL"},
    {E_NOTIMPL, false, "E_NOTIMPL"},
    {E_OUTOFMEMORY, false, "E_OUTOFMEMORY"},
    {E_ACCESSDENIED, false, "E_ACCESSDENIED"},
    {static_cast<HRESULT>(0x800706A3), false, "Win32 1699, before the RPC range"},
    {static_cast<HRESULT>(0x800706F8), false, "Win32 1784, after it"},
};

TEST(TransportFailure, StatusesOfTheTransportAgainstTheServersOwn) {
    for (const StatusRow &row : statusRows)
        EXPECT_EQ(quordakit::isTransportFailure(row.status), row.transport) << row.what;
}

} // namespace
} // namespace quordakit_tests
