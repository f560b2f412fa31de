// The conic entity: regeneration by form, rho and the shoulder, the Conic
// record, undo, transforms, breaking, trimming and projection.
#include "entities/curves/conic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"

namespace {

constexpr const char* kSource = "cad_entities/curves/conutls";

using curves::along;
using curves::dot;

// Where the infinite lines a-b and c-d meet; false when they do not.
bool meet(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d, Pt3D* out)
{
    Pt3D seg[4] = {a, b, c, d};
    return V3Intersect(seg, out, nullptr, 0, 1, 1e-4) != 0;
}

}  // namespace

// With a = (0,0), b = (4,0) and s = (2,2), q is (2,-2). Rho 0.5 gives the chord's midpoint (2,0),
// 0.75 gives (2,1), and 1 would reach s itself.
Pt3D CONIC_CalcShoulder(double rho, const Pt3D& a, const Pt3D& b, const Pt3D& s)
{
    const Pt3D q = a + b - s;
    return q + along(s - q, rho);
}

ConicClass::ConicClass()
{
    m_flags.type = ENT_CONIC;
    m_flags.shown = 1;
    // Without a construction plane the axis stays at the struct's default of X. Form 1 uses it as
    // the start tangent.
    if (cp != nullptr) m_data.xAxis = cp->CurXAxis();
}

// Copies the block only; the definition points are left alone and nothing is regenerated.
void ConicClass::CopyData(const ConicClass* from)
{
    if (from != nullptr) m_data = from->m_data;
}

void ConicClass::CopyData(const long* block)
{
    // The block must hold a whole ConicStruct, as no size is checked here. A raw byte copy also
    // means the struct must not gain members that own memory.
    if (block != nullptr) std::memcpy(static_cast<void*>(&m_data), block, sizeof(ConicStruct));
}

Pt3D ConicClass::CalcShld(double rho) { return CONIC_CalcShoulder(rho, GetPts(0), GetPts(1), m_data.slopeCtl); }

double ConicClass::CalcRhoValue()
{
    Pt3D p0 = GetPts(0), p1 = GetPts(1), s = m_data.slopeCtl, shoulder = m_data.should;
    double a = 0, b = 0, c = 0;
    // If no barycentric coordinates come back, this value stands and ends as 0.999.
    double rho = 1.0;
    if (GEOMU_BarycentricCoords(shoulder, p0, s, p1, &a, &b, &c)) {
        // The shoulder's coordinates in the triangle of ends and slope control give the middle
        // weight w of the rational quadratic form. For a = c = 0.25 and b = 0.5, d is 0.5, w is 1
        // and rho is 0.75, which undoes CONIC_CalcShoulder.
        const double d = 2 * std::sqrt(a * c);
        // A near-zero d would make the division blow up, so it counts as the largest weight. The
        // limits on w keep rho inside 0.5 to 1, from about 0.5005 to 0.9995.
        const double w = d < 1e-7 ? 1000.0 : std::clamp(b / d, 0.001, 1000.0);
        rho = (w + 0.5) / (w + 1);
    }
    if (rho <= 0.5) rho = 0.501;
    if (rho >= 1.0) rho = 0.999;
    return rho;
}

