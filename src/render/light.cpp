// The light entity: its tables, aiming, reversing, transforms, copies, undo
// and the geometry that line and area lights take from their parents.
#include "render/light.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <new>
#include <utility>

#include "base/assertion.h"
#include "base/math/matrix4.h"
#include "base/msglog.h"
#include "display/view.h"
#include "entities/core/display_changes.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/face_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "render/render_world.h"

namespace {

// A light is its defining points, a kind in its flags, a LightData block and, for an area light, a
// face list with boundary curves. Edits to the data go through EditData or CopyData, which drop
// the renderer's object so that it cannot outlive the values it was built from. Modify, Copy and
// the reversal of an area light pass through Regen, which takes points and faces afresh from the
// curve or object the light hangs below. Undo hands out blocks that the Restore callbacks later
// swap with the live state, so the same block serves undo and redo.
constexpr const char* kSource = "display/light";
// The sub-type of the solid that holds a feature history.
constexpr unsigned char kHistoryContainer = 53;

// The ids start at 1, which leaves 0 free as the answer of LIGHT_ShadowTypeStrToId for an unknown
// name.
constexpr _IDTXTDATA kShadowTypes[] = {{1, "Hard"}, {2, "Medium"}, {3, "Soft"}, {4, "Blurry"}};
// No row has the id 3, so LIGHT_LightTypeIdToStr(3) gives null. Distant is id 0, which is why a
// failed kind lookup must answer -1 and not 0.
constexpr _IDTXTDATA kLightKinds[] = {{LIGHT_DISTANT, "Distant"}, {LIGHT_POINT, "Point"}, {LIGHT_SPOT, "Spot"},
                                      {LIGHT_AMBIENT, "Ambient"}, {LIGHT_LINE, "Line"},   {LIGHT_AREA, "Area"}};
constexpr _IDTXTDATA kAttenuations[] = {{1, "None"},
                                        {2, "Clamped Linear"},
                                        {3, "Clamped Quadratic"},
                                        {4, "Unclamped Linear"},
                                        {5, "Unclamped Quadratic"}};
template <size_t N> constexpr int countOf(const _IDTXTDATA (&)[N]) { return int(N); }

// Shared by the three name lookups, which differ in their table and in the value for a miss. Where
// that value could be mistaken for an id, `found` tells the two apart.
short strToId(const _IDTXTDATA* table, int count, const char* name, short* found, short missing)
{
    int index = -1;
    // `index` is written on a hit alone, so the table may be read below only when `hit` is true.
    const bool hit = _FindIdTxtData(table, count, name, &index) >= 0;
    if (found != nullptr) *found = hit ? 1 : 0;
    return hit ? short(table[index].id) : missing;
}

// The turn of a transform applied to a direction, normalised; the
// direction itself when the transform flattens it.
Pt3D turned(const Pt3D& v, const Matrix4& m)
{
    // Points are row vectors here, with the translation in row 3 of the matrix. That row is left
    // out, as moving a light must not change a direction: under a pure shift by (5, 0, 0) the
    // direction (0, 0, -1) stays (0, 0, -1).
    const Pt3D t(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                 v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                 v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
    // The division is guarded because a matrix that scales an axis to zero can shrink the
    // direction to nothing; the old direction is then kept.
    const double l = t.length();
    return l > 1e-12 ? Pt3D(t.x / l, t.y / l, t.z / l) : v;
}

// The saved face list of an undo record.
FaceListClass*& savedFaces(long* block) { return *reinterpret_cast<FaceListClass**>(block); }

void releaseFaces(EntData*, long* data, long size)
{
    // The block must be able to hold one pointer, since it is about to be read as one. Clearing
    // the slot after the delete keeps a second call from deleting the same list again.
    if (data == nullptr || size < long(sizeof(void*))) return;
    delete savedFaces(data);
    savedFaces(data) = nullptr;
}

} // namespace

// --- Tables ---------------------------------------------------------------------

short _FindIdTxtData(const _IDTXTDATA* table, int count, const char* name, int* index)
{
    // A null table or name counts as a miss, so callers need no check of their own.
    if (table == nullptr || name == nullptr) return -1;
    for (int i = 0; i < count; ++i) {
        if (strcasecmp(table[i].text, name) == 0) {
            if (index != nullptr) *index = i;
            return short(i);
        }
    }
    return -1;
}

const char* _GetModeStr(const _IDTXTDATA* table, int count, unsigned short id, char* buffer, unsigned length)
{
    if (table == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (table[i].id != id) continue;
        // Without a usable buffer the answer points into the static table and stays valid for the
        // whole run.
        if (buffer == nullptr || length == 0) return table[i].text;
        // strncpy writes no terminator when the text fills the space, so the last byte is set by
        // hand. With length 4, "Distant" is cut to "Dis" plus the terminator.
        std::strncpy(buffer, table[i].text, length - 1);
        buffer[length - 1] = '\0';
        return buffer;
    }
    return nullptr;
}

const char* LIGHT_LightTypeIdToStr(unsigned short id, char* buffer, unsigned length)
{
    return _GetModeStr(kLightKinds, countOf(kLightKinds), id, buffer, length);
}
const char* LIGHT_ShadowTypeIdToStr(unsigned short id, char* buffer, unsigned length)
{
    return _GetModeStr(kShadowTypes, countOf(kShadowTypes), id, buffer, length);
}
const char* LIGHT_AttenuationIdToStr(unsigned short id, char* buffer, unsigned length)
{
    return _GetModeStr(kAttenuations, countOf(kAttenuations), id, buffer, length);
}
short LIGHT_LightTypeStrToId(const char* name, short* found)
{
    return strToId(kLightKinds, countOf(kLightKinds), name, found, -1);
}
short LIGHT_ShadowTypeStrToId(const char* name, short* found)
{
    return strToId(kShadowTypes, countOf(kShadowTypes), name, found, 0);
}
short LIGHT_AttenuationStrToId(const char* name, short* found)
{
    return strToId(kAttenuations, countOf(kAttenuations), name, found, 0);
}
// The tables are the single source of valid ids: a row added to one is accepted here and by the
// setters without further change.
bool LIGHT_IsShadowType(unsigned short id) { return LIGHT_ShadowTypeIdToStr(id) != nullptr; }
bool LIGHT_IsAttenuation(unsigned short id) { return LIGHT_AttenuationIdToStr(id) != nullptr; }

// --- Construction ---------------------------------------------------------------

void LightClass::_InitLightData(LightClass& light)
{
    // Resets flags, colour and data to those of a new distant light. The defining points, face
    // list and curves are not touched, so a light already in use keeps them.
    light.m_flags.type = ENT_LIGHT;
    light.SetKind(LIGHT_DISTANT);
    light.m_flags.shown = 1;
    light.Color(short(255), short(255), short(255));
    light.DestroyRenderHandle();
    light.m_data = LightData();
}

LightClass::LightClass() { _InitLightData(*this); }

LightClass::LightClass(unsigned char kind, double intensity)
{
    _InitLightData(*this);
    SetKind(kind);
    m_data.intensity = intensity;
}

LightClass::LightClass(unsigned char kind, const Pt3D& location, const Pt3D& direction, double intensity)
    : LightClass(kind, intensity)
{
    const Pt3D points[2] = {location, Pt3D(0.0, 0.0, -1.0)};
    AssignPts(points, 2);
    Direction(direction);
}

LightClass::~LightClass() { DestroyRenderHandle(); }

// --- Fields ---------------------------------------------------------------------

Pt3D LightClass::Direction() const
{
    // A light without a target still needs some aim, and straight down the z axis stands in for
    // it.
    if (GetNumDefPts() < 2) return Pt3D(0.0, 0.0, -1.0);
    return (GetPts(1) - GetPts(0)).normal();
}

void LightClass::Direction(const Pt3D& d)
{
    if (GetNumDefPts() < 2) return;
    const Pt3D location = GetPts(0);
    // The target keeps its distance from the location when the light is aimed anew. With the
    // location at the origin and the target at (0, 0, -5), L is 5: aiming along (1, 0, 0) puts the
    // target at (5, 0, 0), and along (2, 0, 0) at (10, 0, 0).
    double distance = (GetPts(1) - location).length();
    if (distance < 0.0001) distance = 1.0;
    const Pt3D aim = d.length() < 0.0001 ? Pt3D(0.0, 0.0, -1.0) : d;
    SetPts(1, Pt3D(location.x + aim.x * distance, location.y + aim.y * distance, location.z + aim.z * distance));
}

short LightClass::Attenuation(unsigned short id)
{
    // The id is checked before EditData is called, so a refused id costs neither the renderer's
    // object nor a redraw.
    if (!LIGHT_IsAttenuation(id)) return 0;
    EditData().attenuation = id;
    return 1;
}

bool LightClass::Attenuation(const char* name)
{
    short found = 0;
    // An id of 0 alone would not be proof of failure to a reader of the table, so the test goes by
    // `found`.
    const short id = LIGHT_AttenuationStrToId(name, &found);
    if (found == 0) return false;
    EditData().attenuation = static_cast<unsigned short>(id);
    return true;
}

void LightClass::SetImgFile(const char* path)
{
    LightData& d = EditData();
    if (path == nullptr) {
        d.imgFile[0] = '\0';
        return;
    }
    // At most 255 characters are kept and the last byte is always the terminator; a longer path is
    // cut without notice.
    std::strncpy(d.imgFile, path, sizeof d.imgFile - 1);
    d.imgFile[sizeof d.imgFile - 1] = '\0';
}

const char* LightClass::GetImgFile(char* buffer, unsigned length) const
{
    // With no buffer the caller gets the light's own array, whose text changes with the next
    // SetImgFile or CopyData and which ends with the light.
    if (buffer == nullptr || length == 0) return m_data.imgFile;
    std::strncpy(buffer, m_data.imgFile, length - 1);
    buffer[length - 1] = '\0';
    return buffer;
}

double LightClass::GetGoniometricLineLength() const
{
    // Adds up the segments between neighbouring defining points, so a light with fewer than two
    // points has length 0. The points (0,0,0), (3,0,0), (3,4,0) give 3 + 4 = 7.
    double sum = 0.0;
    for (long i = 1; i < GetNumDefPts(); ++i) sum += (GetPts(i) - GetPts(i - 1)).length();
    return sum;
}

Pt3D LightClass::CalcArrowByOrientationAndLength(Pt3D v, double k)
{
    const double length = v.length();
    if (length == 0.0 || curview == nullptr) return v;
    // Dividing by the vector's own length makes the result depend on its direction alone. For v =
    // (0, 0, 2), k = 0.1 and a view 50 wide, the scale is 0.1 * 50 / 2 = 2.5 and the arrow (0, 0,
    // 5), a tenth of the view.
    const double scale = k * (curview->data.viewMax.x - curview->data.viewMin.x) / length;
    return Pt3D(v.x * scale, v.y * scale, v.z * scale);
}

void LightClass::CopyData(const LightClass* other)
{
    // Only the LightData block is taken over. The kind, which lives in the flags, and the points,
    // faces and curves have to be copied separately, as Copy does.
    if (other == nullptr || other == this) return;
    CopyData(other->m_data);
}

// The fields, faces and curves are the light's own, beside its record: the
// symbols drawn from them (a spot's cone, an area light's face) change with
// them, so each change is noted for the display to draw afresh.
void LightClass::CopyData(const LightData& data)
{
    DestroyRenderHandle();
    m_data = data;
    ENT_NoteDisplayChange();
}

LightData& LightClass::EditData()
{
    // The renderer's object goes before the caller has written anything. The reference is
    // therefore meant for immediate edits: a write through one kept past the next render would
    // leave a newly built object out of date.
    DestroyRenderHandle();
    ENT_NoteDisplayChange();
    return m_data;
}

void LightClass::SetRenderHandle(void* handle)
{
    // Setting the same handle again must do nothing, for otherwise the object would be destroyed
    // and its dead handle stored.
    if (handle == m_renderHandle) return;
    DestroyRenderHandle();
    m_renderHandle = handle;
}

void LightClass::DestroyRenderHandle()
{
    if (m_renderHandle == nullptr) return;
    // The light is the owner of this object, and clearing the member afterwards lets the many
    // callers of this method ask for the drop repeatedly.
    REN2_DestroyPrim(m_renderHandle);
    m_renderHandle = nullptr;
}

void LightClass::SetFaceList(FaceListClass* faces)
{
    // The previous list is deleted here, so pointers got from GetFaceList or FaceList end with
    // this call, and the light's present list must not be passed back in.
    m_faceList.reset(faces);
    DestroyRenderHandle();
    ENT_NoteDisplayChange();
}

void LightClass::SetCurveList(int which, std::unique_ptr<LightCurveList> list)
{
    // The three slots hold edge, silhouette and iso curves, in the order rebuildFrom fills them;
    // any other index is ignored and the list handed in is freed.
    if (which < 0 || which >= 3) return;
    m_curves[size_t(which)] = std::move(list);
    ENT_NoteDisplayChange();
}

// --- Reversing ------------------------------------------------------------------

void LightClass::ChangeDirection()
{
    const unsigned char kind = Kind();
    if (kind == LIGHT_DISTANT || kind == LIGHT_SPOT) {
        const Pt3D d = Direction();
        // Direction() is a unit vector, so the target lands at the same distance on the other
        // side: from the origin, a target at (0, 0, -5) moves to (0, 0, 5).
        Direction(Pt3D(-d.x, -d.y, -d.z));
        DestroyRenderHandle();
        return;
    }
    // Point, ambient and line lights end here unchanged, as does an area light without faces.
    if (kind != LIGHT_AREA || m_faceList == nullptr) return;
    // Brings the faces up to date first. For a light below an object this is the whole job, since
    // its faces and normal are taken from that object again.
    Regen();
    // A light on a surface turns with it.
    if (LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_LIGHT_DIRECTION) != nullptr) return;
    if (m_faceList == nullptr) return;
    if (m_faceList->NumFaces() > 0) {
        DPt3D* normals = m_faceList->NormPtrIndex(0);
        for (long i = 0; normals != nullptr && i < m_faceList->NumNormsIndex(0); ++i)
            normals[i] = DPt3D(-normals[i].x, -normals[i].y, -normals[i].z);
    }
    for (long f = 0; f < m_faceList->NumFaces(); ++f) {
        FacetStruct* facets = m_faceList->FacePtrIndex(f);
        for (long i = 0; facets != nullptr && i < m_faceList->NumFacetsIndex(f); ++i) {
            FacetStruct& facet = facets[i];
            // A negative fourth index marks a triangle. Reversing the corner order turns the facet
            // over: a triangle 0,1,2 becomes 2,1,0 and a quad 0,1,2,3 becomes 3,2,1,0. The normal
            // indices are swapped alongside so that each corner keeps its own normal.
            const bool quad = facet.vIndex[3] >= 0;
            std::swap(facet.vIndex[0], facet.vIndex[quad ? 3 : 2]);
            std::swap(facet.nIndex[0], facet.nIndex[quad ? 3 : 2]);
            if (quad) {
                std::swap(facet.vIndex[1], facet.vIndex[2]);
                std::swap(facet.nIndex[1], facet.nIndex[2]);
            }
        }
    }
    m_data.areaNormal = Pt3D(-m_data.areaNormal.x, -m_data.areaNormal.y, -m_data.areaNormal.z);
    // The defining points include the tips of the normals, which have just changed sides, so they
    // are derived again from the faces.
    pointsFromFaces();
    DestroyRenderHandle();
}

