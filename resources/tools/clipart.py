"""The 49 clip-art pictures, one function each, drawn on a 1000 by 1000 canvas."""

import math

from shapes import (INK, SKIN, Pose, arc_points, blob, curve, eyes, ground, head, heart, limb, mouth, person,
                    sky, star, wheel)
from wmf import Metafile

PICTURES = {}


def picture(function):
    def make():
        m = Metafile()
        function(m)
        return m

    PICTURES[function.__name__] = make
    return function


def table(m, left, right, top, colour="#b07a4a", cloth=None):
    leg_bottom = min(top + 220, 990)
    m.rect(left + 30, top, left + 60, leg_bottom, "#8a5a32")
    m.rect(right - 60, top, right - 30, leg_bottom, "#8a5a32")
    m.roundrect(left, top - 25, right, top + 20, 12, cloth or colour)
    if cloth:
        m.polygon([(left, top + 20), (right, top + 20), (right - 10, top + 90), (left + 10, top + 90)], cloth)


def monitor(m, cx, cy, w, h, screen="#2d6cdf"):
    m.polygon([(cx - w * 0.12, cy + h * 0.55), (cx + w * 0.12, cy + h * 0.55), (cx + w * 0.2, cy + h * 0.72),
               (cx - w * 0.2, cy + h * 0.72)], "#b9b9b0")
    m.roundrect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2 + h * 0.08, 30, "#e4e2d6")
    m.roundrect(cx - w * 0.42, cy - h * 0.4, cx + w * 0.42, cy + h * 0.4, 18, screen)


def keyboard(m, cx, cy, w):
    m.polygon([(cx - w / 2, cy + 40), (cx + w / 2, cy + 40), (cx + w / 2 - 30, cy - 20), (cx - w / 2 + 30, cy - 20)],
              "#d8d6ca")
    for row in range(2):
        y = cy - 5 + row * 25
        m.polyline([(cx - w / 2 + 55 - row * 10, y), (cx + w / 2 - 55 + row * 10, y)], "#8a8a80", 14)


def computer_desk(m, background, cx, screen, width):
    """A computer on a desk, its screen centred at (cx, 430)."""
    m.rect(0, 0, 1000, 1000, background, None)
    table(m, 60, 940, 800)
    monitor(m, cx, 430, width, 460, screen)
    keyboard(m, cx, 730, width * 0.78)


def screen_face(m, cx, cy, r, mood, look=(0, 0)):
    """A face without a head, as a computer screen shows it."""
    eyes(m, cx, cy, r, mood, look)
    mouth(m, cx, cy, r, mood)


@picture
def palette(m):
    blob(m, [(140, 420), (250, 220), (500, 150), (780, 200), (900, 420), (820, 640), (640, 700), (560, 640),
             (470, 720), (520, 840), (380, 860), (180, 740)], "#e8c48a", INK, 12, 8)
    m.ellipse(420, 620, 60, 45, "#ffffff")
    colours = ["#e53935", "#fb8c00", "#fdd835", "#43a047", "#1e88e5", "#8e24aa"]
    spots = [(260, 420), (340, 290), (490, 240), (640, 270), (760, 380), (720, 530)]
    for (x, y), c in zip(spots, colours):
        blob(m, [(x - 55, y), (x - 20, y - 50), (x + 40, y - 45), (x + 60, y + 10), (x + 10, y + 50), (x - 40, y + 40)],
             c, INK, 6)
    limb(m, [(560, 560), (880, 860)], 18, "#c0803a")
    m.polygon([(530, 520), (585, 545), (565, 600), (520, 590), (480, 540)], "#b0b0b0")
    blob(m, [(470, 530), (520, 500), (540, 560), (495, 600), (440, 590), (455, 555)], "#1e88e5", INK, 6)


@picture
def ambulance(m):
    sky(m, "#e8f4ff", 820)
    ground(m, 820, "#8c8c8c")
    m.polygon([(90, 330), (600, 330), (600, 760), (90, 760)], "#ffffff", INK, 12)
    m.polygon([(600, 430), (780, 430), (900, 580), (900, 760), (600, 760)], "#ffffff", INK, 12)
    m.polygon([(625, 455), (765, 455), (860, 580), (625, 580)], "#9ed0f5", INK, 10)
    m.rect(90, 640, 900, 680, "#e53935", None)
    m.rect(250, 420, 440, 560, "#ffffff", None)
    m.polygon([(315, 400), (375, 400), (375, 455), (430, 455), (430, 515), (375, 515), (375, 570), (315, 570),
               (315, 515), (260, 515), (260, 455), (315, 455)], "#e53935", INK, 8)
    m.roundrect(300, 275, 380, 330, 12, "#2a7bff")
    m.ellipse(340, 275, 30, 20, "#8fc3ff", None)
    for x, y in ((270, 240), (410, 240), (340, 215)):
        m.line(340 + (x - 340) * 0.4, 260 + (y - 260) * 0.4, x, y, "#2a7bff", 12)
    m.rect(880, 680, 920, 720, "#ffd54f")
    wheel(m, 250, 770, 80)
    wheel(m, 730, 770, 80)
    m.text(330, 625, "AMBULANCE", 52, "#e53935")


@picture
def basketball(m):
    sky(m, "#fff1d6", 900)
    ground(m, 900, "#d89c5a")
    m.rect(800, 150, 830, 900, "#777777")
    m.rect(640, 130, 900, 330, "#ffffff", INK, 10)
    m.rect(720, 220, 820, 300, None, "#e53935", 10)
    m.rect(630, 320, 760, 335, "#e65100", INK, 6)
    for i in range(5):
        x0 = 640 + i * 28
        m.line(x0, 335, x0 + 14, 430, "#dddddd", 8)
        m.line(x0 + 28, 335, x0 + 14, 430, "#dddddd", 8)
    pose = Pose(left_arm=((-0.02, -0.15), (0.05, -0.3)), right_arm=((0.1, -0.12), (0.12, -0.28)),
                left_leg=((-0.08, 0.2), (-0.06, 0.42)), right_leg=((0.06, 0.18), (0.14, 0.36)))
    _, hands = person(m, 300, 860, 620, pose, shirt="#fdd835", legs="#1565c0", hair="#3b2414", mood="open",
                      look=(1, -1))
    m.circle(500, 230, 75, "#f57c00", INK, 10)
    m.line(425, 230, 575, 230, INK, 7)
    m.line(500, 155, 500, 305, INK, 7)
    m.arc(420, 230, 60, 75, -60, 60, INK, 7)
    m.arc(580, 230, 60, 75, 120, 240, INK, 7)
    for i in range(3):
        m.arc(555, 180, 100 + i * 35, 80 + i * 30, 10, 60, "#bbbbbb", 8)


@picture
def bearbeer(m):
    m.rect(0, 0, 1000, 1000, "#fff3e0", None)
    ground(m, 900, "#d7ccc8")
    fur, tan = "#8d5a2b", "#e0b07a"
    for x in (350, 530):
        limb(m, [(x, 720), (x, 880)], 60, fur)
        m.ellipse(x, 900, 80, 35, tan)
    blob(m, [(260, 760), (230, 560), (290, 420), (440, 380), (590, 420), (650, 560), (620, 760), (440, 820)], fur,
         INK, 12)
    m.ellipse(440, 620, 140, 160, tan)
    limb(m, [(290, 480), (210, 620), (250, 720)], 50, fur)
    limb(m, [(580, 470), (680, 520), (640, 380)], 50, fur)
    for side in (-1, 1):
        m.circle(430 + side * 120, 120, 60, fur)
        m.circle(430 + side * 120, 120, 32, tan, None)
    m.circle(430, 250, 170, fur, INK, 12)
    m.ellipse(450, 320, 90, 65, tan)
    m.ellipse(450, 285, 35, 24, INK, None)
    m.arc(450, 335, 40, 25, 200, 340, INK, 8)
    for side in (-1, 1):
        m.arc(430 + side * 70, 220, 30, 20, 20, 160, INK, 10)
        m.ellipse(430 + side * 115, 300, 25, 14, "#e57373", None)
    m.polygon([(600, 260), (720, 240), (750, 420), (640, 440)], "#f9a825", INK, 10)
    blob(m, [(590, 270), (620, 200), (680, 210), (730, 200), (740, 250), (700, 260)], "#ffffff", INK, 8)
    m.arc(755, 340, 40, 60, -80, 80, INK, 18)
    for i in range(3):
        m.circle(650 + i * 30, 400 - i * 45, 10, "#fff59d", None)
    m.circle(640, 380, 55, fur)
    m.text(820, 120, "Cheers!", 80, "#c62828")


@picture
def beer(m):
    m.rect(0, 0, 1000, 1000, "#fff8e1", None)
    m.roundrect(280, 250, 640, 900, 40, "#ffb300", INK, 14)
    for x in (350, 440, 530):
        m.roundrect(x, 330, x + 40, 830, 20, "#ffd54f", None)
    m.arc(640, 560, 160, 190, -80, 80, INK, 60)
    m.arc(640, 560, 160, 190, -80, 80, "#e0e0e0", 36)
    blob(m, [(250, 300), (270, 200), (360, 150), (460, 180), (560, 140), (660, 200), (680, 300), (600, 340),
             (520, 310), (440, 350), (340, 320)], "#ffffff", INK, 12)
    blob(m, [(600, 330), (640, 380), (620, 460), (590, 420)], "#ffffff", INK, 8)
    for i, (x, y) in enumerate([(380, 700), (470, 560), (560, 760), (420, 450), (520, 640)]):
        m.circle(x, y, 12 + i % 3 * 4, "#fff3c4", None)


