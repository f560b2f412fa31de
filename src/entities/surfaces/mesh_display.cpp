// The mesh on screen and under edits: drawing in the render modes, the
// direction arrows, extents, picking, transforms whole or vertex by vertex,
// transformed copies, reversal and exploding into one mesh a facet.
#include <algorithm>
#include <vector>

#include "base/prefs.h"
#include "base/math/vector_geometry.h"
#include "display/entity_facets.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/markers.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/links.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/mesh.h"
#include "input/entity_pick_tests.h"
#include "input/select_tools.h"

namespace {

// Draws, picks, transforms, copies and splits a mesh from its stored vertex, normal and facet
// arrays. Facets reach their corners through indices, so the drawing and splitting loops check an
// index against the array length before using it. Modify moves either the selected vertices or the
// whole mesh and then calls Regen; a whole transform and a copy also go through
// CheckMeshDirection. Arrow lengths are a fixed share of the view's width, so they look alike at
// different zooms.
double viewBoxWidth()
{
    if (curview == nullptr) return 1.0;
    return curview->data.viewMax.x - curview->data.viewMin.x;
}

bool transparencyOn() { return RenderOptions != nullptr && RenderOptions->useTransparency; }

// Display points lent to the entity for one pick test, then given back.
class LentDisplayPoints {
public:
    // Only the pointer is swapped, so the entity reads the lent array directly: the array must
    // outlive this object, and nothing in between may free or resize the display points.
    LentDisplayPoints(EntData* e, DPt3D* points, long count) : m_entity(e)
    {
        m_saved = e->DisplayPtsBuffer();
        m_savedCount = e->DisplayPtsCapacity();
        e->DisplayPtsBuffer() = points;
        e->DisplayPtsCapacity() = static_cast<int32_t>(count);
    }
    ~LentDisplayPoints()
    {
        m_entity->DisplayPtsBuffer() = m_saved;
        m_entity->DisplayPtsCapacity() = m_savedCount;
    }
    LentDisplayPoints(const LentDisplayPoints&) = delete;
    LentDisplayPoints& operator=(const LentDisplayPoints&) = delete;

private:
    EntData* m_entity;
    DPt3D* m_saved;
    int32_t m_savedCount;
};

// Every facet using vertex v gets flat normals again.
void flattenNormalsAt(MeshStruct& m, long v)
{
    auto corner = [&](const FacetStruct& f, int c) { return Pt3D(m.vertices[f.vIndex[c]]); };
    auto inside = [&](int32_t i, long n) { return i >= 0 && i < n; };
    for (long f = 0; f < m.numFacets; ++f) {
        const FacetStruct& facet = m.facets[f];
        const bool quad = facet.vIndex[3] != -1;
        bool uses = false;
        for (int c = 0; c < (quad ? 4 : 3); ++c) uses = uses || facet.vIndex[c] == v;
        if (!uses) continue;
        bool sound = true;
        for (int c = 0; c < (quad ? 4 : 3); ++c) sound = sound && inside(facet.vIndex[c], m.numVertices);
        if (!sound || m.normals == nullptr) continue;
        // Corners 0, 1 and 2 take the normal of their triangle and the fourth that of 1, 2, 3,
        // because a quad with one moved vertex need not be flat. Writing goes through the normal
        // indices, so where facets share a normal the last one handled decides it.
        const DPt3D first(V3TriNormal(corner(facet, 0), corner(facet, 1), corner(facet, 2)));
        for (int c = 0; c < 3; ++c)
            if (inside(facet.nIndex[c], m.numNormals)) m.normals[facet.nIndex[c]] = first;
        if (quad && inside(facet.nIndex[3], m.numNormals))
            m.normals[facet.nIndex[3]] = DPt3D(V3TriNormal(corner(facet, 1), corner(facet, 2), corner(facet, 3)));
    }
}

}  // namespace

