// Intersections of facet arrays with planes, segments, rays and each other.
#include "base/math/facet_intersections.h"

#include "base/math/math_upcalls.h"
#include "base/math/vector_geometry.h"
#include "base/safe_memory.h"

#include <algorithm>

namespace {

// Searches facet arrays by expanding one facet at a time into Pt3D edges or triangles and testing
// those in turn. The plane cut works on edges; the segment and ray searches split quadrilaterals
// into triangles and take their hits from GEOM_TriIntersect, so with an empty triangle slot they
// find nothing. The facet-against-facet search sends the edges of one set through the segment
// search against the other. Both routines that return segments obtain their array before they
// check the facet inputs.
constexpr long kSegmentTag = 12345;
constexpr short kFirstHitOnly = -1;

bool isQuad(const FacetStruct& f) { return f.vIndex[3] != -1; }

// The edges of a facet in order: V0–V1, V1–V2, then V2–V0 for a triangle or
// V2–V3, V3–V0 for a quadrilateral.
template <class P>
int facetEdges(const FacetStruct& f, const P* v, Pt3D (*edges)[2])
{
    const int corners = isQuad(f) ? 4 : 3;
    // The index wraps at the corner count, so the last edge returns to V0: in a triangle e = 2
    // joins corner 2 to (2 + 1) % 3 = 0.
    for (int e = 0; e < corners; ++e) {
        edges[e][0] = Pt3D(v[f.vIndex[e]]);
        edges[e][1] = Pt3D(v[f.vIndex[(e + 1) % corners]]);
    }
    return corners;
}

// The corners of triangle 0 (V0, V1, V2) or 1 (V2, V3, V0) of a facet.
constexpr int kTriangleCorners[2][3] = {{0, 1, 2}, {2, 3, 0}};

template <class P>
void triangle(const FacetStruct& f, const P* v, int which, Pt3D* tri)
{
    for (int k = 0; k < 3; ++k)
        tri[k] = Pt3D(v[f.vIndex[kTriangleCorners[which][k]]]);
}

template <class P>
void triangleNormals(const FacetStruct& f, const P* normals, int which, Pt3D* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = Pt3D(normals[f.nIndex[kTriangleCorners[which][k]]]);
}

// The caller's segment array with room for n points, handed over at once;
// null (with *out null and *count 0) when it cannot be allocated.
Pt3D* startSegments(long n, Pt3D** out, long* count)
{
    if (count)
        *count = 0;
    if (!out || !count)
        return nullptr;
    *out = static_cast<Pt3D*>(SafeMalloc(static_cast<long>(sizeof(Pt3D)) * std::max(n, 1L), kSegmentTag));
    // With no facets the request is still for one point, so a null here means a failed allocation
    // and not an empty input.
    return *out;
}

// Whether the pixel being ray-cast lies in the facet's first window box.
bool pixelInFirstBox(const FacetStruct& f)
{
    short x, y;
    if (!GEOM_RayCastPixel(&x, &y))
        return true;  // no render settings: nothing to cull by
    const RayStruct& box = f.rayData[0];
    return box.xMin <= x && x <= box.xMax && box.yMin <= y && y <= box.yMax;
}

// Shared body of the single- and double-precision ray searches. Point and normal are rewritten
// whenever a smaller positive t turns up, so after the loop they belong to the nearest hit;
// without a hit they keep their old values. A facet that is tested needs valid normal indexes,
// since triangleNormals does not look for -1.
template <class P>
short rayFacets(const Pt3D& origin, const Pt3D& dir, short mode, FacetStruct* f, P* v, P* normals, short nf,
                Pt3D* point, Pt3D* normal)
{
    if (!f || !v || !normals)
        return 0;
    double best = 1e12;
    short result = 0;
    for (short i = 0; i < nf; ++i) {
        const FacetStruct& facet = f[i];
        if (facet.rayData && mode == 1 && !pixelInFirstBox(facet))
            continue;
        Pt3D tri[3], nrm[3], rel, hitNormal;
        triangle(facet, v, 0, tri);
        triangleNormals(facet, normals, 0, nrm);
        char* ray = reinterpret_cast<char*>(facet.rayData);
        double t = GEOM_TriIntersect(origin, dir, tri, nrm, &rel, &hitNormal, ray);
        if (t < 0.0 && isQuad(facet)) {
            triangle(facet, v, 1, tri);
            triangleNormals(facet, normals, 1, nrm);
            // The second triangle's box follows the first one in the record. The null test is
            // needed because stepping a null pointer is undefined.
            t = GEOM_TriIntersect(origin, dir, tri, nrm, &rel, &hitNormal,
                                  facet.rayData ? reinterpret_cast<char*>(facet.rayData + 1) : nullptr);
        }
        if (t > 0.0 && t < best) {
            if (point)
                V3AddScalMult(t, dir, origin, point);
            if (normal)
                *normal = hitNormal;
            if (mode < 0)
                return 1;
            best = t;
            result = 1;
        }
    }
    return result;
}

}  // namespace

