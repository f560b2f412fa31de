// Sketch bookkeeping: constraints and dimensions kept in step with the
// geometry they hang on (deletion, copies, fillets, edge references, names)
// and the selection filter of sketch mode.
#include "sketch/sketch_bookkeeping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "base/globals.h"
#include "base/string_utils.h"
#include "display/window_hooks.h"
#include "dimensions/dimension.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/solids/solid.h"
#include "sketch/constraint.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "sketch/variables.h"
#include "entities/core/layers.h"

namespace {

// The sweep from which an arc counts as a full circle.
constexpr double kFullCircleDegrees = 359.98;
// How far the arc's start may lie from the first curve it is tangent to.
constexpr double kFilletStartTolerance = 0.001;

// Visits the partners of the entity's links of one direction and kind in
// chain order, deleted partners included (the link walks of the entity
// model pass those over, and restoring needs them).
template <class F>
void eachLinked(const EntData* e, unsigned char direction, short kind, F&& visit)
{
    // The next link is read after the visit, so a visitor must not take the current link off the
    // chain. The visitors in this file collect or test, and changes follow afterwards.
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->direction == direction && r->kind == kind && r->partner != nullptr) visit(r->partner);
}

EntData* entityAt(const qozList& list, long i) { return static_cast<EntData*>(list.Data(i)); }

void erase(EntData* e)
{
    if (e->CheckFlags()) e->DrawAllWindows(5);
}

// Erases the entity, then records its deleted flag for undo (which deletes
// it) or gives it the deleted value.
void treat(EntData* e, short deletedValue, short recordUndo)
{
    erase(e);
    if (recordUndo != 0) e->Undo(5, 1);
    else e->SetDeleted(static_cast<unsigned char>(deletedValue));
}

void treatConstraints(EntData* e, short deletedValue, short recordUndo)
{
    qozList constraints;
    DCM_BuildConstraintList(e, DCM_AnyKind, constraints, 1, 0);
    for (long i = 0; i < constraints.Count(); ++i) treat(entityAt(constraints, i), deletedValue, recordUndo);
}

// The dimensions hanging on e: its n-th dimension link, or when it has none
// its n-th text link, until neither exists.
template <class F>
void eachDimension(EntData* e, F&& visit)
{
    for (long n = 1;; ++n) {
        EntData* d = nullptr;
        if (!LINK_GetCLink(e->Links(), LINK_DIMENSION, n, &d) || d == nullptr)
            if (!LINK_GetCLink(e->Links(), LINK_DIM_TEXT, n, &d)) d = nullptr;
        if (d == nullptr) return;
        visit(d);
    }
}

// Whether every parent of the entity through links of that kind is live.
bool parentsLive(const EntData* e, short kind)
{
    // Needs the walk that includes deleted partners: one that passed them over would find no dead
    // parent and answer true. An entity without parents of that kind counts as live.
    bool live = true;
    eachLinked(e, LINK_DIR_PARENT, kind, [&](EntData* p) { live = live && p->m_flags.deleted == 0; });
    return live;
}

bool isDimension(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_DIMENSION; }

EntData* constraintParent(const EntData* c, long n)
{
    // n counts from 1. Parent 1 goes with edgeId1 and param1 of the constraint, parent 2 with
    // edgeId2 and param2, so the order in which the parents were linked matters.
    EntData* p = nullptr;
    return LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, n, &p) ? p : nullptr;
}

void refreshAfterRename(short mode)
{
    WindowHooks& w = WINDOW_Hooks();
    if (mode != 2 && ENT_Hooks().featuresFromSelection != nullptr) ENT_Hooks().featuresFromSelection(0);
    if (mode != 1 && LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(0);
    if (w.equationUpdate != nullptr) w.equationUpdate(1);
}

struct VarNameSwitch {
    short show = 0;
};
VarNameSwitch& varNames()
{
    static VarNameSwitch s;
    return s;
}

}  // namespace