void MeshClass::Draw(short mode)
{
    if (mode == 1 && m_flags.selected) mode = 10;
    if (m_mesh.vertices == nullptr || m_mesh.normals == nullptr || m_mesh.facets == nullptr) return;
    const short render = RND_RepaintMode();
    ENTU_SetColor(this, mode, nullptr);
    // A transparent mesh gets its facets last, after its edges; otherwise they come first. Both
    // the mesh's own setting and the render option must be on.
    const bool transparentLater = m_transparent != 0 && transparencyOn();
    if (!transparentLater) RND_EntFacets(this, render);
    RND_SetWireDepth(0, render, nullptr, true);
    if (transparentLater) SYS_ZMask(1);
    // This comes down to edges in every render mode but 2, 3 and 5, and in those too when the mesh
    // is selected: mode 4 fails the first test and passes the second.
    const bool edges = render > 5 || (render != 2 && render != 3 && render != 5) || m_flags.selected;
    if (edges) {
        // The 3-D road's wireframe (16) draws the edges in the mesh's own
        // colour, as the 2-D wireframe does.
        if (!m_flags.selected && render != 16 && prefs != nullptr && prefs->displayGroup != nullptr) {
            RGB8 edge = m_flags.pen.GetRGB();
            prefs->displayGroup->GetEdgeColor(ENT_MESH, render, PREFS_Foreground(), PREFS_Background(), edge);
            ENTU_SetColor(this, mode, &edge);
        }
        Pt3D points[5];
        auto corner = [&](const FacetStruct& f, int c, Pt3D* out) {
            const int32_t v = f.vIndex[c];
            if (v < 0 || v >= m_mesh.numVertices) return false;
            *out = Pt3D(m_mesh.vertices[v]);
            return true;
        };
        if (mode == 100) {
            const FacetStruct& last = m_mesh.facets[m_mesh.numFacets - 1];
            if (m_mesh.numFacets > 0 && corner(last, 0, &points[0]) && corner(last, 1, &points[1]) &&
                corner(last, 2, &points[2])) {
                points[3] = points[0];
                DSP_DrawLine(4, points, nullptr, 2);
            }
        } else if (m_flags.resolution == 0) {
            // At resolution 0 the bounding box stands in for the edges; the extents are worked out
            // here if there are none yet.
            if (m_extents == nullptr) CalcExtents(17);
            if (m_extents != nullptr) DSP_DrawBoxExtents(m_extents->modelMin, m_extents->modelMax);
        } else {
            const double length = 0.06 * viewBoxWidth();
            for (long i = 0; i < m_mesh.numFacets; ++i) {
                const FacetStruct& f = m_mesh.facets[i];
                const int corners = f.vIndex[3] == -1 ? 3 : 4;
                bool inside = true;
                for (int c = 0; c < corners && inside; ++c) inside = corner(f, c, &points[c]);
                if (!inside) continue;
                if (mode == 3) {
                    for (int c = 0; c < corners; ++c) {
                        const int32_t n = f.nIndex[c];
                        if (n >= 0 && n < m_mesh.numNormals) DSP_DrawNormal(points[c], Pt3D(m_mesh.normals[n]), length, 1);
                    }
                    continue;
                }
                // The first corner is repeated to close the outline, so a triangle is drawn with 4
                // points and a quad with 5.
                points[corners] = points[0];
                DSP_DrawLine(corners + 1, points, nullptr, 2);
            }
        }
    }
    if (transparentLater) SYS_ZMask(0);
    RND_SetWireDepth(1, render, nullptr, true);
    if (transparentLater) RND_EntFacets(this, render);
    if (m_flags.displayFlags & DISPLAY_ShowPoints) Hilite(2, mode);
    if (mode == 10 || mode == -10 || m_flags.selected) ENTSEL_DrawEnds(this, mode);
    if (m_numPartIds > 0) ENTU_DrawSelectMarkers(this, mode);
    if (m_flags.displayFlags & DISPLAY_ShowDirection) DrawDirection(mode);
}

void MeshClass::DrawDirection(short)
{
    if (m_mesh.vertices == nullptr || m_mesh.normals == nullptr || m_mesh.facets == nullptr) return;
    const double length = 0.06 * viewBoxWidth();
    SYS_3D_SetLineWidth(1);
    for (long i = 0; i < m_mesh.numFacets; ++i) {
        const FacetStruct& f = m_mesh.facets[i];
        for (int c = 0; c < 4; ++c) {
            const int32_t v = f.vIndex[c], n = f.nIndex[c];
            // A triangle's fourth slot holds -1 and drops out here, so no corner count is needed.
            // A vertex shared by several facets gets an arrow for each.
            if (v < 0 || v >= m_mesh.numVertices || n < 0 || n >= m_mesh.numNormals) continue;
            DSP_DrawNormal(Pt3D(m_mesh.vertices[v]), Pt3D(m_mesh.normals[n]), length, 1);
        }
    }
}

