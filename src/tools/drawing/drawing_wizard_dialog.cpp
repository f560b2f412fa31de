// The drawing wizard's dialog, its about box and the wizard command.
#include "tools/drawing/drawing_wizard_dialog.h"
#include "tools/drawing/drawing_size_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/folder_listing.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "document/undo.h"
#include "drawing/drawing_wizard.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/pen_style_drop_down.h"
#include "entities/core/pen_styles.h"
#include "input/selection.h"
#include "platform/input.h"
#include "platform/launching.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/screen_dumps.h"
#include "ui/standard_controls.h"

namespace {

// Runs the wizard command from selection check to finished sheet, with the dialog that gathers the
// choices in between. DRAWWIZ_uio owns a WizClass record and lends it to the dialog, which starts
// from the settings in the ini file and writes to the record only when OK is accepted. While the
// dialog is open, the choices live in its members and controls, and the grey methods recompute
// from these which controls are usable. OK copies everything to the record and then saves the
// settings from it. The sheet is made from the record after the dialog is gone.
constexpr const char* kSection = "Model To Sheet";
constexpr unsigned kTitleString = 2198, kLayoutString = 2199, kAboutString = 6070, kOpenString = 6071,
                   kZoomExtentsString = 3412, kScaleString = 4961, kLayoutSettingsString = 5298,
                   kShadedString = 5881, kPreciseString = 2223, kInteractiveString = 2224, kShaded2 = 4697, kShaded3 = 4698, kShaded5 = 4699,
                   kPhotoString = 6067, kPhotoEdgesString = 6068, kPhotoHiddenString = 6069, kNoneString = 1877,
                   kLineString = 4464, kVisibleString = 2339, kHiddenString = 2338, kHolesString = 4773,
                   kTangentString = 4774, kOutlineString = 4775, kDefaultStyleString = 4782, kOkString = 128,
                   kCancelString = 129, kAbout1 = 6072, kAbout2 = 6073, kAbout3 = 6074,
                   kAbout4 = 6075, kAbout5 = 6076, kAbout6 = 6585;
constexpr unsigned kNothingSelected = 3741;
constexpr unsigned kLabelStyle = 4, kCheckStyle = 0x10000000u;
constexpr short kBeep = 7;
constexpr unsigned kMethodValues[] = {36, 20, 2, 3, 5, 17, 18, 19};
constexpr unsigned kShadedValues[] = {0, 2, 3, 5, 17, 19};
constexpr unsigned kLineValues[] = {0, 36, 20};
// The ini keys of the five pen styles, read and written by index. Their order must match the
// styles array and the labels in the constructor. Saved choices are found by these exact
// spellings, so a changed key loses the stored style.
constexpr const char* kStyleKeys[5] = {"VisbileStyle", "HiddenStyle", "HolesStyle", "TangentStyle", "OutlineStyle"};

std::string text(unsigned n) { return ISTR_Text(n); }

// Reading and saving both take the file name from here, so the settings come back from the file
// they were written to.
std::string dialogsFile() { return FILE_BuildIniFile(2, 1); }

// The lists show the precise mode under kPreciseListValue, while the record and the ini file hold
// kPreciseMode. Other modes pass unchanged.
unsigned shownMode(unsigned mode) { return mode == qozDrawWizDlgC::kPreciseMode ? qozDrawWizDlgC::kPreciseListValue : mode; }

// The way back from shownMode, needed for each value taken from the method or line list before it
// goes to the record. Without it the record would hold the list's own number for the precise mode.
unsigned storedMode(unsigned mode) { return mode == qozDrawWizDlgC::kPreciseListValue ? qozDrawWizDlgC::kPreciseMode : mode; }

// Refills the list and selects the entry whose user value is given. A value with no entry falls
// back to the first one: a stored method 17 in a list without that entry selects the first item,
// 36.
void fillList(qozDropDownControl* list, const std::vector<std::pair<unsigned, unsigned>>& items, unsigned value)
{
    if (list == nullptr) return;
    list->Reset();
    for (const auto& [label, user] : items) list->AddItem(text(label).c_str(), user);
    unsigned index = 0;
    if (list->SetCurItemByUserData(value, index) == 0) list->SetCurItem(0u);
}

} // namespace

