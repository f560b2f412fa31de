// The hatch: its pattern texts, settings, record, undo snapshots,
// dissociation and explosion; the generation of its lines over boundaries
// (circles, islands, chains, vertices, dashes, planes, damaged layers, the
// cap); and the catalogue read from hatch files, the shipped one included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/hatch_catalogue.h"
#include "annotation_fixture.h"
#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/qoz_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/test_stream.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "support/misc_snapshot.h"

namespace {

using HatchTest = AnnotationTest;
using entity_testing::Stream;

// Copies just the values in use, so a comparison covers their number as well as their size and
// ignores the unused slots of the layer.
std::vector<double> values(const HatchLayer& l)
{
    std::vector<double> v;
    for (int i = 0; i < l.PatternSpecValCnt(); ++i) v.push_back(l.patternSpec[i]);
    return v;
}

// Only the height is set. The tests count on the defaults for the rest, one unbroken line per
// tile, so that a height of 0.25 means rows 0.25 apart.
HatchLayer solidLayer(double height)
{
    HatchLayer l;
    l.layerHeight = height;
    return l;
}

// Owns boundary curves and lists them.
struct Boundary {
    // The pointers own the curves and the list merely names them in the same order. Members are
    // destroyed in reverse order, so the list goes before the curves.
    std::vector<std::unique_ptr<EntData>> owned;
    qozList list;
    // Takes over the raw pointer. The curve is regenerated before it is listed, so that a hatch
    // reading the list finds it ready.
    EntData* add(EntData* e)
    {
        owned.emplace_back(e);
        e->Regen();
        LINK_ListAdd(list, e);
        return e;
    }
    // Lines from each point to the next, the last back to the first.
    void loop(const std::vector<Pt3D>& corners)
    {
        // The remainder closes the loop: with eight corners the last line runs from corner 7 to
        // corner 8 % 8 = 0.
        for (size_t i = 0; i < corners.size(); ++i) add(new LineClass(corners[i], corners[(i + 1) % corners.size()]));
    }
    // Runs counterclockwise when the first corner is the lower left one: bottom, right, top, left,
    // each line starting where the one before ended.
    void square(double x0, double y0, double x1, double y1)
    {
        add(new LineClass(Pt3D(x0, y0, 0), Pt3D(x1, y0, 0)));
        add(new LineClass(Pt3D(x1, y0, 0), Pt3D(x1, y1, 0)));
        add(new LineClass(Pt3D(x1, y1, 0), Pt3D(x0, y1, 0)));
        add(new LineClass(Pt3D(x0, y1, 0), Pt3D(x0, y0, 0)));
    }
};

// The plane is left open here. CalcHatchSegPts works on the returned object, and tests read its
// normal, axes and origin afterwards.
HatchClass::HatchStruct settingsOf(std::vector<HatchLayer> layers, double scale = 1.0, double rotation = 0)
{
    HatchClass::HatchStruct h;
    h.SetSpecName("Test");
    h.scale = scale;
    h.rotation = rotation;
    h.layers = std::move(layers);
    return h;
}

// A hatch of one solid family 0.5 apart over the boundary, in the list.
HatchClass* placeHatch(EntListClass& list, Boundary& b, unsigned char kind)
{
    // The hatch is handed to the list, so tests do not delete it. The curves must be attached
    // before Regen, which draws the lines over them; they stay owned by the boundary, and their
    // links have to be cut before that goes.
    auto* hatch = new HatchClass(settingsOf({solidLayer(0.5)}));
    list.Insert(hatch);
    hatch->m_flags.SetSubType(kind);
    for (auto& c : b.owned) hatch->AddCurve(c.get());
    hatch->Regen();
    return hatch;
}

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

std::vector<std::pair<Pt3D, Pt3D>> segments(const Pt3DList& pts)
{
    std::vector<std::pair<Pt3D, Pt3D>> s;
    // Points come in pairs, a start and an end. Comparing i + 1 with the size copes with an empty
    // list, where size() - 1 would wrap around, and leaves out an unpaired last point.
    for (size_t i = 0; i + 1 < pts.size(); i += 2) s.push_back({pts[i], pts[i + 1]});
    return s;
}

} // namespace

// ---- pattern texts and settings ---------------------------------------------

