// The drawing size: defaults and limits, text and dimension rescaling, the
// document record in every form, and the page set-up hook.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "base/globals.h"
#include "display/drawing_size.h"
#include "display/view_upcalls.h"
#include "platform/printing.h"
#include "view_test_support.h"

using view_testing::kAllKinds;
using view_testing::Stream;
using view_testing::ViewTest;

namespace {

// Heights of the test's text and dimension entities, kept beside them.
std::map<EntData*, double> gHeights;
// Counts calls of the notify hook; SetUp sets it back to zero for each test.
int gNotified = 0;

// Looking up an entity that was not registered through add would create an entry of height 0
// rather than fail.
double height(EntData* e) { return gHeights[e]; }
void setHeight(EntData* e, double h) { gHeights[e] = h; }

// Replaces the drawing size hooks so that heights are read from and written to gHeights, and makes
// m_list the document's entity list. Tests can then see which entities a rescale touched without
// real text or dimensions.
class DrawingSizeTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gHeights.clear();
        gNotified = 0;
        WINDOW_DrawSizeHooks() = DrawSizeHooks{textHeight, setTextHeight, dimHeight, setDimHeight, notify};
        thelist = &m_list;
    }
    void TearDown() override
    {
        // The hooks and thelist are dropped before the entities are freed, so neither leads to a
        // deleted entity. The base class is torn down last, in the reverse order of SetUp.
        WINDOW_DrawSizeHooks() = DrawSizeHooks{};
        thelist = nullptr;
        m_list.FreeList(1);
        ViewTest::TearDown();
    }
    // The list takes the new entity and TearDown frees it, so the returned pointer is good until
    // the end of the test.
    EntData* add(EntType type, double h)
    {
        auto* e = new entity_testing::TestEntity(type);
        m_list.Insert(e);
        gHeights[e] = h;
        return e;
    }
    // Text and dimension hooks share one map. A text height changed by the dimension switch, or
    // the other way round, therefore shows up directly in the tests.
    static double textHeight(EntData* e) { return height(e); }
    static void setTextHeight(EntData* e, double h) { setHeight(e, h); }
    static double dimHeight(EntData* e) { return height(e); }
    static void setDimHeight(EntData* e, double h) { setHeight(e, h); }
    static void notify() { ++gNotified; }

    EntListClass m_list;
};

// A drawing size whose every stored field differs from the defaults.
DrawSizeProps filled()
{
    DrawSizeProps d;
    // The fractions here are exact in binary, so they can be compared with EXPECT_EQ after a trip
    // through a file.
    d.Origin = Pt3D(1.5, -2.25, 0.125);
    d.SetupMode = 2;
    d.SizeNumber = 7.5;
    d.ShowPageBreaks = 1;
    d.MultiPage = 0;
    d.Overlay = 1;
    d.FitSelected = 1;
    d.PageOverlap = -1;
    d.PrintLandscape = 1;
    d.Width = 33;
    d.Height = -22.5;
    d.Scale = 0.25;
    // Three of the five switches go off and two stay on, so a reader that set them all alike would
    // be noticed.
    d.InverseScale.SetKeepTextSize(0).SetKeepXHatchSize(0).SetKeepDrawViewSize(0);
    return d;
}

// Compares the fields that the record stores. TextScaling and TextScale are left out because
// reading a record does not touch them.
void expectSameRecord(const DrawSizeProps& a, const DrawSizeProps& b, const std::string& what)
{
    EXPECT_EQ(a.Origin, b.Origin) << what;
    EXPECT_EQ(a.SetupMode, b.SetupMode) << what;
    EXPECT_EQ(a.SizeNumber, b.SizeNumber) << what;
    EXPECT_EQ(a.ShowPageBreaks, b.ShowPageBreaks) << what;
    EXPECT_EQ(a.MultiPage, b.MultiPage) << what;
    EXPECT_EQ(a.Overlay, b.Overlay) << what;
    EXPECT_EQ(a.FitSelected, b.FitSelected) << what;
    EXPECT_EQ(a.PageOverlap, b.PageOverlap) << what;
    EXPECT_EQ(a.PrintLandscape, b.PrintLandscape) << what;
    EXPECT_EQ(a.Width, b.Width) << what;
    EXPECT_EQ(a.Height, b.Height) << what;
    EXPECT_EQ(a.Scale, b.Scale) << what;
    EXPECT_TRUE(a.InverseScale == b.InverseScale) << what;
}

