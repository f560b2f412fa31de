// The curve base class: construction, the entity slots every curve shares,
// the base versions of the curve operations (through the kernel bridge
// where the kind does not answer itself), trim arrows and the "CURVE"
// extras record.
#include "entities/curves/curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_support.h"

CurveBreakPieces EntList;

namespace {

constexpr const char* kSource = "entities/curves/curve";
constexpr short kCurveRecordVersion = 1;
// The most points a curvature comb evaluates.
constexpr long kMaxCombPoints = 4000;

using curves::dist;
using curves::dot;

bool isPoint(const EntData* e) { return e->m_flags.type == ENT_POINT; }
bool isLine(const EntData* e) { return e->m_flags.type == ENT_LINE; }

// Clears the kernel abort poll and the progress display for a query and
// puts both back as they were on every path.
class QuietKernel {
public:
    QuietKernel()
    {
        if (globals == nullptr) return;
        m_interrupt = globals->kernelInterruptEnabled;
        m_status = globals->statusDisplayEnabled;
        globals->kernelInterruptEnabled = 0;
        globals->statusDisplayEnabled = 0;
    }
    ~QuietKernel()
    {
        if (globals == nullptr) return;
        globals->kernelInterruptEnabled = m_interrupt;
        globals->statusDisplayEnabled = m_status;
    }
    QuietKernel(const QuietKernel&) = delete;
    QuietKernel& operator=(const QuietKernel&) = delete;

private:
    uint8_t m_interrupt = 1;
    uint8_t m_status = 1;
};

// Deletes the curves of a list that nobody took.
void deleteAll(qozList& list)
{
    for (EntData* e : curves::entitiesOf(&list)) delete e;
    list.Reset();
}

}  // namespace

namespace curves {

CurveClass* asCurve(EntData* e)
{
    if (e == nullptr || e->ClassType() != 1) return nullptr;
    return dynamic_cast<CurveClass*>(e);
}

void endPoints(CurveClass* c, Pt3D* start, Pt3D* end)
{
    *start = Pt3D();
    *end = Pt3D();
    c->CalcOnePoint(1, 0.0, start, nullptr);
    c->CalcOnePoint(1, 1.0, end, nullptr);
}

}  // namespace curves

// Construction and destruction.

CurveClass::CurveClass() { m_flags.resolution = PREFS_ETypeResolution(CURVE_RESOLUTION_CATEGORY); }

CurveClass::CurveClass(const CurveClass& other) : EntData(other), CurveRecordExtras(other), m_ids(other.m_ids) {}

CurveClass::~CurveClass()
{
    GEI_Delete(this);
    // The cached kernel edge is the curve's own: release it here rather
    // than only forgetting the pointer.
    GEI_ForgetEntity(this);
    FreeRenderPrimitive();
    delete m_trimArrowDirection;
    m_trimArrowDirection = nullptr;
}

void CurveClass::FreeRenderPrimitive()
{
    if (m_renderPrimitive != nullptr && ENT_Hooks().destroyRenderPrimitive != nullptr)
        ENT_Hooks().destroyRenderPrimitive(m_renderPrimitive);
    m_renderPrimitive = nullptr;
}

// Entity slots.

void CurveClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__);
}

void CurveClass::SetResolution(unsigned char level)
{
    EntData::SetResolution(level);
    CalcDisplayPts(0, 0.0);
}

void CurveClass::CalcDisplayPts(short mode, double tolerance)
{
    if (isPoint(this) || isLine(this)) return;
    GEI_CurveCalcDisplay(this, tolerance);
    if (mode == 2) {
        CalcExtents(17);
        if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    }
}

void CurveClass::Modify(short kind, Matrix4 m, Pt3D* points)
{
    FreeRenderPrimitive();
    EntData::Modify(kind, m, points);
}

EntData* CurveClass::Copy(const Matrix4& m)
{
    EntData* copy = EntData::Copy(m);
    if (auto* curve = dynamic_cast<CurveClass*>(copy)) curve->m_renderPrimitive = nullptr;
    return copy;
}

short CurveClass::Copy(EntData* from)
{
    const short done = EntData::Copy(from);
    m_renderPrimitive = nullptr;
    return done;
}

short CurveClass::Regen()
{
    FreeRenderPrimitive();
    return EntData::Regen();
}

