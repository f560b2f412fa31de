// The menu command switch: the running tool's hook around every command,
// the command tables, the commands the switch carries out itself, the
// viewer edition's refusal and the disabled items.
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>
#include <utility>

#include "support/scoped_prefs.h"
#include "app/help_commands.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "commands/help_menu.h"
#include "display/drawing_size.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "support/temp_dir.h"
#include "switch_fixture.h"
#include "ui/dialog.h"

namespace {

using switch_testing::gSwitchPrompts;

// Hook calls and actions in the order they happened: (kind, a, b, c).
using Event = std::tuple<char, short, short, short>;
// Hook calls and actions share one log so that their order relative to each other can be checked.
// SetUp empties it, and tests that run several commands clear it between them.
std::vector<Event> gSwitchLog;
// Whether the observer takes the actions over (else they run for real).
bool gSwitchTakeOver = true;

// Stands in for the running tool. It writes down the phase it is called with and returns 0; a
// command normally gives one call with phase 1 before its work and one with phase 0 after it.
short SwitchRecordHook(short menu, short item, short phase)
{
    gSwitchLog.emplace_back('h', menu, item, phase);
    return 0;
}

// Sees an action before it is carried out. The return value decides what follows: true means the
// observer has dealt with it and the real action is skipped, false lets it run after it was
// logged. The last field of the event is unused here and stays 0.
bool SwitchRecordAction(SwitchAction action, short argument)
{
    gSwitchLog.emplace_back('a', static_cast<short>(action), argument, 0);
    return gSwitchTakeOver;
}

// Puts recorders on both sides of the switch: the tool's hook and the action observer. By default
// the actions are logged without taking effect, so commands can be sent without the objects they
// would work on.
class SwitchCommandTest : public switch_testing::SwitchTest {
protected:
    void SetUp() override
    {
        // The base set-up empties the hook slots and starts the program, so the recorders can go
        // in only after it.
        SwitchTest::SetUp();
        gSwitchLog.clear();
        gSwitchTakeOver = true;
        globals->SetExecuteInstreamCmd(SwitchRecordHook);
        SWITCH_ActionObserver = SwitchRecordAction;
    }

