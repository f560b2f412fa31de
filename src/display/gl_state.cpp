// The drawing state of the OpenGL layer: the context gate, capabilities,
// colour and alpha, depth, lighting, offsets, matrices and clip planes.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "display/drawing_outputs.h"
#include "display/gl_drawing.h"
#include "display/gl_internal.h"

uint8_t AlphaValueEM = 128;
uint8_t clipMode = 0;
Pt3D EyeDir(0, 0, 1);

namespace gl_layer {

// The last colour sent through SYS_Set3DColor or SYS_Set3DColorF, kept so that SetAntiAlias can
// send it again with another alpha.
RGB8 lastColor{0, 0, 0};
// The alpha that goes out with the next colour. Changing it sends nothing to the context by
// itself.
uint8_t AlphaValue = 128;
bool (*contextProbe)() = nullptr;
void* (*procAddress)(const char* name) = nullptr;
// Asked once per context, so SYS_3DSetContextProbe has to put it back to -1 when the context
// changes.
int lockArrays = -1; // -1 not yet asked of this context

void sendColour(const RGB8& c, uint8_t alpha) { glColor4ub(c.red, c.green, c.blue, alpha); }

} // namespace gl_layer

using namespace gl_layer;

namespace {

// The stored alphas: the general one, the one for selections and the SP one. A SYS_Use... call
// copies one of them into AlphaValue.
uint8_t AlphaValue1 = 128;
uint8_t AlphaValue2 = 128;
uint8_t AlphaValue3 = 128;
// The width as last asked for, before any clamping. gSentWidth holds what the context really got,
// so the two can differ.
short static_lastLineWidth = 1;
// The line width and stipple last sent to the context, and its widest line
// (-1: not yet asked).
GLfloat gSentWidth = 1;
int gSentStipple = 0;
GLfloat gWidthRange = -1;

// (1 - p/100) x 255 truncated: p/100 in single precision, the rest in double.
uint8_t alphaFromPercent(float percent)
{
    const float fraction = percent / 100.0f;
    const double a = (1.0 - static_cast<double>(fraction)) * 255.0;
    // The negated test also catches a percentage that is not a number, which must not reach the
    // cast below.
    if (!(a > 0)) return 0;
    // 0 percent gives 255, 50 percent gives 127.5 and so 127, 100 percent gives 0. A negative
    // percentage stops at 255.
    return a >= 255 ? 255 : static_cast<uint8_t>(a);
}

bool inPass() { return globals != nullptr && globals->in3DDraw != 0; }

// Without a context the plane count is 0, so no index passes. The check goes through SYS_3DReady
// and therefore ends the line batch even when it only answers a question.
bool validPlane(int i) { return SYS_3DReady() && i >= 0 && i < SYS_GetMaxClipPlanes(); }

} // namespace

// Has to run whenever another context takes over. The cached line width, stipple and lock-array
// answer describe the old context, and a stale width would make SYS_3D_SetLineWidth skip a
// glLineWidth that the new context needs.
void SYS_3DSetContextProbe(bool (*isCurrent)(), void* (*getProc)(const char* name))
{
    ++contextEpoch;
    breakRecording();
    dropLines();
    contextProbe = isCurrent;
    procAddress = getProc;
    lockArrays = -1;
    resetLineState();
}

// The quiet gate: it asks whether drawing is possible and leaves the line batch and an open
// recording alone. Calls that batched lines can live with use this one.
bool gl_layer::contextReady()
{
    return globals != nullptr && globals->gl3DAvailable != 0 && contextProbe != nullptr && contextProbe();
}

// More than a question: a true answer has also broken any open recording and flushed the batched
// lines. Code about to change the GL state calls it first, so that lines queued earlier are drawn
// under the state they were queued for.
bool SYS_3DReady()
{
    if (!contextReady()) return false;
    breakRecording();
    flushLines();
    return true;
}

void qzGL_Enable(unsigned long capability)
{
    // The gate is evaluated first, so the batch is flushed even when the capability is already on
    // and nothing else happens.
    if (SYS_3DReady() && !glIsEnabled(static_cast<GLenum>(capability))) glEnable(static_cast<GLenum>(capability));
}