// --- Transforms and copies -----------------------------------------------------

void LightClass::Modify(short mode, Matrix4 m, Pt3D* pick)
{
    const long picked = SelectPIdCount();
    // Moving single points needs picked points and points to move. Without them the call becomes a
    // transform of the whole light.
    if (picked == 0 || GetNumDefPts() == 0 || ReadPts() == nullptr) mode = 2;
    NotePointsChange();
    // Mode 1 shifts the picked defining points by the translation of the matrix; its rotation and
    // scale are ignored. Modes 2 and 3 apply the full matrix to the light.
    if (mode == 1) {
        const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
        for (long i = 0; i < picked; ++i) {
            const long id = SelectPIds()[i].id;
            if (id < 0 || id >= GetNumDefPts()) continue;
            // The position before the move is the key by which the matching face vertex or normal
            // is found below, so it has to be read before SetPts.
            const Pt3D old = GetPts(id);
            SetPts(id, old + step);
            if (Kind() != LIGHT_AREA || m_faceList == nullptr || m_faceList->NumFaces() == 0) continue;
            DPt3D* verts = m_faceList->VertPtrIndex(0);
            const long nv = m_faceList->NumVertsIndex(0);
            for (long v = 0; verts != nullptr && v < nv; ++v) {
                // An area light's points were made by widening the face's floats, and narrowing
                // them again gives back the same floats, so an exact comparison finds the vertex.
                // Vertices that share the position all move together.
                if (verts[v].x == float(old.x) && verts[v].y == float(old.y) && verts[v].z == float(old.z))
                    verts[v] = DPt3D(verts[v].x + step.x, verts[v].y + step.y, verts[v].z + step.z);
            }
            DPt3D* norms = m_faceList->NormPtrIndex(0);
            const long nn = m_faceList->NumNormsIndex(0);
            for (long n = 0; norms != nullptr && verts != nullptr && n < nn && n < nv; ++n) {
                // A picked point may be the tip of a normal instead of a vertex. Adding the step
                // to the normal moves its tip by that step: for the vertex (1,0,0) with normal
                // (0,0,1), dragging the tip (1,0,1) by (0.5,0,0) gives the normal (0.5,0,1), whose
                // tip is (1.5,0,1) like the defining point.
                const Pt3D tip(double(verts[n].x) + norms[n].x, double(verts[n].y) + norms[n].y,
                               double(verts[n].z) + norms[n].z);
                if (std::abs(tip.x - old.x) <= 1e-6 && std::abs(tip.y - old.y) <= 1e-6 &&
                    std::abs(tip.z - old.z) <= 1e-6)
                    norms[n] = DPt3D(norms[n].x + step.x, norms[n].y + step.y, norms[n].z + step.z);
            }
        }
    } else if (mode == 2 || mode == 3) {
        // Defining points, display curves and faces hold separate copies of the geometry, so each
        // gets the matrix in turn.
        if (AccessPts(0) != nullptr) MAT_MultPts(GetNumDefPts(), AccessPts(0), m);
        if (Kind() == LIGHT_AREA) {
            for (auto& list : m_curves) {
                if (list == nullptr) continue;
                for (LightCurvePoints& curve : *list) MAT_MultDPts(long(curve.size()), curve.data(), m);
            }
            if (m_faceList != nullptr) {
                for (long f = 0; f < m_faceList->NumFaces(); ++f) {
                    MAT_MultDPts(m_faceList->NumVertsIndex(f), m_faceList->VertPtrIndex(f), m);
                    MAT_MultSNormals(m_faceList->NumNormsIndex(f), m_faceList->NormPtrIndex(f), m);
                }
            }
            // The emitting plane's normal turns with its faces.
            if (m_data.areaNormal.length() > 0.0) m_data.areaNormal = turned(m_data.areaNormal, m);
        } else if (Kind() == LIGHT_LINE) {
            // The tube drawn around a line light is an entity of its own and has to be carried
            // along.
            if (EntData* tube = LINK_FirstPartnerOfKind(this, LINK_DIR_CHILD, LINK_SOLID_PIPE))
                tube->Modify(mode, m, pick);
        }
    }
    // A light that hangs below a path or an object now takes its geometry from there again, which
    // replaces what was transformed above. One of its own keeps the result.
    Regen();
    // Mode 3 transforms like mode 2 but leaves out marking the light for a linked regeneration.
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* LightClass::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) LightClass();
    if (copy == nullptr) return nullptr;
    // The points, faces, data and flags are copied one by one, as the class has no copy
    // constructor. The curves are left out, since the Regen at the end of Modify clears those of
    // an area light.
    copy->AssignPts(ReadPts(), GetNumDefPts());
    // A light with neither points nor faces has nothing to copy. Faces alone are enough for an
    // area light, as Regen derives its points from them.
    if (copy->GetNumDefPts() == 0 && m_faceList == nullptr) {
        delete copy;
        return nullptr;
    }
    if (m_faceList != nullptr) copy->m_faceList.reset(new (std::nothrow) FaceListClass(*m_faceList));
    copy->CopyData(this);
    // The flags carry the kind, and Modify branches on it, so they must be in place before the
    // transform. The colour and other flag values come along in the same step.
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->Modify(2, m, nullptr);
    return copy;
}

