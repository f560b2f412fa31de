// Redrawing a drawing window through OpenGL (llvmpipe where there is no
// GPU): a document of 100,000 two-point lines and a shaded body of 10,000
// facets, and one of 1,000,000 lines alone, repainted in Gouraud mode into
// the window's frame buffer and
// copied into the window's 3D image; the same document redrawn on the 2-D
// road, wireframe into the window's port; and a bare OpenGL program that
// clears a frame buffer of the same size in a context of its own, draws the
// same lines and facets from vertex buffer objects with one call each and
// reads the picture back as the window does (`bare`; `bareFinish` only
// finishes, the floor). The window draws its lines flat in whole draws
// with no flush between them; `barePieces` is the bare program drawing its
// lines in pieces of 8,192 ends with a flush after each, which on llvmpipe
// lets the rasteriser threads work while the next piece is set up. Before every frame, on every side, the view
// moves (a pan to one side and back in turn), as when a user drags it, so
// that no frame is a repeat of the one before. (The window's pass of plain
// lines alone is drawn again from its recording under each frame's new
// matrices while its entities are compared; with the shaded body in it,
// each moved frame walks and draws the document.)
//
// The five take turns inside one run, in an order that turns round from
// one repetition to the next, each frame timed on its own, so that all meet
// the same load of a shared machine. The counters are the medians of each
// (milliseconds); `glOverBare`, `glOverBarePieces` and `glOverTwoD` the
// medians, over the repetitions, of the OpenGL redraw's time over the bare
// program's (both ways) and over the 2-D repaint's in the same repetition;
// the `OfMedians` counters the same ratios of the medians. The Time column
// is that of one repetition of all five.
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bench_entity.h"
#include "base/globals.h"
#include "base/math/facet.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "bench_bare_gl.h"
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
// The pan of each frame, in model units, to one side and back in turn.
constexpr float kPan = 7;

using BenchLine = BenchSegment;

// The lines: a grid of short strokes, 1000 a row, over the box 0..1000 x
// 0..lines / 1000.
std::vector<float> lineVertices(long lines)
{
    std::vector<float> v;
    v.reserve(size_t(lines) * 6);
    for (long i = 0; i < lines; ++i) {
        const float x = float(i % 1000), y = float(i / 1000);
        v.insert(v.end(), {x, y, 0, x + 0.8f, y + 0.5f, 0});
    }
    return v;
}