void MeshClass::GetExtents(short flags, Pt3D* min, Pt3D* max)
{
    // With neither vertices nor defining points, min and max are left as the caller set them.
    if (min == nullptr || max == nullptr) return;
    if (m_mesh.vertices != nullptr && m_mesh.numVertices > 0)
        V3GetSExtents(m_mesh.vertices, m_mesh.numVertices, 0, flags, min, max);
    if (GetNumDefPts() > 0) V3GetDExtents(AccessPts(0), GetNumDefPts(), 0, flags, min, max);
}

// Tries the vertices, the facets, the lines between defining points and last the line from the
// final vertex to the first. Each later test runs only while nothing has been hit, so a vertex
// wins over the facet around it.
short MeshClass::EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info)
{
    short hit = 0;
    if (m_mesh.vertices != nullptr && m_mesh.numVertices > 0) {
        LentDisplayPoints lent(this, m_mesh.vertices, m_mesh.numVertices);
        hit = ENTSEL_CheckDPtInBox(this, settings, dist, info);
    }
    if (hit == 0 && m_mesh.facets != nullptr && m_mesh.numFacets > 0) hit = ENTSEL_SelectFacets(this, settings, dist, info);
    if (hit == 0 && GetNumDefPts() > 1) hit = ENTSEL_CheckPtSegInBox(this, settings, dist, info);
    if (hit == 0 && m_mesh.vertices != nullptr && m_mesh.numVertices > 1) {
        // Declared before the loan, so the array still exists when the old display points are put
        // back.
        DPt3D ends[2] = {m_mesh.vertices[m_mesh.numVertices - 1], m_mesh.vertices[0]};
        LentDisplayPoints lent(this, ends, 2);
        hit = ENTSEL_CheckDPtSegInBox(this, settings, dist, info);
    }
    return hit;
}

// Type 1 with selected vertices moves just those; types 2 and 3 transform the whole mesh, and
// without a selection every type is treated as 2. With a selection and another type nothing is
// transformed, but Regen still runs.
void MeshClass::Modify(short type, Matrix4 m, Pt3D*)
{
    const bool parts = m_numPartIds > 0;
    if (parts && type == 1 && m_mesh.numVertices > 0 && m_mesh.vertices != nullptr) {
        // Only the translation in the fourth row is used, so rotation and scale do not act on
        // single vertices.
        const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
        for (long p = 0; p < m_numPartIds; ++p) {
            const long i = m_partIds[p].id;
            if (i < 0 || i >= m_mesh.numVertices) continue;
            const Pt3D moved = Pt3D(m_mesh.vertices[i]) + step;
            m_mesh.vertices[i] = DPt3D(moved);
            // Regen copies the defining points of this sub-kind over the vertices, so without this
            // step the moved vertex would jump back.
            if (m_flags.subType == MESH_NODES && i < GetNumDefPts()) SetPts(i, moved);
            flattenNormalsAt(m_mesh, i);
        }
    } else {
        if (!parts) type = 2;
        if (type == 2 || type == 3) {
            if (GetNumDefPts() > 0) MAT_MultPts(GetNumDefPts(), AccessPts(0), m);
            if (m_mesh.vertices != nullptr) MAT_MultDPts(m_mesh.numVertices, m_mesh.vertices, m);
            if (m_mesh.normals != nullptr) MAT_MultSNormals(m_mesh.numNormals, m_mesh.normals, m);
            CheckMeshDirection(this);
        }
    }
    Regen();
    if (type != 3) LINK_SetRegenDue(0, this);
    GeometryChanged();
}

