// Tubes, path and vector sweeps and lathes of free-form surfaces: curves
// moved through space into double-sided sheets.
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"
#include "kernel/surface_records.h"

namespace {

// Radians in one degree; the lathe multiplies R1 by it, so an R1 of 90 revolves the profile by
// about 1.5708.
constexpr double kDegrees = 0.017453292519943295;
// A vector sweep takes at most this many edges.
constexpr size_t kSweepEdges = 200;
constexpr short kLinkTubePath = 44;
constexpr short kLinkSweep = 45;

using BodyPtr = std::unique_ptr<BODY>;

// The sweep of a profile wire along a path wire with OCCT's pipe.
TopoDS_Shape pipeAlong(BODY* path, BODY* profile)
{
    // The path comes first and the profile second. The pipe keeps the profile's position relative
    // to the path, so callers place the profile at the path's start beforehand.
    BRepOffsetAPI_MakePipe pipe(KERNEL_BodyWire(path), KERNEL_BodyWire(profile));
    pipe.Build(KERNEL_Progress());
    // Thrown rather than returned, so this function must be called inside KERNEL_Bracket, which
    // turns the failure into an outcome.
    if (!pipe.IsDone()) throw Standard_Failure("The profile cannot be swept along the path.");
    return pipe.Shape();
}

// Reports a failed kernel step unless the user stopped it.
short failed(const outcome& result)
{
    // The result is 0 in both cases, so a caller can return this call directly as its own failure.
    if (result.err != KERR_INTERRUPTED) ReportError(result, nullptr, nullptr);
    return 0;
}

// The path of a sweep: its first edge (owned by `owned`) and its wire.
bool pathOf(EntData* path, BodyPtr& edgeOwner, BodyPtr& wire, EDGE** firstEdge)
{
    EDGE* edge = nullptr;
    BODY* w = nullptr;
    // A path that yields no edge is not a failure here: *firstEdge is then null and the wire alone
    // decides the result. Callers that need the edge must test it. The edge belongs to its body,
    // so it may be used only while edgeOwner lives.
    if (GEI_QOZToEdge(path, &edge) && edge) edgeOwner.reset(edge->Owner());
    *firstEdge = edge;
    if (!GEI_QOZToWire(path, &w) || w == nullptr) return false;
    wire.reset(w);
    return true;
}

// Where along the profile wire (0 to 1 by length) each point lies.
std::vector<double> fractionsAlong(const TopoDS_Wire& wire, const std::vector<gp_Pnt>& points)
{
    BRepAdaptor_CompCurve c(wire);
    const double total = GCPnts_AbscissaPoint::Length(c);
    std::vector<double> out;
    for (const gp_Pnt& p : points) {
        Extrema_ExtPC ext(p, c);
        // With no extremum found, t stays at the wire's first parameter and the fraction comes out
        // as 0.
        double t = c.FirstParameter(), best = 1e100;
        for (int k = 1; ext.IsDone() && k <= ext.NbExt(); k++)
            if (ext.SquareDistance(k) < best) best = ext.SquareDistance(k), t = ext.Point(k).Parameter();
        // Lengths are measured along the wire because its parameter need not run evenly with
        // distance. On a wire 10 long, a point 2.5 from the start gives 0.25. A wire of no length
        // gives 0 instead of a division by zero.
        out.push_back(total > 0 ? GCPnts_AbscissaPoint::Length(c, c.FirstParameter(), t) / total : 0.0);
    }
    return out;
}

} // namespace

// Builds the tube directly: a kernel circle of radius R1 is set at the path's start, square to its
// direction there, and piped along the path wire. GEI_MakeTube instead takes the path from the
// surface's links and goes through GEI_SweepSurface.
short GEI_TubeSurface(EntData* path, EntData* surf)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (block == nullptr) return 0;
    BodyPtr edgeOwner, pathWire;
    EDGE* first = nullptr;
    if (!pathOf(path, edgeOwner, pathWire, &first) || first == nullptr) return 0;
    Pt3D start, direction;
    if (!GEI_GetStartDirection(pathWire.get(), first, &start, &direction)) return 0;
    BODY* circle = nullptr;
    // Written as !(R1 > 0) so that a NaN radius is refused along with zero and negative ones.
    if (!(block->R1 > 0) || !GetPipeCircle(start, direction, block->R1, &circle) || circle == nullptr)
        return 0;
    BodyPtr circleOwner(circle);
    TopoDS_Shape tube;
    outcome result = KERNEL_Bracket([&] { tube = pipeAlong(pathWire.get(), circle); });
    if (!result.ok()) return failed(result);
    return KERNEL_HandOverSheet(surf, tube);
}

