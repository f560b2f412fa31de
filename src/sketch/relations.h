// The relations between a document's variables: which variable's expression
// uses which other, recorded while an expression is evaluated, kept with the
// document's variable list (VarListClass::relations), written and read with
// the document, and followed when a variable changes.
#pragma once

#include <string>

#include "base/fileio.h"

class EntData;
class VarEquation;

// Starts and ends the recording of the names one variable's expression uses
// (the equation grid checks one variable at a time): its old relations are
// dropped at the start.
void DCM_StartCheckVariable(const char* name);
void DCM_EndCheckVariable();
// Records that the variable under check uses `name` (nothing when no
// variable is under check); a pair already held is not added again.
void DLG_EQU_AddRelation(std::string name);

// The relations block of the document. 1; 0 when the block was damaged
// (the pairs before the damage are kept).
short DLG_EQU_WriteVarRelations(FileStream file, char kind);
short DLG_EQU_ReadVarRelations(FileStream file, char kind);

// Evaluates the variable's expression (recording its relations), stores the
// value in model units and answers 1; 0, value unchanged, when the
// expression cannot be read.
short DCM_EvaluateVariable(VarEquation* variable);
// Evaluates again every variable that depends on `name`, directly or
// through others, each once, nearest first; a cycle ends the walk. The
// number of variables evaluated.
long DCM_UpdateRelatedEquations(const char* name);
