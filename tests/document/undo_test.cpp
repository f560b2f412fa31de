// Every action kind of the undo list over a document of real lines,
// circles, groups and layers: recorded, undone, redone and undone again, the
// document compared with what it was each time.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "undo_test_support.h"

namespace {

using namespace undo_testing;

// One row of the table. The test runs prepare, describes the document, runs command, and describes
// it again. The name also becomes the test's name, so two rows must still differ once every other
// character than a letter or digit has turned into an underscore.
struct ActionCase {
    const char* name;
    // At least one action of this kind must be in the recorded command; actions of other kinds may
    // stand beside it.
    UndoActionType kind;
    // Makes the change, recording it, inside a command the test opens.
    std::function<void(UndoTest&)> command;
    // What the document needs before (not recorded), and whether the
    // command opens and closes its own undo command.
    std::function<void(UndoTest&)> prepare = nullptr;
    // When true, the test calls neither open() nor CloseList() around the command.
    bool ownCommand = false;
    // Whether the selection is part of what undo gives back (not where the
    // command selects what it made).
    bool selection = true;
};

Matrix4 shift(double dx, double dy, double dz)
{
    Matrix4 m;
    m.translate(dx, dy, dz);
    m.Type(MAT_TYPE_TRANSLATION);
    return m;
}

// The table is built on the first call and then kept, so the range of indices, the test body and
// the name generator all read the same rows, whichever asks first.
const std::vector<ActionCase>& actionCases()
{
    static const std::vector<ActionCase> cases = {
        {"points", UNDO_PTS,
         [](UndoTest& t) {
             // Recording comes before the change: taken afterwards, the record would hold the new
             // points and undo would have nothing to go back to.
             t.lines[0]->Undo(UNDO_PTS, 0);
             t.lines[0]->SetPts(1, Pt3D(9, 9, 9));
         }},
        {"flags", UNDO_FLAGS,
         [](UndoTest& t) {
             // One record has to cover three changes, the shown flag, the pen width and the layer,
             // each of which is printed by describe().
             t.lines[1]->Undo(UNDO_FLAGS, 0);
             t.lines[1]->m_flags.shown = 0;
             t.lines[1]->m_flags.pen.SetWidth(3.0f);
             t.lines[1]->ChangeLayer(t.layerB, t.lines[1]);
         }},
        {"new line with a dependant", UNDO_REMOVE,
         [](UndoTest& t) {
             // Both lines are born inside the command, so the first description holds neither.
             // Undo must make them vanish, and redo must bring back both and the link between
             // them.
             EntData* line = t.add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
             EntData* child = t.add(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 1, 1)));
             line->Undo(UNDO_REMOVE, 0);
             LINK_AddPCLink(line, child, LINK_COPY, 0, LINK_CLASS_ORDINARY);
             child->Undo(UNDO_REMOVE, 0x12);
         }},
        {"move", UNDO_XFORM,
         [](UndoTest& t) {
             const Matrix4 m = shift(4, -2, 1);
             undo->SaveXForm(m);
             for (EntData* e : t.lines) {
                 undo->SavePtr(e);
                 e->Modify(2, m, nullptr);
             }
         }},
        {"one flag: deleted", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 1); }},
        {"one flag: owned", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 2); }},
        {"one flag: hidden", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 3); }},
        {"one flag: shown", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 4); },
         [](UndoTest& t) { t.lines[0]->m_flags.shown = 0; }},
        {"one flag: out of its owner", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 5); },
         [](UndoTest& t) { t.lines[0]->SetOwnerKind(1); }},
        {"one flag: deselected", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 6); },
         [](UndoTest& t) { t.lines[0]->m_flags.selected = 1; }},
        {"one flag: points shown", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 7); }},
        {"one flag: points hidden", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 8); },
         [](UndoTest& t) { t.lines[0]->m_flags.displayFlags = DISPLAY_ShowPoints; }},
        {"one flag: direction reversed", UNDO_FLAG,
         [](UndoTest& t) {
             // With codes 1 to 8 the Undo call is the whole command, and as the test insists on a
             // visible difference, that call has to bring the change with it. Here the change is
             // made by hand after recording.
             t.lines[0]->Undo(UNDO_FLAG, 9);
             t.lines[0]->ChangeDirection();
         }},
        {"one flag: sub-type", UNDO_FLAG,
         [](UndoTest& t) {
             t.lines[0]->Undo(UNDO_FLAG, 10);
             t.lines[0]->m_flags.SetSubType(7);
         }},
        {"one flag: layer", UNDO_FLAG,
         [](UndoTest& t) {
             // The lines start on layerA, so moving one to layerB shows in the description.
             t.lines[0]->Undo(UNDO_FLAG, 11);
             t.lines[0]->SetLayerId(t.layerB);
         }},
        {"one flag: directions shown", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 12); }},
        {"one flag: directions hidden", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 13); },
         [](UndoTest& t) { t.lines[0]->m_flags.displayFlags = DISPLAY_ShowDirection; }},
        {"one flag: curvature shown", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 16); }},
        {"one flag: curvature hidden", UNDO_FLAG, [](UndoTest& t) { t.lines[0]->Undo(UNDO_FLAG, 17); },
         [](UndoTest& t) { t.lines[0]->m_flags.displayFlags = DISPLAY_ShowCurvature; }},
        {"circle data", UNDO_MISC_DATA,
         [](UndoTest& t) {
             // A single record must give back the radius of 2, the start angle and the centre
             // (1,1,0), though the centre is changed as a point.
             t.circle->Undo(UNDO_MISC_DATA, 0);
             t.circle->Radius(7.5);
             t.circle->StartAngle(30.0);
             t.circle->SetPts(0, Pt3D(3, 3, 3));
         }},
        {"kernel curve copy", UNDO_ACURVE_COPY,
         [](UndoTest& t) {
             // The request is for UNDO_PTS, but the row expects UNDO_ACURVE_COPY: for this curve a
             // request to save points must end in an action of that kind, which also gives back
             // m_r[0].
             t.acurve->Undo(UNDO_PTS, 0);
             t.acurve->SetPts(1, Pt3D(4, 4, 4));
             t.acurve->m_r[0] = 2.5;
         },
         [](UndoTest& t) {
             // SetUp leaves acurve null, so the curve is made here. Being unrecorded, it belongs
             // to the state that undo returns to.
             const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 0, 0)};
             t.acurve = static_cast<ACurveClass*>(t.add(new ACurveClass));
             t.acurve->AssignPts(pts, 3);
         }},
        {"links", UNDO_LINKS,
         [](UndoTest& t) {
             // The link joins two entities, so the links of both are saved before it is made.
             undo->SaveLinks(t.lines[0]);
             undo->SaveLinks(t.lines[1]);
             LINK_AddPCLink(t.lines[0], t.lines[1], LINK_COPY, 0, LINK_CLASS_ORDINARY);
         }},
        {"ungroup", UNDO_UNGROUP, [](UndoTest&) { GROUP_uio(2); },
         [](UndoTest& t) {
             for (EntData* e : t.lines) e->m_flags.selected = 1;
             GROUP_uio(1);
             // Grouping recorded a command of its own; clearing it leaves the ungroup as the only
             // command the test can find on top.
             undo->Clear();
             for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
                 el->Data()->m_flags.selected = el->Data()->m_flags.type == ENT_GROUP ? 1 : 0;
         },
         true, false},
        {"group", UNDO_REMOVE,
         [](UndoTest& t) {
             for (EntData* e : t.lines) e->m_flags.selected = 1;
             GROUP_uio(1);
         },
         nullptr, true},
        {"replaced links", UNDO_REPLACE_LINKS,
         [](UndoTest& t) {
             undo->SaveReplaceLinks(t.lines[0], t.lines[1]);
             LINK_ReplaceLinks(t.lines[0], t.lines[1]);
         },
         [](UndoTest& t) { LINK_AddPCLink(t.lines[0], t.lines[2], LINK_COPY, 0, LINK_CLASS_ORDINARY); }},
        {"layer hidden", UNDO_LAYER_VISIBLE,
         [](UndoTest& t) {
             undo->SaveVisibleLayer(t.layerA);
             layerlist->SetVisible(t.layerA, 0);
         }},
        {"work layer", UNDO_LAYER_WORK,
         [](UndoTest& t) {
             undo->SaveWorkLayer(layerlist->GetWork());
             layerlist->SetWork(t.layerB);
         }},
        {"new layer with a line on it", UNDO_LAYER_REMOVE,
         [](UndoTest&) {
             const uint16_t id = layerlist->AddLayerUser("Roof", 0, 1);
             // The layer is recorded before the line is put on it. Layer ids are printed too, so
             // redo must bring the layer back under the same id.
             undo->RemoveLayer(id);
             EntData* line = new LineClass(Pt3D(5, 5, 5), Pt3D(6, 6, 6));
             line->SetLayerId(id);
             thelist->Insert(line);
             line->Undo(UNDO_REMOVE, 0);
         }},
        {"deleted layer with its lines", UNDO_LAYER_RESTORE,
         [](UndoTest& t) { layerlist->DeleteLayer(t.layerA, 1, 0); }, nullptr, true},
        {"deleted empty layer", UNDO_LAYER_RESTORE,
         [](UndoTest& t) { layerlist->DeleteLayer(t.layerB, 1, 0); }, nullptr, true},
    };
    return cases;
}

