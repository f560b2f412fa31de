// Regeneration of drawing views: the line and shaded passes, the dispatch
// by kind, standard and auxiliary views, the orientation of derived views,
// content replacement that moves attachments to successors, and the look-up
// from a generated curve back to the feature it shows.
#include "drawing/auxview_regen.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "dimensions/aligned_section_line.h"
#include "dimensions/section_line.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_support.h"
#include "drawing/hidden_lines.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/line_patterns.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/pen_styles.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_support.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "platform/menus.h"

using auxview::CurviewScope;
using auxview::entitiesOf;
using auxview::firstParent;
using auxview::negated;
using auxview::normalized;

namespace {

// The item of the Edit menu that regenerates what links made due.
constexpr short kEditMenu = 130;
// _Regen enables this item when a pass leaves dependants due other than the view's own generated
// content.
constexpr short kLinkRegenItem = 23;
// The pen style whose width standard views' curves take when the visible
// edges have no style of their own.
constexpr short kDefaultViewPenName = 4782;

// Null counts as no curve, so callers can pass a look-up's result unchecked.
bool isCurve(EntData* e) { return e != nullptr && e->ClassType() == 1; }

// The pen of a standard view's wireframe curves: the width of the default
// style when the visible edges take the default pen, else that style. The
// style is looked up once for all the view's curves.
class ViewPen {
public:
    explicit ViewPen(AuxViewClass* view) : m_view(view)
    {
        // The value 255 in hlOptions[0] means that the visible edges have no style of their own.
        // When the style manager, the string table or the style itself is missing, m_haveWidth
        // stays false and Apply leaves a curve's width as it is.
        if (view->hlOptions[0] != 255 || StyleManager == nullptr || SS == nullptr) return;
        if (const classStyle* style = StyleManager->GetStyle(StyleManager->GetStyleId(SS->Str(kDefaultViewPenName)))) {
            m_width = style->weight;
            m_haveWidth = true;
        }
    }
    void Apply(EntData* curve) const
    {
        curve->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
        // The layer becomes the view's. A caller that wants to keep a curve's layer must save it
        // first and set it again afterwards, as keepUnchangedLineCopies does.
        curve->SetLayerId(m_view->m_flags.layerId);
        if (m_view->hlOptions[0] != 255) curve->m_flags.pen.SetPenStyle(curve, m_view->hlOptions[0]);
        else if (m_haveWidth) curve->m_flags.pen.SetWidth(m_width);
    }

private:
    // Not owned; Apply reads the view's layer and options from it at each call, while the width is
    // fixed when the pen is made.
    AuxViewClass* m_view;
    float m_width = 0;
    bool m_haveWidth = false;
};

// The curves projected onto the plane through the origin normal to the
// view's direction; the unprojected ones are destroyed and replaced.
void projectInPlace(qozList* curves, const Pt3D& normal)
{
    // The projections are gathered in a list of their own, because the inputs must still exist
    // while CURVE_ProjectToPlane reads them.
    qozList projected;
    CURVE_ProjectToPlane(curves, &projected, Pt3D(0, 0, 0), normal, 0);
    for (EntData* e : entitiesOf(curves)) delete e;
    // The list is emptied right after the deletes, as it would otherwise hold pointers to
    // destroyed curves. The caller's list object stays the same and takes over the projected
    // curves.
    curves->Reset();
    for (EntData* e : entitiesOf(&projected)) LINK_ListAdd(*curves, e);
}

// Replaces each curve that has a simpler form and keeps the others. The list is emptied and
// refilled from a snapshot, so the order stays as it was with each replacement in the place of its
// original.
void simplifyInPlace(qozList* curves)
{
    std::vector<EntData*> all = entitiesOf(curves);
    curves->Reset();
    for (EntData* e : all) {
        CurveClass* simpler = nullptr;
        if (CurveClass* c = curves::asCurve(e); c != nullptr && CURVE_SimplifyCurve(c, &simpler, 1e-4) && simpler) {
            // The edge id must move to the replacement before the original is deleted:
            // AUXVIEW_FindParentFeature and AUXVIEW_EdgeType use it to get from a curve back to
            // the solid.
            simpler->SetEdgeId(c->EdgeId());
            delete e;
            e = simpler;
        }
        LINK_ListAdd(*curves, e);
    }
}

// A view whose generated curves are, in link order, copies of the model
// lines it shows with the same points (the usual case of a regeneration
// after a change elsewhere) keeps them: each takes the pen a fresh copy
// would take and keeps its layer, as a successor would, and the dependants
// stay on it. A fresh copy of every line and the hand-over of every link to
// it would give the same content at many times the cost. False, with
// nothing changed, when any curve differs: the content is then replaced.
bool keepUnchangedLineCopies(AuxViewClass* view, qozList* models, const ViewPen& pen)
{
    // Taken in link order and without deleted entities, because the comparison below goes by
    // position.
    std::vector<EntData*> shown;
    EntData* child = nullptr;
    SmartStruct* rec = nullptr;
    while ((rec = LINK_GetNextLink(view, rec, LINK_DIR_CHILD, LINK_AUXVIEW_CHILD, &child)) != nullptr)
        if (child != nullptr && child->m_flags.deleted == 0) shown.push_back(child);
    const std::vector<EntData*> lines = entitiesOf(models);
    // A view that shows nothing yet goes the ordinary way, as does one where a line was added or
    // removed.
    if (shown.empty() || shown.size() != lines.size()) return false;
    // All pairs are compared before the second loop writes anything, which is what lets a false
    // return leave the view untouched. Pairs go by index: copies of lines A, B against models now
    // listed as B, A fail at the first pair if the two lines differ, though the set is the same.
    for (size_t i = 0; i < lines.size(); ++i) {
        EntData* copy = shown[i];
        EntData* model = lines[i];
        if (copy == model || copy->m_flags.type != ENT_LINE || model->m_flags.type != ENT_LINE) return false;
        const long n = model->GetNumDefPts();
        if (copy->GetNumDefPts() != n) return false;
        for (long k = 0; k < n; ++k)
            if (!(copy->GetPts(k) == model->GetPts(k))) return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        EntData* copy = shown[i];
        // Apply below sets the view's layer, so the copy's present layer is saved here and set
        // again after it.
        const uint16_t layer = copy->m_flags.layerId;
        const kxLineFont before = copy->m_flags.pen;
        // The model's pen is the starting point, as it would be for a fresh copy; Apply then lays
        // the view's style or width over it.
        copy->m_flags.pen = lines[i]->m_flags.pen;
        pen.Apply(copy);
        copy->SetLayerId(layer);
        copy->m_flags.owningViewId = view->m_flags.id;
        // Only a curve whose pen changed looks different.
        if (!(before == copy->m_flags.pen) && copy->CheckFlags())
            copy->DrawAllWindows(5);
    }
    // The replacement path ends with this call in UpdatePHLLinks; this path bypasses that function
    // and has to tie new dimensions itself.
    UpdateDimensionLinks(view);
    return true;
}

// The standard view's kind-6 pass.
short regenStandard(AuxViewClass* view)
{
    // A drawing view without a ViewClass has no direction to project along, so nothing is done and
    // the pass counts as successful. Zero is returned just for a failed hidden-line computation.
    ViewClass* own = view->view;
    if (own == nullptr) return 1;
    // The hidden-line calls get this local copy rather than the view's own option bytes.
    unsigned char options[5];
    std::memcpy(options, view->hlOptions, sizeof options);

    // The shown model entities, curves and the rest apart, in link order.
    qozList curvesIn, bodies, result;
    struct Shown {
        qozList* curves;
        qozList* bodies;
    } shown{&curvesIn, &bodies};
    LINK_ForEachChild(view, LINK_AUXVIEW_PARENT, [](EntData* p, void* data) -> short {
        auto* into = static_cast<Shown*>(data);
        if (auxview::listedByView(p)) LINK_ListAdd(isCurve(p) ? *into->curves : *into->bodies, p);
        return 1;
    }, &shown);

    const bool perspective = own->Perspective();
    const short mode = view->renderMode;
    const ViewPen pen(view);
    // True when the pass yields nothing but the model's curves. Mode 0 qualifies whatever is
    // shown, and a hidden-line mode such as 7 qualifies when no bodies are listed, as there is
    // nothing to compute.
    const bool wireframeOnly = !AUXVIEW_IsCopyMode(mode) && mode != 20 && (mode == 0 || bodies.Count() == 0);
    // Old copies can match the model's points only where the curves are copied without projection,
    // so the short cut has the same condition as the copying branch below.
    if (wireframeOnly && (view->projectCurves == 0 || perspective) && keepUnchangedLineCopies(view, &curvesIn, pen))
        return 1;
    // A perspective view takes plain copies even when projectCurves is set.
    if (view->projectCurves == 0 || perspective) {
        const Matrix4 identity;
        for (EntData* c : entitiesOf(&curvesIn))
            if (EntData* copy = c->Copy(identity)) LINK_ListAdd(result, copy);
    } else {
        CURVE_ProjectToPlane(&curvesIn, &result, Pt3D(0, 0, 0), own->data.viewNorm, 0);
    }
    // The pen goes on before the hidden-line curves join the list. Those keep the pens the
    // computation gave them and later get just the drawing-view flag.
    for (EntData* c : entitiesOf(&result)) pen.Apply(c);

    if (AUXVIEW_IsCopyMode(mode)) {
        // Copy modes show bodies alone, and the curves made above are not linked or inserted
        // anywhere yet, so they are destroyed here.
        for (EntData* c : entitiesOf(&result)) delete c;
        UpdateRenderView(view, bodies);
        return 1;
    }

    short outcome = 1;
    qozList out;
    if (mode != 0 && bodies.Count() > 0) {
        // The scope must enclose the computation and also the projection below, which reads its
        // direction from curview.
        CurviewScope scope(own);
        // Stays 1 for modes that are neither precise nor 20, such as 8. The list of computed
        // curves is then empty and the view shows its model curves alone.
        short got = 1;
        if (AUXVIEW_IsPreciseMode(mode)) {
            if (AUXVIEW_BackgroundRefinement())
                got = AUXVIEW_StartRefinement(view, own, &bodies, &out);
            else
                got = GEI_PHLHidden(own, mode, view->dashSize, perspective ? 1 : 0, &bodies, &out, options,
                                    static_cast<short>(view->simplifyCurves));
        } else if (mode == 20) {
            // Mode 20 has its own computation, which takes no simplify argument; its curves are
            // simplified further down if the view asks for it.
            got = GEI_FHLHidden(own, 20, view->dashSize, perspective ? 1 : 0, &bodies, &out, options);
        }
        if (got == 0) {
            // A failed or aborted computation keeps the view's content: the
            // partial curves would take the old ones' attachments with them.
            for (EntData* c : entitiesOf(&out)) delete c;
            for (EntData* c : entitiesOf(&result)) delete c;
            return 0;
        }
        // The value -1 is neither failure nor a finished result to work on: the curves go on as
        // they are, without projection or simplification.
        if (got != -1) {
            // The same condition as for the model's curves above, so that both sorts of curve end
            // up on the same plane through the origin.
            if (view->projectCurves != 0 && !perspective) projectInPlace(&out, curview->data.viewNorm);
            if (view->simplifyCurves != 0) simplifyInPlace(&out);
        }
        outcome = 1;
    }
    // With bodies listed but no curves, mode 0 still replaces the old content, by an empty list.
    // With neither listed, the replacement is left out and the view keeps what it has.
    if (result.Count() > 0 || bodies.Count() > 0) {
        for (EntData* c : entitiesOf(&out)) {
            c->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
            LINK_ListAdd(result, c);
        }
        // The old content's links go to the new curves here, before the owner is set and the
        // mode-20 lines of subtype 2 are regenerated.
        UpdatePHLLinks(view, &result);
        for (EntData* e : entitiesOf(&result)) {
            e->m_flags.owningViewId = view->m_flags.id;
            if (mode == 20 && e->m_flags.type == ENT_LINE && e->m_flags.subType == 2) e->Regen();
        }
    } else {
        for (EntData* c : entitiesOf(&out)) delete c;
    }
    return outcome;
}

// The model entities a view lists among those it shows.
std::vector<EntData*> listedOf(const std::vector<EntData*>& shown)
{
    std::vector<EntData*> listed;
    listed.reserve(shown.size());
    for (EntData* p : shown)
        if (auxview::listedByView(p)) listed.push_back(p);
    return listed;
}

// The flip of a section-line dimension (straight or bent).
short sectionLineFlipped(EntData* dim)
{
    if (auto* straight = dynamic_cast<SectionDimen*>(dim)) return straight->DirectionIsFlipped();
    if (auto* bent = dynamic_cast<AlignedSectionDimen*>(dim)) return bent->DirectionIsFlipped();
    return 0;
}

// The defining line of an auxiliary or section view and its flip.
struct DefiningLine {
    // The ends of one segment, in the order of the defining points; the order matters, because it
    // sets the sign of the cross products taken from it.
    Pt3D a, b;
    short flip = 0;
};

// Prefers the linked dimension and falls back on the view's own points, which are offset by two
// since points 0 and 1 precede the line. Segment 1 needs a dimension with at least three points
// and uses its points 1 and 2; otherwise the view's points 3 and 4 serve, with no flip.
DefiningLine definingLine(AuxViewClass* view, int segment)
{
    DefiningLine line;
    EntData* dim = firstParent(view, LINK_AUXVIEW_DIMENSION);
    if (dim != nullptr && dim->GetNumDefPts() > segment + 1) {
        // A dimension that is due is regenerated first, so that the points read next are current.
        if (dim->m_flags.regenDue != 0) dim->Regen();
        line.a = dim->GetPts(segment);
        line.b = dim->GetPts(segment + 1);
        if (dim->m_flags.type == ENT_DIMENSION) line.flip = sectionLineFlipped(dim);
    } else {
        line.a = view->GetPts(segment + 2);
        line.b = view->GetPts(segment + 3);
    }
    return line;
}

// Points 0 and 1 are kept and the line is appended as points 2 and 3, where RegenAuxView reads it.
// A view that already has four or more points is left alone.
void ensureFourPoints(AuxViewClass* view, const DefiningLine& line)
{
    if (view->GetNumDefPts() >= 4) return;
    Pt3D pts[4] = {view->GetPts(0), view->GetPts(1), line.a, line.b};
    view->AssignPts(pts, 4);
}

}  // namespace

