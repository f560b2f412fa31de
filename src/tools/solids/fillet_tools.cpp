// The fillet tool: its loop and prompt line, the methods of both groups,
// the edge fillet builder, the QuickBar handlers and the typed edit.
#include "tools/solids/fillet_tools.h"

#include <cmath>
#include <new>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/view.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "ui/dialog.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/blend_support.h"
#include "tools/solids/edge_flip.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/solid_picks.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/variable_blends.h"

// Zero runs the constant group, where gConstFilletType picks the method; any other value runs the
// variable group, where gVarFilletType does.
uint8_t gLastFilletSelect = 0;
int16_t gConstFilletType = 0;
int16_t gVarFilletType = 0;
// MakeEdgeFillet reads this to decide which parameters it writes, and returns 0 for any value but
// 0, 259 and 260.
uint16_t gFilletType = 0;

using namespace blendtools;

namespace {

SolidToolValues& V() { return SOLIDTOOLS_Values(); }

// The methods by gFilletType.
constexpr uint16_t kConstantRadial = 0, kFixedWidth = 259, kHoldLine = 260;
// These counts match the cases in SolidFilletConstantUIO (0 to 2) and runChosenFillet (0 to 4); a
// method added to a group needs both its count and its case.
constexpr short kConstantMethods = 3, kVariableMethods = 5;

// The prompt line: the group buttons and the methods' pop-up.
constexpr MethodGroup kConstantGroup = {133, 1197, 27, 3047, kConstantMethods};
constexpr MethodGroup kVariableGroup = {160, 1199, 28, 3048, kVariableMethods};

// Feature fields.
constexpr unsigned char kEdgeBlend = 235, kVertexBlend = 222, kFaceFillet = 221, kAdvancedBlend = 236;
constexpr short kWholeRadius = 22, kHoldLineVariant = 21, kOrientedVariant = 20;
constexpr short kStartEndMethod = 4, kAlongCurveMethod = 6, kFaceFaceMethod = 2, kEdgeFaceMethod = 1;
// Stored in values[2] to tell an elliptical fillet from the others of sub-type 235. rewriteRecords
// only tests it for being nonzero, so the other methods must leave that value at 0.
constexpr double kEllipticalMark = 0.5;
// A face pair of the fixed-width method is kept under this id.
constexpr long kFacePairId = 0;

// Texts: instructions, alerts, undo names and QuickBar labels.
constexpr unsigned kConstantPick = 1192, kLinearPick = 1193, kPointsEdgesPick = 1195, kPointsPick = 1196,
                   kCurveEdgesPick = 2098, kCurvePick = 1162, kFixedWidthPick = 3060, kHoldLinePick = 3049,
                   kHoldLineCurvePick = 3057, kOrientationPick = 3056, kVertexPick = 3104,
                   kEllipticalPick = 3050, kEllipticalFlipPick = 6337, kPairsNote = 6336;
constexpr unsigned kTwoObjects = 1188, kUnusablePick = 1190, kBlendedEdge = 6338;
constexpr unsigned kFilletUndo = 1159, kModifyUndo = 1158, kFixedWidthUndo = 3059, kLinearUndo = 3055;
constexpr unsigned kRadiusLabel = 153, kSetbackLabel = 2455, kFirstRadiusLabel = 1160, kSecondRadiusLabel = 1161,
                   kWidthLabel = 647;

constexpr short kMillimetres = 4, kCentimetres = 5;
constexpr short kSolidClass = 4, kFreeFormClass = 15;

using primtools::BarLayout;
constexpr BarLayout kRadialBar{2, {{kRadiusLabel, QBAR_Length}, {kSetbackLabel, QBAR_Length}}, 0};
constexpr BarLayout kTwoRadiiBar{2, {{kFirstRadiusLabel, QBAR_Length}, {kSecondRadiusLabel, QBAR_Length}}, 0};
constexpr BarLayout kRadiusBar{1, {{kRadiusLabel, QBAR_Length}}, 0};
constexpr BarLayout kWidthBar{1, {{kWidthLabel, QBAR_Length}}, 0};

// Stores one edge with the two faces that meet at it and a single radius. The current tangent
// option becomes the record's flag, so it must be set before the records are made.
void edgeRecord(SolidClass* solid, BlendSolidClass* blend, long edge, double radius)
{
    long face1 = 0, face2 = 0;
    edgeFaces(solid, edge, &face1, &face2);
    blend->SetEdgeProperties(edge, face1, face2, radius, gGetTangents);
}

// The picked curve of a further pick, or null (no pick, or another option).
EntData* pickCurve(bool shiftAdds, unsigned instruction)
{
    SelectStruct request = curvePick(shiftAdds);
    // The count must grow for the pick to stand; otherwise the last record could be an edge picked
    // earlier and would be taken for the curve.
    const long before = gSelect != nullptr ? gSelect->Count() : 0;
    if (!pickWith(request, instruction) || gSelect->Count() <= before) return nullptr;
    return gSelect->Record(gSelect->Count() - 1).ent;
}

// The records of the selection classified for the constant method.
enum class Pick { Edges, EdgesOfTwoObjects, OneFace, WholeBody, FaceFace, EdgeFace, Unusable };
// Sorts by record count and order: edges only, then one record, then two. An edge followed by a
// face is EdgeFace, but a face followed by an edge is Unusable, as is any mix of three or more
// records.
Pick classify()
{
    const long n = gSelect->Count();
    // Both start true, so an empty selection would come out as Edges; callers classify only after
    // a successful pick.
    bool allEdges = true, oneObject = true;
    for (long i = 0; i < n; ++i) {
        const SelectInfoStruct& r = gSelect->Record(i);
        allEdges = allEdges && r.kind == PICK_KIND_EDGE;
        oneObject = oneObject && r.ent == gSelect->Record(0).ent;
    }
    if (allEdges) return oneObject ? Pick::Edges : Pick::EdgesOfTwoObjects;
    const SelectInfoStruct& first = gSelect->Record(0);
    if (n == 1) {
        // Tested before the whole-body case, so a body with just one face is treated as OneFace.
        // With six faces, a record holding all six is WholeBody and one holding three is Unusable.
        if (first.kind == PICK_KIND_FACE && first.partCount == 1) return Pick::OneFace;
        long faces = 0;
        GEI_GetFaceType(first.ent, -1, nullptr, nullptr, nullptr, nullptr, &faces);
        return first.kind == PICK_KIND_FACE && first.partCount == faces ? Pick::WholeBody : Pick::Unusable;
    }
    if (n == 2) {
        const SelectInfoStruct& second = gSelect->Record(1);
        if (first.kind == PICK_KIND_FACE && second.kind == PICK_KIND_FACE) return Pick::FaceFace;
        if (first.kind == PICK_KIND_EDGE && second.kind == PICK_KIND_FACE) return Pick::EdgeFace;
    }
    return Pick::Unusable;
}

// The first part id of a record, or -1 when the record names no part; further parts in the same
// record are ignored.
long partOf(long record)
{
    const SelectInfoStruct& r = gSelect->Record(record);
    return r.partIds != nullptr && r.partCount > 0 ? r.partIds[0] : -1;
}

// Face to face and edge to face: the blend between the two picks, through
// the seed point.
void twoPickFillet(Pick kind)
{
    EntData* first = gSelect->Record(0).ent;
    EntData* second = gSelect->Record(1).ent;
    Pt3D seed;
    // No seed point is asked for when either object is a free-form one. For two ordinary solids, a
    // point that is not given abandons the fillet before a blend exists, so only the selection has
    // to be cleared.
    const bool freeForm = first->ClassType() == kFreeFormClass || second->ClassType() == kFreeFormClass;
    if (!freeForm && GetSeedPoint(&seed) == 0) return deselectAll();
    auto* solid = SOLID_Cast(first);
    BlendSolidClass* blend = newBlendFor(solid);
    if (blend == nullptr) return;
    blend->m_flags.SetSubType(kAdvancedBlend);
    blend->AssignPts(&seed, 1);
    blend->data.values[0] = V().gFilletRadius1;
    // The ids keep the order of picking. In the edge-to-face case the first is therefore the edge
    // and the second the face, because classify accepts no other order.
    blend->data.firstRefId = static_cast<int32_t>(partOf(0));
    blend->data.secondRefId = static_cast<int32_t>(partOf(1));
    blend->data.options[0] = kind == Pick::FaceFace ? kFaceFaceMethod : kEdgeFaceMethod;
    blend->data.options[2] = gFeaturesInside;
    std::vector<EntData*> more;
    // The second object is a further parent of its own class (ordinary).
    if (kind == Pick::FaceFace && second != first) {
        FeatureCommit commit;
        commit.parent = solid;
        commit.feature = blend;
        commit.linkKind = LINK_SOLID_FILLET;
        commit.undoName = kFilletUndo;
        commit.copyFont = commit.markRegenDue = true;
        commit.quickBar = commit.selectFaces = commit.draw = true;
        // Linked before the commit runs, so that the rebuild finds both bodies and a failed commit
        // removes this link together with the parent's.
        LINK_AddPCLink(second, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_ORDINARY);
        if (SOLIDU_CommitFeature(commit) == 0) deselectAll();
        return;
    }
    if (commitBlend(solid, blend, kFilletUndo, true, true) == 0) deselectAll();
}

// The face is held by its id in firstRefId and no edge records are written. rewriteRecords skips
// this sub-type, so a typed radius changes values[0] alone.
void faceFillet()
{
    auto* solid = SOLID_Cast(gSelect->Record(0).ent);
    if (solid == nullptr || solid->ClassType() != kSolidClass) return deselectAll();
    BlendSolidClass* blend = newBlend();
    if (blend == nullptr) return deselectAll();
    blend->m_flags.SetSubType(kFaceFillet);
    blend->data.values[0] = V().gFilletRadius1;
    blend->data.firstRefId = static_cast<int32_t>(partOf(0));
    blend->data.options[2] = gFeaturesInside;
    if (commitBlend(solid, blend, kFilletUndo, false, true) == 0) deselectAll();
}

// One pass of the loop: pick, classify, build. A pick that fails returns without touching the
// selection, and the caller then tests whether another option was chosen.
void constantRadialRound()
{
    SelectStruct request = blendPick(PICK_PART_EDGES | PICK_PART_FACES, 1000, true, true);
    if (!pickWith(request, kConstantPick)) return;
    bool made = false;
    switch (classify()) {
    case Pick::EdgesOfTwoObjects: primtools::alert(kTwoObjects, kAlertTitle); break;
    case Pick::Edges: made = MakeEdgeFillet(0) != 0; break;
    case Pick::WholeBody: made = MakeEdgeFillet(1) != 0; break;
    // This and the two-pick case return directly because those functions clear the selection
    // themselves on failure.
    case Pick::OneFace: return faceFillet();
    case Pick::FaceFace:
    // The selection has not changed since the switch, so classifying again gives the same kind.
    case Pick::EdgeFace: return twoPickFillet(classify());
    case Pick::Unusable: primtools::alert(kUnusablePick, kAlertTitle); break;
    }
    // Reached after both alerts as well, since made is still false there, so an unusable selection
    // never stays for the next pass.
    if (!made) deselectAll();
}

void constantRadialUIO()
{
    setOptionHook(BlendOptionsCallback);
    // Null loads the remembered radius and setback instead of those of an existing fillet.
    QBSetSolidFilletConstRadial(nullptr);
    QBAR_Activate(QBModifyFilletConstRadial, 1);
    while (NewOption == 0) constantRadialRound();
    endMethod();
}

// The linear variable fillet: the radius nearer the picked end of an edge
// comes first.
void linearUIO()
{
    double values[kQBarFields] = {V().gFilletRadius1, V().gFilletRadius2};
    primtools::loadBar(kTwoRadiiBar, values, false);
    QBAR_Activate(QBModifyLinearFillet, 1);
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_EDGES, 1, false);
        if (!pickWith(request, kLinearPick)) continue;
        SolidClass* parent = pickedSolid();
        BlendSolidClass* blend = newBlendFor(parent);
        if (blend == nullptr) continue;
        for (long i = 0; i < gSelect->Count(); ++i) {
            const long edge = partOf(i);
            long face1 = 0, face2 = 0;
            edgeFaces(parent, edge, &face1, &face2);
            // Set afresh for each edge, because the swap below depends on where that particular
            // edge was picked.
            double start = V().gFilletRadius1, end = V().gFilletRadius2;
            short flipped = 0;
            auto* curve = dynamic_cast<CurveClass*>(IdToCurve(parent, edge));
            Pt3D foot;
            double t = 0;
            // With radii 2 and 5 and a pick at t = 0.8, the record gets start 5, end 2 and flag 1,
            // so the picked far end has radius 2. At t = 0.3, or exactly 0.5, it stays 2, 5 and
            // flag 0. A curve that cannot be found or projected onto also stays unflipped.
            if (curve != nullptr && curve->ProjectPoint(0, gSelect->Record(i).points[0], &foot, nullptr, &t) != 0 &&
                t > 0.5) {
                std::swap(start, end);
                flipped = 1;
            }
            blend->SetLinearEdgeProperties(edge, face1, face2, start, end, flipped);
        }
        blend->m_flags.SetSubType(kEdgeBlend);
        // The solid keeps the radii in typed order whatever the edges did; only the records are
        // swapped, and their flag lets a later edit repeat the swap.
        blend->data.values[0] = V().gFilletRadius1;
        blend->data.values[1] = V().gFilletRadius2;
        blend->data.options[0] = kStartEndMethod;
        blend->data.options[2] = gFeaturesInside;
        commitBlend(parent, blend, kFilletUndo, true, true);
    }
    endMethod();
}

