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
#include <set>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/fileio.h"
#include "base/math/curve_fitting.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"

class EntListClass;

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

// A colour of the kernel: components 0..1.
struct rgb_color {
    double red = 0, green = 0, blue = 0;
};

// A free point of the kernel. It carries its own colour, since it belongs
// to no body whose attribute tables could hold one.
class APOINT final : public ENTITY {
public:
    explicit APOINT(const Pt3D& p) : ENTITY(KernelKind::Point), m_point(p) {}
    BODY* Owner() override { return nullptr; }
    Pt3D Position() const { return m_point; }
    void Position(const Pt3D& p) { m_point = p; }
    bool HasColour() const { return m_hasColour; }
    const rgb_color& Colour() const { return m_colour; }
    void Colour(const rgb_color& c)
    {
        m_colour = c;
        m_hasColour = true;
    }

private:
    Pt3D m_point;
    rgb_color m_colour;
    bool m_hasColour = false;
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
// A body for a file writer over the same shapes as the given one, with its
// transform, colour and flags, so that the writer can give it a colour of its
// own without copying the shapes. The edges of the body's planar faces keep
// the 2D curves the writer asks for, which the kernel otherwise works out
// anew at each request; the geometry is not changed. Deleting it leaves the
// given body as it is.
outcome api_body_for_writing(BODY* body, BODY*& copy);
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
    // The File preference "AcisCheckOnOpen": bodies read from documents are
    // checked, and refused when bad. Empty: off.
    bool (*checkOnOpen)() = nullptr;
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
// While held (holds nest: 1 takes one, 0 gives one back), each kernel
// failure message is shown once: a damaged record read from a file, which
// fails again every time its curve or body is asked for while the read
// settles and resolves its links, asks once. The messages shown are
// forgotten when the last hold is given back.
void GEI_HoldRepeatedErrors(short hold);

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
// The same body for `to` over the shapes of `from` (its own attributes and
// ids, the shapes shared): no deep copy. Shapes are values that operations
// replace rather than change, so neither sees the other's later changes.
void GEI_ShareEntity(const EntData* from, EntData* to);
short GEI_Delete(EntData* entity);
void Delete(ENTITY* kernelEntity);
// Forgets the slot of a program entity that is being destroyed, deleting its
// kernel entity.
void GEI_ForgetEntity(EntData* entity);

short GEI_ClosedBody(BODY* body, short showTolerant);
short GEI_ReverseBody(BODY* body);
short GEI_CheckEntity(ENTITY* entity);
short GEI_CheckValidEntity(EntData* entity);

// Colours: components 0..1 in the kernel, 0..255 in the program (rgb_color
// is defined with the kernel entities).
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
// The base id GEI_SameID compares variants by (ids above 99,999 stand for
// variants of a base id); an id without a base is its own.
long GEI_BaseId(long id);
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
// Scales the entity's body by a scaling matrix (its diagonal the factors,
// about its origin); one that also turns is applied whole, as
// GEI_XFormEntityWhole applies it.
short GEI_Scale(EntData* entity, const Matrix4& matrix);
// The entity's body moved in place under the whole matrix: p · M, its
// scaling (uniform or per axis) included, for any matrix whose first three
// rows are at right angles. 1 done; 0 when it has no body or the matrix
// cannot be applied (the body may then be partly moved).
short GEI_XFormEntityWhole(EntData* entity, const Matrix4& matrix);
// The body of `from` copied into `to` under the whole matrix: p · M, its
// scaling (uniform or per axis) included, for any matrix whose first three
// rows are at right angles. 1 done; 0 with `to` left without a body when
// `from` has none or the matrix cannot be applied (a shear, a zero row).
short GEI_CopyEntityTransformed(const EntData* from, EntData* to, const Matrix4& matrix);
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
// Only entities filed by the filing method (GEI_SetFileMode) write a body.
// A solid or surface writes its body, a kernel curve its own kernel entity,
// a group the bodies of its members (nested groups too) as one compound.
short GEI_WriteEntity(EntData* entity, FileStream file, char kind);
short GEI_ReadEntity(EntData* entity, FileStream file, char kind);
// The filing method of the document being written: 1 (the default) every
// entity, 3 the selected and undeleted ones, 4 those that CheckFlags shows,
// 5 those that no other entity owns; other methods file everything. The
// document writer sets 1 for a whole document and 3 for a selection.
void GEI_SetFileMode(short method);
short GEI_GetFileMode();
// Whether an entity is filed with the method (never a null entity).
short FileThisEntity(const EntData* entity, short method);
// Whether an entity carries kernel data of its own: solids, free-form
// surfaces and kernel curves (not an exploded-edge recipe, sub-kind 1 with
// S4 = 1), and generic entities holding one of them.
short gei_HasAcisData(EntData* entity);
// Bodies that were filed but could not be written since the last reset: the
// document writer fails the save when there are any.
long GEI_KernelWriteFailures();
void GEI_ResetKernelWriteFailures();
// The kernel block at the end of documents of the older layouts: a count,
// then for every filed entity with kernel data and a body, its place among
// the entities written (from 0), its type and its body block. 1 when
// anything was written.
short GEI_EmbedAcisData(FileStream file, char kind, const EntListClass& written, short method);
// How many bodies such a block of the written entities would hold.
long GEI_EmbeddedBodyCount(const EntListClass& written, short method);
// Gathering kernel entities into a save list (the exchange files too).
using ENTITY_LIST = std::vector<ENTITY*>;
// A solid's or free-form surface's kernel entity, coloured first with
// `setColour`. Without `includeUnsaved` a solid that keeps no body in files
// (SaveACISData false) is left out. 1 when something was added.
short add_Solid(EntData* entity, ENTITY_LIST& list, short includeUnsaved, short setColour);
// A kernel curve: with `convert` a new wire body of the program curve
// (GEI_QOZToWire; the caller deletes it), else its own kernel entity, a
// wire body whole so that no edge of it is lost. 1 when something was added.
short add_Curve(EntData* entity, ENTITY_LIST& list, short convert, short setColour);
// What gei_WriteGroupEnt is given: the list, and the flags for curves and solids.
struct GroupGatherContext {
    ENTITY_LIST* list = nullptr;
    short convert = 0;
    short include = 1;
    short depth = 0;  // of nested groups; a cycle of links stops at 64
};
// One member of a group (a LINK_ForEachChild callback over LINK_GROUP):
// solids and surfaces through add_Solid, kernel curves through add_Curve,
// nested groups through their members. Always 1 (go on).
short gei_WriteGroupEnt(EntData* member, void* context);
// Saves the bodies of the list (an edge or face stands for its body, each
// body once) as a kernel text file at the path, created or emptied: the
// count, then each body's text block. A failure is shown with ReportError;
// 1 when all was written.
short GEI_FileList(ENTITY_LIST* list, const char* path);
// The same for one entity's kernel entity; 0 when it has none.
short GEI_SaveOneObject(EntData* entity, const char* path);
// Reads such a block (the stream is inside the document's framed section)
// and gives each entity of the load, those behind `mark` (all when null),
// its body by its place; a body whose place or type does not match is
// dropped. 0 when the block is damaged; the entities then have no bodies.
short GEI_ReadEmbeddedAcisData(FileStream file, char kind, EntData* mark);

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
    // Repaints the current view in its render mode (the automatic feature
    // removal after each round).
    void (*repaintCurrentView)() = nullptr;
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
// The first face of the body, in its order, of the id (or, with variants,
// of an id of the same base).
FACE* ACISIdToFace(BODY* body, long id, short variants);
// The faces of the body whose id is exactly `id`, in its order.
void KERNEL_FacesWithId(BODY* body, long id, std::vector<FACE*>& faces);
// While one of these lives, the faces and edges of an exact id are found
// through an index of each body's face or edge ids, and the faces at an
// edge through a table of the body's edges, each made at the body's first
// search, instead of a walk over all its faces or edges. Whoever makes one
// promises that no face or edge id of a body searched changes and no body searched is deleted meanwhile (a
// feature's ids updated from its parents, which stay as they are). They
// nest; the indexes go with the last.
class KERNEL_KeepFaceIndex {
public:
    KERNEL_KeepFaceIndex();
    ~KERNEL_KeepFaceIndex();
    KERNEL_KeepFaceIndex(const KERNEL_KeepFaceIndex&) = delete;
    KERNEL_KeepFaceIndex& operator=(const KERNEL_KeepFaceIndex&) = delete;
};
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

// The healer's options, steering every step of a heal.
struct StitchOptions {
    // 1: spline faces become analytic ones while healing; with both gaps 0
    // this selects the simplify-only path.
    short simplifyToAnalytics = 0;
    // Not read by the healer: callers that build the input sheets choose
    // single-sided sheets that can close into a solid (1) or double-sided (0).
    short singleSidedSheets = 0;
    // The stitch tolerance in model units; 0 switches stitching off.
    double maxStitchGapSize = 0.001;
    // The tolerance of the geometry rebuilding step; 0 skips that step.
    double maxHealGapSize = 0;
    // 1: the remaining inexact edges and vertices are made tolerant.
    short useTolerantEdges = 1;
    // 1: an input body that fails the check is replaced by one sheet per
    // face, each healed alone, before the main heal.
    short healFacesSeparately = 0;
    // 1: the healed body is checked; failing gives -2.
    short volumeCheck = 1;

    // The presets of the callers.
    static StitchOptions Simplify() { return {1, 0, 0.001, 0, 0, 0, 0}; }
    static StitchOptions RepairSheet() { return {0, 1, 0.01, 0.01, 0, 0, 1}; }
    static StitchOptions RepairEntity() { return {0, 0, 0.1, 0.1, 1, 0, 1}; }
    static StitchOptions ReplaceFace(bool secondTry) { return {0, 1, 0.1, 0.1, short(secondTry ? 1 : 0), 0, 1}; }
    // Bodies and faces of an imported file healed into one body.
    static StitchOptions ImportHeal() { return {1, 0, 0.1, 0.1, 1, 0, 1}; }
};
// Heals the bodies into one body appended to `result`: 1 closed, -1 open,
// -2 the check of the healed body failed (appended all the same), 0 nothing
// could be made. The input bodies stay the caller's, unchanged: the healer
// works on copies. An empty list gives 0 and changes nothing.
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
    // GEI_FHLHidden(view, mode, unused, perspective, entities, curves, unused).
    short (*fhlHidden)(ViewClass* view, short mode, double tolerance, short perspective, qozList* entities,
                       qozList* curves, unsigned char* flags) = nullptr;
    // The view's perspective flag.
    short (*perspective)(ViewClass* view) = nullptr;
};
KernelDrawingUpcalls& KERNEL_DrawingUpcalls();
// GEI_FHLHidden with the tolerance 0.1, the view's perspective flag and no
// lists; its result. The second, fourth and fifth arguments are not used.
short GEI_Hidden(ViewClass* view, short, short mode, EntData**, double);

// The hidden lines of bodies, exact and polygonal: kernel/hidden_lines.h.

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
    // LineClass of two definition points, regenerated; in no list.
    EntData* (*newLine)(const Pt3D& start, const Pt3D& end) = nullptr;
    // CIRCLE_Create2PtAngle: points[0] the centre, points[1] the start point,
    // the sweep in degrees (360: a full circle); regenerated, in no list.
    EntData* (*newCircle)(const Pt3D points[2], const Pt3D& normal, const Pt3D& majorAxis, double sweep,
                          unsigned char resolution) = nullptr;
    // EllipseClass(centre, major axis, normal, ratio, start, end, resolution):
    // angles in degrees from the major axis; regenerated, in no list.
    EntData* (*newEllipse)(const Pt3D& centre, const Pt3D& majorAxis, const Pt3D& normal, double ratio,
                           double start, double end, unsigned char resolution) = nullptr;
    // SolidClass::SetEdgeFaceIds(0): the solid's id lists read from its body.
    void (*setEdgeFaceIds)(EntData* solid) = nullptr;
    // PolyClass of sub-type 6 (a polyline of linked curves), empty; in no list.
    EntData* (*newLinkedPolyline)() = nullptr;
    // CRVFit_ConvertACIS: the interpolating spline fitted to the evaluator
    // over the rule set (for an edge: GetACISPt with the edge as the source
    // and its raw parameter range as value 1 and value 2); regenerated, in
    // no list. 1 with *out set, else 0.
    short (*fitCurve)(CrvRules rules, CrvEvaluator eval, EntData** out) = nullptr;

    // Spline entities.
    // BSplClass(degree, points, weights, knots): a vector spline with its own
    // NURBS data (no weights: all 1), regenerated, in no list; null when its
    // first regeneration fails.
    EntData* (*newBSpline)(short degree, const std::vector<Pt3D>& points, const std::vector<double>& weights,
                           const std::vector<double>& knots) = nullptr;
    // ---- Control-point, law and smooth-join curves
    // CURVE_ConvertACurve: a kernel-curve entity takes its control-point
    // form (sub-kind 20) from its kernel edge; 0 for any other entity.
    short (*controlPointForm)(EntData* curve) = nullptr;
};
KernelEntityMakers& KERNEL_EntityMakers();

short GEI_GetEntFromBody(ENTITY* body, EntData** solid, EntData** surface, EntData** curve);
// Starts one reading of a kernel file: the group note goes to the import log
// once per reading.
void GEI_StartEntityImport();
short AddNewEntity(ENTITY* kernelEntity, short giveIds);
short sat_FaceType(ENTITY* face, EntData* group);
// A body edge as a curve entity (GEI_ConvertEdge in mode 3 through the
// body's transform) inserted in the document's list.
short sat_EdgeType(ENTITY* edge);
short sat_APointType(ENTITY* point);

// ---------------------------------------------------------------------------
// Modelling operations

// Draws the face or edge an outcome names as at fault, in the current
// window, thick and in colour 4, so that it stands out while the alert that
// follows is up; nothing for an outcome that names none or succeeded.
void GEI_ShowErrorEnts(const outcome& result);

// The fields of solids (SolidClass) and free-form surfaces (ASurfClass)
// that the modelling operations read and write. Both classes live above
// the bridge; they fill the table when they land, tests over plain records.
// Every slot takes the program entity; an empty slot, or one that answers
// false, means the entity has no such fields (the operation then fails
// cleanly, changing nothing). Definition points, the sub-type, the
// selected flag and links are read from the entity itself.

// The parameter block of a free-form surface, read and written in place;
// it is written in the surface's record in this order.
struct KernelSurfaceBlock {
    int32_t I1 = 0;   // low 16 bits: the skin-options switch
    int32_t I2 = -1;  // the face id of an imprint surface
    int16_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;  // S1 orientation, S2 extent kind of a path sweep; S3, S4 iso-line counts
    Pt3D axisX{1, 0, 0}, axisY{0, 1, 0};     // the construction plane's axes at construction
    double R1 = 0, R2 = 0, R3 = 0, R4 = 0, R5 = 0, R6 = 0, R7 = 1e-6;  // R1 twist, R2 draft (degrees), ...
    unsigned char reversed = 0;  // set: the normals are reversed after each regeneration
};

// What the extrusion (sub-type 4) keeps: lengths in model units, angles in
// degrees. Extent kinds: 1 by the distance along the profile normal, 2
// along the direction, 3 along the direction up to the second profile's
// body, 4 half the distance to each side (any other acts as 1). Profiles
// are the entities linked to the solid with link kind 31, in link order.
struct KernelExtrusionData {
    double distance = 0;
    double draftDegrees = 0;
    Pt3D direction{0, 0, 1};
    short extentKind = 1;
};

// What a path sweep keeps (a solid's fields, a surface's R1, R2, S1, S2):
// orientation kind 2 sweeps a rigid profile; extent kinds 2 up to a target
// body, 3 the portion between the first two definition points.
struct KernelPathSweepData {
    double twistDegrees = 0;
    double draftDegrees = 0;
    short orientationKind = 0;
    short extentKind = 0;
};

// The slab (sub-type 110): its outline, the thickness, the draft angle in
// degrees and the direction it grows along (the solid's Y axis slot).
struct KernelSlabData {
    std::vector<Pt3D> outline;
    double thickness = 0;
    double draftDegrees = 0;
    Pt3D direction{0, 0, 1};
};

// ---- Blend features: the fields and property records the blends read
//
// What a blend feature (BlendSolidClass, sub-types 175, 176, 177, 210,
// 211, 221, 222, 235, 236) keeps, as the kernel operations read it. The
// meaning of a field depends on the sub-type (the comments name the main
// ones); lengths are model units, angles degrees.
struct KernelBlendRecord {
    // An empty slot of the record list: every lookup passes over it.
    bool empty = false;
    // The key: an edge id, or a face id for chamfer face records. Radius
    // point records are keyed by their place in the list (1 to n) instead.
    long id = -1;
    long face1 = -1, face2 = -1;  // the faces beside the edge, in the body's order
    double value1 = 0;            // radius or distance; a linear law's start value
    double value2 = 0;            // a linear law's end value
    short chain = 0;              // non-zero: the edge's smooth chain too
    short flip = 0;               // the flip flag
    double chamfer[4] = {0, 0, 0, 0};
    // A radius point: its edge, radius and position (0 start to 1 end).
    long pointEdgeId = -1;
    double pointRadius = 0, pointPosition = 0;
};

struct KernelBlendData {
    long firstId = -1;   // 221: the face to fillet; 236: the first entity's face or edge
    long secondId = -1;  // 236: the second entity's face or edge
    short blendKind = 0;     // 210: non-zero extends along the smooth chain; 235: 4 two ends
    short blendMethod = 0;   // 235: non-zero fixed width; chamfers: 0, 20, 21, 22, 30, 40, 51
    short featureInteraction = 0;  // "bl_remote_ints" while blending
    short blendVariant = 0;  // 235: 20 calibration curve, 21 hold line, 22 per-edge radii
    double radius = 0;
    double setback = 0;       // 235: vertex setback; 222: bulge; chamfers: second value
    double ellipseRatio = 0;  // 235: elliptical when neither 0 nor 1
    double fourthValue = 0;
    double edgeIdValue = 0;     // 210: the edge's id held as a double
    double chamferSetback = 0;  // 210: the first face's id as a double
    double flipAll = 0;         // 210: the second face's id as a double; else flips every record
    std::vector<KernelBlendRecord> records;

