// The feature control page of the GD&T dialog: the frame style by radio or
// picture, and per row the characteristic, zone shape, tolerance, unit
// basis, modifiers, projected zone and datum references.
#include <cstring>

#include "base/international_strings.h"
#include "dimensions/gdt_dialog.h"
#include "dimensions/gdt_symbols.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"

namespace {

// Builds the page's controls for two rows and keeps them in step with the dialog's working record.
// The frame style, the projected zone switch, the unit basis and the datums go into the record as
// the user changes them; the other lists and the number fields are read only when GetGDTDimData
// validates the page. Row controls come in pairs of ids, odd for the first row and the next even
// one for the second, and much of the code relies on that pairing. The frame pictures move the
// radios themselves and leave the click for the page to store the style.
enum : unsigned {
    kNoFrame = 304,
    kSingle = 305,
    kSinglePicture = 306,
    kTwoFrames = 307,
    kTwoPicture = 308,
    kComposite = 309,
    kCompositePicture = 310,
    kCharac = 311,
    kShape = 313,
    kTolerance = 315,
    kUnitBasis = 317,
    kMatCond = 319,
    kModOther = 321,
    kProjZone = 323,
    kProjHeight = 325,
    kDatums = 327,
};

// Must equal kFeaturePageId of the dialog, and the dialog selects this tab by the page's id when a
// field here fails.
constexpr unsigned kPageId = 200;
constexpr unsigned kTabText = 3695;
constexpr unsigned kStylesText = 3696;
constexpr unsigned kNoneText = 3691;
constexpr unsigned kLinearText = 3697;
constexpr unsigned kAreaText = 3698;
constexpr short kDefaultFontSize = 12;
constexpr short kDatumFontSize = 13;
constexpr short kFaceStyle = 129;
constexpr short kPictureFontSize = 14;
constexpr short kCursorArrow = 0;
constexpr short kCursorHand = 123;
constexpr unsigned kSetCursor = 0x80000000u;

// The style radios and what they choose.
struct StyleRadio {
    unsigned radio;
    unsigned picture;  // 0 for none
    short style;
};
// Manage uses this table to turn a style into a checked radio, and DispatchEvent uses it to turn a
// click into a style. A stored style that is not listed leaves all four radios clear.
constexpr StyleRadio kStyles[] = {
    {kNoFrame, 0, -1}, {kSingle, kSinglePicture, 1}, {kTwoFrames, kTwoPicture, 2}, {kComposite, kCompositePicture, 3}};

// Row 1's rectangle of each row control (row 2 is 32 pixels lower), by
// the id of row 1's control. The two number fields are 57 pixels wide, so
// that a tolerance such as 0.05 or 1.25 shows whole inside the field's
// frame and margins; the controls right of each field sit that much
// further right.
struct RowControl {
    unsigned id;
    qozRect rect;
};
constexpr RowControl kRowControls[] = {
    {kCharac, {2, 68, 49, 368}},       {kShape, {50, 68, 92, 368}},       {kTolerance, {95, 68, 151, 90}},
    {kUnitBasis, {154, 66, 197, 92}},  {kMatCond, {200, 68, 242, 368}},   {kModOther, {243, 68, 293, 368}},
    {kProjZone, {294, 68, 336, 368}},  {kProjHeight, {339, 68, 395, 90}}, {kDatums, {398, 66, 444, 92}},
};
constexpr short kRowStep = 32;

// Works on its own copy, so the table's rectangle stays as it is. With a step of 32, the
// characteristic list's top 68 and bottom 368 become 100 and 400.
qozRect lowered(qozRect r, short dy)
{
    r.top = static_cast<short>(r.top + dy);
    r.bottom = static_cast<short>(r.bottom + dy);
    return r;
}

// The row of a row control's id: 0 for the odd ids, 1 for the even.
int rowOf(unsigned id) { return (id & 1u) != 0 ? 0 : 1; }

void setCursorIfAsked(const qozEvent& event)
{
    // Does nothing unless the event carries the flag, so the button handlers can pass on whatever
    // event they have no other use for.
    if ((event.modifiers & kSetCursor) == 0) return;
    SYS_SetCursor(kCursorArrow);
    SYS_SetCursor(kCursorHand);
}

// The face of a drawn button, with the default outline font set. The
// dialog's port must be current first: the font and its measures belong
// to the port that draws, and a face measured on another port puts its
// text at another baseline.
struct Face {
    // The callers draw only when ok is set; it stays false, and the font is not changed, when the
    // event carries no push button rectangle.
    qozRect r;
    short ascent = 0;
    bool ok = false;
};
Face faceOf(const qozEvent& event, short size)
{
    Face f;
    const auto* push = dynamic_cast<const qozEventPushBtn*>(&event);
    if (push == nullptr) return f;
    f.r = push->rect;
    SYS_SetFont(SYS_GetTrueTypeFont(), size, kFaceStyle);
    short descent = 0;
    // Measured after the font is set, since the ascent belongs to the current font. The callers
    // use it to place the baseline.
    SYS_CurFontInfo(&f.ascent, &descent);
    f.ok = true;
    return f;
}

}  // namespace

