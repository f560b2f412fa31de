// The chamfer tool: its loop and prompt line, the methods of both groups,
// the QuickBar handlers and the typed edit of a chamfer.
#include "tools/solids/chamfer_tools.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/view.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/blend_support.h"
#include "tools/solids/edge_flip.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/fillet_tools.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/variable_blends.h"

// Runs the chamfer tool: runBlendTool shows the method prompts and calls runChosenChamfer, which
// dispatches on gChamferType to one pick loop per method. A loop loads the QuickBar, installs its
// handler, then turns the picks into a blend that is filled with edge records and feature fields
// and handed to commitBlend. Typed values reach the loops through the shared SolidToolValues: the
// handlers store them there and the loops read them back at the next commit. When the handler's
// mode is 0, it also rewrites the chamfer the QuickBar holds, by that chamfer's own kind.
uint8_t gLastChamferSelect = 0;
int16_t gConstChamferType = 0;
int16_t gVarChamferType = 0;
// Numbers the method over both groups: 0 to 3 are the constant methods, 256 to 260 the variable
// ones. runChosenChamfer, kKinds and rewriteChamfer share this numbering, so a new method must be
// given the same number in each of them that handles it.
uint16_t gChamferType = 0;

using namespace blendtools;

namespace {

// Fetched anew at each use, so a value typed between two picks goes into the next chamfer.
SolidToolValues& V() { return SOLIDTOOLS_Values(); }

constexpr short kConstantMethods = 4, kVariableMethods = 5;

constexpr MethodGroup kConstantGroup = {265, 3362, 53, 3364, kConstantMethods};
constexpr MethodGroup kVariableGroup = {266, 3363, 54, 3365, kVariableMethods};

// Subtypes stored with SetSubType, and too coarse to name the method: the length, two-length,
// corner and fixed-width chamfers share kChamfer, and both angle methods share kAngleChamfer.
// options[1] carries the finer kind, such as 20 for two lengths, 21 for a corner and 51 for fixed
// width.
constexpr unsigned char kChamfer = 211, kAngleChamfer = 175, kVariableChamfer = 176;
// kCornerKind and kFixedWidthKind go into options[1], but kStartEndMethod goes into options[0].
constexpr short kCornerKind = 21, kFixedWidthKind = 51, kStartEndMethod = 4;
// Feature values: the first picked part and the setback.
constexpr int kPartValue = 4, kSetbackValue = 5;

constexpr unsigned kLengthPick = 1204, kLengthFlipPick = 5278, kAnglePick = 1202, kAngleFlipPick = 5276,
                   kStartEndPick = 1206, kStartEndFlipPick = 5279, kCornerPick = 3103, kPointsPick = 3109,
                   kFixedWidthPick = 3117, kPositionsPick = 1196;
constexpr unsigned kTwoLengthsUndo = 1164, kAngleUndo = 1163, kStartEndUndo = 1159, kFilletUndo = 1159,
                   kModifyUndo = 1200;
constexpr unsigned kLengthLabel = 6340, kSecondLengthLabel = 6341, kAngleLabel = 154, kStartAngleLabel = 6342,
                   kEndAngleLabel = 6343, kThirdLengthLabel = 3105, kFourthLengthLabel = 3106, kSetbackLabel = 2455,
                   kDistanceLabel = 6344;

using primtools::BarLayout;
constexpr BarLayout kLengthSetbackBar{2, {{kLengthLabel, QBAR_Length}, {kSetbackLabel, QBAR_Length}}, 0};
constexpr BarLayout kLengthBar{1, {{kLengthLabel, QBAR_Length}}, 0};
constexpr BarLayout kDistanceBar{1, {{kDistanceLabel, QBAR_Length}}, 0};

// The five two-value methods: their bar, handler, instructions, undo name
// and what they write.
enum class TwoValue { TwoLengths, LengthAngle, StartEnd, FourLengths, StartEndAngle };
// One row drives a method from bar to commit. The rows are picked by their index in kMethods, both
// by the SolidChamfer...UIO functions and by the QuickBar handlers, so reordering the table means
// changing those indices too.
struct MethodRow {
    TwoValue kind;
    BarLayout bar;
    // The tool values behind the bar's fields, in bar order. A two-field row leaves the last two
    // pointers null, so loops must stop at bar.count, and bar.count must match the pointers given.
    double SolidToolValues::*fields[4];
    QBarCallback handler;
    // The two pick instructions handed to pickWithFlip.
    unsigned plain, flip;
    unsigned undoName;
};
// Rows 0 and 1 are methods 1 and 2; rows 2, 3 and 4 are methods 256, 257 and 258. Methods 0, 3,
// 259 and 260 have loops of their own and no row here.
constexpr MethodRow kMethods[] = {
    {TwoValue::TwoLengths,
     {2, {{kLengthLabel, QBAR_Length}, {kSecondLengthLabel, QBAR_Length}}, 0},
     {&SolidToolValues::gChamfer1, &SolidToolValues::gChamfer2},
     QBModifyChamfer2Lengths, kLengthPick, kLengthFlipPick, kTwoLengthsUndo},
    {TwoValue::LengthAngle,
     {2, {{kLengthLabel, QBAR_Length}, {kAngleLabel, QBAR_Angle}}, 0},
     {&SolidToolValues::gChamfer1, &SolidToolValues::gChamferAngle},
     QBModifyChamferAngle, kAnglePick, kAngleFlipPick, kAngleUndo},
    {TwoValue::StartEnd,
     {2, {{kLengthLabel, QBAR_Length}, {kSecondLengthLabel, QBAR_Length}}, 0},
     {&SolidToolValues::gChamfer1, &SolidToolValues::gChamfer2},
     QBModifyChamferLinear, kStartEndPick, kStartEndFlipPick, kStartEndUndo},
    {TwoValue::FourLengths,
     {4, {{kLengthLabel, QBAR_Length}, {kSecondLengthLabel, QBAR_Length}, {kThirdLengthLabel, QBAR_Length},
          {kFourthLengthLabel, QBAR_Length}}, 0},
     {&SolidToolValues::gChamfer1, &SolidToolValues::gChamfer2, &SolidToolValues::gChamfer3,
      &SolidToolValues::gChamfer4},
     QBModifyChamfer4Lengths, kLengthPick, kLengthFlipPick, kTwoLengthsUndo},
    {TwoValue::StartEndAngle,
     {4, {{kLengthLabel, QBAR_Length}, {kStartAngleLabel, QBAR_Angle}, {kSecondLengthLabel, QBAR_Length},
          {kEndAngleLabel, QBAR_Angle}}, 0},
     {&SolidToolValues::gChamfer1, &SolidToolValues::gChamferAngle, &SolidToolValues::gChamfer2,
      &SolidToolValues::gChamferAngle2},
     QBModifyVarChamferAngle, kAnglePick, kAngleFlipPick, kAngleUndo},
};

void loadMethodBar(const MethodRow& row)
{
    // Zeroed to the bar's full size, so that the slots past bar.count are defined when loadBar
    // gets the array.
    double values[kQBarFields] = {};
    for (int i = 0; i < row.bar.count; ++i) values[i] = V().*row.fields[i];
    primtools::loadBar(row.bar, values, false);
}

// The feature fields and edge record of a two-value method.
void writeTwoValue(TwoValue kind, SolidClass* solid, BlendSolidClass* blend, long edge)
{
    const SolidToolValues& v = V();
    long face1 = 0, face2 = 0;
    edgeFaces(solid, edge, &face1, &face2);
    switch (kind) {
    case TwoValue::TwoLengths:
    case TwoValue::StartEnd:
        blend->SetLinearEdgeProperties(edge, face1, face2, v.gChamfer1, v.gChamfer2, gGetTangents);
        break;
    case TwoValue::LengthAngle:
        blend->SetLinearEdgeProperties(edge, face1, face2, v.gChamfer1, v.gChamferAngle, gGetTangents);
        break;
    case TwoValue::FourLengths:
        blend->SetChamferEdgeProperties(edge, v.gChamfer1, v.gChamfer2, v.gChamfer3, v.gChamfer4);
        break;
    case TwoValue::StartEndAngle:
        blend->SetChamferEdgeProperties(edge, v.gChamfer1, v.gChamferAngle, v.gChamfer2, v.gChamferAngle2);
        break;
    }
}

// Writes the feature-wide values once per blend, beside the edge records of writeTwoValue.
// rewriteChamfer later puts edited values into the same slots, so the two layouts must stay in
// step: with four values, slots 0 to 3 follow the order of the row's fields and slot 4 holds the
// part.
void writeTwoValueFields(TwoValue kind, BlendSolidClass* blend)
{
    const SolidToolValues& v = V();
    auto& d = blend->data;
    d.options[2] = gFeaturesInside;
    const double part = static_cast<double>(firstPartId());
    switch (kind) {
    case TwoValue::TwoLengths:
        blend->m_flags.SetSubType(kChamfer);
        d.options[1] = 20, d.values[0] = v.gChamfer1, d.values[1] = v.gChamfer2, d.values[kPartValue] = part;
        break;
    case TwoValue::LengthAngle:
        blend->m_flags.SetSubType(kAngleChamfer);
        d.options[1] = 0, d.values[0] = v.gChamfer1, d.values[1] = v.gChamferAngle, d.values[kPartValue] = part;
        break;
    case TwoValue::StartEnd:
        blend->m_flags.SetSubType(kVariableChamfer);
        // This method is marked in options[0] and stores no part id. options[3] holds the tangent
        // setting inverted: gGetTangents 1 gives 0, and 0 gives 1.
        d.options[0] = kStartEndMethod, d.options[3] = gGetTangents == 0 ? 1 : 0;
        d.values[0] = v.gChamfer1, d.values[1] = v.gChamfer2;
        break;
    case TwoValue::FourLengths:
        blend->m_flags.SetSubType(kVariableChamfer);
        d.options[1] = 30;
        d.values[0] = v.gChamfer1, d.values[1] = v.gChamfer2, d.values[2] = v.gChamfer3, d.values[3] = v.gChamfer4;
        d.values[kPartValue] = part;
        break;
    case TwoValue::StartEndAngle:
        blend->m_flags.SetSubType(kAngleChamfer);
        d.options[1] = 40;
        d.values[0] = v.gChamfer1, d.values[1] = v.gChamferAngle, d.values[2] = v.gChamfer2,
        d.values[3] = v.gChamferAngle2, d.values[kPartValue] = part;
        break;
    }
}

// The pick loop shared by the five rows. Start-end differs from the others: it clears the Option
// key state, turns deselection off for the whole loop, and may run no pick at all.
void twoValueUIO(const MethodRow& row)
{
    const bool startEnd = row.kind == TwoValue::StartEnd;
    loadMethodBar(row);
    QBAR_Activate(row.handler, 1);
    setOptionHook(ChamferOptionsCallback);
    if (startEnd) {
        if (globals != nullptr) globals->keyState[GlobalClass::optionKeyState] = 0;
        QBAR_EnableDeSelect(0);
    }
    // The other four methods make one pass even if NewOption is already set on entry; start-end
    // tests NewOption first. After that pass both go on only while NewOption is 0, and a continue
    // comes back to the same test.
    bool first = !startEnd;
    while (first || NewOption == 0) {
        first = false;
        SelectStruct request = blendPick(PICK_PART_EDGES | PICK_PART_FACES, 1000, startEnd);
        if (!startEnd) request.keepSelected = 1;
        if (!pickWithFlip(request, row.plain, row.flip)) continue;
        SolidClass* solid = pickedSolid();
        BlendSolidClass* blend = newBlendFor(solid);
        if (blend == nullptr) continue;
        // Edge records come first, then the feature fields, and commitBlend last, since it takes
        // the blend as filled in here.
        SOLIDU_ResolveBlendEdges(solid, blend, [&](long edge) { writeTwoValue(row.kind, solid, blend, edge); });
        writeTwoValueFields(row.kind, blend);
        commitBlend(solid, blend, row.undoName, false, true);
    }
    endMethod(startEnd);
    // Pairs with the QBAR_EnableDeSelect(0) above the loop. A return added inside the loop would
    // leave deselection switched off.
    if (startEnd) QBAR_EnableDeSelect(1);
}

// Takes one vertex per pass and lets AssignEdgesFromLocation find the edges from its point. It
// sets no Option hook, so it ends by clearing the QuickBar handler instead of calling endMethod.
void cornerUIO()
{
    double values[kQBarFields] = {V().gChamfer1};
    primtools::loadBar(kLengthBar, values, false);
    QBAR_Activate(QBModifyChamferCorner, 1);
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_VERTICES, 1, false);
        if (!pickWith(request, kCornerPick)) continue;
        SolidClass* parent = pickedSolid();
        BlendSolidClass* chamfer = newBlendFor(parent);
        if (chamfer == nullptr) continue;
        // The pick is limited to one vertex, so record 0 holds the corner.
        Pt3D point = gSelect->Record(0).points[0];
        AssignEdgesFromLocation(parent, chamfer, point, V().gChamfer1);
        chamfer->m_flags.SetSubType(kChamfer);
        chamfer->data.values[0] = V().gChamfer1;
        chamfer->data.options[1] = kCornerKind;
        chamfer->data.options[2] = gFeaturesInside;
        commitBlend(parent, chamfer, kTwoLengthsUndo, false, true);
    }
    QBAR_Activate(nullptr, 1);
}

