#!/usr/bin/env python3
"""Writes the starting corpora of the GIF and BMP fuzzers: small valid files of every layout."""
import os
import random
import struct
import sys

root = os.path.dirname(os.path.abspath(__file__))


def lzw(pixels, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    codes, table, nxt, size, dnext, first = [], {}, end + 1, min_size + 1, end + 1, True

    def put(code):
        nonlocal size, dnext, first, table, nxt
        codes.append((code, size))
        if code == clear:
            size, dnext, first, table, nxt = min_size + 1, end + 1, True, {}, end + 1
        elif first:
            first = False
        elif dnext < 4096:
            dnext += 1
            if dnext >= (1 << size) and size < 12:
                size += 1

    put(clear)
    prefix = pixels[0]
    for p in pixels[1:]:
        if (prefix, p) in table:
            prefix = table[(prefix, p)]
            continue
        put(prefix)
        if nxt < 4096:
            table[(prefix, p)] = nxt
            nxt += 1
        if nxt == 4096:
            put(clear)
        prefix = p
    put(prefix)
    put(end)
    data, bits, held = bytearray(), 0, 0
    for code, n in codes:
        bits |= code << held
        held += n
        while held >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            held -= 8
    if held:
        data.append(bits)
    out = bytearray([min_size])
    for i in range(0, len(data), 255):
        out += bytes([len(data[i:i + 255])]) + data[i:i + 255]
    return bytes(out + b"\0")


def gif(w, h, bits, interlaced=False, version=b"89a", local=False, seed=0):
    rnd = random.Random(seed)
    pixels = [rnd.randrange(1 << bits) if rnd.random() < 0.3 else 0 for _ in range(w * h)]
    table = bytes(rnd.randrange(256) for _ in range(3 * (1 << bits)))
    out = b"GIF" + version + struct.pack("<HHBBB", w, h, 0xF0 | (bits - 1), 0, 0) + table
    packed = (0x40 if interlaced else 0) | ((0x80 | (bits - 1)) if local else 0)
    out += b"," + struct.pack("<HHHHB", 0, 0, w, h, packed) + (table if local else b"")
    if interlaced:
        rows = [pixels[r * w:(r + 1) * w] for r in range(h)]
        order = [r for s, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for r in range(s, h, step)]
        pixels = [p for r in order for p in rows[r]]
    return out + lzw(pixels, max(bits, 2)) + b";"


def bmp(w, h, bpp, compression=0, top_down=False, header=40, seed=0):
    rnd = random.Random(seed)
    colors = 1 << bpp if bpp <= 8 else 0
    if header == 12:
        info = struct.pack("<IHHHH", 12, w, h, 1, bpp)
        palette = b"".join(bytes(rnd.randrange(256) for _ in range(3)) for _ in range(colors))
    else:
        info = struct.pack("<IiiHHIIiiII", header, w, -h if top_down else h, 1, bpp, compression, 0, 2835, 2835,
                           colors, 0)
        if header > 40:
            info += struct.pack("<III", 0xF800, 0x07E0, 0x001F) if bpp == 16 else struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)
            info += b"\0" * (header - 52)
        palette = b"".join(bytes(rnd.randrange(256) for _ in range(3)) + b"\0" for _ in range(colors))
    if compression == 3 and header == 40:
        palette = struct.pack("<III", 0xF800, 0x07E0, 0x001F) if bpp == 16 else struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)
    if compression in (1, 2):
        pixels = bytearray()
        for _ in range(h):
            pixels += bytes([3, rnd.randrange(256), 0, 3, 1, 2, 3, 0, 0, 0])
        pixels += bytes([0, 2, 1, 1, 4, 7, 0, 1])
    else:
        stride = (w * bpp + 31) // 32 * 4
        pixels = bytes(rnd.randrange(256) for _ in range(stride * h))
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + bytes(pixels)


def write(folder, name, data):
    os.makedirs(os.path.join(root, "corpus", folder), exist_ok=True)
    with open(os.path.join(root, "corpus", folder, name), "wb") as f:
        f.write(data)


write("gif", "tiny.gif", gif(1, 1, 1))
write("gif", "87a.gif", gif(8, 8, 2, version=b"87a", seed=1))
write("gif", "sixteen.gif", gif(5, 3, 4, seed=2))
write("gif", "interlaced.gif", gif(9, 11, 3, interlaced=True, seed=3))
write("gif", "local.gif", gif(6, 4, 3, local=True, seed=4))
write("gif", "full-table.gif", gif(120, 100, 8, seed=5))
for bpp in (1, 4, 8, 16, 24, 32):
    write("bmp", f"rgb{bpp}.bmp", bmp(5, 3, bpp, seed=bpp))
write("bmp", "topdown8.bmp", bmp(6, 2, 8, top_down=True, seed=7))
write("bmp", "core8.bmp", bmp(3, 3, 8, header=12, seed=8))
write("bmp", "rle8.bmp", bmp(8, 4, 8, compression=1, seed=9))
write("bmp", "rle4.bmp", bmp(8, 4, 4, compression=2, seed=10))
write("bmp", "fields16.bmp", bmp(4, 2, 16, compression=3, seed=11))
write("bmp", "fields32-v5.bmp", bmp(4, 2, 32, compression=3, header=124, seed=12))
write("bmp", "fields16-v3.bmp", bmp(4, 2, 16, compression=3, header=56, seed=13))
