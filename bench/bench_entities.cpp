// Writing and reading blocks of simple entities (lines of two points) in the
// text and the binary form, for 10,000 and 100,000 entities, beside one
// fwrite of the same number of bytes and a floor for the writer: reading
// must grow linearly with the entity count; the text writer beside its
// floor by the standard library alone, the same bytes formatted by
// std::to_chars from a flat array of the numbers; the binary writer beside
// its floor by the standard library alone, the same bytes laid out by
// memcpy from heap objects of the entities' size and written by one fwrite.
// Besides, the records of a native binary block held in memory decoded on
// the calling thread alone and on up to eight threads.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/fileio.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"

namespace {

class BenchLine : public EntData {
public:
    BenchLine() { m_flags.SetType(ENT_LINE); }
};

EntListClass& sampleList(long count)
{
    static std::map<long, std::unique_ptr<EntListClass>> lists;
    auto& list = lists[count];
    if (!list) {
        list = std::make_unique<EntListClass>();
        for (long i = 0; i < count; ++i) {
            auto* line = new BenchLine();
            const Pt3D ends[] = {Pt3D(i * 0.5, 1.25, -3.0), Pt3D(i * 0.5 + 10.0, 7.5, 2.0)};
            line->AssignPts(ends, 2);
            list->Insert(line);
        }
    }
    return *list;
}

// The bytes of a written block, kept per (kind, count).
const std::string& sampleBytes(char kind, long count)
{
    static std::map<std::pair<char, long>, std::string> blocks;
    std::string& bytes = blocks[{kind, count}];
    if (bytes.empty()) {
        std::FILE* file = std::tmpfile();
        ASC_ResetDepth();
        ENTLIST_WriteEntities(file, kind, sampleList(count), 9);
        std::fflush(file);
        std::rewind(file);
        int c;
        while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<char>(c));
        std::fclose(file);
    }
    return bytes;
}

void registerKinds()
{
    static bool done = false;
    // The line's reader is the base entity's, which is plain: a block of
    // them may be read on several threads.
    if (!done) ENT_RegisterPlainKind(ENT_LINE, [] { return static_cast<EntData*>(new BenchLine()); });
    done = true;
}

void BM_WriteEntities(benchmark::State& state)
{
    const char kind = static_cast<char>(state.range(0));
    const long count = state.range(1);
    EntListClass& list = sampleList(count);
    std::FILE* file = std::tmpfile();
    for (auto _ : state) {
        std::rewind(file);
        ASC_ResetDepth();
        ENTLIST_WriteEntities(file, kind, list, 9);
        std::fflush(file);
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sampleBytes(kind, count).size()));
}

