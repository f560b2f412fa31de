// The kernel-curve entity: regeneration of every form, the ACurve record
// with its NURBS description, undo, transforms, reversal, control-point
// editing, and the curves that follow body edges.
#include "entities/curves/kernel_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_support.h"

namespace {

// The name handed over, together with the line number, when undo is recorded and when a damaged
// record is logged.
constexpr const char* kSource = "cad_entities/curves/curve";

using curves::along;

bool isACurve(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_KERNEL_CURVE; }

}  // namespace

// ---------------------------------------------------------------------------
// Construction

ACurveClass::ACurveClass()
{
    // The type is set here because the other constructors delegate to this one: it is in place
    // before they assign points or regenerate.
    m_flags.type = ENT_KERNEL_CURVE;
    m_flags.shown = 1;
}

ACurveClass::ACurveClass(const NURBCurveClass* nurbs) : ACurveClass()
{
    // Only the description is copied in. The curve has no defining points yet; CalcControlPoints
    // takes them from the description when they are first needed.
    m_flags.SetSubType(20);
    if (nurbs != nullptr) m_nurbs = std::make_unique<NURBCurveClass>(*nurbs);
}

ACurveClass::ACurveClass(const Pt3D* pts, long n, unsigned char subKind) : ACurveClass()
{
    // Points and sub-kind both come before Regen, which chooses its path by the sub-kind and the
    // number of points.
    AssignPts(pts, n);
    m_flags.SetSubType(subKind);
    Regen();
}

// Takes over the curve's own fields. Points, flags and the kernel entity are not covered, so both
// Copy methods deal with those separately.
void ACurveClass::copyMembers(const ACurveClass& from)
{
    m_surfacesPtr = nullptr;
    m_pid = from.m_pid;
    m_s1 = from.m_s1, m_s2 = from.m_s2, m_s3 = from.m_s3, m_s4 = from.m_s4;
    std::copy(std::begin(from.m_r), std::end(from.m_r), std::begin(m_r));
    m_reverseNormals = from.m_reverseNormals;
    m_displayMethod = from.m_displayMethod;
    m_bodyState = from.m_bodyState;
    // Each curve owns its description, so this is a deep copy: moving the control points of one
    // curve must not move those of the other.
    m_nurbs = from.m_nurbs ? std::make_unique<NURBCurveClass>(*from.m_nurbs) : nullptr;
}

// ---------------------------------------------------------------------------
// The NURBS description

void UpdateNurbData(ACurveClass* c, const Pt3D* pts)
{
    if (c == nullptr || pts == nullptr) return;
    const long n = c->GetNumDefPts();
    if (n < 2) return;
    auto made = std::make_unique<NURBCurveClass>();
    // Cubic where the points allow it: two points give degree 1, three give degree 2, four or more
    // give degree 3.
    const short degree = static_cast<short>(std::min<long>(3, n - 1));
    made->degree = degree;
    made->rational = 0;
    made->ctrlCount = static_cast<short>(n);
    made->ctrlPts.assign(pts, pts + n);
    made->weights.assign(n, 1.0);
    // Clamped and uniform over 0 to 1: the first and last knots repeated
    // degree + 1 times.
    const long spans = n - degree;
    // Five points give degree 3 and two spans, so the knots are 0 0 0 0 0.5 1 1 1 1: nine in all,
    // which is points + degree + 1.
    for (long i = 0; i <= degree; i++) made->knots.push_back(0.0);
    for (long i = 1; i < spans; i++) made->knots.push_back(double(i) / spans);
    for (long i = 0; i <= degree; i++) made->knots.push_back(1.0);
    made->knotCount = static_cast<short>(made->knots.size());
    made->start = 0;
    made->end = 1;
    c->SetNurbs(std::move(made));
}

// The short ahead of the record is the mark NURB_Read looks for. The order of fields inside must
// stay the same in both functions.
short NURB_Write(const NURBCurveClass& nurbs, FileStream file, char kind)
{
    FILEIO_write_short(file, kind, 1);
    FILEIO_write_record(file, kind, "NurbDataClass", [&] {
        // The stated counts may differ from what the vectors hold. The smaller one is written, so
        // the loops stay inside the vectors and the reader finds exactly as many values as it was
        // told.
        const long n = std::min<long>(nurbs.ctrlCount, static_cast<long>(nurbs.ctrlPts.size()));
        const long k = std::min<long>(nurbs.knotCount, static_cast<long>(nurbs.knots.size()));
        FILEIO_write_short(file, kind, 0);
        FILEIO_write_short(file, kind, 0);
        FILEIO_write_short(file, kind, nurbs.degree);
        FILEIO_write_short(file, kind, nurbs.rational);
        FILEIO_write_short(file, kind, static_cast<short>(n));
        FILEIO_write_short(file, kind, static_cast<short>(k));
        FILEIO_write_double(file, kind, nurbs.start);
        FILEIO_write_double(file, kind, nurbs.end);
        for (long i = 0; i < n; i++) {
            nurbs.ctrlPts[i].Write(file, kind);
            // A control point without a stored weight goes out with 1.0, the neutral weight, so
            // the reader can expect four numbers for each point.
            FILEIO_write_double(file, kind, i < static_cast<long>(nurbs.weights.size()) ? nurbs.weights[i] : 1.0);
        }
        for (long i = 0; i < k; i++) FILEIO_write_double(file, kind, nurbs.knots[i]);
    });
    return ENT_IO_DONE;
}

