// The pen styles dialog's values and their storing.
#include "entities/core/pen_styles_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/international_strings.h"
#include "base/units.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/pen_styles.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

// Turns a pen style into list rows and field values for editing, and the edited values back into a
// style held by StyleManager. DLG_PenStyles runs the dialog; its constructor fills the controls
// from PENSTYLE_InitialValues, and OK or Apply passes Values to PENSTYLE_Commit. Choices travel as
// row numbers, so the order in which rows are added must match what the commit step expects.
// Weights and their labels come through one shared hooks object whose slots start null and are
// tested before each call. User styles count from 1, and 0 asks for a new style.
PenStylesDialogHooks& PENSTYLE_Hooks()
{
    static PenStylesDialogHooks hooks;
    return hooks;
}

namespace {

constexpr short kWeightEntries = 8;
// The smallest built-in weight: items the list does not know store it.
constexpr double kFallbackWidth = -0.01;

// Without a hook the weight is 0, which both callers treat as a menu item without an entry.
float tableWeight(short menuItem)
{
    return PENSTYLE_Hooks().weightOfItem != nullptr ? PENSTYLE_Hooks().weightOfItem(menuItem) : 0.0f;
}

} // namespace

float PENSTYLE_WidthOfItem(short item)
{
    // Rows count from 0 and menu items from 1, so row 2 asks for menu item 3; a table weight of
    // 0.5 there comes back as -0.5.
    if (item >= 0 && item < kWeightEntries) {
        // The entry whose label the list shows at that position.
        const float w = tableWeight(static_cast<short>(item + 1));
        if (w > 0.0f) return -w;
        return static_cast<float>(kFallbackWidth);
    }
    // Row 8 gives width 1 and row 11 gives width 4, the reverse of the 7 + width in
    // PENSTYLE_ItemOfWidth.
    if (item >= 8 && item <= 11) return static_cast<float>(item - 7);
    return static_cast<float>(kFallbackWidth);
}

short PENSTYLE_ItemOfWidth(float width)
{
    if (width <= 0.0f)
        for (short i = 0; i < kWeightEntries; ++i) {
            const float w = tableWeight(static_cast<short>(i + 1));
            // Weights have been through float storage, so they are compared with a tolerance:
            // 0.0001 up to weight 1, and in proportion above it, such as 0.002 for weight 20. The
            // first entry that fits wins.
            if (w > 0.0f && std::fabs(-width - w) < 1e-4f * std::fmax(1.0f, w)) return i;
        }
    if (width == 1.0f || width == 2.0f || width == 3.0f || width == 4.0f) return static_cast<short>(7 + width);
    return 8;
}

long PENSTYLE_ColourRows()
{
    // Counting stops at the first unnamed entry, so names must be contiguous from entry 0. Without
    // a table the count is 0.
    long n = 0;
    while (rgbTable != nullptr && n < 256 && rgbTable->Entry(n).name[0] != '\0') ++n;
    return n;
}

PenStyleValues PENSTYLE_InitialValues(unsigned userStyle)
{
    PenStyleValues v;
    if (StyleManager == nullptr) return v;
    const classStyle* source = nullptr;
    if (userStyle != 0) {
        // GetStyle takes the id that pens carry, in which user styles follow the static ones: with
        // 5 static styles, user style 2 has id 7.
        source = StyleManager->GetStyle(static_cast<unsigned char>(StyleManager->Qty_Static() + userStyle));
        if (source != nullptr) v.name = source->name;
    } else {
        // A new style starts from the style of the current pen, but its name stays empty, so the
        // user has to type one before PENSTYLE_Commit accepts it.
        source = StyleManager->GetStyle(ENT_State().linePen.GetPenStyle());
    }
    if (source == nullptr) return v;
    v.patternItem = source->pattern;
    v.scale = source->scale;
    // A missing table is treated like a colour the table lacks: both give -1 and lead to the extra
    // row.
    const long index = rgbTable != nullptr ? rgbTable->RGBToIndex(source->colour, -1, 0) : -1;
    if (index >= 0) {
        v.colourItem = index;
    } else {
        // Shown as entry 0 it would be stored as black.
        v.hasOwnColour = true;
        v.ownColour = source->colour;
        // The row just after the named ones: with 16 named colours in rows 0 to 15 this is row 16,
        // where the constructor adds the "#RRGGBB" text.
        v.ownColourItem = PENSTYLE_ColourRows();
        v.colourItem = v.ownColourItem;
    }
    v.weightItem = PENSTYLE_ItemOfWidth(source->weight);
    return v;
}

