// Face lists: faces with their own vertex, normal and facet lists, lookups
// by id and by index, the merged view, the single-face form and the record.
#include "entities/core/face_list.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "base/msglog.h"
#include "base/safe_memory.h"
#include "entities/core/pen.h"
#include "entities/core/read_checks.h"

namespace {

// The source name that goes into the message log with each damage message of these readers.
constexpr const char* kSource = "entities/core/face_list";

// Decides how countFits is fed: for kinds 2 and 11 values are taken at their binary size, for
// other kinds at the least a text value needs.
bool isBinaryKind(char kind)
{
    return kind == 2 || kind == 11;
}

// The fewest bytes a stored value takes: its binary size, or a digit and a
// separator in the text form.
long valueBytes(char kind, long binaryBytes)
{
    return isBinaryKind(kind) ? binaryBytes : 2;
}

// Checks a count read from a file before memory is set aside for it. With 120 bytes left and 12
// per point, 10 points pass and 11 do not. The division avoids the overflow that multiplying a
// huge count could cause. A negative number of bytes left sets no limit, so the count then passes
// and later short-read checks must catch the damage.
bool countFits(FileStream file, long count, long bytesPerElement)
{
    if (count < 0) return false;
    const long left = FILEIO_BytesLeft(file);
    return left < 0 || count <= left / bytesPerElement;
}

// A list's growth step from an expected count: at least 1, never negative
// (a negative step means growth in proportion to the count).
long growthStep(long expected)
{
    // A positive count passes through and anything else becomes 0, so that newList hands no
    // negative step on to qozList.
    return expected > 0 ? expected : 0;
}

// The list starts empty: `expected` sets the growth step and adds no elements.
std::unique_ptr<qozList> newList(long elementSize, long expected)
{
    return std::make_unique<qozList>(elementSize, growthStep(expected));
}

void logDamage(const char* text)
{
    MSGLOG_AddErrorMsg(text, kSource, -1);
}

bool indexFits(int32_t index, long count)
{
    // The lower bound matters as much as the upper one, since the stored indices are signed and -1
    // is in use as a marker.
    return index >= 0 && index < count;
}

// A facet read from a file must name vertices of its face (the fourth may be
// -1, a triangle) and normals of its face or -1 (none).
bool facetFits(const FacetStruct& f, long nVerts, long nNorms)
{
    // The first three corners have no way to be missing. With 4 vertices {0, 1, 2, -1} passes and
    // {0, 1, 4, -1} is refused.
    for (int i = 0; i < 3; ++i)
        if (!indexFits(f.vIndex[i], nVerts)) return false;
    if (f.vIndex[3] != -1 && !indexFits(f.vIndex[3], nVerts)) return false;
    // Any of the four normals may be -1, so a face without normals is accepted as long as its
    // facets name none.
    for (int i = 0; i < 4; ++i)
        if (f.nIndex[i] != -1 && !indexFits(f.nIndex[i], nNorms)) return false;
    return true;
}

} // namespace

// One face.

PerFaceInfo::PerFaceInfo() = default;

// A deep copy: lists and extents are duplicated, so both faces can change or die on their own. Id
// and colour are taken over, the work blocks are not.
PerFaceInfo::PerFaceInfo(const PerFaceInfo& other) : faceId(other.faceId), colour(other.colour)
{
    if (other.m_verts != nullptr) m_verts = std::make_unique<qozList>(*other.m_verts);
    if (other.m_norms != nullptr) m_norms = std::make_unique<qozList>(*other.m_norms);
    if (other.m_facets != nullptr) {
        m_facets = std::make_unique<qozList>(*other.m_facets);
        // The ray boxes belong to the source; a shared block would be freed twice.
        FacetStruct* facets = Facets();
        for (long i = 0; i < NumFacets(); ++i)
            facets[i].rayData = nullptr;
    }
    if (other.m_extents != nullptr) m_extents = std::make_unique<ExtentStruct>(*other.m_extents);
}

// The blocks are freed in the body, while the members still live: the ray data is reached through
// the facet list, which is destroyed after it.
PerFaceInfo::~PerFaceInfo()
{
    faceId = -1;
    releaseBlocks();
}

