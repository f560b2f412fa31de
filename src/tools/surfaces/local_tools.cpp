// The local surface tools: the family loop of the local palette, the
// degree and knot tools, and the match, rebuild and untrim tools.
#include "tools/surfaces/local_tools.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/nurbs_records.h"
#include "base/math/nurbs_surface_record.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_knots.h"
#include "entities/surfaces/surface_rebuild.h"
#include "entities/surfaces/surface_regen.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "tools/surfaces/surface_palettes.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"

namespace {

using surfcreate::alert;
using surfcreate::deselectAll;
using surfcreate::instruct;

// String ids for the undo names, turned into text when a command opens. Spreading knots and adding
// one at a point share kUndoKnots.
constexpr unsigned kUndoElevate = 2510, kUndoKnots = 3387, kUndoMatch = 2515, kUndoRebuild = 6369;
constexpr unsigned kUndoUntrim = 2512;
constexpr unsigned kTrimmedElevate = 3388, kTrimmedElevateTitle = 3389, kDegreeTooHigh = 6371,
                   kDegreeTooHighTitle = 6370;
constexpr unsigned kTrimmedMatch = 3385, kTrimmedMatchTitle = 3386;
constexpr unsigned kPickElevate = 2511, kPickKnots = 2513, kKnotPoint = 2514, kPickMatchEdge = 1500,
                   kPickMatchTarget = 2093, kPickRebuild = 6368, kPickUntrim = 2509;
constexpr unsigned kKnotLabel = 4808, kKnotHelp = 4956, kMatchLabel = 364, kMatchHelp = 3390;
constexpr unsigned char kKnotMenu = 61, kMatchMenu = 39;
constexpr unsigned char kTypeCount = 2;
// A parameter this close to a boundary knot lies on that boundary.
constexpr double kBoundaryTolerance = 1e-6;

// Returns the string by value, so a c_str() taken from it lives only to the end of the calling
// statement. Pass it straight into a call and never keep the pointer.
std::string text(unsigned id) { return ISTR_Text(id); }

bool trimmed(EntData* s) { return GEI_IsTrimmed(s, nullptr) != 0; }

SelectStruct surfaceRequest(uint32_t parts, bool exactlyOne)
{
    SelectStruct r = surfcreate::typesRequest({ENT_FREEFORM_SURFACE}, parts, 1, !exactlyOne);
    if (!exactlyOne) r.minCount = 1;
    return r;
}

// Only record 0 of the selection is looked at. Null covers both a pick that did not succeed and a
// picked entity that is not a surface; the tool loops treat the two alike, deselecting and testing
// NewOption again.
EntData* pickSurface(SelectStruct r, unsigned instruction)
{
    if (!surfcreate::pick(r, instruction)) return nullptr;
    EntData* e = gSelect->Record(0).ent;
    return SURF_Cast(e) != nullptr ? e : nullptr;
}

// The new surface takes the picked one's place: inserted with its settings,
// and in one command drawn, recorded as new, the picked one deleted.
ASurfClass* replaceBy(EntData* picked, ASurfClass* made, unsigned undoName)
{
    // Null is accepted so that callers can hand over a builder's result untested.
    if (made == nullptr) return nullptr;
    made->m_flags.SetSubType(ASURF_PLAIN);
    // Regeneration comes before the list, the drawing and the undo command, so a failure leaves
    // the picked surface untouched. This function owns what it is given: on failure the new
    // surface is deleted here, and the caller must not use or delete it afterwards.
    if (!surfcreate::regenerated(made)) {
        delete made;
        return nullptr;
    }
    if (thelist != nullptr) thelist->Insert(made);
    ENTU_CopyLayerFonts(picked, made);
    if (ENT_Hooks().copyRenderProps != nullptr) ENT_Hooks().copyRenderProps(picked, made);
    picked->DrawAllWindows(0);
    // Both Undo records below must fall between InitList and CloseList. Split over two commands,
    // one undo step could bring back the old surface while the new one is still there, or remove
    // the new one without restoring the old.
    if (undo != nullptr) undo->InitList(text(undoName).c_str(), 1);
    made->DrawAllWindows(1);
    made->Undo(UNDO_REMOVE, 0);
    picked->Undo(UNDO_FLAG, 1);
    if (undo != nullptr) undo->CloseList();
    return made;
}

// The prompt line's drop-down in slot 0 for as long as a tool runs.
struct DropDown {
    DropDown(unsigned char menu, double value, unsigned label, unsigned help)
    {
        if (Prompt == nullptr) return;
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, value, menu, label != 0 ? text(label).c_str() : "", text(help).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    // Runs on every way out of the tool, so the prompt line is released without each loop having
    // to do it.
    ~DropDown()
    {
        if (Prompt != nullptr) Prompt->Remove();
    }
    // The value comes back unchecked against the menu's items: without a prompt, or when the field
    // is not a finite number, it is the fallback. Callers narrow it to 1 or 2 themselves.
    double read(double fallback) const
    {
        if (Prompt == nullptr) return fallback;
        Prompt->Draw();
        double v = fallback;
        Prompt->Get(0, &v, nullptr);
        return std::isfinite(v) ? v : fallback;
    }
    // A copy would remove the prompt a second time when it is destroyed.
    DropDown(const DropDown&) = delete;
    DropDown& operator=(const DropDown&) = delete;
};

void loadKnotBar()
{
    char labels[kQBarFields][255] = {};
    double numbers[kQBarFields] = {};
    // Only field 0 gets a type; the others are zero-filled, and QBAR_Load is told to use one
    // field.
    unsigned char types[kQBarFields] = {kTypeCount};
    std::snprintf(labels[0], 255, "%s", text(kKnotLabel).c_str());
    numbers[0] = SURF_ToolValues().gNumKnots;
    QBAR_Load(1, labels, numbers, types);
}

void spreadKnotsMethod()
{
    loadKnotBar();
    QBAR_Activate(QBKnots, 1);
    const SelectStruct r = surfaceRequest(PICK_PART_OBJECTS, false);
    while (NewOption == 0) {
        // gNumKnots is read again for each pick, so a count changed between two picks applies to
        // the next surface.
        if (EntData* s = pickSurface(r, kPickKnots)) SURFLOCAL_SpreadKnots(s, SURF_ToolValues().gNumKnots);
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

void knotAtPointMethod()
{
    const SelectStruct r = surfaceRequest(PICK_PART_OBJECTS, true);
    while (NewOption == 0) {
        EntData* s = pickSurface(r, kPickKnots);
        // A trimmed surface is passed over without a message, before a point is asked for.
        if (s != nullptr && !trimmed(s)) {
            instruct(kKnotPoint);
            EVT_DAClass da(1, 1);
            da.GetModelPoints(1);
            // NewOption is tested again because the user may have chosen another tool while the
            // point was being asked for; the surface is then left as it is.
            if (NewOption == 0 && da.numPts >= 1) SURFLOCAL_KnotAt(s, da.GetPts(0));
        }
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

} // namespace

// ------------------------------------------------------------ degree, knots

ASurfClass* SURFLOCAL_Elevate(EntData* surface)
{
    if (SURF_Cast(surface) == nullptr) return nullptr;
    if (trimmed(surface)) {
        alert(kTrimmedElevate, kTrimmedElevateTitle);
        return nullptr;
    }
    GEI_ConvertToSpline(surface);
    NurbSurfClass net;
    // The net itself is not used further. The call is a test that the surface can be expressed as
    // control points before its degree is raised.
    if (!GEI_SurfToArray(surface, &net, nullptr)) return nullptr;
    ASurfClass* made = nullptr;
    // Three outcomes: 1 is success, -1 means the degree would be too high and is reported to the
    // user, and anything else fails silently after deleting whatever was made.
    const short done = SURFU_ElevateSurface(surface, &made);
    if (done == -1) {
        alert(kDegreeTooHigh, kDegreeTooHighTitle);
        return nullptr;
    }
    if (done != 1) {
        delete made;
        return nullptr;
    }
    return replaceBy(surface, made, kUndoElevate);
}

// Works on a copy, which replaceBy then puts in the picked surface's place. With a count of 3 the
// bridge is given 4, so each direction gets four spans and three knots between them.
ASurfClass* SURFLOCAL_SpreadKnots(EntData* surface, short count)
{
    if (SURF_Cast(surface) == nullptr || trimmed(surface)) return nullptr;
    auto* copy = SURF_Cast(surface->Copy(Matrix4()));
    if (copy == nullptr) return nullptr;
    // The bridge splits each direction into `count` spans: count knots
    // take one span more.
    GEI_AddUVKnot(copy, static_cast<short>(count + 1), 0.5, 0.5);
    return replaceBy(surface, copy, kUndoKnots);
}

// Finds the parameters u and v of the surface point closest to the given one and decides by them
// where knots go. On a boundary in u only v gets a knot, on a boundary in v only u does, and
// inside the surface both do. At a corner both tests hold and the u test, made first, decides.
ASurfClass* SURFLOCAL_KnotAt(EntData* surface, const Pt3D& point)
{
    if (SURF_Cast(surface) == nullptr || trimmed(surface)) return nullptr;
    GEI_ConvertToSpline(surface);
    Pt3D closest;
    double u = 0, v = 0;
    long id = -1;
    if (!GEI_FindClosestPoint(surface, point, &closest, &u, &v, &id)) return nullptr;
    NURBSurfaceDataStruct record;
    // The boundary test below reads the first and last knot, so empty knot vectors must be turned
    // away here.
    if (!FillNurbData(surface, -1, &record, nullptr, nullptr, nullptr) || record.knotsU.empty() ||
        record.knotsV.empty())
        return nullptr;
    // The tolerance is absolute, in parameter units, and does not scale with the knot range. With
    // knots from 0 to 1, a parameter of 0.0000005 is on the boundary and 0.001 is not.
    auto on = [](double t, const std::vector<double>& knots) {
        return std::fabs(t - knots.front()) <= kBoundaryTolerance || std::fabs(t - knots.back()) <= kBoundaryTolerance;
    };
    ASurfClass* made = nullptr;
    if (on(u, record.knotsU)) {
        // Direction 1 goes with a v parameter and direction 0, below, with a u parameter. A failed
        // insertion leaves null, which replaceBy passes on without touching the document.
        if (SURFU_InsertKnot(surface, 1, v, &made) != 1) made = nullptr;
    } else if (on(v, record.knotsV)) {
        if (SURFU_InsertKnot(surface, 0, u, &made) != 1) made = nullptr;
    } else {
        // GEI_AddUVKnot changes the surface it is given, so it needs a copy, while
        // SURFU_InsertKnot hands back its result through the pointer. The count of 0 goes with a
        // single knot at u and v, unlike the spreading call.
        made = SURF_Cast(surface->Copy(Matrix4()));
        if (made != nullptr) GEI_AddUVKnot(made, 0, u, v);
    }
    return replaceBy(surface, made, kUndoKnots);
}

void SURFLOCAL_ElevateUIO()
{
    const SelectStruct r = surfaceRequest(PICK_PART_EDGES | PICK_PART_FACES, true);
    while (NewOption == 0) {
        if (EntData* s = pickSurface(r, kPickElevate)) SURFLOCAL_Elevate(s);
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

void SURFLOCAL_AddKnotUIO()
{
    SurfaceToolValues& v = SURF_ToolValues();
    DropDown method(kKnotMenu, v.gKnotOption, 0, kKnotHelp);
    while (NewOption == 0) {
        const double chosen = method.read(v.gKnotOption);
        // Anything but 2 falls back to method 1, so a drop-down value of 3 spreads knots.
        v.gKnotOption = chosen == 2 ? 2 : 1;
        if (v.gKnotOption == 1) spreadKnotsMethod();
        else knotAtPointMethod();
        // Both methods return only once NewOption is set, so a further pass with a newly chosen
        // method depends on this call clearing it.
        PromptMenuClass::CheckNewOption();
    }
}

// ------------------------------------------------------------ match

ASurfClass* SURFLOCAL_Match(EntData* target, EntData* surface, long edgeId, short mode)
{
    // The target may be any entity except the surface itself; only the surface to be changed must
    // be an untrimmed surface.
    if (SURF_Cast(surface) == nullptr || target == nullptr || target == surface) return nullptr;
    if (trimmed(surface)) {
        alert(kTrimmedMatch, kTrimmedMatchTitle);
        return nullptr;
    }
    ASurfClass* made = nullptr;
    if (!SURFU_MatchEdgeTangency(target, surface, edgeId, mode, &made) || made == nullptr) return nullptr;
    made->m_flags.SetSubType(ASURF_MATCH);
    // The result is linked to both parents, target first, and keeps the edge id and the mode in
    // its own block.
    LINK_AddPCLink(target, made, LINK_SURFACE_MATCH, 0, 1);
    LINK_AddPCLink(surface, made, LINK_SURFACE_MATCH, 0, 1);
    made->Block().R1 = static_cast<double>(edgeId);
    made->Block().S1 = mode;
    surface->DrawAllWindows(0);
    if (undo != nullptr) undo->InitList(text(kUndoMatch).c_str(), 1);
    ENTU_CopyLayerFonts(surface, made);
    // Recorded with 2, where replaceBy records its picked surface with 1: here the result stays
    // linked to this surface.
    surface->Undo(UNDO_FLAG, 2);
    if (thelist != nullptr) thelist->Insert(made);
    made->Undo(UNDO_REMOVE, 0);
    if (ENT_Hooks().copyRenderProps != nullptr) ENT_Hooks().copyRenderProps(surface, made);
    if (undo != nullptr) undo->CloseList();
    made->DrawAllWindows(1);
    return made;
}

void MatchSlopeUIO(short mode)
{
    SelectStruct r = surfaceRequest(PICK_PART_EDGES, true);
    r.shiftExtends = 0;
    while (NewOption == 0) {
        EntData* s = pickSurface(r, kPickMatchEdge);
        if (s != nullptr) {
            const SelectInfoStruct& rec = gSelect->Record(0);
            // The edge id is copied out now because the second pick works on the same selection.
            // It is 0 when no part was recorded.
            const long edge = rec.partIds != nullptr && rec.partCount > 0 ? rec.partIds[0] : 0;
            // Tested before the target is asked for, so the user is not sent on to a pick that
            // SURFLOCAL_Match would refuse.
            if (trimmed(s)) {
                alert(kTrimmedMatch, kTrimmedMatchTitle);
            } else {
                SelectStruct second = r;
                second.selectLevel = 2;
                // The first surface must stay selected: the target is then record 1, and fewer
                // than two records means there is no target.
                second.keepSelected = 1;
                second.pickParts = PICK_PART_OBJECTS;
                second.minCount = second.maxCount = 1;
                instruct(kPickMatchTarget);
                if (gSelect->GetSelect(second, 1, false) && NewOption == 0 && gSelect->Count() >= 2)
                    SURFLOCAL_Match(gSelect->Record(1).ent, s, edge, mode);
            }
        }
        deselectAll();
    }
}

void MatchSurfaceUIO()
{
    SurfaceToolValues& v = SURF_ToolValues();
    DropDown method(kMatchMenu, SURF_SurfaceMethod(), kMatchLabel, kMatchHelp);
    while (NewOption == 0) {
        // Method 2 of the drop-down is mode 1 of the match, and any other is mode 0. The drop-down
        // is read after the picking loop ends, so a changed method counts from the next pass.
        MatchSlopeUIO(SURF_SurfaceMethod() == 2 ? 1 : 0);
        v.SurfaceMethod = method.read(v.SurfaceMethod) == 2 ? 2.0 : 1.0;
        PromptMenuClass::CheckNewOption();
    }
}

// ------------------------------------------------------------ rebuild, untrim

ASurfClass* SURFLOCAL_Rebuild(EntData* surface)
{
    if (SURF_Cast(surface) == nullptr) return nullptr;
    EntData* result = nullptr;
    SURFU_Rebuild(surface, &result);
    ASurfClass* made = SURF_Cast(result);
    // Success is judged by the result alone. Something that is not a surface is deleted here, and
    // deleting null does nothing.
    if (made == nullptr) {
        delete result;
        return nullptr;
    }
    return replaceBy(surface, made, kUndoRebuild);
}

// Builds a new plain surface from the control points alone, so the trimming is not carried over,
// and puts it in the picked one's place.
ASurfClass* SURFLOCAL_Untrim(EntData* surface)
{
    if (SURF_Cast(surface) == nullptr) return nullptr;
    GEI_ConvertToSpline(surface);
    NurbSurfClass net;
    if (!GEI_SurfToArray(surface, &net, nullptr)) return nullptr;
    auto made = std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_PLAIN));
    if (!made || !GEI_ControlPtsToSurf(&net, made.get())) return nullptr;
    // The pointer is released because replaceBy takes over ownership, including deletion on
    // failure. Until here an early return frees the surface.
    return replaceBy(surface, made.release(), kUndoUntrim);
}

void RebuildSurfaceUIO()
{
    const SelectStruct r = surfaceRequest(PICK_PART_EDGES | PICK_PART_FACES, true);
    while (NewOption == 0) {
        if (EntData* s = pickSurface(r, kPickRebuild)) SURFLOCAL_Rebuild(s);
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

void UnTrimSurfaceUIO()
{
    const SelectStruct r = surfaceRequest(PICK_PART_EDGES | PICK_PART_FACES, true);
    while (NewOption == 0) {
        if (EntData* s = pickSurface(r, kPickUntrim)) SURFLOCAL_Untrim(s);
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

// ------------------------------------------------------------ the family

void SURF_LocalUIO()
{
    // Indexed by the palette's current item, so the order must match the palette: item 0 matches,
    // item 4 adds knots.
    static constexpr void (*kLocalTools[])() = {MatchSurfaceUIO, RebuildSurfaceUIO, UnTrimSurfaceUIO,
                                                SURFLOCAL_ElevateUIO, SURFLOCAL_AddKnotUIO};
    deselectAll();
    while (NewOption == 0) {
        short item = -1, sub = 0;
        if (surfLocal_popup != nullptr) surfLocal_popup->GetCurOption(&item, &sub);
        // Without a palette the item stays -1 and takes the branch below, which leaves the loop;
        // so does an item past the table's end.
        if (item >= 0 && item < static_cast<short>(std::size(kLocalTools))) kLocalTools[item]();
        else {
            EVT_NotImplementedYet();
            break;
        }
        if (surfLocal_popup == nullptr) break;
        surfLocal_popup->CheckNewOption();
    }
}
