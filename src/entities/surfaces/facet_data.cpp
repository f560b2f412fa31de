// The facet set of an entity: handing it out, counting, reversing, and the
// inline facet form of old records.
#include "entities/surfaces/facet_data.h"

#include <cstdio>
#include <string>

#include "base/app_folders.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "display/entity_facets.h"
#include "entities/core/entity.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_hooks.h"

namespace {

const char* const kSource = "facet_data.cpp";
constexpr long kFacetDataTag = 0x46414345;  // "FACE"

// The facet list of a solid, as the solids hand it to the facet drawing.
FaceListClass* solidFaceList(EntData* solid)
{
    // The hook may be unset, in which case a solid counts as having no facet list.
    const FacetDrawHooks& h = RND_FacetHooks();
    return h.faceList != nullptr ? h.faceList(solid) : nullptr;
}

bool isSolid(EntData* entity) { return entity->ClassType() == ENT_SOLID; }

// a * b + c without overflow, into *out; false when it does not fit a long.
bool checkedMulAdd(long a, long b, long c, long* out)
{
    // The builtins return true on overflow, hence the inversions. c is taken by value, so a
    // running total can go in as c and come back through out. After false, *out is not to be used.
    long product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return false;
    return !__builtin_add_overflow(product, c, out);
}

// The least number of bytes a value of the inline form takes: four in the
// binary forms, one character in the text forms.
long leastValueBytes(char mode) { return mode == 2 || mode == 11 ? 4 : 1; }

// Whether the counts' values fit the bytes between the stream's position
// and the block's end.
bool countsFit(FileStream file, char mode, long vertexCount, long normalCount, long facetCount, long blockEnd)
{
    // Negative counts are refused first, since one could offset another in the sum below and make
    // it look small enough.
    if (vertexCount < 0 || normalCount < 0 || facetCount < 0) return false;
    long left = -1;
    if (blockEnd >= 0) {
        const long at = file != nullptr ? std::ftell(file) : -1;
        left = at >= 0 ? blockEnd - at : -1;
    }
    // Without a block end or a known position the limit is what is left of the stream.
    if (left < 0) left = FILEIO_BytesLeft(file);
    if (left < 0) return false;
    long values = 0;
    // Three values for each vertex and normal, eight for each facet. With 4 vertices, 1 normal and
    // 1 facet that is 12 + 3 + 8 = 23 values, or at least 92 bytes in mode 2.
    if (!checkedMulAdd(vertexCount, 3, 0, &values) || !checkedMulAdd(normalCount, 3, values, &values) ||
        !checkedMulAdd(facetCount, 8, values, &values))
        return false;
    long bytes = 0;
    if (!checkedMulAdd(values, leastValueBytes(mode), 0, &bytes)) return false;
    return bytes <= left;
}

void skipToBlockEnd(FileStream file, long blockEnd)
{
    // Leaves the stream where the next record starts, however far the reading got. With a negative
    // block end the position stays as it is.
    if (file != nullptr && blockEnd >= 0) std::fseek(file, blockEnd, SEEK_SET);
}

void negateNormals(DPt3D* normals, long count)
{
    for (long i = 0; i < count; ++i) {
        normals[i].x = -normals[i].x;
        normals[i].y = -normals[i].y;
        normals[i].z = -normals[i].z;
    }
}

}  // namespace

