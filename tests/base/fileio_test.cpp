// The typed record functions: both forms, their exact layouts, damaged input
// and the opening of plain files.
#include "base/fileio.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/require.h"

namespace {

// Each kind is a form of the records. The text kinds print values as characters and keep a record
// depth, while the binary kinds write bytes and leave that depth alone. The first two are document
// kinds: they are opened through an installed opener and are the ones given block size fields. The
// plain two are opened directly by path.
constexpr char kText = 1, kBinary = 2, kPlainText = 10, kPlainBinary = 11;

bool isTextKind(char kind) { return kind == kText || kind == kPlainText; }

// One temporary stream per test; the text depth starts and ends at 0.
class FileIO : public ::testing::Test {
protected:
    // The text depth is not held in the stream but is shared by the whole process, so it is reset
    // here as well as the file being new. A record left open elsewhere would otherwise change the
    // indentation and separators that these tests compare byte for byte. The fatal assertion keeps
    // the test body from running on a null stream.
    void SetUp() override
    {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASC_ResetDepth();
    }
    void TearDown() override
    {
        // The stream is null when tmpfile failed in SetUp, and fclose must not be given a null
        // pointer. Closing a tmpfile also deletes it, so nothing is left behind.
        if (file != nullptr) std::fclose(file);
        ASC_ResetDepth();
    }
    // Everything written so far; the stream stays where it was.
    std::string contents()
    {
        // C requires a flush or a repositioning between writing and reading the same stream. The
        // file is then read from its start to its real end, not just up to the current position,
        // so bytes left by an earlier and longer write would show up too. The final fseek also
        // clears the end flag, and writing can go on.
        std::fflush(file);
        long position = std::ftell(file);
        std::rewind(file);
        std::string text;
        // The result stays an int until it has been compared, so that a data byte of 0xFF is not
        // taken for EOF. Binary contents hold such bytes.
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fseek(file, position, SEEK_SET);
        return text;
    }
    // The depth goes back to 0 along with the position, because a test may start reading while a
    // record it wrote is still open. The reader would then begin one level too deep.
    void startReading()
    {
        std::fflush(file);
        std::rewind(file);
        ASC_ResetDepth();
    }
    // Puts the bytes in exactly as given, past the typed writers, so that damaged or foreign input
    // can be built. The length comes from the string, which lets zero bytes through. Writing
    // starts at the current position, so the stream should still be empty.
    void load(const std::string& data)
    {
        std::fwrite(data.data(), 1, data.size(), file);
        startReading();
    }
    // Takes a byte from the stream when there is one, so it belongs after the last read of a test.
    bool atEnd() { return std::fgetc(file) == EOF; }

    FILE* file = nullptr;
};

// The values are ints because a braced list of char would reject 0xFF as a narrowing conversion
// where char is signed. The result may hold zero bytes in the middle, which a plain string literal
// could not carry into std::string.
std::string bytesOf(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

// Values chosen so that the text form's 16 decimals hold them exactly.
const double kDoubles[] = {1.5,     -0.0, 0.1,      -2.25, 123456789.125, 1e300, DBL_MAX, -DBL_MAX,
                           0.0, HUGE_VAL, -HUGE_VAL};
const float kFloats[] = {1.5f, -3.25f, 0.0f, 1e30f, FLT_MAX, -FLT_MAX};
// Kept within 32 bits because the binary form gives a long four bytes; a wider value would not
// come back.
const long kLongs[] = {0, 1, -1, INT32_MAX, INT32_MIN};
const uint32_t kPointers[] = {0, 1, 0xDEADBEEF, 0xFFFFFFFF};
// Blanks and the record mark # are included because the text form stores the length in front of
// the characters. A reader has to go by that length and must not stop at a blank or take # for the
// end of a record.
const char* const kTexts[] = {"", "abc", "two words", "#", "a b # c"};

SetID kSetA = {1, 7, 65535};
// The empty set comes first, so the vector reader has to pass a zero count and still find the two
// sets behind it.
std::vector<SetID> kSets = {{}, {3}, {0, 2, 9}};

// Gives the six sizes different values, so that two swapped fields are noticed. Seed 4 yields 4,
// 4.5, 5, 5.5, 6 and 6.5, standard true, autofit false and index -4; seed 6 sets both flags and
// seed 1 neither. Steps of a half are exact in binary and in decimals, which allows plain equality
// after a round trip.
PageSize samplePage(int seed)
{
    PageSize page;
    double* numbers[6] = {&page.width, &page.height, &page.top, &page.bottom, &page.left, &page.right};
    for (int i = 0; i < 6; ++i) *numbers[i] = seed + i * 0.5;
    page.standard = seed % 2 == 0;
    page.autofit = seed % 3 == 0;
    page.standardIndex = -seed;
    return page;
}

// Repeats the alphabet, so a cut or shifted text differs from the expected one. The round trip
// uses 300 characters, more than one byte can count: the two length bytes of the binary form are
// then 1 and 44.
std::string longText(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

// The factor 37 is odd, so no value repeats within 256 bytes and a lost or doubled byte shows. The
// sequence starts 11, 48, 85 and wraps at index 7, where 270 becomes 14.
std::vector<unsigned char> rawBytes(long length)
{
    std::vector<unsigned char> data(length);
    for (long i = 0; i < length; ++i) data[i] = static_cast<unsigned char>(i * 37 + 11);
    return data;
}

// Chosen around the 40 bytes of a text row: one short row, exactly one row, exactly two rows, and
// two rows with one byte over. Exact multiples are the delicate ones, since the text form still
// ends them with a last row that is empty.
const long kRawLengths[] = {1, 40, 80, 81};
const int kChars[] = {-128, -1, 0, 'T', 127};

// The stream carries no tags that say what comes next, so readEverything has to ask for the same
// types in the same order. A value added here needs its read at the same place there, or the
// values behind it are misread.
void writeEverything(FILE* file, char kind)
{
    for (int c : kChars) FILEIO_write_char(file, kind, static_cast<char>(c));
    FILEIO_write_bool(file, kind, true);
    FILEIO_write_bool(file, kind, false);
    for (short s : {SHRT_MIN, -1, 0, SHRT_MAX}) FILEIO_write_short(file, kind, s);
    for (int i : {INT_MIN, 0, INT_MAX}) FILEIO_write_int(file, kind, i);
    for (long l : kLongs) FILEIO_write_long(file, kind, l);
    for (float f : kFloats) FILEIO_write_float(file, kind, f);
    for (double d : kDoubles) FILEIO_write_double(file, kind, d);
    for (uint32_t p : kPointers) FILEIO_write_pointer(file, kind, p);
    for (const char* text : kTexts) FILEIO_write_nstring(file, kind, text);
    // A null text is written as an empty one. It is read back as an empty std::string, right
    // before the long text.
    FILEIO_write_nstring(file, kind, nullptr);
    FILEIO_write_string(file, kind, longText(300));
    FILEIO_write_SetID(file, kind, kSetA);
    FILEIO_write_vector_SetID(file, kind, kSets);
    FILEIO_write_PageSize(file, kind, samplePage(4));
    FILEIO_write_vector_PageSize(file, kind, {samplePage(1), samplePage(6)});
    for (long length : kRawLengths) {
        FILEIO_write_rawdata(file, kind, rawBytes(length).data(), length);
        // The length follows its own raw block as a short. A raw reader that stops too early or
        // too late, say at the empty last row after 80 bytes, makes this value come back wrong.
        FILEIO_write_short(file, kind, static_cast<short>(length));
    }
    FILEIO_write_nstring(file, kind, "after raw");
}

// Compares bit patterns because -0.0 == 0.0 holds for doubles and would hide a lost sign. NaN is
// handled apart, since it is unequal even to itself and its payload bits do not matter here.
void expectSameDouble(double expected, double actual)
{
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual));
    } else {
        EXPECT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(actual)) << expected;
    }
}