short NURB_Read(NURBCurveClass& nurbs, FileStream file, char kind)
{
    nurbs = NURBCurveClass{};
    // With any other mark the result is an empty description and a done status; nothing further is
    // read here.
    if (FILEIO_read_short(file, kind) != 1) return ENT_IO_DONE;
    short status = ENT_IO_DONE;
    FILEIO_read_record(file, kind, [&] {
        // The two shorts NURB_Write puts first are read just to move past them.
        FILEIO_read_short(file, kind);
        FILEIO_read_short(file, kind);
        const short degree = FILEIO_read_short(file, kind);
        const short rational = FILEIO_read_short(file, kind);
        const short n = FILEIO_read_short(file, kind);
        const short k = FILEIO_read_short(file, kind);
        const double start = FILEIO_read_double(file, kind);
        const double end = FILEIO_read_double(file, kind);
        // Every value takes at least one byte, in either form: counts the
        // rest of the stream cannot hold are damage, not a reason to
        // allocate.
        const long left = FILEIO_BytesLeft(file);
        // A control point is three coordinates and a weight, hence the 4. With n = 100 and k =
        // 104, at least 504 bytes must remain. A negative number of bytes left switches this size
        // test off, and the other tests still apply.
        if (ENT_ReadFellShort(file, kind) || n < 0 || k < 0 || degree < 0 ||
            (left >= 0 && 4L * n + k > left)) {
            // The return leaves just the lambda, so the failure is carried out through status.
            status = ENT_IO_FAILED;
            return;
        }
        nurbs.degree = degree;
        nurbs.rational = rational;
        nurbs.ctrlCount = n;
        nurbs.knotCount = k;
        nurbs.start = start;
        nurbs.end = end;
        nurbs.ctrlPts.resize(n);
        nurbs.weights.resize(n);
        for (short i = 0; i < n; i++) {
            nurbs.ctrlPts[i].Read(file, kind);
            nurbs.weights[i] = FILEIO_read_double(file, kind);
        }
        nurbs.knots.resize(k);
        for (short i = 0; i < k; i++) nurbs.knots[i] = FILEIO_read_double(file, kind);
    });
    // The first check came before the points and knots were read; this one catches a stream that
    // ended among them.
    if (status == ENT_IO_DONE && ENT_ReadFellShort(file, kind)) status = ENT_IO_FAILED;
    // A half-read description is not handed back: on failure the caller gets an empty one.
    if (status != ENT_IO_DONE) nurbs = NURBCurveClass{};
    return status;
}

// Fills the defining points from the NURBS description, fetching that from the kernel first if
// there is none. The result is 1 when points were filled in. A 0 can mean failure, but also that
// the points were there already, so callers must not take it for failure alone.
short ACurveClass::CalcControlPoints()
{
    if (m_flags.subType != 20) return 0;
    if (m_nurbs) {
        if (GetNumDefPts() > 0) return 0;
    } else {
        // Built in a local object, so a failed kernel call leaves the curve without a description
        // rather than with a partial one.
        auto made = std::make_unique<NURBCurveClass>();
        if (!GEI_GetBSplineInfo(this, made.get(), 1)) return 0;
        m_nurbs = std::move(made);
    }
    AssignPts(m_nurbs->ctrlPts.data(), static_cast<long>(m_nurbs->ctrlPts.size()));
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    CalcExtents(17);
    return 1;
}

// The opposite way to CalcControlPoints: the defining points are written into the description.
// Weights and knots stay as they are, and if the two counts differ just the common part is copied.
short ACurveClass::MoveControlPoint()
{
    if (m_flags.subType != 20 || !m_nurbs) return 0;
    const long n = std::min<long>(GetNumDefPts(), static_cast<long>(m_nurbs->ctrlPts.size()));
    for (long i = 0; i < n; i++) m_nurbs->ctrlPts[i] = GetPts(i);
    return 1;
}

// Gives 1 for any kernel curve, one already in control-point form included, and does not pass on
// whether the control points could be calculated.
short CURVE_ConvertACurve(CurveClass* c)
{
    if (c == nullptr || c->m_flags.type != ENT_KERNEL_CURVE) return 0;
    auto* curve = static_cast<ACurveClass*>(c);
    curve->m_flags.SetSubType(20);
    curve->CalcControlPoints();
    return 1;
}

// List entries that are not curves become null in the cast and count as 0, so a mixed list is
// accepted.
long CURVE_ConvertACurves(qozList& curves)
{
    long converted = 0;
    for (long i = 0; i < curves.Count(); i++)
        converted += CURVE_ConvertACurve(dynamic_cast<CurveClass*>(LINK_ListEntity(&curves, i)));
    return converted;
}

// ---------------------------------------------------------------------------
// Regeneration

void ACurveClass::placeHandles()
{
    // In form 2 the last two defining points are tangent handles: n - 2 for the start, n - 1 for
    // the end. With five points, 0 to 2 are passed through and 3 and 4 are handles.
    const long n = GetNumDefPts();
    if (m_flags.subType != 2 || n < 3) return;
    Pt3D p, t;
    // A handle marked as moved by hand (m_s1 or m_s2 is 1) stays where it was put. Otherwise it
    // sits along the tangent, scaled by m_r[0]: start (0,0,0), tangent (2,0,0) and factor 0.5 give
    // (1,0,0). A tangent of practically no length gives no direction, and the handle is left
    // alone.
    if (m_s1 != 1 && GEI_CurveEvalPoint(this, 0.0, &p, &t) && t.length() > 1e-12) SetPts(n - 2, p + t * m_r[0]);
    if (m_s2 != 1 && GEI_CurveEvalPoint(this, 1.0, &p, &t) && t.length() > 1e-12) SetPts(n - 1, p + t * m_r[0]);
}