// One instance is shared by the whole program. It is made at the first call and handed out by
// reference, so what a caller sets in it is seen by later callers.
AuxViewEditHooks& AUXVIEW_EditHooks()
{
    static AuxViewEditHooks calls;
    return calls;
}

// The mask has bits 2 to 6 and 17 to 19 set, which are the copy modes. Mode 17 shifts it to 7,
// whose lowest bit is 1, so the answer is true; mode 7 shifts it to 0x1C00, whose lowest bit is 0.
// The range test comes first because shifting by a negative or too large count is undefined.
bool AUXVIEW_IsCopyMode(short mode) { return mode >= 0 && mode < 20 && ((0xE007Cu >> mode) & 1u) != 0; }

// The modes computed by GEI_PHLHidden, or by the background refinement in a standard view. They
// are disjoint from the copy modes and from mode 20.
bool AUXVIEW_IsPreciseMode(short mode) { return mode == 7 || mode == 10 || mode == 11; }

// Tells whether AUXVIEW_RegenUnlinked can make this view's content. That function does not repeat
// these tests beyond its null checks, so a condition added there has to be added here too.
bool AUXVIEW_MakesUnlinkedContent(AuxViewClass* view, const std::vector<EntData*>& shown)
{
    if (view == nullptr || view->view == nullptr || view->Links() != nullptr || view->frozen > 0)
        return false;
    if (view->m_flags.subType != AUXVIEW_Standard || view->lineMode != 0 || view->shadeMode != 0)
        return false;
    // The unlinked path projects its curves unconditionally, so a view that would take plain
    // copies is refused.
    if (view->projectCurves == 0 || view->view->Perspective()) return false;
    // A dimension the view owns untied is tied by a linked regeneration, and
    // flattened with the view.
    if (thelist != nullptr && thelist->CountOfType(ENT_DIMENSION) > 0)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (const EntData* e = el->Data(); e != nullptr && e->m_flags.type == ENT_DIMENSION &&
                                                e->m_flags.deleted == 0 &&
                                                e->m_flags.owningViewId == view->m_flags.id)
                return false;
    // Entities the view does not list are passed over without disqualifying it. With nothing
    // listed the answer is false.
    bool any = false;
    for (EntData* p : shown) {
        if (!auxview::listedByView(p)) continue;
        // A kernel curve may be an edge whose body is to be made first.
        if (!isCurve(p) || p->m_flags.type == ENT_KERNEL_CURVE) return false;
        any = true;
    }
    return any;
}

