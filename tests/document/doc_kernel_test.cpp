// Kernel bodies in documents: the old layouts' end-of-document kernel block
// written and read back, selection saves with the bodies of the selected,
// undeleted entities only, and a body that cannot be written failing the
// save.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Line.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <string>

#include "base/msglog.h"
#include "document_fixture.h"
#include "entities/curves/kernel_curve.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

using doc_testing::DocumentTest;

namespace {

// A straight curve of a type the binary shape writer does not know.
class OddLine : public Geom_Line {
public:
    explicit OddLine(const gp_Lin& line) : Geom_Line(line) {}
    // The class gets a run-time type of its own, so code that compares exact types does not take
    // it for a Geom_Line, though it behaves as one.
    DEFINE_STANDARD_RTTI_INLINE(OddLine, Geom_Line)
};

class DocKernelTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        GEI_Init();
        // The base fixture comes first; the kernel and the curve kind have to be ready before a
        // test makes or loads a curve.
        ACURVE_InstallKind();
    }
    // A kernel curve whose body is a straight wire of the length.
    ACurveClass* addCurve(double length, bool odd = false)
    {
        auto* curve = new ACurveClass();
        // The direction is a unit vector, so the parameter range from 0 to length gives an edge of
        // exactly that length, the same as the plain edge.
        TopoDS_Edge edge = odd ? BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new OddLine(gp_Lin(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)))), 0, length).Edge()
                               : BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(length, 0, 0)).Edge();
        GEI_SetEntity(curve, KERNEL_MakeBody(edge));
        thelist->Insert(curve);
        return curve;
    }
    // The lengths of the bodies of the document's entities, in order (-1 for
    // an entity without a body).
    std::vector<double> bodyLengths() const
    {
        std::vector<double> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            ENTITY* k = GEI_GetEntity(el->Data());
            // Entities without a body keep their place as -1, so a body that lands on the wrong
            // entity shows up as a shifted list and not just as a wrong total.
            if (k == nullptr || k->Kind() != KernelKind::Body) {
                out.push_back(-1);
                continue;
            }
            GProp_GProps props;
            BRepGProp::LinearProperties(KERNEL_Shape(static_cast<BODY*>(k)), props);
            // For linear properties the mass is the length of the edges. Rounding to thousandths
            // lets the tests compare with exact numbers such as 2 or 7 after a round trip.
            out.push_back(std::round(props.Mass() * 1000) / 1000);
        }
        return out;
    }
    bool saveSelection(char kind, short flavour)
    {
        // Flavour and modeling version are set before the file is opened and written, and they
        // must belong together. The current flavour is put back on success and on failure, so that
        // the next save does not inherit an old one.
        FILE_SetExportFlavor(flavour);
        FILEIO_SetModelingVersion(FILE_ModelingVersionForFlavour(flavour));
        FileStream file = FILEIO_open_file(kind, 21, m_path.c_str(), nullptr, true);
        const bool ok = file != nullptr && FILEIO_writedatabase(nullptr, true, file, kind);
        if (file != nullptr && !ok) std::fclose(file);
        FILE_SetExportFlavor(kCurrentFlavour);
        return ok;
    }
};

TEST_F(DocKernelTest, TheOldEndOfDocumentBlockCarriesTheBodiesBackToTheirEntities)
{
    for (short flavour : {short(1), short(3), short(5)}) {
        for (char kind : {char(1), char(2)}) {
            SCOPED_TRACE(testing::Message() << "flavour " << flavour << " kind " << int(kind));
            clearEntities();
            addCurve(2);
            addLine(5);
            // With this curve and the line in the middle, handing out the bodies one after another
            // would give the 7 to the line. The expected 2, -1, -1, 7 needs each body to find its
            // own entity.
            thelist->Insert(new ACurveClass());  // a kernel curve without a body
            addCurve(7);
            const std::vector<double> before{2, -1, -1, 7};
            ASSERT_EQ(bodyLengths(), before);
            ASSERT_TRUE(save(kind, flavour));
            clearEntities();
            ASSERT_TRUE(load(kind)) << FILEIO_LastDocumentError();
            EXPECT_EQ(m_flags.masterVersion, FILE_MasterVersionForFlavour(flavour));
            EXPECT_EQ(bodyLengths(), before);
            // Inserted behind an entity already there, the bodies go to the
            // entities of the insert.
            clearEntities();
            // The line at the front shifts the read entities by one place: the body of length 2
            // belongs at index 1, and the line must stay at -1.
            addLine(9);
            ASSERT_TRUE(load(kind, kReadInsert)) << FILEIO_LastDocumentError();
            EXPECT_EQ(bodyLengths(), (std::vector<double>{-1, 2, -1, -1, 7}));
        }
    }
}

TEST_F(DocKernelTest, ADamagedOldBlockLeavesTheEntitiesWithoutBodies)
{
    addCurve(2);
    addCurve(3);
    ASSERT_TRUE(save(2, 3));
    // Flipping bits with a nonzero mask changes the byte whatever it held, which writing a fixed
    // value would not guarantee.
    std::string file = bytes();
    // The last body's shape data, near the end of the document.
    file[file.size() - 200] = static_cast<char>(file[file.size() - 200] ^ 0x55);
    putBytes(file);
    clearEntities();
    // The load itself must succeed: a damaged body costs its own entity the body, while the
    // document and the intact body of length 2 are kept.
    ASSERT_TRUE(load(2));
    const std::vector<double> lengths = bodyLengths();
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(lengths[1], -1);
}

