// Sweeps of solids and surfaces: the extrusion of a profile by a distance or
// along a vector, the sweep along a path curve (rigid, twisted, drafted, up
// to a body, or over the portion between two points), and the small pieces
// they share: a body's edges as a wire, planar edges covered with faces,
// the lumps of a body that hold given curves and one planar face classified
// against another.
#include <BOPAlgo_Tools.hxx>
#include <BOPTools_AlgoTools3D.hxx>
#include <IntTools_Context.hxx>
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Law_Linear.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

void deleteBody(BODY* body)
{
    if (body)
        api_del_entity(body);
}

// The i-th profile linked to the solid with the extrusion's link kind (from 1).
EntData* linkedProfile(EntData* solid, long n)
{
    EntData* profile = nullptr;
    if (solid && LINK_GetPLink(solid->Links(), LINK_SOLID_EXTRUDE_VEC, n, &profile))
        return profile;
    return nullptr;
}

// A frame that turns as little as possible along the path, at `n` + 1 points
// spread evenly by arc length: the point and the frame's first normal.
struct PathFrames {
    std::vector<gp_Pnt> points;
    std::vector<gp_Vec> normals, tangents;
};
PathFrames pathFrames(const TopoDS_Wire& path, int n)
{
    PathFrames out;
    BRepAdaptor_CompCurve curve(path);
    double length = GCPnts_AbscissaPoint::Length(curve);
    double first = curve.FirstParameter();
    for (int i = 0; i <= n; i++) {
        double u = first;
        if (i > 0) {
            GCPnts_AbscissaPoint at(curve, length * i / n, first);
            u = at.IsDone() ? at.Parameter() : curve.LastParameter();
        }
        gp_Pnt p;
        gp_Vec t;
        curve.D1(u, p, t);
        t.Normalize();
        out.points.push_back(p);
        out.tangents.push_back(t);
    }
    // The first normal: any direction across the start tangent; then each
    // one carried along by the rotation between neighbouring tangents.
    gp_Vec t0 = out.tangents.front();
    gp_Vec seed = std::abs(t0.Z()) < 0.9 ? gp_Vec(0, 0, 1) : gp_Vec(1, 0, 0);
    gp_Vec normal = seed.Crossed(t0).Crossed(t0).Reversed();
    normal.Normalize();
    out.normals.push_back(normal);
    for (int i = 1; i <= n; i++) {
        gp_Vec a = out.tangents[size_t(i - 1)], b = out.tangents[size_t(i)];
        gp_Vec axis = a.Crossed(b);
        if (axis.Magnitude() > 1e-12) {
            double angle = std::atan2(axis.Magnitude(), a.Dot(b));
            normal.Rotate(gp_Ax1(gp::Origin(), gp_Dir(axis)), angle);
        }
        normal = normal - b * normal.Dot(b);
        normal.Normalize();
        out.normals.push_back(normal);
    }
    return out;
}

// The auxiliary spine of a twisted sweep: a curve that winds about the path
// by `twist` radians from start to end, at unit distance, so that the
// profile turns with it.
TopoDS_Wire twistSpine(const TopoDS_Wire& path, double twist)
{
    const int n = 64;
    PathFrames frames = pathFrames(path, n);
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n + 1);
    for (int i = 0; i <= n; i++) {
        gp_Vec normal = frames.normals[size_t(i)];
        normal.Rotate(gp_Ax1(gp::Origin(), gp_Dir(frames.tangents[size_t(i)])), twist * i / n);
        points->SetValue(i + 1, frames.points[size_t(i)].Translated(normal));
    }
    GeomAPI_Interpolate interpolate(points, Standard_False, 1e-9);
    interpolate.Perform();
    if (!interpolate.IsDone())
        throw Standard_Failure("the twist could not be laid along the path");
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge()).Wire();
}

// The first wire of a shape, or one made of all its edges in order.
TopoDS_Wire wireOf(const TopoDS_Shape& shape)
{
    TopExp_Explorer wires(shape, TopAbs_WIRE);
    if (wires.More())
        return TopoDS::Wire(wires.Current());
    BRepBuilderAPI_MakeWire maker;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
        maker.Add(TopoDS::Edge(ex.Current()));
    if (!maker.IsDone())
        throw Standard_Failure("the edges do not make one wire");
    return maker.Wire();
}