void qzGL_Disable(unsigned long capability)
{
    if (SYS_3DReady() && glIsEnabled(static_cast<GLenum>(capability))) glDisable(static_cast<GLenum>(capability));
}

// ---- Colour and transparency ----

short SYS_Set3DColor(const RGB8* colour)
{
    // The batched lines carry their own colours: a colour change does not
    // end the batch.
    if (!contextReady() || colour == nullptr) return 0;
    // The alpha comes from AlphaValue, so a transparency factor has to be chosen before the colour
    // is set.
    sendColour(*colour, AlphaValue);
    lastColor = *colour;
    return 1;
}

// Does nothing in either direction unless the option hook exists and answers true.
void SetAntiAlias(short on)
{
    const DisplayOptionHooks& o = DSP_OptionHooks();
    if (!SYS_3DReady() || o.antiAlias == nullptr || !o.antiAlias()) return;
    if (on) {
        qzGL_Enable(GL_LINE_SMOOTH);
        qzGL_Enable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        // Smoothing works by scaling the alpha by pixel coverage, so the line starts from full
        // alpha. With AlphaValue it would also turn translucent.
        sendColour(lastColor, 255);
    } else {
        qzGL_Disable(GL_LINE_SMOOTH);
        qzGL_Disable(GL_BLEND);
        sendColour(lastColor, AlphaValue);
    }
}

// Stores the general alpha and puts it in use at once. The two setters below only store theirs
// until the matching SYS_Use... call.
void SYS_SetTransparencyFactor(float percent) { AlphaValue1 = AlphaValue = alphaFromPercent(percent); }
void SYS_SetSelectTransparencyFactor(float percent) { AlphaValue2 = alphaFromPercent(percent); }
void SYS_SetSPTransparencyFactor(float percent) { AlphaValue3 = alphaFromPercent(percent); }
uint8_t SYS_UseTransparencyFactor() { return AlphaValue = AlphaValue1; }
uint8_t SYS_UseSelectTransparencyFactor() { return AlphaValue = AlphaValue2; }
void SYS_UseSPTransparencyFactor() { AlphaValue = AlphaValue3; }
float SYS_GetTransparencyFactor() { return AlphaValue; }
float SYS_GetSelectTransparencyFactor() { return AlphaValue2; }

// ---- Depth, lighting and offsets ----

