// The entry points of the sketch code that other parts of the program call
// and that do nothing here (nothing solves constraints): each answers the
// result shown.
#pragma once

#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class EntData;
class SolidClass;

void DCM_SetGeometryDriven(EntData*);
void DCMUIO_ConstraintTips(short x, short y);
void DCM_DynamicDragUIO(qozList*);
void DCMUIO_Quickbar(EntData*);
void DCM_SaveSketchStatus(EntData*);
void DCM_SetDimensionDriven(EntData*);
short DCMUIO_OkToAdd(EntData*);  // 1
void DCM_UpdateDimensions(EntData*);
void DCM_ReferenceUIO();
void DCM_SetSketchEntity(EntData*, short);
void DCM_AddAutoConstraints(EntData*);
void DCM_UpdateFilletConstraint(EntData*, EntData*, EntData*, short);
void DCMUIO_UpdateTrim(EntData*, EntData*);
void DCMUIO_DeleteDCM(EntData*, short);
void DCM_MirrorLists(Pt3D&, Pt3D&, qozList&, qozList&);
void DCMUIO_UpdateOffset(EntData*, long, EntData*, double);

// Where a solver would keep constraint states, colour constraints by them,
// re-solve, test or drag a sketch, and report: the solve itself is
// DCM_SolveSketch (constraint_kit.h).
short DCMUpdateDeleteStatus(EntData*, short);      // 1
void DCM_DisplayReport();
short DCM_UpdateDimensionStatus(EntData*, short);  // 1
void DCM_UpdateConstraintColors(qozList&);
short DCMResolve(SolidClass*, qozList*, short);    // 0
short DCMTestSketch(SolidClass*, qozList*);        // 1
short DCMDrag(SolidClass*, qozList&, Pt3D&);       // 0