// --- Undo -----------------------------------------------------------------------

void LightClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // Action numbers run from 1 to 15. Numbers in that range without a case below are accepted and
    // record nothing.
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    const EntHooks& h = ENT_Hooks();
    auto points = [&]() {
        ENTU_RecordUndo(this, 1, flag);
        // Without a hook to take the block nobody would own the copied face list, so the test
        // comes before the copy is made.
        if (Kind() != LIGHT_AREA || h.undoSaveMiscData == nullptr) return;
        // The block is a single pointer to a copy of the faces, and null when the light has none.
        // Restoring a null block takes the faces away again, and releaseFaces deletes whichever
        // list the block holds at that time.
        FaceListClass* block[1] = {m_faceList != nullptr ? new (std::nothrow) FaceListClass(*m_faceList) : nullptr};
        h.undoSaveMiscData(this, reinterpret_cast<long*>(block), long(sizeof block), RestoreLightFaceList,
                           releaseFaces);
    };
    switch (action) {
    case 1: points(); return;
    case 2:
    case 3:
    case 5: ENTU_RecordUndo(this, action, flag); return;
    case 6:
        // Action 6 covers the light's settings as well as its geometry. LightData holds plain
        // values and no owned pointers, so its block needs no release callback.
        if (h.undoSaveMiscSwap != nullptr) {
            LightData block = m_data;
            h.undoSaveMiscSwap(this, reinterpret_cast<long*>(&block), long(sizeof block), RestoreLightData,
                               nullptr);
        }
        points();
        return;
    default: return;
    }
}

