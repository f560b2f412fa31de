// STEP reading and writing through the document: a model written and read
// back by OCCT's bare reader and by our own, fixtures written by bare OCCT,
// the header, auto-repair over a translator double, refused files, what an
// export collects and that it leaves the document as it was, and the STEP
// filter's import into one undo command.
#include "exchange/step_exchange.h"


#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "annotation/text.h"
#include "base/app_folders.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/polygon.h"
#include "entities/solids/sphere_solid.h"
#include "exchange/entity_creation.h"
#include "exchange/step_filter.h"
#include "model_exchange_fixture.h"
#include "step_occt_fixtures.h"
#include "kernel/bodies/test_bodies.h"
#include "support/scoped_prefs.h"

using namespace exchange_testing;
using step_occt::BareRead;
using step_occt::bareRead;

namespace {

// The fixture under these tests: it adds whole-document STEP reads and writes and a mixed sample
// model to the shared exchange fixture. The translator table is program-wide, so it is set back to
// its defaults both before and after each test; a double put in by one test would otherwise serve
// the reads of the next.
class StepExchangeTest : public ModelExchangeTest {
protected:
    void SetUp() override
    {
        ModelExchangeTest::SetUp();
        // An ASSERT that fails inside the base SetUp returns from that function only, so the
        // failure has to be asked for here before going on.
        if (HasFatalFailure()) return;
        STEP_Translator() = StepCalls{};
    }
    void TearDown() override
    {
        // TearDown runs even when a test body has returned early on a failed ASSERT, so the
        // doubles are taken out on that path too.
        STEP_Translator() = StepCalls{};
        ModelExchangeTest::TearDown();
    }
    static int faceCount(EntData* e)
    {
        std::vector<FACE*> faces;
        api_get_faces(GEI_GetEntity(e), faces);
        return static_cast<int>(faces.size());
    }
    // Reads a file of the test folder through STEP_Read with a filter that belongs to no dialog.
    // The repair setting is put straight on the filter, so no stored setting decides it. The
    // result is 1 for a read that brought something in and 0 for one refused or stopped.
    short readWith(const std::string& name, short autoRepair)
    {
        qozSTEPFilterC filter(nullptr, nullptr);
        filter.autoRepair = autoRepair;
        return STEP_Read(specFor(name), &filter);
    }
    // Mode 2 writes the model that shows, mode 3 the selection only. The null last argument means
    // that no filter takes part in the write.
    short writeAll(const std::string& name, short mode = 2) { return STEP_Write(specFor(name), mode, nullptr); }
    // A box 1 x 2 x 3, a cylinder, a sphere, a line, an arc, a spline and a point.
    void model()
    {
        // The order of insertion matters: the round-trip test compares solids and curves by index,
        // so a new entity put in between shifts its expected values. A failed ASSERT in here
        // leaves this helper only and not the calling test, which is why that test counts the
        // curves before it goes on.
        solid(test_bodies::box(1, 2, 3), kRed);
        solid(test_bodies::cylinder(), kViolet);
        auto* ball = new SphereClass(Pt3D(20, 0, 0), 2);
        ball->Regen();
        insert(ball, kGreen);
        LineClass* line = nullptr;
        // The line runs from the origin to (3, 4), so its length is 5; the arc below is a quarter
        // of a circle of radius 2, so its length is pi.
        ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{3, 4, 0}, &line), 0);
        insert(line, kGreen);
        CircleClass* arc = nullptr;
        ASSERT_EQ(kx_Arc(Pt3D{10, 0, 0}, 2, 0, M_PI / 2, &arc), 0);
        insert(arc, kBlue);
        const Pt3D pts[4] = {{0, 10, 0}, {1, 12, 0}, {2, 11, 1}, {3, 13, 0}};
        BSplClass* spline = nullptr;
        ASSERT_EQ(kx_VectorSpline(pts, 4, &spline), 0);
        insert(spline, kCyan);
        PointClass* point = nullptr;
        ASSERT_EQ(kx_Point(Pt3D{7, 8, 9}, &point), 0);
        insert(point, kCyan);
    }

    static constexpr RGB8 kRed{255, 0, 0}, kViolet{128, 64, 192}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
        kCyan{0, 255, 255};
    // Exact volumes from the dimensions: the box 1 x 2 x 3 = 6, the cylinder about 1570.8, the
    // sphere of radius 2 about 33.5. They must follow any change to model() or to the default
    // cylinder of test_bodies.
    const double kBoxVolume = 6, kCylinderVolume = M_PI * 25 * 20, kSphereVolume = 4.0 / 3.0 * M_PI * 8;
};

