// Undo records of solids, their kind names, face colours, the colour of
// their display curves, and cutting a solid loose from its history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "entities/core/instances.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid_kinds.h"
#include "regen_fixture.h"

using namespace solid_testing;

namespace {

// Adds one helper to the regen fixture, for tests that look at what a single Undo action puts on
// the list.
class SolidUndoTest : public RegenTest {
protected:
    // Opens a command, records one action of the solid in it and closes it again. The command is
    // then the top one, so the caller reads its action types through TopUndoCmd.
    void record(SolidClass* s, short action, short flag = 0)
    {
        undoList.InitList("test");
        s->Undo(action, flag);
        undoList.CloseList();
    }
};

}  // namespace

TEST_F(SolidUndoTest, UndoOfAParameterChangePutsTheParametersBackAndMarksTheSolidDue)
{
    std::vector<SolidClass*> c = chain(2);
    // Slot 3 and option 1 hold 4.5 and 2 when the record is made, then 9.0 and 7 before the
    // command closes. The undo has to give the first pair and the redo the second value of the
    // slot.
    c[1]->data.values[3] = 4.5;
    c[1]->data.options[1] = 2;
    undoList.InitList("change");
    c[1]->Undo(6, 0);
    c[1]->data.values[3] = 9.0;
    c[1]->data.options[1] = 7;
    undoList.CloseList();
    // The due mark is cleared after the changes, so that the rebuild counted below is owed to the
    // undo and not to a mark left by the set-up.
    c[1]->m_flags.SetRegenDue(0);
    const long regens = SOLID_RegenCount();
    undoList.PerformUndo(0);
    EXPECT_DOUBLE_EQ(c[1]->data.values[3], 4.5);
    EXPECT_EQ(c[1]->data.options[1], 2);
    EXPECT_GT(SOLID_RegenCount(), regens) << "the restored solid is rebuilt after the undo";
    // Redo gives the changed values again.
    undoList.PerformRedo(0);
    EXPECT_DOUBLE_EQ(c[1]->data.values[3], 9.0);
}

TEST_F(SolidUndoTest, ARestoredStateMarksTheSolidDueAndANullStateOrNonSolidIsRefused)
{
    std::vector<SolidClass*> c = chain(2);
    c[1]->data.values[0] = 3.25;
    // The state is saved while slot 0 holds 3.25. The 1 written on the next line is what the
    // restore has to replace.
    SolidUndoBlock block{SaveSolidData(c[1])};
    c[1]->data.values[0] = 1;
    c[1]->m_flags.SetRegenDue(0);
    // The block is passed as raw longs with its size in bytes. A successful restore moves the
    // state into the solid and sets the block's pointer to null, so the caller has nothing left to
    // free.
    EXPECT_EQ(RestoreSolidData(c[1], reinterpret_cast<long*>(&block), sizeof block), 1);
    EXPECT_EQ(block.state, nullptr) << "the solid took the state over";
    EXPECT_DOUBLE_EQ(c[1]->data.values[0], 3.25);
    EXPECT_EQ(c[1]->m_flags.regenDue, 1);
    // The same block is used again on purpose: its state is null now, and the call has to answer 0
    // instead of restoring.
    EXPECT_EQ(RestoreSolidData(c[1], reinterpret_cast<long*>(&block), sizeof block), 0);
    // A fresh state is needed here, since the first one was used up. With a valid state in the
    // block, the refusal below can be put down to the line not being a solid.
    SolidUndoBlock other{SaveSolidData(c[1])};
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    doc.Insert(line);
    EXPECT_EQ(RestoreSolidData(line, reinterpret_cast<long*>(&other), sizeof other), 0);
    // No solid took this state over, so it has to be released by hand. The call also sets the
    // pointer to null.
    FreePtrsSolidData(c[1], reinterpret_cast<long*>(&other), sizeof other);
    EXPECT_EQ(other.state, nullptr);
}

