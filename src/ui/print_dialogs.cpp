/*
 * Builds the Page Setup and Print dialogs and hands them to the printing layer as hooks, together
 * with a save-file choice for PDF output. Each dialog fills its controls from the caller's struct,
 * and its DispatchEvent offers an event first to the radio pair and then to OK and Cancel. OK
 * reads the controls into a scratch struct and closes the dialog if that succeeds, so a bad value
 * keeps it open. The run functions then call Read again on the still living dialog, now into the
 * caller's struct, so Cancel leaves that struct as it was.
 */
#include "ui/print_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/file_name_spec.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// The position in this table is also the item index in the paper drop-down, so the page set-up
// constructor and Read depend on one order. The name is the key that matches a format to its
// entry; a format whose paperName is not found here opens on the first one, US Letter.
constexpr PaperSize kPapers[] = {
    {"US Letter", 612, 792}, {"US Legal", 612, 1008}, {"Tabloid", 792, 1224},
    {"A5", 420, 595},        {"A4", 595, 842},        {"A3", 842, 1191},
};
constexpr unsigned kPaperCount = sizeof kPapers / sizeof kPapers[0];
constexpr int kMaxCopies = 999;
// Doubles as "to the end": an empty last page reads back as 9999, and a range of 1 to 9999 opens
// as "All pages".
constexpr int kLastPage = 9999;
constexpr short kPdfFileKind = 63; // ".pdf"

bool landscape(short orientation) { return orientation == PRN_LANDSCAPE || orientation == PRN_REVERSE_LANDSCAPE; }

// A whole number typed into an edit control, within [low, high].
bool readInt(const qozDialog& dialog, unsigned id, int low, int high, int& out)
{
    char text[64] = {};
    if (!dialog.GetControlText(id, text, sizeof text))
        return false;
    char* end = nullptr;
    // strtol clamps a number too large for long to the limits of long, which the range test then
    // turns down. Spaces after the digits are skipped, so "12 " reads as 12 while "12a" fails. The
    // caller's variable is written on success alone.
    long v = std::strtol(text, &end, 10);
    while (end && *end == ' ')
        ++end;
    if (end == text || (end && *end) || v < low || v > high)
        return false;
    out = int(v);
    return true;
}

bool radioChecked(const qozDialog& dialog, unsigned id)
{
    // The cast is unchecked, so the id has to belong to a radio button. A missing control counts
    // as not checked.
    auto* button = static_cast<qozRadioBtnControl*>(dialog.FindControl(id));
    return button && button->IsChecked();
}

// OK is the default button (Return and Enter, typed or played back from a
// journal, answer it); Cancel answers Escape.
void addOkCancel(qozDialog& dialog, short top)
{
    dialog.AddControl(new qozPushBtnControl(&dialog, SYS_OID_CANCEL, 0, "Cancel", {130, top, 200, short(top + 22)}));
    dialog.AddControl(new qozPushBtnControl(&dialog, SYS_OID_OK, 1, "OK", {210, top, 280, short(top + 22)}));
}

// A click on one of two radio buttons checks it and clears the other; false
// for other controls.
bool answerRadioPair(qozDialog& dialog, unsigned first, unsigned second, unsigned id, qozEvent& event)
{
    if (id != first && id != second)
        return false;
    if (event.reason == EVT_RADIOBTN_HIT) {
        static_cast<qozRadioBtnControl*>(dialog.FindControl(id == first ? second : first))->SetChecked(0);
        static_cast<qozRadioBtnControl*>(dialog.FindControl(id))->SetChecked(1);
        event.handled = 1;
    }
    // True whatever the reason of the event, so that DispatchEvent does not pass a radio button's
    // event on to answerButtons.
    return true;
}

// OK ends the dialog with 1 when the values are good; Cancel with 0.
template <class Dialog, class Values>
void answerButtons(Dialog& dialog, unsigned id, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    if (id == SYS_OID_OK) {
        Values values;
        if (dialog.Read(values))
            dialog.Terminate(1);
        else
            dialog.ShowMsgBox(1, "Please enter a value within range.", "Printing");
        event.handled = 1;
    } else if (id == SYS_OID_CANCEL) {
        dialog.Terminate(0);
        event.handled = 1;
    }
}

} // namespace

