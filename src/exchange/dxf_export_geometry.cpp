// The database filler's converters of plain geometry: lines, circles and
// arcs, ellipses, splines and conics, points, polygons, meshes, and the
// entities that carry kernel data (as faces where the version holds no
// bodies, else as bodies of modeller text). Every length is scaled by the
// filler's factor here, once.
#include "exchange/dxf_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "base/private_files.h"
#include "base/math/matrix4.h"
#include "base/file_system.h"
#include "dxf/geometry.h"
#include "entities/core/entity.h"
#include "entities/core/pen.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_queries.h"
#include "kernel/kernel.h"

namespace {

constexpr double kToRadians = M_PI / 180.0;

// An angle brought into [0, 2π).
double normalAngle(double a)
{
    a = std::fmod(a, 2.0 * M_PI);
    return a < 0 ? a + 2.0 * M_PI : a;
}

Pt3D widen(const DPt3D& v) { return Pt3D(v.x, v.y, v.z); }

// A circle's centre and radius as the format can hold them.
bool usableCircle(const Pt3D& centre, double radius)
{
    return radius > 0 && std::isfinite(radius) && std::isfinite(centre.x) && std::isfinite(centre.y) &&
           std::isfinite(centre.z);
}

// Owns an entity that a conversion made and frees it at the end of scope.
struct OwnedEntity {
    EntData* entity = nullptr;
    explicit OwnedEntity(EntData* e) : entity(e) {}
    ~OwnedEntity() { delete entity; }
    OwnedEntity(const OwnedEntity&) = delete;
    OwnedEntity& operator=(const OwnedEntity&) = delete;
};

} // namespace

void DbFiller::addLine(dxf::BlockId block, EntData* entity)
{
    const long n = entity->GetNumDefPts();
    if (n < 2)
        return;
    auto one = [&](long a, long b) {
        dxf::Entity line = db_->newEntity(dxf::Kind::Line);
        line.setStartPoint(scaled(entity->GetPts(a)));
        line.setEndPoint(scaled(entity->GetPts(b)));
        insert(block, entity, std::move(line));
    };
    const unsigned char kind = entity->m_flags.subType;
    if (kind == 1 || kind == 8) {
        for (long i = 0; i + 1 < n; ++i)
            one(i, i + 1);
    } else if (kind == 2) {
        for (long i = 0; i + 1 < n; i += 2)
            one(i, i + 1);
    } else {
        one(0, 1);
    }
}

void DbFiller::addCircle(dxf::BlockId block, EntData* entity)
{
    auto* circle = static_cast<CircleClass*>(entity);
    Pt3D centre;
    double radius = 0;
    const Pt3D n = dxf::vunit(circle->Normal());
    if (std::fabs(circle->Angle() - 360.0) <= 0.001) {
        if (kx_Circle(&centre, &radius, circle) != 0 || !usableCircle(centre, radius))
            return;
        dxf::Entity c = db_->newEntity(dxf::Kind::Circle);
        c.setNormal(n.z < 0 ? Pt3D(-n.x, -n.y, -n.z) : n);
        c.setCenter(scaled(centre));
        c.setRadius(radius * scaleFactor);
        insert(block, entity, std::move(c));
        return;
    }
    double start = 0, end = 0;
    if (kx_Arc(&centre, &radius, &start, &end, circle) != 0 || !usableCircle(centre, radius) || !std::isfinite(start) ||
        !std::isfinite(end))
        return;
    // The arc's ends in the world from its own axes; the drawing measures
    // its angles from the X axis that the format's arbitrary-axis rule gives
    // the normal, counter-clockwise about it. A normal pointing down is
    // turned up (the same plane), which runs the arc from its end to its start.
    const Pt3D x = dxf::vunit(circle->XAxis());
    const Pt3D y = dxf::vcross(n, x);
    auto at = [&](double degrees) {
        const double a = degrees * kToRadians;
        return dxf::vadd(dxf::vmul(x, std::cos(a)), dxf::vmul(y, std::sin(a)));
    };
    Pt3D s = at(start), e = at(end), normal = n;
    if (n.z < 0) {
        normal = Pt3D(-n.x, -n.y, -n.z);
        std::swap(s, e);
    }
    Pt3D ox, oy;
    dxf::ocsAxes(normal, &ox, &oy);
    dxf::Entity arc = db_->newEntity(dxf::Kind::Arc);
    arc.setNormal(normal);
    arc.setCenter(scaled(centre));
    arc.setRadius(radius * scaleFactor);
    arc.setStartAngle(normalAngle(std::atan2(dxf::vdot(s, oy), dxf::vdot(s, ox))));
    arc.setEndAngle(normalAngle(std::atan2(dxf::vdot(e, oy), dxf::vdot(e, ox))));
    insert(block, entity, std::move(arc));
}

