// Profile solids: a planar profile extruded in a straight line (drafted, or
// up to a face), revolved about an axis, swept along a path of curves, and
// a circle swept along a path (a pipe, solid or hollow).
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <LocOpe_DPrism.hxx>
#include <TopTools_MapOfShape.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Quaternion.hxx>

#include <cmath>

#include "base/math/geometry_utils.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_utils.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

double parameterOf(EntData* solid, short index)
{
    return KERNEL_FeatureFields().parameter ? KERNEL_FeatureFields().parameter(solid, index) : 0.0;
}
short valueOf(EntData* solid, short slot)
{
    return KERNEL_FeatureFields().value ? KERNEL_FeatureFields().value(solid, slot) : 0;
}

// The inside-out rule: a fresh sweep whose volume is below 1e-14 is turned.
TopoDS_Shape outsideOut(const TopoDS_Shape& shape)
{
    return KERNEL_SignedVolume(shape) < 1e-14 ? shape.Reversed() : shape;
}

// The first face of a body, or the face with the id when one is given.
FACE* pickFace(BODY* body, long id)
{
    if (id > 0)
        return ACISIdToFace(body, id, 0);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    return faces.empty() ? nullptr : faces.front();
}

// A profile whose own body holds faces (a solid's or a surface's) sweeps
// that face; any other profile (a curve, whether or not it carries the edge
// body of its last regeneration) is covered with a face of its wire.
bool sweepsItsOwnFace(EntData* profile)
{
    BODY* body = KERNEL_EntityBody(profile);
    if (body == nullptr)
        return false;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    return !faces.empty();
}

// The wire of a curve profile covered with a face whose normal looks along
// `toward`: the wire body (which becomes the face's sheet) and its face.
BODY* curveProfileFace(EntData* profile, const Pt3D& toward, FACE** face)
{
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(profile, &wire) || wire == nullptr)
        return nullptr;
    if (!GEI_WireToFace(wire, &toward, face) || *face == nullptr) {
        api_del_entity(wire);
        return nullptr;
    }
    return wire;
}

// The wire of a list of path curves, joined in list order.
TopoDS_Wire pathWire(qozList* path)
{
    BRepBuilderAPI_MakeWire maker;
    for (long i = 0; i < path->Count(); i++) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(static_cast<EntData*>(path->Data(i)), &wire) || wire == nullptr)
            throw Standard_Failure("a path curve makes no wire");
        std::unique_ptr<BODY> owned(wire);
        for (TopExp_Explorer ex(KERNEL_Shape(wire), TopAbs_EDGE); ex.More(); ex.Next())
            maker.Add(TopoDS::Edge(ex.Current()));
    }
    if (!maker.IsDone())
        throw Standard_Failure("the path curves do not join into one wire");
    return maker.Wire();
}

// The wire of the path curves with its start point and direction, as one
// step of the operation; false when it failed.
bool pathStart(KERNEL_Operation& op, qozList* path, TopoDS_Wire& wire, gp_Pnt& point, gp_Vec& direction)
{
    return op.Step([&] {
        wire = pathWire(path);
        BRepAdaptor_CompCurve curve(wire);
        curve.D1(curve.FirstParameter(), point, direction);
        if (direction.Magnitude() < 1e-12)
            throw Standard_Failure("the path has no start direction");
        direction.Normalize();
    });
}