const PaperSize* PRNDLG_Papers(unsigned* count)
{
    if (count)
        *count = kPaperCount;
    return kPapers;
}

qozPageSetupDlgC::qozPageSetupDlgC(const PrintPageFormat& format)
    : qozDialog(SYS_OID_DIALOG, "Page Setup", {200, 150, 490, 310}, QOZ_DLG_MODAL | QOZ_DLG_MODAL_MARK, 0,
                "Page Setup"),
      initial(format)
{
    // The label's id, 120, stays clear of the enum's 101 to 105, because Read finds controls by
    // id.
    AddControl(new qozTextControl(this, 100 + 20, 0, "Paper:", {10, 12, 90, 28}));
    auto* paper = new qozDropDownControl(this, kPaper, 0, {95, 10, 280, 30});
    AddControl(paper);
    unsigned current = 0;
    for (unsigned i = 0; i < kPaperCount; ++i) {
        paper->AddItem(kPapers[i].name);
        if (format.paperName == kPapers[i].name)
            current = i;
    }
    paper->SetCurItem(current);
    auto* portrait = new qozRadioBtnControl(this, kPortrait, 0, "Portrait", {95, 40, 280, 58});
    auto* wide = new qozRadioBtnControl(this, kLandscape, 0, "Landscape", {95, 62, 280, 80});
    AddControl(portrait);
    AddControl(wide);
    (landscape(format.orientation) ? wide : portrait)->SetChecked(1);
    AddControl(new qozTextControl(this, kMarginsLabel, 0, "Edges (pt):", {10, 92, 90, 108}));
    // One number stands for all four margins: the control shows the left one, rounded to whole
    // points (17.6 shows as 18), and Read stores what is typed in all four.
    char margin[32];
    std::snprintf(margin, sizeof margin, "%d", int(std::lround(format.marginLeft)));
    AddControl(new qozEditControl(this, kMargins, 0, margin, {95, 90, 160, 110}));
    addOkCancel(*this, 128);
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
}

// Runs after OK and Cancel alike, so the place is kept either way for the RestorePosition of the
// next dialog.
qozPageSetupDlgC::~qozPageSetupDlgC() { SavePosition(); }

void qozPageSetupDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!answerRadioPair(*this, kPortrait, kLandscape, id, event))
        answerButtons<qozPageSetupDlgC, PrintPageFormat>(*this, id, event);
}

bool qozPageSetupDlgC::Read(PrintPageFormat& format) const
{
    // Starting from the format the dialog was opened with keeps the fields that have no control
    // here.
    format = initial;
    unsigned index = 0;
    auto* paper = static_cast<qozDropDownControl*>(FindControl(kPaper));
    // The index check keeps the table access below in bounds.
    if (!paper || !paper->GetCurItem(&index) || index >= kPaperCount)
        return false;
    int margin = 0;
    const PaperSize& p = kPapers[index];
    // The limit is a quarter of the shorter side, cut to whole points: 612 / 4 = 153 for US
    // Letter, 595 / 4 = 148 for A4. It follows the paper now selected, so a margin that suited A3
    // can be refused after a change to A5, where it is 105.
    if (!readInt(*this, kMargins, 0, int(std::min(p.width, p.height) / 4), margin))
        return false;
    format.paperName = p.name;
    format.paperWidth = p.width;
    format.paperHeight = p.height;
    format.marginLeft = format.marginTop = format.marginRight = format.marginBottom = margin;
    // Only a change between upright and sideways replaces the orientation. With
    // PRN_REVERSE_LANDSCAPE and Landscape still checked, both sides are true and the reverse turn
    // stays; checking Portrait gives PRN_PORTRAIT.
    bool wide = radioChecked(*this, kLandscape);
    // A turned page keeps its turn when only the paper changes.
    if (wide != landscape(initial.orientation))
        format.orientation = wide ? PRN_LANDSCAPE : PRN_PORTRAIT;
    return true;
}

