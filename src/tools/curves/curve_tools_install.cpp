#include "tools/curves/curve_tools_install.h"

void CURVETOOLS_InstallHooks() {}
