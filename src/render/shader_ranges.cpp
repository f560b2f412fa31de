// Argument ranges and hints of shaders: ranges and value lists from the
// library's constraints, sub-types and item texts from the fix-up file.
#include "render/shader_ranges.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "render/shader.h"
#include "render_engine/render_engine.h"

namespace {

// Answers questions about a shader argument: its range, its list of allowed values, its sub-type
// and the text of its enum items. Ranges come from the library by two routes: ConstrSet reads the
// constraint in the prototype's definition, while directRange asks the shader itself. The floating
// and list forms of GetArgRange work from ConstrSet; the integer and vector forms use HasRange as
// a gate and take their numbers from directRange, and narrower types convert the result of a wider
// overload. Hints come from the fix-up file, where FindNearestIniSection picks the section.
// Nothing found is cached, so a changed fix-up path takes effect at the next call.
constexpr short kSettingsFolder = 2;
constexpr short kFixFileId = 8;

// The path lives in a function-local static, so it exists by the first call whatever order the
// program's globals are set up in.
std::string& fixFileOverride()
{
    static std::string path;
    return path;
}

// Keeps at most length - 1 characters and ends the buffer with a zero: a buffer of 64 holds 63
// characters of a longer text. A null text gives an empty string. The copy is a memcpy, so the
// text must not overlap the buffer.
void copyCut(char* buffer, size_t length, const char* text)
{
    if (buffer == nullptr || length == 0) return;
    const char* from = text != nullptr ? text : "";
    const size_t n = strnlen(from, length - 1);
    std::memcpy(buffer, from, n);
    buffer[n] = '\0';
}

struct SubTypeRow {
    unsigned int id;
    const char* name;
};

// The ids must stay equal to the SUBTYPE_ enumerators of the header (1 to 15). The row with the
// null name ends both search loops, so new rows go before it.
constexpr SubTypeRow kSubTypes[] = {
    {1, "ShColor"},       {2, "ShRefl"},   {3, "ShTrans"},       {4, "ShDispl"},    {5, "ShTxSpace"},
    {6, "ShFG"},          {7, "ShBG"},     {8, "ShLight"},       {9, "StrImageFile"}, {10, "StrEnum"},
    {11, "StrLightFile"}, {12, "FloatNone"}, {13, "FloatLength"}, {14, "FloatArea"},  {15, "FloatVolume"},
    {0, nullptr},
};

using engine::Value;

// On false the contents of v mean nothing; callers test the result before they look at the type or
// the value.
bool ask(const qozShader& s, const char* name, uint32_t code, Value& v)
{
    return engine::shaderParameterEnquire(static_cast<engine::Shader*>(s.GetShPtr()), name, code, v) == engine::kOk;
}

// The direct range enquiries of an argument.
struct DirectRange {
    // 1 is a single low and high pair, 2 a pair for each component; the callers accept just the
    // kind they can read.
    unsigned int kind = 0;
    unsigned int valueType = 0;
    unsigned int components = 0;
    // Two flags per component, low then high, non-zero where the bound applies. The array is the
    // library's and is not freed here.
    const int32_t* flags = nullptr;
    // Laid out in pairs like the flags. It can stay null although directRange succeeds, so users
    // test it before reading.
    const void* values = nullptr;
};

// Checks the type tag of an answer before its value is taken, since the same Value serves for
// numbers and pointers. The first four answers are required; the bounds themselves are optional.
// On false r may be partly filled.
bool directRange(const qozShader& s, const char* name, DirectRange& r)
{
    Value v;
    if (!ask(s, name, 0x9B0001, v) || v.type != engine::kEnum) return false;
    r.kind = v.u32;
    if (!ask(s, name, 0x9B0002, v) || v.type != engine::kEnum) return false;
    r.valueType = v.u32;
    if (!ask(s, name, 0x9B0003, v) || v.type != engine::kUInt32) return false;
    r.components = v.u32;
    if (!ask(s, name, 0x9B0004, v) || v.type != engine::kPBoolean) return false;
    r.flags = static_cast<const int32_t*>(v.pointer);
    if (ask(s, name, 0x9B0005, v) && v.type == engine::kPointer) r.values = v.pointer;
    return true;
}

// A null name becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string classNameOf(const qozShader& s)
{
    const char* name = s.GetClassIdName(nullptr, 0);
    return name != nullptr ? name : "";
}

}  // namespace

