// Shading through the running program: View > Render Now shades the box of
// a saved drawing in a first run and again in a second one, which reads
// the render settings the first wrote, and in a mode of the photorenderer,
// whose picture shows a grey box's faces; a journal's wireframe leaves the
// user's shaded static mode in the settings; the Shaded item of the view tools
// palette makes the shaded mode the one the drawing is redrawn in, through
// View > Redraw, a standard view, a zoom and a rotation with the dynamic
// rotate tool. The helper plays each journal and counts the pixels of the
// drawing that show shaded faces (neutral greys; a wireframe shows none).
// A sheet's drawing view shaded without edges hides the part's hidden edges
// behind its faces and draws its visible outline on them, with the 3-D
// library and without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

constexpr long kViewMenu = 132, kWindowMenu = 138;
constexpr long kRedraw = 1, kIsometric = 9, kTrimetric = 10, kZoomOut = 23, kFit = 25, kRenderNow = 34;

struct Shading {
    int staticMode = -1;
    long grey = -1, total = 0;
    // The share of the drawing that shows shaded faces.
    double share() const { return total > 0 ? double(grey) / double(total) : 0; }
};

Shading shadingOf(const std::string& out)
{
    Shading s;
    std::istringstream in(out.substr(std::min(out.find("shading "), out.size())));
    std::string word, greyWord, of;
    int now = 0, draw = 0;
    in >> word >> s.staticMode >> now >> draw >> greyWord >> s.grey >> of >> s.total;
    return s;
}

// The view tools palette's items by internal name, and the Window menu's
// item that shows the palette.
struct ViewTools {
    long windowItem = -1;
    std::map<std::string, std::pair<long, long>> items;
};

ViewTools viewToolsOf(const AppUser& user)
{
    ViewTools t;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"view-tools-layout"}, user).out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "windowitem") fields >> t.windowItem;
        if (word != "viewtool") continue;
        // The name may hold blanks: the last two words are the centre.
        const size_t last = line.rfind(' '), before = line.rfind(' ', last - 1);
        t.items[line.substr(9, before - 9)] = {std::stol(line.substr(before + 1)), std::stol(line.substr(last + 1))};
    }
    return t;
}

// A click as a recorded one holds it, the button polled once while down.
std::string click(const std::pair<long, long>& at)
{
    const auto [h, v] = at;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

// A drag in the drawing from (h, v) to (h2, v2).
std::string drag(long h, long v, long h2, long v2)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h + 5, v) + AppJournalEvent(0, 0, 0, (h + h2) / 2, (v + v2) / 2) +
           AppJournalEvent(0, 0, 0, h2, v2) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, h2 + 1, v2 + 1);
}

class ShadingJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-box", drawing}, user).exitCode, 0);
    }
    Shading play(const std::string& journal)
    {
        const std::string path = user.file("shading.jnl");
        std::ofstream(path) << AppMenuChoice(kViewMenu, kTrimetric) << AppMenuChoice(kViewMenu, kFit) << journal;
        const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"play-shading", path, drawing}, user, 90);
        EXPECT_FALSE(run.timedOut);
        EXPECT_NE(run.out.find("shading "), std::string::npos) << run.out << run.err;
        return shadingOf(run.out);
    }

    AppUser user;
    const std::string drawing = user.file("Drawings/Box.ke");
};

// A fitted box fills a good part of the drawing: shaded, its faces show.
constexpr double kShaded = 0.02, kWireframe = 0.001;

TEST_F(ShadingJournal, RenderNowShadesTheBoxInAFirstRunAndAgainAfterARestart)
{
    const Shading wire = play("");
    EXPECT_LT(wire.share(), kWireframe) << "the wireframe shows no faces";
    const std::string renderNow = AppMenuChoice(kViewMenu, kRenderNow);
    const Shading first = play(renderNow);
    EXPECT_GT(first.share(), kShaded) << "the first run's Render Now";
    // The first run wrote the render settings; the second starts from them.
    std::string settings;
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.file(".local/share")))
        if (e.path().filename() == "Render.ini") settings = AppReadFile(e.path().string());
    EXPECT_NE(settings.find("NowMode=Gouraud"), std::string::npos) << settings;
    const Shading second = play(renderNow);
    EXPECT_GT(second.share(), kShaded) << "Render Now after the restart";
}

// A Render Now mode of the photorenderer, as the render options dialog
// offers and the settings keep from one run to the next: Render Now draws
// the photorender's picture of the box into the window, its faces in the
// box's own colour. The renderer takes the box's colour as it is (the
// shaded display alone turns black into grey), so the box here is grey.
TEST_F(ShadingJournal, RenderNowInAPhotorenderModeShadesTheBox)
{
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-grey-box", drawing}, user).exitCode, 0);
    for (const char* mode : {"Preview Raytrace, Sh Off", "Auto Full, Sh On, AA", "User Preset"}) {
        SCOPED_TRACE(mode);
        std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
        std::ofstream(user.file(".local/share/kestro/Environ/Render.ini")) << "[RenderOptions]\nNowMode=" << mode << "\n";
        EXPECT_GT(play(AppMenuChoice(kViewMenu, kRenderNow)).share(), kShaded);
    }
}