short CurveClass::GetPlane(Pt3D* normal, Pt3D* point) { return CURVE_GetPlane(this, normal, point); }

// Curve operations.

short CurveClass::CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent)
{
    if (isPoint(this)) {
        if (point != nullptr) *point = GetPts(0);
        if (tangent != nullptr) *tangent = Pt3D(1, 0, 0);
        return 1;
    }
    QuietKernel quiet;
    return GEI_CurveEvalPoint(this, t, point, tangent);
}

void CurveClass::EntBreak(short, double, const Pt3D& at)
{
    qozList pieces;
    GEI_BreakCurve(this, at, &pieces);
    EntList.first = LINK_ListEntity(&pieces, 0);
    EntList.second = LINK_ListEntity(&pieces, 1);
    for (EntData* piece : {EntList.first, EntList.second}) {
        if (piece == nullptr) continue;
        if (thelist != nullptr) thelist->Insert(piece);
        piece->Regen();
    }
    // A break makes at most two pieces; any further one would belong to no one.
    for (long i = 2; i < pieces.Count(); ++i) delete LINK_ListEntity(&pieces, i);
}

void CurveClass::CalcEvenPoints(short mode, double from, double to, long n, Pt3D* points, Pt3D* tangents)
{
    if (n < 1 || points == nullptr || tangents == nullptr) return;
    const double step = n > 1 ? (to - from) / static_cast<double>(n - 1) : 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = i == n - 1 ? to : from + static_cast<double>(i) * step;
        CalcOnePoint(mode, t, &points[i], &tangents[i]);
    }
}

double CurveClass::GetCurveLength(double from, double to)
{
    if (isPoint(this)) return 0.0;
    double length = 0.0;
    return GEI_GetCurveLength(this, 0.01, &length, from, to) ? length : 0.0;
}


CurveClass* CurveClass::Offset(short mode, double, double distance, const Pt3D& normal, const Pt3D& side)
{
    if (mode == 1 || mode == 3) {
        Pt3D foot, tangent;
        double t = 0.0;
        ProjectPoint(0, side, &foot, &tangent, &t);
        if (mode == 1) distance = dist(side, foot);
        // Seen along the normal, a side point to the left of the tangent
        // takes the negative distance.
        if (dot((normal ^ tangent).normal(), (side - foot).normal()) > 0) distance = -distance;
    }
    EntData* made = nullptr;
    if (!GEI_OffsetCurve(this, normal, distance, 0.1, &made) || made == nullptr) return nullptr;
    CurveClass* curve = curves::asCurve(made);
    if (curve == nullptr) delete made;
    return curve;
}

short CurveClass::TrimCurve(const Pt3D&, short) { return 0; }

void CurveClass::globalToLocal(double, double*, short*) {}

void CurveClass::Direction(short mode)
{
    if (mode == 1) {
        DrawDirection(1);
        return;
    }
    if (mode != 0) return;
    const EntType type = m_flags.type;
    const long n = GetNumDefPts();
    if ((type == ENT_LINE || type == ENT_SPLINE) && n > 1 && AllocatedPts()) {
        // The whole point array, however long: a fixed scratch buffer would
        // leave the points past it out of the reversal.
        Pt3D* pts = AccessPts(0);
        std::reverse(pts, pts + n);
    } else if (type == ENT_CONIC && n >= 2) {
        const Pt3D p0 = GetPts(0), p1 = GetPts(1);
        Pt3D x;
        if (m_flags.subType == 1 && ReversalAxis(&x)) {
            // The two-point conic's axis follows the new start tangent.
            const Pt3D m = p0 + x;
            const Pt3D u = p0 - m, v = p1 - m;
            SetReversalAxis((u ^ v) ^ x);
        }
        SetPts(0, p1);
        SetPts(1, p0);
    } else {
        return;
    }
    // The cached kernel edge ran the old way; the next query builds it anew.
    GEI_ForgetEntity(this);
}

