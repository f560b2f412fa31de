/*
 * Checks the table of window records and the swapping of the open document between the globals and
 * those records. Each test starts with a prompt bar and a status bar in the table, so the first
 * drawing normally lands at index 2. Hooks lead out of the window code into one Spy, reached
 * through gSpy, which counts calls and can make a close, an undo list or a picture copy fail.
 * closeDocument plays the part of document storage and frees what the globals point to, so the
 * globals have to hold the closing window's document when it runs.
 */
#include "display/drawing_windows.h"

#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "display/surface_analysis.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity_flags.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "view_test_support.h"
#include "entities/core/entity_hooks.h"

namespace {

// A stand-in for the picture entity: the window code only hands pictures
// to the hooks.
struct FakePicture {
    int value = 0;
};
// The casts only relabel the address. A pointer may go through asFake only if it came from asPict,
// since no real PictClass is ever built here.
PictClass* asPict(FakePicture* p) { return reinterpret_cast<PictClass*>(p); }
FakePicture* asFake(PictClass* p) { return reinterpret_cast<FakePicture*>(p); }
const FakePicture* asFake(const PictClass* p) { return reinterpret_cast<const FakePicture*>(p); }

// An undo list stand-in: only its address travels.
struct FakeUndo {
    int n = 0;
};

struct Spy {
    int deselects = 0;
    int snapResets = 0;
    int promptDraws = 0;
    int autoSaves = 0;
    int countResets = 0;
    int picturesDeleted = 0;
    bool undoFails = false;
    bool copyFails = false;
    std::string refuseClose; // the file name whose close question is cancelled
    std::vector<bool> menuBars;
    std::vector<std::pair<short, bool>> fileItems;
    std::vector<std::pair<std::string, std::string>> alerts;
    std::vector<std::pair<std::string, bool>> windowList;

    // Searches from the newest entry, because an item may be switched many times and only its last
    // state counts. An item that was never switched also gives false, so a false result alone does
    // not prove a call.
    bool lastFileItem(short item) const
    {
        for (auto it = fileItems.rbegin(); it != fileItems.rend(); ++it)
            if (it->first == item) return it->second;
        return false;
    }
};
// The hook lambdas capture nothing and find the spy here. It has to be set before a window is made
// and stay set until the last one is gone.
Spy* gSpy = nullptr;

// Document storage as it closes a document: the objects freed, their
// globals cleared; refused for the named document.
bool closeDocument()
{
    // The refusal comes before anything is freed, so a cancelled close leaves the document whole.
    // With no current window there is no name to compare and the close goes ahead.
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) != 0 && w->FileSpec.name == gSpy->refuseClose) return false;
    delete thelist;
    delete viewlist;
    delete layerlist;
    delete cp;
    delete varList;
    // The undo list came from makeUndoList as a FakeUndo, so it must be deleted as one; deleting
    // it under its declared type would be undefined.
    delete reinterpret_cast<FakeUndo*>(undo);
    // Cleared so that a second close finds null pointers, which delete accepts, instead of freeing
    // the same objects twice.
    thelist = viewlist = nullptr;
    layerlist = nullptr;
    cp = nullptr;
    varList = nullptr;
    undo = nullptr;
    curview = curDrawView = nullptr;
    return true;
}

void installSpies()
{
    WindowHooks& h = WINDOW_Hooks();
    EDIT_Hooks().deselectAll = [] { ++gSpy->deselects; };
    h.snapInitCursor = [](short) { ++gSpy->snapResets; };
    h.promptDraw = [] { ++gSpy->promptDraws; };
    h.checkAutoSave = [] { ++gSpy->autoSaves; };
    h.decrCommandCount = [](short) { ++gSpy->countResets; };
    h.setMenuBar = [](bool full) { gSpy->menuBars.push_back(full); };
    h.enableFileItem = [](short item, bool on) { gSpy->fileItems.emplace_back(item, on); };
    h.alert = [](const char* text, const char* title) { gSpy->alerts.emplace_back(text, title); };
    h.clearWindowList = [] { gSpy->windowList.clear(); };
    h.appendWindowListItem = [](const char* label, long, unsigned, unsigned, bool checked) {
        gSpy->windowList.emplace_back(label, checked);
    };
    h.fileClose = closeDocument;
    // A null return stands for a document that cannot be completed. Otherwise the caller gets a
    // new object that closeDocument or deleteUndoList frees.
    h.makeUndoList = []() -> UndoList* {
        return gSpy->undoFails ? nullptr : reinterpret_cast<UndoList*>(new FakeUndo);
    };
    h.deleteUndoList = [](UndoList* u) { delete reinterpret_cast<FakeUndo*>(u); };
    // Returns a new picture that the record then owns, or null when copyFails is set. Since the
    // copy is separate, tests may pass pictures that live on the stack.
    h.copyPicture = [](const PictClass* p) -> PictClass* {
        return gSpy->copyFails ? nullptr : asPict(new FakePicture(*asFake(p)));
    };
    h.assignPicture = [](PictClass* to, const PictClass* from) { *asFake(to) = *asFake(from); };
    // Counts before deleting, so picturesDeleted tells how many stored copies have ended, not how
    // many images a test supplied.
    h.deletePicture = [](PictClass* p) {
        ++gSpy->picturesDeleted;
        delete asFake(p);
    };
}

class DrawingWindowsTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SS = entity_testing::makeStrings();
        SYS_InitWindows();
        WINDOW_Init();
        // The three hook tables are emptied first, so a hook that one test added by hand does not
        // reach the next. WINDOW_InstallHooks comes after the spies.
        WINDOW_Hooks() = WindowHooks{};
        EDIT_Hooks() = EditControlHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        // Set before the two bars are created below, since making a window can already call the
        // hooks.
        gSpy = &spy;
        installSpies();
        WINDOW_InstallHooks();
        NewOption = 0;
        // As at start-up: the prompt bar and the status bar come first.
        ASSERT_EQ(WINDOW_Create(0, 0, 1000, 30, kPromptKind, nullptr, &PromptWindowId), 1);
        ASSERT_EQ(WINDOW_Create(0, 700, 1000, 742, kStatusKind, nullptr, &StatusWindowId), 1);
    }
    void TearDown() override
    {
        // A close that is still refused would stop WINDOW_Quit and leave documents open.
        spy.refuseClose.clear();
        // Quitting needs the fileClose hook and gSpy to free the documents, so both are taken away
        // only after the quit and the clean-up.
        WINDOW_Quit();
        WINDOW_CleanUp();
        SYS_InitWindows();
        WINDOW_Hooks() = WindowHooks{};
        EDIT_Hooks() = EditControlHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        gSpy = nullptr;
        platform::useScreen(nullptr);
        ViewTest::TearDown();
    }

    // A new drawing window; its record.
    qozWindowClass* addDrawing(short fullArea = 0)
    {
        // Compared with the count before, not with a fixed number, so the helper works with any
        // windows already open.
        const short before = gWinCount;
        WINDOW_AddDrawing(fullArea);
        EXPECT_EQ(gWinCount, before + 1);
        return current();
    }
    static qozWindowClass* current()
    {
        // Starts as null, so a lookup that leaves it alone hands the caller null and not a stray
        // pointer.
        qozWindowClass* w = nullptr;
        WINDOW_CurDrawWinClass(&w);
        return w;
    }
    static std::string titleOf(short id) { return windowptr[id]->title(); }
    static host::Rect screenRect(short id)
    {
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(id, &l, &t, &r, &b, 0);
        return host::Rect{l, t, r, b};
    }

    host::Screen screen;
    Spy spy;
};

TEST_F(DrawingWindowsTest, RecordsAreAppendedInOrderAndTheTableClosesUpAndEndsTheRecordOnRemoval)
{
    short ids[3] = {};
    for (short& id : ids) ASSERT_EQ(WINDOW_Create(300, 100, 400, 200, kFloatingKind, nullptr, &id), 1);
    // Two bars and three new windows make 5. The new ones sit at 2, 3 and 4, so the middle one is
    // at index 3.
    ASSERT_EQ(gWinCount, 5);
    qozWindowClass* middle = gWindows[3];
    EXPECT_EQ(middle->WindowId, ids[1]);
    EXPECT_EQ(middle->Tag, kWindowRecordTag);
    EXPECT_EQ(middle->Kind, kFloatingKind);
    // The record's own picture shows when the record itself ends.
    FakePicture rendered;
    // The record keeps its own copy from the hook; that copy, not the local picture, is what gets
    // deleted when the window goes.
    ASSERT_EQ(middle->SetLastRenderedImage(asPict(&rendered), nullptr), 1);

    WINDOW_Destroy(ids[1]);
    EXPECT_EQ(spy.picturesDeleted, 1) << "destroying a window ends its record";
    EXPECT_EQ(gWinCount, 4);
    // Index 3 is removed: the record at 2 stays, the one at 4 moves down to 3, and slot 4 becomes
    // null.
    EXPECT_EQ(gWindows[2]->WindowId, ids[0]);
    EXPECT_EQ(gWindows[3]->WindowId, ids[2]);
    EXPECT_EQ(gWindows[4], nullptr);
    EXPECT_EQ(WINDOW_IdToClass(ids[1], nullptr), 0);
    EXPECT_EQ(windowptr[ids[1]], nullptr);

    qozWindowClass* found = nullptr;
    EXPECT_EQ(WINDOW_IdToClass(ids[2], &found), 1);
    EXPECT_EQ(found, gWindows[3]);
    // Negative ids (-1 is no window) are never looked up; the output stays
    // as it was. Id 0 is the platform's first window, here the prompt bar.
    for (short none : {-1, -100}) {
        EXPECT_EQ(WINDOW_IdToClass(none, &found), 0);
        EXPECT_EQ(found, gWindows[3]);
    }
    ASSERT_EQ(PromptWindowId, 0);
    EXPECT_EQ(WINDOW_IdToClass(0, &found), 1);
    EXPECT_EQ(found->Kind, kPromptKind);
    // The count of 4 below shows that an unknown id removes no record.
    WINDOW_Destroy(77); // no such window: nothing happens
    EXPECT_EQ(gWinCount, 4);
}

