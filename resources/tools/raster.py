"""A tiny RGB raster with the few drawing operations the GIF pictures need.

With wrap=True every coordinate is taken modulo the size, so shapes that cross an edge come back
on the opposite side and a tile has no seam.
"""

import math

import pixfont


def hexrgb(text):
    value = int(text.lstrip("#"), 16)
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


class Raster:
    def __init__(self, width, height, colour=(255, 255, 255), wrap=False):
        self.width, self.height, self.wrap = width, height, wrap
        self.pixels = [colour] * (width * height)

    def put(self, x, y, colour):
        x, y = int(x), int(y)
        if self.wrap:
            x %= self.width
            y %= self.height
        elif not (0 <= x < self.width and 0 <= y < self.height):
            return
        self.pixels[y * self.width + x] = colour

    def get(self, x, y):
        return self.pixels[(int(y) % self.height) * self.width + int(x) % self.width]

    def rect(self, left, top, right, bottom, colour):
        """Fills [left, right) x [top, bottom)."""
        for y in range(int(top), int(bottom)):
            for x in range(int(left), int(right)):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour, thickness=1):
        self.rect(left, top, right, top + thickness, colour)
        self.rect(left, bottom - thickness, right, bottom, colour)
        self.rect(left, top, left + thickness, bottom, colour)
        self.rect(right - thickness, top, right, bottom, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, colour)

    def polygon(self, points, colour):
        ys = [p[1] for p in points]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            sy = y + 0.5
            crossings = []
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 <= sy < y2) or (y2 <= sy < y1):
                    crossings.append(x1 + (sy - y1) * (x2 - x1) / (y2 - y1))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.ceil(b - 0.5))):
                    self.put(x, y, colour)

    def line(self, x1, y1, x2, y2, colour, thickness=1):
        steps = int(max(abs(x2 - x1), abs(y2 - y1)) * 2) + 1
        half = thickness / 2.0
        for i in range(steps + 1):
            t = i / steps
            x, y = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            if thickness <= 1:
                self.put(round(x), round(y), colour)
            else:
                self.rect(round(x - half), round(y - half), round(x + half), round(y + half), colour)

    def text(self, x, y, text, colour, scale=1):
        pixfont.draw_text(lambda px, py: self.put(px, py, colour), x, y, text, scale)

    def text_centred(self, cx, y, text, colour, scale=1):
        self.text(cx - pixfont.text_width(text, scale) // 2, y, text, colour, scale)

    def shade(self, function):
        """Sets every pixel to function(x, y)."""
        self.pixels = [function(x, y) for y in range(self.height) for x in range(self.width)]
