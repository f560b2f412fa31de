// The assembly palette through the running program: Window item 9 shows it
// and hides it again, and a click on each of its four items makes its tool
// the current one, which asks for its first pick; the mate tool takes the
// face under the pointer; the mate and align tools place a block against a
// plate, with a typed offset, undo, a repeated pick and Option held.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr long kAssemblyWindowItem = 9;

struct AssemblyItem {
    long h = 0, v = 0;
    std::string name;
};

std::vector<AssemblyItem> assemblyItemsOf(const AppUser& user)
{
    std::vector<AssemblyItem> items;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        int index = 0;
        AssemblyItem item;
        fields >> word;
        if (word != "assembly") continue;
        fields >> index >> item.h >> item.v;
        std::getline(fields, item.name);
        if (!item.name.empty() && item.name[0] == ' ') item.name.erase(0, 1);
        items.push_back(item);
    }
    return items;
}

// The tool and the prompt line's instruction at the end of the journal.
std::pair<int, std::string> played(const AppUser& user, const std::string& journal, const std::string& name)
{
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"play-solids", path}, user, 120);
    if (run.timedOut || run.exitCode != 0) return {-1, run.err};
    std::istringstream in(run.out);
    std::string line, prompt;
    int tool = 0, item = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "tool") fields >> tool >> item;
        if (word == "prompt") {
            std::getline(fields, prompt);
            if (!prompt.empty() && prompt[0] == ' ') prompt.erase(0, 1);
        }
    }
    return {tool, prompt};
}

TEST(AssemblyPaletteJournal, EveryItemOfThePaletteShownByWindowItemNineRunsItsTool)
{
    AppUser user;
    const std::vector<AssemblyItem> items = assemblyItemsOf(user);
    ASSERT_EQ(items.size(), 4u);
    const std::string names[4] = {"Connection", "Mate", "Align", "Insert"};
    const std::string prompts[4] = {
        "Connection: Select the part to move",
        "Mate: Select a planar face of the part to move",
        "Align: Select a face of the part to move",
        "Insert: Select the cylindrical face of the part to insert",
    };
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(items[i].name, names[i]);
        const auto [tool, prompt] =
            played(user, AppMenuChoice(kWindowMenu, kAssemblyWindowItem) + AppClickAt(items[i].h, items[i].v),
                   "Assembly" + std::to_string(i));
        EXPECT_EQ(tool, 201) << prompt;
        EXPECT_EQ(prompt, prompts[i]);
    }
}

TEST(AssemblyPaletteJournal, WindowItemNineAgainHidesThePalette)
{
    AppUser user;
    const std::vector<AssemblyItem> items = assemblyItemsOf(user);
    ASSERT_EQ(items.size(), 4u);
    // Shown, hidden: the click where Mate was falls on what lies below.
    const std::string toggled = AppMenuChoice(kWindowMenu, kAssemblyWindowItem) +
                                AppMenuChoice(kWindowMenu, kAssemblyWindowItem) + AppClickAt(items[1].h, items[1].v);
    const auto [tool, prompt] = played(user, toggled, "Hidden");
    EXPECT_NE(tool, 201) << prompt;
    EXPECT_NE(prompt, "Mate: Select a planar face of the part to move");
}

// The mate tool on a typed block: a click on its top face picks that face
// (not the chooser of the faces under the pointer), and the tool asks for
// the part to mate it against.
TEST(AssemblyPaletteJournal, AClickOnABlocksTopFaceIsTheMatesFirstPick)
{
    AppUser user;
    const std::vector<AssemblyItem> items = assemblyItemsOf(user);
    ASSERT_EQ(items.size(), 4u);
    const AppPaletteLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    constexpr int kPrimitives = 0, kBlockItem = 2;
    const std::string mate = AppMenuChoice(kWindowMenu, kSolidsItem) + itemChoice(l, kPrimitives, kBlockItem) +
                             pointerOverDrawing(d) + typedFields({"0", "0", "0", "10", "10", "10"}, 3) +
                             AppMenuChoice(kWindowMenu, kAssemblyWindowItem) + AppClickAt(items[1].h, items[1].v) +
                             clickModel(d, 1, 1);
    const auto [tool, prompt] = played(user, mate, "MatePick");
    EXPECT_EQ(tool, 201);
    EXPECT_EQ(prompt, "Mate: Select a planar face of the part to mate it against");
}

} // namespace

