// Field sinks: a field list written through FILEIO_WriteFields gives the
// bytes the typed functions give, in every form, on plain and in-memory
// streams, whatever room the stream's buffer has left at each field, and
// with other writers writing in the middle after Settle.
#include "base/fileio.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Fields of every width and edge values, a nested record, an outside write
// between them and more fields after it.
template <class Out>
void putSample(Out& out, FileStream file, char kind, int round)
{
    out.Start("Sample");
    out.Char(static_cast<char>(-1 - round));
    out.Short(SHRT_MIN);
    out.Long(INT_MIN + round);
    out.Float(-0.0f);
    out.Double(1.0 / 3.0 + round);
    out.Pointer(0xFFFFFFFFu);
    out.Start("Inner");
    out.Double(-HUGE_VAL);
    out.Char(0);
    out.End();
    out.Settle();
    FILEIO_write_string(file, kind, "between", 8);
    out.Short(static_cast<short>(round));
    out.Long(LONG_MAX);
    out.Float(1e-38f);
    out.End();
}

// The same with the typed functions.
void writeSample(FileStream file, char kind, int round)
{
    FILEIO_write_start(file, kind, "Sample");
    FILEIO_write_char(file, kind, static_cast<char>(-1 - round));
    FILEIO_write_short(file, kind, SHRT_MIN);
    FILEIO_write_long(file, kind, INT_MIN + round);
    FILEIO_write_float(file, kind, -0.0f);
    FILEIO_write_double(file, kind, 1.0 / 3.0 + round);
    FILEIO_write_pointer(file, kind, 0xFFFFFFFFu);
    FILEIO_write_start(file, kind, "Inner");
    FILEIO_write_double(file, kind, -HUGE_VAL);
    FILEIO_write_char(file, kind, 0);
    FILEIO_write_end(file, kind);
    FILEIO_write_string(file, kind, "between", 8);
    FILEIO_write_short(file, kind, static_cast<short>(round));
    FILEIO_write_long(file, kind, LONG_MAX);
    FILEIO_write_float(file, kind, 1e-38f);
    FILEIO_write_end(file, kind);
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Stream { Plain, InMemory };

struct Case {
    char kind;
    Stream stream;
    // The stream's buffer: 0 none at all, -1 stdio's own.
    int buffer;
};

TEST(FieldSinks, WriteTheBytesOfTheTypedFunctionsWhateverTheRoomLeft)
{
    const Case cases[] = {
        {2, Stream::Plain, -1},     {11, Stream::Plain, -1},   {2, Stream::Plain, 0},
        {11, Stream::Plain, 1},     {2, Stream::Plain, 5},     {11, Stream::Plain, 7},
        {2, Stream::Plain, 64},     {2, Stream::InMemory, -1}, {1, Stream::Plain, -1},
        {10, Stream::Plain, 5},     {1, Stream::InMemory, -1}, {11, Stream::InMemory, -1},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " buffer " << c.buffer);
        std::string bytes[2];
        for (int sink = 0; sink < 2; ++sink) {
            const std::string path = dir.file("sample" + std::to_string(sink));
            ASC_ResetDepth();
            FileStream file = c.stream == Stream::InMemory ? FILEIO_OpenInMemory(path.c_str(), true)
                                                           : std::fopen(path.c_str(), "wb+");
            ASSERT_NE(file, nullptr);
            if (c.stream == Stream::Plain && c.buffer == 0) std::setvbuf(file, nullptr, _IONBF, 0);
            if (c.stream == Stream::Plain && c.buffer > 0) std::setvbuf(file, nullptr, _IOFBF, c.buffer);
            // Enough rounds that every field meets the end of a small
            // buffer at every offset.
            for (int round = 0; round < 40; ++round) {
                if (sink == 0) writeSample(file, c.kind, round);
                else FILEIO_WriteFields(file, c.kind, [&](auto& out) { putSample(out, file, c.kind, round); });
            }
            ASSERT_EQ(std::fclose(file), 0);
            bytes[sink] = contents(path);
        }
        EXPECT_FALSE(bytes[0].empty());
        EXPECT_EQ(bytes[1], bytes[0]);
    }
}

