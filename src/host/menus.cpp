// Menus: layout, drawing with the ports, and tracking.
#include "host/menus.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "host/fonts.h"
#include "host/theme.h"

namespace host {

namespace {

using namespace theme; // text size, colours and keys
// Lays out, draws and tracks menus. MenuBar keeps pointers to menus owned by the caller, plus the
// id of the marked title, while MenuTracker keeps a stack of open panels, each the submenu of the
// one before it. trackBar and trackPopUp build a tracker, and runTracking feeds it queue records
// until it is done, then reads the choice; the tracker's destructor closes the panels. Drawing,
// sizing and hit testing all run down the items from kPanelPadding by itemHeight, so a change to
// the layout in one must be made in the others, or the pointer will mark a different row from the
// one drawn.
constexpr int kPanelPadding = 4;   // above the first and below the last item
constexpr int kCheckColumn = 26;   // left of the text: check mark or icon
constexpr int kRightMargin = 14;
constexpr int kShortcutGap = 28;
// Added by menuPanelSize only when some item opens a submenu and none has a shortcut; a shortcut
// column already leaves room for the arrow.
constexpr int kArrowColumn = 16;
constexpr int kMinPanelWidth = 160;
constexpr int kBarTitlePadding = 10;
constexpr int kBarLeft = 8;

// Channels are 16 bits wide; each of these repeats an 8-bit level in both bytes, as 0xF6 becomes
// 0xF6F6.
constexpr RGB16 kBarBackground{0xF6F6, 0xF6F6, 0xF7F7};
constexpr RGB16 kBarLine{0xC8C8, 0xC9C9, 0xCCCC};
constexpr RGB16 kPanelBackground{0xFCFC, 0xFCFC, 0xFDFD};
constexpr RGB16 kShortcutText{0x6E6E, 0x7070, 0x7474};
constexpr RGB16 kSeparator{0xDCDC, 0xDDDD, 0xE0E0};

std::string shortcutText(char key)
{
    if (!key)
        return {};
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can be.
    return std::string("Ctrl+") + static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
}

// Must run before fontInfo or textWidth is asked of the port, since both answer for the font set
// there. The face is reset too, so a bold title cannot carry over.
void useMenuFont(Port& p)
{
    p.setTextFont(kSystemFontNumber);
    p.setTextSize(kTextSize);
    p.setTextFace(0);
    p.setTextMode(kSrcOr);
}

int measure(std::string_view text, int face = 0) { return theme::textWidth(text, face); }

int itemHeight(const MenuItem& item) { return item.isSeparator() ? kMenuSeparatorHeight : kMenuItemHeight; }

void drawCheck(Port& p, Rect row, RGB16 colour)
{
    p.setForeColor(colour);
    p.setPenSize(2, 2);
    int cx = row.left + 8, cy = row.top + row.height() / 2;
    p.moveTo(cx, cy);
    p.lineTo(cx + 3, cy + 3);
    p.lineTo(cx + 9, cy - 4);
    // Back to a one-pixel pen, because the port goes on to draw the rest of the panel.
    p.setPenSize(1, 1);
}

void drawArrow(Port& p, Rect row, RGB16 colour)
{
    p.setForeColor(colour);
    int x = row.right - 12, cy = row.top + row.height() / 2;
    p.paintPoly(Polygon{{{x, cy - 4}, {x + 5, cy}, {x, cy + 4}}});
}

void drawIcon(Port& p, const MenuIcon& icon, Point topLeft, RGB16 colour)
{
    uint8_t rows[32];
    // Splits each row into two bytes, high byte first, so the leftmost pixel stays leftmost
    // whatever the host's byte order: 0x8001 becomes 0x80, 0x01.
    for (int i = 0; i < 16; ++i) {
        rows[2 * i] = static_cast<uint8_t>(icon[size_t(i)] >> 8);
        rows[2 * i + 1] = static_cast<uint8_t>(icon[size_t(i)] & 0xFF);
    }
    p.setForeColor(colour);
    p.drawBitmap(rows, 2, 16, 16, topLeft, BitmapMode::Set);
}

// Draws a whole panel into its window's port (local coordinates from 0).
void drawPanel(Port& p, const Menu& menu, int hilite)
{
    Rect all = p.bounds();
    // The port may hold the pen of an earlier drawing; the panel is repainted whole each time,
    // background first, so an old mark needs no erasing.
    p.penNormal();
    p.setForeColor(kPanelBackground);
    p.paintRect(all);
    useMenuFont(p);
    FontInfo fi = p.fontInfo();
    int y = kPanelPadding;
    for (int n = 1; n <= menu.count(); ++n) {
        const MenuItem& item = *menu.item(n);
        Rect row{all.left, y, all.right, y + itemHeight(item)};
        y = row.bottom;
        if (item.isSeparator()) {
            p.setForeColor(kSeparator);
            // One pixel high and centred: a separator is 9 high, with 4 rows above the line and 4
            // below.
            p.paintRect({row.left + 8, row.top + 4, row.right - 8, row.top + 5});
            continue;
        }
        // Testing selectable again here means that a disabled item or separator is not shown
        // marked, even if hilite names it.
        bool marked = n == hilite && menu.selectable(n);
        if (marked) {
            p.setForeColor(kHighlight);
            p.paintRoundRect(row.inset(4, 1), 8, 8);
        }
        bool active = menu.selectable(n);
        RGB16 text = marked ? kWhite : active ? kText : kDisabledText;
        if (item.checked)
            drawCheck(p, row, text);
        else if (item.hasIcon)
            drawIcon(p, item.icon, {row.left + 6, row.top + (row.height() - 16) / 2}, text);
        // Centres ascent plus descent in the row. With ascent 12 and descent 3 in a 22-pixel row
        // the baseline is (22 + 12 - 3) / 2 = 15 down, so the text spans 3 to 18.
        int baseline = row.top + (row.height() + fi.ascent - fi.descent) / 2;
        p.setForeColor(text);
        p.moveTo(row.left + kCheckColumn, baseline);
        p.drawText(item.text);
        // The arrow takes precedence: an item with both a submenu and a command key shows no
        // shortcut.
        if (item.submenuId)
            drawArrow(p, row, text);
        else if (item.commandKey) {
            std::string shortcut = shortcutText(item.commandKey);
            p.setForeColor(marked ? kWhite : active ? kShortcutText : kDisabledText);
            p.moveTo(row.right - kRightMargin - p.textWidth(shortcut), baseline);
            p.drawText(shortcut);
        }
    }
}

} // namespace

// Later items move down by one number, and pointers obtained from item() at or after n no longer
// refer to the same item, so callers must look them up again.
bool Menu::remove(int n)
{
    if (!item(n))
        return false;
    m_items.erase(m_items.begin() + (n - 1));
    return true;
}

// Number 0 and numbers past the end give a null item and so false; callers rely on this to pass 0
// for "no item".
bool Menu::selectable(int n) const
{
    const MenuItem* it = item(n);
    return m_enabled && it && it->enabled && !it->isSeparator();
}

// The text and shortcut columns are sized separately, each by its widest entry, which may belong
// to different items. Text 80 and shortcut 40 give 26 + 80 + 14 + 28 + 40 = 188; text 80 alone
// gives 120, raised to 160. Three items and a separator are 8 + 66 + 9 = 83 high.
Point menuPanelSize(const Menu& menu)
{
    int text = 0, shortcut = 0, height = 2 * kPanelPadding;
    bool arrows = false;
    for (int n = 1; n <= menu.count(); ++n) {
        const MenuItem& item = *menu.item(n);
        height += itemHeight(item);
        if (item.isSeparator())
            continue;
        text = std::max(text, measure(item.text));
        if (item.commandKey)
            shortcut = std::max(shortcut, measure(shortcutText(item.commandKey)));
        arrows = arrows || item.submenuId;
    }
    int width = kCheckColumn + text + kRightMargin;
    if (shortcut)
        width += kShortcutGap + shortcut;
    else if (arrows)
        width += kArrowColumn;
    return {std::max(width, kMinPanelWidth), height};
}

// Item 1 starts at 4, and item 3 after two ordinary items at 4 + 22 + 22 = 48. A number past the
// end gives the bottom of the last item.
int menuItemTop(const Menu& menu, int item)
{
    int y = kPanelPadding;
    for (int n = 1; n < item && n <= menu.count(); ++n)
        y += itemHeight(*menu.item(n));
    return y;
}

// ---- the menu list ----

void MenuBar::insert(Menu* menu, int beforeId, bool hierarchical)
{
    // Ids are unique across both lists, because find returns the first match; a second menu with a
    // known id is ignored.
    if (!menu || find(menu->id()))
        return;
    std::vector<Menu*>& list = hierarchical ? m_hierarchical : m_bar;
    // With beforeId 0 or an id not in this list the search ends at list.end(), so the menu is
    // appended.
    auto at = std::find_if(list.begin(), list.end(), [&](Menu* m) { return beforeId && m->id() == beforeId; });
    list.insert(at, menu);
}

// Only the list entry goes; the Menu itself belongs to the caller. The strip is not repainted
// here, so it shows the old titles until the next draw or setHilite.
void MenuBar::remove(int id)
{
    for (std::vector<Menu*>* list : {&m_bar, &m_hierarchical})
        std::erase_if(*list, [&](Menu* m) { return m->id() == id; });
    if (m_hilite == id)
        m_hilite = 0;
}

void MenuBar::clear()
{
    m_bar.clear();
    m_hierarchical.clear();
    m_hilite = 0;
}

Menu* MenuBar::find(int id) const
{
    for (const std::vector<Menu*>* list : {&m_bar, &m_hierarchical})
        for (Menu* m : *list)
            if (m->id() == id)
                return m;
    return nullptr;
}

std::vector<Rect> MenuBar::titleRects() const
{
    std::vector<Rect> rects;
    int x = kBarLeft;
    for (const Menu* m : m_bar) {
        // The first title is measured in bold because draw paints it in bold; both must agree or
        // the later titles would shift against their rectangles.
        int w = measure(m->title(), rects.empty() ? kBold : 0) + 2 * kBarTitlePadding;
        rects.push_back({x, 0, x + w, kMenuBarHeight});
        x += w;
    }
    return rects;
}

void MenuBar::draw(Port& strip) const
{
    strip.penNormal();
    strip.setForeColor(kBarBackground);
    strip.paintRect(strip.bounds());
    strip.setForeColor(kBarLine);
    strip.paintRect({0, kMenuBarHeight - 1, strip.width(), kMenuBarHeight});
    useMenuFont(strip);
    FontInfo fi = strip.fontInfo();
    std::vector<Rect> rects = titleRects();
    for (size_t i = 0; i < m_bar.size(); ++i) {
        const Menu& m = *m_bar[i];
        bool marked = m.id() == m_hilite;
        if (marked) {
            strip.setForeColor(kHighlight);
            strip.paintRoundRect(rects[i].inset(1, 2), 8, 8);
        }
        strip.setForeColor(marked ? kWhite : m.enabled() ? kText : kDisabledText);
        // The bottom row holds the dividing line, so the title is centred in one pixel less than
        // the bar's height.
        strip.moveTo(rects[i].left + kBarTitlePadding, (kMenuBarHeight - 1 + fi.ascent - fi.descent) / 2);
        // The first title is the application's, in bold.
        strip.setTextFace(i == 0 ? kBold : 0);
        strip.drawText(m.title());
        strip.setTextFace(0);
    }
}

void MenuBar::setHilite(int id)
{
    m_hilite = id;
    if (m_strip)
        draw(*m_strip);
}

// The first item with the key decides: if it cannot be selected the answer is 0, even when a later
// menu has the same key on an active item. Item 3 of menu 129 is answered as 129 * 65536 + 3 =
// 8454147.
long MenuBar::menuKey(char ch) const
{
    int wanted = std::toupper(static_cast<unsigned char>(ch));
    if (!wanted)
        return 0;
    // The bar's menus, then the submenus their items open (once each).
    std::vector<const Menu*> order(m_bar.begin(), m_bar.end());
    // The list grows while it is walked, so it is indexed rather than iterated; push_back may move
    // its storage. Adding each submenu once also ends the walk when submenus refer to one another.
    for (size_t i = 0; i < order.size(); ++i)
        for (int n = 1; n <= order[i]->count(); ++n) {
            const MenuItem& item = *order[i]->item(n);
            if (item.submenuId) {
                const Menu* sub = find(item.submenuId);
                if (sub && std::find(order.begin(), order.end(), sub) == order.end())
                    order.push_back(sub);
            }
            if (item.commandKey && std::toupper(static_cast<unsigned char>(item.commandKey)) == wanted)
                return order[i]->selectable(n) ? (long(order[i]->id()) << 16) | n : 0;
        }
    return 0;
}

namespace {

// How far the pointer may drift from where a pop-up opened while the press
// that opened it still counts as a click on the spot.
constexpr int kClickSlop = 4;

// Feeds a tracker from the queue until it is done. Waiting records come
// first, in order (a null record carries the pointer's position, so tests
// can script a path); with nothing waiting and no display to wait on, the
// input has run out and tracking ends. A request to quit (the window's
// close, SIGTERM) closes the menus choosing nothing, so that the program
// can answer it at once.
//
// A pop-up opened by a press and released on the spot, before the pointer
// has moved off it, stays open: the user chooses by a second click, and
// Escape or a click outside closes it choosing nothing.
long runTracking(MenuTracker& tracker, EventQueue& events, const std::function<void()>& observer, bool popUp)
{
    // The button may already be down when tracking starts; its state is needed later to decide
    // whether running out of input counts as a release.
    bool down = events.buttonDown();
    const Point origin = events.mousePosition();
    bool onTheSpot = popUp;
    auto moved = [&](Point p) {
        if (std::abs(p.x - origin.x) > kClickSlop || std::abs(p.y - origin.y) > kClickSlop)
            onTheSpot = false;
    };
    while (!tracker.done()) {
        if (observer)
            observer();
        events.pump();
        if (events.quitRequested()) {
            tracker.cancel();
            break;
        }
        EventRecord e;
        // Each waiting record is handled, then the loop restarts, so the live pointer position is
        // used only once the queue is empty and cannot overtake recorded moves.
        if (events.takeWaiting(e)) {
            switch (e.what) {
            case kNullEvent:
                moved(e.where);
                tracker.move(e.where);
                break;
            case kMouseDown:
                down = true;
                // From a new press on, the next release counts as a real choice, wherever it
                // happens.
                onTheSpot = false;
                if (!tracker.press(e.where))
                    tracker.cancel();
                break;
            case kMouseUp:
                down = false;
                moved(e.where);
                // The opening click has ended: the item under the pointer is marked but not
                // chosen. Clearing the flag makes the next release choose.
                if (onTheSpot) {
                    onTheSpot = false;
                    tracker.move(e.where);
                    break;
                }
                // The answer can be ignored, because the loop tests done(); on a title or a
                // submenu's item it is false and tracking goes on.
                tracker.release(e.where);
                break;
            case kKeyDown:
            case kAutoKey:
                tracker.key(e.character());
                break;
            default:
                break;
            }
            continue;
        }
        if (!SDL_WasInit(SDL_INIT_EVENTS)) {
            // Nothing more can come: a held button counts as released there.
            if (!down || !tracker.release(events.mousePosition()))
                tracker.cancel();
            break;
        }
        // No records are waiting but a display exists, so the pointer is polled, with a short wait
        // between rounds to keep the loop from spinning.
        moved(events.mousePosition());
        tracker.move(events.mousePosition());
        events.wait(1);
    }
    return tracker.choice();
}

} // namespace

long MenuBar::trackBar(Point start, EventQueue& events, WindowStack& windows)
{
    MenuTracker tracker(*this, windows);
    tracker.move(start);
    // A start point off every title opens nothing. A disabled or empty menu also has no panel, but
    // its title is marked, so tracking continues and the pointer can slide to a neighbour.
    if (tracker.panels().empty() && m_hilite == 0)
        return 0;
    return runTracking(tracker, events, m_observer, false);
}

long MenuBar::trackPopUp(Menu& menu, Point topLeft, int item, EventQueue& events, WindowStack& windows)
{
    MenuTracker tracker(*this, windows, &menu, topLeft, item);
    return runTracking(tracker, events, m_observer, true);
}

// ---- tracking ----

MenuTracker::MenuTracker(MenuBar& bar, WindowStack& windows, Menu* popUp, Point topLeft, int item)
    : m_bar(bar), m_windows(windows), m_inBar(popUp == nullptr)
{
    // With a pop-up m_inBar is false, which makes barIndexAt answer -1 and stepBar do nothing, so
    // the bar takes no part in the session.
    if (popUp) {
        openPanel(popUp, topLeft, item);
        if (!m_panels.empty() && popUp->selectable(item))
            setHilite(0, item);
    }
}

MenuTracker::~MenuTracker()
{
    // Windows made by openPanel are disposed here however tracking ended; the title's mark is
    // cleared only by a session that could have set it.
    closeFrom(0);
    if (m_inBar)
        m_bar.setHilite(0);
}

void MenuTracker::openPanel(Menu* menu, Point topLeft, int placedItem)
{
    Point size = menuPanelSize(*menu);
    Rect screen = m_windows.screen();
    // Raises the panel so that placedItem lies at the given point: item 3 of ordinary items starts
    // 48 down, so a point at y 300 puts the top at 252.
    int top = topLeft.y - (placedItem > 0 ? menuItemTop(*menu, placedItem) : 0);
    // Kept on the screen: below the bar, and flipped left of its parent when
    // it would leave the right edge.
    int left = topLeft.x;
    // Only a submenu has a parent to flip around. On a screen 640 wide, a 160-wide submenu wanted
    // at 558 would end at 718; with its parent at 400 it goes to 240 instead.
    if (left + size.x > screen.right && !m_panels.empty())
        left = m_panels.back().bounds.left - size.x;
    // The max keeps the upper limit from falling below the lower one, for which clamp is
    // undefined. A panel too large for the screen is thus held at the left edge and just under the
    // bar.
    left = std::clamp(left, screen.left, std::max(screen.left, screen.right - size.x));
    top = std::clamp(top, screen.top + kMenuBarHeight, std::max(screen.top + kMenuBarHeight, screen.bottom - size.y));
    Panel panel;
    panel.menu = menu;
    panel.bounds = Rect::fromSize(left, top, size.x, size.y);
    WindowSpec spec;
    spec.style = WindowStyle::Tooltip;
    spec.content = panel.bounds;
    spec.closeBox = false;
    panel.window = m_windows.create(spec);
    m_panels.push_back(panel);
    redraw(m_panels.size() - 1);
}

// Closes the innermost panel first, until just the given number remain; a count not below the
// present one changes nothing.
void MenuTracker::closeFrom(size_t panel)
{
    while (m_panels.size() > panel) {
        if (m_panels.back().window)
            m_windows.dispose(m_panels.back().window);
        m_panels.pop_back();
    }
}

void MenuTracker::redraw(size_t panel)
{
    Panel& p = m_panels[panel];
    if (p.window)
        drawPanel(p.window->port(), *p.menu, p.hilite);
}

// Screen coordinates, while drawPanel works in the window's own. An unknown panel or item gives an
// empty rectangle.
Rect MenuTracker::itemRect(size_t panel, int item) const
{
    if (panel >= m_panels.size() || !m_panels[panel].menu->item(item))
        return {};
    const Panel& p = m_panels[panel];
    int top = p.bounds.top + menuItemTop(*p.menu, item);
    return {p.bounds.left, top, p.bounds.right, top + itemHeight(*p.menu->item(item))};
}

// Answers 0 both outside the panel and on the padding above the first and below the last item; a
// separator answers its own number, which setHilite then turns into 0.
int MenuTracker::itemAt(size_t panel, Point p) const
{
    const Panel& pn = m_panels[panel];
    if (!pn.bounds.contains(p))
        return 0;
    for (int n = 1; n <= pn.menu->count(); ++n)
        if (itemRect(panel, n).contains(p))
            return n;
    return 0;
}

int MenuTracker::barIndexAt(Point p) const
{
    if (!m_inBar || p.y < m_windows.screen().top || p.y >= m_windows.screen().top + kMenuBarHeight)
        return -1;
    std::vector<Rect> rects = m_bar.titleRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(p))
            return static_cast<int>(i);
    return -1;
}

