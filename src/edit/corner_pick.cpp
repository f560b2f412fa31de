// The pick of a corner's two curves, its Shift-key closest-curve pick and
// its invert-mode feedback.
#include "edit/corner_pick.h"

#include <iterator>
#include <string>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "commands/palette.h"
#include "display/view.h"
#include "entities/core/entity_utils.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/g2d.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

// Turns mouse events into a checked pair of curves for the corner commands. CORNER_Get2Curves
// drives it: it resets the shared pick state, installs FilletSpecifyPoint as the Shift hook, then
// loops on CORNER_NextPickEvent for each curve. The hook has no access to the pick's locals, so it
// passes its result through gCurve1, gCurve2, gSelPts and gShiftPair, and ends the loops with
// gCurveAbort. The feedback is erased and the hook removed before the pair is validated.
CurveClass* gCurve1 = nullptr;
CurveClass* gCurve2 = nullptr;
short gCurveAbort = 0;
long lastFilletID = -2;
PopUpClass* savePopup = nullptr;
Pt3D gSelPts[3];
int gTrimOpt = 3;

namespace {

using curvetools::text;

// The palettes that run a pick: the corner palette and the trim palette,
// with the items that make a fillet, a chamfer or a corner trim.
constexpr short kCornerPalette = 9, kTrimPalette = 10;
// These repeat the order of CORNER_ItemFillet2 to CORNER_ItemChamferAngle and must change with it,
// since both are compared with what GetCurOption reports.
constexpr short kCornerFillet2 = 0, kCornerFillet3 = 1, kCornerChamfer = 2, kCornerChamferAngle = 3;
constexpr short kTrimCorner = 4, kTrimFirst = 0;

// The cursors of the second pick by kind (0: keep the cursor).
constexpr short kSecondPickCursor[] = {93, 96, 99, 101, 60};
// The Shift pick's cursors and instructions.
constexpr short kShiftCursorChamfer = 94, kShiftCursorFillet = 91, kShiftCursorTrim = 97;
constexpr unsigned kShiftTextChamfer = 2091, kShiftTextFillet = 610, kShiftTextTrim = 5290;
// The checks' texts and the titles they carry.
constexpr unsigned kNotPlanar = 2094, kNotOnePlane = 5321, kGroupMember = 3430;
constexpr unsigned kTitleChamfer = 5323, kTitleChamferAngle = 5324, kTitleFillet = 609, kNoTitle = 0;
// The half size of the marker, in pixels.
constexpr short kMarker = 4;

// Whether the Shift pick of the current pick found its pair.
bool gShiftPair = false;

// Without a palette the id is -1, which matches neither palette, so such a pick gets no Shift hook
// and no title.
short paletteOf(const PopUpClass* palette) { return palette != nullptr ? palette->PaletteId() : -1; }
// Without a palette this gives 0, which is also a real item (kCornerFillet2, kTrimFirst), so the
// palette id has to be tested along with it.
short itemOf(const PopUpClass* palette)
{
    short item = 0, sub = 0;
    if (palette != nullptr) palette->GetCurOption(&item, &sub);
    return item;
}

bool shiftPicks(short paletteId, short item)
{
    return (paletteId == kCornerPalette && (item == kCornerFillet2 || item == kCornerChamfer)) ||
           (paletteId == kTrimPalette && (item == kTrimFirst || item == kTrimCorner));
}

unsigned titleOf(short paletteId, short item)
{
    // Item numbers repeat between palettes: item 0 is Fillet 2 in one and kTrimFirst in the other,
    // so the palette decides first.
    if (paletteId != kCornerPalette) return kNoTitle;
    switch (item) {
    case kCornerChamfer: return kTitleChamfer;
    case kCornerChamferAngle: return kTitleChamferAngle;
    case kCornerFillet2: return kTitleFillet;
    default: return kNoTitle;
    }
}

// Null for an object that is not a curve; the pick loops treat that like nothing under the cursor.
CurveClass* asCurve(EntData* e) { return curvetools::isCurve(e) ? dynamic_cast<CurveClass*>(e) : nullptr; }

Pt3D middle(const Pt3D& a, const Pt3D& b) { return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }

// Inverting the same pixels twice restores them. Each use must be followed by copyPen, or later
// drawing would invert too.
void invertPen() { G2D_pendrawmode(2, 1, 1); }
void copyPen() { G2D_pendrawmode(1, 1, 1); }

} // namespace