    // The accessors of BlendSolidClass over the records, in list order,
    // empty slots passed over; 0 (nothing written) when no record has the id.
    short GetEdgeProperties(long id, long* face1, long* face2, double* value, short* chain) const;
    short GetLinearEdgeProperties(long id, long* face1, long* face2, double* value1, double* value2,
                                  short* chain) const;
    short GetChamferEdgeProperties(long id, double* first, double* second, double* third, double* fourth) const;
    // The radius point keyed `key` (1 to n, its place in the list).
    short GetVariableEdgeProperties(long key, long* edgeId, double* radius, double* position) const;
    short IsFlipEdge(long id) const;
    short GetFeatureInteraction() const { return featureInteraction != 0 ? 1 : 0; }
};

// What a hole (sub-types 212 simple, 213 counterbore, 214 countersink) or a
// boss (215) keeps (HoleClass and SolidClass fields). Lengths in model
// units, angles in degrees.
struct KernelHoleData {
    short subType = 212;
    double radius = 0;      // half the diameter; the boss radius
    double depth = 0;       // the main hole's length; the boss height
    double draft = 0;       // the main hole's taper; the boss's foot fillet radius
    double bore = 0;        // half the bore diameter; the boss wall's draft angle
    double boreValue = 0;   // the counterbore depth or the countersink angle
    double height = 0;      // the clearance part's length
    double initLength = 0;  // how far the hole starts before a located point
    short thruType = 0;     // extent kind of the main hole: 0 blind, 1 through all,
    short optType = 0;      // 2 up to the next face, 3 up to a chosen face; of the clearance part
    short locType = 0;      // 0 on a face point, 1 at point entities
    long faceId = -1;       // the face the feature stands on, and the location's
    double u = 0, v = 0;    // parameters on it (written by the operation)
    short directionKind = 0;  // 0 face normal, 1 to 3 the X, Y, Z axis, 4 two picked points
    Pt3D direction{0, 0, 1};
    long endFaceIds[2] = {-1, -1};  // termination faces: [0] the main hole, [1] the clearance part
    double version = 0;     // the modelling version when the solid was made
};

// ---- scaling and warps, local face operations, shells and feature arrays
// What those features keep. The kind: the thicken's side (2 the other side,
// 3 both sides, else as stored). The three values: the warp's scale factors
// along x, y and z; the shell's wall thickness and the thicken's thickness
// first. The direction: the taper's draft direction (the neutral plane's
// normal; the plane passes through the feature's definition point 0).
// The thin feature: kind 2 one side as stored, 3 the other side, any other
// both sides; its first value the sweep length, the second the wall
// thickness, and the sweep vector its direction.
struct KernelLocalOpData {
    short kind = 0;
    double values[3] = {0, 0, 0};
    Pt3D direction{0, 0, 1};
    Pt3D sweep{0, 0, 0};
};

// One record of a feature's misc list, keyed by the face it describes:
// taper and offset a method (read, not used) and a value (the draft angle
// in degrees, the distance); the shell a wall thickness (`value`) and the
// removed (open) flag.
struct KernelFaceRecord {
    long id = -1;
    long method = 0;
    double value = 0;
    short removed = 0;
};

// The pattern of a feature array. Rectangular: counts along X and Y,
// spacings along X and Y (the solid's X and Y axes are the directions).
// Polar: the count, the total angle in degrees (the solid's X axis is the
// axis, its definition point 0 the centre). Polar on a face: counts per
// ring and of rings; step angle, total angle, ring spacing; axis, radial
// direction, centre, seed point; flags rotate copies and equal spacing;
// the face (long id, else the short one) with its u and v.
struct KernelArrayData {
    short counts[2] = {0, 0};
    double lengths[4] = {0, 0, 0, 0};
    Pt3D vectors[4];
    short flags[2] = {0, 0};
    long faceId = -1;
    short shortFaceId = -1;
    double u = 0, v = 0;
};

// ---- warps and deformations
// What a bend, stretch or twist keeps (angles in degrees). The bend: its
// X axis is the neutral axis (the direction along the body that bends), its
// Y axis the bend direction (toward the centre of the bend), the radius of
// the neutral surface, the angle and the mode (0 from definition point 0 to
// one side, the body's nearest point naming the side; 1 centred on it). The
// stretch and twist: the value or the two angles, and the continuity at the
// ends of the axis stored plus one (1: C0, 2: C1, 3: C2).
struct KernelWarpData {
    Pt3D xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double radius = 0;
    double angleDegrees = 0;
    short mode = 0;
    double stretch = 0;
    double startDegrees = 0, endDegrees = 0;
    double continuity = 1;
};

// What a deform feature keeps: the face of the source to reshape, the kind
// (0 pressure, 1 through a point, 2 toward curves, 10 the face with its
// neighbours), the magnitude (pressure or curve gain), the stretch and bend
// resistances, the resolution, the tangent flag (the boundary keeps its
// tangent planes too) and the multi-face mode (0 to 4).
struct KernelDeformData {
    long faceId = -1;
    short kind = 0;
    double magnitude = 0;
    double stretchResistance = 100, bendResistance = 100;
    short resolution = 20;
    short tangent = 0;
    short multiFaceMode = 0;
};

struct KernelLipData;
struct KernelRibData;

// ---- skinned solids, lofted faces, solids from faces
// The skinned solid's values as stored: the section-normals switch, the
// option flags (non-zero: on; a no-twist value above 0.1 also has its
// failures reported), the closure (2 closed, 4 closed and solid), the end
// drafts in degrees plus 360 (in force when both exceed 180 in magnitude)
// and their magnitudes (below 1e-4 in size: 1), the guide mode.
struct KernelSkinSolidData {
    double sectionNormals = 0, arcLength = 0, noTwist = 0, align = 0, simplify = 0;
    short closure = 0;
    double startDraft = 0, endDraft = 0;
    double startMagnitude = 0, endMagnitude = 0;
    short mode = 0;
};
// The lofted solid: a face of the first solid, a face of the second, and
// the weight of each (how far the loft leaves each face along its normal,
// in units of the faces' distance; 0 for both: a straight loft).
struct KernelLoftData {
    long firstFaceId = -1, secondFaceId = -1;
    double firstWeight = 0, secondWeight = 0;
};
// A solid from faces: tolerant edges, the stitch gap, the heal gap (three
// times the stitch gap unless `useHealValue`), simplify, no second try, and
// the sheet switch (0: the sheets are single-sided so that they close into
// a solid; non-zero: an open result is kept as a sheet).
struct KernelSolidFromFacesData {
    short tolerantEdges = 0;
    double gap = 0;
    double healValue = 0;
    short useHealValue = 0;
    short simplify = 0;
    short noSecondTry = 0;
    short sheetSwitch = 0;
};

struct KernelFeatureFields {
    // ---- every solid
    // The frame: the unit X and Y axes (its Z axis is X x Y).
    bool (*frame)(EntData* solid, Pt3D* xAxis, Pt3D* yAxis) = nullptr;
    // The row of double parameters, from 0; reading past the row gives 0,
    // writing past it grows it.
    double (*parameter)(EntData* solid, short index) = nullptr;
    void (*setParameter)(EntData* solid, short index, double value) = nullptr;
    // The 16-bit values: slot 0 the first count or mode (union and subtract
    // write 1, intersect the interference flag; the shave's flip flag),
    // 1 the second count or mode, 2 and 3 the two flags.
    short (*value)(EntData* solid, short slot) = nullptr;
    void (*setValue)(EntData* solid, short slot, short value) = nullptr;
    // The stored direction (three doubles).
    Pt3D (*direction)(EntData* solid) = nullptr;
    void (*setDirection)(EntData* solid, const Pt3D& direction) = nullptr;
    // The topology ids: 0 the first (a face, edge or vertex id; the
    // imprint's face, -1 when none), 1 the second (a face id).
    long (*topologyId)(EntData* solid, short which) = nullptr;
    void (*setTopologyId)(EntData* solid, short which, long id) = nullptr;
    // The feature state byte: 0 normal, 3 failed at the last regeneration,
    // other values suppressed.
    unsigned char (*featureState)(EntData* solid) = nullptr;
    void (*setFeatureState)(EntData* solid, unsigned char state) = nullptr;
    // The frame a place of a pattern by samples keeps: where its transforms
    // took its centre and the model's unit axes (left-handed after a
    // mirror). False for a place that keeps none, whose body's own
    // placement then stands for it.
    bool (*placeFrame)(EntData* place, Pt3D* origin, Pt3D axes[3]) = nullptr;

    // ---- the primitives (SOLIDU_Get...Data), false for another sub-type
    // Sphere (100-102): radius and centre.
    bool (*sphereData)(EntData* solid, double* radius, Pt3D* centre) = nullptr;
    // Block (120-122): sizes along X, Y and Z and the centre.
    bool (*blockData)(EntData* solid, double sizes[3], Pt3D* centre) = nullptr;
    // Pyramid (130-132): centre (middle of the height); height, radius
    // along X, radius along Y (radius x aspect), top radius; sides. A
    // negative height: the top lies towards -Z of the frame.
    bool (*pyramidData)(EntData* solid, Pt3D* centre, double values[4], short* sides) = nullptr;
    // Prism (135-137): as the pyramid without the top radius.
    bool (*prismData)(EntData* solid, Pt3D* centre, double values[3], short* sides) = nullptr;
    // Cylinder (140-142) and cone (160-162): base and top centres; radius
    // along X, radius along Y (radius x aspect), top radius, height.
    bool (*cylinderData)(EntData* solid, Pt3D centres[2], double values[4]) = nullptr;
    // Torus (150-152): centre; major and minor radius.
    bool (*torusData)(EntData* solid, Pt3D* centre, double radii[2]) = nullptr;
    // Ellipsoid (163-165): EllipsoidClass::Center and the radii along X, Y, Z.
    bool (*ellipsoidData)(EntData* solid, Pt3D* centre, double radii[3]) = nullptr;
    // Slab (110).
    bool (*slabData)(EntData* solid, KernelSlabData* data) = nullptr;

    // ---- features
    // The extrusion solid (sub-type 4).
    bool (*extrusionData)(EntData* solid, KernelExtrusionData* data) = nullptr;
    // The path sweep of a solid.
    bool (*pathSweepData)(EntData* solid, KernelPathSweepData* data) = nullptr;

    // ---- blend features (edge lookup, fillets, blends, chamfers)
    // A blend feature's fields and records; false for any other solid.
    bool (*blendData)(EntData* feature, KernelBlendData* data) = nullptr;

    // ---- profile solids, cut-outs and add-ons, holes and bosses
    // The profile solids and the cut-outs and add-ons read `parameter` 0
    // (depth, sweep or twist angle, outer radius), 1 (draft angle, inner
    // radius) and 2 (the extrusion's up-to face id, positive when set),
    // `value` 0 and 1 (the two modes), `topologyId` 0 (the face id) and the
    // stored direction; a cut-out or add-on writes its direction and mode
    // (`setDirection`, `setValue`) at its first regeneration.
    // A hole's or boss's fields; false for another solid.
    bool (*holeData)(EntData* feature, KernelHoleData* data) = nullptr;
    // Stores the face id and face parameters of the location just placed.
    void (*setHoleLocation)(EntData* feature, long faceId, double u, double v) = nullptr;
    // SolidClass::AttachFeatureClues: the feature's face and edge
    // identification data, attached when it needs them.
    void (*attachFeatureClues)(EntData* feature) = nullptr;

    // ---- free-form surfaces (type 15) and plane entities (type 2)
    // The parameter block, read and written in place; null for another entity.
    KernelSurfaceBlock* (*surfaceBlock)(EntData* surface) = nullptr;
    // The face index (a positive value picks one face of a multi-face surface).
    long (*faceIndex)(EntData* surface) = nullptr;
    // ASurfClass::ChangeDirection: toggles the direction-reversed flag.
    void (*changeDirection)(EntData* surface) = nullptr;
    // The sub-kind of a free-form surface (225: in control-net form) or of a
    // plane entity (10: a clip plane); 0 for any other entity.
    short (*surfaceSubKind)(EntData* surface) = nullptr;
    void (*setSurfaceSubKind)(EntData* surface, short subKind) = nullptr;
    // A plane entity: a point of the plane (definition point 0) and its
    // stored normal; false for any other entity.
    bool (*planeData)(EntData* plane, Pt3D* point, Pt3D* normal) = nullptr;

    // ---- scaling and warps, local face operations, shells and feature arrays
    // The values of a warp, taper, offset, removal, shell or thicken feature.
    bool (*localOpData)(EntData* feature, KernelLocalOpData* data) = nullptr;
    // The feature's face records (its misc list), in list order; false when
    // it has no list.
    bool (*faceRecords)(EntData* feature, std::vector<KernelFaceRecord>* records) = nullptr;
    // SOLIDU_MultiWallShellThickness: 1 when the shell's faces carry two or
    // more different non-zero wall thicknesses; empty: one thickness.
    short (*multiWallShell)(EntData* shell) = nullptr;
    // The counts, lengths, directions and flags of a feature array.
    bool (*arrayData)(EntData* array, KernelArrayData* data) = nullptr;
    // The edge ids that an instance's copy created in a general feature array.
    void (*setInstanceEdgeIds)(EntData* instance, const std::vector<long>& ids) = nullptr;

    // ---- warps (bend, bend to curve, stretch, twist) and deformations
    // The values of a bend, stretch or twist of a solid or a bent surface;
    // false for any other entity.
    bool (*warpData)(EntData* feature, KernelWarpData* data) = nullptr;
    // The fields of a deform feature (solid sub-type 244); false for any
    // other entity (a deformable surface keeps its values in its block).
    bool (*deformData)(EntData* deform, KernelDeformData* data) = nullptr;

    // ---- lips and ribs (the parting line reads localOpData: the draft
    // direction and its two angles in values 0 and 1)
    bool (*lipData)(EntData* lip, KernelLipData* data) = nullptr;
    bool (*ribData)(EntData* rib, KernelRibData* data) = nullptr;

    // ---- skinned solids, lofted faces, solids from faces and moved faces, edges and vertices
    // The skin values of a skinned solid; false for another solid.
    bool (*skinSolidData)(EntData* solid, KernelSkinSolidData* data) = nullptr;
    // The two faces and their weights of a lofted solid.
    bool (*loftData)(EntData* solid, KernelLoftData* data) = nullptr;
    // The values of a solid from faces, and the result kind it writes.
    bool (*solidFromFacesData)(EntData* solid, KernelSolidFromFacesData* data) = nullptr;
    void (*setSolidFromFacesKind)(EntData* solid, short kind) = nullptr;
    // The move kind of a move feature: 1 a vertex, 2 an edge, 3 faces.
    short (*moveKind)(EntData* feature) = nullptr;
};
KernelFeatureFields& KERNEL_FeatureFields();

// ---- Covers and planar faces

// One wire body of every curve of the list that converts (from the second
// on, the first last, with `startAtSecond`), or null; a failed union of the
// wires is reported.
BODY* GetClosedWireBody(qozList* curves, short startAtSecond);
// Covers the closed chain of curves: 1 and a double-sided sheet the caller
// owns, or 0 (a chain that gives no face of non-zero area selects its
// curves and is reported once with text 5269).
short GEI_CoverList(qozList* curves, BODY** body);
// A one-face sheet of a disk of the radius in a plane entity's plane,
// centred on its definition point 0, owned by the caller; null for any
// other entity or on failure. Nothing is reported.
BODY* GEI_GetPlaneBody(EntData* entity, double radius);

// ---- Tolerances, healing and repair

// Makes the inexact edges and vertices of the body tolerant; 1 done, 0 not,
// without a report.
short GEI_MakeTolerant(BODY* body);
// The same, with a failure reported (unless the user aborted).
short HandleTolerantBody(BODY* body);
// 1 when the outcome succeeded; else reports it (not after a user abort) and 0.
short processHealResult(const outcome& result);
// Counts the body's faces: analytic ones (plane, cone, sphere, torus: a
// cylinder is a cone) and the others.
void GetFaceTypes(BODY* body, long* other, long* analytic);
// Simplifies the entity's body: spline faces that lie within 0.001 of a
// plane, cylinder, cone, sphere or torus become such faces and neighbours
// of one surface merge. counts: other and analytic faces before, other and
// analytic faces after. 1 done (the entity holds the new body), 0 when it
// has no body or nothing could be made (the entity keeps its body).
short GEI_SimplifyBody(EntData* entity, long counts[4]);
// Heals one body (stitch and heal gaps 0.01, checked): 1 and `*out` only
// for a closed valid result; every other result gives 0, `*out` untouched.
short GEI_RepairBody(BODY* body, BODY** out);
// Repairs a solid's or surface's body in place (gaps 0.1, tolerant edges,
// checked): 1 when the entity got a healed body, 0 when it kept its own.
short GEI_RepairBody(EntData* entity);
// Repairs the edges of the entity's body whose curves leave their faces
// or whose vertices lie off them, within the tolerance: 1 when the body
// is valid afterwards (it is handed back only when something changed),
// 0 when it has no body or stays invalid. The tolerance is not changed.
short GEI_FixBadEdges(EntData* entity, double& tolerance);
// Counts the edges and vertices whose tolerance is above the kernel's
// resolution; `highlight` draws each thick in colour 4. 1 when either
// count is not 0.
short GEI_CountTolEdgesVertices(EntData* entity, short highlight, long& edges, long& vertices);
// The healer's progress callback: shows the busy indication at most every
// 10 ticks. Always 0.
int healer_callback_function();

// ---- Primitive solids: each builds the solid's body from its fields (the
// primitive accessors of KERNEL_FeatureFields), places it in the solid's
// frame and hands it over; 1, or 0 with the solid's body and ids kept.
short GEI_SphereSolid(EntData* solid);
short GEI_BlockSolid(EntData* solid);
short GEI_PyramidSolid(EntData* solid);
short GEI_PrismSolid(EntData* solid);
short GEI_CylinderSolid(EntData* solid);
short GEI_TorusSolid(EntData* solid);
short GEI_EllipsoidSolid(EntData* solid);
short GEI_SlabSolid(EntData* solid);

// Installs the modelling operations' slots of tables below the bridge (the
// validation log's bad-edge fix and repair).
void KERNELOPS_InstallHooks();

// ---- Plane splits, separation and interference
//
// Result lists of the splits and separations hold new bodies (BODY*) that
// the caller owns; GEI_GetFreeEdges appends new curve entities.

