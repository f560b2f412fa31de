// The face-options tools through the running program: a journal makes
// a 10-unit block by typed values (its corner at the origin), chooses a
// tool of the face-options palette, clicks the block's top face in the top
// view away from its edges (and types what the
// tool asks), saves and quits; the reopened document gives the feature's
// kind, its values and records and its body's volume. Then the draft,
// match, stretch, replace, remove and parting-line tools on typed blocks
// (a second, taller one for the match, a filleted one for the removal) and
// the helper's (a block and a sheet on its top for the replacement, a block
// and a belt of lines round it for the parting line): the feature's body
// closed, its volume and face count those of the intent, its parents, and
// one undo taking the feature away and leaving its solid. Last, the deform
// tool on the helper's sheet (a deformable surface linked from it), by a
// point on a block's top with its handle dragged (the drag undone alone)
// and toward the helper's line above a block's top; and values typed on
// the bar once a parting line, a draft or an offset is made, one undo
// taking back the edit alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr int kPrimitives = 0, kFeatures = 2, kFaceOptions = 4, kBlockItem = 2, kFilletItem = 0, kRemoveItem = 4,
              kReplaceItem = 5, kPartingItem = 6, kDeformItem = 7;
constexpr double kPi = 3.14159265358979323846;

// The values of the dump's solid of that sub-type.
std::vector<double> valuesOf(const std::string& dump, int subType)
{
    std::istringstream in(dump);
    std::string line;
    const std::string start = "4 " + std::to_string(subType) + " ";
    static const std::regex values(" values(.*?) refs");
    std::vector<double> out;
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.rfind(start, 0) != 0 || !std::regex_search(line, m, values)) continue;
        std::istringstream numbers(m[1]);
        for (double x = 0; numbers >> x;) out.push_back(x);
    }
    return out;
}

struct FaceToolCase {
    const char* what;
    int item;               // of the face-options palette
    std::vector<std::string> first; // typed into the QuickBar before the clicks
    std::vector<double> at; // the clicks, model x and y pairs
    std::vector<std::string> typed; // typed into the QuickBar after the clicks
    size_t typedFrom;       // the field of `typed` that the bar's current field takes
    int subType;
    double volume;          // of the feature's body; 0: not checked
    size_t records;
    std::vector<std::pair<size_t, double>> values; // index, value
};

TEST(FaceToolJournals, EachFaceToolMakesItsFeatureOnTheClickedBlock)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    // Blocks by typed values; moves pick faces; the whole face is deformed.
    rememberMethod(user, 0, "LastMoveSelect=3\nLastDeformSelect=0\nLastStretchSelected=1");
    const FaceToolCase cases[] = {
        {"offset", 3, {}, {3, 3}, {}, 0, 239, 1025, 1, {{0, 0.25}}},
        // The offset made, then its distance typed on the bar: rebuilt by
        // the distance as typed, a negative one taking the top down.
        {"offset edited on the bar", 3, {}, {3, 3}, {"-2"}, 0, 239, 800, 1, {{0, -2}}},
        // An edit that would take the top through the bottom fails to
        // rebuild and is undone at once: the offset as it was.
        {"offset edit through the block", 3, {}, {3, 3}, {"-20"}, 0, 239, 1025, 1, {{0, 0.25}}},
        // The same component in every field: the top rises by 1 whichever
        // field the bar makes current.
        {"move by a typed vector", 2, {}, {3, 3}, {"1", "1", "1"}, 0, 234, 1100, 1, {}},
        {"face deformation", 7, {"1"}, {3, 3}, {}, 0, 244, 0, 0, {{0, 1}, {1, 2}, {2, 2}, {3, 0.5}, {4, 0.5}}},
    };
    for (const FaceToolCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string overDrawing = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                                        AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + itemChoice(l, kPrimitives, kBlockItem) +
                              overDrawing + typedFields({"0", "0", "0", "10", "10", "10"}, 3);
        journal += itemChoice(l, kFaceOptions, c.item) + overDrawing;
        if (!c.first.empty()) journal += typedFields(c.first, 0);
        for (size_t i = 0; i + 1 < c.at.size(); i += 2) {
            const auto [px, py] = pixelOf(d, c.at[i], c.at[i + 1]);
            const long h = d.left + px, v = d.top + py;
            journal += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppClickAt(h, v) +
                       AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
        }
        if (!c.typed.empty()) journal += typedFields(c.typed, c.typedFrom);
        const std::string dump = playAndDump(user, journal, std::string("FaceTool") + std::to_string(c.item));
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        const DumpedSolid* feature = nullptr;
        for (const DumpedSolid& s : solids)
            if (s.subType == c.subType) feature = &s;
        ASSERT_NE(feature, nullptr) << dump;
        if (c.volume > 0) {
            EXPECT_NEAR(feature->volume, c.volume, 1e-6 * c.volume);
        } else {
            EXPECT_GT(feature->volume, 0) << "a closed body";
        }
        if (c.records > 0) {
            EXPECT_EQ(feature->records.size(), c.records);
        }
        const std::vector<double> values = valuesOf(dump, c.subType);
        for (const auto& [index, value] : c.values) {
            ASSERT_GT(values.size(), index);
            EXPECT_DOUBLE_EQ(values[index], value) << "value " << index;
        }
    }
}

