// Pieces still to come.
#include "kernel/occt_body.h"
// The comma operator binds last, so the count is zeroed if its pointer is set and 0 is returned
// either way; the void casts give both arms one type. GEI_CurveCalcDisplay reads that 0 as a
// failed sampling and assigns the curve zero display points.
short GEI_GetEdgePts(EDGE*, Pt3D*, long* count, double, short, short) { return count ? (void)(*count = 0) : (void)0, 0; }
short oldGEI_GetEdgePts(EDGE*, Pt3D*, long* count, double, short, short) { return count ? (void)(*count = 0) : (void)0, 0; }
short GEI_CurveCurvature(EntData*, double, Pt3D*, Pt3D*) { return 0; }
short GEI_GetCurveLength(EntData*, double, double* length, double, double) { return length ? (void)(*length = 0) : (void)0, 0; }
short GEI_CurveCurveIntersect(EntData*, EntData*, Pt3D*, Pt3D*, long* count) { return count ? (void)(*count = 0) : (void)0, 0; }
short GEI_CurvePlaneIntersection(EntData*, Pt3D, Pt3D, Pt3D*, short* count) { return count ? (void)(*count = 0) : (void)0, 0; }
short GEI_ReverseQOZ(EntData*) { return 0; }
short GEI_ConvertToSpline(EntData*) { return 0; }
// The warning is a reference, so it is cleared without a null test.
short GEI_CheckEntityFile(ENTITY*, short& warning, FILE*) { return warning = 0, 0; }
short GEI_CheckValidEntityFile(EntData*, short& warning, FILE*) { return warning = 0, 0; }
void GEI_DeleteSolid(SolidStruct*) {}
// A caller that passes a pointer gets null back with the 0, not a stale entity.
short GEI_AddCircle(EntData** out, double*, double*, double) { return out ? (void)(*out = nullptr) : (void)0, 0; }
short GEI_AddArc(EntData** out, double*, double*, double, double, double) { return out ? (void)(*out = nullptr) : (void)0, 0; }
short GEI_AddEllipse(EntData** out, double*, double*, double*, double, double, double) { return out ? (void)(*out = nullptr) : (void)0, 0; }