// Takes ownership of the made curve, which is either deleted after its content was copied or
// inserted into the entity list. The caller must not use or delete it after this.
short ACurveClass::replaceChild(EntData* child, EntData* made)
{
    if (made == nullptr) return 0;
    if (child != nullptr) ENTU_CopyLayerFonts(child, made);
    // The child is brought up to date in place when it can take the new
    // curve over; only otherwise does a new curve take its place, so that
    // deleted curves do not pile up regeneration after regeneration.
    if (child != nullptr && child->m_flags.type == made->m_flags.type && child->Copy(made)) {
        // The made curve has not been inserted into the list at this point, so it can simply be
        // deleted.
        delete made;
        child->m_flags.regenDue = 0;
        LINK_SetRegenDue(0, child);
    } else {
        if (thelist != nullptr) thelist->Insert(made);
        if (child != nullptr) {
            // The replacement is recorded for undo while the links still lead to the old child.
            // The child is marked deleted after its links have moved to the new curve.
            if (ENT_Hooks().undoSaveReplaceLinks != nullptr) ENT_Hooks().undoSaveReplaceLinks(child, made);
            LINK_ReplaceLinks(child, made);
            child->SetDeleted(1);
            child->m_flags.regenDue = 0;
        }
        made->m_flags.regenDue = 0;
        LINK_SetRegenDue(0, made);
        if (made->CheckFlags()) made->DrawAllWindows(5);
    }
    m_flags.regenDue = 0;
    return 1;
}

// Forms 5 and 1 with m_s4 set to 1 are recipes: they compute a separate child curve and pass it to
// replaceChild. The others regenerate their own kernel curve, and an edge curve first makes sure
// its edge id still exists in the body.
short ACurveClass::regenByForm()
{
    const unsigned char form = m_flags.subType;
    if (form == 5 && m_s4 == 1) {
        // The space curve: where the first parent swept along (R1, R2, R3)
        // meets the second swept along (R4, R5, R6); it replaces the child.
        EntData* first = nullptr;
        EntData* second = nullptr;
        EntData* child = nullptr;
        LINK_GetPLink(Links(), LINK_SPACE_SPLINE, 1, &first);
        LINK_GetPLink(Links(), LINK_SPACE_SPLINE, 2, &second);
        LINK_GetCLink(Links(), LINK_SPACE_SPLINE, 1, &child);
        EntData* made = nullptr;
        if (first == nullptr || second == nullptr || child == nullptr ||
            !GEI_SpaceSpline(first, second, Pt3D(m_r[0], m_r[1], m_r[2]), Pt3D(m_r[3], m_r[4], m_r[5]), 0.01, &made) ||
            made == nullptr) {
            // The call may have failed with nothing made; deleting null does nothing.
            delete made;
            return 0;
        }
        return replaceChild(child, made);
    }
    if (form == 1 && m_s4 == 1) {
        EntData* body = LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_EDGE_SURF);
        EntData* child = LINK_FirstPartnerOfKind(this, LINK_DIR_CHILD, LINK_EDGE_SURF);
        EntData* made = nullptr;
        // Unlike the space curve, a missing child is no obstacle here: replaceChild then just
        // inserts the new curve.
        if (body == nullptr || !GEI_ExplodeEdge(body, m_pid, &made) || made == nullptr) return 0;
        return replaceChild(child, made);
    }
    if (form == 1) {
        // Edge ids can change when a body is rebuilt, so the stored id is looked up among the
        // body's present ids before it is used.
        if (EntData* body = LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_EDGE_SURF)) {
            qozList ids(sizeof(long), 0);
            GEI_GetEntityIds(body, 2, &ids);
            bool present = false;
            for (long i = 0; i < ids.Count() && !present; i++)
                present = *static_cast<long*>(ids.Data(i)) == m_pid;
            if (!present) {
                // The body was rebuilt: find the edge again by its properties.
                long type = 0, count = 0;
                Pt3D s, e, st, et;
                double length = 0;
                // The properties are taken from this curve as it stands, which is why this comes
                // before GEI_CurveRegen. If nothing in the body matches, the old id is kept and
                // the kernel call below decides.
                if (GEI_EdgeProperties(this, -1, &type, &s, &e, &st, &et, &length, &count)) {
                    const long id = GEI_EdgeIDFromProperties(body, type, s, e, st, et, length);
                    if (id != 0) m_pid = static_cast<int32_t>(id);
                }
            }
        }
    }
    if (!GEI_CurveRegen(this)) return 0;
    // The handles are placed by evaluating the curve, so they have to wait for the kernel curve.
    // Display points and extents follow once the points are final.
    placeHandles();
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    CalcDisplayPts(1, 0.0);
    CalcExtents(17);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    return 1;
}

