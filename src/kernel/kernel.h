// The solid-modelling kernel as the program sees it: opaque kernel entities
// (bodies, faces, edges, vertices, wire bodies and free points), outcomes with
// error numbers and texts, start-up and the abort poll, the kernel slot of
// program entities, colours, persistent topology ids and body transforms.
// Only src/kernel knows what lies behind these handles; no exception leaves
// a GEI_ function.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/fileio.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"

class EntData;

// ---------------------------------------------------------------------------
// Outcomes

enum KernelError : int {
    KERR_NONE = 0,
    KERR_EXCEPTION = 1,     // the kernel raised an error
    KERR_NOT_DONE = 2,      // the algorithm finished without a result
    KERR_NULL_ENTITY = 3,
    KERR_NOT_BODY = 4,
    KERR_INTERRUPTED = 12,  // the user aborted the operation
    KERR_NOT_RUNNING = 13,
};

// The result of a kernel call: error number 0 is success.
struct outcome {
    int err = KERR_NONE;
    std::string message;  // the kernel's own words, when it gave any
    // The face or edge at fault, when the operation could name one; valid
    // while the bodies of the failed operation live.
    class ENTITY* errorEntity = nullptr;
    bool ok() const { return err == KERR_NONE; }
    int error_number() const { return err; }
};

// The text of an error number.
const char* find_err_mess(int err);

// ---------------------------------------------------------------------------
// Kernel entities

enum class KernelKind : short { Body = 1, Face, Edge, Vertex, Point, Wire, Lump, Shell, Loop, Coedge };

class BODY;

class ENTITY {
public:
    virtual ~ENTITY() = default;
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;
    KernelKind Kind() const { return m_kind; }
    // The body the entity belongs to (itself for a body; null for a free point).
    virtual BODY* Owner() = 0;

protected:
    explicit ENTITY(KernelKind kind) : m_kind(kind) {}

private:
    KernelKind m_kind;
};

// A body: a solid, a sheet, a wire body or a compound of them. It owns its
// faces, edges and vertices; their handles stand for positions in the
// body's order and stay valid while the body has that many (transforms keep
// them) and until the body is deleted.
class BODY final : public ENTITY {
public:
    struct Data;
    explicit BODY(std::unique_ptr<Data> data);
    ~BODY() override;
    BODY* Owner() override { return this; }
    Data& data() { return *m_data; }
    const Data& data() const { return *m_data; }

private:
    std::unique_ptr<Data> m_data;
};

// A face, edge or vertex of a body, at its position (from 0) in the body's order.
class TopoEntity : public ENTITY {
public:
    TopoEntity(KernelKind kind, BODY* owner, int index) : ENTITY(kind), m_owner(owner), m_index(index) {}
    BODY* Owner() override { return m_owner; }
    int Index() const { return m_index; }

private:
    BODY* m_owner;
    int m_index;
};

class FACE final : public TopoEntity {
public:
    FACE(BODY* owner, int index) : TopoEntity(KernelKind::Face, owner, index) {}
};
class EDGE final : public TopoEntity {
public:
    EDGE(BODY* owner, int index) : TopoEntity(KernelKind::Edge, owner, index) {}
};
class VERTEX final : public TopoEntity {
public:
    VERTEX(BODY* owner, int index) : TopoEntity(KernelKind::Vertex, owner, index) {}
};

// A free point of the kernel.
class APOINT final : public ENTITY {
public:
    explicit APOINT(const Pt3D& p) : ENTITY(KernelKind::Point), m_point(p) {}
    BODY* Owner() override { return nullptr; }
    Pt3D Position() const { return m_point; }
    void Position(const Pt3D& p) { m_point = p; }

private:
    Pt3D m_point;
};

