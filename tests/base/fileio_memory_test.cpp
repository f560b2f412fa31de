// Streams held in memory, and block sizes patched without seeking: the
// bytes are those of a plain file written the plain way.
#include "base/fileio.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string tempPath()
{
    char name[] = "/tmp/kestro-memstream-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return name;
}

std::string contents(const std::string& path)
{
    std::string all;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return all;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
    std::fclose(f);
    return all;
}

// Small blocks, a block larger than any stream buffer, and nested blocks.
void writeBlocks(FileStream file, char kind)
{
    for (int i = 0; i < 50; ++i) {
        const long at = FILEIO_GetDataPos(file, kind);
        FILEIO_write_int(file, kind, i);
        FILEIO_write_double(file, kind, i * 0.5);
        FILEIO_SetDataSize(file, kind, at);
    }
    const long outer = FILEIO_GetDataPos(file, kind);
    const long inner = FILEIO_GetDataPos(file, kind);
    for (int i = 0; i < 20000; ++i) FILEIO_write_double(file, kind, i);
    FILEIO_SetDataSize(file, kind, inner);
    FILEIO_write_short(file, kind, 7);
    FILEIO_SetDataSize(file, kind, outer);
}

TEST(DocIOMemoryStreams, BlocksReadTheSameWhateverTheStreamAndSizesArePatchedAlike)
{
    for (char kind : {char(1), char(2)}) {
        const std::string plainPath = tempPath(), memoryPath = tempPath();
        FILE* plain = std::fopen(plainPath.c_str(), "wb+");
        ASSERT_NE(plain, nullptr);
        writeBlocks(plain, kind);
        std::fclose(plain);
        FileStream memory = FILEIO_OpenInMemory(memoryPath.c_str(), true);
        ASSERT_NE(memory, nullptr);
        writeBlocks(memory, kind);
        ASSERT_EQ(std::fclose(memory), 0);
        const std::string bytes = contents(plainPath);
        EXPECT_EQ(contents(memoryPath), bytes) << "kind " << int(kind);

        FileStream in = FILEIO_OpenInMemory(memoryPath.c_str(), false);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(FILEIO_BytesLeft(in), static_cast<long>(bytes.size()));
        for (int i = 0; i < 50; ++i) {
            EXPECT_GT(FILEIO_GetDataSize(in, kind), 0);
            EXPECT_EQ(FILEIO_read_int(in, kind), i);
            EXPECT_EQ(FILEIO_read_double(in, kind), i * 0.5);
        }
        const long outer = FILEIO_GetDataSize(in, kind);
        const long inner = FILEIO_GetDataSize(in, kind);
        EXPECT_GT(outer, inner);
        for (int i = 0; i < 20000; ++i) ASSERT_EQ(FILEIO_read_double(in, kind), i);
        EXPECT_EQ(FILEIO_read_short(in, kind), 7);
        EXPECT_EQ(FILEIO_BytesLeft(in), 0);
        std::fclose(in);
        std::remove(plainPath.c_str());
        std::remove(memoryPath.c_str());
    }
}

// A count written ahead and filled in later by seeking back, as the
// document writer does, between blocks whose sizes are patched in place.
void writeWithSeeks(FileStream file, char kind)
{
    FILEIO_write_short(file, kind, 1);
    const long countAt = std::ftell(file);
    FILEIO_write_int(file, kind, 0);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4000; ++i) {
            const long at = FILEIO_GetDataPos(file, kind);
            FILEIO_write_char(file, kind, static_cast<char>(i));
            FILEIO_write_float(file, kind, i * 0.25f);
            FILEIO_write_pointer(file, kind, static_cast<uint32_t>(i));
            FILEIO_SetDataSize(file, kind, at);
        }
        const long back = std::ftell(file);
        std::fseek(file, countAt, SEEK_SET);
        FILEIO_write_int(file, kind, (round + 1) * 4000);
        std::fseek(file, back, SEEK_SET);
    }
}