void readEverything(FILE* file, char kind)
{
    for (int c : kChars) EXPECT_EQ(FILEIO_read_char(file, kind), static_cast<char>(c));
    EXPECT_TRUE(FILEIO_read_bool(file, kind));
    EXPECT_FALSE(FILEIO_read_bool(file, kind));
    for (short s : {SHRT_MIN, -1, 0, SHRT_MAX}) EXPECT_EQ(FILEIO_read_short(file, kind), s);
    for (int i : {INT_MIN, 0, INT_MAX}) EXPECT_EQ(FILEIO_read_int(file, kind), i);
    for (long l : kLongs) EXPECT_EQ(FILEIO_read_long(file, kind), l);
    for (float f : kFloats) EXPECT_EQ(FILEIO_read_float(file, kind), f);
    for (double d : kDoubles) expectSameDouble(d, FILEIO_read_double(file, kind));
    for (uint32_t p : kPointers) EXPECT_EQ(FILEIO_read_pointer(file, kind), p);
    for (const char* text : kTexts) {
        // Filled beforehand so that a reader which leaves the buffer alone is caught, above all
        // for the empty text.
        char buffer[64] = "untouched";
        FILEIO_read_nstring(file, kind, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text);
    }
    EXPECT_EQ(FILEIO_read_string(file, kind), "");
    EXPECT_EQ(FILEIO_read_string(file, kind), longText(300));
    SetID set;
    FILEIO_read_SetID(file, kind, set);
    EXPECT_EQ(set, kSetA);
    // Starts with one set already in the vector, so appending gives 1 + 3 = 4 elements where
    // replacing would give 3. The slice from the second element on is then what the stream held.
    std::vector<SetID> sets = {{42}};
    FILEIO_read_vector_SetID(file, kind, sets);
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(std::vector<SetID>(sets.begin() + 1, sets.end()), kSets) << "the reader appends";
    PageSize page;
    FILEIO_read_PageSize(file, kind, page);
    const PageSize four = samplePage(4);
    for (auto [got, want] : {std::pair{page.width, four.width}, {page.height, four.height}, {page.top, four.top},
                             {page.bottom, four.bottom}, {page.left, four.left}, {page.right, four.right}})
        EXPECT_EQ(got, want);
    EXPECT_EQ(page.standard, four.standard);
    EXPECT_EQ(page.autofit, four.autofit);
    EXPECT_EQ(page.standardIndex, four.standardIndex);
    std::vector<PageSize> pages;
    FILEIO_read_vector_PageSize(file, kind, pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].standardIndex, samplePage(6).standardIndex);
    EXPECT_EQ(pages[1].autofit, samplePage(6).autofit);
    EXPECT_EQ(pages[1].right, samplePage(6).right);
    for (long length : kRawLengths) {
        std::vector<unsigned char> buffer(length);
        EXPECT_EQ(FILEIO_read_rawdata(file, kind, buffer.data(), length), length);
        EXPECT_EQ(buffer, rawBytes(length)) << length << " raw bytes";
        EXPECT_EQ(FILEIO_read_short(file, kind), length) << "the value after " << length << " raw bytes";
    }
    EXPECT_EQ(FILEIO_read_string(file, kind), "after raw");
}

// Kind, and whether the values sit inside (nested) records.
class FileIORoundTrip : public FileIO, public ::testing::WithParamInterface<std::tuple<char, bool>> {};

TEST_P(FileIORoundTrip, EveryValueReadsBackAsWritten)
{
    auto [kind, inRecords] = GetParam();
    // Two levels, the inner one without a name, so the values are laid out with a nested record's
    // separators and indentation and a null name has to be accepted.
    if (inRecords) {
        FILEIO_write_start(file, kind, "Outer");
        FILEIO_write_start(file, kind, nullptr);
    }
    writeEverything(file, kind);
    if (inRecords) {
        FILEIO_write_end(file, kind);
        // Sits between the two record ends. It comes back right only if ending the inner record
        // stops exactly behind its mark and leaves the outer record usable.
        FILEIO_write_int(file, kind, 77);
        FILEIO_write_end(file, kind);
    }
    FILEIO_write_int(file, kind, 99);
    EXPECT_EQ(ASC_Depth(), 0);

    startReading();
    if (inRecords) {
        FILEIO_read_start(file, kind);
        FILEIO_read_start(file, kind);
        // Only text streams count open records; in the binary kinds start and end leave the depth
        // at 0.
        EXPECT_EQ(ASC_Depth(), isTextKind(kind) ? 2 : 0);
    }
    readEverything(file, kind);
    if (inRecords) {
        FILEIO_read_end(file, kind);
        EXPECT_EQ(FILEIO_read_int(file, kind), 77);
        FILEIO_read_end(file, kind);
    }
    EXPECT_EQ(FILEIO_read_int(file, kind), 99);
    EXPECT_TRUE(atEnd());
}

// Four kinds, each with and without records, make eight runs of the same test.
INSTANTIATE_TEST_SUITE_P(AllForms, FileIORoundTrip,
                         ::testing::Combine(::testing::Values(kText, kBinary, kPlainText, kPlainBinary),
                                            ::testing::Bool()));

TEST_F(FileIO, BinaryValuesAreBigEndian)
{
    FILEIO_write_double(file, kPlainBinary, 1.5);
    FILEIO_write_float(file, kPlainBinary, 1.5f);
    FILEIO_write_short(file, kPlainBinary, 0x1234);
    FILEIO_write_int(file, kPlainBinary, -2);
    FILEIO_write_long(file, kPlainBinary, 0x01020304);
    FILEIO_write_pointer(file, kPlainBinary, 0xA1B2C3D4);
    FILEIO_write_bool(file, kPlainBinary, true);
    FILEIO_write_bool(file, kPlainBinary, false);
    FILEIO_write_nstring(file, kPlainBinary, "ab");
    // In order: 1.5 as double (3F F8 and six zeros) and as float (3F C0 0 0), the short, -2 as FF
    // FF FF FE, the long in four bytes, the pointer, then 84 for true and 70 for false, the codes
    // of T and F. The text has a two-byte length, its characters and a closing zero byte. That
    // makes 33 bytes in total.
    EXPECT_EQ(contents(), bytesOf({0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0x3F, 0xC0, 0, 0, 0x12, 0x34, 0xFF, 0xFF, 0xFF,
                                   0xFE, 1, 2, 3, 4, 0xA1, 0xB2, 0xC3, 0xD4, 84, 70, 0, 2, 'a', 'b', 0}));
}

TEST_F(FileIO, TextValuesUseTheirFormatsAndSeparators)
{
    FILEIO_write_bool(file, kPlainText, true);
    FILEIO_write_char(file, kPlainText, static_cast<char>(-3));
    FILEIO_write_short(file, kPlainText, -7);
    FILEIO_write_pointer(file, kPlainText, 0xBEEF);
    FILEIO_write_float(file, kPlainText, 1.5f);
    FILEIO_write_double(file, kPlainText, 1.5);
    FILEIO_write_nstring(file, kPlainText, "abc");
    FILEIO_write_start(file, kPlainText, "Rec");
    FILEIO_write_long(file, kPlainText, 12);
    FILEIO_write_nstring(file, kPlainText, "abc");
    FILEIO_write_start(file, kPlainText, "In");
    FILEIO_write_bool(file, kPlainText, false);
    FILEIO_write_end(file, kPlainText);
    FILEIO_write_end(file, kPlainText);
    // Outside records each value ends its line. A record opens with an empty line and "# name",
    // and its numbers are then followed by a blank, as in "12 3 abc". The second level is indented
    // by two blanks, the mark as well as the values. The end mark again starts on a new line,
    // which is why the blank after 70 stays in front of the line break.
    EXPECT_EQ(contents(), "84\n-3\n-7\n0000BEEF\n        1.50000000\n        1.5000000000000000\n3\nabc\n"
                          "\n# Rec\n12 3 abc\n\n  # In\n  70 \n  #\n\n#\n");
}