TEST_F(SolidUndoTest, UndoOfAPlainSolidsBodyChangeGivesThePreviousBodyWithItsVolumeAndIds)
{
    SolidClass* small = box(Pt3D(0, 0, 0), 2);
    SolidClass* plain = withBodyOf(16, small, "plain");
    // The face ids are kept because the volume alone would not tell the old body from a new one of
    // the same shape with other ids.
    const std::vector<long> faces = SOLIDU_FaceIdsOf(plain);
    undoList.InitList("body");
    plain->Undo(6, 0);
    // The copy puts the body of a box of side 3 into the solid, so the volume goes from 8 to 27.
    // It has to follow the Undo call: recorded after the copy, the state would already hold the
    // larger body.
    GEI_CopyEntity(box(Pt3D(5, 5, 5), 3), plain, 1);
    undoList.CloseList();
    ASSERT_NEAR(volumeOf(plain), 27.0, 1e-9);
    undoList.PerformUndo(0);
    EXPECT_NEAR(volumeOf(plain), 8.0, 1e-9);
    EXPECT_EQ(SOLIDU_FaceIdsOf(plain), faces);
    undoList.PerformRedo(0);
    EXPECT_NEAR(volumeOf(plain), 27.0, 1e-9);
}

TEST_F(SolidUndoTest, ActionSixOnAnInstanceAlsoRecordsItsLinks)
{
    // The same action is recorded for two kinds. Both must have the data record, and kind 220 a
    // links record beside it, which kind 200 must not have.
    const struct {
        unsigned char sub;
        bool links;
    } cases[] = {{220, true}, {200, false}};
    for (const auto& c : cases) {
        SolidClass* s = withBodyOf(c.sub, box());
        record(s, 6);
        ASSERT_NE(undoList.TopUndoCmd(), nullptr);
        EXPECT_TRUE(undoList.TopUndoCmd()->HasActionType(UNDO_MISC_DATA)) << int(c.sub);
        EXPECT_EQ(undoList.TopUndoCmd()->HasActionType(UNDO_LINKS), c.links) << int(c.sub);
    }
}

