"""The 39 background tiles. Every pattern is periodic in the tile size by construction: noise
comes from lattices that wrap around, and shapes are drawn on a wrapping raster."""

import math
import random

from raster import Raster, hexrgb, mix

TILES = {}
SIZES = {28: 32, 30: 32, 35: 16}


def tile(number):
    def register(function):
        TILES[number] = function
        return function

    return register


class Noise:
    """Value noise on wrapped lattices: noise(x, y) repeats every `size` pixels."""

    def __init__(self, size, seed, cells=(4, 8, 16), weights=None):
        rnd = random.Random(seed)
        self.size = size
        self.layers = []
        weights = weights or [1.0 / (i + 1) for i in range(len(cells))]
        for n, w in zip(cells, weights):
            n = min(n, size)
            self.layers.append((n, w, [[rnd.random() for _ in range(n)] for _ in range(n)]))
        self.total = sum(w for _, w, _ in self.layers)

    def __call__(self, x, y):
        value = 0.0
        for n, w, grid in self.layers:
            gx, gy = x * n / self.size, y * n / self.size
            x0, y0 = int(math.floor(gx)), int(math.floor(gy))
            fx, fy = gx - x0, gy - y0
            fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
            a = grid[y0 % n][x0 % n]
            b = grid[y0 % n][(x0 + 1) % n]
            c = grid[(y0 + 1) % n][x0 % n]
            d = grid[(y0 + 1) % n][(x0 + 1) % n]
            value += w * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy)
        return value / self.total


def ramp(stops, t, levels=48):
    """Colour at t in [0, 1] along colour stops, in a fixed number of levels."""
    t = min(1.0, max(0.0, t))
    t = round(t * (levels - 1)) / (levels - 1)
    cols = [hexrgb(s) for s in stops]
    pos = t * (len(cols) - 1)
    i = min(int(pos), len(cols) - 2)
    return mix(cols[i], cols[i + 1], pos - i)


def periodic_distance(x1, y1, x2, y2, size):
    dx = abs(x1 - x2) % size
    dy = abs(y1 - y2) % size
    return math.hypot(min(dx, size - dx), min(dy, size - dy))


def voronoi(size, seed, count):
    rnd = random.Random(seed)
    return [(rnd.random() * size, rnd.random() * size) for _ in range(count)]


def nearest_two(points, x, y, size):
    d = sorted((periodic_distance(x, y, px, py, size), i) for i, (px, py) in enumerate(points))
    return d[0], d[1]


S = 64


def scatter(seed, background, colours):
    """A wrapping raster to scatter shapes on, a random generator and the shapes' colours."""
    return Raster(S, S, hexrgb(background), wrap=True), random.Random(seed), [hexrgb(c) for c in colours]


@tile(1)
def bricks():
    noise = Noise(S, 1, (8, 16, 32))
    r = Raster(S, S, hexrgb("#d8d0c0"), wrap=True)
    for row in range(4):
        offset = 0 if row % 2 == 0 else 16
        for col in range(2):
            x0, y0 = col * 32 + offset, row * 16
            shade = [hexrgb("#b5452b"), hexrgb("#a33d28"), hexrgb("#c2553a"), hexrgb("#9a3823")][(row + col * 3) % 4]
            for y in range(y0 + 1, y0 + 15):
                for x in range(x0 + 1, x0 + 31):
                    r.put(x, y, mix(shade, (60, 20, 10), noise(x % S, y) * 0.5))
    return r


def noise_tile(seed, stops, cells=(4, 8, 16), f=lambda v, x, y: v, size=S, weights=None):
    noise = Noise(size, seed, cells, weights)
    r = Raster(size, size)
    r.shade(lambda x, y: ramp(stops, f(noise(x, y), x, y)))
    return r


@tile(2)
def marble():
    noise = Noise(S, 2, (2, 4, 8, 16))
    return shaded(lambda x, y: ramp(["#f4f1ea", "#e6e2da", "#b9b4ac", "#ece8e0"],
                                    0.5 + 0.5 * math.sin(2 * math.pi * (x + y) / S + 7 * noise(x, y))))


