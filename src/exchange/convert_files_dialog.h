// The batch conversion dialog behind File > Convert: an input filter and an
// output filter, each from a formats tab or a target applications tab, their
// options, the line end of text output, and one file or every file of a
// folder. Each file is read into a drawing window of its own, written
// through the output filter and that window closed again; images go from
// file to file when both sides are pictures. The user's drawing is never
// read into, written from or closed. A summary lists what was converted,
// passed over and failed.
#pragma once

#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "exchange/io_files_dialog.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozImportExportCtlPg;
class qozListControl;
class qozTabPgMgrControl;
class qozTextControl;

// The list controls, which also name the four filter lists.
enum _EnumConvertFilesCtlId : unsigned {
    kConvertInputFormats = 2,
    kConvertInputSoftware = 3,
    kConvertOutputFormats = 4,
    kConvertOutputSoftware = 5,
};

class qozConvertFilesDlgC : public qozIOFilesDlgC {
public:
    static constexpr unsigned kDialogId = 101;
    static constexpr unsigned kInputTabs = 19;
    static constexpr unsigned kOutputTabs = 20;
    static constexpr unsigned kInputFormatsPage = 21, kOutputFormatsPage = 22;
    static constexpr unsigned kInputSoftwarePage = 23, kOutputSoftwarePage = 24;
    static constexpr unsigned kLineEndGroup = 14;
    static constexpr unsigned kLineEnds = 17;
    static constexpr unsigned kFolderMode = 25;
    static constexpr unsigned kFirstNoOptionsText = 26; // 26 to 29, by list

    qozConvertFilesDlgC(unsigned mode, unsigned flags);
    ~qozConvertFilesDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    // To the output formats list when `output` is non-zero, else to the
    // input formats list: 1, or 0 for a null filter.
    short AddFilter(qozFileFilterC* filter, short output) override;
    using qozIOFilesDlgC::AddFilter;
    void UpdateDisplay(unsigned what) override;
    const char* QryEOLChar(char* buffer, unsigned size) const override;

    // The first filter of the list listed under `tag` in the list's
    // direction; null for a null tag or an unknown list (logged).
    qozFileFilterC* _FindFilter(const char* tag, unsigned list) const;
    void _LoadFilters(unsigned list);
    void _FilterChange(unsigned list);

    qozFileFilterC* CurrentInput() const { return input; }
    qozFileFilterC* CurrentOutput() const { return output; }
    qozList* Filters(unsigned list);
    qozListControl* ListControl(unsigned list) const;
    qozTextControl* NoOptionsText(unsigned list) const;
    qozTabPgMgrControl* Tabs(bool outputSide) const { return outputSide ? outputTabs : inputTabs; }
    // The outcome of the run started by OK: 1 ran to its summary, 0 not.
    short RunResult() const { return runResult; }

private:
    void evtDLG_ImportExport();
    void evtTabCtl(bool outputSide, qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void _RestoreSettings();
    void _SaveSettings();
    void deactivateAll(bool outputSide);
    bool validList(unsigned list, const char* where) const;

    qozList lists[4];
    qozFileFilterC* input = nullptr;
    qozFileFilterC* output = nullptr;
    std::string formatsName;
    std::string softwareName;
    qozTabPgMgrControl* inputTabs = nullptr;
    qozTabPgMgrControl* outputTabs = nullptr;
    qozImportExportCtlPg* pages[4] = {};
    qozListControl* listControls[4] = {};
    qozTextControl* noOptions[4] = {};
    qozDropDownControl* lineEnds = nullptr;
    qozLineEndChoices lineEndChoices;
    qozCheckBtnControl* folderBox = nullptr;
    short runResult = 0;
};

// What a conversion run did, for its summary.
struct ConvertReport {
    int converted = 0;
    std::vector<std::string> skipped;  // not of the input format
    std::vector<std::string> kept;     // the output file existed and was kept
    std::vector<std::string> failed;   // not read, or not written
};

// Converts one file (chosen in the open dialog) or every file of a folder
// (chosen in the folder dialog) from the input filter to the output filter.
// The output is chosen after the first file that was read; existing output
// files are asked about once (replace them all, or keep them). Returns 1
// when the run reached its summary, which it shows, 0 when a choice was
// cancelled.
short EXCH_ConvertFiles(qozFileFilterC& input, qozFileFilterC& output, bool folderMode, const char* eol,
                        ConvertReport* report = nullptr);
// The summary's text: the count with string 5584 or 5585, then the lists.
std::string EXCH_ConvertSummary(const ConvertReport& report);

// File > Convert: runs the dialog; 1 when a run ended, 0 after a cancel.
short EXCH_ConvertFilesDialog();
