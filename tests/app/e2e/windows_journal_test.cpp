// What a user meets on every new window, through the running program and
// its journal: what the screen shows (its windows, the prompt line, the
// menus and the layer manager's rows) after dialogs were opened and closed,
// drawings made, opened and saved, and palettes shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

const std::string kEscape = AppEscapeKey();

// One window of the screen as the helper prints it.
struct ShownWindow {
    int layer = 0;
    bool shown = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int closeH = 0, closeV = 0;  // the middle of its close box
    std::string title;
};

struct Screen {
    std::vector<ShownWindow> windows;
    // The prompt line's instruction and the text it shows.
    std::string message, shownText;
    // The item texts of the File (129), Window (138), Pen (134) and Planes
    // (133) menus by place from 1, and whether each is enabled.
    std::map<long, std::vector<std::string>> menus;
    std::map<long, std::vector<bool>> enabled;
    // The layer manager's rows.
    std::vector<std::string> layerRows;
    // The place of the first item of a menu whose text starts so, 0 for none.
    long place(long menu, const std::string& start) const
    {
        const auto m = menus.find(menu);
        if (m == menus.end()) return 0;
        for (size_t i = 0; i < m->second.size(); ++i)
            if (m->second[i].rfind(start, 0) == 0) return long(i) + 1;
        return 0;
    }
    // The Window menu's items from its first document on (the place given).
    std::vector<std::string> documentItems(long first) const
    {
        const auto m = menus.find(138);
        if (m == menus.end() || first < 1 || size_t(first) > m->second.size()) return {};
        return std::vector<std::string>(m->second.begin() + (first - 1), m->second.end());
    }
    // The titles of the shown windows that are not drawing windows.
    std::multiset<std::string> shownTitles() const
    {
        std::multiset<std::string> titles;
        for (const ShownWindow& w : windows)
            if (w.shown && w.layer != 0) titles.insert(w.title);
        return titles;
    }
};

Screen screenOf(const std::string& out)
{
    Screen s;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "window") {
            ShownWindow w;
            int shown = 0;
            fields >> w.layer >> shown >> w.left >> w.top >> w.right >> w.bottom >> w.closeH >> w.closeV;
            w.shown = shown != 0;
            std::getline(fields, w.title);
            if (!w.title.empty() && w.title[0] == ' ') w.title.erase(0, 1);
            s.windows.push_back(w);
        } else if (word == "message") {
            s.message = line.size() > 8 ? line.substr(8) : "";
        } else if (word == "shown") {
            s.shownText = line.size() > 6 ? line.substr(6) : "";
        } else if (word == "menu") {
            long menu = 0, n = 0;
            int enabled = 0;
            fields >> menu >> n >> enabled;
            s.enabled[menu].push_back(enabled != 0);
            std::string text;
            std::getline(fields, text);
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            s.menus[menu].push_back(text);
        } else if (word == "layerrow") {
            s.layerRows.push_back(line.substr(9));
        }
    }
    return s;
}

std::string describe(const std::multiset<std::string>& titles)
{
    std::string out;
    for (const std::string& t : titles) out += "\"" + t + "\" ";
    return out;
}

// Plays the journal over the drawing (none: the untitled one) and tells what
// the screen shows at its end.
Screen play(const AppUser& user, const std::string& journal, const std::string& drawing = "")
{
    const std::string path = user.file("windows.jnl");
    std::ofstream(path) << journal;
    std::vector<std::string> args = {"play-windows", path};
    if (!drawing.empty()) args.push_back(drawing);
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, args, user, 120);
    EXPECT_FALSE(run.timedOut) << "the journal did not end";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("window "), std::string::npos) << run.out << run.err;
    return screenOf(run.out);
}

// The screen after the journal, once the program went to the background,
// and once it came back.
struct AwayAndBack {
    Screen before, away, back;
};

