// The kinds of drawing entities as one table, each with its parent, so that
// a registry of handlers finds "this kind or its nearest base".
#pragma once

#include <string_view>

namespace dxf {

enum class Kind : unsigned char {
    Entity,          // the root: every kind descends from it
    Curve,           // the root of the curves
    Line,
    Point,
    Circle,
    Arc,
    Ellipse,
    Spline,
    LwPolyline,      // lightweight polyline with bulges
    Polyline2d,      // old-style 2D polyline
    Polyline3d,
    PolyFaceMesh,
    PolygonMesh,
    Vertex,          // a vertex record of an old-style polyline or mesh
    SequenceEnd,
    Trace,
    Solid,           // the 2D filled quadrilateral
    Face,            // 3DFACE
    Text,
    AttributeDefinition,
    Attribute,
    MText,
    BlockReference,
    MInsertBlock,
    Ray,
    Xline,
    Hatch,
    Mline,
    Table,
    Dimension,
    RotatedDimension,
    AlignedDimension,
    AngularDimension,      // two lines
    Angular3PtDimension,
    DiametricDimension,
    RadialDimension,
    OrdinateDimension,
    Leader,
    Mesh,            // subdivision mesh
    ModelerGeometry, // the root of the bodies kept as modeller text
    Region,
    Solid3d,
    Body,
    Viewport,
    Tolerance,
    Shape,
    RasterImage,
    Wipeout,
    Ole2Frame,
    ArcAlignedText,
    Proxy,           // any kind this layer does not know, kept by name
    Count
};

struct KindInfo {
    Kind kind;
    Kind parent;           // itself for the root
    const char* dxfName;   // the record name in the file ("" for abstract kinds)
    const char* className; // the class name the converters are known by
};

const KindInfo& kindInfo(Kind kind);
Kind kindParent(Kind kind);
const char* kindDxfName(Kind kind);
const char* kindClassName(Kind kind);
// True when `kind` is `base` or descends from it.
bool kindIsA(Kind kind, Kind base);
// The kind of a record name of the ENTITIES section; Proxy for names this
// layer does not know. POLYLINE and DIMENSION give their generic kinds;
// the reader refines them from their flags.
Kind kindFromDxfName(std::string_view name);

// The first of `kind`, its parent, its parent's parent, ... for which
// `has(kind)` is true; Count when none is.
template <class Predicate>
Kind nearestKind(Kind kind, Predicate has)
{
    for (;;) {
        if (has(kind))
            return kind;
        const Kind parent = kindParent(kind);
        if (parent == kind)
            return Kind::Count;
        kind = parent;
    }
}

} // namespace dxf
