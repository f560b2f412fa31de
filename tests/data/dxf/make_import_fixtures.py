# Writes the DXF import's fixtures with ezdxf into the folder given, one
# drawing per subject: line types, layers, blocks, layouts, the ties of
# angular dimensions, the dimension kinds (one case per layer, the layer
# named after the case), units, and the benchmark drawings when a line
# count is given as the second argument. Points the tests compare with are
# printed as "case x y z" lines.
import math
import sys
import ezdxf

out = sys.argv[1]
lines = int(sys.argv[2]) if len(sys.argv) > 2 else 0


def new(version="R2010", **kw):
    # ezdxf's new drawings are in metres; these are in inches.
    d = ezdxf.new(version, **kw)
    d.header["$INSUNITS"] = 1
    return d


def on(name, **kw):
    return dict(layer=name, **kw)


# Line types: 12 dashes, none, DASH beside DASHDOT, two long names alike in
# their first 19 characters, GAS with a text element; a layer for each.
doc = new()
msp = doc.modelspace()
doc.linetypes.add("TWELVE", pattern=[6.0, 0.5, -0.5, 0.5, -0.5, 0.5, -0.5, 0.5, -0.5, 0.5, -0.5, 0.5, -0.5],
                  description="twelve dashes")
doc.linetypes.add("NODASH", pattern=[0.0], description="no dashes")
doc.linetypes.add("DASHDOT", pattern=[1.0, 0.5, -0.25, 0.0, -0.25], description="dash dot")
doc.linetypes.add("DASH", pattern=[0.75, 0.5, -0.25], description="dash")
doc.linetypes.add("LONGLINETYPENAME_ALIKE_AA", pattern=[1.0, 0.5, -0.5], description="first")
doc.linetypes.add("LONGLINETYPENAME_ALIKE_BB", pattern=[2.0, 1.0, -1.0], description="second")
doc.linetypes.add("GAS", pattern='A,.5,-.2,["GAS",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
                  description="gas line", length=1)
for name in ("TWELVE", "DASH", "DASHDOT", "GAS", "LONGLINETYPENAME_ALIKE_AA"):
    doc.layers.add("L_" + name, linetype=name)
    msp.add_line((0, 0), (1, 0), dxfattribs=on("L_" + name))
doc.saveas(f"{out}/linetypes.dxf")

# Layers: off, frozen, locked and coloured, a weight of 0, a missing line
# type, Continuous, a layer the document already has, and one left empty.
doc = new()
msp = doc.modelspace()
doc.layers.add("OffLayer", color=1).off()
doc.layers.add("FrozenLayer", color=2).freeze()
doc.layers.add("LockedRed", color=1, lineweight=50).lock()
doc.layers.add("Weight0", lineweight=0)
doc.layers.add("MissingType", linetype="NOSUCHTYPE")
doc.layers.add("ContinuousLayer", linetype="Continuous")
doc.layers.add("Existing", color=3, lineweight=35)
doc.layers.add("EmptyDrawingLayer")
y = 0
for name in ("OffLayer", "FrozenLayer", "LockedRed", "Weight0", "MissingType", "ContinuousLayer", "Existing"):
    msp.add_line((0, y), (1, y), dxfattribs=on(name))
    y += 1
doc.saveas(f"{out}/layers.dxf")

# Blocks: an empty block, Bolt with two members and two references, nine
# dimensions (each with its *D block), an anonymous *U block a reference uses.
doc = new()
msp = doc.modelspace()
doc.blocks.new("EmptyBlock")
bolt = doc.blocks.new("Bolt", base_point=(1, 1, 0))
bolt.add_circle((1, 1), 0.5)
bolt.add_line((0, 1), (2, 1))
msp.add_blockref("Bolt", (10, 0))
msp.add_blockref("Bolt", (20, 0), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2})
for k in range(9):
    msp.add_linear_dim(base=(0, 40 + k * 5 + 3), p1=(0, 40 + k * 5), p2=(4, 40 + k * 5)).render()