namespace {

// The shown solids of a saved document by sub-type: the centre of mass of
// each, as the helper prints them.
std::multimap<int, std::array<double, 3>> centresOf(const AppUser& user, const std::string& name)
{
    std::multimap<int, std::array<double, 3>> out;
    std::istringstream in(
        AppRunProgram(KESTRO_APP_HELPER, {"centres", user.file("Drawings/" + name + ".ke")}, user).out);
    std::string word;
    while (in >> word) {
        if (word != "centre") continue;
        int id = 0, subType = 0;
        std::array<double, 3> g{};
        in >> id >> subType >> g[0] >> g[1] >> g[2];
        out.emplace(subType, g);
    }
    return out;
}

// The mate and align tools on "write-assembly-parts" (a 4 x 4 x 1 plate
// standing on the origin, the part held fixed, and a 2-unit block standing
// on (-6, 2, 0)), picked from above: the block's top face first, then the
// plate's. A mate turns the block over onto the plate's top, z from 1 to
// 3; an align lays the block's top in the plate's, z from -1 to 1; an
// offset moves the block that far along the plate's normal.
TEST(AssemblyJournals, EachToolPlacesTheBlockAgainstThePlateAndItsOffsetAndUndoFollow)
{
    AppUser user;
    const std::vector<AssemblyItem> items = assemblyItemsOf(user);
    ASSERT_EQ(items.size(), 4u);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    constexpr long kEditMenu = 130, kUndo = 1;
    constexpr int kMate = 1, kAlign = 2, kConstraint = 45, kInstance = 220, kBlock = 120;
    const std::string undo = AppMenuChoice(kEditMenu, kUndo);
    const std::string block = pickClickModel(d, -6, 2), plate = pickClickModel(d, 0, 0);
    const std::string optionStillHeld =
        AppJournalEvent(0, 0, kJournalButtonUp | kOptionHeld, d.left + 5, d.top + 5);
    struct Case {
        const char* what;
        int item;
        std::string steps; // after the tool's choice
        int subType;       // of the placed solid, 0 for none (the block back)
        double z;          // its centre's height
        double offset = 0; // the constraint's stored offset
    };
    const Case cases[] = {
        {"mate", kMate, block + plate, kConstraint, 2},
        {"the mate undone", kMate, block + plate + undo, 0, 1},
        // (A journal's 0 key chooses a layer: no leading 0 is typed.)
        {"an offset of 1.5 typed after the mate", kMate, block + plate + typedFields({"1.5"}, 0), kConstraint, 3.5, 1.5},
        {"the typed offset undone", kMate, block + plate + typedFields({"1.5"}, 0) + undo, kConstraint, 2},
        // The document is in inches: an offset typed in millimetres is
        // stored converted.
        {"an offset of 5 mm typed", kMate, block + plate + typedFields({"5mm"}, 0), kConstraint, 2 + 5 / 25.4, 5 / 25.4},
        // A second pick on the block: the note (answered), and the tool
        // starts again from its first pick.
        {"the block picked twice, then the plate", kMate,
         block + pickClickModel(d, -6.5, 2.5) + AppReturnKey() + block + plate, kConstraint, 2},
        // With Option held at the plate's face: the block's instance is
        // moved, the block hidden, and nothing ties them.
        // (Option is let go after the pick's wait for the release.)
        {"Option held at the plate's face", kMate, block + heldClickModel(d, 0, 0, kOptionHeld) + optionStillHeld,
         kInstance, 2},
        {"align", kAlign, block + plate, kConstraint, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Assembly" + std::to_string(n++);
        const std::string journal = AppMenuChoice(kWindowMenu, kAssemblyWindowItem) +
                                    AppClickAt(items[c.item].h, items[c.item].v) + pointerOverDrawing(d) + c.steps;
        std::string log;
        const std::string dump = playAndDump(user, journal, name, "write-assembly-parts", &log);
        SCOPED_TRACE(log);
        const auto centres = centresOf(user, name);
        const int shown = c.subType == 0 ? kBlock : c.subType;
        // The plate stays; the block is shown only when nothing was placed.
        EXPECT_EQ(centres.count(kBlock), c.subType == 0 ? 2u : 1u) << dump;
        EXPECT_EQ(centres.count(kConstraint), c.subType == kConstraint ? 1u : 0u) << dump;
        EXPECT_EQ(centres.count(kInstance), c.subType == kInstance ? 1u : 0u) << dump;
        bool found = false;
        for (auto [it, end] = centres.equal_range(shown); it != end; ++it) {
            const auto& g = it->second;
            if (std::fabs(g[0] + 6) > 1e-6) continue; // the plate
            found = true;
            EXPECT_NEAR(g[1], 2, 1e-6);
            EXPECT_NEAR(g[2], c.z, 1e-6);
        }
        EXPECT_TRUE(found) << dump;
        for (const DumpedSolid& s : solidsOf(dump)) {
            if (s.subType != kConstraint) continue;
            EXPECT_NEAR(s.volume, 8, 1e-6 * 8);
            ASSERT_FALSE(s.values.empty());
            EXPECT_NEAR(s.values[0], c.offset, 1e-12);
        }
    }
}

} // namespace