// Brings the parents up to date, prepares the forms that need it, then lets regenByForm do the
// work. Bit 1 of m_displayMethod records the outcome: cleared on success, set on failure. If the
// parents cannot be updated it returns 0 and leaves that bit as it was.
short ACurveClass::Regen()
{
    FreeRenderPrimitive();
    if (!LINK_RegenUpdateParents(this)) return 0;
    const long n = GetNumDefPts();
    if (m_flags.subType == 10 && n >= 2) {
        const Pt3D p0 = GetPts(0), p1 = GetPts(1);
        const Pt3D d = (p1 - p0).normal();
        const double radius = m_r[1] / 2;
        // Only the axis is given: a third point is added to one side of p0, because the next step
        // reads point 2.
        if (n == 2) {
            Pt3D x, y;
            GEOMU_AxisFromNormal(d, &x, &y);
            const Pt3D pts[3] = {p0, p1, p0 + x * radius};
            AssignPts(pts, 3);
        }
        const Pt3D onPlane = V3ProjPtPlane(GetPts(2), d, p0);
        if ((onPlane - p0).length() > 1e-12) SetPts(2, p0 + (onPlane - p0) * radius);
    }
    // An edge curve that has lost its links has no body to follow. The override of RemoveLinks
    // turns it into the control-point form, unless it is a recipe, and regeneration goes on with
    // the new form.
    if (m_flags.subType == 1 && Links() == nullptr) RemoveLinks(0, 1);
    if (m_flags.subType == 1 && m_s4 == 1 && Failed()) {
        m_flags.SetSubType(20);
        if (CalcControlPoints()) m_displayMethod &= ~1;
        else SetDeleted(2);
    }
    if (regenByForm()) {
        m_displayMethod &= ~1;
        return 1;
    }
    // Every failure is reported: a curve that failed before has not
    // become sound by failing again.
    m_displayMethod |= 1;
    return 0;
}

// An edge curve takes its shape from the linked body, so once the links are gone it is changed to
// the control-point form to stand on its own. Recipes, with m_s4 at 1, keep their form.
short ACurveClass::RemoveLinks(short withUndo, short mode)
{
    EntData::RemoveLinks(withUndo, mode);
    if (m_flags.subType == 1 && m_s4 != 1) {
        // Recorded ahead of the change of form, so that undo holds the curve as an edge curve.
        if (withUndo) {
            Undo(5, 10);
            Undo(6, 0);
        }
        m_flags.SetSubType(20);
        // A 0 from CalcControlPoints may just mean that points were present, so the curve is given
        // up only if it has no kernel entity either.
        if (!CalcControlPoints() && GEI_GetEntity(this) == nullptr) SetDeleted(2);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Evaluation, display and picking

short ACurveClass::GetResolution()
{
    static constexpr short kBase[6] = {10, 25, 50, 85, 250, 125};
    const unsigned char level = m_flags.resolution;
    // A level outside the table uses entry 2, which is 50.
    long count = kBase[level <= 5 ? level : 2];
    if (m_flags.subType == 10 && GetNumDefPts() >= 2 && m_r[0] > 0) {
        // An axis length of 12 with m_r[0] = 1 makes 12 turns, hence factor 6. At level 2 with
        // three points that is 50 * 6 * 3 = 900.
        const long turns = static_cast<long>((GetPts(1) - GetPts(0)).length() / m_r[0]);
        count *= turns <= 4 ? 2 : turns <= 9 ? 5 : turns <= 14 ? 6 : turns <= 19 ? 7 : 8;
    }
    count *= GetNumDefPts();
    // The cap keeps the number within a short: 20 points at level 4 would make 5000 and give 3998.
    // A curve without points gets 125 instead of 0.
    if (count > 3999) return 3998;
    if (count <= 0) return 125;
    return static_cast<short>(count);
}

void ACurveClass::CalcDisplayPts(short, double step)
{
    // A step of 0 means: keep the present spacing, judged by the first two display points. The
    // clamp keeps points lying 0.002 apart from asking for anything finer than 0.01. Without
    // earlier display points the 0 goes to the kernel call as it is.
    if (step == 0 && m_numDisplayPts >= 2 && m_displayPts != nullptr)
        step = std::clamp((Pt3D(m_displayPts[1]) - Pt3D(m_displayPts[0])).length(), 0.01, 1000.0);
    GEI_CurveCalcDisplay(this, step);
}

short ACurveClass::CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent)
{
    return GEI_CurveEvalPoint(this, t, point, tangent);
}

// The box test comes first, so that curves away from the pick are dropped before their points and
// shape are examined.
short ACurveClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    if (curves::OutsidePickBox(this, box)) return 0;
    return pickNear(settings, box, info);
}

[[gnu::noinline]] short ACurveClass::pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // Hidden points are not offered: the control points, or the two
    // tangent handles of the interpolated form.
    const int32_t held = m_numDefPts;
    if (!(m_flags.displayFlags & DISPLAY_ShowPoints)) {
        // Hiding works by lowering the count for the base class's pick: a form 2 curve with five
        // points offers three, as its handles are stored last.
        if (m_flags.subType == 20) m_numDefPts = 0;
        else if (m_flags.subType == 2) m_numDefPts = std::max(0, held - 2);
    }
    const short hit = EntData::EntSelect(settings, box, info);
    // The array was not shortened, just its count, so the true count must be back before anything
    // else uses the curve.
    m_numDefPts = held;
    return hit;
}

short ACurveClass::ShowControlPoints()
{
    if (m_flags.subType != 20) return 0;
    // A curve made from a description alone has no points yet; they are filled in on first
    // showing.
    if (GetNumDefPts() == 0) CalcControlPoints();
    const EntHooks& h = ENT_Hooks();
    // Each point is joined to the next, so n points give n - 1 dashed lines, and none for an empty
    // curve.
    for (long i = 0; i + 1 < GetNumDefPts() && h.drawDashedVector != nullptr; i++)
        h.drawDashedVector(GetPts(i), GetPts(i + 1));
    return 1;
}