void MenuTracker::openTop(int barIndex)
{
    // Moving along the open title must not rebuild its panel, which would lose the marks and
    // submenus.
    if (barIndex == m_barIndex)
        return;
    closeFrom(0);
    m_barIndex = barIndex;
    Menu* menu = m_bar.m_bar[size_t(barIndex)];
    // The title is marked even when its menu is disabled or empty and no panel follows; key
    // handles that state separately.
    m_bar.setHilite(menu->id());
    Rect title = m_bar.titleRects()[size_t(barIndex)];
    if (menu->enabled() && menu->count() > 0)
        openPanel(menu, {title.left, title.bottom}, 0);
}

void MenuTracker::setHilite(size_t panel, int item)
{
    // Anything that cannot be chosen becomes 0, so a stored hilite is either 0 or an item that was
    // selectable when marked.
    Panel& p = m_panels[panel];
    if (!p.menu->selectable(item))
        item = 0;
    if (p.hilite != item) {
        p.hilite = item;
        redraw(panel);
    }
    // Deeper panels of another item close; the marked item's submenu opens.
    if (panel + 1 < m_panels.size() && m_panels[panel + 1].parentItem != item)
        closeFrom(panel + 1);
    openSubmenu(panel);
}

void MenuTracker::openSubmenu(size_t panel)
{
    Panel& p = m_panels[panel];
    const MenuItem* it = p.menu->item(p.hilite);
    // Nothing opens without a marked item, or when a deeper panel is already open, so repeated
    // moves over the same item leave its submenu alone.
    if (!it || !it->submenuId || panel + 1 != m_panels.size())
        return;
    Menu* sub = m_bar.find(it->submenuId);
    if (!sub || sub == p.menu || sub->count() == 0)
        return;
    // Copied before openPanel, whose push_back may move the panels and leave p dangling.
    int parentItem = p.hilite;
    Rect row = itemRect(panel, parentItem);
    // Overlaps the parent by two pixels, so the pointer crosses without a gap. Subtracting the
    // padding brings the submenu's first item level with the parent row.
    openPanel(sub, {row.right - 2, row.top - kPanelPadding}, 0);
    m_panels.back().parentItem = parentItem;
}

