// The free-form surface on screen: its display curves (face edges, iso lines
// and silhouettes, computed once and kept), its drawing with the render
// options and the overlays (control polygon, curvature combs, facet
// normals, analysis plots), its extents, its display name and its pick test.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "display/entity_facets.h"
#include "display/gl_drawing.h"
#include "display/markers.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/instances.h"
#include "entities/core/layers.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve.h"
#include "entities/surfaces/free_surface.h"
#include "input/entity_pick_tests.h"
#include "input/select_tools.h"
#include "input/snap_engine.h"
#include "platform/input.h"

namespace {

// A silhouette computation longer than this (two seconds) is not repeated
// for method 2.
constexpr uint32_t kSilhouetteTickLimit = 120;
// DrawCurvature sizes its buffers with this limit and DrawOneEdge clamps its sample count to it.
// Both must use the same value, or the samples would run past the buffers.
constexpr long kCombSampleLimit = 4000;
constexpr long kBoxPickFaceLimit = 100;

// The render mode of the drawing: the one the repaint runs in.
short renderMode() { return RND_RepaintMode(); }

// Without globals, regeneration counts as on.
bool regenerationOn() { return globals == nullptr || globals->kernelStatusCheck != 0; }

short currentViewKind() { return curview != nullptr ? short(curview->m_flags.subType) : short(0); }

// The curve lists store entity pointers, so Data gives the entity itself. In the id lists used
// elsewhere here it gives the address of a long.
EntData* curveAt(const qozList* list, long i) { return static_cast<EntData*>(list->Data(i)); }

// A polyline of model points (the line slot's mode 2; the display may turn
// the points into view points in place).
void drawPolyline(long n, Pt3D* points, kxLineFont* pen, short)
{
    if (ENT_Hooks().drawLine != nullptr && n > 1) ENT_Hooks().drawLine(n, points, pen, 2);
}

// Gives every curve of the list that has no display points yet, and is not
// a line, its display points at the resolution size.
void prepareCurves(qozList* list, short mode, double size)
{
    // Curves that already have points keep them, so a new resolution takes effect only on lists
    // that were emptied and refilled first.
    for (long i = 0; i < list->Count(); ++i) {
        EntData* curve = curveAt(list, i);
        if (curve != nullptr && curve->NumDisplayPts() == 0 && curve->m_flags.type != ENT_LINE)
            curve->CalcDisplayPts(mode, size);
    }
}

CurveClass* asCurve(EntData* e) { return dynamic_cast<CurveClass*>(e); }

// Only widens the box. The caller supplies a starting box, either an inverted one or one that
// already holds other geometry.
void growBox(Pt3D* min, Pt3D* max, const Pt3D& p)
{
    min->x = std::min(min->x, p.x), min->y = std::min(min->y, p.y), min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x), max->y = std::max(max->y, p.y), max->z = std::max(max->z, p.z);
}

}  // namespace

// The index stores positions in the edge list, so it must go whenever the list is refilled. The
// count comparison in edgeIndex would not notice a refill with equally many edges.
void ASurfClass::EdgeCurvesChanged() { m_edgeIndex.reset(); }

// Builds on demand the two maps that box picking needs: from a face id to the positions of its
// edges, and from a face id to its place in the kernel's face list. The pointer stays valid until
// the index is rebuilt or EdgeCurvesChanged drops it.
SurfaceEdgeIndex* ASurfClass::edgeIndex()
{
    qozList* edges = m_surf.edgeCurves.get();
    if (m_edgeIndex && m_edgeIndex->edgeCount == edges->Count()) return m_edgeIndex.get();
    auto index = std::make_unique<SurfaceEdgeIndex>();
    index->edgeCount = edges->Count();
    for (long i = 0; i < edges->Count(); ++i) {
        CurveClass* c = asCurve(curveAt(edges, i));
        if (c == nullptr) continue;
        const EdgeCurveIds& ids = c->Ids();
        // An edge between faces 7 and 9 is entered under both. A seam, with 7 on both sides, is
        // entered once, and ids of 0 or below name no face.
        if (ids.firstFaceId > 0) index->edgesByFace[ids.firstFaceId].push_back(i);
        if (ids.secondFaceId > 0 && ids.secondFaceId != ids.firstFaceId)
            index->edgesByFace[ids.secondFaceId].push_back(i);
    }
    qozList faces(static_cast<long>(sizeof(long)), 10);
    GEI_GetEntityIds(this, 1, &faces);
    for (long f = 0; f < faces.Count(); ++f) index->faceOrder.emplace(*static_cast<long*>(faces.Data(f)), f);
    m_edgeIndex = std::move(index);
    return m_edgeIndex.get();
}

