// The render-mode layer's hook table and the repaint mode it keeps.
#include "display/shaded_display.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "display/display_lights.h"
#include "display/drawing_windows.h"
#include "display/entity_facets.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/gl_internal.h"
#include "display/render_options.h"
#include "display/software_renderer.h"
#include "display/sorted_facets.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

// The repaint mode before the render options exist.
short gRepaintMode = 1;

} // namespace

// The table is a function-local static, built on the first call, so another file's static
// initialiser can use it too. Callers share the one instance: a hook set through this reference is
// seen by later callers.
ShadedDisplayHooks& RND_Hooks()
{
    static ShadedDisplayHooks hooks;
    return hooks;
}

// The render options' drawing mode is the repaint mode once they exist.
short RND_RepaintMode() { return RenderOptions != nullptr ? RenderOptions->drawMode : gRepaintMode; }

// Once the render options exist the mode is stored in a byte, so it must lie in 0 to 255. The
// fallback variable is then left alone and keeps its last value.
void RND_SetRepaintMode(short mode)
{
    if (RenderOptions != nullptr)
        RenderOptions->drawMode = static_cast<unsigned char>(mode);
    else
        gRepaintMode = mode;
}

// Does nothing until RND_InstallShadedDisplay has filled the hook; after that the call ends in
// RND_Dispatch.
void RND_rt(short mode)
{
    if (RND_Hooks().renderModes != nullptr) RND_Hooks().renderModes(mode);
}

namespace {

constexpr int kOldSymbolType = 6;

// Stops at the first index CheckRange refuses. The points go out one to a call, so none is passed
// as part of a longer run.
void drawPointsAlone(EntData* e)
{
    const long n = e->GetNumDefPts();
    for (long i = 0; i < n && e->CheckRange(i); ++i) {
        const Pt3D p = e->GetPts(i);
        SYS_Draw3D(&p, 1);
    }
}

// Trims refused points from the end only: with five points of which CheckRange refuses indices 3
// and 4, the result is 3. A refused point further down is not looked for. The result is 0 when
// none is left, and the caller then draws nothing.
long defPointCount(EntData* e)
{
    long n = e->GetNumDefPts();
    while (n > 0 && !e->CheckRange(n - 1)) --n;
    return n;
}

} // namespace

// A selected entity takes the selection colour in place of its own. A group draws nothing itself;
// its children are handed to DrawGroupWireframe. A type that no branch matches is passed over
// silently.
void RND_DrawOneWireframeObject(EntData* e)
{
    if (e == nullptr) return;
    const RGB8 colour = e->m_flags.selected ? PREFS_SelectColor() : e->Color();
    SYS_Set3DColor(&colour);
    const bool showPoints = (e->m_flags.displayFlags & DISPLAY_ShowPoints) != 0;
    const int type = static_cast<int>(e->m_flags.type);
    if (type == ENT_POINT || type == ENT_LINE) {
        if (const long n = defPointCount(e); n > 0) SYS_Draw3D(e->AccessPts(0), n);
        if (type == ENT_LINE && showPoints) drawPointsAlone(e);
    } else if (e->ClassType() == static_cast<EntType>(1) || e->ClassType() == static_cast<EntType>(7)) {
        if (e->NumDisplayPts() > 0 && e->DisplayPts() != nullptr) SYS_Draw3D(e->DisplayPts(), e->NumDisplayPts());
        if (showPoints) drawPointsAlone(e);
    } else if (type == ENT_TEXT || type == kOldSymbolType || type == ENT_DIMENSION) {
        // They draw themselves as in a wireframe repaint.
        const unsigned char saved = RenderOptions != nullptr ? RenderOptions->staticMode : 1;
        // The static mode is shared state, changed just for this one call. An early exit added
        // before the restore would leave the program in wireframe mode.
        if (RenderOptions != nullptr) RenderOptions->staticMode = 1;
        e->DrawAllWindows(1);
        if (RenderOptions != nullptr) RenderOptions->staticMode = saved;
    } else if (type == ENT_GROUP) {
        LINK_ForEachChild(e, LINK_GROUP, DrawGroupWireframe, nullptr);
    }
}

long entcnt = 10;

// Modes 1, 7 to 20 and 27 fall outside both ranges and give false, so the user preset mode does
// not count as shaded here.
bool RND_ModeIsShaded(unsigned char mode) { return (mode >= 2 && mode <= 6) || (mode >= 21 && mode <= 26); }