    // Picks the actions out of the log in their order and leaves out the hook calls that surround
    // them.
    static std::vector<Event> actions()
    {
        std::vector<Event> out;
        for (const Event& e : gSwitchLog)
            if (std::get<0>(e) == 'a')
                out.push_back(e);
        return out;
    }
    // Builds the event exactly as SwitchRecordAction logs it, with the trailing 0, so that whole
    // events can be compared.
    static Event action(SwitchAction a, short argument) { return {'a', static_cast<short>(a), argument, 0}; }
};

TEST_F(SwitchCommandTest, EveryCommandIsBracketedByTheToolsHook)
{
    // This test judges the log and not the prompt line, so the prompt recorder is taken out.
    DLGC_Hooks().promptMessage = nullptr;
    // Unknown menus, items no row covers, items of the tables, a command
    // that only ends the tool.
    const std::pair<short, short> commands[] = {{999, 1}, {131, 50}, {132, 2}, {166, 0}, {202, 6},
                                                {139, 3}, {132, 1}, {166, 15}, {183, 7}};
    for (auto [menu, item] : commands) {
        SCOPED_TRACE(testing::Message() << menu << "," << item);
        gSwitchLog.clear();
        // The flag is raised before every command, so the 0 expected below must come from the
        // command just run and not from an earlier round.
        globals->extentsDirty = 1;
        instream_options(menu, item);
        // front() and back() are undefined on an empty vector, so the size is settled first and a
        // failure stops the test here.
        ASSERT_GE(gSwitchLog.size(), 2u);
        EXPECT_EQ(gSwitchLog.front(), Event('h', menu, item, 1)) << "phase 1 first";
        EXPECT_EQ(gSwitchLog.back(), Event('h', menu, item, 0)) << "phase 0 last";
        EXPECT_EQ(globals->extentsDirty, 0) << "the extents are brought up to date";
    }
}

TEST_F(SwitchCommandTest, TableRowsReachTheirActions)
{
    for (short menu : {131, 132, 166, 202}) {
        const SwitchCommandTable& table = SWITCH_Table(menu);
        ASSERT_EQ(table.menuId, menu);
        ASSERT_GT(table.count, 0u);
        // The range goes past the items the menus use, so the gaps between rows and the numbers
        // beyond the last row are tried as well.
        for (short item = 0; item <= 255; ++item) {
            SCOPED_TRACE(testing::Message() << menu << "," << item);
            gSwitchLog.clear();
            instream_options(menu, item);
            const SwitchCommandRow* row = SWITCH_FindRow(menu, item);
            if (row == nullptr) {
                EXPECT_TRUE(actions().empty()) << "an item no row covers does nothing";
                continue;
            }
            // A row either passes a fixed argument or adds the chosen item to it. With argument 0
            // and addItem set, item 14 arrives as 14; with argument 5 and addItem clear, the
            // action gets 5 whichever item of the row was chosen.
            const short argument = static_cast<short>(row->argument + (row->addItem ? item : 0));
            // Comparing the whole list also proves that the command led to one action and not to
            // several.
            EXPECT_EQ(actions(), std::vector<Event>{action(row->action, argument)});
        }
    }
    // A menu without a table still gets a table object back, with a count of 0, so a caller can
    // walk the result without a special case.
    EXPECT_EQ(SWITCH_Table(129).count, 0u) << "the File menu has no table of the switch";
}

TEST_F(SwitchCommandTest, TablesHoldTheCommandsOfTheirMenus)
{
    // Spot checks of the rows against the menus' command lists.
    struct Case {
        // The argument here is the final one, after the item was added where the row asks for it.
        short menu, item;
        SwitchAction action;
        short argument;
    };
    // The argument cannot be told from the item in general: ViewChange receives 13 for item 13 and
    // 30 for item 30, but 150 for item 17 and 1000 for item 1. In menu 131 items 2 and 101 share
    // one action and differ by their arguments, 1 and 2.
    const Case cases[] = {
        {131, 1, SwitchAction::IsolateLayer, 0},   {131, 2, SwitchAction::IncrLayer, 1},
        {131, 3, SwitchAction::DecrLayer, 1},      {131, 100, SwitchAction::DecrLayer, 2},
        {131, 101, SwitchAction::IncrLayer, 2},    {131, 11, SwitchAction::DeleteConstructions, 0},
        {132, 1, SwitchAction::ViewChange, 1000},  {132, 9, SwitchAction::StandardView, 9},
        {132, 13, SwitchAction::ViewChange, 13},   {132, 17, SwitchAction::ViewChange, 150},
        {132, 30, SwitchAction::ViewChange, 30},   {132, 63, SwitchAction::TrackballRoll, 2},
        {132, 66, SwitchAction::CursorZoom, -1},   {166, 3, SwitchAction::LineConstruct, 3},
        {166, 18, SwitchAction::SnapCommand, 18},  {166, 14, SwitchAction::RenderToggle, 6},
        {166, 26, SwitchAction::RenderToggle, 5},  {166, 32, SwitchAction::AreaRender, 6},
        {202, 14, SwitchAction::Animation, 14},    {202, 5, SwitchAction::RenderToFile, 28},
        {202, 13, SwitchAction::JournalPlay, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << "," << c.item);
        const SwitchCommandRow* row = SWITCH_FindRow(c.menu, c.item);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->action, c.action);
        EXPECT_EQ(row->argument + (row->addItem ? c.item : 0), c.argument);
    }
    // These items lie in gaps of the tables, and the lookup must answer null for them instead of
    // giving the row of a neighbour.
    for (auto [menu, item] : {std::pair<short, short>{166, 11}, {166, 21}, {166, 33}, {202, 10}, {132, 31}})
        EXPECT_EQ(SWITCH_FindRow(menu, item), nullptr) << menu << "," << item;
}

TEST_F(SwitchCommandTest, ViewItemsAllEndWithTheWorkPlaneMenuRefresh)
{
    // The hook below is a lambda without captures, so the counter has to be static to be within
    // its reach. It is set to 0 separately because a static keeps its value if the test is
    // repeated in one process.
    static int refreshes = 0;
    refreshes = 0;
    CP_Hooks().updatePlaneMenu = [] { ++refreshes; };
    int expected = 0;
    // Item 31 has no row and still refreshes the menu. As the observer takes the actions over, the
    // refresh must come from the switch itself and not from the action. Comparing with a running
    // count shows one refresh for each command, no more.
    for (short item : {1, 2, 11, 31, 99, 200}) {
        instream_options(132, item);
        EXPECT_EQ(refreshes, ++expected) << item;
    }
}

