// The SDL window behind the screen, its remembered geometry, and showing the
// composed image through the window's surface.
#include "host/screen.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "base/msglog.h"
#include "host/cairo_internal.h"
#include "host/compositor.h"
#include "host/mac_roman.h"

namespace host {

struct Screen::Impl {
    SDL_Window* window = nullptr;
    std::map<int, CursorPicture> cursorPictures;
    std::map<int, SDL_Cursor*> sdlCursors; // made from the pictures when first shown
    int shownCursor = -1;
    SDL_Cursor* wantedSdlCursor = nullptr; // what SDL should show; null: the system's arrow
    bool sdlStarted = false;
    ScreenOptions options;
    EventQueue events;
    std::unique_ptr<WindowStack> windows;
    std::unique_ptr<Port> menuBar;
    std::unique_ptr<Port> image;
    // The window's surface when `image` is composed straight into it (its
    // pixels laid out as ours): no second screen-sized image and no copy a
    // frame. Null while `image` has pixels of its own.
    SDL_Surface* wrapped = nullptr;
    void* wrappedPixels = nullptr;
    uint64_t composedGeneration = 0;
    bool exposed = true;
    uint64_t compositions = 0;
    int left = SDL_WINDOWPOS_CENTERED, top = SDL_WINDOWPOS_CENTERED;
    // The resolution of the display the window was last found on, asked
    // once per display: drawing asks for it once per entity, and a display
    // that cannot tell makes SDL format an error message every time.
    int dpiDisplay = -1;
    double dpi = 72;

    void readGeometry();
    void writeGeometry() const;
    void freeCursors();
    void resizeTo(int width, int height);
    bool wrapWindowSurface(int width, int height);
    void ownImage(bool keep);
    void screenChanged(ScreenChange change, int a, int b);
};

namespace {
constexpr int kMinSide = 200;
constexpr int kMaxSide = 16384;
} // namespace

void Screen::Impl::readGeometry()
{
    if (options.geometryFile.empty())
        return;
    std::ifstream in(options.geometryFile);
    in.imbue(std::locale::classic());
    long l, t, w, h;
    if (!(in >> l >> t >> w >> h))
        return;
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide || l < -kMaxSide || l > kMaxSide || t < -kMaxSide || t > kMaxSide)
        return;
    left = static_cast<int>(l);
    top = static_cast<int>(t);
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
}

WindowPlace FitOnDisplay(WindowPlace place, const WindowPlace& display)
{
    if (display.width <= 0 || display.height <= 0)
        return place;
    place.width = std::min(place.width, display.width);
    place.height = std::min(place.height, display.height);
    place.left = std::clamp(place.left, display.left, display.left + display.width - place.width);
    place.top = std::clamp(place.top, display.top, display.top + display.height - place.height);
    return place;
}

WindowPlace CentreOnDisplay(int width, int height, const WindowPlace& display)
{
    return {display.left + (display.width - width) / 2, display.top + (display.height - height) / 2, width, height};
}

void Screen::Impl::writeGeometry() const
{
    if (options.geometryFile.empty() || !window)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    std::ofstream out(options.geometryFile, std::ios::trunc);
    out.imbue(std::locale::classic());
    out << x << ' ' << y << ' ' << w << ' ' << h << '\n';
    if (!out)
        MSGLOG_AddErrorMsg("host: cannot write the screen geometry file", __FILE__, __LINE__);
}

// The window's surface, when it has the size asked and our pixel layout,
// becomes the composed image; SDL makes a new surface when the window is
// resized, and the old one lives until the next SDL_GetWindowSurface, which
// only this file calls.
bool Screen::Impl::wrapWindowSurface(int width, int height)
{
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->w != width || surface->h != height || !surface->format ||
        surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) {
        // The surface wrapped may be gone already: fresh pixels, composed anew.
        if (wrapped)
            ownImage(false);
        return false;
    }
    // SDL may make the new surface where the old one was: the same
    // addresses but another size or row length are another surface.
    if (surface == wrapped && surface->pixels == wrappedPixels && image && image->width() == surface->w &&
        image->height() == surface->h &&
        cairo_image_surface_get_stride(image->impl().surface) == surface->pitch)
        return true;
    auto fresh = Port::createOver(surface->pixels, width, height, surface->pitch);
    if (!fresh)
        return false;
    image = std::move(fresh);
    wrapped = surface;
    wrappedPixels = surface->pixels;
    // New pixels: the next present composes whatever the generations say.
    composedGeneration = ~uint64_t(0);
    return true;
}