std::string SHADER_FixFilePath()
{
    return fixFileOverride().empty() ? FILE_BuildIniFile(kSettingsFolder, kFixFileId) : fixFileOverride();
}

void SHADER_SetFixFilePath(const std::string& path) { fixFileOverride() = path; }

// Goes from the wrapper's class and prototype name to the library prototype, from there to the
// argument's definition and then to its constraint. If a step fails the constructor returns early
// and the defaults stay, so kind 0 and null values tell the caller that there is no constraint.
// The pointers kept here belong to the library.
ConstrSet::ConstrSet(unsigned int enquiry, const qozShader& shader, const char* argument) : code(enquiry)
{
    char prototype[64];
    const unsigned int classId = shader.GetClassId(prototype, sizeof prototype);
    if (classId == 0 || argument == nullptr || shader.GetShPtr() == nullptr) return;
    const engine::Prototype* proto = engine::prototypeFindFromName(qozShader::LibraryClass(classId), prototype);
    const engine::ArgDef* def = engine::argFindFromName(proto, argument);
    Value v;
    if (def == nullptr || engine::parameterEnquire(def, enquiry, v) != engine::kOk || v.pointer == nullptr) return;
    definition = def;
    // The pointer is taken out of v first, because the enquiries below reuse v for their answers.
    const auto* c = static_cast<const engine::Constraint*>(v.pointer);
    constraint = c;
    if (engine::constraintEnquire(c, 1, v) == engine::kOk) kind = v.u32;
    if (engine::constraintEnquire(c, 0, v) == engine::kOk) copyCut(name, sizeof name, v.text);
    if (engine::constraintEnquire(c, 6, v) == engine::kOk) count = v.u32;
    if (engine::constraintEnquire(c, 7, v) == engine::kOk) values = v.pointer;
    // Only a range is asked for its value type and bound flags. For the lists the type follows
    // from the kind, and boundFlags stays null.
    switch (kind) {
    case 1:
        if (engine::constraintEnquire(c, 8, v) == engine::kOk) valueType = v.u32;
        if (engine::constraintEnquire(c, 9, v) == engine::kOk) boundFlags = static_cast<const int32_t*>(v.pointer);
        break;
    case 2:
    case 4: valueType = engine::kEnum; break;
    case 3: valueType = engine::kString; break;
    case 5: valueType = engine::kUInt32; break;
    default: valueType = 0; break;
    }
}

short qozShader::HasRange(const char* name, short flag) const
{
    // A non-zero flag selects enquiry 3, zero selects enquiry 4; the other functions here choose
    // in the same way.
    const ConstrSet set(flag ? 3 : 4, *this, name);
    return set.values != nullptr && set.kind != 0 ? 1 : 0;
}

unsigned int qozShader::GetArgRange(const char* name, short flag, unsigned int* values, unsigned int capacity) const
{
    if (!HasRange(name, flag)) return 0;
    const ConstrSet set(flag ? 3 : 4, *this, name);
    // Without a buffer the call answers the size, so a caller can ask first and allocate then.
    // This comes before the test of the kind, so it gives the count for a range or a string list
    // too, which the copy below does not handle.
    if (values == nullptr || capacity == 0) return set.count;
    if (set.kind != 2 && set.kind != 4 && set.kind != 5) return 0;
    // With 5 values and a capacity of 3, three are copied and 3 is returned.
    const unsigned int n = set.count < capacity ? set.count : capacity;
    const auto* from = static_cast<const int32_t*>(set.values);
    // Kind 5 keeps just the low 16 bits of an entry, so 0x12345 becomes 0x2345; the other kinds
    // pass unchanged.
    for (unsigned int i = 0; i < n; ++i)
        values[i] = set.kind == 5 ? static_cast<uint32_t>(from[i]) & 0xFFFF : static_cast<uint32_t>(from[i]);
    return n;
}

