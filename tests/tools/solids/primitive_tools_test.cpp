// The primitive creation tools: primitives built from typed values and
// from clicks, the refusals of bad values, the remembered sizes and
// methods, the box of three clicks, the palettes' dispatch and the solid
// QuickBar.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/core/entity_hooks.h"
#include "entities/solids/primitives.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/event_pump.h"
#include "solid_tools_fixture.h"
#include "support/closed_notes.h"
#include "support/inverted_pixels.h"
#include "support/scoped_prefs.h"
#include "tools/solids/palette_tools.h"
#include "tools/solids/primitive_tools.h"
#include "tools/solids/solid_picks.h"

namespace {

using soltools_testing::prompts;
using testing_support::closeNote;
using testing_support::notesShown;
constexpr double kPi = 3.14159265358979323846;

// Fixture of the primitive tests. A test either hands a QuickBar callback its texts through
// type(), or queues clicks, moves and callbacks and then starts a tool with run(), which works
// through them. The results are read back from the document, the undo list, the bar, the recorded
// prompts and the recorded notes.
class PrimitiveToolsTest : public soltools_testing::SolidToolsTest {
protected:
    void SetUp() override
    {
        // The base fixture sets itself up first and is torn down last. The record of notes is
        // emptied here because the tests compare it as a whole, so a note left from before would
        // fail them.
        SolidToolsTest::SetUp();
        notesShown().clear();
        SYS_SetTickHook(closeNote);
        PromptMenuClass::CheckNewOption();
    }
    void TearDown() override
    {
        // The hook goes before the base fixture is torn down, the reverse of SetUp, so that no
        // tick during the teardown or in a later test still calls closeNote.
        SYS_SetTickHook(nullptr);
        SolidToolsTest::TearDown();
    }
    // Collects the document's solids in the order of its entity list, passing over lines, circles
    // and the like. The tests take the last one as the newest. The pointers are borrowed from the
    // document and the list is a snapshot, so it has to be asked for again after a build, an undo
    // or a FreeList.
    std::vector<SolidClass*> solids() const
    {
        std::vector<SolidClass*> out;
        for (EntData* e : entities())
            if (auto* s = dynamic_cast<SolidClass*>(e)) out.push_back(s);
        return out;
    }
    // Gives -1 when the kernel reports no closed volume, so that a check for a volume above 0
    // fails for an open or missing body just as it does for an empty one.
    static double volume(SolidClass* s)
    {
        double v = -1;
        // Set again after a failure, so that whatever the call may have left in v is not taken for
        // a volume.
        if (!GEI_ClosedVolume(s, &v)) v = -1;
        return v;
    }
    // A typed Return; the clock moves on, so that a note it brings up is
    // met by the tick hook.
    void type(QBarCallback callback, std::vector<std::string> fields, unsigned char edited = 0, short mode = 0)
    {
        clock.advanceTicks(1);
        // All the texts start empty, so a field the caller leaves out reaches the callback as an
        // empty string. Fields beyond kQBarFields are dropped, and a longer text is cut at 254
        // characters to keep its terminator.
        char texts[kQBarFields][255] = {};
        for (size_t i = 0; i < fields.size() && i < kQBarFields; ++i) std::snprintf(texts[i], 255, "%s", fields[i].c_str());
        // The field types are those the bar holds at the moment; the helper doesn't set them. The
        // edited index counts from 0 with the coordinates included: for a one-point block 0 to 2
        // are the point, 3 the length, 4 the width and 5 the height. Mode 0 is a Return, mode 1
        // leaving the bar for the drawing.
        callback(texts, gQBar->fieldTypes, edited, mode);
    }
    static std::string text(unsigned n) { return ISTR_Text(n); }
    // An empty string stands for no prompt, since back() may not be called on an empty list.
    std::string lastPrompt() const { return prompts().empty() ? std::string() : prompts().back(); }
    // What the bar holds and shows at the tool's next wait.
    struct BarView {
        EntData* held = nullptr;
        double shown[kQBarFields] = {};
    };
    // Queues a look at the bar rather than taking one, because a tool lets the bar go when it ends
    // and nothing would be left to see after run(). Queue it after the clicks that build the
    // primitive. The view is captured by reference and has to outlive the run.
    void watchBar(BarView& view)
    {
        then([&view] {
            view.held = QBAR_ModifyEnt(1);
            std::copy(std::begin(gQBar->values), std::end(gQBar->values), view.shown);
        });
    }
};

// The kernel's error alerts counted while it lives, shown as the program
// shows them.
struct KernelAlerts {
    KernelAlerts()
    {
        count() = 0;
        // A lambda without captures turns into a plain function pointer, but it can reach static
        // state alone; that is why the count lives in a static function and not in a member.
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short {
            ++count();
            return 1;
        };
        GEI_SetShowErrorDialog(1);
    }
    // The switch for the dialogs goes to 0 whatever it was before, while the alert function goes
    // back to the one found at the start.
    ~KernelAlerts()
    {
        GEI_SetShowErrorDialog(0);
        KERNEL_Upcalls().alert = saved;
    }
    // One count shared by all instances. The constructor sets it to 0, and a test that runs
    // several cases under one instance sets it to 0 again for each of them.
    static int& count()
    {
        static int n = 0;
        return n;
    }
    // A member's initialiser runs before the constructor's body, so this holds the alert function
    // that was in place before the counting one took over.
    decltype(KERNEL_Upcalls().alert) saved = KERNEL_Upcalls().alert;
};

// Every method of every tool from typed values at the origin: one new
// primitive of the method's kind, one undo command, the body's volume.
TEST_F(PrimitiveToolsTest, TypedValuesBuildEachMethodsPrimitiveAsOneCommand)
{
    // Volume of a sphere of radius 1. The cases reach it from a typed diameter of 2, from a second
    // point 1 away from the centre and from a rectangle of 2 by 2.
    const double sphere = 4.0 / 3.0 * kPi;
    // The one-point round sizes are diameters. A cylinder of 2 and 3 has radius 1 and volume 3 pi,
    // the cone a third of it. The torus of 4 and 1 has radii 2 and 0.5, so 2 pi² * 2 * 0.25 = pi².
    // Four sides on a diameter of 2 enclose an area of 2, giving a prism of 6 and a pyramid of 2
    // at height 3. The ellipsoid of 2, 4 and 6 has half axes 1, 2 and 3, so 8 pi; by two points
    // the vector's length 1 and the typed 2 and 3 are already the half axes.
    const struct {
        const char* what;
        QBarCallback callback;
        std::vector<std::string> fields;
        unsigned char edited;
        int subType;
        double volume; // < 0: only a closed body
    } cases[] = {
        {"block by a point", blockuio_QBCreate1PtBlock, {"0", "0", "0", "2", "3", "4"}, 3, 120, 24},
        {"block by two points", blockuio_QBCreate2PtBlock, {"0", "0", "0", "0", "0", "4", "2", "3"}, 6, 121, 24},
        {"block in a box", blockuio_QBCreateDiagBlock, {"0", "0", "0", "2", "3", "4"}, 3, 122, 24},
        {"cylinder by a point", cylinderuio_QBCreate1PtCylinder, {"0", "0", "0", "2", "3"}, 4, 140, 3 * kPi},
        {"cylinder by two points", cylinderuio_QBCreate2PtCylinder, {"0", "0", "0", "0", "0", "3", "2"}, 6, 141, 3 * kPi},
        {"cylinder in a box", cylinderuio_QBCreateDiagCylinder, {"0", "0", "0", "2", "4", "3"}, 5, 142, 6 * kPi},
        {"cone by a point", coneuio_QBCreate1PtCone, {"0", "0", "0", "2", "3"}, 4, 160, kPi},
        {"cone by two points", coneuio_QBCreate2PtCone, {"0", "0", "0", "0", "0", "3", "2"}, 6, 161, kPi},
        {"cone in a box", coneuio_QBCreateDiagCone, {"0", "0", "0", "2", "2", "3"}, 5, 162, kPi},
        {"torus by a point", torusuio_QBCreate1PtTorus, {"0", "0", "0", "4", "1"}, 3, 150, kPi * kPi},
        {"torus by two points", torusuio_QBCreate2PtTorus, {"0", "0", "0", "0", "0", "0", "4", "1"}, 6, 151, kPi * kPi},
        {"torus in a box", torusuio_QBCreateDiagTorus, {"0", "0", "0", "4", "4", "1"}, 5, 152, -1},
        {"prism by a point", prismuio_QBCreate1PtPrism, {"0", "0", "0", "2", "3", "4"}, 4, 135, 6},
        {"prism by two points", prismuio_QBCreate2PtPrism, {"0", "0", "0", "0", "0", "3", "2", "4"}, 6, 136, 6},
        {"prism in a box", prismuio_QBCreateDiagPrism, {"0", "0", "0", "2", "2", "3", "4"}, 6, 137, -1},
        {"pyramid by a point", pyramiduio_QBCreate1PtPyramid, {"0", "0", "0", "2", "3", "4"}, 4, 130, 2},
        {"pyramid by two points", pyramiduio_QBCreate2PtPyramid, {"0", "0", "0", "0", "0", "3", "2", "4"}, 6, 131, 2},
        {"pyramid in a box", pyramiduio_QBCreateDiagPyramid, {"0", "0", "0", "2", "2", "3", "4"}, 5, 132, -1},
        {"ellipsoid by a point", QBCreate1PtEllipsoid, {"0", "0", "0", "2", "4", "6"}, 3, 163, 8 * kPi},
        {"ellipsoid by two points", QBCreate2PtEllipsoid, {"0", "0", "0", "1", "0", "0", "2", "3"}, 6, 164, 8 * kPi},
        {"ellipsoid in a box", QBCreateDiagEllipsoid, {"0", "0", "0", "2", "4", "6"}, 3, 165, 8 * kPi},
        {"sphere by a point", sphereuio_QBCreate1PtSphere, {"0", "0", "0", "2"}, 3, 100, sphere},
        {"sphere by two points", sphereuio_QBCreate2PtSphere, {"0", "0", "0", "1", "0", "0"}, 3, 101, sphere},
        {"sphere on a rectangle", sphereuio_QBCreateDiagSphere, {"0", "0", "0", "2", "2", "0"}, 3, 102, sphere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document and one undo list and leave their primitives in it, so each
        // is measured by what it adds to the counts taken here.
        const size_t before = solids().size();
        const short commands = undoList.UndoCount();
        type(c.callback, c.fields, c.edited);
        const std::vector<SolidClass*> now = solids();
        ASSERT_EQ(now.size(), before + 1);
        SolidClass* s = now.back();
        EXPECT_EQ(s->SubType(), c.subType);
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
        const double v = volume(s);
        if (c.volume > 0) {
            // The tolerance is relative, since the volumes run from 2 to about 25: for the block
            // of 24 it is 0.000024.
            EXPECT_NEAR(v, c.volume, 1e-6 * c.volume);
        } else {
            EXPECT_GT(v, 0);
        }
        // Taken into the bar: the next entry edits it, until something
        // else takes the bar's place (as the next case's start does here).
        EXPECT_EQ(QBAR_ModifyEnt(1), s);
        EXPECT_TRUE(notesShown().empty());
        QBAR_Hilite(static_cast<EntData*>(nullptr));
    }
}

TEST_F(PrimitiveToolsTest, RefusedTypedValuesLeaveTheDocumentAloneWithANoteWhereOneIsDue)
{
    // A case with a note number expects exactly that one note, and a case with 0 expects silence.
    // No case may leave a solid behind, so the document stays empty through the whole table, and
    // the undo count has to stand where it was before the entry.
    const struct {
        const char* what;
        QBarCallback callback;
        std::vector<std::string> fields;
        unsigned char edited;
        unsigned note; // 0: none
        short currentField; // -1: not checked
        short mode = 0;     // 1: left by going back to the drawing
    } cases[] = {
        {"block by two points with no vector", blockuio_QBCreate2PtBlock, {"0", "0", "0", "0", "0", "0", "2", "3"}, 6, 4652, -1},
        {"cylinder without a diameter", cylinderuio_QBCreate1PtCylinder, {"0", "0", "0", "0", "3"}, 3, 4652, -1},
        {"cylinder of a negative diameter", cylinderuio_QBCreate1PtCylinder, {"0", "0", "0", "-2", "3"}, 3, 4652, -1},
        {"cylinder of a negative height", cylinderuio_QBCreate1PtCylinder, {"0", "0", "0", "2", "-3"}, 4, 4652, -1},
        {"cylinder by two points, negative diameter", cylinderuio_QBCreate2PtCylinder, {"0", "0", "0", "0", "0", "7", "-4"}, 6,
         4652, -1},
        {"sphere of a negative diameter", sphereuio_QBCreate1PtSphere, {"0", "0", "0", "-3"}, 3, 5299, -1},
        {"cylinder box in the work plane", cylinderuio_QBCreateDiagCylinder, {"0", "0", "0", "2", "2", "0"}, 5, 3358, -1},
        {"ellipsoid box without width", QBCreateDiagEllipsoid, {"0", "0", "0", "0", "2", "2"}, 3, 3356, 3},
        {"prism box of two sides", prismuio_QBCreateDiagPrism, {"0", "0", "0", "2", "2", "3", "2"}, 6, 3361, 6},
        {"prism of two sides", prismuio_QBCreate1PtPrism, {"0", "0", "0", "2", "3", "2"}, 5, 0, -1},
        {"torus whose tube is as wide as it", torusuio_QBCreate1PtTorus, {"0", "0", "0", "2", "2"}, 3, 0, -1},
        {"torus by two points, tube wider", torusuio_QBCreate2PtTorus, {"0", "0", "0", "0", "0", "0", "4", "5"}, 7, 0, -1},
        // Attempted: no body of two sides, so the command is undone.
        {"pyramid of two sides", pyramiduio_QBCreate1PtPyramid, {"0", "0", "0", "2", "3", "2"}, 5, 0, -1},
        {"slab sizes before any slab", slabuio_QBCreate, {"2", "5"}, 0, 0, -1},
        {"sphere without a diameter", sphereuio_QBCreate1PtSphere, {"0", "0", "0", "0"}, 3, 5299, -1},
        {"sphere without a diameter, going back to the drawing", sphereuio_QBCreate1PtSphere, {"0", "0", "0", "0"}, 3,
         5299, -1, 1},
    };
    // The refused vector of the two-point block leaves its sizes alone.
    PRIMTOOLS_Values().block.gLength = 7;
    // The remembered 7 and 5 differ from the 2 and 3 typed with the missing vector, so sizes taken
    // over from the refused entry would show at the end of the test.
    PRIMTOOLS_Values().block.gWidth = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notesShown().clear();
        // 9 is neither of the indices the cases expect. Finding 3 (the ellipsoid's width) or 6
        // (the prism's number of sides) afterwards therefore proves that the callback moved the
        // bar to the field at fault.
        gQBar->currentField = 9;
        const short commands = undoList.UndoCount();
        type(c.callback, c.fields, c.edited, c.mode);
        EXPECT_TRUE(solids().empty());
        EXPECT_EQ(undoList.UndoCount(), commands);
        if (c.note == 0) {
            EXPECT_TRUE(notesShown().empty());
        } else {
            EXPECT_EQ(notesShown(), std::vector<std::string>{text(c.note)});
        }
        if (c.currentField >= 0) {
            EXPECT_EQ(gQBar->currentField, c.currentField);
        }
    }
    // The sphere's refused diameter shows 1.0.
    EXPECT_DOUBLE_EQ(gQBar->values[3], 1.0);
    EXPECT_EQ(PRIMTOOLS_Values().block.gLength, 7);
    EXPECT_EQ(PRIMTOOLS_Values().block.gWidth, 5);
}

TEST_F(PrimitiveToolsTest, AZeroBlockSizeIsReportedAndTheRememberedSizeTakesItsPlace)
{
    // The typed width 0 gives way to the remembered 1 while the other two sizes are used as typed,
    // so the block is 2 * 1 * 4 = 8. The width is the solid's value 1 and the bar's field 4, as
    // the bar puts the three coordinates first.
    type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "2", "0", "4"}, 4);
    EXPECT_EQ(notesShown(), std::vector<std::string>{text(4652)});
    ASSERT_EQ(solids().size(), 1u);
    EXPECT_DOUBLE_EQ(solids()[0]->data.values[1], 1.0);
    EXPECT_DOUBLE_EQ(gQBar->values[4], 1.0) << "the remembered width is shown";
    EXPECT_NEAR(volume(solids()[0]), 8, 1e-9);
}