short ConicClass::ModifyRho(double rho)
{
    if (rho <= 0.5) rho = 0.501;
    else if (rho >= 1.0) rho = 0.999;
    else if (!(rho > 0.5 && rho < 1.0)) return 0;  // not a number
    // Form 3 derives rho from its shoulder point at each Regen, so a rho written to the block
    // would be lost. Neither branch regenerates; that is left to the caller.
    if (m_flags.subType == 3) {
        if (GetNumDefPts() >= 4) SetPts(3, CONIC_CalcShoulder(rho, GetPts(0), GetPts(1), m_data.slopeCtl));
    } else {
        m_data.rho = rho;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Regeneration and the makers

short ConicClass::Regen()
{
    FreeRenderPrimitive();
    // The parents come first, because the definition points read below may depend on them.
    if (!LINK_RegenUpdateParents(this)) return 0;
    const long n = GetNumDefPts();
    if (n < 2) return 0;
    const Pt3D p0 = GetPts(0), p1 = GetPts(1);
    switch (m_flags.subType) {
    // Form 2 holds rho and takes its slope control from the third point, so only the shoulder is
    // derived.
    case 2:
        if (n < 3) return 0;
        m_data.slopeCtl = GetPts(2);
        m_data.should = CONIC_CalcShoulder(m_data.rho, p0, p1, m_data.slopeCtl);
        break;
    case 3:
        if (n < 4) return 0;
        // The shoulder and slope control must be in the block before CalcRhoValue, which reads
        // them from there.
        m_data.should = GetPts(3);
        m_data.slopeCtl = GetPts(2);
        m_data.rho = CalcRhoValue();
        break;
    case 1: {
        const Pt3D x = m_data.xAxis;
        // The apex is where the start tangent through p0 meets the line through p1 at right angles
        // to it, in the conic's plane. For p0 = (0,0), p1 = (4,2) and x along X, it is (4,0).
        const Pt3D nrm = (p1 - p0) ^ x;
        const Pt3D e = nrm ^ x;
        // A chord along the start tangent, or one of no length, fixes no plane, so regeneration
        // fails.
        if (nrm.length() <= 1e-4 || e.length() <= 1e-4) return 0;
        Pt3D apex;
        if (!meet(p0, p0 + x, p1, p1 + e, &apex)) return 0;
        m_data.slopeCtl = apex;
        m_data.should = CONIC_CalcShoulder(m_data.rho, p0, p1, apex);
        break;
    }
    default: break;
    }
    const short done = GEI_CurveRegen(this);
    // The finishing step runs only for a curve that the kernel has built.
    if (!done) return done;
    curves::FinishRegen(this);
    return done;
}

// The points are start, end and slope control. Rho has to be set before Regen, which derives the
// shoulder from it, and it is taken as given, without the limits of ModifyRho.
ConicClass* CONIC_Create3Pt(const Pt3D pts[3], double rho)
{
    auto* conic = new ConicClass();
    conic->AssignPts(pts, 3);
    conic->m_flags.SetSubType(2);
    conic->Rho(rho);
    if (!conic->Regen()) {
        delete conic;
        return nullptr;
    }
    return conic;
}

// The points are start, end, slope control and shoulder, matching what Regen reads for form 3. The
// caller owns the result.
ConicClass* CONIC_Create4Pt(const Pt3D pts[4])
{
    auto* conic = new ConicClass();
    conic->AssignPts(pts, 4);
    conic->m_flags.SetSubType(3);
    conic->SlopeCtl(pts[2]);
    conic->Should(pts[3]);
    conic->Rho(conic->CalcRhoValue());
    // A conic that does not regenerate is no conic: the caller gets none,
    // as from the three-point maker.
    if (!conic->Regen()) {
        delete conic;
        return nullptr;
    }
    return conic;
}

// ---------------------------------------------------------------------------
// The record

short ConicClass::WriteOther(FileStream file, char kind, short)
{
    // The start position is kept so that the record's size can be filled in once everything is
    // written.
    const long position = FILEIO_GetDataPos(file, kind);
    // This version number must stay within the range that ReadOther accepts, and the fields below
    // must keep the order in which it reads them.
    FILEIO_write_short(file, kind, 1);
    FILEIO_write_start(file, kind, "Conic");
    FILEIO_write_record(file, kind, "Rho", [&] { FILEIO_write_double(file, kind, m_data.rho); });
    m_data.slopeCtl.Write(file, kind, "Slope Control");
    m_data.should.Write(file, kind, "Should");
    m_data.xAxis.Write(file, kind, "X-Axis");
    FILEIO_write_end(file, kind);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short ConicClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Conic", kSource, 1, 1, &version))
        return status;
    // Reading goes into a copy, so a record cut short leaves the conic's own data unchanged.
    ConicStruct d = m_data;
    FILEIO_read_start(file, kind);
    FILEIO_read_record(file, kind, [&] { d.rho = FILEIO_read_double(file, kind); });
    d.slopeCtl.Read(file, kind, "Slope Control");
    d.should.Read(file, kind, "Should");
    d.xAxis.Read(file, kind, "X-Axis");
    FILEIO_read_end(file, kind);
    if (ENT_ReadFellShort(file, kind)) {
        ENT_ReadError("Conic: record cut short", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    m_data = d;
    // Moves past whatever is left of the record, so the next read starts after it.
    block.SkipToEnd(file);
    return ENT_IO_DONE;
}

// ---------------------------------------------------------------------------
// Undo

short RestoreConicData(EntData* entity, long* data, long size)
{
    // The type is checked before the cast and the size before the copy, because CopyData checks
    // neither.
    if (entity == nullptr || data == nullptr || entity->m_flags.type != ENT_CONIC ||
        size < static_cast<long>(sizeof(ConicStruct)))
        return 0;
    static_cast<ConicClass*>(entity)->CopyData(data);
    return 1;
}

void ConicClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, [](EntData* e) {
        // One static buffer serves every conic: each call overwrites it, and it outlives the
        // lambda. RestoreConicData is passed along as the routine that puts the block back.
        static ConicStruct scratch;
        scratch = static_cast<ConicClass*>(e)->m_data;
        curves::SaveClassData(e, &scratch, static_cast<long>(sizeof(ConicStruct)), RestoreConicData);
    });
}

// ---------------------------------------------------------------------------
// Drawing and picking

void ConicClass::Draw(short mode)
{
    EntData::Draw(mode);
    const EntHooks& h = ENT_Hooks();
    // Only forms 2 and 3 have the slope control as their third point, so only they get dashed
    // lines from both ends to it.
    if ((m_flags.subType == 2 || m_flags.subType == 3) && (m_flags.displayFlags & DISPLAY_ShowPoints) &&
        GetNumDefPts() >= 3 && h.drawDashedVector != nullptr) {
        const short colour = (m_flags.selected && mode == 1) ? 10 : (mode == 4 ? 0 : mode);
        ENTU_SetColor(this, colour, nullptr);
        h.drawDashedVector(GetPts(0), GetPts(2));
        h.drawDashedVector(GetPts(1), GetPts(2));
    }
    curves::DrawCurveExtras(this, mode);
}

short ConicClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // The box test comes first, so that conics outside it skip the base class's pick.
    if (curves::OutsidePickBox(this, box)) return 0;
    return EntData::EntSelect(settings, box, info);
}

// ---------------------------------------------------------------------------
// Transforms and copies

void ConicClass::Modify(short mode, Matrix4 m, Pt3D*)
{
    // The points are written in place below.
    NotePointsChange();
    // Without selected parts or points there is nothing to move singly, so the conic is
    // transformed as a whole.
    if (m_numPartIds == 0 || m_numDefPts == 0 || m_defPts == nullptr) mode = 2;
    if (mode == 1) {
        curves::MoveSelectedPoints(this, m);
    } else if (mode == 2 || mode == 3) {
        if (m_defPts != nullptr) MAT_MultPts(m_numDefPts, m_defPts, m);
        // The block's points must move with the definition points to stay in step. The X axis is a
        // direction, hence the separate call for it.
        MAT_MultPts(1, &m_data.should, m);
        MAT_MultPts(1, &m_data.slopeCtl, m);
        MAT_MultNormals(1, &m_data.xAxis, m);
    }
    Regen();
    // In mode 3 the linked entities are not marked for regeneration.
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* ConicClass::Copy(const Matrix4& m)
{
    auto* copy = curves::NewWithPointsOf<ConicClass>(*this);
    if (copy == nullptr) return nullptr;
    if (copy->m_defPts != nullptr) MAT_MultPts(copy->m_numDefPts, copy->m_defPts, m);
    copy->m_data = m_data;
    MAT_MultPts(1, &copy->m_data.should, m);
    MAT_MultPts(1, &copy->m_data.slopeCtl, m);
    MAT_MultNormals(1, &copy->m_data.xAxis, m);
    // The flags carry the sub-kind, which Regen switches on, so they must be set before it runs.
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->Regen();
    return copy;
}

CurveClass* ConicClass::ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short)
{
    if (GetNumDefPts() < 2) return nullptr;
    // A conic lies in the plane of its ends and slope control point.
    const Pt3D n = ((GetPts(0) - m_data.slopeCtl) ^ (GetPts(1) - m_data.slopeCtl)).normal();
    const Pt3D pn = planeNormal.normal();
    const double d = dot(n, pn);
    // Either facing of the parallel plane will do. When the ends and slope control lie on one line
    // there is no normal to compare, and the kernel takes over.
    if (n.length() > 0 && (d > 0.999999 || d < -0.999999)) {
        Matrix4 identity;
        auto* copy = static_cast<ConicClass*>(Copy(identity));
        if (copy == nullptr) return nullptr;
        // Definition points and block are both projected, so the copy agrees with itself before
        // Regen.
        for (long i = 0; i < copy->GetNumDefPts(); i++)
            copy->SetPts(i, V3ProjPtPlane(copy->GetPts(i), pn, planePoint));
        copy->m_data.slopeCtl = V3ProjPtPlane(copy->m_data.slopeCtl, pn, planePoint);
        copy->m_data.should = V3ProjPtPlane(copy->m_data.should, pn, planePoint);
        copy->Regen();
        return copy;
    }
    // Not parallel: the projection is no conic of this kind; the kernel
    // projects the curve as it stands.
    EntData* result = nullptr;
    if (GEI_ProjectCurve(this, planePoint, planeNormal, 0, &result) && result != nullptr) {
        if (auto* curve = dynamic_cast<CurveClass*>(result)) return curve;
    }
    // Reached with null or with an entity that is not a curve; the latter is freed here because
    // nobody else will get it.
    delete result;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Breaking and trimming

void ConicClass::EntBreak(short, double t, const Pt3D&)
{
    EntList.first = EntList.second = nullptr;
    // Written as a negated test so that a t that is not a number is refused too. The ends
    // themselves give no break.
    if (!(t > 0.0 && t < 1.0) || GetNumDefPts() < 2) return;
    const Pt3D p0 = GetPts(0), p1 = GetPts(1), s = m_data.slopeCtl;
    // The tangent line at the break point: the pieces' slope control points
    // lie where it meets the old end tangents.
    Pt3D b, tangent;
    // A vanishing tangent gives no direction for the line that both pieces need.
    if (!GEI_CurveEvalPoint(this, t, &b, &tangent) || tangent.length() < 1e-12) return;
    const Pt3D b2 = b + tangent;
    Pt3D x1, x2;
    if (!meet(p0, s, b, b2, &x1) || !meet(p1, s, b, b2, &x2)) return;  // parallel tangents: no pieces
    // Each piece gets a point of the old curve from its own stretch as its shoulder: for t = 0.4
    // these are at 0.2 and 0.7. The second piece starts at the old end and runs back to the break,
    // against the original direction.
    const Pt3D first[4] = {p0, b, x1, curves::PointAt(this, t / 2)};
    const Pt3D second[4] = {p1, b, x2, curves::PointAt(this, (t + 1) / 2)};
    ConicClass* a = CONIC_Create4Pt(first);
    ConicClass* c = CONIC_Create4Pt(second);
    for (ConicClass* piece : {a, c}) {
        // One piece can fail while the other succeeds, so each is handled by itself.
        if (piece == nullptr) continue;
        piece->m_flags.pen = m_flags.pen;
        if (thelist != nullptr) thelist->Insert(piece);
    }
    EntList.first = a;
    EntList.second = c;
}

short ConicClass::TrimCurve(const Pt3D& at, short side)
{
    Pt3D foot;
    double t = 0;
    if (!GEI_CurveProjectPoint(this, at, &foot, nullptr, &t)) return 0;
    t = std::clamp(t, 0.0, 1.0);
    // A cut almost at an end would leave a sliver, so it is refused.
    if (t < 1e-5 || t > 0.9999) return 0;
    EntBreak(1, t, foot);
    if (EntList.first == nullptr || EntList.second == nullptr) return 0;
    // The original goes only after both pieces exist. With side 1 the first piece is deleted as
    // well and the second survives, otherwise the reverse.
    SetDeleted(1);
    (side == 1 ? EntList.first : EntList.second)->SetDeleted(1);
    // The conic is replaced by a new entity, whereas the circle's TrimCurve changes itself in
    // place and returns 1. The survivor is found through EntList.
    return 2;
}

// ---------------------------------------------------------------------------
// Installation

void CONIC_InstallKind()
{
    ENT_RegisterPlainKind(ENT_CONIC, []() -> EntData* { return new ConicClass(); });
    KernelCurveReaders& r = KERNEL_CurveReaders();
    // These readers cast without a check, so they must be given conics only.
    r.conicSlopeCtl = [](EntData* e) { return static_cast<ConicClass*>(e)->SlopeCtl(); };
    r.conicRho = [](EntData* e) { return static_cast<ConicClass*>(e)->Rho(); };
}

// Covers all four members of ConicStruct. A member added there needs a line here, and one in
// WriteOther and ReadOther if it is to be stored.
void ConicClass::AddShapeFields(ShapeDigest& d) const
{
    d.real(m_data.rho);
    d.point(m_data.slopeCtl);
    d.point(m_data.should);
    d.point(m_data.xAxis);
}