TEST(DocIOMemoryStreams, SeeksBackBetweenPatchedBlocksGiveThePlainFilesBytes)
{
    for (char kind : {char(1), char(2)}) {
        const std::string plainPath = tempPath(), memoryPath = tempPath();
        FILE* plain = std::fopen(plainPath.c_str(), "wb+");
        ASSERT_NE(plain, nullptr);
        writeWithSeeks(plain, kind);
        std::fclose(plain);
        FileStream memory = FILEIO_OpenInMemory(memoryPath.c_str(), true);
        ASSERT_NE(memory, nullptr);
        writeWithSeeks(memory, kind);
        ASSERT_EQ(std::fclose(memory), 0);
        const std::string bytes = contents(plainPath);
        EXPECT_GT(bytes.size(), 12000u * 4);
        EXPECT_EQ(contents(memoryPath), bytes) << "kind " << int(kind);
        std::remove(plainPath.c_str());
        std::remove(memoryPath.c_str());
    }
}

// A document read into memory is its stream's buffer: every way of moving
// about it (the program's seek, stdio's own seek to the end and back, which
// makes stdio refill its buffer, reading past the end) still gives the
// file's bytes, the position and what is left.
TEST(DocIOMemoryStreams, ReadingMovesAboutTheWholeFileAndGivesItsBytesAfterEverySeek)
{
    const std::string path = tempPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 3000; ++i) FILEIO_write_int(f, 2, i);
    std::fclose(f);
    const long size = 3000 * 4;
    struct Step {
        const char* how;
        long to;  // where the value read is
    };
    const Step steps[] = {
        {"program", 400 * 4}, {"program", size}, {"program", 0},     {"stdio-end", 0},
        {"stdio", 2999 * 4},  {"program", 7 * 4}, {"stdio", 1234 * 4}, {"program", size},
        {"program", 10 * 4},
    };
    FileStream in = FILEIO_OpenInMemory(path.c_str(), false);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(FILEIO_read_int(in, 2), 0);
    for (const Step& step : steps) {
        const std::string how = step.how;
        if (how == "program") {
            ASSERT_EQ(FILEIO_Seek(in, 2, step.to), 0) << step.to;
        } else if (how == "stdio") {
            ASSERT_EQ(std::fseek(in, step.to, SEEK_SET), 0) << step.to;
        } else {
            ASSERT_EQ(std::fseek(in, 0, SEEK_END), 0);
        }
        if (how == "stdio-end") {
            EXPECT_EQ(std::ftell(in), size);
            EXPECT_EQ(FILEIO_BytesLeft(in), 0);
            ASSERT_EQ(std::fseek(in, 0, SEEK_SET), 0);
        }
        EXPECT_EQ(std::ftell(in), step.to) << how;
        EXPECT_EQ(FILEIO_BytesLeft(in), size - step.to) << how;
        EXPECT_EQ(std::feof(in), 0) << how << " " << step.to;
        if (step.to == size) {
            // Past the end: zero, and the end flag set.
            EXPECT_EQ(FILEIO_read_int(in, 2), 0);
            EXPECT_NE(std::feof(in), 0);
        } else {
            EXPECT_EQ(FILEIO_read_int(in, 2), step.to / 4) << how << " " << step.to;
        }
    }
    // A block size larger than what is left is refused, wherever the stream is.
    ASSERT_EQ(FILEIO_Seek(in, 2, size - 8), 0);
    EXPECT_EQ(FILEIO_GetDataSize(in, 2), -1);
    std::fclose(in);
    std::remove(path.c_str());
}

TEST(DocIOMemoryStreams, FoldersDevicesAndMissingFilesAreRefused)
{
    EXPECT_EQ(FILEIO_OpenInMemory("/tmp", false), nullptr);
    EXPECT_EQ(FILEIO_OpenInMemory("/tmp", true), nullptr);
    EXPECT_EQ(FILEIO_OpenInMemory("/dev/null", false), nullptr);
    EXPECT_EQ(FILEIO_OpenInMemory("/nonexistent-folder/x", true), nullptr);
    EXPECT_EQ(FILEIO_OpenInMemory("/nonexistent-file-kestro", false), nullptr);
    EXPECT_EQ(FILEIO_OpenInMemory(nullptr, false), nullptr);
}


