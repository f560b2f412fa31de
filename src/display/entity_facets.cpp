/*
 * Draws the shaded facets of one entity, either from flat triangle arrays kept with that entity or
 * straight from its face lists, and adds the group walks and the layer slide show. RND_EntFacets
 * chooses the path, and both paths reach the entity only through the slots of one shared hook
 * record. The cache path fills empty arrays on first use and then trusts them, so code that
 * changes an entity's facets must clear its cache or the old triangles go on being drawn. Colours
 * are set through a hook just before drawing, between a colour push and its pop.
 */
#include "display/entity_facets.h"

#include <cmath>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/memory_handles.h"
#include "base/qoz_list.h"
#include "display/sorted_facets.h"
#include "display/gl_drawing.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/layers.h"
#include "host/clock.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/dialog.h"

namespace {

// Modes that draw no facets: wireframe, hidden, hidden dimmed, 2-D list.
bool drawsNoFacets(short mode) { return mode == 1 || mode == 7 || mode == 8 || mode == 12; }
// Solids drawn as an earlier feature state.
constexpr short kFeatureStateMode = 16;
// Without a cache the facets are drawn face by face unless the machine has
// more than this many MiB.
constexpr unsigned long long kCacheMemoryMiB = 225;

// Tests each component alone instead of the length: (0.0000005, 0, 0) counts as zero, (0.00001, 0,
// 0) does not.
bool nearZero(const DPt3D& n)
{
    return std::fabs(n.x) < 0.000001f && std::fabs(n.y) < 0.000001f && std::fabs(n.z) < 0.000001f;
}

void append(std::vector<float>& to, const DPt3D& p)
{
    to.push_back(p.x);
    to.push_back(p.y);
    to.push_back(p.z);
}

// Appends one facet's triangles; false (nothing appended) when a vertex
// index lies outside the face's table. Colours, when given, are those of
// the face's vertices.
bool appendFacet(PerFaceInfo& face, const FacetStruct& f, FacetCache* cache, const RGB8* colours)
{
    const long nVerts = face.NumVertex(), nNorms = face.NumNormal();
    DPt3D* verts = face.Vertices();
    DPt3D* norms = face.Normals();
    // A fourth index of -1 marks a triangle. A -1 in one of the first three places is out of range
    // instead, and the loop below rejects the facet before anything is appended, so the arrays
    // stay in step.
    const int corners = f.vIndex[3] == -1 ? 3 : 4;
    for (int c = 0; c < corners; ++c)
        if (f.vIndex[c] < 0 || f.vIndex[c] >= nVerts) return false;
    const Pt3D a(verts[f.vIndex[0]]), b(verts[f.vIndex[1]]), c(verts[f.vIndex[2]]);
    // Taken from the first three corners only, so a bent quadrilateral gets the normal of its
    // first triangle at each corner that lacks its own.
    const DPt3D plane(((b - a) ^ (c - a)).normal());
    DPt3D cornerNormal[4];
    for (int k = 0; k < corners; ++k) {
        const int32_t ni = f.nIndex[k];
        if (ni < 0 || ni >= nNorms || norms == nullptr) {
            cornerNormal[k] = plane;
            continue;
        }
        // The repair goes into the face's table and not just into the copy, so other facets
        // sharing this normal find it already mended.
        if (nearZero(norms[ni])) norms[ni] = DPt3D(0.0f, 0.0f, 1.0f);
        cornerNormal[k] = norms[ni];
    }
    // A triangle uses the first three entries. A quadrilateral uses all six, so corners 0 and 2
    // are written twice, giving 6 vertices and 18 floats.
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < (corners == 3 ? 3 : 6); ++k) {
        append(cache->vertices, verts[f.vIndex[order[k]]]);
        append(cache->normals, cornerNormal[order[k]]);
        if (colours != nullptr) cache->colours.push_back(colours[f.vIndex[order[k]]]);
    }
    return true;
}

const RGB8* meshColours(EntData* ent, const FacetDrawHooks& h, long* count)
{
    *count = 0;
    // A slot that returns a pointer but leaves the count at 0 is treated as having no colours.
    const RGB8* colours = h.vertexColours != nullptr ? h.vertexColours(ent, count) : nullptr;
    return colours != nullptr && *count > 0 ? colours : nullptr;
}

