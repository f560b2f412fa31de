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

using app_testing::AppMenuChoice;
using app_testing::AppReadFile;
using app_testing::AppReturnKey;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppTypedText;
using app_testing::AppUser;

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
