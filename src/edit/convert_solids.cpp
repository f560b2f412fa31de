// The conversions of solids, surfaces and meshes.
#include "edit/convert_solids.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/pen.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/windows.h"
#include "tools/surfaces/mesh_params_dialog.h"
#include "ui/message_box.h"

namespace {

// Text numbers for ISTR_Text. kTitle heads both alerts: the question _toMesh asks after its first
// success and the notice _toSolid gives for a body of one piece.
constexpr unsigned kUseForAll = 2937, kTitle = 2938, kOneLump = 2943;
// Solids made of a body's separate pieces.
constexpr unsigned char kSeparatedSolid = 16;
// The torus solids, whose faces go face by face.
constexpr unsigned char kTorusFirst = 150, kTorusLast = 152;
// The drawing mode that draws facets.
constexpr unsigned char kFacetsMode = 15;

// The meshing values of the run: aspect ratio, surface deviation, normal
// deviation, edge length, smoothing, in the faceting's order.
double gMeshValues[5] = {0, 0, 0, 0, 0};

// The shown flags the facet preview keeps.
std::vector<std::pair<EntData*, unsigned char>>& keptShown()
{
    // Holds plain entity pointers between the start and the end of a preview. The restore writes
    // through every one of them, so an entity listed here must stay alive until
    // SetDrawFacetsPreview has run with a nonzero `restore`.
    static std::vector<std::pair<EntData*, unsigned char>> kept;
    return kept;
}

// The render-now mode the facet preview replaced, until it ends (0: none
// replaced).
unsigned char& keptNowMode()
{
    static unsigned char kept = 0;
    return kept;
}

Pt3D point(const DPt3D& d) { return Pt3D(d.x, d.y, d.z); }

// Both bounds belong to the range: subtypes 150, 151 and 152 of a solid count.
bool isTorus(const EntData* e)
{
    return e->m_flags.type == ENT_SOLID && e->m_flags.subType >= kTorusFirst && e->m_flags.subType <= kTorusLast;
}

// A facet's corners; false for an index outside the vertex array.
bool corners(const FacetStruct& f, const DPt3D* vertices, long vertexCount, DPt3D* out, int* n)
{
    *n = f.vIndex[3] == -1 ? 3 : 4;
    // Only -1 in the fourth slot marks a triangle. Indices (0, 1, 2, -1) give three corners, while
    // (0, 1, 2, -5) count as four and fail on the last one. After a false return `out` may be
    // partly filled, so callers skip the facet.
    for (int k = 0; k < *n; ++k) {
        if (f.vIndex[k] < 0 || f.vIndex[k] >= vertexCount) return false;
        out[k] = vertices[f.vIndex[k]];
    }
    return true;
}

// A facet surface made: the mesh's layer and pens, the work layer when
// asked, recorded as added, drawn, not selected.
void takeFacetSurface(EntData* mesh, ASurfClass* surface)
{
    CONVERT_TakeResult(mesh, surface, CONVERT_LayerPens | CONVERT_WorkOption | CONVERT_Draw);
}

// A null `d` chooses the three-point form of GEI_MeshToSurf. The surface belongs to the caller
// until takeFacetSurface hands it to the document; on failure it is already freed and null comes
// back.
ASurfClass* facetSurface(const DPt3D& a, const DPt3D& b, const DPt3D& c, const DPt3D* d)
{
    ASurfClass* s = SURFU_GetNewSurface(ASURF_PLAIN);
    if (s == nullptr) return nullptr;
    s->m_flags.SetSubType(ASURF_PLAIN);
    const short ok = d != nullptr ? GEI_MeshToSurf(s, a, b, c, *d) : GEI_MeshToSurf(s, a, b, c);
    if (ok == 0) {
        delete s;
        return nullptr;
    }
    return s;
}

// One surface per facet of a mesh; the number made.
long meshToFaces(EntData* mesh)
{
    FacetStruct* facets = nullptr;
    long vertexCount = 0, facetCount = 0, normalCount = 0;
    DPt3D *vertices = nullptr, *normals = nullptr;
    if (SURFU_GetFacetPtr(mesh, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0) == 0 ||
        facets == nullptr || vertices == nullptr || vertexCount <= 0 || facetCount <= 0)
        return 0;
    long made = 0;
    for (long i = 0; i < facetCount; ++i) {
        DPt3D c[4];
        int n = 0;
        // A facet with a bad index is passed over and the rest go on. One surface made is enough
        // for _toFaces to count the mesh as converted.
        if (!corners(facets[i], vertices, vertexCount, c, &n)) continue;
        ASurfClass* s = nullptr;
        if (n == 3) {
            s = facetSurface(c[0], c[1], c[2], nullptr);
        } else if (convert::flatQuad(point(c[0]), point(c[1]), point(c[2]), point(c[3]))) {
            s = facetSurface(c[0], c[1], c[2], &c[3]);
        } else {
            // A bent quadrilateral has no single plane, so it is split along the diagonal from
            // corner 0 to corner 2. The triangles 0-1-2 and 2-3-0 both keep the facet's turning
            // direction. The second is made only if the first succeeded, and it is taken in by the
            // shared lines below.
            ASurfClass* first = facetSurface(c[0], c[1], c[2], nullptr);
            if (first == nullptr) continue;
            takeFacetSurface(mesh, first);
            ++made;
            s = facetSurface(c[2], c[3], c[0], nullptr);
        }
        if (s == nullptr) continue;
        takeFacetSurface(mesh, s);
        ++made;
    }
    return made;
}

// The faces of a torus, one surface each, selected.
bool torusToFaces(EntData* solid)
{
    std::vector<BODY*> sheets;
    if (GEI_ExplodeFaces(solid, sheets) == 0 || sheets.empty()) return false;
    qozList bodies, surfaces;
    for (BODY* b : sheets) bodies.Add(b);
    if (SURFU_MakeSurfaces(nullptr, &bodies, &surfaces) == 0) return false;
    // CONVERT_TakeResult would append these surfaces a second time, so its other steps are done
    // here by hand.
    for (long i = 0; i < surfaces.Count(); ++i) {
        auto* s = static_cast<EntData*>(surfaces.Data(i));
        // The source's attributes come first and the work layer after them, so that the work layer
        // has the last word when fUseConstLayer is set.
        ENTU_CopyLayerFonts(solid, s);
        if (fUseConstLayer != 0) CONVERT_ToWorkLayer(s);
        // Already in the document: recorded and shown here.
        s->Undo(UNDO_REMOVE, 0);
        // Without a selection object the flag alone marks the surface as selected.
        if (gSelect != nullptr) gSelect->SelectOne(s, 0, 1, 0);
        else s->m_flags.SetSelected(1);
        s->DrawAllWindows(1);
    }
    return surfaces.Count() > 0;
}

// The pieces of a solid's body as solids of their own; -1 when it cannot
// be split, else the number of pieces made (0 for a body of one piece).
long separate(EntData* solid)
{
    // The bodies in the list are this function's to free until a piece takes them over. The caller
    // tells the two failures apart: _toSolid shows its notice for 0 and stays silent for -1.
    qozList bodies;
    if (GEI_SeparateSolids(solid, &bodies) == 0) return -1;
    if (bodies.Count() <= 1) {
        for (long i = 0; i < bodies.Count(); ++i) Delete(static_cast<BODY*>(bodies.Data(i)));
        return 0;
    }
    long made = 0;
    for (long i = 0; i < bodies.Count(); ++i) {
        auto* body = static_cast<BODY*>(bodies.Data(i));
        auto* piece = new (std::nothrow) SolidClass();
        // A failed assignment leaves the body with this function, so the piece and the body are
        // freed separately. The loop then goes on, and the result counts just the pieces that were
        // really made.
        if (piece == nullptr || GEI_AssignBody(piece, body, 0) == 0) {
            delete piece;
            Delete(body);
            continue;
        }
        piece->m_flags.SetSubType(kSeparatedSolid);
        // CONVERT_TakeResult is called below with CONVERT_Draw alone, so the layer has to be set
        // here, and the work layer after it or it would be overwritten.
        piece->SetLayerId(solid->m_flags.layerId);
        if (fUseConstLayer != 0) CONVERT_ToWorkLayer(piece);
        // The piece is regenerated before CONVERT_TakeResult draws it.
        piece->Regen();
        CONVERT_TakeResult(solid, piece, CONVERT_Draw);
        ++made;
    }
    return made;
}

bool meshToSolid(EntData* mesh)
{
    SolidClass* solid = nullptr;
    const short ok = SOLIDU_MeshToSolid(mesh, &solid);
    if (ok == 0 || solid == nullptr) {
        // SOLIDU_MeshToSolid may report failure and still have set the pointer; deleting null does
        // nothing, so both cases end here.
        delete solid;
        return false;
    }
    mesh->DrawAllWindows(0);
    solid->SetLayerId(mesh->m_flags.layerId);
    if (fUseConstLayer != 0) CONVERT_ToWorkLayer(solid);
    CONVERT_TakeResult(mesh, solid, CONVERT_Draw);
    return true;
}

// Reads the isoline counts and the precise-facets setting from a solid or a surface. For any other
// entity it returns false and leaves the outputs untouched.
bool isoCounts(EntData* e, long* nu, long* nv, short* precise)
{
    if (e->m_flags.type == ENT_SOLID) {
        auto* s = static_cast<SolidClass*>(e);
        *nu = s->data.isoU;
        *nv = s->data.isoV;
        *precise = s->UsePreciseFacets();
        return true;
    }
    if (ASurfClass* s = SURF_Cast(e)) {
        *nu = s->Block().S3;
        *nv = s->Block().S4;
        *precise = s->UsePreciseFacets() ? 1 : 0;
        return true;
    }
    return false;
}

} // namespace

