/*
 * Copies attributes from one picked entity to others in a two-stage pick loop. ENTLIST_EyeDrop
 * takes a source through pickSource, then dropOnTargets keeps picking targets and hands them to
 * ENTLIST_EyeDropApply until a pick comes back empty or a reset is flagged. The selection table
 * carries the targets between these steps, so each step empties it before the next pick. The
 * filters dialog writes entlist_EDFlags directly and each drop reads it, so a click in the dialog
 * counts from the next drop on.
 */
#include "tools/entities/eye_dropper.h"

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/selection/selection_tool.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

qozEyeDropFlags entlist_EDFlags;
short gResetDropper = 0;
qozEyeDropperFiltersDlgC* entlist_pEyeDropDlg = nullptr;

namespace {

constexpr unsigned kPickTargets = 3098;
constexpr unsigned kPickSource = 3099;
constexpr unsigned kAllOffNote = 3100;
constexpr unsigned kAllOffTitle = 3101;
constexpr unsigned kUndoName = 3102;
constexpr unsigned kDialogTitle = 3568;
constexpr unsigned kDialogId = 100;
constexpr unsigned kPenBox = 101, kColourBox = 102, kRenderBox = 103, kLayerBox = 104;
constexpr unsigned kBoxFlags = 0x10000000;
constexpr unsigned kModelessFlags = 0x8000000;
constexpr short kMostTargets = 1000;

struct BoxRow {
    unsigned id, text;
    qozRect bounds;
};
// The layer box stands above the render box. The dialog is wide enough for
// its whole title.
constexpr BoxRow kBoxes[] = {
    {kPenBox, 3569, {8, 1, 158, 16}},
    {kColourBox, 3570, {8, 16, 158, 31}},
    {kLayerBox, 3571, {8, 31, 158, 46}},
    {kRenderBox, 3572, {8, 46, 158, 61}},
};

void prompt(unsigned entry)
{
    const std::string text = ISTR_Text(entry);
    DLGC_PromptMessage(kPromptInstruction, 0, text.c_str());
}

void openUndo()
{
    if (ENT_Hooks().undoInitList != nullptr) ENT_Hooks().undoInitList(ISTR_Text(kUndoName).c_str());
}

void closeUndo()
{
    if (ENT_Hooks().undoCloseList != nullptr) ENT_Hooks().undoCloseList();
}

bool allOff(const qozEyeDropFlags& f)
{
    return f.copyPen == 0 && f.copyColor == 0 && f.copyRender == 0 && f.copyLayer == 0;
}

short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

// The selection tool still shows its first item on the 2D tool palette.
bool selectionToolCurrent()
{
    // Without the toolsOption hook both values stay 0, so the answer is yes.
    const SelectionToolHooks& h = ENTSEL_SelectionToolHooks();
    short option = 0, sub = 0;
    if (h.toolsOption != nullptr) h.toolsOption(&option, &sub);
    return option == 0;
}

void setHooks(bool on)
{
    if (globals == nullptr) return;
    globals->SetExecuteWhenOptionHit(on ? EyeDropOptionsCallback : nullptr);
    globals->SetExecuteWhenShiftHit(nullptr);
}

// The objects of the selection table, once each, in selection order.
std::vector<EntData*> targets()
{
    // The table can hold several records for one entity; a null record is passed over by counting
    // it as already seen. The result is a separate list, so the drop does not depend on the table
    // while it changes entities.
    std::vector<EntData*> out;
    for (long i = 0; gSelect != nullptr && i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        bool seen = e == nullptr;
        for (EntData* o : out) seen = seen || o == e;
        if (!seen) out.push_back(e);
    }
    return out;
}

// The source's pen, but for the target's own colour.
void copyPen(const EntData* source, EntData* target)
{
    // Assigning the pen overwrites the colour held in it, so the colour is read first and put
    // back. With a red source and a blue target, the target stays blue but takes the other pen
    // settings; only the colour switch makes it red.
    const RGB8 own = target->m_flags.pen.GetRGB();
    target->m_flags.pen = source->m_flags.pen;
    target->m_flags.pen.SetRGB(own);
}

// One source pick: true with the source, false when the pick ended without
// one (a new tool, or nothing picked).
bool pickSource(EntData** source)
{
    // A reset asked for earlier is met by this new pick; left raised, it would discard the first
    // targets.
    gResetDropper = 0;
    if (globals != nullptr) {
        globals->keyState[GlobalClass::cmdKeyState] = 0;
        globals->keyState[GlobalClass::optionKeyState] = 0;
    }
    setHooks(true);
    prompt(kPickSource);
    if (gSelect == nullptr) return false;
    gSelect->DeSelect(1);
    SelectStruct req = gSelect->defaults;
    req.minCount = 1;
    req.maxCount = 1;
    req.shiftExtends = 0;
    const bool picked = gSelect->GetSelect(req, 1, false);
    *source = picked && gSelect->Count() > 0 ? gSelect->Record(0).ent : nullptr;
    // The source leaves the selection here, so that the target picks start from an empty table.
    gSelect->DeSelect(1);
    return *source != nullptr && NewOption == 0;
}

// Target picks onto one source until the user starts over or leaves.
void dropOnTargets(EntData* source)
{
    // gSelect is used unchecked below because pickSource succeeds only when it exists. The window
    // is remembered to tell a switch of drawing window from a change of tool.
    short window = currentWindow();
    while (true) {
        prompt(kPickTargets);
        SelectStruct req = gSelect->defaults;
        // Zero lets the pick end empty, which is how the user leaves this source.
        req.minCount = 0;
        req.maxCount = kMostTargets;
        req.shiftExtends = 1;
        gSelect->GetSelect(req, 1, false);
        if (gSelect->Count() == 0) {
            // Another drawing window made current while the selection tool
            // stays: the source goes on to that document.
            if (NewOption != 0 && gResetDropper == 0 && currentWindow() != window && selectionToolCurrent()) {
                // Clearing the flag keeps both this loop and the one in ENTLIST_EyeDrop alive; the
                // new window becomes the reference for the next switch.
                NewOption = 0;
                window = currentWindow();
                continue;
            }
            return;
        }
        // The source may belong to the document that was closed, so the picked targets are let go
        // without touching it.
        if (gResetDropper != 0) {
            gSelect->DeSelect(1);
            return;
        }
        ENTLIST_EyeDropApply(source);
    }
}

} // namespace

