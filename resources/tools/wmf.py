"""A small writer of placeable Windows metafiles.

Drawing calls take logical coordinates (y down) on a square canvas of SIZE units. Pens and
brushes are created only when the colour or width changes, so a picture stays a few hundred
records long.
"""

import math
import struct

SIZE = 1000  # logical units across the canvas
UNITS_PER_INCH = 480  # a 1000-unit canvas is 200 pixels at 96 dpi

PLACEABLE_KEY = 0x9AC6CDD7

META_EOF = 0x0000
META_SETBKMODE = 0x0102
META_SETMAPMODE = 0x0103
META_SETPOLYFILLMODE = 0x0106
META_SETTEXTALIGN = 0x012E
META_SELECTOBJECT = 0x012D
META_DELETEOBJECT = 0x01F0
META_SETWINDOWORG = 0x020B
META_SETWINDOWEXT = 0x020C
META_SETTEXTCOLOR = 0x0209
META_CREATEPENINDIRECT = 0x02FA
META_CREATEFONTINDIRECT = 0x02FB
META_CREATEBRUSHINDIRECT = 0x02FC
META_POLYGON = 0x0324
META_POLYLINE = 0x0325
META_ELLIPSE = 0x0418
META_RECTANGLE = 0x041B
META_TEXTOUT = 0x0521
META_ROUNDRECT = 0x061C
META_ARC = 0x0817
META_PIE = 0x081A
META_CHORD = 0x0830

MM_ANISOTROPIC = 8
TRANSPARENT = 1
WINDING = 2
TA_CENTER_BASELINE = 6 | 24
PS_SOLID, PS_NULL = 0, 5
BS_SOLID, BS_NULL = 0, 1

NONE = None  # no outline or no fill


def rgb(text):
    """'#rrggbb' to a Windows colour value 0x00BBGGRR."""
    value = int(text.lstrip("#"), 16)
    return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16)


