// The selection set: the table kept in step with the selected flags, the
// bracket that tells the dependants, the table's growth, duplicates, part
// ids, the masks and the hook slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "select_fixture.h"
#include "base/math/matrix4.h"
#include "support/part_select.h"

namespace {

using select_testing::SelectDrawingTest;

using SelectSetTest = SelectDrawingTest;

// Each case starts with three lines and a circle, none of them selected, and changes the selection
// by a different route. Afterwards the table and the flags must name the same objects, and the
// count shows that the change really took place.
TEST_F(SelectSetTest, TableAndFlagsAgreeAfterEveryChange)
{
    struct Case {
        const char* what;
        // The objects are passed by reference because a case may have to take one out of the
        // vector.
        std::function<void(std::vector<EntData*>&)> change;
        size_t selectedAfter;
    };
    const Case cases[] = {
        {"deselect one",
         [](std::vector<EntData*>& e) {
             for (EntData* x : e) gSelect->SelectOne(x, 0, 1, 1);
             gSelect->DeSelectOne(e[1], 0, 1, 1);
         },
         3},
        {"a deleted object leaves the table",
         [](std::vector<EntData*>& e) {
             for (EntData* x : e) gSelect->SelectOne(x, 0, 1, 1);
             // Marking the object deleted is the first step; ENTLIST_Delete then clears it out of
             // the document, and its record must go with it. The pointer is erased from the vector
             // as well, since nothing may use it after that.
             e[2]->SetDeleted(1);
             ENTLIST_Delete(nullptr);
             e.erase(e.begin() + 2);
         },
         3},
        {"select all",
         [](std::vector<EntData*>&) {
             gSelect->SelectAll(1, 0);
             // SelectAll leaves 101 in NewOption. The cases put it back to 0 so that the value
             // does not carry over into the next one.
             EXPECT_EQ(NewOption, 101);
             NewOption = 0;
         },
         4},
        {"select all after the type mask drops circles",
         [](std::vector<EntData*>& e) {
             // The circle is selected before circles are masked out. Three selected objects at the
             // end mean that SelectAll both skips masked objects and drops one that was selected
             // earlier.
             gSelect->SelectOne(e[3], 0, 1, 1);
             ENTSEL_SetMask(gSelect->defaults.typeMask, ENT_CIRCLE, 2);
             gSelect->SelectAll(1, 0);
             NewOption = 0;
         },
         3},
        {"deselect all",
         [](std::vector<EntData*>&) {
             gSelect->SelectAll(1, 0);
             NewOption = 0;
             EDIT_Hooks().deselectAll();
         },
         0},
        {"the flags changed directly and the table rebuilt from them",
         [](std::vector<EntData*>& e) {
             // The values 1 and 2 both count as selected, so the rebuilt table must hold two
             // records.
             e[0]->m_flags.selected = 1;
             e[3]->m_flags.selected = 2;
             ENTSel_UpdateArrayFromFlags();
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection is dropped before its objects are freed, and the defaults are renewed
        // because one case changes the global type mask, which would otherwise thin out the
        // following selections.
        gSelect->DeSelect(0);
        gSelect->defaults = SelectStruct();
        thelist->FreeList(1);
        std::vector<EntData*> e = {addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0)),
                                   addLine(Pt3D(10, 20, 0), Pt3D(90, 20, 0)),
                                   addLine(Pt3D(10, 30, 0), Pt3D(90, 30, 0)), addCircle(Pt3D(50, 50, 0), 10)};
        c.change(e);
        EXPECT_TRUE(tableAgreesWithFlags());
        EXPECT_EQ(static_cast<size_t>(gSelect->Count()), c.selectedAfter);
    }
}

TEST_F(SelectSetTest, AnObjectDeselectedWithoutAWindowStillLeavesTheTable)
{
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    gSelect->SelectOne(line, 0, 1, 1);
    ASSERT_EQ(gSelect->Count(), 1);
    const short window = globals->curWindowId;
    // A window id of -1 stands for having no current window. The deselection goes through the
    // entity hook in that state, and the id is put back before anything is checked, so that a
    // failure does not leave it changed.
    globals->curWindowId = -1;
    ENT_Hooks().deselectOne(line, 1, 1, 1);
    globals->curWindowId = window;
    // No record may keep an object that is about to go.
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(SelectSetTest, BracketsNestAndTellTheDependantsOnceInOrderAtTheOutermostClose)
{
    const std::vector<std::string> all = {"menus", "features", "editdlg", "pen", "xhatch", "attbom", "equations"};
    // Code 1 opens a bracket and code 2 closes one. The level rises to 2 here, goes back to 1 at
    // the first close, and the dependants hear of the changes only when the second close brings it
    // to 0. What SelectOne and SelectAll do in between must not get through to them either.
    ENTSEL_NotifySelect(1);
    ENTSEL_NotifySelect(1);
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    gSelect->SelectOne(line, 1, 1, 1);  // a bracket of its own inside
    gSelect->SelectAll(1, 0);
    NewOption = 0;
    ENTSEL_NotifySelect(2);
    EXPECT_TRUE(spy.told.empty());
    EXPECT_EQ(ENTSEL_NotifyNestLevel(), 1);
    ENTSEL_NotifySelect(2);
    EXPECT_EQ(spy.told, all);

    // A close without an open stays at 0 and tells them.
    spy.told.clear();
    ENTSEL_NotifySelect(2);
    EXPECT_EQ(ENTSEL_NotifyNestLevel(), 0);
    EXPECT_EQ(spy.told, all);

    // Code 3 resets without telling anyone; other codes do nothing.
    spy.told.clear();
    // Two opens bring the level to 2, the unknown code 7 leaves it there, and code 3 takes it to 0
    // in one step.
    ENTSEL_NotifySelect(1);
    ENTSEL_NotifySelect(1);
    ENTSEL_NotifySelect(7);
    ENTSEL_NotifySelect(3);
    EXPECT_EQ(ENTSEL_NotifyNestLevel(), 0);
    EXPECT_TRUE(spy.told.empty());

    // Without a current drawing window the menus, pens and cross-hatching
    // are left alone.
    const short window = globals->curWindowId;
    globals->curWindowId = -1;
    // The level is already 0, so this close tells the dependants at once; the four that do not
    // need a window must still come in their usual order.
    ENTSEL_NotifySelect(2);
    globals->curWindowId = window;
    EXPECT_EQ(spy.told, (std::vector<std::string>{"features", "editdlg", "attbom", "equations"}));
}

TEST_F(SelectSetTest, TheTableTriplesWhenOneFreeRecordIsLeft)
{
    std::vector<LineClass*> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back(addLine(Pt3D(i, 0, 0), Pt3D(i, 10, 0)));
    // After 998 records two are still free, so the capacity of 1,000 stands and no prompt has been
    // shown.
    for (int i = 0; i < 998; ++i) gSelect->SelectOne(lines[i], 0, 1, 0);
    EXPECT_EQ(gSelect->Capacity(), 1000);
    EXPECT_TRUE(spy.prompts.empty());
    gSelect->SelectOne(lines[998], 0, 1, 0);  // the 999th: one free record left
    EXPECT_EQ(gSelect->Capacity(), 3000);
    ASSERT_EQ(spy.prompts.size(), 2u);
    EXPECT_EQ(spy.prompts[0].first, 4);
    EXPECT_EQ(spy.prompts[0].second, ISTR_Text(910));
    EXPECT_FALSE(spy.prompts[0].second.empty());  // the shipped strings file has the text
    // The spy noted the capacity when the first prompt came up. Finding the old 1,000 there means
    // that the message appears before the table grows, and the second prompt, of kind 5, follows
    // it.
    EXPECT_EQ(spy.capacityWhileGrowing, 1000);  // shown for the duration
    EXPECT_EQ(spy.prompts[1].first, 5);
    gSelect->SelectOne(lines[999], 0, 1, 0);
    EXPECT_EQ(gSelect->Count(), 1000);
    EXPECT_TRUE(tableAgreesWithFlags());
    // The 999th object, whose selection set off the growth, must have kept its place at index 998.
    EXPECT_EQ(tableObjects()[998], lines[998]);
}

TEST_F(SelectSetTest, AGrownTableMakesReadyOnlyTheRecordsItHolds)
{
    std::vector<LineClass*> lines;
    // 4,000 lines take the table through two growths, from 1,000 to 3,000 and then to 9,000.
    for (int i = 0; i < 4000; ++i) lines.push_back(addLine(Pt3D(i, 0, 0), Pt3D(i, 10, 0)));
    // Select all, a smaller selection, and select all again past it: the
    // table grows to 9,000 records of room and makes ready only 4,000.
    const std::function<void()> steps[] = {
        [] { gSelect->SelectAll(1, 0); },
        [&] {
            gSelect->DeSelect(1);
            // The ten lines are those at 0, 7, 14 and so on up to 63, so most of the reused
            // records hold another object than in the steps before and after.
            for (int i = 0; i < 10; ++i) gSelect->SelectOne(lines[i * 7], 0, 1, 0);
        },
        [] { gSelect->SelectAll(1, 0); },
    };
    const long counts[] = {4000, 10, 4000};
    for (int s = 0; s < 3; ++s) {
        steps[s]();
        NewOption = 0;
        SCOPED_TRACE(s);
        EXPECT_EQ(gSelect->Count(), counts[s]);
        // Neither the capacity nor the number of prepared records shrinks with the selection: with
        // 10 records held they are still 9,000 and 4,000, and the second full selection reuses
        // what is there.
        EXPECT_EQ(gSelect->Capacity(), 9000);
        EXPECT_EQ(gSelect->PreparedSlots(), 4000);
        EXPECT_TRUE(tableAgreesWithFlags());
    }
    for (long i = 0; i < gSelect->Count(); ++i) {
        const SelectInfoStruct& r = gSelect->Record(i);
        ASSERT_EQ(r.ent, lines[i]);
        ASSERT_NE(r.partIds, nullptr);
        EXPECT_EQ(r.partIds[0], -1);
        EXPECT_EQ(r.partCount, 0);
    }
    for (LineClass* line : lines) ASSERT_NE(line->m_flags.selected, 0);
    gSelect->DeSelect(1);
    EXPECT_EQ(gSelect->Count(), 0);
    for (LineClass* line : lines) ASSERT_EQ(line->m_flags.selected, 0);
}

// A pick record of one part of an entity, with room for ten parts.
struct OnePartPick {
    OnePartPick(EntData* ent, long part)
    {
        // The buffer is attached before the defaults are filled in, and the object and the part
        // are written afterwards, so that the defaults cannot overwrite them.
        rec.partIds = ids;
        rec.partCapacity = 10;
        SelectClass::InitDefaultInfo(&rec);
        rec.ent = ent;
        rec.partIds[0] = part;
        rec.partCount = 1;
    }
    // The record points into the array of its own object. A copy would still point into the array
    // of the first one, so copying is ruled out.
    OnePartPick(const OnePartPick&) = delete;
    OnePartPick& operator=(const OnePartPick&) = delete;

    long ids[10];
    SelectInfoStruct rec;
};

// Two records are duplicates when both the object and the first part id agree. A whole object
// stands under part id -1, so the record of part 3 can lie beside it, and a second one of part 3
// is refused unless the last argument allows it.
TEST_F(SelectSetTest, DuplicatesAreRefusedByTheirFirstPartId)
{
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    gSelect->SelectOne(line, 0, 1, 1);
    gSelect->SelectOne(line, 0, 1, 1);
    EXPECT_EQ(gSelect->Count(), 1);

    OnePartPick pick(line, 3);
    SelectInfoStruct& rec = pick.rec;
    EXPECT_EQ(gSelect->entsel_AddSelect(0, &rec, 1, 0), 1);  // another part of the object
    EXPECT_EQ(gSelect->entsel_AddSelect(0, &rec, 1, 0), 0);  // the same part again
    EXPECT_EQ(gSelect->Count(), 2);
    EXPECT_EQ(gSelect->entsel_AddSelect(0, &rec, 1, 1), 1);  // duplicates allowed
    EXPECT_EQ(gSelect->Count(), 3);
}

// A long run of appends, removals, replacements and cut-backs, checked
// against a plain list of (object, first part) in table order: duplicates
// are refused exactly when the list holds the pair, an object's first
// record is the one removed, and the counts by type and of objects follow.
// The table is read only now and then, so that most steps meet the index
// kept up step by step rather than one rebuilt.
TEST_F(SelectSetTest, AnObjectsRecordsFollowEveryChangeInTableOrder)
{
    std::vector<EntData*> objects = {addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0)), addLine(Pt3D(10, 20, 0), Pt3D(90, 20, 0)),
                                     addCircle(Pt3D(50, 50, 0), 10), addCircle(Pt3D(50, 50, 0), 20)};
    // A part of -1 stands for the whole object, as in the table's own records.
    struct Held {
        EntData* ent;
        long part;
    };
    std::vector<Held> model;
    // The model is asked first, since it has to foretell the answer: 0 for a pair already held, 1
    // for a new one, which then goes to the end just as in the table.
    auto add = [&](EntData* ent, long part) {
        const bool held = std::any_of(model.begin(), model.end(), [&](const Held& h) { return h.ent == ent && h.part == part; });
        EXPECT_EQ(testing_support::selectPart(ent, part), held ? 0 : 1);
        if (!held) model.push_back({ent, part});
    };
    // With several records of one object the earliest goes, whatever its part. An object without a
    // record changes nothing on either side.
    auto removeFirst = [&](EntData* ent) {
        gSelect->RemoveFromSelectList(ent, 0);
        auto at = std::find_if(model.begin(), model.end(), [&](const Held& h) { return h.ent == ent; });
        if (at != model.end()) model.erase(at);
    };
    // Part -1: the object's first record, whatever its part.
    auto removePart = [&](EntData* ent, long part) {
        auto at = std::find_if(model.begin(), model.end(),
                               [&](const Held& h) { return h.ent == ent && (part < 0 || h.part == part); });
        EXPECT_EQ(gSelect->RemoveEntFrom_gSelect(ent, part), at != model.end() ? 1 : 0);
        if (at != model.end()) model.erase(at);
    };
    // The result carries its own message, so a failure names the first difference and the caller
    // can add the step it happened at.
    auto agrees = [&]() -> ::testing::AssertionResult {
        if (gSelect->Count() != static_cast<long>(model.size()))
            return ::testing::AssertionFailure() << gSelect->Count() << " records, " << model.size() << " expected";
        for (size_t i = 0; i < model.size(); ++i) {
            const SelectInfoStruct& r = gSelect->Record(static_cast<long>(i));
            if (r.ent != model[i].ent || r.partIds[0] != model[i].part)
                return ::testing::AssertionFailure() << "record " << i << " differs";
        }
        // No text is ever among the objects, so that count has to stay at 0 throughout.
        for (unsigned char type : {ENT_LINE, ENT_CIRCLE, ENT_TEXT}) {
            const long n = std::count_if(model.begin(), model.end(), [&](const Held& h) { return h.ent->m_flags.type == type; });
            if (gSelect->RecordsOfType(type) != n)
                return ::testing::AssertionFailure() << "type " << int(type) << ": " << gSelect->RecordsOfType(type) << " counted, " << n << " held";
        }
        // Each object once, however many of its parts have records.
        std::vector<EntData*> distinct;
        for (const Held& h : model)
            if (std::find(distinct.begin(), distinct.end(), h.ent) == distinct.end())
                distinct.push_back(h.ent);
        if (gSelect->ObjectCount() != static_cast<long>(distinct.size()))
            return ::testing::AssertionFailure() << gSelect->ObjectCount() << " objects counted, " << distinct.size() << " held";
        return ::testing::AssertionSuccess();
    };
    unsigned seed = 12345;
    // The seed is fixed, so every run takes the same steps and a failing step number can be
    // reached again. The result lies between 0 and n - 1; n must not be 0, which is why the
    // callers check for an empty model or add 1 to its size.
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        EntData* ent = objects[next(4)];
        // The values 0 to 3 become the parts -1 to 2, so whole objects and parts are mixed.
        const long part = static_cast<long>(next(4)) - 1;
        switch (next(10)) {
        case 0: case 1: case 2: case 3: add(ent, part); break;
        case 4: case 5: removeFirst(ent); break;
        case 6: removePart(ent, part); break;
        case 7:
            if (!model.empty()) {
                const long i = static_cast<long>(next(static_cast<unsigned>(model.size())));
                // The record keeps its part and gets another object, which could create a pair the
                // table already holds; such a step is skipped. This also covers replacing an
                // object by itself, because the record then clashes with itself.
                const bool clash = std::any_of(model.begin(), model.end(), [&](const Held& h) { return h.ent == ent && h.part == model[i].part; });
                if (clash) break;
                gSelect->ReplaceRecordEntity(i, ent);
                model[i].ent = ent;
            }
            break;
        case 8:
            // Cutting back is held to about one in eight of these steps; otherwise the table would
            // seldom grow long enough to hold several records of each object. The new count lies
            // between 0 and the present size, so it never asks for more records than there are.
            if (next(8) == 0) {
                const long n = static_cast<long>(next(static_cast<unsigned>(model.size() + 1)));
                gSelect->SetCount(n);
                model.resize(static_cast<size_t>(n));
            }
            break;
        case 9: {
            // Handed over only from a whole first record to an object with
            // none of its own.
            EntData* to = objects[next(4)];
            auto first = std::find_if(model.begin(), model.end(), [&](const Held& h) { return h.ent == ent; });
            const bool toHeld = std::any_of(model.begin(), model.end(), [&](const Held& h) { return h.ent == to; });
            // The answer is worked out from the model before the call: the giver must have a
            // record, its first one must be of the whole object, and the receiver must be another
            // object without any record. Only that first record changes hands; records of the
            // giver's parts stay with it.
            const bool handed = first != model.end() && first->part < 0 && to != ent && !toHeld;
            EXPECT_EQ(gSelect->HandOver(ent, to, 0), handed) << "step " << step;
            if (handed) first->ent = to;
            break;
        }
        default: break;
        }
        if (step % 7 == 0) ASSERT_TRUE(agrees()) << "step " << step;
    }
    EXPECT_TRUE(agrees());
    gSelect->DeSelect(0);
    // Dropping the whole selection must bring the counts by type down as well, not just the number
    // of records.
    EXPECT_EQ(gSelect->RecordsOfType(ENT_LINE) + gSelect->RecordsOfType(ENT_CIRCLE), 0);
}

