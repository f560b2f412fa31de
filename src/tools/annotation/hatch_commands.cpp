// The hatch commands of the Pen menu, the apply operation, the hatch of the
// selection without layers, and the updates the selection sends.
#include "tools/annotation/hatch_commands.h"

#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "annotation/hatch_catalogue.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/surfaces/profiles.h"
#include "input/selection.h"
#include "platform/windows.h"
#include "tools/annotation/cross_hatch_dialog.h"
#include "tools/solids/curve_gaps.h"
#include "ui/message_box.h"

namespace {

constexpr unsigned kUndoName = 2195, kAlertTitle = 2948, kNothingToHatch = 696, kNotOnePlane = 2947,
                   kCurveNotPlanar = 6415, kOverlap = 2949, kTooManyLines = 6410,
                   kShowGaps = 6411;
constexpr short kHatchNowItem = 13;

unsigned gLastMessage = 0;

// The holder is returned by reference, so callers both fill it and empty it. It stays empty until
// the menu action first opens the dialog, and every reader has to test for null.
std::unique_ptr<qozCrossHatchDlgC>& dialog()
{
    static std::unique_ptr<qozCrossHatchDlgC> d;
    return d;
}

void alert(unsigned text)
{
    // Recorded before the alert goes up, so the number can already be read while the alert is
    // showing.
    XHATCHDLG_NoteMessage(text);
    SYS_AlertDialog(1, ISTR_Text(text).c_str(), ISTR_Text(kAlertTitle).c_str());
}

void clearClip()
{
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
}

// Opens the command's undo list once.
void openUndo(bool& opened)
{
    // Called just before the first change in each branch of xhd_Apply, so an apply that changes
    // nothing opens no list. With no undo object the flag stays false and the closing code at the
    // end is skipped too.
    if (opened || undo == nullptr) return;
    undo->InitList(ISTR_Text(kUndoName).c_str(), 1);
    opened = true;
}

// Tells the user why a hatch draws nothing.
void reportStatus(const HatchClass& hatch)
{
    // Two generator results share one message. Both callers ask straight after Regen().
    if (hatch.LastStatus() == HatchGenStatus::TooManyLines || hatch.LastStatus() == HatchGenStatus::TooManySegments)
    {
        XHATCHDLG_NoteMessage(kTooManyLines);
        PROMPT_Message(1, 2, ISTR_Text(kTooManyLines).c_str());
    }
}

} // namespace

qozCrossHatchDlgC* XHATCHDLG_Dialog() { return dialog().get(); }

unsigned XHATCHDLG_LastMessage() { return gLastMessage; }
void XHATCHDLG_ClearLastMessage() { gLastMessage = 0; }
void XHATCHDLG_NoteMessage(unsigned message) { gLastMessage = message; }

short XHATCHDLG_MenuAction(unsigned what, unsigned other)
{
    // Handled before the default hatch is set up, because shutdown only needs the dialog
    // destroyed.
    if (what == 99 && other == 99) {
        dialog().reset();
        return 1;
    }
    xhatchdlg_InitDefHatch(nullptr);
    if (what == 0) {
        // The dialog is built once and kept; later calls run Manage() on the same object.
        if (!dialog()) dialog() = std::make_unique<qozCrossHatchDlgC>(0u, 0x8000000u);
        dialog()->Manage();
    } else if (what == 1) {
        HatchClass::HatchStruct& def = xhd_DefHatch();
        // With no default pattern chosen, the name is empty and nothing is hatched, though the
        // action still returns 1. The final 1 is keepHatches: selected hatches are left as they
        // are.
        if (def.specName[0] != 0) xhd_Apply(gSelect, def.scale, def.rotation, def, 1);
    }
    return 1;
}