// Hands out one set of arrays for a mesh, a surface or a solid, and returns 1 only when there are
// facets. A surface or solid is faceted first when forced or when its list is empty; a missing
// list is not built without force. The faceting happens even if facets is null, though the call
// then returns 0.
short SURFU_GetFacetPtr(EntData* entity, FacetStruct** facets, long* vertexCount, long* facetCount,
                        long* normalCount, DPt3D** vertices, DPt3D** normals, short force)
{
    // Cleared before any test, so each early return leaves zero counts and null pointers.
    if (facets) *facets = nullptr;
    if (vertexCount) *vertexCount = 0;
    if (facetCount) *facetCount = 0;
    if (normalCount) *normalCount = 0;
    if (vertices) *vertices = nullptr;
    if (normals) *normals = nullptr;
    if (entity == nullptr) return 0;

    if (MeshClass* mesh = MESH_Cast(entity)) {
        // A mesh hands out its own arrays; nothing is faceted.
        if (mesh->NumFacets() <= 0 || mesh->Facets() == nullptr) return 0;
        // These pointers are into the mesh itself, so a change made through them changes the mesh.
        if (facets) *facets = mesh->Facets();
        if (vertexCount) *vertexCount = mesh->NumVertices();
        if (facetCount) *facetCount = mesh->NumFacets();
        if (normalCount) *normalCount = mesh->NumNormals();
        if (vertices) *vertices = mesh->Vertices();
        if (normals) *normals = mesh->Normals();
        return 1;
    }
    FaceListClass* list = nullptr;
    if (ASurfClass* surface = SURF_Cast(entity)) {
        list = surface->Facets();
        // Any non-zero force flag forces: callers pass 1 and 2.
        if (force != 0 || (list != nullptr && list->NumFaces() == 0)) {
            surface->Surf().facetState = 1;
            surface->CalcFacets();
            // Fetched again, because the list may have been replaced by the faceting.
            list = surface->Facets();
        }
    } else if (isSolid(entity)) {
        list = solidFaceList(entity);
        // The same rule as for a surface, but the work goes through a hook; while that is unset
        // the solid keeps the list it has.
        if ((force != 0 || (list != nullptr && list->NumFaces() == 0)) && SURF_Hooks().calcSolidFacets != nullptr) {
            SURF_Hooks().calcSolidFacets(entity);
            list = solidFaceList(entity);
        }
    } else {
        // A plane surface keeps no facets whatever the force flag; other
        // kinds have none.
        return 0;
    }
    if (facets == nullptr || list == nullptr) return 0;
    long nv = 0, nf = 0, nn = 0;
    DPt3D* v = nullptr;
    DPt3D* n = nullptr;
    FacetStruct* f = nullptr;
    list->GetFacetPtr(&nv, &nf, &nn, &v, &n, &f);
    // The results went into locals, so a list without facets leaves the caller's outputs at zero.
    if (nf <= 0) return 0;
    *facets = f;
    if (vertexCount) *vertexCount = nv;
    if (facetCount) *facetCount = nf;
    if (normalCount) *normalCount = nn;
    if (vertices) *vertices = v;
    if (normals) *normals = n;
    return 1;
}

// Adds one group member to a pair of longs, vertices first and facets second. It returns 1 for
// skipped members too. Members of 4 vertices and 2 facets, then 3 and 1, leave 7 and 3.
short group_CountFacets(EntData* member, void* totals)
{
    if (member == nullptr || totals == nullptr || member->m_flags.deleted != 0) return 1;
    long vertices = 0, facets = 0;
    SURFU_GetFacetCounts(member, &vertices, &facets);
    long* sums = static_cast<long*>(totals);
    sums[0] += vertices;
    sums[1] += facets;
    return 1;
}

// Counts without asking for the arrays. A solid is summed face by face from the list it has, and
// without a list it counts zero. A group is summed over its children, and a group inside a group
// comes back through here.
void SURFU_GetFacetCounts(EntData* entity, long* vertexCount, long* facetCount)
{
    long nv = 0, nf = 0;
    FaceListClass* list = nullptr;
    if (entity != nullptr) {
        if (ASurfClass* surface = SURF_Cast(entity)) {
            // The surface fills the caller's pointers itself, so the common ending below must not
            // run after it.
            surface->FacetTotals(vertexCount, facetCount);
            return;
        }
        if (MeshClass* mesh = MESH_Cast(entity)) {
            nv = mesh->NumVertices();
            nf = mesh->NumFacets();
        }
        if (isSolid(entity)) list = solidFaceList(entity);
        else if (entity->ClassType() == ENT_GROUP) {
            long sums[2] = {0, 0};
            LINK_ForEachChild(entity, LINK_GROUP, group_CountFacets, sums);
            nv = sums[0];
            nf = sums[1];
        }
    }
    if (list != nullptr) {
        const long faces = list->NumFaces();
        for (long i = 0; i < faces; ++i) {
            nv += list->NumVertsIndex(i);
            nf += list->NumFacetsIndex(i);
        }
    }
    if (vertexCount) *vertexCount = nv;
    if (facetCount) *facetCount = nf;
}

