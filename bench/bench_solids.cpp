// The solids' speed.
//
// BM_SolidsRedraw: 1,000 solids of 100 faces (98-sided prisms made through
// the kernel bridge) in a drawing window of 1200 x 800, repainted shaded
// with their edges from their cached display data (facets, triangle cache,
// edge curves). Against it, in the same run and in alternating order, the
// bare OpenGL program drawing the same triangles and edge polylines from
// vertex buffers, one call each, and reading the picture back as the window
// does. Counters: the medians of both (ms) and of their ratio.
//
// BM_FaceBoxPick/<faces>: a box pick of faces over a solid of that many
// square faces (four edge curves each); the pick indexes the curves by face.
// BM_ReCalcNewEdges/<ids>: a feature's new edges against a parent holding
// as many edge ids. BM_SolidExtents: GetExtents on a solid of 100,000
// triangles whose facets do not change (counter: facet walks).
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "base/prefs.h"
#include "base/globals.h"
#include "bench_bare_compare.h"
#include "bench_bare_gl.h"
#include "bench_offscreen_window.h"
#include "display/entity_facets.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/prism_solid.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "host/clock.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

class SolidsWindow : public BenchOffscreenWindow {
public:
    SolidsWindow(int width, int height, int count)
        : BenchOffscreenWindow(width, height, [] {
              installShadedDrawing();
              CURVE_InstallHooks();
              SOLIDS_InstallHooks();
              layerlist = new LayerClass(1);
              RenderOptions = new RenderClass(false);
              // The colours of the preferences: a plain white background.
              plainWhiteBackground();
          })
    {
        isometricView(width, height);
        view->UpdateExtents(Pt3D(-200, -700, -2000), Pt3D(1500, 700, 2000));
        auto* first = new PrismClass(Pt3D(0, 0, 0), 10, 10, 20, 98);
        first->SetEdgeFaceIds(0);
        faces = static_cast<long>(first->data.faceIds.size());
        m_doc.Insert(first);
        for (int i = 1; i < count; ++i) {
            SolidClass* copy = nullptr;
            SOLIDU_CreateCopySolid(first, &copy);
            Matrix4 m;
            m.translate(30.0 * (i % 40), 30.0 * (i / 40), 0);
            m.Type(MAT_TYPE_TRANSLATION);
            copy->Modify(2, m, nullptr);
            m_doc.Insert(copy);
        }
        open3D();
    }
    void frame() { view->Repaint(4, 1, 0, nullptr); }
    // Every solid's triangles and edge polylines, as the bare program draws them.
    void gather(std::vector<float>& vertices, std::vector<float>& normals, std::vector<float>& lines)
    {
        for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next()) {
            auto* s = SOLID_Cast(el->Data());
            if (s == nullptr) continue;
            vertices.insert(vertices.end(), s->data.shading.vertices.begin(), s->data.shading.vertices.end());
            normals.insert(normals.end(), s->data.shading.normals.begin(), s->data.shading.normals.end());
            for (long i = 0; i < s->data.edgeCurves.Count(); ++i) {
                EntData* c = s->data.edgeCurves.At(i);
                std::vector<Pt3D> pts;
                if (c->NumDisplayPts() > 0)
                    for (long k = 0; k < c->NumDisplayPts(); ++k) pts.push_back(Pt3D(c->DisplayPts()[k]));
                else
                    for (long k = 0; k < c->GetNumDefPts(); ++k) pts.push_back(c->GetPts(k));
                for (size_t k = 0; k + 1 < pts.size(); ++k)
                    for (const Pt3D& p : {pts[k], pts[k + 1]}) {
                        lines.push_back(float(p.x));
                        lines.push_back(float(p.y));
                        lines.push_back(float(p.z));
                    }
            }
        }
    }

    long faces = 0;
};

class BareProgram : public BenchBareGL {
public:
    BareProgram(int width, int height, const std::vector<float>& vertices, const std::vector<float>& normals,
                const std::vector<float>& lines)
        : BenchBareGL(width, height)
    {
        if (!m_ready) return;
        m_triangles = GLsizei(vertices.size() / 3);
        m_lines = GLsizei(lines.size() / 3);
        m_buffers[0] = upload(vertices);
        m_buffers[1] = upload(normals);
        m_buffers[2] = upload(lines);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-200, 1500, -700, 700, -2000, 2000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-55, 1, 0, 0);
        glRotated(-45, 0, 0, 1);
        ok = true;
        giveBack();
    }
    void frame()
    {
        makeCurrent();
        drawLitTriangles(m_buffers[0], m_buffers[1], m_triangles);
        glDisable(GL_LIGHTING);
        glColor3ub(20, 20, 20);
        bind(m_buffers[2]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glDrawArrays(GL_LINES, 0, m_lines);
        endFrame();
    }
    bool ok = false;

private:
    GLuint m_buffers[3] = {0, 0, 0};
    GLsizei m_triangles = 0, m_lines = 0;
};

