/*
 * Has a window paint itself, copies its client area into a 24-bit bitmap in memory and writes that
 * to disk as PNG or BMP. writeWindowPicture does the capture and picks the writer by the path's
 * ending; both writers get the same pixels, bottom row first, each row padded to four bytes. The
 * BMP writer stores them as they lie, while the PNG writer passes on pointers to the rows in
 * reverse order. A failed capture or write gives 0.
 */
#include "window_bitmap.h"

#include "png_file.h"

#include <stdint.h>
#include <stdlib.h>
#include <wchar.h>

/* The length is tested first, so path + length - 4 cannot point before the text. Case does not
   matter: "A.PNG" is a PNG path too. */
static int isPngPath(const wchar_t *path) {
    const size_t length = wcslen(path);
    return length >= 4 && _wcsicmp(path + length - 4, L".png") == 0;
}

static int writeBmpFile(const wchar_t *path, BITMAPINFOHEADER info, const void *bits) {
    BITMAPFILEHEADER file = {.bfType = 0x4D42, /* "BM" */
                             .bfOffBits = sizeof file + sizeof info};
    /* Relies on the caller having set biSizeImage. A picture of 5 by 2 pixels has 32 bytes of
       rows, so the file has 14 + 40 + 32 = 86. */
    file.bfSize = file.bfOffBits + info.biSizeImage;
    HANDLE out =
        CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return 0;
    DWORD count[3] = {0, 0, 0};
    const int written = WriteFile(out, &file, sizeof file, &count[0], NULL) &&
                        WriteFile(out, &info, sizeof info, &count[1], NULL) &&
                        WriteFile(out, bits, info.biSizeImage, &count[2], NULL) &&
                        count[2] == info.biSizeImage;
    /* CloseHandle stands first so that it runs after a failed write as well. */
    return CloseHandle(out) && written;
}

/* The DIB's rows, which run from the bottom up, from the top down. */
static int writePng(const wchar_t *path, LONG width, LONG height, DWORD stride,
                    const unsigned char *bits) {
    const unsigned char **rows = malloc(sizeof *rows * (size_t)height);
    if (rows == NULL)
        return 0;
    for (LONG y = 0; y < height; ++y)
        rows[y] = bits + (size_t)(height - 1 - y) * stride;
    const int written = writePngFile(path, rows, width, height);
    free(rows);
    return written;
}

/* The client area copied from the window's own surface, freshly painted.
 * Under Wine 8, PrintWindow paints the background alone, without the
 * controls; the frame is drawn by a window manager, if there is one, not by
 * the window. */
int writeWindowPicture(HWND window, const wchar_t *path) {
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
        /* GDI may still hold the copy in its batch, and the writers read the bits directly. */
        GdiFlush();
        /* A bitmap cannot be deleted while a device context has it selected. */
        SelectObject(memory, old);
        /* Rows end on a four-byte boundary: 5 pixels are 15 bytes, and (15 + 3) & ~3 gives 16. */
        const DWORD stride = ((DWORD)width * 3 + 3) & ~3u;
        info.biSizeImage = stride * (DWORD)height;
        if (drawn)
            written = isPngPath(path) ? writePng(path, width, height, stride, bits)
                                      : writeBmpFile(path, info, bits);
    }
    if (memory != NULL)
        DeleteDC(memory);
    if (bitmap != NULL)
        DeleteObject(bitmap);
    return written;
}
