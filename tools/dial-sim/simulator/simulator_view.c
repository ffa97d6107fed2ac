/*
 * Turns one report into changes of the window's controls. viewShowReport reads the header, drops
 * kinds that have no name, and adds a line to the events list. Only for a call that succeeded does
 * it go on to show, which updates the part of the window that the kind belongs to. Texts are
 * decoded from the report's code page on the way, and the header's shifted flag picks the normal
 * or the shifted set of controls. The controls hold what is shown; the launcher count is the only
 * state kept here.
 */
#include "simulator_view.h"

#include "report_reader.h"
#include "simulator_controls.h"

#include <stdarg.h>
#include <wchar.h>

/* The events list keeps the latest lines only. */
#define EVENT_LINES 500

/* Times the launcher was entered since the simulator started. */
static unsigned launcherEntries;

static HWND control(HWND window, int id) {
    return GetDlgItem(window, id);
}

/* For lines made of fixed words and numbers, which fit the 256 characters. A text of the report
   has no such limit and goes through setDecoded instead. */
static void setText(HWND window, int id, const wchar_t *format, ...) {
    wchar_t text[256];
    va_list args;
    va_start(args, format);
    vswprintf(text, sizeof text / sizeof *text, format, args);
    va_end(args);
    SetWindowTextW(control(window, id), text);
}

/* A text of the report in its code page, then the suffix: a string from the
 * heap, or null when there is no memory for it. */
static wchar_t *decode(UINT codePage, const ReportText *text, const wchar_t *suffix) {
    static const wchar_t null[] = L"(null)";
    /* The first call only counts characters. It is given an explicit byte count, so the result
       includes no terminator; an empty text or an unknown code page gives 0, and then only the
       suffix remains. */
    const int length = text->bytes == NULL ? (int)wcslen(null)
                                           : MultiByteToWideChar(codePage, 0, text->bytes,
                                                                 (int)text->length, NULL, 0);
    const size_t total = (size_t)length + wcslen(suffix) + 1;
    wchar_t *wide = HeapAlloc(GetProcessHeap(), 0, total * sizeof *wide);
    if (wide == NULL)
        return NULL;
    if (text->bytes == NULL)
        wcscpy(wide, null);
    else
        MultiByteToWideChar(codePage, 0, text->bytes, (int)text->length, wide, length);
    /* Also supplies the terminator, so it is needed even when the suffix is empty. */
    wcscpy(wide + length, suffix);
    return wide;
}

static void setDecoded(HWND window, int id, UINT codePage, const ReportText *text) {
    wchar_t *wide = decode(codePage, text, L"");
    /* Without memory the control is emptied, so that it does not keep an earlier report's text. */
    SetWindowTextW(control(window, id), wide != NULL ? wide : L"");
    HeapFree(GetProcessHeap(), 0, wide);
}

static void addEvent(HWND window, const wchar_t *format, ...) {
    wchar_t text[256];
    va_list args;
    va_start(args, format);
    vswprintf(text, sizeof text / sizeof *text, format, args);
    va_end(args);
    HWND events = control(window, SIM_EVENTS);
    /* Makes room before adding: at 500 lines the oldest, at index 0, goes, and the list never
       holds more than EVENT_LINES. */
    while (SendMessageW(events, LB_GETCOUNT, 0, 0) >= EVENT_LINES)
        SendMessageW(events, LB_DELETESTRING, 0, 0);
    const LRESULT index = SendMessageW(events, LB_ADDSTRING, 0, (LPARAM)text);
    /* Scrolls down so that the latest line is in view. */
    SendMessageW(events, LB_SETTOPINDEX, (WPARAM)index, 0);
}

/* ", normal state" or ", shifted state" for a report of one state's part. */
static const wchar_t *stateOf(const SimReportHeader *header) {
    switch ((SimReportKind)header->kind) {
    case SimReportGuide:
    case SimReportEngineList:
    case SimReportServerList:
    case SimReportDefaultItem:
        return header->shifted ? L", shifted state" : L", normal state";
    default:
        return L"";
    }
}

/* Keeps one line for each client: the old line is found by its prefix and deleted, and the new one
   appended. A client whose state changes therefore moves to the end of the list. */
