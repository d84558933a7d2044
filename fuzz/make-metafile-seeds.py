#!/usr/bin/env python3
"""Writes the starting corpus of the metafile fuzzer: small WMF and EMF files that use every
record the player knows."""
import os
import struct

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "metafile")


def wmf_record(function, words=(), raw=b""):
    params = struct.pack("<%dh" % len(words), *words) + raw
    if len(params) % 2:
        params += b"\0"
    return struct.pack("<IH", 3 + len(params) // 2, function) + params


def color(c):
    return (c & 0xFFFF) - (0x10000 if c & 0x8000 else 0), c >> 16


def dib(bits_per_pixel):
    width, height = 3, 2
    colors = 1 << bits_per_pixel if bits_per_pixel <= 8 else 0
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits_per_pixel, 0, 0, 0, 0, 0, 0)
    table = b"".join(struct.pack("<BBBB", i * 40 % 256, i * 90 % 256, i * 150 % 256, 0) for i in range(colors))
    stride = (width * bits_per_pixel + 31) // 32 * 4
    return header + table + bytes((i * 37) % 256 for i in range(stride * height))


def wmf(body, placeable=True, objects=8):
    records = body + wmf_record(0)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(records) // 2, objects, 0, 0)
    out = header + records
    if placeable:
        out = struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, 0, 0, 1000, 800, 1440, 0, 0) + out
    return out


def wmf_all():
    r = [
        wmf_record(0x0103, (8,)), wmf_record(0x020B, (0, 0)), wmf_record(0x020C, (800, 1000)),
        wmf_record(0x020E, (400, 500)), wmf_record(0x020D, (0, 0)), wmf_record(0x020F, (5, 5)),
        wmf_record(0x0211, (1, 1)), wmf_record(0x0410, (1, 1, 1, 1)), wmf_record(0x0412, (2, 1, 2, 1)),
        wmf_record(0x0201, color(0x00FFFF)), wmf_record(0x0209, color(0x0000FF)), wmf_record(0x0102, (2,)),
        wmf_record(0x012E, (24,)), wmf_record(0x0106, (2,)), wmf_record(0x0104, (7,)),
        wmf_record(0x02FA, (1, 3, 0) + color(0x00FF00)), wmf_record(0x02FC, (2,) + color(0xFF0000) + (3,)),
        wmf_record(0x0142, (5, 0), dib(4)), wmf_record(0x00F7, (0x300, 0)),
        wmf_record(0x02FB, (-40, 0, 900, 0, 700), b"\1\1\1\0\0\0\0\0Times New Roman\0"),
        wmf_record(0x012D, (0,)), wmf_record(0x012D, (1,)), wmf_record(0x012D, (4,)), wmf_record(0x001E),
        wmf_record(0x0416, (700, 900, 100, 100)), wmf_record(0x0214, (10, 10)), wmf_record(0x0213, (200, 300)),
        wmf_record(0x041B, (300, 400, 100, 100)), wmf_record(0x0418, (500, 600, 100, 100)),
        wmf_record(0x061C, (40, 40, 300, 400, 100, 100)), wmf_record(0x0817, (0, 0, 0, 999, 400, 400, 0, 0)),
        wmf_record(0x081A, (400, 0, 0, 400, 400, 400, 0, 0)), wmf_record(0x0830, (200, 0, 0, 200, 400, 400, 0, 0)),
        wmf_record(0x041F, color(0x123456) + (50, 50)), wmf_record(0x0324, (4, 0, 0, 100, 0, 100, 100, 0, 100)),
        wmf_record(0x0325, (3, 0, 0, 500, 500, 900, 0)),
        wmf_record(0x0538, (2, 3, 3, 0, 0, 50, 0, 0, 50, 60, 60, 90, 60, 60, 90)),
        wmf_record(0x0521, (5,), b"Hello\0" + struct.pack("<hh", 100, 100)),
        wmf_record(0x0A32, (300, 300, 4, 6, 0, 0, 500, 400), b"Text" + struct.pack("<4h", 10, 10, 10, 10)),
        wmf_record(0x0127, (-1,)), wmf_record(0x01F0, (0,)), wmf_record(0x02FC, (0,) + color(0x808080) + (0,)),
        wmf_record(0x061D, (0, 0xF0, 100, 100, 0, 0)),
        wmf_record(0x0940, (0x20, 0xCC, 0, 0, 2, 3, 10, 10), dib(1)),
        wmf_record(0x0B41, (0x20, 0xCC, 2, 3, 0, 0, 300, 300, 500, 500), dib(8)),
        wmf_record(0x0F43, (0x20, 0xCC, 0, 2, 3, 0, 0, 200, 200, 600, 600), dib(24)),
        wmf_record(0x0F43, (0x20, 0xCC, 0, 2, 3, 0, 0, 200, 200, 600, 0), dib(32)),
        wmf_record(0x0626, (1, 2, 3)),
    ]
    return b"".join(r)