void DbFiller::addEllipse(dxf::BlockId block, EntData* entity)
{
    auto* ellipse = static_cast<EllipseClass*>(entity);
    Pt3D centre, axisEnd;
    double ratio = 0, start = 0, end = 0;
    if (kx_Ellipse(&centre, &axisEnd, &ratio, &start, &end, ellipse) != 0)
        return;
    if (std::fabs(start - end) < 359.9999) {
        addFitted(block, entity);
        return;
    }
    dxf::Entity e = db_->newEntity(dxf::Kind::Ellipse);
    const double a = normalAngle(start * kToRadians);
    e.setEllipse(scaled(centre), dxf::vunit(ellipse->Normal()), scaled(axisEnd - centre), ratio, a, a + 2.0 * M_PI);
    insert(block, entity, std::move(e));
}

void DbFiller::addConic(dxf::BlockId block, EntData* entity) { addFitted(block, entity); }

// The curve as a fitted spline through points (the program's curve fitter).
void DbFiller::addFitted(dxf::BlockId block, EntData* curve)
{
    CurveClass* result = nullptr;
    if (CRVFit_ConvertCurve(static_cast<CurveClass*>(curve), &result, 0) == 0 || result == nullptr)
        return;
    OwnedEntity owned(result);
    if (result->m_flags.type != ENT_BSPLINE)
        return;
    ENTU_CopyLayerFonts(curve, result);
    addFitSpline(block, result, curve);
}

void DbFiller::addFitSpline(dxf::BlockId block, EntData* spline, const EntData* propertiesOf)
{
    const long n = spline->GetNumDefPts();
    if (n < 4)
        return;
    // The fit points, then the two slope points: point n - 2 fixes the start
    // direction from the first fit point, n - 1 the end direction from the last.
    std::vector<Pt3D> fit;
    for (long i = 0; i < n - 2; ++i)
        fit.push_back(scaled(spline->GetPts(i)));
    const Pt3D startTangent = dxf::vunit(spline->GetPts(n - 2) - spline->GetPts(0));
    const Pt3D endTangent = dxf::vunit(spline->GetPts(n - 1) - spline->GetPts(n - 3));
    NURBCurveClass nurbs;
    int degree = 3;
    if (GEI_GetBSplineInfo(spline, &nurbs, 0) != 0 && nurbs.degree > 0)
        degree = nurbs.degree;
    dxf::Entity s = db_->newEntity(dxf::Kind::Spline);
    s.setFitData(fit, degree, 0.0, startTangent, endTangent);
    insert(block, propertiesOf, std::move(s));
}

void DbFiller::addSpline(dxf::BlockId block, EntData* entity)
{
    if (entity->m_flags.type == ENT_BSPLINE && entity->m_flags.subType == 1) {
        addFitSpline(block, entity, entity);
        return;
    }
    // A spline with control data goes out exactly as the kernel holds it.
    NURBCurveClass nurbs;
    if (GEI_GetBSplineInfo(entity, &nurbs, 0) != 0 && nurbs.degree > 0 && nurbs.ctrlPts.size() >= 2 &&
        nurbs.knots.size() == nurbs.ctrlPts.size() + std::size_t(nurbs.degree) + 1) {
        std::vector<Pt3D> ctrl;
        for (const Pt3D& p : nurbs.ctrlPts)
            ctrl.push_back(scaled(p));
        const bool rational = nurbs.rational != 0 && nurbs.weights.size() == ctrl.size();
        dxf::Entity s = db_->newEntity(dxf::Kind::Spline);
        s.setNurbsData(nurbs.degree, rational, false, false, ctrl, nurbs.knots, nurbs.weights);
        insert(block, entity, std::move(s));
        return;
    }
    addFitted(block, entity);
}

void DbFiller::addPoint(dxf::BlockId block, EntData* entity)
{
    if (entity->GetNumDefPts() < 1)
        return;
    dxf::Entity p = db_->newEntity(dxf::Kind::Point);
    p.setPosition(scaled(entity->GetPts(0)));
    insert(block, entity, std::move(p));
}