TEST_F(PrimitiveToolsTest, ABlockSizeBelowZeroIsReportedAndTheRememberedSizeTakesItsPlace)
{
    const std::vector<std::vector<std::string>> entries = {{"0", "0", "0", "2", "-2", "4"}, {"0", "0", "0", "-2", "1", "4"}};
    for (size_t k = 0; k < entries.size(); ++k) {
        SCOPED_TRACE(k);
        notesShown().clear();
        type(blockuio_QBCreate1PtBlock, entries[k], 4);
        EXPECT_EQ(notesShown(), std::vector<std::string>{text(4652)});
        // The block of the entry before stays in the document, so the count grows by one each
        // time: a bad size is replaced and the block is still built.
        ASSERT_EQ(solids().size(), k + 1);
        for (int i = 0; i < 3; ++i) EXPECT_GT(solids().back()->data.values[i], 0) << i;
        EXPECT_GT(volume(solids().back()), 0);
        // The bar still holds the new block. Unless it lets go, the next entry would change that
        // block instead of making a second one.
        QBAR_Hilite(static_cast<EntData*>(nullptr));
    }
}

TEST_F(PrimitiveToolsTest, EveryEntryAfterTheFirstChangesThePrimitiveItMade)
{
    type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "1", "1", "1"}, 3);
    EXPECT_EQ(solids().size(), 1u);
    EXPECT_EQ(undoList.UndoCount(), 1);
    for (const char* height : {"5", "6"}) {
        // The callback is the one that created the block. It changes the block now because the bar
        // holds it, and with a base of 1 by 1 the volume equals the typed height.
        type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "1", "1", height}, 5);
        EXPECT_EQ(solids().size(), 1u) << "no second block";
        EXPECT_NEAR(volume(solids()[0]), std::atof(height), 1e-9);
    }
    // One command for the creation and one for each of the two heights. Undoing the last brings
    // the height back from 6 to 5.
    EXPECT_EQ(undoList.UndoCount(), 3) << "each change its own command";
    undoList.PerformUndo(0);
    EXPECT_NEAR(volume(solids()[0]), 5, 1e-9) << "the change undone";
}

