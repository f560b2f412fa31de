#!/usr/bin/env python3
"""Converts the single-stroke Roman glyphs of Debian's hershey-fonts-data into
the stick font file "plotter.txt" (font 32000).

Run once by hand when the font is to be made again; the build uses the
committed resources/plotter.txt and needs no package:

    python3 tools/make_stick_font.py [/usr/share/hershey-fonts/futural.jhf] > resources/plotter.txt

Glyph coordinates are written in text heights: the capital height is 1, y
runs up from the baseline, x from the glyph's left edge. Every stroke is a
polyline (point kind 1); a stroke longer than 20 points is split into pieces
that share their end points, since a text's copy of a glyph holds 20 points
a contour, and a glyph keeps at most 10 strokes. Besides ASCII the Mac Roman
characters that drawings use are composed from the same strokes: the degree
sign 0xA1, the diameter sign 0xAF, plus-minus 0xB1, micro 0xB5 and the
letters with diaeresis, acute, grave and circumflex of the western languages.
"""
import sys

CAP = 21.0          # capital height of the source glyphs, in source units
MAX_POINTS = 20
MAX_STROKES = 10


def read_jhf(path):
    glyphs = {}
    code = 32
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    buf = ""
    for line in lines:
        if not line.strip():
            continue
        if buf:
            buf += line
        else:
            buf = line
        count = int(buf[5:8])
        if len(buf) - 8 < 2 * count:
            continue  # the glyph goes on in the next line
        body = buf[8:8 + 2 * count]
        buf = ""
        left, right = ord(body[0]) - 82, ord(body[1]) - 82
        strokes, cur = [], []
        for i in range(2, len(body), 2):
            pair = body[i:i + 2]
            if pair == " R":
                if cur:
                    strokes.append(cur)
                cur = []
                continue
            x, y = ord(pair[0]) - 82, ord(pair[1]) - 82
            cur.append(((x - left) / CAP, (9 - y) / CAP))
        if cur:
            strokes.append(cur)
        glyphs[code] = ((right - left) / CAP, strokes)
        code += 1
    return glyphs


def moved(strokes, dx, dy, s=1.0):
    return [[(x * s + dx, y * s + dy) for x, y in st] for st in strokes]


def width_of(strokes):
    xs = [x for st in strokes for x, _ in st]
    return (min(xs), max(xs)) if xs else (0.0, 0.0)


def compose(glyphs):
    out = dict((c, g) for c, g in glyphs.items() if 32 <= c <= 126)
    adv_o, o = glyphs[ord("o")]
    adv_O, O = glyphs[ord("O")]
    adv_p, plus = glyphs[ord("+")]
    _, minus = glyphs[ord("-")]
    # Degree: a small "o" raised to the capital line.
    lo, hi = width_of(o)
    s = 0.45
    out[0xA1] = (s * (hi - lo) + 0.25, moved(o, 0.1 - lo * s, 1.0 - 0.66 * s, s))
    # Diameter: "O" with a stroke through it.
    lo, hi = width_of(O)
    out[0xAF] = (adv_O, O + [[(lo - 0.05, -0.05), (hi + 0.05, 1.05)]])
    # Plus-minus: "+" raised, a "-" on the baseline.
    ys = [y for st in plus for _, y in st]
    dy = 0.3 - min(ys)
    out[0xB1] = (adv_p, moved(plus, 0, dy) + moved(minus, 0, -min(y for st in minus for _, y in st) + 0.05))
    # Micro: "u" with a descender on its left.
    adv_u, u = glyphs[ord("u")]
    lo, _ = width_of(u)
    out[0xB5] = (adv_u, u + [[(lo, 0.667), (lo, -0.333)]])

    def accented(base, mark):
        adv, strokes = glyphs[ord(base)]
        lo, hi = width_of(strokes)
        top = max(y for st in strokes for _, y in st)
        mid = (lo + hi) / 2
        y0 = top + 0.1
        if mark == "diaeresis":
            add = [[(mid - 0.14, y0), (mid - 0.14, y0 + 0.05)], [(mid + 0.14, y0), (mid + 0.14, y0 + 0.05)]]
        elif mark == "acute":
            add = [[(mid - 0.05, y0), (mid + 0.12, y0 + 0.2)]]
        elif mark == "grave":
            add = [[(mid + 0.05, y0), (mid - 0.12, y0 + 0.2)]]
        else:  # circumflex
            add = [[(mid - 0.15, y0), (mid, y0 + 0.17), (mid + 0.15, y0)]]
        return (adv, strokes + add)

    table = {
        0x80: ("A", "diaeresis"), 0x83: ("E", "acute"), 0x85: ("O", "diaeresis"), 0x86: ("U", "diaeresis"),
        0x87: ("a", "acute"), 0x88: ("a", "grave"), 0x89: ("a", "circumflex"), 0x8A: ("a", "diaeresis"),
        0x8E: ("e", "acute"), 0x8F: ("e", "grave"), 0x90: ("e", "circumflex"), 0x91: ("e", "diaeresis"),
        0x92: ("i", "acute"), 0x93: ("i", "grave"), 0x94: ("i", "circumflex"), 0x95: ("i", "diaeresis"),
        0x97: ("o", "acute"), 0x98: ("o", "grave"), 0x99: ("o", "circumflex"), 0x9A: ("o", "diaeresis"),
        0x9C: ("u", "acute"), 0x9D: ("u", "grave"), 0x9E: ("u", "circumflex"), 0x9F: ("u", "diaeresis"),
    }
    for code, (base, mark) in table.items():
        out[code] = accented(base, mark)
    return out


def split(stroke):
    pieces = []
    while len(stroke) > MAX_POINTS:
        pieces.append(stroke[:MAX_POINTS])
        stroke = stroke[MAX_POINTS - 1:]  # the next piece starts where this one ends
    pieces.append(stroke)
    return pieces


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts/futural.jhf"
    glyphs = compose(read_jhf(path))
    w = sys.stdout.write
    w("# Kestro stick font (font 32000), made by tools/make_stick_font.py from the\n")
    w("# single-stroke Roman glyphs of the Hershey fonts (Debian hershey-fonts-data).\n")
    w("# The Hershey Fonts were originally created by Dr. A. V. Hershey while working\n")
    w("# at the U. S. National Bureau of Standards. The format of the font data in\n")
    w("# that distribution was originally created by James Hurt, Cognition, Inc.,\n")
    w("# 900 Technology Park Drive, Billerica, MA 01821.\n")
    w("# Per glyph: code and advance; contour count; per contour its point count and\n")
    w("# kind (1: every point on the stroke), then x y of each point in text heights.\n")
    for code in sorted(glyphs):
        adv, strokes = glyphs[code]
        pieces = [p for st in strokes if len(st) >= 2 for p in split(st)]
        if len(pieces) > MAX_STROKES:
            sys.exit("glyph %d has %d strokes" % (code, len(pieces)))
        w("%d %.4f\n%d\n" % (code, adv, len(pieces)))
        for p in pieces:
            w("%d 1\n" % len(p))
            # Five points a line keeps every line well under the reader's 250 characters.
            for i in range(0, len(p), 5):
                w(" ".join("%.4f %.4f" % (x, y) for x, y in p[i:i + 5]) + "\n")


if __name__ == "__main__":
    main()