unsigned int qozShader::GetArgShaderClass(const char* name) const
{
    char prototype[64];
    const unsigned int classId = GetClassId(prototype, sizeof prototype);
    if (classId == 0 || name == nullptr || GetShPtr() == nullptr) return 0;
    const engine::Prototype* proto = engine::prototypeFindFromName(LibraryClass(classId), prototype);
    Value v;
    if (engine::parameterEnquire(engine::argFindFromName(proto, name), 2, v) != engine::kOk || v.u32 == 0) return 0;
    // The library answers with its own class number, which is turned into the wrapper's id by
    // comparing it with the library class of the ids from SHADER_Color to SHADER_Light. A class
    // outside that span gives 0.
    for (unsigned int id = SHADER_Color; id <= SHADER_Light; ++id)
        if (LibraryClass(id) == v.u32) return id;
    return 0;
}

short qozShader::GetArgRange(const char* name, double& low, short& lowOpen, double& high, short& highOpen,
                             short flag) const
{
    // Accepts exactly one range of a floating type. In other cases 0 is returned and the four
    // results keep what the caller put there.
    const ConstrSet set(flag ? 3 : 4, *this, name);
    if (set.values == nullptr || set.kind != 1 || set.count != 1 ||
        (set.valueType != engine::kSFloat && set.valueType != engine::kDFloat))
        return 0;
    // The bounds are stored in the width of their own type, so a float pair has to be read through
    // a float pointer before it is widened.
    if (set.valueType == engine::kSFloat) {
        low = static_cast<const float*>(set.values)[0];
        high = static_cast<const float*>(set.values)[1];
    } else {
        low = static_cast<const double*>(set.values)[0];
        high = static_cast<const double*>(set.values)[1];
    }
    // The library flags a bound that applies, the caller wants to know whether the end is open, so
    // the sense is turned round: flags {1, 0} give lowOpen 0 and highOpen 1. Without flags both
    // ends are open.
    lowOpen = set.boundFlags != nullptr && set.boundFlags[0] ? 0 : 1;
    highOpen = set.boundFlags != nullptr && set.boundFlags[1] ? 0 : 1;
    return 1;
}

short qozShader::GetArgRange(const char* name, float& low, short& lowOpen, float& high, short& highOpen,
                             short flag) const
{
    // Goes through locals, so low and high are not touched when the double form fails.
    double l = 0.0, h = 0.0;
    if (!GetArgRange(name, l, lowOpen, h, highOpen, flag)) return 0;
    low = static_cast<float>(l);
    high = static_cast<float>(h);
    return 1;
}

short qozShader::GetArgRange(const char* name, unsigned int& low, short& lowOpen, unsigned int& high,
                             short& highOpen, short) const
{
    // The flag parameter has no part in this form: the gate uses enquiry 4 and the numbers come
    // from the direct enquiries.
    if (!HasRange(name, 0)) return 0;
    DirectRange r;
    if (!directRange(*this, name, r) || r.kind != 1 || r.components != 1 || r.flags == nullptr) return 0;
    if (r.valueType != engine::kInt32 && r.valueType != engine::kUInt32 && r.valueType != engine::kInt16 &&
        r.valueType != engine::kUInt16)
        return 0;
    // The open marks are set before the test for values, so they may have changed even when 0 is
    // returned.
    lowOpen = r.flags[0] ? 0 : 1;
    highOpen = r.flags[1] ? 0 : 1;
    if (r.values == nullptr) return 0;
    // The library keeps integer bounds as 32-bit values whatever the width.
    low = static_cast<unsigned int>(static_cast<const int32_t*>(r.values)[0]);
    high = static_cast<unsigned int>(static_cast<const int32_t*>(r.values)[1]);
    return 1;
}

