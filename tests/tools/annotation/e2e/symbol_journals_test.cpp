// Symbols and hot buttons through the running program: journals show the
// symbol palette from Window item 7, place instances of a definition with
// one and with two points, choose, rename, delete and place definitions
// from the manager's list, open the manager with the Option key during a
// placement and start the in-place edit of a new definition from its New
// button, draw a member and leave by the exit button; the point tool's "HOT
// Button" mode makes a button from typed coordinates, and a click on a
// button steps the work layer. Each is checked on the saved document.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/curves/e2e/tool_journal_support.h"
#include "tools/solids/e2e/solids_journal_support.h"

using namespace tool_journal;
using solids_journal::rememberToolOptions;

namespace {

constexpr long kOptionHeld = 0x0800;
// The line tool's item of the tools palette and its point sub-item.
constexpr int kLineItem = 1;
constexpr int kPointOption = 5;
const std::string kUndo = AppMenuChoice(130, 1);

// A symbol of the dump: its sub-kind (1 a definition, 2 an instance), name,
// scale, angle, mirror, layer and owner kind, and the ids it links to (a
// definition's members, an instance's definition); its id and points.
struct SavedSymbol {
    int kind = 0;
    std::string name;
    double scale[3] = {0, 0, 0};
    double angle = 0;
    int mirror = -1;
    unsigned layer = 0;
    int owner = -1;
    std::vector<int> links;
    std::vector<std::array<double, 3>> points;
};

std::vector<SavedSymbol> savedSymbols(const std::string& dump)
{
    std::vector<SavedSymbol> out;
    static const std::regex line(
        "symbol kind ([0-9]+) name \"([^\"]*)\" scale ([^ ]+) ([^ ]+) ([^ ]+) angle ([^ ]+) mirror ([0-9]+) "
        "layer ([0-9]+) owner ([0-9]+) parents((?: [0-9]+)*)");
    std::istringstream in(dump);
    std::string row;
    while (std::getline(in, row)) {
        std::smatch m;
        if (!std::regex_search(row, m, line)) continue;
        SavedSymbol s;
        s.kind = std::stoi(m[1]);
        s.name = m[2];
        for (int i = 0; i < 3; ++i) s.scale[i] = std::stod(m[3 + i]);
        s.angle = std::stod(m[6]);
        s.mirror = std::stoi(m[7]);
        s.layer = static_cast<unsigned>(std::stoul(m[8]));
        s.owner = std::stoi(m[9]);
        std::istringstream ids(m[10].str());
        for (int id; ids >> id;) s.links.push_back(id);
        s.points = AppEntitiesOf(row).front().points;
        out.push_back(s);
    }
    return out;
}

// The dump's lines of a kind ("type sub-kind"), whole.
std::vector<std::string> rowsOf(const std::string& dump, const std::string& head)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string row;
    while (std::getline(in, row))
        if (row.rfind(head + " ", 0) == 0) out.push_back(row);
    return out;
}

// Where the symbol palette's items and the manager's buttons stand, and the
// Window menu's place of item 7, as the helper prints them.
struct SymbolLayout {
    long windowItem = -1;
    std::map<int, std::pair<long, long>> items;
    std::map<std::string, std::pair<long, long>> buttons;
};

SymbolLayout symbolLayout(const AppUser& user)
{
    SymbolLayout out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"symbol-layout"}, user).out);
    std::string word;
    while (in >> word) {
        if (word == "windowitem") {
            in >> out.windowItem;
        } else if (word == "symbolitem") {
            int i = 0;
            long h = 0, v = 0;
            in >> i >> h >> v;
            out.items[i] = {h, v};
        } else {
            long h = 0, v = 0;
            in >> h >> v;
            out.buttons[word] = {h, v};
        }
    }
    return out;
}

class SymbolJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(l.mapped) << "the drawing's model points";
        ASSERT_GT(l.right, l.left);
        ASSERT_GT(s.windowItem, 0) << "Window item 7";
        ASSERT_EQ(s.items.size(), 2u) << "the symbol palette's two items";
        for (const char* b : {"new", "edit", "delete", "ok"}) ASSERT_EQ(s.buttons.count(b), 1u) << b;
    }
    std::string clickIn(long x, long y) const { return AppClickAt(l.left + x, l.top + y); }
    // A click that waits for the button to come up (a placement's point,
    // the exit button, a hot button): the press, then the pointer resting
    // with the button up. (A separate release event after it is read as a
    // second click while a journal plays.)
    std::string pointAt(long x, long y) const
    {
        const long h = l.left + x, v = l.top + y;
        return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h, v);
    }
    // The selection tool: the placement's wait ends before menu commands.
    std::string selectionTool() const
    {
        const auto [h, v] = toolJournalItem(l, 1);
        const auto [h2, v2] = toolJournalItem(l, 2);
        return AppClickAt(h, v - (v2 - v));
    }
    std::string symbolItem(int i) const { return AppClickAt(s.items.at(i).first, s.items.at(i).second); }
    std::string button(const std::string& name) const
    {
        return AppClickAt(s.buttons.at(name).first, s.buttons.at(name).second);
    }
    // Window item 7 shows the symbol palette.
    std::string symbolPalette() const { return AppMenuChoice(138, s.windowItem); }
    // The Option key pressed and let go with the pointer in the drawing.
    std::string optionKey() const
    {
        const long h = l.left + 250, v = l.top + 250;
        return AppJournalEvent(0, 0, kJournalButtonUp | kOptionHeld, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp | kOptionHeld, h + 1, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
    }
    // A line drawn with the line tool between two drawing pixels.
    std::string line(long x0, long y0, long x1, long y1) const
    {
        const auto tool = toolJournalItem(l, kLineItem);
        return AppClickAt(tool.first, tool.second) + clickIn(x0, y0) + clickIn(x1, y1);
    }
    std::string layers(const std::string& name) const
    {
        return AppRunProgram(KESTRO_APP_HELPER, {"layers", user.file("Drawings/" + name + ".ke")}, user).out;
    }

    AppUser user;
    AppDrawingLayout l = toolJournalLayout(user);
    SymbolLayout s = symbolLayout(user);
};

// ------------------------------------------------------------ placement

TEST_F(SymbolJournal, PlacingWithOneAndWithTwoPointsMakesInstancesOfTheCurrentDefinition)
{
    // Item 1 chosen while the one-point placement waits for its next point
    // goes on with two points.
    const std::string journal =
        symbolPalette() + symbolItem(0) + pointAt(200, 150) + symbolItem(1) + pointAt(300, 150) + pointAt(350, 200) +
        selectionTool();
    const std::string dump = toolJournalPlay(user, journal, "Placed", "write-symbol");
    const std::vector<SavedSymbol> symbols = savedSymbols(dump);
    ASSERT_EQ(symbols.size(), 3u) << dump;
    const SavedSymbol& def = symbols[0];
    EXPECT_EQ(def.kind, 1);
    EXPECT_EQ(def.name, "bolt");
    ASSERT_EQ(def.links.size(), 1u) << "its one member";
    ASSERT_FALSE(symbols[1].links.empty());
    const int definitionId = symbols[1].links[0];
    for (size_t i = 1; i < 3; ++i) {
        const SavedSymbol& in = symbols[i];
        EXPECT_EQ(in.kind, 2) << i;
        EXPECT_EQ(in.name, "bolt") << "an instance carries its definition's name";
        EXPECT_EQ(in.scale[0], 1);
        EXPECT_EQ(in.scale[1], 1);
        EXPECT_EQ(in.scale[2], 1);
        EXPECT_EQ(in.angle, 0);
        EXPECT_EQ(in.mirror, 0);
        EXPECT_EQ(in.owner, 0) << "an instance is free";
        ASSERT_EQ(in.links.size(), 1u) << "linked to its definition";
        EXPECT_EQ(in.links[0], definitionId);
    }
    EXPECT_EQ(symbols[1].points.size(), 1u) << "the one-point instance";
    EXPECT_EQ(symbols[2].points.size(), 2u) << "the two-point instance";
    // Where the first was clicked, as the drawing maps the pixel (snapped
    // to the grid at most).
    const auto at = l.model(200, 150);
    const double pixel = std::fabs(l.x100 - l.x0) / 100.0;
    ASSERT_FALSE(symbols[1].points.empty());
    EXPECT_NEAR(symbols[1].points[0][0], at.first, 20 * pixel) << dump;
    EXPECT_NEAR(symbols[1].points[0][1], at.second, 20 * pixel) << dump;
}

