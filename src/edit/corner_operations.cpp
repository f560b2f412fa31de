// The corner operations: extension to the corner, the sharp corner, the
// chamfer, the two-curve fillet with its trimming, the link hand-over and
// the three-curve fillet command.
//
// Pieces of a broken curve are decided on before they enter the document:
// a piece that survives is inserted and recorded as new, so that undo takes
// it out again; a piece given up is freed at once. Nothing of a corner is
// left behind in the list after its undo.
#include "edit/corner_operations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "commands/palette.h"
#include "document/undo.h"
#include "edit/corner_pick.h"
#include "edit/corner_tool.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/entity_projection.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

unsigned char noTrim = 0;
long last3CurveTrim = -2;

namespace {

using curvetools::text;

// Texts: no fillet arc (and its title); the three-curve fillet's
// instruction, its no-trim note and its undo name.
constexpr unsigned kNoArc = 608, kNoArcTitle = 609;
constexpr unsigned kFillet3Instruction = 628, kFillet3NoTrim = 627, kFillet3Undo = 629;
// Cursors of the three-curve fillet: the first two curves, the third, the
// drawing tools' default.
constexpr short kCursorFillet3 = 100, kCursorThirdCurve = 102, kCursorDefault = 38;
// The link kind of a curve's projection onto a surface, and the sub-kind of
// its record.
constexpr short kProjectionLink = 40;
constexpr unsigned char kProjectionRecord = 50;
// A parameter this close to an end counts as the end.
constexpr double kParameterSnap = 1e-8;
// The common plane's tolerance.
constexpr double kPlaneTolerance = 0.001;

// The point of the curve at parameter t (and its tangent).
Pt3D pointAt(CurveClass* c, double t, Pt3D* tangent = nullptr)
{
    Pt3D p, d;
    c->CalcOnePoint(0, t, &p, &d);
    if (tangent != nullptr) *tangent = d;
    return p;
}

// The projection of p onto the curve, not extended: foot, parameter and
// distance.
struct Foot {
    Pt3D at;
    double t = 0;
    double distance = 0;
};
Foot project(CurveClass* c, const Pt3D& p, short extend = 0)
{
    Foot f;
    c->ProjectPoint(extend, p, &f.at, nullptr, &f.t);
    if (std::fabs(f.t) < kParameterSnap) f.t = 0;
    if (std::fabs(f.t - 1) < kParameterSnap) f.t = 1;
    f.distance = V3Dist2Pts(p, f.at);
    return f;
}

bool inside(double t) { return t > 0 && t < 1; }

bool givenUp(const CurveClass* piece) { return piece == nullptr || piece->m_flags.deleted != 0; }
void giveUp(CurveClass* piece)
{
    if (piece != nullptr) piece->m_flags.SetDeleted(1);
}

// The two pieces of a curve broken at one point, outside the document: the
// start side first; none when the point is an end of the curve.
struct Pieces {
    CurveClass* p[2] = {nullptr, nullptr};
    bool any() const { return p[0] != nullptr || p[1] != nullptr; }
};

Pieces breakAt(CurveClass* c, double t, const Pt3D& at)
{
    Pieces out;
    if (c == nullptr) return out;
    EntList = CurveBreakPieces{};
    c->EntBreak(1, t, at);
    EntData* made[2] = {EntList.first, EntList.second};
    EntList = CurveBreakPieces{};
    for (int i = 0; i < 2; ++i) {
        if (made[i] == nullptr) continue;
        // Some kinds put their pieces into the document themselves: they
        // come out again until the decision on them is made.
        if (thelist != nullptr && thelist->Contains(made[i])) thelist->Remove(made[i]);
        out.p[i] = dynamic_cast<CurveClass*>(made[i]);
        if (out.p[i] == nullptr) delete made[i];
    }
    return out;
}

Pieces breakAtPoint(CurveClass* c, const Pt3D& point)
{
    const Foot f = project(c, point);
    // An end gives no piece: the curve stays as it is.
    if (!inside(f.t)) return Pieces{};
    return breakAt(c, f.t, f.at);
}

// The piece that carries the curve on: the second when it survived, else
// the first when it did, else none.
CurveClass* keptPiece(const Pieces& pieces)
{
    if (!givenUp(pieces.p[1])) return pieces.p[1];
    if (!givenUp(pieces.p[0])) return pieces.p[0];
    return nullptr;
}

// The surviving pieces go into the document with the layer, pen and
// display of their curve, each recorded as new; the others are freed.
// Recorded as new, undo takes a piece out again (rather than hiding it).
void settlePieces(CurveClass* from, Pieces& pieces)
{
    for (CurveClass*& piece : pieces.p) {
        if (piece == nullptr) continue;
        if (piece->m_flags.deleted != 0) {
            delete piece;
            piece = nullptr;
            continue;
        }
        ENTU_CopyLayerFonts(from, piece);
        if (thelist != nullptr) thelist->Insert(piece);
        piece->Regen();
        // The links it takes over go back to the curve on undo: its
        // children are not the piece's to take along.
        piece->Undo(UNDO_REMOVE, UNDO_RemoveKeepChildren);
        piece->DrawAllWindows(1);
    }
}

// The replaced curve leaves the drawing through the undo list.
void retire(CurveClass* c)
{
    c->DrawAllWindows(0);
    c->Undo(UNDO_FLAG, 1);
}

// The corner nearest the pick among the points.
Pt3D closestTo(const Pt3D& pick, Pt3D* points, long count)
{
    Pt3D best = points[0];
    V3GetClosestPt(pick, points, count, &best);
    return best;
}

bool isLineOrArc(const CurveClass* c)
{
    return c != nullptr && (c->m_flags.type == ENT_LINE || c->m_flags.type == ENT_CIRCLE);
}

} // namespace

