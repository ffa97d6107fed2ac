// The guide and mode operations: each checks the handle and the engine's
// major version, then makes one engine call and returns its result.
#include "client_handles.h"
#include "engine_binding.h"
#include "version_gates.h"

using namespace quordakit;

extern "C" {

// Needs only a valid handle: unlike the other operations here, it has no version gate, so an
// engine of major version 1 takes it too.
int32_t QUORDA_CALL Quorda_SetGuideState(QuordaHandle *handle, const char *statusText,
                                         const char *label1, const char *label2,
                                         const char *label3) {
    if (!validateHandle(handle))
        return 0;
    // guideRecord stores the four text pointers as given, without copying the text. The record
    // itself is a local, so its address holds only until this function returns.
    const GuideRecord record = guideRecord(statusText, label1, label2, label3);
    return engineBinding().ChangeStatusWindow(handle->client, QUORDA_FORM_GUIDE, &record);
}

int32_t QUORDA_CALL Quorda_SetShiftGuideState(QuordaHandle *handle, const char *statusText,
                                              const char *label1, const char *label2,
                                              const char *label3) {
    // admitHandle runs validateHandle first, so handle->client is read below only once the handle
    // has passed. An engine that is too old leaves QUORDA_ERR_ENGINE_VERSION in lastError.
    if (!admitHandle(handle, kShiftGuideMajor))
        return 0;
    const GuideRecord record = guideRecord(statusText, label1, label2, label3);
    return engineBinding().ChangeStatusWindowOnShift(handle->client, QUORDA_FORM_GUIDE, &record);
}

int32_t QUORDA_CALL Quorda_SetLauncherState(QuordaHandle *handle) {
    if (!admitHandle(handle, kLauncherMajor))
        return 0;
    // A 0 from here can also mean that the engine lacks the entry point; the binding then calls
    // nothing and records no error.
    return engineBinding().MoveToLaunchState(handle->client);
}

int32_t QUORDA_CALL Quorda_ChangeListViewStateDefaultItemNumber(QuordaHandle *handle,
                                                                int32_t itemNumber) {
    // The normal state's entry point, whatever the dial's state.
    if (!admitHandle(handle, kDefaultItemMajor))
        return 0;
    // The item number goes to the engine as given, with no range check on this side.
    return engineBinding().ChangeListViewDefaultItem(handle->client, itemNumber);
}

int32_t QUORDA_CALL Quorda_EnableModalDlgEmulation(QuordaHandle *handle, int32_t enable) {
    // An engine that could not tell its version at open counts as 0x10000, major version 1, so a
    // gate above 1 refuses it.
    if (!admitHandle(handle, kModalDlgEmulationMajor))
        return 0;
    return engineBinding().EnableModalDlgEmulation(handle->client, enable);
}

int32_t QUORDA_CALL Quorda_EnableCancelButtonEvent(QuordaHandle *handle, int32_t enable) {
    if (!admitHandle(handle, kCancelButtonEventMajor))
        return 0;
    return engineBinding().EnableCancelButtonEvent(handle->client, enable);
}

} // extern "C"
