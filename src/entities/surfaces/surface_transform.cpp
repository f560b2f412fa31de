// The free-form surface under the editing commands: moving control points,
// transforming (in place on the caches where the transform allows, else by
// regeneration), copying, reversing, dissolving links, and its undo record.
#include <cstring>
#include <new>

#include "base/assertion.h"
#include "base/safe_memory.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"

namespace {

// With no globals the answer is false, so the callers carry on with their work.
bool aborted() { return globals != nullptr && globals->errorCode == 333; }

// The translation is read from the last row, indices [3][0] to [3][2], so matrices here act on row
// vectors.
Pt3D translationOf(const Matrix4& m) { return Pt3D(m.m[3][0], m.m[3][1], m.m[3][2]); }

bool isMirror(const Matrix4& m) { return m.Type() == MAT_TYPE_MIRROR; }

// The body moved by the transform, by its kind.
void transformBody(EntData* e, const Matrix4& m)
{
    // The kernel body alone is changed; control points, axes, facets and curves are the caller's
    // to move, as Modify and Copy do. An identity makes no kernel call.
    switch (m.Type()) {
    case MAT_TYPE_TRANSLATION: GEI_Translate(e, translationOf(m)); break;
    case MAT_TYPE_SCALING: GEI_Scale(e, m); break;
    case MAT_TYPE_MIRROR: GEI_Mirror(e, m.Origin(), m.XAxis(), m); break;
    case MAT_TYPE_IDENTITY: break;
    // A rotation's entries are exact; the description's sense of the
    // angle is not needed.
    default: GEI_XFormEntity(e, m); break;
    }
}

// Works in place on the vertex arrays. A null list is accepted, and faces without lists are
// skipped. Normals follow only on request.
void moveFacets(FaceListClass* list, const Matrix4& m, bool normals)
{
    if (list == nullptr) return;
    for (long i = 0; i < list->NumFaces(); ++i) {
        PerFaceInfo* face = list->FaceAt(i);
        if (face == nullptr || !face->HasLists()) continue;
        MAT_MultDPts(face->NumVertex(), face->Vertices(), m);
        if (normals) MAT_MultSNormals(face->NumNormal(), face->Normals(), m);
    }
}

// The pointers are nulled and the count zeroed after release, so a second call finds nothing left
// to free. The destroy hook is optional and is tested before use.
void releaseRenderCache(ASurfStruct& s)
{
    if (s.renderVerts) SafeFree(static_cast<long*>(s.renderVerts));
    if (s.renderNorms) SafeFree(static_cast<long*>(s.renderNorms));
    s.renderVerts = s.renderNorms = nullptr;
    s.renderCount = 0;
    if (s.renderPrim != nullptr) {
        if (ENT_Hooks().destroyRenderPrimitive != nullptr) ENT_Hooks().destroyRenderPrimitive(s.renderPrim);
        s.renderPrim = nullptr;
    }
    s.facetCache.Clear();
}

// Appends transformed copies in source order. A null entry or a failed copy is passed over, so the
// target can gain fewer curves than the source holds.
void copyCurves(const qozList* from, qozList* to, const Matrix4& m)
{
    if (from == nullptr || to == nullptr) return;
    for (long i = 0; i < from->Count(); ++i)
        if (auto* c = static_cast<EntData*>(from->Data(i)))
            if (EntData* copy = c->Copy(m)) to->Add(copy);
}

}  // namespace

// The parameters of a surface that undo keeps: everything of the surface
// data but what the surface owns (body, facets, curve lists, control net,
// render caches), which stays with the surface.
struct SurfUndoData {
    // The record is handled as raw bytes with a size and read back by memcpy, so members must stay
    // plain values; an owning pointer or container here would break that.
    KernelSurfaceBlock block;
    unsigned char displayMethod;
    signed char facetState;
    int32_t silhouetteTicks;
    int16_t viewKind;
    unsigned char displayState;
    unsigned char kernelState;
    unsigned char subType;
    // The analysis overlays' switches and blend values (not their arrays).
    bool analysisSwitches[3];
    double analysisValues[3];
};