// Makes a temporary circle entity at the start of the linked path and leaves the sweep to
// GEI_SweepSurface, so the block's S1 and S2 and the fallback for difficult paths apply to tubes
// as well.
short GEI_MakeTube(EntData* surf)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    EntData* path = nullptr;
    if (block == nullptr || !LINK_GetPLink(surf->Links(), kLinkTubePath, 1, &path) || path == nullptr)
        return 0;
    auto newCircle = KERNEL_EntityMakers().newCircle;
    if (newCircle == nullptr || !(block->R1 > 0)) return 0;
    // The path's start and its direction there, from its kernel edge.
    EDGE* edge = nullptr;
    if (!GEI_QOZToEdge(path, &edge) || edge == nullptr) return 0;
    Pt3D start, tangent;
    // The result is kept in a variable because the edge's body is deleted before it is tested;
    // that way the early return below leaks nothing.
    const short evaluated = EdgeEvalPoint(edge, 0.0, &start, &tangent);
    Delete(edge->Owner());
    if (!evaluated || !tangent.normalize()) return 0;
    Pt3D x, y;
    GEOMU_AxisFromNormal(tangent, &x, &y);
    x *= block->R1; // rescaled to the radius
    // The circle is given by its centre and a point on it: with start (1, 2, 3) and x scaled to
    // (5, 0, 0), the second point is (6, 2, 3).
    const Pt3D points[2] = {start, Pt3D(start.x + x.x, start.y + x.y, start.z + x.z)};
    std::unique_ptr<EntData> circle(newCircle(points, tangent, x, 360.0, 2));
    if (!circle) return 0;
    // The circle lies at the path's start already: placed about its centre.
    return GEI_SweepSurface(circle.get(), path, surf, &start);
}

// Revolves the profile about the line through the surface's first two definition points, by R1
// degrees. A profile that is not a group is first tested against the axis, since only its ends may
// touch it.
short GEI_LatheSurface(EntData* profile, EntData* surf)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (block == nullptr || profile == nullptr || surf->GetNumDefPts() < 2) return 0;
    const Pt3D p0 = surf->GetPts(0), p1 = surf->GetPts(1);
    gp_Vec axis(KERNEL_Pnt(p0), KERNEL_Pnt(p1));
    // Coincident points give no axis, and normalising a zero vector would raise an error outside
    // any bracket.
    if (axis.Magnitude() < 1e-12) return 0;
    axis.Normalize();
    BODY* w = nullptr;
    if (!GEI_QOZToWire(profile, &w) || w == nullptr) return 0;
    BodyPtr wire(w);
    const TopoDS_Wire profileWire = KERNEL_BodyWire(w);
    if (profileWire.IsNull()) return 0;
    if (profile->m_flags.type != ENT_GROUP) {
        // Where the profile meets the axis (lengthened by 2 at both ends).
        std::vector<gp_Pnt> meets;
        outcome checked = KERNEL_Bracket([&] {
            // The axis is a unit vector by now, so the extension is 2 model units whatever the
            // distance between the points: from z = 0 and z = 5 the line runs from -2 to 7.
            const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(KERNEL_Pnt(p0).Translated(-2.0 * axis),
                                                             KERNEL_Pnt(p1).Translated(2.0 * axis))
                                         .Edge();
            BRepExtrema_DistShapeShape dist(profileWire, line);
            if (dist.IsDone() && dist.Value() < 1e-6)
                for (int k = 1; k <= dist.NbSolution(); k++)
                    meets.push_back(dist.PointOnShape1(k));
        });
        if (!checked.ok()) return 0;
        if (!meets.empty()) {
            // A profile that touches the axis is accepted only with this class type; others are
            // refused without a message.
            if (profile->ClassType() != static_cast<EntType>(1)) return 0;
            for (double t : fractionsAlong(profileWire, meets)) {
                // Fractions at 0 or 1 are the profile's ends and may lie on the axis. A meeting at
                // 0.25 is inside the profile and stops the lathe.
                if (t > 1e-6 && t < 0.999999) {
                    if (KernelUpcalls& up = KERNEL_Upcalls(); up.alert)
                        up.alert(1, KERNEL_NumberedString(39, "The profile crosses the axis of revolution."),
                                 KERNEL_NumberedString(40, "Lathe surface"));
                    return 0;
                }
            }
        }
    }
    TopoDS_Shape revolved;
    outcome result = KERNEL_Bracket([&] {
        BRepPrimAPI_MakeRevol revol(profileWire, gp_Ax1(KERNEL_Pnt(p0), gp_Dir(axis)), block->R1 * kDegrees);
        revol.Build(KERNEL_Progress());
        if (!revol.IsDone()) throw Standard_Failure("The profile cannot be revolved.");
        revolved = revol.Shape();
    });
    if (!result.ok()) return failed(result);
    return KERNEL_HandOverSheet(surf, revolved);
}