// ---------------------------------------------------------------------------
// Display curves

void ASurfClass::settlePendingBody()
{
    // The check for a body is put off until the display first needs it. The flag is cleared first,
    // so it is made once, and state 3 then records that there is no body.
    if (!m_surf.bodyPending) return;
    m_surf.bodyPending = false;
    if (GEI_GetEntity(this) == nullptr) m_surf.kernelState = 3;
}

// Makes sure the display curves exist: 1 when the surface can be drawn, 0 when it cannot. With
// regeneration off it returns 1 without computing anything.
short ASurfClass::CheckDisplayStatus()
{
    settlePendingBody();
    if (!regenerationOn()) return 1;
    if (m_surf.displayState == 1) return 1;
    // State 0 means not computed yet. Any state other than 0 and 1 is refused here rather than
    // started again.
    if (m_surf.displayState != 0) return 0;
    if (GEI_GetEntity(this) == nullptr) {
        Regen();
        if (GEI_GetEntity(this) == nullptr) return 0;
    }
    // The curves come before the extents. CalcDisplayPts also sets the state to 1, which keeps
    // CalcExtents from calling back into this method.
    CalcDisplayPts(1, 0.0);
    CalcExtents(17);
    if (SmartCursor != nullptr) SCData::UpdateEntity(this);
    return 1;
}

double ASurfClass::CurveResolutionSize()
{
    // The box starts inverted, so min.x above max.x afterwards means that nothing was found, and
    // the size is taken as 0.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    if (m_extents != nullptr && m_extents->modelMin.x <= m_extents->modelMax.x) {
        min = m_extents->modelMin;
        max = m_extents->modelMax;
    } else {
        GEI_GetExtents(this, 0, &min, &max);
    }
    const double size = min.x <= max.x ? (max - min).length() : 0.0;
    // A 3 by 4 by 0 box gives its diagonal, 5. An empty one gives 0.01, and one with a diagonal of
    // 5000 gives 1000.
    return std::clamp(size, 0.01, 1000.0);
}

// Fills the edge, iso and silhouette lists and gives their curves display points. Mode 1000
// refreshes just the silhouettes if edges are already there; other modes rebuild everything. The
// second parameter is ignored, as the size comes from CurveResolutionSize.
void ASurfClass::CalcDisplayPts(short mode, double)
{
    settlePendingBody();
    if (!regenerationOn()) return;
    m_surf.displayState = 1;
    // A surface whose body could not be made is drawn from what it has.
    if (GEI_GetEntity(this) == nullptr && m_surf.kernelState != 3) Regen();
    // Set again because Regen may have run in between. From here on the surface counts as
    // computed, whatever state Regen left.
    m_surf.displayState = 1;
    const double size = CurveResolutionSize();
    if (!(mode == 1000 && m_surf.edgeCurves->Count() > 0)) {
        ClearEdgeList(m_surf.edgeCurves.get());
        // The list has just been emptied, so the face index built on its positions must go with
        // it.
        EdgeCurvesChanged();
        GEI_QOZToCurves(this, 0, 0, nullptr, nullptr, m_surf.edgeCurves.get(), nullptr);
        prepareCurves(m_surf.edgeCurves.get(), mode, size);
        ClearIsoList(m_surf.isoCurves.get());
        if (m_surf.block.S3 > 0 || m_surf.block.S4 > 0)
            GEI_CalcIsoCurves(this, m_surf.block.S3, m_surf.block.S4, m_surf.isoCurves.get());
        // An iso curve borders no face, so its own entity id serves as its edge id.
        for (long i = 0; i < m_surf.isoCurves->Count(); ++i)
            if (CurveClass* c = asCurve(curveAt(m_surf.isoCurves.get(), i))) c->SetEdgeId(c->m_flags.id);
        prepareCurves(m_surf.isoCurves.get(), mode, size);
    }
    const short method = DisplayMethod();
    if (method == 1 || method == 2) {
        // Measured on the last run: 120 ticks still allow another, 121 do not. The return comes
        // before the list is cleared, so the silhouettes of that run stay on screen, and viewKind
        // keeps its old value.
        if (method == 2 && static_cast<uint32_t>(m_surf.silhouetteTicks) > kSilhouetteTickLimit) return;
        ClearSilList(m_surf.silhouetteCurves.get());
        if (curview != nullptr) {
            Pt3D eye = curview->data.eyePt, target = curview->data.refPt;
            const unsigned start = SYS_Timer(nullptr);
            GEI_QOZToCurves(this, 0, 1, &eye, &target, nullptr, m_surf.silhouetteCurves.get());
            prepareCurves(m_surf.silhouetteCurves.get(), mode, size);
            // The time covers the display points as well as the kernel's work, since both are
            // repeated with every new silhouette.
            m_surf.silhouetteTicks = static_cast<int32_t>(SYS_Timer(nullptr) - start);
        }
        if (mode == 1000) CalcExtents(17);
    } else if (m_surf.silhouetteCurves->Count() > 0) {
        // Silhouettes left from method 1 or 2 would otherwise still be drawn after the display
        // method changed.
        ClearSilList(m_surf.silhouetteCurves.get());
    }
    // Draw compares this with the current view to tell whether method 2 silhouettes are out of
    // date.
    m_surf.viewKind = currentViewKind();
}

