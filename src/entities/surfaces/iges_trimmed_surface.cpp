// The IGES writer of trimmed surfaces and their read-back.
#include "entities/surfaces/iges_trimmed_surface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/private_files.h"
#include "base/math/nurbs_surface_record.h"
#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "kernel/kernel.h"

namespace {

// IGES numbers lines in seven columns.
constexpr long kMaxSequence = 9999999;
// Parameter data fills columns 1 to 64; a line takes strings while it
// stays within 62 characters.
constexpr size_t kParamPacking = 62, kParamColumns = 64;
// A line of the file with its newline.
constexpr size_t kLineBytes = 81;

// The start and global sections: our own product, author and a fixed date
// (the file lives only for the read-back, so nothing depends on the date).
// Units are millimetres so that the reader, which converts to millimetres,
// leaves the coordinates as they are.
constexpr const char* kStartLine = "Kestro trimmed surface data in IGES format";
struct GlobalParameter {
    const char* text;
    bool hollerith;
};
const GlobalParameter kGlobalLines[3][13] = {
    {{",", true}, {";", true}, {"Kestro", true}, {"Unknown", true}, {"Kestro", true},
     {"Kestro IGES writer 1.0", true}, {nullptr, false}},
    {{"32", false}, {"308", false}, {"15", false}, {"308", false}, {"15", false}, {"Unknown", true},
     {"1.", false}, {"2", false}, {"MM", true}, {"1", false}, {"1.", false}, {"20260101.000000", true},
     {"0.0001", false}},
    {{"@MAX", false}, {"Kestro", true}, {"Kestro", true}, {"10", false}, {"0", false},
     {"20260101.000000", true}, {nullptr, false}},
};

// The directory-entry templates by entity type: line font and colour.
struct EntityStyle {
    int type;
    int lineFont;
    int colour;
};
constexpr EntityStyle kStyles[] = {{128, 1, 4}, {126, 1, 4}, {102, 0, 0}, {142, 0, 0}, {144, 1, 4}};

EntityStyle styleOf(int type)
{
    for (const EntityStyle& s : kStyles)
        if (s.type == type) return s;
    return {type, 0, 0};
}

struct DirectoryEntry {
    int type = 0;
    long paramStart = 0;
    long paramLines = 0;
};

void pad(std::string& line, size_t columns)
{
    if (line.size() < columns) line.append(columns - line.size(), ' ');
}

void appendRight(std::string& out, long value, size_t width);

void endLine(std::string& out, std::string& line, char section, long sequence)
{
    pad(line, 72);
    out += line;
    out += section;
    appendRight(out, sequence, 7);
    out += '\n';
    line.clear();
}

// A real parameter into `out` (room for 40 characters); its length. The
// fixed form goes through to_chars, which rounds as printf does and is
// several times faster: a large net writes hundreds of thousands of reals.
size_t formatReal(char* out, double value, bool last)
{
    const char end = last ? ';' : ',';
    if (!last && (value == 1.0 || value == 0.0)) {
        std::memcpy(out, value == 1.0 ? "1.0," : "0.0,", 4);
        return 4;
    }
    char digits[40];
    const auto fixed = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 8);
    size_t n = fixed.ec == std::errc() ? static_cast<size_t>(fixed.ptr - digits) : sizeof digits;
    if (n > 15) {
        // Too wide for its 15 columns: the exponent form.
        return static_cast<size_t>(std::snprintf(out, 40, "%15.8E%c", value, end));
    }
    const size_t blanks = 15 - n;
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, digits, n);
    out[15] = end;
    return 16;
}

// `value` right-aligned in the `width` bytes at `at`, which hold blanks;
// a value too wide for them is cut to its last digits (never, as the
// sequence numbers are bounded before the text is assembled).
void putRight(char* at, long value, size_t width)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const size_t n = std::min(static_cast<size_t>(r.ptr - digits), width);
    std::memcpy(at + width - n, r.ptr - n, n);
}