// Makes the projected curves without linking them or putting them in the entity list: they are
// handed back in unlinked->made, and the caller has to take them from there. Zero means missing
// input or a model entity that failed to regenerate.
short AUXVIEW_RegenUnlinked(AuxViewClass* view, AuxViewGivenContent* unlinked)
{
    if (view == nullptr || view->view == nullptr || unlinked == nullptr || unlinked->shown == nullptr)
        return 0;
    // The line pass, the only one a view in mode none makes.
    view->shadePass = 0;
    view->renderMode = view->lineMode;
    const std::vector<EntData*> listed = listedOf(unlinked->shown->entities);
    // There are no links through which LINK_RegenUpdateParents could bring the model up to date,
    // so due entities are regenerated here. Those under the regeneration guard are skipped.
    for (EntData* p : listed)
        if (p->m_flags.regenDue != 0 && p->m_flags.ChkBitFlag(FLAG_RegenGuard, 1) == 0 && !p->Regen()) {
            globals->regenLinksState = 0;
            return 0;
        }
    view->view->data.hiddenLineFlag = 1;
    view->m_flags.SetRegenDue(0);

    qozList curves, projected;
    for (EntData* p : listed) LINK_ListAdd(curves, p);
    CURVE_ProjectToPlane(&curves, &projected, Pt3D(0, 0, 0), view->view->data.viewNorm, 0);
    const ViewPen pen(view);
    std::vector<EntData*>& made = unlinked->made;
    // A reference to the caller's vector: what it held before is overwritten, and CenterObjects
    // and ShrinkView below receive the new content through the same structure.
    made = entitiesOf(&projected);
    for (EntData* c : made) {
        pen.Apply(c);
        c->m_flags.owningViewId = view->m_flags.id;
    }
    view->CalcExtents(17);
    if (view->autoShrink != 0) {
        // The active view is noted before centring and activated again after it, in the same order
        // as in _Regen.
        AuxViewClass* active = ENT_State().activeAuxView;
        view->CenterObjects(0, unlinked);
        if (active != nullptr) active->Activate(1);
        view->ShrinkView(unlinked);
    }
    if (globals->printing == 0) view->imageValid = 0;
    return 1;
}

