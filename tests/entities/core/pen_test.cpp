// Colour values, the pen and its record, the analysis settings and the pen
// scale functions.
#include "entities/core/pen.h"

#include <cmath>

#include "base/safe_memory.h"
#include "entities/core/standing_epoch.h"
#include "entity_test_support.h"

using namespace entity_testing;

namespace {

// These tests cover the pen's values and its file record, colour conversion, the surface analysis
// settings, and the functions that copy fonts between entities or scale line patterns. Record
// tests write to a temporary stream, rewind it and read into a fresh object, for both the text and
// the binary file kinds. Tests of scaling and analysis set hooks or global state first, because
// the functions under test take the view scale, the analysis switch and the entity list from
// there.
class PenTest : public EntityTest {};

TEST_F(PenTest, NewPenHasTheDocumentedDefaults)
{
    kxLineFont pen;
    EXPECT_EQ(pen.GetLineStyle(), 0);
    EXPECT_EQ(pen.GetPenStyle(), 0);
    EXPECT_EQ(pen.GetArrowStart(), 1);
    EXPECT_EQ(pen.GetArrowEnd(), 1);
    EXPECT_EQ(pen.QryShowArrowStart(), 0);
    EXPECT_EQ(pen.QryShowArrowEnd(), 0);
    EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.25f);
    EXPECT_FLOAT_EQ(pen.GetArrowWidth(), 0.1f);
    EXPECT_FLOAT_EQ(pen.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(pen.GetWidth(), 1.0f);
    EXPECT_EQ(pen.GetRGB(), RGB8());
}

// SetPenStyleId stores the number without touching the other values, so the pen still has its
// defaults: width 1, scale 1, pattern 0 and the default colour. A setter given the value already
// there keeps style 4, and a different one resets it to 0. Arrow sizes are not part of a style, so
// changing them keeps it.
TEST_F(PenTest, ChangingAStyledValueEndsTheStyle)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(kxLineFont&);
        bool keepsStyle;
    };
    const Case cases[] = {
        {"same width", [](kxLineFont& p) { p.SetWidth(1.0f); }, true},
        {"new width", [](kxLineFont& p) { p.SetWidth(2.0f); }, false},
        {"same scale", [](kxLineFont& p) { p.SetScale(1.0f); }, true},
        {"new scale", [](kxLineFont& p) { p.SetScale(2.0f); }, false},
        {"same pattern", [](kxLineFont& p) { p.SetLineStyle(0); }, true},
        {"new pattern", [](kxLineFont& p) { p.SetLineStyle(3); }, false},
        {"same colour", [](kxLineFont& p) { p.SetRGB(RGB8()); }, true},
        {"new colour", [](kxLineFont& p) { p.SetRGB((RGB8{1, 0, 0})); }, false},
        {"arrow size", [](kxLineFont& p) { p.SetArrowLength(0.5f); }, true},
    };
    for (const Case& c : cases) {
        kxLineFont pen;
        pen.SetPenStyleId(4);
        c.change(pen);
        EXPECT_EQ(pen.GetPenStyle(), c.keepsStyle ? 4 : 0) << c.what;
    }
}

TEST_F(PenTest, ArrowheadsKeepTheirShowBitAndIgnoreTinySizes)
{
    kxLineFont pen;
    // The high bit 0x80 says whether the arrowhead is shown and the low bits hold its type.
    // Setting type 3 turns 0x81 into 0x83, and hiding the arrowhead leaves 0x03, so the type is
    // still there when it is shown again.
    pen.SetArrowStartByte(0x81);
    pen.SetArrowStart(3);
    EXPECT_EQ(pen.ArrowStartByte(), 0x83);
    pen.ShowArrowStart(0);
    EXPECT_EQ(pen.ArrowStartByte(), 0x03);
    pen.ShowArrowEnd(1);
    EXPECT_EQ(pen.QryShowArrowEnd(), 1);

    pen.SetArrowLength(0.0f);
    pen.SetArrowWidth(1e-7f);
    EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.25f);
    EXPECT_FLOAT_EQ(pen.GetArrowWidth(), 0.1f);
    // An angle of 180 degrees would leave the arrowhead no length and a side of 0 no size at all,
    // so both calls are ignored.
    pen.SetArrowAngle(180.0f);
    pen.SetArrowSide(0.0f);
    EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.25f);

    // The side is the hypotenuse of the length and half the width: sqrt(0.25² + 0.05²) is about
    // 0.2550. Changing the angle keeps that side, so at 90 degrees the length is 0.2550 · cos 45°,
    // about 0.1803, and the width is twice that.
    pen.SetArrowAngle(90.0f);
    EXPECT_NEAR(pen.GetArrowSide(), 0.2550, 1e-4);
    EXPECT_NEAR(pen.GetArrowLength(), 0.1803, 1e-4);
    EXPECT_NEAR(pen.GetArrowWidth(), 0.3606, 1e-4);
    EXPECT_NEAR(pen.GetArrowAngle(), 90.0, 1e-3);
    // Setting the side scales length and width together and leaves the angle as it was.
    pen.SetArrowSide(1.0f);
    EXPECT_NEAR(pen.GetArrowAngle(), 90.0, 1e-3);
    EXPECT_NEAR(pen.GetArrowSide(), 1.0, 1e-5);

    // The argument of GetFlagArrowSize is a mask: with 1 and 2 both set, asking for 2 returns 2.
    // After the reset, asking for both bits returns 0.
    pen.SetFlagArrowSize(1);
    pen.SetFlagArrowSize(2);
    EXPECT_EQ(pen.GetFlagArrowSize(2), 2);
    pen.ResetFlagArrowSize();
    EXPECT_EQ(pen.GetFlagArrowSize(3), 0);
}

