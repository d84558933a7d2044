#!/usr/bin/env python3
"""Makes every built-in resource of the program: clip-art and placeholder metafiles, background
tiles and placeholder GIFs, the window pictures and the clip-art list.

    python3 resources/tools/make_art.py [name ...]

With names, only those pictures are written.
"""

import pathlib
import sys

import clipart
import gifart
import imagelist
import placeholders

ROOT = pathlib.Path(__file__).resolve().parent.parent


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


# Every built-in metafile plays into a full screen in a few milliseconds only while it stays short.
MAX_RECORDS = 500


def write_metafile(name, metafile):
    assert metafile.inside(), name + " draws outside its canvas"
    assert metafile.record_count() <= MAX_RECORDS, name + " has too many records"
    write(ROOT / "wmf" / (name + ".wmf"), metafile.to_bytes())


def main(only):
    wanted = lambda name: not only or name in only
    for _, name in imagelist.CLIPART:
        if wanted(name):
            write_metafile(name, clipart.PICTURES[name]())
    for name, draw in placeholders.METAFILES.items():
        if wanted(name):
            write_metafile(name, draw())
    for name, data in gifart.all_gifs(wanted):
        write(ROOT / "gif" / (name + ".gif"), data)
    write(ROOT / "lst" / "imagelist.lst", imagelist.list_text())


if __name__ == "__main__":
    main(set(sys.argv[1:]))