anon = doc.blocks.new_anonymous_block("U")
anon.add_line((0, 0), (3, 0))
msp.add_blockref(anon.name, (0, -10))
doc.saveas(f"{out}/blocks.dxf")

# Layouts: two lines in model space, one in paper space.
doc = new()
doc.modelspace().add_line((0, 0), (1, 0))
doc.modelspace().add_line((0, 1), (1, 1))
doc.layout("Layout1").add_line((5, 5), (6, 6))
doc.saveas(f"{out}/layouts.dxf")


# Ties: a two-line angular dimension over two lines of the drawing.
def angular(target, line1, line2, base):
    return target.add_angular_dim_2l(base=base, line1=line1, line2=line2)


doc = new()
msp = doc.modelspace()
msp.add_line((0, 0), (4, 0))
msp.add_line((0, 4), (0, 0))  # the dimension's second line, its ends reversed
angular(msp, ((0, 0), (4, 0)), ((0, 0), (0, 4)), (2, 2)).render()
doc.saveas(f"{out}/tie_reversed.dxf")

doc = new()
msp = doc.modelspace()
msp.add_line((0, 0), (4, 0.000001))
msp.add_line((0, 0), (0, 4))
angular(msp, ((0, 0), (4, 0)), ((0, 0), (0, 4)), (2, 2)).render()
doc.saveas(f"{out}/tie_off.dxf")

doc = new()
msp = doc.modelspace()
inside = doc.blocks.new("Corner")
inside.add_line((0, 0), (4, 0))
inside.add_line((0, 0), (0, 4))
msp.add_blockref("Corner", (0, 0))
angular(msp, ((0, 0), (4, 0)), ((0, 0), (0, 4)), (2, 2)).render()
doc.saveas(f"{out}/tie_block.dxf")

doc = new()
msp = doc.modelspace()
member = doc.blocks.new("Bracket")
member.add_line((0, 0), (4, 0))
member.add_line((0, 0), (0, 4))
angular(member, ((0, 0), (4, 0)), ((0, 0), (0, 4)), (2, 2)).render()
msp.add_blockref("Bracket", (10, 10))
doc.saveas(f"{out}/tie_member.dxf")

doc = new()
msp = doc.modelspace()
msp.add_line((0, 0), (4, 0))
msp.add_line((0, 0), (0, 4))
doc.saveas(f"{out}/tie_none_lines.dxf")

# Dimensions, one case a layer.
doc = new(setup=True)
msp = doc.modelspace()
for angle in (0, 180, 90, 270, 30):
    d = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(3, 1), angle=angle, dxfattribs=on(f"rotated{angle}"))
    d.render()
msp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=1, dxfattribs=on("aligned")).render()
msp.add_radius_dim(center=(10, 10), radius=2, angle=45, dxfattribs=on("radial")).render()
msp.add_diameter_dim(center=(0, 0), radius=5, angle=0, dxfattribs=on("diameter")).render()
msp.add_ordinate_x_dim(feature_location=(3, 4), offset=(1, 2), dxfattribs=on("ordinatex")).render()
msp.add_ordinate_y_dim(feature_location=(3, 4), offset=(2, 1), dxfattribs=on("ordinatey")).render()
# The arc point in the angle opposite the one between the lines' ends.
angular(msp, ((0, 0), (4, 0)), ((0, 0), (0, 4)), (-2, -2)).dimension.dxf.layer = "opposite"
angular(msp, ((0, 0), (4, 0)), ((0, 1), (4, 1)), (2, 3)).dimension.dxf.layer = "parallel"
angular(msp, ((0, 0), (4, 0)), ((0, 0), (0, 4)), (2, 2)).dimension.dxf.layer = "twolines"
msp.add_angular_dim_3p(base=(3, 3), center=(0, 0), p1=(2, 0), p2=(0, 2), dxfattribs=on("threepoint")).render()
arc = msp.add_arc_dim_3p(base=(0, 6), center=(0, 0), p1=(5, 0), p2=(0, 5), dxfattribs=on("arclength"))
arc.render()
msp.add_radius_dim(center=(10, 10), radius=2, angle=45, text="R<>", dxfattribs=on("rtext")).render()
for e in msp.query("DIMENSION"):
    print("dim", e.dxf.layer, e.dxf.dimtype, e.dxftype())
