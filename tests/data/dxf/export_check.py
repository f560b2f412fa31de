# Reads a DXF file that the export wrote, audits it with ezdxf and prints
# what it holds, one fact a line, for the export's tests to compare:
#   version AC1015
#   audit errors N fixes N            (then "error ..." and "fix ..." lines)
#   count <layout or block> <DXFTYPE> N
#   layer <name> <colour> <linetype> <lineweight> <on 1/0>
#   ltype <name> <dashes> <dash lengths...>
#   units N
#   entity <i> <DXFTYPE> layer=<name> ltype=<name> color=<aci> rgb=<r,g,b or -> lw=<weight>
# followed by lines of the entity's geometry, each starting with its index
# (for a dimension also its text rotation and the rotation of each text of
# its block).
import sys
import ezdxf


def pt(p):
    return " ".join(repr(float(c)) for c in (p[0], p[1], p[2] if len(p) > 2 else 0.0))


def hexof(s):
    return s.encode("utf-8").hex() if s else "-"


def describe(i, e, out, doc):
    t = e.dxftype()
    rgb = e.rgb
    out.append("entity %d %s layer=%s ltype=%s color=%d rgb=%s lw=%d" % (
        i, t, e.dxf.layer, e.dxf.get("linetype", "BYLAYER"), e.dxf.get("color", 256),
        ",".join(str(c) for c in rgb) if rgb is not None else "-", e.dxf.get("lineweight", -1)))
    if t == "LINE":
        out.append("%d line %s %s" % (i, pt(e.dxf.start), pt(e.dxf.end)))
    elif t == "CIRCLE":
        out.append("%d circle %s %r %s" % (i, pt(e.dxf.center), e.dxf.radius, pt(e.dxf.extrusion)))
    elif t == "ARC":
        out.append("%d arc %s %r %r %r %s" % (i, pt(e.dxf.center), e.dxf.radius, e.dxf.start_angle,
                                               e.dxf.end_angle, pt(e.dxf.extrusion)))
        out.append("%d arcends %s %s" % (i, pt(e.start_point), pt(e.end_point)))
    elif t == "ELLIPSE":
        out.append("%d ellipse %s %s %r %r %r" % (i, pt(e.dxf.center), pt(e.dxf.major_axis), e.dxf.ratio,
                                                  e.dxf.start_param, e.dxf.end_param))
    elif t == "SPLINE":
        out.append("%d spline degree %d control %d knots %d weights %d fit %d" % (
            i, e.dxf.degree, len(e.control_points), len(e.knots), len(e.weights), len(e.fit_points)))
        for p in e.control_points:
            out.append("%d control %s" % (i, pt(p)))
        for k in e.knots:
            out.append("%d knot %r" % (i, k))
        for w in e.weights:
            out.append("%d weight %r" % (i, w))
        for p in e.fit_points:
            out.append("%d fitpoint %s" % (i, pt(p)))
        try:
            for p in e.construction_tool().approximate(64):
                out.append("%d curve %s" % (i, pt(p)))
        except Exception as ex:  # a spline ezdxf cannot evaluate
            out.append("%d curve-failed %s" % (i, type(ex).__name__))
    elif t == "SOLID" or t == "TRACE":
        for p in e.vertices():
            out.append("%d vertex %s" % (i, pt(p)))
    elif t == "3DFACE":
        for k in range(4):
            out.append("%d vertex %s" % (i, pt(e.dxf.get("vtx%d" % k))))
    elif t == "POLYLINE":
        out.append("%d polyline closed %d vertices %d" % (i, 1 if e.is_closed else 0, len(e.vertices)))
        for v in e.vertices:
            out.append("%d vertex %s" % (i, pt(v.dxf.location)))
    elif t == "POINT":
        out.append("%d point %s" % (i, pt(e.dxf.location)))
    elif t == "TEXT":
        out.append("%d text %s %s %r %r" % (i, hexof(e.dxf.text), pt(e.dxf.insert), e.dxf.height,
                                           e.dxf.get("rotation", 0.0)))
    elif t == "MTEXT":
        out.append("%d mtext %s %s %r %r" % (i, hexof(e.text), pt(e.dxf.insert), e.dxf.char_height,
                                            e.dxf.get("width", 0.0)))
    elif t == "INSERT":
        out.append("%d insert %s %s %r %r %r %r" % (i, e.dxf.name, pt(e.dxf.insert), e.dxf.get("xscale", 1.0),
                                                    e.dxf.get("yscale", 1.0), e.dxf.get("zscale", 1.0),
                                                    e.dxf.get("rotation", 0.0)))
    elif t == "DIMENSION":
        block = doc.blocks.get(e.dxf.geometry) if e.dxf.hasattr("geometry") else None
        out.append("%d dimension type %d text %s block %d rotation %r" % (
            i, e.dimtype, hexof(e.dxf.get("text", "")), len(block) if block is not None else -1,
            e.dxf.get("angle", 0.0)))
        for name in ("defpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5", "text_midpoint"):
            if e.dxf.hasattr(name):
                out.append("%d dimpoint %s %s" % (i, name, pt(e.dxf.get(name))))
        out.append("%d dimtextrotation %r" % (i, e.dxf.get("text_rotation", 0.0)))
        for piece in block if block is not None else []:
            if piece.dxftype() == "TEXT":
                out.append("%d dimblocktext %r" % (i, piece.dxf.get("rotation", 0.0)))
            elif piece.dxftype() == "MTEXT":
                out.append("%d dimblocktext %r" % (i, piece.get_rotation()))
    elif t in ("3DSOLID", "BODY", "REGION"):
        try:
            from ezdxf.acis import api as acis
            bodies = acis.load(e.acis_data)
            faces = 0
            for b in bodies:
                for lump in b.lumps():
                    for shell in lump.shells():
                        faces += len(list(shell.faces()))
            out.append("%d body faces %d" % (i, faces))
        except Exception as ex:
            out.append("%d body failed %s %s" % (i, type(ex).__name__, str(ex).replace("\n", " ")))


