// The shortcut store: building it at start-up (KB_Init with the factory
// table, from 45 palettes of 20 items, against the same with a tenth of the
// commands) and the look-up of a typed key (in the full table against a
// table of 50 commands).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/keyboard.h"
#include "commands/palette.h"

namespace {

struct Setup {
    InternationalString strings;
    std::vector<PopUpClass*> palettes;
    std::string tenthTable;
    Setup()
    {
        static char home[] = "/tmp/bench_shortcuts.XXXXXX";
        if (mkdtemp(home) != nullptr)
            setenv("XDG_DATA_HOME", home, 1);
        globals = new GlobalClass;
        strings.LoadFile(KESTRO_SHIPPED_STRINGS);
        SS = &strings;
        // The first tenth of the fixed commands.
        tenthTable = std::string(home) + "/tenth.txt";
        std::ifstream in(std::string(SYS_QueryInstallFolder(nullptr, 0)) + "resources/shortcuts/factory_shortcuts.txt");
        std::ofstream out(tenthTable);
        int rows = 0;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#' && rows++ < 22)
                out << line << "\n";
    }
    void makePalettes(short items)
    {
        for (PopUpClass* p : palettes)
            delete p;
        palettes.clear();
        for (short id = 0; id < kPaletteSlots; ++id) {
            auto* p = new PopUpClass(2, POPUP_PICTS, PopUpClass::OtherTools, 1, 0, 0);
            p->MenuId = static_cast<short>(300 + id);
            p->NameStr = p->InternalNameStr = "Palette " + std::to_string(id) + ":";
            p->SetGeometry1D(PopUpClass::OneColumn, 20, 20);
            for (short i = 0; i < items; ++i) {
                const std::string label = "Tool " + std::to_string(i);
                p->AddItemPict(1, label.c_str(), "A tool of the palette", label.c_str());
            }
            _poparray[id] = p;
            palettes.push_back(p);
        }
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void init(benchmark::State& state, short items, const char* table)
{
    setup().makePalettes(items);
    KB_SetFactoryTableFile(table);
    for (auto _ : state) {
        KB_Init();
        benchmark::DoNotOptimize(kb->count);
        KB_CleanUp();
    }
    KB_Init();
    state.counters["commands"] = kb->count;
    KB_CleanUp();
}

void BM_InitFactoryTable(benchmark::State& state) { init(state, 20, nullptr); }
void BM_InitTenthOfTheCommands(benchmark::State& state) { init(state, 2, setup().tenthTable.c_str()); }

// The per-keystroke questions of the input loop: is the key bound, and the
// command of a key run (here a key that no command holds, so that nothing
// runs and the whole look-up is measured).
void lookup(benchmark::State& state, short items, const char* table)
{
    setup().makePalettes(items);
    KB_SetFactoryTableFile(table);
    KB_Init();
    for (auto _ : state) {
        benchmark::DoNotOptimize(KB_UniqueKey('K', 0, 0));
        benchmark::DoNotOptimize(KB_SearchChr('K'));
    }
    state.counters["commands"] = kb->count;
    KB_CleanUp();
}

void BM_KeyLookupFullTable(benchmark::State& state) { lookup(state, 20, nullptr); }

void BM_KeyLookup50Commands(benchmark::State& state)
{
    // 45 palettes of 1 item and 5 fixed commands.
    const std::string path = setup().tenthTable + ".five";
    std::ifstream in(setup().tenthTable);
    std::ofstream out(path);
    std::string line;
    for (int i = 0; i < 5 && std::getline(in, line); ++i)
        out << line << "\n";
    out.close();
    lookup(state, 1, path.c_str());
}

BENCHMARK(BM_InitFactoryTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitTenthOfTheCommands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyLookupFullTable);
BENCHMARK(BM_KeyLookup50Commands);

} // namespace

BENCHMARK_MAIN();
