// The DXF reader. A pull tokenizer splits the file into (group code, value)
// pairs and checks each value against its code as it goes; the sections'
// parsers take the pairs in order. Lists grow with what the file holds: no
// count read from the file sizes an allocation, and each count is compared
// with what followed it. Errors are thrown inside as ParseError and become
// a Result at the entry points.
#include "dxf/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

#include "dxf/code_pages.h"
#include "dxf/geometry.h"

namespace dxf {

namespace {

// Turns the bytes of a text DXF file into a Database. readFile() loads the file and readBuffer()
// rejects foreign formats, then a Reader pulls pairs through Stream, which keeps one pair of
// lookahead over Tokenizer. Reader::run() hands each section to its own method, and records are
// read by readRecordBody(), which stops before the next code 0. The header fixes the version and
// the text decoder for what follows, and finish() resolves names that were stored as handles. On
// failure the half-built database is discarded. Angles given in degrees are multiplied by this
// constant.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The detail owns its text, because the exception outlives the Reader that threw it. A line of 0
// means that no line applies.
struct ParseError {
    ErrorCode code;
    long line;
    std::string detail;
};

// The type decides which field of Pair the tokenizer fills: real for Real, integer for Int, handle
// for Handle. For String the raw value is all there is.
enum class ValueType { String, Real, Int, Handle, Invalid };

// The ranges are tested in rising order, so the first tests need an upper bound alone. Codes in
// the gaps, such as 103, 150 or 240, fall through to Invalid and make the tokenizer reject the
// file.
ValueType classifyCode(int c)
{
    if (c < 0)
        return ValueType::Invalid;
    if (c <= 9)
        return ValueType::String;
    if (c <= 59)
        return ValueType::Real;
    if (c <= 99)
        return ValueType::Int;
    if (c == 100 || c == 101 || c == 102)
        return ValueType::String;
    if (c == 105)
        return ValueType::Handle;
    if (c >= 110 && c <= 149)
        return ValueType::Real;
    if (c >= 160 && c <= 179)
        return ValueType::Int;
    if (c >= 210 && c <= 239)
        return ValueType::Real;
    if (c >= 270 && c <= 299)
        return ValueType::Int;
    if (c >= 300 && c <= 319)
        return ValueType::String;
    if (c >= 320 && c <= 369)
        return ValueType::Handle;
    if (c >= 370 && c <= 389)
        return ValueType::Int;
    if (c >= 390 && c <= 399)
        return ValueType::Handle;
    if (c >= 400 && c <= 409)
        return ValueType::Int;
    if (c >= 410 && c <= 419)
        return ValueType::String;
    if (c >= 420 && c <= 429)
        return ValueType::Int;
    if (c >= 430 && c <= 439)
        return ValueType::String;
    if (c >= 440 && c <= 459)
        return ValueType::Int;
    if (c >= 460 && c <= 469)
        return ValueType::Real;
    if (c >= 470 && c <= 479)
        return ValueType::String;
    if (c == 480 || c == 481)
        return ValueType::Handle;
    if (c == 999)
        return ValueType::String;
    if (c >= 1000 && c <= 1009)
        return ValueType::String;
    if (c >= 1010 && c <= 1059)
        return ValueType::Real;
    if (c >= 1060 && c <= 1071)
        return ValueType::Int;
    return ValueType::Invalid;
}

// The value type of every group code, looked up rather than worked out per pair.
ValueType typeOfCode(int c)
{
    // Filled once, on the first call. The size is the highest accepted code plus one, so a higher
    // code in classifyCode() also needs a longer table and a wider bound in the return below.
    static const auto table = [] {
        std::array<ValueType, 1072> t{};
        for (int k = 0; k < 1072; ++k)
            t[k] = classifyCode(k);
        return t;
    }();
    return c >= 0 && c < 1072 ? table[c] : ValueType::Invalid;
}

// One code with its value. The value is a view into the file's bytes and must not outlive them. Of
// the three numbers, read the one that matches the code's type: the others can still hold what an
// earlier pair left there.
struct Pair {
    int code = 0;
    long line = 0;  // the line of the group code
    std::string_view value;
    double real = 0.0;
    long long integer = 0;
    std::uint64_t handle = 0;
};

// Strips spaces and tabs from both ends without copying. A carriage return is not handled here,
// because readLine() has already removed it.
inline __attribute__((always_inline)) std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Prepares file text for an error detail: at most 40 bytes, control characters shown as '?' so
// that the message stays on one line, and "..." before the closing quote when something was cut
// off.
std::string shortText(std::string_view s)
{
    std::string t(s.substr(0, 40));
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return "\"" + t + (s.size() > 40 ? "...\"" : "\"");
}

// Walks the data once from front to back, two lines per pair, and counts lines as it goes so that
// errors can name them. It holds a view, so the bytes must stay in place while it is in use.
class Tokenizer {
public:
    // Lines end in LF or CR LF; a file without any LF ends them in CR alone
    // (as text files of older systems do).
    explicit Tokenizer(std::string_view data)
        : data_(data), lineEnd_(std::memchr(data.data(), '\n', data.size()) == nullptr ? '\r' : '\n')
    {
    }

    // The next pair; false at the end of the data (only between pairs).
    bool next(Pair* p)
    {
        // Loops solely to pass over comments; other pairs return on the first round.
        for (;;) {
            std::string_view codeLine;
            const long codeLineNumber = line_ + 1;
            // Running out here is the normal end. Running out one line later means a code has lost
            // its value, which is an error.
            if (!readLine(&codeLine))
                return false;
            std::string_view valueLine;
            if (!readLine(&valueLine))
                throw ParseError{ErrorCode::UnexpectedEnd, codeLineNumber, "a group code without its value"};
            const std::string_view c = trim(codeLine);
            int code = 0;
            // from_chars() stops at the first character that does not fit, so the end pointer is
            // compared below: "10x" parses as 10 but is refused because the x is left over. A
            // leading '+' is refused too, unlike in values.
            auto [ptr, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
            if (c.empty() || ec != std::errc() || ptr != c.data() + c.size())
                throw ParseError{ErrorCode::BadGroupCode, codeLineNumber, shortText(codeLine)};
            const ValueType type = typeOfCode(code);
            if (type == ValueType::Invalid)
                throw ParseError{ErrorCode::BadGroupCode, codeLineNumber, std::to_string(code)};
            // Both lines of the comment have been consumed by now, so the loop can simply read the
            // next pair.
            if (code == 999)
                continue; // a comment
            p->code = code;
            p->line = codeLineNumber;
            p->value = valueLine;
            const long valueLineNumber = codeLineNumber + 1;
            if (type == ValueType::Real) {
                // from_chars() takes no leading '+', so one is stepped over by hand.
                const std::string_view v = trim(valueLine);
                const char* begin = v.data();
                if (!v.empty() && *begin == '+')
                    ++begin;
                auto [q, e] = std::from_chars(begin, v.data() + v.size(), p->real);
                // Text such as "inf" or "nan" parses without an error, so isfinite() is needed to
                // keep non-finite numbers out of the geometry. Leftover characters and exponents
                // beyond a double's range are refused as well.
                if (v.empty() || e != std::errc() || q != v.data() + v.size() || !std::isfinite(p->real))
                    throw ParseError{ErrorCode::BadValue, valueLineNumber, shortText(valueLine)};
            } else if (type == ValueType::Int) {
                const std::string_view v = trim(valueLine);
                const char* begin = v.data();
                if (!v.empty() && *begin == '+')
                    ++begin;
                auto [q, e] = std::from_chars(begin, v.data() + v.size(), p->integer);
                if (v.empty() || e != std::errc() || q != v.data() + v.size())
                    throw ParseError{ErrorCode::BadValue, valueLineNumber, shortText(valueLine)};
                // Codes 160 to 169 carry 64-bit integers. Other integer codes must fit 32 bits, so
                // 3000000000 under code 70 is refused here, and the casts to int in the record
                // readers lose nothing.
                const bool wide = code >= 160 && code <= 169;
                if (!wide && (p->integer < std::numeric_limits<std::int32_t>::min() ||
                              p->integer > std::numeric_limits<std::int32_t>::max()))
                    throw ParseError{ErrorCode::BadValue, valueLineNumber, shortText(valueLine)};
            } else if (type == ValueType::Handle) {
                const std::string_view v = trim(valueLine);
                // The Pair is reused from call to call, so the old handle is cleared first. An
                // empty value then reads as handle 0.
                p->handle = 0;
                // Sixteen hexadecimal digits fill 64 bits.
                if (v.size() > 16)
                    throw ParseError{ErrorCode::BadValue, valueLineNumber, shortText(valueLine)};
                if (!v.empty()) {
                    auto [q, e] = std::from_chars(v.data(), v.data() + v.size(), p->handle, 16);
                    if (e != std::errc() || q != v.data() + v.size())
                        throw ParseError{ErrorCode::BadValue, valueLineNumber, shortText(valueLine)};
                }
            }
            return true;
        }
    }
    long line() const { return line_; }

private:
    // Cuts one line off the data without its ending. A last line without a terminator still counts
    // as a line, so a file may stop right after its final value.
    bool readLine(std::string_view* out)
    {
        if (pos_ >= data_.size())
            return false;
        const char* start = data_.data() + pos_;
        const void* nl = std::memchr(start, lineEnd_, data_.size() - pos_);
        std::size_t length = nl ? static_cast<const char*>(nl) - start : data_.size() - pos_;
        // The position moves past the terminator before the carriage return is trimmed, since the
        // trimmed length no longer matches the bytes consumed.
        pos_ += length + (nl ? 1 : 0);
        if (length > 0 && start[length - 1] == '\r')
            --length;
        *out = std::string_view(start, length);
        ++line_;
        return true;
    }

    std::string_view data_;
    char lineEnd_;
    std::size_t pos_ = 0;
    long line_ = 0;
};

// The pairs with one of lookahead.
class Stream {
public:
    // The first pair is read at once, so a malformed first pair already throws from this
    // constructor and from that of Reader, which holds a Stream.
    explicit Stream(std::string_view data) : tokenizer_(data) { advance(); }
    bool atEnd() const { return !has_; }
    // Throws at the end of the data, so the parsing loops need no end test of their own: a
    // truncated section stops them here. The reference is to the one stored pair and changes with
    // the next take().
    const Pair& peek() const
    {
        if (!has_)
            throw ParseError{ErrorCode::UnexpectedEnd, tokenizer_.line(), "the file ends inside a section"};
        return current_;
    }
    // Returns a copy, because advancing overwrites the stored pair. The copy's value still points
    // into the file's bytes.
    Pair take()
    {
        Pair p = peek();
        advance();
        return p;
    }
    bool peekIs(int code, std::string_view value) const { return has_ && current_.code == code && trim(current_.value) == value; }
    // At the end of the data there is no current pair, so the number of lines read so far is given
    // instead.
    long line() const { return has_ ? current_.line : tokenizer_.line(); }

private:
    void advance() { has_ = tokenizer_.next(&current_); }
    Tokenizer tokenizer_;
    Pair current_;
    bool has_ = false;
};

// The coordinate of a point code: 0 x (10..18, 110.., 210, 1010..), 1 y, 2 z.
int axisOf(int code)
{
    // The hundreds or the thousand are removed and the tens give the axis: 1020 becomes 20 and
    // gives 1 (y), 230 becomes 30 and gives 2 (z). The units digit tells points apart and drops
    // out in the division.
    const int base = code >= 1000 ? code - 1000 : code >= 200 ? code - 200 : code >= 100 ? code - 100 : code;
    return (base / 10) - 1;
}

void setAxis(Pt3D* pt, int code, double v)
{
    switch (axisOf(code)) {
    case 0: pt->x = v; break;
    case 1: pt->y = v; break;
    case 2: pt->z = v; break;
    // Codes beyond the third axis change nothing, so a caller that lets one through leaves the
    // point intact.
    default: break;
    }
}

// Code 5 is a handle everywhere but in the dimension styles of R12 (where
// it names the arrow block), so it is checked where it is used as one.
std::uint64_t handleOf(const Pair& p)
{
    const std::string_view v = trim(p.value);
    std::uint64_t h = 0;
    // An empty value counts as no handle, as it does in the tokenizer for the codes it types as
    // handles.
    if (v.empty())
        return 0;
    auto [q, e] = std::from_chars(v.data(), v.data() + v.size(), h, 16);
    // The same limits as for typed handles. The pair stores the line of its code, so the value's
    // line is one further.
    if (v.size() > 16 || e != std::errc() || q != v.data() + v.size())
        throw ParseError{ErrorCode::BadValue, p.line + 1, shortText(p.value)};
    return h;
}

// The y and z codes of a point lie 10 and 20 above its x code: 11, 21 and 31 for the point that
// starts at 11.
bool isPointCode(int code, int xCode) { return code == xCode || code == xCode + 10 || code == xCode + 20; }

// Reads one buffer into one database and is used for a single run. Version, decoder, style handles
// and the layer cache are gathered along the way and shared by the section methods.
class Reader {
public:
    Reader(std::string_view data, Database* db) : in_(data), db_(db) {}

