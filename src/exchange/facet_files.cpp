// The facet text files.
#include "exchange/facet_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "edit/convert_solids.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/mesh.h"

namespace {

// Writes the facets of the document's entities as numbered text blocks and reads such text back as
// meshes. Writing makes two passes over the entity list with the same acceptance test, because the
// block count stands in the header before the blocks. Reading goes from a line splitter through a
// block parser that checks each count against the bytes left, and the finished meshes then go into
// the document's list. A failed block ends the parse but keeps the meshes before it. Vertex
// numbers count from 1 in the text and from 0 in memory, so both directions shift them by one.
constexpr unsigned kReadingText = 759;
constexpr unsigned kWritingText = 760;
constexpr unsigned kWrittenText = 761;
constexpr unsigned kIncompleteText = 6562;
constexpr unsigned kIncompleteTitle = 6563;
// The shortest vertex line ("0 0 0") and facet line ("1 1 1 0") with their
// line ends: a count that the bytes left cannot hold is refused before
// anything is reserved for it.
constexpr long kMinVertexLine = 6;
constexpr long kMinFacetLine = 8;
// Size of the line buffers, terminator included, so a line holds at most 255 characters. Every
// buffer passed to LineReader::next must be at least this large, since next gets no size.
constexpr long kLineRoom = 256;

// ---- Writing

bool writeBlock(std::FILE* f, EntData* e)
{
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    // An entity that yields no facets or lacks one of the arrays is passed over as a success, so
    // it does not stop the entities after it. The normals are asked for but not written; the
    // reader computes its own.
    if (SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &vertices, &normals, 0) == 0 || nf <= 0 || facets == nullptr ||
        vertices == nullptr || normals == nullptr)
        return true;
    // Without a colour table the index is -1. The reader takes a colour from 0 to 255 only, so
    // such a mesh keeps its default colour.
    const long colour = rgbTable != nullptr ? rgbTable->RGBToIndex(e->Color(), -1, 0) : -1;
    char name[256] = {};
    e->GetName(name, 255);
    std::fprintf(f, "%s\n9\n%ld 0 0\n", name, nv);
    for (long i = 0; i < nv; ++i)
        std::fprintf(f, "%12.5f %12.5f %12.5f\n", double(vertices[i].x), double(vertices[i].y), double(vertices[i].z));
    // A negative fourth index marks a triangle. The first facet settles the line layout, because
    // the group header carries one corner count for all its lines.
    const int corners = facets[0].vIndex[3] < 0 ? 3 : 4;
    std::fprintf(f, "1\nAllFaces\n%ld %d\n", nf, corners);
    // Adding 1 also produces the triangle mark of a four-corner block: corners 0, 1, 2, -1 come
    // out as 1 2 3 0, and the reader turns the fourth 0 back into -1.
    for (long i = 0; i < nf; ++i) {
        const int32_t* v = facets[i].vIndex;
        if (corners == 3) std::fprintf(f, "%ld %ld %ld %ld\n", long(v[0]) + 1, long(v[1]) + 1, long(v[2]) + 1, colour);
        else
            std::fprintf(f, "%ld %ld %ld %ld %ld\n", long(v[0]) + 1, long(v[1]) + 1, long(v[2]) + 1, long(v[3]) + 1,
                         colour);
    }
    return std::ferror(f) == 0;
}

// Asks in order of directness: a mesh knows its own count, other entities are asked for counts,
// and when that gives none the facets themselves are requested, as writeBlock will do.
bool hasFacets(EntData* e)
{
    long nv = 0, nf = 0;
    if (e->m_flags.type == ENT_MESH) return static_cast<MeshClass*>(e)->NumFacets() > 0;
    SURFU_GetFacetCounts(e, &nv, &nf);
    if (nf > 0) return true;
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nn = 0;
    return SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &vertices, &normals, 0) != 0 && nf > 0;
}