doc.saveas(f"{out}/dimensions.dxf")

# Units: a line and a rotated dimension in millimetres, and a line in each
# of the far units.
doc = new()
doc.header["$INSUNITS"] = 4
msp = doc.modelspace()
msp.add_line((25.4, 50.8, 0), (76.2, 101.6, 12.7))
msp.add_linear_dim(base=(0, 50.8), p1=(0, 0), p2=(76.2, 0)).render()
doc.saveas(f"{out}/units_mm.dxf")
doc = new()
doc.header["$INSUNITS"] = 1
doc.modelspace().add_line((1, 2, 3), (4, 5, 6))
doc.saveas(f"{out}/units_inch.dxf")
for code in (7, 8, 11, 12, 13, 17, 18):
    doc = new()
    doc.header["$INSUNITS"] = code
    doc.modelspace().add_line((0.5, 0, 0), (1, 0, 0))
    doc.saveas(f"{out}/units_{code}.dxf")

# Polylines with bulges, open and closed, in inches and in millimetres:
# groups of lines and arcs, scaled on their way in from millimetres.
for name, code in (("polylines_inch", 1), ("polylines_mm", 4)):
    doc = new()
    doc.header["$INSUNITS"] = code
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 10, 0, 0, -0.3)], format="xyseb")
    msp.add_lwpolyline([(20, 0, 0, 0, 1), (30, 0, 0, 0, 0), (30, 5, 0, 0, -1), (20, 5, 0, 0, 0)], format="xyseb",
                       close=True)
    doc.saveas(f"{out}/{name}.dxf")

# The benchmarks' drawings: lines on 50 layers with 2,000 more in pairs,
# without and with 1,000 two-line angular dimensions on the pairs; lines,
# circles, arcs, polylines with bulges and texts on 500 layers.
if lines:
    doc = new("R2000")
    msp = doc.modelspace()
    for k in range(50):
        doc.layers.add(f"L{k}", color=1 + k % 250)
    for k in range(lines):
        msp.add_line((k * 0.125, k * 0.3, 0.0), (k * 0.125 + 1.0, k * 0.3 + 2.5, 0.0), dxfattribs={"layer": f"L{k % 50}"})
    for k in range(1000):
        x, y = k * 10.0, -100.0
        msp.add_line((x, y), (x + 3, y))
        msp.add_line((x, y), (x, y + 3))
    doc.saveas(f"{out}/bench_angular_plain.dxf")
    for k in range(1000):
        x, y = k * 10.0, -100.0
        msp.add_angular_dim_2l(base=(x + 1, y + 1), line1=((x, y), (x + 3, y)), line2=((x, y), (x, y + 3)))
    doc.saveas(f"{out}/bench_angular.dxf")
    doc = new("R2000")
    msp = doc.modelspace()
    for k in range(500):
        doc.layers.add(f"M{k}", color=1 + k % 250)
    for k in range(lines):
        a = {"layer": f"M{k % 500}"}
        kind = k % 5
        x, y = (k % 1000) * 3.0, (k // 1000) * 3.0
        if kind == 0:
            msp.add_line((x, y), (x + 1, y + 2), dxfattribs=a)
        elif kind == 1:
            msp.add_circle((x, y), 0.75, dxfattribs=a)
        elif kind == 2:
            msp.add_arc((x, y), 1.25, 10, 200, dxfattribs=a)
        elif kind == 3:
            msp.add_lwpolyline([(x, y, 0, 0, 0.5), (x + 1, y, 0, 0, 0), (x + 1, y + 1, 0, 0, -0.3)], format="xyseb",
                               dxfattribs=a)
        else:
            msp.add_text(f"T{k}", dxfattribs=dict(a, insert=(x, y), height=0.5))
    doc.saveas(f"{out}/bench_mixed.dxf")
