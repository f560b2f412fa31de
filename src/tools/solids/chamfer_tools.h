// The chamfer tool (item 1 of the features palette): the prompt line of its
// two method groups, the constant methods (one length, two lengths, length
// and angle, corner) and the variable ones (start and end length, start and
// end of two lengths, start and end of length and angle, through points,
// fixed width), their QuickBar fields and handlers, the bar of a selected
// chamfer and the edit of a chamfer by typed values.
#pragma once

#include <cstdint>

class EntData;
class SolidClass;

// The remembered methods, kept in "Last Tools Options".
extern uint8_t gLastChamferSelect;
extern int16_t gConstChamferType;
extern int16_t gVarChamferType;
extern uint16_t gChamferType;
void CHAMFERTOOLS_BindOptions();

// Loops until a new tool is chosen.
void SolidChamferUIO();
// Builds the prompt line of the tool and sets gChamferType.
void SetSolidChamferPrompts();
void SolidChamferConstLengthUIO();
// The one-length chamfer of the solid's selected edges, of the remembered
// length and setback, made as the method makes it after its pick (one undo
// command); false when no chamfer could be started.
bool CHAMFERTOOL_CommitLength(SolidClass* parent);
void SolidChamferConst2LengthsUIO();
void SolidChamferConstLengthAngleUIO();
void SolidChamferVarLengthUIO();
void SolidChamferVar2LengthsUIO();
void SolidChamferVarLengthAngleUIO();

// The bar of length and setback: of the chamfer when one is given, else of
// the remembered values.
void LoadChamfer(SolidClass* chamfer);
// The loader of a selected sub-type 211 chamfer: length and setback with
// the constant-length handler, the length current.
void SOLIDUIO_ChamferQuickbar(EntData* chamfer);

void QBModifyChamfer(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyChamfer2Lengths(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyChamferAngle(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyChamferLinear(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyChamfer4Lengths(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyVarChamferAngle(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
void QBModifyChamferCorner(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short mode);
// Applies the remembered values to the chamfer by its own kind (whatever
// method the tool shows) and rebuilds it as one undo command of that name,
// undone at once when it cannot be rebuilt: 1 applied, 0 undone, -1
// nothing to edit (a chamfer of a kind without typed values is left as it
// is).
short QBChamferModify(SolidClass* chamfer, unsigned undoName);
