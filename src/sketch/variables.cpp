// Equation variables: the record, its evaluation, its file form and the
// variables block of the native file.
#include "sketch/variables.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/expression.h"
#include "base/msglog.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/read_checks.h"
#include "sketch/relations.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"

namespace {

// Keeps equation variables in the document's list, evaluates their small expression trees and
// reads and writes them as sized records inside a counted block. The block functions drive the
// record's own read and write methods, and a loaded variable reaches the list through the same
// adding function that new ones use, which takes ownership. Dimensions tie in by name: a driving
// dimension finds its variable ignoring case and refreshes its value, or a new variable is made
// for it. The shared state is the document's variable list, the sketch state and a small table of
// dimension hooks.
constexpr const char* kSource = "sketch/variables";
constexpr short kRecordVersion = 1;
// A conditional tree is made in memory; deeper than this it is taken as
// damaged rather than followed.
constexpr int kMaxDepth = 256;
// Above this many variables the block's count is written as -1 and a long.
constexpr long kShortCountLimit = 32767;
// The least bytes a variable record takes in the binary form.
constexpr long kLeastRecordBytes = 24;

// Reads a length-prefixed text into `field` of `size` bytes (NUL
// included). A text longer than the field is read past, so that the record
// stays in step, and refused (*fits false); false when the length is
// damaged or the stream ends inside the text.
bool readField(FileStream file, char kind, char* field, int size, bool* fits)
{
    // The stored length counts the terminating NUL, so even an empty text has length 1 and
    // anything below 1 means damage.
    const short n = FILEIO_read_short(file, kind);
    if (n < 1) return false;
    const long left = FILEIO_BytesLeft(file);
    // For kinds 2 and 11 the length is checked against the bytes left before the buffer is made,
    // so a damaged length stops here. A negative count of bytes left skips the check.
    if (left >= 0 && (kind == 2 || kind == 11) && n > left) return false;
    std::vector<char> buffer(static_cast<size_t>(n));
    if (FILEIO_read_rawdata(file, kind, buffer.data(), n) < 0) return false;
    // The bytes have been consumed by now, so the next field starts at the right place. With a
    // field of 255 bytes, a length of 255 is stored and 256 is refused.
    if (n > size) {
        *fits = false;
        return true;
    }
    // The last byte is forced to NUL whatever the stream held, so the field ends as a string even
    // if the stored text had no terminator.
    buffer[static_cast<size_t>(n) - 1] = '\0';
    std::memcpy(field, buffer.data(), static_cast<size_t>(n));
    return true;
}

void writeField(FileStream file, char kind, const char* field, int size)
{
    // At most size - 1 characters count, which leaves room for the NUL taken from the zeroed
    // buffer. A name "D1" is written as length 3 and the bytes D, 1, NUL, the form readField
    // expects.
    const size_t length = strnlen(field, static_cast<size_t>(size - 1));
    FILEIO_write_short(file, kind, static_cast<short>(length + 1));
    char buffer[VAR_NameSize > VAR_EquationSize ? VAR_NameSize : VAR_EquationSize] = {};
    std::memcpy(buffer, field, length);
    FILEIO_write_rawdata(file, kind, buffer, static_cast<long>(length + 1));
}

// Applies the operator of a conditional node. The logical operators 105 and 106 take any non-zero
// number as true, so 2 and -1 together satisfy 105. An unknown operator gives false, which sends
// the evaluation to the else branch.
bool conditionHolds(short op, double l, double r)
{
    switch (op) {
    case 101: return l == r;
    case 102: return !(l == r);  // also when either is NaN
    case 103: return l >= r;
    case 104: return l <= r;
    case 105: return l != 0.0 && r != 0.0;
    case 106: return l != 0.0 || r != 0.0;
    case 107: return l > r;
    case 108: return l < r;
    default: return false;
    }
}

}  // namespace

VarDimensionHooks& VAR_DimensionHooks()
{
    // Built on the first call, so hooks can be installed even while other files' static objects
    // are still being set up. Callers get the one shared table by reference and must test a hook
    // for null before calling it.
    static VarDimensionHooks hooks;
    return hooks;
}

VarEquation::VarEquation() { _init(); }

VarEquation::VarEquation(short kind) : VarEquation() { varKind = kind; }

VarEquation::~VarEquation()
{
    // Each term deletes its own terms in turn. The four links of a conditional node are not
    // followed or deleted here.
    for (long i = 0; i < terms.Count(); ++i) delete static_cast<VarEquation*>(terms.Data(i));
    terms.Reset();
}

