// The numeric entry bar's working side: loading and activation, reading and
// converting the typed values, Return, Tab, live updates and the keys typed
// over a drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/expression.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/pt3d.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "commands/quickbar.h"
#include "commands/quickbar_internal.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "platform/edit_boxes.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/windows.h"
#include "ui/message_box.h"
#include "entities/core/layers.h"

using namespace qbar_internal;

namespace {

// Moves values between the tool and the boxes: Load maps and converts the tool's numbers into
// texts, and ReturnKey reads them back, undoes the mapping and hands them to the callback. The
// values array holds what was loaded in shown units, and ValueChanged uses it to give back full
// precision for a box that was not edited. Load and activate may come in either order, since both
// lay the strip out once a callback is set. Typing raises updateFieldsFlag, and CheckMDUpdates
// turns that into a live ReturnKey that keeps the edited object tied.
constexpr unsigned kAlertTitle = 948;
constexpr unsigned kBadNumberText = 949;
constexpr unsigned kBadAngleText = 5169;
constexpr int kFormatSize = 128;
// A field's text: 254 characters and the terminator fit a slot of 255.
constexpr size_t kMaxFieldText = kQBarTextSize - 1;
// An unchanged value reads back within this of what the box shows.
constexpr double kUnchangedTolerance = 1e-8;
constexpr unsigned char kAngleFlags = 6; // degrees, minutes and seconds, zero parts left out

bool decimalAngles() { return prefs && prefs->unitGroup && prefs->unitGroup->DisplayDecimalAngles != 0; }

// Only the first comma is replaced: "12,5" becomes "12.5", while "1,234,5" becomes "1.234,5" and
// keeps its second comma.
void firstCommaToDot(char* text)
{
    if (char* comma = std::strchr(text, ','))
        *comma = '.';
}

void copyField(char* out, const char* text)
{
    // A null text counts as empty and a longer one is cut at 254 characters, so out must have room
    // for 255 bytes.
    const size_t n = text != nullptr ? strnlen(text, kMaxFieldText) : 0;
    if (n > 0)
        std::memcpy(out, text, n);
    out[n] = 0;
}

bool readBox(long box, char* text)
{
    // Emptied first, so that a failed read leaves a valid string. The read is given no size, so
    // callers pass buffers of kQBarTextSize.
    text[0] = 0;
    return SYS_GetEditBox(box, text) != 0;
}

bool isTypedNumberKey(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// A point or vector triple starting at field i of a type list.
bool startsTriple(unsigned char const* types, int count, int i, unsigned char first)
{
    // The three codes must follow one another inside the list: 5, 6, 7 is a point, but 5, 6, 11 is
    // not, and its fields are handled one by one. The count is tested before the later entries are
    // read.
    return types[i] == first && i + 2 < count && types[i + 1] == first + 1 && types[i + 2] == first + 2;
}

// A point or a direction between the model and the current work plane.
Pt3D planeMapped(const Pt3D& p, bool point, bool toLocal)
{
    // Without a construction plane the coordinates pass through unchanged, in both directions.
    if (cp == nullptr)
        return p;
    Pt3D out;
    if (toLocal)
        point ? cp->ModToLocal(p, out) : cp->ModToLocalVec(p, out);
    else
        point ? cp->LocalToMod(p, out) : cp->LocalToModVec(p, out);
    return out;
}

} // namespace

// Formatting.

char* qbar_FormatStr(char* out, int max, double value, unsigned char type, short fullPrecision, short dotDecimal)
{
    // Starts out empty, so a type that no branch below handles, such as text, yields an empty
    // string.
    char text[kFormatSize + 1] = {};
    if (qbar_IsFloatFieldType(type) || (type == QBAR_Angle && decimalAngles())) {
        // All the digits a double carries, or the preferred decimals.
        if (fullPrecision)
            STR_Format(value, text, kFormatSize, 1, 16);
        else
            STR_Format(value, text, kFormatSize, 0, 0);
    } else if (type == QBAR_Integer) {
        // Cuts towards zero instead of rounding: 2.9 shows as 2 and -2.9 as -2.
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(std::trunc(value)));
    } else if (type == QBAR_Angle) {
        STR_FormatAngle(value, kAngleFlags, text, kFormatSize);
    }
    if (out == nullptr || max <= 0)
        return out;
    const size_t n = std::min(std::strlen(text), static_cast<size_t>(max - 1));
    std::memcpy(out, text, n);
    out[n] = 0;
    if (dotDecimal && qbar_IsFloatFieldType(type))
        firstCommaToDot(out);
    return out;
}