// Used for both the count and the writing pass of FAC_Write, so it must give the same answer each
// time. Mode 3 also demands the selected flag; other modes take every entity that passes the flag
// check and has facets.
bool accepted(EntData* e, short selectedOnly)
{
    if (e == nullptr || !e->CheckFlags()) return false;
    if (selectedOnly == 3 && e->m_flags.selected == 0) return false;
    return hasFacets(e);
}

// ---- Reading

class LineReader {
public:
    explicit LineReader(std::FILE* f) : f(f) {}
    // The next line without its end (LF, CR or CR LF); a line longer than
    // the buffer is cut and its rest read as the next line. False at the
    // end of the file.
    bool next(char* out)
    {
        long n = 0;
        int c = 0;
        while ((c = getc_unlocked(f)) != EOF) {
            if (c == '\n') break;
            if (c == '\r') {
                const int d = getc_unlocked(f);
                // A character after a lone CR belongs to the next line and is put back. The LF of
                // a CR LF is swallowed, so the pair ends one line and not two.
                if (d != '\n' && d != EOF) ungetc(d, f);
                break;
            }
            out[n++] = char(c);
            if (n == kLineRoom - 1) break;
        }
        out[n] = 0;
        // A last line without a line end still counts, because n is above 0. With nothing read
        // before the end of the file the result is false.
        return c != EOF || n > 0;
    }

private:
    std::FILE* f;
};

// Whole numbers of a line; false when fewer than `count` are there.
bool readLongs(const char* line, long* out, int count)
{
    const char* p = line;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise
        // refuse a good number.
        errno = 0;
        out[i] = std::strtol(p, &end, 10);
        // When no digits are found, end stays at p, which is how a short line is noticed. Text
        // after the wanted numbers is ignored: from "8 0 0" a count of 1 takes just the 8.
        if (end == p || errno == ERANGE) return false;
        p = end;
    }
    return true;
}

bool readFloats(const char* line, float* out)
{
    const char* p = line;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        if (end == p) return false;
        p = end;
    }
    return true;
}

long bytesLeft(std::FILE* f, long size)
{
    const long at = std::ftell(f);
    // An unknown or impossible position counts as nothing left, so the callers refuse any positive
    // count instead of reserving memory for it.
    return at < 0 || at > size ? 0 : size - at;
}

// Lets readBlock swap a file colour equal to the window background for the foreground, as the mesh
// would otherwise not show.
bool backgroundColour(const RGB8& c)
{
    return prefs != nullptr && prefs->colorGroup != nullptr && prefs->colorGroup->Current().background == c;
}

RGB8 foregroundColour()
{
    return prefs != nullptr && prefs->colorGroup != nullptr ? prefs->colorGroup->Current().foreground : RGB8{};
}

// Draws a facet's outline as progress, at most about ten times a second.
class ProgressOutline {
public:
    explicit ProgressOutline(bool on) : on(on) {}
    void facet(const Pt3D& a, const Pt3D& b, const Pt3D& c)
    {
        // Only facets 1, 65, 129 and so on get as far as the clock, which keeps the cost per facet
        // to a counter. The count runs on across blocks, since FAC_Parse uses one object for the
        // whole file.
        if (!on || (++count & 63) != 1) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last < std::chrono::milliseconds(100)) return;
        last = now;
        Pt3D outline[4] = {a, b, c, a};
        DSP_DrawLine(4, outline, nullptr, 2);
    }

private:
    bool on;
    long count = 0;
    std::chrono::steady_clock::time_point last{};
};