TEST_F(SymbolJournal, EachPlacementIsOneUndoCommand)
{
    const std::string place =
        symbolPalette() + symbolItem(0) + pointAt(200, 150) + symbolItem(1) + pointAt(300, 150) + pointAt(350, 200) +
        selectionTool();
    const std::vector<SavedSymbol> once = savedSymbols(toolJournalPlay(user, place + kUndo, "UndoneOnce", "write-symbol"));
    ASSERT_EQ(once.size(), 2u) << "the two-point instance taken back";
    EXPECT_EQ(once[1].points.size(), 1u);
    const std::vector<SavedSymbol> twice =
        savedSymbols(toolJournalPlay(user, place + kUndo + kUndo, "UndoneTwice", "write-symbol"));
    ASSERT_EQ(twice.size(), 1u) << "both taken back, the definition kept";
    EXPECT_EQ(twice[0].kind, 1);
}

// ------------------------------------------------------------ the manager's list

TEST_F(SymbolJournal, TheManagersListChoosesRenamesDeletesAndPlacesTheChosenDefinition)
{
    for (const char* b : {"rename", "renametext", "row0", "row1", "row2"}) ASSERT_EQ(s.buttons.count(b), 1u) << b;
    // The manager opened by the Option key while a one-point placement waits.
    std::string journal = symbolPalette() + symbolItem(0) + optionKey();
    // "nut", the second row, chosen and renamed "washer".
    journal += button("row1") + button("renametext") + AppTypedText("washer") + button("rename");
    // "bolt", which has an instance: Delete asks first, Return agrees.
    journal += button("row0") + button("delete") + AppReturnKey();
    // "pin", now the second row, without instances: Delete asks nothing.
    journal += button("row1") + button("delete");
    // "washer", the row left, chosen; Ok goes back to the placement, which
    // places the chosen definition.
    journal += button("row0") + button("ok") + pointAt(200, 150) + selectionTool();
    const std::string dump = toolJournalPlay(user, journal, "Managed", "write-symbols");
    std::vector<SavedSymbol> definitions, instances;
    for (const SavedSymbol& sym : savedSymbols(dump)) (sym.kind == 1 ? definitions : instances).push_back(sym);
    ASSERT_EQ(definitions.size(), 1u) << "bolt and pin deleted\n" << dump;
    EXPECT_EQ(definitions[0].name, "washer") << "nut renamed";
    ASSERT_EQ(instances.size(), 1u) << "bolt's instance went with it; one placed\n" << dump;
    EXPECT_EQ(instances[0].name, "washer") << "the chosen definition placed";
    ASSERT_EQ(instances[0].points.size(), 1u);
    const auto at = l.model(200, 150);
    const double pixel = std::fabs(l.x100 - l.x0) / 100.0;
    EXPECT_NEAR(instances[0].points[0][0], at.first, 20 * pixel) << dump;
    EXPECT_NEAR(instances[0].points[0][1], at.second, 20 * pixel) << dump;
}

// ------------------------------------------------------------ the manager's New and the in-place edit

class SymbolEditJournal : public SymbolJournal {
protected:
    // A line drawn first (the command Undo reaches after the edit), the
    // one-point placement, the Option key, the manager's New, a line drawn
    // during the edit, then the click that ends it.
    std::string edit(long exitX, long exitY) const
    {
        return line(60, 60, 160, 60) + symbolPalette() + symbolItem(0) + optionKey() + button("new") +
               line(200, 200, 300, 200) + pointAt(exitX - l.left, exitY - l.top);
    }
};