// A file read back whole gives its bytes, whether the reading stream takes
// the block the last stream left or a fresh one: sizes around the kept
// block's room (a document read right after it was saved), an empty file
// and a file larger than anything kept, read from the start and after
// seeks into its middle.
TEST(DocIOMemoryStreams, AFileReadBackAfterAnotherGivesItsBytesWhateverItsSize)
{
    const std::string path = tempPath();
    const size_t mb = size_t(1) << 20;
    for (size_t size : {size_t(0), size_t(1), size_t(4095), mb - 4097, mb - 1, mb + 5, 3 * mb + 17, size_t(9000)}) {
        std::string bytes(size, 0);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
        FileStream out = FILEIO_OpenInMemory(path.c_str(), true);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, size, out), size);
        ASSERT_EQ(std::fclose(out), 0);
        FileStream in = FILEIO_OpenInMemory(path.c_str(), false);
        ASSERT_NE(in, nullptr) << size;
        std::string back(size + 1, 0);
        EXPECT_EQ(std::fread(back.data(), 1, size + 1, in), size) << size;
        back.resize(size);
        EXPECT_TRUE(back == bytes) << size;
        if (size > 2) {
            ASSERT_EQ(FILEIO_Seek(in, 2, static_cast<long>(size / 2)), 0);
            EXPECT_EQ(std::fgetc(in), static_cast<unsigned char>(bytes[size / 2])) << size;
        }
        std::fclose(in);
    }
    std::remove(path.c_str());
}

// The block a file is read into starts on a page boundary, whatever stream
// held memory before (the system copies a file several times slower into
// memory a few bytes past one): after a written stream of either size, a
// larger file, a smaller one, and the same file again. Each reads its bytes.
TEST(DocIOMemoryStreams, FilesAreReadIntoBlocksOnPageBoundaries)
{
    const std::string path = tempPath();
    const std::string out = tempPath();
    auto writeInts = [](const std::string& to, int count, bool inMemory) {
        FILE* f = inMemory ? FILEIO_OpenInMemory(to.c_str(), true) : std::fopen(to.c_str(), "wb");
        for (int i = 0; i < count; ++i) FILEIO_write_int(f, 2, i);
        std::fclose(f);
    };
    struct Step {
        int written;  // ints written through a stream held in memory first, if any
        int read;     // ints in the file then read
    };
    const Step steps[] = {{0, 10}, {300000, 2000}, {0, 600000}, {0, 5}, {0, 5}, {1000, 700000}, {2500000, 40}};
    for (const Step& step : steps) {
        if (step.written > 0) writeInts(out, step.written, true);
        writeInts(path, step.read, false);
        FileStream in = FILEIO_OpenInMemory(path.c_str(), false);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(FILEIO_read_int(in, 2), 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(in->_IO_read_base) % 4096, 0u) << step.written << " " << step.read;
        ASSERT_EQ(FILEIO_Seek(in, 2, 4L * (step.read - 1)), 0);
        EXPECT_EQ(FILEIO_read_int(in, 2), step.read - 1);
        EXPECT_EQ(FILEIO_BytesLeft(in), 0);
        std::fclose(in);
    }
    std::remove(path.c_str());
    std::remove(out.c_str());
}

// A stream read past its end (as the text reader's look one character past
// a line does) seeks back by moving its pointer: the buffer still holds
// the whole file afterwards, every seek and tell agrees with stdio's, and
// the bytes read after each seek are the file's. Again after a second read
// past the end.
TEST(DocIOMemoryStreams, AStreamReadPastItsEndSeeksWithinTheWholeFile)
{
    const std::string path = tempPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 5000; ++i) FILEIO_write_int(f, 2, i);
    std::fclose(f);
    const long size = 5000 * 4;
    FileStream in = FILEIO_OpenInMemory(path.c_str(), false);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(FILEIO_read_int(in, 2), 0);
    const char* const block = in->_IO_read_base;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(FILEIO_Seek(in, 2, size - 8), 0);
        while (std::fgetc(in) != EOF) {
        }
        EXPECT_NE(std::feof(in), 0);
        EXPECT_EQ(std::ftell(in), size);
        for (long to : {4L * 1234, 0L, size - 4, 4L * 17, size}) {
            ASSERT_EQ(FILEIO_Seek(in, 2, to), 0) << to;
            EXPECT_EQ(std::feof(in), 0);
            EXPECT_EQ(in->_IO_read_base, block) << "the buffer was refilled";
            EXPECT_EQ(in->_IO_read_end - in->_IO_read_base, size) << "the buffer holds part of the file";
            EXPECT_EQ(FILEIO_Tell(in), to);
            EXPECT_EQ(std::ftell(in), to);
            EXPECT_EQ(FILEIO_BytesLeft(in), size - to);
            if (to < size) {
                EXPECT_EQ(FILEIO_read_int(in, 2), to / 4);
            }
        }
    }
    std::fclose(in);
    std::remove(path.c_str());
}

