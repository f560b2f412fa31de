/*
 * Turns shaded entities into a list of small flat triangles and paints them from the farthest to
 * the nearest, so that nearer ones cover those behind. AddEntityFacets walks an entity's faces and
 * sends the usable facets through AddFacet3 and AddOneFacet, which find the normal, go to view
 * coordinates, clip to the view box and split long sides before the result is stored. The list is
 * one static object that every start empties, so it has to be started, filled, sorted and read
 * before another build begins. RENDER_SortFacets leaves it in place for its caller, while
 * RND_PaintSortedFacets frees it after painting.
 */
#include "display/sorted_facets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/globals.h"
#include "base/math/facet.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "display/display_lights.h"
#include "display/drawing_outputs.h"
#include "display/entity_facets.h"
#include "display/texture_shading.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "platform/g2d.h"

namespace {

// Gouraud w/Edges and Phong w/Edges.
bool drawsEdges(short mode) { return mode == 4 || mode == 6; }

constexpr double kTiny = 1e-6;
// A side longer than this share of the box width is split.
constexpr double kSplitShare = 0.05;

// True only when all three normals have a positive component along viewNorm, which points away
// from the viewer. A missing normal or an index out of range answers false, so a facet that cannot
// be judged is kept. For a quadrilateral the fourth corner's normal is not looked at.
bool facesAway(const PerFaceInfo& face, const FacetStruct& f)
{
    if (curview == nullptr || face.Normals() == nullptr) return false;
    const Pt3D& n = curview->data.viewNorm;
    for (int k = 0; k < 3; ++k) {
        const int32_t i = f.nIndex[k];
        if (i < 0 || i >= face.NumNormal()) return false;
        const DPt3D& m = face.Normals()[i];
        if (m.x * n.x + m.y * n.y + m.z * n.z <= 0) return false;
    }
    return true;
}

// Room for one more entry: the capacity doubles (a capacity of 0 or less
// first becomes the count, never less than 1). False when it cannot grow.
bool makeRoom(SortedFacetList& l)
{
    if (l.count < l.capacity && l.facets != nullptr) return true;
    long cap = l.capacity > 0 ? l.capacity : std::max(l.count, 1L);
    // A full list of 4 grows to 8. The old array is released only after the new one is filled, so
    // a failed allocation leaves the list as it was.
    if (l.facets != nullptr && l.count >= cap) cap *= 2;
    if (cap <= l.count) cap = l.count + 1;
    TriFacet* grown = new (std::nothrow) TriFacet[static_cast<size_t>(cap)];
    if (grown == nullptr) return false;
    if (l.facets != nullptr) std::copy(l.facets, l.facets + l.count, grown);
    delete[] l.facets;
    l.facets = grown;
    l.capacity = cap;
    return true;
}

bool insideBox(const Pt3D& p, const ViewData& v)
{
    return p.x >= v.viewMin.x && p.x <= v.viewMax.x && p.y >= v.viewMin.y && p.y <= v.viewMax.y;
}

void store(const Pt3D* p, const DPt3D& normal, RGB8 colour, short edges)
{
    SortedFacetList& l = RND_SortedFacets();
    // Without memory the triangle is dropped and the entries already stored stay usable.
    if (!makeRoom(l)) return;
    TriFacet& t = l.facets[l.count++];
    for (int k = 0; k < 3; ++k) {
        t.vertices[k][0] = p[k].x;
        t.vertices[k][1] = p[k].y;
    }
    t.depth = (p[0].z + p[1].z + p[2].z) / 3;
    t.normal = normal;
    t.colour = colour;
    t.edges = edges;
}

Pt3D mid(const Pt3D& a, const Pt3D& b) { return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }

// A view-space triangle that lies within the box: dropped when degenerate,
// split while a side is long, else stored.
void addInside(const Pt3D* p, const DPt3D& normal, RGB8 colour, short edges, double limit)
{
    Pt3D tri[3] = {p[0], p[1], p[2]};
    const double a = (p[1] - p[0]).length(), b = (p[2] - p[1]).length(), c = (p[0] - p[2]).length();
    if (GEOMU_TriArea(tri) < kTiny || a < kTiny || b < kTiny || c < kTiny) return;
    // Each triangle is sorted by one mean depth, so smaller pieces order better against their
    // neighbours. The four pieces have sides half as long as the parent's, which ends the
    // recursion: with a limit of 5, a longest side of 12 becomes 6, then 3, giving 16 triangles.
    if (a > limit || b > limit || c > limit) {
        const Pt3D m01 = mid(p[0], p[1]), m12 = mid(p[1], p[2]), m20 = mid(p[2], p[0]);
        const Pt3D parts[4][3] = {{p[0], m01, m20}, {m01, p[1], m12}, {m12, p[2], m20}, {m01, m12, m20}};
        for (const auto& part : parts) addInside(part, normal, colour, edges, limit);
        return;
    }
    store(p, normal, colour, edges);
}

// Clips a convex polygon (x, y, z) to one side of an axis-aligned line:
// keep the points whose coordinate `axis` times `sign` is at most `bound`.
std::vector<Pt3D> clipSide(const std::vector<Pt3D>& in, int axis, double sign, double bound)
{
    std::vector<Pt3D> out;
    const size_t n = in.size();
    // Positive means outside. For the left border sign is -1 and bound is -viewMin.x: with
    // viewMin.x = -10, a point at x = -12 gives 12 - 10 = 2 and is cut off.
    auto value = [&](const Pt3D& q) { return sign * (axis == 0 ? q.x : q.y) - bound; };
    for (size_t i = 0; i < n; ++i) {
        const Pt3D& a = in[i];
        const Pt3D& b = in[(i + 1) % n];
        const double va = value(a), vb = value(b);
        if (va <= 0) out.push_back(a);
        // Only a strict change of sign makes a new point, so a corner exactly on the line is not
        // added twice and the divisor cannot be zero. va = -2 and vb = 6 give t = 0.25.
        if ((va < 0 && vb > 0) || (va > 0 && vb < 0)) {
            const double t = va / (va - vb);
            out.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
        }
    }
    return out;
}

// A view-space triangle clipped to the box: the part inside, as a fan of
// triangles whose corners are kept on the box.
void addClipped(const Pt3D* p, const DPt3D& normal, RGB8 colour, short edges)
{
    const ViewData& v = curview->data;
    const double limit = kSplitShare * (v.viewMax.x - v.viewMin.x);
    if (insideBox(p[0], v) && insideBox(p[1], v) && insideBox(p[2], v)) {
        addInside(p, normal, colour, edges, limit);
        return;
    }
    std::vector<Pt3D> poly{p[0], p[1], p[2]};
    poly = clipSide(poly, 0, -1, -v.viewMin.x);
    poly = clipSide(poly, 0, 1, v.viewMax.x);
    poly = clipSide(poly, 1, -1, -v.viewMin.y);
    poly = clipSide(poly, 1, 1, v.viewMax.y);
    // Interpolation can round a cut corner to just beyond the border; the clamp puts it back.
    for (Pt3D& q : poly) {
        q.x = std::clamp(q.x, v.viewMin.x, v.viewMax.x);
        q.y = std::clamp(q.y, v.viewMin.y, v.viewMax.y);
    }
    // Four cuts can turn three corners into at most seven, thus five triangles around poly[0].
    // Written as i + 1 < size, the test also ends at once on an empty polygon, where size - 1
    // would wrap around.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        const Pt3D piece[3] = {poly[0], poly[i], poly[i + 1]};
        addInside(piece, normal, colour, edges, limit);
    }
}