short DCM_BuildConstraintList(EntData* e, short kind, qozList& list, short unique, short includeDeleted)
{
    // 0 is the answer for a null entity; 1 does not tell whether a constraint was found. The list
    // is not cleared, so several calls can gather the constraints of several entities in it.
    if (e == nullptr) return 0;
    eachLinked(e, LINK_DIR_CHILD, LINK_CONSTRAINTS, [&](EntData* child) {
        auto* c = dynamic_cast<DCMClass*>(child);
        if (c == nullptr || child->m_flags.type != ENT_CONSTRAINT) return;
        if (child->m_flags.deleted != 0 && includeDeleted == 0) return;
        if (kind != DCM_AnyKind && c->kind != kind) return;
        // The search covers what the list held before the call too, so a constraint between two
        // curves of a gathered set, reached from both, is kept once.
        if (unique != 0 && list.Find(child)) return;
        list.Add(child);
    });
    return 1;
}

short AddEntToList(qozList* list, EntData* e)
{
    if (list == nullptr || list->Find(e)) return 0;
    list->Add(e);
    return 1;
}

EntData* FindCopy(qozList& sources, qozList& copies, EntData* e)
{
    // The two lists run in parallel: the source at index 3 has its copy at index 3. Sources past
    // the end of a shorter copies list give null.
    long index = -1;
    if (!sources.Find(e, &index) || index < 0 || index >= copies.Count()) return nullptr;
    return entityAt(copies, index);
}

short DCM_GetDimensions(EntData* s, qozList* list, std::vector<EntData*>& dims)
{
    dims.clear();
    // A dimension between two listed curves is reached from both, and may hang on the sketch as
    // well. The set lets it in once, while the vector keeps the order in which dimensions were
    // found.
    std::unordered_set<const EntData*> held;
    auto add = [&](EntData* d) {
        if (held.insert(d).second) dims.push_back(d);
    };
    if (s == nullptr && list != nullptr && list->Count() > 0) s = DCM_GetSketchSurface(entityAt(*list, 0));
    if (s != nullptr) {
        eachLinked(s, LINK_DIR_PARENT, LINK_SKETCH, [&](EntData* p) {
            if (p->m_flags.deleted == 0 && p->m_flags.ownerKind == 0 && isDimension(p)) add(p);
        });
    }
    // This runs with a sketch as well, so a dimension that hangs on a listed entity without a link
    // to the sketch is found too.
    if (list != nullptr) {
        for (long i = 0; i < list->Count(); ++i) {
            EntData* e = entityAt(*list, i);
            if (e == nullptr) continue;
            eachDimension(e, [&](EntData* d) {
                if (d->m_flags.deleted == 0) add(d);
            });
        }
    }
    return 1;
}

// A dimension takes its constraints along, a curve or point its constraints and dimensions, and a
// sketch marks its contents; for other entities nothing is done. A nonzero deletedValue means
// removal, 0 means restoring.
short DCM_UpdateAfterDelete(EntData* e, short deletedValue, short recordUndo)
{
    if (e == nullptr) return 1;
    if (isDimension(e)) {
        treatConstraints(e, deletedValue, recordUndo);
    } else if (e->ClassType() == 1 || e->m_flags.type == ENT_POINT) {
        // Followers are gathered before the first is treated, because treating one changes the
        // deleted flags on which the choice is made.
        std::vector<EntData*> followers;
        if (deletedValue != 0) {
            qozList constraints;
            DCM_BuildConstraintList(e, DCM_AnyKind, constraints, 1, 0);
            for (long i = 0; i < constraints.Count(); ++i) followers.push_back(entityAt(constraints, i));
        } else {
            // Coming back: what went with it comes back, once every entity
            // it hangs on is there again.
            qozList constraints;
            DCM_BuildConstraintList(e, DCM_AnyKind, constraints, 1, 1);
            for (long i = 0; i < constraints.Count(); ++i) {
                EntData* c = entityAt(constraints, i);
                // e is one of the parents tested, so its own deleted flag must be cleared before
                // this call. Take a constraint on two deleted curves: restoring the first leaves
                // it deleted, since the second is still gone; restoring the second brings it back.
                if (c->m_flags.deleted == 2 && parentsLive(c, LINK_CONSTRAINTS)) followers.push_back(c);
            }
        }
        for (short kind : {static_cast<short>(LINK_DIMENSION), static_cast<short>(LINK_DIM_TEXT)})
            eachLinked(e, LINK_DIR_CHILD, kind, [&](EntData* d) {
                const bool take = deletedValue != 0 ? d->m_flags.deleted == 0
                                                    : d->m_flags.deleted == 2 && parentsLive(d, kind);
                if (take && std::find(followers.begin(), followers.end(), d) == followers.end()) followers.push_back(d);
            });
        for (EntData* x : followers) treat(x, deletedValue, recordUndo);
    } else if (e->m_flags.type == ENT_SOLID && e->m_flags.subType == SKETCH_SubType) {
        qozList collected;
        eachLinked(e, LINK_DIR_PARENT, LINK_SKETCH, [&](EntData* p) {
            AddEntToList(&collected, p);
            // Deleted constraints are included, as the marking below is about them. A constraint
            // on two curves of the sketch is collected at the first and refused at the second.
            DCM_BuildConstraintList(p, DCM_AnyKind, collected, 1, 1);
        });
        for (long i = 0; i < collected.Count(); ++i) erase(entityAt(collected, i));
        for (long i = 0; i < collected.Count(); ++i) {
            EntData* x = entityAt(collected, i);
            if (deletedValue != 0) {
                // The mark replaces whatever deleted value the item had. Items that are still live
                // keep 0, so the restoring branch passes them by.
                if (x->m_flags.deleted != 0) x->SetDeleted(DCM_DeletedWithSketch);
            } else if (x->m_flags.deleted == DCM_DeletedWithSketch) {
                treat(x, 0, recordUndo);
            }
        }
    }
    return 1;
}