TEST_F(StepExchangeTest, AModelWrittenReadsBackTheSameThroughBareOcctAndThroughTheReader)
{
    model();
    // Lengths are measured before the write, because FreeList below does away with these entities
    // and only the numbers can be compared afterwards.
    double length[3] = {};
    const std::vector<EntData*> curvesBefore = live(ENT_NONE);
    ASSERT_EQ(curvesBefore.size(), 3u);
    for (int i = 0; i < 3; ++i) ASSERT_NE(GEI_GetCurveLength(curvesBefore[i], 0, &length[i], 0, 1), 0);
    ASSERT_EQ(writeAll("model.stp"), 1);
    const BareRead bare = bareRead(pathOf("model.stp"));
    EXPECT_EQ(bare.solids, 3);
    // Six faces of the box, three of the cylinder (its side and two ends) and one of the sphere.
    EXPECT_EQ(bare.faces, 6 + 3 + 1);
    const double total = kBoxVolume + kCylinderVolume + kSphereVolume;
    // The tolerance is relative: the total is about 1610.3, so the sum may be off by about 0.0016.
    EXPECT_NEAR(bare.volume, total, total * 1e-6);
    // Only free edges are counted here: the box alone has twelve edges of its own, and they are
    // not in this number. The vertex count below likewise leaves out the corners of the solids.
    EXPECT_EQ(bare.edges, 3) << "the three curves";
    EXPECT_EQ(bare.vertices, 1) << "the point";

    // The document is emptied first, so that what live() finds afterwards can only have come from
    // the file.
    thelist->FreeList(1);
    // Repair is off, so the bodies compared are the ones the translator made and not healed
    // copies.
    ASSERT_EQ(readWith("model.stp", 0), 1);
    const std::vector<EntData*> solids = live(ENT_SOLID);
    ASSERT_EQ(solids.size(), 3u);
    const double volumes[3] = {kBoxVolume, kCylinderVolume, kSphereVolume};
    const int faces[3] = {6, 3, 1};
    const RGB8 colours[3] = {kRed, kViolet, kGreen};
    // The solids are expected back in the order in which model() inserted them, which lets the
    // three arrays be matched by index.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(volume(solids[i]), volumes[i], volumes[i] * 1e-6) << i;
        EXPECT_EQ(faceCount(solids[i]), faces[i]) << i;
        EXPECT_EQ(solids[i]->Color(), colours[i]) << i;
    }
    const std::vector<EntData*> curves = live(ENT_NONE);
    ASSERT_EQ(curves.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        double l = 0;
        ASSERT_NE(GEI_GetCurveLength(curves[i], 0, &l, 0, 1), 0);
        EXPECT_NEAR(l, length[i], 1e-6) << i;
    }
    // Index 1 is the arc, the one blue curve; the line before it is green and the spline after it
    // cyan.
    EXPECT_EQ(curves[1]->Color(), kBlue);
    const std::vector<EntData*> points = live(ENT_POINT);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0]->GetPts(0).x, 7, 1e-9);
    EXPECT_NEAR(points[0]->GetPts(0).y, 8, 1e-9);
    EXPECT_NEAR(points[0]->GetPts(0).z, 9, 1e-9);
}

TEST_F(StepExchangeTest, FixturesWrittenByBareOcctComeInWithTheirFacesAndVolumes)
{
    // The solids and faces are totals over the whole file. The filleted cube shows how such a
    // number comes about: 6 flat faces, 12 rounded edges and 8 rounded corners make 26.
    struct Case {
        const char* name;
        step_occt::Fixture fixture;
        size_t solids;
        int faces;
    } cases[] = {
        {"plate.stp", step_occt::Fixture::HolePlate, 1, 490},
        {"rounded.stp", step_occt::Fixture::FilletedCube, 1, 26},
        {"hundred.stp", step_occt::Fixture::HundredSolids, 100, 450},
    };
    for (const Case& c : cases) {
        // writeFixture returns the volume of what it wrote, which then serves as the expected
        // value; a result of zero or less counts as a fixture that was not written.
        const double want = step_occt::writeFixture(c.fixture, pathOf(c.name));
        ASSERT_GT(want, 0) << c.name;
        // Without this the solids of the case before would be added to the counts of this one.
        thelist->FreeList(1);
        ASSERT_EQ(readWith(c.name, 0), 1) << c.name;
        const std::vector<EntData*> solids = live(ENT_SOLID);
        EXPECT_EQ(solids.size(), c.solids) << c.name;
        int faces = 0;
        double v = 0;
        for (EntData* s : solids) {
            faces += faceCount(s);
            v += volume(s);
        }
        EXPECT_EQ(faces, c.faces) << c.name;
        EXPECT_NEAR(v, want, want * 1e-6) << c.name;
    }
}

