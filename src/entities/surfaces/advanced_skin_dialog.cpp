// The advanced skin options dialog.
#include "entities/surfaces/advanced_skin_dialog.h"

#include <cstdio>

#include "base/international_strings.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

// Lays out the skin options, fills them from the dialog's members, keeps dependent controls in
// step and writes the members back on OK. The members are both input and result: the init event
// copies them into the controls, ticking a box changes only controls and the kept states, and
// Cancel therefore leaves the members as they were. SKIN_OptionEnables holds the rules for which
// options apply. Two remembered states matter between events: the arc length and twist ticks
// hidden while the skin is closed, and the angle texts first shown.
constexpr unsigned kTitleString = 3554, kGroupString = 2146, kCloseString = 3555, kSimplifyString = 3556,
                   kAutoAlignString = 3557, kArcLengthString = 3558, kMinTwistString = 3559,
                   kSkinPerpString = 4701, kDraftString = 3980, kStartString = 2117, kEndString = 2118,
                   kOkString = 128, kCancelString = 129;
// Each row of check boxes sits this much below the one before it; the
// second angle line a little more.
constexpr short kRowStep = 15, kSecondAngleStep = 21;
// Guide mode has no close row: everything above the buttons is one row
// higher, and so is the dialog's bottom.
constexpr short kGuideShift = 15;
constexpr short kAngleTextMax = 64;

std::string text(unsigned n) { return ISTR_Text(n); }

// Null for a missing control or one of another kind. The two helpers below rely on this: a missing
// box reads as unticked, and setting it does nothing.
qozCheckBtnControl* checkBox(const qozDialog& dialog, unsigned id)
{
    return dynamic_cast<qozCheckBtnControl*>(dialog.FindControl(id));
}

short isChecked(const qozDialog& dialog, unsigned id)
{
    qozCheckBtnControl* box = checkBox(dialog, id);
    return box != nullptr && box->IsChecked() != 0 ? 1 : 0;
}

void setChecked(const qozDialog& dialog, unsigned id, short on)
{
    if (qozCheckBtnControl* box = checkBox(dialog, id))
        box->SetChecked(on != 0 ? 1 : 0);
}

// The check boxes below the close box, top to bottom.
struct CheckRow {
    unsigned id;
    unsigned label;
};
// Table order is screen order. Six rows of 15 take the layout from top 34 to 124, where the first
// angle line starts; guide mode runs from 19 to 109. Another row would need the group, buttons and
// dialog height moved too.
constexpr CheckRow kCheckRows[] = {
    {qozAdvSkinOptsDlgC::kSimplifyId, kSimplifyString},   {qozAdvSkinOptsDlgC::kAutoAlignId, kAutoAlignString},
    {qozAdvSkinOptsDlgC::kArcLengthId, kArcLengthString}, {qozAdvSkinOptsDlgC::kMinTwistId, kMinTwistString},
    {qozAdvSkinOptsDlgC::kSkinPerpId, kSkinPerpString},   {qozAdvSkinOptsDlgC::kDraftId, kDraftString},
};

qozRect shifted(qozRect r, short dy)
{
    r.top = static_cast<short>(r.top + dy);
    r.bottom = static_cast<short>(r.bottom + dy);
    return r;
}

} // namespace