// The face's outer wire swept along the arc that its centre runs about the
// axis by `degrees`, drafted by `draftDegrees`.
TopoDS_Shape draftedRevolution(const TopoDS_Face& face, const Pt3D& axisPoint, const gp_Vec& axis, double degrees,
                               double draftDegrees)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    gp_Pnt centre = props.CentreOfMass();
    gp_Ax1 about(KERNEL_Pnt(axisPoint), gp_Dir(axis));
    gp_Vec fromAxis(about.Location(), centre);
    gp_Vec radial = fromAxis - gp_Vec(about.Direction()) * fromAxis.Dot(gp_Vec(about.Direction()));
    if (radial.Magnitude() < 1e-9)
        throw Standard_Failure("the profile's centre lies on the axis");
    gp_Pnt foot = centre.Translated(-radial);
    gp_Circ circle(gp_Ax2(foot, about.Direction(), gp_Dir(radial)), radial.Magnitude());
    double radians = std::min(std::abs(degrees), 360.0) * kDegrees;
    TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(circle, 0, radians).Edge();
    if (degrees < 0)
        arc.Reverse();
    KERNEL_PathOptions options;
    options.draft = draftDegrees * kDegrees;
    return outsideOut(
        KERNEL_SweepAlongPath(BRepTools::OuterWire(face), BRepBuilderAPI_MakeWire(arc).Wire(), options));
}

}  // namespace

// ---------------------------------------------------------------------------
// The shape steps shared with the cut-outs and the holes

bool KERNEL_ProfileNormal(EntData* profile, Pt3D* normal)
{
    Pt3D n(0, 0, 0);
    if (GEOMU_NormFromEntity(profile, &n) && std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) &&
        n.x * n.x + n.y * n.y + n.z * n.z > 0.25) {
        *normal = n;
        return true;
    }
    // A curve that does not tell its plane: the plane of its wire, turned
    // the way a circle or a closed chain runs about it.
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(profile, &wire) || wire == nullptr)
        return false;
    std::unique_ptr<BODY> owned(wire);
    bool found = false;
    KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(wire);
        TopExp_Explorer edges(shape, TopAbs_EDGE);
        if (edges.More()) {
            BRepAdaptor_Curve curve(TopoDS::Edge(edges.Current()));
            if (curve.GetType() == GeomAbs_Circle) {
                gp_Dir d = curve.Circle().Axis().Direction();
                if (edges.Current().Orientation() == TopAbs_REVERSED)
                    d.Reverse();
                *normal = KERNEL_Pt(d.XYZ());
                found = true;
                return;
            }
        }
        BRepLib_FindSurface plane(shape, 1e-6, Standard_True);
        if (plane.Found() && plane.Surface()->IsKind(STANDARD_TYPE(Geom_Plane))) {
            gp_Dir d = Handle(Geom_Plane)::DownCast(plane.Surface())->Pln().Axis().Direction();
            *normal = KERNEL_Pt(d.XYZ());
            found = true;
        }
    });
    return found;
}


TopoDS_Shape KERNEL_SweepFace(const TopoDS_Face& face, const gp_Vec& vector, double draft)
{
    if (vector.Magnitude() < 1e-12)
        throw Standard_Failure("the sweep vector is zero");
    if (std::abs(draft) < 1e-12) {
        BRepPrimAPI_MakePrism prism(face, vector);
        if (!prism.IsDone())
            throw Standard_Failure("the extrusion failed");
        return prism.Shape();
    }
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Plane)
        throw Standard_Failure("only a planar face sweeps with a draft");
    gp_Pln plane = surface.Plane();
    double along = gp_Vec(plane.Axis().Direction()).Dot(vector);
    if (std::abs(std::abs(along) - vector.Magnitude()) > 1e-9 * std::max(1.0, vector.Magnitude()))
        throw Standard_Failure("a drafted sweep runs along the face's normal");
    if (std::abs(draft) >= M_PI / 2 - 1e-9)
        throw Standard_Failure("the draft is a right angle");
    // The straight prism with every side face turned about its foot on the
    // profile's plane: the far end is narrower for a positive draft, wider
    // for a negative one, the prism stays the full distance tall, and the
    // sides meet in sharp corners whichever way they lean.
    BRepPrimAPI_MakePrism prism(face, vector);
    if (!prism.IsDone())
        throw Standard_Failure("the extrusion failed");
    TopoDS_Shape straight = prism.Shape();
    TopTools_MapOfShape caps;
    caps.Add(prism.FirstShape());
    caps.Add(prism.LastShape());
    gp_Dir pull(vector);
    BRepOffsetAPI_DraftAngle tapered(straight);
    const gp_Pln& neutral = plane;
    bool added = true;
    for (TopExp_Explorer ex(straight, TopAbs_FACE); ex.More() && added; ex.Next()) {
        if (caps.Contains(ex.Current()))
            continue;
        tapered.Add(TopoDS::Face(ex.Current()), pull, draft, neutral);
        added = tapered.AddDone();
    }
    if (added) {
        tapered.Build();
        if (tapered.IsDone())
            return outsideOut(tapered.Shape());
    }
    if (draft < 0)
        throw Standard_Failure("the sides of this profile cannot be drafted outward");
    // Side faces the taper cannot turn (curves of free form): LocOpe sweeps
    // along the plane's own normal, a negative height against it; it measures
    // the height along the drafted side, and its angle narrows the far end
    // when it has the height's sign.
    LocOpe_DPrism narrowed(face, along / std::cos(draft), along < 0 ? -draft : draft);
    if (!narrowed.IsDone())
        throw Standard_Failure("the drafted extrusion failed");
    return outsideOut(narrowed.Shape());
}

