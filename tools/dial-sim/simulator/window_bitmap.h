/*
 * A picture of a window, what a person sees of the simulator, for the demo
 * and for the README: a PNG file when the path ends in ".png", else a 24-bit
 * BMP file.
 */
#ifndef DIAL_SIM_WINDOW_BITMAP_H
#define DIAL_SIM_WINDOW_BITMAP_H

#include <windows.h>

/* 1 when the file was written. */
int writeWindowPicture(HWND window, const wchar_t *path);

#endif