bool PENSTYLE_Commit(unsigned userStyle, const PenStyleValues& v)
{
    // These checks come before any change, so a refused commit leaves the styles and pens as they
    // were.
    if (StyleManager == nullptr || v.name.empty()) return false;
    if (v.colourItem < 0 || v.weightItem < 0 || v.patternItem < 0) return false;
    char name[64];
    // Cuts the name to 63 bytes plus the terminator.
    std::snprintf(name, sizeof name, "%s", v.name.c_str());
    short ok = 0;
    // The style's own colour is kept only while its extra row is still the chosen one; with any
    // other row the number is an index into the colour table.
    const RGB8 colour = v.hasOwnColour && v.colourItem == v.ownColourItem
                            ? v.ownColour
                            : (rgbTable != nullptr ? rgbTable->IndexToRGB(v.colourItem, &ok) : RGB8{});
    const float width = PENSTYLE_WidthOfItem(v.weightItem);
    // The pattern list has rows 0 to 10, stored as they are; a higher number, as a style read from
    // the file may hold, becomes 8.
    const unsigned char pattern = v.patternItem <= 10 ? static_cast<unsigned char>(v.patternItem) : 8;
    const float scale = v.scaleValid ? static_cast<float>(v.scale) : 1.0f;
    if (userStyle == 0) return StyleManager->AddStyle(name, colour, width, pattern, scale) != 0;
    // ModifyStyle is given the user style number, while the pens below are matched by the full id
    // with Qty_Static() added.
    if (StyleManager->ModifyStyle(static_cast<unsigned char>(userStyle), name, colour, width, pattern, scale) == 0)
        return false;
    // The pens that follow the style take its new values.
    const unsigned char id = static_cast<unsigned char>(StyleManager->Qty_Static() + userStyle);
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.pen.GetPenStyle() == id) el->Data()->m_flags.pen.SetPenStyle(el->Data(), id);
    // The current pen belongs to no entity in the list, so the walk above does not reach it, and
    // it is set with a null entity.
    if (ENT_State().linePen.GetPenStyle() == id) ENT_State().linePen.SetPenStyle(nullptr, id);
    return true;
}

namespace {

constexpr unsigned kNameField = 101, kColourList = 102, kWeightList = 103, kPatternList = 104, kScaleLabel = 105,
                   kScaleField = 106, kApplyButton = 107;
constexpr unsigned kTitle = 5075, kNameGroup = 5076, kColourGroup = 5077, kWeightGroup = 5078,
                   kPatternGroup = 5079, kFirstPatternName = 5080, kScaleText = 873, kApplyText = 2159, kOkText = 128,
                   kCancelText = 129;
constexpr unsigned kFieldStyle = 0x20000000, kListStyle = 0x10000000;

} // namespace

