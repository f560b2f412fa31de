// IGES reading and writing through the document: a model of solids, curves
// and points written and read back on the file's layer, with and without
// healing; the list read that leaves the document alone; the conversion loop
// and its one summary alert over a translator double; the export that leaves
// the document as it was; refused files.
#include "exchange/iges_exchange.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/linear_dimension.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/entity_creation.h"
#include "exchange/iges_filter.h"
#include "exchange/stl_files.h"
#include "iges_occt_fixtures.h"
#include "mesh_exchange_fixture.h"
#include "model_exchange_fixture.h"
#include "step_occt_fixtures.h"
#include "kernel/bodies/test_bodies.h"
#include "platform/event_pump.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "ui/dialog.h"

using namespace exchange_testing;

namespace {

// What the results dialogs showed: the texts of their rows, by control id.
struct ResultsSeen {
    // Grows by one for each dialog answered, so a test can tell a read that showed none from one
    // that showed exactly one.
    int shown = 0;
    // The index is the control id less 101: texts[1] is control 102, texts[3] control 104,
    // texts[7] control 108.
    std::vector<std::string> texts;  // id 101 to 120
    std::string unit;                // the unit's value, id 123
};
// The tick hook is a plain function and cannot capture the fixture, so it reaches the running
// test's results through this pointer. While it is null, a dialog is still answered but nothing is
// recorded.
ResultsSeen* gResults = nullptr;

// Runs on each tick while the hook is set. It searches the active dialogs from the last to the
// first, copies the texts of the first live results dialog it meets, presses OK on it and stops,
// so one tick answers at most one dialog. With no such dialog the tick does nothing.
void endResultsDialog()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = dynamic_cast<qozIGESResultsDlgC*>(static_cast<qozDialog*>(list.Data(i)));
        // The cast gives null for a dialog of another class. One that is not yet managed, or
        // already terminated, is passed over too, so a dialog that is on its way out is not
        // counted a second time.
        if (d == nullptr || !d->IsManaged() || d->IsTerminated()) continue;
        if (gResults != nullptr) {
            ++gResults->shown;
            // Only the last dialog's texts are kept; without the clear, a second read in one test
            // would leave 40 entries where the tests expect 20.
            gResults->texts.clear();
            for (unsigned id = 101; id <= 120; ++id) {
                char text[64] = {};
                // The buffer starts as zeros and the call is offered one byte less than its size,
                // so the last byte stays zero and the text ends whatever its length.
                d->GetControlText(id, text, sizeof text - 1);
                gResults->texts.push_back(text);
            }
            char unit[64] = {};
            d->GetControlText(123, unit, sizeof unit - 1);
            gResults->unit = unit;
        }
        // The texts have to be read before this event, because OK ends the dialog.
        qozEvent ok(EVT_PUSHBTN_HIT, 0);
        d->DispatchEvent(SYS_OID_OK, ok);
        return;
    }
}

// Kernel entities of a kind the OCCT translator never hands over.
class LoneTopology : public ENTITY {
public:
    // Only the kind is set: no geometry and no owner, which is enough for a conversion that
    // decides by kind. A test that creates one must delete it.
    explicit LoneTopology(KernelKind kind) : ENTITY(kind) {}
    BODY* Owner() override { return nullptr; }
};

// Shared ground of the tests: it resets the global translator table, layer name and pending
// option, and answers the results dialog from the tick hook so that a read does not wait for a
// user.
class IgesExchangeTest : public ModelExchangeTest {
protected:
    void SetUp() override
    {
        ModelExchangeTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be asked for here before going on with a half-built fixture.
        if (HasFatalFailure()) return;
        registered.insert(registered.end(), {6, 7, 33, 61});
        // Set before the hook is installed, so that the first tick already has somewhere to
        // record.
        gResults = &results;
        // As when a command runs: no new option is pending, which would end
        // the results dialog at its first fetch, before the tick that
        // answers it whenever the read took less than a tick.
        savedNewOption = NewOption;
        NewOption = 0;
        SYS_SetTickHook(endResultsDialog);
        // Tests replace single entries of this global table (read, heal, statistics) with doubles.
        // A default-built table puts the regular calls back, here and again in TearDown, so no
        // double reaches the next test.
        IGES_Translator() = XlateCalls{};
        // The name of the last import's layer is global as well; cleared, it can only hold what
        // the test's own read put there.
        IGES_LayerName().clear();
    }
    void TearDown() override
    {
        // The hook goes first, then the pointer it uses. The results are a member of the fixture,
        // so a pointer left set would outlive them.
        SYS_SetTickHook(nullptr);
        NewOption = savedNewOption;
        gResults = nullptr;
        IGES_Translator() = XlateCalls{};
        ModelExchangeTest::TearDown();
    }

