// The GD&T dialog with its two tab pages, the page base and the symbol
// drop lists.
#include "dimensions/gdt_dialog.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "dimensions/dimension.h"
#include "dimensions/gdt_symbols.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/screen_dumps.h"

namespace {

// Runs the modal shell around the two tab pages and supplies the list and number helpers that the
// pages are built from. The dialog holds one working record; both pages point at it, fill their
// controls from it in evtInit and write them back through _GetPageData. OK, ReadGDTData and
// InitGDTEnt all go through that read, so a record is handed out only after both pages accept
// their fields. The drop lists turn record codes into item positions behind an empty first item.
constexpr short kSymbolListSize = 18;
constexpr unsigned kTitleText = 3695;
constexpr unsigned kOkText = 2159;
constexpr unsigned kCancelText = 129;
constexpr unsigned kLeaderText = 3750;
constexpr unsigned kAllAroundText = 3751;
constexpr unsigned kCalloutTabText = 3702;
constexpr unsigned kMissingFontText = 4126;

// An entry's position in these tables fixes its record code: the second entry of kMatCondSymbols
// is list item 2 and is stored as code 2. Reordering or inserting entries changes what existing
// records mean.
constexpr short kGeomCharacSymbols[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
constexpr short kTolShapeSymbols[] = {GDTSYM_Diameter};
constexpr short kMatCondSymbols[] = {GDTSYM_ModMaxMC, GDTSYM_ModLeastMC, GDTSYM_RegardlessFS};
constexpr short kModOtherSymbols[] = {GDTSYM_ModFreeState, GDTSYM_StatTol, GDTSYM_TangentPln};
constexpr short kProjZoneSymbols[] = {GDTSYM_ProjTolZone};
constexpr short kFeatureSymbols[] = {3, 6, 8, 4, 7, 34, 2, 19, 18, 36, 35};
constexpr short kTolTypeSymbols[] = {GDTSYM_ModFreeState, GDTSYM_StatTol};
constexpr unsigned kMinMaxAvgTexts[] = {3699, 3700, 3701, 4620};

template <size_t N>
short countOf(const short (&)[N])
{
    return static_cast<short>(N);
}

}  // namespace

qozGDTDropDown::qozGDTDropDown(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect,
                               const short* symbols, short count)
    : qozDropDownControl(dialog, id, flags, rect, GDT_GetFontName(nullptr, 0), kSymbolListSize, 0), m_count(count)
{
    AddItem("");
    for (short i = 0; i < count; ++i) {
        const char* s = GDT_CharId2Str(symbols[i]);
        // A symbol without a string still gets an item, because skipping it would shift the codes
        // of the symbols after it.
        AddItem(s != nullptr ? s : "");
    }
    // The qualified call is needed: this class's own SetCurItem takes a record code and hides the
    // base method, which takes an item index.
    qozDropDownControl::SetCurItem(0u);
}

qozGDTDropDown::qozGDTDropDown(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect,
                               const unsigned* texts, short count)
    : qozDropDownControl(dialog, id, flags, rect), m_count(count)
{
    AddItem("");
    for (short i = 0; i < count; ++i) AddItem(ISTR_Text(texts[i]).c_str());
    qozDropDownControl::SetCurItem(0u);
}

void qozGDTDropDown::SetCurItem(short code)
{
    // In a list of three codes, 2 selects item 2, while -1 and 4 both select the empty item.
    qozDropDownControl::SetCurItem(code >= 1 && code <= m_count ? static_cast<unsigned>(code) : 0u);
}

short qozGDTDropDown::GetCurItem()
{
    unsigned index = 0;
    // No selection at all and the empty item both come back as -1, so callers can't tell them
    // apart.
    if (qozDropDownControl::GetCurItem(&index) == 0) return -1;
    return index >= 1 && index <= static_cast<unsigned>(m_count) ? static_cast<short>(index) : -1;
}

qozGDTDropDown* GDT_NewGeomCharac(qozDialog* d, unsigned id, const qozRect& r)
{
    return new qozGDTDropDown(d, id, 0, r, kGeomCharacSymbols, countOf(kGeomCharacSymbols));
}
qozGDTDropDown* GDT_NewTolShape(qozDialog* d, unsigned id, const qozRect& r)
{
    return new qozGDTDropDown(d, id, 0, r, kTolShapeSymbols, countOf(kTolShapeSymbols));
}
qozGDTDropDown* GDT_NewMatCond(qozDialog* d, unsigned id, const qozRect& r)
{
    return new qozGDTDropDown(d, id, 0, r, kMatCondSymbols, countOf(kMatCondSymbols));
}
qozGDTDropDown* GDT_NewModOther(qozDialog* d, unsigned id, const qozRect& r)
{
    return new qozGDTDropDown(d, id, 0, r, kModOtherSymbols, countOf(kModOtherSymbols));
}
qozGDTDropDown* GDT_NewProjTolZone(qozDialog* d, unsigned id, const qozRect& r)
{
    return new qozGDTDropDown(d, id, 0, r, kProjZoneSymbols, countOf(kProjZoneSymbols));
}
qozGDTDropDown* GDT_NewFeature(qozDialog* d, unsigned id, const qozRect& r)
{
    return new qozGDTDropDown(d, id, 0, r, kFeatureSymbols, countOf(kFeatureSymbols));
}
qozGDTDropDown* GDT_NewMinMaxAvg(qozDialog* d, unsigned id, const qozRect& r)
{
    // countOf accepts arrays of short only, so the length of this unsigned table is written out
    // and must follow kMinMaxAvgTexts.
    return new qozGDTDropDown(d, id, 0, r, kMinMaxAvgTexts, 4);
}
qozGDTDropDown* GDT_NewTolType(qozDialog* d, unsigned id, const qozRect& r)
{
    return new qozGDTDropDown(d, id, 0, r, kTolTypeSymbols, countOf(kTolTypeSymbols));
}

// Prints with 16 decimals and then strips: 1.25 becomes "1.2500000000000000" and then "1.25", and
// 3 becomes "3." and then "3". The comma is put in last because the stripping looks for a point.
std::string GDT_NumberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.16f", value);
    std::string s = text;
    // Without a decimal point the zeros at the end are significant digits and must stay.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // Negative zero, or a tiny negative value that rounds to zero, would otherwise show a minus
    // sign.
    if (s == "-0") s = "0";
    if (PREFS_CommaAsDecimal())
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

void GDT_SetLengthField(qozDialog& dialog, unsigned id, double internal)
{
    dialog.SetControlText(id, GDT_NumberText(UNIT_ConvertTo(internal, -1)).c_str());
}

bool GDT_ReadLengthField(const qozDialog& dialog, unsigned id, double* internal)
{
    double v = 0;
    // On failure the target keeps its old value.
    if (dialog.GetControlText(id, &v) == 0) return false;
    *internal = UNIT_ConvertFrom(v, -1);
    return true;
}

bool GDT_IsUserEdit(const qozDialog& dialog, unsigned id, const qozEvent& event)
{
    const qozControl* c = dialog.FindControl(id);
    return event.reason == EVT_EDIT_TEXTCHANGE && c != nullptr && c->QryAPISetText() == 0;
}

qozRadioBtnControl* GDT_Radio(qozDialog& dialog, unsigned id)
{
    // The cast is unchecked, so the id must be that of a radio button.
    return static_cast<qozRadioBtnControl*>(dialog.FindControl(id));
}

bool gdtpgActivateIter::Item(void* item, void*)
{
    if (auto* c = static_cast<qozControl*>(item)) c->Enable(m_on ? 1 : 0);
    return true;
}

void qozGDTCtlPage::Activate(short active, short setFocus)
{
    qozCtlPage::Activate(active, setFocus);
    // Leaving a page changes no enable states here. Entering one sets every control alike, so a
    // page with finer rules must apply them after calling this method.
    if (!active) return;
    gdtpgActivateIter it(m_data != nullptr);
    IterateControls(it, nullptr);
}

bool& qozGDTDlgC::FontNoteDue()
{
    static bool due = true;
    return due;
}

qozGDTDlgC::qozGDTDlgC(const GDTDimData* initial, unsigned userData, unsigned flags)
    : qozDialog(kDialogId, ISTR_Text(kTitleText).c_str(), {50, 50, 614, 209}, flags, userData, "Feature Control")
{
    if (initial != nullptr) m_data = *initial;
    // The tab pages are as wide as the feature control page's rows; the
    // buttons and check boxes beside them are wide enough for their labels.
    m_tabs = new qozTabPgMgrControl(this, kTabsId, 0, {2, 3, 456, 158}, 0);
    AddControl(m_tabs);
    AddControl(new qozPushBtnControl(this, kOkId, 1, ISTR_Text(kOkText).c_str(), {464, 11, 560, 34}));
    AddControl(new qozPushBtnControl(this, kCancelId, 0, ISTR_Text(kCancelText).c_str(), {464, 36, 560, 59}));
    m_leader = new qozCheckBtnControl(this, kLeaderId, 0, ISTR_Text(kLeaderText).c_str(), {464, 66, 560, 82});
    AddControl(m_leader);
    m_allAround = new qozCheckBtnControl(this, kAllAroundId, 0, ISTR_Text(kAllAroundText).c_str(), {464, 84, 560, 100});
    AddControl(m_allAround);
    m_callout = new qozGDTSizeCalloutCtlPage(this, 0);
    m_feature = new qozGDTFeatureControlCtlPage(this, 0);
    // The pages keep the address of the member record, so it must stay in place for as long as
    // they use it.
    m_callout->SetGDTDimData(&m_data);
    m_feature->SetGDTDimData(&m_data);
    m_tabs->AddTab(m_callout);
    m_tabs->AddTab(m_feature);
    RestorePosition(QOZ_REF_SCREEN, 0);
}

// Saves the position that the constructor restores, whichever way the dialog was ended.
qozGDTDlgC::~qozGDTDlgC() { SavePosition(); }

void qozGDTDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kOkId:
        if (DLG_IsPush(event)) {
            event.handled = 1;
            // A failed read leaves the dialog open, with the focus on the field to correct.
            if (_GetPageData() == 1) Terminate(1);
        }
        return;
    case kCancelId: DLG_EndOnPush(*this, event, 0); return;
    case kDialogId:
        if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) evtInit();
        return;
    // The two check boxes have no case of their own; their state is picked up only when
    // _GetPageData runs.
    default: m_tabs->DispatchEvent(id, event);
    }
}

