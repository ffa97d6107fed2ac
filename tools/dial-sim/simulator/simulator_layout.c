/*
 * Builds the simulator's window once, from top to bottom, with a running y that each section moves
 * on by the height it used. layoutCreateControls stores the font, then places the controls through
 * small helpers that all end in make. Controls that show reports get an identifier of
 * simulator_controls.h, by which the view finds them later, so no window handle is kept here.
 */
#include "simulator_layout.h"

#include "simulator_controls.h"

#define MARGIN 10
#define ROW 22
#define CAPTION_WIDTH 64
/* Two columns and three margins fill the width: (1040 - 30) / 2 = 505 pixels each. */
#define STATE_WIDTH ((SIM_CLIENT_WIDTH - 3 * MARGIN) / 2)

/* Set before the first control is made, because make sends it to each one. The controls use this
   handle without copying the font, so it must outlive them. */
static HFONT controlFont;

static void make(HWND window, const wchar_t *kind, const wchar_t *text, DWORD style, DWORD exStyle,
                 int id, int x, int y, int width, int height) {
    HWND child = CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                 height, window, (HMENU)(INT_PTR)id, NULL, NULL);
    SendMessageW(child, WM_SETFONT, (WPARAM)controlFont, FALSE);
}

/* A caption that nobody reads but people. */
static void caption(HWND window, const wchar_t *text, int x, int y, int width) {
    /* The identifier -1 lies below SIM_VERSION, so the window procedure leaves the caption in the
       face colour instead of painting it white. */
    make(window, L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, -1, x, y + 2, width, ROW - 4);
}

/* A text that shows what arrived, framed. */
static void value(HWND window, int id, const wchar_t *text, int x, int y, int width) {
    /* SS_NOPREFIX shows an ampersand in an arriving text as it is, instead of underlining the
       character after it. */
    make(window, L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE,
         WS_EX_STATICEDGE, id, x, y, width, ROW - 2);
}

/* tabStops: in dialog units, as LB_SETTABSTOPS takes them; none for a list
 * without columns. */
static void list(HWND window, int id, int x, int y, int width, int height, const int *tabStops,
                 int count) {
    /* Without LBS_SORT, LB_ADDSTRING appends, which keeps events in order of arrival and items in
       the order of the report. LBS_USETABSTOPS is what turns the tabs in item lines into columns. */
    make(window, L"LISTBOX", L"", LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_NOSEL | WS_VSCROLL,
         WS_EX_CLIENTEDGE, id, x, y, width, height);
    if (count > 0)
        SendDlgItemMessageW(window, id, LB_SETTABSTOPS, (WPARAM)count, (LPARAM)tabStops);
}

static void state(HWND window, int shifted, int left, int top) {
    static const wchar_t *const guideCaptions[] = {L"Status", L"Label 1", L"Label 2", L"Label 3"};
    make(window, L"BUTTON", shifted ? L"Shifted state" : L"Normal state", BS_GROUPBOX, 0, -1, left,
         top, STATE_WIDTH, 384);
    const int x = left + MARGIN, width = STATE_WIDTH - 2 * MARGIN;
    const int valueX = x + CAPTION_WIDTH, valueWidth = width - CAPTION_WIDTH;
    int y = top + 20;
    /* Relies on the four guide parts having consecutive values in SimStatePart, in the order of
       guideCaptions. */
    for (int part = SIM_STATUS_TEXT; part <= SIM_LABEL3; ++part, y += ROW) {
        caption(window, guideCaptions[part - SIM_STATUS_TEXT], x, y, CAPTION_WIDTH);
        value(window, SIM_STATE_CONTROL(shifted, part), L"", valueX, y, valueWidth);
    }
    value(window, SIM_STATE_CONTROL(shifted, SIM_GUIDE_FROM), L"No guide yet", x, y, width);
    y += ROW + 8;
    caption(window, L"List", x, y, CAPTION_WIDTH);
    value(window, SIM_STATE_CONTROL(shifted, SIM_LIST_TITLE), L"", valueX, y, valueWidth);
    y += ROW;
    value(window, SIM_STATE_CONTROL(shifted, SIM_LIST_FORM), L"No list yet", x, y, width);
    y += ROW;
    /* Columns: the text (31 bytes of Japanese fit), the two values, the
     * length, the engine's third value, which keeps room for a sign and four
     * digits before the list's edge. */
    static const int itemColumns[] = {122, 142, 160, 190};
    list(window, SIM_STATE_CONTROL(shifted, SIM_LIST_ITEMS), x, y, width, 140, itemColumns,
         (int)(sizeof itemColumns / sizeof *itemColumns));
    y += 140 + 4;
    value(window, SIM_STATE_CONTROL(shifted, SIM_DEFAULT_ITEM), L"Default item: not set", x, y,
          width);
}

void layoutCreateControls(HWND window, HFONT font) {
    controlFont = font;
    const int half = (SIM_CLIENT_WIDTH - 3 * MARGIN) / 2;
    const int right = 2 * MARGIN + half;
    int y = MARGIN;
    value(window, SIM_VERSION, L"Engine version: not reported", MARGIN, y, half);
    value(window, SIM_CODE_PAGE, L"Texts in code page: none yet", right, y, half);
    y += ROW + 6;
    state(window, 0, MARGIN, y);
    state(window, 1, right, y);
    /* 384 is the height of the group box made in state; the two numbers must change together. */
    y += 384 + 8;
    const int third = (SIM_CLIENT_WIDTH - 4 * MARGIN) / 3;
    value(window, SIM_LAUNCHER, L"Launcher: not entered", MARGIN, y, third);
    value(window, SIM_MODAL_DIALOG, L"Modal-dialog emulation: not set", 2 * MARGIN + third, y,
          third);
    value(window, SIM_CANCEL_BUTTON, L"Cancel-button event: not set", 3 * MARGIN + 2 * third, y,
          third);
    y += ROW + 4;
    caption(window, L"Clients", MARGIN, y, half);
    caption(window, L"Events", right, y, half);
    y += ROW - 4;
    /* The bottom lists take what is left: y is 474 here, so 580 - 10 - 474 = 96 pixels. Anything
       added above shrinks them. */
    const int height = SIM_CLIENT_HEIGHT - MARGIN - y;
    list(window, SIM_CLIENTS, MARGIN, y, half, height, NULL, 0);
    list(window, SIM_EVENTS, right, y, half, height, NULL, 0);
}