// Writes each value as a double and as a float in the plain text kind;
// what printf makes of them.
std::string writeFixedValues(FileStream file, const std::vector<double>& doubles)
{
    std::string expected;
    // Large enough for one pair of lines: DBL_MAX takes 309 whole digits, the point and 16
    // decimals, with a sign in front when negative, and the float line adds under 60 characters.
    char text[512];
    for (double d : doubles) {
        FILEIO_write_double(file, kPlainText, d);
        FILEIO_write_float(file, kPlainText, static_cast<float>(d));
        // The float goes through its own rounding before it is widened for printf, as the written
        // value did. A third therefore reads 0.33333334 in the float line but 0.3333333333333333
        // in the double line.
        snprintf(text, sizeof text, "%26.16lf\n%18.8f\n", d, static_cast<double>(static_cast<float>(d)));
        expected += text;
    }
    return expected;
}

TEST_F(FileIO, TextNumbersMatchPrintfForEveryValue)
{
    const std::vector<double> doubles = {1.5, -0.0, 1.0 / 3, -1e-17, 2.5e-16, 1e22, 1e300, DBL_MAX, DBL_MIN,
                              HUGE_VAL, -HUGE_VAL, std::nan(""), 0.1 + 0.2, -123.456e7};
    std::string expected = writeFixedValues(file, doubles);
    char text[512];
    // The pointer is the same value cut to 32 bits and printed as eight upper-case hex digits: 123
    // gives 0000007B and -1 gives FFFFFFFF.
    for (long v : {0L, -1L, 123L, static_cast<long>(INT32_MIN)}) {
        FILEIO_write_long(file, kPlainText, v);
        FILEIO_write_pointer(file, kPlainText, static_cast<uint32_t>(v));
        snprintf(text, sizeof text, "%ld\n%08X\n", v, static_cast<unsigned>(v));
        expected += text;
    }
    EXPECT_EQ(contents(), expected);
}

// The fixed decimals of every magnitude a double takes below 2^53 and
// beyond: exact ties of the last decimal (odd multiples of 2^-17 and, for the
// floats' 8 decimals, of 2^-9), carries out of the decimals into the whole
// part, the edges around 2^53, subnormals, signed zeros and values that
// round to zero, and a spread of values drawn across all exponents.
TEST_F(FileIO, TextFixedDecimalsMatchPrintfAtTiesCarriesAndEveryExponent)
{
    // A tie is decided by the even digit, as printf does it when rounding to nearest. 2^-17 is
    // 0.00000762939453125, one decimal too many and ending in 5, so it becomes ...5312; three
    // times that ends in ...59375 and goes up to ...5938. Rounding halves always upward would fail
    // on the first of these.
    std::vector<double> doubles = {std::ldexp(1.0, -17), std::ldexp(3.0, -17), std::ldexp(5.0, -17),
                                   std::ldexp(1.0, -9), std::ldexp(3.0, -9), 12345.0 + std::ldexp(7.0, -17),
                                   0.99999999999999994, 9.99999999999999999e-1, 99.999999999999999,
                                   0.999999996, 0.999999995, std::ldexp(1.0, 53) - 1, std::ldexp(1.0, 53),
                                   std::ldexp(1.0, 53) + 2, -std::ldexp(1.0, 53) + 1, std::ldexp(1.0, -60),
                                   -std::ldexp(1.0, -70), std::ldexp(1.0, -75), std::ldexp(1.0, -200),
                                   DBL_TRUE_MIN, -DBL_TRUE_MIN, 0.0, -0.0, 5e-17, -5e-17, 4.9999999999999996e-17};
    // The fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 random(51);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        // Exponents from 2^-80 to 2^60, both signs.
        const uint64_t exponent = 1023 - 80 + (bits >> 53) % 141;
        // Keeps the sign bit and the 52 fraction bits of the random number and puts the chosen
        // exponent in between. The biased exponent runs from 943 to 1083, far from 2047, so no
        // infinity or NaN can come out.
        const uint64_t shaped = (bits & 0x800FFFFFFFFFFFFFULL) | (exponent << 52);
        double d;
        // Copying the bytes turns the bit pattern into a double without reading an integer through
        // a double pointer, which the language does not allow.
        std::memcpy(&d, &shaped, sizeof d);
        doubles.push_back(d);
    }
    const std::string expected = writeFixedValues(file, doubles);
    const std::string written = contents();
    // Must come before the comparison by lines, which uses positions found in one string to cut
    // the other; substr throws when its start lies past the end. Going line by line then names the
    // one number that differs instead of printing both long strings.
    ASSERT_EQ(written.size(), expected.size());
    // The first difference, readably.
    for (size_t at = 0; at < written.size(); at = written.find('\n', at) + 1)
        ASSERT_EQ(written.substr(at, written.find('\n', at) - at), expected.substr(at, expected.find('\n', at) - at));
}

// The sink's fixed field against printf's "%W.Pf" at every precision and at
// widths narrower and wider than the number: ties of the last decimal and,
// without decimals, of the whole part (0.5, 2.5 and -99999999.5 go to the
// even one), carries into a ninth whole digit, signed zeros, values around
// 2^-11, 2^52 and 2^53, and random values of all exponents.
TEST_F(FileIO, TextFixedFieldMatchesPrintfAtEveryPrecisionAndWidth)
{
    // Besides the ties named above, the list has pairs that must part ways: 0.5 becomes 0 but 1.5
    // becomes 2, and 99999998.5 keeps its eight digits while -99999999.5 grows to -100000000.
    std::vector<double> values = {0.5, 1.5, 2.5, -0.5, -99999999.5, 99999998.5, 99999999.99999999,
                                  -99999999.999999999, 12345678.9, 123456789.125, -0.0, 0.0, 1e-5,
                                  std::ldexp(1.0, -11), std::ldexp(3.0, -12), std::ldexp(1.0, 53) - 1,
                                  std::ldexp(1.0, 52) - 0.5, 0.999999995, 0.0625, DBL_TRUE_MIN};
    std::mt19937_64 random(52);
    for (int i = 0; i < 3000; ++i) {
        const uint64_t bits = random();
        const uint64_t exponent = 1023 - 80 + (bits >> 53) % 133;
        // Here the exponent ends at 2^52, so the magnitude stays below 2^53, from where on the
        // function returns null and the assertion below would stop the test.
        const uint64_t shaped = (bits & 0x800FFFFFFFFFFFFFULL) | (exponent << 52);
        double d;
        std::memcpy(&d, &shaped, sizeof d);
        // Every third value a multiple of 2^-10, so that short precisions
        // meet exact ties.
        values.push_back(i % 3 == 0 ? std::round(d * 1024) / 1024 : d);
    }
    for (double d : values) {
        // The precisions decide which values are ties: 0.0625 is one only at three decimals, where
        // it becomes 0.062. Width 0 never pads, and 40 pads even the longest number here.
        for (int precision : {0, 1, 3, 8, 16}) {
            for (int width : {0, 10, 18, 26, 40}) {
                // The longest number has a sign, 16 whole digits, the point and 16 decimals, 34
                // characters in all, and the widest field is 40, so 64 is enough for both buffers.
                char field[64] = {};
                char* end = fileio_FixedField(field, d, precision, width);
                ASSERT_NE(end, nullptr) << d;
                char expected[64];
                std::snprintf(expected, sizeof expected, "%*.*f", width, precision, d);
                // The text is taken from between the start and the returned end, so the comparison
                // does not depend on a closing zero.
                ASSERT_EQ(std::string(field, end), expected) << "precision " << precision << " width " << width;
            }
        }
    }
    // What it leaves to the library.
    char field[64];
    // 2^53 is the first magnitude that is refused; 2^53 - 1, in the list above, still has to be
    // formatted. A caller therefore needs another way to print whatever gives null.
    for (double d : {std::nan(""), HUGE_VAL, -HUGE_VAL, std::ldexp(1.0, 53), 1e300})
        EXPECT_EQ(fileio_FixedField(field, d, 16, 26), nullptr) << d;
}