void throughPointsUIO()
{
    double values[kQBarFields] = {V().gFilletRadius1};
    primtools::loadBar(kRadiusBar, values, false);
    QBAR_Activate(QBModifyVariableFillet, 1);
    // Paired with the VARBLEND_End after the loop, so the loop must be left through its condition
    // and not by a return.
    VARBLEND_Begin();
    setOptionHook(BlendOptionsCallback);
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_EDGES, 1000, true);
        if (!pickWith(request, kPointsEdgesPick)) continue;
        // Created anew for each set of edges, so points given for the previous fillet are not
        // carried over.
        EVT_DAClass input(1, 100);
        primtools::instruct(kPointsPick);
        GetVariableLocations(input);
        SelectSmoothEdges();
        // The option is tested again because the user may have chosen another while points were
        // being asked for; then nothing is built, even if points were given.
        if (NewOption == 0 && input.numPts > 0 &&
            MakeVariableEdgeFillet(input.AccessPts(0), input.numPts, kAdvancedBlend) == 0)
            deselectAll();
        // Runs whether or not a fillet was made.
        if (curview != nullptr) curview->Repaint(1, 1, 0, nullptr);
    }
    endMethod();
    VARBLEND_End();
}

void alongCurveUIO()
{
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_EDGES, 1000, false);
        if (!pickWith(request, kCurveEdgesPick)) continue;
        SolidClass* solid = pickedSolid();
        // Read before the curve is picked, since that pick adds its own record to the selection.
        // The curve's part id is then taken from the last record.
        const long edge = firstPartId();
        EntData* curve = FILLETTOOLS_CurvePick()(true, kCurvePick);
        // The blend is made only once the solid and the curve are both there, so a missing pick
        // leaves nothing to discard.
        BlendSolidClass* blend = solid != nullptr && curve != nullptr ? newBlend() : nullptr;
        if (blend == nullptr) {
            deselectAll();
            continue;
        }
        blend->m_flags.SetSubType(kAdvancedBlend);
        blend->data.values[0] = V().gFilletRadius1;
        blend->data.firstRefId = static_cast<int32_t>(edge);
        blend->data.secondRefId = static_cast<int32_t>(partOf(gSelect->Count() - 1));
        blend->data.options[0] = kAlongCurveMethod;
        blend->data.options[2] = gFeaturesInside;
        if (commitBlend(solid, blend, kFilletUndo, false, true, {curve}) == 0) deselectAll();
    }
    endMethod();
}