TopoDS_Shape KERNEL_SweepFaceToSurface(const TopoDS_Face& profile, const gp_Vec& vector, double draft,
                                       const TopoDS_Face& target)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(target);
    if (surface.IsNull() || vector.Magnitude() < 1e-12)
        throw Standard_Failure("the target face has no surface");
    // Long enough to pass the target from anywhere on the profile.
    Bnd_Box box;
    BRepBndLib::Add(profile, box);
    BRepBndLib::Add(target, box);
    double reach = std::max(vector.Magnitude(), 2 * std::sqrt(box.SquareExtent()));
    gp_Vec dir = vector.Normalized();
    TopoDS_Shape swept = KERNEL_SweepFace(profile, dir * reach, draft);
    // The side of the surface beyond it: just past the face point nearest
    // the profile, along the sweep.
    BRepExtrema_DistShapeShape nearest(profile, target);
    if (!nearest.IsDone() || nearest.NbSolution() == 0)
        throw Standard_Failure("the target face cannot be measured");
    gp_Pnt beyond = nearest.PointOnShape2(1).Translated(dir * std::max(1e-3, 1e-4 * reach));
    TopoDS_Face whole;
    if (surface->IsKind(STANDARD_TYPE(Geom_Plane))) {
        // A plane face as wide as the sweep, about the point nearest it.
        gp_Pln plane = Handle(Geom_Plane)::DownCast(surface)->Pln();
        double u, v, half = 2 * std::sqrt(box.SquareExtent()) + reach;
        ElSLib::Parameters(plane, nearest.PointOnShape2(1), u, v);
        whole = BRepBuilderAPI_MakeFace(plane, u - half, u + half, v - half, v + half);
    } else {
        whole = BRepBuilderAPI_MakeFace(surface, Precision::Confusion());
    }
    return KERNEL_UpToBody(swept, profile, BRepPrimAPI_MakeHalfSpace(whole, beyond).Solid());
}

// ---------------------------------------------------------------------------
// Extrusion

