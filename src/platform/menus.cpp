// Menus of the program over the host's menu list: handles, item rules, the
// Help menu, journal-aware pop-up tracking and the pump's menu hooks.
#include "platform/menus.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "platform/event_pump.h"
#include "platform/journal_events.h"
#include "platform/menu_icons.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"

namespace {

// A copy of the menu list: the handles of its bar menus and hierarchical ones.
struct BarCopy {
    std::vector<unsigned> bar;
    std::vector<unsigned> hierarchical;
};

struct MenuState {
    std::map<unsigned, std::unique_ptr<host::Menu>> menus;
    std::map<unsigned, BarCopy> bars;
    unsigned nextHandle = 1;
    unsigned fullBar = 0;
    unsigned reducedBar = 0;
    int menuBarsMade = 0;
    unsigned helpMenu = 0;
    short nextDropDownId = 1;
    host::MenuBar live;
    // SYS_HoldMenuBarDrawing's depth, and whether a redraw waits for it.
    int drawHolds = 0;
    bool drawPending = false;
};

MenuState& state()
{
    static MenuState s;
    return s;
}

constexpr unsigned char kEllipsis = 201;
constexpr const char* kOutOfSync = "strings out of sync! ";
constexpr const char* kHelpDocuments[] = {"Getting Started.pdf", "Users Guide.pdf", "Release Notes.pdf"};
constexpr unsigned kHelpAddressTexts = 4474;

unsigned newMenu(int id, std::string title)
{
    MenuState& s = state();
    unsigned handle = s.nextHandle++;
    s.menus[handle] = std::make_unique<host::Menu>(id, std::move(title));
    return handle;
}

unsigned handleOf(const host::Menu* menu)
{
    for (const auto& [handle, m] : state().menus)
        if (m.get() == menu)
            return handle;
    return 0;
}

void redrawBar()
{
    if (state().drawHolds > 0) {
        state().drawPending = true;
        return;
    }
    host::MenuBar& live = state().live;
    live.attachStrip(&platform::screen().menuBar());
    live.draw(platform::screen().menuBar());
}

std::string stripped(const char* text)
{
    std::string copy(text);
    std::vector<char> out(copy.size() + 1);
    sys_StripChars(copy.c_str(), out.data());
    return out.data();
}

// The text treatment of an appended item: the first ellipsis becomes a
// space, only what follows a "<O<O" is kept, '&' marks and line feeds go.
// Without a command key, a text that holds '(' or '/' shows every '~' and
// '|' as '(' and '/' (what the round trip through the markup gives).
std::string itemText(const char* text, char command)
{
    std::string t(text);
    size_t ellipsis = t.find(static_cast<char>(kEllipsis));
    if (ellipsis != std::string::npos)
        t[ellipsis] = ' ';
    size_t cut = t.find("<O<O");
    if (cut != std::string::npos)
        t = t.substr(cut + 4);
    t = stripped(t.c_str());
    if (!command && t.find_first_of("(/") != std::string::npos)
        for (char& c : t) {
            if (c == '~')
                c = '(';
            else if (c == '|')
                c = '/';
        }
    return t;
}

bool isMenuBarHandle(unsigned menu)
{
    const MenuState& s = state();
    return menu && (menu == s.fullBar || menu == s.reducedBar);
}

// The item of a menu handle, or null (item numbers above the limit refused).
host::MenuItem* itemOf(unsigned menu, unsigned item)
{
    host::Menu* m = platform::menuOfHandle(menu);
    if (!m || item > kMaxMenuItems)
        return nullptr;
    return m->item(static_cast<int>(item));
}

// A menu that holds more than 254 items takes no more: at most 255 show.
bool full(const host::Menu& m) { return static_cast<unsigned>(m.count()) > kMaxMenuItems; }

void logRequest(const char* what, const std::string& target)
{
    std::string text = std::string(what) + ": " + target;
    MSGLOG_AddInfoMsg(text.c_str(), __FILE__, __LINE__);
}

void openAddress(unsigned textId)
{
    std::string url = ISTR_Text(textId);
    if (!PLATFORM_Hooks().openURL || !PLATFORM_Hooks().openURL(url.c_str()))
        logRequest("Help address not opened", url);
}

void openHelpDocument(const char* name)
{
    std::string path = std::string(SYS_QueryInstallFolder(nullptr, 0)) + name;
    if (!PLATFORM_Hooks().finderLaunch || !PLATFORM_Hooks().finderLaunch(path.c_str()))
        logRequest("Help document not opened", path);
}

// One of the six Help actions: 0-2 the addresses, 3-5 the documents.
void runHelpAction(int action)
{
    if (action >= 0 && action < 3)
        openAddress(kHelpAddressTexts + static_cast<unsigned>(action));
    else if (action >= 3 && action < 6)
        openHelpDocument(kHelpDocuments[action - 3]);
}

long trackLiveBar(host::Point where)
{
    host::Screen& screen = platform::screen();
    redrawBar();
    return state().live.trackBar(where, screen.events(), screen.windows());
}

long liveMenuKey(char ch) { return state().live.menuKey(ch); }

void hiliteLive(short menu)
{
    state().live.setHilite(menu);
    redrawBar();
}

void enableLive(short menu, short item, short on)
{
    host::Menu* m = state().live.find(menu);
    if (!m)
        return;
    if (item == 0)
        m->setEnabled(on != 0);
    else if (host::MenuItem* it = m->item(item); it && item <= static_cast<short>(kMaxMenuItems))
        it->enabled = on != 0;
    redrawBar();
}

} // namespace

