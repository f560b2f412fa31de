/*
 * Lets the user pick a line pattern and a scale, and hands the result to the current pen or to the
 * selected entities. LFM_DialogMgr turns a pen into a pattern id and a view-scaled number,
 * DLG_LineFontMgr runs the dialog on them, and results are copied back only when Manage returns 1.
 * Inside the dialog the control events update the pattern id and scale members, which are read
 * after it ends. List rows stand in table order, so a row number serves as a pattern id.
 */
#include "entities/core/line_pattern_dialog.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/international_strings.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen.h"
#include "entities/core/property_commands.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kPatternList = 101;
constexpr unsigned kScaleEdit = 102;
constexpr unsigned kScaleSlider = 103;

constexpr unsigned kTitleString = 2727;
constexpr unsigned kPatternsLabel = 2234;
constexpr unsigned kScaleLabel = 873;
constexpr unsigned kOkString = 128;
constexpr unsigned kCancelString = 129;
constexpr unsigned kTitleSelection = 3431;
constexpr unsigned kTitleCurrentPen = 3432;

constexpr unsigned kListStyle = 0x12000000;
constexpr unsigned kFieldStyle = 0x10000000;
// The range 0.1 to 10 in 99 steps gives (10 - 0.1) / 99 = 0.1 a step, the same as kSliderStep. A
// change to either bound needs a new count to keep the two equal.
constexpr unsigned short kSliderSteps = 99;
constexpr double kSliderStep = 0.1;
constexpr double kSliderPage = 0.5;

bool validPattern(long id)
{
    return id >= 0 && id < LFM_GetTableSize();
}

// One list row: the name padded to the widest name, a blank, the picture.
std::string rowText(long id, int nameWidth)
{
    // LFM_GetInfo writes at most 32 bytes of name and 19 of picture. A full row is then 31 + 1 +
    // 18 characters and a closing zero, which fits in 80.
    char name[32] = {}, picture[32] = {};
    LFM_GetInfo(id, name, picture);
    char row[80];
    std::snprintf(row, sizeof row, "%-*s %s", nameWidth, name, picture);
    return row;
}

// A typed scale the dialog can give a pen (a float): the smallest scale for
// zero, negative and tiny values; nothing for text that is not a number or
// a value no pen can hold.
bool usableScale(double typed, double* scale)
{
    // When this returns false, *scale is untouched, and the callers rely on that to keep their
    // last value. A typed 0.02 or -3 becomes 0.1, while 25 stays 25.
    if (!std::isfinite(typed) || typed > FLT_MAX) return false;
    *scale = std::max(typed, qozLinePatternDlgC::kMinScale);
    return true;
}

} // namespace

qozLinePatternDlgC::qozLinePatternDlgC(short id, double startScale, uintptr_t data, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleString).c_str(), {0, 0, 328, 239}, dialogFlags, data,
                "Line Pattern"),
      patternId(validPattern(id) ? id : 0)
{
    // An infinite, NaN or oversized start scale leaves the member at its default of 1.0. This has
    // to run before the scale edit is created with that member.
    usableScale(startScale, &scale);
    AddControl(
        new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kPatternsLabel).c_str(), {5, 1, 241, 181}));
    // The list as wide as a pattern's name and its sample.
    list = new qozListControl(this, kPatternList, kListStyle, {10, 17, 234, 175});
    AddControl(list);
    AddControl(
        new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kScaleLabel).c_str(), {5, 184, 241, 233}));
    scaleEdit = new qozFloatControl(this, kScaleEdit, kFieldStyle, scale, {14, 201, 59, 223});
    AddControl(scaleEdit);
    scaleSlider = new qozSliderControl(this, kScaleSlider, kFieldStyle, {65, 201, 237, 223});
    AddControl(scaleSlider);
    scaleSlider->SetMinMax(kMinScale, kSliderMax, kSliderSteps);
    scaleSlider->SetStepIncr(kSliderStep);
    scaleSlider->SetPageIncr(kSliderPage);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 0, ISTR_Text(kOkString).c_str(), {247, 17, 322, 40}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {247, 48, 322, 71}));
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozLinePatternDlgC::~qozLinePatternDlgC()
{
    SavePosition();
}

void qozLinePatternDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG:
        evtDLG_LinePattern(event);
        break;
    case kPatternList:
        evtLST_Patterns(event);
        break;
    case kScaleEdit:
        evtEDT_Scale(event);
        break;
    case kScaleSlider:
        evtSLD_Scale(event);
        break;
    case SYS_OID_OK:
    case SYS_OID_CANCEL:
        // Other notices from the two buttons stay unhandled. OK ends the dialog with 1, the value
        // DLG_LineFontMgr tests for.
        if (event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT) {
            Terminate(id == SYS_OID_OK ? 1 : 0);
            event.handled = 1;
        }
        break;
    default:
        break;
    }
}

