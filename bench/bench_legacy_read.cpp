// Reading generated legacy drawings of 10,000 and 100,000 lines on 20
// layers into a document with the legacy reader, beside the bare path over
// the same file: the record reading alone, each line made, coloured and put
// on its layer by the same entity-creation calls, and one hand-over of the
// list to the document. The reader should grow linearly with the lines and
// stay within 1.5 times the bare path.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/globals.h"
#include "bench_bare_compare.h"
#include "bench_entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"
#include "exchange/entity_creation.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_tables.h"
#include "exchange/legacy_views.h"
#include "support/settings_home.h"

namespace {

constexpr int kLayers = 20;

const testing_support::SettingsHome& home()
{
    static const testing_support::SettingsHome h;
    return h;
}

std::string pathFor(const char* name)
{
    return "/tmp/kestro-bench-legacy-read-" + std::to_string(::getpid()) + "-" + name;
}

struct Document {
    EntListClass list;
    LayerClass layers{1};
    std::vector<uint16_t> ids;
    Document()
    {
        BENCH_StartDocument();
        if (globals == nullptr) globals = new GlobalClass;
        thelist = &list;
        layerlist = &layers;
        for (int i = 0; i < kLayers; ++i) ids.push_back(layers.AddLayerUser(("Layer " + std::to_string(i + 1)).c_str(), 0, 0));
    }
    ~Document()
    {
        layerlist = nullptr;
        list.FreeList(1);
        thelist = nullptr;
    }
};

// The stream up to the first object record, as the file is written below.
void readToObjects(io_buf* r)
{
    char* title = nullptr;
    srTitleIO2(&title, r);
    std::free(title);
    title = nullptr;
    int16_t words[4];
    int32_t v = 0;
    ioFormat(r, "4s i i i", words, &v, &v, &v);
    srTitleIO2(&title, r);
    std::free(title);
    ioFormat(r, "i", &v);
    srWPIOList(r, 0);
    ioFormat(r, "i", &v);
}

bool writeFile(const std::string& path, long count)
{
    Document doc;
    SARNIX_InstallReader();
    io_buf* w = nullptr;
    if (ioOpen(&w, path.c_str(), int(path.size()), kIoOpenWrite) != 1) return false;
    ioVersion(w, kClassFile, 12);
    char* title = const_cast<char*>("generated");
    srTitleIO2(&title, w);
    int16_t words[4] = {5, 45, 640, 480};
    int32_t zero = 0, one = 1, n = int32_t(count);
    ioFormat(w, "4s i i i", words, &zero, &zero, &one);
    char* model = const_cast<char*>("Model 1");
    srTitleIO2(&model, w);
    ioFormat(w, "i", &zero);
    srWPIOList(w, 1);
    ioFormat(w, "i", &n);
    for (long i = 0; i < count; ++i) {
        line l;
        l.hdr.style = 2 << 5;
        l.hdr.colour = uint8_t(1 + i % 7);
        l.hdr.layer = SARNIX_FileLayerIndex(w, doc.ids[size_t(i % kLayers)]);
        const double a[3] = {i * 0.37, i * 1.1, 0}, b[3] = {i * 0.37 + 10, i * 1.1 - 2.5, 0};
        for (int k = 0; k < 3; ++k) l.start[k] = a[k], l.end[k] = b[k];
        SARNIX_WriteRecord(w, kClassLine, &l, lineIO);
    }
    ioFormat(w, "i", &zero);
    return ioClose(w) == 1;
}

// The bare path's state: the exchange list and the layers by file index.
long gBareList = 0;
const std::vector<uint16_t>* gBareLayers = nullptr;

void bareLine(unsigned short classId, void* record, int)
{
    if (classId != kClassLine) return;
    const line& r = *static_cast<line*>(record);
    LineClass* l = nullptr;
    if (kx_Line(Pt3D(r.start[0], r.start[1], r.start[2]), Pt3D(r.end[0], r.end[1], r.end[2]), &l) != 0) return;
    kx_colorEntity(l, SARNIX_Colour(r.hdr.colour));
    kx_layerId(l, short((*gBareLayers)[r.hdr.layer % gBareLayers->size()]));
    kx_addEntity(gBareList, l);
}

double oursOnce(const std::string& path, long count)
{
    Document doc;
    const double ms = bench::timeMs([&] { SARNIX_Read(FileNameSpec(path), nullptr); });
    return doc.list.Count() == count ? ms : -1;
}

double bareOnce(const std::string& path, long count)
{
    Document doc;
    SarnixSectionHooks saved = SARNIX_SectionHooks();
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    const double ms = bench::timeMs([&] {
        kx_createEntityList(&gBareList);
        gBareLayers = &doc.ids;
        SARNIX_RecordHooks().recordRead = bareLine;
        io_buf* r = nullptr;
        if (ioOpen(&r, path.c_str(), int(path.size()), 0x43) != 1) return;
        readToObjects(r);
        int stop = 0;
        for (long i = 0; i < count && stop == 0; ++i) objRead(r, &stop);
        ioClose(r);
        kx_addToCurWindow(&gBareList, 1, 0);
        kx_destroyEntityList(gBareList);
    });
    SARNIX_SectionHooks() = saved;
    SARNIX_InstallReader();
    return doc.list.Count() == count ? ms : -1;
}

void BM_ReadLines(benchmark::State& state)
{
    (void)home();
    const long count = state.range(0);
    const std::string path = pathFor("lines.srx");
    if (!writeFile(path, count)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    bench::takeTurns(
        state, "reader", [&] { return oursOnce(path, count); }, "bare", [&] { return bareOnce(path, count); },
        "lines were lost");
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
