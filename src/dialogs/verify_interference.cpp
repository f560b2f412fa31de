// The interference check: pairs of selected solids intersected through the
// kernel, the overlaps kept as solids under one undo command, and the
// results dialog with its text report and its printed pages.
#include "dialogs/verify_interference.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "commands/menu.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "dialogs/report_file.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/property_commands.h"
#include "input/selection.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/printing.h"
#include "ui/dialog_buttons.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kVerifyMenu = 137, kInterferenceItem = 10;
constexpr unsigned kNothingSelected = 696, kUndoName = 3469, kProgress = 3470, kPairFailed = 3471;
constexpr unsigned kNoLines = 2982, kNoLinesTitle = 2983, kTitle = 2984, kOk = 128, kSave = 2969, kPrint = 2818,
                   kKeep = 2986, kFirstSolid = 2987, kSecondSolid = 2988, kInterference = 2989, kVolume = 2764,
                   kCentroid = 2991, kVolumeColumn = 2990, kInterferenceColumn = 2993, kReportTitle = 2992,
                   kPage = 2994;
// Texts of our own: the volume of an overlap that could not be measured,
// and the alert of a report that could not be written.
constexpr unsigned kVolumeUnknown = 6590, kReportNotWritten = 6591;
constexpr unsigned char kInterferenceSubType = 202;
constexpr short kFontSize = 8;
// Sets both the dashes of the text report and, by their measured width, the length of the line
// drawn on printed pages.
constexpr int kRuleLength = 110;
constexpr const char* kSection = "Interference Check Results";

std::string text(unsigned id) { return ISTR_Text(id); }

// Passes its arguments on to snprintf, so strings must come as c_str() and each type must match
// the pattern; the compiler cannot check a pattern given at run time. A result over 1023
// characters is cut.
template <class... A>
std::string format(const char* pattern, A... args)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

std::string nameOf(EntData* e)
{
    char name[65] = "";
    // Room for 64 characters and the ending null. When GetName returns null the buffer is emptied
    // again, so a null entity and a nameless one both give "".
    if (e != nullptr && e->GetName(name, sizeof name) == nullptr) name[0] = 0;
    return name;
}

bool itemDisabled()
{
    // Without a menu bar, or when the item is not found, the check counts as enabled; only an item
    // that is there and switched off stops it.
    if (menuBar == nullptr || menuBar->Menu() == nullptr) return false;
    const qozMenuItem* item = menuBar->Menu()->FindItem(MENU_CommandNumber(kVerifyMenu, kInterferenceItem));
    return item != nullptr && item->IsEnabled() == 0;
}

// One pair: the solid of their common part (kept or deleted), and the line
// when the pair is listed.
struct PairOutcome {
    // Not listed means no overlap and no line. Listed and failed means an error line with no
    // solid; listed alone means a solid was made. failed is never set without listed.
    bool listed = false;
    bool failed = false;
    std::string line;
};

// A solid's model box as the kernel gives it; empty (min above max) when
// it has none.
struct Box {
    // The corners start inside out, so if the kernel writes nothing lo.x stays at 1e12 above hi.x
    // at -1e12 and empty() is true.
    Pt3D lo{1e12, 1e12, 1e12}, hi{-1e12, -1e12, -1e12};
    bool empty() const { return lo.x > hi.x; }
};

Box boxOf(EntData* e)
{
    Box box;
    VERIFY_InterferenceKernel().extents(e, 0, &box.lo, &box.hi);
    return box;
}

// A solid without a box is left to the kernel.
bool apart(const Box& a, const Box& b)
{
    if (a.empty() || b.empty()) return false;
    // One axis with a gap is enough. The test is strict: x from 0 to 10 against 12 to 20 is apart,
    // since 12 > 10, but against 10 to 20 it is not, and the touching pair goes on to the kernel.
    return a.lo.x > b.hi.x || b.lo.x > a.hi.x || a.lo.y > b.hi.y || b.lo.y > a.hi.y || a.lo.z > b.hi.z ||
           b.lo.z > a.hi.z;
}

