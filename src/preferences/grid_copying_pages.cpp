// The pages of the Copying and Grid preference groups: each edits a working
// copy of its group's values; saving the page hands them to the group.
#include "preferences/grid_copying_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/units.h"
#include "entities/core/colour_table.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries of the two pages.
constexpr unsigned kObjTypeLabel = 6304, kSolidsText = 6305, kSurfacesText = 6306, kDragCopyBox = 6307,
                   kCopyText = 6308, kInstanceText = 6309, kHistoryText = 6310, kMovesBox = 6311,
                   kConfirmText = 6312, kSizeText = 6313, kLongerText = 6314;
constexpr unsigned kSpacingBox = 6315, kXLabel = 6316, kYLabel = 6317, kSnapBox = 6318, kAlongX = 6319,
                   kAlongY = 6320, kShapeBox = 6321, kDotsText = 6322, kLinesText = 6323, kSizeBox = 6324,
                   kColorBox = 6325, kOnAtStartText = 6326, kColorNameFirst = 6327;
constexpr unsigned kColorButtonText = 2597;
constexpr unsigned kLabelStyle = 4;
constexpr short kDropDownHeight = 20;
// The move percentages of the drop-down, by item.
constexpr int32_t kPercents[] = {100, 200, 300, 500, 750, 1000};

// Callers use only the right edge, as the page width: controls are laid out from 0 in the page's
// own coordinates.
qozRect pageArea(qozListPgMgrControl& pages)
{
    qozRect r;
    pages.GetCtlPageRect(r, 0);
    return r;
}

// The text has to name the place that failed, since __LINE__ expands to this line for every
// caller.
void logError(const char* text) { MSGLOG_AddErrorMsg(text, "preferences/prefscopying", __LINE__); }

// Ten significant digits without trailing zeros: 1.0 gives "1", and 0.1 + 0.2 gives "0.3" instead
// of its binary tail.
std::string number(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

bool PREFS_EditionHasCopyingAndGrid() { return BASE_Edition() != qozEdition::KestroShare; }

// ---- Copying

qozCopyingPrefsPage::qozCopyingPrefsPage(qozCopyingPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), copyingGroup(group), dialog(parent)
{
    pages.AddItem(this);
    const short x1 = pageArea(pages).right, half = short(x1 / 2);
    auto label = [&](unsigned text, const qozRect& r) {
        place(dialog, pages, new qozTextControl(&dialog, kLabelId, kLabelStyle, ISTR_Text(text).c_str(), r));
    };
    label(kObjTypeLabel, {0, 3, short(half - 4), 16});
    objTypes = new qozDropDownControl(&dialog, kObjTypeId, 0, {half, 0, x1, kDropDownHeight});
    place(dialog, pages, objTypes);
    place(dialog, pages,
          new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ("Alt " + ISTR_Text(kDragCopyBox)).c_str(),
                              {0, 28, x1, 110}));
    // The array follows the order on screen, not the mode numbers: modes[1] stands for mode 2 and
    // modes[2] for mode 1. synch() and shownMode() both rely on this crossing, so a change here
    // has to be made in both of them too.
    modes[0] = new qozRadioBtnControl(&dialog, kMode0Id, 0, ISTR_Text(kCopyText).c_str(), {8, 46, short(x1 - 8), 60});
    modes[1] = new qozRadioBtnControl(&dialog, kMode2Id, 0, ISTR_Text(kInstanceText).c_str(), {8, 66, short(x1 - 8), 80});
    modes[2] = new qozRadioBtnControl(&dialog, kMode1Id, 0, ISTR_Text(kHistoryText).c_str(), {8, 86, short(x1 - 8), 100});
    for (qozRadioBtnControl* m : modes) place(dialog, pages, m);
    modeSet = std::make_unique<qozRadioBtnSet>(modes[0], modes[1], modes[2]);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kMovesBox).c_str(), {0, 120, x1, 220}));
    confirm = new qozCheckBtnControl(&dialog, kConfirmId, 0, ISTR_Text(kConfirmText).c_str(), {8, 138, short(x1 - 8), 152});
    place(dialog, pages, confirm);
    percents = new qozDropDownControl(&dialog, kPercentId, 0, {8, 160, 80, short(160 + kDropDownHeight)});
    place(dialog, pages, percents);
    label(kSizeText, {84, 164, short(x1 - 8), 177});
    label(kLongerText, {8, 192, short(half + 10), 205});
    place(dialog, pages, new qozEditControl(&dialog, kMinLengthId, 0, "", {short(half + 14), 188, short(x1 - 8), 209}));
    objTypes->AddItem(ISTR_Text(kSolidsText).c_str());
    objTypes->AddItem(ISTR_Text(kSurfacesText).c_str());
    // Items are added in table order, so an item's index is also its index in kPercents; synch()
    // and DispatchEvent() convert between the two that way.
    for (int32_t p : kPercents) percents->AddItem((std::to_string(p) + "%").c_str());
    // The type shown when the page was last saved.
    char last[64] = "";
    bool missing = true;
    {
        const IniFile ini(dialog.QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr(dialog.QueryIniSection(), kLastObjTypeKey, "", last, int(sizeof last), &missing);
    }
    unsigned index = 0;
    // The entry holds the item's text, not its index. If it is missing, or the list cannot select
    // it or report an index for it, the first item is shown.
    if (missing || !objTypes->SetCurItem(last) || !objTypes->GetCurItem(&index)) {
        objTypes->SetCurItem(0u);
        index = 0;
    }
    objType = short(index);
    percents->SetCurItem(0u);
    // Comes last because synch() writes to every control created above and picks the mode by
    // objType, which must already be set.
    RevertSettings();
}