qozGDTFeatureControlCtlPage::qozGDTFeatureControlCtlPage(qozGDTDlgC* d, unsigned)
    : qozGDTCtlPage(d, kPageId, ISTR_Text(kTabText).c_str()), m_dialog(d)
{
    AddControl(new qozGroupControl(d, SYS_OID_DONTCARE, 0, ISTR_Text(kStylesText).c_str(), {2, 3, 443, 56}), 1);
    AddControl(new qozRadioBtnControl(d, kNoFrame, 0, ISTR_Text(kNoneText).c_str(), {16, 27, 71, 40}), 1);
    AddControl(new qozRadioBtnControl(d, kSingle, 0, "", {86, 27, 103, 40}), 1);
    AddControl(new qozFrameBtnControl(d, kSinglePicture, kSingle, {103, 15, 178, 52}, 0), 1);
    AddControl(new qozRadioBtnControl(d, kTwoFrames, 0, "", {191, 27, 208, 40}), 1);
    AddControl(new qozFrameBtnControl(d, kTwoPicture, kTwoFrames, {208, 15, 283, 52}, 0), 1);
    AddControl(new qozRadioBtnControl(d, kComposite, 0, "", {296, 27, 313, 40}), 1);
    AddControl(new qozFrameBtnControl(d, kCompositePicture, kComposite, {313, 15, 388, 52}, 0), 1);
    for (short r = 0; r < 2; ++r) {
        const short dy = static_cast<short>(kRowStep * r);
        // Takes the id of the first row's control even while building the second row, and lowers
        // that rectangle by the row step. An id outside the table gives an empty rectangle.
        const auto at = [&](unsigned id) {
            for (const RowControl& c : kRowControls)
                if (c.id == id) return lowered(c.rect, dy);
            return qozRect{};
        };
        // The order of the makers, of listIds and of the first index of m_lists must agree: 0
        // characteristic, 1 shape, 2 material condition, 3 modifier, 4 projected zone. Manage and
        // GetGDTDimData address the lists by these numbers.
        qozGDTDropDown* (*makers[])(qozDialog*, unsigned, const qozRect&) = {
            GDT_NewGeomCharac, GDT_NewTolShape, GDT_NewMatCond, GDT_NewModOther, GDT_NewProjTolZone};
        const unsigned listIds[] = {kCharac, kShape, kMatCond, kModOther, kProjZone};
        for (int k = 0; k < 5; ++k) {
            // Adding r to the odd id gives the second row's even id: 311 and 312 for the two
            // characteristic lists.
            m_lists[k][r] = makers[k](d, listIds[k] + r, at(listIds[k]));
            AddControl(m_lists[k][r], 1);
        }
        AddControl(new qozEditControl(d, kTolerance + r, 0, "", at(kTolerance)), 1);
        AddControl(new qozDrawnBtnControl(d, kUnitBasis + r, 0, at(kUnitBasis)), 1);
        AddControl(new qozEditControl(d, kProjHeight + r, 0, "", at(kProjHeight)), 1);
        AddControl(new qozDrawnBtnControl(d, kDatums + r, 0, at(kDatums)), 1);
    }
}