short GEI_ExtrudeVecSolid(EntData* profile, EntData* faceOwner, EntData* result)
{
    if (profile == nullptr || result == nullptr)
        return 0;
    if (valueOf(result, 0) == 1)
        return GEI_Sweep(result, nullptr);
    double depth = parameterOf(result, 0);
    double draft = parameterOf(result, 1) * kDegrees;
    KERNEL_Operation op(result);
    BODY* work = nullptr;
    FACE* face = nullptr;
    gp_Vec vector;
    TopoDS_Face upTo;
    bool hasUpTo = false;
    if (!sweepsItsOwnFace(profile)) {
        // A curve profile: along its normal (reversed by the second mode).
        Pt3D normal(0, 0, 1);
        KERNEL_ProfileNormal(profile, &normal);
        if (valueOf(result, 1) == 2)
            normal = Pt3D(-normal.x, -normal.y, -normal.z);
        work = op.Own(curveProfileFace(profile, normal, &face));
        if (work == nullptr)
            return 0;
        vector = KERNEL_Vec(normal).Normalized() * depth;
    } else {
        work = op.CopyInput(profile);
        if (work == nullptr)
            return 0;
        long faceId = KERNEL_FeatureFields().topologyId ? KERNEL_FeatureFields().topologyId(result, 0) : -1;
        if (faceId <= 0 && profile->m_flags.type == ENT_FREEFORM_SURFACE && KERNEL_FeatureFields().faceIndex) {
            long index = KERNEL_FeatureFields().faceIndex(profile);
            std::vector<FACE*> faces;
            api_get_faces(work, faces);
            if (index > 0 && faces.size() > 1) {
                if (size_t(index) > faces.size())
                    return 0;
                face = faces[size_t(index - 1)];
            }
        }
        if (face == nullptr)
            face = pickFace(work, faceId);
        if (face == nullptr)
            return 0;
        Pt3D stored = KERNEL_FeatureFields().direction ? KERNEL_FeatureFields().direction(result) : Pt3D(0, 0, 1);
        gp_Vec d = KERNEL_Vec(stored);
        if (d.Magnitude() < 1e-12)
            return 0;
        vector = d.Normalized() * depth;
        double upToId = parameterOf(result, 2);
        if (upToId > 0) {
            BODY* second = op.CopyInput(faceOwner);
            if (second == nullptr)
                return 0;
            FACE* target = ACISIdToFace(second, long(upToId), 0);
            if (target == nullptr)
                return op.Finish(nullptr);
            upTo = TopoDS::Face(KERNEL_SubShape(target));
            hasUpTo = true;
        }
    }
    // KERNEL_SweepFace takes the draft against the sweep, so a face that
    // looks against the vector tapers as one that looks along it.
    TopoDS_Face profileFace = TopoDS::Face(KERNEL_SubShape(face));
    TopoDS_Shape swept;
    bool done = op.Step([&] {
        if (hasUpTo) {
            swept = outsideOut(KERNEL_SweepFaceToSurface(profileFace, vector, draft, upTo));
            return;
        }
        try {
            swept = outsideOut(KERNEL_SweepFace(profileFace, vector, draft));
        } catch (const Standard_Failure&) {
            // A failed straight sweep without a draft is tried rigidly once more.
            if (std::abs(draft) > 1e-12)
                throw;
            BRepPrimAPI_MakePrism prism(profileFace, vector, Standard_True);
            if (!prism.IsDone())
                throw;
            swept = outsideOut(prism.Shape());
        }
    });
    if (!done)
        return op.Finish(nullptr);
    return op.Finish(op.Own(KERNEL_MakeBody(swept)));
}

// ---------------------------------------------------------------------------
// Revolution

