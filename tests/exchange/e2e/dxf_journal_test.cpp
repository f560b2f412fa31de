// File > Import and File > Export of DXF drawings through the running
// program and its journal: a drawing in millimetres that ezdxf writes comes
// in at an inch per 25.4 units on its layers, its block a symbol with its
// instance and its switched-off layer shown, and an undo after it saves an
// empty drawing; the export of a drawing of two layers, texts and a symbol
// at version item 3203 passes ezdxf's audit with the expected entities and
// the file read back into a new drawing gives the same entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

constexpr const char* kPython = "/usr/bin/python3";
const std::string kScripts = std::string(KESTRO_TEST_DATA) + "/dxf/";

std::string helper(const AppUser& user, const std::vector<std::string>& args)
{
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, args, user);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void runJournal(const AppUser& user, const std::string& journal, const std::vector<std::string>& documents = {})
{
    std::vector<std::string> args = {"--journal", journal};
    args.insert(args.end(), documents.begin(), documents.end());
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, args, user, 60);
    EXPECT_FALSE(session.timedOut) << "the program did not end: " << session.out << session.err
                                   << AppReadFile(user.tempFolder() + "Export.txt")
                                   << AppReadFile(user.tempFolder() + "Import.txt");
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

// Drawings/Plan.dxf from our ezdxf script; the DXF filter remembered for
// import with the drawing's units in millimetres (item 2), chosen in a
// document in inches (units item 0) as the untitled drawing is.
void preparePlan(const AppUser& user)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const AppRun made = AppRunProgram(kPython, {kScripts + "make_filter_journal_drawing.py", user.file("Drawings/Plan.dxf")}, user);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    exchange_journal::rememberDialogs(user, "[Import]\nCurFilter=*.DXF\n[*.DXF]\nCreateLayers=1\nKeepEmptyLayers=0\n"
                                            "DisplayAllLayers=1\nUnits=2\nDocumentUnits=0\n");
}

// Imports Plan.dxf into the untitled drawing, undoes once when asked, and
// saves as Drawings/<name>.ke; its path.
std::string importPlan(const AppUser& user, const std::string& name, bool undoFirst)
{
    preparePlan(user);
    const std::string journal = user.file(name + ".jnl");
    std::ofstream(journal) << exchange_journal::importAndSaveJournal("Plan.dxf", name, undoFirst);
    runJournal(user, journal);
    return user.file("Drawings/" + name + ".ke");
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9; }

int countOf(const std::vector<std::string>& lines, const std::string& line)
{
    return int(std::count(lines.begin(), lines.end(), line));
}

// What ezdxf finds in the export of the drawing "write-exchange-drawing"
// makes, at version item 3203.
void expectAuditedRooms(const AppUser& user, const std::string& exported)
{
    const AppRun audit = AppRunProgram(kPython, {kScripts + "audit.py", exported}, user);
    ASSERT_EQ(audit.exitCode, 0) << audit.err;
    const std::vector<std::string> lines = linesOf(audit.out);
    for (const char* fact : {"version AC1015", "audit errors 0 fixes 0", "count *Model_Space LINE 2",
                             "count *Model_Space CIRCLE 1", "count *Model_Space ARC 1", "count *Model_Space TEXT 2",
                             "count *Model_Space INSERT 2", "count bolt LINE 1"})
        EXPECT_EQ(countOf(lines, fact), 1) << fact << "\n" << audit.out;
    EXPECT_NE(audit.out.find("layer Walls "), std::string::npos) << audit.out;
    EXPECT_NE(audit.out.find("layer Doors "), std::string::npos) << audit.out;
}

}  // namespace

