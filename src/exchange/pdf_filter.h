// The PDF export filter: two options on the export page (attach the
// drawing itself, open the finished PDF) and the settings of the PDF
// options dialog behind its Options button (the attachments, the pages as
// sets of layers, a size per page and the unit of the sizes), which the
// drawing window can keep with its document.
#pragma once

#include <vector>

#include "exchange/file_filter.h"
#include "exchange/pdf_export.h"

class qozPushBtnControl;
class qozCheckBtnControl;
class qozCtlPage;
class qozPDFOptionsDlgC;

class qozPDFFilterC : public qozFileFilterC {
  public:
    static constexpr short kPdfType = 63;
    static constexpr unsigned kOptionsButton = 102;
    static constexpr unsigned kAttachItselfBox = 103;
    static constexpr unsigned kOpenResultBox = 104;

    qozPDFFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine);
    ~qozPDFFilterC() override;

    short Import(FileNameSpec*) override { return 0; }
    // PDF_Write's result.
    short Export(FileNameSpec& file) override;
    bool WriterExists() const override { return true; }
    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // The page's boxes once they exist, else the stored options.
    short GetAttachItselfCheck() const;
    short GetOpenResultCheck() const;
    const std::vector<FPathDialog>& GetAttachList() const { return attachList; }
    const PdfPageLayers& GetPageLayersList() const { return pageLayers; }
    const std::vector<PageSize>& GetPageSizesList() const { return pageSizes; }
    // Whether the export draws only the selected entities.
    bool SelectedOnly() const { return optionFlag != 0; }

    // The Options button: the options dialog filled from the filter, else
    // from the window's kept settings, else with the visible layers; its
    // values taken back on OK, and kept with the window or cleared there as
    // its save-settings box says. Cancel changes nothing.
    void evtBTN_Options(unsigned id, qozEvent& event);

    qozCheckBtnControl* AttachItselfBox() const { return attachBox; }
    qozCheckBtnControl* OpenResultBox() const { return openBox; }
    qozPushBtnControl* OptionsButton() const { return optionsButton; }

    std::vector<FPathDialog> attachList;
    PdfPageLayers pageLayers;
    std::vector<PageSize> pageSizes;
    // 0 until the options dialog was confirmed once.
    int32_t pdfUnits = PdfUnitPoints;
    // The options an export uses before the page was shown.
    bool attachItself = true;
    bool openResult = true;

  private:
    qozCtlPage* page;
    qozCheckBtnControl* attachBox = nullptr;
    qozCheckBtnControl* openBox = nullptr;
    qozPushBtnControl* optionsButton = nullptr;
};

// The units the options dialog starts in for a document unit code of the
// unit preferences: inches for inches, feet and yards, millimetres for the
// metric units, points for any other.
int PDF_UnitsOfDocumentUnit(short unit);