AwayAndBack playAway(const AppUser& user, const std::string& journal)
{
    const std::string path = user.file("away.jnl");
    std::ofstream(path) << journal;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"play-windows-away", path}, user, 120);
    EXPECT_FALSE(run.timedOut) << "the journal did not end";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const size_t away = run.out.find("\naway\n"), back = run.out.find("\nback\n");
    EXPECT_NE(away, std::string::npos) << run.out << run.err;
    EXPECT_NE(back, std::string::npos) << run.out;
    if (away == std::string::npos || back == std::string::npos) return {};
    return {screenOf(run.out.substr(0, away)), screenOf(run.out.substr(away, back - away)), screenOf(run.out.substr(back))};
}

// A drawing of lines and circles in the drawings' folder, which the open
// dialog starts in.
std::string writeDrawing(const AppUser& user, const std::string& name)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name);
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/drDialogs.ini") << "[Recent Folders]\nFolder1=" << user.file("Drawings/") << "\n";
    return drawing;
}

// What brings the other windows back: a new drawing, an opened one, a switch
// back to the first window (the Window menu's place of "Untitled 1").
std::string newWindowOpenedAndSwitched(long firstWindowPlace)
{
    return AppMenuChoice(129, 1)                                  // File > New
           + AppMenuChoice(129, 2) + app_testing::AppTabKey()      // File > Open, to the name
           + app_testing::AppTypedText("Second.ke") + app_testing::AppReturnKey() //
           + AppMenuChoice(138, firstWindowPlace);                // back to the first window
}

// A dialog, its menu and the start of its item's text, and how it is closed.
enum class Closing { Escape, Item, CloseBox };
struct ClosedDialog {
    long menu;
    const char* item;
    Closing closing;
};