// The values copied from the record are only a start: RestoreSettings replaces the modes, the
// scale and both switches with the stored ones or their defaults. A record's pen style stays only
// where the name read from the ini file is empty. The record is kept by pointer and must outlive
// the dialog.
qozDrawWizDlgC::qozDrawWizDlgC(WizClass& wiz, unsigned parent, unsigned style)
    : qozDialog(kDialogId, text(kTitleString).c_str(), {0, 0, 321, 359}, style, parent, kSection), record(&wiz),
      layouts(std::make_unique<qozFolder>(1, "", "", 1, 31)), scale(wiz.scale),
      method(static_cast<unsigned>(wiz.method)), shadedMode(static_cast<unsigned>(wiz.shadedMode)),
      lineMode(static_cast<unsigned>(wiz.lineMode)), useLayoutSettings(wiz.useLayoutSettings),
      zoomExtents(wiz.zoomExtents)
{
    for (int i = 0; i < 5; ++i) styles[i] = wiz.penStyles[i];
    // Sorted before RestoreSettings, which turns the stored layout name into an index in this
    // listing. Sorting later would leave layoutIndex on another layout.
    layouts->Sort(1);
    RestorePosition(QOZ_REF_SCREEN, 0);
    RestoreSettings();

    AddControl(new qozTextControl(this, 0, kLabelStyle, text(kLayoutString).c_str(), {10, 8, 310, 22}));
    auto* layoutList = new qozDropDownControl(this, kLayoutList, 0, {10, 24, 310, 44});
    AddControl(layoutList);
    for (long i = 0; i < layouts->Qty(); ++i) {
        std::string name;
        if (layouts->GetName(i, name) != 0) layoutList->AddItem(name.c_str());
    }
    // Keeps the index within the listing. With no layouts nothing is selected, and Qty() - 1 is
    // not used as an index.
    if (layouts->Qty() > 0) layoutList->SetCurItem(std::min<unsigned>(layoutIndex, unsigned(layouts->Qty() - 1)));
    AddControl(new qozPushBtnControl(this, kAbout, 0, text(kAboutString).c_str(), {10, 50, 200, 72}));
    AddControl(new qozPushBtnControl(this, kOpen, 0, text(kOpenString).c_str(), {208, 50, 310, 72}));
    AddControl(new qozCheckBtnControl(this, kZoomExtents, kCheckStyle, text(kZoomExtentsString).c_str(), {10, 80, 310, 96}));
    AddControl(new qozTextControl(this, 0, kLabelStyle, text(kScaleString).c_str(), {10, 104, 90, 120}));
    AddControl(new qozEditControl(this, kScale, 0, "", {96, 100, 310, 122}));
    AddControl(new qozCheckBtnControl(this, kUseLayoutSettings, kCheckStyle, text(kLayoutSettingsString).c_str(),
                                      {10, 128, 310, 144}));
    AddControl(new qozGroupControl(this, kGroup, 0, "", {6, 148, 315, 320}));
    AddControl(new qozTextControl(this, 0, kLabelStyle, text(kShadedString).c_str(), {14, 160, 110, 176}));
    // The method list is kept for the settings but never shown.
    std::vector<std::pair<unsigned, unsigned>> methods = {{kPreciseString, 36}, {kInteractiveString, 20},
                                                          {kShaded2, 2}, {kShaded3, 3},
                                                          {kShaded5, 5}};
    if (!(rtiMgr == rtiMirel)) methods.insert(methods.end(), {{kPhotoString, 17}, {kPhotoHiddenString, 18}, {kPhotoEdgesString, 19}});
    auto* methodList = new qozDropDownControl(this, kMethodList, QOZ_LIST_USERDATA, {10000, 10000, 10100, 10100});
    AddControl(methodList);
    methodList->Show(0);
    // The method takes no part in the greying, but evtOK reads it back from this list, so the list
    // must be filled although it is hidden.
    fillList(methodList, methods, shownMode(method));
    auto* shadedList = new qozDropDownControl(this, kShadedList, QOZ_LIST_USERDATA, {112, 156, 310, 176});
    AddControl(shadedList);
    fillList(shadedList,
             {{kNoneString, 0}, {kShaded2, 2}, {kShaded3, 3}, {kShaded5, 5}, {kPhotoString, 17},
              {kPhotoEdgesString, 19}},
             shadedMode);
    AddControl(new qozTextControl(this, 0, kLabelStyle, text(kLineString).c_str(), {14, 184, 110, 200}));
    auto* lineList = new qozDropDownControl(this, kLineList, QOZ_LIST_USERDATA, {112, 180, 310, 200});
    AddControl(lineList);
    fillList(lineList, {{kNoneString, 0}, {kPreciseString, 36}, {kInteractiveString, 20}}, shownMode(lineMode));
    const unsigned labels[5] = {kVisibleString, kHiddenString, kHolesString, kTangentString, kOutlineString};
    // One row of label and list for each style, 22 units apart: the first list spans 208 to 228,
    // the last 296 to 316, just inside the group that ends at 320. Ids run on from
    // kFirstStyleLabel and kVisibleStyle, which lets the other methods reach the rows by index.
    for (unsigned i = 0; i < 5; ++i) {
        const short top = short(208 + 22 * i);
        AddControl(new qozTextControl(this, kFirstStyleLabel + i, kLabelStyle, text(labels[i]).c_str(),
                                      {14, short(top + 4), 110, short(top + 20)}));
        // Each list gets the address of its entry in styles, the same array evtOK copies to the
        // record. The array must therefore stay in place while the controls exist.
        AddControl(new qozPenStyleDropDownControl(this, kVisibleStyle + i, QOZ_LIST_USERDATA,
                                                  {112, top, 310, short(top + 20)}, &styles[i]));
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkString).c_str(), {60, 328, 150, 350}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelString).c_str(), {170, 328, 260, 350}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    // The pen style lists fill themselves from the style manager.
    for (unsigned i = 0; i < 5; ++i)
        if (auto* list = dynamic_cast<qozPenStyleDropDownControl*>(FindControl(kVisibleStyle + i))) list->Update();
}