// Whether anything is selected is answered from the table's first object
// only when that object is a shown, selected one of the document; else the
// document's flags decide.
TEST_F(SelectSetTest, AnythingSelectedFollowsTheDocumentsFlagsWhateverTheTableHolds)
{
    // Each row puts the table and the flags into some relation to each other, agreeing or not, and
    // gives the answer that the document's shown objects call for.
    struct Case {
        const char* what;
        std::function<void(std::vector<EntData*>&, LineClass& stranger)> change;
        long expected;
    };
    const Case cases[] = {
        {"nothing", [](std::vector<EntData*>&, LineClass&) {}, 0},
        {"one selected", [](std::vector<EntData*>& e, LineClass&) { gSelect->SelectOne(e[1], 0, 1, 0); }, 1},
        {"selected by its flag alone", [](std::vector<EntData*>& e, LineClass&) { e[2]->m_flags.selected = 1; }, 1},
        {"the first record's object hidden, another selected",
         [](std::vector<EntData*>& e, LineClass&) {
             // The first record's object is hidden afterwards and can no longer vouch for the
             // selection. The second object, still shown and selected, makes the answer 1; without
             // it, as in the next row, the answer is 0 although a record is still there.
             gSelect->SelectOne(e[0], 0, 1, 0);
             gSelect->SelectOne(e[1], 0, 1, 0);
             e[0]->m_flags.shown = 0;
         },
         1},
        {"the first record's object hidden, nothing else",
         [](std::vector<EntData*>& e, LineClass&) {
             gSelect->SelectOne(e[0], 0, 1, 0);
             e[0]->m_flags.shown = 0;
         },
         0},
        {"a record of an object of no document",
         [](std::vector<EntData*>&, LineClass& stranger) { gSelect->SelectOne(&stranger, 0, 1, 0); }, 0},
        {"the first records removed, a later one left",
         [](std::vector<EntData*>& e, LineClass&) {
             // Removing from the front must not leave a gap that passes for an empty table: the
             // third line is still selected.
             for (EntData* x : e) gSelect->SelectOne(x, 0, 1, 0);
             gSelect->DeSelectOne(e[0], 0, 1, 0);
             gSelect->DeSelectOne(e[1], 0, 1, 0);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSelect->DeSelect(0);
        thelist->FreeList(1);
        std::vector<EntData*> e = {addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0)), addLine(Pt3D(10, 20, 0), Pt3D(90, 20, 0)),
                                   addLine(Pt3D(10, 30, 0), Pt3D(90, 30, 0))};
        // This line is never put into the document, so its record in the table must not count as a
        // selection.
        LineClass stranger(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        c.change(e, stranger);
        EXPECT_EQ(ENTSEL_GetFlagCount(0), c.expected);
        gSelect->DeSelect(0);
        // The stranger ends with this turn of the loop, so its record is taken out by hand, apart
        // from the general deselection.
        gSelect->RemoveFromSelectList(&stranger, 0);
    }
}

TEST_F(SelectSetTest, PartIdsComeOutOneByOneAndTheRecordGoesWithTheLast)
{
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    // One record holds the three parts 3, 7 and 9, with -1 in the unused places.
    long ids[10] = {3, 7, 9, -1, -1, -1, -1, -1, -1, -1};
    SelectInfoStruct rec;
    rec.partIds = ids;
    rec.partCapacity = 10;
    rec.partCount = 3;
    rec.ent = line;
    rec.kind = PICK_KIND_FACE;
    ASSERT_EQ(gSelect->entsel_AddSelect(0, &rec, 1, 0), 1);
    // The answer tells whether the record itself went, not whether a part was found. Taking 7 out
    // gives 0 and closes the gap, so the ids read 3, 9, -1.
    EXPECT_EQ(gSelect->RemoveEntFrom_gSelect(line, 7), 0);
    ASSERT_EQ(gSelect->Count(), 1);
    const SelectInfoStruct& held = gSelect->Record(0);
    EXPECT_EQ(held.partCount, 2);
    EXPECT_EQ(held.partIds[0], 3);
    EXPECT_EQ(held.partIds[1], 9);
    EXPECT_EQ(held.partIds[2], -1);
    EXPECT_EQ(gSelect->RemoveEntFrom_gSelect(line, 3), 0);
    // Part 9 is the last one left, so the record goes with it and the answer is 1. Asking again
    // finds nothing and gives 0, and so does a null object.
    EXPECT_EQ(gSelect->RemoveEntFrom_gSelect(line, 9), 1);
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(gSelect->RemoveEntFrom_gSelect(line, 9), 0);
    EXPECT_EQ(gSelect->RemoveEntFrom_gSelect(nullptr, -1), 0);
}

// Part ids kept on the object toggle: 0 and 1 are added together, then giving 0 again takes it off
// and leaves 1 alone. The object was never selected as a whole, yet the final question, asked with
// 1, counts its parts.
TEST_F(SelectSetTest, PartIdsToggleOnTheObject)
{
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    long both[2] = {0, 1};
    EXPECT_EQ(ENTSEL_AddSelectIds(line, 2, both, 0), 1);
    EXPECT_EQ(line->SelectPIdCount(), 2);
    long first[1] = {0};
    EXPECT_EQ(ENTSEL_AddSelectIds(line, 1, first, 0), 0);  // toggled off again
    ASSERT_EQ(line->SelectPIdCount(), 1);
    EXPECT_EQ(line->SelectPIds()[0].id, 1);
    EXPECT_EQ(ENTSEL_GetFlagCount(1), 1);  // parts count as a selection
}

TEST_F(SelectSetTest, TheCurveFamilyMaskCoversEveryCurveType)
{
    unsigned char mask[kSelectTypeCount];
    // Every type is on at the start, so the ones found off afterwards were turned off by operation
    // 3, which keeps just the family of curves.
    std::memset(mask, 1, sizeof mask);
    ENTSEL_SetMask(mask, 1, 3);
    for (int t = 0; t < kSelectTypeCount; ++t) {
        const bool expected = t == 1 || (t >= 8 && t <= 13) || t == 16 || t == 17;
        EXPECT_EQ(mask[t] != 0, expected) << "type " << t;
    }
    // Operation 2 turns the family off. Nothing else was left on, so the whole mask must now be 0.
    // After that, operation 1 turns on a single type, and 0 clears the mask again.
    ENTSEL_SetMask(mask, 1, 2);
    for (int t = 0; t < kSelectTypeCount; ++t) EXPECT_EQ(mask[t], 0) << "type " << t;
    ENTSEL_SetMask(mask, ENT_SOLID, 1);
    EXPECT_EQ(mask[ENT_SOLID], 1);
    ENTSEL_SetMask(mask, ENT_SOLID, 9);  // unknown op
    EXPECT_EQ(mask[ENT_SOLID], 1);
    ENTSEL_SetMask(mask, 0, 0);
    EXPECT_EQ(mask[ENT_SOLID], 0);
}

TEST_F(SelectSetTest, TheGlobalDefaultsVetoARequestsOwnMask)
{
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    SelectStruct req;
    EXPECT_EQ(ENTSEL_CheckMask(line, req, 0), 1);
    // The request still admits lines; only the global defaults now refuse them, and that is enough
    // for a no.
    ENTSEL_SetMask(gSelect->defaults.typeMask, ENT_LINE, 2);
    EXPECT_EQ(ENTSEL_CheckMask(line, req, 0), 0);
    gSelect->defaults = SelectStruct();
    // A sub-kind filter decides with the request's mask alone.
    req.subKindFilter = 5;
    // The defaults were renewed just before, so the refusal comes from the filter and not from the
    // type mask.
    EXPECT_EQ(ENTSEL_CheckMask(line, req, 0), 0);
    EXPECT_EQ(ENTSEL_CheckMask(nullptr, req, 0), 0);
}

TEST_F(SelectSetTest, SelectAllByFamilyAndOnlyWhileSelecting)
{
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    CircleClass* circle = addCircle(Pt3D(50, 50, 0), 10);
    // No solid is in the document, so nothing is selected. Family 1 stands for the curves and
    // takes the line and the circle together.
    gSelect->SelectAll(1, ENT_SOLID);
    EXPECT_EQ(gSelect->Count(), 0);
    gSelect->SelectAll(1, 1);
    EXPECT_EQ(gSelect->Count(), 2);
    EXPECT_TRUE(line->m_flags.ChkBitFlag(FLAG_SelectedWhole, 0));
    // Outside a selection (selectActive clear) only mode 1 acts.
    gSelect->DeSelect(1);
    NewOption = 0;
    // With selectActive at 0 and mode 0 the call selects nothing, shows text 911 instead and
    // leaves NewOption alone. The earlier prompts are cleared first so that index 0 is the one
    // from this call.
    gSelect->selectActive = 0;
    spy.prompts.clear();
    gSelect->SelectAll(0, 0);
    EXPECT_EQ(gSelect->Count(), 0);
    ASSERT_EQ(spy.prompts.size(), 2u);
    EXPECT_EQ(spy.prompts[0].second, ISTR_Text(911));
    EXPECT_FALSE(spy.prompts[0].second.empty());
    EXPECT_EQ(NewOption, 0);
    (void)circle;
}

// Other parts of the program reach the selection through these slots, so each one is called here
// in place of the function behind it and the effect is looked up in the table or the flags.
TEST_F(SelectSetTest, TheSlotsReachTheSelection)
{
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    ENT_Hooks().selectOne(line, 0, 1, 1);
    EXPECT_TRUE(EDIT_Hooks().hasSelection());
    EXPECT_EQ(ENT_Hooks().selectedCount(), 1);
    EXPECT_EQ(VALOBJ_Hooks().selection(), std::vector<EntData*>{line});
    // The slot returns the state before the call: the selection was active, so the first answer is
    // true, the second is false, and the selection is active again afterwards.
    EXPECT_TRUE(WINDOW_Hooks().setSelectionActive(false));
    EXPECT_FALSE(WINDOW_Hooks().setSelectionActive(true));
    EDIT_Hooks().deselectAll();
    EXPECT_FALSE(EDIT_Hooks().hasSelection());
    EXPECT_EQ(line->m_flags.selected, 0);
    VALOBJ_Hooks().selectOne(line);
    EXPECT_EQ(gSelect->Count(), 1);
    WINDOW_Hooks().clearSelectionTable();
    EXPECT_EQ(gSelect->Count(), 0);
}

// Building, thinning and deleting a large selection costs the same per
// object whatever its size: the duplicate check and the removals look at
// the object's own records, and the table is closed up once.
TEST_F(SelectSetTest, LargeSelectionsAreBuiltAndThinnedInLinearWork)
{
    const int n = 6000;
    std::vector<LineClass*> lines;
    for (int i = 0; i < n; ++i) lines.push_back(addLine(Pt3D(i, 0, 0), Pt3D(i, 10, 0)));
    // The work counter runs on from the fixture's set-up, so the difference from here is what gets
    // compared.
    const uint64_t start = gSelect->RecordWork();
    for (LineClass* l : lines) gSelect->SelectOne(l, 0, 1, 0);  // duplicates refused
    // Every second line is deselected one by one, which leaves 3,000 records. The other half goes
    // in a single ENTLIST_Delete, so both ways of removing are part of the measured work.
    for (int i = 0; i < n; i += 2) gSelect->DeSelectOne(lines[i], 0, 1, 0);
    EXPECT_EQ(gSelect->Count(), n / 2);
    EXPECT_TRUE(tableAgreesWithFlags());
    for (int i = 1; i < n; i += 2) lines[i]->SetDeleted(1);
    ENTLIST_Delete(nullptr);
    EXPECT_EQ(gSelect->Count(), 0);
    // A scan of the table per object would be some 10^7 records here.
    EXPECT_LT(gSelect->RecordWork() - start, static_cast<uint64_t>(20 * n));
}

}  // namespace

