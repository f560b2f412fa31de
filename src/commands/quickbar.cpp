// The numeric entry bar's boxes and their layout, scrolling, drawing, the
// current field and the keyboard focus, and the tie to the edited object.
#include "commands/quickbar.h"

#include <algorithm>
#include <cstring>

#include "base/draw_records.h"
#include "commands/quickbar_internal.h"
#include "base/globals.h"
#include "display/drawing_windows.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/link_regen.h"
#include "input/selection.h"
#include "platform/edit_boxes.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/windows.h"

// Lays out the label and value boxes along the status window and keeps track of which are shown,
// highlighted and focused. Field positions come from the two width arrays and firstVisible. In a
// layout pass computeVisible must run first, because placeBoxes and applyVisibility read the flags
// it sets. A highlighted label (currentField) and a focused value (editFocus) are separate states,
// and the handlers below switch between them. Clicks and typing only note the field and raise
// updateFieldsFlag; the values themselves are read later, when the bar is evaluated.
QuickBarClass* gQBar = nullptr;
short updateFieldsFlag = 0;
short static_widths[kQBarFields] = {};
short edit_widths[kQBarFields] = {};

using namespace qbar_internal;

namespace {

constexpr short kLabelIdBase = 10000;
constexpr short kValueIdBase = 10500;
constexpr short kLeftArrowId = 10996;
constexpr short kRightArrowId = 10997;
// Labels sit at top + 7 and value boxes at top + 2, so with these two heights both end at top + 22
// and their lower edges line up.
constexpr short kLabelHeight = 15;
constexpr short kValueHeight = 20;
constexpr short kFieldGap = 10;
// Room for "<" once the bar scrolls.
constexpr short kScrollPad = 12;
// The icons left of the fields: associativity, then the work plane.
constexpr short kIconsWidth = 44;
constexpr short kPlaneIconLeft = 22;
constexpr short kAssocUpToDate = 6317;
constexpr short kAssocRegenDue = 6318;
constexpr short kWorldPlaneIcon = 6315;
constexpr short kLocalPlaneIcon = 6316;
// The etched rule under the strip starts here.
constexpr short kRuleLeft = 300;
constexpr RGB8 kStripGrey{192, 192, 192};
// Pick code of the selection that ties an object to the bar.
constexpr unsigned char kBarPickCode = 125;

bool hasAssoc() { return ENT_Hooks().hasAssoc == nullptr || ENT_Hooks().hasAssoc(); }

} // namespace

// Field types.

bool qbar_FieldTypeHasUnits(unsigned char type) { return type >= 5 && type <= 13; }
bool qbar_IsFloatFieldType(unsigned char type) { return type == 1 || qbar_FieldTypeHasUnits(type); }
// Texts (3) and angles (4) are left out, so readNumber does not turn a comma in an angle into a
// dot and parses angles on a path of their own.
bool qbar_IsNumericFieldType(unsigned char type) { return type == 2 || qbar_IsFloatFieldType(type); }
bool qbar_IsMappedFieldType(unsigned char type) { return type >= 5 && type <= 10; }
bool qbar_IsIntFieldType(unsigned char type) { return type == 2; }
bool qbar_IsValidFieldType(unsigned char type) { return type >= 1 && type <= 13; }

// Construction.

QuickBarClass::QuickBarClass()
{
    windowId = StatusWindowId;
    for (int i = 0; i < kQBarFields; ++i) {
        static_widths[i] = 0;
        edit_widths[i] = 0;
    }
    // Without a status window no boxes are made and the handles stay 0; activate tests windowId
    // for the same case.
    if (windowId < 0)
        return;
    StatusPort port;
    fitToWindow(22);
    short x = left;
    for (int i = 0; i < kQBarFields; ++i) {
        labelBoxes[i] = SYS_CreateStaticText(windowId, static_cast<short>(kLabelIdBase + i), x, top + 7,
                                             kMinLabelWidth, kLabelHeight);
        static_widths[i] = kMinLabelWidth;
        valueBoxes[i] = SYS_CreateEditText(windowId, static_cast<short>(kValueIdBase + i),
                                           static_cast<short>(x + kMinLabelWidth + 1), top + 2, kValueWidth, kValueHeight);
        edit_widths[i] = kValueWidth;
        // The same step as in offsetOf, so the boxes are created where an unscrolled layout
        // without padding would put them. The value box starts 1 pixel after its label, which
        // leaves 9 of the 10 gap pixels between neighbouring fields.
        x = static_cast<short>(x + kMinLabelWidth + kValueWidth + kFieldGap);
    }
    char less[] = "<", more[] = ">";
    leftArrow = SYS_CreateButton(windowId, kLeftArrowId, left, static_cast<short>(top + 2), height / 2,
                                 static_cast<short>(height - 1), less);
    rightArrow = SYS_CreateButton(windowId, kRightArrowId, rightArrowX(), static_cast<short>(top + 2), height / 2,
                                  static_cast<short>(height - 1), more);
}