// Mode 1 rebuilds the curve lists, so the new curves have no points yet and receive them afresh.
// The facets are dropped, and DrawDirection, for one, computes them again when it finds none.
void ASurfClass::SetResolution(unsigned char level)
{
    EntData::SetResolution(level);
    m_surf.facetState = 1;
    CalcDisplayPts(1, 0.0);
    FreeFacets();
}

// ---------------------------------------------------------------------------
// Drawing

void ASurfClass::drawFacetOutlines(short mode)
{
    FaceListClass* list = m_surf.faceList.get();
    if (list == nullptr) return;
    // Room for four corners and the first one repeated to close the outline.
    Pt3D points[5];
    for (long f = 0; f < list->NumFaces(); ++f) {
        const DPt3D* v = list->VertPtrIndex(f);
        const FacetStruct* facets = list->FacePtrIndex(f);
        const long nv = list->NumVertsIndex(f);
        for (long i = 0; i < list->NumFacetsIndex(f) && v != nullptr; ++i) {
            const FacetStruct& facet = facets[i];
            // A fourth index of -1 marks a triangle. Its outline takes 4 points, that of a
            // quadrilateral 5.
            const int corners = facet.vIndex[3] == -1 ? 3 : 4;
            bool inside = true;
            for (int c = 0; c < corners; ++c) {
                // One index outside the face's vertices drops the whole facet, since a partly
                // filled points array would still hold corners of an earlier one.
                if (facet.vIndex[c] < 0 || facet.vIndex[c] >= nv) inside = false;
                else points[c] = Pt3D(v[facet.vIndex[c]]);
            }
            if (!inside) continue;
            points[corners] = points[0];
            drawPolyline(corners + 1, points, &m_flags.pen, mode);
        }
    }
}