CornerHooks& CORNER_Hooks()
{
    static CornerHooks hooks;
    return hooks;
}

void DCM_RemoveConstraints(EntData* curve, short withUndo)
{
    if (curve != nullptr && CORNER_Hooks().removeConstraints != nullptr) CORNER_Hooks().removeConstraints(curve, withUndo);
}

// ---------------------------------------------------------------- extension

void ExtendOneCurve(CurveClass* curve, const Pt3D& point)
{
    if (!isLineOrArc(curve)) return;
    Pt3D foot;
    double t = 0;
    curve->ProjectPoint(1, point, &foot, nullptr, &t);
    if (t >= 0 && t <= 1) return;
    const double toStart = V3Dist2Pts(point, pointAt(curve, 0)), toEnd = V3Dist2Pts(point, pointAt(curve, 1));
    // The points were recorded by the command before it called: no undo
    // action here.
    curve->TrimCurve(point, toStart > toEnd ? 2 : 1);
    curve->Regen();
}

short ExtendCurves(CurveClass* first, CurveClass* second, Pt3D cornerPick, Pt3D* corner)
{
    if (first == nullptr || second == nullptr || corner == nullptr) return 0;
    Pt3D points[CURVE_MAX_INTERSECTIONS];
    long count = 0;
    CURVE_IntersectObjects(first, second, 0, points, &count);
    if (count > 0) {
        *corner = closestTo(cornerPick, points, count);
        return 1;
    }
    CURVE_IntersectObjects(first, second, 1, points, &count);
    if (count <= 0) return 0;
    *corner = closestTo(cornerPick, points, count);
    ExtendOneCurve(first, *corner);
    ExtendOneCurve(second, *corner);
    return 1;
}

// ---------------------------------------------------------------- the sharp corner

double CheckForCornerDelete(CurveClass* piece, const Pt3D& pick)
{
    if (piece == nullptr) return 0;
    const Foot f = project(piece, pick);
    if (!inside(f.t)) giveUp(piece);
    return f.distance;
}