// Topology of a body in its fixed order: faces, then edges, then vertices in
// the order the body lists them; the order survives copies, transforms and
// save and restore. The handles belong to the body.
outcome api_get_faces(ENTITY* entity, std::vector<FACE*>& faces);
outcome api_get_edges(ENTITY* entity, std::vector<EDGE*>& edges);
outcome api_get_vertices(ENTITY* entity, std::vector<VERTEX*>& vertices);
// The owner of a kernel entity (the body; null for a free point or null).
outcome api_get_owner(ENTITY* entity, ENTITY*& owner);
// A copy of a body with its ids, colours and flags; its own transform too.
outcome api_copy_body(BODY* body, BODY*& copy);
outcome api_copy_entity(ENTITY* entity, ENTITY*& copy);
// Deletes a body or a free point (faces, edges and vertices belong to their body).
outcome api_del_entity(ENTITY* entity);

// ---------------------------------------------------------------------------
// Start-up, failures and the abort poll

// What the bridge asks of the folders above it. Tests install scripted answers.
struct KernelUpcalls {
    // The pending key (27 is Escape), 0 when none.
    short (*keyHit)() = nullptr;
    // An alert: type 2 OK/Cancel (returns 1 for OK), type 3 a note with OK.
    short (*alert)(short type, const char* text, const char* title) = nullptr;
    // The numbered string of the strings file (1 the alert title, 14 and 15
    // the abort question and its title, 5000 the feature label); null: built-in.
    const char* (*string)(short number) = nullptr;
    // The current tool item of the application shell (8: abort without asking).
    short (*currentToolItem)() = nullptr;
    // Advances the busy cursor on the prompt line.
    void (*showBusy)() = nullptr;
};
KernelUpcalls& KERNEL_Upcalls();

extern short gACISOn;
extern short gShowErrorDlg;
extern short errorDlgIsBusy;

short GEI_Init();
short GEI_CleanUp();
void GEI_DeleteDeltaStates();
void GEI_SetShowErrorDialog(short on);
short GEI_GetEngineID();
// The version of the kernel behind the bridge, as the program shows it.
const char* GEI_KernelVersion();
// Shows a kernel failure: the given text or the outcome's, and the entity's name.
void ReportError(const outcome& result, EntData* entity, const char* text);

// The abort poll of long kernel operations: acts on every 75th call; when the
// user pressed Escape and confirms, sets 333 in globals and marks the running
// kernel operation interrupted, which then ends with KERR_INTERRUPTED.
void ACISCheckInterrupt(const char* where);
short ToolkitCheckInterrupt();
// Whether the poll asked the running operation to stop; cleared when a
// kernel operation starts.
bool GEI_InterruptPending();

// ---------------------------------------------------------------------------
// Kernel entities of program entities

ENTITY* GEI_GetEntity(const EntData* entity);
ENTITY* GEI_SetEntity(EntData* entity, ENTITY* kernelEntity);
short GEI_AssignBody(EntData* entity, BODY* body, short idMode);
short GEI_CopyBody(const EntData* entity, BODY** copy);
void GEI_CopyEntity(const EntData* from, EntData* to, short idMode);
short GEI_Delete(EntData* entity);
void Delete(ENTITY* kernelEntity);
// Forgets the slot of a program entity that is being destroyed, deleting its
// kernel entity.
void GEI_ForgetEntity(EntData* entity);

short GEI_ClosedBody(BODY* body, short showTolerant);
short GEI_ReverseBody(BODY* body);
short GEI_CheckEntity(ENTITY* entity);
short GEI_CheckValidEntity(EntData* entity);

// Colours: components 0..1 in the kernel, 0..255 in the program.
struct rgb_color {
    double red = 0, green = 0, blue = 0;
};
bool GEI_SetAcisColor(const rgb_color& colour, ENTITY* entity);
void GEI_SetACISColor(const RGB8& colour, ENTITY* entity);
void GEI_SetACISColor(const EntData* entity, ENTITY* kernelEntity);
bool GEI_GetAcisColor(ENTITY* entity, bool inherit, rgb_color* colour);
bool GEI_GetAcisColor(ENTITY* entity, bool inherit, RGB8* colour);
void GEI_SetEntDataColor(ENTITY* kernelEntity, EntData* entity);
short GEI_CopyAcisColor(ENTITY* from, ENTITY* to);
// The double-sided flag of a sheet face (or of the body).
bool GEI_SetDoubleSided(ENTITY* entity, bool on);
bool GEI_IsDoubleSided(ENTITY* entity);

