// The page set-up and print dialogs of the printing layer, and the install
// that hands them to it.
#pragma once

#include "platform/printing.h"
#include "ui/dialog.h"

// A paper the page set-up dialog offers: its name and portrait size in points.
struct PaperSize {
    const char* name;
    double width, height;
};
// The papers offered, in menu order.
const PaperSize* PRNDLG_Papers(unsigned* count);

// Paper, orientation and the edges of the page.
class qozPageSetupDlgC : public qozDialog {
public:
    enum : unsigned { kPaper = 101, kPortrait = 102, kLandscape = 103, kMarginsLabel = 104, kMargins = 105 };
    explicit qozPageSetupDlgC(const PrintPageFormat& format);
    ~qozPageSetupDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    // The format as the controls show it; false when a value is out of range.
    bool Read(PrintPageFormat& format) const;

private:
    PrintPageFormat initial;
};

// Copies and the page range.
class qozPrintDlgC : public qozDialog {
public:
    enum : unsigned { kCopiesLabel = 101, kCopies = 102, kAllPages = 103, kFromPages = 104, kFirst = 105,
                      kToLabel = 106, kLast = 107 };
    explicit qozPrintDlgC(const PrintSettings& settings);
    ~qozPrintDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    // The settings as the controls show them; false when a value is out of range.
    bool Read(PrintSettings& settings) const;
};

// Installs the two dialogs as the printing layer's dialogs.
void PRNDLG_InstallPrintHooks();