qozAdvSkinOptsDlgC::qozAdvSkinOptsDlgC(short guideMode, unsigned parent, unsigned style)
    : qozDialog(SYS_OID_DIALOG, text(kTitleString).c_str(),
                {0, 0, 218, static_cast<short>(guideMode != 0 ? 225 - kGuideShift : 225)}, style, parent,
                "Advanced Skin Options"),
      m_GuideMode(guideMode)
{
    // Subtracted from the fixed bottoms and button positions, to match the row that guide mode
    // leaves out.
    const short lift = guideMode != 0 ? kGuideShift : 0;
    AddControl(new qozGroupControl(this, kGroupId, 0, text(kGroupString).c_str(),
                                   {4, 4, 214, static_cast<short>(190 - lift)}));
    qozRect row{16, 19, 206, 34};
    if (guideMode == 0) {
        AddControl(new qozCheckBtnControl(this, kCloseId, 0, text(kCloseString).c_str(), row));
        row = shifted(row, kRowStep);
    }
    for (const CheckRow& r : kCheckRows) {
        AddControl(new qozCheckBtnControl(this, r.id, 0, text(r.label).c_str(), row));
        row = shifted(row, kRowStep);
    }
    // The two angle lines: a label and its number box.
    const auto angleLine = [&](unsigned labelId, unsigned label, unsigned boxId) {
        // Angle lines are 6 taller than a check row, so 21 in all. That equals the step to the
        // second line, so the two meet without overlapping: 124 to 145, then 145 to 166.
        const short bottom = static_cast<short>(row.bottom + 6);
        AddControl(new qozTextControl(this, labelId, 0, text(label).c_str(),
                                      {static_cast<short>(row.left + 10), row.top, static_cast<short>(row.left + 90), bottom}));
        AddControl(new qozEditControl(this, boxId, 0, "0.0",
                                      {static_cast<short>(row.left + 100), row.top, static_cast<short>(row.left + 180), bottom}));
    };
    angleLine(kDraftStartLabelId, kStartString, kDraftStartId);
    row = shifted(row, kSecondAngleStep);
    angleLine(kDraftEndLabelId, kEndString, kDraftEndId);
    const short buttonTop = static_cast<short>(198 - lift), buttonBottom = static_cast<short>(221 - lift);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkString).c_str(), {28, buttonTop, 103, buttonBottom}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelString).c_str(),
                                     {115, buttonTop, 190, buttonBottom}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    RestorePosition(QOZ_REF_SCREEN, 0);
}

// Depends only on its arguments, so it can be asked before any control changes. Closing rules out
// arc length and twist only without guides: closed with guides still allows both. The angle values
// need draft on and perpendicular off.
SkinOptionEnables SKIN_OptionEnables(bool closed, bool guides, bool perpendicular, bool draft)
{
    SkinOptionEnables e;
    e.arcLengthAndTwist = !(closed && !guides);
    e.draft = !perpendicular;
    e.draftValues = draft && !perpendicular;
    return e;
}

// Runs however the dialog was ended, so the position is saved after Cancel as well as OK.
qozAdvSkinOptsDlgC::~qozAdvSkinOptsDlgC() { SavePosition(); }

// Only the close and draft boxes affect other controls while the dialog is open. The other check
// boxes need no case here, as their ticks are read on OK.
void qozAdvSkinOptsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    case SYS_OID_DIALOG: evtDLG_AdvSkinOpts(event); break;
    case kCloseId: evtCHK_CloseLastWithFirst(event); break;
    case kDraftId: evtCHK_Draft(event); break;
    default: break;
    }
}

void qozAdvSkinOptsDlgC::evtDLG_AdvSkinOpts(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT)
        return;
    if (m_GuideMode == 0)
        setChecked(*this, kCloseId, m_CloseLastWithFirst);
    setChecked(*this, kSkinPerpId, m_SkinPerp);
    setChecked(*this, kSimplifyId, m_SimplifySurf);
    setChecked(*this, kAutoAlignId, m_AutoAlignSections);
    setChecked(*this, kArcLengthId, m_ArcLenParam);
    setChecked(*this, kMinTwistId, m_MinimizeTwist);
    setChecked(*this, kDraftId, m_UseDraft);
    // Taken from the members before closeSkin can clear the boxes, so that unticking close later
    // brings back the states handed in.
    keptArcLength = m_ArcLenParam != 0 ? 1 : 0;
    keptMinTwist = m_MinimizeTwist != 0 ? 1 : 0;
    // A skin that starts closed shows its two boxes as ticking close would.
    if (!SKIN_OptionEnables(m_CloseLastWithFirst != 0, m_GuideMode != 0, false, false).arcLengthAndTwist)
        closeSkin();
    const auto show = [&](unsigned id, double angle, std::string& shown) {
        qozControl* box = FindControl(id);
        if (box == nullptr)
            return;
        // The angle as it was given, without padding zeros (12.7, not
        // 12.70): the box reads back what it shows.
        char number[kAngleTextMax] = "";
        std::snprintf(number, sizeof number, "%.6g", angle);
        box->SetText(number);
        // The text is read back from the box rather than taken from `number`, so the comparison on
        // OK is between two texts the box itself returned.
        char typed[kAngleTextMax] = "";
        box->GetText(typed, static_cast<short>(sizeof typed));
        shown = typed;
    };
    show(kDraftStartId, m_DraftStart, shownStart);
    show(kDraftEndId, m_DraftEnd, shownEnd);
    // Perpendicular is passed as false, so here the angle boxes follow the draft setting alone.
    const short values = SKIN_OptionEnables(false, false, false, m_UseDraft != 0).draftValues ? 1 : 0;
    EnableControl(kDraftStartId, values);
    EnableControl(kDraftEndId, values);
    event.handled = 1;
}

