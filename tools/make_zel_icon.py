#!/usr/bin/python3
"""Draws zel's program icon: a tear-off calendar page (red binding band with
two rings, a white sheet with a large day number and a few grid rows), in
32-bit images with alpha at each size that a display scale asks for (16, 20,
24, 32, 40, 48 and 64 pixels), each drawn for its own size so that it stays
readable, written as a Windows .ico of DIB entries.

    tools/make_zel_icon.py [output]   (default calendar/resources/zel.ico)
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

SIZES = (16, 20, 24, 32, 40, 48, 64)
SCALE = 8  # drawn large, then reduced, for smooth edges

RED = (205, 30, 36, 255)
DARK_RED = (140, 14, 20, 255)
SHEET = (255, 255, 255, 255)
EDGE = (96, 96, 96, 255)
BLUE = (1, 73, 145, 255)
GRID = (150, 170, 200, 255)
RING = (70, 70, 70, 255)

# Seven-segment strokes of the digits used for the day number, on a unit box.
SEGMENTS = {
    "a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 0.5)), "c": ((1, 0.5), (1, 1)),
    "d": ((0, 1), (1, 1)), "e": ((0, 0.5), (0, 1)), "f": ((0, 0), (0, 0.5)),
    "g": ((0, 0.5), (1, 0.5)),
}
DIGITS = {"1": "bc", "2": "abged", "8": "abcdefg"}


def draw_digit(d, ch, box, width, fill):
    x0, y0, x1, y1 = box
    for seg in DIGITS[ch]:
        (ax, ay), (bx, by) = SEGMENTS[seg]
        d.line([(x0 + ax * (x1 - x0), y0 + ay * (y1 - y0)),
                (x0 + bx * (x1 - x0), y0 + by * (y1 - y0))], fill=fill, width=width)
        for px, py in ((ax, ay), (bx, by)):  # round joints
            cx, cy = x0 + px * (x1 - x0), y0 + py * (y1 - y0)
            r = width / 2
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill)


def draw(size):
    n = size * SCALE
    u = n / 48.0  # design units on a 48 x 48 grid
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    # Sheet with a thin grey edge, then the red binding band on top.
    d.rounded_rectangle([2 * u, 5 * u, 46 * u, 46 * u], radius=4 * u, fill=EDGE)
    d.rounded_rectangle([3.5 * u, 6.5 * u, 44.5 * u, 44.5 * u], radius=3 * u, fill=SHEET)
    d.rounded_rectangle([2 * u, 5 * u, 46 * u, 17 * u], radius=4 * u, fill=RED)
    d.rectangle([2 * u, 13 * u, 46 * u, 17 * u], fill=RED)
    d.line([(2 * u, 17 * u), (46 * u, 17 * u)], fill=DARK_RED, width=max(1, int(u)))

    # Two binding rings reaching above the band.
    for cx in (14, 34):
        d.rounded_rectangle([(cx - 2.5) * u, 1 * u, (cx + 2.5) * u, 11 * u],
                            radius=2.5 * u, fill=RING)
        d.ellipse([(cx - 1.2) * u, 7.5 * u, (cx + 1.2) * u, 9.9 * u], fill=(200, 200, 200, 255))

    if size >= 32:
        # Day number "18" in blue, and two rows of day cells below it.
        stroke = int(3.4 * u)
        draw_digit(d, "1", (12 * u, 21 * u, 16 * u, 35 * u), stroke, BLUE)
        draw_digit(d, "8", (22 * u, 21 * u, 33 * u, 35 * u), stroke, BLUE)
        for row in (38.5, 41.5):
            for col in range(7):
                x = 8 * u + col * 4.9 * u
                d.rectangle([x, row * u, x + 3 * u, (row + 1.6) * u], fill=GRID)
    else:
        # At 16 pixels a number is unreadable: a bold blue cell grid instead.
        for row in (22, 30, 38):
            for col in range(3):
                x = 9 * u + col * 11 * u
                d.rectangle([x, row * u, x + 7 * u, (row + 5) * u],
                            fill=BLUE if (row, col) == (30, 1) else GRID)

    return img.resize((size, size), Image.LANCZOS)


def dib_entry(img):
    """BITMAPINFOHEADER + bottom-up BGRA rows + AND mask (1 bpp, 32-bit aligned rows)."""
    w, h = img.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(xor) + bytes(mask)


def write_ico(path, images):
    entries = [dib_entry(img) for img in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for img, data in zip(images, entries):
        w, h = img.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in entries:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "calendar", "resources", "zel.ico")
    write_ico(out, [draw(s) for s in SIZES])


if __name__ == "__main__":
    main()
