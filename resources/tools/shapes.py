"""The shape vocabulary of the clip art: smooth outlines, limbs, faces, people, wheels."""

import math

INK = "#2b2b2b"
SKIN = "#f6c9a0"


def smooth(points, samples=6, closed=True):
    """A Catmull-Rom curve through the points, as a polygon or polyline."""
    pts = list(points)
    n = len(pts)
    out = []
    segments = n if closed else n - 1
    for i in range(segments):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                                    (-a + 3 * b - 3 * c + d) * t3)
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    if not closed:
        out.append(pts[-1])
    return out


def blob(m, points, fill, line=INK, width=None, samples=6):
    m.polygon(smooth(points, samples), fill, line, width)


def curve(m, points, line=INK, width=None, samples=6):
    m.polyline(smooth(points, samples, closed=False), line, width)


def arc_points(cx, cy, rx, ry, start, end, steps=8):
    """Points on an ellipse from start to end degrees (counter-clockwise on screen)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy - ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def stroke_outline(points, r):
    """The outline of a thick stroke of half-width r along a polyline, with round ends."""
    left, right = [], []
    n = len(points)
    for i, (x, y) in enumerate(points):
        dirs = []
        if i > 0:
            dirs.append((x - points[i - 1][0], y - points[i - 1][1]))
        if i < n - 1:
            dirs.append((points[i + 1][0] - x, points[i + 1][1] - y))
        dx = sum(d[0] / (math.hypot(*d) or 1) for d in dirs)
        dy = sum(d[1] / (math.hypot(*d) or 1) for d in dirs)
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length, dx / length
        scale = r
        if len(dirs) == 2:
            d0 = dirs[0]
            cos_half = abs((d0[0] * dx + d0[1] * dy) / (math.hypot(*d0) * length or 1))
            scale = r / max(cos_half, 0.5)
        left.append((x + nx * scale, y + ny * scale))
        right.append((x - nx * scale, y - ny * scale))

    def cap(p, q):  # half circle around p, facing away from q
        a = math.degrees(math.atan2(-(p[1] - q[1]), p[0] - q[0]))
        return arc_points(p[0], p[1], r, r, a - 90, a + 90, 6)[1:-1]

    return left + cap(points[-1], points[-2]) + right[::-1] + cap(points[0], points[1])


def limb(m, points, r, fill, line=INK, width=None):
    m.polygon(stroke_outline(points, r), fill, line, width)


def eyes(m, cx, cy, r, mood="happy", look=(0, 0)):
    """Eyes of a face of radius r centred at (cx, cy)."""
    ex, ey, er = r * 0.36, cy - r * 0.15, r * 0.11
    for side in (-1, 1):
        x = cx + side * ex
        if mood in ("tired", "closed"):
            m.arc(x, ey, er * 1.2, er, 180, 360, INK, max(6, r * 0.06))
        elif mood == "wide":
            m.circle(x, ey, er * 1.7, "#ffffff")
            m.circle(x + look[0] * er, ey + look[1] * er, er * 0.8, INK, None)
        else:
            m.ellipse(x + look[0] * er, ey + look[1] * er, er * 0.8, er * 1.1, INK, None)
        # Brows: inner ends low look angry, inner ends high look sad.
        if mood == "angry":
            m.line(x - side * er * 2, ey - er * 1.3, x + side * er * 1.4, ey - er * 2.6, INK, max(8, r * 0.07))
        if mood == "sad":
            m.line(x - side * er * 1.6, ey - er * 2.4, x + side * er * 1.4, ey - er * 1.4, INK, max(6, r * 0.05))


def mouth(m, cx, cy, r, mood="happy"):
    my = cy + r * 0.35
    w = max(6, r * 0.07)
    if mood == "happy":
        m.arc(cx, my - r * 0.2, r * 0.42, r * 0.3, 200, 340, INK, w)
    elif mood == "grin":
        m.chord(cx, my - r * 0.22, r * 0.45, r * 0.38, 180, 360, "#ffffff", INK, w * 0.8)
        m.polygon([(cx - r * 0.2, my + r * 0.05), (cx + r * 0.2, my + r * 0.05),
                   (cx + r * 0.15, my + r * 0.14), (cx - r * 0.15, my + r * 0.14)], "#e0505a", None)
    elif mood in ("sad", "tired"):
        m.arc(cx, my + r * 0.12, r * 0.3, r * 0.2, 20, 160, INK, w)
    elif mood == "angry":
        m.polyline([(cx - r * 0.3, my + r * 0.05), (cx - r * 0.1, my - r * 0.05), (cx + r * 0.1, my + r * 0.05),
                    (cx + r * 0.3, my - r * 0.05)], INK, w)
    elif mood == "open":
        m.ellipse(cx, my, r * 0.14, r * 0.12, "#8a2a2a", INK, w * 0.7)
    elif mood == "flat":
        m.line(cx - r * 0.22, my, cx + r * 0.22, my, INK, w)
    elif mood == "tongue":
        m.chord(cx, my - r * 0.1, r * 0.35, r * 0.25, 180, 360, "#5a1a1a", INK, w * 0.8)
        m.ellipse(cx, my + r * 0.18, r * 0.16, r * 0.2, "#f06080", INK, w * 0.8)


def head(m, cx, cy, r, mood="happy", skin=SKIN, hair=None, hair_style="short", look=(0, 0),
         cheeks=True, nose=True, glasses=False, beard=None):
    if hair and hair_style == "long":
        blob(m, [(cx - r * 1.15, cy + r * 1.3), (cx - r * 1.2, cy - r * 0.3), (cx, cy - r * 1.25),
                 (cx + r * 1.2, cy - r * 0.3), (cx + r * 1.15, cy + r * 1.3), (cx, cy + r * 0.9)], hair)
    if hair and hair_style == "bun":
        m.circle(cx, cy - r * 1.15, r * 0.42, hair)
    for side in (-1, 1):
        m.ellipse(cx + side * r * 0.98, cy + r * 0.05, r * 0.17, r * 0.24, skin)
    m.circle(cx, cy, r, skin)
    if beard:
        m.chord(cx, cy + r * 0.15, r * 0.98, r * 0.85, 185, 355, beard)
    if hair:
        if hair_style == "bald":
            for side in (-1, 1):
                blob(m, [(cx + side * r * 0.92, cy - r * 0.45), (cx + side * r * 1.12, cy - r * 0.1),
                         (cx + side * r * 0.97, cy + r * 0.2), (cx + side * r * 0.8, cy - r * 0.1)], hair)
        elif hair_style == "curly":
            for i in range(7):
                a = math.radians(20 + i * 23.3)
                m.circle(cx + r * 0.85 * math.cos(a), cy - r * 0.85 * math.sin(a), r * 0.32, hair)
        elif hair_style == "spiky":
            pts = []
            for i in range(9):
                a = math.radians(10 + i * 20)
                rr = r * (1.3 if i % 2 else 0.95)
                pts.append((cx + rr * math.cos(a), cy - r * 0.1 - rr * math.sin(a)))
            m.polygon([(cx + r * 0.98, cy - r * 0.05)] + pts + [(cx - r * 0.98, cy - r * 0.05)], hair)
        else:
            m.chord(cx, cy - r * 0.08, r * 1.04, r * 1.0, 8, 172, hair)
            m.polygon([(cx - r * 0.9, cy - r * 0.3), (cx - r * 0.3, cy - r * 0.5), (cx + r * 0.2, cy - r * 0.4),
                       (cx + r * 0.9, cy - r * 0.3), (cx + r * 0.85, cy - r * 0.6), (cx - r * 0.85, cy - r * 0.6)],
                      hair, None)
    eyes(m, cx, cy, r, mood, look)
    if glasses:
        for side in (-1, 1):
            m.circle(cx + side * r * 0.36, cy - r * 0.15, r * 0.24, None, INK, max(6, r * 0.06))
        m.line(cx - r * 0.12, cy - r * 0.15, cx + r * 0.12, cy - r * 0.15, INK, max(6, r * 0.06))
    if nose:
        m.ellipse(cx, cy + r * 0.12, r * 0.1, r * 0.08, "#e8a47c", None)
    if cheeks and mood in ("happy", "grin", "open", "tongue"):
        for side in (-1, 1):
            m.ellipse(cx + side * r * 0.6, cy + r * 0.25, r * 0.13, r * 0.08, "#f4a0a0", None)
    mouth(m, cx, cy, r, mood)


class Pose:
    """Joint offsets of a figure, in units of its height, from shoulder or hip to elbow and hand
    (or knee and foot)."""

    def __init__(self, left_arm=((-0.1, 0.17), (-0.14, 0.33)), right_arm=((0.1, 0.17), (0.14, 0.33)),
                 left_leg=((-0.04, 0.22), (-0.06, 0.45)), right_leg=((0.04, 0.22), (0.06, 0.45))):
        self.left_arm, self.right_arm = left_arm, right_arm
        self.left_leg, self.right_leg = left_leg, right_leg


def person(m, x, y, h, pose=None, shirt="#3f7fd0", legs="#35406a", skin=SKIN, hair="#5a3a22",
           hair_style="short", mood="happy", dress=None, shoes="#3a2a20", head_ratio=0.15, girth=1.0,
           look=(0, 0), glasses=False, beard=None, before_arms=None):
    """A standing cartoon figure with its feet at (x, y) and height h. Returns the head centre and
    the positions of both hands."""
    pose = pose or Pose()
    hr = h * head_ratio
    neck_y = y - h + 2 * hr
    hip_y = y - h * 0.45
    half = h * 0.11 * girth
    shoulders = [(x - half * 0.85, neck_y + h * 0.04), (x + half * 0.85, neck_y + h * 0.04)]
    hips = [(x - h * 0.05, hip_y), (x + h * 0.05, hip_y)]
    limb_r = h * 0.035

    def joints(start, offsets):
        return [start] + [(start[0] + dx * h, start[1] + dy * h) for dx, dy in offsets]

    leg_points = [joints(hips[0], pose.left_leg), joints(hips[1], pose.right_leg)]
    arm_points = [joints(shoulders[0], pose.left_arm), joints(shoulders[1], pose.right_arm)]
    for pts in leg_points:
        limb(m, pts, limb_r * 1.1, legs if not dress else skin)
        fx, fy = pts[-1]
        side = 1 if fx >= x else -1
        m.ellipse(fx + side * h * 0.025, fy, h * 0.05, h * 0.025, shoes)
    if dress:
        m.polygon([(x - half * 0.8, neck_y + h * 0.02), (x + half * 0.8, neck_y + h * 0.02),
                   (x + half * 1.9, y - h * 0.2), (x - half * 1.9, y - h * 0.2)], dress)
    else:
        m.roundrect(x - h * 0.07 * girth, hip_y - h * 0.04, x + h * 0.07 * girth, hip_y + h * 0.08, h * 0.02, legs)
        blob(m, [(x - half * 0.8, neck_y + h * 0.01), (x + half * 0.8, neck_y + h * 0.01),
                 (x + half * 1.05, neck_y + h * 0.18), (x + half * 0.8, hip_y + h * 0.02),
                 (x - half * 0.8, hip_y + h * 0.02), (x - half * 1.05, neck_y + h * 0.18)], shirt)
    if before_arms:
        before_arms()
    hands = []
    for pts in arm_points:
        limb(m, pts, limb_r, shirt if not dress else dress)
        m.circle(pts[-1][0], pts[-1][1], limb_r * 1.2, skin)
        hands.append(pts[-1])
    head_centre = (x, neck_y - hr * 0.85)
    head(m, head_centre[0], head_centre[1], hr, mood, skin, hair, hair_style, look, glasses=glasses, beard=beard)
    return head_centre, hands


def wheel(m, cx, cy, r):
    m.circle(cx, cy, r, "#333333")
    m.circle(cx, cy, r * 0.55, "#c8c8c8")
    m.circle(cx, cy, r * 0.18, "#777777")


def star(cx, cy, r_out, r_in, points=5, rotation=90):
    pts = []
    for i in range(points * 2):
        a = math.radians(rotation + i * 180 / points)
        rr = r_out if i % 2 == 0 else r_in
        pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    return pts


def ground(m, top=880, colour="#9bd36a"):
    m.rect(0, top, 1000, 1000, colour, None)


def sky(m, colour="#d8efff", bottom=880):
    m.rect(0, 0, 1000, bottom, colour, None)


def heart(cx, cy, r):
    """The classic parametric heart, point down, about 2r wide."""
    pts = []
    for i in range(28):
        t = 2 * math.pi * i / 28
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * r / 16, cy - y * r / 16))
    return pts