void throughPointsUIO()
{
    // The distance is gFilletRadius1, not a chamfer value, and the handler is the variable
    // fillet's. A distance typed here is therefore seen by whatever else reads gFilletRadius1,
    // such as fixedWidthUIO.
    double values[kQBarFields] = {V().gFilletRadius1};
    primtools::loadBar(kDistanceBar, values, false);
    setOptionHook(ChamferOptionsCallback);
    QBAR_Activate(QBModifyVariableFillet, 1);
    // Must be matched by VARBLEND_End after the loop, so leave the loop through NewOption and not
    // by a return.
    VARBLEND_Begin();
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_EDGES, 1000, true);
        if (!pickWith(request, kPointsPick)) continue;
        SelectSmoothEdges();
        // Made inside the loop, so each set of edges starts with an empty list of positions.
        EVT_DAClass input(1, 100);
        primtools::instruct(kPositionsPick);
        GetVariableLocations(input);
        // NewOption is tested again because it may have been set while positions were being
        // entered; the edges then stay selected and nothing is built. The numPts test must come
        // before AccessPts(0), which needs at least one point. The selection is dropped when the
        // call returns 0.
        if (NewOption == 0 && input.numPts > 0 &&
            MakeVariableEdgeFillet(input.AccessPts(0), input.numPts, kChamfer) == 0)
            deselectAll();
        if (curview != nullptr) curview->Repaint(1, 1, 0, nullptr);
    }
    endMethod();
    VARBLEND_End();
}

