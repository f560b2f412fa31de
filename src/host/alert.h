// The standard alert of our own drawing: a movable modal box in the middle
// of the screen with a stop sign, a headline, a message wrapped to the box
// and up to three buttons (the default one on the right, marked; cancel
// beside it; the other one on the left). It runs modally on the screen's
// event queue: a click on a button, Return, Enter or Space (the default),
// Escape or Ctrl+. (the button that cancels, when there is one) ends it, and
// so does a request to quit (left pending for the program). Without a way for more
// input to arrive (tests, once their scripted events are used up) it ends
// with the default button.
#pragma once

#include <string>
#include <vector>

#include "host/geometry.h"
#include "host/screen.h"

namespace host {

struct AlertSpec {
    std::string headline; // Mac Roman; empty: none
    std::string message;
    std::string okLabel = "OK"; // button 1, the default
    std::string cancelLabel;    // button 2; empty: none
    std::string otherLabel;     // button 3; empty: none
    // The button that cancels (Escape, Ctrl+. and a request to quit answer
    // it): 2, the cancel button, unless the caller says otherwise; 0 or a
    // button the box lacks: none, and Escape does nothing.
    int cancelButton = 2;
};

// Buttons: 1 default, 2 cancel, 3 other.
class Alert {
public:
    Alert(Screen& screen, AlertSpec spec);
    ~Alert();
    Alert(const Alert&) = delete;
    Alert& operator=(const Alert&) = delete;

    // Runs the box until a button ends it; returns the button's number.
    int run();
    // Screen rectangles of the box and of a button (empty when it has none).
    Rect bounds() const;
    Rect buttonRect(int button) const;
    Window* window() const { return m_window; }

private:
    void layout();
    void draw(int pressed);
    int buttonAt(Point p) const;
    // The button that cancels, 0 for none.
    int cancelling() const;

    Screen& m_screen;
    AlertSpec m_spec;
    Window* m_window = nullptr;
    std::vector<std::string> m_lines;
    Rect m_buttons[3];
};

} // namespace host