short LightClass::RestoreLightData(EntData* entity, long* data, long size)
{
    // The block is read byte for byte as a LightData, so its size must match exactly and the
    // entity must be a light before the cast.
    if (entity == nullptr || data == nullptr || entity->m_flags.type != ENT_LIGHT ||
        size != long(sizeof(LightData)))
        return 0;
    auto* light = static_cast<LightClass*>(entity);
    // Undo and redo swap: the block keeps what it replaces.
    LightData saved;
    // The block's bytes go into a local first, because the next step overwrites them with the
    // present data. The final assignment goes through CopyData so that the renderer's object is
    // dropped and the display told.
    std::memcpy(static_cast<void*>(&saved), data, sizeof saved);
    std::memcpy(data, static_cast<const void*>(&light->m_data), sizeof saved);
    light->CopyData(saved);
    return 1;
}

short LightClass::RestoreLightFaceList(EntData* entity, long* data, long size)
{
    if (entity == nullptr || data == nullptr || entity->m_flags.type != ENT_LIGHT || size < long(sizeof(void*)))
        return 0;
    auto* light = static_cast<LightClass*>(entity);
    FaceListClass* saved = savedFaces(data);
    // Ownership crosses over in both directions: the light gives up its list to the block and
    // takes the saved one. Using release and not reset keeps the outgoing list alive for a redo.
    savedFaces(data) = light->m_faceList.release();
    light->m_faceList.reset(saved);
    light->DestroyRenderHandle();
    ENT_NoteDisplayChange();
    return 1;
}