TEST_F(PrimitiveToolsTest, ValuesLeftByGoingBackToTheDrawingOnlyChangeTheRememberedSizes)
{
    // Mode 1 with the same values that would build a block on a Return: the sizes are taken over,
    // and neither a solid nor a command comes of it.
    type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "2", "3", "4"}, 3, 1);
    EXPECT_TRUE(solids().empty());
    EXPECT_EQ(PRIMTOOLS_Values().block.gWidth, 3);
    // The vector (0, 0, 7) has length 7, which becomes the height. The typed 4 is a diameter and
    // is remembered as the radius 2.
    type(cylinderuio_QBCreate2PtCylinder, {"0", "0", "0", "0", "0", "7", "4"}, 6, 1);
    EXPECT_EQ(PRIMTOOLS_Values().cylinder.gHeight, 7);
    EXPECT_EQ(PRIMTOOLS_Values().cylinder.gMajorRadius, 2);
    EXPECT_TRUE(solids().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(PrimitiveToolsTest, TheTorusVectorEditKeepsATubeFittingTheNewRadius)
{
    PRIMTOOLS_Values().torus.gRadius2 = 2;
    // Field 3 belongs to the vector, so its length 1 becomes the major radius in place of the
    // typed diameter 10. The remembered tube radius 2 does not fit inside 1, and a quarter of the
    // new radius, 0.25, takes its place.
    type(torusuio_QBCreate2PtTorus, {"0", "0", "0", "1", "0", "0", "10", "4"}, 3);
    ASSERT_EQ(solids().size(), 1u);
    EXPECT_NEAR(solids()[0]->data.values[0], 1, 1e-12);
    EXPECT_NEAR(solids()[0]->data.values[1], 0.25, 1e-12);
}

TEST_F(PrimitiveToolsTest, ABoxCornerTypedOffTheWorkPlaneKeepsItsBaseParallelToIt)
{
    // The corner is typed 5 above the work plane with sizes 2, 2 and 3. A base kept level has
    // radius 1, so the volume is 3 pi; a base slanting down to the work plane would show in the
    // height of the second point.
    type(cylinderuio_QBCreateDiagCylinder, {"0", "0", "5", "2", "2", "3"}, 5);
    ASSERT_EQ(solids().size(), 1u);
    const SolidClass* s = solids()[0];
    EXPECT_NEAR(s->GetPts(1).z, 5, 1e-12) << "the base corner lies level with the typed corner";
    EXPECT_NEAR(volume(solids()[0]), 3 * kPi, 1e-6);
}

TEST_F(PrimitiveToolsTest, AnUnbuildableTypedBlockIsUndoneAtOnce)
{
    // The kernel makes no body 1e200 long: a new block leaves nothing.
    type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "1e200", "1", "1"}, 3);
    EXPECT_TRUE(solids().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
    // A held block goes back to its size.
    type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "1", "2", "3"}, 3);
    ASSERT_EQ(solids().size(), 1u);
    // Makes the bar hold the block, so that the entry below is a change to it and not a new
    // creation.
    QBAR_Hilite(solids()[0]);
    type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "1e200", "1", "1"}, 3);
    ASSERT_EQ(solids().size(), 1u);
    // The one command is the block's creation: the change that failed leaves none behind, and the
    // volume is again 1 * 2 * 3 = 6.
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_NEAR(volume(solids()[0]), 6, 1e-9);
    // A text that is no finite number reads 0: the remembered size, with the note.
    notesShown().clear();
    type(blockuio_QBCreate1PtBlock, {"0", "0", "0", "nan", "2", "3"}, 3);
    EXPECT_EQ(notesShown(), std::vector<std::string>{text(4652)});
}