// A shaded strip of triangles under the lines, with their normals.
void facetArrays(long facets, std::vector<float>& vertices, std::vector<float>& normals)
{
    for (long i = 0; i < facets / 2; ++i) {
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
    explicit ShadedStrip(long facets)
    {
        m_flags.SetType(ENT_SOLID);
        facetArrays(facets, m_vertices, m_normals);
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

// The drawing window with the document and its view, as the program has
// them.
class DrawingWindow {
public:
    DrawingWindow(long lines, long facets) : m_rows(float(lines / 1000))
    {
        host::setClock(&m_clock);
        host::ScreenOptions options;
        options.sdlWindow = false;
        options.width = kWidth + 100;
        options.height = kHeight + 100;
        m_screen.open(options);
        platform::useScreen(&m_screen);
        globals = new GlobalClass;
        SYS_InitWindows();
        DSP_InstallDrawingHooks();
        m_window.kind = kDrawingWindowKind;
        m_window.left = 10, m_window.top = 30, m_window.right = 10 + kWidth, m_window.bottom = 30 + kHeight;
        SYS_CreateWindow(&m_window);
        SYS_SetCurrentWindow(m_window.id, 0);
        globals->curWindowId = m_window.id;

        thelist = &m_doc;
        const std::vector<float> strokes = lineVertices(lines);
        for (long i = 0; i < lines; ++i) {
            const float* p = &strokes[size_t(i) * 6];
            m_doc.Insert(new BenchLine(Pt3D(p[0], p[1], p[2]), Pt3D(p[3], p[4], p[5])));
        }
        if (facets > 0) m_doc.Insert(new ShadedStrip(facets));
        // As in a document: every entity knows its extents (made when it is
        // created), so the frame's depth range comes from the kept extents.
        for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next()) el->Data()->CalcExtents(17);
        m_view = std::make_unique<ViewClass>();
        m_view->MakeView(3, 0);
        m_view->SetWinLimits(0, 0, kWidth - 16, kHeight - 16);
        m_view->UpdateExtents(Pt3D(0, 0, -10), Pt3D(1000, m_rows, 10));
        ok = SYS_3DLibInit(m_view.get()) != 0;
    }
    ~DrawingWindow()
    {
        SYS_3DLibExit();
        m_doc.FreeList(1);
        thelist = nullptr;
        curview = nullptr;
        SYS_destroywindow(m_window.id);
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        host::setClock(nullptr);
    }
    // Gouraud shading through OpenGL, or the wireframe on the 2-D road,
    // the view panned by dx from its first place.
    void redraw(bool openGL, float dx)
    {
        m_view->UpdateExtents(Pt3D(dx, 0, -10), Pt3D(1000 + dx, m_rows, 10));
        m_view->Repaint(openGL ? 3 : 1, 1, 0, nullptr);
    }

    bool ok = false;

private:
    float m_rows;
    host::ManualClock m_clock;
    host::Screen m_screen;
    Window m_window;
    EntListClass m_doc;
    std::unique_ptr<ViewClass> m_view;
};


// The bare OpenGL program, in a context of its own; each frame makes it
// current and gives the window's context back after.
class BareProgram : public BenchBareGL {
public:
    BareProgram(long lines, long facetCount) : BenchBareGL(kWidth, kHeight), m_rows(float(lines / 1000))
    {
        if (!m_ready) return;
        const std::vector<float> strokes = lineVertices(lines);
        std::vector<float> facets, normals;
        facetArrays(facetCount, facets, normals);
        m_lineVertices = GLsizei(strokes.size() / 3);
        m_facetVertices = GLsizei(facets.size() / 3);
        m_buffers[0] = upload(strokes);
        m_buffers[1] = upload(facets);
        m_buffers[2] = upload(normals);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ok = true;
        giveBack();
    }
    // The box of the window's view, panned by dx, fitted as the window fits
    // it: its centre kept, grown to the aspect of the window's picture.
    void project(float dx)
    {
        const double aspect = double(kWidth - 16) / double(kHeight - 16);
        double w = 1000, h = m_rows;
        if (w < h * aspect) w = h * aspect;
        else h = w / aspect;
        const double cx = 500 + dx, cy = m_rows / 2;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
    }
    // One frame: read back as the window does, or only finished; the lines
    // in one call, or flat, in pieces of 8,192 ends with a flush after each.
    void frame(float dx, bool readBack, bool pieces = false)
    {
        makeCurrent();
        project(dx);
        drawLitTriangles(m_buffers[1], m_buffers[2], m_facetVertices);
        glDisable(GL_LIGHTING);
        glColor3ub(0, 0, 0);
        bind(m_buffers[0]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        if (pieces) {
            glShadeModel(GL_FLAT);
            for (GLsizei at = 0; at < m_lineVertices; at += 8192) {
                glDrawArrays(GL_LINES, at, std::min<GLsizei>(8192, m_lineVertices - at));
                glFlush();
            }
            glShadeModel(GL_SMOOTH);
        } else {
            glDrawArrays(GL_LINES, 0, m_lineVertices);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        bind(0);
        if (readBack) this->readBack(kWidth - 16, kHeight - 16);
        else glFinish();
        giveBack();
    }

    bool ok = false;

private:
    float m_rows;
    GLuint m_buffers[3] = {0, 0, 0};
    GLsizei m_lineVertices = 0, m_facetVertices = 0;
};

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    auto mid = v.begin() + long(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    if (v.size() % 2 != 0) return *mid;
    return (*mid + *std::max_element(v.begin(), mid)) / 2;
}

// The dark pixels of the frame buffer bound in the current context (none
// without one).
long inkedPixels()
{
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) return 0;
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth - 16, kHeight - 16, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    long dark = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) dark += pixels[i] < 60 ? 1 : 0;
    return dark;
}

void BM_Redraw(benchmark::State& state)
{
    const long lines = state.range(0), facets = state.range(1);
    DrawingWindow window(lines, facets);
    if (!window.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    // The window's context is current: the bare program keeps to its own.
    BareProgram bare(lines, facets);
    if (!bare.ok) {
        state.SkipWithError("no OpenGL for the bare program");
        return;
    }
    using Clock = std::chrono::steady_clock;
    enum Kind { kOpenGL, kTwoD, kBare, kBareFinish, kBarePieces, kKinds };
    // Each side pans on from its own last frame: every frame of each sees
    // the view moved.
    float pan[kKinds] = {0, 0, 0, 0, 0};
    auto moved = [&](int kind) { return pan[kind] = pan[kind] == 0 ? kPan : 0; };
    const std::function<void()> frames[kKinds] = {
        [&] { window.redraw(true, moved(kOpenGL)); }, [&] { window.redraw(false, moved(kTwoD)); },
        [&] { bare.frame(moved(kBare), true); }, [&] { bare.frame(moved(kBareFinish), false); },
        [&] { bare.frame(moved(kBarePieces), true, true); }};
    // A frame of each first: the window records its pass, the caches fill.
    // (The 2-D repaint leaves the recording as it is: the OpenGL frames
    // after it replay it.)
    for (const auto& f : frames) f();
    std::vector<double> times[kKinds], overBare, overBarePieces, overTwoD;
    size_t turn = 0;
    for (auto _ : state) {
        double t[kKinds];
        for (int k = 0; k < kKinds; ++k) {
            const int kind = int((turn + size_t(k)) % kKinds);
            const Clock::time_point start = Clock::now();
            frames[kind]();
            t[kind] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        ++turn;
        for (int k = 0; k < kKinds; ++k) times[k].push_back(t[k]);
        overBare.push_back(t[kOpenGL] / t[kBare]);
        overBarePieces.push_back(t[kOpenGL] / t[kBarePieces]);
        overTwoD.push_back(t[kOpenGL] / t[kTwoD]);
    }
    // The window's last frame, as it stands in its frame buffer, holds the
    // lines: a frame drawn into no context at all would time as nothing.
    window.redraw(true, 0);
    if (inkedPixels() < lines / 4) {
        state.SkipWithError("the window's frame shows no lines");
        return;
    }
    state.counters["gl"] = median(times[kOpenGL]);
    state.counters["twoD"] = median(times[kTwoD]);
    state.counters["bare"] = median(times[kBare]);
    state.counters["bareFinish"] = median(times[kBareFinish]);
    state.counters["barePieces"] = median(times[kBarePieces]);
    state.counters["glOverBare"] = median(overBare);
    state.counters["glOverBarePieces"] = median(overBarePieces);
    state.counters["glOverTwoD"] = median(overTwoD);
    state.counters["glOverBareOfMedians"] = median(times[kOpenGL]) / median(times[kBare]);
    state.counters["glOverTwoDOfMedians"] = median(times[kOpenGL]) / median(times[kTwoD]);
}
// 60 repetitions of the five frames, in one go; arguments: the lines and
// the facets.
BENCHMARK(BM_Redraw)->Args({100000, 10000})->Args({1000000, 0})->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
