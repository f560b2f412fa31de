// Feature arrays: rectangular and polar arrays of a union or subtract
// feature's tool, and the polar array on a face, which repeats the material
// a feature added and removed.
//
// Every copy takes part (there is no cap on their number) and all copies
// are combined with the target in one boolean, which is far cheaper than
// one boolean per copy; a failed combination fails the array, which keeps
// its body.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax1.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>

#include <cmath>
#include <set>
#include <string>

#include "base/globals.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/local_operations.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

bool userAborted() { return globals != nullptr && globals->errorCode == 333; }

bool arrayData(EntData* array, KernelArrayData* data)
{
    auto read = KERNEL_FeatureFields().arrayData;
    return array != nullptr && read != nullptr && read(array, data);
}

bool hasSolid(const TopoDS_Shape& shape)
{
    return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_SOLID).More();
}

// A body over the same shape placed by `placement` after its own transform.
BODY* placedCopy(const BODY* body, const gp_Trsf& placement)
{
    BODY* copy = KERNEL_ShareBody(body);
    copy->data().trsf = placement.Multiplied(copy->data().trsf);
    return copy;
}

gp_Vec unit(const Pt3D& p)
{
    gp_Vec v = KERNEL_Vec(p);
    return v.Magnitude() < 1e-12 ? gp_Vec(0, 0, 0) : v.Normalized();
}

// One boolean of the body against every tool: unite or subtract; retried
// once at the coarse resolution. The body's ids go through the history.
outcome combineAll(BODY* body, const TopTools_ListOfShape& tools, bool unite)
{
    auto run = [&] {
        TopTools_ListOfShape objects;
        objects.Append(KERNEL_Shape(body));
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
        if (unite)
            op = std::make_unique<BRepAlgoAPI_Fuse>();
        else
            op = std::make_unique<BRepAlgoAPI_Cut>();
        KERNEL_RunBoolean(*op, objects, tools);
        TopoDS_Shape result = op->Shape();
        KERNEL_ReplaceShape(body, result, KERNEL_CarryAttributes(body, result, op->History(), false));
    };
    if (tools.IsEmpty())
        return outcome{};
    outcome result = KERNEL_Bracket(run);
    if (result.ok() || result.err == KERR_INTERRUPTED || userAborted())
        return result;
    KERNEL_ResolutionGuard coarser(kKernelCoarseResolution);
    return KERNEL_Bracket(run);
}

// The placement of one polar copy as an OCCT transform (see _RotatePolar).
gp_Trsf polarPlacement(const Pt3D& axis, const Pt3D& radial, const Pt3D& centre, const Pt3D& seed,
                       const Pt3D& reference, long ring, long index, short rotateCopies, short equalSpacing,
                       double startAngle, double stepAngle, double totalAngle, double spacing)
{
    gp_Pnt o = KERNEL_Pnt(centre), s = KERNEL_Pnt(seed);
    gp_Vec a = unit(axis);
    gp_Trsf result;
    if (a.Magnitude() == 0)
        return result;
    double d = static_cast<double>(ring);
    gp_Vec offset(0, 0, 0);
    if (equalSpacing) {
        offset = gp_Vec(s, o);
        if (ring >= 1)
            offset += unit(radial) * (d * spacing);
    } else if (ring > 0) {
        offset = unit(reference) * (d * spacing);
    }
    gp_Trsf t0;
    t0.SetTranslation(offset);
    if (equalSpacing) {
        // The ring's copies spread evenly: trunc(total in radians x ring) of them.
        double t = std::trunc(totalAngle * kDegrees * d);
        double full = std::abs(std::trunc(totalAngle)) > 359.99 ? 1 : 0;
        stepAngle = t <= full ? 0 : totalAngle / t;
    }
    double angle = (startAngle + static_cast<double>(index) * stepAngle) * kDegrees;
    if (rotateCopies) {
        if (!equalSpacing && ring == 0 && index == 0)
            return result;  // the feature's own place
        gp_Trsf rotation;
        rotation.SetRotation(gp_Ax1(o, gp_Dir(a)), angle);
        if (!equalSpacing && ring == 0)
            return rotation;
        return rotation.Multiplied(t0);
    }
    // Copies that keep their orientation: the seed moved to its image.
    gp_Pnt p = equalSpacing ? s : o;
    if (ring != 0 || index != 0) {
        gp_Vec towards(p, s);
        gp_Trsf step;
        if (towards.Magnitude() > 1e-12)
            step.SetTranslation(towards.Normalized() * (d * spacing));
        gp_Trsf rotation;
        rotation.SetRotation(gp_Ax1(p, gp_Dir(a)), angle);
        gp_Pnt image = s.Transformed(rotation.Multiplied(step));
        result.SetTranslation(gp_Vec(s, image));
    }
    if (equalSpacing) {
        gp_Trsf toCentre;
        toCentre.SetTranslation(gp_Vec(s, o));
        result = toCentre.Multiplied(result);
    }
    return result;
}

