// The frame of a 3-D repaint: the context of the window being drawn, the
// viewport and view window (the whole window, or a clip rectangle of it),
// the projection and camera of the view, lights, shading, the background
// and the user clip planes; and the copy of the finished frame into the
// window's 3D image.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "base/prefs.h"
#include "base/globals.h"
#include "display/gl_backend.h"
#include "display/gl_context.h"
#include "display/gl_drawing.h"
#include "display/gl_internal.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_hooks.h"
#include "host/port.h"
#include "host/windows.h"
#include "platform/input.h"
#include "platform/windows.h"

double gFore = 0, gAft = 0;
double minxPR = 0, minyPR = 0, maxxPR = 0, maxyPR = 0;

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr short kFailureBeep = 7;
// Render modes without display lights: hidden lines and the analysis pass.
constexpr short kHiddenMode = 7;
constexpr short kAnalysisMode = 9;

// Whether the context was made or its frame buffer remade at this begin.
short gNewContext = 0;
// The context: waiting for its first use, made, or tried without success
// (then 3-D drawing stays off for the run).
enum class LibState { Deferred, Started, Failed };
LibState gLibState = LibState::Deferred;
// The window being drawn and its size.
WindowRef lastWinPtr = nullptr;
int gWidth = 0;
int gHeight = 0;
// The window's scroll bars lie in strips this wide along its right and
// bottom edges; the frame never covers them.
int gBarStrip = 0;

short gUseClip = 0;
short clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;

struct ClipEquation {
    double equation[4] = {0, 0, 0, 0};
    int flag = -1; // -1 unused, 0 set
};
ClipEquation clippingEquations[6];

FrameHooks gHooks;

constexpr int kScrollBarStrip = 16;

void beep() { SYS_Beep(kFailureBeep); }

bool windowAlive(const void* window)
{
    for (short i = 0; i < kMaxWindowIds; ++i)
        if (windowptr[i] == window) return true;
    return false;
}

void resetEquations()
{
    for (ClipEquation& c : clippingEquations) c = ClipEquation();
}

// The rectangle of the window (top-left origin) that the frame shows: the
// clip rectangle within the window while one is set, else the window less
// its scroll-bar strips.
host::Rect frameArea()
{
    host::Rect whole{0, 0, std::max(0, gWidth - gBarStrip), std::max(0, gHeight - gBarStrip)};
    if (!gUseClip) return whole;
    return whole.intersect(host::Rect::normalised(clipX1, clipY1, clipX2, clipY2));
}