TEST_F(StepExchangeTest, ABodyWhoseOnlyColourIsOnAFaceComesInInThatColour)
{
    // One face of the six gets the colour (1, 0.5, 0) and the body itself none, so the solid can
    // take its colour only from that face.
    ASSERT_TRUE(step_occt::writeBoxWithOneColouredFace(pathOf("face.stp"), 1, 0.5, 0));
    ASSERT_EQ(readWith("face.stp", 0), 1);
    const std::vector<EntData*> solids = live(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(faceCount(solids[0]), 6);
    const RGB8 colour = solids[0]->Color();
    EXPECT_EQ(colour.red, 255);
    // Half of 255 is 127.5, which no byte can hold, so either neighbour is accepted.
    EXPECT_NEAR(colour.green, 128, 1);
    EXPECT_EQ(colour.blue, 0);
}

TEST_F(StepExchangeTest, OcctsOwnColourReaderFindsEveryRootOfAnExportInItsColour)
{
    // A cut leaves a compound holding its one solid, and a body of two boxes
    // is a compound of two: neither maps to a styled item of its own.
    struct Case {
        // Each row is both the input and the expected result. The bodies and curves below are
        // inserted in the order of the rows and the roots are compared by index, so a new row
        // needs its insertion at the same place.
        const char* what;
        int solids, edges, vertices;
        RGB8 colour;
    } cases[] = {
        {"a box", 1, 0, 0, kRed},
        {"a drilled block", 1, 0, 0, kViolet},
        {"two boxes in one body", 2, 0, 0, kBlue},
        {"a line", 0, 1, 0, kGreen},
        {"a point", 0, 0, 1, kCyan},
    };
    solid(test_bodies::box(1, 2, 3), cases[0].colour);
    solid(test_bodies::drilledBlock(), cases[1].colour);
    solid(test_bodies::twoBoxes(), cases[2].colour);
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{3, 4, 0}, &line), 0);
    insert(line, cases[3].colour);
    PointClass* point = nullptr;
    ASSERT_EQ(kx_Point(Pt3D{7, 8, 9}, &point), 0);
    insert(point, cases[4].colour);
    ASSERT_EQ(writeAll("roots.stp"), 1);

    const step_occt::ColouredRoots read = step_occt::colouredRoots(pathOf("roots.stp"));
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.products, int(std::size(cases))) << "a product each, the two boxes one, not an assembly";
    const std::vector<step_occt::ColouredRoot>& roots = read.roots;
    // The sizes must agree before the loop, since it indexes cases by the number of roots read.
    ASSERT_EQ(roots.size(), std::size(cases));
    for (size_t i = 0; i < roots.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(roots[i].solids, c.solids);
        // Both boxes of the two-box body must carry the colour, so a colour found on the compound
        // alone would not be enough.
        EXPECT_EQ(roots[i].colouredSolids, c.solids);
        EXPECT_EQ(roots[i].edges, c.edges);
        EXPECT_EQ(roots[i].vertices, c.vertices);
        const std::array<int, 3> want = {c.colour.red, c.colour.green, c.colour.blue};
        // The list is compared with one of a single entry, so a root without a colour fails, and
        // so does a root with a second one.
        EXPECT_EQ(roots[i].colours, (std::vector<std::array<int, 3>>{want}));
    }
}

TEST_F(StepExchangeTest, TheHeaderNamesTheSchemaTheFileTheUserAndTheProgram)
{
    solid(test_bodies::box(1, 1, 1), kRed);
    testing_support::ScopedPrefs store;
    store->userName = "Ada Lovelace";
    store->userCompany = "Analytical Engines";
    // The pass without preferences sets the global pointer to null to reach the fallback names.
    // The pointer is kept here because it has to be put back after each write.
    UserPrefs* own = prefs;
    for (bool withPrefs : {true, false}) {
        prefs = withPrefs ? own : nullptr;
        const short written = writeAll("header.stp");
        // This comes before the ASSERT on purpose: a failed ASSERT returns at once, and the global
        // would then stay null for whatever runs next.
        prefs = own;
        ASSERT_EQ(written, 1);
        const step_occt::Header header = step_occt::readHeader(pathOf("header.stp"));
        ASSERT_TRUE(header.read);
        // The description is not spelled out in the test: it is taken from STEP_Header for the
        // same name, checked to be non-empty, and used again to build the expected authorisation.
        const StepHeader made = STEP_Header(specFor("header.stp"));
        EXPECT_EQ(header.schema, "CONFIG_CONTROL_DESIGN");
        // The box's colour is a style, whose schema the header names too.
        EXPECT_EQ(header.schemas, (std::vector<std::string>{"CONFIG_CONTROL_DESIGN", "SHAPE_APPEARANCE_LAYER_MIM"}));
        EXPECT_EQ(header.name, "header.stp");
        EXPECT_EQ(header.author, withPrefs ? "Ada Lovelace" : "unknown author");
        EXPECT_EQ(header.organisation, withPrefs ? "Analytical Engines" : "unknown organization");
        EXPECT_EQ(header.originatingSystem, "Tovrel, Incorporated");
        EXPECT_EQ(header.preprocessor, "Kestro STEP translator");
        EXPECT_EQ(header.implementationLevel, "Build 877");
        EXPECT_EQ(header.description, made.description);
        EXPECT_FALSE(made.description.empty());
        EXPECT_EQ(header.authorisation, made.description + " BY TOVREL, INCORPORATED");
    }
}

// A file written through a temporary one, as Save As and the export
// dialogs write, names the file asked for, not the temporary file; a file
// written directly names itself.
TEST_F(StepExchangeTest, TheHeaderNamesTheFileAskedForThroughATemporaryFile)
{
    solid(test_bodies::box(1, 1, 1), kRed);
    FileNameSpec target = specFor("Asked For.stp");
    ASSERT_EQ(FILE_WriteTheFile(target, qozSTEPFilterC::kStepType, 2), 1);
    EXPECT_EQ(step_occt::readHeader(pathOf("Asked For.stp")).name, "Asked For.stp");
    // The name asked for is held in program-wide state during the write. If it stayed behind, the
    // direct write that follows would put "Asked For.stp" in its own header.
    EXPECT_TRUE(FILE_WriteTarget().empty()) << "named while the write runs only";
    ASSERT_EQ(writeAll("direct.stp"), 1);
    EXPECT_EQ(step_occt::readHeader(pathOf("direct.stp")).name, "direct.stp");
}

