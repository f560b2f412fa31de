// The false-colour analysis plots (curvature and draft angle) and the
// analysis command.
#include "display/surface_analysis.h"

const RGB8* RND_AnalysisLayerColours(EntData*, int, long* count)
{
    if (count != nullptr) *count = 0;
    return nullptr;
}

void RND_SurfaceAnalysis(short) {}