void MenuTracker::move(Point p)
{
    int bar = barIndexAt(p);
    if (bar >= 0) {
        openTop(bar);
        return;
    }
    // The deepest panel under the pointer takes it. Off every panel all stay
    // open; the deepest loses its mark unless that item's submenu is open.
    for (size_t i = m_panels.size(); i-- > 0;)
        if (m_panels[i].bounds.contains(p)) {
            setHilite(i, itemAt(i, p));
            return;
        }
    // Submenus are drawn over their parents, hence the search from the deepest. This point is
    // reached off all panels, and only the last one can lose its mark; a parent keeps the item
    // whose submenu is showing.
    if (!m_panels.empty() && m_panels.back().hilite) {
        m_panels.back().hilite = 0;
        redraw(m_panels.size() - 1);
    }
}

void MenuTracker::step(size_t panel, int direction)
{
    Panel& p = m_panels[panel];
    int n = p.hilite;
    // At most one full round, so a menu with nothing selectable ends the loop. With no mark, Down
    // starts at item 1 and Up wraps from -1 to the last item.
    for (int tries = 0; tries < p.menu->count(); ++tries) {
        n += direction;
        if (n < 1)
            n = p.menu->count();
        if (n > p.menu->count())
            n = 1;
        if (p.menu->selectable(n)) {
            setHilite(panel, n);
            return;
        }
    }
}

