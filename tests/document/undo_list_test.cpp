// The undo list's own rules: opening and closing commands, the stacks, the
// command numbers, the Edit menu labels from the shipped strings, the
// recorders' refusals and what is freed when the stacks are trimmed.
#include <gtest/gtest.h>

#include <string>

#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "undo_test_support.h"

namespace {

using namespace undo_testing;

TEST_F(UndoTest, AnEmptyCommandIsDroppedAndStillEmptiesRedo)
{
    open();
    lines[0]->Undo(UNDO_FLAG, 3);
    undo->CloseList();
    UNDO_UndoCmd(0);
    ASSERT_FALSE(undo->RedoStackIsEmpty());
    const short count = undo->CmdCount();

    open();
    EXPECT_EQ(undo->CloseList(), 0) << "an empty command reports 0";
    EXPECT_TRUE(undo->UndoStackIsEmpty());
    EXPECT_TRUE(undo->RedoStackIsEmpty()) << "opening a command empties redo";
    EXPECT_EQ(undo->CmdCount(), count + 1);
    EXPECT_EQ(undo->CloseList(), 1) << "closing with nothing open";
}

TEST_F(UndoTest, NestedCommandsStayTwoAndEachUndoesItsOwnChanges)
{
    open("Undo Outer ");
    lines[0]->Undo(UNDO_FLAG, 3);
    open("Undo Inner ");
    lines[1]->Undo(UNDO_FLAG, 3);
    EXPECT_EQ(undo->CloseList(), 1);
    EXPECT_EQ(undo->CloseList(), 1) << "the second close finds the inner command again";
    ASSERT_EQ(undo->UndoCount(), 2);
    EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Undo Inner ");

    UNDO_UndoCmd(0);
    EXPECT_EQ(lines[1]->m_flags.shown, 1);
    EXPECT_EQ(lines[0]->m_flags.shown, 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(lines[0]->m_flags.shown, 1);
    EXPECT_EQ(undo->RedoCount(), 2);
}

TEST_F(UndoTest, LabelsComeFromTheShippedStrings)
{
    EXPECT_EQ(undo->UndoMenuLabel(0), "Can't Undo");
    EXPECT_EQ(undo->RedoMenuLabel(0), "Can't Redo");
    for (int i = 0; i < 11; ++i) {
        open();
        undo->CloseList();
    }
    open("Undo Move ");
    lines[0]->Undo(UNDO_FLAG, 3);
    undo->CloseList();
    EXPECT_EQ(undo->TopUndoCmd()->CmdID(), 12);
    EXPECT_EQ(s_undoLabel, "Undo Move") << "the command's number is no part of its label";
    EXPECT_EQ(undo->UndoMenuLabel(1), "Can't Undo");
    UNDO_UndoCmd(0);
    EXPECT_EQ(s_redoLabel, "Redo Move");
    EXPECT_EQ(s_undoLabel, "Can't Undo");

    const std::string sixty(60, 'x');
    open(sixty.c_str());
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), sixty.substr(0, 49));
}

// The commands name themselves from the strings table without the verb
// ("Pen Color", string 937): the Edit menu puts the verb before the name
// and never runs the command's number into it.
TEST_F(UndoTest, TheEditMenuNamesACommandAfterTheVerbWithoutItsNumber)
{
    struct Case {
        const char* name;
        const char* undoLabel;
        const char* redoLabel;
    } cases[] = {
        {"Pen Color", "Undo Pen Color", "Redo Pen Color"},
        {"Undo Move ", "Undo Move", "Redo Move"},
        {"Undone Lines", "Undo Undone Lines", "Redo Undone Lines"},
        {"", "Undo", "Redo"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 17; ++i) {
            open();
            undo->CloseList();
        }
        open(c.name);
        lines[0]->Undo(UNDO_FLAG, 3);
        undo->CloseList();
        EXPECT_EQ(s_undoLabel, c.undoLabel) << c.name;
        UNDO_UndoCmd(0);
        EXPECT_EQ(s_redoLabel, c.redoLabel) << c.name;
        UNDO_RedoCmd(0);
    }
}