// Switches to a German locale (decimal comma), building it in a temporary
// folder with localedef when the machine has none installed.
class GermanLocale {
public:
    GermanLocale()
    {
        // The name is copied at once because setlocale returns a string of its own that a later
        // call may overwrite. The destructor needs the old name to put the locale back.
        const char* current = setlocale(LC_ALL, nullptr);
        saved = current != nullptr ? current : "C";
        if (setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return;
        folder = std::make_unique<testing_support::TempDir>();
        std::string target = folder->file("de_DE.UTF-8");
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output and errors of localedef go to /dev/null, so its messages do not mix with those of
        // the tests.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child;
        // Stays -1 when the program cannot be started, so a missing localedef and a failed one
        // both end at the check below. The locale is then unchanged and active() returns false.
        int status = -1;
        if (posix_spawnp(&child, "localedef", &actions, nullptr, const_cast<char**>(argv), environ) == 0)
            waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (status != 0) return;
        // The search path has to be in the environment before setlocale is asked for the name,
        // since that call looks the locale up.
        setenv("LOCPATH", folder->path().c_str(), 1);
        setlocale(LC_ALL, "de_DE.UTF-8");
    }
    // The old locale comes back first; the folder is removed afterwards, when the members are
    // destroyed. A set folder also means that this object may have set LOCPATH, so the variable is
    // cleared only then.
    ~GermanLocale()
    {
        setlocale(LC_ALL, saved.c_str());
        if (folder != nullptr) unsetenv("LOCPATH");
    }
    // Tests the effect and not the return values of the steps above: only a printed "1,5" shows
    // that the decimal comma is in force in this process.
    bool active() const
    {
        char probe[8];
        snprintf(probe, sizeof probe, "%.1f", 1.5);
        return std::string(probe) == "1,5";
    }

private:
    std::string saved;
    // Set only when a locale had to be built. It must live as long as the object, because the
    // locale files lie in it.
    std::unique_ptr<testing_support::TempDir> folder;
};

TEST_F(FileIO, NumbersAreWrittenAndReadInTheCLocaleWhateverTheUsersLocale)
{
    GermanLocale german;
    // Without a decimal comma the checks below would pass even if the numbers followed the user's
    // locale.
    if (!german.active()) KESTRO_SKIP_UNLESS_REQUIRED("no German locale (de_DE.UTF-8) here");
    FILEIO_write_double(file, kPlainText, 1.5);
    FILEIO_write_float(file, kPlainText, -2.25f);
    FILEIO_write_start(file, kPlainText, "R");
    FILEIO_write_double(file, kPlainText, 0.125);
    // The record R is still open and the depth is 1, so reading needs the reset to 0. The open
    // record also explains the blank that ends the expected text: no end mark was written after
    // the last number.
    startReading();
    EXPECT_EQ(contents(), "        1.5000000000000000\n       -2.25000000\n\n# R\n        0.1250000000000000 ");
    EXPECT_EQ(FILEIO_read_double(file, kPlainText), 1.5);
    EXPECT_EQ(FILEIO_read_float(file, kPlainText), -2.25f);
    FILEIO_read_start(file, kPlainText);
    EXPECT_EQ(FILEIO_read_double(file, kPlainText), 0.125);
}

TEST_F(FileIO, NstringSharesALineInsideARecordButNotOutside)
{
    FILEIO_write_nstring(file, kPlainText, "abc");
    EXPECT_EQ(contents(), "3\nabc\n");
    FILEIO_write_start(file, kPlainText, "R");
    // Marks where the new text begins, so that only the second string is compared and not the
    // record's opening lines.
    long before = static_cast<long>(contents().size());
    FILEIO_write_nstring(file, kPlainText, "abc");
    EXPECT_EQ(contents().substr(before), "3 abc\n");
}

TEST_F(FileIO, LongNstringIntoASmallBufferKeepsItsStartAndSkipsTheRest)
{
    for (char kind : {kPlainText, kPlainBinary}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::rewind(file);
        FILEIO_write_nstring(file, kind, "abcdefghij");
        FILEIO_write_int(file, kind, 31);
        startReading();
        // Room for four characters and the closing zero. The six letters that do not fit still
        // have to be consumed, or the int behind them would be read from "efghij".
        char buffer[5] = "xxxx";
        FILEIO_read_nstring(file, kind, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "abcd");
        EXPECT_EQ(FILEIO_read_int(file, kind), 31);
    }
}

TEST_F(FileIO, RawRowsHoldFortyBytesAndEndWithALastRow)
{
    // With the same byte throughout, each full row is the pair AB forty times. 80 bytes give two
    // rows and an empty last one, 81 put a single AB there.
    std::vector<unsigned char> data(81, 0xAB);
    FILEIO_write_rawdata(file, kPlainText, data.data(), 80);
    std::string row(80, 'A');
    for (size_t i = 1; i < row.size(); i += 2) row[i] = 'B';
    EXPECT_EQ(contents(), row + "\n" + row + "\n\n");
    // The second write lies over the first. It is longer, 165 bytes against 163, so nothing of the
    // old text remains at the end for contents() to pick up.
    std::rewind(file);
    FILEIO_write_rawdata(file, kPlainText, data.data(), 81);
    EXPECT_EQ(contents(), row + "\n" + row + "\nAB\n");
    std::rewind(file);
    EXPECT_EQ(FILEIO_write_rawdata(file, kPlainText, data.data(), 0), 0);
}

TEST_F(FileIO, BlockSizeCountsItsOwnField)
{
    for (char kind : {kText, kBinary}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::rewind(file);
        FILEIO_write_int(file, kind, 5);
        // Reserves the size field and returns its position. The size is not known until the block
        // is complete, so FILEIO_SetDataSize comes back to this position later and has to leave
        // the stream at the end again. The value 6 written next would otherwise land inside the
        // block.
        long field = FILEIO_GetDataPos(file, kind);
        FILEIO_write_double(file, kind, 2.0);
        FILEIO_write_nstring(file, kind, "inside");
        FILEIO_SetDataSize(file, kind, field);
        long end = std::ftell(file);
        FILEIO_write_int(file, kind, 6);
        if (kind == kText) {
            // The text field is 12 characters wide, right-aligned with its line end: a size of 48
            // gives nine blanks, the two digits and the break. The nine blanks fit only a
            // two-digit size, so changing the values inside the block can break this line.
            EXPECT_EQ(contents().substr(field, 12), "         " + std::to_string(end - field) + "\n");
        } else {
            EXPECT_EQ(contents().substr(field, 4), bytesOf({0, 0, 0, static_cast<int>(end - field)}));
        }

        startReading();
        EXPECT_EQ(FILEIO_read_int(file, kind), 5);
        // Taken before the size is read, because the size counts from the start of its own field.
        // Adding it to the position behind the field would overshoot by the field's width.
        long start = std::ftell(file);
        long size = FILEIO_GetDataSize(file, kind);
        EXPECT_EQ(size, end - field);
        FILEIO_Seek(file, kind, start + size);
        EXPECT_EQ(FILEIO_read_int(file, kind), 6) << "skipping the block lands behind it";
    }
}

TEST_F(FileIO, BlockSizeFieldsExistOnlyInDocumentKinds)
{
    // In these kinds the calls are harmless no-ops with result 0, so a caller can make them
    // without asking for the kind first.
    for (char kind : {kPlainText, kPlainBinary, char(4)}) {
        EXPECT_EQ(FILEIO_GetDataPos(file, kind), 0);
        FILEIO_SetDataSize(file, kind, 0);
        EXPECT_EQ(contents(), "");
        EXPECT_EQ(FILEIO_GetDataSize(file, kind), 0);
    }
}

TEST_F(FileIO, PageSizeOfAnotherVersionReadsOnlyTheVersion)
{
    for (char kind : {kPlainText, kPlainBinary}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::rewind(file);
        // A page starts with its version as a short. A version the reader does not know ends the
        // page right there: the fields keep their old values, and the 9.0 behind it is still the
        // next value in the stream.
        FILEIO_write_short(file, kind, 2);
        FILEIO_write_double(file, kind, 9.0);
        // A vector of two pages that consist of nothing but the foreign versions 3 and 0. Both
        // still count as elements.
        FILEIO_write_int(file, kind, 2);
        FILEIO_write_short(file, kind, 3);
        FILEIO_write_short(file, kind, 0);
        startReading();
        PageSize page = samplePage(5);
        FILEIO_read_PageSize(file, kind, page);
        EXPECT_EQ(page.width, samplePage(5).width);
        EXPECT_EQ(FILEIO_read_double(file, kind), 9.0);
        // The records of a vector start from the defaults.
        std::vector<PageSize> pages;
        FILEIO_read_vector_PageSize(file, kind, pages);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].width, 0.0);
        EXPECT_FALSE(pages[0].standard);
        EXPECT_TRUE(pages[0].autofit);
        EXPECT_EQ(pages[1].standardIndex, 0);
    }
}