@picture
def bdcake(m):
    m.rect(0, 0, 1000, 1000, "#fde7f3", None)
    m.ellipse(500, 880, 380, 60, "#e0e0e0", INK, 10)
    m.rect(180, 600, 820, 860, "#f48fb1", INK, 12)
    m.ellipse(500, 860, 320, 50, "#f48fb1", None)
    m.ellipse(500, 600, 320, 60, "#f8bbd0", INK, 12)
    m.rect(250, 420, 750, 620, "#ce93d8", INK, 12)
    m.ellipse(500, 420, 250, 48, "#e1bee7", INK, 12)
    for i in range(9):
        x = 205 + i * 74
        m.ellipse(x, 648, 26, 40, "#ffffff", INK, 6)
    for i in range(7):
        x = 270 + i * 77
        m.ellipse(x, 460, 22, 34, "#ffffff", INK, 6)
    for i, c in enumerate(["#ff7043", "#42a5f5", "#66bb6a", "#ffee58", "#ab47bc"]):
        x = 330 + i * 85
        y = 420 + (abs(i - 2) * 8)
        m.rect(x - 14, y - 170, x + 14, y, c, INK, 8)
        for j in range(3):
            m.line(x - 14, y - 150 + j * 50, x + 14, y - 130 + j * 50, "#ffffff", 8)
        blob(m, [(x, y - 250), (x + 24, y - 200), (x, y - 172), (x - 24, y - 200)], "#ffb300", INK, 6)
        m.ellipse(x, y - 200, 8, 14, "#fff59d", None)
    for x, y, c in [(120, 200, "#f06292"), (880, 240, "#4fc3f7"), (140, 480, "#ffd54f"), (870, 520, "#81c784")]:
        m.polygon(star(x, y, 45, 18), c, INK, 6)


@picture
def blocks(m):
    m.rect(0, 0, 1000, 1000, "#e8f5e9", None)
    ground(m, 900, "#a1887f")

    def block(x, y, s, colour, letter, letter_colour):
        m.polygon([(x, y), (x + s * 0.3, y - s * 0.25), (x + s * 1.3, y - s * 0.25), (x + s, y)], colour, INK, 10)
        m.polygon([(x + s, y), (x + s * 1.3, y - s * 0.25), (x + s * 1.3, y + s * 0.75), (x + s, y + s)], colour, INK, 10)
        m.rect(x, y, x + s, y + s, colour, INK, 10)
        m.rect(x + s * 0.1, y + s * 0.1, x + s * 0.9, y + s * 0.9, "#ffffff", INK, 6)
        m.text(x + s / 2, y + s * 0.78, letter, s * 0.7, letter_colour)

    block(120, 650, 250, "#e53935", "A", "#e53935")
    block(420, 650, 250, "#1e88e5", "B", "#1e88e5")
    block(270, 370, 250, "#fdd835", "C", "#f57f17")
    block(700, 700, 200, "#43a047", "1", "#43a047")


@picture
def bomb(m):
    m.rect(0, 0, 1000, 1000, "#fff8e1", None)
    m.circle(450, 580, 300, "#37474f", INK, 14)
    m.ellipse(340, 470, 80, 55, "#78909c", None)
    m.rect(560, 230, 720, 330, "#546e7a", INK, 12)
    m.polygon([(560, 230), (720, 230), (720, 330), (560, 330)], "#546e7a", INK, 12)
    curve(m, [(640, 230), (660, 150), (740, 120), (800, 150)], "#8d6e63", 20)
    m.polygon(star(820, 140, 110, 40, 8), "#ffeb3b", "#ff6f00", 10)
    m.polygon(star(820, 140, 55, 22, 8, 110), "#ff7043", None)
    m.text(450, 640, "BOOM", 110, "#ffffff")


def dog(m, x, y, s, run=True, colour="#c68642", spot="#8d5524", biting=False):
    """A dog seen from the side, facing right, body centred at (x, y), body length about 400 * s."""
    if run:
        back_legs = [[(x - 130 * s, y + 20 * s), (x - 200 * s, y + 90 * s), (x - 300 * s, y + 110 * s)],
                     [(x - 110 * s, y + 30 * s), (x - 150 * s, y + 110 * s), (x - 230 * s, y + 150 * s)]]
        front_legs = [[(x + 120 * s, y + 30 * s), (x + 200 * s, y + 90 * s), (x + 290 * s, y + 80 * s)],
                      [(x + 100 * s, y + 40 * s), (x + 170 * s, y + 120 * s), (x + 250 * s, y + 140 * s)]]
    else:
        back_legs = [[(x - 130 * s, y + 20 * s), (x - 150 * s, y + 100 * s), (x - 140 * s, y + 170 * s)],
                     [(x - 100 * s, y + 30 * s), (x - 110 * s, y + 110 * s), (x - 95 * s, y + 170 * s)]]
        front_legs = [[(x + 110 * s, y + 30 * s), (x + 120 * s, y + 110 * s), (x + 130 * s, y + 170 * s)],
                      [(x + 140 * s, y + 30 * s), (x + 160 * s, y + 110 * s), (x + 175 * s, y + 170 * s)]]
    tail = [(x - 170 * s, y - 30 * s), (x - 240 * s, y - 90 * s), (x - 280 * s, y - 170 * s)]
    limb(m, tail, 18 * s, colour)
    for leg in (back_legs[1], front_legs[1]):
        limb(m, leg, 30 * s, spot)
    blob(m, [(x - 190 * s, y - 10 * s), (x - 120 * s, y - 70 * s), (x + 60 * s, y - 75 * s), (x + 180 * s, y - 50 * s),
             (x + 200 * s, y + 30 * s), (x + 60 * s, y + 70 * s), (x - 120 * s, y + 65 * s)], colour)
    m.ellipse(x - 40 * s, y - 15 * s, 60 * s, 40 * s, spot, None)
    for leg in (back_legs[0], front_legs[0]):
        limb(m, leg, 30 * s, colour)
    hx, hy = x + 230 * s, y - 110 * s
    m.circle(hx, hy, 90 * s, colour)
    m.ellipse(hx + 95 * s, hy + 25 * s, 70 * s, 45 * s, "#e0b080")
    m.circle(hx + 158 * s, hy + 10 * s, 20 * s, INK, None)
    if biting:
        m.polygon([(hx + 60 * s, hy + 55 * s), (hx + 160 * s, hy + 45 * s), (hx + 150 * s, hy + 80 * s),
                   (hx + 70 * s, hy + 80 * s)], "#ffffff", INK, 6)
    else:
        blob(m, [(hx + 70 * s, hy + 60 * s), (hx + 110 * s, hy + 55 * s), (hx + 105 * s, hy + 120 * s),
                 (hx + 80 * s, hy + 115 * s)], "#f06080", INK, 6)
    m.circle(hx + 25 * s, hy - 25 * s, 14 * s, INK, None)
    m.circle(hx + 29 * s, hy - 29 * s, 5 * s, "#ffffff", None)
    blob(m, [(hx - 50 * s, hy - 70 * s), (hx - 10 * s, hy - 85 * s), (hx - 20 * s, hy + 10 * s),
             (hx - 70 * s, hy + 40 * s), (hx - 85 * s, hy - 20 * s)], spot)


def cat(m, x, y, s, colour="#ff9f43", stripe="#d9730d"):
    """A cat sitting, facing left, its seat at (x, y)."""
    curve(m, [(x + 110 * s, y - 20 * s), (x + 220 * s, y - 40 * s), (x + 240 * s, y - 160 * s),
              (x + 200 * s, y - 230 * s)], colour, 36 * s)
    blob(m, [(x - 120 * s, y), (x - 100 * s, y - 200 * s), (x - 20 * s, y - 300 * s), (x + 80 * s, y - 260 * s),
             (x + 140 * s, y - 100 * s), (x + 120 * s, y)], colour)
    for i in range(3):
        m.arc(x + 40 * s, y - 150 * s + i * 50 * s, 80 * s, 30 * s, -30, 60, stripe, 14 * s)
    m.ellipse(x - 70 * s, y - 10 * s, 50 * s, 25 * s, colour)
    m.ellipse(x + 10 * s, y - 10 * s, 50 * s, 25 * s, colour)
    hx, hy = x - 50 * s, y - 340 * s
    for side in (-1, 1):
        m.polygon([(hx + side * 110 * s, hy - 10 * s), (hx + side * 100 * s, hy - 150 * s),
                   (hx + side * 30 * s, hy - 90 * s)], colour)
        m.polygon([(hx + side * 95 * s, hy - 30 * s), (hx + side * 92 * s, hy - 120 * s),
                   (hx + side * 50 * s, hy - 85 * s)], "#f8b4c0", None)
    m.ellipse(hx, hy, 120 * s, 100 * s, colour)
    for side in (-1, 1):
        m.ellipse(hx + side * 45 * s, hy - 15 * s, 22 * s, 30 * s, "#a5d66f", INK, 5)
        m.ellipse(hx + side * 45 * s, hy - 15 * s, 7 * s, 24 * s, INK, None)
        for k in (-1, 1):
            m.line(hx + side * 60 * s, hy + 35 * s, hx + side * 170 * s, hy + 35 * s + k * 25 * s, INK, 4)
    m.polygon([(hx - 15 * s, hy + 20 * s), (hx + 15 * s, hy + 20 * s), (hx, hy + 38 * s)], "#f06080", INK, 4)
    m.arc(hx - 15 * s, hy + 45 * s, 15 * s, 12 * s, 180, 360, INK, 5)
    m.arc(hx + 15 * s, hy + 45 * s, 15 * s, 12 * s, 180, 360, INK, 5)


