// The transform engine, its queue and the transform family's state.
#include "edit/transform_engine.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "document/undo.h"
#include "drawing/attributes.h"
#include "edit/feature_patterns.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/instances.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/kernel_curve.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/entities/modify_tool.h"
#include "ui/message_box.h"

qozList gXFormQList;
Matrix4 global_xform_TransformList_Matrix;
int16_t xopt = 0;
bool gLargeMoveAsked = false;
int32_t gCopyType = 0;
int16_t gDidCopy = 0, gXFormQBState = 0;
double gdX = 0.5, gdY = 0.5, gdZ = 0.5;
double gRotateAngle = 45.0;
int16_t gRotCopies = 1;
double gScale = 1.0, xscale = 1.0, yscale = 1.0, zscale = 1.0, ScaleMethod = 1.0;
int16_t gScaleSelected = 0, gNumCopies = 3, gUndoCnt = -1;
Pt3D gOriginPt(0, 0, 0), gNormal(0, 0, 1), gAlignVec(0, 0, 1);
std::string gEntTypeMes, gFeatTypeMes;
FaToolsDataStruct FaToolsData;

namespace {

// The user aborted a kernel operation.
constexpr int16_t kUserAbort = 333;
// Undo flag kinds: the selected flag alone; deleted so that undo restores.
constexpr UndoFlagType kFlagSelected = 6, kFlagDeleted = 1;
// Additions: a copy made by a transform; a curve that replaces a circle or
// ellipse.
constexpr UndoFlagType kAddedCopy = 18, kAddedReplacement = 19;
// Rotate, scale and mirror never ask about a large move.
constexpr int16_t kFirstUnaskedItem = 1, kLastUnaskedItem = 3;
// The midpoint line: ends 0 and 1, middle 2.
constexpr unsigned char kMidpointLine = 7;
// A profile surface among the free-form surfaces.
constexpr unsigned char kProfileSurface = 36;
// Render links: render properties, decals, area lights on a surface.
constexpr short kLinkRenderProps = 87, kLinkDecal = 99, kLinkAreaLight = 127;
// The collinearity tolerance on the cross product.
constexpr double kCollinear = 0.0001;
constexpr unsigned kCollinearMessage = 5602;
constexpr const char* kErrorTitle = "Error";

// Set while TransformList moves a list of more than kDeferredDrawing
// entities: they are neither erased nor drawn one by one; the window is
// redrawn once when the list is done, so that a move of many entities costs
// one redraw rather than an erase and a drawing each.
constexpr long kDeferredDrawing = 64;
// How far ahead of the entity being transformed it and its selection
// records are asked for.
constexpr long kSelectionAhead = 8;
bool deferDrawing = false;

// Made once: a move hands it on for every entity of its list.
const Matrix4& identity()
{
    static const Matrix4 unit;
    return unit;
}

void drawMoved(EntData* e)
{
    if (!deferDrawing) e->DrawAllWindows(1);
}
void eraseMoved(EntData* e)
{
    if (!deferDrawing) e->DrawAllWindows(0);
}
// The whole current window is redrawn at its next update.
void redrawWindow()
{
    if (ENT_Hooks().invalidRect != nullptr) ENT_Hooks().invalidRect(ENT_CurrentWindow(), 0, 0, -1, -1);
}

// The document whose entities the queue holds: a queue of another document
// (the window was switched, the document closed) is dropped before use.
const EntListClass* queueDocument = nullptr;

// An entity the engine may still act on: not deleted since the list was
// made (an undo takes copies back by marking them deleted).
bool live(const EntData* e) { return e != nullptr && e->m_flags.deleted == 0; }

bool hasPartIds(const EntData* e) { return e->SelectPIds() != nullptr && e->SelectPIdCount() != 0; }

bool nonUniformScale(const Matrix4& m)
{
    return m.Type() == MAT_TYPE_SCALING && (m.m[0][0] != m.m[1][1] || m.m[1][1] != m.m[2][2]);
}

bool followsParent(const EntData* e)
{
    return e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE;
}

bool isCircleOrEllipse(const EntData* e) { return e->m_flags.type == ENT_CIRCLE || e->m_flags.type == ENT_ELLIPSE; }

// The kernel curve of a circle's or ellipse's shape, regenerated, not yet
// in the document; null when the kernel cannot give its NURBS form.
EntData* nurbsCurveOf(EntData* e)
{
    NURBCurveClass nurbs;
    if (GEI_GetBSplineInfo(e, &nurbs, 1) == 0) return nullptr;
    auto* curve = new (std::nothrow) ACurveClass(&nurbs);
    if (curve == nullptr) return nullptr;
    if (curve->Regen() == 0) {
        delete curve;
        return nullptr;
    }
    curve->m_flags.layerId = e->m_flags.layerId;
    curve->m_flags.pen = e->m_flags.pen;
    return curve;
}

void deselect(EntData* e, short mode)
{
    if (gSelect != nullptr) gSelect->DeSelectOne(e, mode, 1, mode);
}

// A copy or new instance joins the selection; drawn with the window when
// the list's drawing is deferred.
void selectMade(EntData* e)
{
    if (gSelect == nullptr) return;
    if (deferDrawing) gSelect->SelectUndrawn(e);
    else gSelect->SelectOne(e, 0, 1, 0);
}

// What a transform made from an entity (a copy, a new instance, a curve in
// place of a scaled circle) takes the entity's place in the selection, and
// the entity is deselected.
void passSelection(EntData* from, EntData* made)
{
    if (gSelect == nullptr) return;
    if (gSelect->HandOver(from, made, deferDrawing ? 0 : 1)) {
        gSelect->DeSelectOne(from, 0, 0, 0);
        return;
    }
    deselect(from, 0);
    selectMade(made);
}

// The picked definition points of an entity moved by the matrix: a
// translation by its row alone (Modify mode 1), any other matrix point by
// point. A midpoint line keeps its middle when one end is picked, so the
// other end mirrors through it.
void movePickedPoints(EntData* e, const Matrix4& m)
{
    if (m.Type() == MAT_TYPE_TRANSLATION) {
        e->Modify(1, m, nullptr);
        return;
    }
    // A midpoint line counts its two ends as its definition points; its
    // middle is the third point it keeps.
    const bool midpointLine =
        e->m_flags.type == ENT_LINE && e->m_flags.subType == kMidpointLine && e->AllocatedPts() && e->CheckRange(2);
    const long n = midpointLine ? 3 : e->GetNumDefPts();
    const SelectedPartId* ids = e->SelectPIds();
    const long count = e->SelectPIdCount();
    for (long i = 0; i < count; ++i) {
        const long id = ids[i].id;
        if (id < 0 || id >= n) continue;
        if (midpointLine) {
            const Pt3D middle = e->GetPts(2);
            if (id == 0) {
                e->SetPts(0, e->GetPts(0) * m);
                e->SetPts(1, Pt3D(2 * middle.x, 2 * middle.y, 2 * middle.z) - e->GetPts(0));
            } else if (id == 1) {
                e->SetPts(1, e->GetPts(1) * m);
                e->SetPts(0, Pt3D(2 * middle.x, 2 * middle.y, 2 * middle.z) - e->GetPts(1));
            } else if (id == 2) {
                for (long k = 0; k < 3; ++k) e->SetPts(k, e->GetPts(k) * m);
            }
            break;
        }
        e->SetPts(id, e->GetPts(id) * m);
    }
    e->Regen();
    LINK_SetRegenDue(0, e);
}

// The part pass: the entities of the list that carry picked parts move, or
// are copied, by those parts alone.
void partPass(const qozList* list, const Matrix4& m, short copy)
{
    for (long i = 0; i < list->Count(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (!live(e) || !hasPartIds(e)) continue;
        e->Undo(UNDO_PTS, 0);
        if (copy != 0) {
            EntData* c = e->Copy(Matrix4());
            if (c == nullptr) continue;
            std::vector<long> ids;
            for (long k = 0; k < e->SelectPIdCount(); ++k) ids.push_back(e->SelectPIds()[k].id);
            c->SetSelectPIds(static_cast<long>(ids.size()), ids.data(), e->SelectPIds()[0].kind);
            if (layerlist != nullptr) c->ChangeLayer(layerlist->GetWork(), nullptr);
            movePickedPoints(c, m);
            c->m_flags.selected = 0;
            if (thelist != nullptr) thelist->Insert(c);
            BOM_CopyAttributes(e, c, 0);
            // Recorded, so that undo selects the source again.
            if (e->m_flags.selected != 0) e->Undo(UNDO_FLAG, kFlagSelected);
            deselect(e, 1);
            drawMoved(c);
            c->Undo(UNDO_REMOVE, kAddedCopy);
            continue;
        }
        eraseMoved(e);
        movePickedPoints(e, m);
        drawMoved(e);
    }
}

} // namespace

uint16_t XFORM_CopyLayer(const EntData* source)
{
    if (layerlist == nullptr) return source->m_flags.layerId;
    // A copy of an entity on the work layer stays there, whichever layer is
    // the construction one: no search of the layers by name.
    const uint16_t work = layerlist->GetWork();
    if (source->m_flags.layerId == work) return work;
    const uint16_t construction = layerlist->GetDefConstr();
    if (construction != 0 && source->m_flags.layerId == construction && layerlist->IsVisible(construction))
        return construction;
    return work;
}

void XFORM_UndoOpenCommand()
{
    if (globals == nullptr) {
        UNDO_UndoCmd(1);
        return;
    }
    globals->errorCode = 0;
    const uint8_t polling = globals->kernelInterruptEnabled;
    globals->kernelInterruptEnabled = 0;
    UNDO_UndoCmd(1);
    globals->kernelInterruptEnabled = polling;
}

void FaToolsDataStruct::Reset()
{
    create = false;
    pEtalon = nullptr;
    pParentEnt = nullptr;
    faceIds.Reset();
    solidId = 0;
    // Nothing of an earlier run's parent is kept: the document may have
    // changed, closed or been undone since.
    FA_ForgetEntities();
}

const Matrix4& XFORM_CurrentTransform() { return global_xform_TransformList_Matrix; }

void Update_gXFormQList()
{
    gXFormQList.Reset();
    queueDocument = thelist;
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e != nullptr && e->CheckFlags() && (e->m_flags.selected != 0 || hasPartIds(e))) gXFormQList.Add(e);
    }
}