// Cuts a copy of the solid's body (ids removed) by the plane: the lumps
// behind it (against the normal), then those in front; with `behindOnly`
// only those behind. A plane that does not cut gives 0 with `mustCut`,
// else 1 with the whole body as the one piece.
short GEI_SolidSplit(EntData* solid, Pt3D point, Pt3D normal, qozList* pieces, short behindOnly, short mustCut);
// Removes the half in front of the plane (side 1) or behind it (side 2)
// from the body in place; 1 when the body changed and is not empty.
short SubtractBlock(BODY* body, const Pt3D& point, const Pt3D& normal, short side);
// The lengths of the edges with geometry plus the body's area.
double CheckSumBody(BODY* body);
// 1 when the mean of the faces' mid points lies on or behind the plane.
short CheckBodySide(BODY* body, Pt3D point, Pt3D normal);
// The point at the middle of the face's parameter box, in model space.
Pt3D GetFaceMidPt(BODY* body, FACE* face);
long CountEdges(BODY* body);
// The number of edges where the two bodies' boundaries meet; 1 when they do
// not meet but one solid holds the other; 0 when they are apart.
long ObjectsInterfere(BODY* a, BODY* b);
// Appends every lump of the body that is valid or can be repaired; always 1.
short SeparateAndAdd(BODY* body, qozList* pieces);
// The lumps of a solid of several lumps with a volume (none for one lump);
// 0 when the body cannot be copied or separated.
short GEI_SeparateSolids(EntData* solid, qozList* pieces);
// Curves of the edges of the solid's body that bound at most one face.
void GEI_GetFreeEdges(EntData* solid, qozList* curves);

// ---- Booleans
//
// Tool lists hold program entities (EntData*). Free-form surfaces used as
// tools are one-sided cutters turned by their direction-reversed flag: what
// lies behind their faces goes. The result keeps the ids of the target's
// faces and edges; faces the tools bring get fresh ids. A failure leaves
// the result's body and ids as they were.

// Without a target, the first list entry is the target. Retries a failed
// union with the resolution at 1e-4 and then at 1e-3 (fuzzy unions).
short GEI_UnionSolid(EntData* target, const qozList* tools, EntData* result);
// Retries a failed subtraction on everything scaled by 0.1 about the origin
// (scaled back and made tolerant); the second failure is reported with the
// target.
short GEI_SubtractSolid(EntData* target, const qozList* tools, EntData* result);
outcome DoSubtract(const EntData* target, const qozList* tools, EntData* result, double scale);
// The common part into the result, whose first value becomes the
// interference flag. Without `report` a failure gives -1 and no alert.
short GEI_IntersectSolid(const EntData* a, const EntData* b, EntData* result, short report);
// Both bodies in one, without a boolean; 0 without a report on failure.
short GEI_CombineBodies(const EntData* a, const EntData* b, EntData* result);
// Appends a body for every cell of the two bodies' non-regularised union
// (with `keepOfA`, only the cells inside a); the outcome goes to `result`.
short GEI_NonRegBoolean(EntData* a, EntData* b, short keepOfA, qozList* cells, outcome& result);
// The cells, or else solid minus cutter, their common part and cutter
// minus solid in lumps: their number (1 for the cells), 0 on failure.
short GEI_SolidSplitSolid(EntData* solid, EntData* cutter, short keepOfA, qozList* pieces);
// The lumps of the solid on either side of the surface.
short GEI_SolidSplitSurface(EntData* solid, EntData* surface, qozList* pieces);
// Removes what lies behind the surface's sheet (reversed for side 2) from
// the blank in place.
short SubtractSurf(BODY* blank, EntData* surface, short side);
// Shaves the target by a curve swept along the result's X axis, a plane, a
// surface, or keeps the cell of a solid tool nearest the pick point (the
// result's parameters 0 to 2); the result's first value flips the side.
short GEI_SolidShave(EntData* target, EntData* tool, EntData* result);
// Scales the body about the origin, baked into its geometry.
void ApplyScale(BODY* body, double factor);

// ---- Sweeps of solids and surfaces

// Extrudes the profile (null: the solid's first profile of link kind 31) by
// the solid's extrusion fields and hands the body to the solid; 1 or 0.
short GEI_Sweep(EntData* solid, EntData* profile);
// 1 for a sweep along the vector, 0 for one by the distance along the
// planar profile's normal (the vector runs along it; the distance is
// negated when it runs against it); `rigid` set for a profile that is not
// planar.
short CheckVectorSweep(ENTITY* profile, double x, double y, double z, double& distance, short& rigid);
// Sweeps the profile along the path and hands the result to the entity: a
// solid by its path-sweep fields, a free-form surface (type 15) by its
// parameter block (always a sheet, made double-sided). The outcome of the
// sweep; the caller reports it. A profile or path that makes no wire gives
// error 1 and changes nothing; a target that cannot be read, error 3.
outcome GEI_Sweep3DPath(BODY* profile, BODY* path, EntData* entity, EntData* target, short makeSolid);
// A copy of the first entity's body, or null.
BODY* GetSweepProfile(EntData* solid, qozList& profiles);
// A new wire of copies of every edge of the body, else a sheet covering
// them, else null.
BODY* MakeEWire(BODY* body);
// A one-edge wire of a copy of the body's first edge.
outcome MakeNewBody(BODY* body, BODY** wire);
// Covers planar edges with faces (loops inside loops are holes): 1 and a
// double-sided sheet the caller owns, or 0.
short BodyFromEdges(ENTITY_LIST& edges, BODY** sheet);
// Covers closed planar curves with faces into the surface's body: the
// number of the sheet's edges, 0 on failure (reported).
short GEI_CurveToFaces(qozList& curves, EntData* surface);
// `out` gets the union of the lumps of the body that hold one of the
// curves, or a copy of the whole body; 0 when the lumps could not be joined
// (reported; `out` then holds the whole body).
short GEI_SeperateBody(BODY* body, qozList& curves, BODY** out);
// Classifies the first planar face against the second: 3 inside it, 1
// overlapping, 2 apart, 0 otherwise. Neither entity's body changes. 1 when
// both have bodies.
short GEI_FaceFaceRelation(EntData* first, EntData* second, short& relation);

// ---- Profile solids: extrusion, revolution, sweep and pipe
//
// The result solid's fields (KERNEL_FeatureFields) give the values; 1 with
// the body handed to the result, or 0 with the result's body and ids kept.

// Extrudes a curve profile along its normal, or a face of a solid or
// surface profile along the stored direction (up to a face of `faceOwner`
// when the up-to id is set).
short GEI_ExtrudeVecSolid(EntData* profile, EntData* faceOwner, EntData* result);
// Revolves the profile's face about the axis by the sweep angle.
short GEI_LatheAxisSolid(EntData* profile, Pt3D axisDirection, Pt3D axisPoint, EntData* result);
// Sweeps the profile along the path of curves (the first starts it).
// The profile's copies at a path's start: in modes 1 and 2 the profile as it
// is; otherwise moved from `profilePoint` (or its centre) to `pathStart`,
// its normal turned onto `pathDirection`. A polyline of linked curves is
// copied member by member (CopyPolyFromCurves: the new polyline first, its
// curves after); any other profile gives one copy. The caller deletes the
// copies; 0, with no copies, when a copy cannot be made.
short XFormToPath(short mode, EntData* profile, Pt3D pathStart, Pt3D pathDirection, const Pt3D* profilePoint,
                  std::vector<EntData*>* copies);
// A copy through `m` of a polyline of linked curves: a new polyline of
// sub-type 6 (made through KernelEntityMakers::newLinkedPolyline) whose
// parents of link kind 27 are copies of the old one's; the new polyline is
// appended to `copies` first, its curves after. Null when polylines cannot
// be made.
EntData* CopyPolyFromCurves(EntData* poly, const Matrix4& m, std::vector<EntData*>* copies);
short GEI_SweepSolid(EntData* profile, qozList* path, EntData* result, Pt3D* profilePoint, EntData* target);
// A circle swept along the path of curves, hollow for an inner radius.
short GEI_PipeSolid(qozList* path, EntData* result);
// A full circle wire about the centre in the plane of the normal; 0 for a
// radius of 0 or less.
short GetPipeCircle(const Pt3D& centre, const Pt3D& normal, double radius, BODY** wire);

// ---- Cut-out and add-on features

short GEI_CutOutSolid(EntData* target, EntData* profile, EntData* feature);
short GEI_AddOnSolid(EntData* target, EntData* profile, EntData* feature);
// In mode 4 without a face id, moves the wire back by the depth; always 1.
short TranslateWire(BODY* wire, Pt3D direction, EntData* feature);

// ---- Holes and bosses
//
// The locations hold entities whose first defining point places one hole
// or boss each (any number of them). A failure leaves the feature's body
// and ids as they were.

short GEI_HoleSolid(EntData* parent, EntData* hole, qozList* locations);
short GEI_Boss(EntData* parent, EntData* boss, qozList* locations);
// The feature's axis for the face normal.
Pt3D GetHoleDirection(EntData* feature, Pt3D& normal);
// A closed wire covered and swept from `start` against `axis` until it
// meets the face's surface; `out` gets the body.
outcome ExtrudeWireToFace(Pt3D start, Pt3D axis, double length, double draft, BODY* wire, BODY* body, FACE* face,
                          BODY** out);
// Appends the face ids of `after`'s body that `before`'s lacks (nothing
// unless both have a face id).
void GetNewFaces(EntData* before, EntData* after, qozList* ids);
// Gives the faces without an id the ids of the list in turn.
void SetProperFaceIds(BODY* body, qozList& ids);

// ---- Imprints, intersections and 2D booleans

// A new body: a copy of the target's body with the tool curve imprinted by
// method 1 (projected along the direction), 2 (swept, the part outside the
// target imprinted) or 3 (swept, imprinted on the face of the id); any
// other method, or a failed step, gives the unchanged copy. `done`, when
// given, is 1 only when the curve was imprinted. Null only when the target
// has no body.
BODY* GEI_Imprint(EntData* target, EntData* tool, Pt3D const& direction, int faceId, int method,
                  short* done = nullptr);
// Gives the imprint entity a copy of the parent's body with every curve
// imprinted in turn (method and face id from the imprint's fields). 0 when
// `skip` is set, the parent has no body, or a curve could not be imprinted
// (reported once; the entity then shows what could be imprinted).
short GEI_ImprintCurves(EntData* parent, EntData* imprint, Pt3D direction, short skip, qozList* curves);
// Up to `maxPoints` points where the curve meets the entity's faces.
short GEI_CurveSurfaceIntersect(EntData* entity, EntData* curve, short maxPoints, Pt3D* points, long* count);
// Appends the curves of the entity's section by the plane, with the ids of
// the faces they lie on.
short GEI_PlaneSurfaceIntersect(EntData* entity, Pt3D point, Pt3D normal, double, qozList* curves);
void AssignIsectFaceIds(BODY* section, BODY* body, qozList* curves);
// 1 when six samples of the edge lie within 1e-4 of the face's surface.
short EdgeOnFace(EDGE* edge, FACE* face);
// The edge's relation to a face, an edge or a body, tested by mode (1 to 3
// the second code 0 to 2; 4 the second code 3 on a face, else the first
// code 0; any other mode the first code 0). Writes no file.
short GEI_EdgeInEntity(EDGE* edge, ENTITY* entity, short mode);
// The operand of a 2D boolean, owned by the caller: a polygon's wire, or a
// copy of a free-form surface's body; null otherwise.
BODY* ValidSurfBoolean(EntData* operand);
// 0 unites, 1 subtracts the second from the first, 2 intersects; the
// result into `result`. 0 on failure (reported), for a result without
// faces, and without a result entity.
short GEI_2DBoolean(EntData* first, EntData* second, short operation, EntData* result);

// ---------------------------------------------------------------------------
// Curves and kernel edges
//
// Every curve entity converts to a kernel edge or a wire body, and kernel
// edges convert back to curve entities. A free edge (what GEI_QOZToEdge and
// the per-kind converters hand out in mode 0) is the one edge of a body of
// its own: deleting the edge (Delete, api_del_entity) deletes that body, and
// GEI_AssignBody of its owner stores it. An edge put into a wire belongs to
// the wire. A curve entity's cached kernel entity is a body whose first edge
// is the curve.

// The kernel-side B-spline description of a curve (the kernel-curve
// entity's control-point form, and what GEI_GetBSplineInfo fills): knots in
// the kernel's full form (the first and last knot repeated degree + 1 times).
struct NURBCurveClass {
    short degree = 0;
    short rational = 0;
    short ctrlCount = 0;
    std::vector<Pt3D> ctrlPts;   // model coordinates
    std::vector<double> weights; // one per control point (1 when not rational)
    short knotCount = 0;
    std::vector<double> knots;
    double start = 0, end = 0;   // parameter range
};

// The form data of a kernel-curve entity (ACurveClass fields).
struct KernelCurveForm {
    long pid = -1;              // persistent edge id of sub-kind 1
    double r1 = 0, r2 = 0, r3 = 0, r4 = 0;  // helix: pitch, diameter, taper (degrees), height
    short s1 = 0, s2 = 0;       // end-tangent flags; S1 the handedness of a helix
    short s4 = 0;               // 1 on sub-kind 1: an exploded-edge recipe without a body of its own
    const NURBCurveClass* nurbs = nullptr;  // sub-kind 20; null when it has none
};

// ---------------------------------------------------------------------------
// Spline entities as the bridge reads them

// The form data of a B-spline entity (BSplClass fields). Sub-kinds: 1
// through points, 2 Bezier polygon, 3 vector spline, 4 Bezier with handles.
struct KernelBSplineForm {
    unsigned char subKind = 1;
    long throughCount = 0;   // SlopeStart: the number of through points (1, 4)
    unsigned char startExplicit = 0, endExplicit = 0;  // sub-kind 1 slope statuses
    double tolerance = 0.0005;  // fit tolerance of sub-kind 1
    bool ownNurbs = false;   // sub-kind 3: degree, knots and weights below are the entity's
    short degree = 3;
    std::vector<double> knots;    // the kernel's full form
    std::vector<double> weights;  // empty: all 1
};

// The form data of a slope spline (SplineClass): m through points, their
// slope points (outgoing handle ends) and the lengths of their incoming
// handles.
struct KernelSlopeSplineForm {
    std::vector<Pt3D> points;
    std::vector<Pt3D> slopes;
    std::vector<double> magnitudes;
};

struct SolidStruct;

// What the bridge reads of the curve entities, which live above it. The
// curve entity folder installs the slots; an empty slot means the curve
// cannot be read, and its conversion fails cleanly.
struct KernelCurveReaders {
    // CircleClass::GetInfo: centre, normal, radius, start and end angle in degrees.
    void (*circleInfo)(EntData* circle, Pt3D* centre, Pt3D* normal, double* radius, double* start,
                       double* end) = nullptr;
    // CircleClass::XAxis (the 0-degree direction) and Angle (the sweep in
    // degrees, 360 a full circle).
    Pt3D (*circleXAxis)(EntData* circle) = nullptr;
    double (*circleAngle)(EntData* circle) = nullptr;
    // EllipseClass::GetInfo: centre, normal, unit X axis, X and Y radius.
    void (*ellipseInfo)(EntData* ellipse, Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* xRadius,
                        double* yRadius) = nullptr;
    Pt3D (*ellipseYAxis)(EntData* ellipse) = nullptr;
    // EllipseClass::StartAngle and EndAngle in degrees.
    double (*ellipseStartAngle)(EntData* ellipse) = nullptr;
    double (*ellipseEndAngle)(EntData* ellipse) = nullptr;
    // ConicClass::SlopeCtl (the apex where the end tangents meet) and Rho.
    Pt3D (*conicSlopeCtl)(EntData* conic) = nullptr;
    double (*conicRho)(EntData* conic) = nullptr;
    // The form data of a kernel-curve entity; false when there is none.
    bool (*kernelCurveForm)(EntData* curve, KernelCurveForm* form) = nullptr;
    // Spline entities: the form data of a B-spline (type 17) and of a slope
    // spline (type 12); false for any other entity. The defining points are
    // read from the entity itself.
    bool (*bsplineForm)(EntData* curve, KernelBSplineForm* form) = nullptr;
    bool (*slopeSplineForm)(EntData* curve, KernelSlopeSplineForm* form) = nullptr;
    // The edge and face id record of a curve entity (CurveClass fields),
    // written by GEI_BodyToCurves; null: the curve keeps none.
    EdgeCurveIds* (*curveIds)(EntData* curve) = nullptr;
    // CURVE_GetPoints: the points of any other curve; false when none.
    bool (*curvePoints)(EntData* curve, std::vector<Pt3D>& points) = nullptr;
    // DCM_GetSketchCurves: the curves of a sketch.
    void (*sketchCurves)(EntData* sketch, std::vector<EntData*>& curves) = nullptr;
    // POLY_GetCurveDef and POLY_GetOutline of a polygon; false when none.
    // The curves are in no list and belong to the caller.
    bool (*polygonCurves)(EntData* polygon, std::vector<EntData*>& curves) = nullptr;
    bool (*polygonOutline)(EntData* polygon, std::vector<Pt3D>& outline) = nullptr;
    // PROF_MakePlanarSurface: a temporary planar surface of sub-kind 36 over
    // the profile curves (the caller deletes it); null when it fails.
    EntData* (*planarSurface)(const std::vector<EntData*>& profile) = nullptr;
    // The display resolution of new curves (GetETypeResolution of the
    // Display preferences); empty: 2.
    unsigned char (*curveResolution)() = nullptr;
    // The body field of a solid snapshot record (SolidStruct, of the solids).
    ENTITY** (*solidRecordBody)(SolidStruct* record) = nullptr;
};
KernelCurveReaders& KERNEL_CurveReaders();