TEST_F(SwitchCommandTest, ArrangeEndsTheToolForEveryItem)
{
    for (short item = 1; item <= 7; ++item) {
        // Cleared in every round, or the 1 left by the previous item would let a later one pass
        // without doing its part.
        NewOption = 0;
        instream_options(183, item);
        EXPECT_EQ(NewOption, 1) << item;
    }
}

TEST_F(SwitchCommandTest, RenderModeTogglesAndTheBlockingStaticMode)
{
    // The modes change in the real actions, so the observer may log them but must not take them
    // over.
    gSwitchTakeOver = false;
    // SwitchTest::TearDown deletes this object, so the test must not do so itself.
    RenderOptions = new RenderClass(false);
    struct Case {
        short item;
        unsigned char from, to;
    };
    // Each item has a mode of its own: 4 for item 13, 6 for 14, 3 for 25 and 5 for 26. That mode
    // is entered from mode 1 alone; from another mode in the list the item leads back to 1. So
    // item 13 turns 1 into 4 and 4 into 1, but 3 also becomes 1 and not 4.
    const Case cases[] = {{13, 1, 4}, {13, 4, 1}, {13, 3, 1}, {14, 1, 6}, {14, 6, 1},
                          {25, 1, 3}, {25, 5, 1}, {26, 1, 5}, {26, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        RenderOptions->staticMode = c.from;
        // No case ends in mode 2, so a match below proves that the shown mode was written.
        RenderOptions->drawMode = 2;
        instream_options(166, c.item);
        EXPECT_EQ(RenderOptions->staticMode, c.to);
        EXPECT_EQ(RenderOptions->drawMode, c.to) << "the shown mode follows";
    }
    // A static mode of 9 blocks all four toggles. The four fields start with different values, so
    // a copy from one to another would be noticed.
    for (short item : {13, 14, 25, 26}) {
        RenderOptions->staticMode = 9;
        RenderOptions->dynamicMode = 2;
        RenderOptions->nowMode = 3;
        RenderOptions->drawMode = 7;
        instream_options(166, item);
        EXPECT_EQ(RenderOptions->staticMode, 9) << item;
        EXPECT_EQ(RenderOptions->dynamicMode, 2);
        EXPECT_EQ(RenderOptions->nowMode, 3);
        EXPECT_EQ(RenderOptions->drawMode, 7) << "nothing changes, nothing is redrawn";
    }
}

TEST_F(SwitchCommandTest, SnapCommandsSpeechAndRenderNowChangeTheirState)
{
    gSwitchTakeOver = false;
    // The snap items work on SmartCursor, which has to exist before the first of them runs.
    // TearDown deletes it.
    SNAP_InstallHooks();
    SNAP_MakeEngine();
    // The state is read first and then expected to differ, so the test does not depend on how the
    // options are set at the start.
    const short endPoint = SmartCursor->GetFilterOption(SK_EndPoint);
    instream_options(166, 15);
    EXPECT_NE(SmartCursor->GetFilterOption(SK_EndPoint), endPoint);
    const short user = SmartCursor->SnapsEnabled(1);
    instream_options(166, 9);
    EXPECT_NE(SmartCursor->SnapsEnabled(1), user);
    const short project = SmartCursor->ProjectToWorkPlane(-1);
    instream_options(166, 19);
    EXPECT_NE(SmartCursor->ProjectToWorkPlane(-1), project);

    // Sent twice because the item is a toggle: the first call turns speech on and the second turns
    // it off again.
    instream_options(166, 20);
    EXPECT_EQ(globals->speechEnabled, 1);
    instream_options(166, 20);
    EXPECT_EQ(globals->speechEnabled, 0);

    RenderOptions = new RenderClass(false);
    // The static and shown modes start apart, 4 against 3, and the key state starts nonzero.
    // Otherwise neither the clearing nor the copy could be seen.
    RenderOptions->staticMode = 4;
    RenderOptions->drawMode = 3;
    globals->keyState[GlobalClass::optionKeyState] = 55;
    instream_options(132, 34);
    EXPECT_EQ(globals->keyState[GlobalClass::optionKeyState], 0);
    EXPECT_EQ(RenderOptions->drawMode, 4) << "the static mode is shown again";
}

TEST_F(SwitchCommandTest, SinglePageFitsOnePageAndBuildsItsNoteWhole)
{
    gSwitchTakeOver = false;
    // The scale is written with six decimals, so 2.5 becomes 2.500000 between the two strings and
    // the closing bracket.
    const std::string note = SWITCH_SinglePageMessage(2.5);
    EXPECT_EQ(note, ISTR_Text(872) + " (" + ISTR_Text(873) + " = 2.500000)");
    EXPECT_NE(note.find(ISTR_Text(872)), std::string::npos) << "the first part survives the number";

    // Without a drawing size, or without a page, nothing happens.
    instream_options(166, 12);
    DrawSizeProps size;
    // The size is present now but the page hook is still empty. The command must leave MultiPage
    // at 1 and show no note.
    globals->drawSizeProps = &size;
    instream_options(166, 12);
    EXPECT_EQ(size.MultiPage, 1);
    EXPECT_TRUE(gSwitchPrompts.empty());

    // The hook hands over the height first and the width second. The two differ, so mixing them up
    // would show in the results below.
    WINDOW_Hooks().pageHeightWidth = [](double* height, double* width) {
        *height = 10.0;
        *width = 7.5;
        return true;
    };
    instream_options(166, 12);
    EXPECT_EQ(size.MultiPage, 0);
    // The page's measures are stored negated: a width of 7.5 becomes -7.5 and a height of 10
    // becomes -10.
    EXPECT_EQ(size.Width, -7.5);
    EXPECT_EQ(size.Height, -10.0);
    EXPECT_EQ(size.ShowPageBreaks, 1);
    EXPECT_EQ(size.GetScale(), 1.0);
    // Two messages are expected, the note as kind 4 and then an empty text as kind 5. The count is
    // asserted first because both entries are read by index.
    ASSERT_EQ(gSwitchPrompts.size(), 2u);
    EXPECT_EQ(gSwitchPrompts[0], "4:" + SWITCH_SinglePageMessage(1.0));
    EXPECT_EQ(gSwitchPrompts[1], "5:") << "the note is cleared after its second";

    // Item 12 has left the page breaks on, so this flip must turn them off.
    instream_options(166, 10);
    EXPECT_EQ(size.ShowPageBreaks, 0) << "Show Page flips the page breaks";
    // The size is a local of this test, so the global pointer has to let go of it before the test
    // returns.
    globals->drawSizeProps = nullptr;
}

TEST_F(SwitchCommandTest, WebLinkOpensOnlyWebAddresses)
{
    // Static so that the opener, a lambda without captures, can reach it.
    static std::vector<std::string> opened;
    opened.clear();
    HELP_Openers().openWebAddress = [](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    instream_options(251, 0);
    // The shipped address is a web page; the Help commands' address check
    // decides, so whatever reaches the opener passed it.
    EXPECT_EQ(ISTR_Text(6034).rfind("https://", 0), 0u);
    // The expected number of openings follows from the same check the command goes through, so the
    // test stays in step with the shipped string.
    const bool web = HELP_IsWebAddress(ISTR_Text(6034));
    ASSERT_EQ(opened.size(), web ? 1u : 0u);
    if (web) {
        EXPECT_EQ(opened[0], ISTR_Text(6034));
    }
    // The fixture's resetHooks does not cover the Help openers, so the test empties this one
    // itself.
    HELP_Openers().openWebAddress = nullptr;
}

TEST_F(SwitchCommandTest, ViewerEditionRefusesWithheldCommands)
{
    // SetUp chooses the full edition for every test, so the change made here does not carry over
    // to the next one.
    BASE_SetEdition(qozEdition::KestroShare);
    static int groups = 0;
    // Groups, pens, text, dimensions, the Edit blocks, the File editing
    // items, Layout beyond its first four, construction lines, area renders,
    // animations, work planes, Arrange, Align, tutorials and the web link.
    const std::pair<short, short> withheld[] = {
        {141, 1}, {134, 3}, {147, 1}, {135, 2}, {136, 4}, {130, 5},  {130, 16}, {130, 23}, {129, 1},
        {129, 5}, {129, 9}, {131, 10}, {131, 13}, {166, 2}, {166, 3}, {166, 27}, {166, 32}, {202, 1},
        {202, 14}, {133, 2}, {183, 1}, {182, 1}, {210, 0}, {251, 0}, {139, 3}, {129, 12},
    };
    for (auto [menu, item] : withheld) {
        SCOPED_TRACE(testing::Message() << menu << "," << item);
        gSwitchLog.clear();
        gSwitchPrompts.clear();
        NewOption = 0;
        EXPECT_TRUE(SWITCH_CommandWithheld(menu, item));
        instream_options(menu, item);
        // The refusal comes before phase 1 of the hook, so the running tool never hears of the
        // command.
        EXPECT_TRUE(gSwitchLog.empty()) << "neither the hook nor the command runs";
        ASSERT_EQ(gSwitchPrompts.size(), 1u);
        EXPECT_EQ(gSwitchPrompts[0], prompt(4, 6097));
        // The running tool goes on. For 183,1 this is a real difference, because in the full
        // edition that item sets NewOption to 1.
        EXPECT_EQ(NewOption, 0);
    }
    EXPECT_EQ(groups, 0);

    // What the viewer edition keeps runs.
    const std::pair<short, short> kept[] = {{132, 1}, {131, 1}, {131, 4}, {131, 101}, {166, 15}, {202, 7}, {202, 11}};
    // Menus 131, 166 and 202 appear in both lists, so the decision is made by item and not by
    // menu.
    for (auto [menu, item] : kept) {
        SCOPED_TRACE(testing::Message() << menu << "," << item);
        EXPECT_FALSE(SWITCH_CommandWithheld(menu, item));
        gSwitchLog.clear();
        instream_options(menu, item);
        EXPECT_EQ(actions().size(), 1u);
    }

    BASE_SetEdition(qozEdition::Kestro);
    // The same commands in the full edition prove that the edition causes the refusal and not the
    // item numbers.
    for (auto [menu, item] : withheld)
        EXPECT_FALSE(SWITCH_CommandWithheld(menu, item)) << menu << "," << item;
}

TEST_F(SwitchCommandTest, ADisabledItemsCommandIsRefusedWhateverCalls)
{
    // A small bar with two items is enough, because the switch looks up the state of an item by
    // its command number.
    auto bar = std::make_unique<qozMenuBar>(1);
    qozMenu* layout = new qozMenu("Layout", 131 * 256, 1);
    bar->Menu()->AddItem(layout);
    layout->AddItem(new qozMenuItem("Isolate Layer", MENU_CommandNumber(131, 1), 0, 0, nullptr, 131, 1));
    layout->AddItem(new qozMenuItem("Inc Layer", MENU_CommandNumber(131, 2), 0, 0, nullptr, 131, 2));
    bar->Finalize();
    bar->SetMenuBar(1);
    // The global is a plain pointer and the unique_ptr keeps ownership. It is set back to null at
    // the end, before the bar is destroyed.
    menuBar = bar.get();
    bar->Menu()->FindItem(MENU_CommandNumber(131, 2))->SetEnabled(0);

    instream_options(131, 2);
    EXPECT_TRUE(gSwitchLog.empty()) << "a disabled item's command does not run by a shortcut either";
    instream_options(131, 1);
    EXPECT_EQ(actions(), std::vector<Event>{action(SwitchAction::IsolateLayer, 0)});
    gSwitchLog.clear();
    // Item 3 is not in this bar. A command whose item cannot be found counts as enabled; otherwise
    // commands without a menu entry could not run.
    instream_options(131, 3);
    EXPECT_EQ(actions(), std::vector<Event>{action(SwitchAction::DecrLayer, 1)}) << "a command without an item runs";
    menuBar = nullptr;
}

TEST_F(SwitchCommandTest, InstalledWhereTheViewsAndThePlatformCallIt)
{
    // The views and the platform each call the switch through a slot of their own, and one call
    // must fill both. The base TearDown empties them again.
    SWITCH_InstallHooks();
    ASSERT_NE(VIEW_Hooks().instreamOptions, nullptr);
    ASSERT_NE(PLATFORM_Hooks().instreamOptions, nullptr);
    // Each slot sends a different item, so the log shows that both calls arrived and in which
    // order.
    VIEW_Hooks().instreamOptions(131, 1);
    PLATFORM_Hooks().instreamOptions(131, 2);
    EXPECT_EQ(actions(), (std::vector<Event>{action(SwitchAction::IsolateLayer, 0), action(SwitchAction::IncrLayer, 1)}));
}

} // namespace

namespace {

// Documents and web addresses go into one list, told apart by the prefixes "doc " and "web ", so
// their order is kept too.
std::vector<std::string> gSwitchOpened;
// Message boxes as "title: text". The replacement hook takes the text first, so the order is
// turned round when the entry is written.
std::vector<std::string> gSwitchBoxes;

// An installation of the test's own with one tutorial whose guide exists
// when the Help menu is built.
class SwitchTutorialTest : public SwitchCommandTest {
protected:
    // The steps depend on each other: the path has to point at the temporary installation before
    // its files are written, and the files have to exist before mbar_Help builds the menu from
    // them.
    void SetUp() override
    {
        SwitchCommandTest::SetUp();
        // The tutorial commands are meant to run for real here, up to the replaced openers and the
        // replaced message box.
        SWITCH_ActionObserver = nullptr;
        gSwitchOpened.clear();
        gSwitchBoxes.clear();
        SYS_SetAppPath(install.path());
        FILE_ResetFolderState();
        write("Help/help.ini", "[MenuText]\nTutorials=T\n[Tutorials]\nType=MENU\n");
        write("Tutorials/Alpha.ini", "[Settings]\ntitle=First Steps\n[Video]\ntype=url\nurl=https://example.org/v\n");
        write("Tutorials/Alpha.pdf", "pdf");
        write("Tutorials/Beta.ini", "[Settings]\ntitle=First Steps\n[Video]\ntype=url\nurl=file:///etc/passwd\n");
        HELP_Openers().openDocument = [](const std::string& path) {
            gSwitchOpened.push_back("doc " + path);
            return true;
        };
        HELP_Openers().openWebAddress = [](const std::string& url) {
            gSwitchOpened.push_back("web " + url);
            return true;
        };
        // Answers at once with 1, so no box waits for a user. The cast gives the lambda the return
        // type short.
        BASE_Upcalls().messageBox = [](const char* text, const char* title, short) {
            gSwitchBoxes.push_back(std::string(title) + ": " + text);
            return static_cast<short>(1);
        };
        bar = std::make_unique<qozMenuBar>(1);
        bar->Menu()->AddItem(mbar_Help());
        bar->Finalize();
        bar->SetMenuBar(1);
        menuBar = bar.get();
    }
    // The global pointer is cleared before the bar is destroyed, and the base class cleans up
    // last. The openers and the application path are reset here because the base TearDown does not
    // touch them.
    void TearDown() override
    {
        menuBar = nullptr;
        bar.reset();
        HELP_ResetOpeners();
        SYS_SetAppPath();
        FILE_ResetFolderState();
        SwitchCommandTest::TearDown();
    }
    void write(const std::string& relative, const std::string& text)
    {
        const std::string path = install.file(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the next line drops the remembered copy of the file.
        std::ofstream(path) << text;
        IniFile::ForgetCopy(path);
    }

    testing_support::TempDir install;
    std::unique_ptr<qozMenuBar> bar;
};

TEST_F(SwitchTutorialTest, TutorialEntriesActForTheirOwnFile)
{
    const TutorialEntry* alpha = HELP_TutorialOfMenu(210);
    ASSERT_NE(alpha, nullptr);
    // The expected openings below name Alpha's files, so the test first makes sure that menu 210
    // belongs to Alpha.
    ASSERT_EQ(alpha->file, "Alpha.ini");
    instream_options(210, 0);
    instream_options(210, 1);
    // Beta has the same title but a video address of another scheme: only
    // its own entry is refused, and Alpha's choice never reaches it.
    instream_options(211, 1);
    // Item 0 opens the guide and item 1 the video. A third entry would mean that Beta's address
    // had been opened.
    EXPECT_EQ(gSwitchOpened,
              (std::vector<std::string>{"doc " + install.file("Tutorials/Alpha.pdf"), "web https://example.org/v"}));
    EXPECT_TRUE(gSwitchBoxes.empty());
}

TEST_F(SwitchTutorialTest, AGuideGoneSinceTheMenuWasBuiltIsReportedAndItsItemDisabled)
{
    // SetUp has already built the menu, so the item is still enabled although its guide is now
    // gone.
    std::filesystem::remove(install.file("Tutorials/Alpha.pdf"));
    qozMenuItem* steps = menuBar->Menu()->FindItem(210 * 256 + 0);
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->IsEnabled(), 1);
    instream_options(210, 0);
    EXPECT_TRUE(gSwitchOpened.empty());
    ASSERT_EQ(gSwitchBoxes.size(), 1u);
    // Both strings stand in one box, parted by a carriage return.
    EXPECT_EQ(gSwitchBoxes[0], "Error: " + ISTR_Text(5812) + "\r" + ISTR_Text(5813));
    EXPECT_EQ(steps->IsEnabled(), 0) << "the entry stays greyed";
}

} // namespace

namespace {

TEST_F(SwitchCommandTest, GroupItemOneGroupsTheSelection)
{
    // The observer would keep the group command from running, and this test needs its effect on
    // the entities.
    SWITCH_ActionObserver = nullptr;
    // Nothing selected: the group command says so.
    instream_options(141, 1);
    ASSERT_EQ(gSwitchPrompts.size(), 1u);
    // Everything up to the first colon is cut off, so the text is compared without regard to the
    // kind of the message.
    EXPECT_EQ(gSwitchPrompts[0].substr(gSwitchPrompts[0].find(':') + 1), ISTR_Text(696));

    // Two lines selected become the members of one new group.
    EntListClass list;
    thelist = &list;
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    list.Insert(a);
    list.Insert(b);
    a->m_flags.selected = b->m_flags.selected = 1;
    // The hook cannot capture the local selection, so a static pointer leads it there.
    static std::vector<EntData*>* chosen = nullptr;
    std::vector<EntData*> selection{a, b};
    chosen = &selection;
    ENT_Hooks().selectedEntities = [](qozList* out) {
        for (EntData* e : *chosen)
            LINK_ListAdd(*out, e);
    };
    instream_options(141, 1);
    // Checked before the comparison: two ungrouped lines would both have a null owner and pass as
    // equal.
    ASSERT_NE(GROUP_OwnerOf(a), nullptr);
    EXPECT_EQ(GROUP_OwnerOf(a), GROUP_OwnerOf(b));
    list.FreeList(1);
    // The list lives on the stack, so the global must not keep pointing at it.
    thelist = nullptr;
}

} // namespace

namespace {

// The scale a cursor zoom command leaves on a fresh top view.
double SwitchScaleAfter(short item, bool invert)
{
    // Every call starts with a view of its own, so the zoom of one call cannot add to that of the
    // next.
    ViewClass view;
    view.SetWinLimits(0, 0, 1000, 1000);
    view.MakeView(3, 0);
    view.UpdateExtents(Pt3D(0, 0, -10), Pt3D(10, 10, 10));
    curview = curDrawView = &view;
    testing_support::ScopedPrefs own;
    own->mouseGroup->InvertMouse = invert;
    const double before = view.GetScale();
    instream_options(132, item);
    const double after = view.GetScale();
    // The view is about to go out of scope, so both globals are cleared first.
    curview = curDrawView = nullptr;
    // The ratio gives the zoom factor itself, whatever scale the view started with. A scale that
    // grows from 2 to 3 gives 1.5.
    return after / before;
}

TEST_F(SwitchCommandTest, InvertMouseSwapsTheCursorZoomFactors)
{
    SWITCH_ActionObserver = nullptr;
    // The snap cursor rests in the middle of the window.
    VIEW_Upcalls().snapCursor = [](short* x, short* y) {
        *x = *y = 500;
        return true;
    };
    const double up = SwitchScaleAfter(65, false);
    const double down = SwitchScaleAfter(66, false);
    // Without these two checks the swap below would also pass if neither item zoomed or both
    // zoomed alike.
    EXPECT_NE(up, 1.0);
    EXPECT_NE(up, down);
    // With the mouse inverted, item 65 must give the factor item 66 had before, and the other way
    // round.
    EXPECT_DOUBLE_EQ(SwitchScaleAfter(65, true), down);
    EXPECT_DOUBLE_EQ(SwitchScaleAfter(66, true), up);
}

} // namespace