short CornerTrim(CurveClass* first, CurveClass* second, Pt3D cornerPick, Pt3D* picks)
{
    if (first == nullptr || second == nullptr || picks == nullptr) return 0;
    Pt3D corner;
    if (!ExtendCurves(first, second, cornerPick, &corner)) return 0;
    CurveClass* curves[2] = {first, second};
    Pieces pieces[2] = {breakAtPoint(first, project(first, corner).at), breakAtPoint(second, project(second, corner).at)};
    CurveClass* kept[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        Pieces& p = pieces[i];
        if (!p.any()) {
            // No piece: the curve already ends at the corner and stays.
            curves[i]->DrawAllWindows(1);
            continue;
        }
        retire(curves[i]);
        CheckForCornerDelete(p.p[0], picks[i]);
        CheckForCornerDelete(p.p[1], picks[i]);
        // A pick exactly at the corner lies inside neither piece: the piece
        // reaching farther from the corner stays, rather than the curve
        // vanishing.
        if (p.p[0] != nullptr && p.p[1] != nullptr && givenUp(p.p[0]) && givenUp(p.p[1])) {
            const double d0 = V3Dist2Pts(pointAt(p.p[0], 0.5), corner), d1 = V3Dist2Pts(pointAt(p.p[1], 0.5), corner);
            (d0 > d1 ? p.p[0] : p.p[1])->m_flags.SetDeleted(0);
        }
        kept[i] = keptPiece(p);
        settlePieces(curves[i], p);
    }
    if (kept[0] != nullptr || kept[1] != nullptr) AdjustAssociativity(first, second, nullptr, kept[0], kept[1]);
    return 1;
}

// ---------------------------------------------------------------- links

short AdjustAssociativity(CurveClass* first, CurveClass* second, CurveClass* fillet, CurveClass* kept1,
                          CurveClass* kept2)
{
    const struct {
        CurveClass* from;
        CurveClass* to;
    } moves[2] = {{first, kept1}, {second, kept2}};
    for (const auto& m : moves) {
        if (m.from == nullptr || m.to == nullptr || LINK_CountLinks(m.from) == 0) continue;
        if (undo != nullptr) undo->SaveReplaceLinks(m.from, m.to);
        LINK_ReplaceLinks(m.from, m.to);
    }
    CurveClass* k = kept1 != nullptr ? kept1 : kept2;
    if (k == nullptr || fillet == nullptr) return 0;
    // A kept piece projected onto a surface: the arc gets a projection
    // record of its own onto the same surface.
    EntData* record = LINK_FirstPartnerOfKind(k, LINK_DIR_CHILD, kProjectionLink);
    EntData* surface = nullptr;
    if (record != nullptr) {
        qozList parents;
        LINK_GetLinks(parents, record, LINK_DIR_PARENT, kProjectionLink);
        for (long i = 0; i < parents.Count() && surface == nullptr; ++i) {
            auto* p = LINK_ListEntity(&parents, i);
            if (p != nullptr && p != k) surface = p;
        }
    }
    if (record != nullptr && surface != nullptr) {
        auto* copy = new (std::nothrow) ASurfClass();
        if (copy != nullptr) {
            copy->m_flags.SetSubType(kProjectionRecord);
            copy->SetOwnerKind(1);
            std::vector<Pt3D> pts;
            for (long i = 0; i < record->GetNumDefPts(); ++i) pts.push_back(record->GetPts(i));
            if (!pts.empty()) copy->AssignPts(pts.data(), static_cast<long>(pts.size()));
            // The arc's and the surface's links as they stand, so that undo
            // takes the new ones off again.
            if (undo != nullptr) {
                undo->SaveLinks(fillet);
                undo->SaveLinks(surface);
            }
            LINK_AddPCLink(fillet, copy, kProjectionLink, 0, LINK_CLASS_ORDINARY);
            LINK_AddPCLink(surface, copy, kProjectionLink, 0, LINK_CLASS_ORDINARY);
            if (thelist != nullptr) thelist->Insert(copy);
            // Recorded by the undo list itself: a surface records nothing of
            // its own.
            if (undo != nullptr) undo->RemoveEnt(copy, 0);
            copy->Regen();
        }
        for (CurveClass* piece : {kept1, kept2}) {
            if (piece == nullptr) continue;
            if (EntData* child = LINK_FirstPartnerOfKind(piece, LINK_DIR_CHILD, kProjectionLink)) child->Regen();
        }
    }
    return 1;
}

