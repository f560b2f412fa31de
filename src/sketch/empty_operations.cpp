// The sketch code's entry points that do nothing.
#include "sketch/empty_operations.h"

// Gives callers bodies that ignore their arguments, read no state and keep none, so they may be
// called in any order and with null pointers. Points and lists passed by reference come back
// unchanged. The short results are constants that callers branch on: 1 lets the caller go on from
// DCMUIO_OkToAdd, while DCMResolve and DCMDrag answer 0.
void DCM_SetGeometryDriven(EntData*) {}
void DCMUIO_ConstraintTips(short, short) {}
void DCM_DynamicDragUIO(qozList*) {}
void DCMUIO_Quickbar(EntData*) {}
void DCM_SaveSketchStatus(EntData*) {}
void DCM_SetDimensionDriven(EntData*) {}
short DCMUIO_OkToAdd(EntData*) { return 1; }
void DCM_UpdateDimensions(EntData*) {}
void DCM_ReferenceUIO() {}
void DCM_SetSketchEntity(EntData*, short) {}
void DCM_AddAutoConstraints(EntData*) {}
void DCM_UpdateFilletConstraint(EntData*, EntData*, EntData*, short) {}
void DCMUIO_UpdateTrim(EntData*, EntData*) {}
void DCMUIO_DeleteDCM(EntData*, short) {}
void DCM_MirrorLists(Pt3D&, Pt3D&, qozList&, qozList&) {}
void DCMUIO_UpdateOffset(EntData*, long, EntData*, double) {}
short DCMUpdateDeleteStatus(EntData*, short) { return 1; }
void DCM_DisplayReport() {}
short DCM_UpdateDimensionStatus(EntData*, short) { return 1; }
void DCM_UpdateConstraintColors(qozList&) {}
short DCMResolve(SolidClass*, qozList*, short) { return 0; }
short DCMTestSketch(SolidClass*, qozList*) { return 1; }
short DCMDrag(SolidClass*, qozList&, Pt3D&) { return 0; }