    // A box 1 x 2 x 3, a cylinder, a line, an arc and a point.
    void model()
    {
        // The order of insertion matters: the tests take solids[0] as the red box and solids[1] as
        // the violet cylinder, and likewise curves[0] as the line and curves[1] as the arc.
        solid(test_bodies::box(1, 2, 3), kRed);
        solid(test_bodies::cylinder(), kViolet);
        LineClass* line = nullptr;
        // From (0, 0, 0) to (3, 4, 0) the length is 5, the figure expected after the round trip.
        ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{3, 4, 0}, &line), 0);
        insert(line, kGreen);
        CircleClass* arc = nullptr;
        // A quarter turn at radius 2 has the length 2 * pi / 2 = pi.
        ASSERT_EQ(kx_Arc(Pt3D{10, 0, 0}, 2, 0, M_PI / 2, &arc), 0);
        insert(arc, kBlue);
        PointClass* point = nullptr;
        ASSERT_EQ(kx_Point(Pt3D{7, 8, 9}, &point), 0);
        insert(point, kCyan);
    }
    FileNameSpec igesFile(const std::string& name) { return specFor(name); }
    void clearDocument() { thelist->FreeList(1); }
    static bool onLayer(EntData* e, const char* name)
    {
        // False both when the entity lies on another layer and when no layer has that name, so an
        // EXPECT_FALSE on it does not show that the layer exists.
        short id = -1;
        return kx_layerId(name, &id) == 0 && e->LayerId() == static_cast<uint16_t>(id);
    }
    // Reads with a filter built without a dialog's input, setting only the healing choice. The
    // result is handed on as it is: the tests expect 1 for a read that went through and 0 for one
    // that was stopped.
    short readWith(const std::string& name, short autoHeal)
    {
        qozIGSFilterC filter(nullptr, nullptr);
        filter.autoHeal = autoHeal;
        return IGES_Read(igesFile(name), &filter);
    }
    // Exports with scope 2, as the tests of the whole model do; the test that exports a selection
    // calls IGES_Write itself with 3. The flavour stays at the filter's default here.
    short writeWith(const std::string& name, short msbo, short units = 0)
    {
        qozIGSFilterC filter(nullptr, nullptr);
        filter.writeMSBO = msbo;
        filter.units = units;
        return IGES_Write(igesFile(name), 2, &filter);
    }

    static constexpr RGB8 kRed{255, 0, 0}, kViolet{128, 64, 192}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
        kCyan{0, 255, 255};
    // The box is 1 * 2 * 3 = 6 and the cylinder about 1570.8. The tests scale their tolerance by
    // the volume, which allows the cylinder about 0.0016.
    const double kBoxVolume = 6, kCylinderVolume = M_PI * 25 * 20;
    // googletest builds a new fixture for each test, so the count starts at zero without a reset.
    ResultsSeen results;
    short savedNewOption = 0;
};

TEST_F(IgesExchangeTest, AModelWrittenAsMSBOReadsBackAsSolidsCurvesAndAPointOnTheFilesLayer)
{
    model();
    ASSERT_EQ(writeWith("model.igs", 1), 1);
    // The document is emptied between writing and reading, so whatever is found afterwards came
    // from the file.
    clearDocument();
    ASSERT_EQ(readWith("model.igs", 0), 1);
    const std::vector<EntData*> solids = live(ENT_SOLID);
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_NEAR(volume(solids[0]), kBoxVolume, kBoxVolume * 1e-6);
    EXPECT_NEAR(volume(solids[1]), kCylinderVolume, kCylinderVolume * 1e-6);
    EXPECT_EQ(solids[0]->Color(), kRed);
    EXPECT_EQ(solids[1]->Color(), kViolet);
    // Line and arc are both found under ENT_NONE, which is why one call returns the two curves
    // together.
    const std::vector<EntData*> curves = live(ENT_NONE);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0]->Color(), kGreen);
    EXPECT_EQ(curves[1]->Color(), kBlue);
    double length = 0;
    ASSERT_NE(GEI_GetCurveLength(curves[0], 0, &length, 0, 1), 0);
    EXPECT_NEAR(length, 5, 1e-6);
    ASSERT_NE(GEI_GetCurveLength(curves[1], 0, &length, 0, 1), 0);
    EXPECT_NEAR(length, M_PI, 1e-6);
    const std::vector<EntData*> points = live(ENT_POINT);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0]->GetPts(0).x, 7, 1e-9);
    EXPECT_NEAR(points[0]->GetPts(0).z, 9, 1e-9);
    for (EntData* e : solids) EXPECT_TRUE(onLayer(e, "model"));
    for (EntData* e : curves) EXPECT_TRUE(onLayer(e, "model"));
    EXPECT_TRUE(onLayer(points[0], "model"));
    EXPECT_EQ(IGES_LayerName(), "model");
    // The results dialog followed, with the solids' row full.
    EXPECT_EQ(results.shown, 1);
    ASSERT_EQ(results.texts.size(), 20u);
    EXPECT_EQ(results.texts[1], "2");
    EXPECT_EQ(results.texts[3], "100%");
}

