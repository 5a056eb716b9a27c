#!/usr/bin/env python3
"""Compares two 8-bit RGB or RGBA PNG files (non-interlaced), as written by
the two hosts' render command: same size, the given pixels of the expected
colours in both, and at least the given share of identical pixels (text is
laid out by different engines, so it may differ by a few pixels).

Usage: compare-png.py A.png B.png MIN_SHARE [X,Y=RRGGBB ...]
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG')
    at, idat, header = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = struct.unpack('>I', data[at + 8 + length:at + 12 + length])[0]
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f'{path}: bad CRC in {kind!r}')
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f'{path}: unsupported format {header}')
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append([(line[x] << 16) | (line[x + 1] << 8) | line[x + 2] for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def main():
    a, b, share = sys.argv[1], sys.argv[2], float(sys.argv[3])
    wa, ha, pa = read_png(a)
    wb, hb, pb = read_png(b)
    failures = []
    if (wa, ha) != (wb, hb):
        failures.append(f'sizes differ: {wa}x{ha} and {wb}x{hb}')
    else:
        same = sum(x == y for ra, rb in zip(pa, pb) for x, y in zip(ra, rb))
        measured = same / (wa * ha)
        print(f'compare-png: {measured:.4f} of the pixels are the same')
        if measured < share:
            failures.append(f'only {measured:.4f} of the pixels are the same (at least {share} wanted)')
    for check in sys.argv[4:]:
        where, colour = check.split('=')
        x, y = map(int, where.split(','))
        for name, pixels in ((a, pa), (b, pb)):
            if pixels[y][x] != int(colour, 16):
                failures.append(f'{name}: pixel ({x},{y}) is {pixels[y][x]:06X}, not {colour}')
    for failure in failures:
        print('compare-png:', failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
