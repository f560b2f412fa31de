// MeshClass: the polygon mesh (entity type 3), triangles and quadrilaterals
// over single-precision vertex and normal arrays, with the parameters that
// rebuild it by sub-kind (corner nodes, curves, an extruded profile); its
// construction and filling, record and undo data (mesh.cpp), building and
// regeneration (mesh_build.cpp), and display, picking and editing
// (mesh_display.cpp).
#pragma once

#include <memory>

#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/pt3d.h"
#include "display/entity_facets.h"
#include "entities/core/entity.h"

class FaceListClass;

// Sub-kinds (the flag block's sub-kind byte).
enum : unsigned char {
    MESH_NODES = 1,
    MESH_PARAM_CURVES = 2,
    MESH_OLD_CURVES = 3,
    MESH_EXTRUDED = 4,
    MESH_CURVES = 5,
    MESH_CURVES_COPY = 6,
};

// The spacing of the samples along each curve of a mesh through curves.
enum : short {
    MESH_SPACE_UNIFORM = 1,
    MESH_SPACE_START = 2,
    MESH_SPACE_END = 3,
    MESH_SPACE_ENDS = 4,
};

// The mesh block, copied whole (with its own copies of the arrays) for undo.
// The arrays are SafeMalloc blocks owned by the mesh.
struct MeshStruct {
    long numNormals = 0;
    long numFacets = 0;
    long numVertices = 0;
    char reversed = 0;
    DPt3D* normals = nullptr;
    DPt3D* vertices = nullptr;
    FacetStruct* facets = nullptr;
    // The photorenderer's primitive, destroyed whenever the geometry changes.
    void* renderPrim = nullptr;
    short meshMode = 0;
    short reservedShort[3] = {0, 0, 0};
    Pt3D extrudeVector;
    Pt3D reservedPoint;
    double gridRows = 0;
    double density = 0;
    double reservedDouble[5] = {0, 0, 0, 0, 0};
    char reservedByte = 0;
};

class MeshClass : public EntData {
public:
    MeshClass();
    // A three- or four-node mesh: every corner gets the given normal (all
    // normal indices 0); another count leaves an empty mesh.
    MeshClass(const Pt3D* nodes, long count, const Pt3D* normal);
    // As above with the unit normal of the first three nodes, one normal a
    // corner (indices 0, 1, 2 and 0 for a quadrilateral's fourth).
    MeshClass(const Pt3D* nodes, long count);
    // The arrays copied in when all three are given and non-empty.
    MeshClass(const FacetStruct* facets, long numFacets, const DPt3D* vertices, long numVertices,
              const DPt3D* normals, long numNormals);
    ~MeshClass() override;

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short flags, Pt3D* min, Pt3D* max) override;
    void Modify(short type, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    void ChangeDirection() override;
    // The mesh's one face holding all its vertices, normals and facets in
    // array order. The list is the mesh's own, kept until its geometry
    // changes, as the solids and surfaces keep theirs: callers never free it.
    FaceListClass* GetFaceList() override;

    void defaultSettings();
    // Room for n vertices (normals), stored in single precision: an array
    // holding fewer is replaced by one of exactly n; the points are copied
    // when given. 0 for n < 1 or when the room cannot be had.
    short AssignVertex(const Pt3D* points, long n);
    short AssignNormals(const Pt3D* points, long n);
    // The n facets copied in (their ray data cleared); nothing without
    // facets or for n <= 0. 0 when the room cannot be had.
    short AssignFacets(const FacetStruct* facets, long n);
    // Appends one facet of three or four corners, each with its own vertex
    // and its own copy of the facet normal; `hint` reserves room for that
    // many facets when the mesh is still empty. 1, or 0 with the mesh as it
    // was when memory ran out.
    short AddFacet(long count, const Pt3D* points, long hint);
    // The triangle (p0, p1, p2) and, when p3 lies 1e-4 or more from p0, the
    // triangle (p2, p3, p0).
    short AddFacet(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3);
    // One normal a vertex, the mean of the facets' normals there that lean
    // more than `angle` degrees from the first one found.
    void SmoothNormals(double angle);
    // A normal arrow at every facet corner.
    void DrawDirection(short mode);
    // One node mesh a facet, each inserted into the document and recorded
    // as new; the mesh itself stays.
    void Explode();

    MeshStruct& Data() { return m_mesh; }
    const MeshStruct& Data() const { return m_mesh; }
    long NumVertices() const { return m_mesh.numVertices; }
    long NumNormals() const { return m_mesh.numNormals; }
    long NumFacets() const { return m_mesh.numFacets; }
    DPt3D* Vertices() { return m_mesh.vertices; }
    DPt3D* Normals() { return m_mesh.normals; }
    FacetStruct* Facets() { return m_mesh.facets; }
    const FacetStruct* Facets() const { return m_mesh.facets; }
    // The bytes allocated for each array (the growth bookkeeping of AddFacet).
    long VertexBytes() const { return m_vertexBytes; }
    long NormalBytes() const { return m_normalBytes; }
    long FacetBytes() const { return m_facetBytes; }
    // The shaded display's triangle cache.
    FacetCache& Cache() { return m_cache; }

    // The geometry changed: the display caches, the kept face list and the
    // render primitive go.
    void GeometryChanged();
    // Takes over a whole mesh block with its arrays (undo); the current
    // arrays are freed.
    void AdoptBlock(const MeshStruct& block);

private:
    void freeArrays();
    // Grows one array to hold `needed` bytes: while fresh the recorded size
    // starts at the need; from there the room doubles (at least 12,288 bytes
    // more), so that appending one facet at a time stays linear.
    bool grow(void** array, long* bytes, long needed);

    long m_vertexBytes = 0;
    long m_normalBytes = 0;
    long m_facetBytes = 0;
    long m_freshArrays = 1;
    MeshStruct m_mesh;
    FacetCache m_cache;
    std::unique_ptr<FaceListClass> m_faceList;
};

// The mesh of an entity, or null.
MeshClass* MESH_Cast(EntData* entity);

// Fills the mesh from a (rows + 1) x (columns + 1) grid of points (and
// normals laid out alike, or none): one facet a cell, rows outer; normal
// mode 1 smooth (each corner its vertex's normal), else flat; `flip`
// reverses the cells' winding; degenerate cells become triangles.
void MESH_FromGrid(MeshClass* mesh, long rows, long columns, const Pt3D* points, const Pt3D* normals, short mode,
                   short flip);
// Rebuilds the mesh as the profile (a curve or a polygon) swept along its
// extrusion vector; another profile leaves it as it is.
void MESH_Extrude(MeshClass* mesh, EntData* profile);
// Reverses every facet's winding when the winding disagrees with the
// stored normals (after a mirroring transform).
void CheckMeshDirection(EntData* mesh);

// The undo record of the mesh data: its whole block with copies of the
// arrays, restored by RestoreMeshData and released by FreeMeshData.
short RestoreMeshData(EntData* entity, long* record, long length);
void FreeMeshData(EntData* entity, long* record, long length);

// The mesh's entity kind, its undo records and the slots through which the
// lower folders reach meshes (the facet drawing, the kernel bridge's facet
// arrays, the snap points, the polygons' facet maker). Shared slots keep
// their previous answer for every other entity.
void MESH_InstallHooks();