namespace convert {

// Measures how far the fourth corner lies from the plane of the first three. The bound grows with
// the longest side: a facet with a longest side of 200 may deviate twice as far as one of 100, so
// scaling a drawing does not change the answer.
bool flatQuad(const Pt3D& p, const Pt3D& q, const Pt3D& r, const Pt3D& s)
{
    const double longest = std::max({(q - p).length(), (r - q).length(), (s - r).length(), (p - s).length()});
    // Relative to the facet's size: an absolute bound would call nearly every
    // real quadrilateral bent.
    const double tolerance = kFlatQuadTolerance * longest;
    // The distance is signed, hence the test against both ends of the tolerance.
    const double d = V3DistPtPlane(s, p, q, r);
    return d >= -tolerance && d <= tolerance;
}

// Adds up to three sets of curves for one body: isolines, edges and silhouettes. The isolines are
// optional, and their failure does not stop the others; the result depends on GEI_QOZToCurves
// alone.
bool bodyToCurves(EntData* entity)
{
    long nu = 0, nv = 0;
    short precise = 0;
    if (!isoCounts(entity, &nu, &nv, &precise)) return false;
    const short mode = precise != 0 ? 2 : 1;
    // One nonzero count is enough to ask for isolines; with both at 0 the step is skipped.
    if (nu != 0 || nv != 0) {
        qozList iso;
        if (GEI_CalcIsoCurves(entity, nu, nv, &iso) != 0) AddList(entity, &iso);
    }
    // Silhouettes depend on the viewing direction, so the current view's eye and reference point
    // are passed. Without a view the direction runs along the z axis.
    Pt3D eye(0, 0, 1), reference(0, 0, 0);
    if (curview != nullptr) {
        eye = curview->data.eyePt;
        reference = curview->data.refPt;
    }
    qozList edges, silhouettes;
    if (GEI_QOZToCurves(entity, 1, static_cast<unsigned char>(mode), &eye, &reference, &edges, &silhouettes) == 0) {
        // Curves left in the lists by a failed call have not reached the document, so nobody else
        // would free them.
        for (qozList* l : {&edges, &silhouettes})
            for (long i = 0; i < l->Count(); ++i) delete static_cast<EntData*>(l->Data(i));
        return false;
    }
    AddList(entity, &edges);
    AddList(entity, &silhouettes);
    return true;
}

long _toFaces(const ConvertSources& sources, short deleteSources, short)
{
    return CONVERT_Each(sources, deleteSources, [](EntData* source) {
        if (source->m_flags.type == ENT_MESH) return meshToFaces(source) > 0;
        // The torus test has to come before the general solid test, since a torus is an ENT_SOLID
        // too and would otherwise go to GEI_ExplodeSolid.
        if (isTorus(source)) return torusToFaces(source);
        if (source->m_flags.type == ENT_SOLID || source->m_flags.type == ENT_FREEFORM_SURFACE)
            return GEI_ExplodeSolid(source, fUseConstLayer) != 0;
        return false;
    });
}

// With three solids, the first opens the dialog and then the question appears. Answer 1 sets
// bApplyValuesToAll, and solid_to_mesh meshes the other two with the stored gMeshValues; any other
// answer brings the dialog up for each of them. `asked` lives for one run, so the question comes
// once at most.
long _toMesh(const ConvertSources& sources, short deleteSources, short)
{
    bool asked = false;
    return CONVERT_Each(sources, deleteSources, [&](EntData* source) {
        bool done = false;
        if (source->m_flags.type == ENT_MESH) done = mesh_to_mesh(source);
        else if (source->m_flags.type == ENT_SOLID || source->m_flags.type == ENT_FREEFORM_SURFACE)
            done = solid_to_mesh(source, deleteSources);
        // Once, after the first that succeeds: the same values for the rest?
        if (done && !asked && sources.size() > 1) {
            asked = true;
            bApplyValuesToAll = SYS_AlertDialog(2, ISTR_Text(kUseForAll).c_str(), ISTR_Text(kTitle).c_str()) == 1;
        }
        return done;
    });
}

long _toSolid(const ConvertSources& sources, short deleteSources, short)
{
    return CONVERT_Each(sources, deleteSources, [](EntData* source) {
        if (source->m_flags.type == ENT_MESH) return meshToSolid(source);
        if (source->m_flags.type != ENT_SOLID) return false;
        // Three pieces return 3 and the source counts as converted. One piece returns 0: the user
        // is told and the solid stays. A failed split returns -1 and the solid stays without a
        // notice.
        const long pieces = separate(source);
        if (pieces == 0) SYS_AlertDialog(1, ISTR_Text(kOneLump).c_str(), ISTR_Text(kTitle).c_str());
        return pieces > 0;
    });
}

} // namespace convert

