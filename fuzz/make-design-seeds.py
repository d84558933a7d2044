#!/usr/bin/env python3
"""Writes the starting corpus of the .mrv fuzzer: small designs of one to four whole records."""
import os
import struct

root = os.path.dirname(os.path.abspath(__file__))
RECORD = 2616


def text(record, offset, size, value):
    data = value.encode("cp1252")[: size - 1]
    record[offset] = len(data)
    record[offset + 1 : offset + 1 + len(data)] = data


def screen(main, kind, top, bottom, back, back_kind, colour, fill, delay, sound="", sound_on=0):
    record = bytearray(RECORD)
    text(record, 0, 256, main)
    struct.pack_into("<II", record, 256, kind, 19)
    record[264] = 1
    text(record, 265, 256, top)
    text(record, 521, 101, "Arial")
    struct.pack_into("<I", record, 624, 42)
    record[628] = 1
    struct.pack_into("<II", record, 632, 0x00FFFF, 1)
    text(record, 640, 256, back)
    struct.pack_into("<III", record, 896, back_kind, 4, colour)
    text(record, 908, 256, bottom)
    text(record, 1164, 101, "Times New Roman")
    struct.pack_into("<I", record, 1268, 30)
    record[1273] = 1
    struct.pack_into("<IIII", record, 1276, 0x00FF00, 2, fill, delay)
    text(record, 1292, 256, sound)
    record[1548] = sound_on
    return bytes(record)


designs = {
    "one-built-in.mrv": [screen("dogrun", 4, "Hello", "World", "back2", 4, 0xFFFFFF, 0, 5)],
    "files-and-sound.mrv": [
        screen("C:\\pics\\dog.jpg", 6, "Top|two lines", "Bottom", "C:\\tiles\\a.gif", 6, 0, 1, 3,
               "C:\\sounds\\bark.wav", 1),
        screen("C:\\clip\\cat.wmf", 5, "Caf\u00e9", "", "", 2, 0x336699, 2, 0),
    ],
    "four-screens.mrv": [
        screen("dogrun", 4, "One", "1", "back1", 4, 0, 0, 1),
        screen("", 0, "Two", "2", "", 0, 0, 1, 2),
        screen("C:\\a.bmp", 6, "Three", "3", "", 2, 0xFF, 2, 3, "C:\\s.mp3", 1),
        screen("C:\\b.emf", 5, "Four", "4", "back39", 4, 0, 0, 4),
    ],
}

folder = os.path.join(root, "corpus", "design")
os.makedirs(folder, exist_ok=True)
for name, records in designs.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(b"".join(records))