TEST_F(FileIO, NullStreamWritesNothingAndReadsZero)
{
    for (char kind : {kText, kBinary, kPlainText, kPlainBinary, char(4)}) {
        EXPECT_EQ(FILEIO_write_double(nullptr, kind, 1.0), 0);
        EXPECT_EQ(FILEIO_write_nstring(nullptr, kind, "a"), 0);
        EXPECT_EQ(FILEIO_write_rawdata(nullptr, kind, "ab", 2), 0);
        EXPECT_EQ(FILEIO_read_double(nullptr, kind), 0.0);
        EXPECT_EQ(FILEIO_read_pointer(nullptr, kind), 0u);
        EXPECT_FALSE(FILEIO_read_bool(nullptr, kind));
        char buffer[8] = "keep";
        // The read into a buffer reports failure as -1, since 0 would be the length of an empty
        // text. The buffer keeps its content here, and so do the set and the page below.
        EXPECT_EQ(FILEIO_read_string(nullptr, kind, buffer, 4), -1);
        FILEIO_read_nstring(nullptr, kind, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "keep");
        EXPECT_EQ(FILEIO_read_string(nullptr, kind), "");
        EXPECT_EQ(FILEIO_read_rawdata(nullptr, kind, buffer, 4), 0);
        SetID set = {4};
        FILEIO_read_SetID(nullptr, kind, set);
        EXPECT_EQ(set, SetID{4});
        PageSize page = samplePage(3);
        FILEIO_read_PageSize(nullptr, kind, page);
        EXPECT_EQ(page.standardIndex, -3);
        EXPECT_EQ(FILEIO_GetDataPos(nullptr, kind), 0);
        EXPECT_EQ(FILEIO_GetDataSize(nullptr, kind), 0);
    }
    // Uses a text kind on purpose: a record that could not be written must not raise the depth
    // either, or later text streams would be laid out wrongly.
    FILEIO_write_start(nullptr, kText, "R");
    EXPECT_EQ(ASC_Depth(), 0);
    EXPECT_EQ(FILEIO_Seek(nullptr, kText, 0), -1);
    EXPECT_EQ(FILE_FWrite(nullptr, 2, "ab"), 0);
}

TEST_F(FileIO, PlainKindsCarryOnlyRawBytes)
{
    EXPECT_EQ(FILEIO_write_int(file, 4, 7), 0);
    FILEIO_write_start(file, 4, "R");
    EXPECT_EQ(FILEIO_write_rawdata(file, 7, "xy", 2), 0);
    // The raw calls return a count of blocks and not of bytes: 1 when the whole block went
    // through, 0 when not. A size of 0 counts as done, both here and when reading.
    EXPECT_EQ(FILE_FWrite(file, 3, "abc"), 1);
    EXPECT_EQ(FILE_FWrite(file, 0, "abc"), 1);
    EXPECT_EQ(contents(), "abc");
    startReading();
    EXPECT_EQ(FILEIO_read_int(file, 4), 0);
    char buffer[4] = {};
    EXPECT_EQ(FILEIO_read_string(file, 4, buffer, 3), -1);
    EXPECT_EQ(FILE_FRead(file, 2, buffer), 1);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_EQ(FILE_FRead(file, 0, buffer), 1);
    EXPECT_EQ(FILE_FRead(file, 2, buffer), 0) << "one byte left is a failed read of two";
}

TEST_F(FileIO, TextLinesEndWithCrLfOrLfCrAsWell)
{
    // A pair of CR and LF in either order is one line end. If only its first half were taken, the
    // second would stay behind and the check for the end of the stream would fail.
    load("12\r\n\r\n# R\r\n3 abc\r\n7 \n\r#\n\r");
    EXPECT_EQ(FILEIO_read_int(file, kPlainText), 12);
    FILEIO_read_start(file, kPlainText);
    EXPECT_EQ(FILEIO_read_string(file, kPlainText), "abc");
    EXPECT_EQ(FILEIO_read_int(file, kPlainText), 7);
    FILEIO_read_end(file, kPlainText);
    EXPECT_EQ(ASC_Depth(), 0);
    EXPECT_TRUE(atEnd());
}