def fish(m, x, y, s, colour="#ff7f27", facing=1):
    f = facing
    m.polygon([(x - f * 70 * s, y), (x - f * 130 * s, y - 50 * s), (x - f * 120 * s, y + 50 * s)], colour)
    blob(m, [(x - f * 85 * s, y), (x, y - 45 * s), (x + f * 85 * s, y), (x, y + 45 * s)], colour)
    m.circle(x + f * 45 * s, y - 10 * s, 9 * s, INK, None)
    gill = -60 if f > 0 else 120
    m.arc(x - f * 10 * s, y, 25 * s, 35 * s, gill, gill + 120, INK, 5)


@picture
def catfish(m):
    m.rect(0, 0, 1000, 1000, "#eef7ff", None)
    m.rect(0, 820, 1000, 1000, "#c9a27e", None)
    blob(m, [(480, 840), (440, 620), (480, 460), (700, 430), (920, 460), (960, 620), (920, 840)], "#bfe6ff", INK, 12)
    m.polygon([(455, 560), (945, 560), (955, 620), (925, 835), (485, 835), (445, 620)], "#6ec6ff", None)
    m.rect(520, 450, 880, 470, "#e3f4ff", INK, 8)
    fish(m, 700, 670, 1.0)
    for i, (bx, by) in enumerate([(780, 600), (800, 540), (770, 490)]):
        m.circle(bx, by, 12 + i * 4, "#ffffff", "#4fa3e0", 5)
    m.polygon([(640, 830), (660, 760), (690, 830)], "#43a047", None)
    cat(m, 300, 830, 1.05)
    m.text(230, 160, "Yum?", 90, "#d9730d")


@picture
def chuckwaggon(m):
    sky(m, "#ffe0b2", 800)
    ground(m, 800, "#d7a86e")
    m.polygon([(520, 140), (600, 80), (900, 80), (980, 140), (980, 450), (520, 450)], "#fffaf0", INK, 10)
    for x in (620, 740, 860):
        m.line(x, 95, x, 450, "#d8ccb0", 10)
    m.rect(500, 450, 1000, 560, "#8d6e63", INK, 10)
    for cx in (600, 870):
        m.circle(cx, 640, 105, None, "#5d4037", 26)
        for a in range(0, 180, 30):
            p = arc_points(cx, 640, 105, 105, a, a + 180, 1)
            m.line(p[0][0], p[0][1], p[1][0], p[1][1], "#6d4c41", 12)
        m.circle(cx, 640, 22, "#5d4037")
    for i in range(4):
        m.polygon([(300 + i * 40, 870), (280 + i * 40, 800), (330 + i * 40, 870)], "#6d4c41", INK, 4)
    blob(m, [(250, 860), (290, 740), (330, 800), (360, 700), (400, 790), (430, 760), (440, 860)], "#ff7043", "#e65100", 8)
    blob(m, [(300, 860), (330, 790), (360, 760), (385, 810), (400, 860)], "#ffd54f", None)
    m.line(240, 590, 240, 880, "#5d4037", 14)
    m.line(460, 590, 460, 880, "#5d4037", 14)
    m.line(230, 590, 470, 590, "#5d4037", 14)
    m.polygon([(260, 640), (440, 640), (420, 760), (280, 760)], "#424242", INK, 10)
    m.ellipse(350, 640, 90, 20, "#8d6e63", INK, 8)
    for i in range(3):
        curve(m, [(320 + i * 30, 620), (300 + i * 30, 560), (335 + i * 30, 510), (315 + i * 30, 450)], "#bbbbbb", 12)
    pose = Pose(right_arm=((0.02, 0.17), (-0.1, 0.22)), left_arm=((-0.1, 0.1), (-0.16, -0.02)))
    (hx, hy), hands = person(m, 210, 900, 600, pose, shirt="#c62828", legs="#4e342e", hair="#9e9e9e", girth=1.35,
                             mood="grin", beard="#9e9e9e")
    limb(m, [hands[0], (hands[0][0] + 150, hands[0][1] + 150)], 10, "#9e9e9e")
    m.ellipse(hands[0][0] + 160, hands[0][1] + 160, 30, 20, "#9e9e9e")
    m.ellipse(hx, hy - 40, 130, 30, "#8d6e63")
    m.roundrect(hx - 70, hy - 150, hx + 70, hy - 30, 30, "#8d6e63")
    m.rect(hx - 70, hy - 60, hx + 70, hy - 40, "#4e342e", None)


@picture
def compargue(m):
    computer_desk(m, "#ffebee", 500, "#ef5350", 620)
    screen_face(m, 500, 420, 170, "angry")
    for side in (-1, 1):
        for i in range(3):
            curve(m, [(500 + side * (250 + i * 30), 170 - i * 10), (500 + side * (300 + i * 30), 110 - i * 10),
                      (500 + side * (270 + i * 30), 60 - i * 10)], "#9e9e9e", 16)
    blob(m, [(660, 130), (900, 100), (960, 200), (800, 250), (760, 290), (730, 240), (650, 220)], "#ffffff", INK, 8)
    m.text(810, 200, "GRRR!", 64, "#c62828")


@picture
def compwrite(m):
    computer_desk(m, "#e8f5e9", 360, "#1b5e20", 560)
    for i, t in enumerate(["10110", "01101", "11010", "00111"]):
        m.text(360, 300 + i * 80, t, 70, "#69f0ae", face="Courier New")
    m.rect(720, 430, 920, 780, "#cfd8dc", INK, 10)
    m.rect(750, 480, 890, 520, INK, None)
    m.circle(870, 720, 14, "#76ff03")
    for i in range(4):
        y = 250 + i * 50
        m.polygon([(640 + i * 20, y), (700 + i * 20, y + 20), (640 + i * 20, y + 40)], "#43a047", None)
    m.roundrect(610, 130, 890, 220, 20, "#ffffff", INK, 8)
    m.text(750, 195, "SAVING...", 54, "#2e7d32")
    m.rect(640, 240, 870, 250, "#c8e6c9", None)


@picture
def comprazz(m):
    computer_desk(m, "#fffde7", 500, "#7cb342", 620)
    eyes(m, 500, 400, 170, "closed")
    m.chord(500, 490, 90, 45, 180, 360, "#4a1a1a", INK, 8)
    blob(m, [(440, 500), (560, 500), (560, 580), (500, 620), (440, 580)], "#f06080", INK, 8)
    m.line(500, 510, 500, 580, "#c04060", 6)
    for i, (x, y) in enumerate([(700, 540), (740, 580), (720, 620)]):
        m.circle(x, y, 10 + i * 2, "#81d4fa", None)
    m.text(500, 160, "PHHHT!", 90, "#558b2f")


@picture
def compsearch(m):
    computer_desk(m, "#e3f2fd", 460, "#1565c0", 600)
    for i in range(5):
        m.rect(250, 300 + i * 55, 250 + [380, 300, 340, 220, 280][i], 325 + i * 55, "#bbdefb", None)
    limb(m, [(690, 560), (860, 740)], 28, "#6d4c41")
    m.circle(620, 480, 130, "#b3e5fc", INK, 18)
    m.circle(620, 480, 130, None, "#9e9e9e", 26)
    m.arc(590, 440, 70, 70, 100, 170, "#ffffff", 16)
    m.text(620, 505, "?", 110, "#0d47a1")


def plate(m, x, y, r, food=None):
    m.ellipse(x, y, r, r * 0.35, "#ffffff", INK, 8)
    m.ellipse(x, y, r * 0.7, r * 0.22, "#eeeeee", None)
    if food:
        m.ellipse(x, y - r * 0.1, r * 0.45, r * 0.2, food, INK, 6)


@picture
def eatout(m):
    m.rect(0, 0, 1000, 1000, "#3e2a47", None)
    m.rect(0, 760, 1000, 1000, "#5d4037", None)
    for x, y in [(120, 120), (300, 80), (850, 140), (700, 60)]:
        m.polygon(star(x, y, 25, 10), "#fff59d", None)
    m.circle(500, 130, 60, "#fff9c4", None)
    pose_l = Pose(right_arm=((0.12, 0.12), (0.2, 0.16)), left_arm=((-0.05, 0.18), (0.02, 0.3)))
    pose_r = Pose(left_arm=((-0.12, 0.12), (-0.2, 0.12)), right_arm=((0.05, 0.18), (-0.02, 0.3)))
    person(m, 210, 960, 720, pose_l, shirt="#1e88e5", legs="#263238", hair="#3e2723", mood="happy", look=(1, 0))
    person(m, 790, 960, 700, pose_r, shirt="#ec407a", legs="#263238", hair="#ffb300", hair_style="long",
           mood="happy", dress="#ec407a", look=(-1, 0))
    m.rect(470, 690, 530, 960, "#8d6e63", INK, 8)
    m.ellipse(500, 960, 120, 25, "#8d6e63", INK, 8)
    m.ellipse(500, 690, 300, 50, "#ffffff", INK, 10)
    m.polygon([(200, 690), (800, 690), (780, 760), (220, 760)], "#ffffff", INK, 10)
    plate(m, 400, 680, 90, "#ff8a65")
    plate(m, 600, 680, 90, "#aed581")
    m.rect(485, 560, 515, 660, "#fffde7", INK, 6)
    blob(m, [(500, 505), (518, 540), (500, 560), (482, 540)], "#ffb300", INK, 5)
    for x, y in [(470, 300), (530, 260)]:
        m.polygon(heart(x, y, 40), "#e53935", INK, 6)