// The composed image gets pixels of its own again (the window goes, or its
// surface no longer suits), keeping what it shows when `keep` is set and
// the surface still lives.
void Screen::Impl::ownImage(bool keep)
{
    if (!wrapped)
        return;
    std::unique_ptr<Port> own = image ? Port::create(image->width(), image->height()) : nullptr;
    composedGeneration = ~uint64_t(0);
    if (own && keep) {
        cairo_t* cr = cairo_create(own->impl().surface);
        cairo_set_source_surface(cr, image->impl().surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_mark_dirty(own->impl().surface);
    }
    image = std::move(own);
    wrapped = nullptr;
    wrappedPixels = nullptr;
}

void Screen::Impl::resizeTo(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const bool sameSize = image && image->width() == width && image->height() == height;
    if (wrapWindowSurface(width, height)) {
        if (sameSize)
            return;
    } else {
        if (sameSize)
            return;
        auto fresh = Port::create(width, height);
        if (!fresh)
            return;
        image = std::move(fresh);
    }
    if (menuBar)
        menuBar->resize(width, kMenuBarHeight);
    windows->setScreen({0, 0, width, height});
    exposed = true;
}

void Screen::Impl::screenChanged(ScreenChange change, int a, int b)
{
    switch (change) {
    case ScreenChange::Exposed:
        exposed = true;
        break;
    case ScreenChange::Resized:
        resizeTo(a, b);
        writeGeometry();
        break;
    case ScreenChange::Moved:
        writeGeometry();
        break;
    }
}

Screen::Screen() : m_impl(std::make_unique<Impl>())
{
    m_impl->windows = std::make_unique<WindowStack>(Rect{0, 0, m_impl->options.width, m_impl->options.height}, &m_impl->events);
    m_impl->events.setUpdateSource([this](EventRecord& event) { return m_impl->windows->nextUpdate(event); });
    m_impl->events.setScreenListener([this](ScreenChange change, int a, int b) { m_impl->screenChanged(change, a, b); });
    // Before the program waits for input the screen shows what it drew.
    m_impl->events.setBeforeWait([this] { present(); });
}

Screen::~Screen() { close(); }

bool Screen::open(const ScreenOptions& options)
{
    Impl& s = *m_impl;
    close();
    s.options = options;
    s.options.width = std::clamp(s.options.width, kMinSide, kMaxSide);
    s.options.height = std::clamp(s.options.height, kMinSide, kMaxSide);
    s.readGeometry();
    if (options.sdlWindow) {
        // The screen is composed in memory and copied to the window's surface:
        // a plain framebuffer does that without a hidden renderer behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::string text = std::string("host: SDL does not start: ") + SDL_GetError();
            MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__);
            return false;
        }
        s.sdlStarted = true;
        // The offscreen driver shows nothing: its display has no bounds a
        // window must keep to.
        SDL_Rect usable;
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool shown = driver == nullptr || std::string_view(driver) != "offscreen";
        if (shown && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            // A first start has no place of its own: the window opens in the
            // middle of the display, and on a display smaller than its size
            // it shrinks to the display like a remembered place.
            const WindowPlace display{usable.x, usable.y, usable.w, usable.h};
            const WindowPlace wanted =
                s.left == SDL_WINDOWPOS_CENTERED
                    ? CentreOnDisplay(s.options.width, s.options.height, display)
                    : WindowPlace{s.left, s.top, s.options.width, s.options.height};
            const WindowPlace fitted = FitOnDisplay(wanted, display);
            s.left = fitted.left;
            s.top = fitted.top;
            s.options.width = std::max(fitted.width, kMinSide);
            s.options.height = std::max(fitted.height, kMinSide);
        }
        s.window = SDL_CreateWindow(options.title.c_str(), s.left, s.top, s.options.width, s.options.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!s.window) {
            std::string text = std::string("host: cannot open the screen window: ") + SDL_GetError();
            MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__);
            close();
            return false;
        }
        SDL_GetWindowSize(s.window, &s.options.width, &s.options.height);
        SDL_StartTextInput();
    }
    s.menuBar = Port::create(s.options.width, kMenuBarHeight);
    s.resizeTo(s.options.width, s.options.height);
    return s.image != nullptr;
}