// The translator doubles: each hands over one body.
BODY* gHanded = nullptr;
// Ignores both names and the progress function and reports success through a default outcome, so
// what is tested is only what happens to the body after the translation.
outcome handOne(std::vector<ENTITY*>& list, const char*, const char*, XlateProgressFn)
{
    list.push_back(gHanded);
    return outcome{};
}
// Counts the calls of countingHeal. It is never reset by the fixture, so a test sets it to zero
// before the read it wants to count.
int gHeals = 0;
// Still does the real healing; only the count is added, so the repaired bodies can be checked as
// real ones.
short countingHeal(const std::vector<BODY*>& bodies, std::vector<BODY*>& result, const StitchOptions& options)
{
    ++gHeals;
    return GEI_HealBody(bodies, result, options);
}

TEST_F(StepExchangeTest, AutoRepairTakesAGoodBodyAsItIsAndHealsABadOneByCopy)
{
    STEP_Translator().read = handOne;
    STEP_Translator().heal = countingHeal;
    // The double never looks into the file, so any content does; the file is there only to give
    // the read an existing name.
    std::ofstream(pathOf("any.stp")) << "x";
    gHeals = 0;
    gHanded = test_bodies::box(2, 2, 2);
    ASSERT_EQ(readWith("any.stp", 1), 1);
    EXPECT_EQ(gHeals, 0) << "a body that passes the check is not healed";
    ASSERT_EQ(live(ENT_SOLID).size(), 1u);
    // The same pointer shows that the good body went into the document itself and was not replaced
    // by a copy.
    EXPECT_EQ(GEI_GetEntity(live(ENT_SOLID)[0]), gHanded);

    thelist->FreeList(1);
    BODY* bad = test_bodies::boxWithReversedFace(2);
    // GEI_CheckEntity returns 0 for a body that fails and another value for one that passes, the
    // reverse of an error code.
    ASSERT_EQ(GEI_CheckEntity(bad), 0) << "the fixture fails the check";
    // STEP_RepairBody takes the pointer by reference and may change it, so bad keeps the old
    // address for comparison. After a successful repair that address may be compared but no longer
    // followed.
    ENTITY* body = bad;
    ASSERT_TRUE(STEP_RepairBody(body));
    EXPECT_NE(body, bad) << "the healed copy replaces the body, whose old one is freed";
    EXPECT_NE(GEI_CheckEntity(body), 0);
    // The repaired body never entered the document, so the test has to free it.
    api_del_entity(body);

    // A healer that claims success with a body that still fails the check
    // replaces nothing.
    STEP_Translator().heal = [](const std::vector<BODY*>&, std::vector<BODY*>& result, const StitchOptions&) -> short {
        result.push_back(test_bodies::boxWithReversedFace(2));
        return 1;
    };
    bad = test_bodies::boxWithReversedFace(2);
    body = bad;
    EXPECT_FALSE(STEP_RepairBody(body));
    // After a failed repair the pointer is unchanged and the old body is still alive, so it is the
    // one freed on the next line.
    EXPECT_EQ(body, bad);
    api_del_entity(body);
    // The counting healer has to go back in before the full read below, which would otherwise meet
    // the healer that repairs nothing.
    STEP_Translator().heal = countingHeal;

    gHeals = 0;
    gHanded = test_bodies::boxWithReversedFace(2);
    ASSERT_EQ(readWith("any.stp", 1), 1);
    // At least one call is asked for, not an exact number, so the repair may try more than once.
    EXPECT_GE(gHeals, 1);
    const std::vector<EntData*> solids = live(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NE(GEI_CheckEntity(GEI_GetEntity(solids[0])), 0);
    double v = 0;
    EXPECT_EQ(GEI_ClosedVolume(solids[0], &v), 1);
    // A closed box of 2 x 2 x 2 has the volume 8. Together with the result 1 above it shows that
    // the reversed face was turned back and the body closed.
    EXPECT_NEAR(v, 8, 8e-6);
}

// Kernel entities of kinds that are not converted.
class LoneStepTopology : public ENTITY {
public:
    explicit LoneStepTopology(KernelKind kind) : ENTITY(kind) {}
    BODY* Owner() override { return nullptr; }
};

TEST_F(StepExchangeTest, KindsThatAreNotConvertedRaiseOneSummaryAlert)
{
    STEP_Translator().read = [](std::vector<ENTITY*>& list, const char*, const char*, XlateProgressFn) {
        for (KernelKind k : {KernelKind::Wire, KernelKind::Shell, KernelKind::Shell, KernelKind::Coedge})
            list.push_back(new LoneStepTopology(k));
        return outcome{};
    };
    // The two halves of a read are called one after the other here, without STEP_Read, so the test
    // keeps the entity list and can look at the notes of the conversion alone.
    std::vector<ENTITY*> entities;
    FileNameSpec spec = specFor("topology.stp");
    ASSERT_EQ(STEP_ReadKernelList(spec, entities), 1);
    // Cleared between reading and converting, so that the count of one below belongs to the
    // conversion only.
    script.notes.clear();
    STEP_ConvertKernelList(entities, 0);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].second, ISTR_Text(3998));
    // Four entities of three kinds share one note. The two shells are counted together, and the
    // text is searched without a plural ending, so "2 shell" matches with or without one.
    EXPECT_NE(script.notes[0].first.find("2 shell"), std::string::npos) << script.notes[0].first;
    EXPECT_EQ(liveCount(), 0);
    // The conversion made nothing of these entities and did not take them over, so they are still
    // the test's to delete.
    for (ENTITY* e : entities) delete e;
}

