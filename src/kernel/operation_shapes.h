// Inside the kernel bridge: the shape work that booleans, plane splits,
// sweeps and imprints share (lumps, one-sided sheet cutters, fuzzy retries).
// Included by src/kernel and its tests only.
#pragma once

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <memory>
#include <vector>

#include "kernel/occt_body.h"

// The absolute resolution of the coarse retries (a boolean's fuzzy value
// for one call, under KERNEL_ResolutionGuard), and of a union's last retry.
constexpr double kKernelCoarseResolution = 1e-4;
constexpr double kKernelCoarsestResolution = 1e-3;

// The lumps of a shape, in the body's order: its solids, then the shells,
// faces and wires that stand alone, then free edges and vertices.
std::vector<TopoDS_Shape> KERNEL_Lumps(const TopoDS_Shape& shape);

// api_separate_body: a new body for every lump of the body (carrying its
// attributes); the body stays as it was.
outcome api_separate_body(BODY* body, std::vector<BODY*>& lumps);

// Runs a boolean of the two shapes (non-destructive: the arguments are never
// touched, so bodies may be read where they stand), with the absolute
// resolution in force above the kernel's own as its fuzzy value. Throws
// Standard_Failure when it is not done: call inside the bracket.
void KERNEL_RunBoolean(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& object, const TopoDS_Shape& tool);
// The same with several objects and tools in one call (every tool against
// every object, as one boolean); `fuzz` above 0 widens the fuzzy value to it.
void KERNEL_RunBoolean(BRepAlgoAPI_BooleanOperation& op, const TopTools_ListOfShape& objects,
                       const TopTools_ListOfShape& tools, double fuzz = 0);

// A body over the same shape, transform and attributes: OCCT shapes are
// values, so an operation can start from it without a deep copy.
BODY* KERNEL_ShareBody(const BODY* body);

// The ids of a boolean's result before it is handed over: what the target
// gave stays; a face or edge the tools brought takes the id it had in the
// result entity's previous body when one of the same geometry was there
// (a feature regenerating keeps its own ids), else a fresh one.
void KERNEL_SettleIds(BODY* work, EntData* result, const BODY* source);

// The blank less what lies behind a one-sided sheet (against its faces'
// normals): the blank is split by the sheet and every piece whose face on
// the sheet looks the way the sheet does is left out. Pieces that do not
// touch the sheet stay. The blank's attributes go with its pieces. Throws
// Standard_Failure: call inside the bracket.
void KERNEL_SubtractSheet(BODY* blank, const TopoDS_Shape& sheet);

// The lumps of a shape that come within `tolerance` of another shape, as
// one shape (a lump alone, or a compound); null when none does.
TopoDS_Shape KERNEL_LumpsNear(const TopoDS_Shape& shape, const TopoDS_Shape& near, double tolerance);

// The section of a shape by the plane through the point with the normal
// (a compound of edges). Throws Standard_Failure: call inside the bracket.
TopoDS_Shape KERNEL_PlaneSection(const TopoDS_Shape& shape, const Pt3D& point, const Pt3D& normal);

// The point and normal (as the face looks) of a face's surface at (u, v);
// false where the surface has no normal.
bool KERNEL_FaceNormalAt(const TopoDS_Face& face, double u, double v, gp_Pnt& point, gp_Vec& normal);

// GEI_CalcPtNorm and GEI_GetFaceType on a face already found: the point
// and outward normal at (u, v) (above 1000 fractions of the face's box),
// and the face's kind with its defining point and direction.
short KERNEL_FacePtNorm(FACE* face, double u, double v, Pt3D* point, Pt3D* normal);
short KERNEL_FaceKind(FACE* face, Pt3D* point, Pt3D* direction);

// A one-face sheet of a copy of the face, in model space, double-sided, the
// face keeping its id; null when the face cannot be copied.
BODY* KERNEL_FaceSheet(FACE* face);

// Whether a body is a sheet (faces, but no solid).
bool KERNEL_IsSheet(const BODY* body);

// The two relation codes of an edge against a face, an edge or a body, as
// GEI_EdgeInEntity and the face classification read them. The first: 0 the
// edge lies on the entity (on the face's surface, on the edge, inside or
// on the body), 1 it does not, 2 it does in part. The second: 0 the edge
// lies inside (the face, the body; along the edge), 1 it is partly inside,
// 2 it lies on the boundary, 3 it lies outside. False when the entity
// cannot be tested.
bool KERNEL_EdgeRelation(EDGE* edge, ENTITY* entity, short* first, short* second);

