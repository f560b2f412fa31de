// Materials and document render settings through the running program: a
// journal opens a saved drawing of two blocks (written by the helper through
// the render utilities), the first with a main material and a face material,
// and a document with its sun, environment map and wireframe settings on. It
// gives the first block's material to the second with the eye dropper, or
// copies and pastes the first block, or removes one material from the design
// explorer's row menu; then undoes and redoes as the case says, saves and
// quits. The saved document is read back entity by entity, and opened and
// saved once more by the program to show that it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"
#include "../../tools/curves/e2e/tool_journal_support.h"
#include "render_journal_support.h"

using namespace app_testing;
using render_journal::materialOf;
using render_journal::ownerOf;

namespace {

constexpr long kEditMenu = 130, kFileMenu = 129, kWindowMenu = 138;
constexpr long kUndo = 1, kRedo = 2, kCopy = 5, kPaste = 7, kSelectAll = 11, kSave = 5, kQuit = 22;

// The fixture's materials as the dump prints them from the material on:
// "Metals.Gold" on the whole block, "Plastic.GlossyRed" on its top face.
const std::string kGold = " material main 1 shaders \"plain\" \"mirror\" \"none\" \"none\" diffuse 0.5 faces";
const std::string kRedOnTop = " material main 0 shaders \"plain\" \"plastic\" \"none\" \"none\" diffuse 0.7 faces 6";
// The document's render settings as the fixture writes them.
const std::string kSettings = " settings sun 1 lat 50 lon 8 zone 1 date 2024 6 21 14:30 city 0 north 0 1 0 envmap 1"
                              " type 6 automatic 0 image \"sky.png\" wireframe 1 edges 0 weights 1 1";

std::string settingsOf(const std::string& line)
{
    const auto at = line.find(" settings ");
    return at == std::string::npos ? std::string() : line.substr(at);
}

// The materials of the dump by the solid they hang on.
std::map<int, std::multiset<std::string>> materialsByOwner(const std::vector<std::string>& dump)
{
    std::map<int, std::multiset<std::string>> out;
    for (const std::string& l : AppLinesStarting(dump, "34 ")) out[ownerOf(l)].insert(materialOf(l));
    return out;
}

std::vector<std::string> dumpOf(const AppUser& user, const std::string& drawing)
{
    return AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
}

// Runs the program on the drawing with the journal; it must end by itself.
void play(const AppUser& user, const std::string& journal, const std::string& drawing)
{
    const std::string path = user.file("render_settings.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

// A fresh fixture in the user's drawings folder, and its dump.
std::string freshFixture(const AppUser& user, std::vector<std::string>& dump)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/RenderSettings.ke");
    std::filesystem::remove(drawing);
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-render-settings-solids", drawing}, user);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    dump = dumpOf(user, drawing);
    return drawing;
}

// The fixture as written: both materials on the first block's history
// container, the settings once.
void expectFixture(const std::vector<std::string>& dump)
{
    const auto materials = materialsByOwner(dump);
    ASSERT_EQ(materials.size(), 1u) << "one solid dressed";
    EXPECT_GE(materials.begin()->first, 0) << "on a solid";
    EXPECT_EQ(materials.begin()->second, (std::multiset<std::string>{kGold, kRedOnTop}));
    const std::vector<std::string> settings = AppLinesStarting(dump, "35 ");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settingsOf(settings[0]), kSettings);
}

// The saved drawing opened once more by the program, everything selected,
// saved and quit: it reads, and it reads as it was written.
void expectReopens(const AppUser& user, const std::string& drawing, const std::vector<std::string>& saved)
{
    ASSERT_NO_FATAL_FAILURE(play(user, AppMenuChoice(kEditMenu, kSelectAll) + AppMenuChoice(kFileMenu, kSave) +
                                           AppMenuChoice(kFileMenu, kQuit),
                                 drawing));
    EXPECT_EQ(dumpOf(user, drawing), saved) << "the program reads back what it saved";
}

std::string undoRedo(int undos, int redos)
{
    std::string out;
    for (int i = 0; i < undos; ++i) out += AppMenuChoice(kEditMenu, kUndo);
    for (int i = 0; i < redos; ++i) out += AppMenuChoice(kEditMenu, kRedo);
    return out;
}

const std::string kSaveAndQuit = AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kFileMenu, kQuit);

struct StepCase {
    const char* name;
    int undos, redos;
    bool done; // what the step did is in the saved document
};
const StepCase kStepCases[] = {
    {"done", 0, 0, true},
    {"done, then undone", 1, 0, false},
    {"done, undone, then redone", 1, 1, true},
};

} // namespace

