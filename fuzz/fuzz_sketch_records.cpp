// Reads arbitrary bytes as the sketch module's records: a constraint's
// "DCM" record, the variables block of "Equation" records, or the variable
// relations block, in one of the stream kinds, and writes back what was
// read. Input: a form byte, a record byte, then the stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "sketch/constraint.h"
#include "sketch/relations.h"
#include "sketch/variables.h"

using fuzz_support::kStreamKinds;
using fuzz_support::sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const char kind = kStreamKinds[data[0] % 4];
    const int record = data[1] % 3;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 2), size - 2, "r");
    if (file == nullptr) return 0;
    VarListClass variables;
    varList = &variables;
    switch (record) {
    case 0: {
        DCMClass constraint;
        if (constraint.ReadOther(file, kind) == 101) constraint.WriteOther(sink(), kind, 0);
        break;
    }
    case 1:
        DCM_ReadEquations(file, kind, nullptr);
        DCM_WriteEquations(sink(), kind, 0);
        break;
    default:
        DLG_EQU_ReadVarRelations(file, kind);
        DLG_EQU_WriteVarRelations(sink(), kind);
        break;
    }
    varList = nullptr;
    std::fclose(file);
    return 0;
}
