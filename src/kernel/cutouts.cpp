// Cut-out and add-on features: a profile extruded from where it lies (or
// from one depth behind it) and taken from or added to the target solid,
// the add-on optionally up to a face of the target.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

double parameterOf(EntData* solid, short index)
{
    return KERNEL_FeatureFields().parameter ? KERNEL_FeatureFields().parameter(solid, index) : 0.0;
}
short modeOf(EntData* solid) { return KERNEL_FeatureFields().value ? KERNEL_FeatureFields().value(solid, 0) : 0; }
long faceIdOf(EntData* solid)
{
    return KERNEL_FeatureFields().topologyId ? KERNEL_FeatureFields().topologyId(solid, 0) : 0;
}

// The feature's direction: in modes 1 to 3 the profile's normal (negated in
// mode 2), stored with the mode turned to 4 (from 3) or 0; in modes 0 and 4
// the stored one.
Pt3D featureDirection(EntData* profile, EntData* feature)
{
    KernelFeatureFields& f = KERNEL_FeatureFields();
    short mode = modeOf(feature);
    if (mode >= 1 && mode <= 3) {
        Pt3D normal(0, 0, 1);
        KERNEL_ProfileNormal(profile, &normal);
        if (mode == 2)
            normal = Pt3D(-normal.x, -normal.y, -normal.z);
        if (f.setDirection)
            f.setDirection(feature, normal);
        if (f.setValue)
            f.setValue(feature, 0, mode == 3 ? 4 : 0);
        return normal;
    }
    return f.direction ? f.direction(feature) : Pt3D(0, 0, 1);
}

// The profile's face, its wire moved by TranslateWire, looking along the
// direction: the wire body (now the face's sheet) and the face. A profile
// that makes no wire gives its own body's first face.
BODY* profileFace(EntData* profile, const Pt3D& direction, EntData* feature, KERNEL_Operation& op, FACE** face)
{
    *face = nullptr;
    BODY* wire = nullptr;
    if (GEI_QOZToWire(profile, &wire) && wire) {
        op.Own(wire);
        TranslateWire(wire, direction, feature);
        if (!GEI_WireToFace(wire, &direction, face))
            return nullptr;
        return wire;
    }
    BODY* own = op.CopyInput(profile);
    if (own == nullptr)
        return nullptr;
    std::vector<FACE*> faces;
    api_get_faces(own, faces);
    *face = faces.empty() ? nullptr : faces.front();
    return own;
}

// The face swept along the vector; without a draft a failed sweep is made
// once more rigidly.
TopoDS_Shape sweepTool(const TopoDS_Face& face, const gp_Vec& vector, double draft)
{
    try {
        return KERNEL_SweepFace(face, vector, draft);
    } catch (const Standard_Failure&) {
        if (std::abs(draft) > 1e-12)
            throw;
        BRepPrimAPI_MakePrism prism(face, vector, Standard_True);
        if (!prism.IsDone())
            throw;
        return prism.Shape();
    }
}

// Gives the target copy the boolean's result, carrying the target's ids.
void takeResult(BODY* work, BRepAlgoAPI_BooleanOperation& op)
{
    KERNEL_ReplaceShape(work, op.Shape(), KERNEL_CarryAttributes(work, op.Shape(), op.History(), false));
}

}  // namespace

short TranslateWire(BODY* wire, Pt3D direction, EntData* feature)
{
    if (wire == nullptr || feature == nullptr || modeOf(feature) != 4 || faceIdOf(feature) > 0)
        return 1;
    double depth = parameterOf(feature, 0);
    GEI_EntityTranslate(wire, Pt3D(-direction.x * depth, -direction.y * depth, -direction.z * depth));
    return 1;
}

namespace {

// What a cut-out and an add-on start from: a copy of the target, the
// profile's face and the depth vector. False when an input is missing.
struct FeatureStart {
    BODY* work = nullptr;
    FACE* face = nullptr;
    gp_Vec vector;
    bool hadBody = false;
};
bool featureStart(EntData* target, EntData* profile, EntData* feature, KERNEL_Operation& op, FeatureStart& s)
{
    if (target == nullptr || profile == nullptr || feature == nullptr)
        return false;
    s.work = op.CopyInput(target);
    if (s.work == nullptr)
        return false;
    Pt3D direction = featureDirection(profile, feature);
    gp_Vec along = KERNEL_Vec(direction);
    if (along.Magnitude() < 1e-12)
        return false;
    if (profileFace(profile, direction, feature, op, &s.face) == nullptr || s.face == nullptr)
        return false;
    s.vector = along.Normalized() * parameterOf(feature, 0);
    s.hadBody = KERNEL_EntityBody(feature) != nullptr;
    return true;
}

// The swept tool taken from or added to the work body. A feature that had
// a body before keeps the ids carried from it, so the tool brings none.
void applyTool(KERNEL_Operation& op, const FeatureStart& s, const TopoDS_Shape& tool,
               BRepAlgoAPI_BooleanOperation& boolean)
{
    BODY* toolBody = op.Own(KERNEL_MakeBody(tool));
    op.FixInsideOut(toolBody);
    if (s.hadBody)
        GEI_ZeroIds(toolBody);
    KERNEL_RunBoolean(boolean, KERNEL_Shape(s.work), KERNEL_Shape(toolBody));
    takeResult(s.work, boolean);
}

}  // namespace

short GEI_CutOutSolid(EntData* target, EntData* profile, EntData* feature)
{
    KERNEL_Operation op(feature);
    FeatureStart s;
    if (!featureStart(target, profile, feature, op, s))
        return 0;
    bool done = op.Step([&] {
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(s.face));
        BRepAlgoAPI_Cut cut;
        applyTool(op, s, sweepTool(f, s.vector, parameterOf(feature, 1) * kDegrees), cut);
    });
    if (!done)
        return op.Finish(nullptr);
    return op.Finish(s.work);
}

short GEI_AddOnSolid(EntData* target, EntData* profile, EntData* feature)
{
    KERNEL_Operation op(feature);
    FeatureStart s;
    if (!featureStart(target, profile, feature, op, s))
        return 0;
    std::vector<EDGE*> edges;
    api_get_edges(s.face, edges);
    if (edges.empty())
        return 0;
    BODY* work = s.work;
    gp_Vec vector = s.vector;
    long faceId = faceIdOf(feature);
    FACE* upTo = nullptr;
    if (faceId > 0) {
        upTo = ACISIdToFace(work, faceId, 0);
        if (upTo == nullptr)
            return 0;
    }
    bool done = op.Step([&] {
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(s.face));
        double draft = parameterOf(feature, 1) * kDegrees;
        // Up to a face of the target the depth only gives the way: the
        // tool grows until it meets that face.
        TopoDS_Shape tool = upTo ? KERNEL_SweepFaceToSurface(f, vector, draft, TopoDS::Face(KERNEL_SubShape(upTo)))
                                 : sweepTool(f, vector, draft);
        BRepAlgoAPI_Fuse fuse;
        applyTool(op, s, tool, fuse);
    });
    if (!done)
        return op.Finish(nullptr);
    BODY* repaired = nullptr;
    if (modeOf(feature) == 4 && !GEI_CheckEntity(work) && GEI_RepairBody(work, &repaired) && repaired)
        work = op.Own(repaired);
    return op.Finish(work);
}
