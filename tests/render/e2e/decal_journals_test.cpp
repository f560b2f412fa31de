// Decals through the running program: a journal opens a saved drawing of a
// block with a decal on its top face (written by the helper through the
// decal's own functions), selects both from the Edit menu, rotates them with
// the transform palette or copies and pastes them, undoes what the case
// says, saves and quits; the saved document is then read back entity by
// entity. Blocks whose history container carries a main material, a face
// material, a decal or all three are copied and pasted the same way, into
// their own window and into a second one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

using namespace app_testing;

namespace {

// The id of the body a decal's dump line names, and the line without it.
int bodyOf(const std::string& line)
{
    const auto at = line.find(" decal on ");
    if (at == std::string::npos) return -2;
    std::istringstream in(line.substr(at + 10));
    int type = 0, id = -1;
    in >> type >> id;
    return type == 4 ? id : -1;
}
std::string withoutBody(const std::string& line)
{
    const auto at = line.find(" decal on ");
    const auto face = line.find(" face ", at);
    return at == std::string::npos || face == std::string::npos ? line : line.substr(0, at) + line.substr(face);
}

// Runs the program on the drawing with the journal; it must end by itself.
void play(const AppUser& user, const std::string& journal, const std::string& drawing)
{
    const std::string path = user.file("decals.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

struct DecalJournalCase {
    const char* name;
    std::vector<std::pair<long, long>> commands; // after Select All
    size_t decals;
};

} // namespace

TEST(DecalJournal, ACopiedAndPastedDecalSitsOnThePastedBlockAndUndoTakesBothBack)
{
    AppUser user;
    const DecalJournalCase cases[] = {
        {"copy and paste", {{130, 5}, {130, 7}}, 2},
        {"copy and paste, then undo", {{130, 5}, {130, 7}, {130, 1}}, 1},
    };
    for (const DecalJournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/Decal.ke");
        std::filesystem::remove(drawing);
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-decal-block", drawing}, user).exitCode, 0);
        const std::vector<std::string> before = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        ASSERT_EQ(AppLinesStarting(before, "36 ").size(), 1u) << "the fixture holds its decal";
        const std::string original = AppLinesStarting(before, "36 ")[0];
        ASSERT_GE(bodyOf(original), 0) << original;

        std::string journal = AppMenuChoice(130, 11); // Select All
        for (const auto& [menu, item] : c.commands) journal += AppMenuChoice(menu, item);
        journal += AppMenuChoice(129, 5) + AppMenuChoice(129, 22); // Save, Quit
        ASSERT_NO_FATAL_FAILURE(play(user, journal, drawing));

        const std::vector<std::string> after = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        const std::vector<std::string> decals = AppLinesStarting(after, "36 ");
        ASSERT_EQ(decals.size(), c.decals);
        std::map<int, int> onBody;
        for (const std::string& d : decals) {
            EXPECT_EQ(withoutBody(d), withoutBody(original)) << "each decal equal field by field";
            const int body = bodyOf(d);
            EXPECT_GE(body, 0) << d;
            ++onBody[body];
        }
        // Each decal on a block of its own: the pasted one on the pasted block.
        EXPECT_EQ(onBody.size(), c.decals);
        EXPECT_EQ(AppLinesStarting(after, "4 ").size(), AppLinesStarting(before, "4 ").size() * c.decals);
    }
}

namespace {

// The decal's location and rotation in its dump line.
struct DumpedDecal {
    double x = 0, y = 0, z = 0, rotation = 0;
};
DumpedDecal decalOf(const std::string& line)
{
    DumpedDecal d;
    std::sscanf(line.c_str(), "36 %*d (%lf %lf %lf)", &d.x, &d.y, &d.z);
    const auto at = line.find(" rotation ");
    if (at != std::string::npos) d.rotation = std::stod(line.substr(at + 10));
    return d;
}

} // namespace

TEST(DecalJournal, RotatingTheBlockWithItsDecalSelectedTurnsTheDecalOnce)
{
    using namespace tool_journal;
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_GE(l.items.size(), 3u);
    constexpr int kTransformsItem = 12;
    const auto [h, v] = toolJournalItem(l, kTransformsItem);
    // The centre, then a point to its right, then one above it: a quarter turn.
    std::string clicks = AppJournalEvent(0, 0, kJournalButtonUp, l.left + 80, l.top + 80) +
                         AppJournalEvent(0, 0, kJournalButtonUp, l.left + 100, l.top + 100);
    for (const auto& [x, y] : {std::pair<long, long>{100, 100}, {160, 100}, {100, 40}})
        clicks += AppClickAt(l.left + x, l.top + y);
    const std::string dump = toolJournalPlay(user, AppMenuChoice(130, 11) + toolJournalSubPaletteChoice(h, v, 1) + clicks,
                                             "RotateDecal", "write-decal-block");
    const std::vector<std::string> decals = AppLinesStarting(AppDumpLines(dump), "36 ");
    ASSERT_EQ(decals.size(), 1u) << dump;
    const DumpedDecal d = decalOf(decals[0]);
    EXPECT_NEAR(std::fabs(d.rotation), 90.0, 1e-6) << "turned once, not twice\n" << decals[0];
    EXPECT_GE(bodyOf(decals[0]), 0) << "still on its block";
    // The location (0, 0, 2) turned a quarter about the clicked centre.
    const auto c = l.model(100, 100);
    const double x = -c.first, y = -c.second;
    const double ax = c.first - y, ay = c.second + x, bx = c.first + y, by = c.second - x;
    const bool either = (std::fabs(d.x - ax) < 1e-6 && std::fabs(d.y - ay) < 1e-6) ||
                        (std::fabs(d.x - bx) < 1e-6 && std::fabs(d.y - by) < 1e-6);
    EXPECT_TRUE(either) << decals[0] << "\ncentre " << c.first << " " << c.second;
    EXPECT_NEAR(d.z, 2.0, 1e-9);
}

TEST(DecalJournal, ABlockAndItsDecalPastedIntoASecondWindowLeaveTheFirstDocumentAsItWas)
{
    AppUser user;
    // Paste, and paste then undo.
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "paste, then undo" : "paste");
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/Decal.ke");
        const std::string second = user.file("Drawings/Second.ke");
        std::filesystem::remove(drawing);
        std::filesystem::remove(second);
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-decal-block", drawing}, user).exitCode, 0);
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", second}, user).exitCode, 0);
        // The open dialog starts in the drawings folder.
        const std::string environ = user.file(".local/share/kestro/Environ");
        std::filesystem::create_directories(environ);
        std::ofstream(environ + "/drDialogs.ini") << "[Recent Folders]\nFolder1=" << user.file("Drawings/") << "\n";
        const std::vector<std::string> first = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        const std::vector<std::string> other = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", second}, user).out);
        ASSERT_EQ(AppLinesStarting(first, "36 ").size(), 1u);
        ASSERT_EQ(AppLinesStarting(other, "36 ").size(), 0u);

        std::string journal = AppMenuChoice(130, 11) + AppMenuChoice(130, 5);              // Select All, Copy
        journal += AppMenuChoice(129, 2) + app_testing::AppTabKey() + app_testing::AppTypedText("Second.ke") +
                   app_testing::AppReturnKey();                                       // Open, a second window
        journal += AppMenuChoice(130, 7);                                                // Paste
        if (undo) journal += AppMenuChoice(130, 1);
        journal += AppMenuChoice(129, 5) + AppMenuChoice(129, 22);                          // Save, Quit
        ASSERT_NO_FATAL_FAILURE(play(user, journal, drawing));

        EXPECT_EQ(AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out), first)
            << "the first document is unchanged";
        const std::vector<std::string> pasted = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", second}, user).out);
        const std::vector<std::string> decals = AppLinesStarting(pasted, "36 ");
        if (undo) {
            EXPECT_EQ(decals.size(), 0u);
            EXPECT_EQ(AppLinesStarting(pasted, "4 ").size(), 0u);
            continue;
        }
        ASSERT_EQ(decals.size(), 1u);
        EXPECT_EQ(AppLinesStarting(pasted, "4 ").size(), 1u);
        EXPECT_EQ(withoutBody(decals[0]), withoutBody(AppLinesStarting(first, "36 ")[0])) << "equal field by field";
        // Read back on its own, the second document links the decal to a
        // block of its own: the pasted one, its only solid.
        EXPECT_GE(bodyOf(decals[0]), 0) << decals[0];
        EXPECT_EQ(pasted.size(), other.size() + 2) << "the second drawing keeps what it held";
    }
}