void fixedWidthUIO()
{
    // The callback relies on gFilletType being 259; with another value MakeEdgeFillet would write
    // the parameters of another method or refuse.
    fixedWidthPicks(kFixedWidthPick, [] {
        if (MakeEdgeFillet(0) == 0) deselectAll();
    });
}

// The edit of a held fillet's records by the remembered values.
void rewriteRecords(SolidClass& solid)
{
    // Expects values[0] to hold the new radius already. Other sub-types keep no records that this
    // edit changes, so they leave here with only that value replaced.
    const unsigned char sub = solid.SubType();
    if (sub != kEdgeBlend && sub != 211 && sub != kVertexBlend) return;
    KernelBlendData data;
    if (!SOLIDS_BlendData(&solid, &data)) return;
    // Both kinds hold two radii per record. Start-and-end is known by its method number,
    // elliptical by the nonzero mark in values[2].
    const bool startEnd = sub == kEdgeBlend && solid.data.options[0] == kStartEndMethod;
    const bool elliptical = sub == kEdgeBlend && !startEnd && solid.data.values[2] != 0;
    // Done for these two kinds only, because in a constant radial fillet values[1] is the setback
    // and must survive the edit.
    if (startEnd || elliptical) solid.data.values[1] = V().gFilletRadius2;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty) continue;
        long face1 = 0, face2 = 0;
        double a = 0, b = 0, value = 0;
        short flag = 0;
        if (startEnd || elliptical) {
            // The record is read first to recover its faces and flag, which are written back
            // unchanged; the old radii it returns are replaced on the next line.
            data.GetLinearEdgeProperties(r.id, &face1, &face2, &a, &b, &flag);
            a = solid.data.values[0], b = solid.data.values[1];
            // A start-and-end record whose start lies at the edge's far end
            // takes the radii the other way round.
            if (startEnd && flag != 0) std::swap(a, b);
            BLEND_SetLinearEdgeProperties(solid, r.id, face1, face2, a, b, flag);
        } else {
            data.GetEdgeProperties(r.id, &face1, &face2, &value, &flag);
            BLEND_SetEdgeProperties(solid, r.id, face1, face2, solid.data.values[0], flag);
        }
    }
}