// Activation.

void QuickBarClass::activate(QBarCallback cb)
{
    updateFieldsFlag = 0;
    // Set before any layout, because canScroll, and with it the padding and the arrows, depends on
    // active.
    active = cb != nullptr ? 1 : 0;
    callback = cb;
    if (windowId < 0)
        return;
    StatusPort port;
    if (cb != nullptr) {
        firstVisible = 0;
        // applyVisibility only shows boxes, so those left from an earlier, longer set of fields
        // have to be hidden here before the new layout.
        for (int i = 0; i < kQBarFields; ++i)
            if (!fits(i, padOf())) {
                SYS_ShowEditBox(labelBoxes[i], 0, kLabelBox);
                SYS_ShowEditBox(valueBoxes[i], 0, kValueBox);
            }
        layOut();
    } else {
        for (int i = 0; i < kQBarFields; ++i) {
            if (editFocus[i])
                SYS_ActivateEditBox(valueBoxes[i], 0);
            editFocus[i] = 0;
        }
        fieldCount = firstVisible = currentField = 0;
        entity = nullptr;
        for (int i = 0; i < kQBarFields; ++i) {
            values[i] = 0;
            SetLabel(static_cast<short>(i), "");
            SYS_SetEditBox(valueBoxes[i], "", kValueBox);
            SYS_ShowEditBox(labelBoxes[i], 0, kLabelBox);
            SYS_ShowEditBox(valueBoxes[i], 0, kValueBox);
            visible[i] = 0;
            valueEnabled[i] = readOnly[i] = false;
        }
        // The visible flags were all cleared in the loop above, so this parks each box off the
        // strip.
        placeBoxes(0);
        hideArrows();
    }
    switchLabel(currentField, true);
    Draw(1);
}

void QuickBarClass::Activate(QBarCallback cb)
{
    // The marks of the last activation must go before activate runs, because its layout turns
    // readOnly into valueEnabled.
    std::fill(std::begin(readOnly), std::end(readOnly), false);
    activate(cb);
}

void QuickBarClass::Activate(QBarCallback cb, int const* readOnlyFields, int count)
{
    std::fill(std::begin(readOnly), std::end(readOnly), false);
    for (int k = 0; readOnlyFields != nullptr && k < count; ++k)
        if (readOnlyFields[k] >= 0 && readOnlyFields[k] < kQBarFields)
            readOnly[readOnlyFields[k]] = true;
    activate(cb);
}

// Loading.

void QuickBarClass::SetLabel(short i, const char* text)
{
    if (i < 0 || i >= kQBarFields)
        return;
    char label[kQBarTextSize];
    copyField(label, text);
    TextData font;
    font.font = gPromptFont;
    font.size = 10;
    font.style = 0;
    // The label is drawn right-aligned 2 pixels short of its value box; 4
    // more keep it clear of what lies to its left (an icon, the last value).
    const short w = std::max<short>(kMinLabelWidth, static_cast<short>(G2D_getstrwidth(font, label) + 6));
    static_widths[i] = w;
    SYS_ResizeLabel(labelBoxes[i], w);
    SYS_SetEditBox(labelBoxes[i], label, kLabelBox);
}

