// The text size dialog.
#include "ui/text_size_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/dialog_buttons.h"
#include "ui/standard_controls.h"

namespace {

// Shows a text height as a number with a unit and keeps that field and a unit list in step until
// OK or Cancel. The constructor turns the caller's height into one internal value, and the init
// event picks the starting unit and fills the field. From then on, typing re-reads number and unit
// and moves the list, while a pick in the list converts the number and rewrites the field. A
// shared flag mutes the handlers while the code itself changes a control. OK writes the height
// back, in points or negated, and stores the list position for the next opening.
constexpr unsigned kOkString = 128;
constexpr unsigned kCancelString = 129;
constexpr unsigned kGroupString = 1928;
constexpr unsigned kTitleString = 2691;
constexpr unsigned kCurrentUnitString = 5880;
constexpr short kPointUnit = 10;
// Has a row in the name table but no place in the unit list, so its list position comes out as -1.
constexpr short kModelUnit = -1;
constexpr short kInchUnit = 1;
constexpr const char* kPenWeightSection = "DefaultPenWeight";
constexpr const char* kPenWeightEntry = "CurPenWeight";
constexpr size_t kTextMax = 64;
// Also the width given to sscanf, so the word buffer needs one byte more for the terminator.
constexpr size_t kWordMax = 19;

// The units of the list, in list order.
constexpr short kListUnits[] = {1, 2, 3, 4, 5, 9, 6, 10};
// The preference file stores a position in this list, not a unit code, so reordering the units
// changes what a saved position means.
constexpr short kListCount = short(sizeof kListUnits / sizeof kListUnits[0]);

// Answers 0, which is no unit code in the table, for a position outside the list.
short IndexToUnit(short position) { return position >= 0 && position < kListCount ? kListUnits[position] : 0; }

// The reverse lookup: millimeters (4) give 3 and points (10) give 7. The model unit gives -1,
// which callers take as no selection.
short UnitToIndex(short unit)
{
    for (short i = 0; i < kListCount; ++i)
        if (kListUnits[i] == unit)
            return i;
    return -1;
}

// The unit names a typed size may carry.
struct UnitData {
    // A code of 0 ends the table, so the loops test it for non-zero; the model row's -1 still
    // counts as a row.
    short code;
    // Matched by its beginning, so row order decides ties: "f" finds feet before feet/inches.
    const char* name;
    // Matched only as a whole word.
    const char* shortName;
    // Written after the number in the field; not consulted when typed text is read.
    const char* symbol;
};
constexpr UnitData _UnitData[] = {
    {10, "points", "pt", "pt"},   {-1, "model", "mod", "md"},        {2, "feet", "ft", "'"},
    {1, "inches", "in", "\""},    {3, "feet/inches", "ft/in", " ' "}, {6, "meters", "m", "m"},
    {9, "decimeters", "dm", "dm"}, {5, "centimeters", "cm", "cm"},    {4, "millimeters", "mm", "mm"},
    {0, nullptr, nullptr, nullptr},
};

const char* symbolOf(short unit)
{
    // A model size is shown with the symbol of the document's default unit.
    if (unit == kModelUnit)
        unit = UNIT_GetDefUnits();
    for (const UnitData* row = _UnitData; row->code; ++row)
        if (row->code == unit)
            return row->symbol;
    return "";
}

// The unit of a typed word: a short name, else the first name it begins.
const UnitData* unitOfWord(const char* word)
{
    // Whole short names go first, so "m" means meters although "model" stands earlier in the table
    // and begins with it too.
    for (const UnitData* row = _UnitData; row->code; ++row)
        if (std::strcmp(row->shortName, word) == 0)
            return row;
    const size_t n = std::strlen(word);
    // "mil" reaches millimeters here. An empty word begins every name and so yields the first row,
    // points.
    for (const UnitData* row = _UnitData; row->code; ++row)
        if (std::strncmp(row->name, word, n) == 0)
            return row;
    return nullptr;
}


} // namespace

