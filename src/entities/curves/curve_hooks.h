// Where the lower folders reach the curve base class: the chain sorter and
// successor search of the entity model, and the curve readers of the kernel
// bridge that every curve kind shares.
#pragma once

// Fills EntHooks::curveSuccessors and sortCurves, and the kernel's
// curveIds, curveResolution, curvePoints and evenDistribution.
void CURVE_InstallBaseHooks();