// Frees the work blocks and the ray data, which is one block held through the first facet. It must
// therefore run before the facet list is emptied or replaced, as Init does. The pointers are
// cleared so that a later call, from Init or the destructor, does not free the same block again.
void PerFaceInfo::releaseBlocks()
{
    for (void*& block : workBlock) {
        SafeFree(static_cast<long*>(block));
        block = nullptr;
    }
    if (FacetStruct* facets = Facets()) {
        SafeFree(reinterpret_cast<long*>(facets[0].rayData));
        facets[0].rayData = nullptr;
    }
}

// Makes the face empty under the given id. Colour and extents keep their values.
void PerFaceInfo::Init(long id, long nVerts, long nNorms, long nFacets)
{
    // A face with id -1 or with a list missing gets three new lists, with the expected counts as
    // growth steps. Otherwise the lists are emptied and used again, and the expected counts have
    // no effect.
    if (faceId == -1 || m_verts == nullptr || m_norms == nullptr || m_facets == nullptr) {
        releaseBlocks();
        m_verts = newList(sizeof(DPt3D), nVerts);
        m_norms = newList(sizeof(DPt3D), nNorms);
        m_facets = newList(sizeof(FacetStruct), nFacets);
    } else {
        releaseBlocks();
        m_verts->Reset();
        m_norms->Reset();
        m_facets->Reset();
    }
    faceId = static_cast<int32_t>(id);
}

// Returns the index of the new vertex for use in a facet's vIndex. 0 also comes back when there is
// no list or the add failed, so callers that must know compare NumVertex before and after.
long PerFaceInfo::AddVertex(const DPt3D& p)
{
    long index = 0;
    if (m_verts != nullptr && !m_verts->Add(&p, &index)) index = 0;
    return index;
}

// Works like AddVertex, for the index that goes into nIndex.
long PerFaceInfo::AddNormal(const DPt3D& n)
{
    long index = 0;
    if (m_norms != nullptr && !m_norms->Add(&n, &index)) index = 0;
    return index;
}

// Stores the facet as given. Its indices are not compared with the face's lists here, so the
// vertices and normals it names are up to the caller.
void PerFaceInfo::AddFacet(const FacetStruct* facet)
{
    if (m_facets != nullptr && facet != nullptr) m_facets->Add(facet);
}

// The box is allocated on first use and overwritten later. A null argument keeps the box there
// was, and a failed allocation leaves the face without one.
void PerFaceInfo::SetExtents(const ExtentStruct* e)
{
    if (e == nullptr) return;
    if (m_extents == nullptr) m_extents.reset(new (std::nothrow) ExtentStruct());
    if (m_extents != nullptr) *m_extents = *e;
}

// Writes version, id, colour, four presence words, then each list that exists as a count and its
// elements. Read takes them back in this same order, so the two must change together. Extents,
// work blocks and ray data are not stored.
short PerFaceInfo::Write(FileStream file, char kind) const
{
    if (file == nullptr) return 0;
    FILEIO_write_start(file, kind, "PerFaceInfo");
    FILEIO_write_short(file, kind, 1);
    FILEIO_write_long(file, kind, faceId);
    RGB8_Write(colour, file, kind);
    FILEIO_write_pointer(file, kind, m_verts != nullptr ? 1 : 0);
    FILEIO_write_pointer(file, kind, m_norms != nullptr ? 1 : 0);
    FILEIO_write_pointer(file, kind, m_facets != nullptr ? 1 : 0);
    // The fourth word is fixed at 0, and Read takes it in and drops it; left out, the values after
    // it would shift by one.
    FILEIO_write_pointer(file, kind, 0);
    if (m_verts != nullptr) {
        // An empty list still writes its count of 0 and so comes back as an empty list, while a
        // missing one is told by its presence word.
        FILEIO_write_long(file, kind, NumVertex());
        for (long i = 0; i < NumVertex(); ++i)
            Vertices()[i].Write(file, kind);
    }
    if (m_norms != nullptr) {
        FILEIO_write_long(file, kind, NumNormal());
        for (long i = 0; i < NumNormal(); ++i)
            Normals()[i].Write(file, kind);
    }
    if (m_facets != nullptr) {
        FILEIO_write_long(file, kind, NumFacets());
        const FacetStruct* facets = Facets();
        for (long i = 0; i < NumFacets(); ++i) {
            // Eight numbers per facet, the four vertex indices before the four normal indices.
            for (int32_t v : facets[i].vIndex)
                FILEIO_write_long(file, kind, v);
            for (int32_t n : facets[i].nIndex)
                FILEIO_write_long(file, kind, n);
        }
    }
    FILEIO_write_end(file, kind);
    return 1;
}