// ---- Clicks

TEST_F(PrimitiveToolsTest, AOnePointBlockStandsOnTheClickedPointAsOneCommandAndFillsTheBar)
{
    LastBlockSelect = 0;
    // Starting at -1, which no check accepts, so a callback that was never reached fails the test.
    int current = -1, fields = -1;
    // Waiting, the bar offers the point and the sizes, the length current.
    then([&] {
        current = gQBar->currentField;
        fields = gQBar->fieldCount;
    });
    click(250, 200);
    // The move after the click gives the tool one more event to wait for, by which time the block
    // is built and the bar can be looked at.
    move(251, 200);
    // Built, the bar shows and holds the new block.
    BarView bar;
    watchBar(bar);
    run(BLOCKUIO_uio);
    EXPECT_EQ(fields, 6);
    EXPECT_EQ(current, 3);
    ASSERT_EQ(solids().size(), 1u);
    EXPECT_EQ(bar.held, solids()[0]);
    // Fields 0 to 2 of the bar are the point, so field 3 goes with the solid's value 0, field 4
    // with 1 and field 5 with 2.
    for (int i = 3; i < 6; ++i) EXPECT_DOUBLE_EQ(bar.shown[i], solids()[0]->data.values[i - 3]) << i;
    SolidClass* block = solids()[0];
    EXPECT_EQ(block->SubType(), 120);
    expectPoint(block->GetPts(0), planePointAt(250, 200), "the base centre");
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_NEAR(volume(block), 1, 1e-9);
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts().front(), text(3353));
}

// Every method of every tool by clicks: one point, two points or the box of
// three clicks; one primitive of the method's kind as one command, which the
// bar then holds and shows.
TEST_F(PrimitiveToolsTest, ClicksBuildEachMethodsPrimitiveAsOneCommandThatTheBarShows)
{
    // The three subtypes are indexed by the method: 0 by one point, 1 by two points, 2 in a box
    // (for the sphere, on a rectangle).
    const struct {
        const char* what;
        uint8_t* method;
        void (*tool)();
        int subTypes[3];
    } tools[] = {
        {"sphere", &LastSphereSelect, SPHEREUIO_uio, {100, 101, 102}},
        {"block", &LastBlockSelect, BLOCKUIO_uio, {120, 121, 122}},
        {"cylinder", &LastCylinderSelect, CYLINDERUIO_uio, {140, 141, 142}},
        {"cone", &LastConeSelect, CONEUIO_uio, {160, 161, 162}},
        {"torus", &LastTorusSelect, TORUSUIO_uio, {150, 151, 152}},
        {"prism", &LastPrismSelect, PRISMUIO_uio, {135, 136, 137}},
        {"pyramid", &LastPyramidSelect, PYRAMIDUIO_uio, {130, 131, 132}},
        {"ellipsoid", &LastEllipsoidSelect, ELLIPSOIDUIO_uio, {163, 164, 165}},
    };
    for (const auto& t : tools) {
        for (uint8_t method = 0; method < 3; ++method) {
            SCOPED_TRACE(std::string(t.what) + " " + std::to_string(method));
            // Each round starts from an empty document and an empty undo list, so the counts below
            // are plain ones. The bar is cleared as well, so that it doesn't go into the round
            // with the primitive of the last one.
            doc.entities->FreeList(1);
            undoList.Clear();
            QBAR_Activate(nullptr, 1);
            *t.method = method;
            // Method 0 uses this click alone. Method 1 adds a second at (300, 250), and method 2 a
            // third at (300, 200), which gives the box its height.
            click(200, 300);
            if (method > 0) {
                move(300, 250);
                click(300, 250);
            }
            if (method == 2) {
                move(300, 200);
                click(300, 200);
            }
            move(301, 200);
            BarView bar;
            watchBar(bar);
            run(t.tool);
            ASSERT_EQ(solids().size(), 1u);
            SolidClass* s = solids()[0];
            EXPECT_EQ(s->SubType(), t.subTypes[method]);
            EXPECT_EQ(undoList.UndoCount(), 1);
            EXPECT_GT(volume(s), 0);
            EXPECT_EQ(bar.held, s);
            expectPoint(Pt3D(bar.shown[0], bar.shown[1], bar.shown[2]), s->GetPts(0), "the point shown");
            EXPECT_EQ(*t.method, method) << "remembered";
        }
    }
}