// ---------------------------------------------------------------------------
// Persistent topology ids

extern long cur_qoz_id;
long GEI_GetId(ENTITY* entity);
long GEI_SetId(ENTITY* entity, long id);
void GEI_ResetACISId();
short GEI_SameID(long a, long b, short variants);
// Removes the id of one entity (face, edge or body).
void GEI_LoseId(ENTITY* entity);

// Id assignment and renumbering. Kind codes: GEI_SetIds 1 faces, 2 edges;
// ReplaceNewIds, AssignNewIds and AssignNewQOZIds 1 edges, else faces.
void GEI_SetIds(ENTITY* entity, short kind, const std::vector<long>& ids);
void GEI_SetEntityIds(EntData* entity, short kind, const std::vector<long>& ids);
void ReplaceNewIds(ENTITY* from, ENTITY* to, long kind);
void AssignNewIds(ENTITY* from, ENTITY* to, long kind, short mode);
void GEI_CopyPID(ENTITY* from, ENTITY* to, short mode);
void GEI_CopyIds(EntData* from, EntData* to, short mode);
void AssignNewQOZIds(const std::vector<long>* savedIds, ENTITY* body, long kind, short onlyMissing);
// The entity form for solids: the saved edge and face id lists are passed in.
short GEI_CopyPID(const std::vector<long>* savedEdgeIds, const std::vector<long>* savedFaceIds, ENTITY* body,
                  short onlyMissing);
short GEI_SetEdgeFaceID(ENTITY* entity, short idMode);
void GEI_MakeUniqueIds(ENTITY* body);
long GEI_UpdateMaxId(EntData* entity);
long GEI_UpdateMaxId(ENTITY* body);
void GEI_ZeroFaceIds(ENTITY* body);
void GEI_ZeroIds(ENTITY* body);

// ---------------------------------------------------------------------------
// Transforms

short GEI_XForm(ENTITY* entity, const Matrix4& matrix);
short GEI_XFormEntity(EntData* entity, const Matrix4& matrix);
short GEI_EntityTranslate(ENTITY* entity, Pt3D vector);
short GEI_Translate(EntData* entity, const Pt3D& vector);
short GEI_Rotate(EntData* entity, const Pt3D& point, const Pt3D& axis, double degrees);
short GEI_Scale(EntData* entity, const Matrix4& matrix);
short GEI_Mirror(EntData* entity, const Pt3D& point, const Pt3D& normal, const Matrix4& fallback);
short GEI_PushTransforms(EntData* entity);

// ---------------------------------------------------------------------------
// Bodies in native documents

// The kernel block of a body in an entity record of a document stream (kinds
// 1 text and 2 binary): a size field, a version mark, OCCT's BRep form (text
// in text documents, binary in binary ones) with its length and check sum, the body's own transform, and
// the id, colour and double-sided tables of its faces, edges and vertices in
// the body's order. 1 when written.
short GEI_WriteBody(BODY* body, FileStream file, char kind);
// Reads such a block; the stream ends behind the block whatever it holds
// when the size field is sound, else it stays where it was. Null when the
// block is not ours (another kernel's data) or is damaged; a warning is
// logged then.
BODY* GEI_ReadBody(FileStream file, char kind);
// The entity forms: 1 when the entity's body was written, 0 when there was
// nothing to write. Reading gives the entity its body with ids made unique,
// missing ids filled and the counter raised past them; 0 on failure (the
// entity is to be rebuilt from its parameters).
short GEI_WriteEntity(EntData* entity, FileStream file, char kind);
short GEI_ReadEntity(EntData* entity, FileStream file, char kind);

// ---------------------------------------------------------------------------
// Kernel transforms as the program sees them

