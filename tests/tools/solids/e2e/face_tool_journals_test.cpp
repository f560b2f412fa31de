// The face-options tools through the running program: a journal makes
// a 10-unit block by typed values (its corner at the origin), chooses a
// tool of the face-options palette, clicks the block's top face in the top
// view away from its edges (and types what the
// tool asks), saves and quits; the reopened document gives the feature's
// kind, its values and records and its body's volume. Then the draft,
// match and stretch tools on typed blocks (a second, taller one for the
// match): the feature's body closed, its volume and face count those of
// the intent, its parents, and one undo taking the feature away and
// leaving its solid.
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

constexpr int kPrimitives = 0, kFaceOptions = 4, kBlockItem = 2, kReplaceItem = 5;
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
    const SolidsLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    // Blocks by typed values; moves pick faces; the whole face is deformed.
    rememberMethod(user, 0, "LastMoveSelect=3\nLastDeformSelect=0\nLastStretchSelected=1");
    const FaceToolCase cases[] = {
        {"offset", 3, {}, {3, 3}, {}, 0, 239, 1025, 1, {{0, 0.25}}},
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
        const DumpedSolid* feature = nullptr;
        for (const DumpedSolid& s : solidsOf(dump))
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
        if (!one.empty() && !one[0].points.empty()) s.firstPoint = one[0].points[0];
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

    static constexpr long kEditMenu = 130, kUndoItem = 1;
    AppUser user;
    SolidsLayout layout;
    AppDrawingLayout drawing;
    std::string made, undone, log;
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
        // The block's top face, then the sheet lying on its edges (found
        // first where both lie under the pointer): the sheet takes the
        // face's place.
        {{"replace the top by the sheet", "write-block-and-sheet", 243, 2, 6, 120},
         steps({tool(kFaceOptions, kReplaceItem), clickAt(3, 3), clickAt(3, 3)}),
         [](const FaceToolSolid&) { return 1000.0; }},
    };
    for (const Played& p : played) {
        SCOPED_TRACE(p.c.what);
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

} // namespace