TEST_F(PrimitiveToolsTest, TheFirstRunOfAMetricDocumentStartsAt10Millimetres)
{
    // The sizes are remembered in inches, so 10 millimetres are 10 / 25.4, about 0.394.
    // Centimetres start at the same 10 millimetres, not at 10 centimetres. In inches the block
    // starts at 1 and the torus at radii of 0.5 and 0.125.
    const struct {
        short unit;
        double length, torusMajor, torusMinor;
    } cases[] = {
        {UNIT_Millimeter, 10 / 25.4, 10 / 25.4, 10 / 25.4},
        {UNIT_Centimeter, 10 / 25.4, 10 / 25.4, 10 / 25.4},
        {UNIT_Inch, 1.0, 0.5, 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        testing_support::ScopedPrefs store;
        store->unitGroup->UnitType = c.unit;
        // Puts the tools back to the state before their first run, in which the starting sizes are
        // chosen by the unit. The runs below get no clicks: they are there for the sizes they set
        // up.
        resetPrimitiveTools();
        run(BLOCKUIO_uio);
        run(TORUSUIO_uio);
        EXPECT_NEAR(PRIMTOOLS_Values().block.gHeight, c.length, 1e-12);
        EXPECT_NEAR(PRIMTOOLS_Values().torus.gRadius, c.torusMajor, 1e-12);
        EXPECT_NEAR(PRIMTOOLS_Values().torus.gRadius2, c.torusMinor, 1e-12);
        // A later run keeps what is remembered, whatever the unit is now.
        PRIMTOOLS_Values().block.gHeight = 3;
        // The unit is swapped between metric and inch. Had the run chosen its starting sizes anew,
        // the height would be 1.0 or 0.394 and not the 3 put there.
        store->unitGroup->UnitType = c.unit == UNIT_Inch ? UNIT_Millimeter : UNIT_Inch;
        run(BLOCKUIO_uio);
        EXPECT_EQ(PRIMTOOLS_Values().block.gHeight, 3);
    }
}

// A two-point input ended after its first point, or whose second click
// lies on the first, builds nothing and asks again, with no kernel error.
TEST_F(PrimitiveToolsTest, ATwoPointInputEndedAfterOnePointBuildsNothingAndAsksAgain)
{
    KernelAlerts kernel;
    // An instruction of 0 means that the text of the prompt is not compared; that it comes twice
    // is checked for these tools too.
    const struct {
        const char* what;
        uint8_t* method;
        void (*tool)();
        unsigned instruction;
    } tools[] = {
        {"block", &LastBlockSelect, BLOCKUIO_uio, 3354},   {"cylinder", &LastCylinderSelect, CYLINDERUIO_uio, 1094},
        {"torus", &LastTorusSelect, TORUSUIO_uio, 1367},   {"sphere", &LastSphereSelect, SPHEREUIO_uio, 0},
        {"ellipsoid", &LastEllipsoidSelect, ELLIPSOIDUIO_uio, 0},
    };
    for (const auto& t : tools) {
        for (bool twice : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (twice ? ", clicked twice in one place" : ", ended by Return"));
            // Both records are emptied for each round, so a prompt or an alert of the round before
            // cannot count towards this one.
            prompts().clear();
            KernelAlerts::count() = 0;
            *t.method = 1;
            click(250, 200);
            if (twice)
                click(250, 200);
            else
                key(13);
            move(260, 200);
            run(t.tool);
            EXPECT_TRUE(solids().empty());
            EXPECT_EQ(undoList.UndoCount(), 0);
            EXPECT_EQ(KernelAlerts::count(), 0);
            // The first prompt of the run is the tool's request for its points. It has to turn up
            // a second time after the unfinished input. If there was no prompt at all, the count
            // is 0 and the check below fails.
            const std::string asked = prompts().empty() ? "" : prompts().front();
            EXPECT_GE(std::count(prompts().begin(), prompts().end(), asked), 2) << "asked again: " << asked;
            if (t.instruction != 0) {
                EXPECT_EQ(asked, text(t.instruction));
            }
        }
    }
}

// A box (or the sphere's rectangle) whose base has no extent along one of
// its sides builds nothing: the note of the side, as for typed values, and
// the tool asks again; the kernel is never handed it. The block stands such
// a box on its side instead.
TEST_F(PrimitiveToolsTest, AFlatBoxBuildsNothingAndNamesTheMissingSide)
{
    KernelAlerts kernel;
    using Clicks = std::vector<std::pair<short, short>>;
    // In onePlace the second corner is the first again, so the base has no extent at all and the
    // first side is named, with note 3356. In oneLine the corners are 100 pixels apart across the
    // view and level with each other, so the other side is named, with 3357. The third click would
    // give the height.
    const Clicks onePlace = {{200, 300}, {200, 300}, {300, 200}}, oneLine = {{200, 300}, {300, 300}, {300, 200}};
    const struct {
        const char* what;
        uint8_t* method;
        void (*tool)();
        Clicks clicks;
        unsigned note; // 0: built
    } cases[] = {
        {"cylinder, one place", &LastCylinderSelect, CYLINDERUIO_uio, onePlace, 3356},
        {"cylinder, one line", &LastCylinderSelect, CYLINDERUIO_uio, oneLine, 3357},
        {"cone", &LastConeSelect, CONEUIO_uio, oneLine, 3357},
        {"torus, one place", &LastTorusSelect, TORUSUIO_uio, onePlace, 3356},
        {"torus, one line", &LastTorusSelect, TORUSUIO_uio, oneLine, 3357},
        {"prism", &LastPrismSelect, PRISMUIO_uio, oneLine, 3357},
        {"pyramid", &LastPyramidSelect, PYRAMIDUIO_uio, onePlace, 3356},
        {"ellipsoid", &LastEllipsoidSelect, ELLIPSOIDUIO_uio, oneLine, 3357},
        {"sphere's rectangle", &LastSphereSelect, SPHEREUIO_uio, {{200, 300}, {300, 300}}, 3357},
        {"block, one line", &LastBlockSelect, BLOCKUIO_uio, oneLine, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.entities->FreeList(1);
        undoList.Clear();
        notesShown().clear();
        prompts().clear();
        KernelAlerts::count() = 0;
        *c.method = 2;
        for (const auto& [x, y] : c.clicks) {
            move(x, y);
            click(x, y);
        }
        move(301, 200);
        run(c.tool);
        EXPECT_EQ(KernelAlerts::count(), 0);
        // The block is the one case that gets built. It leaves the loop here, since the checks
        // below are for the refused cases.
        if (c.note == 0) {
            ASSERT_EQ(solids().size(), 1u);
            EXPECT_GT(volume(solids()[0]), 0);
            continue;
        }
        EXPECT_TRUE(solids().empty());
        EXPECT_EQ(undoList.UndoCount(), 0);
        EXPECT_EQ(notesShown(), std::vector<std::string>{text(c.note)});
        ASSERT_FALSE(prompts().empty());
        EXPECT_GE(std::count(prompts().begin(), prompts().end(), prompts().front()), 2) << "asked again";
    }
}

// Two clicks give a block its axis as they come, whichever way they run
// across the work plane, and a torus its centre and major radius, the tube
// the remembered one (where that fits, else a quarter of the radius).
TEST_F(PrimitiveToolsTest, TwoPointBlocksAndToriRunFromTheFirstClickToTheSecond)
{
    // Both factors are multiplied by the distance d of the two points, so the case doesn't hang on
    // the scale of the view. A remembered tube of 0.2 d fits in a torus of major radius d and is
    // kept. Those of 1 d and 2 d don't fit and give way to 0.25 d. The three pairs run in
    // different directions across the view.
    const struct {
        short x0, y0, x1, y1;
        double remembered, tube; // the torus's tube, by the points' distance
    } pairs[] = {{200, 200, 300, 260, 0.2, 0.2}, {300, 180, 220, 240, 1, 0.25}, {300, 260, 200, 200, 2, 0.25}};
    PRIMTOOLS_Values().block.gLength = 2;
    PRIMTOOLS_Values().block.gWidth = 3;
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.x0 * 1000 + c.y0);
        const Pt3D p0 = planePointAt(c.x0, c.y0), p1 = planePointAt(c.x1, c.y1);
        const double d = V3Dist2Pts(p0, p1), tube = c.tube * d;
        PRIMTOOLS_Values().torus.gRadius2 = c.remembered * d;
        // The same two clicks serve both tools, and the address of the remembered method tells
        // which one is meant, here and in the checks below.
        for (uint8_t* method : {&LastBlockSelect, &LastTorusSelect}) {
            doc.entities->FreeList(1);
            undoList.Clear();
            *method = 1;
            click(c.x0, c.y0);
            click(c.x1, c.y1);
            move(c.x1 + 1, c.y1);
            run(method == &LastBlockSelect ? BLOCKUIO_uio : TORUSUIO_uio);
            ASSERT_EQ(solids().size(), 1u);
            SolidClass* s = solids()[0];
            expectPoint(s->GetPts(0), p0, "the first click");
            expectPoint(s->GetPts(1), p1, "the second click");
            EXPECT_EQ(undoList.UndoCount(), 1);
            if (method == &LastBlockSelect) {
                EXPECT_EQ(s->SubType(), 121);
                // The remembered 2 and 3 are the base and the points' distance is the height, so
                // the volume is 2 * 3 * d.
                EXPECT_NEAR(volume(s), 6 * d, 1e-9 * d);
            } else {
                EXPECT_EQ(s->SubType(), 151);
                EXPECT_NEAR(s->data.values[0], d, 1e-12);
                EXPECT_NEAR(s->data.values[1], tube, 1e-12);
                // The volume of a torus is 2 pi² times the major radius times the square of the
                // tube's radius. The tolerance grows with the cube of d, as the volume does.
                EXPECT_NEAR(volume(s), 2 * kPi * kPi * d * tube * tube, 1e-6 * d * d * d);
                EXPECT_NEAR(PRIMTOOLS_Values().torus.gRadius2, tube, 1e-12) << "remembered";
            }
        }
    }
}

