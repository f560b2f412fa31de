// The spherical duplicate tool: item 7 of the transform palette. It never
// changes the work plane.
#include "base/international_strings.h"
#include "document/undo.h"
#include "edit/duplicate_support.h"
#include "edit/duplicate_tools.h"
#include "edit/feature_patterns.h"
#include "edit/spher_dup_dialog.h"
#include "edit/transform_engine.h"
#include "entities/solids/solid.h"
#include "input/selection.h"

namespace {

constexpr unsigned kPickWhat = 5541, kInstruction = 2052, kUndoName = 5547;

} // namespace

// The angles are read through the step getters, which are given the copy counts, so the places and
// the pattern work from steps even when the user typed totals.
short SPHERE_Duplicate(qozSpherDupDlgC& dialog)
{
    SphereParams p;
    p.vertical = dialog.verCopies;
    p.horizontal = dialog.horCopies;
    p.verticalStep = dialog.GetVerStepAngle();
    p.horizontalStep = dialog.GetHorStepAngle();
    p.centre = dialog.centre;
    p.reference = dialog.reference;
    p.meridianAxis = dialog.meridianAxis;
    return DUP_Make(
        kUndoName, FA_SubKindSpherical,
        [&](SolidClass& pattern) { XFORM_Synch_FASolid_Dialog_Sphere(&dialog, &pattern, false, true); },
        DUP_SpherePlaces(p), dialog.assoc);
}

void xform_sphere()
{
    // A refused start returns before DUP_EndTool, which is reached only once the tool has begun.
    if (!DUP_BeginTool(0, nullptr, 0, kPickWhat, kInstruction)) return;
    DupWorkPlane unchanged;
    // Associative duplicates are offered only while FaToolsData.create is false.
    qozSpherDupDlgC dialog(0, 1, !FaToolsData.create);
    DUP_RemovePrompt();
    // Any result other than 1 makes no duplicates, but the tool is still ended below.
    if (dialog.Manage() == 1) SPHERE_Duplicate(dialog);
    DUP_EndTool(unchanged);
}
