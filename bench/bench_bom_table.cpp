// The bill-of-materials table over 10,000 and 100,000 lines, each carrying
// an attribute set of four fields (part, mass, quantity, item) of 100
// distinct items: making the table (gathering, counting, numbering and
// building its pieces) and rebuilding it, beside a bare grouping of the same
// records in a std::unordered_map. Each takes turns with the bare grouping
// inside one loop; the counters are both medians (ms) and `ratio`, the
// median of the table's time over the grouping's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "bench_bare_compare.h"
#include "drawing/attributes.h"
#include "drawing/bom_table.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"

namespace {

constexpr long kDistinctItems = 100;

class BomBenchWorld {
public:
    explicit BomBenchWorld(long parts)
    {
        globals = new GlobalClass;
        CURVE_InstallHooks();
        DRAWING_InstallHooks();
        thelist = &doc;
        definition.SetSetName("Parts");
        definition.Add("Part", ATT_KindString);
        definition.Add("Mass", ATT_KindFloat);
        definition.Add("Qty", ATT_KindQty);
        definition.Add("Item", ATT_KindIndex);
        for (long i = 0; i < parts; ++i) {
            const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
            auto* line = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.8, y + 0.5, 0));
            doc.Insert(line);
            auto* set = static_cast<AttributeClass*>(definition.Copy(Matrix4()));
            const long item = i % kDistinctItems;
            set->SetText(0, ("P-" + std::to_string(item)).c_str());
            set->SetValue(1, 0.5 * static_cast<double>(item));
            doc.Insert(set);
            LINK_AddPCLink(line, set, LINK_ATT_BOM, 0, 1);
            records.push_back({set->FieldText(0), set->Value(1)});
        }
    }
    ~BomBenchWorld()
    {
        doc.FreeList(1);
        thelist = nullptr;
        delete globals;
        globals = nullptr;
    }
    struct Record {
        std::string part;
        double mass;
    };
    EntListClass doc;
    AttributeClass definition;
    std::vector<Record> records;
};

double msSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The least the work can cost: every record grouped by its values in a
// hash map, counted, and numbered in the order first seen; its milliseconds.
double bareGrouping(const BomBenchWorld& world)
{
    const auto start = std::chrono::steady_clock::now();
    std::unordered_map<std::string, std::pair<long, long>> groups;
    long next = 1;
    for (const auto& r : world.records) {
        auto [it, added] = groups.try_emplace(r.part + '\t' + std::to_string(r.mass), 0, 0);
        if (added) it->second.second = next++;
        ++it->second.first;
    }
    benchmark::DoNotOptimize(groups);
    return msSince(start);
}

// Making the table, in turns with the bare grouping inside one loop.
void BM_BomMakeTable(benchmark::State& state)
{
    BomBenchWorld world(state.range(0));
    long rows = 0;
    bench::takeTurns(
        state, "table",
        [&] {
            qozList pieces;
            const auto start = std::chrono::steady_clock::now();
            AttributeClass* record = BOM_CreateBOMWith(&world.definition, Pt3D(0, 0, 0), BomLayout{}, pieces);
            const double ms = msSince(start);
            if (record == nullptr) return -1.0;
            rows = static_cast<long>(record->Value(record->fieldCount - ATT_LayoutValues + 3));
            for (long i = 0; i < pieces.Count(); ++i) delete static_cast<EntData*>(pieces.Data(i));
            world.doc.Remove(record);
            delete record;
            return ms;
        },
        "bare", [&] { return bareGrouping(world); }, "no table");
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BomMakeTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

// Rebuilding the table, in turns with the bare grouping inside one loop.
void BM_BomRebuild(benchmark::State& state)
{
    BomBenchWorld world(state.range(0));
    qozList pieces;
    AttributeClass* record = BOM_CreateBOMWith(&world.definition, Pt3D(0, 0, 0), BomLayout{}, pieces);
    if (record == nullptr) {
        state.SkipWithError("no table");
        return;
    }
    for (long i = 0; i < pieces.Count(); ++i) world.doc.Insert(static_cast<EntData*>(pieces.Data(i)));
    bench::takeTurns(
        state, "rebuild",
        [&] {
            const auto start = std::chrono::steady_clock::now();
            BOM_RegenBOM(record);
            return msSince(start);
        },
        "bare", [&] { return bareGrouping(world); }, "");
}
BENCHMARK(BM_BomRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
