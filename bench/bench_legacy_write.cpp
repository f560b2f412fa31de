// Writing generated documents of 10,000 and 100,000 lines on 20 layers as
// legacy drawings with the legacy writer, beside the record writing alone
// of the same lines (one line record each through the file buffer, no
// document walk, no attribute mapping). The writer should grow at most
// 11-fold between the two, stay within 1.5 times the record writing, and
// leave the document's entity count as it was.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/globals.h"
#include "bench_bare_compare.h"
#include "bench_legacy_document.h"
#include "bench_entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_write.h"
#include "support/import_state.h"
#include "support/settings_home.h"

namespace {

using bench_legacy::home;
using bench_legacy::kLayers;

std::string pathFor(const char* name)
{
    return bench_legacy::pathFor("write", name);
}

// The layered document with `count` lines spread over its layers.
struct Document : bench_legacy::LayeredDocument {
    explicit Document(long count)
    {
        for (long i = 0; i < count; ++i) {
            auto* l = new LineClass(Pt3D(i * 0.37, i * 1.1, 0), Pt3D(i * 0.37 + 10, i * 1.1 - 2.5, 0));
            l->SetLayerId(ids[size_t(i % kLayers)]);
            list.Insert(l);
        }
    }
    long count() const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) ++n;
        return n;
    }
};

// The same lines as records, straight through the file buffer.
double recordWriting(const std::string& path, long count)
{
    const auto t = bench::Clock::now();
    io_buf* w = nullptr;
    if (ioOpen(&w, path.c_str(), int(path.size()), kIoOpenWrite) != 1) return -1;
    for (long i = 0; i < count; ++i) {
        line l;
        l.hdr.layer = uint8_t(i % kLayers);
        l.hdr.id = uint32_t(i + 1);
        const double a[3] = {i * 0.37, i * 1.1, 0}, b[3] = {i * 0.37 + 10, i * 1.1 - 2.5, 0};
        for (int k = 0; k < 3; ++k) l.start[k] = a[k], l.end[k] = b[k];
        SARNIX_WriteRecord(w, kClassLine, &l, lineIO);
    }
    return ioClose(w) == 1 ? bench::msSince(t) : -1;
}

void BM_WriteDocument(benchmark::State& state)
{
    (void)home();
    const long count = state.range(0);
    Document doc(count);
    const long before = doc.count();
    const std::string ours = pathFor("ours.srx"), bare = pathFor("records.srx");
    std::vector<double> oursMs, bareMs, ratios;
    int turn = 0;
    for (auto _ : state) {
        double a = 0, b = 0;
        auto writer = [&] {
            const auto t = bench::Clock::now();
            return SARNIX_Write(FileNameSpec(ours), 2, nullptr, 0) == 1 ? bench::msSince(t) : -1.0;
        };
        if (turn++ % 2 == 0) {
            a = writer();
            b = recordWriting(bare, count);
        } else {
            b = recordWriting(bare, count);
            a = writer();
        }
        if (a < 0 || b < 0) {
            state.SkipWithError("a file could not be written");
            break;
        }
        oursMs.push_back(a);
        bareMs.push_back(b);
        ratios.push_back(a / b);
    }
    const long after = doc.count();
    std::remove(ours.c_str());
    std::remove(bare.c_str());
    if (after != before) state.SkipWithError("the document's entity count changed");
    state.counters["write_ms"] = bench::median(oursMs);
    state.counters["records_ms"] = bench::median(bareMs);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["entities_after"] = double(after);
}
BENCHMARK(BM_WriteDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