// Returns 1 when applied, 0 when the rebuild failed and the edit was undone, and -1 when there is
// no blend or no undo command could be recorded. A null setback means the handler has no such
// field.
short editFillet(SolidClass* blend, unsigned undoName, const double* setback)
{
    if (blend == nullptr) return -1;
    const double setbackValue = setback != nullptr ? *setback : 0;
    // This runs after the old parameters were recorded for undo, so the solid must not be changed
    // before the call. The captured pointer only tells whether a setback was given; its value was
    // copied above.
    return SOLIDU_QuickBarEditOf(blend, undoName, [setback, setbackValue](SolidClass& s) {
        if (setback != nullptr) s.data.values[1] = setbackValue;
        // Must come before rewriteRecords, which copies values[0] into the records.
        s.data.values[0] = V().gFilletRadius1;
        rewriteRecords(s);
    });
}


} // namespace

// Hands out a reference to the one stored function, which starts as pickCurve. Assigning to it
// replaces the curve pick of the along-curve, hold-line and orientation steps together.
FilletCurvePick& FILLETTOOLS_CurvePick()
{
    static FilletCurvePick pick = pickCurve;
    return pick;
}

namespace {

MethodPrompt filletPrompt() { return methodPrompt(kConstantGroup, kVariableGroup); }

MethodChoice filletChoice() { return {gLastFilletSelect, gConstFilletType, gVarFilletType, gFilletType}; }

void runChosenFillet()
{
    if (gLastFilletSelect == 0) return SolidFilletConstantUIO();
    switch (gVarFilletType) {
    case 0: linearUIO(); break;
    case 1: throughPointsUIO(); break;
    case 2: alongCurveUIO(); break;
    case 3: fixedWidthUIO(); break;
    case 4: SolidFilletVarHoldLineUIO(); break;
    default: EVT_NotImplementedYet(); break;
    }
}

} // namespace