TEST_F(UndoTest, TheCommandNumberStartsAgainAfterItsLimit)
{
    for (int i = 0; i < UNDO_MaxCommandNumber; ++i) {
        ASSERT_EQ(undo->InitList("Undo Step ", 1), 1);
        undo->CloseList();
    }
    EXPECT_EQ(undo->CmdCount(), UNDO_MaxCommandNumber);
    open();
    lines[0]->Undo(UNDO_FLAG, 3);
    undo->CloseList();
    EXPECT_EQ(undo->TopUndoCmd()->CmdID(), 1);
    EXPECT_TRUE(undo->Invariant());
    UNDO_UndoCmd(0);
    EXPECT_EQ(lines[0]->m_flags.shown, 1);
    EXPECT_TRUE(undo->Invariant());
}

// A line with a block of class data of its own, released through its
// callback: the restore takes the block's data over (it empties the block),
// the release counts the blocks that still held theirs.
int g_released = 0;
struct DataLine : LineClass {
    using LineClass::LineClass;
    void Undo(UndoActionType action, UndoFlagType flag) override
    {
        if (action == UNDO_MISC_DATA && ENT_Hooks().undoSaveMiscData != nullptr) {
            long block[4] = {1, 2, 3, 4};
            ENT_Hooks().undoSaveMiscData(
                this, block, sizeof block,
                [](EntData*, long* data, long) -> short {
                    data[0] = 0;
                    return 1;
                },
                [](EntData*, long* data, long) {
                    if (data[0] != 0) ++g_released;
                    data[0] = 0;
                });
        }
        LineClass::Undo(action, flag);
    }
};

// A line whose class data is a part and a whole, each value in a copy of
// its own on the heap: a point change records the part through one restore,
// a change of the whole records both through another. The restores take the
// copies over, and with `exchanges` leave copies of the values they replace
// in the block; every copy made is counted and so is every copy freed.
int g_copies = 0;
int g_freed = 0;
struct PartWholeLine : LineClass {
    using LineClass::LineClass;
    long part = 0;
    long whole = 0;
    bool exchanges = false;

    static long* copyOf(long value)
    {
        ++g_copies;
        return new long(value);
    }
    static long take(long*& copy)
    {
        const long value = *copy;
        delete copy;
        copy = nullptr;
        ++g_freed;
        return value;
    }
    static void release(EntData*, long* data, long size)
    {
        auto** copies = reinterpret_cast<long**>(data);
        for (long i = 0; i < size / long(sizeof(long*)); ++i)
            if (copies[i] != nullptr) take(copies[i]);
    }
    static short restorePart(EntData* e, long* data, long size)
    {
        if (size != long(sizeof(long*))) return 0;
        auto** copies = reinterpret_cast<long**>(data);
        if (copies[0] == nullptr) return 0;
        auto* line = static_cast<PartWholeLine*>(e);
        const long replaced = line->part;
        line->part = take(copies[0]);
        if (line->exchanges) copies[0] = copyOf(replaced);
        return 1;
    }
    static short restoreWhole(EntData* e, long* data, long size)
    {
        if (size != long(2 * sizeof(long*))) return 0;
        auto** copies = reinterpret_cast<long**>(data);
        if (copies[0] == nullptr || copies[1] == nullptr) return 0;
        auto* line = static_cast<PartWholeLine*>(e);
        const long replaced[2] = {line->part, line->whole};
        line->part = take(copies[0]);
        line->whole = take(copies[1]);
        if (line->exchanges) copies[0] = copyOf(replaced[0]), copies[1] = copyOf(replaced[1]);
        return 1;
    }
    void Undo(UndoActionType action, UndoFlagType flag) override
    {
        const EntHooks& h = ENT_Hooks();
        if (action == UNDO_PTS && h.undoSaveMiscData != nullptr) {
            long* block[1] = {copyOf(part)};
            h.undoSaveMiscData(this, reinterpret_cast<long*>(block), long(sizeof block), restorePart, release);
        }
        if (action == UNDO_MISC_DATA && h.undoSaveMiscData != nullptr) {
            long* block[2] = {copyOf(part), copyOf(whole)};
            h.undoSaveMiscData(this, reinterpret_cast<long*>(block), long(sizeof block), restoreWhole, release);
        }
        LineClass::Undo(action, flag);
    }
};

