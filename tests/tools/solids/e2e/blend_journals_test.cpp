// The fillet and chamfer tools through the running program: a journal
// makes a 10-unit block by typed values, chooses the fillet or the chamfer
// tool on the features palette with a remembered method (constant radial,
// elliptical, linear, fixed-width, hold-line, through-points or
// along-a-curve fillet, vertex blend; constant-length, two-length or
// length-and-angle chamfer), clicks the block's back edge (or a corner) in
// the top view, types a new radius or length into the QuickBar (or not),
// clicks a curve or positions along the edge where the method asks for
// them, undoes (or not), saves and quits; the reopened document gives the
// blend's kind, its values, its records and its body's volume, or the block
// alone.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPrimitives = 0, kFeatures = 2, kBlockItem = 2;
constexpr long kEditMenu = 130, kUndo = 1;
constexpr int kBlock = 120, kHistoryContainer = 53;

struct BlendCase {
    const char* what;
    int item; // of the features palette
    std::vector<std::string> typed; // into the bar after the click: value, setback
    int undos;
    int subType;   // 0: only the block may be left
    double value;  // the blend's first value
    double volume;
    // The remembered method, "key=value" lines, and the volume's relative
    // tolerance; the click, model x and y in the top view (the back edge,
    // or the back left corner's vertex), the records of the blend and the
    // end every record has (face ids and flags), when given.
    std::string method = "";
    double tolerance = 1e-6;
    std::pair<double, double> at = {0, 5};
    size_t records = 1;
    std::string recordEnd = "";
    // What follows the typing: clicks that pick a curve or give a
    // position (two at the same place are a double click), each with what
    // is typed into the bar after it, and the helper's document the
    // journal starts from.
    struct Click {
        double x, y;
        bool position = false;
        const char* typed = nullptr;
    };
    std::vector<Click> then = {};
    const char* document = "write-empty";
};

// A fillet's cross-section cut off the block's edge, by the radius r:
// (1 - pi / 4) r^2.
double cut(double r) { return (1 - kPi / 4) * r * r; }

// The fillet through two positions along the 10-unit edge, at s1 and s2
// from its start with radii a and b: constant beyond them, and in between
// the cubic that leaves each radius level, a + (b - a)(3t^2 - 2t^3), whose
// square integrates to a^2 + a (b - a) + 13/35 (b - a)^2 over t.
double throughPointsCut(double s1, double a, double s2, double b)
{
    const double d = b - a;
    return (1 - kPi / 4) * (s1 * a * a + (s2 - s1) * (a * a + a * d + 13.0 / 35 * d * d) + (10 - s2) * b * b);
}

// A record's field, numbered from 0 (id:value1:value2:...).
double recordField(const std::string& record, int field)
{
    std::istringstream in(record);
    std::string part;
    for (int i = 0; std::getline(in, part, ':'); ++i)
        if (i == field) return std::stod(part);
    return -1;
}