void ACurveClass::Draw(short mode)
{
    EntData::Draw(mode);
    if (m_flags.displayFlags & DISPLAY_ShowPoints) {
        const EntHooks& h = ENT_Hooks();
        const long n = GetNumDefPts();
        if (m_flags.subType == 2 && n >= 3 && h.drawDashedVector != nullptr) {
            // Each handle is joined to the end it belongs to. With five points the lines run from
            // 0 to 3 and from 2 to 4.
            h.drawDashedVector(GetPts(0), GetPts(n - 2));
            h.drawDashedVector(GetPts(n - 3), GetPts(n - 1));
        } else if (m_flags.subType == 20) {
            ShowControlPoints();
        } else if (m_flags.subType == 0 && h.drawMarker != nullptr) {
            Pt3D ends[2] = {curves::PointAt(this, 0), curves::PointAt(this, 1)};
            h.drawMarker(&ends[0], mode);
            h.drawMarker(&ends[1], mode);
        }
    }
    curves::DrawCurveExtras(this, mode);
}

// ---------------------------------------------------------------------------
// Undo

void ACurveClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // 1 and 6 record the points and then a full copy of the curve, whose
    // kernel entity the points do not hold; the rest as every curve.
    if (action != 1 && action != 6) {
        curves::RecordUndo(this, action, flag, kSource, __LINE__);
        return;
    }
    const EntHooks& h = ENT_Hooks();
    if (h.undoSavePts != nullptr) h.undoSavePts(this);
    if (h.undoSaveACurveCopy != nullptr) h.undoSaveACurveCopy(this);
}

// ---------------------------------------------------------------------------
// Transforms, copies and reversal