namespace {

constexpr short kHiddenMode = 7;
constexpr short kAnalysisMode = 9;
constexpr short kUserAbort = 333;

// Set by a hide and cleared by the show, so a show with no hide before it does nothing.
bool lastHided = false;
// The input windows of the design explorer and the trackball.
constexpr short kTrackballSlot = 12;
constexpr short kDesignExplorerSlot = 16;
// What the last hide put away.
std::vector<short> hiddenInputWindows;
// These pointers are not owned, and a dialog may be destroyed while it is hidden. They may only be
// compared with the live dialogs, not followed.
std::vector<const qozDialog*> hiddenDialogs;

bool newOption() { return VIEW_Hooks().newOption != nullptr && VIEW_Hooks().newOption(); }

bool vectorOutput() { return globals != nullptr && (globals->epsOutput != 0 || globals->printing != 0); }

// Zero means the entity has no facets to draw: it is null, or the kind hook is not set. The
// callers use this as their filter, so without the hook no facets are drawn.
short facetKind(EntData* e)
{
    const FacetDrawHooks& h = RND_FacetHooks();
    return h.kind != nullptr && e != nullptr ? h.kind(e) : 0;
}

FaceListClass* facetsOf(EntData* e)
{
    const FacetDrawHooks& h = RND_FacetHooks();
    return facetKind(e) != 0 && h.faceList != nullptr ? h.faceList(e) : nullptr;
}

long facetTotal(FaceListClass* faces)
{
    long n = 0;
    for (long i = 0; faces != nullptr && i < faces->NumFaces(); ++i)
        if (const PerFaceInfo* f = faces->FaceAt(i)) n += f->NumFacets();
    return n;
}

// Shown, live, free and on a visible layer.
bool passes(const EntData* e)
{
    // Without a layer list an entity is treated as being on a visible layer.
    return e != nullptr && e->m_flags.deleted == 0 && e->m_flags.ownerKind == 0 && e->m_flags.shown != 0 &&
           (layerlist == nullptr || layerlist->IsVisible(e->LayerId()));
}

RGB8 background()
{
    return PREFS_Background();
}

// The layer's own colour when it uses one.
bool layerColour(const EntData* e, RGB8* colour)
{
    // A false result means the caller must use a colour of its own; both callers fall back to the
    // entity's or face's colour.
    return layerlist != nullptr && layerlist->IsUseColor(e->LayerId()) && layerlist->GetColor(e->LayerId(), *colour);
}

RGB8 halved(RGB8 c) { return RGB8{uint8_t(c.red >> 1), uint8_t(c.green >> 1), uint8_t(c.blue >> 1)}; }

// Only exact black and exact white are replaced, as light and shade would hardly show on them. The
// callers halve first, so a selected white entity becomes 127, 127, 127 and stays so, while a
// selected 1, 1, 1 becomes black and then 120 grey.
RGB8 greys(RGB8 c)
{
    if (c == RGB8{0, 0, 0}) return RGB8{120, 120, 120};
    if (c == RGB8{255, 255, 255}) return RGB8{150, 150, 150};
    return c;
}

// Draws the faces of an entity's facet list, with per-vertex colours (one
// a vertex of the faces in order) when given.
void drawFaces(FaceListClass* faces, short normalMode, short mode, const RGB8* colours, long colourCount, short cull)
{
    long offset = 0;
    for (long i = 0; i < faces->NumFaces(); ++i) {
        PerFaceInfo* f = faces->FaceAt(i);
        if (f == nullptr) continue;
        RGB8* own = nullptr;
        if (colours != nullptr) {
            // The colours form one flat array across the faces. With faces of 4 and 6 vertices the
            // second uses entries 4 to 9; if only 8 colours were given, drawing stops before that
            // face instead of reading past the end.
            if (offset + f->NumVertex() > colourCount) return;
            own = const_cast<RGB8*>(colours + offset);
        }
        SYS_DrawFacetPtr(f->Facets(), f->NumFacets(), f->Vertices(), f->NumVertex(), f->Normals(), normalMode,
                         nullptr, own != nullptr ? kColourPerVertexMode : mode, own, cull);
        offset += f->NumVertex();
    }
}

// The merged vertices of the faces in order.
std::vector<DPt3D> facetVertices(FaceListClass* faces)
{
    std::vector<DPt3D> out;
    for (long i = 0; faces != nullptr && i < faces->NumFaces(); ++i)
        if (const PerFaceInfo* f = faces->FaceAt(i); f != nullptr && f->Vertices() != nullptr)
            out.insert(out.end(), f->Vertices(), f->Vertices() + f->NumVertex());
    return out;
}

void addEntity(EntData* e, short mode, qozList& list)
{
    const short kind = facetKind(e);
    if (kind == 0) return;
    if (RND_FacetHooks().updateFacets != nullptr && kind != kFacetMesh) UpdateFacets(e);
    FaceListClass* faces = facetsOf(e);
    // An entity that still has no facets after the update is left out, so the drawing loop does
    // not meet it.
    if (facetTotal(faces) == 0) return;
    if (mode == kAnalysisMode && (kind == kFacetSolid || kind == kFacetSurface)) {
        std::vector<DPt3D> v = facetVertices(faces);
        RND_CurvatureEnt(static_cast<long>(v.size()), v.data(), e);
    }
    // The list holds elements of pointer size, so the address of the pointer is passed. It refers
    // to the entity without owning it, and the entity must live until the pass has drawn the list.
    list.Add(&e);
}

} // namespace