void MenuTracker::stepBar(int direction)
{
    int count = static_cast<int>(m_bar.m_bar.size());
    if (!m_inBar || count == 0)
        return;
    // Adding count keeps the sum from going negative: with 4 titles, Left from the first gives (0
    // + 4 - 1) % 4 = 3.
    openTop((std::max(m_barIndex, 0) + count + direction) % count);
}

bool MenuTracker::key(unsigned char ch)
{
    // No panel is open, as under a disabled or empty title: the arrows still move along the bar,
    // and Return, Enter or Escape ends tracking.
    if (m_panels.empty()) {
        if (ch == kLeftArrow || ch == kRightArrow)
            stepBar(ch == kRightArrow ? 1 : -1);
        else if (ch == kReturn || ch == kEnter || ch == kEscape)
            cancel();
        return m_done;
    }
    // The keys work in the deepest panel with a mark (else the deepest one).
    size_t current = m_panels.size() - 1;
    // A submenu just opened has no mark, so the keys still act on its parent. With marks 2, 1 and
    // 0 in three panels, current becomes 1.
    while (current > 0 && m_panels[current].hilite == 0)
        --current;
    if (m_panels[current].hilite == 0)
        current = m_panels.size() - 1;
    switch (ch) {
    case kUpArrow:
    case kDownArrow:
        step(current, ch == kDownArrow ? 1 : -1);
        break;
    case kRightArrow:
        // Does nothing if the submenu is already showing; either way a deeper panel then gets its
        // first selectable item marked. Without one, Right moves to the next title.
        openSubmenu(current);
        if (current + 1 < m_panels.size())
            step(current + 1, 1);
        else
            stepBar(1);
        break;
    case kLeftArrow:
        if (current > 0 && current + 1 == m_panels.size() && m_panels[current].parentItem)
            closeFrom(current); // back to the parent, its item still marked
        else if (current + 1 < m_panels.size())
            closeFrom(current + 1);
        else
            stepBar(-1);
        break;
    case kReturn:
    case kEnter:
        // Return with no mark, or on an item that opens a submenu, leaves m_done unset and so ends
        // with no choice.
        choose(current, m_panels[current].hilite);
        if (!m_done)
            cancel();
        break;
    case kEscape:
        cancel();
        break;
    default:
        break;
    }
    return m_done;
}