// Returns 1 for a face read, 0 for damage and 2 for a record of another version. After 0 the face
// may be half filled and is to be thrown away, as FaceListClass::Read does.
short PerFaceInfo::Read(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    FILEIO_read_start(file, kind);
    const short version = FILEIO_read_short(file, kind);
    // Tested before the version is looked at, so that a truncated record counts as damage and not
    // as another version.
    if (ENT_ReadFellShort(file, kind)) return 0;
    if (version != 1) {
        // The face of an unknown version stays without a valid id, and closing the record lets the
        // reader go on with what follows it.
        faceId = -1;
        FILEIO_read_end(file, kind);
        return 2;
    }
    faceId = static_cast<int32_t>(FILEIO_read_long(file, kind));
    RGB8_Read(colour, file, kind);
    const bool haveVerts = FILEIO_read_pointer(file, kind) != 0;
    const bool haveNorms = FILEIO_read_pointer(file, kind) != 0;
    const bool haveFacets = FILEIO_read_pointer(file, kind) != 0;
    FILEIO_read_pointer(file, kind);
    // The presence words decide what is read next, so they must be known to be complete first.
    if (ENT_ReadFellShort(file, kind)) return 0;

    // Reads `count` points into a new list; false for a damaged count.
    auto readPoints = [&](std::unique_ptr<qozList>& list) {
        const long n = FILEIO_read_long(file, kind);
        // A point is three values, at least 12 bytes in the binary form and 6 as text.
        if (ENT_ReadFellShort(file, kind) || !countFits(file, n, 3 * valueBytes(kind, 4))) return false;
        list = newList(sizeof(DPt3D), n);
        for (long i = 0; i < n; ++i) {
            DPt3D p(0.0f, 0.0f, 0.0f);
            p.Read(file, kind);
            if (!list->Add(&p)) return false;
        }
        // The loop does not look for a short read at each point, so it is tested once at the end.
        return !ENT_ReadFellShort(file, kind);
    };
    // Lists from earlier use go first: the facets below are checked against the vertices and
    // normals of this record, not against old ones.
    m_verts.reset();
    m_norms.reset();
    m_facets.reset();
    if (haveVerts && !readPoints(m_verts)) return 0;
    if (haveNorms && !readPoints(m_norms)) return 0;
    if (haveFacets) {
        const long n = FILEIO_read_long(file, kind);
        // A facet is eight values, at least 32 bytes in the binary form and 16 as text.
        if (ENT_ReadFellShort(file, kind) || !countFits(file, n, 8 * valueBytes(kind, 4))) return 0;
        m_facets = newList(sizeof(FacetStruct), n);
        for (long i = 0; i < n; ++i) {
            FacetStruct f{};
            for (int32_t& v : f.vIndex)
                v = static_cast<int32_t>(FILEIO_read_long(file, kind));
            for (int32_t& k : f.nIndex)
                k = static_cast<int32_t>(FILEIO_read_long(file, kind));
            // The display and the merged view index the face's arrays with
            // these: an index outside them would read past the arrays.
            if (!facetFits(f, NumVertex(), NumNormal())) {
                // This damage gets its own message here; the list's reader then adds its general
                // one for the face record.
                logDamage("Face list: facet index outside its face");
                return 0;
            }
            if (!m_facets->Add(&f)) return 0;
        }
        if (ENT_ReadFellShort(file, kind)) return 0;
    }
    FILEIO_read_end(file, kind);
    return 1;
}

// The list.

FaceListClass::FaceListClass(const FaceListClass& other)
{
    // Each face is copied with its lists, so the two lists share no face. The id index and the
    // merged arrays are not taken over.
    m_faces.reserve(other.m_faces.size());
    for (const std::unique_ptr<PerFaceInfo>& face : other.m_faces)
        m_faces.push_back(std::make_unique<PerFaceInfo>(*face));
}

void FaceListClass::DeleteAll()
{
    m_faces.clear();
    // The map itself may keep old entries for now; the flag makes the next FindFace rebuild it
    // before use.
    m_indexValid = false;
}

void FaceListClass::append(std::unique_ptr<PerFaceInfo> face)
{
    // The index is extended only while it is valid; otherwise the next lookup builds it whole.
    // This must come before the push, because the size is still the new face's position and `face`
    // has not been moved from yet. emplace keeps an existing entry, so with equal ids the earlier
    // face remains the one found.
    if (m_indexValid) m_index.emplace(face->faceId, m_faces.size());
    m_faces.push_back(std::move(face));
}

