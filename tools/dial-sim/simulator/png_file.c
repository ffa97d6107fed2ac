#include "png_file.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* The bytes written so far, and the bits of a byte not yet whole. */
typedef struct Output {
    unsigned char *bytes;
    size_t length;
    uint32_t bits;
    int bitCount;
} Output;

/* Deflate packs values from the least significant bit on. */
static void putBits(Output *out, uint32_t value, int count) {
    out->bits |= value << out->bitCount;
    out->bitCount += count;
    while (out->bitCount >= 8) {
        out->bytes[out->length++] = (unsigned char)out->bits;
        out->bits >>= 8;
        out->bitCount -= 8;
    }
}

/* Huffman codes go from their most significant bit on. */
static void putCode(Output *out, uint32_t code, int count) {
    uint32_t reversed = 0;
    for (int i = 0; i < count; ++i)
        reversed |= ((code >> i) & 1u) << (count - 1 - i);
    putBits(out, reversed, count);
}

/* A literal byte, or a length symbol (256-285), in the fixed code (RFC 1951,
 * 3.2.6). */
static void putSymbol(Output *out, unsigned symbol) {
    if (symbol < 144)
        putCode(out, 0x30 + symbol, 8);
    else if (symbol < 256)
        putCode(out, 0x190 + (symbol - 144), 9);
    else if (symbol < 280)
        putCode(out, symbol - 256, 7);
    else
        putCode(out, 0xC0 + (symbol - 280), 8);
}

static const uint16_t lengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
static const uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
static const uint16_t distanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
static const uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

static void putMatch(Output *out, unsigned length, unsigned distance) {
    int l = 28;
    while (lengthBase[l] > length)
        --l;
    putSymbol(out, 257 + (unsigned)l);
    putBits(out, length - lengthBase[l], lengthExtra[l]);
    int d = 29;
    while (distanceBase[d] > distance)
        --d;
    putCode(out, (uint32_t)d, 5);
    putBits(out, distance - distanceBase[d], distanceExtra[d]);
}

static size_t matchLength(const unsigned char *data, size_t at, size_t size, size_t distance) {
    if (distance > at)
        return 0;
    size_t length = 0;
    while (length < 258 && at + length < size && data[at + length] == data[at + length - distance])
        ++length;
    return length;
}

/* The zlib stream (RFC 1950) of data: one final block of fixed codes, each
 * position either a literal or the longer match of the pixel before
 * (distance 3) and the row above (distance rowBytes). */
static void deflate(Output *out, const unsigned char *data, size_t size, size_t rowBytes) {
    out->bytes[out->length++] = 0x78;
    out->bytes[out->length++] = 0x01;
    putBits(out, 1, 1); /* the final block */
    putBits(out, 1, 2); /* fixed Huffman codes */
    for (size_t at = 0; at < size;) {
        const size_t pixel = matchLength(data, at, size, 3);
        const size_t row = matchLength(data, at, size, rowBytes);
        const size_t length = pixel >= row ? pixel : row;
        if (length >= 3) {
            putMatch(out, (unsigned)length, pixel >= row ? 3u : (unsigned)rowBytes);
            at += length;
        } else {
            putSymbol(out, data[at++]);
        }
    }
    putSymbol(out, 256);
    putBits(out, 0, 7); /* to the byte's end */
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = b << 16 | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out->bytes[out->length++] = (unsigned char)(adler >> shift);
}

static uint32_t crc32Of(const unsigned char *data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

static void putWord(unsigned char *at, uint32_t word) {
    at[0] = (unsigned char)(word >> 24);
    at[1] = (unsigned char)(word >> 16);
    at[2] = (unsigned char)(word >> 8);
    at[3] = (unsigned char)word;
}

/* A chunk: its length, then type and data, then the CRC of type and data. */
static int writeChunk(HANDLE file, const char type[4], const unsigned char *data, size_t size) {
    unsigned char *chunk = malloc(size + 12);
    if (chunk == NULL)
        return 0;
    putWord(chunk, (uint32_t)size);
    memcpy(chunk + 4, type, 4);
    if (size > 0)
        memcpy(chunk + 8, data, size);
    putWord(chunk + 8 + size, crc32Of(chunk + 4, size + 4));
    DWORD written = 0;
    const int ok =
        WriteFile(file, chunk, (DWORD)(size + 12), &written, NULL) && written == (DWORD)(size + 12);
    free(chunk);
    return ok;
}

int writePngFile(const wchar_t *path, const unsigned char *const *rows, LONG width, LONG height) {
    /* Each row: the filter byte 0 (none), then red, green, blue of each pixel. */
    const size_t rowBytes = 1 + 3 * (size_t)width, size = rowBytes * (size_t)height;
    unsigned char *raw = malloc(size);
    /* Literals take at most nine bits each. */
    Output out = {.bytes = malloc(size + size / 8 + 64)};
    int written = 0;
    if (raw != NULL && out.bytes != NULL) {
        for (LONG y = 0; y < height; ++y) {
            unsigned char *line = raw + (size_t)y * rowBytes;
            line[0] = 0;
            for (LONG x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    line[1 + 3 * x + c] = rows[y][3 * x + 2 - c];
        }
        deflate(&out, raw, size, rowBytes);
        unsigned char header[13] = {0};
        putWord(header, (uint32_t)width);
        putWord(header + 4, (uint32_t)height);
        header[8] = 8; /* bits a sample */
        header[9] = 2; /* RGB */
        static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        HANDLE file =
            CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD count = 0;
            written = WriteFile(file, signature, sizeof signature, &count, NULL) &&
                      count == sizeof signature &&
                      writeChunk(file, "IHDR", header, sizeof header) &&
                      writeChunk(file, "IDAT", out.bytes, out.length) &&
                      writeChunk(file, "IEND", NULL, 0);
            written = CloseHandle(file) && written;
        }
    }
    free(raw);
    free(out.bytes);
    return written;
}