TEST_F(DrawingWindowsTest, TheHundredAndFirstRecordIsRefusedWithTheAlert)
{
    // Plain boxes fill the table, so the limit is seen to count records of any kind and not just
    // drawings.
    while (gWinCount < kMaxWindowRecords) {
        short id = -1;
        ASSERT_EQ(WINDOW_Create(10, 40, 60, 70, kPlainBoxKind, nullptr, &id), 1);
    }
    // With the table full, file items 1 and 2 are off; they come back on as soon as one record is
    // freed at the end of the test.
    EXPECT_FALSE(spy.lastFileItem(1));
    EXPECT_FALSE(spy.lastFileItem(2));
    // A value no call would leave by accident: it must still be 55 after each refusal, which shows
    // that the output is not written on failure.
    short id = 55;
    for (short kind : {kPlainBoxKind, kDrawingWindowKind}) {
        EXPECT_EQ(WINDOW_Create(10, 40, 60, 70, kind, nullptr, &id), 0);
        EXPECT_EQ(id, 55);
        EXPECT_EQ(gWinCount, kMaxWindowRecords);
    }
    // Two refused creations, one for each kind in the loop, give one alert each.
    ASSERT_EQ(spy.alerts.size(), 2u);
    EXPECT_EQ(spy.alerts[0].first, "gWindows[] Array FULL!");
    EXPECT_EQ(spy.alerts[0].second, "Internal Error");
    // A new drawing stops there, with the document context untouched.
    WINDOW_AddDrawing(0);
    EXPECT_EQ(gWinCount, kMaxWindowRecords);
    // No window had become current before, so -1 and a null list mean that the refused drawing set
    // up nothing.
    EXPECT_EQ(globals->curWindowId, -1);
    EXPECT_EQ(thelist, nullptr);

    qozWindowClass* last = gWindows[kMaxWindowRecords - 1];
    WINDOW_Destroy(last->WindowId);
    EXPECT_TRUE(spy.lastFileItem(1));
    EXPECT_TRUE(spy.lastFileItem(2));
}

TEST_F(DrawingWindowsTest, DrawLimitsLeaveRoomForTheScrollBarsAndDefaultTo400)
{
    // The corner starts at 9, so the zeros expected below prove that it is written even for an
    // unknown window.
    short l = 9, t = 9, w = 0, h = 0;
    WINDOW_GetDrawLimits(42, &l, &t, &w, &h);
    EXPECT_EQ(std::vector<short>({l, t, w, h}), std::vector<short>({0, 0, 400, 400}));
    short index = -1;
    EXPECT_EQ(WINDOW_FindFirstDrawWindow(&l, &t, &w, &h, &index), 0);
    qozWindowClass* win = addDrawing();
    short r = 0, b = 0;
    ASSERT_EQ(WINDOW_FindFirstDrawWindow(&l, &t, &r, &b, &index), 1);
    // Index 2 follows the two bars, which the search for a drawing passes over.
    EXPECT_EQ(index, 2);
    EXPECT_EQ((host::Rect{l, t, r, b}), screenRect(win->WindowId));
    WINDOW_GetDrawLimits(win->WindowId, &l, &t, &w, &h);
    // Each side gives up 16: a record 500 wide leaves 484 to draw on.
    EXPECT_EQ(w, win->Right - win->Left - 16);
    EXPECT_EQ(h, win->Bottom - win->Top - 16);
    // 4 is accepted for a known window and 3 is not; with an unknown window even 4 is refused.
    EXPECT_EQ(WINDOW_SetDoubleBuffer(win->WindowId, 4), 1);
    EXPECT_EQ(WINDOW_SetDoubleBuffer(win->WindowId, 3), 0);
    EXPECT_EQ(WINDOW_SetDoubleBuffer(42, 4), 0);
}