short qozShader::GetArgRange(const char* name, int& low, short& lowOpen, int& high, short& highOpen, short flag) const
{
    // The bounds travel as unsigned and are cast back here: a low bound of -5 passes as 4294967291
    // and arrives as -5.
    unsigned int l = 0, h = 0;
    if (!GetArgRange(name, l, lowOpen, h, highOpen, flag)) return 0;
    low = static_cast<int>(l);
    high = static_cast<int>(h);
    return 1;
}

short qozShader::GetArgRange(const char* name, short& low, short& lowOpen, short& high, short& highOpen,
                             short flag) const
{
    // Narrows to 16 bits, so this form suits arguments whose bounds lie between -32768 and 32767.
    unsigned int l = 0, h = 0;
    if (!GetArgRange(name, l, lowOpen, h, highOpen, flag)) return 0;
    low = static_cast<short>(l);
    high = static_cast<short>(h);
    return 1;
}

short qozShader::GetArgRange(const char* name, unsigned short& low, short& lowOpen, unsigned short& high,
                             short& highOpen, short flag) const
{
    // Keeps the low 16 bits, so this form suits bounds from 0 to 65535.
    unsigned int l = 0, h = 0;
    if (!GetArgRange(name, l, lowOpen, h, highOpen, flag)) return 0;
    low = static_cast<unsigned short>(l);
    high = static_cast<unsigned short>(h);
    return 1;
}

// Fills one entry per component in the four arrays and returns the number of components, or 0
// without writing to them.
unsigned int qozShader::_GetVectorRange(const char* name, double* low, short* lowOpen, double* high,
                                        short* highOpen, unsigned int capacity) const
{
    if (low == nullptr || lowOpen == nullptr || high == nullptr || highOpen == nullptr || capacity == 0) return 0;
    if (!HasRange(name, 0)) return 0;
    DirectRange r;
    if (!directRange(*this, name, r) || r.kind != 2 || r.flags == nullptr || r.values == nullptr) return 0;
    if (r.valueType != engine::kSFloat && r.valueType != engine::kDFloat) return 0;
    // This test keeps the loop inside the caller's arrays: a range of 4 components with a capacity
    // of 3 is refused as a whole, not cut.
    if (r.components < 1 || r.components > capacity) return 0;
    // Component i has its low bound at 2 * i and its high bound at 2 * i + 1, in the values and in
    // the flags alike; component 1 uses entries 2 and 3.
    for (unsigned int i = 0; i < r.components; ++i) {
        if (r.valueType == engine::kSFloat) {
            low[i] = static_cast<const float*>(r.values)[2 * i];
            high[i] = static_cast<const float*>(r.values)[2 * i + 1];
        } else {
            low[i] = static_cast<const double*>(r.values)[2 * i];
            high[i] = static_cast<const double*>(r.values)[2 * i + 1];
        }
        lowOpen[i] = r.flags[2 * i] ? 0 : 1;
        highOpen[i] = r.flags[2 * i + 1] ? 0 : 1;
    }
    return r.components;
}

short qozShader::GetArgRange(const char* name, Pt3D& low, short* lowOpen, Pt3D& high, short* highOpen,
                             short) const
{
    unsigned int type = 0;
    if (!GetArgType(name, type) || lowOpen == nullptr || highOpen == nullptr) return 0;
    double l[3], h[3];
    short lo[3], ho[3];
    // A direction must pass this test as well: without a range of three components the call
    // returns 0, although the numbers are then replaced below.
    if (_GetVectorRange(name, l, lo, h, ho, 3) != 3) return 0;
    if (type == engine::kVector) {
        // A direction: every component runs from -1 to 1.
        low = Pt3D(-1, -1, -1);
        high = Pt3D(1, 1, 1);
        for (int i = 0; i < 3; ++i) lowOpen[i] = highOpen[i] = 0;
        return 1;
    }
    low = Pt3D(l[0], l[1], l[2]);
    high = Pt3D(h[0], h[1], h[2]);
    for (int i = 0; i < 3; ++i) {
        lowOpen[i] = lo[i];
        highOpen[i] = ho[i];
    }
    return 1;
}

