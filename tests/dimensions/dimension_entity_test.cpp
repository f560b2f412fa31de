// What every dimension does as an entity whatever its kind: regeneration of
// a kind without routines, the common transform, drawing modes, the first
// draw of a dimension read from a document, a new drawing scale and its
// name in lists.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "annotation/text.h"
#include "base/math/math_upcalls.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/linear_dimension.h"
#include "display/view.h"
#include "entities/core/entity_memory.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/line.h"
#include "kinds_support.h"
#include "platform/g2d.h"
#include "support/drawing_recorder.h"

using kinds_testing::near;

namespace {

// A kind number for which no routines exist, so tests that use it see the behaviour common to all
// dimensions and nothing from a particular kind.
constexpr unsigned char kNoRoutines = 120;

class DimensionBehaviourTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
    }
    // Three points one unit apart on the x axis, not yet regenerated, so a moved point is easy to
    // tell from one that stayed.
    std::unique_ptr<DimenClass> withPoints(unsigned char kind)
    {
        auto d = ofKind(kind);
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
        d->AssignPts(pts, 3);
        return d;
    }
};

// The current view for the life of the object: twenty pixels a unit, the
// model's x and y along the screen's; the view and the math calls before
// it come back after.
class TwentyPixelsAUnit {
public:
    // The old view and math calls are saved before the body replaces them. A window of 400 pixels
    // over 20 units gives the twenty pixels a unit.
    TwentyPixelsAUnit() : m_saved(curview), m_math(MATH_Upcalls())
    {
        m_view.SetWinLimits(0, 0, 400, 400);
        m_view.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(20, 20, 1000));
        curview = &m_view;
        VIEW_InstallHooks();
    }
    // curview points into this object, so it has to be put back before m_view is gone.
    ~TwentyPixelsAUnit()
    {
        curview = m_saved;
        MATH_Upcalls() = m_math;
    }
    // A copy would put the saved state back a second time, and too early while the first object is
    // still in use.
    TwentyPixelsAUnit(const TwentyPixelsAUnit&) = delete;
    TwentyPixelsAUnit& operator=(const TwentyPixelsAUnit&) = delete;

private:
    ViewClass m_view;
    ViewClass* m_saved;
    MathUpcalls m_math;
};

}  // namespace

TEST_F(DimensionBehaviourTest, AKindWithoutRoutinesRegeneratesWithSuccess)
{
    auto d = withPoints(kNoRoutines);
    // Set by hand so that the check below proves Regen clears it, even with no routine to run.
    d->m_flags.SetRegenDue(1);
    EXPECT_EQ(d->Regen(), 1);
    EXPECT_EQ(d->m_flags.regenDue, 0);
}

TEST_F(DimensionBehaviourTest, ThreeDefiningPointsLieInTheDimensionsOwnBlockAndMoreOnTheHeap)
{
    // Whether the points lie behind the object, in the block it was made in.
    auto inBlock = [](const EntData* d, std::size_t objectBytes) {
        // The points count as inside when they start at or after the end of the object and before
        // the end of the block, whose size is worked out for the object plus three points.
        const auto* from = reinterpret_cast<const unsigned char*>(d);
        const auto* at = reinterpret_cast<const unsigned char*>(d->ReadPts());
        return at >= from + objectBytes && at < from + ENT_BlockBytes(objectBytes + 3 * sizeof(Pt3D));
    };
    const Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0)};
    auto linear = std::make_unique<HVPDim>(&gDimenData);
    linear->AssignPts(three, 3);
    EXPECT_TRUE(inBlock(linear.get(), sizeof(HVPDim)));
    auto* plain = new (std::nothrow) DimenClass();
    ASSERT_NE(plain, nullptr);
    plain->AssignPts(three, 3);
    EXPECT_TRUE(inBlock(plain, sizeof(DimenClass)));
    delete plain;
    // A copy is made in a block of its own with the same room.
    std::unique_ptr<EntData> copy(linear->Copy(Matrix4()));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetNumDefPts(), 3);
    EXPECT_TRUE(inBlock(copy.get(), sizeof(DimenClass)));
    // More points than the room holds move to the heap, every one kept.
    Pt3D many[12];
    for (int i = 0; i < 12; ++i)
        many[i] = Pt3D(i, 2 * i, 0);
    // Twelve points no longer fit the room for three. The same object held three just before, so
    // this also covers the change from block to heap.
    linear->AssignPts(many, 12);
    EXPECT_FALSE(inBlock(linear.get(), sizeof(HVPDim)));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(linear->GetPts(i), many[i]);
}