TEST_F(DrawingWindowsTest, NewDrawingsTakeTheSmallestFreeNumber)
{
    qozWindowClass* first = addDrawing(1);
    EXPECT_EQ(first->FileSpec.name, "#605 1");
    EXPECT_EQ(first->FileSpec.volume, kUnresolvedLocation);
    EXPECT_EQ(first->FileSpec.directory, kUnresolvedLocation);
    qozWindowClass* second = addDrawing();
    EXPECT_EQ(second->FileSpec.name, "#605 2");
    // The title joins the file name and the current view's name with two hyphens.
    EXPECT_EQ(titleOf(second->WindowId), "#605 2--" + std::string(curDrawView->data.name));

    // This frees number 1 while 2 stays in use, so the next drawing takes 1 and the one after it
    // takes 3.
    ASSERT_EQ(WINDOW_Close(first->WindowId), 1);
    EXPECT_EQ(addDrawing()->FileSpec.name, "#605 1");
    EXPECT_EQ(addDrawing()->FileSpec.name, "#605 3");
    // The menu list follows the order of the records, not the numbers: 2, then 1, then 3. Only the
    // newest, which is current, is checked.
    ASSERT_EQ(spy.windowList.size(), 3u);
    EXPECT_EQ(spy.windowList[0], std::make_pair(std::string("#605 2"), false));
    EXPECT_EQ(spy.windowList[2], std::make_pair(std::string("#605 3"), true));
}

TEST_F(DrawingWindowsTest, TheWindowMenuListsTheDrawingsAndSwitchesToTheOneChosen)
{
    qozWindowClass* a = addDrawing(1);
    short palette = -1;
    // The palette sits between the two drawings in the table, so counting records instead of
    // drawings would give a wrong menu position.
    ASSERT_EQ(WINDOW_Create(900, 100, 960, 300, kFloatingKind, nullptr, &palette), 1);
    qozWindowClass* b = addDrawing();
    std::vector<std::pair<long, bool>> checks;
    // Static, since a lambda without captures can use it but could not reach the local vector.
    static std::vector<std::pair<long, bool>>* gChecks = nullptr;
    gChecks = &checks;
    WINDOW_Hooks().checkMenuCommand = [](long command, bool on) { gChecks->emplace_back(command, on); };
    WINDOW_UpdateMenuItems(27); // the first drawing: palettes are not counted
    EXPECT_EQ(globals->curWindowId, a->WindowId);
    EXPECT_EQ(thelist, a->EntList);
    ASSERT_EQ(checks.size(), 3u);
    // 138 * 256 + 27 is 35355, so the first two calls uncheck items 27 and 28, one for each
    // drawing, and the third checks the chosen item 27 again. The order matters: unchecking last
    // would lose the mark.
    EXPECT_EQ(checks[0], std::make_pair(35355L, false));
    EXPECT_EQ(checks[1], std::make_pair(35356L, false));
    EXPECT_EQ(checks[2], std::make_pair(138L * 256 + 27, true));
    ASSERT_EQ(spy.windowList.size(), 2u);
    EXPECT_TRUE(spy.windowList[0].second);
    EXPECT_FALSE(spy.windowList[1].second);
    (void)b;
}

TEST_F(DrawingWindowsTest, ANewDrawingTakesTheCurrentWindowsRectangleOrStartsAt50By84)
{
    qozWindowClass* first = addDrawing(1);
    ASSERT_NE(first, nullptr);
    const host::Rect full = screenRect(first->WindowId);
    qozWindowClass* second = addDrawing();
    EXPECT_EQ(screenRect(second->WindowId), full);
    EXPECT_EQ(second->Left, full.left);
    EXPECT_EQ(second->Bottom, full.bottom);

    // The current window now has a size and place of its own, no longer those of the full area.
    SYS_setwinsize(second->WindowId, 300, 200);
    SYS_movewindow(second->WindowId, 400, 120, 0);
    const host::Rect moved = screenRect(second->WindowId);
    qozWindowClass* third = addDrawing();
    // The new window starts at 50, 84 but keeps the right and bottom edges of the moved one, so it
    // does not keep its size.
    EXPECT_EQ(screenRect(third->WindowId), (host::Rect{50, 84, moved.right, moved.bottom}));
}