long faceByFace(EntData* ent, short mode, short kind, const FacetDrawHooks& h)
{
    if (kind != kFacetSolid && kind != kFacetSurface && kind != kFacetMesh) return 0;
    // Must come before the face list is fetched, so that an entity without facets can gain them
    // first.
    if (kind != kFacetMesh && h.updateFacets != nullptr) h.updateFacets(ent);
    FaceListClass* faces = h.faceList != nullptr ? h.faceList(ent) : nullptr;
    if (faces == nullptr) return 0;
    // The render options' back-face switch.
    const short cull = kind == kFacetSolid && globals != nullptr && globals->cullBackFaces ? 1 : 0;
    if (kind == kFacetSolid && h.drawSolidFacets != nullptr) {
        // A solid shows its face colours, as from its cache.
        if (h.setColour != nullptr) h.setColour(mode, ent);
        h.drawSolidFacets(ent, mode, cull);
        long drawn = 0;
        for (long i = 0; i < faces->NumFaces(); ++i)
            if (const PerFaceInfo* face = faces->FaceAt(i)) drawn += face->NumFacets();
        return drawn;
    }
    long colourCount = 0;
    const RGB8* colours = kind == kFacetMesh ? meshColours(ent, h, &colourCount) : nullptr;
    long drawn = 0, offset = 0;
    for (long i = 0; i < faces->NumFaces(); ++i) {
        PerFaceInfo* face = faces->FaceAt(i);
        if (face == nullptr) continue;
        // Colours are numbered through the whole entity, so the offset also grows for a face
        // without facets. With faces of 4, 3 and 5 vertices, the third face starts at colour 7
        // even if the second has nothing to draw.
        const long first = offset;
        offset += face->NumVertex();
        if (face->NumFacets() == 0) continue;
        drawn += face->NumFacets();
        const short normalMode = h.normalMode != nullptr ? h.normalMode(ent) : 2;
        if (h.setColour != nullptr) h.setColour(mode, ent);
        // A mesh's colours are shown through the layer's colour-per-vertex
        // mode, when they reach every vertex of the face.
        RGB8* own = colours != nullptr && offset <= colourCount ? const_cast<RGB8*>(colours) + first : nullptr;
        // Colours are judged face by face here. With 7 colours for faces of 4, 3 and 5 vertices,
        // the first two faces are drawn coloured and the third in the plain mode, whereas the
        // cache would use no colours at all.
        SYS_DrawFacetPtr(face->Facets(), face->NumFacets(), face->Vertices(), face->NumVertex(), face->Normals(),
                         normalMode, nullptr, own != nullptr ? kColourPerVertexMode : mode, own, cull);
    }
    return drawn;
}

long fromCache(EntData* ent, short mode, short kind, FacetCache* cache, const FacetDrawHooks& h)
{
    if (kind != kFacetSolid && kind != kFacetSurface && kind != kFacetMesh) return 0;
    const short normalMode = h.normalMode != nullptr ? h.normalMode(ent) : 2;
    if (h.setColour != nullptr) h.setColour(mode, ent);
    if (kind != kFacetMesh && h.updateFacets != nullptr) h.updateFacets(ent);
    if (cache == nullptr) return 0;
    // An entity whose facets are all left out stays at length 0, so the build is tried again at
    // each draw.
    if (cache->Length() == 0) {
        long count = 0;
        const RGB8* colours = kind == kFacetMesh ? meshColours(ent, h, &count) : nullptr;
        RND_BuildFacetCache(h.faceList != nullptr ? h.faceList(ent) : nullptr, cache, colours, count);
    }
    if (cache->Length() == 0) return 0;
    // The cached normals are changed in place to suit the view of this draw. The check therefore
    // has to run at every draw, because a normal turned earlier may need turning back once the
    // view has moved.
    if (kind != kFacetSolid && normalMode == 3 && curview != nullptr) RND_FaceNormalsToViewer(cache, curview->data.viewNorm);
    // The render options' back-face switch.
    const short cull = kind == kFacetSolid && globals != nullptr && globals->cullBackFaces ? 1 : 0;
    if (kind == kFacetSolid) {
        if (h.drawSolidFacets != nullptr) h.drawSolidFacets(ent, mode, cull);
    } else {
        // A mesh's colours go with the cached triangles.
        const RGB8* colours = cache->colours.size() * 3 == cache->vertices.size() ? cache->colours.data() : nullptr;
        // Colours are passed only when there is one for each cached vertex: 27 floats need 9
        // colours. A cache built without colours holds 0 and passes null.
        SYS_DrawFacetBuffer(&cache->gl, cache->Length() / 3, cache->vertices.data(), cache->normals.data(), colours,
                            cull);
    }
    return cache->Length() / 9;
}

} // namespace

