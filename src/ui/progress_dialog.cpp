#include "ui/progress_dialog.h"

#include <algorithm>
#include <cmath>

#include "base/international_strings.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/g2d.h"
#include "ui/dialog_port.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kLabel1 = 101;
constexpr unsigned kFrame1 = 102;
constexpr unsigned kLabel2 = 103;
constexpr unsigned kFrame2 = 104;
constexpr unsigned kTitleString = 4385;
constexpr unsigned kCancelString = 129;
constexpr unsigned kBoxStyle = 2;
constexpr size_t kLabelMax = 255;

// Filled pixels of a bar w pixels wide at a fraction (truncated).
int filled(const qozRect& bar, double fraction) { return int(std::trunc(bar.Width() * fraction)); }

RGB8 dialogBackground()
{
    host::RGB16 c = host::ControlSet::backgroundColour();
    return {G2D_To8(c.red), G2D_To8(c.green), G2D_To8(c.blue)};
}

// Paints the columns [from, to) of a bar, counted from its left edge.
void paintColumns(const qozRect& bar, int from, int to, RGB8 colour)
{
    if (to <= from)
        return;
    G2D_setRGBcolor(colour);
    G2D_rect(2, short(bar.left + from), bar.top, short(bar.left + to), short(bar.bottom + 1), 0);
}

// The frame around a bar. It asks for the platform's draw notice, because
// the platform repaints the whole dialog on many changes (a label's text, a
// click) and the bar has to come back over it.
class BarFrame : public qozBoxControl {
public:
    BarFrame(qozProgressDlgC* dialog, unsigned id, const qozRect& rect, short bar)
        : qozBoxControl(dialog, id, kBoxStyle | QOZ_CTRL_WANTS_PAINT, rect), progress(dialog), bar(bar)
    {
    }
    void _HandleEvent(qozDialog*, qozEvent& event) override
    {
        // Answered here, not by showing the control again: that would make
        // the platform redraw the dialog and notify once more.
        if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_PAINT) {
            progress->PaintBar(bar);
            event.handled = 1;
        }
    }

private:
    qozProgressDlgC* progress;
    short bar;
};

bool hasSecondLabel(unsigned style) { return style & (QOZ_PROGRESS_SECOND_BAR | QOZ_PROGRESS_SECOND_LABEL); }

qozRect dialogRect(unsigned style)
{
    short shrink = hasSecondLabel(style) ? 0 : 55;
    if (!(style & QOZ_PROGRESS_CANCEL))
        shrink += 34;
    return {0, 0, 281, short(152 - shrink)};
}

} // namespace

qozProgressDlgC::qozProgressDlgC(unsigned progressStyle, uintptr_t data, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleString).c_str(), dialogRect(progressStyle), dialogFlags, data,
                "Progress")
{
    build(progressStyle);
}

qozProgressDlgC::qozProgressDlgC(qozDialog* parentDialog, unsigned progressStyle, uintptr_t data,
                                 unsigned dialogFlags)
    : qozDialog(parentDialog, SYS_OID_DIALOG, ISTR_Text(kTitleString).c_str(), dialogRect(progressStyle),
                dialogFlags, data, "Progress")
{
    build(progressStyle);
}

void qozProgressDlgC::build(unsigned progressStyle)
{
    style = progressStyle;
    // The labels start empty, as the texts they keep: a report whose first
    // text is empty shows nothing rather than a placeholder.
    AddControl(new qozTextControl(this, kLabel1, 0, "", {16, 8, 263, 21}));
    AddControl(new BarFrame(this, kFrame1, {13, 25, 266, 53}, 1));
    if (hasSecondLabel(style))
        AddControl(new qozTextControl(this, kLabel2, 0, "", {16, 63, 263, 76}));
    if (style & QOZ_PROGRESS_SECOND_BAR)
        AddControl(new BarFrame(this, kFrame2, {13, 81, 266, 108}, 2));
    if (style & QOZ_PROGRESS_CANCEL) {
        short s = hasSecondLabel(style) ? 0 : 55;
        AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(),
                                         {201, short(119 - s), 276, short(142 - s)}));
    }
    RestorePosition(QOZ_REF_SCREEN, 0);
}

void qozProgressDlgC::setLabel(unsigned labelId, std::string& kept, const char* text, short force)
{
    std::string shown = std::string(text ? text : "").substr(0, kLabelMax);
    if (!force && shown == kept)
        return;
    kept = shown;
    SetControlText(labelId, kept.c_str());
}

