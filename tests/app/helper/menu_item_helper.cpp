// The menu items test's helper: the program's own start-up, headless, then
//   menu_item_helper list         prints every item of the menu bar, one a
//                                 line: "PATH ENABLED KIND MENU ITEM LABEL",
//                                 PATH the positions from the bar down
//                                 ("3.12" is the twelfth entry of the third
//                                 menu), KIND "item" or "submenu" (with the
//                                 count of its entries, greyed or not)
//   menu_item_helper choose PATH  chooses the item as the menu bar does and
//                                 prints what it did: "effect: WHAT" for a
//                                 changed state, a window shown or a message,
//                                 "effect: none" for nothing at all
//   menu_item_helper cuts PATH    chooses the item and measures every dialog
//                                 it opens and every dialog or palette shown
//                                 after it, each tab and category page in
//                                 turn: "cut DIALOG[, PAGE]: control ID:
//                                 "TEXT"" for each text that does not fit
//                                 its control, "dialog TITLE" for each
//                                 dialog measured, then "measured N"
//   menu_item_helper opens NAME   the same for a dialog that no menu item
//                                 opens by itself: the opener of that name
//                                 (see kOpeners) makes the objects it needs,
//                                 selects them and opens the dialog through
//                                 its hook or command; the buttons it names
//                                 are pressed once their page is measured
//   menu_item_helper openers      prints the openers' names, one a line
//   menu_item_helper widths TEXT… prints the width of each text in the
//                                 dialogs' font (for mending a layout)
// Each choice runs in a fresh program, so that no item sees another's state.
#include <unistd.h>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "entities/surfaces/free_surface.h"
#include "annotation/text.h"
#include "dimensions/dimension.h"
#include "dimensions/linear_dimension.h"
#include "drawing/auxview.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid_regen.h"
#include "annotation/hatch_catalogue.h"
#include "dimensions/radial_dimension.h"
#include "tools/dimensions/radial_dimension_tools.h"
#include "app/help_commands.h"
#include "app/main_program.h"
#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/math/geometry_utils.h"
#include "base/upcalls.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/material_pages.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/point.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/solids/primitives.h"
#include "entities/surfaces/plane_surface.h"
#include "exchange/iges_exchange.h"
#include "host/events.h"
#include "host/menus.h"
#include "host/screen.h"
#include "host/theme.h"
#include "host/windows.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/menus.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "render/decal.h"
#include "render/light.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/material_spec.h"
#include "render/render_spec_db.h"
#include "support/solid_edges.h"
#include "support/time_scale.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/timers.h"

