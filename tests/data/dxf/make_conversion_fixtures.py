# Writes the DXF converters' fixtures with ezdxf into the folder given:
# "convert.dxf" (R2010) with one case per layer, the layer named after the
# case, and, when a SAT file is given as the second argument, the body of
# that file as a 3DSOLID in "solid_AC1018.dxf" and "solid_AC1027.dxf".
# Each case's expected world points are printed as "case x y z" lines.
import math
import sys
import ezdxf
from ezdxf.math import OCS

out = sys.argv[1]
doc = ezdxf.new("R2010", setup=True)
msp = doc.modelspace()

def layer(name, **kw):
    doc.layers.add(name, **kw)
    return {"layer": name}

# Pens: a red layer of 0.35 mm; lines of weight 0 and of the default.
doc.layers.add("red035", color=1, lineweight=35)
msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "red035"})
msp.add_line((0, 1), (1, 1), dxfattribs=dict(layer("weight0"), lineweight=0))
msp.add_line((0, 2), (1, 2), dxfattribs=dict(layer("weightdefault"), lineweight=-3))
doc.linetypes.add("ZIGZAG", pattern=[0.5, 0.25, -0.25], description="zig zag")
msp.add_line((0, 3), (1, 3), dxfattribs=dict(layer("continuous"), linetype="Continuous"))
msp.add_line((0, 4), (1, 4), dxfattribs=dict(layer("zigzag"), linetype="ZIGZAG"))

# By block: a block of a line whose colour and weight are by block,
# referenced first by a blue 0.50 mm reference.
blk = doc.blocks.new("BYBLK")
blk.add_line((0, 0), (1, 1), dxfattribs={"color": 0, "lineweight": -2})
msp.add_blockref("BYBLK", (10, 10), dxfattribs=dict(layer("byblock"), color=5, lineweight=50))
msp.add_blockref("BYBLK", (20, 10), dxfattribs={"color": 1, "lineweight": 13})

# Polylines: closed squares of bulge 1 and -1, two vertices, a normal of
# (0, 0, -1), an old-style polyline with bulges.
sq = [(0, 0), (1, 0), (1, 1), (0, 1)]
msp.add_lwpolyline([(x, y, 0, 0, 1) for x, y in sq], format="xyseb", dxfattribs=dict(layer("bulge1"), closed=True))
msp.add_lwpolyline([(x, y, 0, 0, -1) for x, y in sq], format="xyseb", dxfattribs=dict(layer("bulgem1"), closed=True))
msp.add_lwpolyline([(0, 0), (3, 4)], dxfattribs=layer("twovertices"))
flip = msp.add_lwpolyline([(1, 2), (4, 2), (4, 5)], dxfattribs=dict(layer("flipped"), extrusion=(0, 0, -1),
                                                                    elevation=0.5))
for p in flip.vertices_in_wcs():
    print("flipped", p.x, p.y, p.z)
msp.add_polyline2d([(0, 0, 0, 0, 1), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb",
                   dxfattribs=layer("poly2dbulge"))

# Curves.
msp.add_arc((2, 3, 0), 1, 0, 90, dxfattribs=dict(layer("arcflip"), extrusion=(0, 0, -1)))
e = msp.add_ellipse((1, 2, 0), major_axis=(3, 1, 0), ratio=0.5, start_param=0.25, end_param=4,
                    dxfattribs=layer("ellipsearc"))
for p in e.vertices([e.dxf.start_param, e.dxf.end_param]):
    print("ellipsearc", p.x, p.y, p.z)
msp.add_circle((1, 2, 3), 2.5, dxfattribs=layer("circle"))

# Splines: a rational quadratic quarter circle, three control points, fit points only.
w = math.sqrt(0.5)
msp.add_rational_spline([(1, 0, 0), (1, 1, 0), (0, 1, 0)], [1, w, 1], degree=2, dxfattribs=layer("quarter"))
msp.add_open_spline([(0, 0, 0), (1, 2, 0), (3, 1, 0)], degree=2, dxfattribs=layer("threecontrol"))
fit = [(0, 0, 0), (1, 2, 0), (3, 1, 0), (4, 4, 0)]
s = msp.add_spline(dxfattribs=layer("fitonly"))
s.fit_points = fit
t = msp.add_spline(dxfattribs=layer("fittangents"))
t.fit_points = fit
t.dxf.start_tangent = (1, 0, 0)
t.dxf.end_tangent = (0, 1, 0)

# Faces.
pf = msp.add_polyface(dxfattribs=layer("polyface"))
pf.append_face([(0, 0, 0), (1, 0, 0), (0, 1, 0)])
mesh = msp.add_polymesh(size=(3, 4), dxfattribs=layer("polymesh"))
mesh.close(m_close=False, n_close=True)
for m in range(3):
    for n in range(4):
        a = n * math.pi / 2
        mesh.set_mesh_vertex((m, n), (math.cos(a), math.sin(a), m))
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs=layer("solid"))

# Lines without ends.
msp.add_xline((1, 2, 0), (1, 0, 0), dxfattribs=layer("xline"))
msp.add_ray((1, 2, 0), (0, 1, 0), dxfattribs=layer("ray"))

# Blocks: a reference of Bolt at 30 degrees, scale 2, with the attribute 42;
# a reference to a block of which no definition is made; a multiple insert.
bolt = doc.blocks.new("Bolt")
bolt.add_circle((0, 0), 0.5)
bolt.add_attdef("SIZE", (0, 1), dxfattribs={"height": 0.25})
doc.layers.add("bolts", color=3)
ref = msp.add_blockref("Bolt", (5, 5), dxfattribs={"layer": "bolts", "xscale": 2, "yscale": 2, "zscale": 2,
                                                   "rotation": 30})
ref.add_attrib("SIZE", "42", (5, 7), dxfattribs={"height": 0.5})
doc.blocks.new("Orphan").add_line((0, 0), (1, 0))
msp.add_blockref("Orphan", (1, 1), dxfattribs=layer("orphan"))
mi = msp.add_blockref("Bolt", (0, 0), dxfattribs=layer("minsert"))
mi.grid(size=(2, 3), spacing=(5, 5))

# Texts.
msp.add_mtext("{\\H2.0;\\C1;Red} text\\Pline two", dxfattribs=dict(layer("mtext"), insert=(10, 20, 0),
                                                                   char_height=1, rotation=30,
                                                                   attachment_point=5))
msp.add_text("30%%d", dxfattribs=dict(layer("degrees"), insert=(1, 1, 0), height=1))

# Composite entities: a hatch of exactly 60 pattern lines across a square,
# a multiline.
h = msp.add_hatch(dxfattribs=layer("hatch"))
h.paths.add_polyline_path([(0, 0), (60, 0), (60, 60), (0, 60)], is_closed=True)
h.set_pattern_fill("USER60", definition=[[0, (0, 0.5), (0, 1), []]])
ml = msp.add_mline([(0, 0), (10, 0), (10, 10)], dxfattribs=layer("mline"))

doc.saveas(f"{out}/convert.dxf")

if len(sys.argv) > 2:
    sat = open(sys.argv[2]).read().splitlines()
    for version in ("R2004", "R2013"):
        d = ezdxf.new(version)
        body = d.modelspace().add_3dsolid()
        body.sat = sat
        d.saveas(f"{out}/solid_{d.dxfversion}.dxf")