TEST_F(PrimitiveToolsTest, AStoredMethodOutOfRangeIsReadAsTheFactoryMethod)
{
    // The methods are 0 to 2, so 7 is no method. The tool reads it as 2, the box, and writes that
    // back to the remembered value.
    LastBlockSelect = 7;
    run(BLOCKUIO_uio);
    EXPECT_EQ(LastBlockSelect, 2);
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts().back(), text(1068) + text(1142));
}

TEST_F(PrimitiveToolsTest, AMethodButtonKeepsTheToolRunningInTheNewMethod)
{
    LastCylinderSelect = 0;
    // The test puts its own press into Prompt, so the prompt has to exist before the tool runs. It
    // is taken down again as soon as the run is over.
    PROMPT_Init();
    ASSERT_NE(Prompt, nullptr);
    // The two-point button clicked while the one-point method waits.
    then([] {
        Prompt->pickedSlot = 1;
        // The press is made of both values, slot 1 in the prompt and 2 in NewOption, and the tool
        // goes on in method 1. Its last prompt is then the instruction for two points.
        NewOption = 2;
    });
    move(250, 200);
    run(CYLINDERUIO_uio);
    PROMPT_CleanUp();
    EXPECT_EQ(LastCylinderSelect, 1);
    EXPECT_EQ(lastPrompt(), text(1094));
    EXPECT_EQ(gQBar->fieldCount, 0) << "the bar let go when the tool ended";
}

TEST_F(PrimitiveToolsTest, AOnePointSphereOrCylinderOnEmptySpaceTakesTheWorkPlanesAxes)
{
    LastSphereSelect = 0;
    LastCylinderSelect = 0;
    // Each tool's clicks are queued just before its own run. The second place lies 50 pixels to
    // the side of the first, away from the centre of the sphere just built.
    click(250, 200);
    move(251, 200);
    run(SPHEREUIO_uio);
    click(300, 200);
    move(301, 200);
    run(CYLINDERUIO_uio);
    ASSERT_EQ(solids().size(), 2u);
    for (SolidClass* s : solids()) {
        expectPoint(s->data.xAxis, plane->CurXAxis(), "X");
        expectPoint(s->data.yAxis, plane->CurYAxis(), "Y");
    }
}

// A line that counts its drawings: a repaint of the view draws it.
class CountedLine : public LineClass {
public:
    using LineClass::LineClass;
    // Counts a drawing in any mode and then draws as a plain line does, so the view looks no
    // different for being watched.
    void Draw(short mode) override
    {
        ++draws;
        LineClass::Draw(mode);
    }
    int draws = 0;
};

