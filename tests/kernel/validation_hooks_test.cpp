// The kernel's check reports of curves and faces, and the validation log
// dialog showing them through the slots the kernel installs.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pln.hxx>
#include <TopExp_Explorer.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_Line.hxx>
#include <BRep_Builder.hxx>

#include <map>
#include <memory>

#include "base/international_strings.h"
#include "curve_doubles.h"
#include "kinked_spline.h"
#include "ui/ui_fixture.h"
#include "ui/validation_log_dialog.h"

namespace {


// Wraps the edge in a wire of its own, makes a body of that and gives it to a curve entity, so the
// checks can reach the edge through the entity.
std::unique_ptr<CurveDouble> heldCurve(const TopoDS_Edge& edge)
{
    auto c = std::make_unique<CurveDouble>(ENT_KERNEL_CURVE);
    c->regenerates = false;
    giveBody(*c, KERNEL_MakeBody(BRepBuilderAPI_MakeWire(edge).Wire()));
    return c;
}

}  // namespace

using CheckReports = CurveTest;

TEST_F(CheckReports, TheLastProblemFoundNamesTheResultAndItsText)
{
    auto clean = heldCurve(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0)).Edge());
    auto kinked = heldCurve(kinkedSpline());
    // The marker shows what happens to the caller's text: a clean curve empties it, while an
    // entity without a curve, tried with "kept" below, leaves it alone.
    std::string text = "old";
    EXPECT_EQ(GEI_CurveProperties(clean.get(), &text), 1);
    EXPECT_EQ(text, "");
    std::vector<short> statuses;
    ASSERT_TRUE(api_check_edge(GEI_GetEdge(kinked.get()), statuses).ok());
    // Searched for instead of comparing the whole list, as the check may report further statuses
    // for the same edge.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), KCHECK_NOT_G1), statuses.end());
    // Tangent break: kernel status 9 gives result 7 and text 21.
    static std::map<short, std::string> asked;
    // The returned pointer must outlive the call, so the strings live in the static map, whose
    // entries stay in place when others are added. Being static, it also needs no capture.
    KERNEL_Upcalls().string = [](short n) -> const char* {
        asked[n] = "text " + std::to_string(n);
        return asked[n].c_str();
    };
    EXPECT_EQ(GEI_CurveProperties(kinked.get(), &text), 7);
    EXPECT_EQ(text, "text 25: text 21\n");
    // The text is optional; the result is the same without it.
    EXPECT_EQ(GEI_CurveProperties(kinked.get(), nullptr), 7);
    TestEntity none(ENT_SOLID);
    text = "kept";
    EXPECT_EQ(GEI_CurveProperties(&none, &text), 0);
    EXPECT_EQ(text, "kept");

    // Faces: a clean box face; a surface without faces gives 0.
    TestEntity box(ENT_SOLID);
    giveBody(box, makeBoxBody());
    EXPECT_EQ(GEI_SurfaceProperties(&box, &text), 1);
    EXPECT_EQ(GEI_SurfaceProperties(&none, &text), 0);
}

TEST_F(CheckReports, AFaceWithAnEdgeOffItsSurfaceIsReported)
{
    // A square face whose boundary edge is moved off the plane after the face was made.
    TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    std::vector<short> statuses;
    TestEntity sheet(ENT_FREEFORM_SURFACE);
    BODY* body = giveBody(sheet, KERNEL_MakeBody(square));
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    ASSERT_TRUE(api_check_face(faces[0], statuses).ok());
    // Establishes that the face starts without problems, so the status found later comes from the
    // moved edge.
    EXPECT_TRUE(statuses.empty());
    BRep_Builder builder;
    // This edge shares its data with the one inside the body, so the update below changes the
    // body's face in place. The new line runs at z = 0.5 while the face lies at z = 0, far outside
    // the tolerance of 1e-7.
    TopExp_Explorer e(body->data().base, TopAbs_EDGE);
    builder.UpdateEdge(TopoDS::Edge(e.Current()),
                       new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(0, 0, 0.5), gp_Dir(1, 0, 0)), 0, 1), 1e-7);
    ASSERT_TRUE(api_check_face(faces[0], statuses).ok());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), KCHECK_CURVE_OFF_SURFACE), statuses.end());
    std::string text;
    // 0 means nothing to check and 1 means clean, so 2 or more stands for some problem, whichever
    // is named last.
    EXPECT_GE(GEI_SurfaceProperties(&sheet, &text), 2);
    EXPECT_FALSE(text.empty());
}

