# Writes the drawing layer's test fixtures with ezdxf into the folder given:
# one drawing per version ("AC1009.dxf", ...) holding every kind the version
# has, and "big.dxf" (lines on 50 layers, for the benchmarks: the line count
# is the second argument).
import math
import sys
import ezdxf

out = sys.argv[1]
versions = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]

def fill(doc):
    msp = doc.modelspace()
    modern = doc.dxfversion > "AC1009"
    doc.layers.add("Walls", color=3)
    doc.layers.add("Hidden", color=5, linetype="DASHED") if "DASHED" in doc.linetypes else doc.layers.add("Hidden", color=5)
    doc.header["$INSUNITS"] = 4
    msp.add_line((0.1, 0.2, 0.3), (1.5, 2.25, -3.125), dxfattribs={"layer": "Walls"})
    msp.add_point((7, 8, 9))
    msp.add_circle((1, 2, 0), 3.5)
    msp.add_arc((2, 3, 0), 1, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_text("café Ω 30°", dxfattribs={"insert": (1, 1, 0), "height": 2.5})
    msp.add_arc((2, 3, 1), 1.5, 10, 200, dxfattribs={"extrusion": (0.01, 0, 0.99995)})
    msp.add_text("x" * 3000, dxfattribs={"insert": (0, -5, 0), "height": 1})
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], dxfattribs={"closed": True})
    p = msp.add_polyline2d([(0, 0, 0.5, 0.5, 1.0), (2, 0, 0.2, 0.2, 0.0), (2, 2, 0, 0, 0)], format="xyseb")
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 3)])
    pf = msp.add_polyface()
    pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    pf.append_face([(0, 0, 0), (1, 0, 0), (0.5, 0.5, 1)])
    mesh = msp.add_polymesh(size=(3, 4))
    for m in range(3):
        for n in range(4):
            mesh.set_mesh_vertex((m, n), (m, n, math.sin(m + n)))
    blk = doc.blocks.new("DOOR", base_point=(1, 1, 0))
    blk.add_line((0, 0), (1, 0))
    blk.add_circle((0, 0), 0.5)
    blk.add_attdef("NUMBER", (0, 0.5), dxfattribs={"height": 0.25})
    ref = msp.add_blockref("DOOR", (5, 5, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    ref.add_attrib("NUMBER", "17", (5, 5.5))
    dims = [
        msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 0)),
        msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 1), angle=30),
        msp.add_aligned_dim(p1=(0, 0), p2=(3, 3), distance=1),
        msp.add_radius_dim(center=(10, 10), radius=2, angle=45),
        msp.add_diameter_dim(center=(10, 10), radius=2, angle=45),
        msp.add_angular_dim_3p(base=(12, 12), center=(10, 10), p1=(12, 10), p2=(10, 12)) if hasattr(msp, "add_angular_dim_3p") else None,
        msp.add_angular_dim_2l(base=(15, 15), line1=((10, 10), (14, 10)), line2=((10, 10), (10, 14))) if hasattr(msp, "add_angular_dim_2l") else None,
    ]
    # An ordinate dimension, which this ezdxf has no maker for, with its block.
    block = doc.blocks.new_anonymous_block("D")
    block.add_line((3, 4), (4, 6))
    msp.new_entity("DIMENSION", dxfattribs={"geometry": block.name, "dimtype": 6 | 32 | 64, "defpoint": (0, 0, 0),
                                            "defpoint2": (3, 4, 0), "defpoint3": (4, 6, 0), "text_midpoint": (4, 6, 0)})
    for d in dims:
        if d is not None:
            d.render()
    if not modern:
        return
    msp.add_ellipse((0, 0, 0), major_axis=(3, 1, 0), ratio=0.5, start_param=0.25, end_param=4)
    msp.add_spline([(0, 0, 0), (1, 2, 0), (3, 1, 0), (4, 4, 1)])
    msp.add_rational_spline([(0, 0, 0), (1, 1, 0), (2, 0, 0)], [1, 0.7071067811865476, 1], degree=2)
    msp.add_lwpolyline([(0, 0, 0.1, 0.2, 0.5), (4, 0, 0, 0, 0), (4, 4, 0, 0, -1)], format="xyseb", dxfattribs={"closed": True})
    msp.add_mtext("first\\Psecond", dxfattribs={"insert": (2, 2, 0), "char_height": 0.5})
    msp.add_ray((0, 0, 0), (1, 0, 0))
    msp.add_xline((1, 1, 0), (0, 1, 0))
    h = msp.add_hatch(color=2)
    h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    h.set_pattern_fill("ANSI31", scale=0.5)
    msp.add_leader([(0, 0), (2, 2), (4, 2)])
    m = msp.add_mesh()
    with m.edit_data() as data:
        data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0.5, 0.5, 1)]
        data.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)]
    s = msp.add_3dsolid()
    if doc.dxfversion <= "AC1024":
        s.sat = ["400 0 1 0", "@7 unknown 18 ACIS 21.0.0 NT 24 Mon Dec 28 10:00:00 2026", "1 9.9999999999999995e-07 1e-10", "End-of-ACIS-data"]

for v in versions:
    doc = ezdxf.new(v, setup=True)
    fill(doc)
    doc.saveas(f"{out}/{doc.dxfversion}.dxf")

doc = ezdxf.new("R2000")
doc.encoding = "cp1251"
doc.modelspace().add_text("Привет, мир", dxfattribs={"height": 1})
doc.saveas(f"{out}/cyrillic.dxf", encoding="cp1251")

doc = ezdxf.new("R2000")
msp = doc.modelspace()
lines = int(sys.argv[2]) if len(sys.argv) > 2 else 0
for k in range(50):
    doc.layers.add(f"L{k}", color=1 + k % 250)
for k in range(lines):
    msp.add_line((k * 0.125, k * 0.3, 0.0), (k * 0.125 + 1.0, k * 0.3 + 2.5, 0.0), dxfattribs={"layer": f"L{k % 50}"})
if lines:
    doc.saveas(f"{out}/big.dxf")
