// Opening documents of history surfaces.
//
// BM_OpenCompact: a document of 500 history surfaces in 100 chains of depth
// 5 (a ruled surface between two lines, then four offsets each of the one
// before), saved once compact (the bodies of the chains' last surfaces,
// which have parents and no children, are left out) and once in full. An
// iteration opens the compact document and brings every surface up
// (CheckDisplayStatus, as the first display does: the left-out bodies are
// rebuilt); in turn, the full document is opened, brought up alike, and the
// same last surfaces are regenerated once more. Counters: the medians of
// both (ms) and their ratio (at most 1 is the target).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/fileio.h"
#include "base/globals.h"
#include "base/last_tool_options.h"
#include "base/prefs.h"
#include "display/drawing_size.h"
#include "display/view.h"
#include "document/document_file.h"
#include "document/document_stream.h"
#include "document/export_flavour.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/core/pen_styles.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds chains of linked surfaces, saves them to two temporary files and times how long each
// takes to load and bring up. startUp() must run first, since Document works through the globals
// and preferences it creates. Document then puts its own lists, layers and plane behind the global
// pointers, so one may exist at a time. In each iteration load() replaces the list's contents from
// a file and bringUp() visits the surfaces read, and the median of the collected times goes into
// the counters.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

UserPrefs* gPrefs = nullptr;

void startUp()
{
    // A repeated call returns at once, so the hooks, tables and preferences are set up once per
    // process.
    static bool done = false;
    if (done) return;
    done = true;
    VIEW_InstallHooks();
    DOC_InstallDocumentStreams();
    CURVE_InstallHooks();
    SURF_InstallHooks();
    CP_Init();
    STORE_InitDefault();
    if (globals == nullptr) globals = new GlobalClass;
    InitStyleManager();
    LINK_InitLinkEngine();
    LFM_InitTable();
    LAYER_Init();
    GEI_Init();
    ENT_State().linkRegenEnabled = 1;
    gPrefs = new UserPrefs();
    prefs = gPrefs;
    FILE_SetExportFlavor(kCurrentFlavour);
}

struct Document {
    EntListClass entities, views;
    LayerClass layers{1, nullptr};
    CPClass plane{1};
    DrawSizeProps size;
    std::string compact, full;

    Document()
    {
        // The globals must point here before the first entity is made, because the code below
        // inserts through thelist.
        thelist = &entities;
        viewlist = &views;
        layerlist = &layers;
        cp = &plane;
        globals->drawSizeProps = &size;
        for (int c = 0; c < 100; ++c) {
            // Ten chains to a row, 4 apart, each 2 wide, so neighbours keep a gap: chain 37 starts
            // at x = 28, y = 12.
            const double x = 4.0 * (c % 10), y = 4.0 * (c / 10);
            auto* a = new LineClass(Pt3D(x, y, 0), Pt3D(x + 2, y, 0));
            auto* b = new LineClass(Pt3D(x, y + 2, 1), Pt3D(x + 2, y + 2, 1));
            thelist->Insert(a);
            thelist->Insert(b);
            ASurfClass* s = SURFU_GetNewSurface(ASURF_RULED);
            s->m_flags.subType = ASURF_RULED;
            thelist->Insert(s);
            LINK_AddPCLink(a, s, LINK_RULED_SURF, 0, 1);
            LINK_AddPCLink(b, s, LINK_RULED_SURF, 0, 1);
            // Regenerated once both lines are linked as parents, for the ruled surface is built
            // from them.
            s->Regen();
            for (int k = 1; k < 5; ++k) {
                ASurfClass* o = SURFU_GetNewSurface(ASURF_OFFSET);
                o->m_flags.subType = ASURF_OFFSET;
                o->Block().R1 = 0.1;
                thelist->Insert(o);
                LINK_AddPCLink(s, o, LINK_SURFACE_OFFSET, 0, 1);
                o->Regen();
                // The new offset becomes the parent of the next one. After four rounds the chain
                // is 5 deep and its last surface alone has no surface child.
                s = o;
            }
        }
        // Both files are written from the same unchanged document; the compact setting is the
        // difference between them.
        compact = save(true);
        full = save(false);
    }
    ~Document()
    {
        std::remove(compact.c_str());
        std::remove(full.c_str());
        thelist->FreeList(1);
        thelist = viewlist = nullptr;
        layerlist = nullptr;
        cp = nullptr;
        globals->drawSizeProps = nullptr;
    }
    std::string save(bool compactFile)
    {
        // Set on every save, so neither call depends on what the one before left behind.
        gPrefs->fileGroup->current.CompactFile = compactFile;
        char name[] = "/tmp/kestro-bench-surfaces-XXXXXX";
        // mkstemp fills in the Xs and creates the file, which reserves the name. Its descriptor is
        // not used further: the file is opened again by path.
        close(mkstemp(name));
        FileStream file = FILEIO_open_file(2, 21, name, nullptr, true);
        // An empty path tells the benchmark that the save failed.
        if (file == nullptr || !FILEIO_writedatabase(nullptr, false, file, 2)) return std::string();
        return name;
    }
    bool load(const std::string& path)
    {
        // Without this the surfaces read would join those of the previous load. Callers start
        // their clock before load(), so freeing the old contents is part of both times.
        thelist->FreeList(1);
        // Passed to the open by address, so a value written there is what the read below receives.
        double version = 8.77;
        FileNameSpec spec(path);
        spec.stream = FILEIO_open_file(2, 20, path.c_str(), &version, true);
        FileFlags flags;
        return FILEIO_readdatabase(spec, 2, flags, version, kReadOpen, 1);
    }
    // Every surface brought up as a first display does; the last surfaces
    // of the chains (no children) returned.
    std::vector<ASurfClass*> bringUp(long* bodies)
    {
        std::vector<ASurfClass*> last;
        *bodies = 0;
        thelist->ForEachData([&](EntData* e) {
            ASurfClass* s = SURF_Cast(e);
            // Lines and other entities that are not surfaces are passed over; the return ends the
            // visit to this entity, not the walk.
            if (s == nullptr) return;
            s->CheckDisplayStatus();
            // Counted after CheckDisplayStatus, so a body rebuilt by that call is included.
            if (GEI_GetEntity(s) != nullptr) ++*bodies;
            if (LINK_CountLinks(s, LINK_DIR_CHILD, LINK_ALL) == 0) last.push_back(s);
        });
        return last;
    }
};