namespace {

void dispatch(short mode);

} // namespace

// What the passes redraw on the way (the prompt line's messages among them)
// keeps the mode of the repaint under way.
void RND_Dispatch(short mode)
{
    const short repaintMode = RND_RepaintMode();
    dispatch(mode);
    RND_SetRepaintMode(repaintMode);
}

namespace {

void dispatch(short mode)
{
    // With the new option on, modes 33 and 34 are dropped before any route is chosen, for vector
    // output as well.
    if (newOption() && (mode == 33 || mode == 34)) return;
    if (vectorOutput()) {
        if (mode == 7 || mode == 8) HIDDEN_Lines(mode);
        else RND_PaintSortedFacets(mode);
        return;
    }
    const bool meshModes = mode == 2 || mode == 3 || mode == 4 || mode == kAnalysisMode;
    // Everything but the mesh modes comes here even when OpenGL is available. Modes 2 to 6 share
    // one scan with argument 5, and a mode that no branch names, such as 1, draws nothing. Without
    // OpenGL that also holds for the analysis mode.
    if (globals == nullptr || globals->gl3DAvailable == 0 || !meshModes) {
        if (mode >= 2 && mode <= 6) RND_ScanModel(5);
        else if (mode == 33 || mode == 34) RND_ScanModel(mode);
        else if (mode == 7 || mode == 8) HIDDEN_Lines(mode);
        return;
    }
    // Facets are built before any drawing starts, so a user abort leaves here with no 3-D pass
    // begun.
    if (!RND_AllocateMesh()) return;
    SYS_3DSetRenderMethod(mode);
    RND_3DLib(mode);
    // The analysis pass runs inside the repaint's own 3-D pass, which stays
    // open after it.
    const uint8_t open = globals->in3DDraw;
    // The flag is read after RND_3DLib, which clears it at the end of its own pass for modes 2 to
    // 4. In the analysis mode it still has the caller's value, so the old value is put back rather
    // than a plain 0.
    globals->in3DDraw = 1;
    SYS_3DRepaint(3, curview, mode);
    globals->in3DDraw = open;
}

} // namespace

// Returns false only on a user abort; an empty or null list counts as success. Facets built before
// the abort are kept, so the next repaint need not build them again.
bool RND_AllocateMesh()
{
    if (thelist == nullptr) return true;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (!passes(e)) continue;
        const short kind = facetKind(e);
        if (kind == kFacetSolid || kind == kFacetSurface) UpdateFacets(e);
        if (globals != nullptr && globals->errorCode == kUserAbort) {
            // The abort is used up here. If the code stayed set, the next repaint would stop at
            // its first entity.
            globals->errorCode = 0;
            return false;
        }
    }
    return true;
}

