// Lights through the running program: a journal opens a saved drawing with
// a light of each kind (written by the helper), selects everything, moves it
// and turns it a quarter with the transform palette, undoes the turn and
// redoes it, saves and quits; the saved lights are then read back field by
// field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"
#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace app_testing;

namespace {

struct P3 {
    double x = 0, y = 0, z = 0;
};

// A light's dump line: its kind, its points and the fields after them.
struct DumpedLight {
    int kind = -1;
    std::vector<P3> points;
    std::string fields;  // from " light " on: every field of the record
    P3 normal;
};

DumpedLight lightOf(const std::string& line)
{
    DumpedLight d;
    std::sscanf(line.c_str(), "25 %d", &d.kind);
    for (size_t at = line.find(" ("); at != std::string::npos && at < line.find(" pen "); at = line.find(" (", at + 1)) {
        P3 p;
        std::sscanf(line.c_str() + at, " (%lf %lf %lf)", &p.x, &p.y, &p.z);
        d.points.push_back(p);
    }
    const auto light = line.find(" light ");
    const auto normal = line.find(" normal (");
    if (light != std::string::npos && normal != std::string::npos) {
        d.fields = line.substr(light, normal - light) + line.substr(line.find(')', normal) + 1);
        std::sscanf(line.c_str() + normal, " normal (%lf %lf %lf)", &d.normal.x, &d.normal.y, &d.normal.z);
    }
    return d;
}

std::vector<DumpedLight> lightsOf(const std::string& dump)
{
    std::vector<DumpedLight> out;
    for (const std::string& line : AppLinesStarting(AppDumpLines(dump), "25 ")) out.push_back(lightOf(line));
    return out;
}

// The pointer brought into the drawing, then clicks at the pixels given.
std::string clicks(const tool_journal::AppDrawingLayout& l, std::initializer_list<std::pair<long, long>> at)
{
    const auto [x0, y0] = *at.begin();
    std::string out = AppJournalEvent(0, 0, app_testing::kJournalButtonUp, l.left + x0 - 20, l.top + y0 - 20) +
                      AppJournalEvent(0, 0, app_testing::kJournalButtonUp, l.left + x0, l.top + y0);
    for (const auto& [x, y] : at) out += app_testing::AppClickAt(l.left + x, l.top + y);
    return out;
}

} // namespace

TEST(LightJournal, MovedAndTurnedLightsKeepEveryFieldAndTheAreaLightsNormalTurnsWithItsFace)
{
    using namespace tool_journal;
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_GE(l.items.size(), 3u);
    constexpr int kTransformsItem = 12;
    const auto [h, v] = toolJournalItem(l, kTransformsItem);

    std::filesystem::create_directories(user.file("Drawings"));
    const std::string fixture = user.file("Drawings/Fixture.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-lights", fixture}, user).exitCode, 0);
    const std::vector<DumpedLight> before = lightsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", fixture}, user).out);
    ASSERT_EQ(before.size(), 6u) << "a light of each kind";

    // Translate from column 100 to 160 along row 100, then a quarter turn
    // about the pixel (100, 100).
    const std::string move = toolJournalSubPaletteChoice(h, v, 0) + clicks(l, {{100, 100}, {160, 100}});
    const std::string turn = toolJournalSubPaletteChoice(h, v, 1) + clicks(l, {{100, 100}, {160, 100}, {100, 40}});
    const struct {
        const char* name;
        std::string steps;
        bool turned;
    } cases[] = {
        {"MovedAndTurned", move + turn, true},
        {"TurnUndone", move + turn + AppMenuChoice(130, 1), false},
        {"TurnRedone", move + turn + AppMenuChoice(130, 1) + AppMenuChoice(130, 2), true},
    };
    const auto a = l.model(100, 100), b = l.model(160, 100);
    const double dx = b.first - a.first, dy = b.second - a.second;
    const P3 c{a.first, a.second, 0};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<DumpedLight> after =
            lightsOf(toolJournalPlay(user, AppMenuChoice(130, 11) + k.steps, k.name, "write-lights"));
        ASSERT_EQ(after.size(), before.size());
        // The turn's sense follows the clicks; either quarter is a turn.
        int sense = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(before[i].kind);
            EXPECT_EQ(after[i].kind, before[i].kind);
            EXPECT_EQ(after[i].fields, before[i].fields) << "every other field as it was";
            ASSERT_EQ(after[i].points.size(), before[i].points.size());
            for (size_t j = 0; j < after[i].points.size(); ++j) {
                const P3 p{before[i].points[j].x + dx, before[i].points[j].y + dy, before[i].points[j].z};
                const P3 q = after[i].points[j];
                P3 want = p;
                if (k.turned) {
                    const double rx = p.x - c.x, ry = p.y - c.y;
                    if (sense == 0) sense = std::fabs(q.x - (c.x - ry)) + std::fabs(q.y - (c.y + rx)) < 1e-6 ? 1 : -1;
                    want = P3{c.x - sense * ry, c.y + sense * rx, p.z};
                }
                EXPECT_NEAR(q.x, want.x, 1e-6);
                EXPECT_NEAR(q.y, want.y, 1e-6);
                EXPECT_NEAR(q.z, want.z, 1e-9);
            }
        }
        // The area light's normal: square to its face and turned with it,
        // and each normal tip one unit out along it.
        const DumpedLight& area = after.back();
        ASSERT_EQ(area.kind, 6);
        const P3 n = area.normal;
        const P3 want = k.turned ? P3{double(sense), 0, 0} : P3{0, -1, 0};
        EXPECT_NEAR(n.x, want.x, 1e-9);
        EXPECT_NEAR(n.y, want.y, 1e-9);
        EXPECT_NEAR(n.z, want.z, 1e-9);
        ASSERT_EQ(area.points.size(), 8u);
        for (size_t j = 0; j < 4; ++j) {
            EXPECT_NEAR(area.points[j + 4].x - area.points[j].x, n.x, 1e-6);
            EXPECT_NEAR(area.points[j + 4].y - area.points[j].y, n.y, 1e-6);
            EXPECT_NEAR(area.points[j + 4].z - area.points[j].z, n.z, 1e-6);
        }
    }
}
