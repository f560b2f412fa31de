// The SAT record reader: saves of SAT text into kernel bodies and free
// points. Every count, length and pointer of the file is checked before it
// is used; what cannot be read is logged and left out, and a body that
// cannot be built whole is left out while the rest of the file is read.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Builder.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <ProjLib.hxx>
#include <TopoDS_Iterator.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wire.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Wire.hxx>

#include <charconv>
#include <functional>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/sat_text.h"

namespace kernel::sat {

// Gives the wording of a failure number, here and in the file that writes SAT. An unknown number
// gives an empty string and not null, so callers can build a std::string from the result without a
// test.
const char* MessageText(short number)
{
    switch (number) {
    case STR_SatHeader: return KERNEL_NumberedString(STR_SatHeader, "The file holds no SAT data, or its header is malformed.");
    case STR_SatCut: return KERNEL_NumberedString(STR_SatCut, "The SAT file ends inside a record.");
    case STR_SatUnknownRecord: return KERNEL_NumberedString(STR_SatUnknownRecord, "A record of an unknown type was skipped.");
    case STR_SatUnknownAttribute: return KERNEL_NumberedString(STR_SatUnknownAttribute, "An attribute of an unknown type was skipped.");
    case STR_SatBadPointer: return KERNEL_NumberedString(STR_SatBadPointer, "A pointer names no record of the save.");
    case STR_SatWrongKind: return KERNEL_NumberedString(STR_SatWrongKind, "A pointer names a record of the wrong kind.");
    case STR_SatOpenChain: return KERNEL_NumberedString(STR_SatOpenChain, "A chain of records never closes.");
    case STR_SatBadCount: return KERNEL_NumberedString(STR_SatBadCount, "A count is larger than the file can hold.");
    case STR_SatBadNumber: return KERNEL_NumberedString(STR_SatBadNumber, "A number is malformed or out of range.");
    case STR_SatGeometry: return KERNEL_NumberedString(STR_SatGeometry, "A curve or surface cannot be read.");
    case STR_SatBodyLeftOut: return KERNEL_NumberedString(STR_SatBodyLeftOut, "A body could not be built whole and was left out.");
    case STR_SatTopCount: return KERNEL_NumberedString(STR_SatTopCount, "The save holds another number of entities than its header says.");
    case STR_SatOldVersion: return KERNEL_NumberedString(STR_SatOldVersion, "SAT files are written in version 7.0 or later only; 7.0 is the oldest version written.");
    case STR_SatWriteFailed: return KERNEL_NumberedString(STR_SatWriteFailed, "The SAT file could not be written.");
    case STR_SatRecordNumber: return KERNEL_NumberedString(STR_SatRecordNumber, "A record's number does not match its place.");
    case STR_SatSubtype: return KERNEL_NumberedString(STR_SatSubtype, "A curve or surface of a kind that cannot be read was skipped.");
    case STR_SatSpline: return KERNEL_NumberedString(STR_SatSpline, "A B-spline's degree, knots or control points are not valid.");
    case STR_SatNoEnd: return KERNEL_NumberedString(STR_SatNoEnd, "A save ends without its end line.");
    case STR_SatInvalidBody: return KERNEL_NumberedString(STR_SatInvalidBody, "A body read from the SAT file is not valid.");
    default: return "";
    }
}

size_t ReadResult::EntityCount() const
{
    size_t n = 0;
    for (const Save& s : saves) n += s.entities.size();
    return n;
}

namespace {

// ---- Lexical level

struct Token {
    std::string_view text;
    bool isString = false;  // an "@n" string: text holds its bytes
};

// Every byte up to 0x20 separates tokens, control characters included. The parameter is unsigned
// so that bytes from 0x80 up do not turn negative and count as blanks.
bool space(unsigned char c) { return c <= 0x20; }

// A failure of the record being read: a message number and the record.
struct Failure {
    // The record is -1 where the lexer throws, since it knows no records; the callers put in their
    // own record number or leave it out.
    short number;
    long record;
};

// Cuts the text into tokens without copying: every token views the text, which must outlive the
// lexer and all tokens taken from it. The position stays at or before the end of the text, which
// keeps the subtraction in Left from wrapping round.
class Lexer {
public:
    explicit Lexer(std::string_view text, size_t pos) : m_text(text), m_pos(pos) {}
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_text.size() - m_pos; }
    // The next token; false at the end of the text.
    bool Next(Token& t, bool atomicStrings)
    {
        while (m_pos < m_text.size() && space(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        // Only blanks were left. This is an ordinary end, told apart from a string cut short,
        // which throws.
        if (m_pos >= m_text.size()) return false;
        size_t start = m_pos;
        while (m_pos < m_text.size() && !space(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        t.text = m_text.substr(start, m_pos - start);
        t.isString = false;
        // For "@5 ab cd" the word is "@5", the blank after it is stepped over and the token
        // becomes the five bytes "ab cd", blank included. Because of this a "#" or "$" inside a
        // string does not end a record or pass for a pointer.
        if (atomicStrings && t.text.size() >= 2 && t.text[0] == '@') {
            size_t n = 0;
            auto r = std::from_chars(t.text.data() + 1, t.text.data() + t.text.size(), n);
            // The whole word after the "@" must be digits: "@5x" is refused, as is a count too
            // large for size_t.
            if (r.ec != std::errc() || r.ptr != t.text.data() + t.text.size()) throw Failure{STR_SatBadNumber, -1};
            // One blank, then exactly n bytes, whatever they hold.
            if (m_pos >= m_text.size() || n > m_text.size() - m_pos - 1) throw Failure{STR_SatCut, -1};
            // The test above first makes sure that a byte is left for the blank. Without it the
            // unsigned subtraction would wrap round at the end of the text and let any length
            // through.
            t.text = m_text.substr(m_pos + 1, n);
            t.isString = true;
            m_pos += 1 + n;
        }
        return true;
    }
    // A string of the older form: a count, one blank and that many bytes.
    bool CountedString(std::string& out)
    {
        // The count is read as a plain word, so "5 hello" gives "hello". Here a bad count or a
        // string past the end returns false instead of throwing, and the header reader turns that
        // into its own message.
        Token t;
        if (!Next(t, false)) return false;
        size_t n = 0;
        auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), n);
        if (r.ec != std::errc() || r.ptr != t.text.data() + t.text.size()) return false;
        if (m_pos >= m_text.size() || n > m_text.size() - m_pos - 1) return false;
        out.assign(m_text.substr(m_pos + 1, n));
        m_pos += 1 + n;
        return true;
    }
    void SkipLine()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r') ++m_pos;
    }

private:
    std::string_view m_text;
    size_t m_pos;
};

// Reads a whole word as an integer. from_chars takes no leading plus sign, so one is removed
// first; text left over, as in "12a", and values out of range give false.
bool toInteger(std::string_view s, long& v)
{
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toReal(std::string_view s, double& v)
{
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts words such as "inf" and "nan". The finite test refuses them, so no
    // such value reaches the geometry.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// A pointer is "$" with a record number, and "$-1" is the null pointer. Only the form is tested
// here; Fields::Pointer checks the number against the record table.
bool isPointer(const Token& t) { return !t.isString && t.text.size() >= 2 && t.text[0] == '$'; }
bool isInteger(const Token& t)
{
    long v;
    return !t.isString && toInteger(t.text, v);
}
bool isNumber(const Token& t)
{
    double v;
    return !t.isString && toReal(t.text, v);
}

// ---- Records

enum class Kind : char {
    Unknown, UnknownAttrib, Colour, OurId, Body, Lump, Shell, Subshell, Face, Loop, Coedge, Edge, Vertex, Point,
    Wire, Transform, PCurve, Plane, Cone, Sphere, Torus, Spline, OtherSurface, Straight, Ellipse, IntCurve,
    OtherCurve,
};

bool isSurface(Kind k) { return k >= Kind::Plane && k <= Kind::OtherSurface; }
bool isCurve(Kind k) { return k >= Kind::Straight && k <= Kind::OtherCurve; }
bool isAttribute(Kind k) { return k == Kind::UnknownAttrib || k == Kind::Colour || k == Kind::OurId; }

// The kind of a type name: the first name of its chain that is known.
Kind kindOf(std::string_view type)
{
    static const std::pair<const char*, Kind> names[] = {
        {"rgb_color", Kind::Colour}, {"kestro_id", Kind::OurId},  {"body", Kind::Body},
        {"lump", Kind::Lump},        {"shell", Kind::Shell},      {"subshell", Kind::Subshell},
        {"face", Kind::Face},        {"loop", Kind::Loop},        {"coedge", Kind::Coedge},
        {"edge", Kind::Edge},        {"vertex", Kind::Vertex},    {"point", Kind::Point},
        {"wire", Kind::Wire},        {"transform", Kind::Transform}, {"pcurve", Kind::PCurve},
        {"plane", Kind::Plane},      {"cone", Kind::Cone},        {"sphere", Kind::Sphere},
        {"torus", Kind::Torus},      {"spline", Kind::Spline},    {"surface", Kind::OtherSurface},
        {"straight", Kind::Straight}, {"ellipse", Kind::Ellipse}, {"intcurve", Kind::IntCurve},
        {"curve", Kind::OtherCurve}, {"attrib", Kind::UnknownAttrib},
    };
    // Type names are chains joined by dashes, with the most special name first. "plane-surface"
    // gives Plane at its first part; "x-surface" has an unknown first part and gives OtherSurface,
    // so a pointer to it still counts as a surface.
    size_t start = 0;
    while (start <= type.size()) {
        size_t dash = type.find('-', start);
        if (dash == std::string_view::npos) dash = type.size();
        const std::string_view part = type.substr(start, dash - start);
        for (const auto& [name, kind] : names)
            if (part == name) return kind;
        // After the last part the start lies one past the length, which ends the loop. An empty
        // part matches no name and is passed over.
        start = dash + 1;
    }
    return Kind::Unknown;
}

// A record owns no text: its fields are the range from first up to, but not including, end in the
// token table, so a record without fields has both equal.
struct Record {
    Kind kind = Kind::Unknown;
    std::string_view type;
    uint32_t first = 0;  // its first field after the common ones, in the token table
    uint32_t end = 0;    // one past its last field
    // The record named by the leading pointer, or -1. For an attribute it is the next one in the
    // chain.
    long attribute = -1;
};

// Reads one save. Read takes the header, then all records into flat tables, and only then builds
// bodies, free edges and free points from them, because pointers may name records further on in
// the file. The four shape caches let faces of one body share edges and vertices. Failures inside
// a body are thrown and caught in Read, which logs them and goes on with the next entity.
class SaveReader {
public:
    SaveReader(std::string_view text, size_t pos, std::vector<std::string>& log)
        : m_text(text), m_lex(text, pos), m_log(log)
    {
    }
    size_t Pos() const { return m_lex.Pos(); }
    // 0 when the save was read (its bodies may still have been left out).
    short Read(Save& save);

private:
    // ---- fields of a record
    class Fields {
    public:
        Fields(const SaveReader& r, long rec) : m_r(r), m_rec(rec)
        {
            const Record& record = r.m_records[static_cast<size_t>(rec)];
            m_i = record.first;
            m_end = record.end;
        }
        bool More() const { return m_i < m_end; }
        const Token& Peek() const
        {
            // Looking at a field past the end fails too. Where a field may be absent at the end of
            // a record, callers must ask More first.
            if (m_i >= m_end) fail(STR_SatBadNumber);
            return m_r.m_tokens[m_i];
        }
        size_t Left() const { return m_end - m_i; }
        long Pointer()
        {
            const Token& t = take();
            long v = 0;
            if (!isPointer(t) || !toInteger(t.text.substr(1), v)) fail(STR_SatBadNumber);
            // After this test the value is -1 or a valid index into the record table, so callers
            // only have to deal with null.
            if (v < -1 || v >= static_cast<long>(m_r.m_records.size())) fail(STR_SatBadPointer);
            return v;
        }
        // A pointer that must be null or name a record of `ok` kinds.
        template <class Pred>
        long Pointer(Pred ok)
        {
            const long v = Pointer();
            // Null passes, whatever kinds are wanted. A caller that needs a record has to test for
            // a negative result itself.
            if (v >= 0 && !ok(m_r.m_records[static_cast<size_t>(v)].kind)) fail(STR_SatWrongKind);
            return v;
        }
        long Pointer(Kind k)
        {
            return Pointer([k](Kind x) { return x == k; });
        }
        double Real()
        {
            double v = 0;
            if (!toReal(take().text, v)) fail(STR_SatBadNumber);
            return v;
        }
        long Integer()
        {
            long v = 0;
            const Token& t = take();
            if (t.isString || !toInteger(t.text, v)) fail(STR_SatBadNumber);
            return v;
        }
        std::string_view Word()
        {
            const Token& t = take();
            if (t.isString) fail(STR_SatBadNumber);
            return t.text;
        }
        // One of two words: true for the first.
        bool Choice(const char* a, const char* b)
        {
            const std::string_view w = Word();
            if (w == a) return true;
            if (w != b) fail(STR_SatBadNumber);
            return false;
        }
        gp_XYZ Vector()
        {
            const double x = Real(), y = Real(), z = Real();
            return gp_XYZ(x, y, z);
        }
        gp_Dir Direction()
        {
            const gp_XYZ v = Vector();
            // gp_Dir throws for a vector of no length, so such a vector is refused here with the
            // record's number attached.
            if (v.Modulus() < 1e-12) fail(STR_SatGeometry);
            return gp_Dir(v);
        }
        [[noreturn]] void fail(short number) const { throw Failure{number, m_rec}; }
        void Skip(size_t n) { m_i += static_cast<uint32_t>(std::min(n, Left())); }

    private:
        const Token& take()
        {
            // Guards every reading method: no field is taken from the record that follows in the
            // token table.
            if (m_i >= m_end) fail(STR_SatBadNumber);
            return m_r.m_tokens[m_i++];
        }
        const SaveReader& m_r;
        long m_rec;
        uint32_t m_i, m_end;
    };

    void note(short number, long record)
    {
        // Writes one log line, for example a message followed by " (record 12)". A negative record
        // leaves the number out, as for notes on the save as a whole.
        std::string line = MessageText(number);
        if (record >= 0) line += " (record " + std::to_string(record) + ")";
        m_log.push_back(line);
    }
    const Record& rec(long i) const { return m_records[static_cast<size_t>(i)]; }
    short readHeader(Save& save);
    short readRecords();

    // ---- building
    struct Built {
        TopoDS_Shape shape;
        AttributeMap attributes;
        TopoAttributes bodyAttributes;
    };
    void attributesOf(long owner, TopoAttributes& out);
    Handle(Geom_Curve) curve(long r);
    Handle(Geom_Surface) surface(long r, bool& flip);
    Handle(Geom_BSplineCurve) splineCurve(Fields& f);
    Handle(Geom_BSplineSurface) splineSurface(Fields& f);
    void openBlock(Fields& f);
    TopoDS_Vertex vertex(long r, Built& b);
    TopoDS_Edge edge(long r, Built& b);
    TopoDS_Face face(long r, Built& b);
    void body(long r, Built& b);
    std::unique_ptr<BODY> finish(Built& b, long r, bool solidsExpected);

    std::string_view m_text;
    Lexer m_lex;
    std::vector<std::string>& m_log;
    int m_version = 0;
    std::vector<Token> m_tokens;
    std::vector<Record> m_records;
    // The caches are keyed by record number. Two coedges naming the same edge record must get the
    // same TopoDS_Edge, since a shell only closes when its faces share their edges.
    std::unordered_map<long, TopoDS_Vertex> m_vertices;
    std::unordered_map<long, TopoDS_Edge> m_edges;
    std::unordered_map<long, Handle(Geom_Curve)> m_curves;
    struct SurfaceEntry {
        // The flip is stored beside the surface, because a cached surface has to tell the face
        // about its turned normal just as on the first reading.
        Handle(Geom_Surface) surface;
        bool flip;
    };
    std::unordered_map<long, SurfaceEntry> m_surfaces;
    // An attribute that cannot be understood is noted once per save, even if its chain is walked
    // again.
    std::unordered_set<long> m_loggedAttributes;
    friend class Fields;
};

short SaveReader::readHeader(Save& save)
{
    Token t;
    long v[4];
    for (long& x : v) {
        if (!m_lex.Next(t, false) || !toInteger(t.text, x)) return STR_SatHeader;
    }
    // A version is held as hundreds, so 700 stands for 7.0. Values outside these ranges mean that
    // the text is not a SAT header.
    if (v[0] < 100 || v[0] > 100000 || v[1] < 0 || v[2] < 0 || (v[3] != 0 && v[3] != 1)) return STR_SatHeader;
    // Each record takes at least two bytes ("x #" has three).
    if (static_cast<size_t>(v[1]) > m_lex.Left() / 2 || static_cast<size_t>(v[2]) > m_lex.Left() / 2)
        return STR_SatBadCount;
    // Needed before the strings are read, as it decides their form, and later whether "@n" is a
    // string in the records.
    m_version = static_cast<int>(v[0]);
    save.version = m_version;
    save.declaredTop = v[2];
    std::string strings[3];
    for (std::string& s : strings) {
        if (m_version >= 700) {
            if (!m_lex.Next(t, true) || !t.isString) return STR_SatHeader;
            s.assign(t.text);
        } else if (!m_lex.CountedString(s)) {
            return STR_SatHeader;
        }
    }
    // Of the three strings only the first is kept, and of the three numbers after them only the
    // first, the unit.
    save.product = strings[0];
    double reals[3];
    for (double& x : reals)
        if (!m_lex.Next(t, false) || !toReal(t.text, x)) return STR_SatHeader;
    save.units = reals[0];
    return 0;
}

short SaveReader::readRecords()
{
    Token t;
    bool inRecord = false;
    Record current;
    // The number the next record should have, equal to its index in m_records. Pointers are
    // indices into that table, so a written number that differs would make them name the wrong
    // records.
    long expectNumber = 0;
    for (;;) {
        // The text may end in two ways: inside a record it was cut, between records only the
        // closing line is missing. Both fail the save.
        if (!m_lex.Next(t, m_version >= 700)) return inRecord ? STR_SatCut : STR_SatNoEnd;
        if (!inRecord) {
            if (!t.isString && (t.text == "End-of-ACIS-data" || t.text == "End-of-ACIS-ASCII-data")) return 0;
            if (!t.isString && t.text == "Begin-of-ACIS-History-Data") {
                // History follows the records; nothing of it is read.
                while (m_lex.Next(t, m_version >= 700))
                    if (!t.isString && (t.text == "End-of-ACIS-data" || t.text == "End-of-ACIS-ASCII-data")) return 0;
                return STR_SatNoEnd;
            }
            long number = 0;
            // Records may begin with their number, as in "-3 face ...". The number is optional;
            // without it the record's place counts.
            if (!t.isString && t.text.size() >= 2 && t.text[0] == '-' && toInteger(t.text.substr(1), number)) {
                if (number != expectNumber) throw Failure{STR_SatRecordNumber, expectNumber};
                if (!m_lex.Next(t, m_version >= 700)) return STR_SatCut;
            }
            // The type name must come first: a string or a bare "#" here would be a record without
            // a type.
            if (t.isString || t.text == "#") throw Failure{STR_SatBadNumber, expectNumber};
            current = Record{};
            current.type = t.text;
            current.kind = kindOf(t.text);
            current.first = static_cast<uint32_t>(m_tokens.size());
            inRecord = true;
            continue;
        }
        if (!t.isString && t.text == "#") {
            // The closing "#" is not stored, so the token count at this point is one past the
            // record's last field.
            current.end = static_cast<uint32_t>(m_tokens.size());
            m_records.push_back(current);
            ++expectNumber;
            inRecord = false;
            continue;
        }
        // Records keep token positions in 32 bits. Stopping here keeps those positions from
        // wrapping round.
        if (m_tokens.size() >= UINT32_MAX - 1) return STR_SatBadCount;
        m_tokens.push_back(t);
    }
}

void SaveReader::attributesOf(long owner, TopoAttributes& out)
{
    // Starts at the owner's first attribute and follows each attribute's own leading pointer to
    // the next, until a null pointer ends the chain.
    long a = rec(owner).attribute;
    size_t steps = 0;
    std::unordered_set<long> seen;
    while (a >= 0) {
        // A chain that comes back to an attribute already seen would never end. What was read up
        // to then is kept, and the owner is still built.
        if (++steps > m_records.size() || !seen.insert(a).second) {
            note(STR_SatOpenChain, a);
            return;
        }
        const Record& r = rec(a);
        if (!isAttribute(r.kind)) {
            note(STR_SatWrongKind, a);
            return;
        }
        try {
            // The failure of one attribute is caught inside the loop, so a malformed colour costs
            // only that colour and neither the rest of the chain nor the body.
            Fields f(*this, a);
            f.Pointer();  // previous
            f.Pointer();  // owner
            if (r.kind == Kind::Colour) {
                const double red = f.Real(), green = f.Real(), blue = f.Real();
                // A colour is taken only when all three parts lie between 0 and 1; otherwise it is
                // noted and the owner keeps the colour it had.
                if (red >= 0 && red <= 1 && green >= 0 && green <= 1 && blue >= 0 && blue <= 1) {
                    out.hasColour = true;
                    out.colour = rgb_color{red, green, blue};
                } else {
                    note(STR_SatBadNumber, a);
                }
            } else if (r.kind == Kind::OurId) {
                const long id = f.Integer();
                // An id outside 0 to INT32_MAX is dropped without a note.
                if (id >= 0 && id <= INT32_MAX) out.id = id;
            } else if (m_loggedAttributes.insert(a).second) {
                note(STR_SatUnknownAttribute, a);
            }
        } catch (const Failure& failure) {
            note(failure.number, a);
        }
        a = r.attribute;
    }
}

void SaveReader::openBlock(Fields& f)
{
    // Handles the start of a spline block, such as "{ exactcur nubs" or "{ exactcur full nubs",
    // and leaves the cursor on "nubs" or "nurbs" for the spline readers. Blocks of another kind
    // are refused as unreadable.
    if (f.Word() != "{") f.fail(STR_SatSubtype);
    const std::string_view kind = f.Word();
    if (kind != "exactcur" && kind != "exactsur") f.fail(STR_SatSubtype);
    const std::string_view next = f.Peek().text;
    if (next != "nubs" && next != "nurbs") f.Word();  // "full" or the like
}

Handle(Geom_BSplineCurve) SaveReader::splineCurve(Fields& f)
{
    const std::string_view form = f.Word();
    if (form != "nubs" && form != "nurbs") f.fail(STR_SatSubtype);
    const bool rational = form == "nurbs";
    const long degree = f.Integer();
    // The limit is OCCT's own: its constructor throws for a higher degree. Testing here gives the
    // precise message.
    if (degree < 1 || degree > Geom_BSplineCurve::MaxDegree()) f.fail(STR_SatSpline);
    const std::string_view closure = f.Word();
    if (closure != "open" && closure != "closed") f.fail(STR_SatSpline);
    const long k = f.Integer();
    if (k < 2) f.fail(STR_SatSpline);
    // Each knot takes two fields, its value and its multiplicity. Testing the count against the
    // fields left comes before the arrays are allocated, so a huge count in a short record asks
    // for no memory.
    if (static_cast<size_t>(k) > f.Left() / 2) f.fail(STR_SatBadCount);
    TColStd_Array1OfReal knots(1, static_cast<int>(k));
    TColStd_Array1OfInteger mults(1, static_cast<int>(k));
    long long sum = 0;
    for (int i = 1; i <= k; i++) {
        knots(i) = f.Real();
        const long m = f.Integer();
        // Knots must rise strictly, and no multiplicity may exceed the degree. A knot repeated in
        // the list is an error here; it has to be written once with its multiplicity.
        if (m < 1 || m > degree || (i > 1 && knots(i) <= knots(i - 1))) f.fail(STR_SatSpline);
        // The two outermost knots are implied: the ends carry one more.
        mults(i) = static_cast<int>(i == 1 || i == k ? m + 1 : m);
        sum += m;
    }
    // A clamped curve needs poles + degree + 1 knots in all, and the two ends added above make
    // that sum + 2. For degree 3 and two knots of multiplicity 3 the sum is 6, giving 4 poles,
    // which is a single Bézier arc.
    const long long poles = sum - degree + 1;
    const size_t per = rational ? 4 : 3;
    if (poles < degree + 1) f.fail(STR_SatSpline);
    // A control point takes three numbers, or four with its weight. As with the knots, the count
    // is held against the fields left before memory is taken.
    if (static_cast<unsigned long long>(poles) > f.Left() / per) f.fail(STR_SatBadCount);
    TColgp_Array1OfPnt points(1, static_cast<int>(poles));
    TColStd_Array1OfReal weights(1, static_cast<int>(poles));
    for (int i = 1; i <= poles; i++) {
        points(i) = gp_Pnt(f.Vector());
        weights(i) = rational ? f.Real() : 1.0;
        // A weight of zero or less could make the denominator vanish, and OCCT's constructor
        // refuses it.
        if (weights(i) <= 0) f.fail(STR_SatSpline);
    }
    return rational ? new Geom_BSplineCurve(points, weights, knots, mults, static_cast<int>(degree))
                    : new Geom_BSplineCurve(points, knots, mults, static_cast<int>(degree));
}

Handle(Geom_BSplineSurface) SaveReader::splineSurface(Fields& f)
{
    const std::string_view form = f.Word();
    if (form != "nubs" && form != "nurbs") f.fail(STR_SatSubtype);
    const bool rational = form == "nurbs";
    // Both degrees come before the words and the knots. Index 0 is the u direction and index 1 the
    // v direction, here and in the arrays below.
    long degree[2];
    for (long& d : degree) {
        d = f.Integer();
        if (d < 1 || d > Geom_BSplineSurface::MaxDegree()) f.fail(STR_SatSpline);
    }
    // Words up to the knot counts: the rational directions, the closures and
    // the singularities; periodic surfaces are not read.
    int words = 0;
    // The number of words varies, so they are passed over until an integer turns up, which must be
    // the first knot count. More than five words means that the layout is not the expected one.
    while (!isInteger(f.Peek())) {
        const std::string_view w = f.Word();
        if (w == "periodic" || ++words > 5) f.fail(STR_SatSpline);
    }
    long count[2];
    for (long& c : count) {
        c = f.Integer();
        if (c < 2) f.fail(STR_SatSpline);
    }
    // Both knot lists are tested together, since they share the fields that are left.
    if (static_cast<size_t>(count[0]) + static_cast<size_t>(count[1]) > f.Left() / 2) f.fail(STR_SatBadCount);
    TColStd_Array1OfReal uk(1, static_cast<int>(count[0])), vk(1, static_cast<int>(count[1]));
    TColStd_Array1OfInteger um(1, static_cast<int>(count[0])), vm(1, static_cast<int>(count[1]));
    long long poles[2];
    for (int d = 0; d < 2; d++) {
        TColStd_Array1OfReal& knots = d == 0 ? uk : vk;
        TColStd_Array1OfInteger& mults = d == 0 ? um : vm;
        // The same counting as for a curve, once for each direction: degree 2 with end
        // multiplicities of 2 gives a sum of 4 and 3 poles.
        long long sum = 0;
        for (int i = 1; i <= count[d]; i++) {
            knots(i) = f.Real();
            const long m = f.Integer();
            if (m < 1 || m > degree[d] || (i > 1 && knots(i) <= knots(i - 1))) f.fail(STR_SatSpline);
            mults(i) = static_cast<int>(i == 1 || i == count[d] ? m + 1 : m);
            sum += m;
        }
        poles[d] = sum - degree[d] + 1;
        if (poles[d] < degree[d] + 1) f.fail(STR_SatSpline);
    }
    const size_t per = rational ? 4 : 3;
    // The pole count of the u direction is tested by itself before the product of both is compared
    // with the fields left.
    if (static_cast<unsigned long long>(poles[0]) > f.Left() / per ||
        static_cast<unsigned long long>(poles[0] * poles[1]) > f.Left() / per)
        f.fail(STR_SatBadCount);
    TColgp_Array2OfPnt points(1, static_cast<int>(poles[0]), 1, static_cast<int>(poles[1]));
    TColStd_Array2OfReal weights(1, static_cast<int>(poles[0]), 1, static_cast<int>(poles[1]));
    // In the file's list of control points the v index runs fastest, as the inner loop shows.
    for (int i = 1; i <= poles[0]; i++)
        for (int j = 1; j <= poles[1]; j++) {
            points(i, j) = gp_Pnt(f.Vector());
            weights(i, j) = rational ? f.Real() : 1.0;
            if (weights(i, j) <= 0) f.fail(STR_SatSpline);
        }
    const int du = static_cast<int>(degree[0]), dv = static_cast<int>(degree[1]);
    return rational ? new Geom_BSplineSurface(points, weights, uk, vk, um, vm, du, dv)
                    : new Geom_BSplineSurface(points, uk, vk, um, vm, du, dv);
}

Handle(Geom_Curve) SaveReader::curve(long r)
{
    // Fills m_curves, so edges that name the same curve record share one Geom_Curve. Only a curve
    // read without a failure is entered.
    auto it = m_curves.find(r);
    if (it != m_curves.end()) return it->second;
    Fields f(*this, r);
    Handle(Geom_Curve) c;
    switch (rec(r).kind) {
    case Kind::Straight: {
        const gp_Pnt root(f.Vector());
        const gp_Dir dir = f.Direction();
        c = new Geom_Line(root, dir);
        break;
    }
    case Kind::Ellipse: {
        // The major vector carries both the direction and the length of the larger half axis; the
        // ratio gives the smaller one. A vector (2, 0, 0) with ratio 0.5 makes an ellipse with
        // radii 2 and 1.
        const gp_Pnt centre(f.Vector());
        const gp_Dir normal = f.Direction();
        const gp_XYZ major = f.Vector();
        const double ratio = f.Real();
        const double radius = major.Modulus();
        // The ratio must be above 0 and at most 1, with a little room for rounding, since OCCT
        // wants the major radius to be the larger one. The major vector has to lie in the curve's
        // plane.
        if (radius < 1e-12 || ratio <= 0 || ratio > 1 + 1e-12 || std::abs(major.Dot(normal.XYZ())) > 1e-6 * radius)
            f.fail(STR_SatGeometry);
        const gp_Ax2 axes(centre, normal, gp_Dir(major));
        // A ratio of 1 becomes a true circle, which closedFormPCurve can also treat on surfaces of
        // revolution; an ellipse it treats on planes only.
        if (std::abs(ratio - 1) <= 1e-12) c = new Geom_Circle(axes, radius);
        else c = new Geom_Ellipse(axes, radius, radius * std::min(ratio, 1.0));
        break;
    }
    case Kind::IntCurve: {
        const bool reversed = !f.Choice("forward", "reversed");
        openBlock(f);
        c = splineCurve(f);
        // Reversed makes a new curve that runs the other way, so the pole order in the file stays
        // the one read above.
        if (reversed) c = c->Reversed();
        break;
    }
    default: f.fail(STR_SatSubtype);
    }
    m_curves.emplace(r, c);
    return c;
}

Handle(Geom_Surface) SaveReader::surface(long r, bool& flip)
{
    // Returns the surface and says in flip whether the file's normal is opposite to that of the
    // OCCT surface. OCCT radii must be positive, so a negative radius, the file's way of turning a
    // sphere or torus inside out, becomes a flip that face later applies.
    auto it = m_surfaces.find(r);
    if (it != m_surfaces.end()) {
        flip = it->second.flip;
        return it->second.surface;
    }
    Fields f(*this, r);
    Handle(Geom_Surface) s;
    flip = false;
    switch (rec(r).kind) {
    case Kind::Plane: {
        const gp_Pnt root(f.Vector());
        const gp_Dir normal = f.Direction();
        const gp_XYZ u = f.Vector();
        // Takes the part of u lying in the plane: what it has along the normal is removed. If
        // hardly anything is left, u ran along the normal, and OCCT chooses the axes itself.
        const gp_XYZ x = u - normal.XYZ() * u.Dot(normal.XYZ());
        s = x.Modulus() > 1e-9 ? new Geom_Plane(gp_Ax3(root, normal, gp_Dir(x))) : new Geom_Plane(root, normal);
        break;
    }
    case Kind::Cone: {
        const gp_Pnt centre(f.Vector());
        const gp_Dir axis = f.Direction();
        const gp_XYZ major = f.Vector();
        const double ratio = f.Real();
        // The base ellipse's range, when written.
        for (int bound = 0; bound < 2 && f.More() && (f.Peek().text == "I" || f.Peek().text == "F"); bound++)
            if (f.Word() == "F") f.Real();
        const double sine = f.Real(), cosine = f.Real();
        // An optional number: it is read only to move the cursor past it.
        if (f.More() && isNumber(f.Peek())) f.Real();  // the u parameter scale
        bool reversed = false;
        if (f.More() && (f.Peek().text == "forward" || f.Peek().text == "reversed"))
            reversed = f.Word() == "reversed";
        const double radius = major.Modulus();
        // Only circular cones can be represented: a ratio that differs from 1 describes an
        // elliptical one and fails.
        if (radius < 1e-12 || std::abs(ratio - 1) > 1e-9 || std::abs(major.Dot(axis.XYZ())) > 1e-6 * radius)
            f.fail(STR_SatGeometry);
        const gp_Ax3 frame(centre, axis, gp_Dir(major));
        const double angle = std::atan2(sine, cosine);
        // Without a slope the cone is a cylinder, which OCCT has as a class of its own; a cone
        // with an angle of 0 is refused by its constructor.
        if (std::abs(sine) < 1e-12 && cosine > 0) {
            s = new Geom_CylindricalSurface(frame, radius);
        } else {
            // The half angle must stay below a right angle, where a cone would flatten into a
            // plane. A sine and cosine of 0.5 and 0.866 give about 30 degrees.
            if (cosine <= 0 || std::abs(angle) >= M_PI / 2 - 1e-9) f.fail(STR_SatGeometry);
            s = new Geom_ConicalSurface(frame, angle, radius);
        }
        flip = reversed;
        break;
    }
    case Kind::Sphere: {
        const gp_Pnt centre(f.Vector());
        const double radius = f.Real();
        const gp_Dir uDir = f.Direction();
        const gp_Dir pole = f.Direction();
        // The direction where u starts must be at right angles to the pole, or the frame built
        // from the two would not have the axes the file names.
        if (std::abs(radius) < 1e-12 || std::abs(uDir.Dot(pole)) > 1e-6) f.fail(STR_SatGeometry);
        s = new Geom_SphericalSurface(gp_Ax3(centre, pole, uDir), std::abs(radius));
        flip = radius < 0;
        break;
    }
    case Kind::Torus: {
        const gp_Pnt centre(f.Vector());
        const gp_Dir axis = f.Direction();
        const double major = f.Real(), minor = f.Real();
        const gp_Dir uDir = f.Direction();
        if (major <= 0 || std::abs(minor) < 1e-12 || std::abs(uDir.Dot(axis)) > 1e-6) f.fail(STR_SatGeometry);
        s = new Geom_ToroidalSurface(gp_Ax3(centre, axis, uDir), major, std::abs(minor));
        flip = minor < 0;
        break;
    }
    case Kind::Spline: {
        const bool reversed = !f.Choice("forward", "reversed");
        openBlock(f);
        s = splineSurface(f);
        flip = reversed;
        break;
    }
    default: f.fail(STR_SatSubtype);
    }
    m_surfaces.emplace(r, SurfaceEntry{s, flip});
    return s;
}

TopoDS_Vertex SaveReader::vertex(long r, Built& b)
{
    // Returning the cached vertex makes all edges that name this record share it, which is what
    // joins them in the shape.
    auto it = m_vertices.find(r);
    if (it != m_vertices.end()) return it->second;
    Fields f(*this, r);
    f.Pointer(Kind::Edge);
    // Some records have an integer between the edge and the point pointer. Looking at the field's
    // form tells the two layouts apart.
    if (f.More() && !isPointer(f.Peek())) f.Integer();
    const long p = f.Pointer(Kind::Point);
    if (p < 0) f.fail(STR_SatWrongKind);
    Fields pf(*this, p);
    const gp_Pnt point(pf.Vector());
    TopoDS_Vertex v;
    BRep_Builder().MakeVertex(v, point, KERNEL_Resolutions::kAbsolute);
    // Read only when the vertex is first made. An empty set is not stored, so the map holds only
    // sub-shapes that carry something.
    TopoAttributes attr;
    attributesOf(r, attr);
    if (!attr.empty()) b.attributes[KERNEL_Key(v)] = attr;
    m_vertices.emplace(r, v);
    return v;
}

// The parameter of a point on a curve, near `guess` when the guess is good.
double paramOn(const Handle(Geom_Curve)& c, const gp_Pnt& p, double guess, bool haveGuess, double tol, long rec)
{
    // The guess is taken only if the curve really passes within tol of the point there. This also
    // keeps the file's choice of period on a closed curve, which a projection would lose.
    if (haveGuess && c->Value(guess).Distance(p) <= tol) return guess;
    GeomAPI_ProjectPointOnCurve project(p, c);
    if (project.NbPoints() == 0 || project.LowerDistance() > tol) throw Failure{STR_SatGeometry, rec};
    return project.LowerDistanceParameter();
}

TopoDS_Edge SaveReader::edge(long r, Built& b)
{
    // An edge is built once and then handed to both faces that meet in it, and to both coedges of
    // a seam on one face.
    auto it = m_edges.find(r);
    if (it != m_edges.end()) return it->second;
    Fields f(*this, r);
    const long v0 = f.Pointer(Kind::Vertex);
    bool haveParams = false;
    double s0 = 0, s1 = 0;
    // Parameters are optional. If a number follows the first vertex, a second one must follow the
    // other vertex.
    if (isNumber(f.Peek())) s0 = f.Real(), haveParams = true;
    const long v1 = f.Pointer(Kind::Vertex);
    if (haveParams) s1 = f.Real();
    f.Pointer(Kind::Coedge);
    const long c = f.Pointer(isCurve);
    const bool reversed = !f.Choice("forward", "reversed");
    if (v0 < 0 || v1 < 0) f.fail(STR_SatWrongKind);
    const TopoDS_Vertex a = vertex(v0, b), z = vertex(v1, b);
    BRep_Builder builder;
    TopoDS_Edge e;
    if (c < 0) {
        // A degenerate edge: a point of the surface where the loop turns.
        builder.MakeEdge(e);
        builder.Add(e, a.Oriented(TopAbs_FORWARD));
        builder.Add(e, z.Oriented(TopAbs_REVERSED));
        builder.Degenerated(e, Standard_True);
        // A degenerate edge has no curve, but its range must not be empty: without usable
        // parameters it runs from s0 to s0 + 1.
        builder.Range(e, s0, s1 > s0 ? s1 : s0 + 1);
    } else {
        Handle(Geom_Curve) curv = curve(c);
        if (reversed) {
            // The curve's parameter is the negative of the edge's.
            const Handle(Geom_Curve) basis = curv;
            // OCCT edges run along their curve, so the curve is reversed in place of the edge. On
            // a line an edge parameter of 2 means -2 on the file's curve and 2 again on the
            // reversed one.
            curv = basis->Reversed();
            s0 = basis->ReversedParameter(-s0);
            s1 = basis->ReversedParameter(-s1);
        }
        const gp_Pnt pa = BRep_Tool::Pnt(a), pz = BRep_Tool::Pnt(z);
        // The tolerance grows with the distance from the origin, as the rounding of written
        // coordinates does: 1e-5 up to a distance of 1, and 0.002 at 200.
        const double size = std::max({1.0, pa.XYZ().Modulus(), pz.XYZ().Modulus()});
        const double tol = 1e-5 * size;
        double t0 = paramOn(curv, pa, s0, haveParams, tol, r);
        double t1 = paramOn(curv, pz, s1, haveParams, tol, r);
        if (curv->IsPeriodic()) {
            const double period = curv->Period();
            // An edge that starts and ends in one vertex runs once round. Projection gives the
            // same parameter for both ends, so a full period is added to tell it from an empty
            // edge.
            if (v0 == v1 && (!haveParams || std::abs(s1 - s0) > period * 0.5)) t1 = t0 + period;
            while (t1 <= t0 + 1e-12) t1 += period;
            while (t1 - t0 > period + 1e-9) t1 -= period;
        }
        // The range must run upwards. On a curve without a period nothing can mend an end that
        // lies before its start, so the edge fails.
        if (!(t1 > t0)) f.fail(STR_SatGeometry);
        builder.MakeEdge(e, curv, KERNEL_Resolutions::kAbsolute);
        builder.Add(e, a.Oriented(TopAbs_FORWARD));
        builder.Add(e, z.Oriented(TopAbs_REVERSED));
        builder.Range(e, t0, t1);
    }
    TopoAttributes attr;
    attributesOf(r, attr);
    if (!attr.empty()) b.attributes[KERNEL_Key(e)] = attr;
    m_edges.emplace(r, e);
    return e;
}

TopoDS_Face SaveReader::face(long r, Built& b)
{
    Fields f(*this, r);
    f.Pointer(Kind::Face);  // next
    // Builds the face from its surface and loops. The pointer to the next face is only stepped
    // over here; body follows it.
    const long firstLoop = f.Pointer(Kind::Loop);
    f.Pointer();          // shell
    f.Pointer();          // subshell
    // The pointer may name any surface kind. A kind that cannot be read fails later, in surface,
    // with a message that fits better than a wrong pointer.
    const long s = f.Pointer(isSurface);
    const bool reversed = !f.Choice("forward", "reversed");
    bool doubleSided = false;
    if (f.More()) doubleSided = f.Choice("double", "single");
    if (s < 0) f.fail(STR_SatWrongKind);
    bool flip = false;
    Handle(Geom_Surface) surf = surface(s, flip);
    // Two turns cancel out: a sphere with a negative radius on a reversed face ends up with OCCT's
    // own normal.
    flip = flip != reversed;
    BRep_Builder builder;
    TopoDS_Face made;
    if (firstLoop < 0) {
        // A face without loops covers its whole surface: only where that is
        // bounded (a sphere, a torus).
        double u0, u1, v0, v1;
        // A plane, cylinder or cone without loops has infinite bounds and cannot be made into a
        // finite face.
        surf->Bounds(u0, u1, v0, v1);
        if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
            Precision::IsInfinite(v1))
            f.fail(STR_SatGeometry);
        BRepBuilderAPI_MakeFace maker(surf, KERNEL_Resolutions::kAbsolute);
        if (!maker.IsDone()) f.fail(STR_SatGeometry);
        made = maker.Face();
    } else {
        builder.MakeFace(made, surf, KERNEL_Resolutions::kAbsolute);
        std::unordered_set<long> loopsSeen;
        for (long loop = firstLoop; loop >= 0;) {
            // Loops must form a chain that ends in null. Meeting one a second time fails the face
            // and with it the whole body.
            if (!loopsSeen.insert(loop).second || loopsSeen.size() > m_records.size()) f.fail(STR_SatOpenChain);
            Fields lf(*this, loop);
            const long nextLoop = lf.Pointer(Kind::Loop);
            const long first = lf.Pointer(Kind::Coedge);
            if (first < 0) lf.fail(STR_SatWrongKind);
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            size_t steps = 0;
            long c = first;
            do {
                // Coedges form a ring, and the walk ends only on reaching the first again. A ring
                // that closes on a later coedge would never get there; the step count, held
                // against the number of records, stops it.
                if (++steps > m_records.size()) lf.fail(STR_SatOpenChain);
                Fields cf(*this, c);
                const long next = cf.Pointer(Kind::Coedge);
                cf.Pointer(Kind::Coedge);  // previous
                cf.Pointer(Kind::Coedge);  // partner
                const long e = cf.Pointer(Kind::Edge);
                const bool coReversed = !cf.Choice("forward", "reversed");
                if (e < 0 || next < 0) cf.fail(next < 0 ? STR_SatOpenChain : STR_SatWrongKind);
                const TopoDS_Edge edgeShape = edge(e, b);
                // The orientation goes on the edge's use in this wire, not on the shared edge, so
                // the neighbouring face can use the same edge the other way round.
                builder.Add(wire, coReversed ? TopoDS_Shape(edgeShape.Reversed()) : TopoDS_Shape(edgeShape));
                c = next;
            } while (c != first);
            wire.Closed(Standard_True);
            // Reversing a face in OCCT also turns the sense of its wires. They are therefore
            // turned beforehand, and the Reverse below brings them back to the direction the file
            // gives.
            builder.Add(made, flip ? wire.Reversed() : wire);
            loop = nextLoop;
        }
    }
    if (flip) made.Reverse();
    TopoAttributes attr;
    attributesOf(r, attr);
    // Set after attributesOf, since the sides are a field of the face record and not an attribute.
    attr.doubleSided = doubleSided;
    if (!attr.empty()) b.attributes[KERNEL_Key(made)] = attr;
    return made;
}

void SaveReader::body(long r, Built& b)
{
    // Walks lumps, shells and faces to build the body's shape. A failure anywhere below is thrown
    // out of here, so a body is made with all its faces or not at all.
    Fields f(*this, r);
    const long firstLump = f.Pointer(Kind::Lump);
    f.Pointer();  // wire
    long transform = -1;
    // The transform comes last and may be missing or null; the body then stays where its geometry
    // puts it.
    if (f.More()) transform = f.Pointer([](Kind k) { return k == Kind::Transform; });
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    std::vector<TopoDS_Shape> parts;
    std::unordered_set<long> lumps;
    for (long lump = firstLump; lump >= 0;) {
        if (!lumps.insert(lump).second) f.fail(STR_SatOpenChain);
        Fields lf(*this, lump);
        const long nextLump = lf.Pointer(Kind::Lump);
        const long firstShell = lf.Pointer(Kind::Shell);
        std::vector<TopoDS_Shell> shells;
        // Seen sets at every level stop chains that run in a circle. This one is made anew for
        // each lump.
        std::unordered_set<long> shellsSeen;
        for (long shell = firstShell; shell >= 0;) {
            if (!shellsSeen.insert(shell).second || shellsSeen.size() > m_records.size()) lf.fail(STR_SatOpenChain);
            Fields sf(*this, shell);
            const long nextShell = sf.Pointer(Kind::Shell);
            sf.Pointer();  // subshell
            const long firstFace = sf.Pointer(Kind::Face);
            TopoDS_Shell made;
            builder.MakeShell(made);
            std::unordered_set<long> faces;
            for (long fr = firstFace; fr >= 0;) {
                if (!faces.insert(fr).second || faces.size() > m_records.size()) sf.fail(STR_SatOpenChain);
                builder.Add(made, face(fr, b));
                // A second cursor reads the next pointer, since face used its own and returned
                // only the shape.
                Fields ff(*this, fr);
                fr = ff.Pointer(Kind::Face);
            }
            if (!faces.empty()) {
                // OCCT does not work out this flag when faces are added. IsClosed looks for edges
                // that only one face uses, which is why shared edges from the cache are essential.
                made.Closed(BRep_Tool::IsClosed(made));
                shells.push_back(made);
            }
            shell = nextShell;
        }
        // A lump becomes a solid only if it has shells and all of them are closed. One open shell
        // makes the whole lump a set of separate shells.
        bool closed = !shells.empty();
        for (const TopoDS_Shell& s : shells) closed = closed && s.Closed();
        if (closed) {
            TopoDS_Solid solid;
            builder.MakeSolid(solid);
            for (const TopoDS_Shell& s : shells) builder.Add(solid, s);
            parts.push_back(solid);
        } else {
            for (const TopoDS_Shell& s : shells) parts.push_back(s);
        }
        lump = nextLump;
    }
    // A body without a face ends here, one made only of wires included, because its wire pointer
    // is stepped over and not followed.
    if (parts.empty()) f.fail(STR_SatBodyLeftOut);
    // A single part is used as it is, so a simple body is a plain solid or shell and not a
    // compound with one member.
    if (parts.size() == 1) {
        b.shape = parts.front();
    } else {
        for (const TopoDS_Shape& p : parts) builder.Add(all, p);
        b.shape = all;
    }
    attributesOf(r, b.bodyAttributes);
    if (transform >= 0) {
        // Row vectors: a point maps to (p · M) × scale + t.
        Fields tf(*this, transform);
        double m[3][3];
        for (auto& row : m)
            for (double& x : row) x = tf.Real();
        const gp_XYZ t = tf.Vector();
        const double scale = tf.Real();
        // Zero would flatten the body and a negative scale would mirror it; both are refused.
        if (scale <= 0) tf.fail(STR_SatGeometry);
        gp_Trsf trsf;
        // SetValues wants column vectors, so the file's matrix goes in transposed: the first row
        // given here is m[0][0], m[1][0], m[2][0]. With the identity matrix, scale 2 and
        // translation (1, 0, 0), the point (3, 0, 0) goes to (7, 0, 0).
        trsf.SetValues(m[0][0] * scale, m[1][0] * scale, m[2][0] * scale, t.X(), m[0][1] * scale, m[1][1] * scale,
                       m[2][1] * scale, t.Y(), m[0][2] * scale, m[1][2] * scale, m[2][2] * scale, t.Z());
        // The geometry is copied, so the result has new sub-shapes. The attributes must follow
        // them to their images, or none would be found under the old keys.
        BRepBuilderAPI_Transform moved(b.shape, trsf, Standard_True);
        if (!moved.IsDone()) tf.fail(STR_SatGeometry);
        AttributeMap carried;
        for (auto& [key, value] : b.attributes) {
            const TopoDS_Shape image = moved.ModifiedShape(key);
            if (!image.IsNull()) carried[KERNEL_Key(image)] = value;
        }
        b.attributes = std::move(carried);
        b.shape = moved.Shape();
    }
}

// The curve of a line, circle or ellipse edge on a plane, cylinder, cone,
// sphere or torus in the surface's parameters, found in closed form where
// the edge lies on the surface as such a curve can (on a plane any of them,
// on a surface of revolution a circle about its axis and a line along it);
// null otherwise. A closed form that does not meet the edge's 3D curve at
// its ends and middle within `tol` is not taken.
Handle(Geom2d_Curve) closedFormPCurve(const TopoDS_Edge& edge, const TopoDS_Face& face, double tol)
{
    TopLoc_Location curveLoc, surfaceLoc;
    double t0 = 0, t1 = 0;
    // The curve and the surface come with their own locations. Both are carried into one common
    // space before they are compared or projected.
    const Handle(Geom_Curve) curve3d = BRep_Tool::Curve(edge, curveLoc, t0, t1);
    const Handle(Geom_Surface) surface3d = BRep_Tool::Surface(face, surfaceLoc);
    if (curve3d.IsNull() || surface3d.IsNull()) return nullptr;
    const GeomAdaptor_Curve curve(curve3d);
    const GeomAdaptor_Surface surface(surface3d);
    const gp_Trsf toCurve = curveLoc.Transformation(), toSurface = surfaceLoc.Transformation();
    const bool plane = surface.GetType() == GeomAbs_Plane;
    // Closed forms for a surface of revolution hold for a whole circle or a
    // line only: an arc's parameters might start a period away from its
    // neighbours'.
    const bool whole = curve.GetType() == GeomAbs_Circle && std::abs(t1 - t0 - 2 * M_PI) < 1e-12;
    Handle(Geom2d_Curve) made;
    if (curve.GetType() == GeomAbs_Line) {
        const gp_Lin line = curve.Line().Transformed(toCurve);
        gp_Lin2d in2d;
        switch (surface.GetType()) {
        case GeomAbs_Plane: in2d = ProjLib::Project(surface.Plane().Transformed(toSurface), line); break;
        case GeomAbs_Cylinder: in2d = ProjLib::Project(surface.Cylinder().Transformed(toSurface), line); break;
        case GeomAbs_Cone: in2d = ProjLib::Project(surface.Cone().Transformed(toSurface), line); break;
        // A line can lie on none of the remaining surfaces that have a closed form here, so the
        // search ends.
        default: return nullptr;
        }
        made = new Geom2d_Line(in2d);
    } else if (curve.GetType() == GeomAbs_Circle && (plane || whole)) {
        const gp_Circ circle = curve.Circle().Transformed(toCurve);
        switch (surface.GetType()) {
        case GeomAbs_Plane:
            made = new Geom2d_Circle(ProjLib::Project(surface.Plane().Transformed(toSurface), circle));
            break;
        case GeomAbs_Cylinder:
            made = new Geom2d_Line(ProjLib::Project(surface.Cylinder().Transformed(toSurface), circle));
            break;
        case GeomAbs_Cone: made = new Geom2d_Line(ProjLib::Project(surface.Cone().Transformed(toSurface), circle)); break;
        case GeomAbs_Sphere:
            made = new Geom2d_Line(ProjLib::Project(surface.Sphere().Transformed(toSurface), circle));
            break;
        case GeomAbs_Torus: made = new Geom2d_Line(ProjLib::Project(surface.Torus().Transformed(toSurface), circle)); break;
        default: return nullptr;
        }
    } else if (curve.GetType() == GeomAbs_Ellipse && plane) {
        made = new Geom2d_Ellipse(ProjLib::Project(surface.Plane().Transformed(toSurface), curve.Ellipse().Transformed(toCurve)));
    } else {
        return nullptr;
    }
    // On a closed surface the curve starts in the surface's first period,
    // as its neighbours' curves do.
    if (!plane && surface3d->IsUPeriodic()) {
        const double period = surface3d->UPeriod();
        // Brings the start into the range from 0 up to the period. A curve starting at u = -π/2 on
        // a cylinder is moved by 2π and starts at 3π/2.
        const double u = made->Value(t0).X();
        double start = std::fmod(u, period);
        if (start < 0) start += period;
        // A start just below the period is rounding noise round zero: -1e-15 would otherwise
        // become almost 2π and put the curve at the far side of the face.
        if (period - start < 1e-9 * period) start = 0;
        if (start != u) made->Translate(gp_Vec2d(start - u, 0));
    }
    // The two curves are compared at the same parameter, so this also shows that they run at the
    // same speed, which OCCT requires of an edge and its p-curve.
    for (const double t : {t0, 0.5 * (t0 + t1), t1}) {
        const gp_Pnt2d uv = made->Value(t);
        const gp_Pnt onSurface = surface3d->Value(uv.X(), uv.Y()).Transformed(toSurface);
        if (onSurface.Distance(curve3d->Value(t).Transformed(toCurve)) > tol) return nullptr;
    }
    return made;
}

// Ends of neighbouring curves on a face closer than this in the surface's
// parameters meet.
constexpr double kJoinInParameters = 1e-6;

// Gives every edge its p-curves on the faces it bounds, two on a face it
// bounds twice (a seam), changing nothing else: in closed form where there
// is one, by projection otherwise; on a plane only in closed form (the
// plane's own projection, which the checks would otherwise make each time
// they ask for the curve, gives the same). False when an edge cannot have
// one so (a degenerate edge, a projection that fails).
bool addPCurves(const TopoDS_Shape& shape)
{
    ShapeAnalysis_Edge analysis;
    ShapeFix_Edge fix;
    BRep_Builder builder;
    for (TopExp_Explorer fx(shape, TopAbs_FACE); fx.More(); fx.Next()) {
        const TopoDS_Face& face = TopoDS::Face(fx.Current());
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        if (surface.IsNull()) return false;
        const bool plane = surface->IsKind(STANDARD_TYPE(Geom_Plane));
        const double du = surface->IsUPeriodic() ? surface->UPeriod() : 0;
        const double dv = surface->IsVPeriodic() ? surface->VPeriod() : 0;
        // The map compares shapes without their orientation. A seam occurs twice in the face,
        // forward and reversed, and its second visit puts it into twice.
        TopTools_MapOfShape seen, twice;
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
            if (!seen.Add(ex.Current())) twice.Add(ex.Current());
        std::vector<TopoDS_Edge> closedForm;
        for (TopTools_MapIteratorOfMapOfShape it(seen); it.More(); it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Key());
            const bool seam = twice.Contains(edge);
            if (plane && (seam || BRep_Tool::Degenerated(edge))) continue;
            // An edge that already has its curve is left alone. For a seam one curve is not
            // enough, so a different question is asked.
            if (!plane && (seam ? analysis.IsSeam(edge, face) : analysis.HasPCurve(edge, face))) continue;
            // A degenerate edge has no 3D curve to derive one from, so the shape is handed over to
            // the healer.
            if (!plane && BRep_Tool::Degenerated(edge)) return false;
            const double tol = BRep_Tool::Tolerance(edge);
            const Handle(Geom2d_Curve) exact = closedFormPCurve(edge, face, tol);
            if (exact.IsNull() && plane) continue;
            if (!exact.IsNull() && !seam) {
                // UpdateEdge changes the edge that the faces share; each face's curve is stored on
                // it under that face's surface.
                builder.UpdateEdge(edge, exact, face, tol);
            } else if (!exact.IsNull() && du > 0 && dv == 0) {
                // The seam's other side, a period on; which side is which is
                // settled below.
                builder.UpdateEdge(edge, exact, Handle(Geom2d_Curve)::DownCast(exact->Translated(gp_Vec2d(du, 0))), face, tol);
            } else {
                // Projection, also used for a seam on a surface that is closed in v, such as a
                // torus, where it is not known which direction the seam crosses.
                if (!fix.FixAddPCurve(edge, face, seam, KERNEL_Resolutions::kAbsolute)) return false;
                continue;
            }
            // Remembered so that these curves can be taken back if the wires turn out not to join.
            // On a plane there is nothing to take back.
            if (!plane) closedForm.push_back(edge);
        }
        // Whether each wire's curves on the face run end to end, in the
        // wire's order (the order of the file's loop). The body's check
        // later asks the same more strictly.
        auto closed = [&] {
            for (TopoDS_Iterator w(face); w.More(); w.Next()) {
                if (w.Value().ShapeType() != TopAbs_WIRE) continue;
                gp_Pnt2d first, last;
                bool any = false;
                for (TopoDS_Iterator e(w.Value()); e.More(); e.Next()) {
                    const TopoDS_Edge& edge = TopoDS::Edge(e.Value());
                    double t0, t1;
                    const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, face, t0, t1);
                    if (c.IsNull()) return false;
                    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
                    // A reversed edge is walked from the end of its range to the start, so its
                    // first point in the wire is the one at t1.
                    const gp_Pnt2d start = c->Value(reversed ? t1 : t0), end = c->Value(reversed ? t0 : t1);
                    if (!any) first = start;
                    else if (start.Distance(last) > kJoinInParameters) return false;
                    last = end;
                    any = true;
                }
                // The last end must meet the first start as well. An empty wire passes.
                if (any && first.Distance(last) > kJoinInParameters) return false;
            }
            return true;
        };
        // The projection may put a seam a period away from the face's other
        // edges, or give its two curves the wrong way round: the face's
        // wires then do not close in its parameters.
        auto mendSeams = [&] {
            struct Seam {
                TopoDS_Edge forward;
                Handle(Geom2d_Curve) one, other;
            };
            std::vector<Seam> seams;
            for (TopTools_MapIteratorOfMapOfShape it(twice); it.More(); it.Next()) {
                Seam seam{TopoDS::Edge(it.Key().Oriented(TopAbs_FORWARD)), nullptr, nullptr};
                double t0, t1;
                // The face's two curves for a seam are told apart by the edge's orientation: the
                // forward edge gives one, the reversed edge the other.
                seam.one = BRep_Tool::CurveOnSurface(seam.forward, face, t0, t1);
                seam.other = BRep_Tool::CurveOnSurface(TopoDS::Edge(seam.forward.Reversed()), face, t0, t1);
                if (seam.one.IsNull() || seam.other.IsNull()) return false;
                seams.push_back(seam);
            }
            // The seam as it is, then a period to either side in u and in v. With both ways round,
            // that makes ten trials at most.
            const gp_Vec2d shifts[] = {{0, 0}, {-du, 0}, {du, 0}, {0, -dv}, {0, dv}};
            for (int swap = 0; swap < 2; swap++)
                for (const gp_Vec2d& shift : shifts) {
                    // On a surface without a period in u or v some shifts are zero and would
                    // repeat the first trial; they are passed over, while the first entry itself
                    // is kept.
                    if ((shift.X() == 0 && shift.Y() == 0) != (&shift == &shifts[0])) continue;
                    for (const Seam& seam : seams) {
                        const Handle(Geom2d_Curve) a = swap ? seam.other : seam.one;
                        const Handle(Geom2d_Curve) b = swap ? seam.one : seam.other;
                        // Each trial shifts the curves saved at the start, so shifts do not add
                        // up. All seams of the face move together.
                        builder.UpdateEdge(seam.forward, Handle(Geom2d_Curve)::DownCast(a->Translated(shift)),
                                           Handle(Geom2d_Curve)::DownCast(b->Translated(shift)), face,
                                           BRep_Tool::Tolerance(seam.forward));
                    }
                    if (closed()) return true;
                }
            return false;
        };
        // With no new closed form and no seam there is nothing whose place could be in doubt, so
        // the face is done.
        if (closedForm.empty() && twice.IsEmpty()) continue;
        if (closed() || (!twice.IsEmpty() && mendSeams())) continue;
        // Nothing is left to make again: the seams came from projection or were there before, and
        // no trial joined the wires.
        if (closedForm.empty()) return false;
        // Closed forms that do not join up are made again by projection.
        for (const TopoDS_Edge& edge : closedForm) {
            // A null curve takes the old p-curve away; only then will FixAddPCurve make a new one,
            // since it leaves an edge that has one as it is.
            builder.UpdateEdge(edge, Handle(Geom2d_Curve)(), face, BRep_Tool::Tolerance(edge));
            if (!fix.FixAddPCurve(edge, face, twice.Contains(edge), KERNEL_Resolutions::kAbsolute)) return false;
        }
        if (twice.IsEmpty() ? !closed() : !(closed() || mendSeams())) return false;
    }
    return true;
}

// The flux through a face, as the solid holding it turns it, of the field
// (p - from) / 3, whose divergence is one: summed over a closed solid's
// faces, its volume. Over a face of the surface S(u, v) it is the integral
// of h = (S - from) . (Su x Sv) / 3 over the face's parameters, which is by
// Green's theorem the integral of H dv round the face's wires, H(u, v) being
// the integral of h in u. On a plane and a cylinder H has a closed form and
// that integral is taken along each edge's curve on the face; other faces are integrated by OCCT's volume properties.
double fluxFrom(const gp_Pnt& from, const TopoDS_Face& face)
{
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    // The edges are walked on the forward face, so their directions fit the surface's own normal.
    // The face's orientation comes in once, as the sign at the end.
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    const double turned = face.Orientation() == TopAbs_REVERSED ? -1 : 1;
    std::function<double(double, double)> H;
    const GeomAdaptor_Surface adaptor(surface);
    if (location.IsIdentity() && adaptor.GetType() == GeomAbs_Plane) {
        const gp_Ax3 frame = adaptor.Plane().Position();
        // On a plane (S - from) · normal is the same everywhere, so H is that constant times u. A
        // face 1 above the point with area 1 gives k = 1 and a flux of 1/3; a plane through the
        // point gives nought.
        const double k = gp_Vec(from, frame.Location()).Dot(gp_Vec(frame.XDirection()).Crossed(gp_Vec(frame.YDirection())));
        H = [k](double u, double) { return k * u; };
    } else if (location.IsIdentity() && adaptor.GetType() == GeomAbs_Cylinder) {
        const gp_Ax3 frame = adaptor.Cylinder().Position();
        const double r = adaptor.Cylinder().Radius();
        // Is 1 for a right-handed frame and -1 for a left-handed one, where Su x Sv points towards
        // the axis.
        const double sense = gp_Vec(frame.XDirection()).Crossed(gp_Vec(frame.YDirection())).Dot(gp_Vec(frame.Direction()));
        const gp_Vec offset(from, frame.Location());
        const double alpha = offset.Dot(gp_Vec(frame.XDirection())), beta = offset.Dot(gp_Vec(frame.YDirection()));
        // On the cylinder h is r (alpha cos u + beta sin u + r) times the sense; its integral in u
        // is this expression. The height v drops out, because the axis is at right angles to the
        // normal.
        H = [=](double u, double) { return sense * r * (alpha * std::sin(u) - beta * std::cos(u) + r * u); };
    } else {
        BRepGProp_Face props;
        props.Load(face);
        BRepGProp_Vinert part;
        part.SetLocation(from);
        // A face without wires has no domain to limit the integral, so it is taken over the
        // surface's natural bounds.
        if (face.NbChildren() == 0) {
            part.Perform(props);
        } else {
            BRepGProp_Domain domain(face);
            part.Perform(props, domain);
        }
        // Returned without the sign used below: BRepGProp_Face already takes the face's
        // orientation into account when it loads it.
        return part.Mass();
    }
    double flux = 0;
    for (TopExp_Explorer e(forward, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        double t0, t1;
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, forward, t0, t1);
        // A missing curve makes the sum NaN. The comparison with zero in turnSolidsOutward is then
        // false, and the solid is left as it is.
        if (curve.IsNull()) return std::nan("");
        // Along a line of constant v the integral is nought.
        if (auto line = Handle(Geom2d_Line)::DownCast(curve); !line.IsNull() && line->Direction().Y() == 0) continue;
        const double part =
            KERNEL_AlongCurve2d(curve, t0, t1, [&](const gp_Pnt2d& p, const gp_Vec2d& d) { return H(p.X(), p.Y()) * d.Y(); });
        // The curve is integrated in its own direction, so an edge used in reverse counts with the
        // opposite sign.
        flux += edge.Orientation() == TopAbs_REVERSED ? -part : part;
    }
    return turned * flux / 3;
}

// Turns solids inside out by a writer of the other convention the right
// way round: a solid whose shells passed the check encloses a signed
// volume, negative when its faces look inwards. False when every solid
// already looks outwards (or its volume cannot be told).
bool turnSolidsOutward(TopoDS_Shape& shape)
{
    auto inward = [](const TopoDS_Shape& solid) {
        TopExp_Explorer corner(solid, TopAbs_VERTEX);
        if (!corner.More()) return false;
        // Any point gives the same total over a closed solid. A corner is a good choice, since the
        // planes through it add nothing: for a unit cube three faces give 0 and the other three
        // 1/3 each, which makes 1.
        const gp_Pnt from = BRep_Tool::Pnt(TopoDS::Vertex(corner.Current()));
        double volume = 0;
        for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next())
            volume += fluxFrom(from, TopoDS::Face(f.Current()));
        return volume < 0;
    };
    if (shape.ShapeType() == TopAbs_SOLID) {
        if (!inward(shape)) return false;
        // Reverse turns the whole solid and with it the sense of its faces; no geometry is
        // changed.
        shape.Reverse();
        return true;
    }
    if (shape.ShapeType() != TopAbs_COMPOUND) return false;
    std::vector<TopoDS_Shape> parts;
    bool turned = false;
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        // Each solid of a compound is judged alone, so one that looks inwards is turned without
        // touching its neighbours. Loose shells have no inside and stay as they are.
        const bool turn = it.Value().ShapeType() == TopAbs_SOLID && inward(it.Value());
        parts.push_back(turn ? it.Value().Reversed() : it.Value());
        turned = turned || turn;
    }
    // The compound is rebuilt only if a part was turned; otherwise the caller's shape is left
    // untouched.
    if (!turned) return false;
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const TopoDS_Shape& p : parts) builder.Add(all, p);
    shape = all;
    return true;
}

