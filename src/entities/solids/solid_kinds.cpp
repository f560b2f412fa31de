// The sub-type table of solids, one row a run of sub-types.
#include "entities/solids/solid_kinds.h"

#include <cstdio>

#include "base/international_strings.h"
#include "entities/core/instances.h"
#include "entities/solids/solid.h"

namespace {

// Flags of a row.
enum : unsigned {
    // Each flag is a bit of its own so that a row can combine them: kPrim | kClosed is 5, and
    // SOLID_Kind takes it apart again with a mask for each.
    kPrim = 1,      // a primitive
    kFeat = 2,      // a feature
    kClosed = 4,    // closed by construction
};

struct KindRow {
    // Both ends belong to the run, so a row for a single sub-type has the same number twice.
    unsigned char first;
    unsigned char last;
    unsigned flags;
    short featureClass;
    unsigned name;  // 0: the default name
};

// Name entries of the kinds whose name depends on a field (0 in the table).
constexpr unsigned kDefaultName = 3609;
constexpr unsigned kFilletRound = 3805;
constexpr unsigned kFilletEdge = 3806;
// Indexed by option word 1 less one: 1 gives 3807 and 3 gives 3809.
constexpr unsigned kAdvancedBlendNames[] = {3807, 3808, 3809};
// The order is by assembly type and not by entry number: type 5 is 3844 and type 6 is 3849, so
// sorting the list would swap names.
constexpr unsigned kAssemblyNames[] = {3845, 3846, 3847, 3848, 3844, 3849};  // assembly types 1 to 6
constexpr unsigned kFeatureArray = 5539;
constexpr unsigned kArrayPatterns[] = {1005, 1007, 1009, 1011, 4445};     // feature array, option word 1 = 0..4
constexpr unsigned kCylindricalArray = 5505;
constexpr unsigned kSphericalArray = 5503;
constexpr unsigned kLinearArray = 969;
constexpr unsigned kPolarArray = 991;

// The runs don't overlap, so each sub-type has at most one row and the order of rows does not
// affect the result. Some numbers, such as 216 and 240, have no row. A new row with name 0 also
// needs a case in SOLID_KindName, or it gets the default name with its number.
constexpr KindRow kKinds[] = {
    {1, 1, 0, 2, 3814},
    {3, 3, 0, 2, 3815},
    {4, 4, 0, 2, 3813},
    {16, 16, 0, 5, 3829},
    {45, 45, 0, 5, 0},
    {46, 46, 0, 5, 4380},
    {50, 50, 0, 5, 3821},
    {51, 51, 0, 5, 3822},
    {52, 52, 0, 5, 3823},
    {53, 53, 0, 5, 3842},
    {54, 54, 0, 5, 5215},
    {100, 102, kPrim | kClosed, 4, 3793},
    {110, 110, kPrim, 4, 3795},
    {120, 122, kPrim | kClosed, 4, 3794},
    {130, 132, kPrim | kClosed, 4, 3799},
    {135, 137, kPrim | kClosed, 4, 3800},
    {140, 142, kPrim | kClosed, 4, 3801},
    {150, 152, kPrim | kClosed, 4, 3803},
    {160, 162, kPrim | kClosed, 4, 3802},
    {163, 165, kPrim | kClosed, 4, 3792},
    {175, 175, 0, 5, 3811},
    {176, 176, 0, 5, 3810},
    {177, 177, 0, 5, 0},
    {200, 200, kFeat, 3, 3796},
    {201, 201, kFeat, 3, 3798},
    {202, 202, kFeat, 3, 3797},
    {203, 203, 0, 3, 0},
    {204, 204, 0, 5, 3830},
    {205, 205, 0, 5, 3831},
    {206, 206, 0, 5, 4759},
    {208, 209, kFeat, 1, 0},
    {210, 210, kFeat, 1, 0},
    {211, 211, kFeat, 1, 3812},
    {212, 212, kFeat, 1, 3817},
    {213, 213, kFeat, 1, 3819},
    {214, 214, kFeat, 1, 3818},
    {215, 215, kFeat, 1, 3816},
    {217, 217, kClosed, 5, 3820},
    {218, 218, kFeat, 2, 3824},
    {219, 219, kFeat, 2, 3825},
    {220, 220, 0, 220, 0},
    {221, 221, kFeat, 1, 3804},
    {222, 222, kFeat, 1, 0},
    {223, 223, 0, 5, 3826},
    {224, 224, 0, 5, 3828},
    {225, 225, kFeat, 1, 3841},
    {226, 226, 0, 5, 3827},
    {227, 227, 0, 5, 4760},
    {228, 229, 0, 5, 0},
    {230, 230, kFeat, 1, 3832},
    {231, 231, kFeat, 1, 3833},
    {232, 232, 0, 5, 3834},
    {233, 233, kFeat, 1, 3835},
    {234, 234, kFeat, 1, 3836},
    {235, 235, kFeat, 1, 0},
    {236, 236, 0, 5, 0},
    {237, 237, 0, 5, 4586},
    {238, 238, 0, 5, 0},
    {239, 239, kFeat, 1, 3837},
    {241, 241, 0, 5, 1303},
    {242, 242, 0, 5, 3838},
    {243, 243, 0, 5, 3840},
    {244, 244, 0, 5, 3839},
    {245, 245, 0, 5, 4396},
    {246, 246, 0, 5, 4742},
    {247, 247, 0, 5, 0},
    {248, 248, 0, 5, 0},
    {250, 250, 0, 5, 3843},
    {251, 254, 0, 5, 0},
};

const KindRow* rowOf(unsigned char subType)
{
    // Sub-type 121 stops at the row 120 to 122, while 216 runs through the whole table and gives
    // null. The pointer returned is into the constant table, so it stays good.
    for (const KindRow& row : kKinds)
        if (subType >= row.first && subType <= row.last) return &row;
    return nullptr;
}

std::string arrayName(unsigned pattern)
{
    // Joins two looked-up texts with an underscore: for sub-type 254 these are entries 5539 and
    // 991.
    return ISTR_Text(kFeatureArray) + "_" + ISTR_Text(pattern);
}

}  // namespace