void RND_3DLib(short mode)
{
    if (thelist == nullptr || globals == nullptr) return;
    // Sized from the count of the previous pass, kept in entcnt. The floor of 1 keeps the size
    // positive after a pass that found nothing.
    qozList list(sizeof(EntData*), std::max(entcnt, 1L));
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (!passes(e)) continue;
        if (e->m_flags.IsType(ENT_GROUP)) LINK_ForEachChild(e, LINK_GROUP, group_AddFacets, &list);
        else addEntity(e, mode, list);
    }
    entcnt = std::max(list.Count(), 1L);
    long total = 0;
    // The analysis mode draws into a pass that is already open, so it must return before the calls
    // that begin and end one.
    if (mode == kAnalysisMode) {
        RND_Facets(&list, &total, kAnalysisMode);
        return;
    }
    // When the pass cannot begin, the flag has not been set and the closing call is not made. Keep
    // this test ahead of both.
    if (SYS_3DRepaint(1, curview, mode) == 0) return;
    // RND_SetWireDepth returns 0 without an offset while this flag is 0, so it is set before the
    // axis, triad and wires are drawn.
    globals->in3DDraw = 1;
    if (PREFS_ShowAxis() && curview != nullptr) curview->DrawAxis(1);
    if (PREFS_ShowTriad() && curview != nullptr) curview->DrawTriad(1, -1, -1);
    RND_Facets(&list, &total, mode);
    // Walks the whole entity list again, not the collected one, because points, lines and text
    // have no facets and would be missed.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (EntData* e = el->Data(); passes(e)) RND_DrawOneWireframeObject(e);
    SYS_3DRepaint(2, curview, mode);
    globals->in3DDraw = 0;
}

// The total is set to 0 before the entity list is tested, so a null list still gives a valid
// result. Entities without analysis data add nothing to it.
void RND_Facets(qozList* entities, long* facetTotalOut, short mode)
{
    if (facetTotalOut == nullptr) return;
    *facetTotalOut = 0;
    SYS_3DSetRenderMethod(5);
    if (entities == nullptr) return;
    EntData** e = static_cast<EntData**>(entities->GetBasePtr());
    for (long i = 0; e != nullptr && i < entities->Count(); ++i) *facetTotalOut += oldRND_EntFacets(e[i], mode);
}

Pt3D RND_GetDepth(short kind, ExtentStruct*)
{
    if (curview == nullptr) return Pt3D();
    Pt3D eye, ref;
    double nearDist = 0, farDist = 0;
    VIEW_GetEyePtAndLimits(curview, eye, ref, nearDist, farDist, 0, curview->Perspective() ? 1 : 0);
    const ViewData& v = curview->data;
    double g = 0.0035 * (v.viewMax.x - v.viewMin.x);
    const double span = std::fabs(farDist - nearDist);
    // Keeps the offset within a shallow view. A view 1000 wide gives 3.5, but with near and far
    // only 2 apart it becomes 0.6.
    if (g > span) g = 0.3 * span;
    // The offset is g model units towards the eye, whatever the eye's
    // distance: scaled by that distance it would throw the wires far out of
    // the view's depth range, and they would not show at all.
    Pt3D toEye = eye - ref;
    const double length = toEye.length();
    // When the eye and the reference point coincide there is no direction; the zero vector is kept
    // and the offset is zero, with no division by zero.
    if (length > 0) toEye = Pt3D(toEye.x / length, toEye.y / length, toEye.z / length);
    // Kinds 0 and 2 move towards the eye, the others away from it. With g at 3.5, kinds 0 to 3
    // give 3.5, -3.5, 4.2 and -4.2.
    const double scale = kind == 0 ? g : kind == 1 ? -g : kind == 2 ? 1.2 * g : -1.2 * g;
    return Pt3D(toEye.x * scale, toEye.y * scale, toEye.z * scale);
}

short RND_SetWireDepth(short kind, short mode, ExtentStruct* extents, bool apply)
{
    if (kind == 4) kind = 2;
    else if (kind == 5) kind = 3;
    if (globals == nullptr || globals->in3DDraw == 0) return 0;
    // These modes get no offset but still return 1. The result therefore tells that a 3-D pass is
    // open, not that the depth was changed.
    if (mode == 1 || mode == 7 || mode == 8 || mode == 12) return 1;
    SYS_3DSetWireframeDepth(0, RND_GetDepth(kind, extents), apply);
    if (kind == 0 || kind == 3) SYS_3DSetRenderMethod(1);
    return 1;
}