@picture
def dino(m):
    sky(m, "#e0f7fa", 860)
    ground(m, 860, "#aed581")
    m.polygon([(20, 860), (140, 560), (220, 560), (340, 860)], "#8d6e63", INK, 8)
    blob(m, [(140, 560), (160, 530), (200, 545), (220, 560), (180, 600)], "#ff7043", INK, 6, 3)
    for x, y, r in [(190, 470, 45), (230, 400, 60), (300, 330, 75)]:
        m.circle(x, y, r, "#cfd8dc", None)
    m.rect(880, 560, 910, 860, "#8d6e63", INK, 6)
    for a in (20, 60, 120, 160):
        p = arc_points(895, 560, 110, 70, a, a + 1, 1)[0]
        blob(m, [(895, 555), ((895 + p[0]) / 2, p[1] - 40), p, ((895 + p[0]) / 2, p[1] + 10)], "#43a047", INK, 6, 3)
    body = "#66bb6a"
    for x in (420, 620):
        m.roundrect(x - 45, 680, x + 45, 870, 35, "#4caf50", INK, 12)
    blob(m, [(90, 720), (260, 640), (400, 520), (560, 500), (680, 540), (720, 460), (710, 300), (740, 200),
             (830, 170), (910, 210), (900, 270), (820, 290), (790, 330), (800, 560), (740, 700), (560, 760),
             (380, 760), (240, 740)], body, INK, 14, 5)
    for i, x in enumerate([400, 480, 560, 640]):
        m.polygon([(x - 40, 535 - i * 4), (x, 460 - i * 8), (x + 40, 530 - i * 8)], "#ffa726", INK, 8)
    m.chord(560, 700, 190, 80, 180, 360, "#c5e1a5", None)
    for x, y, r in [(480, 600, 30), (580, 580, 22), (380, 640, 20), (680, 600, 18)]:
        m.circle(x, y, r, "#43a047", None)
    for x in (480, 680):
        m.roundrect(x - 45, 700, x + 45, 880, 35, body, INK, 12)
        for k in (-1, 0, 1):
            m.ellipse(x + k * 25, 872, 12, 8, "#fffde7", INK, 4)
    m.circle(815, 230, 24, "#ffffff", INK, 6)
    m.circle(822, 232, 12, INK, None)
    m.arc(860, 255, 45, 25, 200, 320, INK, 8)
    m.ellipse(890, 215, 6, 4, INK, None)
    m.ellipse(790, 270, 18, 10, "#f48fb1", None)


@picture
def dogbite(m):
    sky(m, "#e3f2fd", 860)
    ground(m, 860, "#9ccc65")
    m.rect(40, 560, 960, 600, "#ffffff", INK, 6)
    for x in range(60, 960, 70):
        m.polygon([(x, 860), (x, 520), (x + 25, 490), (x + 50, 520), (x + 50, 860)], "#ffffff", INK, 6)
    pose = Pose(left_arm=((-0.12, -0.02), (-0.2, -0.12)), right_arm=((0.12, 0.1), (0.2, 0.02)),
                left_leg=((-0.06, 0.2), (-0.1, 0.42)), right_leg=((0.09, 0.18), (0.2, 0.33)))
    (hx, hy), hands = person(m, 640, 900, 720, pose, shirt="#5c8ad6", legs="#2f4f8a", hair="#6d4c41",
                             mood="wide", look=(-1, 1))
    m.roundrect(hx - 95, hy - 95, hx + 95, hy - 40, 20, "#2f4f8a")
    m.rect(hx - 110, hy - 55, hx + 40, hy - 35, "#1a2f5a")
    m.roundrect(hands[1][0] - 30, hands[1][1] - 10, hands[1][0] + 140, hands[1][1] + 130, 20, "#8d6e63")
    m.text(hands[1][0] + 55, hands[1][1] + 80, "MAIL", 40, "#fff8e1")
    for i in range(3):
        m.rect(hands[0][0] - 60 + i * 40, hands[0][1] - 110 - i * 30, hands[0][0] + 20 + i * 40,
               hands[0][1] - 60 - i * 30, "#ffffff", INK, 6)
    dog(m, 300, 720, 0.85, run=False, colour="#bcaaa4", spot="#6d4c41", biting=True)
    m.text(820, 150, "YOW!", 110, "#d32f2f")


@picture
def dogrun(m):
    sky(m, "#e1f5fe", 860)
    ground(m, 860, "#9ccc65")
    for x, y in ((160, 180), (640, 120)):
        for dx, r in ((0, 60), (60, 80), (130, 55)):
            m.circle(x + dx, y, r, "#ffffff", None)
    for i in range(3):
        m.line(60, 520 + i * 60, 190 - i * 30, 520 + i * 60, "#90a4ae", 14)
    dog(m, 460, 580, 1.0)
    for x in (180, 260):
        m.ellipse(x, 870, 40, 12, "#7cb342", None)


@picture
def familyeat(m):
    m.rect(0, 0, 1000, 1000, "#fff3e0", None)
    m.rect(380, 60, 620, 260, "#bbdefb", INK, 10)
    m.line(500, 60, 500, 260, INK, 8)
    m.line(380, 160, 620, 160, INK, 8)
    people = [(150, 640, "#e53935", "#4e342e", "short", None), (340, 560, "#8e24aa", "#ffb300", "long", "#8e24aa"),
              (660, 560, "#43a047", "#4e342e", "spiky", None), (850, 640, "#1e88e5", "#ffb300", "long", "#1e88e5")]
    for x, h, shirt, hair, style, dress in people:
        arm = Pose(left_arm=((-0.05, 0.18), (0.05, 0.28)), right_arm=((0.05, 0.18), (-0.05, 0.28)))
        person(m, x, 900, h, arm, shirt=shirt, hair=hair, hair_style=style, dress=dress, head_ratio=0.17)
    m.rect(60, 700, 940, 960, "#ffcc80", INK, 10)
    m.rect(60, 700, 940, 740, "#ffffff", INK, 10)
    blob(m, [(380, 690), (390, 600), (500, 560), (610, 600), (620, 690)], "#bf6c2a", INK, 10)
    m.arc(470, 620, 60, 30, 100, 170, "#e8a060", 12)
    for x in (395, 605):
        m.line(x, 650, x + (x - 500) * 0.4, 600, "#ffffff", 20)
    m.ellipse(500, 700, 160, 28, "#e0e0e0", INK, 8)
    for x in (170, 830):
        plate(m, x, 720, 80, "#aed581")
    m.ellipse(270, 710, 40, 14, "#ffffff", INK, 6)
    m.ellipse(730, 710, 40, 14, "#ffffff", INK, 6)


@picture
def fishing(m):
    sky(m, "#b3e5fc", 560)
    m.circle(820, 150, 80, "#ffeb3b", "#fbc02d", 10)
    m.rect(0, 560, 1000, 1000, "#1e88e5", None)
    for i in range(6):
        m.arc(120 + i * 160, 700 + (i % 2) * 120, 50, 18, 200, 340, "#90caf9", 8)
    blob(m, [(60, 560), (380, 560), (340, 680), (120, 680)], "#a1887f", INK, 10, 2)
    m.rect(60, 540, 380, 580, "#8d6e63", INK, 10)
    pose = Pose(right_arm=((0.14, 0.05), (0.24, -0.06)), left_arm=((0.12, 0.12), (0.22, 0.02)),
                left_leg=((0.15, 0.0), (0.15, 0.2)), right_leg=((0.18, 0.0), (0.18, 0.2)))
    (cx, cy), hands = person(m, 200, 760, 520, pose, shirt="#ff7043", legs="#455a64", hair="#5d4037",
                             mood="happy")
    m.chord(cx, cy - 50, 85, 60, 0, 180, "#fdd835")
    m.ellipse(cx, cy - 52, 125, 18, "#fdd835")
    hx, hy = hands[0]
    m.line(hx - 40, hy + 40, 760, 280, "#5d4037", 14)
    m.line(760, 280, 760, 760, "#555555", 4)
    m.circle(760, 610, 18, "#e53935", INK, 4)
    fish(m, 760, 820, 0.9, "#ffca28", -1)
    m.roundrect(420, 420, 700, 520, 12, "#fff8e1", INK, 8)
    m.rect(550, 520, 570, 560, "#8d6e63", INK, 6)
    m.text(560, 490, "GONE FISHING", 40, "#5d4037")