TEST_F(HatchTest, PatternTextsGiveTheirValuesAndTheLastPiecesAnswer)
{
    struct Case {
        const char* text;
        std::vector<double> expected;
        bool result;
    } cases[] = {
        {"SOLID", {1.0}, true},
        {"dashed", {0.5, 0.5}, true},
        {"2,1,DASHED", {2, 1, 0.5, 0.5}, true},
        {"2,-1", {2}, false},
        {"3,dots", {3}, false},
        {"1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {nullptr, {1.0}, true},
        {"$k=5", {}, false},
    };
    // Pieces are taken from left to right and a bad one does not undo those before it: "2,-1"
    // keeps the 2 but answers false. A word adds its own values, so "2,1,DASHED" holds four. Of
    // nine numbers the first eight are kept and the ninth gives false, and a null text counts as
    // solid.
    for (const Case& c : cases) {
        HatchLayer l;
        EXPECT_EQ(l.SetPatternSpec(c.text), c.result) << (c.text ? c.text : "null");
        EXPECT_EQ(values(l), c.expected) << (c.text ? c.text : "null");
    }
    // The width is the length of one whole repeat: 2 + 1 + 0.5 + 0.5 = 4.
    HatchLayer l;
    l.SetPatternSpec("2,1,DASHED");
    EXPECT_DOUBLE_EQ(l.Width(), 4.0);
}

TEST_F(HatchTest, TheScaleOnASheetIsTheStoredScaleTimesTheSheetScale)
{
    ENT_Hooks().drawingViewScale = [](AuxViewClass*) { return 2.0; };
    // The integer only lends its address as a view that is not null; the hook above never looks at
    // it and always answers 2.
    int view = 0;
    ENT_State().activeAuxView = reinterpret_cast<AuxViewClass*>(&view);
    HatchClass h;
    h.m_flags.owningViewId = 7;
    // With 1 as the last argument the stored scale is meant, with 0 the one on the sheet. Stored
    // 0.5 reads as 0.5 * 2 = 1 on the sheet, and setting 1 on the sheet stores 1 / 2 = 0.5 again.
    h.SetScale(0.5, 1);
    EXPECT_DOUBLE_EQ(h.GetScale(0), 1.0);
    EXPECT_DOUBLE_EQ(h.GetScale(1), 0.5);
    h.SetScale(1.0, 0);
    EXPECT_DOUBLE_EQ(h.GetScale(1), 0.5);
    // The fixture puts back the hooks but not this state, which would otherwise keep pointing at a
    // local variable after the test.
    ENT_State().activeAuxView = nullptr;
}

TEST_F(HatchTest, HatchesAreNotHatchableButCurvesAndGroupsOfCurvesAre)
{
    HatchClass hatch;
    EXPECT_FALSE(HatchClass::IsHatchableEnt(hatch));
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_TRUE(HatchClass::IsHatchableEnt(*line));
    delete line;
    // A circle in a group within another group, so the answer has to come through two levels.
    qozList inner, outer;
    LINK_ListAdd(inner, new CircleClass(Pt3D(0, 0, 0), 1.0));
    GroupClass* innerGroup = GROUP_CreateFromList(inner);
    LINK_ListAdd(outer, innerGroup);
    std::unique_ptr<GroupClass> group(GROUP_CreateFromList(outer));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(HatchClass::IsHatchableEnt(*group));
    qozList members;
    // The members are taken out first, then the emptied group goes, and what the expansion
    // returned is deleted one by one.
    GROUP_Expand(group.get(), &members, 1, nullptr);
    group.reset();
    for (long i = 0; i < members.Count(); ++i) delete LINK_ListEntity(&members, i);
}

// ---- the record ------------------------------------------------------------------

TEST_F(HatchTest, ARecordRoundTripsInBothFormsAndEndsWhereItsBlockEnds)
{
    // Longer than a name can be: 80 characters are set and the first 63 are expected back.
    const std::string longName(80, 'n');
    for (char form : entity_testing::kAllKinds) {
        HatchClass h;
        h.Settings().SetSpecName(longName.c_str());
        h.Settings().scale = 2.5;
        h.Settings().rotation = -30;
        h.Settings().normal = Pt3D(0, 0, 1);
        // The two layers differ on purpose. The second has values of its own for count, spacing,
        // offset and pattern, so a field lost or read out of order shows up in it.
        HatchLayer a = solidLayer(0.25), b;
        b.SetPatternSpec("2,1");
        b.lineCnt = 3;
        b.lineSpacing = 0.1;
        b.origXOffset = 0.5;
        h.AddHLayer(a, nullptr);
        h.AddHLayer(b, nullptr);
        Stream s;
        ASSERT_EQ(h.WriteOther(s.get(), form, 10), ENT_IO_DONE);
        // A marker behind the record. Reading 4321 back at the end shows that ReadOther consumed
        // exactly its own block, neither a byte less nor one more.
        FILEIO_write_short(s.get(), form, 4321);
        s.rewind();
        HatchClass r;
        ASSERT_EQ(r.ReadOther(s.get(), form), ENT_IO_DONE) << int(form);
        EXPECT_EQ(std::string(r.GetSpecName(nullptr, 0)), longName.substr(0, 63));
        EXPECT_DOUBLE_EQ(r.GetScale(1), 2.5);
        EXPECT_DOUBLE_EQ(r.GetRotation(), -30);
        ASSERT_EQ(r.HLayerQty(), 2);
        EXPECT_EQ(r.GetHLayer(1)->lineCnt, 3);
        EXPECT_DOUBLE_EQ(r.GetHLayer(1)->origXOffset, 0.5);
        EXPECT_EQ(values(*r.GetHLayer(1)), (std::vector<double>{2, 1}));
        EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << int(form);
    }
}

TEST_F(HatchTest, ALayerCountBeyondTheRecordIsRefusedAndTheStreamStaysInStep)
{
    for (char form : {char(2), char(1)}) {
        HatchClass h;
        h.AddHLayer(solidLayer(1), nullptr);
        Stream s;
        h.WriteOther(s.get(), form, 10);
        FILEIO_write_short(s.get(), form, 4321);
        // The record is written properly first and then damaged in its bytes, so the layer count
        // is the one thing wrong with it.
        std::string bytes = s.bytes();
        if (form == 2) {
            // The count sits before the one layer's 108 bytes and the short.
            const size_t at = bytes.size() - 2 - 108 - 4;
            // Whatever the byte order, 0x7F in the first of the four bytes makes the count at
            // least 127, while the block holds a single layer.
            bytes[at] = 0x7F;
        } else {
            // The count is the first whole number after the name; its
            // padding makes room for more digits, so the record's size stays.
            const size_t at = bytes.find(" 1         ", bytes.find("Hatch"));
            ASSERT_NE(at, std::string::npos) << bytes;
            // Nine characters give way to nine digits, and the blank in front stays as the
            // separator. The search began at "Hatch", so a number earlier in the text cannot be
            // hit by mistake.
            bytes.replace(at + 1, 9, "999999999");
        }
        Stream t;
        std::fwrite(bytes.data(), 1, bytes.size(), t.get());
        t.rewind();
        HatchClass r;
        // The name is set beforehand to show that a refused record leaves the receiving hatch as
        // it was, with its name kept and no layer added.
        r.SetSpecName("kept");
        const short status = r.ReadOther(t.get(), form);
        EXPECT_EQ(status, ENT_IO_SKIPPED) << int(form);
        // Even a refused record has to be passed over to its end, or everything after it in the
        // file would be read from the wrong place.
        EXPECT_EQ(FILEIO_read_short(t.get(), form), 4321) << int(form);
        EXPECT_STREQ(r.GetSpecName(nullptr, 0), "kept");
        EXPECT_EQ(r.HLayerQty(), 0);
        EXPECT_EQ(ASC_Depth(), 0) << "the text form's nesting is closed again";
    }
}

TEST_F(HatchTest, ARecordOfAnotherVersionIsPassedOverWhole)
{
    HatchClass h;
    h.AddHLayer(solidLayer(1), nullptr);
    Stream s;
    // Builds a block by hand: the position is noted, the content written, and the size filled in
    // from that position afterwards. The leading short is 2, a version the reader does not take,
    // and the double stands for content it cannot know.
    const long at = FILEIO_GetDataPos(s.get(), 2);
    FILEIO_write_short(s.get(), 2, 2);
    FILEIO_write_double(s.get(), 2, 1.0);
    FILEIO_SetDataSize(s.get(), 2, at);
    FILEIO_write_short(s.get(), 2, 4321);
    s.rewind();
    EXPECT_EQ(h.ReadOther(s.get(), 2), ENT_IO_SKIPPED);
    EXPECT_EQ(FILEIO_read_short(s.get(), 2), 4321);
    // The layer added before the read is still there, so skipping the record did not clear the
    // hatch.
    EXPECT_EQ(h.HLayerQty(), 1);
}

TEST_F(HatchTest, AnUndoSnapshotRestoresTheSettingsAndADroppedOneIsFreed)
{
    // The names refer to the state kept by the catcher, so each call of Undo below changes what
    // they show: the bytes saved, the two callbacks and the number of saves.
    auto& [block, restore, release, saves] = testing_support::catchMiscSnapshots();
    HatchClass h;
    h.SetSpecName("First");
    h.AddHLayer(solidLayer(0.5), nullptr);
    h.Undo(UndoActionType(6), 0);
    ASSERT_NE(restore, nullptr);
    // The block is just one pointer wide: the saved settings live elsewhere and the block only
    // points to them. That is why a release callback is needed at all.
    EXPECT_EQ(block.size(), sizeof(void*));
    h.SetSpecName("Second");
    h.Settings().layers.clear();
    // Restoring brings back both the name and the layer that were changed after the snapshot. It
    // does not free the snapshot, which the release call after it does.
    ASSERT_EQ(restore(&h, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size())), 1);
    EXPECT_STREQ(h.GetSpecName(nullptr, 0), "First");
    EXPECT_EQ(h.HLayerQty(), 1);
    release(&h, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size()));
    // A snapshot never restored is released by its callback (LSan tells).
    h.Undo(UndoActionType(6), 0);
    release(&h, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size()));
    // Outside 1 to 15 nothing is recorded.
    saves = 0;
    // Tries the nearest value on either side of the range, 0 and 16, and a negative one.
    for (int action : {0, 16, -3}) h.Undo(static_cast<UndoActionType>(action), 0);
    EXPECT_EQ(saves, 0);
}

