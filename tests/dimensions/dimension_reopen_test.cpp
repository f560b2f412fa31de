// Linear and ordinate dimensions written to a document record and read back
// regenerate to the same lines, display points and text places.
#include <gtest/gtest.h>

#include <memory>

#include "annotation/text.h"
#include "base/fileio.h"
#include "dimension_fixture.h"
#include "gdt_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_record.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "entities/core/test_stream.h"
#include "kinds_support.h"

using kinds_testing::near;

namespace {

// Writes a dimension to a record stream in `form` and reads it back.
std::unique_ptr<DimenClass> writtenAndRead(DimenClass& d, char form)
{
    // One stream serves both directions. It is rewound after the last write, and the reads must
    // then follow the order of the writes, header before record.
    entity_testing::Stream s;
    // The entity's header holds its definition points, the record the
    // rest.
    d.WriteHeader(s.get(), form, 10);
    d.WriteOther(s.get(), form, 10);
    s.rewind();
    auto back = std::make_unique<DimenClass>();
    back->ReadHeader(s.get(), form);
    // gtest's fatal ASSERT macros only work in functions that return void, so the checks here are
    // EXPECTs and the pointer is handed back even when one of them fails.
    EXPECT_EQ(back->Kind(), d.Kind());
    EXPECT_EQ(back->GetNumDefPts(), d.GetNumDefPts());
    EXPECT_EQ(back->ReadOther(s.get(), form), 101);
    return back;
}

class DimensionReopenTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        DIMEN_RegisterRecord();
        measuringDefaults(1);
        gDimenData.autoText = 1;
    }
    static std::unique_ptr<DimenClass> reopened(DimenClass& d, char form) { return writtenAndRead(d, form); }
};

}  // namespace

TEST_F(DimensionReopenTest, LinearAndOrdinateDimensionsRegenerateToTheSamePlaces)
{
    std::vector<std::unique_ptr<DimenClass>> dims;
    // Each row is a kind, its three definition points and a text placement. Kind 77 comes twice,
    // with placements 1 and 4, so the same kind is read back with two different text settings.
    const struct {
        unsigned char kind;
        Pt3D p0, p1, p2;
        unsigned char placement;
    } cases[] = {
        {77, {0, 0, 0}, {10, 5, 0}, {4, 8, 0}, 1},     {78, {0, 0, 0}, {5, 10, 0}, {-3, 4, 0}, 3},
        {79, {0, 0, 0}, {6, 8, 0}, {1, 6, 0}, 2},      {77, {0, 0, 0}, {10, 0, 0}, {14, 3, 0}, 4},
        {96, {0, 0, 0}, {5, 2, 0}, {5, 6, 0}, 1},      {97, {0, 0, 0}, {5, 2, 0}, {9, 2, 0}, 2},
    };
    for (const auto& c : cases) {
        // The placement has to be in gDimenData before the constructor below is handed that
        // struct.
        gDimenData.textPlacement = c.placement;
        std::unique_ptr<DimenClass> d = DIMEN_IsOrdinateKind(c.kind) ? std::unique_ptr<DimenClass>(new OrdinateDim(&gDimenData))
                                                                      : std::unique_ptr<DimenClass>(new HVPDim(&gDimenData));
        // The constructor gets only the settings, so the kind is set separately. Until then the
        // object does not know which of the kinds of its class it is.
        d->m_flags.SetSubType(c.kind);
        const Pt3D pts[3] = {c.p0, c.p1, c.p2};
        d->AssignPts(pts, 3);
        if (DIMEN_IsLinearKind(c.kind)) DIMEN_UpdateFirstOffset(d.get());
        // The original is regenerated first, since its lines, points and text are what the copy is
        // measured against in both forms.
        ASSERT_EQ(d->Regen(), 1);
        for (char form : {char(1), char(2)}) {
            auto back = reopened(*d, form);
            ASSERT_EQ(back->Regen(), 1);
            // A failure below prints kind and form as one number: 772 is kind 77 in form 2, 961 is
            // kind 96 in form 1.
            SCOPED_TRACE(int(c.kind) * 10 + form);
            for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(back->leaderPts[i], d->leaderPts[i]));
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(back->witnessPts[i], d->witnessPts[i]));
            // This must be fatal, because the loop indexes both point arrays up to the original's
            // count.
            ASSERT_EQ(back->NumDisplayPts(), d->NumDisplayPts());
            for (long i = 0; i < d->NumDisplayPts(); ++i)
                EXPECT_TRUE(near(Pt3D(back->DisplayPts()[i]), Pt3D(d->DisplayPts()[i])));
            ASSERT_NE(back->GetTextPtr(0), nullptr);
            EXPECT_TRUE(near(DIMEN_TextAnchor(back->GetTextPtr(0)), DIMEN_TextAnchor(d->GetTextPtr(0))));
            EXPECT_STREQ(back->GetTextPtr(0)->GetText(), d->GetTextPtr(0)->GetText());
        }
    }
}

class GdtFrameReopenTest : public GdtFrameTest {
protected:
    void SetUp() override
    {
        GdtFrameTest::SetUp();
        DIMEN_RegisterRecord();
    }
};

TEST_F(GdtFrameReopenTest, AFrameWithDatumsRegeneratesToTheSameOutlineAndTexts)
{
    GDTDimData g;
    g.allAround = 1;
    rowWithDatums(g.featureRows[0], "AB", 7);
    rowWithDatums(g.featureRows[1], "C");
    auto d = frame(g, Pt3D(0, 0, 0), Pt3D(2, 1, 0));
    // An empty frame would have equal counts and nothing to compare, so the original must have
    // points before the loops mean anything.
    ASSERT_GT(d->NumDisplayPts(), 0);
    for (char form : {char(1), char(2)}) {
        SCOPED_TRACE(int(form));
        auto back = writtenAndRead(*d, form);
        ASSERT_EQ(back->Regen(), 1);
        ASSERT_EQ(back->NumDisplayPts(), d->NumDisplayPts());
        for (long i = 0; i < d->NumDisplayPts(); ++i)
            EXPECT_TRUE(near(Pt3D(back->DisplayPts()[i]), Pt3D(d->DisplayPts()[i])));
        for (short k = 0; k < DIMEN_TextSlots; ++k) {
            const TextClass* a = d->GetTextPtr(k);
            const TextClass* b = back->GetTextPtr(k);
            // A slot has to be filled in both frames or empty in both. Once this holds, a filled
            // slot in the original means the copy's pointer can be used too, and an empty one is
            // skipped.
            ASSERT_EQ(a == nullptr, b == nullptr) << "slot " << k;
            if (a == nullptr) continue;
            EXPECT_STREQ(b->GetText(), a->GetText()) << "slot " << k;
            EXPECT_TRUE(near(DIMEN_TextAnchor(b), DIMEN_TextAnchor(a))) << "slot " << k;
        }
    }
}
