// The clip planes' speed.
//
// BM_ClipPlaneFrames: shaded frames of 200 blocks in a drawing window of
// 1200 x 800 with 0, 1, 2, 3 and 6 clip planes, each cutting blocks and
// capping their cuts (for each block it cuts within the window, a plane
// clears the stencil over the cut's window box and draws the block twice
// and a slice). The frames of all plane counts are timed in the
// same run, in turn, so that the ratios to the frame without clip planes
// hold on a shared machine. Counters: ms_N, the median frame with N planes,
// and ratio_N, its ratio to the median frame without clip planes.
//
// Beside them, in the same rounds, the floor of the one-plane frame by bare
// OpenGL calls: the same 200 blocks and their edges in a frame buffer of the
// same size, one draw call a block, and with the plane each block's cut
// capped as the window caps it (over the cut's window box, every block
// lying in the window here: the stencil cleared, the block's back and
// front faces counted, the slice drawn where one is left). Counters:
// bare_ms_0 and bare_ms_1, bare_ratio_1 their ratio, and over_bare_1,
// ratio_1 over bare_ratio_1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_bare_gl.h"
#include "bench_offscreen_window.h"
#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/prefs.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_install.h"
#include "host/clock.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

class BlocksWindow : public BenchOffscreenWindow {
public:
    BlocksWindow(int width, int height, int count)
        : BenchOffscreenWindow(width, height, [] {
              installShadedDrawing();
              CURVE_InstallHooks();
              SOLIDS_InstallPrimitiveFields();
              SURF_InstallHooks();
              SOLIDS_InstallHooks();
              layerlist = new LayerClass(1);
              RenderOptions = new RenderClass(false);
              RenderOptions->useClipPlanes = true;
              plainWhiteBackground();
          })
    {
        isometricView(width, height);
        view->UpdateExtents(Pt3D(-100, -100, -200), Pt3D(800, 500, 200));
        for (int i = 0; i < count; ++i) {
            auto* s = new SolidClass();
            // One-point blocks (120), each on the middle of its bottom face.
            s->m_flags.SetSubType(120);
            s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
            const Pt3D c(40.0 * (i % 20), 40.0 * (i / 20), -15);
            s->AssignPts(&c, 1);
            s->data.values[0] = s->data.values[1] = s->data.values[2] = 30;
            GEI_BlockSolid(s);
            s->SetEdgeFaceIds(0);
            s->m_flags.pen.SetRGB(RGB8{200, 60, 60});
            m_doc.Insert(s);
        }
        // Six planes, each cutting every block a little higher; switched on
        // as the case asks.
        for (int i = 0; i < 6; ++i) {
            auto* plane = new SurfClass();
            plane->m_flags.subType = PSURF_PLANE;
            SurfStruct& p = plane->Plane();
            p.planeNormal = p.homeNormal = Pt3D(0.05 * i, 0.02 * i, 1).normal();
            GEOMU_AxisFromNormal(p.planeNormal, &p.planeXAxis, &p.planeYAxis);
            p.homeXAxis = p.planeXAxis, p.homeYAxis = p.planeYAxis;
            const Pt3D o(0, 0, 10.0 - 2 * i);
            plane->AssignPts(&o, 1);
            plane->setSectionColor(3, RGB8{40, 40, 220});
            planes.push_back(plane);
            m_doc.Insert(plane);
        }
        open3D();
    }
    void usePlanes(int n)
    {
        for (int i = 0; i < 6; ++i) planes[i]->Plane().clipOn = i < n ? 1 : 0;
    }
    // A frame drawn afresh: nothing kept from the last one is replayed (a
    // frame with clip planes never is).
    double frame()
    {
        VIEW_DropKeptPasses();
        return bench::timeMs([&] { view->Repaint(5, 1, 0, nullptr); });
    }

    std::vector<SurfClass*> planes;
};