// Program curves to kernel edges and wires. Converters: (entity, mode, edge,
// wire); mode 0 the edge alone, any other value also its wire body (the
// edge out-pointer then names the wire's edge). 1 done, 0 failed; new
// kernel entities belong to the caller.
short GEI_QOZToEdge(EntData* entity, EDGE** edge);
short GEI_QOZToWire(EntData* entity, BODY** wire);
short QOZLineToWire(EntData* line, short mode, EDGE** edge, BODY** wire);
short QOZCircleToWire(EntData* circle, short mode, EDGE** edge, BODY** wire);
short QOZEllipseToWire(EntData* ellipse, short mode, EDGE** edge, BODY** wire);
short QOZConicToWire(EntData* conic, short mode, EDGE** edge, BODY** wire);
short QOZGroupToWire(EntData* group, short mode, EDGE** edge, BODY** wire);
short QOZACurveToWire(EntData* curve, short mode, EDGE** edge, BODY** wire);
// ---- The spline entities' converters
// The slope spline (type 12): its cubic Bezier segments joined into one
// spline edge, segment i over the parameters [i, i + 1]; segments without
// extent are left out, and a spline without any gives no edge.
short QOZSplineToWire(EntData* spline, short mode, EDGE** edge, BODY** wire);
// The Bezier polygon spline (type 17, sub-kind 2): the segments of points
// 3i .. 3i + 3 joined the same way; 0 unless both out-pointers are given.
short QOZBezierToWire(EntData* bspline, short mode, EDGE** edge, BODY** wire);
// The through-point B-spline (type 17, sub-kind 1): the cubic through the
// through points within the fit tolerance, with the explicit end slopes'
// directions; a kernel failure is reported.
short QOZBSplineToWire(EntData* bspline, short mode, EDGE** edge, BODY** wire);
// The vector spline (type 17, sub-kind 3): the B-spline on its control
// polygon, of its own degree, knots (either flat form) and weights (rational
// when they differ), else the clamped uniform cubic (of a lower degree for
// fewer than four points); a failed wire is reported.
short QOZPolyBSplineToWire(EntData* bspline, short mode, EDGE** edge, BODY** wire);
// The cubic Bezier segments of a curve's edge, 3k + 1 control points in a
// chain: exact for a non-rational spline of degree 3 or less, within
// `tolerance` otherwise. 0 with no points when the curve has none.
short GEI_CurveBezierChain(EntData* curve, double tolerance, std::vector<Pt3D>& controls);
// A polyline wire through the points (points within 1e-5 of the last one
// kept are dropped); `closed` ends it at its first point.
short GEI_PtsToWire(Pt3D* pts, long count, short closed, short ignored, BODY** wire);
// A wire body of one vertex.
short GEI_PointToWire(Pt3D pt, BODY** wire);
// A free conic edge from pts[0] to pts[1] with apex pts[2] (a quarter ellipse).
EDGE* ConicFrom3Pts(Pt3D pts[3]);
// One free spline edge running through `first`, then `second`.
short JoinTwoEdges(EDGE* first, EDGE* second, EDGE** joined);
// The part of a closed edge approximating the ellipse between its start and end angles.
EDGE* TrimToAngles(EntData* ellipse, EDGE* closedEdge);
// The edge reparameterised by arc length, as a new free edge; null when refused.
EDGE* RefitEdge(EDGE* edge, double tol);
// The wire or compound body of edges that do not make one wire.
short BodyFromEdges(const std::vector<EDGE*>& edges, BODY** body);
// The wire of the given free edges, which it takes over when it succeeds.
outcome api_make_ewire(long count, EDGE** edges, BODY*& wire);
// A free copy of an edge, in model space.
outcome api_edge(EDGE* edge, EDGE*& copy);

// The cached kernel edge of a curve entity.
short GEI_CurveRegen(EntData* entity);
ENTITY* GEI_GetCurveEntity(EntData* entity);
EDGE* GEI_GetEdge(EntData* entity);

// Kernel edges to program curves. `bodyTransform` is the owning body's
// (GEI_GetXForm); null: the identity. Modes: 6 a B-spline for a non-rational
// spline edge, 3 and 4 a kernel curve, others a spline fitted through the
// fitting slot (a kernel curve when there is none or the fit fails).
short GEI_ConvertEdge(EDGE* edge, SPAtransf* bodyTransform, short mode, unsigned char resolution, EntData** curve);
short CreateCircleEllipse(EDGE* edge, SPAtransf& bodyTransform, double start, double end, unsigned char resolution,
                          EntData** curve);
short CreateASpline(EDGE* edge, SPAtransf* bodyTransform, unsigned char resolution, short tryBSpline,
                    EntData** curve);
// Curves of every edge of a body into `edgeCurves` (pointers), with their
// face and edge ids; silhouette curves of its faces seen from eye to target.
short GEI_BodyToCurves(ENTITY* body, short bspline, unsigned char resolution, unsigned char silhouettes, Pt3D* eye,
                       Pt3D* target, qozList* edgeCurves, qozList* silhouetteCurves);
// The B-spline data of a curve entity's edge in model space; `trim` cuts
// the spline to the edge's range and gives the knot range as the range.
short GEI_GetBSplineInfo(EntData* curve, NURBCurveClass* nurbs, short trim);
// The same as new lists: control points (Pt3D), weights (doubles; only
// when rational) and knots (doubles), always cut to the edge.
short GEI_GetBSplineInfo(EntData* curve, short* degree, short* rational, qozList** points, qozList** weights,
                         qozList** knots);
// The B-spline data of a curve's edge cut to the edge, as the NURBS kit's
// record (CurveToNurb reads curves through it); 0 when there is none.
struct NURBCurveData;
short GEI_CurveNurbRecord(EntData* curve, NURBCurveData* record);
// Centre, radius, sweep in degrees (360 when closed) and normal of a
// circular edge in model space; 0 for any other edge.
short GEI_GetCenterRadius(EDGE* edge, SPAtransf* bodyTransform, Pt3D* centre, double* radius, double* sweep,
                          Pt3D* normal);

// ---- Control-point, law, smooth-join and solid-extension curves
//
// Law expressions are the program's own math-only language
// (base/math/law_expression.h); a text that is not a law is refused with
// ReportError and its reason.

// The B-spline of the control data (knots in either flat form, weights
// only when rational) as the curve's kernel entity, a wire body that
// replaces the one it had. 1 done; 0, reported, when the kernel refuses it.
short GEI_ControlPtsToCurve(long degree, short rational, long count, long knotCount, double* knots, Pt3D* points,
                            double* weights, EntData* curve);
// A free-form surface of sub-kind 225 over [uStart, uEnd] x [vStart, vEnd]
// of the law (parameters u and v, a vector value): a sheet of one bicubic
// face whose parameters are the law's, within 1e-6 of it relative to its
// size. 0, reported, for a law that is refused or fails; 0 without a
// message while no surface entity can be made (KernelEntityMakers::newSurface).
short GEI_SurfaceFromLaw(const char* expression, double uStart, double uEnd, double vStart, double vEnd,
                         EntData** surface);
// A curve entity (GEI_ConvertEdge mode 6, resolution 2) following the law
// (parameter t or x, a vector value) from `start` to `end`, whose edge
// parameter is the law's: samples are doubled (up to 4097) until the points
// between them lie within 1e-7 of the law relative to its size (at least
// 1); a law with a corner is taken when the finest sampling keeps within
// 1e-4, one that jumps is refused. 0, reported, for a law that is refused
// or fails.
short GEI_EdgeFromLaw(const char* expression, double start, double end, EntData** curve);
// One place where a spline edge is not smooth: kind 0 its tangent turns
// there (not tangent-continuous), 1 its curvature jumps, 2 a tangent vanishes.
struct CurveIrregularity {
    double parameter = 0;
    short kind = 0;
};
// The irregularities at the knots of the edge's spline form; 0 when the
// edge has none.
short GEI_CheckCurveSmoothness(EDGE* edge, std::vector<CurveIrregularity>& found);
// Joins the edges of exactly two curves of the list into one spline, which
// becomes the target's kernel entity; the target is regenerated and a
// kernel-curve target takes its control-point form. With `checkSmooth` a
// join whose tangent turns at a knot is refused. 1 done, else 0.
short GEI_JoinSmoothCurves(qozList* curves, EntData* target, short checkSmooth);
// A new curve: the profile extended along its end tangents to where lines
// 100 units long beyond its ends first meet the solid (the meeting nearest
// to each end), joined to the profile as one spline (a kernel curve). 0,
// `extended` null, when neither line meets the solid or a join fails. The
// profile is not changed.
short GEI_CurveSolidExtend(EntData* curve, EntData* solid, EntData** extended);
// The index of the point nearest to `point` (the first of equal
// distances); -1 when there are none.
long GetClosestPoint(Pt3D point, Pt3D* points, long count);

// Edge sampling and curve queries, in model space. The display-point
// maximum: the most points a sampling writes (the display buffer's size).
long GEI_DisplayPointMax();
short GEI_GetEdgePts(EDGE* edge, Pt3D* points, long* count, double tolerance, short approximate, short even);
short oldGEI_GetEdgePts(EDGE* edge, Pt3D* points, long* count, double tolerance, short approximate, short even);
short GEI_CurveCurvature(EntData* curve, double fraction, Pt3D* position, Pt3D* curvature);
short GEI_GetCurveLength(EntData* curve, double ignored, double* length, double fromFraction, double toFraction);
short GEI_CurveCurveIntersect(EntData* a, EntData* b, Pt3D* ignored, Pt3D* points, long* count);
short GEI_CurvePlaneIntersection(EntData* curve, Pt3D planePoint, Pt3D planeNormal, Pt3D* points, short* count);

// Entities and kernel bodies: reversal, conversion to splines, the check
// with its report, snapshot records and the circle builders of importers.
short GEI_ReverseQOZ(EntData* entity);
short GEI_ConvertToSpline(EntData* entity);
// The check of a copy of the kernel entity: 1 valid, 0 invalid or when the
// check could not run. Without a log the report goes to a private file
// that is removed again; `warning` is 1 when the report holds a warning.
short GEI_CheckEntityFile(ENTITY* kernelEntity, short& warning, FILE* log);
short GEI_CheckValidEntityFile(EntData* entity, short& warning, FILE* log);
void GEI_DeleteSolid(SolidStruct* record);
short GEI_AddCircle(EntData** out, double centre[3], double normal[3], double radius);
short GEI_AddArc(EntData** out, double centre[3], double normal[3], double radius, double start, double end);
short GEI_AddEllipse(EntData** out, double centre[3], double normal[3], double majorAxis[3], double ratio,
                     double start, double end);

// ---------------------------------------------------------------------------
// Body measures, extents, topology counts and check reports
//
// Areas, volumes and moments are measured on the body in model space (its
// transform applied), by adaptive integration to a relative accuracy of
// 1e-9 (moments 1e-13), finer than the 0.001 that the measures promise.

short GEI_GetSurfaceArea(ENTITY* entity, double* area);
short GEI_SurfaceArea(EntData* entity, double* area);
double GetFacePerimeter(FACE* face);
// The 13 values of the first face (or of the face covering a planar curve
// or chain): area, centroid, the two principal moments and their axes (only
// for a plane), perimeter. `normal` may be null.
short GEI_PlanarProperties(EntData* entity, const Pt3D* normal, double* record);
// Covers a closed wire body in place (it becomes a double-sided sheet) and
// gives its first face; a planar face is turned so that its normal does not
// point away from `toward` (null: as the cover made it). 0, reported, when
// the wire cannot be covered.
short GEI_WireToFace(BODY* wire, const Pt3D* toward, FACE** face);
// The volume alone; -1 and 0 when it could not be measured.
short ACISCalcVolume(BODY* body, double* volume);
// Whether the body is closed; the volume (also of an open body) when asked.
short GEI_ClosedVolume(const EntData* entity, double* volume);
// Whether the body is closed and encloses a positive volume, by a quick
// integration that gives the volume's sign, not its measure.
short GEI_EnclosesVolume(const EntData* entity);
// The 23 values: volume; centroid; the inertia tensor about the centre of
// the body's box (xx, yy, zz, then yz, zx, xy, the products with the
// tensor's minus sign, unit density); the principal moments and axes about
// the centroid; the accuracy reached.
short GEI_MassProperties(EntData* solid, double* record);
// The same values with the tensor taken about the centroid: no box is
// needed, which on curved bodies costs more than the integration itself.
short GEI_CentroidalMassProperties(EntData* solid, double* record);
// Widens min and max by the eight corners of the body's box (bit 4 of the
// mode: in view coordinates of the current view).
void GEI_GetExtents(EntData* entity, short mode, Pt3D* min, Pt3D* max);
// Widens min and max by a box around the body from its faces' bounded
// surfaces: never inside the exact box, close to it on analytic faces, and
// a fraction of its cost on curved ones.
void GEI_GetBoundingExtents(EntData* entity, Pt3D* min, Pt3D* max);
double GEI_GetSurfaceDeviation(BODY* body);
// Topology items of a kind: 1 lumps, 2 shells, 3 loops, 4 faces, 5 wires,
// 6 edges, 7 coedges, 8 vertices, 9 to 11 tolerant edges, coedges and
// vertices (OCCT keeps tolerances on every item and has no tolerant kind of
// its own, so these count 0, as GEI_ClosedBody assumes).
long GEI_CountItems(EntData* entity, short kind);
short GEI_GetFaceEdgeQty(EntData* entity, long* faces, long* edges);
short GEI_GetMinMaxUV(EntData* entity, long id, double* umin, double* umax, double* vmin, double* vmax);
// Copies the first face of that id (-1: any) that makes a sheet into the
// target's body, double-sided.
short GEI_CopyFace(EntData* source, long id, EntData* target);

// The status codes of the edge and face checks, in the kernel's numbering
// that the check reports map to result codes and strings 16 to 24.
enum KernelCheckStatus : short {
    KCHECK_IRREGULAR = 0,        // the curve or surface is missing or its parametrisation is degenerate
    KCHECK_SELF_INTERSECTS = 3,  // wires of a face cross each other
    KCHECK_BAD_CLOSURE = 4,      // a closed or periodic curve or face whose ends do not meet
    KCHECK_DEGENERATE = 5,       // a collapsed edge not flagged degenerate, or the reverse
    KCHECK_BAD_RANGE = 6,        // the edge's range is not within its curve's
    KCHECK_NOT_G1 = 9,           // a tangent break inside the curve or surface
    KCHECK_NOT_G2 = 10,          // a curvature break inside the curve or surface
    KCHECK_VERTEX_OFF = 11,      // a vertex does not lie on its edge within tolerance
    KCHECK_CURVE_OFF_SURFACE = 12,  // the edge leaves its face's surface
};
// The statuses the kernel's check finds on an edge or a face, in the order found.
outcome api_check_edge(EDGE* edge, std::vector<short>& statuses);
outcome api_check_face(FACE* face, std::vector<short>& statuses);
// The check report of a curve's edge and of the first face of an entity:
// 1 clean, 2 to 10 the last problem found (text: the heading and its
// description), 0 without an edge or face. `text` may be null.
short GEI_CurveProperties(EntData* curve, std::string* text);
short GEI_SurfaceProperties(EntData* entity, std::string* text);

// Fills the kernel's slots of the validation log's hook table.
void GEI_InstallValidationHooks();

// ---------------------------------------------------------------------------
// Body queries: distances, rays, closest points and picking
//
// Points and directions are in model space; face parameters are those of
// the face's surface (a body's transform does not change them).

// Where a point lies against a kernel entity (api_ptent_rel): inside a
// closed body, on its boundary (within 1e-6), or not on it.
enum KernelPointContainment : short { KERNEL_POINT_INSIDE = 0, KERNEL_POINT_BOUNDARY = 1, KERNEL_POINT_OUTSIDE = 2 };
outcome api_ptent_rel(const Pt3D& point, ENTITY* entity, short* containment);
// The faces, edges and vertices a ray of the radius meets, nearest first (at
// one distance vertices, then edges, then faces; a face met at one of its
// own edges or vertices counts as that), at most `wanted`, with their ray
// parameters (the hit is origin + unit direction x parameter).
outcome api_ray_test_body(const Pt3D& origin, const Pt3D& direction, double radius, long wanted, BODY* body,
                          std::vector<ENTITY*>& entities, std::vector<double>& parameters);
// The entities of one kind (face, edge or vertex) that the ray meets, nearest first.
outcome api_get_ents(const Pt3D& origin, const Pt3D& direction, double radius, KernelKind kind, BODY* body,
                     std::vector<ENTITY*>& entities, std::vector<double>& parameters);

// 1 when found; the points on A and B and the distance. Curves without a
// kernel entity go by their edge, polygons by a wire. A failed check step
// fails the query.
short GEI_EntityDistance(EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double* distance);
// 1 when the point is on the body (or inside a closed one) and for an
// entity without kernel entity; 0 when it is not, and when the kernel
// cannot tell.
short GEI_PtOnSurface(const Pt3D& point, EntData* entity);
// Up to 20 face hits of a ray (radius 0: 0.001): points and face ids; the
// first face's parameters, outward normal and handle. 1 when a face was hit.
short ProjPtOnFace(BODY* body, const Pt3D& origin, const Pt3D& direction, double radius, Pt3D* hits, double* uv,
                   Pt3D* normal, long* ids, FACE** face, short* count);
// Mode 1 the first face hit, 2 the first edge near the ray (2 with the
// midpoint in points[1] for a straight edge), 3 the last crossing of the
// face of the given id.
short GEI_ProjectPt(EntData* entity, short mode, const Pt3D& direction, const Pt3D& origin, double radius, Pt3D* points,
                    Pt3D* normal, double* u, double* v, long* id);
short CheckMidPoint(EDGE* edge, Pt3D* position);
// The closest point on the faces (only that of `*id` unless it is -1);
// the face's id goes back in `*id`. 0 after a user abort (error code 333).
short GEI_FindClosestToBody(BODY* body, const Pt3D& point, Pt3D* closest, double* u, double* v, long* id);
short GEI_FindClosestPoint(EntData* entity, const Pt3D& point, Pt3D* closest, double* u, double* v, long* id);
// Point and outward normal at (u, v); both above 1000 are fractions of the
// face's parameter box offset by 1000.
short GEI_CalcPtNorm(BODY* body, long id, double u, double v, Pt3D* point, Pt3D* normal);
short GEI_SolidPtNorm(EntData* entity, long id, double u, double v, Pt3D* point, Pt3D* normal);
short GEI_CalcUV(EntData* entity, long id, const Pt3D& point, double* u, double* v);
short GEI_GetAllVertices(EntData* entity, Pt3D* points, long room, long* count);
short GEI_BodyToCenterRadius(EntData* entity, long id, Pt3D* centre, double* radius, double* sweep, Pt3D* normal);
// x = (-n.y, n.x, 0), or (n.z, 0, -n.x) for a normal near the z axis; y = n x x.
void getAxisFromNormal(const Pt3D& normal, Pt3D* x, Pt3D* y);

