// The filters of the program's own family of formats: the native document
// of the running edition and that of the older solid-modelling product,
// each writable for older versions, and the legacy 2-D drafting format with
// its import options.
#pragma once

#include <vector>

#include "exchange/file_filter.h"

class qozCtlPage;
class qozDropDownControl;
class qozGroupControl;
class qozCheckBtnControl;

// One item of a version list: its label (a text, or a string id when the
// text is null) and the export flavour it writes.
struct NativeVersion {
    const char* label;
    unsigned labelString;
    short flavour;
};

// The two native document filters: a version drop-down on the export
// options page ("FlavorExport", the item index), and the export written
// under the chosen version's flavour.
class qozNativeDocFilterC : public qozFileFilterC {
public:
    qozNativeDocFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine, short fileType,
                        const char* postFix, unsigned dropDownId, const std::vector<NativeVersion>& versions);

    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The flavour of the chosen version for this one write (an index
    // outside the list writes the current format); 10 again afterwards,
    // also after a failure.
    short Export(FileNameSpec& file) override;
    bool ReaderExists() const override { return true; }
    bool WriterExists() const override { return true; }

    unsigned version = 0;
    const std::vector<NativeVersion>& Versions() const { return versions; }
    qozDropDownControl* VersionList() const { return dropDown; }

private:
    bool showsOptions() const { return owner != nullptr && page != nullptr && activatedForImport == 0; }

    qozCtlPage* page;
    int layout;
    unsigned dropDownId;
    const std::vector<NativeVersion>& versions;
    qozGroupControl* group = nullptr;
    qozDropDownControl* dropDown = nullptr;
};

class qozKestroFilterC : public qozNativeDocFilterC {
public:
    qozKestroFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine);
    static constexpr unsigned kVersionList = 101;
};

class qozKXFilterC : public qozNativeDocFilterC {
public:
    qozKXFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine);
    static constexpr unsigned kVersionList = 5901;
};

class qozSRXFilterC;

// The legacy drawing reader and writer, which come with the drawing
// formats; while they are empty the legacy rows are not listed.
struct SarnixHooks {
    // Reads the file into the current document with the filter's options;
    // 1 when read.
    short (*read)(FileNameSpec& spec, qozSRXFilterC& filter) = nullptr;
    // Writes the current document (mode 3 the selection, 2 everything), or
    // with `draft` 1 a flat drawing of the current drawing view; 1 when
    // written.
    short (*write)(FileNameSpec& spec, short mode, qozFileFilterC& filter, short draft) = nullptr;
};
SarnixHooks& EXCH_SarnixHooks();

class qozSRXFilterC : public qozFileFilterC {
public:
    qozSRXFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine);

    static constexpr unsigned kGroup = 1601;
    static constexpr unsigned kCreateLayers = 1602;
    static constexpr unsigned kKeepEmptyLayers = 1603;
    static constexpr unsigned kDisplayAllLayers = 1604;
    static constexpr unsigned kAutoHeal = 1605;
    static constexpr unsigned kAutoFeatRec = 1606;

    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // Inserted as one undoable command with the option flag, else into a
    // new drawing window; the reader's result.
    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    bool ReaderExists() const override { return EXCH_SarnixHooks().read != nullptr; }
    bool WriterExists() const override { return EXCH_SarnixHooks().write != nullptr; }

    // The check box of an option id (1602 to 1606), null before the first
    // activation for import.
    qozCheckBtnControl* Box(unsigned id) const
    {
        return id >= kCreateLayers && id <= kAutoFeatRec ? boxes[id - kCreateLayers] : nullptr;
    }

    short createLayers = 1;
    short keepEmptyLayers = 0;
    short displayAllLayers = 1;
    short autoHeal = 1;
    short autoFeatRec = 0;

private:
    bool showsOptions() const { return owner != nullptr && page != nullptr && activatedForImport != 0; }
    void enableDependants();

    qozCtlPage* page;
    int layout;
    qozGroupControl* group = nullptr;
    qozCheckBtnControl* boxes[5] = {};
};

// The legacy draft filter: a flat drawing of what the current drawing view
// shows, in the legacy drawing format; written only, and not listed in the
// import/export dialog.
class qozDraftFilterC : public qozFileFilterC {
public:
    qozDraftFilterC(qozIOFilesDlgC* owner, const char* tagLine);
    static constexpr short kFileType = 16;

    short Export(FileNameSpec& file) override;
    bool ReaderExists() const override { return false; }
    bool WriterExists() const override { return EXCH_SarnixHooks().write != nullptr; }
};
