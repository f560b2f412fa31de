// The second half of the exchange entity functions: grid meshes, filled
// polygons, symbol definitions, layer pens and the queries of the writers.
#include "exchange/entity_queries.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "annotation/text.h"
#include "base/math/facet.h"
#include "base/math/vector_geometry.h"
#include "base/safe_memory.h"
#include "entities/core/entity_utils.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"

namespace {

// The one "no such layer" value callers of this file see: kx_layerId writes it in place of
// LAYER_None, so callers need not know the layer list's own marker.
constexpr unsigned short kNoLayer = 0xFFFF;

// Cuts to room - 1 characters and always terminates: room 4 turns "LAYER" into "LAY". A null
// source gives an empty string.
void copyCut(char* to, short room, const char* from)
{
    // Must come before the cast below, which would turn a negative room into a huge size.
    if (room <= 0) return;
    std::snprintf(to, static_cast<size_t>(room), "%s", from != nullptr ? from : "");
}

// The unit normal of a facet's corners (Newell's rule, so a non-planar or
// half-degenerate quadrilateral still gets the normal of its winding).
Pt3D facetNormal(const Pt3D* pts, const int32_t (&v)[4])
{
    // Each test is written as !(length > 0) so that a NaN length also falls through to the next
    // attempt. The two triangles are the halves on either side of the diagonal from corner 0 to
    // corner 2; a facet with no area in either half keeps the last result, without an error.
    Pt3D n = V3QuadNormal(pts[v[0]], pts[v[1]], pts[v[2]], pts[v[3]]);
    if (!(n.length() > 0)) n = V3TriNormal(pts[v[0]], pts[v[1]], pts[v[2]]);
    if (!(n.length() > 0)) n = V3TriNormal(pts[v[0]], pts[v[2]], pts[v[3]]);
    return n;
}

}  // namespace

// ---- Creation and setting

int kx_Mesh(const Pt3D* pts, long count, long m, long n, short closedM, short closedN, MeshClass** out)
{
    // *out is cleared before the other arguments are tested, so each later refusal leaves null
    // there and not an old pointer.
    if (out == nullptr) return -1;
    *out = nullptr;
    if (pts == nullptr || m < 1 || n < 1 || count < 0) return -1;
    // The row closing reads one row past the m-th: the caller repeats the first.
    const long needed = closedM != 0 ? (m + 1) * n : m * n;
    // Surplus points are accepted but ignored, since only the first `needed` are handed to the
    // mesh.
    if (count < needed) return -1;
    // Closing a direction of fewer than three points would only fold a
    // facet back onto its neighbour.
    const long rows = closedM != 0 && m >= 3 ? m : m - 1;
    const bool closeColumns = closedN != 0 && n >= 3;
    std::vector<FacetStruct> facets;
    // One facet per cell. With m = 4 and n = 3 an open grid has 3 * 2 = 6 facets on 12 points;
    // closed both ways it has 4 * 3 = 12 facets on 15 points.
    facets.reserve(static_cast<size_t>(rows * (n - 1 + (closeColumns ? 1 : 0))));
    auto add = [&facets](int32_t a, int32_t b, int32_t c, int32_t d) {
        FacetStruct f{};
        f.vIndex[0] = a, f.vIndex[1] = b, f.vIndex[2] = c, f.vIndex[3] = d;
        facets.push_back(f);
    };
    // Point k of row j has index j * n + k, and a cell runs along row j and back along row j + 1.
    // With n = 3 the first cell is 0, 1, 4, 3 and its row's closing cell is 2, 0, 3, 5. Closed
    // over m = 4 rows, the last row of cells starts with 9, 10, 13, 12, where 12 and 13 belong to
    // the repeated first row.
    for (long j = 0; j < rows; ++j) {
        for (long k = 0; k + 1 < n; ++k)
            add(int32_t(j * n + k), int32_t(j * n + k + 1), int32_t((j + 1) * n + k + 1), int32_t((j + 1) * n + k));
        // The same winding as the cells before it: last column to the first.
        if (closeColumns)
            add(int32_t(j * n + n - 1), int32_t(j * n), int32_t((j + 1) * n), int32_t((j + 1) * n + n - 1));
    }
    std::vector<Pt3D> normals(facets.size());
    // Normals and facets run in parallel: facet i uses normal i at all four corners, so no normal
    // is shared between neighbouring facets.
    for (size_t i = 0; i < facets.size(); ++i) {
        normals[i] = facetNormal(pts, facets[i].vIndex);
        for (int c = 0; c < 4; ++c) facets[i].nIndex[c] = int32_t(i);
    }
    auto* mesh = new (std::nothrow) MeshClass();
    if (mesh == nullptr) return -1;
    // The assigning calls answer zero on failure. A grid without cells skips normals and facets
    // and still succeeds with its vertices alone.
    bool ok = mesh->AssignVertex(pts, needed) != 0;
    if (ok && !facets.empty())
        ok = mesh->AssignNormals(normals.data(), long(normals.size())) != 0 &&
             mesh->AssignFacets(facets.data(), long(facets.size())) != 0;
    // The mesh has not been handed out yet, so it is deleted here; *out is still null.
    if (!ok) {
        delete mesh;
        return -1;
    }
    mesh->Regen();
    *out = mesh;
    return 0;
}