void BM_OpenCompact(benchmark::State& state)
{
    startUp();
    Document doc;
    if (doc.compact.empty() || doc.full.empty()) {
        state.SkipWithError("not saved");
        return;
    }
    std::vector<double> compactMs, fullMs;
    long compactBodies = 0, fullBodies = 0, compactRegens = 0, fullRegens = 0;
    // The two runs swap places each iteration so that neither always profits from going first.
    // Over 7 iterations the compact one leads 4 times.
    bool compactFirst = true;
    for (auto _ : state) {
        auto runCompact = [&] {
            // The regeneration counter keeps running, so a run's share is the difference. Like the
            // body counts, it is overwritten each time, and the counters show the last iteration.
            const long regens = SURF_RegenCount();
            const auto t0 = Clock::now();
            if (!doc.load(doc.compact)) state.SkipWithError("the compact document was not read");
            doc.bringUp(&compactBodies);
            compactMs.push_back(ms(t0));
            compactRegens = SURF_RegenCount() - regens;
        };
        auto runFull = [&] {
            const long regens = SURF_RegenCount();
            const auto t0 = Clock::now();
            if (!doc.load(doc.full)) state.SkipWithError("the full document was not read");
            // bringUp() is called once, before the loop; its result then supplies the 100 chain
            // ends to regenerate, all within the timed span.
            for (ASurfClass* s : doc.bringUp(&fullBodies)) s->Regen();
            fullMs.push_back(ms(t0));
            fullRegens = SURF_RegenCount() - regens;
        };
        if (compactFirst) runCompact(), runFull();
        else runFull(), runCompact();
        compactFirst = !compactFirst;
    }
    state.counters["compact_ms"] = median(compactMs);
    state.counters["full_plus_regen_ms"] = median(fullMs);
    state.counters["ratio"] = median(fullMs) > 0 ? median(compactMs) / median(fullMs) : 0;
    state.counters["compact_bodies"] = static_cast<double>(compactBodies);
    state.counters["full_bodies"] = static_cast<double>(fullBodies);
    state.counters["compact_regens"] = static_cast<double>(compactRegens);
    state.counters["full_regens"] = static_cast<double>(fullRegens);
}
// An odd number of iterations gives a true middle value, the fourth of seven. The time the library
// itself reports covers both runs together; the counters separate them.
BENCHMARK(BM_OpenCompact)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