// Draws in a fixed order: opaque facets, wires, transparent facets, then the markers and overlays.
// Display data that is missing is computed on the way, so a draw can trigger a regeneration.
void ASurfClass::Draw(short mode)
{
    const short render = renderMode();
    if (render == 7 || render == 8) return;
    if (mode == 1 && m_flags.selected) mode = 10;
    const bool edgeSelection = m_numPartIds > 0 && m_partIds[0].kind == PICK_KIND_EDGE;
    // Must follow the line above: when single edges or faces are selected, the surface as a whole
    // is not drawn as selected, and this undoes the 10 just set. Mode 4 is left alone.
    if (m_numPartIds > 0 && mode != 4 && (m_partIds[0].kind == PICK_KIND_EDGE || m_partIds[0].kind == PICK_KIND_FACE))
        mode = 1;
    // A surface without a body (state 3) skips the check, which would fail for it, and is drawn
    // from the curves and facets it has.
    if (m_surf.kernelState != 3 && !CheckDisplayStatus()) return;
    // A regeneration that is running, or failed, leaves nothing to draw.
    if (m_surf.displayState == 2) return;

    const bool transparencyDrawn = m_transparent != 0 && RenderOptions != nullptr && RenderOptions->useTransparency;
    const bool paint = m_surf.analysis.needToPaintSourceObject() != 0;
    // Opaque facets go under the wires. Transparent ones are painted after them further down, and
    // the two conditions exclude each other, so the facets are painted at most once.
    if (!transparencyDrawn && paint && render != 1 && render != 12) RND_EntFacets(this, render);
    RND_SetWireDepth(0, render, m_extents, true);
    ENTU_SetColor(this, mode, nullptr);

    if (edgeSelection) {
        // Flags from the previous draw are cleared in all three lists before the chosen edges are
        // marked, or an edge that is no longer selected would stay highlighted.
        for (qozList* list : {m_surf.edgeCurves.get(), m_surf.isoCurves.get(), m_surf.silhouetteCurves.get()})
            for (long i = 0; i < list->Count(); ++i) curveAt(list, i)->m_flags.selected = 0;
        for (long i = 0; i < m_surf.edgeCurves->Count(); ++i) {
            CurveClass* c = asCurve(curveAt(m_surf.edgeCurves.get(), i));
            for (long p = 0; c != nullptr && p < m_numPartIds; ++p)
                if (m_partIds[p].kind == PICK_KIND_EDGE && m_partIds[p].id == c->EdgeId()) c->m_flags.selected = 1;
        }
    }

    if (RenderOptions != nullptr && RenderOptions->facetEdges) {
        drawFacetOutlines(mode);
    } else {
        if (transparencyDrawn) SYS_ZMask(1);
        if (RenderOptions != nullptr && RenderOptions->staticMode == 1) {
            // Iso curves do not count here: a surface that has nothing else still gets its edges
            // and silhouettes computed.
            const bool noWires = m_surf.edgeCurves->Count() == 0 && m_surf.silhouetteCurves->Count() == 0;
            if (noWires || (DisplayMethod() == 2 && m_surf.viewKind != currentViewKind())) CalcDisplayPts(1000, 0.0);
        }
        // In edge selection the unselected wires are dimmed: halfway between
        // the background and the selection colour.
        RGB8 wire = m_flags.pen.GetRGB();
        if (edgeSelection) {
            const RGB8 b = PREFS_Background(), c = PREFS_SelectColor();
            // The sum is formed in int, so it cannot overflow: 200 and 100 give 150, and 255 twice
            // gives 255.
            wire = RGB8{static_cast<uint8_t>((b.red + c.red) / 2), static_cast<uint8_t>((b.green + c.green) / 2),
                        static_cast<uint8_t>((b.blue + c.blue) / 2)};
        }
        // The wires take the wire colour, not their layer's, for the while.
        const bool layered = layerlist != nullptr && layerlist->GetLayerBit(m_flags.layerId, LAYER_UseColor) != 0;
        // The layer setting is shared by everything on the layer, so it is switched back after the
        // wires. The code between must not return early.
        if (layered) layerlist->SetUseColor(m_flags.layerId, 0);
        // The curves are not styled on their own: each draw copies pen, width and layer from the
        // surface. In edge selection the selected flag is not copied, since the marks set above
        // would be lost.
        auto prepare = [&](EntData* curve) {
            if (!edgeSelection) curve->m_flags.selected = m_flags.selected;
            curve->m_flags.displayFlags = 0;
            curve->m_flags.pen.SetRGB(wire);
            curve->m_flags.pen.SetWidth(m_flags.pen.GetWidth());
            curve->m_flags.layerId = m_flags.layerId;
        };
        // In these render modes unselected wires are left out, and silhouettes are skipped
        // altogether, as they are never marked in edge selection.
        const bool selectedOnly = render == 2 || render == 3 || render == 5;
        for (long i = 0; i < m_surf.edgeCurves->Count(); ++i) {
            EntData* c = curveAt(m_surf.edgeCurves.get(), i);
            prepare(c);
            if (selectedOnly && !c->m_flags.selected) continue;
            // The calls with 4 and 5 form a pair around the drawing of one edge, so no exit may
            // come between them.
            VIEW_SetSelectDepth(c, 4);
            c->Draw(mode);
            VIEW_SetSelectDepth(c, 5);
        }
        if (!selectedOnly)
            for (long i = 0; i < m_surf.silhouetteCurves->Count(); ++i) {
                EntData* c = curveAt(m_surf.silhouetteCurves.get(), i);
                prepare(c);
                c->Draw(mode);
            }
        for (long i = 0; i < m_surf.isoCurves->Count(); ++i) {
            EntData* c = curveAt(m_surf.isoCurves.get(), i);
            prepare(c);
            if (selectedOnly && !c->m_flags.selected) continue;
            c->Draw(mode);
        }
        if (layered) layerlist->SetUseColor(m_flags.layerId, 1);
        if (transparencyDrawn) SYS_ZMask(0);
    }
    RND_SetWireDepth(1, render, m_extents, true);
    // Painted last so that the wires already drawn can show through.
    if (transparencyDrawn && paint && render != 1 && render != 12) RND_EntFacets(this, render);
    if (m_flags.displayFlags & DISPLAY_ShowPoints) {
        ShowControlPoints();
        Hilite(2, mode);
    }
    if (mode == 10 || mode == -10 || m_flags.selected) ENTSEL_DrawEnds(this, mode);
    if (m_numPartIds > 0) ENTU_DrawSelectMarkers(this, mode);
    if (m_flags.displayFlags & DISPLAY_ShowCurvature) DrawCurvature(mode);
    if (m_flags.displayFlags & DISPLAY_ShowDirection) DrawDirection(mode);
    const SurfAnalData& a = m_surf.analysis;
    // One switch is enough, provided that analysis display is on.
    if ((a.switches[0] || a.switches[1] || a.switches[2]) && RND_AnalysisOn()) oldRND_EntFacets(this, 38);
}