// The variables and their names must stay in the same order, group first, then the two methods,
// then the type.
void FILLETTOOLS_BindOptions()
{
    bindMethodChoice(filletChoice(), "gLastFilletSelect", "gConstFilletType", "gVarFilletType", "gFilletType");
}

void SetSolidFilletPrompts() { showMethodPrompts(filletPrompt(), filletChoice()); }

void SolidFilletUIO() { runBlendTool(filletPrompt(), filletChoice(), SetSolidFilletPrompts, runChosenFillet); }

// Also reached through runChosenFillet when the constant group is active; it looks at
// gConstFilletType alone.
void SolidFilletConstantUIO()
{
    switch (gConstFilletType) {
    case 0: constantRadialUIO(); break;
    case 1: SolidFilletConstEllipticalUIO(); break;
    case 2: SolidFilletVertexUIO(); break;
    default: EVT_NotImplementedYet(); break;
    }
}

void SolidFilletConstEllipticalUIO()
{
    setOptionHook(BlendOptionsCallback);
    double values[kQBarFields] = {V().gFilletRadius1, V().gFilletRadius2};
    primtools::loadBar(kTwoRadiiBar, values, false);
    QBAR_Activate(QBModifyFilletConstElliptical, 1);
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_EDGES | PICK_PART_FACES, 1000, true);
        if (!pickWithFlip(request, kEllipticalPick, kEllipticalFlipPick)) continue;
        SolidClass* solid = pickedSolid();
        BlendSolidClass* blend = newBlendFor(solid);
        if (blend == nullptr) continue;
        // Faces may be picked as well as edges, so the selection is first resolved to edges and
        // each one gets a record with both radii.
        SOLIDU_ResolveBlendEdges(solid, blend, [&](long edge) {
            long face1 = 0, face2 = 0;
            edgeFaces(solid, edge, &face1, &face2);
            blend->SetLinearEdgeProperties(edge, face1, face2, V().gFilletRadius1, V().gFilletRadius2, gGetTangents);
        });
        showTangentChain(solid);
        blend->m_flags.SetSubType(kEdgeBlend);
        blend->data.options[2] = gFeaturesInside;
        blend->data.values[0] = V().gFilletRadius1;
        // The second radius of a new elliptical fillet stands in its records only; a later typed
        // edit stores it here too.
        blend->data.values[1] = 0;
        blend->data.values[2] = kEllipticalMark;
        blend->data.options[1] = 0;
        commitBlend(solid, blend, kFilletUndo, true, true);
    }
    endMethod();
}

