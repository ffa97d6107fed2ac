/*
 * quordakit: the client library of the dial input control, for 32-bit Windows.
 *
 * A host opens the dial with Quorda_Open, sets what the dial's status window
 * shows while it holds the handle, and gives the handle back with Quorda_Close.
 * quordakit does not drive the device: the dial engine, Quorda.dll, does. The
 * engine's path is read from the registry value
 *     HKEY_LOCAL_MACHINE\Software\Tarvel Corporation\Shared Info\Shared Dlls
 *     "Quorda.dll"
 * at the first open, and the engine is released after the last close. Only an
 * absolute path (a drive and its root, or a UNC path) is loaded, and the
 * libraries the engine imports are searched in its folder, the host's and the
 * system's, never in the current folder: with any other path the open fails
 * as with a missing engine.
 *
 * Results: every function returns 0 (a null handle for Quorda_Open) on
 * failure and otherwise the engine's own result, unchanged (the one exception,
 * the list view through the list-view server, returns 1). The reason for a
 * failure is read with Quorda_GetLastErrorCode: one of the two codes below,
 * which quordakit stores itself, or a code of the engine's. quordakit never
 * clears that code, so it tells about the last failure, not the last call.
 *
 * Engine versions: the engine reports a version word whose high 16 bits are
 * its major version. Operations that an engine's major version does not offer
 * are refused with QUORDA_ERR_ENGINE_VERSION; each function below names the
 * major version it needs. The version is read once, at each successful open.
 *
 * Threads: the library takes no locks. Calls must not overlap; make them from
 * one thread at a time.
 *
 * Texts are zero-terminated byte strings in the system's ANSI code page. They
 * are handed to the engine for the length of the call and never copied, except
 * by the list view of engines from major version 4 on (see below).
 *
 * This header is plain C (C99 and later) and C++.
 */
#ifndef QUORDAKIT_H
#define QUORDAKIT_H

#include <stdint.h>

/* The calling convention of every export, and of the engine's entry points. */
#define QUORDA_CALL __cdecl

#if defined(QUORDAKIT_BUILD)
#define QUORDA_API
#else
#define QUORDA_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A client handle: valid from the Quorda_Open that returned it until the
 * Quorda_Close that takes it. Its contents are the library's. A handle whose
 * client is not open (one that was closed) is refused with
 * QUORDA_ERR_INVALID_HANDLE, but once the engine gives a new client the
 * address of a closed one, a stale handle naming that address cannot be told
 * apart from the new client's handle and acts on the new client. */
typedef struct QuordaHandle QuordaHandle;

/* The handle is null or damaged. */
#define QUORDA_ERR_INVALID_HANDLE 4u
/* The installed engine's major version does not offer the operation. */
#define QUORDA_ERR_ENGINE_VERSION 0x1000000u

/* Opens the dial; openParam is passed to the engine unread. Null on failure:
 * no engine installed, the engine missing or refusing. Nothing can be read
 * about such a failure, as there is no handle; a later call tries afresh. */
QUORDA_API QuordaHandle *QUORDA_CALL Quorda_Open(int32_t openParam);

/* Closes the handle: 1, or 0 when the handle is not valid (and then nothing
 * is closed). */
QUORDA_API int32_t QUORDA_CALL Quorda_Close(QuordaHandle *handle);

/* Asks the engine for its version word, stored at *version: the engine's
 * result (nonzero for success), or 0 when the engine cannot tell. */
QUORDA_API int32_t QUORDA_CALL Quorda_GetVersion(QuordaHandle *handle, uint32_t *version);

/* The last error code left in the client: QUORDA_ERR_INVALID_HANDLE for a
 * null handle, or one that names no open client. */
QUORDA_API uint32_t QUORDA_CALL Quorda_GetLastErrorCode(QuordaHandle *handle);

/* The identifier of the window message "TarvelQuorda" by which the engine
 * notifies windows; 0 when the system refuses. Needs no open handle. */
QUORDA_API uint32_t QUORDA_CALL Quorda_RegisterMessage(void);

