#!/usr/bin/env python3
"""Writes tile.bmp, the tile's picture (bitmap 200 of Tarnix.dll): a USB key on a blue
ground, 128 x 128 pixels, 24 bits per pixel, as a Windows BMP (BITMAPFILEHEADER, then
BITMAPINFOHEADER, then the rows bottom-up, each padded to a multiple of 4 bytes)."""
import pathlib
import struct

SIZE = 128


def colour_at(x, y):
    """The colour of the pixel in row y from the top, as (r, g, b)."""
    # The key's connector, with its two contacts.
    if 50 <= x < 78 and 86 <= y < 112:
        if 94 <= y < 101 and (56 <= x < 62 or 66 <= x < 72):
            return (0x5A, 0x64, 0x70)
        return (0xC8, 0xCD, 0xD2)
    # The key's body, its corners rounded with a radius of 6.
    if 44 <= x < 84 and 24 <= y < 86:
        cx = min(max(x, 50), 77)
        cy = min(max(y, 30), 79)
        if (x - cx) ** 2 + (y - cy) ** 2 <= 36:
            # A ring to hang it on.
            if (x - 64) ** 2 + (y - 38) ** 2 <= 25:
                return colour_of_ground(y)
            return (0xF4, 0xF6, 0xF8)
    return colour_of_ground(y)


def colour_of_ground(y):
    """A gradient from top to bottom."""
    top, bottom = (0x1E, 0x5A, 0x96), (0x0F, 0x3A, 0x66)
    return tuple(t + (b - t) * y // (SIZE - 1) for t, b in zip(top, bottom))


def bitmap():
    row_bytes = (SIZE * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up
        row = bytearray()
        for x in range(SIZE):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


pathlib.Path(__file__).with_name("tile.bmp").write_bytes(bitmap())