// The transform of a body: a rigid motion, in the program's row-vector form
// (a point maps to p · matrix). The identity by default.
struct SPAtransf {
    Matrix4 matrix;
    bool identity = true;
    Pt3D Point(const Pt3D& p) const { return identity ? p : p * matrix; }
    // A direction: the rotation part only.
    Pt3D Vector(const Pt3D& v) const;
};

// The transform of the body that owns the entity; the identity for a null
// entity or one without a body.
void GEI_GetXForm(ENTITY* entity, SPAtransf* transform);
// Its inverse; the caller's transform is left as it was when there is none.
void GEI_GetInverseXForm(ENTITY* entity, SPAtransf* transform);

// ---------------------------------------------------------------------------
// Drawing kernel entities
//
// Edges are drawn as polylines through the display hooks (GEOM_DrawLine of
// the math upcalls, mode 2), bare vertices as dots (KernelUpcalls::drawPoint),
// in the colour the caller set, where the owning body shows them. The points
// of one edge go through the drawing scratch buffer (ENT_State), never more
// than it holds: 2 for a straight edge, 32 for an ellipse, 42 for a spline,
// none for other curves.

// What drawing, the id labels and the faceting progress ask of the display
// and the prompt line, beyond the math and entity hooks. Empty slots do nothing.
struct KernelDisplayUpcalls {
    // WINDOW_SetCurrentWindow(window, 0).
    void (*setCurrentWindow)(short window) = nullptr;
    // DSP_DrawPnt: a dot at a model point.
    void (*drawPoint)(const Pt3D& point) = nullptr;
    // G2D_writei: an integer right-aligned in `width` characters at a window position.
    void (*writeInteger)(short x, short y, long value, short width) = nullptr;
    // WINDOW_ShowFreeMemory.
    void (*showFreeMemory)() = nullptr;
    // The memory size of SYS_CheckMem in bytes; empty: plenty.
    unsigned long (*memorySize)() = nullptr;
};
KernelDisplayUpcalls& KERNEL_DisplayUpcalls();

void DisplayEntity(ENTITY* entity, EntData* listOwner);
void GEI_DisplayEntity(EntData* entity);
short GEI_DrawEntityId(long id, EntData* entity, short highlight);
void GEI_DrawEntity(ENTITY* entity, SPAtransf* transform, EntData* listOwner, short unused);
short AddEdge(EDGE* edge, SPAtransf* transform, EntData* listOwner, short unused);
// The kernel curve type of an edge's geometry: 1 straight, 2 ellipse (circles
// included), 11 spline (every other curve); 0 for an edge without geometry.
long GEI_EdgeCurveType(EDGE* edge);

// The record handed to the curve fitter with a point callback: the source
// edge, four words, four reals (the first two the parameter interval to
// sample), two points and one more word.
struct CrvRules {
    EDGE* edge;
    int32_t word1, word2, word3, word4;
    double start, end, real3, real4;
    Pt3D point1, point2;
    int32_t word5;
    CrvRules() = default;
};

// Debugging entry points kept for their callers; they do nothing.
void saveEntData(const char* path, EntData* entity, bool all);
void saveENTITY(const char* path, ENTITY* entity, bool all);
void saveENTITYinfo(const char* path, ENTITY* entity);
void GEI_Dump(short kind, EntData* entity);
void GEI_UpdateGEPtr(EntData* entity);
long GEI_AddDebug(long* data, EntData* entity);
long GEI_FreeGEPtr(char* pointer);
// Visits the faces of every solid and surface of the document; changes nothing.
void GEI_RemoveRBIAttributes();

// ---------------------------------------------------------------------------
// Id lookup

class qozList;