// A face pick of a solid or surface, as the selection records it.
struct KernelFacePick {
    EntData* object = nullptr;
    double u = 0, v = 0;  // the first face's parameters
    short count = 0;      // faces hit, up to 20; the first 10 below
    Pt3D points[10];
    long ids[10] = {};
};
struct SelectStruct;
struct SelectInfoStruct;
// What the pick test needs of the selection and the view, which live above.
struct KernelPickUpcalls {
    // The request's sub-entity pick bits (1 vertices, 4 and 8 faces, 32 both).
    long (*pickBits)(const SelectStruct& request) = nullptr;
    // The pick kind of a result (4 a vertex, 6 a face).
    void (*setPickKind)(SelectInfoStruct* result, short kind) = nullptr;
    // Stores a face pick (kind 6) in the result.
    void (*storeFacePick)(SelectInfoStruct* result, const KernelFacePick& pick) = nullptr;
    // The current view's eye and reference points; false without a view.
    bool (*viewEyeAndReference)(Pt3D* eye, Pt3D* reference) = nullptr;
};
KernelPickUpcalls& KERNEL_PickUpcalls();
// The pick test of a solid or surface: its vertices in the pick box, else
// the faces met by the ray through the box centre along the view.
short GEI_SelectEntity(EntData* entity, const SelectStruct& request, const double* box, SelectInfoStruct* result,
                       double radius);

// ---------------------------------------------------------------------------
// Curve evaluation and projection through the kernel
//
// Fractions run from 0 at the edge's start to 1 at its end; answers are in
// model space. The queries leave the abort poll's switch as they found it.

// What the queries read of curve entities beyond the curve readers.
struct KernelCurveQueryUpcalls {
    // CurveClass::QryEvenDistribution: display points spread evenly.
    short (*evenDistribution)(EntData* curve) = nullptr;
};
KernelCurveQueryUpcalls& KERNEL_CurveQueryUpcalls();

short GEI_CurveEvalPoint(EntData* curve, double fraction, Pt3D* point, Pt3D* tangent);
// 0 with all three outputs (0, 0, 0) without an edge.
short GEI_EvalDerivatives(EntData* entity, double fraction, Pt3D* point, Pt3D* d1, Pt3D* d2);
short GEI_GetDerivatives(EntData* entity, long n, const double* fractions, Pt3D* d1s, Pt3D* d2s);
// The foot of the perpendicular, the derivative there and, in `param`, its
// fraction (-10 on entry asks for the raw parameter, negated on an edge that
// runs against its curve). 0 on a kernel failure, with foot and tangent cleared.
short GEI_CurveProjectPoint(EntData* curve, const Pt3D& point, Pt3D* foot, Pt3D* tangent, double* param);

// Curve fitting: the foot of a point on the curve's edge by a local search
// from the fraction `guess` (a point of the curve, so never nearer than the
// true foot); 0 when the search finds no minimum on the edge.
short GEI_CurveProjectPointNear(EntData* curve, const Pt3D& point, double guess, Pt3D* foot, double* fraction);
// The chord tolerance of display sampling at a resolution level.
double KERNEL_DisplayTolerance(short level);
// Samples the edge into the curve's display points; 0 when that fails (the
// curve then has none).
short GEI_CurveCalcDisplay(EntData* curve, double tolerance);
short GEI_CurveGetDegree(EntData* entity, short* degree);
// The control-point count of a spline edge; the points are drawn as dots.
short GEI_GetBSplineInfo(EntData* entity, long* count);
// The point at an arc length from the start (a length of the whole curve or
// more gives its end, fraction 1).
short GEI_GetPtAtLength(EntData* curve, double ignored, double length, double* fraction, Pt3D* point, Pt3D* tangent);
short GEI_EdgeParamToPoint(EntData* entity, long id, double fraction, Pt3D* point);
// The points, at most 10, where a line through `point` touches the curve as
// seen along `normal`.
short GEI_TangentPoints(EntData* curve, const Pt3D& point, const Pt3D& normal, Pt3D* points, short* count);
// A line from `through` touching the curve near the pick: ends[0] the
// through point, ends[1] the touching point.
short GEI_LineTangent(EntData* curve, const Pt3D& pickPoint, const Pt3D& pickDirection, const Pt3D& through,
                      Pt3D* ends);
// The foot of the point on a cubic through the points (end tangents optional).
short GEI_ProjectPolyPts(const Pt3D* points, long n, const Pt3D& point, const Pt3D* tangents, Pt3D* foot);
// The curve fitter's evaluator: position and derivative at u of the rules'
// range (the edge as the source, value 1 to value 2 in raw edge parameters).
short GetACISPt(double u, CrvRules* rules, Pt3D* point, Pt3D* derivative);
ENTITY* GEI_GetEdge_WithWire(EntData* entity);
long ACIS_GetResolution(short type, EntData* entity);

// ---------------------------------------------------------------------------
// Curve construction through the kernel
//
// New curves are made in model space and belong to the caller, in no list.
// An offset's positive distance goes to the side of tangent x normal.

// One curve through every piece of the offset, also when it split.
short GEI_OffsetCurve(EntData* curve, const Pt3D& normal, double distance, double ignored, EntData** out);
// The offset of a chain in the curves' plane (normal towards +z): gap mode
// 1 rounds the gaps between offset pieces, 2 extends the pieces until they
// meet; curves that do not join are offset as separate pieces. Appends to
// `out`; mode 0 reports a failure.
short GEI_OffsetCollection(qozList* curves, double distance, short mode, qozList* out);
// The fillet arc of the radius touching both curves nearest the picks
// (lines and circles may be touched on their extension); the curves stay.
short GEI_FilletCurve(EntData* c1, EntData* c2, double radius, const Pt3D& p1, const Pt3D& p2, EntData** out);
// The full circle touching the three coplanar curves nearest the picks.
short GEI_CircleFrom3Curves(EntData* curves[3], const Pt3D points[3], EntData** out);
// The pieces of the curve split at a point on it (within 1e-4), appended in
// the curve's order; a closed curve opens there. A point off the curve is
// reported.
short GEI_BreakCurve(EntData* curve, const Pt3D& point, qozList* out);
short GEI_RebuildCurve(EntData* curve, double tolerance, EntData** out);
BODY* RebuildEdge(EDGE* edge);
// Moves the control points through the matrix into a new kernel edge of the
// entity; 0 when nothing was scaled.
short GEI_ScaleCurve(EntData* entity, const Matrix4& matrix);
// The whole curve projected along the normal onto the plane; 0 for a curve
// that is not planar.
short GEI_ProjectCurve(EntData* curve, const Pt3D& planePoint, const Pt3D& normal, short report, EntData** out);
short GEI_QOZToCurves(EntData* entity, short spline, unsigned char silhouettes, Pt3D* eye, Pt3D* target,
                      qozList* edgeCurves, qozList* silhouetteCurves);
short GEI_ExplodeEdge(EntData* entity, long id, EntData** out);
// Moves the body of a face with four vertices so that the middle of its
// first and third vertex lies on the target.
short TranslateFace(FACE* face, const Pt3D& target);
// The third curve reshaped so that its start takes the curvature vector at
// the end of the first curve and its end that at the end of the second,
// keeping its ends and end tangents (raised two degrees, as a B-spline).
short GEI_FillCurve(EntData* c1, EntData* c2, EntData* c3, EntData** out);

// ---------------------------------------------------------------------------
// Curves on bodies: iso lines, faulty coedges and silhouettes

// nu lines of constant u and nv of constant v on every face, spread evenly
// over its parameter box and trimmed to the face, as curves appended to
// the list with the entity's layer and pen; 1 when it has a kernel entity.
short GEI_CalcIsoCurves(EntData* entity, long nu, long nv, qozList* list);
// The edges of coedges that fail their check in their face, as curves.
void GEI_CheckBadFaces(EntData* entity, qozList* list);
// Silhouette curves of the body's curved faces seen from eye towards
// target (a parallel view), appended to the list.
short GEI_GetSilhouette(EntData* entity, const Pt3D& eye, const Pt3D& target, qozList* list);

// ---------------------------------------------------------------------------
// Blend edge lookup and edge lists
//
// Blend features name their edges by persistent ids in their records. These
// functions find them again in a body the calling operation owns, widen
// them to smooth chains and find the vertices where they meet; none changes
// topology, and none reports.

// The blend fields of a feature (KernelFeatureFields::blendData); false,
// `data` cleared, when the feature has none.
bool KERNEL_BlendData(EntData* feature, KernelBlendData* data);
// The parent `n` (1 the blended solid, 2 the optional second entity) of a
// blend feature, by link kind 53; null when there is none.
EntData* KERNEL_BlendParent(EntData* feature, long n);

// The edge shared by the faces with the two ids; null when either is
// missing or they share none.
EDGE* EdgeFromFaces(BODY* body, long face1, long face2);
// 1 and the ids of the edge's first and second face (body order); 0 for a
// null edge or fewer than two faces.
short FacesFromEdge(EDGE* edge, long* face1, long* face2);
// The same for the edge with the id in the solid's own body.
short GEI_GetFaceFromEdge(EntData* solid, long edgeId, long* face1, long* face2);
// A record's edge: by its id, else the edge between its two stored faces;
// null when neither finds one.
EDGE* KERNEL_FindRecordEdge(BODY* body, long id, long face1, long face2);
// Appends the entities of `from` that `to` lacks; 0 when `from` is empty.
short AddLists(const ENTITY_LIST& from, ENTITY_LIST& to);

// The smooth sequence of an edge: the edge and every edge reached from it
// through vertices where two edges meet tangentially and the faces along
// them meet tangentially too (a fillet's run), in chain order. Fails for
// a null edge or one without geometry.
outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& chain);

// The feature's edges by its records; `value` gets the last record's value.
// A record with the chain flag whose chain query fails is left out.
void BuildSimpleEdgeList(EntData* blend, BODY* body, ENTITY_LIST& edges, double* value);
// The same with chamfer face records (a 211 chamfer with a non-zero blend
// kind: every edge of the named face); 0 when such a face is missing. A
// failed chain query keeps the edge.
short BuildEdgeList(EntData* blend, BODY* body, ENTITY_LIST& edges, double& value);

// A vertex blend asked for at a vertex where blended edges meet: its bulge
// and setback (0: the kernel's own). Kept by the body's operation data
// until a blend resolves the vertex.
struct KernelVertexBlend {
    VERTEX* vertex = nullptr;
    double bulge = 0;
    double setback = 0;
};
// Fills `shared` with the vertices met by two or more of the edges and,
// unless the bulge is negative, asks each for a vertex blend; the last
// shared vertex, or null.
VERTEX* SetSharedVertexAttributes(double setback, const ENTITY_LIST& edges, double bulge, ENTITY_LIST& shared);
// The vertex blends asked for on the body's vertices (the newest last).
std::vector<KernelVertexBlend> KERNEL_VertexBlends(BODY* body);

// 1 when the edge's two faces meet tangentially (normals within 0.999 at
// its middle), else 0.
short BlendedEdge(BODY* body, EDGE* edge);
// 1 when the two faces of the first listed edge are perpendicular at its
// start, else 0; 1 also when the evaluation fails.
short SurfsArePerp(BODY* body, ENTITY_LIST& edges);

// Constant-radius fillets of the edges, in place: the body takes the
// filleted shape, keeping the ids of the faces and edges that survive.
outcome api_blend_edges(const ENTITY_LIST& edges, double radius);

// The blending option "bl_remote_ints" (api_set_int_option, 0 by default)
// is a switch the blends set and put back; the fillets over OCCT give it no
// meaning.

// ---------------------------------------------------------------------------
// Edge fillets, edge blend features and variable blends
//
// Each feature operation (GEI_) blends a copy of its parent 1's body and
// hands it to the feature: 1, or 0 with the feature's body and ids kept.
// The route functions work on the body they are given and report nothing;
// they return the outcome for their caller to retry or report. Blending
// over OCCT always carries a contour along its tangent chain, whatever a
// record's chain flag says.

// The simple edge fillet (sub-type 210): the stored edge, or its smooth
// chain, at the radius.
short GEI_EdgeFillet(EntData* feature);
// The edge of `body` to fillet: `edge` when it lies between the two stored
// faces in that order, else the one edge that does (drawn highlighted with
// the faces), else null.
EDGE* CheckEdgeFace(EntData* feature, EntData* parent, BODY* body, EDGE* edge);
// The face fillet (sub-type 221): every sharp edge around the stored face.
short GEI_FaceFillet(EntData* feature);

// The edge blend feature (sub-type 235): one of seven routes by its
// parameters, with the retries of each.
short GEI_EdgeFillet2(EntData* feature);
// One radius for every edge; a failure is retried scaled by 0.1, as a
// start-to-end blend and as a chordal blend between perpendicular faces.
// May replace `*body` by a new copy of the parent's body.
outcome SingleRadiusBlend(EntData* feature, EntData* parent, BODY** body);
// Every record's edges at the record's radius: together (`perEdge` 0) or
// one record after another.
outcome MultiRadiusBlend(EntData* feature, BODY* body, short perEdge);
// 1 when the records carry different radii; `count` the records read.
short IsMultiRadiusBlend(EntData* feature, long& count);

// The radius-point blend: copies parent 1's body into `*body` (the caller's
// from then on) and blends it with the radii at the points, interpolated
// linearly along the edges between them; `scale` scales the model and the
// radii during the computation. For a chamfer (sub-type 211) the distance
// runs linearly between the points along each straight convex edge between
// planes (KERNEL_SectionedChamfer); other edges are refused with a message.
outcome GEI_BlendVariableRadius(EntData* feature, BODY** body, double scale);
// A radius running linearly from the start value to the end value (blend
// kind 4; else the start value throughout) along the records' smooth chains.
outcome AdvancedRadiusBlend(EntData* feature, BODY* body);

// Elliptical sections (semi-axes per record, swapped by the flip flags):
// built for straight edges between planar faces meeting at any angle, cut
// off a convex edge and filled into a concave one; other edges, and
// sections wider than a face beside the edge, are refused with a message.
outcome EllipticalRadiusBlend(EntData* feature, BODY** body);
outcome HandleEllipticalSharedVertex(EntData* feature, BODY* body, ENTITY_LIST& shared);
// Fixed widths: contact lines `width` apart, a radius of
// width / (2 sin(angle between the face normals / 2)) along the edges.
// `chamferSection`: the chamfer's cross-section instead, on straight edges
// between planes that meet at the angle t the equal-distance chamfer of
// width / (2 sin(t / 2)); other edges are refused with a message.
outcome FixedWidthBlend(EntData* feature, BODY** body, short chamferSection);
outcome HandleFixedWidthSharedVertex(EntData* feature, BODY* body, ENTITY_LIST& shared, short chamferSection);
outcome FixedWidthEdgeList(ENTITY_LIST& edges, double width, short chamferSection);


// Chamfers, corner chamfers, hold-line and advanced blends, smooth chains

// The chamfer's distances on its two sides, L[0] and L[1] on the first at
// the start and the end, L[2] and L[3] on the second, from a record's four
// values c (distances, and angles in degrees for sub-type 175) by sub-type
// and method; the flip flag swaps the sides. 0 for a distance-angle record
// whose angle, reflected above 90 degrees, does not lie strictly between 0
// and 90 degrees (its distance would be 0 or unbounded); L is then partly set.
short ChamferSideValues(short subType, short method, const double c[4], short flip, double L[4]);
// Chamfers the edges (all of one body) in place: `first` on each edge's
// first face and `second` on its other one, or `first` on both when
// `second` is negative. The ids of the faces that stay go with them.
outcome api_chamfer_edges(const std::vector<EDGE*>& edges, double first, double second, void* options);
// One edge of a chamfer and its distances (`second` negative: `first` on
// both sides).
struct KERNEL_ChamferEdge {
    EDGE* edge;
    double first, second;
};
// Chamfers the edges (of one body) in one step, each at its own distances,
// the corners where they meet made by the same chamfer; in place.
outcome KERNEL_ChamferEdges(const std::vector<KERNEL_ChamferEdge>& edges);
// A chamfer whose distances change along a straight convex edge between
// planar faces: L1 to L2 on its first face, L3 to L4 on the second, from
// its start to its end, the chamfer face ruled between the contact lines;
// in place. Other edges fail: they have no counterpart here.
outcome KERNEL_VariableChamfer(EDGE* edge, double L1, double L2, double L3, double L4);
// One section of a chamfer whose distances change: at the fraction `at` of
// the edge (0 its start, 1 its end), `first` on its first face and `second`
// on the other.
struct KERNEL_ChamferStation {
    double at;
    double first, second;
};
// The chamfer through its sections (fractions rising from 0 to 1) on a
// straight convex edge between planar faces, the distances running linearly
// between neighbouring sections: each piece of the chamfer face is ruled
// between its sections' lines (planar where their distances are equal on
// both sides); in place. Other edges fail.
outcome KERNEL_SectionedChamfer(EDGE* edge, const std::vector<KERNEL_ChamferStation>& stations);
// The chamfer feature (sub-types 175, 176 and 211) by its method, with its
// retries: 1 when the feature received a new body; a failure is reported
// once without an entity, and the feature keeps its body and ids.
short GEI_CreateChamfer(EntData* feature);
// The one-distance chamfer of the feature's edges on `*body`, with the
// joint, per-record and record-by-record fallbacks; `*body` may be replaced
// by another body (both stay the caller's).
outcome SimpleChamfer(EntData* feature, EntData* parent, BODY** body);
// Every record's edges at the record's distance: in one chamfer
// (`perEdge` 0) or record after record.
outcome MultiEdgeChamfer(EntData* feature, BODY* body, short perEdge);
// The records' two sides' distances by the sub-type and method, flipped by
// their flip flags and the flip-all value; constant ones chamfered record
// after record; distances that change along the edge by
// KERNEL_VariableChamfer.
outcome CalcVarChamfer(EntData* feature, BODY* body, short perEdge);
// The last vertex shared by the feature's edges, or null.
VERTEX* AddChamferVertexBlend(EntData* feature, BODY* body, double setback);
// Appends the edges of the record at `index` (a face record: the face's
// edges); 0 only when a face record's face is missing.
short GetChamferEdgeList(EntData* feature, BODY* body, long index, ENTITY_LIST& edges, short joint);
// The point of the edge at the arc length from its start vertex (`fromEnd`
// 0) or its end vertex, in model space; 0 and (0, 0, 0) when the edge is
// shorter or has no curve.
short GetPtAtLength(EDGE* edge, double length, short fromEnd, Pt3D* point);
// The corner chamfer on the body, in place: the corner is the last point
// that two or more of the edges share; the flat face through the points at
// `distance` along each edge that meets the corner (the others are left
// out) cuts the corner off where it is convex and fills it in where it is
// concave. Fewer than three such edges, points that lie in no plane or a
// failed boolean fail, the body unchanged.
outcome GEI_CornerChamfer(BODY* body, const std::vector<EDGE*>& edges, double distance);

