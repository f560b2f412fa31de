// The searches of one cursor step of the snap engine: cached points of
// objects, points on curves and polygons, intersections, input points and
// the origin, and faces.
#include "input/snap_engine.h"

short SCData::FindHardSnaps(short, short, Pt3D*, short*, long*) { return 0; }

short SCData::FindProjectedSnaps(short, short, Pt3D*, short*, long*) { return 0; }

short SCData::CheckPoint(short, short, EntData*, short*, Pt3D*, long*) { return 0; }

short SCData::CheckCrvProjection(short, short, EntData*, short*, Pt3D*, long*, EntData**) { return 0; }

short SCData::CheckPolygonProjection(short, short, EntData*, short*, Pt3D*) { return 0; }

short SCData::CheckIntersections(short, short, short*, Pt3D*, long*) { return 0; }

short SCData::CheckInputPts(short, short, short*, Pt3D*, long*) { return 0; }

short SCData::FindFaceSnaps(short, short, Pt3D*, short*, long*) { return 0; }

short SCData::CheckFaceProjection(short, short, EntData*, short*, Pt3D*) { return 0; }

short SCData::CheckFaceEdgeProjection(short, short, EntData*, short*, Pt3D*) { return 0; }

short SCData::CheckPictureProjection(short, short, EntData*, short*, Pt3D*) { return 0; }

short SCData::CheckPrevPoint(EntData*, Pt3D, Point2Struct) { return 0; }

bool SCData::PointInRegion(short, short, const Pt3D&) const { return false; }

bool CheckGroupHideFlag(const EntData&) { return true; }

bool CloserToEye(const Pt3D&, const Pt3D&) { return true; }

short GetPerp(EntData*, Pt3D*, Pt3D*) { return 0; }

void CheckDist(SCData*, const Pt3D&, short*, Pt3D*, Pt3D*) {}
