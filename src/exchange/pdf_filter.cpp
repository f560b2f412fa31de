// The PDF export filter.
#include "exchange/pdf_filter.h"

#include <algorithm>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "entities/core/layers.h"
#include "exchange/io_files_dialog.h"
#include "exchange/pdf_options_dialog.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"
#include "ui/user_objects.h"

namespace {

// Lets the user set up a PDF export and passes the file to PDF_Write together with the filter
// holding the choices. Activate builds three controls on the export page on first use and loads
// the two stored check box options; SaveSettings writes them back to the ini file. The Options
// button runs a modal dialog whose confirmed values replace the filter's lists, and are then
// either kept in the current drawing window or cleared from it. The filter's own lists take
// precedence over the window's when the dialog is filled again.
constexpr unsigned kAttachItselfText = 5494, kOpenResultText = 5606, kOptionsText = 5495,
                   kOptionsTitle = 5901;
// SaveSettings and RestoreSettings must share these keys; renaming one orphans the values users
// have already stored.
constexpr const char* kAttachItselfKey = "AttachItself";
constexpr const char* kOpenResultKey = "OpenResult";

// Compares exactly, without tolerance, so the slightest change of a margin counts as a difference.
bool sameSize(const PageSize& a, const PageSize& b)
{
    return a.width == b.width && a.height == b.height && a.top == b.top && a.bottom == b.bottom &&
           a.left == b.left && a.right == b.right && a.standard == b.standard && a.autofit == b.autofit &&
           a.standardIndex == b.standardIndex;
}

// The four-iterator std::equal also compares lengths, so an added or removed page size makes the
// options differ, and two empty lists are equal.
bool samePdfOptions(const WindowPdfOptions& a, const WindowPdfOptions& b)
{
    return a.PdfLayers == b.PdfLayers && a.PdfUnits == b.PdfUnits &&
           std::equal(a.PdfPageSizes.begin(), a.PdfPageSizes.end(), b.PdfPageSizes.begin(),
                      b.PdfPageSizes.end(), sameSize);
}

} // namespace

int PDF_UnitsOfDocumentUnit(short unit)
{
    switch (unit) {
    case 1:
    case 2:
    case 8:
        return PdfUnitInches;
    case 4:
    case 5:
    case 6:
    case 9:
        return PdfUnitMillimeters;
    default:
        return PdfUnitPoints;
    }
}

// No controls are made here: Activate creates them, and copes with a null page by making none.
qozPDFFilterC::qozPDFFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kPdfType, tagLine, "pdf", 0, 1, 0), page(page)
{
}

// The controls belong to the owning dialog's page, which deletes them.
qozPDFFilterC::~qozPDFFilterC() = default;

short qozPDFFilterC::Export(FileNameSpec& file)
{
    return short(PDF_Write(file, this));
}

short qozPDFFilterC::GetAttachItselfCheck() const
{
    if (attachBox != nullptr) return attachBox->IsChecked() != 0 ? 1 : 0;
    return attachItself ? 1 : 0;
}

short qozPDFFilterC::GetOpenResultCheck() const
{
    if (openBox != nullptr) return openBox->IsChecked() != 0 ? 1 : 0;
    return openResult ? 1 : 0;
}

short qozPDFFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (owner == nullptr) return 0;
    // A null attachBox marks the first activation. Later ones reuse the controls that Deactivate
    // only hid, so the page never receives a second set.
    if (page != nullptr && attachBox == nullptr) {
        attachBox = new qozCheckBtnControl(owner, kAttachItselfBox, 0, ISTR_Text(kAttachItselfText).c_str(),
                                           {155, 30, EXCH_OptionRight(4), 60});
        page->AddControl(attachBox, 1);
        openBox = new qozCheckBtnControl(owner, kOpenResultBox, 0, ISTR_Text(kOpenResultText).c_str(),
                                         {155, 60, EXCH_OptionRight(4), 90});
        page->AddControl(openBox, 1);
        optionsButton = new qozPushBtnControl(owner, kOptionsButton, 0, ISTR_Text(kOptionsText).c_str(),
                                              {155, 90, 280, 120});
        page->AddControl(optionsButton, 1);
    }
    // Runs after the boxes are created so that they take the stored values too; without a page it
    // still loads the two fields, which the getters then fall back on.
    RestoreSettings();
    if (attachBox == nullptr || openBox == nullptr || optionsButton == nullptr) return 0;
    attachBox->Show(1);
    openBox->Show(1);
    optionsButton->Show(1);
    return 1;
}

short qozPDFFilterC::Deactivate()
{
    if (owner == nullptr) return 0;
    if (attachBox != nullptr) attachBox->Show(0);
    if (openBox != nullptr) openBox->Show(0);
    if (optionsButton != nullptr) optionsButton->Show(0);
    qozFileFilterC::Deactivate();
    return 0;
}

