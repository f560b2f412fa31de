// The PDF options dialog behind the PDF filter's Options button: the pages,
// each a set of user layers shown as a tree of check boxes; each page's
// size (a standard size from "PageSizes.ini", a custom size or the size of
// its drawing) and margins; the unit of those numbers; the files to attach;
// and whether the settings are kept with the drawing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "exchange/pdf_export.h"
#include "ui/dialog.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozFloatControl;
class qozGroupControl;
class qozListControl;
class qozPushBtnControl;
class qozRadioBtnControl;
class qozTextControl;
class qozTreeControl;
class qozTreeItem;

class qozPDFOptionsDlgC : public qozDialog {
  public:
    enum : unsigned {
        kDialogId = 100,
        kAttachGroup = 101,
        kPagesGroup = 102,
        kAttachList = 103,
        kPagesList = 104,
        kAddFile = 105,
        kAddPage = 106,
        kRemoveFile = 107,
        kAddConverted = 108,
        kDeletePage = 109,
        kSelectAll = 110,
        kCleanAll = 111,
        kInvert = 112,
        kLayerTree = 113,
        kSizeGroup = 114,
        kStandard = 115,
        kCustom = 116,
        kSizes = 117,
        kUnits = 118,
        kWidthLabel = 119,
        kHeightLabel = 120,
        kWidth = 121,
        kHeight = 122,
        kAutofit = 123,
        kTop = 129,
        kLeft = 130,
        kBottom = 131,
        kRight = 132,
        kToAllPages = 133,
        kSaveSettings = 134,
    };

    qozPDFOptionsDlgC(qozDialog* parent, const char* title, unsigned objectFlags, unsigned dialogFlags);
    ~qozPDFOptionsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    void SetFilesList(const std::vector<FPathDialog>& files);
    // One page per set, named "Page " and its index from 0, each with a new
    // page's size; the first selected.
    void SetPages(const PdfPageLayers& pages);
    // One record per page.
    void SetPageSizes(const std::vector<PageSize>& sizes);
    // The numbers are taken to be in that unit already.
    void SetUnits(int units);

    int GetUnits() const { return _units; }
    const std::vector<FPathDialog>& GetFilesList() const { return _filesList; }
    const PdfPageLayers& GetLayersList() const { return _layersList; }
    const std::vector<PageSize>& GetPageSizes() const { return _pageSizes; }
    short IsSaveSettingsChecked() const;

    // The row of each user layer, in display order (for tests and the
    // screen dump).
    qozTreeControl* LayerTree() const { return tree; }
    qozTreeItem* LayerRow(unsigned short layer) const;
    qozListControl* PagesList() const { return pagesList; }

    // The path of "PageSizes.ini", found once per run.
    static const char* _QueryIniFolderFile(char* buffer, long size);

  private:
    void evtDLG_PDFOptions(qozEvent& event);
    void evtLST_Pages(qozEvent& event);
    void evtTREE_Layers(qozEvent& event);
    void evtBTN_AddPage();
    void evtBTN_DelPage();
    void evtBTN_SelectAll();
    void evtBTN_CleanAll();
    void evtBTN_Invert();
    void evtRAD_Standart();
    void evtRAD_Custom();
    void evtRAD_UseDefault();
    void evtDD_Sizes();
    void evtDD_SizeUnits();
    void evtES_Field(unsigned id);
    void evtBTN_ToAllPages();
    void evtBTN_Add();
    void evtBTN_AddConverted();
    void evtBTN_Delete();
    void evtSYS_OID_OK();

    void _Add_LayerWithSublayers(qozTreeItem* row, unsigned short id, qozTreeItem* parentRow);
    // The current page's index, or -1 (logged) when there is none.
    int currentPage() const;
    int _GetCurSel() const;
    void selectPage(int index);
    void _UpdateTree();
    void _UpdatePageSizes();
    void _UpdateUnitLabels();
    void _UpdateLayerSetFromTree(qozTreeItem* row, std::set<unsigned short>& set);
    void refreshFiles();
    void addPage(const std::set<unsigned short>& layers);
    bool _ParamsOK() const;
    void changeLayers(int how);
    void setMode(bool standard, bool custom, bool autofit);

    std::vector<FPathDialog> _filesList;
    PdfPageLayers _layersList;
    std::vector<PageSize> _pageSizes;
    int _units = PdfUnitPoints;
    int _pageCounter = 0;

    qozListControl* pagesList = nullptr;
    qozTreeControl* tree = nullptr;
    qozRadioBtnControl* standardButton = nullptr;
    qozRadioBtnControl* customButton = nullptr;
    qozRadioBtnControl* autofitButton = nullptr;
    qozDropDownControl* sizes = nullptr;
    qozDropDownControl* units = nullptr;
    qozCheckBtnControl* saveSettings = nullptr;
    qozTextControl* widthLabel = nullptr;
    qozTextControl* heightLabel = nullptr;
    qozGroupControl* marginsGroup = nullptr;
    qozFloatControl* fields[6] = {};
    qozListControl* filesList = nullptr;
};

// The standard size `name` of the standard-size file at `iniPath`, in
// millimetres: its "width" (210 when missing) and "height" (297 when
// missing); false when either is not above 0.
bool PDF_StandardSize(const char* iniPath, const char* name, double& width, double& height);

// A new page's size record: autofitted, 195 by 195 (in the dialog's unit,
// used once the page is made custom), no margins.
PageSize PDF_NewPageSize();
