// The reader against hostile files: every failure is an error with its
// line, never a crash; counts from the file size no allocation; time and
// memory stay linear whatever the lines hold.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>

#include "dxf_testing.h"
#include "support/sanitizer.h"

using namespace dxf;
using namespace dxf_testing;

// The test program's allocations, counted so that a test can bound the peak.
namespace {
// Sum of the sizes asked for and not yet freed, without the header bytes. It is atomic because new
// and delete may run on several threads at once.
std::atomic<long long> g_current{0};
// Highest g_current since the last reset; measure() lowers it to the present total before each
// run.
std::atomic<long long> g_peak{0};

void* countedAlloc(std::size_t n)
{
    // The 16 bytes in front hold the requested size, so that countedFree can subtract it without
    // being told. A request for 100 bytes takes 116 and returns the address 16 past the start; a
    // header of just sizeof(std::size_t) would break the 16-byte alignment that callers of new
    // expect on 64-bit platforms.
    void* p = std::malloc(n + 16);
    if (!p)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const long long now = g_current += static_cast<long long>(n);
    long long peak = g_peak.load();
    // When the exchange fails it loads the present g_peak into peak, so the loop compares again
    // with the newer value and ends once another thread has stored a peak at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + 16;
}

void countedFree(void* p)
{
    if (!p)
        return;
    // Steps back to the address malloc gave, which is the one free() needs. This holds only for
    // pointers from countedAlloc, so a form of new that is replaced here needs its delete replaced
    // too.
    char* base = static_cast<char*>(p) - 16;
    g_current -= static_cast<long long>(*reinterpret_cast<std::size_t*>(base));
    std::free(base);
}
} // namespace