// The part of the path between the points nearest two points.
TopoDS_Wire pathPortion(const TopoDS_Wire& path, const gp_Pnt& from, const gp_Pnt& to)
{
    BRepAdaptor_CompCurve curve(path);
    auto parameterOf = [&](const gp_Pnt& p) {
        // The nearest of many samples, refined between its neighbours.
        const int n = 400;
        double first = curve.FirstParameter(), last = curve.LastParameter();
        double best = first, bestDistance = 1e300;
        for (int i = 0; i <= n; i++) {
            double u = first + (last - first) * i / n;
            double d = curve.Value(u).Distance(p);
            if (d < bestDistance)
                bestDistance = d, best = u;
        }
        double lo = std::max(first, best - (last - first) / n), hi = std::min(last, best + (last - first) / n);
        for (int k = 0; k < 60; k++) {
            double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (curve.Value(a).Distance(p) < curve.Value(b).Distance(p))
                hi = b;
            else
                lo = a;
        }
        return (lo + hi) / 2;
    };
    double u0 = parameterOf(from), u1 = parameterOf(to);
    if (u0 > u1)
        std::swap(u0, u1);
    if (u1 - u0 < 1e-9)
        throw Standard_Failure("the two points give no portion of the path");
    // The edges between the two, the first and last cut at the points.
    TopoDS_Edge firstEdge, lastEdge;
    double firstAt = 0, lastAt = 0;
    curve.Edge(u0, firstEdge, firstAt);
    curve.Edge(u1, lastEdge, lastAt);
    BRepBuilderAPI_MakeWire maker;
    bool inside = false;
    for (BRepTools_WireExplorer ex(path); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = ex.Current();
        bool isFirst = edge.IsSame(firstEdge), isLast = edge.IsSame(lastEdge);
        if (!inside && !isFirst)
            continue;
        double a, b;
        Handle(Geom_Curve) geometry = BRep_Tool::Curve(edge, a, b);
        if (geometry.IsNull())
            throw Standard_Failure("the path has an edge without geometry");
        bool reversed = edge.Orientation() == TopAbs_REVERSED;
        // The run along the edge from where the portion enters to where it leaves.
        double enter = isFirst ? firstAt : (reversed ? b : a);
        double leave = isLast ? lastAt : (reversed ? a : b);
        double p0 = std::min(enter, leave), p1 = std::max(enter, leave);
        if (p1 - p0 > 1e-12) {
            TopoDS_Edge part = BRepBuilderAPI_MakeEdge(geometry, p0, p1).Edge();
            if (reversed)
                part.Reverse();
            maker.Add(part);
        }
        inside = true;
        if (isLast)
            break;
    }
    if (!maker.IsDone())
        throw Standard_Failure("the portion of the path could not be made");
    return maker.Wire();
}

// The distance from `centre` to every side of the planar profile when it is
// the same for all (straight sides, and circles about the centre itself, the
// centre in the profile's plane), else -1.
double commonSideDistance(const TopoDS_Wire& profile, const gp_Pnt& centre)
{
    BRepLib_FindSurface plane(profile, 1e-7, Standard_True);
    if (!plane.Found() || !plane.Surface()->IsKind(STANDARD_TYPE(Geom_Plane)) ||
        Handle(Geom_Plane)::DownCast(plane.Surface())->Pln().Distance(centre) > 1e-9)
        return -1;
    double common = -1;
    for (TopExp_Explorer ex(profile, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(ex.Current()));
        double d;
        if (curve.GetType() == GeomAbs_Line)
            d = curve.Line().Distance(centre);
        else if (curve.GetType() == GeomAbs_Circle && curve.Circle().Location().Distance(centre) < 1e-9)
            d = curve.Circle().Radius();
        else
            return -1;
        if (d < 1e-9 || (common > 0 && std::abs(d - common) > 1e-9 * std::max(1.0, common)))
            return -1;
        common = d;
    }
    return common;
}

