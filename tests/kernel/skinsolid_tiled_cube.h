// The faces of a cube, each side tiled: planar quadrilaterals that meet
// exactly along their edges (for the solid-from-faces tests and benchmark).
#pragma once

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <vector>

// The planar face through the corners in order.
inline TopoDS_Face polygonFace(const std::vector<gp_Pnt>& corners)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : corners)
        polygon.Add(p);
    polygon.Close();
    return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

// The faces of a cube of side `size` at the origin, each side tiled n x n:
// 6 n^2 faces.
inline std::vector<TopoDS_Face> tiledCube(int n, double size = 10)
{
    std::vector<TopoDS_Face> faces;
    const double s = size / n;
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++)
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++) {
                    auto at = [&](double u, double v) {
                        double c[3];
                        c[axis] = side * size, c[(axis + 1) % 3] = u, c[(axis + 2) % 3] = v;
                        return gp_Pnt(c[0], c[1], c[2]);
                    };
                    const double u0 = i * s, v0 = j * s;
                    faces.push_back(polygonFace({at(u0, v0), at(u0 + s, v0), at(u0 + s, v0 + s), at(u0, v0 + s)}));
                }
    return faces;
}