FacetDrawHooks& RND_FacetHooks()
{
    // A static inside the function is made on the first call, so slots can be installed from any
    // start-up code without depending on the order in which globals are constructed.
    static FacetDrawHooks hooks;
    return hooks;
}

long RND_BuildFacetCache(FaceListClass* faces, FacetCache* cache, const RGB8* colours, long count)
{
    if (cache == nullptr) return 0;
    cache->Clear();
    if (faces == nullptr) return 0;
    // Counting first lets the arrays be sized once. Facets rejected later only leave some of the
    // room unused.
    size_t floats = 0;
    for (long i = 0; i < faces->NumFaces(); ++i) {
        PerFaceInfo* face = faces->FaceAt(i);
        if (face == nullptr) continue;
        const FacetStruct* f = face->Facets();
        for (long k = 0; k < face->NumFacets(); ++k) floats += f[k].vIndex[3] == -1 ? 9 : 18;
    }
    cache->vertices.reserve(floats);
    cache->normals.reserve(floats);
    // Colours must reach every vertex of every face.
    long vertices = 0;
    for (long i = 0; i < faces->NumFaces(); ++i)
        if (PerFaceInfo* face = faces->FaceAt(i)) vertices += face->NumVertex();
    if (colours != nullptr && count >= vertices) cache->colours.reserve(floats / 3);
    else colours = nullptr;
    long offset = 0;
    for (long i = 0; i < faces->NumFaces(); ++i) {
        PerFaceInfo* face = faces->FaceAt(i);
        if (face == nullptr) continue;
        const long first = offset;
        offset += face->NumVertex();
        // The offset has already moved on, so a face without a vertex table still uses up its
        // share of the colours and the next face's colours stay aligned.
        if (face->Vertices() == nullptr) continue;
        const FacetStruct* f = face->Facets();
        const long before = cache->Length() / 3;
        for (long k = 0; k < face->NumFacets(); ++k)
            appendFacet(*face, f[k], cache, colours != nullptr ? colours + first : nullptr);
        // Faces that added nothing get no record, so a position in this list need not match the
        // face's index. A first face of one triangle and one quadrilateral is recorded as first 0,
        // count 9, and the next record starts at 9.
        if (cache->Length() / 3 > before)
            cache->faces.push_back(FacetCacheFace{i, face->faceId, before, cache->Length() / 3 - before});
    }
    return cache->Length();
}

void RND_FaceNormalsToViewer(FacetCache* cache, const Pt3D& viewDirection)
{
    if (cache == nullptr) return;
    const Pt3D t = viewDirection.normal();
    std::vector<float>& n = cache->normals;
    bool turned = false;
    for (size_t i = 0; i + 2 < n.size(); i += 3) {
        // With the direction (0, 0, -1), a normal (0, 0, -1) gives 1 and becomes (0, 0, 1). A
        // normal at right angles gives 0 and is left alone.
        if (n[i] * t.x + n[i + 1] * t.y + n[i + 2] * t.z > 0) {
            n[i] = -n[i];
            n[i + 1] = -n[i + 1];
            n[i + 2] = -n[i + 2];
            turned = true;
        }
    }
    // Dropping the buffer only after a change lets repeated draws from the same side reuse it.
    if (turned) cache->gl.Invalidate();
}

long RND_EntFacets(EntData* ent, short mode)
{
    if (mode == kFeatureStateMode) return 0;
    const FacetDrawHooks& h = RND_FacetHooks();
    const short kind = ent != nullptr && h.kind != nullptr ? h.kind(ent) : 0;
    FacetCache* cache = ent != nullptr && h.cache != nullptr ? h.cache(ent) : nullptr;
    // Every path from here must reach the pop below; a return added in between would leave the
    // colour stack one entry too deep.
    G2D_pushRGBcolor(nullptr);
    long drawn = 0;
    if (globals != nullptr && globals->in3DDraw && !drawsNoFacets(mode)) {
        // The free memory is asked only when facets are drawn: the question
        // reads a system file.
        const bool cached = (cache != nullptr && cache->Length() != 0) ||
                            (cache != nullptr && (SYS_CheckMem(nullptr) >> 20) > kCacheMemoryMiB);
        // A cache that is already filled is used however little memory is free; the limit only
        // decides whether an empty one is started. The shift drops fractions, so 225.9 MiB fails
        // the test and 226 passes.
        SYS_3DSetRenderMethod(mode);
        drawn = cached ? fromCache(ent, mode, kind, cache, h) : faceByFace(ent, mode, kind, h);
    }
    G2D_popRGBcolor();
    return drawn;
}

