/*
 * Runs alert boxes against input queued beforehand: a test builds an Alert, posts mouse and key
 * events to the screen's queue, and run() takes them until one answers the box. The answer is a
 * button number: 1 for the default, 2 for the cancel slot, 3 for the other. Button rectangles are
 * known once the Alert is built, so clicks are aimed through buttonRect(). The queue belongs to
 * the screen and outlives each box, so tests that loop over cases flush it before the next one.
 */
#include "host/alert.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/clock.h"

namespace host {
namespace {

class AlertTest : public ::testing::Test {
public:
    void SetUp() override
    {
        setClock(&clock);
        ScreenOptions options;
        options.sdlWindow = false;
        options.width = 900;
        options.height = 600;
        ASSERT_TRUE(screen.open(options));
    }
    // The installed clock is a member of the fixture, so it is taken out before the fixture is
    // destroyed and the global pointer would dangle.
    void TearDown() override { setClock(nullptr); }

    void post(uint16_t what, Point where, uint32_t message = 0, uint16_t modifiers = 0)
    {
        EventRecord e;
        e.what = what;
        e.where = where;
        e.message = message;
        e.modifiers = modifiers;
        screen.events().post(e);
    }
    void click(Rect r)
    {
        // Press and release share the button's centre, since a button answers only when the
        // release also lands on it.
        Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        post(kMouseDown, p);
        post(kMouseUp, p);
    }
    static AlertSpec threeButtons()
    {
        // The literal is split after \xD2 because B, a and c are hexadecimal digits, and the
        // escape would otherwise swallow them.
        return {"Save changes?", "Your changes to \xD2" "Bracket\xD3 are lost if you do not save them.", "Save", "Cancel",
                "Don\xD5t Save"};
    }

