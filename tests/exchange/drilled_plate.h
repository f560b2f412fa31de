// The plate drilled by 22 x 22 through holes (490 faces), as bare OCCT
// makes it: a fixture of the STEP tests and of the exchange benchmarks.
#pragma once

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

namespace exchange_testing {

// The plate, 46 x 46 x 2, with holes of radius 0.5 two units apart.
inline TopoDS_Shape drilledPlate()
{
    BRep_Builder builder;
    TopoDS_Compound holes;
    builder.MakeCompound(holes);
    for (int i = 0; i < 22; ++i)
        for (int j = 0; j < 22; ++j)
            builder.Add(holes,
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2.0 + 2 * i, 2.0 + 2 * j, -1), gp::DZ()), 0.5, 4).Shape());
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(46, 46, 2).Shape(), holes).Shape();
}

}  // namespace exchange_testing
