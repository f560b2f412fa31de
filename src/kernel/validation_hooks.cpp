// The kernel's part of the object validation log: the checks, counts and
// volume of an object's kernel entity, installed into the log's hook table
// (the log's folder sits below this one).
#include "entities/core/entity.h"
#include "kernel/kernel.h"
#include "ui/validation_log_dialog.h"

namespace {

// One line of the log: the report without its line end.
std::string asLine(std::string report)
{
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r'))
        report.pop_back();
    return report;
}

// A curve passes only when its edge check is clean; a problem found is a
// failure, and its report is the curve's text.
short curveProperties(EntData* curve, std::string* text)
{
    std::string report;
    short code = GEI_CurveProperties(curve, &report);
    if (text)
        *text = asLine(report);
    return code == 1 ? 1 : 0;
}

short checkBody(EntData* object, short* warnings, FILE* report)
{
    short warning = 0;
    short valid = GEI_CheckValidEntityFile(object, warning, report);
    if (warnings)
        *warnings = warning;
    return valid;
}

bool closedVolume(EntData* object, double* volume) { return GEI_ClosedVolume(object, volume) != 0; }

// A surface's report is shown when its first face's check found a problem.
bool surfaceProperties(EntData* object, std::string* text)
{
    std::string report;
    short code = GEI_SurfaceProperties(object, &report);
    if (code <= 1)
        return false;
    if (text)
        *text = asLine(report);
    return true;
}

}  // namespace

void GEI_InstallValidationHooks()
{
    ValidationHooks& hooks = VALOBJ_Hooks();
    hooks.curveProperties = curveProperties;
    hooks.checkBody = checkBody;
    hooks.countItems = GEI_CountItems;
    hooks.closedVolume = closedVolume;
    hooks.surfaceProperties = surfaceProperties;
}
