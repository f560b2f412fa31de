/*
 * Runs a print job from page setup to delivery, with its state in this module. SYS_PrnDocBegin
 * opens a PDF writer on a private spool file; between SYS_PrnPageBegin and SYS_PrnPageEnd a
 * recording port is current, and its picture becomes one page of the PDF. SYS_PrnDocEnd hands the
 * file to the print command or saves it, then removes the spool file. The session ends with each
 * job, while the page format and print settings stay for the next one.
 */
#include "platform/printing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "base/upcalls.h"
#include "base/private_files.h"
#include "host/picture.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/input.h"
#include "platform/launching.h"
#include "platform/print_job.h"

namespace {

// Page numbers are clamped to this, which also makes the narrowing to short lossless.
constexpr short kPageLimit = 9999;
constexpr short kAlertSound = 7;

// Status codes of the printing calls; 0 is success.
enum PrintStatus : short {
    kPrintOk = 0,
    kNoDocument = 1,
    kCannotSpool = 2,
    kPageFailed = 3,
    kNoPage = 4,
    kJobFailed = 5,
    kSaveFailed = 6,
};

const char* statusText(short status)
{
    switch (status) {
    case kNoDocument: return "No print document has been begun.";
    case kCannotSpool: return "The print file cannot be written.";
    case kPageFailed: return "The page could not be printed.";
    case kNoPage: return "No page has been begun.";
    case kJobFailed: return "The print command failed.";
    case kSaveFailed: return "The PDF file could not be saved.";
    default: return "Printing failed.";
    }
}

// Its existence marks printing as open; the error in it goes away with PrinterClose, whereas
// lastErrorText stays.
struct Session {
    short lastError = kPrintOk;
};

// Destroying a document does not delete its spool file, so SYS_PrnDocEnd and PRN_ResetPrinting
// unlink the path before they drop the object.
struct Document {
    host::PdfWriter writer;
    std::string spoolPath;
    std::string jobName;
};

std::unique_ptr<Session> pmSession;
short initPrinter = 0;
// Present whenever a session is, because PrinterOpen creates it with the session and only
// PRN_ResetPrinting drops it, after closing.
std::unique_ptr<PrintPageFormat> pmPageFormat;
std::unique_ptr<PrintSettings> pmPrintSettings;
// The recorder of the page under way; null between pages.
std::unique_ptr<host::Port> myPrPort;
// The window's port, not owned. It becomes current again after a page and is the source that
// SYS_StretchBlt copies from.
host::Port* savedPort = nullptr;
// Zero suppresses the beep and the message box; errors are still logged and kept in lastErrorText.
short gShowErrorDialogOk = 1;
std::unique_ptr<Document> document;
std::string lastErrorText;

bool isLandscape(short orientation) { return orientation == PRN_LANDSCAPE || orientation == PRN_REVERSE_LANDSCAPE; }

// The paper and its margins as they lie on the page, in points.
struct OrientedPaper {
    double width, height, left, top, right, bottom;
};

OrientedPaper oriented(const PrintPageFormat& f)
{
    // Turning the paper swaps its sides and moves each margin on by one edge: margins left 10, top
    // 20, right 30, bottom 40 become left 20, top 30, right 40, bottom 10.
    if (isLandscape(f.orientation))
        return {f.paperHeight, f.paperWidth, f.marginTop, f.marginRight, f.marginBottom, f.marginLeft};
    return {f.paperWidth, f.paperHeight, f.marginLeft, f.marginTop, f.marginRight, f.marginBottom};
}

// The adjusted rectangles in dots of the format's resolution: the printable
// page starts at (0, 0); the paper reaches out to negative coordinates.
host::Rect paperRectDots(const PrintPageFormat& f)
{
    OrientedPaper p = oriented(f);
    double sx = f.hRes / 72, sy = f.vRes / 72;
    // At 144 dots an inch the scale is 2, so paper 612 points wide with a left margin of 18 runs
    // from -36 to 1224 - 36 = 1188.
    int left = -int(p.left * sx), top = -int(p.top * sy);
    return {left, top, left + int(p.width * sx), top + int(p.height * sy)};
}

host::Rect pageRectDots(const PrintPageFormat& f)
{
    OrientedPaper p = oriented(f);
    double sx = f.hRes / 72, sy = f.vRes / 72;
    // With margins of 18 points on both sides, the same paper leaves (612 - 36) * 2 = 1152 dots of
    // printable width.
    return {0, 0, int((p.width - p.left - p.right) * sx), int((p.height - p.top - p.bottom) * sy)};
}

bool validFormat(const PrintPageFormat& f)
{
    auto inRange = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    // Sizes are in points, 72 to the inch. A margin may take at most a third of its side, so two
    // opposite ones still leave a third to print on and the page rectangle cannot turn negative.
    return inRange(f.paperWidth, 72, 14400) && inRange(f.paperHeight, 72, 14400) &&
           inRange(f.marginLeft, 0, f.paperWidth / 3) && inRange(f.marginRight, 0, f.paperWidth / 3) &&
           inRange(f.marginTop, 0, f.paperHeight / 3) && inRange(f.marginBottom, 0, f.paperHeight / 3) &&
           f.orientation >= PRN_PORTRAIT && f.orientation <= PRN_REVERSE_LANDSCAPE && inRange(f.hRes, 72, 2400) &&
           inRange(f.vRes, 72, 2400);
}

void restoreWindowPort()
{
    // The window's port must be put back before the recorder is destroyed, or the current port
    // would point at a deleted object. A different current port is left alone.
    if (DRAW_CurrentPort() == myPrPort.get())
        DRAW_SetCurrentPort(savedPort);
    myPrPort.reset();
}

void makeCurrentWindowCurrent()
{
    // A window id of -1 means that no window is current.
    if (globals && globals->curWindowId != -1 && PLATFORM_DrawHooks().setCurrentWindow)
        PLATFORM_DrawHooks().setCurrentWindow(globals->curWindowId, 0);
}

std::string jobName()
{
    const char* name = PLATFORM_PrintHooks().documentName ? PLATFORM_PrintHooks().documentName() : nullptr;
    // A missing hook, a null name and an empty name all end as "Untitled". The result titles the
    // print job and forms the suggested PDF name.
    return name && *name ? name : "Untitled";
}

bool beginDocument()
{
    PrivateTempFile spool("print-");
    if (!spool.made())
        return false;
    auto doc = std::make_unique<Document>();
    // From here on the file is this function's to remove, hence the unlink when the writer cannot
    // open it.
    doc->spoolPath = spool.keep();
    if (!doc->writer.open(doc->spoolPath.c_str())) {
        unlink(doc->spoolPath.c_str());
        return false;
    }
    doc->jobName = jobName();
    // The module's document is set only when everything worked, so a failed start leaves no
    // half-made one behind.
    document = std::move(doc);
    return true;
}

// Hands the finished file to the print command, or saves it where the user
// chooses when there is none; the status of the job.
short deliverDocument(Document& doc, bool* delivered)
{
    *delivered = false;
    if (doc.writer.pageCount() == 0)
        return kPrintOk; // no page was in range: nothing to print
    // The PDF has to be completely written before another program or the copy reads it.
    if (!doc.writer.close())
        return kCannotSpool;
    PrintJobOptions options;
    options.jobName = doc.jobName;
    // The count reaches only the print command; a saved PDF is a single file whatever was asked
    // for.
    options.copies = pmPrintSettings ? std::max(1, pmPrintSettings->copies) : 1;
    if (!PRN_FindProgram(PRN_Printer().command.c_str()).empty()) {
        std::vector<std::string> argv = PRN_LpArguments(options, doc.spoolPath);
        // PRN_LpArguments puts "lp" first; the configured command takes its place.
        argv[0] = PRN_Printer().command;
        // Waiting matters because SYS_PrnDocEnd deletes the spool file as soon as this returns. A
        // command that fails is reported and does not lead to the save dialog.
        if (SYS_RunProgramAndWait(argv) != 0)
            return kJobFailed;
        *delivered = true;
        return kPrintOk;
    }
    std::string target;
    auto choose = PLATFORM_PrintHooks().choosePdfFile;
    if (!choose || !choose((doc.jobName + ".pdf").c_str(), &target) || target.empty())
        return kPrintOk; // the user cancelled: nothing printed, nothing wrong
    if (!PRN_SaveFileAs(doc.spoolPath, target))
        return kSaveFailed;
    *delivered = true;
    return kPrintOk;
}

} // namespace

