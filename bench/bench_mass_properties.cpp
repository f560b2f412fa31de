// The mass properties dialog's speed.
//
// BM_OpenMassPropertiesDialog: the dialog built over 1,000 selected solids
// (boxes, cylinders, spheres and tori made through the kernel bridge, a
// quarter each) and started, so that it shows the combined object of all
// of them: each body is integrated once. Against it, in the same run and in
// alternating order, 1,000 bare OCCT volume integrations at 1e-13 on the
// same bodies. Counters: the medians of both (ms) and of their ratio.
#include <benchmark/benchmark.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "bench_solids_session.h"
#include "dialogs/mass_properties_dialog.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds 1,000 solids of four kinds and times two jobs over them: opening the mass properties
// dialog and integrating each body directly with OCCT. Each pass runs both jobs, swapping their
// order, and stores the two times and their ratio. The medians of those samples become the
// counters, so a single slow pass has little effect. The solids are made once, before timing
// starts, and are released before the globals.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The subtype, points and sizes are filled in before the GEI call, which makes the body from them.
// Kinds 0 to 2 are box, cylinder and sphere; any other value gives a torus.
std::unique_ptr<SolidClass> primitive(int kind, double x)
{
    auto s = std::make_unique<SolidClass>();
    const Pt3D at(x, 0, 0);
    switch (kind) {
    case 0:
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        s->AssignPts(&at, 1);
        s->data.values[0] = 2, s->data.values[1] = 3, s->data.values[2] = 4;
        GEI_BlockSolid(s.get());
        break;
    case 1: {
        s->m_flags.SetSubType(140);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D pts[2] = {at, at + Pt3D(0, 0, 5)};
        s->AssignPts(pts, 1);
        s->data.values[0] = 1.5, s->data.values[1] = 1, s->data.values[2] = 1.5, s->data.values[3] = 5;
        GEI_CylinderSolid(s.get());
        break;
    }
    case 2:
        s->m_flags.SetSubType(100);
        s->AssignPts(&at, 1);
        s->data.values[0] = 2;
        GEI_SphereSolid(s.get());
        break;
    default:
        s->m_flags.SetSubType(150);
        s->AssignPts(&at, 1);
        s->data.values[0] = 5, s->data.values[1] = 1.5;
        GEI_TorusSolid(s.get());
        break;
    }
    s->SetDensity(0.2836);
    return s;
}

void BM_OpenMassPropertiesDialog(benchmark::State& state)
{
    const bench::SolidsSession session;
    std::vector<std::unique_ptr<SolidClass>> owned;
    std::vector<SolidClass*> solids;
    for (int i = 0; i < 1000; ++i) {
        owned.push_back(primitive(i % 4, 20.0 * i));
        // Plain pointers for the dialog and the bare loop. They stay valid when `owned` grows,
        // since only the unique_ptrs move, not the solids.
        solids.push_back(owned.back().get());
    }
    std::vector<double> dialogMs, bareMs, ratios;
    double sink = 0;
    for (auto _ : state) {
        auto bare = [&] {
            const auto t0 = Clock::now();
            for (SolidClass* s : solids) {
                GProp_GProps props;
                BRepGProp::VolumeProperties(KERNEL_Shape(static_cast<BODY*>(GEI_GetEntity(s))), props, 1e-13);
                // With no density applied, OCCT's mass is the volume. Summing it into `sink` keeps
                // the result in use.
                sink += props.Mass();
            }
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        auto dialog = [&] {
            const auto t0 = Clock::now();
            // A new dialog for each pass, so nothing held in an earlier dialog object shortens
            // this one.
            qozMassProp3DDlgC d(solids, 0, 0);
            qozEventDlg start(EVT_DLG_INIT);
            d.SysDispatchEvent(&d, SYS_OID_DIALOG, start);
            sink += d.Current() != nullptr ? d.Current()->Volume(1) : 0;
            // The clock is read before `d` is destroyed, so closing the dialog is not counted.
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        double a = 0, b = 0;
        // One sample is added per pass, so passes 0, 2, 4 and 6 run the dialog first and 1, 3 and
        // 5 the bare loop. Neither job always gets the caches the other has warmed.
        if (dialogMs.size() % 2 == 0) {
            a = dialog();
            b = bare();
        } else {
            b = bare();
            a = dialog();
        }
        dialogMs.push_back(a);
        bareMs.push_back(b);
        ratios.push_back(a / b);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["dialog_ms"] = median(dialogMs);
    state.counters["bare_ms"] = median(bareMs);
    // The median of the ratios within each pass, which can differ from dialog_ms divided by
    // bare_ms.
    state.counters["ratio"] = median(ratios);
    owned.clear();
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}
// Seven is odd, so the median is the middle sample, index 3 after sorting.
BENCHMARK(BM_OpenMassPropertiesDialog)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