// ---- dissociation and explosion -----------------------------------------------------

TEST_F(HatchTest, ADissociatedHatchKeepsDrawsAndExplodesItsSegments)
{
    Boundary b;
    b.square(0, 0, 2, 2);
    HatchClass* hatch = placeHatch(list, b, HATCH_KindCurves);
    const long n = hatch->NumDisplayPts();
    ASSERT_GT(n, 0);
    std::vector<Pt3D> before;
    // The display points are copied now because RemoveLinks leaves none behind; it turns them into
    // definition points, which are compared with this copy in the same order.
    for (long i = 0; i < n; ++i) before.push_back(Pt3D(hatch->DisplayPts()[i]));
    hatch->RemoveLinks(0, 0);
    EXPECT_EQ(hatch->m_flags.subType, HATCH_KindDissociated);
    EXPECT_EQ(hatch->NumDisplayPts(), 0);
    ASSERT_EQ(hatch->GetNumDefPts(), n);
    for (long i = 0; i < n; ++i) EXPECT_LT((hatch->GetPts(i) - before[static_cast<size_t>(i)]).length(), 1e-6);
    qozList lines;
    hatch->Explode(&lines);
    // Two points make one segment, so n points give n / 2 lines.
    EXPECT_EQ(lines.Count(), n / 2);
    for (long i = 0; i < lines.Count(); ++i) delete LINK_ListEntity(&lines, i);
    // The boundary goes at the end of this body, while the hatch stays in the fixture's list until
    // TearDown. The links between them are cut here, before the curves are freed.
    for (auto& c : b.owned) LINK_RemoveLinks(c.get(), 0, 0);
}

TEST_F(HatchTest, ExplodingGivesOneLinePerSegmentAndNoneWithoutLayers)
{
    HatchClass h;
    // Three horizontal segments given directly as points. The lines come from these points, as no
    // layer or boundary is set; the second hatch has no points and yields nothing.
    const Pt3D pts[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}};
    h.AssignDPts(pts, 2, 6);
    qozList lines;
    h.Explode(&lines);
    EXPECT_EQ(lines.Count(), 3);
    for (long i = 0; i < lines.Count(); ++i) delete LINK_ListEntity(&lines, i);
    HatchClass empty;
    qozList none;
    empty.Explode(&none);
    EXPECT_EQ(none.Count(), 0);
}

// A section region's hatch takes a new boundary: the old curves are
// unlinked and deleted and the new ones bound it. A drawing scale that
// changes asks for its regeneration and leaves its pattern scale alone.
TEST_F(HatchTest, ReplacedCurvesBoundTheHatchAndTheOldOnesAreDeleted)
{
    // The squares lie far apart, from 0 to 1 and from 5 to 7, so a line still drawn over the old
    // boundary would betray itself by an x below 5.
    Boundary old, fresh;
    old.square(0, 0, 1, 1);
    fresh.square(5, 5, 7, 7);
    HatchClass* hatch = placeHatch(list, old, HATCH_KindSection);
    EXPECT_EQ(hatch->ReplaceCurves(fresh.list, LINK_HATCH), 1);
    // The old curves are only flagged as deleted and stripped of their links. Their memory still
    // belongs to the test's boundary, which is why they can be looked at here.
    for (auto& c : old.owned) {
        EXPECT_EQ(c->m_flags.deleted, 1);
        EXPECT_EQ(c->Links(), nullptr);
    }
    qozList boundary;
    ASSERT_EQ(hatch->LoadCrvList(boundary), 1);
    ASSERT_EQ(boundary.Count(), 4);
    // The new curves come back as the same objects, in the order they were given.
    for (long i = 0; i < 4; ++i) EXPECT_EQ(LINK_ListEntity(&boundary, i), fresh.owned[static_cast<size_t>(i)].get());
    hatch->Regen();
    ASSERT_GT(hatch->NumDisplayPts(), 0);
    for (long i = 0; i < hatch->NumDisplayPts(); ++i) EXPECT_GE(hatch->DisplayPts()[i].x, 5 - 1e-5);

    hatch->SetScale(0.5, 1);
    // A change from 2 to 4 answers 1, no change answers 0, and the stored 0.5 is the same after
    // both.
    EXPECT_EQ(hatch->ApplyInverseScale(2, 4), 1);
    EXPECT_EQ(hatch->ApplyInverseScale(2, 2), 0);
    EXPECT_DOUBLE_EQ(hatch->GetScale(1), 0.5);
    for (auto& c : fresh.owned) LINK_RemoveLinks(c.get(), 0, 0);
}