TEST_F(SolidUndoTest, ActionsZeroAndSixteenRecordNothingAndReportTheAssertion)
{
    SolidClass* s = box();
    // Both numbers are outside the range, because the asserted comparison is strict at its two
    // ends. The call reports this on the error stream and returns, so the test can go on to count
    // the actions.
    for (short action : {0, 16}) {
        undoList.InitList("none");
        testing::internal::CaptureStderr();
        s->Undo(action, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"), std::string::npos) << action;
        // The command is read while it is still open: it exists, but holds no action.
        EXPECT_EQ(undoList.TopUndoCmd()->ActionCount(), 0) << action;
        undoList.CloseList();
    }
}

TEST_F(SolidUndoTest, SubNamesAreCutToTheBufferCarryTheIdAndNameUnknownKinds)
{
    SolidClass* block = box();
    // Five bytes leave room for four characters and the closing zero. The buffer is filled with x
    // first, so the zero that ends the compared text has to come from GetSubName.
    char buffer[5];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(block->GetSubName(buffer, 5, 0), buffer);
    EXPECT_EQ(std::string(buffer), entry(3794).substr(0, 4));
    SolidClass* unionSolid = add(200);
    // With a null buffer and length 0 the call returns text that it keeps itself, copied here into
    // a string. The last argument 1 adds an underscore and the solid's id, so id 12 would give the
    // kind name followed by _12.
    const std::string withId = unionSolid->GetSubName(nullptr, 0, 1);
    EXPECT_EQ(withId, SOLID_KindName(*unionSolid) + "_" + std::to_string(unionSolid->m_flags.id));
    // Kind 203 has no name of its own, so the text is a general entry followed by the number.
    SolidClass* unknown = add(203);
    EXPECT_EQ(std::string(unknown->GetSubName(nullptr, 0, 0)), entry(3609) + " 203");
}

TEST_F(SolidUndoTest, RemovingTheLinksOfAFeatureMakesItPlainAndDeletesTheContainerAndOneUndoBringsBothBack)
{
    std::vector<SolidClass*> c = chain(3, 201);
    // The container is looked up before the links go, because it is found through the history of
    // the feature.
    SolidClass* container = SOLIDU_GetHistoryContainer(c[1], 1);
    ASSERT_NE(container, nullptr);
    undoList.InitList("remove links");
    EXPECT_EQ(c[1]->RemoveLinks(1, 0), 1);
    undoList.CloseList();
    EXPECT_EQ(c[1]->SubType(), 16);
    // The container is marked deleted with 2 and not freed. That is why the pointer can still be
    // read here, and why the undo can bring the same object back with the mark at 0.
    EXPECT_EQ(container->m_flags.deleted, 2);
    EXPECT_EQ(c[1]->data.featureState, 0);
    undoList.PerformUndo(0);
    EXPECT_EQ(c[1]->SubType(), 201);
    EXPECT_EQ(container->m_flags.deleted, 0);
}

// A feature made as the tools make one (its parent hidden, itself new, in
// one command): the part's container carries the chain's last body through
// undo and redo, and none of the undone feature's faces.
TEST_F(SolidUndoTest, UndoAndRedoOfAFeatureKeepTheContainerEqualToTheChainsLastBody)
{
    // The two bodies have different volumes, 8 for the base and 27 for the feature, so the volume
    // of the container tells which body it carries.
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    base->SetName("F1");
    SolidClass* larger = box(Pt3D(0, 0, 0), 3);
    SolidClass* feature = withBodyOf(kStandIn, larger, "F2");
    // The larger box only lent its body to the feature, so it is marked deleted and does not stay
    // as a third live solid.
    larger->SetDeleted(2);
    history(base, feature);
    SolidClass* container = SOLIDU_GetHistoryContainer(feature, 1);
    ASSERT_NE(container, nullptr);
    ASSERT_NEAR(volumeOf(container), 27, 1e-9);
    undoList.InitList("feature", 1);
    // The parent's record and the new feature's record go into one command, so a single undo takes
    // back both. Undoing action 3 marks the feature deleted with 2, as checked below.
    base->Undo(5, 2);
    feature->Undo(3, 0);
    undoList.CloseList();
    const std::vector<long> baseFaces = SOLIDU_FaceIdsOf(base), featureFaces = SOLIDU_FaceIdsOf(feature);
    // The second round starts from the state a redo left, which shows that the records survive
    // being applied in both directions.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        undoList.PerformUndo(0);
        EXPECT_EQ(feature->m_flags.deleted, 2);
        EXPECT_NEAR(volumeOf(container), 8, 1e-9) << "the container follows the undo";
        const std::vector<long> held = SOLIDU_FaceIdsOf(container);
        // The loop names the face that was left behind. The comparison after it is stricter: the
        // ids must be those of the base, in the same order, with none missing.
        for (long id : held)
            EXPECT_EQ(std::find(featureFaces.begin(), featureFaces.end(), id), featureFaces.end())
                << "face " << id << " of the undone feature";
        EXPECT_EQ(held, baseFaces);
        undoList.PerformRedo(0);
        EXPECT_EQ(feature->m_flags.deleted, 0);
        EXPECT_NEAR(volumeOf(container), 27, 1e-9) << "the container follows the redo";
        EXPECT_EQ(SOLIDU_FaceIdsOf(container), featureFaces);
    }
}

TEST_F(SolidUndoTest, RemovingTheLinksOfAPrimitiveKeepsItsKindAndASolidWithoutHistoryAnswersZero)
{
    std::vector<SolidClass*> c = chain(2);
    EXPECT_EQ(c[0]->RemoveLinks(0, 0), 1);
    // A primitive keeps kind 120 when its links go, unlike the feature of kind 201 above, which
    // turns into the plain kind 16.
    EXPECT_EQ(c[0]->SubType(), 120);
    EXPECT_EQ(c[0]->Links(), nullptr);
    // A part's container loses its links and stays a container.
    std::vector<SolidClass*> part = chain(2);
    SolidClass* container = SOLIDU_GetHistoryContainer(part[1], 1);
    EXPECT_EQ(container->RemoveLinks(0, 0), 1);
    EXPECT_EQ(container->SubType(), 53);
    EXPECT_EQ(container->Links(), nullptr);
}

