/*
 * The dial simulator, DialSimulator.exe: one window that shows, live, what
 * the stand-in engine and the stand-in list-view server receive, for a host
 * developer without the device. The stand-ins report each call to it while it
 * runs (sim_report.h) and work as ever when it does not.
 *
 *   DialSimulator.exe                    shows the window
 *   DialSimulator.exe /wait              waits until a simulator listens
 *   DialSimulator.exe /screenshot FILE   has the running simulator write its
 *                                        window to FILE: a PNG file if its
 *                                        name ends in .png, else a BMP file
 *
 * Exit codes: 0 done; 1 the screenshot failed; 2 no simulator answered within
 * SIM_START_WAIT_MS; 3 a simulator runs already (or the pipe cannot be made);
 * 4 a wrong command line.
 */
#include "pipe_listener.h"
#include "report_reader.h"
#include "sim_report_send.h"
#include "simulator_controls.h"
#include "simulator_layout.h"
#include "simulator_view.h"
#include "window_bitmap.h"

#include <stdlib.h>
#include <string.h>

/* How long /wait and /screenshot wait for a simulator that is starting. */
#define SIM_START_WAIT_MS 10000

static HBRUSH valueBackground;

/* The first of these Japanese faces the system has, else a proportional face
 * with Japanese characters, else any such face, so that texts of code page
 * 932 show as characters. (Under a Japanese locale Wine may name a face in
 * Japanese, and none of these names match.) */
static const wchar_t *const preferredFaces[] = {L"Meiryo UI", L"Yu Gothic UI", L"MS UI Gothic",
                                                L"Noto Sans CJK JP", L"IPAPGothic"};

typedef struct FaceSearch {
    wchar_t face[LF_FACESIZE];
    int rank; /* index in preferredFaces; then other proportional faces; then any */
} FaceSearch;

static int CALLBACK considerFace(const LOGFONTW *font, const TEXTMETRICW *metric, DWORD type,
                                 LPARAM parameter) {
    (void)metric;
    (void)type;
    FaceSearch *search = (FaceSearch *)parameter;
    if (font->lfFaceName[0] == L'@') /* a face for vertical text */
        return 1;
    const int faces = (int)(sizeof preferredFaces / sizeof *preferredFaces);
    int rank = (font->lfPitchAndFamily & 3) == VARIABLE_PITCH ? faces : faces + 1;
    for (int i = 0; i < faces; ++i)
        if (wcscmp(font->lfFaceName, preferredFaces[i]) == 0)
            rank = i;
    if (search->face[0] == L'\0' || rank < search->rank) {
        wcsncpy(search->face, font->lfFaceName, LF_FACESIZE - 1);
        search->rank = rank;
    }
    return 1;
}

static HFONT makeFont(void) {
    FaceSearch search = {.face = L""};
    LOGFONTW font = {.lfCharSet = SHIFTJIS_CHARSET};
    HDC screen = GetDC(NULL);
    EnumFontFamiliesExW(screen, &font, considerFace, (LPARAM)&search, 0);
    ReleaseDC(NULL, screen);
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = CLEARTYPE_QUALITY;
    wcsncpy(font.lfFaceName, search.face[0] != L'\0' ? search.face : L"MS Shell Dlg",
            LF_FACESIZE - 1);
    if (search.face[0] == L'\0')
        font.lfCharSet = DEFAULT_CHARSET;
    return CreateFontIndirectW(&font);
}