void ACurveClass::Modify(short mode, Matrix4 m, Pt3D*)
{
    // The points are written in place below.
    NotePointsChange();
    // With no single points picked, the whole curve is transformed, whatever mode was asked for.
    if (m_numPartIds == 0) mode = 2;
    // Kept so that the points can go back if the kernel refuses the transform.
    const std::vector<Pt3D> before(m_defPts, m_defPts + (m_defPts ? m_numDefPts : 0));
    const long n = GetNumDefPts();
    auto helixHeight = [&] {
        if (m_flags.subType == 10 && n >= 2) m_r[3] = (GetPts(1) - GetPts(0)).length();
    };
    if (mode == 1) {
        // Picked points are just shifted: the step is the translation row of the matrix, and its
        // other entries play no part in this mode.
        const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
        for (long i = 0; i < m_numPartIds; ++i) {
            const long id = m_partIds[i].id;
            // Ids that are not defining points of this curve are passed over.
            if (id < 0 || id >= n) continue;
            SetPts(id, GetPts(id) + step);
            helixHeight();
            // From here on the handle counts as placed by hand, and placeHandles will not move it
            // in the Regen that follows.
            if (m_flags.subType == 2 && id == n - 2) m_s1 = 1;
            if (m_flags.subType == 2 && id == n - 1) m_s2 = 1;
        }
        MoveControlPoint();
    } else if (mode == 2 || mode == 3) {
        if (m_defPts != nullptr) MAT_MultPts(m_numDefPts, m_defPts, m);
        helixHeight();
        // Copied before MoveControlPoint overwrites the control points, for the same way back as
        // the points.
        const std::unique_ptr<NURBCurveClass> heldNurbs =
            m_nurbs ? std::make_unique<NURBCurveClass>(*m_nurbs) : nullptr;
        MoveControlPoint();
        if (GEI_GetEntity(this) != nullptr) {
            // Scales of 2, 2, 2 are uniform and go through the general transform; 2, 1, 1 need the
            // separate scaling call.
            const bool uniform = std::fabs(m.m[0][0] - m.m[1][1]) < 1e-12 && std::fabs(m.m[1][1] - m.m[2][2]) < 1e-12;
            short done;
            if (m.Type() == MAT_TYPE_SCALING && !uniform) {
                done = GEI_ScaleCurve(this, m);
                // After uneven scaling the kernel's own description is read back and the points
                // are taken from it, so that points, description and kernel curve agree.
                if (done && m_flags.subType == 20 && m_nurbs && GEI_GetBSplineInfo(this, m_nurbs.get(), 1))
                    AssignPts(m_nurbs->ctrlPts.data(), static_cast<long>(m_nurbs->ctrlPts.size()));
            } else {
                done = GEI_XFormEntity(this, m);
            }
            if (!done) {
                // The points and the curve stay together: what was moved
                // goes back.
                if (!before.empty()) AssignPts(before.data(), static_cast<long>(before.size()));
                if (heldNurbs) m_nurbs = std::make_unique<NURBCurveClass>(*heldNurbs);
                return;
            }
        }
    } else {
        return;
    }
    Regen();
    // Leaving out this call is the one thing that sets mode 3 apart from mode 2 once the mode is
    // settled.
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* ACurveClass::Copy(const Matrix4& m)
{
    auto* copy = curves::NewWithPointsOf<ACurveClass>(*this);
    if (copy == nullptr) return nullptr;
    copy->copyMembers(*this);
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    // The copy needs its own kernel entity before Modify, which transforms entity and points
    // together and then regenerates. The copy is not put into the entity list here.
    GEI_CopyEntity(this, copy, 1);
    copy->Modify(2, m, nullptr);
    return copy;
}

// Takes over another kernel curve in place. Nothing may stay shared with the source, because
// replaceChild deletes it as soon as this returns 1.
short ACurveClass::Copy(EntData* from)
{
    if (!isACurve(from)) return 0;
    auto* src = static_cast<ACurveClass*>(from);
    AssignPts(src->m_defPts, src->m_numDefPts);
    copyMembers(*src);
    GEI_CopyEntity(src, this, 0);
    Regen();
    return 1;
}

void ACurveClass::Direction(short mode)
{
    // A reversal rewrites the points and the NURBS in place.
    if (mode == 0) NotePointsChange();
    if (mode == 1) {
        CurveClass::Direction(1);
        return;
    }
    if (mode != 0) return;
    FreeRenderPrimitive();
    const long n = GetNumDefPts();
    if (m_flags.subType == 20 && m_nurbs) {
        if (m_defPts != nullptr) std::reverse(m_defPts, m_defPts + m_numDefPts);
        std::reverse(m_nurbs->ctrlPts.begin(), m_nurbs->ctrlPts.end());
        // The weights turn round with their points, so each control point keeps its own.
        std::reverse(m_nurbs->weights.begin(), m_nurbs->weights.end());
        // The knots mirrored about the middle of their range, so that any
        // knot vector (not only a symmetric one) gives the same curve.
        std::vector<double>& k = m_nurbs->knots;
        if (!k.empty()) {
            // Knots 0 0 0 0 0.3 1 1 1 1 have the sum 1 and become 0 0 0 0 0.7 1 1 1 1. Reversing
            // before subtracting keeps them in rising order.
            const double sum = k.front() + k.back();
            std::reverse(k.begin(), k.end());
            for (double& v : k) v = sum - v;
        }
        return;
    }
    if (m_flags.subType == 2 && n >= 3) {
        // The pass-through points run the other way; each handle moves to
        // the other end, turned so that it points along the new sense.
        const Pt3D first = GetPts(0), last = GetPts(n - 3), startHandle = GetPts(n - 2), endHandle = GetPts(n - 1);
        // The two handles at the end of the array stay out of the reversal; they were read
        // beforehand and are rewritten next.
        std::reverse(m_defPts, m_defPts + (n - 2));
        // A handle is mirrored through its end point: with the last point at (10,0,0) and its
        // handle at (12,0,0), the new start handle is at (8,0,0).
        SetPts(n - 2, along(last, 2.0) - endHandle);
        SetPts(n - 1, along(first, 2.0) - startHandle);
        // The marks for handles placed by hand travel with the handles.
        std::swap(m_s1, m_s2);
        return;
    }
    GEI_ReverseQOZ(this);
}

void ACurveClass::ReverseNormals(short) { GEI_ReverseQOZ(this); }

// ---------------------------------------------------------------------------
// Point editing

void ACurveClass::AddOnePoint(const Pt3D* p)
{
    const unsigned char form = m_flags.subType;
    const long n = GetNumDefPts();
    if (p == nullptr || (form != 2 && form != 20) || n < 2) return;
    // The foot on the curve, clamped to it: a point beyond an end has no
    // perpendicular foot and goes to the nearer end.
    Pt3D q;
    double t = 0;
    // The curve's own projection is tried first, then the kernel's. Only when both fail does the
    // nearer end stand in, with parameter 0 or 1.
    if (!ProjectPoint(0, *p, &q, nullptr, &t) && !GEI_CurveProjectPoint(this, *p, &q, nullptr, &t)) {
        const Pt3D s = curves::PointAt(this, 0), e = curves::PointAt(this, 1);
        t = V3Dist2Pts(*p, s) < V3Dist2Pts(*p, e) ? 0.0 : 1.0;
        q = t == 0 ? s : e;
    }
    t = std::clamp(t, 0.0, 1.0);
    // The new array is sized to the curve, however many points it has.
    std::vector<Pt3D> pts(m_defPts, m_defPts + n);
    // The handles are not points on the curve and must not take part in the search for the place.
    const long passThrough = form == 2 ? n - 2 : n;
    if (t > 1e-9 && t < 1 - 1e-9) {
        long at = -1;
        for (long i = 0; i < passThrough; i++) {
            Pt3D foot;
            double ti = 0;
            if (!GEI_CurveProjectPoint(this, pts[i], &foot, nullptr, &ti)) continue;
            // A point at practically the same parameter exists already, and a second one would add
            // nothing.
            if (std::fabs(ti - t) < 1e-7) return;
            // The new point goes ahead of the first one lying further along: with parameters 0,
            // 0.4 and 1, a point at 0.7 is inserted at index 2. If none lies further along, the
            // curve is left unchanged.
            if (ti > t) {
                at = i;
                break;
            }
        }
        if (at < 0) return;
        pts.insert(pts.begin() + at, q);
    } else {
        Pt3D s, v;
        if (!GEI_CurveEvalPoint(this, t < 0.5 ? 0.0 : 1.0, &s, &v)) return;
        Pt3D foot;
        // At an end the point is dropped onto the tangent line there, so the curve is extended
        // straight on from its end rather than bent towards the given point.
        V3ProjPtToLine(*p, s, s + v, &foot);
        // At the end the interpolated form takes it as its last pass-through
        // point, ahead of the two handles; the control-point form as its
        // new last control point, so that the curve runs on to it as it
        // does at the start.
        if (t < 0.5) pts.insert(pts.begin(), foot);
        else if (form == 2) pts.insert(pts.end() - 2, foot);
        else pts.push_back(foot);
    }
    AssignPts(pts.data(), static_cast<long>(pts.size()));
    // The number of control points has changed, so the description is built anew, with all weights
    // 1 and uniform knots, before Regen uses it.
    if (form == 20) UpdateNurbData(this, pts.data());
    Regen();
}

void ACurveClass::RemovePoint(Pt3D p)
{
    const unsigned char form = m_flags.subType;
    const long n = GetNumDefPts();
    // With five points, form 2 still keeps two pass-through points and both handles after a
    // removal, and form 20 keeps the four that a cubic needs.
    if ((form != 2 && form != 20) || n < 5) return;
    auto same = [&](const Pt3D& a) {
        return std::fabs(a.x - p.x) < 1e-6 && std::fabs(a.y - p.y) < 1e-6 && std::fabs(a.z - p.z) < 1e-6;
    };
    // Handles cannot be removed: the search in form 2 ends at the last pass-through point.
    const long last = form == 2 ? n - 3 : n - 1;
    // Only the first point within 1e-6 on every axis is removed, even if others coincide with it.
    for (long i = 0; i <= last; i++) {
        if (!same(GetPts(i))) continue;
        std::vector<Pt3D> pts(m_defPts, m_defPts + n);
        pts.erase(pts.begin() + i);
        AssignPts(pts.data(), static_cast<long>(pts.size()));
        if (form == 20) UpdateNurbData(this, pts.data());
        Regen();
        return;
    }
}

// ---------------------------------------------------------------------------
// The record

short ACurveClass::WriteHeader(FileStream file, char kind, short level)
{
    // Files of the oldest generations know no control-point form: such a
    // curve goes as a plain kernel curve.
    const unsigned char form = m_flags.subType;
    if (curves::FileAge(level) <= 2 && form == 20) m_flags.SetSubType(0);
    WriteBinaryHeader(file, kind, level);
    m_flags.SetSubType(form);
    return WriteOther(file, kind, level);
}

short ACurveClass::WriteOther(FileStream file, char kind, short level)
{
    // Remembered so that the size of the whole block can be filled in at the end, when it is
    // known.
    const long position = FILEIO_GetDataPos(file, kind);
    const short age = curves::FileAge(level);
    // Version 1 has no NURBS description, version 2 adds it, version 3 adds the body state and the
    // body. ReadOther tests the same numbers, so a new field needs a new version on both sides.
    const short version = age <= 2 ? 1 : age <= 5 ? 2 : 3;
    FILEIO_write_short(file, kind, version);
    FILEIO_write_start(file, kind, "ACurve");
    FILEIO_write_record(file, kind, "PId, S1..S4", [&] {
        FILEIO_write_long(file, kind, m_pid);
        for (short s : {m_s1, m_s2, m_s3, m_s4}) FILEIO_write_short(file, kind, s);
    });
    FILEIO_write_record(file, kind, "R1..R7", [&] {
        for (double r : m_r) FILEIO_write_double(file, kind, r);
    });
    FILEIO_write_record(file, kind, "ReverseNormals, DisplayMethod, Surfaces Ptr", [&] {
        FILEIO_write_char(file, kind, static_cast<char>(m_reverseNormals));
        FILEIO_write_char(file, kind, static_cast<char>(m_displayMethod));
        // Run-time pointers mean nothing in a file: only whether there is
        // one goes there (the surfaces pointer is never kept).
        FILEIO_write_pointer(file, kind, 0);
        if (version >= 2) {
            // This field doubles as the sign for the reader that a description follows.
            FILEIO_write_pointer(file, kind, m_nurbs ? 1 : 0);
            if (m_nurbs) NURB_Write(*m_nurbs, file, kind);
        }
    });
    FILEIO_write_end(file, kind);
    if (version >= 3) {
        FILEIO_write_char(file, kind, static_cast<char>(m_bodyState));
        curves::WriteMarkedBody(this, file, kind, true);
    }
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short ACurveClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "ACurve", kSource, 1, 3, &version))
        return status;
    short status = ENT_IO_DONE;
    // Read into a local object, so a damaged record does not replace the description the curve
    // has.
    std::unique_ptr<NURBCurveClass> nurbs;
    FILEIO_read_start(file, kind);
    FILEIO_read_record(file, kind, [&] {
        m_pid = static_cast<int32_t>(FILEIO_read_long(file, kind));
        for (int16_t* s : {&m_s1, &m_s2, &m_s3, &m_s4}) *s = FILEIO_read_short(file, kind);
    });
    FILEIO_read_record(file, kind, [&] {
        for (double& r : m_r) r = FILEIO_read_double(file, kind);
    });
    FILEIO_read_record(file, kind, [&] {
        m_reverseNormals = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        m_displayMethod = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        FILEIO_read_pointer(file, kind);
        m_surfacesPtr = nullptr;
        // The version is tested first: a version 1 record lacks this field, and reading it would
        // use up bytes that belong to what follows.
        if (version >= 2 && FILEIO_read_pointer(file, kind) != 0) {
            nurbs = std::make_unique<NURBCurveClass>();
            status = NURB_Read(*nurbs, file, kind);
        }
    });
    FILEIO_read_end(file, kind);
    if (status != ENT_IO_DONE || ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("ACurve: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    if (nurbs) m_nurbs = std::move(nurbs);
    if (m_flags.subType == 10 && GetNumDefPts() >= 2) {
        const double axis = (GetPts(1) - GetPts(0)).length();
        // Older records may lack the height in m_r[3]; it is then taken from the length of the
        // axis. In later versions this needs a zero height and 2 * m_r[0] of at least m_r[1]: 5
        // and 8 qualify, since 10 is not less than 8.
        if (version == 1) {
            m_s1 = 1;
            if (m_r[3] == 0) m_r[3] = axis;
        } else if (m_r[3] == 0 && 2 * m_r[0] >= m_r[1]) {
            m_s1 = 1;
            m_r[3] = axis;
        }
    }
    if (version >= 3) {
        m_bodyState = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        m_surfacesPtr = nullptr;
        const short hasBody = FILEIO_read_short(file, kind);
        if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
        // A body that cannot be read does not fail the record: the curve is kept and state 3 notes
        // it.
        if (hasBody != 0 && !GEI_ReadEntity(this, file, kind)) m_bodyState = 3;
    }
    // Moves past anything left in the block, so that the next record is read from its proper
    // start.
    block.SkipToEnd(file);
    return ENT_IO_DONE;
}

// ---------------------------------------------------------------------------
// Curves of body edges

ACurveClass* CURVE_EdgeToCurve(EntData* body, long edgeId)
{
    if (body == nullptr || (body->m_flags.type != ENT_FREEFORM_SURFACE && body->m_flags.type != ENT_SOLID))
        return nullptr;
    EntData* parent = body;
    // For a solid the link goes to its history container when one can be had; otherwise the solid
    // itself is the parent.
    if (body->m_flags.type == ENT_SOLID && ENT_Hooks().makeHistoryContainer != nullptr)
        if (EntData* container = ENT_Hooks().makeHistoryContainer(body)) parent = container;
    auto* curve = new ACurveClass();
    curve->m_flags.SetSubType(1);
    curve->SetOwnerKind(1);
    curve->m_pid = static_cast<int32_t>(edgeId);
    // The link must exist before Regen: that is how the body is found, and an edge curve without
    // links would be turned into the control-point form.
    LINK_AddPCLink(parent, curve, LINK_EDGE_SURF, 0, 1);
    curve->Regen();
    return curve;
}

EntData* CURVE_EdgeToExplodedCurve(EntData* body, EntData** recipe, long edgeId)
{
    if (recipe) *recipe = nullptr;
    if (body == nullptr || (body->m_flags.type != ENT_FREEFORM_SURFACE && body->m_flags.type != ENT_SOLID))
        return nullptr;
    EntData* made = nullptr;
    // The curve is computed before the recipe is created, so a failure leaves neither a recipe nor
    // links behind.
    if (!GEI_ExplodeEdge(body, edgeId, &made) || made == nullptr) return nullptr;
    auto* r = new ACurveClass();
    r->m_flags.SetSubType(1);
    r->SetOwnerKind(1);
    r->m_s4 = 1;
    r->m_pid = static_cast<int32_t>(edgeId);
    if (thelist != nullptr) {
        thelist->Insert(r);
        thelist->Insert(made);
    }
    // The chain runs from body to recipe to curve. On regeneration the recipe finds the body as
    // its parent and the curve as its child through these two links.
    LINK_AddPCLink(body, r, LINK_EDGE_SURF, 0, 1);
    LINK_AddPCLink(r, made, LINK_EDGE_SURF, 0, 1);
    if (recipe) *recipe = r;
    return made;
}

// ---------------------------------------------------------------------------
// Installation

void ACURVE_InstallKind()
{
    ENT_RegisterKind(ENT_KERNEL_CURVE, []() -> EntData* { return new ACurveClass(); });
    KERNEL_EntityMakers().newKernelCurve = []() -> EntData* { return new ACurveClass(); };
    KERNEL_EntityMakers().controlPointForm = [](EntData* e) { return CURVE_ConvertACurve(dynamic_cast<CurveClass*>(e)); };
    KERNEL_CurveReaders().kernelCurveForm = [](EntData* e, KernelCurveForm* form) {
        if (!isACurve(e) || form == nullptr) return false;
        auto* c = static_cast<ACurveClass*>(e);
        form->pid = c->m_pid;
        form->r1 = c->m_r[0], form->r2 = c->m_r[1], form->r3 = c->m_r[2], form->r4 = c->m_r[3];
        form->s1 = c->m_s1, form->s2 = c->m_s2, form->s4 = c->m_s4;
        // The description is lent, not copied: it still belongs to the curve. Forms other than 20
        // report none, even if they hold one.
        form->nurbs = c->m_flags.subType == 20 ? c->Nurbs() : nullptr;
        return true;
    };
}

// Addresses go into the digest, so its value can be compared only within one run of the program.
void ACurveClass::AddShapeFields(ShapeDigest& d) const
{
    // The body and the NURBS themselves are kept elsewhere: their identity
    // stands for them, and every change of them rewrites the display points.
    d.word(reinterpret_cast<uintptr_t>(GEI_GetEntity(this)));
    d.word(reinterpret_cast<uintptr_t>(m_nurbs.get()));
    d.word(static_cast<uint64_t>(m_reverseNormals));
    for (double r : m_r) d.real(r);
}