// Intersects one pair into a new solid and decides whether to keep it. Until it is inserted the
// solid belongs to this function, so each early return deletes it first; a new exit before that
// point must do the same.
PairOutcome checkPair(SolidClass* a, SolidClass* b)
{
    PairOutcome out;
    const InterferenceKernel& k = VERIFY_InterferenceKernel();
    auto* result = new SolidClass();
    result->m_flags.SetSubType(kInterferenceSubType);
    const short f = k.intersect(a, b, result, 0);
    // A failed call is listed so that the user learns the pair was not checked. It does not return
    // here: -1 also meets the next test, which deletes the solid and returns the line.
    if (f == -1) {
        out.listed = out.failed = true;
        out.line = VERIFY_FailedPairLine(nameOf(a).c_str(), nameOf(b).c_str());
    }
    if (f != 1 || result->data.options[0] == 0) {
        delete result;
        return out;
    }
    // Solids that only touch share no volume: their common part has no face.
    if (GEI_GetEntity(result) == nullptr || GEI_CountItems(result, 4) == 0) {
        delete result;
        return out;
    }
    // The record's first four numbers are used: the volume, then the centroid's X, Y and Z.
    double values[30] = {};
    bool measured = false;
    double volume = 0;
    Pt3D centroid;
    // A return of 0 means not measured. The overlap is still real, so it is kept and listed with a
    // text in place of the volume.
    if (k.massProperties(result, values) != 0) {
        measured = true;
        volume = values[0];
        centroid = Pt3D(values[1], values[2], values[3]);
    }
    // Only a measured volume can rule the pair out; otherwise the 0 that volume starts with would
    // throw away an overlap that merely could not be measured.
    if (measured) {
        volume = UNIT_ConvertToVolume(volume, -1);
        // Solids that only touch share no volume.
        if (volume == 0) {
            delete result;
            return out;
        }
    }
    const std::string name = nameOf(result);
    out.listed = true;
    out.line = measured ? VERIFY_OverlapLine(nameOf(a).c_str(), nameOf(b).c_str(), name.c_str(), volume,
                                             UNIT_ConvertXYZTo(centroid, -1))
                        : VERIFY_UnmeasuredOverlapLine(nameOf(a).c_str(), nameOf(b).c_str(), name.c_str());
    // From here on the solid belongs to the document's list and must not be deleted here.
    if (thelist != nullptr) thelist->Insert(result);
    // Recorded as a removal, so that undoing the command takes the solid out again. The entry goes
    // into the command that the caller opened.
    result->Undo(UNDO_REMOVE, 0);
    result->DrawAllWindows(1);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// The kernel calls

// The check reads only the volume and the centroid, which the centroidal
// form gives without the box the full tensor needs.
InterferenceKernel& VERIFY_InterferenceKernel()
{
    // One table shared by the whole program and handed out by reference, so a replaced function is
    // used from the next call on, until VERIFY_ResetInterferenceKernel puts all three back.
    static InterferenceKernel kernel{&GEI_IntersectSolid, &GEI_CentroidalMassProperties, &GEI_GetExtents};
    return kernel;
}

void VERIFY_ResetInterferenceKernel()
{
    VERIFY_InterferenceKernel() = InterferenceKernel{&GEI_IntersectSolid, &GEI_CentroidalMassProperties, &GEI_GetExtents};
}

// Asks the kernel for both boxes at each call, whereas VERIFY_InterferencePairs keeps them. A
// solid without a box gives false.
bool VERIFY_BoxesApart(EntData* a, EntData* b) { return apart(boxOf(a), boxOf(b)); }

// ---------------------------------------------------------------------------
// The lines and the report

std::string VERIFY_FailedPairLine(const char* nameA, const char* nameB)
{
    // The names are padded to 18 but not cut to it, so a longer one pushes the rest to the right.
    // With short names the message starts in column 40, where an overlap line has the name of its
    // solid.
    return format("%-18s  %-18s %s.", nameA, nameB, text(kPairFailed).c_str());
}

std::string VERIFY_OverlapLine(const char* nameA, const char* nameB, const char* nameResult, double volume,
                               const Pt3D& centroid)
{
    char symbol[64] = "";
    UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 1);
    // The symbol is followed by a 3 for cubic: 12.5 with the symbol "mm" gives "  12.5000 mm3",
    // the number padded to nine places. The volume must already be converted, as nothing is
    // converted here.
    const std::string volumeText = format("%*.*lf %s3", 9, 4, volume, symbol);
    return format("%-18s  %-18s %-18s  %s  (%8.4lf, %8.4lf, %8.4lf)", nameA, nameB, nameResult, volumeText.c_str(),
                  centroid.x, centroid.y, centroid.z);
}