PlatformPrintHooks& PLATFORM_PrintHooks()
{
    static PlatformPrintHooks hooks;
    return hooks;
}

PrinterDescription& PRN_Printer()
{
    static PrinterDescription printer;
    return printer;
}

// Records a failure in the session, the error text and the log, then tells the user unless dialogs
// are off. Success changes nothing, so the last error's text survives it. The result is 1 in
// either case and says nothing about the status.
short ReportPrintError(short status)
{
    if (status == kPrintOk)
        return 1;
    if (pmSession)
        pmSession->lastError = status;
    lastErrorText = statusText(status);
    MSGLOG_AddErrorMsg(("printing: " + lastErrorText).c_str(), __FILE__, __LINE__);
    if (gShowErrorDialogOk) {
        SYS_Beep(kAlertSound);
        // The error is also told in words, not only beeped.
        if (BASE_Upcalls().messageBox)
            BASE_Upcalls().messageBox(lastErrorText.c_str(), "Printing", 1);
    }
    return 1;
}

short CreateOrValidatePageFormat()
{
    // A missing or out-of-range format is replaced as a whole by the defaults, so the pointer is
    // non-null below.
    if (!pmPageFormat || !validFormat(*pmPageFormat))
        pmPageFormat = std::make_unique<PrintPageFormat>();
    const PrinterDescription& printer = PRN_Printer();
    // The printer's resolution replaces the format's, but only when both axes are at least 72.
    if (printer.maxHRes >= 72 && printer.maxVRes >= 72) {
        pmPageFormat->hRes = printer.maxHRes;
        pmPageFormat->vRes = printer.maxVRes;
    }
    if (globals)
        globals->outputScale = float(pmPageFormat->hRes / 72);
    return 1;
}

