"""The main-image placeholders: a picture and the words that say what went wrong."""

from shapes import INK
from wmf import Metafile


def frame(m, caption, colour):
    m.rect(0, 0, 1000, 1000, "#f5f5f5", None)
    m.rect(20, 20, 980, 980, None, "#bdbdbd", 12)
    if caption:
        m.text(500, 900, caption, 110, colour)


def folder(m, x, y, w, h, open_folder=False):
    m.polygon([(x, y), (x + w * 0.4, y), (x + w * 0.48, y + h * 0.12), (x + w, y + h * 0.12), (x + w, y + h),
               (x, y + h)], "#f0b400", INK, 14)
    if open_folder:
        m.polygon([(x + w * 0.18, y + h * 0.35), (x + w * 1.08, y + h * 0.35), (x + w, y + h), (x, y + h)],
                  "#ffd54f", INK, 14)
    else:
        m.rect(x, y + h * 0.28, x + w, y + h, "#ffd54f", INK, 14)


def red_cross(m, cx, cy, size):
    m.polygon([(cx - size, cy - size * 0.7), (cx - size * 0.7, cy - size), (cx, cy - size * 0.3),
               (cx + size * 0.7, cy - size), (cx + size, cy - size * 0.7), (cx + size * 0.3, cy),
               (cx + size, cy + size * 0.7), (cx + size * 0.7, cy + size), (cx, cy + size * 0.3),
               (cx - size * 0.7, cy + size), (cx - size, cy + size * 0.7), (cx - size * 0.3, cy)],
              "#d32f2f", INK, 10)


def error_wmf():
    m = Metafile()
    frame(m, "Error", "#d32f2f")
    m.circle(500, 420, 300, "#d32f2f", INK, 16)
    m.polygon([(500 - 40, 220), (500 + 40, 220), (500 + 25, 520), (500 - 25, 520)], "#ffffff", None)
    m.circle(500, 610, 45, "#ffffff", None)
    return m


def missing_wmf():
    m = Metafile()
    frame(m, "File missing", "#d32f2f")
    m.polygon([(270, 90), (620, 90), (730, 200), (730, 720), (270, 720)], "#ffffff", INK, 16)
    m.polygon([(620, 90), (620, 200), (730, 200)], "#cfd8dc", INK, 12)
    m.text(500, 620, "?", 460, "#d32f2f")
    return m


def dir_missing():
    m = Metafile()
    frame(m, "Folder missing", "#d32f2f")
    folder(m, 200, 160, 600, 520)
    red_cross(m, 500, 470, 170)
    return m


def dir_empty():
    m = Metafile()
    frame(m, "Folder empty", "#e65100")
    folder(m, 200, 160, 600, 520, open_folder=True)
    return m


def folder_wmf():
    m = Metafile()
    frame(m, "Folder", "#5d4a00")
    folder(m, 180, 150, 640, 560)
    return m


METAFILES = {
    "errorWMF": error_wmf,
    "missingWMF": missing_wmf,
    "dirMissing": dir_missing,
    "dirEmpty": dir_empty,
    "folder": folder_wmf,
}