void fixedWidthUIO()
{
    // fixedWidthPicks takes the instruction and this callback, which builds the chamfer from the
    // current selection. The return on a null blend leaves just the callback.
    fixedWidthPicks(kFixedWidthPick, [] {
        SolidClass* parent = pickedSolid();
        BlendSolidClass* chamfer = newBlendFor(parent);
        if (chamfer == nullptr) return;
        // A set, so an edge is written once however often it was selected.
        std::set<long> edges;
        GetSelectedEdges(parent, edges, 0);
        for (long edge : edges) {
            long face1 = 0, face2 = 0;
            edgeFaces(parent, edge, &face1, &face2);
            chamfer->SetEdgeProperties(edge, face1, face2, V().gFilletRadius1, gGetTangents);
        }
        showTangentChain(parent);
        chamfer->m_flags.SetSubType(kChamfer);
        chamfer->data.options[2] = gFeaturesInside;
        chamfer->data.options[1] = kFixedWidthKind;
        chamfer->data.values[0] = V().gFilletRadius1;
        chamfer->data.values[1] = chamfer->data.values[2] = 0;
        commitBlend(parent, chamfer, kFilletUndo, true, true);
    });
}

// The chamfer's own method, as gChamferType numbers it, from its blend type
// (-1: a chamfer without typed values of its own).
struct KindRow {
    // The value of BLEND_TypeOf that the row matches, compared whole and not bit by bit.
    unsigned type;
    int method;
};
constexpr KindRow kKinds[] = {
    {0xF00001, 0}, {0xF00002, 1}, {0xF00004, 2}, {0x300008, 3}, {0xE00100, 256}, {0xE00200, 257}, {0xE00400, 258},
};
// Looks the blend type up in kKinds, so 0xE00200 gives 257. A type without a row gives -1, which
// QBChamferModify turns into a refusal to edit.
int methodOf(const SolidClass& chamfer)
{
    const unsigned type = BLEND_TypeOf(chamfer);
    for (const KindRow& row : kKinds)
        if (row.type == type) return row.method;
    return -1;
}