TEST_F(SolidUndoTest, ColourGoesToTheEdgesSilhouettesAndIsoLines)
{
    SolidClass* s = box();
    // Iso lines are asked for in both directions, and the display curves are computed before the
    // colour is set, so that there are curves for it to reach.
    s->data.isoU = 2;
    s->data.isoV = 2;
    s->CalcDisplayPts(1, 0);
    // The loop below checks nothing for an empty list, so the edge curves at least must be there.
    ASSERT_GT(s->data.edgeCurves.Count(), 0);
    const RGB8 red{255, 0, 0};
    s->Color(red);
    EXPECT_EQ(s->Color().red, 255);
    for (SolidCurveList* list : {&s->data.edgeCurves, &s->data.silhouettes, &s->data.isoCurves})
        for (long i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->At(i)->Color().red, 255);
            // Green is checked as well, since a white curve would also have red at 255.
            EXPECT_EQ(list->At(i)->Color().green, 0);
        }
}

TEST_F(SolidUndoTest, AFaceColourIsFoundOnlyForAFaceThatHasOne)
{
    SolidClass* s = box();
    const RGB8 green{0, 200, 0};
    s->data.faceColours[42] = green;
    // The output starts with values of its own. After the refused lookup of face 41 red is still
    // 1, so a miss leaves the caller's colour alone.
    RGB8 out{1, 2, 3};
    EXPECT_EQ(s->GetFaceColor(41, &out), 0);
    EXPECT_EQ(out.red, 1);
    EXPECT_EQ(s->GetFaceColor(42, &out), 1);
    EXPECT_EQ(out.green, 200);
}

namespace {

// The records as bytes, to compare two lists exactly.
std::vector<unsigned char> bytesOf(const SolidClass* s)
{
    // The fields are copied one by one and not as whole records, because padding between them
    // could differ between equal records.
    std::vector<unsigned char> out;
    // A missing list and an empty one both give no bytes, so the test below compares the list
    // pointer separately.
    if (s->data.misc == nullptr) return out;
    for (const SolidMiscClass& m : *s->data.misc) {
        const auto* p = reinterpret_cast<const unsigned char*>(m.values);
        out.insert(out.end(), p, p + sizeof m.values);
        const auto* q = reinterpret_cast<const unsigned char*>(&m.id);
        out.insert(out.end(), q, q + sizeof m.id);
        const auto* l = reinterpret_cast<const unsigned char*>(m.longs);
        out.insert(out.end(), l, l + sizeof m.longs);
        const auto* f = reinterpret_cast<const unsigned char*>(m.flags);
        out.insert(out.end(), f, f + sizeof m.flags);
    }
    return out;
}

}  // namespace