// --- Regeneration ---------------------------------------------------------------

void LightClass::pointsFromFaces()
{
    if (m_faceList == nullptr || m_faceList->NumFaces() == 0) return;
    // Only the first face is used, which suffices for the merged list that rebuildFrom makes. With
    // 4 vertices and 4 normals the light gets 8 points: 0 to 3 are the vertices and 4 to 7 the
    // tips, tip i + 4 being vertex i plus its normal.
    const long nv = m_faceList->NumVertsIndex(0), nn = m_faceList->NumNormsIndex(0);
    const DPt3D* verts = m_faceList->VertPtrIndex(0);
    const DPt3D* norms = m_faceList->NormPtrIndex(0);
    std::vector<Pt3D> points;
    points.reserve(size_t(nv + nn));
    for (long i = 0; verts != nullptr && i < nv; ++i) points.emplace_back(verts[i].x, verts[i].y, verts[i].z);
    // A tip needs the vertex it starts from, so normals beyond the number of vertices are passed
    // over.
    for (long i = 0; verts != nullptr && norms != nullptr && i < nn && i < nv; ++i)
        points.emplace_back(double(verts[i].x) + norms[i].x, double(verts[i].y) + norms[i].y,
                            double(verts[i].z) + norms[i].z);
    AssignPts(points.data(), long(points.size()));
}