// The sphere tool paints the view afresh before each pick and after each
// build of a typed Return; the other tools draw only what they change.
TEST_F(PrimitiveToolsTest, TheSphereToolRepaintsTheViewAtEachPickAndTypedBuild)
{
    // Both helpers return an action to be run later from the table. The method is captured by
    // reference, which holds because it is one of the tools' global variables; the tool itself is
    // copied.
    auto clicked = [this](uint8_t& method, void (*tool)()) {
        return [this, &method, tool] {
            method = 0;
            click(250, 200);
            move(251, 200);
            run(tool);
        };
    };
    // The texts are copied into the action, because the parameter is gone by the time the table
    // runs it. Each typed case edits field 3, the first one after the point.
    auto typed = [this](QBarCallback callback, std::vector<std::string> fields, short mode) {
        return [this, callback, fields, mode] { type(callback, fields, 3, mode); };
    };
    const struct {
        const char* what;
        std::function<void()> act;
        bool repainted;
        size_t built;
    } cases[] = {
        {"a sphere clicked", clicked(LastSphereSelect, SPHEREUIO_uio), true, 1},
        {"a sphere typed", typed(sphereuio_QBCreate1PtSphere, {"0", "0", "0", "2"}, 0), true, 1},
        {"a sphere typed by two points", typed(sphereuio_QBCreate2PtSphere, {"0", "0", "0", "1", "0", "0"}, 0), true, 1},
        {"a diameter left by going back to the drawing", typed(sphereuio_QBCreate1PtSphere, {"0", "0", "0", "2"}, 1),
         false, 0},
        {"a block clicked", clicked(LastBlockSelect, BLOCKUIO_uio), false, 1},
        {"a block typed", typed(blockuio_QBCreate1PtBlock, {"0", "0", "0", "1", "1", "1"}, 0), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.entities->FreeList(1);
        undoList.Clear();
        QBAR_Activate(nullptr, 1);
        // A new line for each case, as the FreeList above empties the document, and with it a new
        // count from 0. A single drawing during the action counts as a repaint, so a tool that
        // draws just its own changes has to leave the line alone.
        auto* line = new CountedLine(Pt3D(-20, -20, 0), Pt3D(20, 20, 0));
        doc.entities->Insert(line);
        line->Regen();
        c.act();
        EXPECT_EQ(line->draws > 0, c.repainted) << line->draws;
        EXPECT_EQ(solids().size(), c.built);
    }
}

// A typed change of a held one-point torus erases its screen area as a
// whole (what crosses it is drawn again with the window); the other
// primitives draw themselves in the background colour.
TEST_F(PrimitiveToolsTest, ATypedTorusChangeErasesItsScreenAreaAndACylinderChangeDrawsItselfOut)
{
    // Static, because the hook takes a plain function and its lambda can capture nothing. It is
    // therefore emptied by hand, here and before each typed change.
    static std::vector<std::array<short, 4>> erased;
    erased.clear();
    auto saved = ENT_Hooks().invalidRect;
    ENT_Hooks().invalidRect = [](short, short l, short t, short r, short b) { erased.push_back({l, t, r, b}); };
    const struct {
        const char* what;
        uint8_t* method;
        void (*tool)();
        QBarCallback callback;
        std::vector<std::string> fields;
        bool areaErased;
    } cases[] = {
        {"torus", &LastTorusSelect, TORUSUIO_uio, torusuio_QBCreate1PtTorus, {"0", "0", "0", "3", "1"}, true},
        {"cylinder", &LastCylinderSelect, CYLINDERUIO_uio, cylinderuio_QBCreate1PtCylinder, {"0", "0", "0", "3", "1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.entities->FreeList(1);
        undoList.Clear();
        *c.method = 0;
        click(250, 200);
        move(251, 200);
        run(c.tool);
        // The tool let the bar go when it ended; the bar holds the primitive
        // again, as the running tool left it.
        ASSERT_EQ(solids().size(), 1u);
        SolidClass* held = solids()[0];
        QBAR_Hilite(held);
        ASSERT_NE(held->Extents(), nullptr) << "drawn";
        // A copy of the extents before the change, since the typed sizes give the primitive new
        // ones and it is the old area that has to be erased.
        const EntExtents box = *held->Extents();
        // Emptied last, so that what building and highlighting the primitive erased is not put
        // down to the typed change.
        erased.clear();
        type(c.callback, c.fields, 3);
        ASSERT_EQ(solids().size(), 1u) << "changed, not added";
        // The first command is the click's build, the second the typed change.
        EXPECT_EQ(undoList.UndoCount(), 2);
        // One erased rectangle has to contain the whole old area; several that cover it together
        // don't count. The vertical bounds go through min and max, so either of them may be the
        // larger.
        bool covered = false;
        for (const auto& r : erased)
            covered = covered || (r[0] <= box.winMinX && r[1] <= std::min(box.winMinY, box.winMaxY) && r[2] >= box.winMaxX &&
                                  r[3] >= std::max(box.winMinY, box.winMaxY));
        EXPECT_EQ(covered, c.areaErased) << erased.size();
    }
    ENT_Hooks().invalidRect = saved;
}

TEST_F(PrimitiveToolsTest, ASlabWhoseFirstPointIsClickedTwiceIsATriangle)
{
    // Five clicks on three places. The second repeats the first and adds no corner. The fifth
    // repeats the last corner and has a move alone after it, so it is what ends the outline.
    click(200, 200, 60);
    click(200, 200, 60);
    click(300, 200, 60);
    click(250, 120, 60);
    click(250, 120, 1);
    move(251, 120);
    run(SLABUIO_uio);
    ASSERT_EQ(solids().size(), 1u);
    EXPECT_EQ(solids()[0]->SubType(), 110);
    EXPECT_GT(volume(solids()[0]), 0);
}

// ---- The box of three clicks

class BoxPickTest : public PrimitiveToolsTest {
protected:
    // The box is drawn by inverting pixels, so the number of inverted pixels in the drawing's
    // window tells whether one is showing: above 0 with a box, 0 once it is erased.
    long inverted() const { return testing_support::invertedPixels(drawing->WindowId); }
    struct Result {
        short ok = 0;
        Pt3D points[3], axes[3];
        double height = 0;
    };
    // Runs the three-click input on the events queued before it. The height goes in as the
    // preview's and comes out as the picked one. NewOption is cleared before, so that an option
    // left over cannot act on the input, and after, so that none is passed on.
    Result pick(double preview = 1)
    {
        Result r;
        r.height = preview;
        NewOption = 0;
        r.ok = SOLIDU_Get3Pts("", r.points, &r.height, r.axes);
        NewOption = 0;
        return r;
    }
};

TEST_F(BoxPickTest, TheBoxIsDrawnOnEveryMoveAndLeavesNoPixelBehind)
{
    // Filled from inside the drag, since the box is gone by the time pick() returns. Each look is
    // queued right after the move it belongs to.
    std::vector<long> shown;
    click(200, 300);
    for (short x : {240, 280, 320}) {
        move(x, 250);
        then([&] { shown.push_back(inverted()); }, x, 250);
    }
    click(320, 250);
    move(320, 200);
    then([&] { shown.push_back(inverted()); }, 320, 200);
    click(320, 200);
    const Result r = pick();
    ASSERT_EQ(r.ok, 1);
    for (long n : shown) EXPECT_GT(n, 0) << "a box on the screen";
    EXPECT_EQ(inverted(), 0) << "afterwards no pixel differs";
    expectPoint(r.points[0], planePointAt(200, 300), "first corner");
    expectPoint(r.points[1], planePointAt(320, 250), "opposite corner");
    // Seen from above the pointer's line of sight stays in the corners'
    // vertical planes: the height stays on the base.
    EXPECT_EQ(r.height, 0);
}

TEST_F(BoxPickTest, AStillPointerRedrawsNothing)
{
    std::vector<long> counts;
    click(200, 300);
    move(260, 250);
    then([&] { counts.push_back(inverted()); }, 260, 250);
    move(260, 250);
    move(260, 250);
    then([&] { counts.push_back(inverted()); }, 260, 250);
    pick();
    ASSERT_EQ(counts.size(), 2u);
    // Inverting the same outline once more would wipe it out, so an equal count above 0 shows the
    // box still standing after the pointer was moved to where it already was.
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_GT(counts[0], 0);
}

TEST_F(BoxPickTest, ShiftSquaresTheBaseOnItsShorterSide)
{
    click(200, 300);
    // Shift is given both as the modifier of the queued events and as the program's own key state.
    // Both are let go after the second corner, so the click for the height comes without it.
    hold(host::kModShift);
    then([] { globals->keyState[GlobalClass::shiftKeyState] = 1; }, 200, 300);
    move(300, 260);
    click(300, 260);
    then([] { globals->keyState[GlobalClass::shiftKeyState] = 0; }, 300, 260);
    hold(0);
    move(300, 200);
    click(300, 200);
    const Result r = pick();
    ASSERT_EQ(r.ok, 1);
    const Pt3D side = r.points[1] - r.points[0];
    EXPECT_NEAR(std::fabs(side.x), std::fabs(side.y), 1e-9);
    // The drag is 100 pixels across and 40 up or down, so the square takes the 40 for both of its
    // sides.
    EXPECT_NEAR(std::fabs(side.y), std::fabs(planePointAt(300, 260).y - planePointAt(200, 300).y), 1e-9);
}

TEST_F(BoxPickTest, AHeightBelowTheBaseReversesXAndTheNormalAndStaysPositive)
{
    // Seen from the front and above, the height follows the pointer up
    // and down; both ways give a positive height, the way down a reversed
    // frame.
    doc.view->MakeView(Pt3D(0, -100, 60), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    const Pt3D n = plane->CurNormal(), x = plane->CurXAxis();
    int below = 0, above = 0;
    // The base lies at 220 in the window, and the two heights are picked at 140 and at 300, on
    // either side of it. The counts at the end make sure that one went up and the other down.
    for (short v : {140, 300}) {
        SCOPED_TRACE(v);
        click(200, 220);
        move(300, 220);
        click(300, 220);
        move(300, v);
        click(300, v);
        const Result r = pick();
        ASSERT_EQ(r.ok, 1);
        EXPECT_GT(r.height, 0);
        if (r.points[2].z < r.points[0].z) {
            ++below;
            expectPoint(r.axes[2], n.neg(), "normal reversed");
            // X turns round together with the normal. With Y left as it is, the reversed X crossed
            // with Y gives the reversed normal, so the frame stays right-handed.
            expectPoint(r.axes[0], x.neg(), "X reversed");
        } else {
            ++above;
            expectPoint(r.axes[2], n, "normal");
        }
    }
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(BoxPickTest, AViewCommandDuringTheDragErasesTheBoxFirst)
{
    // All three start at -1, which fails each of the checks below if a callback was not reached.
    long during = -1, afterCommand = -1, next = -1;
    click(200, 300);
    move(280, 250);
    then([&] {
        during = inverted();
        // The command is called from inside the tool's wait, with the box on the screen. A box
        // left standing would spoil the count after the view changed under it, as inverting it
        // again would no longer meet the same pixels.
        globals->CallExecuteInstreamCmd(1, 1, 1);
        afterCommand = inverted();
    }, 280, 250);
    move(290, 250);
    then([&] { next = inverted(); }, 290, 250);
    pick();
    EXPECT_GT(during, 0);
    EXPECT_EQ(afterCommand, 0) << "erased before the command";
    EXPECT_GT(next, 0) << "drawn again on the next move";
    EXPECT_EQ(inverted(), 0);
}

// ---- The palettes and the QuickBar

TEST_F(PrimitiveToolsTest, EveryPrimitivesItemShowsItsToolsInstruction)
{
    // Indexed by the palette's item. Several of the instructions depend on the remembered method
    // too, which is why the methods are set to 0 first: the cylinder in its two-point method would
    // ask with 1094 instead of its instruction here.
    const unsigned instructions[] = {1351, 1140, 3353, 1093, 1079, 1366, 1111, 1130, 2056};
    LastBlockSelect = 0;
    LastCylinderSelect = 0;
    LastConeSelect = 0;
    LastTorusSelect = 0;
    LastPrismSelect = 0;
    LastPyramidSelect = 0;
    for (short item = 0; item < 9; ++item) {
        SCOPED_TRACE(item);
        prompts().clear();
        // The palette's tool reads which item is current, so the item is set before each run.
        primitives_popup->SetCurOption(item, -1);
        run(SOLID_PrimitivesUIO);
        ASSERT_FALSE(prompts().empty());
        EXPECT_EQ(prompts().front(), text(instructions[item]));
    }
}

TEST_F(PrimitiveToolsTest, ProfilesKeepTheSelectionForExtrudeAndClearItForCutout)
{
    auto* curve = new CircleClass(Pt3D(0, 0, 0), 1.0);
    doc.entities->Insert(curve);
    curve->Regen();
    // The extrusion (along a picked vector) makes its profile of the kept
    // circle and asks for the vector; the cut-out starts from nothing and
    // asks for its solid.
    const struct {
        short item;
        unsigned lastPrompt;
        long selectedWhileAsking;
    } cases[] = {{1, 1036, 1}, {4, 1051, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Selected anew for each case, since the cut-out clears the selection and each case ends
        // by clearing it as well.
        gSelect->SelectOne(curve, 0, 1, 0);
        ASSERT_EQ(gSelect->Count(), 1);
        profiles_popup->SetCurOption(c.item, -1);
        prompts().clear();
        long selected = -1;
        // Looks at the selection at the tool's first wait, after it has kept or cleared it but
        // before the end of the run can change it.
        then([&] { selected = gSelect->Count(); });
        run(SOLID_ProfilesUIO);
        bool asked = false;
        // The prompt may come anywhere in the run, so the whole record is searched and not just
        // its end.
        for (const std::string& p : prompts()) asked = asked || p == text(c.lastPrompt);
        EXPECT_TRUE(asked);
        EXPECT_EQ(selected, c.selectedWhileAsking);
        gSelect->DeSelect(1);
    }
}

TEST_F(PrimitiveToolsTest, ASelectedBlockLoadsItsSizesAndOtherSolidsLoadNothing)
{
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
    auto* sphere = new SphereClass(Pt3D(5, 0, 0), 1.0);
    doc.entities->Insert(block);
    doc.entities->Insert(sphere);
    QBAR_Activate(nullptr, 1);
    // The sphere goes first, on a bar just cleared. After the block, the three fields it loads
    // would still be there and hide whether the sphere had loaded anything.
    SOLIDUIO_Quickbar(sphere);
    EXPECT_EQ(gQBar->fieldCount, 0);
    EXPECT_EQ(qBarModifyEnt, nullptr);
    SOLIDUIO_Quickbar(block);
    ASSERT_EQ(gQBar->fieldCount, 3);
    EXPECT_EQ(gQBar->callback, QBModifyBlock);
    EXPECT_EQ(gQBar->mdUpdates, 1) << "update mode 1";
    EXPECT_DOUBLE_EQ(gQBar->values[2], 4);
    // This bar holds the three sizes without a point, so index 2 is the height. Going from 4 to 5
    // takes the volume from 24 to 2 * 3 * 5 = 30, and the undo takes it back.
    type(QBModifyBlock, {"2", "3", "5"}, 2);
    EXPECT_NEAR(volume(block), 30, 1e-9);
    // The block was put into the document directly, without a command, so the one command counted
    // is the change of height.
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_NEAR(volume(block), 24, 1e-9);
}

} // namespace