// Appends the ids of the faces (kind 1) or edges (kind 2), in the body's
// order, leaving out those without id; the list holds longs.
void GetIdsFromEntity(ENTITY* entity, short kind, qozList* ids);
void GEI_GetEntityIds(EntData* entity, short kind, qozList* ids);
FACE* ACISIdToFace(BODY* body, long id, short variants);
EDGE* ACISIdToEdge(BODY* body, long id, short variants);
// The vertex at position n (from 0), or null.
VERTEX* ACISIdToVertex(BODY* body, long n);
// Exactly that id (no variants) on a face or an edge of the solid's body.
short EntHasFace(EntData* solid, long id);
short EntHasEdge(EntData* solid, long id);
// Kind 1 faces, 2 edges, 3 both (faces first).
short GEI_IDInEntity(long id, EntData* solid, short kind, short variants);
short GEI_EdgeIdsAtVertex(EntData* entity, const Pt3D& point, qozList* ids);
short GEI_FaceFromEdge(EntData* entity, long edgeId, long* faceId);
short GEI_EdgesFromFaceId(EntData* entity, long faceId, qozList* ids);
// The point of the edge at the fraction t of its range, times the transform.
Pt3D CalcOneEdgePoint(EDGE* edge, const SPAtransf& transform, const double& t);

// The edge curves of a solid or a free-form surface, as the id refresh sees
// them: one curve per kernel edge in the body's order, each with its edge id
// and the ids of the first two faces at that edge. The solid and surface
// code installs the hook; without it there are no edge curves.
struct EdgeCurveIds {
    long edgeId = -1;
    long firstFaceId = 0;
    long secondFaceId = 0;
};
class KernelFacetTarget;
struct KernelFacetArrays;
struct KernelEntityUpcalls {
    // The edge curves of a solid or surface (null: none): their count, and
    // the id record of curve i to be rewritten.
    long (*edgeCurveCount)(EntData* entity) = nullptr;
    EdgeCurveIds* (*edgeCurveIds)(EntData* entity, long i) = nullptr;
    // What faceting fills: the facet target of a solid or surface, null for
    // any other entity.
    KernelFacetTarget* (*facetTarget)(EntData* entity) = nullptr;
    // SURFU_GetFacetPtr: the facet arrays of a mesh, plane surface, free-form
    // surface or solid; false when there are none.
    bool (*facetArrays)(EntData* mesh, KernelFacetArrays* arrays) = nullptr;
    // ASurfClass::DisplayMethod.
    void (*setDisplayMethod)(EntData* surface, short method) = nullptr;
};
KernelEntityUpcalls& KERNEL_EntityUpcalls();
short GEI_UpdateCurveParentIds(EntData* entity);

// Debugging aids: the edge ids drawn at the edges' midpoints, and the id
// dumps "edge.id<n>" and "face.id<n>", written into the private temporary
// folder (never the current folder, which may be anyone's).
void ACISDisplayEdgeIds(EntData* entity);
void ACISDumpEdgeIds(ENTITY* body, long n, const char* name);
void ACISDumpFaceIds(ENTITY* body, long n, const char* name);
void GEI_DumpParents(EntData* entity, long* counter);
// Adds the entity to the qozList of pointers given as data; 0 when either is null.
short group_GetEntList(EntData* entity, void* list);

// ---------------------------------------------------------------------------
// Edge properties and identification

// Point and tangent (the curve's first derivative, in the edge's direction)
// at the fraction u of the edge, in model space; either output may be null.
short EdgeEvalPoint(EDGE* edge, double u, Pt3D* point, Pt3D* tangent);
double GetEdgeLength(EDGE* edge);
short GEI_EdgeProperties(EntData* entity, long id, long* curveType, Pt3D* start, Pt3D* end, Pt3D* startTangent,
                         Pt3D* endTangent, double* length, long* edgeCount);
long GEI_EdgeIDFromProperties(EntData* entity, long& curveType, Pt3D& start, Pt3D& end, Pt3D& startTangent,
                              Pt3D& endTangent, double& length);
double GEI_EdgeLength(EntData* entity, long id);
short GEI_GetStartDirection(BODY* body, EDGE* fallback, Pt3D* point, Pt3D* direction);

// ---------------------------------------------------------------------------
// Faceting

// One face record of faceting: every kernel face of one program face id,
// with one normal per vertex (facet normal indices equal vertex indices).
struct KernelFaceFacets {
    long faceId = -1;
    std::vector<DPt3D> vertices;
    std::vector<DPt3D> normals;
    std::vector<FacetStruct> facets;
};