namespace {

// Escape and Return as the keyboard sends them: the key's character and its
// physical code.
constexpr uint32_t kEscapeKey = 0x1B | (53u << 8);
constexpr uint32_t kReturnKey = 0x0D | (36u << 8);
// A choice that is still waiting for the user after this long has a window
// up (stretched as the test run's limits are).
constexpr unsigned kWaitSeconds = 3;
// The status bar's rows at the screen's bottom: its free-memory box changes
// by itself, so its pixels are not compared.
constexpr int kStatusBarRows = 42;

// A small drawing to work on: two lines end to end, a construction line, a
// circle and a group of two lines; the second line and the group selected, so
// that the selection, grouping and arrangement items have objects.
LineClass* addLine(Pt3D a, Pt3D b)
{
    auto* line = new LineClass(a, b);
    thelist->Insert(line);
    line->Regen();
    return line;
}

void addDrawing()
{
    addLine(Pt3D(3, 2, 0), Pt3D(4, -2, 0));
    // Between others, so that it can move both ways.
    LineClass* first = addLine(Pt3D(-2, -1, 0), Pt3D(3, 2, 0));
    addLine(Pt3D(-3, 1, 0), Pt3D(2, 1, 0))->SetConstruct();
    auto* circle = new CircleClass(Pt3D(1, -1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 0.0, 360.0);
    thelist->Insert(circle);
    circle->Regen();
    LineClass* g1 = addLine(Pt3D(-4, -3, 0), Pt3D(-3, -2, 0));
    LineClass* g2 = addLine(Pt3D(-3, -2, 0), Pt3D(-2, -3, 0));
    if (gSelect != nullptr && menuBar != nullptr) {
        gSelect->SelectOne(g1, 1, 1, 1);
        gSelect->SelectOne(g2, 0, 1, 1);
        menuBar->Action(MENU_CommandNumber(141, 1));
        gSelect->SelectOne(first, 0, 1, 1);
    }
    // The tools palette dragged away from its place, for the item that puts
    // the palettes back.
    long window = 0;
    if (tools_popup != nullptr && SYS_GetOSWinId(tools_popup->WinId, window) != 0 && window != 0) {
        auto* palette = reinterpret_cast<host::Window*>(window);
        const host::Rect r = palette->contentRect();
        platform::screen().windows().move(palette, {r.left + 300, r.top + 100});
    }
    WINDOW_DrawAllWindows(1);
}

struct Entry {
    std::string path;
    qozMenuItem* item = nullptr;
    qozMenu* submenu = nullptr;
    // Greyed or not as the screen's menu shows it.
    bool enabled = false;
};

bool shownEnabled(const qozMenu* menu, int position)
{
    const host::Menu* shown = platform::menuOfHandle(menu->Handle());
    const host::MenuItem* item = shown != nullptr ? shown->item(position) : nullptr;
    return item != nullptr && item->enabled && shown->enabled();
}

void walk(qozMenu* menu, const std::string& prefix, std::vector<Entry>& out)
{
    if (menu == nullptr) return;
    for (int pos = 1; pos <= menu->EntryCount(); ++pos) {
        const std::string path = prefix.empty() ? std::to_string(pos) : prefix + "." + std::to_string(pos);
        if (qozMenu* sub = menu->SubmenuAt(pos)) {
            Entry e;
            e.path = path;
            e.submenu = sub;
            e.item = menu->ItemAt(pos);
            // A menu of the bar has no item above it: its own state shows.
            const host::Menu* own = platform::menuOfHandle(sub->Handle());
            e.enabled = own != nullptr && own->enabled() && (prefix.empty() || shownEnabled(menu, pos));
            out.push_back(e);
            walk(sub, path, out);
        } else if (qozMenuItem* item = menu->ItemAt(pos)) {
            if (item->Cmd() == 0 && std::strcmp(item->Label() != nullptr ? item->Label() : "", "-") == 0) continue;
            Entry e;
            e.path = path;
            e.item = item;
            e.enabled = shownEnabled(menu, pos) && item->IsEnabled();
            out.push_back(e);
        }
    }
}

std::vector<Entry> barEntries()
{
    std::vector<Entry> entries;
    if (menuBar != nullptr) walk(menuBar->Menu(), "", entries);
    return entries;
}

// The entries a submenu shows, greyed or not (separators aside).
int shownEntries(const qozMenu* menu)
{
    int n = 0;
    for (int pos = 1; pos <= menu->EntryCount(); ++pos) {
        const qozMenuItem* item = menu->ItemAt(pos);
        if (menu->SubmenuAt(pos) != nullptr || (item != nullptr && item->Cmd() != 0)) ++n;
    }
    return n;
}

// Runs the pump until a turn finds nothing left to draw.
void settle()
{
    for (int turn = 0; turn < 400; ++turn) {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
        if (globals != nullptr && globals->idleEventSeen != 0) break;
    }
    if (globals != nullptr) globals->idleEventSeen = 0;
}

// What a user could see or what the program would act on next. A menu's
// own check mark is not among them: an item that only marks itself (a
// palette that is not there) changes nothing the user has.
struct State {
    std::vector<std::string> windows;
    std::vector<uint8_t> pixels;
    uint64_t drawingGeneration = 0;
    std::vector<std::string> program;
};

void listChecked(const qozMenu& menu, std::ostringstream& s)
{
    for (long i = 1; i <= menu.EntryCount(); ++i) {
        if (const qozMenu* sub = menu.SubmenuAt(int(i)))
            listChecked(*sub, s);
        else if (const qozMenuItem* item = menu.ItemAt(int(i)); item != nullptr && item->IsChecked() != 0)
            s << " " << item->Cmd();
    }
}

State state()
{
    State st;
    for (host::Window* w : platform::screen().windows().frontToBack()) {
        std::ostringstream s;
        const host::Rect r = w->contentRect();
        s << "'" << w->title() << "' shown=" << w->visible() << " at " << r.left << "," << r.top << " " << r.width()
          << "x" << r.height();
        st.windows.push_back(s.str());
    }
    for (host::Window* w : platform::screen().windows().frontToBack())
        if (w->title().rfind("Untitled", 0) == 0) st.drawingGeneration += w->port().generation();
    host::Screen& screen = platform::screen();
    screen.present();
    const host::Rect all = screen.bounds();
    int width = 0, height = 0;
    st.pixels = screen.grab({all.left, all.top, all.right, all.bottom - kStatusBarRows}, width, height);
    if (globals != nullptr) {
        std::ostringstream s;
        s << "tool " << globals->curMenuId << "/" << globals->curMenuItem << " changed=" << int(globals->docChanged)
          << " close=" << globals->closeRequest << " speech=" << int(globals->speechEnabled);
        st.program.push_back(s.str());
    }
    if (thelist != nullptr) {
        std::ostringstream s;
        s << "entities";
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = thelist->GetNext(e))
            if (EntData* d = e->Data())
                s << " " << int(d->m_flags.type) << (d->m_flags.selected ? "s" : "") << (d->m_flags.shown ? "" : "h")
                  << "/" << int(d->m_flags.displayFlags);
        st.program.push_back(s.str());
    }
    if (const EntListClass* clip = ENT_State().clipboard.get())
        st.program.push_back("clipboard " + std::to_string(clip->Count()));
    if (gSelect != nullptr) st.program.push_back("selectable points " + std::to_string(gSelect->SelectablePts()));
    if (SmartCursor != nullptr) {
        std::ostringstream s;
        s << "snaps " << int(SmartCursor->userSnapsOn) << " ";
        for (int i = 0; i < SNAP_OPTION_COUNT; ++i)
            s << int(SmartCursor->filterOptions[i]) << int(SmartCursor->maskOptions[i]);
        st.program.push_back(s.str());
    }
    // The defaults of new dimensions as the preferences hold them: the
    // dimension menus' commands with nothing selected write them there.
    {
        const IniFile prefsIni(FILE_BuildIniFile(2, 0), false);
        std::list<std::string> keys;
        prefsIni.GetSectionLVals("DefaultDim", keys);
        std::ostringstream s;
        s << "dimension defaults";
        for (const std::string& k : keys) {
            char value[128] = "";
            prefsIni.GetStr("DefaultDim", k.c_str(), "", value, int(sizeof value));
            s << " " << k << "=" << value;
        }
        st.program.push_back(s.str());
    }
    // The check marks of the bar: an item may only switch its own mark
    // (and a setting behind it).
    if (menuBar != nullptr && menuBar->Menu() != nullptr) {
        std::ostringstream s;
        s << "checked";
        listChecked(*menuBar->Menu(), s);
        st.program.push_back(s.str());
    }
    if (RenderOptions != nullptr)
        st.program.push_back("render " + std::to_string(RenderOptions->staticMode) + "/" +
                             std::to_string(RenderOptions->drawMode));
    if (curview != nullptr) {
        std::ostringstream s;
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(Pt3D(0, 0, 0), &x0, &y0);
        curview->ModToWin(Pt3D(10, 7, 3), &x1, &y1);
        s << "view " << x0 << "," << y0 << " " << x1 << "," << y1;
        st.program.push_back(s.str());
    }
    return st;
}

std::string firstDifference(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const std::string b = i < before.size() ? before[i] : "(none)";
        const std::string a = i < after.size() ? after[i] : "(none)";
        if (a != b) return b + " -> " + a;
    }
    return "";
}

std::vector<std::string> gMessages;
void (*gPromptMessage)(short, short, const char*) = nullptr;
short (*gMessageBox)(const char*, const char*, short) = nullptr;

void recordPrompt(short kind, short level, const char* text)
{
    if (kind != 5 && text != nullptr && *text != '\0') gMessages.push_back(std::string("prompt ") + text);
    if (gPromptMessage != nullptr) gPromptMessage(kind, level, text);
}

short recordMessageBox(const char* text, const char* title, short flags)
{
    gMessages.push_back(std::string("message box ") + (text != nullptr ? text : ""));
    return gMessageBox != nullptr ? gMessageBox(text, title, flags) : 0;
}

// The desktop's openers as a test double: what would open is a message of
// the choice; nothing is started.
bool recordOpened(const std::string& what)
{
    gMessages.push_back("opened " + what);
    return true;
}
bool recordProgram(const std::vector<std::string>& argv)
{
    return recordOpened(argv.empty() ? std::string("a program") : argv[0]);
}
void recordHelpMessage(const std::string& text) { gMessages.push_back("message " + text); }
void recordAbout() { gMessages.push_back("the About window"); }

