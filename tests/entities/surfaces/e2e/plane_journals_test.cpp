// A clip plane through the running program: on a drawing of a clip plane
// over a block that it cuts (written by the tests' helper) a journal takes the
// selection tool, drags a corner handle, turns the plane with Shift held by
// a rotation handle, and switches it off in the object menu; saved, the
// document holds the plane moved along its normal, turned by 45 degrees and
// switched off. The same journal with three undos saves the plane as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kControl = 0x1000, kShift = 0x0200;
constexpr long kMenuSelect = 22226, kObjectMenu = 34;

// A press, the pointer moved by (dh, dv) per step with the button held
// (and the modifiers of the moves), the release.
std::string drag(long h, long v, long dh, long dv, int steps, long modifiers)
{
    std::string j = AppJournalEvent(0, 0, kJournalButtonUp, h, v) +
                    AppJournalEvent(kJournalMouseDown, 0, 0, h, v, app_testing::kAppPressAfterClick);
    for (int s = 1; s <= steps; ++s) j += AppJournalEvent(0, 0, modifiers, h + dh * s, v + dv * s);
    const long eh = h + dh * steps, ev = v + dv * steps;
    return j + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | modifiers, eh, ev) +
           AppJournalEvent(0, 0, kJournalButtonUp, eh, ev);
}

// The plane of a dump: its points, normal, angles, clip switch.
struct DumpedPlane {
    // The volume of the block that the plane cuts (-1 when there is none).
    double blockVolume = -1;
    std::vector<std::array<double, 3>> points;
    double n[3] = {0, 0, 0};
    double angles[2] = {0, 0};
    int clip = -1;
    bool found = false;
};

DumpedPlane planeOf(const std::string& dump)
{
    DumpedPlane p;
    for (const app_testing::AppDumpedEntity& e : app_testing::AppEntitiesOf(dump))
        if (e.kind == "2 10") p.points = e.points, p.found = true;
    std::smatch m;
    static const std::regex block("\\n4 120 .* volume ([^ \\n]+)");
    const std::string lines = "\n" + dump;
    if (std::regex_search(lines, m, block)) p.blockVolume = std::stod(m[1]);
    static const std::regex plane(" plane n ([^ ]+) ([^ ]+) ([^ ]+) angles ([^ ]+) ([^ ]+) clip ([0-9]+)");
    if (std::regex_search(dump, m, plane)) {
        for (int i = 0; i < 3; ++i) p.n[i] = std::stod(m[1 + i]);
        p.angles[0] = std::stod(m[4]), p.angles[1] = std::stod(m[5]);
        p.clip = std::stoi(m[6]);
    }
    return p;
}

struct Session {
    DumpedPlane before, after;
    std::string log;
};