// ---------------------------------------------------------------- the chamfer

void CheckForCornerTrim(CurveClass* a, CurveClass* b, const Pt3D& corner)
{
    if (a == nullptr || b == nullptr) return;
    const double da = project(a, corner).distance, db = project(b, corner).distance;
    if (db > da) giveUp(a);
    else giveUp(b);
}

LineClass* ChamferCurves(CurveClass* first, CurveClass* second, double length, double angle, Pt3D cornerPick,
                         Pt3D*, short trimMode)
{
    // The pieces of a chamfered curve are told apart by the corner, not by
    // the pick points.
    if (first == nullptr || second == nullptr) return nullptr;
    Pt3D corner;
    if (!ExtendCurves(first, second, cornerPick, &corner)) return nullptr;
    Pt3D points[CURVE_MAX_INTERSECTIONS];
    long count = 0;
    CURVE_IntersectObjects(first, second, 1, points, &count);
    if (count <= 0) return nullptr;
    const Pt3D pc = closestTo(cornerPick, points, count);

    // Each chamfer point lies `length` from the corner along its curve, on
    // the side of the corner where the corner pick projects.
    CurveClass* curves[2] = {first, second};
    Pt3D at[2];
    double u[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const double tc = project(curves[i], pc).t, tp = project(curves[i], cornerPick).t;
        const double toCorner = curves[i]->GetCurveLength(0, tc);
        const double s = tc > tp ? toCorner - length : toCorner + length;
        curves[i]->CalcPointAtLength(s, &at[i], nullptr, &u[i]);
        // Beyond an end the point is that end: no piece there.
        if (s <= 0) u[i] = 0;
        else if (s >= curves[i]->GetCurveLength(0, 1)) u[i] = 1;
    }
    if (angle != 0) {
        // The corner turned about the first chamfer point by 90 - angle
        // gives the direction of the chamfer line towards the second curve.
        const Pt3D a = at[0];
        const Pt3D n = (pc - a) ^ (at[1] - a);
        Matrix4 r;
        if (n.length() > 0 && MAT_RotateArbAxis(a, n, 90 - angle, &r)) {
            const Pt3D ends[2] = {a, pc * r};
            LineClass probe(ends[0], ends[1]);
            probe.Regen();
            Pt3D hits[10];
            long found = 0;
            CURVE_IntersectObjects(&probe, second, 1, hits, &found, 10);
            if (found > 0) {
                at[1] = hits[0];
                u[1] = project(second, at[1]).t;
            }
        }
    }
    auto* chamfer = new (std::nothrow) LineClass(at[0], at[1]);
    if (chamfer == nullptr) return nullptr;
    chamfer->Regen();
    chamfer->DrawAllWindows(1);
    if (trimMode == CORNER_TrimBoth) {
        for (int i = 0; i < 2; ++i) {
            // A chamfer point at or beyond the curve's end gives no piece:
            // that curve is kept as it is.
            Pieces p = inside(u[i]) ? breakAt(curves[i], u[i], at[i]) : Pieces{};
            if (!p.any()) continue;
            curves[i]->Undo(UNDO_FLAGS, 0);
            curves[i]->DrawAllWindows(0);
            curves[i]->SetDeleted(2);
            CheckForCornerTrim(p.p[0], p.p[1], pc);
            settlePieces(curves[i], p);
        }
    }
    return chamfer;
}

