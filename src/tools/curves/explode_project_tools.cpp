// Extrude, revolve, project and explode: the curve utilities that make
// curves from curves, points and edges.
#include "tools/curves/explode_project_tools.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "base/last_tool_options.h"
#include "base/globals.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "platform/input.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

namespace {

using curvetools::differ;
using curvetools::isCurve;
using curvetools::loadFields;
using curvetools::setOptionHook;
using curvetools::planeNormal;
using curvetools::prompt;
using curvetools::text;

constexpr unsigned kUndoExtrude = 234, kUndoExtrudeAgain = 235, kUndoProject = 232, kUndoRevolve = 243;
constexpr unsigned kUndoExplode = 3245, kUndoFitBezier = 3246, kPromptFitBezier = 3247;
// Fields 0 to 2 are the vector and field 3 its length; loadExtrusion and curveuio_QBExtrusion both
// rely on these positions.
constexpr unsigned kExtrudeLabels[4] = {150, 151, 152, 236};
constexpr unsigned char kExtrudeKinds[4] = {QBAR_VectorX, QBAR_VectorY, QBAR_VectorZ, QBAR_Length};
constexpr short kDefaultCursor = 38;
// The arc the end points of a revolved curve sweep: centre and start.
constexpr unsigned char kSweptArcKind = 5;

// Tool state, one set for the process.
double gExtrudeDX = 0, gExtrudeDY = 0, gExtrudeDZ = 1.0;
double gDistance = 1.0;
// The base point and end point of the last extrusion. A typed edit keeps the first and moves the
// second.
Pt3D gPts[2];
// The source curves of the last extrusion, not the copies. The pointers can go stale, so the
// QuickBar handler checks them against the document before reuse.
qozList CrvList;
// Compared with the top undo command to tell whether the last extrusion is still the latest
// change; null when there is none to redo.
const UndoCmd* gExtrudeCmd = nullptr;
// Counts positions including the original curve, so 8 steps make 7 copies.
short gSteps = 8;
double gAngle = 180.0;
// 1 while projecting should leave the source in place; set and cleared by CopyOptions.
short gCopyFlag = 0;
long lastCopyID = -2;
// The projection choice: 1, 2 and 3 project along z, y and x, and other values except 5 use the
// normal of the current plane.
double projectOption = 4;


void loadExtrusion(const unsigned char* kinds)
{
    const double values[4] = {gExtrudeDX, gExtrudeDY, gExtrudeDZ, gDistance};
    // The handler passes back the kinds it was called with; the tool passes null to get the
    // default ones.
    loadFields(4, kExtrudeLabels, values, kinds != nullptr ? kinds : kExtrudeKinds);
    QBAR_SetCurrentEdit(3);
}

void loadRevolve()
{
    static constexpr unsigned labels[2] = {239, 154};
    static constexpr unsigned char kinds[2] = {QBAR_Integer, QBAR_Angle};
    const double values[2] = {double(gSteps), gAngle};
    loadFields(2, labels, values, kinds);
}


// Extrude, revolve and Bezier fitting ask for curves without points, while projection takes points
// as well. Callers adjust the returned mask further, for instance to a single pick.
SelectStruct curvesMask(bool withPoints)
{
    SelectStruct mask = LastSelect;
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    if (!withPoints) ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(mask.typeMask, ENT_GROUP, 1);
    mask.usePreselected = 1;
    return mask;
}

// Inserted, recorded for undo and detached from the source's drawing view.
void insertCopy(EntData* copy)
{
    copy->m_flags.owningViewId = 0;
    copy->m_flags.ownerKind = 0;
    if (thelist != nullptr) thelist->Insert(copy);
    copy->Regen();
    copy->Undo(UNDO_REMOVE, 0);
}

bool twoPoints(Pt3D* out)
{
    long count = 2;
    Pt3D pts[3];
    short button = 0;
    EVT_GetModelPts(&count, pts, 3, 1, &button, 0, nullptr);
    // A new option or a missing point gives false and leaves out untouched, so callers must not
    // use the points then.
    if (NewOption != 0 || count < 2) return false;
    out[0] = pts[0];
    out[1] = pts[1];
    return true;
}


} // namespace

// ---------------------------------------------------------------- extrude