// Defined here, where qozRadioBtnSet is a complete type: the unique_ptr to it cannot be destroyed
// from the header, which only declares the class.
qozCopyingPrefsPage::~qozCopyingPrefsPage() = default;

// Returns a reference into `values`, so the same call serves for reading and for storing. Every
// type but 1 falls to the solids' mode, which is why callers check for 0 or 1 before they use it.
int32_t& qozCopyingPrefsPage::modeOf(qozCopyingValues& values, short type)
{
    return type == 1 ? values.SurfaceDragCopyMode : values.SolidDragCopyMode;
}

// With no button checked the answer is 0, the same as for the first button.
int32_t qozCopyingPrefsPage::shownMode() const
{
    if (modes[2]->IsChecked() == 1) return 1;
    if (modes[1]->IsChecked() == 1) return 2;
    return 0;
}

// Carries `working` into the controls. The buttons are cleared first, so a mode outside 0 to 2 is
// logged and leaves all three unchecked instead of keeping the mark of the type shown before.
void qozCopyingPrefsPage::synch()
{
    for (qozRadioBtnControl* m : modes) m->SetChecked(0);
    if (objType != 0 && objType != 1) {
        logError("qozCopyingPrefsPage::_SynchControls: undefined _ObjTypeNdx");
    } else {
        switch (modeOf(working, objType)) {
        case 0: modes[0]->SetChecked(1); break;
        case 1: modes[2]->SetChecked(1); break;
        case 2: modes[1]->SetChecked(1); break;
        default: logError("qozCopyingPrefsPage::_SynchControls: undefined CopyMode"); break;
        }
    }
    // 300 and every value outside the table show "300%".
    unsigned item = 2;
    // 750 selects item 4. With 250 no entry matches and item 2 stays, but the loop changes only
    // the selection: MovePercent itself remains 250.
    for (unsigned i = 0; i < std::size(kPercents); ++i)
        if (kPercents[i] == working.MovePercent) item = i;
    percents->SetCurItem(item);
    confirm->SetChecked(working.ConfirmMove != 0 ? 1 : 0);
    dialog.SetControlText(kMinLengthId, number(working.MinLength).c_str());
}

