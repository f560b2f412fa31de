// EGL contexts and frame buffers of the drawing windows.
#include "display/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace gl_context {

namespace {

// Frame buffer entry points fetched through EGL at run time. available() loads them once with the
// root context current, and every window context then uses the same pointers.
struct FrameBufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    bool load()
    {
        auto get = [](const char* name) { return eglGetProcAddress(name); };
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(get("glGenRenderbuffers"));
        deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(get("glDeleteRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(get("glBindRenderbuffer"));
        renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(get("glRenderbufferStorage"));
        framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(get("glFramebufferRenderbuffer"));
        checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus;
    }
};

// One window's context and its buffers. It is plain data that the vector may copy and move, with
// no destructor, so destroy() has to run before an entry is erased or the handles leak.
struct WindowContext {
    const void* window = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint frameBuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

// State shared by all the functions here. The root context is never drawn into: it is the share
// partner of the window contexts and serves to load the entry points.
struct State {
    bool tried = false;
    bool ok = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext root = EGL_NO_CONTEXT;
    FrameBufferCalls fb;
    std::vector<WindowContext> windows;
    int made = 0;
    // The context this module made current (asking EGL costs a system call
    // on every drawing call).
    EGLContext bound = EGL_NO_CONTEXT;
    // Whether glReadPixels can turn rows over (-1: not yet asked).
    int packInvert = -1;
};

// GL_MESA_pack_invert's pixel-store parameter.
constexpr GLenum kPackInvert = 0x8758;

State& state()
{
    static State s;
    return s;
}

EGLDisplay openDisplay()
{
    // Mesa's surfaceless platform draws without any display server; other
    // drivers give their default display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Asked without a display, EGL lists its client extensions, or returns null where it does not
    // support that query; hence the null check before strstr.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay != nullptr && ext != nullptr && std::strstr(ext, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A surfaceless display that fails to initialise is not final: control falls through to
        // the default display.
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

// Needs the window's own context current, because frame buffer objects are not shared between
// contexts. Zeroing the names makes a second call harmless, and the zero size makes the next
// bind() build new buffers.
void deleteBuffers(WindowContext& w)
{
    FrameBufferCalls& fb = state().fb;
    if (w.frameBuffer != 0) fb.deleteFramebuffers(1, &w.frameBuffer);
    if (w.colour != 0) fb.deleteRenderbuffers(1, &w.colour);
    if (w.depth != 0) fb.deleteRenderbuffers(1, &w.depth);
    w.frameBuffer = w.colour = w.depth = 0;
    w.width = w.height = 0;
}

// Makes the frame buffer of the window's size in its current context.
bool makeBuffers(WindowContext& w, int width, int height)
{
    FrameBufferCalls& fb = state().fb;
    deleteBuffers(w);
    fb.genFramebuffers(1, &w.frameBuffer);
    fb.bindFramebuffer(GL_FRAMEBUFFER, w.frameBuffer);
    fb.genRenderbuffers(1, &w.colour);
    fb.bindRenderbuffer(GL_RENDERBUFFER, w.colour);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, w.colour);
    fb.genRenderbuffers(1, &w.depth);
    fb.bindRenderbuffer(GL_RENDERBUFFER, w.depth);
    // One renderbuffer holds both depth and stencil, so a single attachment serves the depth test
    // and the stencil passes.
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, w.depth);
    if (fb.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        deleteBuffers(w);
        return false;
    }
    w.width = width;
    w.height = height;
    return true;
}

// Every release of the current context goes through here so that s.bound stays true to EGL. If it
// kept an old handle, bind() would skip eglMakeCurrent and GL calls would run with no context.
void unbind()
{
    State& s = state();
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    s.bound = EGL_NO_CONTEXT;
}

void destroy(WindowContext& w)
{
    State& s = state();
    if (w.context == EGL_NO_CONTEXT) return;
    // This bypasses s.bound, which is put right by the unbind() that follows. Unbinding must also
    // come before eglDestroyContext, since EGL only defers the destruction of a context that is
    // still current.
    if (eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, w.context)) deleteBuffers(w);
    unbind();
    eglDestroyContext(s.display, w.context);
    w.context = EGL_NO_CONTEXT;
}

} // namespace