bool overlap(const ShownWindow& a, const ShownWindow& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(WindowsJournal, ADialogClosedOnceStaysClosedThroughNewOpenAndAWindowSwitch)
{
    const ClosedDialog cases[] = {
        {129, "", Closing::Escape},  // File > Keyboard Shortcuts (place 15)
        {138, "Design Explorer", Closing::Item},
        {138, "Equations", Closing::Item},
        {138, "Attributes", Closing::Item},
        {138, "Snaps", Closing::Item},
        {138, "Select Mask", Closing::CloseBox},
        {134, "Cross-Hatch", Closing::CloseBox},  // the default cross-hatch without a selection
    };
    AppUser user;
    writeDrawing(user, "Second.ke");
    const Screen fresh = play(user, AppMenuChoice(129, 1));
    const long firstWindow = fresh.place(138, "Untitled 1");
    ASSERT_GT(firstWindow, 0) << "the Window menu lists the first drawing";
    const std::multiset<std::string> before = play(user, newWindowOpenedAndSwitched(firstWindow)).shownTitles();
    ASSERT_FALSE(before.empty()) << "the palettes and the prompt line show";
    for (const ClosedDialog& c : cases) {
        SCOPED_TRACE(c.menu == 129 ? "Keyboard Shortcuts" : c.item);
        const long place = c.menu == 129 ? 15 : fresh.place(c.menu, c.item);
        ASSERT_GT(place, 0);
        const std::string open = AppMenuChoice(c.menu, place);
        // The dialog shows while it is open: the one window more than before.
        const Screen opened = play(user, open);
        const std::multiset<std::string> shown = opened.shownTitles();
        ASSERT_EQ(shown.size(), before.size() + 1) << describe(shown);
        std::string close = c.closing == Closing::Escape ? kEscape : open;
        for (const ShownWindow& w : opened.windows)
            if (c.closing == Closing::CloseBox && w.shown && w.layer != 0 && before.count(w.title) == 0)
                close = app_testing::AppClickAt(w.closeH, w.closeV);
        const Screen after = play(user, open + close + newWindowOpenedAndSwitched(firstWindow));
        EXPECT_EQ(after.shownTitles(), before) << "shown: " << describe(after.shownTitles());
    }
}

TEST(WindowsJournal, ADialogThatCameBackStillClosesWithEscape)
{
    AppUser user;
    writeDrawing(user, "Second.ke");
    const std::multiset<std::string> before = play(user, AppMenuChoice(129, 1)).shownTitles();
    // Closed, brought back by a new window on the old code, opened again by
    // its command and closed with Escape.
    const std::string journal = AppMenuChoice(129, 15) + kEscape + AppMenuChoice(129, 1) + AppMenuChoice(129, 15) +
                                kEscape;
    EXPECT_EQ(play(user, journal).shownTitles(), before);
}

TEST(WindowsJournal, NoProgressBoxOfAReadOrASaveIsLeftOnTheScreen)
{
    AppUser user;
    const std::string drawing = writeDrawing(user, "Saved.ke");
    const std::string journal = AppMenuChoice(130, 11)  // Edit > Select All
                                + AppMenuChoice(141, 1) // Group: the drawing is changed
                                + AppMenuChoice(129, 5) // Save: the links' progress
                                + AppMenuChoice(129, 1);
    const Screen after = play(user, journal, drawing);
    for (const ShownWindow& w : after.windows)
        EXPECT_FALSE(w.shown && w.title == "Progress") << "a progress box is left at " << w.left << ", " << w.top;
}

TEST(WindowsJournal, EscapeClosesTheBoxesThatTellAResult)
{
    const struct {
        const char* name;
        const char* writer;
        long verifyItem;
        int boxes;  // the boxes shown one after the other
    } cases[] = {
        {"Verify Volume of a block", "write-box", 8, 1},
        // The note that the curves together bound no region, then one box
        // a circle.
        {"Verify Area of lines and two circles", "write", 7, 3},
        {"Verify Interference of two blocks", "write-overlapping-boxes", 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppUser user;
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/Measured.ke");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {c.writer, drawing}, user).exitCode, 0);
        const std::string selectAll = AppMenuChoice(130, 11);
        const std::multiset<std::string> before = play(user, selectAll, drawing).shownTitles();
        const Screen shown = play(user, selectAll + AppMenuChoice(137, c.verifyItem), drawing);
        EXPECT_EQ(shown.shownTitles().size(), before.size() + 1) << "the result shows: " << describe(shown.shownTitles());
        std::string journal = selectAll + AppMenuChoice(137, c.verifyItem);
        for (int i = 0; i < c.boxes; ++i) journal += kEscape;
        const Screen after = play(user, journal, drawing);
        EXPECT_EQ(after.shownTitles(), before) << "shown: " << describe(after.shownTitles());
    }
}

TEST(WindowsJournal, TheSymbolsPaletteOpensWhereItCoversNoOtherPalette)
{
    // The palettes shown before it, by their Window menu items: each opens
    // first at the factory place the Symbols palette has too.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"Solids"},
        {"Sheet Tools"},
        {"Meshes", "Surfaces", "Solids", "View Tools"},
        {"Solids", "View Tools", "Lights", "Sheet Tools", "Assembly"},
    };
    AppUser user;
    const Screen fresh = play(user, "");
    const long symbols = fresh.place(138, "Symbols");
    ASSERT_GT(symbols, 0);
    for (const std::vector<std::string>& shownFirst : cases) {
        std::string journal, names;
        for (const std::string& item : shownFirst) {
            const long place = fresh.place(138, item);
            ASSERT_GT(place, 0) << item;
            journal += AppMenuChoice(138, place);
            names += item + " ";
        }
        SCOPED_TRACE("after " + names);
        const Screen after = play(user, journal + AppMenuChoice(138, symbols));
        const ShownWindow* palette = nullptr;
        for (const ShownWindow& w : after.windows)
            if (w.shown && w.title == "Symbols:") palette = &w;
        ASSERT_NE(palette, nullptr) << "the Symbols palette shows";
        EXPECT_GE(palette->left, -1);
        EXPECT_GE(palette->top, 0);
        EXPECT_LE(palette->right, 1441);
        EXPECT_LE(palette->bottom, 900);
        for (const ShownWindow& w : after.windows)
            if (&w != palette && w.shown && w.layer == 1) {
                EXPECT_FALSE(overlap(*palette, w)) << "it covers " << w.title << " at " << w.left << ", " << w.top;
            }
    }
}

TEST(WindowsJournal, TheWindowMenuListsADocumentUnderTheNameItWasSavedOrOpenedAs)
{
    AppUser user;
    writeDrawing(user, "Second.ke");
    const Screen fresh = play(user, AppMenuChoice(129, 1));
    const long first = fresh.place(138, "Untitled 1");
    ASSERT_GT(first, 0);
    ASSERT_EQ(fresh.documentItems(first), (std::vector<std::string>{"Untitled 1", "Untitled 2"}));

    // File > New, then Save As under a name of its own.
    const Screen saved = play(user, AppMenuChoice(129, 1) + AppMenuChoice(129, 6) + app_testing::AppTypedText("Third") +
                                        app_testing::AppReturnKey());
    std::string savedName;
    for (const ShownWindow& w : saved.windows)
        if (w.layer == 0 && w.title.rfind("Third", 0) == 0) savedName = w.title.substr(0, w.title.find("--"));
    ASSERT_FALSE(savedName.empty()) << "the new window took the saved name";
    EXPECT_EQ(saved.documentItems(first), (std::vector<std::string>{"Untitled 1", savedName}))
        << "the saved document keeps its place under its new name";

    // File > Open reads into the untitled window, which takes the file's name.
    const Screen opened = play(user, AppMenuChoice(129, 2) + app_testing::AppTabKey() +
                                         app_testing::AppTypedText("Second.ke") + app_testing::AppReturnKey());
    EXPECT_EQ(opened.documentItems(first), (std::vector<std::string>{"Second.ke"}));
}

TEST(WindowsJournal, APassingMessageOfAReadOrASaveLeavesThePromptLineForTheInstruction)
{
    AppUser user;
    const std::string drawing = writeDrawing(user, "Saved.ke");
    const struct {
        const char* name;
        std::string journal;
    } cases[] = {
        {"opened", ""},
        {"saved", AppMenuChoice(130, 11) + AppMenuChoice(141, 1) + AppMenuChoice(129, 5)},
        {"saved and a new window", AppMenuChoice(130, 11) + AppMenuChoice(141, 1) + AppMenuChoice(129, 5) +
                                       AppMenuChoice(129, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Screen after = play(user, c.journal, drawing);
        EXPECT_FALSE(after.message.empty());
        EXPECT_EQ(after.shownText, after.message) << "the line shows the instruction";
    }
}

// The STL export's closing report stays on the prompt line only until the
// next command: the commands after it show the instruction, not "The STL file
// is written.".
TEST(WindowsJournal, TheReportOfAnExportGoesWithTheNextCommand)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Solids.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-solids", drawing}, user).exitCode, 0);
    const auto places = app_testing::AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"export-dialog-layout"}, user).out);
    ASSERT_TRUE(places.count("format*.STL") && places.count("ok")) << "the export dialog's layout";
    const auto click = [](std::pair<long, long> at) { return app_testing::AppClickAt(at.first, at.second); };
    const std::string stl = AppMenuChoice(129, 10) + click(places.at("format*.STL")) + click(places.at("ok")) +
                            app_testing::AppTypedText("Solids") + app_testing::AppReturnKey() +
                            app_testing::AppReturnKey(); // the mesh settings as they come
    const Screen exported = play(user, stl, drawing);
    ASSERT_NE(exported.shownText, exported.message) << "the export's report is shown when it ends";
    const Screen after = play(user, stl + AppMenuChoice(130, 11) + AppMenuChoice(130, 11), drawing);
    EXPECT_NE(after.shownText, exported.shownText) << "the report went";
    EXPECT_EQ(after.shownText, after.message) << "the line shows the instruction";
}

