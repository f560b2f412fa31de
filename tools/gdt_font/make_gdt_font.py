#!/usr/bin/env python3
"""Writes KestroGDT.ttf, the program's GD&T symbol font: 37 symbols drawn as
strokes of a fixed width on a 1000-unit square, each stroke turned into
filled outlines, at the characters that "gdt.ini" names (codes 161 to 197,
text bytes in Mac Roman, so the font maps their Unicode characters).

The TrueType tables are written directly with the standard library, so the
build needs nothing but Python; run it by hand when a symbol changes and
commit the font:  make_gdt_font.py resources/fonts/KestroGDT.ttf
"""
import math
import struct
import sys

EM = 1000
W = 70            # stroke width
ASC, DESC = 800, 200
FIRST_CODE = 161

# --- strokes -------------------------------------------------------------
# A symbol is a list of strokes: ("l", [(x, y), ...]) a polyline, ("c", cx, cy,
# r) a circle, ("a", cx, cy, r, a0, a1) an arc in degrees.

def circle(cx, cy, r):
    return ("c", cx, cy, r)

def line(*pts):
    return ("l", list(pts))

def arc(cx, cy, r, a0, a1):
    return ("a", cx, cy, r, a0, a1)

# Letters on a 0..400 by 0..600 box, placed by `letter(ch, x0, y0, s)`.
LETTERS = {
    "C": [arc(200, 300, 200, 45, 315)],
    "R": [line((0, 0), (0, 600), (250, 600)), arc(250, 450, 150, -90, 90), line((250, 300), (0, 300)),
          line((180, 300), (380, 0))],
    "S": [arc(200, 450, 150, 0, 270), arc(200, 150, 150, 180, 450)],
    "F": [line((0, 0), (0, 600), (380, 600)), line((0, 320), (280, 320))],
    "L": [line((0, 600), (0, 0), (380, 0))],
    "M": [line((0, 0), (0, 600), (200, 250), (400, 600), (400, 0))],
    "P": [line((0, 0), (0, 600), (250, 600)), arc(250, 450, 150, -90, 90), line((250, 300), (0, 300))],
    "T": [line((0, 600), (400, 600)), line((200, 600), (200, 0))],
}

def letter(ch, x0, y0, s):
    out = []
    for st in LETTERS[ch]:
        if st[0] == "l":
            out.append(("l", [(x0 + s * x, y0 + s * y) for x, y in st[1]]))
        else:
            _, cx, cy, r, a0, a1 = st
            out.append(("a", x0 + s * cx, y0 + s * cy, s * r, a0, a1))
    return out

def word(text, cx, cy, s):
    width = len(text) * 400 * s + (len(text) - 1) * 120 * s
    x = cx - width / 2
    out = []
    for ch in text:
        out += letter(ch, x, cy - 300 * s, s)
        x += 520 * s
    return out

def circled(ch):
    return [circle(500, 350, 330)] + letter(ch, 500 - 200 * 0.6, 350 - 300 * 0.6, 0.6)

def arrowhead(tip, back):
    (tx, ty), (bx, by) = tip, back
    dx, dy = tx - bx, ty - by
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    a = (tx - 130 * ux + 70 * px, ty - 130 * uy + 70 * py)
    b = (tx - 130 * ux - 70 * px, ty - 130 * uy - 70 * py)
    return line(a, tip, b)