// Components are clamped to the range 0 to 1, scaled by 255 and cut, not rounded: 1.2 gives 255,
// -0.5 gives 0, and 0.5 gives 127.5 and so 127. Converting 51 to 0.2 and back must still give 51
// despite the cut.
TEST_F(PenTest, ColourComponentsClampAndTruncate)
{
    RGB8 c;
    RGB8_Set(c, 1.2, -0.5, 0.5);
    EXPECT_EQ(c, (RGB8{255, 0, 127}));
    RGBFloat f;
    f.Set((RGB8{255, 0, 51}));
    EXPECT_DOUBLE_EQ(f.red, 1.0);
    EXPECT_DOUBLE_EQ(f.blue, 0.2);
    RGB8_Set(c, f);
    EXPECT_EQ(c, (RGB8{255, 0, 51}));
    EXPECT_NE((RGB8{1, 2, 3}), (RGB8{1, 2, 4}));
}

TEST_F(PenTest, PenRecordCarriesTheStyleOnlyFromLevelSix)
{
    for (char kind : kAllKinds) {
        for (short level : {5, 6}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            kxLineFont pen;
            pen.SetRGB((RGB8{200, 100, 50}));
            pen.SetLineStyle(7);
            pen.SetScale(2.5f);
            pen.SetWidth(-0.35f);
            pen.SetArrowLength(0.5f);
            pen.SetArrowWidth(0.2f);
            pen.SetArrowStartByte(0x85);
            pen.ShowArrowEnd(1);
            // The style id is set last, because the setters above change styled values and would
            // reset it to 0.
            pen.SetPenStyleId(3);
            Stream s;
            pen.Write(s.get(), kind, level);
            const size_t withoutStyle = level == 5 ? s.bytes().size() : 0;
            s.rewind();
            kxLineFont read;
            // The reading pen starts with style 8 to show that a level 5 record, which holds no
            // style, leaves the pen's own id untouched, while level 6 replaces it with 3.
            read.SetPenStyleId(8);
            ASSERT_EQ(read.Read(s.get(), kind, level), 1);
            EXPECT_EQ(read.GetPenStyle(), level == 6 ? 3 : 8);
            EXPECT_EQ(read.GetRGB(), (RGB8{200, 100, 50}));
            EXPECT_EQ(read.GetLineStyle(), 7);
            EXPECT_FLOAT_EQ(read.GetScale(), 2.5f);
            EXPECT_FLOAT_EQ(read.GetWidth(), -0.35f);
            EXPECT_FLOAT_EQ(read.GetArrowLength(), 0.5f);
            EXPECT_FLOAT_EQ(read.GetArrowWidth(), 0.2f);
            EXPECT_EQ(read.ArrowStartByte(), 0x85);
            EXPECT_EQ(read.ArrowEndByte(), 0x81);
            // Sizes are compared for the binary kinds only, where a short takes two bytes and a
            // char one, which makes the 3 extra bytes.
            if (level == 5 && (kind == 11 || kind == 2)) {
                Stream styled;
                pen.Write(styled.get(), kind, 6);
                EXPECT_EQ(styled.bytes().size(), withoutStyle + 3) << "a version short and a style byte";
            }
        }
    }
    EXPECT_EQ(kxLineFont().Write(nullptr, 11, 9), 0);
}

