// The document's equation variables: the variable record VarEquation, its
// evaluation and file record, the variables block of the native file, and
// the operations that tie variables to dimensions.
#pragma once

#include <cstdint>
#include <string>

#include "base/fileio.h"
#include "base/qoz_list.h"
#include "entities/core/document_variables.h"

class EntData;
class DimenClass;

// Sizes of the name and expression fields, terminating NUL included.
inline constexpr int VAR_NameSize = 255;
inline constexpr int VAR_EquationSize = 255;

// varKind values.
enum : short {
    VAR_KIND_DISTANCE = 1,
    VAR_KIND_ANGLE = 2,
    VAR_KIND_USER = 5,
    VAR_KIND_DIAMETER = 6,
    VAR_KIND_RADIUS = 7,
};
// equType of a conditional node; its varKind holds the operator (101-108).
inline constexpr short VAR_EQU_CONDITIONAL = 5;

class VarEquation : public DocumentVariable {
public:
    VarEquation();
    explicit VarEquation(short kind);
    // Deletes every term.
    ~VarEquation() override;
    VarEquation(const VarEquation&) = delete;
    VarEquation& operator=(const VarEquation&) = delete;

    const char* VariableName() const override { return name; }

    void _init();
    void UpdateType(char*) {}
    double Value(short) { return 0.0; }
    double Residual() { return 0.0; }
    short Derivative(VarEquation*, double* out)
    {
        if (out != nullptr) *out = 0.0;
        return 0;
    }
    double EvaluateEquation(long key);
    // The record "Equation"; 101 written or read, 100 when a record of
    // another version or with a length that its field cannot hold was
    // passed over by its data size, 102 when the stream failed.
    short WriteOther(FileStream file, char kind, short level);
    short ReadOther(FileStream file, char kind);

    // The value sits before the name, so that looking a variable up by name
    // and reading its value touch one cache line.
    double value = 0.0;
    char name[VAR_NameSize] = {};
    char equation[VAR_EquationSize] = {};
    long ownerId = 0;
    short equType = 0;
    short varKind = 0;
    short status = 0;
    short units = 0;
    short readOnly = 0;
    VarEquation* thenEqu = nullptr;
    VarEquation* elseEqu = nullptr;
    VarEquation* leftEqu = nullptr;
    VarEquation* rightEqu = nullptr;
    double factor = 1.0;
    short spareShort = 0;
    long spareLong = 0;
    qozList terms;  // VarEquation*, owned
    double spareValue = 0.0;
    double constant = 0.0;

    // Not of the record: the expression and the relations' generation at
    // which the names it uses were last recorded; evaluating the same text
    // again at that generation records nothing new.
    uint64_t recordedText = 0;
    unsigned long recordedGeneration = 0;

private:
    double evaluate(long key, int depth);
};

// The variables block: every variable of the document's list. 101.
short DCM_WriteEquations(FileStream file, char kind, short level);
// Reads the block into the document's list. `lastBefore` is the last entity
// of the list before this load (null when it was empty): owner ids are then
// mapped from the file's ids to the ids of this load's entities (0 when
// none matches). 101; 102 when the block was damaged (the variables read
// before the damage are kept).
short DCM_ReadEquations(FileStream file, char kind, EntData* lastBefore);

// The document's variable of exactly that name (case sensitive), or null.
VarEquation* DCM_FindVariable(const char* name);
// Adds a variable to the document's list, which then owns it.
void DCM_AddVariable(VarEquation* variable);

short DCM_GetVariable(char* name, long owner, VarEquation** out);
short DCM_VarName(char* name, long owner, VarEquation** out);
// The dimension's displayed text (with prefix and suffix) into `out`; 1.
short DCM_GetEquFromDim(DimenClass* dim, std::string& out);
// A driving dimension's value into the variable of its name (nothing for a
// dimension that drives nothing or has no variable); 1.
short DCM_UpdateVarFromDim(DimenClass* dim);
// A dimension just made on the curves of a sketch drives them: it is
// flagged driving, named "D" and a number when it has no name, and the
// document gets a variable of its name and kind (distance, angle, radius or
// diameter) that the sketch owns and that holds its value, so that the
// equation dialog lists it and a value typed for it solves the sketch.
// Nothing for a dimension on no sketch or of a kind that drives nothing
// (the second entity is not used).
void DCM_DistantConstraint(EntData* dim, EntData* other);
void DCM_UpdateEquations();
// Evaluates the text (a buffer of VAR_EquationSize bytes at least) and
// replaces it with its value printed "%lf"; unchanged when it cannot be
// evaluated or its value would not fit.
void DCM_Simplify(char* text);
void AddOneEquation(long key, VarEquation* var, DimenClass* dim, short mode);

// How the dimensions give their displayed text: installed by the
// dimensions; empty, a dimension gives an empty text.
struct VarDimensionHooks {
    std::string (*displayedText)(DimenClass* dim) = nullptr;
    double (*dimensionValue)(DimenClass* dim) = nullptr;
};
VarDimensionHooks& VAR_DimensionHooks();

// The expression evaluator's look-up of a document variable: true with its
// value in inches when the document has a variable of exactly that name,
// which is then recorded as used by the variable being checked.
bool DCM_DocumentVariable(const char* name, double* inches);
