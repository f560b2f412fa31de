// Building mesh facets from geometry: a grid of points, a profile swept
// along a vector, a grid through sampled curves; the regeneration by
// sub-kind, the normal smoothing and the winding check after transforms.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/math/vector_geometry.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"

namespace {

// Fills a mesh's vertex, normal and facet arrays and keeps winding and normals in step. Regen
// picks the route by sub-kind: defining points are copied straight into the vertices, while
// sampled curves and swept profiles are laid out as rows of points with one normal each and handed
// to MESH_FromGrid, which makes the facets. A fourth vertex index of -1 marks a triangle
// throughout. SmoothNormals and CheckMeshDirection work on the stored arrays and call
// GeometryChanged once they have altered them.
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Pt3D unit(Pt3D v)
{
    v.normalize();
    return v;
}

// Equal within 1e-4 a coordinate (a double point against a stored float).
bool nearVertex(const Pt3D& p, const DPt3D& v)
{
    return std::fabs(p.x - v.x) < 1e-4 && std::fabs(p.y - v.y) < 1e-4 && std::fabs(p.z - v.z) < 1e-4;
}

CurveClass* asCurve(EntData* e) { return e != nullptr && e->ClassType() == 1 ? dynamic_cast<CurveClass*>(e) : nullptr; }

// The arc-length position of sample i of n along a curve of length L.
double spacedLength(short* mode, long i, long n, double L)
{
    // At least two samples are needed, or this divisor is zero. Positions run from 0 to L: with L
    // = 10 and n = 5, sample 1 lies at 3.83 for END, 1.46 for ENDS, 0.76 for START and 2.5 for
    // uniform.
    const double last = static_cast<double>(n - 1);
    switch (*mode) {
    case MESH_SPACE_END: return L * std::cos(kHalfPi - i * kHalfPi / last);
    case MESH_SPACE_ENDS: return L * (0.5 - 0.5 * std::cos(i * kPi / last));
    case MESH_SPACE_START: return L * (1.0 - std::cos(i * kHalfPi / last));
    default:
        *mode = MESH_SPACE_UNIFORM;
        return i * L / last;
    }
}

// The grid through the mesh's curve parents; the mesh keeps its facets when
// no grid can be formed (fewer than two curves, fewer than two samples).
void regenCurveMesh(MeshClass* mesh)
{
    const unsigned char kind = mesh->m_flags.subType;
    if (kind == MESH_OLD_CURVES) return;  // their curves were never sampled: the stored facets stay
    std::vector<CurveClass*> curves;
    for (long n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(mesh->Links(), LINK_CMESH, n, &parent) || parent == nullptr) break;
        curves.push_back(asCurve(parent));
    }
    const long R = static_cast<long>(curves.size());
    long N = kind == MESH_CURVES ? static_cast<long>(mesh->Data().density) : mesh->GetResolution();
    if (R < 2) return;
    // Fewer than two samples cannot divide a curve: two at least.
    if (N < 2) N = 2;
    const long T = N * R;
    std::vector<Pt3D> points(static_cast<size_t>(T)), tangents(static_cast<size_t>(T));
    for (long r = 0; r < R; ++r) {
        CurveClass* c = curves[static_cast<size_t>(r)];
        if (c == nullptr) continue;
        const double L = kind == MESH_CURVES ? c->GetCurveLength(0.0, 1.0) : 0.0;
        for (long i = 0; i < N; ++i) {
            Pt3D* p = &points[static_cast<size_t>(r * N + i)];
            Pt3D* t = &tangents[static_cast<size_t>(r * N + i)];
            if (kind == MESH_CURVES) {
                double at = 0;
                c->CalcPointAtLength(spacedLength(&mesh->Data().meshMode, i, N, L), p, t, &at);
            } else {
                c->CalcOnePoint(2, static_cast<float>(static_cast<double>(i) / (N - 1)), p, t);
            }
        }
    }
    std::vector<Pt3D> normals(static_cast<size_t>(T));
    for (long j = 0; j < T; ++j) {
        const Pt3D& p = points[static_cast<size_t>(j)];
        Pt3D v;
        // The vector across the rows looks ahead to the next row, and back only in the last one,
        // yet it points from the lower row to the higher both times, so the normals stay on one
        // side. With R = 3 and N = 4, samples 8 to 11 look back to 4 to 7.
        if (j >= T - N) {
            const Pt3D& below = points[static_cast<size_t>(j - N)];
            v = p - below;
            // Where two rows meet in a point the difference is zero and gives no normal, so a
            // neighbouring sample supplies the direction.
            if (p == below) v = (j + 1 < T ? points[static_cast<size_t>(j + 1)] : points[static_cast<size_t>(j - 1)]) - below;
        } else {
            const Pt3D& above = points[static_cast<size_t>(j + N)];
            v = above - p;
            if (above == p)
                v = (j + N + 1 < T ? points[static_cast<size_t>(j + N + 1)] : points[static_cast<size_t>(j + N - 1)]) - p;
        }
        Pt3D n = unit(v ^ tangents[static_cast<size_t>(j)]);
        // ChangeDirection toggles this flag; applying it here keeps the chosen side when the
        // curves are sampled again.
        if (mesh->Data().reversed) n.negate();
        normals[static_cast<size_t>(j)] = n;
    }
    MESH_FromGrid(mesh, R - 1, N - 1, points.data(), normals.data(), 1, 0);
}

}  // namespace

