// The picture clipboard: forms kept in memory and, on an X11 screen, owned as
// the CLIPBOARD selection. Requests are answered in one property change (no
// incremental transfer): a form too large for one request of the server is
// refused, never cut.
#include "host/picture_clipboard.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#ifdef KESTRO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

#include "base/msglog.h"

namespace host {

namespace {
// Never destroyed: the program's clipboard is a function's static made
// before the first use of this list, so it is destroyed after the list
// would be, and its destructor still takes itself off.
std::vector<PictureClipboard*>& registry()
{
    static auto* all = new std::vector<PictureClipboard*>;
    return *all;
}

bool screenOnX11()
{
    // Before SDL's video starts there is no driver to name, so the program's clipboard begins as
    // one kept in memory.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

#ifdef KESTRO_HAVE_X11
// Errors on our own connections (a requestor window that went away) are
// expected and ignored; the others go to whoever handled them before.
std::vector<Display*> gOurDisplays;
// The handler in place before our first connection opened; put back when the last one closes.
XErrorHandler gPreviousHandler = nullptr;

// Xlib has one error handler for the whole process, so errors on connections such as SDL's arrive
// here too and are told apart by their display.
int ignoreOurErrors(Display* display, XErrorEvent* error)
{
    if (std::find(gOurDisplays.begin(), gOurDisplays.end(), display) != gOurDisplays.end())
        return 0;
    return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}
#endif
} // namespace

struct PictureClipboard::Impl {
    // Content is in one of two states: made, with its bytes in `forms`, or deferred, with names in
    // deferredTypes and `maker` waiting.
    std::vector<Form> forms;
    // Offered types whose forms are made when first asked for.
    std::vector<std::string> deferredTypes;
    FormMaker maker;
    // Starts at 1 and grows with each drop(), so a caller can keep 0 for "nothing seen yet".
    uint64_t serial = 1;

    void drop()
    {
        forms.clear();
        deferredTypes.clear();
        maker = nullptr;
        ++serial;
    }
    void make()
    {
        if (!maker)
            return;
        // The maker is taken out and the names cleared before it runs, so a maker that comes back
        // to this clipboard cannot start itself again. The serial stays, since the content is the
        // same, only made now.
        FormMaker run = std::move(maker);
        maker = nullptr;
        deferredTypes.clear();
        forms = run();
    }
    std::vector<std::string> types() const
    {
        std::vector<std::string> out = deferredTypes;
        for (const Form& f : forms)
            out.push_back(f.first);
        return out;
    }
#ifdef KESTRO_HAVE_X11
    Display* display = nullptr;
    ::Window window = 0;
    // `property` names the place on our own window where other programs leave the data we ask for.
    Atom clipboard = 0, targets = 0, incr = 0, property = 0;
    bool owner = false;

    void answer(const XSelectionRequestEvent& request);
    // Whether we still own the selection: asks the server, since the note
    // that another program took it may still be on its way.
    bool stillOwner()
    {
        // Without ownership there is nothing to ask, so the round trip to the server is made only
        // while we believe we own the selection. Finding it lost drops the forms, which changes
        // the serial.
        if (owner && XGetSelectionOwner(display, clipboard) != window) {
            owner = false;
            drop();
        }
        return owner;
    }
    void handle(XEvent& event);
    bool fetch(Atom target, int format, size_t maxBytes, std::vector<uint8_t>& out, PictureClipboard* self);
#endif
    // Asking for one deferred type makes the whole set; a type that was not offered does not start
    // the maker. The pointer leads into `forms` and is good until the next drop().
    const Form* find(const std::string& type)
    {
        if (std::find(deferredTypes.begin(), deferredTypes.end(), type) != deferredTypes.end())
            make();
        for (const Form& f : forms)
            if (f.first == type)
                return &f;
        return nullptr;
    }
};

#ifdef KESTRO_HAVE_X11
// Answers one request by writing the data into a property of the asking window and then sending it
// a notice. The notice goes out in every case; a property of None in it means refused.
void PictureClipboard::Impl::answer(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Old clients give no property: the target then names it.
    Atom into = request.property != None ? request.property : request.target;
    if (owner && request.selection == clipboard) {
        if (request.target == targets) {
            // The list begins with TARGETS itself. Format 32 data is handed to Xlib as an array of
            // long, the size of an Atom.
            std::vector<Atom> list{targets};
            for (const std::string& type : types())
                list.push_back(XInternAtom(display, type.c_str(), False));
            XChangeProperty(display, request.requestor, into, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list.data()), int(list.size()));
            reply.property = into;
        } else {
            // The limit counts units of four bytes, and the extended one is 0 on a server without
            // large requests. A limit of 65535 leaves 65535 * 4 - 1024 = 261116 bytes for a form.
            long limit = XExtendedMaxRequestSize(display);
            if (limit == 0)
                limit = XMaxRequestSize(display);
            size_t maxBytes = size_t(limit) * 4 - 1024; // room for the request's own fields
            char* name = XGetAtomName(display, request.target);
            const Form* f = name ? find(name) : nullptr;
            if (name)
                XFree(name);
            // For an absent or oversized form the reply's property stays None, which refuses the
            // request.
            if (f && f->second.size() <= maxBytes) {
                XChangeProperty(display, request.requestor, into, request.target, 8, PropModeReplace,
                                f->second.data(), int(f->second.size()));
                reply.property = into;
            }
        }
    }
    XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    // Sends the reply now: without it the reply could sit in the output buffer while the other
    // program waits.
    XFlush(display);
}

void PictureClipboard::Impl::handle(XEvent& event)
{
    if (event.type == SelectionRequest)
        answer(event.xselectionrequest);
    else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard) {
        // Another program copied: what we offered is gone.
        owner = false;
        drop();
    }
}

