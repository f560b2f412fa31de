// Writing and reading a million doubles through the typed records, in both
// forms, beside the plain stdio loops that do the same work.
#include "base/fileio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kCount = 1000000;

// The first call fills the vector and later calls return the same one. The fixed seed gives every
// case the same numbers, so their times can be compared.
const std::vector<double>& values()
{
    static const std::vector<double> numbers = [] {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
        std::vector<double> v(kCount);
        for (double& x : v) x = coordinate(random);
        return v;
    }();
    return numbers;
}

// kind 0: printf/scanf; kind -1: fwrite/fread; else the typed records.
// inRecord puts the text values inside a record (blank-separated).
void writeAll(FILE* file, int kind, bool inRecord)
{
    // Each pass overwrites the last from offset 0, so the file stays one pass long and BM_Write
    // can take its size from the final position.
    rewind(file);
    ASC_ResetDepth();
    if (inRecord) FILEIO_write_start(file, static_cast<char>(kind), "Values");
    for (double x : values()) {
        // Magnitudes stay within 1000, so the width of 26 is never exceeded and each value takes
        // 27 bytes with its newline, 27,000,000 a pass.
        if (kind == 0) fprintf(file, "%26.16lf\n", x);
        else if (kind == -1) fwrite(&x, sizeof x, 1, file);
        else FILEIO_write_double(file, static_cast<char>(kind), x);
    }
    if (inRecord) FILEIO_write_end(file, static_cast<char>(kind));
    // Empties the stdio buffer within the timed pass, so that the tail of the data is counted too.
    fflush(file);
}

// The kind and inRecord must match those given to writeAll, since they alone choose the calls made
// here; exactly kCount values are taken.
double readAll(FILE* file, int kind, bool inRecord)
{
    rewind(file);
    ASC_ResetDepth();
    if (inRecord) FILEIO_read_start(file, static_cast<char>(kind));
    double sum = 0;
    for (int i = 0; i < kCount; ++i) {
        double x = 0;
        if (kind == 0) {
            // A failed read adds 0 to the sum instead of stopping the pass.
            if (fscanf(file, "%lf", &x) != 1) x = 0;
        } else if (kind == -1) {
            if (fread(&x, sizeof x, 1, file) != 1) x = 0;
        } else {
            x = FILEIO_read_double(file, static_cast<char>(kind));
        }
        sum += x;
    }
    if (inRecord) FILEIO_read_end(file, static_cast<char>(kind));
    return sum;
}

void BM_Write(benchmark::State& state, int kind, bool inRecord)
{
    FILE* file = tmpfile();
    for (auto _ : state) writeAll(file, kind, inRecord);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetBytesProcessed(state.iterations() * ftell(file));
    fclose(file);
}

void BM_Read(benchmark::State& state, int kind, bool inRecord)
{
    FILE* file = tmpfile();
    writeAll(file, kind, inRecord);
    // Taken before the reads move the position: fscanf stops short of the last newline, so a later
    // ftell would give one byte less for the plain text.
    long bytes = ftell(file);
    for (auto _ : state) benchmark::DoNotOptimize(readAll(file, kind, inRecord));
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetBytesProcessed(state.iterations() * bytes);
    fclose(file);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Write, plain_fprintf, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, text_kind10, 10, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, text_kind10_in_record, 10, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, plain_fwrite, -1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, binary_kind11, 11, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, plain_fscanf, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, text_kind10, 10, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, text_kind10_in_record, 10, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, plain_fread, -1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, binary_kind11, 11, false)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