// The shortcut that carries the cached facets and curves along instead of regenerating. The body
// and control points must already have been transformed, since neither is touched here. A return
// of 0 tells the caller to fall back on Regen.
short QuickModify(ASurfClass* surface, const Matrix4& m, short withCurves)
{
    if (surface == nullptr || aborted()) return 0;
    // Only a uniform scaling may take the shortcut, and the comparison is exact. With 2 in [1][1]
    // and 3 in [2][2] the function returns 0 before anything has been moved.
    if (m.Type() == MAT_TYPE_SCALING && !(m.Scale() == m.m[1][1] && m.m[1][1] == m.m[2][2])) return 0;
    ASurfStruct& s = surface->Surf();
    if (s.faceList && s.faceList->NumFaces() > 0) {
        moveFacets(surface->Facets(), m, true);
        releaseRenderCache(s);
    }
    if (withCurves) {
        for (qozList* list : {surface->EdgeCurves(), surface->SilhouetteCurves(), surface->IsoCurves()})
            for (long i = 0; i < list->Count(); ++i) {
                // An abort here can leave the facets and the earlier curves already moved; Modify
                // tests for the abort again before it would regenerate.
                if (aborted()) return 0;
                static_cast<EntData*>(list->Data(i))->Modify(2, m, nullptr);
            }
        surface->EdgeCurvesChanged();
    }
    surface->CalcExtents(17);
    if (SmartCursor != nullptr) SCData::UpdateEntity(surface);
    LINK_SetRegenDue(0, surface);
    return 1;
}

void ASurfClass::Modify(short how, Matrix4 m, Pt3D*)
{
    const Pt3D t = translationOf(m);
    // Without selected parts every value of `how`, 3 included, becomes 2 and the whole surface is
    // transformed.
    if (SelectPIdCount() == 0) how = 2;
    // Only the translation of the matrix counts here. Selected ids serve as zero-based control
    // point indices, and the first one outside 0 to GetNumDefPts() - 1 ends the loop.
    if (how == 1) {
        const SelectedPartId* parts = SelectPIds();
        for (long i = 0; i < SelectPIdCount(); ++i) {
            const long index = parts[i].id;
            if (index < 0 || index >= GetNumDefPts()) break;
            SetPts(index, GetPts(index) + t);
        }
        MoveControlPoint(0, Pt3D());
    } else {
        // A mirror moves the facet vertices without their normals; it never takes the QuickModify
        // route below and goes on to Regen.
        if (isMirror(m)) moveFacets(Facets(), m, false);
        MAT_MultNormals(1, &m_surf.block.axisX, m);
        MAT_MultNormals(1, &m_surf.block.axisY, m);
        if (GetNumDefPts() > 0) MAT_MultPts(GetNumDefPts(), AccessPts(0), m);
        if (m_flags.subType == ASURF_INSTANCE) {
            INST_ModifyInstance(this, &m);
            INST_RegenInstance(this);
        } else {
            transformBody(this, m);
        }
        // An abort leaves the body as the kernel left it, unregenerated.
        if (aborted()) return;
        // The order matters: axes, points and body are finished before QuickModify brings the
        // caches into line. A non-uniform scaling gets 0 from it and continues to Regen.
        if (!isMirror(m) && QuickModify(this, m, 1)) return;
    }
    // Needed a second time because QuickModify also returns 0 when aborted among the curves, and
    // because the control point branch arrives here untested.
    if (aborted()) return;
    Regen();
    if (how != 3) LINK_SetRegenDue(0, this);
}

// Returns a new surface, or null when the allocation fails. The source is left unmoved: the matrix
// is applied only to the copy's points, axes, body and caches.
EntData* ASurfClass::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) ASurfClass();
    if (copy == nullptr) return nullptr;
    ASurfStruct& d = copy->Surf();
    d.block = m_surf.block;
    d.displayMethod = m_surf.displayMethod;
    d.silhouetteTicks = m_surf.silhouetteTicks;
    d.viewKind = m_surf.viewKind;
    if (m_surf.faceList) d.faceList = std::make_unique<FaceListClass>(*m_surf.faceList);
    if (GetNumDefPts() > 0) {
        copy->AssignPts(AccessPts(0), GetNumDefPts());
        MAT_MultPts(copy->GetNumDefPts(), copy->AccessPts(0), m);
    }
    MAT_MultNormals(1, &d.block.axisX, m);
    MAT_MultNormals(1, &d.block.axisY, m);
    d.facetState = 1;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->m_transparent = m_transparent;
    // Set after the flags are copied, so the copy is plain whatever sub-kind the source has.
    copy->m_flags.subType = ASURF_PLAIN;
    GEI_CopyEntity(this, copy, 0);
    if (m.Type() == MAT_TYPE_TRANSLATION || m.Type() == MAT_TYPE_SCALING || m.Type() == MAT_TYPE_MIRROR)
        transformBody(copy, m);
    else if (m.Type() != MAT_TYPE_IDENTITY)
        GEI_XFormEntity(copy, m);
    // At this point the copied facets still lie where the source's do and the curve lists have not
    // been filled, so a mirrored copy is regenerated and returned early.
    if (isMirror(m)) {
        copy->Regen();
        return copy;
    }
    d.facetState = 0;
    copyCurves(EdgeCurves(), copy->EdgeCurves(), m);
    copyCurves(SilhouetteCurves(), copy->SilhouetteCurves(), m);
    copyCurves(IsoCurves(), copy->IsoCurves(), m);
    GEI_UpdateCurveParentIds(copy);
    // The curves were already copied through the matrix, hence the 0: passing 1 would apply it
    // twice, turning a shift of 5 into 10.
    if (!QuickModify(copy, m, 0)) copy->Regen();
    return copy;
}