qozDrawWizDlgC::~qozDrawWizDlgC() { SavePosition(); }

// Drops each folder that lies inside another one of the list, and repeats, keeping the order of
// first appearance. The result carries a trailing slash on each path.
std::vector<std::string> qozDrawWizDlgC::FoldersToShow(const std::vector<std::string>& folders)
{
    // The slash makes the prefix test stop at whole folder names: "/lay/one2/" does not begin with
    // "/lay/one/", although "/lay/one2" begins with "/lay/one". It also makes "/lay/one" and
    // "/lay/one/" equal.
    auto withSlash = [](std::string p) {
        if (p.empty() || p.back() != '/') p += '/';
        return p;
    };
    std::vector<std::string> shown;
    for (size_t i = 0; i < folders.size(); ++i) {
        const std::string me = withSlash(folders[i]);
        bool inside = false;
        for (size_t j = 0; j < folders.size() && !inside; ++j) {
            const std::string other = withSlash(folders[j]);
            // Equal paths do not count as inside each other, or both copies would vanish. The
            // search in shown below removes the repeats instead.
            if (i != j && me != other && me.compare(0, other.size(), other) == 0) inside = true;
        }
        if (!inside && std::find(shown.begin(), shown.end(), me) == shown.end()) shown.push_back(me);
    }
    return shown;
}

// Returns how many folders were opened, which can be fewer than were tried.
long qozDrawWizDlgC::ShowFolders(const std::vector<std::string>& folders)
{
    long shown = 0;
    for (const std::string& folder : FoldersToShow(folders))
        if (SYS_OpenFolder(folder.c_str())) ++shown;
    return shown;
}