    void run()
    {
        // Data can be present and still hold no pair, for instance when it consists of comments
        // alone.
        if (in_.atEnd())
            throw ParseError{ErrorCode::EmptyFile, 0, ""};
        bool sawEof = false;
        // Sections are taken in whatever order the file has them. On each round the next pair must
        // be a SECTION or EOF record, because the section methods consume their own ENDSEC.
        while (!in_.atEnd()) {
            Pair p = in_.take();
            if (p.code != 0)
                throw ParseError{ErrorCode::BadStructure, p.line, "expected SECTION, found code " + std::to_string(p.code)};
            const std::string_view name = trim(p.value);
            if (name == "EOF") {
                sawEof = true;
                break;
            }
            if (name != "SECTION")
                throw ParseError{ErrorCode::BadStructure, p.line, "expected SECTION, found " + shortText(p.value)};
            Pair n = in_.take();
            if (n.code != 2)
                throw ParseError{ErrorCode::BadStructure, n.line, "a section without its name"};
            const std::string_view section = trim(n.value);
            if (section == "HEADER")
                readHeader();
            else if (section == "TABLES")
                readTables();
            else if (section == "BLOCKS")
                readBlocks();
            else if (section == "ENTITIES")
                readEntitySection();
            else
                skipSection();
        }
        // A file cut off exactly between two sections has no broken pair or record, and the
        // missing EOF record is what gives it away.
        if (!sawEof)
            throw ParseError{ErrorCode::UnexpectedEnd, in_.line(), "no EOF record"};
        // Runs after the sections, when the styles and layers that it looks for have been read.
        finish();
    }

private:
    // ---- header -------------------------------------------------------------
    void readHeader()
    {
        // A header variable is its name under code 9 followed by one or more value pairs. The name
        // is kept until the next code 9, which is how the three coordinates of $EXTMIN reach the
        // same point.
        std::string variable;
        for (;;) {
            Pair p = in_.take();
            if (p.code == 0) {
                if (trim(p.value) != "ENDSEC")
                    throw ParseError{ErrorCode::BadStructure, p.line, "expected ENDSEC, found " + shortText(p.value)};
                break;
            }
            if (p.code == 9) {
                variable = std::string(trim(p.value));
                continue;
            }
            Header& h = db_->header;
            // Name and group code are both tested, so an unexpected pair under a known name is
            // passed over and not misread.
            if (variable == "$ACADVER" && p.code == 1)
                h.acadVersion = std::string(trim(p.value));
            else if (variable == "$DWGCODEPAGE" && p.code == 3)
                h.codePage = std::string(trim(p.value));
            else if (variable == "$INSUNITS" && p.code == 70)
                h.insUnits = static_cast<int>(p.integer);
            else if (variable == "$MEASUREMENT" && p.code == 70)
                h.measurement = static_cast<int>(p.integer);
            else if (variable == "$LTSCALE" && p.code == 40)
                h.ltScale = p.real;
            else if (variable == "$HANDSEED" && p.code == 5)
                h.handSeed = handleOf(p);
            else if (variable == "$EXTMIN" && isPointCode(p.code, 10))
                setAxis(&h.extMin, p.code, p.real);
            else if (variable == "$EXTMAX" && isPointCode(p.code, 10))
                setAxis(&h.extMax, p.code, p.real);
            else if (variable == "$INSBASE" && isPointCode(p.code, 10))
                setAxis(&h.insBase, p.code, p.real);
        }
        sawHeader_ = true;
        // Must follow the loop, because it needs both the version and the code page, and must
        // precede the sections that decode text.
        setVersion();
    }

    void setVersion()
    {
        Version v = Version::AC1009;
        // For a stamp that is not recognised, one that sorts after "AC1032" is read as AC1032 and
        // others as AC1009. So "AC1099" gets the newest rules, and an empty stamp gets the oldest.
        if (!versionFromStamp(db_->header.acadVersion, &v))
            v = db_->header.acadVersion > "AC1032" ? Version::AC1032 : Version::AC1009;
        version_ = v;
        // DXF files from AC1021 on hold their text as UTF-8, whatever the code page says; the flag
        // passes that on.
        decoder_ = std::make_unique<StringDecoder>(db_->header.codePage, v >= Version::AC1021);
    }

    StringDecoder& decoder()
    {
        // Without a HEADER section no decoder exists when the first text arrives. Such a file is
        // taken as AC1009, and the assumption is written into the header as well.
        if (!decoder_) {
            db_->header.acadVersion = "AC1009";
            setVersion();
        }
        return *decoder_;
    }

    std::string text(const Pair& p) { return decoder().decode(p.value); }

    void skipSection()
    {
        // The tokenizer still checks the pairs passed over here, so a malformed value in a skipped
        // section fails the whole read.
        for (;;) {
            Pair p = in_.take();
            if (p.code == 0) {
                const std::string_view v = trim(p.value);
                if (v == "ENDSEC")
                    return;
                // Either name shows that the section never ended. Going on would swallow the
                // sections that follow without a word.
                if (v == "EOF" || v == "SECTION")
                    throw ParseError{ErrorCode::BadStructure, p.line, "a section without ENDSEC"};
            }
        }
    }

    // Pairs of one record up to the next code 0, with the 102 groups and the
    // extended data handled here.
    template <class Handler>
    void readRecordBody(Handler&& handle, Entity* xdataOwner = nullptr)
    {
        // The code 0 that ends the record is looked at but left in the stream, because it opens
        // the next record. Callers count on finding it there.
        while (in_.peek().code != 0) {
            Pair p = in_.take();
            // A bracketed application group opens with a 102 value that starts with '{'. It is
            // dropped up to the next 102, so the handles inside it cannot be mistaken for the
            // record's own.
            if (p.code == 102 && !trim(p.value).empty() && trim(p.value).front() == '{') {
                for (;;) {
                    const Pair& q = in_.peek();
                    // The group has to close within its record; otherwise the search would run on
                    // into the next one.
                    if (q.code == 0)
                        throw ParseError{ErrorCode::BadStructure, q.line, "a 102 group without its end"};
                    const Pair r = in_.take();
                    if (r.code == 102)
                        break;
                }
                continue;
            }
            // Extended data closes a record, and readXdata() consumes the rest, so the handler
            // never sees codes from 1000 upwards.
            if (p.code >= 1000) {
                readXdata(p, xdataOwner);
                continue;
            }
            handle(p);
        }
    }