// Heals the built shape once (p-curves from the 3D curves, tolerances,
// orientation), carries the attributes through and checks the result.
std::unique_ptr<BODY> SaveReader::finish(Built& b, long r, bool solidsExpected)
{
    // Returns a body that passed the check or throws a Failure. It first tries the shape as built
    // with added p-curves, and only if that fails runs the healer.
    std::unique_ptr<BODY> made(KERNEL_MakeBody(b.shape));
    made->data().attributes = b.attributes;
    made->data().bodyAttributes = b.bodyAttributes;
    // A free edge lies on no face and needs no p-curves, so it goes straight to the check below.
    if (solidsExpected || b.shape.ShapeType() != TopAbs_EDGE) {
        // A file of sound faces needs no more than their p-curves: the
        // shape as built then passes the check with every sub-shape, and so
        // every attribute, where it is. Anything else goes to the healer.
        if (addPCurves(b.shape) && GEI_CheckEntity(made.get())) {
            if (turnSolidsOutward(b.shape)) {
                // The body was made from the shape before the turn, so it is made anew from the
                // turned one and gets its attributes again.
                made.reset(KERNEL_MakeBody(b.shape));
                made->data().attributes = b.attributes;
                made->data().bodyAttributes = b.bodyAttributes;
            }
            return made;
        }
        ShapeFix_Shape fix(b.shape);
        fix.SetPrecision(KERNEL_Resolutions::kAbsolute);
        // Tolerances may grow to 0.001 at most; a gap larger than that is not closed by force but
        // leaves the body to fail the check.
        fix.SetMaxTolerance(1e-3);
        // The file gives every face its wires, each in order and the right
        // way round: the steps that search for wires to reorient, split or
        // separate (quadratic in a face's wires) have nothing to do.
        fix.FixFaceTool()->FixOrientationMode() = 0;
        fix.FixFaceTool()->FixIntersectingWiresMode() = 0;
        fix.FixFaceTool()->FixLoopWiresMode() = 0;
        fix.FixFaceTool()->FixSplitFaceMode() = 0;
        fix.FixFaceTool()->FixSmallAreaWireMode() = 0;
        fix.FixWireTool()->FixSelfIntersectionMode() = 0;
        fix.Perform();
        TopoDS_Shape fixed = fix.Shape();
        if (fixed.IsNull()) throw Failure{STR_SatInvalidBody, r};
        // The healer's history tells which new sub-shape replaced which old one, so the attributes
        // can be carried over to the healed body.
        std::unique_ptr<BODY> result(KERNEL_ResultBody(made.get(), fixed, fix.Context()->History()));
        result->data().bodyAttributes = b.bodyAttributes;
        // Degenerate edges the healer made anew find theirs by their vertex.
        std::vector<std::pair<gp_Pnt, const TopoAttributes*>> degenerate;
        // The values are pointers into b.attributes, so that map must not change until the loop
        // below is through.
        for (const auto& [key, value] : b.attributes)
            if (key.ShapeType() == TopAbs_EDGE && BRep_Tool::Degenerated(TopoDS::Edge(key)))
                degenerate.emplace_back(BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(key))), &value);
        for (auto& handle : result->data().edgeHandles) {
            if (degenerate.empty()) break;
            const TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(handle.get()));
            // Only a degenerate edge that has no attributes yet is looked at, so what the history
            // already carried over is kept.
            if (!BRep_Tool::Degenerated(e) || KERNEL_Attributes(handle.get(), false) != nullptr) continue;
            const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(e));
            for (auto it = degenerate.begin(); it != degenerate.end(); ++it)
                if (it->first.Distance(p) < 1e-7) {
                    *KERNEL_Attributes(handle.get(), true) = *it->second;
                    // Each saved set is given out once. Two degenerate edges at the same apex
                    // therefore get one set each, not the same one twice.
                    degenerate.erase(it);
                    break;
                }
        }
        made = std::move(result);
    }
    // The last gate for healed bodies and free edges alike. A body that fails is thrown away here
    // and logged by Read.
    if (!GEI_CheckEntity(made.get())) throw Failure{STR_SatInvalidBody, r};
    TopoDS_Shape healed = made->data().base;
    if (turnSolidsOutward(healed)) {
        // The placement is put aside, because the shape being replaced is the unplaced base; it is
        // put back afterwards.
        const gp_Trsf placed = made->data().trsf;
        KERNEL_ReplaceShape(made.get(), healed, made->data().attributes);
        made->data().trsf = placed;
    }

    return made;
}