TEST(BlendJournals, AFilletAndAChamferOfTheBlocksBackEdgeHaveTheirClosedFormVolumesAndUndoStepByStep)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    // The methods by their remembered choice: group, item and the combined
    // number of both.
    const std::string elliptical = "gLastFilletSelect=0\ngConstFilletType=1\ngFilletType=1",
                      vertex = "gLastFilletSelect=0\ngConstFilletType=2\ngFilletType=2",
                      linear = "gLastFilletSelect=1\ngVarFilletType=0\ngFilletType=256",
                      twoLengths = "gLastChamferSelect=0\ngConstChamferType=1\ngChamferType=1",
                      lengthAngle = "gLastChamferSelect=0\ngConstChamferType=2\ngChamferType=2",
                      fixedWidth = "gLastFilletSelect=1\ngVarFilletType=3\ngFilletType=259",
                      holdLine = "gLastFilletSelect=1\ngVarFilletType=4\ngFilletType=260",
                      throughPoints = "gLastFilletSelect=1\ngVarFilletType=1\ngFilletType=257",
                      alongCurve = "gLastFilletSelect=1\ngVarFilletType=2\ngFilletType=258";
    // "write-blend-curves": a line on the block's top one unit in from the
    // back edge, from x = -6 to 6, and the graph of a radius from 1 to 0.5,
    // from (-9, 1) to (-6, 0.5).
    constexpr const char* kCurves = "write-blend-curves";
    // A fillet whose radius runs linearly from a to b along the 10-unit
    // edge takes (1 - pi / 4) r^2 at each station: 10 (a^2 + ab + b^2) / 3.
    const double linearArea = (1 - kPi / 4) * (1 + 0.5 + 0.25) / 3 * 10;
    const BlendCase cases[] = {
        {"constant radial fillet at the remembered radius", 0, {}, 0, 235, 0.5, 1000 - (1 - kPi / 4) * 0.25 * 10},
        {"constant-length chamfer at the remembered length", 1, {}, 0, 211, 0.5, 1000 - 0.125 * 10},
        {"constant radial fillet, radius 1 typed", 0, {"1", "0"}, 0, 235, 1, 1000 - (1 - kPi / 4) * 10},
        {"chamfer 1 x 1 typed", 1, {"1", "0"}, 0, 211, 1, 995},
        {"the typed radius undone", 0, {"1", "0"}, 1, 235, 0.5, 1000 - (1 - kPi / 4) * 0.25 * 10},
        {"the fillet undone", 0, {"1", "0"}, 2, 0, 0, 1000},
        // Equal radii make the elliptical section a quarter circle.
        {"elliptical fillet of radii 1 and 1", 0, {"1", "1"}, 0, 235, 1, 1000 - (1 - kPi / 4) * 10, elliptical},
        {"linear fillet from radius 1 to 0.5", 0, {"1", "0.5"}, 0, 235, 1, 1000 - linearArea, linear, 1e-3},
        // The corner's three edges blended, each without faces and with
        // the tangent flag off; less is cut than the radius's cube.
        {"vertex blend at the back left corner", 0, {}, 0, 222, 0.5, 1000 - 0.0625, vertex, 0.0625 / (1000 - 0.0625),
         {-5, 5}, 3, ":-1:-1:0:0"},
        {"chamfer of lengths 1 and 2", 1, {"1", "2"}, 0, 211, 1, 990, twoLengths},
        {"chamfer of length 1 at 45 degrees", 1, {"1", "45"}, 0, 175, 1, 995, lengthAngle},
        // The width typed in the bar (its Return ends the pick) spans the
        // two faces: a radius of width / sqrt 2 between perpendicular ones.
        {"fixed-width fillet of width 0.5", 0, {"0.5"}, 0, 235, 0.5, 1000 - (1 - kPi / 4) * 0.125 * 10, fixedWidth},
        // The edge seen from above is the top one, which the hold line's
        // face meets: the fillet runs along the line, a radius of 1
        // whatever the remembered one.
        {"hold-line fillet along the top's line", 0, {}, 0, 235, 0.5, 1000 - cut(1) * 10, holdLine, 1e-6, {0, 5}, 1,
         "", {{-5.5, 4}}, kCurves},
        // The graph's radius runs from 1 to 0.5 along the edge, as the
        // linear fillet's does.
        {"along-a-curve fillet by the graph line", 0, {}, 0, 236, 0.5, 1000 - linearArea, alongCurve, 1e-6, {0, 5}, 0,
         "", {{-7.5, 0.75}}, kCurves},
        // Positions clicked at x = -3 (the remembered 0.5) and, after 1 is
        // typed, at x = 3, the second clicked twice to end: the volume is
        // checked against the positions the records give.
        {"through-points fillet of radii 0.5 and 1", 0, {}, 0, 236, 1, -1, throughPoints, 1e-4, {0, 5}, 2,
         ":-1:-1:0:0", {{-3, 5, true, "1"}, {3, 5, true}, {3, 5, true}}, kCurves},
    };
    int n = 0;
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.what);
        rememberMethod(user, 0, c.method);
        const std::string overDrawing = pointerOverDrawing(d);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + itemChoice(l, kPrimitives, kBlockItem) +
                              overDrawing + typedFields({"0", "0", "0", "10", "10", "10"}, 3);
        journal += itemChoice(l, kFeatures, c.item) + pickClickModel(d, c.at.first, c.at.second);
        if (!c.typed.empty()) journal += typedFields(c.typed, 0);
        for (const BlendCase::Click& click : c.then) {
            journal += click.position ? pointClickModel(d, click.x, click.y) : pickClickModel(d, click.x, click.y);
            if (click.typed != nullptr) journal += typedFields({click.typed}, 0);
        }
        for (int i = 0; i < c.undos; ++i) journal += AppMenuChoice(kEditMenu, kUndo);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Blend" + std::to_string(n++), c.document, &log);
        SCOPED_TRACE(log);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        if (c.subType == 0) {
            size_t blocks = 0;
            for (const DumpedSolid& s : solids) {
                if (s.subType == kHistoryContainer) {
                    // The part's container shows the chain's last body: the block.
                    EXPECT_NEAR(s.volume, c.volume, 1e-6 * c.volume) << "the container after the undo\n" << dump;
                    EXPECT_TRUE(s.records.empty()) << "the container keeps no record of the undone blend";
                    continue;
                }
                EXPECT_EQ(s.subType, kBlock) << dump;
                EXPECT_NEAR(s.volume, c.volume, 1e-6 * c.volume);
                ++blocks;
            }
            EXPECT_EQ(blocks, 1u) << dump;
            continue;
        }
        const DumpedSolid* blend = nullptr;
        for (const DumpedSolid& s : solids)
            if (s.subType == c.subType) blend = &s;
        if (blend == nullptr) {
            ADD_FAILURE() << "no blend of sub-type " << c.subType << "\n" << dump;
            continue;
        }
        EXPECT_EQ(blend->records.size(), c.records) << dump;
        // Without a volume given, the positions' records (id:radius:place
        // along the edge:...) give it.
        const double volume = c.volume > 0 || blend->records.size() != 2
                                  ? c.volume
                                  : 1000 - throughPointsCut(10 * recordField(blend->records[0], 2),
                                                            recordField(blend->records[0], 1),
                                                            10 * recordField(blend->records[1], 2),
                                                            recordField(blend->records[1], 1));
        EXPECT_NEAR(blend->volume, volume, c.tolerance * volume) << dump;
        if (c.volume < 0 && blend->records.size() == 2) {
            EXPECT_EQ(recordField(blend->records[0], 1), 0.5) << "the remembered radius at the first position";
            EXPECT_EQ(recordField(blend->records[1], 1), 1) << "the typed radius at the second";
        }
        for (const std::string& r : blend->records)
            EXPECT_TRUE(r.size() >= c.recordEnd.size() && r.compare(r.size() - c.recordEnd.size(), std::string::npos, c.recordEnd) == 0)
                << r;
        ASSERT_GE(blend->values.size(), 1u);
        EXPECT_EQ(blend->values[0], c.value);
    }
}

} // namespace

