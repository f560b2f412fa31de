// The curve utilities palette, its dispatch, and the offset method.
#include "tools/curves/offset_tool.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>

#include "base/last_tool_options.h"
#include "base/globals.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/input.h"
#include "tools/curves/explode_project_tools.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

// Offsets picked curves towards a point, by a set distance or through that point, and dispatches
// the palette's other curve tools. OffsetUIO alternates between the two offset variants;
// runVariant collects the curves and the point, and offsetThrough wraps the work in one undo
// command. OffsetCurveList tries several curves as a connected chain first and falls back to
// single offsets. The distance, the picked curves, the last point and the last undo command are
// shared state, which lets the QuickBar callback take back the last offset and redo it at a typed
// distance while that command is still on top.
PopUpClass* off_popup = nullptr;
unsigned char LastOffsetSelect = 0;

namespace {

using curvetools::isCurve;
using curvetools::prompt;
using curvetools::text;

constexpr unsigned kUndoOffset = 223;
constexpr unsigned kDistanceLabel = 222;

constexpr curvetools::PaletteItem kItems[] = {
    {1800, 246, 247, "Offset Curve"},  {212, 248, 249, "Extrude Curve"}, {213, 250, 251, "Revolve Curve"},
    {1608, 252, 253, "Project Curve"}, {215, 2126, 2125, "Explode curve"},
};

// Tool state, one set for the process.
double Cur0ffset = 1.0;
short OffsetExtendOption = 1;
long lastOffsetID = -1;
// The point that gave the side of the last offset. A redo from the QuickBar has no new pick, so it
// reuses this one.
Pt3D lastOffsetPt;
qozList offSetCurves;
// The undo command of the last offset: a typed distance replaces only
// that command, never one recorded after it.
const UndoCmd* gOffsetCmd = nullptr;


SelectStruct offsetMask()
{
    // Works on a copy, so LastSelect itself keeps its settings. The edge flag is added with |= and
    // leaves the other part kinds of LastSelect as they were.
    SelectStruct mask = LastSelect;
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(mask.typeMask, ENT_SOLID, 1);
    ENTSEL_SetMask(mask.typeMask, ENT_GROUP, 1);
    mask.pickParts |= PICK_PART_EDGES;
    return mask;
}

// Puts a finished offset into the document, draws it and selects it. The removal record goes into
// the undo command that the caller has opened, so this must run between InitList and CloseList.
// With first set, the curve is also handed to the QuickBar.
void commit(CurveClass* result, bool first)
{
    if (thelist != nullptr) thelist->Insert(result);
    result->Regen();
    result->DrawAllWindows(1);
    result->Undo(UNDO_REMOVE, 0);
    if (gSelect != nullptr) gSelect->SelectOne(result, 0, 1, 1);
    if (first) QBAR_Hilite(result);
}

void freeAll(qozList& list)
{
    for (long i = 0; i < list.Count(); ++i) delete static_cast<EntData*>(list.Data(i));
    list.Reset();
}

// The offsets of a connected chain as a whole; false when the kernel could
// not offset it, so that the caller offsets the curves one by one. The
// curves that do not join the chain go to `rest`, to be offset on their
// own rather than dropped without a word.
bool offsetChain(qozList* curves, const Pt3D& side, double d, long* made, qozList* rest)
{
    qozList copies, chain, results;
    for (long i = 0; i < curves->Count(); ++i) {
        // Sorting and directing the chain works on copies, so the picked document curves are not
        // reordered or turned.
        EntData* copy = static_cast<EntData*>(curves->Data(i))->Copy(Matrix4());
        if (copy != nullptr) copies.Add(copy);
    }
    CURVE_SortList(&copies, &chain, 1e-4, 1);
    CURVE_SortDirections(&chain, 1e-4);
    bool ok = GEI_OffsetCollection(&chain, d, OffsetExtendOption, &results) != 0 && results.Count() > 0;
    if (ok) {
        // The side: the results must lie towards the side point.
        Pt3D p = side, f1, f2;
        // f1 is the chain's nearest point to the side point and f2 the result's nearest point to
        // f1. If the directions from f1 to f2 and from f1 to the side point oppose, the result
        // lies on the wrong side. Example: a chain along X, side point (0,5,0) and a result at y =
        // -1 give (0,-1,0) and (0,1,0), dot product -1, so the offset is made again with -d.
        GetOffsetToPoint(&chain, p, d, &f1);
        GetOffsetToPoint(&results, f1, d, &f2);
        const Pt3D a = (f2 - f1).normal(), b = (side - f1).normal();
        if (curvetools::dot(a, b) < 0) {
            freeAll(results);
            // The second try is inserted only when it gave curves.
            ok = GEI_OffsetCollection(&chain, -d, OffsetExtendOption, &results) != 0 && results.Count() > 0;
            if (!ok) freeAll(results);
        }
    }
    if (ok) {
        for (long i = 0; i < results.Count(); ++i) {
            commit(static_cast<CurveClass*>(results.Data(i)), i == 0);
            ++*made;
        }
        for (long i = 0; i < copies.Count(); ++i)
            if (chain.Find(copies.Data(i)) == 0) rest->Add(curves->Data(i));
    }
    // The chain's entries are these same copies, so freeing this list is enough; deleting through
    // the chain as well would free them twice.
    freeAll(copies);
    return ok;
}

short optionHook(short key, unsigned info)
{
    if (globals == nullptr) return 0;
    const long state = globals->keyState[GlobalClass::optionKeyState];
    // A state of -1 counts only together with a nonzero key; other nonzero states count for a key
    // of 0 too.
    if (state != 0 && (state != -1 || key != 0)) {
        if (state != lastOffsetID) {
            lastOffsetID = state;
            OffsetExtendOption = 2;
            PROMPT_Message(4, 0, text(info).c_str());
        }
    } else {
        PROMPT_Message(5, 0, "");
        OffsetExtendOption = 1;
    }
    return 0;
}

// Each curve of the list offset on its own.
long offsetSingly(qozList* curves, const Pt3D& side, short byDistance, double d, bool firstToQuickBar);

// Loads the distance field before the callback is activated, and forgets the curves and command of
// an earlier run, so that a distance typed before the first pick changes only the stored value.
void startVariant(short (*hook)(short))
{
    OffsetExtendOption = 1;
    lastOffsetID = -1;
    QBOffsetLoad(nullptr, Pt3D());
    QBAR_Activate(QBOffset, 1);
    offSetCurves.Reset();
    gOffsetCmd = nullptr;
    curvetools::setOptionHook(hook);
}

void endVariant()
{
    QBAR_Activate(nullptr, 1);
    curvetools::setOptionHook(nullptr);
}

// The originals are deselected before the offsets are made, because commit selects the new curves.
// The top undo command is read after CloseList, when the finished offset can be on top, and
// QBOffset later compares against it.
void offsetThrough(const Pt3D& point, short byDistance, EntData* first, long partId)
{
    lastOffsetPt = point;
    if (undo != nullptr) undo->InitList(text(kUndoOffset).c_str(), 1);
    if (gSelect != nullptr) gSelect->DeSelect(1);
    OffsetCurveList(&offSetCurves, point, byDistance, first, partId);
    if (undo != nullptr) {
        undo->CloseList();
        gOffsetCmd = undo->TopUndoCmd();
    }
}

// The two variants' loop: pick, then the side or through point, then the
// offset as one command.
void runVariant(bool byDistance)
{
    startVariant(byDistance ? OffsetValOptions : OffsetPtOptions);
    SelectStruct mask = offsetMask();
    while (NewOption == 0) {
        prompt(text(byDistance ? 220 : 221));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || gSelect->Count() == 0 || NewOption != 0)
            continue;
        EntData* first = gSelect->Record(0).ent;
        const long partId = gSelect->Record(0).partCount > 0 ? gSelect->Record(0).partIds[0] : 0;
        ENTSel_ExpandEdgeSelects(0, ENT_SOLID);
        prompt(text(byDistance ? 224 : 225));
        curvetools::pickedCurves(offSetCurves);
        EVT_DAClass input(1, 1);
        input.markPts = 0;
        // Through a point, a chain's distance is read out while the pointer moves.
        if (!byDistance && offSetCurves.Count() >= 2) input.dragCB = UpdateOffset;
        input.GetModelPoints(1);
        if (NewOption != 0 || input.numPts < 1) {
            // Without a point there is nothing to offset: the pick is dropped, and the loop asks
            // again or ends if a new option was chosen.
            if (gSelect != nullptr) gSelect->DeSelect(1);
            continue;
        }
        offsetThrough(input.GetPts(0), byDistance ? 1 : 0, first, partId);
    }
    endVariant();
}

} // namespace