short ISECT_Pln_FacetPtr(FacetStruct* f, DPt3D* v, long nf, const Pt3D& o, const Pt3D& n, Pt3D** out, long* count)
{
    Pt3D* seg = startSegments(2 * nf, out, count);
    if (!seg)
        return 0;
    // The array has been handed over by now, so null facets or vertices count as success with zero
    // points, and the caller still has an allocation to release.
    if (!f || !v)
        return 1;
    for (long i = 0; i < nf; ++i) {
        Pt3D edges[4][2];
        const int ne = facetEdges(f[i], v, edges);
        Pt3D found[4];
        int nfound = 0;
        for (int e = 0; e < ne; ++e)
            if (V3LinePlnIntersect(edges[e][0], edges[e][1], o, n, &found[nfound]))
                ++nfound;
        // A corner in the plane is found on both edges that meet there: drop
        // a point that repeats the one found just before it.
        Pt3D kept[4];
        int nkept = 0;
        for (int k = 0; k < nfound; ++k)
            if (k == 0 || !(found[k] == found[k - 1]))
                kept[nkept++] = found[k];
        // One distinct point means the plane touches a corner, which makes no segment. Taking two
        // points at most keeps the total within the 2·nf allocated. For a plane through V0 that
        // crosses the opposite edge of a triangle at X, kept holds V0, X, V0 and the segment is
        // V0–X.
        if (nkept >= 2) {
            seg[(*count)++] = kept[0];
            seg[(*count)++] = kept[1];
        }
    }
    return 1;
}

short ISECT_Line_FacetPtr(Pt3D* line, FacetStruct* f, DPt3D* v, long nv, long nf, short* count, Pt3D* hits)
{
    if (!count)
        return 0;
    // The mode must be read before the next line clears it, as one variable carries both mode and
    // result.
    const bool firstOnly = *count == kFirstHitOnly;
    *count = 0;
    if (!line || !f || !v || !hits)
        return 0;

    Pt3D lo, hi;
    V3GetSExtents(v, nv, 1, 0, &lo, &hi);
    const Pt3D& a = line[0];
    const Pt3D& b = line[1];
    if ((a.x < lo.x && b.x < lo.x) || (a.y < lo.y && b.y < lo.y) || (a.z < lo.z && b.z < lo.z)
        || (a.x > hi.x && b.x > hi.x) || (a.y > hi.y && b.y > hi.y) || (a.z > hi.z && b.z > hi.z))
        return 0;

    // d gets unit length, so t is a distance and t <= L admits hits up to the far end b. When a
    // and b coincide L is 0 and no t passes the range test.
    Pt3D d = b - a;
    const double L = d.length();
    d.normalize();
    // The ray test interpolates normals; only the parameter is used here.
    Pt3D flat[3] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
    for (long i = 0; i < nf; ++i) {
        Pt3D tri[3], rel, nrm;
        triangle(f[i], v, 0, tri);
        double t = GEOM_TriIntersect(a, d, tri, flat, &rel, &nrm, nullptr);
        if (t < 0.0 && isQuad(f[i])) {
            triangle(f[i], v, 1, tri);
            t = GEOM_TriIntersect(a, d, tri, flat, &rel, &nrm, nullptr);
        }
        if (!(t > 0.0 && t <= L))
            continue;
        Pt3D hit;
        V3AddScalMult(t, d, a, &hit);
        if (firstOnly) {
            hits[0] = hit;
            return 1;
        }
        hits[(*count)++] = hit;
    }
    return *count > 0 ? 1 : 0;
}

short ISECT_Facet_FacetPtr(FacetStruct* f1, DPt3D* V1, long, long nf1, FacetStruct* f2, DPt3D* V2, long nv2,
                           long nf2, Pt3D** out, long* count)
{
    const long room = 4 * std::max(nf1, nf2);
    Pt3D* seg = startSegments(room, out, count);
    if (!seg)
        return 0;
    if (!f1 || !V1 || !f2 || !V2)
        return 1;
    for (long i = 0; i < nf1; ++i) {
        Pt3D edges[4][2];
        const int ne = facetEdges(f1[i], V1, edges);
        Pt3D found[2];
        int nfound = 0;
        for (int e = 0; e < ne && nfound < 2; ++e) {
            // Set anew for each edge because the call clears it to 0. A leftover 0 would ask for
            // all hits, which could run past the end of found.
            short mode = kFirstHitOnly;
            if (ISECT_Line_FacetPtr(edges[e], f2, V2, nv2, nf2, &mode, &found[nfound]))
                ++nfound;
        }
        if (nfound < 2)
            continue;
        if (*count + 2 <= room) {
            seg[(*count)++] = found[0];
            seg[(*count)++] = found[1];
        }
        GEOM_DrawLine(2, found, 2);
    }
    return 1;
}

short ISECT_RAY_Facet(const Pt3D& origin, const Pt3D& dir, short mode, FacetStruct* f, DPt3D* v, DPt3D* normals,
                      short nf, Pt3D* point, Pt3D* normal)
{
    return rayFacets(origin, dir, mode, f, v, normals, nf, point, normal);
}

short ISECT_RAY_DFacet(const Pt3D& origin, const Pt3D& dir, short mode, FacetStruct* f, Pt3D* v, Pt3D* normals,
                       short nf, Pt3D* point, Pt3D* normal)
{
    return rayFacets(origin, dir, mode, f, v, normals, nf, point, normal);
}