def main():
    path = sys.argv[1]
    doc = ezdxf.readfile(path)
    out = ["version " + doc.dxfversion]
    auditor = doc.audit()
    out.append("audit errors %d fixes %d" % (len(auditor.errors), len(auditor.fixes)))
    for e in auditor.errors:
        out.append("error %s %s" % (e.code, e.message))
    for f in auditor.fixes:
        out.append("fix %s %s" % (f.code, f.message))

    def count(name, space):
        kinds = {}
        for e in space:
            kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
        for k in sorted(kinds):
            out.append("count %s %s %d" % (name, k, kinds[k]))

    count("*Model_Space", doc.modelspace())
    for block in doc.blocks:
        lower = block.name.lower()
        if lower.startswith("*model_space") or lower.startswith("*paper_space"):
            continue
        out.append("block %s %d %s" % (block.name, len(block), pt(block.block.dxf.base_point)))
        count(block.name, block)
    for layer in doc.layers:
        out.append("layer %s %d %s %d %d" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype,
                                             layer.dxf.get("lineweight", -3), 1 if layer.is_on() else 0))
    for lt in doc.linetypes:
        pattern = lt.pattern_tags.tags if hasattr(lt, "pattern_tags") else []
        dashes = [t.value for t in pattern if t.code == 49]
        out.append("ltype %s %d %s" % (lt.dxf.name, len(dashes), " ".join(repr(d) for d in dashes)))
    out.append("units %d" % doc.header.get("$INSUNITS", 0))
    out.append("ltscale %r" % doc.header.get("$LTSCALE", 1.0))
    for i, e in enumerate(doc.modelspace()):
        describe(i, e, out, doc)
    print("\n".join(out))


main()
