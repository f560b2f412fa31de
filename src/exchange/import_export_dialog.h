// The import/export dialog behind File > Import and File > Export, and the
// attachment format choice of the PDF options: the catalogue's filters on a
// formats tab and a target applications tab, the chosen filter's options,
// the selected-only and one-file-per-object choices, the line end of text
// formats; then the import or the export through the chosen filter. An
// export writes into a temporary file beside the target that replaces it
// only once the filter and the line-end rewrite both succeeded.
#pragma once

#include <string>

#include "base/file_name_spec.h"
#include "base/qoz_list.h"
#include "exchange/io_files_dialog.h"
#include "ui/control_pages.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozListControl;
class qozTabPgMgrControl;
class qozTextControl;

// The page of both tabs: always activated with the focus given.
class qozImportExportCtlPg : public qozCtlPage {
public:
    using qozCtlPage::qozCtlPage;
    void Activate(short active, short) override { qozCtlPage::Activate(active, 1); }
};

class qozImportExportDlgC : public qozIOFilesDlgC {
public:
    static constexpr unsigned kDialogId = 100;
    static constexpr unsigned kTabs = 7;
    static constexpr unsigned kFormatsPage = 10;
    static constexpr unsigned kSoftwarePage = 11;
    static constexpr unsigned kFormatsList = 8;
    static constexpr unsigned kSoftwareList = 9;
    static constexpr unsigned kOptionFlag = 12;
    static constexpr unsigned kOneFilePerObject = 14;
    static constexpr unsigned kLineEndGroup = 5;
    static constexpr unsigned kLineEnds = 16;
    static constexpr unsigned kFormatsNoOptions = 20;
    static constexpr unsigned kSoftwareNoOptions = 21;

    qozImportExportDlgC(qozDialog* parent, unsigned direction, unsigned flags, short attach);
    ~qozImportExportDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    // Appends to the formats list (AddFilter) or the applications list
    // (AddFilter2): 1, or 0 for a null filter.
    short AddFilter(qozFileFilterC* filter, short) override;
    short AddFilter2(qozFileFilterC* filter, short);
    using qozIOFilesDlgC::AddFilter;
    void UpdateDisplay(unsigned what) override;
    const char* QryEOLChar(char* buffer, unsigned size) const override;

    // The attachment's default name: the document's name up to its first
    // ".", or string 605, then "." and the current filter's extension.
    std::string GetFileName() const;
    // Writes the document through the current filter into `path` (kept to
    // 254 characters) as the dialog's export does; whether it was written.
    short ExportToFile(std::string path);
    // The first formats filter listed under `tag` in this direction.
    qozFileFilterC* FindFilter(const char* tag) const;
    void DeactivateFilters(qozList* list);

    qozFileFilterC* CurrentFilter() const { return current; }
    qozList& Formats() { return formats; }
    qozList& Software() { return software; }
    // The outcome of the last run started by OK: 1 read or written, 0 not.
    short RunResult() const { return runResult; }

private:
    void evtDLG_ImportExport(qozEvent& event);
    void evtTabPgMgrControl(qozEvent& event);
    void evtCHK_SelectOnly(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void loadList(qozListControl* control, qozList& filters);
    void _RestoreSettings();
    void _SaveSettings();
    qozFileFilterC* findIn(const qozList& list, const char* tag) const;
    // A selection change in the formats (false) or applications (true) list.
    void filterChange(bool softwareList);
    short _DoIt();
    short _MultiFileExport(const FileNameSpec& file);

    short attach;
    qozList formats;
    qozList software;
    qozFileFilterC* current = nullptr;
    qozTabPgMgrControl* tabs = nullptr;
    qozImportExportCtlPg* formatsPage = nullptr;
    qozImportExportCtlPg* softwarePage = nullptr;
    std::string formatsName = "Built-in";
    std::string softwareName;
    qozListControl* formatsList = nullptr;
    qozListControl* softwareList = nullptr;
    qozTextControl* formatsNoOptions = nullptr;
    qozTextControl* softwareNoOptions = nullptr;
    qozCheckBtnControl* optionBox = nullptr;
    qozCheckBtnControl* perObjectBox = nullptr;
    qozDropDownControl* lineEnds = nullptr;
    qozLineEndChoices lineEndChoices;
    short runResult = 0;
};

// A part name made a safe file name: no "/", no control characters, no
// leading "." and never empty.
std::string EXCH_SafePartName(const std::string& name);

// Writes the current document through the filter into a fresh temporary
// file beside `target`, rewrites its line ends with `eol` when the filter
// writes text, and renames it over `target` only when both succeeded; 1
// then. On failure anything at `target` is as it was, no temporary file is
// left, and the failure has been reported once (by the writer, or here).
short EXCH_ExportThroughTemporary(qozFileFilterC& filter, const std::string& target, const char* eol);
// One file per selected object, named "<base>_<part name>.<extension>" in
// the folder of `chosen` (base: its name up to "." and the extension): the
// part names made safe and unique within the run ("A", "A-2"), render
// decals never alone, an existing file replaced only after asking. Each
// object is selected alone for its write; the selection is as it was
// afterwards. 1 when every file was written.
short EXCH_ExportEachObject(qozFileFilterC& filter, const FileNameSpec& chosen, const char* eol);

// File > Import (1) and File > Export (0): runs the dialog; 1 when a file
// was read or written.
short EXCH_ImportExportDialog(short direction);