// Works in two stages: the loop re-patterns selected hatches in place and gathers boundary curves,
// then all gathered curves together bound one new hatch. Two hatches and three curves, with
// keepHatches 0, give two changed hatches and one new one. The result stays 1 when hatches were
// changed but the curves were then refused.
short xhd_Apply(SelectClass* selection, double scale, double rotation, HatchClass::HatchStruct& settings,
                short keepHatches)
{
    // Paired with the call before the return. There is no early return between them, and a new one
    // would have to keep the pair and close the undo list.
    ENTSEL_NotifySelect(1);
    clearClip();
    bool opened = false;
    short result = 0;
    long changed = 0;
    qozList curves;
    // A curve reached twice (itself and through its group) is one boundary curve.
    std::unordered_set<EntData*> collected;
    auto collect = [&](EntData* c) {
        if (collected.insert(c).second) LINK_ListAdd(curves, c);
    };
    const double stored = UNIT_ConvertFrom(scale, PREFS_DocumentUnit());
    // The records first: changing hatches redraws, which may touch the table.
    std::vector<EntData*> picked;
    if (selection != nullptr)
        for (long i = 0; i < selection->Count(); ++i) picked.push_back(selection->Record(i).ent);
    for (EntData* e : picked) {
        // Passes over empty records, entities with picked parts (a sub-pick count above zero) and
        // those whose flags check fails.
        if (e == nullptr || e->SelectPIdCount() > 0 || !e->CheckFlags()) continue;
        if (e->m_flags.type == ENT_HATCH) {
            // A kept hatch does not count as changed, so a selection of nothing but hatches then
            // ends in the "nothing to hatch" alert.
            if (keepHatches != 0) continue;
            auto* hatch = static_cast<HatchClass*>(e);
            clearClip();
            // Has to run while the hatch still holds its old pattern; the matching call below
            // follows Regen() and uses the new one.
            hatch->DrawAllWindows(4);
            openUndo(opened);
            // Recorded before the settings are assigned, since afterwards the old pattern is gone.
            hatch->Undo(6, 0);
            *hatch = settings;
            // Set after the assignment so that the scale and rotation passed in win over those in
            // the settings.
            hatch->SetScale(stored, 1);
            hatch->SetRotation(rotation);
            hatch->Regen();
            reportStatus(*hatch);
            hatch->DrawAllWindows(5);
            clearClip();
            ++changed;
            result = 1;
        } else if (HatchClass::IsHatchableEnt(*e)) {
            if (e->ClassType() == ENT_GROUP) {
                qozList members;
                GROUP_Expand(e, &members, 1, nullptr);
                // A group contributes only its members of class type 1; the rest are dropped
                // without a message.
                for (long k = 0; k < members.Count(); ++k) {
                    EntData* m = LINK_ListEntity(&members, k);
                    if (m != nullptr && m->ClassType() == 1) collect(m);
                }
            } else {
                collect(e);
            }
        }
    }
    // The checks run in order and the first that fails reports and ends the chain, so at most one
    // message appears and no hatch is created. With no curves but two changed hatches, changed is
    // 2 and there is no alert.
    if (curves.Count() == 0) {
        if (changed == 0) alert(kNothingToHatch);
    } else if (!CURVE_CheckForSamePlane(&curves, 1)) {
        alert(curves.Count() == 1 ? kCurveNotPlanar : kNotOnePlane);
    } else if (!PROF_CheckCurvesClosed(&curves, nullptr)) {
        // The gap question does not go through alert(), so its number is noted here.
        XHATCHDLG_NoteMessage(kShowGaps);
        AskShowCurveGaps(&curves);
    } else if (CURVE_CheckForOverlaps(&curves, 1)) {
        alert(kOverlap);
    } else if (auto* hatch = new (std::nothrow) HatchClass(settings)) {
        hatch->m_flags.SetSubType(HATCH_KindCurves);
        hatch->SetScale(stored, 1);
        hatch->SetRotation(rotation);
        for (long i = 0; i < curves.Count(); ++i) hatch->AddCurve(LINK_ListEntity(&curves, i));
        openUndo(opened);
        if (thelist != nullptr) thelist->Insert(hatch);
        hatch->Regen();
        reportStatus(*hatch);
        clearClip();
        hatch->DrawAllWindows(1);
        // Undoing a creation means removing the hatch, hence a removal record for an entity just
        // inserted.
        hatch->Undo(UNDO_REMOVE, 0);
        // The new hatch replaces the boundaries as the selection.
        if (selection != nullptr) {
            selection->DeSelect(1);
            selection->SelectOne(hatch, 0, 1, 1);
        }
        result = 1;
    }
    if (opened && undo != nullptr) undo->CloseList();
    ENTSEL_NotifySelect(2);
    return result;
}

// Links the picked entities as they are, without the plane, closure and overlap checks of
// xhd_Apply. An empty pick gets a prompt and leaves the last message number alone.
void HATCH_CurvesUIO()
{
    qozList picked;
    ENTSel_MakeQList(nullptr, 0, &picked);
    if (picked.Count() == 0) {
        PROMPT_Message(1, 2, ISTR_Text(kNothingToHatch).c_str());
        return;
    }
    auto* hatch = new (std::nothrow) HatchClass(nullptr);
    if (hatch == nullptr) return;
    hatch->m_flags.SetSubType(HATCH_KindCurves);
    if (thelist != nullptr) thelist->Insert(hatch);
    for (long i = 0; i < picked.Count(); ++i) hatch->AddCurve(LINK_ListEntity(&picked, i));
    hatch->Regen();
    hatch->DrawAllWindows(1);
    if (undo != nullptr) undo->InitList(ISTR_Text(kUndoName).c_str(), 1);
    hatch->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
}

void XHATCHDLG_SetMenuFromSelects(short state)
{
    bool on = false;
    // Any state other than 1 disables the item without looking at the selection; otherwise the
    // search stops at the first hatchable entity.
    if (state == 1 && gSelect != nullptr)
        for (long i = 0; i < gSelect->Count() && !on; ++i)
            if (EntData* e = gSelect->Record(i).ent) on = HatchClass::IsHatchableEnt(*e);
    if (menuBar == nullptr) return;
    if (qozMenuItem* item = menuBar->Menu()->FindItem(MENU_CommandNumber(MENU_IdPen, kHatchNowItem)))
        item->SetEnabled(on ? 1 : 0);
}

void XHATCHDLG_Update()
{
    if (dialog()) dialog()->Update(gSelect);
}