namespace platform {

host::Menu* menuOfHandle(unsigned handle)
{
    auto it = state().menus.find(handle);
    return it == state().menus.end() ? nullptr : it->second.get();
}

host::MenuBar& liveMenuBar() { return state().live; }

} // namespace platform

void SYS_InitMenus()
{
    MenuState& s = state();
    s.live.clear();
    s.live.attachStrip(nullptr);
    // The screen shows every step of tracking.
    s.live.setTrackingObserver([] { platform::screen().present(); });
    s.menus.clear();
    s.bars.clear();
    s.fullBar = s.reducedBar = s.helpMenu = 0;
    s.menuBarsMade = 0;
    s.nextDropDownId = 1;
    PlatformHooks& hooks = PLATFORM_Hooks();
    hooks.menuSelect = trackLiveBar;
    hooks.menuKey = liveMenuKey;
    hooks.hiliteMenu = hiliteLive;
    hooks.enableMenuItem = enableLive;
    hooks.handleMenuHelp = SYS_HandleOSXHelp;
    hooks.handleHelp = SYS_HandleHelp;
}

// ---- menu bars ----

unsigned SYS_CreateMenuBar()
{
    MenuState& s = state();
    // A fresh, empty bar. The desktop has no application menu: About and
    // Preferences are items of the program's own Help and Edit menus. The
    // handle stands for the bar and shows no menu of its own.
    unsigned bar = newMenu(0, std::string());
    s.live.clear();
    if (s.menuBarsMade == 0)
        s.fullBar = bar;
    else if (s.menuBarsMade == 1)
        s.reducedBar = bar;
    ++s.menuBarsMade;
    redrawBar();
    return bar;
}

short SYS_DestroyMenuBar(unsigned bar)
{
    if (!bar)
        return 0;
    MenuState& s = state();
    s.live.clear();
    s.bars.erase(bar);
    s.menus.erase(bar);
    redrawBar();
    return 1;
}

unsigned SYS_GetMenuBar(unsigned previous)
{
    MenuState& s = state();
    if (previous)
        s.bars.erase(previous);
    BarCopy copy;
    for (host::Menu* m : s.live.barMenus())
        copy.bar.push_back(handleOf(m));
    for (const auto& [handle, m] : s.menus)
        if (s.live.find(m->id()) == m.get() && std::find(copy.bar.begin(), copy.bar.end(), handle) == copy.bar.end())
            copy.hierarchical.push_back(handle);
    unsigned handle = s.nextHandle++;
    s.bars[handle] = std::move(copy);
    return handle;
}

short SYS_SetMenuBar(unsigned bar)
{
    MenuState& s = state();
    auto it = s.bars.find(bar);
    if (!bar || it == s.bars.end())
        return 0;
    s.live.clear();
    for (unsigned h : it->second.bar)
        s.live.insert(platform::menuOfHandle(h));
    for (unsigned h : it->second.hierarchical)
        s.live.insert(platform::menuOfHandle(h), 0, true);
    redrawBar();
    return 1;
}

short SYS_DrawMenuBar()
{
    redrawBar();
    return 1;
}

void SYS_HoldMenuBarDrawing(bool hold)
{
    MenuState& s = state();
    if (hold) {
        ++s.drawHolds;
        return;
    }
    if (s.drawHolds == 0) return;
    if (--s.drawHolds == 0 && s.drawPending) {
        s.drawPending = false;
        redrawBar();
    }
}

void SYS_MenuBarColor(short, short) {}