void qozGDTDlgC::evtInit()
{
    if (FontNoteDue()) {
        // Cleared before the font test, so the test runs once per process, whether or not the font
        // is found.
        FontNoteDue() = false;
        if (GDT_GetFontId() == 0) {
            const std::string text = ISTR_Text(kMissingFontText) + " (" + GDT_GetFontName(nullptr, 0) + ")";
            ShowMsgBox(1, text.c_str(), nullptr);
        }
    }
    m_leader->SetChecked(m_data.showLeader != 0 ? 1 : 0);
    m_allAround->SetChecked(m_data.allAround != 0 ? 1 : 0);
    m_tabs->SetCurTab(static_cast<unsigned>(kCalloutPageId));
    m_callout->Manage();
    m_feature->Manage();
}

// Writes straight into the working record. When a page fails, whatever was read before the failing
// field stays there, but nothing reaches a caller's record.
short qozGDTDlgC::_GetPageData()
{
    m_data.showLeader = m_leader->IsChecked() != 0 ? 1 : 0;
    m_data.allAround = m_allAround->IsChecked() != 0 ? 1 : 0;
    qozGDTCtlPage* pages[] = {m_callout, m_feature};
    for (qozGDTCtlPage* page : pages) {
        unsigned failed = 0;
        if (page->GetGDTDimData(&failed) != 0) continue;
        // The failing page is brought to the front first, so that the focus goes to a field the
        // user can see.
        m_tabs->SetCurTab(page->GetId());
        if (qozControl* c = FindControl(failed)) c->SetFocus(true);
        return 0;
    }
    return 1;
}

bool qozGDTDlgC::ReadGDTData(GDTDimData& out)
{
    if (_GetPageData() != 1) return false;
    out = m_data;
    return true;
}

DimenClass* qozGDTDlgC::InitGDTEnt(DimenClass* frame)
{
    if (_GetPageData() != 1) return nullptr;
    // Holds only a frame created here, so an early return deletes that frame and never the
    // caller's.
    std::unique_ptr<DimenClass> made;
    if (frame == nullptr) {
        made = std::make_unique<GDTDim>(&gDimenData);
        frame = made.get();
    }
    if (frame->Settings().gdtData == nullptr) return nullptr;
    *frame->Settings().gdtData = m_data;
    frame->ToleranceType(m_data.tolFormat);
    // The caller now owns a new frame; for a frame that was passed in, the pointer is empty and
    // this does nothing.
    made.release();
    return frame;
}

void GDT_RegisterScreenDumps()
{
    DEV_RegisterScreenDumpDialog("qozGDTDlgC", []() -> std::unique_ptr<qozDialog> {
        // With no initial record the sample shows the default values. It is built only when the
        // registered function is called.
        return std::make_unique<qozGDTDlgC>(nullptr, 0u, 0x8000000u);
    });
}