void waitedTooLong(int)
{
    const char text[] = "effect: a window waits for the user\n";
    (void)!::write(1, text, sizeof text - 1);
    std::_Exit(0);
}

void postKey(uint32_t message)
{
    host::EventRecord key;
    key.what = host::kKeyDown;
    key.message = message;
    platform::screen().events().post(key);
}

int choose(const std::string& path)
{
    Entry chosen;
    for (const Entry& e : barEntries())
        if (e.path == path) chosen = e;
    if (chosen.item == nullptr || chosen.submenu != nullptr) {
        std::printf("effect: no such item\n");
        return 2;
    }
    if (!chosen.enabled) {
        std::printf("effect: disabled\n");
        return 0;
    }
    settle();
    const State before = state();
    gPromptMessage = DLGC_Hooks().promptMessage;
    DLGC_Hooks().promptMessage = recordPrompt;
    gMessageBox = BASE_Upcalls().messageBox;
    BASE_Upcalls().messageBox = recordMessageBox;
    HelpOpeners& openers = HELP_Openers();
    openers.openWebAddress = recordOpened;
    openers.openMailAddress = recordOpened;
    openers.openDocument = recordOpened;
    openers.startProgram = recordProgram;
    openers.showMessage = recordHelpMessage;
    openers.showAbout = recordAbout;
    // A dialog the item opens is answered as a user leaving it would:
    // Escape cancels one with a Cancel button, Return closes an alert.
    host::EventQueue& events = platform::screen().events();
    events.flush();
    postKey(kEscapeKey);
    postKey(kEscapeKey);
    postKey(kReturnKey);
    const size_t posted = 3;  // the keys above
    std::signal(SIGALRM, waitedTooLong);
    ::alarm(kWaitSeconds * unsigned(TestTimeScale()));
    chosen.item->Callback();
    ::alarm(0);
    // Only the keys posted here count: the screen may have queued records
    // of its own meanwhile (a window shown or taken away).
    size_t keysLeft = 0;
    for (host::EventRecord waiting; events.takeWaiting(waiting);)
        if (waiting.what == host::kKeyDown && (waiting.message == kEscapeKey || waiting.message == kReturnKey))
            ++keysLeft;
    const bool readInput = keysLeft < posted;
    events.flush();
    settle();
    DLGC_Hooks().promptMessage = gPromptMessage;
    BASE_Upcalls().messageBox = gMessageBox;
    const State after = state();

    std::vector<std::string> effects;
    if (readInput) effects.push_back("waited for the user");
    for (const std::string& m : gMessages) effects.push_back(m);
    if (std::string d = firstDifference(before.windows, after.windows); !d.empty()) effects.push_back("window " + d);
    if (std::string d = firstDifference(before.program, after.program); !d.empty()) effects.push_back("state " + d);
    if (after.pixels != before.pixels) effects.push_back("the screen changed");
    if (after.drawingGeneration != before.drawingGeneration) effects.push_back("the drawing was redrawn");
    if (effects.empty()) {
        std::printf("effect: none\n");
    } else {
        std::printf("effect:");
        for (const std::string& e : effects) std::printf(" [%s]", e.c_str());
        std::printf("\n");
    }
    return 0;
}


// ---- cut texts ----

// The dialogs measured so far, and the cuts printed (each once).
std::set<unsigned> gMeasured;
// The dialogs being measured now (a press inside one runs a loop of its own).
std::set<unsigned> gInside;
std::set<std::string> gCutsPrinted;
int gStatesMeasured = 0;
uint32_t gClickTicks = 100000;

// A cut is printed once for its dialog, under the first page that shows it.
std::string gDialogName;

void printCut(const std::string& page, const std::string& what)
{
    if (!gCutsPrinted.insert(gDialogName + ": " + what).second) return;
    std::printf("cut %s: %s\n", page.c_str(), what.c_str());
    std::fflush(stdout);
}