// May be called repeatedly: an open session is kept, and the page format is checked only when a
// new one starts.
short PrinterOpen()
{
    if (!pmSession) {
        pmSession = std::make_unique<Session>();
        initPrinter = 1;
        CreateOrValidatePageFormat();
    }
    return pmSession ? 1 : 0;
}

// Leaves the page format and print settings alone, so the user's choices outlast the session.
short PrinterClose()
{
    pmSession.reset();
    initPrinter = 0;
    return 1;
}

bool SYS_SetUpPage(unsigned)
{
    // Closing first forces PrinterOpen to start a new session and so to check the format before
    // the dialog shows it.
    PrinterClose();
    if (!PrinterOpen())
        return false;
    // The dialog edits a copy; cancelling, or giving values that validFormat refuses, leaves the
    // real format as it was. Without a dialog hook the call counts as cancelled.
    PrintPageFormat edited = *pmPageFormat;
    auto dialog = PLATFORM_PrintHooks().pageSetupDialog;
    bool accepted = dialog && dialog(&edited);
    if (accepted) {
        if (validFormat(edited))
            *pmPageFormat = edited;
        else
            ReportPrintError(kPageFailed), accepted = false;
    }
    PrinterClose();
    if (accepted && pmPageFormat && PLATFORM_PrintHooks().pageSetupAccepted)
        PLATFORM_PrintHooks().pageSetupAccepted(isLandscape(pmPageFormat->orientation) ? 1 : 0);
    return accepted;
}

short SYS_SetUpPrint(unsigned)
{
    if (!PrinterOpen())
        return 0;
    CreateOrValidatePageFormat();
    // Each call starts from default settings, not from the previous choices, and those defaults
    // stay in place if the dialog is cancelled.
    pmPrintSettings = std::make_unique<PrintSettings>();
    PrintSettings edited = *pmPrintSettings;
    auto dialog = PLATFORM_PrintHooks().printDialog;
    if (!dialog || !dialog(&edited, pmPageFormat.get()))
        return 0;
    *pmPrintSettings = edited;
    return 1;
}

short SYS_SetPrintLandscape(short landscape)
{
    if (!pmPageFormat)
        return 0;
    // Sets one of two orientations only: a reverse landscape format becomes plain landscape or
    // portrait.
    pmPageFormat->orientation = landscape ? PRN_LANDSCAPE : PRN_PORTRAIT;
    return 1;
}