// One block: a mesh, or null with *ok false when the file ends inside it.
MeshClass* readBlock(LineReader& in, std::FILE* f, long size, ProgressOutline& progress, bool* ok, bool* end)
{
    char line[kLineRoom];
    long count = 0;
    *end = false;
    // Three lines are read into the same buffer, so the name and the line after it are dropped and
    // the vertex count line remains. The comma expression sets *ok to false and returns null. *ok
    // is never set to true here: the caller must do that before the call.
    if (!in.next(line) || !in.next(line) || !in.next(line)) return *ok = false, nullptr;
    if (!readLongs(line, &count, 1)) return *ok = false, nullptr;
    // A vertex count below 1 ends the file in good order: *ok stays true, so FAC_Parse stops and
    // still reports a complete file.
    if (count < 1) return *end = true, nullptr;
    // With 60 bytes left, at most 60 / 6 = 10 vertices are believed. A larger count is refused
    // before reserve can ask for a huge amount of memory.
    if (count > bytesLeft(f, size) / kMinVertexLine) return *ok = false, nullptr;
    std::vector<Pt3D> vertices;
    vertices.reserve(size_t(count));
    for (long i = 0; i < count; ++i) {
        float xyz[3];
        if (!in.next(line) || !readFloats(line, xyz)) return *ok = false, nullptr;
        vertices.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    long groups = 0;
    // Zero groups are allowed and give a mesh with vertices but no facets.
    if (!in.next(line) || !readLongs(line, &groups, 1) || groups < 0) return *ok = false, nullptr;
    std::vector<FacetStruct> facets;
    std::vector<Pt3D> normals;
    bool coloured = false;
    RGB8 colour{};
    for (long g = 0; g < groups; ++g) {
        char groupName[kLineRoom];
        long head[2];
        if (!in.next(groupName) || !in.next(line) || !readLongs(line, head, 2) || head[0] < 0)
            return *ok = false, nullptr;
        const long nf = head[0];
        // Any corner count other than 3 is read as 4, so v below needs room for four vertex
        // numbers and the colour index.
        const int corners = head[1] == 3 ? 3 : 4;
        if (nf > bytesLeft(f, size) / kMinFacetLine) return *ok = false, nullptr;
        PROMPT_Message(kPromptInformation, 0, (std::string(groupName) + "   " + line).c_str());
        facets.reserve(facets.size() + size_t(nf));
        normals.reserve(normals.size() + size_t(nf));
        for (long i = 0; i < nf; ++i) {
            long v[5];
            if (!in.next(line) || !readLongs(line, v, corners + 1)) return *ok = false, nullptr;
            // The colour index follows the corners and is required, since corners + 1 numbers were
            // asked for.
            const long index = v[corners];
            // A fourth vertex number 0 marks a triangle in a block of quads.
            const int used = corners == 4 && v[3] == 0 ? 3 : corners;
            // The mesh has one colour: the first facet line of a group sets it, and a later group
            // with a usable index replaces it. This comes before the range check, so a first facet
            // that is dropped still gives its colour.
            if (i == 0 && index >= 0 && index <= 255 && rgbTable != nullptr) {
                short found = 0;
                const RGB8 c = rgbTable->IndexToRGB(index, &found);
                colour = backgroundColour(c) ? foregroundColour() : c;
                coloured = true;
            }
            bool inside = true;
            // With 8 vertices the numbers 1 to 8 pass. A facet outside that range is left out, but
            // the block goes on and still counts as complete.
            for (int k = 0; k < used; ++k) inside = inside && v[k] >= 1 && v[k] <= count;
            if (!inside) continue;
            FacetStruct facet{};
            // Taken before the push below, so it is the index the new normal will get. All used
            // corners share it, which gives each kept facet one flat normal.
            const int32_t normal = int32_t(normals.size());
            for (int k = 0; k < 4; ++k) {
                facet.vIndex[k] = k < used ? int32_t(v[k] - 1) : -1;
                facet.nIndex[k] = k < used ? normal : -1;
            }
            const Pt3D& a = vertices[size_t(facet.vIndex[0])];
            const Pt3D& b = vertices[size_t(facet.vIndex[1])];
            const Pt3D& c = vertices[size_t(facet.vIndex[2])];
            normals.push_back(V3TriNormal(a, b, c));
            facets.push_back(facet);
            progress.facet(a, b, c);
        }
    }
    auto* mesh = new MeshClass();
    if (!mesh->AssignVertex(vertices.data(), count) ||
        (!normals.empty() && !mesh->AssignNormals(normals.data(), long(normals.size()))) ||
        (!facets.empty() && !mesh->AssignFacets(facets.data(), long(facets.size())))) {
        // The mesh is not yet in any list, so it has to be freed here when it refuses its data.
        delete mesh;
        return *ok = false, nullptr;
    }
    if (coloured) mesh->Color(colour);
    mesh->Regen();
    return mesh;
}

}  // namespace

