#!/usr/bin/env python3
"""Draws Drevon's icon, a game pad sending radio waves, and writes it as a .ico file.

The file holds nine images: 16, 32 and 48 pixels square, each in 16 colours, 256 colours
and 24-bit colour, every one with its AND mask. Only the standard library is used, and the
output depends on nothing but this script, so every run writes the same bytes.

Usage: draw_icon.py OUTPUT.ico
"""
import math
import struct
import sys

SIZES = (16, 32, 48)
BIT_COUNTS = (4, 8, 24)
SUBSAMPLES = 4  # per axis; a pixel is opaque when at least half of its samples are covered

OUTLINE = (24, 24, 32)
BODY = (96, 104, 120)
PAD_KEYS = (240, 240, 240)
BUTTON_A = (224, 32, 32)
BUTTON_B = (32, 176, 48)
WAVES = (0, 96, 224)

# The 16 colours of the standard VGA palette, the one a 16-colour icon is expected to use.
VGA_PALETTE = (
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
)


def web_palette():
    """A 6 x 6 x 6 colour cube followed by 40 greys: 256 colours."""
    levels = (0, 51, 102, 153, 204, 255)
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    greys = [(v, v, v) for v in (round(i * 255 / 41) for i in range(1, 41))]
    return tuple(cube + greys)


# Shapes in unit coordinates (0..1, y downwards), painted in order; each is (test, colour).
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded_box(x0, y0, x1, y1, r):
    def inside(x, y):
        nx = min(max(x, x0 + r), x1 - r)
        ny = min(max(y, y0 + r), y1 - r)
        return (x - nx) ** 2 + (y - ny) ** 2 <= r * r
    return inside


def arc(cx, cy, r_inner, r_outer, centre_deg, half_span_deg):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r_inner <= d <= r_outer:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx))
        return abs((angle - centre_deg + 180) % 360 - 180) <= half_span_deg
    return inside


def pad_body(grow):
    """The game pad's body with its two grips, grown by `grow` for the outline."""
    parts = (rounded_box(0.06 - grow, 0.50 - grow, 0.94 + grow, 0.84 + grow, 0.14 + grow),
             circle(0.23, 0.82, 0.14 + grow),
             circle(0.77, 0.82, 0.14 + grow))
    return lambda x, y: any(part(x, y) for part in parts)


TIP = (0.5, 0.24)
SHAPES = (
    (arc(*TIP, 0.12, 0.19, 180, 50), WAVES),
    (arc(*TIP, 0.12, 0.19, 0, 50), WAVES),
    (arc(*TIP, 0.27, 0.34, 180, 42), WAVES),
    (arc(*TIP, 0.27, 0.34, 0, 42), WAVES),
    (box(0.45, 0.24, 0.55, 0.52), OUTLINE),
    (circle(*TIP, 0.08), OUTLINE),
    (pad_body(0.05), OUTLINE),
    (pad_body(0.0), BODY),
    (box(0.15, 0.61, 0.39, 0.71), PAD_KEYS),
    (box(0.22, 0.54, 0.32, 0.78), PAD_KEYS),
    (circle(0.66, 0.60, 0.07), BUTTON_A),
    (circle(0.79, 0.71, 0.07), BUTTON_B),
)


def colour_at(x, y):
    colour = None
    for inside, shape_colour in SHAPES:
        if inside(x, y):
            colour = shape_colour
    return colour


# At 16 pixels the shapes blur into each other, so that size is drawn by hand, pixel by pixel.
SMALL_PICTURE = (
    "..w..........w..",
    ".w...w....w...w.",
    "w...w..oo..w...w",
    "w...w..oo..w...w",
    ".w...w.oo.w...w.",
    "..w....oo....w..",
    ".......oo.......",
    "..oooooooooooo..",
    ".obbbbbbbbbbbbo.",
    "obbbkbbbbbaabbbo",
    "obbkkkbbbbaabbbo",
    "obbbkbbbbbbbggbo",
    "obbbbbbbbbbbggbo",
    "obbbboooooobbbbo",
    ".obbo......obbo.",
    "..oo........oo..",
)
SMALL_COLOURS = {'.': None, 'o': OUTLINE, 'b': BODY, 'k': PAD_KEYS, 'a': BUTTON_A,
                 'g': BUTTON_B, 'w': WAVES}


def sample(size):
    """For every pixel, top-down, the colours of its covered samples."""
    if size == len(SMALL_PICTURE):
        return [[[SMALL_COLOURS[ch]] if SMALL_COLOURS[ch] else [] for ch in row]
                for row in SMALL_PICTURE]
    n = SUBSAMPLES
    grid = []
    for py in range(size):
        row = []
        for px in range(size):
            samples = [colour_at((px + (i + 0.5) / n) / size, (py + (j + 0.5) / n) / size)
                       for j in range(n) for i in range(n)]
            covered = [c for c in samples if c is not None]
            row.append(covered if 2 * len(covered) >= len(samples) else [])
        grid.append(row)
    return grid


def flatten(grid, blend):
    """Rows of (r, g, b), or None where transparent: the mean of the samples when blending,
    otherwise their most frequent colour, which keeps a small palette's edges clean."""
    def pixel(covered):
        if not covered:
            return None
        if blend:
            return tuple(round(sum(c[k] for c in covered) / len(covered)) for k in range(3))
        return max(sorted(set(covered)), key=covered.count)
    return [[pixel(covered) for covered in row] for row in grid]


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


def padded(row_bytes):
    return row_bytes + b'\0' * (-len(row_bytes) % 4)


def colour_rows(pixels, bit_count, palette):
    """XOR bitmap rows, bottom-up; transparent pixels are black so the mask shows through."""
    out = []
    for row in reversed(pixels):
        if bit_count == 24:
            data = b''.join(bytes((c[2], c[1], c[0])) if c else b'\0\0\0' for c in row)
        else:
            indices = [nearest(palette, c) if c else 0 for c in row]
            if bit_count == 8:
                data = bytes(indices)
            else:
                data = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))
        out.append(padded(data))
    return b''.join(out)


def mask_rows(pixels):
    out = []
    for row in reversed(pixels):
        bits = bytearray((len(row) + 7) // 8)
        for x, c in enumerate(row):
            if c is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        out.append(padded(bytes(bits)))
    return b''.join(out)


def icon_image(pixels, bit_count):
    size = len(pixels)
    palette = {4: VGA_PALETTE, 8: web_palette(), 24: ()}[bit_count]
    xor = colour_rows(pixels, bit_count, palette)
    mask = mask_rows(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, bit_count, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    colours = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + colours + xor + mask


def icon_file(images):
    """images: list of (size, bit_count, image bytes)."""
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, bodies = b'', b''
    for size, bit_count, image in images:
        colour_count = 16 if bit_count == 4 else 0
        entries += struct.pack('<BBBBHHII', size, size, colour_count, 0, 1, bit_count,
                               len(image), offset)
        offset += len(image)
        bodies += image
    return directory + entries + bodies


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    images = []
    for size in SIZES:
        grid = sample(size)
        images += [(size, bit_count, icon_image(flatten(grid, bit_count > 4), bit_count))
                   for bit_count in BIT_COUNTS]
    with open(argv[1], 'wb') as f:
        f.write(icon_file(images))


if __name__ == '__main__':
    main(sys.argv)