short SYS_IsPrintLandscape() { return pmPageFormat && isLandscape(pmPageFormat->orientation) ? 1 : 0; }

// Only the first character of the text is used; the job's title comes from jobName(). A leading
// "@" opens the session and picks the window port with dialogs off, but begins no document, so a
// following SYS_PrnPageBegin fails unless one already exists.
short SYS_PrnDocBegin(const char* jobText)
{
    bool quiet = jobText && jobText[0] == '@';
    if (quiet)
        gShowErrorDialogOk = 0;
    if (!PrinterOpen()) {
        gShowErrorDialogOk = 1;
        return 0;
    }
    // A page left open is dropped first, so that its recorder is not taken for the window's port
    // below.
    restoreWindowPort();
    if (globals && globals->curWindowId != -1) {
        makeCurrentWindowCurrent();
        savedPort = DRAW_CurrentPort();
    }
    if (quiet) {
        gShowErrorDialogOk = 1;
        return 1;
    }
    // Printing without the print dialog uses the default settings.
    if (!pmPrintSettings)
        pmPrintSettings = std::make_unique<PrintSettings>();
    document.reset();
    if (!beginDocument()) {
        ReportPrintError(kCannotSpool);
        return 0;
    }
    return 1;
}

// Delivers the document when endDocument is non-zero, otherwise discards it. True means that it
// was printed or saved; an empty document, a cancelled save and a failure all give false, and only
// the failure is reported.
bool SYS_PrnDocEnd(unsigned, short endDocument)
{
    bool ended = false;
    // A session is needed for the delivery below and for keeping its error.
    if (!pmSession)
        PrinterOpen();
    if (pmSession && endDocument && document) {
        restoreWindowPort();
        bool delivered = false;
        short status = deliverDocument(*document, &delivered);
        ReportPrintError(status);
        ended = delivered;
    }
    if (document) {
        // Delivery is over by now, so the spool file goes whatever the outcome was.
        unlink(document->spoolPath.c_str());
        document.reset();
    }
    PrinterClose();
    makeCurrentWindowCurrent();
    restoreWindowPort();
    return ended;
}

short SYS_PrnPageBegin(unsigned)
{
    if (!pmSession && !PrinterOpen())
        return 0;
    if (!document) {
        ReportPrintError(kNoDocument);
        return 0;
    }
    // A page begun but not ended is thrown away here together with its drawing.
    restoreWindowPort();
    // The recorder spans the whole paper with the printable corner at (0, 0), so drawing in the
    // margins has negative coordinates at the left and top.
    auto port = host::Port::createPictureRecorder(paperRectDots(*pmPageFormat));
    if (!port) {
        ReportPrintError(kPageFailed);
        return 0;
    }
    myPrPort = std::move(port);
    DRAW_SetCurrentPort(myPrPort.get());
    return 1;
}

short SYS_PrnPageEnd(unsigned, short)
{
    if (!pmSession && !PrinterOpen())
        return 0;
    if (!myPrPort || !document) {
        ReportPrintError(kNoPage);
        return 0;
    }
    // Noted while the recorder still exists. The window's port is restored only if the page was
    // still current, so a port selected in the meantime stays.
    bool wasCurrent = DRAW_CurrentPort() == myPrPort.get();
    std::unique_ptr<host::Picture> page = myPrPort->finishPicture();
    if (wasCurrent)
        DRAW_SetCurrentPort(savedPort);
    myPrPort.reset();
    OrientedPaper paper = oriented(*pmPageFormat);
    // The writer gets the paper size in points, already turned for landscape, not in dots.
    if (!page || !document->writer.addPage(*page, paper.width, paper.height)) {
        ReportPrintError(kPageFailed);
        return 0; // a failed page is never reported as printed
    }
    return 1;
}

short SYS_PrnQryDotsPerInch(unsigned, int& x, int& y)
{
    if (!pmPageFormat)
        return 0;
    x = int(pmPageFormat->hRes);
    y = int(pmPageFormat->vRes);
    return 1;
}