short ASurfClass::ShowControlPoints()
{
    if (m_flags.subType != ASURF_PLAIN) return 0;
    // The net is made when first needed. If there is still none afterwards, nothing is drawn and
    // the result is 1; 0 is returned for other sub-kinds alone.
    if (!m_surf.controlNet) CalcControlPoints();
    const NurbSurfClass* net = m_surf.controlNet.get();
    if (net == nullptr || !AllocatedPts()) return 1;
    const long count = GetNumDefPts();
    for (long i = 0; i < net->uCount; ++i)
        for (long j = 0; j + 1 < net->vCount; ++j) {
            // The points are stored row by row along v. With vCount 4, row 1 starts at 4 and draws
            // 4-5, 5-6 and 6-7. The bound on j keeps 7 from being joined to 8, the start of the
            // next row. Lines across the rows are not drawn.
            const long a = i * net->vCount + j;
            if (a + 1 >= count) break;
            Pt3D seg[2] = {GetPts(a), GetPts(a + 1)};
            if (ENT_Hooks().drawDashedVector != nullptr && globals != nullptr && !globals->in3DDraw)
                ENT_Hooks().drawDashedVector(seg[0], seg[1]);
            else {
                SYS_3D_SetLineStyle(1);
                drawPolyline(2, seg, &m_flags.pen, 1);
                SYS_3D_SetLineStyle(0);
            }
        }
    return 1;
}

void DrawOneEdge(CurveClass* curve, ASurfClass* surface, long count, double* values, Pt3D* points)
{
    if (curve == nullptr || surface == nullptr || values == nullptr || points == nullptr) return;
    // values must hold two numbers per sample and points one entry, both for the clamped count.
    // Fewer than two samples are refused because the parameter divides by count - 1. Five samples
    // lie at 0, 0.25, 0.5, 0.75 and 1.
    count = std::min(count, kCombSampleLimit);
    if (count < 2) return;
    for (long i = 0; i < count; ++i) curve->CalcOnePoint(1, double(i) / double(count - 1), &points[i], nullptr);
    std::vector<Pt3D> normals(static_cast<size_t>(count));
    if (GEI_SurfaceCurvature(surface, count, values, points, nullptr, normals.data()) <= 0) return;
    const double scale = globals != nullptr ? globals->curvatureScale : 1.0;
    std::vector<Pt3D> tips(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        // The tooth: the normal curvature vector, its length the curvature
        // times the plot scale, drawn against the normal.
        const double k = values[2 * i];
        const Pt3D& n = normals[static_cast<size_t>(i)];
        const Pt3D v(n.x * k * scale, n.y * k * scale, n.z * k * scale);
        tips[static_cast<size_t>(i)] = points[i] - v;
        // A copy is drawn because the display may change the points it is given. The tips must
        // still be model points when they are joined after the loop.
        Pt3D tooth[2] = {points[i], tips[static_cast<size_t>(i)]};
        drawPolyline(2, tooth, &surface->m_flags.pen, 1);
    }
    drawPolyline(count, tips.data(), &surface->m_flags.pen, 1);
}

void ASurfClass::DrawCurvature(short)
{
    const long n = globals != nullptr ? static_cast<long>(globals->curvatureDensity) : 40;
    if (n < 2) return;
    // Allocated once at the clamped size and reused for every curve, as DrawOneEdge overwrites
    // them each time.
    std::vector<double> values(static_cast<size_t>(2 * std::min(n, kCombSampleLimit)));
    std::vector<Pt3D> points(static_cast<size_t>(std::min(n, kCombSampleLimit)));
    SYS_3D_SetLineWidth(1);
    for (qozList* list : {m_surf.edgeCurves.get(), m_surf.isoCurves.get()})
        for (long i = 0; i < list->Count(); ++i)
            DrawOneEdge(asCurve(curveAt(list, i)), this, n, values.data(), points.data());
}