void XFORM_ClearQueue()
{
    gXFormQList.Reset();
    queueDocument = nullptr;
}

bool distCheck(const Pt3D& vector, const qozList* list)
{
    if (gLargeMoveAsked || (xopt >= kFirstUnaskedItem && xopt <= kLastUnaskedItem)) return true;
    // The entities are gathered into room kept from the last call: a move
    // of many entities would otherwise fault in a fresh block of that size
    // on every command. Emptied again before the question, so that nothing
    // of the list outlives the call.
    static std::vector<EntData*> ents;
    ents.clear();
    for (long i = 0; list != nullptr && i < list->Count(); ++i)
        if (auto* e = static_cast<EntData*>(list->Data(i))) ents.push_back(e);
    const bool large = isLargeMove(ents, vector.length());
    ents.clear();
    return !large || keepLargeMove();
}

bool XFormParentIsSelected(EntData* entity, short copy)
{
    // Only solids and free-form surfaces follow a parent; anything else is
    // answered before the walk's bookkeeping is made.
    if (copy != 0 || entity == nullptr || !followsParent(entity)) return false;
    std::unordered_set<const EntData*> visited;
    std::vector<EntData*> stack{entity};
    while (!stack.empty()) {
        EntData* e = stack.back();
        stack.pop_back();
        if (!followsParent(e)) continue;
        EntData* parent = nullptr;
        for (long n = 1; LINK_GetPLink(e->Links(), LINK_ALL, n, &parent) || parent != nullptr; ++n) {
            EntData* p = parent;
            parent = nullptr;
            if (p == nullptr || !visited.insert(p).second) continue;
            if (p->m_flags.type == ENT_FREEFORM_SURFACE && p->m_flags.subType == kProfileSurface) {
                EntData* profileParent = nullptr;
                for (long k = 1; LINK_GetPLink(p->Links(), LINK_ALL, k, &profileParent) || profileParent != nullptr;
                     ++k) {
                    EntData* q = profileParent;
                    profileParent = nullptr;
                    if (q == nullptr) continue;
                    if (q->m_flags.selected != 0) return true;
                    if (q->m_flags.groupSubType != 0) {
                        EntData* group = nullptr;
                        for (long g = 1; LINK_GetCLink(q->Links(), LINK_GROUP, g, &group); ++g)
                            if (group != nullptr && group->m_flags.selected != 0) return true;
                    }
                }
            }
            if (p->CheckFlags() && p->m_flags.selected != 0) return true;
            stack.push_back(p);
        }
    }
    return false;
}

