/*
 * The dial simulator's window: its class and the identifiers of its controls.
 * Every control is a standard static text or list box, so that another
 * process reads what the simulator shows with WM_GETTEXT and LB_GETTEXT, as
 * an accessibility tool or a test does. Plain C, shared with the tests.
 */
#ifndef DIAL_SIM_SIMULATOR_CONTROLS_H
#define DIAL_SIM_SIMULATOR_CONTROLS_H

#define SIM_WINDOW_CLASS L"QuordaDialSimulator"

/* Controls of the whole dial. */
enum SimControl {
    SIM_VERSION = 100, /* "Engine version 0x00050000 (major 5)" */
    SIM_CODE_PAGE,     /* "Texts in code page 932" */
    SIM_LAUNCHER,      /* "Launcher: entered 1 time (client 1)" */
    SIM_MODAL_DIALOG,  /* "Modal-dialog emulation: 1 (client 1)" */
    SIM_CANCEL_BUTTON, /* "Cancel-button event: 1 (client 1)" */
    SIM_CLIENTS,       /* list box: "client 1: open, openParam 0x00000000" or "client 1: closed" */
    SIM_EVENTS,        /* list box: one line for each report, the latest last */
};

/* Controls of one state, normal or shifted: SIM_STATE_CONTROL(shifted, part). */
enum SimStatePart {
    SIM_STATUS_TEXT, /* the guide's texts, exactly, or "(null)" */
    SIM_LABEL1,
    SIM_LABEL2,
    SIM_LABEL3,
    SIM_GUIDE_FROM,   /* "Guide from client 1" */
    SIM_LIST_TITLE,   /* the list's title, exactly as it arrived */
    SIM_LIST_FORM,    /* "List-view server, client 1: 3 items, params 0 0 0 0" or
                         "Engine, status-window form, client 1: ..." */
    SIM_LIST_ITEMS,   /* list box: "text\tvalue 1\tvalue 2\tN bytes", with
                         "\tparam 0: X" after them in the engine's form */
    SIM_DEFAULT_ITEM, /* "Default item: 2 (client 1)" */
    SIM_STATE_PARTS
};

#define SIM_STATE_CONTROL(shifted, part) (200 + 100 * (shifted) + (part))

#endif