qozPrintDlgC::qozPrintDlgC(const PrintSettings& settings)
    : qozDialog(SYS_OID_DIALOG, "Print", {200, 150, 490, 290}, QOZ_DLG_MODAL | QOZ_DLG_MODAL_MARK, 0, "Print")
{
    AddControl(new qozTextControl(this, kCopiesLabel, 0, "Copies:", {10, 12, 90, 28}));
    AddControl(new qozEditControl(this, kCopies, 0, std::to_string(settings.copies).c_str(), {95, 10, 160, 30}));
    auto* all = new qozRadioBtnControl(this, kAllPages, 0, "All pages", {10, 42, 120, 60});
    auto* from = new qozRadioBtnControl(this, kFromPages, 0, "From:", {10, 68, 80, 86});
    AddControl(all);
    AddControl(from);
    bool everything = settings.firstPage <= 1 && settings.lastPage >= kLastPage;
    (everything ? all : from)->SetChecked(1);
    AddControl(new qozEditControl(this, kFirst, 0, std::to_string(settings.firstPage).c_str(), {85, 66, 135, 86}));
    AddControl(new qozTextControl(this, kToLabel, 0, "to:", {142, 68, 165, 86}));
    // Left empty for the whole document, so that switching to "From:" and typing a first page
    // already means "to the end".
    std::string last = everything ? "" : std::to_string(settings.lastPage);
    AddControl(new qozEditControl(this, kLast, 0, last.c_str(), {170, 66, 220, 86}));
    addOkCancel(*this, 108);
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
}

qozPrintDlgC::~qozPrintDlgC() { SavePosition(); }

void qozPrintDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!answerRadioPair(*this, kAllPages, kFromPages, id, event))
        answerButtons<qozPrintDlgC, PrintSettings>(*this, id, event);
}

bool qozPrintDlgC::Read(PrintSettings& settings) const
{
    // Resets to the defaults first, so with "All pages" the range is the default one, whatever the
    // page controls still hold.
    settings = PrintSettings{};
    if (!readInt(*this, kCopies, 1, kMaxCopies, settings.copies))
        return false;
    if (radioChecked(*this, kAllPages))
        return true;
    // The first page has to be read before the last, because it is the lower limit for it: 5 to 5
    // is accepted, 5 to 3 is refused.
    if (!readInt(*this, kFirst, 1, kLastPage, settings.firstPage))
        return false;
    char text[16] = {};
    GetControlText(kLast, text, sizeof text);
    if (!*text) {
        settings.lastPage = kLastPage; // "from n" to the end
        return true;
    }
    return readInt(*this, kLast, settings.firstPage, kLastPage, settings.lastPage);
}

namespace {

bool runPageSetup(PrintPageFormat* format)
{
    qozPageSetupDlgC dialog(*format);
    // Manage gives back the value passed to Terminate, so 1 means that OK found good values.
    if (dialog.Manage() != 1)
        return false;
    return dialog.Read(*format);
}

// Without a print command the PDF is saved where the user chooses.
bool choosePdf(const char*, std::string* path)
{
    FileNameSpec spec;
    // When no file is chosen, the caller's path stays untouched.
    if (!SYS_SafeSaveFile(kPdfFileKind, &spec))
        return false;
    *path = spec.FullName();
    return true;
}

bool runPrint(PrintSettings* settings, const PrintPageFormat*)
{
    qozPrintDlgC dialog(*settings);
    if (dialog.Manage() != 1)
        return false;
    return dialog.Read(*settings);
}

} // namespace

void PRNDLG_InstallPrintHooks()
{
    // The hooks are plain functions that build a fresh dialog on each call, so no dialog object
    // has to outlive its use.
    PLATFORM_PrintHooks().pageSetupDialog = runPageSetup;
    PLATFORM_PrintHooks().printDialog = runPrint;
    PLATFORM_PrintHooks().choosePdfFile = choosePdf;
}
