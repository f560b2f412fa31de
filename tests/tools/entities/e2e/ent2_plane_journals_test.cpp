// The Planes menu through the running program: a journal chooses a plane
// command (and clicks its points in the drawing), saves and quits; the
// program started again on the saved document has that plane current.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using namespace app_testing;

namespace {

constexpr long kMouseDownKind = 22224, kMouseUpKind = 22225, kButtonUp = 0x0080;
constexpr long kPlanesMenu = 133, kFileMenu = 129;

std::string menuChoice(long menu, long item)
{
    return AppJournalEvent(kMouseDownKind, 0, 0, 30, 10) + AppJournalEvent(22226, (menu << 16) | item, 0, 30, 10);
}

std::string clickAt(long h, long v)
{
    return AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kMouseDownKind, 0, 0, h, v) +
           AppJournalEvent(kMouseUpKind, 0, kButtonUp, h, v) + AppJournalEvent(0, 0, kButtonUp, h + 1, v + 1);
}

// One plane line of the helper: kind, name, normal and origin.
struct Ent2Plane {
    std::string what;
    int kind = -1;
    std::string name;
    double n[3] = {}, o[3] = {};
};

std::vector<Ent2Plane> planesOf(const std::string& out)
{
    std::vector<Ent2Plane> planes;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Ent2Plane p;
        std::string n, o;
        if (words >> p.what >> p.kind >> p.name >> n >> p.n[0] >> p.n[1] >> p.n[2] >> o >> p.o[0] >> p.o[1] >> p.o[2])
            planes.push_back(p);
    }
    return planes;
}

Ent2Plane currentOf(const std::vector<Ent2Plane>& planes)
{
    for (const Ent2Plane& p : planes)
        if (p.what == "current") return p;
    return {};
}

// The drawing's content rectangle and the model points of its pixels
// (0, 0) and (100, 100), from the helper's layout.
struct Ent2Layout {
    long left = 0, top = 0;
    double x0 = 0, y0 = 0, x100 = 0, y100 = 0;
    bool drawing = false, mapped = false;
};

Ent2Layout layoutOf(const AppUser& user)
{
    Ent2Layout layout;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user);
    std::istringstream in(run.out);
    std::string word;
    while (in >> word) {
        if (word == "drawing") {
            long r = 0, b = 0;
            in >> layout.left >> layout.top >> r >> b;
            layout.drawing = true;
        } else if (word == "map") {
            in >> layout.x0 >> layout.y0 >> layout.x100 >> layout.y100;
            layout.mapped = true;
        }
    }
    return layout;
}

struct Ent2PlaneJournal {
    const char* name;
    long item;
    bool clicks;
    int kind;          // the current plane's kind after reopening
    double normalZ;    // |z| of its normal
};

TEST(Ent2PlaneJournals, APlaneChosenFromTheMenuIsSavedAndCurrentAfterReopening)
{
    const Ent2PlaneJournal cases[] = {
        {"global plane", 1, false, 1, 1.0},
        {"top plane", 4, false, 0, 1.0},
        // Three points clicked on the plane of the drawing: a plane through them.
        {"three points", 6, true, 0, 1.0},
    };
    for (const Ent2PlaneJournal& c : cases) {
        SCOPED_TRACE(c.name);
        AppUser user;
        const Ent2Layout layout = layoutOf(user);
        ASSERT_TRUE(layout.drawing && layout.mapped);
        const long left = layout.left, top = layout.top;
        const std::string drawing = user.file("planes.kes");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
        std::string journal = menuChoice(kPlanesMenu, c.item);
        if (c.clicks)
            for (const auto& [x, y] : std::vector<std::pair<long, long>>{{300, 300}, {420, 300}, {300, 180}})
                journal += clickAt(left + x, top + y);
        // The command waits for the button to be up before it ends.
        journal += AppJournalEvent(0, 0, kButtonUp, 30, 10);
        journal += menuChoice(kFileMenu, 5) + menuChoice(kFileMenu, 22); // Save, Quit
        const std::string path = user.file("planes.jnl");
        {
            std::ofstream(path) << journal;
        }
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << session.err;
        ASSERT_EQ(session.exitCode, 0) << session.err;
        const AppRun reopened = AppRunProgram(KESTRO_APP_HELPER, {"planes", drawing}, user);
        ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
        const Ent2Plane current = currentOf(planesOf(reopened.out));
        EXPECT_EQ(current.kind, c.kind) << reopened.out;
        EXPECT_NEAR(std::fabs(current.n[2]), c.normalZ, 1e-9) << reopened.out;
        if (c.clicks) {
            // The origin is the first point clicked, (300, 300) of the drawing.
            const double pixel = std::fabs(layout.x100 - layout.x0) / 100.0;
            EXPECT_NEAR(current.o[0], layout.x0 + (layout.x100 - layout.x0) * 3.0, 2 * pixel) << reopened.out;
            EXPECT_NEAR(current.o[1], layout.y0 + (layout.y100 - layout.y0) * 3.0, 2 * pixel) << reopened.out;
        }
        if (c.kind == 0) {
            bool saved = false;
            for (const Ent2Plane& p : planesOf(reopened.out)) saved = saved || (p.what == "plane" && p.kind == 0);
            EXPECT_TRUE(saved) << "the dynamic plane is in the document\n" << reopened.out;
        }
    }
}

} // namespace