// ---- Passes ----

short AuxViewClass::Regen(short render)
{
    // shadePass and renderMode tell the code below which pass is running; _Regen and the functions
    // it calls read them instead of taking arguments. They have to be set in pairs before each
    // pass.
    shadePass = 0;
    renderMode = lineMode;
    const short line = _Regen(0);
    // Set even when the shaded pass is then skipped, so that the view ends in the same state
    // either way, with shadePass at 1 and renderMode equal to shadeMode.
    shadePass = 1;
    renderMode = shadeMode;
    // A standard view in wireframe for both passes: the shaded pass would
    // copy the same curves again and hand the links over to copies just
    // like them, to the same content.
    if (line != 0 && lineMode == 0 && shadeMode == 0 && m_flags.subType == AUXVIEW_Standard) return 1;
    // Runs even if the line pass failed, and is the one pass that may render an image on request.
    // The result is 1 when both succeeded.
    const short shaded = _Regen(render);
    return line != 0 && shaded != 0 ? 1 : 0;
}

short AuxViewClass::_Regen(short render)
{
    // The parents come first, because the content is computed from them. On failure the view stays
    // due and its content is untouched.
    if (!LINK_RegenUpdateParents(this)) {
        globals->regenLinksState = 0;
        return 0;
    }
    if (view != nullptr) view->data.hiddenLineFlag = 1;
    // A frozen view keeps its content. The value 2 records that a regeneration was passed over,
    // and the due flag is cleared so that the view does not come up again.
    if (frozen > 0) {
        frozen = 2;
        m_flags.SetRegenDue(0);
        return 1;
    }

    // The bodies shown are made displayable first.
    AuxViewClass* shows = this;
    // A section view is linked to the view it cuts, not to the bodies, so the bodies are looked up
    // one level higher. The cast may give null, hence the test that follows.
    if (m_flags.subType == AUXVIEW_Section || m_flags.subType == AUXVIEW_AlignedSection)
        shows = AUXVIEW_Cast(firstParent(this, LINK_AUXVIEW_PARENT));
    if (shows != nullptr)
        LINK_ForEachChild(shows, LINK_AUXVIEW_PARENT, [](EntData* e, void*) -> short {
            if (auxview::listedByView(e) && e->ClassType() == ENT_SOLID) static_cast<SolidClass*>(e)->CheckDisplayStatus();
            return 1;
        }, nullptr);

    // Linked copies follow the model entities they were copied from.
    EntData* child = nullptr;
    // Link indices start at 1. The model is taken from the copy's second parent link of this kind;
    // a copy without one, or whose model is now of another type, is left as it is.
    for (long i = 1; LINK_GetCLink(Links(), LINK_AUXVIEW_COPY, i, &child); ++i) {
        EntData* model = nullptr;
        if (child == nullptr || !LINK_GetPLink(child->Links(), LINK_AUXVIEW_COPY, 2, &model) || model == nullptr)
            continue;
        if (model->m_flags.type != child->m_flags.type) continue;
        if (model->m_flags.type == ENT_LINE) {
            const long n = model->GetNumDefPts();
            std::vector<Pt3D> pts(static_cast<size_t>(n));
            for (long k = 0; k < n; ++k) pts[static_cast<size_t>(k)] = model->GetPts(k);
            // A line is updated in place, so it remains the same entity and what is linked to it
            // needs no hand-over.
            child->AssignPts(pts.data(), n);
            child->Regen();
        } else if (EntData* copy = model->Copy(Matrix4())) {
            copy->SetLayerId(child->m_flags.layerId);
            // Other types get a fresh copy. The links move to it before the old one is marked
            // deleted, so that its dependants are not left on a deleted entity.
            LINK_ReplaceLinks(child, copy);
            child->SetDeleted(1);
            copy->m_flags.owningViewId = m_flags.id;
            if (thelist != nullptr) thelist->Insert(copy);
        }
    }

    m_flags.SetRegenDue(0);
    const short result = RegenDependingOnSubType();
    if (result != 0) {
        // The extents follow the new content and must be ready before the snap update and the
        // shrinking below.
        CalcExtents(17);
        // Through the snap engine's slot, as every entity's regeneration:
        // the cache with its place in the spatial index, made only where the
        // engine that frees it with the entity is installed.
        if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
        globals->regenLinksState = 1;
        bool othersDue = false;
        // Generated content only makes its dependants due; anything else
        // linked below the view is due itself (unless it is generated
        // content too, through another record), in link order. The
        // generated children are by far the most; what another record names
        // asks its own short chain whether it is generated too.
        SmartStruct* rec = nullptr;
        EntData* partner = nullptr;
        while ((rec = LINK_GetNextLink(this, rec, LINK_DIR_CHILD, LINK_ALL, &partner)) != nullptr) {
            if (partner == nullptr) continue;
            bool generated = rec->kind == LINK_AUXVIEW_CHILD;
            EntData* owner = nullptr;
            // Reached for records of another kind. The partner's own parent links are searched for
            // this view, since a generated curve can also hang below the view through a second
            // record.
            for (long i = 1; !generated && LINK_GetPLink(partner->Links(), LINK_AUXVIEW_CHILD, i, &owner); ++i)
                generated = owner == this;
            if (generated) {
                partner->m_flags.SetRegenDue(0);
                LINK_SetRegenDue(0, partner);
            } else {
                LINK_SetRegenDue(1, partner);
                othersDue = true;
            }
        }
        // The state was set to 1 above, so 2 at this point means that a call in between has
        // already noted pending work, and the menu is not touched again.
        if (othersDue && globals->regenLinksState != 2) {
            SYS_EnableMenuItem(kEditMenu, kLinkRegenItem, 1);
            SYS_MenuBarColor(kEditMenu, 2);
            if (globals->regenLinksState == 1) globals->regenLinksState = 2;
        }
        // After a failed pass no dependants are made due, as the content they depend on has not
        // been replaced.
        globals->regenLinksState = 0;
        m_flags.SetRegenDue(0);
    }
    if (result != 0 && autoShrink != 0) {
        // Centring and shrinking work on the finished content, so they come after the links and
        // extents. The active view is noted beforehand and activated again in between.
        AuxViewClass* active = ENT_State().activeAuxView;
        CenterObjects(0);
        if (active != nullptr) active->Activate(1);
        ShrinkView();
    }
    if (globals->printing == 0) imageValid = 0;
    // Modes 17 to 19 are rendered when the caller asks for it. Modes 2 to 6 are rendered while
    // printing: a view in mode 4 gets no image here on screen but does on paper.
    if (render != 0 && (renderMode == 17 || renderMode == 18 || renderMode == 19))
        RenderImage();
    else if (globals->printing != 0 && renderMode >= 2 && renderMode <= 6)
        RenderImage();
    return result;
}