void MoveRenderLinks(EntData* from, EntData* to)
{
    if (from == nullptr || to == nullptr || from == to) return;
    struct Kind {
        short link;
        unsigned char linkClass;
    } static const kKinds[] = {{kLinkAreaLight, 2}, {kLinkDecal, 3}, {kLinkRenderProps, 3}};
    std::vector<std::pair<EntData*, const Kind*>> children;
    for (const Kind& k : kKinds) {
        EntData* child = nullptr;
        for (long n = 1; LINK_GetCLink(from->Links(), k.link, n, &child); ++n)
            if (child != nullptr) children.push_back({child, &k});
    }
    if (children.empty()) return;
    if (undo != nullptr) {
        undo->SaveLinks(from);
        undo->SaveLinks(to);
    }
    for (const auto& [child, kind] : children) {
        if (undo != nullptr) undo->SaveLinks(child);
        LINK_RemovePCLink(from, child);
        LINK_AddPCLink(to, child, kind->link, 0, kind->linkClass);
    }
}

EntData* ScaleCheck(EntData* entity, const Matrix4& matrix)
{
    if (entity == nullptr || !isCircleOrEllipse(entity) || !nonUniformScale(matrix)) return entity;
    EntData* curve = nurbsCurveOf(entity);
    if (curve == nullptr) return entity;
    // The selection first, so that undo selects the circle again.
    if (entity->m_flags.selected != 0) entity->Undo(UNDO_FLAG, kFlagSelected);
    entity->Undo(UNDO_FLAG, kFlagDeleted);
    curve->Undo(UNDO_REMOVE, kAddedReplacement);
    if (undo != nullptr) undo->SaveReplaceLinks(entity, curve);
    LINK_ReplaceLinks(entity, curve);
    if (thelist != nullptr) thelist->Insert(curve);
    // The selection table follows the flags: the curve takes the circle's
    // place in it, so that a command after the scale finds the curve.
    passSelection(entity, curve);
    entity->m_flags.selected = 0;
    curve->m_flags.selected = 1;
    return curve;
}