TEST_F(StepExchangeTest, ABodyThatCannotBeWrappedBecomesASolidOfSubKindSixteen)
{
    STEP_Translator().read = handOne;
    std::ofstream(pathOf("bare.stp")) << "x";
    // A body without any content: it still becomes an entity of the document, marked by its
    // sub-kind, and the entity holds this very body.
    gHanded = test_bodies::emptyBody();
    ASSERT_EQ(readWith("bare.stp", 0), 1);
    const std::vector<EntData*> solids = live(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->m_flags.subType, 16);
    EXPECT_EQ(GEI_GetEntity(solids[0]), gHanded);
}

TEST_F(StepExchangeTest, EmptyRandomAndTruncatedFilesAreRefusedWithTheDocumentAsItWas)
{
    solid(test_bodies::box(1, 1, 1), kRed);
    ASSERT_EQ(writeAll("whole.stp"), 1);
    std::ifstream in(pathOf("whole.stp"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string random;
    // The bytes come from a formula and not from a random generator, so a failure can be repeated.
    // They lie between 0 and 250: the first is 13, the second (7919 + 13) % 251 = 151.
    for (int i = 0; i < 4000; ++i) random += char((i * 7919 + 13) % 251);
    const long before = liveCount();
    // expectRefused makes its checks in a function of its own, so a fatal failure there has to be
    // passed on to stop this test.
    ASSERT_NO_FATAL_FAILURE(
        expectRefused({{"empty.stp", ""}, {"random.stp", random}, {"cut.stp", whole.substr(0, whole.size() / 2)}},
                      before, [this](const std::string& name) { return readWith(name, 1); }));
}

TEST_F(StepExchangeTest, AReadTheUserStopsEndsWithoutAMessageAndLeavesTheDocumentAsItWas)
{
    solid(test_bodies::box(1, 1, 1), kRed);
    const long before = liveCount();
    // The double answers as an interrupted translation does: an error code, but one that must not
    // raise an alert as other failures would.
    STEP_Translator().read = [](std::vector<ENTITY*>&, const char*, const char*, XlateProgressFn) {
        return outcome{KERR_INTERRUPTED, "stopped"};
    };
    std::ofstream(pathOf("long.stp")) << "x";
    kernelAlerts().clear();
    EXPECT_EQ(readWith("long.stp", 0), 0);
    EXPECT_EQ(liveCount(), before);
    // The message reads the first alert, which exists just when the check fails; gtest evaluates
    // the streamed text only then.
    EXPECT_TRUE(kernelAlerts().empty()) << kernelAlerts()[0];
}

// An AP242 box whose annotations OCCT cannot type comes in as its solid
// without a word; with a second part of an empty shell the box comes in and
// a note says a part and a body were left out.
TEST_F(StepExchangeTest, APartTheTransferMakesNothingOfIsLeftOutWithANote)
{
    // Static, because the hook is a lambda without captures and can reach only variables of static
    // storage. It therefore outlives each pass and is cleared for every file.
    static std::vector<std::string> notes;
    // The hooks are program-wide, so the whole set is kept here and put back at the end.
    const FileCommandHooks saved = FILECMD_Hooks();
    FILECMD_Hooks().note = [](const char* text, const char*) { notes.push_back(text); };
    for (const char* name : {"box_ap242_untyped_pmi.stp", "box_ap242_untyped_pmi_empty_part.stp"}) {
        SCOPED_TRACE(name);
        notes.clear();
        thelist->FreeList(1);
        // The file is copied into the test's folder because readWith looks names up there;
        // overwriting lets a copy left from an earlier run be replaced.
        std::filesystem::copy_file(std::string(KESTRO_TEST_DATA) + "/exchange/step/" + name, pathOf(name),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(readWith(name, 0), 1);
        EXPECT_EQ(live(ENT_SOLID).size(), 1u);
        // The file name decides what is expected: the one with the empty part must give one note,
        // the other none.
        if (std::string(name).find("empty_part") == std::string::npos) {
            EXPECT_TRUE(notes.empty()) << notes[0];
        } else {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_NE(notes[0].find("1 of 2 parts"), std::string::npos) << notes[0];
        }
    }
    FILECMD_Hooks() = saved;
}

// A STEP read reports its progress under the STEP text, through a
// progress function of its own (not the IGES translator's).
TEST_F(StepExchangeTest, TheProgressOfAReadSaysStep)
{
    // Static for the same reason as a hook's target: the double has no captures. It keeps the
    // progress function for the checks after the read.
    static XlateProgressFn given = nullptr;
    STEP_Translator().read = [](std::vector<ENTITY*>&, const char*, const char*, XlateProgressFn progress) {
        given = progress;
        int abort = 1;
        // Calls the function once halfway, as a translator would, to show that it can be called
        // during a read; abort goes in as a variable because the function may change it.
        if (progress != nullptr) progress(0.5, abort);
        return outcome{KERR_INTERRUPTED, "stopped"};
    };
    std::ofstream(pathOf("long.stp")) << "x";
    EXPECT_EQ(readWith("long.stp", 0), 0);
    ASSERT_NE(given, nullptr);
    EXPECT_NE(given, &ProgressCallBack) << "the IGES translator's progress";
    // The fraction becomes a whole percentage: 0.5 gives 50% and 0.25 gives 25%. The first
    // argument chooses between the reading and the writing text.
    EXPECT_EQ(STEP_ProgressText(true, 0.5), "Reading the STEP file: 50%");
    EXPECT_EQ(STEP_ProgressText(false, 0.25), "Writing the STEP file: 25%");
}

TEST_F(StepExchangeTest, TextsAloneWriteNothingAndNoFile)
{
    auto* text = new TextClass(Pt3D(0, 0, 0));
    thelist->Insert(text);
    script.notes.clear();
    // Nothing in the document can be written as geometry, so the write returns 0 with a note and
    // must not leave an empty file behind.
    EXPECT_EQ(writeAll("texts.stp"), 0);
    EXPECT_FALSE(std::filesystem::exists(pathOf("texts.stp")));
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, ISTR_Text(6505));
}

// A part hidden with its layer, as a drawing sheet leaves it, is not
// written, nor is what lies on the sheet's layers (its border, title block
// and the dimensions drawn on it): the export writes no file and says that
// the parts are hidden; a line of the model that shows goes out beside the
// note. With the part shown, the part alone goes out, without a note.
TEST_F(StepExchangeTest, AnExportWhileOnlyTheSheetShowsWritesNoFileAndSaysThePartsAreHidden)
{
    ASSERT_NE(layerlist, nullptr);
    const uint16_t sheet = layerlist->AddLayerUser("Sheet 1", 0, 0, 1);
    // The title block's layer is created under the sheet's id, and the border lines go on this
    // layer and not on the sheet's own. The export has to leave out layers below a sheet as well.
    const uint16_t titleBlock = layerlist->AddLayerUser("Title Block 1", sheet, 0);
    ASSERT_NE(titleBlock, LAYER_None);
    EntData* part = solid(test_bodies::box(1, 2, 3), kRed);
    part->m_flags.shown = 0;
    for (const auto& [a, b] : {std::pair{Pt3D(0, 0, 0), Pt3D(11, 0, 0)}, {Pt3D(11, 0, 0), Pt3D(11, 8.5, 0)}}) {
        LineClass* border = nullptr;
        ASSERT_EQ(kx_Line(a, b, &border), 0);
        insert(border, kGreen)->SetLayerId(titleBlock);
    }
    script.notes.clear();
    EXPECT_EQ(writeAll("sheet.stp"), 0);
    EXPECT_FALSE(std::filesystem::exists(pathOf("sheet.stp"))) << "the sheet's lines were written";
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, ISTR_Text(6508));
    EXPECT_EQ(script.notes[0].second, ISTR_Text(6509));

    // This line gets no sheet layer, so it counts as part of the model and is enough for a file to
    // be written, while the hidden part still brings its note.
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{1, 0, 0}, &line), 0);
    insert(line, kGreen);
    script.notes.clear();
    ASSERT_EQ(writeAll("line.stp"), 1);
    const BareRead lineOnly = bareRead(pathOf("line.stp"));
    EXPECT_EQ(lineOnly.solids, 0);
    EXPECT_EQ(lineOnly.edges, 1) << "the model's line alone";
    ASSERT_EQ(script.notes.size(), 1u) << "the line went out, the part did not";
    EXPECT_EQ(script.notes[0].first, ISTR_Text(6508));

    // The line is only flagged as deleted and stays in the list, which is enough to keep it out of
    // the next export.
    line->m_flags.deleted = 1;
    part->m_flags.shown = 1;
    script.notes.clear();
    ASSERT_EQ(writeAll("model.stp"), 1);
    const BareRead model = bareRead(pathOf("model.stp"));
    EXPECT_EQ(model.solids, 1);
    EXPECT_EQ(model.edges, 0) << "a line of the sheet went out";
    EXPECT_TRUE(script.notes.empty());
    line->m_flags.deleted = 0;
}

