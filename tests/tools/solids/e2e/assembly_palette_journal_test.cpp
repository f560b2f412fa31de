// The assembly palette through the running program: Window item 9 shows it
// and hides it again, and a click on each of its four items makes its tool
// the current one, which asks for its first pick; the mate tool takes the
// face under the pointer.
#include <gtest/gtest.h>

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
    const SolidsLayout l = solidsLayoutOf(user);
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
