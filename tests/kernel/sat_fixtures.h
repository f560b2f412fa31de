// SAT texts written by hand for the translator's tests (not by our writer):
// the format note's red square sheet, a unit cube, a cylinder and a
// B-spline patch; and OCCT measures of what was read.
#pragma once

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/occt_body.h"
#include "kernel/sat_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace sat_fixtures {

// The first number, 700, is version 7.0 and the second is the record count, with 0 leaving it
// open. `@6` and its like give the length in bytes of the string that follows, so an edited string
// needs its number changed too. The units line is left to the fixtures.
inline const std::string kHeader = "700 0 1 0\n@6 Kestro @10 Kestro 1.0 @24 Thu Jan 01 00:00:00 2026\n";

// The note's example: a unit square sheet, red.
inline std::string square(const std::string& units = "25.4")
{
    // Records are numbered from 0 in the order written, and `$n` points to record n, `$-1` to
    // nothing. Here the face is $3, its colour $4, the loop $5, the plane $6, the coedges $7 to
    // $10, the edges $11 to $14, the vertices $15 to $18, the curves $19 to $22 and the points $23
    // to $26. Inserting a record shifts the pointers after it. The coedges have no partner, which
    // makes the border open. Tests edit this text by exact substrings, so keep its spacing.
    return kHeader + units + " 1e-06 1e-10\n" + R"(body $-1 -1 $-1 $1 $-1 $-1 #
lump $-1 -1 $-1 $-1 $2 $0 #
shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #
face $4 -1 $-1 $-1 $5 $2 $-1 $6 forward double out #
rgb_color-st-attrib $-1 -1 $-1 $-1 $3 1 0 0 #
loop $-1 -1 $-1 $-1 $7 $3 #
plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #
coedge $-1 -1 $-1 $8 $10 $-1 $11 forward $5 $-1 #
coedge $-1 -1 $-1 $9 $7 $-1 $12 forward $5 $-1 #
coedge $-1 -1 $-1 $10 $8 $-1 $13 forward $5 $-1 #
coedge $-1 -1 $-1 $7 $9 $-1 $14 forward $5 $-1 #
edge $-1 -1 $-1 $15 0 $16 1 $7 $19 forward @7 unknown #
edge $-1 -1 $-1 $16 0 $17 1 $8 $20 forward @7 unknown #
edge $-1 -1 $-1 $17 0 $18 1 $9 $21 forward @7 unknown #
edge $-1 -1 $-1 $18 0 $15 1 $10 $22 forward @7 unknown #
vertex $-1 -1 $-1 $11 $23 #
vertex $-1 -1 $-1 $12 $24 #
vertex $-1 -1 $-1 $13 $25 #
vertex $-1 -1 $-1 $14 $26 #
straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #
straight-curve $-1 -1 $-1 1 0 0 0 1 0 I I #
straight-curve $-1 -1 $-1 1 1 0 -1 0 0 I I #
straight-curve $-1 -1 $-1 0 1 0 0 -1 0 I I #
point $-1 -1 $-1 0 0 0 #
point $-1 -1 $-1 1 0 0 #
point $-1 -1 $-1 1 1 0 #
point $-1 -1 $-1 0 1 0 #
End-of-ACIS-data
)";
}

