// Legacy NURBS surfaces and volumes into entities: a NURBS record becomes a
// free-form surface (a net surface through its boundary rows and columns
// when the kernel finds its control net invalid), trimmed by its regions
// drawn in its parameter space; a volume's faces become planar faces
// bounded by the volume's boundary curves, or trimmed surfaces where a
// region curve matches none, stitched into one solid or grouped.
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class qozList;
struct SarnixMembers;
struct SarnixReadContext;
struct nurbSurf;
struct volume;

// Called by the record reader before each member of a volume (flags 1 a
// boundary curve, 0 a surface) and each trimming region of a NURBS record
// (flags bit 0: its curves are ignored); `depth` is the owner's.
void SARNIX_MarkMember(unsigned short ownerClass, int flags, int depth);
// The conversions, with what the record's members made.
void SARNIX_ConvertSurface(SarnixReadContext& ctx, nurbSurf& record, SarnixMembers& members, int depth);
void SARNIX_ConvertVolume(SarnixReadContext& ctx, const volume& record, SarnixMembers& members, int depth);

// The surface of a NURBS record, in no list, or null.
ASurfClass* SARNIX_SurfaceOfRecord(nurbSurf& record);
// Moves the points of a control net (rows of `columns` points) apart where
// neighbours lie closer than 0.001 and collapses rows that are one point;
// true when anything was near.
bool SARNIX_RepairNet(std::vector<Pt3D>& points, long rows, long columns);
// A point at the first point when the points lie within 0.001 of each
// other in turn, else a control-point spline through them; regenerated.
EntData* SARNIX_SplineOrPoint(const Pt3D* points, long count);
// Whether the surface's point at the parameter-space curve's parameter t
// lies on the curve (within 1e-6 in each coordinate).
bool SARNIX_SamePoint(double t, CurveClass* uvCurve, CurveClass* curve, ASurfClass* surface);
// For each region curve, the first of the boundary curves on which the
// surface's image of the region curve lies at t = 0, 0.1, ..., 0.9 (and
// 0.5); -1 where there is none. With `indexed` the boundary curves are
// looked up by their boxes first.
std::vector<long> SARNIX_MatchBoundaries(ASurfClass* surface, const std::vector<CurveClass*>& regionCurves,
                                         const std::vector<CurveClass*>& boundaries, bool indexed);
