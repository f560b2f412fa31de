// PDF export through the running program and its journal: "*.PDF" chosen
// in File > Export writes the drawing as one page fitted to its visible
// layers, with the drawing itself attached (its option on by default), and
// the attached drawing opens as the same document; pages set up in the
// PDF options dialog come out with their layers and sizes, and the set-up,
// kept with the drawing, makes quitting ask to save it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

// A reader of the PDF, run with its arguments.
AppRun run(const AppUser& user, const std::vector<std::string>& args)
{
    return AppRunProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()), user, 90);
}

// The PDF options dialog's layout as the helper prints it: the controls'
// rectangles by id, and the points of the layer rows' check boxes and of the
// page rows by name.
struct OptionsLayout {
    struct Rect {
        long left = 0, top = 0, right = 0, bottom = 0;
        long h() const { return (left + right) / 2; }
        long v() const { return (top + bottom) / 2; }
    };
    std::map<unsigned, Rect> controls;
    std::map<std::string, std::pair<long, long>> points;
};

OptionsLayout optionsLayoutOf(const std::string& helperOut)
{
    OptionsLayout out;
    std::istringstream in(helperOut);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "control") {
            unsigned id = 0;
            OptionsLayout::Rect r;
            words >> id >> r.left >> r.top >> r.right >> r.bottom;
            out.controls[id] = r;
        } else {
            long h = 0, v = 0;
            if (words >> h >> v) out.points[word] = {h, v};
        }
    }
    return out;
}

// The ids of the dialog's controls the journal uses.
constexpr unsigned kAddPage = 106, kStandard = 115, kSizes = 117, kOk = 98;
// The drop-down's box is 18 pixels tall; its open list's rows, 20 pixels
// each, start 6 below the box.
constexpr long kDropDownBox = 18, kListRow = 20;
constexpr long kIsoA4Row = 4; // after ISO A0 to A3 in "PageSizes.ini"

std::string click(const std::pair<long, long>& at)
{
    return AppClickAt(at.first, at.second);
}

} // namespace

