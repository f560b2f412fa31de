// The plain text filter: a text file's lines, or their comma-separated
// fields laid out in columns, come in as texts; the export writes one line
// per object through the document storage's text writer.
#pragma once

#include "exchange/file_filter.h"

class qozCheckBtnControl;
class qozCtlPage;

class qozTEXTFilterC : public qozFileFilterC {
public:
    static constexpr short kTextFileType = 43;
    static constexpr unsigned kCommaBox = 4301;

    qozTEXTFilterC(qozIOFilesDlgC* dialog, int layout, qozCtlPage* page, const char* tagLine);

    // The comma option shows for an import only.
    short Activate(short import) override;
    short Deactivate() override;
    // OK of an import stores the box into the option.
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // Inserted as one undoable command with the option flag, else into a
    // new drawing window; the reader's result (0 for an empty file or one
    // that is not text, which adds nothing).
    short Import(FileNameSpec* file) override;
    // The text reader is part of the program.
    bool ReaderExists() const override { return true; }

    qozCheckBtnControl* CommaBox() const { return box; }

    // Whether a comma separates fields (columns of texts).
    short commaAsSeparator = 0;

private:
    bool showsOptions() const { return (owner != nullptr || page != nullptr) && activatedForImport != 0; }

    qozCtlPage* page;
    int layout;
    qozCheckBtnControl* box = nullptr;
};
