/*
 * Turns the text of a point file into entities of the current document. The whole file is loaded
 * first; a Reader then walks its lines with one cursor, gathers points into a group and passes
 * each finished group to CreateImportSpline, while law keywords go to the kernel. A group is built
 * only when a later group keyword, a law or the end of reading flushes it. Kind and tolerance
 * carry over from group to group until a keyword changes them. Entities made before a stray line
 * stay in the document.
 */
#include "tools/curves/spline_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/file_system.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/prefs.h"
#include "commands/prompt.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "entities/core/entity_list.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned kReadingText = 356, kNotOpenedText = 357, kNoPointsText = 358, kStrayLineText = 359,
                   kReadText = 360, kMadeText = 4978, kPointsText = 4979;
constexpr double kStartTolerance = 0.001;

// The document's unit as a factor to inches, the model's unit.
double unitScale()
{
    // Coordinates are multiplied by this factor: with unit 4, a file value of 100 becomes about
    // 3.937 inches. A unit without a case leaves the numbers as they are.
    switch (PREFS_DocumentUnit()) {
    case 2:
    case 3: return 12.0;
    case 4: return 0.03937007874015748;
    case 5: return 0.39370078740157477;
    case 6: return 39.37007874015748;
    default: return 1.0;
    }
}

// The whole lines of the text, ended by LF, CR or CR LF.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one line end; without this skip the LF would add an empty line and
            // the line numbers reported to the user would run ahead.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool has(const std::string& line, const char* word) { return line.find(word) != std::string::npos; }

// A number of the file: only finite ones ("nan" and "inf" parse as numbers
// but make no geometry).
bool number(const std::string& line, double* value)
{
    return std::sscanf(line.c_str(), "%lf", value) == 1 && std::isfinite(*value);
}

bool finitePoint(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// One pass over one text. m_next is the index of the next unread line, moved on by Run and by the
// take functions, so a keyword can consume the lines that belong to it.
class Reader {
public:
    explicit Reader(const std::string& text) : m_lines(linesOf(text)) {}

    long Run()
    {
        while (m_next < m_lines.size()) {
            const std::string line = m_lines[m_next++];
            if (line.size() < 2 || has(line, "//")) continue;
            if (has(line, "LAWSPLINE") || has(line, "LAWSURFACE")) {
                flush();
                if (has(line, "LAWSPLINE")) lawCurve();
                else lawSurface();
                m_points.clear();
            } else if (has(line, "NEWSPLINE")) {
                flush();
            } else if (has(line, "THROUGHSPLINE")) {
                startGroup(1);
            } else if (has(line, "THROUGHTOLERANCE")) {
                double tolerance = 0;
                // The number's line is consumed even when it is unusable, and the old tolerance
                // then stays. Nothing is flushed here and the tolerance is read only at a flush,
                // so it also holds for points gathered above the keyword.
                if (m_next < m_lines.size() && number(m_lines[m_next++], &tolerance) && tolerance > 0)
                    m_tolerance = tolerance;
            } else if (has(line, "VECTORSPLINE")) {
                startGroup(2);
            } else if (has(line, "POLYLINE")) {
                startGroup(3);
            } else {
                Pt3D p;
                const int n = std::sscanf(line.c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z);
                // "1 2 x" yields two numbers and lies at z = 0, while "1,2,3" yields only one
                // because the comma ends the scan, and so stops the reading.
                if (n == 2) p.z = 0;
                if (n < 2 || !finitePoint(p)) {
                    // Neither keyword nor point: the rest of the file is not
                    // read, and the user learns where it stopped.
                    const std::string text = ISTR_Text(kStrayLineText) + " " + std::to_string(m_next) + ": " +
                                             line.substr(0, 60);
                    PROMPT_Message(4, 2, text.c_str());
                    // m_next has already moved past the stray line, so as a count from 1 it names
                    // that very line: index 4 is reported as 5.
                    m_stopped = static_cast<long>(m_next);
                    break;
                }
                m_points.push_back(p);  // the group grows as long as the file goes on
            }
        }
        // Reached after a stray line too, so the points gathered before it still become an entity.
        if (m_points.size() > 1) flush();
        else PROMPT_Message(4, 2, ISTR_Text(kNoPointsText).c_str());
        return m_stopped;
    }

private:
    // May be called with an empty or one-point group: CreateImportSpline refuses fewer than two
    // points, and the group is emptied either way.
    void flush()
    {
        CreateImportSpline(m_points.data(), static_cast<long>(m_points.size()), m_kind, m_tolerance);
        m_points.clear();
    }
    void startGroup(short kind)
    {
        // The old group must be built first, while m_kind still holds its kind.
        flush();
        m_kind = kind;
    }
    bool take(std::string* line)
    {
        if (m_next >= m_lines.size()) return false;
        *line = m_lines[m_next++];
        return true;
    }
    bool takeNumber(double* value)
    {
        std::string line;
        return take(&line) && number(line, value);
    }
    // Takes ownership of the entity: the document's list gets it, or it is deleted when there is
    // no list.
    static void add(EntData* made)
    {
        if (made == nullptr) return;
        if (thelist == nullptr) {
            delete made;
            return;
        }
        thelist->Insert(made);
        made->DrawAllWindows(1);
    }
    void lawCurve()
    {
        double start = 0, end = 0;
        std::string law;
        // The tests run left to right and each takes a line, so a bad start leaves the end and the
        // law unread and Run goes on with them. A range with start equal to end makes no curve.
        if (!takeNumber(&start) || !takeNumber(&end) || !take(&law) || !(start < end)) return;
        EntData* curve = nullptr;
        if (GEI_EdgeFromLaw(law.c_str(), start, end, &curve)) add(curve);
        else delete curve;
    }
    void lawSurface()
    {
        double b[4];
        std::string law;
        for (double& v : b)
            if (!takeNumber(&v)) return;
        if (!take(&law) || !(b[0] < b[1]) || !(b[2] < b[3])) return;
        EntData* surface = nullptr;
        if (GEI_SurfaceFromLaw(law.c_str(), b[0], b[1], b[2], b[3], &surface)) add(surface);
        else delete surface;
    }

    std::vector<std::string> m_lines;
    size_t m_next = 0;
    std::vector<Pt3D> m_points;
    short m_kind = 1;
    double m_tolerance = kStartTolerance;
    long m_stopped = 0;
};

}  // namespace