void SYS_ZMask(unsigned char write)
{
    // Outside a 3D pass the masks stay as they are.
    if (!SYS_3DReady() || !inPass()) return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (write) {
        qzGL_Disable(GL_BLEND);
        qzGL_Disable(GL_ALPHA_TEST);
    } else {
        // Translucent drawing blends and leaves the depth buffer alone, so that it does not hide
        // what is drawn behind it later.
        qzGL_Enable(GL_BLEND);
        qzGL_Enable(GL_ALPHA_TEST);
    }
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void SYS_ZBuffer(short on)
{
    if (on) qzGL_Enable(GL_DEPTH_TEST);
    else qzGL_Disable(GL_DEPTH_TEST);
}

short SYS_3DSetRenderMethod(short mode)
{
    // Recordings keep the lighting each of their draws needs.
    RecordableCall recordable;
    if (!SYS_3DReady() || mode <= 0 || mode > 9) return 0;
    // Modes 1, 7, 8 and 9 are drawn unlit, 2 to 6 lit. Anything outside 1 to 9 was refused above.
    if (mode == 1 || mode >= 7) qzGL_Disable(GL_LIGHTING);
    else qzGL_Enable(GL_LIGHTING);
    return 1;
}

short SYS_3DSetWireframeDepth(short, const Pt3D& offset, bool apply)
{
    if (!SYS_3DReady()) return 0;
    // A call with apply false takes back an earlier one with the same offset: z 0.5 moves by +0.5,
    // then by -0.5. The current matrix must not have been changed in between.
    const double k = apply ? 1 : -1;
    glTranslated(k * offset.x, k * offset.y, k * offset.z);
    return 1;
}

// ---- Line width and style ----

short SYS_3D_SetLineWidth(short width)
{
    // The request is remembered even without a context, but the answer is then 0 and not the
    // previous width.
    const short previous = static_lastLineWidth;
    static_lastLineWidth = width;
    if (!contextReady()) return 0;
    // A width outside the implementation's range is an error (0 or less)
    // or silently clamped; send what it can draw.
    if (gWidthRange < 0) {
        // Starts at 1 so that a query that writes nothing still leaves a usable limit.
        GLfloat range[2] = {1, 1};
        glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
        gWidthRange = range[1];
    }
    GLfloat w = width < 1 ? 1.0f : static_cast<GLfloat>(width);
    // With a widest line of 10, requests for 12 and then 15 both become 10, so the second one does
    // not end the batch.
    if (gWidthRange >= 1 && w > gWidthRange) w = gWidthRange;
    // Every curve sets its width: only a change ends the line batch.
    if (w != gSentWidth) {
        // The queued lines belong to the old width and have to be drawn before it changes.
        flushLines();
        glLineWidth(w);
        gSentWidth = w;
    }
    return previous;
}

short SYS_3D_GetCurrentLineWidth() { return static_lastLineWidth; }

short SYS_3D_SetLineStyle(short style)
{
    if (!contextReady()) return 0;
    // Only style 1 is stippled; every other style is solid. The stipple pattern is not set here.
    const int stipple = style == 1 ? 1 : 0;
    if (stipple != gSentStipple) {
        flushLines();
        if (stipple) glEnable(GL_LINE_STIPPLE);
        else glDisable(GL_LINE_STIPPLE);
        gSentStipple = stipple;
    }
    return 1;
}

// Width 1 and no stipple are what OpenGL gives a new context, so the cache matches it without
// sending anything.
void gl_layer::resetLineState()
{
    gSentWidth = 1;
    gSentStipple = 0;
    gWidthRange = -1;
}

void gl_layer::lineState(float* width, int* stipple)
{
    *width = gSentWidth;
    *stipple = gSentStipple;
}

// Sends a state without asking for the context or flushing the batch, so the caller must have seen
// to both. The width is not clamped here, so it should be one that lineState gave. The width
// reported by SYS_3D_GetCurrentLineWidth does not follow.
void gl_layer::setLineState(float width, int stipple)
{
    if (width != gSentWidth) {
        glLineWidth(width);
        gSentWidth = width;
    }
    if (stipple != gSentStipple) {
        if (stipple) glEnable(GL_LINE_STIPPLE);
        else glDisable(GL_LINE_STIPPLE);
        gSentStipple = stipple;
    }
}

// ---- Matrices and clip planes ----

void SYS_PushMatrix()
{
    if (SYS_3DReady()) glPushMatrix();
}

void SYS_PopMatrix()
{
    if (SYS_3DReady()) glPopMatrix();
}

void SYS_SetMatrixMode(int m)
{
    // Any nonzero value selects the modelview matrix, 0 the projection.
    if (SYS_3DReady()) glMatrixMode(m != 0 ? GL_MODELVIEW : GL_PROJECTION);
}

short SYS_ClipPlaneIsEnabled(int i) { return validPlane(i) && glIsEnabled(GL_CLIP_PLANE0 + i) ? 1 : 0; }

void SYS_enableClipPlane(int i)
{
    if (validPlane(i)) glEnable(GL_CLIP_PLANE0 + i);
}

void SYS_disableClipPlane(int i)
{
    if (validPlane(i)) glDisable(GL_CLIP_PLANE0 + i);
}

short SYS_GetMaxClipPlanes()
{
    if (!SYS_3DReady()) return 0;
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    return static_cast<short>(n);
}

// Fixed answers: neither function looks at its arguments or does any work.
short SYS_3DNewCamera(long*) { return 1; }
short SYS_3DMFWrite(short, FileNameSpec*, long*, short) { return 0; }

// ---- Stencil, culling, colour and depth masks ----

namespace {

GLenum stencilFunc(SysStencilFunc f)
{
    switch (f) {
    case SYS_STENCIL_NEVER: return GL_NEVER;
    case SYS_STENCIL_EQUAL: return GL_EQUAL;
    // Any value not listed passes the test, and in stencilOp below any value not listed keeps the
    // stencil, so an unknown one has no effect on the drawing.
    default: return GL_ALWAYS;
    }
}

GLenum stencilOp(SysStencilOp o)
{
    switch (o) {
    case SYS_STENCIL_INCR: return GL_INCR;
    case SYS_STENCIL_DECR: return GL_DECR;
    default: return GL_KEEP;
    }
}

// Answers the earlier state so that the caller can hand it back later to restore it. False also
// stands for no context.
bool setCapability(GLenum capability, bool on)
{
    if (!SYS_3DReady()) return false;
    const bool was = glIsEnabled(capability) == GL_TRUE;
    if (on && !was) glEnable(capability);
    else if (!on && was) glDisable(capability);
    return was;
}

} // namespace

void SYS_ClearStencil(int value)
{
    if (!SYS_3DReady()) return;
    // The value has to be set before glClear, which uses it. A scissor box in force limits the
    // clear to its rectangle.
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void SYS_StencilTest(bool on) { setCapability(GL_STENCIL_TEST, on); }

void SYS_StencilFunc(SysStencilFunc func, int ref, unsigned mask)
{
    if (SYS_3DReady()) glStencilFunc(stencilFunc(func), ref, mask);
}

void SYS_StencilOp(SysStencilOp fail, SysStencilOp depthFail, SysStencilOp pass)
{
    if (SYS_3DReady()) glStencilOp(stencilOp(fail), stencilOp(depthFail), stencilOp(pass));
}

void SYS_ColorMask(bool write)
{
    const GLboolean w = write ? GL_TRUE : GL_FALSE;
    if (SYS_3DReady()) glColorMask(w, w, w, w);
}

bool SYS_FaceCulling(bool on) { return setCapability(GL_CULL_FACE, on); }

void SYS_CullFrontFaces(bool front)
{
    if (SYS_3DReady()) glCullFace(front ? GL_FRONT : GL_BACK);
}

unsigned SYS_GetDepthFunc()
{
    if (!SYS_3DReady()) return SYS_DEPTH_LESS;
    GLint f = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &f);
    // The answer is the GL constant itself, so it can go straight back into SYS_SetDepthFunc.
    return f != 0 ? static_cast<unsigned>(f) : SYS_DEPTH_LESS;
}

void SYS_SetDepthFunc(unsigned func)
{
    if (SYS_3DReady()) glDepthFunc(static_cast<GLenum>(func));
}

bool SYS_GetDepthMask()
{
    if (!SYS_3DReady()) return true;
    GLboolean w = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &w);
    return w == GL_TRUE;
}