// The ids of the smooth chain of the solid's edge of the id, appended to
// `ids` (may be null) for the edges that carry one; with `draw` each edge
// is drawn in the pen the caller set. 0, `ids` unchanged, when the edge is
// not found.
short GEI_GetSmoothEdges(EntData* solid, short draw, long edgeId, qozList* ids);
// The automatic feature removal: round by round, one fillet, round or
// drilled hole leaves a copy of the body, which the solid takes as a plain
// solid (sub-type 16, no links); 1 when something was removed. Nothing
// calls it yet.
short GEI_BuildAFRInfo(EntData* solid);
// What the removal is built of.
FACE* AFR_FindTangentFace(const std::vector<FACE*>& faces, short more);
// 1 for an edge of at least two faces whose first two have normals at its
// start that are parallel or opposite within 0.999 of the dot product.
short EdgeIsTangentLine(EDGE* edge);
short AFR_FindCylinder(FACE* face, Pt3D& base, Pt3D& top, double& radius);
// 1 when an edge of the face is a full circle or ellipse.
short IsClosedHole(FACE* face);
short AFR_RemoveFace(FACE* face);
// Removes the faces (of one body) in place, the gap closed by their
// neighbours; the box corners are not used.
outcome api_remove_faces(int count, FACE** faces, const Pt3D& low, const Pt3D& high);
// The system's own chain walk, from the start edge in its own sense only.
void GetSmoothEdges(BODY* body, EDGE* start, std::vector<EDGE*>& chain);
short same_direction(const Pt3D& a, const Pt3D& b);
int EdgeCount(ENTITY* entity);
int ShowList(const std::vector<ENTITY*>& list);

// The convexity of the edge at its middle, from the two faces beside it:
// 1 convex, 2 concave, 0 where they meet tangentially or cannot be told.
short bl_edge_mid_convex(EDGE* edge);
// The hold-line blend of the feature's first edge on `body` (a copy of the
// parent's body), in place: 21 samples along the edge, each the radius of
// the circle in the cross-section plane that touches both faces and meets
// the hold line (a curve entity on one face), make a variable radius
// fillet. Mode 2 joins the samples' radii by straight pieces. A failed
// outcome for no edges, fewer than two samples or a fillet that cannot be
// made (the body unchanged); KERR_INTERRUPTED after a user abort.
outcome GEI_HoldLineBlend(EntData* feature, EntData* holdLine, EntData* parent, BODY* body, short mode);
// The samples at t = i / 20 (0 to 20) of the edge where a radius was found,
// the sample at t = 1 left out where it meets the first (a closed edge):
// their places along the edge and radii. 1 with two or more, 0 with fewer,
// -1 after a user abort. `faceId` gets the hold line's face.
short HoldLineSamples(EntData* parent, EDGE* edge, EntData* holdLine, long& faceId, std::vector<double>& ts,
                      std::vector<double>& radii);
// The variable radius fillet of the edge (with its tangent chain) through
// the radii at the places along it (0 start to 1 end), in place.
outcome BlendBySamples(EDGE* edge, const std::vector<double>& ts, const std::vector<double>& radii);
// The radius at one sample t (0 to 1) of the edge: 1, the edge point and
// the radius when the search fits within 0.01. `body` is not used: the
// geometry is the parent's own body's.
short CalcRadiusPos(EntData* parent, EDGE* edge, BODY* body, EntData* holdLine, double t, long& faceId,
                    Pt3D* position, double* radius);
// The error of a trial radius: how far the circle of that radius, centred
// along the direction from the point, misses touching the body.
double TestRadius(EntData* parent, const Pt3D& point, Pt3D& planeNormal, const Pt3D& direction, long face,
                  double radius);
// Refines the radius over ten candidates across the span, and up to five
// narrower passes; 0 after a user abort.
short FindBestRadius(EntData* parent, long faceId, Pt3D& planeNormal, Pt3D& point, Pt3D& direction, double& radius,
                     double& best, double span, long& depth);

// The advanced blend feature (sub-type 236) by its blend kind: 1, 2 and 10
// a fillet between the two chosen entities of parent 1 (united first with
// parent 2 when there is one), 3 the variable radius blend with a loose
// retry, 6 the radius along the first id's edge and its smooth chain
// read from parent 2, a curve drawn as a graph of the radius (RadiusGraph);
// 1 when the feature received a new body.
short GEI_AdvancedBlends(EntData* feature);
// The fillet of the rolling ball of the radius between the feature's two
// entities of `body` (kind 10 two edges, 1 an edge and a face, else two
// faces), in place: along the edges where two faces meet, the fillet of
// those edges; otherwise the rolling-ball fillet of KERNEL_RollingBallFillet,
// with the ball outside the body (mode 1, the fillet fills) or inside it
// (any other mode, the fillet cuts). Cases without a ball or with a curved
// spine fail with a numbered message.
outcome GEI_EntEntFillet(EntData* parent1, EntData* parent2, EntData* feature, BODY* body, short mode);
// A curve read as the graph of a radius: its start to its end along X is
// the blended chain from its start to its end, its Y the radius there; the
// (place 0 to 1, radius) pairs of 41 samples. 0 for a curve that does not
// run along X or whose radius is not above 0 everywhere.
short RadiusGraph(EntData* curve, std::vector<std::pair<double, double>>& graph);
// A surface entity's sheet made single-sided for blending (and reversed
// when the surface's reversed flag is set); anything else is left alone.
void MakeSheetBlendable(EntData* entity, BODY* body);
// The bulge of a vertex blend from the feature's setback field: the field
// when above 0, at most 1; else 1.
double KERNEL_VertexBlendBulge(double setbackField);
// The vertex blend feature (sub-type 222): the corner where the feature's
// edges meet cut back to the radius along each and closed by an n-sided
// patch tangent to the faces around it, held by the bulge at that share of
// its full rise over the setback points' centroid towards the corner; 1 when the feature received a new
// body, else a report and 0 (no shared vertex, a patch that cannot be made).
short GEI_VertexBlend(EntData* feature);

// Non-uniform scaling, warps and coils; local face operations; shells and
// thickening; feature arrays
//
// Features read their fields through KERNEL_FeatureFields (localOpData,
// faceRecords, arrayData, topologyId, frame) and their parents through
// their links. Each works on copies and hands the finished body over; a
// failure leaves the feature's body and ids as they were.

// The scale law of factors along x, y and z: "vec(%lfx,%lfy,%lfz)" in the
// C locale, six decimals each.
std::string GEI_ScaleLawText(double sx, double sy, double sz);
// A new body: `body` as spline geometry, scaled by the three factors about
// the centre (`body` is not changed). A factor of magnitude below 1e-6 is
// refused (reported): it would flatten the body. 0 on failure.
short GEI_BodyScale(BODY* body, BODY** out, Pt3D centre, double sx, double sy, double sz);
// The warp feature: the parent's body scaled about the origin by the
// feature's three values. 0 at once when either is null.
short GEI_SolidWarp(EntData* parent, EntData* feature);
// A coil about a planar curve: the curve offset by 0.5 in its plane's
// normal direction (0, 0, 1), the offset turning about the curve by 0.5
// radians per unit of its length. 1 and `*out` a new curve entity inserted
// into the document's list (when there is one), or 0 (reported).
short GEI_CurveCoil(EntData* curve, EntData** out);

// Taper (link kind 80): the recorded faces turned by the last record's
// angle about the neutral plane. An angle within 1e-7 of 0 hands over an
// unchanged copy of the parent's body.
short GEI_SolidTaper(EntData* parent, EntData* feature);
// Offset faces (link kind 85) by the last record's distance; a distance of
// 0 or no face found is reported and fails.
short GEI_SolidOffsetFace(EntData* parent, EntData* feature);
// Remove faces (link kind 82): the neighbours close the gap. A result that
// is not closed shows the note alert of string 31 and fails.
short GEI_SolidRemoveFace(EntData* parent, EntData* feature);
// The same on a body the caller owns, changed in place; an open result
// stays in `body` and gives 0 after the alert.
short GEI_SolidRemoveFeature(BODY*& body, EntData* feature);

// Match face (link kind 92: the solid, then the face source, which may be
// missing or the solid itself): the solid's face of the first topology id
// moved onto the plane of the source's face of the second id. Both faces
// must be planar (else reported). One attempt; 1 and `*out` the changed
// copy, else 0 with `result` failed (a refused match) or still successful
// (no body or face: nothing tried).
short HandleTweakFace(EntData* unused, EntData* feature, outcome& result, BODY** out);
// The match, retried once at the coarser resolution 0.0005 (that result is
// made tolerant); the first argument is not read.
short GEI_SolidTweakFace(EntData* parent, EntData* feature);
// Replace face (link kind 92: the solid, then the replacing surface): the
// solid's face of the first topology id replaced by the surface's faces,
// healed into a closed body (a second try with tolerant edges). The first
// argument is not read; 0 without a report when the healing fails (the
// healer reports its own steps).
short GEI_SolidReplaceFace(EntData* parent, EntData* feature);

// The shell (link kind 79): the parent hollowed with one wall thickness,
// or with a wall per face when the faces carry several. The body is checked
// (and repaired when it fails) before it is handed over.
short GEI_ShellSolid(EntData* parent, EntData* feature);
// One attempt of the uniform shell; mode 2 works on the body scaled down by
// ten. Success hands the checked body to the feature.
outcome GEI_ACISShellSolid(EntData* parent, EntData* feature, short mode);
// A surface thickened into a slab, one face of a solid thickened and added
// (thickness above 0) or cut away, or a whole solid offset (first topology
// id 0 or less).
short GEI_SheetThicken(EntData* input, EntData* feature);
// The thin feature: the profile curves (at most 200 edges, in list order)
// made a wire, swept along the sweep vector by the first value (a null
// vector sweeps one unit along z) and thickened by the second value.
short GEI_SolidThinFeature(qozList* curves, EntData* feature);
// Every face of the solid offset inwards by the distance, each as a sheet
// of its own (double-sided, with ids), imprinted with the later ones and
// appended to `sheets` (BODY*, owned by the caller): their number.
short GEI_SemiShell(EntData* solid, double distance, qozList* sheets);

// Rectangular (link kind 71) and polar (70) arrays of a union or subtract
// feature's tool, combined with the target: parent 1 the target, 2 the
// feature. Every copy takes part; a failed combination is reported and fails.
short GEI_RectArray(EntData* array);
short GEI_PolarArray(EntData* array);
// The tool of a union (200) or subtract (201) feature, a copy owned by the
// caller, and whether it unites; 0 for a hole (212) or any other feature.
short GetArrayFeature(EntData* feature, BODY** tool, short* unite);
// Unites or subtracts every copy (consumed) with the target in one boolean;
// a failure is reported without an entity and gives 0, the target unchanged.
short ProcessArrayCopies(BODY* target, BODY** copies, long count, short unite);
// The parent's body split into the simplified body (the array's feature
// faces removed), the material the feature added and the material it
// removed: new bodies owned by the caller. 0 when any step fails (reported).
short _GetSimplifiedAddSubBodies(EntData* array, EntData* parent, BODY*& simplified, BODY*& added,
                                 BODY*& removed);
// The placement of copy `index` of ring `ring` of a polar or cylindrical
// face array (angles in degrees); the transform in the program's row form.
void _RotatePolar(const Pt3D& axis, const Pt3D& radial, const Pt3D& centre, const Pt3D& seed, const Pt3D& reference,
                  long ring, long index, long count, short rotateCopies, short equalSpacing, double startAngle,
                  double stepAngle, double totalAngle, double spacing, SPAtransf& out);
// The face arrays: the feature's added and removed material placed at every
// position of the pattern. A failure at any position fails the array
// (reported); the array keeps its body.
// Polar on a face, ring by ring (above: KernelArrayData).
short GEI_FAPolar(EntData* parent, EntData* array);
// Cylindrical: counts around and of rows; step angle, total angle, row
// spacing, start-angle increment per row; the axis and a point on it; the
// stagger flag (odd rows turned by half a step).
short GEI_FACylindrical(EntData* parent, EntData* array);
// Spherical: counts about the meridian normal and about the second axis;
// the two step angles; the centre, a second and a third point (three
// points on one line fail, reported).
short GEI_FASpherical(EntData* parent, EntData* array);
// Linear on a face: counts along the first and the second direction; the
// two spacings; the two directions.
short GEI_FALArray(EntData* parent, EntData* array);
// The general feature array: a copy at every instance entity (the array's
// parents of link kind 124, from the last to the first; suppressed or failed
// ones skipped), placed by the instance's kernel transform. Each instance
// is named with text 5476 ("%d of %d" added when there are several) and
// gets the ids of the edges its copy created. Any failure fails the array.
short GEI_FeatureArray(EntData* parent, EntData* array);
// Moves the body by the transform of the instance's kernel entity; 0 when
// it has none.
short _MoveBodyToProfile(BODY* body, EntData* instance);
// The edge ids of the body.
void _GetEdgeIDs(std::set<int>& ids, BODY* body);

// ---------------------------------------------------------------------------
// Surface evaluation, face queries and surface conversions
//
// Queries on an entity's own body (GEI_GetEntity); none copies it, changes
// it or reports through ReportError. Face kinds of GEI_GetFaceType: 0 no
// entity, no face or a face without geometry; 1 plane; 2 cone (cylinders
// included); 3 sphere; 4 torus; 5 any other surface.

// The kind of a face (`faceId` -1: the body's first face) with its
// characteristic point and direction: a plane's point at the low corner of
// the face's parameter box and its normal as the face looks (both in the
// body's own space); a cone's base centre and axis, a sphere's and a
// torus's centre (with the body's transform). Both radii are set to 0.
// With `faceCount` given, or `faceId` -1, the number of faces goes there.
short GEI_GetFaceType(EntData* entity, long faceId, Pt3D* point, Pt3D* direction, double* radius1, double* radius2,
                      long* faceCount);
// Every face of the body in the body's order, each found once: its id, its
// kind, defining point and direction (as GEI_GetFaceType gives them) and
// the point and normal at the middle of its parameter box (as
// GEI_SolidPtNorm at 1000.5, 1000.5; `middleFound` false when that failed).
// Callers that look at every face use it instead of one look-up per id,
// each of which walks the faces. `ids`, when given with one id for each
// face (as GEI_FaceIds gave them), are taken instead of looking each face's
// id up again. 0 without a body.
struct KernelFaceSummary {
    long id = -1;
    short kind = 0;
    Pt3D point, direction, middle, normal;
    bool middleFound = false;
};
short GEI_FaceSummaries(EntData* entity, std::vector<KernelFaceSummary>* summaries,
                        const std::vector<long>* ids = nullptr);
// The id of every face of the body in the body's order, -1 for a face
// without one. 0 without a body.
short GEI_FaceIds(EntData* entity, std::vector<long>* ids);
// Point and unit normal (as the face looks) at (u, v) on the body's first
// face; with `normalised` u and v run from 0 to 1 across the face's
// parameter box. 0, the outputs untouched, when the evaluation fails.
short GEI_SurfaceEvalPtNormal(EntData* entity, double u, double v, Pt3D* point, Pt3D* normal, short normalised);
// The two principal curvatures (the larger first; positive where the face
// bends away from the side it faces) at each of `count` points (model
// points, or display points when `points` is null), evaluated on the face
// of the body nearest to the point, into curvatures[2j] and [2j + 1]; with
// `normals`, the unit normal there (as the face looks). Curvatures and
// normals are those of the body's own space; a curvature above 1e12 in
// absolute value is 0. A point that no face could evaluate gets zeros. The
// number of points evaluated; 0 when both point arrays are null or the
// entity has no body.
long GEI_SurfaceCurvature(EntData* entity, long count, double* curvatures, Pt3D* points, DPt3D* displayPoints,
                          Pt3D* normals);
// Appends the curve entities of one iso-parameter line of the face (`faceId`
// -1: the first face), trimmed to the face: `direction` 1 or -1 a line along
// u at the v value `fraction` of the way across the face's v range, 2 or -2
// a line along v at the u value `fraction` across its u range. 0 for any
// other direction, a missing face or a failed line.
short GEI_CalcIsoline(EntData* entity, long faceId, short direction, double fraction, qozList* curves);
// The parameter box of the face (`faceId` -1: the first face) in the
// parameters GEI_FindClosestPoint answers; 0 without that face.
short GEI_FaceParameterBox(EntData* entity, long faceId, double* u0, double* u1, double* v0, double* v1);
// The id of the face's first edge and of the other face on that edge; 0
// (the edge id set) when the edge has fewer than two faces.
short GEI_GetFaceNeigbors(EntData* entity, long faceId, long* edgeId, long* otherFaceId);
// The number of faces, or of edges, of the entity's body; 0 without a body.
short GEI_GetFaceCounts(EntData* entity, long* count);
short GEI_GetEdgeCounts(EntData* entity, long* count);
// The point of the body nearest to `point` (model space) and the first
// derivatives of its face's surface there (body space); zero vectors when
// there is none. Outputs may be null.
void GEI_SurfaceDerivatives(EntData* entity, Pt3D point, Pt3D* nearest, Pt3D* du, Pt3D* dv);
// The principal curvatures, as GEI_SurfaceCurvature gives them, at
// fractions (0 to 1) of the parameter box of the face of the id. 0 when the
// face is missing or the evaluation fails.
short GEI_CurvatureAtUV(EntData* entity, long faceId, double u, double v, double* k1, double* k2);
// Whether a surface is trimmed: one of its faces has more than one loop,
// or a corner of its first face's parameter box lies off the face's
// boundary. `loopCount` (may be null) gets the most loops of one face.
short GEI_IsTrimmed(EntData* surface, long* loopCount);
// Whether the face's surface point at (u, v) lies within 0.001 of one of
// the face's edges.
short IsPointOn(FACE* face, double u, double v);
// Kept for their callers: they do nothing and give 0.
short GEI_GetNumPatches(EntData* entity, short* uCount, short* vCount);
short GEI_ClassifyBodies(EntData* first, EntData* second);
struct NurbSurfClass;
// The NURBS record of the surface's first face (turned into a spline when
// it is not one), in model space, into `net` and, when `path` is given, as a
// text listing of the degrees, knots, counts and weights in that file (a
// file that cannot be written is passed over). 0 when both are null, or
// without a face.
short GEI_SurfToArray(EntData* surface, NurbSurfClass* net, char* path);
// One new control-net surface (sub-kind 225) per face of the source, in the
// body's face order, inserted into the document, recorded for undo,
// selected and drawn: `I2` the face's place from 0, its single-face sheet
// the surface's body, the source's layer (the work layer with
// `toWorkLayer`), pen and display settings, the face's colour when the
// source is a solid that stores one. The source is not changed.
short GEI_ExplodeSolid(EntData* source, short toWorkLayer);
// One new double-sided sheet body per face of the source, appended to
// `sheets` (the caller owns them), with fresh ids; a torus solid gives two
// spline sheets, its two halves.
short GEI_ExplodeFaces(EntData* source, std::vector<BODY*>& sheets);