// ---------------------------------------------------------------- fillets

double CheckForTrimDelete(CurveClass* piece, Pt3D point)
{
    if (piece == nullptr) return 0;
    const Foot f = project(piece, point);
    if (inside(f.t)) giveUp(piece);
    return f.distance;
}

short CurvesOutOfPlane(CurveClass* first, CurveClass* second, CurveClass** firstOut, CurveClass** secondOut)
{
    if (first == nullptr || second == nullptr || firstOut == nullptr || secondOut == nullptr) return 0;
    *firstOut = *secondOut = nullptr;
    Pt3D n;
    qozList both;
    both.Add(first);
    both.Add(second);
    if (!GEOMU_NormFromList(&both, &n)) CURVE_GetPlane(first, &n, nullptr);
    if (!n.normalize()) return 0;
    const Pt3D o = pointAt(first, 0);
    bool leaves = false;
    for (CurveClass* c : {first, second})
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            if (!leaves && std::fabs(V3DistPtPlaneNormal(pointAt(c, t), n, o)) > kPlaneTolerance) leaves = true;
    if (!leaves) return 0;
    std::unique_ptr<CurveClass> a(first->ProjectCurve(o, n, 0)), b(second->ProjectCurve(o, n, 0));
    if (a == nullptr || b == nullptr) return 0;
    *firstOut = a.release();
    *secondOut = b.release();
    return 1;
}

CurveClass* CreateFilletArc(CurveClass* first, CurveClass* second, Pt3D cornerPick, double radius, Pt3D* picks)
{
    if (first == nullptr || second == nullptr || picks == nullptr) return nullptr;
    EntData* made = nullptr;
    if (GEI_FilletCurve(first, second, radius, picks[0], picks[1], &made) && made != nullptr) {
        if (auto* arc = dynamic_cast<CurveClass*>(made)) return arc;
        delete made;
    }
    EntData* pair[2] = {first, second};
    if (CircleClass* arc = CIRCLE_2Tangents(radius, pair, cornerPick, 1)) return arc;
    SYS_AlertDialog(1, text(kNoArc).c_str(), text(kNoArcTitle).c_str());
    return nullptr;
}

CurveClass* Fillet2Curves(CurveClass* first, CurveClass* second, double radius, Pt3D cornerPick, Pt3D* picks,
                          unsigned char trimMode)
{
    if (first == nullptr || second == nullptr || picks == nullptr) return nullptr;
    if (radius == 0 || trimMode == CORNER_Sharp) {
        first->DrawAllWindows(0);
        second->DrawAllWindows(0);
        if (!CornerTrim(first, second, cornerPick, picks)) {
            // No corner: the curves are shown again as they were.
            first->DrawAllWindows(1);
            second->DrawAllWindows(1);
        }
        return nullptr;
    }
    CurveClass* projected[2] = {nullptr, nullptr};
    const bool onProjections = CurvesOutOfPlane(first, second, &projected[0], &projected[1]) != 0;
    std::unique_ptr<CurveClass> keepA(projected[0]), keepB(projected[1]);
    CurveClass* arc = onProjections ? CreateFilletArc(projected[0], projected[1], cornerPick, radius, picks)
                                    : CreateFilletArc(first, second, cornerPick, radius, picks);
    if (arc == nullptr) return nullptr;
    arc->Regen();
    if (trimMode != CORNER_TrimBoth) {
        arc->DrawAllWindows(1);
        return arc;
    }
    first->DrawAllWindows(0);
    second->DrawAllWindows(0);
    Pt3D corner;
    ExtendCurves(first, second, cornerPick, &corner);
    Pt3D dS, dE;
    const Pt3D m = pointAt(arc, 0.5), s = pointAt(arc, 0, &dS), e = pointAt(arc, 1, &dE);
    Pt3D trim[2] = {s, e};
    if (onProjections) {
        // The curves leave the arc's plane: each is cut where it crosses the
        // plane through the arc's end across the arc.
        const Pt3D ends[2] = {s, e};
        Pt3D dirs[2] = {dS, dE};
        CurveClass* curves[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            if (!dirs[i].normalize()) continue;
            Pt3D hits[10];
            short found = 10;
            if (!CURVE_PlnIntersection(curves[i], ends[i], dirs[i], hits, &found) || found <= 0) continue;
            trim[i] = closestTo(ends[i], hits, found);
        }
    }
    CurveClass* curves[2] = {first, second};
    CurveClass* kept[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        // The trim point is the tangent point's projection onto the curve:
        // clamped to the curve's end when the arc touches its extension.
        Pieces p = breakAtPoint(curves[i], project(curves[i], trim[i]).at);
        if (!p.any()) {
            curves[i]->DrawAllWindows(1);
            continue;
        }
        retire(curves[i]);
        const double da = CheckForTrimDelete(p.p[0], m), db = CheckForTrimDelete(p.p[1], m);
        if (p.p[0] != nullptr && p.p[1] != nullptr && !givenUp(p.p[0]) && !givenUp(p.p[1]) && da > 0 && db > 0)
            giveUp(db > da ? p.p[0] : p.p[1]);
        kept[i] = keptPiece(p);
        settlePieces(curves[i], p);
    }
    AdjustAssociativity(first, second, arc, kept[0], kept[1]);
    arc->DrawAllWindows(1);
    return arc;
}