void qozGDTFeatureControlCtlPage::Activate(short active, short setFocus)
{
    // The base enables every control on the page, including both projected height fields, so the
    // two handlers below must run after it to hide unused rows and disable those heights again.
    qozGDTCtlPage::Activate(active, setFocus);
    if (!active || m_data == nullptr) return;
    _HandleFrmStyleChange();
    _HandleProjTolZoneChange();
}

// Fills the controls from the record and then applies visibility and enabling, which depend on the
// record too. The unit basis and datum buttons need no filling, because they draw from the record.
short qozGDTFeatureControlCtlPage::Manage()
{
    if (m_data == nullptr) return 0;
    qozDialog& d = *m_dialog;
    for (const StyleRadio& s : kStyles) GDT_Radio(d, s.radio)->SetChecked(s.style == m_data->frmStyle ? 1 : 0);
    for (short r = 0; r < 2; ++r) {
        const GDTFeatureData& f = m_data->featureRows[r];
        m_lists[0][r]->SetCurItem(f.geomCharac);
        m_lists[1][r]->SetCurItem(f.tolShape);
        m_lists[2][r]->SetCurItem(f.matCond);
        m_lists[3][r]->SetCurItem(f.modOther);
        m_lists[4][r]->SetCurItem(f.projTolZone);
        GDT_SetLengthField(d, kTolerance + r, f.tolerance);
        GDT_SetLengthField(d, kProjHeight + r, f.projHeight);
    }
    _HandleFrmStyleChange();
    _HandleProjTolZoneChange();
    return 1;
}

void qozGDTFeatureControlCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (m_data == nullptr) return;
    // The range covers the radios and the pictures together, so clicking either one stores the
    // same style.
    if (id >= kNoFrame && id <= kCompositePicture) {
        for (const StyleRadio& s : kStyles) {
            const bool picked = (event.reason == EVT_PUSHBTN_HIT && id == s.picture && s.picture != 0) ||
                                (event.reason == EVT_RADIOBTN_HIT && id == s.radio);
            if (picked) m_data->frmStyle = s.style;
        }
        _HandleFrmStyleChange();
    } else if (id == kUnitBasis || id == kUnitBasis + 1) {
        evtUnitBasis(id, event);
    } else if ((id == kProjZone || id == kProjZone + 1) && event.reason == EVT_LIST_SELCHANGE) {
        // Stored at once, unlike the other lists, because the enabling of the height field is
        // decided from the record. The list has a single symbol, so anything but item 1 means off.
        m_data->featureRows[rowOf(id)].projTolZone = m_lists[4][rowOf(id)]->GetCurItem() == 1 ? 1 : -1;
        _HandleProjTolZoneChange();
    } else if (id == kDatums || id == kDatums + 1) {
        evtDatumRefs(id, event);
    }
}

void qozGDTFeatureControlCtlPage::_HandleFrmStyleChange()
{
    qozDialog& d = *m_dialog;
    // The bounds are taken once, before this method first moves the list. Taken again while a
    // composite frame is showing, they would already be lowered, and the list would drift down
    // with every call.
    if (!m_haveBounds) {
        qozRect second;
        d.GetControlBounds(kCharac, m_symbolBounds);
        d.GetControlBounds(kCharac + 1, second);
        // Adds the 300 pixels that the table gives this list's rectangle, from 68 to 368.
        m_symbolBounds.bottom = static_cast<short>(m_symbolBounds.bottom + 300);
        // The rows are 32 pixels apart, so a composite frame's list moves down by 16.
        m_halfRow = static_cast<short>((second.top - m_symbolBounds.top) / 2);
        m_haveBounds = true;
    }
    const short style = m_data->frmStyle;
    // A page behind another tab shows nothing: its activation runs this again.
    const bool shown = IsActive() != 0;
    const bool row1 = shown && style >= 1 && style <= 3;
    const bool row2 = shown && (style == 2 || style == 3);
    // A composite frame's one symbol list sits between its two rows.
    d.SetControlBounds(kCharac, style == 3 ? lowered(m_symbolBounds, m_halfRow) : m_symbolBounds);
    d.ShowControl(kCharac, row1 ? 1 : 0);
    // Only two separate frames have a second characteristic; a composite frame shares the first
    // list. That is why the characteristic lists are kept out of the loop below.
    d.ShowControl(kCharac + 1, shown && style == 2 ? 1 : 0);
    // Steps through the odd ids from shape to datums, with id + 1 being the same control in the
    // second row. A new row control needs an odd and even pair inside this range.
    for (unsigned id = kShape; id <= kDatums; id += 2) {
        d.ShowControl(id, row1 ? 1 : 0);
        d.ShowControl(id + 1, row2 ? 1 : 0);
    }
}