// Runs of null pointers passed in one step leave every stream where reading
// them one by one would, with the same values after them: runs that end at
// a pointer, at the limit asked for and at the end of the stream, in a
// plain file, a pipe-sized buffer and a stream held in memory.
TEST(DocIOMemoryStreams, NullPointersSkippedReadLikeThePointersOneByOne)
{
    const uint32_t values[] = {0, 0, 0, 7, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0};
    const long count = static_cast<long>(sizeof values / sizeof values[0]);
    struct Case {
        const char* name;
        char kind;
        bool inMemory;
        long limit;  // the most asked for in one step
    };
    const Case cases[] = {
        {"binary in memory, no limit", 2, true, 1000},
        {"binary in memory, two at a time", 2, true, 2},
        {"binary plain file, no limit", 2, false, 1000},
        {"plain binary kind in memory", 11, true, 5},
        {"text in memory", 1, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tempPath();
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        for (uint32_t v : values) FILEIO_write_pointer(out, c.kind, v);
        std::fclose(out);
        FileStream in = c.inMemory ? FILEIO_OpenInMemory(path.c_str(), false) : std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::vector<uint32_t> read;
        long i = 0;
        while (i < count) {
            const long skipped = FILEIO_skip_null_pointers(in, c.kind, std::min(c.limit, count - i));
            EXPECT_LE(skipped, std::min(c.limit, count - i));
            read.insert(read.end(), static_cast<size_t>(skipped), 0u);
            i += skipped;
            if (i >= count) break;
            read.push_back(FILEIO_read_pointer(in, c.kind));
            ++i;
        }
        EXPECT_EQ(read, std::vector<uint32_t>(std::begin(values), std::end(values)));
        EXPECT_EQ(FILEIO_skip_null_pointers(in, c.kind, 4), 0);
        if (c.kind != 1) {
            // The text form may see its end when it reads the last value.
            EXPECT_FALSE(feof(in));
            FILEIO_read_pointer(in, c.kind);
            EXPECT_TRUE(feof(in)) << "the stream ends after the last pointer";
        }
        std::fclose(in);
        std::remove(path.c_str());
    }
}


// Positions and block sizes on plain streams in every state a writer may
// meet: fresh, rewound, appending to what a file held, written after a read
// stopped inside it, with small buffers and none. Each block's position is
// the offset of its size field in the file, and each size field holds the
// block's length.
TEST(DocIOMemoryStreams, PlainStreamsPlaceAndSizeBlocksInEveryState)
{
    enum class Start { Fresh, Rewound, Appending, AfterRead };
    struct Case {
        Start start;
        // The stream's buffer: 0 none, -1 the library's own.
        int buffer;
    };
    const Case cases[] = {
        {Start::Fresh, -1},     {Start::Rewound, -1},   {Start::Rewound, 7},   {Start::Rewound, 0},
        {Start::Appending, -1}, {Start::Appending, 16}, {Start::AfterRead, -1}, {Start::AfterRead, 5},
    };
    const std::string held(100, 'h');
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << int(c.start) << " buffer " << c.buffer);
        const std::string path = tempPath();
        long base = 0;
        if (c.start != Start::Fresh) {
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(held.data(), 1, held.size(), f);
            std::fclose(f);
        }
        FILE* file = std::fopen(path.c_str(), c.start == Start::Appending ? "ab+" : c.start == Start::Fresh ? "wb+" : "rb+");
        ASSERT_NE(file, nullptr);
        if (c.buffer == 0) std::setvbuf(file, nullptr, _IONBF, 0);
        if (c.buffer > 0) std::setvbuf(file, nullptr, _IOFBF, static_cast<size_t>(c.buffer));
        if (c.start == Start::Rewound) std::rewind(file);
        if (c.start == Start::Appending) {
            // Where an appending stream stands before its first write is the
            // library's choice; after it, at the file's end.
            FILEIO_write_char(file, 2, 'a');
            base = static_cast<long>(held.size()) + 1;
        }
        if (c.start == Start::AfterRead) {
            char some[30];
            ASSERT_EQ(std::fread(some, 1, sizeof some, file), sizeof some);
            // A write after a read needs a positioning call in between.
            std::fseek(file, 0, SEEK_CUR);
            base = sizeof some;
        }
        std::vector<std::pair<long, long>> blocks;
        long expected = base;
        for (int i = 0; i < 40; ++i) {
            const long at = FILEIO_GetDataPos(file, 2);
            ASSERT_EQ(at, expected) << "block " << i;
            for (int k = 0; k <= i % 5; ++k) FILEIO_write_double(file, 2, i + k);
            FILEIO_SetDataSize(file, 2, at);
            const long length = 4 + 8 * (i % 5 + 1);
            blocks.emplace_back(at, length);
            expected += length;
            ASSERT_EQ(FILEIO_Tell(file), expected) << "block " << i;
        }
        ASSERT_EQ(std::fclose(file), 0);
        const std::string bytes = contents(path);
        ASSERT_EQ(static_cast<long>(bytes.size()), std::max(expected, static_cast<long>(c.start == Start::Fresh ? 0 : held.size())));
        for (const auto& [at, length] : blocks) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
            EXPECT_EQ(long(p[0]) << 24 | long(p[1]) << 16 | long(p[2]) << 8 | long(p[3]), length) << "block at " << at;
        }
        std::remove(path.c_str());
    }
}

}  // namespace