// Writes the drawing, plays the journal of the three changes (then the
// extra part), saves, quits and dumps.
Session play(const AppUser& user, const std::string& extra)
{
    Session s;
    const AppDrawingLayout layout = app_testing::AppLayoutOf(KESTRO_APP_HELPER, user);
    EXPECT_TRUE(layout.mapped);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Clip.ke");
    std::filesystem::remove(drawing);
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-planes", drawing}, user).exitCode, 0);
    s.before = planeOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    const std::string item = AppRunProgram(KESTRO_APP_HELPER, {"clip-item", drawing}, user).out;
    const long clipItem = item.rfind("clip-item ", 0) == 0 ? std::stol(item.substr(10)) : 0;
    EXPECT_GT(clipItem, 0) << item;

    // The plane's origin lies on the drawing's pixel (300, 200), its side
    // 120 pixels; a model step right or up is sh or sv pixels in the window.
    const long sh = layout.x100 > layout.x0 ? 1 : -1, sv = layout.y100 > layout.y0 ? 1 : -1;
    const long oh = layout.left + 300, ov = layout.top + 200;
    const auto tool = layout.items.at(1), next = layout.items.at(2);
    std::string j = AppClickAt(2 * tool.first - next.first, 2 * tool.second - next.second);  // the selection tool
    // Corner 1 (+x, +y) picked and dragged: the plane moves along its normal.
    const long ch = oh + 60 * sh, cv = ov + 60 * sv;
    j += AppClickAt(ch, cv) + drag(ch, cv, 10, 10, 4, 0);
    // Handle 5 (+x) picked and dragged with Shift: the first step turns
    // 1.5 degrees, fourteen do nothing, the next snaps to 45 degrees (the
    // program takes the moves as fast as it can: about every other one
    // makes a step, fewer than thirty in all).
    // (A click on empty space first: a click on the plane whose handle is
    // chosen would choose the whole plane.)
    const long rh = oh + 60 * sh, rv = ov;
    j += AppClickAt(layout.left + 700, layout.top + 450);
    j += AppClickAt(rh, rv) + drag(rh, rv, 1, 0, 40, kShift);
    // The object menu on the plane's origin: its clipping-plane switch.
    j += AppJournalEvent(0, 0, kJournalButtonUp, oh, ov);
    j += AppJournalEvent(kJournalMouseDown, 0, kControl, oh, ov);
    j += AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kControl, oh, ov);
    j += AppJournalEvent(kMenuSelect, (kObjectMenu << 16) | clipItem, 0, oh, ov);
    j += AppJournalEvent(0, 0, kJournalButtonUp, oh + 1, ov + 1);
    j += extra + AppMenuChoice(129, 5) + AppMenuChoice(129, 22);  // Save, Quit
    const std::string path = user.file("clip.jnl");
    std::ofstream(path) << j;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    s.after = planeOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    return s;
}

} // namespace

TEST(PlaneJournals, AClipPlaneDraggedTurnedWithShiftAndSwitchedOffIsSavedSo)
{
    AppUser user;
    const Session s = play(user, "");
    ASSERT_TRUE(s.before.found);
    ASSERT_TRUE(s.after.found);
    ASSERT_EQ(s.before.points.size(), 9u);
    ASSERT_EQ(s.after.points.size(), 9u);
    EXPECT_GT(s.before.blockVolume, 0) << "the block under the plane";
    EXPECT_NEAR(s.after.blockVolume, s.before.blockVolume, 1e-9) << "the block read back with its body";
    EXPECT_EQ(s.before.clip, 1);
    EXPECT_EQ(s.after.clip, 0) << "switched off in the object menu";
    // Turned about its X axis by 45 degrees: the normal leans in y.
    EXPECT_NEAR(s.after.angles[0], 45, 1e-6);
    EXPECT_NEAR(std::fabs(s.after.n[1]), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(s.after.n[2], std::sqrt(0.5), 1e-9);
    // The corner drag moved the origin along the normal (then z), before
    // the turn about the origin.
    EXPECT_NEAR(s.after.points[0][0], s.before.points[0][0], 1e-9);
    EXPECT_NEAR(s.after.points[0][1], s.before.points[0][1], 1e-9);
    EXPECT_GT(s.after.points[0][2], s.before.points[0][2] + 1) << "moved along its normal";
}

TEST(PlaneJournals, EachOfTheThreeChangesIsOneUndoStep)
{
    // Undone from the last: the switch, then the turn, then the drag.
    const struct {
        int undos;
        int clip;
        double angle;
        bool moved;
    } cases[] = {{1, 1, 45, true}, {2, 1, 0, true}, {3, 1, 0, false}};
    for (const auto& c : cases) {
        AppUser user;
        std::string undos;
        for (int i = 0; i < c.undos; ++i) undos += AppMenuChoice(130, 1);  // Edit, Undo
        const Session s = play(user, undos);
        ASSERT_TRUE(s.after.found) << c.undos;
        EXPECT_EQ(s.after.clip, c.clip) << c.undos << " undos";
        EXPECT_NEAR(s.after.angles[0], c.angle, 1e-6) << c.undos << " undos";
        ASSERT_EQ(s.after.points.size(), s.before.points.size());
        EXPECT_EQ(s.after.points[0][2] > s.before.points[0][2] + 1, c.moved) << c.undos << " undos";
        if (c.undos < 3) continue;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.after.n[i], s.before.n[i], 1e-12) << i;
        for (size_t i = 0; i < s.before.points.size(); ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.after.points[i][k], s.before.points[i][k], 1e-9) << i;
    }
}
