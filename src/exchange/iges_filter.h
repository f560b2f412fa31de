// The IGES filter of the import and export dialogs: its options on the
// dialog's option page (the sending or receiving system's flavour, healing,
// the trimmed-curve choice on import; solids as MSBO or silhouettes, trimmed
// surfaces as NURBS, the curve space and the unit on export), kept in the
// dialog's ini file; and the modal dialog of the conversion counts that
// follows every IGES read.
#pragma once

#include <cstdint>

#include "exchange/file_filter.h"
#include "ui/dialog.h"

class qozCtlPage;
class qozCheckBtnControl;
class qozDropDownControl;
class qozGroupControl;
class qozRadioBtnControl;

class qozIGSFilterC : public qozFileFilterC {
public:
    static constexpr short kIgesType = 6;
    static constexpr unsigned kFlavourList = 601;
    static constexpr unsigned kOptionBox = 602;
    static constexpr unsigned kTrimmedBox = 604;
    static constexpr unsigned kBothSpaces = 605;
    static constexpr unsigned kModelSpace = 606;
    static constexpr unsigned kUnitsList = 607;
    static constexpr unsigned kTrimCurveList = 608;

    qozIGSFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine = "*.IGS, *.IGES");

    // With an owning dialog and page: builds the direction's controls on
    // first use (with the stored settings) and shows them loaded; 1 then.
    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The reader's result; 0 when the choice of file was cancelled.
    short Import(FileNameSpec* file) override;
    // The writer's result (mode 3 the selection, else everything).
    short Export(FileNameSpec& file) override;

    qozCheckBtnControl* OptionBox() const { return optionBox; }
    qozCheckBtnControl* TrimmedBox() const { return trimmedBox; }
    qozRadioBtnControl* Radio(unsigned id) const { return id == kBothSpaces ? bothSpaces : modelSpace; }
    qozDropDownControl* FlavourList() const { return flavourList; }
    qozDropDownControl* UnitsList() const { return unitsList; }
    qozDropDownControl* TrimCurveList() const { return trimList; }

    // The settings, as the constructor gives them.
    int32_t exportFlavour = 0;
    short writeMSBO = 1;
    short curveSpace = 1;
    short writeSilhouettes = 0;
    short writeTrimmedAsNurbs = 0;
    short units = 0;
    int32_t importFlavour = 0;
    short autoHeal = 1;
    int32_t trimCurveOption = -1;

private:
    bool showsOptions() const { return owner != nullptr && page != nullptr; }
    void build();
    void showImport();
    void showExport();
    // The option box, trimmed-surfaces box and curve-space radios for a
    // flavour; `changed`: the flavour was just chosen in the list.
    void applyFlavour(int flavour, bool changed);
    int selectedFlavour() const;

    qozCtlPage* page;
    qozGroupControl* flavourGroup = nullptr;
    qozDropDownControl* flavourList = nullptr;
    qozCheckBtnControl* optionBox = nullptr;
    qozCheckBtnControl* trimmedBox = nullptr;
    qozGroupControl* spaceGroup = nullptr;
    qozRadioBtnControl* bothSpaces = nullptr;
    qozRadioBtnControl* modelSpace = nullptr;
    qozGroupControl* unitsGroup = nullptr;
    qozDropDownControl* unitsList = nullptr;
    qozGroupControl* trimGroup = nullptr;
    qozDropDownControl* trimList = nullptr;
};

// The filter whose options the IGES reader and writer of the file type use
// during an import or export through the dialog; null otherwise.
qozIGSFilterC*& IGES_CurrentFilter();

// The counts of the last translation: five rows of total, converted and
// percentage, a note, and OK.
class qozIGESResultsDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100;
    static constexpr unsigned kFirstRow = 101;  // rows 101, 105, ... 117: name, total, converted, percent
    static constexpr unsigned kNote = 121;

    qozIGESResultsDlgC(unsigned a, unsigned b);
    ~qozIGESResultsDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Builds, runs and destroys the dialog, modally.
    static void Show();

private:
    void evtDLG_IGESResults(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
};

// The percentage text of a row: "0%" for a total of 0, else the converted
// share truncated ("66%" for 2 of 3).
std::string IGES_PercentText(long converted, long total);
