// Keys typed into the QuickBar by real key presses on a real X display: the
// program opens a drawing, the line tool is chosen and, with the pointer
// resting over the drawing, xdotool types fifty lines' starts and runs,
// each value right after the Tab that makes its field current, each line
// ended by Return; Ctrl+S saves. Every saved line starts and runs where
// its typed values say: no key was lost to the field's change.
#include <filesystem>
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

}  // namespace