void QuickBarClass::SetValue(short i, double value)
{
    if (i < 0 || i >= kQBarFields)
        return;
    char text[kFormatSize + 1];
    // Only the box's text changes. The values entry keeps the loaded number, and ValueChanged goes
    // on comparing against that one.
    qbar_FormatStr(text, sizeof text, value, fieldTypes[i], 0, 0);
    SYS_SetEditBox(valueBoxes[i], text, kValueBox);
}

void QuickBarClass::SetValue(short i, long value) { SetValue(i, static_cast<double>(value)); }

void QuickBarClass::SetValue(short i, const char* text)
{
    if (i < 0 || i >= kQBarFields)
        return;
    char copy[kQBarTextSize];
    copyField(copy, text);
    SYS_SetEditBox(valueBoxes[i], copy, kValueBox);
}

void QuickBarClass::Load(unsigned char n, char (*labels)[255], double const* loaded, unsigned char const* types)
{
    fieldCount = std::min<unsigned char>(n, kQBarFields);
    StatusPort port;
    unsigned char newTypes[kQBarFields];
    for (int i = 0; i < fieldCount; ++i) {
        const unsigned char type = types != nullptr ? types[i] : static_cast<unsigned char>(QBAR_Number);
        newTypes[i] = type;
        if (type != fieldTypes[i]) {
            edit_widths[i] = static_cast<short>(type == QBAR_Text ? kTextValueWidth : kValueWidth);
            SYS_ResizeEditBox(valueBoxes[i], edit_widths[i]);
        }
        fieldTypes[i] = type;
        // Parked out of the strip while their texts change: the strip is
        // drawn once the new layout is known.
        SYS_MoveBox(labelBoxes[i], kParkedOffset, static_cast<short>(top + 7), kLabelBox);
        SYS_MoveBox(valueBoxes[i], kParkedOffset, static_cast<short>(top + 2), kValueBox);
        SetLabel(static_cast<short>(i), labels != nullptr ? labels[i] : "");
    }
    // A second pass, because recognising a triple at field i needs the types of the two fields
    // after it.
    for (int i = 0; i < fieldCount; ++i) {
        const double v = loaded != nullptr ? loaded[i] : 0.0;
        const bool point = startsTriple(newTypes, fieldCount, i, QBAR_PointX);
        const bool vector = startsTriple(newTypes, fieldCount, i, QBAR_VectorX);
        if (point || vector) {
            Pt3D p(v, loaded != nullptr ? loaded[i + 1] : 0.0, loaded != nullptr ? loaded[i + 2] : 0.0);
            // In mode 2 the tool's model coordinates are shown relative to the work plane. The
            // mapping comes before the unit conversion, and ReturnKey undoes the two in reverse
            // order.
            if (cplMode == 2)
                p = planeMapped(p, point, true);
            const double c[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                values[i + k] = UNIT_ConvertTo(c[k], UNIT_Document);
                SetValue(static_cast<short>(i + k), values[i + k]);
            }
            // With the loop's own step this skips the whole triple: a point at field 0 continues
            // at field 3.
            i += 2;
        } else if (newTypes[i] == QBAR_Text) {
            values[i] = v;
            // The contents of text fields follow the labels in the same array: with n = 4, the
            // text of field 1 is labels[5]. The offset is n as passed, not the limited fieldCount.
            SetValue(static_cast<short>(i), labels != nullptr ? labels[n + i] : "");
        } else {
            values[i] = qbar_FieldTypeHasUnits(newTypes[i]) ? UNIT_ConvertTo(v, UNIT_Document) : v;
            SetValue(static_cast<short>(i), values[i]);
        }
    }
    if (active) {
        layOut();
        switchLabel(currentField, focusedField() < 0);
        Draw(1);
    } else {
        // Before activation only texts, widths and positions change; activate does the full layout
        // once a callback arrives.
        placeBoxes(0);
    }
}

// Reading the typed values.