// Each record, undone, redone and undone again, gives back the values it
// took and those it replaced, whichever restore the entity records its
// whole state with and whether the restore empties the block or leaves the
// replaced state in it; and every copy is freed once, by the end, also when
// no command takes the record.
TEST_F(UndoTest, ClassDataRecordedInTwoFormsIsUndoneAndRedoneWithNothingLost)
{
    struct Case {
        UndoActionType action;
        bool exchanges;
    };
    const Case cases[] = {{UNDO_PTS, false}, {UNDO_MISC_DATA, false}, {UNDO_PTS, true}, {UNDO_MISC_DATA, true}};
    for (const Case& c : cases) {
        const UndoActionType action = c.action;
        SCOPED_TRACE(testing::Message() << "action " << action << (c.exchanges ? " exchanging" : " taking"));
        g_copies = g_freed = 0;
        auto* line = static_cast<PartWholeLine*>(add(new PartWholeLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0))));
        line->exchanges = c.exchanges;
        line->part = 10;
        line->whole = 20;
        open();
        line->Undo(action, 0);
        line->part = 11;
        if (action == UNDO_MISC_DATA) line->whole = 21;
        undo->CloseList();
        const long changedWhole = line->whole;

        UNDO_UndoCmd(0);
        EXPECT_EQ(line->part, 10);
        EXPECT_EQ(line->whole, 20);
        UNDO_RedoCmd(0);
        EXPECT_EQ(line->part, 11) << "the redo puts the change back";
        EXPECT_EQ(line->whole, changedWhole);
        UNDO_UndoCmd(0);
        EXPECT_EQ(line->part, 10);
        EXPECT_EQ(line->whole, 20);
        UNDO_RedoCmd(0);
        EXPECT_EQ(line->part, 11);
        EXPECT_EQ(line->whole, changedWhole);

        // Recorded without an open command, the record is nobody's.
        line->Undo(action, 0);
        undo->Clear();
        EXPECT_GT(g_copies, 0);
        EXPECT_EQ(g_freed, g_copies) << "every copy made is freed";
        EXPECT_TRUE(undo->Invariant());
    }
}