short FAC_Write(const FileNameSpec& spec, short selectedOnly)
{
    std::FILE* f = std::fopen(spec.FullName().c_str(), "w+");
    if (f == nullptr) return 0;
    char title[128] = {};
    BASE_EditionInfo().AppTitle(title, sizeof title);
    long blocks = 0;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (accepted(el->Data(), selectedOnly)) ++blocks;
    std::fprintf(f, "FACET FILE %s\n%ld\n", title, blocks);
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(kWritingText).c_str());
    bool ok = std::ferror(f) == 0;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); ok && el != nullptr; el = el->Next())
            if (accepted(el->Data(), selectedOnly)) ok = writeBlock(f, el->Data());
    // The call stands before "&& ok" so that flushing and closing happen even after a failed
    // write. Buffered text may reach the disk only here, so a full disk can show up this late.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(kWrittenText).c_str());
    return ok ? 1 : 0;
}

FacetFileResult FAC_Parse(std::FILE* f, long size, bool drawProgress)
{
    FacetFileResult result;
    LineReader in(f);
    ProgressOutline progress(drawProgress);
    char line[kLineRoom];
    long blocks = 0;
    // The first line, the title, is read and dropped; the second must hold the block count. A
    // count of 0 gives an empty, complete result.
    if (!in.next(line) || !in.next(line) || !readLongs(line, &blocks, 1) || blocks < 0) {
        result.complete = false;
        return result;
    }
    for (long b = 0; b < blocks; ++b) {
        bool ok = true, end = false;
        MeshClass* mesh = readBlock(in, f, size, progress, &ok, &end);
        if (!ok) {
            result.complete = false;
            break;
        }
        if (end) break;
        result.meshes.push_back(mesh);
    }
    return result;
}

short FAC_Read(const FileNameSpec& spec)
{
    if (spec.name.empty()) {
        PROMPT_Message(kPromptRestore, 0, "");
        return 0;
    }
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(kReadingText).c_str());
    const bool window = globals != nullptr && globals->curWindowId >= 0 &&
                        WINDOW_SetCurrentWindow(globals->curWindowId, 0) != 0;
    const std::string path = spec.FullName();
    // Only a regular file is read: a pipe or a device could hold the read
    // for good.
    struct stat info {};
    std::FILE* f = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? std::fopen(path.c_str(), "r") : nullptr;
    if (f == nullptr) {
        PROMPT_Message(kPromptRestore, 0, "");
        return 0;
    }
    long size = 0;
    // If the seek fails the size stays 0, bytesLeft then gives 0, and a block with vertices is
    // refused as incomplete.
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    FacetFileResult result = FAC_Parse(f, size, window);
    std::fclose(f);
    short added = 0;
    for (MeshClass* mesh : result.meshes) {
        if (thelist == nullptr) {
            // FAC_Parse hands its meshes to this function, so without a list to take them they
            // must be freed here.
            delete mesh;
            continue;
        }
        added = 1;
        // A one-facet block becomes an ordinary one-facet mesh.
        if (mesh->NumFacets() == 1 && mesh_to_mesh(mesh)) {
            // The mesh was never inserted, so it is still owned here once the conversion has
            // succeeded.
            delete mesh;
            continue;
        }
        thelist->Insert(mesh);
    }
    if (!result.complete) {
        char message[1200];
        std::snprintf(message, sizeof message, ISTR_Text(kIncompleteText).c_str(), path.c_str());
        filecmd::note(message, ISTR_Text(kIncompleteTitle));
    }
    // The zoom is skipped when nothing was added, so a refused file leaves the view as it was.
    if (curview != nullptr && added != 0) curview->Extents(0, 1);
    PROMPT_Message(kPromptRestore, 0, "");
    return added;
}