RGB8 greyForBlackOrWhite(RGB8 c, uint8_t black, uint8_t white)
{
    if (c == RGB8{0, 0, 0}) return RGB8{black, black, black};
    if (c == RGB8{255, 255, 255}) return RGB8{white, white, white};
    return c;
}

bool printing() { return globals != nullptr && globals->printing != 0; }

long facetCount(EntData* e)
{
    const FacetDrawHooks& h = RND_FacetHooks();
    if (h.kind == nullptr || h.kind(e) == 0) return 0;
    // Meshes are counted as they are; for other kinds updateFacets runs first.
    // RND_PaintSortedFacets depends on this call as well, since AddEntityFacets reads the face
    // list without asking for an update.
    if (h.updateFacets != nullptr && h.kind(e) != kFacetMesh) h.updateFacets(e);
    FaceListClass* faces = h.faceList != nullptr ? h.faceList(e) : nullptr;
    long n = 0;
    for (long i = 0; faces != nullptr && i < faces->NumFaces(); ++i)
        if (const PerFaceInfo* f = faces->FaceAt(i)) n += f->NumFacets();
    return n;
}

} // namespace

SortedFacetList& RND_SortedFacets()
{
    static SortedFacetList list;
    return list;
}

void RND_FreeSortedFacets()
{
    SortedFacetList& l = RND_SortedFacets();
    delete[] l.facets;
    l = SortedFacetList{};
}

