// The grid surface file: its reader and the import of its surface.
#include "entities/surfaces/grid_surface_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "base/math/nurbs_surface_record.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/free_surface.h"
#include "base/international_strings.h"
#include "kernel/kernel.h"
#include "ui/dialog.h"

namespace {

constexpr short kGridSurfaceFileType = 44;
constexpr unsigned kImportStartText = 4381, kUnopenableText = 4382, kImportEndText = 4383;

enum class LineRead { Line, End, TooLong, ZeroByte };

// One line without its line end ("\n", "\r\n" or "\r"), at most
// kGridLineLimit characters; a longer one is read to its end and reported.
LineRead readLine(FILE* file, std::string* line)
{
    line->clear();
    int c = std::fgetc(file);
    if (c == EOF) return LineRead::End;
    bool tooLong = false, zero = false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        if (c == 0) zero = true;
        if (line->size() < kGridLineLimit) line->push_back(static_cast<char>(c));
        else tooLong = true;
    }
    return tooLong ? LineRead::TooLong : zero ? LineRead::ZeroByte : LineRead::Line;
}

// A whole integer field: optional blanks, a sign and digits; no overflow.
bool integerField(const char*& at, long* value)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(at, &end, 10);
    if (end == at || errno == ERANGE) return false;
    at = end;
    *value = v;
    return true;
}

bool onlyBlanks(const char* at)
{
    for (; *at != 0; ++at)
        if (*at != ' ' && *at != '\t') return false;
    return true;
}

// The two counts of the first line: at least 2 each (a surface needs two
// rows in each direction), their product within what a spline record may
// hold, nothing else on the line.
bool readCounts(const std::string& line, long* count1, long* count2)
{
    const char* at = line.c_str();
    if (!integerField(at, count1) || !integerField(at, count2) || !onlyBlanks(at)) return false;
    if (*count1 < 2 || *count2 < 2) return false;
    if (*count1 > NURB_MAX_RECORD_COUNT || *count2 > NURB_MAX_RECORD_COUNT) return false;
    return static_cast<long long>(*count1) * *count2 <= NURB_MAX_RECORD_COUNT;
}

void prompt(short level, unsigned text) { DLGC_PromptMessage(4, level, ISTR_Text(text).c_str()); }

// Whether the surface passes through the grid within the fit tolerance: a
// fit the kernel calls done is measured before it is handed over. At most
// about 400 points are measured, spread over the whole grid.
bool passesThrough(EntData* surface, const std::vector<Pt3D>& points)
{
    const size_t step = points.size() / 400 + 1;
    for (size_t i = 0; i < points.size(); i += step) {
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;
        if (!GEI_FindClosestPoint(surface, points[i], &closest, &u, &v, &id)) return false;
        if ((closest - points[i]).length() > kGridFitTolerance) return false;
    }
    return true;
}

}  // namespace

GridFile SURFU_ReadGridFile(FILE* file)
{
    GridFile grid;
    if (file == nullptr) {
        grid.status = GridFileStatus::Unopenable;
        return grid;
    }
    std::string line;
    const LineRead first = readLine(file, &line);
    if (first != LineRead::Line || !readCounts(line, &grid.count1, &grid.count2)) {
        grid.status = first == LineRead::TooLong || first == LineRead::ZeroByte ? GridFileStatus::BadLine
                                                                                 : GridFileStatus::BadCounts;
        return grid;
    }
    const long product = grid.count1 * grid.count2;
    for (;;) {
        const LineRead read = readLine(file, &line);
        if (read == LineRead::End) break;
        if (read != LineRead::Line) {
            grid.status = GridFileStatus::BadLine;
            return grid;
        }
        Pt3D p;
        if (std::sscanf(line.c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z) != 3) continue;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            grid.status = GridFileStatus::BadPoint;
            return grid;
        }
        // Points beyond the product are counted, not kept: the file is then
        // refused for its count.
        if (grid.pointLines < product) grid.points.push_back(p);
        if (grid.pointLines < product + 1) ++grid.pointLines;
    }
    grid.status = grid.pointLines == product ? GridFileStatus::Read : GridFileStatus::WrongCount;
    return grid;
}

GridFile SURFU_ReadGridPath(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    GridFile grid = SURFU_ReadGridFile(file);
    if (file != nullptr) std::fclose(file);
    return grid;
}

short SURFU_ImportSurface(FileNameSpec* spec)
{
    if (spec == nullptr) return 0;
    prompt(0, kImportStartText);
    const GridFile grid = SURFU_ReadGridPath(spec->path + spec->name);
    if (grid.status == GridFileStatus::Unopenable) {
        prompt(2, kUnopenableText);
        return 0;
    }
    short done = 0;
    if (grid.status == GridFileStatus::Read) {
        std::unique_ptr<ASurfClass> surface(SURFU_GetNewSurface(ASURF_PLAIN));
        if (surface != nullptr) {
            surface->m_flags.subType = ASURF_PLAIN;
            std::vector<Pt3D> points = grid.points;
            if (GEI_FitFaceFromGrid(grid.count1, grid.count2, kGridFitTolerance, points.data(), surface.get()) &&
                passesThrough(surface.get(), grid.points) && surface->Regen() && thelist != nullptr) {
                ASurfClass* made = surface.release();
                thelist->Insert(made);
                made->DrawAllWindows(1);
                done = 1;
            }
        }
    }
    prompt(0, kImportEndText);
    return done;
}

bool SURFU_IsGridFile(const std::string& path)
{
    // Only a plain file, and only its first line: a device or a pipe named
    // to be opened may never end a line.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char head[kGridLineLimit + 2];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const std::string bytes(head, got);
    const size_t end = bytes.find_first_of("\r\n");
    if (end == std::string::npos && got == sizeof head) return false;
    const std::string line = bytes.substr(0, end);
    if (line.find('\0') != std::string::npos) return false;
    long count1 = 0, count2 = 0;
    return readCounts(line, &count1, &count2);
}

void SURFU_InstallGridFileType()
{
    FILE_RegisterTypeReader(kGridSurfaceFileType, [](FileNameSpec& spec, short) { return SURFU_ImportSurface(&spec); });
    FILECMD_Hooks().isGridFile = [](const FileNameSpec& spec) { return SURFU_IsGridFile(spec.path + spec.name); };
}