// The layer manager follows the document of the current window: a new
// window's shows its own layers only, never those of the drawing before it.
TEST(WindowsJournal, ANewWindowsLayerManagerShowsNoRowOfAnotherDocument)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Layers.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-exchange-drawing", drawing}, user).exitCode, 0);
    // The explorer opens on its layer page from here on.
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"explorer-zones", drawing}, user).exitCode, 0);
    const Screen fresh = play(user, "", drawing);
    const long explorer = fresh.place(138, "Design Explorer");
    ASSERT_GT(explorer, 0);
    const Screen own = play(user, AppMenuChoice(138, explorer), drawing);
    const auto has = [](const Screen& s, const char* row) {
        return std::find(s.layerRows.begin(), s.layerRows.end(), row) != s.layerRows.end();
    };
    ASSERT_TRUE(has(own, "Walls") && has(own, "Doors")) << "the drawing's own layers";
    const struct {
        const char* name;
        std::string journal;
    } cases[] = {
        {"open, then File > New", AppMenuChoice(138, explorer) + AppMenuChoice(129, 1)},
        {"File > New, then opened", AppMenuChoice(129, 1) + AppMenuChoice(138, explorer)},
        {"closed, File > New, opened again",
         AppMenuChoice(138, explorer) + AppMenuChoice(138, explorer) + AppMenuChoice(129, 1) + AppMenuChoice(138, explorer)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Screen after = play(user, c.journal, drawing);
        EXPECT_FALSE(after.layerRows.empty());
        EXPECT_FALSE(has(after, "Walls") || has(after, "Doors")) << "a row of the first drawing";
    }
}