void DbFiller::addPolygon(dxf::BlockId block, EntData* entity)
{
    auto* polygon = static_cast<PolyClass*>(entity);
    const unsigned char kind = entity->m_flags.subType;
    if (kind < 5 || kind > 13)
        return;
    if (kind == 5) {
        Pt3D corners[4];
        long count = 0;
        if (kx_ArbPoly(corners, &count, polygon) == 0 && count == 4) {
            // The format fills a SOLID's third and fourth corners crosswise:
            // corners 0, 1, 3, 2 keep a rectangle a rectangle.
            static const int order[4] = {0, 1, 3, 2};
            dxf::Entity solid = db_->newEntity(dxf::Kind::Solid);
            for (int k = 0; k < 4; ++k)
                solid.setPointAt(k, scaled(corners[order[k]]));
            insert(block, entity, std::move(solid));
            return;
        }
    }
    const long n = entity->NumDisplayPts();
    const DPt3D* pts = entity->DisplayPts();
    if (pts == nullptr || n < 2)
        return;
    long last = n;
    // The outline repeats its first point at its end: the polyline is closed instead.
    const Pt3D first = widen(pts[0]);
    if (n > 2 && dxf::vlen(widen(pts[n - 1]) - first) <= 1e-9)
        --last;
    dxf::Entity poly = db_->newEntity(dxf::Kind::Polyline3d);
    for (long i = 0; i < last; ++i)
        poly.appendVertex(scaled(widen(pts[i])));
    poly.setClosed(true);
    insert(block, entity, std::move(poly));
}

void DbFiller::addMesh(dxf::BlockId block, EntData* entity, const EntData* propertiesOf)
{
    auto* mesh = static_cast<MeshClass*>(entity);
    const FacetStruct* facets = mesh->Facets();
    const DPt3D* vertices = mesh->Vertices();
    const long count = mesh->NumFacets();
    const long nv = mesh->NumVertices();
    if (facets == nullptr || vertices == nullptr || count <= 0)
        return;
    auto valid = [nv](long index) { return index >= 0 && index < nv; };
    for (long f = 0; f < count; ++f) {
        const FacetStruct& facet = facets[f];
        long v[4] = {facet.vIndex[0], facet.vIndex[1], facet.vIndex[2], facet.vIndex[3]};
        if (v[3] == -1)
            v[3] = v[0];
        if (!valid(v[0]) || !valid(v[1]) || !valid(v[2]) || !valid(v[3]))
            continue;
        dxf::Entity face = db_->newEntity(dxf::Kind::Face);
        for (int k = 0; k < 4; ++k)
            face.setVertexAt(k, scaled(widen(vertices[v[k]])));
        insert(block, propertiesOf, std::move(face));
    }
}

void DbFiller::addAcisData(dxf::BlockId block, EntData* entity)
{
    const EntType type = entity->m_flags.type;
    // Bodies in modeller text from AC1015 on: older versions hold modeller
    // text older than the oldest the translator writes.
    if (version >= dxf::Version::AC1015) {
        addBody(block, entity);
        return;
    }
    if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE)
        return;
    if (type == ENT_SOLID)
        static_cast<SolidClass*>(entity)->CalcFacets();
    else
        static_cast<ASurfClass*>(entity)->CalcFacets();
    EntData* mesh = nullptr;
    if (SolidToFacets(entity, &mesh) == 0 || mesh == nullptr)
        return;
    OwnedEntity owned(mesh);
    if (mesh->m_flags.type != ENT_MESH)
        return;
    ENTU_CopyLayerFonts(entity, mesh);
    addMesh(block, mesh, entity);
}

bool DbFiller::addBody(dxf::BlockId block, EntData* entity)
{
    // The body at the target scale: a scaled copy, which the kernel saves.
    EntData* source = entity;
    OwnedEntity copy(nullptr);
    if (scaleFactor != 1.0) {
        Matrix4 identity;
        copy.entity = entity->Copy(identity);
        if (copy.entity == nullptr)
            return false;
        Matrix4 m;
        m.translate(0, 0, 0);
        m.scale(scaleFactor, scaleFactor, scaleFactor);
        m.Type(4);
        copy.entity->Modify(2, m, nullptr);
        source = copy.entity;
    }
    // A file of its own, made exclusively in the private temporary folder
    // and removed after it was read.
    // Without that folder (it could not be made) no body is written: never
    // a file in the working folder or a shared one.
    std::string sat;
    {
        PrivateTempFile file("dxf-export-body-");
        if (!file.made() || !file.close())
            return false;
        if (GEI_SaveEntData(file.path().c_str(), source, true, 7, 0) != 0) {
            std::ifstream in(file.path(), std::ios::binary);
            sat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (sat.empty())
        return false;
    dxf::Entity body = db_->newEntity(entity->m_flags.type == ENT_SOLID ? dxf::Kind::Solid3d : dxf::Kind::Body);
    body.data().text = std::move(sat);
    body.i[0] = 1;
    // The body's box, at the scale written, for the drawing's extents: the
    // modeller text has no points the writer could measure.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    GEI_GetExtents(source, 0, &lo, &hi);
    if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) {
        body.p[0] = lo, body.p[1] = hi;
        body.i[1] = 1;
    }
    insert(block, entity, std::move(body));
    return true;
}