// Gives the record as raw bytes, so tests can measure it, cut it or splice something else onto it.
std::string recordBytes(const DrawSizeProps& d, char kind, short flavour = 6)
{
    Stream s;
    d.WriteFile(s.get(), kind, flavour);
    return s.bytes();
}

} // namespace

TEST_F(DrawingSizeTest, ANewDrawingSizeIsOnePortraitPageAtFullScale)
{
    DrawSizeProps d;
    // Argument 0 returns the stored signed value and 1 its magnitude. A negative size also means
    // that the page grid decides, which is why ColsDominate and RowsDominate give 1 for -8 and
    // -10.5.
    EXPECT_EQ(d.GetWidth(0), -8);
    EXPECT_EQ(d.GetWidth(1), 8);
    EXPECT_EQ(d.GetHeight(0), -10.5);
    EXPECT_EQ(d.GetHeight(1), 10.5);
    EXPECT_EQ(d.GetScale(), 1);
    EXPECT_EQ(d.ColsDominate(), 1);
    EXPECT_EQ(d.RowsDominate(), 1);
    EXPECT_EQ(d.MultiPage, 1);
    EXPECT_EQ(d.SizeNumber, 1);
    EXPECT_EQ(d.IsPrintLandscape(), 0);
    EXPECT_EQ(d.GetTextScaling(), 0);
    EXPECT_EQ(d.GetDimensionsScaling(), 0);
    const InverseScaleProps& i = d.InverseScale;
    EXPECT_EQ(i.KeepTextSize() + i.KeepDimAnnoSize() + i.KeepXHatchSize() + i.KeepLineFontSize() + i.KeepDrawViewSize(), 5);

    d.SetWidth(0);
    EXPECT_EQ(d.ColsDominate(), 1) << "a zero width follows the page grid too";
    d.SetWidth(4);
    // Only with both sizes above zero does the drawing stop following the grid in both directions.
    d.SetHeight(3);
    EXPECT_EQ(d.ColsDominate(), 0);
    EXPECT_EQ(d.RowsDominate(), 0);
}

TEST_F(DrawingSizeTest, ScaledDrawSizeUsesTheDrawingScaleForNonPositiveScales)
{
    DrawSizeProps d;
    d.SetScale(0.5);
    d.SetHeight(-10);
    d.SetWidth(6);
    // NaN belongs with the non-positive scales here, although a plain "asked <= 0" is false for
    // it.
    for (double asked : {0.0, -2.0, double(NAN)}) {
        double h = 0, w = 0;
        EXPECT_EQ(d.ScaledDrawSize(h, w, asked), 0.5) << asked;
        // The stored height of -10 counts by magnitude: 10 / 0.5 = 20, and the width 6 / 0.5 = 12.
        // With a scale of 2 asked for below, the results are 5 and 3.
        EXPECT_EQ(h, 20) << asked;
        EXPECT_EQ(w, 12) << asked;
    }
    double h = 0, w = 0;
    EXPECT_EQ(d.ScaledDrawSize(h, w, 2), 2);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(w, 3);
}

TEST_F(DrawingSizeTest, SetScaleRefusesScalesThatWouldBreakTheScaledHeights)
{
    DrawSizeProps d;
    // Starting from 0.02 instead of the default 1 shows that a refused scale leaves the old one
    // alone and does not reset it.
    ASSERT_EQ(d.SetScale(0.02), 1);
    for (double bad : {0.0, -1.0, 1e-9, 1e9, double(NAN), double(INFINITY)}) {
        EXPECT_EQ(d.SetScale(bad), 0) << bad;
        EXPECT_EQ(d.GetScale(), 0.02) << bad;
    }
    // Both limits are themselves accepted.
    EXPECT_EQ(d.SetScale(DrawSizeProps::kMinScale), 1);
    EXPECT_EQ(d.SetScale(DrawSizeProps::kMaxScale), 1);
}

