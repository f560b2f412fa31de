// The light palette through the running program: a journal shows the
// palette from the Window menu, places a distant, a spot, a point, a line
// and a rectangular area light with clicks in the drawing, sets the ambient
// light from the View menu (or only that) and saves; the saved lights are
// read back from the helper's dump, with and without the last command
// undone.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../curves/e2e/tool_journal_support.h"
#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

// Menu choices name an item by its position: the ambient light item (60)
// stands 36th in the View menu.
constexpr long kWindowMenu = 138, kLightPaletteItem = 6, kViewMenu = 132, kAmbientItem = 36, kEditMenu = 130;

// The light palette's item centres by item.
std::map<int, std::pair<long, long>> lightItemsOf(const AppUser& user)
{
    std::map<int, std::pair<long, long>> items;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        int item = 0;
        long h = 0, v = 0;
        if (fields >> word >> item >> h >> v && word == "lightitem") items[item] = {h, v};
    }
    return items;
}

struct SavedLight {
    int kind = -1;
    size_t points = 0;
    std::vector<std::pair<double, double>> xy;
    double intensity = -1;
    std::string line;
};

std::vector<SavedLight> lightsOf(const std::string& dump)
{
    std::vector<SavedLight> out;
    for (const std::string& line : AppLinesStarting(AppDumpLines(dump), "25 ")) {
        SavedLight l;
        l.line = line;
        std::sscanf(line.c_str(), "25 %d", &l.kind);
        for (size_t at = line.find(" ("); at != std::string::npos && at < line.find(" pen ");
             at = line.find(" (", at + 1)) {
            ++l.points;
            double x = 0, y = 0, z = 0;
            std::sscanf(line.c_str() + at, " (%lf %lf %lf)", &x, &y, &z);
            l.xy.emplace_back(x, y);
        }
        if (const size_t at = line.find(" intensity "); at != std::string::npos)
            std::sscanf(line.c_str() + at, " intensity %lf", &l.intensity);
        out.push_back(l);
    }
    return out;
}

} // namespace

TEST(LightToolsJournal, EachLightOfThePaletteAndTheAmbientLightAreSavedAndTheLastUndone)
{
    using namespace tool_journal;
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    const auto items = lightItemsOf(user);
    ASSERT_EQ(items.size(), 7u) << "the light palette's seven items";

    const auto at = [&](long x, long y) { return AppClickAt(l.left + x, l.top + y); };
    const auto tool = [&](int item) {
        const auto [h, v] = items.at(item);
        return AppJournalEvent(0, 0, app_testing::kJournalButtonUp, h, v) + AppClickAt(h, v);
    };
    std::string journal = AppMenuChoice(kWindowMenu, kLightPaletteItem);
    journal += tool(0) + at(60, 60) + at(160, 120);
    journal += tool(1) + at(80, 160) + at(200, 100);
    journal += tool(2) + at(120, 200);
    journal += tool(3) + at(40, 240) + at(220, 240);
    journal += tool(5) + at(60, 280) + at(200, 280) + at(200, 200);
    journal += AppMenuChoice(kViewMenu, kAmbientItem) + AppReturnKey();

    const struct {
        const char* name;
        std::string steps;
        std::vector<int> kinds;
        size_t materials;
    } cases[] = {
        {"AmbientOnly", AppMenuChoice(kViewMenu, kAmbientItem) + AppReturnKey(), {4}, 0},
        {"Placed", journal, {0, 2, 1, 5, 6, 4}, 2},
        {"AmbientUndone", journal + AppMenuChoice(kEditMenu, 1), {0, 2, 1, 5, 6}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dump = toolJournalPlay(user, c.steps, c.name);
        const std::vector<SavedLight> saved = lightsOf(dump);
        std::vector<int> kinds;
        for (const SavedLight& s : saved)
            kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.kinds);
        const std::map<int, size_t> points = {{0, 2}, {2, 2}, {1, 2}, {5, 2}, {6, 8}, {4, 2}};
        for (const SavedLight& s : saved) {
            EXPECT_EQ(s.points, points.at(s.kind)) << s.line;
            EXPECT_NEAR(s.intensity, s.kind == 4 ? 0.2 : 0.75, 1e-9) << s.line;
        }
        // Line and area lights glow through render properties of their own.
        EXPECT_EQ(AppLinesStarting(AppDumpLines(dump), "34 ").size(), c.materials);
        // The clicked points of the distant, spot and line lights.
        const std::map<size_t, std::vector<std::pair<long, long>>> clicked = {
            {0, {{60, 60}, {160, 120}}}, {1, {{80, 160}, {200, 100}}}, {3, {{40, 240}, {220, 240}}}};
        for (const auto& [index, pixels] : clicked) {
            if (index >= saved.size() || saved[index].kind == 4) continue;
            ASSERT_EQ(saved[index].xy.size(), pixels.size()) << saved[index].line;
            for (size_t i = 0; i < pixels.size(); ++i) {
                const auto want = l.model(pixels[i].first, pixels[i].second);
                EXPECT_NEAR(saved[index].xy[i].first, want.first, 1e-6) << saved[index].line;
                EXPECT_NEAR(saved[index].xy[i].second, want.second, 1e-6) << saved[index].line;
            }
        }
    }
}
