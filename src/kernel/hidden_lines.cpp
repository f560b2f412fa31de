// The hidden-line kit over OCCT's hidden-line removal: the edges of bodies
// seen along a view, split into their visible and hidden parts, as
// polylines in view coordinates. The exact algorithm works on the bodies'
// geometry; the faceted one on their triangulations, made here when missing.
#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel/occt_body.h"

namespace {

// The polylines of the edges of a projected result (in the view plane).
void addPolylines(const TopoDS_Shape& shape, double tolerance, std::vector<std::vector<Pt3D>>& out)
{
    if (shape.IsNull())
        return;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(ex.Current()));
        std::vector<Pt3D> line;
        if (curve.GetType() == GeomAbs_Line) {
            gp_Pnt a = curve.Value(curve.FirstParameter()), b = curve.Value(curve.LastParameter());
            line = {Pt3D(a.X(), a.Y(), a.Z()), Pt3D(b.X(), b.Y(), b.Z())};
        } else {
            GCPnts_QuasiUniformDeflection points(curve, tolerance);
            if (!points.IsDone())
                continue;
            for (int i = 1; i <= points.NbPoints(); i++) {
                gp_Pnt p = points.Value(i);
                line.emplace_back(p.X(), p.Y(), p.Z());
            }
        }
        if (line.size() >= 2)
            out.push_back(std::move(line));
    }
}

}  // namespace

short GEI_HiddenLines(const std::vector<BODY*>& bodies, const Matrix4& viewMatrix, double focal, double tolerance,
                      bool faceted, HiddenLineResult* out)
{
    if (out == nullptr)
        return 0;
    *out = HiddenLineResult{};
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    int count = 0;
    for (BODY* b : bodies) {
        TopoDS_Shape s = KERNEL_Shape(b);
        if (!s.IsNull()) {
            builder.Add(all, s);
            count++;
        }
    }
    if (count == 0)
        return 0;
    if (tolerance <= 0)
        tolerance = 0.1;
    outcome result = KERNEL_Bracket([&] {
        // Row vectors: a model point p maps to p · M in view coordinates,
        // whose z axis points towards the eye, as the projector wants it.
        const auto& m = viewMatrix.m;
        gp_Trsf t;
        t.SetValues(m[0][0], m[1][0], m[2][0], m[3][0], m[0][1], m[1][1], m[2][1], m[3][1], m[0][2], m[1][2],
                    m[2][2], m[3][2]);
        HLRAlgo_Projector projector(t, focal > 0, focal > 0 ? focal : 1.0);
        TopoDS_Shape visible[2], hidden[2];
        if (faceted) {
            BRepMesh_IncrementalMesh mesher(all, tolerance, Standard_False, 0.5, Standard_False);
            Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo;
            algo->Load(all);
            algo->Projector(projector);
            algo->Update();
            HLRBRep_PolyHLRToShape shapes;
            shapes.Update(algo);
            visible[0] = shapes.VCompound();
            visible[1] = shapes.OutLineVCompound();
            hidden[0] = shapes.HCompound();
            hidden[1] = shapes.OutLineHCompound();
        } else {
            Handle(HLRBRep_Algo) algo = new HLRBRep_Algo;
            algo->Add(all);
            algo->Projector(projector);
            algo->Update();
            algo->Hide();
            HLRBRep_HLRToShape shapes(algo);
            visible[0] = shapes.VCompound();
            visible[1] = shapes.OutLineVCompound();
            hidden[0] = shapes.HCompound();
            hidden[1] = shapes.OutLineHCompound();
        }
        if (faceted)
            BRepTools::Clean(all);  // the triangulations are not kept on the bodies
        for (const TopoDS_Shape& s : visible)
            addPolylines(s, tolerance, out->visible);
        for (const TopoDS_Shape& s : hidden)
            addPolylines(s, tolerance, out->hidden);
    });
    return result.ok() ? 1 : 0;
}
