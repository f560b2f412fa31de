// The drawing view properties dialog.
#include "tools/drawing/auxview_props_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/international_strings.h"
#include "base/units.h"
#include "entities/core/pen_style_drop_down.h"
#include "platform/input.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Shows a drawing view's properties and reads them back into public members. The constructor only
// builds the controls; when the dialog starts, DispatchEvent calls evtDLG_AuxProps, which copies
// the members into them. While it runs, a change in the shading or line list greys or enables the
// OK button, and the line list also controls the pen styles. On OK, evtSYS_OID_OK reads the
// controls back and ends the dialog with 1, and Cancel ends it with 0. The caller must therefore
// set the members after construction and before the dialog starts.
constexpr const char* kSection = "Draw View Properties";
constexpr unsigned kTitleString = 2127, kOkString = 128, kCancelString = 129;
constexpr unsigned kLabelStyle = 4, kCheckStyle = 0x10000000u;
constexpr short kBeep = 7;

std::string text(unsigned n) { return ISTR_Text(n); }

// The strings of the draw-scale box and of the photo-rendered modes.
constexpr unsigned kDrawScaleLabel = 6391, kPhotoRendered = 6392, kPhotoRenderedWithEdges = 6393,
                   kPhotoRenderedNoMaterials = 6394;
// The mode lists: strings numbers and mode values.
struct ListItem {
    // The label is a string number for text(); the value goes into the list as user data and is
    // what listValue later returns as the mode.
    unsigned label;
    unsigned value;
};
// There is no entry with value 0 here, so a renderMode of 0 comes up as the first entry, 36,
// through the fallback in fill.
const std::vector<ListItem> kRenderItems = {{2223, 36},
                                            {2224, 20},
                                            {4697, 2},
                                            {4698, 3},
                                            {4699, 5},
                                            {kPhotoRendered, 17},
                                            {kPhotoRenderedWithEdges, 18},
                                            {kPhotoRenderedNoMaterials, 19}};
// The entry with value 0 must stay first, because _GreyOKButton recognises "no shading" by list
// position 0 and not by the value.
const std::vector<ListItem> kShadeItems = {{1877, 0}, {4697, 2}, {4698, 3}, {4699, 5}, {kPhotoRendered, 17},
                                           {kPhotoRenderedNoMaterials, 19}};
// Positions matter here: 0 means no lines for _GreyOKButton, and position 1, value 36, is the one
// that enables the pen styles in _GreyPenStylesGRP. Reordering the entries changes both tests.
const std::vector<ListItem> kLineItems = {{1877, 0}, {2223, 36}, {2224, 20}};

// Adds the items in table order and selects the one whose user data equals the value. A value that
// is not in the table selects the first item, so the list does not start without a selection.
// Filling a list twice would add its items twice.
void fill(qozDropDownControl* list, const std::vector<ListItem>& items, int32_t value)
{
    for (const ListItem& item : items)
        list->AddItem(text(item.label).c_str(), item.value);
    unsigned index = 0;
    if (list->SetCurItemByUserData(static_cast<unsigned>(value), index) == 0) list->SetCurItem(0u);
}

// One numeric field with its caption. In the table below each caption's control number is one less
// than its field's, for example 109 for the caption of kScale, 110.
struct FloatField {
    unsigned label, labelId, id;
    qozRect labelRect, fieldRect;
};
constexpr FloatField kFloats[] = {
    {873, 109, qozAuxPropsDlgC::kScale, {14, 75, 77, 88}, {80, 71, 125, 91}},
    {2134, 111, qozAuxPropsDlgC::kDash, {129, 75, 194, 88}, {201, 71, 249, 91}},
    {2136, 114, qozAuxPropsDlgC::kFrameLeft, {14, 115, 77, 128}, {80, 111, 125, 131}},
    {2137, 116, qozAuxPropsDlgC::kFrameRight, {129, 115, 194, 128}, {201, 111, 249, 131}},
    {2138, 118, qozAuxPropsDlgC::kFrameBottom, {14, 137, 77, 150}, {80, 133, 125, 153}},
    {2139, 120, qozAuxPropsDlgC::kFrameTop, {129, 137, 194, 150}, {201, 133, 249, 153}},
};