// Rows and columns count facets, so P must hold (rows + 1) * (columns + 1) points, row after row,
// and N, when given, as many normals. Mode 1 gives each corner the normal of its own point; any
// other mode gives all four that of the first corner, so the facet looks flat.
void MESH_FromGrid(MeshClass* mesh, long rows, long columns, const Pt3D* P, const Pt3D* N, short mode, short flip)
{
    if (mesh == nullptr || P == nullptr || rows < 1 || columns < 1) return;
    const long count = (rows + 1) * (columns + 1);
    if (!mesh->AssignVertex(P, count)) return;
    if (N != nullptr) mesh->AssignNormals(N, count);
    std::vector<FacetStruct> facets(static_cast<size_t>(rows * columns));
    auto at = [columns](long r, long c) { return static_cast<int32_t>(r * (columns + 1) + c); };
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < columns; ++c) {
            FacetStruct& f = facets[static_cast<size_t>(r * columns + c)];
            f = FacetStruct{};
            int32_t* v = f.vIndex;
            int32_t* n = f.nIndex;
            v[0] = at(r, c);
            v[2] = at(r + 1, c + 1);
            // Flip chooses the winding: in a grid of one facet the corners run 0, 2, 3, 1 with
            // flip 0 and 0, 1, 3, 2 otherwise.
            v[1] = flip == 0 ? at(r + 1, c) : at(r, c + 1);
            v[3] = flip == 0 ? at(r, c + 1) : at(r + 1, c);
            for (int k = 0; k < 4; ++k) n[k] = mode == 1 ? v[k] : v[0];
            auto same = [P](int32_t a, int32_t b) { return P[a] == P[b]; };
            // A quad with two neighbouring corners in one place becomes a triangle: one of the two
            // is dropped, the rest close up in order and slot 3 gets -1. Normal indices move with
            // their vertices.
            if (same(v[0], v[3])) {
                v[3] = n[3] = -1;
            } else if (same(v[0], v[1])) {
                v[1] = v[2], n[1] = n[2];
                v[2] = v[3], n[2] = n[3];
                v[3] = n[3] = -1;
            } else if (same(v[1], v[2])) {
                v[2] = v[3], n[2] = n[3];
                v[3] = n[3] = -1;
            } else if (same(v[2], v[3])) {
                v[3] = n[3] = -1;
            }
            f.rayData = nullptr;
        }
    mesh->AssignFacets(facets.data(), rows * columns);
}

