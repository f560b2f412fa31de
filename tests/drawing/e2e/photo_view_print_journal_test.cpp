// A photo-rendered drawing view printed through the running program: File,
// Print and Return for the print dialog's OK, the print command a stand-in
// on the PATH that keeps the PDF it is given. Read back by poppler's
// pdftoppm, the page shows the view's box as a filled dark patch on white
// paper: the solids come from the view's print image, with no edges drawn
// over them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kFileMenu = 129, kPrintItem = 19, kQuitItem = 22;

// A grey page as pdftoppm writes it ("P5", its width and height, 255, then
// a byte a pixel); empty when it is not one.
struct GreyPage {
    int width = 0, height = 0;
    std::string pixels;
    int at(int x, int y) const { return static_cast<unsigned char>(pixels[size_t(y) * width + x]); }
};

GreyPage readPgm(const std::string& bytes)
{
    GreyPage page;
    std::istringstream in(bytes);
    std::string magic;
    int most = 0;
    if (!(in >> magic >> page.width >> page.height >> most) || magic != "P5" || most != 255) return {};
    in.get();
    const size_t size = size_t(page.width) * page.height;
    const size_t start = size_t(in.tellg());
    if (page.width <= 0 || page.height <= 0 || bytes.size() < start + size) return {};
    page.pixels = bytes.substr(start, size);
    return page;
}

TEST(PhotoRenderedViewPrintJournal, ThePrintedPageShowsTheViewsSolidsDarkOnWhite)
{
    if (!std::filesystem::exists("/usr/bin/pdftoppm")) GTEST_FAIL() << "poppler-utils' pdftoppm is needed";
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    std::filesystem::create_directories(user.file("bin"));
    const std::string drawing = user.file("Drawings/Rendered view.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-photo-rendered-view", drawing}, user, 120).exitCode,
              0);
    // The print command's stand-in: the PDF (its last argument) is kept.
    const std::string printed = user.file("printed.pdf");
    const std::string lp = user.file("bin/lp");
    std::ofstream(lp) << "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" '" << printed
                      << "'\n";
    ::chmod(lp.c_str(), 0755);
    user.extraEnvironment.push_back("PATH=" + user.file("bin") + ":/usr/bin:/bin");

    const std::string journal = user.file("Print.jnl");
    std::ofstream(journal) << AppMenuChoice(kFileMenu, kPrintItem) + AppReturnKey() +
                                  AppMenuChoice(kFileMenu, kQuitItem);
    const AppRun printing = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(printing.timedOut) << "the print dialog did not take its OK" << printing.err;
    ASSERT_TRUE(std::filesystem::exists(printed)) << "the print command got no PDF" << printing.err;

    const AppRun toPixels = AppRunProgram(
        "/usr/bin/pdftoppm", {"-r", "72", "-gray", "-f", "1", "-l", "1", "--", printed, user.file("page")},
        user, 60);
    ASSERT_EQ(toPixels.exitCode, 0) << toPixels.err;
    const GreyPage page = readPgm(AppReadFile(user.file("page-1.pgm")));
    ASSERT_GT(page.width, 0) << "pdftoppm wrote no grey page";

    // The paper is white; the view's box is a filled dark patch: pixels
    // dark together with their neighbours three points to the right and
    // below, which the thin lines of the sheet's and the view's frames never
    // are.
    const auto dark = [&](int x, int y) { return page.at(x, y) < 200; };
    long white = 0, filled = 0;
    int left = page.width, top = page.height, right = -1, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            if (page.at(x, y) >= 250) ++white;
            if (x + 3 >= page.width || y + 3 >= page.height) continue;
            if (!dark(x, y) || !dark(x + 3, y) || !dark(x, y + 3) || !dark(x + 3, y + 3)) continue;
            ++filled;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const long pixels = long(page.width) * page.height;
    EXPECT_GT(white, pixels * 8 / 10) << "the paper is white";
    ASSERT_GT(filled, 400) << "the view's solids are not on the page";
    // The box seen from its corner fills much of the patch around it, some
    // tens of points across, inside the view's 4 x 4 inch frame.
    const long area = long(right - left + 1) * (bottom - top + 1);
    EXPECT_GT(filled, area / 2) << "the patch " << left << " " << top << " " << right << " " << bottom;
    EXPECT_GT(right - left, 30);
    EXPECT_GT(bottom - top, 30);
    EXPECT_LE(right - left, 4 * 72);
    EXPECT_LE(bottom - top, 4 * 72);
}

} // namespace