// ---- generation -------------------------------------------------------------------------

TEST_F(HatchTest, ACircleGetsOneSegmentPerRowWithItsEndsOnTheCircle)
{
    Boundary b;
    b.add(new CircleClass(Pt3D(0, 0, 0), 1.0));
    // Rows lie at multiples of 0.25. Those at y = -1 and y = 1 merely touch the circle and give no
    // segment, which leaves seven.
    HatchClass::HatchStruct h = settingsOf({solidLayer(0.25)});
    Pt3DList out;
    ASSERT_EQ(h.CalcHatchSegPts(b.list, out), HatchGenStatus::Done);
    const auto segs = segments(out);
    EXPECT_EQ(segs.size(), 7u);  // y = -0.75 ... 0.75
    for (const auto& [a, c] : segs) {
        EXPECT_NEAR(a.y, c.y, 1e-9);
        // A whole number here means that the rows are counted from the origin and not from the
        // edge of the region.
        const double k = a.y / 0.25;
        EXPECT_NEAR(k, std::round(k), 1e-9);
        EXPECT_NEAR(std::hypot(a.x, a.y), 1.0, 1e-9);
        EXPECT_NEAR(std::hypot(c.x, c.y), 1.0, 1e-9);
    }
}

// A whole ellipse, and the upper half of one closed by its major axis (a
// curve the kernel cuts): every row is cut where it runs, its ends on the
// ellipse, whatever rows came before it. The row along the axis is nudged
// off it.
TEST_F(HatchTest, AnEllipseGetsOneSegmentPerRowWithItsEndsOnTheEllipse)
{
    // The axes are 2 along x and 2 * 0.5 = 1 along y, so dividing x by 2 maps the ellipse onto the
    // unit circle, which the distance check at the end of the loop uses.
    const Pt3D x(1, 0, 0), z(0, 0, 1);
    struct Case {
        const char* what;
        std::vector<EntData*> boundary;
        size_t rows;
    } cases[] = {
        {"whole", {new EllipseClass(Pt3D(0, 0, 0), x, z, 2.0, 0.5, 0, 360, 0)}, 7},  // y = -0.75 ... 0.75
        {"half",
         {new EllipseClass(Pt3D(0, 0, 0), x, z, 2.0, 0.5, 0, 180, 0), new LineClass(Pt3D(-2, 0, 0), Pt3D(2, 0, 0))},
         4},  // y = 0.001, 0.25, 0.5, 0.75
    };
    for (Case& c : cases) {
        // The boundary takes over the curves of the case, which the table holds as plain pointers,
        // and frees them at the end of each round.
        Boundary b;
        for (EntData* e : c.boundary) b.add(e);
        HatchClass::HatchStruct h = settingsOf({solidLayer(0.25)});
        Pt3DList out;
        ASSERT_EQ(h.CalcHatchSegPts(b.list, out), HatchGenStatus::Done) << c.what;
        const auto segs = segments(out);
        EXPECT_EQ(segs.size(), c.rows) << c.what;
        for (const auto& [a, e] : segs)
            for (const Pt3D& p : {a, e}) EXPECT_NEAR(std::hypot(p.x / 2, p.y), 1.0, 1e-6) << c.what << " " << p.x << "," << p.y;
    }
}

TEST_F(HatchTest, AnIslandStaysEmptyAndATangentIslandHatchesNothingOutside)
{
    {
        Boundary b;
        b.square(-2, -2, 2, 2);
        // The island ends at 1.05, not 1, so that its horizontal edges lie between the rows and
        // each row from -1 to 1 plainly crosses its two sides.
        b.square(-1, -1.05, 1, 1.05);
        HatchClass::HatchStruct h = settingsOf({solidLayer(0.5)});
        Pt3DList out;
        h.CalcHatchSegPts(b.list, out);
        const auto segs = segments(out);
        ASSERT_FALSE(segs.empty());
        int through = 0;
        for (const auto& [a, c] : segs) {
            const double mid = (a.x + c.x) / 2;
            // Of the rows that meet the island, no segment may have its middle between x = -1 and
            // x = 1. The rows -1, -0.5, 0, 0.5 and 1 each leave a piece on the left and one on the
            // right, ten in all.
            if (std::fabs(a.y) < 1.05) {
                ++through;
                EXPECT_TRUE(std::fabs(mid) > 1.0) << a.y;
            }
            EXPECT_GE(std::min(a.x, c.x), -2 - 1e-9);
            EXPECT_LE(std::max(a.x, c.x), 2 + 1e-9);
        }
        EXPECT_EQ(through, 2 * 5);  // rows -1 ... 1, two segments each
    }
    {
        // A circular island touches row y = 0.5 from below at (-1, 0.5),
        // away from the middle of the row's crossings; a square island
        // beside it is crossed. The touch is no crossing: the row runs
        // over the circle's top and stops only at the square island.
        Boundary b;
        b.square(-2, -2, 2, 2);
        b.add(new CircleClass(Pt3D(-1, 0, 0), 0.5));
        b.square(0.5, -0.75, 1.5, 0.75);
        HatchClass::HatchStruct h = settingsOf({solidLayer(0.5)});
        Pt3DList out;
        h.CalcHatchSegPts(b.list, out);
        // Collects the pieces of row y = 0.5. The right crossings are -2, 0.5, 1.5 and 2, paired
        // as -2 to 0.5 and 1.5 to 2. Were the touch at -1 counted as well, the pairs would shift
        // to -2 to -1 and 0.5 to 1.5 and so fill the square island.
        std::vector<std::pair<double, double>> row;
        for (const auto& [a, c] : segments(out)) {
            EXPECT_GE(std::min(a.x, c.x), -2 - 1e-9);
            EXPECT_LE(std::max(a.x, c.x), 2 + 1e-9);
            if (std::fabs(a.y - 0.5) < 1e-9) row.push_back({std::min(a.x, c.x), std::max(a.x, c.x)});
        }
        std::sort(row.begin(), row.end());
        ASSERT_EQ(row.size(), 2u);
        EXPECT_NEAR(row[0].first, -2, 1e-9);
        EXPECT_NEAR(row[0].second, 0.5, 1e-9);
        EXPECT_NEAR(row[1].first, 1.5, 1e-9);
        EXPECT_NEAR(row[1].second, 2, 1e-9);
    }
}