// ---- Each tool's feature checked as a body, and taken away by one undo

// A solid line of the dump: its sub-type, parents (kind:order:id), face
// count, first point and volume (-1 when the body is not closed).
struct FaceToolSolid {
    int subType = 0;
    std::vector<std::string> parents;
    size_t faces = 0;
    std::array<double, 3> firstPoint{};
    std::vector<std::array<double, 3>> points;
    double volume = -1;
};

std::vector<FaceToolSolid> faceToolSolidsOf(const std::string& dump)
{
    std::vector<FaceToolSolid> out;
    std::istringstream in(dump);
    std::string line;
    static const std::regex lists(" parents(.*?) faces(.*?) edges"), volume(" volume ([^ ]+)");
    while (std::getline(in, line)) {
        if (line.rfind("4 ", 0) != 0 || line.find(" solid ") == std::string::npos) continue;
        FaceToolSolid s;
        s.subType = std::stoi(line.substr(2));
        std::smatch m;
        if (std::regex_search(line, m, lists)) {
            std::istringstream parents(m[1]), faces(m[2]);
            for (std::string w; parents >> w;) s.parents.push_back(w);
            for (std::string w; faces >> w;) ++s.faces;
        }
        if (std::regex_search(line, m, volume)) s.volume = std::stod(m[1]);
        const std::vector<AppDumpedEntity> one = AppEntitiesOf(line);
        if (!one.empty() && !one[0].points.empty()) {
            s.points = one[0].points;
            s.firstPoint = one[0].points[0];
        }
        out.push_back(s);
    }
    return out;
}

const FaceToolSolid* solidOfKind(const std::vector<FaceToolSolid>& solids, int subType)
{
    for (const FaceToolSolid& s : solids)
        if (s.subType == subType) return &s;
    return nullptr;
}