// Fills the members from the ini file. It needs the sorted layouts and must run before the
// constructor creates the controls, since these take their first values from the members.
void qozDrawWizDlgC::RestoreSettings()
{
    const IniFile ini(dialogsFile(), false);
    char layout[256] = "";
    ini.GetStr(kSection, "Layout", "", layout, sizeof layout);
    // The layout is stored by name, because its index shifts when layouts are added or removed.
    // Case is ignored, and an empty or unknown name leaves the first layout selected.
    layoutIndex = 0;
    for (long i = 0; layout[0] != 0 && i < layouts->Qty(); ++i) {
        std::string name;
        if (layouts->GetName(i, name) != 0 && strcasecmp(name.c_str(), layout) == 0) {
            layoutIndex = unsigned(i);
            break;
        }
    }
    shadedMode = ini.GetUINT32(kSection, "ShadedMode", 5);
    lineMode = ini.GetUINT32(kSection, "WireframeMode", 7);
    method = ini.GetUINT32(kSection, "Method", 7);
    scale = ini.GetDFLOAT(kSection, "Scale", 1.0);
    useLayoutSettings = ini.GetBool(kSection, "UseLayoutSettings", false) ? 1 : 0;
    zoomExtents = ini.GetBool(kSection, "ZoomExtents", false) ? 1 : 0;
    const std::string defaultStyle = text(kDefaultStyleString);
    // Hidden and hole edges are drawn by default, in the hidden line style
    // of the default pen: the list's "Default Style" stands for style 1,
    // which is stored under its name.
    const classStyle* first = StyleManager != nullptr ? StyleManager->GetStyle(1) : nullptr;
    const std::string hiddenStyle = first != nullptr ? first->name : "";
    const char* defaults[5] = {defaultStyle.c_str(), hiddenStyle.c_str(), hiddenStyle.c_str(), defaultStyle.c_str(),
                               ""};
    for (int i = 0; i < 5; ++i) {
        char name[128] = "";
        ini.GetStr(kSection, kStyleKeys[i], defaults[i], name, sizeof name);
        // An empty name leaves the style the constructor copied from the record. Without a style
        // manager, a named style becomes 0.
        if (name[0] != 0) styles[i] = StyleManager != nullptr ? StyleManager->GetStyleId(name) : 0;
    }
}

// Writes what the record holds, not the controls, so evtOK must fill the record first. Cancel does
// not come here and leaves the stored settings as they were.
void qozDrawWizDlgC::SaveSettings() const
{
    IniFile ini(dialogsFile(), true);
    ini.PutStr(kSection, "Layout", record->layout);
    ini.PutUINT32(kSection, "ShadedMode", unsigned(record->shadedMode));
    ini.PutUINT32(kSection, "WireframeMode", unsigned(record->lineMode));
    ini.PutUINT32(kSection, "Method", unsigned(record->method));
    ini.PutDFLOAT(kSection, "Scale", record->scale);
    ini.PutBool(kSection, "UseLayoutSettings", record->useLayoutSettings != 0);
    ini.PutBool(kSection, "ZoomExtents", record->zoomExtents != 0);
    for (int i = 0; i < 5; ++i) {
        const int32_t id = record->penStyles[i];
        // The range is tested before the cast to unsigned char, which would otherwise wrap: id 257
        // would become 1 and save the name of another style. Ids outside 1 to 255 are saved as an
        // empty name.
        const classStyle* s = StyleManager != nullptr && id > 0 && id <= 255 ? StyleManager->GetStyle(static_cast<unsigned char>(id)) : nullptr;
        ini.PutStr(kSection, kStyleKeys[i], s != nullptr ? s->name : "");
    }
    ini.Write();
}

// Only a state of exactly 1 counts as checked. A missing control or any other state gives 0.
short qozDrawWizDlgC::checked(unsigned id) const
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked() == 1 ? 1 : 0;
}

// Gives 0 when the control is missing or has no selection, the same value as the None entry, so
// callers treat both as nothing chosen.
unsigned qozDrawWizDlgC::listValue(unsigned id) const
{
    auto* list = dynamic_cast<qozDropDownControl*>(FindControl(id));
    unsigned value = 0, index = 0;
    if (list == nullptr || list->GetCurItemUserData(value, index) == 0) return 0;
    return value;
}

// Accepts what DRAWSIZE_ParseNumber accepts, with no limit on range. Callers that only need the
// test pass null, and on failure the value is left untouched.
bool qozDrawWizDlgC::scaleIsNumber(double* value) const
{
    char buffer[64] = "";
    GetControlText(kScale, buffer, sizeof buffer);
    double v = 0;
    if (!DRAWSIZE_ParseNumber(buffer, v)) return false;
    if (value != nullptr) *value = v;
    return true;
}

// Pen styles are open only for precise lines with the layout's own settings off. Labels and lists
// switch together.
void qozDrawWizDlgC::_GreyPenStylesGRP()
{
    const short on = listValue(kLineList) == kPreciseListValue && useLayoutSettings == 0 ? 1 : 0;
    for (unsigned i = 0; i < 5; ++i) {
        EnableControl(kVisibleStyle + i, on);
        EnableControl(kFirstStyleLabel + i, on);
    }
}

