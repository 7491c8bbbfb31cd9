#!/usr/bin/python3
"""Draws keytalk's program icon: a loudspeaker over a keypad key, at each size
that a display scale asks for (16, 20, 24, 32, 40, 48 and 64 pixels), each in
16 colours, 256 colours and 32-bit with alpha, written as a Windows .ico of
plain DIB entries.

    tools/make_keytalk_icon.py [output]   (default keytalk/resources/keytalk.ico)
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

SIZES = (16, 20, 24, 32, 40, 48, 64)
SCALE = 8  # drawn large, then reduced, for smooth edges

# The sixteen colours of the classic VGA palette, which every display shows.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def draw_master(size):
    """The picture at size * SCALE pixels, RGBA."""
    n = size * SCALE
    u = n / 48.0  # design units: a 48 x 48 grid
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    # Keypad key: a rounded navy tile with a lighter face.
    d.rounded_rectangle([1 * u, 1 * u, 47 * u, 47 * u], radius=8 * u,
                        fill=(0, 0, 128, 255))
    d.rounded_rectangle([4 * u, 4 * u, 44 * u, 44 * u], radius=6 * u,
                        fill=(0, 64, 192, 255))

    # Loudspeaker: box and cone, white.
    white = (255, 255, 255, 255)
    d.rectangle([9 * u, 18 * u, 16 * u, 30 * u], fill=white)
    d.polygon([(16 * u, 18 * u), (25 * u, 10 * u), (25 * u, 38 * u),
               (16 * u, 30 * u)], fill=white)

    # Two sound waves, yellow, thick enough to survive 16 pixels.
    yellow = (255, 255, 0, 255)
    w = max(int(3.5 * u), 1)
    d.arc([20 * u, 15 * u, 36 * u, 33 * u], start=-50, end=50, fill=yellow, width=w)
    d.arc([20 * u, 7 * u, 44 * u, 41 * u], start=-50, end=50, fill=yellow, width=w)
    return img.resize((size, size), Image.LANCZOS)


def over_face(img):
    """Half-transparent edge pixels blended over the button-face grey."""
    face = Image.new("RGBA", img.size, (192, 192, 192, 255))
    return Image.alpha_composite(face, img).convert("RGB")


def and_mask(img):
    """1 bit per pixel, bottom-up, rows padded to 32 bits; 1 = transparent."""
    w, h = img.size
    alpha = img.getchannel("A")
    stride = ((w + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            if alpha.getpixel((x, y)) < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def palette_bits(indexes, w, h, bpp):
    stride = ((w * bpp + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            i = indexes[y * w + x]
            if bpp == 8:
                row[x] = i
            else:  # 4 bpp, high nibble first
                row[x // 2] |= i << (4 if x % 2 == 0 else 0)
        out += row
    return bytes(out)


def dib(img, bpp):
    """One icon image: header, palette, colour bits, AND mask."""
    w, h = img.size
    alpha = img.getchannel("A")
    if bpp == 32:
        palette = b""
        bits = bytearray()
        for y in reversed(range(h)):
            for x in range(w):
                r, g, b, a = img.getpixel((x, y))
                bits += bytes((b, g, r, a))
        bits = bytes(bits)
    else:
        rgb = over_face(img)
        if bpp == 4:
            colours = VGA16
            pal_img = Image.new("P", (1, 1))
            pal_img.putpalette([c for rgbv in VGA16 for c in rgbv] + [0] * (768 - 48))
            q = rgb.quantize(palette=pal_img, dither=Image.Dither.NONE)
        else:
            q = rgb.quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                             dither=Image.Dither.NONE)
            flat = q.getpalette()[: 255 * 3]
            colours = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
        indexes = list(q.getdata())
        # Transparent pixels hold black colour bits, as the AND mask expects.
        black = colours.index((0, 0, 0)) if (0, 0, 0) in colours else None
        if black is None:
            colours.append((0, 0, 0))
            black = len(colours) - 1
        for i in range(w * h):
            if alpha.getpixel((i % w, i // w)) < 128:
                indexes[i] = black
        count = 1 << bpp
        colours = (colours + [(0, 0, 0)] * count)[:count]
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
        bits = palette_bits(indexes, w, h, bpp)
    mask = and_mask(img)
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bpp, 0,
                         len(bits) + len(mask), 0, 0,
                         (1 << bpp) if bpp < 32 else 0, 0)
    return header + palette + bits + mask


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "keytalk", "resources", "keytalk.ico")
    masters = {s: draw_master(s) for s in SIZES}
    images = [(s, bpp, dib(masters[s], bpp)) for bpp in (4, 8, 32) for s in SIZES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    data = b""
    for s, bpp, blob in images:
        directory += struct.pack("<BBBBHHII", s, s, 16 if bpp == 4 else 0, 0, 1,
                                 bpp, len(blob), offset + len(data))
        data += blob
    with open(out, "wb") as f:
        f.write(directory + data)


if __name__ == "__main__":
    main()