// ---------------------------------------------------------------------------
// Fill, branched, lofted and stitched surfaces
//
// Surface operations of the surface regeneration: each makes a double-sided
// sheet body for the surface entity from its parents, reads its parameter
// block (KernelFeatureFields::surfaceBlock) and reports a failure once,
// without an entity name; 1 or 0.

// A fill surface closing the boundary edges of the parents (link kind 43,
// in link order; edge ids of parents 1 to 10 in I2, I1, R3, R4, R5, R6, S1,
// S2, S3, S4) through the centre at definition point 0.
short GEI_SurfaceFill(EntData* surface, qozList& parents);
// A branched skin through the curves (link kind 119): S1 main sections (1
// to 200), then S2 branches of R1 to R6 sections each (later branches
// none). Built as one skin of the main chain and one from the main chain's
// last section through each branch, fused.
short GEI_BranchedSurface(qozList* curves, EntData* surface);
// The blend surface's two regenerations (link kind 67): a loft through one
// edge of each parent (I2 0), or a blend between the edges of exactly two
// parents tangent to their faces.
short GEI_LoftedSkin(qozList* parents, EntData* surface);
short GEI_EdgeBlend(EntData* first, EntData* second, EntData* surface);
// Covers an edge of the source's body on the surface of its first face.
short GEI_CoverEdgeList(EntData* source, EntData* target);
// Stitches the surfaces' bodies into one body for `surface`: 2 closed, 1
// open, 0 failed (also when the stitched body fails the check; the
// surface then keeps its body). S1, R1, R3 and R4 of `surface` give the
// simplify switch, the stitch and heal gaps and the tolerant-edges switch.
short GEI_StitchFaceList(qozList* surfaces, EntData* surface);
// The same for two surfaces (a reversed one is reversed first) with gaps
// 0.4 and 0.1; S1 of `result` the simplify switch.
unsigned char GEI_StitchFaces(EntData* first, EntData* second, EntData* result);

// ---------------------------------------------------------------------------
// Offsets, projections, intersections, splits into faces, trimmed export
// and sheet blends of free-form surfaces
//
// Surface operations read their fields from the surface's parameter block
// (KernelFeatureFields::surfaceBlock), hand every new sheet over
// double-sided and report kernel failures without an entity name. New
// curve entities and sheets in result lists belong to the caller.

// A sheet of copies of the faces (all of one body), owned by the caller;
// the faces keep their ids and colours.
outcome api_sheet_from_ff(long count, FACE** faces, BODY*& sheet);
// Makes every face of the sheet double-sided.
outcome api_body_to_2d(BODY* body);
// The disk of a plane entity's plane (GEI_GetPlaneBody) large enough to
// reach across the whole of `other` (null: `size` alone): its radius is
// `size` or, when that is too small, the farthest corner of other's box
// from the plane's point plus a margin. Owned by the caller; null when the
// entity is not a plane entity.
BODY* GEI_GetPlaneBodyFor(EntData* plane, BODY* other, double size);

// The offset surface `surf` (R1 the signed distance along the faces'
// normals, 0 a double-sided copy of the faces; R2 the face of a solid
// source) of the source's faces: every face of a free-form surface, else
// the solid's face of id R2. A failed attempt is retried once with the
// fit resolution at 0.005 (the body is then made tolerant).
short GEI_Offset(EntData* source, EntData* surf);
// One attempt over at most the first 100 faces; `tolerant` marks the retry.
short OffsetSurfaces(ENTITY_LIST& faces, BODY* sourceBody, EntData* surf, short tolerant);
// The curve projected onto one face of the target (-1: its first face),
// as a new curve entity; nothing is reported.
short GEI_ProjectCurve(EntData* curve, EntData* target, long faceId, EntData** result);
// A spline through the points nearest the target of 50 samples of the
// curve (parameters i / 49); 0 when fewer than two are found.
short ProjectMinCurve(EntData* curve, EntData* target, EntData** result);
// The curve projected onto the target along the direction (within 200), or,
// for a direction shorter than 1e-7, its nearest-point projection: the new
// curves appended. The second form regenerates a projection surface (its
// I2 the target face, R1 the imprint method, 3 keeping only the curves in
// face I2). The double is not used.
short GEI_CurveSurfaceProject(EntData* curve, EntData* target, Pt3D direction, double, qozList* result);
short GEI_CurveSurfaceProject(EntData* surf, EntData* curve, EntData* target, Pt3D direction, double,
                              qozList* result);
// The space curve where the two curves, each swept along its direction,
// meet: the first curve of that intersection.
short GEI_SpaceSpline(EntData* first, EntData* second, Pt3D firstDirection, Pt3D secondDirection, double,
                      EntData** result);
// The intersection curves of two surfaces, solids or plane entities (a
// plane as a disk reaching across the other body), with the ids of the
// first body's faces; the curve conversion's result.
short GEI_SurfaceSurfaceIntersect(EntData* first, EntData* second, double, qozList* result);

// The skin between two curves imprinted onto the target's own body (in
// place); 1 when both the skin and the imprint were made.
short GEI_ImprintSkin(EntData* target, EntData* curves[2]);
// One imprint step of a split: a plane entity's disk (reaching across the
// body), a solid's or surface's body, or a curve as the operation that
// made it would lay it down; a success outcome when there is nothing to do.
outcome ImprintPlane(EntData* plane, BODY* body, EntData* reference);
outcome ImprintOnSurface(EntData* tool, BODY* body, EntData* target);
// A copy of the surface's body imprinted by every tool in turn, then one
// double-sided sheet with fresh ids per face appended to `sheets` (BODY*).
// 0 without tools, after a user abort or a failed step (reported).
short GEI_SplitFaces(EntData* surface, qozList* tools, qozList* sheets);

// The fillet surface `surf` (R1 the radius; S1 0: the two sheets united and
// the blend sheet of their common edges, else the face-face blend at once,
// handing over the whole blended body; R3, R4 the faces of solid parents).
short GEI_SheetBlend(EntData* first, EntData* second, EntData* surf);
// One face-face blend attempt: 1 plain, 2 with the resolutions at 0.0005
// and 0.005 (put back before it returns; the result made tolerant).
short Blend2Faces(EntData* first, EntData* second, EntData* surf, short attempt);
// Turns `body` (a copy of the source's sheet) so that its normal faces the
// midpoint of surf's two definition points.
void AdjustForSelections(EntData* surf, EntData* source, BODY* body);
// 1 when the solid's edge of the id lies between faces that do not meet
// tangentially.
short GEI_ValidBlendEdge(EntData* solid, long edgeId);
// A curve at the distance from the edge across the surface's face.
short GEI_OffsetEdgeOnSurface(EntData* surface, long edgeId, double distance, EntData** result);
// Blend information kept on an entity: the bridge keeps none, so there is
// nothing to remove.
void RemoveAtt(ENTITY* entity);
void RemoveBlendAttributes(BODY* body);
// Reparameterises by arc length the first edge of the entity's body whose
// arc-length metric is 1 or more (beeping when it stays above 1); 0 when
// none is.
short GEI_SmoothParameterization(EntData* entity);
// How far an edge's parameterisation is from its arc length: the largest
// relative difference of the speed along it from its mean; 0 for a line.
outcome api_edge_arclength_metric(EDGE* edge, double& metric);

// Free-form surfaces from records, curves and sweeps: NURBS surface records
// to and from spline faces, skins, nets and lofted nets, tubes, sweeps,
// lathes, ruled and draft surfaces, grid and control-net faces.
//
// Each operation builds the sheet of a free-form surface entity (the
// `surf` argument) and hands it over as a double-sided sheet with
// GEI_AssignBody; it reads the rest of its parameters from the surface's
// parameter block (KernelFeatureFields::surfaceBlock), its definition
// points and its links. 1 done; 0 failed, the surface keeping its body.

struct NurbSurfClass;
struct NURBSurfaceDataStruct;

// A parameter range of a spline: its low and high ends.
struct SPAinterval {
    double low = 0, high = 0;
};

// The spline surface of a face as a record: points of the body's own space
// moved by `transform` (null: by the body's own transform, so that they lie
// in model space), weights 1.0 when not rational, knots in the full
// form, each direction's range in `uRange` and `vRange`. With `normalise`
// the knots run from 0 to 1 and a rational record holds its points times
// their weights. `kind` 1 (the face came from a plane) grows the 2 x 2 net
// by an eighth of each side. 0, nothing changed, when the face is not a
// B-spline face.
short FillNurbData(FACE* face, short kind, SPAtransf* transform, NurbSurfClass* net, SPAinterval* uRange,
                   SPAinterval* vRange, short normalise);
// The NURBS kit's record of a surface entity's first face (as a spline) and,
// for an edge id other than -1, the parameter-space curve of that edge as a
// curve record (`paramCurve` may be null); `forms` and `poles` receive the
// first and second further codes of u and v. 1 done, 0 failed.
short FillNurbData(EntData* surface, long edgeId, NURBSurfaceDataStruct* record, NURBCurveData* paramCurve,
                   short forms[2], short poles[2]);
// The record of the surface's first face turned into a spline and, for an
// edge id other than -1, that edge's parameter curve as a new kernel-curve
// entity (KernelEntityMakers::newKernelCurve; the caller owns it; null when
// there is none). False when the surface has no face.
bool GEI_Get3Dand2DCurves(EntData* surface, NurbSurfClass* net, long edgeId, EntData** paramCurve);
// Rebuilds the surface's sheet from an edited record; 0 without a report
// when the record cannot be built or the surface holds no body.
short GEI_SetSurfControlPoints(EntData* surf, NurbSurfClass* net);
// A spline sheet from separate arrays (an exchange file's): the counts are
// checked before any array is read. With `dropCollapsed` the collapsed
// first and last columns and rows are removed first (the arrays are
// rewritten and the counts reduced in place). Failures are reported.
short GEI_ControlPtsToSurf(long uDegree, short uRational, long* uCount, long* uKnotCount, double* uKnots,
                           long vDegree, short vRational, long* vCount, long* vKnotCount, double* vKnots,
                           Pt3D* points, double* weights, EntData* surf, short dropCollapsed);
// A spline sheet from a whole record; a null record gives 0 without a report.
short GEI_ControlPtsToSurf(NurbSurfClass* net, EntData* surf);
// A spline face fitted within `tolerance` to `count1` x `count2` points
// (count2 running fastest). With `points` null the surface supplies them:
// its definition points, R1 the tolerance, S2 and S1 the counts.
short GEI_FitFaceFromGrid(long count1, long count2, double tolerance, Pt3D* points, EntData* surf);
// The parameter curve of `edge` on `face` as a new free edge in z = 0 whose
// x and y are u and v along the edge; null when there is none.
void PCurveFromCoEdge(FACE* face, EDGE* edge, EDGE** out);

// Skins through the section curves in order; `guides` may be null. The
// block: I1 (low 16 bits) the skin-options switch, S2 the end condition
// (2 closed, 4 closed and solid), R1 to R4 the arc-length, no-twist, align
// and simplify flags, R5 and R6 the end drafts in degrees plus 360 (in force
// when both exceed 180 in magnitude), axisX's x and y the draft magnitudes.
short GEI_SkinSurface(qozList* sections, qozList* guides, EntData* surf, short report);
// The same with the end condition given by the caller instead of S2 (the
// two-rail sweep closes its skin from its rails and keeps S2 as its own).
short GEI_SkinSurface(qozList* sections, qozList* guides, EntData* surf, short report, short closure);
// A net through two families of crossing curves, or a lofted net when an
// entry is a surface or a solid (sections by edge ids R1 to R4).
short GEI_NetSurface(qozList* first, qozList* second, EntData* surf, short report);
outcome DoLoftedNetSurface(qozList* first, qozList* second, EntData* surf, BODY** body);
// The kernel edge that stands for entry `index` of the list (an edge of a
// surface's or solid's body by id, else the curve's first edge), owned by
// the caller's `owned` bodies; null when there is none.
EDGE* GetLoftEdge(qozList* entities, long index, long edgeId, long faceId, std::vector<BODY*>* owned);
// The edge of `body` that runs along the same curve as `edge` (ten samples
// within the absolute resolution), or null.
EDGE* findEdge(EDGE* edge, BODY* body);
// The kernel options "align_corners" and "match_corners", both on or off.
void SetCornerOption(short on);
// Covers the closed loop of curves (GEI_CoverList) and hands it over.
short GEI_NSidedSurf(qozList* curves, EntData* surf);
// A copy of `from`'s body handed to `to`; 0 when `from` has none.
short GEI_AddSurfLoops(qozList* unused1, qozList* unused2, EntData* from, EntData* to);

// A tube of radius R1 along the path; a radius of 0 or less builds nothing.
short GEI_TubeSurface(EntData* path, EntData* surf);
// A tube along the surface's first parent of link kind 44, through a circle
// entity and GEI_SweepSurface.
short GEI_MakeTube(EntData* surf);
// The profile revolved by R1 degrees about the axis from definition point 0
// to definition point 1; a curve profile crossing the axis inside its length
// is refused with alert texts 39 and 40.
short GEI_LatheSurface(EntData* profile, EntData* surf);
// The profile swept along the path (S1 placement, S2 2 up to the surface's
// third parent of link kind 45); `orientation` may be null.
short GEI_SweepSurface(EntData* profile, EntData* path, EntData* surf, Pt3D* orientation);
// The sweep of a profile along a path of several edges (or any path when
// `force`); 1 when it swept, 0 without a report.
short CheckSweepMultiPath(BODY* profileWire, BODY* pathWire, EntData* surf, short force);
// The curves swept along axisX x R1 (joined into one wire when they meet,
// else each swept and the strips united).
short GEI_Sweep2Pts(qozList* curves, EntData* surf);

// A ruled skin through the curves in order (R1 to R4 option flags, S2 2
// closed).
short GEI_RuledSurface(qozList* curves, EntData* surf);
// A draft surface standing on an edge of the base (the edge curve, else the
// edge with `edgeId`), `length` long at `angle` degrees.
short GEI_DraftSurface(EntData* base, EntData* edgeCurve, long edgeId, double length, double angle, double rule,
                       EntData* surf);
// A new surface entity (in no list) holding the conic face of the four
// numbers; null on failure.
EntData* GEI_ConicSurfaceTrough(double a, double b, double c, double d);
// A spline face through an nu x nv grid of points (nv running fastest); the
// tangents are not used.
short GEI_FaceFromGrid(long nu, long nv, Pt3D* points, Pt3D* uTangents, Pt3D* vTangents, EntData* surf);
// A copy of the source's body with every face approximated by a spline
// within `tolerance`, handed to the target.
short GEI_RebuildSurface(EntData* source, double tolerance, EntData* target);
// A new extruded solid placed in the document: linked to its parents (link
// kind 31), put at the end of the entity list and regenerated; always 1
// for a solid (the direction is not used).
short AddExtrudeSolid(EntData* solid, EntData* parent1, EntData* parent2, Pt3D direction);

// ---- The exchange translator: IGES files read into kernel entities and
// kernel entities written to IGES files, through OCCT's IGES translator.
// Reading and writing share their loops with STEP.

// Errors of the translator, beside the kernel's own.
enum XlateError : int {
    KERR_XLATE_NOT_STARTED = 98010,  // the translator was not initialised
    KERR_XLATE_READ = 98011,         // the file could not be read
    KERR_XLATE_EMPTY = 98012,        // the file holds no entity
    KERR_XLATE_WRITE = 98013,        // the file could not be written
    KERR_XLATE_NOTHING = 98014,      // nothing to write: a warning that passes silently
    KERR_XLATE_LOG = 87014,          // the log could not be made: passes silently too
};

// The translator's progress: the fraction done from 0 to 1; setting
// `abort` stops the transfer. Called at most about ten times a second.
using XlateProgressFn = void (*)(double fraction, int& abort);

struct XlateReadOptions {
    // The sending system (0 none, 1 AutoCAD, 2 SolidWorks): kept and passed
    // on; OCCT's reader has no such setting.
    int flavour = 0;
    short freePoints = 1;          // IGES points come as free points
    short solids = 1;              // solids and closed shells come as solid bodies
    // Trimmed curves: 0 the translator's choice, 1 parameter space first,
    // 2 model space first.
    short trimmedCurvePref = 0;
    // The unit the coordinates are given in (the model's: inches).
    const char* unit = "INCH";
    XlateProgressFn progress = nullptr;
};

struct XlateWriteOptions {
    // The receiving system's flavour: kept and passed on, no OCCT counterpart.
    int flavour = 0;
    short msbo = 1;                // solids as manifold solid B-rep objects (186)
    short splines = 0;             // trimmed surfaces written as NURBS
    short trimCurvePref = -1;      // -1 left as it is; 0 model space, 1 both curve spaces
    const char* unit = "INCH";     // "INCH", "FT", "MM", "CM" or "M"
    std::string author, company, application;
    // The file's name in its global section; empty: the path's.
    std::string fileName;
    XlateProgressFn progress = nullptr;
};

// The life cycle: starts and stops nest (a counter); closing ends every start.
outcome api_initialize_xiges();
outcome api_terminate_xiges();
outcome api_close_xiges();
// Whether the translator is started.
bool XIGES_Running();
// The same, with a failure shown by ReportError (closing ignores it).
short IGES_Initialize();
short IGES_Terminate();
void IGES_CleanUp();

// Reads the IGES file at `path` into kernel entities appended to `list`, in
// the order of the file's roots: solids and closed shells as bodies that are
// closed, open shells as bodies with faces, single faces as faces of their
// own bodies, free edges as edges, wires and composite curves as bodies
// without faces, IGES points as free points. Each carries its entity's
// colour. The list's entities belong to the caller (api_del_entity_list).
// A file that cannot be read, or whose model holds no entity, fails with a
// message naming it; the list is then unchanged.
outcome api_xiges_read(std::vector<ENTITY*>& list, const char* path, const XlateReadOptions& options);
// The eleven counts of the last read: (total, converted) root entities of
// solids, trimmed and bounded surfaces, curves, points and the others, then
// the model's number of entities.
outcome api_xiges_get_conv_statistics(long counts[11]);
// Writes bodies, edges and free points to an IGES file at `path`, scaled
// from inches into the options' unit, in their colours; the transfer's
// messages go to a new file at `logPath` (none when null), made
// exclusively. Nothing is changed in the entities.
outcome api_xiges_write(const std::vector<ENTITY*>& list, const char* path, const char* logPath,
                        const XlateWriteOptions& options);