// ---------------------------------------------------------------- palette and dispatch

double OFFSET_MetricDefault()
{
    // In metric units the default is one centimetre, given as 10 millimetres or 1 centimetre and
    // converted by UNIT_ConvertFrom. Other units get a plain 1.0.
    const short unit = UNIT_GetDefUnits();
    if (unit == UNIT_Millimeter) return UNIT_ConvertFrom(10, UNIT_Millimeter);
    if (unit == UNIT_Centimeter) return UNIT_ConvertFrom(1, UNIT_Centimeter);
    return 1.0;
}

void OFFSET_menu()
{
    off_popup = curvetools::buildPalette(TOOLS_CurveUtilities, 245, kItems, std::size(kItems));
    // In metric units, building the palette replaces the current distance and passes the same
    // value to the extrusion. In other units the distance stays as it is.
    const short unit = UNIT_GetDefUnits();
    if (unit == UNIT_Millimeter || unit == UNIT_Centimeter) {
        Cur0ffset = OFFSET_MetricDefault();
        EXTRUDE_SetMetricDefaults(Cur0ffset);
    }
}

void OFFSET_uio()
{
    short item = 0, sub = 0;
    if (off_popup != nullptr) off_popup->GetCurOption(&item, &sub);
    // Offset and explode start from an empty selection; the other tools find the selection as the
    // user left it. Without a palette, item stays 0 and the offset runs.
    if ((item == OFFSET_ItemOffset || item == OFFSET_ItemExplode) && gSelect != nullptr) gSelect->DeSelect(1);
    switch (item) {
    case OFFSET_ItemOffset: OffsetUIO(); break;
    case OFFSET_ItemExtrude: extrudeUIO(); break;
    case OFFSET_ItemRevolve: revolveUIO(); break;
    case OFFSET_ItemProject: projectUIO(); break;
    case OFFSET_ItemExplode: explodeCurveUIO(); break;
    case OFFSET_ItemFitBezier: fitBezierUIO(); break;
    default: EVT_NotImplementedYet(); break;
    }
}

void OffsetUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptPictureButton, 0, 1, 1801, 0, "", text(3242).c_str());
        Prompt->Add(kPromptPictureButton, 1, 1, 256, 0, "", text(3243).c_str());
        Prompt->Close();
        // LastOffsetSelect is a stored option, so a value beyond the two slots falls back to slot
        // 0, by distance.
        Prompt->pickedSlot = LastOffsetSelect > 1 ? 0 : LastOffsetSelect;
        Prompt->Draw();
    }
    while (NewOption == 0) {
        const unsigned char choice = Prompt != nullptr ? Prompt->pickedSlot : LastOffsetSelect;
        if (choice == 1)
            runVariant(false);
        else
            doOffsetValue();
        // A variant returns once NewOption is set. The slot is saved before CheckNewOption, and
        // the loop goes round again only if that call leaves NewOption at zero, as for a switch
        // between the two variants.
        if (Prompt != nullptr) LastOffsetSelect = Prompt->pickedSlot;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

void doOffsetValue() { runVariant(true); }

long OffsetCurveList(qozList* curves, Pt3D side, short byDistance, EntData*, long)
{
    if (curves == nullptr || curves->Count() == 0) return 0;
    double d = Cur0ffset;
    long made = 0;
    if (curves->Count() > 1) {
        if (byDistance == 0) {
            Pt3D foot;
            // Through a point, the chain's distance is that from the point to its nearest curve:
            // curves 4 and 2.5 away give 2.5.
            d = GetOffsetToPoint(curves, side, d, &foot);
        }
        qozList rest;
        if (offsetChain(curves, side, d, &made, &rest)) {
            if (rest.Count() == 0) return made;
            // Curves left out of the chain use the chain's distance, even when it came from a
            // through point, so they match the rest. The QuickBar stays with the chain's first
            // result.
            return made + offsetSingly(&rest, side, 1, d, false);
        }
    }
    return made + offsetSingly(curves, side, byDistance, d, true);
}

namespace {
long offsetSingly(qozList* curves, const Pt3D& side, short byDistance, double d, bool firstToQuickBar)
{
    long made = 0;
    for (long i = 0; i < curves->Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->Data(i)));
        if (c == nullptr) continue;
        Pt3D normal, planePoint;
        CURVE_GetPlane(c, &normal, &planePoint);
        // The side point is moved along the normal into the curve's plane, so a pick above or
        // below it still gives a side: for the plane z = 0, (2,3,7) becomes (2,3,0).
        const Pt3D at = V3ProjPoint(side, normal, normal, planePoint);
        Pt3D n = normal;
        GEOMU_NormFromEntity(c, &n);
        CurveClass* result = byDistance != 0 ? c->Offset(3, 0.01, d, n, at) : c->Offset(1, 0.01, 0, n, at);
        if (result == nullptr) continue;
        result->SetEdgeId(0);
        commit(result, firstToQuickBar && i == 0);
        ++made;
        // Through a point, the distance follows from the pick, so it is measured here and shown.
        // It also becomes the tool's distance, from which the by-distance variant then starts.
        if (byDistance == 0) QBOffsetLoad(c, side);
    }
    return made;
}
} // namespace