// A cylinder of radius 1 and height 1 on the z axis: a lateral face with a
// seam, two discs.
inline std::string cylinder()
{
    // Faces are $3 to $5, loops $6 to $8, coedges $9 to $14, edges $15 to $17. The seam, edge $16,
    // is used twice by the lateral loop, forward by coedge $10 and reversed by $12, which are each
    // other's partners. Both circles start and end at one vertex and run from 0 to 2 pi. The
    // lateral surface is a cone with sine 0 and cosine 1, which is how SAT writes a cylinder.
    return kHeader + "25.4 1e-06 1e-10\n" + R"(body $-1 -1 $-1 $1 $-1 $-1 #
lump $-1 -1 $-1 $-1 $2 $0 #
shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #
face $-1 -1 $-1 $4 $6 $2 $-1 $20 forward single #
face $-1 -1 $-1 $5 $7 $2 $-1 $21 forward single #
face $-1 -1 $-1 $-1 $8 $2 $-1 $22 forward single #
loop $-1 -1 $-1 $-1 $9 $3 #
loop $-1 -1 $-1 $-1 $13 $4 #
loop $-1 -1 $-1 $-1 $14 $5 #
coedge $-1 -1 $-1 $10 $12 $14 $15 forward $6 $-1 #
coedge $-1 -1 $-1 $11 $9 $12 $16 forward $6 $-1 #
coedge $-1 -1 $-1 $12 $10 $13 $17 reversed $6 $-1 #
coedge $-1 -1 $-1 $9 $11 $10 $16 reversed $6 $-1 #
coedge $-1 -1 $-1 $13 $13 $11 $17 forward $7 $-1 #
coedge $-1 -1 $-1 $14 $14 $9 $15 reversed $8 $-1 #
edge $-1 -1 $-1 $18 0 $18 6.2831853071795862 $9 $23 forward @7 unknown #
edge $-1 -1 $-1 $18 0 $19 1 $10 $24 forward @7 unknown #
edge $-1 -1 $-1 $19 0 $19 6.2831853071795862 $11 $25 forward @7 unknown #
vertex $-1 -1 $-1 $15 $26 #
vertex $-1 -1 $-1 $16 $27 #
cone-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I 0 1 1 forward I I I I #
plane-surface $-1 -1 $-1 0 0 1 0 0 1 1 0 0 forward_v I I I I #
plane-surface $-1 -1 $-1 0 0 0 0 0 -1 1 0 0 forward_v I I I I #
ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I #
straight-curve $-1 -1 $-1 1 0 0 0 0 1 I I #
ellipse-curve $-1 -1 $-1 0 0 1 0 0 1 1 0 0 1 I I #
point $-1 -1 $-1 1 0 0 #
point $-1 -1 $-1 1 0 1 #
End-of-ACIS-data
)";
}

// A biquadratic patch over [0, 2] x [0, 2] with its middle control point
// raised; its border is four straight edges.
inline std::string patch()
{
    // Both directions have degree 2 and two knots, 0 and 2, each written with multiplicity 2. SAT
    // leaves the end knots one short of the usual degree + 1, so there are 2 + 2 - 2 + 1 = 3
    // control points each way. They are listed with y running fastest: the first line holds
    // (0,0,0), (0,1,0), (0,2,0), and the raised one is (1,1,1).
    return kHeader + "25.4 1e-06 1e-10\n" + R"(body $-1 -1 $-1 $1 $-1 $-1 #
lump $-1 -1 $-1 $-1 $2 $0 #
shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #
face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward double out #
loop $-1 -1 $-1 $-1 $6 $3 #
spline-surface $-1 -1 $-1 forward { exactsur full nubs 2 2 open open none none 2 2 0 2 2 2 0 2 2 2
 0 0 0 0 1 0 0 2 0
 1 0 0 1 1 1 1 2 0
 2 0 0 2 1 0 2 2 0 0 } I I I I #
coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #
coedge $-1 -1 $-1 $8 $6 $-1 $11 forward $4 $-1 #
coedge $-1 -1 $-1 $9 $7 $-1 $12 forward $4 $-1 #
coedge $-1 -1 $-1 $6 $8 $-1 $13 forward $4 $-1 #
edge $-1 -1 $-1 $14 0 $15 2 $6 $18 forward @7 unknown #
edge $-1 -1 $-1 $15 0 $16 2 $7 $19 forward @7 unknown #
edge $-1 -1 $-1 $16 0 $17 2 $8 $20 forward @7 unknown #
edge $-1 -1 $-1 $17 0 $14 2 $9 $21 forward @7 unknown #
vertex $-1 -1 $-1 $10 $22 #
vertex $-1 -1 $-1 $11 $23 #
vertex $-1 -1 $-1 $12 $24 #
vertex $-1 -1 $-1 $13 $25 #
straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #
straight-curve $-1 -1 $-1 2 0 0 0 1 0 I I #
straight-curve $-1 -1 $-1 2 2 0 -1 0 0 I I #
straight-curve $-1 -1 $-1 0 2 0 0 -1 0 I I #
point $-1 -1 $-1 0 0 0 #
point $-1 -1 $-1 2 0 0 #
point $-1 -1 $-1 2 2 0 #
point $-1 -1 $-1 0 2 0 #
End-of-ACIS-data
)";
}