short GEI_LatheAxisSolid(EntData* profile, Pt3D axisDirection, Pt3D axisPoint, EntData* result)
{
    if (profile == nullptr || result == nullptr)
        return 0;
    gp_Vec axis = KERNEL_Vec(axisDirection);
    if (axis.Magnitude() < 1e-12)
        return 0;
    double angle = parameterOf(result, 0);
    double draft = parameterOf(result, 1);
    KERNEL_Operation op(result);
    BODY* work = nullptr;
    FACE* face = nullptr;
    if (sweepsItsOwnFace(profile)) {
        work = op.CopyInput(profile);
        if (work == nullptr)
            return 0;
        std::vector<FACE*> faces;
        api_get_faces(work, faces);
        face = faces.empty() ? nullptr : faces.front();
        if (faces.size() > 1 && valueOf(result, 0) == 0 && profile->m_flags.type == ENT_FREEFORM_SURFACE &&
            KERNEL_FeatureFields().faceIndex) {
            long index = KERNEL_FeatureFields().faceIndex(profile);
            if (index > 0)
                face = size_t(index) <= faces.size() ? faces[size_t(index - 1)] : nullptr;
        }
    } else {
        Pt3D normal(0, 0, 1);
        KERNEL_ProfileNormal(profile, &normal);
        work = op.Own(curveProfileFace(profile, normal, &face));
    }
    if (face == nullptr)
        return 0;
    TopoDS_Face profileFace = TopoDS::Face(KERNEL_SubShape(face));
    if (std::abs(draft) > 1e-12) {
        // A drafted revolution: a right angle (90 or 270) cannot be made and
        // fails without a report. Any other angle sweeps the profile along
        // the arc its centre runs about the axis, growing by the draft.
        double reduced = std::abs(draft) - 180 * std::trunc(std::abs(draft) / 180) - 90;
        if (std::abs(reduced) < 1e-4)
            return 0;
        TopoDS_Shape swept;
        if (!op.Step([&] { swept = draftedRevolution(profileFace, axisPoint, axis, angle, draft); }))
            return op.Finish(nullptr);
        return op.Finish(op.Own(KERNEL_MakeBody(swept)));
    }
    TopoDS_Shape swept;
    bool done = op.Step([&] {
        gp_Ax1 about(KERNEL_Pnt(axisPoint), gp_Dir(axis));
        double radians = angle * kDegrees;
        BRepPrimAPI_MakeRevol revol(profileFace, about,
                                    std::abs(std::abs(angle) - 360) < 1e-9 ? 2 * M_PI : radians, Standard_True);
        if (!revol.IsDone())
            throw Standard_Failure("the revolution failed");
        swept = outsideOut(revol.Shape());
    });
    if (!done)
        return op.Finish(nullptr);
    return op.Finish(op.Own(KERNEL_MakeBody(swept)));
}

// ---------------------------------------------------------------------------
// Profile copies at a path's start

namespace {

constexpr short kLinkedCurves = 27;

bool isLinkedPolyline(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_POLYGON && e->m_flags.subType == 6;
}

Pt3D unit(const Pt3D& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? Pt3D(v.x / length, v.y / length, v.z / length) : v;
}

} // namespace

EntData* CopyPolyFromCurves(EntData* poly, const Matrix4& m, std::vector<EntData*>* copies)
{
    EntData* (*make)() = KERNEL_EntityMakers().newLinkedPolyline;
    if (poly == nullptr || copies == nullptr || make == nullptr)
        return nullptr;
    EntData* made = make();
    if (made == nullptr)
        return nullptr;
    copies->push_back(made);
    qozList curves;
    LINK_GetLinks(curves, poly, LINK_DIR_PARENT, kLinkedCurves);
    for (long i = 0; i < curves.Count(); ++i) {
        EntData* curve = LINK_ListEntity(&curves, i);
        EntData* copy = curve != nullptr ? curve->Copy(m) : nullptr;
        if (copy == nullptr)
            continue;
        LINK_AddPCLink(copy, made, kLinkedCurves, 0, LINK_CLASS_ORDINARY);
        copies->push_back(copy);
    }
    return made;
}

short XFormToPath(short mode, EntData* profile, Pt3D pathStart, Pt3D pathDirection, const Pt3D* profilePoint,
                  std::vector<EntData*>* copies)
{
    if (profile == nullptr || copies == nullptr)
        return 0;
    Matrix4 m;
    if (mode != 1 && mode != 2) {
        Pt3D reference;
        if (profilePoint != nullptr)
            reference = *profilePoint;
        else
            GEOMU_CalcCenter(profile, &reference);
        m.translate(-reference.x, -reference.y, -reference.z);
        Pt3D normal;
        if (KERNEL_ProfileNormal(profile, &normal)) {
            const Pt3D direction = unit(pathDirection);
            normal = unit(normal);
            if (normal.x * direction.x + normal.y * direction.y + normal.z * direction.z < 0)
                normal = Pt3D(-normal.x, -normal.y, -normal.z);
            m = m * Matrix4(normal, direction);
        }
        Matrix4 toStart;
        toStart.translate(pathStart.x, pathStart.y, pathStart.z);
        m = m * toStart;
        m.Type(2);
    }
    if (isLinkedPolyline(profile))
        return CopyPolyFromCurves(profile, m, copies) != nullptr ? 1 : 0;
    EntData* copy = profile->Copy(m);
    if (copy == nullptr)
        return 0;
    copies->push_back(copy);
    return 1;
}