// The same file is read twice. Without healing the box's six faces arrive as six separate surfaces
// and no solid; with healing they are stitched into one solid and no loose surface remains beside
// it.
TEST_F(IgesExchangeTest, FacesWrittenWithoutMSBOAreSurfacesOrHealIntoTheSameSolids)
{
    solid(test_bodies::box(1, 2, 3), kRed);
    ASSERT_EQ(writeWith("faces.igs", 0), 1);
    clearDocument();
    ASSERT_EQ(readWith("faces.igs", 0), 1);
    const std::vector<EntData*> surfaces = live(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(surfaces.size(), 6u);
    for (EntData* s : surfaces) EXPECT_EQ(s->m_flags.subType, 225);
    EXPECT_TRUE(live(ENT_SOLID).empty());
    // Without this the six surfaces of the first read would still be counted after the healed one.
    clearDocument();
    ASSERT_EQ(readWith("faces.igs", 1), 1);
    EXPECT_TRUE(live(ENT_FREEFORM_SURFACE).empty());
    const std::vector<EntData*> solids = live(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NEAR(volume(solids[0]), kBoxVolume, 1e-9);
    EXPECT_EQ(solids[0]->Color(), kRed);
}

// Volume is a strict check of size as well as of closure: a stray factor of 2 on the lengths would
// give 8 instead of 1.
TEST_F(IgesExchangeTest, SixLooseFacesOfAUnitBoxHealIntoOneClosedSolid)
{
    solid(test_bodies::box(1, 1, 1), kRed);
    ASSERT_EQ(writeWith("unit.igs", 0, 2), 1);
    clearDocument();
    ASSERT_EQ(readWith("unit.igs", 1), 1);
    const std::vector<EntData*> solids = live(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    double v = 0;
    // The return value says whether the body is closed and v receives its volume; both are
    // checked, since a volume alone would not prove the stitching complete.
    EXPECT_EQ(GEI_ClosedVolume(solids[0], &v), 1);
    EXPECT_NEAR(v, 1.0, 1e-9);
}

// A block drilled through, as OCCT writes it (the hole's surface through a
// mirroring transform), keeps the way its faces face through the import:
// written to STL, admesh turns no facet; written back to IGES, OCCT's own
// reader finds one valid closed solid of the block's volume, facing out.
// So does a block of a few millimetres read in inches, healed or not.
TEST_F(IgesExchangeTest, ADrilledBlockOCCTWroteKeepsItsFacesOrientationInSTLAndIGES)
{
    // One way of writing and reading the block. Where the faces are written loose (msbo false),
    // heal has to be 1, because the loop expects exactly one solid after each read.
    struct Case {
        const char* what;
        bool msbo;
        short heal;
        bool millimetres;  // the block 4 mm long, read in inches
    };
    const Case cases[] = {{"solids as MSBO", true, 0, false},
                          {"trimmed surfaces, healed", false, 1, false},
                          {"small solids as MSBO, healed as the dialog does by default", true, 1, true},
                          {"small solids as MSBO", true, 0, true}};
    // Replaces the fixture's hook for this test: the STL export opens a dialog of its own, so each
    // tick has to answer both kinds. The lambda captures nothing and so converts to a plain
    // function pointer; TearDown removes it.
    SYS_SetTickHook([] {
        endResultsDialog();
        answerMeshParams();
    });
    // No other tool was chosen: the STL tolerance dialog waits for its
    // answer, which is OK whatever an earlier test left it at.
    NewOption = 0;
    gDialogAnswer = 1;
    GEI_InitFacetter(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDocument();
        // Gives msbo, faces-healed, msbo-mm-healed and msbo-mm, so no case reads or overwrites
        // another's files.
        const std::string name = std::string(c.msbo ? "msbo" : "faces") + (c.millimetres ? "-mm" : "") +
                                 (c.heal ? "-healed" : "");
        // The writer returns the volume to expect after the import, already in the document's unit
        // since it is compared directly; a result of zero or less stops the test.
        const double block = iges_occt::writeDrilledBlock(pathOf(name + ".igs"), c.msbo, c.millimetres);
        ASSERT_GT(block, 0);
        ASSERT_EQ(readWith(name + ".igs", c.heal), 1);
        const std::vector<EntData*> solids = live(ENT_SOLID);
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_NEAR(volume(solids[0]), block, block * 1e-6);

        ASSERT_EQ(STL_WriteBinary(specFor(name + ".stl"), 2), 1);
        const std::string report = pathOf(name + ".admesh");
        // Output and messages go to the same report, which is then printed with any failing check.
        const int admeshExit = kestro_test::runProgram({"admesh", pathOf(name + ".stl")}, report, report);
        const std::string text = testing_support::readFile(report);
        ASSERT_EQ(admeshExit, 0) << text << " (" << filecmd_testing::readBytes(pathOf(name + ".stl")).size() << " bytes)";
        // Reads the number after the first colon that follows the label. atof skips blanks and
        // stops at the first character that is not part of a number. A missing label gives -1,
        // which fails every check below, whereas 0 would pass for the reversed facets and
        // backwards edges.
        const auto count = [&](const std::string& label) {
            const size_t at = text.find(label);
            const size_t colon = at == std::string::npos ? at : text.find(':', at);
            return colon == std::string::npos ? -1 : std::atof(text.c_str() + colon + 1);
        };
        EXPECT_EQ(count("Facets reversed"), 0) << text;
        EXPECT_EQ(count("Backwards edges"), 0) << text;
        EXPECT_EQ(count("Number of parts"), 1) << text;
        // The volume of a mesh carries a sign, negative when the facets face inward, so a positive
        // one rules out a block turned inside out as a whole, which need not show as single
        // reversed facets.
        EXPECT_GT(count("Volume"), 0) << text;

        // Written back as MSBO in every case, also when the block came in as loose faces, since
        // the check below looks for one solid.
        ASSERT_EQ(writeWith(name + "-back.igs", 1), 1);
        const iges_occt::BareRead back = iges_occt::bareRead(pathOf(name + "-back.igs"));
        ASSERT_TRUE(back.read);
        EXPECT_EQ(back.solids, 1);
        EXPECT_TRUE(back.valid);
        EXPECT_TRUE(back.closed);
        // Compared with its sign: an inward-facing solid of the right size would give minus the
        // block's volume and fail.
        EXPECT_NEAR(back.signedVolume, block, block * 1e-6);
    }
}

// Two reads with healing on and a healer that always fails. A file with only a line must not call
// it at all; a file with faces and a line calls it once, then falls back to plain surfaces.
TEST_F(IgesExchangeTest, CurvesAndPointsAloneAreNotHealedAndAFailingHealConvertsTheFacesOnce)
{
    // Static because the double is a lambda without captures. It is set to 0 again on its own line
    // since the initialiser runs only once per process, even if the test is repeated.
    static int heals = 0;
    heals = 0;
    IGES_Translator().heal = [](const std::vector<BODY*>&, std::vector<BODY*>&, const StitchOptions&) -> short {
        ++heals;
        // 0 reports failure, and the list of healed bodies is left empty.
        return 0;
    };
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{1, 0, 0}, &line), 0);
    insert(line, kGreen);
    ASSERT_EQ(writeWith("curves.igs", 1), 1);
    clearDocument();
    ASSERT_EQ(readWith("curves.igs", 1), 1);
    EXPECT_EQ(heals, 0);
    EXPECT_EQ(live(ENT_NONE).size(), 1u);
    clearDocument();
    solid(test_bodies::box(1, 1, 1), kRed);
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{1, 0, 0}, &line), 0);
    insert(line, kGreen);
    ASSERT_EQ(writeWith("failing.igs", 0), 1);
    clearDocument();
    // Drops whatever the earlier reads and writes noted, so the single note counted below belongs
    // to the failing heal.
    script.notes.clear();
    ASSERT_EQ(readWith("failing.igs", 1), 1);
    EXPECT_EQ(heals, 1);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, ISTR_Text(5113));
    EXPECT_EQ(script.notes[0].second, ISTR_Text(833));
    // All six faces are still there as surfaces: a failed heal costs the solid, not the geometry.
    EXPECT_EQ(live(ENT_FREEFORM_SURFACE).size(), 6u);
    EXPECT_EQ(live(ENT_NONE).size(), 1u) << "the curve is converted once";
}