// OK needs something to draw: a shaded mode, a line mode or the layout's settings. The scale is
// tested here only for being a number, so "abc" can grey the button while "0" does not; evtOK
// tests the size.
void qozDrawWizDlgC::_GreyOKButton()
{
    const bool nothingDrawn = listValue(kShadedList) == 0 && listValue(kLineList) == 0 && useLayoutSettings == 0;
    const bool badScale = zoomExtents == 0 && !scaleIsNumber(nullptr);
    EnableControl(SYS_OID_OK, nothingDrawn || badScale ? 0 : 1);
}

// Brings the controls in line with the two switches, reading the members and not the boxes, so a
// handler must update the member first.
void qozDrawWizDlgC::_SyncControls()
{
    const short modes = useLayoutSettings == 0 ? 1 : 0;
    for (unsigned i = 0; i < 5; ++i) EnableControl(kVisibleStyle + i, modes);
    EnableControl(kShadedList, modes);
    EnableControl(kLineList, modes);
    EnableControl(kScale, zoomExtents == 0 ? 1 : 0);
    _GreyOKButton();
    // Must come after the loop above, which enables the style lists by the layout switch alone.
    // This call closes them again when the line mode is not precise.
    _GreyPenStylesGRP();
}

// Checks the scale before anything is written, so a refused OK leaves the record unchanged and the
// dialog open, with the field selected for retyping. The limit also refuses zero and negative
// scales.
void qozDrawWizDlgC::evtOK(qozEvent& event)
{
    double typed = 0;
    if (!scaleIsNumber(&typed) || typed < 0.000001) {
        if (auto* edit = dynamic_cast<qozEditControl*>(FindControl(kScale))) {
            edit->SetFocus();
            edit->SelectAll();
        }
        SYS_Beep(kBeep);
        event.handled = 1;
        return;
    }
    auto* layoutList = dynamic_cast<qozDropDownControl*>(FindControl(kLayoutList));
    unsigned index = 0;
    std::string name;
    // The list position serves as the position in layouts, so the entries must keep the order of
    // the sorted listing. With nothing selected, the name stays empty.
    if (layoutList != nullptr && layoutList->GetCurItem(&index) != 0 && index != QOZ_LIST_NONE)
        layouts->GetName(long(index), name);
    std::snprintf(record->layout, sizeof record->layout, "%.254s", name.c_str());
    record->confirmed = 1;
    record->method = static_cast<int32_t>(storedMode(listValue(kMethodList)));
    record->shadedMode = static_cast<int32_t>(listValue(kShadedList));
    record->lineMode = static_cast<int32_t>(storedMode(listValue(kLineList)));
    record->scale = typed;
    // Always the opposite of useLayoutSettings: the sheet takes its styles either from the dialog
    // or from the layout.
    record->usePenStyles = useLayoutSettings == 0 ? 1 : 0;
    record->useLayoutSettings = useLayoutSettings;
    record->zoomExtents = zoomExtents;
    for (int i = 0; i < 5; ++i) record->penStyles[i] = static_cast<int32_t>(styles[i]);
    event.handled = 1;
    Terminate(1);
    SaveSettings();
}

void qozDrawWizDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) {
            char shown[64];
            // Shows at most six significant digits, so 1.0 appears as "1" and 1/12 as "0.0833333".
            // OK reads the scale back from this text, not from the member.
            std::snprintf(shown, sizeof shown, "%g", scale);
            SetControlText(kScale, shown);
            if (auto* edit = dynamic_cast<qozEditControl*>(FindControl(kScale))) edit->SelectAll();
            if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kZoomExtents))) box->SetChecked(zoomExtents);
            if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kUseLayoutSettings)))
                box->SetChecked(useLayoutSettings);
            if (qozControl* ok = FindControl(SYS_OID_OK)) ok->SetFocus();
            // Comes after the scale text is set: the field is created empty, and the check of the
            // OK button would find no number in it.
            _SyncControls();
            event.handled = 1;
        }
        break;
    case kShadedList:
        // The pen styles depend on the line list alone, so a new shaded mode only affects the OK
        // button.
        if (event.reason == EVT_LIST_SELCHANGE) _GreyOKButton();
        break;
    case kLineList:
        if (event.reason == EVT_LIST_SELCHANGE) {
            _GreyPenStylesGRP();
            _GreyOKButton();
        }
        break;
    case kScale:
        if (event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) _GreyOKButton();
        break;
    case kUseLayoutSettings:
        if (event.reason == EVT_CHECKBTN_HIT) {
            useLayoutSettings = checked(kUseLayoutSettings);
            _SyncControls();
        }
        break;
    case kZoomExtents:
        if (event.reason == EVT_CHECKBTN_HIT) {
            zoomExtents = checked(kZoomExtents);
            EnableControl(kScale, zoomExtents == 0 ? 1 : 0);
            _GreyOKButton();
        }
        break;
    case kAbout:
        if (DLG_IsPush(event)) {
            qozAboutVudDlgC about(0, QOZ_DLG_MODAL);
            about.Manage();
            event.handled = 1;
        }
        break;
    case kOpen:
        if (DLG_IsPush(event)) {
            ShowFolders(layouts->GetFolders());
            event.handled = 1;
        }
        break;
    case SYS_OID_OK:
        if (DLG_IsPush(event)) evtOK(event);
        break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    default: break;
    }
}