std::string VERIFY_UnmeasuredOverlapLine(const char* nameA, const char* nameB, const char* nameResult)
{
    return format("%-18s  %-18s %-18s  %s", nameA, nameB, nameResult, text(kVolumeUnknown).c_str());
}

std::string VERIFY_InterferenceReport(const std::vector<std::string>& lines)
{
    std::string report = text(kReportTitle) + "\n \n";
    // The first three widths and gaps match those of the result lines, so the headings stand above
    // their columns; change them together.
    report += format("%-18s  %-18s %-18s  %-9s  %-28s", text(kFirstSolid).c_str(), text(kSecondSolid).c_str(),
                     text(kInterferenceColumn).c_str(), text(kVolumeColumn).c_str(), text(kCentroid).c_str());
    report += "\n" + std::string(kRuleLength, '-') + "\n";
    for (const std::string& line : lines) report += line + "\n";
    return report;
}

bool VERIFY_WriteInterferenceReport(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string report = VERIFY_InterferenceReport(lines);
    int error = 0;
    const bool written = DLG_WriteReportFile(path, report, &error);
    if (!written) {
        // The text resource is used as the pattern, so it must hold two %s, first for the path and
        // then for the system's error text.
        const std::string message = format(text(kReportNotWritten).c_str(), path.c_str(), std::strerror(error));
        SYS_AlertDialog(1, message.c_str(), text(kTitle).c_str());
    }
    return written;
}

int VERIFY_LinesPerPage(int usableHeight, int lineHeight)
{
    // The first result line of a page stands at five line heights.
    if (lineHeight <= 0) return 1;
    // The first line takes five line heights and each further one takes one more. With height 1010
    // and line height 20 that is (1010 - 100) / 20 + 1 = 46, the last at 1000. On a page of height
    // 50 the sum is negative and max makes it 1, which also keeps the caller from dividing by
    // zero.
    return std::max(1, (usableHeight - 5 * lineHeight) / lineHeight + 1);
}