void BM_SolidsRedraw(benchmark::State& state)
{
    SolidsWindow window(1200, 800, 1000);
    if (!window.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    window.frame();  // facets, display curves and triangle caches made
    std::vector<float> vertices, normals, lines;
    window.gather(vertices, normals, lines);
    if (window.faces != 100 || vertices.empty() || lines.empty()) {
        state.SkipWithError("the prisms were not made");
        return;
    }
    BareProgram bare(1200, 800, vertices, normals, lines);
    if (!bench::framesAgainstBare(state, bare, [&] { window.frame(); }, "solids", "solidsOverBare")) return;
    state.counters["facesPerSolid"] = double(window.faces);
    state.counters["triangles"] = double(vertices.size() / 9);
    state.counters["edgeSegments"] = double(lines.size() / 6);
}
BENCHMARK(BM_SolidsRedraw)->Unit(benchmark::kMillisecond)->Iterations(15);

// A solid of `n` unit squares in a row of the XY plane: each face bounded by
// four line curves carrying its edge and face ids (shared edges between
// neighbours), and a body so that it can be picked.
struct GridSolid {
    explicit GridSolid(long n)
    {
        globals = new GlobalClass;
        GEI_Init();
        CURVE_InstallHooks();
        VIEW_InstallHooks();
        SOLIDS_InstallHooks();
        view.MakeView(3, 0);
        view.SetWinLimits(0, 0, 1000, 1000);
        const long side = long(std::ceil(std::sqrt(double(n))));
        view.UpdateExtents(Pt3D(-1, -1, -10), Pt3D(side + 1, side + 1, 10));
        curview = &view;
        solid.data.regenBusy = 1;  // the display data stand as made here
        long edge = 1;
        for (long f = 0; f < n; ++f) {
            const double x = double(f % side), y = double(f / side);
            solid.data.faceIds.push_back(f + 1);
            const Pt3D c[4] = {Pt3D(x, y, 0), Pt3D(x + 1, y, 0), Pt3D(x + 1, y + 1, 0), Pt3D(x, y + 1, 0)};
            for (int k = 0; k < 4; ++k) {
                auto* line = new LineClass(c[k], c[(k + 1) % 4]);
                line->Ids() = EdgeCurveIds{edge++, f + 1, 0};
                line->CalcExtents(17);
                solid.data.edgeCurves.Append(line);
            }
        }
    }
    ~GridSolid()
    {
        curview = nullptr;
        delete globals;
        globals = nullptr;
    }
    ViewClass view;
    SolidClass solid;
};

void BM_FaceBoxPick(benchmark::State& state)
{
    GridSolid grid(state.range(0));
    // A body to pick: any will do, the curves and face ids are the grid's.
    KERNEL_FeatureFields().blockData = [](EntData*, double sizes[3], Pt3D* centre) {
        sizes[0] = sizes[1] = sizes[2] = 1;
        *centre = Pt3D();
        return true;
    };
    GEI_BlockSolid(&grid.solid);
    SelectStruct request;
    request.pickParts = PICK_PART_FACES;
    Pt3D corners[2] = {Pt3D(-0.5, -0.5, 0), Pt3D(1e6, 1e6, 0)};
    curview->ModToView(2, corners);
    double box[4] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    std::vector<long> ids(2000, -1);
    long picked = 0;
    for (auto _ : state) {
        SelectInfoStruct result;
        result.partIds = ids.data();
        result.partCapacity = long(ids.size());
        grid.solid.SetSelectPIds(0, nullptr, 0);
        grid.solid.EntSelect(request, box, &result);
        picked = result.partCount;
    }
    state.counters["faces"] = double(state.range(0));
    state.counters["picked"] = double(picked);
    state.counters["usPerFace"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FaceBoxPick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReCalcNewEdges(benchmark::State& state)
{
    globals = new GlobalClass;
    const long n = state.range(0);
    SolidClass parent, feature;
    for (long i = 0; i < n; ++i) parent.data.edgeIds.push_back(i * 7 + 1);
    feature.data.edgeIds = parent.data.edgeIds;
    for (long i = 0; i < n / 10; ++i) feature.data.edgeIds.push_back(10 * n + i);
    LINK_AddPCLink(&parent, &feature, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    for (auto _ : state) SOLIDU_ReCalcNewEdges(&feature);
    state.counters["ids"] = double(n);
    state.counters["newIds"] = double(feature.data.newEdgeIds.size());
    state.counters["nsPerId"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    LINK_RemovePCLink(&parent, &feature);
    delete globals;
    globals = nullptr;
}
BENCHMARK(BM_ReCalcNewEdges)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SolidExtents(benchmark::State& state)
{
    globals = new GlobalClass;
    SolidClass s;
    s.data.regenBusy = 1;
    const long n = 224;  // 2 x 224 x 224 ~ 100,000 triangles
    s.ReallocSolid(1, 0, 0, 0);
    for (long j = 0; j <= n; ++j)
        for (long i = 0; i <= n; ++i) s.AddVertex(1, double(i), double(j), std::sin(i * 0.1) * std::cos(j * 0.1), nullptr);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) {
            const long a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            s.AddFacet(1, a, b, c, -1, 0, 0, 0, -1);
            s.AddFacet(1, a, c, d, -1, 0, 0, 0, -1);
        }
    const long walks = SolidClass::s_facetExtentWalks;
    for (auto _ : state) {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        s.GetExtents(0, &lo, &hi);
        benchmark::DoNotOptimize(hi);
    }
    state.counters["triangles"] = double(2 * n * n);
    state.counters["facetWalks"] = double(SolidClass::s_facetExtentWalks - walks);
    delete globals;
    globals = nullptr;
}
BENCHMARK(BM_SolidExtents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