// Just the standard view can report failure. The other kinds return nothing, so they count as
// successful even if they left early, and an unknown subtype does nothing and succeeds too.
short AuxViewClass::RegenDependingOnSubType()
{
    switch (m_flags.subType) {
    case AUXVIEW_Detail: RegenDetail(this); return 1;
    case AUXVIEW_Section: RegenSectionView(this); return 1;
    case AUXVIEW_AlignedSection: RegenAlignedSectionView(this); return 1;
    case AUXVIEW_Auxiliary: RegenAuxView(this); return 1;
    case AUXVIEW_Standard: return regenStandard(this);
    default: return 1;
    }
}

// ---- Auxiliary views and orientation ----

void RotateAuxViewEye(AuxViewClass* source, Pt3D* linePoints, Pt3D ref, Pt3D axis, Pt3D* up)
{
    (void)ref;
    // On missing input the up vector stays as the caller gave it.
    if (source == nullptr || source->view == nullptr || linePoints == nullptr || up == nullptr) return;
    Pt3D q[2] = {linePoints[0], linePoints[1]};
    // The angle is measured in the source view's own coordinates, where its vertical is (0, 1, 0),
    // whatever the view's orientation in the model.
    source->view->ModToView(2, q);
    const Pt3D d = normalized(Pt3D(q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z));
    // The angle from the view's vertical to the line, about the view's z axis. A line parallel to
    // the vertical gives no turn and leaves the up vector as it was.
    const double a = V3_3PtAngle(Pt3D(0, 1, 0), Pt3D(0, 0, 0), d, Pt3D(0, 0, 1));
    Matrix4 m;
    // Turned about the negated axis; if no matrix can be made, the up vector is left unchanged.
    if (MAT_RotateArbAxis(Pt3D(0, 0, 0), negated(axis), a, &m)) MAT_MultPts(1, up, m);
}

