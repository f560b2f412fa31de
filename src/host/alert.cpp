// The standard alert: layout, drawing and its modal loop.
#include "host/alert.h"

#include <SDL.h>

#include <algorithm>

#include "host/fonts.h"
#include "host/theme.h"

namespace host {

namespace {

// Lays out, paints and runs a modal message box in a window of its own. The constructor wraps the
// message, works out the button rectangles relative to the window and creates it; draw repaints
// the box from those stored results, and run turns events into a button number. An absent button
// is an empty rectangle, the one test that drawing, hit testing and cancelling share. If no window
// could be made, run answers 1 at once and the rectangle queries return empty ones.
constexpr int kWidth = 440;
constexpr int kMargin = 20;
constexpr int kIconSize = 40;
// 20 + 40 + 16 = 76, which leaves 440 - 76 - 20 = 344 pixels for a line of the message.
constexpr int kTextLeft = kMargin + kIconSize + 16;
constexpr int kLineHeight = 18;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kMinButtonWidth = 84;
using theme::kTextSize;

constexpr RGB16 kBackground{0xF4F4, 0xF4F4, 0xF5F5};
using theme::kText;
constexpr RGB16 kButton{0xE2E2, 0xE3E3, 0xE6E6};
constexpr RGB16 kButtonPressed{0xC4C4, 0xC6C6, 0xCBCB};
constexpr RGB16 kDefaultButton = theme::kHighlight;
constexpr RGB16 kDefaultPressed = theme::kHighlightPressed;
constexpr RGB16 kStop{0xD8D8, 0x3B3B, 0x3333};

using theme::kEnter;
using theme::kEscape;
using theme::kReturn;

int measure(std::string_view text, int face = 0) { return theme::textWidth(text, face); }

// Words wrapped to width; line feeds and carriage returns break lines, a
// word wider than the line is cut where it no longer fits.
std::vector<std::string> wrap(const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line, word;
    // Moves the collected word to the current line, or starts a new line with it. An empty word
    // adds nothing, so a run of spaces shrinks to one.
    auto flushWord = [&] {
        if (word.empty())
            return;
        std::string joined = line.empty() ? word : line + " " + word;
        if (measure(joined) <= width) {
            line = joined;
        } else {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            // Each piece keeps at least one character, so the loop ends even when a single
            // character is wider than the line. The last piece stays open as the current line, and
            // later words can join it.
            while (measure(word) > width && word.size() > 1) {
                size_t n = word.size() - 1;
                while (n > 1 && measure(word.substr(0, n)) > width)
                    --n;
                lines.push_back(word.substr(0, n));
                word = word.substr(n);
            }
            line = word;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            flushWord();
            // Pushed even when empty, so "a\n\nb" keeps its blank line between a and b.
            lines.push_back(line);
            line.clear();
        } else if (c == ' ') {
            flushWord();
        } else {
            word += c;
        }
    }
    flushWord();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

Alert::Alert(Screen& screen, AlertSpec spec) : m_screen(screen), m_spec(std::move(spec))
{
    // Has to come before layout, which measures the label; button 1 thus never has an empty one.
    if (m_spec.okLabel.empty())
        m_spec.okLabel = "OK";
    layout();
}

Alert::~Alert()
{
    // The window stack is asked first, as the window may already have been disposed of while this
    // pointer remained.
    if (m_window && m_screen.windows().owns(m_window))
        m_screen.windows().dispose(m_window);
}

void Alert::layout()
{
    m_lines = wrap(m_spec.message, kWidth - kTextLeft - kMargin);
    int textHeight = (m_spec.headline.empty() ? 0 : kLineHeight + 6) + static_cast<int>(m_lines.size()) * kLineHeight;
    // A headline and three lines take 24 + 54 = 78, so the box is 20 + 78 + 20 + 26 + 20 = 164
    // high. A shorter text still gets the height of the icon.
    int height = kMargin + std::max(kIconSize, textHeight) + 20 + kButtonHeight + kMargin;
    Rect desk = m_screen.windows().desktop();
    // A third of the spare height goes above the box; a box taller than the desktop starts at its
    // top edge.
    Rect box = Rect::fromSize(desk.left + (desk.width() - kWidth) / 2, desk.top + std::max(0, (desk.height() - height) / 3),
                              kWidth, height);
    // Buttons from the right: default, cancel; the other one at the left.
    auto buttonWidth = [](const std::string& label) { return std::max(kMinButtonWidth, measure(label) + 28); };
    int top = height - kMargin - kButtonHeight;
    int right = kWidth - kMargin;
    int w = buttonWidth(m_spec.okLabel);
    // With an 84 pixel button the left edge is 420 - 84 = 336, and a cancel button then ends at
    // 326.
    m_buttons[0] = Rect::fromSize(right - w, top, w, kButtonHeight);
    right -= w + kButtonGap;
    if (!m_spec.cancelLabel.empty()) {
        w = buttonWidth(m_spec.cancelLabel);
        m_buttons[1] = Rect::fromSize(right - w, top, w, kButtonHeight);
    }
    if (!m_spec.otherLabel.empty())
        m_buttons[2] = Rect::fromSize(kMargin, top, buttonWidth(m_spec.otherLabel), kButtonHeight);
    WindowSpec spec;
    spec.style = WindowStyle::Dialog;
    spec.layer = WindowLayer::Modal;
    spec.content = box;
    spec.closeBox = false;
    spec.title = m_spec.headline.empty() ? "Alert" : m_spec.headline;
    m_window = m_screen.windows().create(spec);
    if (m_window) {
        m_screen.windows().bringToFront(m_window);
        m_screen.windows().setHilite(m_window, true);
        draw(0);
    }
}

Rect Alert::bounds() const { return m_window ? m_window->contentRect() : Rect{}; }

Rect Alert::buttonRect(int button) const
{
    // The range test comes first because the number indexes the array.
    if (button < 1 || button > 3 || m_buttons[button - 1].empty() || !m_window)
        return {};
    Rect c = m_window->contentRect();
    return m_buttons[button - 1].offset(c.left, c.top);
}

int Alert::buttonAt(Point p) const
{
    for (int b = 1; b <= 3; ++b)
        if (buttonRect(b).contains(p))
            return b;
    return 0;
}

// Repaints everything; pressed is the button number to show held down, 0 for none. It uses the
// window unchecked, so callers need one.
void Alert::draw(int pressed)
{
    Port& p = m_window->port();
    p.penNormal();
    p.setForeColor(kBackground);
    p.paintRect(p.bounds());
    // The stop sign: a red octagon-like disc with a white bar.
    Rect icon = Rect::fromSize(kMargin, kMargin, kIconSize, kIconSize);
    p.setForeColor(kStop);
    p.paintOval(icon);
    p.setForeColor(kWhite);
    // The insets leave a bar 22 wide and 6 high in the middle of the 40 pixel disc.
    p.paintRoundRect({icon.left + 9, icon.top + 17, icon.right - 9, icon.bottom - 17}, 4, 4);
    p.setTextFont(kSystemFontNumber);
    p.setTextSize(kTextSize);
    p.setTextMode(kSrcOr);
    int y = kMargin + 14;
    p.setForeColor(kText);
    if (!m_spec.headline.empty()) {
        p.setTextFace(kBold);
        p.moveTo(kTextLeft, y);
        p.drawText(m_spec.headline);
        y += kLineHeight + 6;
    }
    p.setTextFace(0);
    for (const std::string& line : m_lines) {
        p.moveTo(kTextLeft, y);
        p.drawText(line);
        y += kLineHeight;
    }
    const std::string* labels[3] = {&m_spec.okLabel, &m_spec.cancelLabel, &m_spec.otherLabel};
    FontInfo fi = p.fontInfo();
    for (int b = 0; b < 3; ++b) {
        Rect r = m_buttons[b];
        if (r.empty())
            continue;
        bool isDefault = b == 0;
        bool down = pressed == b + 1;
        p.setForeColor(isDefault ? (down ? kDefaultPressed : kDefaultButton) : (down ? kButtonPressed : kButton));
        p.paintRoundRect(r, 10, 10);
        p.setForeColor(isDefault ? kWhite : kText);
        // Centres the text by its ascent and descent: with height 26, ascent 12 and descent 3 the
        // baseline is 17 below the top, leaving 5 pixels above and 6 below.
        p.moveTo(r.left + (r.width() - p.textWidth(*labels[b])) / 2, r.top + (r.height() + fi.ascent - fi.descent) / 2);
        p.drawText(*labels[b]);
    }
}

int Alert::cancelling() const
{
    const int b = m_spec.cancelButton;
    return b >= 1 && b <= 3 && !m_buttons[b - 1].empty() ? b : 0;
}

int Alert::run()
{
    if (!m_window)
        return 1;
    EventQueue& events = m_screen.events();
    int pressed = 0;
    for (;;) {
        // Presented on each pass, so what the previous event redrew is visible before the loop
        // waits.
        m_screen.present();
        events.pump();
        // A request to quit ends the box as Escape would; the request stays
        // for the program to handle.
        if (events.quitRequested())
            return cancelling() ? cancelling() : m_spec.cancelLabel.empty() ? 1 : 2;
        EventRecord e;
        if (events.takeWaiting(e)) {
            if (e.what == kMouseDown) {
                pressed = buttonAt(e.where);
                draw(pressed);
            } else if (e.what == kMouseUp) {
                int released = buttonAt(e.where);
                // The release must land on the button that was pressed; sliding off first abandons
                // the click. Testing pressed keeps a click on the background from returning 0.
                if (pressed && released == pressed)
                    return pressed;
                pressed = 0;
                draw(0);
            } else if (e.what == kKeyDown || e.what == kAutoKey) {
                unsigned char ch = e.character();
                if (ch == kReturn || ch == kEnter || ch == ' ')
                    return 1;
                bool cancelKey = ch == kEscape || (ch == '.' && (e.modifiers & kModCommand));
                if (cancelKey && cancelling())
                    return cancelling();
            }
            // Waiting events are used up before the loop reaches the test and the wait below.
            continue;
        }
        if (!SDL_WasInit(SDL_INIT_EVENTS))
            return 1;
        events.wait(2);
    }
}

} // namespace host