void ASurfClass::ChangeDirection()
{
    // The flag, the body and the facets are reversed together so that they agree; render data
    // built for the old direction is then dropped.
    m_surf.block.reversed = m_surf.block.reversed ? 0 : 1;
    GEI_ReverseQOZ(this);
    SURFU_ReverseFacetPtr(this);
    m_countsValid = false;
    releaseRenderCache(m_surf);
    UpdateDirectionOfChildLightSources(this);
}

short ASurfClass::RemoveLinks(short saveUndo, short makePlain)
{
    EntData::RemoveLinks(saveUndo, makePlain);
    // Saved before the sub-kind is overwritten on the next line, so the undo record is taken while
    // the old one still stands.
    if (saveUndo) Undo(5, 10);
    m_flags.subType = ASURF_PLAIN;
    return 1;
}

void ASurfClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // An action inside the range but without a case below, such as 7 or 15, passes this check and
    // saves nothing.
    if (!(UNDO_MIN_ACTION_TYPE < action && action < 16)) {
        QOZ_AssertionFailed("cad_entities/surfaces/ssurf", 419,
                            "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    if (undo == nullptr) return;
    switch (action) {
    case 1: undo->SavePts(this); break;
    case 2: undo->SaveFlags(this); break;
    case 3: undo->RemoveEnt(this, flag); break;
    case 5: undo->SaveWhichFlag(this, flag); break;
    case 6: {
        SurfUndoData data{};
        data.block = m_surf.block;
        data.displayMethod = m_surf.displayMethod;
        data.facetState = m_surf.facetState;
        data.silhouetteTicks = m_surf.silhouetteTicks;
        data.viewKind = m_surf.viewKind;
        data.displayState = m_surf.displayState;
        data.kernelState = m_surf.kernelState;
        data.subType = m_flags.subType;
        for (int i = 0; i < 3; ++i) {
            data.analysisSwitches[i] = m_surf.analysis.switches[i];
            data.analysisValues[i] = m_surf.analysis.values[i];
        }
        undo->SaveMiscData(this, reinterpret_cast<long*>(&data), static_cast<long>(sizeof data), RestoreSurfData,
                           nullptr);
        // Control points are saved for every sub-kind, links only for an instance, and the pointer
        // only for a plain surface.
        if (m_flags.subType == ASURF_INSTANCE) undo->SaveLinks(this);
        undo->SavePts(this);
        if (m_flags.subType == ASURF_PLAIN) undo->SavePtr(this);
        break;
    }
    default: break;
    }
}

short RestoreASurfData(ASurfClass* surface, long* data, long size)
{
    // A record of any other size is refused before the surface is touched.
    if (surface == nullptr || data == nullptr || size != static_cast<long>(sizeof(SurfUndoData))) return 0;
    SurfUndoData saved;
    std::memcpy(static_cast<void*>(&saved), data, sizeof saved);
    surface->FreeFacets();
    ASurfStruct& s = surface->Surf();
    s.block = saved.block;
    s.displayMethod = saved.displayMethod;
    s.silhouetteTicks = saved.silhouetteTicks;
    s.viewKind = saved.viewKind;
    s.displayState = saved.displayState;
    s.kernelState = saved.kernelState;
    // The sub-kind lives in the entity flags, not in the surface data, so it is put back
    // separately.
    surface->m_flags.subType = saved.subType;
    for (int i = 0; i < 3; ++i) {
        s.analysis.switches[i] = saved.analysisSwitches[i];
        s.analysis.values[i] = saved.analysisValues[i];
    }
    // The net is rebuilt from the body when it is next needed.
    s.controlNet.reset();
    // The surface is only marked as due here; no regeneration runs inside the restore.
    LINK_SetRegenDue(1, surface);
    return 1;
}
