// The constraint colour preferences, over the constraint module's colours.
#include "preferences/dcm_prefs.h"

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "entities/core/colour_table.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "sketch/constraint_colours.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr const char* kSection = "DCM";
// Read and written in this order: under-defined first.
constexpr struct {
    // One less than the kind is the index into savedColours, so a kind has to start at 1 and stay
    // within that array.
    short kind;
    const char* key;
} kKeys[] = {{kConstrUnderDefined, "UnderDefined"},
             {kConstrOverDefined, "OverDefined"},
             {kConstrFullyDefined, "FullyDefined"},
             {kConstrFixed, "FixedDefined"}};

// The page's texts: the four states' boxes, the pick button, the switch.
constexpr unsigned kStateBoxes[4] = {4817, 4818, 4819, 4820};
constexpr unsigned kPickText = 2597, kShowText = 4821;
// The page's order of the states: over, under, fully defined, fixed.
constexpr short kPageKinds[4] = {kConstrOverDefined, kConstrUnderDefined, kConstrFullyDefined, kConstrFixed};
// In the order of kPageKinds, as are the texts of kStateBoxes: the page uses one index k for all
// of them, so they must be reordered together.
constexpr RGB8 kFactory[4] = {qozDCMPrefsGroup::DefOverRgb, qozDCMPrefsGroup::DefUnderRgb,
                              qozDCMPrefsGroup::DefFullyRgb, qozDCMPrefsGroup::DefFixedRgb};

}  // namespace

// Building the group already applies the stored preferences to the constraint module, through
// RestoreSettings.
qozDCMPrefsGroup::qozDCMPrefsGroup() : qozPrefsGroup(kVendorId, 19, kSection, kVendorName)
{
    savedShow = DCM_ShowConstraints();
    RestoreSettings();
}

// Reads everything into the saved values first and then passes them to the module. The saved
// values remain as the baseline that SaveSettings compares with. Without a stored switch the
// constraints are not shown.
void qozDCMPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    const PrefsReadFiles files(*this, section.c_str());
    for (const auto& k : kKeys) files.Colour(k.key, savedColours[k.kind - 1]);
    savedShow = files.Bool("ShowConstrLayer", false) ? 1 : 0;
    for (const auto& k : kKeys) DCM_SetColor(k.kind, savedColours[k.kind - 1]);
    DCM_ShowConstraints(savedShow);
}

void qozDCMPrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    // The section name is set around the base class's save only; the call with nullptr follows at
    // once.
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    // The module holds the truth: what differs from the file is written.
    // The force flag is left as it is (the factory reset restores it).
    PrefsWriteFile own(*this, section.c_str());
    const bool force = forceSave != 0;
    for (const auto& k : kKeys) {
        RGB8 now = DCM_GetColor(k.kind);
        // The lambda writes a single key and refers to locals of this pass of the loop, so it has
        // to run before Save returns.
        own.Save(now, savedColours[k.kind - 1], force,
                 [&](IniFile& f, const char* s) { f.PutRGB(s, k.key, now.red, now.green, now.blue); });
    }
    short show = DCM_ShowConstraints();
    own.Save(show, savedShow, force, [&](IniFile& f, const char* s) { f.PutBool(s, "ShowConstrLayer", show != 0); });
}

// The getters and setters work directly on the module: a set colour is in force at once, before
// any save, and savedColours is not touched.
RGB8 qozDCMPrefsGroup::GetOverDefined() const { return DCM_GetColor(kConstrOverDefined); }
RGB8 qozDCMPrefsGroup::GetUnderDefined() const { return DCM_GetColor(kConstrUnderDefined); }
RGB8 qozDCMPrefsGroup::GetFullyDefined() const { return DCM_GetColor(kConstrFullyDefined); }
RGB8 qozDCMPrefsGroup::GetFixedDefined() const { return DCM_GetColor(kConstrFixed); }
void qozDCMPrefsGroup::SetOverDefined(const RGB8& colour) { DCM_SetColor(kConstrOverDefined, colour); }
void qozDCMPrefsGroup::SetUnderDefined(const RGB8& colour) { DCM_SetColor(kConstrUnderDefined, colour); }
void qozDCMPrefsGroup::SetFullyDefined(const RGB8& colour) { DCM_SetColor(kConstrFullyDefined, colour); }
void qozDCMPrefsGroup::SetFixedDefined(const RGB8& colour) { DCM_SetColor(kConstrFixed, colour); }
// DCM_ShowConstraints reads the switch when called without an argument and sets it when given one.
short qozDCMPrefsGroup::GetShowConstrLayer() const { return DCM_ShowConstraints(); }
void qozDCMPrefsGroup::SetShowConstrLayer(short show) { DCM_ShowConstraints(show); }

void qozDCMPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    // The pointer is not kept here, as the page's constructor enters the page in the manager
    // itself.
    new qozDCMPrefsPage(*this, dialog, pages);
}