TEST_F(StepExchangeTest, AGroupWritesEveryUndeletedMemberAndFollowsNestedGroups)
{
    LineClass *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{1, 0, 0}, &a), 0);
    ASSERT_EQ(kx_Line(Pt3D{0, 1, 0}, Pt3D{1, 1, 0}, &b), 0);
    ASSERT_EQ(kx_Line(Pt3D{0, 2, 0}, Pt3D{1, 2, 0}, &c), 0);
    ASSERT_EQ(kx_Line(Pt3D{0, 3, 0}, Pt3D{1, 3, 0}, &d), 0);
    auto* inner = new GroupClass();
    auto* outer = new GroupClass();
    for (EntData* e : std::initializer_list<EntData*>{a, b, c, d, inner, outer}) thelist->Insert(e);
    GROUP_AddMember(inner, b);
    GROUP_AddMember(inner, c);
    GROUP_AddMember(outer, a);
    GROUP_AddMember(outer, d);
    // The outer group now holds a, d and the inner group, which holds b and c. With a hidden and d
    // deleted, the gathering gets a, b and c: three entities, and the nested group itself is not
    // one of them.
    GROUP_AddMember(outer, inner);
    a->m_flags.shown = 0;  // hidden, still written
    d->m_flags.deleted = 1;
    IgesGathering gathering;
    // The callback is called directly, without a write, so the result shows what is gathered
    // before anything is converted.
    EXPECT_EQ(step_GetGroupEntsCB(outer, &gathering), 1);
    EXPECT_EQ(gathering.out.size(), 3u);
    d->m_flags.deleted = 0;
}