class Metafile:
    def __init__(self, width=SIZE, height=SIZE):
        self.width, self.height = width, height
        self.records = []
        self.objects = {}  # key -> slot; objects live until the end of the picture
        self.selected = {}  # "pen", "brush", "font" -> key of the selected object
        self.outline_width = 8
        self.extent = [self.width, self.height, 0, 0]
        self._record(META_SETMAPMODE, "<H", MM_ANISOTROPIC)
        self._record(META_SETWINDOWORG, "<hh", 0, 0)
        self._record(META_SETWINDOWEXT, "<hh", height, width)
        self._record(META_SETBKMODE, "<H", TRANSPARENT)
        self._record(META_SETPOLYFILLMODE, "<H", WINDING)

    # -- records and objects ------------------------------------------------------------------

    def _record(self, function, fmt, *values):
        params = struct.pack(fmt, *values)
        if len(params) % 2:
            params += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(params) // 2, function) + params)

    def _select(self, kind, key, function, fmt, *values):
        """Selects the object for `key`, creating it the first time it is needed."""
        if self.selected.get(kind) == key:
            return
        if key not in self.objects:
            self._record(function, fmt, *values)
            self.objects[key] = len(self.objects)
        self._record(META_SELECTOBJECT, "<H", self.objects[key])
        self.selected[kind] = key

    def _pen(self, line, width=None):
        if line is None:
            self._select("pen", ("pen", None), META_CREATEPENINDIRECT, "<HhhI", PS_NULL, 0, 0, 0)
        else:
            width = int(round(self.outline_width if width is None else width))
            self._select("pen", ("pen", line, width), META_CREATEPENINDIRECT, "<HhhI", PS_SOLID, width, 0,
                         rgb(line))

    def _brush(self, fill):
        style, colour = (BS_NULL, 0) if fill is None else (BS_SOLID, rgb(fill))
        self._select("brush", ("brush", fill), META_CREATEBRUSHINDIRECT, "<HIH", style, colour, 0)

    def _filled(self, fill, line, width, draw):
        """Draws a shape with draw(grow). Players stroke wide pens far more slowly than they fill,
        so the outline of a filled shape is the same shape grown and filled in the outline colour,
        drawn first."""
        if fill is None:
            self._pen(line, width)
            self._brush(None)
            draw(0)
            return
        self._pen(None)
        if line is not None:
            self._brush(line)
            draw(0.75 * (self.outline_width if width is None else width))
        self._brush(fill)
        draw(0)

    def _points(self, points, drawn=True):
        """Flattened integer coordinates; drawn points count towards the picture's extent (outlines
        do not, as strokes would not)."""
        flat = [int(round(c)) for p in points for c in p]
        if drawn:
            self.extent = [min(self.extent[0], *flat[0::2]), min(self.extent[1], *flat[1::2]),
                           max(self.extent[2], *flat[0::2]), max(self.extent[3], *flat[1::2])]
        return flat

    def inside(self):
        """Whether everything drawn lies on the canvas, which players need not clip to."""
        left, top, right, bottom = self.extent
        return left >= 0 and top >= 0 and right <= self.width and bottom <= self.height

    # -- shapes -------------------------------------------------------------------------------

    def polygon(self, points, fill, line="#000000", width=None):
        def draw(grow):
            pts = grown(points, grow) if grow else points
            self._record(META_POLYGON, "<H%dh" % (2 * len(pts)), len(pts), *self._points(pts, not grow))

        self._filled(fill, line, width, draw)

    def polyline(self, points, line="#000000", width=None):
        self._pen(line, width)
        self._record(META_POLYLINE, "<H%dh" % (2 * len(points)), len(points), *self._points(points))

    def line(self, x1, y1, x2, y2, line="#000000", width=None):
        self.polyline([(x1, y1), (x2, y2)], line, width)

    def rect(self, left, top, right, bottom, fill, line="#000000", width=None):
        def draw(grow):
            self._record(META_RECTANGLE, "<4h",
                         *self._points([(left - grow, top - grow), (right + grow, bottom + grow)], not grow)[::-1])

        self._filled(fill, line, width, draw)

    def roundrect(self, left, top, right, bottom, radius, fill, line="#000000", width=None):
        def draw(grow):
            corner = int(round(2 * (radius + grow)))
            self._record(META_ROUNDRECT, "<6h", corner, corner,
                         *self._points([(left - grow, top - grow), (right + grow, bottom + grow)], not grow)[::-1])

        self._filled(fill, line, width, draw)

    def ellipse(self, cx, cy, rx, ry, fill, line="#000000", width=None):
        def draw(grow):
            box = [(cx - rx - grow, cy - ry - grow), (cx + rx + grow, cy + ry + grow)]
            self._record(META_ELLIPSE, "<4h", *self._points(box, not grow)[::-1])

        self._filled(fill, line, width, draw)

    def circle(self, cx, cy, r, fill, line="#000000", width=None):
        self.ellipse(cx, cy, r, r, fill, line, width)

    def _arc_record(self, function, cx, cy, rx, ry, start, end, drawn=True):
        # Angles in degrees, counter-clockwise as seen on screen, 0 pointing right.
        def radial(angle):
            a = math.radians(angle)
            return (cx + 2 * rx * math.cos(a), cy - 2 * ry * math.sin(a))

        (sx, sy), (ex, ey) = radial(start), radial(end)
        box = self._points([(cx - rx, cy - ry), (cx + rx, cy + ry)], drawn)[::-1]
        self._record(function, "<8h", *self._points([(ey, ex), (sy, sx)], drawn=False), *box)

    def pie(self, cx, cy, rx, ry, start, end, fill, line="#000000", width=None):
        self._filled(fill, line, width,
                     lambda grow: self._arc_record(META_PIE, cx, cy, rx + grow, ry + grow, start, end, not grow))

    def chord(self, cx, cy, rx, ry, start, end, fill, line="#000000", width=None):
        self._filled(fill, line, width,
                     lambda grow: self._arc_record(META_CHORD, cx, cy, rx + grow, ry + grow, start, end, not grow))

    def arc(self, cx, cy, rx, ry, start, end, line="#000000", width=None):
        self._pen(line, width)
        self._arc_record(META_ARC, cx, cy, rx, ry, start, end)

    def text(self, x, y, text, height, color="#000000", bold=True, face="Arial"):
        """Text centred on x with its baseline at y."""
        name = face.encode("ascii")[:31] + b"\0"
        self._select("font", ("font", height, bold, face), META_CREATEFONTINDIRECT, "<5h8B%ds" % len(name),
                     -int(height), 0, 0, 0, 700 if bold else 400, 0, 0, 0, 0, 0, 0, 2, 0, name)
        self._record(META_SETTEXTCOLOR, "<I", rgb(color))
        self._record(META_SETTEXTALIGN, "<H", TA_CENTER_BASELINE)
        data = text.encode("ascii")
        pad = data + (b"\0" if len(data) % 2 else b"")
        self._record(META_TEXTOUT, "<H%dshh" % len(pad), len(data), pad, int(y), int(x))

    # -- output -------------------------------------------------------------------------------

    def to_bytes(self):
        records = list(self.records)
        for slot in sorted(self.objects.values()):
            records.append(struct.pack("<IHH", 4, META_DELETEOBJECT, slot))
        records.append(struct.pack("<IH", 3, META_EOF))
        body = b"".join(records)
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, len(self.objects),
                             max(len(r) for r in records) // 2, 0)
        placeable = struct.pack("<IHhhhhHI", PLACEABLE_KEY, 0, 0, 0, self.width, self.height,
                                UNITS_PER_INCH, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable):
            checksum ^= word
        return placeable + struct.pack("<H", checksum) + header + body

    def record_count(self):
        return len(self.records) + len(self.objects) + 1


def grown(points, distance, miter_limit=2.0):
    """The polygon moved outwards by `distance`: each edge is shifted along its normal and
    neighbouring edges meet at a mitre, cut off where the mitre would grow longer than
    miter_limit * distance."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    normals = []
    for i in range(n):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
        length = math.hypot(x2 - x1, y2 - y1) or 1
        normals.append((sign * (y2 - y1) / length, -sign * (x2 - x1) / length))
    out = []
    for i in range(n):
        (ax, ay), (bx, by) = normals[i - 1], normals[i]
        x, y = points[i]
        mx, my = ax + bx, ay + by
        cos_half = math.hypot(mx, my) / 2
        if cos_half * miter_limit < 1:
            out += [(x + ax * distance, y + ay * distance), (x + bx * distance, y + by * distance)]
        else:
            scale = distance / (2 * cos_half * cos_half)
            out.append((x + mx * scale, y + my * scale))
    return out