// These replace the global operators for the whole test program, the reader and the standard
// library included. The plain, array, nothrow and sized forms share one header layout, so
// whichever delete the compiler picks finds the size.
void* operator new(std::size_t n) { return countedAlloc(n); }
void* operator new[](std::size_t n) { return countedAlloc(n); }
// The reader takes its file's bytes with the nothrow form; a sanitizer
// answers that form itself instead of calling the ones above, so they are
// counted here too and freed through the same header.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    // The nothrow form reports failure as null; an exception leaving a noexcept function would end
    // the program.
    try {
        return countedAlloc(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return countedAlloc(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }

namespace {

// Writes two lines per pair, the group code and then the value: {0, "LINE"} gives "0" and "LINE".
// The line numbers expected in the tests below are counted on this.
std::string pairs(std::initializer_list<std::pair<int, std::string>> list)
{
    std::string s;
    for (const auto& [code, value] : list)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

std::string entities(const std::string& body) { return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n"; }

std::string repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

// Gives n points (k + 0.5, 1.0), with y under the code ten above x: vertices(2) holds (0.5, 1.0)
// and (1.5, 1.0) under codes 10 and 20, and an xCode of 11 uses 11 and 21.
std::string vertices(int n, int xCode = 10)
{
    std::string s;
    for (int k = 0; k < n; ++k)
        s += std::to_string(xCode) + "\n" + std::to_string(k) + ".5\n" + std::to_string(xCode + 10) + "\n1.0\n";
    return s;
}

// peakBytes is the rise above what was already allocated when the read began, so the input text
// itself is not part of it.
struct Measured {
    Result result;
    double seconds = 0;
    long long peakBytes = 0;
};

// Reads the bytes once and takes the time and the peak while the database is still alive. The peak
// therefore covers the finished database as well as the reader's working memory.
Measured measure(const std::string& bytes)
{
    Measured m;
    // The peak is pulled down to the present total first; otherwise the high mark left by building
    // the case files would hide what the read itself takes.
    g_peak = g_current.load();
    const long long base = g_current.load();
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Database> db;
    m.result = readBuffer(bytes, &db);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakBytes = g_peak.load() - base;
    return m;
}

// Supplies the fixed records of a hatch around its boundary paths; the caller passes the part from
// the path count (code 91) on, which is where the count cases differ.
std::string hatchWith(const std::string& paths)
{
    return pairs({{0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {2, "SOLID"}, {70, "1"}, {71, "0"}}) + paths +
           pairs({{75, "0"}, {76, "1"}, {98, "0"}});
}

// The three arguments are the announced counts of knots, control points and fit points. What
// follows is fixed at 8 knots (0 0 0 0 1 1 1 1) and 4 control points, so "8", "4", "0" is the set
// that agrees: 4 points + degree 3 + 1 = 8 knots.
std::string splineWith(const std::string& nk, const std::string& nc, const std::string& nf)
{
    std::string s = pairs({{0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "3"}, {72, nk}, {73, nc}, {74, nf}});
    for (int k = 0; k < 8; ++k)
        s += pairs({{40, k < 4 ? "0" : "1"}});
    return s + vertices(4);
}

} // namespace

TEST(ReaderCounts, HostileCountsFailQuicklyWithinAFewMegabytes)
{
    // The announced counts miss in both directions: most exceed what follows, while one polyline
    // announces 1 vertex and brings 1,000. 2147483647 still fits a 32-bit integer, so it passes as
    // a value and has to be caught as a count. The mesh face case hides it one level deeper, as a
    // face size inside a list of 2 entries.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"LWPOLYLINE 90 huge", entities(pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2147483647"}, {70, "0"}}) + vertices(2))},
        {"LWPOLYLINE 90 negative", entities(pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "-5"}, {70, "0"}}) + vertices(2))},
        {"LWPOLYLINE count 1 then 1,000 vertices", entities(pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "1"}}) + vertices(1000))},
        {"SPLINE 72 huge", entities(splineWith("2147483647", "4", "0"))},
        {"SPLINE 73 huge", entities(splineWith("8", "2147483647", "0"))},
        {"SPLINE 74 huge", entities(splineWith("8", "4", "2147483647"))},
        {"SPLINE 72 negative", entities(splineWith("-5", "4", "0"))},
        {"SPLINE 74 negative", entities(splineWith("8", "4", "-5"))},
        {"HATCH 91 huge", entities(hatchWith(pairs({{91, "2147483647"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "3"}}) + vertices(3)))},
        {"HATCH 91 negative", entities(hatchWith(pairs({{91, "-5"}})))},
        {"HATCH 93 huge", entities(hatchWith(pairs({{91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "2147483647"}}) + vertices(3)))},
        {"HATCH 93 negative", entities(hatchWith(pairs({{91, "1"}, {92, "1"}, {93, "-5"}})))},
        {"HATCH 93 edges huge", entities(hatchWith(pairs({{91, "1"}, {92, "1"}, {93, "2147483647"}, {72, "1"}}) + vertices(1) + vertices(1, 11)))},
        {"LEADER 76 huge", entities(pairs({{0, "LEADER"}, {8, "0"}, {76, "2147483647"}}) + vertices(2))},
        {"LEADER 76 negative", entities(pairs({{0, "LEADER"}, {8, "0"}, {76, "-5"}}) + vertices(2))},
        {"MESH 92 huge", entities(pairs({{0, "MESH"}, {8, "0"}, {71, "2"}, {72, "0"}, {91, "0"}, {92, "2147483647"}}) + vertices(3))},
        {"MESH 93 huge", entities(pairs({{0, "MESH"}, {8, "0"}, {92, "3"}}) + vertices(3) + pairs({{93, "2147483647"}, {90, "3"}, {90, "0"}, {90, "1"}, {90, "2"}}))},
        {"MESH 93 negative", entities(pairs({{0, "MESH"}, {8, "0"}, {92, "3"}}) + vertices(3) + pairs({{93, "-5"}}))},
        {"MESH face past its list", entities(pairs({{0, "MESH"}, {8, "0"}, {92, "3"}}) + vertices(3) + pairs({{93, "2"}, {90, "2147483647"}, {90, "0"}}))},
        {"LTYPE 73 huge", "  0\nSECTION\n  2\nTABLES\n" + pairs({{0, "TABLE"}, {2, "LTYPE"}, {70, "1"}, {0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "x"}, {72, "65"}, {73, "2147483647"}, {40, "1"}, {49, "0.5"}, {49, "-0.5"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "EOF"}})},
        {"LTYPE 73 negative", "  0\nSECTION\n  2\nTABLES\n" + pairs({{0, "TABLE"}, {2, "LTYPE"}, {70, "1"}, {0, "LTYPE"}, {2, "DASHED"}, {73, "-5"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "EOF"}})},
    };
    for (const auto& c : cases) {
        const Measured m = measure(c.file);
        EXPECT_FALSE(m.result.ok()) << c.name;
        EXPECT_GT(m.result.line, 0) << c.name << ": " << m.result.description();
        EXPECT_LT(m.seconds, 1.0) << c.name;
        // 4 MB is far below what reserving from the count would take: 2147483647 items of a single
        // byte would already need about 2 GB.
        EXPECT_LT(m.peakBytes, 4LL << 20) << c.name;
    }
}