void QuickBarClass::alertBadNumber(const char* text, const char* rest)
{
    const std::string message = ISTR_Text(kBadNumberText);
    const std::string title = ISTR_Text(kAlertTitle);
    std::string full = message;
    full += '\r';
    full += text;
    full += "\rat\r";
    full += rest != nullptr ? rest : "";
    SYS_AlertDialog(kAlertNote, full.c_str(), title.c_str());
}

bool QuickBarClass::readNumber(short i, double& result)
{
    result = 0;
    char text[kQBarTextSize];
    if (i < 0 || i >= kQBarFields || !readBox(valueBoxes[i], text))
        return false;
    const unsigned char type = fieldTypes[i];
    if (qbar_IsNumericFieldType(type))
        firstCommaToDot(text);
    if (type == QBAR_Angle) {
        double angle = 0;
        if (!STR_ParseAngle(text, angle)) {
            SYS_AlertDialog(kAlertNote, ISTR_Text(kBadAngleText).c_str(), ISTR_Text(kAlertTitle).c_str());
            return false;
        }
        result = ValueChanged(i, angle);
        return true;
    }
    if (!qbar_IsNumericFieldType(type))
        return false;
    const char* end = nullptr;
    double v = 0;
    const bool read = EXPEVAL_Expression(text, &end, &v, false) != 0;
    const char* rest = end;
    // Blanks after the number are accepted; anything else left over refuses the whole text instead
    // of using the part that was read.
    while (rest != nullptr && (*rest == ' ' || *rest == '\t'))
        ++rest;
    if (!read || rest == nullptr || *rest != 0) {
        alertBadNumber(text, end != nullptr ? end : text);
        return false;
    }
    // Compared before the unit conversion, because values holds document units. The other way
    // round, an unedited field would be measured against a number in another unit.
    v = ValueChanged(i, v);
    if (qbar_FieldTypeHasUnits(type))
        v = UNIT_ConvertFrom(v, UNIT_Document);
    if (type == QBAR_Integer)
        v = std::trunc(v);
    result = v;
    return true;
}

double QuickBarClass::GetValue(short i)
{
    double v = 0;
    // A refused text also gives 0, so a caller that must tell it from a typed 0 needs the text
    // form of GetValue.
    return readNumber(i, v) ? v : 0.0;
}

short QuickBarClass::GetValue(short i, char* text)
{
    if (text == nullptr || i < 0 || i >= kQBarFields || !qbar_IsValidFieldType(fieldTypes[i]))
        return 0;
    text[0] = 0;
    const unsigned char type = fieldTypes[i];
    if (type == QBAR_Text) {
        char box[kQBarTextSize];
        if (!readBox(valueBoxes[i], box))
            return 0;
        copyField(text, box);
        return 1;
    }
    double v = 0;
    if (!readNumber(i, v))
        return 0;
    // An angle is handed on as a plain decimal number with full digits, even when the box shows
    // degrees, minutes and seconds.
    const unsigned char shownAs = type == QBAR_Angle ? static_cast<unsigned char>(QBAR_Number) : type;
    qbar_FormatStr(text, kQBarTextSize, v, shownAs, 1, 1);
    return 1;
}

double QuickBarClass::ValueChanged(short i, double typed) const
{
    if (i < 0 || i >= kQBarFields)
        return typed;
    char shown[kFormatSize + 1];
    // Formats the loaded value as the box shows it and reads that back. A loaded 1.23456 shown as
    // "1.23" reads as 1.23; if the box still says 1.23, the full 1.23456 is returned, so pressing
    // Return does not round untouched fields. A typed 1.24 differs by 0.01 and is returned as
    // typed. The dot is forced so that sscanf does not stop at a comma.
    qbar_FormatStr(shown, sizeof shown, values[i], fieldTypes[i], 0, 1);
    double back = 0;
    bool read = false;
    if (fieldTypes[i] == QBAR_Angle)
        read = STR_ParseAngle(shown, back) != 0;
    else
        read = std::sscanf(shown, "%lf", &back) == 1;
    if (read && typed - back >= -kUnchangedTolerance && typed - back <= kUnchangedTolerance)
        return values[i];
    return typed;
}