// Hands every entity of the list to the document. The list still holds the pointers afterwards, so
// a caller must not delete them.
void AddList(EntData* source, qozList* results)
{
    if (results == nullptr) return;
    for (long i = 0; i < results->Count(); ++i)
        CONVERT_TakeResult(source, static_cast<EntData*>(results->Data(i)), CONVERT_Standard);
}

bool solid_to_mesh(EntData* source, short deleteSources)
{
    if (source == nullptr) return false;
    // Once the values are shared, the dialog and its preview are skipped and gMeshValues is used
    // as the last accepted dialog left it.
    if (bApplyValuesToAll == 0) {
        // The user's facet edge setting is kept here and put back before the cancel test, so that
        // OK and Cancel both restore it.
        const bool facetEdges = RenderOptions != nullptr && RenderOptions->facetEdges;
        if (RenderOptions != nullptr) RenderOptions->facetEdges = true;
        SetDrawFacetsMode(0, source);
        short ok = 0;
        {
            // The inner block destroys the dialog before the preview it works on is ended.
            qozMeshParamsDlgC dialog(*source, 0, 1);
            ok = dialog.Manage();
            if (ok != 0) dialog.GetValues(gMeshValues);
        }
        if (RenderOptions != nullptr) RenderOptions->facetEdges = facetEdges;
        SetDrawFacetsMode(1, source);
        if (ok == 0) return false;
    }
    // Recorded before SOLIDU_CalcFacets, which changes the source's own facets even when the
    // source is kept.
    source->Undo(UNDO_MISC_DATA, 0);
    EntData* mesh = nullptr;
    if (SOLIDU_CalcFacets(source, gMeshValues, 0, 1) == 0 || SolidToFacets(source, &mesh) == 0 || mesh == nullptr) {
        // The new facets may already be in place when a later step fails, so the solid's display
        // facets are calculated again.
        if (source->m_flags.type == ENT_SOLID) static_cast<SolidClass*>(source)->CalcFacets();
        return false;
    }
    CONVERT_TakeResult(source, mesh, CONVERT_LayerPens | CONVERT_WorkOption | CONVERT_Draw);
    // The meshing replaced the solid's own display facets.
    if (deleteSources == 0 && source->m_flags.type == ENT_SOLID) static_cast<SolidClass*>(source)->CalcFacets();
    return true;
}