def emf_record(kind, values=(), raw=b""):
    body = b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values) + raw
    body += b"\0" * (-len(body) % 4)
    return struct.pack("<II", kind, 8 + len(body)) + body


def emf(records):
    body = b"".join(records) + emf_record(14, (0, 0, 20))
    header = struct.pack("<II4i4iIIIIHHIII2i2i", 1, 88, 0, 0, 500, 400, 0, 0, 13229, 10583, 0x464D4520,
                         0x10000, 88 + len(body), len(records) + 2, 8, 0, 0, 0, 0, 1920, 1080, 508, 286)
    return header + body


def emf_dib_record(kind, fixed, bits_per_pixel, tail=()):
    image = dib(bits_per_pixel)
    info = image[:40 + (4 << bits_per_pixel if bits_per_pixel <= 8 else 0)]
    bits = image[len(info):]
    size = 8 + 4 * (len(fixed) + 4 + len(tail))
    return emf_record(kind, tuple(fixed) + (size, len(info), size + len(info), len(bits)) + tuple(tail),
                      info + bits)


def emf_all():
    utf16 = "Wide text".encode("utf-16-le")
    return [
        emf_record(17, (8,)), emf_record(9, (1000, 800)), emf_record(11, (500, 400)), emf_record(10, (0, 0)),
        emf_record(12, (0, 0)), emf_record(31, (1, 1, 1, 1)), emf_record(32, (2, 1, 2, 1)),
        emf_record(35, struct.unpack("<6i", struct.pack("<6f", 1, 0.2, -0.2, 1, 5, 5))),
        emf_record(36, struct.unpack("<6i", struct.pack("<6f", 1, 0, 0, 1, 3, 3)) + (2,)),
        emf_record(25, (0x00FFFF,)), emf_record(24, (0xFF,)), emf_record(18, (1,)), emf_record(22, (6,)),
        emf_record(19, (1,)), emf_record(20, (13,)), emf_record(38, (1, 0, 3, 0, 0x00FF00)),
        emf_record(95, (2, 0, 0, 0, 0, 0x10000 | 0x200, 5, 0, 0xFF0000, 0, 0)),
        emf_record(39, (3, 2, 0x0000FF, 5)), emf_dib_record(94, (4, 0), 1),
        emf_record(82, (5, -30, 0, 450, 0, 400), b"\0\1\0\0\0\0\0\0" + "Arial".encode("utf-16-le") + b"\0" * 54),
        emf_record(49, (6, 0x300, 0)), emf_record(37, (1,)), emf_record(37, (3,)), emf_record(37, (5,)),
        emf_record(37, (0x80000000 | 5,)), emf_record(37, (3,)), emf_record(33), emf_record(30, (0, 0, 900, 700)),
        emf_record(27, (10, 10)), emf_record(54, (300, 200)), emf_record(43, (100, 100, 400, 300)),
        emf_record(42, (100, 100, 600, 500)), emf_record(44, (100, 100, 400, 300, 40, 40)),
        emf_record(45, (0, 0, 400, 400, 999, 0, 0, 0)), emf_record(46, (0, 0, 400, 400, 0, 200, 200, 0)),
        emf_record(47, (0, 0, 400, 400, 400, 0, 0, 400)), emf_record(55, (0, 0, 200, 200, 200, 0, 0, 200)),
        emf_record(15, (50, 50, 0x123456)),
        emf_record(3, (0, 0, 0, 0, 3, 0, 0, 100, 0, 50, 80)), emf_record(4, (0, 0, 0, 0, 2, 0, 0, 500, 500)),
        emf_record(2, (0, 0, 0, 0, 4, 0, 0, 10, 90, 90, 90, 100, 0)), emf_record(5, (0, 0, 0, 0, 3, 5, 5, 9, 9, 20, 0)),
        emf_record(6, (0, 0, 0, 0, 2, 40, 40, 70, 20)),
        emf_record(7, (0, 0, 0, 0, 2, 4, 2, 2, 0, 0, 9, 9, 20, 20, 30, 0)),
        emf_record(8, (0, 0, 0, 0, 2, 6, 3, 3, 0, 0, 90, 0, 0, 90, 100, 100, 190, 100, 100, 190)),
        emf_record(86, (0, 0, 0, 0, 3), struct.pack("<6h", 0, 0, 100, 0, 50, 80)),
        emf_record(87, (0, 0, 0, 0, 2), struct.pack("<4h", 0, 0, 300, 300)),
        emf_record(85, (0, 0, 0, 0, 4), struct.pack("<8h", 0, 0, 10, 90, 90, 90, 100, 0)),
        emf_record(88, (0, 0, 0, 0, 3), struct.pack("<6h", 5, 5, 9, 9, 20, 0)),
        emf_record(89, (0, 0, 0, 0, 2), struct.pack("<4h", 40, 40, 70, 20)),
        emf_record(90, (0, 0, 0, 0, 2, 4, 2, 2), struct.pack("<8h", 0, 0, 9, 9, 20, 20, 30, 0)),
        emf_record(91, (0, 0, 0, 0, 2, 6, 3, 3), struct.pack("<12h", 0, 0, 90, 0, 0, 90, 100, 100, 190, 100, 100, 190)),
        emf_record(59), emf_record(27, (10, 10)), emf_record(54, (100, 10)), emf_record(5, (0, 0, 0, 0, 3, 120, 50, 90, 90, 10, 100)),
        emf_record(61), emf_record(60), emf_record(63, (0, 0, 0, 0)), emf_record(59), emf_record(43, (0, 0, 50, 50)),
        emf_record(60), emf_record(62, (0, 0, 0, 0)), emf_record(59), emf_record(42, (0, 0, 50, 50)), emf_record(60),
        emf_record(64, (0, 0, 0, 0)), emf_record(59), emf_record(68),
        emf_record(84, (0, 0, 0, 0, 1, 0, 0, 200, 200, len("Wide text"), 76, 6, 190, 190, 400, 260, 0), utf16),
        emf_record(83, (0, 0, 0, 0, 1, 0, 0, 250, 250, 4, 76, 0, 0, 0, 0, 0, 0), b"ANSI"),
        emf_record(34, (-1,)), emf_record(75, (0, 5)), emf_record(40, (1,)),
        emf_dib_record(81, (0, 0, 0, 0, 10, 10, 0, 0, 3, 2), 8, (0, 0xCC0020, 200, 150)),
        emf_dib_record(80, (0, 0, 0, 0, 300, 10, 0, 0, 3, 2), 24, (0, 0, 2)),
        emf_record(76, (0, 0, 0, 0, 0, 0, 100, 100, 0xF00021, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)),
        emf_record(70, (8,), b"comment!"),
    ]


def main():
    os.makedirs(root, exist_ok=True)
    seeds = {
        "all-records.wmf": wmf(wmf_all()),
        "all-records-plain.wmf": wmf(wmf_all(), placeable=False),
        "all-records.emf": emf(emf_all()),
        "bare.wmf": wmf(b""),
    }
    for name, data in seeds.items():
        with open(os.path.join(root, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
