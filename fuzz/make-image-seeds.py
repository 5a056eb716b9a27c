#!/usr/bin/env python3
"""Writes the seed corpora of the bmp, icon and surface fuzz targets.

Every seed is a small valid file made here: bitmaps in the core and the
information header forms at every depth, with palettes, bit fields and
top-down rows; icon files with bitmap and PNG images; small Windows programs
(PE32 and PE32+) holding icon resources; surface files with cells, fonts,
colours, icon references and a background bitmap.

    python3 fuzz/make-image-seeds.py        # rewrites fuzz/corpus/{bmp,icon,surface}/seed-*
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as out:
        out.write(data)


# Bitmaps.

def stride(width, bits):
    return ((width * bits + 31) // 32) * 4


def pixel_rows(width, height, bits):
    """Rows of a simple pattern, each padded to four bytes."""
    rows = b""
    for y in range(height):
        row = bytearray(stride(width, bits))
        for x in range(width):
            v = (x * 7 + y * 13) & 0xFF
            if bits == 1:
                if (x + y) & 1:
                    row[x // 8] |= 0x80 >> (x % 8)
            elif bits == 4:
                row[x // 2] |= (v & 0xF) << (0 if x & 1 else 4)
            elif bits == 8:
                row[x] = v
            elif bits == 16:
                struct.pack_into("<H", row, 2 * x, (v << 7) ^ (y << 2) ^ x)
            elif bits == 24:
                row[3 * x:3 * x + 3] = bytes((v, 255 - v, (x * y) & 0xFF))
            elif bits == 32:
                row[4 * x:4 * x + 4] = bytes((v, 255 - v, (x * y) & 0xFF, 0))
        rows += bytes(row)
    return rows


def palette(count, core):
    entries = b""
    for i in range(count):
        rgb = bytes(((i * 37) & 0xFF, (i * 91) & 0xFF, (255 - i * 17) & 0xFF))
        entries += rgb if core else rgb + b"\0"
    return entries


def info_header(width, height, bits, compression=0, xppm=0, yppm=0, used=0, size=40):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression,
                         stride(width, bits) * abs(height), xppm, yppm, used, 0)
    return header + bytes(size - 40)


def bmp(dib):
    return struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, 14) + dib


def info_bmp(width, height, bits, used=0, xppm=3780, yppm=3780, compression=0, masks=b""):
    count = used if used else (1 << bits if bits <= 8 else 0)
    rows = pixel_rows(width, abs(height), bits)
    return bmp(info_header(width, height, bits, compression, xppm, yppm, used) + masks +
               palette(count, False) + rows)


def core_bmp(width, height, bits):
    count = 1 << bits if bits <= 8 else 0
    header = struct.pack("<IHHHH", 12, width, height, 1, bits)
    return bmp(header + palette(count, True) + pixel_rows(width, height, bits))


def make_bmp_seeds():
    write("bmp", "info-1bit", info_bmp(8, 8, 1))
    write("bmp", "info-4bit-odd-width", info_bmp(7, 5, 4))
    write("bmp", "info-8bit-short-palette", info_bmp(5, 3, 8, used=4))
    write("bmp", "info-8bit-72dpi", info_bmp(6, 4, 8, xppm=2835, yppm=2835))
    write("bmp", "info-16bit", info_bmp(4, 4, 16))
    write("bmp", "info-16bit-565", info_bmp(5, 3, 16, compression=3,
                                            masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
    write("bmp", "info-24bit", info_bmp(3, 3, 24))
    write("bmp", "info-24bit-192dpi", info_bmp(20, 10, 24, xppm=7560, yppm=7560))
    write("bmp", "info-24bit-vertical-resolution", info_bmp(4, 2, 24, xppm=0, yppm=7560))
    write("bmp", "info-24bit-no-resolution", info_bmp(4, 2, 24, xppm=0, yppm=0))
    write("bmp", "info-32bit-top-down", info_bmp(2, -2, 32))
    write("bmp", "info-32bit-bitfields", info_bmp(3, 2, 32, compression=3,
                                                  masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)))
    write("bmp", "info-wide-fine", info_bmp(200, 1, 1, xppm=100000, yppm=100000))
    write("bmp", "core-1bit", core_bmp(9, 3, 1))
    write("bmp", "core-4bit", core_bmp(3, 3, 4))
    write("bmp", "core-8bit", core_bmp(4, 2, 8))
    write("bmp", "core-24bit", core_bmp(2, 3, 24))
    v5 = info_header(3, 2, 24, size=124) + pixel_rows(3, 2, 24)
    write("bmp", "v5-24bit", bmp(v5))
    write("bmp", "header-only", b"BM" + bytes(12))


# Icons.

def png(width, height):
    raw = b""
    for y in range(height):
        raw += b"\0" + b"".join(bytes(((x * 16) & 0xFF, (y * 16) & 0xFF, 128, 255 if (x + y) % 3 else 100))
                                for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def icon_dib(size, bits, alpha=False):
    """An icon image: information header with a doubled height, colours, AND mask."""
    count = 1 << bits if bits <= 8 else 0
    rows = bytearray(pixel_rows(size, size, bits))
    if alpha and bits == 32:
        for i in range(3, len(rows), 4):
            rows[i] = (i * 5) & 0xFF
    mask = b""
    for y in range(size):
        row = bytearray(stride(size, 1))
        for x in range(size):
            if x == 0 or y == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, 0, 0, 0, 0, 0)
    return header + palette(count, False) + bytes(rows) + mask


def ico(images):
    """images: (width, height, bits, data)"""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for width, height, bits, data in images:
        out += struct.pack("<BBBBHHII", width & 0xFF, height & 0xFF, 0, 0, 1, bits, len(data), offset + len(body))
        body += data
    return out + body


def pe(groups, plus=False):
    """A Windows program with one resource section holding icon groups.

    groups: a list of icons, each a list of image data; images are numbered
    from 1 across the groups."""
    icons = []     # (id, data)
    group_data = []
    next_id = 1
    for images in groups:
        entries = b""
        for data in images:
            size = 16 if len(data) < 2000 else 32
            entries += struct.pack("<BBBBHHIH", size, size, 0, 0, 1, 32, len(data), next_id)
            icons.append((next_id, data))
            next_id += 1
        group_data.append(struct.pack("<HHH", 0, 1, len(images)) + entries)

    section_rva = 0x1000
    # Directory layout: root, two type directories, one name directory per
    # resource, one language directory per resource, data entries, data.
    resources = [(3, i, d) for i, d in icons] + [(14, n + 1, d) for n, d in enumerate(group_data)]
    root_size = 16 + 8 * 2
    type_sizes = {3: 16 + 8 * len(icons), 14: 16 + 8 * len(group_data)}
    at = root_size
    type_at = {3: at, 14: at + type_sizes[3]}
    at += type_sizes[3] + type_sizes[14]
    lang_at = []
    for _ in resources:
        lang_at.append(at)
        at += 16 + 8
    entry_at = []
    for _ in resources:
        entry_at.append(at)
        at += 16
    data_at = []
    for _, _, data in resources:
        data_at.append(at)
        at += (len(data) + 3) & ~3
    blob = bytearray(at)

    def directory(offset, ids_and_targets):
        struct.pack_into("<IIHHHH", blob, offset, 0, 0, 0, 0, 0, len(ids_and_targets))
        for i, (ident, target) in enumerate(ids_and_targets):
            struct.pack_into("<II", blob, offset + 16 + 8 * i, ident, target)

    directory(0, [(3, 0x80000000 | type_at[3]), (14, 0x80000000 | type_at[14])])
    for kind in (3, 14):
        items = [(ident, 0x80000000 | lang_at[k]) for k, (t, ident, _) in enumerate(resources) if t == kind]
        directory(type_at[kind], items)
    for k, (_, _, data) in enumerate(resources):
        directory(lang_at[k], [(1033, entry_at[k])])
        struct.pack_into("<IIII", blob, entry_at[k], section_rva + data_at[k], len(data), 0, 0)
        blob[data_at[k]:data_at[k] + len(data)] = data

    optional_size = 240 if plus else 224
    headers = bytearray(0x200)
    headers[0:2] = b"MZ"
    struct.pack_into("<I", headers, 0x3C, 0x40)
    struct.pack_into("<4sHHIIIHH", headers, 0x40, b"PE\0\0", 0x8664 if plus else 0x14C, 1, 0, 0, 0,
                     optional_size, 0x2102)
    optional = 0x40 + 24
    struct.pack_into("<H", headers, optional, 0x20B if plus else 0x10B)
    count_at, dirs_at = (108, 112) if plus else (92, 96)
    struct.pack_into("<I", headers, optional + count_at, 16)
    struct.pack_into("<II", headers, optional + dirs_at + 16, section_rva, len(blob))
    section = optional + optional_size
    raw_size = (len(blob) + 0x1FF) & ~0x1FF
    struct.pack_into("<8sIIII", headers, section, b".rsrc", len(blob), section_rva, raw_size, 0x200)
    return bytes(headers) + bytes(blob) + bytes(raw_size - len(blob))


def make_icon_seeds():
    write("icon", "ico-32bit-alpha", ico([(16, 16, 32, icon_dib(16, 32, alpha=True))]))
    write("icon", "ico-4bit-8bit-masks", ico([(32, 32, 4, icon_dib(32, 4)), (16, 16, 8, icon_dib(16, 8))]))
    write("icon", "ico-1bit", ico([(16, 16, 1, icon_dib(16, 1))]))
    write("icon", "ico-24bit", ico([(8, 8, 24, icon_dib(8, 24))]))
    write("icon", "ico-png", ico([(16, 16, 32, png(16, 16))]))
    write("icon", "ico-png-and-bmp", ico([(24, 24, 32, png(24, 24)), (16, 16, 32, icon_dib(16, 32))]))
    write("icon", "pe32-two-groups", pe([[icon_dib(16, 32, alpha=True), icon_dib(16, 4)], [png(16, 16)]]))
    write("icon", "pe32plus-one-group", pe([[icon_dib(16, 8)]], plus=True))


# Surfaces.  The fuzz target puts "paper.bmp", "key.ico" and "keys.exe"
# beside the file it reads, so these references resolve.

SURFACE_HEAD = """[Template]
Dimention={w},{h}
Resolution={res}
{inner}Count={count}
Style={style}
{bitmap}BkgndBmpContainer={area}
DefaultFont=DejaVu Sans,10,700,0,0,0,0
DefaultTextColor=20,40,90
"""

CELL = """
[FKey.{n:02d}]
ID={id}
{font}TextColor={color}
TextRect={text}
ActiveRect={active}
Alignment={align}
{icon}Alias={alias}
Count=1