// Makes a band from two rows of points, the profile and the profile moved by the extrude vector. A
// curve is sampled by density with smooth normals; a polygon uses its own display points and one
// flat normal a segment. Any other profile adds no facets.
void MESH_Extrude(MeshClass* mesh, EntData* profile)
{
    if (mesh == nullptr || profile == nullptr) return;
    MeshStruct& m = mesh->Data();
    long n = static_cast<long>(m.density);
    if (n == -1 || n == 0 || n == 1) {
        m.density = 2;
        n = 2;
    }
    // Other values below 2 cannot make a band either.
    if (n < 2) n = 2;
    const Pt3D& along = m.extrudeVector;
    std::vector<Pt3D> points, normals;
    short mode = 1;
    if (CurveClass* curve = asCurve(profile)) {
        points.resize(static_cast<size_t>(2 * n));
        normals.resize(static_cast<size_t>(2 * n));
        for (long i = 0; i < n; ++i) {
            Pt3D p, t;
            curve->CalcOnePoint(2, static_cast<float>(static_cast<double>(i) / (n - 1)), &p, &t);
            points[static_cast<size_t>(i)] = p;
            normals[static_cast<size_t>(i)] = unit(t ^ along);
        }
    } else if (profile->m_flags.type == ENT_POLYGON) {
        const long count = profile->NumDisplayPts();
        const DPt3D* d = profile->DisplayPts();
        if (count < 2 || d == nullptr) return;
        n = count;
        points.resize(static_cast<size_t>(2 * n));
        normals.resize(static_cast<size_t>(2 * n));
        Pt3D last;
        for (long i = 0; i + 1 < n; ++i) {
            const Pt3D a(d[i]), b(d[i + 1]);
            points[static_cast<size_t>(i)] = a;
            // This keeps the side used for curves, since along ^ (a - b) equals (b - a) ^ along: a
            // segment in +x swept in +z gets -y in either branch.
            last = unit(along ^ (a - b));
            normals[static_cast<size_t>(i)] = last;
        }
        points[static_cast<size_t>(n - 1)] = Pt3D(d[n - 1]);
        // The last point starts no segment, but the array needs one normal a point; in mode 2 a
        // facet reads only the normal of its first corner.
        normals[static_cast<size_t>(n - 1)] = last;
        mode = 2;
    } else {
        return;
    }
    for (long j = 0; j < n; ++j) {
        points[static_cast<size_t>(n + j)] = points[static_cast<size_t>(j)] + along;
        normals[static_cast<size_t>(n + j)] = normals[static_cast<size_t>(j)];
    }
    MESH_FromGrid(mesh, 1, n - 1, points.data(), normals.data(), mode, 1);
}

// Sub-kinds without a case keep their stored facets. Extents, due flags and cache are refreshed
// whichever case ran, and the result is always 1.
short MeshClass::Regen()
{
    switch (m_flags.subType) {
    case MESH_NODES: {
        const long n = std::min<long>(GetNumDefPts(), m_mesh.numVertices);
        for (long i = 0; i < n; ++i) m_mesh.vertices[i] = DPt3D(GetPts(i));
        if (n > 0) GeometryChanged();
        break;
    }
    case MESH_EXTRUDED:
    {
        EntData* profile = nullptr;
        if (LINK_GetPLink(Links(), LINK_EXTRUDE_MESH, 1, &profile) && profile != nullptr) MESH_Extrude(this, profile);
        break;
    }
    case MESH_PARAM_CURVES:
    case MESH_OLD_CURVES:
    case MESH_CURVES: regenCurveMesh(this); break;
    default: break;
    }
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    m_cache.Clear();
    return 1;
}

