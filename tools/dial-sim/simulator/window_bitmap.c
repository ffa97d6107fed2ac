#include "window_bitmap.h"

#include <stdint.h>

/* The client area copied from the window's own surface, freshly painted.
 * Under Wine 8, PrintWindow paints the background alone, without the
 * controls; the frame is drawn by a window manager, if there is one, not by
 * the window. */
int writeWindowBitmap(HWND window, const wchar_t *path) {
    RECT rect;
    if (!GetClientRect(window, &rect))
        return 0;
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    BITMAPINFOHEADER info = {.biSize = sizeof info,
                             .biWidth = width,
                             .biHeight = height, /* bottom-up, as BMP readers expect */
                             .biPlanes = 1,
                             .biBitCount = 24,
                             .biCompression = BI_RGB};
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, (BITMAPINFO *)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC memory = CreateCompatibleDC(NULL);
    int written = 0;
    if (bitmap != NULL && memory != NULL) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        RedrawWindow(window, NULL, NULL,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HDC screen = GetDC(window);
        const BOOL drawn =
            screen != NULL && BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        if (screen != NULL)
            ReleaseDC(window, screen);
        GdiFlush();
        SelectObject(memory, old);
        const DWORD stride = ((DWORD)width * 3 + 3) & ~3u;
        info.biSizeImage = stride * (DWORD)height;
        BITMAPFILEHEADER file = {.bfType = 0x4D42, /* "BM" */
                                 .bfOffBits = sizeof file + sizeof info};
        file.bfSize = file.bfOffBits + info.biSizeImage;
        HANDLE out = drawn ? CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, NULL)
                           : INVALID_HANDLE_VALUE;
        if (out != INVALID_HANDLE_VALUE) {
            DWORD count[3] = {0, 0, 0};
            written = WriteFile(out, &file, sizeof file, &count[0], NULL) &&
                      WriteFile(out, &info, sizeof info, &count[1], NULL) &&
                      WriteFile(out, bits, info.biSizeImage, &count[2], NULL) &&
                      count[2] == info.biSizeImage;
            written = CloseHandle(out) && written;
        }
    }
    if (memory != NULL)
        DeleteDC(memory);
    if (bitmap != NULL)
        DeleteObject(bitmap);
    return written;
}