// Sets the view's eye from its defining line and then computes the hidden lines of the bodies the
// source view shows. The orientation is set first, because the computation works from it.
void RegenAuxView(AuxViewClass* view)
{
    AuxViewClass* source = AUXVIEW_Cast(firstParent(view, LINK_AUXVIEW_PARENT));
    if (source == nullptr || source->view == nullptr || view->view == nullptr) return;
    const DefiningLine line = definingLine(view, 0);
    ensureFourPoints(view, line);
    const Pt3D p2 = view->GetPts(2), p3 = view->GetPts(3);
    const Pt3D along(p3.x - p2.x, p3.y - p2.y, p3.z - p2.z);
    // Perpendicular to both the line and the source's direction. With viewNorm (0, 0, 1) and a
    // line along (1, 0, 0) it is (0, 1, 0), so a line starting at (10, 0, 0) puts the eye at (10,
    // 300, 0).
    const Pt3D n = normalized(V3VectorProductOfVectors(source->view->data.viewNorm, along));
    const Pt3D m = view->reverseDirection != 0 ? negated(n) : n;
    Pt3D eye(p2.x + 300 * m.x, p2.y + 300 * m.y, p2.z + 300 * m.z);
    const Pt3D ref = p2;
    Pt3D up = normalized(along);
    Pt3D pts[2] = {p2, p3};
    RotateAuxViewEye(source, pts, ref, m, &up);
    // The flip mirrors the eye through the line's start: (10, 300, 0) becomes (10, -300, 0) about
    // (10, 0, 0). It comes after the up vector is computed, which therefore does not depend on it.
    if (line.flip != 0) eye = Pt3D(2 * ref.x - eye.x, 2 * ref.y - eye.y, 2 * ref.z - eye.z);
    view->view->MakeView(eye, ref, up);

    qozList bodies;
    source->GetParents(LINK_AUXVIEW_PARENT, &bodies);
    // Without bodies the old content stays, though the view already has its new orientation.
    if (bodies.Count() == 0) return;
    CurviewScope scope(view->view);
    const short mode = view->renderMode;
    if (AUXVIEW_IsCopyMode(mode)) {
        UpdateRenderView(view, bodies);
        return;
    }
    qozList out;
    // Starts as failure, unlike in regenStandard: a mode that is neither 20, precise nor a copy
    // mode computes nothing here and leaves the content alone.
    short got = 0;
    if (mode == 20)
        got = GEI_FHLHidden(view->view, 20, view->dashSize, 0, &bodies, &out, nullptr);
    else if (AUXVIEW_IsPreciseMode(mode))
        got = GEI_PHLHidden(view->view, mode, view->dashSize, 0, &bodies, &out, view->hlOptions,
                            static_cast<short>(view->simplifyCurves));
    // Anything but 1 discards the partial curves, which nothing is linked to yet, and keeps the
    // old content.
    if (got != 1) {
        for (EntData* c : entitiesOf(&out)) delete c;
        return;
    }
    UpdatePHLLinks(view, &out);
    for (EntData* c : entitiesOf(&out)) {
        c->m_flags.owningViewId = view->m_flags.id;
        c->m_flags.pen.SetRGB(PREFS_Foreground());
        if (mode == 20 && c->m_flags.type == ENT_LINE && c->m_flags.subType == 2) c->Regen();
    }
}

void GetViewPosition(AuxViewClass* source, AuxViewClass* view, Pt3D* normal, Pt3D* linePoint, Pt3D* ref, Pt3D* up,
                     Pt3D* eye, int segment)
{
    // On this return none of the outputs has been written.
    if (source == nullptr || source->view == nullptr || view == nullptr) return;
    const DefiningLine line = definingLine(view, segment);
    if (linePoint != nullptr) *linePoint = line.a;

    ViewClass* sv = source->view;
    // The source's axes in model space, found as differences between mapped points. The
    // subtraction removes the view's offset and the normalizing its scale: if the origin maps to
    // (5, 0, 0) and (1, 0, 0) to (7, 0, 0), the difference (2, 0, 0) gives X = (1, 0, 0).
    Pt3D o, x, y;
    sv->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    sv->ViewToMod(1, 0, 0, &x.x, &x.y, &x.z);
    sv->ViewToMod(0, 1, 0, &y.x, &y.y, &y.z);
    const Pt3D X = normalized(Pt3D(x.x - o.x, x.y - o.y, x.z - o.z));
    const Pt3D Y = normalized(Pt3D(y.x - o.x, y.y - o.y, y.z - o.z));
    const Pt3D Z = normalized(V3VectorProductOfVectors(X, Y));

    // A view without a stored line gets one. Alignment 0 runs it along the source's vertical and 1
    // along its horizontal, one unit long, as its direction is what counts; otherwise the line's
    // own second end is taken.
    if (view->GetNumDefPts() <= 2) {
        Pt3D second = line.b;
        if (view->alignment == 0) second = Pt3D(line.a.x + Y.x, line.a.y + Y.y, line.a.z + Y.z);
        else if (view->alignment == 1) second = Pt3D(line.a.x + X.x, line.a.y + X.y, line.a.z + X.z);
        Pt3D pts[4] = {view->GetPts(0), view->GetPts(1), line.a, second};
        view->AssignPts(pts, 4);
    }
    const Pt3D pk2 = view->GetPts(segment + 2), pk3 = view->GetPts(segment + 3);
    Pt3D n = normalized(V3VectorProductOfVectors(sv->data.viewNorm, Pt3D(pk3.x - pk2.x, pk3.y - pk2.y, pk3.z - pk2.z)));
    const unsigned char kind = view->m_flags.subType;
    Pt3D e, r(0, 0, 0), u;
    bool oriented = true;
    // A horizontal cut is seen along the source's vertical. With model axes, viewNorm (0, 0, 1)
    // and a line along X, the eye is (0, 500, 0), up is (0, 0, -1) and the normal (0, -1, 0); the
    // flip reverses all three.
    if (view->alignment == 1 && kind == AUXVIEW_Section) {
        e = Pt3D(500 * Y.x, 500 * Y.y, 500 * Y.z);
        u = negated(Z);
        n = negated(n);
        if (line.flip != 0) {
            n = negated(n);
            e = negated(e);
            u = negated(u);
        }
    } else if (view->alignment == 0 && kind == AUXVIEW_Section) {
        e = Pt3D(500 * X.x, 500 * X.y, 500 * X.z);
        u = Y;
        if (line.flip != 0) {
            n = negated(n);
            e = negated(e);
        }
    } else if (view->alignment == 2 || kind == AUXVIEW_Auxiliary) {
        // The flip is applied before the eye and the up vector are derived from the normal, so
        // both follow it.
        if (line.flip != 0) n = negated(n);
        e = Pt3D(300 * n.x, 300 * n.y, 300 * n.z);
        const Pt3D p2 = view->GetPts(2), p3 = view->GetPts(3);
        u = normalized(Pt3D(p3.x - p2.x, p3.y - p2.y, p3.z - p2.z));
        Pt3D pts[2] = {p2, p3};
        RotateAuxViewEye(source, pts, r, n, &u);
    } else {
        // Other combinations yield a normal alone; eye, ref and up keep what the caller put in
        // them.
        oriented = false;
    }
    // The eye is relative to a reference at the origin, so a caller that wants it at the line has
    // to add the line's point itself.
    if (normal != nullptr) *normal = n;
    if (!oriented) return;
    if (eye != nullptr) *eye = e;
    if (ref != nullptr) *ref = r;
    if (up != nullptr) *up = u;
}

