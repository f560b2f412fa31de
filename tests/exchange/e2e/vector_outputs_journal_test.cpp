// EPS and CGM export through the running program and its journals: a
// drawing of polylines, a line and a text goes out through File > Export
// as "*.EPS", which Ghostscript renders, and as "*.CGM", which the tests'
// decoder walks element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../cgm_decoder.h"
#include "../ghostscript_runner.h"
#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

// The drawing exported once with the filter of `tag` under the name.
void exportAs(const AppUser& user, const std::string& drawing, const std::string& tag)
{
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections(tag));
    const std::string journal = user.file("export.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)  // File > Export
                           << AppReturnKey()          // OK with the remembered filter
                           << AppTypedText("Shapes")  // the save dialog's name
                           << AppReturnKey()
                           << AppMenuChoice(129, 22); // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

std::string drawingOf(const AppUser& user)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Shapes.ke");
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"write-illustrator-drawing", drawing}, user);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return drawing;
}

} // namespace

TEST(VectorOutputsJournal, AnEpsExportRendersTheDrawingInsideItsBox)
{
    AppUser user;
    const std::string drawing = drawingOf(user);
    exportAs(user, drawing, "*.EPS");
    const std::string eps = user.file("Drawings/Shapes.eps");
    ASSERT_TRUE(std::filesystem::exists(eps)) << "nothing exported";
    const std::string text = AppReadFile(eps);
    ASSERT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << text.substr(0, 300);
    EXPECT_NE(text.find("(Hall) show\n"), std::string::npos);
    // The box: the drawing's 4 by 3 inches and a tenth more each side, at
    // the window's scale s.
    const size_t at = text.find("%%HiResBoundingBox:  ");
    ASSERT_NE(at, std::string::npos);
    std::istringstream box(text.substr(at + 21));
    double llx = 0, lly = 0, urx = 0, ury = 0;
    box >> llx >> lly >> urx >> ury;
    const double s = (urx - llx) / 4.8;
    ASSERT_GT(s, 1);
    EXPECT_NEAR(llx, -0.4 * s, 0.01);
    EXPECT_NEAR(lly, -0.3 * s, 0.01);

    // Rendered to PNG at 72 dpi within the box, read back through a PPM.
    const gs_testing::Run rendered = gs_testing::ghostscript(
        {"-dEPSCrop", "-r72", "-sDEVICE=png16m", "-sOutputFile=" + user.file("Shapes.png"), eps}, user.file("gs.log"));
    ASSERT_EQ(rendered.status, 0) << rendered.output;
    const gs_testing::Picture page = gs_testing::fromPng(user.file("Shapes.png"), user.file("Shapes.ppm"));
    ASSERT_GT(page.width, 0);
    // A page point (x, y) in the picture: from the box's top left corner.
    auto darkAt = [&](double x, double y) {
        const int col = int(x - std::floor(llx)), row = int(std::ceil(ury) - y);
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int c : page.at(col + dx, row + dy)) darkest = std::min(darkest, c);
        return darkest;
    };
    EXPECT_LT(darkAt(2 * s, 0), 128) << "the outline's lower edge";
    EXPECT_LT(darkAt(4 * s, 1.5 * s), 128) << "its right edge";
    EXPECT_LT(darkAt(2 * s, 0.5 * s), 128) << "the line";
    EXPECT_GT(darkAt(3 * s, 2 * s), 200) << "nothing drawn there";
    EXPECT_GT(darkAt(-0.2 * s, 1.5 * s), 200) << "the margin";
}

TEST(VectorOutputsJournal, ACgmExportHoldsTheDrawingsLinesAndText)
{
    AppUser user;
    const std::string drawing = drawingOf(user);
    exportAs(user, drawing, "*.CGM");
    const std::string cgm = user.file("Drawings/Shapes.cgm");
    ASSERT_TRUE(std::filesystem::exists(cgm)) << "nothing exported";
    const cgm_testing::CgmStream s = cgm_testing::decodeCgm(AppReadFile(cgm));
    EXPECT_EQ(s.error, "");
    const std::vector<cgm_testing::CgmElement> real = s.real();
    ASSERT_GE(real.size(), 3u);
    EXPECT_TRUE(real.front().is(0, 1)) << "BEGIN METAFILE";
    EXPECT_TRUE(real.back().is(0, 2)) << "END METAFILE";
    // Two polylines of two segments each and the line: five lines.
    EXPECT_EQ(s.count(4, 1), 5u);
    const cgm_testing::CgmElement* t = s.first(4, 4);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(6), "Hall");
}