short RND_RenderFacetList(short) { return 0; }

void RND_UpdateSilhouettes()
{
    const FacetDrawHooks& h = RND_FacetHooks();
    if (h.silhouettesStale == nullptr || h.kind == nullptr || thelist == nullptr) return;
    // Only the active document is walked, since thelist follows the current window.
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* ent = e->Data();
        if (ent == nullptr || ent->m_flags.deleted != 0) continue;
        const short kind = h.kind(ent);
        if (kind == kFacetSolid || kind == kFacetSurface) h.silhouettesStale(ent);
    }
}

short group_AddPrintFacets(EntData* child, void* data)
{
    if (child == nullptr || data == nullptr || child->m_flags.deleted) return 1;
    // The cast cannot be checked, so the caller must pass a GroupPrintFacets as data.
    const GroupPrintFacets& d = *static_cast<const GroupPrintFacets*>(data);
    AddEntityFacets(child, d.colour, d.mode);
    return 1;
}

short group_AddFacets(EntData* child, void* list)
{
    if (child == nullptr || list == nullptr || child->m_flags.deleted) return 1;
    // The list's items are entity pointers, so Add is given the address of the pointer and not the
    // entity itself.
    static_cast<qozList*>(list)->Add(&child);
    return 1;
}

short DrawGroupWireframe(EntData* child, void*)
{
    if (child != nullptr && !child->m_flags.deleted) RND_DrawOneWireframeObject(child);
    return 1;
}

namespace {

// Prompt line kinds: 4 information, 5 the stored instruction again.
constexpr short kPromptInfo = 4;
constexpr short kPromptRestore = 5;
constexpr unsigned kSlideSeconds = 5;

unsigned seconds() { return host::ticks() / 60; }

// The layer after `from` in tree order, round again after the last, that
// has entities; LAYER_None when no layer has any.
uint16_t nextShown(uint16_t from)
{
    uint16_t id = from;
    // The bound ends the search when the walk never comes back to the starting layer, for instance
    // when it began from LAYER_None.
    for (long tries = 0; tries <= LAYER_MaxItems; ++tries) {
        id = layerlist->FindNext(id, LAYER_AnyType, 1, LAYER_None);
        if (id == LAYER_None) id = layerlist->FindFirst(LAYER_AnyType, 1, LAYER_None);
        if (id == LAYER_None) return LAYER_None;
        // Tested before the comparison with the start, so a layer that is the only one with
        // entities is returned again and the show stays on it.
        if (layerlist->HasEntities(id)) return id;
        if (id == from) return LAYER_None;
    }
    return LAYER_None;
}

} // namespace

void RND_SlideShow()
{
    if (layerlist == nullptr) return;
    DLGC_PromptMessage(kPromptInfo, 0, "Press mouse button to stop the slide show...");
    while (SYS_MouseStillDown()) SYS_Delay(1);
    short x = 0, y = 0, button = 0, window = -1;
    char key = 0;
    // The results of both reads are discarded; none of these variables is used afterwards.
    SYS_GetEvent(&x, &y, &key, &button, &window, 1);
    SYS_GetEvent(&x, &y, &key, &button, &window, 1);
    while (SYS_MouseStillDown()) SYS_Delay(1);

    uint16_t layer = layerlist->GetWork();
    if (layer == LAYER_None || !layerlist->HasEntities(layer)) layer = nextShown(layer);
    bool pressed = false;
    while (layer != LAYER_None && !pressed && NewOption == 0) {
        layerlist->IsolateLayer(layer, 1);
        const unsigned start = seconds();
        // Whole seconds are compared, so a layer stays for just over five to six seconds. Starting
        // at tick 300 (second 5), the loop runs until second 11 at tick 660, which is 360 ticks.
        // NewOption is looked at only between layers.
        while (seconds() - start <= kSlideSeconds && !pressed) {
            // A press anywhere ends the show, in a window or not.
            pressed = SYS_ButtonHit() != 0 || SYS_MouseDown() != 0;
            if (!pressed) SYS_Delay(1);
        }
        layer = nextShown(layer);
    }
    while (SYS_MouseStillDown()) SYS_Delay(1);
    DLGC_PromptMessage(kPromptRestore, 0, "");
}