TEST_F(DrawingWindowsTest, SwitchingWindowsSwapsTheWholeDocumentAndItsIdCounter)
{
    qozWindowClass* a = addDrawing(1);
    // Three ids are drawn in a so that its counter stands apart from the counter of b, which draws
    // only one.
    int32_t idsOfA[3];
    for (int32_t& id : idsOfA) {
        FlagData f;
        ENTU_InitFlags(&f);
        id = f.id;
    }
    qozWindowClass* b = addDrawing();
    FlagData f;
    ENTU_InitFlags(&f);
    EXPECT_EQ(f.id, idsOfA[0]); // a new document starts its own counter
    const int32_t nextOfB = CurId;
    ASSERT_NE(a->EntList, b->EntList);

    // Kept as starting values, because creating the drawings has already moved these counts.
    const int deselects = spy.deselects, snaps = spy.snapResets;
    // Cleared so that the 1 expected after the switch can only come from the switch itself.
    NewOption = 0;
    a->UpdateGlobalPtrs(1);
    EXPECT_EQ(globals->curWindowId, a->WindowId);
    EXPECT_EQ(thelist, a->EntList);
    EXPECT_EQ(viewlist, a->ViewList);
    EXPECT_EQ(curDrawView, a->CurView);
    EXPECT_EQ(layerlist, a->LayerList);
    EXPECT_EQ(varList, a->VarList);
    EXPECT_EQ(cp, a->CP);
    EXPECT_EQ(undo, a->Undo);
    EXPECT_NE(undo, nullptr);
    EXPECT_EQ(globals->drawSizeProps, &a->DrawSize);
    // The counter continues after the last id drawn in a, while the value b had reached is put
    // away in the record of b. Without this, entities in one document could share an id.
    EXPECT_EQ(CurId, idsOfA[2] + 1);
    EXPECT_EQ(b->CurId, nextOfB);
    EXPECT_EQ(spy.deselects, deselects + 1);
    // One switch resets the snap cursor twice but the selection once.
    EXPECT_EQ(spy.snapResets, snaps + 2);
    EXPECT_EQ(NewOption, 1);

    // The window that is already current: nothing is reset or redrawn.
    const int prompts = spy.promptDraws;
    a->UpdateGlobalPtrs(1);
    EXPECT_EQ(spy.deselects, deselects + 1);
    EXPECT_EQ(spy.snapResets, snaps + 2);
    EXPECT_EQ(spy.promptDraws, prompts);
    EXPECT_EQ(CurId, idsOfA[2] + 1);

    // Closing b never touches a's counter.
    ASSERT_EQ(WINDOW_Close(b->WindowId), 1);
    EXPECT_EQ(CurId, idsOfA[2] + 1);
    EXPECT_EQ(thelist, a->EntList);
}

TEST_F(DrawingWindowsTest, TheCleanUpLeavesNoPointerIntoTheRecordsItFreed)
{
    qozWindowClass* a = addDrawing(1);
    a->UpdateGlobalPtrs(1);
    ASSERT_EQ(globals->drawSizeProps, &a->DrawSize);
    WINDOW_CleanUp();
    // Zero and not two: the records of the prompt and status bars are freed as well.
    EXPECT_EQ(gWinCount, 0);
    // This pointed into the record of a, so leaving it set would leave it pointing at freed
    // memory.
    EXPECT_EQ(globals->drawSizeProps, nullptr);
    EXPECT_EQ(globals->curWindowId, -1);
    // The clean-up frees the window records only: in the program a quit has
    // closed every document before it. The drawing's document, still in the
    // globals, is closed here as document storage would.
    EXPECT_TRUE(closeDocument());
}

TEST_F(DrawingWindowsTest, WithoutACurrentWindowTheRecordsKeepTheirPointers)
{
    qozWindowClass* a = addDrawing(1);
    // Kept aside because thelist is set to null next, and the document must be put back at the
    // end.
    EntListClass* list = a->EntList;
    globals->curWindowId = -1;
    thelist = nullptr;
    static std::string gPrompt;
    DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
        if (kind == 1) gPrompt = text;
    };
    // Would copy the null list into the record if it ran as usual; with no current window it shows
    // a prompt and leaves the record alone.
    a->UpdateWindowPtrs();
    EXPECT_EQ(a->EntList, list);
    EXPECT_EQ(gPrompt, "#598");
    // The other direction is blocked too: the list of a does not return to the globals.
    a->UpdateGlobalPtrs(1);
    EXPECT_EQ(thelist, nullptr);
    // Puts the window and its list back so that the quit in TearDown can close the document and
    // free it.
    globals->curWindowId = a->WindowId;
    thelist = list;
    DLGC_Hooks().promptMessage = nullptr;
}

TEST_F(DrawingWindowsTest, TheChangedFlagMarksTheTitleEnablesSaveAndCountsForAutoSave)
{
    qozWindowClass* w = addDrawing(1);
    const std::string view = curDrawView->data.name;
    WINDOW_SetFileChanged(1);
    EXPECT_EQ(w->Changed, 1);
    EXPECT_EQ(globals->docChanged, 1);
    // The star stands between the file name and the view name, and goes again once the change is
    // cleared.
    EXPECT_EQ(titleOf(w->WindowId), "#605 1*--" + view);
    EXPECT_TRUE(spy.lastFileItem(5));
    EXPECT_EQ(spy.autoSaves, 1);

    WINDOW_SetFileChanged(0);
    EXPECT_EQ(titleOf(w->WindowId), "#605 1--" + view);
    EXPECT_FALSE(spy.lastFileItem(5));
    // Clearing the flag resets the command count, while setting it asked for the auto-save check
    // above.
    EXPECT_EQ(spy.countResets, 1);

    w->FileSpec.openedReadOnly = 1;
    WINDOW_DrawName(w->WindowId);
    EXPECT_EQ(titleOf(w->WindowId), "#605 1--" + view + "#604");

    // Names of any length: the title is cut to what the platform keeps.
    w->FileSpec.name = std::string(300, 'n');
    WINDOW_DrawName(w->WindowId);
    // 300 letters are cut to 255, so the view name and the read-only suffix drop off the end.
    EXPECT_EQ(titleOf(w->WindowId), std::string(255, 'n'));
}