// ---------------------------------------------------------------------------
// Sweep along a path

short GEI_SweepSolid(EntData* profile, qozList* path, EntData* result, Pt3D* profilePoint, EntData* target)
{
    if (profile == nullptr || path == nullptr || path->Count() == 0 || result == nullptr)
        return 0;
    double twist = parameterOf(result, 0);
    double draft = parameterOf(result, 1);
    short mode = valueOf(result, 0), secondMode = valueOf(result, 1);
    KERNEL_Operation op(result);
    TopoDS_Wire wire;
    gp_Pnt start;
    gp_Vec startDirection;
    if (!pathStart(op, path, wire, start, startDirection))
        return op.Finish(nullptr);
    // A polyline of linked curves is swept from its copy at the path's
    // start, made member by member; where polylines cannot be made it is
    // refused.
    std::vector<EntData*> copies;
    struct CopiesGone {
        std::vector<EntData*>& all;
        ~CopiesGone()
        {
            for (auto it = all.rbegin(); it != all.rend(); ++it)
                delete *it;
        }
    } copiesGone{copies};
    bool atPathStart = false;
    if (isLinkedPolyline(profile)) {
        if (!XFormToPath(mode, profile, KERNEL_Pt(start.XYZ()), KERNEL_Pt(startDirection.XYZ()), profilePoint,
                         &copies)) {
            op.Step([] { throw Standard_Failure("a polyline of linked curves cannot be copied to the path"); });
            return op.Finish(nullptr);
        }
        profile = copies.front();
        atPathStart = true;
    }
    // The profile's face (or its own body's first face).
    BODY* work = nullptr;
    FACE* face = nullptr;
    if (sweepsItsOwnFace(profile)) {
        work = op.CopyInput(profile);
        if (work == nullptr)
            return 0;
        face = pickFace(work, -1);
    } else {
        work = op.Own(curveProfileFace(profile, KERNEL_Pt(startDirection.XYZ()), &face));
    }
    if (face == nullptr)
        return 0;
    // Mode 0: the profile is moved to the path's start, its normal turned
    // onto the start direction.
    if (mode == 0 && !atPathStart) {
        Pt3D centre;
        if (profilePoint)
            centre = *profilePoint;
        else
            GEOMU_CalcCenter(profile, &centre);
        gp_Trsf toOrigin, turn, toStart;
        toOrigin.SetTranslation(KERNEL_Vec(centre).Reversed());
        gp_Dir normal;
        if (KERNEL_PlanarNormal(TopoDS::Face(KERNEL_SubShape(face)), normal)) {
            gp_Vec n(normal);
            if (n.Dot(startDirection) < 0)
                n.Reverse();
            turn.SetRotation(gp_Quaternion(n, startDirection));
        }
        toStart.SetTranslation(gp_Vec(start.XYZ()));
        gp_Trsf all = toStart * turn * toOrigin;
        KERNEL_Bracket([&] {
            TopoDS_Shape moved = BRepBuilderAPI_Transform(KERNEL_Shape(work), all, Standard_True).Shape();
            KERNEL_ReplaceShape(work, moved, AttributeMap());
        });
        face = pickFace(work, -1);
    }
    TopoDS_Face profileFace = TopoDS::Face(KERNEL_SubShape(face));
    // The plain sweep is allowed for a profile moved to the path (both modes 0).
    bool shortcut = secondMode == 0 && mode == 0;
    if (shortcut && std::abs(twist) < 1e-12 && std::abs(draft) < 1e-12) {
        // The plain sweep of the face along the path.
        TopoDS_Shape swept;
        if (op.Step([&] {
                BRepOffsetAPI_MakePipe pipe(wire, profileFace);
                pipe.Build();
                if (!pipe.IsDone())
                    throw Standard_Failure("the sweep failed");
                swept = outsideOut(pipe.Shape());
            })) {
            BODY* made = op.Own(KERNEL_MakeBody(swept));
            BODY* repaired = nullptr;
            if (!GEI_CheckEntity(made) && GEI_RepairBody(made, &repaired) && repaired)
                made = op.Own(repaired);
            return op.Finish(made);
        }
        if (op.Aborted())
            return 0;
        op.ClearFailure();
    }
    // The general path sweep (twist, draft, rigid or up to a target) hands
    // its body over itself.
    BODY* pathBody = op.Own(KERNEL_MakeBody(wire));
    outcome swept = GEI_Sweep3DPath(work, pathBody, result, target, 1);
    if (swept.ok())
        return 1;
    op.Step(swept);
    return op.Finish(nullptr);
}