int kx_ArbPoly(const Pt3D* pts, long count, PolyClass** out)
{
    // A refused argument leaves *out as it was; only a failed allocation sets it to null.
    if (out == nullptr || pts == nullptr || count <= 0) return -1;
    auto* polygon = new (std::nothrow) PolyClass();
    if (polygon == nullptr) {
        *out = nullptr;
        return -1;
    }
    polygon->AssignPts(pts, count);
    // The kx_ArbPoly query accepts only this sub-kind, so the two values must change together.
    polygon->Kind(5);
    polygon->Info().frame = 0;
    polygon->Info().fillPattern = 1;
    polygon->Regen();
    *out = polygon;
    return 0;
}

int kx_Symbol(const Pt3D& base, const char* name, SymbolClass** out)
{
    if (out == nullptr) return -1;
    auto* symbol = new (std::nothrow) SymbolClass();
    *out = symbol;
    if (symbol == nullptr) return -1;
    char made[SYMBOL_NameSize];
    // The generated name contains the symbol's id, so it can only be made once the object exists.
    if (name == nullptr) {
        ENTU_TypeToStr(ENT_SYMBOL, SYMBOL_KindDefinition, made, 32, symbol->m_flags.id);
        name = made;
    }
    symbol->SetSymbolName(name);
    // The base point is the only defining point; the kx_Symbol query reads it back as point 0.
    symbol->AssignPts(&base, 1);
    symbol->m_flags.subType = SYMBOL_KindDefinition;
    symbol->SetOwnerKind(1);
    symbol->SetLayerId(SYMBOL_ConLayer());
    symbol->Regen();
    return 0;
}

int kx_SymbolAdd(SymbolClass* definition, EntData* entity)
{
    if (definition == nullptr || entity == nullptr) return -1;
    LINK_AddPCLink(entity, definition, LINK_SYMBOL, 0, 3);
    entity->SetOwnerKind(1);
    return 0;
}

int kx_ltscaleEntity(EntData* entity, float scale)
{
    if (entity == nullptr) return -1;
    entity->m_flags.pen.SetScale(scale);
    return 0;
}

int kx_layerSetFont(unsigned short layer, const kxLineFont& pen)
{
    if (layerlist == nullptr || !layerlist->LayerExists(layer)) return -1;
    layerlist->SetFont(layer, pen);
    return 0;
}

int kx_layerSetFont(const char* name, const kxLineFont& pen)
{
    // The lookup's status is not tested: with no name or no match, id holds kNoLayer and the
    // overload's LayerExists test decides.
    unsigned short id = kNoLayer;
    kx_layerId(name, &id);
    return kx_layerSetFont(id, pen);
}

int kx_layerWork(const char* name)
{
    unsigned short id = kNoLayer;
    // Success also proves that layerlist is not null, because a missing list is answered as not
    // found; the next line relies on this.
    if (kx_layerId(name, &id) != 0) return -1;
    layerlist->SetWork(id);
    return 0;
}

// ---- Queries

int kx_colorEntity(const EntData* entity, RGB8* colour)
{
    if (entity == nullptr) {
        if (colour != nullptr) *colour = RGB8{0, 0, 0};
        return -1;
    }
    if (colour != nullptr) *colour = entity->m_flags.pen.GetRGB();
    return 0;
}

int kx_ltypeEntity(const EntData* entity, char* name, short length)
{
    if (entity == nullptr || name == nullptr || length <= 0) return -1;
    char stored[LFM_TextSize + 1] = {};
    if (LFM_FindFontName(entity->m_flags.pen.GetLineStyle(), stored) == 0) return -1;
    copyCut(name, length, stored);
    return 0;
}

int kx_layerId(const char* name, unsigned short* id)
{
    if (name == nullptr || id == nullptr) return -1;
    // A missing layer list counts as "not found", so the caller gets kNoLayer and -1 as for an
    // unknown name.
    const uint16_t found = layerlist != nullptr ? layerlist->FindByNameUser(name, 1, LAYER_None) : LAYER_None;
    *id = found == LAYER_None ? kNoLayer : found;
    return found == LAYER_None ? -1 : 0;
}