void qozGDTFeatureControlCtlPage::_HandleProjTolZoneChange()
{
    // Goes by the record and not by the list, so the record must be up to date before the call.
    // Both rows are set, even when the second one is hidden.
    for (short r = 0; r < 2; ++r)
        m_dialog->EnableControl(kProjHeight + r, m_data->featureRows[r].projTolZone == 1 ? 1 : 0);
}

void qozGDTFeatureControlCtlPage::evtUnitBasis(unsigned id, qozEvent& event)
{
    const int r = rowOf(id);
    GDTFeatureData& row = m_data->featureRows[r];
    // Marked before the reason is looked at, so every event of this button ends here, including
    // those that nothing is done for.
    event.handled = 1;
    if (event.reason == EVT_PUSHBTN_DRAW) {
        qozDialogPort port(m_dialog->GetSysObj());
        Face f = faceOf(event, kDefaultFontSize);
        if (!f.ok) return;
        const short type = row.unitBasis.intervalType;
        const std::string text = type == 1 ? ISTR_Text(kLinearText) : type == 2 ? ISTR_Text(kAreaText) : "****";
        G2D_setRGBcolor(RGB8{0, 0, 0});
        const short height = static_cast<short>(f.r.bottom - f.r.top);
        // Half of the height that the ascent leaves free goes below the baseline: with a height of
        // 26 and an ascent of 12, the text sits 7 pixels above the bottom edge.
        G2D_writes(f.r.left, static_cast<short>(f.r.bottom - (height - f.ascent) / 2), text.c_str());
    } else if (event.reason == EVT_PUSHBTN_HIT) {
        double typed = 0;
        // The unit basis dialog works with the tolerance as typed, in the field's own unit and not
        // converted to internal units. If the field does not read, the dialog does not open.
        if (m_dialog->GetControlText(kTolerance + r, &typed) == 0) return;
        // Gets a reference to the row's unit basis in the working record and changes it only on
        // OK. Cancelling the main dialog still discards that change with the rest of the working
        // copy.
        qozUnitBasisDlgC basis(m_dialog, typed, row.unitBasis, 0, 0x4000001u);
        basis.Move(event.position);
        basis.Manage();
    } else {
        setCursorIfAsked(event);
    }
}

void qozGDTFeatureControlCtlPage::evtDatumRefs(unsigned id, qozEvent& event)
{
    const int r = rowOf(id);
    GDTFeatureData& row = m_data->featureRows[r];
    event.handled = 1;
    if (event.reason == EVT_PUSHBTN_DRAW) {
        qozDialogPort port(m_dialog->GetSysObj());
        Face f = faceOf(event, kDatumFontSize);
        if (!f.ok) return;
        G2D_setRGBcolor(RGB8{0, 0, 0});
        qozRect box = f.r;
        box.top = static_cast<short>(box.top + 2);
        box.bottom = static_cast<short>(box.bottom - 2);
        G2D_box(box.left, box.top, static_cast<short>(box.right - 1), box.bottom);
        // A button from 398 to 444 is 47 pixels wide, which gives cells of 15 pixels and dividers
        // at 413 and 428. The remainder goes to the last cell.
        const short cell = static_cast<short>((box.right - box.left + 1) / 3);
        for (short k = 1; k <= 2; ++k)
            G2D_line2d(static_cast<short>(box.left + k * cell), box.top, static_cast<short>(box.left + k * cell),
                       box.bottom);
        const short height = static_cast<short>(box.bottom - box.top);
        for (short j = 0; j < 3; ++j) {
            const GDTDatumRefs& datum = row.datums[j];
            // The first datum without a layout ends the drawing, so a later one would not show
            // even if it were filled in.
            if (datum.layout == -1) break;
            // Only the first character of the first reference fits the cell; the zero after it
            // makes it a string that can be measured and drawn.
            const char letter[2] = {datum.ref1[0], 0};
            const short left = static_cast<short>(box.left + j * cell + (cell - G2D_getstrwidth(letter)) / 2);
            G2D_writes(left, static_cast<short>(box.bottom - (height - f.ascent) / 2), letter);
        }
    } else if (event.reason == EVT_PUSHBTN_HIT) {
        qozDatumRefDlgC datums(m_dialog, row.datums, 0, 0xc000001u);
        datums.Move(event.position);
        // The letters are drawn from the record, so the button is shown again once OK has changed
        // the datums. After any other result the picture is still right.
        if (datums.Manage() == 1)
            if (qozControl* c = m_dialog->FindControl(id)) c->Show(1);
    } else if (event.reason != EVT_PUSHBTN_1281) {
        setCursorIfAsked(event);
    }
}