// The counterpart of the hostile cases: it keeps the count checks from becoming so strict that
// matching counts are refused. Polyline and spline follow each other, so the first must also end
// at the right record.
TEST(ReaderCounts, CountsThatAgreeWithWhatFollowsReadClean)
{
    const std::string file = entities(pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {70, "1"}}) + vertices(3) + splineWith("8", "4", "0"));
    std::unique_ptr<Database> db;
    const Result r = readBuffer(file, &db);
    ASSERT_TRUE(r.ok()) << r.description();
    EXPECT_EQ(countsOf(*db), (std::map<std::string, int>{{"*Model_Space LWPOLYLINE", 1}, {"*Model_Space SPLINE", 1}}));
}

TEST(ReaderStructure, BadGroupCodesAndValuesGiveTheirLine)
{
    const struct {
        const char* name;
        std::string file;
        ErrorCode code;
        long line;
    } cases[] = {
        {"group code -5", entities(pairs({{0, "LINE"}, {-5, "x"}})), ErrorCode::BadGroupCode, 7},
        {"group code 99999", entities(pairs({{0, "LINE"}, {99999, "x"}})), ErrorCode::BadGroupCode, 7},
        {"group code abc", entities("  0\nLINE\nabc\n1\n"), ErrorCode::BadGroupCode, 7},
        {"a real that is not a number", entities(pairs({{0, "LINE"}, {10, "abc"}})), ErrorCode::BadValue, 8},
        {"nan", entities(pairs({{0, "LINE"}, {10, "nan"}})), ErrorCode::BadValue, 8},
        {"infinity", entities(pairs({{0, "LINE"}, {20, "inf"}})), ErrorCode::BadValue, 8},
        {"an integer past 32 bits", entities(pairs({{0, "LINE"}, {62, "99999999999"}})), ErrorCode::BadValue, 8},
        {"an integer with a fraction", entities(pairs({{0, "LINE"}, {62, "1.5"}})), ErrorCode::BadValue, 8},
        {"a handle that is not hexadecimal", entities(pairs({{0, "LINE"}, {5, "XYZ"}})), ErrorCode::BadValue, 8},
        {"a code without its value", "  0\nSECTION\n  2\nENTITIES\n  0\n", ErrorCode::UnexpectedEnd, 5},
        {"no EOF", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n", ErrorCode::UnexpectedEnd, 6},
        {"a section without ENDSEC", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  0\nEOF\n", ErrorCode::BadStructure, 7},
        {"VERTEX outside a polyline", entities(pairs({{0, "VERTEX"}, {10, "0"}})), ErrorCode::BadStructure, 5},
        {"a polyline without SEQEND", entities(pairs({{0, "POLYLINE"}, {70, "8"}, {0, "VERTEX"}, {10, "1"}})), ErrorCode::BadStructure, 13},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Database> db;
        const Result r = readBuffer(c.file, &db);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.description();
        EXPECT_EQ(r.line, c.line) << c.name << ": " << r.description();
        // A failed read hands out no half-filled database.
        EXPECT_EQ(db, nullptr) << c.name;
        EXPECT_NE(r.description().find("line " + std::to_string(c.line)), std::string::npos) << c.name;
    }
}

TEST(ReaderStructure, EmptyDwgAndBinaryFilesAndPipesAreRefusedWithTheirDescriptions)
{
    testing_support::TempDir dir;
    const struct {
        const char* name;
        // The cases with null bytes give their length, since a plain literal would end at the
        // first null: 6 letters, 5 nulls and 2 more bytes make 13, and the binary header makes 22.
        std::string bytes;
        ErrorCode code;
        const char* text;
    } cases[] = {
        {"empty.dxf", "", ErrorCode::EmptyFile, "empty"},
        {"drawing.dwg", std::string("AC1015\0\0\0\0\0\x01\x02", 13), ErrorCode::DwgNotSupported, "DWG files are not supported: save the drawing as DXF"},
        {"old.dwg", "AC1.50xxxxxx", ErrorCode::DwgNotSupported, "DWG files are not supported"},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "xxxx", ErrorCode::BinaryNotSupported, "Binary DXF"},
    };
    for (const auto& c : cases) {
        // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
        // closed before it is read.
        std::ofstream(dir.file(c.name), std::ios::binary) << c.bytes;
        std::unique_ptr<Database> db;
        const Result r = readFile(dir.file(c.name), &db);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_NE(r.description().find(c.text), std::string::npos) << r.description();
    }
    // Opening a pipe without a writer for plain blocking reading would wait for ever, so the
    // reader has to refuse it without getting stuck there.
    ASSERT_EQ(::mkfifo(dir.file("pipe.dxf").c_str(), 0600), 0);
    std::unique_ptr<Database> db;
    const Result r = readFile(dir.file("pipe.dxf"), &db);
    EXPECT_EQ(r.code, ErrorCode::NotRegularFile);
    EXPECT_EQ(readFile(dir.file("missing.dxf"), &db).code, ErrorCode::CannotOpen);
    EXPECT_EQ(readFile(dir.path(), &db).code, ErrorCode::NotRegularFile);
    EXPECT_EQ(findFile(dir.file("missing.dxf")), "");
    EXPECT_EQ(findFile(dir.file("pipe.dxf")), "");
    // findFile goes by the kind of file, not its content: the empty file is found although
    // readFile refuses it.
    EXPECT_EQ(findFile(dir.file("empty.dxf")), dir.file("empty.dxf"));
}

TEST(ReaderStructure, ABomAndCrLfLinesReadAsTheirPlainForm)
{
    // Three BOM bytes stand directly before the first group code, and below each line end becomes
    // CR LF. Left in place, the BOM would spoil the first code and the CR would cling to names and
    // numbers.
    std::string file = "\xEF\xBB\xBF" + entities(pairs({{0, "LINE"}, {8, "0"}, {10, "1.5"}, {20, "2"}, {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"}}));
    std::string crlf;
    for (char c : file)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::unique_ptr<Database> db;
    ASSERT_TRUE(readBuffer(crlf, &db).ok());
    const Entity* line = firstOfKind(*db, Kind::Line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPoint().x, 1.5);
    EXPECT_EQ(line->endPoint().y, 4.0);
}

TEST(ReaderScale, HugeLinesManyCommentsAndLongChainsReadInLinearTime)
{
    std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n";
    // Block k refers to block k + 1, which is defined only later, and the last one names B100000,
    // which no record defines; the file must still read. Following the chain by recursion would go
    // 100,000 calls deep.
    for (int k = 0; k < 100000; ++k)
        blocks += pairs({{0, "BLOCK"}, {2, "B" + std::to_string(k)}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {0, "INSERT"}, {2, "B" + std::to_string(k + 1)}, {10, "0"}, {20, "0"}, {30, "0"}, {0, "ENDBLK"}});
    blocks += "  0\nENDSEC\n  0\nEOF\n";
    // The cases marked false must also fail in time: the missing ENDSEC shows only after 200,000
    // entities have been read.
    const struct {
        const char* name;
        std::string file;
        bool ok;
        double seconds;
    } cases[] = {
        {"a 50 MB text", entities(pairs({{0, "TEXT"}, {8, "0"}, {1, std::string(50 << 20, 'x')}})), true, 3.0},
        {"a 50 MB group code", entities("  0\nLINE\n" + std::string(50 << 20, '1') + "\n1\n"), false, 3.0},
        {"5,000,000 comments", entities(repeat("999\na comment\n", 5000000)), true, 5.0},
        {"200,000 lines without ENDSEC", "  0\nSECTION\n  2\nENTITIES\n" + repeat(pairs({{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}), 200000) + "  0\nEOF\n", false, 3.0},
        {"100,000 blocks each referencing the next", blocks, true, 3.0},
    };
    for (const auto& c : cases) {
        const Measured m = measure(c.file);
        EXPECT_EQ(m.result.ok(), c.ok) << c.name << ": " << m.result.description();
        if (!c.ok) {
            EXPECT_GT(m.result.line, 0) << c.name;
        }
        // A quadratic read would take minutes; the bound only has to tell
        // that apart, also in the sanitizer's unoptimised build, which runs
        // several times slower.
        EXPECT_LT(m.seconds, c.seconds * (testing_support::kAddressSanitizer ? 8 : 1)) << c.name;
        // Memory stays linear: a few hundred bytes per record at most (the
        // records of these files are short, so the ratio to their size is high).
        EXPECT_LT(m.peakBytes, static_cast<long long>(c.file.size()) * 10 + (16LL << 20)) << c.name;
    }
}

TEST(ReaderDamage, EveryCutOfASoundDrawingIsAnErrorWithItsLine)
{
    const std::string whole = testing_support::readFile(fixtureFolder() + "/AC1015.dxf");
    ASSERT_GT(whole.size(), 40000u);
    {
        // Reading the whole drawing first shows that the errors below come from the cuts.
        std::unique_ptr<Database> db;
        ASSERT_TRUE(readBuffer(whole, &db).ok());
    }
    int cuts = 0;
    // Steps of 211 bytes let the cuts fall at varied places, inside codes and values as well as
    // between records. A cut between two records must fail too, because the closing EOF is gone.
    for (std::size_t at = 211; at < whole.size(); at += 211, ++cuts) {
        std::unique_ptr<Database> db;
        const Result r = readBuffer(std::string_view(whole).substr(0, at), &db);
        EXPECT_FALSE(r.ok()) << "cut at " << at;
        EXPECT_GT(r.line, 0) << "cut at " << at << ": " << r.description();
        EXPECT_EQ(db, nullptr);
    }
    // Guards against a loop that hardly ran: 201 cuts need a drawing of more than 201 * 211 =
    // 42,411 bytes.
    EXPECT_GT(cuts, 200);
}

TEST(ReaderDamage, RandomFilesGiveAnErrorOrAReadNeverACrash)
{
    // The fixed seed makes a failure repeatable with the same build.
    std::mt19937 random(117);
    static const int codes[] = {0, 1, 2, 5, 8, 10, 20, 30, 40, 62, 70, 72, 90, 91, 92, 93, 100, 330, 999, 1001};
    static const char* const values[] = {"SECTION", "ENTITIES", "ENDSEC", "EOF", "LINE", "HATCH", "SPLINE", "POLYLINE", "VERTEX", "SEQEND", "1", "-1", "2147483647", "0.5", "abc", "BLOCKS", "BLOCK", "ENDBLK", "TABLE", "TABLES"};
    for (int k = 0; k < 200; ++k) {
        std::string file;
        const int n = 1 + static_cast<int>(random() % 400);
        // Each fourth file is pure random bytes, up to 3,200 of them. The others are well-formed
        // pairs after a valid section start, so that they get past the splitting into codes and
        // values and reach the entity and structure code.
        if (k % 4 == 0) {
            for (int j = 0; j < n * 8; ++j)
                file.push_back(static_cast<char>(random() % 256));
        } else {
            file = "  0\nSECTION\n  2\nENTITIES\n";
            for (int j = 0; j < n; ++j)
                file += std::to_string(codes[random() % 20]) + "\n" + values[random() % 20] + "\n";
        }
        std::unique_ptr<Database> db;
        const Result r = readBuffer(file, &db);
        // The two codes left out concern the file as a whole, so no line is asked of them. A
        // random file that happens to read is accepted.
        if (!r.ok() && r.code != ErrorCode::DwgNotSupported && r.code != ErrorCode::EmptyFile) {
            EXPECT_GT(r.line, 0) << "file " << k << ": " << r.description();
        }
    }
}

TEST(ReaderDamage, LinesReplacedByHostileValuesGiveAnErrorWithItsLineOrReadClean)
{
    const std::string whole = testing_support::readFile(fixtureFolder() + "/AC1015.dxf");
    std::vector<std::string> fileLines = lines(whole);
    std::mt19937 random(2026);
    static const char* const replacements[] = {"-1", "2147483647", "1e308", "nan", "abc", "ENDSEC", "EOF"};
    int errors = 0;
    for (int k = 0; k < 300; ++k) {
        std::vector<std::string> copy = fileLines;
        const std::size_t at = random() % copy.size();
        // The line hit may be a code or a value. The seven replacements take turns, so 300 rounds
        // use each 42 or 43 times.
        copy[at] = replacements[k % 7];
        std::string file;
        for (const std::string& l : copy)
            file += l + "\n";
        std::unique_ptr<Database> db;
        const Result r = readBuffer(file, &db);
        // Some replacements are harmless, such as "abc" in place of a text, so a good read is no
        // failure here.
        if (r.ok())
            continue;
        ++errors;
        EXPECT_GE(r.line, 1) << "line " << at + 1 << " as " << replacements[k % 7];
        // One past the last line is still accepted as a position.
        EXPECT_LE(r.line, static_cast<long>(copy.size()) + 1);
    }
    // Keeps the test from passing without testing: more than a third of the edits must really be
    // refused.
    EXPECT_GT(errors, 100);
}
