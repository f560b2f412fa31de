// The mesh tools through the running program: Window item 2 shows the mesh
// palette, a journal chooses its items, clicks nodes, picks curves and
// polygons and types into the QuickBar, then saves and quits; the helper's
// dump of the saved document tells each mesh's kind, rows, density, vector
// and counts.
#include "surface_journal_support.h"

#include <array>
#include <cstdio>

using namespace surface_journal;

namespace {

constexpr long kMeshesItem = 2, kEditMenu = 130, kUndo = 1;
constexpr int kMeshType = 3, kNodes = 1, kExtruded = 4, kCurves = 5;
constexpr int kCurveLink = 16, kExtrudeLink = 13;
using Vector = std::array<double, 3>;

// One mesh as the helper dumps it.
struct DumpedMesh {
    int sub = 0;
    double rows = 0, density = 0;
    double vector[3] = {0, 0, 0};
    long vertices = 0, facets = 0;
    double first[3] = {0, 0, 0};
    // Each parent's link kind and the y of its first point, in row order.
    std::vector<std::pair<int, double>> parents;
};

std::vector<DumpedMesh> meshesOf(const std::string& dump)
{
    std::vector<DumpedMesh> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        int type = 0;
        DumpedMesh m;
        if (std::sscanf(line.c_str(), "%d %d", &type, &m.sub) != 2 || type != kMeshType) continue;
        const size_t at = line.find(" mesh ");
        if (at == std::string::npos) continue;
        std::istringstream fields(line.substr(at));
        std::string word;
        int sub = 0;
        fields >> word >> sub >> word >> m.rows >> word >> m.density >> word >> m.vector[0] >> m.vector[1] >>
            m.vector[2] >> word >> m.vertices >> word >> m.facets;
        while (fields >> word) {
            if (word == "first") {
                fields >> m.first[0] >> m.first[1] >> m.first[2];
            } else if (word != "parents") {
                int kind = 0;
                double y = 0;
                if (std::sscanf(word.c_str(), "%d:%lf", &kind, &y) == 2) m.parents.push_back({kind, y});
            }
        }
        out.push_back(m);
    }
    return out;
}

class MeshJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing = AppLayoutOf(KESTRO_APP_HELPER, user);
        ASSERT_TRUE(drawing.mapped);
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string word;
            int item = 0;
            long h = 0, v = 0;
            if (fields >> word >> item >> h >> v && word == "meshitem") items[item] = {h, v};
        }
        ASSERT_EQ(items.size(), 4u) << "the mesh palette's four items";
    }

    // An item of the palette, which each journal shows first.
    std::string choose(int item) const { return AppClickAt(items.at(item).first, items.at(item).second); }
    std::pair<long, long> screen(double x, double y) const
    {
        const auto [h, v] = modelPixelOf(drawing, x, y);
        return {drawing.left + h, drawing.top + v};
    }
    // A click where the tools wait for the button to come up: the press,
    // the poll that finds the button released, the release and a rest.
    std::string clickAt(double x, double y, long modifiers = 0) const
    {
        const auto [h, v] = screen(x, y);
        return AppJournalEvent(0, 0, kJournalButtonUp | modifiers, h, v) +
               AppJournalEvent(kJournalMouseDown, 0, modifiers, h, v) + AppJournalEvent(0, 0, modifiers, h, v) +
               AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | modifiers, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp | modifiers, h + 1, v + 1);
    }
    // Curves picked with Shift held after the first, then Shift let go.
    std::string picked(const std::vector<std::pair<double, double>>& at) const
    {
        constexpr long kShift = 0x0200;
        std::string out;
        for (size_t i = 0; i < at.size(); ++i) out += clickAt(at[i].first, at[i].second, i == 0 ? 0 : kShift);
        const auto [h, v] = screen(at.back().first, at.back().second);
        return out + AppJournalEvent(0, 0, kJournalButtonUp, h + 2, v + 2);
    }
    // Values typed into the QuickBar with the pointer resting over an
    // empty part of the drawing (none starting with "0", which journals
    // bind to a layer command).
    std::string typed(const std::vector<std::string>& values) const
    {
        const auto [h, v] = screen(2.5, 0.5);
        return AppQuickBarEntry(h, v, values);
    }
    // The journal played on the helper's document of curves and polygons,
    // after Window item 2 has shown the palette; the saved document's meshes.
    std::vector<DumpedMesh> play(const std::string& journal, const std::string& name)
    {
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string path = user.file("Drawings/" + name + ".ke");
        EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-mesh-profiles", path}, user).exitCode, 0);
        const std::string jnl = user.file(name + ".jnl");
        std::ofstream(jnl) << AppMenuChoice(kWindowMenu, kMeshesItem) << journal << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", jnl, path}, user, 120);
        EXPECT_FALSE(session.timedOut) << name;
        EXPECT_EQ(session.exitCode, 0) << name << "\n" << session.err;
        dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", path}, user).out;
        return meshesOf(dump);
    }
    // The three polygons boxed in one drag, then the vector from (1, 1) to
    // (1, 2) clicked.
    std::string extrudeThree() const
    {
        return choose(3) + modelDrag(drawing, -3.4, -0.3, 1.2, -1.9) + clickAt(1, 1) + clickAt(1, 2);
    }

    AppUser user;
    AppDrawingLayout drawing;
    std::map<int, std::pair<long, long>> items;
    std::string dump;
};