// Previews a single entity. A null entity is refused only at the start, because the restore works
// from the kept flags and never calls the test.
void SetDrawFacetsMode(short restore, EntData* entity)
{
    if (restore == 0 && entity == nullptr) return;
    SetDrawFacetsPreview(restore, [entity](EntData* e) { return e == entity; });
}

void SetDrawFacetsPreview(short restore, const std::function<bool(EntData*)>& shown)
{
    auto& kept = keptShown();
    if (restore == 0) {
        // Start and restore must come in pairs. A second start in between would keep the flags the
        // first one set, and the user's own would be lost.
        kept.clear();
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            kept.emplace_back(e, e->m_flags.shown);
            e->m_flags.shown = shown(e) ? 1 : 0;
        }
        if (RenderOptions != nullptr) {
            // A mode of 3 is kept and comes back at the end. If facets were already the mode,
            // nothing is kept, and the restore finds 0 and falls back to staticMode.
            if (RenderOptions->nowMode != kFacetsMode) keptNowMode() = RenderOptions->nowMode;
            RenderOptions->nowMode = kFacetsMode;
        }
    } else {
        for (const auto& [e, flag] : kept) e->m_flags.shown = flag;
        kept.clear();
        // The user's render-now mode comes back, which the settings keep
        // from one run to the next.
        if (RenderOptions != nullptr && RenderOptions->nowMode == kFacetsMode)
            RenderOptions->nowMode = keptNowMode() != 0 ? keptNowMode() : RenderOptions->staticMode;
        keptNowMode() = 0;
    }
    if (globals != nullptr && globals->curWindowId >= 0) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    if (curDrawView != nullptr && RenderOptions != nullptr) curDrawView->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
}