TEST_F(StepExchangeTest, APolygonGoesOutAsItsSegmentsWithoutTouchingTheDocument)
{
    auto* polygon = new PolyClass();
    polygon->Kind(5);  // through its own points
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)};
    polygon->AssignPts(corners, 4);
    // The order counts: the kind and the points are set before Regen, and the display points are
    // worked out last, because the number of edges expected below is taken from them.
    polygon->Regen();
    polygon->CalcDisplayPts(0, 0);
    insert(polygon, kBlue);
    const long points = polygon->NumDisplayPts();
    ASSERT_GE(points, 4);
    const long before = liveCount();
    ASSERT_EQ(writeAll("polygon.stp"), 1);
    // Neighbouring points share a segment, so n display points give n - 1 edges; five points, for
    // example, would give four.
    EXPECT_EQ(bareRead(pathOf("polygon.stp")).edges, points - 1) << "a segment per pair of display points";
    EXPECT_EQ(liveCount(), before) << "no segment entered the document";
}

TEST_F(StepExchangeTest, SelectedOnlyWritesTheSelection)
{
    solid(test_bodies::box(1, 2, 3), kRed);
    EntData* picked = solid(test_bodies::cylinder(), kViolet);
    picked->m_flags.SetSelected(1);
    ASSERT_EQ(writeAll("selected.stp", 3), 1);
    const BareRead bare = bareRead(pathOf("selected.stp"));
    EXPECT_EQ(bare.solids, 1);
    // Three faces identify the cylinder; the box that was not selected would have six.
    EXPECT_EQ(bare.faces, 3);
}

// Whatever else shows beside a part, the model goes out as the last solid
// of its chain alone: not the body a later feature was built on (left shown
// and unowned, as the feature tree's preview leaves it), not the part's
// history container showing its copy, not a drawing view's copy of the
// body on the sheet; a profile it was made from, a construction line and a
// view's curve stay out too, a free line goes out. A selection goes out as
// it was picked, its profile too.
TEST_F(StepExchangeTest, TheModelGoesOutAsEachPartsLastSolidAloneWhateverElseShows)
{
    EntData* base = solid(test_bodies::box(1, 2, 3), kRed);
    EntData* last = solid(test_bodies::box(2, 2, 2), kRed);
    // This history link makes the first box the earlier state of the second, and it is the reason
    // the first stays out of the file although it still shows.
    LINK_AddPCLink(base, last, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    EntData* container = solid(test_bodies::box(2, 2, 2), kRed);
    container->m_flags.SetSubType(53);
    EntData* onSheet = solid(test_bodies::box(4, 4, 4), kRed);
    onSheet->m_flags.owningViewId = 77;
    // EXPECT is used because the lambda returns a value, and a fatal ASSERT can only stand where
    // nothing is returned. The entity is handed back so that a caller can flag or link it.
    auto line = [&](Pt3D a, Pt3D b) {
        LineClass* l = nullptr;
        EXPECT_EQ(kx_Line(a, b, &l), 0);
        return insert(l, kGreen);
    };
    LineClass* profile = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LINK_AddPCLink(profile, last, LINK_PROFILE, 0, LINK_CLASS_ORDINARY);
    line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0))->m_flags.SetSubType(LINE_SUBKIND_CONSTRUCTION);
    line(Pt3D(0, 9, 0), Pt3D(1, 9, 0))->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
    line(Pt3D(0, 5, 0), Pt3D(3, 5, 0));
    ASSERT_EQ(writeAll("model.stp"), 1);
    const BareRead all = bareRead(pathOf("model.stp"));
    EXPECT_EQ(all.solids, 1);
    // The volume tells which solid went out: the earlier box has 6 and the one on the sheet 64.
    // The container's copy also has 8, so it is the count of one above that rules it out.
    EXPECT_NEAR(all.volume, 8, 8e-6);
    EXPECT_EQ(all.edges, 1) << "the free line alone";
    // The same document is now written by selection. The profile that stayed out before goes out
    // this time, and the free line, which is not selected, does not.
    last->m_flags.SetSelected(1);
    profile->m_flags.SetSelected(1);
    ASSERT_EQ(writeAll("picked.stp", 3), 1);
    const BareRead picked = bareRead(pathOf("picked.stp"));
    EXPECT_EQ(picked.solids, 1);
    EXPECT_EQ(picked.edges, 1) << "the picked profile";
}