namespace kestro_test_select_destroy {

// An entity destroyed with records in the table, whole and by part, leaves
// no record behind, whether it is freed by the list's compaction or by
// anything else.
TEST_F(SelectSetTest, ADestroyedEntityLeavesNoRecordBehind)
{
    LineClass* kept = addLine(Pt3D(10, 40, 0), Pt3D(90, 40, 0));
    LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
    gSelect->SelectOne(kept, 0, 1, 1);
    gSelect->SelectOne(line, 0, 1, 1);
    // The line now has two records, one as a whole and one of part 3, so removing just the first
    // match would leave a record pointing at a destroyed object.
    OnePartPick pick(line, 3);
    SelectInfoStruct& rec = pick.rec;
    ASSERT_EQ(gSelect->entsel_AddSelect(0, &rec, 1, 0), 1);
    ASSERT_EQ(gSelect->Count(), 3);

    // The line is taken off the document's list before it is deleted by hand, so ENTLIST_Delete
    // has no part in this and the destruction itself must clear the records.
    thelist->Remove(line);
    delete line;
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).ent, kept);
}

// However an entity came into the table (selected, drawn or not, by a
// part, handed a record, given one in place), it leaves no record when it
// is destroyed; a copy never held is selected once, its second selection
// refused as a duplicate.
TEST_F(SelectSetTest, EveryWayIntoTheTableIsFollowedWhenTheEntityGoes)
{
    struct Case {
        const char* what;
        std::function<void(SelectClass& table, LineClass* kept, LineClass* line)> enter;
        // How many records are left once the line is destroyed: 1 where `kept` still has its own,
        // 0 where its record was passed on to the line and went with it.
        long keptRecords;
    };
    const Case cases[] = {
        {"selected", [](SelectClass& t, LineClass*, LineClass* l) { t.SelectOne(l, 0, 1, 0); }, 1},
        {"selected undrawn", [](SelectClass& t, LineClass*, LineClass* l) { t.SelectUndrawn(l); }, 1},
        {"by a part",
         [](SelectClass& t, LineClass*, LineClass* l) {
             long ids[4] = {2, -1, -1, -1};
             SelectInfoStruct rec;
             rec.partIds = ids;
             rec.partCapacity = 4;
             SelectClass::InitDefaultInfo(&rec);
             rec.ent = l;
             rec.partIds[0] = 2;
             rec.partCount = 1;
             t.entsel_AddSelect(0, &rec, 1, 0);
         },
         1},
        {"handed the record of another",
         [](SelectClass& t, LineClass* k, LineClass* l) { ASSERT_TRUE(t.HandOver(k, l, 0)); }, 0},
        {"given a record in place", [](SelectClass& t, LineClass*, LineClass* l) { t.ReplaceRecordEntity(0, l); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass* kept = addLine(Pt3D(10, 40, 0), Pt3D(90, 40, 0));
        LineClass* line = addLine(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
        gSelect->SelectOne(kept, 0, 1, 0);
        c.enter(*gSelect, kept, line);
        // The line must really be in the table at this point; otherwise finding no record of it
        // after the deletion would prove nothing.
        ASSERT_TRUE(std::any_of(gSelect->Records(), gSelect->Records() + gSelect->Count(),
                                [&](const SelectInfoStruct& r) { return r.ent == line; }));
        thelist->Remove(line);
        delete line;
        EXPECT_EQ(gSelect->Count(), c.keptRecords);
        EXPECT_TRUE(std::none_of(gSelect->Records(), gSelect->Records() + gSelect->Count(),
                                 [&](const SelectInfoStruct& r) { return r.ent == line; }));
        // What is left of the selection is dropped before `kept` is deleted, so that the next case
        // starts with neither records nor objects of this one.
        gSelect->DeSelect(0);
        thelist->Remove(kept);
        delete kept;
    }
    LineClass* source = addLine(Pt3D(0, 0, 0), Pt3D(5, 5, 0));
    // The source is never selected. The copy must be able to enter the table on its own account,
    // be recognised there the second time, and take its record away when it is deleted.
    EntData* copy = source->Copy(Matrix4());
    thelist->Insert(copy);
    gSelect->SelectOne(copy, 0, 1, 0);
    gSelect->SelectOne(copy, 0, 1, 0);
    EXPECT_EQ(gSelect->Count(), 1) << "the copy's second selection is a duplicate";
    thelist->Remove(copy);
    delete copy;
    EXPECT_EQ(gSelect->Count(), 0);
}

} // namespace kestro_test_select_destroy