// Return, Tab and live updates.

void QuickBarClass::ReturnKey(short live)
{
    if (!active)
        return;
    char texts[kQBarFields][kQBarTextSize] = {};
    bool ok = true;
    int refused = -1;
    for (int i = 0; ok && i < fieldCount && qbar_IsValidFieldType(fieldTypes[i]); ++i) {
        const bool point = startsTriple(fieldTypes, fieldCount, i, QBAR_PointX);
        const bool vector = startsTriple(fieldTypes, fieldCount, i, QBAR_VectorX);
        if (!point && !vector) {
            // A lone point or vector coordinate reads as a single length.
            ok = GetValue(static_cast<short>(i), texts[i]) != 0;
            if (!ok)
                refused = i;
            continue;
        }
        double x = 0, y = 0, z = 0;
        ok = true;
        // Reads z, then y, then x, and stops at the first refusal. If both x and z are bad, only z
        // is reported and refused becomes i + 2.
        for (int k = 2; ok && k >= 0; --k) {
            ok = readNumber(static_cast<short>(i + k), k == 2 ? z : k == 1 ? y : x);
            if (!ok)
                refused = i + k;
        }
        if (!ok)
            break;
        Pt3D p(x, y, z);
        if (cplMode == 2)
            p = planeMapped(p, point, false);
        const unsigned char textType = point ? QBAR_PointZ : QBAR_VectorZ;
        qbar_FormatStr(texts[i], kQBarTextSize, p.x, textType, 1, 1);
        qbar_FormatStr(texts[i + 1], kQBarTextSize, p.y, textType, 1, 1);
        qbar_FormatStr(texts[i + 2], kQBarTextSize, p.z, textType, 1, 1);
        i += 2;
    }
    // One refused field holds back the whole call, so the tool does not get a partly read set of
    // values.
    if (ok && callback != nullptr)
        callback(texts, fieldTypes, lastEdited, live);
    StatusPort port;
    for (int i = 0; i < kQBarFields; ++i) {
        if (editFocus[i])
            switchValue(i, false);
        editFocus[i] = 0;
    }
    switchLabel(currentField, true);
    // A refused value's field becomes current with its text selected, so
    // that the next value typed replaces it and is taken.
    if (!ok && refused >= 0 && refused < fieldCount && live == 0) {
        switchLabel(currentField, false);
        currentField = static_cast<unsigned char>(refused);
        editFocus[refused] = 1;
        switchValue(refused, true);
        SYS_ActivateEditBox(valueBoxes[refused], 1);
    }
    // A live update keeps the tie to the edited object, as the user is still typing; Return ends
    // it if deSelect is 1.
    if (live == 0)
        Hilite(short(0));
    updateFieldsFlag = 0;
    if (LAYER_Hooks().entEditUpdate != nullptr)
        LAYER_Hooks().entEditUpdate(0);
}

void QuickBarClass::TabKey()
{
    if (!active || fieldCount == 0)
        return;
    StatusPort port;
    const int f = focusedField();
    // The first Tab goes from the current field's label to its own value; only later ones move on
    // to other fields.
    if (f < 0) {
        editFocus[currentField] = 1;
        switchLabel(currentField, false);
        switchValue(currentField, true);
        return;
    }
    switchValue(f, false);
    switchLabel(f, false);
    const bool back = globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] != 0;
    // Wraps at both ends: with three fields, Tab from 2 gives 3 % 3 = 0, and Shift-Tab from 0
    // gives (0 + 3 - 1) % 3 = 2. Adding fieldCount keeps the dividend from going negative.
    const int next = back ? (f + fieldCount - 1) % fieldCount : (f + 1) % fieldCount;
    editFocus[f] = 0;
    editFocus[next] = 1;
    switchValue(next, true);
}

