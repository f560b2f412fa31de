// A wider write buffer over a run of records: the same bytes at the same
// places, the same tells, whatever state and buffer the stream had, and the
// stream's own buffer back afterwards.
#include "base/fileio.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Start { Fresh, Rewound, Appending, AfterReading, InMemory };

struct Case {
    Start start;
    char kind;
    // The stream's buffer: -1 stdio's own, 0 none, else its size.
    int buffer;
    // Whether the wider buffer is taken (glibc).
    bool widened;
};

// Sized blocks whose sizes are patched, tells on the way, a seek back over
// written bytes and forward again, and a nested wide buffer; enough records
// to run over the wide buffer's end several times. The tells, in order.
// `nested`: a second wide buffer is asked for inside, and refused.
std::vector<long> writeRun(FileStream file, char kind, int records, bool nested)
{
    std::vector<long> tells;
    for (int i = 0; i < records; ++i) {
        const long at = FILEIO_GetDataPos(file, kind);
        FILEIO_write_start(file, kind, "Record");
        FILEIO_write_long(file, kind, i);
        FILEIO_write_double(file, kind, i * 0.25 - 3.0);
        FILEIO_write_string(file, kind, "name", 5);
        FILEIO_write_end(file, kind);
        FILEIO_SetDataSize(file, kind, at);
        if (i % 997 == 0) tells.push_back(FILEIO_Tell(file));
        if (i % 1999 == 5) {
            const long here = FILEIO_Tell(file);
            std::fseek(file, at, SEEK_SET);
            FILEIO_write_char(file, 11, 'P');
            std::fseek(file, here, SEEK_SET);
            FILEIO_write_short(file, kind, static_cast<short>(i));
            if (nested) {
                FILEIO_WideBuffer inner(file);
                EXPECT_FALSE(inner.Active());
                FILEIO_write_short(file, kind, static_cast<short>(-i));
            } else {
                FILEIO_write_short(file, kind, static_cast<short>(-i));
            }
        }
    }
    return tells;
}

TEST(WideBuffer, WritesTheSameBytesAtTheSamePlacesWhateverTheStream)
{
    const bool glibc =
#ifdef __GLIBC__
        true;
#else
        false;
#endif
    const Case cases[] = {
        {Start::Fresh, 2, -1, glibc},        {Start::Fresh, 1, -1, glibc},        {Start::Rewound, 2, -1, glibc},
        {Start::Rewound, 1, 64, glibc},      {Start::Appending, 2, -1, false},   {Start::AfterReading, 2, -1, glibc},
        {Start::AfterReading, 1, 5, glibc},  {Start::Fresh, 2, 1, glibc},        {Start::Fresh, 1, 7, glibc},
        {Start::Fresh, 2, 0, false},         {Start::InMemory, 2, -1, glibc},    {Start::InMemory, 1, -1, glibc},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << int(c.start) << " kind " << int(c.kind) << " buffer " << c.buffer);
        std::string bytes[2];
        std::vector<long> tells[2];
        for (int wide = 0; wide < 2; ++wide) {
            const std::string path = dir.file("run" + std::to_string(wide));
            {
                // What the appending and the reading cases find there.
                std::ofstream before(path, std::ios::binary);
                before << std::string(300, 'b');
            }
            ASC_ResetDepth();
            FileStream file = c.start == Start::InMemory    ? FILEIO_OpenInMemory(path.c_str(), true)
                              : c.start == Start::Appending ? std::fopen(path.c_str(), "ab+")
                              : c.start == Start::AfterReading ? std::fopen(path.c_str(), "rb+")
                                                               : std::fopen(path.c_str(), "wb+");
            ASSERT_NE(file, nullptr);
            if (c.buffer == 0) std::setvbuf(file, nullptr, _IONBF, 0);
            if (c.buffer > 0) std::setvbuf(file, nullptr, _IOFBF, static_cast<size_t>(c.buffer));
            if (c.start == Start::Rewound) {
                FILEIO_write_long(file, c.kind, 77);
                std::rewind(file);
            }
            if (c.start == Start::AfterReading) {
                char head[40];
                ASSERT_EQ(std::fread(head, 1, sizeof head, file), sizeof head);
                // A seek to where it stands keeps what the stream read ahead:
                // its first write lies in the middle of what it holds.
                std::fseek(file, sizeof head, SEEK_SET);
            }
            // The stream writes when the run starts.
            FILEIO_write_short(file, c.kind, 1);
#ifdef __GLIBC__
            const char* ownBuffer = file->_IO_buf_base;
#endif
            {
                std::optional<FILEIO_WideBuffer> buffer;
                if (wide == 1) {
                    buffer.emplace(file);
                    EXPECT_EQ(buffer->Active(), c.widened);
                }
                tells[wide] = writeRun(file, c.kind, 30000, wide == 1 && c.widened);
            }
#ifdef __GLIBC__
            EXPECT_EQ(file->_IO_buf_base, ownBuffer);
#endif
            tells[wide].push_back(FILEIO_Tell(file));
            FILEIO_write_short(file, c.kind, 2);
            tells[wide].push_back(FILEIO_Tell(file));
            EXPECT_EQ(std::ferror(file), 0);
            ASSERT_EQ(std::fclose(file), 0);
            bytes[wide] = contents(path);
        }
        EXPECT_GT(bytes[0].size(), size_t(2) << 18);
        EXPECT_EQ(tells[1], tells[0]);
        EXPECT_TRUE(bytes[1] == bytes[0]);
    }
}

// A write that fails inside the run marks the stream, and the stream's own
// buffer is back afterwards all the same.
TEST(WideBuffer, AFailedWriteMarksTheStream)
{
    FileStream file = std::fopen("/dev/full", "wb");
    ASSERT_NE(file, nullptr);
    FILEIO_write_short(file, 2, 1);
    {
        FILEIO_WideBuffer buffer(file);
        for (int i = 0; i < 100000; ++i) FILEIO_write_long(file, 2, i);
    }
    EXPECT_NE(std::ferror(file), 0);
    std::fclose(file);
}

}  // namespace