short qozGDTFeatureControlCtlPage::GetGDTDimData(unsigned* failedId)
{
    // A page without a record has nothing to validate and must not keep the dialog from closing.
    if (m_data == nullptr) return 1;
    const short style = m_data->frmStyle;
    // With no frame there are no rows to read, so a bad number left in a hidden field can't block
    // OK, and the rows keep their earlier values. A single frame leaves the second row alone in
    // the same way.
    const short rows = style == 1 ? 1 : style == 2 || style == 3 ? 2 : 0;
    for (short r = 0; r < rows; ++r) {
        GDTFeatureData& f = m_data->featureRows[r];
        f.geomCharac = m_lists[0][r]->GetCurItem();
        f.tolShape = m_lists[1][r]->GetCurItem() == 1 ? 1 : -1;
        double tolerance = 0;
        // Read into a local first, so that the record keeps its old tolerance when the text does
        // not read. The id handed back lets the dialog put the focus on this row's field.
        if (!GDT_ReadLengthField(*m_dialog, kTolerance + r, &tolerance)) {
            if (failedId != nullptr) *failedId = kTolerance + r;
            return 0;
        }
        f.tolerance = tolerance;
        f.matCond = m_lists[2][r]->GetCurItem();
        f.modOther = m_lists[3][r]->GetCurItem();
        f.projTolZone = m_lists[4][r]->GetCurItem() == 1 ? 1 : -1;
        // The height is read only while the zone is on. With the zone off, its field is disabled
        // and may hold anything, and the record keeps the height it had.
        if (f.projTolZone == 1) {
            double height = 0;
            if (!GDT_ReadLengthField(*m_dialog, kProjHeight + r, &height)) {
                if (failedId != nullptr) *failedId = kProjHeight + r;
                return 0;
            }
            f.projHeight = height;
        }
    }
    return 1;
}

qozFrameBtnControl::qozFrameBtnControl(qozDialog* dialog, unsigned id, unsigned radioId, const qozRect& rect,
                                       unsigned flags)
    : qozDrawnBtnControl(dialog, id, flags, rect), m_radioId(radioId)
{
}