void setFixedState()
{
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat specular[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 25);
    const GLfloat diffuse[4] = {0.2f, 0.2f, 0.2f, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glLineStipple(1, 0x0F0F);
    // Faces lie a little behind the curves drawn on them (edges, curves on
    // a face's plane), so those show whole rather than half hidden.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
}

// The view window (in view coordinates) and the viewport.
void setViewport(ViewClass* view, double& xmin, double& ymin, double& xmax, double& ymax)
{
    const int w = gWidth, h = gHeight;
    if (!gUseClip) {
        minxPR = 0, minyPR = 0, maxxPR = 1, maxyPR = 1;
        double z = 0;
        view->WinToView(0.0, 0.0, &xmin, &ymax, &z);
        view->WinToView(double(w), double(h), &xmax, &ymin, &z);
        glViewport(0, 0, w, h);
        return;
    }
    const ViewData& d = view->data;
    xmin = d.viewMin.x, ymin = d.viewMin.y, xmax = d.viewMax.x, ymax = d.viewMax.y;
    const int x1 = clipX1, y1 = clipY1, x2 = clipX2, y2 = clipY2;
    const double dx = x2 - x1, dy = y2 - y1;
    const int x1c = std::max(x1, 0), y1c = std::max(y1, 0);
    const int x2c = std::min(x2, w - 1), y2c = std::min(y2, h - 1);
    if (dx != 0 && dy != 0) {
        minxPR = (x1c - x1) / dx;
        minyPR = (y2 - y2c) / dy;
        maxxPR = 1 - (x2 - x2c) / dx;
        maxyPR = 1 - (y1c - y1) / dy;
    }
    if (dx == 0 || dy == 0 || x1c > w || y1c > h || x1c > x2 || x2 < 0 || y1c > y2 || y2 < 0) {
        glViewport(0, 0, 1, 1);
        return;
    }
    const double bw = xmax - xmin, bh = ymax - ymin;
    xmin += bw * minxPR;
    ymin += bh * minyPR;
    xmax -= bw * (x2 - x2c) / dx;
    ymax -= bh * (y1c - y1) / dy;
    glViewport(x1c, h - y2c, x2c - x1c, y2c - y1c);
}

void setCamera(ViewClass* view, double xmin, double ymin, double xmax, double ymax)
{
    const bool perspective = view->Perspective();
    Pt3D eye, centre;
    VIEW_GetEyePtAndLimits(view, eye, centre, gFore, gAft, 0, perspective ? 1 : 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (perspective) {
        const double fovy = view->ZoomFieldOfView(0) * kRadiansToDegrees * 1.02;
        const double aspect = ymax != ymin ? (xmax - xmin) / (ymax - ymin) : 1;
        gluPerspective(fovy, aspect, gFore, gAft);
        // Aim so that the centre of the view window lies on the line of
        // sight.
        Pt3D a, b;
        view->ViewToMod((xmin + xmax) / 2, (ymin + ymax) / 2, 0, &a.x, &a.y, &a.z);
        Pt3D ref = view->data.refPt;
        view->ModToView(1, &ref);
        view->ViewToMod(ref.x, ref.y, 0, &b.x, &b.y, &b.z);
        eye = eye + (a - b);
        centre = centre + (a - b);
    } else {
        glOrtho(xmin, xmax, ymin, ymax, gFore, gAft);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Pt3D& up = view->data.upPt;
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}

// Without display lights from the render world, one white light from
// above, left of and behind the eye: faces that meet the line of sight at
// the same angle (the three of a box seen from a corner) still differ.
void headLight()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat position[4] = {-0.25f, 0.45f, 1, 0};
    const GLfloat diffuse[4] = {0.75f, 0.75f, 0.75f, 1};
    const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1};
    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glEnable(GL_LIGHT0);
    glPopMatrix();
}

void paintBackground(ViewClass* view)
{
    if (view->data.inDrawingView != 0) return;
    // A sheet is paper of the background's first colour (white by default),
    // as on the 2-D road, under its drawing and the shaded content of its
    // views: neither the gradient nor the picture.
    const ViewUpcalls& up = VIEW_Upcalls();
    const bool sheet = up.sheetViews != nullptr && up.sheetViews() != 0;
    const RGB8 first = PREFS_Background();
    const bool gradient = !sheet && PREFS_GradientEnabled();
    const RGB8 second = gradient ? PREFS_Background2() : first;
    glClearColor(first.red / 255.0f, first.green / 255.0f, first.blue / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    short picture = 0;
    if (!sheet && gHooks.drawBackgroundImage != nullptr) {
        const double saved[4] = {minxPR, minyPR, maxxPR, maxyPR};
        minxPR = 0, minyPR = 0, maxxPR = 1, maxyPR = 1;
        picture = gHooks.drawBackgroundImage();
        minxPR = saved[0], minyPR = saved[1], maxxPR = saved[2], maxyPR = saved[3];
    }
    if (picture == 0 && gradient)
        DrawGradientBackground(first, second);
    // The 2-D drawing of the previous frame lies over the image in the
    // window's overlay: a full frame starts it afresh.
    if (lastWinPtr != nullptr && lastWinPtr->hasDrawingLayers()) lastWinPtr->port().clearLayer(frameArea());
}

void enableClipPlanes()
{
    const bool use = RenderOptions != nullptr && RenderOptions->useClipPlanes;
    for (int i = 0; i < 6; ++i) {
        if (use && clippingEquations[i].flag != -1) {
            glClipPlane(GL_CLIP_PLANE0 + i, clippingEquations[i].equation);
            glEnable(GL_CLIP_PLANE0 + i);
        } else {
            glDisable(GL_CLIP_PLANE0 + i);
        }
    }
}

} // namespace

FrameHooks& SYS_3DFrameHooks() { return gHooks; }

short SYS_3DLibInit(ViewClass*)
{
    if (globals == nullptr) return 0;
    // The context (the OpenGL driver, its code generator and threads) costs
    // most of the start's memory and a good part of its time: it waits for
    // the first frame that needs it.
    gLibState = LibState::Deferred;
    globals->gl3DAvailable = 1;
    resetEquations();
    return 1;
}

short SYS_3DLibStart(ViewClass* view)
{
    if (globals == nullptr) return 0;
    if (gLibState == LibState::Started) return globals->gl3DAvailable;
    if (gLibState == LibState::Failed) return globals->gl3DAvailable = 0;
    globals->gl3DAvailable = 0;
    gLibState = LibState::Failed;
    if (view != nullptr && gl_context::available()) {
        SYS_3DSetContextProbe(gl_context::current, gl_context::procAddress);
        // The frame's drawing calls need the library flag while it is tried.
        globals->gl3DAvailable = 1;
        const short ok = Init3DDraw(view, 16);
        if (ok) End3DDraw();
        globals->gl3DAvailable = ok ? 1 : 0;
        if (ok) gLibState = LibState::Started;
    }
    resetEquations();
    return globals->gl3DAvailable;
}

bool SYS_3DLibStarted() { return gLibState == LibState::Started; }

short SYS_3DLibExit()
{
    // Kept drawing lives in the contexts' shared objects, which go now.
    VIEW_DropKeptPasses();
    ++gl_layer::contextEpoch;
    gl_context::releaseAll();
    lastWinPtr = nullptr;
    gLibState = LibState::Deferred;
    return 1;
}

short SYS_3DRepaint(short code, ViewClass* view, short mode)
{
    if (globals == nullptr || globals->gl3DAvailable == 0) return 0;
    if (code == 1) {
        // The first 3-D frame makes the context.
        if (gLibState != LibState::Started && SYS_3DLibStart(view) == 0) return 0;
        return Init3DDraw(view, mode);
    }
    if (code == 2) End3DDraw();
    return 1;
}

short Init3DDraw(ViewClass* view, short mode)
{
    if (globals == nullptr || view == nullptr) return 0;
    WindowRef window = SYS_GetCurrentWindowRef();
    // Contexts of closed windows go; a window made later at the same
    // address gets a fresh one.
    gl_context::sweep(windowAlive);
    if (window == nullptr) {
        beep();
        return 0;
    }
    const host::Port& port = window->port();
    bool fresh = false;
    if (!gl_context::bind(window, port.width(), port.height(), &fresh)) {
        beep();
        beep();
        return 0;
    }
    if (fresh) gNewContext = 1;
    // The drawing layer learns of the windows' contexts once: they share
    // their objects, the layer's buffers included.
    if (gl_layer::contextProbe != gl_context::current) SYS_3DSetContextProbe(gl_context::current, gl_context::procAddress);
    lastWinPtr = window;
    gWidth = port.width();
    gHeight = port.height();
    gBarStrip = GetWinControl(window) != nullptr ? kScrollBarStrip : 0;
    setFixedState();

    const ViewData& d = view->data;
    EyeDir = d.refPt - d.eyePt;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    setViewport(view, xmin, ymin, xmax, ymax);
    setCamera(view, xmin, ymin, xmax, ymax);

    if (mode != kHiddenMode && mode != kAnalysisMode) {
        if (gHooks.setLights != nullptr) gHooks.setLights(1);
        else headLight();
    }
    glShadeModel(mode == 2 || mode == kHiddenMode ? GL_FLAT : GL_SMOOTH);
    const bool phong = mode == 5 || mode == 6;
    const GLfloat specular[4] = {phong ? 1.0f : 0.0f, phong ? 1.0f : 0.0f, phong ? 1.0f : 0.0f, phong ? 1.0f : 0.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, phong ? 25.0f : 0.0f);

    paintBackground(view);

    glPointSize(3);
    glLineWidth(1);
    glDisable(GL_LINE_STIPPLE);
    gl_layer::resetLineState();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    SetAntiAlias(0);
    enableClipPlanes();
    return 1;
}

void End3DDraw()
{
    if (lastWinPtr == nullptr || !windowAlive(lastWinPtr) || !gl_context::current()) return;
    // What the line batch holds is drawn first.
    SYS_3DReady();
    const host::Rect r = frameArea();
    if (r.empty()) {
        gNewContext = 0;
        return;
    }
    // Straight into the window's image where the rows can be turned over as
    // they are read, else through rows of our own.
    const bool inPlace = lastWinPtr->fillViewImageRect(r, [&](uint8_t* topLeft, int rowPixels) {
        return gl_context::readPixelsTopDown(r.left, r.top, r.width(), r.height(), gHeight, topLeft, rowPixels);
    });
    static std::vector<uint8_t> rows;
    if (!inPlace && gl_context::readPixels(r.left, r.top, r.width(), r.height(), gHeight, rows))
        lastWinPtr->setViewImageRectFromBottom(rows.data(), r);
    gNewContext = 0;
}

void SYS_Set3DWindowClip(short left, short top, short right, short bottom)
{
    if (left == -1) {
        gUseClip = 0;
        return;
    }
    clipX1 = left, clipY1 = top, clipX2 = right, clipY2 = bottom;
    gUseClip = 1;
}

void SYS_SetClipEquation(long index, const double* equation, short status)
{
    // The equations are kept also while no context is current (the first
    // frame of a window binds its context later): the frame loads them.
    const bool current = gl_context::current();
    if (status == 0) {
        resetEquations();
        if (!current) return;
        for (int i = 0; i < 6; ++i) {
            glClipPlane(GL_CLIP_PLANE0 + i, clippingEquations[i].equation);
            glDisable(GL_CLIP_PLANE0 + i);
        }
        return;
    }
    if (index < 0 || index > 5 || equation == nullptr) return;
    ClipEquation& c = clippingEquations[index];
    std::copy(equation, equation + 4, c.equation);
    c.flag = 0;
    if (current) glClipPlane(GL_CLIP_PLANE0 + static_cast<GLenum>(index), c.equation);
}

void SYS_DeleteList(EntData*) {}

void DrawGradientBackground(RGB8 top, RGB8 bottom)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glPushAttrib(0xFFFFF);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3ub(bottom.red, bottom.green, bottom.blue);
    glVertex2d(0, 0);
    glVertex2d(1, 0);
    glColor3ub(top.red, top.green, top.blue);
    glVertex2d(1, 1);
    glVertex2d(0, 1);
    glEnd();
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

int SYS_3DContextCount() { return gl_context::contextCount(); }
int SYS_3DContextsMade() { return gl_context::contextsMade(); }