// Writes vertices, then normals, then facets, the order SURFU_ReadFacetData expects. The counts
// are not written here: the reader takes them as arguments, so the caller has to store them. The
// result is 1 even when there is nothing to write.
short SURFU_WriteFacetData(FileStream file, char mode, EntData* entity)
{
    long nv = 0, nf = 0;
    SURFU_GetFacetCounts(entity, &nv, &nf);
    if (nv == 0 && nf == 0) return 1;
    FacetStruct* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    long nn = 0;
    if (!SURFU_GetFacetPtr(entity, &facets, &nv, &nf, &nn, &vertices, &normals, 0)) return 1;
    for (long i = 0; i < nv; ++i) {
        FILEIO_write_float(file, mode, vertices[i].x);
        FILEIO_write_float(file, mode, vertices[i].y);
        FILEIO_write_float(file, mode, vertices[i].z);
    }
    for (long i = 0; i < nn; ++i) {
        FILEIO_write_float(file, mode, normals[i].x);
        FILEIO_write_float(file, mode, normals[i].y);
        FILEIO_write_float(file, mode, normals[i].z);
    }
    for (long i = 0; i < nf; ++i) {
        // Four vertex indices, then four normal indices, also for a triangle, whose fourth vertex
        // index is -1. The fixed eight values are what the reader and its size check count on.
        for (int c = 0; c < 4; ++c) FILEIO_write_long(file, mode, facets[i].vIndex[c]);
        for (int c = 0; c < 4; ++c) FILEIO_write_long(file, mode, facets[i].nIndex[c]);
    }
    return 1;
}