// The table order only sets the order of creation; the handlers find the boxes by id, so rows can
// be moved freely as long as the id stays with its label.
struct CheckBox {
    unsigned id, label;
    qozRect rect;
};
constexpr CheckBox kChecks[] = {
    {qozAuxPropsDlgC::kNoBorder, 2140, {14, 165, 155, 181}},
    {qozAuxPropsDlgC::kShowFrame, 2141, {14, 183, 155, 199}},
    {qozAuxPropsDlgC::kProjectCurves, 3596, {14, 201, 155, 217}},
    {qozAuxPropsDlgC::kDrawName, 2142, {163, 165, 304, 181}},
    {qozAuxPropsDlgC::kDrawScale, kDrawScaleLabel, {163, 183, 304, 199}},
    {qozAuxPropsDlgC::kFrozen, 3597, {312, 165, 453, 181}},
    {qozAuxPropsDlgC::kSimplify, 4778, {312, 183, 453, 199}},
    {qozAuxPropsDlgC::kSectionHatch, 2143, {461, 165, 602, 181}},
    {qozAuxPropsDlgC::kSectionOnly, 2144, {461, 183, 602, 199}},
};

// Label i belongs to penStyles[i] and to the controls kFirstPenStyle + i and kFirstPenLabel + i,
// so the order must follow that array.
constexpr unsigned kPenLabels[5] = {2339, 2338, 4773, 4774, 4775};

}  // namespace

qozAuxPropsDlgC::qozAuxPropsDlgC(unsigned userData, unsigned flags)
    : qozDialog(kDialogId, text(kTitleString).c_str(), {0, 0, 613, 224}, flags, userData, kSection)
{
    // Pairs with SavePosition in the destructor, under the section name handed to the base class.
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozTextControl(this, 101, kLabelStyle, text(2128).c_str(), {7, 9, 77, 22}));
    AddControl(new qozEditControl(this, kName, 0, "", {82, 5, 249, 25}));
    // The legacy mode list is kept off screen: the render mode still
    // travels through it.
    AddControl(new qozTextControl(this, 103, kLabelStyle, text(2200).c_str(), {10000, 10000, 10100, 10100}));
    AddControl(new qozDropDownControl(this, kRenderList, QOZ_LIST_USERDATA, {10000, 10000, 10100, 10100}));
    AddControl(new qozTextControl(this, 105, kLabelStyle, text(5753).c_str(), {7, 31, 77, 44}));
    AddControl(new qozDropDownControl(this, kShadeList, QOZ_LIST_USERDATA, {82, 27, 249, 201}));
    AddControl(new qozTextControl(this, 107, kLabelStyle, text(4464).c_str(), {7, 53, 77, 66}));
    AddControl(new qozDropDownControl(this, kLineList, QOZ_LIST_USERDATA, {82, 49, 249, 223}));
    // The fields start at 0.0 whatever the members hold; evtDLG_AuxProps puts in the real values.
    for (const FloatField& f : kFloats) {
        AddControl(new qozTextControl(this, f.labelId, kLabelStyle, text(f.label).c_str(), f.labelRect));
        AddControl(new qozFloatControl(this, f.id, 0, 0.0, f.fieldRect));
    }
    AddControl(new qozGroupControl(this, 113, 0, text(2135).c_str(), {7, 93, 256, 160}));
    for (const CheckBox& c : kChecks)
        AddControl(new qozCheckBtnControl(this, c.id, kCheckStyle, text(c.label).c_str(),
                                          c.rect));
    AddControl(new qozGroupControl(this, kPenGroup, 0, text(4772).c_str(), {263, 5, 519, 160}));
    for (unsigned i = 0; i < 5; ++i) {
        // Rows are 22 units apart and a caption sits 4 below the top of its list: for i = 4 the
        // caption starts at 115 and the list at 111.
        const short top = static_cast<short>(27 + 22 * i), listTop = static_cast<short>(23 + 22 * i);
        AddControl(new qozTextControl(this, kFirstPenLabel + i, kLabelStyle, text(kPenLabels[i]).c_str(),
                                      {270, top, 375, static_cast<short>(top + 13)}));
        // The control receives the address of the member itself, which is why the OK handler has
        // no step that copies pen styles. penStyles must outlive the control.
        AddControl(new qozPenStyleDropDownControl(this, kFirstPenStyle + i, QOZ_LIST_USERDATA,
                                                  {380, listTop, 512, static_cast<short>(listTop + 206)},
                                                  &penStyles[i]));
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkString).c_str(), {526, 11, 606, 34}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelString).c_str(), {526, 42, 606, 65}));
}

