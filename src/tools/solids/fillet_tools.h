// The fillet tool (item 0 of the features palette): the prompt line of its
// two method groups, the constant methods (radial, elliptical, at a vertex)
// and the variable ones (linear, through points, along a curve, of fixed
// width, to a hold line), the edge fillet builder they share, their
// QuickBar fields and handlers, and the edit of an existing fillet by typed
// values.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class BlendSolidClass;
class EntData;
class SolidClass;

// The remembered methods, kept in "Last Tools Options": the group (0
// constant, 1 variable), the method of each group, and the combination
// group x 256 + method.
extern uint8_t gLastFilletSelect;
extern int16_t gConstFilletType;
extern int16_t gVarFilletType;
extern uint16_t gFilletType;
void FILLETTOOLS_BindOptions();

// Loops until a new tool is chosen.
void SolidFilletUIO();
// The constant group until a new option or method is chosen.
void SolidFilletConstantUIO();
// Builds the prompt line of the tool and sets gFilletType.
void SetSolidFilletPrompts();
void SolidFilletConstEllipticalUIO();
void SolidFilletVertexUIO();
void SolidFilletVarHoldLineUIO();

// Builds and commits a sub-type 235 fillet of the current method (0, 259,
// 260) from the picked edges (or face pairs), or from every edge of the
// picked solid: 1 when it was built; 0 when nothing could be built or its
// regeneration failed (the caller deselects).
short MakeEdgeFillet(short wholeBody);
// One record for each edge of the solid's vertex at the point (within
// 0.000001 on each coordinate); nothing without a body.
void AssignEdgesFromLocation(SolidClass* solid, BlendSolidClass* blend, Pt3D& point, double radius);

// QuickBar loaders: the fixed width, and radius with setback (of the blend
// when one is given, else of the remembered values).
void QBSetSolidFilletVarFixedWidth();
void QBSetSolidFilletConstRadial(SolidClass* blend);
// The loader of a selected sub-type 235 blend: radius and setback, with the
// constant method's handler, the radius current.
void SOLIDUIO_FilletQuickbar(EntData* blend);

void QBModifyFilletConstRadial(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyFilletConstElliptical(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyFilletVertex(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyFilletVarFixedWidth(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyLinearFillet(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
// Applies the remembered values to the blend and rebuilds it as one undo
// command of that name, undone at once when it cannot be rebuilt: 1
// applied, 0 undone, -1 nothing to edit.
short QBModifyFillet(SolidClass* blend, unsigned undoName);

// The further curve picks of the fillets (the hold line, the orienting
// curve, the curve a fillet follows): the picked curve, or null when none
// was picked or another option was chosen. The tool's own pick unless a
// test puts another in.
using FilletCurvePick = EntData* (*)(bool shiftAdds, unsigned instruction);
FilletCurvePick& FILLETTOOLS_CurvePick();
