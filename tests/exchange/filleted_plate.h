// A machined plate of 487 faces, as bare OCCT makes it: a 48 x 52 x 3 block
// with its four upright edges rounded, drilled by 12 x 13 holes of radius 1
// whose rims are filleted on both sides, and by 9 small plain holes between
// them. A fixture of the exchange benchmarks.
#pragma once

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

namespace exchange_testing {

inline TopoDS_Shape filletedPlate()
{
    constexpr int kColumns = 12, kRows = 13, kSmall = 9;
    constexpr double kPitch = 4, kThickness = 3, kRadius = 1;
    TopoDS_Shape block = BRepPrimAPI_MakeBox(kColumns * kPitch, kRows * kPitch, kThickness).Shape();
    BRepFilletAPI_MakeFillet corners(block);
    for (TopExp_Explorer e(block, TopAbs_EDGE); e.More(); e.Next()) {
        const BRepAdaptor_Curve edge(TopoDS::Edge(e.Current()));
        const gp_Pnt a = edge.Value(edge.FirstParameter()), b = edge.Value(edge.LastParameter());
        if (std::abs(a.X() - b.X()) < 1e-9 && std::abs(a.Y() - b.Y()) < 1e-9)
            corners.Add(1.5, TopoDS::Edge(e.Current()));
    }
    block = corners.Shape();
    BRep_Builder builder;
    TopoDS_Compound holes;
    builder.MakeCompound(holes);
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j)
            builder.Add(holes,
                        BRepPrimAPI_MakeCylinder(
                            gp_Ax2(gp_Pnt(kPitch / 2 + i * kPitch, kPitch / 2 + j * kPitch, -1), gp::DZ()),
                            kRadius, kThickness + 2)
                            .Shape());
    for (int k = 0; k < kSmall; ++k)
        builder.Add(holes, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(kPitch + k * kPitch, kPitch, -1), gp::DZ()),
                                                    0.4, kThickness + 2)
                               .Shape());
    const TopoDS_Shape drilled = BRepAlgoAPI_Cut(block, holes).Shape();
    // The rims of the large holes, on the top face and the bottom one.
    BRepFilletAPI_MakeFillet rims(drilled);
    for (TopExp_Explorer e(drilled, TopAbs_EDGE); e.More(); e.Next()) {
        const BRepAdaptor_Curve edge(TopoDS::Edge(e.Current()));
        const double z = edge.Value(edge.FirstParameter()).Z();
        if (edge.GetType() == GeomAbs_Circle && std::abs(edge.Circle().Radius() - kRadius) < 1e-9 &&
            (std::abs(z) < 1e-9 || std::abs(z - kThickness) < 1e-9))
            rims.Add(0.3, TopoDS::Edge(e.Current()));
    }
    return rims.Shape();
}

} // namespace exchange_testing