TEST_F(SymbolEditJournal, NewMakesADefinitionWhoseMembersAreTheLinesDrawnInTheEdit)
{
    const std::string before = toolJournalPlay(user, "", "Before", "write-empty");
    ASSERT_NE(before, "no document");
    const std::string layersBefore = layers("Before");
    const std::string dump = toolJournalPlay(user, edit(l.right - 41, l.bottom - 41) + kUndo, "Edited", "write-empty");
    const std::vector<SavedSymbol> symbols = savedSymbols(dump);
    ASSERT_EQ(symbols.size(), 1u) << dump;
    const SavedSymbol& def = symbols[0];
    EXPECT_EQ(def.kind, 1);
    EXPECT_TRUE(std::regex_match(def.name, std::regex("[A-Za-z]+_[0-9]+"))) << "the type name and the id: " << def.name;
    ASSERT_EQ(def.links.size(), 1u) << "one member\n" << dump;
    ASSERT_EQ(def.points.size(), 1u);
    EXPECT_EQ(def.points[0][0], 0);
    EXPECT_EQ(def.points[0][1], 0);
    EXPECT_EQ(def.points[0][2], 0);
    EXPECT_EQ(def.layer, 30000u) << "parked";
    EXPECT_EQ(def.owner, 1);
    // The line drawn during the edit is its one member, parked; the line
    // drawn before it was taken back by the Undo after the edit.
    const std::vector<std::string> lines = rowsOf(dump, "9 1");
    ASSERT_EQ(lines.size(), 1u) << "the member alone: the earlier line undone\n" << dump;
    EXPECT_NE(lines[0].find(" parked owner 1"), std::string::npos) << lines[0];
    // The layers shown and worked on as before the edit (the two symbol
    // layers the edit made come on top, hidden).
    const std::string layersAfter = layers("Edited");
    std::istringstream rows(layersBefore);
    int compared = 0;
    for (std::string row; std::getline(rows, row); ++compared)
        EXPECT_NE(layersAfter.find(row + "\n"), std::string::npos) << row << "\n" << layersAfter;
    EXPECT_GT(compared, 0) << layersBefore;
}

TEST_F(SymbolEditJournal, TheExitButtonEndsTheEditFromTheBandsAlongTheCornerSquare)
{
    struct Case {
        long x, y;
        const char* what;
    } cases[] = {
        {l.right - 8, l.bottom - 90, "the right band"},
        {l.right - 90, l.bottom - 8, "the bottom band"},
    };
    for (const Case& c : cases) {
        const std::string dump = toolJournalPlay(user, edit(c.x, c.y), "Exit", "write-empty");
        const std::vector<SavedSymbol> symbols = savedSymbols(dump);
        ASSERT_EQ(symbols.size(), 1u) << c.what << "\n" << dump;
        EXPECT_EQ(symbols[0].layer, 30000u) << c.what << ": the edit ended, the definition parked";
        // The line drawn before the edit stays loose, the one drawn in it is
        // the parked member.
        const std::vector<std::string> lines = rowsOf(dump, "9 1");
        ASSERT_EQ(lines.size(), 2u) << c.what << "\n" << dump;
        EXPECT_EQ(lines[0].find(" parked owner"), std::string::npos) << c.what;
        EXPECT_NE(lines[1].find(" parked owner 1"), std::string::npos) << c.what;
    }
}

// ------------------------------------------------------------ hot buttons

TEST_F(SymbolJournal, TheHotButtonModeMakesAButtonAtTypedCoordinates)
{
    // The point tool runs its "HOT Button" mode when the remembered mode is
    // 3; the layout run wrote the settings.
    ASSERT_TRUE(rememberToolOptions(user, {{"LastPointSelect", 3}}));
    const auto [h, v] = toolJournalItem(l, kLineItem);
    const std::string journal = toolJournalSubPaletteChoice(h, v, kPointOption) + AppTypedText("3") + AppTabKey() +
                                AppTypedText("4") + AppTabKey() + AppTypedText("0") + AppReturnKey();
    const std::string dump = toolJournalPlay(user, journal, "Button", "write-empty");
    const std::vector<std::string> buttons = rowsOf(dump, "28 0");
    ASSERT_EQ(buttons.size(), 1u) << dump;
    const std::vector<AppDumpedEntity> e = AppEntitiesOf(buttons[0]);
    ASSERT_EQ(e[0].points.size(), 1u);
    EXPECT_EQ(e[0].points[0][0], 3);
    EXPECT_EQ(e[0].points[0][1], 4);
    EXPECT_EQ(e[0].points[0][2], 0);
    EXPECT_NE(buttons[0].find("button \"HOT\" actions 0 view 0 layer \"main\""), std::string::npos) << buttons[0];
}

TEST_F(SymbolJournal, AClickOnAHotButtonStepsTheWorkLayer)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string dump = toolJournalPlay(user, pointAt(300, 200), "Clicked", "write-hot-button");
    ASSERT_EQ(rowsOf(dump, "28 0").size(), 1u) << dump;
    const std::string after = layers("Clicked");
    EXPECT_NE(after.find("layer second visible=1 work=1"), std::string::npos) << after;
}

} // namespace