// The bare program's blocks: 30 wide, bottoms' middles on a grid 40 apart
// at z -15, as the window's; the plane cuts them at z 10.
class BareBlocks : public BenchBareGL {
public:
    BareBlocks(int width, int height, int count) : BenchBareGL(width, height)
    {
        if (!m_ready) return;
        for (int i = 0; i < count; ++i) {
            const double x = 40.0 * (i % 20), y = 40.0 * (i / 20);
            m_boxes.push_back({x - 15, y - 15, -15, x + 15, y + 15, 15});
        }
        std::vector<float> vertices, normals, edges;
        for (const Box& b : m_boxes) addBox(b, vertices, normals, edges);
        m_buffers[0] = upload(vertices);
        m_buffers[1] = upload(normals);
        m_buffers[2] = upload(edges);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-600, 600, -400, 400, -2000, 2000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-50, 1, 0, 0);
        glTranslated(-380, -180, 0);
        double model[16], projection[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        // The plane z = 10 cuts each block in the square of its sides.
        for (const Box& b : m_boxes)
            m_windowBoxes.push_back(windowBox(Box{b.x0, b.y0, 10, b.x1, b.y1, 10}, model, projection));
        ok = true;
        giveBack();
    }
    double frame(bool plane)
    {
        return bench::timeMs([&] {
            makeCurrent();
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            const GLdouble equation[4] = {0, 0, -1, 10};
            glClipPlane(GL_CLIP_PLANE0, equation);
            if (plane) glEnable(GL_CLIP_PLANE0);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            bind(m_buffers[0]);
            glVertexPointer(3, GL_FLOAT, 0, nullptr);
            bind(m_buffers[1]);
            glNormalPointer(GL_FLOAT, 0, nullptr);
            glEnable(GL_LIGHTING);
            glColor3ub(200, 60, 60);
            for (size_t k = 0; k < m_boxes.size(); ++k) glDrawArrays(GL_TRIANGLES, GLint(36 * k), 36);
            glDisable(GL_LIGHTING);
            glDisableClientState(GL_NORMAL_ARRAY);
            bind(m_buffers[2]);
            glVertexPointer(3, GL_FLOAT, 0, nullptr);
            glColor3ub(0, 0, 0);
            for (size_t k = 0; k < m_boxes.size(); ++k) glDrawArrays(GL_LINES, GLint(24 * k), 24);
            if (plane) caps();
            glDisable(GL_CLIP_PLANE0);
            glDisableClientState(GL_VERTEX_ARRAY);
            bind(0);
            readBack(m_width, m_height);
            giveBack();
        });
    }

    bool ok = false;

private:
    struct Box {
        double x0, y0, z0, x1, y1, z1;
    };
    struct Rect {
        int x, y, w, h;
    };