// The read double succeeds but hands over no entities, and the statistics double supplies the
// figures for the dialog. The read still returns 1, unlike a refused file.
TEST_F(IgesExchangeTest, AReadWhoseRootsAllFailConvertsNothingButStillShowsTheResults)
{
    IGES_Translator().read = [](std::vector<ENTITY*>&, const char*, const XlateReadOptions&) { return outcome{}; };
    IGES_Translator().statistics = [](long counts[11]) {
        // All eleven counts must be written, since the caller passes only a bare array; the two
        // set below are the only ones that are not zero.
        std::fill(counts, counts + 11, 0L);
        counts[0] = 3;
        counts[1] = 2;
        return outcome{};
    };
    // The read double never opens the path, so the content need not be IGES.
    std::ofstream(pathOf("failed.igs")) << "x";
    EXPECT_EQ(readWith("failed.igs", 1), 1);
    EXPECT_EQ(liveCount(), 0);
    EXPECT_EQ(results.shown, 1);
    ASSERT_EQ(results.texts.size(), 20u);
    // 2 of 3 is 66.67 percent, shown cut off at 66 and not rounded to 67.
    EXPECT_EQ(results.texts[3], "66%");
    // A row with nothing in it shows 0%, so a total of zero must not be divided by.
    EXPECT_EQ(results.texts[7], "0%");
}

