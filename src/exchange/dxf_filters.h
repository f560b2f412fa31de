// The DWG and DXF filters of the import and export dialogs and of the batch
// conversion: the layer options and the drawing's units on the import page,
// the file version and the units on the export page, kept in the dialog's
// ini file under the filter's tag line, and the import and export through
// the DXF drivers. Only DXF is read and written here: the DWG filter and
// the AutoCAD application entry keep their pages and settings but are never
// listed, and a DWG file handed to them ends with the drivers' message.
#pragma once

#include <cstdint>

#include "exchange/file_filter.h"

class qozCtlPage;
class qozCheckBtnControl;
class qozDropDownControl;
class qozGroupControl;

class qozAutocadFilterC : public qozFileFilterC {
public:
    static constexpr short kDwgType = 18;
    static constexpr short kDxfType = 3;
    static constexpr short kAutocadType = 64;
    static constexpr unsigned kCreateLayersBox = 304;
    static constexpr unsigned kKeepEmptyBox = 305;
    static constexpr unsigned kDisplayAllBox = 306;
    static constexpr unsigned kUnitsList = 308;
    static constexpr unsigned kVersionList = 309;
    static constexpr int kVersionCount = 6;

    // `layout` non-zero places every control 250 pixels lower.
    qozAutocadFilterC(qozIOFilesDlgC* owner, short fileType, const char* tagLine, const char* postFix, short isAscii,
                      qozCtlPage* page, int layout = 0);

    // With an owning dialog: builds the direction's controls on first use
    // (with the stored settings) and shows them loaded; 1 then. Without
    // one the fault is logged and nothing is shown.
    short Activate(short import) override;
    short Deactivate() override;
    // OK stores the page's choices; a click on 304 greys or restores 305
    // and 306 at once.
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The driver's result: 0 when the choice of file was cancelled or the
    // drawing could not be read. With the insert flag the drawing goes into
    // the open document as one undoable command, else into a new window.
    short Import(FileNameSpec* file) override;
    // The driver's result (the selection only with the flag). The DWG
    // entry at a later version with kernel data among the entities asks
    // whether to write DXF instead: then the DXF goes to the name the user
    // approves in the save dialog (proposed with the DXF extension, asked
    // before an existing file is replaced), through a temporary file, and
    // the given file is left as it was; otherwise DWG is refused.
    short Export(FileNameSpec& file) override;
    // Only DXF is read and written in this build.
    bool ReaderExists() const override { return fileType == kDxfType; }
    bool WriterExists() const override { return fileType == kDxfType; }

    // The unit code the drivers get for a units index (1 inches, 2 feet,
    // 4 millimetres, 5 centimetres, 6 metres; -1 for any other index).
    static short UnitCodeOfIndex(short index);
    // The versions offered: one for the "ArchiCAD" entry, else six.
    int VersionsOffered() const;

    qozCheckBtnControl* Box(unsigned id) const;
    qozDropDownControl* UnitsList() const { return unitsList; }
    qozDropDownControl* VersionList() const { return versionList; }
    qozGroupControl* ImportGroup() const { return importGroup; }
    qozGroupControl* ExportGroup() const { return exportGroup; }
    qozGroupControl* UnitsGroup() const { return unitsGroup; }

    short createLayers = 1;
    short keepEmptyLayers = 0;
    short displayAllLayers = 1;
    short unitsIndex = 0;
    int32_t exportVersion = 0;

protected:
    // Whether there is an owning dialog with a page; the fault is logged when not.
    bool hasOwner() const;
    template <class Control>
    Control* add(Control* control);
    void buildImport();
    void buildExport();
    // The units list and its group box, made once for both directions.
    void buildUnits();
    void enableLayerBoxes();
    void fillUnits();
    // The version the export writes: the list's choice once the page was
    // built, else the stored index; always 0 for a one-version entry.
    short versionToWrite() const;
    // After the kernel-data question: the DXF name the user approves for
    // the file `file` names (asked before an existing file is replaced).
    bool chooseDxfName(const FileNameSpec& file, FileNameSpec& chosen) const;

    qozCtlPage* page;
    int layout;
    qozGroupControl* importGroup = nullptr;
    qozCheckBtnControl* createBox = nullptr;
    qozCheckBtnControl* keepBox = nullptr;
    qozCheckBtnControl* displayBox = nullptr;
    qozGroupControl* exportGroup = nullptr;
    qozDropDownControl* versionList = nullptr;
    qozGroupControl* unitsGroup = nullptr;
    qozDropDownControl* unitsList = nullptr;
};

// The DWG format entry: the DWG file type and labels of its own on the
// group boxes. DWG cannot be read or written in this build.
class qozDWGFilterC : public qozAutocadFilterC {
public:
    qozDWGFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine = "*.DWG", int layout = 0);
    short Activate(short import) override;
};

// The DXF entries: the format and the "2D" and "ArchiCAD" applications.
class qozDXFFilterC : public qozAutocadFilterC {
public:
    qozDXFFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine = "*.DXF", int layout = 0);
};

// The new text of the given file name: its extension (everything after
// the last ".", or a new "." at the end) replaced by `extension`, the
// whole kept within 255 characters.
std::string EXCH_WithExtension(const std::string& name, const char* extension);