// Maps each id to its position, the first one where ids repeat. It is called from const lookups
// and still writes to the list's index, so lookups on one list from several threads need a lock.
void FaceListClass::rebuildIndex() const
{
    m_index.clear();
    for (size_t i = 0; i < m_faces.size(); ++i) m_index.emplace(m_faces[i]->faceId, i);
    m_indexValid = true;
}

// Looks in the index first and confirms the hit against the face itself, then falls back to a walk
// over all faces. An id that is not there costs that walk on each call. `index`, if given, is
// written only when the face is found.
PerFaceInfo* FaceListClass::FindFace(long id, long* index) const
{
    // Ids are stored in 32 bits. Where long is wider, the cast below would otherwise turn
    // 4294967301 into 5 and find the wrong face.
    if (id < INT32_MIN || id > INT32_MAX) return nullptr;
    if (!m_indexValid) rebuildIndex();
    // The number of faces stands for "not found yet", which also ends the loop below at the first
    // match.
    size_t at = m_faces.size();
    auto known = m_index.find(static_cast<int32_t>(id));
    if (known != m_index.end() && known->second < m_faces.size() && m_faces[known->second]->faceId == id) {
        at = known->second;
    } else {
        // Not indexed, or the index is stale: a face's id was changed
        // through its pointer.
        for (size_t i = 0; i < m_faces.size() && at == m_faces.size(); ++i)
            if (m_faces[i]->faceId == id) at = i;
        if (at == m_faces.size()) return nullptr;
        // The walk found what the index did not, so the index is renewed to make the next lookup
        // direct.
        rebuildIndex();
    }
    if (index != nullptr) *index = static_cast<long>(at);
    return m_faces[at].get();
}

// Takes a position from 0 to NumFaces() - 1 and gives null outside it. The list keeps ownership of
// the face.
PerFaceInfo* FaceListClass::FaceAt(long index) const
{
    if (index < 0 || index >= NumFaces()) return nullptr;
    return m_faces[static_cast<size_t>(index)].get();
}

void FaceListClass::Init(long id, long nVerts, long nNorms, long nFacets)
{
    // An id that is already present has its face emptied and used again, in its old position; no
    // second face with that id is added.
    if (PerFaceInfo* face = FindFace(id)) {
        face->Init(id, nVerts, nNorms, nFacets);
        return;
    }
    auto face = std::make_unique<PerFaceInfo>();
    face->Init(id, nVerts, nNorms, nFacets);
    append(std::move(face));
}

// Takes ownership of the face, so the caller must not delete it. Its id is replaced by its
// position: the fourth face of a list gets id 3.
void FaceListClass::AddFace(PerFaceInfo* face)
{
    if (face == nullptr) return;
    // Has to precede append, which enters the face in the index under its id.
    face->faceId = static_cast<int32_t>(NumFaces());
    append(std::unique_ptr<PerFaceInfo>(face));
}

// The caller keeps its own face. Unlike in AddFace, the copy keeps its id.
void FaceListClass::AddFaceCopy(const PerFaceInfo& face)
{
    append(std::make_unique<PerFaceInfo>(face));
}

int FaceListClass::DeleteFace(long id)
{
    long index = 0;
    if (FindFace(id, &index) == nullptr) return 0;
    // The faces behind it move down by one position, so positions noted earlier no longer hold and
    // the index has to be built anew. Pointers to the remaining faces stay good, since the vector
    // moves the owning pointers and not the faces.
    m_faces.erase(m_faces.begin() + index);
    m_indexValid = false;
    return 1;
}

// A missing face or a null point gives 0, which is also the index of a first vertex.
long FaceListClass::AddVertex(long id, const DPt3D* p)
{
    PerFaceInfo* face = FindFace(id);
    return face != nullptr && p != nullptr ? face->AddVertex(*p) : 0;
}

// The coordinates are stored as floats, so digits beyond single precision are lost here.
long FaceListClass::AddVertex(long id, double x, double y, double z)
{
    const DPt3D p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return AddVertex(id, &p);
}

long FaceListClass::AddNormal(long id, const DPt3D* n)
{
    PerFaceInfo* face = FindFace(id);
    return face != nullptr && n != nullptr ? face->AddNormal(*n) : 0;
}