static void showClient(HWND window, uint32_t clientId, const wchar_t *format, ...) {
    wchar_t prefix[32], text[128];
    swprintf(prefix, sizeof prefix / sizeof *prefix, L"client %u:", clientId);
    va_list args;
    va_start(args, format);
    const int length = swprintf(text, sizeof text / sizeof *text, L"%ls ", prefix);
    /* Continues right after the prefix and its space, with only the remaining room as the limit. */
    vswprintf(text + length, sizeof text / sizeof *text - (size_t)length, format, args);
    va_end(args);
    HWND clients = control(window, SIM_CLIENTS);
    /* A prefix search: "client 1:" does not find "client 10:". */
    const LRESULT found = SendMessageW(clients, LB_FINDSTRING, (WPARAM)-1, (LPARAM)prefix);
    if (found != LB_ERR)
        SendMessageW(clients, LB_DELETESTRING, (WPARAM)found, 0);
    SendMessageW(clients, LB_ADDSTRING, 0, (LPARAM)text);
}

static void showGuide(HWND window, const SimReportHeader *header, ReportReader *reader) {
    /* The order in which the report carries the four texts. */
    static const enum SimStatePart parts[] = {SIM_STATUS_TEXT, SIM_LABEL1, SIM_LABEL2, SIM_LABEL3};
    for (size_t i = 0; i < sizeof parts / sizeof *parts; ++i) {
        ReportText text;
        /* A report that ends early leaves the remaining controls with the texts of the guide
           before. */
        if (!readText(reader, &text))
            break;
        setDecoded(window, SIM_STATE_CONTROL(header->shifted, parts[i]), header->codePage, &text);
    }
    setText(window, SIM_STATE_CONTROL(header->shifted, SIM_GUIDE_FROM), L"Guide from client %u",
            header->clientId);
}

static void showList(HWND window, const SimReportHeader *header, ReportReader *reader) {
    const int fromEngine = header->kind == SimReportEngineList;
    const uint32_t shifted = header->shifted;
    ReportText title;
    /* Without a title nothing of the list is touched, so the previous list stays whole. */
    if (!readText(reader, &title))
        return;
    setDecoded(window, SIM_STATE_CONTROL(shifted, SIM_LIST_TITLE), header->codePage, &title);
    /* The count is the one the header states, not the number of lines added below; the two differ
       when the report ends early. */
    setText(window, SIM_STATE_CONTROL(shifted, SIM_LIST_FORM),
            L"%ls, client %u: %ld items, params %ld %ld %ld %ld",
            fromEngine ? L"Engine, status-window form" : L"List-view server", header->clientId,
            (long)header->itemCount, (long)header->listParams[0], (long)header->listParams[1],
            (long)header->listParams[2], (long)header->listParams[3]);
    HWND items = control(window, SIM_STATE_CONTROL(shifted, SIM_LIST_ITEMS));
    SendMessageW(items, LB_RESETCONTENT, 0, 0);
    uint32_t param0, param1, param2;
    ReportText text;
    /* Each item is three words and a text, read strictly in this order. An item cut short ends the
       loop and is not shown at all. */
    while (readWord(reader, &param0) && readWord(reader, &param1) && readWord(reader, &param2) &&
           readText(reader, &text)) {
        wchar_t suffix[96], size[16] = L"null";
        /* Bytes as they arrived, not characters: two Japanese characters in code page 932 usually
           count as 4 bytes. */
        if (text.bytes != NULL)
            swprintf(size, sizeof size / sizeof *size, L"%u bytes", text.length);
        /* The words arrive unsigned; the cast to int32_t shows 0xFFFFFFFF as -1. */
        const int length = swprintf(suffix, sizeof suffix / sizeof *suffix, L"\t%ld\t%ld\t%ls",
                                    (long)(int32_t)param1, (long)(int32_t)param2, size);
        /* Appended last, so that the columns before it are the same in both forms. */
        if (fromEngine)
            swprintf(suffix + length, sizeof suffix / sizeof *suffix - (size_t)length,
                     L"\tparam 0: %ld", (long)(int32_t)param0);
        wchar_t *line = decode(header->codePage, &text, suffix);
        if (line != NULL)
            SendMessageW(items, LB_ADDSTRING, 0, (LPARAM)line);
        HeapFree(GetProcessHeap(), 0, line);
    }
}