QuickBarClass::~QuickBarClass()
{
    for (int i = 0; i < kQBarFields; ++i) {
        SYS_DestroyEditText(labelBoxes[i]);
        SYS_DestroyEditText(valueBoxes[i]);
    }
    SYS_DestroyEditText(leftArrow);
    SYS_DestroyEditText(rightArrow);
}

bool QuickBarClass::GetFieldType(short i, unsigned char& type) const
{
    type = 0;
    if (i < 0 || i >= fieldCount || !qbar_IsValidFieldType(fieldTypes[i]))
        return false;
    type = fieldTypes[i];
    return true;
}

// Layout.

void QuickBarClass::fitToWindow(short margin)
{
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &w, &h);
    left = kIconsWidth;
    top = 0;
    // In a window 1000 wide, a margin of 38 gives a width of 962: value boxes must then end before
    // 940 and the right arrow starts at 962 - 11 - 2 = 949.
    width = static_cast<short>(w - margin);
}

short QuickBarClass::rightArrowX() const
{
    // Measured from the window's left edge, as the fields' limit is: the
    // button then sits just right of the last field that fits and clear of
    // the grow area in the window's corner.
    return static_cast<short>(width - height / 2 - 2);
}

short QuickBarClass::offsetOf(int i) const
{
    if (i < firstVisible)
        return -1000;
    // With firstVisible 1, a label of 60 and a value of 80 in field 1 put field 2 at 60 + 80 + 10
    // = 150 from left, whatever field 0 measures.
    int sum = 0;
    for (int j = firstVisible; j < i; ++j)
        sum += static_widths[j] + edit_widths[j] + kFieldGap;
    return static_cast<short>(sum);
}

short QuickBarClass::labelX(int i, short pad) const { return static_cast<short>(left + offsetOf(i) + pad); }

short QuickBarClass::valueX(int i, short pad) const
{
    return static_cast<short>(labelX(i, pad) + static_widths[i] + 1);
}

bool QuickBarClass::fits(int i, short pad) const
{
    // Slots past fieldCount do not fit by definition, which is how the boxes of unloaded fields
    // end up parked with the scrolled ones.
    if (i < firstVisible || i >= fieldCount)
        return false;
    const short x = valueX(i, pad);
    return x > 0 && x + edit_widths[i] < width - height;
}

bool QuickBarClass::lastLoadedVisible(short pad) const { return fieldCount == 0 || fits(fieldCount - 1, pad); }

bool QuickBarClass::canScroll() const { return active != 0 && (firstVisible > 0 || !lastLoadedVisible(0)); }

// canScroll measures without padding, because the padding depends on its answer. Fields that end
// at 935 under a limit of 940 fit, so no arrows appear and the 12 pixels that would push them to
// 947 are not added.
short QuickBarClass::padOf() const { return canScroll() ? kScrollPad : 0; }

void QuickBarClass::computeVisible(short pad)
{
    for (int i = 0; i < kQBarFields; ++i)
        visible[i] = fits(i, pad) ? 1 : 0;
}

void QuickBarClass::placeBoxes(short pad)
{
    for (int i = 0; i < kQBarFields; ++i) {
        // A field that does not fit has its label and value shifted together by kParkedOffset, so
        // stale visible flags would park the wrong boxes.
        const short parked = visible[i] ? 0 : kParkedOffset;
        SYS_MoveBox(labelBoxes[i], static_cast<short>(labelX(i, pad) + parked), static_cast<short>(top + 7), kLabelBox);
        SYS_MoveBox(valueBoxes[i], static_cast<short>(valueX(i, pad) + parked), static_cast<short>(top + 2), kValueBox);
    }
}

