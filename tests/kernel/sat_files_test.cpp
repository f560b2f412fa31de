/*
 * Checks the import and export of SAT files against the document's entity list. The fixture points
 * `thelist` at a list of its own and installs makers that produce `TestEntity` objects, so what a
 * read inserts can be walked and counted. Texts from the fixtures header go to a temporary folder,
 * come in through the document's reader and are measured as OCCT shapes. Exported files are read
 * back both raw, in the file's units, and through the document's reader, in inches. The list, the
 * makers and the upcalls are globals, so the fixture sets them before a test and resets them
 * afterwards.
 */
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/upcalls.h"
#include "entities/core/entity_list.h"
#include "kernel_test_support.h"
#include "sat_fixtures.h"
#include "support/scoped_prefs.h"

using namespace sat_fixtures;

namespace {

int g_reports = 0;

class SatFiles : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // Kept so that `TearDown` can put the global pointer back; without that it would dangle
        // once the fixture and its `list` are destroyed.
        m_savedList = thelist;
        thelist = &list;
        // The reader asks these makers for new entities. The lambda for points ignores the
        // position it is given, since these tests look at bodies.
        KernelEntityMakers& m = KERNEL_EntityMakers();
        m.newSolid = []() -> EntData* { return new TestEntity(ENT_SOLID); };
        m.newSurface = []() -> EntData* { return new TestEntity(ENT_FREEFORM_SURFACE); };
        m.newKernelCurve = []() -> EntData* { return new TestEntity(ENT_KERNEL_CURVE); };
        m.newPoint = [](const Pt3D&) -> EntData* { return new TestEntity(ENT_POINT); };
        g_reports = 0;
        GEI_SetShowErrorDialog(0);
        // A fresh value clears hooks such as the `exportFlavor` one a test below installs.
        KERNEL_SatUpcalls() = SatUpcalls{};
    }
    void TearDown() override
    {
        // Emptied while `thelist` still points here and before the base class tears down, so the
        // entities go first.
        list.FreeList(1);
        thelist = m_savedList;
        // Back to default-constructed makers, not to whatever was installed before `SetUp`.
        KERNEL_EntityMakers() = KernelEntityMakers{};
        KERNEL_SatUpcalls() = SatUpcalls{};
        KernelTest::TearDown();
    }
    // Reads a file of the text through the document's reader.
    short read(const std::string& text)
    {
        // One fixed name, overwritten by the next read; the test of line ends counts on finding
        // just this file in the folder.
        const std::string path = dir.file("in.sat");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the reader opens it. Binary mode keeps CR and CR LF as given.
        std::ofstream(path, std::ios::binary) << text;
        FileNameSpec spec(path);
        return GEI_ReadSAT(spec, nullptr, 1, nullptr, 0);
    }
    // Collects the bodies in list order and passes over entities without one. The pointers are
    // borrowed from the entities, so fetch them again after a `FreeList`.
    std::vector<BODY*> bodies() const
    {
        std::vector<BODY*> out;
        for (EntListElement* e = list.GetFirst(); e; e = e->Next())
            if (BODY* b = KERNEL_EntityBody(e->Data())) out.push_back(b);
        return out;
    }
    EntListClass list;
    testing_support::TempDir dir;

private:
    EntListClass* m_savedList = nullptr;
};

}  // namespace