void BM_ReadEntities(benchmark::State& state)
{
    registerKinds();
    const char kind = static_cast<char>(state.range(0));
    const long count = state.range(1);
    const std::string& bytes = sampleBytes(kind, count);
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    for (auto _ : state) {
        std::rewind(file);
        ASC_ResetDepth();
        EntListClass list;
        if (!ENTLIST_ReadEntities(file, kind, list)) state.SkipWithError("read failed");
        state.PauseTiming();
        list.FreeList(1);
        state.ResumeTiming();
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The records of a native binary block (kind 2) in a stream held in memory,
// decoded into entities, on as many threads as the second argument allows
// (1: the calling thread alone). Only the decoding is timed: the stream is
// opened before and the entities freed after.
void BM_DecodeRecords(benchmark::State& state)
{
    registerKinds();
    const long count = state.range(0);
    const int threads = static_cast<int>(state.range(1));
    const std::string& bytes = sampleBytes(2, count);
    char path[] = "/tmp/kestro-bench-records-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    const int before = ENTLIST_SetReadThreads(threads);
    std::vector<std::unique_ptr<EntData>> read;
    for (auto _ : state) {
        FileStream file = FILEIO_OpenInMemory(path, false);
        if (file == nullptr) {
            state.SkipWithError("not opened");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const short done = ENTLIST_ReadEntityRecords(file, 2, read);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::fclose(file);
        if (!done || static_cast<long>(read.size()) != count) {
            state.SkipWithError("read failed");
            break;
        }
        state.counters["parts"] = ENTLIST_LastReadParts();
        read.clear();
    }
    ENTLIST_SetReadThreads(before);
    std::remove(path);
    state.SetItemsProcessed(state.iterations() * count);
}

// One fwrite of as many bytes as the block of that form and count.
void BM_FwriteSameBytes(benchmark::State& state)
{
    const std::string& bytes = sampleBytes(static_cast<char>(state.range(0)), state.range(1));
    std::FILE* file = std::tmpfile();
    for (auto _ : state) {
        std::rewind(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
    }
    std::fclose(file);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The least a block writer does on the same data: it walks the list as the
// writer walks it (the same read-ahead), reads each entity's flags and
// points, and copies that entity's share of the block's finished bytes
// straight into the stream's buffer (the same wider buffer the writer
// takes), as the writer's sinks put their fields there; when the buffer is
// full it hands the share over the ordinary way (fwrite_unlocked, which
// flushes). Nothing is formatted: a writer must at least read what it writes
// and put as many bytes into the stream.
void BM_WriterFloor(benchmark::State& state)
{
    const char kind = static_cast<char>(state.range(0));
    const long count = state.range(1);
    EntListClass& list = sampleList(count);
    const std::string& bytes = sampleBytes(kind, count);
    std::FILE* file = std::tmpfile();
    for (auto _ : state) {
        std::rewind(file);
        std::fputc(0, file);
        double touched = 0;
        long index = 0;
        size_t at = 0;
        {
            FILEIO_WideBuffer wide(file);
            fileio_BufferRoom room = fileio_TakeRoom(file);
            list.ForEachData(
                [&](EntData* entity) {
                    const Pt3D* points = entity->ReadPts();
                    touched += points[0].x + points[1].z + entity->m_flags.id + entity->m_flags.pen.GetWidth();
                    const size_t next = bytes.size() * static_cast<size_t>(++index) / static_cast<size_t>(count);
                    const size_t share = next - at;
                    if (room.at != nullptr && static_cast<size_t>(room.end - room.at) >= share) {
                        std::memcpy(room.at, bytes.data() + at, share);
                        room.at += share;
                    } else {
                        fileio_GiveBackRoom(file, room.at);
                        fwrite_unlocked(bytes.data() + at, 1, share, file);
                        room = fileio_TakeRoom(file);
                    }
                    at = next;
                },
                [](const EntData* entity) { __builtin_prefetch(entity->ReadPts()); });
            fileio_GiveBackRoom(file, room.at);
        }
        std::fflush(file);
        benchmark::DoNotOptimize(touched);
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The text writer's floor by the standard library alone: the same block's
// bytes made again from its numbers, each formatted by std::to_chars as the
// block has it (integers, hexadecimal ids, fixed decimals of the block's
// precision), the spaces, line ends and words between them copied, and the
// whole written by one fwrite. The numbers come from one flat array instead
// of the entities, so the floor is lower than any writer's: it reads nothing
// scattered.
struct TextPiece {
    enum Kind : char { Literal, Integer, Hex, Fixed } kind;
    int precision = 0;
    size_t at = 0, size = 0;  // the literal's bytes in the block
    double value = 0;
    long integer = 0;
};

std::vector<TextPiece> textPieces(const std::string& bytes)
{
    std::vector<TextPiece> pieces;
    auto literal = [&](size_t at, size_t size) {
        if (!pieces.empty() && pieces.back().kind == TextPiece::Literal && pieces.back().at + pieces.back().size == at)
            pieces.back().size += size;
        else
            pieces.push_back({TextPiece::Literal, 0, at, size});
    };
    size_t i = 0;
    while (i < bytes.size()) {
        size_t j = i;
        const bool space = std::isspace(static_cast<unsigned char>(bytes[i])) != 0;
        while (j < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[j])) != 0) == space) ++j;
        const std::string token = bytes.substr(i, j - i);
        TextPiece p{TextPiece::Literal, 0, i, j - i};
        const size_t dot = token.find('.');
        const bool digits = !space && token.find_first_not_of("-0123456789.") == std::string::npos &&
                            token.find_first_of("0123456789") != std::string::npos;
        if (digits && dot != std::string::npos && dot + 1 < token.size()) {
            p.kind = TextPiece::Fixed;
            p.precision = int(token.size() - dot - 1);
            std::from_chars(token.data(), token.data() + token.size(), p.value);
        } else if (digits && dot == std::string::npos && token.size() == 8 && token[0] == '0') {
            p.kind = TextPiece::Hex;
            std::from_chars(token.data(), token.data() + token.size(), p.integer, 16);
        } else if (digits && dot == std::string::npos && (token.size() == 1 || token[0] != '0')) {
            p.kind = TextPiece::Integer;
            std::from_chars(token.data(), token.data() + token.size(), p.integer);
        }
        if (p.kind == TextPiece::Literal) literal(i, j - i);
        else pieces.push_back(p);
        i = j;
    }
    return pieces;
}

void formatPieces(const std::vector<TextPiece>& pieces, const std::string& bytes, char* out, char** end)
{
    for (const TextPiece& p : pieces) {
        switch (p.kind) {
        case TextPiece::Literal:
            std::memcpy(out, bytes.data() + p.at, p.size);
            out += p.size;
            break;
        case TextPiece::Integer: out = std::to_chars(out, out + 32, p.integer).ptr; break;
        case TextPiece::Hex: {
            char hex[16];
            const char* stop = std::to_chars(hex, hex + sizeof hex, p.integer, 16).ptr;
            const size_t n = size_t(stop - hex);
            std::memset(out, '0', 8 - n);
            std::memcpy(out + 8 - n, hex, n);
            out += 8;
            break;
        }
        case TextPiece::Fixed:
            out = std::to_chars(out, out + 64, p.value, std::chars_format::fixed, p.precision).ptr;
            break;
        }
    }
    *end = out;
}

void BM_TextFormatFloor(benchmark::State& state)
{
    const std::string& bytes = sampleBytes(10, state.range(0));
    const std::vector<TextPiece> pieces = textPieces(bytes);
    std::vector<char> made(bytes.size() + 64);
    char* end = nullptr;
    formatPieces(pieces, bytes, made.data(), &end);
    if (std::string(made.data(), end) != bytes) {
        state.SkipWithError("the floor does not make the block's bytes");
        return;
    }
    std::FILE* file = std::tmpfile();
    for (auto _ : state) {
        std::rewind(file);
        formatPieces(pieces, bytes, made.data(), &end);
        std::fwrite(made.data(), 1, size_t(end - made.data()), file);
        std::fflush(file);
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The binary writer's floor by the standard library alone: the same
// block's bytes laid out again by memcpy into one buffer and written by one
// fwrite. Each entity is stood for by an object of the entity's size from
// the heap holding its record's bytes but its points, and a block of its
// two points apart (six doubles), made in turn as the entities and their
// points were; the floor copies each object's bytes to their place, puts
// each point's coordinates there big-endian, and writes the whole. Its
// objects are found through a flat array of their addresses rather than a
// list's links, so it waits less on memory than any walk of a list: a
// floor, not a writer. Before timing it checks that it makes the block's
// bytes exactly.
struct FloorObject {
    unsigned char* record;  // the object, its record's bytes at its start
    double* points;         // the block of its six coordinates
};

void BM_BinaryWriteFloor(benchmark::State& state)
{
    const long count = state.range(0);
    const std::string& bytes = sampleBytes(11, count);
    const size_t head = 4;  // the entity count
    const size_t recordBytes = count > 0 ? (bytes.size() - head) / static_cast<size_t>(count) : 0;
    auto bigEndian = [](double value, unsigned char* out) {
        uint64_t word;
        std::memcpy(&word, &value, 8);
        word = __builtin_bswap64(word);
        std::memcpy(out, &word, 8);
    };
    // Where the points lie in a record: the second entity's first point.
    const Pt3D second[2] = {Pt3D(0.5, 1.25, -3.0), Pt3D(10.5, 7.5, 2.0)};
    unsigned char pattern[48];
    for (int k = 0; k < 2; ++k) {
        bigEndian(second[k].x, pattern + 24 * k);
        bigEndian(second[k].y, pattern + 24 * k + 8);
        bigEndian(second[k].z, pattern + 24 * k + 16);
    }
    size_t pointsAt = recordBytes;
    if (count >= 2 && recordBytes * static_cast<size_t>(count) + head == bytes.size())
        for (size_t at = 0; at + sizeof pattern <= recordBytes; ++at)
            if (std::memcmp(bytes.data() + head + recordBytes + at, pattern, sizeof pattern) == 0) {
                pointsAt = at;
                break;
            }
    if (pointsAt + sizeof pattern > recordBytes || recordBytes > sizeof(BenchLine)) {
        state.SkipWithError("the block's records are not all alike");
        return;
    }
    std::vector<FloorObject> objects(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        FloorObject& o = objects[static_cast<size_t>(i)];
        o.record = static_cast<unsigned char*>(::operator new(sizeof(BenchLine)));
        o.points = static_cast<double*>(::operator new(6 * sizeof(double)));
        std::memcpy(o.record, bytes.data() + head + recordBytes * static_cast<size_t>(i), recordBytes);
        const double coordinates[6] = {i * 0.5, 1.25, -3.0, i * 0.5 + 10.0, 7.5, 2.0};
        std::memcpy(o.points, coordinates, sizeof coordinates);
    }
    std::vector<unsigned char> made(bytes.size());
    auto layOut = [&] {
        std::memcpy(made.data(), bytes.data(), head);
        unsigned char* out = made.data() + head;
        for (const FloorObject& o : objects) {
            std::memcpy(out, o.record, pointsAt);
            for (int c = 0; c < 6; ++c) bigEndian(o.points[c], out + pointsAt + 8 * c);
            std::memcpy(out + pointsAt + sizeof pattern, o.record + pointsAt + sizeof pattern,
                        recordBytes - pointsAt - sizeof pattern);
            out += recordBytes;
        }
    };
    layOut();
    if (std::memcmp(made.data(), bytes.data(), bytes.size()) != 0) {
        state.SkipWithError("the floor does not make the block's bytes");
    } else {
        std::FILE* file = std::tmpfile();
        for (auto _ : state) {
            std::rewind(file);
            layOut();
            std::fwrite(made.data(), 1, made.size(), file);
            std::fflush(file);
        }
        std::fclose(file);
    }
    for (FloorObject& o : objects) {
        ::operator delete(o.record);
        ::operator delete(o.points);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// Arguments: the file kind (10 text, 11 binary) and the entity count.
void forms(benchmark::internal::Benchmark* b)
{
    for (int kind : {10, 11})
        for (int count : {10000, 100000}) b->Args({kind, count});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteEntities)->Apply(forms);
BENCHMARK(BM_ReadEntities)->Apply(forms);
BENCHMARK(BM_FwriteSameBytes)->Apply(forms);
BENCHMARK(BM_WriterFloor)->Apply(forms);
BENCHMARK(BM_TextFormatFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryWriteFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRecords)
    ->ArgsProduct({{10000, 100000}, {1, 2, 3, 4, 8}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
