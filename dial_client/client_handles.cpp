// Client handles: open and close, with the open count that decides when the
// engine is loaded and released, and the engine version word that the
// version gate reads.
#include "client_handles.h"

#include "engine_binding.h"
#include "open_clients.h"

namespace quordakit {

namespace {

// Handles open now. The engine is loaded while this is above 0.
int32_t openCount = 0;
// The version word read at the last successful open, shared by all handles.
uint32_t engineVersion = 0;

// What an engine that cannot tell its version counts as: major version 1.
constexpr uint32_t kVersionUntold = 0x10000;

constexpr char kMessageName[] = "TarvelQuorda";

uint32_t registerMessage() noexcept {
    return RegisterWindowMessageA(kMessageName);
}

// The count raised by an open in progress. Unless the open succeeds, the
// count goes back to what it was, and the engine that this open loaded is
// released again, so that a later open loads it afresh.
class OpenAttempt {
  public:
    OpenAttempt() noexcept : firstOpen_(openCount == 0) {
        if (firstOpen_) {
            engineBinding().load();
            registerMessage();
        }
        ++openCount;
    }
    OpenAttempt(const OpenAttempt &) = delete;
    OpenAttempt &operator=(const OpenAttempt &) = delete;
    ~OpenAttempt() {
        if (succeeded_)
            return;
        --openCount;
        if (firstOpen_)
            engineBinding().unload();
    }
    void succeed() noexcept { succeeded_ = true; }

  private:
    bool firstOpen_;
    bool succeeded_ = false;
};

} // namespace

// A handle whose client is null, or not open, reaches no lastError word: like
// a null handle, it is refused with nothing recorded.
bool validateHandle(QuordaHandle *handle) noexcept {
    if (handle == nullptr || !isOpenClient(handle->client))
        return false;
    if (handle->size != QUORDA_HANDLE_SIZE) {
        handle->client->lastError = QUORDA_ERR_INVALID_HANDLE;
        return false;
    }
    return true;
}

uint32_t engineMajorVersion() noexcept {
    return engineVersion >> 16;
}

bool admitHandle(QuordaHandle *handle, uint32_t majorNeeded) noexcept {
    if (!validateHandle(handle))
        return false;
    if (engineMajorVersion() < majorNeeded) {
        handle->client->lastError = QUORDA_ERR_ENGINE_VERSION;
        return false;
    }
    return true;
}

} // namespace quordakit

using namespace quordakit;

extern "C" {

QuordaHandle *QUORDA_CALL Quorda_Open(int32_t openParam) {
    OpenAttempt attempt;
    const GuideRecord initial = guideRecord("Initializing..", "NONE", "NONE", "NONE");
    EngineBinding &engine = engineBinding();
    EngineClient *client = engine.OpenQuorda(openParam, QUORDA_FORM_GUIDE, &initial);
    if (client == nullptr)
        return nullptr;
    QuordaHandle *handle = enterOpenClient(client);
    if (handle == nullptr) {
        engine.CloseQuorda(client);
        return nullptr;
    }
    if (engine.GetVersion(client, &engineVersion) == 0)
        engineVersion = kVersionUntold;
    attempt.succeed();
    return handle;
}

int32_t QUORDA_CALL Quorda_Close(QuordaHandle *handle) {
    if (!validateHandle(handle))
        return 0;
    EngineBinding &engine = engineBinding();
    EngineClient *client = handle->client;
    engine.CloseQuorda(client);
    removeOpenClient(client);
    if (--openCount <= 0)
        engine.unload();
    return 1;
}

int32_t QUORDA_CALL Quorda_GetVersion(QuordaHandle *handle, uint32_t *version) {
    if (!validateHandle(handle))
        return 0;
    return engineBinding().GetVersion(handle->client, version);
}

uint32_t QUORDA_CALL Quorda_GetLastErrorCode(QuordaHandle *handle) {
    // The size word is not checked: after a call failed on a wrong size, this
    // reads back the code that the failure stored.
    if (handle == nullptr || !isOpenClient(handle->client))
        return QUORDA_ERR_INVALID_HANDLE;
    return handle->client->lastError;
}

uint32_t QUORDA_CALL Quorda_RegisterMessage(void) {
    return registerMessage();
}

} // extern "C"