// The same touch with an island topped by an arc, by a Bezier spline and by
// a whole ellipse: each touches row y = 0.5 from below at x = -1, away from
// the middle of the row's crossings, and the row runs over it.
TEST_F(HatchTest, ARowTouchingAnArcASplineOrAnEllipseCrossesNothingThere)
{
    const Pt3D z(0, 0, 1), x(1, 0, 0);
    // The control points put the top of the curve exactly on the row. At the middle of the curve y
    // is (3 * 2/3 + 3 * 2/3) / 8 = 0.5, and x is (-1.5 - 4.5 - 1.5 - 0.5) / 8 = -1.
    const Pt3D bump[4] = {{-1.5, 0, 0}, {-1.5, 2.0 / 3, 0}, {-0.5, 2.0 / 3, 0}, {-0.5, 0, 0}};
    struct Case {
        const char* what;
        std::vector<EntData*> island;
    } cases[] = {
        {"an arc", {new CircleClass(Pt3D(-1, 0, 0), z, x, 0.5, 0, 180), new LineClass(bump[3], bump[0])}},
        {"a spline", {new BSplClass(bump, 4, BSPL_BEZIER_POLYGON), new LineClass(bump[3], bump[0])}},
        {"an ellipse", {new EllipseClass(Pt3D(-1, 0, 0), Pt3D(0, 1, 0), z, 0.5, 0.6, 0, 360, 0)}},
    };
    // The ellipse stands upright, its long half of 0.5 pointing along y, so its top is at 0.5 like
    // the other two. The arc and the spline are open and need their line along y = 0 to close
    // them.
    for (Case& c : cases) {
        Boundary b;
        b.square(-2, -2, 2, 2);
        for (EntData* e : c.island) b.add(e);
        b.square(0.5, -0.75, 1.5, 0.75);
        HatchClass::HatchStruct h = settingsOf({solidLayer(0.5)});
        Pt3DList out;
        ASSERT_EQ(h.CalcHatchSegPts(b.list, out), HatchGenStatus::Done) << c.what;
        std::vector<std::pair<double, double>> row;
        for (const auto& [a, e] : segments(out)) {
            EXPECT_GE(std::min(a.x, e.x), -2 - 1e-9) << c.what;
            EXPECT_LE(std::max(a.x, e.x), 2 + 1e-9) << c.what;
            if (std::fabs(a.y - 0.5) < 1e-9) row.push_back({std::min(a.x, e.x), std::max(a.x, e.x)});
        }
        std::sort(row.begin(), row.end());
        // Two pieces, as in the test with the circle: a touch taken for a crossing would change
        // either their number or their ends.
        ASSERT_EQ(row.size(), 2u) << c.what;
        EXPECT_NEAR(row[0].first, -2, 1e-9) << c.what;
        EXPECT_NEAR(row[0].second, 0.5, 1e-9) << c.what;
        EXPECT_NEAR(row[1].first, 1.5, 1e-9) << c.what;
        EXPECT_NEAR(row[1].second, 2, 1e-9) << c.what;
    }
}

TEST_F(HatchTest, ChainsCloseAsTheirEndsMeet)
{
    // Small enough that each gap between ends stays below the 1e-6 within which they count as
    // meeting, yet not zero, so an exact comparison would fail the first case.
    const double e = 4e-7;
    struct Case {
        const char* what;
        std::vector<std::pair<Pt3D, Pt3D>> curves;
        std::vector<bool> usable;
    } cases[] = {
        {"four lines within 1e-6",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, e, 0}, {1, 1, 0}}, {{1 - e, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, e, 0}}},
         {true, true, true, true}},
        {"a loose line beside a loop",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}, {{5, 5, 0}, {6, 5, 0}}},
         {true, true, true, false}},
        {"a line starting on a loop",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}, {{0, 0, 0}, {-1, -1, 0}}},
         {true, true, true, true}},
        {"the same line reversed",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}, {{-1, -1, 0}, {0, 0, 0}}},
         {true, true, true, false}},
        {"a closed curve by itself", {{{3, 3, 0}, {3, 3, 0}}}, {true}},
        {"an open chain", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}}, {false, false}},
    };
    for (const Case& c : cases) {
        std::vector<Pt3D> starts, ends;
        for (const auto& [a, b] : c.curves) {
            starts.push_back(a);
            ends.push_back(b);
        }
        // One flag per curve, judged from the end points alone. Direction matters: the extra line
        // that starts at a corner of the loop is usable, while the same line ending there is not.
        // A curve whose start is its end closes by itself, and an open chain has no usable curve.
        EXPECT_EQ(HATCH_ClosedCurves(starts, ends), c.usable) << c.what;
    }
}

TEST_F(HatchTest, ALineThroughAVertexIsNudgedAndStaysInside)
{
    // A diamond whose side vertices lie on row y = 0.
    Boundary b;
    b.add(new LineClass(Pt3D(-1, 0, 0), Pt3D(0, 1, 0)));
    b.add(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 0, 0)));
    b.add(new LineClass(Pt3D(1, 0, 0), Pt3D(0, -1, 0)));
    b.add(new LineClass(Pt3D(0, -1, 0), Pt3D(-1, 0, 0)));
    HatchClass::HatchStruct h = settingsOf({solidLayer(0.5)});
    Pt3DList out;
    h.CalcHatchSegPts(b.list, out);
    // Needed beside the checks in the loop, which would also hold if the row through the vertices
    // had been dropped. It shows that the row was drawn, moved from y = 0 to y = 0.001.
    bool nudged = false;
    for (const auto& [a, c] : segments(out)) {
        if (std::fabs(a.y - 0.001) < 1e-9) nudged = true;
        // Inside the diamond the absolute values of x and y add up to at most 1, so this catches a
        // segment running out past a corner.
        EXPECT_LE(std::fabs(a.x) + std::fabs(a.y), 1 + 1e-9);
        EXPECT_LE(std::fabs(c.x) + std::fabs(c.y), 1 + 1e-9);
    }
    EXPECT_TRUE(nudged);
}