short qozShader::GetArgRange(const char* name, RGBFloat& low, short* lowOpen, RGBFloat& high, short* highOpen,
                             short) const
{
    if (lowOpen == nullptr || highOpen == nullptr) return 0;
    double l[3], h[3];
    short lo[3], ho[3];
    if (_GetVectorRange(name, l, lo, h, ho, 3) != 3) return 0;
    double* lows[3] = {&low.red, &low.green, &low.blue};
    double* highs[3] = {&high.red, &high.green, &high.blue};
    // An open end has no usable bound, so 0 or 1 stands in for it; low and high are therefore set
    // for all three channels. The marks still tell the caller which ends were open.
    for (int i = 0; i < 3; ++i) {
        *lows[i] = lo[i] ? 0.0 : l[i];
        *highs[i] = ho[i] ? 1.0 : h[i];
        lowOpen[i] = lo[i];
        highOpen[i] = ho[i];
    }
    return 1;
}

short qozShader::GetArgRange(const char* name, RGB8& low, short* lowOpen, RGB8& high, short* highOpen,
                             short) const
{
    if (lowOpen == nullptr || highOpen == nullptr) return 0;
    double l[3], h[3];
    short lo[3], ho[3];
    // Unlike the other forms this one succeeds without a range: it logs a warning and answers 0 to
    // 255, with the low ends closed and the high ends marked open.
    if (_GetVectorRange(name, l, lo, h, ho, 3) != 3) {
        char prototype[64] = {};
        GetClassId(prototype, sizeof prototype);
        char text[256];
        std::snprintf(text, sizeof text, "%s.%s.%s:COLOR arg without range", classNameOf(*this).c_str(), prototype,
                      name != nullptr ? name : "");
        SHADER_LogWarning(text);
        low = RGB8{0, 0, 0};
        high = RGB8{255, 255, 255};
        for (int i = 0; i < 3; ++i) {
            lowOpen[i] = 0;
            highOpen[i] = 1;
        }
        return 1;
    }
    // Clamps to 0 and 255 and cuts the fraction in between: 0.5 gives 127.5 and so 127, and 1.0
    // gives 255.
    auto byte = [](double f) {
        return static_cast<uint8_t>(f <= 0.0 ? 0 : (f >= 1.0 ? 255 : static_cast<int>(f * 255.0)));
    };
    uint8_t* lows[3] = {&low.red, &low.green, &low.blue};
    uint8_t* highs[3] = {&high.red, &high.green, &high.blue};
    // Open ends become 0 and 255, the byte counterparts of the 0 and 1 in the RGBFloat form.
    for (int i = 0; i < 3; ++i) {
        *lows[i] = lo[i] ? 0 : byte(l[i]);
        *highs[i] = ho[i] ? 255 : byte(h[i]);
        lowOpen[i] = lo[i];
        highOpen[i] = ho[i];
    }
    return 1;
}

char* FindNearestIniSection(IniFile& file, char* buffer, unsigned int length, const char* className,
                            const char* prototypeName, const char* argumentName, short noDefault)
{
    if (argumentName == nullptr || buffer == nullptr || length == 0) return nullptr;
    const std::string cls = className != nullptr ? className : "";
    const std::string proto = prototypeName != nullptr ? prototypeName : "";
    // The order is the priority, as the loop stops at the first section that exists. Class "A",
    // prototype "wood" and argument "scale" try "A.wood.scale", then "A.*.scale", then
    // "*.*.scale".
    const std::string candidates[] = {cls + "." + proto + "." + argumentName, cls + ".*." + argumentName,
                                      std::string("*.*.") + argumentName};
    std::string section;
    for (const std::string& c : candidates)
        if (file.LookupSection(c.c_str())) {
            section = c;
            break;
        }
    if (section.empty()) {
        if (noDefault) {
            buffer[0] = '\0';
            return nullptr;
        }
        // The file is not asked whether this section exists. Its name is handed out all the same,
        // and a reader of it that finds no entry gets its own default.
        section = "*.*.*";
    }
    // The mapped name is taken as it stands: it is neither looked up nor mapped a second time.
    char mapped[128];
    file.GetStr(section.c_str(), "MapToSection", "", mapped, sizeof mapped);
    copyCut(buffer, length, mapped[0] != '\0' ? mapped : section.c_str());
    return buffer;
}

