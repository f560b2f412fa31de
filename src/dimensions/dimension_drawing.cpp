// The drawing calls, layout helpers, outline resolution and explosion lines
// that the dimension kinds share.
#include "dimensions/dimension_drawing.h"

#include <cstdlib>
#include <new>
#include <typeinfo>
#include <vector>

#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "display/arrowheads.h"
#include "display/line_drawing.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"
#include "platform/g2d.h"

// Gives the dimension kinds a common way to draw, explode, transform and find their linked
// entities. Drawing passes through a replaceable table of function pointers, with segments going
// through the polyline helper. Explosion lines are new LineClass objects that take the dimension's
// layer and pen before being appended to the caller's list. The remaining helpers transform
// points, axes and texts together, regenerate afterwards, and search the link chain for live
// parents or children.
DimenDrawCalls& DIMEN_DrawCalls()
{
    // One table serves the whole program and is returned by reference, so a replaced entry stays
    // in force for every dimension until it is put back.
    static DimenDrawCalls calls{DSP_DrawLine, DSP_DrawArrow2, G2D_PenWidth};
    return calls;
}

Pt3D DIMEN_Unit(const Pt3D& u)
{
    Pt3D v = u;
    v.normalize();
    return v;
}

Pt3D DIMEN_Along(const Pt3D& u, double d)
{
    const Pt3D v = DIMEN_Unit(u);
    return Pt3D(v.x * d, v.y * d, v.z * d);
}

long DIMEN_ResolutionPoints(short resolution)
{
    // Level 4 is denser than 5: the finest setting draws fewer points than
    // the one below it, which changes only how round the outline looks.
    struct Row {
        short level;
        long points;
    };
    static constexpr Row kRows[] = {{1, 55}, {2, 70}, {3, 95}, {4, 250}, {5, 125}};
    for (const Row& row : kRows)
        if (row.level == resolution) return row.points;
    return 50;
}

void DIMEN_DrawPolyline(DimenClass& dim, const Pt3D* pts, long n)
{
    // A null entry in the table switches that kind of drawing off; fewer than two points make no
    // line.
    if (pts == nullptr || n < 2 || DIMEN_DrawCalls().line == nullptr) return;
    std::vector<Pt3D> copy(pts, pts + n);
    DIMEN_DrawCalls().line(n, copy.data(), &dim.m_flags.pen, 2);
}

void DIMEN_DrawSegment(DimenClass& dim, const Pt3D& a, const Pt3D& b)
{
    const Pt3D pts[2] = {a, b};
    DIMEN_DrawPolyline(dim, pts, 2);
}

void DIMEN_DrawArrow(DimenClass& dim, const Pt3D& tip, const Pt3D& ref, short mode)
{
    if (DIMEN_DrawCalls().arrow == nullptr) return;
    const DimenStruct& s = dim.Settings();
    // The arrow call takes length before width: arrowWidth is passed as the length and arrowHeight
    // as the width. DIMEN_AddArrowSegment maps them the same way, so drawn and exploded arrowheads
    // agree.
    DIMEN_DrawCalls().arrow(tip, ref, s.normal, s.arrowWidth, s.arrowHeight, s.arrowType,
                            static_cast<short>(std::abs(mode)));
}

LineClass* DIMEN_AddLine(const DimenClass& dim, const Pt3D* pts, long n, qozList& out)
{
    if (pts == nullptr || n < 2) return nullptr;
    std::vector<Pt3D> copy(pts, pts + n);
    auto* line = new (std::nothrow) LineClass(copy.data(), n);
    // On failure nothing has been appended, and the null is passed on through DIMEN_AddSegment and
    // DIMEN_AddArrowSegment.
    if (line == nullptr) return nullptr;
    ENTU_CopyLayerFonts(&dim, line);
    out.Add(line);
    return line;
}

LineClass* DIMEN_AddSegment(const DimenClass& dim, const Pt3D& a, const Pt3D& b, qozList& out)
{
    const Pt3D pts[2] = {a, b};
    return DIMEN_AddLine(dim, pts, 2, out);
}