class FaceToolBodyJournals : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = solidsLayoutOf(user);
        drawing = AppLayoutOf(KESTRO_APP_HELPER, user);
        ASSERT_TRUE(drawing.mapped);
        rememberMethod(user, 0, "LastMoveSelect=3\nLastDeformSelect=0\nLastStretchSelected=1");
    }
    std::string overDrawing()
    {
        lastH = drawing.left + 301;
        lastV = drawing.top + 200;
        return AppJournalEvent(0, 0, kJournalButtonUp, drawing.left + 300, drawing.top + 200) +
               AppJournalEvent(0, 0, kJournalButtonUp, drawing.left + 301, drawing.top + 200);
    }
    std::pair<long, long> screenOf(double x, double y) const
    {
        const auto [px, py] = pixelOf(drawing, x, y);
        return {drawing.left + px, drawing.top + py};
    }
    // The pointer glides onto the point before the click, as a hand moves
    // it: the snap follows the pointer, and a point asked for is where the
    // snap last was.
    std::string clickAt(double x, double y)
    {
        const auto [h, v] = screenOf(x, y);
        std::string events;
        const long steps = std::max(5L, std::max(std::labs(h - lastH), std::labs(v - lastV)) / 20);
        for (long step = 1; step < steps; ++step)
            events += AppJournalEvent(0, 0, kJournalButtonUp, lastH + (h - lastH) * step / steps,
                                      lastV + (v - lastV) * step / steps);
        lastH = h;
        lastV = v;
        // A point request waits for the release by asking whether the
        // button is still down; as a recorded journal does, the answer
        // (not down) comes before the release itself.
        return events + AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
    }
    // A block by its typed bottom centre and sizes.
    std::string block(const std::vector<std::string>& values)
    {
        return itemChoice(layout, kPrimitives, kBlockItem) + overDrawing() + typedFields(values, 3);
    }
    std::string tool(int palette, int item) { return itemChoice(layout, palette, item) + overDrawing(); }
    // The steps in the order given (a braced list is evaluated in order,
    // which the glides from click to click need).
    static std::string steps(std::initializer_list<std::string> parts)
    {
        std::string out;
        for (const std::string& p : parts) out += p;
        return out;
    }
    // The journal played, then played again with an undo before the save:
    // the solids of both.
    std::pair<std::vector<FaceToolSolid>, std::vector<FaceToolSolid>> playBoth(const std::string& journal,
                                                                                const std::string& name,
                                                                                const std::string& writer)
    {
        const std::string shown = AppMenuChoice(kWindowMenu, kSolidsItem) + journal;
        made = playAndDump(user, shown, name, writer, &log);
        undone = playAndDump(user, shown + AppMenuChoice(kEditMenu, kUndoItem), name + "Undone", writer);
        return {faceToolSolidsOf(made), faceToolSolidsOf(undone)};
    }

    // The played journal's solid deformation: a body of six faces with two
    // parents, both by the deformation's link; null when there is none.
    const FaceToolSolid* twoParentDeformation()
    {
        madeSolids = faceToolSolidsOf(made);
        const FaceToolSolid* f = solidOfKind(madeSolids, 244);
        if (f == nullptr) {
            ADD_FAILURE() << "no deformation\n" << made << "the program's log:\n" << log;
            return nullptr;
        }
        EXPECT_EQ(f->parents.size(), 2u) << made;
        for (const std::string& link : f->parents) EXPECT_EQ(link.rfind("94:0:", 0), 0u) << link;
        EXPECT_EQ(f->faces, 6u);
        return f;
    }

    static constexpr long kEditMenu = 130, kUndoItem = 1;
    AppUser user;
    AppPaletteLayout layout;
    AppDrawingLayout drawing;
    std::string made, undone, log;
    std::vector<FaceToolSolid> madeSolids;
    // Where the last click was, for the next glide (the drawing's middle
    // first).
    long lastH = 0, lastV = 0;
};

struct BodyCase {
    const char* what;
    std::string writer;
    int subType;
    size_t parents;   // of the feature
    size_t faces;     // of its body
    int before;       // the sub-type of the solid the undo shows again
};