short qozShader::GetArgSubType(const char* name, unsigned int& subType, unsigned int defaultSubType, char* buffer,
                               unsigned int length) const
{
    if (name == nullptr) return 0;
    IniFile fix(SHADER_FixFilePath(), false);
    char prototype[64] = {};
    GetClassId(prototype, sizeof prototype);
    char section[256];
    char entry[64] = {};
    if (FindNearestIniSection(fix, section, sizeof section, classNameOf(*this).c_str(), prototype, name, 0))
        fix.GetStr(section, "ArgSubType", "", entry, sizeof entry);
    // A text that matches no row gives 0 and is treated like a missing entry.
    const unsigned int id = entry[0] != '\0' ? SubTypeStrToId(entry) : 0;
    if (id == 0) {
        // The default is stored even when it is 0 and the call reports 0. The buffer is written
        // only when the sub-type comes from the file.
        subType = defaultSubType;
        return defaultSubType != 0 ? 1 : 0;
    }
    subType = id;
    SubTypeIdToStr(id, buffer, length);
    return 1;
}

unsigned int qozShader::SubTypeStrToId(const char* name)
{
    // 0 means unknown, which no named row uses as its id.
    if (name == nullptr) return 0;
    for (const SubTypeRow* row = kSubTypes; row->name != nullptr; ++row)
        if (strcasecmp(row->name, name) == 0) return row->id;
    return 0;
}

char* qozShader::SubTypeIdToStr(unsigned int id, char* buffer, unsigned int length)
{
    for (const SubTypeRow* row = kSubTypes; row->name != nullptr; ++row)
        if (row->id == id) {
            if (buffer != nullptr && length != 0) {
                copyCut(buffer, length, row->name);
                return buffer;
            }
            // Without a buffer the caller gets the table's own literal, which must not be written
            // to despite the cast.
            return const_cast<char*>(row->name);
        }
    return nullptr;
}

char* qozShader::GetArgEnumItemStr(const char* name, unsigned int item, short fallback, char* buffer,
                                   unsigned int length) const
{
    // Calls without a buffer share this one, so the next such call overwrites the text; a caller
    // who keeps it must copy it or bring a buffer.
    static char shared[64];
    if (name == nullptr) return nullptr;
    if (buffer == nullptr || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    IniFile fix(SHADER_FixFilePath(), false);
    char prototype[64] = {};
    GetClassId(prototype, sizeof prototype);
    char section[256] = {};
    // The result needs no test: the name is not null and the default section is allowed, so
    // section is filled.
    FindNearestIniSection(fix, section, sizeof section, classNameOf(*this).c_str(), prototype, name, 0);
    char key[16];
    // The items are keyed by their plain decimal number, so item 12 is the entry "12". The largest
    // item has 10 digits and fits.
    std::snprintf(key, sizeof key, "%u", item);
    char text[256] = {};
    fix.GetStr(section, key, "", text, sizeof text);
    if (text[0] != '\0') {
        copyCut(buffer, length, text);
        return buffer;
    }
    if (!fallback) return nullptr;
    // Stands in for a missing text by naming the section and item: item 7 without a specific
    // section reads "*.*.*(007)".
    std::snprintf(buffer, length, "%s(%03u)", section, item);
    return buffer;
}