namespace {

// The points of a display curve: those it shows, else those defining it.
LightCurvePoints curvePoints(const EntData* curve)
{
    LightCurvePoints points;
    // A missing curve yields an empty entry instead of being left out, which keeps the list in
    // step with its source.
    if (curve == nullptr) return points;
    if (curve->NumDisplayPts() > 0 && curve->DisplayPts() != nullptr) {
        points.assign(curve->DisplayPts(), curve->DisplayPts() + curve->NumDisplayPts());
    } else {
        for (long i = 0; i < curve->GetNumDefPts(); ++i) {
            const Pt3D p = curve->GetPts(i);
            points.emplace_back(float(p.x), float(p.y), float(p.z));
        }
    }
    return points;
}

std::unique_ptr<LightCurveList> curvesOf(const SolidCurveList& from)
{
    // An empty source gives null and not an empty list, so a filled slot in the light means there
    // were curves to copy.
    if (from.Empty()) return nullptr;
    auto list = std::make_unique<LightCurveList>();
    for (long i = 0; i < from.Count(); ++i) list->push_back(curvePoints(from.At(i)));
    return list;
}

std::unique_ptr<LightCurveList> curvesOf(const qozList* from)
{
    if (from == nullptr || from->Count() == 0) return nullptr;
    auto list = std::make_unique<LightCurveList>();
    for (long i = 0; i < from->Count(); ++i) list->push_back(curvePoints(static_cast<const EntData*>(from->Data(i))));
    return list;
}

// The unit normal of the first facet of the first face that has one; null
// vector when every facet is degenerate.
Pt3D facetNormal(const FaceListClass& faces)
{
    for (long f = 0; f < faces.NumFaces(); ++f) {
        const DPt3D* v = faces.VertPtrIndex(f);
        const FacetStruct* facets = faces.FacePtrIndex(f);
        const long nv = faces.NumVertsIndex(f);
        for (long i = 0; v != nullptr && facets != nullptr && i < faces.NumFacetsIndex(f); ++i) {
            const int32_t* k = facets[i].vIndex;
            // Facets with an index outside the vertex array are skipped before any corner is read.
            if (k[0] < 0 || k[1] < 0 || k[2] < 0 || k[0] >= nv || k[1] >= nv || k[2] >= nv) continue;
            const Pt3D a(v[k[0]].x, v[k[0]].y, v[k[0]].z), b(v[k[1]].x, v[k[1]].y, v[k[1]].z),
                c(v[k[2]].x, v[k[2]].y, v[k[2]].z);
            const Pt3D u = b - a, w = c - a;
            // The cross product of two edges points to the side from which the corners run
            // anticlockwise: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Its length is twice the
            // triangle's area, so a value near zero reveals corners in one line.
            const Pt3D n(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
            if (n.length() > 1e-12) return n.normal();
        }
    }
    return Pt3D(0.0, 0.0, 0.0);
}

} // namespace

void LightClass::rebuildFrom(EntData* parent)
{
    // A history container lights with the latest solid of its chain.
    if (parent->m_flags.type == ENT_SOLID && parent->m_flags.subType == kHistoryContainer) {
        EntData* owner = LINK_FirstPartnerOfKind(parent, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
        EntData* last = owner != nullptr ? SOLIDU_GetLastHistory(owner, 0, 0, 0) : nullptr;
        if (last != nullptr) parent = last;
    }
    // The old faces go first, so a parent that offers none leaves the light without faces and not
    // with those of an earlier state.
    m_faceList.reset();
    FaceListClass* faces = nullptr;
    switch (parent->m_flags.type) {
    case ENT_SURFACE: MSGLOG_AddErrorMsg("QOZ_SURFACE class is selected.", kSource, __LINE__); return;
    case ENT_MESH:
    case ENT_GROUP: faces = parent->GetFaceList(); break;
    case ENT_SOLID:
        if (SolidClass* solid = SOLID_Cast(parent)) {
            // The solid's facets are calculated before its face list is fetched, so that the light
            // does not copy stale ones.
            solid->CalcFacets();
            faces = solid->GetFaceList();
            m_curves[0] = curvesOf(solid->data.edgeCurves);
            m_curves[1] = curvesOf(solid->data.silhouettes);
            m_curves[2] = curvesOf(solid->data.isoCurves);
        }
        break;
    case ENT_FREEFORM_SURFACE:
        if (auto* surface = dynamic_cast<ASurfClass*>(parent)) {
            surface->CalcFacets();
            surface->CalcDisplayPts(1, 0.0);
            faces = surface->GetFaceList();
            m_curves[0] = curvesOf(surface->EdgeCurves());
            m_curves[1] = curvesOf(surface->SilhouetteCurves());
            m_curves[2] = curvesOf(surface->IsoCurves());
        }
        break;
    default: break;
    }
    if (faces == nullptr) return;
    // `faces` still belongs to the parent. The light keeps the separate merged list, which matters
    // because pointsFromFaces reads face 0 alone.
    m_faceList.reset(faces->CombineFacesToSingleFace());
    // A group can hold objects facing different ways, so no single facet speaks for it and
    // areaNormal stays as it was. Otherwise the normal changes only if a facet with a usable area
    // is found.
    if (m_faceList != nullptr && parent->m_flags.type != ENT_GROUP) {
        const Pt3D n = facetNormal(*m_faceList);
        if (n.length() > 0.0) m_data.areaNormal = n;
    }
}

short LightClass::Regen()
{
    // A straight line light without a path curve: a line between its two
    // points stands in as the path while its tube and its dependants are
    // rebuilt, and goes afterwards (it never enters the document).
    std::unique_ptr<EntData> standIn;
    if (Kind() == LIGHT_LINE) {
        if (EntData* path = LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_LIGHT_PATH)) {
            // A line's display points are set from its defining points first, because the light
            // reads the display points just below.
            if (path->m_flags.type == ENT_LINE) path->AssignDPts(path->ReadPts(), 1, path->GetNumDefPts());
            std::vector<Pt3D> points;
            points.reserve(size_t(path->NumDisplayPts()));
            const DPt3D* shown = path->DisplayPts();
            for (long i = 0; shown != nullptr && i < path->NumDisplayPts(); ++i)
                points.emplace_back(shown[i].x, shown[i].y, shown[i].z);
            AssignPts(points.data(), long(points.size()));
        } else if (GetNumDefPts() == 2) {
            standIn.reset(new (std::nothrow) LineClass(GetPts(0), GetPts(1)));
            if (standIn != nullptr && LINK_AddPCLink(standIn.get(), this, LINK_LIGHT_PATH, 0, 2) == 0) standIn.reset();
            if (standIn != nullptr) {
                if (EntData* tube = LINK_FirstPartnerOfKind(this, LINK_DIR_CHILD, LINK_SOLID_PIPE)) tube->Regen();
            }
        }
    } else if (Kind() == LIGHT_AREA) {
        // Curves come from a parent object alone, so they are cleared here and filled again only
        // by rebuildFrom.
        for (auto& list : m_curves) list.reset();
        // A light below an object takes its points from the object's faces;
        // one of its own keeps the points it was given, which its faces
        // hold only to single precision.
        if (EntData* parent = LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_LIGHT_DIRECTION)) {
            rebuildFrom(parent);
            // If the parent gave no faces this changes nothing, and the light keeps its former
            // points.
            pointsFromFaces();
        } else if (GetNumDefPts() == 0) {
            pointsFromFaces();
        }
        ENT_NoteDisplayChange();
    }
    DestroyRenderHandle();
    const short result = EntData::Regen();
    if (standIn != nullptr) LINK_RemoveLinks(standIn.get(), 0, 0);
    return result;
}

void LIGHT_InstallKind()
{
    // The factory answers null when memory runs out, so whoever creates a light through it has to
    // expect that.
    ENT_RegisterKind(ENT_LIGHT, []() -> EntData* { return new (std::nothrow) LightClass(); });
}