// On false the caller's colour is left unwritten. Otherwise a layer colour comes before the
// entity's own, and a selection halves whichever was taken. In hidden mode the background colour
// replaces them, so faces merge into the page.
bool RND_ShadingColour(short mode, EntData* entity, RGB8* colour)
{
    if (entity == nullptr || mode == kAnalysisMode) return false;
    RGB8 c;
    if (mode == kHiddenMode) {
        c = background();
    } else {
        if (!layerColour(entity, &c)) c = entity->Color();
        if (entity->m_flags.selected != 0) c = halved(c);
        c = greys(c);
    }
    *colour = c;
    return true;
}

void RND_SetColor(short mode, long, EntData* entity)
{
    RGB8 c;
    if (!RND_ShadingColour(mode, entity, &c)) return;
    G2D_setRGBcolor(c);
    SYS_Set3DColor(&c);
}

namespace {

// A solid face's colour in the mode (not the analysis mode).
RGB8 solidFaceColour(EntData* solid, long faceId, short mode)
{
    const FacetDrawHooks& h = RND_FacetHooks();
    RGB8 c = solid->Color();
    if (h.faceColour != nullptr) h.faceColour(solid, faceId, &c);
    RGB8 layer;
    if (mode == kHiddenMode) c = background();
    else if (layerColour(solid, &layer)) c = layer;
    else if (solid->m_flags.selected != 0) c = halved(c);
    if (mode != kHiddenMode) c = greys(c);
    return c;
}

// Draws the solid from its triangle cache, face by face in the face
// colours, in modes the cache draws as the facets are (smooth, with the
// corner normals); false when it cannot.
bool solidFromCache(EntData* solid, FaceListClass* faces, short mode, short cull)
{
    if (mode == 2 || mode == kHiddenMode || mode == kAnalysisMode) return false;
    const FacetDrawHooks& h = RND_FacetHooks();
    FacetCache* cache = h.cache != nullptr ? h.cache(solid) : nullptr;
    if (cache == nullptr || cache->Length() == 0 || cache->faces.empty()) return false;
    std::vector<FacetColourRun> runs;
    runs.reserve(cache->faces.size());
    for (const FacetCacheFace& face : cache->faces) {
        // The index is checked before anything is drawn, so on false the caller can still draw the
        // whole solid from its facet lists without doubling a face.
        if (face.index < 0 || face.index >= faces->NumFaces()) return false;
        // A run is extended only when the next face starts exactly where it ends: a face at 0 with
        // count 30 and one at 30 with count 12, of equal colour, make a single run of 42.
        const RGB8 c = solidFaceColour(solid, face.faceId, mode);
        // Neighbouring faces of one colour are one run.
        if (!runs.empty() && runs.back().colour == c && runs.back().first + runs.back().count == face.first)
            runs.back().count += face.count;
        else
            runs.push_back(FacetColourRun{face.first, face.count, c});
    }
    SYS_DrawFacetBuffer(&cache->gl, cache->Length() / 3, cache->vertices.data(), cache->normals.data(), nullptr, cull,
                        runs.data(), static_cast<long>(runs.size()));
    return true;
}

} // namespace

void RND_DrawSolidFacets(EntData* solid, short mode, short cull)
{
    FaceListClass* faces = facetsOf(solid);
    if (faces == nullptr) return;
    if (solidFromCache(solid, faces, mode, cull)) return;
    const short normalMode = SetNormalMode(solid);
    for (long i = 0; i < faces->NumFaces(); ++i) {
        PerFaceInfo* f = faces->FaceAt(i);
        if (f == nullptr) continue;
        // In the analysis mode the current colour is left as the caller set it.
        if (mode != kAnalysisMode) {
            const RGB8 c = solidFaceColour(solid, f->faceId, mode);
            SYS_Set3DColor(&c);
        }
        SYS_DrawFacetPtr(f->Facets(), f->NumFacets(), f->Vertices(), f->NumVertex(), f->Normals(), normalMode,
                         nullptr, mode, nullptr, cull);
    }
}

short SetNormalMode(EntData* entity)
{
    const short kind = facetKind(entity);
    const bool flip = RenderOptions != nullptr && RenderOptions->flipNormals;
    // The flip option acts on surfaces and meshes only; a solid gets 2 whatever the option says.
    return (kind == kFacetSurface || kind == kFacetMesh) && flip ? 3 : 2;
}