TEST_F(FaceToolBodyJournals, EachToolsFeatureIsAClosedBodyOfItsIntentAndOneUndoTakesItAway)
{
    const std::vector<std::string> ten = {"0", "0", "0", "10", "10", "10"};
    // Left of the first, in the view: its top 2 above the first's.
    const std::vector<std::string> taller = {"-7.5", "2", "0", "2", "2", "12"};
    struct Played {
        BodyCase c;
        std::string journal;
        std::function<double(const FaceToolSolid&)> volume; // of the intent
        // The remembered move kind, when not the faces.
        std::string moveKind = "3";
    };
    const double tan2 = std::tan(2 * kPi / 180);
    const Played played[] = {
        // The back edge (clicked just outside the top face; seen from
        // above, the top one, which runs along +x) gives the pull along x;
        // the top face tilts about the line across it through the neutral
        // point xn: its height changes by (x - xn) tan 2 over the 10 by 10
        // face, 100 |xn| tan 2 in all, which the remembered -2 degrees add
        // with the pull that way (the bottom edge runs the other way).
        {{"draft", "write-empty", 231, 1, 6, 120},
         steps({block(ten), tool(kFaceOptions, 0), clickAt(0, 5.04), clickAt(3, 3), clickAt(-5, -2)}),
         [tan2](const FaceToolSolid& f) { return 1000 + 100 * std::fabs(f.firstPoint[0]) * tan2; }},
        {{"match to the taller block's top", "write-empty", 225, 2, 6, 120},
         steps({block(ten), block(taller), tool(kFaceOptions, 1), clickAt(3, 3), clickAt(-7.5, 2)}),
         [](const FaceToolSolid&) { return 1200.0; }},
        // A 4-unit block stretched along x from -3 to -1 by the remembered
        // 1 (the points clicked beside it): what lies beyond moves out by 1.
        {{"stretch", "write-empty", 52, 1, 6, 120},
         steps({block({"-2", "1.5", "0", "4", "4", "4"}), tool(kFaceOptions, 8), clickAt(-2, 1.5), clickAt(-3, -1.8),
                clickAt(-1, -1.8)}),
         [](const FaceToolSolid&) { return 80.0; }},
        // The distance typed on the bar before the picks is the next
        // stretch's (the bar edits no stretch already made).
        // The top view's click on the back edge takes the bottom one (the
        // first of the two there), moved by the two points: the back face
        // leans over a prism of 10 by 10 by |dy| / 2 (a move along the
        // edge changes nothing).
        {{"move the back edge", "write-empty", 234, 1, 6, 120},
         steps({block(ten), tool(kFaceOptions, 2), clickAt(0, 5), clickAt(0, 5), clickAt(0, 4)}),
         [](const FaceToolSolid& f) {
             return f.points.size() < 2 ? 0 : 1000 + 50 * (f.points[1][1] - f.points[0][1]);
         },
         "2"},
        // The back left corner moved in by the two points across the top:
        // the top stays flat, the left and back faces each become two flat
        // triangles split between the corner's neighbours, and each loses
        // the tetrahedron of 100 / 6 times the move along its normal.
        {{"move the back left corner", "write-empty", 234, 1, 8, 120},
         steps({block(ten), tool(kFaceOptions, 2), clickAt(-5, 5), clickAt(-5, 5), clickAt(-4.5, 4.5)}),
         [](const FaceToolSolid& f) {
             if (f.points.size() < 2) return 0.0;
             const double dx = f.points[1][0] - f.points[0][0], dy = f.points[1][1] - f.points[0][1];
             return 1000 + 100.0 / 6 * (dy - dx);
         },
         "1"},
        {{"stretch by a typed distance", "write-empty", 52, 1, 6, 120},
         steps({block({"-2", "1.5", "0", "4", "4", "4"}), tool(kFaceOptions, 8), typedFields({"2.5"}, 0),
                clickAt(-2, 1.5), clickAt(-3, -1.8), clickAt(-1, -1.8)}),
         [](const FaceToolSolid&) { return 16 * 6.5; }},
        // The block's top face, then the sheet lying on its edges (found
        // first where both lie under the pointer): the sheet takes the
        // face's place.
        {{"replace the top by the sheet", "write-block-and-sheet", 243, 2, 6, 120},
         steps({tool(kFaceOptions, kReplaceItem), clickAt(3, 3), clickAt(3, 3)}),
         [](const FaceToolSolid&) { return 1000.0; }},
        // The block's top left edge filleted at the remembered 0.5 (a click
        // on the back edge in the top view takes the bottom edge, the first
        // of the two there), then the fillet face clicked from above: the
        // removal closes the block again, its seven faces six.
        {{"remove the fillet face", "write-empty", 233, 1, 6, 235},
         steps({block(ten), tool(kFeatures, kFilletItem), clickAt(-5, 0), tool(kFaceOptions, kRemoveItem), clickAt(-4.8, 0)}),
         [](const FaceToolSolid&) { return 1000.0; }},
        // The helper's 4-unit block, clicked, then its belt of four lines
        // half way up taken by one box: each half's sides lean out from
        // the belt by the remembered -2 degrees, two frustums of height 2
        // from the 4 by 4 belt to a square of side 4 + 4 tan 2.
        {{"parting line", "write-belted-block", 232, 5, 10, 120},
         steps({tool(kFaceOptions, kPartingItem), clickAt(-2, 1.5), dragOver(drawing, {-4.5, 4, 0.5, -1})}),
         [tan2](const FaceToolSolid&) {
             const double side = 4 + 4 * tan2;
             return 2 * (2.0 / 3) * (16 + side * side + 4 * side);
         }},
    };
    for (const Played& p : played) {
        SCOPED_TRACE(p.c.what);
        rememberMethod(user, 0, "LastMoveSelect=" + p.moveKind + "\nLastDeformSelect=0\nLastStretchSelected=1");
        const auto [solids, afterUndo] =
            playBoth(p.journal, std::string("FaceBody") + std::to_string(p.c.subType), p.c.writer);
        const FaceToolSolid* feature = solidOfKind(solids, p.c.subType);
        if (feature == nullptr) {
            ADD_FAILURE() << "no feature\n" << made << "the program's log:\n" << log;
            continue;
        }
        EXPECT_EQ(feature->parents.size(), p.c.parents) << made;
        EXPECT_EQ(feature->faces, p.c.faces) << made;
        EXPECT_GT(feature->volume, 0) << "a closed body\n" << made;
        const double intent = p.volume(*feature);
        EXPECT_NEAR(feature->volume, intent, 1e-6 * intent) << made;
        // One undo: the feature gone, the solid it was made on back.
        EXPECT_EQ(solidOfKind(afterUndo, p.c.subType), nullptr) << undone;
        EXPECT_NE(solidOfKind(afterUndo, p.c.before), nullptr) << undone;
    }
}

