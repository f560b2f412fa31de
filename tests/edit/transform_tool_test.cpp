// Translate driven headless: two clicks, Option held for a copy, typed
// offsets that replace the last translate only while it is the last command,
// refused fields, and the selection instruction's wording.
#include "edit/transform_tool.h"

#include <cstdio>
#include <string>

#include "commands/quickbar.h"
#include "edit/transform_engine.h"
#include "edit_fixture.h"
#include "entities/curves/line.h"
#include "tools/entities/modify_tool.h"

namespace {

// Drives the translate tool the way a user would and checks the geometry and the undo list
// afterwards. Clicks, moves and key states are queued first; xform_2pts then works through them,
// and a callback queued between them acts while the tool is still running. Typed offsets go
// straight to QBTranslate. The tool keeps its state in globals, so SetUp resets them, creates the
// QuickBar and selects one line for the tool to move.
class TranslateToolTest : public edit_testing::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // The fixture owns this global bar: TearDown deletes it and nulls the pointer, so no later
        // test can reach a freed bar.
        gQBar = new QuickBarClass;
        QBAR_InstallHooks();
        gCopyFlag = 0;
        gXFormQBState = 0;
        gDidCopy = 0;
        // The line starts at the origin, so after a move GetPts(0) is itself the offset applied.
        line = add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        select(line);
    }
    void TearDown() override
    {
        delete gQBar;
        gQBar = nullptr;
        gCopyFlag = 0;
        EditTest::TearDown();
    }

    static void type(const char* x, const char* y, const char* z)
    {
        // All fields start zeroed, so those not filled here read as empty strings; snprintf cuts
        // longer text to 254 characters and a terminator.
        char fields[kQBarFields][255] = {};
        std::snprintf(fields[0], 255, "%s", x);
        std::snprintf(fields[1], 255, "%s", y);
        std::snprintf(fields[2], 255, "%s", z);
        QBTranslate(fields, nullptr, 3, 0);
    }
    // Two clicks from one model point to another, then whatever `after`
    // does while the tool waits for its next first point.
    void translateBy(const Pt3D& from, const Pt3D& to, std::function<void()> after = nullptr)
    {
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        click(x1, y1);
        move(x2, y2);
        click(x2, y2);
        // The callback is queued after the second click, so the mouse translate has already been
        // made when it runs.
        if (after) then(after);
        move(x2, y2);
        // NewOption is a global that outlives the run, so it is cleared before the tool starts and
        // again before the test goes on.
        NewOption = 0;
        xform_2pts();
        NewOption = 0;
    }
    // The offset two window clicks give, as the point input snapped them.
    Pt3D clicked(const Pt3D& from, const Pt3D& to) const
    {
        // Going through whole window pixels and back can shift each point slightly, so the
        // expected offset is computed here and not taken as exactly (10, 5, 0).
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        return planePointAt(x2, y2) - planePointAt(x1, y1);
    }
    std::string topName() const { return undoList.TopUndoCmd() != nullptr ? undoList.TopUndoCmd()->Name() : ""; }

    LineClass* line = nullptr;
};

TEST_F(TranslateToolTest, TwoClicksMoveTheSelectionAsOneCommand)
{
    const Pt3D d = clicked(Pt3D(100, 100, 0), Pt3D(110, 105, 0));
    translateBy(Pt3D(100, 100, 0), Pt3D(110, 105, 0));
    EXPECT_EQ(live().size(), 1u);
    EXPECT_NEAR((line->GetPts(0) - d).length(), 0, 1e-6);
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(topName(), ISTR_Text(951));
}

TEST_F(TranslateToolTest, OptionHeldWhileClickingCopiesUnderTheCopyCommand)
{
    const Pt3D d = clicked(Pt3D(100, 100, 0), Pt3D(110, 105, 0));
    const auto [x1, y1] = at(Pt3D(100, 100, 0));
    const auto [x2, y2] = at(Pt3D(110, 105, 0));
    // Option spans both clicks and is released before the closing move. The script is written out
    // because translateBy has no place for key changes.
    hold(host::kModOption);
    click(x1, y1);
    move(x2, y2);
    click(x2, y2);
    hold(0);
    move(x2, y2);
    xform_2pts();
    NewOption = 0;
    const auto ents = live();
    ASSERT_EQ(ents.size(), 2u);
    EXPECT_NEAR((line->GetPts(0) - Pt3D(0, 0, 0)).length(), 0, 1e-9) << "the source stays";
    EXPECT_NEAR((ents[1]->GetPts(0) - d).length(), 0, 1e-6);
    EXPECT_EQ(topName(), ISTR_Text(950));
}

TEST_F(TranslateToolTest, ATypedOffsetReplacesTheMouseMoveJustMade)
{
    // The result is 10 and not the mouse offset plus 10: the mouse translate is taken back first,
    // which also keeps the undo count at 1.
    translateBy(Pt3D(100, 100, 0), Pt3D(110, 105, 0), [] { type("10", "0", "0"); });
    EXPECT_NEAR((line->GetPts(0) - Pt3D(10, 0, 0)).length(), 0, 1e-9) << "10 from where it started";
    EXPECT_EQ(undoList.UndoCount(), 1) << "one command";
}