void SolidFilletVertexUIO()
{
    if (globals != nullptr) {
        globals->keyState[GlobalClass::cmdKeyState] = 0;
        // Removes the option hook that the other constant methods install, so their option
        // handling does not run during this tool.
        globals->SetExecuteWhenOptionHit(nullptr);
    }
    double values[kQBarFields] = {V().gFilletRadius1};
    primtools::loadBar(kRadiusBar, values, false);
    QBAR_Activate(QBModifyFilletVertex, 1);
    // The records made at a vertex take their flag from this shared option, so it is cleared
    // before the first pick.
    gGetTangents = 0;
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_VERTICES, 1000, true);
        if (!pickWith(request, kVertexPick)) continue;
        // Only the first record's point is used, so one vertex is filleted per pass. It is copied
        // here because the edges are later found by location, not by id.
        Pt3D point = gSelect->Record(0).points[0];
        SolidClass* solid = pickedSolid();
        if (solid == nullptr) {
            deselectAll();
            continue;
        }
        BlendSolidClass* blend = newBlend();
        // Without a new blend the tool ends, while a pick that gives no solid merely starts
        // another pass.
        if (blend == nullptr) break;
        AssignEdgesFromLocation(solid, blend, point, V().gFilletRadius1);
        blend->data.values[0] = V().gFilletRadius1;
        blend->m_flags.SetSubType(kVertexBlend);
        blend->data.options[2] = gFeaturesInside;
        commitBlend(solid, blend, kFilletUndo, true, true);
    }
    endMethod();
}

void SolidFilletVarHoldLineUIO()
{
    setOptionHook(BlendOptionsCallback);
    // No handler is active, so no radius can be typed here and MakeEdgeFillet uses the remembered
    // one.
    QBAR_Activate(nullptr, 1);
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_EDGES, 1000, true);
        if (pickWith(request, kHoldLinePick) && MakeEdgeFillet(0) == 0) deselectAll();
    }
    endMethod();
}

// Gives every edge that meets at the point a record with the same radius, and -1 for both faces
// instead of looking them up as edgeRecord does. With no edge found there, the blend is left
// without records.
void AssignEdgesFromLocation(SolidClass* solid, BlendSolidClass* blend, Pt3D& point, double radius)
{
    if (solid == nullptr || blend == nullptr) return;
    qozList ids(sizeof(long), 16);
    if (GEI_EdgeIdsAtVertex(solid, point, &ids) == 0) return;
    for (long i = 0; i < ids.Count(); ++i)
        blend->SetEdgeProperties(*static_cast<const long*>(ids.Data(i)), -1, -1, radius, gGetTangents);
}