// Sweeps with the pipe shell, which can round the corners between path edges. A path of one edge
// is declined unless force is set, leaving it to the plain pipe. Failures return 0 without a
// report, so the caller can try another way or report its own error.
short CheckSweepMultiPath(BODY* profileWire, BODY* pathWire, EntData* surf, short force)
{
    std::vector<EDGE*> edges;
    if (profileWire == nullptr || pathWire == nullptr || !api_get_edges(pathWire, edges).ok()) return 0;
    if (edges.size() <= 1 && !force) return 0;
    TopoDS_Shape swept;
    outcome result = KERNEL_Bracket([&] {
        BRepOffsetAPI_MakePipeShell pipe(KERNEL_BodyWire(pathWire));
        pipe.SetMode(Standard_False); // a corrected Frenet frame
        pipe.SetTransitionMode(BRepBuilderAPI_RoundCorner);
        // Both flags are off: the profile is neither moved into contact with the path nor turned
        // square to it, so it must already be in place.
        pipe.Add(KERNEL_BodyWire(profileWire), Standard_False, Standard_False);
        pipe.Build(KERNEL_Progress());
        if (!pipe.IsDone()) throw Standard_Failure("The profile cannot be swept along the path.");
        swept = pipe.Shape();
    });
    if (!result.ok()) return 0;
    return KERNEL_HandOverSheet(surf, swept);
}

// Places a copy of the profile at the path's start, then picks a method. A non-zero S1 or S2 goes
// to GEI_Sweep3DPath; otherwise a path of several edges tries the pipe shell first, and the plain
// pipe follows if that declines or fails.
short GEI_SweepSurface(EntData* profile, EntData* path, EntData* surf, Pt3D* orientation)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (block == nullptr || profile == nullptr) return 0;
    BodyPtr edgeOwner, pathWire;
    EDGE* first = nullptr;
    if (!pathOf(path, edgeOwner, pathWire, &first)) return 0;
    Pt3D start, direction;
    if (!GEI_GetStartDirection(pathWire.get(), first, &start, &direction)) return 0;
    // The profile placed at the path's start; the copies go at once.
    std::vector<EntData*> copies;
    if (!XFormToPath(block->S1, profile, start, direction, orientation, &copies) || copies.empty() ||
        copies[0] == nullptr)
        return 0;
    BODY* pw = nullptr;
    const short converted = GEI_QOZToWire(copies[0], &pw);
    // The copies are needed only for the wire, so they are deleted before the conversion is
    // tested, which covers the failing return too.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        delete *it;
    if (!converted || pw == nullptr) return 0;
    BodyPtr profileWire(pw);
    if (block->S1 != 0 || block->S2 != 0) {
        EntData* target = nullptr;
        // Only an S2 of 2 looks for a target; without the link it stays null and is passed on so.
        if (block->S2 == 2) LINK_GetPLink(surf->Links(), kLinkSweep, 3, &target);
        outcome result = GEI_Sweep3DPath(profileWire.get(), pathWire.get(), surf, target, 0);
        return result.ok() ? 1 : failed(result);
    }
    if (CheckSweepMultiPath(profileWire.get(), pathWire.get(), surf, 0)) return 1;
    TopoDS_Shape swept;
    outcome result = KERNEL_Bracket([&] { swept = pipeAlong(pathWire.get(), profileWire.get()); });
    if (result.ok()) return KERNEL_HandOverSheet(surf, swept);
    // The forced call lets a path of one edge try the pipe shell too. It is skipped after a user's
    // stop, which must not start another long step. If it fails as well, the plain pipe's error is
    // the one reported.
    if (result.err != KERR_INTERRUPTED && CheckSweepMultiPath(profileWire.get(), pathWire.get(), surf, 1))
        return 1;
    return failed(result);
}