// The planar profile offset in its own plane by `distance`, outward when
// positive, with sharp corners so that each side stays one straight offset
// of its own.
TopoDS_Wire offsetInPlane(const TopoDS_Wire& profile, double distance)
{
    BRepBuilderAPI_MakeFace face(profile, Standard_True);
    if (!face.IsDone() || !profile.Closed())
        throw Standard_Failure("a drafted sweep needs a closed planar profile");
    auto areaOf = [](const TopoDS_Shape& s) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(s, props);
        return std::abs(props.Mass());
    };
    double before = areaOf(face.Face());
    for (double sign : {1.0, -1.0}) {
        BRepOffsetAPI_MakeOffset offset(face.Face(), GeomAbs_Intersection);
        offset.Perform(sign * distance);
        if (!offset.IsDone())
            continue;
        TopExp_Explorer wires(offset.Shape(), TopAbs_WIRE);
        if (!wires.More())
            continue;
        TopoDS_Wire out = TopoDS::Wire(wires.Current());
        wires.Next();
        if (wires.More())
            throw Standard_Failure("the draft splits the profile before the end of the path");
        BRepBuilderAPI_MakeFace grown(out, Standard_True);
        if (!grown.IsDone())
            continue;
        // The offset's own sign convention follows the wire's turn: keep the
        // one that grows for a positive distance.
        if ((areaOf(grown.Face()) > before) == (distance > 0))
            return out;
    }
    throw Standard_Failure("the draft closes the profile before the end of the path");
}

}  // namespace

TopoDS_Shape KERNEL_SweepAlongPath(const TopoDS_Shape& profileShape, const TopoDS_Shape& pathShape,
                                   const KERNEL_PathOptions& o)
{
    TopoDS_Wire path = wireOf(pathShape);
    if (o.portion)
        path = pathPortion(path, o.from, o.to);
    TopoDS_Wire profile = wireOf(profileShape);
    auto setFrame = [&](BRepOffsetAPI_MakePipeShell& shell) {
        if (std::abs(o.twist) > 1e-12)
            shell.SetMode(twistSpine(path, o.twist), Standard_True);
        else if (o.rigid)
            shell.SetMode(Standard_True);  // a fixed frame: the profile keeps its attitude
        else
            shell.SetMode(Standard_False);  // the corrected Frenet frame
    };
    BRepOffsetAPI_MakePipeShell pipe(path);
    setFrame(pipe);
    if (std::abs(o.draft) > 1e-12) {
        // Every side of the profile leans away from the path by the draft
        // angle: the end section is the profile offset in its own plane by
        // length · tan(draft). A scale about the path's start tilts each side
        // by its own distance from there, so it serves only when every side is
        // equally far away (circles about the path, regular polygons about
        // their centre); any other profile is blended linearly into its
        // offset, carried to the path's end by the same frame as the profile.
        GProp_GProps props;
        BRepGProp::LinearProperties(path, props);
        double length = props.Mass();
        if (std::abs(o.draft) >= M_PI / 2 - 1e-9)
            throw Standard_Failure("the draft is a right angle");
        double grow = length * std::tan(o.draft);
        TopoDS_Vertex first, last;
        TopExp::Vertices(path, first, last);
        double reach = commonSideDistance(profile, BRep_Tool::Pnt(first));
        if (reach > 0) {
            double endScale = 1.0 + grow / reach;
            if (endScale <= 1e-9)
                throw Standard_Failure("the draft closes the profile before the end of the path");
            Handle(Law_Linear) law = new Law_Linear();
            law->Set(0, 1, 1, endScale);
            pipe.SetLaw(profile, law, Standard_False, Standard_True);
        } else {
            TopoDS_Wire end = offsetInPlane(profile, grow);
            BRepOffsetAPI_MakePipeShell carry(path);
            setFrame(carry);
            carry.Add(end, Standard_False, Standard_False);
            TopTools_ListOfShape sections;
            carry.Simulate(2, sections);
            if (sections.Extent() != 2 || sections.Last().ShapeType() != TopAbs_WIRE)
                throw Standard_Failure("the drafted end section could not be placed");
            pipe.Add(profile, Standard_False, Standard_False);
            pipe.Add(TopoDS::Wire(sections.Last()), last, Standard_False, Standard_False);
            // The blended sides are approximated: closer than the default
            // 1e-4, so that a curved path keeps the section's true size.
            pipe.SetTolerance(1e-7, 1e-7, 1e-9);
        }
    } else {
        pipe.Add(profile, Standard_False, Standard_True);
    }
    pipe.Build(KERNEL_Progress());
    if (!pipe.IsDone())
        throw Standard_Failure("the profile could not be swept along the path");
    if (o.solid && profile.Closed() && !pipe.MakeSolid())
        throw Standard_Failure("the sweep could not be closed into a solid");
    return pipe.Shape();
}

// ---------------------------------------------------------------------------
// Face normals and volumes of sweeps