TEST_F(UndoTest, TrimmedCommandsReleaseWhatTheyHold)
{
    g_released = 0;
    EntData* a = add(new DataLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EntData* b = add(new DataLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    for (EntData* e : {a, b}) {
        open();
        e->Undo(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    UNDO_UndoCmd(0);
    ASSERT_EQ(undo->RedoCount(), 1);
    EXPECT_EQ(g_released, 0) << "the block undo took stays for redo";
    open();
    EXPECT_EQ(g_released, 1) << "the redo stack goes when a command opens";
    undo->CloseList();
    undo->Clear();
    EXPECT_EQ(g_released, 2);
    EXPECT_TRUE(undo->UndoStackIsEmpty());
}

TEST_F(UndoTest, ACommandThatCannotBeRedoneEmptiesRedo)
{
    open();
    lines[0]->Undo(UNDO_FLAG, 3);
    undo->CloseList();
    UNDO_UndoCmd(0);
    ASSERT_EQ(undo->InitList("Undo Once ", 0), 1);
    lines[1]->Undo(UNDO_FLAG, 3);
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_EQ(lines[1]->m_flags.shown, 1);
    EXPECT_TRUE(undo->RedoStackIsEmpty());

    open();
    lines[1]->Undo(UNDO_FLAG, 3);
    undo->CloseList();
    UNDO_UndoCmd(1);
    EXPECT_TRUE(undo->RedoStackIsEmpty()) << "a discarded command is not kept for redo";
    EXPECT_EQ(lines[1]->m_flags.shown, 1);
    UNDO_RedoCmd(0);
    EXPECT_EQ(lines[1]->m_flags.shown, 1);
}

TEST_F(UndoTest, RecordersNeedAnOpenCommandAndRecordEachEntityOnce)
{
    EXPECT_EQ(undo->SaveFlags(lines[0]), 0);
    EXPECT_EQ(undo->RemoveEnt(nullptr, 0), 0);
    open();
    EXPECT_EQ(undo->SavePtr(lines[0]), 1);
    EXPECT_EQ(undo->SavePtr(lines[0]), 1);
    EXPECT_EQ(undo->SaveLinks(lines[0]), 1);
    EXPECT_EQ(undo->SaveLinks(lines[0]), 1);
    EXPECT_EQ(undo->TopUndoCmd()->ActionCount(), 2);
    EntData* empty = add(new LineClass);
    empty->AssignPts(nullptr, 0);
    EXPECT_EQ(undo->SavePts(empty), 1) << "nothing to save";
    EXPECT_EQ(undo->TopUndoCmd()->ActionCount(), 2);
}

TEST_F(UndoTest, UnchangedPointsAreLeftAlone)
{
    open();
    lines[0]->Undo(UNDO_PTS, 0);
    lines[0]->SetPts(1, lines[0]->GetPts(1) + Pt3D(1e-8, 0, 0));
    lines[0]->m_flags.displayed = 0;
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_EQ(lines[0]->m_flags.displayed, 0) << "not erased or marked for redraw";
    EXPECT_DOUBLE_EQ(lines[0]->GetPts(1).x, 1e-8);
}

TEST_F(UndoTest, PoppingACommandCountsOneLessForAutoSave)
{
    static int decrements = 0;
    decrements = 0;
    WINDOW_Hooks().decrCommandCount = [](short mode) {
        if (mode == 0) ++decrements;
    };
    open();
    lines[0]->Undo(UNDO_FLAG, 3);
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_EQ(decrements, 1);
    UNDO_RedoCmd(0);
    EXPECT_EQ(decrements, 1) << "redo does not lower the count";
}

TEST_F(UndoTest, AMoveOfManyEntitiesIsUndoneAndRedoneExactly)
{
    std::vector<EntData*> many;
    for (int i = 0; i < 2000; ++i) many.push_back(add(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0))));
    Matrix4 m;
    m.translate(10, 20, 30);
    m.Type(MAT_TYPE_TRANSLATION);
    const std::string before = describe();
    open();
    undo->SaveXForm(m);
    for (EntData* e : many) {
        undo->SavePtr(e);
        e->Modify(2, m, nullptr);
    }
    undo->CloseList();
    const std::string after = describe();
    UNDO_UndoCmd(0);
    EXPECT_EQ(describe(), before);
    UNDO_RedoCmd(0);
    EXPECT_EQ(describe(), after);
}

}  // namespace

namespace {

TEST_F(UndoTest, AViewChangeIsUndoneAndRedone)
{
    const ViewUpcalls saved = VIEW_Upcalls();
    VIEW_Upcalls().haveDrawWindow = [] { return true; };
    EntListClass views;
    viewlist = &views;
    VIEW_InitViews(0);
    ASSERT_EQ(VIEW_SetCurview(1, VIEW_KindTop, ""), VIEW_KindTop);
    open();
    undo->SaveView();
    VIEW_SetCurview(1, VIEW_KindFront, "");
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_EQ(curDrawView->m_flags.subType, VIEW_KindTop);
    UNDO_RedoCmd(0);
    EXPECT_EQ(curDrawView->m_flags.subType, VIEW_KindFront);
    UNDO_UndoCmd(0);
    EXPECT_EQ(curDrawView->m_flags.subType, VIEW_KindTop);
    undo->Clear();
    VIEW_SetCurviewPtr(nullptr);
    views.FreeList(1);
    viewlist = nullptr;
    VIEW_Upcalls() = saved;
}

}  // namespace

namespace {

TEST_F(UndoTest, ADeletedLayerComesBackWithItsEntities)
{
    ASSERT_EQ(layerlist->GetEntityCount(layerA), 3);
    ASSERT_TRUE(layerlist->DeleteLayer(layerA, 1, 0));
    EXPECT_FALSE(layerlist->LayerExists(layerA));
    for (EntData* e : lines) EXPECT_EQ(e->m_flags.deleted, 2);

    UNDO_UndoCmd(0);
    ASSERT_TRUE(layerlist->LayerExists(layerA));
    EXPECT_STREQ(layerlist->GetName(layerA), "Walls");
    for (EntData* e : lines) EXPECT_EQ(e->m_flags.deleted, 0);
    // Counted from the list's standings: the restored flags were reported.
    EXPECT_EQ(layerlist->GetEntityCount(layerA), 3);

    UNDO_RedoCmd(0);
    EXPECT_FALSE(layerlist->LayerExists(layerA));
    EXPECT_EQ(layerlist->GetEntityCount(layerA), 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(layerlist->GetEntityCount(layerA), 3);
}

TEST_F(UndoTest, TheWindowsMakeListsAndRelabelThroughTheSlots)
{
    UndoList* list = WINDOW_Hooks().makeUndoList();
    ASSERT_NE(list, nullptr);
    s_undoLabel.clear();
    WINDOW_Hooks().setUndoMenu(list, 0);
    EXPECT_EQ(s_undoLabel, "Can't Undo");
    WINDOW_Hooks().setRedoMenu(list, 1);
    EXPECT_EQ(s_redoLabel, "Can't Redo");
    WINDOW_Hooks().deleteUndoList(list);
}

}  // namespace

namespace {

// A free entity of a chosen type and nothing else.
class PlainEntity : public EntData {
public:
    explicit PlainEntity(EntType type) { m_flags.SetType(type); }
};

int s_fontQueries = 0;

} // namespace

// Closing a command takes the used text fonts again from the document's
// entities, unless each of its actions holds a solid, which carries no text
// and changes no other entity: a command on a solid walks nothing.
TEST_F(UndoTest, OnlyACommandBeyondSolidsTakesTheUsedFontsAgain)
{
    ENT_Hooks().textFontOf = [](const EntData*, short* font) -> short {
        ++s_fontQueries;
        *font = 1;
        return 1;
    };
    auto* text = new PlainEntity(ENT_TEXT);
    auto* solid = new PlainEntity(ENT_SOLID);
    thelist->Insert(text);
    thelist->Insert(solid);
    const struct {
        EntData* changed;
        bool walks;
    } cases[] = {{solid, false}, {lines[0], true}, {text, true}};
    for (const auto& c : cases) {
        s_fontQueries = 0;
        open();
        undo->SaveFlags(c.changed);
        undo->CloseList();
        EXPECT_EQ(s_fontQueries > 0, c.walks) << int(c.changed->m_flags.type);
    }
    // A command of a solid and a line walks.
    s_fontQueries = 0;
    open();
    undo->SaveFlags(solid);
    undo->SaveFlags(lines[1]);
    undo->CloseList();
    EXPECT_GT(s_fontQueries, 0);
}

// An empty command is dropped when it closes; whether the fonts are taken
// again is decided by it, never by the closed command below it, whose
// entities may be gone by then (a freed solid here, read back under the
// sanitizers as an invalid object).
TEST_F(UndoTest, AnEmptyCommandReadsNothingOfTheCommandBelowIt)
{
    ENT_Hooks().textFontOf = [](const EntData*, short* font) -> short {
        ++s_fontQueries;
        *font = 1;
        return 1;
    };
    thelist->Insert(new PlainEntity(ENT_TEXT));
    auto* gone = new PlainEntity(ENT_SOLID);
    open();
    undo->SaveFlags(gone);
    undo->CloseList();
    delete gone;
    s_fontQueries = 0;
    open();
    EXPECT_EQ(undo->CloseList(), 0);
    EXPECT_GT(s_fontQueries, 0) << "an empty command takes the fonts again as a command without actions does";
    undo->Clear();
}
