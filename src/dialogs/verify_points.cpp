// Verify > Point Location and Verify > Minimum Distance: the coordinates of
// the selected points, edited in place, and the distance between the first
// two selected objects.
#include <cmath>
#include <cstdio>
#include <string>

#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "dialogs/verify_dialogs.h"
#include "dialogs/verify_measures.h"
#include "display/line_drawing.h"
#include "display/markers.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_utils.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/plane_surface.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "ui/message_box.h"

namespace {

constexpr unsigned kFewerThanTwo = 1620, kMovedPointUndo = 1629, kNotMeasured = 6521, kDistanceTitle = 2972;
constexpr short kCurveKind = 1;
// Normals closer than this to (anti)parallel make two planes parallel.
constexpr double kParallelPlanes = 0.9999;
// A component shorter than this (in inches) is none.
constexpr double kNoComponent = 1e-10;
// Samples of a curve that misses a plane.
constexpr int kPlaneSamples = 200;

// A mesh's point i: its definition point while it has them, else its
// display vertex (single precision); false when i names neither.
bool meshPoint(MeshClass* mesh, long i, Pt3D* point)
{
    if (i < 0) return false;
    if (mesh->AllocatedPts() && i < mesh->GetNumDefPts()) {
        *point = mesh->GetPts(i);
        return true;
    }
    if (mesh->Vertices() == nullptr || i >= mesh->NumVertices()) return false;
    const DPt3D& v = mesh->Vertices()[i];
    *point = Pt3D(v.x, v.y, v.z);
    return true;
}

// A definition point by index, false when the object has no such point.
bool definitionPoint(EntData* e, long i, Pt3D* point)
{
    if (i < 0 || !e->AllocatedPts() || i >= e->GetNumDefPts()) return false;
    *point = e->GetPts(i);
    return true;
}

long firstPart(const SelectInfoStruct& r) { return r.partCount > 0 && r.partIds != nullptr ? r.partIds[0] : -1; }

// The point a record shows; false when it names none.
bool recordPoint(SelectInfoStruct& r, Pt3D* point)
{
    EntData* e = r.ent;
    const int type = e->m_flags.type;
    if (type == ENT_SURFACE || type == ENT_POINT) {
        r.kind = PICK_KIND_DEF_POINTS;
        return definitionPoint(e, 0, point);
    }
    if (type == ENT_MESH) return meshPoint(static_cast<MeshClass*>(e), firstPart(r), point);
    if (r.kind == PICK_KIND_DEF_POINTS) return definitionPoint(e, firstPart(r), point);
    *point = r.points[0];
    return true;
}

// Moves point i of the record's object to `to`, as one undo command.
void movePoint(SelectInfoStruct& r, const Pt3D& to)
{
    EntData* e = r.ent;
    const int type = e->m_flags.type;
    // Dimensions keep their points: they follow what they measure.
    if (type == ENT_DIMENSION) return;
    const long i = type == ENT_POINT || type == ENT_SURFACE ? 0 : firstPart(r);
    const EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kMovedPointUndo).c_str());
    e->Undo(1, 0);
    if (type == ENT_SOLID) {
        SOLIDU_ChangePt(static_cast<SolidClass*>(e), 1, i, to);
    } else if (type == ENT_MESH) {
        auto* mesh = static_cast<MeshClass*>(e);
        e->DrawAllWindows(0);
        if (mesh->AllocatedPts() && i < mesh->GetNumDefPts()) mesh->RefPts(i) = to;
        else if (mesh->Vertices() != nullptr && i < mesh->NumVertices())
            mesh->Vertices()[i] = DPt3D{float(to.x), float(to.y), float(to.z)};
        e->Regen();
        e->DrawAllWindows(1);
    } else if (i >= 0 && e->AllocatedPts() && i < e->GetNumDefPts()) {
        e->DrawAllWindows(0);
        e->RefPts(i) = to;
        e->Regen();
        e->DrawAllWindows(1);
    }
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
}

CurveClass* asCurve(EntData* e) { return e->ClassType() == kCurveKind ? dynamic_cast<CurveClass*>(e) : nullptr; }

bool isPair(short a, short b, short x, short y) { return (a == x && b == y) || (a == y && b == x); }

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Component-wise: Pt3D's own product rescales to a length.
Pt3D times(const Pt3D& a, double k) { return Pt3D(a.x * k, a.y * k, a.z * k); }