CornerPickEvent CORNER_NextPickEvent()
{
    CornerPickEvent ev;
    Pt3D pts[2];
    long count = 1;
    // Starts as no button, so an event that reports none counts as released.
    short button = kNoButton;
    EVT_GetModelPts(&count, pts, 2, 0, &button, 0, nullptr);
    ev.point = pts[0];
    ev.buttonDown = button == kPrimaryButton;
    if (SmartCursor != nullptr) {
        ev.curve = asCurve(SmartCursor->GetSnapEntity());
        ev.snapCurve = asCurve(SmartCursor->GetSnapCurve());
    }
    return ev;
}

// Erasing means calling this again with the same two points under the same view, because the
// window coordinates are worked out anew at each call.
void DrawSelectStrip(Pt3D from, Pt3D to, short)
{
    if (curview == nullptr) return;
    short h1 = 0, v1 = 0, h2 = 0, v2 = 0;
    curview->ModToWin(from, &h1, &v1);
    curview->ModToWin(to, &h2, &v2);
    invertPen();
    G2D_StripLine(h1, v1, h2, v2);
    copyPen();
}

void DrawSelectMarker(Pt3D at)
{
    if (curview == nullptr) return;
    short h = 0, v = 0;
    curview->ModToWin(at, &h, &v);
    invertPen();
    // For a point at window position (100, 50) the corners are (96, 54), (100, 46) and (104, 54).
    G2D_line2d(h - kMarker, v + kMarker, h, v - kMarker);
    G2D_line2d(h, v - kMarker, h + kMarker, v + kMarker);
    G2D_line2d(h + kMarker, v + kMarker, h - kMarker, v + kMarker);
    copyPen();
}

short FilletSpecifyPoint(short)
{
    const long state = globals != nullptr ? globals->keyState[GlobalClass::shiftKeyState] : 0;
    if (state == -1) {
        PROMPT_Message(kPromptRestore, 0, "");
        if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(-SK_OnCurve, 0);
        return 1;
    }
    // State 0 means no key to act on. A state equal to lastFilletID was already handled, so
    // repeated calls for one key press select only once.
    if (state == 0 || state == lastFilletID) return 1;
    lastFilletID = state;
    if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(-100, 0);
    const short paletteId = paletteOf(savePopup), item = itemOf(savePopup);
    if (paletteId == kCornerPalette && (item == kCornerFillet3 || item == kCornerChamfer)) {
        EVT_SetSarnixCursor(kShiftCursorChamfer);
        PROMPT_Message(kPromptInformation, 0, text(kShiftTextChamfer).c_str());
    } else if (paletteId == kCornerPalette && item == kCornerFillet2) {
        EVT_SetSarnixCursor(kShiftCursorFillet);
        PROMPT_Message(kPromptInformation, 0, text(kShiftTextFillet).c_str());
    } else if (paletteId == kTrimPalette && item == kTrimCorner) {
        EVT_SetSarnixCursor(kShiftCursorTrim);
        PROMPT_Message(kPromptInformation, 0, text(kShiftTextTrim).c_str());
    }
    if (gSelect != nullptr) {
        // Works on a copy, so the limit of two records does not stay in the selection's defaults.
        SelectStruct req = gSelect->defaults;
        req.maxCount = 2;
        if (gSelect->GetClosestSelect(req, 1) && gSelect->Count() > 1) {
            CurveClass* a = asCurve(gSelect->Record(0).ent);
            CurveClass* b = asCurve(gSelect->Record(1).ent);
            // Nothing is stored unless both records are curves, so a failed Shift pick leaves the
            // mouse pick's curves as they were.
            if (a != nullptr && b != nullptr) {
                gCurve1 = a;
                gCurve2 = b;
                gSelPts[0] = gSelect->Record(0).points[0];
                gSelPts[1] = gSelect->Record(1).points[0];
                gShiftPair = true;
            }
        }
    }
    // The pick's loops end, whether or not a pair was found.
    gCurveAbort = 1;
    return 1;
}