// Resets the fields to their defaults but leaves the list of terms alone, so on a variable already
// in use the old terms stay.
void VarEquation::_init()
{
    name[0] = '\0';
    equation[0] = '\0';
    ownerId = 0;
    equType = 0;
    varKind = 0;
    value = 0.0;
    status = 0;
    units = UNIT_GetDefUnits();
    readOnly = 0;
    thenEqu = elseEqu = leftEqu = rightEqu = nullptr;
    factor = 1.0;
    spareShort = 0;
    spareLong = 0;
    spareValue = 0.0;
    constant = 0.0;
}

double VarEquation::EvaluateEquation(long key) { return evaluate(key, 0); }

double VarEquation::evaluate(long key, int depth)
{
    // The root has depth 0, so a node at depth 256 is still evaluated and one at 257 counts as 0.
    // This also ends a walk through links that form a loop.
    if (depth > kMaxDepth) return 0.0;
    switch (equType) {
    case VAR_EQU_CONDITIONAL: {
        // Both operands are evaluated, but just the chosen branch. With operator 107, a left side
        // of 3 and a right side of 2, the then branch gives the result. A missing operand or
        // branch counts as 0.
        const double l = leftEqu != nullptr ? leftEqu->evaluate(key, depth + 1) : 0.0;
        const double r = rightEqu != nullptr ? rightEqu->evaluate(key, depth + 1) : 0.0;
        VarEquation* branch = conditionHolds(varKind, l, r) ? thenEqu : elseEqu;
        return branch != nullptr ? branch->evaluate(key, depth + 1) : 0.0;
    }
    case 1:
    case 2:
    case 3:
    case 6:
        // The terms come from the constraint kit's parser, which gives none.
        return -constant;
    default:
        // The kit's non-linear residual: nothing drives the kit.
        return 0.0;
    }
}

short VarEquation::WriteOther(FileStream file, char kind, short)
{
    // The position is taken before the version is written and handed to FILEIO_SetDataSize after
    // the body, so the size covers both. ReadOther can then pass over a record whose version it
    // does not know.
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kRecordVersion);
    // The order and types here must match ReadOther field for field. Terms, conditional links,
    // factor and constant are not stored, so a variable read into a new object has their defaults.
    FILEIO_write_record(file, kind, "Equation", [&] {
        FILEIO_write_long(file, kind, ownerId);
        FILEIO_write_short(file, kind, equType);
        FILEIO_write_short(file, kind, varKind);
        FILEIO_write_double(file, kind, value);
        FILEIO_write_short(file, kind, status);
        FILEIO_write_bool(file, kind, units != 0);
        FILEIO_write_bool(file, kind, readOnly != 0);
        writeField(file, kind, name, VAR_NameSize);
        writeField(file, kind, equation, VAR_EquationSize);
    });
    FILEIO_SetDataSize(file, kind, position);
    return 101;
}

short VarEquation::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) return 102;
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) return 102;
    if (version != kRecordVersion) {
        // Another version: its data size passes over it (the text kinds,
        // which carry no size, cannot, so the block ends there).
        if (!block.sized || !block.SkipToEnd(file)) return 102;
        return 100;
    }
    // The fields go into a temporary first, so a damaged or refused record leaves this variable as
    // it was.
    VarEquation read;
    bool fits = true;
    FILEIO_read_start(file, kind);
    read.ownerId = FILEIO_read_long(file, kind);
    read.equType = FILEIO_read_short(file, kind);
    read.varKind = FILEIO_read_short(file, kind);
    read.value = FILEIO_read_double(file, kind);
    read.status = FILEIO_read_short(file, kind);
    read.units = FILEIO_read_bool(file, kind) ? 1 : 0;
    read.readOnly = FILEIO_read_bool(file, kind) ? 1 : 0;
    if (!readField(file, kind, read.name, VAR_NameSize, &fits) ||
        !readField(file, kind, read.equation, VAR_EquationSize, &fits))
        return 102;
    FILEIO_read_end(file, kind);
    if (ENT_ReadFellShort(file, kind)) return 102;
    // Moving to the end of the block comes before the test of the text lengths, so that a refused
    // record still leaves the stream at the next one.
    if (block.sized && !block.SkipToEnd(file)) return 102;
    if (!fits) {
        MSGLOG_AddWarningMsg("Equation: a name or expression longer than its field, record skipped", kSource,
                             __LINE__);
        return 100;
    }
    std::memcpy(name, read.name, sizeof name);
    std::memcpy(equation, read.equation, sizeof equation);
    ownerId = read.ownerId;
    equType = read.equType;
    varKind = read.varKind;
    value = read.value;
    status = read.status;
    units = read.units;
    readOnly = read.readOnly;
    return 101;
}

short DCM_WriteEquations(FileStream file, char kind, short level)
{
    const long count = varList != nullptr ? varList->Count() : 0;
    if (count > kShortCountLimit) {
        FILEIO_write_short(file, kind, -1);
        FILEIO_write_long(file, kind, count);
    } else {
        FILEIO_write_short(file, kind, static_cast<short>(count));
    }
    for (long i = 0; i < count; ++i)
        if (auto* v = dynamic_cast<VarEquation*>(varList->At(i))) v->WriteOther(file, kind, level);
    return 101;
}