TEST(DxfJournal, ADrawingInMillimetresComesInOnItsLayersAtAnInchPer25Point4)
{
    AppUser user;
    const std::string saved = importPlan(user, "Imported", false);
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    const std::string dump = helper(user, {"dump", saved});
    const std::vector<AppDumpedEntity> entities = AppEntitiesOf(dump);
    // The lines of the drawing: (0,0)-(10,0) and (0,0)-(0,5) in inches.
    int lines = 0, circles = 0, texts = 0;
    for (const AppDumpedEntity& e : entities) {
        const auto& p = e.points;
        if (e.kind.rfind("9 ", 0) == 0 && p.size() == 2 && near(p[0][0], 0) && near(p[0][1], 0) &&
            ((near(p[1][0], 10) && near(p[1][1], 0)) || (near(p[1][0], 0) && near(p[1][1], 5))))
            ++lines;
        if (e.kind.rfind("10 ", 0) == 0 && !p.empty() && (near(p[0][0], 20) || near(p[0][0], 30))) ++circles;
        if (e.kind.rfind("5 ", 0) == 0) ++texts;
    }
    EXPECT_EQ(lines, 2) << dump;
    EXPECT_EQ(circles, 2) << dump;
    EXPECT_GE(texts, 1) << dump;
    EXPECT_NE(dump.find("text \"Plan\""), std::string::npos) << dump;
    EXPECT_NE(dump.find(" dimension "), std::string::npos) << dump;

    const std::vector<std::string> layered = linesOf(helper(user, {"entity-layers", saved}));
    EXPECT_EQ(countOf(layered, "9 1 Walls"), 2) << helper(user, {"entity-layers", saved});
    EXPECT_EQ(countOf(layered, "10 5 Doors"), 2);
    EXPECT_EQ(countOf(layered, "5 2 Doors"), 1);
    EXPECT_EQ(countOf(layered, "33 77 Walls"), 1);
    // The block "Door" and its one reference; the dimension's arrowhead is
    // a block of the drawing too, and a definition of its own.
    EXPECT_EQ(countOf(layered, "21 2 Doors"), 1);
    EXPECT_EQ(countOf(layered, "21 1 SymbolConLayer"), 2);
    EXPECT_NE(dump.find("name \"Door\""), std::string::npos) << dump;
    const std::string layers = helper(user, {"layers", saved});
    EXPECT_NE(layers.find("layer Walls visible=1"), std::string::npos) << layers;
    EXPECT_NE(layers.find("layer Doors visible=1"), std::string::npos) << layers;
}

TEST(DxfJournal, AnUndoAfterTheImportSavesAnEmptyDrawing)
{
    AppUser user;
    const std::string saved = importPlan(user, "Undone", true);
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    EXPECT_EQ(helper(user, {"dump", saved}), "");
}

TEST(DxfJournal, TheExportPassesTheAuditAndReadsBackAsTheSameDrawing)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Rooms.ke");
    helper(user, {"write-exchange-drawing", drawing});
    ASSERT_TRUE(std::filesystem::exists(drawing));
    const std::string before = helper(user, {"dump", drawing});
    // The remembered filter at version item 3 (3203); the line end the
    // dialog starts on, LF.
    exchange_journal::rememberDialogs(user, "[Export]\nCurFilter=*.DXF\n[*.DXF]\nExportVersion=3\n");
    const std::string exportJournal = user.file("export.jnl");
    std::ofstream(exportJournal) << AppMenuChoice(129, 10)  // File > Export
                                 << AppReturnKey()          // OK with the remembered filter
                                 << AppTypedText("Exported")  // the save dialog's name
                                 << AppReturnKey() << AppMenuChoice(129, 22);  // Quit: the drawing is unchanged
    runJournal(user, exportJournal, {drawing});
    const std::string exported = user.file("Drawings/Exported.dxf");
    ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
    const std::string bytes = AppReadFile(exported);
    EXPECT_NE(bytes.find("SECTION\n  2\nHEADER\n"), std::string::npos) << "LF line ends";
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    expectAuditedRooms(user, exported);
    EXPECT_EQ(helper(user, {"dump", drawing}), before) << "the export changed the drawing";

    // Read back into the untitled drawing of a fresh start, in inches.
    exchange_journal::rememberDialogs(user, "[Import]\nCurFilter=*.DXF\n[*.DXF]\nUnits=0\n");
    const std::string journal = user.file("readback.jnl");
    std::ofstream(journal) << exchange_journal::importAndSaveJournal("Exported.dxf", "ReadBack", false);
    runJournal(user, journal);
    const std::string readBack = user.file("Drawings/ReadBack.ke");
    ASSERT_TRUE(std::filesystem::exists(readBack)) << "nothing saved";
    // The drawing's own entities with their layers (the definition and its
    // member left out: the helper parks them, the import puts them on the
    // symbol layer and the block's layer); per entity its type, layer, line
    // pattern, first point and its second point or, for a circle or an arc,
    // its radius, to 1e-9.
    auto entitiesOf = [&](const std::string& path) {
        const std::vector<AppDumpedEntity> dumped = AppEntitiesOf(helper(user, {"dump", path}));
        const std::vector<std::string> layered = linesOf(helper(user, {"entity-layers", path}));
        EXPECT_EQ(dumped.size(), layered.size());
        std::vector<std::string> out;
        for (size_t i = 0; i < dumped.size() && i < layered.size(); ++i) {
            std::istringstream fields(layered[i]);
            std::string type, sub, layer;
            fields >> type >> sub >> layer;
            if (layer == "-" || layer == "0" || layer == "SymbolConLayer") continue;
            const AppDumpedEntity& e = dumped[i];
            std::istringstream pen(e.pen);
            std::string width, r, g, b, pattern;
            pen >> width >> r >> g >> b >> pattern;
            auto fixed = [](double v) {
                char text[48];
                std::snprintf(text, sizeof text, "%.9f", std::fabs(v) < 5e-10 ? 0.0 : v);
                return std::string(text);
            };
            std::string key = type + " " + layer + " pattern " + pattern;
            if (!e.points.empty())
                for (int c = 0; c < 3; ++c) key += " " + fixed(e.points[0][c]);
            if (e.points.size() > 1) {
                const auto& p = e.points[0];
                const auto& q = e.points[1];
                if (type == "10")
                    key += " r " + fixed(std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                                   (q[2] - p[2]) * (q[2] - p[2])));
                else
                    for (int c = 0; c < 3; ++c) key += " " + fixed(q[c]);
            }
            out.push_back(key);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> want = entitiesOf(drawing);
    EXPECT_EQ(want.size(), 8u);
    EXPECT_EQ(entitiesOf(readBack), want);
}

