// Tolerances, healing and repair: the simplification of spline faces to
// analytic ones, the repair presets, tolerant edges and the validation
// log's repair slots.
#include "kernel/occt_body.h"
#include "ui/validation_log_dialog.h"

short GEI_MakeTolerant(BODY*) { return 0; }
short HandleTolerantBody(BODY*) { return 0; }
short processHealResult(const outcome& result) { return result.ok() ? 1 : 0; }
void GetFaceTypes(BODY*, long* other, long* analytic)
{
    *other = 0;
    *analytic = 0;
}
short GEI_SimplifyBody(EntData*, long counts[4])
{
    for (int i = 0; i < 4; i++)
        counts[i] = 0;
    return 0;
}
short GEI_RepairBody(BODY*, BODY**) { return 0; }
short GEI_RepairBody(EntData*) { return 0; }
short GEI_FixBadEdges(EntData*, double&) { return 0; }
short GEI_CountTolEdgesVertices(EntData*, short, long& edges, long& vertices)
{
    edges = vertices = 0;
    return 0;
}
int healer_callback_function() { return 0; }

void KERNELOPS_InstallHooks() {}