// For a triangle `vert3` is -1, and a normal of -1 means none. Without a face of that id nothing
// is added.
void FaceListClass::AddFacet(long id, long vert0, long vert1, long vert2, long vert3, long norm0, long norm1,
                             long norm2, long norm3)
{
    PerFaceInfo* face = FindFace(id);
    if (face == nullptr) return;
    // The braces zero the fields not set below, the ray data pointer among them, which
    // releaseBlocks would otherwise read as a block to free.
    FacetStruct f{};
    const long verts[4] = {vert0, vert1, vert2, vert3};
    const long norms[4] = {norm0, norm1, norm2, norm3};
    for (int i = 0; i < 4; ++i) {
        f.vIndex[i] = static_cast<int32_t>(verts[i]);
        f.nIndex[i] = static_cast<int32_t>(norms[i]);
    }
    face->AddFacet(&f);
}

void FaceListClass::SetExtents(long id, const ExtentStruct* e)
{
    if (PerFaceInfo* face = FindFace(id)) face->SetExtents(e);
}

// Gives -1 for a position outside the list; a face read from a record of another version has the
// id -1 as well.
long FaceListClass::GetFaceId(long index) const
{
    PerFaceInfo* face = FaceAt(index);
    return face != nullptr ? face->faceId : -1;
}

namespace {

// A value of a face, or `none` without the face.
template <typename T> T ofFace(const PerFaceInfo* face, T (PerFaceInfo::*get)() const, T none)
{
    // Calls the getter through a member pointer, so the accessors below share one null check.
    return face != nullptr ? (face->*get)() : none;
}

} // namespace

long FaceListClass::NumVerts(long id) const
{
    // The L is needed: T is deduced from the getter and from this value, and a plain 0 would make
    // it int in one place and long in the other.
    return ofFace(FindFace(id), &PerFaceInfo::NumVertex, 0L);
}
long FaceListClass::NumNorms(long id) const
{
    return ofFace(FindFace(id), &PerFaceInfo::NumNormal, 0L);
}
long FaceListClass::NumFacets(long id) const
{
    return ofFace(FindFace(id), &PerFaceInfo::NumFacets, 0L);
}
// The Index forms take a position and the others an id. For a list whose one face has id 7,
// NumVerts(7) and NumVertsIndex(0) give the same count.
long FaceListClass::NumVertsIndex(long index) const
{
    return ofFace(FaceAt(index), &PerFaceInfo::NumVertex, 0L);
}
long FaceListClass::NumNormsIndex(long index) const
{
    return ofFace(FaceAt(index), &PerFaceInfo::NumNormal, 0L);
}
long FaceListClass::NumFacetsIndex(long index) const
{
    return ofFace(FaceAt(index), &PerFaceInfo::NumFacets, 0L);
}
DPt3D* FaceListClass::VertPtr(long id) const
{
    // T is spelled out because nullptr has a type of its own and would clash with the getter's
    // result in the deduction.
    return ofFace<DPt3D*>(FindFace(id), &PerFaceInfo::Vertices, nullptr);
}
DPt3D* FaceListClass::NormPtr(long id) const
{
    return ofFace<DPt3D*>(FindFace(id), &PerFaceInfo::Normals, nullptr);
}
FacetStruct* FaceListClass::FacePtr(long id) const
{
    return ofFace<FacetStruct*>(FindFace(id), &PerFaceInfo::Facets, nullptr);
}
DPt3D* FaceListClass::VertPtrIndex(long index) const
{
    return ofFace<DPt3D*>(FaceAt(index), &PerFaceInfo::Vertices, nullptr);
}
DPt3D* FaceListClass::NormPtrIndex(long index) const
{
    return ofFace<DPt3D*>(FaceAt(index), &PerFaceInfo::Normals, nullptr);
}
FacetStruct* FaceListClass::FacePtrIndex(long index) const
{
    return ofFace<FacetStruct*>(FaceAt(index), &PerFaceInfo::Facets, nullptr);
}
ExtentStruct* FaceListClass::GetExtents(long id) const
{
    // Also null for a face whose extents were not set.
    return ofFace<ExtentStruct*>(FindFace(id), &PerFaceInfo::GetExtents, nullptr);
}