qozAuxPropsDlgC::~qozAuxPropsDlgC() { SavePosition(); }

// A null pointer gives an empty name, and longer text is cut so that the terminating zero still
// fits.
void qozAuxPropsDlgC::SetName(const char* s) { std::snprintf(name, sizeof name, "%.255s", s != nullptr ? s : ""); }

// Without a buffer the pointer returned is the member itself, so it is valid only as long as the
// dialog object and follows later SetName calls.
const char* qozAuxPropsDlgC::GetName(char* buffer, unsigned length) const
{
    if (buffer == nullptr || length == 0) return name;
    std::snprintf(buffer, length, "%s", name);
    return buffer;
}

// Gives 0 when the control is absent or nothing is selected, which a caller cannot tell apart from
// an entry whose value is 0.
int32_t qozAuxPropsDlgC::listValue(unsigned id) const
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(id));
    unsigned value = 0, index = 0;
    if (list == nullptr || list->GetCurItemUserData(value, index) == 0) return 0;
    return static_cast<int32_t>(value);
}

// Unlike listValue this keeps "nothing selected" apart from the first entry, by returning
// QOZ_LIST_NONE, so a list without a selection does not count as position 0 in the greying tests.
unsigned qozAuxPropsDlgC::listIndex(unsigned id) const
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(id));
    unsigned index = QOZ_LIST_NONE;
    if (list == nullptr || list->GetCurItem(&index) == 0) return QOZ_LIST_NONE;
    return index;
}

short qozAuxPropsDlgC::checked(unsigned id) const
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked() == 1 ? 1 : 0;
}

void qozAuxPropsDlgC::setChecked(unsigned id, short on)
{
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id))) box->SetChecked(on != 0 ? 1 : 0);
}

// OK is refused only when both lists stand on their first entry, value 0, since the view would
// then show neither shading nor lines. One other choice in either list is enough to enable it.
void qozAuxPropsDlgC::_GreyOKButton()
{
    const bool nothing = listIndex(kShadeList) == 0 && listIndex(kLineList) == 0;
    EnableControl(SYS_OID_OK, nothing ? 0 : 1);
}

// The caption, list and group controls are switched together, so that the whole block follows the
// line list.
void qozAuxPropsDlgC::_GreyPenStylesGRP()
{
    const short on = listIndex(kLineList) == 1 ? 1 : 0;
    EnableControl(kPenGroup, on);
    for (unsigned i = 0; i < 5; ++i) {
        EnableControl(kFirstPenStyle + i, on);
        EnableControl(kFirstPenLabel + i, on);
    }
}

void qozAuxPropsDlgC::evtDLG_AuxProps(qozEvent& event)
{
    event.handled = 1;
    auto* render = dynamic_cast<qozDropDownControl*>(FindControl(kRenderList));
    auto* shade = dynamic_cast<qozDropDownControl*>(FindControl(kShadeList));
    auto* line = dynamic_cast<qozDropDownControl*>(FindControl(kLineList));
    auto* scaleField = dynamic_cast<qozFloatControl*>(FindControl(kScale));
    // The controls used without a further check below must all exist; otherwise the dialog ends
    // with 0, the same result as Cancel.
    if (render == nullptr || shade == nullptr || line == nullptr || scaleField == nullptr ||
        FindControl(kName) == nullptr) {
        Terminate(0);
        return;
    }
    fill(render, kRenderItems, renderMode);
    fill(shade, kShadeItems, shadeMode);
    fill(line, kLineItems, lineMode);
    // The pen lists were created before the caller set penStyles, so they have to be refreshed
    // from the array now.
    for (unsigned i = 0; i < 5; ++i)
        if (auto* list = dynamic_cast<qozPenStyleDropDownControl*>(FindControl(kFirstPenStyle + i))) list->Update();
    scaleField->SetVal(scale);
    SetControlText(kName, name);
    EnableControl(kName, nameEditable);
    const std::pair<unsigned, double> lengths[] = {{kFrameLeft, frameLeft}, {kFrameRight, frameRight},
                                                   {kFrameBottom, frameBottom}, {kFrameTop, frameTop},
                                                   {kDash, dashSize}};
    // Lengths are held in internal units and shown in the document's unit. The scale is a plain
    // ratio and is set above without conversion.
    for (const auto& [id, value] : lengths)
        if (auto* f = dynamic_cast<qozFloatControl*>(FindControl(id))) f->SetVal(UNIT_ConvertTo(value, UNIT_Document));
    const std::pair<unsigned, short> boxes[] = {{kNoBorder, noBorder},       {kShowFrame, showFrame},
                                                {kDrawName, drawName},       {kDrawScale, drawScale},
                                                {kProjectCurves, projectCurves}, {kFrozen, frozen},
                                                {kSimplify, simplifyCurves}, {kSectionHatch, sectionHatch},
                                                {kSectionOnly, sectionOnly}};
    for (const auto& [id, on] : boxes) setChecked(id, on);
    EnableControl(kDrawScale, 1);
    // The two section switches are hidden for other views, and the OK handler then leaves their
    // members alone.
    ShowControl(kSectionHatch, isSection != 0 ? 1 : 0);
    ShowControl(kSectionOnly, isSection != 0 ? 1 : 0);
    // Both greying methods read list positions, so they must run after the three fill calls.
    _GreyPenStylesGRP();
    _GreyOKButton();
    scaleField->SetFocus();
    scaleField->SelectAll();
}

void qozAuxPropsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    event.handled = 1;
    noBorder = checked(kNoBorder);
    showFrame = checked(kShowFrame);
    drawName = checked(kDrawName);
    drawScale = checked(kDrawScale);
    // For a view that is not a section the boxes are hidden, and the members keep what the caller
    // put in.
    if (isSection != 0) {
        sectionHatch = checked(kSectionHatch);
        sectionOnly = checked(kSectionOnly);
    }
    projectCurves = checked(kProjectCurves);
    frozen = checked(kFrozen);
    simplifyCurves = checked(kSimplify);
    char typed[256] = "";
    GetControlText(kName, typed, sizeof typed);
    // An empty name is not accepted: the focus returns to the name field, a beep sounds, and the
    // dialog stays open because Terminate is not reached.
    if (typed[0] == 0) {
        if (auto* edit = dynamic_cast<qozEditControl*>(FindControl(kName))) {
            edit->SetFocus();
            edit->SelectAll();
        }
        SYS_Beep(kBeep);
        return;
    }
    SetName(typed);
    auto* scaleField = dynamic_cast<qozFloatControl*>(FindControl(kScale));
    if (scaleField == nullptr) return;
    // The variable starts with the present scale, and the member is replaced only when GetText
    // reports success.
    double value = scale;
    if (scaleField->GetText(&value) != 0) scale = value;
    std::pair<unsigned, double*> lengths[] = {{kFrameLeft, &frameLeft}, {kFrameRight, &frameRight},
                                              {kFrameBottom, &frameBottom}, {kFrameTop, &frameTop},
                                              {kDash, &dashSize}};
    for (auto& [id, member] : lengths) {
        auto* f = dynamic_cast<qozFloatControl*>(FindControl(id));
        if (f == nullptr) return;
        double changed = 0;
        // An untouched field keeps the exact value it was given, whatever
        // digits it showed.
        if (f->ValChanged(changed) != 0) *member = UNIT_ConvertFrom(changed, UNIT_Document);
    }
    // The render list is off screen, so this reads back what fill selected at the start. A known
    // mode passes through unchanged.
    renderMode = listValue(kRenderList);
    shadeMode = listValue(kShadeList);
    lineMode = listValue(kLineList);
    Terminate(1);
}

void qozAuxPropsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) evtDLG_AuxProps(event);
        break;
    case kShadeList:
        if (event.reason == EVT_LIST_SELCHANGE) {
            _GreyOKButton();
            event.handled = 1;
        }
        break;
    // The line list affects both the pen styles and the OK button, whereas the shading list
    // affects only the button.
    case kLineList:
        if (event.reason == EVT_LIST_SELCHANGE) {
            _GreyPenStylesGRP();
            _GreyOKButton();
            event.handled = 1;
        }
        break;
    case kDrawName:
        // Nothing is stored on the click; the event is just marked as handled, and the box is read
        // when OK is pressed.
        if (event.reason == EVT_CHECKBTN_HIT) event.handled = 1;
        break;
    case SYS_OID_OK:
        if (DLG_IsPush(event)) evtSYS_OID_OK(event);
        break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    default: break;
    }
}