    // Extended data up to the end of the record; a dimension's text height
    // override (ACAD DSTYLE, variable 140) is kept.
    void readXdata(const Pair& first, Entity* owner)
    {
        bool inAcad = first.code == 1001 && trim(first.value) == "ACAD";
        bool inDstyle = false;
        // The DSTYLE list alternates a variable number under 1070 with that variable's value. This
        // holds the number until its value arrives; -1 means that a number is due next.
        int pendingVariable = -1;
        while (in_.peek().code != 0) {
            Pair p = in_.take();
            // An ordinary code after extended data has begun means that the record is out of
            // order.
            if (p.code < 1000)
                throw ParseError{ErrorCode::BadStructure, p.line, "code " + std::to_string(p.code) + " inside extended data"};
            // Code 1001 names the application whose data follows, which ends the list being read.
            if (p.code == 1001) {
                inAcad = trim(p.value) == "ACAD";
                inDstyle = false;
            } else if (inAcad && p.code == 1000 && trim(p.value) == "DSTYLE") {
                inDstyle = true;
            } else if (inDstyle && p.code == 1070 && pendingVariable < 0) {
                // A 1070 is a variable number only while none is pending. In 1070 77, 1070 1 the
                // second pair is the value of 77.
                pendingVariable = static_cast<int>(p.integer);
            } else if (inDstyle && pendingVariable >= 0 && p.code != 1002) {
                // With 1070 140 followed by 1040 2.5 a dimension gets d[2] = 2.5. The 1002 braces
                // are no values and leave the pending number in place. While this runs the owner
                // still has the general Dimension kind, which the test accepts.
                if (pendingVariable == 140 && p.code == 1040 && owner && kindIsA(owner->kind, Kind::Dimension))
                    owner->d[2] = p.real;
                // Cleared after each value, wanted or not, so that numbers and values stay in
                // step.
                pendingVariable = -1;
            } else if (p.code == 1002 && trim(p.value) == "}") {
                inDstyle = false;
            }
        }
        (void)first;
    }

    // ---- tables -------------------------------------------------------------
    void readTables()
    {
        // Each round reads one table: its head, then its records up to ENDTAB, then whatever pairs
        // follow the ENDTAB.
        for (;;) {
            Pair p = in_.take();
            if (p.code != 0)
                throw ParseError{ErrorCode::BadStructure, p.line, "expected TABLE"};
            const std::string_view v = trim(p.value);
            if (v == "ENDSEC")
                return;
            if (v != "TABLE")
                throw ParseError{ErrorCode::BadStructure, p.line, "expected TABLE, found " + shortText(p.value)};
            std::string tableName;
            readRecordBody([&](const Pair& q) {
                if (q.code == 2)
                    tableName = std::string(trim(q.value));
            });
            for (;;) {
                Pair r = in_.take(); // code 0 by readRecordBody's end
                const std::string_view rv = trim(r.value);
                if (rv == "ENDTAB")
                    break;
                // These names can follow only when ENDTAB is missing, and they would otherwise be
                // read as records of unknown type.
                if (rv == "ENDSEC" || rv == "EOF" || rv == "TABLE" || rv == "SECTION")
                    throw ParseError{ErrorCode::BadStructure, r.line, "a table without ENDTAB"};
                readTableRecord(rv, r.line);
            }
            readRecordBody([](const Pair&) {}); // the ENDTAB's own pairs
        }
    }

    // Dispatches on the record's own name, not on the table it stands in. Records without a name
    // are read to their end but not added, since the tables are looked up by name.
    void readTableRecord(std::string_view type, long line)
    {
        (void)line;
        if (type == "LTYPE") {
            Linetype lt;
            long countLine = 0;
            // -1 stands for no count given, which is legal; a count that is present must match the
            // number of dashes.
            long declared = -1;
            readRecordBody([&](const Pair& p) {
                switch (p.code) {
                case 2: lt.name = text(p); break;
                case 3: lt.description = text(p); break;
                case 70: lt.flags = static_cast<int>(p.integer); break;
                case 73:
                    declared = checkCount(p);
                    countLine = p.line;
                    break;
                // Code 49 opens a new dash, and the codes after it describe that dash. lastOf()
                // refuses them when no dash has been opened yet.
                case 49: lt.dashes.emplace_back(); lt.dashes.back().length = p.real; break;
                case 74: lastOf(lt.dashes, p).type = static_cast<int>(p.integer); break;
                case 75: lastOf(lt.dashes, p).shapeNumber = static_cast<int>(p.integer); break;
                // The STYLE table can come later in the file, so the handle is parked in the name
                // as '#' and decimal digits: handle 1A becomes "#26". finish() replaces it with
                // the style's name.
                case 340: lastOf(lt.dashes, p).styleName = "#" + std::to_string(p.handle); break;
                case 9: lastOf(lt.dashes, p).text = text(p); break;
                case 46: lastOf(lt.dashes, p).scale = p.real; break;
                case 50: lastOf(lt.dashes, p).rotation = p.real * kDegree; break;
                case 44: lastOf(lt.dashes, p).offsetX = p.real; break;
                case 45: lastOf(lt.dashes, p).offsetY = p.real; break;
                default: break;
                }
            });
            if (declared >= 0 && static_cast<std::size_t>(declared) != lt.dashes.size())
                throw ParseError{ErrorCode::BadCount, countLine, "the line type declares " + std::to_string(declared) + " dashes"};
            if (!lt.name.empty())
                db_->linetypes.add(std::move(lt));
        } else if (type == "LAYER") {
            Layer layer;
            std::string linetype;
            readRecordBody([&](const Pair& p) {
                switch (p.code) {
                case 2: layer.name = text(p); break;
                case 70: layer.flags = static_cast<int>(p.integer); break;
                // The sign is kept: in DXF a negative colour number marks a layer that is switched
                // off.
                case 62: layer.colorIndex = static_cast<int>(p.integer); break;
                // The low 24 bits hold the red, green and blue bytes; the mask drops whatever lies
                // above them.
                case 420: layer.trueColor = static_cast<std::int32_t>(p.integer & 0xFFFFFF); break;
                case 6: linetype = text(p); break;
                case 370: layer.lineWeight = static_cast<int>(p.integer); break;
                case 290: layer.plot = p.integer != 0; break;
                default: break;
                }
            });
            // Looked up once the record is complete, so that a layer without code 6 gets
            // Continuous.
            layer.linetype = db_->linetypeNamed(linetype.empty() ? "Continuous" : linetype);
            if (!layer.name.empty())
                db_->layers.add(std::move(layer));
        } else if (type == "STYLE") {
            TextStyle s;
            std::uint64_t handle = 0;
            readRecordBody([&](const Pair& p) {
                switch (p.code) {
                // Code 5 arrives as text, so it goes through handleOf(), which refuses anything
                // that is not a hexadecimal handle.
                case 5: handle = handleOf(p); break;
                case 2: s.name = text(p); break;
                case 70: s.flags = static_cast<int>(p.integer); break;
                case 40: s.height = p.real; break;
                case 41: s.widthFactor = p.real; break;
                case 50: s.oblique = p.real * kDegree; break;
                case 71: s.generation = static_cast<int>(p.integer); break;
                case 42: s.lastHeight = p.real; break;
                case 3: s.fontFile = text(p); break;
                case 4: s.bigFontFile = text(p); break;
                default: break;
                }
            });
            // Recorded for nameless shape files too, so that a dash pointing at one resolves to an
            // empty name. It has to come before the style is moved into the table below.
            styleHandles_[handle] = s.name;
            // Shape files (flag 1) are styles too but carry no name.
            if (!s.name.empty())
                db_->textStyles.add(std::move(s));
        } else if (type == "APPID") {
            AppIdRecord a;
            readRecordBody([&](const Pair& p) {
                if (p.code == 2)
                    a.name = text(p);
                else if (p.code == 70)
                    a.flags = static_cast<int>(p.integer);
            });
            if (!a.name.empty())
                db_->appIds.add(std::move(a));
        } else if (type == "DIMSTYLE") {
            DimStyle s;
            readRecordBody([&](const Pair& p) {
                switch (p.code) {
                case 2: s.name = text(p); break;
                case 70: s.flags = static_cast<int>(p.integer); break;
                case 140: s.dimtxt = p.real; break;
                case 41: s.dimasz = p.real; break;
                case 40: s.dimscale = p.real; break;
                case 42: s.dimexo = p.real; break;
                case 44: s.dimexe = p.real; break;
                case 147: s.dimgap = p.real; break;
                case 279: s.dimtmove = static_cast<int>(p.integer); break;
                default: break;
                }
            });
            if (!s.name.empty())
                db_->dimStyles.add(std::move(s));
        } else if (type == "VPORT") {
            VPortRecord v;
            readRecordBody([&](const Pair& p) {
                if (p.code == 2)
                    v.name = text(p);
                else if (isPointCode(p.code, 12))
                    setAxis(&v.center, p.code, p.real);
                else if (isPointCode(p.code, 16))
                    setAxis(&v.direction, p.code, p.real);
                else if (isPointCode(p.code, 17))
                    setAxis(&v.target, p.code, p.real);
                else if (p.code == 40)
                    v.height = p.real;
                else if (p.code == 41)
                    v.aspect = p.real;
            });
            // Several VPORT records may share a name, as tiled views do. The first one is kept and
            // the later ones are dropped.
            if (!v.name.empty() && !db_->vports.find(v.name))
                db_->vports.add(std::move(v));
        } else if (type == "BLOCK_RECORD") {
            std::string name;
            int flags = 0;
            readRecordBody([&](const Pair& p) {
                if (p.code == 2)
                    name = text(p);
                else if (p.code == 70)
                    flags = static_cast<int>(p.integer);
            });
            if (!name.empty()) {
                // Creates the block ahead of its BLOCK record. readBlocks() later asks for the
                // same name and fills in the rest.
                BlockId id = db_->blockNamed(blockName(name));
                (void)flags;
                (void)id;
            }
        } else {
            // The pairs of an unknown record must still be consumed, or the table loop would meet
            // them where it needs a code 0.
            readRecordBody([](const Pair&) {});
        }
    }