// The parameter is an index into actionCases(), not the row itself.
class UndoActionTest : public UndoTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(UndoActionTest, UndoRedoAndUndoAgainGiveTheDocumentBack)
{
    const ActionCase& c = actionCases()[GetParam()];
    SCOPED_TRACE(c.name);
    if (c.prepare) c.prepare(*this);
    const std::string before = describe(c.selection);
    if (!c.ownCommand) open();
    c.command(*this);
    if (!c.ownCommand) undo->CloseList();
    const std::string after = describe(c.selection);
    // A command without visible effect would let every later comparison pass while proving
    // nothing.
    ASSERT_NE(after, before) << "the command changed nothing";
    ASSERT_FALSE(undo->UndoStackIsEmpty());
    bool recorded = false;
    for (const UndoAct* a = undo->TopUndoCmd()->FirstAction(); a != nullptr; a = a->Next())
        recorded = recorded || a->Type() == c.kind;
    EXPECT_TRUE(recorded) << "no action of kind " << c.kind;
    const long actions = undo->TopUndoCmd()->ActionCount();
    // Repeating the pair shows whether a redo leaves behind all that the next undo needs, which
    // one round could not tell.
    for (int round = 1; round <= 3; ++round) {
        UNDO_UndoCmd(0);
        EXPECT_EQ(describe(c.selection), before) << "after undo " << round;
        UNDO_RedoCmd(0);
        EXPECT_EQ(describe(c.selection), after) << "after redo " << round;
    }
    // The command does not grow with every undo (the children to bring back
    // on redo are named once).
    UNDO_UndoCmd(0);
    // The undone command is counted on the redo stack, where it may hold more actions than when
    // recorded. Another redo and undo must not add to that count.
    const long once = undo->TopRedoCmd()->ActionCount();
    UNDO_RedoCmd(0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(undo->TopRedoCmd()->ActionCount(), once);
    EXPECT_GE(once, actions);
}

INSTANTIATE_TEST_SUITE_P(Undo, UndoActionTest, ::testing::Range(size_t{0}, actionCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may not hold spaces or punctuation: "one flag: hidden"
                             // becomes "one_flag__hidden". The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name = actionCases()[info.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