void EXTRUDE_SetMetricDefaults(double length)
{
    // The vector still points along z unless it was edited, so its z component and the distance
    // are given the same length.
    gDistance = length;
    gExtrudeDZ = length;
}

// Copies each curve by the vector from points[0] to points[1], then joins the old and new ends
// with lines, all in one undo command. List entries that are not curves, or that fail to copy, are
// skipped.
void ExtrudeCurves(qozList& curves, Pt3D* points, const char* undoName)
{
    if (curves.Count() == 0) return;
    if (undo != nullptr) undo->InitList(undoName != nullptr ? undoName : text(kUndoExtrude).c_str(), 1);
    const Pt3D shift = points[1] - points[0];
    Matrix4 m;
    m.translate(shift.x, shift.y, shift.z);
    std::vector<std::pair<Pt3D, Pt3D>> ends;
    bool first = true;
    for (long i = 0; i < curves.Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)));
        if (c == nullptr) continue;
        auto* k = dynamic_cast<CurveClass*>(c->Copy(m));
        if (k == nullptr) continue;
        insertCopy(k);
        if (first) {
            QBAR_Hilite(k);
            first = false;
        } else if (gSelect != nullptr) {
            gSelect->SelectOne(k, 0, 1, 0);
        }
        // Parameters 0 and 1 are the two ends. Each pair holds the end on the source and the same
        // end on the copy, which become the ends of one joining line.
        for (double t : {0.0, 1.0}) {
            Pt3D s, e, tangent;
            c->CalcOnePoint(1, t, &s, &tangent);
            k->CalcOnePoint(1, t, &e, &tangent);
            ends.emplace_back(s, e);
        }
    }
    for (size_t i = 0; i < ends.size(); ++i) {
        // Curves that meet share an end, and one line there is enough. A curve from (0,0,0) to
        // (1,0,0) and another from there to (1,1,0) give four pairs but three lines; a closed
        // curve gives one line instead of two.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = !differ(ends[i].first, ends[j].first) && !differ(ends[i].second, ends[j].second);
        if (seen) continue;
        auto* line = new (std::nothrow) LineClass(ends[i].first, ends[i].second);
        if (line == nullptr) continue;
        insertCopy(line);
        if (gSelect != nullptr) gSelect->SelectOne(line, 0, 1, 0);
    }
    if (undo != nullptr) {
        undo->CloseList();
        // Taken after the list is closed, when this extrusion is the top command; the QuickBar
        // handler compares against it later.
        gExtrudeCmd = undo->TopUndoCmd();
    }
    EVT_SetSarnixCursor(kDefaultCursor);
}

void extrudeUIO()
{
    // Recomputed so that the distance shown agrees with the vector left from the last use.
    gDistance = Pt3D(gExtrudeDX, gExtrudeDY, gExtrudeDZ).length();
    loadExtrusion(nullptr);
    QBAR_Activate(curveuio_QBExtrusion, 1);
    SelectStruct mask = curvesMask(false);
    mask.maxCount = 1;
    // Starting with no curves and no command, a typed edit before the first extrusion changes the
    // values only.
    CrvList.Reset();
    gExtrudeCmd = nullptr;
    while (NewOption == 0) {
        prompt(text(237));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || NewOption != 0) continue;
        EVT_SetSarnixCursor(87);
        prompt(text(238));
        Pt3D pts[2];
        if (!twoPoints(pts)) continue;
        gPts[0] = pts[0];
        gPts[1] = pts[1];
        // The picked curves must be collected before DeSelect empties the selection they are read
        // from.
        curvetools::pickedCurves(CrvList);
        if (gSelect != nullptr) gSelect->DeSelect(1);
        ExtrudeCurves(CrvList, gPts, nullptr);
        const Pt3D v = gPts[1] - gPts[0];
        gDistance = v.length();
        // The vector just drawn becomes the one shown in the form and the one a typed edit starts
        // from.
        gExtrudeDX = v.x, gExtrudeDY = v.y, gExtrudeDZ = v.z;
        loadExtrusion(nullptr);
        EVT_SetSarnixCursor(kDefaultCursor);
    }
    // Once the tool ends, its last extrusion can no longer be redone from the form.
    CrvList.Reset();
    gExtrudeCmd = nullptr;
    QBAR_Activate(nullptr, 1);
}

