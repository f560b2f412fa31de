// Redrawing a drawing window through OpenGL (llvmpipe where there is no
// GPU): a document of 100,000 two-point lines and a shaded body of 10,000
// facets, repainted in Gouraud mode into the window's frame buffer and
// copied into the window's 3D image (range 1); the same document redrawn
// on the 2-D road, wireframe into the window's port (range 0); beside it,
// in the same run, a bare
// OpenGL program clears a frame buffer of the same size and draws the same
// lines and facets from vertex buffer objects with one call each, then reads
// the picture back as the window does (and, for the floor, only finishes).
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/facet.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "display/gl/egl_offscreen.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr long kLines = 100000;
constexpr long kFacets = 10000;

class BenchLine : public EntData {
public:
    BenchLine(const Pt3D& a, const Pt3D& b)
    {
        m_flags.SetType(ENT_LINE);
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
};

// The lines: a 1000 x 100 grid of short strokes over the box 0..1000 x
// 0..100.
std::vector<float> lineVertices()
{
    std::vector<float> v;
    v.reserve(kLines * 6);
    for (long i = 0; i < kLines; ++i) {
        const float x = float(i % 1000), y = float(i / 1000);
        v.insert(v.end(), {x, y, 0, x + 0.8f, y + 0.5f, 0});
    }
    return v;
}

// A shaded strip of 10,000 triangles under the lines, with their normals.
void facetArrays(std::vector<float>& vertices, std::vector<float>& normals)
{
    for (long i = 0; i < kFacets / 2; ++i) {
        const float x = float(i % 100) * 10, y = float(i / 100) * 2;
        const float quad[6][3] = {{x, y, -1}, {x + 10, y, -1}, {x + 10, y + 2, -1},
                                  {x, y, -1}, {x + 10, y + 2, -1}, {x, y + 2, -1}};
        for (const auto& p : quad) {
            vertices.insert(vertices.end(), p, p + 3);
            normals.insert(normals.end(), {0, 0, 1});
        }
    }
}

class ShadedStrip : public EntData {
public:
    ShadedStrip()
    {
        m_flags.SetType(ENT_SOLID);
        facetArrays(m_vertices, m_normals);
    }
    void Draw(short) override
    {
        const RGB8 grey{170, 170, 190};
        SYS_Set3DColor(&grey);
        SYS_3DSetRenderMethod(3);
        SYS_DrawFacetPtr(long(m_vertices.size() / 3), m_vertices.data(), m_normals.data(), nullptr, 0, this);
    }

private:
    std::vector<float> m_vertices, m_normals;
};

struct Window : SysWindowRecord {};

void BM_WindowRedraw(benchmark::State& state)
{
    host::ManualClock clock;
    host::setClock(&clock);
    host::Screen screen;
    host::ScreenOptions options;
    options.sdlWindow = false;
    options.width = kWidth + 100;
    options.height = kHeight + 100;
    screen.open(options);
    platform::useScreen(&screen);
    globals = new GlobalClass;
    SYS_InitWindows();
    DSP_InstallDrawingHooks();
    Window window;
    window.kind = kDrawingWindowKind;
    window.left = 10, window.top = 30, window.right = 10 + kWidth, window.bottom = 30 + kHeight;
    SYS_CreateWindow(&window);
    SYS_SetCurrentWindow(window.id, 0);
    globals->curWindowId = window.id;

    EntListClass doc;
    thelist = &doc;
    const std::vector<float> lines = lineVertices();
    for (long i = 0; i < kLines; ++i) {
        const float* p = &lines[size_t(i) * 6];
        doc.Insert(new BenchLine(Pt3D(p[0], p[1], p[2]), Pt3D(p[3], p[4], p[5])));
    }
    doc.Insert(new ShadedStrip);
    // As in a document: every entity knows its extents (made when it is
    // created), so the frame's depth range comes from the kept extents.
    for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next()) el->Data()->CalcExtents(17);
    auto view = std::make_unique<ViewClass>();
    view->MakeView(3, 0);
    view->SetWinLimits(0, 0, kWidth - 16, kHeight - 16);
    view->UpdateExtents(Pt3D(0, 0, -10), Pt3D(1000, 100, 10));
    if (SYS_3DLibInit(view.get()) == 0) {
        state.SkipWithError("no OpenGL");
    } else {
        const short mode = state.range(0) != 0 ? 3 : 1;
        for (auto _ : state) view->Repaint(mode, 1, 0, nullptr);
    }
    SYS_3DLibExit();
    doc.FreeList(1);
    thelist = nullptr;
    curview = nullptr;
    SYS_destroywindow(window.id);
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
    host::setClock(nullptr);
}
BENCHMARK(BM_WindowRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

using gl_testing::proc;

// range(0): 1 reads the picture back, 0 only finishes.
void BM_BareOpenGL(benchmark::State& state)
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    if (!gl_testing::makeSurfacelessContext(display, context) || !gl_testing::makeFrameBuffer(kWidth, kHeight)) {
        state.SkipWithError("no OpenGL");
        return;
    }
    auto genBuffers = proc<PFNGLGENBUFFERSPROC>("glGenBuffers");
    auto bindBuffer = proc<PFNGLBINDBUFFERPROC>("glBindBuffer");
    auto bufferData = proc<PFNGLBUFFERDATAPROC>("glBufferData");

    const std::vector<float> lines = lineVertices();
    std::vector<float> facets, normals;
    facetArrays(facets, normals);
    GLuint buffers[3];
    genBuffers(3, buffers);
    bindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    bufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(float)), lines.data(), GL_STATIC_DRAW);
    bindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    bufferData(GL_ARRAY_BUFFER, GLsizeiptr(facets.size() * sizeof(float)), facets.data(), GL_STATIC_DRAW);
    bindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    bufferData(GL_ARRAY_BUFFER, GLsizeiptr(normals.size() * sizeof(float)), normals.data(), GL_STATIC_DRAW);

    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1000, -300, 400, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    std::vector<uint8_t> colours(lines.size() / 3 * 4, 0);
    const bool readBack = state.range(0) != 0;
    for (auto _ : state) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glColor3ub(170, 170, 190);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        bindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        bindBuffer(GL_ARRAY_BUFFER, buffers[2]);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(facets.size() / 3));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_LIGHTING);
        glColor3ub(0, 0, 0);
        bindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        if (state.range(0) == 2) {
            bindBuffer(GL_ARRAY_BUFFER, 0);
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
        }
        glDrawArrays(GL_LINES, 0, GLsizei(lines.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        bindBuffer(GL_ARRAY_BUFFER, 0);
        if (readBack) glReadPixels(0, 0, kWidth - 16, kHeight - 16, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        else glFinish();
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}
BENCHMARK(BM_BareOpenGL)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