namespace {

// The objects of the validation log: program entities with their kernel
// entities, named and numbered by the test.
struct Listed {
    EntData* entity;
    short kind;
    long id;
    std::string name;
};
// Kept at namespace scope because the hooks below capture nothing and read it directly. Each test
// fills it after SetUp has cleared it.
std::vector<Listed> listed;

// Returns null for an entity that is not listed. The pointer leads into the vector, so it holds
// until the list is next changed.
const Listed* find(EntData* e)
{
    for (const Listed& l : listed)
        if (l.entity == e)
            return &l;
    return nullptr;
}

class ValidationThroughTheKernel : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Saved before being emptied, so that TearDown can put back what was installed before the
        // test.
        m_upcalls = KERNEL_Upcalls();
        KERNEL_Upcalls() = KernelUpcalls{};
        GEI_ResetACISId();
        GEI_Init();
        installCurveReaders();
        installCurveMakers();
        listed.clear();
        ValidationHooks& h = VALOBJ_Hooks();
        h = ValidationHooks{};
        // Unlisted entities are answered with neutral values: kind VALOBJ_OTHER, id 0 and an empty
        // name.
        h.objectKind = [](EntData* e) { return find(e) ? find(e)->kind : short(VALOBJ_OTHER); };
        h.objectId = [](EntData* e) { return find(e) ? find(e)->id : 0L; };
        h.objectName = [](EntData* e) { return find(e) ? find(e)->name : std::string(); };
        // Everything listed counts as selected, in list order, which also sets the order of
        // entries in the log.
        h.selection = [] {
            std::vector<EntData*> out;
            for (const Listed& l : listed)
                out.push_back(l.entity);
            return out;
        };
        h.findById = [](long id) -> EntData* {
            for (const Listed& l : listed)
                if (l.id == id)
                    return l.entity;
            return nullptr;
        };
        // Has to come after the hooks were reset above; the other way round, the reset would wipe
        // the slots the kernel fills in.
        GEI_InstallValidationHooks();
    }
    void TearDown() override
    {
        // The hooks are emptied along with the readers and makers, so a later test does not reach
        // the list of this one.
        VALOBJ_Hooks() = ValidationHooks{};
        KERNEL_CurveReaders() = KernelCurveReaders{};
        KERNEL_EntityMakers() = KernelEntityMakers{};
        KERNEL_Upcalls() = m_upcalls;
        UiTest::TearDown();
    }
    static std::vector<std::string> texts(const qozValidateObjLogDlgC& d)
    {
        std::vector<std::string> out;
        for (long i = 0; i < d.MsgCount(); ++i)
            out.push_back(d.GetMsg(i).text);
        return out;
    }

private:
    KernelUpcalls m_upcalls;
};

const std::string kRule(33, '-');

}  // namespace

TEST_F(ValidationThroughTheKernel, TheLogShowsCurveReportsBodyChecksAndOpenVolumes)
{
    TestEntity box(ENT_SOLID);
    giveBody(box, makeBoxBody(1, 2, 3));
    TestEntity open(ENT_SOLID);
    // A single square face given to a solid entity: it has a boundary but encloses no volume.
    giveBody(open, KERNEL_MakeBody(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face()));
    auto clean = heldCurve(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0)).Edge());
    auto kinked = heldCurve(kinkedSpline());
    // The kinked curve is last on purpose of the checks below, which expect its entry to end the
    // log.
    listed = {{&box, VALOBJ_SOLID, 1, "Box"},
              {&open, VALOBJ_SOLID, 2, "Sheet"},
              {clean.get(), VALOBJ_CURVE, 3, "Line"},
              {kinked.get(), VALOBJ_CURVE, 4, "Kink"}};
    qozValidateObjLogDlgC dialog(0x8000009);
    dialog.ValidateSelection(false);
    std::vector<std::string> lines = texts(dialog);
    // Gives the index of the line that equals the name exactly, or the number of lines if there is
    // none. That is why each result is asserted to be below the size before it is used as an
    // index.
    auto at = [&](const std::string& name) {
        return std::find(lines.begin(), lines.end(), name) - lines.begin();
    };
    const std::string failed = ISTR_Text(3685);
    // The box passes its check; its report comes from the kernel's check.
    long boxLine = at("     Box");
    ASSERT_LT(boxLine, long(lines.size()));
    EXPECT_EQ(dialog.GetMsg(boxLine).passed, 1);
    EXPECT_EQ(lines[boxLine + 2], "0 errors, 0 warnings");
    // The open sheet is no closed volume.
    long sheetLine = at("     Sheet");
    ASSERT_LT(sheetLine, long(lines.size()));
    // The search starts at the sheet's own line, so a message belonging to the box above it cannot
    // satisfy it.
    EXPECT_NE(std::find(lines.begin() + sheetLine, lines.end(), ISTR_Text(3684)), lines.end());
    // A clean curve passes and adds no text; the kinked one fails and says why.
    long lineLine = at("     Line");
    ASSERT_LT(lineLine, long(lines.size()));
    EXPECT_EQ(dialog.GetMsg(lineLine).passed, 1);
    // A failed entry carries the failure text right after its name, so finding this exact line
    // already shows the mark; the passing entries are found by their bare names.
    long kinkLine = at("     Kink" + failed);
    ASSERT_LT(kinkLine, long(lines.size())) << "the kinked curve is marked failed";
    EXPECT_EQ(dialog.GetMsg(kinkLine).passed, 0);
    // The entry of the kinked curve takes three lines, from its name to the reason at offset 2,
    // with nothing after it.
    ASSERT_EQ(long(lines.size()), kinkLine + 3);
    EXPECT_EQ(lines[kinkLine + 2], "Kernel check: The geometry has a tangent break.");
    // Every kind of item the count slot knows.
    EXPECT_EQ(VALOBJ_Hooks().countItems(&box, 4), 6);
    EXPECT_EQ(VALOBJ_Hooks().countItems(&box, 8), 8);
}
