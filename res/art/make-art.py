#!/usr/bin/env python3
"""Draws the tool bar, pin and icon images for display scales above 96 DPI.

The 96-DPI images are the hand-drawn pixel art beside this script and are
never rewritten. At 2x (32-pixel tool bar, 30x28 pin) the art is that pixel
art with every pixel doubled, which is exact. At 1.5x (24-pixel tool bar,
22x21 pin) and for the icon's sizes other than 16 and 32 there is no exact
step, so each image is drawn here at its own size from the same shapes,
with one-pixel outlines, so nothing is resampled or blurred.
Writes 4-bit bitmaps with the 16-colour palette of the originals (the tool
bar maps their silver to the button face); the icon is put together with
ImageMagick's convert. Run from anywhere: python3 res/art/make-art.py
"""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PALETTE = ['000000', '800000', '008000', '808000', '000080', '800080', '008080', 'c0c0c0',
           '808080', 'ff0000', '00ff00', 'ffff00', '0000ff', 'ff00ff', '00ffff', 'ffffff']
BLACK, GREEN, NAVY, SILVER, GRAY, RED, CYAN, WHITE = 0, 2, 4, 7, 8, 9, 14, 15


def read_bmp(name):
    data = open(os.path.join(HERE, name), 'rb').read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    stride = ((width * 4 + 31) // 32) * 4
    grid = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:]
        grid.append([(row[x // 2] >> (4 * (1 - x % 2))) & 15 for x in range(width)])
    return grid


def write_bmp(name, grid):
    height, width = len(grid), len(grid[0])
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(grid):
        line = bytearray(stride)
        for x, index in enumerate(row):
            line[x // 2] |= index << (4 * (1 - x % 2))
        pixels += line
    palette = b''.join(bytes.fromhex(c)[::-1] + b'\0' for c in PALETTE)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    offset = 14 + len(header) + len(palette)
    with open(os.path.join(HERE, name), 'wb') as out:
        out.write(b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + header + palette + pixels)


def doubled(grid):
    return [[c for c in row for _ in (0, 1)] for row in grid for _ in (0, 1)]


class Canvas:
    def __init__(self, width, height, background=SILVER):
        self.grid = [[background] * width for _ in range(height)]

    def rect(self, color, x0, y0, x1, y1):
        """Fills columns x0..x1 and rows y0..y1, both inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.grid[y][x] = color

    def frame(self, color, x0, y0, x1, y1):
        self.rect(color, x0, y0, x1, y0)
        self.rect(color, x0, y1, x1, y1)
        self.rect(color, x0, y0, x0, y1)
        self.rect(color, x1, y0, x1, y1)

    def where(self, color, test):
        for y, row in enumerate(self.grid):
            for x in range(len(row)):
                if test(x + 0.5, y + 0.5):
                    row[x] = color


def page_24(canvas, left, lines=3):
    """The page with its folded corner, in a 24-pixel cell at column left."""
    c = lambda x: left + x
    canvas.rect(WHITE, c(2), 1, c(14), 21)
    canvas.rect(WHITE, c(15), 6, c(19), 21)
    canvas.rect(BLACK, c(2), 1, c(14), 1)     # top edge, up to the fold
    canvas.rect(BLACK, c(2), 1, c(2), 21)     # left
    canvas.rect(BLACK, c(2), 21, c(19), 21)   # bottom
    canvas.rect(BLACK, c(19), 6, c(19), 21)   # right, below the fold
    canvas.rect(BLACK, c(14), 1, c(14), 6)    # the fold's two inner edges
    canvas.rect(BLACK, c(14), 6, c(19), 6)
    for x in range(15, 19):                   # the fold's outer edge and what is behind it
        for y in range(1, 6):
            d = (x - 14) - (y - 1)
            canvas.grid[y][c(x)] = BLACK if d == 0 else SILVER if d > 0 else WHITE
    canvas.rect(GRAY, c(4), 6, c(9), 6)
    for row in (9, 12, 15)[:lines - 1]:
        canvas.rect(GRAY, c(4), row, c(12), row)


def page_buttons_24():
    canvas = Canvas(5 * 24, 24)
    # New: a green plus with a black edge.
    page_24(canvas, 0, 2)
    canvas.rect(BLACK, 16, 11, 19, 22)
    canvas.rect(BLACK, 12, 15, 23, 18)
    canvas.rect(GREEN, 17, 12, 18, 21)
    canvas.rect(GREEN, 13, 16, 22, 17)
    # Delete: a red cross of two three-pixel strokes.
    page_24(canvas, 24, 2)
    for y in range(12, 23):
        for x in range(12, 23):
            u, v = x - 12, y - 12
            if abs(u - v) <= 1 or abs(u + v - 10) <= 1:
                canvas.grid[y][24 + x] = RED
    # Properties: three dots below the lines.
    page_24(canvas, 48, 3)
    for x in (4, 9, 14):
        canvas.rect(NAVY, 48 + x, 17, 48 + x + 2, 19)
    # Save as: a diskette over the corner.
    page_24(canvas, 72, 2)
    o = 72
    canvas.rect(BLACK, o + 12, 12, o + 23, 22)
    canvas.rect(NAVY, o + 13, 13, o + 22, 21)
    canvas.rect(WHITE, o + 15, 13, o + 20, 16)
    canvas.rect(GRAY, o + 15, 19, o + 20, 21)
    canvas.rect(BLACK, o + 18, 19, o + 19, 20)
    # The strip's fifth image, a lens over the page (not shown by the program).
    page_24(canvas, 96, 2)
    o = 96
    canvas.where(BLACK, lambda x, y: 96 + 12 <= x < 96 + 22 and (x - o - 17) ** 2 + (y - 15) ** 2 <= 5.2 ** 2)
    canvas.where(CYAN, lambda x, y: 96 + 12 <= x < 96 + 22 and (x - o - 17) ** 2 + (y - 15) ** 2 <= 4.1 ** 2)
    return canvas.grid


def pin_22():
    canvas = Canvas(44, 21)
    # Not pinned: the pin from the side, its red head at the left.
    canvas.rect(BLACK, 2, 6, 5, 15)
    canvas.rect(BLACK, 1, 7, 6, 14)
    canvas.rect(RED, 2, 7, 5, 14)
    canvas.grid[6][1] = canvas.grid[6][6] = canvas.grid[15][1] = canvas.grid[15][6] = SILVER
    canvas.rect(BLACK, 7, 9, 8, 12)
    canvas.rect(BLACK, 9, 8, 13, 13)
    canvas.rect(WHITE, 9, 9, 13, 10)
    canvas.rect(GRAY, 9, 11, 13, 12)
    canvas.rect(BLACK, 14, 10, 20, 11)
    # Pinned: the head from above, a red ball with a highlight.
    cx, cy, r = 22 + 11.0, 9.5, 6.8
    canvas.where(BLACK, lambda x, y: x >= 22 and (x - cx) ** 2 + (y - cy) ** 2 <= r ** 2)
    canvas.where(RED, lambda x, y: x >= 22 and (x - cx) ** 2 + (y - cy) ** 2 <= (r - 1.2) ** 2)
    canvas.where(WHITE, lambda x, y: x >= 22 and (x - cx + 2.6) ** 2 + (y - cy + 2.6) ** 2 <= 1.6 ** 2)
    canvas.rect(BLACK, 33, 10, 34, 11)
    return canvas.grid


# The icon: two tabs beside a page of four lines, on a 32-unit grid.
ICON_RECTS = [  # colour, x0, y0, x1, y1 in units, inclusive
    ((20, 40, 110), 2, 3, 2, 10), ((30, 70, 160), 3, 3, 8, 10),
    ((90, 130, 200), 2, 12, 8, 18), ((90, 130, 200), 2, 20, 8, 26),
]


def icon_image(size, path):
    k = size / 32.0
    px = lambda u: int(u * k + 0.5)
    line = max(1, px(1))
    rows = [[None] * size for _ in range(size)]

    def fill(color, x0, y0, x1, y1):
        for y in range(max(0, y0), min(size, y1)):
            for x in range(max(0, x0), min(size, x1)):
                rows[y][x] = color

    for color, x0, y0, x1, y1 in ICON_RECTS:
        fill(color, px(x0), px(y0), px(x1 + 1), px(y1 + 1))
    left, top, right, bottom = px(9), px(2), px(30), px(30)
    fill((40, 40, 40), left, top, right, bottom)
    fill((255, 244, 170), left + line, top + line, right - line, bottom - line)
    for y in (8, 13, 18, 23):
        fill((120, 110, 80), px(12), px(y), px(27), px(y) + line)
    with open(path, 'wb') as out:
        out.write(b'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' % (size, size))
        for row in rows:
            for color in row:
                out.write(bytes(color + (255,)) if color else b'\0\0\0\0')


def icon():
    """quirpad.ico: the 32 and 16 images as they were, first, then the drawn ones."""
    icon_path = os.path.join(HERE, 'quirpad.ico')
    with tempfile.TemporaryDirectory() as folder:
        parts = []
        for index in (0, 1):
            part = os.path.join(folder, 'given-%d.png' % index)
            subprocess.run(['convert', '%s[%d]' % (icon_path, index), part], check=True)
            parts.append(part)
        for size in (20, 24, 48, 256):
            part = os.path.join(folder, 'drawn-%d.pam' % size)
            icon_image(size, part)
            parts.append(part)
        subprocess.run(['convert'] + parts + ['-strip', os.path.join(folder, 'quirpad.ico')], check=True)
        with open(os.path.join(folder, 'quirpad.ico'), 'rb') as made, open(icon_path, 'wb') as out:
            out.write(made.read())


if __name__ == '__main__':
    write_bmp('pagebuttons-24.bmp', page_buttons_24())
    write_bmp('pagebuttons-32.bmp', doubled(read_bmp('pagebuttons.bmp')))
    write_bmp('pin-22.bmp', pin_22())
    write_bmp('pin-30.bmp', doubled(read_bmp('pin.bmp')))
    if len(subprocess.run(['convert', os.path.join(HERE, 'quirpad.ico'), 'info:'],
                          capture_output=True, text=True).stdout.splitlines()) == 2:
        icon()