void Screen::close()
{
    Impl& s = *m_impl;
    s.freeCursors();
    if (s.window) {
        s.writeGeometry();
        s.ownImage(true);
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (s.sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        s.sdlStarted = false;
    }
}

bool Screen::isOpen() const { return m_impl->image != nullptr; }
EventQueue& Screen::events() { return m_impl->events; }
WindowStack& Screen::windows() { return *m_impl->windows; }

Port& Screen::menuBar()
{
    if (!m_impl->menuBar)
        m_impl->menuBar = Port::create(m_impl->options.width, kMenuBarHeight);
    return *m_impl->menuBar;
}

Rect Screen::bounds() const { return m_impl->windows->screen(); }

bool Screen::present()
{
    Impl& s = *m_impl;
    if (!s.image)
        return false;
    // A surface SDL replaced (the window was resized) is taken up again.
    if (s.wrapped)
        s.wrapWindowSurface(s.image->width(), s.image->height());
    if (!s.image)
        return false;
    uint64_t generation = s.windows->generation() + (s.menuBar ? s.menuBar->generation() : 0);
    bool changed = generation != s.composedGeneration;
    if (!changed && !s.exposed)
        return false;
    if (changed) {
        composeScreen(*s.image, *s.windows, s.menuBar.get());
        s.composedGeneration = generation;
        ++s.compositions;
    }
    s.exposed = false;
    if (s.window && s.wrapped) {
        cairo_surface_flush(s.image->impl().surface);
        SDL_UpdateWindowSurface(s.window);
    } else if (s.window) {
        SDL_Surface* target = SDL_GetWindowSurface(s.window);
        cairo_surface_t* pixels = s.image->impl().surface;
        cairo_surface_flush(pixels);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(pixels), s.image->width(), s.image->height(), 32,
            cairo_image_surface_get_stride(pixels), SDL_PIXELFORMAT_RGB888);
        if (target && source) {
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(s.window);
        }
        if (source)
            SDL_FreeSurface(source);
    }
    return changed;
}

uint32_t Screen::pixel(int x, int y) const { return m_impl->image ? m_impl->image->pixel(x, y) : 0; }

bool Screen::writePng(const char* path) const { return m_impl->image && m_impl->image->writePng(path); }

std::vector<uint8_t> Screen::grab(Rect area, int& width, int& height) const
{
    width = height = 0;
    std::vector<uint8_t> out;
    readPixels(area, [&](const uint8_t* topLeft, int rowBytes, int w, int h) {
        width = w;
        height = h;
        out.resize(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(topLeft + size_t(y) * rowBytes);
            uint8_t* o = &out[size_t(y) * w * 4];
            for (int x = 0; x < w; ++x, o += 4) {
                o[0] = uint8_t(row[x] >> 16);
                o[1] = uint8_t(row[x] >> 8);
                o[2] = uint8_t(row[x]);
                o[3] = 255;
            }
        }
    });
    return out;
}

bool Screen::readPixels(Rect area,
                        const std::function<void(const uint8_t* topLeft, int rowBytes, int width, int height)>& read) const
{
    return m_impl->image && m_impl->image->readRows(area, read);
}

uint64_t Screen::compositions() const { return m_impl->compositions; }

void Screen::Impl::freeCursors()
{
    if (!sdlCursors.empty() && window)
        SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& [number, cursor] : sdlCursors)
        SDL_FreeCursor(cursor);
    sdlCursors.clear();
    wantedSdlCursor = nullptr;
}