// A T lying on its bar: row y = 1 runs along the two steps of its outline,
// where the ends of the upright edges would pair up along the steps and
// leave the inside between them bare. The row is nudged off the steps
// like a row through a vertex; so it is with the T and the hatch turned
// alike, where the steps lie along the rows only up to rounding.
TEST_F(HatchTest, ARowAlongAStraightEdgeIsNudgedAndHatchesTheInside)
{
    // The bar reaches from x = 0 to 6 and up to y = 1; the upright part from x = 1 to 5 and up to
    // y = 2. The steps are therefore the stretches from 0 to 1 and from 5 to 6 at y = 1.
    for (const double degrees : {0.0, 30.0, 45.0}) {
        const double a = degrees * M_PI / 180, c = std::cos(a), sn = std::sin(a);
        std::vector<Pt3D> corners;
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {0, 0}, {6, 0}, {6, 1}, {5, 1}, {5, 2}, {1, 2}, {1, 1}, {0, 1}})
            corners.push_back(Pt3D(x * c - y * sn, x * sn + y * c, 0));
        Boundary b;
        b.loop(corners);
        // The hatch gets the same angle as the corners, so in the T's own coordinates all three
        // rounds ask for the same rows.
        HatchClass::HatchStruct h = settingsOf({solidLayer(0.5)}, 1.0, degrees);
        Pt3DList out;
        h.CalcHatchSegPts(b.list, out);
        // In the T's own coordinates.
        auto own = [&](const Pt3D& p) { return std::make_pair(p.x * c + p.y * sn, -p.x * sn + p.y * c); };
        std::vector<std::pair<double, double>> nudged;
        for (const auto& [p, q] : segments(out)) {
            const auto [px, py] = own(p);
            const auto [qx, qy] = own(q);
            EXPECT_GT(std::fabs(py - 1), 1e-9) << degrees << ": a segment along the steps";
            if (std::fabs(py - 1.001) < 1e-9) nudged.push_back({std::min(px, qx), std::max(px, qx)});
        }
        // Just above the steps only the upright part is left, so the nudged row at 1.001 must be
        // one piece from x = 1 to x = 5.
        ASSERT_EQ(nudged.size(), 1u) << degrees;
        EXPECT_NEAR(nudged[0].first, 1, 1e-9) << degrees;
        EXPECT_NEAR(nudged[0].second, 5, 1e-9) << degrees;
    }
}

TEST_F(HatchTest, TwoHatchesOfOneSettingContinueEachOthersLinesAndDashes)
{
    HatchLayer dashed = solidLayer(0.3);
    // A dash of 0.4 and a gap of 0.2 repeat every 0.6, so a full dash ends at 0.4 / 0.6 = 2/3 of a
    // repeat.
    dashed.SetPatternSpec("0.4,0.2");
    HatchClass::HatchStruct h = settingsOf({dashed}, 1.0, 30);
    Boundary left, right;
    left.square(0, 0, 2, 2);
    // Shifted by amounts that fit neither the rows nor the repeats, so lines counted from each
    // region's own corner would not fall on a common grid.
    right.square(3.3, 0.1, 5.7, 2.9);
    Pt3DList a, c;
    // Copied before either calculation, so each hatch works out its axes and origin by itself and
    // neither profits from the other's result.
    HatchClass::HatchStruct h2 = h;
    h.CalcHatchSegPts(left.list, a);
    h2.CalcHatchSegPts(right.list, c);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(c.empty());
    // Every segment lies on one grid: its offset across the lines is a
    // whole number of tiles, and its dash starts a whole number of repeats
    // from the phase anchor, or at the boundary.
    const Pt3D u = h.xAxis, v = h.yAxis;
    for (const Pt3DList* pts : {&a, &c})
        for (const auto& [p, q] : segments(*pts)) {
            // Both point lists are measured from the origin of the first hatch. The second one
            // passes only if its own grid coincides with that.
            const double across = dot(p - h.origin, v) / 0.3;
            EXPECT_NEAR(across, std::round(across), 1e-6);
            const double along = dot(q - h.origin, u) / 0.6;
            const double start = dot(p - h.origin, u) / 0.6;
            const double endPhase = along - std::floor(along), startPhase = start - std::floor(start);
            const bool dashEnd = std::fabs(endPhase - 2.0 / 3) < 1e-6 || std::fabs(q.x) < 1e-9 || std::fabs(q.x - 2) < 1e-9 ||
                                 std::fabs(q.y) < 1e-9 || std::fabs(q.y - 2) < 1e-9 || std::fabs(q.x - 3.3) < 1e-9 ||
                                 std::fabs(q.x - 5.7) < 1e-9 || std::fabs(q.y - 0.1) < 1e-9 || std::fabs(q.y - 2.9) < 1e-9;
            // A start on the grid can come out just below a whole number through rounding, so a
            // phase close to 1 counts as 0. The other conditions accept a dash cut short by a side
            // of one of the squares.
            const bool dashStart = startPhase < 1e-6 || startPhase > 1 - 1e-6 || std::fabs(p.x) < 1e-9 ||
                                   std::fabs(p.x - 2) < 1e-9 || std::fabs(p.y) < 1e-9 || std::fabs(p.y - 2) < 1e-9 ||
                                   std::fabs(p.x - 3.3) < 1e-9 || std::fabs(p.x - 5.7) < 1e-9 ||
                                   std::fabs(p.y - 0.1) < 1e-9 || std::fabs(p.y - 2.9) < 1e-9;
            EXPECT_TRUE(dashEnd) << q.x << "," << q.y;
            EXPECT_TRUE(dashStart) << p.x << "," << p.y;
        }
}