qozFontSizeDlgC::qozFontSizeDlgC(double* value, const char*, unsigned data, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleString).c_str(), {248, 134, 504, 225}, dialogFlags, data,
                "Set Text Size"),
      height(value), editedUnit(kPointUnit), chosenUnit(kPointUnit), internalValue(0)
{
    const double h = value ? *value : 0;
    // The sign carries the kind of size: a negative height is already in model units and only
    // loses its sign, while zero or more is converted from points.
    if (h < 0) {
        editedUnit = chosenUnit = kModelUnit;
        internalValue = -h;
    } else {
        internalValue = UNIT_ConvertFrom(h, kPointUnit);
    }
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kGroupString).c_str(), {4, 4, 250, 53}));
    // The field as wide as a size with three decimals and its unit.
    AddControl(new qozEditControl(this, kSizeId, 0, "", {11, 22, 84, 42}));
    auto* units = new qozDropDownControl(this, kUnitsId, 0, {90, 22, 241, 266});
    AddControl(units);
    const short documentUnit = UNIT_GetDefUnits();
    const std::string current = ISTR_Text(kCurrentUnitString);
    // Items are added in the order of kListUnits, which lets a list position serve as an index
    // into it. The document's own unit gets an extra text after its name.
    for (short unit : kListUnits) {
        char name[33] = "";
        UNIT_GetSymbol(unit, 1, name, 32, 1);
        std::string item = name;
        if (unit == documentUnit)
            item += current;
        units->AddItem(item.c_str(), unsigned(unit));
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {10, 63, 117, 82}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {132, 63, 249, 82}));
    // Both buttons must exist by now, since this exchanges their places.
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozFontSizeDlgC::~qozFontSizeDlgC() { SavePosition(); }

void qozFontSizeDlgC::DispatchEvent(unsigned eventId, qozEvent& event)
{
    switch (eventId) {
    case SYS_OID_OK: evtSYS_OID_OK(eventId, event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(eventId, event); return;
    case SYS_OID_DIALOG: evtDLG_FontSize(eventId, event); return;
    case kSizeId: evtES_Size(eventId, event); return;
    case kUnitsId: evtDD_Units(eventId, event); return;
    default: return;
    }
}

// Moves the list without letting evtDD_Units take it for a user's pick; the flag returns to its
// former state, so calls may nest. A negative position clears the selection.
void qozFontSizeDlgC::selectPosition(short position)
{
    auto* units = dynamic_cast<qozDropDownControl*>(FindControl(kUnitsId));
    if (!units)
        return;
    const bool watching = watchChanges;
    watchChanges = false;
    units->SetCurItem(position >= 0 ? unsigned(position) : QOZ_LIST_NONE);
    watchChanges = watching;
}

// The field holds a rounded text while shownValue keeps the finer number. With the flag on,
// evtES_Size could read the text back and turn 0.16667 into 0.167. lastSetText records what was
// written, so listChanged can tell whether the user has edited it.
void qozFontSizeDlgC::showValue()
{
    char number[kTextMax + 1] = "";
    STR_Format(shownValue, number, short(kTextMax), 1, 3);
    lastSetText = std::string(number) + " " + symbolOf(chosenUnit);
    watchChanges = false;
    SetControlText(kSizeId, lastSetText.c_str());
    watchChanges = true;
}

void qozFontSizeDlgC::evtDLG_FontSize(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT)
        return;
    if (!dynamic_cast<qozDropDownControl*>(FindControl(kUnitsId))) {
        Terminate(0);
        return;
    }
    short position = UnitToIndex(chosenUnit);
    // A model size has no list position, so it starts out shown in inches, the first item.
    if (position < 0) {
        chosenUnit = kInchUnit;
        position = 0;
    }
    chosenPos = lastUserPos = position;
    selectPosition(position);
    {
        const IniFile ini(QueryIniFolderFile(nullptr, 0), false);
        // A missing entry reads as 0, so the list then opens on inches, even for a height given in
        // points.
        const unsigned remembered = ini.GetUINT32(kPenWeightSection, kPenWeightEntry, 0);
        // A position from the file counts only when the list has it.
        if (remembered < unsigned(kListCount)) {
            selectPosition(short(remembered));
            listChanged(short(remembered));
        }
    }
    // Needed even after listChanged, which returns without filling the field when the remembered
    // position is the current one.
    shownValue = float(UNIT_ConvertTo(internalValue, chosenUnit));
    showValue();
}