    template <class T>
    T& lastOf(std::vector<T>& list, const Pair& p)
    {
        // Protects back() on an empty list: a detail that arrives before its item is a fault in
        // the file.
        if (list.empty())
            throw ParseError{ErrorCode::BadStructure, p.line, "code " + std::to_string(p.code) + " before its list's first item"};
        return list.back();
    }

    // Accepts a count as something to compare with or loop by, never as a size to reserve. A
    // negative number is refused, which leaves -1 free to mean that no count was given.
    long checkCount(const Pair& p)
    {
        if (p.integer < 0)
            throw ParseError{ErrorCode::BadCount, p.line, "a negative count"};
        return static_cast<long>(p.integer);
    }

    void checkDeclared(long declared, std::size_t actual, long line, const char* what)
    {
        // A negative declaration means that the file gave none, and the comparison is skipped.
        if (declared >= 0 && static_cast<std::size_t>(declared) != actual)
            throw ParseError{ErrorCode::BadCount, line,
                             std::string(what) + ": " + std::to_string(declared) + " declared, " + std::to_string(actual) + " found"};
    }

    // Releases of R12 name the layouts "$MODEL_SPACE" and "$PAPER_SPACE".
    static std::string blockName(const std::string& name)
    {
        // Both spellings of a layout lead to one name, so that entities from either end up in the
        // same block. Other names are returned as they came.
        const std::string key = tableKey(name);
        if (key == "$MODEL_SPACE" || key == "*MODEL_SPACE")
            return "*Model_Space";
        if (key == "$PAPER_SPACE" || key == "*PAPER_SPACE")
            return "*Paper_Space";
        return name;
    }

    // ---- blocks and entities -------------------------------------------------
    void readBlocks()
    {
        for (;;) {
            Pair p = in_.take();
            if (p.code != 0)
                throw ParseError{ErrorCode::BadStructure, p.line, "expected BLOCK"};
            const std::string_view v = trim(p.value);
            if (v == "ENDSEC")
                return;
            if (v != "BLOCK")
                throw ParseError{ErrorCode::BadStructure, p.line, "expected BLOCK, found " + shortText(p.value)};
            std::string name;
            int flags = 0;
            Pt3D base;
            std::string layer;
            std::string description;
            readRecordBody([&](const Pair& q) {
                // Code 2 is the block's name and overrides one set earlier. Code 3 repeats it and
                // serves just when no name has been seen so far.
                if (q.code == 2)
                    name = text(q);
                else if (q.code == 3 && name.empty())
                    name = text(q);
                else if (q.code == 70)
                    flags = static_cast<int>(q.integer);
                else if (isPointCode(q.code, 10))
                    setAxis(&base, q.code, q.real);
                else if (q.code == 8)
                    layer = text(q);
                else if (q.code == 4)
                    description = text(q);
            });
            if (name.empty())
                throw ParseError{ErrorCode::BadStructure, p.line, "a block without a name"};
            const BlockId id = db_->blockNamed(blockName(name));
            // Used up to the layer assignment and not after. readEntity() can add a block to the
            // same table, so the loop below works by id and holds no pointer across it.
            BlockRecord* record = db_->blocks.get(id);
            record->flags = flags;
            record->basePoint = base;
            record->description = description;
            record->layer = layerId(layer.empty() ? std::string_view("0") : std::string_view(layer));
            for (;;) {
                // The head of the next record is looked at but not taken, because readEntity()
                // takes it itself. Its code needs no test: the previous record was read up to a
                // code 0.
                const Pair& q = in_.peek();
                const std::string_view qv = trim(q.value);
                if (qv == "ENDBLK") {
                    in_.take();
                    readRecordBody([](const Pair&) {});
                    break;
                }
                // A new BLOCK or the end of the section before ENDBLK means that the block was
                // never closed.
                if (qv == "ENDSEC" || qv == "EOF" || qv == "BLOCK" || qv == "SECTION")
                    throw ParseError{ErrorCode::BadStructure, q.line, "a block without ENDBLK"};
                readEntity(id);
            }
        }
    }

    void readEntitySection()
    {
        // Entities start out in model space. readEntity() diverts those that carry the paper-space
        // flag.
        const BlockId model = db_->blockNamed("*Model_Space");
        for (;;) {
            const Pair& p = in_.peek();
            const std::string_view v = trim(p.value);
            if (v == "ENDSEC") {
                in_.take();
                return;
            }
            if (v == "EOF" || v == "SECTION")
                throw ParseError{ErrorCode::BadStructure, p.line, "the entities section has no ENDSEC"};
            readEntity(model);
        }
    }

    // Layers by their exact name as the file spells it, found without
    // making a string; the table's own look-up (without regard to case) runs
    // once per spelling.
    struct NameHash {
        using is_transparent = void;
        // Stored strings and looked-up views go through this same function, so equal text gives
        // equal hashes. The transparent look-up depends on that.
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    LayerId layerId(std::string_view name)
    {
        // Most of a drawing's entities repeat a few layer names, and a hit here costs neither a
        // string nor a search in the database. A new spelling of a known layer gets its own entry
        // with the same id.
        auto found = layerCache_.find(name);
        if (found != layerCache_.end())
            return found->second;
        const LayerId id = db_->layerNamed(name);
        layerCache_.emplace(std::string(name), id);
        return id;
    }

    // The properties every entity has; false for a code that is not one.
    bool readCommon(Entity& e, const Pair& p)
    {
        // Returning true takes the pair away from the kind's own handler. A kind that gives one of
        // these codes another meaning must look at it before calling this, as readDimension() does
        // with code 100.
        switch (p.code) {
        case 5: e.handle = handleOf(p); return true;
        case 330: e.ownerHandle = p.handle; return true;
        case 8: {
            // A plain name can be used as it stands in the file; decoding would build a string for
            // each entity.
            if (isAscii(p.value))
                e.layer = layerId(trim(p.value));
            else
                e.layer = layerId(text(p));
            return true;
        }
        case 6: e.linetype = db_->linetypeNamed(text(p)); return true;
        case 62: {
            const int c = static_cast<int>(p.integer);
            // If a true colour has already been read, the index is noted beside it and does not
            // replace it. If code 420 comes later it overwrites the index colour, so the true
            // colour wins in either order.
            if (e.color.method != Color::Method::True)
                e.color = Color::fromIndex(c < 0 ? -c : c);
            else
                e.color.index = static_cast<short>(c < 0 ? -c : c);
            return true;
        }
        case 420: {
            // The value is 0xRRGGBB: 0xFF8000 splits into 255, 128 and 0.
            const auto v = static_cast<std::uint32_t>(p.integer) & 0xFFFFFFu;
            e.color = Color::fromRgb(static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v));
            return true;
        }
        case 48: e.linetypeScale = p.real; return true;
        case 370: e.lineWeight = static_cast<int>(p.integer); return true;
        case 60: e.invisible = p.integer != 0; return true;
        // Stored here and acted on at the end of readEntity(), when the target block is chosen.
        case 67: e.paperSpace = p.integer != 0; return true;
        // Subclass markers carry nothing that the plain kinds need, so they are swallowed here.
        case 100: return true;
        case 210: e.normal.x = p.real; return true;
        case 220: e.normal.y = p.real; return true;
        case 230: e.normal.z = p.real; return true;
        default: return false;
        }
    }

    static bool isAscii(std::string_view s)
    {
        // True when the text can skip the decoder. A backslash or a caret may begin a DXF escape,
        // so it sends the name down the decoding path just as a byte above 0x7F does.
        for (char c : s)
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '^')
                return false;
        return true;
    }

    static void addPoint(std::vector<Pt3D>& list, const Pair& p, int xCode)
    {
        // The x code opens a new point, and y or z fills in the one opened last. A missing z
        // leaves 0.
        if (p.code == xCode)
            list.emplace_back(p.real, 0.0, 0.0);
        else if (!list.empty())
            setAxis(&list.back(), p.code, p.real);
        else
            throw ParseError{ErrorCode::BadStructure, p.line, "a coordinate before its point"};
    }

    static void addVertex(std::vector<Vertex>& list, const Pair& p, int xCode)
    {
        // Works as addPoint() does, but on vertices, whose widths and bulge are filled in by later
        // pairs.
        if (p.code == xCode) {
            list.emplace_back();
            list.back().point.x = p.real;
        } else if (!list.empty()) {
            setAxis(&list.back().point, p.code, p.real);
        } else {
            throw ParseError{ErrorCode::BadStructure, p.line, "a coordinate before its point"};
        }
    }