double GetOffsetToPoint(qozList* curves, Pt3D& point, double fallback, Pt3D* foot)
{
    // Curves that cannot be projected onto are skipped. If none is nearer than 1e9, the fallback
    // is returned and foot is not written.
    double best = 1e9, result = fallback;
    if (curves == nullptr) return result;
    for (long i = 0; i < curves->Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->Data(i)));
        if (c == nullptr) continue;
        Pt3D f, tangent;
        double t = 0;
        if (c->ProjectPoint(0, point, &f, &tangent, &t) == 0) continue;
        const double dist = (point - f).length();
        if (dist < best) {
            best = dist;
            result = dist;
            if (foot != nullptr) *foot = f;
        }
    }
    return result;
}

// ---------------------------------------------------------------- QuickBar and hooks

void QBOffsetLoad(EntData* curve, Pt3D point)
{
    // With a curve, the distance from the point to it becomes the tool's distance; if the
    // projection fails, or no curve is given, the field just shows the current one.
    if (isCurve(curve)) {
        Pt3D foot, tangent;
        double t = 0;
        if (static_cast<CurveClass*>(curve)->ProjectPoint(0, point, &foot, &tangent, &t) != 0)
            Cur0ffset = (point - foot).length();
    }
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", text(kDistanceLabel).c_str());
    static constexpr unsigned char kinds[1] = {QBAR_Length};
    QBAR_Load(1, labels, &Cur0ffset, kinds);
}

void QBOffset(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double x = 0;
    // Text that is not a number, or a zero, is refused with a beep and the old distance stays.
    if (std::sscanf(texts[0], "%lf", &x) != 1 || x == 0) {
        SYS_Beep(1);
        return;
    }
    Cur0ffset = x;
    if (live != 0) return;
    if (QBAR_ModifyEnt(1) == nullptr) offSetCurves.Reset();
    // The offset is redone only while the last command is still the
    // offset's own and its curves are still in the document.
    bool usable = offSetCurves.Count() > 0 && undo != nullptr && gOffsetCmd != nullptr &&
                  undo->TopUndoCmd() == gOffsetCmd;
    for (long i = 0; usable && i < offSetCurves.Count(); ++i) {
        auto* e = static_cast<EntData*>(offSetCurves.Data(i));
        usable = thelist != nullptr && thelist->Contains(e) && e->m_flags.deleted == 0;
    }
    if (usable) {
        // The old offset is undone before the new one is made, so one result and one command
        // replace the other. The redo goes by distance even if the first offset went through a
        // point, and the new command is remembered so that another typed distance can replace it
        // in turn.
        UNDO_UndoCmd(0);
        undo->InitList(text(kUndoOffset).c_str(), 1);
        OffsetCurveList(&offSetCurves, lastOffsetPt, 1, nullptr, 0);
        undo->CloseList();
        gOffsetCmd = undo->TopUndoCmd();
    } else if (offSetCurves.Count() > 0) {
        // Once the check fails, the curves are forgotten; later typed distances then just set the
        // value for the next offset.
        offSetCurves.Reset();
        gOffsetCmd = nullptr;
    }
    QBOffsetLoad(nullptr, Pt3D());
}

short UpdateOffset(EVT_DAClass*, Pt3D point, short)
{
    // The readout is the distance from the pointer to the first picked curve.
    if (offSetCurves.Count() > 0) QBOffsetLoad(static_cast<EntData*>(offSetCurves.Data(0)), point);
    return 1;
}

short OffsetValOptions(short key) { return optionHook(key, 2040); }
short OffsetPtOptions(short key) { return optionHook(key, 2041); }

double OFFSET_Distance() { return Cur0ffset; }
short OFFSET_ExtendOption() { return OffsetExtendOption; }

void OFFSET_InstallHooks()
{
    // The second callback clears the pointer, which OFFSET_uio tests before use.
    POPUP_SetBuilder("OFFSET", OFFSET_menu, [] { off_popup = nullptr; });
    STORE_Bind("LastOffsetSelect", &LastOffsetSelect);
}