// The colour is written twice to one stream, first bare and then as a named record. The reads must
// follow the same order and pass the same name.
TEST_F(PenTest, FloatColoursRoundTripBareAndAsARecord)
{
    for (char kind : kAllKinds) {
        RGBFloat c{0.25, 0.5, 0.75};
        Stream s;
        c.Write(s.get(), kind);
        c.Write(s.get(), kind, "Ambient");
        s.rewind();
        RGBFloat a, b;
        a.Read(s.get(), kind);
        b.Read(s.get(), kind, "Ambient");
        EXPECT_DOUBLE_EQ(a.green, 0.5);
        EXPECT_DOUBLE_EQ(b.blue, 0.75);
    }
}

TEST_F(PenTest, AnalysisSettingsStoreTheirSwitchesAndValuesAndCopyWithoutArrays)
{
    for (char kind : kAllKinds) {
        SurfAnalData d;
        d.switches[0] = true;
        d.switches[2] = true;
        d.values[1] = 42.0;
        Stream s;
        ASSERT_EQ(d.WriteSurfAnalData(s.get(), kind), 1);
        s.rewind();
        SurfAnalData r;
        ASSERT_EQ(r.ReadSurfAnalData(s.get(), kind), 1);
        EXPECT_TRUE(r.switches[0]);
        EXPECT_FALSE(r.switches[1]);
        EXPECT_TRUE(r.switches[2]);
        EXPECT_DOUBLE_EQ(r.values[1], 42.0);
    }
    SurfAnalData source;
    source.arrayValue = 9;
    source.values[0] = 10.0;
    SurfAnalData target;
    // The target gets a block of its own so that the test can tell whether assignment leaves the
    // old pointer in place. It must be null afterwards, while the plain values are copied.
    target.arrays[0] = SafeMalloc(64, 1);
    target = source;
    EXPECT_EQ(target.arrays[0], nullptr);
    EXPECT_EQ(target.arrayValue, 9);
    EXPECT_DOUBLE_EQ(target.values[0], 10.0);
    EXPECT_EQ(SurfAnalData().WriteSurfAnalData(nullptr, 11), 0);
}

// The source object is left out only when analysis is on, a switch is set and that switch's value
// is nearly full. Values start at 100, so setting the third switch alone gives 0, and lowering its
// value to 50 gives 1 again.
TEST_F(PenTest, SourceObjectIsPaintedUnlessAnAnalysisValueIsNearlyFull)
{
    SurfAnalData d;
    EXPECT_EQ(d.needToPaintSourceObject(), 1) << "analysis off";
    ENT_Hooks().analysisOn = [] { return true; };
    EXPECT_EQ(d.needToPaintSourceObject(), 1) << "all switches off";
    d.switches[2] = true;
    EXPECT_EQ(d.needToPaintSourceObject(), 0) << "third value 100 percent";
    d.values[2] = 50.0;
    EXPECT_EQ(d.needToPaintSourceObject(), 1);
}

// A point keeps its own type in the low bits of the start arrow byte and takes only the show bit
// from the source, so 4 combined with 0x82 gives 0x84. Colour, layer, transparency and subtype are
// copied whole.
TEST_F(PenTest, CopyingLayerFontsToAPointKeepsItsPointStyle)
{
    TestCurve line;
    line.m_flags.pen.SetArrowStartByte(0x82);
    line.m_flags.pen.SetRGB((RGB8{9, 9, 9}));
    line.m_flags.layerId = 6;
    line.m_transparent = 1;
    TestEntity point(ENT_POINT);
    point.m_flags.pen.SetArrowStartByte(4);
    ENTU_CopyLayerFonts(&line, &point);
    EXPECT_EQ(point.m_flags.pen.ArrowStartByte(), 0x84);
    EXPECT_EQ(point.m_flags.pen.GetRGB(), (RGB8{9, 9, 9}));
    EXPECT_EQ(point.m_flags.layerId, 6);
    EXPECT_EQ(point.m_transparent, 1);

    TestCurve construction;
    construction.m_flags.subType = 3;
    TestCurve plain;
    ENTU_CopyLayerFonts(&construction, &plain);
    EXPECT_EQ(plain.m_flags.subType, 3);
    // With no source there is nothing to copy, and the call only has to return.
    ENTU_CopyLayerFonts(nullptr, &plain);
}