    void readEntity(BlockId block)
    {
        // The name taken from this pair is a view into the file's bytes, not into the stream, so
        // it can still be used after the body has been read.
        Pair head = in_.take();
        const std::string_view name = trim(head.value);
        Kind kind = kindFromDxfName(name);
        Entity e = newEntity(kind);
        // An unknown record keeps its name and its common properties; its other pairs are dropped.
        if (kind == Kind::Proxy)
            e.data().name = std::string(name);
        switch (kind) {
        case Kind::Line: readSimple(e, [&](const Pair& p) {
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (isPointCode(p.code, 11)) setAxis(&e.p[1], p.code, p.real);
            else if (p.code == 39) e.thickness = p.real;
        }); break;
        case Kind::Point: readSimple(e, [&](const Pair& p) {
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (p.code == 39) e.thickness = p.real;
        }); break;
        case Kind::Circle:
        case Kind::Arc: readSimple(e, [&](const Pair& p) {
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (p.code == 40) e.d[0] = p.real;
            else if (p.code == 50) e.d[1] = p.real * kDegree;
            else if (p.code == 51) e.d[2] = p.real * kDegree;
            else if (p.code == 39) e.thickness = p.real;
        });
            // The centre is stored in the entity's own plane, and the normal that defines the
            // plane usually follows it in the file. The conversion therefore waits until the
            // record is complete. The angles of an arc stay relative to that plane.
            e.p[0] = e.ocsToWcs(e.p[0]);
            break;
        // The two parameters under 41 and 42 are in radians in the file, so unlike the angles of
        // an arc they are not scaled by kDegree.
        case Kind::Ellipse: readSimple(e, [&](const Pair& p) {
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (isPointCode(p.code, 11)) setAxis(&e.p[1], p.code, p.real);
            else if (p.code == 40) e.d[0] = p.real;
            else if (p.code == 41) e.d[1] = p.real;
            else if (p.code == 42) e.d[2] = p.real;
        }); break;
        case Kind::Spline: readSpline(e); break;
        case Kind::LwPolyline: readLwPolyline(e); break;
        case Kind::Polyline2d: readPolyline(e); break;
        case Kind::Trace:
        case Kind::Solid:
        case Kind::Face: readSimple(e, [&](const Pair& p) {
            // Corner k uses the codes from 10 + k on: 12, 22 and 32 are the x, y and z of the
            // third corner.
            for (int k = 0; k < 4; ++k)
                if (isPointCode(p.code, 10 + k)) setAxis(&e.p[k], p.code, p.real);
            if (p.code == 70) e.i[0] = static_cast<int>(p.integer);
            else if (p.code == 39) e.thickness = p.real;
        }); break;
        case Kind::Text:
        case Kind::AttributeDefinition:
        case Kind::Attribute: readText(e); break;
        // Long text is split into chunks under code 3 with the last piece under code 1. Both are
        // appended in the order of the file, which puts the text together again.
        case Kind::MText: readSimple(e, [&](const Pair& p) {
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (isPointCode(p.code, 11)) setAxis(&e.p[1], p.code, p.real);
            else if (p.code == 40) e.d[0] = p.real;
            else if (p.code == 41) e.d[1] = p.real;
            else if (p.code == 50) e.d[2] = p.real * kDegree;
            else if (p.code == 71) e.i[0] = static_cast<int>(p.integer);
            else if (p.code == 72) e.i[1] = static_cast<int>(p.integer);
            else if (p.code == 3 || p.code == 1) e.data().text += text(p);
            else if (p.code == 7) e.data().style = text(p);
        }); break;
        case Kind::BlockReference: readInsert(e); break;
        case Kind::Ray:
        case Kind::Xline: readSimple(e, [&](const Pair& p) {
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (isPointCode(p.code, 11)) setAxis(&e.p[1], p.code, p.real);
        }); break;
        case Kind::Hatch: readHatch(e); break;
        case Kind::Mline: readMline(e); break;
        // The block's name and the insertion point are kept. The table's appearance comes from
        // that block, which is also what explodeGeometry() uses.
        case Kind::Table: readSimple(e, [&](const Pair& p) {
            if (p.code == 2) e.data().name = text(p);
            else if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
        }); break;
        case Kind::Dimension: readDimension(e, name); break;
        case Kind::Leader: readLeader(e); break;
        case Kind::Mesh: readMesh(e); break;
        case Kind::Region:
        case Kind::Solid3d:
        case Kind::Body: readBody(e); break;
        case Kind::Vertex:
        case Kind::SequenceEnd:
            // Within their proper place these records are consumed by readPolyline() and
            // readInsert(), so one that arrives here has no owner.
            throw ParseError{ErrorCode::BadStructure, head.line, std::string(name) + " outside a polyline or block reference"};
        default: readSimple(e, [](const Pair&) {}); break;
        }
        BlockId target = block;
        // The flag matters for model space alone; an entity inside another block stays in that
        // block.
        if (e.paperSpace && block == db_->modelSpaceId())
            target = db_->blockNamed("*Paper_Space");
        db_->appendEntity(target, std::move(e));
    }

    // A new entity on layer 0 with the kind's defaults; plain kinds skip the
    // database's look-ups.
    Entity newEntity(Kind kind)
    {
        // The listed kinds take their defaults from the constructor and need just layer 0, which
        // the cache answers quickly. A kind may join the list only if its constructor leaves
        // nothing for the database to set.
        switch (kind) {
        case Kind::Line:
        case Kind::Point:
        case Kind::Circle:
        case Kind::Arc:
        case Kind::Ellipse:
        case Kind::LwPolyline:
        case Kind::Face:
        case Kind::Solid: {
            Entity e(kind);
            e.layer = layerId("0");
            return e;
        }
        default:
            return db_->newEntity(kind);
        }
    }

    template <class Handler>
    void readSimple(Entity& e, Handler&& handle)
    {
        readRecordBody(
            [&](const Pair& p) {
                // The common codes are tried first, so the handler is given what is left over. The
                // entity is also passed on as the owner of its extended data.
                if (!readCommon(e, p))
                    handle(p);
            },
            &e);
    }

    void readSpline(Entity& e)
    {
        // -1 marks a count that the file did not give; checkDeclared() then accepts whatever was
        // found.
        long knots = -1, ctrl = -1, fit = -1;
        long knotsLine = 0, ctrlLine = 0, fitLine = 0;
        EntityData& x = e.data();
        readSimple(e, [&](const Pair& p) {
            switch (p.code) {
            case 70: e.i[1] = static_cast<int>(p.integer); break;
            case 71: e.i[0] = static_cast<int>(p.integer); break;
            case 72: knots = checkCount(p); knotsLine = p.line; break;
            case 73: ctrl = checkCount(p); ctrlLine = p.line; break;
            case 74: fit = checkCount(p); fitLine = p.line; break;
            case 40: x.knots.push_back(p.real); break;
            case 41: x.weights.push_back(p.real); break;
            case 44: e.d[1] = p.real; break;
            default:
                if (isPointCode(p.code, 10)) addPoint(x.controlPoints.get(), p, 10);
                else if (isPointCode(p.code, 11)) addPoint(x.fitPoints.get(), p, 11);
                else if (isPointCode(p.code, 12)) setAxis(&e.p[1], p.code, p.real);
                else if (isPointCode(p.code, 13)) setAxis(&e.p[2], p.code, p.real);
                break;
            }
        });
        // The counts stand before the lists in the record, so they can be compared only after the
        // whole body has been read.
        checkDeclared(knots, x.knots.size(), knotsLine, "spline knots");
        checkDeclared(ctrl, x.controlPoints.size(), ctrlLine, "spline control points");
        checkDeclared(fit, x.fitPoints.size(), fitLine, "spline fit points");
        // Weights are optional, but once present there has to be one for each control point.
        if (!x.weights.empty() && x.weights.size() != x.controlPoints.size())
            throw ParseError{ErrorCode::BadCount, ctrlLine, "spline weights and control points differ in number"};
        // A B-spline has as many knots as control points plus its degree plus one: a cubic with 4
        // control points needs 4 + 3 + 1 = 8. A spline given by fit points alone is exempt.
        if (!x.controlPoints.empty() && x.knots.size() != x.controlPoints.size() + static_cast<std::size_t>(e.i[0]) + 1)
            throw ParseError{ErrorCode::BadCount, knotsLine, "spline knots do not match its degree and control points"};
    }

    void readLwPolyline(Entity& e)
    {
        long count = -1, countLine = 0;
        std::vector<Vertex>& v = e.data().vertices;
        readSimple(e, [&](const Pair& p) {
            switch (p.code) {
            case 90: count = checkCount(p); countLine = p.line; break;
            case 70: e.i[0] = static_cast<int>(p.integer); break;
            case 43: e.d[1] = p.real; break;
            case 38: e.d[0] = p.real; break;
            case 39: e.thickness = p.real; break;
            // Code 10 opens a vertex and 20 completes it. The widths and the bulge below apply to
            // the vertex opened last, so they are refused before the first code 10.
            case 10: case 20: addVertex(v, p, 10); break;
            case 40: lastOf(v, p).startWidth = p.real; break;
            case 41: lastOf(v, p).endWidth = p.real; break;
            case 42: lastOf(v, p).bulge = p.real; break;
            default: break;
            }
        });
        checkDeclared(count, v.size(), countLine, "polyline vertices");
    }