short DCM_RemoveAllConstraints(EntData* e, short recordUndo)
{
    qozList constraints;
    DCM_BuildConstraintList(e, DCM_AnyKind, constraints, 0, 0);
    for (long i = 0; i < constraints.Count(); ++i) {
        EntData* c = entityAt(constraints, i);
        erase(c);
        // Without undo the value is 1, not the 2 that DCM_UpdateAfterDelete looks for, so
        // restoring the curve does not bring these constraints back.
        if (recordUndo != 0) c->Undo(5, 1);
        else c->SetDeleted(1);
    }
    return 1;
}

void DCM_RemoveConstraints(EntData* e, short kind, short recordUndo)
{
    qozList constraints;
    DCM_BuildConstraintList(e, kind, constraints, 0, 0);
    for (long i = 0; i < constraints.Count(); ++i) {
        EntData* c = entityAt(constraints, i);
        // Value 2 makes these constraints candidates for restoring in DCM_UpdateAfterDelete when
        // one of their curves comes back.
        if (recordUndo != 0) c->Undo(5, 1);
        else c->SetDeleted(2);
    }
}

short DCMCopyCoincidentList(qozList& sources, short, qozList& copies, qozList& newConstraints)
{
    if (sources.Count() != copies.Count() || sources.Count() == 0) return 0;
    qozList coincidences;
    for (long i = 0; i < sources.Count(); ++i)
        DCM_BuildConstraintList(entityAt(sources, i), DCM_COINCIDENT, coincidences, 1, 0);
    const Matrix4 identity;
    for (long i = 0; i < coincidences.Count(); ++i) {
        auto* c = static_cast<DCMClass*>(entityAt(coincidences, i));
        EntData* a = constraintParent(c, 1);
        EntData* b = constraintParent(c, 2);
        if (a == nullptr || b == nullptr) continue;
        // Only a coincidence whose both curves were copied is copied: one
        // that would tie a copy to an original is left behind.
        EntData* copyA = FindCopy(sources, copies, a);
        EntData* copyB = FindCopy(sources, copies, b);
        if (copyA == nullptr || copyB == nullptr) continue;
        EntData* made = c->Copy(identity);
        if (made == nullptr) continue;
        // The copy of the first parent is linked first, so that parents 1 and 2 still match edge
        // ids and parameters 1 and 2 of the constraint.
        LINK_AddPCLink(copyA, made, LINK_CONSTRAINTS, 0, 1);
        LINK_AddPCLink(copyB, made, LINK_CONSTRAINTS, 0, 1);
        newConstraints.Add(made);
        made->Regen();
    }
    // This counts the whole list, entries from before the call included, so it is the number of
    // copies made when the list comes in empty.
    return static_cast<short>(newConstraints.Count());
}