// ---- menus ----

unsigned SYS_CreatePopupMenu(const char* title, unsigned base, short inBar)
{
    unsigned handle = newMenu(static_cast<int>(base / 256), title ? stripped(title) : std::string());
    state().live.insert(platform::menuOfHandle(handle), 0, inBar == 0);
    if (inBar)
        redrawBar();
    return handle;
}

short SYS_DestroyPopupMenu(unsigned menu, unsigned base)
{
    if (!platform::menuOfHandle(menu))
        return 0;
    MenuState& s = state();
    // Only this menu leaves the list: a transient menu (an option menu, a
    // context menu) may share its id with a submenu of the bar, which stays.
    (void)base;
    host::Menu* m = platform::menuOfHandle(menu);
    if (s.live.find(m->id()) == m)
        s.live.remove(m->id());
    if (s.helpMenu == menu)
        s.helpMenu = 0;
    s.menus.erase(menu);
    redrawBar();
    return 1;
}

short GetMenuId(MenuRef* menu, char* title)
{
    MenuState& s = state();
    // Ids 128 and 170 to 173 belong to the program's fixed menus.
    short id = s.nextDropDownId;
    if (id == 128)
        id = 129;
    else if (id >= 170 && id <= 173)
        id = 174;
    s.nextDropDownId = static_cast<short>(id + 1);
    unsigned handle = newMenu(id, title ? stripped(title) : std::string());
    s.live.insert(platform::menuOfHandle(handle), 0, true);
    if (menu)
        *menu = handle;
    return id;
}

short SYS_AddMenuItem(unsigned menu, unsigned, const char* text, char command, char)
{
    host::Menu* m = platform::menuOfHandle(menu);
    if (!m || !text)
        return 0;
    if (full(*m))
        return 1;
    host::MenuItem item;
    item.text = itemText(text, command);
    item.commandKey = command;
    m->append(std::move(item));
    return 1;
}

short SYS_AddMenuItem_(unsigned menu, unsigned unused, const char* text, char command, char mark)
{
    SYS_AddMenuItem(menu, unused, text, command, mark);
    return 1;
}

short SYS_AddMenuSeparator(unsigned menu) { return SYS_AddMenuItem(menu, 0, "-", 0, 0); }

short SYS_AddBitmapMenuItem(unsigned menu, unsigned, unsigned icon)
{
    host::Menu* m = platform::menuOfHandle(menu);
    if (!m || full(*m))
        return 0;
    host::MenuItem item;
    item.text = " ";
    item.iconId = static_cast<int>(icon) - 256;
    item.hasIcon = SYS_MenuIcon(item.iconId, item.icon);
    m->append(std::move(item));
    return 1;
}

short SYS_AddSubMenu(unsigned menu, unsigned submenu, unsigned, const char* text)
{
    if (isMenuBarHandle(menu))
        return 1;
    host::Menu* sub = platform::menuOfHandle(submenu);
    host::Menu* m = platform::menuOfHandle(menu);
    if (!sub || !m)
        return 0;
    if (full(*m))
        return 1;
    host::MenuItem item;
    item.text = text ? itemText(text, 0) : std::string();
    item.submenuId = sub->id();
    m->append(std::move(item));
    return 1;
}

short SYS_AddSubMenu_DEVELOPMENT(unsigned menu, unsigned submenu, unsigned unused, const char* text)
{
    return SYS_AddSubMenu(menu, submenu, unused, text);
}

short SYS_DeleteMenuItem(unsigned menu, unsigned item)
{
    host::Menu* m = platform::menuOfHandle(menu);
    return m && item <= kMaxMenuItems && m->remove(static_cast<int>(item)) ? 1 : 0;
}

short SYS_CountMenuItems(unsigned menu)
{
    host::Menu* m = platform::menuOfHandle(menu);
    return m ? static_cast<short>(m->count()) : 0;
}

short CountItems(MenuRef menu) { return SYS_CountMenuItems(menu); }

short SYS_CheckMenuItem(unsigned menu, unsigned item, short on)
{
    host::MenuItem* it = itemOf(menu, item);
    if (!it)
        return 0;
    it->checked = on != 0;
    return 1;
}