qozPenStylesDlgC::qozPenStylesDlgC(unsigned style, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {200, 71, 375, 353}, flags, 0, "Pen Style"),
      userStyle(static_cast<unsigned char>(style))
{
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kNameGroup).c_str(), {4, 4, 151, 48}));
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kColourGroup).c_str(), {4, 50, 151, 94}));
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kWeightGroup).c_str(), {4, 96, 151, 140}));
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kPatternGroup).c_str(), {4, 142, 151, 217}));
    const PenStyleValues start = PENSTYLE_InitialValues(style);
    nameField = new qozEditControl(this, kNameField, kFieldStyle, start.name.c_str(), {11, 21, 144, 42});
    AddControl(nameField);
    colourList = new qozDropDownControl(this, kColourList, kListStyle, {11, 66, 144, 216});
    AddControl(colourList);
    // Rows are added in table order, so a row number can go straight to IndexToRGB when the values
    // are stored.
    for (long i = 0; i < PENSTYLE_ColourRows(); ++i) colourList->AddItem(rgbTable->Entry(i).name);
    if (start.hasOwnColour) {
        char own[16];
        // Red 255, green 128, blue 0 reads "#FF8000".
        std::snprintf(own, sizeof own, "#%2.2X%2.2X%2.2X", start.ownColour.red, start.ownColour.green,
                      start.ownColour.blue);
        colourList->AddItem(own);
        // Kept for Values, which hands the colour and its row back to PENSTYLE_Commit.
        ownColour = start.ownColour;
        ownColourItem = start.ownColourItem;
    }
    weightList = new qozDropDownControl(this, kWeightList, kListStyle, {11, 112, 144, 305});
    AddControl(weightList);
    for (short item = 1; item <= 8; ++item) {
        char label[64];
        const char* text =
            PENSTYLE_Hooks().labelOfItem != nullptr ? PENSTYLE_Hooks().labelOfItem(item, label, sizeof label) : nullptr;
        // Stops rather than skips at a missing label: a skipped item would shift the later rows,
        // and PENSTYLE_WidthOfItem would look up the wrong weights.
        if (text == nullptr) break;
        weightList->AddItem(text);
    }
    patternList = new qozDropDownControl(this, kPatternList, kListStyle, {11, 158, 144, 338});
    AddControl(patternList);
    for (unsigned i = 0; i <= 10; ++i) patternList->AddItem(ISTR_Text(kFirstPatternName + i).c_str());
    AddControl(new qozTextControl(this, kScaleLabel, 4, ISTR_Text(kScaleText).c_str(), {11, 190, 66, 207}));
    scaleField = new qozFloatControl(this, kScaleField, kFieldStyle, start.scale, {71, 187, 144, 207});
    AddControl(scaleField);
    // With style 0 every press would add another style, so a new style has no Apply button.
    if (style != 0)
        AddControl(new qozPushBtnControl(this, kApplyButton, 1, ISTR_Text(kApplyText).c_str(), {30, 227, 120, 250}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 0, ISTR_Text(kOkText).c_str(), {5, 255, 82, 278}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {93, 255, 170, 278}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    // The current rows are set after the lists are filled. A -1 is raised to 0 first, since the
    // unsigned cast would make it a huge row number.
    colourList->SetCurItem(static_cast<unsigned>(std::max(0L, start.colourItem)));
    weightList->SetCurItem(static_cast<unsigned>(std::max<short>(0, start.weightItem)));
    patternList->SetCurItem(static_cast<unsigned>(std::max<short>(0, start.patternItem)));
    RestorePosition(0x10000000, 0);
}

qozPenStylesDlgC::~qozPenStylesDlgC() { SavePosition(); }

PenStyleValues qozPenStylesDlgC::Values() const
{
    PenStyleValues v;
    char name[64] = {};
    nameField->GetText(name, sizeof name);
    v.name = name;
    unsigned index = 0;
    // A list without a current row gives -1, which makes PENSTYLE_Commit refuse the values.
    v.colourItem = colourList->GetCurItem(&index) != 0 ? static_cast<long>(index) : -1;
    v.hasOwnColour = ownColourItem >= 0;
    v.ownColourItem = ownColourItem;
    v.ownColour = ownColour;
    v.weightItem = weightList->GetCurItem(&index) != 0 ? static_cast<short>(index) : -1;
    v.patternItem = patternList->GetCurItem(&index) != 0 ? static_cast<short>(index) : -1;
    double scale = 1.0;
    // Unreadable, infinite, zero or negative input only clears scaleValid; the commit still goes
    // ahead, with scale 1.
    v.scaleValid = scaleField->GetText(&scale) != 0 && std::isfinite(scale) && scale > 0.0;
    v.scale = scale;
    return v;
}

bool qozPenStylesDlgC::_Commit() { return PENSTYLE_Commit(userStyle, Values()); }

void qozPenStylesDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    const bool pushed = event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT;
    if (id == SYS_OID_OK && pushed) {
        // An empty name keeps the dialog open.
        if (_Commit()) Terminate(1);
        event.handled = 1;
        return;
    }
    // The result is not looked at: the dialog stays open whether or not the style was stored.
    if (id == kApplyButton && pushed) {
        _Commit();
        event.handled = 1;
        return;
    }
    // Closes without storing, but changes already stored with Apply remain.
    if (id == SYS_OID_CANCEL && pushed) {
        Terminate(0);
        event.handled = 1;
    }
}

bool DLG_PenStyles(short userStyle)
{
    // Checked before the cast below, which would turn -1 into a huge style number.
    if (userStyle < 0) return false;
    qozPenStylesDlgC dialog(static_cast<unsigned>(userStyle), QOZ_DLG_MODAL | QOZ_DLG_MODAL_MARK);
    return dialog.Manage() == 1;
}
