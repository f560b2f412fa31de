// The mesh entity: construction, filling its arrays (facets appended one at
// a time grow them geometrically), its document record and its undo data.
#include "entities/surfaces/mesh.h"

#include <algorithm>
#include <cstring>

#include "base/assertion.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/safe_memory.h"
#include "base/math/vector_geometry.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/face_list.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"
#include "entities/surfaces/facet_data.h"

namespace {

const char* const kSource = "mesh.cpp";
constexpr long kMeshTag = 0x4d455348;  // "MESH"
// Written ahead of the fields by WriteOther and demanded by ReadOther. Changing which fields are
// stored, or their order, needs a new number here, or records already saved would be read into the
// wrong members.
constexpr short kRecordVersion = 1;
// The least growth of an array that facets are appended to, in bytes.
constexpr long kGrowthStep = 0x3000;

void freeBlock(void* block) { SafeFree(static_cast<long*>(block)); }

// A copy of n entries of `size` bytes, or null (also for n <= 0).
void* copyBlock(const void* from, long n, long size)
{
    if (from == nullptr || n <= 0) return nullptr;
    long bytes = 0;
    // The product is checked before allocating, because a wrapped size would give a block smaller
    // than the entries it must hold. Null can therefore mean nothing to copy, an overflow or no
    // memory; saveMeshData tells these apart by looking at the source again.
    if (__builtin_mul_overflow(n, size, &bytes)) return nullptr;
    void* to = SafeMalloc(bytes, kMeshTag);
    if (to != nullptr) std::memcpy(to, from, static_cast<size_t>(bytes));
    return to;
}

// Room for n points in `array` (an array of fewer is replaced by one of
// exactly n, whose size goes into `bytes`), the points stored when given.
short assignPoints(DPt3D** array, long* bytes, long* count, const Pt3D* points, long n)
{
    if (n < 1) return 0;
    // Room is judged by the entry count, not by the bytes allocated. An array of 8 cut to 3 keeps
    // its block, but a later request for 5 allocates anew. The new block is obtained before the
    // old one is freed, so a failure leaves the array and its count as they were.
    if (*array == nullptr || *count < n) {
        long need = 0;
        if (__builtin_mul_overflow(n, static_cast<long>(sizeof(DPt3D)), &need)) return 0;
        auto* fresh = static_cast<DPt3D*>(SafeMalloc(need, kMeshTag));
        if (fresh == nullptr) return 0;
        freeBlock(*array);
        *array = fresh;
        *bytes = need;
    }
    *count = n;
    // Without points, a reused array keeps its old values and a fresh one is not filled here, so
    // the caller has to write the n entries itself.
    if (points != nullptr)
        for (long i = 0; i < n; ++i) (*array)[i] = DPt3D(points[i]);
    return 1;
}

bool transparentByDefault()
{
    return prefs != nullptr && prefs->displayGroup != nullptr && prefs->displayGroup->GetTransparentByDefault(ENT_MESH);
}

// The scratch record through which the undo data is assembled; it owns
// nothing between calls.
MeshStruct data;

}  // namespace

MeshClass* MESH_Cast(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.type != ENT_MESH) return nullptr;
    // The type byte alone is not enough: an entity that carries the mesh type but is no MeshClass
    // object also gives null.
    return dynamic_cast<MeshClass*>(entity);
}

// ---------------------------------------------------------------- construction

MeshClass::MeshClass() { defaultSettings(); }

MeshClass::MeshClass(const Pt3D* nodes, long count, const Pt3D* normal)
{
    defaultSettings();
    if (nodes == nullptr || normal == nullptr || (count != 3 && count != 4)) return;
    // The nodes are kept twice: as the entity's own points, and below as the vertices the facet
    // refers to.
    AssignPts(nodes, count);
    const Pt3D normals[4] = {*normal, *normal, *normal, *normal};
    if (!AssignVertex(nodes, count) || !AssignNormals(normals, count)) return;
    FacetStruct facet{};
    // An index of -1 marks the missing fourth corner. Three nodes give vertex indices 0, 1, 2, -1
    // and normal indices 0, 0, 0, -1; four give 0, 1, 2, 3 and 0, 0, 0, 0.
    for (int c = 0; c < 4; ++c) {
        facet.vIndex[c] = c < count ? c : -1;
        facet.nIndex[c] = c < 3 ? 0 : (count == 4 ? 0 : -1);
    }
    AssignFacets(&facet, 1);
    Regen();
}