void ASurfClass::DrawDirection(short)
{
    // The normals come from the facets, so these are computed if there are none. The list can
    // still be missing afterwards, hence the test that follows.
    if (!m_surf.faceList || m_surf.faceList->NumFaces() == 0) CalcFacets();
    FaceListClass* list = m_surf.faceList.get();
    if (list == nullptr) return;
    double width = 1.0;
    if (curview != nullptr) width = curview->data.viewMax.x - curview->data.viewMin.x;
    // Six percent of the view's width, so the arrows keep their size on screen: a view 200 wide
    // gives 12. Without a view the length is 0.06.
    const double length = 0.06 * width;
    SYS_3D_SetLineWidth(1);
    for (long f = 0; f < list->NumFaces(); ++f) {
        const DPt3D* v = list->VertPtrIndex(f);
        const DPt3D* nrm = list->NormPtrIndex(f);
        const long nv = list->NumVertsIndex(f), nn = list->NumNormsIndex(f);
        const FacetStruct* facets = list->FacePtrIndex(f);
        for (long i = 0; i < list->NumFacetsIndex(f) && v != nullptr && nrm != nullptr; ++i)
            for (int c = 0; c < 4; ++c) {
                const int32_t vi = facets[i].vIndex[c], ni = facets[i].nIndex[c];
                if (vi < 0 || vi >= nv || ni < 0 || ni >= nn) continue;
                DSP_DrawNormal(Pt3D(v[vi]), Pt3D(nrm[ni]), length, 1);
            }
    }
}

// ---------------------------------------------------------------------------
// Extents, colour, name

void ASurfClass::GetExtents(short kind, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr) return;
    // Creates the curves on first use. State 3 has no body to make them from.
    if (m_surf.kernelState != 3 && m_surf.displayState == 0) CheckDisplayStatus();
    for (long i = 0; i < GetNumDefPts(); ++i) growBox(min, max, GetPts(i));
    if (FaceListClass* list = m_surf.faceList.get())
        for (long f = 0; f < list->NumFaces(); ++f) {
            const DPt3D* v = list->VertPtrIndex(f);
            for (long i = 0; v != nullptr && i < list->NumVertsIndex(f); ++i) growBox(min, max, Pt3D(v[i]));
        }
    const bool noCurves = m_surf.edgeCurves->Count() == 0 && m_surf.silhouetteCurves->Count() == 0 &&
                          m_surf.isoCurves->Count() == 0;
    // Without display curves the kernel's box is asked for instead.
    if (noCurves) {
        GEI_GetExtents(this, kind, min, max);
        return;
    }
    for (qozList* list : {m_surf.edgeCurves.get(), m_surf.silhouetteCurves.get(), m_surf.isoCurves.get()})
        for (long i = 0; i < list->Count(); ++i) {
            EntData* c = curveAt(list, i);
            // Display points follow the drawn shape. A curve without them, such as a line, falls
            // back on its definition points.
            if (c->NumDisplayPts() > 0)
                for (long p = 0; p < c->NumDisplayPts(); ++p) growBox(min, max, Pt3D(c->DisplayPts()[p]));
            else
                for (long p = 0; p < c->GetNumDefPts(); ++p) growBox(min, max, c->GetPts(p));
        }
}

void ASurfClass::CalcExtents(short how)
{
    if (m_surf.kernelState != 3 && m_surf.displayState == 0) CheckDisplayStatus();
    // All three bits are needed before the curves are updated too. 17 is 0x10 + 1 and leaves them
    // alone, 28 is 0x10 + 8 + 4 and includes them.
    if ((how & 0x10) && (how & 8) && (how & 4))
        for (qozList* list : {m_surf.edgeCurves.get(), m_surf.silhouetteCurves.get(), m_surf.isoCurves.get()})
            for (long i = 0; i < list->Count(); ++i) curveAt(list, i)->CalcExtents(how);
    EntData::CalcExtents(how);
}