TEST_F(StepExchangeTest, AnExportLeavesTheDocumentAsItWasAndPreparesTheWriterOnce)
{
    model();
    // Ids and colours are collected in list order, so the comparison at the end also notices
    // entities that were added, removed or moved.
    std::vector<long> ids;
    std::vector<RGB8> colours;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        ids.push_back(el->Data()->m_flags.id);
        colours.push_back(el->Data()->Color());
    }
    ASSERT_EQ(writeAll("first.stp"), 1);
    const std::string cube = FILE_BuildUserTempFile("step_write.stp");
    // The cube stays as the program's first write made it: it is never
    // written again (a new write would replace the file). When an earlier
    // test of this program already prepared the writer elsewhere, no write
    // here makes one at all.
    struct stat made {};
    const bool prepared = ::stat(cube.c_str(), &made) == 0;
    ASSERT_EQ(writeAll("second.stp"), 1);
    struct stat again {};
    ASSERT_EQ(::stat(cube.c_str(), &again) == 0, prepared) << "no second preparation cube";
    if (prepared) {
        // Both the inode and the time are compared, because a file replaced by a new one changes
        // its inode, while one written again in place keeps the inode and changes its time.
        EXPECT_EQ(again.st_ino, made.st_ino) << "no second preparation cube";
        EXPECT_EQ(again.st_mtim.tv_sec, made.st_mtim.tv_sec);
        EXPECT_EQ(again.st_mtim.tv_nsec, made.st_mtim.tv_nsec);
    }
    EXPECT_TRUE(std::filesystem::exists(FILE_BuildUserTempFile("STEPWrite.LOG")));
    std::vector<long> after;
    std::vector<RGB8> coloursAfter;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        after.push_back(el->Data()->m_flags.id);
        coloursAfter.push_back(el->Data()->Color());
    }
    EXPECT_EQ(after, ids);
    EXPECT_EQ(coloursAfter, colours);
}

TEST_F(StepExchangeTest, TheFilterImportsIntoOneUndoCommandAndRefusesWithoutOpeningAnything)
{
    solid(test_bodies::box(1, 2, 3), kRed);
    ASSERT_EQ(writeAll("box.stp"), 1);
    // The box is in the file by now, so the document is emptied; the solid found after the import
    // can then only be the imported one.
    thelist->FreeList(1);
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D{0, 0, 0}, Pt3D{1, 0, 0}, &line), 0);
    thelist->Insert(line);
    qozSTEPFilterC filter(nullptr, nullptr);
    filter.optionFlag = 1;
    FileNameSpec spec = specFor("box.stp");
    ASSERT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(live(ENT_SOLID).size(), 1u);
    // A single undo has to take back the whole import. The line was inserted before it and must
    // survive, which shows that the undo reaches no further than the import.
    UNDO_UndoCmd(0);
    EXPECT_EQ(live(ENT_SOLID).size(), 0u);
    EXPECT_EQ(live(ENT_NONE).size(), 1u) << "the line drawn before stays";
    std::ofstream(pathOf("bad.stp")) << "not a step file";
    FileNameSpec bad = specFor("bad.stp");
    // Counted after the undo and just before the refused import, so the comparison covers that
    // import alone.
    const long before = liveCount();
    EXPECT_EQ(filter.Import(&bad), 0);
    EXPECT_EQ(liveCount(), before);
}

}  // namespace

namespace {

// The STEP filter on the import and export dialog's formats page.
class StepFilterPageTest : public StepExchangeTest {
protected:
    // Picks the STEP format by its file pattern, which must match the text in the dialog exactly,
    // and returns the filter; callers check the result for null before they use it.
    static qozSTEPFilterC* openStep(qozImportExportDlgC& dialog)
    {
        return openFormat<qozSTEPFilterC>(dialog, "*.STP, *.STEP");
    }
};

TEST_F(StepFilterPageTest, TheImportPageShowsTheRepairBoxOnByDefaultAndKeepsWhatOKTakes)
{
    {
        // The inner block ends the first dialog before the second is opened, so the value found
        // there must come from the stored settings. The second argument is 1 for the import dialog
        // and 0 for the export one.
        qozImportExportDlgC dialog(nullptr, 1, 0, 0);
        qozSTEPFilterC* filter = openStep(dialog);
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->RepairBox(), nullptr);
        char text[128] = {};
        filter->RepairBox()->GetText(text, sizeof text - 1);
        EXPECT_EQ(std::string(text), ISTR_Text(3212));
        EXPECT_NE(filter->RepairBox()->IsVisible(), 0);
        EXPECT_EQ(filter->RepairBox()->IsChecked(), 1) << "on without a stored setting";
        // Unchecking alone is not the end of it: OK carries the box over into autoRepair, and
        // SaveSettings then stores that value for the next dialog.
        filter->RepairBox()->SetChecked(0);
        press(dialog, SYS_OID_OK);
        EXPECT_EQ(filter->autoRepair, 0);
        filter->SaveSettings();
    }
    qozImportExportDlgC again(nullptr, 1, 0, 0);
    qozSTEPFilterC* filter = openStep(again);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->autoRepair, 0) << "the stored setting";
    EXPECT_EQ(filter->RepairBox()->IsChecked(), 0);
    // The export page has no options.
    qozImportExportDlgC exportDialog(nullptr, 0, 0, 0);
    qozSTEPFilterC* writer = openStep(exportDialog);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->RepairBox(), nullptr);
}

}  // namespace