    ManualClock clock;
    Screen screen;
};

TEST_F(AlertTest, TheDefaultButtonIsRightmostWithCancelBesideItAndTheOtherAtTheLeft)
{
    Alert alert(screen, threeButtons());
    Rect ok = alert.buttonRect(1), cancel = alert.buttonRect(2), other = alert.buttonRect(3);
    EXPECT_LT(cancel.right, ok.left);
    EXPECT_LT(other.right, cancel.left);
    EXPECT_EQ(ok.top, cancel.top);
    // Right and bottom lie just past the rectangle, so its last pixel is one less in each
    // direction.
    EXPECT_TRUE(alert.bounds().contains({ok.right - 1, ok.bottom - 1}));
    EXPECT_TRUE(alert.buttonRect(4).empty());
    // An empty label means the button does not exist, and its rectangle is empty.
    Alert single(screen, {"Installation problem!", "Unable to load 'strings' file.", "Ok", "", ""});
    EXPECT_TRUE(single.buttonRect(2).empty());
    EXPECT_TRUE(single.buttonRect(3).empty());
}

TEST_F(AlertTest, ScriptedClicksAndKeysAnswerIt)
{
    struct Case {
        const char* name;
        std::function<void(AlertTest&, Alert&)> script;
        int expected;
    } cases[] = {
        {"click on cancel", [](AlertTest& t, Alert& a) { t.click(a.buttonRect(2)); }, 2},
        {"click on the other", [](AlertTest& t, Alert& a) { t.click(a.buttonRect(3)); }, 3},
        {"Return", [](AlertTest& t, Alert&) { t.post(kKeyDown, {}, 13); }, 1},
        {"Space, before a click on cancel", [](AlertTest& t, Alert& a) {
             // Space answers the box first, so the click stays in the queue until the flush at the
             // end of the case.
             t.post(kKeyDown, {}, ' ');
             t.click(a.buttonRect(2));
         },
         1},
        {"Escape", [](AlertTest& t, Alert&) { t.post(kKeyDown, {}, 27); }, 2},
        {"Ctrl+.", [](AlertTest& t, Alert&) { t.post(kKeyDown, {}, '.', kModCommand); }, 2},
        {"press on cancel, release outside, then the other",
         [](AlertTest& t, Alert& a) {
             t.post(kMouseDown, {a.buttonRect(2).left + 3, a.buttonRect(2).top + 3});
             // The release at (5, 500) misses the pressed button, so the box stays open and the
             // click that follows gives the answer.
             t.post(kMouseUp, {5, 500});
             t.click(a.buttonRect(3));
         },
         3},
        {"input runs out", [](AlertTest&, Alert&) {}, 1},
    };
    for (const Case& c : cases) {
        {
            // The inner block destroys the alert before the window count is checked. With no input
            // left, run() returns the default instead of waiting.
            Alert alert(screen, threeButtons());
            c.script(*this, alert);
            EXPECT_EQ(alert.run(), c.expected) << c.name;
        }
        EXPECT_EQ(screen.windows().count(), 0u) << c.name;
        screen.events().flush();
    }
}

TEST_F(AlertTest, EscapeDoesNothingWithoutACancelButton)
{
    Alert alert(screen, {"Note", "Done.", "OK", "", ""});
    post(kKeyDown, {}, 27);
    click(alert.buttonRect(1));
    EXPECT_EQ(alert.run(), 1);
    // Only the click can end this box, so an empty queue means Escape was taken and ignored.
    EXPECT_EQ(screen.events().size(), 0u) << "the click after Escape still reached the box";
}

// The save question puts its declining answer in the cancel slot and
// Cancel in the other one: Escape answers the button that cancels, never
// the one that discards.
TEST_F(AlertTest, EscapeAnswersTheButtonThatCancelsWhereverItSits)
{
    struct Case {
        const char* name;
        int cancelButton;
        int expected;
    } cases[] = {
        {"Cancel at the left", 3, 3},
        {"Cancel beside the default", 2, 2},
        {"no Cancel: Escape does nothing, Return answers", 0, 1},
    };
    for (const Case& c : cases) {
        AlertSpec spec{"Save the changes to this drawing?", " Untitled 1", "Yes", "No", "Cancel"};
        spec.cancelButton = c.cancelButton;
        Alert alert(screen, spec);
        // The first key that has a meaning decides. With cancelButton 3, Escape answers 3 and the
        // other two keys stay queued; with 0, both cancelling keys are passed over and Return
        // answers 1.
        post(kKeyDown, {}, 27);
        post(kKeyDown, {}, '.', kModCommand);
        post(kKeyDown, {}, 13);
        EXPECT_EQ(alert.run(), c.expected) << c.name;
        screen.events().flush();
    }
}

TEST_F(AlertTest, AQuitRequestEndsItAsEscapeWouldAndStaysForTheProgram)
{
    struct Case {
        const char* name;
        AlertSpec spec;
        std::function<void(EventQueue&)> request;
        int expected;
    } cases[] = {
        {"the screen closed, with a cancel button", threeButtons(), [](EventQueue& q) { q.requestQuit(); }, 2},
        {"a signal, with a cancel button", threeButtons(), [](EventQueue&) { EventQueue::requestQuitFromSignal(); }, 2},
        {"without a cancel button", {"Note", "Done.", "OK", "", ""}, [](EventQueue& q) { q.requestQuit(); }, 1},
    };
    for (const Case& c : cases) {
        Alert alert(screen, c.spec);
        // A key that would choose the default waits behind the request.
        c.request(screen.events());
        post(kKeyDown, {}, 13);
        EXPECT_EQ(alert.run(), c.expected) << c.name;
        EXPECT_TRUE(screen.events().quitRequested()) << c.name;
        // run() leaves the request standing, so it is cleared here; otherwise it would end the
        // next case's box as well.
        screen.events().clearQuitRequest();
        EXPECT_FALSE(screen.events().quitRequested()) << c.name;
        screen.events().flush();
    }
}

TEST_F(AlertTest, ALongMessageWrapsInsideTheBoxAndTheBoxGrows)
{
    Alert shortOne(screen, {"Title", "Short.", "OK", "", ""});
    std::string words;
    for (int i = 0; i < 80; ++i)
        words += "word ";
    // A run of 200 letters has no space to break at, so wrapping by words alone would not keep it
    // inside the box.
    words += std::string(200, 'x');
    Alert longOne(screen, {"Title", words, "OK", "", ""});
    EXPECT_GT(longOne.bounds().height(), shortOne.bounds().height() + 100);
    EXPECT_EQ(longOne.bounds().width(), shortOne.bounds().width());
    EXPECT_LE(longOne.bounds().bottom, 600);
}

} // namespace
} // namespace host