void UpdateFacets(EntData* entity)
{
    const short kind = facetKind(entity);
    if (kind != kFacetSolid && kind != kFacetSurface) return;
    // Existing facets are kept as they are, even if the tolerance has changed since. To have them
    // rebuilt, clear them first.
    if (facetTotal(facetsOf(entity)) > 0) return;
    if (RND_FacetHooks().updateFacets != nullptr) RND_FacetHooks().updateFacets(entity);
}

long oldRND_EntFacets(EntData* entity, short mode)
{
    const short kind = facetKind(entity);
    if (kind != kFacetSolid && kind != kFacetSurface) return 0;
    SurfAnalData* data = RND_AnalysisHooks().analysisData != nullptr ? RND_AnalysisHooks().analysisData(entity) : nullptr;
    if (data == nullptr) return 0;
    long curvatureCount = 0, draftCount = 0;
    const RGB8* curvature = data->switches[kAnalCurvatureLayer]
                                ? RND_AnalysisLayerColours(entity, kAnalCurvatureLayer, &curvatureCount)
                                : nullptr;
    const RGB8* draft =
        data->switches[kAnalDraftLayer] ? RND_AnalysisLayerColours(entity, kAnalDraftLayer, &draftCount) : nullptr;

    UpdateFacets(entity);
    FaceListClass* faces = facetsOf(entity);
    const long count = facetTotal(faces);
    if (count == 0) return 0;
    short normalMode = RenderOptions != nullptr && RenderOptions->flipNormals ? 3 : 2;
    if (kind == kFacetSolid) normalMode = 1;
    // Back faces are culled for solids only; the back of an open surface can be in view.
    const short cull = kind == kFacetSolid && globals != nullptr ? globals->cullBackFaces : 0;
    RND_SetColor(mode, 0, entity);

    const bool gl = SYS_3DReady();
    if (gl) {
        glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
        // The layers redraw the same triangles, so fragments at equal depth must pass. The
        // negative offset also pulls them slightly towards the viewer, which keeps them from
        // flickering against the surface below.
        glDepthFunc(GL_LEQUAL);
        glPolygonOffset(-1, 0);
        glEnable(GL_POLYGON_OFFSET_FILL);
    }
    // Environment map, curvature, draft angle, in drawing order.
    const int order[3] = {kAnalEnvMapLayer, kAnalCurvatureLayer, kAnalDraftLayer};
    double opacity[3], alpha[3];
    // Percentages become fractions, so 50 gives 0.5, and a layer that is switched off counts as 0.
    // The array follows the drawing order, which the alpha indices below rely on.
    for (int k = 0; k < 3; ++k) opacity[k] = data->switches[order[k]] ? data->values[order[k]] / 100.0 : 0.0;
    RND_CalcValues(opacity, alpha, 3);

    const uint8_t savedAlpha = gl_layer::AlphaValue;
    AlphaValueEM = static_cast<uint8_t>(std::clamp(255.0 * alpha[0], 0.0, 255.0));
    if (data->switches[kAnalEnvMapLayer]) {
        EnableEnvironmentMap2();
        if (kind == kFacetSolid) RND_DrawSolidFacets(entity, mode, cull);
        else drawFaces(faces, normalMode, mode, nullptr, 0, cull);
        DisableEnvironmentMap2();
    }
    if (gl) {
        // Blending starts after the environment map, so curvature and then draft colours are laid
        // over what is already there. A change of order would change the picture.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl_layer::AlphaValue = static_cast<uint8_t>(std::clamp(255.0 * alpha[1], 0.0, 255.0));
    if (curvature != nullptr) drawFaces(faces, normalMode, mode, curvature, curvatureCount, cull);
    gl_layer::AlphaValue = static_cast<uint8_t>(std::clamp(255.0 * alpha[2], 0.0, 255.0));
    if (draft != nullptr) drawFaces(faces, normalMode, mode, draft, draftCount, cull);

    // The attribute groups pushed above cover the depth test and blending, but not this switch, so
    // it has to be turned off by hand.
    if (gl) glDisable(GL_POLYGON_OFFSET_FILL);
    gl_layer::AlphaValue = savedAlpha;
    if (gl) glPopAttrib();
    return count;
}

void AdjustFacets()
{
    if (globals == nullptr || thelist == nullptr) return;
    globals->kernelAbortCode = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr && globals->kernelAbortCode == 0; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !e->CheckFlags() || e->m_flags.selected == 0) continue;
        const short kind = facetKind(e);
        if (kind != kFacetSolid && kind != kFacetSurface) continue;
        // The box starts inside out. If GetExtents finds nothing, hi stays below lo and the
        // diagonal is taken as 0.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        e->GetExtents(2, &lo, &hi);
        const double diagonal = hi.x >= lo.x ? (hi - lo).length() : 0;
        // A larger divisor gives a finer mesh. For a diagonal of 90 the length setting is 9 by
        // default, 4.5 at resolution 5 and 2 at resolution 4.
        double normalTolerance = 12, divisor = 10;
        if (e->m_flags.resolution == 4) normalTolerance = 5, divisor = 45;
        else if (e->m_flags.resolution == 5) normalTolerance = 7, divisor = 20;
        double settings[5] = {6.0, 0, normalTolerance, diagonal / divisor, 0};
        long nodes = 0;
        GEI_EntityMesh(e, settings, 0, 2, &nodes);
        // An aborted mesh may be incomplete, so its facet data is cleared; the loop condition then
        // ends the run.
        if (globals->kernelAbortCode != 0 && ENT_Hooks().clearFacetData != nullptr) ENT_Hooks().clearFacetData(e);
    }
}