TEST_F(IgesExchangeTest, KindsThatAreNotConvertedRaiseOneAlertWithTheirCounts)
{
    std::vector<ENTITY*> entities;
    // Two wires, one lump, one shell, one loop and three coedges: the same order as the slots of
    // the skipped array, with vertices in the sixth slot.
    for (KernelKind k : {KernelKind::Wire, KernelKind::Wire, KernelKind::Lump, KernelKind::Shell, KernelKind::Loop,
                         KernelKind::Coedge, KernelKind::Coedge, KernelKind::Coedge})
        entities.push_back(new LoneTopology(k));
    XlateConversion run;
    EXCH_ConvertKernelList(entities, XlatePass::First, run);
    const long expected[6] = {2, 1, 1, 1, 3, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(run.skipped[k], expected[k]) << k;
    // All eight skipped entities are reported in one note, whose text carries the count beside the
    // kind.
    EXCH_ReportSkippedKinds(run, 819);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_NE(script.notes[0].first.find("2 wire"), std::string::npos) << script.notes[0].first;
    EXPECT_NE(script.notes[0].first.find("3 coedge"), std::string::npos) << script.notes[0].first;
    // A vertex of a healed body is counted, not made.
    entities.push_back(new LoneTopology(KernelKind::Vertex));
    // A fresh record, because the counts of the first pass would otherwise be added to; the list
    // now holds nine entities.
    XlateConversion healed;
    EXCH_ConvertKernelList(entities, XlatePass::Healed, healed);
    EXPECT_EQ(healed.skipped[5], 1);
    EXPECT_EQ(healed.made, 0);
    // The conversion leaves the kernel entities with the caller, so the test frees them.
    for (ENTITY* e : entities) delete e;
}

// A normal import first creates the layer "other", which is then hidden. The list read that
// follows must not add to the document, put its solid on that layer or make the layer visible
// again.
TEST_F(IgesExchangeTest, TheListReadLeavesTheDocumentAndTheLastImportsLayerAlone)
{
    solid(test_bodies::box(1, 1, 1), kRed);
    ASSERT_EQ(writeWith("box.igs", 1), 1);
    ASSERT_EQ(writeWith("other.igs", 1), 1);
    clearDocument();
    ASSERT_EQ(readWith("other.igs", 0), 1);
    ASSERT_EQ(kx_layerDisplay("other", 0), 0);
    const long before = liveCount();
    qozList out;
    ASSERT_EQ(IGES_ReadList(igesFile("box.igs"), out), 1);
    EXPECT_EQ(liveCount(), before);
    ASSERT_EQ(out.Count(), 1);
    // The entity is in the caller's list and not in the document, so the test has to delete it at
    // the end.
    EntData* read = LINK_ListEntity(&out, 0);
    EXPECT_EQ(read->m_flags.type, ENT_SOLID);
    EXPECT_FALSE(onLayer(read, "other"));
    short id = -1;
    // Also shows that the layer "other" still exists, without which the check that the solid is
    // not on it would pass for the wrong reason.
    ASSERT_EQ(kx_layerId("other", &id), 0);
    EXPECT_FALSE(layerlist->IsVisible(static_cast<uint16_t>(id))) << "the import's layer stays hidden";
    delete read;
}

TEST_F(IgesExchangeTest, AnExportLeavesTheDocumentAsItWas)
{
    model();
    qozList pieces;
    LineClass* a = nullptr;
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{1, 1, 0}, &a), 0);
    insert(a, kGreen);
    std::vector<long> ids;
    // Ids are gathered in list order, so comparing the two vectors catches an entity added,
    // removed, replaced or moved by the export.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) ids.push_back(el->Data()->m_flags.id);
    ASSERT_EQ(writeWith("same.igs", 1), 1);
    std::vector<long> after;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) after.push_back(el->Data()->m_flags.id);
    EXPECT_EQ(after, ids);
}

// Both points go through the same call and only the sub-kind differs, so the single entry in each
// list must be the plain one. Neither point is put in the document, hence the deletes.
TEST_F(IgesExchangeTest, APointWithASubKindIsNotWritten)
{
    PointClass* plain = nullptr;
    PointClass* onCurve = nullptr;
    ASSERT_EQ(kx_Point(Pt3D{1, 2, 3}, &plain), 0);
    ASSERT_EQ(kx_Point(Pt3D{4, 5, 6}, &onCurve), 0);
    onCurve->m_flags.SetSubType(2);
    IgesGathering gathering;
    IGES_AddEnt(plain, gathering, 0, 0);
    IGES_AddEnt(onCurve, gathering, 0, 0);
    EXPECT_EQ(gathering.out.size(), 1u);
    EXPECT_EQ(gathering.points.size(), 1u);
    delete plain;
    delete onCurve;
}

TEST_F(IgesExchangeTest, AGroupIsWrittenByItsMembersAndNestedGroupsRecurse)
{
    LineClass *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{1, 0, 0}, &a), 0);
    ASSERT_EQ(kx_Line(Pt3D{0, 1, 0}, Pt3D{1, 1, 0}, &b), 0);
    ASSERT_EQ(kx_Line(Pt3D{0, 2, 0}, Pt3D{1, 2, 0}, &c), 0);
    auto* inner = new GroupClass();
    auto* outer = new GroupClass();
    // The element type is spelled out because the pointers are of different classes and no common
    // type would be deduced from the braces.
    for (EntData* e : std::initializer_list<EntData*>{a, b, c, inner, outer}) thelist->Insert(e);
    GROUP_AddMember(inner, b);
    GROUP_AddMember(inner, c);
    GROUP_AddMember(outer, a);
    GROUP_AddMember(outer, inner);
    IgesGathering gathering;
    // Only the outer group is passed in. Its line a counts one, and the inner group adds b and c,
    // which makes three; the groups themselves add nothing.
    IGES_AddEnt(outer, gathering, 0, 0);
    EXPECT_EQ(gathering.out.size(), 3u);
    // The members' own curves are gathered, with no copies that would have to be freed afterwards.
    EXPECT_TRUE(gathering.temporary.empty());
}

