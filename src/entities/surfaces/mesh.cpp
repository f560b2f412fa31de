// The mesh entity's arrays.
#include "entities/surfaces/mesh.h"

#include <new>

namespace {

// Room for n points (an array of fewer is replaced), the points copied in.
short assign(std::unique_ptr<float[]>& array, long& room, long& count, const Pt3D* points, long n)
{
    if (n < 1) return 0;
    if (array == nullptr || room < n) {
        std::unique_ptr<float[]> fresh(new (std::nothrow) float[static_cast<size_t>(3 * n)]());
        if (fresh == nullptr) return 0;
        array = std::move(fresh);
        room = n;
    }
    count = n;
    if (points != nullptr)
        for (long i = 0; i < n; ++i) {
            array[3 * i] = static_cast<float>(points[i].x);
            array[3 * i + 1] = static_cast<float>(points[i].y);
            array[3 * i + 2] = static_cast<float>(points[i].z);
        }
    return 1;
}

}  // namespace

MeshClass::MeshClass() { m_flags.SetType(ENT_MESH); }

short MeshClass::AssignVertex(const Pt3D* points, long n) { return assign(m_vertices, m_vertexRoom, m_numVertices, points, n); }

short MeshClass::AssignNormals(const Pt3D* points, long n) { return assign(m_normals, m_normalRoom, m_numNormals, points, n); }

short MeshClass::AssignFacets(const FacetStruct* facets, long n)
{
    if (facets == nullptr || n <= 0) return 1;
    if (m_facets == nullptr || m_numFacets < n) {
        std::unique_ptr<FacetStruct[]> fresh(new (std::nothrow) FacetStruct[static_cast<size_t>(n)]);
        if (fresh == nullptr) return 0;
        m_facets = std::move(fresh);
    }
    for (long i = 0; i < n; ++i) {
        m_facets[i] = facets[i];
        m_facets[i].rayData = nullptr;
    }
    m_numFacets = n;
    return 1;
}