TEST_F(SatFiles, ReadingScalesBodiesFromTheFilesUnitsToInches)
{
    // The first number of the units line is millimetres per unit, and the list holds inches, so
    // lengths scale by units / 25.4. For "1" the cube's volume becomes (1 / 25.4)^3, about 6.1e-5.
    // "25.40005" counts as exactly an inch: scaled literally, the volume would be off by about
    // 5.9e-6, far beyond the 1e-12 allowed. "-1" is read as plain millimetres.
    const struct {
        const char* units;
        double scale;
    } cases[] = {{"1", 1 / 25.4}, {"25.4", 1}, {"25.40005", 1}, {"25", 25 / 25.4}, {"-1", 1 / 25.4}};
    for (const auto& c : cases) {
        list.FreeList(1);
        // Matching the tolerance along with the units confines the replacement to the header.
        ASSERT_EQ(read(replaced(cube(), "25.4 1e-06", std::string(c.units) + " 1e-06")), 1) << c.units;
        const std::vector<BODY*> b = bodies();
        ASSERT_EQ(b.size(), 1u) << c.units;
        EXPECT_NEAR(volume(KERNEL_Shape(b[0])), std::pow(c.scale, 3), 1e-12) << c.units;
        // The number is reported as the file has it, -1 and 25.40005 included, even where the
        // geometry used another factor.
        EXPECT_EQ(GEI_GetUnitScale(), std::stod(c.units)) << c.units;
    }
}

TEST_F(SatFiles, ReadingTakesEverySaveOfTheFileAndNothingFromAFileWithoutData)
{
    // Two complete texts in one file, the second with CR LF ends, so the reader must go on past
    // the first end marker.
    EXPECT_EQ(read(cube() + replaced(cube(), "\n", "\r\n")), 1);
    EXPECT_EQ(bodies().size(), 2u);
    list.FreeList(1);
    EXPECT_EQ(read(""), 0);
    EXPECT_EQ(read("700 0 1 0\n"), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SatFiles, WritingInMetresScalesCopiesAndLeavesTheDocumentsBodiesAlone)
{
    testing_support::ScopedPrefs scoped;
    scoped->unitGroup->UnitType = 6;
    // With 1000 mm per unit in the header, an inch is written as 0.0254. The box of 6000 cubic
    // inches must therefore read back raw as 6000 * 0.0254^3, about 0.0983.
    const struct {
        const char* what;
        TopoDS_Shape shape;
    } cases[] = {
        {"box", BRepPrimAPI_MakeBox(10, 20, 30).Shape()},
        {"cylinder", BRepPrimAPI_MakeCylinder(2, 5).Shape()},
        {"sphere", BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 4).Shape()},
    };
    for (const auto& c : cases) {
        list.FreeList(1);
        auto* solid = new TestEntity(ENT_SOLID);
        GEI_AssignBody(solid, KERNEL_MakeBody(c.shape), 0);
        list.Insert(solid);
        const double v = volume(c.shape);
        const std::string path = dir.file("out.sat");
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_EQ(GEI_WriteSAT(file, 1, 1, 4, 12, 0, list.Count(), 0, 1, 1, 0), 1) << c.what;
        std::fclose(file);
        const std::string text = testing_support::readFile(path);
        std::vector<std::string> lines;
        // Cuts off the first three lines. A last line without a newline runs to the end of the
        // text.
        for (size_t at = 0, next; at < text.size() && lines.size() < 3; at = next + 1) {
            next = text.find('\n', at);
            if (next == std::string::npos) next = text.size();
            lines.push_back(text.substr(at, next - at));
        }
        ASSERT_EQ(lines.size(), 3u) << c.what;
        EXPECT_EQ(lines[0].substr(0, 4), "700 ") << "the layout of 7.0 for version 12.0";
        EXPECT_EQ(lines[2].substr(0, 5), "1000 ") << lines[2];
        EXPECT_NEAR(volume(KERNEL_Shape(KERNEL_EntityBody(solid))), v, 1e-9 * v) << "the document's body is unchanged";
        // Copied by value now, because the list is emptied before the points are compared.
        const std::vector<Pt3D> before = [&] {
            std::vector<Pt3D> p;
            for (auto& h : KERNEL_EntityBody(solid)->data().vertexHandles) p.push_back(KERNEL_VertexPoint(h.get()));
            return p;
        }();
        // `ReadText` does no unit scaling, so this body is still in metres.
        auto r = kernel::sat::ReadText(text);
        BODY* back = onlyBody(r);
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_NEAR(volume(KERNEL_Shape(back)), v * std::pow(0.0254, 3), 1e-9 * v * std::pow(0.0254, 3)) << c.what;
        EXPECT_EQ(GEI_GetUnitScale(), 25.4) << "the header is put back";
        // Read back through the document's reader: equal in inches.
        list.FreeList(1);
        // Scaling by 1000 / 25.4 undoes the factor 0.0254, which brings the volume back to `v`.
        ASSERT_EQ(read(text), 1) << c.what;
        ASSERT_EQ(bodies().size(), 1u) << c.what;
        EXPECT_NEAR(volume(KERNEL_Shape(bodies()[0])), v, 1e-9 * v) << c.what;
        std::vector<Pt3D> after;
        for (auto& h : bodies()[0]->data().vertexHandles) after.push_back(KERNEL_VertexPoint(h.get()));
        ASSERT_EQ(after.size(), before.size()) << c.what;
        // The order of vertices may change on the way, so any point read back within 4e-8 will do.
        for (const Pt3D& p : before) {
            bool found = false;
            for (const Pt3D& q : after) found = found || near(p, q, 1e-9 * 40);
            EXPECT_TRUE(found) << c.what << " vertex " << p.x << " " << p.y << " " << p.z;
        }
    }
}