short TransformOneEnt(EntData* entity, const Matrix4& matrix, short copy, short linked, EntData** outEntity,
                      qozList* outList)
{
    if (outEntity != nullptr) *outEntity = nullptr;
    if (!live(entity) || entity->SelectPIds() != nullptr || entity->SelectPIdCount() != 0 ||
        XFormParentIsSelected(entity, copy))
        return 1;
    EntData* result = entity;
    // An entity that came in addition (a copy, a new instance) is recorded
    // once, as added; a kernel curve replacing a circle is recorded by
    // ScaleCheck.
    EntData* added = nullptr;
    if (copy != 0) {
        EntData* made = nullptr;
        // Only solids and surfaces have linked instances; anything else is
        // copied plainly.
        if (linked != 0 && INST_MakePCInstance(entity, &made, matrix) != 0) {
            if (made == entity) made = nullptr;
        } else if (isCircleOrEllipse(entity) && nonUniformScale(matrix)) {
            // Only the copy becomes a kernel curve; the source keeps its kind.
            made = nurbsCurveOf(entity);
            if (made != nullptr) made->Modify(2, matrix, nullptr);
        } else {
            made = entity->Copy(matrix);
        }
        // Nothing to copy: the source keeps its selection.
        if (made == nullptr) return 1;
        // Read while the copy is recorded and placed.
        if (gSelect != nullptr) gSelect->PrefetchRecordsOf(made);
        entity->Undo(UNDO_FLAG, kFlagSelected);
        made->ChangeLayer(XFORM_CopyLayer(entity), nullptr);
        if (thelist != nullptr) thelist->Insert(made);
        BOM_CopyAttributes(entity, made, 0);
        if (outList != nullptr) outList->Add(made);
        passSelection(entity, made);
        result = added = made;
    } else {
        const bool nonUniform = nonUniformScale(matrix);
        eraseMoved(entity);
        entity->Undo(UNDO_MISC_DATA, 0);
        EntData* instance = entity;
        INST_GetNewInstance(entity, &instance, identity(), 1, 1, nonUniform ? 1 : 0);
        if (instance == nullptr || instance == entity) {
            instance = entity;
            if (entity->m_flags.type == ENT_FREEFORM_SURFACE && undo != nullptr) undo->SavePtr(entity);
        } else {
            entity->Undo(UNDO_FLAG, kFlagSelected);
            passSelection(entity, instance);
            if (entity->m_flags.type == ENT_FREEFORM_SURFACE) MoveRenderLinks(entity, instance);
            added = instance;
        }
        result = ScaleCheck(instance, matrix);
        result->Modify(2, matrix, nullptr);
        if (result != entity && outEntity != nullptr) *outEntity = result;
    }
    drawMoved(result);
    if (added != nullptr) added->Undo(UNDO_REMOVE, kAddedCopy);
    return 1;
}