TEST(WindowsJournal, ThePlanesMenuOffersSetFrontAndSetSideInTheTopView)
{
    AppUser user;
    const Screen fresh = play(user, "");
    for (const char* item : {"Set Front", "Set Side", "Set Top"}) {
        const long place = fresh.place(133, item);
        ASSERT_GT(place, 0) << item;
        EXPECT_TRUE(fresh.enabled.at(133)[size_t(place - 1)]) << item;
    }
}

TEST(WindowsJournal, TheSketchPaletteHidesWhileTheProgramIsInTheBackground)
{
    AppUser user;
    const Screen fresh = play(user, "");
    const long constraints = fresh.place(138, "Constraints");
    ASSERT_GT(constraints, 0);
    const Screen shown = play(user, AppMenuChoice(138, constraints));
    const ShownWindow* palette = nullptr;
    for (const ShownWindow& w : shown.windows)
        if (w.shown && w.title == "Constraints:") palette = &w;
    ASSERT_NE(palette, nullptr);
    // Its first item starts a sketch; a click in space puts it on the
    // construction plane, and the palette offers the sketch tools.
    const std::string sketch = AppMenuChoice(138, constraints) +
                               app_testing::AppClickAt(palette->left + 16, palette->top + 29) +
                               app_testing::AppClickAt(600, 400);
    for (const std::string& journal : {AppMenuChoice(138, constraints), sketch}) {
        SCOPED_TRACE(journal == sketch ? "in a sketch" : "outside a sketch");
        const AwayAndBack screens = playAway(user, journal);
        EXPECT_EQ(screens.away.shownTitles(), std::multiset<std::string>{})
            << "shown in the background: " << describe(screens.away.shownTitles());
        EXPECT_EQ(screens.back.shownTitles(), screens.before.shownTitles())
            << "back: " << describe(screens.back.shownTitles());
        long palettes = 0;
        for (const ShownWindow& w : screens.before.windows)
            if (w.title == "Constraints:") {
                ++palettes;
                if (journal == sketch) {
                    EXPECT_GT(w.right - w.left, palette->right - palette->left) << "the sketch tools are offered";
                }
            }
        EXPECT_EQ(palettes, 1) << "one window for the palette";
    }
}

} // namespace