short SaveReader::Read(Save& save)
{
    // A failure in the header or the records fails the whole save, since pointers could then name
    // nothing reliable. After that point only single entities are lost.
    if (const short e = readHeader(save)) return e;
    try {
        if (const short e = readRecords()) return e;
    } catch (const Failure& failure) {
        return failure.number;
    }
    // The attribute chain of each record, and where its own fields start.
    std::vector<char> namedByVertex(m_records.size(), 0);
    for (size_t i = 0; i < m_records.size(); i++) {
        Record& r = m_records[i];
        if (r.kind == Kind::Unknown) {
            // The record stays in the table although it is of no use, so that the numbers of the
            // records after it remain right. A pointer to it fails as the wrong kind.
            note(STR_SatUnknownRecord, static_cast<long>(i));
            continue;
        }
        if (r.end <= r.first) continue;
        const Token& a = m_tokens[r.first];
        long attr = -1;
        if (isPointer(a) && toInteger(a.text.substr(1), attr) && attr >= -1 &&
            attr < static_cast<long>(m_records.size())) {
            // The leading pointer is taken out of the record's own fields here, once for all
            // kinds, so the builders start directly at the fields that belong to the kind.
            r.attribute = attr;
            ++r.first;
            // The common fields of version 7.0: an integer and a pointer.
            if (r.end - r.first >= 2 && isInteger(m_tokens[r.first]) && isPointer(m_tokens[r.first + 1]))
                r.first += 2;
            // A transform's common fields may lack their pointer: its
            // matrix, translation and scale are thirteen numbers.
            if (r.kind == Kind::Transform) {
                uint32_t n = 0;
                while (r.first + n < r.end && isNumber(m_tokens[r.first + n])) ++n;
                // Nine numbers of the matrix, three of the translation and one scale make
                // thirteen. A fourteenth in front can only be the integer of the common fields,
                // and it is stepped over.
                if (n == 14) ++r.first;
            }
        } else if (r.kind != Kind::Point && r.kind != Kind::Transform) {
            note(STR_SatBadPointer, static_cast<long>(i));
            // Without a leading pointer the fields cannot be placed, so the record is treated as
            // unknown. Points and transforms may lack it, as they consist of numbers only.
            r.kind = Kind::Unknown;
        }
    }
    for (size_t i = 0; i < m_records.size(); i++) {
        if (m_records[i].kind != Kind::Vertex) continue;
        try {
            // A first pass over all vertices marks the points they use, as a point record may come
            // before its vertex. The fields are read in the same order as in vertex().
            Fields f(*this, static_cast<long>(i));
            f.Pointer();
            if (f.More() && !isPointer(f.Peek())) f.Integer();
            const long p = f.Pointer();
            // A point left unmarked stands alone and becomes an entity of its own. Vertices that
            // cannot be read are passed over here and reported when a body needs them.
            if (p >= 0) namedByVertex[static_cast<size_t>(p)] = 1;
        } catch (const Failure&) {
        }
    }
    long top = 0;
    for (size_t i = 0; i < m_records.size(); i++) {
        const Record& r = m_records[i];
        const long ri = static_cast<long>(i);
        bool isTop = false;
        try {
            if (r.kind == Kind::Body) {
                // Set before the building starts, so that a body left out still counts as one of
                // the save's entities when the total is compared with the header.
                isTop = true;
                Built b;
                body(ri, b);
                save.entities.push_back(finish(b, ri, true));
            } else if (r.kind == Kind::Edge) {
                // Steps through the fields as edge() does, up to the coedge pointer. An edge that
                // has a coedge belongs to a body and is built from there; only one without is
                // free.
                Fields f(*this, ri);
                f.Pointer();
                if (isNumber(f.Peek())) f.Real();
                f.Pointer();
                if (isNumber(f.Peek())) f.Real();
                if (f.Pointer() >= 0) continue;
                isTop = true;
                Built b;
                b.shape = edge(ri, b);
                save.entities.push_back(finish(b, ri, false));
            } else if (r.kind == Kind::Point && !namedByVertex[i]) {
                isTop = true;
                Fields f(*this, ri);
                const gp_XYZ p = f.Vector();
                save.entities.push_back(std::make_unique<APOINT>(Pt3D(p.X(), p.Y(), p.Z())));
            }
        } catch (const Failure& failure) {
            // Two notes: where it went wrong, which may be a record deep inside, and which entity
            // is missing as a result.
            note(failure.number, failure.record >= 0 ? failure.record : ri);
            note(STR_SatBodyLeftOut, ri);
        } catch (const Standard_Failure&) {
            note(STR_SatGeometry, ri);
            note(STR_SatBodyLeftOut, ri);
        }
        if (isTop) ++top;
        // The caches hold the shapes of one body only: bodies share nothing.
        if (isTop) {
            // Cleared after a failure as well, so shapes of a body that was left out do not get
            // into the next one.
            m_vertices.clear();
            m_edges.clear();
            m_curves.clear();
            m_surfaces.clear();
        }
    }
    // A declared total of 0 is not compared with what was found. A difference is only noted, and
    // the entities are kept.
    if (save.declaredTop != 0 && top != save.declaredTop) note(STR_SatTopCount, -1);
    return 0;
}

}  // namespace

ReadResult ReadText(std::string_view text)
{
    // Reads save after save until only blanks are left. An empty text gives no saves and no
    // failure number.
    ReadResult result;
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && space(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size()) break;
        Save save;
        SaveReader reader(text, pos, result.log);
        short failure = 0;
        const outcome bracket = KERNEL_Bracket([&] {
            try {
                failure = reader.Read(save);
            } catch (const Failure& f) {
                failure = f.number;
            }
        });
        // The bracket can fail without a number of ours, for instance when the kernel gives up;
        // such a case is reported as unreadable geometry.
        if (!bracket.ok() && failure == 0) failure = STR_SatGeometry;
        if (failure != 0) {
            // The broken save is dropped and reading stops, as nobody can tell where the next one
            // would begin. The saves before it stay in the result.
            result.failure = failure;
            result.failureText = MessageText(failure);
            result.log.push_back(result.failureText);
            break;
        }
        // The next save starts where this reader stopped, just after the end line, so each turn of
        // the loop moves forward in the text.
        pos = reader.Pos();
        result.saves.push_back(std::move(save));
    }
    return result;
}

}  // namespace kernel::sat