qozDCMPrefsPage::qozDCMPrefsPage(qozDCMPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), dcmGroup(group), dialog(parent)
{
    pages.AddItem(this);
    qozRect area;
    pages.GetCtlPageRect(area, 0);
    qozRect absolute;
    pages.GetCtlPageRect(absolute, 1);
    const short x1 = area.right;
    for (int k = 0; k < 4; ++k) {
        // The states are 45 pixels apart. For k = 2 the box runs from 90 to 132, and the ids are
        // kPickFirstId + 4 for the button and + 5 for the name. The last box ends at 177, above
        // the switch at 182.
        const short top = static_cast<short>(45 * k);
        const unsigned pick = kPickFirstId + 2 * k;
        place(dialog, pages,
              new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0x20000000, ISTR_Text(kStateBoxes[k]).c_str(),
                                  {0, top, x1, short(top + 42)}));
        place(dialog, pages,
              new qozPushBtnControl(&dialog, pick, 0, ISTR_Text(kPickText).c_str(), {7, short(top + 17), 71, short(top + 36)}));
        // Swatches are painted and not placed as controls, so the page's position in the dialog is
        // added by hand.
        swatches[k] = {short(absolute.left + 76), short(absolute.top + top + 16), short(absolute.left + 98),
                       short(absolute.top + top + 37)};
        place(dialog, pages, new qozTextControl(&dialog, pick + 1, 0x20000000, "", {103, short(top + 20), short(x1 - 3), short(top + 33)}));
    }
    showBox = new qozCheckBtnControl(&dialog, kShowId, 0x10000000, ISTR_Text(kShowText).c_str(), {7, 182, short(x1 - 3), 195});
    place(dialog, pages, showBox);
    // Needs the switch, the name controls and the swatch rectangles, so it follows them all.
    RevertSettings();
}

// Here k is the page's index of the state, not its kind. The name control has the id after its
// button's: kPickFirstId + 7 for k = 3. The swatch is repainted along with the name, once the
// dialog has a system object.
void qozDCMPrefsPage::showName(int k)
{
    char name[80] = "";
    RGBTableClass::RGBToName(working[k], name, sizeof name, 0);
    dialog.SetControlText(kPickFirstId + 2 * k + 1, name);
    if (dialog.GetSysObj() != 0) SYS_InvalidateRect(dialog.GetSysObj(), swatches[k], 1);
}

void qozDCMPrefsPage::synch()
{
    for (int k = 0; k < 4; ++k) showName(k);
    showBox->SetChecked(show != 0 ? 1 : 0);
}

void qozDCMPrefsPage::Activate(short active, short setFocus)
{
    qozPrefsCtlPage::Activate(active, setFocus);
    if (active && dialog.GetSysObj() != 0)
        for (const qozRect& r : swatches) SYS_InvalidateRect(dialog.GetSysObj(), r, 1);
}

// Paints the working colours, each fill before its black frame so that the frame stays visible.
void qozDCMPrefsPage::_OnPaint()
{
    if (dialog.GetSysObj() == 0) return;
    qozDialogPort port(dialog.GetSysObj());
    for (int k = 0; k < 4; ++k) {
        const qozRect& r = swatches[k];
        G2D_setRGBcolor(working[k]);
        G2D_rect(2, r.left, r.top, r.right, r.bottom, 0);
        G2D_setRGBcolor(RGB8{0, 0, 0});
        G2D_rect(5, r.left, r.top, r.right, r.bottom, 0);
    }
}

void qozDCMPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        if (event.reason == EVT_DLG_DRAW && IsActive()) {
            _OnPaint();
            event.handled = 1;
        }
        return;
    }
    if (id == kShowId && event.reason == EVT_CHECKBTN_HIT) {
        show = showBox->IsChecked() == 1 ? 1 : 0;
        event.handled = 1;
        return;
    }
    // Buttons have even offsets from kPickFirstId and names odd ones, so + 4 passes as state 2 and
    // + 5 is turned away. The lower bound is tested before the unsigned subtraction, which would
    // wrap. For k to stay below 4, kShowId may be at most kPickFirstId + 8.
    if (id < kPickFirstId || id >= kShowId || (id - kPickFirstId) % 2 != 0 || !DLG_IsPush(event)) return;
    event.handled = 1;
    const int k = static_cast<int>((id - kPickFirstId) / 2);
    dialog.Enable(0);
    short index = -1;
    // A copy, so that a cancelled pick leaves the working colour alone.
    RGB8 chosen = working[k];
    if (G2D_PickColor(&index, &chosen, 0, &dialog) == 1) {
        working[k] = chosen;
        showName(k);
    }
    dialog.Enable(1);
}

// The module is set before the base class's save, because the group's SaveSettings takes the
// values to write from the module and not from the page.
void qozDCMPrefsPage::SaveSettings()
{
    show = showBox->IsChecked() == 1 ? 1 : 0;
    for (int k = 0; k < 4; ++k) DCM_SetColor(kPageKinds[k], working[k]);
    DCM_ShowConstraints(show);
    qozPrefsCtlPage::SaveSettings();
}

// Goes back to what the module has in force, without reading the preferences file.
void qozDCMPrefsPage::RevertSettings()
{
    for (int k = 0; k < 4; ++k) working[k] = DCM_GetColor(kPageKinds[k]);
    show = DCM_ShowConstraints();
    synch();
}

// Only the page changes; the module keeps its colours until SaveSettings.
void qozDCMPrefsPage::FactorySettings()
{
    for (int k = 0; k < 4; ++k) working[k] = kFactory[k];
    show = 0;
    synch();
}

void PREFS_AddDCMGroup(UserPrefs& store)
{
    // Without the constraint module no group is made, so its stored colours are not applied and
    // its page is not added.
    if (rtiMgr.HasDCM() != 0) store.AddPrefsGroup(new qozDCMPrefsGroup);
}