// ---------------------------------------------------------------------------
// Pipes

short GetPipeCircle(const Pt3D& centre, const Pt3D& normal, double radius, BODY** wire)
{
    if (wire)
        *wire = nullptr;
    if (wire == nullptr || radius <= 0)
        return 0;
    outcome result = KERNEL_Bracket([&] {
        Pt3D x, y;
        GEOMU_AxisFromNormal(normal, &x, &y);
        gp_Ax2 frame(KERNEL_Pnt(centre), gp_Dir(KERNEL_Vec(normal)), gp_Dir(KERNEL_Vec(x)));
        TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Circ(frame, radius)).Edge();
        *wire = KERNEL_MakeBody(BRepBuilderAPI_MakeWire(edge).Wire());
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_PipeSolid(qozList* path, EntData* result)
{
    if (path == nullptr || path->Count() == 0 || result == nullptr)
        return 0;
    double outer = parameterOf(result, 0), inner = parameterOf(result, 1);
    KERNEL_Operation op(result);
    TopoDS_Wire wire;
    gp_Pnt start;
    gp_Vec direction;
    if (!pathStart(op, path, wire, start, direction))
        return op.Finish(nullptr);
    // One circle swept along the path, as a closed solid.
    auto sweepCircle = [&](double radius) -> TopoDS_Shape {
        BODY* circle = nullptr;
        if (!GetPipeCircle(KERNEL_Pt(start.XYZ()), KERNEL_Pt(direction.XYZ()), radius, &circle))
            throw Standard_Failure("the pipe's circle could not be made");
        std::unique_ptr<BODY> owned(circle);
        BRepOffsetAPI_MakePipeShell pipe(wire);
        pipe.SetMode(Standard_False);
        pipe.SetTransitionMode(BRepBuilderAPI_RoundCorner);
        pipe.Add(KERNEL_Shape(circle), Standard_False, Standard_False);
        pipe.Build(KERNEL_Progress());
        if (!pipe.IsDone() || !pipe.MakeSolid())
            throw Standard_Failure("the circle could not be swept along the path");
        return outsideOut(pipe.Shape());
    };
    TopoDS_Shape pipe;
    if (!op.Step([&] { pipe = sweepCircle(outer); }))
        return op.Finish(nullptr);
    if (inner > 0) {
        // A hollow pipe that cannot be hollowed fails: a solid pipe in its
        // place would be a different part.
        if (!op.Step([&] {
                if (inner >= outer)
                    throw Standard_Failure("the inner radius is not below the outer one");
                BRepAlgoAPI_Cut cut;
                KERNEL_RunBoolean(cut, pipe, sweepCircle(inner));
                pipe = cut.Shape();
            }))
            return op.Finish(nullptr);
    }
    return op.Finish(op.Own(KERNEL_MakeBody(pipe)));
}