// ---------------------------------------------------------------- the three-curve fillet

short Fillet3NoTrim(short character)
{
    const long state = curvetools::optionState();
    if (character == 0 && state == -1) {
        PROMPT_Message(kPromptRestore, 0, "");
        noTrim = 0;
    } else if (state != last3CurveTrim) {
        last3CurveTrim = state;
        // Only a held key switches trimming off.
        if (state > 0) {
            PROMPT_Message(kPromptInformation, 0, text(kFillet3NoTrim).c_str());
            noTrim = 1;
        } else if (state == 0) {
            noTrim = 0;
        }
    }
    return 0;
}

namespace {

// The third curve of the three-curve fillet: pressed and let go on it,
// with a strip from the second pick following the cursor.
bool pickThirdCurve(const Pt3D& p0, const Pt3D& p1, CurveClass** third, Pt3D* p2)
{
    if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(-SK_OnCurve, 0);
    DrawSelectStrip(p1, p0, 0);
    DrawSelectMarker(p1);
    while (NewOption == 0 && EVT_ButtonHit() != 0) CORNER_NextPickEvent();
    bool first = true, pressed = false;
    Pt3D q = p1, shown = p1;
    CurveClass* candidate = nullptr;
    while (NewOption == 0 && gCurveAbort == 0) {
        const CornerPickEvent ev = CORNER_NextPickEvent();
        q = ev.point;
        if (first) EVT_SetSarnixCursor(kCursorThirdCurve);
        else DrawSelectStrip(p1, shown, 0);
        first = false;
        DrawSelectStrip(p1, q, 0);
        shown = q;
        candidate = ev.snapCurve;
        if (ev.buttonDown) pressed = true;
        else if (pressed && candidate != nullptr) break;
    }
    if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
    if (!first) DrawSelectStrip(p1, shown, 0);
    DrawSelectStrip(p1, p0, 0);
    DrawSelectMarker(p1);
    *p2 = q;
    *third = candidate;
    return NewOption == 0 && candidate != nullptr;
}

// Breaks an outer curve at its tangent point; of two pieces the one towards
// the middle tangent point goes. The pieces that stay, outside the document;
// none when the tangent point is an end of the curve.
Pieces cutBack(CurveClass* c, const Pt3D& at, const Pt3D& middle)
{
    Pieces p = breakAtPoint(c, at);
    if (p.p[0] == nullptr || p.p[1] == nullptr) return p;
    Pt3D foot, tangent;
    double t = 0;
    c->ProjectPoint(0, at, &foot, &tangent, &t);
    tangent.normalize();
    Pt3D w = middle - at;
    w.normalize();
    const double step = 0.1 * std::min(p.p[0]->GetCurveLength(0, 1), p.p[1]->GetCurveLength(0, 1));
    const double sign = curvetools::dot(w, tangent) > 0 ? step : -step;
    const Pt3D probe(at.x + sign * tangent.x, at.y + sign * tangent.y, at.z + sign * tangent.z);
    const double da = project(p.p[0], probe).distance, db = project(p.p[1], probe).distance;
    CurveClass*& goes = db > da ? p.p[0] : p.p[1];
    delete goes;
    goes = nullptr;
    return p;
}

// The three curves trimmed to the arc: the middle one (the last on which
// the middle tangent point lies) is replaced by the arc, the outer ones cut
// back at their tangent points. An outer curve touched at its end stays.
void trimToArc(CurveClass* const curves[3], const Pt3D touch[3])
{
    int middle = -1;
    for (int i = 0; i < 3; ++i) {
        curves[i]->DrawAllWindows(0);
        if (project(curves[i], touch[1]).distance < 1e-4) middle = i;
    }
    for (int i = 0; i < 3; ++i) {
        if (i == middle) {
            retire(curves[i]);
            continue;
        }
        Pieces p = cutBack(curves[i], touch[i], touch[1]);
        if (!p.any()) {
            curves[i]->DrawAllWindows(1);
            continue;
        }
        retire(curves[i]);
        settlePieces(curves[i], p);
    }
}

} // namespace