TEST_F(FaceToolBodyJournals, AFreeFormSheetDeformedByTheToolIsADeformableSurfaceLinkedFromItAndOneUndoTakesItAway)
{
    // The magnitude typed first; the sheet on the block's top is found
    // before the top face where both lie under the pointer.
    const std::string journal = tool(kFaceOptions, kDeformItem) + typedFields({"2"}, 0) + clickAt(3, 3);
    const auto surfaces = [](const std::string& dump, const std::string& kind) {
        std::vector<std::string> out;
        for (const AppDumpedEntity& e : AppEntitiesOf(dump))
            if (e.kind == kind) out.push_back(e.surface);
        return out;
    };
    playBoth(journal, "SheetDeform", "write-block-and-sheet");
    const std::vector<std::string> deformed = surfaces(made, "15 58");
    ASSERT_EQ(deformed.size(), 1u) << made << "the program's log:\n" << log;
    // Sub-kind, face, kind, magnitude, the two resistances, the middle of
    // the face and the resolution; one parent, by the deformation's link.
    static const std::regex fields("^58 I 0 ([0-9]+) S 0 0 0 0 .* R 2 2 2 0.5 0.5 20 .* parents ([0-9]+):94 faces 1 area ([^ ]+)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(deformed[0], m, fields)) << deformed[0];
    EXPECT_GT(std::stol(m[1]), 0) << "the clicked face";
    EXPECT_GT(std::stod(m[3]), 100) << "the 10 by 10 sheet bulges";
    EXPECT_EQ(solidOfKind(faceToolSolidsOf(made), 244), nullptr) << "the block is not deformed";
    // One undo: the deformation gone, the sheet as it was.
    EXPECT_TRUE(surfaces(undone, "15 58").empty()) << undone;
    const std::vector<std::string> sheets = surfaces(undone, "15 11");
    ASSERT_EQ(sheets.size(), 1u) << undone;
    EXPECT_NE(sheets[0].find(" area 100 "), std::string::npos) << sheets[0];
}

TEST_F(FaceToolBodyJournals, APointDeformationOwnsTheHandlePlacedOnTheFaceAndTheHandlesDragIsItsOwnUndo)
{
    rememberMethod(user, 0, "LastMoveSelect=3\nLastDeformSelect=1\nLastStretchSelected=1");
    // The top face, the point on it, the handle's place (on the top too,
    // in front of the work plane), then the handle dragged from there.
    const std::string journal = block({"0", "0", "0", "10", "10", "10"}) + tool(kFaceOptions, kDeformItem) +
                                typedFields({"2"}, 0) +
                                steps({clickAt(3, 3), clickAt(3, 3), clickAt(-2, -1), clickAt(-2, -1), clickAt(-3, 2)});
    playBoth(journal, "PointDeform", "write-empty");
    const auto handleOf = [](const std::string& dump) {
        std::vector<std::array<double, 3>> at;
        for (const AppDumpedEntity& e : AppEntitiesOf(dump))
            if (e.kind.rfind("8 ", 0) == 0 && e.points.size() == 1) at.push_back(e.points[0]);
        return at;
    };
    // Its solid, then its handle.
    const FaceToolSolid* feature = twoParentDeformation();
    ASSERT_NE(feature, nullptr);
    EXPECT_NEAR(feature->volume, 1000, 1e-3) << "a closed body, the handle in the face's plane";
    for (const DumpedSolid& s : solidsOf(made))
        if (s.subType == 244) {
            ASSERT_GE(s.options.size(), 1u);
            EXPECT_EQ(s.options[0], 1) << "a point deformation";
            ASSERT_GE(s.values.size(), 3u);
            EXPECT_EQ(s.values[0], 2) << "the typed magnitude";
        }
    // The model step of one pixel: where a click lands.
    const double pixel = std::fabs(drawing.x100 - drawing.x0) / 100;
    const auto expectAt = [pixel](const std::vector<std::array<double, 3>>& at, double x, double y) {
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0][0], x, pixel);
        EXPECT_NEAR(at[0][1], y, pixel);
        EXPECT_DOUBLE_EQ(at[0][2], 10) << "on the top face";
    };
    {
        SCOPED_TRACE("dragged");
        expectAt(handleOf(made), -3, 2);
    }
    // One undo takes back the drag alone.
    SCOPED_TRACE("the drag undone");
    EXPECT_NE(solidOfKind(faceToolSolidsOf(undone), 244), nullptr) << undone;
    expectAt(handleOf(undone), -2, -1);
}