// A field's text that is a number (with its unit, if any): a name or a
// path scrolls in its field, a number must show whole.
bool isNumber(const std::string& text)
{
    const size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    const char c = text[at];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A button an opener presses once the dialog's page named (the dialog's
// title, then ", " and the tab or category of each level) is measured, to
// open the dialog behind it. Each press is made once.
// With a row, the row of that text is chosen in the list `control` instead,
// and the dialog measured again as the page ", " the row.
struct Press {
    std::string page;
    unsigned control = 0;
    std::string row;
};
std::vector<Press> gPresses;
// The timer that measures each modal dialog from its own loop (see cuts).
qozTimer* gModalTimer = nullptr;
void measureShownDialogs();
void measureShown(ControlClass& dialog, const std::string& name);
void clickAt(ControlClass& dialog, host::Point local);

// Presses the buttons named for this page: a modal dialog that opens is
// measured from its own loop, any other once the press is done.
void pressFor(ControlClass& dialog, const std::string& page)
{
    for (Press& p : gPresses) {
        if (p.page != page || p.control == 0 || !dialog.controls) continue;
        const unsigned id = p.control;
        const std::string row = p.row;
        p.control = 0;
        if (!row.empty()) {
            qozDialog* framework = DLGC_DialogOfHandle(dialog.handle);
            auto* list = framework != nullptr ? dynamic_cast<qozBaseListControl*>(framework->FindControl(id))
                                              : nullptr;
            if (list == nullptr || list->SetCurItem(row.c_str()) == 0) {
                std::string rows;
                for (const auto& c : dialog.controls->controls())
                    if (unsigned(c->id) == id)
                        for (const std::string& r : c->items) rows += " \"" + r + "\"";
                std::printf("no row %s in list %u on %s; its rows:%s\n", row.c_str(), id, page.c_str(), rows.c_str());
                continue;
            }
            qozEventBaseList change(EVT_LIST_SELCHANGE, list);
            framework->SysDispatchEvent(framework, id, change);
            settle();
            measureShown(dialog, page + ", " + row);
            continue;
        }
        const host::ControlSet& set = *dialog.controls;
        const host::Control* button = nullptr;
        for (const auto& c : set.controls())
            if (unsigned(c->id) == id && set.shown(*c) && c->enabled) button = c.get();
        if (button == nullptr) {
            std::printf("no button %u on %s\n", id, page.c_str());
            continue;
        }
        const host::Rect r = button->bounds;
        const short was = gModalTimer != nullptr ? gModalTimer->IsEnabled() : 0;
        if (gModalTimer != nullptr) gModalTimer->Enable(1);
        clickAt(dialog, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        settle();
        measureShownDialogs();
        if (gModalTimer != nullptr) gModalTimer->Enable(was);
    }
}

// What the dialog shows now, drawn as the screen draws it: the texts its
// drawing cut (labels, buttons, boxes, tabs, a drop-down's chosen item) and
// the one-line fields whose value is wider than the room inside their frame.
void measureShown(ControlClass& dialog, const std::string& name)
{
    ++gStatesMeasured;
    struct Pressed {
        ControlClass& dialog;
        const std::string& name;
        ~Pressed() { pressFor(dialog, name); }
    } pressed{dialog, name};
    for (const std::string& c : SYS_DialogClippedTexts(dialog.handle)) printCut(name, c);
    // For a look at each state as drawn: its pixels in the folder named.
    if (const char* folder = std::getenv("KESTRO_CUTS_PICTURES")) {
        std::string file = name;
        for (char& ch : file)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        dialog.window->port().writePng((std::string(folder) + "/" + file + ".png").c_str());
    }
    // The same on a real screen: the screen shown, then its picture taken
    // by the X server's own grab.
    if (const char* folder = std::getenv("KESTRO_CUTS_SCREENSHOTS")) {
        std::string file = name;
        for (char& ch : file)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        platform::screen().present();
        const std::string grab = "import -window root '" + std::string(folder) + "/" + file + ".png'";
        (void)!std::system(grab.c_str());
    }
    const host::ControlSet& set = *dialog.controls;
    for (const auto& c : set.controls())
        if (c->kind == host::ControlKind::EditText && !c->multiLine && set.shown(*c) && isNumber(c->title) &&
            !host::editTextFits(*c, c->title))
            printCut(name, "field " + std::to_string(c->id) + ": \"" + c->title + "\"");
    for (const auto& c : set.controls())
        if (c->kind == host::ControlKind::List && set.shown(*c))
            for (const std::string& row : set.cutListRows(*c))
                printCut(name, "list " + std::to_string(c->id) + ": \"" + row + "\"");
}

// A click on the dialog's window at a local point, as the mouse gives it.
void clickAt(ControlClass& dialog, host::Point local)
{
    host::EventRecord e;
    e.where = dialog.window->localToGlobal(local);
    e.what = host::kMouseDown;
    e.message = host::kLeftButton;
    e.when = gClickTicks += 100;
    SYS_ProcessDialogEvent(e, dialog.window);
    e.what = host::kMouseUp;
    e.when = gClickTicks += 1;
    SYS_ProcessDialogEvent(e, dialog.window);
}

// The dialog as it stands, then each tab of each tab control shown (a click
// on its title) and each page of a category list, nested ones within.
void walkDialog(ControlClass& dialog, const std::string& name, std::set<const host::Control*> walked, int depth)
{
    measureShown(dialog, name);
    if (depth > 3 || !dialog.controls) return;
    host::ControlSet& set = *dialog.controls;
    std::vector<host::Control*> tabs, lists;
    for (const auto& c : set.controls()) {
        if (!set.shown(*c) || walked.count(c.get()) != 0) continue;
        if (c->kind == host::ControlKind::TabControl) tabs.push_back(c.get());
        if (c->kind == host::ControlKind::List) lists.push_back(c.get());
    }
    for (host::Control* t : tabs) {
        walked.insert(t);
        const int was = t->value;
        for (int i = 0; i < int(t->items.size()); ++i) {
            const host::Rect r = set.tabRect(*t, i);
            if (i == was || r.width() <= 0) continue;
            clickAt(dialog, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            if (t->value == i) walkDialog(dialog, name + ", " + t->items[size_t(i)], walked, depth + 1);
        }
        const host::Rect back = set.tabRect(*t, was);
        if (was >= 0 && back.width() > 0) clickAt(dialog, {(back.left + back.right) / 2, (back.top + back.bottom) / 2});
    }
    qozDialog* framework = DLGC_DialogOfHandle(dialog.handle);
    for (host::Control* l : lists) {
        auto* categories = framework != nullptr ? dynamic_cast<qozListPgMgrControl*>(framework->FindControl(unsigned(l->id)))
                                                : nullptr;
        if (categories == nullptr) continue;
        walked.insert(l);
        qozCtlPageMgr& pages = categories->PageMgr();
        for (long k = 0; k < pages.PageCount(); ++k) {
            qozCtlPage* page = pages.PageAt(k);
            if (page == nullptr) continue;
            categories->SetCurItem(page->GetId());
            walkDialog(dialog, name + ", " + page->GetTagLine(), walked, depth + 1);
        }
    }
}

void measureDialog(unsigned handle, const std::string& fallback)
{
    ControlClass* dialog = SYS_ControlRecord(handle);
    if (dialog == nullptr || dialog->kind != kDialogObject || !dialog->controls || dialog->window == nullptr) return;
    if (!gMeasured.insert(handle).second) return;
    const std::string title = dialog->window->title();
    const std::string saved = gDialogName;
    gDialogName = title.empty() ? fallback : title;
    std::printf("dialog %s\n", gDialogName.c_str());
    // A dialog the user cannot see whole (its title and its content, a
    // pixel of its edge aside) is as cut as its texts.
    const host::Rect frame = dialog->window->frameRect(), content = dialog->window->contentRect(),
                     screen = platform::screen().bounds();
    if (content.left < screen.left || frame.top < screen.top || content.right > screen.right + 1 ||
        content.bottom > screen.bottom)
        std::printf("off the screen %s: %d,%d to %d,%d on %d,%d to %d,%d\n", gDialogName.c_str(), content.left,
                    frame.top, content.right, content.bottom, screen.left, screen.top, screen.right, screen.bottom);
    std::fflush(stdout);
    gInside.insert(handle);
    walkDialog(*dialog, gDialogName, {}, 0);
    gInside.erase(handle);
    gDialogName = saved;
}

std::string gChosenLabel;

// Each modal dialog the item opens, measured from its own loop, then left
// as Cancel leaves it.
void measureTopModal(unsigned code)
{
    if (code != TIMER_FIRED) return;
    const unsigned handle = SYS_TopModalDialog();
    qozDialog* dialog = DLGC_DialogOfHandle(handle);
    if (dialog == nullptr || gInside.count(handle) != 0) return;
    // One measured before (whose press opened nothing modal) is left too.
    if (gMeasured.count(handle) == 0) measureDialog(handle, gChosenLabel);
    dialog->Terminate(0);
}

void measureShownDialogs()
{
    for (host::Window* w : platform::screen().windows().frontToBack())
        if (ControlClass* dialog = SYS_DialogOfWindow(w); dialog != nullptr && w->visible())
            measureDialog(dialog->handle, gChosenLabel);
}

void measuredTooLong(int)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "measured %d\ntimed out\n", gStatesMeasured);
    (void)!::write(1, text, size_t(n));
    std::_Exit(0);
}

// A block among the selection too, for the dialogs that measure or edit a solid.
void addSolid()
{
    auto* block = new BlockClass(Pt3D(5, 2, 0), 2, 3, 4);
    thelist->Insert(block);
    block->Regen();
    if (gSelect != nullptr) gSelect->SelectOne(block, 0, 1, 1);
    WINDOW_DrawAllWindows(1);
}

// Runs `open` as the program would (a modal dialog it opens is measured
// from its own loop and left as Cancel leaves it), then measures every dialog
// and palette shown after it.
void measureOpened(const std::string& label, const std::function<void()>& open, unsigned seconds)
{
    gChosenLabel = label;
    // A dialog that is not modal and waits for a point or a key is left by
    // Escape; a message box by Return.
    host::EventQueue& events = platform::screen().events();
    events.flush();
    std::signal(SIGALRM, measuredTooLong);
    ::alarm(seconds * unsigned(TestTimeScale()));
    qozTimer timer(measureTopModal, 1);
    gModalTimer = &timer;
    timer.Enable(1);
    open();
    timer.Enable(0);
    settle();
    measureShownDialogs();
    ::alarm(0);
    gModalTimer = nullptr;
}

int cuts(const std::string& path)
{
    addSolid();
    Entry chosen;
    for (const Entry& e : barEntries())
        if (e.path == path) chosen = e;
    if (chosen.item == nullptr || chosen.submenu != nullptr) {
        std::printf("no such item\n");
        return 2;
    }
    settle();
    const std::string label = chosen.item->Label() != nullptr ? chosen.item->Label() : path;
    if (chosen.enabled) {
        measureOpened(
            label, [&] { chosen.item->Callback(); }, 4 * kWaitSeconds);
    } else {
        gChosenLabel = label;
        measureShownDialogs();
    }
    std::printf("measured %d\n", gStatesMeasured);
    return 0;
}

// ---- dialogs behind hooks and buttons ----

// The objects of the openers: a part of realistic size, in the document,
// regenerated, alone in the selection.
template <class T> T* insert(T* e)
{
    thelist->Insert(e);
    e->Regen();
    return e;
}

void selectOnly(std::initializer_list<EntData*> objects)
{
    if (gSelect == nullptr) return;
    gSelect->DeSelect(1);
    for (EntData* e : objects)
        gSelect->SelectOne(e, 0, 1, 1);
    WINDOW_DrawAllWindows(1);
}

SolidClass* part()
{
    auto* block = insert(new BlockClass(Pt3D(0, 0, 0), 4, 3, 2));
    block->SetEdgeFaceIds(0);
    return block;
}

// The face of the solid whose normal is +Z.
long topFace(SolidClass* solid)
{
    for (long id : solid->data.faceIds) {
        Pt3D p, n;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(solid, id, &p, &n, &r1, &r2, nullptr) == 1 && (n - Pt3D(0, 0, 1)).length() < 1e-9)
            return id;
    }
    return -1;
}

