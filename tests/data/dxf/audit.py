# Reads a DXF file with ezdxf, audits it and prints what it holds, one fact a
# line, for the drawing layer's tests to compare:
#   version AC1015
#   audit errors N fixes N
#   count <layout or block> <DXFTYPE> N
#   layer <name> <colour> <linetype>
#   units N
#   point <handle-free index> x y z   (the first point of each model-space entity)
import sys
import ezdxf
from ezdxf.audit import Auditor

path = sys.argv[1]
doc = ezdxf.readfile(path)
print("version", doc.dxfversion)
auditor = doc.audit()
print("audit errors", len(auditor.errors), "fixes", len(auditor.fixes))
for e in auditor.errors:
    print("error", e.code, e.message)
for f in auditor.fixes:
    print("fix", f.code, f.message)
def count(name, space):
    kinds = {}
    for e in space:
        kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
    for k in sorted(kinds):
        print("count", name, k, kinds[k])
count("*Model_Space", doc.modelspace())
for block in doc.blocks:
    if block.name.lower().startswith("*model_space") or block.name.lower().startswith("*paper_space"):
        continue
    count(block.name, block)
for layer in doc.layers:
    print("layer", layer.dxf.name, layer.dxf.color, layer.dxf.linetype)
print("units", doc.header.get("$INSUNITS", 0))
for i, e in enumerate(doc.modelspace()):
    t = e.dxftype()
    p = None
    if t == "LINE": p = e.dxf.start
    elif t in ("CIRCLE", "ARC", "ELLIPSE"): p = e.dxf.center
    elif t in ("POINT",): p = e.dxf.location
    elif t in ("TEXT", "INSERT"): p = e.dxf.insert
    elif t == "MTEXT": p = e.dxf.insert
    elif t in ("SOLID", "3DFACE", "TRACE"): p = e.dxf.vtx0
    if p is not None:
        print("point", i, t, repr(p[0]), repr(p[1]), repr(p[2]))
    if t == "ARC":
        s = e.start_point
        n = e.end_point
        print("arcends", i, t, repr(s[0]), repr(s[1]), repr(s[2]), repr(n[0]), repr(n[1]), repr(n[2]))
    if t in ("TEXT", "MTEXT"):
        txt = e.dxf.text if t == "TEXT" else e.text
        print("text", i, txt.encode("utf-8").hex())