TEST_F(DocKernelTest, ASelectionSaveHoldsTheBodiesOfTheSelectedUndeletedEntitiesOnly)
{
    for (short flavour : {short(kCurrentFlavour), short(3)}) {
        for (char kind : {char(1), char(2)}) {
            SCOPED_TRACE(testing::Message() << "flavour " << flavour << " kind " << int(kind));
            clearEntities();
            // The lengths tell the cases apart: 1 and 4 are selected, 2 is not, and 3 is selected
            // but deleted, so the selected flag alone must not bring its body into the file.
            addCurve(1)->m_flags.selected = 1;
            addCurve(2);
            ACurveClass* deleted = addCurve(3);
            deleted->m_flags.selected = 1;
            deleted->SetDeleted(1);
            addCurve(4)->m_flags.selected = 1;
            ASSERT_TRUE(saveSelection(kind, flavour));
            clearEntities();
            ASSERT_TRUE(load(kind)) << FILEIO_LastDocumentError();
            std::vector<double> kept;
            // Dropping the -1 entries limits the check to bodies; it does not tell whether an
            // entity without one came back as well.
            for (double length : bodyLengths())
                if (length > 0) kept.push_back(length);
            EXPECT_EQ(kept, (std::vector<double>{1, 4}));
        }
    }
}

TEST_F(DocKernelTest, ABodyThatCannotBeWrittenFailsTheSave)
{
    for (short flavour : {short(kCurrentFlavour), short(3)}) {
        SCOPED_TRACE(flavour);
        clearEntities();
        // A writable body goes first, so the save has to fail even though part of the kernel data
        // could be written.
        addCurve(1);
        addCurve(2, true);
        EXPECT_FALSE(save(2, flavour));
        EXPECT_NE(FILEIO_LastDocumentError().find("kernel body"), std::string::npos);
        // A document without such a body saves again.
        clearEntities();
        addCurve(1);
        EXPECT_TRUE(save(2, flavour));
    }
}

// The hook is a lambda without captures, so the switch it reads lives outside the test.
bool gCheckOnOpen = false;

TEST_F(DocKernelTest, WithTheCheckOnOpenABadBodyIsRefusedAndAGoodOneTaken)
{
    // A straight edge whose start vertex lies far off its line.
    BRep_Builder builder;
    TopoDS_Edge bad;
    builder.MakeEdge(bad, new Geom_Line(gp_Lin(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0))), 1e-7);
    TopoDS_Vertex start, end;
    builder.MakeVertex(start, gp_Pnt(5, 5, 5), 1e-7);
    builder.MakeVertex(end, gp_Pnt(1, 0, 0), 1e-7);
    builder.Add(bad, start.Oriented(TopAbs_FORWARD));
    builder.Add(bad, end.Oriented(TopAbs_REVERSED));
    // The range gives the edge a length of 1 along its line, whatever the vertices say. Without
    // the check the body therefore reads back with a positive length.
    builder.Range(bad, 0, 1);
    // This is a copy, taken before the hook is replaced and put back at the end, so that later
    // tests do not run with this test's hook.
    const KernelUpcalls saved = KERNEL_Upcalls();
    KERNEL_Upcalls().checkOnOpen = [] { return gCheckOnOpen; };
    for (short flavour : {short(kCurrentFlavour), short(3)}) {
        for (bool check : {false, true}) {
            SCOPED_TRACE(testing::Message() << "flavour " << flavour << " check " << check);
            clearEntities();
            addCurve(2);
            auto* curve = new ACurveClass();
            GEI_SetEntity(curve, KERNEL_MakeBody(bad));
            thelist->Insert(curve);
            ASSERT_TRUE(save(2, flavour));
            clearEntities();
            // The switch is on for the load alone; the save before it runs with the check off in
            // both rounds.
            gCheckOnOpen = check;
            ASSERT_TRUE(load(2)) << FILEIO_LastDocumentError();
            gCheckOnOpen = false;
            const std::vector<double> lengths = bodyLengths();
            ASSERT_EQ(lengths.size(), 2u);
            EXPECT_EQ(lengths[0], 2);
            // With the check the entity comes back without a body and reads -1; without it the
            // length is positive. The document loads either way.
            EXPECT_EQ(lengths[1] < 0, check);
        }
    }
    KERNEL_Upcalls() = saved;
}

TEST_F(DocKernelTest, OnlyEntitiesWithKernelDataOfTheirOwnCarryIt)
{
    ACurveClass recipe, curve;
    recipe.m_flags.SetSubType(1);
    recipe.m_s4 = 1;  // an exploded-edge recipe: no body of its own
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The curve has no body attached and still answers 1, so the answer tells whether an entity is
    // of a sort that carries kernel data, not whether it holds some now.
    EXPECT_EQ(gei_HasAcisData(&curve), 1);
    EXPECT_EQ(gei_HasAcisData(&line), 0);
    EXPECT_EQ(gei_HasAcisData(nullptr), 0);
    EXPECT_EQ(gei_HasAcisData(&recipe), 0);
    // The subtype stays 1 here. Clearing m_s4 alone turns the answer to 1, so the subtype by
    // itself does not rule kernel data out.
    recipe.m_s4 = 0;
    EXPECT_EQ(gei_HasAcisData(&recipe), 1);
}

}  // namespace
