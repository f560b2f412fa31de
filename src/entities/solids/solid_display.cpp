// Facets and display curves of solids, kept, invalidated and copied, and the
// drawing of a solid in each display situation.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "display/line_drawing.h"
#include "display/markers.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_faces.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/plane_surface.h"
#include "input/select_tools.h"
#include "platform/g2d.h"
#include "platform/input.h"

namespace {

// BeginDraw hands solids of this sub type to DrawSketch, and CheckDisplayStatus accepts them as
// they are, without asking for a body.
constexpr short kSketchSubType = 237;
// Solids of this sub type are not regenerated here for lack of a body: both CheckDisplayStatus and
// CalcDisplayPts leave them out.
constexpr short kSplitResult = 205;
constexpr short kHistoryContainer = 53;
// A view-dependent silhouette computation slower than this (ticks) is not
// repeated on redraws.
constexpr int32_t kSlowSilhouettes = 120;

bool regenEnabled() { return ENT_State().linkRegenEnabled != 0; }

short currentRenderMode() { return RND_RepaintMode(); }
// Without render options the answer is 1, the value that lets drawCurves refresh missing or
// outdated curves; transparency and facet edges count as off.
short staticRenderMode() { return RenderOptions != nullptr ? RenderOptions->staticMode : 1; }
bool transparencyOn() { return RenderOptions != nullptr && RenderOptions->useTransparency; }
bool facetEdgesOn() { return RenderOptions != nullptr && RenderOptions->facetEdges; }

unsigned ticksNow()
{
    unsigned t = 0;
    return SYS_Timer(&t);
}

// The display points of every new curve of the list (lines have their
// points); the scale is asked for only when a curve needs it.
template <typename Scale>
void giveDisplayPoints(SolidCurveList& list, long from, short resolution, Scale&& scale)
{
    for (long i = from; i < list.Count(); ++i) {
        EntData* c = list.At(i);
        if (c != nullptr && c->m_flags.type != ENT_LINE && c->NumDisplayPts() == 0)
            c->CalcDisplayPts(resolution, scale());
    }
}

bool hasBody(const EntData* e) { return GEI_GetEntity(e) != nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// The display method byte

short SolidClass::DisplayMethod() const
{
    // One byte holds two settings: the method itself, plus 100 when precise facets are wanted. A
    // stored 102 reads as method 2 with precise facets, a stored 2 as method 2 without them.
    return data.displayMethod >= 100 ? static_cast<short>(data.displayMethod - 100) : data.displayMethod;
}

void SolidClass::DisplayMethod(short method)
{
    // The precise flag survives a change of method: 102 set to method 1 becomes 101. The method
    // must stay below 100, or it would read back as the flag.
    data.displayMethod = static_cast<unsigned char>(method + (data.displayMethod >= 100 ? 100 : 0));
}

short SolidClass::UsePreciseFacets() const { return data.displayMethod >= 100 ? 1 : 0; }

void SolidClass::UsePreciseFacets(short on)
{
    // The 100 is added or taken off only when the state really changes, so switching on twice
    // leaves 102 and not 202, and the method is kept either way.
    if (on && data.displayMethod < 100) data.displayMethod = static_cast<unsigned char>(data.displayMethod + 100);
    else if (!on && data.displayMethod >= 100) data.displayMethod = static_cast<unsigned char>(data.displayMethod - 100);
}

// ---------------------------------------------------------------------------
// Facets

void SolidClass::ReleaseShading()
{
    // Everything built from the facets for shaded drawing goes here. Each place that replaces or
    // drops the facets calls this, since shading left behind would show the old shape.
    data.shading.Clear();
    void (*destroy)(void*) = ENT_Hooks().destroyRenderPrimitive;
    if (destroy != nullptr) {
        if (data.renderPrimitive != nullptr) destroy(data.renderPrimitive);
        for (void* p : data.renderPrimitives) destroy(p);
    }
    // The pointers are reset after the destroy calls, so a second release finds nothing to destroy
    // again.
    data.renderPrimitive = nullptr;
    data.renderPrimitives.clear();
}

short SolidClass::FreeFacets(short)
{
    // The faces are deleted but the list object stays, so a non-null data.facets does not mean
    // there are facets; callers have to ask NumFaces as well.
    if (data.facets != nullptr && data.facets->NumFaces() > 0) data.facets->DeleteAll();
    data.analysis.cleanUp();
    ReleaseShading();
    // Marks the facets as due, so the next CalcFacets meshes again instead of trusting the empty
    // list.
    data.facetDue = 1;
    m_facetBox.valid = false;
    return 1;
}

short SolidClass::CalcFacets()
{
    // Both tests matter: facetDue can be 0 while there are no faces, as after CopyDisplayList from
    // a solid without facets, and then the mesh is still made. The 0 returned here means nothing
    // new was made; a failed mesh returns 0 too, so callers check the facets themselves.
    if (data.facetDue == 0 && data.facets != nullptr && data.facets->NumFaces() > 0) return 0;
    double params[5] = {};
    short precise = 0;
    SOLIDU_GetValues(this, params, &precise);
    // The due value also carries how to mesh: 2 overrides the second parameter with -1, 3 forces
    // precise facets whatever the solid's own setting, and other values use what SOLIDU_GetValues
    // gave.
    if (data.facetDue == 2) params[1] = -1;
    if (data.facetDue == 3) precise = 1;
    const long made = GEI_EntityMesh(this, params, 0, precise, nullptr);
    // A mesh that yields nothing leaves no half-filled faces, and the solid stays due, so a later
    // call tries again.
    if (made <= 0) FreeFacets(0);
    data.facetDue = made <= 0 ? 1 : 0;
    m_facetBox.valid = false;
    if (made > 0) EntData::CalcExtents(17);
    return made > 0 ? 1 : 0;
}

bool SolidClass::StoreFace(KernelFaceFacets&& face)
{
    // The face is sized first because the fill below needs its record: FindFace comes after the
    // reallocation, and a face that still can't be found is reported as false with nothing added.
    ReallocSolid(face.faceId, static_cast<long>(face.vertices.size()), static_cast<long>(face.facets.size()),
                 static_cast<long>(face.normals.size()));
    PerFaceInfo* f = data.facets->FindFace(face.faceId);
    if (f == nullptr) return false;
    // Vertices and normals go in by their given order because the facets refer to them by index
    // within the face.
    for (const DPt3D& v : face.vertices) f->AddVertex(v);
    for (const DPt3D& n : face.normals) f->AddNormal(n);
    for (const FacetStruct& facet : face.facets) f->AddFacet(&facet);
    return true;
}

short SolidClass::ReallocSolid(long face, long vertices, long facets, long normals)
{
    data.analysis.cleanUp();
    ReleaseShading();
    if (data.facets == nullptr) data.facets = std::make_unique<FaceListClass>();
    // Mind the order of the counts: this method takes vertices, facets, normals, while Init takes
    // vertices, normals, facets.
    data.facets->Init(face, vertices, normals, facets);
    m_facetBox.valid = false;
    return 1;
}

long SolidClass::AddVertex(long face, double x, double y, double z, long* index)
{
    // Without a facet list the result is 0 and *index is left untouched. ReallocSolid has to run
    // first, as it is what creates the list.
    if (data.facets == nullptr) return 0;
    const long i = data.facets->AddVertex(face, x, y, z);
    if (index != nullptr) *index = i;
    return i;
}

long SolidClass::AddVertex(long face, const DPt3D* p, long* index)
{
    if (data.facets == nullptr || p == nullptr) return 0;
    const long i = data.facets->AddVertex(face, p);
    if (index != nullptr) *index = i;
    return i;
}

long SolidClass::AddNormal(long face, const Pt3D& n, long* index)
{
    // The other overload wants a pointer it may write through, so the caller's constant normal is
    // converted into a local copy.
    DPt3D d(n);
    return AddNormal(face, &d, index);
}

long SolidClass::AddNormal(long face, DPt3D* n, long* index)
{
    if (data.facets == nullptr || n == nullptr) return 0;
    const long i = data.facets->AddNormal(face, n);
    if (index != nullptr) *index = i;
    return i;
}

void SolidClass::AddFacet(long face, long v0, long v1, long v2, long v3, long n0, long n1, long n2, long n3)
{
    if (data.facets == nullptr) return;
    data.facets->AddFacet(face, v0, v1, v2, v3, n0, n1, n2, n3);
}

short SolidClass::MoveFacetLists(SolidClass* from)
{
    if (from == nullptr || from->data.facets == nullptr) return 0;
    // Ownership moves over: this solid's former facets are freed and the source is left with a
    // null list, not an empty one. Shading and facet boxes of both solids are dropped, as neither
    // matches its facets any longer.
    data.facets = std::move(from->data.facets);
    ReleaseShading();
    m_facetBox.valid = false;
    from->m_facetBox.valid = false;
    from->ReleaseShading();
    return 1;
}

void SolidClass::SetResolution(unsigned char level)
{
    EntData::SetResolution(level);
    data.facetDue = 1;
    // The curves are rebuilt at once, since they take their resolution from the level just stored.
    // The facets are only dropped and left due, to be meshed when CalcFacets is next called.
    CalcDisplayPts(1, 0);
    FreeFacets(0);
}

// ---------------------------------------------------------------------------
// Display curves

void SolidClass::FreeDisplayLists()
{
    data.isoCurves.Clear();
    data.silhouettes.Clear();
    data.edgeCurves.Clear();
    // With the curve lists empty and the facets due, the next drawing or CalcFacets call builds
    // them anew.
    FreeFacets(0);
}

// Counts the silhouette computations started by CalcDisplayPts, including those that fail; ones
// skipped for being slow are not counted.
long SOLID_SilhouetteRuns = 0;

// A resolution of 1000 means a refresh for the view: existing edge and iso curves are kept and
// only the silhouettes are looked at again. Any other value rebuilds all the curves. The number is
// not the curves' resolution, which comes from m_flags.resolution.
void SolidClass::CalcDisplayPts(short resolution, double)
{
    if (!regenEnabled()) return;
    if (data.featureState != 3 && !hasBody(this) && m_flags.subType != kSplitResult) Regen();
    // While this is set, CheckDisplayStatus returns 1 straight away, so drawing doesn't
    // recalculate the curves each time.
    data.regenBusy = 1;
    // The curves' scale is the body's diagonal, found once and only when a
    // curve other than a line needs it: finding it takes the body's exact box.
    double scale = 0;
    auto curveScale = [this, &scale] {
        // Zero stands for not found yet. The clamp below never gives less than 0.01, so one
        // computation serves all the curves of this call.
        if (scale > 0) return scale;
        // The box starts inside out, low corner above high, so that lo.x > hi.x tells that no
        // extents have been found. The kernel is asked only in that case.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        if (m_extents != nullptr) {
            lo = m_extents->modelMin;
            hi = m_extents->modelMax;
        }
        if (lo.x > hi.x) GEI_GetExtents(this, 0, &lo, &hi);
        // If the kernel gives no box either, the diagonal is taken as 1. A box of 3 by 4 by 0
        // gives a scale of 5, and a diagonal of 5000 is held at 1000.
        const double diagonal = lo.x <= hi.x ? V3Dist2Pts(lo, hi) : 1.0;
        scale = std::clamp(diagonal, 0.01, 1000.0);
        return scale;
    };
    const short curveResolution = static_cast<short>(m_flags.resolution);
    if (resolution != 1000 || data.edgeCurves.Empty()) {
        data.edgeCurves.Clear();
        // A failure here ends the call with the edge curves already cleared, so a later refresh
        // with 1000 sees the empty list and tries the full rebuild again.
        if (!GEI_QOZToCurves(this, 0, 0, nullptr, nullptr, &data.edgeCurves.List(), nullptr)) return;
        giveDisplayPoints(data.edgeCurves, 0, curveResolution, curveScale);
        data.isoCurves.Clear();
        GEI_CalcIsoCurves(this, data.isoU, data.isoV, &data.isoCurves.List());
        giveDisplayPoints(data.isoCurves, 0, curveResolution, curveScale);
    }
    const bool bothEmpty = data.edgeCurves.Empty() && data.isoCurves.Empty();
    const short method = DisplayMethod();
    // Method 0 normally shows no silhouettes, but a body with neither edge nor iso curves would
    // then be invisible, so it gets them whatever its method.
    if (method != 0 || bothEmpty) {
        const unsigned started = ticksNow();
        // The time tested is that of the last completed run. Returning here keeps the silhouettes
        // of that run and leaves silhouetteView as it was.
        if (method == 2 && data.silhouetteTime > kSlowSilhouettes) return;
        if (curview != nullptr) {
            data.silhouettes.Clear();
            Pt3D eye = curview->data.eyePt, target = curview->data.refPt;
            ++SOLID_SilhouetteRuns;
            if (!GEI_QOZToCurves(this, 0, 1, &eye, &target, nullptr, &data.silhouettes.List())) return;
            giveDisplayPoints(data.silhouettes, 0, curveResolution, curveScale);
            // The unsigned difference stays right even if the tick counter wraps once between the
            // two readings.
            data.silhouetteTime = static_cast<int32_t>(ticksNow() - started);
            if (resolution == 1000) CalcExtents(17);
        }
    } else if (!data.silhouettes.Empty()) {
        // Silhouettes left from another method would still be drawn, as drawCurves walks the list
        // without asking for the method.
        data.silhouettes.Clear();
    }
    // Remembers the kind of view the curves were made for; drawCurves compares it for method 2 to
    // see whether they are outdated.
    data.silhouetteView = curview != nullptr ? curview->m_flags.subType : 0;
}

short SolidClass::CheckDisplayStatus()
{
    // Answers whether the solid can be drawn: Draw gives up only on 0, which comes from a failed
    // Regen. The cases here are taken as they stand, with nothing recalculated.
    if (!regenEnabled() || m_flags.subType == kSplitResult || m_flags.subType == kSketchSubType ||
        data.regenBusy != 0)
        return 1;
    if (!hasBody(this)) {
        const short r = Regen();
        if (r == 0) return 0;
        // Regen may succeed without leaving a body. Its result is passed on and the curve and
        // extents steps are skipped, as they need one.
        if (!hasBody(this)) return r;
    }
    CalcDisplayPts(1, 0);
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    return 1;
}

void SolidClass::CopyDisplayList(SolidClass* target, const Matrix4& m)
{
    if (target == nullptr) return;
    // The target counts as up to date, so CalcFacets keeps the copied facets. Should none be
    // copied, its test of the face count still brings on a mesh.
    target->data.facetDue = 0;
    const FaceListClass* source = data.facets.get();
    if ((source == nullptr || source->NumFaces() == 0) && m_flags.subType == kHistoryContainer) {
        // A history container shows the facets of the last solid of its history.
        EntData* first = LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
        SolidClass* last = SOLID_Cast(SOLIDU_GetLastHistory(SOLID_Cast(first), 0, 0, 0));
        if (last != nullptr && last != this && last->data.facets != nullptr && last->data.facets->NumFaces() > 0)
            source = last->data.facets.get();
    }
    // The list is copied in full, so source and target can later free or replace their facets
    // independently.
    if (source != nullptr) target->data.facets = std::make_unique<FaceListClass>(*source);
    target->ReleaseShading();
    target->m_facetBox.valid = false;
    auto copyCurves = [&m](const SolidCurveList& from, SolidCurveList& to) {
        for (long i = 0; i < from.Count(); ++i)
            if (EntData* c = from.At(i)->Copy(m)) to.Append(c);
    };
    copyCurves(data.edgeCurves, target->data.edgeCurves);
    GEI_UpdateCurveParentIds(target);
    copyCurves(data.silhouettes, target->data.silhouettes);
    copyCurves(data.isoCurves, target->data.isoCurves);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// The curve fields of the edge ids of a display curve (null for a curve
// without them).
EdgeCurveIds* idsOf(EntData* curve)
{
    auto reader = KERNEL_CurveReaders().curveIds;
    // The reader comes from the kernel side and may not be installed; callers then get null, and
    // the curve simply counts as unmarked.
    return reader != nullptr && curve != nullptr ? reader(curve) : nullptr;
}

bool firstPartIsFaceOrEdge(const EntData* e)
{
    // Only the first marked part is looked at. Kind 6 is a face and kind 5 an edge, as markCurves
    // sorts them.
    return e->SelectPIdCount() > 0 && (e->SelectPIds()[0].kind == 6 || e->SelectPIds()[0].kind == 5);
}

bool shadedWithoutEdges(short renderMode) { return renderMode == 2 || renderMode == 3 || renderMode == 5; }

}  // namespace

namespace {

// Ids of one kind of marked part: a range check first, then a search.
class PartIdSet {
public:
    void add(long id) { m_ids.push_back(id); }
    // Has to run after the last add and before the first has: the binary search needs sorted ids,
    // and the range comes from the sorted ends. With ids 7, 3 and 12 the range is 3 to 12, so 20
    // is refused at once while 5 is searched for and not found.
    void done()
    {
        std::sort(m_ids.begin(), m_ids.end());
        if (!m_ids.empty()) m_low = m_ids.front(), m_high = m_ids.back();
    }
    bool has(long id) const
    {
        if (m_ids.empty() || id < m_low || id > m_high) return false;
        return std::binary_search(m_ids.begin(), m_ids.end(), id);
    }

private:
    std::vector<long> m_ids;
    long m_low = 0, m_high = -1;
};

}  // namespace

// Sets the selected flag of every display curve from the marked parts, and optionally collects the
// marked ones. Edge curves are collected first, silhouettes after them, and the result is how many
// entries come before the silhouettes. drawCurves relies on that split; without a list the result
// is 0.
size_t SolidClass::markCurves(std::vector<EntData*>* marked)
{
    PartIdSet faces, edges;
    for (long k = 0; k < m_numPartIds; ++k) {
        if (m_partIds[k].kind == 6) faces.add(m_partIds[k].id);
        else if (m_partIds[k].kind == 5) edges.add(m_partIds[k].id);
    }
    faces.done(), edges.done();
    // One walk over the curves, however many parts are marked.
    for (long i = 0; i < data.edgeCurves.Count(); ++i) {
        EntData* c = data.edgeCurves.At(i);
        const EdgeCurveIds* ids = idsOf(c);
        // An edge curve is marked through either of its two faces or through its own id. With face
        // 7 marked, the curve between faces 7 and 9 lights up even though 9 is not marked.
        const bool on = ids != nullptr && (faces.has(ids->firstFaceId) || faces.has(ids->secondFaceId) ||
                                           edges.has(ids->edgeId));
        c->m_flags.selected = on ? 1 : 0;
        if (on && marked != nullptr) marked->push_back(c);
    }
    const size_t edgeCount = marked != nullptr ? marked->size() : 0;
    for (long i = 0; i < data.silhouettes.Count(); ++i) {
        EntData* c = data.silhouettes.At(i);
        const EdgeCurveIds* ids = idsOf(c);
        // A silhouette lies on one face, so only the first face id is compared and marked edges
        // don't affect it.
        const bool on = ids != nullptr && faces.has(ids->firstFaceId);
        c->m_flags.selected = on ? 1 : 0;
        if (on && marked != nullptr) marked->push_back(c);
    }
    // Iso curves are not matched to parts, so old marks on them are cleared.
    for (long i = 0; i < data.isoCurves.Count(); ++i) data.isoCurves.At(i)->m_flags.selected = 0;
    return edgeCount;
}

void SolidClass::SetDrawSelectIDs(const SolidClass* solid, short)
{
    if (solid == nullptr || solid->SelectPIdCount() <= 0) return;
    // The cast is needed because marking changes the selected flags of the solid's curves,
    // although the solid is passed as constant.
    const_cast<SolidClass*>(solid)->markCurves(nullptr);
}

void SolidClass::DrawSelectIDs(short mode)
{
    ENTU_SetColor(this, mode, nullptr);
    const RGB8 selectColour = PREFS_SelectColor();
    for (long k = 0; k < m_numPartIds; ++k) {
        const long id = m_partIds[k].id;
        for (long i = 0; i < data.edgeCurves.Count(); ++i) {
            EntData* c = data.edgeCurves.At(i);
            EdgeCurveIds* ids = idsOf(c);
            if (ids == nullptr) continue;
            // Faces match by either neighbour, edges by their own id, and other kinds match
            // nothing. A curve between two marked faces is drawn once for each of them.
            const bool hit = m_partIds[k].kind == 6 ? (ids->firstFaceId == id || ids->secondFaceId == id)
                                                    : (m_partIds[k].kind == 5 && ids->edgeId == id);
            if (!hit) continue;
            // Colour and mark are set just for this one draw. The pen colour is put back
            // afterwards, so the stored curve doesn't keep the selection colour.
            const RGB8 own = c->m_flags.pen.GetRGB();
            c->m_flags.selected = 1;
            c->m_flags.pen.SetRGB(selectColour);
            c->Draw(mode);
            c->m_flags.selected = 0;
            c->m_flags.pen.SetRGB(own);
        }
    }
}

void SolidClass::DrawSketch(const SolidClass* solid, short mode)
{
    if (solid == nullptr) return;
    // The sketch partners are drawn in mode 10 when the solid is selected and the drawing is a
    // normal one; other modes pass through unchanged.
    const short m = mode == 1 && solid->m_flags.selected ? 10 : mode;
    EntData* partner = nullptr;
    // The previous record is handed back to get the next link, and each call refills partner.
    // Deleted or hidden partners are passed over.
    for (SmartStruct* rec = LINK_GetNextLink(solid, nullptr, LINK_DIR_PARENT, LINK_SKETCH, &partner); rec != nullptr;
         rec = LINK_GetNextLink(solid, rec, LINK_DIR_PARENT, LINK_SKETCH, &partner)) {
        if (partner == nullptr || partner->m_flags.deleted || !partner->m_flags.shown) continue;
        if (partner->ClassType() != static_cast<EntType>(1)) continue;
        partner->Draw(m);
    }
}

// Gives a display curve the solid's line style, width and layer before it is drawn. The curve's
// own display flags are cleared, so markings such as points or direction are drawn for the solid
// and not again for each curve.
void SolidClass::curveStyle(EntData* curve, const RGB8& colour, unsigned char selected)
{
    curve->m_flags.selected = selected;
    curve->m_flags.displayFlags = 0;
    curve->m_flags.pen.SetLineStyle(m_flags.pen.GetLineStyle());
    curve->m_flags.pen.SetWidth(m_flags.pen.GetWidth());
    curve->m_flags.pen.SetRGB(colour);
    curve->m_flags.layerId = m_flags.layerId;
}

// Shared start of the drawing methods. False means nothing is left for the caller to do: a sketch
// solid has already been drawn here, and render modes 7 and 8 draw nothing.
bool SolidClass::BeginDraw(short mode, short& renderMode, short& effective, bool& partsSelected)
{
    if (m_flags.subType == kSketchSubType) {
        RND_SetWireDepth(4, mode, m_extents, true);
        DrawSketch(this, mode);
        RND_SetWireDepth(5, mode, m_extents, true);
        return false;
    }
    renderMode = currentRenderMode();
    if (renderMode == 7 || renderMode == 8) return false;
    effective = mode == 1 && m_flags.selected ? 10 : mode;
    // The kept pass of a window draws the solid without the marks it draws
    // over the pass afterwards.
    partsSelected = firstPartIsFaceOrEdge(this) && !(ENT_State().partsAside && PartsDrawnOver());
    // With marked faces or edges the solid as a whole is drawn plainly, so that the marks stand
    // out. A selected solid drawn in mode 1 first gets 10, then falls back to 1 when a face is
    // marked; mode 4 is left alone.
    if (effective != 4 && partsSelected) effective = 1;
    return true;
}

namespace {

// While SOLID_DrawFaces draws a solid: Draw leaves out its curves.
bool gCurvesAside = false;

}  // namespace

void SOLID_DrawFaces(SolidClass* solid, short mode)
{
    if (solid == nullptr) return;
    // The earlier value is restored rather than false, so a call made inside another one doesn't
    // bring the curves back for the outer drawing.
    const bool was = gCurvesAside;
    gCurvesAside = true;
    solid->Draw(mode);
    gCurvesAside = was;
}

void SolidClass::Draw(short mode)
{
    if (globals != nullptr) ENT_State().lineDrawnFlag = 1;
    short renderMode = 0, effective = mode;
    bool partsSelected = false;
    if (!BeginDraw(mode, renderMode, effective, partsSelected)) return;
    // The display data has to be current before anything is drawn from it. Solids with feature
    // state 3 skip the check.
    if (data.featureState != 3 && CheckDisplayStatus() == 0) return;

    const bool transparent = m_transparent != 0 && transparencyOn();
    const bool paintFacets = mode == 33 || data.analysis.needToPaintSourceObject() != 0;
    // An opaque solid paints its facets before its curves. A transparent one waits until its
    // curves are drawn, further down.
    if (!transparent && paintFacets) RND_EntFacets(this, renderMode);

    RND_SetWireDepth(0, mode, m_extents, true);
    ENTU_SetColor(this, effective, nullptr);
    // Marks the curves before drawCurves reads their selected flags.
    if (partsSelected) SetDrawSelectIDs(this, effective);

    if (facetEdgesOn() && data.facets != nullptr) {
        for (long k = 0; k < data.facets->NumFaces(); ++k) {
            PerFaceInfo* face = data.facets->FaceAt(k);
            if (face == nullptr || !face->HasLists()) continue;
            const DPt3D* v = face->Vertices();
            const long nv = face->NumVertex();
            for (long f = 0; f < face->NumFacets(); ++f) {
                const FacetStruct& facet = face->Facets()[f];
                Pt3D outline[5];
                int n = 0;
                for (int c = 0; c < 4; ++c) {
                    const int32_t i = facet.vIndex[c];
                    // The first index out of range ends the outline, which is how a triangle
                    // differs from a quad. Indices 0, 1, 2, -1 give three corners.
                    if (i < 0 || i >= nv) break;
                    outline[n++] = Pt3D(v[i]);
                }
                if (n < 3) continue;
                // Repeating the first corner closes the outline: a triangle passes 4 points, a
                // quad 5, which is all the array holds.
                outline[n++] = outline[0];
                if (ENT_Hooks().drawLine != nullptr) ENT_Hooks().drawLine(n, outline, &m_flags.pen, effective);
            }
        }
    }

    // For a transparent solid the depth mask is off while the curves are drawn and on again before
    // its facets follow. The two calls must stay paired, or the setting would carry over to
    // whatever is drawn next.
    if (transparent) SYS_ZMask(0);
    if (!gCurvesAside) drawCurves(renderMode, effective, partsSelected, nullptr);

    if (transparent) {
        SYS_ZMask(1);
        RND_SetWireDepth(1, mode, m_extents, true);
        if (paintFacets) RND_EntFacets(this, renderMode);
    } else {
        RND_SetWireDepth(1, mode, m_extents, true);
    }
    const bool analysisShown = data.analysis.switches[0] || data.analysis.switches[1] || data.analysis.switches[2];
    if (mode != 33 && renderMode != 16 && analysisShown && RenderOptions != nullptr && RenderOptions->useEnvMap)
        oldRND_EntFacets(this, 38);
    if (m_flags.displayFlags & DISPLAY_ShowDirection) DrawDirection(effective);
    if (m_flags.displayFlags & DISPLAY_ShowPoints) Hilite(2, effective);
    if (!PREFS_SelectMode() && (effective == 10 || effective == -10 || m_flags.selected))
        ENTSEL_DrawEnds(this, effective);
    if (m_numPartIds > 0) ENTU_DrawSelectMarkers(this, effective);
}

// Draws all the display curves, or just those in marked, whose first entries up to edges are edge
// curves. The depth-buffer setting, the pushed colour and the layer's use-colour flag are changed
// for the duration and restored at the end, so an early return would leave them altered.
void SolidClass::drawCurves(short renderMode, short effective, bool partsSelected, const std::vector<EntData*>* marked,
                            size_t edges)
{
    const RGB8 penColour = m_flags.pen.GetRGB();
    const ShadedDisplayHooks& rnd = RND_Hooks();
    const bool savedZBuf = rnd.zBufCurves != nullptr ? rnd.zBufCurves() : true;
    if (rnd.setZBufCurves != nullptr) rnd.setZBufCurves(true);
    G2D_pushRGBcolor(&penColour);
    // Curves are refreshed only when all are drawn. The entries of marked point into the lists
    // that CalcDisplayPts clears, so a refresh at this point would leave them dangling.
    if (marked == nullptr && staticRenderMode() == 1) {
        const bool noCurves = data.edgeCurves.Empty() && data.silhouettes.Empty();
        const unsigned char viewKind = curview != nullptr ? curview->m_flags.subType : 0;
        // Resolution 1000 keeps the edge curves if there are any. For method 2 the silhouettes are
        // renewed when the kind of view has changed since they were made.
        if (noCurves || (DisplayMethod() == 2 && data.silhouetteView != viewKind)) CalcDisplayPts(1000, 0);
    }
    RGB8 curveColour = penColour;
    // Render mode 16 keeps the solid's pen colour; the other modes may take an edge colour from
    // the preferences.
    if (renderMode != 16 && prefs != nullptr && prefs->displayGroup != nullptr)
        prefs->displayGroup->GetEdgeColor(ENT_SOLID, renderMode, PREFS_Foreground(), PREFS_Background(),
                                          curveColour);
    short ownColour = 0;
    if (layerlist != nullptr) {
        layerlist->IsUseColor(m_flags.layerId, &ownColour);
        // The layer's own colour is switched off meanwhile, so that the colour chosen above is the
        // one that shows.
        layerlist->SetUseColor(m_flags.layerId, 0);
    }
    const bool onlySelected = shadedWithoutEdges(renderMode);
    const auto draw = [&](EntData* c, unsigned char selected, bool edge) {
        curveStyle(c, curveColour, selected);
        // In render modes 2, 3 and 5 the shading stands without edges, so only selected curves
        // appear. The style is set before this test, so curves not drawn also get the current
        // colour and mark.
        if (onlySelected && !selected) return;
        // Edge curves alone get the selection depth, set before and reset after each one.
        if (edge) VIEW_SetSelectDepth(c, 4);
        c->Draw(effective);
        if (edge) VIEW_SetSelectDepth(c, 5);
    };
    if (marked != nullptr) {
        for (size_t i = 0; i < marked->size(); ++i) draw((*marked)[i], 1, i < edges);
    } else {
        int listIndex = 0;
        for (SolidCurveList* list : {&data.edgeCurves, &data.silhouettes, &data.isoCurves}) {
            const bool edge = listIndex++ == 0;
            for (long i = 0; i < list->Count(); ++i) {
                EntData* c = list->At(i);
                // With marked parts each curve keeps the flag markCurves gave it. Otherwise it
                // takes the solid's own flag, which also wipes marks left from an earlier
                // selection.
                draw(c, partsSelected ? c->m_flags.selected : m_flags.selected, edge);
            }
        }
    }
    if (layerlist != nullptr) layerlist->SetUseColor(m_flags.layerId, ownColour);
    if (rnd.setZBufCurves != nullptr) rnd.setZBufCurves(savedZBuf);
    G2D_popRGBcolor();
}

bool SolidClass::PartsDrawnOver() const
{
    // Marks can be drawn over a finished pass only when they are all that differs. A selected
    // solid changes as a whole, a sketch solid has no curve pass, and a transparent one depends on
    // the order of its facets and curves.
    return firstPartIsFaceOrEdge(this) && !m_flags.selected && m_flags.subType != kSketchSubType &&
           !(m_transparent != 0 && transparencyOn());
}

void SolidClass::DrawMarkedParts(short mode)
{
    if (!PartsDrawnOver()) return;
    short renderMode = 0, effective = mode;
    bool partsSelected = false;
    // BeginDraw reports no marked parts while partsAside is set, so that state must be off by the
    // time this is called, or nothing is drawn.
    if (!BeginDraw(mode, renderMode, effective, partsSelected) || !partsSelected) return;
    RND_SetWireDepth(0, mode, m_extents, true);
    ENTU_SetColor(this, effective, nullptr);
    std::vector<EntData*> marked;
    const size_t edges = markCurves(&marked);
    drawCurves(renderMode, effective, true, &marked, edges);
    RND_SetWireDepth(1, mode, m_extents, true);
}

void SolidClass::DrawDirection(short)
{
    // Brings the facets up to date first, since their normals are what is drawn.
    CalcFacets();
    if (data.facets == nullptr || curview == nullptr) return;
    // The length follows the width of the view, not the size of the solid: a view from -50 to 50
    // gives normals of length 6.
    const double length = 0.06 * std::fabs(curview->data.viewMax.x - curview->data.viewMin.x);
    m_flags.pen.SetWidth(1);
    for (long k = 0; k < data.facets->NumFaces(); ++k) {
        PerFaceInfo* face = data.facets->FaceAt(k);
        if (face == nullptr || !face->HasLists()) continue;
        const long nv = face->NumVertex(), nn = face->NumNormal();
        for (long f = 0; f < face->NumFacets(); ++f) {
            const FacetStruct& facet = face->Facets()[f];
            for (int c = 0; c < 4; ++c) {
                const int32_t vi = facet.vIndex[c], ni = facet.nIndex[c];
                // A corner needs both a valid vertex and a valid normal. The unused fourth corner
                // of a triangle is skipped here, as are corners without a normal.
                if (vi < 0 || vi >= nv || ni < 0 || ni >= nn) continue;
                DSP_DrawNormal(Pt3D(face->Vertices()[vi]), Pt3D(face->Normals()[ni]), length, 1);
            }
        }
    }
}

void SolidClass::DrawSlice(short mode, SurfClass* slice)
{
    short renderMode = 0, effective = mode;
    bool partsSelected = false;
    if (!BeginDraw(mode, renderMode, effective, partsSelected)) return;
    ENTU_SetColor(this, effective, nullptr);
    // The square covers the whole cut, however large the solid.
    if (slice != nullptr) slice->_Draw(slice->SliceRadius(this));
    if (partsSelected) SetDrawSelectIDs(this, effective);
}

namespace {

// Ends the through-history display on every way out of the scope that began it.
class ThroughHistoryGuard {
public:
    explicit ThroughHistoryGuard(SolidClass* solid) : m_solid(solid)
    {
        // Begins only if the display isn't on already, and remembers whether it did. A guard
        // inside another one then leaves the ending to the outer one.
        if (m_solid->data.throughHistory == 0) m_began = SOLIDU_ModifyTroughHist2(m_solid) != 0;
    }
    ~ThroughHistoryGuard()
    {
        if (m_began) SOLIDU_UnModifyTroughHist2(m_solid);
    }
    // Copying is ruled out because both copies would end the same display.
    ThroughHistoryGuard(const ThroughHistoryGuard&) = delete;
    ThroughHistoryGuard& operator=(const ThroughHistoryGuard&) = delete;

private:
    SolidClass* m_solid;
    bool m_began = false;
};

}  // namespace

void SolidClass::DrawSolidWithDExOpts(SolidClass* solid)
{
    if (solid == nullptr) return;
    // A solid that is its own latest feature child is drawn in the ordinary way; only one with
    // later features needs the history display.
    if (SOLIDU_GetLatestFeatureChild(solid) == solid) {
        solid->Draw(1);
        return;
    }
    // Lives until the end of the function, so the history display ends after the render mode and
    // facet edges have been put back.
    ThroughHistoryGuard shown(solid);
    const short savedMode = RND_RepaintMode();
    const bool savedFacetEdges = RenderOptions != nullptr && RenderOptions->facetEdges;
    if (RenderOptions != nullptr) RenderOptions->facetEdges = false;
    // In mode 16 the solid is drawn in its own pen colour instead of the preferred edge colour,
    // and Draw leaves out the analysis facets.
    RND_SetRepaintMode(16);
    solid->Draw(1);
    RND_SetRepaintMode(savedMode);
    if (RenderOptions != nullptr) RenderOptions->facetEdges = savedFacetEdges;
}