// Writes the current tool values into an existing chamfer in two passes: the feature fields first,
// then every non-empty edge record. A solid without blend data is left untouched. Edges, faces and
// tangent flags stay as they were; only the sizes change.
void rewriteChamfer(SolidClass& s, int method)
{
    const SolidToolValues& v = V();
    KernelBlendData data;
    if (!SOLIDS_BlendData(&s, &data)) return;
    auto& d = s.data;
    switch (method) {
    case 0: d.values[0] = v.gChamfer1, d.values[kSetbackValue] = v.gSetBack; break;
    case 1: d.values[0] = v.gChamfer1, d.values[1] = v.gChamfer2; break;
    case 2: d.values[0] = v.gChamfer1, d.values[1] = v.gChamferAngle; break;
    // Returns rather than breaks: the corner method updates its feature value and skips the edge
    // records.
    case 3: d.values[0] = v.gChamfer1; return;
    case 256: d.values[0] = v.gChamfer1, d.values[1] = v.gChamfer2; break;
    case 257:
        d.values[0] = v.gChamfer1, d.values[1] = v.gChamfer2, d.values[2] = v.gChamfer3, d.values[3] = v.gChamfer4;
        break;
    case 258:
        d.values[0] = v.gChamfer1, d.values[1] = v.gChamferAngle, d.values[2] = v.gChamfer2,
        d.values[3] = v.gChamferAngle2;
        break;
    // An unknown method stops here, before any record is touched, so the second switch sees only
    // 0, 1, 2, 256, 257 and 258.
    default: return;
    }
    // Walks the local copy of the records while the setters write to s by record id.
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty) continue;
        long face1 = 0, face2 = 0;
        double a = 0, b = 0;
        short flag = 0;
        switch (method) {
        case 0:
            // Read for the faces and the flag, which go back unchanged; the old size in a is
            // dropped in favour of gChamfer1.
            data.GetEdgeProperties(r.id, &face1, &face2, &a, &flag);
            BLEND_SetEdgeProperties(s, r.id, face1, face2, v.gChamfer1, flag);
            break;
        // A constant chamfer in the four-value record: the start pair is repeated as the end pair,
        // so lengths 5 and 3 are written as 5, 3, 5, 3.
        case 1: BLEND_SetChamferEdgeProperties(s, r.id, v.gChamfer1, v.gChamfer2, v.gChamfer1, v.gChamfer2); break;
        case 2:
            BLEND_SetChamferEdgeProperties(s, r.id, v.gChamfer1, v.gChamferAngle, v.gChamfer1, v.gChamferAngle);
            break;
        case 256:
            // The record's first flag is its tangent-chain flag: the lengths
            // go in as typed.
            data.GetLinearEdgeProperties(r.id, &face1, &face2, &a, &b, &flag);
            BLEND_SetLinearEdgeProperties(s, r.id, face1, face2, v.gChamfer1, v.gChamfer2, flag);
            break;
        case 257: BLEND_SetChamferEdgeProperties(s, r.id, v.gChamfer1, v.gChamfer2, v.gChamfer3, v.gChamfer4); break;
        case 258:
            BLEND_SetChamferEdgeProperties(s, r.id, v.gChamfer1, v.gChamferAngle, v.gChamfer2, v.gChamferAngle2);
            break;
        default: break;
        }
    }
}