MeshClass::MeshClass(const Pt3D* nodes, long count)
{
    defaultSettings();
    if (nodes == nullptr || (count != 3 && count != 4)) return;
    AssignPts(nodes, count);
    const Pt3D n = V3TriNormal(nodes[0], nodes[1], nodes[2]);
    const Pt3D normals[4] = {n, n, n, n};
    if (!AssignVertex(nodes, count) || !AssignNormals(normals, count)) return;
    FacetStruct facet{};
    for (int c = 0; c < 4; ++c) facet.vIndex[c] = c < count ? c : -1;
    facet.nIndex[0] = 0, facet.nIndex[1] = 1, facet.nIndex[2] = 2;
    // The stored normals are all the same vector, so index 0 gives the fourth corner the right
    // direction.
    facet.nIndex[3] = count == 4 ? 0 : -1;
    AssignFacets(&facet, 1);
    Regen();
}

MeshClass::MeshClass(const FacetStruct* facets, long numFacets, const DPt3D* vertices, long numVertices,
                     const DPt3D* normals, long numNormals)
{
    defaultSettings();
    if (facets == nullptr || vertices == nullptr || normals == nullptr || numFacets <= 0 || numVertices <= 0 ||
        numNormals <= 0)
        return;
    auto* v = static_cast<DPt3D*>(copyBlock(vertices, numVertices, sizeof(DPt3D)));
    auto* n = static_cast<DPt3D*>(copyBlock(normals, numNormals, sizeof(DPt3D)));
    // Both copies must exist before the block is touched, so a failure leaves an empty mesh and
    // not one with vertices but no normals.
    if (v == nullptr || n == nullptr) {
        freeBlock(v);
        freeBlock(n);
        return;
    }
    m_mesh.vertices = v;
    m_mesh.numVertices = numVertices;
    // This product cannot overflow, since copyBlock has already checked the same one.
    m_vertexBytes = numVertices * static_cast<long>(sizeof(DPt3D));
    m_mesh.normals = n;
    m_mesh.numNormals = numNormals;
    m_normalBytes = numNormals * static_cast<long>(sizeof(DPt3D));
    AssignFacets(facets, numFacets);
    Regen();
}

MeshClass::~MeshClass()
{
    freeArrays();
    // freeArrays leaves the render primitive alone, so it has to be released here as well.
    GeometryChanged();
}

void MeshClass::defaultSettings()
{
    m_flags.type = ENT_MESH;
    m_flags.SetSubType(MESH_NODES);
    m_flags.shown = 1;
    m_flags.pen.ShowArrowStart(0);
    m_flags.pen.ShowArrowEnd(0);
    m_freshArrays = 1;
    // The block is overwritten without freeing its arrays, so this is meant for a mesh that owns
    // none yet; the constructors call it before filling anything.
    m_mesh = MeshStruct{};
    m_transparent = transparentByDefault() ? 1 : 0;
}

void MeshClass::freeArrays()
{
    // The ray data is one block held by the first facet. It must go before the facet array that
    // holds its pointer, and facets[0] may be looked at only when there is a facet.
    if (m_mesh.facets != nullptr && m_mesh.numFacets > 0 && m_mesh.facets[0].rayData != nullptr) {
        freeBlock(m_mesh.facets[0].rayData);
        m_mesh.facets[0].rayData = nullptr;
    }
    freeBlock(m_mesh.vertices);
    freeBlock(m_mesh.normals);
    freeBlock(m_mesh.facets);
    m_mesh.vertices = m_mesh.normals = nullptr;
    m_mesh.facets = nullptr;
    // The three counts are not reset. A caller that goes on using the mesh must set them or
    // replace the whole block, as ReadOther and AdoptBlock do.
    m_vertexBytes = m_normalBytes = m_facetBytes = 0;
}

void MeshClass::GeometryChanged()
{
    m_cache.Clear();
    m_faceList.reset();
    // Clearing the pointer keeps a second call, such as the one from the destructor, from
    // destroying the same primitive twice.
    if (m_mesh.renderPrim != nullptr) {
        if (ENT_Hooks().destroyRenderPrimitive != nullptr) ENT_Hooks().destroyRenderPrimitive(m_mesh.renderPrim);
        m_mesh.renderPrim = nullptr;
    }
}

