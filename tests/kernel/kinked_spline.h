// A cubic B-spline edge with a corner at its middle knot (multiplicity 3:
// the curve passes through the shared pole, turning by 90 degrees), for the
// checks that look for tangent breaks.
#pragma once

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Edge.hxx>

inline TopoDS_Edge kinkedSpline()
{
    TColgp_Array1OfPnt poles(1, 7);
    const gp_Pnt p[7] = {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(3, 0, 0),
                         gp_Pnt(3, 1, 0), gp_Pnt(3, 2, 0), gp_Pnt(3, 3, 0)};
    for (int i = 0; i < 7; i++)
        poles.SetValue(i + 1, p[i]);
    TColStd_Array1OfReal knots(1, 3);
    knots.SetValue(1, 0), knots.SetValue(2, 1), knots.SetValue(3, 2);
    TColStd_Array1OfInteger mults(1, 3);
    mults.SetValue(1, 4), mults.SetValue(2, 3), mults.SetValue(3, 4);
    return BRepBuilderAPI_MakeEdge(new Geom_BSplineCurve(poles, knots, mults, 3)).Edge();
}