TEST_F(DrawingSizeTest, TextKeepsItsSizeOnPaperWhileTextScalingIsOn)
{
    EntData* text = add(ENT_TEXT, 0.2);
    EntData* dim = add(ENT_DIMENSION, 0.1);
    EntData* deleted = add(ENT_TEXT, 0.3);
    // The entity stays in the list with its flag set, so the rescale meets it and has to pass it
    // over.
    deleted->m_flags.SetDeleted(1);
    DrawSizeProps d;
    d.SetTextScaling(true);
    EXPECT_DOUBLE_EQ(gHeights[text], 0.2) << "at scale 1 nothing changes";
    d.SetScale(0.5);
    // Heights are divided by the scale: 0.2 / 0.5 = 0.4, which prints at 0.2 again. TextScale
    // remembers the scale already applied, so a second call finds nothing left to do.
    d.ChangeTextScale(0);
    EXPECT_DOUBLE_EQ(gHeights[text], 0.4);
    EXPECT_EQ(d.TextScale, 0.5);
    d.ChangeTextScale(0);
    EXPECT_DOUBLE_EQ(gHeights[text], 0.4) << "the heights already reflect the scale";
    d.SetTextScaling(true);
    EXPECT_DOUBLE_EQ(gHeights[text], 0.4) << "switching on twice applies the scale once";
    // Switching off undoes the applied scale, 0.4 * 0.5 = 0.2, and sets TextScale back to 1.
    d.SetTextScaling(false);
    EXPECT_DOUBLE_EQ(gHeights[text], 0.2);
    EXPECT_EQ(d.TextScale, 1);
    EXPECT_EQ(d.GetTextScaling(), 0);
    EXPECT_EQ(gHeights[dim], 0.1) << "dimensions follow their own switch";
    EXPECT_EQ(gHeights[deleted], 0.3) << "deleted text is left alone";
}

TEST_F(DrawingSizeTest, DimensionHeightsFollowTheScaleAndComeBack)
{
    EntData* dim = add(ENT_DIMENSION, 0.125);
    EntData* text = add(ENT_TEXT, 0.2);
    DrawSizeProps d;
    // The scale is set first, so switching the scaling on has to apply it at once: 0.125 / 4 =
    // 0.03125.
    d.SetScale(4);
    d.SetDimensionsScaling(true);
    EXPECT_DOUBLE_EQ(gHeights[dim], 0.125 / 4);
    d.SetScale(2);
    // Going from 4 to 2 has to take the old scale out as well: 0.03125 * 4 / 2 = 0.0625. Dividing
    // the current height by 2 alone would give 0.015625.
    d.ChangeDimsScale(0);
    EXPECT_DOUBLE_EQ(gHeights[dim], 0.125 / 2);
    d.SetDimensionsScaling(false);
    EXPECT_DOUBLE_EQ(gHeights[dim], 0.125);
    EXPECT_EQ(gHeights[text], 0.2);
}

TEST_F(DrawingSizeTest, TakingBackANearlyUnadjustedScaleChangesNothing)
{
    EntData* text = add(ENT_TEXT, 0.2);
    DrawSizeProps d;
    // The fields are set directly to reach a state in which 1.00005 counts as applied while the
    // height is still 0.2.
    d.TextScaling = 1;
    d.TextScale = 1.00005;
    d.ChangeTextScale(1);
    EXPECT_EQ(gHeights[text], 0.2);
    // TextScale keeping its 1.00005 shows that the call left everything as it was, rather than
    // rescaling by a tiny amount and resetting to 1.
    EXPECT_EQ(d.TextScale, 1.00005);
    d.TextScaling = 0;
    d.TextScale = 3;
    d.ChangeTextScale(1);
    EXPECT_EQ(gHeights[text], 0.2) << "nothing while text scaling is off";
}

TEST_F(DrawingSizeTest, TheRecordKeepsEveryStoredFieldInEveryForm)
{
    for (char kind : kAllKinds)
        for (short flavour : {2, 5, 6, -1}) {
            const DrawSizeProps d = filled();
            Stream s;
            ASSERT_EQ(d.WriteFile(s.get(), kind, flavour), 101);
            // The marker has to come back right after the record. A reader that took a byte too
            // few or too many would not find 4242 there.
            FILEIO_write_short(s.get(), kind, 4242);  // what follows the record
            s.rewind();
            DrawSizeProps back;
            // These two differ from the values of a new drawing size, so a read that reset them
            // would be seen.
            back.TextScaling = 1;
            back.TextScale = 0.5;
            ASSERT_EQ(back.ReadFile(s.get(), kind), 101) << int(kind);
            const std::string what = "kind " + std::to_string(kind) + " flavour " + std::to_string(flavour);
            expectSameRecord(d, back, what);
            EXPECT_EQ(back.TextScaling, 1) << "the rescaling state is not stored";
            EXPECT_EQ(back.TextScale, 0.5);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << what;
        }
}