void MeshClass::AdoptBlock(const MeshStruct& block)
{
    // Both calls must come before the assignment, which overwrites the old array pointers and the
    // old primitive. For the same reason the argument must not be this mesh's own block: its
    // arrays would be freed first.
    freeArrays();
    GeometryChanged();
    m_mesh = block;
    m_mesh.renderPrim = nullptr;
    // The sizes are derived from the counts, so the arrays handed over must hold at least that
    // many entries.
    m_vertexBytes = m_mesh.numVertices * static_cast<long>(sizeof(DPt3D));
    m_normalBytes = m_mesh.numNormals * static_cast<long>(sizeof(DPt3D));
    m_facetBytes = m_mesh.numFacets * static_cast<long>(sizeof(FacetStruct));
}

// ---------------------------------------------------------------- filling

short MeshClass::AssignVertex(const Pt3D* points, long n)
{
    const short done = assignPoints(&m_mesh.vertices, &m_vertexBytes, &m_mesh.numVertices, points, n);
    if (done) GeometryChanged();
    return done;
}

short MeshClass::AssignNormals(const Pt3D* points, long n)
{
    const short done = assignPoints(&m_mesh.normals, &m_normalBytes, &m_mesh.numNormals, points, n);
    if (done) GeometryChanged();
    return done;
}

short MeshClass::AssignFacets(const FacetStruct* facets, long n)
{
    // An empty request counts as success and keeps the present facets, so it cannot be used to
    // clear them; AssignVertex and AssignNormals return 0 for n < 1 instead.
    if (facets == nullptr || n <= 0) return 1;
    if (m_mesh.facets == nullptr || m_mesh.numFacets < n) {
        long need = 0;
        if (__builtin_mul_overflow(n, static_cast<long>(sizeof(FacetStruct)), &need)) return 0;
        auto* fresh = static_cast<FacetStruct*>(SafeMalloc(need, kMeshTag));
        if (fresh == nullptr) return 0;
        if (m_mesh.facets != nullptr && m_mesh.numFacets > 0) freeBlock(m_mesh.facets[0].rayData);
        freeBlock(m_mesh.facets);
        m_mesh.facets = fresh;
        m_facetBytes = need;
    } else if (m_mesh.numFacets > 0 && m_mesh.facets[0].rayData != nullptr) {
        freeBlock(m_mesh.facets[0].rayData);
    }
    // The source may be the mesh's own array.
    if (facets != m_mesh.facets) std::memmove(m_mesh.facets, facets, static_cast<size_t>(n) * sizeof(FacetStruct));
    // The copied entries may carry the ray data pointer of their source. Keeping it would leave
    // two owners for one block, and both would free it.
    for (long i = 0; i < n; ++i) m_mesh.facets[i].rayData = nullptr;
    m_mesh.numFacets = n;
    GeometryChanged();
    return 1;
}

bool MeshClass::grow(void** array, long* bytes, long needed)
{
    // A fresh array may be exactly full, so its size is taken as the need. The strict comparison
    // below then fails and the array is really enlarged.
    if (m_freshArrays == 1) *bytes = needed;
    if (needed < *bytes && *array != nullptr) return true;
    // Doubling keeps appending linear; the first step leaves 12,288 bytes
    // beyond the need.
    long room = std::max(*bytes + kGrowthStep, needed + kGrowthStep);
    // With 12,324 bytes recorded and 12,348 needed, the candidates are 24,612, 24,636 and 24,648,
    // and the doubled size wins. A first facet needing 36 bytes gets 36 + 12,288 = 12,324.
    if (*array != nullptr && m_freshArrays != 1) room = std::max(room, 2 * *bytes);
    void* fresh = SafeRealloc(static_cast<long*>(*array), room, kMeshTag);
    if (fresh == nullptr) return false;
    *array = fresh;
    *bytes = room;
    return true;
}

