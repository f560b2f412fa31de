// The cost of a safe save (temporary file, flush to disk, rename, folder
// flush) against writing the same document straight over the file, for
// generated documents of 10,000 and 100,000 entities.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "document/backups.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"

namespace {

class GeneratedEntity : public EntData {
public:
    GeneratedEntity() { m_flags.SetType(ENT_POINT); }
};

bool writeGenerated(FileStream file, char, bool)
{
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next(), ++n)
        std::fprintf(file, "E %ld 0.123456789 1.23456789 12.3456789\n", n);
    return std::ferror(file) == 0 && std::fclose(file) == 0;
}

FileStream openPlain(char, char direction, const char* path, double*, bool)
{
    return std::fopen(path, direction == 21 ? "w+b" : "rb");
}

struct Document {
    explicit Document(long count)
    {
        thelist = new EntListClass;
        for (long i = 0; i < count; ++i) thelist->Insert(new GeneratedEntity);
        FILEIO_SetDocumentOpener(openPlain);
        FILECMD_Hooks().writeDocument = writeGenerated;
        folder = std::filesystem::temp_directory_path() / ("kestro-bench-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "Big.ke").string();
    }
    ~Document()
    {
        thelist->FreeList(1);
        delete thelist;
        thelist = nullptr;
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string path;
};

void BM_SafeSave(benchmark::State& state)
{
    Document doc(state.range(0));
    for (auto _ : state)
        if (!FILE_WriteDocumentSafely(doc.path, 2, false)) state.SkipWithError("save failed");
}

void BM_WriteInPlace(benchmark::State& state)
{
    Document doc(state.range(0));
    for (auto _ : state) writeGenerated(std::fopen(doc.path.c_str(), "w"), 2, false);
}

void BM_WriteInPlaceWithFsync(benchmark::State& state)
{
    Document doc(state.range(0));
    for (auto _ : state) {
        writeGenerated(std::fopen(doc.path.c_str(), "w"), 2, false);
        const int fd = ::open(doc.path.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
}

// A save of the document in the native binary form, and the auto-save
// backup of the same document (its backup name in the user's backup folder,
// the suspension scope, the same safe write): the backup must cost what a
// save costs.
void BM_SaveNativeBinary(benchmark::State& state)
{
    Document doc(state.range(0));
    FileNameSpec spec(doc.path);
    for (auto _ : state)
        if (FILE_WriteTheFile(spec, kNativeBinaryType, kWriteSave) != 1) state.SkipWithError("save failed");
}

void BM_AutoSaveBackup(benchmark::State& state)
{
    Document doc(state.range(0));
    ::setenv("XDG_DATA_HOME", (doc.folder / "data").c_str(), 1);
    for (auto _ : state) {
        FileNameSpec spec;
        if (!file_BkUpFileName("Big.ke", &spec) || FILE_WriteTheFile(spec, kNativeBinaryType, kWriteBackup) != 1)
            state.SkipWithError("backup failed");
    }
}

}  // namespace

BENCHMARK(BM_SaveNativeBinary)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSaveBackup)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteInPlace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteInPlaceWithFsync)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
