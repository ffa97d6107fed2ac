/*
 * A PNG file of 8-bit RGB pixels, written without any library: one deflate
 * block of fixed Huffman codes whose matches repeat the pixel before or the
 * row above, which is most of a picture of controls.
 */
#ifndef DIAL_SIM_PNG_FILE_H
#define DIAL_SIM_PNG_FILE_H

#include <windows.h>

/* rows[y] points at row y from the top, width pixels of three bytes each, in
 * the order blue, green, red (a DIB's). 1 when the file was written. */
int writePngFile(const wchar_t *path, const unsigned char *const *rows, LONG width, LONG height);

#endif
