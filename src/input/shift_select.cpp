// The Shift extension of the selection, the closest-curve pick and the name
// tracker.
#include "input/shift_select.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "entities/curves/entity_projection.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/dialog.h"

short ShiftKeyHit = 0;
long lastShiftID = -2;
long lastExtendID = -2;
short gAbort = 0;
short gCAbort = 0;

namespace {

// The Shift hint of the prompt, and the note shown while Shift extends.
constexpr unsigned kShiftHint = 912;
constexpr unsigned kExtendingNote = 891;

// Presses last handled by the tools' hook and by the closest-curve pick's.
long lastOptionID = -2;
long lastClosestID = -2;

long shiftState() { return globals != nullptr ? globals->keyState[GlobalClass::shiftKeyState] : 0; }

void prompt(short kind, const char* text)
{
    DLGC_PromptMessage(kind, 0, text);
}

void setShiftHook(KeyHook hook)
{
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(hook);
}

std::string promptText()
{
    return ENT_Hooks().promptInstruction != nullptr ? ENT_Hooks().promptInstruction() : std::string();
}

// Releasing Shift (or Shift up) ends the loop: `flag` is raised; a new
// press is remembered in `last`.
short abortOnRelease(short& flag, long& last)
{
    const long state = shiftState();
    if (state == 0 || state == -1) {
        prompt(5, nullptr);
        flag = 1;
        return 0;
    }
    if (state != last) {
        last = state;
        flag = 0;
        return 2;
    }
    return 0;
}

// The view-plane distance of two view points.
double planeDistance(const Pt3D& a, const Pt3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

Pt3D toView(const Pt3D& model)
{
    Pt3D p = model;
    curview->ModToView(1, &p);
    return p;
}

} // namespace

short CheckShiftKey(short)
{
    std::string text = promptText();
    const std::string hint = ISTR_Text(kShiftHint);
    if (!hint.empty()) {
        const size_t at = text.find(hint);
        if (at != std::string::npos) text.erase(at, hint.size());
    }
    const long state = shiftState();
    if (state == -1) {
        const std::string withHint = text + hint;
        prompt(2, withHint.c_str());
        ShiftKeyHit = 0;
        return 0;
    }
    if (state != lastShiftID) {
        lastShiftID = state;
        ShiftKeyHit = 1;
        prompt(2, text.c_str());
        return 2;
    }
    return 0;
}

short ENTSEL_ExtendSelectOptions(short)
{
    const long state = shiftState();
    if (state == -1) {
        prompt(5, nullptr);
        return 0;
    }
    if (state == lastOptionID) return 0;
    lastOptionID = state;
    if (SmartCursor != nullptr) SmartCursor->InitCursor(1);
    const std::string note = ISTR_Text(kExtendingNote);
    prompt(4, note.c_str());
    SelectClass::ShiftSelect();
    return 2;
}

short ENTSEL_AbortExtend(short) { return abortOnRelease(gAbort, lastExtendID); }

short ENTSEL_AbortClosest(short) { return abortOnRelease(gCAbort, lastClosestID); }

void ENTSEL_ResetShiftState()
{
    ShiftKeyHit = 0;
    lastShiftID = lastExtendID = lastOptionID = lastClosestID = -2;
    gAbort = gCAbort = 0;
}

// ---- The name tracker ----

void SelectClass::SelectTracker(short, short x, short y)
{
    const short nameX = static_cast<short>(x + 5), nameY = static_cast<short>(y - 5);
    if (trackedX != -1 && trackedX == nameX && trackedY == nameY) return;
    if (curview != nullptr && SmartCursor != nullptr) {
        Pt3D p;
        curview->WinToMod(x, y, &p.x, &p.y, &p.z);
        if (cp != nullptr) cp->ModToCon(p, &p);
        SmartCursor->snapEntity = nullptr;
        // The projections start from the engine's current point.
        SmartCursor->curSnap.point = p;
        Pt3D pts[SNAP_OPTION_COUNT];
        short found[SNAP_OPTION_COUNT] = {};
        long best = 10000000;
        pts[0] = p;
        SmartCursor->FindProjectedSnaps(x, y, pts, found, &best);
    }
    if (trackedX != -1) {
        G2D_DrawTextXOR(trackedX, trackedY, trackedName, 0);
        trackedX = -1;
    }
    EntData* under = SmartCursor != nullptr ? SmartCursor->snapEntity : nullptr;
    if (under == nullptr) return;
    char name[sizeof trackedName] = {};
    under->GetName(name, static_cast<short>(sizeof name));
    std::strncpy(trackedName, name, sizeof trackedName - 1);
    trackedName[sizeof trackedName - 1] = '\0';
    G2D_DrawTextXOR(nameX, nameY, trackedName, 0);
    trackedX = nameX;
    trackedY = nameY;
}

// ---- The extension loop and the closest-curve pick ----

void SelectClass::ShiftSelect()
{
    if (gSelect == nullptr) return;
    if (globals != nullptr) globals->cursorId = 0;
    SetSelectCursor(LastSelect);
    gAbort = 0;
    lastExtendID = -2;
    setShiftHook(ENTSEL_AbortExtend);
    while (NewOption == 0 && gAbort == 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
        if (button != 1) continue;
        short rect[4] = {};
        short isClick = 0;
        if (!EVT_GetArea(&rect[0], &rect[1], &rect[2], &rect[3], 2, &isClick) || NewOption != 0 || window == -1)
            continue;
        // One pick over the rectangle with the last request's settings; a
        // click toggles the object under it, a box toggles what it holds.
        // The pick tells the selection's dependants of its change.
        gSelect->GetSelect(LastSelect, rect, isClick != 0 ? 1 : 0, 1, nullptr, "");
        SetSelectCursor(LastSelect);
        while (SYS_ButtonHit() != 0) {
        }
    }
    EVT_SetCursor(2, 0, 0);
    setShiftHook(ENTSEL_ExtendSelectOptions);
}

bool SelectClass::GetClosestSelect(const SelectStruct& req, short)
{
    gCAbort = 0;
    SetCount(0);
    setShiftHook(ENTSEL_AbortClosest);
    // Room for the point and the candidate after it.
    Pt3D pts[2];
    long count = 0;
    do {
        count = 1;
        short button = 0;
        EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
    } while (count < 1 && NewOption == 0 && gCAbort == 0);
    if (NewOption == 0 && count >= 1) ENTSEL_RankClosestCurves(req, pts[0]);
    setShiftHook(nullptr);
    if (NewOption == 0)
        while (SYS_ButtonHit() != 0) {
        }
    if (NewOption == 101) NewOption = 0;
    G2D_pendrawmode(2, 1, 1);
    return Count() >= 1 && NewOption == 0 && gCAbort == 0;
}

long ENTSEL_RankClosestCurves(const SelectStruct& req, const Pt3D& point)
{
    if (gSelect == nullptr) return 0;
    gSelect->SetCount(0);
    if (thelist == nullptr || curview == nullptr) return 0;
    if (globals != nullptr && globals->extentsDirty != 0) ENTLIST_UpdateWindowExtents(1);
    struct Ranked {
        EntData* curve;
        Pt3D near;
        double distance;
    };
    std::vector<Ranked> ranked;
    const Pt3D at = toView(point);
    // From the last object made to the first: of curves at the same
    // distance, the later one made comes first.
    for (EntListElement* el = thelist->GetLast(); el != nullptr; el = el->Prev()) {
        EntData* e = el->Data();
        if (e == nullptr || e->ClassType() != 1) continue;
        const FlagData& f = e->m_flags;
        if ((!f.shown && !req.pickHidden) || (f.locked && !req.pickLocked) || f.ownerKind != 0 || f.deleted)
            continue;
        if (!ENTSEL_CheckMask(e, req, 0)) continue;
        if (layerlist != nullptr && !layerlist->IsVisible(e->LayerId())) continue;
        if (e->Extents() == nullptr) continue;
        Pt3D near;
        if (GEOMU_ViewProjectPoint(e, point, &near) == 0) {
            // Seen end-on: the nearer end in the view, the start on a tie.
            Pt3D start, end;
            e->CalcOnePoint(1, 0.0, &start, nullptr);
            e->CalcOnePoint(1, 1.0, &end, nullptr);
            near = planeDistance(toView(end), at) < planeDistance(toView(start), at) ? end : start;
        }
        ranked.push_back({e, near, planeDistance(toView(near), at)});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.distance < b.distance; });
    long partSlot = -1;
    for (const Ranked& r : ranked) {
        SelectInfoStruct rec;
        SelectClass::InitDefaultInfo(&rec);
        rec.partIds = &partSlot;
        rec.partCapacity = 1;
        rec.partIds[0] = -1;
        rec.ent = r.curve;
        rec.points[0] = r.near;
        rec.drawNow = 0;
        const long before = gSelect->Count();
        // The table is a sorted list here: no object is flagged selected.
        gSelect->entsel_AddSelect(0, &rec, r.curve->m_flags.selected, 1);
        if (gSelect->Count() == before) break;
    }
    return gSelect->Count();
}