TEST_F(FaceToolBodyJournals, ACurveDeformationPullsTheClickedTopTowardTheClickedLineAboveIt)
{
    rememberMethod(user, 0, "LastMoveSelect=3\nLastDeformSelect=2\nLastStretchSelected=1");
    // The block's top, then the helper's line 2 above it (the only curve
    // a curve pick finds there).
    playBoth(tool(kFaceOptions, kDeformItem) + typedFields({"1"}, 0) + steps({clickAt(3, 3), clickAt(-1, 0)}),
             "CurveDeform", "write-block-and-curve-above");
    // The block, then the line.
    const FaceToolSolid* feature = twoParentDeformation();
    ASSERT_NE(feature, nullptr);
    // Raised toward the line, nowhere past it: more than the block, less
    // than the block with its whole top at the line's height.
    EXPECT_GT(feature->volume, 1000 * (1 + 1e-6)) << made;
    EXPECT_LT(feature->volume, 1200) << made;
    for (const DumpedSolid& s : solidsOf(made))
        if (s.subType == 244) {
            ASSERT_GE(s.options.size(), 3u);
            EXPECT_EQ(s.options[0], 2) << "toward curves";
            EXPECT_EQ(s.options[2], 20) << "the resolution";
            EXPECT_EQ(s.values, (std::vector<double>{1, 2, 2, 0.5, 0.5, 0, 0, 0, 0, 0}))
                << "the typed magnitude, the two resistances and the middle of the face";
        }
    EXPECT_EQ(solidOfKind(faceToolSolidsOf(undone), 244), nullptr) << undone;
    EXPECT_NE(solidOfKind(faceToolSolidsOf(undone), 120), nullptr) << undone;
}

