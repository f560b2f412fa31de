// Copy's two costs for a selection of 10,000 and 100,000 objects: writing
// the exchange buffer for the 2D product (a temporary file beside the buffer,
// flushed to disk and renamed over it) against copying the objects into the
// program's clipboard list. The 2D product's writer and the clipboard copy
// are not built yet, so both sides are stand-ins of their size: the buffer
// gets one text record per object, the clipboard one new object per
// selected object.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/edit_menu.h"
#include "base/file_system.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"

namespace {

class SelectedEntity : public EntData {
public:
    SelectedEntity()
    {
        m_flags.SetType(ENT_POINT);
        m_flags.selected = 1;
    }
};

struct Selection {
    explicit Selection(long count)
    {
        folder = std::filesystem::temp_directory_path() / ("kestro-bench-exchange-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        SYS_ResetFileState();
        thelist = new EntListClass;
        for (long i = 0; i < count; ++i) thelist->Insert(new SelectedEntity);
    }
    ~Selection()
    {
        thelist->FreeList(1);
        delete thelist;
        thelist = nullptr;
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

bool writeRecords(const std::string& path, std::string*)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next(), ++n)
        if (el->Data()->m_flags.selected != 0)
            std::fprintf(file, "LINE %ld 0.123456789 1.23456789 12.3456789 3.14159265\n", n);
    return std::ferror(file) == 0 && std::fclose(file) == 0;
}

void BM_ExchangeBufferWrite(benchmark::State& state)
{
    Selection selection(state.range(0));
    std::string why;
    for (auto _ : state)
        if (!EDITMENU_WriteBuffer(writeRecords, &why)) state.SkipWithError(why.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExchangeBufferWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ClipboardListCopy(benchmark::State& state)
{
    Selection selection(state.range(0));
    for (auto _ : state) {
        EntListClass clipboard;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.selected != 0) clipboard.Insert(new SelectedEntity);
        clipboard.FreeList(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipboardListCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