// Keeps a reference to the caller's switches, not a copy, so they must outlive the dialog.
qozEyeDropperFiltersDlgC::qozEyeDropperFiltersDlgC(qozEyeDropFlags& flags, unsigned userData, unsigned dialogFlags)
    : qozDialog(kDialogId, ISTR_Text(kDialogTitle).c_str(), {251, 129, 411, 192}, dialogFlags, userData,
                "Eye Dropper Filter"),
      m_flags(flags)
{
    RestorePosition(0x10000000, 0);
    for (const BoxRow& row : kBoxes)
        AddControl(new qozCheckBtnControl(this, row.id, kBoxFlags, ISTR_Text(row.text).c_str(), row.bounds));
}

qozEyeDropperFiltersDlgC::~qozEyeDropperFiltersDlgC()
{
    SavePosition();
    if (entlist_pEyeDropDlg == this) entlist_pEyeDropDlg = nullptr;
}

// The dispatch, the initial state and the clicks all find their switch here; null means the id is
// not a box. The init handler dereferences the result unchecked, so a new row in kBoxes needs a
// case here.
int16_t* qozEyeDropperFiltersDlgC::switchOf(unsigned id) const
{
    switch (id) {
    case kPenBox: return &m_flags.copyPen;
    case kColourBox: return &m_flags.copyColor;
    case kRenderBox: return &m_flags.copyRender;
    case kLayerBox: return &m_flags.copyLayer;
    default: return nullptr;
    }
}

void qozEyeDropperFiltersDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kDialogId) evtDLG_EyeDropperFilters(event);
    else if (switchOf(id) != nullptr) evtCHK_EyeDropperFilter(id, event);
    else qozDialog::DispatchEvent(id, event);
}

void qozEyeDropperFiltersDlgC::evtDLG_EyeDropperFilters(qozEvent& event)
{
    if (event.reason != EVT_DLG_INIT) {
        qozDialog::DispatchEvent(kDialogId, event);
        return;
    }
    for (const BoxRow& row : kBoxes)
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(row.id)); box != nullptr) {
            box->SetChecked(*switchOf(row.id) != 0 ? 1 : 0);
            box->Enable(1);
        }
}