namespace {

// The lines of `after` that `before` does not hold, each once for each time
// it is missing.
std::vector<std::string> added(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::multiset<std::string> old(before.begin(), before.end());
    std::vector<std::string> out;
    for (const std::string& l : after) {
        const auto at = old.find(l);
        if (at != old.end()) old.erase(at);
        else out.push_back(l);
    }
    return out;
}

// What a render properties line says without naming its owner: the
// owner's type and sub-type, and the material.
std::string propsWithoutOwner(const std::string& line)
{
    const auto at = line.find(" props on ");
    if (at == std::string::npos) return line;
    std::istringstream in(line.substr(at + 10));
    int type = 0, subType = 0;
    in >> type >> subType;
    const auto material = line.find(" material ");
    return std::to_string(type) + " " + std::to_string(subType) +
           (material == std::string::npos ? std::string() : line.substr(material));
}
int propsOwner(const std::string& line)
{
    const auto at = line.find(" props on ");
    if (at == std::string::npos) return -2;
    std::istringstream in(line.substr(at + 10));
    int type = 0, subType = 0, id = -1;
    in >> type >> subType >> id;
    return id;
}

std::multiset<std::string> keysOf(const std::vector<std::string>& lines, const std::string& type,
                                  std::string (*key)(const std::string&))
{
    std::multiset<std::string> out;
    for (const std::string& l : AppLinesStarting(lines, type)) out.insert(key(l));
    return out;
}

} // namespace