TEST_F(DimensionBehaviourTest, TheCommonTransformMovesPickedPointsAloneOrTheWholeDimension)
{
    const Pt3D by(0, 5, 0);
    auto two = withPoints(kNoRoutines);
    // With points 0 and 2 picked, point 1 stays where it is. The second half repeats the move with
    // no pick, and then all three points go along.
    const long ids[2] = {0, 2};
    two->SetSelectPIds(2, ids, 1);
    two->Modify(1, MAT_Translation(by), nullptr);
    EXPECT_TRUE(near(two->GetPts(0), Pt3D(0, 5, 0)));
    EXPECT_TRUE(near(two->GetPts(1), Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(two->GetPts(2), Pt3D(2, 5, 0)));

    auto whole = withPoints(kNoRoutines);
    whole->Modify(1, MAT_Translation(by), nullptr);
    for (long i = 0; i < 3; ++i) EXPECT_TRUE(near(whole->GetPts(i), Pt3D(double(i), 5, 0)));
}

TEST_F(DimensionBehaviourTest, ModeThreeMarksDependantsOnlyWhenTheWholeDimensionMoves)
{
    const struct {
        bool picked;
        unsigned char due;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        auto d = withPoints(kNoRoutines);
        LineClass child(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        // A part number of -1 stands for no pick, which makes the transform one of the whole
        // dimension.
        dependantAndPick(*d, child, c.picked ? 1 : -1);
        d->Modify(3, MAT_Translation(Pt3D(1, 0, 0)), nullptr);
        EXPECT_EQ(child.m_flags.regenDue, c.due) << c.picked;
        // The link is taken off while both ends still exist; child was declared after d and is
        // destroyed first.
        LINK_RemoveLinks(&child, 0, 0);
    }
}

TEST_F(DimensionBehaviourTest, DrawingModesTwoAndMinusTwoDrawNoTextsAndNoFractionBar)
{
    for (short mode : {1, 2, -2}) {
        auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0));
        DIMEN_UpdateFirstOffset(d.get());
        // Automatic text is off, so the three slots filled below hold exactly what the test puts
        // there and the bar has a numerator and a denominator to stand between.
        d->Settings().autoText = 0;
        d->Regen();
        d->StackedFraction(1);
        d->SetTextStr(DIMEN_ItemValue, "1");
        d->SetTextStr(DIMEN_ItemNumerator, "1");
        d->SetTextStr(DIMEN_ItemDenominator, "2");
        DrawingRecorder rec;
        d->Draw(mode);
        SCOPED_TRACE(mode);
        // Leaders, extra lines and witnesses always; the bar only in mode 1.
        EXPECT_EQ(rec.record.segments(), mode == 1 ? 7 : 6);
    }
}

TEST_F(DimensionBehaviourTest, ADimensionReadFromADocumentIsRegeneratedAtItsFirstDraw)
{
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0));
    DIMEN_UpdateFirstOffset(d.get());
    // Regen is not called here, unlike in the other tests. The leader point at (10, 3) and the
    // value text can therefore only come from the first Draw.
    d->regenPending = 1;
    DrawingRecorder rec;
    d->Draw(1);
    EXPECT_EQ(d->regenPending, 0);
    EXPECT_TRUE(near(d->leaderPts[3], Pt3D(10, 3, 0)));
    ASSERT_NE(d->GetTextPtr(DIMEN_ItemValue), nullptr);
}