// Splits a mesh into meshes of one facet each. False means nothing was made, so CONVERT_Each
// neither counts nor disposes of the source.
bool mesh_to_mesh(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.type != ENT_MESH) return false;
    auto* mesh = static_cast<MeshClass*>(entity);
    const long facetCount = mesh->NumFacets(), vertexCount = mesh->NumVertices(), normalCount = mesh->NumNormals();
    // A mesh of at most one facet that has definition points offers nothing to split.
    if (facetCount <= 1 && mesh->GetNumDefPts() > 0) return false;
    const FacetStruct* facets = mesh->Facets();
    const DPt3D* vertices = mesh->Vertices();
    const DPt3D* normals = mesh->Normals();
    if (facets == nullptr || vertices == nullptr || facetCount <= 0) return false;
    const Pt3D up(0, 0, 1);
    long made = 0;
    for (long i = 0; i < facetCount; ++i) {
        DPt3D c[4];
        int n = 0;
        if (!corners(facets[i], vertices, vertexCount, c, &n)) continue;
        Pt3D nodes[4];
        for (int k = 0; k < n; ++k) nodes[k] = point(c[k]);
        auto* one = new (std::nothrow) MeshClass(nodes, n, &up);
        // Out of memory ends the loop, but the facets made so far stay and count.
        if (one == nullptr) break;
        const FacetStruct& f = facets[i];
        if (normals != nullptr && normalCount > 0 && f.nIndex[0] != -1 && one->Facets() != nullptr) {
            Pt3D taken[4];
            int k = 0;
            // Normals are taken up to the first missing or invalid index. The test of `k` stands
            // first so that the index array is not read past its fourth entry.
            while (k < 4 && f.nIndex[k] != -1 && f.nIndex[k] >= 0 && f.nIndex[k] < normalCount) {
                taken[k] = point(normals[f.nIndex[k]]);
                ++k;
            }
            if (k > 0 && one->AssignNormals(taken, k) != 0) {
                FacetStruct& g = one->Facets()[0];
                // The new mesh has its own normal array, so the indices are renumbered from 0.
                // Source indices (7, 9, -1, -1) on a triangle give k = 2 and become (0, 1, 0, -1):
                // a corner without a normal of its own uses the first, and the unused fourth slot
                // stays -1.
                for (int j = 0; j < 4; ++j) g.nIndex[j] = j < k ? j : (g.vIndex[j] == -1 ? -1 : 0);
            }
        }
        // Carried over so that the single facets keep the orientation setting of the mesh they
        // came from.
        one->Data().reversed = mesh->Data().reversed;
        CONVERT_TakeResult(mesh, one, CONVERT_LayerPens | CONVERT_WorkOption);
        ++made;
    }
    if (made == 0) return false;
    mesh->DrawAllWindows(0);
    // The facets are drawn with one redraw of the window, not one by one.
    if (ENT_Hooks().invalidRect != nullptr) ENT_Hooks().invalidRect(ENT_CurrentWindow(), 0, 0, -1, -1);
    return true;
}