/* The report's own part of the window. */
static void show(HWND window, const SimReportHeader *header, ReportReader *reader) {
    const uint32_t id = header->clientId;
    switch ((SimReportKind)header->kind) {
    case SimReportOpen:
        showClient(window, id, L"open, openParam 0x%08x", header->value);
        break;
    case SimReportClose:
        showClient(window, id, L"closed");
        break;
    case SimReportVersion:
        /* The major version is the upper half of the value: 0x00050000 >> 16 is 5. */
        setText(window, SIM_VERSION, L"Engine version 0x%08x (major %u)", header->value,
                header->value >> 16);
        break;
    case SimReportGuide:
        showGuide(window, header, reader);
        break;
    case SimReportEngineList:
    case SimReportServerList:
        showList(window, header, reader);
        break;
    case SimReportDefaultItem:
        setText(window, SIM_STATE_CONTROL(header->shifted, SIM_DEFAULT_ITEM),
                L"Default item: %ld (client %u)", (long)(int32_t)header->value, id);
        break;
    case SimReportLauncher:
        /* Only successful entries get here; a failed one appears among the events but is not
           counted. */
        ++launcherEntries;
        setText(window, SIM_LAUNCHER, L"Launcher: entered %u time%ls (client %u)", launcherEntries,
                launcherEntries == 1 ? L"" : L"s", id);
        break;
    case SimReportModalDialog:
        setText(window, SIM_MODAL_DIALOG, L"Modal-dialog emulation: %ld (client %u)",
                (long)(int32_t)header->value, id);
        break;
    case SimReportCancelButton:
        setText(window, SIM_CANCEL_BUTTON, L"Cancel-button event: %ld (client %u)",
                (long)(int32_t)header->value, id);
        break;
    default:
        break;
    }
}

/* Also decides which kinds are shown: for a kind that yields null here, viewShowReport does
   nothing. A new kind needs a case here as well as in show. */
static const wchar_t *eventName(const SimReportHeader *header) {
    switch ((SimReportKind)header->kind) {
    case SimReportOpen:
        return L"open";
    case SimReportClose:
        return L"close";
    case SimReportVersion:
        return L"version";
    case SimReportGuide:
        return L"guide";
    case SimReportEngineList:
        return L"list, engine's status-window form";
    case SimReportServerList:
        return L"list, list-view server";
    case SimReportDefaultItem:
        return L"default item";
    case SimReportLauncher:
        return L"launcher";
    case SimReportModalDialog:
        return L"modal-dialog emulation";
    case SimReportCancelButton:
        return L"cancel-button event";
    default:
        return NULL;
    }
}

/* Runs in the window's thread, within WM_SIM_REPORT, while the listener waits for the answer. So
   the launcher count needs no lock, and the texts that point into the report stay valid until this
   returns. */
void viewShowReport(HWND window, const void *report, size_t size) {
    SimReportHeader header;
    ReportReader reader;
    if (!readHeader(report, size, &header, &reader))
        return;
    const wchar_t *name = eventName(&header);
    if (name == NULL)
        return;
    /* SIM_STATE_CONTROL multiplies this by 100, so it must be 0 or 1: a 2 would give identifiers
       from 400 on, which no control has. */
    header.shifted = header.shifted != 0;
    const int server = header.kind == SimReportServerList;
    /* The server's result is read like an HRESULT, where 0 is success and a negative value such as
       0x80004005 is failure. For the other kinds 0 means failure. */
    const int succeeded = server ? header.result >= 0 : header.result != 0;
    if (server)
        addEvent(window, L"client %u: %ls%ls = 0x%08lx", header.clientId, name, stateOf(&header),
                 (unsigned long)header.result);
    else
        addEvent(window, L"client %u: %ls%ls = %ld", header.clientId, name, stateOf(&header),
                 (long)header.result);
    /* The event is already listed, so a failed call can be seen, while the rest of the window
       keeps what the last successful call set. */
    if (!succeeded)
        return;
    /* Only these kinds carry texts, so the others leave the code page shown as it is. */
    if (header.kind == SimReportGuide || header.kind == SimReportEngineList || server)
        setText(window, SIM_CODE_PAGE, L"Texts in code page %u", header.codePage);
    show(window, &header, &reader);
}