short SYS_PrnQryResolution(unsigned, float& scale, short)
{
    if (!pmPageFormat)
        return 0;
    // The coarser axis decides: 144 by 72 dots give a scale of 1. This overwrites the outputScale
    // that CreateOrValidatePageFormat took from the horizontal resolution alone.
    int dots = int(std::min(pmPageFormat->hRes, pmPageFormat->vRes));
    scale = float(dots) / 72.0f;
    if (globals)
        globals->outputScale = scale;
    return 1;
}

short SYS_PrnQryPhysicalPage(unsigned, int& top, int& bottom, int& left, int& right)
{
    if (!pmPageFormat) {
        ReportPrintError(kPageFailed);
        return 0;
    }
    // Top and left come out as zero or negative, being the margins' distance from the printable
    // corner.
    host::Rect r = paperRectDots(*pmPageFormat);
    top = r.top, bottom = r.bottom, left = r.left, right = r.right;
    return 1;
}

short SYS_PrnQryUsablePage(unsigned, int& top, int& bottom, int& left, int& right)
{
    if (!pmPageFormat)
        return 0;
    // Top and left are 0 here, so bottom and right are the printable height and width.
    host::Rect r = pageRectDots(*pmPageFormat);
    top = r.top, bottom = r.bottom, left = r.left, right = r.right;
    return 1;
}

short SYS_PrnQryPageRange(unsigned, short& first, short& last)
{
    if (!pmPrintSettings)
        return 0;
    // A negative page becomes 0 and 20000 becomes 9999. Without print settings the outputs stay
    // untouched and the result is 0.
    first = short(std::clamp(pmPrintSettings->firstPage, 0, int(kPageLimit)));
    last = short(std::clamp(pmPrintSettings->lastPage, 0, int(kPageLimit)));
    return 1;
}

short SYS_PrnPageInRange(unsigned dc, short page)
{
    short first = 0, last = 0;
    if (!SYS_PrnQryPageRange(dc, first, last))
        return 0;
    // Both ends count, so 3 to 3 prints one page, while a first page above the last matches none.
    return first <= page && page <= last ? 1 : 0;
}

short SYS_StretchBltOK(unsigned) { return 1; }

// Copies from the saved window port into the page being recorded; both unnamed device arguments
// are ignored. The target rectangle is in the page's dots. Gives 0 when no page is open or no
// window port was saved.
short SYS_StretchBlt(unsigned, int x, int y, int width, int height, unsigned, int sx, int sy, int sw, int sh)
{
    if (!myPrPort || !savedPort)
        return 0;
    myPrPort->setForeColor(host::kBlack);
    myPrPort->setBackColor(host::kWhite);
    myPrPort->copyBits(*savedPort, host::Rect::fromSize(sx, sy, sw, sh), host::Rect::fromSize(x, y, width, height),
                       host::kSrcCopy);
    return 1;
}

// Copies nothing and gives 0 for any arguments; SYS_StretchBlt is the call that transfers pixels.
short SYS_BitBlt(unsigned, int, int, int, int, unsigned, int, int, int, int) { return 0; }

const void* SYS_GetPrintSession() { return pmSession.get(); }
// These pointers are borrowed: they may be null, and one kept by a caller dangles once the module
// replaces or resets the object, as SYS_SetUpPrint does with the settings.
PrintPageFormat* SYS_GetPageFormat() { return pmPageFormat.get(); }
PrintSettings* SYS_GetPrintSettings() { return pmPrintSettings.get(); }
host::Port* SYS_PrinterPort() { return myPrPort.get(); }
const std::string& SYS_PrintErrorText() { return lastErrorText; }

void PRN_ResetPrinting()
{
    // Has to come before savedPort is cleared below, since it may need that port to replace the
    // recorder.
    restoreWindowPort();
    if (document) {
        unlink(document->spoolPath.c_str());
        document.reset();
    }
    PrinterClose();
    pmPageFormat.reset();
    pmPrintSettings.reset();
    savedPort = nullptr;
    gShowErrorDialogOk = 1;
    lastErrorText.clear();
    // The printer's description returns to its defaults as well, including the command name and
    // the resolution limits.
    PRN_Printer() = PrinterDescription{};
}