    void readPolyline(Entity& e)
    {
        // The polyline's own point is a dummy of which just the z value counts, as the elevation.
        // The real vertices follow as separate records.
        readSimple(e, [&](const Pair& p) {
            switch (p.code) {
            case 70: e.i[0] = static_cast<int>(p.integer); break;
            case 71: e.i[1] = static_cast<int>(p.integer); break;
            case 72: e.i[2] = static_cast<int>(p.integer); break;
            case 30: e.d[0] = p.real; break;
            case 39: e.thickness = p.real; break;
            default: break;
            }
        });
        const int flags = e.i[0];
        // One record name covers four kinds, told apart by flag bits. The mesh bits are tested
        // first: flags 65 (64 + 1) give a PolyFaceMesh, 9 (8 + 1) a Polyline3d, and 1 alone a
        // Polyline2d.
        e.kind = (flags & 64) ? Kind::PolyFaceMesh : (flags & 16) ? Kind::PolygonMesh : (flags & 8) ? Kind::Polyline3d : Kind::Polyline2d;
        std::vector<Vertex>& vertices = e.data().vertices;
        // The VERTEX records up to SEQEND belong to this polyline. They are consumed here, since
        // readEntity() refuses them on their own.
        for (;;) {
            const Pair& p = in_.peek();
            if (p.code != 0)
                throw ParseError{ErrorCode::BadStructure, p.line, "a polyline record"};
            const std::string_view v = trim(p.value);
            if (v == "SEQEND") {
                in_.take();
                readRecordBody([](const Pair&) {});
                break;
            }
            if (v != "VERTEX")
                throw ParseError{ErrorCode::BadStructure, p.line, "a polyline without SEQEND"};
            in_.take();
            Vertex vx;
            Entity scratch(Kind::Vertex);
            // Uses readRecordBody() directly, so a vertex's own layer and colour are not kept.
            // Codes 71 to 74 are the four corners of a polyface face.
            readRecordBody([&](const Pair& q) {
                if (isPointCode(q.code, 10)) setAxis(&vx.point, q.code, q.real);
                else if (q.code == 40) vx.startWidth = q.real;
                else if (q.code == 41) vx.endWidth = q.real;
                else if (q.code == 42) vx.bulge = q.real;
                else if (q.code == 70) vx.flags = static_cast<int>(q.integer);
                else if (q.code >= 71 && q.code <= 74) vx.face[q.code - 71] = static_cast<int>(q.integer);
            });
            vertices.push_back(vx);
        }
        if (e.kind == Kind::PolyFaceMesh) {
            std::size_t points = 0, faces = 0;
            for (const Vertex& v : vertices) {
                // In a polyface mesh a record with bit 128 but not 64 is a face; the rest are
                // positions.
                if ((v.flags & 128) && !(v.flags & 64))
                    ++faces;
                else
                    ++points;
            }
            // Face corners count from 1, a negative one marks a hidden edge and 0 is an unused
            // corner. So the magnitude is compared: with 8 positions, -8 passes and 9 is refused.
            for (const Vertex& v : vertices)
                if ((v.flags & 128) && !(v.flags & 64))
                    for (int k = 0; k < 4; ++k)
                        if (static_cast<std::size_t>(v.face[k] < 0 ? -static_cast<long>(v.face[k]) : v.face[k]) > points)
                            throw ParseError{ErrorCode::BadCount, in_.line(), "a polyface face names a vertex it lacks"};
            (void)faces;
        } else if (e.kind == Kind::PolygonMesh) {
            // The vertices form a grid of M by N. The product is taken in 64 bits, where two
            // 32-bit sizes cannot overflow.
            const long m = e.i[1], n = e.i[2];
            if (m < 0 || n < 0 || static_cast<unsigned long long>(m) * static_cast<unsigned long long>(n) != vertices.size())
                throw ParseError{ErrorCode::BadCount, in_.line(), "the mesh's size disagrees with its vertices"};
        }
    }

    void readText(Entity& e)
    {
        // Code 101 starts an embedded object that uses 10, 40, 1 and others again for its own
        // data. From there on the handler ignores its pairs, or they would overwrite the text's
        // position, height and content.
        bool embedded = false;
        readSimple(e, [&](const Pair& p) {
            if (p.code == 101)
                embedded = true;
            if (embedded)
                return;
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (isPointCode(p.code, 11)) setAxis(&e.p[1], p.code, p.real);
            else switch (p.code) {
            case 40: e.d[0] = p.real; break;
            case 50: e.d[1] = p.real * kDegree; break;
            case 41: e.d[2] = p.real; break;
            case 51: e.d[3] = p.real * kDegree; break;
            case 72: e.i[0] = static_cast<int>(p.integer); break;
            // The vertical alignment has code 73 in TEXT and 74 in attributes. Both end up in
            // i[1], so code that reads it need not ask for the kind.
            case 73: if (e.kind == Kind::Text) { e.i[1] = static_cast<int>(p.integer); } break;
            case 74: if (e.kind != Kind::Text) { e.i[1] = static_cast<int>(p.integer); } break;
            case 71: e.i[2] = static_cast<int>(p.integer); break;
            case 70: e.i[3] = static_cast<int>(p.integer); break;
            case 1: e.data().text = text(p); break;
            case 2: e.data().tag = text(p); break;
            case 3: e.data().prompt = text(p); break;
            case 7: e.data().style = text(p); break;
            case 39: e.thickness = p.real; break;
            default: break;
            }
        });
    }

    void readInsert(Entity& e)
    {
        bool hasAttributes = false;
        readSimple(e, [&](const Pair& p) {
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else switch (p.code) {
            // Announces that ATTRIB records follow the reference, closed by a SEQEND.
            case 66: hasAttributes = p.integer != 0; break;
            case 2: e.data().name = text(p); break;
            case 41: e.p[1].x = p.real; break;
            case 42: e.p[1].y = p.real; break;
            case 43: e.p[1].z = p.real; break;
            case 50: e.d[0] = p.real * kDegree; break;
            case 70: e.i[0] = static_cast<int>(p.integer); break;
            case 71: e.i[1] = static_cast<int>(p.integer); break;
            case 44: e.d[1] = p.real; break;
            case 45: e.d[2] = p.real; break;
            default: break;
            }
        });
        // A column or row count above 1 makes the reference an array, which has a kind of its own
        // although the record name is the same.
        if (e.i[0] > 1 || e.i[1] > 1)
            e.kind = Kind::MInsertBlock;
        // Without the flag no SEQEND is to be expected, and the next record already belongs to
        // another entity.
        if (!hasAttributes)
            return;
        for (;;) {
            const Pair& p = in_.peek();
            const std::string_view v = trim(p.value);
            if (v == "SEQEND") {
                in_.take();
                readRecordBody([](const Pair&) {});
                break;
            }
            if (v != "ATTRIB")
                throw ParseError{ErrorCode::BadStructure, p.line, "a block reference's attributes without SEQEND"};
            in_.take();
            // An attribute is stored as a sub-entity and linked through the children list. It is
            // not appended to the block, so it appears under its reference alone.
            Entity a = newEntity(Kind::Attribute);
            readText(a);
            e.data().children.push_back(db_->addSubEntity(std::move(a)));
        }
    }

    void readDimension(Entity& e, std::string_view name)
    {
        bool rotatedMarker = false, alignedMarker = false;
        // readSimple() will not do here: readCommon() swallows code 100, and the subclass markers
        // are needed below to tell aligned from rotated.
        readRecordBody([&](const Pair& p) {
            if (p.code == 100) {
                const std::string_view marker = trim(p.value);
                // A rotated dimension carries both markers and an aligned one just its own, so
                // both are remembered until the record ends.
                rotatedMarker = rotatedMarker || marker == "AcDbRotatedDimension";
                alignedMarker = alignedMarker || marker == "AcDbAlignedDimension";
                return;
            }
            if (readCommon(e, p))
                return;
            switch (p.code) {
            case 2: e.data().name = text(p); return;
            case 3: e.data().style = text(p); return;
            case 1: e.data().text = text(p); return;
            case 70: e.i[0] = static_cast<int>(p.integer); return;
            case 71: e.i[1] = static_cast<int>(p.integer); return;
            case 50: e.d[0] = p.real * kDegree; return;
            case 53: e.d[3] = p.real * kDegree; return;
            case 40: e.d[1] = p.real; return;
            default: break;
            }
            for (int code : {10, 11, 12, 13, 14, 15, 16})
                if (isPointCode(p.code, code)) {
                    // A pair brings one coordinate, so the point is fetched, changed on that axis
                    // and put back. The axes read earlier are kept that way.
                    Pt3D q = e.dimPoint(code);
                    setAxis(&q, p.code, p.real);
                    e.setDimPoint(code, q);
                }
        }, &e);
        // An arc dimension keeps the general Dimension kind, and its type number is not looked up.
        if (name == "ARC_DIMENSION")
            return;
        static const Kind byType[] = {Kind::RotatedDimension, Kind::AlignedDimension, Kind::AngularDimension,
                                      Kind::DiametricDimension, Kind::RadialDimension, Kind::Angular3PtDimension,
                                      Kind::OrdinateDimension, Kind::Dimension};
        // The low three bits are the type and the higher ones are flags: 33 is 32 + 1 and gives
        // AlignedDimension. The value 7 has no type of its own and gives the general kind, so the
        // index stays within the eight entries.
        e.kind = byType[e.i[0] & 7];
        // Some writers give an aligned dimension type 0 and tell it apart by
        // its subclass markers alone: aligned without the rotated marker.
        if (e.kind == Kind::RotatedDimension && alignedMarker && !rotatedMarker)
            e.kind = Kind::AlignedDimension;
    }

    void readLeader(Entity& e)
    {
        long count = -1, countLine = 0;
        std::vector<Vertex>& v = e.data().vertices;
        readSimple(e, [&](const Pair& p) {
            switch (p.code) {
            case 76: count = checkCount(p); countLine = p.line; break;
            case 3: e.data().style = text(p); break;
            case 71: e.i[0] = static_cast<int>(p.integer); break;
            case 72: e.i[1] = static_cast<int>(p.integer); break;
            case 73: e.i[2] = static_cast<int>(p.integer); break;
            case 40: e.d[0] = p.real; break;
            case 41: e.d[1] = p.real; break;
            // As in the lightweight polyline, code 10 opens a vertex, but here a z coordinate is
            // accepted as well.
            case 10: case 20: case 30: addVertex(v, p, 10); break;
            default: break;
            }
        });
        checkDeclared(count, v.size(), countLine, "leader vertices");
    }