// A click is only reflected in the radios here; the style itself is stored by the page. A draw
// event paints a sample frame whose right side ends in a break line, in the shape that belongs to
// the radio.
void qozFrameBtnControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (dialog == nullptr) return;
    if (event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT) {
        // Left unhandled: the page chooses the style from the same click.
        GDT_Radio(*dialog, kNoFrame)->SetChecked(0);
        // Sets all three framed styles, so the radio that was on before goes off. The radio for no
        // frame is cleared just above, because it is not in this list.
        for (unsigned r : {kSingle, kTwoFrames, kComposite}) GDT_Radio(*dialog, r)->SetChecked(r == m_radioId ? 1 : 0);
        return;
    }
    event.handled = 1;
    if (event.reason != EVT_PUSHBTN_DRAW) return;
    const auto* push = dynamic_cast<const qozEventPushBtn*>(&event);
    if (push == nullptr) return;
    qozRect r = push->rect;
    r.right = static_cast<short>(r.right - 1);
    r.bottom = static_cast<short>(r.bottom - 1);
    r.top = static_cast<short>(r.top + 2);
    r.bottom = static_cast<short>(r.bottom - 2);
    qozDialogPort port(dialog->GetSysObj());
    G2D_setRGBcolor(RGB8{0, 0, 0});
    short d = static_cast<short>(r.bottom - r.top + 1);
    // A single frame is drawn about half as high, centred in the button. For a button from 15 to
    // 52 the box runs from 17 to 49 with d = 33; taking 8 off each end leaves 25 to 41 with d =
    // 17.
    if (m_radioId == kSingle) {
        r.top = static_cast<short>(r.top + d / 4);
        r.bottom = static_cast<short>(r.bottom - d / 4);
        d = static_cast<short>(r.bottom - r.top + 1);
    }
    // Set after the port is made current and before the ascent and the symbol's width are
    // measured, since both depend on this font.
    SYS_SetFont(GDT_GetFontId(), kPictureFontSize, kFaceStyle);
    short ascent = 0, descent = 0;
    SYS_CurFontInfo(&ascent, &descent);
    // The symbol compartment is three quarters as wide as the box is high: 24 pixels for d = 33,
    // and 12 for the lower single frame.
    const short cell = static_cast<short>(3 * d / 4);
    const short divider = static_cast<short>(r.left + cell);
    const char* sample = GDT_CharId2Str(GDTSYM_Diameter);
    const auto symbolAt = [&](short middle) {
        const short v = static_cast<short>(d / 4 - ascent / 2 + 1);
        const short w = sample != nullptr ? G2D_getstrwidth(sample) : 0;
        G2D_writes(static_cast<short>(r.left + (cell - w) / 2), static_cast<short>(middle + v), sample);
    };
    const short mid = static_cast<short>((r.top + r.bottom) / 2);
    if (m_radioId == kSingle) {
        symbolAt(mid);
    } else if (m_radioId == kTwoFrames) {
        // Each symbol is placed about the middle of its own row: for a box from 17 to 49, mid is
        // 33 and the rows centre on 25 and 41.
        symbolAt(static_cast<short>((r.top + mid) / 2));
        symbolAt(static_cast<short>((mid + r.bottom) / 2));
        G2D_line2d(r.left, mid, static_cast<short>(r.right - 3), mid);
    } else {
        symbolAt(mid);
        // Starts at the divider, unlike the line for two frames, so that the symbol compartment
        // spans both rows.
        G2D_line2d(divider, mid, static_cast<short>(r.right - 3), mid);
    }
    G2D_line2d(divider, r.top, divider, r.bottom);
    // The top and bottom edges stop 3 pixels short of the right side, exactly where the break line
    // crosses them, and no straight right edge is drawn.
    G2D_line2d(static_cast<short>(r.right - 3), r.top, r.left, r.top);
    G2D_line2d(r.left, r.top, r.left, r.bottom);
    G2D_line2d(r.left, r.bottom, static_cast<short>(r.right - 3), r.bottom);
    // The break line down the right side.
    const short top = static_cast<short>(r.top - 2), bottom = static_cast<short>(r.bottom + 2);
    const short h = static_cast<short>(bottom - top), R = r.right;
    // Ten points paired with ys by index. The second and the ninth lie at R - 3 on the box's top
    // and bottom edges, which closes the outline there. In between, the line runs down, doubles
    // back up and runs down again.
    const short xs[] = {short(R - 6), short(R - 3), R, R, short(R - 1), short(R - 4), short(R - 6), short(R - 6),
                        short(R - 3), short(R + 1)};
    const short ys[] = {top,
                        short(top + 2),
                        short(top + h / 5),
                        short(top + 3 * h / 5),
                        short(top + 4 * h / 5),
                        short(bottom - 4 * h / 5),
                        short(bottom - 3 * h / 5),
                        short(bottom - h / 5),
                        short(bottom - 2),
                        short(bottom + 1)};
    // Ten points make nine segments, so the last start is index 8.
    for (int i = 0; i + 1 < 10; ++i) G2D_line2d(xs[i], ys[i], xs[i + 1], ys[i + 1]);
}