// Numbers spelled as the writer spells them and otherwise, outside and
// inside a record, read through stream buffers of every small size, so
// that each token lies whole in the buffer for some and is cut by the
// buffer's end at each of its characters for others: every read gives the
// same value and leaves the stream at the same place (the marker after it
// reads back).
TEST(FileIOTextTokens, NumbersReadAlikeWhereverTheBufferEnds)
{
    // One number as it stands in the stream, which function reads it and the result. A double
    // holds any 32-bit integer and any float exactly, so one field serves the five functions.
    struct Case {
        const char* what;
        bool inRecord;
        std::string text;
        enum { kInt, kShort, kDouble, kFloat, kPointer } read;
        double value;
    };
    // Outside a record the rest of the line goes with the number: "7abc" gives 7 and nothing of
    // abc is left. Inside, the token up to the blank is used up, so "5-3 " gives 5. Twenty nines
    // exceed a 64-bit long, stop at its largest value and keep the low 32 bits, which are -1. 450
    // digits give 0, more than any double needs in print. Nine hex digits give FFFFFFFF.
    const Case cases[] = {
        {"padded whole number", false, "       2358\n", Case::kInt, 2358},
        {"negative", false, "-17\n", Case::kInt, -17},
        {"plus sign", false, "  +5\n", Case::kInt, 5},
        {"blank behind", false, "12 \n", Case::kInt, 12},
        {"leading zeros", false, "00000010\n", Case::kShort, 10},
        {"letters behind", false, "7abc\n", Case::kInt, 7},
        {"too long for a long", false, "99999999999999999999\n", Case::kInt, double(int32_t(-1))},
        {"eighteen digits", false, "000000000000000042\n", Case::kInt, 42},
        {"CR LF", false, "31\r\n", Case::kInt, 31},
        {"LF CR", false, "32\n\r", Case::kInt, 32},
        {"CR alone", false, "33\r", Case::kInt, 33},
        {"empty line", false, "\n", Case::kInt, 0},
        {"fixed double", false, "        5.0000000000000000\n", Case::kDouble, 5.0},
        {"negative zero", false, "       -0.0000000000000000\n", Case::kDouble, -0.0},
        {"exponent", false, "1e3\n", Case::kDouble, 1000.0},
        {"float", false, "       87.69999695\n", Case::kFloat, double(87.69999695f)},
        {"real with a blank behind", false, "2.5 \n", Case::kDouble, 2.5},
        {"tab in front", false, "\t3.5\n", Case::kDouble, 3.5},
        {"real longer than any number written", false, std::string(450, '1') + "\n", Case::kDouble, 0},
        {"real past a float", false, "1e60\n", Case::kFloat, double(HUGE_VALF)},
        {"letters after a real in a record", true, "1.5x ", Case::kFloat, 1.5},
        {"real in a record at a line end", true, "-4.75\n", Case::kDouble, -4.75},
        {"pointer", false, "0000BEEF\n", Case::kPointer, double(0xBEEF)},
        {"in a record", true, "  5 ", Case::kInt, 5},
        {"after a line end in a record", true, " \n  -9 ", Case::kShort, -9},
        {"dash inside", true, "5-3 ", Case::kInt, 5},
        {"hex digits after digits", true, "0000001A ", Case::kInt, 1},
        {"double in a record", true, "        0.2500000000000000 ", Case::kDouble, 0.25},
        {"pointer in a record", true, "0000001A ", Case::kPointer, 26},
        {"lower-case pointer", false, "0000beef\n", Case::kPointer, double(0xBEEF)},
        {"pointer of nine digits", false, "1FFFFFFFF\n", Case::kPointer, double(0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        // The buffer's end falls at multiples of its size, so going from 1 to 40 moves the cut
        // through the tokens. A fast path that looks for the number in the buffer and a slow one
        // that crosses a refill must agree.
        for (size_t bufferSize = 1; bufferSize <= 40; ++bufferSize) {
            SCOPED_TRACE(std::string(c.what) + ", buffer of " + std::to_string(bufferSize));
            FILE* f = std::tmpfile();
            ASSERT_NE(f, nullptr);
            std::vector<char> buffer(bufferSize);
            // Has to come before any other use of the stream. The buffer belongs to this loop
            // pass, so the stream must be closed before the pass ends.
            ASSERT_EQ(setvbuf(f, buffer.data(), _IOFBF, bufferSize), 0);
            // The record's own lines end in each of the three ways in turn.
            const std::string end = bufferSize % 3 == 0 ? "\n" : bufferSize % 3 == 1 ? "\r\n" : "\n\r";
            // The marker 77 follows the number directly. With size 3, the "in a record" case
            // becomes an empty line, "# R", then "  5 77" and a line with #.
            const std::string data = (c.inRecord ? end + "# R" + end : "") + c.text +
                                     (c.inRecord ? "77" + end + "#" + end : "77" + end);
            std::fwrite(data.data(), 1, data.size(), f);
            std::fflush(f);
            std::rewind(f);
            ASC_ResetDepth();
            if (c.inRecord) FILEIO_read_start(f, kPlainText);
            double got = 0;
            switch (c.read) {
            case Case::kInt: got = FILEIO_read_int(f, kPlainText); break;
            case Case::kShort: got = FILEIO_read_short(f, kPlainText); break;
            case Case::kDouble: got = FILEIO_read_double(f, kPlainText); break;
            case Case::kFloat: got = FILEIO_read_float(f, kPlainText); break;
            case Case::kPointer: got = FILEIO_read_pointer(f, kPlainText); break;
            }
            EXPECT_EQ(got, c.value);
            // Needed because -0.0 and 0.0 compare equal. It also demands a positive zero for the
            // empty line and for the overlong number.
            EXPECT_EQ(std::signbit(got), std::signbit(c.value));
            EXPECT_EQ(FILEIO_read_int(f, kPlainText), 77) << "the stream is left after the number";
            if (c.inRecord) {
                FILEIO_read_end(f, kPlainText);
                EXPECT_EQ(ASC_Depth(), 0);
            }
            EXPECT_EQ(std::fgetc(f), EOF);
            std::fclose(f);
            // The expectations above do not stop the test, so a failed case could leave a record
            // open. The reset keeps that from spoiling the cases after it.
            ASC_ResetDepth();
        }
    }
}

TEST_F(FileIO, TextThatIsNotANumberReadsAsZero)
{
    // Each bad line is used up by the read that fails on it: abc gives 0, the empty line gives
    // 0.0, and the third read finds 4.
    load("abc\n\n4\n");
    EXPECT_EQ(FILEIO_read_int(file, kPlainText), 0);
    EXPECT_EQ(FILEIO_read_double(file, kPlainText), 0.0);
    EXPECT_EQ(FILEIO_read_short(file, kPlainText), 4);
    // The limit of 3 does not count the closing zero, so the buffer has one byte more. The same
    // goes for the limit of 10 and the 11 bytes in the test below.
    char buffer[4];
    EXPECT_EQ(FILEIO_read_string(file, kPlainText, buffer, 3), -1) << "at the end";
    EXPECT_EQ(FILEIO_read_string(file, kPlainText, buffer, 0), -1);
}

TEST_F(FileIO, LinesLongerThanTheBuffersAreReadWholeAndCut)
{
    std::string hugeName = longText(5000);
    std::string line(5000, '7');
    // In order: an overlong number, a record with an overlong name, an overlong string without a
    // length in front, a short value and the record's end, then a raw row of 5000 digits and a
    // last value. The short values show that the whole long line was passed.
    load(line + "\n" + "\n# " + hugeName + "\n" + hugeName + "\n5 \n#\n" + line + "\n" + "8\n");
    EXPECT_EQ(FILEIO_read_double(file, kPlainText), 0.0) << "no number of ours is that long";
    FILEIO_read_start(file, kPlainText);
    char small[11];
    EXPECT_EQ(FILEIO_read_string(file, kPlainText, small, 10), 10);
    EXPECT_EQ(std::string(small), hugeName.substr(0, 10));
    EXPECT_EQ(FILEIO_read_int(file, kPlainText), 5);
    FILEIO_read_end(file, kPlainText);
    // 40 bytes need 80 hex digits. The other 4920 on the line are skipped, since the next int has
    // to be the 8 from the line below.
    std::vector<unsigned char> raw(40);
    EXPECT_EQ(FILEIO_read_rawdata(file, kPlainText, raw.data(), 40), 40) << "hex digits 77";
    EXPECT_EQ(raw[39], 0x77);
    EXPECT_EQ(FILEIO_read_int(file, kPlainText), 8);
}

// A stream that holds a count or a length and too little behind it.
struct DamagedCase {
    const char* what;
    char kind;
    std::string data;
    // Does the read that fits the damage and checks its result. Where the stream ends up is
    // checked once for all cases by the loop that calls it.
    void (*read)(FILE*, char);
};

// Splits the value into its four bytes, highest first: 4000 becomes 0, 0, 15, 160.
std::string bigEndian32(uint32_t v) { return bytesOf({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); }

void readSet(FILE* file, char kind)
{
    SetID set;
    FILEIO_read_SetID(file, kind, set);
    EXPECT_TRUE(set.empty());
}
// One set is allowed because of the case with the broken inner count: the outer count of 2 is
// believable, and the first set may already have been added when its own count of 90000 proves too
// large.
void readSets(FILE* file, char kind)
{
    std::vector<SetID> sets;
    FILEIO_read_vector_SetID(file, kind, sets);
    EXPECT_LE(sets.size(), 1u);
}
void readPages(FILE* file, char kind)
{
    std::vector<PageSize> pages;
    FILEIO_read_vector_PageSize(file, kind, pages);
    EXPECT_TRUE(pages.empty());
}
// A damaged length empties the buffer, unlike a null stream, which leaves it as it was.
void readNstring(FILE* file, char kind)
{
    char buffer[8] = "x";
    FILEIO_read_nstring(file, kind, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}
// Asks for more than the stream holds. The result is -1 and not the number of bytes found, so a
// caller cannot take a part for the whole.
void readRaw(FILE* file, char kind)
{
    char buffer[64];
    EXPECT_EQ(FILEIO_read_rawdata(file, kind, buffer, sizeof buffer), -1);
}
void readBlock(FILE* file, char kind) { EXPECT_EQ(FILEIO_GetDataSize(file, kind), -1); }

// A count is damaged when even the smallest elements could not fit in the bytes left: 0x7FFFFFFF
// ids cannot lie in four bytes. Believing it would mean a huge allocation or a very long loop. A
// block size also has a lower limit, since it includes its own field of four bytes; 3 is therefore
// as wrong as 4000 in a stream of eight bytes.
const DamagedCase kDamaged[] = {
    {"id set count", kPlainBinary, bigEndian32(0x7FFFFFFF) + bigEndian32(1), readSet},
    {"negative id set count", kPlainBinary, bigEndian32(0xFFFFFFFF) + bigEndian32(1), readSet},
    {"id set count in text", kPlainText, "2000000000\n1\n2\n", readSet},
    {"vector count", kPlainBinary, bigEndian32(1000) + bigEndian32(0), readSets},
    {"inner set count", kPlainBinary, bigEndian32(2) + bigEndian32(90000) + bigEndian32(0), readSets},
    {"vector count in text", kPlainText, "999999\n0\n", readSets},
    {"page count", kPlainBinary, bigEndian32(0x40000000) + bytesOf({0, 1}), readPages},
    {"page count in text", kPlainText, "123456789\n1\n", readPages},
    {"nstring length", kPlainBinary, bytesOf({0x7F, 0xFF, 'a', 'b', 0}), readNstring},
    {"nstring length in text", kPlainText, "30000\nabc\n", readNstring},
    {"raw length", kPlainBinary, "abc", readRaw},
    {"raw length in text", kPlainText, "6162\n", readRaw},
    {"plain raw length", 4, "abc", readRaw},
    {"block size past the end", kBinary, bigEndian32(4000) + "abcd", readBlock},
    {"block size below its field", kBinary, bigEndian32(3) + "abcd", readBlock},
    {"negative block size", kBinary, bigEndian32(0xFFFFFFF0) + "abcd", readBlock},
    {"block size past the end in text", kText, "        500\nabc\n", readBlock},
    {"empty block size field", kText, "           \nabc\n", readBlock},
};

TEST_F(FileIO, CountsThatTheStreamCannotHoldReadNothingMoreAndLeaveItAtItsEnd)
{
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.what);
        // Each case gets a new file, because load() only writes over the start. The tail of a
        // longer case before it would supply the bytes that are meant to be missing. TearDown
        // closes the last file.
        std::fclose(file);
        file = std::tmpfile();
        load(c.data);
        c.read(file, c.kind);
        EXPECT_TRUE(atEnd());
    }
}

TEST_F(FileIO, DamagedCountsOnAMemoryStreamAreBoundedToo)
{
    std::string data = bigEndian32(0x7FFFFFFF) + bigEndian32(5);
    // A memory stream has no file descriptor that the system could be asked about, so the bytes
    // left have to be found through the stream itself. The string must outlive the stream, which
    // reads straight from it.
    FILE* memory = fmemopen(data.data(), data.size(), "rb");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(FILEIO_BytesLeft(memory), 8);
    std::vector<SetID> sets;
    FILEIO_read_vector_SetID(memory, kPlainBinary, sets);
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(std::fgetc(memory), EOF);
    std::fclose(memory);
}

TEST_F(FileIO, TruncatedBinaryValuesReadAsZeroBytes)
{
    // Two of the eight bytes of 1.5 are present and the missing six count as zero, which happens
    // to be their real value. The int after that finds nothing and is 0.
    load(bytesOf({0x3F, 0xF8}));
    EXPECT_EQ(FILEIO_read_double(file, kPlainBinary), 1.5);
    EXPECT_EQ(FILEIO_read_int(file, kPlainBinary), 0);
}

// A run of values read through one reader gives what the single reads give,
// in every form, with the stream where they leave it: in a buffer that
// holds the whole run and in one of a few bytes, where values lie across
// its refills; and past the end, zeros with the end flag set.
TEST_F(FileIO, AReaderReadsWhatTheSingleReadsReadAndLeavesTheStreamAlike)
{
    // What one pass over the stream yields, including where it stops. The defaulted comparison
    // covers each member, so a value added to both passes is compared without further code.
    struct Values {
        char c;
        short s;
        long l;
        float f;
        double d;
        uint32_t p;
        bool b;
        long afterSync;
        double pastEnd;
        long position;
        bool ended;
        bool operator==(const Values&) const = default;
    };
    for (const char kind : {kText, kBinary, kPlainText, kPlainBinary}) {
        for (const size_t buffer : {size_t(0), size_t(5)}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", buffer " << buffer);
            std::FILE* out = std::tmpfile();
            ASSERT_NE(out, nullptr);
            FILEIO_write_char(out, kind, -7);
            FILEIO_write_short(out, kind, -2);
            FILEIO_write_long(out, kind, -70000);
            FILEIO_write_float(out, kind, 1.25f);
            FILEIO_write_double(out, kind, -3.5e300);
            FILEIO_write_pointer(out, kind, 0xDEADBEEFu);
            FILEIO_write_bool(out, kind, true);
            FILEIO_write_long(out, kind, 123456);
            // The streams below read the file through their own buffers, so the bytes must have
            // left the buffer of this one first.
            std::fflush(out);
            // Each pass reads its own stream of the same file.
            auto open = [&] {
                // The duplicate lets each pass close its stream without closing the file.
                // Duplicated descriptors share one file position, however, so the stream is moved
                // back to the start before it is used.
                std::FILE* in = fdopen(dup(fileno(out)), "rb");
                if (in == nullptr) return in;
                if (buffer != 0) setvbuf(in, nullptr, _IOFBF, buffer);
                std::fseek(in, 0, SEEK_SET);
                return in;
            };
            std::FILE* in = open();
            ASSERT_NE(in, nullptr);
            Values single{};
            single.c = FILEIO_read_char(in, kind);
            single.s = FILEIO_read_short(in, kind);
            single.l = FILEIO_read_long(in, kind);
            single.f = FILEIO_read_float(in, kind);
            single.d = FILEIO_read_double(in, kind);
            single.p = FILEIO_read_pointer(in, kind);
            single.b = FILEIO_read_bool(in, kind);
            single.afterSync = FILEIO_read_long(in, kind);
            // Nothing is left at this point, so this read gives 0.0 and raises the end flag that
            // is recorded below.
            single.pastEnd = FILEIO_read_double(in, kind);
            single.position = std::ftell(in);
            single.ended = std::feof(in) != 0;
            std::fclose(in);

            in = open();
            ASSERT_NE(in, nullptr);
            Values run{};
            {
                FILEIO_Reader reader(in, kind);
                run.c = reader.Char();
                run.s = reader.Short();
                run.l = reader.Long();
                run.f = reader.Float();
                run.d = reader.Double();
                run.p = reader.Pointer();
                run.b = reader.Bool();
                // Puts the stream right behind the Bool, so the single read that follows gets
                // 123456 although the reader still exists. Without it, bytes that the reader had
                // taken ahead could be missing for that read.
                reader.Sync();
                run.afterSync = FILEIO_read_long(in, kind);
            }
            {
                // The reader has a block of its own so that it is gone before the position and the
                // end flag are taken from the stream.
                FILEIO_Reader reader(in, kind);
                run.pastEnd = reader.Double();
            }
            run.position = std::ftell(in);
            run.ended = std::feof(in) != 0;
            std::fclose(in);
            std::fclose(out);

            EXPECT_EQ(run, single);
            // The comparison above would also hold if both ways were wrong in the same manner, so
            // the main values are checked against what was written.
            EXPECT_EQ(run.c, -7);
            EXPECT_EQ(run.l, -70000);
            EXPECT_EQ(run.d, -3.5e300);
            EXPECT_EQ(run.p, 0xDEADBEEFu);
            EXPECT_TRUE(run.b);
            EXPECT_EQ(run.afterSync, 123456);
            EXPECT_EQ(run.pastEnd, 0.0);
            EXPECT_TRUE(run.ended);
        }
    }
}

// Opening and closing, on files in a folder of the test's own.
class FileIOFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means that the temporary folder could not be made. The tests would
        // otherwise create their files somewhere else.
        ASSERT_FALSE(folder.path().empty());
        ASC_ResetDepth();
    }
    void TearDown() override
    {
        // The opener is global. Left installed, it would serve document kinds in the test that
        // expects no stream for want of one.
        FILEIO_SetDocumentOpener(nullptr);
        ASC_ResetDepth();
    }
    std::string path(const char* name) { return folder.file(name); }

    testing_support::TempDir folder;
};