// The library's entry of that category and name given to the object.
void giveMaterial(EntData* e, const char* category, const char* name)
{
    qozRenderMaterialDB materials(1);
    if (qozRenderSpec* spec = materials.FindSpec(category, name))
        spec->Apply(e);
    else
        std::printf("no material %s/%s\n", category, name);
}

// The shipped logo decal of the library on the part's top face.
qozRenderDecal* decalOnPart()
{
    SolidClass* base = part();
    qozDecalSpecDB decals(1);
    qozRenderSpec* spec = decals.FindSpec("Logos", "Kestro Logo");
    auto* d = new qozRenderDecal(spec != nullptr ? spec->GetPath() : nullptr);
    thelist->Insert(d);
    LINK_AddPCLink(base, d, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
    d->Data().faceId = int32_t(topFace(base));
    d->Data().u = d->Data().v = 1000.5;
    d->SetWidth(1.5);
    d->SetHeight(1.5);
    d->Regen();
    return d;
}

SurfClass* plane()
{
    auto* s = new SurfClass();
    s->m_flags.SetSubType(PSURF_PLANE);
    SurfStruct& p = s->Plane();
    Pt3D n(0, 0.6, 0.8), x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    p.planeNormal = p.homeNormal = n;
    p.planeXAxis = p.homeXAxis = x;
    p.planeYAxis = p.homeYAxis = y;
    const Pt3D origin(1, 2, 0);
    s->AssignPts(&origin, 1);
    s->Scale(2);
    return insert(s);
}

// The face of the body whose plane's normal is `n`.
long faceWithNormal(EntData* solid, const Pt3D& n)
{
    auto* s = dynamic_cast<SolidClass*>(solid);
    if (s == nullptr) return -1;
    for (long id : s->data.faceIds) {
        Pt3D p, normal;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(s, id, &p, &normal, &r1, &r2, nullptr) == 1 && (normal - n).length() < 1e-9) return id;
    }
    return -1;
}

// The straight edge of the body along x at height z and across y.
long edgeAlongX(SolidClass* solid, double y, double z)
{
    const std::vector<long> edges = testing_support::edgesAtYZ(solid, y, z);
    return edges.empty() ? -1 : edges.front();
}

// The region of the four-sided outline through the corners, its lines in
// the document and linked to it as its profile, as the region tool leaves
// them; null, said on the output, when no region is made.
ASurfClass* profileRegion(const std::array<Pt3D, 4>& corners)
{
    qozList outline;
    std::vector<LineClass*> lines;
    for (int i = 0; i < 4; ++i) {
        LineClass* line = insert(new LineClass(corners[i], corners[(i + 1) % 4]));
        outline.Add(line);
        lines.push_back(line);
    }
    auto* region = new ASurfClass();
    if (GEI_CurveToFaces(outline, region) <= 0) {
        delete region;
        std::printf("no region of the outline\n");
        return nullptr;
    }
    region->SetOwnerKind(1);
    thelist->Insert(region);
    for (LineClass* line : lines) LINK_AddPCLink(line, region, LINK_PROFILE, 0, LINK_CLASS_ORDINARY);
    return region;
}

// The features of a bracket as its tools leave them: a 4 x 3 outline
// extruded 1 up, a hole of diameter 1 through its top, a chamfer of 0.2 on
// the top front edge, a fillet of 0.25 on the top back edge and a shell of
// wall 0.1 open at the bottom; each parent hidden as the tools hide it.
struct Bracket {
    SolidClass* extrusion = nullptr;
    HoleClass* hole = nullptr;
    BlendSolidClass* chamfer = nullptr;
    BlendSolidClass* fillet = nullptr;
    ShellSolidClass* shell = nullptr;
};