TEST_F(TranslateToolTest, TypingTwiceInCopyModeMakesTwoCopies)
{
    // Both clicks fall on one point, so the mouse adds no offset. The copy flag is raised inside
    // the callback, after that mouse step, so the copies come from typing: starts at y = 0, then
    // 5, then 10.
    translateBy(Pt3D(100, 100, 0), Pt3D(100, 100, 0), [] {
        gCopyFlag = 1;
        type("0", "5", "0");
        type("0", "5", "0");
        gCopyFlag = 0;
    });
    const auto ents = live();
    ASSERT_EQ(ents.size(), 3u);
    EXPECT_NEAR((ents[1]->GetPts(0) - Pt3D(0, 5, 0)).length(), 0, 1e-9);
    EXPECT_NEAR((ents[2]->GetPts(0) - Pt3D(0, 10, 0)).length(), 0, 1e-9) << "the second copies the first";
}

TEST_F(TranslateToolTest, AnOffsetTypedAfterAnotherCommandIsATranslateOfItsOwn)
{
    auto* other = add(new LineClass(Pt3D(0, 50, 0), Pt3D(5, 50, 0)));
    const Pt3D d = clicked(Pt3D(100, 100, 0), Pt3D(110, 105, 0));
    translateBy(Pt3D(100, 100, 0), Pt3D(110, 105, 0), [other] {
        // A menu command in between: the other line moved on its own.
        undo->InitList("menu command", 1);
        // The points are recorded before Modify changes them; recorded afterwards, undo would
        // restore the moved position.
        other->Undo(UNDO_PTS, 0);
        other->Modify(2, edit_testing::translation(0, 1, 0), nullptr);
        undo->CloseList();
        type("10", "0", "0");
    });
    EXPECT_NEAR((line->GetPts(0) - (d + Pt3D(10, 0, 0))).length(), 0, 1e-6) << "the typed offset adds to the move";
    EXPECT_NEAR(other->GetPts(0).y, 51, 1e-9) << "the menu command is intact";
    // The mouse move, the menu command and the typed translate each count. Had the typed offset
    // replaced the top command, the other line would be back at y = 50.
    EXPECT_EQ(undoList.UndoCount(), 3);
}

TEST_F(TranslateToolTest, AnOffsetTypedAfterADeclinedLargeMoveUndoesNothing)
{
    auto* other = add(new LineClass(Pt3D(0, 50, 0), Pt3D(1, 50, 0)));
    undoList.InitList("earlier", 1);
    other->Undo(UNDO_PTS, 0);
    other->Modify(2, edit_testing::translation(0, 1, 0), nullptr);
    undoList.CloseList();
    // These settings make the 200 unit move raise the question, which the hook declines. The
    // callback turns the question off before typing, so the small offset goes through.
    prefs->copyingGroup->ConfirmMove = 1;
    prefs->copyingGroup->MovePercent = 50;
    prefs->copyingGroup->MinLength = 1;
    ENT_Hooks().confirm = [](const char*, const char*) { return false; };
    translateBy(Pt3D(100, 100, 0), Pt3D(300, 100, 0), [] {
        ENT_Hooks().confirm = [](const char*, const char*) { return true; };
        prefs->copyingGroup->ConfirmMove = 0;
        type("0", "3", "0");
    });
    EXPECT_NEAR(other->GetPts(0).y, 51, 1e-9) << "the earlier command is intact";
    EXPECT_NEAR((line->GetPts(0) - Pt3D(0, 3, 0)).length(), 0, 1e-9);
    // The earlier command and the typed translate; the declined move leaves no entry.
    EXPECT_EQ(undoList.UndoCount(), 2);
}

TEST_F(TranslateToolTest, AFieldThatDoesNotParseIsRefusedNotReadAsZero)
{
    // A marker value that none of the typed fields contains, so any write to gdX shows.
    gdX = 7;
    translateBy(Pt3D(100, 100, 0), Pt3D(110, 105, 0), [] { type("ten", "0", "0"); });
    EXPECT_EQ(gdX, 7) << "the last typed offset is kept";
    EXPECT_EQ(undoList.UndoCount(), 1) << "the mouse move stays; nothing replaced it";
    // The mouse move leaves x near 10; a replacement with "ten" read as zero would have put it
    // back at 0.
    EXPECT_GT(line->GetPts(0).x, 5);
}

TEST_F(TranslateToolTest, TheSelectionInstructionNamesWhatIsPicked)
{
    const std::string instruction = ISTR_Text(5459);
    ASSERT_NE(instruction.find("[OpItemType]"), std::string::npos) << "the shipped text has the placeholder";
    // The result is the position of the bracket counted from 1, which leaves 0 free to mean that
    // there is no placeholder, as for "Pick" below.
    EXPECT_EQ(_ParseMessageCopyType(instruction), static_cast<long>(instruction.find('[')) + 1);
    EXPECT_EQ(gEntTypeMes.find('['), std::string::npos);
    EXPECT_NE(gEntTypeMes.find(ISTR_Text(5467)), std::string::npos);
    EXPECT_NE(gFeatTypeMes.find(ISTR_Text(5466)), std::string::npos);
    EXPECT_EQ(_ParseMessageCopyType("Pick"), 0);
    EXPECT_EQ(gEntTypeMes, "Pick");
}

} // namespace