// What a solid or a free-form surface gives faceting (their facet lists
// are filled from the records handed to StoreFace). The solid and surface
// code installs KernelEntityUpcalls::facetTarget.
class KernelFacetTarget {
public:
    virtual ~KernelFacetTarget() = default;
    virtual bool UsePreciseFacets() { return false; }
    // A solid whose normals are reversed gets negated normals; surfaces never.
    virtual bool ReversedNormals() { return false; }
    // Empties the facet list (and the display data made from it).
    virtual void FreeFacets() = 0;
    // Takes one face record; false when storing failed (the run then fails).
    virtual bool StoreFace(KernelFaceFacets&& face) = 0;
    // The faceting failed in the kernel (a solid marks its regeneration failed).
    virtual void FacetingFailed() {}
};
// The facet target of a solid or surface comes from
// KernelEntityUpcalls::facetTarget (null for any other entity).

// Faceting parameters: grid aspect ratio, surface tolerance, normal
// tolerance in degrees, maximum edge length (0: none).
short GEI_InitFacetter(short on);
long GEI_EntityMesh(EntData* entity, double* params, short countOnly, short precise, long* nodeCount);
// The work of GEI_EntityMesh on a bare body: the face records in the body's
// face order of first appearance (null `out`: counting only); the number of
// facets, 0 on failure (`failure` gets the kernel's outcome).
long GEI_FacetBody(BODY* body, const double* params, short precise, std::vector<KernelFaceFacets>* out,
                   long* nodeCount, outcome* failure = nullptr);
short SetAutoRefinement(BODY* body, const double* params, short precise);
short AdjustSplineFaces(BODY* body, double maxEdgeLength, double normalTolerance, short precise);
// The normal at `index` of a face's `bound` normals; a zero normal is first
// replaced by the next one of the same face.
DPt3D GetNormal(long& index, long& bound, DPt3D* normals);
// Turns the facets of a face record so that their winding agrees with the
// stored normals, judged on one well-shaped facet.
void KERNEL_OrientFacets(KernelFaceFacets& face);
// Writes the facets of the entities' bodies to a raw facet file (our own
// text form); the facet total, and the number of bodies in `bodyCount`.
long GEI_WriteRAWFacets(const qozList& entities, FILE* file, long* bodyCount);

// ---------------------------------------------------------------------------
// Meshes into bodies

// The healer's options: two flags, two tolerances, a flag, the re-sheet
// flag and the check flag (the healed body is tested).
struct StitchOptions {
    short flag1 = 0, flag2 = 0;
    double tolerance = 0.001, tolerance2 = 0;
    short flag3 = 1;
    short resheet = 0;
    short check = 1;
};
// Stitches the sheet bodies into one body appended to `result` (the inputs
// stay the caller's): 1 closed, -1 open, -2 the check of the healed body
// failed (nothing appended), 0 nothing could be healed.
short GEI_HealBody(const std::vector<BODY*>& bodies, std::vector<BODY*>& result, const StitchOptions& options);

// Single-face bodies from three or four single-precision corners; null when
// the kernel refuses. A quadrilateral whose fourth corner is off the plane of
// the first three becomes two triangles.
BODY* ACISTriangle(float* p0, float* p1, float* p2);
BODY* ACISQuad(float* p0, float* p1, float* p2, float* p3);
// Adds a triangle face to *body (made when null); 0 when the kernel refused it.
short GEI_AddTriangle(BODY** body, float* p0, float* p1, float* p2);
// A mesh polygon as the body of a surface entity; 0, the surface untouched,
// for collinear corners or when the face cannot be built.
short GEI_MeshToSurf(EntData* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2);
short GEI_MeshToSurf(EntData* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3);
// The facet arrays of a mesh, plane surface, free-form surface or solid, as
// KernelEntityUpcalls::facetArrays gives them.
struct KernelFacetArrays {
    FacetStruct* facets = nullptr;
    long facetCount = 0;
    DPt3D* vertices = nullptr;
    long vertexCount = 0;
    DPt3D* normals = nullptr;
    long normalCount = 0;
};
// Stitches a mesh into a closed body for the target: 2 its volume is
// positive, 1 it is not, 0 failed (the target keeps its body).
short GEI_FacetToBody(EntData* mesh, EntData* target);