TEST_F(MeshJournal, ClickedNodesMakeAThreeAndAFourNodeFacet)
{
    const std::string journal = choose(0) + clickAt(1, 1) + clickAt(2.5, 1) + clickAt(2, 2.5) + choose(1) +
                                clickAt(1, 3) + clickAt(2.5, 3) + clickAt(2.5, 4.5) + clickAt(1, 4.5);
    const std::vector<DumpedMesh> meshes = play(journal, "Nodes");
    ASSERT_EQ(meshes.size(), 2u) << dump;
    const long corners[2] = {3, 4};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(meshes[i].sub, kNodes) << dump;
        EXPECT_EQ(meshes[i].vertices, corners[i]) << dump;
        EXPECT_EQ(meshes[i].facets, 1) << dump;
    }
    const auto [x, y] = drawing.model(screen(1, 1).first - drawing.left, screen(1, 1).second - drawing.top);
    EXPECT_NEAR(meshes[0].first[0], x, 1e-6) << "the first corner where the first click was\n" << dump;
    EXPECT_NEAR(meshes[0].first[1], y, 1e-6) << dump;
}

TEST_F(MeshJournal, ACurveMeshFollowsThePickOrderAndItsTypedDensity)
{
    // The middle line first, then the top and the bottom ones; -30 typed
    // for the new mesh's density, then 1.9, which is refused.
    const std::string journal = choose(2) + picked({{-6.5, 3}, {-6.5, 4}, {-6.5, 2}});
    const struct {
        const char* name;
        std::string typedAfter;
        double density;
    } cases[] = {
        {"CurvesPlain", "", 25},
        {"CurvesTyped", typed({"-30"}), 30},
        {"CurvesRefused", typed({"-30"}) + typed({"1.9"}), 30},
    };
    for (const auto& c : cases) {
        const std::vector<DumpedMesh> meshes = play(journal + c.typedAfter, c.name);
        ASSERT_EQ(meshes.size(), 1u) << c.name << "\n" << dump;
        const DumpedMesh& m = meshes[0];
        EXPECT_EQ(m.sub, kCurves) << c.name;
        EXPECT_EQ(m.rows, 3) << c.name;
        EXPECT_EQ(m.density, c.density) << c.name << "\n" << dump;
        EXPECT_EQ(m.vertices, 3 * static_cast<long>(c.density)) << c.name << "\n" << dump;
        const std::vector<std::pair<int, double>> rows = {{kCurveLink, 3}, {kCurveLink, 4}, {kCurveLink, 2}};
        EXPECT_EQ(m.parents, rows) << c.name << "\n" << dump;
        EXPECT_NEAR(m.first[1], 3, 1e-6) << "the first row lies on the first pick";
    }
}

TEST_F(MeshJournal, ATypedVectorReExtrudesTheThreeMeshesInOneCommandAndOnlyOnce)
{
    const Vector clicked = [&] {
        const auto a = drawing.model(screen(1, 1).first - drawing.left, screen(1, 1).second - drawing.top);
        const auto b = drawing.model(screen(1, 2).first - drawing.left, screen(1, 2).second - drawing.top);
        return Vector{b.first - a.first, b.second - a.second, 0};
    }();
    const struct {
        const char* name;
        std::string after;
        Vector vector;
        double density;
    } cases[] = {
        {"Extruded", "", clicked, 25},
        {"Retyped", typed({"1", "2", "3", "-30"}), Vector{1, 2, 3}, 30},
        {"RetypedTwice", typed({"1", "2", "3", "-30"}) + typed({"4", "5", "6", "12"}), Vector{1, 2, 3}, 30},
        {"RetypedUndone", typed({"1", "2", "3", "-30"}) + AppMenuChoice(kEditMenu, kUndo), clicked, 25},
        // A journal plays with "0" bound to a layer command, so typed
        // values never start with it; a vector shorter than 1e-4 changes
        // nothing.
        {"Fraction", typed({".5", "1", "2", "25"}), Vector{0.5, 1, 2}, 25},
        {"TooShort", typed({".00002", ".00002", ".00005", "40"}), clicked, 25},
    };
    for (const auto& c : cases) {
        const std::vector<DumpedMesh> meshes = play(extrudeThree() + c.after, c.name);
        ASSERT_EQ(meshes.size(), 3u) << c.name << "\n" << dump;
        double profileY = 0;
        for (const DumpedMesh& m : meshes) {
            EXPECT_EQ(m.sub, kExtruded) << c.name;
            EXPECT_EQ(m.facets, 4) << c.name << ": a square's four sides\n" << dump;
            EXPECT_NEAR(m.vector[0], c.vector[0], 1e-6) << c.name << "\n" << dump;
            EXPECT_NEAR(m.vector[1], c.vector[1], 1e-6) << c.name << "\n" << dump;
            EXPECT_NEAR(m.vector[2], c.vector[2], 1e-6) << c.name << "\n" << dump;
            EXPECT_EQ(m.density, c.density) << c.name << "\n" << dump;
            ASSERT_EQ(m.parents.size(), 1u) << c.name;
            EXPECT_EQ(m.parents[0].first, kExtrudeLink);
            profileY = m.parents[0].second;
        }
        EXPECT_NEAR(profileY, -1.5, 1e-9) << "each extruded from its polygon";
    }
}

} // namespace
