// The kind table: names in the file, class names and the parent of each kind.
#include "dxf/kinds.h"

#include <unordered_map>

namespace dxf {

namespace {

// One row per kind, in the order of the enumeration.
constexpr KindInfo kinds[] = {
    {Kind::Entity, Kind::Entity, "", "OdDbEntity"},
    {Kind::Curve, Kind::Entity, "", "OdDbCurve"},
    {Kind::Line, Kind::Curve, "LINE", "OdDbLine"},
    {Kind::Point, Kind::Entity, "POINT", "OdDbPoint"},
    {Kind::Circle, Kind::Curve, "CIRCLE", "OdDbCircle"},
    {Kind::Arc, Kind::Curve, "ARC", "OdDbArc"},
    {Kind::Ellipse, Kind::Curve, "ELLIPSE", "OdDbEllipse"},
    {Kind::Spline, Kind::Curve, "SPLINE", "OdDbSpline"},
    {Kind::LwPolyline, Kind::Curve, "LWPOLYLINE", "OdDbPolyline"},
    {Kind::Polyline2d, Kind::Curve, "POLYLINE", "OdDb2dPolyline"},
    {Kind::Polyline3d, Kind::Curve, "POLYLINE", "OdDb3dPolyline"},
    {Kind::PolyFaceMesh, Kind::Entity, "POLYLINE", "OdDbPolyFaceMesh"},
    {Kind::PolygonMesh, Kind::Entity, "POLYLINE", "OdDbPolygonMesh"},
    {Kind::Vertex, Kind::Entity, "VERTEX", "OdDbVertex"},
    {Kind::SequenceEnd, Kind::Entity, "SEQEND", "OdDbSequenceEnd"},
    {Kind::Trace, Kind::Entity, "TRACE", "OdDbTrace"},
    {Kind::Solid, Kind::Entity, "SOLID", "OdDbSolid"},
    {Kind::Face, Kind::Entity, "3DFACE", "OdDbFace"},
    {Kind::Text, Kind::Entity, "TEXT", "OdDbText"},
    {Kind::AttributeDefinition, Kind::Text, "ATTDEF", "OdDbAttributeDefinition"},
    {Kind::Attribute, Kind::Text, "ATTRIB", "OdDbAttribute"},
    {Kind::MText, Kind::Entity, "MTEXT", "OdDbMText"},
    {Kind::BlockReference, Kind::Entity, "INSERT", "OdDbBlockReference"},
    {Kind::MInsertBlock, Kind::BlockReference, "INSERT", "OdDbMInsertBlock"},
    {Kind::Ray, Kind::Entity, "RAY", "OdDbRay"},
    {Kind::Xline, Kind::Entity, "XLINE", "OdDbXline"},
    {Kind::Hatch, Kind::Entity, "HATCH", "OdDbHatch"},
    {Kind::Mline, Kind::Entity, "MLINE", "OdDbMline"},
    {Kind::Table, Kind::BlockReference, "ACAD_TABLE", "OdDbTable"},
    {Kind::Dimension, Kind::Entity, "DIMENSION", "OdDbDimension"},
    {Kind::RotatedDimension, Kind::Dimension, "DIMENSION", "OdDbRotatedDimension"},
    {Kind::AlignedDimension, Kind::Dimension, "DIMENSION", "OdDbAlignedDimension"},
    {Kind::AngularDimension, Kind::Dimension, "DIMENSION", "OdDb2LineAngularDimension"},
    {Kind::Angular3PtDimension, Kind::Dimension, "DIMENSION", "OdDb3PointAngularDimension"},
    {Kind::DiametricDimension, Kind::Dimension, "DIMENSION", "OdDbDiametricDimension"},
    {Kind::RadialDimension, Kind::Dimension, "DIMENSION", "OdDbRadialDimension"},
    {Kind::OrdinateDimension, Kind::Dimension, "DIMENSION", "OdDbOrdinateDimension"},
    {Kind::Leader, Kind::Curve, "LEADER", "OdDbLeader"},
    {Kind::Mesh, Kind::Entity, "MESH", "OdDbSubDMesh"},
    {Kind::ModelerGeometry, Kind::Entity, "", "OdDbModelerGeometry"},
    {Kind::Region, Kind::ModelerGeometry, "REGION", "OdDbRegion"},
    {Kind::Solid3d, Kind::ModelerGeometry, "3DSOLID", "OdDb3dSolid"},
    {Kind::Body, Kind::ModelerGeometry, "BODY", "OdDbBody"},
    {Kind::Viewport, Kind::Entity, "VIEWPORT", "OdDbViewport"},
    {Kind::Tolerance, Kind::Entity, "TOLERANCE", "OdDbFcf"},
    {Kind::Shape, Kind::Entity, "SHAPE", "OdDbShape"},
    {Kind::RasterImage, Kind::Entity, "IMAGE", "OdDbRasterImage"},
    {Kind::Wipeout, Kind::RasterImage, "WIPEOUT", "OdDbWipeout"},
    {Kind::Ole2Frame, Kind::Entity, "OLE2FRAME", "OdDbOle2Frame"},
    {Kind::ArcAlignedText, Kind::Entity, "ARCALIGNEDTEXT", "OdDbArcAlignedText"},
    {Kind::Proxy, Kind::Entity, "", "OdDbProxyEntity"},
};
// kindInfo() indexes the table by the enum's value, so a row and its enumerator must stand at the
// same place. This check proves the number of rows but not their order: a new kind needs its row
// at the matching position.
static_assert(sizeof(kinds) / sizeof(kinds[0]) == static_cast<unsigned>(Kind::Count), "one row per kind");

} // namespace

// Values from Count upwards are answered with the Proxy row, so the index stays inside the table
// for whatever number the enum holds. The table is static, and the returned reference stays valid
// with it.
const KindInfo& kindInfo(Kind kind)
{
    const unsigned i = static_cast<unsigned>(kind);
    return kinds[i < static_cast<unsigned>(Kind::Count) ? i : static_cast<unsigned>(Kind::Proxy)];
}

// The root is its own parent, and nearestKind() relies on that to stop climbing.
Kind kindParent(Kind kind) { return kindInfo(kind).parent; }
const char* kindDxfName(Kind kind) { return kindInfo(kind).dxfName; }
const char* kindClassName(Kind kind) { return kindInfo(kind).className; }

// Climbs the parents with nearestKind(), where Count stands for not found. MInsertBlock is a
// BlockReference after one step and an Entity after two; asked for Curve, it reaches the root and
// gives false.
bool kindIsA(Kind kind, Kind base)
{
    return nearestKind(kind, [base](Kind k) { return k == base; }) != Kind::Count;
}

// Matches names exactly, including their case, so "line" gives Proxy. Names shared by several
// kinds are settled before the map is asked.
Kind kindFromDxfName(std::string_view name)
{
    if (name == "POLYLINE")
        return Kind::Polyline2d;
    if (name == "DIMENSION")
        return Kind::Dimension;
    if (name == "INSERT")
        return Kind::BlockReference;
    // This name has no row in the table and would otherwise come out as Proxy.
    if (name == "ARC_DIMENSION")
        return Kind::Dimension;
    // The first kind of each record name (POLYLINE and DIMENSION share theirs).
    static const std::unordered_map<std::string_view, Kind> byName = [] {
        // The keys are views of the string literals in the static table, so they stay valid as
        // long as the map does.
        std::unordered_map<std::string_view, Kind> m;
        // emplace() keeps the first row of a name. Kinds without a record name are left out, so an
        // empty name finds nothing and gives Proxy.
        for (const KindInfo& k : kinds)
            if (*k.dxfName)
                m.emplace(k.dxfName, k.kind);
        return m;
    }();
    auto found = byName.find(name);
    return found == byName.end() ? Kind::Proxy : found->second;
}

} // namespace dxf