// The curves keep pens of their own, so the colour is handed on to all three lists.
void ASurfClass::Color(const RGB8& colour)
{
    EntData::Color(colour);
    for (qozList* list : {m_surf.edgeCurves.get(), m_surf.silhouetteCurves.get(), m_surf.isoCurves.get()})
        for (long i = 0; i < list->Count(); ++i) curveAt(list, i)->Color(colour);
}

char* ASurfClass::GetSubName(char* buffer, short length, short withId)
{
    // Shared by all calls. A result returned without a buffer is valid until the next call, for
    // this or another surface.
    static char name[256];
    const SurfaceKindRow* row = SURF_KindRow(m_flags.subType);
    std::string text;
    if (m_flags.subType == ASURF_INSTANCE) {
        // The kind of its transform: a moved, rotated, scaled or mirrored copy.
        char kind[256] = {};
        INST_GetInstanceName(this, kind, sizeof kind);
        text = kind;
    } else if (row != nullptr && row->nameString != 0) {
        text = ISTR_Text(static_cast<unsigned>(row->nameString));
    } else {
        char numbered[300];
        std::snprintf(numbered, sizeof numbered, "%s %hd", ISTR_Text(3609).c_str(), short(m_flags.subType));
        text = numbered;
    }
    if (withId) {
        // A text of Loft with the id 12 becomes Loft_12.
        char tagged[300];
        std::snprintf(tagged, sizeof tagged, "%s_%ld", text.c_str(), long(m_flags.id));
        text = tagged;
    }
    std::snprintf(name, sizeof name, "%s", text.c_str());
    if (buffer != nullptr && length > 0) {
        std::strncpy(buffer, name, static_cast<size_t>(length));
        // strncpy writes no terminator when the name fills the buffer. With length 5, Sphere comes
        // back as Sphe.
        buffer[length - 1] = 0;
        return buffer;
    }
    return name;
}

// ---------------------------------------------------------------------------
// Picking

short ASurfClass::pickBox(const SelectStruct& settings, SelectInfoStruct* info)
{
    qozList* edges = m_surf.edgeCurves.get();
    const long n = edges->Count();
    // Runs parallel to the edge list, so the positions stored in the index can be looked up here
    // directly.
    std::vector<char> inside(static_cast<size_t>(n), 0);
    std::vector<long> insideEdges;
    double* box = m_pickBox;
    SelectInfoStruct scratch;
    for (long i = 0; i < n; ++i) {
        EntData* curve = curveAt(edges, i);
        if (curve->Extents() == nullptr) curve->CalcExtents(17);
        if (ENTSEL_CheckObjExtents(settings, curve, box, &scratch)) {
            inside[static_cast<size_t>(i)] = 1;
            insideEdges.push_back(i);
        }
    }
    if (insideEdges.empty()) return 0;
    // Only faces with an edge inside can be picked; each looks at its own
    // edges through the index instead of at every edge of the surface.
    SurfaceEdgeIndex* index = edgeIndex();
    std::vector<std::pair<long, long>> candidates;  // (face order, face id)
    for (long i : insideEdges) {
        CurveClass* c = asCurve(curveAt(edges, i));
        if (c == nullptr) continue;
        for (long face : {c->Ids().firstFaceId, c->Ids().secondFaceId}) {
            auto order = index->faceOrder.find(face);
            if (face > 0 && order != index->faceOrder.end()) candidates.emplace_back(order->second, face);
        }
    }
    // A face is entered once for each of its inside edges, so duplicates are removed, which unique
    // can do only on sorted data. Sorting by the kernel's face order also settles which faces are
    // kept when the limit cuts the list.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    long picked = 0;
    info->partCount = 0;
    for (const auto& [order, id] : candidates) {
        if (picked >= kBoxPickFaceLimit) break;
        auto it = index->edgesByFace.find(id);
        if (it == index->edgesByFace.end() || it->second.empty()) continue;
        // With edges 0, 1 and 2 on a face and just 0 and 2 inside, the face became a candidate but
        // is dropped here because of edge 1.
        bool all = true;
        for (long e : it->second) all = all && inside[static_cast<size_t>(e)];
        if (!all) continue;
        ENTSEL_AddPId(info, this, id, Pt3D(), nullptr, PICK_KIND_FACE);
        AddSelectPId(id, PICK_KIND_FACE);
        ++picked;
    }
    if (picked == 0) return 0;
    info->ent = this;
    info->kind = PICK_KIND_FACE;
    return 1;
}

