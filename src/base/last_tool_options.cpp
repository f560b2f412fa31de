// The last-used tool options store: one table of keys, widths and defaults,
// and the tools' variables bound to them.
#include "base/last_tool_options.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"

namespace {

// Keeps one number per option key and copies it to and from the tool variable bound to that key.
// The fixed rows give key, width and default, and a slot at the same index holds the current value
// and the variable's address. Initialising fills the slots from defaults or a settings file and
// pushes them out to the variables, while saving and STORE_Value first pull the variables back in.
// Binding may come before or after initialising, because both push the slot's value. Bound
// variables must stay alive until STORE_UnbindAll or a new binding for their key.
enum class Width : unsigned char { Double, U8, S16, U16, S32 };

// A row's width decides the type through which push and pull access the bound address, so changing
// it means changing the tool's variable type too.
struct Row {
    const char* key;
    Width width;
    double defaultValue;
};

// The keys in the order they are read and written.
constexpr Row kRows[] = {
    {"gPolySmartType", Width::S16, 1},      {"SlopeMethod", Width::Double, 1},
    {"projectOption", Width::Double, 4},    {"LastRotateOption", Width::U8, 1},
    {"gRotateAxis", Width::S16, 1},         {"gMirrorMode", Width::Double, 1},
    {"linearArrayType", Width::S16, 0},     {"polarDuplicateType", Width::S16, 0},
    {"cylinDuplicateType", Width::S16, 0},  {"AlignMethod", Width::Double, 1},
    {"gPlaneOption", Width::S16, 1},        {"gLastStyleSelect", Width::U8, 1},
    {"gLastTermSelect", Width::U8, 1},      {"LastProjectImprintSelect", Width::U8, 1},
    {"SurfaceMethod", Width::Double, 1},    {"gKnotOption", Width::S16, 1},
    {"gTrimSweepOption", Width::S16, 1},    {"LastExtrudeSelect", Width::U8, 2},
    {"LastStyleSelect", Width::U8, 1},      {"LastTermSelect", Width::U8, 1},
    {"gProtrudeType", Width::U8, 1},        {"gConstFilletType", Width::S16, 0},
    {"gVarFilletType", Width::S16, 0},      {"gFilletType", Width::U16, 0},
    {"gConstChamferType", Width::S16, 0},   {"gVarChamferType", Width::S16, 0},
    {"gChamferType", Width::U16, 0},        {"gHoleThruType", Width::S16, 0},
    {"gHoleDirType", Width::S16, 0},        {"LastRibSelect", Width::U8, 3},
    {"LastMoveSelect", Width::U8, 2},       {"gCMeshOption", Width::Double, 1},
    {"LastPointSelect", Width::U8, 0},      {"LastPolygonSelect", Width::U8, 1},
    {"LastSketchSelect", Width::U8, 0},     {"LastHorzOption", Width::U8, 0},
    {"LastVertOption", Width::S16, 0},      {"LastOrdOption", Width::S16, 0},
    {"LastBalloonOption", Width::S16, 0},   {"LastGDTSelect", Width::U8, 0},
    {"LastOffsetSelect", Width::U8, 0},     {"gCopyType", Width::S32, 0},
    {"LastSkinSelect", Width::U8, 0},       {"LastREVSelect", Width::U8, 0},
    {"LastBooleanSelect", Width::U8, 1},    {"LastSphereSelect", Width::U8, 0},
    {"LastBlockSelect", Width::U8, 2},      {"LastCylinderSelect", Width::U8, 1},
    {"LastConeSelect", Width::U8, 2},       {"LastTorusSelect", Width::U8, 1},
    {"LastPrismSelect", Width::U8, 2},      {"LastPyramidSelect", Width::U8, 2},
    {"LastEllipsoidSelect", Width::U8, 0},  {"gLastSkinSelect", Width::U8, 0},
    {"gLastFilletSelect", Width::U8, 0},    {"gLastChamferSelect", Width::U8, 0},
    {"LastHoleSelect", Width::U8, 2},       {"LastBendSelect", Width::U8, 0},
    {"LastExtendSelect", Width::U8, 0},     {"LastLipSelect", Width::U8, 0},
    {"LastDeformSelect", Width::U8, 1},     {"LastSectionSelect", Width::U8, 0},
    {"gKeepCore", Width::S16, 0},           {"gLightCreateSolid", Width::U8, 0},
    {"LastTwistSelected", Width::S16, 1},   {"LastStretchSelected", Width::S16, 2},
    {"gHoleOptType", Width::S16, 1},        {"gImprintOpt", Width::S16, 0},
    {"gHoleLocType", Width::S16, 0},        {"gBossDirType", Width::S16, 0},
};
constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];

struct Slot {
    double value;       // the store's value, in the variable's width
    void* variable;     // the bound variable, or null
};

// Built on first use, so a binding made while other static objects are still being set up finds
// the slots ready. Slot i belongs to row i, and the list never grows or shrinks afterwards.
std::vector<Slot>& slots()
{
    static std::vector<Slot> s = [] {
        std::vector<Slot> out;
        for (const Row& r : kRows) out.push_back({r.defaultValue, nullptr});
        return out;
    }();
    return s;
}

// Compares the keys exactly, including case: "LastStyleSelect" and "gLastStyleSelect" are two
// separate rows.
long indexOf(const char* key)
{
    for (size_t i = 0; i < kRowCount; ++i)
        if (std::strcmp(kRows[i].key, key) == 0) return static_cast<long>(i);
    return -1;
}