short TransformList(const qozList* list, const Matrix4& matrix, short copy, short linked, qozList* outList)
{
    qozList empty;
    if (list == &gXFormQList && queueDocument != thelist) XFORM_ClearQueue();
    if (list == nullptr) list = &empty;
    ENTSEL_NotifySelect(1);
    if (!distCheck(Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]), list)) {
        ENTSEL_NotifySelect(2);
        return XFORM_Declined;
    }
    if (undo != nullptr) undo->SaveXForm(matrix);
    EntInterfaceState& state = ENT_State();
    state.linkBatchState = 1;
    deferDrawing = list->Count() > kDeferredDrawing;
    for (long i = 0; i < list->Count(); ++i) {
        // The selection records of an entity some steps ahead are read
        // while this one is transformed.
        if (i + kSelectionAhead < list->Count()) {
            const auto* ahead = static_cast<const EntData*>(list->Data(i + kSelectionAhead));
            // Its flags and fields, read first when its turn comes.
            __builtin_prefetch(ahead);
            if (gSelect != nullptr) gSelect->PrefetchRecordsOf(ahead);
        }
        TransformOneEnt(static_cast<EntData*>(list->Data(i)), matrix, copy, linked, nullptr, outList);
        if (globals != nullptr && globals->errorCode == kUserAbort) {
            state.linkBatchState = 0;
            if (deferDrawing) redrawWindow();
            deferDrawing = false;
            XFORM_UndoOpenCommand();
            ENTSEL_NotifySelect(2);
            return XFORM_Failed;
        }
    }
    state.linkBatchState = 0;
    partPass(list, matrix, copy);
    if (deferDrawing) redrawWindow();
    deferDrawing = false;
    global_xform_TransformList_Matrix = matrix;
    short result = XFORM_Done;
    if (copy == 0) {
        bool parentMoves = false;
        for (long i = 0; i < list->Count() && !parentMoves; ++i) {
            auto* e = static_cast<EntData*>(list->Data(i));
            parentMoves = e != nullptr && !hasPartIds(e) && XFormParentIsSelected(e, 0);
        }
        if (parentMoves || PREFS_AutoRegen()) result = LINKUIO_RegenAll(0) != 0 ? XFORM_Done : XFORM_Failed;
    }
    global_xform_TransformList_Matrix.ResetMatrix();
    if (result == XFORM_Failed) XFORM_UndoOpenCommand();
    ENTSEL_NotifySelect(2);
    return result;
}

bool _Are3PtsOn1Line(const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    const Pt3D u = c - a, v = b - a;
    const Pt3D cross(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    return std::fabs(cross.x) < kCollinear && std::fabs(cross.y) < kCollinear && std::fabs(cross.z) < kCollinear;
}

bool _MyEQU(double a, double b) { return std::fabs(a - b) < 0.0001; }

short XFORM_SD_GetMerFrom3Pt(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* axis)
{
    if (_Are3PtsOn1Line(p0, p1, p2)) {
        const std::string text = ISTR_Text(kCollinearMessage);
        DLG_MessageBox(text.c_str(), kErrorTitle, MSGBOX_OK);
        return 0;
    }
    const Pt3D u = p1 - p0, v = p2 - p0;
    if (axis != nullptr) *axis = Pt3D(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    return 1;
}