TopoDS_Shape KERNEL_UpToBody(const TopoDS_Shape& swept, const TopoDS_Shape& profile, const TopoDS_Shape& target)
{
    BRepAlgoAPI_Cut cut;
    KERNEL_RunBoolean(cut, swept, target);
    TopoDS_Shape kept = KERNEL_LumpsNear(cut.Shape(), profile, 1e-5);
    if (kept.IsNull())
        throw Standard_Failure("the sweep does not reach the target");
    return kept;
}

bool KERNEL_PlanarNormal(const TopoDS_Face& face, gp_Dir& normal)
{
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    normal = surface.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

double KERNEL_SignedVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// ---------------------------------------------------------------------------
// Edges into wires and faces

namespace {

// The regions that closed loops bound, kept by the even-odd rule: a region
// inside an odd number of loops is material, one inside an even number (a
// hole in a plate) is not. A loop inside a hole is an island of its own.
TopoDS_Shape evenOddFaces(const TopoDS_Shape& wires, const TopoDS_Shape& regions)
{
    std::vector<TopoDS_Face> loops;
    for (TopExp_Explorer w(wires, TopAbs_WIRE); w.More(); w.Next()) {
        const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
        if (!BRep_Tool::IsClosed(wire))
            continue;
        BRepBuilderAPI_MakeFace loop(wire, Standard_True);
        if (loop.IsDone())
            loops.push_back(loop.Face());
    }
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    Handle(IntTools_Context) context = new IntTools_Context();
    for (TopExp_Explorer f(regions, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& region = TopoDS::Face(f.Current());
        gp_Pnt inside;
        gp_Pnt2d uv;
        if (BOPTools_AlgoTools3D::PointInFace(region, inside, uv, context) != 0) {
            builder.Add(kept, region);  // no inner point found: keep it, as before
            continue;
        }
        int depth = 0;
        for (const TopoDS_Face& loop : loops) {
            BRepClass_FaceClassifier classify(loop, inside, 1e-7);
            if (classify.State() == TopAbs_IN)
                depth++;
        }
        if (depth % 2 == 1)
            builder.Add(kept, region);
    }
    return kept;
}

}  // namespace

short BodyFromEdges(ENTITY_LIST& edges, BODY** sheet)
{
    if (sheet == nullptr)
        return 0;
    *sheet = nullptr;
    BODY* made = nullptr;
    outcome result = KERNEL_Bracket([&] {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        int count = 0;
        for (ENTITY* e : edges)
            if (e && e->Kind() == KernelKind::Edge) {
                builder.Add(all, KERNEL_SubShape(e));
                count++;
            }
        if (count == 0)
            throw Standard_Failure("no edges to cover");
        TopoDS_Shape wires, faces;
        if (BOPAlgo_Tools::EdgesToWires(all, wires) != 0 || !BOPAlgo_Tools::WiresToFaces(wires, faces))
            throw Standard_Failure("the edges do not bound planar faces");
        TopoDS_Shape kept = evenOddFaces(wires, faces);
        TopExp_Explorer any(kept, TopAbs_FACE);
        if (!any.More())
            throw Standard_Failure("the edges do not bound planar faces");
        made = KERNEL_MakeBody(kept);
    });
    if (!result.ok()) {
        delete made;
        return 0;
    }
    GEI_SetDoubleSided(made, true);
    *sheet = made;
    return 1;
}

BODY* MakeEWire(BODY* body)
{
    std::vector<EDGE*> edges;
    if (body == nullptr || !api_get_edges(body, edges).ok() || edges.empty())
        return nullptr;
    // Every edge is copied: a profile of many edges keeps all of them.
    std::vector<EDGE*> copies;
    copies.reserve(edges.size());
    outcome running;
    for (EDGE* edge : edges) {
        EDGE* copy = nullptr;
        running = api_edge(edge, copy);
        if (!running.ok())
            break;
        copies.push_back(copy);
    }
    BODY* wire = nullptr;
    if (running.ok() && api_make_ewire(static_cast<long>(copies.size()), copies.data(), wire).ok() && wire)
        return wire;
    for (EDGE* copy : copies)
        Delete(copy);
    ENTITY_LIST own(edges.begin(), edges.end());
    BODY* sheet = nullptr;
    return BodyFromEdges(own, &sheet) ? sheet : nullptr;
}

outcome MakeNewBody(BODY* body, BODY** wire)
{
    if (wire)
        *wire = nullptr;
    std::vector<EDGE*> edges;
    if (body == nullptr || wire == nullptr || !api_get_edges(body, edges).ok() || edges.empty())
        return outcome{KERR_EXCEPTION, {}};
    EDGE* copy = nullptr;
    outcome result = api_edge(edges.front(), copy);
    if (!result.ok())
        return result;
    result = api_make_ewire(1, &copy, *wire);
    if (!result.ok())
        Delete(copy);
    return result;
}

BODY* GetSweepProfile(EntData*, qozList& profiles)
{
    if (profiles.Count() == 0)
        return nullptr;
    BODY* copy = nullptr;
    return GEI_CopyBody(static_cast<EntData*>(profiles.Data(0)), &copy) ? copy : nullptr;
}

short GEI_CurveToFaces(qozList& curves, EntData* surface)
{
    std::vector<BODY*> owners;
    ENTITY_LIST edges;
    for (long i = 0; i < curves.Count(); i++) {
        EntData* curve = static_cast<EntData*>(curves.Data(i));
        EDGE* edge = nullptr;
        if (GEI_QOZToEdge(curve, &edge) && edge) {
            owners.push_back(edge->Owner());
            edges.push_back(edge);
            continue;
        }
        BODY* wire = nullptr;
        if (GEI_QOZToWire(curve, &wire) && wire) {
            owners.push_back(wire);
            std::vector<EDGE*> parts;
            api_get_edges(wire, parts);
            edges.insert(edges.end(), parts.begin(), parts.end());
        }
    }
    BODY* sheet = nullptr;
    short covered = BodyFromEdges(edges, &sheet);
    for (BODY* owner : owners)
        deleteBody(owner);
    std::vector<FACE*> faces;
    if (!covered || !api_get_faces(sheet, faces).ok() || faces.empty()) {
        deleteBody(sheet);
        ReportError(outcome{KERR_EXCEPTION, {}}, nullptr, nullptr);
        return 0;
    }
    long count = CountEdges(sheet);
    GEI_AssignBody(surface, sheet, 0);
    return static_cast<short>(count);
}

// ---------------------------------------------------------------------------
// Lumps that hold curves, and face against face

short GEI_SeperateBody(BODY* body, qozList& curves, BODY** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (body == nullptr || !api_copy_body(body, *out).ok())
        return 0;
    std::vector<BODY*> lumps;
    if (!api_separate_body(body, lumps).ok())
        return 0;
    short ok = 1;
    if (lumps.size() > 1) {
        std::vector<BODY*> keep;
        for (long i = 0; i < curves.Count(); i++) {
            EDGE* edge = nullptr;
            if (!GEI_QOZToEdge(static_cast<EntData*>(curves.Data(i)), &edge) || edge == nullptr)
                continue;
            for (BODY* lump : lumps)
                if (std::find(keep.begin(), keep.end(), lump) == keep.end() && GEI_EdgeInEntity(edge, lump, 0))
                    keep.push_back(lump);
            Delete(edge);
        }
        if (!keep.empty()) {
            BODY* first = keep.front();
            for (size_t i = 1; i < keep.size() && ok; i++) {
                outcome united = KERNEL_Bracket([&] {
                    BRepAlgoAPI_Fuse fuse;
                    KERNEL_RunBoolean(fuse, KERNEL_Shape(first), KERNEL_Shape(keep[i]));
                    KERNEL_ReplaceShape(first, fuse.Shape(),
                                        KERNEL_CarryAttributes(first, fuse.Shape(), fuse.History()));
                });
                if (!united.ok()) {
                    // The caller learns that the lumps were not joined; `out`
                    // keeps the copy of the whole body.
                    ReportError(united, nullptr, nullptr);
                    ok = 0;
                }
            }
            if (ok) {
                BODY* kept = nullptr;
                if (api_copy_body(first, kept).ok()) {
                    deleteBody(*out);
                    *out = kept;
                }
            }
        }
    }
    for (BODY* lump : lumps)
        deleteBody(lump);
    return ok;
}

short GEI_FaceFaceRelation(EntData* first, EntData* second, short& relation)
{
    BODY* a = KERNEL_EntityBody(first);
    BODY* b = KERNEL_EntityBody(second);
    if (a == nullptr || b == nullptr)
        return 0;
    // A query: the second body is read through a copy, so the entity's own
    // body stays as it was (its sides included).
    BODY* copy = nullptr;
    if (!api_copy_body(b, copy).ok())
        return 0;
    GEI_SetDoubleSided(copy, true);
    std::vector<EDGE*> edges;
    std::vector<FACE*> faces;
    api_get_edges(a, edges);
    api_get_faces(copy, faces);
    bool p = true, q = true, r = false;
    if (!faces.empty())
        for (EDGE* edge : edges) {
            short codeA = 0, codeB = 0;
            if (!KERNEL_EdgeRelation(edge, faces.front(), &codeA, &codeB))
                continue;
            if (!(codeA == 0 && (codeB == 0 || codeB == 1 || codeB == 2)))
                p = false;
            if (codeA == 0 && codeB == 0)
                q = false;
            if (codeA == 0 && (codeB == 1 || codeB == 2))
                r = true;
        }
    deleteBody(copy);
    relation = p ? 3 : r ? 1 : 0;
    if (q)
        relation = 2;
    return 1;
}

// ---------------------------------------------------------------------------
// Extrusion

short CheckVectorSweep(ENTITY* profile, double x, double y, double z, double& distance, short& rigid)
{
    std::vector<FACE*> faces;
    if (profile == nullptr || !api_get_faces(profile, faces).ok() || faces.empty())
        return 1;
    short answer = 1;
    KERNEL_Bracket([&] {
        gp_Dir normal;
        if (!KERNEL_PlanarNormal(TopoDS::Face(KERNEL_SubShape(faces.front())), normal)) {
            rigid = 1;
            return;
        }
        if (faces.size() > 1)
            return;
        gp_Vec vector(x, y, z);
        if (vector.Magnitude() < 1e-14)
            return;
        double dot = gp_Vec(normal).Dot(vector.Normalized());
        if (dot < 0)
            distance = -distance;
        if (std::abs(dot) > 0.999999)
            answer = 0;
    });
    return answer;
}

short GEI_Sweep(EntData* solid, EntData* profile)
{
    KernelExtrusionData data;
    if (solid == nullptr || !KERNEL_FeatureFields().extrusionData ||
        !KERNEL_FeatureFields().extrusionData(solid, &data))
        return 0;
    EntData* source = profile ? profile : linkedProfile(solid, 1);
    BODY* body = nullptr;
    if (source == nullptr || !GEI_CopyBody(source, &body))
        return 0;
    std::unique_ptr<BODY> owned(body);
    GEI_ZeroIds(body);
    short kind = data.extentKind >= 1 && data.extentKind <= 4 ? data.extentKind : 1;
    double length = kind == 4 ? data.distance / 2 : data.distance;
    double draft = data.draftDegrees * kDegrees;
    gp_Vec direction = KERNEL_Vec(data.direction);
    gp_Vec vector = direction * length;
    short rigid = 0;
    short vectorSweep = CheckVectorSweep(body, vector.X(), vector.Y(), vector.Z(), length, rigid);

    TopoDS_Shape target;
    if (kind == 3) {
        BODY* targetBody = nullptr;
        EntData* second = linkedProfile(solid, 2);
        if (second && GEI_CopyBody(second, &targetBody)) {
            target = KERNEL_Shape(targetBody);
            deleteBody(targetBody);
            vectorSweep = 1;
        }
    }
    // A distance sweep runs along the profile's own normal (the stored
    // direction for a profile without a planar face); a vector sweep along
    // the stored vector.
    auto sweepBy = [&](const TopoDS_Shape& profileShape, double distance, bool alongVector) -> TopoDS_Shape {
        gp_Vec along = vector;
        if (!alongVector) {
            TopExp_Explorer faces(profileShape, TopAbs_FACE);
            gp_Dir normal;
            if (faces.More() && KERNEL_PlanarNormal(TopoDS::Face(faces.Current()), normal))
                along = gp_Vec(normal) * distance;
            else
                along = direction * distance;
        }
        if (!target.IsNull()) {
            // Long enough to pass the target, then cut back to it.
            Bnd_Box box;
            BRepBndLib::Add(profileShape, box);
            BRepBndLib::Add(target, box);
            gp_Vec reach = along.Normalized() * (2 * std::sqrt(box.SquareExtent()));
            BRepPrimAPI_MakePrism prism(profileShape, reach);
            return KERNEL_UpToBody(prism.Shape(), profileShape, target);
        }
        TopExp_Explorer faces(profileShape, TopAbs_FACE);
        if (std::abs(draft) > 1e-12 && faces.More() && !alongVector)
            // A drafted prism of a planar face, the full distance tall.
            return KERNEL_SweepFace(TopoDS::Face(faces.Current()), along, draft);
        BRepPrimAPI_MakePrism prism(profileShape, along);
        if (!prism.IsDone())
            throw Standard_Failure("the extrusion failed");
        return prism.Shape();
    };

    TopoDS_Shape swept;
    outcome result = KERNEL_Bracket([&] {
        bool alongVector = vectorSweep && (kind == 2 || kind == 3);
        swept = sweepBy(KERNEL_Shape(body), length, alongVector);
        if (rigid && KERNEL_SignedVolume(swept) < 1e-14)
            swept.Reverse();
        if (kind == 4) {
            // The other half, swept the other way from the profile, joined on.
            TopoDS_Shape other = sweepBy(KERNEL_Shape(body), -length, alongVector);
            BRepAlgoAPI_Fuse fuse;
            KERNEL_RunBoolean(fuse, other, swept);
            swept = fuse.Shape();
        }
    });
    if (!result.ok()) {
        if (result.err != KERR_INTERRUPTED)
            ReportError(result, nullptr, nullptr);
        return 0;
    }
    BODY* made = KERNEL_MakeBody(swept);
    GEI_AssignBody(solid, made, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Path sweeps

outcome GEI_Sweep3DPath(BODY* profile, BODY* path, EntData* entity, EntData* target, short makeSolid)
{
    outcome failed{KERR_EXCEPTION, {}};
    if (profile == nullptr || path == nullptr || entity == nullptr)
        return failed;
    bool surface = entity->m_flags.type == ENT_FREEFORM_SURFACE;
    KERNEL_PathOptions options;
    short extentKind = 0;
    if (surface) {
        KernelSurfaceBlock* block =
            KERNEL_FeatureFields().surfaceBlock ? KERNEL_FeatureFields().surfaceBlock(entity) : nullptr;
        if (block == nullptr)
            return failed;
        options.twist = block->R1 * kDegrees;
        options.draft = block->R2 * kDegrees;
        options.rigid = block->S1 == 2;
        extentKind = block->S2;
        options.solid = false;
    } else {
        KernelPathSweepData data;
        if (!KERNEL_FeatureFields().pathSweepData || !KERNEL_FeatureFields().pathSweepData(entity, &data))
            return failed;
        options.twist = data.twistDegrees * kDegrees;
        options.draft = data.draftDegrees * kDegrees;
        options.rigid = data.orientationKind == 2;
        extentKind = data.extentKind;
        options.solid = makeSolid != 0;
    }
    std::unique_ptr<BODY> profileWire(MakeEWire(profile));
    if (!profileWire && !surface) {
        BODY* copy = nullptr;
        if (api_copy_body(profile, copy).ok())
            profileWire.reset(copy);
    }
    std::unique_ptr<BODY> pathWire(MakeEWire(path));
    if (!pathWire) {
        BODY* wire = nullptr;
        if (MakeNewBody(path, &wire).ok())
            pathWire.reset(wire);
    }
    if (!profileWire || !pathWire)
        return failed;
    TopoDS_Shape targetShape;
    if (extentKind == 2 && target) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(target, &copy))
            // The target cannot be read: the sweep cannot stop at it.
            return outcome{KERR_NULL_ENTITY, {}};
        targetShape = KERNEL_Shape(copy);
        deleteBody(copy);
    }
    if (extentKind == 3) {
        if (entity->GetNumDefPts() < 2)
            return failed;
        options.portion = true;
        options.from = KERNEL_Pnt(entity->GetPts(0));
        options.to = KERNEL_Pnt(entity->GetPts(1));
    }
    TopoDS_Shape swept;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape profileShape = KERNEL_Shape(profileWire.get());
        swept = KERNEL_SweepAlongPath(profileShape, KERNEL_Shape(pathWire.get()), options);
        if (!targetShape.IsNull())
            swept = KERNEL_UpToBody(swept, profileShape, targetShape);
    });
    if (!result.ok())
        return result;
    BODY* made = KERNEL_MakeBody(swept);
    if (surface)
        GEI_SetDoubleSided(made, true);
    GEI_AssignBody(entity, made, 0);
    return result;
}