TEST_F(FaceToolBodyJournals, ValuesTypedOnTheBarRebuildTheFeatureAndOneUndoTakesBackTheEditAlone)
{
    struct Edited {
        const char* what;
        std::string writer, journal;
        int subType;
        size_t faces;
        // The feature's first values, then its body's volume, from those
        // values and the feature's first point.
        std::vector<double> typed, remembered;
        std::function<double(const std::vector<double>&, const FaceToolSolid&)> volume;
    };
    // Two frustums of height 2 from the 4 by 4 belt, each to a square of
    // side 4 - 4 tan(its angle).
    const auto halves = [](const std::vector<double>& angles, const FaceToolSolid&) {
        double v = 0;
        for (const double degrees : angles) {
            const double side = 4 - 4 * std::tan(degrees * kPi / 180);
            v += 2.0 / 3 * (16 + side * side + 4 * side);
        }
        return v;
    };
    // The top tilted about the line through the neutral point xn on the
    // top's back edge, the edge nearest the eye of the two under the click:
    // its height changes by (x - xn) tan(angle), 100 |xn| tan(angle) less
    // in all.
    const auto tilted = [](const std::vector<double>& angle, const FaceToolSolid& f) {
        return 1000 - 100 * std::fabs(f.firstPoint[0]) * std::tan(angle[0] * kPi / 180);
    };
    const Edited cases[] = {
        // Each half's sides lean in by its own angle from the belt.
        {"both angles of the parting line", "write-belted-block",
         steps({tool(kFaceOptions, kPartingItem), clickAt(-2, 1.5), dragOver(drawing, {-4.5, 4, 0.5, -1}),
                typedFields({"3", "1"}, 0)}),
         232, 10, {3, 1}, {-2, -2}, halves},
        {"the draft's angle", "write-empty",
         steps({block({"0", "0", "0", "10", "10", "10"}), tool(kFaceOptions, 0), clickAt(0, 5.04), clickAt(3, 3),
                clickAt(-5, -2), typedFields({"5"}, 0)}),
         231, 6, {5}, {-2}, tilted},
        // The top offset by the distance as typed, a negative one inward.
        {"the offset's distance", "write-empty",
         steps({block({"0", "0", "0", "10", "10", "10"}), tool(kFaceOptions, 3), clickAt(3, 3), typedFields({"-2"}, 0)}),
         239, 6, {-2}, {0.25}, [](const std::vector<double>& d, const FaceToolSolid&) { return 1000 + 100 * d[0]; }},
    };
    for (const Edited& c : cases) {
        SCOPED_TRACE(c.what);
        playBoth(c.journal, std::string("Edited") + std::to_string(c.subType), c.writer);
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(typed ? "typed" : "the edit undone");
            const std::string& dump = typed ? made : undone;
            const std::vector<double>& values = typed ? c.typed : c.remembered;
            const std::vector<FaceToolSolid> solids = faceToolSolidsOf(dump);
            const FaceToolSolid* feature = solidOfKind(solids, c.subType);
            ASSERT_NE(feature, nullptr) << dump << "the program's log:\n" << log;
            EXPECT_EQ(feature->faces, c.faces);
            const double intent = c.volume(values, *feature);
            EXPECT_NEAR(feature->volume, intent, 1e-6 * intent) << dump;
            for (const DumpedSolid& s : solidsOf(dump))
                if (s.subType == c.subType) {
                    ASSERT_GE(s.values.size(), values.size());
                    EXPECT_EQ(std::vector<double>(s.values.begin(), s.values.begin() + values.size()), values);
                }
        }
    }
}

} // namespace
