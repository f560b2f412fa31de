// Drag-and-drop placement, the double-click action on the selection and
// the stroke hook.
#include "input/drop_input.h"

#include "base/globals.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "input/event_input.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

// Arms, runs and clears one drag-and-drop placement, and also handles a double-click on the
// selection and a mouse stroke under Command. A placement lives in three shared variables: mode,
// callback and user data. EVT_ActivateDragDrop fills them; HandleDragDrop, called there and from
// the input pump, negates the mode while it works and resets all three at the end. Choosing a
// target goes through EVT_DAClass::GetDragDrop, which follows the pointer while a button is down
// and leaves the object in targetEnt for the callback.
long gDragDropMode = 0;
DragCallback gDragDropTrackCB = nullptr;
unsigned long gUserData = 0;

// The kinds a dropped object may land on: solids, free-form surfaces,
// meshes, surfaces, groups and render decals.
constexpr short kDropTargetTypes[] = {4, 15, 3, 2, 22, 36};
// The grab cursor shown while a drop target is chosen.
constexpr short kGrabCursor = 114;
// Snap filter options the placed point may use whatever the user's options:
// alignments and faces (working masks).
constexpr short kAlignOption = 18, kFaceOption = 5;
// Picture objects and the display mode that draws them in draft.
constexpr unsigned char kPictureType = 26;

void repaintCurrentView()
{
    if (curview != nullptr)
        curview->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
}

void dropTarget(EntData* target)
{
    if (target == nullptr || gSelect == nullptr)
        return;
    gSelect->DeSelectOne(target, 1, 1, 1);
    target->DrawAllWindows(1);
}

} // namespace

bool EVT_ActivateDragDrop(unsigned mode, DragCallback cb, unsigned userData)
{
    // An invalid request leaves an earlier armed placement in place, and the call below still runs
    // it, so a false result does not mean that nothing ran.
    const bool valid = cb != nullptr && (mode == kDropChooseTarget || mode == kDropPlacePoint);
    if (valid) {
        gDragDropMode = static_cast<long>(mode);
        gDragDropTrackCB = cb;
        gUserData = userData;
    }
    HandleDragDrop();
    return valid;
}

// Mode 0 alone fails the test in HandleDragDrop, so the callback and user data may stay until the
// next valid request overwrites them.
void EVT_AbortDragDrop() { gDragDropMode = 0; }

long EVT_GetDragDropMode() { return gDragDropMode; }

bool HandleDragDrop()
{
    // Only an armed placement runs; one in progress (negative mode) is
    // pumping events itself.
    if (gDragDropTrackCB == nullptr || (gDragDropMode != kDropChooseTarget && gDragDropMode != kDropPlacePoint))
        return false;
    {
        EVT_DAClass action(1, 1);
        action.dragCB = gDragDropTrackCB;
        action.userData = static_cast<long>(gUserData);
        if (gDragDropMode == kDropChooseTarget) {
            gDragDropMode = -kDropChooseTarget;
            // GetDragDrop fails only without gSelect, so the callback also runs when no object was
            // chosen and must accept a null targetEnt.
            if (action.GetDragDrop())
                gDragDropTrackCB(&action, Pt3D{}, kDragReleaseDragged);
        } else {
            if (SmartCursor != nullptr) {
                SmartCursor->SetFilterOption(-kAlignOption, 1, 0);
                SmartCursor->SetFilterOption(-kFaceOption, 1, 0);
            }
            // Set before any point is read: -2 matches neither armed mode, so a nested
            // HandleDragDrop returns false. Being nonzero, it also makes EVT_GetMouse skip its
            // hot-point, trackball and last-click steps.
            gDragDropMode = -kDropPlacePoint;
            action.replaceLast = 1;
            action.markPts = 0;
            action.GetModelPoints(1);
            if (SmartCursor != nullptr)
                SmartCursor->UpdateInternalMasks();
        }
    }
    gDragDropMode = 0;
    gDragDropTrackCB = nullptr;
    gUserData = 0;
    return true;
}

