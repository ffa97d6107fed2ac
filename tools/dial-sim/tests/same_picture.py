"""same_picture.py BMP PNG WIDTH HEIGHT

Fails unless the 24-bit BMP file is WIDTH x HEIGHT and the PNG file, read by
its own rules (signature, chunk CRCs, zlib stream, filter bytes), holds the
same pixels.
"""
import struct
import sys
import zlib


def bmp_rows(data):
    offset, = struct.unpack("<I", data[10:14])
    width, height = struct.unpack("<ii", data[18:26])
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):  # bottom-up rows of blue, green, red
        row = data[offset + (height - 1 - y) * stride:][:3 * width]
        rows.append(bytes(row[3 * x + 2 - c] for x in range(width) for c in range(3)))
    return width, height, rows


def png_rows(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("no PNG signature")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            sys.exit(f"PNG chunk {kind!r}: wrong CRC")
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
            if body[8:13] != bytes([8, 2, 0, 0, 0]):
                sys.exit("PNG not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    line = 1 + 3 * width
    if len(raw) != line * height or any(raw[y * line] != 0 for y in range(height)):
        sys.exit("PNG rows of the wrong size or filter")
    return width, height, [raw[y * line + 1:(y + 1) * line] for y in range(height)]


bmp, png, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
with open(bmp, "rb") as f:
    bmp_width, bmp_height, bmp_pixels = bmp_rows(f.read())
with open(png, "rb") as f:
    png_width, png_height, png_pixels = png_rows(f.read())
if (bmp_width, bmp_height) != (width, height):
    sys.exit(f"the window is {bmp_width}x{bmp_height}, not {width}x{height}")
if (png_width, png_height) != (width, height) or png_pixels != bmp_pixels:
    sys.exit("the PNG picture differs from the BMP picture")
print(f"{width}x{height}: the BMP and PNG pictures hold the same pixels")