// Leaves the state untouched when the item cannot be an answer; callers test m_done to tell and
// then decide whether to cancel.
void MenuTracker::choose(size_t panel, int item)
{
    const Panel& p = m_panels[panel];
    const MenuItem* it = p.menu->item(item);
    if (!it || it->submenuId || !p.menu->selectable(item))
        return;
    m_choice = (long(p.menu->id()) << 16) | item;
    m_done = true;
}

bool MenuTracker::release(Point p)
{
    for (size_t i = m_panels.size(); i-- > 0;)
        if (m_panels[i].bounds.contains(p)) {
            int item = itemAt(i, p);
            const MenuItem* it = m_panels[i].menu->item(item);
            if (it && it->submenuId)
                return false; // its submenu stays open to choose from
            // Released on padding, a separator or a disabled item, choose declines and the session
            // ends with 0.
            choose(i, item);
            if (!m_done)
                cancel();
            return true;
        }
    // Released on a title: its menu stays open for a click or the keys.
    if (barIndexAt(p) >= 0)
        return false;
    cancel();
    return true;
}

bool MenuTracker::press(Point p)
{
    // Titles are tested before panels. Closing by a second click also answers true, since the
    // press was handled; false is kept for a press that hit nothing, on which runTracking cancels.
    if (barIndexAt(p) >= 0) {
        int index = barIndexAt(p);
        if (index == m_barIndex) {
            cancel(); // a second click on the open title closes it
            return true;
        }
        openTop(index);
        return true;
    }
    for (const Panel& panel : m_panels)
        if (panel.bounds.contains(p)) {
            // A press only marks; the choice is made by the release that follows.
            move(p);
            return true;
        }
    return false;
}

} // namespace host