// Builds one blend from the whole selection, or from every edge of the body when wholeBody is
// nonzero, then commits it. Returns 0 when nothing was made. Until the commit the blend belongs to
// this function, so each early exit after its creation must discard it.
short MakeEdgeFillet(short wholeBody)
{
    SolidClass* solid = pickedSolid();
    if (solid == nullptr) return 0;
    // Checked before the blend is created, so an unknown method leaves nothing to clean up.
    if (gFilletType != kConstantRadial && gFilletType != kFixedWidth && gFilletType != kHoldLine) return 0;
    BlendSolidClass* blend = newBlend();
    if (blend == nullptr) return 0;
    const double radius = V().gFilletRadius1;
    if (wholeBody != 0) {
        qozList ids(sizeof(long), 64);
        GEI_GetEntityIds(solid, 2, &ids);
        for (long i = 0; i < ids.Count(); ++i) edgeRecord(solid, blend, *static_cast<const long*>(ids.Data(i)), radius);
    } else {
        long facesInRow = 0;
        bool pairsDropped = false;
        for (long i = 0; i < gSelect->Count(); ++i) {
            const SelectInfoStruct& rec = gSelect->Record(i);
            const long id = partOf(i);
            if (rec.kind == PICK_KIND_EDGE) {
                facesInRow = 0;
                // One unusable edge abandons the whole fillet, including records already made for
                // earlier edges.
                if (GEI_ValidBlendEdge(solid, id) == 0) {
                    primtools::alert(kBlendedEdge, kAlertTitle);
                    discard(blend);
                    return 0;
                }
                edgeRecord(solid, blend, id, radius);
            } else if (rec.kind == PICK_KIND_FACE) {
                // For three faces A, B, C in a row, A stores the pair A-B with a count of 1. B
                // then stores B-C over it with a count of 2, which marks a pair as dropped. C has
                // no face after it and stores nothing.
                ++facesInRow;
                if (i + 1 < gSelect->Count() && gSelect->Record(i + 1).kind == PICK_KIND_FACE) {
                    // One face pair record: the blend reads the pair under
                    // its one id, so a later pair takes the place of this one.
                    pairsDropped = pairsDropped || facesInRow > 1;
                    blend->SetEdgeProperties(kFacePairId, id, partOf(i + 1), radius, gGetTangents);
                }
            } else {
                facesInRow = 0;
            }
        }
        // Only informs; the fillet is still built with the last pair.
        if (pairsDropped) DLGC_PromptMessage(kPromptInformation, 0, ISTR_Text(kPairsNote).c_str());
    }
    showTangentChain(solid);
    blend->m_flags.SetSubType(kEdgeBlend);
    blend->data.options[2] = gFeaturesInside;
    std::vector<EntData*> more;
    switch (gFilletType) {
    case kConstantRadial:
        blend->data.values[0] = radius;
        blend->data.values[1] = V().gSetBack;
        // This value is the setback here and the second radius in two-radius fillets. The 0 in
        // values[2] keeps a later edit from reading it as the latter.
        blend->data.values[2] = 0;
        blend->data.options[1] = 0;
        blend->data.options[3] = kWholeRadius;
        break;
    case kFixedWidth:
        blend->data.options[1] = 1;
        blend->data.values[0] = radius;
        blend->data.values[1] = blend->data.values[2] = 0;
        break;
    default: { // the hold line
        blend->data.options[1] = 0;
        blend->data.values[0] = radius;
        blend->data.options[3] = kHoldLineVariant;
        blend->data.values[1] = blend->data.values[2] = 0;
        // Taken before the curve pick below adds to the selection.
        blend->data.firstRefId = static_cast<int32_t>(firstPartId());
        EntData* holdLine = FILLETTOOLS_CurvePick()(true, kHoldLineCurvePick);
        if (holdLine == nullptr) {
            discard(blend);
            return 0;
        }
        // As a further parent, the curve is linked to the fillet along with the solid.
        more.push_back(holdLine);
        break;
    }
    }
    // A hold-line fillet keeps its variant: the orienting curve is asked for
    // by the other two methods only.
    if (gOrientation != 0 && gFilletType != kHoldLine) {
        // Replaces the 22 that the constant radial case has just put in the same option, so this
        // block must stay after the switch.
        blend->data.options[3] = kOrientedVariant;
        EntData* orienting = FILLETTOOLS_CurvePick()(false, kOrientationPick);
        if (orienting == nullptr) {
            discard(blend);
            return 0;
        }
        more.push_back(orienting);
    }
    return commitBlend(solid, blend, kFilletUndo, true, false, more);
}