void SYS_SetDepthMask(bool write)
{
    if (SYS_3DReady()) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

bool SYS_Blending(bool on)
{
    const bool was = setCapability(GL_BLEND, on);
    // The gate is asked again because a false from setCapability may mean either that blending was
    // off or that there is no context. The blend function is not part of what the answer lets a
    // caller restore.
    if (on && SYS_3DReady()) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return was;
}

bool SYS_Lighting(bool on) { return setCapability(GL_LIGHTING, on); }

void SYS_Set3DColorF(float red, float green, float blue)
{
    if (!SYS_3DReady()) return;
    // Three components set the alpha to 1, whatever AlphaValue holds.
    glColor3f(red, green, blue);
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 and so 128. Values outside 0 to 1 are
    // clamped.
    auto byte = [](float c) { return static_cast<uint8_t>(c <= 0 ? 0 : c >= 1 ? 255 : c * 255.0f + 0.5f); };
    lastColor = RGB8{byte(red), byte(green), byte(blue)};
}

void SYS_DrawQuad(const Pt3D corners[4], const Pt3D& normal)
{
    if (!SYS_3DReady() || corners == nullptr) return;
    glBegin(GL_QUADS);
    glNormal3d(normal.x, normal.y, normal.z);
    for (int i = 0; i < 4; ++i)
        glVertex3f(static_cast<GLfloat>(corners[i].x), static_cast<GLfloat>(corners[i].y),
                   static_cast<GLfloat>(corners[i].z));
    glEnd();
}

namespace {

// The scissor state that SYS_BeginBoxScissor found, for SYS_EndBoxScissor.
bool gScissorSet = false;
bool gScissorWasOn = false;
GLint gScissorBox[4] = {0, 0, 0, 0};

} // namespace

// Projects the points to window pixels and limits drawing to the rectangle around them. None means
// no limit could be set and everything must be drawn, Empty that nothing would show, Set that
// SYS_EndBoxScissor must follow. Boxes do not nest: while one is set, another call answers None.
BoxScissor SYS_BeginBoxScissor(const Pt3D* points, int count)
{
    if (!SYS_3DReady() || gScissorSet || points == nullptr || count <= 0) return BoxScissor::None;
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (int k = 0; k < count; ++k) {
        const double p[4] = {points[k].x, points[k].y, points[k].z, 1};
        // Column-major matrices: eye = mv p, clip = pr eye.
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r) eye[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r] * p[3];
        for (int r = 0; r < 4; ++r)
            clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
        // A point level with the eye or behind it has no usable window position, so no rectangle
        // can be trusted to bound the box.
        if (!(clip[3] > 1e-12)) return BoxScissor::None;
        // In a viewport from 0, 800 wide, a ratio of 0.5 gives (0.5 + 1) x 0.5 x 800 = 600.
        const double wx = vp[0] + (clip[0] / clip[3] + 1) * 0.5 * vp[2];
        const double wy = vp[1] + (clip[1] / clip[3] + 1) * 0.5 * vp[3];
        x0 = std::min(x0, wx), x1 = std::max(x1, wx), y0 = std::min(y0, wy), y1 = std::max(y1, wy);
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return BoxScissor::None;
    if (x1 < vp[0] || y1 < vp[1] || x0 > vp[0] + vp[2] || y0 > vp[1] + vp[3]) return BoxScissor::Empty;
    // Clamping to the viewport before the cast keeps far-off coordinates within int. One pixel is
    // added on each side: 100.4 to 200.2 becomes 99 to 202.
    int left = static_cast<int>(std::floor(std::max<double>(x0, vp[0]))) - 1;
    int bottom = static_cast<int>(std::floor(std::max<double>(y0, vp[1]))) - 1;
    int right = static_cast<int>(std::ceil(std::min<double>(x1, vp[0] + vp[2]))) + 1;
    int top = static_cast<int>(std::ceil(std::min<double>(y1, vp[1] + vp[3]))) + 1;
    // Read before anything is changed, since SYS_EndBoxScissor puts back exactly this.
    gScissorWasOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, gScissorBox);
    if (gScissorWasOn) {
        // Within the scissor already in force.
        left = std::max(left, gScissorBox[0]);
        bottom = std::max(bottom, gScissorBox[1]);
        right = std::min(right, gScissorBox[0] + gScissorBox[2]);
        top = std::min(top, gScissorBox[1] + gScissorBox[3]);
    }
    // Leaves before the scissor is touched, so an Empty answer needs no SYS_EndBoxScissor.
    if (right <= left || top <= bottom) return BoxScissor::Empty;
    glScissor(left, bottom, right - left, top - bottom);
    if (!gScissorWasOn) glEnable(GL_SCISSOR_TEST);
    gScissorSet = true;
    return BoxScissor::Set;
}

void SYS_EndBoxScissor()
{
    // Without a box in force this does nothing, so it may be called after any answer.
    if (!gScissorSet || !SYS_3DReady()) return;
    glScissor(gScissorBox[0], gScissorBox[1], gScissorBox[2], gScissorBox[3]);
    if (!gScissorWasOn) glDisable(GL_SCISSOR_TEST);
    gScissorSet = false;
}
