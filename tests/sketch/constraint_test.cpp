// The constraint entity: its record in both forms, copies with their own
// clues, undo, names, picking, transforms and drawing.
#include <cstring>

#include "entities/core/entity_display.h"
#include "sketch/constraint.h"
#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// Exercises the constraint entity from creation to deletion, mostly through its own calls. One
// helper builds a constraint with recognisable values and a second compares two constraints; the
// record and copy tests share both, so a field added to one belongs in the other. Stream tests
// write to a temporary file, rewind it and read back, with a marker value after the record to show
// where reading stopped. Undo tests install the hooks first and then bracket each change between
// opening and closing a command list.
std::unique_ptr<DCMClass> sampleConstraint(bool withClues)
{
    auto c = std::make_unique<DCMClass>(DCM_TANGENT);
    // These fractions are exact in binary, so the comparison after a round trip needs no
    // tolerance.
    c->value = 0.75;
    c->param1 = 0.25;
    c->param2 = 1.0;
    c->dcmPt = Pt3D(1, 2, 3);
    c->shown = 0;
    c->reserved = 9;
    c->edgeId1 = 11;
    c->edgeId2 = 12;
    // Negative ids show that the sign survives the record.
    c->pointId1 = -3;
    c->pointId2 = -1;
    if (withClues) {
        c->clues1 = std::make_unique<FeatureStruct>();
        c->clues1->point1 = Pt3D(4, 5, 6);
        c->clues1->id = 21;
        c->clues2 = std::make_unique<FeatureStruct>();
        c->clues2->value = 2.5;
        c->clues2->neighbour2 = 8;
    }
    return c;
}

// Callers must pass constraints that have both clues or neither, as sampleConstraint makes them.
void expectSameFields(const DCMClass& a, const DCMClass& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.param1, b.param1);
    EXPECT_EQ(a.param2, b.param2);
    EXPECT_EQ(a.dcmPt.x, b.dcmPt.x);
    EXPECT_EQ(a.dcmPt.z, b.dcmPt.z);
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.reserved, b.reserved);
    EXPECT_EQ(a.edgeId1, b.edgeId1);
    EXPECT_EQ(a.edgeId2, b.edgeId2);
    EXPECT_EQ(a.pointId1, b.pointId1);
    EXPECT_EQ(a.pointId2, b.pointId2);
    // A failed ASSERT returns from this helper only, before the pointers are dereferenced below;
    // the calling test carries on.
    ASSERT_EQ(a.clues1 != nullptr, b.clues1 != nullptr);
    ASSERT_EQ(a.clues2 != nullptr, b.clues2 != nullptr);
    // Testing clues1 alone stands for both, because the two are set together.
    if (a.clues1) {
        EXPECT_EQ(a.clues1->point1.y, b.clues1->point1.y);
        EXPECT_EQ(a.clues1->id, b.clues1->id);
        EXPECT_EQ(a.clues2->value, b.clues2->value);
        EXPECT_EQ(a.clues2->neighbour2, b.clues2->neighbour2);
    }
}

// One combination of stream form (1 is text) and record shape.
struct RecordCase {
    char kind;
    bool clues;
};

class ConstraintRecord : public SketchTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ConstraintRecord, RoundTripsWithAndWithoutClues)
{
    const RecordCase c = GetParam();
    auto out = sampleConstraint(c.clues);
    TempStream s;
    EXPECT_EQ(out->WriteOther(s.f, c.kind, 0), ENT_IO_DONE);
    FILEIO_write_short(s.f, c.kind, 77);  // what follows in the document
    // Besides going back to the start, this is the repositioning C requires between writing and
    // reading the same stream.
    std::rewind(s.f);
    DCMClass in;
    EXPECT_EQ(in.ReadOther(s.f, c.kind), ENT_IO_DONE);
    expectSameFields(*out, in);
    EXPECT_EQ(FILEIO_read_short(s.f, c.kind), 77) << "the stream stays in step";
}

INSTANTIATE_TEST_SUITE_P(BothFormsBothShapes, ConstraintRecord,
                         ::testing::Values(RecordCase{1, false}, RecordCase{1, true}, RecordCase{2, false},
                                           RecordCase{2, true}));