// Goes through the table twice: once to find the longest name, once to add rows padded to it. No
// pattern may be left out or reordered here, because the other handlers use the row number as the
// id.
void qozLinePatternDlgC::fillList()
{
    const short count = LFM_GetTableSize();
    int nameWidth = 0;
    for (short i = 0; i < count; ++i) {
        char name[32] = {};
        LFM_GetInfo(i, name, nullptr);
        nameWidth = std::max(nameWidth, int(std::strlen(name)));
    }
    list->Reset();
    for (short i = 0; i < count; ++i)
        list->AddItem(rowText(i, nameWidth).c_str());
}

void qozLinePatternDlgC::evtDLG_LinePattern(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    // The rows must exist before one of them can be made the top and current item.
    fillList();
    list->SetTopItem(unsigned(patternId));
    list->SetCurItem(unsigned(patternId));
    scaleEdit->SetVal(scale);
    scaleSlider->SetValue(scale);
}

void qozLinePatternDlgC::evtLST_Patterns(qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    unsigned row = QOZ_LIST_NONE;
    // With no current row, or a row outside the table, the last valid id stays. The range test
    // also comes before the narrowing to short.
    if (list->GetCurItem(&row) && validPattern(long(row))) patternId = short(row);
    event.handled = 1;
}

void qozLinePatternDlgC::evtEDT_Scale(qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE || sliderWritesEdit) return;
    // Text that is no usable number keeps the last scale.
    if (scaleEdit->IsAmbiguous() || !usableScale(scaleEdit->CurrentValue(), &scale)) return;
    // A typed scale above kSliderMax, such as 25, is already held in the member; the slider only
    // follows it.
    scaleSlider->SetValue(scale);
}

void qozLinePatternDlgC::evtSLD_Scale(qozEvent& event)
{
    if (event.group != EVTGRP_SLIDER || event.reason < EVT_SLIDER_VALCHANGE ||
        event.reason > EVT_SLIDER_PAGE_RIGHTDN)
        return;
    // The slider writes into a copy, so a failed GetValue cannot disturb the member.
    double value = scale;
    if (!scaleSlider->GetValue(value)) return;
    scale = value;
    // The flag must cover just this SetVal. If it stayed set, evtEDT_Scale would ignore everything
    // typed afterwards.
    sliderWritesEdit = true;
    scaleEdit->SetVal(scale);
    sliderWritesEdit = false;
}

short DLG_LineFontMgr(short* id, double* scale, const char* title)
{
    qozLinePatternDlgC dialog(id ? *id : 0, scale ? *scale : 1.0, 0, QOZ_DLG_MODAL | QOZ_DLG_MODAL_MARK);
    if (title) dialog.SetTitle(title);
    if (dialog.Manage() != 1) return 0;
    if (id) *id = dialog.PatternId();
    if (scale) *scale = dialog.Scale();
    return 1;
}

namespace {

// The last selected shown entity of the document in list order, or null.
EntData* lastSelected()
{
    // The walk has no early exit, since each later match replaces the one before.
    EntData* last = nullptr;
    if (thelist == nullptr) return nullptr;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        if (ENTLIST_SelectedShown(el->Data())) last = el->Data();
    }
    return last;
}

} // namespace

short LFM_DialogMgr(short* changed)
{
    kxLineFont& pen = ENT_State().linePen;
    // The pen is a reference into shared state, so putting its old values back needs a real copy.
    const kxLineFont saved = pen;
    EntData* source = lastSelected();
    const kxLineFont& shown = source ? source->m_flags.pen : pen;
    double viewScale = ENTU_CalcBaseScale(nullptr);
    // A view without a usable scale shows pen scales as they are.
    if (!std::isfinite(viewScale) || viewScale <= 0.0) viewScale = 1.0;
    // Id and scale are taken out before the pen is written, because without a selection the shown
    // pen is the current pen itself.
    short id = shown.GetLineStyle();
    // A pen scale of 0.5 in a view of scale 4 is offered as 2. If the user enters 3, the division
    // below stores 3 / 4 = 0.75.
    double scale = double(shown.GetScale()) * viewScale;
    LFMStart = 0;
    LFMSelect = id;
    if (!DLG_LineFontMgr(&id, &scale, ISTR_Text(source ? kTitleSelection : kTitleCurrentPen).c_str()))
        return 0;
    LFMSelect = id;
    pen.SetLineStyle((unsigned char)id);
    pen.SetScale(float(scale / viewScale));
    short penKept = 1;
    if (source != nullptr) {
        const short which[ENT_LINE_SWITCHES] = {1, 0, 1};
        // The call receives switches but no pattern or scale, so the pen must already hold the new
        // values. If it returns 0 or less, the pen keeps them and penKept stays 1, even with a
        // selection.
        if (ENTLIST_ChangeField(ENT_FIELD_LINE, which) > 0) {
            pen = saved;
            penKept = 0;
        }
    }
    if (changed) *changed = penKept;
    return 1;
}