void qozEyeDropperFiltersDlgC::evtCHK_EyeDropperFilter(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT) return;
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id)); box != nullptr)
        *switchOf(id) = box->IsChecked() != 0 ? 1 : 0;
}

TextDimensionHooks& TEXTDIM_Hooks()
{
    static TextDimensionHooks hooks;
    return hooks;
}

void ENTLIST_EyeDrop()
{
    // Without a selection set there is nothing to pick: wait for a new tool.
    if (gSelect == nullptr) {
        EVT_NotImplementedYet();
        return;
    }
    while (NewOption == 0) {
        EntData* source = nullptr;
        // A failed pick goes back to the loop test: NewOption still 0 means ask again, a new tool
        // means leave.
        if (!pickSource(&source)) continue;
        if (entlist_pEyeDropDlg != nullptr && allOff(entlist_EDFlags)) {
            // Nothing would travel: the switches are shown with the note,
            // and the next source pick starts over.
            if (entlist_pEyeDropDlg->IsManaged() == 0) entlist_pEyeDropDlg->Manage();
            SYS_AlertDialog(1, ISTR_Text(kAllOffNote).c_str(), ISTR_Text(kAllOffTitle).c_str());
            continue;
        }
        dropOnTargets(source);
    }
    // The Option hook goes before the dialog, so a key press cannot build a new dialog after the
    // old one is deleted.
    setHooks(false);
    EYEDROP_CloseDialog();
}

short EyeDropOptionsCallback(short state)
{
    if (state != 0) return 1;
    if (entlist_pEyeDropDlg == nullptr) entlist_pEyeDropDlg = new qozEyeDropperFiltersDlgC(entlist_EDFlags, 0, kModelessFlags);
    if (entlist_pEyeDropDlg->IsManaged() == 0) entlist_pEyeDropDlg->Manage();
    return 1;
}

void ENTLIST_ResetDropper() { gResetDropper = 1; }

void ENTLIST_EyeDropApply(EntData* source)
{
    if (source == nullptr) return;
    const qozEyeDropFlags& f = entlist_EDFlags;
    const EntHooks& eh = ENT_Hooks();
    const TextDimensionHooks& th = TEXTDIM_Hooks();
    openUndo();
    for (EntData* target : targets()) {
        if (eh.undoSaveFlags != nullptr) eh.undoSaveFlags(target);
        if (target == source) continue;
        // This draw runs with the old attributes and the one at the end with the new, so the
        // changes must stay between them.
        target->DrawAllWindows(0);
        bool settingsCopied = false;
        if (f.copyPen != 0) {
            copyPen(source, target);
            if (source->m_flags.type == ENT_DIMENSION && target->m_flags.type == ENT_DIMENSION &&
                th.copyDimensionSettings != nullptr) {
                // Saved before the settings are overwritten; taken later, the record would hold
                // the new values.
                if (eh.undoSavePts != nullptr) eh.undoSavePts(target);
                th.copyDimensionSettings(source, target);
                settingsCopied = true;
            }
        }
        if (f.copyColor != 0) target->Color(source->Color());
        if (f.copyRender != 0 && th.copyRenderProps != nullptr) th.copyRenderProps(source, target);
        if (f.copyLayer != 0) target->ChangeLayer(source->LayerId(), nullptr);
        if (source->m_flags.type == ENT_TEXT && target->m_flags.type == ENT_TEXT && th.copyTextSettings != nullptr) {
            if (eh.undoSavePts != nullptr) eh.undoSavePts(target);
            th.copyTextSettings(source, target);
            target->Regen();
        } else if (settingsCopied) {
            // A pair is either two texts or two dimensions, so Regen runs at most once per target,
            // after the last copied setting.
            target->Regen();
        }
        target->DrawAllWindows(1);
    }
    closeUndo();
    // dropOnTargets reads an empty table as the end of the picks, so the targets just served must
    // be out of it.
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

void EYEDROP_CloseDialog()
{
    if (entlist_pEyeDropDlg == nullptr) return;
    entlist_pEyeDropDlg->Unmanage();
    delete entlist_pEyeDropDlg;
    entlist_pEyeDropDlg = nullptr;
}