@picture
def dancing(m):
    m.rect(0, 0, 1000, 1000, "#fce4ec", None)
    for x, y, c in [(150, 200, "#f06292"), (850, 250, "#ba68c8"), (120, 650, "#4fc3f7"), (880, 700, "#ffd54f")]:
        m.polygon(heart(x, y, 50), c, INK, 6)
    pose = Pose(left_arm=((-0.14, -0.06), (-0.2, -0.2)), right_arm=((0.14, -0.06), (0.2, -0.2)),
                left_leg=((-0.06, 0.22), (-0.04, 0.45)), right_leg=((0.12, 0.15), (0.2, 0.3)))
    person(m, 500, 930, 800, pose, shirt="#ab47bc", dress="#ab47bc", hair="#d84315", hair_style="long", mood="grin")
    for i in range(4):
        m.arc(500, 800, 260 + i * 20, 60, 200 + i * 5, 250 + i * 5, "#ce93d8", 10)
        m.arc(500, 800, 260 + i * 20, 60, 290 - i * 5, 340 - i * 5, "#ce93d8", 10)
    for x, y in [(250, 120), (760, 120)]:
        m.polygon(star(x, y, 40, 16), "#ffeb3b", INK, 6)


@picture
def hardworking(m):
    sky(m, "#e3f2fd", 860)
    ground(m, 860, "#bcaaa4")
    for row in range(7):
        for col in range(4):
            x = 620 + col * 90 + (45 if row % 2 else 0)
            y = 800 - row * 55
            if x + 85 <= 990 and (row < 5 or col < 2):
                m.rect(x, y, x + 85, y + 50, "#c0573b", INK, 6)
    pose = Pose(left_arm=((0.1, 0.1), (0.2, 0.02)), right_arm=((0.13, 0.06), (0.24, -0.02)),
                left_leg=((-0.08, 0.21), (-0.12, 0.45)), right_leg=((0.07, 0.22), (0.1, 0.45)))

    def vest():
        m.polygon([(x - 62, hy_vest), (x + 62, hy_vest), (x + 72, hy_vest + 150), (x - 72, hy_vest + 150)],
                  "#ff7043", INK, 6)
        m.rect(x - 70, hy_vest + 80, x + 70, hy_vest + 100, "#ffee58", None)

    x, h = 300, 680
    hy_vest = 900 - h + 2 * 0.15 * h + 10
    (hx, hy), hands = person(m, x, 900, h, pose, shirt="#5c6bc0", legs="#3e4a7a", hair="#5d4037", mood="grin",
                             shoes="#6d4c41", before_arms=vest)
    m.chord(hx, hy - 35, 112, 95, 0, 180, "#fdd835", INK, 8)
    m.roundrect(hx - 135, hy - 45, hx + 135, hy - 22, 12, "#fbc02d", INK, 6)
    grip = hands[1]
    top = (grip[0] + 70, grip[1] - 170)
    limb(m, [(grip[0] - 15, grip[1] + 35), top], 14, "#a1887f")
    m.polygon([(top[0] - 75, top[1] - 15), (top[0] + 45, top[1] - 75), (top[0] + 75, top[1] - 15),
               (top[0] - 45, top[1] + 45)], "#78909c", INK, 8)
    for hand in hands:
        m.circle(hand[0], hand[1], 26, SKIN)
    for sx, sy in [(hx - 150, hy - 10), (hx - 175, hy + 50), (hx - 130, hy + 100)]:
        m.ellipse(sx, sy, 14, 22, "#4fc3f7", "#0288d1", 4)
    for i in range(3):
        m.arc(top[0], top[1] + 80, 110 + i * 30, 90 + i * 25, 30, 80, "#9e9e9e", 8)


@picture
def hotdrink(m):
    m.rect(0, 0, 1000, 1000, "#efebe9", None)
    m.ellipse(480, 860, 330, 70, "#ffffff", INK, 12)
    m.ellipse(480, 850, 200, 35, "#eeeeee", None)
    m.arc(720, 600, 120, 130, -90, 90, INK, 70)
    m.arc(720, 600, 120, 130, -90, 90, "#e53935", 46)
    m.polygon([(220, 420), (740, 420), (700, 780), (660, 830), (300, 830), (260, 780)], "#e53935", INK, 14)
    m.ellipse(480, 420, 260, 60, "#ef9a9a", INK, 12)
    m.ellipse(480, 425, 225, 45, "#6d4c41", None)
    m.polygon(heart(480, 620, 90), "#ffffff", None)
    for i in range(3):
        curve(m, [(380 + i * 100, 370), (350 + i * 100, 300), (400 + i * 100, 230), (370 + i * 100, 150),
                  (400 + i * 100, 90)], "#a1887f", 22)


@picture
def idea(m):
    m.rect(0, 0, 1000, 1000, "#263238", None)
    for i in range(12):
        a = math.radians(i * 30)
        m.line(500 + 300 * math.cos(a), 420 - 300 * math.sin(a), 500 + 400 * math.cos(a),
               420 - 400 * math.sin(a), "#ffeb3b", 22)
    blob(m, [(500, 140), (680, 220), (720, 400), (640, 560), (610, 660), (390, 660), (360, 560), (280, 400),
             (320, 220)], "#fff176", INK, 14)
    m.ellipse(420, 320, 50, 90, "#fffde7", None)
    curve(m, [(440, 650), (450, 500), (480, 460), (520, 500), (550, 460), (560, 650)], "#f9a825", 12)
    for i in range(4):
        m.roundrect(380 + i * 6, 660 + i * 50, 620 - i * 6, 710 + i * 50, 20, "#b0bec5" if i % 2 else "#90a4ae")
    m.chord(500, 860, 90, 50, 180, 360, "#546e7a")


@picture
def jackinbox(m):
    m.rect(0, 0, 1000, 1000, "#e8eaf6", None)
    m.polygon([(220, 560), (300, 500), (800, 500), (720, 560)], "#ffb300", INK, 10)
    m.polygon([(720, 560), (800, 500), (800, 860), (720, 920)], "#e65100", INK, 10)
    m.rect(220, 560, 720, 920, "#ff8f00", INK, 10)
    m.polygon(star(470, 740, 110, 45), "#ffeb3b", INK, 8)
    m.polygon([(220, 560), (720, 560), (620, 420), (140, 420)], "#ffca28", INK, 10)
    for i in range(5):
        y = 520 - i * 45
        m.ellipse(510 + (i % 2) * 20, y, 70, 24, None, "#9e9e9e", 16)
    m.polygon([(420, 300), (600, 300), (640, 360), (380, 360)], "#e53935", INK, 8)
    head(m, 510, 220, 120, "grin", "#ffe0b2", None)
    m.polygon([(400, 150), (510, -40 + 80), (620, 150)], "#3949ab", INK, 10)
    m.circle(510, 40, 30, "#ffeb3b")
    for side in (-1, 1):
        m.circle(510 + side * 80, 215, 28, "#e53935", None)
    m.circle(510, 235, 26, "#e53935")
    limb(m, [(430, 330), (320, 300), (250, 220)], 22, "#3949ab")
    limb(m, [(590, 330), (700, 300), (770, 220)], 22, "#3949ab")
    m.circle(250, 220, 30, "#ffffff")
    m.circle(770, 220, 30, "#ffffff")


@picture
def kidart(m):
    m.rect(0, 0, 1000, 1000, "#fafafa", None)
    m.rect(100, 80, 900, 760, "#fffde7", INK, 12)
    m.rect(100, 80, 900, 120, "#ffcc80", INK, 8)
    m.circle(760, 220, 70, "#ffeb3b", "#fbc02d", 10)
    for i in range(8):
        a = math.radians(i * 45)
        m.line(760 + 90 * math.cos(a), 220 - 90 * math.sin(a), 760 + 130 * math.cos(a), 220 - 130 * math.sin(a),
               "#fbc02d", 12)
    m.polyline([(120, 660), (300, 640), (500, 655), (880, 640)], "#66bb6a", 22)
    m.rect(220, 440, 430, 640, "#ef5350", INK, 10)
    m.polygon([(200, 450), (325, 330), (450, 450)], "#8d6e63", INK, 10)
    m.rect(300, 540, 350, 640, "#5d4037", INK, 6)
    m.rect(240, 470, 290, 520, "#81d4fa", INK, 6)
    m.circle(640, 430, 40, None, INK, 10)
    m.line(640, 470, 640, 580, INK, 10)
    m.polyline([(590, 500), (640, 520), (690, 500)], INK, 10)
    m.polyline([(600, 640), (640, 580), (680, 640)], INK, 10)
    limb(m, [(420, 900), (700, 780)], 22, "#1e88e5")
    m.polygon([(700, 760), (760, 755), (715, 800)], "#ffe0b2", INK, 6)
    m.polygon([(740, 760), (760, 755), (748, 775)], "#1e88e5", None)
    for i, c in enumerate(["#e53935", "#fdd835", "#43a047"]):
        limb(m, [(130 + i * 70, 900), (150 + i * 70, 820)], 16, c)


@picture
def kite(m):
    sky(m, "#81d4fa", 860)
    ground(m, 860, "#8bc34a")
    for x, y in ((180, 160), (720, 640)):
        for dx, r in ((0, 50), (50, 70), (110, 45)):
            m.circle(x + dx, y, r, "#ffffff", None)
    top, left, right, bottom = (600, 60), (420, 260), (780, 240), (620, 560)
    centre = (605, 250)
    for (a, b), c in zip([(top, left), (top, right), (bottom, left), (bottom, right)],
                         ["#e53935", "#fdd835", "#1e88e5", "#43a047"]):
        m.polygon([a, b, centre], c, INK, 10)
    m.line(top[0], top[1], bottom[0], bottom[1], "#5d4037", 8)
    m.line(left[0], left[1], right[0], right[1], "#5d4037", 8)
    tail = [(620, 560), (580, 640), (640, 720), (590, 800)]
    curve(m, tail, "#5d4037", 6)
    for (x, y), c in zip(tail[1:], ["#e53935", "#fdd835", "#1e88e5"]):
        m.polygon([(x - 30, y - 20), (x + 30, y + 20), (x + 30, y - 20), (x - 30, y + 20)], c, INK, 5)
    pose = Pose(right_arm=((0.12, -0.1), (0.2, -0.22)))
    _, hands = person(m, 250, 940, 420, pose, shirt="#ff7043", legs="#3f51b5", hair="#5d4037", head_ratio=0.2,
                      mood="grin")
    curve(m, [hands[1], (420, 600), (560, 420), (620, 560)], "#616161", 4)