void Screen::registerCursor(int number, const CursorPicture& picture)
{
    Impl& s = *m_impl;
    auto made = s.sdlCursors.find(number);
    if (made != s.sdlCursors.end()) {
        // Replaced: the SDL cursor of the old picture goes, once not shown.
        if (s.shownCursor == number) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            s.wantedSdlCursor = nullptr;
            s.shownCursor = -1;
        }
        SDL_FreeCursor(made->second);
        s.sdlCursors.erase(made);
    }
    s.cursorPictures[number] = picture;
}

bool Screen::showCursor(int number)
{
    Impl& s = *m_impl;
    auto picture = s.cursorPictures.find(number);
    if (picture == s.cursorPictures.end())
        return false;
    s.shownCursor = number;
    s.wantedSdlCursor = nullptr;
    if (!s.window)
        return true;
    SDL_Cursor*& cursor = s.sdlCursors[number];
    if (!cursor) {
        // SDL takes the rows as bytes, high bit leftmost, as the pictures have them.
        const CursorPicture& c = picture->second;
        Uint8 data[32], mask[32];
        for (int row = 0; row < 16; ++row) {
            data[2 * row] = Uint8(c.image[row] >> 8);
            data[2 * row + 1] = Uint8(c.image[row] & 0xFF);
            mask[2 * row] = Uint8(c.mask[row] >> 8);
            mask[2 * row + 1] = Uint8(c.mask[row] & 0xFF);
        }
        cursor = SDL_CreateCursor(data, mask, 16, 16, std::clamp(c.hotSpot.x, 0, 15), std::clamp(c.hotSpot.y, 0, 15));
    }
    if (!cursor) {
        // A driver without a pointer: the screen still knows what it shows.
        s.sdlCursors.erase(number);
        return true;
    }
    s.wantedSdlCursor = cursor;
    SDL_SetCursor(cursor);
    return true;
}

void Screen::setArrowCursor()
{
    Impl& s = *m_impl;
    s.shownCursor = -1;
    s.wantedSdlCursor = nullptr;
    if (s.window)
        SDL_SetCursor(SDL_GetDefaultCursor());
}

int Screen::shownCursor() const { return m_impl->shownCursor; }

const CursorPicture* Screen::cursorPicture(int number) const
{
    auto found = m_impl->cursorPictures.find(number);
    return found != m_impl->cursorPictures.end() ? &found->second : nullptr;
}

bool Screen::sdlShowsCursor() const
{
    const Impl& s = *m_impl;
    return s.window && s.wantedSdlCursor && SDL_GetCursor() == s.wantedSdlCursor;
}

bool Screen::setClipboardText(const std::string& macRoman)
{
    if (!m_impl->window)
        return false;
    return SDL_SetClipboardText(macRomanToUtf8(macRoman).c_str()) == 0;
}

std::string Screen::clipboardText() const
{
    if (!m_impl->window || !SDL_HasClipboardText())
        return {};
    char* utf8 = SDL_GetClipboardText();
    std::string text = utf8 ? utf8ToMacRoman(utf8) : std::string();
    SDL_free(utf8);
    return text;
}

void Screen::raise()
{
    if (m_impl->window)
        SDL_RaiseWindow(m_impl->window);
}

void Screen::beep()
{
    if (m_impl->window)
        SDL_FlashWindow(m_impl->window, SDL_FLASH_BRIEFLY);
}

int Screen::displayCount() const
{
    if (!m_impl->sdlStarted)
        return 1;
    int count = SDL_GetNumVideoDisplays();
    return count > 0 ? count : 1;
}

double Screen::dotsPerInch() const
{
    if (!m_impl->window)
        return 72;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    int display = SDL_GetWindowDisplayIndex(m_impl->window);
    if (display < 0)
        return 72;
    if (display != m_impl->dpiDisplay) {
        m_impl->dpiDisplay = display;
        m_impl->dpi = SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 ? 72 : std::max(hdpi, vdpi);
    }
    return m_impl->dpi;
}

int Screen::pixelDepth() const
{
    if (!m_impl->window)
        return 24;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(m_impl->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 24;
    int bits = SDL_BITSPERPIXEL(mode.format);
    return bits > 0 ? bits : 24;
}

} // namespace host
