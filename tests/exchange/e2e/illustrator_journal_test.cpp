// Illustrator export and import through the running program and its
// journals: a drawing of polylines, a line and a text on two layers goes
// out through "*.AI" as the window shows it and comes back, imported into
// a program started without a document and saved, as the same entities on
// the same layers, in the same colours, at the window's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

std::string helper(const AppUser& user, const std::vector<std::string>& args)
{
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, args, user);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

// The lines and texts of a dump, in order.
std::vector<AppDumpedEntity> drawn(const std::string& dump)
{
    std::vector<AppDumpedEntity> out;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump))
        if (e.kind.rfind("9 ", 0) == 0 || e.kind.rfind("5 ", 0) == 0) out.push_back(e);
    return out;
}

// The colour of a dumped pen ("w r g b ...").
std::string colourOf(const AppDumpedEntity& e)
{
    std::istringstream in(e.pen);
    std::string w, r, g, b;
    in >> w >> r >> g >> b;
    return r + " " + g + " " + b;
}

// The layer names of "entity-layers", lines and texts only, in order.
std::vector<std::string> layersOf(const std::string& listing)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int type = 0, sub = 0;
        std::string layer;
        fields >> type >> sub >> layer;
        if (type == 9 || type == 5) out.push_back(layer);
    }
    return out;
}

} // namespace

TEST(IllustratorJournal, ADrawingExportedAndImportedComesBackAsTheSameEntitiesOnTheSameLayers)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Shapes.ke");
    helper(user, {"write-illustrator-drawing", drawing});
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.AI"));
    const std::string exportJournal = user.file("export.jnl");
    std::ofstream(exportJournal) << AppMenuChoice(129, 10)  // File > Export
                                 << AppReturnKey()          // OK with the remembered filter
                                 << AppTypedText("Shapes")  // the save dialog's name
                                 << AppReturnKey()
                                 << AppMenuChoice(129, 22); // Quit
    AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", exportJournal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string ai = user.file("Drawings/Shapes.ai");
    ASSERT_TRUE(std::filesystem::exists(ai)) << "nothing exported";
    const std::string text = AppReadFile(ai);
    // A text export ends its lines as the system does.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << text.substr(0, 400);
    EXPECT_NE(text.find("\n(Walls) Ln\n"), std::string::npos);
    EXPECT_NE(text.find("\n(Doors) Ln\n"), std::string::npos);
    EXPECT_NE(text.find("\n(Hall) Tx\n"), std::string::npos);

    const std::string importJournal = user.file("import.jnl");
    std::ofstream(importJournal) << exchange_journal::importAndSaveJournal("Shapes.ai", "Imported", false);
    session = AppRunProgram(KESTRO_PROGRAM, {"--journal", importJournal}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = user.file("Drawings/Imported.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";

    const std::vector<AppDumpedEntity> fixture = drawn(helper(user, {"dump", drawing}));
    const std::vector<AppDumpedEntity> imported = drawn(helper(user, {"dump", saved}));
    ASSERT_EQ(fixture.size(), 4u);
    ASSERT_EQ(imported.size(), fixture.size());
    EXPECT_EQ(layersOf(helper(user, {"entity-layers", saved})), layersOf(helper(user, {"entity-layers", drawing})));
    // The file holds the drawing as the window showed it: its lower-left
    // corner (0, 0) on the page origin, one screen pixel a point. The
    // scale is the outline's width there against its 4 inches.
    const double scale = imported[0].points.size() > 1 ? imported[0].points[1][0] / 4.0 : 0;
    ASSERT_GT(scale, 0.01);
    for (size_t i = 0; i < fixture.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i) + " " + fixture[i].kind);
        EXPECT_EQ(imported[i].kind.substr(0, 2), fixture[i].kind.substr(0, 2));
        EXPECT_EQ(colourOf(imported[i]), colourOf(fixture[i]));
        ASSERT_EQ(imported[i].points.size(), fixture[i].points.size());
        for (size_t k = 0; k < fixture[i].points.size(); ++k)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(imported[i].points[k][size_t(c)], fixture[i].points[k][size_t(c)] * scale, 1e-4)
                    << "point " << k << " coordinate " << c;
    }
}