// Stores the first n typed values into the fields and, after Return, edits
// the held chamfer.
void storeAndEdit(const double* f, int n, double SolidToolValues::*const* fields, short mode)
{
    for (int i = 0; i < n; ++i) V().*fields[i] = f[i];
    if (mode == 0) QBChamferModify(SOLID_Cast(QBAR_ModifyEnt(1)), kModifyUndo);
}

} // namespace

namespace {

MethodPrompt chamferPrompt() { return methodPrompt(kConstantGroup, kVariableGroup); }

// Gathers the four option variables in one place, so that binding, prompts and the tool's run all
// work from the same set.
MethodChoice chamferChoice() { return {gLastChamferSelect, gConstChamferType, gVarChamferType, gChamferType}; }

void runChosenChamfer()
{
    switch (gChamferType) {
    case 0: SolidChamferConstLengthUIO(); break;
    case 1: SolidChamferConst2LengthsUIO(); break;
    case 2: SolidChamferConstLengthAngleUIO(); break;
    case 3: cornerUIO(); break;
    case 256: SolidChamferVarLengthUIO(); break;
    case 257: SolidChamferVar2LengthsUIO(); break;
    case 258: SolidChamferVarLengthAngleUIO(); break;
    case 259: throughPointsUIO(); break;
    case 260: fixedWidthUIO(); break;
    default: EVT_NotImplementedYet(); break;
    }
}

} // namespace