void QuickBarClass::applyVisibility()
{
    // Boxes are shown here but not hidden: those that do not fit have been moved away by
    // placeBoxes. Their values are disabled too, so that SetHiliteEdit and the label form of
    // SetCurrentEdit give them no focus.
    for (int i = 0; i < kQBarFields; ++i) {
        if (visible[i]) {
            SYS_ShowEditBox(labelBoxes[i], 1, kLabelBox);
            SYS_ShowEditBox(valueBoxes[i], 1, kValueBox);
            valueEnabled[i] = !readOnly[i];
        } else {
            valueEnabled[i] = false;
        }
    }
}

void QuickBarClass::layOut()
{
    const short pad = padOf();
    computeVisible(pad);
    placeBoxes(pad);
    applyVisibility();
    if (canScroll())
        showArrows();
    else
        hideArrows();
}

void QuickBarClass::showArrows()
{
    SYS_MoveBox(leftArrow, left, static_cast<short>(top + 2), kScrollLeftBox);
    SYS_MoveBox(rightArrow, rightArrowX(), static_cast<short>(top + 2), kScrollRightBox);
    arrowsShown = true;
    leftArrowEnabled = firstVisible > 0;
    // Measured with the padding in force, since the arrows push the fields to the right: a last
    // field that would fit only without the padding leaves this arrow enabled.
    rightArrowEnabled = !lastLoadedVisible(padOf());
}

void QuickBarClass::hideArrows()
{
    if (arrowsShown) {
        SYS_ShowEditBox(leftArrow, 0, kScrollLeftBox);
        SYS_ShowEditBox(rightArrow, 0, kScrollRightBox);
    }
    arrowsShown = leftArrowEnabled = rightArrowEnabled = false;
}

void QuickBarClass::Scroll(short towardsStart)
{
    if (towardsStart) {
        if (firstVisible == 0) {
            leftArrowEnabled = false;
            return;
        }
        --firstVisible;
        rightArrowEnabled = true;
    } else {
        // Scrolling on stops once the last field fits or is itself the first one shown: with three
        // fields firstVisible goes no higher than 2. The padding is passed outright because
        // scrolling goes with the arrows on show.
        if (firstVisible + 1 < fieldCount && !lastLoadedVisible(kScrollPad)) {
            ++firstVisible;
            leftArrowEnabled = true;
        } else {
            rightArrowEnabled = false;
            return;
        }
    }
    StatusPort port;
    computeVisible(kScrollPad);
    placeBoxes(kScrollPad);
    applyVisibility();
    showArrows();
    Draw(1);
}

// The four sizes passed in are ignored and the window is measured afresh. firstVisible is kept, so
// a scrolled bar still starts at the same field.
void QuickBarClass::Grow(short, short, short, short)
{
    if (!statusWindowExists())
        return;
    StatusPort port;
    fitToWindow(38);
    layOut();
    Draw(1);
}

// Drawing.