void Fillet3Curves()
{
    noTrim = 0;
    curvetools::prompt(text(kFillet3Instruction));
    last3CurveTrim = -2;
    curvetools::setOptionHook(Fillet3NoTrim);
    while (NewOption == 0) {
        EVT_SetSarnixCursor(kCursorFillet3);
        CurveClass* curves[3] = {nullptr, nullptr, nullptr};
        Pt3D cornerPick, picks[3];
        if (CORNER_Get2Curves(CORNER_PickFillet3, nullptr, curves, &cornerPick, picks, nullptr, nullptr, corner_popup) &&
            NewOption == 0 && pickThirdCurve(picks[0], picks[1], &curves[2], &picks[2]) &&
            curves[2] != curves[0] && curves[2] != curves[1]) {
            if (gSelect != nullptr) gSelect->DeSelect(1);
            EntData* pick3[3] = {curves[0], curves[1], curves[2]};
            Pt3D centre, touch[3];
            Pt3D starts[3] = {picks[0], picks[1], picks[2]};
            if (GEOMU_FindTangentCircle(pick3, starts, &centre, touch)) {
                auto* arc = new (std::nothrow) CircleClass();
                if (arc != nullptr) {
                    arc->m_flags.SetSubType(4);
                    arc->AssignPts(touch, 3);
                    if (arc->Regen() == 0) {
                        delete arc;
                        arc = nullptr;
                    }
                }
                if (arc != nullptr) {
                    if (undo != nullptr) undo->InitList(text(kFillet3Undo).c_str(), 1);
                    if (noTrim == 0) trimToArc(curves, touch);
                    for (CurveClass* c : curves) DCM_RemoveConstraints(c, 1);
                    if (thelist != nullptr) thelist->Insert(arc);
                    arc->DrawAllWindows(1);
                    arc->Undo(UNDO_REMOVE, 0);
                    if (undo != nullptr) undo->CloseList();
                }
            }
        }
        if (gSelect != nullptr) gSelect->SelectLast();
    }
    curvetools::setOptionHook(nullptr);
    EVT_SetSarnixCursor(kCursorDefault);
}