bool RND_StartSortedFacets(long capacity)
{
    RND_FreeSortedFacets();
    SortedFacetList& l = RND_SortedFacets();
    const long cap = std::max(capacity, 1L);
    l.facets = new (std::nothrow) TriFacet[static_cast<size_t>(cap)];
    if (l.facets == nullptr) return false;
    l.capacity = cap;
    return true;
}

void AddEntityFacets(EntData* entity, RGB8 colour, short mode)
{
    if (entity == nullptr) return;
    if (entity->m_flags.IsType(ENT_GROUP)) {
        GroupPrintFacets data{colour, mode};
        LINK_ForEachChild(entity, LINK_GROUP, group_AddPrintFacets, &data);
        return;
    }
    const FacetDrawHooks& h = RND_FacetHooks();
    const short kind = h.kind != nullptr ? h.kind(entity) : 0;
    FaceListClass* faces = kind != 0 && h.faceList != nullptr ? h.faceList(entity) : nullptr;
    if (faces == nullptr) return;
    const short edges = kind == kFacetMesh && drawsEdges(mode) ? 1 : 0;
    for (long i = 0; i < faces->NumFaces(); ++i) {
        const PerFaceInfo* face = faces->FaceAt(i);
        if (face == nullptr || face->Vertices() == nullptr) continue;
        RGB8 faceColour = colour;
        // A false answer falls back on the solid's own colour, not on the colour passed in;
        // without the hook the passed colour stays.
        if (kind == kFacetSolid && h.faceColour != nullptr && !h.faceColour(entity, face->faceId, &faceColour))
            faceColour = entity->Color();
        const DPt3D* v = face->Vertices();
        for (long k = 0; k < face->NumFacets(); ++k) {
            const FacetStruct& f = face->Facets()[k];
            // A fourth index of -1 marks a triangle. (4, 5, 6, -1) gives one triangle, while (4,
            // 5, 6, 7) gives (4, 5, 6) and (6, 7, 4), wound the same way so that their normals
            // agree.
            const int corners = f.vIndex[3] == -1 ? 3 : 4;
            bool inside = true;
            for (int c = 0; c < corners; ++c) inside = inside && f.vIndex[c] >= 0 && f.vIndex[c] < face->NumVertex();
            if (!inside || (kind == kFacetSolid && facesAway(*face, f))) continue;
            auto corner = [&](int c) { return Pt3D(v[f.vIndex[c]].x, v[f.vIndex[c]].y, v[f.vIndex[c]].z); };
            Pt3D first[3] = {corner(0), corner(1), corner(2)};
            AddFacet3(first, nullptr, &faceColour, edges);
            if (corners == 4) {
                Pt3D second[3] = {corner(2), corner(3), corner(0)};
                AddFacet3(second, nullptr, &faceColour, edges);
            }
        }
    }
}

short AddFacet3(Pt3D* corners, Pt3D*, RGB8* colour, short edges)
{
    Pt3D copy[3] = {corners[0], corners[1], corners[2]};
    return AddOneFacet(copy, nullptr, colour, edges, 1);
}

short AddOneFacet(Pt3D* corners, Pt3D* normal, RGB8* colour, short edges, short fromModel)
{
    if (curview == nullptr || corners == nullptr || colour == nullptr) return 1;
    Pt3D p[3] = {corners[0], corners[1], corners[2]};
    DPt3D n{0, 0, 0};
    if (fromModel != 0) {
        // The normal has to come before ModToView, which overwrites p with view coordinates; the
        // lighting later works in model coordinates.
        n = DPt3D(V3TriNormal(p[0], p[1], p[2]));
        curview->ModToView(3, p);
    } else if (normal != nullptr) {
        n = DPt3D(*normal);
    }
    addClipped(p, n, *colour, edges);
    return 1;
}

