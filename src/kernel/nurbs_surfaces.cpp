// NURBS surface records to and from spline faces.
#include "base/math/nurbs_records.h"
#include "base/math/nurbs_surface_record.h"
#include "kernel/kernel.h"

short FillNurbData(FACE*, short, SPAtransf*, NurbSurfClass*, SPAinterval*, SPAinterval*, short) { return 0; }
short FillNurbData(EntData*, long, NURBSurfaceDataStruct*, NURBCurveData*, short[2], short[2]) { return 0; }
bool GEI_Get3Dand2DCurves(EntData*, NurbSurfClass*, long, EntData** paramCurve)
{
    if (paramCurve)
        *paramCurve = nullptr;
    return false;
}
short GEI_SetSurfControlPoints(EntData*, NurbSurfClass*) { return 0; }
short GEI_ControlPtsToSurf(long, short, long*, long*, double*, long, short, long*, long*, double*, Pt3D*, double*,
                           EntData*, short)
{
    return 0;
}
short GEI_ControlPtsToSurf(NurbSurfClass*, EntData*) { return 0; }
short GEI_FitFaceFromGrid(long, long, double, Pt3D*, EntData*) { return 0; }
void PCurveFromCoEdge(FACE*, EDGE*, EDGE** out)
{
    if (out)
        *out = nullptr;
}