TEST_F(DrawingWindowsTest, ClosingTheCurrentOfThreeMakesTheFirstRemainingCurrent)
{
    qozWindowClass* a = addDrawing(1);
    qozWindowClass* b = addDrawing();
    qozWindowClass* c = addDrawing();
    // These two switches tell the rules apart: going back to the window used last would pick b,
    // while the first in the table is a.
    b->UpdateGlobalPtrs(1);
    c->UpdateGlobalPtrs(1); // b was used last before c
    ASSERT_EQ(WINDOW_Close(c->WindowId), 1);
    EXPECT_EQ(globals->curWindowId, a->WindowId);
    EXPECT_EQ(thelist, a->EntList);
    EXPECT_EQ(layerlist, a->LayerList);
    // The two bars, a and b remain.
    EXPECT_EQ(gWinCount, 4);
}

TEST_F(DrawingWindowsTest, ClosingTheLastWindowEntersTheNoDocumentState)
{
    qozWindowClass* w = addDrawing(1);
    // The menu choice is set by hand so that its fate can be followed: 7 and 3 turn negative while
    // no document is open, and a new drawing turns them back.
    globals->curMenuId = 7;
    globals->curMenuItem = 3;
    const short id = w->WindowId;
    ASSERT_EQ(WINDOW_Close(id), 1);
    EXPECT_EQ(globals->curWindowId, -1);
    EXPECT_EQ(thelist, nullptr);
    EXPECT_EQ(viewlist, nullptr);
    EXPECT_EQ(curview, nullptr);
    EXPECT_EQ(curDrawView, nullptr);
    EXPECT_EQ(layerlist, nullptr);
    EXPECT_EQ(varList, nullptr);
    EXPECT_EQ(cp, nullptr);
    EXPECT_EQ(undo, nullptr);
    EXPECT_EQ(globals->drawSizeProps, nullptr);
    EXPECT_EQ(globals->curMenuId, -7);
    EXPECT_EQ(globals->curMenuItem, -3);
    ASSERT_FALSE(spy.menuBars.empty());
    EXPECT_FALSE(spy.menuBars.back());
    // The id is no longer in the table, so a second close reports 0.
    EXPECT_EQ(WINDOW_Close(id), 0);

    // A new drawing leaves the state: the tool palette and the full menus.
    addDrawing();
    EXPECT_EQ(globals->curMenuId, 7);
    EXPECT_EQ(globals->curMenuItem, 3);
    EXPECT_TRUE(spy.menuBars.back());
}

TEST_F(DrawingWindowsTest, ClosingAWindowShowsTheEquationsOfTheNextDocumentOrOfNone)
{
    // What the equations dialog is told to show: the variable list current
    // at each call.
    static std::vector<const VarListClass*>* gShown = nullptr;
    std::vector<const VarListClass*> shown;
    gShown = &shown;
    // Stores the list that is current during the call. A call made too early would record the
    // closing document's list instead of the next one.
    WINDOW_Hooks().equationUpdate = [](short) { gShown->push_back(varList); };
    qozWindowClass* a = addDrawing(1);
    qozWindowClass* b = addDrawing();
    const VarListClass* left = a->VarList;
    ASSERT_NE(left, nullptr);
    const struct {
        qozWindowClass* closed;
        const VarListClass* then;
        const char* what;
    } cases[] = {{b, left, "the other document's"}, {a, nullptr, "none, with the last window"}};
    for (const auto& c : cases) {
        shown.clear();
        ASSERT_EQ(WINDOW_Close(c.closed->WindowId), 1) << c.what;
        ASSERT_FALSE(shown.empty()) << c.what << ": the dialog was not told";
        // The dialog may be told more than once during a close; what it was told last is what
        // stays on show.
        EXPECT_EQ(shown.back(), c.then) << c.what;
    }
    WINDOW_Hooks().equationUpdate = nullptr;
    gShown = nullptr;
}

TEST_F(DrawingWindowsTest, ADrawingWindowMadeBeforeAnyOtherWindowIsFoundSwitchedToAndClosed)
{
    // Without the prompt and status bars the first drawing window takes the
    // platform's first slot, id 0.
    WINDOW_Destroy(PromptWindowId);
    WINDOW_Destroy(StatusWindowId);
    // Empties the platform's own table, so the next window gets slot 0 again.
    SYS_InitWindows();
    PromptWindowId = StatusWindowId = -1;
    qozWindowClass* first = addDrawing(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->WindowId, 0);
    qozWindowClass* found = nullptr;
    EXPECT_EQ(WINDOW_IdToClass(0, &found), 1);
    EXPECT_EQ(found, first);
    EXPECT_EQ(thelist, first->EntList);
    qozWindowClass* second = addDrawing();
    ASSERT_NE(second, first);
    // The first window can be made current again and closed like any other.
    first->UpdateGlobalPtrs(1);
    EXPECT_EQ(current(), first);
    EXPECT_EQ(thelist, first->EntList);
    // A check that took id 0 for no window would fail here; only negative ids mean none.
    ASSERT_EQ(WINDOW_Close(0), 1);
    EXPECT_EQ(current(), second);
    EXPECT_EQ(WINDOW_IdToClass(0, nullptr), 0);
    // No window has a negative id.
    EXPECT_EQ(WINDOW_IdToClass(-1, nullptr), 0);
    EXPECT_EQ(WINDOW_Close(-1), 0);
}