// Only a change of layer is a change of standing to report: a solid's
// display curves take its fonts each time they are made.
TEST_F(PenTest, CopyingLayerFontsReportsOnlyAChangedLayer)
{
    TestCurve source, target;
    source.m_flags.layerId = 4;
    target.m_flags.layerId = 4;
    // The epoch is a counter that moves when an entity's standing changes. Copying a colour
    // between two curves on layer 4 must leave it alone, and moving the target to layer 9 must
    // raise it.
    const uint64_t before = ENT_StandingEpoch();
    source.m_flags.pen.SetRGB((RGB8{1, 2, 3}));
    ENTU_CopyLayerFonts(&source, &target);
    EXPECT_EQ(ENT_StandingEpoch(), before);
    EXPECT_EQ(target.m_flags.pen.GetRGB(), (RGB8{1, 2, 3}));
    source.m_flags.layerId = 9;
    ENTU_CopyLayerFonts(&source, &target);
    EXPECT_GT(ENT_StandingEpoch(), before);
    EXPECT_EQ(target.m_flags.layerId, 9);
}

TEST_F(PenTest, BaseScaleFollowsTheDrawingViewUnlessTheEntityIgnoresIt)
{
    ENT_Hooks().drawingViewScale = [](AuxViewClass*) { return 0.5; };
    // The hook ignores the view it is given, so any address will do here, but nothing may read
    // through this pointer as a real view.
    ENT_State().activeAuxView = reinterpret_cast<AuxViewClass*>(&ENT_State());
    TestEntity e;
    EXPECT_DOUBLE_EQ(ENTU_GetBaseScale(&e, nullptr), 1.0) << "a model entity";
    // An owning view id other than 0 puts the entity in a drawing view, so the hook's 0.5 applies
    // until the ignore flag brings back 1.0.
    e.m_flags.owningViewId = 12;
    EXPECT_DOUBLE_EQ(ENTU_GetBaseScale(&e, nullptr), 0.5);
    e.m_flags.SetBitFlag(FLAG_IgnoreViewScale);
    EXPECT_DOUBLE_EQ(ENTU_GetBaseScale(&e, nullptr), 1.0);
    EXPECT_DOUBLE_EQ(ENTU_GetBaseScale(nullptr, nullptr), 1.0);

    double ratio = 0;
    // The ratio is the second scale over the first, 4 / 2 = 2. A first scale of 0 or two equal
    // scales return 0, meaning there is nothing to apply, and a second scale of 0 gives the first
    // scale itself as the ratio.
    EXPECT_EQ(ENTU_CalcScaleRatio(ratio, 0.0, 2.0), 0);
    EXPECT_EQ(ENTU_CalcScaleRatio(ratio, 2.0, 4.0), 1);
    EXPECT_DOUBLE_EQ(ratio, 2.0);
    EXPECT_EQ(ENTU_CalcScaleRatio(ratio, 3.0, 0.0), 1);
    EXPECT_DOUBLE_EQ(ratio, 3.0);
    EXPECT_EQ(ENTU_CalcScaleRatio(ratio, 2.0, 2.0), 0);
}

// Going from scale 2 to 4 doubles the pattern scale from 1 to 2, but only for the curve that
// belongs to view 5 and does not ignore the view scale.
TEST_F(PenTest, InverseScaleRescalesThePatternsOfOneDrawingView)
{
    EntListClass list;
    thelist = &list;
    auto* inView = new TestCurve();
    inView->m_flags.owningViewId = 5;
    auto* ignoring = new TestCurve();
    ignoring->m_flags.owningViewId = 5;
    ignoring->m_flags.SetBitFlag(FLAG_IgnoreViewScale);
    auto* elsewhere = new TestCurve();
    elsewhere->m_flags.owningViewId = 6;
    list.Insert(inView);
    list.Insert(ignoring);
    list.Insert(elsewhere);
    // The base entity reports no geometry change, so nothing is regenerated.
    EXPECT_EQ(ENTU_ApplyInverseScale(5, 2.0, 4.0), 0);
    EXPECT_FLOAT_EQ(inView->m_flags.pen.GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(ignoring->m_flags.pen.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(elsewhere->m_flags.pen.GetScale(), 1.0f);
    EXPECT_EQ(ENTU_UsesLineFonts(inView), 1);
    EXPECT_EQ(ENTU_UsesIgnoreScale(inView), 1);
    // The two questions are separate: text has no line pattern to rescale but can still ignore the
    // view scale, while a mesh cannot.
    TestEntity text(ENT_TEXT), mesh(ENT_MESH);
    EXPECT_EQ(ENTU_UsesLineFonts(&text), 0);
    EXPECT_EQ(ENTU_UsesIgnoreScale(&text), 1);
    EXPECT_EQ(ENTU_UsesIgnoreScale(&mesh), 0);
}

}  // namespace
