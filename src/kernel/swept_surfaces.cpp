// Tubes, path and vector sweeps and lathes of free-form surfaces.
#include "kernel/kernel.h"

short GEI_TubeSurface(EntData*, EntData*) { return 0; }
short GEI_MakeTube(EntData*) { return 0; }
short GEI_LatheSurface(EntData*, EntData*) { return 0; }
short GEI_SweepSurface(EntData*, EntData*, EntData*, Pt3D*) { return 0; }
short CheckSweepMultiPath(BODY*, BODY*, EntData*, short) { return 0; }
short GEI_Sweep2Pts(qozList*, EntData*) { return 0; }
