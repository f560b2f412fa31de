/*
 * Builds dimensions in memory and checks three things: the entities an explode hands back, the box
 * laid round their texts, and the calls that walk or move those texts. Texts sit in numbered
 * slots, with the value in slot 0. A test fills slots through place, asks the dimension for corner
 * points and reduces them to a Box to compare. Expected boxes come from the single texts, so the
 * dimension's own walk over its slots is checked against something independent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "annotation/text.h"
#include "base/qoz_list.h"
#include "dimension_fixture.h"

namespace {

using ExplodeTest = DimensionTest;

struct Box {
    double minX, minY, maxX, maxY;
};

// Reads the first four points only; a corner array has a fifth entry that closes the outline.
Box boxOf(const Pt3D* c)
{
    // Starts inside out, so the first corner sets all four bounds. Coordinates have to stay well
    // within 1e9.
    Box b{1e9, 1e9, -1e9, -1e9};
    for (int i = 0; i < 4; ++i) {
        b.minX = std::min(b.minX, c[i].x);
        b.minY = std::min(b.minY, c[i].y);
        b.maxX = std::max(b.maxX, c[i].x);
        b.maxY = std::max(b.maxY, c[i].y);
    }
    return b;
}

// Regenerates last, once both the string and the position are set.
void place(DimenClass& d, short item, const char* text, Pt3D at)
{
    TextClass* t = d.SetTextStr(item, text);
    t->SetPts(0, at);
    t->Regen();
}

// The list holds untyped pointers and the caller owns what Explode put there, so each entry is
// cast back before it is deleted.
void freeAll(qozList& list)
{
    for (long i = 0; i < list.Count(); ++i) delete static_cast<EntData*>(list.Data(i));
}

}  // namespace

TEST_F(ExplodeTest, ALinearDimensionExplodesIntoItsTextsInItemOrderThenItsLines)
{
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0));
    // The # stands for the value, so R goes before it and mm after it.
    d->SetText("R#mm");
    d->SetTextStr(0, "2.000");
    qozList out;
    d->Explode(out);
    ASSERT_EQ(out.Count(), 3 + 4);
    // The suffix comes ahead of the prefix because it sits in slot 5 and the prefix in slot 6.
    const char* texts[] = {"2.000", "mm", "R"};
    for (long i = 0; i < 3; ++i) {
        auto* e = static_cast<EntData*>(out.Data(i));
        ASSERT_EQ(e->m_flags.type, ENT_TEXT) << i;
        EXPECT_STREQ(static_cast<TextClass*>(e)->GetText(), texts[i]);
        EXPECT_EQ(e->m_flags.ownerKind, 0) << "an exploded text is an ordinary entity";
        // The exploded text has to be a copy: freeAll deletes it while the dimension still owns
        // its own.
        EXPECT_NE(e, d->GetTextPtr(0));
    }
    for (long i = 3; i < out.Count(); ++i) EXPECT_EQ(static_cast<EntData*>(out.Data(i))->m_flags.type, ENT_LINE);
    freeAll(out);
    // Kinds without curves of their own give their texts only.
    auto other = ofKind(81);
    other->SetTextStr(0, "1");
    qozList texts81;
    other->Explode(texts81);
    EXPECT_EQ(texts81.Count(), 1);
    freeAll(texts81);
}

TEST_F(ExplodeTest, TheTextBoxCoversTheTextsTheFlagsLeaveIn)
{
    DimenClass d;
    d.Settings().textHeight = 0.125;
    place(d, 0, "10", Pt3D(0, 0, 0));
    place(d, 6, "R", Pt3D(-1, 0, 0));
    place(d, 5, "MM", Pt3D(2, 0, 0));
    place(d, 3, "1", Pt3D(0.5, 0.5, 0));
    place(d, 4, "2", Pt3D(0.5, -0.5, 0));
    place(d, 7, "DUAL", Pt3D(0.2, -1, 0));
    // Takes the corners from the text itself; the wanted box is the union of these single boxes.
    auto own = [&](short item) {
        Pt3D c[5];
        d.GetTextPtr(item)->GetCornerPoints(0, d.GetTextPtr(item)->GetPts(0), c);
        return boxOf(c);
    };
    // Bit 1 leaves out slot 6, bit 2 slot 5, bits 4 and 8 together slots 3 and 4, and bit 16 slot
    // 7. So 3 keeps 0, 3, 4 and 7, and 31 keeps the value alone. A -1 pads the row.
    const struct {
        unsigned flags;
        short in[6];
    } cases[] = {
        {0, {0, 6, 5, 3, 4, 7}}, {1, {0, 5, 3, 4, 7, -1}}, {3, {0, 3, 4, 7, -1, -1}},
        {15, {0, 7, -1, -1, -1, -1}}, {16, {0, 6, 5, 3, 4, -1}}, {31, {0, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        Box want{1e9, 1e9, -1e9, -1e9};
        for (short item : c.in) {
            if (item < 0) continue;
            const Box b = own(item);
            want = {std::min(want.minX, b.minX), std::min(want.minY, b.minY), std::max(want.maxX, b.maxX),
                    std::max(want.maxY, b.maxY)};
        }
        Pt3D corners[5];
        ASSERT_EQ(d.GetCornerPoints(c.flags, corners), 1);
        const Box got = boxOf(corners);
        SCOPED_TRACE(c.flags);
        EXPECT_NEAR(got.minX, want.minX, 1e-9);
        EXPECT_NEAR(got.minY, want.minY, 1e-9);
        EXPECT_NEAR(got.maxX, want.maxX, 1e-9);
        EXPECT_NEAR(got.maxY, want.maxY, 1e-9);
        EXPECT_NEAR(corners[4].x, corners[0].x, 1e-12);
        // c1 - c0 runs along the height.
        EXPECT_NEAR(corners[1].x, corners[0].x, 1e-9);
    }
}

TEST_F(ExplodeTest, TheMarginGrowsEverySideByHalfTheTextHeight)
{
    DimenClass d;
    d.Settings().textHeight = 0.125;
    place(d, 0, "1.000", Pt3D(0, 0, 0));
    Pt3D plain[5], margin[5];
    ASSERT_EQ(d.GetCornerPoints(0, plain), 1);
    // The stick font's ascent is the whole height and its descent 0.
    EXPECT_NEAR(plain[1].y - plain[0].y, 0.125, 1e-9);
    // Flag 0x20 leaves no text out but adds the margin: 0.125 / 2 = 0.0625 on every side.
    ASSERT_EQ(d.GetCornerPoints(0x20, margin), 1);
    const Box a = boxOf(plain), b = boxOf(margin);
    EXPECT_NEAR(a.minX - b.minX, 0.0625, 1e-9);
    EXPECT_NEAR(b.maxX - a.maxX, 0.0625, 1e-9);
    EXPECT_NEAR(a.minY - b.minY, 0.0625, 1e-9);
    EXPECT_NEAR(b.maxY - a.maxY, 0.0625, 1e-9);
}

TEST_F(ExplodeTest, OnlyTextsThatTakePartGiveABox)
{
    DimenClass none;
    // The 9 is a marker: a call that returns 0 must leave the array untouched.
    Pt3D corners[5] = {Pt3D(9, 9, 9)};
    EXPECT_EQ(none.GetCornerPoints(0, corners), 0);
    EXPECT_DOUBLE_EQ(corners[0].x, 9);
    // An empty value text still takes part; an empty suffix does not.
    DimenClass empty;
    place(empty, 0, "", Pt3D(0, 0, 0));
    place(empty, 5, "", Pt3D(5, 0, 0));
    ASSERT_EQ(empty.GetCornerPoints(0, corners), 1);
    // Had the empty suffix at x = 5 been counted, the box would reach at least 5.
    EXPECT_LT(boxOf(corners).maxX, 1);
}

TEST_F(ExplodeTest, FirstOffsetMovesALinearDimensionLineButOnlyStoresOnOthers)
{
    auto d = linear(77, Pt3D(0, -0.2, 0), Pt3D(3, -0.9, 0), Pt3D(1.5, 0, 0));
    d->FirstOffset(0.5, 1);
    // The line lands at the first point's y plus the offset, -0.2 + 0.5 = 0.3, and keeps its x.
    EXPECT_NEAR(d->GetPts(2).y, 0.3, 1e-9);
    EXPECT_NEAR(d->GetPts(2).x, 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(d->FirstOffset(1), 0.5);
    auto radial = ofKind(92);
    const Pt3D pts[3] = {Pt3D(0, -0.2, 0), Pt3D(3, -0.9, 0), Pt3D(1.5, 0, 0)};
    radial->AssignPts(pts, 3);
    radial->FirstOffset(0.5, 1);
    // Kind 92 keeps the offset as a value, but its third point stays at y = 0.
    EXPECT_DOUBLE_EQ(radial->GetPts(2).y, 0);
    EXPECT_DOUBLE_EQ(radial->FirstOffset(1), 0.5);
}

TEST_F(ExplodeTest, TheStickFontIsToldByTheValueText)
{
    DimenClass d;
    // Without a text in slot 0 there is nothing to tell the font by.
    EXPECT_FALSE(d.IsStickFont());
    d.SetTextStr(0, "1");
    EXPECT_TRUE(d.IsStickFont());
    d.SetFont(3);
    EXPECT_FALSE(d.IsStickFont());
}

// The walks over the texts stop at the last slot in use: a text in a high
// slot counts however it got there, and so does one that a copy, a restored
// record or a text handed over put there.
TEST_F(ExplodeTest, ATextInAHighSlotIsInTheBoxAndMovesWithTheOthersHoweverItCame)
{
    const struct {
        const char* how;
        std::unique_ptr<DimenClass> (*make)();
    } cases[] = {
        {"put by its text",
         [] {
             auto d = std::make_unique<DimenClass>();
             place(*d, 0, "1", Pt3D(0, 0, 0));
             place(*d, 40, "FAR", Pt3D(50, 0, 0));
             return d;
         }},
        {"handed over",
         [] {
             auto d = std::make_unique<DimenClass>();
             place(*d, 0, "1", Pt3D(0, 0, 0));
             auto* far = new TextClass(Pt3D(50, 0, 0));
             far->SetText("FAR");
             far->Regen();
             d->SetTextPtr(40, far);
             return d;
         }},
        {"copied",
         [] {
             DimenClass first;
             place(first, 0, "1", Pt3D(0, 0, 0));
             place(first, 40, "FAR", Pt3D(50, 0, 0));
             // The first dimension dies on return, so the copy must hold texts of its own.
             return std::unique_ptr<DimenClass>(static_cast<DimenClass*>(first.Copy(Matrix4())));
         }},
        {"restored from its record",
         [] {
             auto from = std::make_unique<DimenClass>();
             place(*from, 0, "1", Pt3D(0, 0, 0));
             place(*from, 40, "FAR", Pt3D(50, 0, 0));
             auto d = std::make_unique<DimenClass>();
             // Both records now point at the same texts, so the source's slots must be cleared
             // before it is destroyed, or the texts would be freed twice.
             d->CopyData(from->Settings());
             // The texts are the target's now.
             for (TextClass*& item : from->Settings().textItems) item = nullptr;
             return d;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto d = c.make();
        ASSERT_NE(d->GetTextPtr(40), nullptr);
        Pt3D corners[5];
        ASSERT_EQ(d->GetCornerPoints(0, corners), 1);
        EXPECT_GT(boxOf(corners).maxX, 50);
        // Slot -1 means all the texts, so the far one goes from (50, 0) to (51, 2).
        d->TranslateTextPtr(-1, Pt3D(1, 2, 0));
        EXPECT_EQ(d->GetTextPtr(40)->GetPts(0), Pt3D(51, 2, 0));
        d->SetFont(3);
        EXPECT_EQ(d->GetTextPtr(40)->GetTextType(), 3);
    }
}

TEST_F(ExplodeTest, EmptyingTheHighSlotsLeavesTheLowerTextsWalked)
{
    DimenClass d;
    place(d, 0, "1", Pt3D(0, 0, 0));
    place(d, 40, "FAR", Pt3D(50, 0, 0));
    // Emptying the last slot in use must bring the end of the walk back to a filled slot, not to
    // none. Slot 3 is filled afterwards and has to be picked up too.
    d.FreeTextPtr(40);
    place(d, 3, "2", Pt3D(0, 5, 0));
    d.TranslateTextPtr(-1, Pt3D(1, 0, 0));
    EXPECT_EQ(d.GetTextPtr(0)->GetPts(0), Pt3D(1, 0, 0));
    EXPECT_EQ(d.GetTextPtr(3)->GetPts(0), Pt3D(1, 5, 0));
    Pt3D corners[5];
    ASSERT_EQ(d.GetCornerPoints(0, corners), 1);
    EXPECT_LT(boxOf(corners).maxX, 50);
}