void curveuio_QBExtrusion(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live)
{
    double v[4];
    if (!curvetools::readFields(texts, 4, v)) return;
    // When a component was edited the length follows from it: (3,4,0) gives 5. When the length
    // itself was edited it is kept as typed.
    if (edited != 3) v[3] = Pt3D(v[0], v[1], v[2]).length();
    gExtrudeDX = v[0], gExtrudeDY = v[1], gExtrudeDZ = v[2], gDistance = v[3];
    // Edits in progress update the stored values but leave the geometry alone.
    if (live != 0) return;
    if ((v[0] == 0 && v[1] == 0 && v[2] == 0) || (edited == 3 && v[3] == 0)) {
        SYS_Beep(1);
        return;
    }
    // The extrusion is redone only while the last command is its own.
    if (QBAR_ModifyEnt(1) != nullptr && curvetools::allInDocument(CrvList) && undo != nullptr && gExtrudeCmd != nullptr &&
        undo->TopUndoCmd() == gExtrudeCmd) {
        // The old copies and lines are undone first, or the new extrusion would be added beside
        // them.
        UNDO_UndoCmd(0);
        Pt3D vec(v[0], v[1], v[2]);
        if (edited == 3) {
            vec = vec * gDistance;
            gExtrudeDX = vec.x, gExtrudeDY = vec.y, gExtrudeDZ = vec.z;
        }
        gPts[1] = gPts[0] + vec;
        // This sets gExtrudeCmd to the new command, so further edits can replace the result again.
        ExtrudeCurves(CrvList, gPts, text(kUndoExtrudeAgain).c_str());
    } else {
        // Once something else has been done, or a source curve is gone, the extrusion is let go
        // and later edits only change the values for the next one.
        CrvList.Reset();
        gExtrudeCmd = nullptr;
    }
    loadExtrusion(kinds);
}

// ---------------------------------------------------------------- revolve

void RevolveCurves(qozList& curves, const Pt3D& a0, const Pt3D& a1, short steps, double angle)
{
    // The angle is divided by steps - 1, so one step would divide by zero.
    if (steps < 2) return;
    const Pt3D axis = a1 - a0;
    Matrix4 m;
    // The turn between neighbouring positions: 180 over 8 steps is 180 / 7, about 25.71.
    if (MAT_RotateArbAxis(a0, axis, angle / (steps - 1), &m) == 0) return;
    for (long i = 0; i < curves.Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)));
        if (c == nullptr) continue;
        EntData* previous = c;
        for (short s = 1; s < steps; ++s) {
            // Each copy is made from the one before with the same matrix, so copy s stands at s
            // times the step angle. If a copy fails the chain stops, but the arcs below are still
            // made.
            EntData* copy = previous->Copy(m);
            if (copy == nullptr) break;
            insertCopy(copy);
            copy->DrawAllWindows(1);
            previous = copy;
        }
        for (double t : {0.0, 1.0}) {
            Pt3D e, tangent, q;
            c->CalcOnePoint(1, t, &e, &tangent);
            // The foot of the end point on the axis is the centre of the arc it sweeps.
            V3ProjPtToLine(e, a0, a1, &q);
            // An end on the axis sweeps no arc.
            if (!differ(e, q)) continue;
            auto* arc = new (std::nothrow) CircleClass();
            if (arc == nullptr) continue;
            arc->m_flags.SetSubType(kSweptArcKind);
            Pt3D pts[2] = {q, e};
            arc->AssignPts(pts, 2);
            arc->Normal(axis.normal());
            arc->Angle(angle);
            insertCopy(arc);
            arc->DrawAllWindows(1);
        }
    }
}

