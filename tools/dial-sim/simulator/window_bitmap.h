/*
 * A picture of a window, written as a 24-bit BMP file: what a person sees of
 * the simulator, for the demo and for the README.
 */
#ifndef DIAL_SIM_WINDOW_BITMAP_H
#define DIAL_SIM_WINDOW_BITMAP_H

#include <windows.h>

/* 1 when the file was written. */
int writeWindowBitmap(HWND window, const wchar_t *path);

#endif