CurveClass* CurveClass::ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short mode)
{
    if (m_flags.type == ENT_BSPLINE) {
        Pt3D own;
        CURVE_GetPlane(this, &own, nullptr);
        const double d = dot(own.normal(), planeNormal.normal());
        if (d >= 0.999999 || d <= -0.999999) {
            CurveClass* copy = curves::asCurve(Copy(Matrix4()));
            if (copy != nullptr) {
                const Pt3D n = planeNormal.normal();
                for (long i = 0; i < copy->GetNumDefPts(); ++i)
                    copy->SetPts(i, V3ProjPtPlane(copy->GetPts(i), n, planePoint));
                copy->Regen();
                return copy;
            }
        }
    }
    if (isPoint(this)) {
        if (KERNEL_EntityMakers().newPoint == nullptr) return nullptr;
        EntData* made = KERNEL_EntityMakers().newPoint(V3ProjPtPlane(GetPts(0), planeNormal.normal(), planePoint));
        CurveClass* point = dynamic_cast<CurveClass*>(made);
        if (point == nullptr) delete made;
        return point;
    }
    // The fitted projection first; the kernel's projection of the edge only
    // where the fitter gives no curve.
    CurveClass* fitted = nullptr;
    if (CRVFit_ProjectCurve(this, planePoint, planeNormal, &fitted) && fitted != nullptr) return fitted;
    delete fitted;
    EntData* made = nullptr;
    if (!GEI_ProjectCurve(this, planePoint, planeNormal, mode, &made) || made == nullptr) return nullptr;
    CurveClass* curve = curves::asCurve(made);
    if (curve == nullptr) delete made;
    return curve;
}

short CurveClass::TangentPoints(Pt3D from, Pt3D* points, short* count)
{
    if (count == nullptr) return 0;
    *count = 0;
    if (isLine(this) || isPoint(this) || points == nullptr) return 0;
    GEI_TangentPoints(this, from, curves::planeNormal(), points, count);
    short kept = 0;
    for (short i = 0; i < *count; ++i) {
        Pt3D foot, tangent;
        double t = 0.0;
        ProjectPoint(0, points[i], &foot, &tangent, &t);
        // Candidates off the curve are dropped, however many follow one another.
        if (dist(points[i], foot) <= 0.01) points[kept++] = points[i];
    }
    *count = kept;
    return kept;
}

void CurveClass::Break(Pt3D* points, long kind, qozList* pieces)
{
    if (points == nullptr || pieces == nullptr) return;
    if (kind == 1) {
        GEI_BreakCurve(this, points[0], pieces);
        return;
    }
    if (kind != 2) return;
    qozList first;
    GEI_BreakCurve(this, points[0], &first);
    CurveClass* next = this;
    EntData* firstEnd = nullptr;
    if (first.Count() == 2) {
        LINK_ListAdd(*pieces, LINK_ListEntity(&first, 0));
        firstEnd = LINK_ListEntity(&first, 1);
        next = curves::asCurve(firstEnd);
        if (next == nullptr) next = this;
    } else {
        deleteAll(first);
    }
    qozList second;
    GEI_BreakCurve(next, points[1], &second);
    if (second.Count() == 2) {
        LINK_ListAdd(*pieces, LINK_ListEntity(&second, 0));
        LINK_ListAdd(*pieces, LINK_ListEntity(&second, 1));
    } else {
        deleteAll(second);
    }
    // The intermediate piece was only a step of the cut.
    if (firstEnd != nullptr) delete firstEnd;
}

void CurveClass::DrawCurvature(short)
{
    const EntHooks& h = ENT_Hooks();
    if (h.drawLine == nullptr) return;
    const double density = globals != nullptr ? globals->curvatureDensity : 40.0;
    const double scale = globals != nullptr ? globals->curvatureScale : 1.0;
    const long n = std::clamp(static_cast<long>(density), 0L, kMaxCombPoints);
    if (n < 1) return;
    if (h.set3DLineWidth != nullptr) h.set3DLineWidth(1);
    // The tips of the teeth that were evaluated; a failed evaluation leaves
    // its tooth out rather than reusing another curve's points.
    std::vector<Pt3D> tips;
    tips.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        Pt3D p, k;
        if (!GEI_CurveCurvature(this, t, &p, &k)) continue;
        const Pt3D q = p - k * (k.length() * scale);
        Pt3D tooth[2] = {p, q};
        h.drawLine(2, tooth, nullptr, 2);
        tips.push_back(q);
    }
    if (tips.size() > 1) h.drawLine(static_cast<long>(tips.size()), tips.data(), nullptr, 2);
}