short DCM_ReadEquations(FileStream file, char kind, EntData* lastBefore)
{
    long count = FILEIO_read_short(file, kind);
    if (count == -1) count = FILEIO_read_long(file, kind);
    // After the -1 marker has been resolved, any count still negative is damage: a short of -5
    // ends the load here.
    if (ENT_ReadFellShort(file, kind) || count < 0) return 102;
    if (count == 0) return 101;
    const long left = FILEIO_BytesLeft(file);
    // Bounds the count by what the remaining bytes could hold. With 240 bytes left at 24 per
    // record, 10 variables pass and 11 are refused before any is read.
    if (left >= 0 && (kind == 2 || kind == 11) && count > left / kLeastRecordBytes) {
        MSGLOG_AddErrorMsg("Equations: a count larger than the block", kSource, __LINE__);
        return 102;
    }
    // Stored ids of this load's entities to their ids now.
    std::unordered_map<long, long> loaded;
    if (lastBefore != nullptr && thelist != nullptr)
        if (EntListElement* el = thelist->Find(lastBefore))
            for (el = el->Next(); el != nullptr; el = el->Next())
                if (EntData* e = el->Data()) loaded.emplace(static_cast<long>(e->m_fileId), static_cast<long>(e->m_flags.id));
    for (long i = 0; i < count; ++i) {
        auto* v = new VarEquation;
        const short status = v->ReadOther(file, kind);
        if (status != 101) {
            delete v;
            // A skipped record still uses up one of the count, since the writer counted it.
            if (status == 100) continue;
            MSGLOG_AddErrorMsg("Equations: damaged variable record", kSource, __LINE__);
            return 102;
        }
        // Without lastBefore the owner ids stay as stored, and no mapping is made.
        if (lastBefore != nullptr) {
            auto it = loaded.find(v->ownerId);
            v->ownerId = it != loaded.end() ? it->second : 0;
        }
        DCM_AddVariable(v);
    }
    return 101;
}

// Takes over the variable in every case: with no list it is deleted at once. A caller must
// therefore not use the pointer afterwards unless it knows that the list exists.
void DCM_AddVariable(VarEquation* variable)
{
    if (variable == nullptr) return;
    if (varList == nullptr) {
        delete variable;
        return;
    }
    varList->AddVariable(variable);
}

VarEquation* DCM_FindVariable(const char* name)
{
    if (varList == nullptr || name == nullptr) return nullptr;
    // The cast is unchecked, so it relies on a match in the list being a VarEquation.
    return static_cast<VarEquation*>(varList->Find(name));
}

bool DCM_DocumentVariable(const char* name, double* inches)
{
    VarEquation* v = DCM_FindVariable(name);
    if (v == nullptr) return false;
    if (inches != nullptr) *inches = v->value;
    // The use is recorded for a name that was found, even when the caller passes no place for the
    // value.
    DLG_EQU_AddRelation(name);
    return true;
}

short DCM_GetVariable(char*, long, VarEquation**) { return 0; }

short DCM_VarName(char*, long, VarEquation**) { return 0; }

short DCM_GetEquFromDim(DimenClass* dim, std::string& out)
{
    out = dim != nullptr && VAR_DimensionHooks().displayedText != nullptr ? VAR_DimensionHooks().displayedText(dim)
                                                                         : std::string();
    return 1;
}

namespace {

// The variable kind of a dimension that can drive a sketch: a distance for
// the linear and length kinds, an angle, a diameter or a radius; 0 for the
// kinds that drive nothing.
short drivingVariableKind(const DimenClass& d)
{
    const unsigned char k = d.Kind();
    // The first test that fits decides, so a kind accepted both as a diameter and as radial counts
    // as a diameter.
    if (DIMEN_IsLinearKind(k) || k == DIMKIND_Length) return VAR_KIND_DISTANCE;
    if (k == DIMKIND_Angular) return VAR_KIND_ANGLE;
    if (k == 94 || k == 95) return VAR_KIND_DIAMETER;
    if (DIMEN_IsRadialKind(k)) return VAR_KIND_RADIUS;
    return 0;
}

bool isDriving(const DimenClass& d) { return (d.Settings().dimFlags & DIMFLAG_Driving) != 0; }

// The document's variable of the dimension's name, ignoring case as the
// renaming of dimensions and variables does.
VarEquation* variableOfDimension(const DimenClass& d)
{
    const char* name = d.StoredName();
    // An unnamed dimension matches nothing, so it cannot pick up a variable whose name is empty.
    if (varList == nullptr || name == nullptr || name[0] == '\0') return nullptr;
    for (long i = 0; i < varList->Count(); ++i) {
        auto* v = dynamic_cast<VarEquation*>(varList->At(i));
        // STR_ICompare gives non-zero for a match, the reverse of strcmp. A dimension "D1" finds a
        // variable "d1" here, which the case-sensitive DCM_FindVariable would miss.
        if (v != nullptr && STR_ICompare(v->name, name, VAR_NameSize - 1) != 0) return v;
    }
    return nullptr;
}

}  // namespace