int VERIFY_PrintInterferenceReport(const std::vector<std::string>& lines)
{
    const short job = SYS_PrnDocBegin(nullptr);
    if (job == 0) {
        SYS_PrnDocEnd(job, 0);
        return 0;
    }
    auto useFont = [](bool bold) { SYS_SetFont(SYS_GetFontNumber("Courier New"), kFontSize, bold ? 1 : 0); };
    // Set before the height of "A" is measured below, since the measure depends on the current
    // font.
    useFont(false);
    ViewData saved;
    // Printing changes the scale and clipping of the current view, so its data is saved here and
    // put back before the job ends.
    if (curview != nullptr) saved = curview->data;
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryUsablePage(job, top, bottom, left, right);
    VIEW_SetScale(short(left), short(right), short(top), short(bottom));
    G2D_WinClip(short(left), short(top), short(right), short(bottom));

    const double s = globals != nullptr && globals->outputScale > 0 ? globals->outputScale : 1.0;
    short height = 0;
    G2D_getstrwidth("A", &height);
    // At least 1, so that lines move down the page even if the measured height is 0.
    const int L = std::max(1, int(height * s));
    const int perPage = VERIFY_LinesPerPage(bottom - top, L);
    // Rounds up: 47 lines at 46 a page give (47 + 45) / 46 = 2. An empty list still counts as one
    // page, which holds only the heading.
    const int pages = lines.empty() ? 1 : int((lines.size() + size_t(perPage) - 1) / size_t(perPage));
    const short x = short(s * 10.0);
    if (globals != nullptr) globals->printing = 1;

    const std::string columns =
        format("%-19s %-19s %-26s %-14s %-28s", text(kFirstSolid).c_str(), text(kSecondSolid).c_str(),
               text(kInterferenceColumn).c_str(), text(kVolumeColumn).c_str(), text(kCentroid).c_str());
    short begun = 0;
    int page = 0;
    int y = 0;
    // The second condition gives an empty list exactly one pass, so that its heading is printed;
    // after it page is 1 and the loop stops.
    for (size_t i = 0; i < lines.size() || (lines.empty() && page == 0); ++i) {
        // With 46 lines a page a new one starts at i = 0, 46 and 92. The open page is ended before
        // the next is begun.
        if (page == 0 || (i % size_t(perPage)) == 0) {
            if (page > 0) SYS_PrnPageEnd(job, begun);
            begun = SYS_PrnPageBegin(job);
            // Leaves the loop and not the function, so the printing flag and the view are still
            // restored. begun is 0 then, so no page is ended that was not begun.
            if (begun == 0) break;
            ++page;
            useFont(true);
            const std::string header =
                format("%s   %s: %d / %d", text(kReportTitle).c_str(), text(kPage).c_str(), page, pages);
            G2D_writes(x, short(L), header.c_str());
            G2D_writes(x, short(3 * L), columns.c_str());
            // Halfway between the column headings and the next line height. With L = 20 the title
            // is at 20, the headings at 60, the rule at 70 and the first result at 100.
            const short ruleY = short(4 * L - L / 2);
            // Measured while the bold font is still set, so the width is that of the dashes in the
            // heading's font.
            const short ruleWidth = G2D_getstrwidth(std::string(kRuleLength, '-').c_str());
            G2D_pendrawmode(1, 3, 1);
            G2D_line2d(x, ruleY, short(x + ruleWidth), ruleY);
            G2D_pendrawmode(1, 1, 1);
            useFont(false);
            y = 5 * L;
        }
        // False only in the single pass for an empty list, which has no line to write.
        if (i < lines.size()) {
            G2D_writes(x, short(y), lines[i].c_str());
            y += L;
        }
    }
    if (begun != 0) SYS_PrnPageEnd(job, begun);
    if (globals != nullptr) globals->printing = 0;
    if (curview != nullptr) curview->data = saved;
    SYS_PrnDocEnd(job, begun);
    return begun != 0 ? page : 0;
}

// ---------------------------------------------------------------------------
// The check

size_t VERIFY_InterferencePairs(const std::vector<SolidClass*>& solids, std::vector<std::string>& lines)
{
    size_t failures = 0;
    const size_t n = solids.size();
    const std::string progress = text(kProgress);
    // Each box once; solids whose boxes are apart cannot overlap, and get
    // no boolean.
    std::vector<Box> boxes;
    // Filled in the order of solids, so boxes[i] belongs to solids[i] throughout the loops.
    boxes.reserve(n);
    for (SolidClass* s : solids) boxes.push_back(boxOf(s));
    // Written as i + 1 < n because n - 1 would wrap round to a huge number for an empty list.
    // Three solids give the pairs 0-1, 0-2 and 1-2.
    for (size_t i = 0; i + 1 < n; ++i) {
        PROMPT_ShowStatus(1, progress.c_str(), long(n), 1, long(i + 1));
        for (size_t j = i + 1; j < n; ++j) {
            // The number of pairs grows with the square of the solids, 45 for ten of them, so the
            // cheap box test comes before the costly intersection.
            if (apart(boxes[i], boxes[j])) continue;
            PairOutcome pair = checkPair(solids[i], solids[j]);
            if (!pair.listed) continue;
            lines.push_back(std::move(pair.line));
            if (pair.failed) ++failures;
        }
    }
    PROMPT_ClearStatus(1);
    return failures;
}

void verify_interference()
{
    if (itemDisabled()) return;
    if (ENTSEL_GetFlagCount(0) == 0) {
        PROMPT_Message(1, 2, text(kNothingSelected).c_str());
        return;
    }
    // Gathered before the check starts, because checkPair inserts new solids into the same list;
    // they must neither disturb this walk nor be checked themselves.
    std::vector<SolidClass*> solids;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (e->m_flags.type == ENT_SOLID && ENTLIST_SelectedShown(e)) solids.push_back(static_cast<SolidClass*>(e));
        });
    std::vector<std::string> lines;
    size_t failures = 0;
    if (solids.size() >= 2) {
        // Opened before the first pair, so that all the overlaps fall into one command and a
        // single undo removes them together.
        if (undo != nullptr) undo->InitList(text(kUndoName).c_str(), 1);
        failures = VERIFY_InterferencePairs(solids, lines);
        if (undo != nullptr) undo->CloseList();
    }
    // Also called when fewer than two solids were selected: the list is then empty, and the user
    // gets the alert for no lines.
    const short keep = DLG_Interference(&lines);
    // Each line that is not a failure stands for one inserted solid. Five lines with two failures
    // mean three solids to take back; two lines with two failures mean none, and undo is not
    // called.
    if (keep == 0 && lines.size() != failures) UNDO_UndoCmd(0);
}