void SortTriFacet()
{
    SortedFacetList& l = RND_SortedFacets();
    if (l.facets == nullptr || l.count < 2) return;
    auto nearer = [](const TriFacet& a, const TriFacet& b) { return a.depth < b.depth; };
    // Heap sort works inside the array and needs no extra memory, but triangles of equal depth end
    // up in no fixed order.
    std::make_heap(l.facets, l.facets + l.count, nearer);
    std::sort_heap(l.facets, l.facets + l.count, nearer);
}

short RENDER_SortFacets(EntData* entity, long estimate, TriFacet** list, long* count)
{
    if (!RND_StartSortedFacets(estimate)) {
        if (list != nullptr) *list = nullptr;
        if (count != nullptr) *count = 0;
        return 0;
    }
    // Mode 5 sets no edge flags. A null entity still succeeds, with an empty list.
    if (entity != nullptr) AddEntityFacets(entity, greyForBlackOrWhite(entity->Color(), 128, 128), 5);
    SortTriFacet();
    if (list != nullptr) *list = RND_SortedFacets().facets;
    if (count != nullptr) *count = RND_SortedFacets().count;
    return 1;
}

void RND_PaintSortedFacets(short mode)
{
    if (curview == nullptr || thelist == nullptr) return;
    DSP_SetDisplayLights(0);
    long estimate = 0;
    // Two triangles a facet allow for quadrilaterals. Clipping and splitting can exceed the
    // estimate; makeRoom then enlarges the list.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (EntData* e = el->Data(); e != nullptr && e->CheckFlags()) estimate += 2 * facetCount(e);
    if (!RND_StartSortedFacets(std::max(estimate, 1L))) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !e->CheckFlags()) continue;
        if (printing() && e->m_flags.owningViewId != 0) continue;
        AddEntityFacets(e, e->Color(), mode);
    }
    SortTriFacet();

    const ViewData& v = curview->data;
    const Pt3D eye(-v.viewNorm.x, -v.viewNorm.y, -v.viewNorm.z);
    const SortedFacetList& l = RND_SortedFacets();
    for (long i = 0; i < l.count; ++i) {
        const TriFacet& t = l.facets[i];
        RGBFloat base;
        base.Set(greyForBlackOrWhite(t.colour, 120, 150));
        Pt3D at;
        // One shade serves the whole triangle, taken at its first corner with the mean depth and
        // moved back to model coordinates, where the normal and the eye direction already are.
        curview->ViewToMod(t.vertices[0][0], t.vertices[0][1], t.depth, &at.x, &at.y, &at.z);
        Pt3D n(t.normal.x, t.normal.y, t.normal.z);
        // Turns the normal towards the viewer, so both sides of a face are lit alike: with eye (0,
        // 0, 1), a normal of (0, 0, -1) becomes (0, 0, 1).
        if (n.x * eye.x + n.y * eye.y + n.z * eye.z < 0) n = Pt3D(-n.x, -n.y, -n.z);
        RGBFloat shade;
        TEXTURE_CalcRGB(&at, &n, &eye, &base, &shade);
        RGB8 lit;
        RGB8_Set(lit, shade);
        short wx[3], wy[3];
        for (int k = 0; k < 3; ++k) curview->ViewToWin(t.vertices[k][0], t.vertices[k][1], 0, &wx[k], &wy[k]);
        if (DSP_EpsOutput() && DSP_FormatHooks().psTriangle != nullptr)
            DSP_FormatHooks().psTriangle(lit, t.vertices[0][0], t.vertices[0][1], t.vertices[1][0], t.vertices[1][1],
                                         t.vertices[2][0], t.vertices[2][1]);
        G2D_DrawTriangle(lit, wx[0], wy[0], wx[1], wy[1], wx[2], wy[2]);
        // The edges follow their own fill at once, so that nearer triangles painted later cover
        // them.
        if (t.edges != 0) {
            G2D_line2d(wx[0], wy[0], wx[1], wy[1]);
            G2D_line2d(wx[1], wy[1], wx[2], wy[2]);
            G2D_line2d(wx[2], wy[2], wx[0], wy[0]);
        }
    }
    RND_FreeSortedFacets();
}
