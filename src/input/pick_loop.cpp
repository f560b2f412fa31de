// The interactive selection loop that tools wait in, and the cursors of
// selection.
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/pick_loop.h"
#include "input/selection.h"
#include "input/shift_select.h"
#include "input/snap_engine.h"
#include "platform/g2d.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kShiftHintString = 912;
// The cursor of a selection whose type mask filters something out.
constexpr unsigned char kFilteredSelectCursor = 11;

std::string promptInstruction()
{
    return ENT_Hooks().promptInstruction != nullptr ? ENT_Hooks().promptInstruction() : std::string();
}

long shiftState() { return globals != nullptr ? globals->keyState[GlobalClass::shiftKeyState] : 0; }

void setShiftHook(KeyHook hook)
{
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(hook);
}

// The next selection loop is one pick of a collection (ENTSEL_CollectPick);
// the loop takes the flag at its start, so that a loop nested in it is not.
bool nextPickCollects = false;

}  // namespace

void SetSelectCursor(const SelectStruct& req)
{
    if (!req.setCursor) return;
    bool filtered = false;
    for (unsigned char on : req.typeMask)
        if (on == 0) filtered = true;
    EVT_SetCursor(1, filtered ? kFilteredSelectCursor : 0, 0);
}

void SelectClass::endPick(const SelectStruct& req, short savedActive)
{
    G2D_pendrawmode(2, 1, 1);
    selectActive = savedActive;
    if (req.setCursor) EVT_SetCursor(2, 0, 0);
}

void SelectClass::beginPick(const SelectStruct& req)
{
    if (globals != nullptr && globals->extentsDirty != 0) ENTLIST_UpdateWindowExtents(1);
    pickDialogShown = 0;
    // A pick in the drawing makes the selection its own: it no longer names
    // the faces of a feature picked in the design explorer.
    faceIdsValid = 0;
    selectActive = 1;
    LastSelect = req;
    evt_CurrentSarnixCursor = 0;
    SetSelectCursor(req);
}

bool SelectClass::GetSelect(SelectStruct& request, short, bool pollRelease)
{
    const bool collecting = nextPickCollects;
    nextPickCollects = false;
    if (busy) return false;
    busy = 1;
    ENTSEL_NotifySelect(1);

    // 2. What the loop changes and puts back.
    const short startWindow = globals != nullptr ? globals->curWindowId : -1;
    long startCount = Count();
    const short savedSnaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    const unsigned char savedFilter = SmartCursor != nullptr ? SmartCursor->selFilter : 0;
    const short savedActive = selectActive;
    SelectStruct req = request;
    if (SmartCursor != nullptr) {
        SmartCursor->EnableSnaps(0, req.snapsWhilePicking);
        if (req.searchAll) SmartCursor->selFilter = 0;
    }
    beginPick(req);
    ShiftKeyHit = 0;

    // 5. The Shift hint.
    const std::string savedPrompt = promptInstruction();
    if (req.maxCount > 1 && req.shiftExtends) {
        setShiftHook(CheckShiftKey);
        const std::string withHint = savedPrompt + ISTR_Text(kShiftHintString);
        DLGC_PromptMessage(1, 0, withHint.c_str());
    }
    lastShiftID = -2;

    // 6. The objects already flagged may stand for the answer.
    bool answered = false;
    if (req.usePreselected && thelist != nullptr) {
        clearTable();
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* ent = el->Data();
            if (ent == nullptr || ent->m_flags.selected == 0) continue;
            if (!ent->CheckFlags()) {
                ent->m_flags.selected = 0;
                continue;
            }
            SelectInfoStruct rec;
            long ids[kSelectStartPartIds];
            rec.partIds = ids;
            rec.partCapacity = kSelectStartPartIds;
            InitDefaultInfo(&rec);
            rec.ent = ent;
            rec.drawNow = 0;
            entsel_AddSelect(0, &rec, 1, 0);
        }
        answered = Count() > 0;
    }

    // 7. The loop.
    bool firstPick = true;
    while (!answered) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = kNoInputKey;
        EVT_GetMouse(&x, &y, &key, &button, pollRelease ? 2 : 0, &window);
        if (collecting && key == kReturnKey && NewOption == 0) break;
        if (button == kPrimaryButton && NewOption == 0) {
            short rect[4] = {0, 0, 0, 0};
            short isClick = 0;
            if (EVT_GetArea(&rect[0], &rect[1], &rect[2], &rect[3], 2, &isClick) && NewOption == 0) {
                if (useChooser && chooser != nullptr && chooser->choose != nullptr) {
                    const short index = chooser->choose();
                    if (index >= 0 && index < static_cast<short>(chooser->settings.size())) {
                        req = chooser->settings[static_cast<size_t>(index)];
                        LastSelect = req;
                    }
                }
                if (globals != nullptr && globals->extentsDirty != 0) ENTLIST_UpdateWindowExtents(1);
                if (firstPick && req.selectLevel == 1 && !collecting) {
                    DeSelect(1);
                    startCount = 0;
                }
                if (curview != nullptr) {
                    double box[4];
                    pickBox(rect, box);
                    if (isClick) SelectSingleObject(rect, box, req, req.selectLevel, nullptr, "");
                    else SelectMultipleObjects(box, req);
                }
                firstPick = false;
            }
        }
        if (ShiftKeyHit) {
            if (NewOption == 101) NewOption = 0;
            if (NewOption != 0) break;
            continue;
        }
        if (shiftState() == 0 && req.singlePass) break;
        if ((button != 0 || req.minCount != 0 || Count() != 0) && Count() - startCount >= req.minCount) break;
        if (NewOption != 0) break;
    }

    // 8. and 9. Putting back what the loop changed.
    if (NewOption == 101) NewOption = 0;
    if (req.clearAtEnd) {
        DeSelect(1);
        startCount = 0;
    }
    setShiftHook(nullptr);
    if (SmartCursor != nullptr) {
        SmartCursor->EnableSnaps(0, savedSnaps);
        SmartCursor->selFilter = savedFilter;
    }
    // A new tool chosen after the first pick emptied the table leaves it
    // empty: the objects it held were deselected, so giving the table back
    // its old count would list objects their flags no longer call selected.
    endPick(req, savedActive);
    ENTSEL_NotifySelect(2);

    // 10. The answer.
    const bool sameWindow = globals == nullptr || globals->curWindowId == startWindow;
    const bool done = sameWindow && (Count() > 0 || req.minCount == 0) && NewOption == 0;
    busy = 0;
    return done;
}

short ENTSEL_CollectPick(SelectStruct request)
{
    if (gSelect == nullptr) return -1;
    const long before = gSelect->Count();
    nextPickCollects = true;
    const bool done = gSelect->GetSelect(request, 0, false);
    nextPickCollects = false;
    if (!done || NewOption != 0) return -1;
    // The loop ends only when the table grew by the request's minimum, or
    // on Return.
    return gSelect->Count() > before ? 1 : 0;
}

bool SelectClass::GetSelect(SelectStruct& req, short ignored, SelectSmartVal& settings)
{
    useChooser = 1;
    chooser = &settings;
    const bool done = GetSelect(req, ignored, false);
    useChooser = 0;
    chooser = nullptr;
    return done;
}