// ---------------------------------------------------------------------------
// The results dialog

short DLG_Interference(const std::vector<std::string>* lines)
{
    if (lines == nullptr || lines->empty()) {
        SYS_AlertDialog(1, text(kNoLines).c_str(), text(kNoLinesTitle).c_str());
        return 0;
    }
    qozInterferenceDlgC dialog(0, QOZ_DLG_MODAL);
    if (auto* list = dynamic_cast<qozListControl*>(dialog.FindControl(qozInterferenceDlgC::kListId)))
        for (const std::string& line : *lines) list->AddItem(line.c_str());
    // Points at the caller's vector without copying it, so the vector must outlive Manage. The
    // pointer is cleared afterwards.
    dialog.textList = lines;
    const short result = dialog.Manage();
    dialog.textList = nullptr;
    // Any result other than 1 counts as not keeping, so the solids stay only when the box was
    // ticked and OK pushed.
    return result == 1 ? 1 : 0;
}

qozInterferenceDlgC::qozInterferenceDlgC(unsigned userValue, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, text(kTitle).c_str(), {50, 50, 610, 220}, flags, userValue, kSection)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOk).c_str(), {487, 17, 557, 40}));
    AddControl(new qozPushBtnControl(this, kSaveId, 0, text(kSave).c_str(), {487, 72, 557, 95}));
    AddControl(new qozPushBtnControl(this, kPrintId, 0, text(kPrint).c_str(), {487, 104, 557, 127}));
    AddControl(new qozCheckBtnControl(this, kKeepId, 0, text(kKeep).c_str(), {62, 154, 478, 167}));
    AddControl(new qozListControl(this, kListId, 0, {3, 17, 478, 151}));
    // The headings share one id that matches no case in DispatchEvent, as they are never looked up
    // or acted on.
    auto header = [&](unsigned string, qozRect r) {
        AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, text(string).c_str(), r));
    };
    header(kFirstSolid, {8, 3, 73, 16});
    header(kSecondSolid, {78, 3, 143, 16});
    header(kInterference, {148, 3, 228, 16});
    header(kVolume, {233, 3, 333, 16});
    header(kCentroid, {338, 3, 478, 16});
}

qozInterferenceDlgC::~qozInterferenceDlgC() { SavePosition(); }

void qozInterferenceDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case kSaveId: evtBTN_SAVE(event); break;
    case kPrintId: evtBTN_PRINT(event); break;
    default: break;
    }
    // Whatever the three button handlers leave unhandled goes on to the base class, so a handler
    // must set handled to keep a push to itself.
    if (!event.handled) qozDialog::DispatchEvent(id, event);
}

void qozInterferenceDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    auto* keep = dynamic_cast<qozCheckBtnControl*>(FindControl(kKeepId));
    // Read before the dialog ends; a missing check box counts as not ticked.
    Terminate(keep != nullptr && keep->IsChecked() ? 1 : 0);
    event.handled = 1;
}

void qozInterferenceDlgC::evtBTN_SAVE(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // Set before the early returns, so a push that ends in a cancelled file choice is not passed
    // on to the base class.
    event.handled = 1;
    if (textList == nullptr) return;
    FileNameSpec spec;
    if (!SYS_SafeSaveFile(30, &spec)) return;
    // The result is not needed here, since a failed write has already shown its alert. The dialog
    // stays open, so the user can try another file.
    VERIFY_WriteInterferenceReport(spec.FullName(), *textList);
}

void qozInterferenceDlgC::evtBTN_PRINT(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // Prints the same lines that Save writes and leaves the dialog open, so both can be done
    // before the user decides about the solids.
    if (textList != nullptr) VERIFY_PrintInterferenceReport(*textList);
}