// Confirm, percentage and length go into `working` as they are changed. The mode buttons have no
// branch of their own; they are read when the object type changes and when the page is saved.
void qozCopyingPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        if (event.reason == EVT_DLG_DRAW && IsActive()) event.handled = 1;
        return;
    }
    if (id == kObjTypeId && event.reason == EVT_LIST_SELCHANGE) {
        unsigned index = 0;
        // Choosing the type already shown must not reach synch(), which would set the buttons back
        // to the mode last stored in `working`.
        if (!objTypes->GetCurItem(&index) || short(index) == objType) return;
        // The buttons still show the old type's mode here, so it is stored before objType moves
        // on; after synch() they show the new type's mode and the choice would be lost.
        if (objType == 0 || objType == 1) modeOf(working, objType) = shownMode();
        else logError("qozCopyingPrefsPage::evtDD_ObjType: undefined _ObjTypeNdx");
        objType = short(index);
        synch();
    } else if (id == kConfirmId && event.reason == EVT_CHECKBTN_HIT) {
        working.ConfirmMove = confirm->IsChecked() == 1 ? 1 : 0;
        event.handled = 1;
    } else if (id == kPercentId && event.reason == EVT_LIST_SELCHANGE) {
        unsigned index = 0;
        if (percents->GetCurItem(&index) && index < std::size(kPercents)) working.MovePercent = kPercents[index];
        else logError("qozCopyingPrefsPage::evtDD_MovePercent: undefined _PercentNdx");
        synch();
    } else if (id == kMinLengthId && event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) {
        // An emptied or unreadable field counts as 1.
        double value = 1.0;
        char text[64] = "";
        dialog.GetControlText(kMinLengthId, text, short(sizeof text));
        char* end = nullptr;
        const double typed = std::strtod(text, &end);
        // "12abc" counts as 12, since strtod stops at the first character it cannot use. "abc"
        // moves `end` nowhere, and "inf", "nan" or an overflowing "1e400" is not finite, so these
        // keep the 1. The field's own text is not rewritten, so the user can go on typing.
        if (end != text && std::isfinite(typed)) value = typed;
        working.MinLength = value;
        event.handled = 1;
    }
}

void qozCopyingPrefsPage::SaveSettings()
{
    if (objType == 0 || objType == 1) {
        // Only the shown type's mode has to be read from the buttons; the other one was put into
        // `working` when the selection left it.
        modeOf(working, objType) = shownMode();
        copyingGroup.SolidDragCopyMode = working.SolidDragCopyMode;
        copyingGroup.SurfaceDragCopyMode = working.SurfaceDragCopyMode;
    } else {
        logError("qozCopyingPrefsPage::SaveSettings: undefined _ObjTypeNdx");
    }
    copyingGroup.ConfirmMove = working.ConfirmMove;
    copyingGroup.MovePercent = working.MovePercent;
    copyingGroup.MinLength = working.MinLength;
    char current[64] = "";
    // The shown type is remembered by its text, the form in which the constructor looks it up
    // again.
    if (objTypes->GetCurItem(current, short(sizeof current))) {
        IniFile ini(dialog.QueryIniFolderFile(nullptr, 0), true);
        ini.PutStr(dialog.QueryIniSection(), kLastObjTypeKey, current);
    }
    // The base class runs last, when the group already holds the new values.
    qozPrefsCtlPage::SaveSettings();
}

// Takes the group's values afresh and drops unsaved edits. The object type shown stays as it is,
// since it belongs to the page and not to the group.
void qozCopyingPrefsPage::RevertSettings()
{
    working = copyingGroup;
    synch();
}

// Changes only the working copy and the controls; the group keeps its values until SaveSettings().
void qozCopyingPrefsPage::FactorySettings()
{
    working = qozCopyingValues{0, 0, 0, 100, 1.0};
    synch();
}