short SYS_EnableMenuItem(unsigned menu, unsigned item, short on)
{
    host::Menu* m = platform::menuOfHandle(menu);
    if (!m || item > kMaxMenuItems)
        return 0;
    // Item 0 stands for the whole menu. Only it shows on the bar (its title
    // greyed), and the bar is drawn again only when it changes: the menus
    // are set after every command. An item shows when its menu is pulled
    // down, so it redraws nothing (a selection change sets some thirty items).
    if (item == 0) {
        const bool changed = m->enabled() != (on != 0);
        m->setEnabled(on != 0);
        if (changed && state().live.find(m->id()) == m)
            redrawBar();
    } else if (host::MenuItem* it = m->item(static_cast<int>(item)))
        it->enabled = on != 0;
    else
        return 0;
    return 1;
}

short SYS_GetMenuItemString(unsigned menu, unsigned item, char* text, unsigned size)
{
    host::MenuItem* it = itemOf(menu, item);
    if (!it || !text || size == 0)
        return 0;
    size_t n = std::min<size_t>(it->text.size(), size - 1);
    std::memcpy(text, it->text.data(), n);
    text[n] = 0;
    return 1;
}

short SYS_SetMenuItemString(unsigned menu, unsigned item, const char* text)
{
    host::MenuItem* it = itemOf(menu, item);
    if (!it)
        return 0;
    // Long texts (translations) are kept whole; only an empty one is marked.
    std::string t = text ? stripped(text) : std::string();
    it->text = t.empty() ? kOutOfSync : t;
    return 1;
}

short SYS_TrackPopupMenu(unsigned, unsigned menu, int x, int y, unsigned item, unsigned* menuId)
{
    host::Menu* m = platform::menuOfHandle(menu);
    if (!m)
        return -1;
    long selection = 0;
    host::Point where{x, y};
    if (platform::journalPlaying()) {
        JournEventClass record;
        if (platform::journalNext(record) && record.kind == kJournMenuSelect)
            selection = record.message;
    } else {
        int placed = item == static_cast<unsigned>(-1) ? m->count() : static_cast<int>(std::min(item, kMaxMenuItems));
        host::Screen& screen = platform::screen();
        selection = state().live.trackPopUp(*m, where, placed, screen.events(), screen.windows());
        if (platform::journalRecording())
            platform::journalSavePoll(kJournMenuSelect, static_cast<int32_t>(selection), where);
    }
    if (menuId)
        *menuId = static_cast<unsigned>((selection >> 16) & 0xFFFF);
    platform::setButtonState(0);
    return static_cast<short>(selection & 0xFFFF);
}

short SYS_AppendToRootDesctopMenu(unsigned, const char*, char, char) { return 1; }
short SYS_SetRootDesctopMenuText(const char*) { return 1; }
void SYS_FreeBitmap(unsigned) {}
unsigned SYS_LoadBitmap(unsigned id) { return id; }
short SYS_SetOwnerDraw(unsigned, unsigned) { return 0; }

// ---- the Help menu ----

MenuRef GetHelpMenu()
{
    MenuState& s = state();
    unsigned handle = newMenu(kHelpMenuId, "Help");
    s.live.insert(platform::menuOfHandle(handle));
    s.helpMenu = handle;
    redrawBar();
    return handle;
}

void SYS_AddHelpMenu()
{
    if (!state().fullBar)
        return;
    MenuRef help = GetHelpMenu();
    const std::string texts[] = {ISTR_Text(3176), ISTR_Text(3177), "Translation Help Center", "-",
                                 "Getting Started", "User Guide", "What's New"};
    for (const std::string& text : texts)
        SYS_AddMenuItem(help, 0, text.c_str(), 0, 0);
}

void SYS_HandleOSXHelp(long selection)
{
    if (((selection >> 16) & 0xFFFF) != kHelpMenuId || !platform::menuOfHandle(state().helpMenu))
        return;
    int item = static_cast<int>(selection & 0xFFFF);
    if (item >= 1 && item <= 3)
        runHelpAction(item - 1);
    else if (item >= 5 && item <= 7)
        runHelpAction(item - 2);
}

void SYS_HandleHelp(long selection)
{
    host::Menu* help = platform::menuOfHandle(state().helpMenu);
    if (static_cast<short>((selection >> 16) & 0xFFFF) != kSystemHelpMenuId || !help)
        return;
    // Counted from the end: count - 6 to count - 4 the addresses, then the
    // documents at count - 2, count - 1 and count.
    int fromEnd = help->count() - static_cast<int>(selection & 0xFFFF);
    switch (fromEnd) {
    case 6: runHelpAction(0); break;
    case 5: runHelpAction(1); break;
    case 4: runHelpAction(2); break;
    case 2: runHelpAction(3); break;
    case 1: runHelpAction(4); break;
    case 0: runHelpAction(5); break;
    default: break;
    }
}