TEST_F(DrawingWindowsTest, ACancelledSaveQuestionKeepsTheWindowAndCancelsTheQuit)
{
    qozWindowClass* a = addDrawing(1);
    qozWindowClass* b = addDrawing();
    qozWindowClass* c = addDrawing();
    // The refusal compares names with the current window, and b is not current. So b has to become
    // current for its close to be asked, and c must be put back after the refusal.
    spy.refuseClose = b->FileSpec.name;
    ASSERT_EQ(WINDOW_Close(b->WindowId), 0);
    EXPECT_EQ(WINDOW_IdToClass(b->WindowId, nullptr), 1);
    EXPECT_EQ(globals->curWindowId, c->WindowId);
    EXPECT_EQ(thelist, c->EntList);
    EXPECT_EQ(curDrawView, c->CurView);

    EXPECT_EQ(WINDOW_Quit(), 0);
    // The quit flag must not stay set, since the program goes on running with b and c open.
    EXPECT_EQ(globals->Quitting, 0);
    EXPECT_EQ(WINDOW_IdToClass(b->WindowId, nullptr), 1);
    EXPECT_EQ(WINDOW_IdToClass(c->WindowId, nullptr), 1);
    EXPECT_EQ(gWinCount, 4); // a closed before b refused
    (void)a;
}

TEST_F(DrawingWindowsTest, QuitClosesAdjacentDrawingWindowsBeforeAPalette)
{
    // Two drawings side by side at 2 and 3: when the first closes, the second slides into its
    // place, and a walk that simply stepped on would miss it.
    addDrawing(1);
    addDrawing();
    short palette = -1;
    ASSERT_EQ(WINDOW_Create(900, 100, 960, 300, kTearOffKind, nullptr, &palette), 1);
    EXPECT_EQ(WINDOW_Quit(), 3);
    EXPECT_EQ(globals->Quitting, 1);
    EXPECT_EQ(globals->curWindowId, -1);
    // The palette moves down from index 4 to 2 and keeps its record, as quitting removes only the
    // drawings here.
    EXPECT_EQ(gWindows[2]->WindowId, palette);
    EXPECT_EQ(globals->drawSizeProps, nullptr);
}

TEST_F(DrawingWindowsTest, APaletteCloseOnlyHidesItsWindow)
{
    short palette = -1;
    ASSERT_EQ(WINDOW_Create(900, 100, 960, 300, kFloatingKind, nullptr, &palette), 1);
    WINDOW_CloseWindow(palette);
    // The record stays in the table, so the palette keeps its id while it is hidden.
    EXPECT_EQ(WINDOW_IdToClass(palette, nullptr), 1);
    EXPECT_FALSE(windowptr[palette]->visible());
    WINDOW_CloseWindow(1234); // nothing
}

TEST_F(DrawingWindowsTest, ANewDocumentThatCannotBeMadeTakesItsWindowAway)
{
    qozWindowClass* a = addDrawing(1);
    EntListClass* list = a->EntList;
    // The window is already made when the undo list fails, so it has to be taken out again and the
    // former document restored.
    spy.undoFails = true;
    WINDOW_AddDrawing(0);
    EXPECT_EQ(globals->errorCode, -100);
    // The two bars and a: the failed window is gone.
    EXPECT_EQ(gWinCount, 3);
    EXPECT_EQ(globals->curWindowId, a->WindowId);
    EXPECT_EQ(thelist, list);
    EXPECT_EQ(globals->drawSizeProps, &a->DrawSize);

    ASSERT_EQ(WINDOW_Close(a->WindowId), 1);
    // The same failure with no former window to return to, so the globals must end up empty.
    // undoFails is still set.
    WINDOW_AddDrawing(0);
    EXPECT_EQ(gWinCount, 2);
    EXPECT_EQ(globals->curWindowId, -1);
    EXPECT_EQ(thelist, nullptr);
    EXPECT_EQ(cp, nullptr);
}

