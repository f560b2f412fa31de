// The solid-modelling kernel as the program sees it: opaque kernel entities
// (bodies, faces, edges, vertices, wire bodies and free points), outcomes with
// error numbers and texts, start-up and the abort poll, the kernel slot of
// program entities, colours, persistent topology ids and body transforms.
// Only src/kernel knows what lies behind these handles; no exception leaves
// a GEI_ function.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/fileio.h"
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