// ---- Body copies ----

void UpdateRenderView(AuxViewClass* view, qozList& bodies)
{
    // Without bodies the present copies stay.
    if (bodies.Count() == 0) return;
    qozList copies;
    for (EntData* body : entitiesOf(&bodies)) {
        // A solid of subtype 53 is copied from the last solid of its history. If there is none, an
        // error is logged and the solid itself is copied.
        if (body->m_flags.type == ENT_SOLID && body->m_flags.subType == 53) {
            EntData* history = firstParent(body, LINK_SOLID_HISTORY);
            EntData* last = history != nullptr ? SOLIDU_GetLastHistory(history, 0, 0, 0) : nullptr;
            if (last != nullptr) body = last;
            else MSGLOG_AddErrorMsg("error", nullptr, -1);
        }
        EntData* copy = body->Copy(Matrix4());
        if (copy == nullptr) continue;
        ENTU_CopyLayerFonts(body, copy);
        // The view's before its materials: they are the copy's own, not
        // the part's.
        copy->m_flags.owningViewId = view->m_flags.id;
        if (ENT_Hooks().copyRenderProps != nullptr) ENT_Hooks().copyRenderProps(body, copy);
        copy->SetOwnerKind(0);
        copy->SetLayerId(view->m_flags.layerId);
        LINK_ListAdd(copies, copy);
    }
    // The old children are gathered after the copies are made and replaced in one call, which also
    // moves their links to the copies.
    qozList old;
    view->GetChildren(LINK_AUXVIEW_CHILD, &old);
    LINK_ReplaceEdgeLinks(&old, &copies, view, 2, LINK_AUXVIEW_CHILD);
}

// ---- Content replacement ----

bool AUXVIEW_KeepsCurves(EntData* e)
{
    // False for null and for entities that are not drawing views. As Regen leaves shadePass at 1,
    // this also holds true after a regeneration, not just during the shaded pass.
    const AuxViewClass* view = AUXVIEW_Cast(e);
    return view != nullptr && view->shadePass != 0;
}

void UpdatePHLLinks(AuxViewClass* view, qozList* newCurves)
{
    if (view == nullptr || newCurves == nullptr) return;
    // The old list in link order, every linked entity.
    qozList old;
    EntData* child = nullptr;
    SmartStruct* rec = nullptr;
    while ((rec = LINK_GetNextLink(view, rec, LINK_DIR_CHILD, LINK_AUXVIEW_CHILD, &child)) != nullptr)
        if (child != nullptr && child->m_flags.deleted == 0) LINK_ListAdd(old, child);
    // The state is held at 2, the value at which _Regen leaves the menu alone, while the links
    // move, and is then put back so that the replacement itself does not alter what the caller
    // sees.
    const unsigned char saved = globals->regenLinksState;
    globals->regenLinksState = 2;
    LINK_ReplaceEdgeLinks(&old, newCurves, view, 2, LINK_AUXVIEW_CHILD);
    globals->regenLinksState = saved;
    UpdateDimensionLinks(view);
}

void UpdateCurveList(AuxViewClass* view, qozList* newCurves)
{
    if (view == nullptr || newCurves == nullptr) return;
    // The shaded pass leaves the curves as the line pass made them and just ties new dimensions.
    if (view->shadePass == 0) {
        qozList old;
        view->GetChildren(LINK_AUXVIEW_CHILD, &old);
        const std::vector<EntData*> olds = entitiesOf(&old);
        const std::vector<EntData*> news = entitiesOf(newCurves);
        // Old and new curves are paired by position. With three old and five new, the first three
        // new ones take the layer and fonts of their predecessors, and the last two get the
        // foreground colour and the view's layer. Old entities other than curves and points are
        // left in place.
        for (size_t i = 0; i < olds.size(); ++i) {
            EntData* o = olds[i];
            if (!isCurve(o) && o->m_flags.type != ENT_POINT) continue;
            // The links are removed here, not handed over as in UpdatePHLLinks, so dependants of
            // an old curve do not follow to its successor.
            LINK_RemoveLinks(o, 0, 0);
            if (i < news.size()) ENTU_CopyLayerFonts(o, news[i]);
            o->SetDeleted(1);
        }
        for (size_t i = 0; i < news.size(); ++i) {
            EntData* e = news[i];
            if (thelist != nullptr) thelist->Insert(e);
            if (i >= olds.size()) {
                e->m_flags.pen.SetRGB(PREFS_Foreground());
                e->SetLayerId(view->m_flags.layerId);
            }
            LINK_AddPCLink(view, e, LINK_AUXVIEW_CHILD, 0, LINK_CLASS_ORDINARY);
        }
    }
    UpdateDimensionLinks(view);
}