TEST_F(IgesExchangeTest, FlavourFourWritesASolidAsItsCachedEdgeCurvesInTheSolidsColour)
{
    auto* box = dynamic_cast<SolidClass*>(solid(test_bodies::box(1, 2, 3), kRed));
    ASSERT_NE(box, nullptr);
    for (short silhouettes : {0, 1}) {
        SCOPED_TRACE(silhouettes);
        IgesGathering gathering;
        IGES_AddEnt(box, gathering, silhouettes, 4);
        // Has to be read after the gathering: the solid was never drawn, and it is IGES_AddEnt
        // that fills its edge curves.
        const long edges = box->data.edgeCurves.Count();
        ASSERT_EQ(edges, 12) << "a box's display edges, made when the solid was never drawn";
        // In the first round the silhouettes are off and 12 curves are expected; in the second the
        // solid's cached silhouettes, however many there are, come on top.
        const long expected = edges + (silhouettes ? box->data.silhouettes.Count() : 0);
        ASSERT_EQ(long(gathering.out.size()), expected);
        for (ENTITY* e : gathering.out) {
            EXPECT_NE(e, GEI_GetEntity(box)) << "curves, not the body";
            rgb_color c;
            // The colour is read from the kernel entity in the range 0 to 1, so the solid's 255,
            // 0, 0 has to arrive as 1, 0, 0.
            ASSERT_TRUE(GEI_GetAcisColor(e, true, &c));
            EXPECT_NEAR(c.red, 1, 1e-9);
            EXPECT_NEAR(c.green, 0, 1e-9);
        }
        EXPECT_TRUE(gathering.temporary.empty()) << "the solid's own curves are written, none made";
    }
    IgesGathering other;
    // Silhouettes are asked for here too, yet with flavour 0 they add nothing: the body is the
    // only entry.
    IGES_AddEnt(box, other, 1, 0);
    ASSERT_EQ(other.out.size(), 1u);
    EXPECT_EQ(other.out[0], GEI_GetEntity(box)) << "the other flavours write the body";
}

// A part's last solid goes out alone beside its history container and a
// drawing view's copy of it; with the default flavour its profile and a
// construction line stay out, while the wireframe flavour (4) writes them
// beside the solid's twelve edges. A view's curve stays out of both. OCCT's
// own reader counts what the files hold.
TEST_F(IgesExchangeTest, ThePartGoesOutOnceAndItsCurvesOnlyInTheWireframeFlavour)
{
    EntData* part = solid(test_bodies::box(2, 2, 2), kRed);
    // The same size as the part, so it would show in the count of solids (2 instead of 1) and in
    // the volume (16 instead of 8).
    EntData* container = solid(test_bodies::box(2, 2, 2), kRed);
    container->m_flags.SetSubType(53);
    // A larger box: if it went out in place of the part, the count would still be right but the
    // volume would be 64 instead of 8.
    solid(test_bodies::box(4, 4, 4), kRed)->m_flags.owningViewId = 77;
    // EXPECT and not ASSERT, because the lambda returns a value and ASSERT needs a function
    // returning void.
    auto line = [&](Pt3D a, Pt3D b) {
        LineClass* l = nullptr;
        EXPECT_EQ(kx_Line(a, b, &l), 0);
        return insert(l, kGreen);
    };
    LINK_AddPCLink(line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), part, LINK_PROFILE, 0, LINK_CLASS_ORDINARY);
    line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0))->m_flags.SetSubType(LINE_SUBKIND_CONSTRUCTION);
    line(Pt3D(0, 9, 0), Pt3D(1, 9, 0))->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
    // For flavour 4 the free edges are the box's 12 plus the profile and the construction line, 14
    // in all; the view's curve would make it 15.
    struct Case {
        int flavour, solids, freeEdges;
    } cases[] = {{0, 1, 0}, {4, 0, 12 + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour);
        qozIGSFilterC filter(nullptr, nullptr);
        filter.exportFlavour = c.flavour;
        ASSERT_EQ(IGES_Write(igesFile("part.igs"), 2, &filter), 1);
        const step_occt::BareRead read = step_occt::bareReadIges(pathOf("part.igs"));
        ASSERT_TRUE(read.read);
        EXPECT_EQ(read.solids, c.solids);
        // With flavour 4 no solid is written and the volume expected is 0, so one line serves both
        // cases.
        EXPECT_NEAR(read.volume, 8.0 * c.solids, 8e-6);
        EXPECT_EQ(read.edges, c.freeEdges);
    }
}