def shaded(function, size=S):
    r = Raster(size, size)
    r.shade(function)
    return r


@tile(3)
def wood():
    noise = Noise(S, 3, (2, 4, 8))
    return shaded(lambda x, y: ramp(["#8a5a2b", "#b07a45", "#c99560", "#a06a38"],
                                    (math.sin(2 * math.pi * (3 * x / S) + 6 * noise(x, y)) + 1) / 2))


@tile(4)
def denim():
    noise = Noise(S, 4, (16, 32, 64))

    def f(x, y):
        twill = ((x + y) % 4) < 2
        t = 0.55 if twill else 0.3
        return ramp(["#1d2f55", "#2f4a80", "#6d8bc0"], t + 0.4 * (noise(x, y) - 0.5))

    return shaded(f)


@tile(5)
def stars():
    r = Raster(S, S, hexrgb("#10163a"), wrap=True)
    rnd = random.Random(5)
    for _ in range(30):
        x, y = rnd.randrange(S), rnd.randrange(S)
        r.put(x, y, mix((255, 255, 255), hexrgb("#10163a"), rnd.random() * 0.6))
    for x, y in ((14, 18), (46, 44), (50, 10), (22, 52)):
        for d in range(-3, 4):
            r.put(x + d, y, hexrgb("#fff3b0"))
            r.put(x, y + d, hexrgb("#fff3b0"))
        r.put(x, y, (255, 255, 255))
        for d in (-1, 1):
            r.put(x + d, y + d, hexrgb("#ffe680"))
            r.put(x + d, y - d, hexrgb("#ffe680"))
    return r


@tile(6)
def parchment():
    return noise_tile(6, ["#e9d8b0", "#f5ead0", "#dcc495"], (4, 8, 16, 32))