SYMBOLS = [
    # PlusMinus
    [line((150, 450), (850, 450)), line((500, 100 + 0), (500, 800)), line((150, 0), (850, 0))],
    # Between
    [line((100, 350), (900, 350)), arrowhead((100, 350), (300, 350)), arrowhead((900, 350), (700, 350))],
    # CtrBore
    [line((150, 650), (150, 100), (850, 100), (850, 650))],
    # Diameter
    [circle(500, 350, 280), line((200, 0), (800, 700))],
    # ContRadius
    word("CR", 500, 350, 0.8),
    # ModFreeState
    circled("F"),
    # SphDiameter
    letter("S", 40, 50, 0.75) + [circle(700, 350, 220), line((470, 50), (930, 650))],
    # SphRadius
    word("SR", 500, 350, 0.8),
    # Radius
    letter("R", 300, 50, 1.0),
    # ModLeastMC
    circled("L"),
    # ModMaxMC
    circled("M"),
    # DimOrigin
    [circle(250, 350, 150), line((400, 350), (900, 350))],
    # ProjTolZone
    circled("P"),
    # RegardlessFS
    circled("S"),
    # StatTol
    [line((100, 350), (250, 650), (750, 650), (900, 350), (750, 50), (250, 50), (100, 350))] + word("ST", 500, 350, 0.45),
    # TangentPln
    circled("T"),
    # NumTimes
    [line((200, 100), (800, 700)), line((200, 700), (800, 100))],
    # AllAround
    [circle(500, 350, 300)],
    # DepthDeep
    [line((150, 650), (850, 650)), line((500, 650), (500, 50)), arrowhead((500, 50), (500, 300))],
    # CtrSink
    [line((150, 650), (500, 100), (850, 650))],
    # Flatness
    [line((100, 150), (700, 150), (900, 550), (300, 550), (100, 150))],
    # Straightness
    [line((100, 350), (900, 350))],
    # Circularity
    [circle(500, 350, 300)],
    # Cylindricity
    [circle(500, 350, 230), line((150, 50), (400, 650)), line((600, 50), (850, 650))],
    # Angularity
    [line((850, 650), (150, 100), (850, 100))],
    # Perpendicularity
    [line((100, 100), (900, 100)), line((500, 100), (500, 700))],
    # Parallelism
    [line((150, 100), (450, 650)), line((550, 100), (850, 650))],
    # Position
    [circle(500, 350, 230), line((150, 350), (850, 350)), line((500, 0), (500, 700))],
    # ProfileSurf
    [arc(500, 150, 350, 0, 180), line((150, 150), (850, 150))],
    # ProfileLine
    [arc(500, 150, 350, 0, 180)],
    # CircRunout
    [line((200, 100), (800, 650)), arrowhead((800, 650), (600, 467))],
    # TotRunout
    [line((100, 100), (900, 100)), line((150, 100), (500, 650)), line((500, 100), (850, 650)),
     arrowhead((500, 650), (380, 461)), arrowhead((850, 650), (730, 461))],
    # Symmetry
    [line((300, 600), (700, 600)), line((100, 350), (900, 350)), line((300, 100), (700, 100))],
    # Concentricity
    [circle(500, 350, 320), circle(500, 350, 150)],
    # Square
    [line((150, 50), (850, 50), (850, 650), (150, 650), (150, 50))],
    # ConicalTaper
    [line((100, 350), (900, 350)), line((200, 650), (800, 450)), line((200, 50), (800, 250))],
    # Slope
    [line((100, 100), (900, 100), (100, 550), (100, 100))],
]
assert len(SYMBOLS) == 37

# --- outlines ------------------------------------------------------------

def segment_box(a, b, w):
    (x0, y0), (x1, y1) = a, b
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1
    ux, uy = dx / n, dy / n
    px, py = -uy * w / 2, ux * w / 2
    # Extended by half the width so that joints close.
    x0 -= ux * w / 2; y0 -= uy * w / 2; x1 += ux * w / 2; y1 += uy * w / 2
    return [(x0 + px, y0 + py), (x1 + px, y1 + py), (x1 - px, y1 - py), (x0 - px, y0 - py)]

def clockwise(pts):
    area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts)))
    return pts if area < 0 else pts[::-1]