void QuickBarClass::CheckMDUpdates()
{
    if (!updateFieldsFlag || !mdUpdates)
        return;
    ReturnKey(1);
    // ReturnKey returns early on an inactive bar without clearing the flag; cleared here, it does
    // not trigger the same update again on each check.
    updateFieldsFlag = 0;
    Draw(1);
}

short QuickBarClass::TypeKey(char key)
{
    // Digits typed while no tool uses the bar stay with the prompt line and
    // the shortcuts.
    if (!isTypedNumberKey(key) || !active || fieldCount == 0)
        return 0;
    // With no value focused, TabKey puts the focus on the current field, so the key typed goes
    // there.
    if (focusedField() < 0)
        TabKey();
    const int f = focusedField();
    if (f < 0)
        return 0;
    StatusPort port;
    // Typed as the box's own typing takes it: a field just made current
    // (by Tab, a click or the tool) has its text selected and the key
    // replaces it; in a field being typed into the key goes on at the
    // caret. Setting the text first and giving the box the focus after
    // would leave the key selected, and the next key would replace it.
    SYS_TypeIntoEditBox(valueBoxes[f], key);
    SYS_ShowEditBox(valueBoxes[f], 1, kValueBox);
    lastEdited = static_cast<unsigned char>(f);
    updateFieldsFlag = 1;
    return 1;
}

short QuickBarClass::SetFieldType(short i, unsigned char type)
{
    if (i < 0 || i >= fieldCount || !qbar_IsValidFieldType(type))
        return 0;
    if (type != fieldTypes[i]) {
        // A text field's number lives only in its box, so it is read into values before the box is
        // rewritten in the new format. Text that does not start with a number leaves the stored
        // value as it was.
        if (fieldTypes[i] == QBAR_Text) {
            char text[kQBarTextSize];
            double v = 0;
            if (readBox(valueBoxes[i], text) && std::sscanf(text, "%lf", &v) == 1)
                values[i] = v;
        }
        fieldTypes[i] = type;
        StatusPort port;
        SetValue(i, values[i]);
    }
    return 1;
}

// The tools' entry points.

void QBAR_Load(unsigned char n, char (*labels)[255], double const* values, unsigned char const* types)
{
    if (gQBar != nullptr)
        gQBar->Load(n, labels, values, types);
}

void QBAR_Activate(QBarCallback cb, short mode)
{
    if (gQBar == nullptr)
        return;
    gQBar->Activate(cb);
    // Activation does not touch the live-update setting, so it is set anew for each tool.
    gQBar->EnableMDUpdates(mode);
}

void QBAR_Activate(QBarCallback cb, int const* readOnly, int count, short mode)
{
    if (gQBar == nullptr)
        return;
    gQBar->Activate(cb, readOnly, count);
    gQBar->EnableMDUpdates(mode);
}

bool QBAR_SetFieldType(short i, unsigned char type) { return gQBar != nullptr && gQBar->SetFieldType(i, type) != 0; }

short QBAR_CheckStatusLine(char* key)
{
    return gQBar != nullptr && key != nullptr ? gQBar->TypeKey(*key) : 0;
}

void QBAR_UpdateStatusLine()
{
    if (gQBar != nullptr && updateFieldsFlag)
        gQBar->CheckMDUpdates();
}

EntData* QBAR_ModifyEnt(short usable)
{
    if (gQBar == nullptr || gQBar->entity == nullptr)
        return nullptr;
    EntData* ent = gQBar->entity;
    // A deleted object is forgotten on the first query, and later calls return null without
    // looking at it. The flag is read through the pointer, so the record must still be in memory
    // at that point.
    if (ent->m_flags.deleted) {
        gQBar->entity = nullptr;
        return nullptr;
    }
    if (usable == 0)
        return ent;
    // An object that fails the check is withheld but stays tied to the bar, so a later call can
    // still return it.
    return ent->CheckFlags() ? ent : nullptr;
}