// The same view on screen, its frame partly above the drawing window as the
// sheet opens: the part inside shows its picture at the picture's full size
// and place, cut by the window, so that the box's middle and its far bottom
// corner, mapped through the view, lie on its shaded faces. Squeezed into
// the part inside, the picture left white paper there. The view, read back
// without its picture, renders it when it is first drawn.
TEST(PhotoRenderedViewOnScreen, AFramePartlyOutsideTheWindowCutsItsPictureRatherThanSqueezingIt)
{
    AppUser user;
    const std::string sheet = user.file("Photo view.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-photo-rendered-view", sheet}, user, 120).exitCode, 0);
    const std::string journal = user.file("nothing.jnl");
    std::ofstream(journal) << "";
    // The top of the box, above the window; its middle; its far bottom corner.
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER,
                                     {"play-view-colours", journal, sheet, "3d", "5", "5", "10", "5", "5", "5", "0",
                                      "10", "0"},
                                     user, 120);
    ASSERT_FALSE(run.timedOut);
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("colours", 0) == 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << run.out << run.err;
    EXPECT_NE(lines[0].find("-1 -1 -1"), std::string::npos) << "the frame lies inside the window: " << lines[0];
    for (size_t n = 1; n < lines.size(); ++n) {
        std::istringstream fields(lines[n].substr(7));
        int onFace = 0;
        for (int r = 0, g = 0, b = 0; fields >> r >> g >> b;)
            // A face of the grey box: the rendered picture's darker side
            // reads about 55, paper 255.
            if (r == g && g == b && r > 30 && r < 220) ++onFace;
        EXPECT_EQ(onFace, 5) << "a pixel off the box's faces: " << lines[n];
    }
}

// A sheet of the drawing wizard, its views shaded, through File > Print:
// the printed page shows the views' bodies in their shade, filled patches
// of mid greys, not their outlines alone.
TEST(ShadedViewPrintJournal, ThePrintedPageShowsTheShadedViewsInTheirShade)
{
    if (!std::filesystem::exists("/usr/bin/pdftoppm")) GTEST_FAIL() << "poppler-utils' pdftoppm is needed";
    AppUser user;
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).exitCode, 0);
    std::filesystem::create_directories(user.file("Drawings"));
    std::filesystem::create_directories(user.file("bin"));
    const std::string drawing = user.file("Drawings/Part.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-drilled-fillet-part", drawing}, user, 120).exitCode, 0);
    const std::string printed = user.file("printed.pdf");
    const std::string lp = user.file("bin/lp");
    std::ofstream(lp) << "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" '" << printed << "'\n";
    ::chmod(lp.c_str(), 0755);
    user.extraEnvironment.push_back("PATH=" + user.file("bin") + ":/usr/bin:/bin");
    constexpr long kEditMenu = 130, kSelectAllItem = 11, kLayoutMenu = 131, kDrawingWizardItem = 12, kSaveItem = 5;
    const std::string journal = user.file("Print.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, kSelectAllItem) + AppMenuChoice(kLayoutMenu, kDrawingWizardItem) +
                                  AppReturnKey() + AppMenuChoice(kFileMenu, kSaveItem) + AppMenuChoice(kFileMenu, kPrintItem) +
                                  AppReturnKey() + AppMenuChoice(kFileMenu, kQuitItem);
    const AppRun printing = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(printing.timedOut) << printing.err;
    ASSERT_TRUE(std::filesystem::exists(printed)) << "the print command got no PDF" << printing.err;
    const AppRun toPixels = AppRunProgram(
        "/usr/bin/pdftoppm", {"-r", "72", "-gray", "-f", "1", "-l", "1", "--", printed, user.file("page")}, user, 60);
    ASSERT_EQ(toPixels.exitCode, 0) << toPixels.err;
    const GreyPage page = readPgm(AppReadFile(user.file("page-1.pgm")));
    ASSERT_GT(page.width, 0) << "pdftoppm wrote no grey page";
    // Mid greys in patches: a pixel and its neighbours three points on.
    const auto grey = [&](int x, int y) { return page.at(x, y) > 40 && page.at(x, y) < 220; };
    long shaded = 0;
    for (int y = 0; y + 3 < page.height; ++y)
        for (int x = 0; x + 3 < page.width; ++x)
            shaded += grey(x, y) && grey(x + 3, y) && grey(x, y + 3) && grey(x + 3, y + 3);
    EXPECT_GT(shaded, 72 * 72) << "the shaded views cover at least a square inch of the page in their shade";
}
