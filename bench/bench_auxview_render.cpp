// A sheet of 8 photo-rendered drawing views, each of a grey box of its own
// seen from a corner in a frame of 2 x 2 inches, rendered through the views
// (AuxViewClass::RenderImage: the view's content gathered, a render world of
// its own, the picture or print image kept by the view) beside the same 8
// renders of the same boxes into plain render images of the same sizes (a
// world per render with the box, the neutral material, the display lights
// and a plain background, the images kept as the views keep theirs).
// - screen: 150 dpi, 300 x 300 pixels a view;
// - print: 600 dpi, 1200 x 1200 pixels a view.
// Each pass runs in a child process of its own, so that its peak memory is
// its own; the two sides take turns. Counters: the medians of both sides'
// milliseconds and peak memory growth (MB), and the ratios of the times and
// of the peaks. Each must stay within 1.2x.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "bench_bare_compare.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "render/display_lighting.h"
#include "render/render_image.h"
#include "render/render_install.h"
#include "render/render_material.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace {

constexpr int kViews = 8;
constexpr double kSide = 2.0; // inches of each view's frame
constexpr double kScreenDpi = 150, kPrintDpi = 600;
constexpr double kScale = 0.2;

// The sheet: 10 x 10 inches over 1000 x 1000 pixels, and the 8 views in
// two rows of four, each framing a box of 10 units of its own at a fifth.
struct Sheet {
    testing_support::TempHome home;
    EntListClass list;
    ViewClass sheet;
    AuxViewClass* views[kViews] = {};
    SolidClass* boxes[kViews] = {};

    Sheet()
    {
        SYS_SetAppPath(KESTRO_BENCH_RESOURCES "/");
        FILE_ResetFolderState();
        globals = new GlobalClass;
        SS = new InternationalString(std::vector<std::string>{});
        SS->LoadFile(KESTRO_SHIPPED_STRINGS);
        engine::setRegistryPath(KESTRO_BENCH_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        SHADER_SetFixFilePath(KESTRO_BENCH_RESOURCES "/RenderFix.ini");
        VIEW_InstallHooks();
        CURVE_InstallHooks();
        DRAWING_InstallHooks();
        SOLIDS_InstallHooks();
        RENDER_InstallHooks();
        GEI_InitFacetter(1);
        thelist = &list;
        sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        sheet.SetWinLimits(0, 0, 1000, 1000);
        sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(10, 10, 1000));
        curDrawView = curview = &sheet;
        for (int k = 0; k < kViews; ++k) {
            const double left = 0.4 + (k % 4) * 2.4, top = 9.5 - (k / 4) * 2.4;
            Pt3D corners[2] = {Pt3D(left, top, 0), Pt3D(left + kSide, top - kSide, 0)};
            auto* v = new AuxViewClass(&sheet, corners, 0);
            v->Scale(kScale);
            list.Insert(v);
            v->m_flags.SetSubType(AUXVIEW_Standard);
            v->view->MakeView(Pt3D(40, -30, 35), Pt3D(5, 5, 5), Pt3D(0, 0, 1));
            AUXVIEW_UpdateWindowFrame(v);
            v->shadeMode = 17;
            auto* s = new SolidClass();
            GEI_AssignBody(s, test_bodies::box(10, 10, 10), 0);
            // A grey part: the neutral material takes the entity colour.
            s->m_flags.pen.SetRGB(RGB8{170, 170, 170});
            s->m_flags.owningViewId = v->m_flags.id;
            list.Insert(s);
            LINK_AddPCLink(v, s, LINK_AUXVIEW_CHILD, 0, 1);
            views[k] = v;
            boxes[k] = s;
        }
    }
};

// The pixels of a view at a resolution.
unsigned sideAt(double dpi)
{
    return unsigned(kSide * dpi);
}

// Whether an image shows a box on its background: its middle differs from
// its corner.
bool showsBox(const qozRenderImage& image)
{
    RGB8 corner{0, 0, 0}, middle{0, 0, 0};
    image.GetRGB(1, 1, corner);
    image.GetRGB(image.Width() / 2, image.Height() / 2, middle);
    return !(corner == middle);
}

// The 8 views rendered through the drawing views; false when a view does
// not hold its picture or print image of the size asked.
bool throughTheViews(Sheet& s, bool print)
{
    globals->printing = print ? 1 : 0;
    bool whole = true;
    for (AuxViewClass* v : s.views) {
        v->imageResolution = kPrintDpi;
        v->RenderImage();
        if (print) {
            whole = whole && v->renderImage != nullptr && v->renderImage->Width() == sideAt(kPrintDpi) &&
                    showsBox(*v->renderImage);
        } else {
            whole = whole && v->image != nullptr && v->image->width == int(sideAt(kScreenDpi));
        }
    }
    globals->printing = 0;
    return whole;
}