void GetTangentCurvePt(DCMClass* constraint, EntData* e, CurveClass** other)
{
    if (other == nullptr) return;
    *other = nullptr;
    if (constraint == nullptr) return;
    EntData* pick = nullptr;
    if (EntData* p = constraintParent(constraint, 1); p != nullptr && p != e) pick = p;
    // The later parent wins when neither is e. If both are e the result stays null, as it does
    // when the other parent is no curve.
    if (EntData* p = constraintParent(constraint, 2); p != nullptr && p != e) pick = p;
    *other = dynamic_cast<CurveClass*>(pick);
}

// The two curves are found through the arc's tangent constraints and then ordered by testing which
// one passes through the arc's start. The out-arguments are written last, so a result of 0 leaves
// them as they were.
short DCM_IsFillet(CircleClass* arc, CurveClass** first, CurveClass** second)
{
    // 1e-9: a sweep computed as 359.98 may come out a hair below it.
    if (arc == nullptr || arc->Angle() >= kFullCircleDegrees - 1e-9) return 0;
    qozList tangents;
    DCM_BuildConstraintList(arc, DCM_TANGENT, tangents, 1, 0);
    if (tangents.Count() != 2) return 0;
    CurveClass* a = nullptr;
    CurveClass* b = nullptr;
    GetTangentCurvePt(static_cast<DCMClass*>(entityAt(tangents, 0)), arc, &a);
    GetTangentCurvePt(static_cast<DCMClass*>(entityAt(tangents, 1)), arc, &b);
    if (a == nullptr || b == nullptr) return 0;
    Pt3D start;
    arc->CalcOnePoint(0, 0.0, &start, nullptr);
    Pt3D foot;
    double t = 0.0;
    // The order of the constraints says nothing about the arc's direction, so its start is
    // projected on a. A foot 0.0004 away keeps the order; one 5 away, or a failed projection,
    // swaps the two. b gets no test of its own.
    if (a->ProjectPoint(1, start, &foot, nullptr, &t) == 0 || (foot - start).length() > kFilletStartTolerance)
        std::swap(a, b);
    if (first != nullptr) *first = a;
    if (second != nullptr) *second = b;
    return 1;
}

EntData* DCM_GetCurveEdge(EntData* e, long edgeId)
{
    if (e == nullptr) return nullptr;
    auto* solid = dynamic_cast<SolidClass*>(e);
    if (solid == nullptr || e->m_flags.type != ENT_SOLID) return e;
    solid->CheckDisplayStatus();
    // The edge curves searched below come with the display points, so a solid that has none yet is
    // calculated first.
    if (solid->data.edgeCurves.Empty()) solid->CalcDisplayPts(1, 0.0);
    EntData* found = nullptr;
    const long ids = static_cast<long>(solid->data.edgeIds.size());
    for (long i = 0; i < solid->data.edgeCurves.Count() && i < ids; ++i)
        if (solid->data.edgeIds[static_cast<size_t>(i)] == edgeId) found = solid->data.edgeCurves.At(i);
    return found;
}

EntData* GetDimCurve(EntData* dim, EntData* e, short which, short* fromSolid)
{
    if (fromSolid != nullptr) *fromSolid = 0;
    if (e == nullptr) return nullptr;
    if (e->ClassType() == 1 || e->m_flags.type == ENT_POINT || e->m_flags.type == ENT_SURFACE) return e;
    if (e->m_flags.type != ENT_SOLID) return nullptr;
    if (fromSolid != nullptr) *fromSolid = 1;
    // The dimension is needed for solids alone, where it supplies the edge id. fromSolid is set by
    // now and can be 1 with a null result, so callers have to test both.
    auto* d = dynamic_cast<DimenClass*>(dim);
    if (d == nullptr) return nullptr;
    return DCM_GetCurveEdge(e, which == 1 ? d->parentId1 : d->parentId2);
}

void UpdateDimensions(EntData* dim, Matrix4& m)
{
    auto* d = dynamic_cast<DimenClass*>(dim);
    if (d == nullptr) return;
    DimenValues& s = d->Settings();
    Pt3D v[3] = {s.xAxis, s.yAxis, s.normal};
    MAT_MultNormals(3, v, m);
    s.xAxis = v[0];
    s.yAxis = v[1];
    s.normal = v[2];
}