void qozPDFFilterC::SaveSettings()
{
    if (owner == nullptr || activatedForImport != 0 || iniPath().empty()) return;
    // The fields are brought in step with the boxes first, so the values written and those the
    // getters fall back on agree.
    attachItself = GetAttachItselfCheck() != 0;
    openResult = GetOpenResultCheck() != 0;
    IniFile ini(iniPath(), true);
    ini.PutBool(settingsSection, kAttachItselfKey, attachItself);
    ini.PutBool(settingsSection, kOpenResultKey, openResult);
}

void qozPDFFilterC::RestoreSettings()
{
    if (owner == nullptr || activatedForImport != 0 || iniPath().empty()) return;
    IniFile ini(iniPath(), false);
    attachItself = ini.GetBool(settingsSection, kAttachItselfKey, true);
    openResult = ini.GetBool(settingsSection, kOpenResultKey, true);
    if (attachBox != nullptr) attachBox->SetChecked(attachItself ? 1 : 0);
    if (openBox != nullptr) openBox->SetChecked(openResult ? 1 : 0);
}

void qozPDFFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    // The check boxes need no handling here, as their state is read through the getters when
    // wanted.
    if (id == kOptionsButton) evtBTN_Options(id, event);
}

void qozPDFFilterC::evtBTN_Options(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    qozPDFOptionsDlgC dialog(owner, ISTR_Text(kOptionsTitle).c_str(), 0, QOZ_DLG_MODAL);
    if (!attachList.empty()) dialog.SetFilesList(attachList);
    qozWindowClass* window = nullptr;
    // The window supplies the kept settings and receives the new ones, so without it the dialog is
    // not shown at all.
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) {
        MSGLOG_AddErrorMsg("Cannot get current window", "files/ffltrPDF", 299);
        return;
    }
    if (!pageLayers.empty()) {
        dialog.SetPages(pageLayers);
    } else if (!window->PdfLayers.empty()) {
        // Layers deleted since the pages were kept are no longer on them; a
        // page all of whose layers went stays, empty.
        PdfPageLayers kept = window->PdfLayers;
        // Works on the copy, so Cancel leaves the window's list as it was. With layers {3, 5, 7}
        // and 5 deleted, erase returns the iterator to 7 and the page becomes {3, 7}. Without a
        // layer list, every page ends up empty.
        for (std::set<unsigned short>& set : kept)
            for (auto it = set.begin(); it != set.end();)
                it = layerlist != nullptr && layerlist->LayerExists(*it) && layerlist->IsTypeUser(*it)
                         ? std::next(it)
                         : set.erase(it);
        dialog.SetPages(kept);
    } else {
        // With nothing kept anywhere, the dialog starts with a single page of all visible layers.
        std::set<unsigned short> visible;
        GetVisibleLayers(visible);
        dialog.SetPages({visible});
    }
    // Chosen separately from the layers, so the pages may come from the filter and the sizes from
    // the window.
    if (!pageSizes.empty())
        dialog.SetPageSizes(pageSizes);
    else if (!window->PdfPageSizes.empty())
        dialog.SetPageSizes(window->PdfPageSizes);
    // A negative unit means the window keeps none; the preferences' unit then decides, for example
    // code 4 gives millimetres, and points serve when there are no preferences.
    int units = window->PdfUnits;
    if (units < 0)
        units = prefs != nullptr && prefs->unitGroup != nullptr
                    ? PDF_UnitsOfDocumentUnit(prefs->unitGroup->UnitType)
                    : PdfUnitPoints;
    dialog.SetUnits(units);
    if (owner != nullptr) owner->Show(0);
    const short confirmed = dialog.Manage();
    // Comes before the result is tested, so the owner reappears after Cancel as well.
    if (owner != nullptr) owner->Show(1);
    if (confirmed != 1) return;
    attachList = dialog.GetFilesList();
    pageLayers = dialog.GetLayersList();
    pageSizes = dialog.GetPageSizes();
    pdfUnits = dialog.GetUnits();
    // Copied before either branch alters the window, for the comparison at the end: confirming
    // with the same values leaves the document unmarked.
    const WindowPdfOptions before = *window;
    if (dialog.IsSaveSettingsChecked() != 0) {
        window->SetPdfPageSizes(pageSizes);
        window->SetPdfLayers(pageLayers);
        window->PdfUnits = pdfUnits;
    } else {
        // Only the window's copy is dropped; the filter still holds the confirmed values for the
        // coming export.
        WINDOW_ClearPdfPageSizes(window);
        WINDOW_ClearPdfLayersList(window);
        WINDOW_ResetPdfUnits(window);
    }
    // The settings the window keeps are written with the document: kept or
    // cleared anew, they are a change to it, which a quit asks to save.
    if (!samePdfOptions(before, *window)) WINDOW_SetFileChanged(1);
}
