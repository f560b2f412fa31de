// Face lists: the facets of a faceted body kept face by face (PerFaceInfo:
// face id, colour, vertices, normals, facets, extents), with a merged view of
// all faces in single arrays for display and export, and the document record
// "FaceListClass". Solids, surfaces and meshes build them when they are
// faceted; groups gather their members' faces into one.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/draw_records.h"
#include "base/fileio.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"

// A face's extents block: the entity extents record (104 bytes).
using ExtentStruct = EntExtents;

// One face. Facet indices refer to the face's own vertex and normal lists.
// The block that the first facet's ray word names belongs to the face (the
// ray casting of solids hangs its pixel boxes there); copies of a face never
// share it.
class PerFaceInfo {
  public:
    PerFaceInfo();
    // A deep copy: its own lists and extents block, no ray boxes or working
    // blocks (they describe the source's state in the current view).
    PerFaceInfo(const PerFaceInfo& other);
    PerFaceInfo& operator=(const PerFaceInfo&) = delete;
    ~PerFaceInfo();

    // A face not yet initialised (id -1) gets new lists with those growth
    // steps; an initialised face takes the new id and its lists are emptied.
    void Init(long id, long nVerts, long nNorms, long nFacets);
    // Append to the face and return the new index (0 without the list).
    long AddVertex(const DPt3D& p);
    long AddNormal(const DPt3D& n);
    void AddFacet(const FacetStruct* facet);
    // Copies the extents into the face's block, allocated on first use; an
    // allocation failure leaves the face without extents.
    void SetExtents(const ExtentStruct* e);
    ExtentStruct* GetExtents() const { return m_extents.get(); }

    long NumVertex() const { return count(m_verts); }
    long NumNormal() const { return count(m_norms); }
    long NumFacets() const { return count(m_facets); }
    // The first element of a list (contiguous storage), or null.
    DPt3D* Vertices() const { return base<DPt3D>(m_verts); }
    DPt3D* Normals() const { return base<DPt3D>(m_norms); }
    FacetStruct* Facets() const { return base<FacetStruct>(m_facets); }
    bool HasLists() const { return m_verts != nullptr; }

    // The record "PerFaceInfo". Reading checks every count against the
    // bytes left and every facet index against the face's lists: a damaged
    // record gives 0. A record of another version leaves the face empty
    // (id -1) and gives 2.
    short Write(FileStream file, char kind) const;
    short Read(FileStream file, char kind);

    int32_t faceId = -1;
    RGB8 colour{255, 255, 255};
    // Working blocks of the display code (SafeMalloc blocks), released with the face.
    void* workBlock[2] = {nullptr, nullptr};

  private:
    static long count(const std::unique_ptr<qozList>& list) { return list != nullptr ? list->Count() : 0; }
    template <typename T> static T* base(const std::unique_ptr<qozList>& list)
    {
        return list != nullptr && list->Count() > 0 ? static_cast<T*>(list->GetBasePtr()) : nullptr;
    }
    void releaseBlocks();

    std::unique_ptr<qozList> m_verts;
    std::unique_ptr<qozList> m_norms;
    std::unique_ptr<qozList> m_facets;
    std::unique_ptr<ExtentStruct> m_extents;
};

class FaceListClass {
  public:
    FaceListClass() = default;
    // A deep copy; the two lists can be destroyed independently.
    FaceListClass(const FaceListClass& other);
    FaceListClass& operator=(const FaceListClass&) = delete;
    ~FaceListClass() = default;

    // Destroys every face; the merged arrays stay.
    void DeleteAll();

    // Faces by id (the first face with that id) or by index from 0. Ids are
    // found through an index of first positions, so that filling a list
    // face by face stays linear. A face whose id was changed through its
    // pointer is still found (by a search), but when that change gives it
    // the id of a later face that was looked up before, the later one may
    // answer: change ids through Init and AddFace.
    PerFaceInfo* FindFace(long id, long* index = nullptr) const;
    PerFaceInfo* FaceAt(long index) const;
    // Empties the lists of the face with that id, or appends a new face.
    void Init(long id, long nVerts, long nNorms, long nFacets);
    // Takes the face, gives it the id equal to the face count and appends it.
    void AddFace(PerFaceInfo* face);
    // Appends a copy of a face of another list, keeping its id.
    void AddFaceCopy(const PerFaceInfo& face);
    // 0 when there is no face with that id.
    int DeleteFace(long id);

    long AddVertex(long id, const DPt3D* p);
    long AddVertex(long id, double x, double y, double z);
    long AddNormal(long id, const DPt3D* n);
    void AddFacet(long id, long vert0, long vert1, long vert2, long vert3, long norm0, long norm1, long norm2,
                  long norm3);
    void SetExtents(long id, const ExtentStruct* e);
    ExtentStruct* GetExtents(long id) const;

    long NumFaces() const { return static_cast<long>(m_faces.size()); }
    // -1 for an index outside the list.
    long GetFaceId(long index) const;
    long NumVerts(long id) const;
    long NumNorms(long id) const;
    long NumFacets(long id) const;
    long NumVertsIndex(long index) const;
    long NumNormsIndex(long index) const;
    long NumFacetsIndex(long index) const;
    DPt3D* VertPtr(long id) const;
    DPt3D* NormPtr(long id) const;
    FacetStruct* FacePtr(long id) const;
    DPt3D* VertPtrIndex(long index) const;
    DPt3D* NormPtrIndex(long index) const;
    FacetStruct* FacePtrIndex(long index) const;

    // The merged view: the counts of all faces and, when every array
    // pointer is given, the faces copied one behind the other with their
    // facet indices moved by the vertices and normals before them (an index
    // of -1, a missing corner or normal, stays -1). The arrays belong to the
    // list and stay valid until the next call or its destruction. Without
    // any count pointer nothing happens; without an array pointer only the
    // counts are given.
    void GetFacetPtr(long* nVerts, long* nFacets, long* nNorms, DPt3D** verts, DPt3D** norms,
                     FacetStruct** facets);
    // A new list (the caller owns it) with every facet in one face of id 0,
    // each facet with its own copies of its corners. Facets whose indices do
    // not fit their face are left out; a normal index that does not fit
    // becomes -1.
    FaceListClass* CombineFacesToSingleFace() const;

    // The record "FaceListClass", alone or inside an outer named record.
    // Reading appends the faces read; all or nothing: a damaged record is
    // logged, nothing is appended and the result is 0, as for a record of
    // another version.
    short Write(FileStream file, char kind) const;
    short Write(FileStream file, char kind, const char* name) const;
    short Read(FileStream file, char kind);
    short Read(FileStream file, char kind, const char* name);

  private:
    void append(std::unique_ptr<PerFaceInfo> face);
    void rebuildIndex() const;

    std::vector<std::unique_ptr<PerFaceInfo>> m_faces;
    // The first position of each face id, while m_indexValid.
    mutable std::unordered_map<int32_t, size_t> m_index;
    mutable bool m_indexValid = false;
    std::vector<DPt3D> m_mergedVerts;
    std::vector<DPt3D> m_mergedNorms;
    std::vector<FacetStruct> m_mergedFacets;
};