// Reads the arrays into fresh memory and hands them over only when all of them have passed the
// checks; from then on the caller owns three SafeMalloc blocks. On a failure the outputs stay
// null, and once the counts are known to be non-zero the stream is moved to the block end.
short SURFU_ReadFacetData(FileStream file, char mode, long vertexCount, long normalCount, long facetCount,
                          DPt3D** vertices, DPt3D** normals, FacetStruct** facets, long blockEnd)
{
    if (vertices) *vertices = nullptr;
    if (normals) *normals = nullptr;
    if (facets) *facets = nullptr;
    if (vertices == nullptr || normals == nullptr || facets == nullptr) return 0;
    // A single zero count is enough to return without facets, and the stream has not been moved.
    if (vertexCount == 0 || normalCount == 0 || facetCount == 0) return 0;
    // The counts come from the record, so they are held against the bytes present before memory is
    // asked for; a damaged count could otherwise request a huge block.
    if (file == nullptr || !countsFit(file, mode, vertexCount, normalCount, facetCount, blockEnd)) {
        MSGLOG_AddErrorMsg("Facet data: counts beyond the record", kSource, __LINE__);
        skipToBlockEnd(file, blockEnd);
        return 0;
    }
    long vBytes = 0, nBytes = 0, fBytes = 0;
    // Checked apart from the stored size, because a facet takes more room in memory than its eight
    // stored values: it also has flags and rayData.
    if (!checkedMulAdd(vertexCount, static_cast<long>(sizeof(DPt3D)), 0, &vBytes) ||
        !checkedMulAdd(normalCount, static_cast<long>(sizeof(DPt3D)), 0, &nBytes) ||
        !checkedMulAdd(facetCount, static_cast<long>(sizeof(FacetStruct)), 0, &fBytes)) {
        skipToBlockEnd(file, blockEnd);
        return 0;
    }
    auto* v = static_cast<DPt3D*>(SafeMalloc(vBytes, kFacetDataTag));
    auto* n = static_cast<DPt3D*>(SafeMalloc(nBytes, kFacetDataTag));
    auto* f = static_cast<FacetStruct*>(SafeMalloc(fBytes, kFacetDataTag));
    auto release = [&] {
        SafeFree(reinterpret_cast<long*>(v));
        SafeFree(reinterpret_cast<long*>(n));
        SafeFree(reinterpret_cast<long*>(f));
    };
    if (v == nullptr || n == nullptr || f == nullptr) {
        release();
        skipToBlockEnd(file, blockEnd);
        return 0;
    }
    for (long i = 0; i < vertexCount; ++i) {
        v[i].x = FILEIO_read_float(file, mode);
        v[i].y = FILEIO_read_float(file, mode);
        v[i].z = FILEIO_read_float(file, mode);
    }
    for (long i = 0; i < normalCount; ++i) {
        n[i].x = FILEIO_read_float(file, mode);
        n[i].y = FILEIO_read_float(file, mode);
        n[i].z = FILEIO_read_float(file, mode);
    }
    // The first bad facet stops the loop part way through the block, which is why the failure path
    // below has to move the stream.
    bool sound = true;
    for (long i = 0; i < facetCount && sound; ++i) {
        FacetStruct& facet = f[i];
        for (int c = 0; c < 4; ++c) facet.vIndex[c] = static_cast<int32_t>(FILEIO_read_long(file, mode));
        for (int c = 0; c < 4; ++c) facet.nIndex[c] = static_cast<int32_t>(FILEIO_read_long(file, mode));
        // These two fields are not in the record and must not keep whatever the new memory held.
        facet.flags = 0;
        facet.rayData = nullptr;
        // Three vertices can only make triangles, so the fourth corner is dropped whatever was
        // stored. This has to come before the range check: stored indices 0, 1, 2, 0 become 0, 1,
        // 2, -1.
        if (vertexCount == 3) facet.vIndex[3] = facet.nIndex[3] = -1;
        for (int c = 0; c < 4 && sound; ++c) {
            const bool optional = c == 3;
            const int32_t vi = facet.vIndex[c], ni = facet.nIndex[c];
            // The first three corners must name a vertex; only the fourth may be -1, which marks a
            // triangle. With 5 vertices, index 4 is the last one accepted.
            if (!(vi >= 0 && vi < vertexCount) && !(optional && vi == -1)) sound = false;
            // Unlike a vertex, a normal may be missing at any corner, given as -1.
            if (!(ni >= 0 && ni < normalCount) && ni != -1) sound = false;
        }
    }
    // Index checks alone are not enough, as values from a read that ran short could still fall in
    // range.
    if (!sound || ENT_ReadFellShort(file, mode)) {
        MSGLOG_AddErrorMsg("Facet data: damaged facets", kSource, __LINE__);
        release();
        skipToBlockEnd(file, blockEnd);
        return 0;
    }
    *vertices = v;
    *normals = n;
    *facets = f;
    return 1;
}

// Steps over what SURFU_ReadFacetData would read, keeping nothing. On false the stream is not
// moved to the block end, so that is left to the caller.
bool SURFU_SkipFacetData(FileStream file, char mode, long vertexCount, long normalCount, long facetCount,
                         long blockEnd)
{
    if (vertexCount == 0 && normalCount == 0 && facetCount == 0) return true;
    if (file == nullptr || !countsFit(file, mode, vertexCount, normalCount, facetCount, blockEnd)) return false;
    // Reads value by value because the text forms have no fixed width to seek over. The products
    // cannot overflow here, since countsFit has already formed the larger sum in a long.
    for (long i = 0; i < 3 * (vertexCount + normalCount); ++i) FILEIO_read_float(file, mode);
    for (long i = 0; i < 8 * facetCount; ++i) FILEIO_read_long(file, mode);
    return !ENT_ReadFellShort(file, mode);
}