/* The guide of the normal state: a status text and three labels. Any major
 * version. Null texts are passed to the engine as they are. */
QUORDA_API int32_t QUORDA_CALL Quorda_SetGuideState(QuordaHandle *handle, const char *statusText,
                                                    const char *label1, const char *label2,
                                                    const char *label3);

/* The guide of the shifted state, as Quorda_SetGuideState. Major version 2. */
QUORDA_API int32_t QUORDA_CALL Quorda_SetShiftGuideState(QuordaHandle *handle,
                                                         const char *statusText, const char *label1,
                                                         const char *label2, const char *label3);

/* Moves the dial to its launcher. Major version 3. */
QUORDA_API int32_t QUORDA_CALL Quorda_SetLauncherState(QuordaHandle *handle);

/* Chooses the default item of the normal-state list view; the engine decides
 * how items are counted. Major version 3. */
QUORDA_API int32_t QUORDA_CALL Quorda_ChangeListViewStateDefaultItemNumber(QuordaHandle *handle,
                                                                           int32_t itemNumber);

/* Switches the engine's modal-dialog emulation; the engine decides what the
 * value means. Major version 3. */
QUORDA_API int32_t QUORDA_CALL Quorda_EnableModalDlgEmulation(QuordaHandle *handle, int32_t enable);

/* Switches the engine's cancel-button event; the engine decides what the
 * value means. Major version 5. */
QUORDA_API int32_t QUORDA_CALL Quorda_EnableCancelButtonEvent(QuordaHandle *handle, int32_t enable);

/* One entry of a list view; pass a contiguous array of them. The three words
 * are yours (the engine or the list-view server decides what they mean);
 * quordakit never reads itemParam0, and only the engine ever sees it. */
typedef struct ListItemRecord {
    int32_t itemParam0;
    const char *itemText; /* a null text counts as empty */
    int32_t itemParam1;
    int32_t itemParam2;
} ListItemRecord;

/* The list view of the normal state: a title and itemCount entries, with four
 * words that are passed on unread. Major version 2.
 *
 * On engines of major version 2 and 3 the list goes to the engine, which reads
 * your title, array and texts during the call; the result is the engine's.
 *
 * From major version 4 on the list goes to the list-view server, an outside
 * local COM server, instead: quordakit copies it for the server and returns 1
 * once the server has it (whatever the server answers), or 0 when COM cannot be
 * started on this thread, the server cannot be created, the copy cannot be
 * made, or the call fails on its way to the server or back, as when the server
 * ends during it (nothing is stored in the last error code then). The title
 * (null counts as empty) is copied into 32 bytes: a title of 32 bytes or more
 * loses its end and its terminating zero. Each item text is cut to at most 31
 * bytes without splitting a double-byte character; a character that would be
 * split at the limit becomes a space. Under UTF-8 as the ANSI code page (65001,
 * which a host can choose in its manifest) the cut falls between characters,
 * and a character that would be split is left out whole. A negative itemCount
 * is refused with 0 (engines of major version 2 and 3 get any count as it is),
 * and items may be null when itemCount is 0. The call brings
 * COM up on the calling thread for its duration, as a single-threaded apartment
 * when the thread has none, and leaves the thread's apartment as it found it;
 * the server object it creates lives only for the call. */
QUORDA_API int32_t QUORDA_CALL Quorda_SetListViewState(QuordaHandle *handle, const char *title,
                                                       const ListItemRecord *items,
                                                       int32_t itemCount, int32_t listParam1,
                                                       int32_t listParam2, int32_t listParam3,
                                                       int32_t listParam4);

/* The list view of the shifted state, always through the engine, which reads
 * your title, array and texts during the call. Major version 2. */
QUORDA_API int32_t QUORDA_CALL Quorda_SetShiftListViewState(QuordaHandle *handle, const char *title,
                                                            const ListItemRecord *items,
                                                            int32_t itemCount, int32_t listParam1,
                                                            int32_t listParam2, int32_t listParam3,
                                                            int32_t listParam4);

#ifdef __cplusplus
}
#endif

#endif