// `value` right-aligned in `width` columns, appended.
void appendRight(std::string& out, long value, size_t width)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const size_t n = static_cast<size_t>(r.ptr - digits);
    if (n < width) out.append(width - n, ' ');
    out.append(digits, n);
}

class IgesWriter {
public:
    explicit IgesWriter(short preferParam) : m_prefer(preferParam != 0 ? 1 : 2) {}

    bool write(const NurbSurfClass& surface, const std::vector<IgesCurveChain>& param,
               const std::vector<IgesCurveChain>& model, std::string* text)
    {
        if (param.size() != model.size() || !NURB_RecordIsValid(surface)) return false;
        // Directory entries: the surface, then each parameter-space loop
        // (its curves, then its composite when it has several), then each
        // model-space loop followed by its curve on the surface, then the
        // trimmed surface.
        const long surfaceDE = entry(128);
        std::vector<std::vector<long>> paramCurveDE, modelCurveDE;
        std::vector<long> loop2D, loop3D, onSurface;
        for (const IgesCurveChain& chain : param) loop2D.push_back(loopEntries(chain, &paramCurveDE));
        for (const IgesCurveChain& chain : model) {
            loop3D.push_back(loopEntries(chain, &modelCurveDE));
            onSurface.push_back(entry(142));
        }
        const long trimmedDE = param.empty() ? 0 : entry(144);
        for (const std::vector<long>& des : paramCurveDE)
            if (des.empty()) return false;
        for (const std::vector<long>& des : modelCurveDE)
            if (des.empty()) return false;

        // Parameter data, in the order the reader expects nothing of: the
        // surface, the loops' curves and composites, the curves on the
        // surface, the trimmed surface.
        m_param = text;
        header(surface);
        if (!surfaceData(surfaceDE, surface)) return false;
        if (!loopData(param, paramCurveDE, loop2D) || !loopData(model, modelCurveDE, loop3D)) return false;
        for (size_t l = 0; l < param.size(); ++l) {
            begin(onSurface[l], 142);
            addInteger(1, false);
            addInteger(surfaceDE, false);
            addInteger(loop2D[l], false);
            addInteger(loop3D[l], false);
            addInteger(m_prefer, true);
            if (!finish()) return false;
        }
        if (trimmedDE != 0) {
            begin(trimmedDE, 144);
            addInteger(surfaceDE, false);
            addInteger(1, false);
            addInteger(static_cast<long>(param.size()) - 1, false);
            for (size_t l = 0; l < onSurface.size(); ++l) addInteger(onSurface[l], l + 1 == onSurface.size());
            if (!finish()) return false;
        }
        if (m_paramLine - 1 > kMaxSequence || 2 * static_cast<long>(m_entries.size()) > kMaxSequence) return false;
        patchDirectory();
        return true;
    }

private:
    long entry(int type)
    {
        m_entries.push_back({type, 0, 0});
        return 2 * static_cast<long>(m_entries.size()) - 1;
    }

    // The entries of one loop; its number is the composite's, or its one
    // curve's. A chain whose curves have no entries records an empty list.
    long loopEntries(const IgesCurveChain& chain, std::vector<std::vector<long>>* curves)
    {
        std::vector<long> des;
        for (EntData* curve : chain)
            if (curve != nullptr) des.push_back(entry(126));
        curves->push_back(des);
        if (des.size() > 1) return entry(102);
        return des.empty() ? 0 : des.front();
    }

    void begin(long de, int type)
    {
        m_current = &m_entries[static_cast<size_t>((de - 1) / 2)];
        m_currentDE = de;
        m_current->paramStart = m_paramLine;
        m_lineLength = 0;
        m_ok = true;
        addInteger(type, false);
    }

    void add(std::string_view parameter)
    {
        if (parameter.size() > kParamPacking) {
            m_ok = false;
            return;
        }
        if (m_lineLength != 0 && m_lineLength + parameter.size() > kParamPacking) flush();
        std::memcpy(m_line + m_lineLength, parameter.data(), parameter.size());
        m_lineLength += parameter.size();
    }