// Joins all faces into three arrays owned by the list, which the next full call overwrites;
// callers do not free them. If one of the three array arguments is null, only the totals are
// given, and if one of the count arguments is null, nothing is done.
void FaceListClass::GetFacetPtr(long* nVerts, long* nFacets, long* nNorms, DPt3D** verts, DPt3D** norms,
                                FacetStruct** facets)
{
    if (nVerts == nullptr || nFacets == nullptr || nNorms == nullptr) return;
    long totalVerts = 0, totalFacets = 0, totalNorms = 0;
    for (const std::unique_ptr<PerFaceInfo>& face : m_faces) {
        totalVerts += face->NumVertex();
        totalFacets += face->NumFacets();
        totalNorms += face->NumNormal();
    }
    *nVerts = totalVerts;
    *nFacets = totalFacets;
    *nNorms = totalNorms;
    if (verts == nullptr || norms == nullptr || facets == nullptr) return;

    // The arrays get their full size before the copying, so they do not move while they are
    // filled.
    m_mergedVerts.resize(static_cast<size_t>(totalVerts));
    m_mergedNorms.resize(static_cast<size_t>(totalNorms));
    m_mergedFacets.resize(static_cast<size_t>(totalFacets));
    size_t vertsBefore = 0, normsBefore = 0, facetsBefore = 0;
    for (const std::unique_ptr<PerFaceInfo>& face : m_faces) {
        const size_t nv = static_cast<size_t>(face->NumVertex());
        const size_t nn = static_cast<size_t>(face->NumNormal());
        const size_t nf = static_cast<size_t>(face->NumFacets());
        // The test keeps an empty face from addressing an element past the end, as when it is the
        // last face.
        if (nv > 0) std::memcpy(&m_mergedVerts[vertsBefore], face->Vertices(), nv * sizeof(DPt3D));
        if (nn > 0) std::memcpy(&m_mergedNorms[normsBefore], face->Normals(), nn * sizeof(DPt3D));
        const FacetStruct* src = face->Facets();
        // The elements of the faces before this one. If the first face has 4 vertices, the second
        // face's facet {0, 1, 2, -1} becomes {4, 5, 6, -1}.
        const int32_t vShift = static_cast<int32_t>(vertsBefore);
        const int32_t nShift = static_cast<int32_t>(normsBefore);
        for (size_t i = 0; i < nf; ++i) {
            // Changed as a copy, so the face keeps its own numbering. A ray data pointer is copied
            // along and still belongs to the face.
            FacetStruct f = src[i];
            for (int k = 0; k < 4; ++k) {
                // A missing corner or normal stays missing: moved, -1 would
                // name an element of the face before.
                if (f.vIndex[k] != -1) f.vIndex[k] += vShift;
                if (f.nIndex[k] != -1) f.nIndex[k] += nShift;
            }
            m_mergedFacets[facetsBefore + i] = f;
        }
        // Moved on only after the facets have been shifted, since they need the offsets of their
        // own face.
        vertsBefore += nv;
        normsBefore += nn;
        facetsBefore += nf;
    }
    *verts = m_mergedVerts.empty() ? nullptr : m_mergedVerts.data();
    *norms = m_mergedNorms.empty() ? nullptr : m_mergedNorms.data();
    *facets = m_mergedFacets.empty() ? nullptr : m_mergedFacets.data();
}