void DCMUpdateParameter(DCMGEIClass* node, DCMGEIClass* curveNode, double value)
{
    if (node == nullptr || curveNode == nullptr) return;
    auto* c = dynamic_cast<DCMClass*>(node->node.entity);
    if (c == nullptr) return;
    // Perpendicular constraints are served too; other kinds leave the constraint and the node
    // unchanged.
    if (c->kind != DCM_TANGENT && c->kind != DCM_COINCIDENT && c->kind != DCM_PERPENDICULAR && c->kind != DCM_NORMAL)
        return;
    EntData* p1 = constraintParent(c, 1);
    EntData* p2 = constraintParent(c, 2);
    if (p1 == nullptr || p2 == nullptr) return;
    // For a solid the node to compare is that of the edge curve the constraint refers to, not that
    // of the solid.
    EntData* e1 = DCM_GetCurveEdge(p1, c->edgeId1);
    EntData* e2 = DCM_GetCurveEdge(p2, c->edgeId2);
    if (e1 == nullptr || e2 == nullptr) return;
    if (curveNode == e1->m_constraintNode) {
        c->param1 = value;
        node->node.param1 = value;
    } else if (curveNode == e2->m_constraintNode) {
        c->param2 = value;
        node->node.param2 = value;
    }
}

void DCM_UpdateDimenName(EntData* dim, const char* name, short mode)
{
    if (!isDimension(dim) || name == nullptr || varList == nullptr) return;
    char current[256] = {};
    dim->GetPartName(current, 255);
    VarEquation* found = nullptr;
    for (long i = 0; i < varList->Count() && found == nullptr; ++i) {
        auto* var = dynamic_cast<VarEquation*>(varList->At(i));
        if (var != nullptr && STR_ICompare(var->name, current, 255) != 0) found = var;
    }
    if (found == nullptr) return;
    // Nothing is renamed until the variable has been found, so that one of the two cannot change
    // alone.
    dim->SetPartName(name);
    // The old name is saved before the copy overwrites it, as the variable list is told both
    // names.
    const std::string before = found->name;
    STR_NZCopy(found->name, name, VAR_NameSize - 1);
    varList->Renamed(before, found->name);
    refreshAfterRename(mode);
}

void DCM_SetDimenName(EntData* dim)
{
    if (dim == nullptr) return;
    // 64 bits: names far past D32767 still count on.
    long long largest = 0;
    bool any = false;
    if (thelist != nullptr) {
        thelist->ForEachData([&](EntData* e) {
            if (!isDimension(e) || e == dim) return;
            const char* n = e->StoredName();
            if (n == nullptr || std::strlen(n) <= 1) return;
            char* end = nullptr;
            // Reading starts after the first character, whatever it is, and stops where the digits
            // end: D12 gives 12 and D5a gives 5. A name with no number there is passed over.
            const long long v = std::strtoll(n + 1, &end, 10);
            if (end == n + 1) return;
            if (!any || v > largest) largest = v;
            any = true;
        });
    }
    char name[32];
    // With D1, D3 and D7 in the document the name is D8; gaps are not filled. Without a numbered
    // name it is D1.
    std::snprintf(name, sizeof name, "D%lld", any ? largest + 1 : 1LL);
    dim->SetPartName(name);
}

short DCM_ShowVarNames() { return varNames().show; }

short DCM_ShowVarNames(short show)
{
    const short before = varNames().show;
    varNames().show = show;
    return before;
}

void DCM_ShowHide()
{
    const short shown = globals != nullptr ? globals->sketchDisplay : 1;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (auto* c = dynamic_cast<DCMClass*>(e)) c->shown = shown;
        });
    SKETCH_Repaint();
}

short DCM_ValidSelect(const EntData* e, short mode)
{
    // The filter works in mode 1 with a sketch active; otherwise the answer is 1, for null too.
    if (e == nullptr || mode != 1 || DCMUIO_IsSketchActive() == 0) return 1;
    if (e->m_flags.locked != 0 && e->m_flags.pen.GetArrowEnd() != 4) return 0;
    return 1;
}