void revolveUIO()
{
    loadRevolve();
    QBAR_Activate(QBRevolve, 1);
    SelectStruct mask = curvesMask(false);
    mask.maxCount = 1;
    while (NewOption == 0) {
        prompt(text(240));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || NewOption != 0) continue;
        prompt(text(242));
        Pt3D a[2];
        // Points closer than this give no usable axis direction, so the pick is dropped without
        // opening an undo command.
        if (twoPoints(a) && (a[1] - a[0]).length() > 1e-5) {
            qozList curves;
            curvetools::pickedCurves(curves);
            if (undo != nullptr) undo->InitList(text(kUndoRevolve).c_str(), 1);
            RevolveCurves(curves, a[0], a[1], gSteps, gAngle);
            if (undo != nullptr) undo->CloseList();
        }
        // Done whether or not anything was revolved, so that the next pass starts with a fresh
        // pick.
        if (gSelect != nullptr) gSelect->DeSelect(1);
    }
    QBAR_Activate(nullptr, 1);
}

void QBRevolve(char (*texts)[255], const unsigned char*, unsigned char, short)
{
    double s = 0, a = 0;
    // Two positions at least: one step divides the angle by steps - 1.
    if (std::sscanf(texts[0], "%lf", &s) != 1 || std::sscanf(texts[1], "%lf", &a) != 1 || s < 2 || a == 0) {
        SYS_Beep(1);
        return;
    }
    // The cap keeps the value within a short, and the cast drops fractions, so 8.9 becomes 8. The
    // new values serve the next revolve; curves already made are not touched.
    gSteps = static_cast<short>(s > 32000 ? 32000 : s);
    gAngle = a;
}

// ---------------------------------------------------------------- project

void ProjectOneCurve(EntData* item, Pt3D planePoint, Pt3D planeNormal, EntData*)
{
    if (item == nullptr) return;
    EntData* result = nullptr;
    if (item->m_flags.type == ENT_POINT) {
        if (item->GetNumDefPts() < 1) return;
        Pt3D at = V3ProjPtPlane(item->GetPts(0), planeNormal.normal(), planePoint);
        result = new (std::nothrow) PointClass(&at);
    } else if (auto* c = dynamic_cast<CurveClass*>(item)) {
        result = c->ProjectCurve(planePoint, planeNormal.normal(), 1);
    }
    // Items that are neither points nor curves, and projections that fail, end here with the
    // source unchanged.
    if (result == nullptr) return;
    if (thelist != nullptr) thelist->Insert(result);
    result->Regen();
    result->DrawAllWindows(1);
    result->Undo(UNDO_REMOVE, 19);
    if (auto* rc = dynamic_cast<CurveClass*>(result)) rc->SetEdgeId(0);
    // In replace mode the links of the source move to the result. They are saved for undo first,
    // while they still refer to the source. The result also takes over the source's view, and the
    // source's flag change is recorded.
    if (gCopyFlag == 0 && undo != nullptr) {
        undo->SaveReplaceLinks(item, result);
        LINK_ReplaceLinks(item, result);
        result->m_flags.ownerKind = 0;
        result->m_flags.owningViewId = item->m_flags.owningViewId;
        item->DrawAllWindows(0);
        item->Undo(UNDO_FLAG, 2);
    }
}

void ProjectCurves(qozList* items, Pt3D planePoint, Pt3D planeNormal, EntData* planeEntity)
{
    if (items == nullptr || items->Count() == 0) return;
    if (undo != nullptr) undo->InitList(text(kUndoProject).c_str(), 1);
    // Normalised once for the whole list, since the polygon branch uses it directly.
    const Pt3D n = planeNormal.normal();
    for (long i = 0; i < items->Count(); ++i) {
        auto* item = static_cast<EntData*>(items->Data(i));
        if (item == nullptr) continue;
        if (item->m_flags.type == ENT_POINT || isCurve(item)) {
            // Points and curves go one by one, groups are expanded into members, and polygons are
            // flattened below. Other types are passed over.
            ProjectOneCurve(item, planePoint, n, planeEntity);
        } else if (item->m_flags.type == ENT_GROUP) {
            qozList members;
            GROUP_Expand(item, &members, 1, nullptr);
            // Members are not filtered here, because ProjectOneCurve ignores those it cannot
            // project.
            for (long k = 0; k < members.Count(); ++k)
                ProjectOneCurve(static_cast<EntData*>(members.Data(k)), planePoint, n, planeEntity);
            item->Regen();
        } else if (item->m_flags.type == ENT_POLYGON && item->GetNumDefPts() > 0) {
            // A polygon is flattened onto the chosen plane (not its own), its
            // points recorded first so that undo puts them back.
            EntData* target = item;
            if (gCopyFlag != 0) {
                target = item->Copy(Matrix4());
                if (target == nullptr) continue;
                if (thelist != nullptr) thelist->Insert(target);
                target->Undo(UNDO_REMOVE, 0);
            } else {
                target->Undo(UNDO_PTS, 0);
            }
            target->DrawAllWindows(0);
            // Only points are moved, so the polygon keeps its point count and order. It is drawn
            // with mode 0 before the move and with mode 1 after Regen has rebuilt it.
            for (long k = 0; k < target->GetNumDefPts(); ++k)
                target->SetPts(k, V3ProjPtPlane(target->GetPts(k), n, planePoint));
            target->Regen();
            target->DrawAllWindows(1);
        }
    }
    if (undo != nullptr) undo->CloseList();
}