    void addInteger(long value, bool last)
    {
        char text[24];
        const auto r = std::to_chars(text, text + sizeof text - 1, value);
        *r.ptr = last ? ';' : ',';
        add(std::string_view(text, static_cast<size_t>(r.ptr - text) + 1));
    }

    void addReal(double value, bool last)
    {
        if (!std::isfinite(value)) {
            m_ok = false;
            return;
        }
        char text[40];
        add(std::string_view(text, formatReal(text, value, last)));
    }

    void addPoint(const Pt3D& p)
    {
        addReal(p.x, false);
        addReal(p.y, false);
        addReal(p.z, false);
    }

    // The line in its 81 bytes: the parameters padded to column 64, the
    // directory entry in 65-72, "P" and the sequence number in 73-80.
    void flush()
    {
        char out[kLineBytes];
        std::memcpy(out, m_line, m_lineLength);
        std::memset(out + m_lineLength, ' ', kLineBytes - 1 - m_lineLength);
        putRight(out + kParamColumns, m_currentDE, 8);
        out[72] = 'P';
        putRight(out + 73, m_paramLine++, 7);
        out[kLineBytes - 1] = '\n';
        m_param->append(out, kLineBytes);
        m_lineLength = 0;
    }

    bool finish()
    {
        if (m_lineLength != 0) flush();
        m_current->paramLines = m_paramLine - m_current->paramStart;
        return m_ok;
    }

    // A flat knot vector of the full form (count + degree + 1 knots); the
    // inner form repeats its end knots once more.
    static std::vector<double> fullKnots(const double* knots, long knotCount, long count, long degree)
    {
        std::vector<double> out(knots, knots + knotCount);
        if (knotCount == count + degree - 1 && knotCount > 0) {
            out.insert(out.begin(), out.front());
            out.push_back(out.back());
        }
        return out;
    }

    bool surfaceData(long de, const NurbSurfClass& s)
    {
        const std::vector<double> u = fullKnots(s.uKnots, s.uKnotCount, s.uCount, s.uDegree);
        const std::vector<double> v = fullKnots(s.vKnots, s.vKnotCount, s.vCount, s.vDegree);
        begin(de, 128);
        addInteger(s.uCount - 1, false);
        addInteger(s.vCount - 1, false);
        addInteger(s.uDegree, false);
        addInteger(s.vDegree, false);
        // Closed and periodic flags only describe the net; the knots given
        // define it, so an open, non-periodic description is always true.
        addInteger(0, false);
        addInteger(0, false);
        addInteger(s.uRational || s.vRational ? 0 : 1, false);
        addInteger(0, false);
        addInteger(0, false);
        for (double k : u) addReal(k, false);
        for (double k : v) addReal(k, false);
        const bool rational = (s.uRational || s.vRational) && s.weights != nullptr;
        // U runs fastest in the file, V in the record.
        for (int j = 0; j < s.vCount; ++j)
            for (int i = 0; i < s.uCount; ++i)
                addReal(rational ? s.weights[static_cast<size_t>(i) * s.vCount + j] : 1.0, false);
        for (int j = 0; j < s.vCount; ++j)
            for (int i = 0; i < s.uCount; ++i) addPoint(s.controlPoints[static_cast<size_t>(i) * s.vCount + j]);
        addReal(u.front(), false);
        addReal(u.back(), false);
        addReal(v.front(), false);
        addReal(v.back(), true);
        return finish();
    }