// Returns a new mesh that the caller owns, or null if it cannot be made. The matrix is applied to
// the copied arrays, so this mesh's own points stay as they are.
EntData* MeshClass::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) MeshClass();
    if (copy == nullptr) return nullptr;
    copy->AssignPts(m_defPts, GetNumDefPts());
    if (copy->GetNumDefPts() > 0 || m_mesh.numVertices > 0) {
        // Only the sizes are given here; positions and normals are filled in below, once all three
        // arrays are known to exist.
        copy->AssignVertex(nullptr, m_mesh.numVertices);
        copy->AssignNormals(nullptr, m_mesh.numNormals);
        copy->AssignFacets(m_mesh.facets, m_mesh.numFacets);
    }
    // Without all three arrays there is nothing to copy: an empty mesh
    // gives no copy.
    if (copy->m_mesh.vertices == nullptr || copy->m_mesh.normals == nullptr || copy->m_mesh.facets == nullptr) {
        delete copy;
        return nullptr;
    }
    std::copy(m_mesh.vertices, m_mesh.vertices + m_mesh.numVertices, copy->m_mesh.vertices);
    std::copy(m_mesh.normals, m_mesh.normals + m_mesh.numNormals, copy->m_mesh.normals);
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->m_transparent = m_transparent;
    copy->m_mesh.reversed = m_mesh.reversed;
    if (copy->GetNumDefPts() > 0) MAT_MultPts(copy->GetNumDefPts(), copy->AccessPts(0), m);
    if (copy->m_mesh.vertices != nullptr) MAT_MultDPts(copy->m_mesh.numVertices, copy->m_mesh.vertices, m);
    if (copy->m_mesh.normals != nullptr) MAT_MultSNormals(copy->m_mesh.numNormals, copy->m_mesh.normals, m);
    CheckMeshDirection(copy);
    if (m_flags.subType == MESH_CURVES) {
        // Regen has no case for this sub-kind, so the copy keeps its facets instead of being
        // sampled from curves again.
        copy->m_flags.SetSubType(MESH_CURVES_COPY);
        copy->m_mesh.meshMode = 0;
        long rows = 0;
        for (EntData* parent = nullptr; LINK_GetPLink(Links(), LINK_CMESH, rows + 1, &parent) && parent != nullptr;
             parent = nullptr)
            ++rows;
        if (rows == 0) {
            copy->m_mesh.gridRows = copy->m_mesh.density = 1;
        } else {
            copy->m_mesh.gridRows = static_cast<double>(rows);
            // The number of points on each curve: 12 vertices over 3 curves give 4. gridRows
            // counts the curves, not the rows of facets between them, of which there would be 2.
            copy->m_mesh.density = static_cast<double>(m_mesh.numVertices / rows);
        }
    }
    return copy;
}

void MeshClass::ChangeDirection()
{
    // The flag is kept as well as the facets being turned, so that regenCurveMesh can negate its
    // new normals at a later regeneration.
    m_mesh.reversed = m_mesh.reversed != 0 ? 0 : 1;
    SURFU_ReverseFacetPtr(this);
    GeometryChanged();
    UpdateDirectionOfChildLightSources(this);
}

// Each facet becomes a mesh of three or four points in the entity list; the stored normals are not
// handed over. A facet with a bad index is passed over, while a piece that cannot be made ends the
// work and leaves the earlier pieces in the list.
void MeshClass::Explode()
{
    if (m_mesh.facets == nullptr || m_mesh.vertices == nullptr || thelist == nullptr) return;
    for (long i = 0; i < m_mesh.numFacets; ++i) {
        const FacetStruct& f = m_mesh.facets[i];
        const int corners = f.vIndex[3] == -1 ? 3 : 4;
        Pt3D points[4];
        bool inside = true;
        for (int c = 0; c < corners && inside; ++c) {
            inside = f.vIndex[c] >= 0 && f.vIndex[c] < m_mesh.numVertices;
            if (inside) points[c] = Pt3D(m_mesh.vertices[f.vIndex[c]]);
        }
        if (!inside) continue;
        auto* piece = new (std::nothrow) MeshClass(points, corners);
        if (piece == nullptr || piece->NumFacets() == 0) {
            // The piece is not in the list yet, so it is freed here; deleting null does nothing,
            // so both failures can share this path.
            delete piece;
            return;
        }
        thelist->Insert(piece);
        piece->Undo(UNDO_REMOVE, 0);
    }
}