// The swept shape less the part beyond the target: the lumps of the sweep
// cut by the target that still touch the profile (those past the target
// are left behind, so the sweep ends where it meets the target). Throws
// Standard_Failure when none does: call inside the bracket.
TopoDS_Shape KERNEL_UpToBody(const TopoDS_Shape& swept, const TopoDS_Shape& profile, const TopoDS_Shape& target);

// The plane normal of a face as it looks; false for a face that is not planar.
bool KERNEL_PlanarNormal(const TopoDS_Face& face, gp_Dir& normal);
// A planar face bounded by straight edges only: its plane (as BRepAdaptor
// gives it, the face's location applied) and, for each edge, its two ends in
// the plane's parameters, one after the other. False for any other face.
// Measures such a face without making its edges' curves on the plane, which
// on a cap of thousands of edges takes most of the time. With `box`, the box
// of the ends in model space goes there, enlarged by the face's and its
// edges' tolerances as BRepBndLib encloses a planar face.
bool KERNEL_StraightPlanarFace(const TopoDS_Face& face, gp_Pln& plane, std::vector<gp_Pnt2d>& ends,
                               Bnd_Box* box = nullptr);
// A body's face as the walk over its edges that makes its box describes it:
// for a planar face bounded by straight edges (`straight`), its plane in
// model space and the box of its edges' ends in the plane's parameters (as
// KERNEL_FaceUVBounds gives it).
struct KernelFacePlane {
    bool straight = false;
    gp_Pln plane;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
};
// The descriptions of the body's faces in its order, made with the faces'
// boxes and kept with them for the bodies queried last (the transform
// counts; KERNEL_ForgetBodyBoxes drops them with the boxes). Null when they
// could not be made.
std::shared_ptr<const std::vector<KernelFacePlane>> KERNEL_FacePlanes(BODY* body);
// The face's box in its surface's parameters, as BRepTools::UVBounds gives it.
void KERNEL_FaceUVBounds(const TopoDS_Face& face, double& u0, double& u1, double& v0, double& v1);
// A closed shape's volume, negative when it is inside out.
double KERNEL_SignedVolume(const TopoDS_Shape& shape);

// A face swept along the vector, its sides drafted by `draft` radians when
// that is not 0 (only along the face's plane normal, either way: a positive
// draft narrows the far end whichever way the face looks, so the draft is
// always taken against the sweep). Throws
// Standard_Failure: call inside the bracket.
TopoDS_Shape KERNEL_SweepFace(const TopoDS_Face& face, const gp_Vec& vector, double draft);

// The profile swept along the vector (far enough to pass it) and ended
// where it meets the surface of `target`: what lies beyond that surface,
// seen from the profile, is cut away and the lumps that touch the profile
// stay. Throws Standard_Failure when the sweep does not reach the surface.
TopoDS_Shape KERNEL_SweepFaceToSurface(const TopoDS_Face& profile, const gp_Vec& vector, double draft,
                                       const TopoDS_Face& target);

// A profile's normal (GEOMU_NormFromEntity), or for a curve that does not
// tell its plane the plane normal of its wire; false when it has none.
bool KERNEL_ProfileNormal(EntData* profile, Pt3D* normal);

// The options of a path sweep: twist and draft in radians (a draft grows
// the profile linearly along the path so that its sides keep the angle),
// a rigid profile, a closed result, and the portion between two points.
struct KERNEL_PathOptions {
    double twist = 0, draft = 0;
    bool rigid = false;
    bool solid = true;
    bool portion = false;
    gp_Pnt from, to;
};
// The sweep of a wire profile along a wire path. Throws Standard_Failure:
// call inside the bracket.
TopoDS_Shape KERNEL_SweepAlongPath(const TopoDS_Shape& profile, const TopoDS_Shape& path,
                                   const KERNEL_PathOptions& options);

// api_project_wire: the tool's edges projected along the direction onto the
// body's faces nearest them within `reach`, imprinted on those faces (the
// ids go with the pieces). Throws Standard_Failure: call inside the bracket.
void KERNEL_ProjectImprint(BODY* work, const TopoDS_Shape& tool, const gp_Dir& direction, double reach);
// api_imprint: the tool laid onto the body in place: where a sheet or solid
// tool cuts its faces, or the edges of a wire tool that lie on them (within
// the absolute resolution in force). Throws Standard_Failure: call inside
// the bracket.
void KERNEL_ImprintShape(BODY* body, const TopoDS_Shape& tool);
// The interpolating cubic through the points (two or more, none repeated
// in a row) as an edge. Throws Standard_Failure: call inside the bracket.
TopoDS_Edge KERNEL_EdgeThroughPoints(const std::vector<gp_Pnt>& points);
