// The duplicate tools of the transform palette: linear (item 5), polar
// (item 6), spherical (item 7) and cylindrical (item 8). Each asks for the
// entities (or, with the face operand, the feature of a solid), may switch
// the work plane to the axis chosen on the prompt line, runs its dialog and
// makes the pattern as one undo command: every copy made once from its
// source, the abort key polled between places. The work plane comes back
// after OK and after Cancel, and the selection tool becomes current.
#pragma once

#include <cstdint>

class qozPolarDupDlgC;
class qozLinearDupDlgC;
class qozCylinDupDlgC;
class qozSpherDupDlgC;
struct DupWorkPlane;

// The axis choices, last tool options (0 to 5).
extern int16_t polarDuplicateType;
extern int16_t linearArrayType;
extern int16_t cylinDuplicateType;

void xform_polar();
void xform_larray();
void xform_cyl_duplicate();
void xform_sphere();

// The duplicates the dialogs describe (after their OK), each as one undo
// command: XFORM_Done, or XFORM_Failed with the command undone.
short POLAR_Duplicate(qozPolarDupDlgC& dialog, const DupWorkPlane& plane);
short LINEAR_Duplicate(qozLinearDupDlgC& dialog, const DupWorkPlane& plane);
short CYLIN_Duplicate(qozCylinDupDlgC& dialog, const DupWorkPlane& plane);
short SPHERE_Duplicate(qozSpherDupDlgC& dialog);

// Binds the axis choices to the last tool options, checked.
void DUP_InstallOptions();