void QuickBarClass::Draw(short full)
{
    if (!statusWindowExists())
        return;
    StatusPort port;
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(kStripGrey);
    // A partial draw stops at left, so it clears only the ground behind the icons. A full one
    // paints over the whole strip and therefore has to show each visible box again.
    G2D_rect(2, 0, top, static_cast<short>(full ? left + width : left), static_cast<short>(top + height + 2), 0);
    G2D_setRGBcolor({0, 0, 0});
    if (full) {
        for (int i = firstVisible; i < fieldCount; ++i) {
            if (!visible[i])
                continue;
            SYS_ShowEditBox(labelBoxes[i], 1, kLabelBox);
            SYS_ShowEditBox(valueBoxes[i], 1, kValueBox);
        }
        if (canScroll()) {
            SYS_ShowEditBox(leftArrow, 1, kScrollLeftBox);
            SYS_ShowEditBox(rightArrow, 1, kScrollRightBox);
        }
    }
    if (hasAssoc()) {
        const short picture = LINK_UpdateNeeded(nullptr) ? kAssocRegenDue : kAssocUpToDate;
        G2D_drawpicture(1, 0, static_cast<short>(top + 1), kAssocIconRight, static_cast<short>(top + height - 1), picture,
                        true);
    }
    G2D_drawpicture(1, kPlaneIconLeft, static_cast<short>(top + 1), static_cast<short>(left - 1),
                    static_cast<short>(top + height - 1), cplMode == 1 ? kWorldPlaneIcon : kLocalPlaneIcon, true);
    const short ruleRight = static_cast<short>(left + width);
    G2D_setRGBcolor(G2D_GetShadeColor(0));
    G2D_line2d(kRuleLeft, static_cast<short>(top + height + 2), ruleRight, static_cast<short>(top + height + 2));
    G2D_setRGBcolor(G2D_GetShadeColor(1));
    G2D_line2d(kRuleLeft, static_cast<short>(top + height + 3), ruleRight, static_cast<short>(top + height + 3));
    G2D_setRGBcolor({0, 0, 0});
}

// The edited object.

void QuickBarClass::Hilite(short on)
{
    if (entity == nullptr)
        return;
    if (on) {
        if (gSelect != nullptr)
            gSelect->SelectOne(entity, 1, kBarPickCode, 1);
    } else if (deSelect == 1) {
        if (gSelect != nullptr)
            gSelect->DeSelect(1);
        // Reached only with deSelect at 1; with another value, switching off leaves both the
        // selection and the tie as they are.
        entity = nullptr;
    }
}

void QuickBarClass::Hilite(EntData* ent)
{
    // Stored first, because the call below selects whatever entity holds. A null object just ends
    // the tie and leaves the selection alone.
    entity = ent;
    Hilite(short(1));
}

void QuickBarClass::Hilite() { entity = nullptr; }

// The current field and the keyboard focus.

void QuickBarClass::switchLabel(int i, bool on)
{
    if (i >= 0 && i < kQBarFields && visible[i])
        SYS_HiliteEditBox(labelBoxes[i], on ? 1 : 0, kLabelBox);
}

void QuickBarClass::switchValue(int i, bool on)
{
    // Hidden fields and indexes out of range are ignored, so callers can pass the -1 of
    // focusedField() straight in.
    if (i >= 0 && i < kQBarFields && visible[i])
        SYS_HiliteEditBox(valueBoxes[i], on ? 1 : 0, kValueBox);
}

int QuickBarClass::focusedField() const
{
    for (int i = 0; i < kQBarFields; ++i)
        if (editFocus[i])
            return i;
    return -1;
}

int QuickBarClass::fieldOfValue(long box) const
{
    for (int i = 0; i < kQBarFields; ++i)
        if (box != 0 && valueBoxes[i] == box)
            return i;
    return -1;
}

int QuickBarClass::fieldOfLabel(long box) const
{
    for (int i = 0; i < kQBarFields; ++i)
        if (box != 0 && labelBoxes[i] == box)
            return i;
    return -1;
}

void QuickBarClass::SetCurrentEdit(short field)
{
    // Only loaded fields can become current: the index reaches the arrays.
    if (field != -1 && (field < 0 || field >= fieldCount))
        return;
    if (!statusWindowExists())
        return;
    StatusPort port;
    for (int i = 0; i < kQBarFields; ++i) {
        if (editFocus[i])
            switchValue(i, false);
        editFocus[i] = 0;
    }
    // Passing -1 only takes the focus away; the current field and its label's highlight stay as
    // they were.
    if (field == -1)
        return;
    switchLabel(currentField, false);
    currentField = static_cast<unsigned char>(field);
    switchLabel(currentField, true);
}

void QuickBarClass::SetCurrentEdit(long* label)
{
    if (label == nullptr)
        return;
    int j = -1;
    for (int i = firstVisible; i < kQBarFields; ++i)
        if (visible[i] && labelBoxes[i] == *label) {
            j = i;
            break;
        }
    if (j < 0)
        return;
    StatusPort port;
    switchValue(focusedField(), false);
    switchLabel(currentField, false);
    std::fill(std::begin(editFocus), std::end(editFocus), short(0));
    if (!valueEnabled[j])
        return;
    editFocus[j] = 1;
    switchValue(j, true);
}