/* A request from the simulator's own command line, or a stand-in's report. */
static LRESULT answer(HWND window, const void *report, size_t size) {
    SimReportHeader header;
    ReportReader reader;
    if (!readHeader(report, size, &header, &reader))
        return SIM_ANSWER_FAILED;
    if (header.kind == SimReportPing)
        return SIM_ANSWER_DONE;
    if (header.kind != SimReportScreenshot) {
        viewShowReport(window, report, size);
        return SIM_ANSWER_DONE;
    }
    ReportText path;
    wchar_t widePath[MAX_PATH];
    if (!readText(&reader, &path) || path.bytes == NULL || path.length >= MAX_PATH)
        return SIM_ANSWER_FAILED;
    const int length = MultiByteToWideChar(header.codePage, 0, path.bytes, (int)path.length,
                                           widePath, MAX_PATH - 1);
    widePath[length] = L'\0';
    return length > 0 && writeWindowPicture(window, widePath) ? SIM_ANSWER_DONE : SIM_ANSWER_FAILED;
}

static const DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

/* The window's size for a client area of SIM_CLIENT_WIDTH x SIM_CLIENT_HEIGHT. */
static SIZE windowSize(void) {
    RECT frame = {0, 0, SIM_CLIENT_WIDTH, SIM_CLIENT_HEIGHT};
    AdjustWindowRect(&frame, windowStyle, FALSE);
    return (SIZE){frame.right - frame.left, frame.bottom - frame.top};
}

static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO: {
        /* The system caps a window at the size of the screen it knows, which
         * under Wine is the display the prefix's desktop started on, not
         * necessarily this one: the window keeps its size whatever that is. */
        MINMAXINFO *limits = (MINMAXINFO *)lParam;
        const SIZE size = windowSize();
        limits->ptMaxTrackSize.x = max(limits->ptMaxTrackSize.x, size.cx);
        limits->ptMaxTrackSize.y = max(limits->ptMaxTrackSize.y, size.cy);
        return 0;
    }
    case WM_SIM_REPORT:
        return answer(window, (const void *)lParam, (size_t)wParam);
    case WM_CTLCOLORSTATIC:
        /* What arrived stands out on white; captions keep the face colour. */
        if (GetDlgCtrlID((HWND)lParam) >= SIM_VERSION) {
            SetBkColor((HDC)wParam, RGB(255, 255, 255));
            return (LRESULT)valueBackground;
        }
        break;
    case WM_CLOSE:
        /* The process ends with its window, which it leaves to the system:
         * Wine's X11 driver, hiding a window that it is destroying, waits
         * two seconds for a window manager (and there may be none). */
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static int runWindow(HINSTANCE instance, int show) {
    valueBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    const WNDCLASSW windowClass = {.lpfnWndProc = windowProcedure,
                                   .hInstance = instance,
                                   .hCursor = LoadCursorW(NULL, (const wchar_t *)IDC_ARROW),
                                   .hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1),
                                   .lpszClassName = SIM_WINDOW_CLASS};
    if (!RegisterClassW(&windowClass))
        return 3;
    const SIZE size = windowSize();
    HWND window = CreateWindowW(SIM_WINDOW_CLASS, L"Dial simulator", windowStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, size.cx, size.cy, NULL, NULL, instance, NULL);
    if (window == NULL)
        return 3;
    layoutCreateControls(window, makeFont());
    if (!listenForReports(window))
        return 3;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

/* Sends a request to the running simulator, waiting for one that starts. */
static int request(SimReportKind kind, const char *text) {
    const DWORD start = GetTickCount();
    for (;;) {
        const SimReportHeader header = {.kind = (uint32_t)kind};
        SimReport *report = reportBegin(header);
        if (text != NULL)
            reportText(report, text, strlen(text));
        const int answered = reportSend(report);
        if (answered >= 0)
            return answered == SIM_ANSWER_DONE ? 0 : 1;
        if (GetTickCount() - start >= SIM_START_WAIT_MS)
            return 2;
        Sleep(50);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    (void)commandLine;
    if (__argc == 1)
        return runWindow(instance, show);
    if (__argc == 2 && lstrcmpiA(__argv[1], "/wait") == 0)
        return request(SimReportPing, NULL);
    if (__argc == 3 && lstrcmpiA(__argv[1], "/screenshot") == 0)
        return request(SimReportScreenshot, __argv[2]);
    return 4;
}
