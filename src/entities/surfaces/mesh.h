// MeshClass: the mesh entity (type 3), a list of facets over vertex and
// normal arrays. So far it holds its arrays, which conversions from solids
// and surfaces fill; drawing, picking and its record come with the meshes.
#pragma once

#include <memory>

#include "base/math/facet.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"

class MeshClass : public EntData {
public:
    MeshClass();

    // Room for n vertices (normals), stored in single precision: an array
    // holding fewer is replaced by one of exactly n; the points are copied
    // when given. 0 for n < 1 or when the room cannot be had.
    short AssignVertex(const Pt3D* points, long n);
    short AssignNormals(const Pt3D* points, long n);
    // The n facets copied in (their ray data cleared); nothing without
    // facets or for n <= 0. 0 when the room cannot be had.
    short AssignFacets(const FacetStruct* facets, long n);

    long NumVertices() const { return m_numVertices; }
    long NumNormals() const { return m_numNormals; }
    long NumFacets() const { return m_numFacets; }
    // Three floats a point.
    float* Vertices() { return m_vertices.get(); }
    float* Normals() { return m_normals.get(); }
    const FacetStruct* Facets() const { return m_facets.get(); }

private:
    std::unique_ptr<float[]> m_vertices;
    std::unique_ptr<float[]> m_normals;
    std::unique_ptr<FacetStruct[]> m_facets;
    long m_numVertices = 0, m_vertexRoom = 0;
    long m_numNormals = 0, m_normalRoom = 0;
    long m_numFacets = 0;
};
