// Reads arbitrary bytes as a NURBS surface record in its byte form; a record
// that is read is written again (the same bytes must come back), and its
// net, with collapsed borders removed, is built into a spline sheet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/math/nurbs_surface_record.h"
#include "fuzz_support.h"
#include "kernel/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NurbSurfClass net;
    if (!NURB_ReadRecordBytes(data, size, &net)) return 0;
    std::vector<uint8_t> again = NURB_WriteRecordBytes(net);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    NurbKnotRuns runs;
    if (!NURB_FlatToKnotRuns(net.uDegree, net.uCount, net.uKnots, net.uKnotCount, &runs)) std::abort();
    GEI_SetShowErrorDialog(0);
    fuzz_support::FuzzEntity surface(ENT_FREEFORM_SURFACE);
    long uCount = net.uCount, vCount = net.vCount, uKnots = net.uKnotCount, vKnots = net.vKnotCount;
    GEI_ControlPtsToSurf(net.uDegree, net.uRational, &uCount, &uKnots, net.uKnots, net.vDegree, net.vRational,
                         &vCount, &vKnots, net.vKnots, net.controlPoints, net.weights, &surface, 1);
    GEI_Delete(&surface);
    return 0;
}