void qozAdvSkinOptsDlgC::evtCHK_Draft(qozEvent& event)
{
    if (event.group != EVTGRP_CHECKBTN || event.reason != EVT_CHECKBTN_HIT)
        return;
    // The member waits for OK: Cancel leaves every member as handed in.
    const short on = SKIN_OptionEnables(false, false, false, isChecked(*this, kDraftId) != 0).draftValues ? 1 : 0;
    EnableControl(kDraftStartId, on);
    EnableControl(kDraftEndId, on);
    event.handled = 1;
}

void qozAdvSkinOptsDlgC::evtCHK_CloseLastWithFirst(qozEvent& event)
{
    if (event.group != EVTGRP_CHECKBTN || event.reason != EVT_CHECKBTN_HIT)
        return;
    // With guides this condition is false, so the branch that clears the boxes is for a dialog
    // without them.
    if (!SKIN_OptionEnables(isChecked(*this, kCloseId) != 0, m_GuideMode != 0, false, false).arcLengthAndTwist) {
        // A closed skin takes neither: their states wait for the untick.
        keptArcLength = isChecked(*this, kArcLengthId);
        keptMinTwist = isChecked(*this, kMinTwistId);
        closeSkin();
    } else {
        setChecked(*this, kArcLengthId, keptArcLength);
        setChecked(*this, kMinTwistId, keptMinTwist);
        EnableControl(kArcLengthId);
        EnableControl(kMinTwistId);
    }
    event.handled = 1;
}

// Clears the ticks as well as disabling the boxes. The caller must have stored both states first,
// or they are lost.
void qozAdvSkinOptsDlgC::closeSkin()
{
    setChecked(*this, kArcLengthId, 0);
    setChecked(*this, kMinTwistId, 0);
    DisableControl(kArcLengthId);
    DisableControl(kMinTwistId);
}

void qozAdvSkinOptsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event))
        return;
    // Guide mode has no close box, so the result is fixed at 0 there.
    m_CloseLastWithFirst = m_GuideMode != 0 ? 0 : isChecked(*this, kCloseId);
    m_SimplifySurf = isChecked(*this, kSimplifyId);
    m_SkinPerp = isChecked(*this, kSkinPerpId);
    m_AutoAlignSections = isChecked(*this, kAutoAlignId);
    m_UseDraft = isChecked(*this, kDraftId);
    // With draft off, the angle members keep their earlier values and whatever stands in the boxes
    // is ignored.
    if (m_UseDraft != 0) {
        const auto read = [&](unsigned id, double& angle, const std::string& shown) {
            qozControl* box = FindControl(id);
            if (box == nullptr)
                return;
            char typed[kAngleTextMax] = "";
            box->GetText(typed, static_cast<short>(sizeof typed));
            double value = 0;
            // An angle is replaced only if its text changed and the box could give a number. For
            // example, 12.3456789 is shown as 12.3457; if left alone, the member keeps all its
            // digits instead of taking the rounded text.
            if (shown != typed && box->GetText(&value) != 0)
                angle = value;
        };
        read(kDraftStartId, m_DraftStart, shownStart);
        read(kDraftEndId, m_DraftEnd, shownEnd);
    }
    if (m_CloseLastWithFirst == 0) {
        m_ArcLenParam = isChecked(*this, kArcLengthId);
        m_MinimizeTwist = isChecked(*this, kMinTwistId);
    } else {
        // While closed, both boxes were cleared, so reading them would lose the user's choice. The
        // states kept from before closing are stored instead.
        m_ArcLenParam = keptArcLength;
        m_MinimizeTwist = keptMinTwist;
    }
    // Comes after the members are written, so they are complete when the dialog ends with 1;
    // Cancel ends it with 0.
    Terminate(1);
    event.handled = 1;
}

void qozAdvSkinOptsDlgC::evtSYS_OID_CANCEL(qozEvent& event) { DLG_EndOnPush(*this, event, 0); }
