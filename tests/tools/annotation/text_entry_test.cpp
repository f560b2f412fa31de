// The in-place text entry, driven by scripted keys and clicks through the
// platform's event fetch; the box editing of a long text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "input/pump_fixture.h"
#include "platform/fonts.h"
#include "tools/annotation/text_entry.h"
#include "ui/dialog.h"

namespace {

// Queues key presses, clicks and a zoom, then calls G2D_getstring, which works through them in
// order and hands back the text and a code for what ended the entry. The events have to be in the
// script before the call, since it returns only when one of them ends the entry; without a view it
// returns 0 and reads nothing. The box text test works the same way through TEXT_EditOnScreen.
class TextEntryTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        SYS_InitFonts();
        // The fonts are set up first, because the defaults ask for a font.
        globals->textDefaults = TextData{12, SYS_GetTrueTypeFont(), 0, 0.25f, 0.0f};
    }
    // Types the keys, then runs the entry at (100, 100) of the window.
    short run(const std::vector<unsigned char>& keys, unsigned char terminators, std::string* typed)
    {
        // The entry's first fetch is the pointer's rest after the click.
        move(100, 100);
        for (unsigned char k : keys) key(k);
        // The old content must not show up in the result: with the keys 8, 'q', 7 the text is just
        // "q".
        char buffer[TEXT_EntryBytes] = "left over";
        const short answer = G2D_getstring(100, 100, 2, buffer, terminators);
        *typed = buffer;
        return answer;
    }
};

TEST_F(TextEntryTest, KeysEndTheEntryAsTheirCodingAndTheTerminatorFlagSay)
{
    // Keys 7 and 13 both answer 13, keys 5 and 27 both answer 27. In the first case 'a', 'b', 8
    // leaves "a", and 'c' then makes "ac". With the terminators off, 7 and 13 end nothing and add
    // nothing.
    struct Case {
        const char* name;
        std::vector<unsigned char> keys;
        unsigned char terminators;
        const char* typed;
        short answer;
    } cases[] = {
        {"a b Delete c Return", {'a', 'b', 8, 'c', 7}, 1, "ac", 13},
        {"Return coded 13", {'x', 13}, 1, "x", 13},
        {"Tab is ignored", {'a', 9, 'b', 7}, 1, "ab", 13},
        {"Delete on an empty string", {8, 'q', 7}, 1, "q", 13},
        {"Escape coded 5", {'a', 5, 'z'}, 1, "a", 27},
        {"Escape coded 27", {'a', 27, 'z'}, 1, "a", 27},
        {"Escape with the terminators off", {'a', 5, 'z'}, 0, "a", 27},
        {"Return with the terminators off goes on", {'a', 7, 'b', 13, 'c', 27}, 0, "abc", 27},
    };
    for (const Case& c : cases) {
        // An entry that ends at Escape leaves its 'z' unread, and the next case would otherwise
        // start with it.
        script.clear();
        NewOption = 0;
        std::string typed;
        const short answer = run(c.keys, c.terminators, &typed);
        EXPECT_EQ(typed, c.typed) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

TEST_F(TextEntryTest, AClickInTheDrawingWindowEndsTheEntry)
{
    move(100, 100);
    key('h');
    key('i');
    click(300, 300);
    char buffer[TEXT_EntryBytes] = {};
    const short answer = G2D_getstring(100, 100, 2, buffer, 0);
    EXPECT_STREQ(buffer, "hi");
    EXPECT_NE(answer, 0);
    EXPECT_NE(answer, 1) << "a click in the entry's own window is no palette click";
}

TEST_F(TextEntryTest, MoreThanTheBufferHoldsIsRefusedAndWhatFitsIsKept)
{
    move(100, 100);
    for (int i = 0; i < 300; ++i) key(static_cast<unsigned char>('a' + i % 26));
    key(7);
    char buffer[TEXT_EntryBytes + 8];
    // The 8 bytes beyond the entry's size hold a marker, so that a write past the end shows.
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(G2D_getstring(100, 100, 2, buffer, 1), 13);
    // Of the 300 keys sent, 255 are kept, and the terminating zero makes 256 bytes.
    EXPECT_EQ(std::strlen(buffer), 255u);
    EXPECT_EQ(buffer[TEXT_EntryBytes], 'Z') << "nothing written past the caller's buffer";
}

TEST_F(TextEntryTest, AZoomDuringTheEntryMovesTheStringToItsAnchorAtTheNewHeight)
{
    // A height of some pixels in this view.
    globals->textDefaults.height = 40.0f;
    move(100, 100);
    key('a');
    short before = 0;
    pump_testing::PumpStep zoom;
    zoom.event = record(host::kNullEvent, 250, 200);
    // The step runs between 'a' and Return, so the height is read and the view zoomed while the
    // entry is open.
    zoom.before = [&before] {
        G2D_EntryPlace(nullptr, nullptr, &before);
        curview->ZoomCursor(250, 200, 2.0);
    };
    script.push_back(zoom);
    key(7);
    char buffer[TEXT_EntryBytes] = {};
    Pt3D anchor;
    // The model point is taken before the zoom and turned back into window coordinates after it,
    // which gives the place where the string has to be.
    curview->WinToMod(short(100), short(100), &anchor.x, &anchor.y, &anchor.z);
    ASSERT_EQ(G2D_getstring(100, 100, 2, buffer, 1), 13);
    short x = 0, y = 0, h = 0;
    G2D_EntryPlace(&x, &y, &h);
    short wantX = 0, wantY = 0;
    curview->ModToWin(anchor, &wantX, &wantY);
    EXPECT_EQ(x, wantX);
    EXPECT_EQ(y, wantY);
    EXPECT_NE(h, before) << "the pixel height follows the zoom: " << h << " " << x << "," << y;
}

TEST_F(TextEntryTest, WithoutAViewNothingIsRead)
{
    key('a');
    ViewClass* saved = curview;
    curview = nullptr;
    char buffer[TEXT_EntryBytes] = "kept";
    EXPECT_EQ(G2D_getstring(100, 100, 2, buffer, 1), 0);
    EXPECT_STREQ(buffer, "kept");
    curview = saved;
}

TEST_F(TextEntryTest, EditingABoxTextOfThreeHundredCharactersKeepsThemAll)
{
    std::string long300;
    for (int i = 0; i < 300; ++i) long300 += static_cast<char>('a' + i % 26);
    auto* t = new TextClass(Pt3D(0, 0, 0));
    t->SetKind(TEXT_KindBox);
    const Pt3D pts[2] = {Pt3D(-1, 1, 0), Pt3D(1, -1, 0)};
    t->AssignPts(pts, 2);
    // The text is held twice: the string pointer keeps all 300 characters, while GetText gives the
    // first 255.
    t->SetStrPtr(long300.c_str());
    t->SetText(long300.c_str());
    doc.entities->Insert(t);
    // A click outside the box ends the editing.
    click(5, 5);
    TEXT_EditOnScreen(t);
    EXPECT_EQ(std::string(t->GetStrPtr()), long300);
    EXPECT_EQ(std::string(t->GetText()), long300.substr(0, 255));
}

} // namespace