bool EVT_DAClass::GetDragDrop()
{
    targetEnt = nullptr;
    if (gSelect == nullptr)
        return false;
    gSelect->DeSelect(1);
    SelectStruct settings = gSelect->defaults;
    settings.keepSelected = 1;
    settings.minCount = 0;
    settings.maxCount = 100;
    settings.setCursor = 0;
    settings.nearestToEye = 1;
    ENTSEL_SetMask(settings.typeMask, kDropTargetTypes[0], 3);
    for (short type : kDropTargetTypes)
        ENTSEL_SetMask(settings.typeMask, type, 1);

    const short savedCursor = evt_CurrentSarnixCursor;
    SYS_SetCursor(kGrabCursor);
    ENTSEL_NotifySelect(1);
    const short half = static_cast<short>((SmartCursor != nullptr ? SmartCursor->hitRadius : 12) / 2);
    // A start value off any normal screen position makes the first pass pick at once, even if the
    // pointer never moves.
    qozPoint last{-32768, -32768};
    for (;;) {
        qozPoint where{0, 0};
        short button = 0, window = -1;
        SYS_GetMousePos(where, &button, &window);
        if (button == 0 || NewOption != 0)
            break;
        // Outside the current drawing window the last target is kept, so releasing the button
        // there still delivers it.
        if (!input_internal::inCurrentDrawingWindow(window) || where == last) {
            SYS_Delay(1);
            continue;
        }
        last = where;
        // Copies are converted because last is compared with the unconverted mouse position on the
        // next pass.
        short x = where.x, y = where.y;
        SYS_GlobalToLocal(window, &x, &y);
        // With the fallback radius 12, half is 6, so a pointer at local (100, 50) gives the box
        // 94, 44, 106, 56.
        short rect[4] = {static_cast<short>(x - half), static_cast<short>(y - half), static_cast<short>(x + half),
                         static_cast<short>(y + half)};
        const uint8_t savedStatus = globals != nullptr ? globals->statusDisplayEnabled : 0;
        if (globals != nullptr)
            globals->statusDisplayEnabled = 0;
        gSelect->GetSelect(settings, rect, 1, 1, nullptr, "");
        if (globals != nullptr)
            globals->statusDisplayEnabled = savedStatus;
        EntData* picked = gSelect->Count() > 0 ? gSelect->Record(0).ent : nullptr;
        if (picked != targetEnt) {
            dropTarget(targetEnt);
            if (picked != nullptr)
                repaintCurrentView();
            targetEnt = picked;
        }
        // The pick leaves nothing selected but the target.
        for (long i = gSelect->Count() - 1; i >= 0; --i)
            if (gSelect->Record(i).ent != targetEnt)
                gSelect->RemoveFromSelectList(gSelect->Record(i).ent, 0);
    }
    if (targetEnt != nullptr) {
        if (NewOption == 0) {
            gSelect->SelectOne(targetEnt, 1, 1, 0);
        } else {
            // NewOption ended the choice, so the callback gets a null target, just as for a
            // release over nothing.
            dropTarget(targetEnt);
            targetEnt = nullptr;
        }
    }
    // EVT_SetInputCursor reads this variable, so it must be restored first.
    evt_CurrentSarnixCursor = savedCursor;
    EVT_SetInputCursor();
    ENTSEL_NotifySelect(2);
    return true;
}

bool EVT_DblClickVerify()
{
    if (input_internal::selectedCount() == 0)
        return false;
    // One picture shown suppresses the dialog for the whole selection, but the walk still visits
    // the remaining objects.
    bool pictureShown = false;
    if (thelist != nullptr) {
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = thelist->GetNext(e)) {
            EntData* entity = e->Data();
            if (entity == nullptr || entity->m_flags.selected == 0)
                continue;
            if (LINK_Activate(entity) != 0)
                continue;
            if (entity->m_flags.IsType(static_cast<EntType>(kPictureType)) && INPUT_Hooks().showPictureOnce != nullptr &&
                INPUT_Hooks().showPictureOnce(entity))
                pictureShown = true;
        }
    }
    // Without an editEntity hook, mode 1 brings up a prompt message instead of the dialog.
    if (!pictureShown)
        INPUT_EditEntity(1);
    return true;
}

short EVT_ExecuteStrokeCmd(short)
{
    // EVT_GetMouse zeroes strokesEnabled while it handles modifier gestures, so a Control and
    // Command drag is not also taken as a stroke.
    if (globals == nullptr || globals->keyState[GlobalClass::cmdKeyState] == 0 || globals->strokesEnabled == 0)
        return 0;
    if (INPUT_Hooks().strokeTrackStroke == nullptr)
        return 0;
    short start[2] = {}, end[2] = {};
    long code = 0;
    if (!INPUT_Hooks().strokeTrackStroke(start, end, &code))
        return 0;
    // A tracked stroke counts as handled even when no hook processes its code.
    if (INPUT_Hooks().strokeProcessCode != nullptr)
        INPUT_Hooks().strokeProcessCode(start, end, code);
    return 1;
}