// A number read from the file in the row's width: truncated toward zero
// and cut to the width, as a stored 300 in a byte reads back as 44.
double inWidth(Width w, double x)
{
    if (w == Width::Double) return x;
    if (!std::isfinite(x)) return 0;
    const double t = std::trunc(x);
    // Beyond 64 bits the cut is meaningless; such a value is no choice.
    if (std::fabs(t) >= 9.2e18) return 0;
    const auto whole = static_cast<int64_t>(t);
    switch (w) {
    case Width::U8: return static_cast<uint8_t>(static_cast<uint64_t>(whole));
    // Goes through unsigned types so that the low bits are kept: 40000 becomes -25536 here, and -1
    // in a U8 row becomes 255.
    case Width::S16: return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(whole)));
    case Width::U16: return static_cast<uint16_t>(static_cast<uint64_t>(whole));
    case Width::S32: return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
    default: return x;
    }
}

// The narrowing casts rely on the slot's value already fitting the row's width, which inWidth, the
// defaults in the table and pull see to. A double holds every 32-bit whole number exactly, so
// nothing is lost on the way.
void push(size_t i)
{
    Slot& s = slots()[i];
    if (s.variable == nullptr) return;
    switch (kRows[i].width) {
    case Width::Double: *static_cast<double*>(s.variable) = s.value; break;
    case Width::U8: *static_cast<uint8_t*>(s.variable) = static_cast<uint8_t>(s.value); break;
    case Width::S16: *static_cast<int16_t*>(s.variable) = static_cast<int16_t>(s.value); break;
    case Width::U16: *static_cast<uint16_t*>(s.variable) = static_cast<uint16_t>(s.value); break;
    case Width::S32: *static_cast<int32_t*>(s.variable) = static_cast<int32_t>(s.value); break;
    }
}

void pull(size_t i)
{
    Slot& s = slots()[i];
    // Without a variable the slot keeps the value last read or set, and that is what a later save
    // writes back.
    if (s.variable == nullptr) return;
    switch (kRows[i].width) {
    case Width::Double: s.value = *static_cast<double*>(s.variable); break;
    case Width::U8: s.value = *static_cast<uint8_t*>(s.variable); break;
    case Width::S16: s.value = *static_cast<int16_t*>(s.variable); break;
    case Width::U16: s.value = *static_cast<uint16_t*>(s.variable); break;
    case Width::S32: s.value = *static_cast<int32_t*>(s.variable); break;
    }
}

// The store's value wins: whatever the variable held before is overwritten. Binding a key again
// replaces the earlier variable, which simply stops being updated.
bool bind(const char* key, Width width, void* variable)
{
    const long i = indexOf(key);
    // The width must match exactly, since the address is kept without its type and push would
    // otherwise write too many bytes or too few. On false the earlier binding stays.
    if (i < 0 || kRows[i].width != width || variable == nullptr) return false;
    slots()[static_cast<size_t>(i)].variable = variable;
    push(static_cast<size_t>(i));
    return true;
}

} // namespace

// Works on the slots and the bound variables only, so the settings file keeps its values until the
// next save.
void STORE_InitDefault()
{
    for (size_t i = 0; i < kRowCount; ++i) {
        slots()[i].value = kRows[i].defaultValue;
        push(i);
    }
}

void STORE_InitLast(const std::string& path)
{
    const IniFile ini(path, false);
    for (size_t i = 0; i < kRowCount; ++i) {
        const double x = ini.GetDFLOAT(kLastToolsSection, kRows[i].key, kRows[i].defaultValue);
        // The finite test comes first because inWidth turns an infinite value into 0 for
        // whole-number rows, while the row's default is wanted. A finite value too large for 64
        // bits does become 0 there.
        slots()[i].value = std::isfinite(x) ? inWidth(kRows[i].width, x) : kRows[i].defaultValue;
        push(i);
    }
}

// Uses the same two ids as the save below, so both work on the same file.
void STORE_InitLast() { STORE_InitLast(FILE_BuildIniFile(2, 1)); }

void STORE_SaveLast(const std::string& path)
{
    IniFile ini(path, true);
    for (size_t i = 0; i < kRowCount; ++i) {
        // Pulled just before writing, so tools need not report their changes.
        pull(i);
        // Single precision holds whole numbers exactly up to 16777216, and a larger value in an
        // S32 row may come back rounded.
        ini.PutSFLOAT(kLastToolsSection, kRows[i].key, static_cast<float>(slots()[i].value));
    }
}

void STORE_SaveLast() { STORE_SaveLast(FILE_BuildIniFile(2, 1)); }

// The pointer's type selects the width, so the compiler picks the overload: a uint8_t pointer for
// "gPolySmartType", an S16 row, returns false.
bool STORE_Bind(const char* key, double* variable) { return bind(key, Width::Double, variable); }
bool STORE_Bind(const char* key, uint8_t* variable) { return bind(key, Width::U8, variable); }
bool STORE_Bind(const char* key, int16_t* variable) { return bind(key, Width::S16, variable); }
bool STORE_Bind(const char* key, uint16_t* variable) { return bind(key, Width::U16, variable); }
bool STORE_Bind(const char* key, int32_t* variable) { return bind(key, Width::S32, variable); }

void STORE_UnbindAll()
{
    // The variables are not pulled first, so changes made since the last save or STORE_Value call
    // do not reach the store. Save before unbinding if they are to be kept.
    for (Slot& s : slots()) s.variable = nullptr;
}

double STORE_Value(const char* key)
{
    const long i = indexOf(key);
    // The 0 for an unknown key looks the same as a stored 0, so it cannot serve as a test for
    // whether a key exists.
    if (i < 0) return 0;
    // Brings the slot up to date first, so the result is what the tool's variable holds now and
    // not what was last read from the file.
    pull(static_cast<size_t>(i));
    return slots()[static_cast<size_t>(i)].value;
}