// The point of the line where two non-parallel planes meet that lies
// closest to `near`.
Pt3D planesMeet(const Pt3D& n1, const Pt3D& o1, const Pt3D& n2, const Pt3D& o2, const Pt3D& near)
{
    const Pt3D d = n1 ^ n2;
    const double h1 = dot(n1, o1), h2 = dot(n2, o2), dd = dot(d, d);
    const Pt3D onLine = times(times(n2 ^ d, h1) + times(d ^ n1, h2), 1.0 / dd);
    return onLine + times(d, dot(near - onLine, d) / dd);
}

// The distance between a plane and a curve: 0 where the curve crosses it,
// else the closest of the curve's samples and its foot on the plane.
bool planeToCurve(const Pt3D& origin, const Pt3D& normal, CurveClass* curve, Pt3D* p, Pt3D* q)
{
    Pt3D crossings[9];
    short count = 0;
    if (CURVE_PlnIntersection(curve, origin, normal, crossings, &count) && count > 0) {
        *p = *q = crossings[0];
        return true;
    }
    double best = 1e8;
    bool found = false;
    for (int i = 0; i < kPlaneSamples; ++i) {
        Pt3D s;
        if (!curve->CalcOnePoint(1, double(i) / (kPlaneSamples - 1), &s, nullptr)) continue;
        const Pt3D f = V3ProjPtPlane(s, normal, origin);
        const double d = V3Dist2Pts(s, f);
        if (d < best) {
            best = d;
            *p = f;
            *q = s;
            found = true;
        }
    }
    return found;
}

bool planeDistance(EntData* a, EntData* b, Pt3D* p, Pt3D* q)
{
    SurfClass* plane = a->m_flags.type == ENT_SURFACE && a->m_flags.subType == PSURF_PLANE ? SURF_CastPlane(a)
                                                                                           : SURF_CastPlane(b);
    // Without a plane of the ordinary kind among them there is no rule.
    if (plane == nullptr || !plane->AllocatedPts()) return false;
    EntData* other = plane == a ? b : a;
    const Pt3D origin = plane->GetPts(0);
    const Pt3D n = plane->Plane().planeNormal;
    *p = origin;
    const short kind = other->ClassType();
    if (SurfClass* o = kind == ENT_SURFACE ? SURF_CastPlane(other) : nullptr) {
        if (!o->AllocatedPts()) return false;
        const Pt3D oOrigin = o->GetPts(0);
        const Pt3D m = o->Plane().planeNormal;
        if (std::fabs(dot(n, m)) > kParallelPlanes * n.length() * m.length()) {
            *q = V3ProjPtPlane(origin, m, oOrigin);
        } else {
            // Planes at an angle meet: no distance between them.
            *p = *q = planesMeet(n, origin, m, oOrigin, origin);
        }
        return true;
    }
    if (kind == ENT_POINT) {
        if (!other->AllocatedPts()) return false;
        *p = other->GetPts(0);
        *q = V3ProjPtPlane(*p, n, origin);
        return true;
    }
    if (CurveClass* curve = asCurve(other)) return planeToCurve(origin, n, curve, p, q);
    return false;
}

void showSegment(const Pt3D& p, const Pt3D& q)
{
    G2D_setRGBcolor(PREFS_Foreground());
    G2D_pendrawmode(1, 2, 1);
    Pt3D ends[2] = {p, q};
    DSP_DrawLine(2, ends, nullptr, 0);
}

}  // namespace

