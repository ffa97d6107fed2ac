/*
 * Implements the COM class factory and the reference-counted objects it hands out, whose one
 * working method beyond IUnknown journals and reports a list. The objects share two counters and
 * two event handles with the thread that waits to end the server: a counter is changed first and
 * its event set afterwards, so a woken waiter reads the new value. listViewClassFactory stores the
 * handles, so it must run before a client can reach the factory.
 */
#include "list_view_object.h"

#include "server_journal.h"
#include "server_report.h"
#include "sim_options.h"

/* iface must stay the first member: the methods cast the interface pointer straight back to
   ListViewObject. */
typedef struct ListViewObject {
    IListViewServer iface;
    LONG references;
} ListViewObject;

static HANDLE activity;
static HANDLE objectsGone;
/* Objects alive in this process, and calls of theirs running. */
static LONG liveObjects;
/* Changed with interlocked operations, since in the multithreaded apartment calls can run on
   several threads at once. */
static LONG callsRunning;

static HRESULT STDMETHODCALLTYPE objectQueryInterface(IListViewServer *This, REFIID iid,
                                                      void **object) {
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IListViewServer)) {
        /* The reference added here belongs to the caller, who must release it. */
        IListViewServer_AddRef(This);
        *object = This;
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE objectAddRef(IListViewServer *This) {
    ListViewObject *self = (ListViewObject *)This;
    return (ULONG)InterlockedIncrement(&self->references);
}

static ULONG STDMETHODCALLTYPE objectRelease(IListViewServer *This) {
    ListViewObject *self = (ListViewObject *)This;
    /* The new count is kept in a local because self may already be freed when it is returned. */
    const LONG references = InterlockedDecrement(&self->references);
    if (references == 0) {
        HeapFree(GetProcessHeap(), 0, self);
        /* Journalled before the count drops: once objectsGone is set, the waiting thread may end
           the process. */
        journalServerEvent("object released");
        if (InterlockedDecrement(&liveObjects) == 0)
            SetEvent(objectsGone);
    }
    return (ULONG)references;
}

/* Methods 3 to 11: the stand-in has nothing behind them. */
static HRESULT STDMETHODCALLTYPE objectNotImplemented(IListViewServer *This) {
    (void)This;
    return E_NOTIMPL;
}

static HRESULT STDMETHODCALLTYPE objectSetListView(IListViewServer *This, ULONG clientId,
                                                   const ServerListRecord *record, LONG itemCount,
                                                   const ServerListItemRecord *items) {
    (void)This;
    const uint32_t exitCode = simListViewExit();
    /* ExitProcess does not return, so the event line is written first, and the call is neither
       counted, journalled as a list nor reported. */
    if (exitCode != 0) {
        journalServerEvent("exiting inside SetListView");
        ExitProcess(exitCode);
    }
    /* Counted for the whole call, the hold included. If the idle wait runs out during a long hold,
       waitForClients sees a count above 0 and keeps waiting. */
    InterlockedIncrement(&callsRunning);
    SetEvent(activity);
    const uint32_t holdMs = simListViewHoldMs();
    if (holdMs != 0) {
        journalServerEvent("holding SetListView");
        Sleep(holdMs);
    }
    /* Read once, so that the journal, the report and the client get the same status. */
    const HRESULT status = simListViewStatus();
    journalSetListView(clientId, record, itemCount, items, status);
    reportSetListView(clientId, record, itemCount, items, status);
    InterlockedDecrement(&callsRunning);
    /* Wakes the waiter again, so the idle wait starts afresh from the end of the call. */
    SetEvent(activity);
    return status;
}

/* Position is what counts here: slots 0 to 2 are IUnknown, 3 to 11 the nine unimplemented methods,
   and 12 is SetListView. */
static const IListViewServerVtbl objectMethods = {
    objectQueryInterface, objectAddRef,         objectRelease,        objectNotImplemented,
    objectNotImplemented, objectNotImplemented, objectNotImplemented, objectNotImplemented,
    objectNotImplemented, objectNotImplemented, objectNotImplemented, objectNotImplemented,
    objectSetListView,
};

static HRESULT STDMETHODCALLTYPE factoryQueryInterface(IClassFactory *This, REFIID iid,
                                                       void **object) {
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IClassFactory)) {
        *object = This;
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}

/* The factory lives as long as the process: counting its references is COM's
 * business, not its lifetime. */
static ULONG STDMETHODCALLTYPE factoryAddRef(IClassFactory *This) {
    (void)This;
    return 2;
}

static ULONG STDMETHODCALLTYPE factoryRelease(IClassFactory *This) {
    (void)This;
    /* Constant and never 0, so a caller is not told that the factory is gone. */
    return 1;
}

static HRESULT STDMETHODCALLTYPE factoryCreateInstance(IClassFactory *This, IUnknown *outer,
                                                       REFIID iid, void **object) {
    (void)This;
    *object = NULL;
    if (outer != NULL)
        return CLASS_E_NOAGGREGATION;
    ListViewObject *self = HeapAlloc(GetProcessHeap(), 0, sizeof *self);
    if (self == NULL)
        return E_OUTOFMEMORY;
    /* HeapAlloc is not asked to zero the memory, so both fields must be set before the object is
       used. */
    self->iface.lpVtbl = &objectMethods;
    /* This first reference is the function's own. On success QueryInterface raises it to 2 and the
       Release below leaves 1 for the client; for an unknown interface the same Release takes 1 to
       0 and frees the object. */
    self->references = 1;
    InterlockedIncrement(&liveObjects);
    journalServerEvent("object created");
    SetEvent(activity);
    const HRESULT status = IListViewServer_QueryInterface(&self->iface, iid, object);
    IListViewServer_Release(&self->iface);
    return status;
}

/* Locks are accepted but not counted, so they do not keep the server running. */
static HRESULT STDMETHODCALLTYPE factoryLockServer(IClassFactory *This, BOOL lock) {
    (void)This;
    (void)lock;
    return S_OK;
}

static const IClassFactoryVtbl factoryMethods = {
    factoryQueryInterface, factoryAddRef, factoryRelease, factoryCreateInstance, factoryLockServer,
};

static IClassFactory factory = {&factoryMethods};

IClassFactory *listViewClassFactory(HANDLE activityEvent, HANDLE gone) {
    activity = activityEvent;
    objectsGone = gone;
    return &factory;
}

LONG listViewCallsRunning(void) {
    /* An atomic read: exchanging 0 for 0 changes nothing, and the current value comes back, for
       example 2 when two calls are running. */
    return InterlockedCompareExchange(&callsRunning, 0, 0);
}

LONG listViewObjectsAlive(void) {
    return InterlockedCompareExchange(&liveObjects, 0, 0);
}
