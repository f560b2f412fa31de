// The material editor's previews, timed in turns in the same run:
// - the local preview at 120 x 116 of each sample shape and of an object of
//   100,352 facets (the whole preview: the world emptied, the shape or the
//   object added, camera, background and lights set, the render) beside a
//   bare RenderToImage of the same scene already built in a world of its
//   own. Each must stay within 1.1x the bare render and under the half
//   second of the update countdown;
// - the scene preview of a document holding the same object at 400 x 300:
//   its first render at a quality (a full render) against the refinement
//   update of the previews that follow.
// Counters: the medians (ms) and their ratio.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench_grid_mesh.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "bench_bare_compare.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"
#include "render/dialogs/material_preview.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace {

constexpr long kGridSide = 224; // 2 x 224^2 = 100,352 triangles

// A grid of quads split into triangles over the square the preview camera
// sees (0 to 1.4 in x and y), one normal a vertex.
MeshClass* gridMesh()
{
    return BENCH_GridMesh(kGridSide, 1.4f, [](long, long) { return 0.3f; });
}

struct Setting {
    testing_support::TempHome home;
    EntListClass list;
    Setting()
    {
        if (globals == nullptr) globals = new GlobalClass;
        thelist = &list;
        engine::setRegistryPath(KESTRO_BENCH_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        SHADER_SetFixFilePath(KESTRO_BENCH_RESOURCES "/RenderFix.ini");
        ShaderMgr.Clear();
    }
    ~Setting()
    {
        list.FreeList(1);
        thelist = nullptr;
        ShaderMgr.Clear();
    }
};

std::unique_ptr<qozRenderMaterial> greenMaterial()
{
    auto m = std::make_unique<qozRenderMaterial>("");
    if (qozShader* colour = m->GetShader(SHADER_Color)) colour->SetArg("colour", RGB8{40, 180, 60});
    return m;
}

// The bare scene: what the preview builds, built once in a world of its own.
void buildBare(qozRenderWorld& world, int item, EntData* object, qozRenderMaterial* material,
               qozShaderBGround& background)
{
    world.ResetWorld();
    world._RenderMode = 1;
    world.SetViewProjection(2);
    const PreviewShape& shape = RMD_PreviewShape(item);
    if (object != nullptr) {
        world.AddObject(object, nullptr, material);
    } else {
        RMD_AddPreviewShape(world, shape, material);
    }
    world.SetViewCamera(shape.eye, shape.ref, shape.up);
    world.SetViewOrthoFieldOfView(shape.fieldOfView);
    RMD_AddDefaultPreviewLights(world);
    world._AllowSun = 0;
    background.SetArg("colour", RGB8{255, 255, 255});
    world.SetBackground(background);
}

// Items 0 to 4: the sample shapes; 5: the object of 100,352 facets.
void BM_LocalPreview(benchmark::State& state)
{
    const int item = int(state.range(0));
    Setting setting;
    EntData* object = nullptr;
    if (item == kPreviewShapeCount) {
        object = gridMesh();
        setting.list.Insert(object);
    }
    auto material = greenMaterial();
    RMD_MaterialPreview preview;
    qozRenderWorld bareWorld;
    qozShaderBGround background("plain");
    qozRenderImage bareImage(RMD_MaterialPreview::kWidth, RMD_MaterialPreview::kHeight);
    std::vector<double> ours, bare, ratios;
    auto oursTurn = [&] {
        const auto start = bench::Clock::now();
        const short done = preview.RenderLocal({material.get(), nullptr, object}, item, 1);
        return done != 0 ? bench::msSince(start) : -1.0;
    };
    auto bareTurn = [&] {
        buildBare(bareWorld, item, object, material.get(), background);
        const auto start = bench::Clock::now();
        const short done = bareWorld.RenderToImage(bareImage, nullptr);
        return done != 0 ? bench::msSince(start) : -1.0;
    };
    if (!bench::timeTurns(state, oursTurn, bareTurn, "a preview was not rendered", ours, bare, ratios))
        return;
    state.counters["preview_ms"] = bench::median(ours);
    state.counters["bare_ms"] = bench::median(bare);
    state.counters["ratio"] = bench::median(ratios);
    state.SetLabel(item == kPreviewShapeCount ? "object of 100,352 facets" : RMD_PreviewShape(item).english);
}
BENCHMARK(BM_LocalPreview)->DenseRange(0, kPreviewShapeCount)->Unit(benchmark::kMillisecond)->Iterations(40);

// The scene preview of a document of one object of 100,352 facets: the full
// render of the first preview of a quality against the refinement update
// of the next ones.
void BM_ScenePreview(benchmark::State& state)
{
    const bool refine = state.range(0) != 0;
    Setting setting;
    MeshClass* mesh = gridMesh();
    setting.list.Insert(mesh);
    qozRenderProps* props = nullptr;
    RENU_SetEntMaterial(mesh, *greenMaterial(), &props);
    qozRenderMaterial* target = props != nullptr ? props->GetMaterial() : nullptr;
    if (target == nullptr) {
        state.SkipWithError("the object has no material");
        return;
    }
    qozRenderWorld scene;
    qozRenderWorld* saved = REN2_pRenderWorld;
    REN2_pRenderWorld = &scene;
    qozRenderImage window(400, 300);
    RMD_MaterialPreview preview;
    // The Render command's full render, into an image in place of a window.
    preview.fullRender = [&](unsigned key) {
        scene.ResetWorld();
        scene._RenderMode = int32_t(key);
        scene.AddObject(mesh, nullptr, nullptr);
        return scene.RenderToImage(window, nullptr);
    };
    auto work = std::make_unique<qozRenderMaterial>(*target);
    if (qozShader* colour = work->GetShader(SHADER_Color)) colour->SetArg("colour", RGB8{200, 40, 40});
    const SceneLoan loan{target, work.get(), nullptr, nullptr, mesh};
    if (refine) preview.RenderScene(loan, 0);
    std::vector<double> times;
    for (auto _ : state) {
        if (!refine) scene.ClearIIR();
        const auto start = bench::Clock::now();
        preview.RenderScene(loan, 0);
        times.push_back(bench::msSince(start));
    }
    REN2_pRenderWorld = saved;
    state.counters["scene_ms"] = bench::median(times);
    state.SetLabel(refine ? "refinement update" : "first full render");
}
BENCHMARK(BM_ScenePreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
