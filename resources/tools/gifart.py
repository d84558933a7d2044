"""The GIF resources: background tiles, background placeholders and the two window pictures."""

import gif
import tiles
from raster import Raster, hexrgb, mix


def folder_icon(r, x, y, w, h, open_folder=False):
    """A yellow folder, top left at (x, y)."""
    ink, back, front = hexrgb("#5d4a00"), hexrgb("#f0b400"), hexrgb("#ffd54f")
    r.rect(x, y, x + w * 0.45, y + h * 0.25, back)
    r.rect(x, y + h * 0.15, x + w, y + h, back)
    if open_folder:
        r.polygon([(x + w * 0.15, y + h * 0.4), (x + w + 0.5, y + h * 0.4), (x + w * 0.85, y + h),
                   (x, y + h)], front)
    else:
        r.rect(x, y + h * 0.3, x + w, y + h, front)
    r.frame(x, y + h * 0.15, x + w, y + h, ink)


def placeholder_tile(word, colour, symbol):
    r = Raster(64, 64, hexrgb("#f5f5f5"))
    r.frame(0, 0, 64, 64, hexrgb("#bdbdbd"))
    symbol(r)
    r.text_centred(32, 51, word, hexrgb(colour))
    return r


def cross(r, cx, cy, size, colour, thickness=3):
    r.line(cx - size, cy - size, cx + size, cy + size, colour, thickness)
    r.line(cx - size, cy + size, cx + size, cy - size, colour, thickness)


def error_symbol(r):
    r.ellipse(32, 24, 17, 17, hexrgb("#d32f2f"))
    cross(r, 32, 24, 8, hexrgb("#ffffff"))


def missing_symbol(r):
    r.polygon([(18, 6), (38, 6), (46, 14), (46, 44), (18, 44)], hexrgb("#607d8b"))
    r.polygon([(20, 8), (37, 8), (44, 15), (44, 42), (20, 42)], hexrgb("#ffffff"))
    r.text_centred(32, 18, "?", hexrgb("#d32f2f"), 2)


def dir_missing_symbol(r):
    folder_icon(r, 14, 8, 36, 30)
    cross(r, 32, 25, 8, hexrgb("#d32f2f"))


def dir_empty_symbol(r):
    folder_icon(r, 14, 8, 36, 30, open_folder=True)


def folder_symbol(r):
    folder_icon(r, 12, 8, 40, 34)


PLACEHOLDERS = {
    "errorGIF": ("ERROR", "#d32f2f", error_symbol),
    "missingGIF": ("MISSING", "#d32f2f", missing_symbol),
    "dirMisGIF": ("NO FOLDER", "#d32f2f", dir_missing_symbol),
    "dirEmptyGIF": ("EMPTY", "#e65100", dir_empty_symbol),
    "folderGIF": ("FOLDER", "#5d4a00", folder_symbol),
}


def screen_settings():
    """The banner of the Preferences window: a monitor with a picture, and its title."""
    r = Raster(180, 70)
    r.shade(lambda x, y: mix(hexrgb("#0d3c78"), hexrgb("#2f7fd6"), (x + y) / 250))
    r.rect(10, 10, 64, 50, hexrgb("#d9d9d0"))
    r.frame(10, 10, 64, 50, hexrgb("#202020"))
    r.rect(14, 14, 60, 44, hexrgb("#7ec8f5"))
    r.polygon([(14, 44), (28, 30), (38, 38), (48, 26), (60, 40), (60, 44)], hexrgb("#43a047"))
    r.ellipse(50, 20, 4, 4, hexrgb("#ffeb3b"))
    r.rect(32, 50, 42, 56, hexrgb("#b0b0a8"))
    r.rect(24, 56, 50, 60, hexrgb("#b0b0a8"))
    for dx, dy, colour in ((1, 1, hexrgb("#0a2240")), (0, 0, hexrgb("#ffffff"))):
        r.text(76 + dx, 12 + dy, "Screen", colour, 2)
        r.text(76 + dx, 36 + dy, "Settings", colour, 2)
    r.rect(76, 60, 172, 62, hexrgb("#ffd54f"))
    return r


def text_demo():
    """A text file of messages in an editor window: one message per line."""
    r = Raster(200, 104, hexrgb("#c0c0c0"))
    r.frame(0, 0, 200, 104, hexrgb("#404040"))
    r.rect(2, 2, 198, 14, hexrgb("#000080"))
    r.text(5, 4, "messages.txt - Notepad", hexrgb("#ffffff"))
    r.rect(186, 4, 195, 12, hexrgb("#c0c0c0"))
    r.text(188, 4, "x", hexrgb("#000000"))
    r.text(5, 17, "File Edit Search Help", hexrgb("#000000"))
    r.rect(3, 28, 197, 101, hexrgb("#ffffff"))
    lines = ["Happy Birthday, Ann!", "Lunch is at noon.", "Back in 5 minutes.", "Have a great day!",
             "Gone fishing..."]
    for i, line in enumerate(lines):
        r.text(6, 31 + i * 14, line, hexrgb("#000000"))
    r.rect(6 + 6 * len(lines[-1]), 31 + 4 * 14, 7 + 6 * len(lines[-1]), 39 + 4 * 14, hexrgb("#000000"))
    return r


def to_gif(raster):
    palette, indices = gif.quantize(raster.pixels)
    data = gif.encode(raster.width, raster.height, indices, palette)
    width, height, decoded = gif.decode_first_image(data)
    assert (width, height) == (raster.width, raster.height) and decoded == indices
    return data


def all_gifs(wanted):
    """(resource name, GIF bytes) of every GIF resource whose name is wanted."""
    for number, make in sorted(tiles.TILES.items()):
        name = "BACK%d" % number
        if wanted(name):
            raster = make()
            assert raster.width == tiles.SIZES.get(number, 64), name
            yield name, to_gif(raster)
    for name, (word, colour, symbol) in PLACEHOLDERS.items():
        if wanted(name):
            yield name, to_gif(placeholder_tile(word, colour, symbol))
    if wanted("ScrnSettings"):
        yield "ScrnSettings", to_gif(screen_settings())
    if wanted("textdemo"):
        yield "textdemo", to_gif(text_demo())