TEST_F(HatchTest, DashesStartFromTheirPhaseAndRepeatWithTheScale)
{
    HatchLayer l;
    l.SetPatternSpec("2,1");
    struct Case {
        double s;
        std::vector<double> expected;
    } cases[] = {{1, {0.5, 2, 3, 5}}, {2, {0.5, 4}}};
    for (const Case& c : cases) {
        // Dashes cover 0 to 2 and 3 to 5, and the next would begin at 6, where the stretch ends.
        // The first is cut to 0.5 to 2. At scale 2 they cover 0 to 4 and then start again at 6, so
        // only 0.5 to 4 is left.
        const Pt3D stretch[2] = {{0.5, 0, 0}, {6, 0, 0}};
        std::vector<Pt3D> out;
        l.ApplyPattern(Pt3D(0, 0, 0), c.s, stretch, 2, out);
        std::vector<double> xs;
        for (const Pt3D& p : out) xs.push_back(p.x);
        ASSERT_EQ(xs.size(), c.expected.size()) << c.s;
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.expected[i], 1e-12) << c.s;
    }
    double next = 0;
    unsigned index = 0;
    // At scale 2 the repeat is 6 long with its dash from 0 to 4. The position 10.5 lies 4.5 into
    // the second repeat, so it is in the gap and the answer is false.
    EXPECT_FALSE(l.MapStartPattern(6.0 + 4.5, next, index, 2, 6));  // in the gap of the second repeat
}

TEST_F(HatchTest, TwoLinesATileLieTheirSpacingApartEveryTile)
{
    HatchLayer l = solidLayer(1);
    l.lineCnt = 2;
    l.lineSpacing = 0.1;
    Boundary b;
    // The edges at 0.05 and 3.05 keep clear of the rows. The line at 0 falls below the square and
    // the one at 3.1 above it, which leaves the six expected.
    b.square(0, 0.05, 1, 3.05);
    HatchClass::HatchStruct h = settingsOf({l});
    Pt3DList out;
    h.CalcHatchSegPts(b.list, out);
    std::vector<double> ys;
    for (const auto& [p, q] : segments(out)) ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    const std::vector<double> expected = {0.1, 1, 1.1, 2, 2.1, 3};
    ASSERT_EQ(ys.size(), expected.size());
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-9);
}

TEST_F(HatchTest, ADownwardNormalIsTurnedUpAndARotationTurnsTheFamily)
{
    // A clockwise square seen from +Z has the normal -Z.
    Boundary b;
    // Goes up the left side, along the top, down the right side and back, the opposite way round
    // from Boundary::square.
    b.add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 2, 0)));
    b.add(new LineClass(Pt3D(0, 2, 0), Pt3D(2, 2, 0)));
    b.add(new LineClass(Pt3D(2, 2, 0), Pt3D(2, 0, 0)));
    b.add(new LineClass(Pt3D(2, 0, 0), Pt3D(0, 0, 0)));
    HatchLayer l = solidLayer(0.25);
    l.layerRotation = 45;
    HatchClass::HatchStruct h = settingsOf({l});
    Pt3DList out;
    h.CalcHatchSegPts(b.list, out);
    // Read from the settings after the calculation: the normal found from the curves is stored
    // there, already turned to point up.
    EXPECT_NEAR(h.normal.z, 1.0, 1e-12);
    ASSERT_FALSE(out.empty());
    for (const auto& [p, q] : segments(out)) {
        const Pt3D d = q - p;
        // At 45 degrees a segment covers as much in x as in y; the absolute values leave open
        // which way it was drawn.
        EXPECT_NEAR(std::fabs(d.x), std::fabs(d.y), 1e-9);
    }
    // A rotation within 3.6e-5 degrees leaves the axes as they are.
    l.layerRotation = 3e-5;
    Pt3D u, v;
    h._CalcLayerAxis(l, u, v);
    // Compared exactly, not within a tolerance: for such a small angle the axes must be passed on
    // untouched and not turned by a tiny amount.
    EXPECT_EQ(u.x, h.xAxis.x);
    EXPECT_EQ(v.y, h.yAxis.y);
}