// Answers 2 only when a new key state turns copying on. States 0, 57, 57, -1 in turn answer 0, 2,
// 0, 0, and the copy flag reads 0, 1, 1, 0. State 0 changes nothing, so copying stays on until -1.
short CopyOptions(short)
{
    if (globals == nullptr) return 0;
    const long state = globals->keyState[GlobalClass::optionKeyState];
    if (state == -1) {
        lastCopyID = 0;
        gCopyFlag = 0;
        PROMPT_Message(5, 0, "");
        return 0;
    }
    if (state != 0 && state != lastCopyID) {
        lastCopyID = state;
        PROMPT_Message(4, 0, text(229).c_str());
        gCopyFlag = 1;
        return 2;
    }
    return 0;
}

void projectUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, projectOption, 26, text(47).c_str(), text(233).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    // Cleared on entry, so that a copy mode left from an earlier run does not carry over.
    gCopyFlag = 0;
    setOptionHook(CopyOptions);
    while (NewOption == 0) {
        if (Prompt != nullptr) Prompt->Get(0, &projectOption, nullptr);
        SelectStruct mask = curvesMask(true);
        ENTSEL_SetMask(mask.typeMask, ENT_SOLID, 1);
        ENTSEL_SetMask(mask.typeMask, ENT_POLYGON, 1);
        mask.pickParts |= PICK_PART_EDGES;
        prompt(text(230));
        if (gSelect != nullptr && gSelect->GetSelect(mask, 1, false) && NewOption == 0) {
            // The edge picks are expanded before the list is made, because the list is what gets
            // projected.
            ENTSel_ExpandEdgeSelects(0, ENT_SOLID);
            qozList items;
            ENTSel_MakeQList(nullptr, 1, &items);
            // Read again because the choice may have changed while the selection was being made.
            if (Prompt != nullptr) Prompt->Get(0, &projectOption, nullptr);
            // Plane surfaces as targets (option 5) wait for the surfaces.
            if (projectOption != 5) {
                prompt(text(231));
                long count = 1;
                Pt3D pts[2];
                short button = 0;
                EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
                if (NewOption == 0) {
                    // Ending the input without a point falls back on a default point for the
                    // plane.
                    const Pt3D at = count >= 1 ? pts[0] : Pt3D();
                    const int option = static_cast<int>(projectOption);
                    // Options 1 to 3 choose a fixed axis as the normal, and the start value 4
                    // falls through to the normal of the current plane.
                    const Pt3D n = option == 1   ? Pt3D(0, 0, 1)
                                   : option == 2 ? Pt3D(0, 1, 0)
                                   : option == 3 ? Pt3D(1, 0, 0)
                                                 : planeNormal();
                    ProjectCurves(&items, at, n, nullptr);
                }
            }
        }
        if (gSelect != nullptr) gSelect->DeSelect(1);
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
    // The hook must not outlive the tool, since it changes the flag that decides between copying
    // and replacing.
    setOptionHook(nullptr);
}

// ---------------------------------------------------------------- explode

