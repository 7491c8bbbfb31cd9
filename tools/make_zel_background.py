#!/usr/bin/python3
"""Draws zel's background picture: calendar/resources/zel_background.bmp,
and the same picture at twice the size, zel_background_2x.bmp.

680 x 505 pixels, 8 bits per pixel (256-colour palette). The window paints
it at its client origin and draws the month, the panel texts and the
controls over it, so the fixed regions below must stay where they are.
Every measure is given for the 680 x 505 picture; the large one draws each
pixel of it as 2 x 2 pixels, with its texts and curves at twice the size.
For larger displays the window scales the large picture down.

Usage: tools/make_zel_background.py [output.bmp [output_2x.bmp]]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 680, 505

WHITE = (255, 255, 255)
FRAME = (96, 188, 222)
BAND_TOP = (172, 223, 244)
BAND_DARK = (73, 178, 217)
BAND_BOTTOM = (156, 217, 239)
WEEKDAY_ROW = (222, 232, 242)
GRID_RULE = (192, 213, 234)
PANEL_BODY = (222, 232, 242)
RED = (223, 2, 6)
BLUE = (1, 73, 145)
GREEN = (0, 148, 0)
RING = (120, 130, 142)
RING_LIGHT = (196, 204, 214)
HOLE = (40, 70, 100)

CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
CORNER = 4  # radius of the frames' rounded corners
SUPERSAMPLE = 4

K = 1  # pixels of the picture drawn per pixel of the 680 x 505 layout


def px(v):
    """A layout measure in pixels of the picture being drawn."""
    return v * K


def box(l, t, r, b):
    """An inclusive layout box in pixels of the picture being drawn."""
    return (l * K, t * K, (r + 1) * K - 1, (b + 1) * K - 1)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def band_colours(rows):
    """Glossy header band: light top half, darkest just below the middle."""
    upper = rows // 2 + rows % 2  # rows above the dark edge
    lower = rows - upper
    colours = []
    for i in range(upper):
        colours.append(lerp(BAND_TOP, (130, 204, 234), i / max(1, upper - 1)))
    for i in range(lower):
        colours.append(lerp(BAND_DARK, BAND_BOTTOM, i / max(1, lower - 1)))
    return colours


def rounded_mask(size, box, radius, inset):
    """Anti-aliased mask of a rounded rectangle (inclusive box), shrunk by inset pixels."""
    s = SUPERSAMPLE * K
    l, t, r, b = box
    big = Image.new("L", (size[0] * SUPERSAMPLE, size[1] * SUPERSAMPLE), 0)
    ImageDraw.Draw(big).rounded_rectangle(
        ((l + inset) * s, (t + inset) * s, (r + 1 - inset) * s - 1, (b + 1 - inset) * s - 1),
        radius=max(0, radius - inset) * s, fill=255)
    return big.resize(size, Image.BOX)


def framed_box(img, frame, fill):
    """A 1-pixel frame with rounded corners around a layout box, filled inside.

    fill is a colour or a function drawing the inside onto a given image."""
    inside = Image.new("RGB", img.size, WHITE)
    if callable(fill):
        fill(inside)
    else:
        ImageDraw.Draw(inside).rectangle(box(*frame), fill=fill)
    outer = rounded_mask(img.size, frame, CORNER, 0)
    inner = rounded_mask(img.size, frame, CORNER, 1)
    img.paste(Image.new("RGB", img.size, FRAME), (0, 0), outer)
    img.paste(inside, (0, 0), inner)


def draw_band(draw, left, top, right, rows):
    l, t, r, _ = box(left, top, right, top)
    for i, colour in enumerate(band_colours(px(rows))):
        draw.line((l, t + i, r, t + i), fill=colour)


def text_centred(draw, layout_box, text, font, colour):
    l, t, r, b = box(*layout_box)
    x0, y0, x1, y1 = draw.textbbox((0, 0), text, font=font)
    x = l + (r - l + 1 - (x1 - x0)) // 2 - x0
    y = t + (b - t + 1 - (y1 - y0)) // 2 - y0
    draw.text((x, y), text, font=font, fill=colour)


def month_panel_inside(img):
    d = ImageDraw.Draw(img)
    draw_band(d, 5, 5, 492, 26)                        # 5..30
    d.rectangle(box(5, 31, 492, 51), fill=WEEKDAY_ROW)
    for x in (73, 143, 213, 283, 353, 423):
        d.rectangle(box(x, 31, x, 51), fill=WHITE)
    font = ImageFont.truetype(CJK_FONT, px(13))
    labels = [("日", RED), ("一", BLUE), ("二", BLUE), ("三", BLUE),
              ("四", BLUE), ("五", BLUE), ("六", GREEN)]
    for column, (label, colour) in enumerate(labels):
        left = 5 + 70 * column
        text_centred(d, (left, 31, left + 68, 51), label, font, colour)
    d.rectangle(box(5, 52, 492, 353), fill=WHITE)
    d.rectangle(box(5, 354, 492, 354), fill=GRID_RULE)
    d.rectangle(box(5, 355, 492, 386), fill=WHITE)


def day_panel_inside(img):
    d = ImageDraw.Draw(img)
    draw_band(d, 503, 6, 674, 26)                      # 6..31
    d.rectangle(box(503, 32, 674, 292), fill=PANEL_BODY)
    d.rectangle(box(503, 32, 674, 32), fill=GRID_RULE)


def binding_rings(img):
    """Two rings through the panel's header, as on a desk calendar."""
    s = SUPERSAMPLE * K
    layer = Image.new("RGBA", (WIDTH * s, HEIGHT * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for cx in (545, 632):
        # hole punched in the band
        d.ellipse(((cx - 5) * s, 19 * s, (cx + 5) * s, 26 * s), fill=HOLE + (255,))
        # the wire loop from the hole up over the panel's top edge
        d.rounded_rectangle(((cx - 4) * s, 0, (cx + 4) * s, 24 * s),
                            radius=4 * s, outline=RING + (255,), width=2 * s)
        d.line(((cx - 3) * s, 4 * s, (cx - 3) * s, 21 * s), fill=RING_LIGHT + (255,), width=s)
    layer = layer.resize((px(WIDTH), px(HEIGHT)), Image.BOX)
    img.paste(layer, (0, 0), layer)


def caption_box(img, frame, caption):
    framed_box(img, frame, WHITE)
    font = ImageFont.truetype(CJK_FONT, px(12))
    d = ImageDraw.Draw(img)
    d.text((px(frame[0] + 8), px(frame[1] + 4)), caption, font=font, fill=BLUE)


def draw_picture(scale):
    global K
    K = scale
    img = Image.new("RGB", (px(WIDTH), px(HEIGHT)), WHITE)
    framed_box(img, (4, 4, 493, 387), month_panel_inside)
    framed_box(img, (502, 5, 675, 293), day_panel_inside)
    binding_rings(img)
    framed_box(img, (502, 302, 675, 386), WHITE)
    caption_box(img, (4, 395, 414, 458), "时间计算")
    caption_box(img, (423, 395, 675, 458), "快速查询")
    return img


def to_256_colours(img):
    """Palette image that keeps every flat colour exact and spends the rest
    of the 256 entries on the anti-aliased edges."""
    counts = img.getcolors(img.width * img.height)
    counts.sort(reverse=True)
    exact = [c for n, c in counts if n >= 20][:160]
    rest = [c for n, c in counts if c not in set(exact)]
    palette = list(exact)
    if rest:
        sample = Image.new("RGB", (len(rest), 1))
        sample.putdata(rest)
        budget = 256 - len(palette)
        if len(rest) <= budget:
            palette += rest
        else:
            q = sample.quantize(colors=budget, method=Image.Quantize.MEDIANCUT)
            pal = q.getpalette()[: 3 * budget]
            palette += [tuple(pal[i:i + 3]) for i in range(0, len(pal), 3)]
    palette = palette[:256]
    palette += [(0, 0, 0)] * (256 - len(palette))
    index = {}
    for _, c in counts:
        index[c] = min(range(256), key=lambda i: sum((a - b) ** 2 for a, b in zip(c, palette[i])))
    out = Image.new("P", img.size)
    out.putpalette([v for c in palette for v in c])
    out.putdata([index[c] for c in img.getdata()])
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    resources = os.path.join(here, "..", "calendar", "resources")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(resources, "zel_background.bmp")
    out2x = sys.argv[2] if len(sys.argv) > 2 else os.path.join(resources,
                                                               "zel_background_2x.bmp")
    for scale, path in ((1, out), (2, out2x)):
        to_256_colours(draw_picture(scale)).save(path, "BMP")
        print(path)


if __name__ == "__main__":
    main()