// A part hidden with its layer, as a drawing sheet leaves it, is not
// written, nor are the curves on the sheet's layers: the export writes no
// file and says that the parts are hidden. A line of the model that shows
// goes out beside the note; a part that shows goes out alone, without one.
TEST_F(IgesExchangeTest, AnExportThatLeavesEveryPartHiddenSaysSoAndWritesNothingOfTheSheet)
{
    ASSERT_NE(layerlist, nullptr);
    const uint16_t sheet = layerlist->AddLayerUser("Sheet 1", 0, 0, 1);
    // Made under the sheet's layer, so the arc placed on it tests that the exclusion reaches
    // layers below the sheet and not only the sheet itself.
    const uint16_t dimensions = layerlist->AddLayerUser("Dimensions 1", sheet, 0);
    ASSERT_NE(dimensions, LAYER_None);
    EntData* part = solid(test_bodies::box(2, 2, 2), kRed);
    part->m_flags.shown = 0;
    LineClass* border = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(11, 0, 0), &border), 0);
    insert(border, kGreen)->SetLayerId(sheet);
    CircleClass* mark = nullptr;
    ASSERT_EQ(kx_Arc(Pt3D{5, 5, 0}, 1, 0, M_PI, &mark), 0);
    insert(mark, kBlue)->SetLayerId(dimensions);
    script.notes.clear();
    // The note alone is not enough: the export must return 0 and leave no file behind.
    EXPECT_EQ(writeWith("sheet.igs", 1), 0);
    EXPECT_FALSE(std::filesystem::exists(pathOf("sheet.igs"))) << "the sheet's curves were written";
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, ISTR_Text(6508));
    EXPECT_EQ(script.notes[0].second, ISTR_Text(6510));

    // This line is put on no sheet layer, so it counts as part of the model. The file is written
    // this time, but the part is still hidden and the note comes again.
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    insert(line, kGreen);
    script.notes.clear();
    ASSERT_EQ(writeWith("line.igs", 1), 1);
    const step_occt::BareRead lineOnly = step_occt::bareReadIges(pathOf("line.igs"));
    EXPECT_EQ(lineOnly.solids, 0);
    EXPECT_EQ(lineOnly.edges, 1) << "the model's line alone";
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, ISTR_Text(6508));

    // The part dimensioned in the model: the dimension's pieces stay out
    // of the model's file, and go out with a selection of it.
    const DimenStruct savedDimension = gDimenData;
    DIMEN_InitDimenStruct(&gDimenData, 3);
    gDimenData.textHeight = 0.25;
    gDimenData.font = 32000;
    auto* length = new HVPDim(&gDimenData);
    thelist->Insert(length);
    length->m_flags.SetSubType(77);
    length->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    // The first two points are 2 apart along x, the box's edge; the third lies off that line at y
    // = -1.
    const Pt3D ends[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 0)};
    length->AssignPts(ends, 3);
    length->SetText("#");
    length->Regen();
    // With the line marked deleted and the part shown, the model has one solid and no free curve
    // to write, so any edge in the file must come from the sheet or the dimension.
    line->m_flags.deleted = 1;
    part->m_flags.shown = 1;
    script.notes.clear();
    ASSERT_EQ(writeWith("model.igs", 1), 1);
    const step_occt::BareRead model = step_occt::bareReadIges(pathOf("model.igs"));
    EXPECT_EQ(model.solids, 1);
    EXPECT_EQ(model.edges, 0) << "a curve of the sheet or of the dimension went out";
    EXPECT_TRUE(script.notes.empty());
    length->m_flags.SetSelected(1);
    qozIGSFilterC filter(nullptr, nullptr);
    // Scope 3 writes the selection. The same dimension that was left out of the model's file has
    // to go out now.
    ASSERT_EQ(IGES_Write(igesFile("picked.igs"), 3, &filter), 1);
    EXPECT_GT(step_occt::bareReadIges(pathOf("picked.igs")).edges, 0) << "the picked dimension's pieces";
    gDimenData = savedDimension;
    line->m_flags.deleted = 0;
}

TEST_F(IgesExchangeTest, UnreadableFilesAreRefusedAndTheDocumentStaysAsItWas)
{
    model();
    const long before = liveCount();
    std::string random;
    // A fixed formula, so each run tests the same bytes. 251 is prime and does not divide 7919, so
    // the values pass through all of 0 to 250, the zero byte included, before they repeat. The
    // first two are 13 and 151.
    for (int i = 0; i < 2000; ++i) random += char((i * 7919 + 13) % 251);
    // The wrapper is needed because an ASSERT inside expectRefused would only leave that function.
    // The three files are an empty one, one of noise, and one whose single start record is far
    // shorter than the 80 columns IGES lays down.
    ASSERT_NO_FATAL_FAILURE(
        expectRefused({{"empty.igs", ""}, {"random.igs", random}, {"truncated.igs", "                    S0000001\n"}},
                      before, [this](const std::string& name) { return readWith(name, 1); }));
    // A refused file shows no results dialog, unlike a read whose roots all failed.
    EXPECT_EQ(results.shown, 0);
}

TEST_F(IgesExchangeTest, AReadTheUserStopsEndsWithoutAMessageAndLeavesTheDocumentAsItWas)
{
    model();
    const long before = liveCount();
    IGES_Translator().read = [](std::vector<ENTITY*>&, const char*, const XlateReadOptions&) {
        // The interruption arrives as an error outcome, but it must be told apart from a failure:
        // the read returns 0 and raises no alert.
        return outcome{KERR_INTERRUPTED, "stopped"};
    };
    std::ofstream(pathOf("long.igs")) << "x";
    kernelAlerts().clear();
    EXPECT_EQ(readWith("long.igs", 1), 0);
    EXPECT_EQ(liveCount(), before);
    // googletest evaluates the streamed text only when the check fails, so the first alert is not
    // fetched from an empty list.
    EXPECT_TRUE(kernelAlerts().empty()) << kernelAlerts()[0];
    EXPECT_EQ(results.shown, 0);
}