TEST(RenderSettingsJournal, TheEyeDropperGivesTheFirstBlocksMaterialToTheSecondAndUndoTakesItBack)
{
    using namespace tool_journal;
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_TRUE(l.mapped);
    ASSERT_GE(l.items.size(), 2u);
    // The selection tool heads the tools palette, a row above its item 1.
    const auto [selectH, selectV] = toolJournalItem(l, 0);
    // A front edge of each block: (1, 0) of the first, (-3, 0) of the second.
    const auto [firstH, firstV] = toolJournalPixel(l, 1, 0);
    const auto [secondH, secondV] = toolJournalPixel(l, -3, 0);
    for (const auto& [h, v] : {std::pair<long, long>{firstH, firstV}, {secondH, secondV}}) {
        ASSERT_GT(h, l.left);
        ASSERT_LT(h, l.right);
        ASSERT_GT(v, l.top);
        ASSERT_LT(v, l.bottom);
    }
    constexpr int kSelectOption = 0, kEyeDropOption = 1;
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> before;
        const std::string drawing = freshFixture(user, before);
        ASSERT_NO_FATAL_FAILURE(expectFixture(before));
        const int dressed = materialsByOwner(before).begin()->first;

        // The source, then the target; choosing the selection tool ends the
        // eye dropper.
        const std::string journal = toolJournalSubPaletteChoice(selectH, selectV, kEyeDropOption) +
                                    AppClickAt(firstH, firstV) + AppClickAt(secondH, secondV) +
                                    toolJournalSubPaletteChoice(selectH, selectV, kSelectOption) +
                                    undoRedo(c.undos, c.redos) + kSaveAndQuit;
        ASSERT_NO_FATAL_FAILURE(play(user, journal, drawing));

        const std::vector<std::string> after = dumpOf(user, drawing);
        const auto materials = materialsByOwner(after);
        ASSERT_TRUE(materials.count(dressed)) << "the source keeps its materials";
        EXPECT_EQ(materials.at(dressed), (std::multiset<std::string>{kGold, kRedOnTop}));
        if (c.done) {
            ASSERT_EQ(materials.size(), 2u) << "the second block has a material of its own";
            for (const auto& [owner, list] : materials) {
                EXPECT_GE(owner, 0) << "on a solid";
                if (owner != dressed) {
                    EXPECT_EQ(list, std::multiset<std::string>{kGold}) << "the main material only, not the face's";
                }
            }
        } else {
            EXPECT_EQ(materials.size(), 1u) << "the second block has no material again";
        }
        ASSERT_EQ(AppLinesStarting(after, "35 ").size(), 1u);
        EXPECT_EQ(settingsOf(AppLinesStarting(after, "35 ")[0]), kSettings) << "the settings as they were";
        EXPECT_EQ(AppLinesStarting(after, "4 120 ").size(), 2u);
        ASSERT_NO_FATAL_FAILURE(expectReopens(user, drawing, after));
    }
}

TEST(RenderSettingsJournal, APastedCopyOfTheDressedBlockCarriesBothMaterialsAndUndoTakesTheWholePasteBack)
{
    using namespace tool_journal;
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_TRUE(l.mapped);
    const auto [firstH, firstV] = toolJournalPixel(l, 1, 0);
    const struct {
        const char* name;
        std::string selection;
        size_t blocks; // pasted
    } selections[] = {
        {"the dressed block picked alone", AppClickAt(firstH, firstV), 1},
        // The document's render settings are no object of its own to copy.
        {"everything selected", AppMenuChoice(kEditMenu, kSelectAll), 2},
    };
    for (const auto& s : selections) {
        for (const StepCase& c : kStepCases) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            std::vector<std::string> before;
            const std::string drawing = freshFixture(user, before);
            ASSERT_NO_FATAL_FAILURE(expectFixture(before));
            const int dressed = materialsByOwner(before).begin()->first;

            const std::string journal = s.selection + AppMenuChoice(kEditMenu, kCopy) +
                                        AppMenuChoice(kEditMenu, kPaste) + undoRedo(c.undos, c.redos) + kSaveAndQuit;
            ASSERT_NO_FATAL_FAILURE(play(user, journal, drawing));

            const std::vector<std::string> after = dumpOf(user, drawing);
            const auto materials = materialsByOwner(after);
            ASSERT_TRUE(materials.count(dressed)) << "the copied block keeps its materials";
            EXPECT_EQ(materials.at(dressed), (std::multiset<std::string>{kGold, kRedOnTop}));
            if (c.done) {
                EXPECT_EQ(AppLinesStarting(after, "4 120 ").size(), 2 + s.blocks);
                EXPECT_EQ(AppLinesStarting(after, "4 53 ").size(), 2u)
                    << "the pasted dressed block has a history container of its own, the bare one none";
                ASSERT_EQ(materials.size(), 2u) << "the pasted dressed block has materials of its own";
                for (const auto& [owner, list] : materials) {
                    EXPECT_GE(owner, 0) << "on a solid";
                    EXPECT_EQ(list, (std::multiset<std::string>{kGold, kRedOnTop})) << "the main one and the face's";
                }
            } else {
                EXPECT_EQ(after, before) << "undo takes the whole paste back";
            }
            ASSERT_EQ(AppLinesStarting(after, "35 ").size(), 1u) << "the document keeps one set of render settings";
            EXPECT_EQ(settingsOf(AppLinesStarting(after, "35 ")[0]), kSettings);
            ASSERT_NO_FATAL_FAILURE(expectReopens(user, drawing, after));
        }
    }
}

