// Printing: one printing session at a time, a page format and print settings
// kept process-wide, the page set-up and print dialogs (installed by the
// dialog layer), and documents whose pages are recorded through a printer
// port in dots of the printer's resolution and written as pages of a PDF
// file, which goes to the print command `lp` or, without it, to a file the
// user chooses.
#pragma once

#include <string>

namespace host {
class Port;
}

// Page orientations: 2 and 4 count as landscape.
enum : short { PRN_PORTRAIT = 1, PRN_LANDSCAPE = 2, PRN_REVERSE_PORTRAIT = 3, PRN_REVERSE_LANDSCAPE = 4 };

// Paper, orientation, margins and resolution of the pages.
struct PrintPageFormat {
    std::string paperName = "US Letter";
    // The paper in points (1/72 inch), portrait; the orientation turns it.
    double paperWidth = 612;
    double paperHeight = 792;
    // The unprintable edges in points, of the portrait paper.
    double marginLeft = 18, marginTop = 18, marginRight = 18, marginBottom = 18;
    short orientation = PRN_PORTRAIT;
    double hRes = 300, vRes = 300; // dots per inch
    bool operator==(const PrintPageFormat&) const = default;
};

struct PrintSettings {
    int copies = 1;
    int firstPage = 1;
    int lastPage = 9999;
    bool operator==(const PrintSettings&) const = default;
};

// What the printing layer reaches above it. The dialog layer installs the
// two dialogs; the drawing-size code the page set-up notice; the file
// dialogs the choice of a PDF file. An empty dialog slot answers Cancel.
struct PlatformPrintHooks {
    // The page set-up dialog on the format; true when the user accepted.
    bool (*pageSetupDialog)(PrintPageFormat* format) = nullptr;
    // The print dialog on the settings; true when the user accepted.
    bool (*printDialog)(PrintSettings* settings, const PrintPageFormat* format) = nullptr;
    // Accepted page set-up: the current drawing window takes the orientation
    // (landscape 1) and its drawing size is told; false without one.
    bool (*pageSetupAccepted)(short landscape) = nullptr;
    // The file name of the current document (the job name); null for none.
    const char* (*documentName)() = nullptr;
    // Without a print command: where to save the PDF; false on Cancel.
    bool (*choosePdfFile)(const char* suggestedName, std::string* path) = nullptr;
};
PlatformPrintHooks& PLATFORM_PrintHooks();

// The printer behind the sessions: its best resolution (300 x 300 until a
// printer says otherwise) and the program started for a job.
struct PrinterDescription {
    double maxHRes = 300, maxVRes = 300;
    std::string command = "lp";
};
PrinterDescription& PRN_Printer();

short PrinterOpen();
short PrinterClose();
short CreateOrValidatePageFormat();
short ReportPrintError(short status);

bool SYS_SetUpPage(unsigned dc);
short SYS_SetUpPrint(unsigned dc);
short SYS_SetPrintLandscape(short landscape);
short SYS_IsPrintLandscape();
short SYS_PrnDocBegin(const char* jobText);
bool SYS_PrnDocEnd(unsigned dc, short endDocument);
short SYS_PrnPageBegin(unsigned dc);
short SYS_PrnPageEnd(unsigned dc, short unused = 0);
short SYS_PrnQryDotsPerInch(unsigned dc, int& x, int& y);
short SYS_PrnQryResolution(unsigned dc, float& scale, short unused = 0);
short SYS_PrnQryPhysicalPage(unsigned dc, int& top, int& bottom, int& left, int& right);
short SYS_PrnQryUsablePage(unsigned dc, int& top, int& bottom, int& left, int& right);
short SYS_PrnQryPageRange(unsigned dc, short& first, short& last);
short SYS_PrnPageInRange(unsigned dc, short page);
short SYS_StretchBltOK(unsigned dc);
short SYS_StretchBlt(unsigned dc, int x, int y, int width, int height, unsigned rop, int sx, int sy, int sw, int sh);
short SYS_BitBlt(unsigned dc, int x, int y, int width, int height, unsigned rop, int sx, int sy, int sw, int sh);

// The open session (null when closed), the page format and the print
// settings (null before first use).
const void* SYS_GetPrintSession();
PrintPageFormat* SYS_GetPageFormat();
PrintSettings* SYS_GetPrintSettings();
// The printer port of the open page, null outside a page.
host::Port* SYS_PrinterPort();
// The last printing error in words (empty when none), for the report.
const std::string& SYS_PrintErrorText();
// Forgets the page format, settings and session (tests, shut-down).
void PRN_ResetPrinting();
