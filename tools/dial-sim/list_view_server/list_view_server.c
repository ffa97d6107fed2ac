/*
 * The stand-in list-view server, ListViewServer.exe: a local COM server for
 * the class that quordakit creates, for the tests, the demo and host
 * developers without the real server. It journals what it receives (see
 * list_view_object.h) and shows nothing.
 *
 *   ListViewServer.exe /RegServer     registers this executable as the class's
 *                                     local server (HKEY_CLASSES_ROOT)
 *   ListViewServer.exe /UnregServer   removes that registration
 *
 * The interface's proxy/stub, ListViewServerPS.dll, is registered apart, with
 * regsvr32. COM starts the server with -Embedding; each start serves every
 * client that comes while it runs, in the environment of the one that started
 * it, and ends once it has had no object for a moment (LINGER_MS).
 */
#include "list_view_object.h"
#include "sim_options.h"

#include <wchar.h>

/* The registry key of the class, "CLSID\{...}". */
static void classKey(wchar_t *key, size_t size) {
    wchar_t clsid[40];
    StringFromGUID2(&CLSID_ListViewServer, clsid, (int)(sizeof clsid / sizeof *clsid));
    swprintf(key, size, L"CLSID\\%ls", clsid);
}

static LSTATUS setDefaultValue(HKEY root, const wchar_t *path, const wchar_t *value) {
    HKEY key;
    LSTATUS status = RegCreateKeyExW(root, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                     NULL, &key, NULL);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueExW(key, NULL, 0, REG_SZ, (const BYTE *)value,
                            (DWORD)((wcslen(value) + 1) * sizeof *value));
    RegCloseKey(key);
    return status;
}

static int registerServer(void) {
    wchar_t key[64], serverKey[80], program[MAX_PATH], command[MAX_PATH + 2];
    const DWORD length = GetModuleFileNameW(NULL, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    classKey(key, sizeof key / sizeof *key);
    swprintf(serverKey, sizeof serverKey / sizeof *serverKey, L"%ls\\LocalServer32", key);
    /* Quoted, so that a folder with blanks in its name stays one path. */
    swprintf(command, sizeof command / sizeof *command, L"\"%ls\"", program);
    if (setDefaultValue(HKEY_CLASSES_ROOT, key, L"Stand-in list-view server") != ERROR_SUCCESS ||
        setDefaultValue(HKEY_CLASSES_ROOT, serverKey, command) != ERROR_SUCCESS)
        return 1;
    return 0;
}

static int unregisterServer(void) {
    wchar_t key[64];
    classKey(key, sizeof key / sizeof *key);
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? 0 : 1;
}

/* How long a server whose objects are all released stays registered for the
 * next client. Under Wine a client takes the server from the class's
 * registration and only then asks it for the class object: a server that
 * revoked its class object in between, or ended, fails that client, so the
 * server ends only once no client has come for this long. */
#define LINGER_MS 500

/* Whether an object came within the linger. */
static int objectWithinLinger(HANDLE activity) {
    while (WaitForSingleObject(activity, LINGER_MS) == WAIT_OBJECT_0)
        if (listViewObjectsAlive() > 0)
            return 1;
    return 0;
}

/* Until the server has had no object for the linger, or until it has been
 * idle for the idle wait (sim_options.h): no object created for that long, or
 * no call begun or ended and none running. A client holds its object for one
 * call; one that died holding it must not keep the server for ever (Wine never
 * runs such an object down). A call itself may take as long as it takes: a
 * long list is journalled item by item. */
static void waitForClients(HANDLE activity, HANDLE gone) {
    const DWORD idleMs = simServerIdleMs();
    HANDLE events[] = {gone, activity};
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, idleMs);
        if (woken == WAIT_OBJECT_0 + 1 || (woken == WAIT_TIMEOUT && listViewCallsRunning() > 0))
            continue;
        if (woken == WAIT_OBJECT_0 && (listViewObjectsAlive() > 0 || objectWithinLinger(activity)))
            continue;
        return;
    }
}

/* How long COM's teardown may take before the server ends without it. */
#define TEARDOWN_MS 5000

static DWORD WINAPI endAfterTeardownWait(void *exitCode) {
    Sleep(TEARDOWN_MS);
    TerminateProcess(GetCurrentProcess(), (UINT)(UINT_PTR)exitCode);
    return 0;
}

/* The server ends by terminating itself, never through ExitProcess, and gives
 * COM's teardown a bounded time. Wine's ExitProcess first kills the other
 * threads, COM's RPC threads among them, and then runs every DLL's detach
 * code, which can wait for ever on a lock that a killed thread held (or crash:
 * Wine 8 now and then dies of SIGSEGV there). A server stuck so outlives its
 * client and keeps what it inherited from it: under Wine, the client's
 * standard error, which may be a test runner's output pipe. The journal is
 * written and closed line by line: ending without the detach code loses
 * nothing. */
static int end(UINT exitCode, const DWORD *classCookie) {
    HANDLE guard = CreateThread(NULL, 0, endAfterTeardownWait, (void *)(UINT_PTR)exitCode, 0, NULL);
    if (guard != NULL)
        CloseHandle(guard);
    if (classCookie != NULL)
        CoRevokeClassObject(*classCookie);
    CoUninitialize();
    TerminateProcess(GetCurrentProcess(), exitCode);
    return (int)exitCode;
}

/* In the multithreaded apartment, so that calls arrive without a message loop.
 * The class object takes multiple uses: under Wine a single-use one refuses,
 * with E_NOINTERFACE, every client after the first that reaches the server,
 * even one that COM started no other server for. */
static int serve(void) {
    HANDLE activity = CreateEventW(NULL, FALSE, FALSE, NULL);
    HANDLE gone = CreateEventW(NULL, FALSE, FALSE, NULL);
    if (activity == NULL || gone == NULL || FAILED(CoInitializeEx(NULL, COINIT_MULTITHREADED)))
        return 1;
    DWORD cookie;
    const HRESULT status = CoRegisterClassObject(&CLSID_ListViewServer,
                                                 (IUnknown *)listViewClassFactory(activity, gone),
                                                 CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    if (FAILED(status))
        return end(1, NULL);
    waitForClients(activity, gone);
    return end(0, &cookie);
}

/* "/Name" or "-Name", in any letter case. */
static int isSwitch(const char *argument, const char *name) {
    return (argument[0] == '/' || argument[0] == '-') && lstrcmpiA(argument + 1, name) == 0;
}

int main(int argc, char **argv) {
    if (argc == 2 && isSwitch(argv[1], "RegServer"))
        return registerServer();
    if (argc == 2 && isSwitch(argv[1], "UnregServer"))
        return unregisterServer();
    if (argc >= 2 && isSwitch(argv[1], "Embedding"))
        return serve();
    return 2;
}