TEST_F(DimensionBehaviourTest, ANewDrawingScaleHalvesTheSizesOrChangesNothing)
{
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0));
    // These three get sizes other than zero, since zero halved is still zero and would pass
    // without being scaled.
    d->Settings().arrowLeader = 0.5;
    d->Settings().textOffset = 0.2;
    d->Settings().nextOffset = 0.4;
    // The first offset is taken from the points before regeneration; it is one of the sizes that
    // the new scale must halve.
    DIMEN_UpdateFirstOffset(d.get());
    d->Regen();
    const DimenValues before = d->Settings();
    const double itemHeight = d->GetTextPtr(0)->GetHeight(nullptr, 1);
    // Scale 1 is the scale already in use, so the call reports 0 and leaves the sizes alone. Scale
    // 2 reports 1 and halves them.
    EXPECT_EQ(d->ApplyInverseScale(1, 1), 0);
    EXPECT_EQ(d->Settings().arrowWidth, before.arrowWidth);
    ASSERT_EQ(d->ApplyInverseScale(2, 1), 1);
    const DimenValues& s = d->Settings();
    EXPECT_EQ(s.scale, 2);
    for (auto [now, was] : {std::pair{s.arrowWidth, before.arrowWidth}, {s.arrowHeight, before.arrowHeight},
                            {s.arrowLeader, before.arrowLeader}, {s.witnessGap, before.witnessGap},
                            {s.witnessOver, before.witnessOver}, {s.textOffset, before.textOffset},
                            {s.nextOffset, before.nextOffset}, {s.textHeight, before.textHeight},
                            {s.firstOffset, before.firstOffset}})
        EXPECT_DOUBLE_EQ(now, was / 2);
    // The text already composed has to shrink along with the settings, without another Regen.
    EXPECT_DOUBLE_EQ(d->GetTextPtr(0)->GetHeight(nullptr, 1), itemHeight / 2);
}

TEST_F(DimensionBehaviourTest, TheNameEndsInTheIdAndStaysWithinTheCallersBuffer)
{
    auto d = ofKind(77);
    d->SetId(4321);
    char wide[128];
    d->GetSubName(wide, sizeof wide, 1);
    const std::string name = wide;
    // The last five characters are the underscore and the four digits of the id. The loop after it
    // shows that the name has no lower-case letters.
    EXPECT_EQ(name.substr(name.size() - 5), "_4321") << name;
    for (char ch : name) EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch))) << name;
    char narrow[16];
    // The buffer is larger than the size passed on, and its filling shows any write past that
    // size. Of the 10 bytes allowed, 9 hold characters and one the terminator, so narrow[10] must
    // still be an x.
    std::memset(narrow, 'x', sizeof narrow);
    d->GetSubName(narrow, 10, 1);
    EXPECT_EQ(std::strlen(narrow), 9u);
    EXPECT_EQ(narrow[10], 'x');
    EXPECT_EQ(name.substr(0, 9), std::string(narrow));
}

TEST_F(DimensionBehaviourTest, PicksOnTheTextAnExtensionLineOrALeaderHitAndBesideThemMiss)
{
    // Has to be in place before the picks, because both MATH_ModToView and the selection work
    // through the current view.
    const TwentyPixelsAUnit view;
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0));
    DIMEN_UpdateFirstOffset(d.get());
    ASSERT_EQ(d->Regen(), 1);
    Pt3D block[5];
    ASSERT_NE(d->GetCornerPoints(0, block), 0);
    // The text is picked halfway between its centre and a corner and reports kind 3; the extension
    // line and the leader report kind 2. The two misses lie below the dimension and, level with
    // its leaders, 10 units to the right of it.
    const struct {
        Pt3D at;
        bool hit;
        unsigned char kind;
    } cases[] = {
        {DIMEN_Mid(DIMEN_Mid(block[0], block[2]), block[1]), true, 3},
        {DIMEN_Mid(d->witnessPts[0], d->witnessPts[1]) + Pt3D(0, 0.3, 0), true, 2},
        {DIMEN_Mid(d->leaderPts[0], d->leaderPts[1]) - Pt3D(2, 0, 0), true, 2},
        {Pt3D(5, -4, 0), false, 0},
        {Pt3D(20, 3, 0), false, 0},
    };
    for (const auto& c : cases) {
        Pt3D v = c.at;
        ASSERT_TRUE(MATH_ModToView(1, &v));
        // The pick box is made after the point was turned into view coordinates and reaches only
        // 0.01 to each side, so a hit means that the point itself lies on the part.
        double box[4] = {v.x - 0.01, v.y - 0.01, v.x + 0.01, v.y + 0.01};
        long ids[4] = {-1, -1, -1, -1};
        SelectInfoStruct rec;
        rec.partIds = ids;
        rec.partCapacity = 4;
        SelectStruct request;
        SCOPED_TRACE(c.at.x * 100 + c.at.y);
        EXPECT_EQ(d->EntSelect(request, box, &rec) != 0, c.hit);
        // The kind is compared for hits only, as a miss has no part to report.
        if (c.hit) {
            EXPECT_EQ(rec.kind, c.kind);
        }
    }
}