// A journal's run draws in wireframe, but the user's shaded static mode is
// what the settings keep for the next start.
TEST_F(ShadingJournal, AJournalRunKeepsTheUsersShadedStaticModeForTheNextStart)
{
    const std::string settings = user.file(".local/share/kestro/Environ/Render.ini");
    std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
    std::ofstream(settings) << "[RenderOptions]\nStaticMode=Gouraud\n";
    EXPECT_EQ(play("").staticMode, 1) << "the journal draws in wireframe";
    EXPECT_NE(AppReadFile(settings).find("StaticMode=Gouraud"), std::string::npos) << AppReadFile(settings);
    // The program itself, run with a journal that quits.
    const std::string journal = user.file("quit.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 60);
    ASSERT_FALSE(session.timedOut);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    EXPECT_NE(AppReadFile(settings).find("StaticMode=Gouraud"), std::string::npos) << AppReadFile(settings);
}

TEST_F(ShadingJournal, TheShadedModeLastsThroughRedrawAStandardViewAZoomAndARotation)
{
    const ViewTools tools = viewToolsOf(user);
    ASSERT_GT(tools.windowItem, 0);
    ASSERT_TRUE(tools.items.count("Shaded") && tools.items.count("Dyn Rotate"));
    const std::string shaded = AppMenuChoice(kWindowMenu, tools.windowItem) + click(tools.items.at("Shaded"));
    const AppDrawingLayout layout = AppLayoutOf(KESTRO_APP_HELPER, user);
    const long h = (layout.left + layout.right) / 2, v = (layout.top + layout.bottom) / 2;
    const struct {
        const char* what;
        std::string then;
    } cases[] = {
        {"the shaded mode chosen", ""},
        {"View, Redraw", AppMenuChoice(kViewMenu, kRedraw)},
        {"View, Isometric", AppMenuChoice(kViewMenu, kIsometric) + AppMenuChoice(kViewMenu, kFit)},
        {"View, Zoom Out", AppMenuChoice(kViewMenu, kZoomOut)},
        {"a rotation with the dynamic rotate tool", click(tools.items.at("Dyn Rotate")) + drag(h, v, h + 60, v + 30)},
    };
    for (const auto& c : cases) {
        const Shading s = play(shaded + c.then);
        EXPECT_NE(s.staticMode, 1) << c.what << ": the static mode is a shaded one";
        EXPECT_GT(s.share(), kShaded) << c.what;
    }
}

// The L bracket's front view on a sheet, shaded without edges over its
// exact hidden lines with the hidden edges left out, as the drawing wizard
// makes it. From the front the part's inner corner (x = 10) and its hole's
// sides (x = 31 and 39) lie behind its front face: the face's shading
// covers them. Its ends (x = 0 and 60) are visible outline, drawn over
// the shading. The helper gives the colours of five pixels across each
// place, mapped through the view as the program maps it. The sheet around
// the view stays white paper, also once the view's shading has made the
// 3-D library draw the sheet: a point clear of the view's frame, the
// sheet's axes and the triad reads white.
TEST(ShadedDrawingView, HidesTheHiddenEdgesBehindItsFacesAndDrawsItsOutlineOnBothRoads)
{
    AppUser user;
    const std::string sheet = user.file("Bracket view.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-shaded-bracket-view", sheet}, user, 120).exitCode, 0);
    const std::string journal = user.file("redraw.jnl");
    std::ofstream(journal) << AppMenuChoice(kViewMenu, kRedraw);
    const struct {
        const char* what;
        double x;
        bool outline;
    } places[] = {
        {"the front face", 20, false}, {"the inner corner", 10, false}, {"the hole's left side", 31, false},
        {"the hole's right side", 39, false}, {"the left end", 0, true}, {"the right end", 60, true},
    };
    std::vector<std::string> args = {"play-view-colours", journal, sheet, ""};
    for (const auto& p : places)
        for (const double c : {p.x, 0.0, 5.0}) args.push_back(std::to_string(c));
    for (const char* word : {"sheet", "-8", "4", "0"}) args.push_back(word);
    for (const char* road : {"3d", "2d"}) {
        SCOPED_TRACE(road);
        args[3] = road;
        const AppRun run = AppRunProgram(KESTRO_APP_HELPER, args, user, 90);
        ASSERT_FALSE(run.timedOut);
        std::istringstream out(run.out);
        size_t n = 0;
        for (std::string line; n < std::size(places) && std::getline(out, line);) {
            std::istringstream fields(line);
            std::string word;
            if (!(fields >> word) || word != "colours") continue;
            const auto& p = places[n++];
            // A shaded face is a neutral grey, neither the black of a line
            // nor the white or the blue of the background.
            int shaded = 0, dark = 0;
            for (int r = 0, g = 0, b = 0; fields >> r >> g >> b;) {
                if (std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 0x20 && r < 0xf0) ++shaded;
                if (r >= 0 && r < 0x40 && g < 0x40 && b < 0x40) ++dark;
            }
            if (p.outline) {
                EXPECT_GT(dark, 0) << p.what << " is not drawn: " << line;
                EXPECT_GT(shaded, 0) << "no shading inside " << p.what << ": " << line;
            } else {
                EXPECT_EQ(shaded, 5) << p.what << " is not covered by the shaded face: " << line;
            }
        }
        EXPECT_EQ(n, std::size(places)) << run.out << run.err;
        std::string paper;
        for (std::string line; paper.empty() && std::getline(out, line);)
            if (line.rfind("colours", 0) == 0) paper = line;
        std::istringstream fields(paper.empty() ? paper : paper.substr(7));
        int white = 0;
        for (int r = 0, g = 0, b = 0; fields >> r >> g >> b;)
            if (r > 0xf0 && g > 0xf0 && b > 0xf0) ++white;
        EXPECT_EQ(white, 5) << "the sheet outside the view is not white paper: " << paper;
    }
}

}  // namespace