namespace {

// A drawing view's frame on the sheet, in inches, from the helper's dump.
struct Frame {
    std::string name;
    double left = 0, top = 0, right = 0, bottom = 0;
    double x() const { return (left + right) / 2; }
    double y() const { return (top + bottom) / 2; }
};

std::vector<Frame> framesOf(const std::string& dump)
{
    std::vector<Frame> frames;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("31 ", 0) != 0) continue;
        const std::vector<app_testing::AppDumpedEntity> e = AppEntitiesOf(line);
        if (e.size() != 1 || e[0].points.size() < 2) continue;
        Frame f;
        const size_t name = line.find(" name \"");
        if (name != std::string::npos) f.name = line.substr(name + 7, line.find('"', name + 7) - name - 7);
        f.left = std::min(e[0].points[0][0], e[0].points[1][0]);
        f.right = std::max(e[0].points[0][0], e[0].points[1][0]);
        f.bottom = std::min(e[0].points[0][1], e[0].points[1][1]);
        f.top = std::max(e[0].points[0][1], e[0].points[1][1]);
        frames.push_back(f);
    }
    return frames;
}

} // namespace

// A drilled and filleted block laid out by Layout > Drawing Wizard on its
// "A Size Landscape" layout and exported with the dialogs' defaults. The
// PDF, checked by qpdf and rendered by poppler at 72 dpi, is the sheet's
// paper (11 by 8.5 inches, the drawing size the layout gives), its border
// drawn solid, nothing inked outside it, and its front view in the shade
// its shaded view shows (not black, not paper); the EPS, rendered by
// Ghostscript, draws every view in its frame; the Illustrator file, read
// into a new drawing, gives the border back at its length.
TEST(VectorOutputsJournal, AWizardSheetGoesOutOnItsPaperWithEachViewInItsFrame)
{
    AppUser user;
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).exitCode, 0);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Part.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-drilled-fillet-part", drawing}, user).exitCode, 0);
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.PDF") + "[*.PDF]\nOpenResult=0\n");
    const std::string journal = user.file("wizard.jnl");
    std::ofstream(journal) << AppMenuChoice(130, 11)    // Edit > Select All
                           << AppMenuChoice(131, 12)    // Layout > Drawing Wizard
                           << AppReturnKey()            // its OK on its first layout
                           << AppMenuChoice(129, 5)     // Save
                           << AppMenuChoice(129, 10)    // File > Export
                           << AppReturnKey()            // OK with the remembered filter
                           << AppTypedText("Sheet") << AppReturnKey()
                           << AppMenuChoice(129, 22);   // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;
    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    const std::vector<Frame> frames = framesOf(dump);
    ASSERT_EQ(frames.size(), 4u) << dump;

    // The PDF.
    const std::string pdf = user.file("Drawings/Sheet.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "nothing exported";
    const AppRun check = AppRunProgram("/usr/bin/qpdf", {"--check", pdf}, user, 60);
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const AppRun info = AppRunProgram("/usr/bin/pdfinfo", {pdf}, user, 60);
    EXPECT_NE(info.out.find("Page size:       792 x 612 pts"), std::string::npos) << "the A size sheet\n" << info.out;
    const AppRun rendered = AppRunProgram("/usr/bin/pdftoppm", {"-r", "72", "-singlefile", pdf, user.file("Sheet")}, user, 60);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const gs_testing::Picture page = gs_testing::readPpm(user.file("Sheet.ppm"));
    ASSERT_EQ(page.width, 792);
    ASSERT_EQ(page.height, 612);
    // The darkest channel within a pixel of a sheet point, in inches.
    auto darkAt = [&](const gs_testing::Picture& p, double x, double y, double llx, double ury, double s) {
        const int col = int(std::lround(x * s - llx)), row = int(std::lround(ury - y * s));
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int c : p.at(col + dx, row + dy)) darkest = std::min(darkest, c);
        return darkest;
    };
    auto onPage = [&](double x, double y) { return darkAt(page, x, y, 0, 612, 72); };
    // The border, (0.5, 0.5) to (10.5, 8), solid along its lower edge.
    int gaps = 0;
    for (double x = 1; x < 10; x += 0.05) gaps += onPage(x, 0.5) >= 128;
    EXPECT_EQ(gaps, 0) << "the border's lower edge is solid";
    // Nothing outside it.
    long inkOutside = 0;
    for (int row = 0; row < 612; ++row)
        for (int col = 0; col < 792; ++col) {
            const double x = col / 72.0, y = (612 - row) / 72.0;
            if (x > 0.45 && x < 10.55 && y > 0.45 && y < 8.05) continue;
            const auto c = page.at(col, row);
            if (std::min({c[0], c[1], c[2]}) < 200) ++inkOutside;
        }
    EXPECT_EQ(inkOutside, 0) << "ink outside the border";
    for (const Frame& f : frames) {
        if (f.name != "Front View") continue;
        const int shade = onPage(f.x(), f.y());
        EXPECT_GT(shade, 30) << "the front view's face is shaded, not black";
        EXPECT_LT(shade, 240) << "and not paper";
    }

    // The EPS: every view drawn in its frame.
    exportAs(user, drawing, "*.EPS");
    const std::string eps = user.file("Drawings/Shapes.eps");
    ASSERT_TRUE(std::filesystem::exists(eps)) << "nothing exported";
    const std::string text = AppReadFile(eps);
    const size_t at = text.find("%%HiResBoundingBox:  ");
    ASSERT_NE(at, std::string::npos);
    std::istringstream box(text.substr(at + 21));
    double llx = 0, lly = 0, urx = 0, ury = 0;
    box >> llx >> lly >> urx >> ury;
    // The drawing's extents are the border's 10 inches across and a tenth
    // more each side, at the window's scale s, from the border's corner.
    const double s = (urx - llx) / 12;
    ASSERT_GT(s, 1);
    const gs_testing::Run drawn = gs_testing::ghostscript(
        {"-dEPSCrop", "-r72", "-sDEVICE=png16m", "-sOutputFile=" + user.file("Shapes.png"), eps}, user.file("gs.log"));
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    const gs_testing::Picture picture = gs_testing::fromPng(user.file("Shapes.png"), user.file("Shapes.ppm"));
    ASSERT_GT(picture.width, 0);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        long ink = 0;
        for (double dx = -0.6; dx <= 0.6; dx += 0.02)
            for (double dy = -0.6; dy <= 0.6; dy += 0.02)
                ink += darkAt(picture, f.x() + dx - 0.5, f.y() + dy - 0.5, std::floor(llx), std::ceil(ury), s) < 200;
        EXPECT_GT(ink, 20) << "the view drawn around its frame's centre";
    }

    // The Illustrator file, read into a new drawing: the border's lower
    // edge is 254 mm long.
    exportAs(user, drawing, "*.AI");
    ASSERT_TRUE(std::filesystem::exists(user.file("Drawings/Shapes.ai"))) << "nothing exported";
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.AI"));
    const std::string importJournal = user.file("import.jnl");
    std::ofstream(importJournal) << exchange_journal::importAndSaveJournal("Shapes.ai", "Imported", false);
    const AppRun import = AppRunProgram(KESTRO_PROGRAM, {"--journal", importJournal}, user, 90);
    ASSERT_FALSE(import.timedOut) << "the program did not end";
    ASSERT_EQ(import.exitCode, 0) << import.err;
    const std::string back = AppRunProgram(KESTRO_APP_HELPER, {"dump", user.file("Drawings/Imported.ke")}, user).out;
    double longest = 0;
    std::istringstream lines(back);
    for (std::string line; std::getline(lines, line);)
        for (const app_testing::AppDumpedEntity& e : AppEntitiesOf(line))
            for (size_t i = 0; e.kind.rfind("9 ", 0) == 0 && i + 1 < e.points.size(); ++i)
                if (std::fabs(e.points[i][1] - e.points[i + 1][1]) < 1e-9)
                    longest = std::max(longest, std::fabs(e.points[i + 1][0] - e.points[i][0]));
    EXPECT_NEAR(longest * 25.4, 254, 254e-6) << "the border's length\n" << back;
}