namespace {

// A file of 3000 ints, each its own index.
std::string writeIndexes()
{
    const std::string path = tempPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < 3000; ++i) FILEIO_write_int(f, 2, i);
    std::fclose(f);
    return path;
}

}  // namespace

TEST(MemoryStreamView, AViewReadsTheSameBytesAtTheSameOffsetsWithAPositionOfItsOwn)
{
    const std::string path = writeIndexes();
    FileStream in = FILEIO_OpenInMemory(path.c_str(), false);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(FILEIO_read_int(in, 2), 0);
    FileStream view = FILEIO_OpenInMemoryView(in, 1000 * 4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FILEIO_Tell(view), 1000 * 4);
    EXPECT_EQ(FILEIO_BytesLeft(view), 2000 * 4);
    EXPECT_EQ(FILEIO_read_int(view, 2), 1000);
    // Each stream keeps its own position.
    EXPECT_EQ(FILEIO_read_int(in, 2), 1);
    EXPECT_EQ(FILEIO_Tell(in), 2 * 4);
    ASSERT_EQ(FILEIO_Seek(view, 2, 2999 * 4), 0);
    EXPECT_EQ(FILEIO_read_int(view, 2), 2999);
    // Past the end: zero and the end flag, as the stream itself; a seek back
    // reads again.
    EXPECT_EQ(FILEIO_read_int(view, 2), 0);
    EXPECT_NE(std::feof(view), 0);
    ASSERT_EQ(FILEIO_Seek(view, 2, 5 * 4), 0);
    EXPECT_EQ(std::feof(view), 0);
    EXPECT_EQ(FILEIO_read_int(view, 2), 5);
    EXPECT_EQ(std::fclose(view), 0);
    // The stream reads on unchanged.
    EXPECT_EQ(FILEIO_read_int(in, 2), 2);
    EXPECT_EQ(FILEIO_BytesLeft(in), 2997 * 4);
    std::fclose(in);
    std::remove(path.c_str());
}

TEST(MemoryStreamView, NoViewOfAnotherStreamOrPastTheEnd)
{
    const std::string path = writeIndexes();
    FILE* plain = std::fopen(path.c_str(), "rb");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(FILEIO_OpenInMemoryView(plain, 0), nullptr);
    std::fclose(plain);
    FileStream in = FILEIO_OpenInMemory(path.c_str(), false);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(FILEIO_OpenInMemoryView(in, 3000 * 4 + 1), nullptr);
    EXPECT_EQ(FILEIO_OpenInMemoryView(in, -1), nullptr);
    FileStream atEnd = FILEIO_OpenInMemoryView(in, 3000 * 4);
    ASSERT_NE(atEnd, nullptr);
    EXPECT_EQ(FILEIO_BytesLeft(atEnd), 0);
    std::fclose(atEnd);
    EXPECT_EQ(FILEIO_OpenInMemoryView(nullptr, 0), nullptr);
    std::fclose(in);
    std::remove(path.c_str());
}