void qozProgressDlgC::SetLabel1(const char* text, short force) { setLabel(kLabel1, label1, text, force); }

void qozProgressDlgC::SetLabel2(const char* text, short force) { setLabel(kLabel2, label2, text, force); }

void qozProgressDlgC::setLabelWidth(unsigned labelId, short width)
{
    qozControl* label = FindControl(labelId);
    if (!label)
        return;
    if (width <= 0) {
        label->Hide();
        return;
    }
    qozRect r;
    if (label->GetBounds(r, 1)) {
        r.right = short(r.left + width);
        label->SetBounds(r, 1, 0);
    }
    label->Show(1);
}

short qozProgressDlgC::labelWidth(unsigned labelId) const
{
    qozControl* label = FindControl(labelId);
    qozRect r;
    return label && label->GetBounds(r, 1) ? short(r.Width()) : 0;
}

void qozProgressDlgC::SetLabel1Width(short width) { setLabelWidth(kLabel1, width); }
void qozProgressDlgC::SetLabel2Width(short width) { setLabelWidth(kLabel2, width); }
short qozProgressDlgC::GetLabel1Width() const { return labelWidth(kLabel1); }
short qozProgressDlgC::GetLabel2Width() const { return labelWidth(kLabel2); }

void qozProgressDlgC::_SetProgressVal(double fraction, double& stored, const qozRect& bar, RGB8 colour)
{
    // NaN counts as nothing done.
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    int now = filled(bar, fraction);
    int before = filled(bar, stored);
    if (now == before)
        return;
    stored = fraction;
    {
        qozDialogPort port(handle);
        if (now > before) {
            paintColumns(bar, before, now, colour);
        } else {
            // Shrinking repaints the bar up to its value, so that later growth
            // leaves no gap.
            paintColumns(bar, 0, now, colour);
            paintColumns(bar, now, bar.Width(), dialogBackground());
        }
    }
    SYS_FlushDlgEvents(0);
}

void qozProgressDlgC::SetProgressVal1(double fraction) { _SetProgressVal(fraction, value1, kBar1, kBar1Colour); }

void qozProgressDlgC::SetProgressVal2(double fraction)
{
    if (style & QOZ_PROGRESS_SECOND_BAR)
        _SetProgressVal(fraction, value2, kBar2, kBar2Colour);
}

void qozProgressDlgC::PaintBar(short which)
{
    if (which == 2 && !(style & QOZ_PROGRESS_SECOND_BAR))
        return;
    const qozRect& bar = which == 2 ? kBar2 : kBar1;
    int now = filled(bar, which == 2 ? value2 : value1);
    qozDialogPort port(handle);
    paintColumns(bar, 0, now, which == 2 ? kBar2Colour : kBar1Colour);
    paintColumns(bar, now, bar.Width(), dialogBackground());
}

void qozProgressDlgC::DispatchEvent(unsigned eventId, qozEvent& event)
{
    if (eventId == SYS_OID_CANCEL)
        evtSYS_OID_CANCEL(eventId, event);
    else if (eventId == SYS_OID_DIALOG)
        evtDLG_Progress(eventId, event);
}

void qozProgressDlgC::evtDLG_Progress(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG)
        return;
    switch (event.reason) {
    case EVT_DLG_INIT:
        // Opened again for another operation: the labels start empty, so
        // that no text of the last one stays and the next label call shows
        // its own.
        label1.clear();
        label2.clear();
        SetControlText(kLabel1, "");
        if (hasSecondLabel(style))
            SetControlText(kLabel2, "");
        Show(1);
        SYS_InvalidateRect(handle, 1);
        SYS_FlushDlgEvents(0);
        event.handled = 1;
        return;
    case EVT_DLG_CLOSED:
        // The platform draws an invalidated window at once, hidden or not;
        // a closed dialog is hidden already and is drawn whole when it opens
        // again, so only a dialog still on the screen is drawn here.
        if (IsVisible())
            SYS_InvalidateRect(handle, 1);
        event.handled = 1;
        return;
    case EVT_DLG_DRAW:
        if (IsVisible()) {
            PaintBar(1);
            PaintBar(2);
        } else {
            Hide();
        }
        event.handled = 1;
        return;
    default: return;
    }
}

void qozProgressDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    if (event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT) {
        cancelled = 1;
        event.handled = 1;
    }
}