// The interactive hidden lines of a view. The drawing views install the
// slots; empty, there are no hidden lines (0).
class ViewClass;
struct KernelDrawingUpcalls {
    // GEI_FHLHidden(view, mode, tolerance, perspective, visible, hidden, flags).
    short (*fhlHidden)(ViewClass* view, short mode, double tolerance, short perspective, qozList* visible,
                       qozList* hidden, unsigned char* flags) = nullptr;
    // The view's perspective flag.
    short (*perspective)(ViewClass* view) = nullptr;
};
KernelDrawingUpcalls& KERNEL_DrawingUpcalls();
// GEI_FHLHidden with the tolerance 0.1, the view's perspective flag and no
// lists; its result. The second, fourth and fifth arguments are not used.
short GEI_Hidden(ViewClass* view, short, short mode, EntData**, double);
// The hidden-line kit: the edges of the bodies seen through the view matrix
// (model to view, row vectors, z towards the eye; a rigid motion), from the
// eye at `focal` in front of the view plane (0: parallel), as polylines in
// view coordinates on the plane z = 0, visible and hidden apart; `faceted`
// works on the bodies' triangulations. 1 done, 0 failed or no body.
struct HiddenLineResult {
    std::vector<std::vector<Pt3D>> visible, hidden;
};
short GEI_HiddenLines(const std::vector<BODY*>& bodies, const Matrix4& viewMatrix, double focal, double tolerance,
                      bool faceted, HiddenLineResult* out);

// ---------------------------------------------------------------------------
// Entities from kernel bodies

// The program entities that kernel bodies become, made by the folders that
// own them (solids, surfaces, curves, points, groups), which install the
// slots at start-up. An empty slot means the kind cannot be made yet: the
// body is then not converted.
struct KernelEntityMakers {
    // A new solid (SolidClass), free-form surface (ASurfClass), kernel
    // curve (ACurveClass) or group (GroupClass); in no list.
    EntData* (*newSolid)() = nullptr;
    EntData* (*newSurface)() = nullptr;
    EntData* (*newKernelCurve)() = nullptr;
    EntData* (*newGroup)() = nullptr;
    // kx_Point: a point entity, in no list; null for |x| + |y| + |z| of 1e9 or more.
    EntData* (*newPoint)(const Pt3D& point) = nullptr;
    // kx_GroupAdd: makes the entity a member of the group.
    void (*groupAdd)(EntData* group, EntData* member) = nullptr;
    // GEI_ConvertEdge in mode 3: a line, circle, arc, ellipse or kernel curve
    // for the edge, in no list; null when it cannot be converted.
    EntData* (*convertEdge)(EDGE* edge) = nullptr;
    // SolidClass::SetEdgeFaceIds(0): the solid's id lists read from its body.
    void (*setEdgeFaceIds)(EntData* solid) = nullptr;
};
KernelEntityMakers& KERNEL_EntityMakers();

short GEI_GetEntFromBody(ENTITY* body, EntData** solid, EntData** surface, EntData** curve);
// Starts one reading of a kernel file: the group note goes to the import log
// once per reading.
void GEI_StartEntityImport();
short AddNewEntity(ENTITY* kernelEntity, short giveIds);
short sat_FaceType(ENTITY* face, EntData* group);
short sat_EdgeType(ENTITY* edge);
short sat_APointType(ENTITY* point);

// ---------------------------------------------------------------------------
// Modelling operations

// Draws the face or edge an outcome names as at fault, in the current
// window, thick and in colour 4, so that it stands out while the alert that
// follows is up; nothing for an outcome that names none or succeeded.
void GEI_ShowErrorEnts(const outcome& result);