// ---- Grid

qozGridPrefsPage::qozGridPrefsPage(qozGridPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), gridGroup(group), dialog(parent)
{
    pages.AddItem(this);
    const short x1 = pageArea(pages).right, half = short(x1 / 2);
    auto label = [&](unsigned id, unsigned text, const qozRect& r) {
        place(dialog, pages, new qozTextControl(&dialog, id, kLabelStyle, ISTR_Text(text).c_str(), r));
    };
    auto field = [&](unsigned id, short left, short top, short right) {
        place(dialog, pages, new qozEditControl(&dialog, id, 0, "", {left, top, right, short(top + 21)}));
    };
    // Left edge of the right-hand boxes, six units past the left-hand ones: with x1 = 300, half is
    // 150, the left boxes end at 148 and the right ones start at 154.
    const short r = short(half + 4);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kSpacingBox).c_str(), {0, 0, short(half - 2), 65}));
    // Each label's id is one below that of the field beside it, here 600 and 601, so a new field
    // id must leave room for its label.
    label(600, kXLabel, {4, 20, 30, 33});
    field(kGridDXId, 34, 16, short(half - 8));
    label(602, kYLabel, {4, 44, 30, 57});
    field(kGridDYId, 34, 40, short(half - 8));
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kSnapBox).c_str(), {r, 0, x1, 65}));
    label(604, kAlongX, {short(r + 4), 20, short(r + 60), 33});
    field(kSnapXId, short(r + 64), 16, short(x1 - 6));
    label(606, kAlongY, {short(r + 4), 44, short(r + 60), 57});
    field(kSnapYId, short(r + 64), 40, short(x1 - 6));
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kShapeBox).c_str(), {0, 72, short(half - 2), 137}));
    dots = new qozRadioBtnControl(&dialog, kDotsId, 0, ISTR_Text(kDotsText).c_str(), {8, 92, short(half - 8), 106});
    lines = new qozRadioBtnControl(&dialog, kLinesId, 0, ISTR_Text(kLinesText).c_str(), {8, 116, short(half - 8), 130});
    place(dialog, pages, dots);
    place(dialog, pages, lines);
    shape = std::make_unique<qozRadioBtnSet>(dots, lines);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kSizeBox).c_str(), {r, 72, x1, 137}));
    label(608, kAlongX, {short(r + 4), 92, short(r + 60), 105});
    field(kSizeXId, short(r + 64), 88, short(x1 - 6));
    label(610, kAlongY, {short(r + 4), 116, short(r + 60), 129});
    field(kSizeYId, short(r + 64), 112, short(x1 - 6));
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kColorBox).c_str(), {0, 144, x1, 187}));
    place(dialog, pages,
          new qozPushBtnControl(&dialog, kColorButtonId, 0, ISTR_Text(kColorButtonText).c_str(), {8, 160, 62, 180}));
    // The swatch is no control but is painted straight into the dialog, so it needs the page's
    // rectangle in dialog coordinates, while the controls use page coordinates.
    qozRect absolute;
    pages.GetCtlPageRect(absolute, 1);
    swatch = {short(absolute.left + 68), short(absolute.top + 159), short(absolute.left + 90),
              short(absolute.top + 181)};
    // This text is only a start value: RevertSettings() below replaces it with the name of the
    // group's colour.
    place(dialog, pages,
          new qozTextControl(&dialog, kColorNameId, 0, ISTR_Text(kColorNameFirst).c_str(), {96, 164, short(x1 - 6), 177}));
    onAtStart = new qozCheckBtnControl(&dialog, kOnAtStartId, 0, ISTR_Text(kOnAtStartText).c_str(), {0, 196, x1, 210});
    place(dialog, pages, onAtStart);
    infinity = new qozCheckBtnControl(&dialog, kInfinityId, 0, "Grid Infinity", {0, 218, x1, 232});
    place(dialog, pages, infinity);
    RevertSettings();
}