bool available()
{
    State& s = state();
    if (s.tried) return s.ok;
    // Set before the first step that can fail, so each early return below leaves ok false and
    // later calls answer false at once, until releaseAll() clears the flag.
    s.tried = true;
    s.display = openDisplay();
    // EGL's default API is OpenGL ES, so desktop OpenGL has to be chosen before any context is
    // created.
    if (s.display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return false;
    // The frame buffers are our own: any surface type will do.
    const EGLint attribs[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint n = 0;
    // eglChooseConfig can succeed with no matching configuration, so the count is tested as well.
    if (!eglChooseConfig(s.display, attribs, &s.config, 1, &n) || n < 1) return false;
    s.root = eglCreateContext(s.display, s.config, EGL_NO_CONTEXT, nullptr);
    if (s.root == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.root) || !s.fb.load()) {
        unbind();
        eglDestroyContext(s.display, s.root);
        s.root = EGL_NO_CONTEXT;
        return false;
    }
    unbind();
    s.ok = true;
    return true;
}

// Finds or makes the window's context, makes it current, then fits its buffers to the size. The
// order matters, as makeBuffers() works on whichever context is current. After a size change from
// 800 x 600 to 801 x 600 the context stays but the buffers are remade, and *fresh tells the caller
// that their old content is gone.
bool bind(const void* window, int width, int height, bool* fresh)
{
    if (fresh != nullptr) *fresh = false;
    if (window == nullptr || width <= 0 || height <= 0 || !available()) return false;
    State& s = state();
    // The window pointer is only compared, not dereferenced. An entry stays until sweep() or
    // releaseAll() removes it.
    auto it = std::find_if(s.windows.begin(), s.windows.end(), [&](const WindowContext& w) { return w.window == window; });
    if (it == s.windows.end()) {
        // Every window's context shares its objects with the root, so
        // textures and buffers serve all windows.
        WindowContext w;
        w.window = window;
        w.context = eglCreateContext(s.display, s.config, s.root, nullptr);
        if (w.context == EGL_NO_CONTEXT) return false;
        ++s.made;
        s.windows.push_back(w);
        // push_back may move the vector's storage, so the iterator is taken anew.
        it = s.windows.end() - 1;
        if (fresh != nullptr) *fresh = true;
    }
    if (s.bound != it->context) {
        if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, it->context)) {
            // Forgetting the bound context makes the next call ask EGL again instead of relying on
            // an outdated record.
            s.bound = EGL_NO_CONTEXT;
            return false;
        }
        s.bound = it->context;
    }
    if (it->width != width || it->height != height || it->frameBuffer == 0) {
        if (!makeBuffers(*it, width, height)) return false;
        if (fresh != nullptr) *fresh = true;
    }
    // The draw and read buffers are state of the bound frame buffer object, so they are selected
    // after it is bound.
    s.fb.bindFramebuffer(GL_FRAMEBUFFER, it->frameBuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

// Answers from this module's own record; a context made current elsewhere is not noticed.
bool current() { return state().bound != EGL_NO_CONTEXT; }

void* procAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

bool readPixels(int x, int y, int width, int height, int frameHeight, std::vector<uint8_t>& out)
{
    if (!current() || width <= 0 || height <= 0) return false;
    // The cast comes first so that the product is computed in size_t: 30000 x 4 x 30000 is 3.6
    // billion, more than a 32-bit int holds.
    out.resize(size_t(width) * 4 * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame buffer's rows run from the bottom.
    glReadPixels(x, frameHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return glGetError() == GL_NO_ERROR;
}

bool readPixelsTopDown(int x, int y, int width, int height, int frameHeight, uint8_t* topLeft, int rowPixels)
{
    State& s = state();
    if (!current() || width <= 0 || height <= 0 || topLeft == nullptr || rowPixels < width) return false;
    // Asked once and remembered. glGetString needs a current context, which the check above has
    // established.
    if (s.packInvert < 0) {
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        s.packInvert = extensions != nullptr && std::strstr(extensions, "GL_MESA_pack_invert") != nullptr ? 1 : 0;
    }
    if (s.packInvert == 0) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowPixels);
    glPixelStorei(kPackInvert, GL_TRUE);
    // The y coordinate is turned to OpenGL's bottom origin: in a frame 600 high, a rectangle at y
    // 10 with height 100 starts at row 490.
    glReadPixels(x, frameHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, topLeft);
    const bool ok = glGetError() == GL_NO_ERROR;
    // Both settings persist in the context. A row length left behind would make readPixels() write
    // past its tightly packed vector.
    glPixelStorei(kPackInvert, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return ok;
}

// Removing any window leaves no context current, even if another window's was, so bind() must be
// called again before drawing.
void sweep(bool (*alive)(const void* window))
{
    State& s = state();
    for (auto it = s.windows.begin(); it != s.windows.end();) {
        if (alive(it->window)) {
            ++it;
        } else {
            destroy(*it);
            it = s.windows.erase(it);
        }
    }
}

// Window contexts go first, then the root. The count of contexts made is kept, so it runs on
// across a restart.
void releaseAll()
{
    State& s = state();
    for (WindowContext& w : s.windows) destroy(w);
    s.windows.clear();
    if (s.root != EGL_NO_CONTEXT) {
        unbind();
        eglDestroyContext(s.display, s.root);
        s.root = EGL_NO_CONTEXT;
    }
    // The display stays initialised: a later start makes a new root.
    s.tried = false;
    // The next root may come with other extensions, so the row-inversion answer is dropped along
    // with the success flag.
    s.ok = false;
    s.packInvert = -1;
}

// Counts window contexts only; the root is in neither figure.
int contextCount() { return static_cast<int>(state().windows.size()); }
int contextsMade() { return state().made; }

} // namespace gl_context