long EXPLODE_Selection()
{
    if (gSelect == nullptr) return 0;
    std::vector<EntData*> made;
    // The command opens with the first thing made: a pick that explodes
    // nothing leaves no empty command.
    bool opened = false;
    // Skipping everything without an undo object also leaves opened false, so the CloseList below
    // is reached only when undo exists.
    auto record = [&](EntData* e) {
        if (undo == nullptr) return;
        if (!opened) undo->InitList(text(kUndoExplode).c_str(), 1);
        opened = true;
        e->Undo(UNDO_REMOVE, 0);
    };
    const long n = gSelect->Count();
    for (long i = 0; i < n; ++i) {
        const SelectInfoStruct& pick = gSelect->Record(i);
        // Silhouette and iso-parameter picks wait for the surfaces; edges
        // are exploded.
        if (pick.ent == nullptr || pick.partCount < 1 || pick.partIds == nullptr) continue;
        EntData* recipe = nullptr;
        EntData* curve = CURVE_EdgeToExplodedCurve(pick.ent, &recipe, pick.partIds[pick.partCount - 1]);
        // The recipe entity is recorded even when no curve came back, so that undo covers it too.
        if (recipe != nullptr) record(recipe);
        if (curve == nullptr) continue;
        curve->m_flags.pen = ENT_State().linePen;
        if (layerlist != nullptr) curve->SetLayerId(layerlist->GetWork());
        curve->m_flags.ownerKind = 0;
        record(curve);
        made.push_back(curve);
    }
    if (opened) undo->CloseList();
    ENTSEL_NotifySelect(1);
    gSelect->DeSelect(0);
    // The new curves are selected only after the loop, because the loop reads its picks from that
    // same selection.
    for (EntData* curve : made) gSelect->SelectOne(curve, 0, 1, 0);
    ENTSEL_NotifySelect(2);
    return static_cast<long>(made.size());
}

void explodeCurveUIO()
{
    SelectStruct mask = LastSelect;
    ENTSEL_SetMask(mask.typeMask, ENT_SOLID, 3);
    mask.pickParts |= PICK_PART_EDGES;
    while (NewOption == 0) {
        prompt(text(3244));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || NewOption != 0 || gSelect->Count() == 0)
            continue;
        EXPLODE_Selection();
    }
    QBAR_Activate(nullptr, 1);
    setOptionHook(nullptr);
}

// ---------------------------------------------------------------- Bezier fitting

long FitBezierCurves(qozList* items)
{
    if (items == nullptr) return 0;
    long made = 0;
    for (long i = 0; i < items->Count(); ++i) {
        auto* item = static_cast<EntData*>(items->Data(i));
        // The type test makes the cast to CurveClass below valid. Points are left out because
        // there is nothing to fit.
        if (item == nullptr || !isCurve(item) || item->m_flags.type == ENT_POINT) continue;
        CurveClass* fitted = nullptr;
        if (!CRVFit_BezierCurve(static_cast<CurveClass*>(item), &fitted) || fitted == nullptr) continue;
        // The approximations are added as one command, so that undo takes
        // them away again.
        if (made == 0 && undo != nullptr) undo->InitList(text(kUndoFitBezier).c_str(), 1);
        // The approximation keeps the pen of its source but goes on the current work layer. The
        // source curve itself is not changed.
        fitted->m_flags.pen = item->m_flags.pen;
        if (layerlist != nullptr) fitted->SetLayerId(layerlist->GetWork());
        insertCopy(fitted);
        fitted->Draw(1);
        ++made;
    }
    // The command was opened with the first fitted curve, so with none made there is nothing to
    // close.
    if (made > 0 && undo != nullptr) undo->CloseList();
    return made;
}

void fitBezierUIO()
{
    SelectStruct mask = curvesMask(false);
    while (NewOption == 0) {
        prompt(text(kPromptFitBezier));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || NewOption != 0) continue;
        qozList items;
        ENTSel_MakeQList(nullptr, 1, &items);
        FitBezierCurves(&items);
        PromptMenuClass::CheckNewOption();
    }
    QBAR_Activate(nullptr, 1);
    setOptionHook(nullptr);
}

Pt3D EXTRUDE_Vector() { return Pt3D(gExtrudeDX, gExtrudeDY, gExtrudeDZ); }
short REVOLVE_Steps() { return gSteps; }
double REVOLVE_Angle() { return gAngle; }

// The binding holds the address of the variable, which must therefore keep living for the whole
// run and stay a double.
void PROJECT_InstallHooks() { STORE_Bind("projectOption", &projectOption); }