// Defined here for the same reason as the Copying page's: the unique_ptr needs the complete
// qozRadioBtnSet.
qozGridPrefsPage::~qozGridPrefsPage() = default;

void qozGridPrefsPage::synch()
{
    // The box must be set before updateGridInfinity(), which reads it back into `working`; the
    // other way round, the box's old state would overwrite the value just loaded.
    infinity->SetChecked(working.GridInfinity != 0 ? 1 : 0);
    updateGridInfinity();
    // Spacings are kept in the units library's internal unit and shown in the document's.
    // SaveSettings() converts them back the same way.
    const short unit = PREFS_DocumentUnit();
    dialog.SetControlText(kGridDXId, number(UNIT_ConvertTo(working.GridDX, unit)).c_str());
    dialog.SetControlText(kGridDYId, number(UNIT_ConvertTo(working.GridDY, unit)).c_str());
    // Snap is stored as a distance but shown as divisions of the grid spacing: grid 10 and snap
    // 2.5 show 4. The 1e-9 makes up for rounding, as 0.3 / 0.1 falls just short of 3 and would be
    // floored to 2. A snap of zero or less shows 1. A snap wider than the grid shows 0, which
    // SaveSettings() takes as one division.
    auto divisions = [](double grid, double snap) {
        const double n = snap > 0 ? std::floor(grid / snap + 1e-9) : 1.0;
        return std::isfinite(n) ? long(std::clamp(n, 0.0, 1e6)) : 1L;
    };
    dialog.SetControlText(kSnapXId, int(divisions(working.GridDX, working.SnapDX)));
    dialog.SetControlText(kSnapYId, int(divisions(working.GridDY, working.SnapDY)));
    dialog.SetControlText(kSizeXId, unsigned(working.SizeX));
    dialog.SetControlText(kSizeYId, unsigned(working.SizeY));
    dots->SetChecked(working.DisplayAsDots != 0 ? 1 : 0);
    lines->SetChecked(working.DisplayAsDots != 0 ? 0 : 1);
    onAtStart->SetChecked(working.GridOnAtStart != 0 ? 1 : 0);
    updateColorName();
}

// Reads the check box, so it serves both a click and synch(). Disabling the size fields leaves
// their text alone, and SaveSettings() still reads it.
void qozGridPrefsPage::updateGridInfinity()
{
    const bool endless = infinity->IsChecked() == 1;
    working.GridInfinity = endless ? 1 : 0;
    dialog.EnableControl(kSizeXId, endless ? 0 : 1);
    dialog.EnableControl(kSizeYId, endless ? 0 : 1);
}

void qozGridPrefsPage::updateColorName()
{
    char name[80] = "";
    RGBTableClass::RGBToName(working.GridColor, name, sizeof name, 0);
    dialog.SetControlText(kColorNameId, name);
    // The dialog may have no window yet, as the constructor gets here through RevertSettings().
    // With one, the swatch has to be invalidated, because setting the name does not repaint it.
    if (dialog.GetSysObj() != 0) SYS_InvalidateRect(dialog.GetSysObj(), swatch, 1);
}

void qozGridPrefsPage::Activate(short active, short setFocus)
{
    qozPrefsCtlPage::Activate(active, setFocus);
    // The swatch is drawn only by _OnPaint(), so a page that comes to the front has to ask for
    // that area to be painted.
    if (active && dialog.GetSysObj() != 0) SYS_InvalidateRect(dialog.GetSysObj(), swatch, 1);
}