    bool curveData(long de, EntData* curve)
    {
        NURBCurveClass nurbs;
        if (!lineForm(curve, &nurbs) && !GEI_GetBSplineInfo(curve, &nurbs, 1)) return false;
        const long n = static_cast<long>(nurbs.ctrlPts.size());
        if (nurbs.degree < 1 || n < nurbs.degree + 1 ||
            static_cast<long>(nurbs.knots.size()) != n + nurbs.degree + 1)
            return false;
        begin(de, 126);
        addInteger(n - 1, false);
        addInteger(nurbs.degree, false);
        for (int flag : {0, 0, nurbs.rational ? 0 : 1, 0}) addInteger(flag, false);
        for (double k : nurbs.knots) addReal(k, false);
        for (long i = 0; i < n; ++i)
            addReal(nurbs.rational && static_cast<long>(nurbs.weights.size()) == n ? nurbs.weights[static_cast<size_t>(i)]
                                                                                    : 1.0,
                    false);
        for (const Pt3D& p : nurbs.ctrlPts) addPoint(p);
        addReal(nurbs.knots.front(), false);
        addReal(nurbs.knots.back(), true);
        return finish();
    }

    // The B-spline form of a line, as the kernel gives it for the line's
    // edge: degree 1 through its ends over [0, length]. Polygon edges are
    // the commonest loop curves, and the form needs no kernel call.
    static bool lineForm(EntData* curve, NURBCurveClass* nurbs)
    {
        auto* line = curve->m_flags.type == ENT_LINE ? dynamic_cast<LineClass*>(curve) : nullptr;
        if (line == nullptr || line->GetNumDefPts() != 2) return false;
        const Pt3D a = line->GetPts(0), b = line->GetPts(1);
        const double length = (b - a).length();
        // A degenerate line is left to the kernel, which refuses it.
        if (!(length > 1e-9) || !std::isfinite(length)) return false;
        nurbs->degree = 1;
        nurbs->rational = 0;
        nurbs->ctrlPts = {a, b};
        nurbs->weights = {1.0, 1.0};
        nurbs->knots = {0.0, 0.0, length, length};
        nurbs->ctrlCount = 2;
        nurbs->knotCount = 4;
        nurbs->start = 0;
        nurbs->end = length;
        return true;
    }

    bool loopData(const std::vector<IgesCurveChain>& chains, const std::vector<std::vector<long>>& curveDE,
                  const std::vector<long>& loopDE)
    {
        for (size_t c = 0; c < chains.size(); ++c) {
            size_t k = 0;
            for (EntData* curve : chains[c])
                if (curve != nullptr && !curveData(curveDE[c][k++], curve)) return false;
            if (curveDE[c].size() > 1) {
                begin(loopDE[c], 102);
                addInteger(static_cast<long>(curveDE[c].size()), false);
                for (size_t i = 0; i < curveDE[c].size(); ++i)
                    addInteger(curveDE[c][i], i + 1 == curveDE[c].size());
                if (!finish()) return false;
            }
        }
        return true;
    }

    static double largestCoordinate(const NurbSurfClass& s)
    {
        double m = 0;
        const size_t n = static_cast<size_t>(s.uCount) * static_cast<size_t>(s.vCount);
        for (size_t i = 0; i < n; ++i) {
            const Pt3D& p = s.controlPoints[i];
            m = std::fmax(m, std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))));
        }
        return m;
    }

    // The start and global sections, then room for the directory, whose
    // entries learn their parameter lines only when those are written.
    void header(const NurbSurfClass& surface)
    {
        std::string& out = *m_param;
        out.clear();
        std::string line = kStartLine;
        endLine(out, line, 'S', 1);
        long g = 0;
        for (const auto& parameters : kGlobalLines) {
            for (size_t i = 0; i < 13 && parameters[i].text != nullptr; ++i) {
                std::string value = parameters[i].text;
                if (value == "@MAX") {
                    char number[32];
                    std::snprintf(number, sizeof number, "%.6E", largestCoordinate(surface));
                    value = number;
                }
                else if (parameters[i].hollerith) value = std::to_string(value.size()) + "H" + value;
                const bool lastOfAll = g == 2 && (i + 1 == 13 || parameters[i + 1].text == nullptr);
                line += value + (lastOfAll ? ";" : ",");
            }
            endLine(out, line, 'G', ++g);
        }
        m_directoryAt = out.size();
        out.append(2 * kLineBytes * m_entries.size(), ' ');
    }

    // The directory written into its room, and the terminate section.
    void patchDirectory()
    {
        std::string& out = *m_param;
        std::string directory, line;
        directory.reserve(2 * kLineBytes * m_entries.size());
        long sequence = 1;
        for (const DirectoryEntry& e : m_entries) {
            const EntityStyle style = styleOf(e.type);
            line.clear();
            for (long field : {long(e.type), e.paramStart, 0L, long(style.lineFont), 0L, 0L, 0L, 0L})
                appendRight(line, field, 8);
            line += "00000001";
            endLine(directory, line, 'D', sequence++);
            for (long field : {long(e.type), 0L, long(style.colour), e.paramLines, 0L}) appendRight(line, field, 8);
            line.append(24, ' ');
            appendRight(line, 0, 8);
            endLine(directory, line, 'D', sequence++);
        }
        out.replace(m_directoryAt, directory.size(), directory);
        char terminate[80];
        std::snprintf(terminate, sizeof terminate, "S%7dG%7dD%7ldP%7ld", 1, 3, sequence - 1, m_paramLine - 1);
        line = terminate;
        endLine(out, line, 'T', 1);
    }

    long m_prefer;
    std::vector<DirectoryEntry> m_entries;
    // The text: the start and global sections, the directory's room, then
    // the parameter lines as they are made.
    std::string* m_param = nullptr;
    size_t m_directoryAt = 0;
    char m_line[kParamPacking];
    size_t m_lineLength = 0;
    long m_paramLine = 1;
    DirectoryEntry* m_current = nullptr;
    long m_currentDE = 0;
    bool m_ok = true;
};