    void readMesh(Entity& e)
    {
        long vertices = -1, faces = -1, edges = -1, creases = -1;
        long vLine = 0, fLine = 0, eLine = 0, cLine = 0;
        // Code 90 is used for face entries and for edge ends alike. The count read last, 93 or 94,
        // tells which list it belongs to, and after 95 further 90s are ignored.
        enum { None, Faces, Edges, Done } mode = None;
        std::size_t creaseCount = 0;
        EntityData& x = e.data();
        readSimple(e, [&](const Pair& p) {
            switch (p.code) {
            case 71: e.i[0] = static_cast<int>(p.integer); break;
            case 72: e.i[1] = static_cast<int>(p.integer); break;
            case 91: e.i[2] = static_cast<int>(p.integer); break;
            case 92: vertices = checkCount(p); vLine = p.line; break;
            case 10: case 20: case 30: addVertex(x.vertices, p, 10); break;
            case 93: faces = checkCount(p); fLine = p.line; mode = Faces; break;
            case 94: edges = checkCount(p); eLine = p.line; mode = Edges; break;
            case 95: creases = checkCount(p); cLine = p.line; mode = Done; break;
            // Crease values are counted for the check below but not stored.
            case 140: ++creaseCount; break;
            case 90:
                if (mode == Faces) {
                    // Refused here so that the checks below can turn the entries into unsigned
                    // sizes.
                    if (p.integer < 0)
                        throw ParseError{ErrorCode::BadValue, p.line + 1, "a negative face index"};
                    x.faces.push_back(static_cast<int>(p.integer));
                } else if (mode == Edges) {
                    x.edges.push_back(static_cast<int>(p.integer));
                }
                break;
            default: break;
            }
        });
        checkDeclared(vertices, x.vertices.size(), vLine, "mesh vertices");
        // The declared number counts list entries and not faces: one quadrilateral takes 5, its
        // corner count and four indices.
        checkDeclared(faces, x.faces.size(), fLine, "mesh face list");
        // An edge is two vertex indices, so the list is twice as long as the declared number.
        if (edges >= 0 && static_cast<std::size_t>(edges) * 2 != x.edges.size())
            throw ParseError{ErrorCode::BadCount, eLine, "mesh edges"};
        checkDeclared(creases, creaseCount, cLine, "mesh creases");
        // Each face is its corner count and that many vertex indices.
        for (std::size_t k = 0; k < x.faces.size();) {
            const std::size_t n = static_cast<std::size_t>(x.faces[k]);
            // Written as a subtraction because k is below the size, so it cannot wrap, whereas k +
            // n might. In the list 4, 0, 1, 2 the face wants four indices and finds three, and is
            // refused.
            if (n > x.faces.size() - k - 1)
                throw ParseError{ErrorCode::BadCount, fLine, "a mesh face runs past its list"};
            for (std::size_t j = 1; j <= n; ++j)
                if (static_cast<std::size_t>(x.faces[k + j]) >= x.vertices.size())
                    throw ParseError{ErrorCode::BadCount, fLine, "a mesh face names a vertex it lacks"};
            // Steps over the corner count and its indices to the next face. The step is at least
            // 1, so a face with no corners does not stall the loop.
            k += n + 1;
        }
    }

    void readBody(Entity& e)
    {
        std::string& sat = e.data().text;
        bool any = false;
        readSimple(e, [&](const Pair& p) {
            if (p.code == 70)
                e.i[0] = static_cast<int>(p.integer);
            else if (p.code == 1) {
                // Code 1 starts a new line of the modeller text and code 3 continues the current
                // one, so the break goes before each code 1 except at the very start.
                if (any)
                    sat.push_back('\n');
                // The value is used untrimmed and undecoded, because spaces are part of the
                // cipher: a caret followed by a space stands for one letter.
                sat += decipherSat(p.value);
                any = true;
            } else if (p.code == 3) {
                sat += decipherSat(p.value);
                any = true;
            }
        });
        // The single byte makes the binary data non-empty, which marks a body whose content exists
        // but was not read as text. When there was text, its last line gets its line break
        // instead.
        if (!any && version_ >= Version::AC1027)
            e.data().binary.push_back(0); // the body is in the file's binary data: kept, not readable
        else if (any)
            sat.push_back('\n');
    }

    void readHatch(Entity& e)
    {
        EntityData& x = e.data();
        // The boundary is read by its counts, each loop taking pairs from
        // the file, so a count larger than what follows fails at the record's end.
        auto expect = [&](int code) -> Pair {
            for (;;) {
                const Pair& p = in_.peek();
                // Two different failures: the record ending early points to a count that is too
                // large, while another code in this place points to wrong order.
                if (p.code == 0)
                    throw ParseError{ErrorCode::BadCount, p.line, "the hatch ends before code " + std::to_string(code)};
                Pair q = in_.take();
                if (q.code == code)
                    return q;
                throw ParseError{ErrorCode::BadStructure, q.line, "code " + std::to_string(q.code) + " where the hatch needs " + std::to_string(code)};
            }
        };
        // Takes the next pair if it has the given code and otherwise leaves the stream untouched,
        // so the caller can go on with what is there.
        auto optional = [&](int code) -> std::optional<Pair> {
            const Pair& p = in_.peek();
            if (p.code == code)
                return in_.take();
            return std::nullopt;
        };
        auto point2 = [&](int xCode) -> Pt3D {
            // The two reads are separate statements because their order matters: x stands before y
            // in the file, and the order of evaluation of function arguments is not fixed.
            const double px = expect(xCode).real;
            const double py = expect(xCode + 10).real;
            return Pt3D(px, py, 0.0);
        };
        // Codes 10 and 20 mean different things on either side of the boundary: the elevation
        // point before it, which is ignored, and the seed points after it.
        bool boundaryDone = false;
        long seeds = -1, seedLine = 0;
        readSimple(e, [&](const Pair& p) {
            switch (p.code) {
            case 2: x.name = text(p); return;
            case 70: e.i[0] = static_cast<int>(p.integer); return;
            case 71: e.i[3] = static_cast<int>(p.integer); return;
            case 75: e.i[1] = static_cast<int>(p.integer); return;
            case 76: e.i[2] = static_cast<int>(p.integer); return;
            case 52: e.d[0] = p.real * kDegree; return;
            case 41: e.d[1] = p.real; return;
            case 30: e.d[2] = p.real; return;
            case 10: case 20: if (boundaryDone) addPoint(x.points, p, 10); return;
            case 98: seeds = checkCount(p); seedLine = p.line; return;
            case 91: {
                // One boundary per hatch: a second would add to the same path list after the seed
                // points had begun.
                if (boundaryDone)
                    throw ParseError{ErrorCode::BadStructure, p.line, "a second hatch boundary"};
                const long paths = checkCount(p);
                for (long k = 0; k < paths; ++k) {
                    HatchPath path;
                    // The path's flags decide the layout of what follows: a polyline with its
                    // vertices, or a list of typed edges.
                    path.flags = static_cast<int>(expect(92).integer);
                    if (path.isPolyline()) {
                        const bool bulges = expect(72).integer != 0;
                        path.closed = expect(73).integer != 0;
                        const long n = checkCount(expect(93));
                        for (long j = 0; j < n; ++j) {
                            Vertex v;
                            v.point = point2(10);
                            // Even when the path announces bulges a vertex may lack one. It then
                            // keeps the default, and the next pair is taken as the next vertex.
                            if (bulges)
                                if (auto b = optional(42))
                                    v.bulge = b->real;
                            path.vertices.push_back(v);
                        }
                    } else {
                        const long n = checkCount(expect(93));
                        for (long j = 0; j < n; ++j) {
                            HatchEdge edge;
                            // The type number selects which pairs must follow, in a fixed order.
                            // An unknown type cannot be skipped, as its length is unknown, so it
                            // ends the read.
                            const Pair t = expect(72);
                            switch (t.integer) {
                            case 1:
                                edge.type = HatchEdge::Type::Line;
                                edge.a = point2(10);
                                edge.b = point2(11);
                                break;
                            case 2:
                                edge.type = HatchEdge::Type::Arc;
                                edge.a = point2(10);
                                edge.radius = expect(40).real;
                                edge.start = expect(50).real * kDegree;
                                edge.end = expect(51).real * kDegree;
                                edge.ccw = expect(73).integer != 0;
                                break;
                            case 3:
                                edge.type = HatchEdge::Type::Ellipse;
                                edge.a = point2(10);
                                edge.b = point2(11);
                                // For an ellipse this is the ratio of the minor axis to the major
                                // one, not a length.
                                edge.radius = expect(40).real;
                                edge.start = expect(50).real * kDegree;
                                edge.end = expect(51).real * kDegree;
                                edge.ccw = expect(73).integer != 0;
                                break;
                            case 4: {
                                edge.type = HatchEdge::Type::Spline;
                                edge.degree = static_cast<int>(expect(94).integer);
                                edge.rational = expect(73).integer != 0;
                                edge.periodic = expect(74).integer != 0;
                                // Both counts stand before both lists, so they are read together,
                                // first the knots and then the control points.
                                const long nk = checkCount(expect(95));
                                const long nc = checkCount(expect(96));
                                for (long q = 0; q < nk; ++q)
                                    edge.knots.push_back(expect(40).real);
                                for (long q = 0; q < nc; ++q) {
                                    edge.controlPoints.push_back(point2(10));
                                    if (edge.rational)
                                        edge.weights.push_back(expect(42).real);
                                }
                                // From AC1024 on a spline edge has a fit count under code 97. In
                                // older files a 97 at this point is the path's number of source
                                // objects, so reading it here would break the path.
                                if (version_ >= Version::AC1024)
                                if (auto nf = optional(97)) {
                                    const long fits = checkCount(*nf);
                                    for (long q = 0; q < fits; ++q)
                                        edge.fitPoints.push_back(point2(11));
                                    // The start and end tangents are consumed to keep the stream
                                    // in step and are not stored.
                                    if (optional(12)) expect(22);
                                    if (optional(13)) expect(23);
                                }
                                break;
                            }
                            default:
                                throw ParseError{ErrorCode::BadValue, t.line + 1, "a hatch edge type"};
                            }
                            path.edges.push_back(std::move(edge));
                        }
                    }
                    // The handles of the objects the boundary was made from are read past and not
                    // kept. They have to be taken here, before the next path's code 92.
                    if (auto sources = optional(97)) {
                        const long n = checkCount(*sources);
                        for (long j = 0; j < n; ++j)
                            expect(330);
                    }
                    x.paths.push_back(std::move(path));
                }
                boundaryDone = true;
                return;
            }
            case 78: {
                // A pattern family has its angle, base point, offset and dashes in fixed order.
                // The angle is turned into radians, and a count of 0 dashes means a solid line.
                const long lines = checkCount(p);
                for (long k = 0; k < lines; ++k) {
                    PatternLine line;
                    line.angle = expect(53).real * kDegree;
                    line.base.x = expect(43).real;
                    line.base.y = expect(44).real;
                    line.offset.x = expect(45).real;
                    line.offset.y = expect(46).real;
                    const long dashes = checkCount(expect(79));
                    for (long j = 0; j < dashes; ++j)
                        line.dashes.push_back(expect(49).real);
                    x.patternLines.push_back(std::move(line));
                }
                return;
            }
            default: return;
            }
        });
        // Seed points are gathered as they come and compared with their count once the record has
        // ended.
        if (seeds >= 0)
            checkDeclared(seeds, x.points.size(), seedLine, "hatch seed points");
    }