short DCM_UpdateVarFromDim(DimenClass* dim)
{
    if (dim == nullptr || !isDriving(*dim)) return 1;
    if (VarEquation* v = variableOfDimension(*dim)) v->value = DIMEN_GetDimensionValue(dim, nullptr, 1);
    return 1;
}

void DCM_DistantConstraint(EntData* entity, EntData*)
{
    DimenClass* dim = DIMEN_Cast(entity);
    if (dim == nullptr || dim->m_flags.deleted != 0) return;
    const short kind = drivingVariableKind(*dim);
    if (kind == 0) return;
    // The curves drawn since the sketch was entered join it first, so that
    // a dimension on them finds its sketch.
    if (sketchData.active != 0 && sketchData.sketchEnt != nullptr)
        SKETCH_AdoptDrawnCurves(sketchData.sketchEnt, sketchData.profileLayer);
    EntData* sketch = DCM_GetSketchSurface(dim);
    if (sketch == nullptr) return;
    // The flag must be set before DCM_UpdateVarFromDim is called below, since that does nothing
    // for a dimension that is not driving.
    dim->Settings().dimFlags |= DIMFLAG_Driving;
    // The name must exist before the look-up, because the name is the one link between dimension
    // and variable.
    if (dim->StoredName() == nullptr || dim->StoredName()[0] == '\0') DCM_SetDimenName(dim);
    // A variable already there keeps its kind and owner, and just its value is refreshed, so no
    // second variable of that name is added.
    if (variableOfDimension(*dim) != nullptr) {
        DCM_UpdateVarFromDim(dim);
        return;
    }
    auto* v = new VarEquation(kind);
    STR_NZCopy(v->name, dim->StoredName(), VAR_NameSize);
    v->ownerId = sketch->m_flags.id;
    v->value = DIMEN_GetDimensionValue(dim, nullptr, 1);
    DCM_AddVariable(v);
}

void DCM_UpdateEquations() {}

// "1+2" becomes "3.000000", and 1/3 becomes "0.333333", so digits past the sixth decimal are lost.
// A value such as 1e300 prints more than 300 characters and leaves the text unchanged.
void DCM_Simplify(char* text)
{
    if (text == nullptr) return;
    const char* end = nullptr;
    double v = 0;
    if (!EXPEVAL_Expression(text, &end, &v, true)) return;
    char printed[VAR_EquationSize];
    const int n = std::snprintf(printed, sizeof printed, "%lf", v);
    if (n < 0 || n >= static_cast<int>(sizeof printed)) return;
    // The result is copied after the length check, NUL included, so a failure at any earlier step
    // leaves the caller's text whole.
    std::memcpy(text, printed, static_cast<size_t>(n) + 1);
}

void AddOneEquation(long, VarEquation* var, DimenClass* dim, short mode)
{
    if (var == nullptr) return;
    // Drops the terms of an earlier call first, so that running this again for the same variable
    // does not pile them up.
    for (long i = 0; i < var->terms.Count(); ++i) delete static_cast<VarEquation*>(var->terms.Data(i));
    var->terms.Reset();
    char buffer[VAR_EquationSize] = {};
    // An expression takes precedence over the number. Without one, the dimension's measured value,
    // when there is a dimension and a hook, replaces the variable's own value before it is
    // converted and printed.
    if (var->equation[0] != '\0') {
        std::memcpy(buffer, var->equation, sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
    } else {
        if (dim != nullptr && VAR_DimensionHooks().dimensionValue != nullptr)
            var->value = VAR_DimensionHooks().dimensionValue(dim);
        std::snprintf(buffer, sizeof buffer, "%lf", UNIT_ConvertTo(var->value, -1));
    }
    // The kit's parser gives no terms and no constant.
    var->equType = 0;
    const double parsedConstant = 0.0;
    DCM_Simplify(buffer);
    if (var->varKind == VAR_KIND_DIAMETER && var->equation[0] != '\0' && var->equType != 2) {
        char halved[VAR_EquationSize];
        if (std::snprintf(halved, sizeof halved, "(%s)/2.0", buffer) < static_cast<int>(sizeof halved))
            std::memcpy(buffer, halved, sizeof buffer);
    }
    // With equType set to 0 above, mode 1 keeps the variable's old constant, and the other modes
    // set it to 0.
    if (!((mode == 3 && var->equType == 2) || (mode == 1 && var->equType != 2))) var->constant = parsedConstant;
}