    // Each block's cut capped over the cut's window box.
    void caps()
    {
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_STENCIL_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        bind(m_buffers[0]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        for (size_t k = 0; k < m_boxes.size(); ++k) {
            const Rect& r = m_windowBoxes[k];
            glScissor(r.x, r.y, r.w, r.h);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilFunc(GL_NEVER, 0, 0);
            glStencilOp(GL_INCR, GL_KEEP, GL_KEEP);
            glCullFace(GL_FRONT);
            glDrawArrays(GL_TRIANGLES, GLint(36 * k), 36);
            glStencilOp(GL_DECR, GL_KEEP, GL_KEEP);
            glCullFace(GL_BACK);
            glDrawArrays(GL_TRIANGLES, GLint(36 * k), 36);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilFunc(GL_EQUAL, 1, 1);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glDisable(GL_CLIP_PLANE0);
            glDisable(GL_CULL_FACE);
            glColor3ub(40, 40, 220);
            const Box& b = m_boxes[k];
            glBegin(GL_QUADS);
            glNormal3d(0, 0, 1);
            glVertex3d(b.x0 - 1000, b.y0 - 1000, 10);
            glVertex3d(b.x1 + 1000, b.y0 - 1000, 10);
            glVertex3d(b.x1 + 1000, b.y1 + 1000, 10);
            glVertex3d(b.x0 - 1000, b.y1 + 1000, 10);
            glEnd();
            glEnable(GL_CULL_FACE);
            glEnable(GL_CLIP_PLANE0);
        }
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDepthFunc(GL_LESS);
    }

    static void addBox(const Box& b, std::vector<float>& vertices, std::vector<float>& normals,
                       std::vector<float>& edges)
    {
        const double xs[2] = {b.x0, b.x1}, ys[2] = {b.y0, b.y1}, zs[2] = {b.z0, b.z1};
        auto corner = [&](int c) { return std::array<double, 3>{xs[c & 1], ys[(c >> 1) & 1], zs[(c >> 2) & 1]}; };
        // Each face's corners anticlockwise seen from outside, and its normal.
        static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        static const float faceNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
        for (int f = 0; f < 6; ++f)
            for (int t : {0, 1, 2, 0, 2, 3}) {
                const auto p = corner(faces[f][t]);
                for (int k = 0; k < 3; ++k) {
                    vertices.push_back(float(p[size_t(k)]));
                    normals.push_back(faceNormals[f][k]);
                }
            }
        static const int lines[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                         {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& l : lines)
            for (int c : l) {
                const auto p = corner(c);
                for (int k = 0; k < 3; ++k) edges.push_back(float(p[size_t(k)]));
            }
    }

    Rect windowBox(const Box& b, const double* model, const double* projection) const
    {
        double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
        for (int c = 0; c < 8; ++c) {
            const double p[4] = {c & 1 ? b.x1 : b.x0, c & 2 ? b.y1 : b.y0, c & 4 ? b.z1 : b.z0, 1};
            double eye[4] = {0, 0, 0, 0}, clip[4] = {0, 0, 0, 0};
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k) eye[r] += model[k * 4 + r] * p[k];
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k) clip[r] += projection[k * 4 + r] * eye[k];
            for (int a = 0; a < 2; ++a) {
                const double w = (clip[a] / clip[3] * 0.5 + 0.5) * (a == 0 ? m_width : m_height);
                lo[a] = std::min(lo[a], w);
                hi[a] = std::max(hi[a], w);
            }
        }
        const int x = std::max(0, int(std::floor(lo[0]))), y = std::max(0, int(std::floor(lo[1])));
        return {x, y, std::max(0, int(std::ceil(hi[0])) - x), std::max(0, int(std::ceil(hi[1])) - y)};
    }

    std::vector<Box> m_boxes;
    std::vector<Rect> m_windowBoxes;
    GLuint m_buffers[3] = {0, 0, 0};
};

// All plane counts in one run: each round draws a frame of every count in
// turn (once untimed, so that facets and caches are made outside the
// timing, then timed), so that all see the same machine.
void BM_ClipPlaneFrames(benchmark::State& state)
{
    BlocksWindow window(1200, 800, 200);
    if (!window.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    BareBlocks bare(1200, 800, 200);
    if (!bare.ok) {
        state.SkipWithError("no OpenGL context for the bare program");
        return;
    }
    const int counts[] = {0, 1, 2, 3, 6};
    std::map<int, std::vector<double>> frames;
    std::vector<double> bareFrames[2];
    for (auto _ : state) {
        for (int n : counts) {
            window.usePlanes(n);
            window.frame();
            frames[n].push_back(window.frame());
        }
        for (int n : {0, 1}) {
            bare.frame(n == 1);
            bareFrames[n].push_back(bare.frame(n == 1));
        }
    }
    const double base = bench::median(frames[0]);
    for (int n : counts) {
        const std::string key = std::to_string(n);
        state.counters["ms_" + key] = bench::median(frames[n]);
        if (n > 0) state.counters["ratio_" + key] = base > 0 ? bench::median(frames[n]) / base : 0;
    }
    const double bare0 = bench::median(bareFrames[0]), bare1 = bench::median(bareFrames[1]);
    state.counters["bare_ms_0"] = bare0;
    state.counters["bare_ms_1"] = bare1;
    const double bareRatio = bare0 > 0 ? bare1 / bare0 : 0;
    state.counters["bare_ratio_1"] = bareRatio;
    state.counters["over_bare_1"] = bareRatio > 0 && base > 0 ? bench::median(frames[1]) / base / bareRatio : 0;
}
// Fifteen rounds: a frame without planes takes a few milliseconds, which a
// burst of load on a shared machine can double.
BENCHMARK(BM_ClipPlaneFrames)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