def portrait(m, background, skin, hair, style, mood, shirt, glasses=False, beard=None, extra=None):
    m.rect(0, 0, 1000, 1000, background, None)
    m.polygon(arc_points(500, 1000, 380, 250, 0, 180, 16), shirt)
    m.rect(430, 720, 570, 800, skin, None)
    head(m, 500, 470, 290, mood, skin, hair, style, glasses=glasses, beard=beard)
    if extra:
        extra()


@picture
def sheface(m):
    def earrings():
        for side in (-1, 1):
            m.circle(500 + side * 285, 560, 24, "#ffd54f")
        m.polygon(heart(760, 170, 40), "#e91e63", INK, 6)

    portrait(m, "#f8bbd0", "#ffe0b2", "#6d4c41", "long", "happy", "#8e24aa", extra=earrings)
    for side in (-1, 1):
        for k in range(3):
            m.line(500 + side * (80 + k * 20), 390, 500 + side * (95 + k * 28), 360, INK, 6)
    m.chord(500, 575, 95, 55, 200, 340, "#e53950", INK, 6)


@picture
def boychild(m):
    m.rect(0, 0, 1000, 1000, "#e3f2fd", None)
    ground(m, 900, "#a5d6a7")
    pose = Pose(right_arm=((0.14, -0.06), (0.2, -0.2)))
    _, hands = person(m, 500, 960, 820, pose, shirt="#1e88e5", legs="#fbc02d", hair="#ff8f00",
                      hair_style="spiky", head_ratio=0.2, mood="grin")
    hx, hy = hands[1]
    curve(m, [(hx, hy), (hx + 10, hy - 80), (hx + 40, hy - 160)], "#757575", 4)
    m.circle(hx + 40, hy - 235, 75, "#e53935", INK, 8)
    m.ellipse(hx + 15, hy - 265, 18, 30, "#ef9a9a", None)


@picture
def lemonade(m):
    sky(m, "#fff9c4", 880)
    ground(m, 880, "#aed581")
    m.circle(120, 130, 70, "#ffeb3b", "#fbc02d", 10)
    m.rect(180, 300, 200, 880, "#8d6e63", INK, 6)
    m.rect(800, 300, 820, 880, "#8d6e63", INK, 6)
    m.polygon([(150, 300), (850, 300), (800, 200), (200, 200)], "#fdd835", INK, 10)
    for i in range(7):
        m.polygon([(150 + i * 100, 300), (250 + i * 100, 300), (200 + i * 100, 350)], "#ffffff" if i % 2 else "#fdd835",
                  INK, 6)
    pose = Pose(left_arm=((-0.12, 0.02), (-0.22, -0.05)), right_arm=((0.1, 0.15), (0.1, 0.3)))
    person(m, 500, 790, 420, pose, shirt="#f06292", dress="#f06292", hair="#ffb300", hair_style="long",
           head_ratio=0.2, mood="grin")
    m.rect(150, 620, 850, 900, "#ffffff", INK, 10)
    m.rect(150, 620, 850, 660, "#ffeb3b", INK, 8)
    m.text(500, 790, "LEMONADE", 90, "#f9a825")
    m.text(500, 870, "5 cents", 60, "#43a047")
    m.polygon([(620, 610), (700, 610), (690, 480), (630, 480)], "#fff59d", INK, 6)
    m.ellipse(660, 480, 30, 8, "#fff9c4", INK, 4)
    m.polygon([(620, 610), (700, 610), (695, 540), (625, 540)], "#ffee58", None)
    for x in (310, 380):
        m.polygon([(x - 25, 610), (x + 25, 610), (x + 30, 530), (x - 30, 530)], "#fff59d", INK, 6)
    m.circle(760, 570, 40, "#ffeb3b")
    m.chord(200, 560, 50, 50, 0, 180, "#ffeb3b")