TEST_F(DimensionBehaviourTest, DrawingStartsOneUnitWideAndGivesTheDrawingColourBack)
{
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0));
    DIMEN_UpdateFirstOffset(d.get());
    ASSERT_EQ(d->Regen(), 1);
    const RGB8 before{12, 34, 56};
    G2D_setRGBcolor(before);
    DrawingRecorder rec;
    // The recorder starts at width 3, so a first pen width of 1 shows that Draw sets the width
    // itself and does not take over the one it finds.
    rec.record.width = 3;
    d->Draw(1);
    ASSERT_FALSE(rec.record.penWidths.empty());
    EXPECT_EQ(rec.record.penWidths.front(), 1);
    for (short w : rec.record.lineWidths) EXPECT_EQ(w, 1);
    EXPECT_TRUE(G2D_LastRGBColor() == before);
}

TEST_F(DimensionBehaviourTest, TextsFacingTheScreenAreCentredOnTheLeadersInTheViewTheyAreDrawnIn)
{
    const TwentyPixelsAUnit view;
    // Just one case moves: kind 77 with placement 5. The other two change one condition each, the
    // placement or the kind, and must leave the text where it was.
    struct {
        unsigned char kind;
        unsigned char placement;
        bool moved;
    } cases[] = {{77, 5, true}, {77, 1, false}, {kNoRoutines, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind) * 10 + c.placement);
        auto d = c.kind == 77 ? std::unique_ptr<DimenClass>(linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0)))
                              : withPoints(c.kind);
        d->Settings().textPlacement = c.placement;
        if (c.kind == 77) DIMEN_UpdateFirstOffset(static_cast<HVPDim*>(d.get()));
        ASSERT_EQ(d->Regen(), 1);
        // A kind without routines may compose no value text, so it is given one to have something
        // that could move.
        if (d->GetTextPtr(DIMEN_ItemValue) == nullptr) d->SetTextStr(DIMEN_ItemValue, "10");
        TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
        ASSERT_NE(value, nullptr);
        // Put the texts somewhere else, as a view turned since the last
        // regeneration would have left them.
        d->TranslateTextPtr(-1, Pt3D(0, 7, 0));
        const Pt3D stored = value->GetPts(0);
        Pt3D block[5];
        ASSERT_NE(d->GetCornerPoints(0, block), 0);
        // Moving the texts does not alter their width, so measuring after the shift is as good as
        // before it.
        const double width = (block[3] - block[0]).length();
        DrawingRecorder rec;
        d->Draw(1);
        if (c.moved) {
            // The text's own point is at its left end, so half the width is taken off the middle
            // of the leaders to centre it.
            const Pt3D expected = DIMEN_Mid(d->leaderPts[1], d->leaderPts[3]) - Pt3D(width / 2, 0, 0);
            EXPECT_TRUE(near(value->GetPts(0), expected)) << value->GetPts(0).x << " " << value->GetPts(0).y;
        } else {
            EXPECT_TRUE(near(value->GetPts(0), stored));
        }
    }
}