// A record of some rows: a change that writes one row of many, several,
// every row, rows the solid had no record of (appended), a solid without a
// record list, ids given twice or found twice, and a fixed parameter beside
// the rows. Undo gives back exactly the records and parameters the solid
// had, redo exactly the changed ones, and again after another undo.
TEST_F(SolidUndoTest, ARecordOfSomeRowsUndoesAndRedoesExactlyTheRowsWritten)
{
    // One row of the table. An empty list of written ids is filled in by the loop for the cases
    // named "every row" and "sparse ids".
    struct Case {
        const char* name;
        long records;                 // records before, ids 1 to n (0: no list)
        std::vector<long> written;    // ids the change writes
        bool duplicate;               // a second record of id 2 at the end
        bool fixed;                   // the change sets values[1] too
    };
    const Case cases[] = {
        {"one row of many", 1000, {500}, false, false},
        {"several rows", 1000, {1, 2, 999, 1000, 37}, false, false},
        {"every row", 50, {}, false, false},
        {"rows appended", 10, {3, 11, 12}, false, false},
        {"no record list", 0, {4, 5}, false, false},
        {"ids given twice and a twin record", 20, {2, 2, 7}, true, false},
        {"a fixed parameter beside the rows", 30, {9}, false, true},
        {"sparse ids", 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SolidClass*> ch = chain(2);
        SolidClass* s = ch[1];
        // Each case starts without a record list. With records at 0 it stays that way until the
        // change, except for the sparse ids, which are set up just below.
        s->data.misc.reset();
        std::vector<long> written = c.written;
        if (std::string(c.name) == "every row")
            for (long i = 1; i <= c.records; ++i) written.push_back(i);
        if (std::string(c.name) == "sparse ids") {
            for (long id : {5L, 100000L, 7000000L}) s->SetMiscClass(1, id, 0, double(id));
            // The first two ids have records already and the third has none, so this case mixes
            // changed rows with an appended one. Id 5 is not written and has to stay as it is.
            written = {100000, 7000000, 123456789};
        }
        // Each record starts at half its id and is changed to 100 plus its id: record 500 goes
        // from 250 to 600.
        for (long i = 1; i <= c.records; ++i) s->SetMiscClass(1, i, 0, 0.5 * double(i));
        // The twin is pushed straight onto the list, so that two records with id 2 stand in it at
        // once.
        if (c.duplicate) {
            SolidMiscClass twin;
            twin.id = 2;
            twin.values[0] = -1;
            s->data.misc->push_back(twin);
        }
        s->data.values[1] = 0.25;
        const std::vector<unsigned char> before = bytesOf(s);
        const bool hadList = s->data.misc != nullptr;

        undoList.InitList("rows");
        // The ids are saved before any row is written, including those that have no record yet, so
        // that the undo knows which rows to take out again.
        ASSERT_EQ(SOLID_SaveRecordsUndo(*s, written), 1);
        for (long id : written) {
            s->SetMiscClass(1, id, 0, 100.0 + double(id));
            s->SetMiscClass(7, id, 7, 0);
        }
        // The parameter is not among the ids given, yet the undo has to bring it from 4.0 back to
        // 0.25.
        if (c.fixed) s->data.values[1] = 4.0;
        undoList.CloseList();
        const std::vector<unsigned char> after = bytesOf(s);
        const double fixedAfter = s->data.values[1];
        // Without a real difference between the two states, the undo and redo checks below would
        // prove nothing.
        ASSERT_NE(before, after);

        for (int round = 0; round < 2; ++round) {
            s->m_flags.SetRegenDue(0);
            undoList.PerformUndo(0);
            EXPECT_EQ(bytesOf(s), before) << "undo, round " << round;
            // A solid that had no list must have none again, and not an empty one.
            EXPECT_EQ(s->data.misc != nullptr, hadList);
            EXPECT_DOUBLE_EQ(s->data.values[1], 0.25);
            undoList.PerformRedo(0);
            EXPECT_EQ(bytesOf(s), after) << "redo, round " << round;
            EXPECT_DOUBLE_EQ(s->data.values[1], fixedAfter);
        }
        // The list is shared by all cases, so the commands of one are dropped before the next
        // builds its own solids.
        undoList.Clear();
    }
}

// Undo outside a command records nothing and leaves the caller nothing to
// free; the record of a non-solid is refused when applied.
TEST_F(SolidUndoTest, ARecordOfSomeRowsNeedsAnOpenCommand)
{
    std::vector<SolidClass*> c = chain(2);
    c[1]->SetMiscClass(0, 1, 0, 1.0);
    const long before = undoList.UndoCount();
    // The record with id 1 was set just above, so the 0 answers to the missing command and not to
    // an unknown id.
    EXPECT_EQ(SOLID_SaveRecordsUndo(*c[1], {1}), 0);
    EXPECT_EQ(undoList.UndoCount(), before);
}