TEST_F(SatFiles, ReadEntFromSatGivesTheSolidOfAOneBodyFileAndZeroForTwoBodies)
{
    const std::string one = dir.file("one.sat"), two = dir.file("two.sat");
    std::ofstream(one, std::ios::binary) << cylinder();
    std::ofstream(two, std::ios::binary) << cube() + cylinder();
    EntData *solid = nullptr, *surface = nullptr, *curve = nullptr;
    FileNameSpec oneSpec(one), twoSpec(two);
    ASSERT_EQ(GEI_ReadEntFromSAT(&oneSpec, &solid, &surface, &curve), 1);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(surface, nullptr);
    EXPECT_NEAR(volume(KERNEL_Shape(KERNEL_EntityBody(solid))), M_PI, 1e-6);
    // The entity was handed to the caller and never entered the list, so `TearDown` would not free
    // it.
    delete solid;
    solid = nullptr;
    EXPECT_EQ(GEI_ReadEntFromSAT(&twoSpec, &solid, &surface, &curve), 0);
    EXPECT_EQ(solid, nullptr);
    // The same good file gives 0 when the surface and curve slots are left out.
    EXPECT_EQ(GEI_ReadEntFromSAT(&oneSpec, &solid), 0);
    EXPECT_EQ(list.Count(), 0) << "nothing inserted";
}

TEST_F(SatFiles, WriteSatGivesZeroWhenTheSaveFailsOrTheVersionIsTooOld)
{
    auto* solid = new TestEntity(ENT_SOLID);
    GEI_AssignBody(solid, makeBoxBody(), 0);
    list.Insert(solid);
    // This Linux device opens normally but fails writes for lack of space. Since stdio buffers a
    // short text, the failure may show only at a flush, and the 0 is expected before `fclose`.
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(GEI_WriteSAT(full, 1, 1, 1, 7, 0, 1, 0, 1, 0, 0), 0) << "unwritable stream";
    std::fclose(full);
    const std::string path = dir.file("old.sat");
    FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_EQ(GEI_WriteSAT(file, 1, 1, 1, 6, 0, 1, 0, 1, 0, 0), 0) << "version 6.0";
    std::fclose(file);
    // Opening with "w" already made the file, so it exists but must be empty: the version is
    // refused before any output.
    EXPECT_EQ(testing_support::readFile(path), "") << "nothing written";
}

