#!/usr/bin/python3
# The independent reader and writer of SAT 7.0 text for the translator's
# tests: ezdxf's ACIS module (polyhedral bodies only).
#   ezdxf_peer.py load IN OUT   loads IN; OUT gets "bodies n", "faces n" and
#                               one "vertex x y z" line per corner of its
#                               planar faces (rounded to 1e-9)
#   ezdxf_peer.py cube OUT      writes ezdxf's 7.0 export of a unit cube mesh
import sys

from ezdxf.acis import api
from ezdxf.render import forms


def load(source, target):
    with open(source, encoding="latin-1", newline="") as f:
        bodies = api.load(f.read())
    faces = 0
    corners = set()
    for body in bodies:
        for lump in body.lumps():
            for shell in lump.shells():
                for face in shell.faces():
                    faces += 1
        for mesh in api.mesh_from_body(body):
            for v in mesh.vertices:
                corners.add(tuple(round(c, 9) + 0.0 for c in v))
    with open(target, "w") as out:
        out.write(f"bodies {len(bodies)}\nfaces {faces}\n")
        for c in sorted(corners):
            out.write("vertex %.9f %.9f %.9f\n" % c)


def cube(target):
    mesh = forms.cube(center=False)
    body = api.body_from_mesh(mesh)
    with open(target, "w", newline="\n") as out:
        out.write("\n".join(api.export_sat([body], version=700)) + "\n")


if __name__ == "__main__":
    if sys.argv[1] == "load":
        load(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "cube":
        cube(sys.argv[2])
    else:
        sys.exit(2)