TEST_F(DrawingSizeTest, OlderFormatsCarryNoDrawingSize)
{
    for (char kind : kAllKinds)
        for (short flavour : {0, 1}) {
            EXPECT_EQ(recordBytes(filled(), kind, flavour), "") << int(kind);
            Stream s;
            // Writing nothing for flavours 0 and 1 still reports success, 101, so a caller does
            // not take it for a failed write.
            EXPECT_EQ(filled().InverseScale.WriteFile(s.get(), kind, flavour), 101);
            EXPECT_EQ(s.bytes(), "");
        }
}

TEST_F(DrawingSizeTest, AnotherRecordVersionChangesNothing)
{
    for (char kind : kAllKinds) {
        Stream s;
        // A record starts with its version. On 2 the reader gives 100 and stops, leaving the 77
        // for whoever reads next.
        FILEIO_write_short(s.get(), kind, 2);
        FILEIO_write_short(s.get(), kind, 77);
        s.rewind();
        DrawSizeProps d = filled();
        EXPECT_EQ(d.ReadFile(s.get(), kind), 100);
        expectSameRecord(filled(), d, "kind " + std::to_string(kind));
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 77) << "only the version is read";

        // The inverse-scale part of another version: the rest is taken, the
        // switches keep their values.
        std::string bytes = recordBytes(filled(), kind);
        // The inverse-scale part is the end of the record. Writing it alone gives its length, that
        // many bytes are cut off, and a bare version 3 is put in their place.
        Stream tail;
        filled().InverseScale.WriteFile(tail.get(), kind, 6);
        bytes.resize(bytes.size() - tail.bytes().size());
        Stream v3;
        FILEIO_write_short(v3.get(), kind, 3);
        Stream crafted;
        Stream::fill(crafted, bytes + v3.bytes());
        DrawSizeProps other;
        EXPECT_EQ(other.ReadFile(crafted.get(), kind), 100);
        // A width of 33 shows that the fields before the unknown part were taken, even though the
        // result is 100.
        EXPECT_EQ(other.Width, 33);
        EXPECT_TRUE(other.InverseScale == InverseScaleProps()) << int(kind);
    }
}

TEST_F(DrawingSizeTest, ARecordCutShortChangesNothing)
{
    for (char kind : kAllKinds) {
        const std::string bytes = recordBytes(filled(), kind);
        // Cuts at nothing, at a third and just two bytes before the end. Even the last must leave
        // every compared field at its default, so values may be taken over only once the whole
        // record has been read.
        for (size_t keep : {size_t(0), bytes.size() / 3, bytes.size() - 2}) {
            Stream cut;
            Stream::fill(cut, bytes.substr(0, keep));
            DrawSizeProps d;
            EXPECT_EQ(d.ReadFile(cut.get(), kind), 0) << int(kind) << " " << keep;
            expectSameRecord(DrawSizeProps(), d, "cut at " + std::to_string(keep));
        }
    }
    DrawSizeProps d;
    EXPECT_EQ(d.ReadFile(nullptr, 11), 0);
    EXPECT_EQ(d.WriteFile(nullptr, 11, 6), 0);
}