TEST(PdfJournal, FileExportWritesTheDrawingAsAPdfWithTheDrawingAttached)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Shapes.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-illustrator-drawing", drawing}, user).exitCode, 0);
    // The PDF is not opened afterwards; the drawing's own option is left as
    // it comes.
    exchange_journal::rememberDialogs(user,
                                      exchange_journal::bothDirections("*.PDF") + "[*.PDF]\nOpenResult=0\n");
    const std::string journal = user.file("export.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)                    // File > Export
                           << AppReturnKey()                            // OK with the remembered filter
                           << AppTypedText("Shapes")                    // the save dialog's name
                           << AppReturnKey() << AppMenuChoice(129, 22); // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string pdf = user.file("Drawings/Shapes.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "nothing exported";

    const AppRun check = run(user, {"/usr/bin/qpdf", "--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const AppRun info = run(user, {"/usr/bin/pdfinfo", pdf});
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    // The drawing spans 4 by 3 inches; its 1-point pens add a point.
    EXPECT_NE(info.out.find("Page size:       289 x 217 pts"), std::string::npos) << info.out;
    const std::string text = user.file("page.txt");
    run(user, {"/usr/bin/pdftotext", "-f", "1", "-l", "1", pdf, text});
    EXPECT_NE(AppReadFile(text).find("Hall"), std::string::npos) << AppReadFile(text);

    // The drawing goes with the PDF unless the user unticks it, and it is
    // the document itself.
    const AppRun list = run(user, {"/usr/bin/qpdf", "--list-attachments", "--verbose", pdf});
    EXPECT_NE(list.out.find("preferred name: Shapes.ke"), std::string::npos) << list.out;
    const std::string key = list.out.substr(0, list.out.find(" -> "));
    const std::string attached = user.file("Attached.ke");
    const AppRun shown = run(user, {"/usr/bin/qpdf", "--show-attachment=" + key, pdf});
    std::ofstream(attached, std::ios::binary) << shown.out;
    const AppRun a = AppRunProgram(KESTRO_APP_HELPER, {"dump", attached}, user);
    const AppRun b = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out) << "the attached drawing is the document";
}

// File > Export with "*.PDF", Options: page 0 loses the Details layer and
// takes ISO A4, "+" adds page 1, which loses Plan and Electrical and keeps
// its autofit size; OK, the export's OK, a name, then Quit: the PDF holds
// the two pages at their sizes, each with its layers' texts and the drawing
// attached, and Quit asks to save the drawing, whose kept page set-up
// changed it (the journal answers Save).
TEST(PdfJournal, PagesSetUpInTheOptionsDialogAreWrittenAndKeptWithTheDrawing)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Pages.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-pdf-pages-drawing", drawing}, user).exitCode, 0);
    exchange_journal::rememberDialogs(user,
                                      exchange_journal::bothDirections("*.PDF") + "[*.PDF]\nOpenResult=0\n");
    // The dialogs stand where these runs leave them, as the program opens
    // them after.
    const auto exportDialog =
        AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"export-dialog-layout"}, user).out);
    ASSERT_EQ(exportDialog.count("pdfoptions"), 1u) << "the PDF filter's Options button";
    const AppRun layoutRun = AppRunProgram(KESTRO_APP_HELPER, {"pdf-options-layout", drawing}, user);
    const OptionsLayout options = optionsLayoutOf(layoutRun.out);
    for (unsigned id : {kAddPage, kStandard, kSizes, kOk})
        ASSERT_EQ(options.controls.count(id), 1u) << "control " << id << "\n" << layoutRun.out;
    for (const char* name : {"layerPlan", "layerElectrical", "layerDetails"})
        ASSERT_EQ(options.points.count(name), 1u) << name << "\n" << layoutRun.out;
    const OptionsLayout::Rect& sizes = options.controls.at(kSizes);
    const long a4 = sizes.top + kDropDownBox + 6 + kIsoA4Row * kListRow + kListRow / 2;

    auto press = [&options](unsigned id) {
        return AppClickAt(options.controls.at(id).h(), options.controls.at(id).v());
    };
    const std::string journal = user.file("pages.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)                              // File > Export
                           << click(exportDialog.at("pdfoptions"))                // Options
                           << click(options.points.at("layerDetails"))            // page 0: not Details
                           << press(kStandard)                                    // a standard size
                           << AppClickAt(sizes.h(), sizes.top + kDropDownBox / 2) // their list
                           << AppClickAt(sizes.h(), a4)                           // ISO A4
                           << press(kAddPage)                                     // "+": page 1
                           << click(options.points.at("layerPlan"))               // page 1: not Plan
                           << click(options.points.at("layerElectrical"))         // nor Electrical
                           << press(kOk)                                          // the options' OK
                           << AppReturnKey()                                      // the export's OK
                           << AppTypedText("Pages") << AppReturnKey()             // the save dialog's name
                           << AppMenuChoice(129, 22)                              // Quit: asks to save
                           << AppJournalEvent(22222, '1');                        // Save
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string pdf = user.file("Drawings/Pages.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "nothing exported";

    const AppRun check = run(user, {"/usr/bin/qpdf", "--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const AppRun info = run(user, {"/usr/bin/pdfinfo", "-f", "1", "-l", "2", pdf});
    EXPECT_NE(info.out.find("Pages:           2\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info.out;
    // The Details box spans 3 by 1 inches; its 1-point pen adds a point.
    EXPECT_NE(info.out.find("Page    2 size:  217 x 73 pts"), std::string::npos) << info.out;
    const std::vector<std::vector<const char*>> texts = {{"PLANTEXT", "ELECTEXT"}, {"DETAILTEXT"}};
    for (int k = 1; k <= 2; ++k) {
        const std::string file = user.file("page" + std::to_string(k) + ".txt");
        run(user, {"/usr/bin/pdftotext", "-f", std::to_string(k), "-l", std::to_string(k), pdf, file});
        const std::string text = AppReadFile(file);
        for (const char* name : {"PLANTEXT", "ELECTEXT", "DETAILTEXT"}) {
            bool wanted = false;
            for (const char* w : texts[size_t(k - 1)])
                wanted = wanted || std::string(w) == name;
            EXPECT_EQ(text.find(name) != std::string::npos, wanted) << "page " << k << ", " << name << "\n"
                                                                    << text;
        }
    }
    const AppRun list = run(user, {"/usr/bin/qpdf", "--list-attachments", "--verbose", pdf});
    EXPECT_NE(list.out.find("preferred name: Pages.ke"), std::string::npos)
        << "the drawing goes with the PDF\n"
        << list.out;

    // Quit asked once, and the answer saved the drawing with its set-up.
    const std::string log = AppLogOf(user);
    size_t asked = 0;
    for (size_t at = log.find("The journal answered"); at != std::string::npos;
         at = log.find("The journal answered", at + 1))
        ++asked;
    EXPECT_EQ(asked, 1u) << log;
    // The saved drawing opens with the two pages its window keeps: page 0
    // without Details at ISO A4, in the inches of the drawing, page 1 with
    // only Details of the drawn layers, autofitted.
    const AppRun kept = AppRunProgram(KESTRO_APP_HELPER, {"pdf-options-kept", drawing}, user);
    EXPECT_EQ(kept.out,
              "page 0 Construction Dimension Layer1 Plan Electrical autofit 0 width 8.26772 height 11.6929\n"
              "page 1 Construction Dimension Layer1 Details autofit 1 width 195 height 195\n"
              "units 1\n")
        << kept.err;
}