void CHAMFERTOOLS_BindOptions()
{
    // The names pair by position with the variables in chamferChoice, so both orders must change
    // together.
    bindMethodChoice(chamferChoice(), "gLastChamferSelect", "gConstChamferType", "gVarChamferType", "gChamferType");
}

void SetSolidChamferPrompts() { showMethodPrompts(chamferPrompt(), chamferChoice()); }

void SolidChamferUIO() { runBlendTool(chamferPrompt(), chamferChoice(), SetSolidChamferPrompts, runChosenChamfer); }

// The plain length method with its setback. It keeps the count and Shift behaviour of LastSelect
// for its picks, and drops the selection when no chamfer could be made from it.
void SolidChamferConstLengthUIO()
{
    LoadChamfer(nullptr);
    setOptionHook(ChamferOptionsCallback);
    QBAR_Activate(QBModifyChamfer, 1);
    while (NewOption == 0) {
        SelectStruct request = blendPick(PICK_PART_EDGES | PICK_PART_FACES, LastSelect.maxCount,
                                         LastSelect.shiftExtends != 0);
        if (!pickWith(request, kLengthPick)) continue;
        SolidClass* parent = pickedSolid();
        if (parent == nullptr || !CHAMFERTOOL_CommitLength(parent)) deselectAll();
    }
    endMethod(false);
}

// Builds the chamfer from the current selection, so the edges must still be selected when it is
// called. False means there was no parent or no new blend, and nothing was committed; true means
// commitBlend was called, not that its result was checked.
bool CHAMFERTOOL_CommitLength(SolidClass* parent)
{
    BlendSolidClass* chamfer = parent != nullptr ? newBlend() : nullptr;
    if (chamfer == nullptr) return false;
    chamfer->m_flags.SetSubType(kChamfer);
    chamfer->data.values[0] = V().gChamfer1;
    chamfer->data.values[kPartValue] = static_cast<double>(firstPartId());
    chamfer->data.values[kSetbackValue] = V().gSetBack;
    chamfer->data.options[2] = gFeaturesInside;
    std::set<long> edges;
    GetSelectedEdges(parent, edges, 0);
    for (long edge : edges) {
        long face1 = 0, face2 = 0;
        edgeFaces(parent, edge, &face1, &face2);
        chamfer->SetEdgeProperties(edge, face1, face2, V().gChamfer1, gGetTangents);
    }
    commitBlend(parent, chamfer, kTwoLengthsUndo, false, true);
    return true;
}