// Asks the selection's owner for one type and waits up to half a second. `out` is filled only when
// the whole reply passed the checks, so it is empty whenever the result is false.
bool PictureClipboard::Impl::fetch(Atom target, int format, size_t maxBytes, std::vector<uint8_t>& out,
                                   PictureClipboard* self)
{
    out.clear();
    // Removes what an earlier transfer may have left, which could otherwise be read as this
    // answer.
    XDeleteProperty(display, window, property);
    XConvertSelection(display, clipboard, target, property, window, CurrentTime);
    XFlush(display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    bool notified = false;
    Atom got = None;
    while (!notified && std::chrono::steady_clock::now() < deadline) {
        // The owner may be another clipboard of this very process.
        for (PictureClipboard* other : registry())
            if (other != self)
                other->serve();
        // Events that are not our answer still go to handle(): requests and the loss of the
        // selection arrive on this same connection.
        while (!notified && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionNotify && event.xselection.requestor == window) {
                notified = true;
                got = event.xselection.property;
            } else
                handle(event);
        }
        if (!notified) {
            // Sleeps until something arrives, but at most 2 ms, because other clipboards of this
            // process must be served in between.
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 2);
        }
    }
    if (!notified || got == None)
        return false;
    Atom type = None;
    int actualFormat = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // One item more than allowed tells a form that is too large.
    long words = long(std::min<size_t>(maxBytes / 4 + 1, 1L << 28));
    if (XGetWindowProperty(display, window, property, 0, words, True, AnyPropertyType, &type, &actualFormat,
                           &items, &after, &data) != Success)
        return false;
    // A reply that announces an incremental transfer, has another item size or did not fit in
    // `words` is refused.
    bool ok = data && type != incr && actualFormat == format && after == 0;
    // Xlib returns format 32 items as longs, 8 bytes each on 64-bit Linux, so 65536 bytes hold
    // 8192 of them. The count is checked again because the read is rounded up to four bytes: a
    // limit of 10 reads 12, and a form of 11 would pass as complete.
    size_t itemBytes = format == 32 ? sizeof(long) : size_t(format / 8);
    if (ok && items > maxBytes / itemBytes)
        ok = false;
    if (ok)
        out.assign(data, data + items * itemBytes);
    if (data)
        XFree(data);
    return ok;
}
#endif

PictureClipboard::PictureClipboard(bool x11) : m_impl(std::make_unique<Impl>())
{
#ifdef KESTRO_HAVE_X11
    if (x11 && std::getenv("DISPLAY")) {
        Impl& s = *m_impl;
        // A connection of its own, so that its events do not mix with those SDL reads.
        s.display = XOpenDisplay(nullptr);
        if (s.display) {
            // Installed for the first connection only; a second call would save our own handler as
            // the previous one, and it would then call itself.
            if (gOurDisplays.empty())
                gPreviousHandler = XSetErrorHandler(ignoreOurErrors);
            gOurDisplays.push_back(s.display);
            // Not mapped, so it does not show: it exists to own the selection and to receive
            // properties.
            s.window = XCreateSimpleWindow(s.display, DefaultRootWindow(s.display), 0, 0, 1, 1, 0, 0, 0);
            s.clipboard = XInternAtom(s.display, "CLIPBOARD", False);
            s.targets = XInternAtom(s.display, "TARGETS", False);
            s.incr = XInternAtom(s.display, "INCR", False);
            s.property = XInternAtom(s.display, "KESTRO_CLIPBOARD", False);
        } else
            MSGLOG_AddWarningMsg("host: no X server for the picture clipboard", __FILE__, __LINE__);
    }
#else
    (void)x11;
#endif
    registry().push_back(this);
}

PictureClipboard::~PictureClipboard()
{
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
#ifdef KESTRO_HAVE_X11
    Impl& s = *m_impl;
    if (s.display) {
        XDestroyWindow(s.display, s.window);
        // The display leaves the list after it is closed, so errors reported during the closing
        // are still ignored.
        XCloseDisplay(s.display);
        gOurDisplays.erase(std::remove(gOurDisplays.begin(), gOurDisplays.end(), s.display), gOurDisplays.end());
        if (gOurDisplays.empty())
            XSetErrorHandler(gPreviousHandler);
    }
#endif
}