TEST_F(FileIOFiles, PlainTextAndBinaryFilesWriteAndReadBack)
{
    for (char kind : {kPlainText, kPlainBinary}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::string name = path("values");
        // Direction 21 opens for writing and 20 for reading. The version pointer may be null.
        FileStream out = FILEIO_open_file(kind, 21, name.c_str(), nullptr, true);
        ASSERT_NE(out, nullptr);
        FILEIO_write_start(out, kind, "R");
        FILEIO_write_double(out, kind, -4.75);
        FILEIO_write_string(out, kind, std::string("name"));
        FILEIO_close_file(out, kind);
        EXPECT_EQ(ASC_Depth(), 0) << "closing ends the records left open";

        FileStream in = FILEIO_open_file(kind, 20, name.c_str(), nullptr, true);
        ASSERT_NE(in, nullptr);
        FILEIO_read_start(in, kind);
        EXPECT_EQ(FILEIO_read_double(in, kind), -4.75);
        EXPECT_EQ(FILEIO_read_string(in, kind), "name");
        FILEIO_close_file(in, kind);
        // The text is 5 bytes for the record's opening, 27 for the number with its blank and 7 for
        // "4 name" with its line end, 39 together. There is no end mark in that sum: closing
        // resets the depth but writes nothing. In binary the record adds no bytes, which leaves 8
        // for the double and 2 + 4 + 1 for the string.
        EXPECT_EQ(FILEIO_GetFileSize(name.c_str()), kind == kPlainText ? 39 : 15);
    }
}