short CreateImportSpline(const Pt3D* pts, long count, short kind, double tolerance)
{
    if (pts == nullptr || count < 2) return 0;
    std::vector<Pt3D> points(pts, pts + count);
    const double scale = unitScale();
    EntData* made = nullptr;
    if (kind == 2) {
        if (count <= 3) return 0;
        auto* spline = new BSplClass();
        spline->m_flags.SetSubType(3);
        spline->AssignPts(points.data(), count);
        spline->Regen();
        made = spline;
    } else if (kind == 1) {
        CurveClass* curve = nullptr;
        if (!CURVE_MakeSplineCurve(points.data(), count, 1, &curve) || curve == nullptr) return 0;
        auto* spline = dynamic_cast<BSplClass*>(static_cast<EntData*>(curve));
        // The file's tolerance (0.001 unless it sets one) always holds, as a
        // length in the file's unit like the points.
        if (spline != nullptr) {
            spline->Tolerance(tolerance * scale);
            spline->Regen();
        }
        made = curve;
    } else if (kind == 3) {
        auto* line = new LineClass();
        line->m_flags.SetSubType(1);
        line->AssignPts(points.data(), count);
        line->Regen();
        made = line;
    }
    if (made == nullptr) return 0;
    if (thelist == nullptr) {
        delete made;
        return 0;
    }
    // Finite coordinates can overflow when scaled, for example 1e308 times 12. Checked before
    // Modify and Insert, the entity can still simply be deleted.
    for (const Pt3D& p : points)
        if (!finitePoint(Pt3D(p.x * scale, p.y * scale, p.z * scale))) {
            delete made;
            return 0;
        }
    if (scale != 1.0) {
        Matrix4 m;
        m.scale(scale);
        m.Type(MAT_TYPE_SCALING);
        Pt3D origin;
        made->Modify(2, m, &origin);
    }
    thelist->Insert(made);
    made->DrawAllWindows(1);
    char text[256];
    std::snprintf(text, sizeof text, "%s %ld %s.", ISTR_Text(kMadeText).c_str(), count, ISTR_Text(kPointsText).c_str());
    PROMPT_Message(4, 0, text);
    return 1;
}

long SPLINE_ReadText(const std::string& text)
{
    Reader reader(text);
    return reader.Run();
}

short SPLINE_Read(FileNameSpec* spec)
{
    if (spec == nullptr) return 0;
    PROMPT_Message(4, 0, ISTR_Text(kReadingText).c_str());
    // Only a regular file is read, never waited on (a named pipe) or read
    // without end (a device).
    const std::string path = spec->FullName();
    const UserFileKind kind = SYS_UserFileKind(path);
    std::string all;
    if (kind != UserFileKind::Regular || !SYS_ReadFile(path, all)) {
        PROMPT_Message(4, 2, ISTR_Text(kNotOpenedText).c_str());
        // A missing file, or a regular one that cannot be read, gets the prompt line alone; a path
        // of any other kind also gets a note.
        if (kind != UserFileKind::Regular && kind != UserFileKind::Missing)
            filecmd::note(SYS_UserFileKindText(kind, path), ISTR_Text(kNotOpenedText));
        return 0;
    }
    // The stopping line is not passed on: a result of 1 means that the file could be read, not
    // that all of it was used.
    SPLINE_ReadText(all);
    PROMPT_Message(4, 0, ISTR_Text(kReadText).c_str());
    return 1;
}

void SPLINE_InstallFileType()
{
    // Point files add their curves to the current document, whatever the mode.
    FILE_RegisterTypeReader(15, [](FileNameSpec& spec, short) { return SPLINE_Read(&spec); });
}