TEST_F(SketchTest, TheTextRecordOfAConstraintWithoutCluesIsAsWritten)
{
    DCMClass c(DCM_HORIZONTAL);
    c.dcmPt = Pt3D(1, 0, 0);
    TempStream s;
    c.WriteOther(s.f, 1, 0);
    const std::string text = s.contents();
    // The fields in their order: kind, value, the two parameters, the point,
    // shown, the four ids, reserved, the two clue flags.
    for (const char* expected : {"DCM", "28", "dcm pt", "1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // The search is case-sensitive, so "DCM" cannot match inside "dcm pt" and the order check is
    // meaningful.
    EXPECT_LT(text.find("DCM"), text.find("dcm pt"));
    // Golden: the same constraint always writes the same bytes.
    TempStream again;
    c.WriteOther(again.f, 1, 0);
    EXPECT_EQ(again.contents(), text);
}

// Builds by hand a record with a leading 2 and contents the reader doesn't take in. The reader
// must use the stored size to skip the 3.5 and the 12, so that the next short read is 77.
TEST_F(SketchTest, ANewerConstraintRecordIsPassedOverBySize)
{
    for (char kind : {char(1), char(2)}) {
        TempStream s;
        // Taken before anything is written, because SetDataSize needs this position to fill in the
        // record's size afterwards.
        const long at = FILEIO_GetDataPos(s.f, kind);
        FILEIO_write_short(s.f, kind, 2);
        FILEIO_write_double(s.f, kind, 3.5);
        FILEIO_write_long(s.f, kind, 12);
        FILEIO_SetDataSize(s.f, kind, at);
        FILEIO_write_short(s.f, kind, 77);
        std::rewind(s.f);
        DCMClass in(DCM_FIXED);
        EXPECT_EQ(in.ReadOther(s.f, kind), ENT_IO_DONE);
        EXPECT_EQ(in.kind, DCM_FIXED) << "the constraint keeps its fields";
        EXPECT_EQ(FILEIO_read_short(s.f, kind), 77) << "kind " << int(kind);
    }
}

TEST_F(SketchTest, ACopyHasTheSameFieldsItsOwnCluesAndNoLinks)
{
    auto source = sampleConstraint(true);
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // Gives the source a link, so that a count of zero on the copy proves links are not carried
    // over.
    LINK_AddPCLink(a, source.get(), LINK_CONSTRAINTS, 0, 1);
    std::unique_ptr<EntData> copy(source->Copy(Matrix4()));
    auto* c = dynamic_cast<DCMClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    expectSameFields(*source, *c);
    EXPECT_NE(c->clues1.get(), source->clues1.get());
    EXPECT_NE(c->clues2.get(), source->clues2.get());
    EXPECT_EQ(LINK_CountLinks(c), 0);
    // The line outlives the source, so the link between them is taken away while both still exist.
    LINK_RemoveLinks(source.get(), 0, 0);
    source.reset();
    copy.reset();  // both deleted: each frees its own clues
}

TEST_F(SketchTest, AConstraintMadeInAnUndoCommandIsUndoneAndMarksTheDocument)
{
    UNDO_InstallHooks();
    // Cleared first, so a nonzero value later must come from the steps below.
    globals->docChanged = 0;
    undo->InitList("Constrain");
    auto* c = new DCMClass(DCM_COINCIDENT);
    thelist->Insert(c);
    // Has to run while the list is open; the creation is then part of the command and the stack is
    // not empty.
    c->Undo(3, 0);
    undo->CloseList();
    ASSERT_FALSE(undo->UndoStackIsEmpty()) << "the command holds the constraint's creation";
    EXPECT_NE(globals->docChanged, 0);
    undo->PerformUndo(0);
    // Reading the flag through c relies on undo marking the entity deleted and not freeing it.
    EXPECT_NE(c->m_flags.deleted, 0) << "undo removes the new constraint";
}

TEST_F(SketchTest, AChangedValueIsUndoneAndRedoneWithThePoints)
{
    UNDO_InstallHooks();
    auto* c = new DCMClass(DCM_COINCIDENT);
    thelist->Insert(c);
    c->value = 3;
    c->param1 = 0.25;
    undo->InitList("Value", 1);
    // Called before the fields change, so the command keeps 3 and 0.25. Undo brings those back,
    // and redo returns to 7 and 0.5.
    c->Undo(6, 0);
    c->value = 7;
    c->param1 = 0.5;
    undo->CloseList();
    undo->PerformUndo(0);
    EXPECT_EQ(c->value, 3) << "undo gives the value back";
    EXPECT_EQ(c->param1, 0.25);
    undo->PerformRedo(0);
    EXPECT_EQ(c->value, 7) << "redo gives the changed value again";
    EXPECT_EQ(c->param1, 0.5);
}

// With a null buffer the name comes back as the return value alone; with a buffer, the name is
// written there and the buffer itself is returned.
TEST_F(SketchTest, NamesFollowTheKind)
{
    const struct {
        short kind;
        unsigned string;
    } cases[] = {{DCM_TANGENT, 5125}, {DCM_FIXED, 5131}, {DCM_HORIZONTAL, 5122}, {DCM_VERTICAL, 5121},
                 {DCM_COLINEAR, 5119}, {DCM_OFFSET, 5134}, {DCM_EQUAL2, 5133}, {44, 5223}};
    for (const auto& c : cases) {
        DCMClass constraint(c.kind);
        EXPECT_EQ(std::string(constraint.GetSubName(nullptr, 0, 0)), text(c.string)) << c.kind;
    }
    DCMClass tangent(DCM_TANGENT);
    char out[100];
    EXPECT_EQ(tangent.GetSubName(out, sizeof out, 1), out);
    // A last argument of 1 appends an underscore and the entity's id.
    EXPECT_EQ(std::string(out), text(5125) + "_" + std::to_string(tangent.m_flags.id));
    // Kind 38 gets a general name followed by the subtype, here ending in " 4".
    DCMClass other(38);
    other.m_flags.SetSubType(4);
    EXPECT_EQ(std::string(other.GetSubName(nullptr, 0, 0)), text(3609) + " 4");
    // Four bytes hold three characters and the terminator, so the name is cut and not overrun.
    char tiny[4];
    tangent.GetSubName(tiny, sizeof tiny, 0);
    EXPECT_EQ(std::string(tiny), text(5125).substr(0, 3));
}

TEST_F(SketchTest, AConstraintIsNeverPickedNorMovedAndWithoutPointsDrawsNothing)
{
    DCMClass c(DCM_PARALLEL);
    SelectStruct settings{};
    double box[4] = {-100, -100, 100, 100};
    EXPECT_EQ(c.EntSelect(settings, box, nullptr), 0);
    Matrix4 move;
    move.translate(5, 0, 0);
    c.dcmPt = Pt3D(1, 0, 0);
    // A move that took effect would turn x from 1 into 6.
    c.Modify(2, move, nullptr);
    EXPECT_EQ(c.dcmPt.x, 1.0);
    Pt3D lo(1, 2, 3), hi(4, 5, 6);
    c.GetExtents(0, &lo, &hi);
    EXPECT_EQ(lo.x, 1.0);
    EXPECT_EQ(hi.z, 6.0) << "without points the extents are left as they are";
    // Static, so the lambda below can count without capturing anything.
    static int lines = 0;
    ENT_Hooks().drawLine = [](long, Pt3D*, kxLineFont*, short) { ++lines; };
    c.Draw(1);
    EXPECT_EQ(lines, 0);
}

TEST_F(SketchTest, TheReaderMakesConstraints)
{
    std::unique_ptr<EntData> e(ENT_MakeEntity(ENT_CONSTRAINT));
    EXPECT_NE(dynamic_cast<DCMClass*>(e.get()), nullptr);
}

TEST_F(SketchTest, AnEntityFreesItsConstraintNode)
{
    // Held by a raw pointer and kept out of the entity list, because deleting it by hand is the
    // last step of the test.
    auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DCMGEIClass* node = DCM_GetDCMClass(l);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->node.entity, l);
    EXPECT_EQ(node->node.kind, ENT_LINE);
    // The child is handed over to the node and must not be deleted here.
    node->node.children.Add(new DCMGEIClass(Pt3D(1, 1, 1)));
    // An id that matches no node gives 0, and so does the point lookup below.
    EXPECT_EQ(node->NodeFromList(9999, l), 0);
    Pt3D p;
    EXPECT_EQ(node->PtFromList(5, p), 0);
    delete l;  // frees the node and its child through the entity slot
}

}  // namespace
}  // namespace sketch_testing