namespace {

// The rows of the design explorer's Feature Tree tab whose label starts
// with `label`: their screen points and the place of the removal in their
// menu.
struct ExplorerRow {
    long h = 0, v = 0, remove = 0;
};
std::vector<ExplorerRow> explorerRows(const std::string& out, const std::string& label, long& windowItem)
{
    std::vector<ExplorerRow> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "windowitem") fields >> windowItem;
        if (word != "row" || line.compare(4, label.size(), label) != 0) continue;
        const auto at = line.find(' ', 4 + label.size());
        if (at == std::string::npos) continue;
        ExplorerRow r;
        std::string suppress, remove;
        long suppressAt = 0;
        std::istringstream(line.substr(at)) >> r.h >> r.v >> suppress >> suppressAt >> remove >> r.remove;
        if (remove == "remove") rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(RenderSettingsJournal, RemovingAMaterialFromItsExplorerRowLeavesTheOtherAndUndoBringsItBack)
{
    constexpr long kControl = 0x1000, kMenuSelect = 22226, kRowMenu = 200;
    const struct {
        const char* row;
        std::string removed, kept;
    } removals[] = {
        {"Render Properties_Plastic.GlossyRed", kRedOnTop, kGold},
        {"Render Properties_Metals.Gold", kGold, kRedOnTop},
    };
    for (const auto& r : removals) {
        for (const StepCase& c : kStepCases) {
            SCOPED_TRACE(std::string(r.row) + ", " + c.name);
            // A user of its own: the explorer shown at the end of one
            // session shows at the start of the next.
            AppUser user;
            std::vector<std::string> before;
            const std::string drawing = freshFixture(user, before);
            ASSERT_NO_FATAL_FAILURE(expectFixture(before));
            const int dressed = materialsByOwner(before).begin()->first;

            const AppRun laidOut = AppRunProgram(KESTRO_APP_HELPER, {"feature-rows", drawing}, user);
            ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;
            long windowItem = -1;
            const std::vector<ExplorerRow> rows = explorerRows(laidOut.out, r.row, windowItem);
            ASSERT_GT(windowItem, 0) << laidOut.out;
            ASSERT_FALSE(rows.empty()) << laidOut.out;
            const ExplorerRow row = rows.front();
            ASSERT_GT(row.remove, 0) << "the row's menu offers the removal\n" << laidOut.out;

            // The row's menu opens on the Control-click's press and takes
            // the next journal record as its choice.
            const long h = row.h, v = row.v;
            const std::string journal = AppMenuChoice(kEditMenu, kSelectAll) + AppMenuChoice(kWindowMenu, windowItem) +
                                        AppClickAt(h, v) + AppJournalEvent(kJournalMouseDown, 0, kControl, h, v) +
                                        AppJournalEvent(kMenuSelect, (kRowMenu << 16) | row.remove, 0, h, v) +
                                        AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kControl, h, v) +
                                        AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1) +
                                        undoRedo(c.undos, c.redos) + kSaveAndQuit;
            ASSERT_NO_FATAL_FAILURE(play(user, journal, drawing));

            const std::vector<std::string> after = dumpOf(user, drawing);
            const auto materials = materialsByOwner(after);
            ASSERT_EQ(materials.size(), 1u) << "only the dressed block has materials";
            ASSERT_TRUE(materials.count(dressed));
            if (c.done)
                EXPECT_EQ(materials.at(dressed), std::multiset<std::string>{r.kept}) << "the other one stays";
            else
                EXPECT_EQ(materials.at(dressed), (std::multiset<std::string>{r.removed, r.kept})) << "both again";
            ASSERT_EQ(AppLinesStarting(after, "35 ").size(), 1u);
            EXPECT_EQ(settingsOf(AppLinesStarting(after, "35 ")[0]), kSettings) << "the settings as they were";
            ASSERT_NO_FATAL_FAILURE(expectReopens(user, drawing, after));
        }
    }
}