TEST_F(DrawingSizeTest, DamagedValuesFromAFileTakeTheDefaults)
{
    struct Case {
        const char* what;
        void (*damage)(DrawSizeProps&);
        bool (*repaired)(const DrawSizeProps&);
    };
    // Each case spoils one field of a good record and tells how that field must read back.
    // WriteFile stores the bad value as it is, so the repair happens in ReadFile.
    const Case cases[] = {
        {"zero scale", [](DrawSizeProps& d) { d.Scale = 0; }, [](const DrawSizeProps& d) { return d.Scale == 1; }},
        {"negative scale", [](DrawSizeProps& d) { d.Scale = -4; }, [](const DrawSizeProps& d) { return d.Scale == 1; }},
        {"tiny scale", [](DrawSizeProps& d) { d.Scale = 1e-300; }, [](const DrawSizeProps& d) { return d.Scale == 1; }},
        {"NaN scale", [](DrawSizeProps& d) { d.Scale = NAN; }, [](const DrawSizeProps& d) { return d.Scale == 1; }},
        {"huge width", [](DrawSizeProps& d) { d.Width = 1e200; }, [](const DrawSizeProps& d) { return d.Width == -8; }},
        {"infinite height", [](DrawSizeProps& d) { d.Height = -INFINITY; },
         [](const DrawSizeProps& d) { return d.Height == -10.5; }},
        {"NaN origin", [](DrawSizeProps& d) { d.Origin.y = NAN; }, [](const DrawSizeProps& d) { return d.Origin == Pt3D(0, 0, 0); }},
        {"set-up mode 7", [](DrawSizeProps& d) { d.SetupMode = 7; }, [](const DrawSizeProps& d) { return d.SetupMode == 0; }},
        {"set-up mode -1", [](DrawSizeProps& d) { d.SetupMode = -1; }, [](const DrawSizeProps& d) { return d.SetupMode == 0; }},
        {"NaN overlap", [](DrawSizeProps& d) { d.PageOverlap = NAN; }, [](const DrawSizeProps& d) { return d.PageOverlap == 0; }},
        {"NaN size number", [](DrawSizeProps& d) { d.SizeNumber = NAN; }, [](const DrawSizeProps& d) { return d.SizeNumber == 1; }},
    };
    for (char kind : kAllKinds)
        for (const Case& c : cases) {
            DrawSizeProps d = filled();
            c.damage(d);
            Stream s;
            d.WriteFile(s.get(), kind, 6);
            s.rewind();
            DrawSizeProps back;
            ASSERT_EQ(back.ReadFile(s.get(), kind), 101) << c.what;
            EXPECT_TRUE(c.repaired(back)) << c.what << " kind " << int(kind);
            // The default for MultiPage is 1 and filled() stores 0, so a 0 here proves that one
            // bad field did not throw away the others.
            EXPECT_EQ(back.MultiPage, 0) << "the rest of the record is kept: " << c.what;
            double h = 0, w = 0;
            // Asking for scale 0 makes the call divide by the drawing's own scale, where an
            // unrepaired zero would give infinite sizes.
            back.ScaledDrawSize(h, w, 0);
            EXPECT_TRUE(std::isfinite(h) && std::isfinite(w)) << c.what;
        }
    EXPECT_TRUE(loggedContains("damaged values"));
}

TEST_F(DrawingSizeTest, AnAcceptedPageSetupReachesTheCurrentDrawingSize)
{
    WINDOW_InstallDrawSizeHooks();
    ASSERT_NE(PLATFORM_PrintHooks().pageSetupAccepted, nullptr);
    EXPECT_FALSE(PLATFORM_PrintHooks().pageSetupAccepted(1)) << "no document";
    globals = new GlobalClass;
    // There are globals now but still no drawing size in them, and the hook has to refuse this as
    // well.
    EXPECT_FALSE(PLATFORM_PrintHooks().pageSetupAccepted(1));
    DrawSizeProps d;
    // Points at a local, so it is set back to null below before d goes out of scope.
    globals->drawSizeProps = &d;
    EXPECT_TRUE(PLATFORM_PrintHooks().pageSetupAccepted(1));
    EXPECT_EQ(d.IsPrintLandscape(), 1);
    EXPECT_EQ(gNotified, 1);
    // True means that the set-up reached a drawing size, not that the page is landscape; 0 is
    // accepted too and switches back to portrait.
    EXPECT_TRUE(PLATFORM_PrintHooks().pageSetupAccepted(0));
    EXPECT_EQ(d.IsPrintLandscape(), 0);

    d.Origin = Pt3D(2, 3, 0);
    d.SetScale(0.5);
    double ox = 0, oy = 0, h = 0, w = 0;
    ASSERT_TRUE(VIEW_Upcalls().drawSize(&ox, &oy, &h, &w));
    EXPECT_EQ(ox, 2);
    EXPECT_EQ(oy, 3);
    // The default sizes at scale 0.5: 10.5 / 0.5 = 21 high and 8 / 0.5 = 16 wide, both positive
    // although stored negative.
    EXPECT_EQ(h, 21);
    EXPECT_EQ(w, 16);
    globals->drawSizeProps = nullptr;
    EXPECT_FALSE(VIEW_Upcalls().drawSize(&ox, &oy, &h, &w));
    // These hooks are shared by the whole program, so they are cleared here to keep later tests
    // from reaching this one's set-up.
    PLATFORM_PrintHooks().pageSetupAccepted = nullptr;
    VIEW_Upcalls() = ViewUpcalls{};
}