// The same renders into plain images of the same sizes, kept.
bool intoPlainImages(Sheet& s, bool print, std::vector<std::unique_ptr<qozRenderImage>>& kept)
{
    const unsigned side = sideAt(print ? kPrintDpi : kScreenDpi);
    std::string materialFile;
    qozFolder(11, "", "", 1, 31).GetFullName("MiscPlain.kxm", materialFile);
    bool whole = true;
    for (int k = 0; k < kViews; ++k) {
        const ViewData& d = s.views[k]->view->data;
        qozRenderWorld world;
        world.ResetWorld();
        world._RenderMode = 3;
        world._Projection = 2;
        world._Eye = d.eyePt;
        world._Ref = d.refPt;
        world._Up = d.upPt;
        // The views show 2 inches at a fifth: 10 units across.
        world._OrthoFieldOfView = kSide / kScale;
        qozRenderMaterial material(materialFile.c_str());
        world.AddObject(s.boxes[k], nullptr, &material);
        curview = s.views[k]->view;
        LIGHT_SetLights(0);
        for (short i = 0; i < LIGHT_Qty; ++i)
            world.AddLight(LIGHT_Data[i], -1.0);
        qozShaderBGround background("plain");
        background.SetArg("colour", print ? RGB8{255, 255, 255} : RGB8{251, 252, 253});
        world.SetBackground(background);
        // The render settings a view's render takes.
        world._Settings->use_clip = 1;
        world._Settings->max_reflections = 5;
        world._Settings->sample_cutoff = 0.2;
        world._Settings->transparent_shadows = 1;
        world._FeatureFollow = 0;
        world._QuietRender = 1;
        world._ImgWidth = side;
        world._ImgHeight = side;
        auto image = std::make_unique<qozRenderImage>(side, side);
        whole = whole && image->IsValid() && world.RenderToImage(*image, nullptr) == 1 && showsBox(*image);
        kept.push_back(std::move(image));
        world.ResetWorld();
    }
    curview = &s.sheet;
    return whole;
}

struct Pass {
    double ms = -1, peakBytes = 0;
    bool whole = false;
};

// One pass in a child of its own: the sheet made, then the 8 renders timed,
// with the growth of the child's peak memory over them.
Pass passInChild(bool views, bool print)
{
    Pass out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Pass r;
        // The sheet and the images are left to the child's end: their
        // freeing is no part of the pass.
        auto* sheet = new Sheet;
        auto* kept = new std::vector<std::unique_ptr<qozRenderImage>>;
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        r.ms = bench::timeMs([&] {
            r.whole = views ? throughTheViews(*sheet, print) : intoPlainImages(*sheet, print, *kept);
        });
        ::getrusage(RUSAGE_SELF, &after);
        r.peakBytes = double(after.ru_maxrss - before.ru_maxrss) * 1024;
        const bool written = ::write(fds[1], &r, sizeof r) == ssize_t(sizeof r);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid > 0) {
        if (::read(fds[0], &out, sizeof out) != ssize_t(sizeof out)) out = Pass{};
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fds[0]);
    return out;
}

// Arg 0: the screen pictures; 1: the print images.
void BM_RenderedViewsSheet(benchmark::State& state)
{
    const bool print = state.range(0) != 0;
    std::vector<double> views, plain, ratios, viewsPeak, plainPeak, peakRatios;
    int turn = 0;
    for (auto _ : state) {
        Pass a, b;
        if (turn++ % 2 == 0) {
            a = passInChild(true, print);
            b = passInChild(false, print);
        } else {
            b = passInChild(false, print);
            a = passInChild(true, print);
        }
        if (!a.whole || !b.whole || a.ms < 0 || b.ms < 0) {
            state.SkipWithError(!a.whole ? "a view does not hold its image" : "a plain render failed");
            return;
        }
        views.push_back(a.ms);
        plain.push_back(b.ms);
        ratios.push_back(a.ms / b.ms);
        viewsPeak.push_back(a.peakBytes / (1024.0 * 1024.0));
        plainPeak.push_back(b.peakBytes / (1024.0 * 1024.0));
        peakRatios.push_back(b.peakBytes > 0 ? a.peakBytes / b.peakBytes : 0);
    }
    state.counters["views_ms"] = bench::median(views);
    state.counters["plain_ms"] = bench::median(plain);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["views_peak_MB"] = bench::median(viewsPeak);
    state.counters["plain_peak_MB"] = bench::median(plainPeak);
    state.counters["peak_ratio"] = bench::median(peakRatios);
    state.counters["pixels_a_view"] =
        double(sideAt(print ? kPrintDpi : kScreenDpi)) * sideAt(print ? kPrintDpi : kScreenDpi);
}
BENCHMARK(BM_RenderedViewsSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();