void UpdateDimensionLinks(AuxViewClass* view)
{
    // A document without dimensions has none to link: the walk of the
    // whole document, which each regeneration of a view asks for, is left.
    if (view == nullptr || thelist == nullptr || thelist->CountOfType(ENT_DIMENSION) == 0) return;
    // Collected first and linked after the walk, so that no links are added while the entity list
    // is being read.
    std::vector<EntData*> found;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.type != ENT_DIMENSION || e->m_flags.deleted != 0 ||
            e->m_flags.owningViewId != view->m_flags.id)
            continue;
        bool linked = false;
        EntData* partner = nullptr;
        SmartStruct* rec = nullptr;
        // A link of whatever kind to this view counts, so repeated calls do not tie the same
        // dimension twice.
        while ((rec = LINK_GetNextLink(e, rec, LINK_DIR_NONE, LINK_ALL, &partner)) != nullptr)
            if (partner == view) linked = true;
        if (!linked) found.push_back(e);
    }
    // A newly linked dimension keeps its own pen.
    for (EntData* e : found) LINK_AddPCLink(view, e, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_CLASS_ORDINARY);
}

void AuxViewClass::UpdateDashLength(double d)
{
    qozList children;
    GetChildren(LINK_AUXVIEW_CHILD, &children);
    // Just hidden-style curves without a pen style are rescaled; where a pen style is set, its
    // scale is left alone. The new length is also stored, for the hidden-line computations of
    // later regenerations.
    for (EntData* e : entitiesOf(&children))
        if (e->m_flags.pen.GetLineStyle() == LFM_Hidden_ID && e->m_flags.pen.GetPenStyle() == 0)
            e->m_flags.pen.SetScale(static_cast<float>(d));
    dashSize = d;
}

// ---- Look-ups ----

EntData* AUXVIEW_FindParentFeature(EntData* e)
{
    // Model entities and things other than curves are their own answer.
    if (e == nullptr || e->m_flags.owningViewId == 0 || !isCurve(e)) return e;
    AuxViewClass* view = AUXVIEW_Cast(firstParent(e, LINK_AUXVIEW_CHILD));
    if (view == nullptr) return e;
    // A detail view is linked to the view it enlarges, so the solids are looked up one level
    // higher.
    if (view->m_flags.subType == AUXVIEW_Detail) {
        view = AUXVIEW_Cast(firstParent(view, LINK_AUXVIEW_PARENT));
        if (view == nullptr) return e;
    }
    // Zero when the entity is not a CurveClass.
    const long edge = curves::asCurve(e) != nullptr ? curves::asCurve(e)->EdgeId() : 0;
    qozList shown;
    view->GetParents(LINK_AUXVIEW_PARENT, &shown);
    EntData* last = nullptr;
    for (EntData* p : entitiesOf(&shown)) {
        if (p->m_flags.type != ENT_SOLID) continue;
        EntData* solid = p;
        // The last solid of the history stands in for the shown one, as it does in
        // UpdateRenderView.
        if (solid->m_flags.subType == 53)
            if (EntData* history = firstParent(solid, LINK_SOLID_HISTORY))
                if (EntData* lastHistory = SOLIDU_GetLastHistory(history, 0, 0, 0)) solid = lastHistory;
        last = solid;
        SolidClass* feature = nullptr;
        // The feature that made the edge is preferred; failing that, the solid that contains it.
        // The first solid with either match ends the search.
        if (SOLIDU_GetFeatureParent(static_cast<SolidClass*>(solid), edge, &feature, 2, 0) && feature != nullptr)
            return feature;
        if (GEI_IDInEntity(edge, solid, 2, 0)) return solid;
    }
    // With no match, the last solid examined is returned: for solids A and B and an edge found in
    // neither, that is B. Without solids the curve itself comes back.
    return last != nullptr ? last : e;
}

// Finds centre, radius, span and axis of the edge a generated line shows. Returns 10 on success
// and 0 otherwise; each output may be null if it is not wanted.
short AUXVIEW_EdgeType(EntData* e, Pt3D* centre, double* radius, double* span, Pt3D* axis)
{
    Pt3D c, a;
    double r = 0, s = 0;
    // Cleared before the tests, and the look-up works on locals, so a return of 0 leaves zeros in
    // the outputs rather than old or partial values.
    if (centre != nullptr) *centre = Pt3D(0, 0, 0);
    if (axis != nullptr) *axis = Pt3D(0, 0, 0);
    if (radius != nullptr) *radius = 0;
    if (span != nullptr) *span = 0;
    if (e == nullptr || e->m_flags.type != ENT_LINE) return 0;
    CurveClass* line = curves::asCurve(e);
    // Edge id 0 marks a line with no edge behind it, so there is nothing to look up.
    if (line == nullptr || line->EdgeId() == 0) return 0;
    if (!GEI_BodyToCenterRadius(AUXVIEW_FindParentFeature(e), line->EdgeId(), &c, &r, &s, &a)) return 0;
    if (centre != nullptr) *centre = c;
    if (radius != nullptr) *radius = r;
    if (span != nullptr) *span = s;
    if (axis != nullptr) *axis = a;
    return 10;
}

void AUXVIEW_RegenActive()
{
    if (AuxViewClass* v = ENT_State().activeAuxView) {
        // The argument 1 lets the shaded pass render its image; the view is then drawn whether or
        // not the regeneration succeeded.
        v->Regen(1);
        v->Draw(1);
    }
}