[FKey.{n:02d}.01]
Type=3
ExtraType=0
Ctrl=1
Alt=0
Shift=0
char=83
"""


def surface(cells, w=6000, h=4500, res=1000, style=11, bitmap="paper.bmp", area="600,600,5400,3900",
            inner="600,600,5400,3900"):
    text = SURFACE_HEAD.format(w=w, h=h, res=res, count=len(cells), style=style,
                               inner="InnerRectangle=%s\n" % inner if inner else "",
                               bitmap="BkgndBmp=%s\n" % bitmap if bitmap else "", area=area)
    for n, cell in enumerate(cells, 1):
        text += CELL.format(n=n, **cell)
    return text.replace("\n", "\r\n").encode()


def cell(n, icon="key.ico,0", font="", align=0):
    x = 150 + 900 * n
    return dict(id=100 + n, font="TextFont=%s\n" % font if font else "", color="20,40,90" if n % 2 else "-1",
                text="%d,3000,%d,3300" % (x + 400, x + 1100), active="%d,2800,%d,3500" % (x, x + 300),
                align=align, icon="IconFile=%s\n" % icon if icon else "", alias="Key %d" % n)


def make_surface_seeds():
    write("surface", "centred-icons", surface([cell(0), cell(1, font="DejaVu Serif,12,400,1,0,0,0"),
                                               cell(2, icon="keys.exe,1", align=3)], style=0x1000B))
    write("surface", "tiled-working-area", surface([cell(0, icon=""), cell(1, icon="keys.exe,0")], style=8 | 2))
    write("surface", "stretched-no-inner", surface([cell(0, align=2)], style=0x20000, inner=None))
    write("surface", "no-bitmap", surface([cell(0, icon="missing.ico,3"), cell(1, align=1)], bitmap=None,
                                          res=500, w=4000, h=3000))
    write("surface", "png-icon-small-frame", surface([cell(0, icon="key.ico,1")], w=300, h=200, res=100,
                                                     area="0,0,300,200", style=0x10003))


if __name__ == "__main__":
    make_bmp_seeds()
    make_icon_seeds()
    make_surface_seeds()
