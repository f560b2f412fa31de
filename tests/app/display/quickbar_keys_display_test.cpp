// Keys typed into the QuickBar by real key presses on a real X display: the
// program opens a drawing, the line tool is chosen and, with the pointer
// resting over the drawing, xdotool types fifty lines' starts and runs,
// each value right after the Tab that makes its field current, each line
// ended by Return; Ctrl+S saves. Every saved line starts and runs where
// its typed values say: no key was lost to the field's change. The block
// tool of the Solids palette is worked the same way: fifty entries of its
// six fields, each field's first digit right after its Tab, each entry
// ended by Return and saved; the block the drawing holds stands where its
// typed corner says with its typed sizes.
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/display/program_screen.h"
// After the screen's headers, which bring the system's own.
#include "app/app_journal.h"

namespace {

using app_display::ProgramScreenTest;

// The tools palette at the screen's left: the line tool second.
constexpr int kPaletteX = 18, kLineToolY = 113;
constexpr int kLines = 50;
// The Window menu's title and its Solids item, and the Solids palette's
// first tool (the block) where the palette opens in a fresh home.
constexpr int kWindowMenuX = 550, kWindowMenuY = 9, kSolidsItemX = 562, kSolidsItemY = 100;
constexpr int kBlockToolX = 19, kBlockToolY = 478;
constexpr int kEntries = 50;

class QuickBarKeysDisplayTest : public ProgramScreenTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        drawing = user.file("Drawings/Typed.ke");
        ASSERT_EQ(app_testing::AppRunProgram(KESTRO_APP_HELPER, {"write-empty", drawing}, user).exitCode, 0);
        programArguments = {drawing};
        ProgramScreenTest::SetUp();
    }

    // The saved drawing's lines once it holds `count` of them (polled: the
    // save is written while the test waits), or what it held at the end.
    std::vector<std::vector<std::pair<double, double>>> savedLines(size_t count)
    {
        std::vector<std::vector<std::pair<double, double>>> lines;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60 * TestTimeScale());
        do {
            lines.clear();
            dump = app_testing::AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
            for (const app_testing::AppDumpedEntity& e : app_testing::AppEntitiesOf(dump)) {
                if (e.kind != "9 1") continue;
                std::vector<std::pair<double, double>> points;
                for (const auto& p : e.points) points.push_back({p[0], p[1]});
                lines.push_back(points);
            }
            if (lines.size() >= count) break;
            pause(500);
        } while (std::chrono::steady_clock::now() < deadline);
        return lines;
    }

    // The saved drawing's one block once it stands at `corner` with the
    // sizes `sizes` (polled: the save is written while the test waits):
    // its corner and sizes, as last read.
    std::pair<std::array<double, 3>, std::array<double, 3>> savedBlock(const std::array<double, 3>& corner,
                                                                       const std::array<double, 3>& sizes)
    {
        std::array<double, 3> atCorner{}, ofSizes{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10 * TestTimeScale());
        do {
            dump = app_testing::AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
            std::istringstream lines(dump);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("4 122 ", 0) != 0) continue;
                const std::vector<app_testing::AppDumpedEntity> e = app_testing::AppEntitiesOf(line);
                const size_t values = line.find(" values ");
                if (e.empty() || e[0].points.empty() || values == std::string::npos) continue;
                atCorner = e[0].points[0];
                std::istringstream(line.substr(values + 8)) >> ofSizes[0] >> ofSizes[1] >> ofSizes[2];
            }
            if (atCorner == corner && ofSizes == sizes) break;
            pause(200);
        } while (std::chrono::steady_clock::now() < deadline);
        return {atCorner, ofSizes};
    }

    std::string drawing, dump;
};

TEST_F(QuickBarKeysDisplayTest, FiftyValuesTypedRightAfterTabByRealKeysAreTakenWhole)
{
    click(kPaletteX, kLineToolY);
    // The pointer rests over the drawing; the keys go to the program's
    // window as a keyboard's do (through the server, not sent to it).
    pointer(width / 2, height / 2);
    pointer(width / 2 + 1, height / 2);
    focusProgram();
    pause(300);
    // The start (x, y, z) and the run (dx, dy): two-digit values, so that a
    // first digit lost to the field's change shows.
    const auto startX = [](int i) { return 10 + i; };
    const auto startY = [](int i) { return 60 + i; };
    // The keys of a value: its digits' key names.
    const auto digits = [](int value, std::vector<std::string>& keys) {
        for (char d : std::to_string(value)) keys.push_back(std::string(1, d));
    };
    for (int i = 0; i < kLines; ++i) {
        // One xdotool run per line, its keys pressed one right after the
        // other (no delay): each value's first digit follows its Tab.
        std::vector<std::string> keys = {"xdotool", "key", "--delay", "0"};
        digits(startX(i), keys);
        for (int value : {startY(i), 10, 20, 30}) {
            keys.push_back("Tab");
            digits(value, keys);
        }
        keys.push_back("Return");
        run(keys);
    }
    pause(500);
    run({"xdotool", "key", "ctrl+s"});
    const auto lines = savedLines(kLines);
    ASSERT_EQ(lines.size(), size_t(kLines)) << dump;
    for (int i = 0; i < kLines; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i].size(), 2u);
        EXPECT_NEAR(lines[i][0].first, startX(i), 1e-9) << dump;
        EXPECT_NEAR(lines[i][0].second, startY(i), 1e-9) << dump;
        EXPECT_NEAR(lines[i][1].first - lines[i][0].first, 20, 1e-9) << dump;
        EXPECT_NEAR(lines[i][1].second - lines[i][0].second, 30, 1e-9) << dump;
    }
}

TEST_F(QuickBarKeysDisplayTest, FiftyBlockEntriesTypedRightAfterTabByRealKeysAreTakenWhole)
{
    click(kWindowMenuX, kWindowMenuY);
    click(kSolidsItemX, kSolidsItemY);
    click(kBlockToolX, kBlockToolY);
    pointer(width / 2, height / 2);
    pointer(width / 2 + 1, height / 2);
    focusProgram();
    pause(300);
    // The bar's fields: X, Y, Z, then Length (current when the tool
    // starts and after every Return), Width and Height; Tab goes on from
    // Height to X. Two-digit values, so that a lost first digit shows.
    for (int i = 0; i < kEntries; ++i) {
        SCOPED_TRACE(i);
        const std::array<double, 3> corner = {10.0 + i, 20.0 + i, 30.0 + i}, sizes = {40.0 + i, 50.0 + i, 60.0 + i};
        // Every other entry with the keys a hand's pace apart, the others
        // pressed right one after the other.
        std::vector<std::string> keys = {"xdotool", "key", "--delay", i % 2 == 0 ? "0" : "60"};
        bool first = true;
        for (double value : {sizes[0], sizes[1], sizes[2], corner[0], corner[1], corner[2]}) {
            if (!first) keys.push_back("Tab");
            first = false;
            for (char d : std::to_string(int(value))) keys.push_back(std::string(1, d));
        }
        keys.push_back("Return");
        run(keys);
        run({"xdotool", "key", "ctrl+s"});
        // The first entry makes the block, every later one edits it.
        const auto [atCorner, ofSizes] = savedBlock(corner, sizes);
        EXPECT_EQ(atCorner, corner) << dump;
        ASSERT_EQ(ofSizes, sizes) << dump;
    }
}

}  // namespace