// The entry "2D" of the applications tab writes what the DXF filter writes.
// A remembered entry of that tab is not chosen again when the dialog opens
// (only the built-in formats are, and none of them is named "2D"), so the
// journal clicks the tab and the entry, then OK; the entry keeps its own
// version item, 3 (3203).
TEST(DxfJournal, TheTwoDEntryWritesTheSameDrawingAsTheDxfFormat)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Rooms.ke");
    helper(user, {"write-exchange-drawing", drawing});
    ASSERT_TRUE(std::filesystem::exists(drawing));
    exchange_journal::rememberDialogs(user, "[Export]\nCurFilter=2D\n[2D]\nExportVersion=3\n");
    const auto dialog = app_testing::AppPointsOf(helper(user, {"export-dialog-layout"}));
    ASSERT_EQ(dialog.count("softwaretab"), 1u);
    ASSERT_EQ(dialog.count("firstapp"), 1u);
    const auto& [tabH, tabV] = dialog.at("softwaretab");
    const auto& [entryH, entryV] = dialog.at("firstapp");
    const std::string journal = user.file("export2d.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)  // File > Export
                           << AppClickAt(tabH, tabV) << AppClickAt(entryH, entryV) << AppReturnKey()
                           << AppTypedText("FromTwoD") << AppReturnKey() << AppMenuChoice(129, 22);
    runJournal(user, journal, {drawing});
    const std::string exported = user.file("Drawings/FromTwoD.dxf");
    ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
    EXPECT_EQ(AppReadFile(exported).find('\r'), std::string::npos) << "LF line ends, the dialog's default";
    expectAuditedRooms(user, exported);
}

// The sheet Layout > Drawing Wizard makes of a filleted block (four views
// that show it, three of them turned) exported at version item 3 (AC1015):
// no kernel error stops the journal (placing a turned view's body on the
// sheet asked the kernel for a scale of 0 along an axis and waited on its
// alert), the part goes out once with its body in each view, not the copy
// its history keeps, and ezdxf's recover reader finds nothing to mend.
TEST(DxfJournal, ASheetOfTheDrawingWizardIsExportedWithABodyForEachView)
{
    AppUser user;
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).exitCode, 0);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Wizard.ke");
    helper(user, {"write-fillet-part", drawing});
    exchange_journal::rememberDialogs(user, "[Export]\nCurFilter=*.DXF\n[*.DXF]\nExportVersion=3\n");
    constexpr long kEditMenu = 130, kSelectAllItem = 11, kLayoutMenu = 131, kDrawingWizardItem = 12;
    const std::string journal = user.file("wizard.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, kSelectAllItem) << AppMenuChoice(kLayoutMenu, kDrawingWizardItem)
                           << AppReturnKey()            // the wizard's OK on its first layout
                           << AppMenuChoice(129, 10)    // File > Export
                           << AppReturnKey()            // OK with the remembered filter
                           << AppTypedText("Sheet") << AppReturnKey()
                           << AppMenuChoice(129, 5)     // Save
                           << AppMenuChoice(129, 22);   // Quit
    runJournal(user, journal, {drawing});
    const std::string dump = helper(user, {"dump", drawing});
    int views = 0;
    for (const std::string& line : linesOf(dump)) views += line.rfind("31 ", 0) == 0;
    ASSERT_EQ(views, 4) << "the sheet was saved after the export\n" << dump;
    const std::string exported = user.file("Drawings/Sheet.dxf");
    ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
    const AppRun read = AppRunProgram(kPython, {kScripts + "recover_check.py", exported}, user);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const std::vector<std::string> facts = linesOf(read.out);
    EXPECT_EQ(countOf(facts, "recover errors 0 fixes 0"), 1) << read.out;
    EXPECT_EQ(countOf(facts, "count 3DSOLID 5"), 1) << "the part once and its body in each view\n" << read.out;
}