void QuickBarClass::SetHiliteEdit(long* value)
{
    if (value == nullptr)
        return;
    const int j = fieldOfValue(*value);
    StatusPort port;
    switchLabel(currentField, false);
    int previous = -1;
    for (int i = firstVisible; i < kQBarFields; ++i) {
        if (editFocus[i])
            previous = i;
        editFocus[i] = 0;
    }
    // A read-only field shows its value but takes no focus.
    if (j >= 0 && visible[j] && valueEnabled[j])
        editFocus[j] = 1;
    // Only the box that loses the focus is switched here. When the box that already had it is
    // passed again, its highlight is left alone.
    if (previous != j)
        switchValue(previous, false);
}

long* QuickBarClass::GetCurrentEdit(short fallback)
{
    if (!active)
        return nullptr;
    const int f = focusedField();
    if (f >= 0)
        return &valueBoxes[f];
    return fallback ? &valueBoxes[currentField] : nullptr;
}

// Returns the handle of the box that was hit, -1 for a spot on the strip that takes no click, and
// 0 outside the strip; kind is written only along with a handle. With top 0 and height 22, a miss
// at y 10 gives -1 and a miss at y 22 gives 0.
long QuickBarClass::MacTextEdit(short x, short y, short* kind)
{
    if (y <= top)
        return 0;
    for (int i = firstVisible; i < kQBarFields; ++i) {
        if (!visible[i])
            continue;
        if (SYS_PtInTextEdit(labelBoxes[i], x, y)) {
            if (kind != nullptr)
                *kind = kLabelBox;
            return labelBoxes[i];
        }
        if (SYS_PtInTextEdit(valueBoxes[i], x, y)) {
            // A read-only value takes no click: the strip without a box.
            if (!valueEnabled[i])
                return -1;
            if (kind != nullptr)
                *kind = kValueBox;
            // A click counts as an edit, so with live updates on, the next CheckMDUpdates
            // evaluates the bar even if nothing was typed.
            lastEdited = static_cast<unsigned char>(i);
            updateFieldsFlag = 1;
            return valueBoxes[i];
        }
    }
    if (arrowsShown && SYS_PtInTextEdit(leftArrow, x, y)) {
        if (kind != nullptr)
            *kind = kScrollLeftBox;
        return leftArrow;
    }
    if (arrowsShown && SYS_PtInTextEdit(rightArrow, x, y)) {
        if (kind != nullptr)
            *kind = kScrollRightBox;
        return rightArrow;
    }
    return y < top + height ? -1 : 0;
}

short QuickBarClass::HandleEdit(long value)
{
    if (active) {
        const int i = fieldOfValue(value);
        if (i >= 0)
            lastEdited = static_cast<unsigned char>(i);
        // Raised even for a box that is not one of the values; lastEdited then keeps the earlier
        // field.
        updateFieldsFlag = 1;
    }
    return 0;
}

short QuickBarClass::InvertLabel(long label) const
{
    // Answers 1 only while no value box has the focus, so that label and value are not both marked
    // as the place for input.
    return active && label == labelBoxes[currentField] && visible[currentField] && focusedField() < 0 ? 1 : 0;
}

// The tools' entry points.

void QBAR_Hilite(EntData* ent)
{
    if (gQBar != nullptr)
        gQBar->Hilite(ent);
}

void QBAR_Hilite(short on)
{
    if (gQBar != nullptr)
        gQBar->Hilite(on);
}

void QBAR_Hilite()
{
    if (gQBar != nullptr)
        gQBar->Hilite();
}

void QBAR_EnableDeSelect(short on)
{
    if (gQBar != nullptr)
        gQBar->EnableDeSelect(on);
}

void QBAR_SetCurrentEdit(short field)
{
    if (gQBar != nullptr)
        gQBar->SetCurrentEdit(field);
}

bool QBAR_GetFieldType(short i, unsigned char& type)
{
    type = 0;
    return gQBar != nullptr && gQBar->GetFieldType(i, type);
}