// The German texts get their own set of rectangles. In both sets the first six entries place the
// texts and the seventh the Close button.
qozAboutVudDlgC::qozAboutVudDlgC(unsigned parent, unsigned style)
    : qozDialog(100, text(kAboutString).c_str(), {0, 0, 350, 437}, style, parent, "About Vud Dialog")
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    const bool german = ISTR_GetCurrentLanguageName() == "German";
    const qozRect plain[7] = {{15, 15, 335, 115},  {15, 86, 335, 186},  {15, 146, 335, 246}, {15, 245, 335, 345},
                              {15, 316, 335, 356}, {15, 351, 335, 403}, {123, 409, 211, 431}};
    const qozRect spaced[7] = {{15, 15, 335, 115},  {15, 70, 335, 170},  {15, 138, 335, 253}, {15, 246, 335, 346},
                               {15, 317, 335, 357}, {15, 360, 335, 412}, {123, 415, 211, 437}};
    const qozRect* r = german ? spaced : plain;
    const unsigned texts[6] = {kAbout1, kAbout2, kAbout3, kAbout4, kAbout5, kAbout6};
    for (unsigned i = 0; i < 6; ++i) AddControl(new qozTextControl(this, 101 + i, 0, text(texts[i]).c_str(), r[i]));
    AddControl(new qozPushBtnControl(this, 91, 1, "Close", r[6]));
}

qozAboutVudDlgC::~qozAboutVudDlgC() { SavePosition(); }

void qozAboutVudDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == 91) {
        DLG_EndOnPush(*this, event, 0);
        return;
    }
    if (id == 100 && event.group == EVTGRP_DIALOG && (event.reason == EVT_DLG_INIT || event.reason == EVT_DLG_CLOSED))
        event.handled = 1;
}

// Asks for the choices and makes the sheet when the dialog ends with 1. With an empty selection it
// only shows a prompt.
void DRAWWIZ_uio()
{
    WizClass wiz;
    // Taken before the sheet is made, so it marks the end of the entity list as the command found
    // it. It is null when there is no list or the list is empty.
    EntData* last = thelist != nullptr && thelist->GetLast() != nullptr ? thelist->GetLast()->Data() : nullptr;
    NewOption = 0;
    if (ENTSEL_GetFlagCount(0) == 0) {
        DLGC_PromptMessage(4, 0, text(kNothingSelected).c_str());
        return;
    }
    {
        // The inner block destroys the dialog, which saves its position, before the sheet is made.
        // The record stands outside the block because the dialog points to it and
        // DRAWWIZ_MakeSheet still needs it.
        qozDrawWizDlgC dialog(wiz, 0, QOZ_DLG_MODAL);
        if (dialog.Manage() != 1) return;
    }
    DRAWWIZ_MakeSheet(wiz, last);
}

void DRAWWIZ_RegisterScreenDump()
{
    DEV_RegisterScreenDumpDialog("qozDrawWizDlgC", []() -> std::unique_ptr<qozDialog> {
        // Static because the dialog keeps a pointer to the record and lives on after this function
        // returns.
        static WizClass sample;
        return std::make_unique<qozDrawWizDlgC>(sample, 0, 1);
    });
}