void qozGridPrefsPage::_OnPaint()
{
    if (dialog.GetSysObj() == 0) return;
    // The port lasts until the end of this call. The black rectangle uses the same bounds as the
    // coloured one and is drawn after it.
    qozDialogPort port(dialog.GetSysObj());
    G2D_setRGBcolor(working.GridColor);
    G2D_rect(2, swatch.left, swatch.top, swatch.right, swatch.bottom, 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(5, swatch.left, swatch.top, swatch.right, swatch.bottom, 0);
}

void qozGridPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        // Only the active page paints: the dialog is shared, and the swatch would otherwise appear
        // on top of another page.
        if (event.reason == EVT_DLG_DRAW && IsActive()) {
            _OnPaint();
            event.handled = 1;
        }
        return;
    }
    // Colour and infinity are the only settings followed while the page is open. The spacing, snap
    // and size fields, the dots or lines choice and the start-up box are read in SaveSettings(),
    // so until then Working() returns their earlier values.
    if (id == kColorButtonId) {
        evtBTN_GridColor(event);
    } else if (id == kInfinityId && event.reason == EVT_CHECKBTN_HIT) {
        updateGridInfinity();
        event.handled = 1;
    }
}

void qozGridPrefsPage::evtBTN_GridColor(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // The dialog is disabled while the picker is open and must be enabled again on both outcomes,
    // so no return may be added between the two calls. If the picker returns anything but 1, the
    // colour is left as it was.
    dialog.Enable(0);
    short index = -1;
    RGB8 chosen = working.GridColor;
    if (G2D_PickColor(&index, &chosen, 0, &dialog) == 1) {
        working.GridColor = chosen;
        updateColorName();
    }
    dialog.Enable(1);
}

void qozGridPrefsPage::SaveSettings()
{
    const short unit = PREFS_DocumentUnit();
    double dx = 0, dy = 0;
    // If a field yields no number, its spacing keeps the earlier value.
    if (dialog.GetControlText(kGridDXId, &dx)) working.GridDX = UNIT_ConvertFrom(dx, unit);
    if (dialog.GetControlText(kGridDYId, &dy)) working.GridDY = UNIT_ConvertFrom(dy, unit);
    // 0 divisions: the snap is the grid spacing.
    int nx = 0, ny = 0;
    dialog.GetControlText(kSnapXId, &nx);
    dialog.GetControlText(kSnapYId, &ny);
    // Computed after the spacing, on which it depends: a new spacing of 10 with 4 divisions gives
    // a snap of 2.5, whatever the snap was before.
    working.SnapDX = working.GridDX / (nx <= 0 ? 1 : nx);
    working.SnapDY = working.GridDY / (ny <= 0 ? 1 : ny);
    // The limit is applied before the cast, since 70000 would otherwise wrap to 4464 in 16 bits.
    // The result is written back so that the field shows what was saved: 20000 becomes 9999, and 0
    // becomes 1.
    auto extent = [&](unsigned id) {
        int n = 0;
        dialog.GetControlText(id, &n);
        const uint16_t limited = uint16_t(std::clamp(n, 1, 9999));
        dialog.SetControlText(id, unsigned(limited));
        return limited;
    };
    working.SizeX = extent(kSizeXId);
    working.SizeY = extent(kSizeYId);
    working.DisplayAsDots = dots->IsChecked() == 1 ? 1 : 0;
    working.GridOnAtStart = onAtStart->IsChecked() == 1 ? 1 : 0;
    // The reference narrows the group to its values, so the assignment replaces nothing else in
    // it. GridCount is not edited here and the working copy's may be out of date, or a default
    // after FactorySettings(), so the group's own count is put back.
    qozGridValues& values = gridGroup;
    const uint16_t count = values.GridCount;
    values = working;
    values.GridCount = count;
    qozPrefsCtlPage::SaveSettings();
}

void qozGridPrefsPage::RevertSettings()
{
    working = gridGroup;
    synch();
}

// Starts from the struct's defaults, except that the grid is endless. The group is not touched
// until the page is saved.
void qozGridPrefsPage::FactorySettings()
{
    working = qozGridValues{};
    working.GridInfinity = 1;
    synch();
}