// Reverses the corner order of each facet in place. Normal indices move with their vertices, so
// each corner keeps its normal; the normals themselves are not turned, which SURFU_ReverseFacetPtr
// does separately.
void FlipFacets(long count, FacetStruct* facets)
{
    if (facets == nullptr) return;
    for (long i = 0; i < count; ++i) {
        FacetStruct& f = facets[i];
        // A triangle 0, 1, 2, -1 becomes 2, 1, 0, -1 and a quad 0, 1, 2, 3 becomes 3, 2, 1, 0.
        // Using the quad's swaps on a triangle would put -1 in its first corner.
        if (f.vIndex[3] == -1) {
            std::swap(f.vIndex[0], f.vIndex[2]);
            std::swap(f.nIndex[0], f.nIndex[2]);
        } else {
            std::swap(f.vIndex[0], f.vIndex[3]);
            std::swap(f.vIndex[1], f.vIndex[2]);
            std::swap(f.nIndex[0], f.nIndex[3]);
            std::swap(f.nIndex[1], f.nIndex[2]);
        }
    }
}

// Turns an entity inside out by negating the normals and reversing the corner order. Both must go
// together, or the normals would disagree with the winding. The work is done in place, so a second
// call restores the first state.
void SURFU_ReverseFacetPtr(EntData* entity)
{
    if (entity == nullptr) return;
    if (MeshClass* mesh = MESH_Cast(entity)) {
        if (mesh->Normals() != nullptr) negateNormals(mesh->Normals(), mesh->NumNormals());
        FlipFacets(mesh->NumFacets(), mesh->Facets());
        // Told after both changes, so that whatever follows from the geometry is based on the
        // reversed facets.
        mesh->GeometryChanged();
        return;
    }
    FaceListClass* list = nullptr;
    if (ASurfClass* surface = SURF_Cast(entity)) {
        list = surface->Facets();
        // The cache was made from the facets as they were before the reversal. It is cleared even
        // when there turns out to be no list.
        surface->Surf().facetCache.Clear();
    } else if (isSolid(entity)) {
        list = solidFaceList(entity);
        const FacetDrawHooks& h = RND_FacetHooks();
        if (FacetCache* cache = h.cache != nullptr ? h.cache(entity) : nullptr) cache->Clear();
    }
    if (list == nullptr) return;
    // Goes over the normals of each face once and not by way of the facets, since a normal shared
    // by several facets would otherwise be negated more than once.
    for (long i = 0; i < list->NumFaces(); ++i) {
        negateNormals(list->NormPtrIndex(i), list->NumNormsIndex(i));
        FlipFacets(list->NumFacetsIndex(i), list->FacePtrIndex(i));
    }
}

// Writes the facet set as text in debug builds; with NDEBUG defined it does nothing and returns 0.
short SURFU_DebugFacetData(EntData* entity)
{
#ifdef NDEBUG
    (void)entity;
    return 0;
#else
    FacetStruct* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    // The result is not tested: on failure the counts are zero, the loops below do not run and
    // only the heading is written.
    SURFU_GetFacetPtr(entity, &facets, &nv, &nf, &nn, &vertices, &normals, 0);
    // The private temporary folder: a fixed name anywhere shared could be
    // anyone's file.
    const std::string path = FILE_BuildUserTempFile("facet.debug");
    // Opening with "w" replaces the dump of an earlier call, so the file holds one entity at a
    // time.
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return 0;
    std::fprintf(out, "numvertex, numfacets, numnormals %ld %ld %ld\n", nv, nf, nn);
    for (long i = 0; i < nv; ++i) std::fprintf(out, "%lf %lf %lf \n", vertices[i].x, vertices[i].y, vertices[i].z);
    for (long i = 0; i < nn; ++i) std::fprintf(out, "%lf %lf %lf \n", normals[i].x, normals[i].y, normals[i].z);
    for (long i = 0; i < nf; ++i) {
        const FacetStruct& f = facets[i];
        std::fprintf(out, "%ld %ld %ld %ld \n", long(f.vIndex[0]), long(f.vIndex[1]), long(f.vIndex[2]), long(f.vIndex[3]));
        std::fprintf(out, "%ld %ld %ld %ld \n", long(f.nIndex[0]), long(f.nIndex[1]), long(f.nIndex[2]), long(f.nIndex[3]));
    }
    std::fclose(out);
    return 1;
#endif
}