TEST_F(IgesExchangeTest, TheResultsShowTheUnitTheFileWasWrittenIn)
{
    struct Case {
        const char* unit;
        const char* shown;
    } cases[] = {{"MM", "Millimeters"}, {"INCH", "Inches"}, {"M", "Meters"}, {"FT", "Feet"}, {"CM", "Centimeters"}};
    for (const Case& c : cases) {
        // The file is written straight through the kernel call and not through IGES_Write, so the
        // unit comes from the options alone. The body never enters the document and is deleted by
        // the test.
        std::vector<ENTITY*> box{test_bodies::box(1, 2, 3)};
        XlateWriteOptions options;
        options.unit = c.unit;
        ASSERT_TRUE(api_xiges_write(box, pathOf("unit.igs").c_str(), nullptr, options).ok()) << c.unit;
        api_del_entity_list(box);
        // Assigned in place, so gResults stays valid; the count returns to zero and each unit can
        // expect exactly one dialog.
        results = ResultsSeen{};
        ASSERT_EQ(readWith("unit.igs", 0), 1) << c.unit;
        EXPECT_EQ(results.shown, 1);
        EXPECT_EQ(results.unit, c.shown) << c.unit;
        clearDocument();
    }
}

TEST_F(IgesExchangeTest, TheGlobalSectionsUnitIsParsedWithItsOwnDelimiters)
{
    // The flag is the 14th field and the name the 15th. Two empty leading fields mean the usual
    // comma and semicolon. In the third case 1H/ and 1H# set other delimiters, and the counted
    // strings 4HA,BC and 2H,; may hold the usual ones. A missing or unknown flag is refused. In
    // the last case the name's count runs past the end, so the raw text 99HMM is kept and the
    // index still follows from flag 2.
    struct Case {
        std::string global;
        bool parsed;
        int flag;
        std::string name;
        // The index is 0 for inches, 1 for feet, 2 for millimetres and 3 for centimetres; -1 marks
        // a unit that was parsed but has no index, such as miles.
        short index;
    } cases[] = {
        {"1H,,1H;,4HSLOT,37H$1$DUA2:[IGESLIB.BDRAFT.B2I]SLOT.IGS;,17HBravo3 BravoDRAFT,31_1,32,38,6,38,15,"
         "4HSLOT,1.,1,4HINCH,8,0.08,13H870508.123201,1.0E-04,6.0,7HAndrews,6HSmith,8,0,;",
         true, 1, "INCH", 0},
        {",,,,,,,,,,,,1.,2,2HMM,1,0.1;", true, 2, "MM", 2},
        {"1H//1H#/4HA,BC/2H,;/////////1./10/2HCM/1/0.1#", true, 10, "CM", 3},
        {",,,,,,,,,,,,1.,3,2HFT,1;", true, 3, "FT", 1},
        {",,,,,,,,,,,,1.,5,2HMI;", true, 5, "MI", -1},
        {",,,,,,,,,,,,1.,,2HMM;", false, 0, "", -1},
        {",,,,,,,,,,,,1.,99,2HMM;", false, 0, "", -1},
        {"9H,,,,,,,,,,", false, 0, "", -1},
        {"", false, 0, "", -1},
        {",,,,,,,,,,,,1.,2,99HMM;", true, 2, "99HMM", 2},
    };
    for (const Case& c : cases) {
        IgesFileUnit unit;
        EXPECT_EQ(IGES_ParseGlobalUnit(c.global, unit), c.parsed) << c.global;
        // After a failed parse the contents of unit are not part of the promise, so they are not
        // compared.
        if (!c.parsed) continue;
        EXPECT_EQ(unit.flag, c.flag) << c.global;
        EXPECT_EQ(unit.name, c.name) << c.global;
        EXPECT_EQ(unit.UnitsIndex(), c.index) << c.global;
    }
}

TEST_F(IgesExchangeTest, TheValueTextsAndUnitTexts)
{
    EXPECT_EQ(STR_ToString(45.1234), "45.1234");
    EXPECT_EQ(STR_ToString(100), "100");
    // Long fractions are cut to 33.3333, while 100 above comes out with no decimal point or
    // trailing zeros.
    EXPECT_EQ(STR_ToString(33.333333333), "33.3333");
    const char* units[] = {"INCH", "FT", "MM", "CM", "M", "INCH", "INCH"};
    // Indices 0 to 4 have their own text. 5, and 7 in place of 6 on the last round, fall back to
    // INCH, as does the negative index below.
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(IGES_UnitText(i == 6 ? 7 : i), units[i]) << i;
    EXPECT_STREQ(IGES_UnitText(-1), "INCH");
}

}  // namespace