// Values that take the formatters' rarer ways: signed zeros, the largest
// and smallest magnitudes, NaN and infinities (left to the library), whole
// parts of eight digits and more, and records nested deeper than the sink's
// one-store indent, with long names.
const double kAwkwardDoubles[] = {-0.0, 0.0, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN,
                                  HUGE_VAL, -HUGE_VAL, std::nan(""), 1e300, -1e22, 9007199254740991.0,
                                  9007199254740992.0, 99999999.99999999, -99999999.5, 12345678.25,
                                  123456789.125, 1.0 / 3.0, -2.5e-16, 1e-5};
const long kAwkwardIntegers[] = {0, 9, 10, -1, -9, 99, 100, SHRT_MIN, SHRT_MAX, INT_MIN, INT_MAX};

template <class Out>
void putAwkward(Out& out)
{
    const std::string longName(120, 'N');
    for (int depth = 0; depth < 11; ++depth) out.Start(depth % 2 == 0 ? "Deep" : longName.c_str());
    for (double d : kAwkwardDoubles) {
        out.Double(d);
        out.Float(static_cast<float>(d));
    }
    for (long v : kAwkwardIntegers) {
        out.Long(v);
        out.Short(static_cast<short>(v));
        out.Char(static_cast<char>(v));
    }
    for (int depth = 0; depth < 11; ++depth) {
        out.Pointer(static_cast<uint32_t>(depth) * 0x1234567u);
        out.End();
    }
    out.Double(-0.0);
    out.Long(-7);
}

TEST(FieldSinks, AwkwardValuesAndDeepRecordsGiveTheBytesOfTheTypedFunctions)
{
    testing_support::TempDir dir;
    for (char kind : {1, 2, 10, 11}) {
        for (int buffer : {-1, 7, 100}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " buffer " << buffer);
            std::string bytes[2];
            for (int sink = 0; sink < 2; ++sink) {
                const std::string path = dir.file("awkward" + std::to_string(sink));
                ASC_ResetDepth();
                FileStream file = std::fopen(path.c_str(), "wb+");
                ASSERT_NE(file, nullptr);
                if (buffer > 0) std::setvbuf(file, nullptr, _IOFBF, buffer);
                for (int round = 0; round < 3; ++round) {
                    if (sink == 0) {
                        FILEIO_FieldOut out{file, kind};
                        putAwkward(out);
                    } else {
                        FILEIO_WriteFields(file, kind, [&](auto& out) { putAwkward(out); });
                    }
                }
                EXPECT_EQ(ASC_Depth(), 0) << "every record the sink opened is closed";
                ASSERT_EQ(std::fclose(file), 0);
                bytes[sink] = contents(path);
            }
            EXPECT_FALSE(bytes[0].empty());
            EXPECT_EQ(bytes[1], bytes[0]);
        }
    }
}

TEST(FieldSinks, ABinarySinkReadsBackAndLeavesTheStreamWhereItsFieldsEnd)
{
    FileStream file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        FILEIO_BinaryOut out(file);
        out.Short(-2);
        out.Double(2.5);
        // Settled, the stream stands where the fields end.
        out.Settle();
        EXPECT_EQ(std::ftell(file), 10);
        out.Long(-7);
    }
    EXPECT_EQ(std::ftell(file), 14);
    FILEIO_write_char(file, 11, 'x');
    std::rewind(file);
    EXPECT_EQ(FILEIO_read_short(file, 11), -2);
    EXPECT_EQ(FILEIO_read_double(file, 11), 2.5);
    EXPECT_EQ(FILEIO_read_long(file, 11), -7);
    EXPECT_EQ(FILEIO_read_char(file, 11), 'x');
    std::fclose(file);
    // Without a stream nothing is called.
    bool called = false;
    FILEIO_WriteFields(nullptr, 11, [&](auto&) { called = true; });
    EXPECT_FALSE(called);
}

}  // namespace