def ring(cx, cy, r, a0=0.0, a1=360.0):
    n = max(8, int(abs(a1 - a0) / 7.5))
    outer = [(cx + (r + W / 2) * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
              cy + (r + W / 2) * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
    inner = [(cx + (r - W / 2) * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
              cy + (r - W / 2) * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
    return outer, inner

def contours(symbol):
    out = []
    for st in symbol:
        if st[0] == "l":
            pts = st[1]
            for a, b in zip(pts, pts[1:]):
                out.append(clockwise(segment_box(a, b, W)))
        elif st[0] == "c":
            outer, inner = ring(st[1], st[2], st[3])
            out.append(clockwise(outer[:-1]))
            out.append(clockwise(inner[:-1])[::-1])
        else:
            _, cx, cy, r, a0, a1 = st
            outer, inner = ring(cx, cy, r, a0, a1)
            # The band as one closed outline: along the outer edge, back
            # along the inner one.
            out.append(clockwise(outer + inner[::-1]))
    return [[(int(round(x)), int(round(y - 0))) for x, y in c] for c in out]

def glyf_entry(cs):
    if not cs:
        return b""
    pts = [p for c in cs for p in c]
    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
    data = struct.pack(">hhhhh", len(cs), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in cs:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)
    data += bytes([1] * len(pts))  # on-curve, long coordinates
    x = y = 0
    for px, _ in pts:
        data += struct.pack(">h", px - x); x = px
    for _, py in pts:
        data += struct.pack(">h", py - y); y = py
    if len(data) % 2:
        data += b"\0"
    return data, (min(xs), min(ys), max(xs), max(ys)), len(pts), len(cs)

# --- tables --------------------------------------------------------------

def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF

def build(path):
    glyphs = [b"", b""]  # .notdef, space
    boxes = [(0, 0, 0, 0), (0, 0, 0, 0)]
    maxp_pts = maxp_cts = 0
    for sym in SYMBOLS:
        data, box, npts, ncts = glyf_entry(contours(sym))
        glyphs.append(data); boxes.append(box)
        maxp_pts = max(maxp_pts, npts); maxp_cts = max(maxp_cts, ncts)
    glyf = b""; loca = []
    for g in glyphs:
        loca.append(len(glyf)); glyf += g
    loca.append(len(glyf))
    loca_t = b"".join(struct.pack(">I", o) for o in loca)
    n = len(glyphs)
    xmin = min(b[0] for b in boxes[2:]); ymin = min(b[1] for b in boxes[2:])
    xmax = max(b[2] for b in boxes[2:]); ymax = max(b[3] for b in boxes[2:])
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, EM, 0, 0,
                       xmin, ymin, xmax, ymax, 0, 8, 2, 1, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASC, -DESC, 0, EM, 0, xmin, EM - xmax, xmax, 1, 0, 0,
                       0, 0, 0, 0, n)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n, maxp_pts, maxp_cts, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = b"".join(struct.pack(">Hh", EM, boxes[i][0]) for i in range(n))
    # cmap: the Unicode characters of the Mac Roman bytes, and space.
    chars = {0x20: 1}
    for i in range(len(SYMBOLS)):
        chars[ord(bytes([FIRST_CODE + i]).decode("mac_roman"))] = 2 + i
    codes = sorted(chars)
    segs = [(c, c, chars[c]) for c in codes] + [(0xFFFF, 0xFFFF, 0)]
    segx2 = 2 * len(segs)
    sr = 2 * 2 ** int(math.log2(len(segs)))
    sub = struct.pack(">HHHHHHH", 4, 0, 0, segx2, sr, int(math.log2(sr // 2)), segx2 - sr)
    sub += b"".join(struct.pack(">H", e) for _, e, _ in segs) + b"\0\0"
    sub += b"".join(struct.pack(">H", s) for s, _, _ in segs)
    sub += b"".join(struct.pack(">h", (g - s) if g else 1) for s, _, g in segs)
    sub += b"\0\0" * len(segs)
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    names = {1: "KestroGDT", 2: "Regular", 3: "KestroGDT Regular", 4: "KestroGDT", 6: "KestroGDT"}
    recs = b""; strings = b""
    for nid, text in sorted(names.items()):
        enc = text.encode("utf-16-be")
        recs += struct.pack(">HHHHHH", 3, 1, 0x409, nid, len(enc), len(strings))
        strings += enc
    name = struct.pack(">HHH", 0, len(names), 6 + len(recs)) + recs + strings
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    os2 = struct.pack(">HhHHHhhhhhhhhhhh", 3, EM, 400, 5, 0, 650, 700, 0, 140, 650, 700, 0, 480, 50, 300, 0)
    os2 += bytes(10) + struct.pack(">IIII", 1, 0, 0, 0) + b"KSTR" + struct.pack(">HHH", 0x40, 0x20, 0xF000)
    os2 += struct.pack(">hhhHH", ASC, -DESC, 0, ASC, DESC) + struct.pack(">II", 1, 0)
    os2 += struct.pack(">hhHHH", 500, 700, 0, 0x20, 1)
    tables = {b"OS/2": os2, b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
              b"loca": loca_t, b"maxp": maxp, b"name": name, b"post": post}
    tags = sorted(tables)
    nt = len(tags)
    es = int(math.log2(nt)); sr = 16 * 2 ** es
    out = struct.pack(">IHHHH", 0x00010000, nt, sr, es, nt * 16 - sr)
    offset = 12 + 16 * nt
    dir_ = b""; body = b""
    for t in tags:
        data = tables[t]
        dir_ += struct.pack(">4sIII", t, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(out + dir_ + body)
    # head.checkSumAdjustment
    hoff = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b"head")])
    adj = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[hoff + 8:hoff + 12] = struct.pack(">I", adj)
    with open(path, "wb") as f:
        f.write(font)

if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else "KestroGDT.ttf")