BlendSolidClass* edgeBlend(unsigned char sub, const char* name, SolidClass* parent, long edge, double value)
{
    auto* b = new BlendSolidClass();
    b->m_flags.SetSubType(sub);
    b->SetName(name);
    thelist->Insert(b);
    b->data.values[0] = value;
    // A constant radius over the whole edge (the fillet's word 4).
    if (sub == 235) b->data.options[3] = 22;
    b->SetEdgeProperties(edge, -1, -1, value, 0);
    LINK_AddPCLink(parent, b, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
    if (b->Regen() != 1) std::printf("the %s did not regenerate\n", name);
    parent->SetOwnerKind(1);
    return b;
}

Bracket bracket()
{
    Bracket b;
    ASurfClass* region = profileRegion({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)});
    if (region == nullptr) return b;
    b.extrusion = new SolidClass();
    b.extrusion->m_flags.SetSubType(4);
    b.extrusion->SetName("Extrude");
    b.extrusion->data.values[0] = 1;
    b.extrusion->data.values[4] = 0, b.extrusion->data.values[5] = 0, b.extrusion->data.values[6] = 1;
    thelist->Insert(b.extrusion);
    LINK_AddPCLink(region, b.extrusion, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
    if (b.extrusion->Regen() != 1) return b;
    b.hole = new HoleClass(212, 1, 0);
    b.hole->SetName("Hole");
    thelist->Insert(b.hole);
    b.hole->SetDiameter(1, 0);
    b.hole->SetDepth(5, 0);
    LINK_AddPCLink(b.extrusion, b.hole, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    Pt3D at(2, 1.5, 1);
    PointClass* centre = insert(new PointClass(at));
    LINK_AddPCLink(centre, b.hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_ORDINARY);
    if (b.hole->Regen() != 1) return b;
    b.extrusion->SetOwnerKind(1);
    b.chamfer = edgeBlend(211, "Chamfer", b.hole, edgeAlongX(b.hole, 0, 1), 0.2);
    b.fillet = edgeBlend(235, "Fillet", b.chamfer, edgeAlongX(b.chamfer, 3, 1), 0.25);
    b.shell = new ShellSolidClass();
    b.shell->m_flags.SetSubType(230);
    b.shell->SetName("Shell");
    thelist->Insert(b.shell);
    b.shell->data.values[0] = 0.1;
    b.shell->SetFaceProperties(faceWithNormal(b.fillet, Pt3D(0, 0, -1)), 0, 1);
    LINK_AddPCLink(b.fillet, b.shell, LINK_SOLID_SHELL, 0, LINK_CLASS_HISTORY);
    if (b.shell->Regen() != 1) std::printf("the shell did not regenerate\n");
    b.fillet->SetOwnerKind(1);
    b.shell->SetEdgeFaceIds(0);
    if (SolidClass* history = SOLIDU_GetHistoryContainer(b.extrusion, 1)) history->SetName("Bracket");
    return b;
}

// A ring the lathe turns a full turn: a 2 x 1 rectangle 2 to 4 from the
// y axis, its region the profile, the axis line on the y axis.
SolidClass* revolve()
{
    ASurfClass* region = profileRegion({Pt3D(2, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 1, 0), Pt3D(2, 1, 0)});
    if (region == nullptr) return nullptr;
    LineClass* axis = insert(new LineClass(Pt3D(0, -1, 0), Pt3D(0, 2, 0)));
    auto* solid = new SolidClass();
    solid->m_flags.SetSubType(1);
    solid->SetName("Revolve");
    solid->data.values[0] = 360;
    solid->data.values[1] = 0;
    thelist->Insert(solid);
    LINK_AddPCLink(region, solid, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(axis, solid, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_ORDINARY);
    if (solid->Regen() != 1) std::printf("the revolve did not regenerate\n");
    return solid;
}

// A ruled surface between two lines a unit apart in height.
EntData* ruledSurface()
{
    auto* surface = SURFU_GetNewSurface(ASURF_RULED);
    surface->m_flags.subType = ASURF_RULED;
    thelist->Insert(surface);
    for (const auto& ends : {std::pair{Pt3D(0, 0, 0), Pt3D(4, 0, 0)}, std::pair{Pt3D(0, 2, 1), Pt3D(4, 2, 1)}}) {
        LineClass* line = insert(new LineClass(ends.first, ends.second));
        LINK_AddPCLink(line, surface, LINK_RULED_SURF, 0, 1);
    }
    surface->Regen();
    return surface;
}

// A horizontal dimension of a 4-unit line, its text above it.
EntData* linearDimension()
{
    insert(new LineClass(Pt3D(-5, -2, 0), Pt3D(-1, -2, 0)));
    auto* d = new DimenClass(&gDimenData);
    d->m_flags.SetSubType(DIMKIND_Horizontal);
    const Pt3D pts[3] = {Pt3D(-5, -2, 0), Pt3D(-1, -2, 0), Pt3D(-3, -0.8, 0)};
    d->AssignPts(pts, 3);
    DIMEN_UpdateFirstOffset(d);
    return insert(d);
}

// A dimension of the kind on a circle of radius 2, picked at 45 degrees.
EntData* radialDimension(unsigned char kind)
{
    CircleClass* circle = insert(new CircleClass(Pt3D(0, 0, 0), 2.0));
    auto* d = new RadialDimen(&gDimenData);
    d->m_flags.SetSubType(kind);
    const Pt3D at(std::sqrt(2.0), std::sqrt(2.0), 0);
    d->AssignPts(&at, 1);
    LINK_AddPCLink(circle, d, RADIAL_ParentLink, 0, 1);
    return insert(d);
}

EntData* angularDimension()
{
    LineClass* a = insert(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    LineClass* b = insert(new LineClass(Pt3D(0, 0, 0), Pt3D(6, 8, 0)));
    DimenClass* d = DIMTOOLS_MakeAngular(a, b, Pt3D(4, 2, 0));
    if (d == nullptr) return nullptr;
    thelist->Insert(d);
    d->Regen();
    return d;
}

// An instance at (5, 5) of the definition "bolt", a parked line its member.
EntData* symbolInstance()
{
    SymbolClass* def = nullptr;
    if (!SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "bolt")) return nullptr;
    LineClass* line = insert(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LINK_AddPCLink(line, def, LINK_SYMBOL, 0, 3);
    for (EntData* e : {static_cast<EntData*>(line), static_cast<EntData*>(def)}) {
        e->ChangeLayer(SYMBOL_ParkedLayer, nullptr);
        e->SetOwnerKind(SYMBOL_ParkedOwner);
    }
    def->CalcExtents(17);
    const Pt3D at(5, 5, 0);
    SymbolClass* instance = SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
    return instance != nullptr ? insert(instance) : nullptr;
}

// The hatch the hatch tool makes in a circle of radius 2.
EntData* hatch()
{
    CircleClass* circle = insert(new CircleClass(Pt3D(0, 0, 0), 2.0));
    xhatchdlg_InitDefHatch(nullptr);
    qozList boundary;
    LINK_ListAdd(boundary, circle);
    return XHATCHDLG_CreateCurvesHatch(&boundary, HATCH_KindCurves, 8.0);
}

// A detail view of scale 2 with its name and scale, a square its curves.
EntData* drawingView()
{
    ViewClass* sheet = curDrawView != nullptr ? curDrawView : curview;
    if (sheet == nullptr) return nullptr;
    Pt3D corners[2] = {Pt3D(1, 3, 0), Pt3D(5, -1, 0)};
    auto* v = new AuxViewClass(sheet, corners, 0);
    v->m_flags.SetSubType(AUXVIEW_Detail);
    v->Scale(2.0);
    v->showFrame = 1;
    v->DrawName(1);
    v->DrawScale(1);
    v->AutoName("A");
    thelist->Insert(v);
    const Pt3D square[5] = {Pt3D(2.5, 0.5, 0), Pt3D(3.5, 0.5, 0), Pt3D(3.5, 1.5, 0), Pt3D(2.5, 1.5, 0),
                            Pt3D(2.5, 0.5, 0)};
    for (int i = 0; i < 4; ++i) {
        auto* line = new LineClass(square[i], square[i + 1]);
        line->m_flags.owningViewId = v->m_flags.id;
        line->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
        insert(line);
        LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
    }
    v->CalcExtents(1);
    return v;
}

void editObject(std::initializer_list<EntData*> objects)
{
    selectOnly(objects);
    DLG_EditEntity(1);
    DLG_EntEditUpdate(0);
}

void command(unsigned menu, unsigned item)
{
    if (menuBar != nullptr) menuBar->Action(MENU_CommandNumber(menu, item));
}

struct Opener {
    const char* name;
    // Makes what the dialog needs and opens it.
    std::function<void()> open;
    // The buttons then pressed, each on its page.
    std::vector<Press> presses;
};

const std::string kEditObject = "Edit Object";
// The tab's name is the shipped "Material:".
const std::string kMaterialPage = kEditObject + ", Material:";
const std::string kMaterialSettings = "Material Settings";
const std::string kLibrary = "Render Library";
// The material and units lists of the mass properties dialog.
constexpr unsigned kMassMaterials = 102, kMassUnits = 136;

// A press of each row of a list, each measured on its own.
std::vector<Press> eachRow(const std::string& page, unsigned list, std::initializer_list<const char*> rows)
{
    std::vector<Press> presses;
    for (const char* r : rows) presses.push_back({page, list, r});
    return presses;
}

// The categories list of the keyboard shortcuts.
constexpr unsigned kShortcutCategories = 106;
// The built-in formats of the import and export dialogs' first page.
constexpr unsigned kFormats = 8;
const std::initializer_list<const char*> kImportFormats = {"*.KX",  "*.SRX, *.QK6", "*.DXF", "*.IGS, *.IGES",
                                                           "*.STP, *.STEP", "*.SAT", "*.FAC", "*.COB", "Image",
                                                           "*.STL", "*.AI", "*.3DS", "*.CCAD, *.*", "*.SPL",
                                                           "*.TXT", "*.DAT"};
const std::initializer_list<const char*> kExportFormats = {"*.KX",  "*.SRX, *.QK6", "*.DXF", "*.IGS, *.IGES",
                                                           "*.STP, *.STEP", "*.SAT", "*.EPS", "*.CGM", "*.PDF",
                                                           "*.FAC", "*.WRL", "Image", "*.STL", "*.AI", "*.TXT"};

const std::vector<Opener>& openers()
{
    static const std::vector<Opener> table = {
        {"edit a decal", [] { editObject({decalOnPart()}); }, {}},
        {"edit a plane", [] { editObject({plane()}); }, {}},
        {"edit a spline",
         [] {
             const Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0), Pt3D(4, 0, 0)};
             editObject({insert(new BSplClass(pts, 5, BSPL_THROUGH))});
         },
         {}},
        {"edit two splines",
         [] {
             const Pt3D a[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
             const Pt3D b[4] = {Pt3D(0, 3, 0), Pt3D(1, 4, 0), Pt3D(2, 3, 0), Pt3D(3, 4, 0)};
             editObject(
                 {insert(new BSplClass(a, 4, BSPL_THROUGH)), insert(new BSplClass(b, 4, BSPL_THROUGH))});
         },
         {}},
        {"edit a text", [] { editObject({insert(new TextClass(Pt3D(0, 0, 0), "Bracket, left"))}); }, {}},
        {"edit an arc",
         [] {
             editObject(
                 {insert(new CircleClass(Pt3D(1, -1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 30.0, 150.0))});
         },
         {}},
        {"edit a line", [] { editObject({insert(new LineClass(Pt3D(-2, -1, 0), Pt3D(3, 2, 0)))}); }, {}},
        {"edit a circle",
         [] { editObject({insert(new CircleClass(Pt3D(1, -1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 0.0, 360.0))}); },
         {}},
        {"edit a point",
         [] {
             Pt3D at(2, 3, 0);
             editObject({insert(new PointClass(at))});
         },
         {}},
        {"edit a part", [] { editObject({part()}); }, {}},
        {"edit a ruled surface", [] { editObject({ruledSurface()}); }, {}},
        {"edit an extrusion", [] { editObject({bracket().extrusion}); }, {}},
        {"edit a hole", [] { editObject({bracket().hole}); }, {}},
        {"edit a revolve", [] { editObject({revolve()}); }, {}},
        {"edit a chamfer", [] { editObject({bracket().chamfer}); }, {}},
        {"edit a fillet", [] { editObject({bracket().fillet}); }, {}},
        {"edit a shell", [] { editObject({bracket().shell}); }, {}},
        {"edit a linear dimension", [] { editObject({linearDimension()}); }, {}},
        {"edit a radial dimension", [] { editObject({radialDimension(DIMKIND_RadiusOut)}); }, {}},
        {"edit a diameter dimension", [] { editObject({radialDimension(DIMKIND_DiameterOut)}); }, {}},
        {"edit an angular dimension", [] { editObject({angularDimension()}); }, {}},
        {"edit a symbol", [] { editObject({symbolInstance()}); }, {}},
        {"edit a hatch", [] { editObject({hatch()}); }, {}},
        {"edit a drawing view", [] { editObject({drawingView()}); }, {}},
        {"edit a spot light",
         [] { editObject({insert(new LightClass(LIGHT_SPOT, Pt3D(2, -3, 6), Pt3D(-0.3, 0.4, -0.8), 0.75))}); },
         {}},
        {"edit a point light", [] { editObject({insert(new LightClass(LIGHT_POINT, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.6))}); },
         {}},
        {"edit an elliptic arc",
         [] { editObject({insert(new EllipseClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3, 0.5, 20, 200, 3))}); },
         {}},
        {"edit a part of cobbles",
         [] {
             SolidClass* p = part();
             giveMaterial(p, "Masonry", "Cobble");
             editObject({p});
         },
         {{kMaterialPage, qozMaterialEditPage::kAdvanced}}},
        {"edit an aluminium part",
         [] {
             SolidClass* p = part();
             giveMaterial(p, "Metals", "Aluminium");
             editObject({p});
         },
         {{kMaterialPage, qozMaterialEditPage::kAdvanced}}},
        {"edit a decal's material",
         [] {
             SolidClass* p = part();
             giveMaterial(p, "Metals", "Aluminium");
             editObject({p});
         },
         {{kMaterialPage, qozMaterialEditPage::kAdvanced},
          {kMaterialSettings, qozRenderMaterialDlgC::kTypesList, "decal"}}},
        {"edit objects of several kinds",
         [] {
             const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
             qozRenderDecal* d = decalOnPart();
             editObject(
                 {d, insert(new BSplClass(pts, 4, BSPL_THROUGH)),
                  insert(new TextClass(Pt3D(0, 4, 0), "Note")), plane(),
                  insert(new CircleClass(Pt3D(1, -1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 30.0, 150.0))});
         },
         {}},
        {"mass properties of a part",
         [] {
             selectOnly({part()});
             command(137, 9);
         },
         {}},
        {"objects on layers a file did not hold",
         [] {
             // As reading a document whose objects name layers it lacks
             // leaves them: under "Unassigned", one layer for each.
             const uint16_t top = layerlist->AddLayerUser("Unassigned", 0, 1, 0);
             const uint16_t sub = layerlist->AddLayerUser("Unassigned_Layer_12", top, 1, 0);
             SolidClass* p = part();
             p->ChangeLayer(sub, nullptr);
             editObject({p});
             command(131, 4);
         },
         {}},
        {"mass properties of a steel part in millimetres",
         [] {
             selectOnly({part()});
             command(137, 9);
         },
         {{"Mass Properties", kMassMaterials, "[Metals] Steel"},
          {"Mass Properties, [Metals] Steel", kMassUnits, "Millimeters"}}},
        {"every kind of the render library",
         [] { command(138, 15); },
         {{kLibrary, qozRenderLibraryDlgC::kType, "Materials"},
          {kLibrary, qozRenderLibraryDlgC::kType, "Environment Maps"},
          {kLibrary, qozRenderLibraryDlgC::kType, "Decals"},
          {kLibrary, qozRenderLibraryDlgC::kType, "Foregrounds"},
          {kLibrary, qozRenderLibraryDlgC::kType, "Backgrounds"}}},
        // The commands of each category of the shortcuts.
        {"the commands of each shortcut category", [] { command(129, 15); },
         eachRow("Keyboard Shortcuts", kShortcutCategories,
                 {"Animation", "Construction", "Dimension", "Edit", "File", "Layout", "Page", "Pen", "Render",
                  "Snaps", "Surface Creation", "Text", "Verify", "View", "Window", "Work Plane"})},
        // The options each built-in format lays out on the page.
        {"the options of each import format", [] { command(129, 9); }, eachRow("Import", kFormats, kImportFormats)},
        {"the options of each export format", [] { command(129, 10); }, eachRow("Export", kFormats, kExportFormats)},
        {"IGES import results",
         [] {
             IGES_Read(
                 FileNameSpec(std::string(KESTRO_TEST_DATA) + "/surfaces/iges/bilinear_square_loop.igs"),
                 nullptr);
         },
         {}},
    };
    return table;
}

int opens(const std::string& name)
{
    const Opener* chosen = nullptr;
    for (const Opener& o : openers())
        if (o.name == name) chosen = &o;
    if (chosen == nullptr) {
        std::printf("no such opener\n");
        return 2;
    }
    settle();
    gPresses = chosen->presses;
    measureOpened(name, chosen->open, 10 * kWaitSeconds);
    for (const Press& p : gPresses)
        if (p.control != 0) std::printf("not pressed: %u on %s\n", p.control, p.page.c_str());
    std::printf("measured %d\n", gStatesMeasured);
    return 0;
}

void listOpeners()
{
    for (const Opener& o : openers())
        std::printf("%s\n", o.name);
}

void list()
{
    for (const Entry& e : barEntries()) {
        const char* label = e.item != nullptr && e.item->Label() != nullptr ? e.item->Label() : "";
        if (e.submenu != nullptr) {
            std::printf("%s %d submenu %d 0 %s\n", e.path.c_str(), e.enabled ? 1 : 0,
                        shownEntries(e.submenu), e.submenu->Label() != nullptr ? e.submenu->Label() : label);
        } else {
            std::printf("%s %d item %u %u %s\n", e.path.c_str(), e.enabled ? 1 : 0, e.item->Cmd() / 256,
                        e.item->Cmd() % 256, label);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string job = argv[1];
    const char* args[] = {argv[0]};
    const AppStartResult start = APP_StartUp(APP_ParseCommandLine(1, args), false);
    if (!start.running) return start.exitCode != 0 ? start.exitCode : 3;
    addDrawing();
    int code = 0;
    if (job == "list") {
        list();
    } else if (job == "choose" && argc > 2) {
        code = choose(argv[2]);
    } else if (job == "cuts" && argc > 2) {
        code = cuts(argv[2]);
    } else if (job == "opens" && argc > 2) {
        code = opens(argv[2]);
    } else if (job == "widths") {
        for (int i = 2; i < argc; ++i)
            std::printf("%d %s\n", host::theme::textWidth(argv[i]), argv[i]);
    } else if (job == "openers") {
        listOpeners();
    } else {
        code = 2;
    }
    std::fflush(stdout);
    // The program is left as it stands: the test reads only what was printed.
    std::_Exit(code);
}