std::vector<IgesCurveChain> chainsOf(qozList* curves)
{
    std::vector<IgesCurveChain> out;
    if (curves == nullptr || curves->Count() == 0) return out;
    qozList chains;
    short count = 0;
    PROF_SortAllCurveChains(curves, &chains, &count, 0);
    for (short i = 0; i < count; ++i) {
        auto* chain = static_cast<qozList*>(chains.Data(i));
        IgesCurveChain c;
        for (long k = 0; chain != nullptr && k < chain->Count(); ++k)
            if (EntData* e = LINK_ListEntity(chain, k)) c.push_back(e);
        out.push_back(std::move(c));
    }
    PROF_FreeCurveChains(&chains);
    return out;
}

}  // namespace

std::string IGES_RealString(double value, bool last)
{
    char text[40];
    return std::string(text, formatReal(text, value, last));
}

bool SURFU_IGESTrimmedText(const NurbSurfClass& surface, const std::vector<IgesCurveChain>& paramChains,
                           const std::vector<IgesCurveChain>& modelChains, short preferParam, std::string* text)
{
    if (text == nullptr) return false;
    IgesWriter writer(preferParam);
    if (writer.write(surface, paramChains, modelChains, text)) return true;
    text->clear();
    return false;
}

bool SURFU_MakeSurface(NurbSurfClass& surface, qozList* paramCurves, qozList* modelCurves, ASurfClass** result,
                       short preferParam)
{
    if (result == nullptr) return false;
    *result = nullptr;
    std::string text;
    if (!SURFU_IGESTrimmedText(surface, chainsOf(paramCurves), chainsOf(modelCurves), preferParam, &text))
        return false;
    std::vector<BODY*> sheets;
    {
        PrivateTempFile file("trim-", ".igs");
        if (!file.writeAndClose(text)) return false;
        GEI_ReadIGESSheets(file.path().c_str(), sheets);
    }
    if (sheets.empty()) return false;
    std::unique_ptr<ASurfClass> made(SURFU_GetNewSurface(ASURF_PLAIN));
    if (made != nullptr) {
        made->m_flags.subType = ASURF_PLAIN;
        GEI_AssignBody(made.get(), sheets.front(), 0);
        sheets.front() = nullptr;
    }
    for (BODY* other : sheets)
        if (other != nullptr) Delete(other);
    if (made == nullptr || GEI_GetEntity(made.get()) == nullptr) return false;
    made->Regen();
    *result = made.release();
    return true;
}