void CurveClass::DrawDirection(short marker)
{
    const EntHooks& h = ENT_Hooks();
    Pt3D viewNormal;
    double width = 0.0;
    if (h.viewNormalAndWidth == nullptr || !h.viewNormalAndWidth(&viewNormal, &width)) return;
    const double length = 0.1 * width;
    if (h.set3DLineWidth != nullptr) h.set3DLineWidth(1);
    const int samples = isLine(this) ? 2 : 10;
    Pt3D start;
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(samples - 1);
        Pt3D p, tangent;
        CalcOnePoint(2, t, &p, &tangent);
        if (CP_Hooks().drawNormal != nullptr) CP_Hooks().drawNormal(p, tangent, length, 1);
        if (i == 0) {
            start = p;
            if (h.drawMarker != nullptr) h.drawMarker(&p, marker);
        }
    }
    if (isLine(this)) return;
    Pt3D normal;
    CURVE_GetPlane(this, &normal, nullptr);
    if (CP_Hooks().drawNormal != nullptr) CP_Hooks().drawNormal(start, normal, 1.5 * length, 1);
}

// The "CURVE" extras record: the edge id is all a document keeps of the curve fields.

short CurveClass::WriteOtherCurve(FileStream file, char kind, short)
{
    const long at = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kCurveRecordVersion);
    FILEIO_write_record(file, kind, "CURVE", [&] {
        FILEIO_write_record(file, kind, "Edge Id", [&] { FILEIO_write_long(file, kind, m_ids.edgeId); });
    });
    FILEIO_SetDataSize(file, kind, at);
    return ENT_IO_DONE;
}

short CurveClass::ReadOtherCurve(FileStream file, char kind)
{
    if (file == nullptr) return ENT_IO_SKIPPED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        ENT_ReadError("Curve: damaged record size", kSource, -1);
        return ENT_IO_FAILED;
    }
    const short version = FILEIO_read_short(file, kind);
    if (version != kCurveRecordVersion) {
        // Passed over whole, so that the header that follows is read in step.
        if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
        return ENT_IO_SKIPPED;
    }
    long id = 0;
    FILEIO_read_record(file, kind, [&] { FILEIO_read_record(file, kind, [&] { id = FILEIO_read_long(file, kind); }); });
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    m_ids.edgeId = id;
    return ENT_IO_DONE;
}

// Other members.

uint64_t CurveClass::ShapeMark() const
{
    ShapeDigest d;
    d.word(PointsMark());
    // The sub-kind says how the points are read (a line's separate
    // segments, a spline's through or control points, an arc's form).
    d.word(static_cast<uint64_t>(m_flags.type) | static_cast<uint64_t>(m_flags.subType) << 8);
    AddShapeFields(d);
    return d.value();
}

bool CurveClass::IsClosed()
{
    Pt3D start, end;
    curves::endPoints(this, &start, &end);
    return dist(start, end) < 1e-5;
}

void CurveClass::SetEvenDistribution(short on)
{
    if (on)
        m_flags.SetBitFlag(FLAG_EvenDistribution);
    else
        m_flags.ClrBitFlag(FLAG_EvenDistribution);
}

void CurveClass::SetTrimArrowsOn(short on, const Pt3D* direction)
{
    m_trimArrowsOn = on;
    if (!on) {
        delete m_trimArrowDirection;
        m_trimArrowDirection = nullptr;
        return;
    }
    Pt3D d;
    if (direction != nullptr) {
        d = *direction;
    } else if (CP_Hooks().viewDirection == nullptr || !CP_Hooks().viewDirection(&d)) {
        return;  // no view: the stored direction stays as it was
    }
    if (m_trimArrowDirection == nullptr)
        m_trimArrowDirection = new Pt3D(d);
    else
        *m_trimArrowDirection = d;
}

void CurveClass::_RepaintTrimArrows()
{
    if (m_trimArrowDirection != nullptr && ENT_Hooks().drawTrimCurve != nullptr)
        ENT_Hooks().drawTrimCurve(this, *m_trimArrowDirection);
}

bool CurveClass::GetDegree(short& degree)
{
    switch (m_flags.type) {
    case ENT_LINE:
        degree = 1;
        return true;
    case ENT_CIRCLE:
        degree = 2;
        return true;
    case ENT_POINT:
        degree = 0;
        return true;
    default:
        return GEI_CurveGetDegree(this, &degree) != 0;
    }
}