void HideAllWindows(short hide, short alsoTrackball)
{
    const WindowHooks& w = WINDOW_Hooks();
    if (hide != 0) {
        lastHided = true;
        if (w.popupDisplay != nullptr) w.popupDisplay(-1, -1, -1, 7);
        // The input windows hidden now are shown again afterwards.
        hiddenInputWindows.clear();
        // Slot 0 stands for no window and gives id -1, so the trackball is skipped unless it was
        // asked for.
        for (short slot : {kDesignExplorerSlot, alsoTrackball != 0 ? kTrackballSlot : short(0)}) {
            const short id = slot != 0 && globals != nullptr ? globals->FindSysWinId(slot) : -1;
            if (id < 0) continue;
            // A window the user had closed stays closed after the show.
            long window = 0;
            if (SYS_GetOSWinId(id, window) == 0 || window == 0 || !reinterpret_cast<WindowRef>(window)->visible())
                continue;
            WINDOW_SetCurrentWindow(id, 4);
            hiddenInputWindows.push_back(id);
        }
        hiddenDialogs.clear();
        qozList& live = DLGC_ActiveDialogList();
        for (long i = 0; i < live.Count(); ++i) {
            auto* d = static_cast<qozDialog*>(live.Data(i));
            // Modal dialogs stay up, and dialogs already invisible are not recorded, so the show
            // does not open them.
            if (d == nullptr || d->IsModal() || !d->IsManaged() || !d->IsVisible()) continue;
            d->Show(0);
            hiddenDialogs.push_back(d);
        }
    } else if (lastHided) {
        WINDOW_DrawAllWindows(1);
        for (short id : hiddenInputWindows) WINDOW_SetCurrentWindow(id, 2);
        hiddenInputWindows.clear();
        // Only the dialogs still alive.
        qozList& live = DLGC_ActiveDialogList();
        for (long i = 0; i < live.Count(); ++i) {
            auto* d = static_cast<qozDialog*>(live.Data(i));
            if (d != nullptr && std::find(hiddenDialogs.begin(), hiddenDialogs.end(), d) != hiddenDialogs.end())
                d->Show(1);
        }
        hiddenDialogs.clear();
        lastHided = false;
    }
}

short RND_3DMFWrite(short, FileNameSpec*) { return 0; }

void RND_InstallShadedDisplay()
{
    RND_Hooks().renderModes = RND_Dispatch;
    RND_Hooks().setWireDepth = [](short how, short mode) { RND_SetWireDepth(how, mode, nullptr, true); };
    VIEW_Hooks().setWireDepth = [](short on, EntData* entity) {
        RND_SetWireDepth(on, RND_RepaintMode(), nullptr, true);
        (void)entity;
    };
    FacetDrawHooks& f = RND_FacetHooks();
    f.setColour = [](short mode, EntData* e) { RND_SetColor(mode, 0, e); };
    f.normalMode = SetNormalMode;
    f.drawSolidFacets = RND_DrawSolidFacets;
    SYS_3DFrameHooks().setLights = DSP_SetDisplayLights;
}