// Converts the size to the picked unit. With "10 mm" typed, picking inches takes 10 from
// millimeters into internalValue and shows about 0.394. Picking the current position again does
// nothing.
void qozFontSizeDlgC::listChanged(short position)
{
    if (position < 0 || position >= kListCount || position == chosenPos)
        return;
    chosenPos = lastUserPos = position;
    chosenUnit = IndexToUnit(position);
    if (chosenUnit == editedUnit)
        return;
    char typed[kTextMax + 1] = "";
    GetControlText(kSizeId, typed, short(sizeof typed));
    // An untouched text leaves internalValue alone, so switching units back and forth does not
    // pile up float rounding.
    if (lastSetText != typed)
        internalValue = UNIT_ConvertFrom(shownValue, editedUnit);
    shownValue = float(UNIT_ConvertTo(internalValue, chosenUnit));
    showValue();
    editedUnit = chosenUnit;
}

void qozFontSizeDlgC::evtDD_Units(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE || !watchChanges)
        return;
    auto* units = dynamic_cast<qozDropDownControl*>(FindControl(kUnitsId));
    unsigned position = QOZ_LIST_NONE;
    if (units && units->GetCurItem(&position) && position != QOZ_LIST_NONE)
        listChanged(short(position));
}

void qozFontSizeDlgC::evtES_Size(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE || !watchChanges)
        return;
    char typed[kTextMax + 1] = "";
    GetControlText(kSizeId, typed, short(sizeof typed));
    // In the C locale sscanf stops at a comma, so "2,5" has to become "2.5" first.
    if (PREFS_CommaAsDecimal())
        std::replace(typed, typed + std::strlen(typed), ',', '.');
    // Starts from the present value, which therefore stays when no number can be read.
    float number = shownValue;
    char word[kWordMax + 1] = "";
    char format[16];
    // Builds "%f %19s", which keeps a long word inside its buffer.
    std::snprintf(format, sizeof format, "%%f %%%zus", kWordMax);
    if (std::sscanf(typed, format, &number, word) >= 1)
        shownValue = number;
    STR_SetCase(word, 2);
    // A typed unit changes how the number is read but does not convert it. Typing "3 mod" gives
    // position -1 and clears the list selection; lastUserPos is left alone.
    if (const UnitData* unit = unitOfWord(word)) {
        editedUnit = unit->code;
        chosenPos = UnitToIndex(unit->code);
        selectPosition(chosenPos);
    } else {
        // Symbols such as the inch mark match no name, so editing the number in front of one falls
        // back to the unit last set through the list or at opening.
        editedUnit = IndexToUnit(lastUserPos);
        chosenPos = lastUserPos;
        selectPosition(lastUserPos);
    }
}

void qozFontSizeDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event))
        return;
    char typed[kTextMax + 1] = "";
    // An empty field leaves the height as it was, yet the dialog still ends with 1.
    if (height && GetControlText(kSizeId, typed, short(sizeof typed)) > 0) {
        // Points go back as typed; other units are converted and negated, so 10 mm becomes about
        // -0.394.
        if (editedUnit == kPointUnit) {
            *height = shownValue;
        } else {
            internalValue = UNIT_ConvertFrom(shownValue, editedUnit);
            *height = -internalValue;
        }
    }
    IniFile ini(QueryIniFolderFile(nullptr, 0), true);
    // With a model size typed there is no position to store, so the last one from the list is
    // kept.
    ini.PutUINT32(kPenWeightSection, kPenWeightEntry, unsigned(chosenPos >= 0 ? chosenPos : lastUserPos));
    Terminate(1);
    event.handled = 1;
}

void qozFontSizeDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    DLG_EndOnPush(*this, event, 0);
}

short DLG_FontSize(double* height, char* text, const char* title)
{
    if (!height)
        return 0;
    // The dialog writes into a copy, so that Cancel leaves the caller's value.
    double value = *height;
    qozFontSizeDlgC dialog(&value, text, 0, QOZ_DLG_MODAL);
    if (title && *title)
        dialog.SetTitle(title);
    // Only the OK handler ends the dialog with 1.
    if (dialog.Manage() != 1)
        return 0;
    *height = value;
    return 1;
}

short DLG_FontSize(float* height, char* text, const char* title)
{
    if (!height)
        return 0;
    // Works on a double copy and narrows it after OK, so Cancel leaves the caller's float
    // untouched.
    double value = *height;
    if (!DLG_FontSize(&value, text, title))
        return 0;
    *height = float(value);
    return 1;
}
