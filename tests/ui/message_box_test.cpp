/*
 * Checks the message box from the size it computes for a text to the answer its caller gets. Most
 * tests queue steps with answer(), call one of the functions that show a box, and compare the
 * result with the recorded title, text and number of boxes shown. The first button answers 1,
 * while the second, a quit request or a box that cannot be shown answers 0. Quit requests and
 * pending tool choices live in globals shared with the main loop, so those tests also check what
 * is left in them afterwards and reset it. Remembered answers go through an ini file, and hooks
 * stand in for the system's own alert.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/upcalls.h"
#include "host/windows.h"
#include "platform/event_pump.h"
#include "platform/launching.h"
#include "platform/platform_hooks.h"
#include "ui/dialog_answerer.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

class MessageBoxTest : public DialogAnswerTest {};

// The sizes of a box to a text.
struct SizeCase {
    const char* what;
    std::string text;
    bool checkBox;
    short textWidth, textHeight, buttonsTop, width, height;
};

TEST(MessageBoxLayout, SizesTheBoxToTheLongestLineAndTheLineCount)
{
    std::string fifty;
    for (int i = 0; i < 49; ++i)
        fifty += "line\r";
    fifty += "last";
    // The expected numbers fit a few simple rules. The text width is 5 per character plus 20, kept
    // between 200 and 800: 37 characters give 205, and 156 just reach 800. A second line raises
    // the text height from 48 to 60. The buttons start 20 below the text, or 50 with a check box,
    // and the box ends 28 below their top and is 57 wider than the text.
    const SizeCase cases[] = {
        {"35 characters", std::string(35, 'a'), false, 200, 48, 68, 257, 96},
        {"36 characters", std::string(36, 'a'), false, 200, 48, 68, 257, 96},
        {"37 characters", std::string(37, 'a'), false, 205, 48, 68, 262, 96},
        {"156 characters", std::string(156, 'a'), false, 800, 48, 68, 857, 96},
        {"1000 characters", std::string(1000, 'a'), false, 800, 48, 68, 857, 96},
        {"50 lines", fifty, false, 200, 600, 620, 257, 648},
        {"check box", "short", true, 200, 48, 98, 257, 126},
        // A later line counts the return that starts it: 36 + 1 characters.
        {"second line longest", "a\r" + std::string(36, 'b'), false, 205, 60, 80, 262, 108},
        {"empty", "", false, 200, 48, 68, 257, 96},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        qozMessageBoxLayout l = MSGBOX_RegenSizes(c.text.c_str(), c.checkBox);
        EXPECT_EQ(l.textWidth, c.textWidth);
        EXPECT_EQ(l.textHeight, c.textHeight);
        EXPECT_EQ(l.buttonsTop, c.buttonsTop);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        // The centre is a whole number, rounded down: a box 257 wide has it at 128.
        EXPECT_EQ(l.centre, c.width / 2);
    }
}

// The buttons of a flag word.
struct ButtonCase {
    short flags;
    const char* first;
    const char* second; // null: no second button
    // The first button has the id 98 and the second 99.
    int defaultId;      // -1: none
};

TEST_F(MessageBoxTest, FlagWordsChooseTheButtonsTheirLabelsAndTheDefault)
{
    // 1 gives OK, 2 OK and Cancel, 4 Yes and No. Adding 128 moves the default to the second
    // button: 130 is 2 + 128 and gives 99, while 129 has no second button and ends up with no
    // default at all. The 256 in 260 and the 512 in 513 change neither buttons nor default, and 0
    // and 3 fall back to a single OK.
    const ButtonCase cases[] = {
        {1, "OK", nullptr, 98},       {769, "OK", nullptr, 98},    {513, "OK", nullptr, 98},
        {2, "OK", "Cancel", 98},      {130, "OK", "Cancel", 99},   {4, "Yes", "No", 98},
        {260, "Yes", "No", 98},       {132, "Yes", "No", 99},      {129, "OK", nullptr, -1},
        {0, "OK", nullptr, 98},       {3, "OK", nullptr, 98},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.flags);
        qozMessageBoxDlgC box(nullptr, "Text", "Title", c.flags, false, 0, QOZ_DLG_MODAL);
        char label[64] = "";
        ASSERT_NE(box.FindControl(SYS_OID_OK), nullptr);
        box.GetControlText(SYS_OID_OK, label, sizeof label);
        EXPECT_STREQ(label, c.first);
        qozControl* second = box.FindControl(SYS_OID_CANCEL);
        // A box with one button has no control at all under the Cancel id, not a hidden one.
        EXPECT_EQ(second != nullptr, c.second != nullptr);
        if (second && c.second) {
            box.GetControlText(SYS_OID_CANCEL, label, sizeof label);
            EXPECT_STREQ(label, c.second);
        }
        EXPECT_EQ(SYS_ControlRecord(box.GetSysObj())->defaultButton, c.defaultId);
        EXPECT_EQ(box.FindControl(qozMessageBoxDlgC::kDoNotShowId), nullptr);
    }
}

TEST_F(MessageBoxTest, TwoButtonsSitSymmetricallyAboutTheCentreUnderTheText)
{
    qozMessageBoxDlgC box(nullptr, std::string(100, 'x').c_str(), "Title", 2, true, 0, QOZ_DLG_MODAL);
    const qozMessageBoxLayout& l = box.GetLayout();
    qozRect ok, cancel, text, check;
    ASSERT_TRUE(box.GetControlBounds(SYS_OID_OK, ok));
    ASSERT_TRUE(box.GetControlBounds(SYS_OID_CANCEL, cancel));
    ASSERT_TRUE(box.GetControlBounds(qozMessageBoxDlgC::kTextId, text));
    ASSERT_TRUE(box.GetControlBounds(qozMessageBoxDlgC::kDoNotShowId, check));
    // Read-back bounds lose the control's inset (a pixel for buttons).
    EXPECT_EQ(cancel.left - ok.left, 84);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_NEAR(ok.left, l.centre - 37 - 42, 1);
    EXPECT_NEAR(ok.top, l.buttonsTop, 1);
    EXPECT_NEAR(text.left, 10, 1);
    EXPECT_NEAR(text.top, 15, 1);
    // The check box lies between the text and the buttons, in the 30 that the layout adds for it.
    EXPECT_GT(check.top, text.bottom);
    EXPECT_LT(check.bottom, ok.top);
}

TEST_F(MessageBoxTest, TheFirstButtonConfirmsAndTheSecondDeclines)
{
    answer({pressButton(SYS_OID_OK)});
    // SYS_AlertDialog takes the flags first and then text and title, while DLG_MessageBox takes
    // text, title and flags.
    EXPECT_EQ(SYS_AlertDialog(2, "Go on?", "Question"), 1);
    EXPECT_EQ(shownTitle, "Question");
    EXPECT_EQ(shownText, "Go on?");
    answer({pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(SYS_AlertDialog(2, "Go on?", "Question"), 0);
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(DLG_MessageBox("Note", "Title", 1), 1);
    EXPECT_EQ(shows, 3);
}

TEST_F(MessageBoxTest, ClosingTheBoxAnyOtherWayDeclines)
{
    // The box is ended from code, with no button pressed, and this still counts as declining.
    answer({[](qozDialog& box) { box.Terminate(SYS_OID_CANCEL); }});
    EXPECT_EQ(DLG_MessageBox("Note", "Title", 2), 0);
}

struct QuitCase {
    const char* name;
    std::function<void(host::EventQueue&)> request;
};

// The screen window closed, SIGTERM and SIGINT.
const QuitCase kQuitRequests[] = {
    {"the screen closed", [](host::EventQueue& q) { q.requestQuit(); }},
    {"SIGTERM", [](host::EventQueue&) { std::raise(SIGTERM); }},
    {"SIGINT", [](host::EventQueue&) { std::raise(SIGINT); }},
};

TEST_F(MessageBoxTest, AQuitRequestEndsTheBoxAsCancelAndGoesOnToTheMainLoop)
{
    // Has to come before the first signal is raised: by default SIGTERM and SIGINT end the
    // process, and the test run with it.
    InitAEVTStuff();
    int quits = 0;
    // The hook cannot capture, so it reaches the test's counter through a static pointer.
    static int* counter = nullptr;
    counter = &quits;
    PLATFORM_Hooks().setQuitting = [] { ++*counter; };
    for (const QuitCase& c : kQuitRequests) {
        SCOPED_TRACE(c.name);
        quits = 0;
        // The user is slow: the request comes first, the click on Yes later.
        answer({[&](qozDialog&) { c.request(events()); }, pressButton(SYS_OID_OK)});
        // The queued click on Yes must not count, because the request has already ended the box.
        // Taking the request as a Yes would answer a question the user never answered.
        EXPECT_EQ(DLG_MessageBox("Keep the changes?", "Question", MSGBOX_YES_NO), 0);
        EXPECT_TRUE(SYS_QuitRequested()) << "the box took the request";
        // The box only ends itself. The request stays pending and the quit hook has not run, as
        // that is left to the main loop.
        EXPECT_EQ(quits, 0);
        // The main loop's turn: the quit goes on, with its save question.
        EXPECT_TRUE(SYS_CheckQuitRequest());
        // SYS_CheckQuitRequest passes the quit on once and clears the request. If it stayed set,
        // the next box would be ended at once instead of waiting for its answer.
        EXPECT_EQ(quits, 1);
        EXPECT_FALSE(SYS_QuitRequested());
        // The user goes on working after all: the next box waits for its answer.
        NewOption = 0;
        answer({pressButton(SYS_OID_OK)});
        EXPECT_EQ(DLG_MessageBox("Keep the changes?", "Question", MSGBOX_YES_NO), 1);
    }
    // Signal handlers belong to the whole process, so the default ones are put back for the tests
    // that follow.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    PLATFORM_Hooks().setQuitting = nullptr;
    NewOption = 0;
    if (globals)
        globals->closeRequest = 0;
}

// Keys typed while the pointer rests away from the box (the box came up in
// the middle of the screen, the pointer is over the desktop's corner): the
// default button answers Return and Space, Escape is Cancel where there is
// one and closes a box of one button (a note, a result, a kernel error) as
// that button does.
TEST_F(MessageBoxTest, KeysAnswerTheBoxWhereverThePointerIs)
{
    // Makes a step that posts one key with the pointer at (2, 598), away from the box.
    auto typed = [this](unsigned char ch) -> Step {
        return [this, ch](qozDialog&) {
            host::EventRecord e;
            e.what = host::kKeyDown;
            e.message = ch;
            e.where = {2, 598};
            events().post(e);
        };
    };
    // Yes and No have no Cancel, so Escape does nothing there and the Return after it answers with
    // the default, 1. With the second button as the default, Space declines. On a box with one
    // button Escape counts as that button and gives 1.
    const struct {
        const char* what;
        short flags;
        std::vector<unsigned char> keys;
        short expected;
    } cases[] = {
        {"Return on OK and Cancel", MSGBOX_OK_CANCEL, {13}, 1},
        {"Space on OK and Cancel", MSGBOX_OK_CANCEL, {' '}, 1},
        {"Escape on OK and Cancel", MSGBOX_OK_CANCEL, {27}, 0},
        {"Space with Cancel the default", short(MSGBOX_OK_CANCEL | MSGBOX_SECOND_DEFAULT), {' '}, 0},
        {"Escape on Yes and No, then Return", MSGBOX_YES_NO, {27, 13}, 1},
        {"Escape on a note", MSGBOX_OK, {27}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Step> steps;
        for (unsigned char k : c.keys)
            steps.push_back(typed(k));
        answer(steps);
        EXPECT_EQ(DLG_MessageBox("Go on?", "Question", c.flags), c.expected);
    }
    // The kernel's error box, as the kernel shows it.
    answer({typed(27)});
    // Flag word 3 shows a single OK, so Escape confirms it.
    EXPECT_EQ(SYS_AlertDialog(3, "The body is not closed", "Kernel error"), 1);
}

// A tool choice pending when a box opens (a new window, a drawing opened,
// the program back from another) is not an answer: the box waits for its
// own, and the choice is pending again once the box is gone. Going to the
// background and back while the box is up sets a choice of its own, which
// is held the same way.
TEST_F(MessageBoxTest, ABoxWaitsForItsAnswerThroughAPendingToolChoiceAndAFocusSwitch)
{
    // The program's windows start the running tool over on a focus switch.
    PLATFORM_Hooks().windowSuspend = [] { NewOption = 1; };
    PLATFORM_Hooks().windowResume = [] { NewOption = 1; };
    // Makes a step that posts a switch away from the program, or back to it with the resume flag.
    // Each direction runs the matching hook above, which sets NewOption while the box is up.
    const auto focus = [this](bool back) -> Step {
        return [this, back](qozDialog&) {
            events().post(event(host::kOsEvent, 2, 598,
                                host::kSuspendResumeMessage | (back ? host::kResumeFlag : 0)));
        };
    };
    const struct {
        const char* what;
        short pendingBefore;
        bool switchFocus;
        unsigned button;
        short expected;
    } cases[] = {
        {"a tool choice pending, OK", 1, false, SYS_OID_OK, 1},
        {"a tool choice pending, Cancel", 1, false, SYS_OID_CANCEL, 0},
        {"the focus away and back, OK", 0, true, SYS_OID_OK, 1},
        {"both, OK", 1, true, SYS_OID_OK, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewOption = c.pendingBefore;
        std::vector<Step> steps;
        if (c.switchFocus) {
            steps.push_back(focus(false));
            steps.push_back(focus(true));
        }
        steps.push_back(pressButton(c.button));
        // The count is compared before and after, so a box that was ended by the pending choice
        // and shown again would be noticed.
        const int before = shows;
        answer(steps);
        EXPECT_EQ(DLG_MessageBox("Go on?", "Question", MSGBOX_OK_CANCEL), c.expected);
        EXPECT_EQ(shows, before + 1);
        EXPECT_FALSE(platform::suspended());
        // 1 is expected if a choice was pending before or the focus switch made one, and 0
        // otherwise, so the box neither loses a choice nor invents one.
        EXPECT_EQ(NewOption, c.pendingBefore || c.switchFocus ? 1 : 0) << "the choice is pending after the box";
    }
    // A choice made while the box is up ends it, as before, and is the one
    // pending after it, not the one held.
    NewOption = 1;
    // A choice of 2 made by the step itself, without a focus switch, ends the box as declined. The
    // 1 held from before must not overwrite it afterwards.
    answer({[](qozDialog&) { NewOption = 2; }});
    EXPECT_EQ(DLG_MessageBox("Go on?", "Question", MSGBOX_OK_CANCEL), 0);
    EXPECT_EQ(NewOption, 2);
    NewOption = 0;
}

TEST_F(MessageBoxTest, AMissingTitleShowsTheDefaultTitle)
{
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(DLG_MessageBox("Note", nullptr, 1), 1);
    EXPECT_EQ(shownTitle, "Message");
}

TEST_F(MessageBoxTest, ANullTextShowsNothingAndDeclines)
{
    EXPECT_EQ(DLG_MessageBox(nullptr, "Title", 2), 0);
    EXPECT_EQ(DLG_MessageBox(nullptr, "Title", 2, "Key"), 0);
    EXPECT_EQ(SYS_AlertDialog(2, nullptr, "Title"), 0);
    // No answers were queued for these calls, and none may be needed: the check for a null text
    // comes before any box is shown, with or without a key.
    EXPECT_EQ(shows, 0);
}

TEST_F(MessageBoxTest, AlertsShowNothingWhileAViewDrawsThroughOpenGl)
{
    // While this is set, an alert returns 0 without opening a box, so a caller gets the same
    // answer as from a user who declined.
    globals->isRepainting = 1;
    EXPECT_EQ(SYS_AlertDialog(2, "Go on?", "Question"), 0);
    globals->isRepainting = 0;
    EXPECT_EQ(shows, 0);
}

TEST_F(MessageBoxTest, CheckingDoNotShowRemembersTheAnswerForTheKey)
{
    struct Case {
        unsigned button;
        bool answer;
    } cases[] = {{SYS_OID_CANCEL, false}, {SYS_OID_OK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case has its own key; otherwise the answer stored by the first would keep the
        // second box from being shown.
        const std::string key = "Key" + std::to_string(c.button);
        answer({checkDoNotShow(), pressButton(c.button)});
        EXPECT_EQ(DLG_MessageBox("Replace?", "Title", 4, key), c.answer ? 1 : 0);
        {
            const IniFile ini(messageBoxIni(), false);
            EXPECT_TRUE(ini.GetBool(key.c_str(), "DoNotShow", false));
            bool usedDefault = true;
            // The default passed in is the opposite of the expected answer, and usedDefault has to
            // become false, so a value that is missing from the file cannot pass for a stored one.
            // This matters most for the declined case, where false must really be written.
            EXPECT_EQ(ini.GetBool(key.c_str(), "DefaultAnswer", !c.answer, &usedDefault), c.answer);
            EXPECT_FALSE(usedDefault);
        }
        // Asked again, it answers without showing anything.
        const int before = shows;
        EXPECT_EQ(DLG_MessageBox("Replace?", "Title", 4, key), c.answer ? 1 : 0);
        EXPECT_EQ(shows, before);
    }
}

TEST_F(MessageBoxTest, WithoutTheCheckBoxCheckedNothingIsRemembered)
{
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(DLG_MessageBox("Replace?", "Title", 4, "Plain"), 1);
    const IniFile ini(messageBoxIni(), false);
    // Not even an empty section may be left behind for the key.
    EXPECT_FALSE(ini.LookupSection("Plain"));
}

TEST_F(MessageBoxTest, ARememberedSingleOkBoxAnswersZeroButOtherFlagWordsTheStoredAnswer)
{
    {
        // The writer is closed at the end of this block, before the boxes look the key up.
        IniFile ini(messageBoxIni(), true);
        ini.PutBool("Quiet", "DoNotShow", true);
        ini.PutBool("Quiet", "DefaultAnswer", true);
    }
    // The stored answer is yes, yet a box with exactly the flag word 1 returns 0 when it is
    // suppressed. 769 also shows a single OK but returns the stored 1, so the test is on the whole
    // flag word and not on the number of buttons.
    EXPECT_EQ(DLG_MessageBox("Note", "Title", 1, "Quiet"), 0);
    EXPECT_EQ(DLG_MessageBox("Note", "Title", 769, "Quiet"), 1);
    EXPECT_EQ(DLG_MessageBox("Note", "Title", 4, "Quiet"), 1);
    EXPECT_EQ(shows, 0);
}

TEST_F(MessageBoxTest, SaveChangesMapsTheAlertButtonsToAnswers)
{
    // The alert hook cannot capture, so the texts it receives and the button it reports are
    // static.
    static std::string seen[5];
    static short hit = 0;
    MSGBOX_Hooks().modalMessageBox = [](const char* message, const char* title, const char* cancel,
                                        const char* ok, const char* other) -> short {
        const char* all[] = {message, title, cancel, ok, other};
        for (int i = 0; i < 5; ++i)
            seen[i] = all[i] ? all[i] : "(null)";
        return hit;
    };
    // The alert's buttons 1, 2 and 3 become the answers 1, 2 and 4. Results that name no button,
    // 0, -1 and 9, give the same answer as button 1.
    const struct {
        short hit;
        unsigned char answer;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {0, 1}, {-1, 1}, {9, 1}};
    FileNameSpec file("/tmp/docs/Bracket.ke");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit);
        hit = c.hit;
        // Set back to 0 for each case, so an answer left from the case before cannot pass.
        unsigned char answer = 0;
        EXPECT_EQ(SYS_SaveChanges(&answer, file), 1);
        EXPECT_EQ(answer, c.answer);
    }
    // Only the file's name is shown, without its folder and with a space in front. The question
    // itself goes in as the title.
    EXPECT_EQ(seen[0], " Bracket.ke");
    EXPECT_EQ(seen[1], "Save changes to");
    EXPECT_EQ(seen[2], "No");
    EXPECT_EQ(seen[3], "Yes");
    EXPECT_EQ(seen[4], "Cancel");
    // Puts the default hooks back, so later tests do not reach the lambda set here.
    MSGBOX_Hooks() = MessageBoxHooks{};
}

TEST_F(MessageBoxTest, AQuitRequestDuringTheSaveQuestionDiscardsNothing)
{
    FileNameSpec file("/tmp/docs/Bracket.ke");
    unsigned char answer = 0;
    // Made before the question is asked, so it is already waiting when the box starts to run. The
    // answer is 4, the one the Cancel button gives, and the request is still pending afterwards.
    events().requestQuit(); // a second request while the question is up
    EXPECT_EQ(SYS_SaveChanges(&answer, file), 1);
    EXPECT_EQ(answer, 4) << "the request answered the question for the user";
    EXPECT_TRUE(SYS_QuitRequested());
    events().clearQuitRequest();
}

TEST_F(MessageBoxTest, VerifyJoinsItsTextsAndKeepsTheMessageWithinTheLimit)
{
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(SYS_VerifyDlg("Area:", "12.5"), 1);
    EXPECT_EQ(shownText, "Area: 12.5");
    EXPECT_EQ(shownTitle, "Verify");
    const std::string longText(400, 'v');
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(SYS_VerifyDlg(longText.c_str(), longText.c_str()), 1);
    // The two texts and the space between them make 801 characters, of which the first 255 are
    // shown.
    EXPECT_EQ(shownText, std::string(255, 'v'));
}

TEST_F(MessageBoxTest, FileErrorShowsTheGenericMessageUnderTheGivenOrDefaultTitle)
{
    answer({pressButton(SYS_OID_OK)});
    // Without a title the box is named "File Error"; with one, only the title changes.
    EXPECT_EQ(SYS_FileErrorDialog(nullptr), 1);
    EXPECT_EQ(shownTitle, "File Error");
    EXPECT_EQ(shownText, "The file could not be read or written.");
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(SYS_FileErrorDialog("Open"), 1);
    EXPECT_EQ(shownTitle, "Open");
}

TEST_F(MessageBoxTest, TheInstalledBoxAnswersTheBaseAndFrameworkHooks)
{
    MSGBOX_InstallHooks();
    ASSERT_NE(BASE_Upcalls().messageBox, nullptr);
    ASSERT_NE(DLGC_Hooks().messageBox, nullptr);
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(BASE_Upcalls().messageBox("Low", "Memory", 4), 1);
    EXPECT_EQ(shownText, "Low");
    TestDialog owner(0);
    answer({pressButton(SYS_OID_CANCEL)});
    // For a Yes and No box the framework reports the second button as SYS_OID_NO, although in the
    // box itself it has the Cancel id. Callers of ShowMsgBox get ids, not the 1 and 0 that
    // DLG_MessageBox returns.
    EXPECT_EQ(owner.ShowMsgBox(0x4, "Replace?", "Layout"), SYS_OID_NO);
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(owner.ShowMsgBox(0x2, "Replace?", "Layout"), SYS_OID_OK);
    EXPECT_EQ(shows, 3);
}

TEST_F(MessageBoxTest, InstallingKeepsAHookAnotherLayerPutInFirst)
{
    // Has no captures, so it converts to the plain function pointer the hook takes. The plus sign
    // in the check below forces the same conversion for the comparison.
    auto mine = [](const char*, const char*, short) -> short { return 7; };
    BASE_Upcalls().messageBox = mine;
    MSGBOX_InstallHooks();
    EXPECT_EQ(BASE_Upcalls().messageBox, +mine);
}

} // namespace

namespace {

TEST_F(MessageBoxTest, ALongTextThatWrapsMakesTheBoxTallerSoNothingIsCutOff)
{
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "word ";
    // The text is 600 characters without a return, so counting alone sees one line and makes the
    // box 857 wide. On screen it wraps, and the dialog has to measure the wrapped height itself.
    const qozMessageBoxLayout counted = MSGBOX_RegenSizes(text.c_str(), false);
    qozMessageBoxDlgC box(nullptr, text.c_str(), "Title", 2, false, 0, QOZ_DLG_MODAL);
    const qozMessageBoxLayout& shown = box.GetLayout();
    EXPECT_EQ(shown.width, counted.width);
    EXPECT_GT(shown.height, counted.height);
    EXPECT_GE(shown.textHeight, SYS_StaticTextHeight(text.c_str(), short(shown.width - 20)));
    // The buttons move down by as much as the text grew, so the gap between them stays as counted.
    EXPECT_EQ(shown.buttonsTop - shown.textHeight, counted.buttonsTop - counted.textHeight);
}

} // namespace