short VERIFY_DistancePoints(EntData* a, EntData* b, Pt3D* p, Pt3D* q)
{
    if (a == nullptr || b == nullptr || p == nullptr || q == nullptr) return 0;
    const short ka = a->ClassType(), kb = b->ClassType();
    if (ka == ENT_POINT && kb == ENT_POINT) {
        if (!a->AllocatedPts() || !b->AllocatedPts()) return 0;
        *p = a->GetPts(0);
        *q = b->GetPts(0);
        return 1;
    }
    if (isPair(ka, kb, ENT_POINT, kCurveKind)) {
        EntData* point = ka == ENT_POINT ? a : b;
        CurveClass* curve = asCurve(ka == ENT_POINT ? b : a);
        if (curve == nullptr || !point->AllocatedPts()) return 0;
        *p = point->GetPts(0);
        double t = 0;
        return curve->ProjectPoint(0, *p, q, nullptr, &t) ? 1 : 0;
    }
    if (isPair(ka, kb, ENT_SOLID, ENT_SOLID) || isPair(ka, kb, ENT_FREEFORM_SURFACE, ENT_FREEFORM_SURFACE) ||
        isPair(ka, kb, kCurveKind, ENT_FREEFORM_SURFACE) || isPair(ka, kb, ENT_SOLID, kCurveKind) ||
        isPair(ka, kb, ENT_SOLID, ENT_FREEFORM_SURFACE)) {
        double distance = 0;
        return GEI_EntityDistance(a, b, p, q, &distance) ? 1 : 0;
    }
    if (ka == ENT_SURFACE || kb == ENT_SURFACE) return planeDistance(a, b, p, q) ? 1 : 0;
    // Two curves, meshes, polygons, a point with a surface: no rule measures
    // them, so nothing is reported.
    return 0;
}

void VERIFY_DistanceValues(const Pt3D& p, const Pt3D& q, double values[4])
{
    const Pt3D d = q - p;
    // The kernel's points carry noise far below its tolerance; shown, a
    // component of -1e-17 reads "-0.0", a direction where there is none.
    auto shown = [](double inches) {
        const double v = UNIT_ConvertTo(inches, -1);
        return std::fabs(inches) < kNoComponent ? 0.0 : v;
    };
    values[0] = shown(V3Dist2Pts(p, q));
    values[1] = shown(d.x);
    values[2] = shown(d.y);
    values[3] = shown(d.z);
}

short verify_distance()
{
    if (ENTSEL_GetFlagCount(1) < 2 || gSelect == nullptr || gSelect->Count() < 2) {
        PROMPT_Message(1, 2, ISTR_Text(kFewerThanTwo).c_str());
        return 0;
    }
    Pt3D p, q;
    EntData* a = gSelect->Record(0).ent;
    EntData* b = gSelect->Record(1).ent;
    if (!VERIFY_DistancePoints(a, b, &p, &q)) {
        // No distance is shown; the note says so, since the prompt line
        // gets its instruction back as soon as the item ends.
        char first[256] = "", second[256] = "";
        if (a != nullptr) ENTU_TypeToStr(short(a->m_flags.type), 0, first, 255, a->m_flags.id);
        if (b != nullptr) ENTU_TypeToStr(short(b->m_flags.type), 0, second, 255, b->m_flags.id);
        const std::string note = ISTR_Text(kNotMeasured) + " " + first + ", " + second;
        SYS_AlertDialog(1, note.c_str(), ISTR_Text(kDistanceTitle).c_str());
        return 0;
    }
    double values[4];
    VERIFY_DistanceValues(p, q, values);
    // The measure goes into the application log too, where a session's
    // results can be read afterwards.
    char report[200];
    std::snprintf(report, sizeof report, "Verify distance %.10g (%.10g, %.10g, %.10g)", values[0], values[1],
                  values[2], values[3]);
    MSGLOG_AddInfoMsg(report, "dialogs/verify", __LINE__);
    showSegment(p, q);
    DLG_DistanceDeltas(values);
    return 1;
}

short verify_xyz()
{
    if (gSelect == nullptr) return 0;
    for (long i = 0; i < gSelect->Count(); ++i) {
        SelectInfoStruct& r = gSelect->Record(i);
        if (r.ent == nullptr) continue;
        Pt3D point;
        if (!recordPoint(r, &point)) continue;
        char name[256] = "";
        ENTU_TypeToStr(short(r.ent->m_flags.type), 0, name, sizeof name - 1, r.ent->m_flags.id);
        DSP_DrawPnt(point);
        Pt3D edited = point;
        qozVerifyXYZDlgC dialog(edited, name, 0, QOZ_DLG_MODAL);
        const short ok = dialog.Manage();
        if (ok == 0) {
            DSP_DrawPnt(point);
            return 0;
        }
        if (dialog.XYZChanged() && r.kind == PICK_KIND_DEF_POINTS) movePoint(r, edited);
        DSP_DrawPnt(point);
    }
    return 1;
}