// Builds one normal a vertex. Facets are gathered by position, not by index, so separate vertices
// in one place see the same facets. Each vertex is held against each facet, so the time grows with
// the product of the two counts.
void MeshClass::SmoothNormals(double angle)
{
    const long nv = m_mesh.numVertices, nf = m_mesh.numFacets;
    if (nv <= 0 || nf <= 0 || m_mesh.vertices == nullptr || m_mesh.normals == nullptr || m_mesh.facets == nullptr)
        return;
    std::vector<Pt3D> smooth(static_cast<size_t>(nv));
    std::vector<bool> found(static_cast<size_t>(nv), false);
    for (long i = 0; i < nv; ++i) {
        const Pt3D P(m_mesh.vertices[i]);
        Pt3D reference, sum;
        long count = 0;
        for (long f = 0; f < nf; ++f) {
            const FacetStruct& facet = m_mesh.facets[f];
            const int corners = facet.vIndex[3] == -1 ? 3 : 4;
            int corner = -1;
            for (int c = 0; c < corners && corner < 0; ++c) {
                const int32_t vi = facet.vIndex[c];
                if (vi >= 0 && vi < nv && nearVertex(P, m_mesh.vertices[vi])) corner = c;
            }
            if (corner < 0) continue;
            const int32_t ni = facet.nIndex[corner];
            if (ni < 0 || ni >= m_mesh.numNormals) continue;
            const Pt3D normal(m_mesh.normals[ni]);
            if (count == 0) {
                reference = normal;
                sum = normal;
                count = 1;
                continue;
            }
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN.
            const double c = std::max(-1.0, std::min(1.0, dot(reference, normal)));
            if (std::fabs(std::acos(c)) * kDegreesPerRadian > angle) {
                sum = sum + normal;
                ++count;
            }
        }
        if (count > 0) {
            smooth[static_cast<size_t>(i)] = unit(Pt3D(sum.x / count, sum.y / count, sum.z / count));
            found[static_cast<size_t>(i)] = true;
        }
    }
    // A vertex that no facet uses gets (0, 0, 1): no facet points at its
    // normal, and the array keeps one normal a vertex.
    for (long i = 0; i < nv; ++i)
        if (!found[static_cast<size_t>(i)]) smooth[static_cast<size_t>(i)] = Pt3D(0, 0, 1);
    // The facets are pointed at the new normals only once the array is in place; if the assignment
    // fails they keep their old indices.
    if (!AssignNormals(smooth.data(), nv)) return;
    for (long f = 0; f < nf; ++f)
        for (int c = 0; c < 4; ++c) m_mesh.facets[f].nIndex[c] = m_mesh.facets[f].vIndex[c];
    GeometryChanged();
}

// A mirroring transform turns the winding against the normals. One facet is tested and its answer
// applied to all, so the mesh must be wound consistently, and vertices and normals must both be
// transformed before the call.
void CheckMeshDirection(EntData* entity)
{
    MeshClass* mesh = MESH_Cast(entity);
    if (mesh == nullptr) return;
    MeshStruct& m = mesh->Data();
    if (m.numFacets <= 0 || m.numVertices <= 0 || m.facets == nullptr || m.vertices == nullptr) return;
    auto inside = [&](int32_t v) { return v >= 0 && v < m.numVertices; };
    long test = -1;
    double largest = -1;
    for (long f = 0; f < m.numFacets; ++f) {
        const FacetStruct& facet = m.facets[f];
        if (!inside(facet.vIndex[0]) || !inside(facet.vIndex[1])) continue;
        const Pt3D e = Pt3D(m.vertices[facet.vIndex[1]]) - Pt3D(m.vertices[facet.vIndex[0]]);
        // The length is taken as the largest coordinate difference: an edge of (3, -7, 2) counts
        // as 7.
        const double size = std::max({std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)});
        if (size > largest) largest = size, test = f;
    }
    if (test < 0) return;
    const FacetStruct& facet = m.facets[test];
    if (!inside(facet.vIndex[2])) return;
    const Pt3D g = V3TriNormal(Pt3D(m.vertices[facet.vIndex[0]]), Pt3D(m.vertices[facet.vIndex[1]]),
                               Pt3D(m.vertices[facet.vIndex[2]]));
    Pt3D sum;
    for (int c = 0; c < 3; ++c) {
        const int32_t ni = facet.nIndex[c];
        if (ni >= 0 && ni < m.numNormals && m.normals != nullptr) sum = sum + Pt3D(m.normals[ni]);
    }
    if (dot(g, unit(sum)) >= 0) return;
    for (long f = 0; f < m.numFacets; ++f) {
        FacetStruct& r = m.facets[f];
        // Exchanging corners 0 and 2 turns 0, 1, 2, 3 into 2, 1, 0, 3, which reverses quads and
        // triangles alike and leaves a triangle's -1 in slot 3. The normals move along so that
        // each corner keeps its own.
        std::swap(r.vIndex[0], r.vIndex[2]);
        std::swap(r.nIndex[0], r.nIndex[2]);
    }
    mesh->GeometryChanged();
}
