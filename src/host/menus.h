// Menus of the screen: the menu bar strip at the top, pull-down menus opened
// from it, hierarchical submenus and pop-up menus shown at a point. Items
// (numbered from 1) carry a Mac Roman text, a check mark, an enabled state, a
// command-key equivalent (shown with "Ctrl+"), an optional 16 x 16 icon, or
// are separators ("-"). A choice is answered as menu id * 65536 + item, 0 for
// none. Tracking follows the mouse and the arrow keys; it takes its input
// from the event queue and ends when the button goes up (a pop-up released
// where it opened stays open for a second click), on Return or Escape, on a
// request to quit, or when no more input can arrive (tests), so it never
// spins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/geometry.h"
#include "host/port.h"
#include "host/windows.h"

namespace host {

constexpr int kMenuItemHeight = 22;
constexpr int kMenuSeparatorHeight = 9;

// A 16 x 16 one-bit icon: 16 rows of 16 bits, the high bit leftmost.
using MenuIcon = std::array<uint16_t, 16>;

struct MenuItem {
    std::string text; // "-" is a separator line
    bool enabled = true;
    bool checked = false;
    char commandKey = 0;
    int submenuId = 0; // the id of the submenu it opens, 0 for none
    int iconId = 0;       // the program's icon number, for its owner
    bool hasIcon = false; // whether icon holds bits to draw
    MenuIcon icon{};
    bool isSeparator() const { return text == "-"; }
};

class Menu {
public:
    Menu(int id, std::string title) : m_id(id), m_title(std::move(title)) {}
    int id() const { return m_id; }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    int count() const { return static_cast<int>(m_items.size()); }
    // Item n (from 1), or null.
    MenuItem* item(int n) { return n >= 1 && n <= count() ? &m_items[size_t(n - 1)] : nullptr; }
    const MenuItem* item(int n) const { return n >= 1 && n <= count() ? &m_items[size_t(n - 1)] : nullptr; }
    void append(MenuItem item) { m_items.push_back(std::move(item)); }
    bool remove(int n);
    // Whether item n can be chosen (enabled, not a separator, in an enabled menu).
    bool selectable(int n) const;

private:
    int m_id;
    std::string m_title;
    bool m_enabled = true;
    std::vector<MenuItem> m_items;
};

// The menu list: the menus of the bar (left to right) and the hierarchical
// ones that items open; the caller keeps the menus alive while they are in it.
class MenuBar {
public:
    // Inserts a menu into the bar before the menu of id beforeId (0: at the
    // end), or among the hierarchical menus (hierarchical true).
    void insert(Menu* menu, int beforeId = 0, bool hierarchical = false);
    void remove(int id);
    void clear();
    Menu* find(int id) const;
    const std::vector<Menu*>& barMenus() const { return m_bar; }

    // The bar titles' rectangles on the screen, in bar order.
    std::vector<Rect> titleRects() const;
    // Draws the strip into its port, with the title of hilitedId (0: none) marked.
    void draw(Port& strip) const;
    // The strip redrawn whenever the bar changes its mark (may be null).
    void attachStrip(Port* strip) { m_strip = strip; }
    void setHilite(int id);
    int hilite() const { return m_hilite; }

    // The command-key equivalent of a character among the bar menus and their
    // submenus (case-insensitive); 0 when none or when its item is disabled.
    long menuKey(char ch) const;

    // Tracks a press in the bar at start; returns the choice.
    long trackBar(Point start, EventQueue& events, WindowStack& windows);
    // Shows menu with its top-left at topLeft, item (from 1; 0 none) placed
    // at topLeft, and tracks it; returns the choice.
    long trackPopUp(Menu& menu, Point topLeft, int item, EventQueue& events, WindowStack& windows);

    // Called after each step of tracking (the screen redraws, demos capture).
    void setTrackingObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    friend class MenuTracker;
    std::vector<Menu*> m_bar;
    std::vector<Menu*> m_hierarchical;
    int m_hilite = 0;
    Port* m_strip = nullptr;
    std::function<void()> m_observer;
};

// One tracking session, step by step: the loops above feed it; tests may too.
class MenuTracker {
public:
    // popUp null: tracks the bar; else the pop-up menu at topLeft.
    MenuTracker(MenuBar& bar, WindowStack& windows, Menu* popUp = nullptr, Point topLeft = {}, int item = 0);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // The pointer moved to a screen point.
    void move(Point p);
    // A key: arrows move, Return or Enter chooses, Escape cancels; returns
    // whether tracking is over.
    bool key(unsigned char ch);
    // The button went up at p: returns whether tracking is over (false on a
    // bar title or a submenu's item: the menus stay open).
    bool release(Point p);
    // A new press at p (menus left open): false when it falls outside them.
    bool press(Point p);
    void cancel() { m_done = true; m_choice = 0; }
    bool done() const { return m_done; }
    long choice() const { return m_choice; }
    // The panels open, outermost first: the menu and the item marked (0 none).
    struct Panel {
        Menu* menu = nullptr;
        Rect bounds; // screen rectangle of the items
        int hilite = 0;
        Window* window = nullptr;
        int parentItem = 0;
    };
    const std::vector<Panel>& panels() const { return m_panels; }
    // The screen rectangle of an item of an open panel.
    Rect itemRect(size_t panel, int item) const;

private:
    void openTop(int barIndex);
    void openPanel(Menu* menu, Point topLeft, int placedItem);
    void closeFrom(size_t panel);
    void setHilite(size_t panel, int item);
    void redraw(size_t panel);
    void choose(size_t panel, int item);
    int itemAt(size_t panel, Point p) const;
    int barIndexAt(Point p) const;
    void step(size_t panel, int direction);
    void stepBar(int direction);
    void openSubmenu(size_t panel);

    MenuBar& m_bar;
    WindowStack& m_windows;
    bool m_inBar;
    int m_barIndex = -1;
    std::vector<Panel> m_panels;
    bool m_done = false;
    long m_choice = 0;
};

// Measurements of a panel: its size and each item's top (local, from 0).
Point menuPanelSize(const Menu& menu);
int menuItemTop(const Menu& menu, int item);

} // namespace host
