// The surface-analysis settings a drawing window keeps for its document: the
// value range of each analysis kind that the false-colour plots map onto
// their colour ramp, the curvature kind last chosen, the plots'
// selected-only switch and the window's environment map.
#pragma once

#include "display/render_options.h"

class SurfAnalClass {
public:
    // A range not computed yet.
    static constexpr double kUnsetMin = 1e12;
    static constexpr double kUnsetMax = -1e12;
    static constexpr int kRangeKinds = 5;

    SurfAnalClass()
    {
        for (auto& r : ranges) {
            r[0] = kUnsetMin;
            r[1] = kUnsetMax;
        }
    }

    // Per kind: 0 Gaussian, 1 mean, 2 first and 3 second principal
    // curvature, 4 draft angle (degrees); {min, max}.
    double ranges[kRangeKinds][2];
    int curCurvature = 0;
    short selectedOnly = 1;
    EnvMap envMap;
};