short CORNER_Get2Curves(short kind, SelectStruct*, CurveClass** curves, Pt3D* cornerPick, Pt3D* picks,
                        const char* trimPrompt, const char* noTrimPrompt, PopUpClass* palette)
{
    if (curves == nullptr || cornerPick == nullptr || picks == nullptr) return 0;
    picks[0] = picks[1] = Pt3D(0, 0, 0);
    if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(-SK_OnCurve, 0);
    gCurve1 = gCurve2 = nullptr;
    gCurveAbort = 0;
    lastFilletID = -2;
    gShiftPair = false;
    const short paletteId = paletteOf(palette), item = itemOf(palette);
    savePopup = palette;
    if (globals != nullptr) {
        // The hook reads savePopup, gCurveAbort and lastFilletID, so they are set before it is
        // installed. Clearing the key state keeps an earlier Shift press from acting on this pick.
        globals->SetExecuteWhenShiftHit(shiftPicks(paletteId, item) ? FilletSpecifyPoint : nullptr);
        globals->keyState[GlobalClass::shiftKeyState] = 0;
    }

    // The first curve: the one under the cursor when the button goes down.
    CornerPickEvent ev;
    while (NewOption == 0 && gCurveAbort == 0 && gCurve1 == nullptr) {
        ev = CORNER_NextPickEvent();
        // The abort flag is tested again after the event because the hook may have stored its own
        // pair meanwhile, which this assignment would overwrite.
        if (ev.buttonDown && gCurveAbort == 0 && ev.curve != nullptr) gCurve1 = ev.curve;
    }
    picks[0] = picks[1] = ev.point;

    // The second: pressed on (or dragged onto) and let go there.
    bool marker = false, strip = false;
    Pt3D shown = picks[0];
    if (NewOption == 0 && gCurveAbort == 0) {
        DrawSelectMarker(picks[0]);
        marker = true;
        // CORNER_PickChamfer, 1, gives cursor 96; a kind outside 0 to 4 leaves the cursor alone.
        if (kind >= 0 && kind < static_cast<short>(std::size(kSecondPickCursor)))
            EVT_SetSarnixCursor(kSecondPickCursor[kind]);
        if (trimPrompt != nullptr && noTrimPrompt != nullptr)
            curvetools::prompt(gTrimOpt == 3 ? trimPrompt : noTrimPrompt);
        bool complete = false;
        while (NewOption == 0 && gCurveAbort == 0 && !complete) {
            ev = CORNER_NextPickEvent();
            // The old strip goes before the new one is drawn, using the end kept in shown; on the
            // first pass there is none to remove.
            if (strip) DrawSelectStrip(picks[0], shown, 0);
            DrawSelectStrip(picks[0], ev.point, 0);
            strip = true;
            shown = ev.point;
            // While the button is down, gCurve2 follows the cursor and is cleared over empty space
            // or over the first curve. A release therefore completes the pick only on a different
            // curve; otherwise the loop waits for another press.
            if (ev.buttonDown && gCurveAbort == 0)
                gCurve2 = ev.curve != nullptr && ev.curve != gCurve1 ? ev.curve : nullptr;
            else if (!ev.buttonDown && gCurve2 != nullptr)
                complete = true;
        }
        picks[1] = shown;
    }
    // Every way out takes the feedback off the screen again.
    if (strip) DrawSelectStrip(picks[0], shown, 0);
    // The flag matters: drawing a marker that is not on screen would add one instead of removing
    // it.
    if (marker) DrawSelectMarker(picks[0]);

    if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
    // Removed before the first return below, so a Shift press after the pick cannot replace the
    // curves.
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    // A new tool choice discards even a completed pair.
    if (NewOption != 0 || gCurve1 == nullptr || gCurve2 == nullptr || gCurve1 == gCurve2) return 0;
    // The picks are still equal when the second loop never ran, as after a Shift pick during the
    // first; the points then come from gSelPts.
    if (!curvetools::differ(picks[0], picks[1])) {
        picks[0] = gSelPts[0];
        picks[1] = gSelPts[1];
    }
    const std::string title = text(titleOf(paletteId, item));
    const struct {
        bool fails;
        unsigned message;
    } checks[] = {
        {!CURVE_IsPlanar(gCurve1) || !CURVE_IsPlanar(gCurve2), kNotPlanar},
        {!CURVE_AreCoplanar(*gCurve1, *gCurve2), kNotOnePlane},
        {gCurve1->m_flags.ownerKind == 2 || gCurve2->m_flags.ownerKind == 2, kGroupMember},
    };
    // Only the first failure is reported: a pair with a non-planar curve shows kNotPlanar,
    // whatever the later checks say.
    for (const auto& check : checks) {
        if (!check.fails) continue;
        SYS_AlertDialog(1, text(check.message).c_str(), title.c_str());
        return 0;
    }
    qozList both;
    both.Add(gCurve1);
    both.Add(gCurve2);
    Pt3D normal;
    // Without a common normal the pick fails with no message. The caller's curves are written only
    // after this point, whereas picks may already have changed on a failed pick.
    if (!GEOMU_NormFromList(&both, &normal)) return 0;
    curves[0] = gCurve1;
    curves[1] = gCurve2;
    // The Shift pick's own points when it found the pair; otherwise (also
    // when it found fewer than two curves) the middle of the mouse picks.
    *cornerPick = gShiftPair ? middle(gSelPts[0], gSelPts[1]) : middle(picks[0], picks[1]);
    return 1;
}
