// The SAT filter of the import and export dialogs: the kernel file version of
// an export (a list on the option page, kept in the dialog's ini file), and
// the import and export around the kernel bridge's SAT reader and writer.
#pragma once

#include <cstdint>

#include "exchange/file_filter.h"

class EntData;
class qozCtlPage;
class qozDropDownControl;
class qozGroupControl;

class qozSATFilterC : public qozFileFilterC {
public:
    static constexpr short kSatType = 4;
    static constexpr unsigned kVersionList = 401;
    static constexpr unsigned kVersionGroup = 402;
    static constexpr int32_t kDefaultVersion = 14;

    qozSATFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine = "*.SAT");

    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The reader's result; 0 when the choice of file was cancelled.
    short Import(FileNameSpec* file) override;
    // The writer's result: 1 when written; 0, with a message and no file
    // made, for a version below 7.0, nothing to write, or a file that could
    // not be written.
    short Export(FileNameSpec& file) override;

    qozDropDownControl* VersionList() const { return versionList; }

    int32_t versionIndex = 0;

private:
    bool showsOptions() const { return owner != nullptr && page != nullptr; }

    qozCtlPage* page;
    qozGroupControl* versionGroup = nullptr;
    qozDropDownControl* versionList = nullptr;
};

// The kernel file version (major, minor) written for a version index; the
// kernel's own version for an index outside the list.
void SAT_VersionOfIndex(int32_t index, unsigned& major, unsigned& minor);
// Reads the SAT file into the document and repairs the solids it added: the
// reader's result.
short SAT_Read(FileNameSpec& spec);
// Writes the document (mode 3: the selected entities) in the version of the
// index, as the filter's export does.
short SAT_Write(const FileNameSpec& spec, short mode, int32_t versionIndex);
// Repairs the bad edges of every solid after `last` in the document (from
// the first entity when null).
void RepairForeignSAT(EntData* last);
