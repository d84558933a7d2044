"""A small GIF encoder: one image, global colour table, the image descriptor directly behind it.

The program's decoder reads only that layout, so no extension block is ever written.
"""

import struct


class _BitWriter:
    """Packs codes least significant bit first into 255-byte data sub-blocks."""

    def __init__(self):
        self.data = bytearray()
        self.bits = 0
        self.count = 0

    def write(self, code, size):
        self.bits |= code << self.count
        self.count += size
        while self.count >= 8:
            self.data.append(self.bits & 0xFF)
            self.bits >>= 8
            self.count -= 8

    def blocks(self):
        if self.count:
            self.data.append(self.bits & 0xFF)
        out = bytearray()
        for i in range(0, len(self.data), 255):
            chunk = self.data[i:i + 255]
            out.append(len(chunk))
            out += chunk
        out.append(0)
        return bytes(out)


def lzw_encode(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    writer = _BitWriter()
    table = {}
    next_code = end + 1
    size = min_code_size + 1

    def emit(code):
        nonlocal size
        writer.write(code, size)
        # The decoder adds its entry for a code one code later than we do, so the width grows
        # when the entry numbered next_code - 1 has been matched by both sides.
        if next_code >= (1 << size) and size < 12:
            size += 1

    emit(clear)
    prefix = indices[0]
    for pixel in indices[1:]:
        key = (prefix << 8) | pixel
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        # Stopping one entry short of a full table keeps the decoder from ever needing a clear
        # code straight after the last entry, which it would refuse before an end code.
        if next_code < 4095:
            table[key] = next_code
            next_code += 1
        else:
            writer.write(clear, size)
            table.clear()
            next_code = end + 1
            size = min_code_size + 1
        prefix = pixel
    emit(prefix)
    writer.write(end, size)
    return writer.blocks()


def encode(width, height, indices, palette):
    """GIF87a bytes of an image of palette indices; palette is a list of (r, g, b)."""
    assert len(indices) == width * height and 0 < len(palette) <= 256
    bits = max(1, (len(palette) - 1).bit_length())
    table = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    out = bytearray(b"GIF87a")
    out += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in table:
        out += bytes((r, g, b))
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
    min_code_size = max(2, bits)
    out.append(min_code_size)
    out += lzw_encode(indices, min_code_size)
    out += b";"
    return bytes(out)


def quantize(pixels, max_colours=256):
    """Palette and indices for a list of (r, g, b); median cut when there are too many colours."""
    unique = sorted(set(pixels))
    if len(unique) <= max_colours:
        palette = unique
    else:
        counts = {}
        for p in pixels:
            counts[p] = counts.get(p, 0) + 1
        boxes = [unique]
        while len(boxes) < max_colours:
            boxes.sort(key=lambda box: _spread(box)[0] if len(box) > 1 else -1)
            box = boxes.pop()
            if len(box) < 2:
                boxes.append(box)
                break
            channel = _spread(box)[1]
            box.sort(key=lambda c: c[channel])
            half = len(box) // 2
            boxes += [box[:half], box[half:]]
        palette = []
        for box in boxes:
            total = sum(counts[c] for c in box)
            palette.append(tuple(round(sum(c[i] * counts[c] for c in box) / total) for i in range(3)))
    lookup = {}
    indices = []
    for p in pixels:
        if p not in lookup:
            lookup[p] = min(range(len(palette)),
                            key=lambda i: sum((a - b) ** 2 for a, b in zip(p, palette[i])))
        indices.append(lookup[p])
    return palette, indices


def _spread(box):
    ranges = [max(c[i] for c in box) - min(c[i] for c in box) for i in range(3)]
    channel = max(range(3), key=lambda i: ranges[i])
    return ranges[channel], channel


def decode_first_image(data):
    """Pixel indices of the first image, decoded the way the program's decoder reads a GIF.

    Used to check every file the generator writes.
    """
    assert data[:3] == b"GIF"
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    assert packed & 0x80
    pos = 13 + 3 * (2 << (packed & 7))
    assert data[pos] == 0x2C, "image descriptor must follow the colour table"
    w, h, ipacked = struct.unpack_from("<HHB", data, pos + 5)
    pos += 10
    s = data[pos]
    pos += 1
    stream = bytearray()
    while data[pos]:
        stream += data[pos + 1:pos + 1 + data[pos]]
        pos += 1 + data[pos]
    clear, end = 1 << s, (1 << s) + 1
    bitpos = 0

    def read(size):
        nonlocal bitpos
        value = 0
        for i in range(size):
            byte = stream[(bitpos + i) >> 3]
            value |= ((byte >> ((bitpos + i) & 7)) & 1) << i
        bitpos += size
        return value

    out = []
    size = s + 1
    strings = {}
    next_free = maximum = 0
    prev = None
    code = read(size)
    while code != end:
        if code == clear:
            size = s + 1
            next_free = end + 1
            maximum = 1 << size
            strings = {i: [i] for i in range(clear)}
            code = read(size)
            while code == clear:
                code = read(size)
            assert code != end
            out += strings[code]
            prev = code
        else:
            if code < next_free:
                entry = strings[code]
                new = strings[prev] + [entry[0]]
            else:
                assert code == next_free, "bad code"
                new = strings[prev] + [strings[prev][0]]
                entry = new
            if next_free <= maximum and next_free < 4096:
                strings[next_free] = new
                next_free += 1
            out += entry
            prev = code
            if next_free >= maximum:
                if size < 12:
                    maximum *= 2
                    size += 1
        code = read(size)
        if next_free >= 4096 and code != clear:
            raise AssertionError("bad bit size")
    assert len(out) >= w * h
    return w, h, out[:w * h]