TEST_F(DrawingWindowsTest, TheLastRenderedImageIsCopiedInAndOut)
{
    // A record outside the table. It is destroyed when the test body ends, while gSpy is still
    // set, so its stored copy can go through the hook.
    qozWindowClass w;
    FakePicture image{5}, out{0};
    EXPECT_EQ(w.SetLastRenderedImage(nullptr, nullptr), 0);
    EXPECT_EQ(w.GetLastRenderedImage(asPict(&out)), 0);
    EXPECT_EQ(w.SetLastRenderedImage(nullptr, asPict(&out)), 1); // nothing stored yet
    EXPECT_EQ(out.value, 0);

    EXPECT_EQ(w.SetLastRenderedImage(asPict(&image), nullptr), 1);
    ASSERT_NE(w.RenderedImage, nullptr);
    // A different address shows that a copy is held; changing image to 6 afterwards leaves the
    // stored 5 as it was.
    EXPECT_NE(w.RenderedImage, asPict(&image));
    image.value = 6;
    EXPECT_EQ(w.SetLastRenderedImage(nullptr, asPict(&out)), 1);
    EXPECT_EQ(out.value, 5);
    EXPECT_EQ(asFake(w.RenderedImage)->value, 5);

    // A new image replaces the stored one; the earlier one comes out first.
    out.value = 0;
    // The old 5 is handed out before the new 6 takes its place, so one call can both save and
    // replace the image.
    EXPECT_EQ(w.SetLastRenderedImage(asPict(&image), asPict(&out)), 1);
    EXPECT_EQ(out.value, 5);
    EXPECT_EQ(asFake(w.RenderedImage)->value, 6);
    EXPECT_EQ(spy.picturesDeleted, 1);
    spy.copyFails = true;
    image.value = 7;
    // When the copy fails the call reports 0 and the stored 6 is kept, so a failure does not cost
    // the earlier image.
    EXPECT_EQ(w.SetLastRenderedImage(asPict(&image), nullptr), 0);
    EXPECT_EQ(asFake(w.RenderedImage)->value, 6);
    EXPECT_EQ(w.GetLastRenderedImage(nullptr), 0);
    EXPECT_EQ(w.GetLastRenderedImage(asPict(&out)), 1);
    EXPECT_EQ(out.value, 6);
}

TEST_F(DrawingWindowsTest, TheRecordStartsWithItsDefaultsAndMakesItsAnalysisSettingsOnce)
{
    // Set before the record is built, because the constructor takes its drawing size from here.
    WINDOW_Hooks().pageHeightWidth = [](double* h, double* w) {
        *h = 11;
        *w = 8.5;
        return true;
    };
    qozWindowClass w;
    // The list runs left, right, top, bottom, not left, top, right, bottom; the id of -1 means no
    // window yet.
    EXPECT_EQ(std::vector<short>({w.Left, w.Right, w.Top, w.Bottom, w.WindowId, w.Kind}),
              std::vector<short>({100, 300, 100, 300, -1, 0}));
    // The page size is stored with its sign turned: 8.5 by 11 becomes -8.5 by -11.
    EXPECT_EQ(w.DrawSize.Width, -8.5);
    EXPECT_EQ(w.DrawSize.Height, -11);
    EXPECT_EQ(w.ZoomState, 1);
    EXPECT_EQ(w.PdfUnits, -1);

    SurfAnalClass* s = w.GetSurfAnals();
    ASSERT_NE(s, nullptr);
    // The same pointer on the second call: the settings are made on first use and then kept.
    EXPECT_EQ(s, w.GetSurfAnals());
    EXPECT_EQ(s->ranges[3][0], SurfAnalClass::kUnsetMin);
    EXPECT_EQ(s->selectedOnly, 1);

    w.UpdateAveRepaintDelay(5);
    EXPECT_EQ(w.GetAveRepaintDelay(), 2);
    w.UpdateAveRepaintDelay(-7);
    EXPECT_EQ(w.GetAveRepaintDelay(), -2);
}

TEST_F(DrawingWindowsTest, TheViewsAndTheWindowOptionsReachTheCurrentWindow)
{
    // Both hooks must answer without a drawing open, since views can ask before one exists.
    EXPECT_FALSE(VIEW_Upcalls().haveDrawWindow());
    EXPECT_EQ(WINDOW_OptionHooks().currentPdfOptions(), nullptr);
    qozWindowClass* w = addDrawing(1);
    EXPECT_TRUE(VIEW_Upcalls().haveDrawWindow());
    EXPECT_EQ(WINDOW_OptionHooks().currentPdfOptions(), static_cast<WindowPdfOptions*>(w));

    // A view list replaced in the globals follows into the record.
    EntListClass* replaced = new EntListClass;
    EntListClass* old = viewlist;
    // Only the global changes here; the record keeps the old list until the update below copies
    // the new one in.
    viewlist = replaced;
    VIEW_Upcalls().updateWindowPtrs();
    EXPECT_EQ(w->ViewList, replaced);
    // The old list goes back into both places before the replacement is deleted, or the close in
    // TearDown would free the wrong list.
    viewlist = old;
    VIEW_Upcalls().updateWindowPtrs();
    delete replaced;
}

} // namespace