// A unit cube, its records laid out from a table of faces (corners
// anticlockwise seen from outside).
inline std::string cube()
{
    // Corners 0 to 3 go round the bottom, and corner i + 4 lies above corner i.
    static const int P[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    static const int F[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    // Row f is the outward normal of face f and must agree with the turn of `F[f]`. For face 0 the
    // sides 0 to 3 and 3 to 2 run along +y and +x, whose cross product is -z.
    static const int N[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    std::vector<std::pair<int, int>> edges;  // (low, high) corners
    // Finds the edge between two corners or adds it, and returns its index. Neighbouring faces
    // walk a shared side in opposite directions, so the pair is sorted first: 0 to 3 and 3 to 0
    // give the same edge.
    auto edgeOf = [&](int a, int b) {
        const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
        for (size_t i = 0; i < edges.size(); i++)
            if (edges[i] == key) return static_cast<int>(i);
        edges.push_back(key);
        return static_cast<int>(edges.size()) - 1;
    };
    int coedgeEdge[24];
    // Must run before any record is written, as it fills `edges`; the 24 sides of the faces come
    // down to 12 edges.
    for (int f = 0; f < 6; f++)
        for (int k = 0; k < 4; k++) coedgeEdge[f * 4 + k] = edgeOf(F[f][k], F[f][(k + 1) % 4]);
    // Number of the first record of each kind, after body 0, lump 1 and shell 2. Each start is the
    // one before plus its count, such as 15 + 24 coedges = 39 for the edges. The loops below must
    // append the kinds in this order.
    const int faces = 3, loops = 9, coedges = 15, edgeRecs = 39, vertices = 51, surfaces = 59, curves = 65,
              points = 77;
    std::string t = kHeader + "25.4 1e-06 1e-10\nbody $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $2 $0 #\n"
                              "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n";
    char line[256];
    for (int f = 0; f < 6; f++) {
        // Faces form a chain, and the last one ends it with `$-1`.
        std::snprintf(line, sizeof line, "face $-1 -1 $-1 $%d $%d $2 $-1 $%d forward single #\n",
                      f < 5 ? faces + f + 1 : -1, loops + f, surfaces + f);
        t += line;
    }
    for (int f = 0; f < 6; f++) {
        std::snprintf(line, sizeof line, "loop $-1 -1 $-1 $-1 $%d $%d #\n", coedges + f * 4, faces + f);
        t += line;
    }
    for (int c = 0; c < 24; c++) {
        const int f = c / 4, k = c % 4;
        // The partner is the other coedge on the same edge; in a closed cube there is exactly one.
        int partner = -1;
        for (int o = 0; o < 24; o++)
            if (o != c && coedgeEdge[o] == coedgeEdge[c]) partner = o;
        // Edges run from the lower corner to the higher, so a side is forward when its corner
        // number rises: 0 to 3 is forward, 3 to 2 reversed.
        const bool forward = F[f][k] < F[f][(k + 1) % 4];
        // Next and previous wrap round within the face. Coedge 0 becomes record $15 with next $16,
        // previous $18, partner $34, edge $39 and loop $9.
        std::snprintf(line, sizeof line, "coedge $-1 -1 $-1 $%d $%d $%d $%d %s $%d $-1 #\n",
                      coedges + f * 4 + (k + 1) % 4, coedges + f * 4 + (k + 3) % 4, coedges + partner,
                      edgeRecs + coedgeEdge[c], forward ? "forward" : "reversed", loops + f);
        t += line;
    }
    // An edge points back to one of its coedges; the first found is taken.
    for (size_t e = 0; e < edges.size(); e++) {
        int first = 0;
        for (int c = 0; c < 24; c++)
            if (coedgeEdge[c] == static_cast<int>(e)) { first = c; break; }
        std::snprintf(line, sizeof line, "edge $-1 -1 $-1 $%d 0 $%d 1 $%d $%d forward @7 unknown #\n",
                      vertices + edges[e].first, vertices + edges[e].second, coedges + first,
                      curves + static_cast<int>(e));
        t += line;
    }
    // Likewise a vertex names one edge that touches it, the first in the table.
    for (int v = 0; v < 8; v++) {
        int edge = 0;
        for (size_t e = 0; e < edges.size(); e++)
            if (edges[e].first == v || edges[e].second == v) { edge = static_cast<int>(e); break; }
        std::snprintf(line, sizeof line, "vertex $-1 -1 $-1 $%d $%d #\n", edgeRecs + edge, points + v);
        t += line;
    }
    for (int f = 0; f < 6; f++) {
        const int* p = P[F[f][0]];
        const int* n = N[f];
        // Any direction in the plane serves as u: the first side.
        const int* q = P[F[f][1]];
        std::snprintf(line, sizeof line, "plane-surface $-1 -1 $-1 %d %d %d %d %d %d %d %d %d forward_v I I I I #\n",
                      p[0], p[1], p[2], n[0], n[1], n[2], q[0] - p[0], q[1] - p[1], q[2] - p[2]);
        t += line;
    }
    // The sides have length 1, so this difference is already a unit direction and the edge records
    // can run from 0 to 1.
    for (const auto& [a, b] : edges) {
        std::snprintf(line, sizeof line, "straight-curve $-1 -1 $-1 %d %d %d %d %d %d I I #\n", P[a][0], P[a][1],
                      P[a][2], P[b][0] - P[a][0], P[b][1] - P[a][1], P[b][2] - P[a][2]);
        t += line;
    }
    for (const auto& p : P) {
        std::snprintf(line, sizeof line, "point $-1 -1 $-1 %d %d %d #\n", p[0], p[1], p[2]);
        t += line;
    }
    return t + "End-of-ACIS-data\n";
}

// Replaces every occurrence of `from` in `text`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement may contain `from`, as "\r\n"
    // contains "\n", without being replaced again. `from` must not be empty, or the loop would not
    // end. If nothing matches, the text comes back unchanged with no error, so a test whose
    // pattern has gone stale would run on the unedited text.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Counts distinct sub-shapes: an edge shared by two faces counts once, so a cube has 12 edges.
inline int count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(s, kind, map);
    return map.Extent();
}

// The result is signed: a solid whose faces look inwards gives a negative volume, which the tests
// of inside-out solids rely on.
inline double volume(const TopoDS_Shape& s)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(s, props);
    return props.Mass();
}

inline double area(const TopoDS_Shape& s)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(s, props);
    return props.Mass();
}

inline bool valid(const TopoDS_Shape& s) { return BRepCheck_Analyzer(s).IsValid() == Standard_True; }

// The one body of a text that must hold exactly one.
inline BODY* onlyBody(kernel::sat::ReadResult& r)
{
    // Null when the text holds no entity, several, or one that is not a body. The pointer belongs
    // to `r`, so `r` must outlive its use.
    if (r.EntityCount() != 1) return nullptr;
    for (auto& save : r.saves)
        for (auto& e : save.entities)
            if (e->Kind() == KernelKind::Body) return static_cast<BODY*>(e.get());
    return nullptr;
}

constexpr const char* kPython = "/usr/bin/python3";
// The folder comes from a macro that has to be defined as a string when the tests are compiled.
inline std::string peerScript() { return std::string(KESTRO_TEST_DATA) + "/sat/ezdxf_peer.py"; }

}  // namespace sat_fixtures