short MeshClass::AddFacet(long count, const Pt3D* points, long hint)
{
    if (points == nullptr || (count != 3 && count != 4)) return 0;
    // The hint counts only while there are no vertices; later calls may pass it again without
    // effect.
    if (hint > 0 && m_mesh.numVertices == 0 && m_mesh.vertices == nullptr) {
        long vBytes = 0, fBytes = 0;
        // 48 bytes a facet is room for four corners of three 4-byte floats, so a mesh of triangles
        // uses three quarters of it.
        if (__builtin_mul_overflow(hint, 48L, &vBytes) ||
            __builtin_mul_overflow(hint, static_cast<long>(sizeof(FacetStruct)), &fBytes))
            return 0;
        auto* v = static_cast<DPt3D*>(SafeMalloc(vBytes, kMeshTag));
        auto* n = static_cast<DPt3D*>(SafeMalloc(vBytes, kMeshTag));
        auto* f = static_cast<FacetStruct*>(SafeMalloc(fBytes, kMeshTag));
        if (v == nullptr || n == nullptr || f == nullptr) {
            freeBlock(v), freeBlock(n), freeBlock(f);
            return 0;
        }
        freeBlock(m_mesh.normals);
        freeBlock(m_mesh.facets);
        m_mesh.vertices = v, m_mesh.normals = n, m_mesh.facets = f;
        m_vertexBytes = m_normalBytes = vBytes;
        m_facetBytes = fBytes;
        // Were the flag still 1, grow would replace the reserved sizes by the need of the first
        // facet and reallocate at once.
        m_freshArrays = 0;
    }
    const long pointSize = static_cast<long>(sizeof(DPt3D));
    const long facetSize = static_cast<long>(sizeof(FacetStruct));
    // All three arrays get their room before any entry is written. The flag must keep its value
    // across the three calls, because grow reads it for each array; it is cleared afterwards.
    const bool grown = grow(reinterpret_cast<void**>(&m_mesh.vertices), &m_vertexBytes,
                            (m_mesh.numVertices + count) * pointSize) &&
                       grow(reinterpret_cast<void**>(&m_mesh.normals), &m_normalBytes,
                            (m_mesh.numNormals + count) * pointSize) &&
                       grow(reinterpret_cast<void**>(&m_mesh.facets), &m_facetBytes,
                            (m_mesh.numFacets + 1) * facetSize);
    if (!grown) {
        m_freshArrays = 0;
        return 0;
    }
    const long firstVertex = m_mesh.numVertices, firstNormal = m_mesh.numNormals;
    for (long i = 0; i < count; ++i) m_mesh.vertices[firstVertex + i] = DPt3D(points[i]);
    // A quadrilateral's normal is computed from all four corners, so it need not equal that of its
    // first three.
    const Pt3D normal = count == 4 ? V3QuadNormal(points[0], points[1], points[2], points[3])
                                   : V3TriNormal(points[0], points[1], points[2]);
    for (long i = 0; i < count; ++i) m_mesh.normals[firstNormal + i] = DPt3D(normal);
    FacetStruct& facet = m_mesh.facets[m_mesh.numFacets];
    facet = FacetStruct{};
    // Corners are never shared with earlier facets: after one triangle in an empty mesh, a
    // quadrilateral gets indices 3, 4, 5, 6. Vertices and normals start from separate counts,
    // which may differ in a mesh filled by other means.
    for (int c = 0; c < 4; ++c) {
        facet.vIndex[c] = c < count ? static_cast<int32_t>(firstVertex + c) : -1;
        facet.nIndex[c] = c < count ? static_cast<int32_t>(firstNormal + c) : -1;
    }
    m_mesh.numVertices += count;
    m_mesh.numNormals += count;
    m_mesh.numFacets += 1;
    m_freshArrays = 0;
    // While facets are appended in a run there is usually nothing cached, and the test saves the
    // clearing for each of them.
    if (!m_cache.vertices.empty() || m_faceList != nullptr || m_mesh.renderPrim != nullptr) GeometryChanged();
    return 1;
}

short MeshClass::AddFacet(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3)
{
    const Pt3D first[3] = {p0, p1, p2};
    short result = AddFacet(3, first, 0);
    // A fourth point closer than 1e-4 to the first would give a triangle without area. Starting
    // the second one at p2 keeps the winding of the first.
    if ((p3 - p0).length() >= 1e-4) {
        const Pt3D second[3] = {p2, p3, p0};
        result = AddFacet(3, second, 0);
    }
    return result;
}

FaceListClass* MeshClass::GetFaceList()
{
    // The pointer returned stays valid until GeometryChanged drops the list, so callers should ask
    // again after any edit.
    if (m_faceList != nullptr) return m_faceList.get();
    if (m_mesh.vertices == nullptr || m_mesh.facets == nullptr || m_mesh.numFacets <= 0) return nullptr;
    auto list = std::make_unique<FaceListClass>();
    list->Init(1, m_mesh.numVertices, m_mesh.numNormals, m_mesh.numFacets);
    for (long i = 0; i < m_mesh.numVertices; ++i) list->AddVertex(1, &m_mesh.vertices[i]);
    for (long i = 0; i < m_mesh.numNormals && m_mesh.normals != nullptr; ++i) list->AddNormal(1, &m_mesh.normals[i]);
    for (long i = 0; i < m_mesh.numFacets; ++i) {
        const FacetStruct& f = m_mesh.facets[i];
        // The indices go over unchanged, -1 included, which is why the vertices and normals above
        // must be added in array order.
        list->AddFacet(1, f.vIndex[0], f.vIndex[1], f.vIndex[2], f.vIndex[3], f.nIndex[0], f.nIndex[1], f.nIndex[2],
                       f.nIndex[3]);
    }
    m_faceList = std::move(list);
    return m_faceList.get();
}