TEST_F(HatchTest, DamagedLayersGenerateNothingAndNothingFails)
{
    Boundary b;
    b.square(0, 0, 1, 1);
    // Five ways to spoil a layer: a pattern of zeros, a pattern that begins with zero, no height,
    // no lines, and a height that is not a number. The last needs care, because every ordered
    // comparison with it is false, so a test for "zero or less" would let it pass.
    HatchLayer zeroPattern = solidLayer(0.2);
    zeroPattern.ResetPatternSpec();
    HatchLayer leadingZero = solidLayer(0.2);
    leadingZero.ResetPatternSpec();
    leadingZero.patternSpec[1] = 0.5;
    HatchLayer zeroHeight = solidLayer(0);
    HatchLayer noLines = solidLayer(0.2);
    noLines.lineCnt = 0;
    HatchLayer notANumber = solidLayer(std::nan(""));
    for (const HatchLayer& l : {zeroPattern, leadingZero, zeroHeight, noLines, notANumber}) {
        HatchClass::HatchStruct h = settingsOf({l});
        Pt3DList out;
        // The answer is Done and not an error: such a layer simply adds no points.
        EXPECT_EQ(h.CalcHatchSegPts(b.list, out), HatchGenStatus::Done);
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(HatchTest, ATinyScaleOverALargeRegionDrawsNothingAndSaysWhy)
{
    Boundary b;
    b.square(0, 0, 1000, 1000);
    // The rows would be 1 * 0.0001 apart, which makes ten million of them across 1000 units. The
    // generator has to give up and leave the output empty, not partly filled.
    HatchClass::HatchStruct h = settingsOf({solidLayer(1)}, 0.0001);
    Pt3DList out;
    EXPECT_EQ(h.CalcHatchSegPts(b.list, out), HatchGenStatus::TooManyLines);
    EXPECT_TRUE(out.empty());
}

// ---- the catalogue ------------------------------------------------------------------------

namespace {

std::string writeIni(const std::string& path, const std::string& text)
{
    // The stream is a temporary that ends with this statement, so the file is complete and closed
    // before its path is handed back.
    std::ofstream(path) << text;
    return path;
}

// Holds good and useless entries on every level. None of the layers of AllDropped can be used: one
// lacks a height, one has three lines but no spacing, and one has a word in its pattern that is
// not known. So AllDropped goes, CatEmpty is left without hatches, and the standard Empty without
// categories.
const char* kCatalogue = R"([Standards]
Std=The standard
Empty=Nothing in it

[Std]
CatA=First
CatB=Second
CatEmpty=Dropped

[Empty]
CatEmpty=Dropped

[CatA]
Good=Good label
AllDropped=Not listed
Spaced=Spaced

[CatB]
Good=Good again

[CatEmpty]
AllDropped=Not listed

[Good]
Name=Good hatch
HatchLayers=L1
DefHatchScale=2
DefHatchRotation=15

[AllDropped]
HatchLayers=NoHeight, ThreeNoSpacing, BadPattern

[Spaced]
HatchLayers= L1 , L2,, L3

[L1]
LayerHeight=0.25
LineCnt=1

[L2]
LayerHeight=0.5
PatternSpec=DASHED

[L3]
LayerHeight=1
LineCnt=2
LineSpacing=0.1

[NoHeight]
PatternSpec=SOLID

[ThreeNoSpacing]
LayerHeight=1
LineCnt=3

[BadPattern]
LayerHeight=1
PatternSpec=1,wavy
)";

} // namespace

TEST_F(HatchTest, TheCatalogueListsWhatLoadsAndFindsHatchesOnly)
{
    const std::string path = writeIni(file("cat.ini"), kCatalogue);
    ItemList root;
    ASSERT_TRUE(xhd_FillCatalogue(root, path.c_str()));
    ASSERT_EQ(root.Count(), 1);  // the empty standard is not listed
    ItemList& std = *root.At(0)->children;
    ASSERT_EQ(std.Count(), 2);  // the empty category is not listed
    ItemList& catA = *std.At(0)->children;
    // Good and Spaced remain of the three listed hatches; AllDropped has no layer that loads.
    ASSERT_EQ(catA.Count(), 2);
    // The label is the Name from the hatch's own section and not the "Good label" written beside
    // its key in the category.
    EXPECT_STREQ(catA.At(0)->label, "Good hatch");
    EXPECT_STREQ(catA.At(1)->key, "Spaced");
    // The list " L1 , L2,, L3" gives three layers: the blanks around a name are dropped and the
    // empty piece between the two commas is passed over.
    EXPECT_EQ(catA.At(1)->hatch->layers.size(), 3u);
    EXPECT_EQ(catA.parent, &std);
    EXPECT_EQ(catA.indexInParent, 0);
    // A hatch listed twice is loaded twice.
    ItemList& catB = *std.At(1)->children;
    ASSERT_EQ(catB.Count(), 1);
    // Each listing has its own settings object, so a change to one does not reach the other.
    EXPECT_NE(catB.At(0)->hatch.get(), catA.At(0)->hatch.get());
    ItemData found;
    // The key is "Good" in the file, so the search does not mind upper or lower case. Categories
    // and standards have keys too, but they are not hatches and are not found.
    EXPECT_TRUE(root.Find("good", found));
    EXPECT_DOUBLE_EQ(found.hatch->scale, 2);
    EXPECT_FALSE(root.Find("CatA", found));
    EXPECT_FALSE(root.Find("Std", found));

    IniFile ini(path.c_str(), false);
    HatchClass::HatchStruct h;
    // Marks the settings first, to show that a load that fails leaves both name and scale alone
    // and that only a successful one overwrites them.
    h.SetSpecName("before");
    h.scale = 7;
    EXPECT_EQ(xhd_LoadHatchSpec(h, "AllDropped", ini), 0);
    EXPECT_STREQ(h.specName, "before");
    EXPECT_DOUBLE_EQ(h.scale, 7);
    EXPECT_EQ(xhd_LoadHatchSpec(h, "Good", ini), 1);
    EXPECT_DOUBLE_EQ(h.rotation, 15);
}

TEST_F(HatchTest, ShallowCataloguesComeFromTheFallbackSections)
{
    // There is no [Standards] section here, so the hatches are taken from [UserHatch] and stand
    // directly in the root, with settings of their own and no children.
    const std::string path = writeIni(file("user.ini"), R"([UserHatch]
One=One
[One]
HatchLayers=L
[L]
LayerHeight=1
)");
    ItemList root;
    ASSERT_TRUE(xhd_FillCatalogue(root, path.c_str()));
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(root.At(0)->children, nullptr);
    EXPECT_NE(root.At(0)->hatch, nullptr);
}

TEST_F(HatchTest, TheShippedHatchFileHoldsTheDefaultHatchAndOnlyLoadableHatches)
{
    const std::string path = std::string(KESTRO_RESOURCES) + "/XHatch.ini";
    ItemList root;
    ASSERT_TRUE(xhd_FillCatalogue(root, path.c_str()));
    ItemData iron;
    ASSERT_TRUE(root.Find(HATCH_DefaultName, iron));
    ASSERT_NE(iron.hatch, nullptr);
    EXPECT_FALSE(iron.hatch->layers.empty());
    // Every hatch the file lists under a category is loadable.
    IniFile ini(path.c_str(), false);
    // Walks the file section by section without the catalogue's help, so an entry that
    // xhd_FillCatalogue silently dropped is noticed as one that Find does not know.
    std::list<std::string> standards, categories, hatches;
    ini.GetSectionLVals(StandardsSect, standards);
    EXPECT_GE(standards.size(), 2u);
    for (const std::string& s : standards) {
        ini.GetSectionLVals(s.c_str(), categories);
        for (const std::string& c : categories) {
            ini.GetSectionLVals(c.c_str(), hatches);
            for (const std::string& h : hatches) {
                ItemData item;
                EXPECT_TRUE(root.Find(h.c_str(), item)) << h;
            }
        }
    }
}

TEST_F(HatchTest, WithoutTheDefaultHatchTheDefaultStaysEmpty)
{
    // The catalogue outlives a single test. It is reset first so that nothing loaded earlier
    // supplies the default, and again at the end so that the empty default does not reach later
    // tests.
    xhd_ResetCatalogue();
    // The installation of the test has no hatch file.
    xhatchdlg_InitDefHatch(nullptr);
    // An empty name and no layers are what a missing file leaves. The fixture copies only the font
    // files into its installation folder, so there is nothing to load.
    EXPECT_EQ(xhd_DefHatch().specName[0], 0);
    EXPECT_TRUE(xhd_DefHatch().layers.empty());
    xhd_ResetCatalogue();
}