@picture
def girlchild(m):
    m.rect(0, 0, 1000, 1000, "#fce4ec", None)
    ground(m, 900, "#c5e1a5")
    pose = Pose(left_arm=((-0.12, 0.1), (-0.2, 0.2)))
    (hx, hy), hands = person(m, 500, 960, 820, pose, shirt="#ff80ab", dress="#ff80ab", hair="#795548",
                             hair_style="short", head_ratio=0.2, mood="happy")
    for side in (-1, 1):
        limb(m, [(hx + side * 150, hy - 20), (hx + side * 210, hy + 60), (hx + side * 200, hy + 160)], 40, "#795548")
        bx, by = hx + side * 165, hy - 35
        for wing in (-1, 1):
            m.polygon([(bx, by), (bx + wing * 45, by - 35), (bx + wing * 45, by + 35)], "#e91e63", INK, 6)
        m.circle(bx, by, 14, "#c2185b", INK, 5)
    for i in range(4):
        m.circle(400 + (i % 2) * 200, 520 + (i // 2) * 120, 22, "#ffffff", None)
    x, y = hands[0]
    m.rect(x - 10, y, x + 10, y + 120, "#4caf50", None)
    for a in range(0, 360, 60):
        p = arc_points(x, y - 20, 35, 35, a, a + 1, 1)[0]
        m.circle(p[0], p[1], 25, "#ffeb3b")
    m.circle(x, y - 20, 20, "#ff7043")


@picture
def fatman(m):
    m.rect(0, 0, 1000, 1000, "#e0f2f1", None)
    ground(m, 920, "#b0bec5")
    pose = Pose(left_arm=((-0.17, 0.15), (-0.16, 0.3)), right_arm=((0.17, 0.15), (0.16, 0.3)),
                left_leg=((-0.06, 0.22), (-0.07, 0.45)), right_leg=((0.06, 0.22), (0.07, 0.45)))

    def belly():
        m.ellipse(500, 560, 230, 240, "#4db6ac")
        m.rect(480, 330, 520, 800, "#80cbc4", None)
        for y in (420, 520, 620, 720):
            m.circle(500, y, 12, "#ffffff", INK, 4)

    person(m, 500, 960, 840, pose, shirt="#4db6ac", legs="#455a64", hair="#424242", hair_style="bald",
           girth=1.4, mood="happy", before_arms=belly, beard=None)
    for side in (-1, 1):
        m.polygon([(500, 392), (500 + side * 60, 362), (500 + side * 60, 422)], "#c62828", INK, 6)
    m.circle(500, 392, 16, "#b71c1c", INK, 5)


@picture
def monster(m):
    m.rect(0, 0, 1000, 1000, "#ede7f6", None)
    ground(m, 900, "#b39ddb")
    for side in (-1, 1):
        m.polygon([(500 + side * 150, 260), (500 + side * 260, 60), (500 + side * 230, 290)], "#fff9c4", INK, 10)
        limb(m, [(500 + side * 260, 520), (500 + side * 380, 440), (500 + side * 420, 300)], 45, "#7e57c2")
        for k in (-1, 0, 1):
            m.polygon([(500 + side * 420 + k * 30, 270), (500 + side * 425 + k * 40, 200),
                       (500 + side * 440 + k * 30, 280)], "#ffffff", INK, 6)
        m.roundrect(500 + side * 150 - 70, 760, 500 + side * 150 + 70, 910, 40, "#7e57c2")
    blob(m, [(260, 780), (230, 500), (300, 260), (500, 200), (700, 260), (770, 500), (740, 780), (500, 820)],
         "#7e57c2", INK, 14)
    for x, y, r in [(330, 640, 40), (680, 400, 30), (640, 700, 50)]:
        m.circle(x, y, r, "#9575cd", None)
    m.circle(500, 390, 120, "#ffffff", INK, 12)
    m.circle(520, 400, 55, "#43a047", None)
    m.circle(530, 390, 25, INK, None)
    m.chord(500, 560, 170, 120, 180, 360, "#4a148c", INK, 10)
    for i in range(5):
        x = 370 + i * 65
        m.polygon([(x, 560), (x + 60, 560), (x + 30, 620)], "#ffffff", INK, 5)


@picture
def musicnotes(m):
    m.rect(0, 0, 1000, 1000, "#fffde7", None)
    for i in range(5):
        curve(m, [(40, 400 + i * 50), (300, 340 + i * 50), (600, 460 + i * 50), (960, 380 + i * 50)], "#5d4037", 8)
    notes = [(200, 600, "#e53935"), (430, 520, "#1e88e5"), (640, 640, "#43a047")]
    for x, y, c in notes:
        m.ellipse(x, y, 70, 50, c, INK, 10)
        m.rect(x + 55, y - 330, x + 75, y, INK, None)
    m.polygon([(255, 270), (525, 190), (525, 250), (275, 330)], INK, None)
    m.polygon([(705, 310), (720, 310), (860, 400), (860, 460), (720, 370)], INK, None)
    m.ellipse(820, 180, 55, 40, "#8e24aa", INK, 10)
    m.rect(858, 40, 876, 180, INK, None)
    m.polygon([(870, 40), (940, 100), (930, 150), (870, 90)], INK, None)
    m.text(300, 900, "La la la!", 90, "#8e24aa")


@picture
def nuclear(m):
    m.rect(0, 0, 1000, 1000, "#fffde7", None)
    m.polygon([(500, 60), (960, 880), (40, 880)], "#fdd835", INK, 24)
    for start in (90 - 30, 210 - 30, 330 - 30):
        m.pie(500, 600, 260, 260, start, start + 60, INK, None)
    m.circle(500, 600, 85, "#fdd835", None)
    m.circle(500, 600, 55, INK, None)


@picture
def offtowork(m):
    sky(m, "#e1f5fe", 860)
    ground(m, 860, "#9e9e9e")
    for x, w, h, c in [(40, 160, 500, "#90a4ae"), (220, 120, 380, "#b0bec5"), (760, 200, 560, "#78909c")]:
        m.rect(x, 860 - h, x + w, 860, c, INK, 8)
        for yy in range(860 - h + 30, 840, 70):
            for xx in range(x + 20, x + w - 30, 50):
                m.rect(xx, yy, xx + 28, yy + 40, "#fff9c4", None)
    m.circle(880, 110, 60, "#ffeb3b", None)
    pose = Pose(left_arm=((-0.1, 0.15), (-0.06, 0.3)), right_arm=((0.12, 0.12), (0.2, 0.22)),
                left_leg=((-0.09, 0.2), (-0.16, 0.42)), right_leg=((0.08, 0.21), (0.17, 0.4)))
    _, hands = person(m, 520, 930, 760, pose, shirt="#37474f", legs="#263238", hair="#3e2723", mood="happy")
    m.polygon([(505, 405), (535, 405), (530, 510), (520, 530), (510, 510)], "#e53935", INK, 5)
    hx, hy = hands[1]
    m.roundrect(hx - 10, hy + 10, hx + 170, hy + 140, 16, "#6d4c41")
    m.rect(hx + 60, hy - 15, hx + 110, hy + 12, None, INK, 10)
    m.rect(hx + 70, hy + 60, hx + 100, hy + 80, "#ffd54f", None)


@picture
def oldman(m):
    m.rect(0, 0, 1000, 1000, "#efebe9", None)
    ground(m, 900, "#bcaaa4")
    pose = Pose(right_arm=((0.12, 0.14), (0.2, 0.28)), left_leg=((-0.04, 0.23), (-0.03, 0.45)))
    (hx, hy), hands = person(m, 450, 960, 820, pose, shirt="#6d4c41", legs="#5d4037", hair="#eeeeee",
                             hair_style="bald", mood="happy", glasses=True, beard="#eeeeee", girth=1.1)
    x, y = hands[1]
    m.line(x, y - 20, x + 30, 960, "#4e342e", 22)
    m.arc(x - 40, y - 20, 45, 45, 0, 180, "#4e342e", 22)


@picture
def oldlady(m):
    m.rect(0, 0, 1000, 1000, "#f3e5f5", None)
    ground(m, 900, "#ce93d8")
    pose = Pose(left_arm=((-0.02, 0.18), (0.1, 0.26)), right_arm=((0.02, 0.18), (-0.06, 0.27)))
    (hx, hy), hands = person(m, 500, 960, 820, pose, shirt="#7b1fa2", dress="#7b1fa2", hair="#e0e0e0",
                             hair_style="bun", mood="happy", glasses=True)
    m.polygon([(440, 420), (560, 420), (600, 640), (400, 640)], "#e1bee7", INK, 6)
    for i in range(3):
        m.circle(470 + i * 30, 400, 12, "#ffffff", INK, 4)
    m.circle(hands[0][0] + 40, hands[0][1] + 40, 55, "#ef5350", INK, 8)
    m.line(hands[0][0] + 10, hands[0][1] + 20, hands[0][0] + 100, hands[0][1] - 80, "#bdbdbd", 8)
    m.line(hands[0][0] + 60, hands[0][1] + 20, hands[0][0] + 140, hands[0][1] - 60, "#bdbdbd", 8)


@picture
def ostrage(m):
    sky(m, "#fff3e0", 860)
    ground(m, 860, "#ffcc80")
    m.circle(150, 150, 70, "#ffd54f", None)
    for x, knee in ((430, 420), (560, 600)):
        limb(m, [(x, 600), (knee, 740), (x, 860)], 18, "#f48fb1")
        m.polygon([(x - 10, 850), (x + 80, 855), (x + 75, 875), (x - 10, 875)], "#f48fb1", INK, 6)
    for i in range(4):
        blob(m, [(250 - i * 10, 420 + i * 40), (110 - i * 15, 350 + i * 55), (90 - i * 15, 420 + i * 50),
                 (190 - i * 10, 480 + i * 40)], "#fafafa", INK, 6, 3)
    blob(m, [(230, 520), (320, 380), (520, 340), (700, 400), (720, 520), (560, 640), (360, 650)], "#3e2723", INK, 12)
    blob(m, [(360, 430), (520, 400), (600, 470), (500, 540), (380, 520)], "#f5f5f5", INK, 8)
    for i in range(3):
        m.arc(470, 440 + i * 30, 90, 40, 200, 340, "#bdbdbd", 6)
    limb(m, [(650, 420), (700, 330), (680, 230), (700, 150)], 28, "#f8bbd0")
    for x, y in ((640, 430), (670, 410), (700, 420)):
        m.circle(x, y, 26, "#3e2723", None)
    m.ellipse(735, 125, 85, 62, "#f8bbd0")
    m.polygon([(800, 110), (930, 125), (935, 140), (800, 150)], "#ffb74d", INK, 6)
    m.line(810, 135, 925, 135, INK, 4)
    m.circle(755, 110, 26, "#ffffff", INK, 5)
    m.circle(762, 112, 13, INK, None)
    for k in range(3):
        m.line(745 + k * 12, 84, 738 + k * 14, 66, INK, 5)
    blob(m, [(680, 80), (700, 40), (730, 62), (735, 22), (770, 58)], "#3e2723", INK, 6, 3)


@picture
def overworked(m):
    m.rect(0, 0, 1000, 1000, "#eceff1", None)
    table(m, 40, 960, 780)
    for col in range(2):
        for i in range(8):
            m.rect(100 + col * 560 + (i % 2) * 14, 720 - i * 55, 340 + col * 560 + (i % 2) * 14, 765 - i * 55,
                   "#ffffff", INK, 6)
    pose = Pose(left_arm=((-0.06, 0.12), (0.0, 0.06)), right_arm=((0.06, 0.12), (0.0, 0.06)))
    (hx, hy), hands = person(m, 500, 900, 700, pose, shirt="#90caf9", legs="#455a64", hair="#6d4c41",
                             mood="sad", glasses=False)
    m.rect(360, 720, 640, 770, "#ffffff", INK, 6)
    for i in range(3):
        m.ellipse(hx - 150 - i * 30, hy - 60 + i * 40, 14, 22, "#4fc3f7", "#0288d1", 4)
    curve(m, [(hx - 60, hy - 170), (hx - 20, hy - 230), (hx + 40, hy - 190), (hx, hy - 150), (hx + 60, hy - 140)],
          INK, 8)
    m.text(820, 120, "HELP!", 90, "#d32f2f")


@picture
def playpiano(m):
    m.rect(0, 0, 1000, 1000, "#fbe9e7", None)
    ground(m, 900, "#8d6e63")
    m.polygon([(380, 200), (960, 200), (960, 860), (380, 860)], "#212121", INK, 10)
    m.rect(380, 560, 960, 620, "#424242", INK, 8)
    for i in range(11):
        m.rect(390 + i * 52, 560, 440 + i * 52, 640, "#ffffff", INK, 5)
    for i in (0, 1, 3, 4, 5, 7, 8, 10):
        m.rect(425 + i * 52, 560, 455 + i * 52, 605, "#212121", None)
    m.rect(400, 860, 440, 900, "#212121")
    m.rect(900, 860, 940, 900, "#212121")
    m.rect(530, 260, 810, 420, "#fffde7", INK, 6)
    for i in range(4):
        m.line(550, 290 + i * 35, 790, 290 + i * 35, "#9e9e9e", 4)
    m.ellipse(600, 325, 14, 10, INK, None)
    m.ellipse(700, 360, 14, 10, INK, None)
    pose = Pose(left_arm=((0.12, 0.12), (0.24, 0.16)), right_arm=((0.15, 0.1), (0.3, 0.14)),
                left_leg=((0.18, 0.02), (0.18, 0.24)), right_leg=((0.21, 0.02), (0.21, 0.24)))
    person(m, 190, 860, 700, pose, shirt="#d81b60", legs="#37474f", hair="#212121", mood="closed", look=(1, 0))
    m.rect(60, 620, 330, 660, "#6d4c41", INK, 8)
    m.rect(80, 660, 110, 900, "#6d4c41")
    m.rect(280, 660, 310, 900, "#6d4c41")
    for x, y, c in [(380, 120, "#e53935"), (480, 80, "#1e88e5")]:
        m.ellipse(x, y + 60, 30, 22, c, None)
        m.rect(x + 22, y - 30, x + 32, y + 60, c, None)


def big_face(m, fill, mood, background, look=(0, 0)):
    m.rect(0, 0, 1000, 1000, background, None)
    m.circle(500, 500, 400, fill, INK, 18)
    m.ellipse(360, 300, 90, 50, "#ffffff", None)
    eyes(m, 500, 500, 400, mood, look)
    mouth(m, 500, 500, 400, mood)


@picture
def sadface(m):
    big_face(m, "#64b5f6", "sad", "#e3f2fd")
    m.ellipse(330, 520, 28, 45, "#e1f5fe", "#0277bd", 6)
    m.ellipse(345, 640, 22, 36, "#e1f5fe", "#0277bd", 6)


@picture
def smile(m):
    m.rect(0, 0, 1000, 1000, "#fff8e1", None)
    blob(m, [(120, 400), (300, 330), (500, 360), (700, 330), (880, 400), (760, 650), (500, 720), (240, 650)],
         "#e53950", INK, 16)
    blob(m, [(200, 430), (500, 440), (800, 430), (700, 530), (500, 560), (300, 530)], "#ffffff", INK, 8)
    for x in range(270, 760, 80):
        m.line(x, 440, x + 10, 540, "#bdbdbd", 6)
    m.polygon(star(840, 260, 60, 20, 4), "#ffeb3b", "#fbc02d", 6)
    m.polygon(star(170, 760, 45, 15, 4), "#ffeb3b", "#fbc02d", 6)


@picture
def smilelyface(m):
    big_face(m, "#ffeb3b", "happy", "#fffde7")


@picture
def teaparty(m):
    m.rect(0, 0, 1000, 1000, "#e8f5e9", None)
    table(m, 60, 940, 700, cloth="#f8bbd0")
    for i in range(8):
        m.circle(120 + i * 110, 780, 18, "#ffffff", None)
    m.ellipse(500, 670, 150, 30, "#e0e0e0", INK, 8)
    blob(m, [(380, 660), (360, 540), (420, 450), (580, 450), (640, 540), (620, 660)], "#4fc3f7", INK, 12)
    m.polygon([(620, 560), (740, 470), (760, 480), (650, 620)], "#4fc3f7", INK, 10)
    m.arc(360, 560, 70, 70, 90, 270, INK, 40)
    m.arc(360, 560, 70, 70, 90, 270, "#4fc3f7", 20)
    m.ellipse(500, 450, 90, 22, "#29b6f6", INK, 8)
    m.circle(500, 415, 28, "#ff7043", INK, 8)
    for x in (500,):
        m.polygon([(x - 40, 560), (x, 520), (x + 40, 560), (x, 600)], "#ffffff", None)
    for x, c in ((200, "#ff8a65"), (800, "#ba68c8")):
        m.ellipse(x, 680, 90, 20, "#ffffff", INK, 6)
        m.polygon([(x - 60, 670), (x + 60, 670), (x + 45, 600), (x - 45, 600)], c, INK, 8)
        m.ellipse(x, 600, 45, 12, "#8d6e63", INK, 6)
        m.arc(x + 60, 630, 28, 28, -90, 90, INK, 10)
    for i, x in enumerate((300, 650)):
        m.circle(x, 670, 35, "#ffe082", INK, 6)
    for i in range(3):
        curve(m, [(770 + i * 30, 560), (750 + i * 30, 500), (790 + i * 30, 450)], "#bdbdbd", 10)
    for x, y in [(150, 180), (850, 200), (500, 120)]:
        blob(m, [(x - 60, y), (x - 20, y - 60), (x + 30, y - 50), (x + 60, y), (x + 10, y + 40)], "#f48fb1", INK, 6)
        m.circle(x, y - 5, 15, "#ffeb3b", None)


@picture
def tiredface(m):
    m.rect(0, 0, 1000, 1000, "#ede7f6", None)
    m.polygon(arc_points(500, 1000, 380, 250, 0, 180, 16), "#7986cb")
    m.rect(430, 720, 570, 800, SKIN, None)
    head(m, 500, 470, 290, "tired", SKIN, "#ff7043", "long")
    for side in (-1, 1):
        m.arc(500 + side * 105, 470, 70, 30, 200, 340, "#9575cd", 8)
    m.ellipse(500, 600, 45, 55, "#5d4037", INK, 8)
    for i, (x, y, s) in enumerate([(760, 260, 50), (840, 170, 70), (920, 60, 90)]):
        m.text(x, y, "Z", s, "#5c6bc0")


@picture
def umbrella(m):
    m.rect(0, 0, 1000, 1000, "#cfd8dc", None)
    for row in range(9):
        for col in range(9):
            x, y = 60 + col * 110 + (row % 2) * 55, 40 + row * 110 + (col % 3) * 20
            if y + 50 < 960 and not (60 < x < 940 and 100 < y < 520) and abs(x - 500) > 90:
                m.line(x, y, x - 12, y + 45, "#29b6f6", 10)
    m.ellipse(470, 930, 220, 35, "#b3e5fc", None)
    colours = ["#e53935", "#fdd835", "#1e88e5", "#43a047", "#e53935", "#fdd835"]
    for i, c in enumerate(colours):
        m.pie(500, 480, 400, 330, i * 30, i * 30 + 30, c, INK, 10)
    for i in range(6):
        m.chord(167 + i * 133, 482, 66, 45, 0, 180, "#cfd8dc", INK, 10)
    m.rect(90, 482, 910, 500, "#cfd8dc", None)
    m.line(500, 160, 500, 820, "#5d4037", 24)
    m.arc(440, 820, 60, 60, 180, 360, "#5d4037", 24)
    m.polygon([(490, 160), (500, 100), (510, 160)], "#5d4037", INK, 6)


@picture
def watchtv(m):
    m.rect(0, 0, 1000, 1000, "#e0e0e0", None)
    ground(m, 880, "#a1887f")
    m.line(700, 120, 650, 230, INK, 8)
    m.line(760, 130, 780, 230, INK, 8)
    m.roundrect(520, 220, 960, 580, 40, "#6d4c41", INK, 12)
    m.roundrect(550, 250, 860, 550, 30, "#81d4fa", INK, 8)
    m.polygon([(580, 500), (680, 380), (760, 460), (830, 400), (830, 530), (580, 530)], "#66bb6a", None)
    for y in (300, 380):
        m.circle(910, y, 24, "#ffd54f", INK, 6)
    m.rect(560, 580, 920, 880, "#8d6e63", INK, 10)
    blob(m, [(40, 880), (50, 380), (120, 340), (430, 350), (460, 420), (470, 880)], "#26a69a", INK, 12, 3)
    m.rect(40, 570, 480, 880, "#1e8e82", INK, 12)
    pose = Pose(right_arm=((0.12, 0.1), (0.22, 0.05)), left_arm=((0.08, 0.16), (0.18, 0.18)),
                left_leg=((0.25, 0.0), (0.27, 0.3)), right_leg=((0.28, 0.0), (0.31, 0.3)))
    (hx, hy), hands = person(m, 170, 820, 640, pose, shirt="#ffa726", legs="#5c6bc0", hair="#5d4037",
                             mood="flat", girth=1.2, look=(1, 0))
    m.roundrect(hands[1][0] - 5, hands[1][1] - 20, hands[1][0] + 70, hands[1][1] + 10, 8, "#424242")
    m.circle(hands[1][0] + 50, hands[1][1] - 5, 7, "#e53935", None)
    m.roundrect(30, 500, 110, 880, 30, "#26a69a", INK, 12)
    for side in (-1, 1):
        m.circle(hx + side * 30, hy - 20, 22, "#ffffff", INK, 6)
        m.circle(hx + side * 30 + 8, hy - 20, 8, INK, None)
    for x, y in ((485, 800), (510, 790), (530, 805)):
        m.circle(x, y, 16, "#fffde7", INK, 4)
    m.chord(508, 810, 55, 50, 180, 360, "#e53935", INK, 6)
    m.text(700, 90, "Just one more...", 60, "#5d4037")


@picture
def wisky(m):
    m.rect(0, 0, 1000, 1000, "#3e2723", None)
    m.rect(0, 760, 1000, 1000, "#6d4c41", None)
    m.rect(0, 740, 1000, 780, "#8d6e63", INK, 8)
    for i, c in enumerate(["#a1887f", "#4caf50", "#ffb300"]):
        m.rect(60 + i * 90, 150, 120 + i * 90, 330, c, INK, 6)
        m.rect(78 + i * 90, 100, 102 + i * 90, 150, c, INK, 6)
    m.rect(30, 330, 330, 350, "#8d6e63", INK, 6)
    pose = Pose(right_arm=((0.1, 0.14), (0.04, 0.0)), left_arm=((-0.12, 0.13), (-0.06, 0.28)))
    (hx, hy), hands = person(m, 560, 960, 800, pose, shirt="#c62828", dress="#c62828", hair="#ffca28",
                             hair_style="long", mood="happy", look=(1, 0))
    x, y = hands[1]
    m.polygon([(x - 40, y - 100), (x + 40, y - 100), (x + 30, y + 10), (x - 30, y + 10)], "#e1f5fe", INK, 8)
    m.polygon([(x - 36, y - 50), (x + 36, y - 50), (x + 30, y + 8), (x - 30, y + 8)], "#ff8f00", None)
    m.rect(x - 20, y - 70, x + 10, y - 40, "#e1f5fe", INK, 4)
    m.rect(760, 560, 840, 740, "#8d4a12", INK, 8)
    m.rect(780, 500, 820, 560, "#8d4a12", INK, 8)
    m.rect(770, 600, 830, 680, "#fff8e1", INK, 5)
    m.text(800, 660, "XX", 40, "#3e2723")