    void readMline(Entity& e)
    {
        EntityData& x = e.data();
        long vertices = -1, vLine = 0;
        readSimple(e, [&](const Pair& p) {
            switch (p.code) {
            case 2: x.name = text(p); return;
            case 40: e.d[0] = p.real; return;
            case 70: e.i[0] = static_cast<int>(p.integer); return;
            case 71: e.i[1] = static_cast<int>(p.integer); return;
            case 72: vertices = checkCount(p); vLine = p.line; return;
            case 73: e.i[2] = static_cast<int>(p.integer); return;
            // Code 74 opens the parameter list of the next element at the current vertex, and the
            // 41s after it fill that list. With two elements a vertex has two lists, and the first
            // entry of each is the offset explodeGeometry() uses.
            case 74:
                lastOf(x.mlineVertices.get(), p).elementParams.emplace_back();
                return;
            case 41: {
                MlineVertex& v = lastOf(x.mlineVertices.get(), p);
                if (v.elementParams.empty())
                    throw ParseError{ErrorCode::BadStructure, p.line, "a multiline parameter before its count"};
                v.elementParams.back().push_back(p.real);
                return;
            }
            default: break;
            }
            // Code 10 is the start point of the whole multiline. Code 11 opens a vertex, and 21,
            // 31 and the groups at 12 and 13 complete that vertex with its position, direction and
            // miter.
            if (isPointCode(p.code, 10)) setAxis(&e.p[0], p.code, p.real);
            else if (p.code == 11) { x.mlineVertices.emplace_back(); x.mlineVertices.back().point.x = p.real; }
            else if (isPointCode(p.code, 11)) setAxis(&lastOf(x.mlineVertices.get(), p).point, p.code, p.real);
            else if (isPointCode(p.code, 12)) setAxis(&lastOf(x.mlineVertices.get(), p).direction, p.code, p.real);
            else if (isPointCode(p.code, 13)) setAxis(&lastOf(x.mlineVertices.get(), p).miter, p.code, p.real);
        });
        checkDeclared(vertices, x.mlineVertices.size(), vLine, "multiline vertices");
    }

    void finish()
    {
        // Line-type shapes and texts name their style by handle.
        for (Linetype& lt : db_->linetypes)
            for (Dash& d : lt.dashes)
                if (!d.styleName.empty() && d.styleName[0] == '#') {
                    // The digits are read as decimal, matching the way readTableRecord() wrote
                    // them. The '#' is stepped over.
                    std::uint64_t h = 0;
                    std::from_chars(d.styleName.data() + 1, d.styleName.data() + d.styleName.size(), h);
                    auto found = styleHandles_.find(h);
                    // A handle without a matching style leaves an empty name, so no placeholder
                    // remains in the finished database.
                    d.styleName = found != styleHandles_.end() ? found->second : std::string();
                }
        // A file may lack the ENTITIES section or the layer table. Model space and layer 0 are
        // created then, so that a successful read always has both.
        if (!db_->modelSpaceId())
            db_->blockNamed("*Model_Space");
        if (!db_->layers.find("0"))
            db_->layerNamed("0");
    }

    Stream in_;
    // Not owned: readBuffer() holds the database and drops it when an error is thrown.
    Database* db_;
    Version version_ = Version::AC1009;
    bool sawHeader_ = false;
    // Empty until the header has been read or the first text asks for it; use decoder(), which
    // fills it, and not this pointer.
    std::unique_ptr<StringDecoder> decoder_;
    // The names of the text styles by their handle, filled by the STYLE records and used in
    // finish().
    std::unordered_map<std::uint64_t, std::string> styleHandles_;
    std::unordered_map<std::string, LayerId, NameHash, std::equal_to<>> layerCache_;
};

Result fail(const ParseError& e) { return Result::failure(e.code, e.line, e.detail); }

} // namespace

std::string findFile(const std::string& name)
{
    struct stat st {};
    // Gives the name back when it denotes a regular file and an empty string otherwise, so
    // directories and missing files look the same to the caller. Symbolic links are followed by
    // stat().
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? name : std::string();
}

bool looksLikeDwg(std::string_view b)
{
    if (b.size() < 6)
        return false;
    if (b[0] == 'A' && b[1] == 'C') {
        // After "AC" come four characters that are digits or dots, as in "AC1015". A text DXF
        // starts with a group code, which is a number, so it does not match.
        for (int k = 2; k < 6; ++k)
            if (!((b[k] >= '0' && b[k] <= '9') || b[k] == '.'))
                return false;
        return true;
    }
    return b.substr(0, 6) == "MC0.0\0" || b.substr(0, 5) == "MC0.0";
}

// Undoes the substitution used for modeller text. Characters from 0x21 to 0x7E are mirrored by 159
// - c, which is its own inverse: 'n' (110) and '1' (49) stand for each other. Spaces and bytes
// outside that range pass unchanged.
std::string decipherSat(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    for (std::size_t k = 0; k < line.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(line[k]);
        // The mirror image of 'A' (65) is '^' (94), and it is written with a space after it. Both
        // characters are consumed, or the result would gain a space.
        if (c == '^' && k + 1 < line.size() && line[k + 1] == ' ') {
            out.push_back('A');
            ++k;
        } else if (c == ' ') {
            out.push_back(' ');
        } else if (c >= 0x21 && c <= 0x7E) {
            out.push_back(static_cast<char>(159 - c));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The opposite of decipherSat() for a single line. Each 'A' grows to two characters, for which a
// little extra room is reserved. Bytes outside 0x20 to 0x7E become '?', so they do not survive a
// round trip.
std::string encipherSat(std::string_view line)
{
    std::string out;
    out.reserve(line.size() + 8);
    for (char ch : line) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 'A')
            out += "^ ";
        else if (c == ' ')
            out.push_back(' ');
        else if (c >= 0x21 && c <= 0x7E)
            out.push_back(static_cast<char>(159 - c));
        else
            out.push_back('?');
    }
    return out;
}

Result readBuffer(std::string_view bytes, std::unique_ptr<Database>* out)
{
    // Cleared before the first check, so that after a failure the caller holds no database, not
    // even one from an earlier call.
    if (out)
        out->reset();
    if (bytes.empty())
        return Result::failure(ErrorCode::EmptyFile, 0);
    // The foreign formats are recognised before parsing, so the user learns what to do with the
    // file and does not get a complaint about a bad group code.
    if (looksLikeDwg(bytes))
        return Result::failure(ErrorCode::DwgNotSupported, 1);
    if (bytes.substr(0, 18) == "AutoCAD Binary DXF")
        return Result::failure(ErrorCode::BinaryNotSupported, 1);
    // The UTF-8 byte order mark is no part of the first group code, which would fail to parse with
    // it.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    auto db = std::make_unique<Database>();
    try {
        // The constructor reads the first pair and may throw, so it has to stand inside the try
        // block.
        Reader reader(bytes, db.get());
        reader.run();
    } catch (const ParseError& e) {
        return fail(e);
    } catch (const std::bad_alloc&) {
        return Result::failure(ErrorCode::BadStructure, 0, "out of memory");
    } catch (...) {
        // Together with the two handlers above this keeps exceptions from the parse inside the
        // layer.
        return Result::failure(ErrorCode::BadStructure, 0, "unexpected failure");
    }
    // The database is handed over on success alone. A null out is allowed and leaves a pure check
    // of the data.
    if (out)
        *out = std::move(db);
    return Result{};
}

Result readFile(const std::string& path, std::unique_ptr<Database>* out)
{
    if (out)
        out->reset();
    struct stat st {};
    // Checked before opening, so that a pipe or device is turned down without being opened.
    if (::stat(path.c_str(), &st) != 0)
        return Result::failure(ErrorCode::CannotOpen, 0, path);
    if (!S_ISREG(st.st_mode))
        return Result::failure(ErrorCode::NotRegularFile, 0, path);
    // O_NONBLOCK keeps open() from waiting if the path has become a pipe since the check above.
    // O_CLOEXEC keeps the descriptor from child programs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Result::failure(ErrorCode::CannotOpen, 0, path);
    struct stat fst {};
    // Asked again on the open descriptor, because the path may lead to another file by now. The
    // size used below comes from this call.
    if (::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
        ::close(fd);
        return Result::failure(ErrorCode::NotRegularFile, 0, path);
    }
    // The file whole, in a buffer that is not cleared first (read fills it).
    const std::size_t size = static_cast<std::size_t>(fst.st_size);
    // The nothrow form gives null when memory runs out, which is reported as a Result below. The
    // extra byte keeps the request above zero for an empty file.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size + 1]);
    if (!bytes) {
        ::close(fd);
        return Result::failure(ErrorCode::CannotOpen, 0, "the file is too large");
    }
    std::size_t done = 0;
    // read() may deliver less than was asked for, so it is repeated until the size is reached. An
    // interrupted call is tried again, and a file that has shrunk ends the loop early.
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.get() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The bytes actually read are passed on, not the size first reported. The buffer lives until
    // the parse returns, as the views in the pairs require.
    return readBuffer(std::string_view(bytes.get(), done), out);
}

} // namespace dxf