SolidKind SOLID_Kind(unsigned char subType)
{
    SolidKind kind;
    const KindRow* row = rowOf(subType);
    // A sub-type without a row gives a SolidKind just as it is default-constructed.
    if (row == nullptr) return kind;
    kind.primitive = (row->flags & kPrim) != 0;
    kind.feature = (row->flags & kFeat) != 0;
    kind.closedByKind = (row->flags & kClosed) != 0;
    kind.featureClass = row->featureClass;
    // May be 0, passed on as it is. The text then depends on the solid's own fields, so it has to
    // come from SOLID_KindName, which is given the solid and not just its sub-type.
    kind.name = row->name;
    return kind;
}

std::string SOLID_KindName(SolidClass& solid)
{
    const unsigned char sub = solid.SubType();
    const short option1 = solid.data.options[0];
    const KindRow* row = rowOf(sub);
    // The table comes first, so the switch sees only sub-types whose row has name 0 or that have
    // no row. Giving one of the cases below a name in the table would make that case unreachable.
    if (row != nullptr && row->name != 0) return ISTR_Text(row->name);
    switch (sub) {
    case 45:
        // By the assembly type (option word 1); other types have no name.
        return option1 >= 1 && option1 <= 6 ? ISTR_Text(kAssemblyNames[option1 - 1]) : std::string();
    case 210:
    case 222:
    case 235:
        // Only option word 1 equal to 4 gives the round name; every other value gives the edge
        // name.
        return ISTR_Text(option1 == 4 ? kFilletRound : kFilletEdge);
    case 236:
        // Values outside 1 to 3 take the round fillet name, which also keeps the index within the
        // three entries.
        return ISTR_Text(option1 >= 1 && option1 <= 3 ? kAdvancedBlendNames[option1 - 1] : kFilletRound);
    case 228:
        return "Trim Solid";
    case 247:
        // Here option word 1 counts from 0 and is the index itself: 2 picks entry 1009, joined to
        // the array text by arrayName. Outside 0 to 4 the array text stands alone.
        return option1 >= 0 && option1 <= 4 ? arrayName(kArrayPatterns[option1]) : ISTR_Text(kFeatureArray);
    case 251:
        return arrayName(kCylindricalArray);
    case 252:
        return arrayName(kSphericalArray);
    case 253:
        return arrayName(kLinearArray);
    case 254:
        return arrayName(kPolarArray);
    case 220:
    case 248: {
        // An instance is named by the kind of its transform.
        char buffer[256] = {};
        INST_GetInstanceName(&solid, buffer, sizeof buffer);
        return buffer;
    }
    default:
        break;
    }
    char number[16];
    // Reached by sub-types with neither a table name nor a case, such as 203, which gives the
    // default text followed by " 203". A sub-type has at most three digits, so 16 characters are
    // ample.
    std::snprintf(number, sizeof number, " %u", static_cast<unsigned>(sub));
    return ISTR_Text(kDefaultName) + number;
}