// What a rectangular or polar array reads: its pattern and frame, the
// target's body and the feature's tool (a copy the array owns).
struct ArrayInputs {
    KernelArrayData data;
    Pt3D xAxis{1, 0, 0}, yAxis{0, 1, 0};
    BODY* target = nullptr;
    std::unique_ptr<BODY> tool;
    short unite = 0;
};

bool arrayInputs(EntData* array, short linkKind, ArrayInputs& in)
{
    EntData* targetEntity = nullptr;
    EntData* feature = nullptr;
    if (!arrayData(array, &in.data) || !LINK_GetPLink(array->Links(), linkKind, 1, &targetEntity) ||
        !LINK_GetPLink(array->Links(), linkKind, 2, &feature))
        return false;
    if (KERNEL_FeatureFields().frame)
        KERNEL_FeatureFields().frame(array, &in.xAxis, &in.yAxis);
    in.target = KERNEL_EntityBody(targetEntity);
    BODY* toolBody = nullptr;
    if (in.target == nullptr || !GetArrayFeature(feature, &toolBody, &in.unite))
        return false;
    in.tool.reset(toolBody);
    return true;
}

// Combines the copies with the target and hands the result to the array.
short finishArray(EntData* array, BODY* target, std::vector<BODY*>& copies, short unite)
{
    std::unique_ptr<BODY> work(KERNEL_ShareBody(target));
    if (!ProcessArrayCopies(work.get(), copies.data(), static_cast<long>(copies.size()), unite))
        return 0;
    KERNEL_SettleIds(work.get(), array, target);
    return GEI_AssignBody(array, work.release(), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rectangular and polar arrays

short GetArrayFeature(EntData* feature, BODY** tool, short* unite)
{
    if (tool)
        *tool = nullptr;
    if (feature == nullptr || tool == nullptr || unite == nullptr)
        return 0;
    short kind = 0;
    switch (feature->m_flags.subType) {
    case 200: kind = LINK_SOLID_UNION; *unite = 1; break;
    case 201: kind = LINK_SOLID_SUBTRACT; *unite = 0; break;
    default: return 0;  // a hole, or a feature without a tool body
    }
    EntData* toolEntity = nullptr;
    if (!LINK_GetPLink(feature->Links(), kind, 2, &toolEntity))
        return 0;
    return GEI_CopyBody(toolEntity, tool);
}

short ProcessArrayCopies(BODY* target, BODY** copies, long count, short unite)
{
    std::vector<std::unique_ptr<BODY>> owned;
    TopTools_ListOfShape tools;
    for (long i = 0; i < count; i++)
        if (copies[i] != nullptr) {
            owned.emplace_back(copies[i]);
            tools.Append(KERNEL_Shape(copies[i]));
        }
    if (target == nullptr)
        return 0;
    outcome result = combineAll(target, tools, unite != 0);
    if (!result.ok()) {
        if (result.err != KERR_INTERRUPTED && !userAborted())
            ReportError(result, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_RectArray(EntData* array)
{
    ArrayInputs in;
    if (!arrayInputs(array, LINK_SOLID_RECT_ARRAY, in))
        return 0;
    std::vector<BODY*> copies;
    for (short r = 0; r < in.data.counts[0]; r++)
        for (short c = 0; c < in.data.counts[1]; c++) {
            gp_Trsf shift;
            shift.SetTranslation(KERNEL_Vec(in.xAxis) * (r * in.data.lengths[0]) +
                                 KERNEL_Vec(in.yAxis) * (c * in.data.lengths[1]));
            copies.push_back(placedCopy(in.tool.get(), shift));
        }
    return finishArray(array, in.target, copies, in.unite);
}

short GEI_PolarArray(EntData* array)
{
    ArrayInputs in;
    if (!arrayInputs(array, LINK_SOLID_POLAR_ARRAY, in))
        return 0;
    gp_Vec axis = unit(in.xAxis);
    short count = in.data.counts[0];
    if (axis.Magnitude() == 0 || count < 1)
        return 0;
    double step = in.data.lengths[0] / count * kDegrees;
    gp_Ax1 line(KERNEL_Pnt(array->GetPts(0)), gp_Dir(axis));
    // The copies stand 1, 2, ..., count - 1 steps on; the tool's own place is not repeated.
    std::vector<BODY*> copies;
    for (short k = 1; k < count; k++) {
        gp_Trsf turn;
        turn.SetRotation(line, k * step);
        copies.push_back(placedCopy(in.tool.get(), turn));
    }
    return finishArray(array, in.target, copies, in.unite);
}

// ---------------------------------------------------------------------------
// Face arrays

short _GetSimplifiedAddSubBodies(EntData* array, EntData* parent, BODY*& simplified, BODY*& added, BODY*& removed)
{
    simplified = added = removed = nullptr;
    BODY* body = KERNEL_EntityBody(parent);
    if (body == nullptr)
        return 0;
    std::unique_ptr<BODY> s(KERNEL_ShareBody(body));
    BODY* raw = s.get();
    if (!GEI_SolidRemoveFeature(raw, array))
        return 0;
    std::unique_ptr<BODY> plus(KERNEL_ShareBody(body)), minus(KERNEL_ShareBody(s.get()));
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape b = KERNEL_Shape(body), simple = KERNEL_Shape(s.get());
        BRepAlgoAPI_Cut addedCut;
        KERNEL_RunBoolean(addedCut, b, simple);
        KERNEL_ReplaceShape(plus.get(), addedCut.Shape(),
                            KERNEL_CarryAttributes(plus.get(), addedCut.Shape(), addedCut.History(), false));
        BRepAlgoAPI_Cut removedCut;
        KERNEL_RunBoolean(removedCut, simple, b);
        KERNEL_ReplaceShape(minus.get(), removedCut.Shape(),
                            KERNEL_CarryAttributes(minus.get(), removedCut.Shape(), removedCut.History(), false));
    });
    if (!result.ok()) {
        if (result.err != KERR_INTERRUPTED && !userAborted())
            ReportError(result, nullptr, nullptr);
        return 0;
    }
    simplified = s.release();
    added = plus.release();
    removed = minus.release();
    return 1;
}

void _RotatePolar(const Pt3D& axis, const Pt3D& radial, const Pt3D& centre, const Pt3D& seed, const Pt3D& reference,
                  long ring, long index, long, short rotateCopies, short equalSpacing, double startAngle,
                  double stepAngle, double totalAngle, double spacing, SPAtransf& out)
{
    out = KERNEL_ToTransf(polarPlacement(axis, radial, centre, seed, reference, ring, index, rotateCopies,
                                         equalSpacing, startAngle, stepAngle, totalAngle, spacing));
}

namespace {

// A face array: the parent's feature taken out, then the material it added
// united and the material it removed subtracted at every placement. Any
// failure fails the array (reported), which keeps its body.
short faceArray(EntData* parent, EntData* array, const std::vector<gp_Trsf>& placements)
{
    BODY *simplified = nullptr, *added = nullptr, *removed = nullptr;
    if (!_GetSimplifiedAddSubBodies(array, parent, simplified, added, removed))
        return 0;
    std::unique_ptr<BODY> work(simplified), plus(added), minus(removed);
    TopoDS_Shape addedShape = KERNEL_Shape(plus.get()), removedShape = KERNEL_Shape(minus.get());
    bool adds = hasSolid(addedShape), removes = hasSolid(removedShape);
    TopTools_ListOfShape addedCopies, removedCopies;
    for (const gp_Trsf& place : placements) {
        if (adds)
            addedCopies.Append(addedShape.Moved(TopLoc_Location(place)));
        if (removes)
            removedCopies.Append(removedShape.Moved(TopLoc_Location(place)));
    }
    // What the feature added, at every place, then what it removed.
    outcome result = combineAll(work.get(), addedCopies, true);
    if (result.ok())
        result = combineAll(work.get(), removedCopies, false);
    if (!result.ok()) {
        if (result.err != KERR_INTERRUPTED && !userAborted())
            ReportError(result, array, nullptr);
        return 0;
    }
    KERNEL_SettleIds(work.get(), array, KERNEL_EntityBody(parent));
    return GEI_AssignBody(array, work.release(), 0);
}

gp_Trsf rotationAbout(const gp_Pnt& through, const gp_Vec& axis, double degrees)
{
    gp_Trsf t;
    if (axis.Magnitude() > 1e-12)
        t.SetRotation(gp_Ax1(through, gp_Dir(axis)), degrees * kDegrees);
    return t;
}

}  // namespace

namespace {

Pt3D cross(const Pt3D& a, const Pt3D& b) { return KERNEL_Pt(KERNEL_Vec(a).Crossed(KERNEL_Vec(b)).XYZ()); }
Pt3D normalised(const Pt3D& a) { return KERNEL_Pt(unit(a).XYZ()); }
double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The array's face normal now, when the array stands on a face that has
// turned since the pattern was made: false when it has no face, the face
// is gone, or the normal is the stored one.
bool turnedFaceNormal(EntData* parent, const KernelArrayData& data, const Pt3D& stored, Pt3D* now)
{
    long id = data.faceId > 0 ? data.faceId : data.shortFaceId > 0 ? data.shortFaceId : -1;
    Pt3D point, normal;
    if (id <= 0 || !GEI_SolidPtNorm(parent, id, data.u, data.v, &point, &normal))
        return false;
    *now = normalised(normal);
    return std::abs(now->x - stored.x) >= 1e-6 || std::abs(now->y - stored.y) >= 1e-6 ||
           std::abs(now->z - stored.z) >= 1e-6;
}

// A vector or point (about the origin) given in one frame, in the other.
Pt3D reframe(const Pt3D& p, const Pt3D from[3], const Pt3D to[3])
{
    double c[3] = {dot(p, from[0]), dot(p, from[1]), dot(p, from[2])};
    return Pt3D(c[0] * to[0].x + c[1] * to[1].x + c[2] * to[2].x, c[0] * to[0].y + c[1] * to[1].y + c[2] * to[2].y,
                c[0] * to[0].z + c[1] * to[1].z + c[2] * to[2].z);
}

// The frame of a normal, as the face arrays build theirs.
void frameOf(const Pt3D& normal, Pt3D frame[3])
{
    getAxisFromNormal(normal, &frame[0], &frame[1]);
    frame[0] = normalised(frame[0]);
    frame[1] = normalised(frame[1]);
    frame[2] = normal;
}

}  // namespace

short GEI_FAPolar(EntData* parent, EntData* array)
{
    KernelArrayData data;
    if (parent == nullptr || !arrayData(array, &data))
        return 0;
    // A pattern on a face that has turned is rebuilt in the face's frame.
    Pt3D now;
    Pt3D storedAxis = normalised(data.vectors[0]);
    if (turnedFaceNormal(parent, data, storedAxis, &now)) {
        Pt3D radial = normalised(data.vectors[1]);
        Pt3D from[3] = {radial, cross(storedAxis, radial), storedAxis}, to[3];
        frameOf(now, to);
        data.vectors[0] = now;
        data.vectors[1] = to[0];
        data.vectors[2] = reframe(data.vectors[2], from, to);
        data.vectors[3] = reframe(data.vectors[3], from, to);
    }
    const Pt3D &axis = data.vectors[0], &radial = data.vectors[1], &centre = data.vectors[2], &seed = data.vectors[3];
    double step = data.lengths[0], total = data.lengths[1], spacing = data.lengths[2];
    short rotate = data.flags[0], equal = data.flags[1];
    bool full = std::abs(std::trunc(total)) >= 359.99;
    Pt3D reference(seed.x - centre.x, seed.y - centre.y, seed.z - centre.z);
    std::vector<gp_Trsf> placements;
    for (long i = 0; i < data.counts[1]; i++) {
        long n = data.counts[0];
        if (equal) {
            n = static_cast<long>(std::trunc(static_cast<double>(i) * total * kDegrees)) + (full ? 0 : 1);
            if (n <= 1)
                n = 1;
        }
        for (long j = 0; j < n; j++)
            placements.push_back(polarPlacement(axis, radial, centre, seed, reference, i, j, rotate, equal, 0, step,
                                                total, spacing));
    }
    return faceArray(parent, array, placements);
}

short GEI_FACylindrical(EntData* parent, EntData* array)
{
    KernelArrayData data;
    if (parent == nullptr || !arrayData(array, &data))
        return 0;
    const Pt3D &axis = data.vectors[0], &axisPoint = data.vectors[1];
    double step = data.lengths[0], total = data.lengths[1], spacing = data.lengths[2], increment = data.lengths[3];
    std::vector<gp_Trsf> placements;
    for (long i = 0; i < data.counts[1]; i++) {
        // Staggered rows turn every odd row by half a step.
        double start = data.flags[0] ? (i % 2 == 1 ? step / 2 : 0) : static_cast<double>(i) * increment;
        for (long j = 0; j < data.counts[0]; j++)
            placements.push_back(
                polarPlacement(axis, Pt3D(0, 0, 0), axisPoint, Pt3D(0, 0, 0), axis, i, j, 1, 0, start, step, total,
                               spacing));
    }
    return faceArray(parent, array, placements);
}

short GEI_FASpherical(EntData* parent, EntData* array)
{
    KernelArrayData data;
    if (parent == nullptr || !arrayData(array, &data))
        return 0;
    gp_Pnt centre = KERNEL_Pnt(data.vectors[0]);
    gp_Vec second(centre, KERNEL_Pnt(data.vectors[1])), third(centre, KERNEL_Pnt(data.vectors[2]));
    gp_Vec meridian = second.Crossed(third);
    if (meridian.Magnitude() < 1e-12 || second.Magnitude() < 1e-12) {
        ReportError(outcome{KERR_NOT_DONE, "The three points of the spherical array lie on one line."}, array,
                    nullptr);
        return 0;
    }
    std::vector<gp_Trsf> placements;
    for (long i = 0; i < data.counts[0]; i++) {
        gp_Trsf outer = rotationAbout(centre, meridian, static_cast<double>(i) * data.lengths[0]);
        for (long j = 0; j < data.counts[1]; j++) {
            gp_Trsf inner = rotationAbout(centre, second, static_cast<double>(j) * data.lengths[1]);
            placements.push_back(inner.Multiplied(outer));
        }
    }
    return faceArray(parent, array, placements);
}

short GEI_FALArray(EntData* parent, EntData* array)
{
    KernelArrayData data;
    if (parent == nullptr || !arrayData(array, &data))
        return 0;
    Pt3D now;
    Pt3D storedNormal = normalised(cross(data.vectors[0], data.vectors[1]));
    if (turnedFaceNormal(parent, data, storedNormal, &now)) {
        Pt3D from[3], to[3];
        frameOf(storedNormal, from);
        frameOf(now, to);
        data.vectors[0] = reframe(data.vectors[0], from, to);
        data.vectors[1] = reframe(data.vectors[1], from, to);
    }
    gp_Vec first = KERNEL_Vec(data.vectors[0]), second = KERNEL_Vec(data.vectors[1]);
    std::vector<gp_Trsf> placements;
    for (long i = 0; i < data.counts[1]; i++)
        for (long j = 0; j < data.counts[0]; j++) {
            gp_Trsf shift;
            shift.SetTranslation(first * (static_cast<double>(j) * data.lengths[0]) +
                                 second * (static_cast<double>(i) * data.lengths[1]));
            placements.push_back(shift);
        }
    return faceArray(parent, array, placements);
}

// ---------------------------------------------------------------------------
// The general feature array

short _MoveBodyToProfile(BODY* body, EntData* instance)
{
    ENTITY* placed = GEI_GetEntity(instance);
    if (body == nullptr || placed == nullptr) {
        MSGLOG_AddErrorMsg("!profile entity", __FILE__, __LINE__);
        return 0;
    }
    BODY* owner = placed->Owner();
    if (owner == nullptr)
        return 0;
    body->data().trsf = owner->data().trsf.Multiplied(body->data().trsf);
    return 1;
}

namespace {

// The geometry a transform copied, checked.
TopoDS_Shape copiedShape(BRepBuilderAPI_ModifyShape& copy)
{
    if (!copy.IsDone() || !BRepCheck_Analyzer(copy.Shape()).IsValid())
        throw Standard_Failure("the feature could not be carried to its place");
    return copy.Shape();
}

// The shape carried to a frame: the model's origin to `origin` and its unit
// axes to `axes`. A turn and a move make a location; a mirror or a uniform
// scaling, which a location cannot hold, copy the geometry through the
// transform, and any other frame through the general one.
TopoDS_Shape placedByFrame(const TopoDS_Shape& shape, const Pt3D& origin, const Pt3D axes[3])
{
    const gp_Vec x = KERNEL_Vec(axes[0]), y = KERNEL_Vec(axes[1]), z = KERNEL_Vec(axes[2]);
    const double lx = x.Magnitude(), ly = y.Magnitude(), lz = z.Magnitude();
    if (lx < 1e-12 || ly < 1e-12 || lz < 1e-12 || std::abs(x.Crossed(y).Dot(z)) < 1e-12 * lx * ly * lz)
        throw Standard_Failure("the place's frame is flat");
    // Within this the frame is taken as square and of one length.
    constexpr double kSquare = 1e-9;
    const bool square = std::abs(x.Dot(y)) <= kSquare * lx * ly && std::abs(y.Dot(z)) <= kSquare * ly * lz &&
                        std::abs(x.Dot(z)) <= kSquare * lx * lz;
    const double scale = (lx + ly + lz) / 3;
    const bool even = std::abs(lx - scale) <= kSquare * scale && std::abs(ly - scale) <= kSquare * scale &&
                      std::abs(lz - scale) <= kSquare * scale;
    if (square && even) {
        // Made exactly square: X, Y at right angles to it, Z on the side the
        // frame's own Z stands (the far side after a mirror).
        const gp_Dir dx(x);
        const gp_Dir dy(y - gp_Vec(dx) * y.Dot(gp_Vec(dx)));
        gp_Dir dz = dx.Crossed(dy);
        if (z.Dot(gp_Vec(dz)) < 0)
            dz.Reverse();
        gp_Trsf t;
        t.SetValues(dx.X() * scale, dy.X() * scale, dz.X() * scale, origin.x, dx.Y() * scale, dy.Y() * scale,
                    dz.Y() * scale, origin.y, dx.Z() * scale, dy.Z() * scale, dz.Z() * scale, origin.z);
        if (!t.IsNegative() && std::abs(t.ScaleFactor() - 1.0) <= TopLoc_Location::ScalePrec())
            return shape.Moved(TopLoc_Location(t));
        BRepBuilderAPI_Transform copy(shape, t, Standard_True);
        return copiedShape(copy);
    }
    gp_GTrsf g;
    g.SetVectorialPart(gp_Mat(gp_XYZ(x.X(), x.Y(), x.Z()), gp_XYZ(y.X(), y.Y(), y.Z()), gp_XYZ(z.X(), z.Y(), z.Z())));
    g.SetTranslationPart(gp_XYZ(origin.x, origin.y, origin.z));
    BRepBuilderAPI_GTransform copy(shape, g, Standard_True);
    return copiedShape(copy);
}

// The feature's material at one place of the pattern, added to `out`:
// through the frame the place keeps, else by its body's placement (a body
// that `moved` keeps while the shape is used). False when it cannot be
// placed (the reason shown).
bool placeAt(EntData* instance, const BODY* material, TopTools_ListOfShape& out, std::unique_ptr<BODY>& moved)
{
    Pt3D origin, axes[3];
    auto frame = KERNEL_FeatureFields().placeFrame;
    if (frame == nullptr || !frame(instance, &origin, axes)) {
        moved.reset(KERNEL_ShareBody(material));
        if (!_MoveBodyToProfile(moved.get(), instance))
            return false;
        out.Append(KERNEL_Shape(moved.get()));
        return true;
    }
    TopoDS_Shape placed;
    outcome result = KERNEL_Bracket([&] { placed = placedByFrame(KERNEL_Shape(material), origin, axes); });
    if (!result.ok()) {
        ReportError(result, instance, nullptr);
        return false;
    }
    out.Append(placed);
    return true;
}

}  // namespace

void _GetEdgeIDs(std::set<int>& ids, BODY* body)
{
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    for (EDGE* edge : edges)
        if (long id = GEI_GetId(edge); id != -1)
            ids.insert(static_cast<int>(id));
}

short GEI_FeatureArray(EntData* parent, EntData* array)
{
    if (parent == nullptr || array == nullptr)
        return 0;
    qozList links;
    LINK_GetLinks(links, array, LINK_DIR_PARENT, LINK_FEATURE_LOCATION);
    std::vector<EntData*> instances;
    for (long i = links.Count() - 1; i >= 0; i--)
        if (EntData* instance = static_cast<EntData*>(links.Data(i)))
            instances.push_back(instance);
    BODY *simplified = nullptr, *added = nullptr, *removed = nullptr;
    if (!_GetSimplifiedAddSubBodies(array, parent, simplified, added, removed))
        return 0;
    std::unique_ptr<BODY> work(simplified), plus(added), minus(removed);
    bool adds = hasSolid(KERNEL_Shape(plus.get())), removes = hasSolid(KERNEL_Shape(minus.get()));
    KernelFeatureFields& fields = KERNEL_FeatureFields();
    const int n = static_cast<int>(instances.size());
    bool failed = false;
    for (int k = 1; k <= n; k++) {
        EntData* instance = instances[static_cast<size_t>(k - 1)];
        if (fields.featureState && fields.featureState(instance) != 0)
            continue;
        instance->m_flags.SetSubType(248);
        instance->SetOwnerKind(1);
        std::string name = KERNEL_NumberedString(5476, "Instance");
        if (n > 1)
            name += " " + std::to_string(k) + " of " + std::to_string(n);
        instance->SetName(name.c_str());
        TopTools_ListOfShape plusList, minusList;
        std::unique_ptr<BODY> movedPlus, movedMinus;
        if ((adds && !placeAt(instance, plus.get(), plusList, movedPlus)) ||
            (removes && !placeAt(instance, minus.get(), minusList, movedMinus)))
            return 0;
        std::set<int> before, after;
        _GetEdgeIDs(before, work.get());
        outcome result = combineAll(work.get(), plusList, true);
        if (result.ok())
            result = combineAll(work.get(), minusList, false);
        if (!result.ok()) {
            if (result.err == KERR_INTERRUPTED || userAborted())
                return 0;
            ReportError(result, nullptr, nullptr);
            failed = true;
            continue;
        }
        GEI_SetEdgeFaceID(work.get(), 0);
        GEI_MakeUniqueIds(work.get());
        _GetEdgeIDs(after, work.get());
        std::vector<long> created;
        for (int id : after)
            if (!before.count(id))
                created.push_back(id);
        if (fields.setInstanceEdgeIds)
            fields.setInstanceEdgeIds(instance, created);
    }
    if (failed)
        return 0;
    KERNEL_SettleIds(work.get(), array, KERNEL_EntityBody(parent));
    return GEI_AssignBody(array, work.release(), 0);
}