TEST_F(FileIOFiles, OpeningATextStreamStartsAtDepthZero)
{
    std::string name = path("t");
    FileStream out = FILEIO_open_file(kPlainText, 21, name.c_str(), nullptr, false);
    FILEIO_write_start(out, kPlainText, "Open");
    // The depth is one counter for the process and not one per stream. Opening a second text
    // stream sets it to 0 although the first still has a record open, so two text streams with
    // records cannot be worked on in turn.
    FileStream other = FILEIO_open_file(kPlainText, 21, path("u").c_str(), nullptr, false);
    EXPECT_EQ(ASC_Depth(), 0);
    FILEIO_write_start(other, kPlainText, "Open");
    FileStream binary = FILEIO_open_file(kPlainBinary, 21, path("b").c_str(), nullptr, false);
    FILEIO_close_file(binary, kPlainBinary);
    EXPECT_EQ(ASC_Depth(), 1) << "binary streams leave the text depth alone";
    FILEIO_close_file(other, kPlainText);
    FILEIO_close_file(out, kPlainText);
}

TEST_F(FileIOFiles, BadKindsDirectionsAndPathsGiveNoStream)
{
    std::string name = path("never");
    // A direction other than the two in use is refused, just like the unknown kinds below. The
    // refusal comes before the file is touched, which the check that the path does not exist
    // confirms.
    EXPECT_EQ(FILEIO_open_file(kPlainText, 19, name.c_str(), nullptr, false), nullptr);
    for (char kind : {char(0), char(3), char(5), char(14), char(17)})
        EXPECT_EQ(FILEIO_open_file(kind, 21, name.c_str(), nullptr, false), nullptr) << int(kind);
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(FILEIO_open_file(kPlainBinary, 20, name.c_str(), nullptr, false), nullptr);
    EXPECT_EQ(FILEIO_open_file(kText, 20, name.c_str(), nullptr, true), nullptr) << "no document opener";
    // A missing file gives -1, whereas a null path gives 0, so a result of 0 does not prove that a
    // file exists.
    EXPECT_EQ(FILEIO_GetFileSize(name.c_str()), -1);
    EXPECT_EQ(FILEIO_GetFileSize(""), 0);
    EXPECT_EQ(FILEIO_GetFileSize(nullptr), 0);
}

TEST_F(FileIOFiles, FoldersAndDevicesAreRefused)
{
    // A folder once opened and claimed 9223372036854775807 bytes left, then
    // read as endless zeros.
    const std::string dir = path("folder");
    std::filesystem::create_directory(dir);
    for (char kind : {kPlainText, kPlainBinary, char(4)}) {
        EXPECT_EQ(FILEIO_open_file(kind, 20, dir.c_str(), nullptr, false), nullptr) << int(kind);
        EXPECT_EQ(FILEIO_open_file(kind, 21, dir.c_str(), nullptr, false), nullptr) << int(kind);
    }
    // A device is refused as well: it never ends, so the counts read from it could not be checked
    // against the bytes left.
    EXPECT_EQ(FILEIO_open_file(kPlainBinary, 20, "/dev/zero", nullptr, false), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // A folder stream opened elsewhere tells no length.
    FileStream raw = std::fopen(dir.c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    // The length is unknown here and reported as -1, which is different from 0 for a stream with
    // nothing left.
    EXPECT_EQ(FILEIO_BytesLeft(raw), -1);
    std::fclose(raw);
}

TEST_F(FileIOFiles, APipeIsReadWithTheLengthOfWhatCame)
{
    // A count of 0x7fffffff and then only a few bytes: the count is checked
    // against the data that arrived, not trusted because the length of a
    // pipe is unknown.
    const std::string fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe blocks until the other end is opened too, so writer and reader need separate
    // threads. Closing the descriptor is what tells the reader that no more will come.
    std::thread writer([&fifo] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        const unsigned char bytes[] = {0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 1, 0, 0, 0, 2};
        if (fd >= 0) {
            (void)!::write(fd, bytes, sizeof bytes);
            ::close(fd);
        }
    });
    FileStream in = FILEIO_open_file(kPlainBinary, 20, fifo.c_str(), nullptr, false);
    // Comes before the assertion on purpose. A fatal failure returns from the test, and destroying
    // a thread that was not joined ends the whole program.
    writer.join();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(FILEIO_BytesLeft(in), 12);
    std::vector<SetID> sets;
    FILEIO_read_vector_SetID(in, kPlainBinary, sets);
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(FILEIO_BytesLeft(in), 0) << "a count that cannot fit ends the stream";
    FILEIO_close_file(in, kPlainBinary);
}

// Keeps the arguments of the latest call, since the opener is a plain function and cannot hold
// state of its own. Its path is a copy, so the test can compare it after the call is over.
struct OpenerCall {
    char kind = 0, direction = 0;
    std::string path;
    bool readHeader = false;
} lastOpenerCall;

// Stands in for a document opener. It returns a real stream, because the caller goes on to close
// it, and sets a version only when there is somewhere to put it.
FileStream recordingOpener(char kind, char direction, const char* path, double* version, bool readHeader)
{
    lastOpenerCall = {kind, direction, path, readHeader};
    if (version != nullptr) *version = 8.77;
    return std::tmpfile();
}

TEST_F(FileIOFiles, DocumentKindsGoToTheInstalledOpener)
{
    FILEIO_SetDocumentOpener(recordingOpener);
    double version = 0;
    FileStream document = FILEIO_open_file(kBinary, 20, "doc.dr", &version, true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(lastOpenerCall.kind, kBinary);
    EXPECT_EQ(lastOpenerCall.direction, 20);
    EXPECT_EQ(lastOpenerCall.path, "doc.dr");
    EXPECT_TRUE(lastOpenerCall.readHeader);
    EXPECT_EQ(version, 8.77);
    FILEIO_close_file(document, kBinary);

    FileStream scratch = std::tmpfile();
    // Raises the depth to 1 first; otherwise the 0 expected after opening would prove nothing. The
    // recording opener does not touch the depth, so the reset has to come from FILEIO_open_file.
    FILEIO_write_start(scratch, kPlainText, "Open");
    FileStream text = FILEIO_open_file(kText, 21, "doc.dr", nullptr, false);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ASC_Depth(), 0) << "a text document starts at depth 0";
    FILEIO_close_file(text, kText);
    std::fclose(scratch);
}

}  // namespace