LineClass* DIMEN_AddArrowSegment(const DimenClass& dim, const Pt3D& a, const Pt3D& b, bool atStart, qozList& out)
{
    LineClass* line = DIMEN_AddSegment(dim, a, b, out);
    if (line == nullptr) return nullptr;
    const DimenStruct& s = dim.Settings();
    // The line already carries a copy of the dimension's pen, so the arrowhead is set on top of
    // it; the dimension's own pen stays as it was.
    kxLineFont& pen = line->m_flags.pen;
    const auto kind = static_cast<unsigned char>(s.arrowType);
    if (atStart) {
        pen.SetArrowStart(kind);
        pen.ShowArrowStart(1);
    } else {
        pen.SetArrowEnd(kind);
        pen.ShowArrowEnd(1);
    }
    pen.SetArrowLength(static_cast<float>(s.arrowWidth));
    pen.SetArrowWidth(static_cast<float>(s.arrowHeight));
    return line;
}

Pt3D DIMEN_Translation(const Matrix4& m) { return Pt3D(m.m[3][0], m.m[3][1], m.m[3][2]); }

void DIMEN_TransformAll(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const long n = dim.GetNumDefPts();
    // The check keeps AccessPts(0) from being asked for a point that does not exist.
    if (n > 0) MAT_MultPts(n, dim.AccessPts(0), m);
    DimenStruct& s = dim.Settings();
    // The axes are directions, not positions, so they go through MAT_MultNormals. They are
    // gathered in an array for one call and written back one by one.
    Pt3D axes[3] = {s.normal, s.xAxis, s.yAxis};
    MAT_MultNormals(3, axes, m);
    s.normal = axes[0];
    s.xAxis = axes[1];
    s.yAxis = axes[2];
    // Goes over the full slot array rather than the used ones, so no existing text is left behind
    // by the transform.
    for (TextClass* item : s.textItems)
        if (item != nullptr) item->Modify(mode, m, points);
}

bool DIMEN_IsDefPoint(const DimenClass& dim, long id) { return id >= 0 && id < dim.GetNumDefPts(); }

void DIMEN_RegenAfterModify(DimenClass& dim, short mode)
{
    // The dimension is rebuilt first, so that dependants are marked only once its new geometry
    // stands.
    dim.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &dim);
}

namespace {

EntData* partnerOfKind(const DimenClass& dim, unsigned char direction, short linkKind)
{
    for (SmartStruct* l = dim.Links(); l != nullptr; l = l->next) {
        if (l->direction != direction || l->kind != linkKind || l->partner == nullptr) continue;
        // A deleted partner does not end the search: if the first of two parents of kind 11 is
        // deleted, the second is returned.
        if (l->partner->m_flags.deleted != 0) continue;
        return l->partner;
    }
    return nullptr;
}

}  // namespace

EntData* DIMEN_ParentOfKind(const DimenClass& dim, short linkKind)
{
    return partnerOfKind(dim, LINK_DIR_PARENT, linkKind);
}

EntData* DIMEN_ChildOfKind(const DimenClass& dim, short linkKind)
{
    return partnerOfKind(dim, LINK_DIR_CHILD, linkKind);
}

CurveClass* DIMEN_AsCurve(EntData* e)
{
    if (e == nullptr || e->ClassType() != static_cast<EntType>(1)) return nullptr;
    // A regeneration asks for the curve of the same parent several times.
    // The cast of an address depends on nothing but the object's type there,
    // so the last answer stands while both are the same.
    thread_local const EntData* lastEntity = nullptr;
    // Held per thread, so threads do not disturb each other's answer. The pointer remains valid
    // because type_info objects live until the program ends.
    thread_local const std::type_info* lastType = nullptr;
    thread_local CurveClass* lastCurve = nullptr;
    const std::type_info& type = typeid(*e);
    if (e != lastEntity || lastType == nullptr || *lastType != type) {
        lastEntity = e;
        lastType = &type;
        // A failed cast is remembered as null too, so asking again for the same entity does not
        // repeat it.
        lastCurve = dynamic_cast<CurveClass*>(e);
    }
    return lastCurve;
}
