// The window input handler: wheel, middle button and dropped files.
#include "platform/wheel_drops.h"
#include "base/prefs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "base/file_system.h"
#include "base/fileio.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// Window input reaches ProcessWindowEvent through the handler that SYS_InitWheelAndDrops installs,
// and is sorted there by kind. Wheel turns go on to wheel() only for windows entered by
// SYSInstallEventHandler, and act through the platform hooks; drops go to MyReceiveHandler, which
// filters each path and passes the rest to the openDocument hook. Initialising empties the set of
// entered windows, so it has to come before the windows are created.
constexpr uint16_t kExactModifiers = host::kModCommand | host::kModShift | host::kModOption | host::kModControl;
// The longest path a document name holds.
constexpr size_t kMaxDropPath = 255;
constexpr short kNativeFormat = 2;
constexpr short kPlainFormat = 4;

// The windows that take the wheel, by their screen id: an id is never used
// again, so a disposed window's entry cannot stand for a later window made
// at the same address.
std::set<uint32_t>& handled()
{
    static std::set<uint32_t> windows;
    return windows;
}

bool endsWithNoCase(const std::string& text, const char* tail)
{
    std::string t(tail);
    if (text.size() < t.size())
        return false;
    // Compares byte by byte, so "PLAN.KE" matches ".ke". The casts are needed because tolower is
    // undefined for negative char values.
    return std::equal(t.begin(), t.end(), text.end() - static_cast<long>(t.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

void wheel(const host::WindowInput& input, host::Window* w)
{
    PlatformHooks& hooks = PLATFORM_Hooks();
    // Only the sign of the turn counts: a delta of 3 makes one step, as 1 does, and 0 counts as
    // positive.
    short direction = input.delta >= 0 ? 1 : -1;
    // A window without a program record is treated as a dialog, and its wheel handling needs no
    // drawing view.
    if (!SYS_GetWindowClass(w)) {
        SYS_CheckDialogWheel(direction, w, input.where);
        return;
    }
    if (!hooks.hasDrawView || !hooks.hasDrawView())
        return;
    // The comparisons below are exact, so a combination such as shift with option matches none of
    // them and zooms.
    uint16_t mods = input.modifiers & kExactModifiers;
    if (mods == host::kModShift) {
        double fraction = 0;
        if (hooks.scrollView)
            hooks.scrollView(1, direction > 0 ? -platform::kWheelScroll : platform::kWheelScroll, &fraction);
    } else if (mods == host::kModOption) {
        if (hooks.trackballRoll)
            hooks.trackballRoll(direction > 0 ? 1 : 0);
    } else if (mods == host::kModControl) {
        if (hooks.trackballRoll)
            hooks.trackballRoll(direction > 0 ? 2 : 3);
    } else {
        // A positive turn zooms by 0.75 and a negative one by 1.25; the preference swaps the two.
        const bool reversed = PREFS_InvertMouse();
        double in = 0.75, out = 1.25;
        if (reversed)
            std::swap(in, out);
        if (hooks.zoomCursor)
            hooks.zoomCursor(direction > 0 ? in : out);
    }
}

// Whether a dropped file opens, and as which format (0: it does not).
short probe(const std::string& path)
{
    // A folder, a pipe or a device is no file to open (a pipe would be
    // waited on for good).
    if (SYS_UserFileKind(path) != UserFileKind::Regular)
        return 0;
    // Both opens are only tests and close the file again. The native format must be tried first,
    // since the plain open accepts any readable file, native ones included.
    if (FileStream f = FILEIO_open_file(kNativeFormat, 20, path.c_str(), nullptr, true)) {
        FILEIO_close_file(f, kNativeFormat);
        return kNativeFormat;
    }
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return kPlainFormat;
    }
    return 0;
}

} // namespace

short SYSInstallEventHandler(WindowRef window)
{
    // A null window is ignored, and entering a window twice changes nothing because the ids form a
    // set.
    if (window)
        handled().insert(window->id());
    return 0;
}

int ProcessWindowEvent(const host::WindowInput& input)
{
    using Kind = host::WindowInput::Kind;
    switch (input.kind) {
    case Kind::MiddleDown:
        // The button state is recorded, yet the input is still reported as not handled.
        platform::setButtonState(2);
        return kEventNotHandled;
    case Kind::MiddleUp:
        platform::setButtonState(0);
        return kEventNotHandled;
    case Kind::Wheel: {
        if (input.axis != 1)
            return kEventNotHandled;
        host::WindowStack& windows = platform::screen().windows();
        host::HitResult hit = windows.findWindow(input.where);
        // A wheel turn over the desktop or a window not entered scrolls nothing but still counts
        // as handled.
        if (hit.window && windows.owns(hit.window) && handled().count(hit.window->id()))
            wheel(input, hit.window);
        return kEventHandled;
    }
    case Kind::DropFile: {
        host::HitResult hit = platform::screen().windows().findWindow(input.where);
        // The hit window may be null here; MyReceiveHandler does not use its window argument.
        MyReceiveHandler(hit.window, nullptr, DragItems{{input.path}});
        return kEventHandled;
    }
    }
    return kEventNotHandled;
}

short MyReceiveHandler(WindowRef, void*, const DragItems& drag)
{
    PlatformHooks& hooks = PLATFORM_Hooks();
    // Paths are judged one by one, so a refused file does not stop the ones after it.
    for (const std::string& path : drag.paths) {
        if (path.empty())
            continue;
        // Asked again for each path, so a state changed by opening one document counts for the
        // next.
        if (hooks.symbolCheckEditingState && hooks.symbolCheckEditingState() == 0)
            continue;
        if (!globals || globals->curWindowId == -1)
            continue;
        // A path too long for a document name cannot be opened.
        if (path.size() > kMaxDropPath)
            continue;
        bool own = endsWithNoCase(path, kDocumentExtension);
        // An exchange path must be longer than four characters: "a.kx" is passed over, "ab.kx"
        // goes on.
        if (!own && !(path.size() > 4 && endsWithNoCase(path, kExchangeExtension)))
            continue;
        short format = probe(path);
        if (format == 0)
            continue;
        // A missing hook is logged like a failed open, while the refusals above are silent.
        if (!hooks.openDocument || !hooks.openDocument(path.c_str(), format)) {
            std::string text = "Dropped document not opened yet: " + path;
            MSGLOG_AddInfoMsg(text.c_str(), __FILE__, __LINE__);
        }
    }
    return 0;
}

void SYS_InitWheelAndDrops()
{
    handled().clear();
    platform::screen().events().setWindowInputHandler([](const host::WindowInput& input) { ProcessWindowEvent(input); });
}