TEST(DecalJournal, APastedBlockKeepsItsMaterialsAndDecalsInEitherDocumentAndUndoTakesTheWholePasteBack)
{
    AppUser user;
    const struct {
        const char* writer;
        size_t props, decals;
    } blocks[] = {
        {"write-material-block", 1, 0},
        {"write-two-face-material-block", 1, 0},
        {"write-container-decal-block", 0, 1},
        {"write-dressed-block", 2, 1},
    };
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/drDialogs.ini") << "[Recent Folders]\nFolder1=" << user.file("Drawings/") << "\n";
    const std::string drawing = user.file("Drawings/Dressed.ke");
    const std::string second = user.file("Drawings/Second.ke");
    for (const auto& b : blocks) {
        for (const bool intoSecond : {false, true}) {
            for (const bool undo : {false, true}) {
                SCOPED_TRACE(std::string(b.writer) + (intoSecond ? ", into a second window" : ", into its own window") +
                             (undo ? ", then undo" : ""));
                std::filesystem::remove(drawing);
                std::filesystem::remove(second);
                ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {b.writer, drawing}, user).exitCode, 0);
                ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", second}, user).exitCode, 0);
                const std::vector<std::string> first =
                    AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
                const std::vector<std::string> other =
                    AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", second}, user).out);
                ASSERT_EQ(AppLinesStarting(first, "34 ").size(), b.props) << "the fixture holds its materials";
                ASSERT_EQ(AppLinesStarting(first, "36 ").size(), b.decals) << "the fixture holds its decal";
                const size_t containers = AppLinesStarting(first, "4 53 ").size();
                ASSERT_EQ(containers, 1u) << "the fixture keeps them on a history container";

                std::string journal = AppMenuChoice(130, 11) + AppMenuChoice(130, 5); // Select All, Copy
                if (intoSecond)
                    journal += AppMenuChoice(129, 2) + app_testing::AppTabKey() + app_testing::AppTypedText("Second.ke") +
                               app_testing::AppReturnKey();                    // Open, a second window
                journal += AppMenuChoice(130, 7);                                  // Paste
                if (undo) journal += AppMenuChoice(130, 1);
                journal += AppMenuChoice(129, 5) + AppMenuChoice(129, 22);            // Save, Quit
                ASSERT_NO_FATAL_FAILURE(play(user, journal, drawing));

                const std::vector<std::string> before = intoSecond ? other : first;
                const std::vector<std::string> after =
                    AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", intoSecond ? second : drawing}, user).out);
                if (intoSecond) {
                    EXPECT_EQ(AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out), first)
                        << "the first document is unchanged";
                }
                if (undo) {
                    EXPECT_EQ(after, before) << "undo takes the whole paste back";
                    continue;
                }
                const std::vector<std::string> pasted = added(before, after);
                EXPECT_EQ(after.size(), before.size() + pasted.size()) << "what was there stays as it was";
                EXPECT_EQ(AppLinesStarting(pasted, "4 53 ").size(), containers) << "one history container, the pasted block's";
                EXPECT_EQ(AppLinesStarting(pasted, "4 ").size(), AppLinesStarting(first, "4 ").size());
                // Each material and decal again, field by field, on the pasted
                // block's container.
                EXPECT_EQ(keysOf(pasted, "34 ", propsWithoutOwner), keysOf(first, "34 ", propsWithoutOwner));
                EXPECT_EQ(keysOf(pasted, "36 ", withoutBody), keysOf(first, "36 ", withoutBody));
                if (!intoSecond) {
                    for (const std::string& p : AppLinesStarting(pasted, "34 "))
                        for (const std::string& o : AppLinesStarting(first, "34 "))
                            EXPECT_NE(propsOwner(p), propsOwner(o)) << "on the pasted block, not the copied one";
                    for (const std::string& d : AppLinesStarting(pasted, "36 "))
                        for (const std::string& o : AppLinesStarting(first, "36 "))
                            EXPECT_NE(bodyOf(d), bodyOf(o)) << "on the pasted block, not the copied one";
                }
                for (const std::string& d : AppLinesStarting(pasted, "36 ")) EXPECT_GE(bodyOf(d), 0) << d;
            }
        }
    }
}