short ASurfClass::pickPoint(const SelectStruct& settings, double*, SelectInfoStruct* info)
{
    if (GEI_GetEntity(this) == nullptr) return 0;
    double* box = m_pickBox;
    // Curves tested through their display points use this copy with multiHit off, while lines are
    // tested with the caller's settings.
    SelectStruct firstHit = settings;
    firstHit.multiHit = 0;
    // Stops at the first curve hit in list order, not at the nearest one.
    auto testList = [&](qozList* list, unsigned char kind, bool byIndex) -> short {
        for (long i = 0; i < list->Count(); ++i) {
            EntData* c = curveAt(list, i);
            // A record of its own for each curve's test, with room for its hit.
            SelectInfoStruct scratch;
            long scratchIds[4] = {-1, -1, -1, -1};
            scratch.partIds = scratchIds;
            scratch.partCapacity = 4;
            const short hit = c->m_flags.type == ENT_LINE ? ENTSEL_CheckPtSegInBox(c, settings, box, &scratch)
                                                          : ENTSEL_CheckDPtSegInBox(c, firstHit, box, &scratch);
            if (!hit) continue;
            CurveClass* curve = asCurve(c);
            // What identifies the part depends on the list: the edge id for edges, the curve's own
            // id for iso curves, and the position in the list for silhouettes.
            long part = byIndex ? i : (curve != nullptr ? curve->EdgeId() : -1);
            if (kind == PICK_KIND_SEGMENT) part = c->m_flags.id;
            info->ent = this;
            info->kind = kind;
            info->points[0] = scratch.points[0];
            ENTSEL_AddPId(info, this, part, scratch.points[0], nullptr, kind);
            return hit;
        }
        return 0;
    };
    short hit = 0;
    // Edges are tried before iso curves, silhouettes and faces. An edge therefore wins over the
    // face behind it whenever the settings allow both.
    if (settings.pickParts & (PICK_PART_EDGES | PICK_PART_OBJECTS)) {
        hit = testList(m_surf.edgeCurves.get(), PICK_KIND_EDGE, false);
        if (!hit && settings.pickCurveListA) hit = testList(m_surf.isoCurves.get(), PICK_KIND_SEGMENT, false);
        if (!hit && settings.pickCurveListB) hit = testList(m_surf.silhouetteCurves.get(), PICK_KIND_LIST_CURVE, true);
    }
    if (!hit && (settings.pickParts & (PICK_PART_FACES | PICK_PART_SOLIDS_BY_FACES | PICK_PART_OBJECTS))) {
        hit = ENTSEL_SelectFacets(this, settings, box, info);
        // The kernel is asked only when there are no facets to test. A miss on existing facets
        // stands.
        if (!hit && (!m_surf.faceList || m_surf.faceList->NumFaces() == 0))
            hit = GEI_SelectEntity(this, settings, box, info, 0);
    }
    if (!hit) return 0;
    if (info->kind == PICK_KIND_EDGE)
        for (long i = 0; i < info->partCount; ++i)
            if (info->partIds != nullptr && info->partIds[i] != -1) AddSelectPId(info->partIds[i], PICK_KIND_EDGE);
    return hit;
}

short ASurfClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    if (info == nullptr || box == nullptr) return 0;
    // Borrowed from the caller for pickPoint and pickBox, and cleared below so that no pointer to
    // it outlives the call.
    m_pickBox = box;
    short hit = 0;
    // An installed hook decides instead of the settings, not in addition to them.
    const bool pickControlPoints = ENT_Hooks().pickDefPoints != nullptr ? ENT_Hooks().pickDefPoints(settings)
                                                                        : settings.pickPoints != 0;
    // Control points come first, but only where they are shown.
    if (pickControlPoints && m_flags.subType == ASURF_PLAIN && (m_flags.displayFlags & DISPLAY_ShowPoints))
        hit = ENTSEL_CheckDefPtInBox(this, settings, box, info);
    if (!hit) hit = info->clickPick ? pickPoint(settings, box, info) : pickBox(settings, info);
    m_pickBox = nullptr;
    if (!hit) return 0;
    // When faces are wanted but something else was hit, the first part id is replaced by the
    // surface's first face id. The kind stays that of the hit.
    if ((settings.pickParts & PICK_PART_FACES) && info->kind != PICK_KIND_FACE) {
        qozList faces(static_cast<long>(sizeof(long)), 10);
        GEI_GetEntityIds(this, 1, &faces);
        if (faces.Count() > 0 && info->partIds != nullptr && info->partCapacity > 0)
            info->partIds[0] = *static_cast<long*>(faces.Data(0));
    }
    return hit;
}
