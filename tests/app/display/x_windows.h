// The display tests' search of the X server's window tree.
#pragma once

#include <cstring>

#include <X11/Xlib.h>

namespace app_display {

// The first window below `under` (at any depth) whose title is `name`; 0
// where there is none.
inline Window findXWindow(Display* display, Window under, const char* name)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title != nullptr) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
        if (found == 0) found = findXWindow(display, children[i], name);
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace app_display