// ---------------------------------------------------------------- record

short MeshClass::WriteOther(FileStream file, char kind, short)
{
    // The position is taken before the first field and handed to FILEIO_SetDataSize after the
    // last, so everything written in between belongs to the record.
    const long position = FILEIO_GetDataPos(file, kind);
    const MeshStruct& m = m_mesh;
    FILEIO_write_short(file, kind, kRecordVersion);
    // ReadOther takes these fields in exactly this order. The counts precede the arrays because
    // the reader needs them to check and size what follows.
    FILEIO_write_long(file, kind, m.numVertices);
    FILEIO_write_long(file, kind, m.numNormals);
    FILEIO_write_long(file, kind, m.numFacets);
    FILEIO_write_char(file, kind, m.reversed);
    FILEIO_write_short(file, kind, m.meshMode);
    for (short s : m.reservedShort) FILEIO_write_short(file, kind, s);
    m.extrudeVector.Write(file, kind);
    m.reservedPoint.Write(file, kind);
    FILEIO_write_double(file, kind, m.gridRows);
    FILEIO_write_double(file, kind, m.density);
    for (double d : m.reservedDouble) FILEIO_write_double(file, kind, d);
    FILEIO_write_char(file, kind, m.reservedByte);
    SURFU_WriteFacetData(file, kind, this);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short MeshClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Mesh", kSource, kRecordVersion, kRecordVersion,
                                                &version)) {
        if (status == ENT_IO_SKIPPED) {
            // A record of another version leaves the mesh empty.
            freeArrays();
            GeometryChanged();
            m_mesh.numVertices = m_mesh.numNormals = m_mesh.numFacets = 0;
        }
        return status;
    }
    // The fields go into a local block first, so a record that ends too early fails with the mesh
    // still as it was.
    MeshStruct m;
    m.numVertices = FILEIO_read_long(file, kind);
    m.numNormals = FILEIO_read_long(file, kind);
    m.numFacets = FILEIO_read_long(file, kind);
    m.reversed = FILEIO_read_char(file, kind);
    m.meshMode = FILEIO_read_short(file, kind);
    for (short& s : m.reservedShort) s = FILEIO_read_short(file, kind);
    m.extrudeVector.Read(file, kind);
    m.reservedPoint.Read(file, kind);
    m.gridRows = FILEIO_read_double(file, kind);
    m.density = FILEIO_read_double(file, kind);
    for (double& d : m.reservedDouble) d = FILEIO_read_double(file, kind);
    m.reservedByte = FILEIO_read_char(file, kind);
    if (ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("Mesh: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // The old arrays are released before the new ones are read, so both never occupy memory
    // together. From here on the previous contents are gone, even if the facet data turns out
    // damaged.
    freeArrays();
    GeometryChanged();
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    FacetStruct* facets = nullptr;
    // The counts and every index are checked against the block and the
    // counts; a damaged facet block leaves the mesh without facets.
    const bool any = m.numVertices != 0 || m.numNormals != 0 || m.numFacets != 0;
    if (!any || !SURFU_ReadFacetData(file, kind, m.numVertices, m.numNormals, m.numFacets, &vertices, &normals,
                                     &facets, block.sized ? block.End() : -1)) {
        m.numVertices = m.numNormals = m.numFacets = 0;
    }
    m.vertices = vertices;
    m.normals = normals;
    m.facets = facets;
    AdoptBlock(m);
    // The arrays just read count as fresh, so the next AddFacet enlarges them from their need.
    m_freshArrays = 1;
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}

// ---------------------------------------------------------------- undo

namespace {

// The mesh's block with copies of its arrays, in the scratch record; false
// (nothing to record) when a copy cannot be had.
bool saveMeshData(MeshClass* mesh)
{
    MeshStruct& m = mesh->Data();
    // The facets are copied byte for byte, so a ray data pointer left in place would end up in
    // both the mesh and the record.
    if (m.facets != nullptr && m.numFacets > 0 && m.facets[0].rayData != nullptr) {
        freeBlock(m.facets[0].rayData);
        m.facets[0].rayData = nullptr;
    }
    data = m;
    // The assignment above copied the mesh's own pointers. They are cleared at once so that a
    // failed copy cannot leave the scratch record pointing at arrays the mesh owns.
    data.normals = data.vertices = nullptr;
    data.facets = nullptr;
    data.renderPrim = nullptr;
    auto* n = static_cast<DPt3D*>(copyBlock(m.normals, m.numNormals, sizeof(DPt3D)));
    auto* v = static_cast<DPt3D*>(copyBlock(m.vertices, m.numVertices, sizeof(DPt3D)));
    auto* f = static_cast<FacetStruct*>(copyBlock(m.facets, m.numFacets, sizeof(FacetStruct)));
    // A null copy is a failure only where the mesh had something to copy; an empty array is
    // recorded as null.
    if ((m.numNormals > 0 && m.normals != nullptr && n == nullptr) ||
        (m.numVertices > 0 && m.vertices != nullptr && v == nullptr) ||
        (m.numFacets > 0 && m.facets != nullptr && f == nullptr)) {
        freeBlock(n), freeBlock(v), freeBlock(f);
        return false;
    }
    data.normals = n, data.vertices = v, data.facets = f;
    return true;
}

void recordMeshData(MeshClass* mesh)
{
    if (undo == nullptr || !saveMeshData(mesh)) return;
    // If the undo list refuses the record, nobody else would release the copies, so they are freed
    // here.
    if (!undo->SaveMiscData(mesh, reinterpret_cast<long*>(&data), static_cast<long>(sizeof data), &RestoreMeshData,
                            &FreeMeshData))
        FreeMeshData(mesh, reinterpret_cast<long*>(&data), static_cast<long>(sizeof data));
    // The undo list holds its own copy of the record, the arrays with it.
    data = MeshStruct{};
}

}  // namespace

short RestoreMeshData(EntData* entity, long* record, long length)
{
    MeshClass* mesh = MESH_Cast(entity);
    if (mesh == nullptr || record == nullptr || length < static_cast<long>(sizeof(MeshStruct))) return 0;
    MeshStruct saved;
    // The record arrives as plain longs, so it is copied into a real MeshStruct instead of being
    // read through a cast pointer.
    std::memcpy(static_cast<void*>(&saved), record, sizeof saved);
    // The arrays now belong to the mesh; the record keeps none.
    MeshStruct emptied = saved;
    emptied.normals = emptied.vertices = nullptr;
    emptied.facets = nullptr;
    // The record is emptied so that a later FreeMeshData on it cannot free arrays the mesh is
    // using.
    std::memcpy(record, static_cast<const void*>(&emptied), sizeof emptied);
    // The arrays the mesh held until now are freed here, not moved into the record.
    mesh->AdoptBlock(saved);
    return 1;
}

void FreeMeshData(EntData*, long* record, long length)
{
    if (record == nullptr || length < static_cast<long>(sizeof(MeshStruct))) return;
    MeshStruct saved;
    std::memcpy(static_cast<void*>(&saved), record, sizeof saved);
    freeBlock(saved.normals);
    freeBlock(saved.vertices);
    freeBlock(saved.facets);
    saved.normals = saved.vertices = nullptr;
    saved.facets = nullptr;
    // Writing the nulls back keeps a later call on the same record from meeting pointers already
    // freed.
    std::memcpy(record, static_cast<const void*>(&saved), sizeof saved);
}

void MeshClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // Both limits are exclusive: the two named values themselves are rejected.
    if (!(UNDO_MIN_ACTION_TYPE < action && action < UNDO_MAX_ACTION_TYPE)) {
        QOZ_AssertionFailed("cad_entities/core/mesh", 327, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    if (undo == nullptr) return;
    switch (action) {
    // The entity's points and the mesh arrays are stored separately, so this action and
    // UNDO_MISC_DATA record both; restoring one alone could leave nodes and facets out of step.
    case UNDO_PTS:
        undo->SavePts(this);
        recordMeshData(this);
        break;
    case UNDO_FLAGS: undo->SaveFlags(this); break;
    case UNDO_REMOVE: undo->RemoveEnt(this, flag); break;
    case UNDO_FLAG: undo->SaveWhichFlag(this, flag); break;
    case UNDO_MISC_DATA:
        recordMeshData(this);
        undo->SavePts(this);
        break;
    default: break;
    }
}