// The model units in one unit of the text ("INCH" 1, "MM" 1/25.4, ...); 0
// for a text the writer does not know.
double XIGES_InchesPerUnit(const char* unit);
// The model position of a vertex (the origin for anything else).
Pt3D GEI_VertexPosition(ENTITY* vertex);
// A sheet body of copies of the faces (one face: a single-face sheet), each
// with its attributes; the faces' bodies are not changed.
outcome api_mk_by_faces(long count, FACE** faces, BODY*& body);
// Deletes what a read handed over: bodies, the bodies of faces, edges and
// vertices (each once) and free points; null entries are skipped. The list
// is emptied.
void api_del_entity_list(std::vector<ENTITY*>& list);

// STEP and IGES files are read and written by the helper process
// kestro-xlate beside the program, which hands the shapes back; a crash, a
// hang or a failure there fails the read or write with a message naming the
// file, and the program goes on. A test's fault for the next job (1 the
// helper crashes, 2 it hangs, 3 the translator raises an exception, 4 every
// conversion to NURBS of a write fails), the time the helper may stay
// silent (600 s; 0 for no limit), its pid (0 when none runs), and the
// translations run in this process instead (the
// benchmarks and fuzz targets, which must see what the helper meets).
void KERNEL_XlateWorkerFault(int fault);
void KERNEL_XlateWorkerTimeout(double seconds);
long KERNEL_XlateWorkerPid();
void KERNEL_XlateInProcess(bool on);

// ---- IGES files
//
// Appends one double-sided sheet body per face of the IGES file, in the
// translator's order (the caller owns them); a face that does not check
// valid is healed once and left out when it still does not. 1 when a face
// was read; 0 when the file cannot be read or holds none, the translator's
// failure reported.
short GEI_ReadIGESSheets(const char* path, std::vector<BODY*>& sheets);

// ---- Trimmed surface export
//
// Loop lists receive one new qozList of curve entities per trimming loop;
// the lists and their curves belong to the caller. Parameter loops lie in
// z = 0 with x = u and y = v in the record's normalised parameter square
// (a planar face's own region at 0.1 to 0.9 of its enlarged patch); the
// outer loop is the last entry and runs counter-clockwise, holes clockwise.

// Appends one spline face per face of the entity's body; 1 when every face
// was turned. The faces lie in bodies that belong to the caller: delete
// each face's Owner() once (KERNEL_DeleteFaceOwners).
short GEI_GetSplineFaces(EntData* entity, qozList* faces);
// Deletes the bodies of faces that GEI_GetSplineFaces appended, each once.
void KERNEL_DeleteFaceOwners(qozList* faces);
// The face's NURBS record (normalised knots, homogeneous points) and, when
// given, its parameter and model-space loops. 0 when the face cannot be
// turned into a spline face.
short GEI_GetNurbPCurves(FACE* face, NurbSurfClass* net, qozList* modelLoops, qozList* parameterLoops);
// A spline face standing for the face by its surface type code (1 plane,
// 2 cone, 3 sphere, 4 torus); `transform` receives the body transform
// where the face is used as it is. Owned as GetCoverSurface says.
FACE* GetApproximateFace(short kind, short keepPlane, FACE* face, SPAtransf* transform);
// For a face with one loop of four edges, a new face covering them (the
// caller deletes its Owner()); otherwise the face itself; null after a
// failed listing or edge copy.
FACE* GetCoverSurface(FACE* face);
// Appends one list of model-space curves per loop of the face; always 1.
short Make3DCurves(FACE* face, qozList* loops);
// 1 when the point lies 0.005 or farther from both ends of every curve of
// the list but entry `skip` (and empty entries).
short DanglingPoint(qozList* curves, Pt3D* point, long skip);

// ---------------------------------------------------------------------------
// Warps and deformable surfaces
//
// The warps reshape a copy of the parent's body by a map of space: the body
// is converted to splines, its surfaces and edge curves take knots until
// their poles, moved by the map, follow the warped shape within 1e-4 (at
// most 256 knot spans each way; beyond that the edges take the distance as
// their tolerance), and the result is repaired and checked before the
// feature receives it. The faces, edges and vertices keep their ids; a
// failure is reported with the feature and leaves its body as it was. The
// values come from KERNEL_FeatureFields().warpData, the definition points
// from the feature.

// Bend about an axis (a solid or a bent free-form surface): definition point
// 0 on the neutral surface, the neutral axis, the bend direction, radius
// and angle. In mode 0 the body's point nearest definition point 0 names the
// side that bends; when that bend fails it is tried once more without it.
// A radius at or below 0, an angle of a whole turn or more, or a body
// reaching the centre of the bend inside it fails.
short GEI_BendSolid(EntData* parent, EntData* feature);
// Bend along a curve: the line from definition point 0 to point 1 laid
// onto the path from its start to its end (lengths along it scaled to the
// path's), the part of (point 3 - point 2) square to that line following
// the path's rotation-minimising frame. A curve parent is warped as a wire.
short GEI_BendToCurve(EntData* parent, EntData* path, EntData* feature);
// Stretch along the axis from definition point 0 to point 1: the plane at
// point 1 moves by the stretch value along the axis, the body between is
// stretched with the stored continuity at both planes, the body beyond
// moves with its plane. A stretch that would fold the body back fails.
short GEI_StretchSolid(EntData* parent, EntData* feature);
// Twist about the axis from definition point 0 to point 1: the start angle
// at point 0 rising to the end angle at point 1 with the stored
// continuity; the body before and beyond turns with its end.
short GEI_TwistSolid(EntData* parent, EntData* feature);
// The resolution of a deformation as the number of intervals its face is
// split into each way: resolution x 13 / 100 + 2 rounded half up (at least
// 1), at most 60. A resolution of 20 gives 5.
int KERNEL_DeformIntervals(double resolution);
// The split pairs of a knot insertion into a face's normalised parameters:
// (k / count, k / count) for k = 1 to count - 1, or (u, v) alone for a
// count below 1.
std::vector<std::pair<double, double>> KERNEL_KnotSplits(int count, double u, double v);
// The deformation of one face of the source (link kind 94: the source
// first, then the target point or curves in `targets`) handed to the deform
// entity (a deform feature, or a deformable free-form surface that reads
// its block: S1 kind, S2 tangent flag, R1 magnitude, R2 and R3 the
// resistances, 100 where they are not above 0, R6 resolution). Kinds: 0
// pressure (the face's interior poles pushed along its normal, the boundary
// rows held, and their neighbours too with the tangent flag; a face that is
// not bounded by its surface's four sides fails with a message), 1 through
// the target point (a plate surface through it holding the face's edges),
// 2 toward the target curves (a plate surface holding the edges and drawn
// toward each curve by the magnitude, 1 all the way); kind 10 and the
// multi-face modes 1 to 4 (solids): the pressure on the face and, in modes
// 0 to 2, on each neighbour across its one loop, one face at a time with
// the shared edges held (modes 2 and 4 with their tangent planes; modes 3
// and 4 hold the neighbours whole; a face of more loops fails). The edges
// and the faces not named stay as they were; every face keeps its id. 1 or
// 0; the last argument is not read.
short GEI_DeformableSurface(EntData* source, EntData* deform, qozList* targets, short unused);
// Knots inserted into every face of the entity's body, each face turned
// into a spline first: at the normalised parameters of KERNEL_KnotSplits in
// both directions. The shape is unchanged. Always 1 (a body that cannot be
// copied or changed is left as it is).
short GEI_AddUVKnot(EntData* entity, short count, double u, double v);
// The spline surfaces of the entity's own body shrunk to their faces'
// parameter boxes (the shape and ids stay). 1 when the entity holds a
// kernel entity, else 0.
short GEI_ShrinkBody(EntData* entity);

// Parting lines, lips and ribs
//
// Each works on copies of its parent's body and hands the finished body to
// the feature; a failure leaves the feature's body and ids as they were.

// The parting line (link kind 81): the parent's body imprinted by the tool
// (a surface or solid: where it cuts the body; `curves` is not read) or,
// without a tool, by every curve of the list; the faces on the two sides of
// the parting edges are tapered about them relative to the feature's draft
// direction, those further along it by the first angle (degrees), the
// others by the second (0: not tapered), each away from the line for a
// positive angle. Faces that cannot be turned so that they still pass
// through the parting line (within 1e-6) fail the feature with a message
// that says so. No parting edge found from the curves shows the note alert
// of strings 32 and 33. 1 done, 0 failed.
short GEI_SolidPartingLine(EntData* parent, qozList* curves, EntData* tool, EntData* feature);
// A point in the middle of a face, in model space: the middle of the first
// run inside the face of its surface's line at the middle u; (0, 0, 0) when
// there is none.
Pt3D CalcFacePt(FACE* face);
// 1 when two edges (of any bodies) run along the same curve piece: their
// ends agree within 1e-5 (in either sense), their lengths within 1e-6 and
// their middles by arc length within 1e-5; 0 for a missing edge or curve
// and whenever the kernel cannot tell.
short IsSameEdge(EDGE* a, EDGE* b);

// What a lip or groove (sub-type 206) keeps: `add` 0 a groove; `chain` each
// edge brings its smooth chain; `face` the path is the boundary of the face
// of the first id instead; the reference vector tells which way the
// cross-section's plane faces the path; the ids of the selected edges (or
// the face), in record order.
struct KernelLipData {
    short add = 1;
    short chain = 0;
    short face = 0;
    Pt3D reference{0, 0, 1};
    std::vector<long> ids;
};
// What a rib (sub-type 227) keeps: thickness kind 1 one side, 2 two sides
// with two thicknesses, 3 both sides with one; the flip flag (kind 1 the
// other side, kind 2 the thicknesses swapped); the extend flag; the first
// thickness; the second field (kind 2 the second thickness, else the draft
// in degrees) and the third (kind 2 the draft in degrees).
struct KernelRibData {
    short thicknessKind = 1;
    short flip = 0;
    short extend = 0;
    double thickness = 0;
    double second = 0;
    double third = 0;
};
// The lip: the cross-section (a planar face covering the closed curves)
// placed with `origin` on the start of the path (the lip's edges, or their
// smooth chains, or the face's boundary), its normal along the path's start
// direction, swept along the path and united with the parent's body (a
// lip) or cut from it (a groove). The entity linked to the lip with kind 72,
// when it has defining points, gives `origin` its first one. Failures are
// reported without an entity. 1 or 0.
short GEI_Lip(EntData* parent, EntData* lip, qozList& curves, Pt3D& origin);
// The rib: every profile curve (extended to the parent first with the
// extend flag; a curve that cannot be extended is kept as it is, and the
// message box of string 5342 says so once) swept along 30 times the
// direction into a sheet, thickened by the rib's kind, trimmed by the
// parent, and the pieces that hold a profile curve united with it (a
// thickness kind other than 1 to 3 is refused: it would fuse a bare sheet
// into the solid). With
// the extend flag the list then holds the extended curves, which belong
// to the caller. Failures are reported without an entity. 1 or 0.
short GEI_Rib(EntData* parent, EntData* rib, qozList& curves, Pt3D& direction);
// The sheets of the rib: the profile curves' edges (every edge of a curve,
// no further curve once 200 are taken) grouped into wires, each swept
// along 30 times the direction with the draft (radians), into new sheets
// the caller owns. A planar wire whose plane holds the sweep vector V is
// swept along V tilted by |V| / 10000 along the wire's normal and 100
// times that across V in the plane. 0, `sheets` empty, on failure
// (reported). The parent copy is not read.
short GetSweepBodies(qozList* curves, const Pt3D& direction, double draft, BODY* parentCopy,
                     std::vector<BODY*>& sheets);

// ---------------------------------------------------------------------------
// Skinned solids, lofted faces and solids from faces; moving faces, edges
// and vertices
//
// Each works on copies and hands a finished closed body to the result
// entity with GEI_AssignBody; a failure leaves the entity's body and ids as
// they were. An open result is never handed over as a solid.

// The skinned solid through the sections (at most 100; `guides` may be
// null, at most 100): the skin capped at both ends by covers of the first
// and last sections and healed into a closed body. Values through
// KernelFeatureFields::skinSolidData. A failed skin is reported when the
// no-twist value is above 0.1; open end sections give 0 without a report.
short GEI_SkinSolid(qozList* sections, qozList* guides, EntData* result);
// 1 for a section that closes: a polyline, a group, a sketch solid
// (sub-type 237), a curve whose ends lie less than 0.001 apart.
short ClosedSection(EntData* section);
// The solid lofted between a face of the first solid and a face of the
// second (KernelFeatureFields::loftData): 0 without a report when either
// face is missing or has no edges.
short GEI_LoftFaces(EntData* first, EntData* second, EntData* result);
// The solid from faces feature: its parents of link kind 63 in link order
// (a group gives its free-form surfaces); the first try stitches and heals,
// the second, unless refused, heals the inputs from the last to the first
// and shows the free edges of what it made.
short GEI_SolidFromFaces(EntData* result);
// One try over the inputs (surfaces, solids, meshes). The result kind is
// written (1 closed, 2 an open body kept as a sheet, 0 otherwise): a body
// that stays open is handed over only as a sheet, when the result's sheet
// switch is set. A healed body that fails its check shows a note (5001).
// `spare` is not read.
short GEI_SolidFromFaces(qozList* inputs, EntData* result, short tolerantEdges, short reverseOrder,
                         short showFreeEdges, short allowStitch, short simplify, double gap, double healGap,
                         short spare);
// One sheet per face of the inputs, appended to `sheets` (owned by the
// caller): first one body of the triangles of every mesh, then the faces
// of the other inputs in order (from the last with `reverseOrder`), each
// single-sided with `singleSided`, else double-sided. 1 when the last sheet
// was made; 0 at an input whose last face made none, or after a user abort.
short FillSheetList(qozList* inputs, std::vector<BODY*>& sheets, short reverseOrder, short singleSided);
// Stitches the sheets (1 to 490, which stay the caller's) into one closed
// body along the edges they share exactly, handed to `result` outward: 1;
// 0 when it does not close or has no volume; -1 after a user abort.
short GEI_ACIS_Stitch(const std::vector<BODY*>& sheets, EntData* result);

// The move feature (move kind through KernelFeatureFields::moveKind, the
// translation from its definition point 0 to point 1): 1 a vertex (the
// first topology id its place in the body's vertex order), 2 an edge (the
// first topology id), 3 the faces of its records (at most 200): 1 done; 0
// failed and reported with the feature (an unknown kind without a report).
// A face move that fails is tried once more with "lop_repair_self_int" 1
// and "lop_check_invert" 0, put back after it.
short GEI_SolidMoveFace(EntData* parent, EntData* feature);
// The recorded faces moved: a planar face by the normal part of the move,
// its neighbours extended or trimmed to it; a curved face as its sweep
// along the move added or taken away, where its neighbours are planes that
// run along the move and it moves wholly out of the body or into it (any
// other curved move fails, and the failure says so). With `repair` a
// planar move that runs a face through its neighbours is built the same way.
outcome MoveFace(EntData* parent, EntData* feature, short repair);
// The edge (or, with `vertex`, the vertex) moved: every face at its
// vertices rebuilt from straight edges as planar pieces (two triangles or
// more where a polygon is no longer planar), the other faces copied, all
// stitched back into a closed body for the feature. A curved edge at the
// moved element fails the move.
outcome MoveEdge(EntData* parent, EntData* feature, short vertex);

// ---------------------------------------------------------------------------
// SAT files: the kernel's text exchange form, read and written by the
// bridge's own translator (layout of save version 7.0)

struct FileNameSpec;

// What the SAT functions ask of the folders above: the export flavour of the
// file being written, the progress display and the prompt line, and the
// application's version numbers for the product id. Empty slots do nothing
// (flavour: the newest; version: 0.0.0).
struct SatUpcalls {
    short (*exportFlavor)() = nullptr;
    // PROMPT_ShowStatus(1, label, total, 10, step).
    void (*showStatus)(const char* label, long total, long step) = nullptr;
    void (*clearStatus)() = nullptr;
    // The prompt line's information text.
    void (*promptInfo)(const char* text) = nullptr;
    void (*applicationVersion)(long* version, long* servicePack, long* build) = nullptr;
};
SatUpcalls& KERNEL_SatUpcalls();

// The save version of the current export flavour as major + minor / 10
// (7.0 for flavours the table does not name: the bridge's own version);
// the parts go into non-null outputs.
double GEI_GetGEVersion(unsigned* major, unsigned* minor);
// The save version of the next write: 1, or 0 (shown with ReportError) for
// a version below 7.0, the oldest the writer writes.
short GEI_SetSATVersion(unsigned major, unsigned minor);
// The units of the file header (millimetres per unit); 0 for a value that
// is not positive (shown with ReportError).
short GEI_SetSATUnits(double millimetresPerUnit);
short GEI_SetFileInfo(const char* productId);
// The header's units: after a read, those of the file (-1 when it gave none).
double GEI_GetUnitScale();
// Product id, the version of GEI_GetGEVersion and units 25.4.
void GEI_SetApplicationFileInfo();
// Writes the document's kernel bodies, curves and points as SAT text: 1 when
// written, 0 when nothing was listed, the version is below 7.0 (nothing is
// written) or the save failed.
short GEI_WriteSAT(FILE* file, short withCurves, short textMode, short method, unsigned major, unsigned minor,
                   long entityCount, short convertCurves, short setColours, short unitScale, short onlyChecked);
// Reads a SAT file into the document (saves one after another, scaled to
// inches, each entity through AddNewEntity): 1 when anything was read.
// With `embedded` (the old block of a document) nothing is read: that
// block is skipped by GEI_ReadEmbeddedAcisData.
short GEI_ReadSAT(FileNameSpec& file, FILE* embedded, short textMode, EntData* after, short giveIds);
// A file of exactly one body as a solid, surface or kernel curve (not
// inserted, not scaled); 0 for anything else.
short GEI_ReadEntFromSAT(FileNameSpec* file, EntData** solid, EntData** surface, EntData** curve);
// Always 0.
short GEI_ReadEntFromSAT(FileNameSpec* file, EntData** solid);
// One entity as a SAT file at the path: the result of GEI_WriteSAT.
short GEI_SaveEntData(const char* path, EntData* entity, bool all, unsigned major, unsigned minor);
