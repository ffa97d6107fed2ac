/*
 * The simulator window's controls and where they sit: the whole dial's line
 * at the top, the normal and the shifted state side by side, the switches,
 * and the clients and the events at the bottom.
 */
#ifndef DIAL_SIM_SIMULATOR_LAYOUT_H
#define DIAL_SIM_SIMULATOR_LAYOUT_H

#include <windows.h>

/* The size of the window's client area. */
#define SIM_CLIENT_WIDTH 1040
#define SIM_CLIENT_HEIGHT 580

/* Makes every control of simulator_controls.h, showing that nothing has
 * arrived yet, in the font given. */
void layoutCreateControls(HWND window, HFONT font);

#endif