int kx_Text(Pt3D* position, const TextClass* text)
{
    if (text == nullptr) {
        if (position != nullptr) *position = Pt3D(0, 0, 0);
        return -1;
    }
    if (position != nullptr) *position = text->GetPts(0);
    return 0;
}

int kx_strText(char* buffer, short length, const TextClass* text)
{
    if (buffer == nullptr || length <= 0 || text == nullptr) return -1;
    copyCut(buffer, length, text->GetText());
    return 0;
}

int kx_styleText(unsigned char* style, const TextClass* text)
{
    if (style == nullptr || text == nullptr) return -1;
    *style = static_cast<unsigned char>(text->GetStyle());
    return 0;
}

int kx_angleText(float* angle, const TextClass* text)
{
    if (angle == nullptr || text == nullptr) return -1;
    *angle = float(text->GetAngle());
    return 0;
}

int kx_Circle(Pt3D* centre, double* radius, const CircleClass* circle)
{
    // Either place may be null and is then skipped. Without a circle the given places are zeroed,
    // so the caller never reads unset values.
    if (circle == nullptr) {
        if (centre != nullptr) *centre = Pt3D(0, 0, 0);
        if (radius != nullptr) *radius = 0.0;
        return -1;
    }
    if (centre != nullptr) *centre = circle->Center();
    if (radius != nullptr) *radius = circle->Radius();
    return 0;
}

int kx_Arc(Pt3D* centre, double* radius, double* start, double* end, const CircleClass* circle)
{
    // Unlike kx_Circle, all places are required, and nothing is written on refusal.
    if (centre == nullptr || radius == nullptr || start == nullptr || end == nullptr || circle == nullptr) return -1;
    *centre = circle->Center();
    *radius = circle->Radius();
    CIRCLE_GetDXFAngles(const_cast<CircleClass*>(circle), start, end);
    return 0;
}

int kx_Ellipse(Pt3D* centre, Pt3D* axisEnd, double* ratio, double* start, double* end, EllipseClass* ellipse)
{
    // The negated comparison refuses a zero, negative or NaN first radius before it is used as
    // divisor.
    if (centre == nullptr || axisEnd == nullptr || ratio == nullptr || start == nullptr || end == nullptr ||
        ellipse == nullptr || !(ellipse->MajorRadius() > 0))
        return -1;
    const Pt3D c = ellipse->Center();
    double r = ellipse->MinorRadius() / ellipse->MajorRadius();
    double a0 = ellipse->StartAngle(), a1 = ellipse->EndAngle();
    Pt3D end2;
    // Radii 2 and 5 give r = 2.5, which becomes 0.4, with the axis end 5 along the Y axis. Angles
    // now count from that axis, a quarter turn further on, so 90 becomes 0 and a full 0 to 360
    // becomes -90 to 270; they are not brought back into 0..360. Equal radii take the other branch
    // and keep their angles.
    if (r > 1.0) {
        // The second radius is the longer: its axis becomes the major one.
        r = 1.0 / r;
        const Pt3D y = ellipse->YAxis();
        const double s = ellipse->MinorRadius();
        end2 = Pt3D(c.x + y.x * s, c.y + y.y * s, c.z + y.z * s);
        a0 -= 90.0;
        a1 -= 90.0;
    } else {
        const Pt3D x = ellipse->XAxis();
        const double s = ellipse->MajorRadius();
        end2 = Pt3D(c.x + x.x * s, c.y + x.y * s, c.z + x.z * s);
    }
    *centre = c;
    *axisEnd = end2;
    *ratio = r;
    *start = a0;
    *end = a1;
    return 0;
}

int kx_Symbol(Pt3D* base, char* name, short length, SymbolClass* symbol)
{
    if (symbol == nullptr) return -1;
    // Whatever place is given gets filled, even when the other is missing and the answer is -1.
    if (base != nullptr) *base = symbol->GetPts(0);
    if (name != nullptr && length > 0) copyCut(name, length, symbol->SymbolName());
    return base != nullptr && name != nullptr ? 0 : -1;
}

int kx_ArbPoly(Pt3D* corners, long* count, PolyClass* polygon)
{
    if (corners == nullptr || count == nullptr || polygon == nullptr || polygon->Kind() != 5) return -1;
    *count = polygon->GetNumDefPts();
    // A triangle thus reports 3 with -1 and leaves the corners alone. `corners` needs room for
    // four points.
    if (*count != 4) return -1;
    for (long i = 0; i < 4; ++i) corners[i] = polygon->GetPts(i);
    return 0;
}

int kx_FindSymbol(const char* name, SymbolClass** out, long handle)
{
    // The symbol found stays in the exchange list, which deletes it when destroyed, so the caller
    // must not delete it. A miss writes null.
    if (out == nullptr) return -1;
    *out = kx_FindBlock(name, handle);
    return *out != nullptr ? 0 : -1;
}