void QBSetSolidFilletVarFixedWidth()
{
    // A reference, so a default chosen below is also remembered as the radius that the other
    // fillet methods start from.
    double& width = V().gFilletRadius1;
    // A positive remembered width is kept. Otherwise a millimetre document starts at 10 mm, a
    // centimetre one at 1 cm, and any other unit at a plain 0.5 without conversion.
    if (width <= 0) {
        const short unit = PREFS_DocumentUnit();
        if (unit == kMillimetres)
            width = UNIT_ConvertFrom(10, kMillimetres);
        else if (unit == kCentimetres)
            width = UNIT_ConvertFrom(1, kCentimetres);
        else
            width = 0.5;
    }
    double values[kQBarFields] = {width};
    primtools::loadBar(kWidthBar, values, false);
}

void QBSetSolidFilletConstRadial(SolidClass* blend)
{
    double values[kQBarFields] = {V().gFilletRadius1, V().gSetBack};
    // The fillet's own numbers are shown without changing the remembered ones; those change only
    // when a value is entered.
    if (blend != nullptr) values[0] = blend->data.values[0], values[1] = blend->data.values[1];
    primtools::loadBar(kRadialBar, values, false);
}

void SOLIDUIO_FilletQuickbar(EntData* entity)
{
    SolidClass* blend = SOLID_Cast(entity);
    // Other sub-types leave the bar as it is.
    if (blend == nullptr || blend->SubType() != kEdgeBlend) return;
    // The fields are loaded before the handler is attached, and the first field, the radius, then
    // becomes the current one.
    QBSetSolidFilletConstRadial(blend);
    QBAR_Activate(QBModifyFilletConstRadial, 1);
    QBAR_SetCurrentEdit(0);
}

void QBModifyFilletConstRadial(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[2] = {};
    primtools::readFields(texts, 2, f);
    // The sign is dropped, so -3 is taken as 3. Only the radius is then tested for being too
    // small: a setback of 0 is accepted, while a radius near 0 rejects both fields before either
    // is remembered.
    f[0] = std::fabs(f[0]), f[1] = std::fabs(f[1]);
    if (f[0] < kTinyValue) return;
    V().gFilletRadius1 = f[0];
    V().gSetBack = f[1];
    // A nonzero mode only remembers the values for the next fillet; mode 0 also applies them to
    // the fillet held by the bar.
    if (mode != 0) return;
    editFillet(blendtools::heldBlend(), kModifyUndo, &f[1]);
}

void QBModifyFilletConstElliptical(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[2] = {};
    // When a field is refused nothing is remembered, so the two radii always change together.
    if (!readMagnitudes(texts, 2, f, false)) return;
    V().gFilletRadius1 = f[0];
    V().gFilletRadius2 = f[1];
    // If the bar's target is not a solid, the edit ends with -1 and the radii stay remembered for
    // the next fillet.
    if (mode == 0) QBModifyFillet(SOLID_Cast(QBAR_ModifyEnt(1)), kModifyUndo);
}

void QBModifyFilletVertex(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[1] = {};
    if (!readMagnitudes(texts, 1, f, false)) return;
    V().gFilletRadius1 = f[0];
    if (mode == 0) QBModifyFillet(SOLID_Cast(QBAR_ModifyEnt(1)), kModifyUndo);
}

void QBModifyFilletVarFixedWidth(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[1] = {};
    if (!readMagnitudes(texts, 1, f, false)) return;
    // The width shares its storage with the first radius, and MakeEdgeFillet reads it from there.
    V().gFilletRadius1 = f[0];
    if (mode == 0) QBModifyFillet(SOLID_Cast(QBAR_ModifyEnt(1)), kFixedWidthUndo);
}

void QBModifyLinearFillet(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[2] = {};
    primtools::readFields(texts, 2, f);
    // The first field belongs to the picked end of each edge; rewriteRecords swaps the two for
    // records whose flag says the pick was at the far end.
    V().gFilletRadius1 = f[0];
    V().gFilletRadius2 = f[1];
    if (mode == 0) QBModifyFillet(SOLID_Cast(QBAR_ModifyEnt(1)), kLinearUndo);
}

// With no setback passed, values[1] is left alone unless the fillet has two radii, in which case
// rewriteRecords puts the second one there.
short QBModifyFillet(SolidClass* blend, unsigned undoName) { return editFillet(blend, undoName, nullptr); }