short GEI_Sweep2Pts(qozList* curves, EntData* surf)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (block == nullptr || curves == nullptr) return 0;
    // Direction times length: axisX (0, 0, 1) with an R1 of 10 sweeps by (0, 0, 10).
    const gp_Vec vector = KERNEL_Vec(block->axisX) * block->R1;
    std::vector<BodyPtr> owners;
    std::vector<TopoDS_Edge> edges;
    // The limit counts edges obtained, not list entries, so curves that give no edge are passed
    // over without using it up.
    for (long i = 0; i < curves->Count() && edges.size() < kSweepEdges; i++) {
        EDGE* edge = nullptr;
        if (!GEI_QOZToEdge(static_cast<EntData*>(curves->Data(i)), &edge) || edge == nullptr) continue;
        owners.emplace_back(edge->Owner());
        edges.push_back(TopoDS::Edge(KERNEL_SubShape(edge)));
    }
    TopoDS_Wire wire;
    if (!edges.empty()) {
        BRepBuilderAPI_MakeWire maker;
        for (const TopoDS_Edge& e : edges)
            maker.Add(e);
        // An edge that does not connect to those already added leaves the maker not done; the wire
        // then stays null and the strips below take over.
        if (maker.IsDone()) wire = maker.Wire();
    } else if (curves->Count() == 1) {
        // A single entity that gives no edge may still convert to a wire as a whole.
        BODY* w = nullptr;
        if (GEI_QOZToWire(static_cast<EntData*>(curves->Data(0)), &w) && w) {
            owners.emplace_back(w);
            wire = KERNEL_BodyWire(w);
        }
    }
    if (!wire.IsNull()) {
        TopoDS_Shape swept;
        outcome result = KERNEL_Bracket([&] {
            BRepPrimAPI_MakePrism prism(wire, vector);
            if (!prism.IsDone()) throw Standard_Failure("The curves cannot be swept.");
            swept = prism.Shape();
        });
        if (!result.ok()) return failed(result);
        return KERNEL_HandOverSheet(surf, swept);
    }
    // The edges do not join: each is swept alone and the strips united.
    TopoDS_Shape united;
    for (const TopoDS_Edge& e : edges) {
        TopoDS_Shape strip;
        outcome result = KERNEL_Bracket([&] {
            BRepPrimAPI_MakePrism prism(BRepBuilderAPI_MakeWire(e).Wire(), vector);
            strip = prism.Shape();
            if (!united.IsNull()) {
                BRepAlgoAPI_Fuse fuse;
                KERNEL_RunBoolean(fuse, united, strip);
                strip = fuse.Shape();
            }
        });
        // The union so far is replaced only after the whole step has succeeded, so a failed prism
        // or fuse leaves the earlier strips as they were.
        if (result.ok() && !strip.IsNull()) united = strip;
    }
    // Reached with nothing when no curve gave an edge or wire, or when no strip could be made.
    if (united.IsNull()) return 0;
    return KERNEL_HandOverSheet(surf, united);
}