TEST_F(SatFiles, TheSaveVersionFollowsTheExportFlavourAndTheOldFlavoursAreRefused)
{
    // Static, so that the lambda below can read it without a capture.
    static short flavour = 0;
    KERNEL_SatUpcalls().exportFlavor = [] { return flavour; };
    // The last two rows, 3 and 42, have no version of their own and fall to 7.0.
    const struct {
        short flavour;
        double version;
    } cases[] = {{0, 4.0}, {1, 5.0}, {2, 5.0}, {5, 6.0}, {6, 7.0}, {7, 8.0}, {8, 12.0}, {3, 7.0}, {42, 7.0}};
    for (const auto& c : cases) {
        flavour = c.flavour;
        unsigned major = 0, minor = 9;
        EXPECT_EQ(GEI_GetGEVersion(&major, &minor), c.version) << c.flavour;
        EXPECT_EQ(major, static_cast<unsigned>(c.version)) << c.flavour;
        // Versions from 7.0 up are accepted: flavour 5 gives 6.0 and is refused, flavour 6 gives
        // 7.0 and is taken.
        EXPECT_EQ(GEI_SetSATVersion(major, minor), c.version >= 7 ? 1 : 0) << c.flavour;
    }
}

TEST_F(SatFiles, SaveEntDataWritesOneEntityAndPutsTheDocumentListBack)
{
    auto* solid = new TestEntity(ENT_SOLID);
    GEI_AssignBody(solid, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 3).Shape()), 0);
    auto* other = new TestEntity(ENT_SOLID);
    GEI_AssignBody(other, makeBoxBody(), 0);
    list.Insert(other);
    // Second in the list on purpose: saving by position, or saving the whole list, would not give
    // back one cylinder of volume 12 pi.
    list.Insert(solid);
    const std::string path = dir.file("one.sat");
    EXPECT_EQ(GEI_SaveEntData(path.c_str(), solid, true, 7, 0), 1);
    EXPECT_EQ(thelist, &list);
    EXPECT_EQ(list.Count(), 2);
    auto r = kernel::sat::ReadText(testing_support::readFile(path));
    BODY* back = onlyBody(r);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(volume(KERNEL_Shape(back)), M_PI * 12, 1e-6);
    EXPECT_EQ(GEI_SaveEntData(dir.file("no/such/folder.sat").c_str(), solid, true, 7, 0), 0);
}

TEST_F(SatFiles, LineEndsAreMendedInMemoryWithoutACopyBesideTheFile)
{
    EXPECT_EQ(read(replaced(cube(), "\n", "\r\n")), 1);
    EXPECT_EQ(read(replaced(cube(), "\n", "\r")), 1);
    // Both reads append to the same list, hence two.
    EXPECT_EQ(bodies().size(), 2u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"in.sat"});
}

TEST_F(SatFiles, TheImportLogIsMadeAnewOverALinkAndItsNotesAreOffered)
{
    static int questions = 0;
    questions = 0;
    // Restored straight after the read, before the checks, so the counting box does not stay
    // behind.
    BaseUpcalls saved = BASE_Upcalls();
    BASE_Upcalls().messageBox = [](const char*, const char*, short) -> short { return ++questions, 0; };
    const std::string log = FILE_BuildTempFile("SatImport.txt");
    const std::string victim = dir.file("victim.txt");
    std::ofstream(victim) << "keep me";
    // `create_symlink` throws when the name is already taken, for instance by a log from an
    // earlier run.
    std::filesystem::remove(log);
    std::filesystem::create_symlink(victim, log);
    // The unknown record gives the import something to note, which is what brings up the question.
    const std::string withUnknown =
        replaced(square(), "End-of-ACIS-data", "mystery-thing $-1 -1 $-1 1 2 3 #\nEnd-of-ACIS-data");
    EXPECT_EQ(read(withUnknown), 1);
    BASE_Upcalls() = saved;
    EXPECT_EQ(testing_support::readFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(log));
    EXPECT_NE(testing_support::readFile(log).find(kernel::sat::MessageText(kernel::sat::STR_SatUnknownRecord)),
              std::string::npos);
    EXPECT_EQ(questions, 1);
    // The log lies outside the test's own folder, so it is not cleared away with `dir`.
    std::filesystem::remove(log);
}