PictureClipboard& PictureClipboard::instance()
{
    static std::unique_ptr<PictureClipboard> clipboard;
    static bool triedX11 = false; // one attempt: no server stays no server
    // True at most once. A clipboard made before the screen was up is replaced on the first call
    // with an X11 screen, so callers ask again instead of keeping the reference.
    bool x11 = screenOnX11() && !triedX11;
    if (!clipboard || x11) {
        triedX11 = triedX11 || x11;
        auto fresh = std::make_unique<PictureClipboard>(x11);
        if (clipboard) {
            Impl& old = *clipboard->m_impl;
            // put() comes first because it empties the new clipboard; deferred names and the maker
            // set before it would be lost.
            fresh->put(std::move(old.forms));
            fresh->m_impl->deferredTypes = std::move(old.deferredTypes);
            fresh->m_impl->maker = std::move(old.maker);
            // The same content, handed over: still what its serial names.
            fresh->m_impl->serial = old.serial;
        }
        clipboard = std::move(fresh);
    }
    return *clipboard;
}

bool PictureClipboard::onX11() const
{
#ifdef KESTRO_HAVE_X11
    return m_impl->display != nullptr;
#else
    return false;
#endif
}

bool PictureClipboard::put(std::vector<Form> forms)
{
    Impl& s = *m_impl;
    s.drop();
    s.forms = std::move(forms);
#ifdef KESTRO_HAVE_X11
    if (s.display) {
        XSetSelectionOwner(s.display, s.clipboard, s.window, CurrentTime);
        // Setting the owner reports nothing back, so the server is asked who has the selection
        // now. If it is not us, has() and get() turn to whoever does.
        s.owner = XGetSelectionOwner(s.display, s.clipboard) == s.window;
        XFlush(s.display);
        return s.owner;
    }
#endif
    return true;
}

bool PictureClipboard::putDeferred(std::vector<std::string> types, FormMaker make)
{
    // Claims the selection with no forms and only then sets the names and the maker, since put()
    // clears both.
    const bool offered = put({});
    m_impl->deferredTypes = std::move(types);
    m_impl->maker = std::move(make);
    return offered;
}

uint64_t PictureClipboard::contentSerial()
{
#ifdef KESTRO_HAVE_X11
    // Checks the ownership first, so a loss shows in the number even before its event has been
    // read.
    if (m_impl->display)
        m_impl->stillOwner();
#endif
    return m_impl->serial;
}

void PictureClipboard::clear()
{
    Impl& s = *m_impl;
    s.drop();
#ifdef KESTRO_HAVE_X11
    // Gives the selection up only while it is ours, so that another program's copy is left alone.
    if (s.display && s.owner) {
        XSetSelectionOwner(s.display, s.clipboard, None, CurrentTime);
        XFlush(s.display);
        s.owner = false;
    }
#endif
}

bool PictureClipboard::has(const std::string& type)
{
    Impl& s = *m_impl;
#ifdef KESTRO_HAVE_X11
    if (s.display && !s.stillOwner()) {
        std::vector<uint8_t> list;
        if (!s.fetch(s.targets, 32, 64 * 1024, list, this))
            return false;
        Atom wanted = XInternAtom(s.display, type.c_str(), False);
        for (size_t at = 0; at + sizeof(Atom) <= list.size(); at += sizeof(Atom)) {
            Atom a;
            // The list is plain bytes, so each atom is copied out and not read through a cast
            // pointer.
            std::memcpy(&a, list.data() + at, sizeof a);
            if (a == wanted)
                return true;
        }
        return false;
    }
#endif
    // Asking whether a form is there does not make it.
    const std::vector<std::string> offered = s.types();
    return std::find(offered.begin(), offered.end(), type) != offered.end();
}

std::vector<uint8_t> PictureClipboard::get(const std::string& type, size_t maxBytes)
{
    Impl& s = *m_impl;
    std::vector<uint8_t> out;
#ifdef KESTRO_HAVE_X11
    if (s.display && !s.stillOwner()) {
        // The result can be ignored, because fetch() leaves `out` empty when it fails.
        s.fetch(XInternAtom(s.display, type.c_str(), False), 8, maxBytes, out, this);
        return out;
    }
#endif
    // A deferred form is made before its size is known, so one larger than maxBytes costs the
    // making and still comes back empty.
    if (const Form* f = s.find(type); f && f->second.size() <= maxBytes)
        out = f->second;
    return out;
}

void PictureClipboard::serve()
{
#ifdef KESTRO_HAVE_X11
    Impl& s = *m_impl;
    if (!s.display)
        return;
    // XPending() does not block, so a pump without requests returns at once.
    while (XPending(s.display)) {
        XEvent event;
        XNextEvent(s.display, &event);
        s.handle(event);
    }
#endif
}

void serveClipboards()
{
    // Walks the list itself, and serving may run a maker, so a maker must not create or destroy a
    // clipboard.
    for (PictureClipboard* clipboard : registry())
        clipboard->serve();
}

} // namespace host
