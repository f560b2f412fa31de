// Writing and reading back legacy drawing files of line records through the
// descriptors and frames, and one long chunked spline, each beside a bare
// coder of the same compact numbers into one buffer and one fwrite (and back
// from one fread).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "exchange/legacy_records.h"
#include "support/settings_home.h"

namespace {

// The static is built on the first call and lives until the process ends, so both benchmarks share
// one settings home. They call this for that effect alone and drop the reference.
const testing_support::SettingsHome& home()
{
    static const testing_support::SettingsHome h;
    return h;
}

// The process id in the name keeps two runs at the same time from overwriting each other's files.
std::string pathFor(const char* name)
{
    return "/tmp/kestro-bench-legacy-" + std::to_string(::getpid()) + "-" + name;
}

// The record depends on i alone, so each run codes the same numbers. For i = 10 the line goes from
// (3.7, 11, 0) to (13.7, 8.5, 0).
line lineOf(long i)
{
    line l;
    // Two values share the style word: 1 in the low five bits and 2 above them, 65 in all.
    // bareLine takes them apart again with & 31 and >> 5.
    l.hdr.style = 1 | (2 << 5);
    l.hdr.colour = 3;
    l.hdr.layer = 1;
    l.hdr.id = uint32_t(i);
    const double a[3] = {i * 0.37, i * 1.1, 0}, b[3] = {i * 0.37 + 10, i * 1.1 - 2.5, 0};
    for (int k = 0; k < 3; ++k) {
        l.start[k] = a[k];
        l.end[k] = b[k];
    }
    return l;
}

// The bare coder: the same numbers of the same records.
struct Bare {
    std::vector<unsigned char> bytes;
    void integer(int32_t v)
    {
        unsigned char e[5];
        const int n = SARNIX_EncodeLong(v, e);
        // The encoder returns how many bytes it filled; the rest of e is uninitialised and must
        // stay out of the buffer.
        bytes.insert(bytes.end(), e, e + n);
    }
    void real(double v)
    {
        unsigned char e[9];
        const int n = SARNIX_EncodeReal(v, e);
        bytes.insert(bytes.end(), e, e + n);
    }
};

// The body is coded into a buffer of its own first, because its length in bytes goes in front of
// it and the numbers vary in size. A record is thus a zero, the length, eleven header integers,
// six reals and two zeros. bareDecode steps through these by count, so a change to the layout here
// must be made there too.
void bareLine(Bare& out, const line& l)
{
    Bare body;
    for (int32_t v : {l.hdr.style & 31, l.hdr.style >> 5, int(l.hdr.colour), 0, int(l.hdr.layer), 0,
                      int32_t(l.hdr.id), 0, 0, 0, 0})
        body.integer(v);
    for (double d : l.start) body.real(d);
    for (double d : l.end) body.real(d);
    body.integer(0);
    body.integer(0);
    out.integer(0);
    out.integer(int32_t(body.bytes.size()));
    out.bytes.insert(out.bytes.end(), body.bytes.begin(), body.bytes.end());
}

// Decodes every number of a buffer of records like the bare coder's.
double bareDecode(const std::vector<unsigned char>& bytes, long records)
{
    double sum = 0;
    size_t at = 0;
    for (long r = 0; r < records; ++r) {
        int32_t v;
        // Thirteen integers: the leading zero, the body length and the eleven of the header. The
        // length is decoded like the others but not used to skip.
        for (int k = 0; k < 13; ++k) at += size_t(SARNIX_DecodeLong(bytes.data() + at, bytes.size() - at, &v));
        double d;
        for (int k = 0; k < 6; ++k) {
            at += size_t(SARNIX_DecodeReal(bytes.data() + at, bytes.size() - at, &d));
            sum += d;
        }
        for (int k = 0; k < 2; ++k) at += size_t(SARNIX_DecodeLong(bytes.data() + at, bytes.size() - at, &v));
    }
    return sum;
}

// Each iteration takes four timings of its own with bench::Clock: records written, bare written,
// records read, bare read. The framework's own time covers all four together, so the counters
// carry the comparison.
void BM_LineRecords(benchmark::State& state)
{
    (void)home();
    const long count = state.range(0);
    std::vector<line> lines;
    // Built before the loop, so that making the records is in none of the timings.
    for (long i = 0; i < count; ++i) lines.push_back(lineOf(i));
    const std::string ours = pathFor("ours.srx"), bare = pathFor("bare.bin");
    std::vector<double> writeOurs, writeBare, readOurs, readBare;
    long bytes = 0;
    for (auto _ : state) {
        auto t = bench::Clock::now();
        io_buf* w = nullptr;
        if (ioOpen(&w, ours.c_str(), int(ours.size()), kIoOpenWrite) != 1) {
            state.SkipWithError("the file could not be opened");
            return;
        }
        for (line& l : lines) SARNIX_WriteRecord(w, kClassLine, &l, lineIO);
        ioClose(w);
        writeOurs.push_back(bench::msSince(t));

        t = bench::Clock::now();
        // Coding, buffer growth and file output all count towards the bare write, as the record
        // path also pays for its coding and output.
        Bare coder;
        for (const line& l : lines) bareLine(coder, l);
        std::FILE* f = std::fopen(bare.c_str(), "wb");
        std::fwrite(coder.bytes.data(), 1, coder.bytes.size(), f);
        std::fclose(f);
        writeBare.push_back(bench::msSince(t));
        bytes = long(coder.bytes.size());

        t = bench::Clock::now();
        io_buf* r = nullptr;
        if (ioOpen(&r, ours.c_str(), int(ours.size()), 0x43) != 1) {
            state.SkipWithError("the file could not be read");
            return;
        }
        int stop = 0;
        long read = 0;
        while (stop == 0) read += objRead(r, &stop) == kClassLine;
        ioClose(r);
        readOurs.push_back(bench::msSince(t));
        // A read that ended early would look fast, so a count that differs from the lines written
        // voids the result.
        if (read != count) {
            state.SkipWithError("records were lost");
            return;
        }

        t = bench::Clock::now();
        std::vector<unsigned char> in(coder.bytes.size());
        f = std::fopen(bare.c_str(), "rb");
        const size_t got = std::fread(in.data(), 1, in.size(), f);
        std::fclose(f);
        in.resize(got);
        // Without a use of the sum the compiler could drop the decoding that is being timed.
        benchmark::DoNotOptimize(bareDecode(in, count));
        readBare.push_back(bench::msSince(t));
    }
    std::remove(ours.c_str());
    std::remove(bare.c_str());
    state.counters["write_ms"] = bench::median(writeOurs);
    state.counters["bare_write_ms"] = bench::median(writeBare);
    state.counters["read_ms"] = bench::median(readOurs);
    state.counters["bare_read_ms"] = bench::median(readBare);
    state.counters["write_ratio"] = bench::median(writeOurs) / bench::median(writeBare);
    state.counters["read_ratio"] = bench::median(readOurs) / bench::median(readBare);
    // This is the size of the bare coder's output in units of 1e6 bytes, not that of the record
    // file.
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_LineRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Writing and reading back are timed as one figure here, for the records as for the bare coder.
void BM_LongSpline(benchmark::State& state)
{
    (void)home();
    const int n = int(state.range(0));
    vspline s;
    s.order = 4;
    s.count = s.room = n;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(i * 0.1);
        s.y.push_back(i * 0.37);
        s.z.push_back(-i * 1.7);
    }
    // A spline of order 4 with n points has n + 4 knots. They rise evenly from 0 to 1: for n =
    // 50000 the last is 50003 / 50003.
    for (int i = 0; i < n + 4; ++i) s.knots.push_back(double(i) / (n + 3));
    const std::string ours = pathFor("spline.srx"), bare = pathFor("spline.bin");
    std::vector<double> oursMs, bareMs;
    for (auto _ : state) {
        auto t = bench::Clock::now();
        io_buf* w = nullptr;
        if (ioOpen(&w, ours.c_str(), int(ours.size()), kIoOpenWrite) != 1) {
            state.SkipWithError("the file could not be opened");
            return;
        }
        SARNIX_WriteRecord(w, kClassSpline, &s, splineIO);
        ioClose(w);
        io_buf* r = nullptr;
        ioOpen(&r, ours.c_str(), int(ours.size()), 0x43);
        int stop = 0;
        if (objRead(r, &stop) != kClassSpline) {
            ioClose(r);
            state.SkipWithError("the spline was not read");
            return;
        }
        ioClose(r);
        oursMs.push_back(bench::msSince(t));

        t = bench::Clock::now();
        Bare coder;
        // Only the coordinates and knots are coded, with no header: for 50,000 points that is 3 *
        // 50,000 + 50,004 = 200,004 reals.
        for (const std::vector<double>* v : {&s.x, &s.y, &s.z, &s.knots})
            for (double d : *v) coder.real(d);
        std::FILE* f = std::fopen(bare.c_str(), "wb");
        std::fwrite(coder.bytes.data(), 1, coder.bytes.size(), f);
        std::fclose(f);
        std::vector<unsigned char> in(coder.bytes.size());
        f = std::fopen(bare.c_str(), "rb");
        in.resize(std::fread(in.data(), 1, in.size(), f));
        std::fclose(f);
        double sum = 0, d;
        // The buffer holds nothing but reals, so the loop runs to its end by bytes and needs no
        // count.
        for (size_t at = 0; at < in.size();) {
            at += size_t(SARNIX_DecodeReal(in.data() + at, in.size() - at, &d));
            sum += d;
        }
        benchmark::DoNotOptimize(sum);
        bareMs.push_back(bench::msSince(t));
    }
    std::remove(ours.c_str());
    std::remove(bare.c_str());
    state.counters["ours_ms"] = bench::median(oursMs);
    state.counters["bare_ms"] = bench::median(bareMs);
    state.counters["ratio"] = bench::median(oursMs) / bench::median(bareMs);
}
// The fixed five iterations give each median five samples.
BENCHMARK(BM_LongSpline)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
