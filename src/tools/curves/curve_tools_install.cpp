/*
 * Runs nine install functions of the curve tools in a fixed order, so that one start-up call
 * registers them all. It keeps no state and passes nothing between them, and none reports a
 * result.
 */
#include "tools/curves/curve_tools_install.h"

#include "tools/curves/circle_tool.h"
#include "tools/curves/conic_tool.h"
#include "tools/curves/explode_project_tools.h"
#include "tools/curves/line_tool.h"
#include "tools/curves/offset_tool.h"
#include "tools/curves/point_tool.h"
#include "tools/curves/polygon_tool.h"
#include "tools/curves/spline_file.h"
#include "tools/curves/spline_tool.h"

void CURVETOOLS_InstallHooks()
{
    LINE_InstallHooks();
    CIRCLE_InstallHooks();
    CONIC_InstallHooks();
    POINT_InstallHooks();
    OFFSET_InstallHooks();
    PROJECT_InstallHooks();
    SPLINE_InstallHooks();
    SPLINE_InstallFileType();
    POLY_InstallHooks();
}