@tile(7)
def checks():
    return shaded(lambda x, y: hexrgb("#2e7d32") if (x // 16 + y // 16) % 2 else hexrgb("#f1f8e9"))


@tile(8)
def diagonal_stripes():
    return shaded(lambda x, y: [hexrgb("#ffcc80"), hexrgb("#ffe0b2"), hexrgb("#ef6c00"), hexrgb("#ffe0b2")]
                  [((x + y) // 8) % 4])


@tile(9)
def herringbone():
    noise = Noise(S, 9, (16, 32))

    def f(x, y):
        band = (x // 16) % 2
        k = (y + (x % 16) * (1 if band else -1)) % 32
        plank = (k // 8 + band) % 3
        base = ["#a1683a", "#b87d4b", "#8d5a30"][plank]
        if k % 8 == 0 or x % 16 == 0:
            return hexrgb("#5a3920")
        return mix(hexrgb(base), hexrgb("#6d4424"), noise(x, y) * 0.6)

    return shaded(f)


@tile(10)
def honeycomb():
    centres = []
    for row in range(4):
        for col in range(4):
            centres.append((col * 16 + (8 if row % 2 else 0), row * 16))
    # 64 is not a whole number of hexagon heights, so the honeycomb is a slightly squashed one.

    def f(x, y):
        (d1, _), (d2, _) = nearest_two(centres, x, y, S)
        if d2 - d1 < 1.6:
            return hexrgb("#8d5a00")
        return ramp(["#ffb300", "#ffd54f", "#fff3c0"], 1 - d1 / 11)

    return shaded(f)


@tile(11)
def leaves():
    r, rnd, colours = scatter(11, "#2e5d2e", ("#4caf50", "#66bb6a", "#388e3c", "#81c784", "#9ccc65"))
    for _ in range(14):
        cx, cy = rnd.uniform(0, S), rnd.uniform(0, S)
        a = rnd.uniform(0, math.pi)
        length, width = rnd.uniform(9, 14), rnd.uniform(4, 6)
        colour = rnd.choice(colours)
        ca, sa = math.cos(a), math.sin(a)
        pts = []
        for i in range(12):
            t = i / 11 * 2 - 1
            pts.append((t * length, width * math.sqrt(max(0.0, 1 - t * t))))
        pts += [(x, -y) for x, y in reversed(pts)]
        r.polygon([(cx + px * ca - py * sa, cy + px * sa + py * ca) for px, py in pts], colour)
        r.line(cx - length * ca, cy - length * sa, cx + length * ca, cy + length * sa, mix(colour, (20, 60, 20), 0.5))
    return r


@tile(12)
def waves():
    def f(x, y):
        v = y + 5 * math.sin(2 * math.pi * x / 32)
        band = int(v // 8) % 4
        return hexrgb(["#0d47a1", "#1976d2", "#64b5f6", "#e3f2fd"][band])

    return shaded(f)


@tile(13)
def clouds():
    return noise_tile(13, ["#6fa8dc", "#9cc8ee", "#ffffff", "#ffffff"], (4, 8, 16), f=lambda v, x, y: v * 1.3 - 0.1)


@tile(14)
def polka_dots():
    r = Raster(S, S, hexrgb("#f8bbd0"), wrap=True)
    for cy in range(0, S, 16):
        for cx in range(0, S, 16):
            ox = 8 if (cy // 16) % 2 else 0
            r.ellipse(cx + ox + 8, cy + 8, 5, 5, hexrgb("#ffffff"))
    return r


@tile(15)
def bathroom_tiles():
    noise = Noise(S, 15, (16, 32))

    def f(x, y):
        if x % 16 in (0, 15) or y % 16 in (0, 15):
            return hexrgb("#eceff1")
        if x % 16 == 1 or y % 16 == 1:
            return hexrgb("#90caf9")
        return ramp(["#1e88e5", "#42a5f5"], noise(x, y))

    return shaded(f)


@tile(16)
def basket_weave():
    def f(x, y):
        cell = ((x // 16) + (y // 16)) % 2
        u, v = (x % 16, y % 16) if cell else (y % 16, x % 16)
        strand = v // 4
        edge = v % 4 in (0, 3)
        base = hexrgb("#d7b98e" if strand % 2 else "#c9a878")
        return mix(base, hexrgb("#7a5a35"), 0.45 if edge else 0.1 * math.sin(math.pi * u / 16))

    return shaded(f)


@tile(17)
def green_marble():
    noise = Noise(S, 17, (2, 4, 8, 16))
    return shaded(lambda x, y: ramp(["#0b3d2e", "#1b6b4f", "#3fa37a", "#c8e6c9"],
                                    abs(math.sin(2 * math.pi * (x - y) / S + 8 * noise(x, y)))))


@tile(18)
def sand():
    noise = Noise(S, 18, (8, 32, 64), [1, 0.6, 0.8])
    return shaded(lambda x, y: ramp(["#c9a66b", "#e6cc98", "#f3e2bc"],
                                    noise(x, y) + 0.15 * math.sin(2 * math.pi * (x + 2 * y) / S)))


@tile(19)
def granite():
    return noise_tile(19, ["#2b2b2b", "#6d6d6d", "#a8a8a8", "#e0d8d0", "#8a6f6f"], (16, 32, 64), weights=[0.5, 1, 1.2])


@tile(20)
def cork():
    noise = Noise(S, 20, (16, 32, 64), [0.6, 1, 1])
    return shaded(lambda x, y: ramp(["#6b4423", "#a8743f", "#c8945a", "#e0b07c"], noise(x, y) * 1.4 - 0.2))


@tile(21)
def tartan():
    def band(v):
        v %= 32
        if v < 10:
            return 0
        if v < 14:
            return 1
        if v < 16:
            return 2
        if v < 26:
            return 3
        return 1

    colours = [hexrgb("#b71c1c"), hexrgb("#1b5e20"), hexrgb("#fdd835"), hexrgb("#0d2a5c")]

    def f(x, y):
        a, b = colours[band(x)], colours[band(y)]
        return a if (x + y) % 2 else b

    return shaded(f)


@tile(22)
def hearts():
    r = Raster(S, S, hexrgb("#fff0f5"), wrap=True)
    for cy in range(0, S, 32):
        for cx in range(0, S, 32):
            for ox, oy, c in ((0, 0, "#e91e63"), (16, 16, "#f48fb1")):
                x0, y0 = cx + ox + 8, cy + oy + 8
                pts = []
                for i in range(24):
                    t = 2 * math.pi * i / 24
                    pts.append((x0 + 6 * math.sin(t) ** 3 * 16 / 16,
                                y0 - (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) -
                                      math.cos(4 * t)) * 6 / 16))
                r.polygon(pts, hexrgb(c))
    return r


@tile(23)
def argyle():
    def f(x, y):
        u, v = (x + y) % 32, (x - y) % 32
        diamond = ((x // 16) + (y // 16)) % 2
        base = hexrgb("#6a1b9a") if ((x + 16) // 32 + (y + 16) // 32) % 2 else hexrgb("#9c27b0")
        base = base if diamond == 0 else hexrgb("#ce93d8")
        if u in (0, 16) or v in (0, 16):
            return hexrgb("#fff59d")
        return base

    return shaded(f)


@tile(24)
def rings():
    def f(x, y):
        d = periodic_distance(x, y, 16, 16, 32)
        return hexrgb(["#004d40", "#26a69a", "#b2dfdb", "#26a69a"][int(d // 3) % 4]) if d < 15 else hexrgb("#004d40")

    return shaded(f)


@tile(25)
def fish_scales():
    def f(x, y):
        row = y // 8
        ox = 8 if row % 2 else 0
        cx = ((x + ox) // 16) * 16 + 8 - ox
        d = math.hypot(x + 0.5 - cx, y + 0.5 - row * 8)
        if d > 8.5:
            cx2 = cx + (8 if x + ox - (cx + ox - 8) >= 8 else -8)
            d = math.hypot(x + 0.5 - cx2, y + 0.5 - (row - 1) * 8)
        return ramp(["#00838f", "#4dd0e1", "#e0f7fa"], d / 9) if d < 8.3 else hexrgb("#005662")

    return shaded(f)


@tile(26)
def chevron():
    def f(x, y):
        v = (y + abs((x % 16) - 8)) // 8
        return hexrgb(["#ff7043", "#ffffff", "#26c6da", "#ffffff"][v % 4])

    return shaded(f)


@tile(27)
def grass():
    r, rnd, colours = scatter(27, "#33691e", ("#558b2f", "#689f38", "#7cb342", "#8bc34a", "#9ccc65", "#aed581"))
    for _ in range(140):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        h, lean = rnd.uniform(6, 14), rnd.uniform(-3, 3)
        r.line(x, y, x + lean, y - h, rnd.choice(colours))
    return r


@tile(28)
def small_flowers():
    n = 32
    r = Raster(n, n, hexrgb("#fffde7"), wrap=True)
    for cx, cy, petal in ((8, 8, "#f06292"), (24, 24, "#7986cb")):
        for a in range(0, 360, 72):
            px, py = cx + 3.5 * math.cos(math.radians(a)), cy + 3.5 * math.sin(math.radians(a))
            r.ellipse(px, py, 2.6, 2.6, hexrgb(petal))
        r.ellipse(cx, cy, 2, 2, hexrgb("#ffca28"))
    for x, y in ((24, 6), (8, 22)):
        r.line(x - 2, y, x + 2, y, hexrgb("#aed581"))
        r.line(x, y - 2, x, y + 2, hexrgb("#aed581"))
    return r


@tile(29)
def water():
    points = voronoi(S, 29, 12)

    def f(x, y):
        (d1, _), (d2, _) = nearest_two(points, x, y, S)
        return ramp(["#0277bd", "#29b6f6", "#b3e5fc", "#ffffff"], 1 - (d2 - d1) / 6)

    return shaded(f)


@tile(30)
def graph_paper():
    n = 32
    return shaded(lambda x, y: hexrgb("#4f83cc") if x % 16 == 0 or y % 16 == 0 else
                  (hexrgb("#a8c6ef") if x % 4 == 0 or y % 4 == 0 else hexrgb("#f7fbff")), n)


@tile(31)
def camouflage():
    noises = [Noise(S, 31 + i, (4, 8)) for i in range(3)]
    colours = [hexrgb(c) for c in ("#4b5320", "#6b6b3a", "#3b2f20", "#8f8a5a")]

    def f(x, y):
        for noise, colour in zip(noises, colours):
            if noise(x, y) > 0.56:
                return colour
        return colours[3]

    return shaded(f)


@tile(32)
def leopard():
    points = voronoi(S, 32, 10)

    def f(x, y):
        (d1, i), _ = nearest_two(points, x, y, S)
        size = 5 + (i % 3)
        if d1 < size * 0.45:
            return hexrgb("#8d5524")
        if d1 < size * 0.75:
            return hexrgb("#2b1a0e")
        return hexrgb("#e6b85c")

    return shaded(f)


@tile(33)
def rainbow():
    colours = ["#ef5350", "#ffa726", "#ffee58", "#66bb6a", "#42a5f5", "#7e57c2", "#ec407a", "#26c6da"]
    return shaded(lambda x, y: mix(hexrgb(colours[((x - y) % S) // 8]), (255, 255, 255), 0.35))


@tile(34)
def brushed_metal():
    streaks = Noise(S, 34, (64,), [1])
    fine = Noise(S, 35, (8, 16), [1, 1])
    # Streaks run along x: the coarse noise is read at x = 0 only, so it varies from row to row.
    return shaded(lambda x, y: ramp(["#78848c", "#aab4bb", "#d6dde1"],
                                    0.5 + 0.8 * (streaks(0, y) - 0.5) + 0.4 * (fine(x, y) - 0.5)
                                    + 0.25 * math.sin(2 * math.pi * y * 5 / S)))


@tile(35)
def gingham():
    n = 16

    def f(x, y):
        a, b = (x % 8) < 4, (y % 8) < 4
        return hexrgb("#c62828") if a and b else (hexrgb("#ffffff") if not a and not b else hexrgb("#ef9a9a"))

    return shaded(f, n)


@tile(36)
def terrazzo():
    r, rnd, colours = scatter(36, "#eeeae4", ("#e57373", "#4db6ac", "#ffb74d", "#7986cb", "#a1887f", "#263238"))
    for _ in range(34):
        cx, cy = rnd.uniform(0, S), rnd.uniform(0, S)
        rad = rnd.uniform(1.5, 4)
        pts = [(cx + rad * rnd.uniform(0.6, 1.3) * math.cos(a), cy + rad * rnd.uniform(0.6, 1.3) * math.sin(a))
               for a in [i * 2 * math.pi / 5 for i in range(5)]]
        r.polygon(pts, rnd.choice(colours))
    return r


@tile(37)
def bubbles():
    r = Raster(S, S, hexrgb("#4fc3f7"), wrap=True)
    rnd = random.Random(37)
    for _ in range(12):
        cx, cy, rad = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(3, 8)
        r.ellipse(cx, cy, rad, rad, hexrgb("#b3e5fc"))
        r.ellipse(cx, cy, rad - 1.2, rad - 1.2, hexrgb("#81d4fa"))
        r.ellipse(cx - rad * 0.35, cy - rad * 0.35, rad * 0.25, rad * 0.25, hexrgb("#ffffff"))
    return r


@tile(38)
def confetti():
    r, rnd, colours = scatter(38, "#ffffff", ("#e53935", "#fdd835", "#43a047", "#1e88e5", "#8e24aa", "#fb8c00"))
    for _ in range(40):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        a = rnd.uniform(0, math.pi)
        r.line(x, y, x + 4 * math.cos(a), y + 4 * math.sin(a), rnd.choice(colours), 2)
    return r


@tile(39)
def cobblestones():
    points = voronoi(S, 39, 14)
    noise = Noise(S, 40, (16, 32))
    shades = ["#9e9e9e", "#8d8478", "#a89f91", "#7d7d7d", "#b0a899"]

    def f(x, y):
        (d1, i), (d2, _) = nearest_two(points, x, y, S)
        if d2 - d1 < 1.5:
            return hexrgb("#4a4540")
        return mix(hexrgb(shades[i % len(shades)]), (60, 55, 50), noise(x, y) * 0.5 + min(0.3, 0.6 / (d2 - d1)))

    return shaded(f)
