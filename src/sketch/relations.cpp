// Variable relations: recording while a variable is evaluated, the file
// block, and the walk that updates the dependants of a changed variable.
#include "sketch/relations.h"

#include <cstdint>
#include <cstring>

#include "base/expression.h"
#include "base/msglog.h"
#include "base/units.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/read_checks.h"
#include "sketch/variables.h"

namespace {

constexpr const char* kSource = "sketch/relations";
constexpr short kBlockVersion = 1;
constexpr long kShortCountLimit = 32767;
// The least bytes a pair takes in the binary form (two empty strings).
constexpr long kLeastPairBytes = 4;

// The variable under check; empty when none.
std::string& underCheck()
{
    static std::string name;
    return name;
}

bool checking = false;

bool validName(const std::string& name) { return !name.empty() && name.size() < static_cast<size_t>(VAR_NameSize); }

}  // namespace

void DCM_StartCheckVariable(const char* name)
{
    underCheck() = name != nullptr ? name : "";
    checking = !underCheck().empty();
    if (checking && varList != nullptr) varList->relations.BeginRecording(underCheck());
}

void DCM_EndCheckVariable()
{
    if (checking && varList != nullptr) varList->relations.EndRecording();
    checking = false;
    underCheck().clear();
}

void DLG_EQU_AddRelation(std::string name)
{
    if (!checking || varList == nullptr) return;
    varList->relations.Record(name);
}

short DLG_EQU_WriteVarRelations(FileStream file, char kind)
{
    FILEIO_write_short(file, kind, kBlockVersion);
    const long count = varList != nullptr ? varList->relations.Count() : 0;
    if (count > kShortCountLimit) {
        FILEIO_write_short(file, kind, -1);
        FILEIO_write_long(file, kind, count);
    } else {
        FILEIO_write_short(file, kind, static_cast<short>(count));
    }
    if (count == 0) return 1;
    for (const auto& pair : varList->relations.Pairs()) {
        FILEIO_write_string(file, kind, pair.first);
        FILEIO_write_string(file, kind, pair.second);
    }
    return 1;
}

short DLG_EQU_ReadVarRelations(FileStream file, char kind)
{
    short result = 1;
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) result = 0;
    else if (version > 0) {
        long count = FILEIO_read_short(file, kind);
        if (count == -1) count = FILEIO_read_long(file, kind);
        const long left = FILEIO_BytesLeft(file);
        if (ENT_ReadFellShort(file, kind) || count < 0 ||
            (left >= 0 && (kind == 2 || kind == 11) && count > left / kLeastPairBytes)) {
            MSGLOG_AddErrorMsg("Variable relations: a count larger than the block", kSource, __LINE__);
            result = 0;
            count = 0;
        }
        for (long i = 0; i < count; ++i) {
            // A text block reads an empty name, without moving on, where it
            // has ended or holds no number: a count larger than the block
            // must not run on in place.
            const long at = FILEIO_Tell(file);
            const std::string dependent = FILEIO_read_string(file, kind);
            const std::string used = FILEIO_read_string(file, kind);
            if (ENT_ReadFellShort(file, kind) || (at >= 0 && FILEIO_Tell(file) == at)) {
                MSGLOG_AddErrorMsg("Variable relations: damaged pair", kSource, __LINE__);
                result = 0;
                break;
            }
            if (!validName(dependent) || !validName(used)) continue;
            if (varList != nullptr) varList->relations.Add(dependent, used);
        }
    }
    UNIT_NotifyUnits();
    return result;
}

namespace {

// FNV-1a of the expression text.
uint64_t textHash(const char* text, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size && text[i] != '\0'; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 1099511628211ull;
    return h;
}

}  // namespace

short DCM_EvaluateVariable(VarEquation* variable)
{
    if (variable == nullptr) return 0;
    // The names an unchanged expression uses are known while the relations
    // have not changed since they were recorded.
    const uint64_t text = textHash(variable->equation, sizeof variable->equation);
    const bool known = varList != nullptr && variable->recordedText == text &&
                       variable->recordedGeneration == varList->relations.Generation();
    if (!known) DCM_StartCheckVariable(variable->name);
    const char* end = nullptr;
    double v = 0;
    const short done = EXPEVAL_Expression(variable->equation, &end, &v, false);
    if (!known) {
        DCM_EndCheckVariable();
        if (varList != nullptr) {
            variable->recordedText = text;
            variable->recordedGeneration = varList->relations.Generation();
        }
    }
    if (!done) return 0;
    // Angles are kept as typed; lengths in model units.
    variable->value = variable->varKind == VAR_KIND_ANGLE ? v : UNIT_ConvertFrom(v, -1);
    if (variable->varKind == VAR_KIND_DIAMETER) variable->value /= 2.0;
    return 1;
}

long DCM_UpdateRelatedEquations(const char* name)
{
    if (varList == nullptr || name == nullptr) return 0;
    long evaluated = 0;
    for (const std::string& dependent : varList->relations.AllDependentsOf(name))
        if (VarEquation* v = DCM_FindVariable(dependent.c_str())) {
            DCM_EvaluateVariable(v);
            ++evaluated;
        }
    return evaluated;
}