// Builds a new list with one face of id 0, in which each facet has its own vertices and shares
// none: a quad and a triangle give 7. Colours and extents are not carried over. The caller owns
// the result and must delete it.
FaceListClass* FaceListClass::CombineFacesToSingleFace() const
{
    long facetCount = 0, cornerCount = 0;
    for (const std::unique_ptr<PerFaceInfo>& face : m_faces) {
        const FacetStruct* facets = face->Facets();
        // A first pass counts the corners, so that the lists can be made with fitting growth
        // steps.
        for (long i = 0; i < face->NumFacets(); ++i)
            cornerCount += facets[i].vIndex[3] == -1 ? 3 : 4;
        facetCount += face->NumFacets();
    }
    auto combined = std::make_unique<FaceListClass>();
    combined->Init(0, cornerCount, cornerCount, facetCount);
    PerFaceInfo* target = combined->FaceAt(0);
    for (const std::unique_ptr<PerFaceInfo>& face : m_faces) {
        const FacetStruct* facets = face->Facets();
        const DPt3D* verts = face->Vertices();
        const DPt3D* norms = face->Normals();
        const long nv = face->NumVertex();
        const long nn = face->NumNormal();
        for (long i = 0; i < face->NumFacets(); ++i) {
            const FacetStruct& f = facets[i];
            const int corners = f.vIndex[3] == -1 ? 3 : 4;
            bool fits = true;
            for (int k = 0; k < corners; ++k)
                fits = fits && indexFits(f.vIndex[k], nv);
            // A facet with a corner outside its face is dropped whole, whereas a normal that does
            // not fit just becomes -1 below.
            if (!fits) continue;
            FacetStruct out{};
            // The braces left 0 here, which is a valid index; a triangle needs -1 to be known as
            // one.
            out.vIndex[3] = -1;
            out.nIndex[3] = -1;
            // Corners go in from the last to the first, normals likewise.
            const int normals = f.nIndex[3] == -1 ? 3 : 4;
            for (int k = normals - 1; k >= 0; --k)
                out.nIndex[k] = indexFits(f.nIndex[k], nn)
                                    ? static_cast<int32_t>(target->AddNormal(norms[f.nIndex[k]]))
                                    : -1;
            // Because of this order the first triangle ends up with vIndex {2, 1, 0} and the next
            // with {5, 4, 3}; the corners themselves keep their sequence.
            for (int k = corners - 1; k >= 0; --k)
                out.vIndex[k] = static_cast<int32_t>(target->AddVertex(verts[f.vIndex[k]]));
            target->AddFacet(&out);
        }
    }
    return combined.release();
}

// Writes version, a presence word, the number of faces and then the faces one after the other, in
// the order Read expects.
short FaceListClass::Write(FileStream file, char kind) const
{
    if (file == nullptr) return 0;
    FILEIO_write_start(file, kind, "FaceListClass");
    FILEIO_write_short(file, kind, 1);
    // The faces list always exists here.
    FILEIO_write_pointer(file, kind, 1);
    FILEIO_write_long(file, kind, NumFaces());
    for (const std::unique_ptr<PerFaceInfo>& face : m_faces)
        face->Write(file, kind);
    FILEIO_write_end(file, kind);
    return 1;
}

// Wraps the plain form in a record with a name; the result is that of the record writer.
short FaceListClass::Write(FileStream file, char kind, const char* name) const
{
    return FILEIO_write_record(file, kind, name, [&] { Write(file, kind); });
}

// Adds the stored faces behind those already in the list, so a caller that wants just the stored
// ones calls DeleteAll first. On a result of 0 the list is as it was.
short FaceListClass::Read(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    FILEIO_read_start(file, kind);
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) {
        logDamage("Face list: record cut short");
        return 0;
    }
    // Another version is skipped to its end and reported as 0 without a message, unlike damage.
    if (version != 1) {
        FILEIO_read_end(file, kind);
        return 0;
    }
    if (FILEIO_read_pointer(file, kind) != 0) {
        const long count = FILEIO_read_long(file, kind);
        // Each face takes at least its version, id, colour and four words.
        if (ENT_ReadFellShort(file, kind) || !countFits(file, count, 10 * valueBytes(kind, 2))) {
            logDamage("Face list: damaged face count");
            return 0;
        }
        // The faces are collected here and join the list only when the whole record has been read,
        // so a failure halfway adds none.
        std::vector<std::unique_ptr<PerFaceInfo>> read;
        for (long i = 0; i < count; ++i) {
            auto face = std::make_unique<PerFaceInfo>();
            // Only 0 is damage. A face of another version returns 2 and is taken in as an empty
            // entry with id -1.
            if (face->Read(file, kind) == 0) {
                logDamage("Face list: damaged face record");
                return 0;
            }
            read.push_back(std::move(face));
        }
        FILEIO_read_end(file, kind);
        // Checked once more after the end of the record, before the list is touched.
        if (ENT_ReadFellShort(file, kind)) {
            logDamage("Face list: record cut short");
            return 0;
        }
        for (std::unique_ptr<PerFaceInfo>& face : read)
            append(std::move(face));
        return 1;
    }
    // A presence word of 0 means a record without faces: nothing is added and the read succeeds.
    FILEIO_read_end(file, kind);
    return 1;
}

short FaceListClass::Read(FileStream file, char kind, const char* /*name*/)
{
    // Stays 0 if the record reader does not get to run the body, so that case counts as a failure.
    short result = 0;
    FILEIO_read_record(file, kind, [&] { result = Read(file, kind); });
    return result;
}