void SolidChamferConst2LengthsUIO() { twoValueUIO(kMethods[0]); }
void SolidChamferConstLengthAngleUIO() { twoValueUIO(kMethods[1]); }
void SolidChamferVarLengthUIO() { twoValueUIO(kMethods[2]); }
void SolidChamferVar2LengthsUIO() { twoValueUIO(kMethods[3]); }
void SolidChamferVarLengthAngleUIO() { twoValueUIO(kMethods[4]); }

// Fills the bar from the tool values when given null, or from the chamfer's own slots 0 and 5, the
// ones CHAMFERTOOL_CommitLength writes. The tool values themselves do not change here; that waits
// for the handler.
void LoadChamfer(SolidClass* chamfer)
{
    double values[kQBarFields] = {V().gChamfer1, V().gSetBack};
    if (chamfer != nullptr) values[0] = chamfer->data.values[0], values[1] = chamfer->data.values[kSetbackValue];
    primtools::loadBar(kLengthSetbackBar, values, false);
}

void SOLIDUIO_ChamferQuickbar(EntData* entity)
{
    SolidClass* chamfer = SOLID_Cast(entity);
    // Angle and variable chamfers have other subtypes and leave the bar as it is.
    if (chamfer == nullptr || chamfer->SubType() != kChamfer) return;
    LoadChamfer(chamfer);
    QBAR_Activate(QBModifyChamfer, 1);
    QBAR_SetCurrentEdit(0);
}

void QBModifyChamfer(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[2] = {};
    primtools::readFields(texts, 2, f);
    // Signs are dropped, so -5 is taken as 5. A length that is zero or tiny rejects the whole
    // entry, setback included, while a setback of 0 is accepted.
    f[0] = std::fabs(f[0]), f[1] = std::fabs(f[1]);
    if (f[0] <= kTinyValue) return;
    V().gChamfer1 = f[0];
    V().gSetBack = f[1];
    // The values are stored before this call because rewriteChamfer reads them from the tool
    // values, not from the typed text.
    if (mode == 0) QBChamferModify(heldBlend(), kModifyUndo);
}

void QBModifyChamfer2Lengths(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[2] = {};
    if (readMagnitudes(texts, 2, f, true)) storeAndEdit(f, 2, kMethods[0].fields, mode);
}

void QBModifyChamferLinear(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[2] = {};
    // Row 2 is start-end, which shares gChamfer1 and gChamfer2 with the two-length row; lengths
    // typed for one method come up in the other's bar.
    if (readMagnitudes(texts, 2, f, true)) storeAndEdit(f, 2, kMethods[2].fields, mode);
}

void QBModifyChamfer4Lengths(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[4] = {};
    if (readMagnitudes(texts, 4, f, true)) storeAndEdit(f, 4, kMethods[3].fields, mode);
}

void QBModifyChamferAngle(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[2] = {};
    readMagnitudes(texts, 2, f, false);
    // The length alone decides whether the pair is stored.
    if (f[0] >= kTinyValue) storeAndEdit(f, 2, kMethods[1].fields, mode);
}

void QBModifyVarChamferAngle(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[4] = {};
    if (readMagnitudes(texts, 4, f, false)) storeAndEdit(f, 4, kMethods[4].fields, mode);
}

void QBModifyChamferCorner(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[1] = {};
    if (!readMagnitudes(texts, 1, f, true)) return;
    V().gChamfer1 = f[0];
    if (mode == 0) QBChamferModify(SOLID_Cast(QBAR_ModifyEnt(1)), kModifyUndo);
}

// Edits a chamfer with the values already in SolidToolValues. It returns -1 without changing
// anything for a null chamfer or one whose type has no row in kKinds; otherwise it returns the
// result of SOLIDU_QuickBarEditOf.
short QBChamferModify(SolidClass* chamfer, unsigned undoName)
{
    if (chamfer == nullptr) return -1;
    // By the chamfer's own kind: the tool's current method may be another.
    const int method = methodOf(*chamfer);
    if (method < 0) return -1;
    // The method is captured by value, as found before the edit begins, so the callback does not
    // depend on this function's locals.
    return SOLIDU_QuickBarEditOf(chamfer, undoName, [method](SolidClass& s) { rewriteChamfer(s, method); });
}
