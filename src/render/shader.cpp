// The shader wrapper: construction, ownership, class ids and names, argument
// paths and the typed argument operations in both modes.
#include "render/shader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/msglog.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render/shader_storage.h"
#include "render_engine/render_engine.h"

namespace {

using engine::Value;

// Wraps one render shader in two modes, chosen anew in each operation by emulated(). In emulated
// mode the shader is a class id, a prototype name and a parameter list copied from the catalogue,
// and arguments are found there by name without regard to case. Otherwise it is a handle to a
// library shader, and most reads and writes first walk a dotted path to the nested shader that
// holds the argument. m_owns tells whether the handle is destroyed with the wrapper or is borrowed
// from a parent shader. Getters and setters return 1 on success and 0 when the argument is missing
// or of an unsuitable type.
bool emulated() { return rtiMgr.IsPhotorenderEmulated() != 0; }

engine::Shader* lib(void* handle) { return static_cast<engine::Shader*>(handle); }

// Copies at most length - 1 characters and always ends the text, so "abcdef" into a buffer of 4
// gives "abc". A null text gives an empty string; a null or zero-length buffer is left alone. The
// two must not overlap, as memcpy() does the copying.
void copyCut(char* buffer, unsigned int length, const char* text)
{
    if (buffer == nullptr || length == 0) return;
    const char* from = text != nullptr ? text : "";
    const size_t n = strnlen(from, length - 1);
    std::memcpy(buffer, from, n);
    buffer[n] = '\0';
}

void logError(const char* text) { SHADER_LogError(text); }
void logWarning(const char* text) { SHADER_LogWarning(text); }

// Class names by system class id; 9 to 12 have none.
const char* const kClassNames[] = {nullptr,      "Color",      "Reflectance", "Transparency", "Displacement",
                                   "TextureSpace", "Foreground", "Background", "Light"};

const char* classNameOf(unsigned int classId)
{
    // Tested apart because the render style's id lies outside the table's range. Ids 0 and 9 to 12
    // give null, which callers have to expect.
    if (classId == SHADER_RenderStyle) return "RenderStyle";
    if (classId >= 1 && classId <= 8) return kClassNames[classId];
    return nullptr;
}

// Indexed by the engine's type code, so the order has to follow those codes. The assertion below
// notices a wrong count but not two names that have changed places.
const char* const kTypeNames[] = {
    nullptr,    "INT32",   "UINT32",   "SFLOAT",  "DFLOAT",   "ENUM",     "BOOLEAN",    "COLOR",   "VECTOR",
    "POINT",    "STRING",  "POINTER",  "pINT32",  "pUINT32",  "pSFLOAT",  "pDFLOAT",    "pENUM",   "pBOOLEAN",
    "pCOLOR",   "pVECTOR", "pPOINT",   "STATUS",  "FUNCTION", "INT32[]",  "UINT32[]",   "SFLOAT[]", "DFLOAT[]",
    "ENUM[]",   "DATA",    "pDATA",    "DATA[]",  "HPOINT",   "POINTER[]", "INT16",     "UINT16",  "pINT16",
    "pUINT16",  "INT16[]", "UINT16[]", "BITFIELD", "pBITFIELD", "BITFIELD[]", "DPOINT",  "DVECTOR", "BOUNDS",
    "UINT8",    "pUINT8",  "UINT8[]",  "COMPLEX", "COLOR4",   "pCOMPLEX", "pCOLOR4",    "SHADER"};
static_assert(std::size(kTypeNames) == engine::kLastTypeCode + 1);

// The nested library shader of an argument: SHADER, or POINTER with
// "shader" in its name.
void* argShPtr(void* handle, const char* name, short& found)
{
    // Tells a shader argument that holds null (found is 1) from a name that is no shader argument
    // at all (found stays 0); the returned pointer is null in both cases.
    found = 0;
    if (handle == nullptr || name == nullptr) return nullptr;
    Value v;
    if (engine::shaderGetArg(lib(handle), name, v) != engine::kOk) return nullptr;
    if (v.type == engine::kShader || (v.type == engine::kPointer && std::strstr(name, "shader") != nullptr)) {
        found = 1;
        return v.pointer;
    }
    return nullptr;
}

// The library answers this query with an enum whose value is the type code of the argument. 0 is
// no type code, so it can stand for a name the shader does not know.
unsigned int enquireType(void* shader, const char* name)
{
    Value v;
    if (engine::shaderParameterEnquire(lib(shader), name, 0x9B0000, v) != engine::kOk) return 0;
    return v.type == engine::kEnum ? v.u32 : 0;
}

// Walks a path "a.b.c" to the shader holding its last name; the last name
// (or its new name from the fix-up file's "AttributeMap") goes into `name`.
// The argument's type, or 0.
unsigned int drillDownArgType(void* handle, const char* path, void*& shader, char* name, unsigned int length)
{
    shader = nullptr;
    if (handle == nullptr || path == nullptr) return 0;
    void* current = handle;
    const char* rest = path;
    // Each name but the last leads into the nested shader it names.
    for (const char* dot; current != nullptr && (dot = std::strchr(rest, '.')) != nullptr; rest = dot + 1) {
        short found = 0;
        // A part that names no nested shader makes this null, which ends the loop and gives 0
        // below.
        current = argShPtr(current, std::string(rest, dot).c_str(), found);
    }
    // Copied before the tests, so the caller's buffer holds a terminated text even on failure.
    copyCut(name, length, rest);
    shader = current;
    // An empty last name comes from an empty path or from one that ends in a dot.
    if (current == nullptr || name[0] == '\0') return 0;
    // A name the shader knows is used as it is; the fix-up file is read for unknown names alone.
    if (const unsigned int type = enquireType(current, name)) return type;
    char prototype[64];
    const unsigned int classId = _GetClassId(current, prototype, sizeof prototype);
    const char* className = classNameOf(classId);
    if (className == nullptr) return 0;
    // The key joins class, prototype and argument: argument "angle" of the light prototype "spot"
    // is looked up as "Light.spot.angle". The class and prototype are those of the nested shader
    // reached, not of the one the path started from.
    const std::string key = std::string(className) + "." + prototype + "." + name;
    IniFile fix(SHADER_FixFilePath(), false);
    char mapped[256];
    fix.GetStr("AttributeMap", key.c_str(), "", mapped, sizeof mapped);
    if (mapped[0] == '\0') return 0;
    // The new name replaces the old one in the caller's buffer, so the read or write that follows
    // uses it. It is enquired once and not mapped a second time.
    copyCut(name, length, mapped);
    return enquireType(current, name);
}

// One resolved library argument.
struct Resolved {
    // Borrowed: it is the starting shader or one nested in it, and nothing here destroys it.
    void* shader = nullptr;
    // Longer argument names are cut to 127 characters.
    char name[128] = {};
    unsigned int type = 0;
};

bool resolve(void* handle, const char* path, Resolved& r)
{
    r.type = drillDownArgType(handle, path, r.shader, r.name, sizeof r.name);
    return r.type != 0;
}

bool readLib(void* handle, const char* path, Value& v)
{
    Resolved r;
    if (!resolve(handle, path, r)) return false;
    return engine::shaderGetArg(lib(r.shader), r.name, v) == engine::kOk;
}

bool sendLib(void* handle, const char* path, const Value& v)
{
    Resolved r;
    // Resolving finds the shader and the final name. The value goes out with the type it was built
    // with, so whether that suits the argument is decided by the library's answer.
    if (!resolve(handle, path, r)) return false;
    return engine::shaderSetArg(lib(r.shader), r.name, v) == engine::kOk;
}

uint8_t byteOf(double fraction)
{
    // Fractions outside 0 to 1 are held at the ends first; a cast of a larger number would wrap
    // round. With rounding, 0.5 gives 127.5 and so 128.
    const double f = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
    return static_cast<uint8_t>(std::lround(f * 255.0));
}

RGB8 bytesOf(double red, double green, double blue) { return RGB8{byteOf(red), byteOf(green), byteOf(blue)}; }

// The fraction a colour byte stands for: the shortest decimal that gives
// the byte back through byteOf, so that a grey set as 0.9 and kept as a
// byte reads as 0.9 again rather than as 229 / 255 = 0.898. Three decimals
// always do, as 0.0005 is less than half a byte's step.
double fractionOfByte(uint8_t byte)
{
    // Tries no decimals, then one, then two. Byte 230 is 0.90196: 1.0 gives 255 and fails, 0.9
    // gives 229.5, rounded to 230, and is returned. Byte 229 fails all three and gets 0.898 below.
    for (double scale : {1.0, 10.0, 100.0}) {
        const double f = std::round(byte / 255.0 * scale) / scale;
        if (byteOf(f) == byte) return f;
    }
    return std::round(byte / 255.0 * 1000.0) / 1000.0;
}

double greyOfBytes(const RGB8& c)
{
    // Each channel is turned into its short fraction first, so the grey of three equal bytes
    // agrees with what the colour getters return.
    return (fractionOfByte(c.red) + fractionOfByte(c.green) + fractionOfByte(c.blue)) / 3.0;
}

// Reals to integers: truncated toward zero, kept within the type's range so
// that a value out of range gives its nearest bound.
int32_t toInt32(double v)
{
    // True for NaN alone, the one value that differs from itself. Casting NaN or a number out of
    // range to an integer is undefined, so both are dealt with before the cast; -1.9 gives -1.
    if (!(v == v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

uint32_t toUInt32(double v)
{
    // The negated test sends NaN to 0 along with zero and the negative numbers.
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(v);
}

// Unlike the 32-bit conversions, this one wraps instead of stopping at a bound: 65537.8 is cut to
// 65537 and gives 1, and -1 gives 65535.
uint16_t low16(double v)
{
    if (!(v == v)) return 0;
    const double t = std::trunc(v);
    // Keeps the number inside the range of int64_t, as the cast below would otherwise be undefined
    // for huge or infinite values.
    const double clamped = t < -9.2e18 ? -9.2e18 : (t > 9.2e18 ? 9.2e18 : t);
    return static_cast<uint16_t>(static_cast<int64_t>(clamped) & 0xFFFF);
}

}  // namespace

void SHADER_LogError(const char* text)
{
    Log::Context context(SHADER_LogContext);
    context.Error(text);
}

void SHADER_LogWarning(const char* text)
{
    Log::Context context(SHADER_LogContext);
    context.Warning(text);
}

void SHADER_LogDebug(const char* text)
{
    // Not used by name: the context applies for as long as the object lives, which covers the
    // message below.
    Log::Context context(SHADER_LogContext);
    MSGLOG_AddDebugMsg(text, nullptr, -1);
}

// The class id as the library holds it, with its upper bits. On failure the result is 0 and the
// prototype buffer is not written, so callers test the result before they read the buffer.
unsigned int _GetLWClassId(void* handle, char* prototype, unsigned int length)
{
    if (handle == nullptr) return 0;
    uint32_t cls = 0, count = 0;
    const char* name = nullptr;
    const char* const* args = nullptr;
    if (engine::shaderEnquire(lib(handle), cls, name, count, args) != engine::kOk) return 0;
    copyCut(prototype, length, name);
    return cls;
}

unsigned int _GetClassId(void* handle, char* prototype, unsigned int length)
{
    const unsigned int cls = _GetLWClassId(handle, prototype, length);
    // Strips the bits that LibraryClass() adds, so 0x50008 becomes 8 again. The render style's id
    // is used whole in both directions and must not be cut.
    return cls == SHADER_RenderStyle ? cls : (cls & 0xFFFF);
}

// --- Construction and ownership ---------------------------------------------

qozShader::qozShader() = default;

// The class id is stored by the initialiser because Create() stores it in emulated mode alone.
qozShader::qozShader(unsigned int classId, const char* prototype) : m_classId(classId) { Create(classId, prototype); }

// The handle is held as given, without a copy, so two wrappers must not both own it.
qozShader::qozShader(void* handle) : m_handle(handle) {}

qozShader::qozShader(IniFile& ini, const char* section)
{
    char cls[64] = {};
    char type[64] = {};
    if (section != nullptr) {
        ini.GetStr(section, SHADER_EntryClass, "", cls, sizeof cls);
        ini.GetStr(section, SHADER_EntryType, "", type, sizeof type);
    }
    // Both the class and the type are needed; with one missing or the class unknown, the shader
    // stays empty. The section's arguments are not loaded here.
    const unsigned int id = cls[0] != '\0' && type[0] != '\0' ? GetClassNameId(cls) : 0;
    if (id != 0) {
        Create(id, type);
    } else if (emulated()) {
        m_classId = 0;
        m_prototype[0] = '\0';
        m_params.clear();
    }
}

// Copies the state of the mode in use. In library mode the new wrapper gets a copy of the library
// shader, so the two can be changed and destroyed independently.
qozShader::qozShader(const qozShader& other)
{
    std::memcpy(m_instName, other.m_instName, sizeof m_instName);
    if (emulated()) {
        m_classId = other.m_classId;
        std::memcpy(m_prototype, other.m_prototype, sizeof m_prototype);
        m_params = other.m_params;
    } else if (other.m_handle != nullptr) {
        m_handle = engine::shaderCopy(lib(other.m_handle));
    }
}

qozShader::~qozShader()
{
    // A borrowed shader is left alone, since its parent destroys it.
    if (m_handle != nullptr && m_owns) engine::shaderDestroy(lib(m_handle));
}

qozShader& qozShader::operator=(const qozShader& other)
{
    // Assigning a shader to itself would otherwise destroy the handle that is still in use.
    if (this == &other) return *this;
    m_typeCursor = other.m_typeCursor;
    m_argCursor = other.m_argCursor;
    std::memcpy(m_instName, other.m_instName, sizeof m_instName);
    // The emulated state travels as it does in a copy: an edited shader
    // assigned back into a material keeps its edits.
    m_classId = other.m_classId;
    std::memcpy(m_prototype, other.m_prototype, sizeof m_prototype);
    m_params = other.m_params;
    // Copied before the held shader is destroyed, because the other wrapper may borrow a shader
    // nested in this one, as GetArg() sets it up. Destroying first would take the source away with
    // its parent.
    void* copy = other.m_handle != nullptr ? engine::shaderCopy(lib(other.m_handle)) : nullptr;
    destroyHeld("operator=");
    m_handle = copy;
    m_owns = 1;  // the copy is this wrapper's own
    return *this;
}

qozShader& qozShader::operator=(const qozShaderInfo& info)
{
    // Fills the emulated state alone; a library handle held by this wrapper stays as it is.
    m_classId = info.GetClassId();
    copyCut(m_prototype, sizeof m_prototype, info.GetTypeName());
    m_params = info.Parameters();
    return *this;
}

// Destroys the library shader when this wrapper owns it; a borrowed one
// belongs to its parent and is only let go.
void qozShader::destroyHeld(const char* context)
{
    // The engine is called just for a shader that is held and owned; a failure is logged as a
    // warning and does not stop the caller.
    if (m_handle != nullptr && m_owns && engine::shaderDestroy(lib(m_handle)) != engine::kOk) {
        char text[96];
        std::snprintf(text, sizeof text, "%s.LiShaderDestroy() failed", context);
        logWarning(text);
    }
    // Cleared even after a failure, so the same handle is not destroyed a second time.
    m_handle = nullptr;
}

void qozShader::SetShPtr(void* handle, short destroyOld)
{
    // Setting the handle already held destroys nothing, or the wrapper would keep a dead one.
    // Without destroyOld the former shader is just let go, and the caller has to keep track of it.
    if (destroyOld && handle != m_handle) destroyHeld("SetShPtr");
    // m_owns is not changed, so it now applies to the new handle.
    m_handle = handle;
}

short qozShader::Create(unsigned int classId, const char* prototype)
{
    if (emulated()) {
        // Set before the look-up and kept when the catalogue has no such entry: the result is then
        // 0, but the class id and name stay.
        m_classId = classId;
        copyCut(m_prototype, sizeof m_prototype, prototype);
        // The catalogue is loaded on first need.
        if (!ShaderMgr.ShadersLoaded()) ShaderMgr.LoadShaders();
        if (const qozShaderInfo* entry = ShaderMgr.Find(classId, m_prototype)) {
            // A copy of the catalogue's list: later edits change this shader's values and not the
            // defaults in the catalogue.
            m_params = entry->Parameters();
            return 1;
        }
        return 0;
    }
    const unsigned int cls = LibraryClass(classId);
    if (cls == 0 || prototype == nullptr) return 0;
    // Comes after the argument checks, so an unknown class or a null prototype leaves the present
    // shader in place. If the library then cannot create the new one, the wrapper ends up empty.
    destroyHeld("Create");
    m_handle = engine::shaderCreate(cls, prototype);
    if (m_handle == nullptr) {
        logError("Create.LiShaderCreate() failed");
        return 0;
    }
    // The wrapper may have borrowed its last shader through GetArg(), which sets this to 0; the
    // new one is its own and has to be destroyed with it.
    m_owns = 1;
    return 1;
}

// Maps the wrapper's class id to the library's by adding the upper bits: 8 becomes 0x50008. The
// render style passes unchanged, and 0 means that there is no such class. _GetClassId() goes the
// other way.
unsigned int qozShader::LibraryClass(unsigned int classId)
{
    if (classId == SHADER_RenderStyle) return classId;
    if (classId >= 1 && classId <= 12) return classId | 0x50000;
    return 0;
}

void qozShader::SetInstName(const char* name) { copyCut(m_instName, sizeof m_instName, name); }

char* qozShader::GetInstName(char* buffer, unsigned short length) const
{
    // Used when the caller brings no buffer: at most 31 characters fit, and the next such call
    // overwrites them.
    static char shared[32];
    if (buffer == nullptr || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    copyCut(buffer, length, m_instName);
    return buffer;
}

// --- Class ids and names ----------------------------------------------------

unsigned int qozShader::GetClassId(char* prototype, unsigned int length) const
{
    // In emulated mode the stored id and name answer; otherwise the library shader is asked, and
    // an empty wrapper gives 0 without touching the buffer.
    if (emulated()) {
        copyCut(prototype, length, m_prototype);
        return m_classId;
    }
    if (m_handle == nullptr) return 0;
    return _GetClassId(m_handle, prototype, length);
}

char* qozShader::GetTypeName(char* buffer, unsigned int length) const
{
    static char shared[32];
    if (buffer == nullptr) {
        buffer = shared;
        length = sizeof shared;
    }
    // Null for a shader without a class, so a result used as text has to be tested first.
    if (length == 0 || GetClassId(buffer, length) == 0) return nullptr;
    return buffer;
}

char* qozShader::GetClassIdName(char* buffer, unsigned short length) const
{
    return GetClassIdName(GetClassId(), buffer, length);
}

char* qozShader::GetClassIdName(unsigned int classId, char* buffer, unsigned short length)
{
    const char* name = classNameOf(classId);
    if (name == nullptr) return nullptr;
    if (buffer != nullptr && length != 0) {
        copyCut(buffer, length, name);
        return buffer;
    }
    // Without a buffer the result is the constant name itself; the cast just fits the return type,
    // and writing through the pointer is not allowed.
    return const_cast<char*>(name);
}

unsigned int qozShader::GetClassNameId(const char* name)
{
    if (name == nullptr) return 0;
    // Ids without a name are skipped. The comparison ignores case, so "light" and "Light" both
    // give 8; an unknown name gives 0.
    for (unsigned int id = 1; id <= 12; ++id)
        if (const char* n = classNameOf(id); n != nullptr && strcasecmp(n, name) == 0) return id;
    return strcasecmp(name, "RenderStyle") == 0 ? static_cast<unsigned int>(SHADER_RenderStyle) : 0u;
}

char* qozShader::GetArgTypeStr(unsigned int type, char* buffer, unsigned int length)
{
    // Keeps the index inside the table; code 0 has no name.
    if (type == 0 || type > engine::kLastTypeCode) return nullptr;
    if (buffer != nullptr && length != 0) {
        copyCut(buffer, length, kTypeNames[type]);
        return buffer;
    }
    return const_cast<char*>(kTypeNames[type]);
}

// --- Argument types ---------------------------------------------------------

const qozShaderParameter* qozShader::findParam(const char* name) const
{
    if (name == nullptr) return nullptr;
    // The first parameter whose name matches without regard to case. The pointer leads into
    // m_params and is no longer good once Create() or an assignment replaces the list.
    for (const qozShaderParameter& p : m_params)
        if (strcasecmp(p.GetArgName(), name) == 0) return &p;
    return nullptr;
}

qozShaderParameter* qozShader::findParam(const char* name)
{
    // Shares the search of the const version. Dropping const is allowed, as this method runs on a
    // shader that is not const.
    return const_cast<qozShaderParameter*>(static_cast<const qozShader*>(this)->findParam(name));
}

short qozShader::GetArgType(const char* name, unsigned int& type, char* typeName, unsigned int length) const
{
    unsigned int found = 0;
    if (emulated()) {
        if (const qozShaderParameter* p = findParam(name)) found = p->GetType();
    } else if (name != nullptr) {
        char prototype[64];
        const unsigned int classId = GetClassId(prototype, sizeof prototype);
        if (classId == 0) return 0;
        // In library mode the type comes from the prototype's definition, and the name is taken
        // whole, not as a dotted path. LibraryClass() puts back the upper bits that GetClassId()
        // has removed.
        const engine::Prototype* proto = engine::prototypeFindFromName(LibraryClass(classId), prototype);
        const engine::ArgDef* def = engine::argFindFromName(proto, name);
        Value v;
        if (def != nullptr && engine::parameterEnquire(def, 1, v) == engine::kOk && v.type == engine::kEnum)
            found = v.u32;
    }
    if (found == 0) return 0;
    // Written on success alone; after a 0 the caller's variable is unchanged.
    type = found;
    if (typeName != nullptr && length != 0) GetArgTypeStr(found, typeName, length);
    return 1;
}

short qozShader::ArgIsType(const char* name, unsigned int type) const
{
    unsigned int found = 0;
    return GetArgType(name, found) && found == type ? 1 : 0;
}

// --- Reading ------------------------------------------------------------------

namespace {

// The emulated value of a parameter of one of the accepted types, or null.
const void* paramValue(const qozShaderParameter* p, std::initializer_list<unsigned int> types, unsigned int& type)
{
    // A parameter that exists but holds no value counts as missing.
    if (p == nullptr || p->GetValue() == nullptr) return nullptr;
    for (unsigned int t : types)
        if (p->GetType() == t) {
            // Tells the caller which of the accepted types it was, as the bytes behind the
            // returned pointer have to be read as that type.
            type = t;
            return p->GetValue();
        }
    return nullptr;
}

template <class T>
short readWhole(const qozShader& s, bool emulatedMode, const qozShaderParameter* p, void* handle, const char* name,
                unsigned int wanted, T& out)
{
    if (emulatedMode) {
        unsigned int type = 0;
        const void* v = paramValue(p, {wanted}, type);
        if (v == nullptr) return 0;
        // In the emulated store a boolean is a short, as SetBool() passes one, and the other whole
        // values are read as int32_t. Reading a boolean as four bytes would run past its value.
        if (wanted == engine::kBoolean)
            out = static_cast<T>(*static_cast<const short*>(v));
        else
            out = static_cast<T>(*static_cast<const int32_t*>(v));
        return 1;
    }
    (void)s;
    Value v;
    // The type has to match exactly; nothing is converted, so asking for an INT32 where the shader
    // has a UINT32 gives 0.
    if (!readLib(handle, name, v) || v.type != wanted) return 0;
    switch (wanted) {
    case engine::kInt16: out = static_cast<T>(v.i16); break;
    case engine::kUInt16: out = static_cast<T>(v.u16); break;
    default: out = static_cast<T>(v.i32); break;
    }
    return 1;
}

}  // namespace

short qozShader::GetArg(const char* name, int& value) const
{
    // The parameter is looked up in both modes, but readWhole() uses it in emulated mode alone and
    // goes by handle and name otherwise.
    return readWhole(*this, emulated(), findParam(name), m_handle, name, engine::kInt32, value);
}

short qozShader::GetArg(const char* name, unsigned int& value) const
{
    return readWhole(*this, emulated(), findParam(name), m_handle, name, engine::kUInt32, value);
}

short qozShader::GetArg(const char* name, short& value) const
{
    return readWhole(*this, emulated(), findParam(name), m_handle, name, engine::kInt16, value);
}

short qozShader::GetArg(const char* name, unsigned short& value) const
{
    return readWhole(*this, emulated(), findParam(name), m_handle, name, engine::kUInt16, value);
}

short qozShader::GetEnum(const char* name, unsigned int& value) const
{
    return readWhole(*this, emulated(), findParam(name), m_handle, name, engine::kEnum, value);
}

short qozShader::GetBitField(const char* name, unsigned int& value) const
{
    return readWhole(*this, emulated(), findParam(name), m_handle, name, engine::kBitField, value);
}

short qozShader::GetBool(const char* name, short& value) const
{
    return readWhole(*this, emulated(), findParam(name), m_handle, name, engine::kBoolean, value);
}

// The widest of the getters: it takes whole numbers, reals and colours, a colour being read as the
// mean of its three channels. Enums, booleans and bit fields are refused and have getters of their
// own.
short qozShader::GetArg(const char* name, double& value) const
{
    if (emulated()) {
        unsigned int type = 0;
        const void* v = paramValue(findParam(name),
                                   {engine::kInt32, engine::kUInt32, engine::kSFloat, engine::kDFloat, engine::kInt16,
                                    engine::kUInt16, engine::kColor},
                                   type);
        if (v == nullptr) return 0;
        switch (type) {
        case engine::kInt32: value = *static_cast<const int32_t*>(v); break;
        // Unsigned values are stored in the bits of an int32_t, so 4294967295 is held as -1. The
        // cast to uint32_t before widening gives the large number back.
        case engine::kUInt32: value = static_cast<uint32_t>(*static_cast<const int32_t*>(v)); break;
        case engine::kSFloat: value = *static_cast<const float*>(v); break;
        case engine::kDFloat: value = *static_cast<const double*>(v); break;
        case engine::kColor: {
            value = greyOfBytes(*static_cast<const RGB8*>(v));
            break;
        }
        default: return 0;
        }
        return 1;
    }
    Value v;
    if (!readLib(m_handle, name, v)) return 0;
    switch (v.type) {
    case engine::kInt32: value = v.i32; return 1;
    case engine::kUInt32: value = v.u32; return 1;
    case engine::kSFloat: value = v.sf; return 1;
    case engine::kDFloat: value = v.df; return 1;
    case engine::kInt16: value = v.i16; return 1;
    case engine::kUInt16: value = v.u16; return 1;
    case engine::kColor:
        // The cast makes the whole sum run in double rather than in float.
        value = (static_cast<double>(v.colour[0]) + v.colour[1] + v.colour[2]) / 3.0;
        return 1;
    default: return 0;
    }
}

short qozShader::GetArg(const char* name, float& value) const
{
    if (emulated()) {
        unsigned int type = 0;
        // Takes reals and colours only; a whole-number argument gives 0 here, though the double
        // overload reads it.
        const void* v = paramValue(findParam(name), {engine::kSFloat, engine::kDFloat, engine::kColor}, type);
        if (v == nullptr) return 0;
        if (type == engine::kSFloat) value = *static_cast<const float*>(v);
        if (type == engine::kDFloat) value = static_cast<float>(*static_cast<const double*>(v));
        if (type == engine::kColor) {
            value = static_cast<float>(greyOfBytes(*static_cast<const RGB8*>(v)));
        }
        return 1;
    }
    Value v;
    if (!readLib(m_handle, name, v)) return 0;
    switch (v.type) {
    case engine::kSFloat: value = v.sf; return 1;
    case engine::kDFloat: value = static_cast<float>(v.df); return 1;
    case engine::kColor: value = (v.colour[0] + v.colour[1] + v.colour[2]) / 3.0f; return 1;
    default: return 0;
    }
}

short qozShader::GetArg(const char* name, RGB8& value) const
{
    if (emulated()) {
        unsigned int type = 0;
        const void* v = paramValue(findParam(name), {engine::kColor}, type);
        // Only a colour will do; a plain number is not spread over the three channels on reading,
        // as it is on writing.
        if (v == nullptr) return 0;
        value = *static_cast<const RGB8*>(v);
        return 1;
    }
    Value v;
    if (!readLib(m_handle, name, v) || v.type != engine::kColor) return 0;
    // The float's own digits, without its representation error (0.9 is held
    // as 0.89999998), give the byte: a colour set as 0.9 keeps 230, whose
    // fraction reads back as 0.9.
    auto cut = [](float f) { return byteOf(std::round(double(f) * 1e6) / 1e6); };
    value = RGB8{cut(v.colour[0]), cut(v.colour[1]), cut(v.colour[2])};
    return 1;
}

short qozShader::GetArg(const char* name, RGBFloat& value) const
{
    if (emulated()) {
        unsigned int type = 0;
        const void* v = paramValue(findParam(name), {engine::kColor}, type);
        if (v == nullptr) return 0;
        const RGB8& c = *static_cast<const RGB8*>(v);
        // The short fractions are used rather than byte / 255, so a channel set as 0.9 and kept as
        // byte 230 reads as 0.9.
        value.red = float(fractionOfByte(c.red));
        value.green = float(fractionOfByte(c.green));
        value.blue = float(fractionOfByte(c.blue));
        return 1;
    }
    Value v;
    if (!readLib(m_handle, name, v) || v.type != engine::kColor) return 0;
    value.red = v.colour[0];
    value.green = v.colour[1];
    value.blue = v.colour[2];
    return 1;
}

namespace {

short readPoint(bool emulatedMode, const qozShaderParameter* p, void* handle, const char* name, unsigned int wanted,
                Pt3D& value)
{
    if (emulatedMode) {
        unsigned int type = 0;
        const void* v = paramValue(p, {wanted}, type);
        if (v == nullptr) return 0;
        value = *static_cast<const Pt3D*>(v);
        return 1;
    }
    Value v;
    // Points and vectors are held alike but are not interchangeable: GetPt3D() on a vector
    // argument gives 0, and so does GetVector() on a point.
    if (!readLib(handle, name, v) || v.type != wanted) return 0;
    value = Pt3D(v.vec[0], v.vec[1], v.vec[2]);
    return 1;
}

}  // namespace

short qozShader::GetVector(const char* name, Pt3D& value) const
{
    return readPoint(emulated(), findParam(name), m_handle, name, engine::kVector, value);
}

short qozShader::GetPt3D(const char* name, Pt3D& value) const
{
    return readPoint(emulated(), findParam(name), m_handle, name, engine::kPoint, value);
}

short qozShader::GetArg(const char* name, Pt3D& low, Pt3D& high) const
{
    if (emulated()) {
        unsigned int type = 0;
        const void* v = paramValue(findParam(name), {engine::kBounds}, type);
        if (v == nullptr) return 0;
        // The emulated store holds the two corners one after the other, as the matching SetArg()
        // passes them.
        low = static_cast<const Pt3D*>(v)[0];
        high = static_cast<const Pt3D*>(v)[1];
        return 1;
    }
    Value v;
    if (!readLib(m_handle, name, v) || v.type != engine::kBounds) return 0;
    // The library keeps the box by axis, each low followed by its high: indices 0, 2 and 4 are the
    // lows of x, y and z, and 1, 3 and 5 the highs.
    low = Pt3D(v.bounds[0], v.bounds[2], v.bounds[4]);
    high = Pt3D(v.bounds[1], v.bounds[3], v.bounds[5]);
    return 1;
}

short qozShader::GetArg(const char* name, char* buffer, unsigned int length) const
{
    // Refused early, as there would be no room even for the closing null.
    if (buffer == nullptr || length == 0) return 0;
    if (emulated()) {
        unsigned int type = 0;
        const void* v = paramValue(findParam(name), {engine::kString}, type);
        if (v == nullptr) return 0;
        copyCut(buffer, length, static_cast<const char*>(v));
        return 1;
    }
    Value v;
    if (!readLib(m_handle, name, v) || v.type != engine::kString || v.text == nullptr) return 0;
    // A text longer than the buffer is cut, and the result is still 1.
    copyCut(buffer, length, v.text);
    return 1;
}

short qozShader::GetArg(const char* name, void*& value) const
{
    if (emulated()) {
        unsigned int type = 0;
        const void* v = paramValue(findParam(name), {engine::kShader}, type);
        if (v == nullptr) return 0;
        // In emulated mode this points at the parameter's own qozShaderInfo and not at a library
        // shader. It stays the property of the parameter, so the caller must neither change nor
        // free it.
        value = const_cast<void*>(v);
        return 1;
    }
    Value v;
    if (!readLib(m_handle, name, v) || (v.type != engine::kPointer && v.type != engine::kShader)) {
        value = nullptr;
        return 0;
    }
    value = v.pointer;
    return 1;
}

short qozShader::GetArg(const char* name, qozShader& target) const
{
    // Borrowing one of its own nested shaders would make the wrapper destroy the parent that holds
    // it.
    if (&target == this) return 0;
    if (emulated()) {
        unsigned int type = 0;
        const void* v = paramValue(findParam(name), {engine::kShader}, type);
        if (v == nullptr) return 0;
        // Takes the class id, prototype and parameters from the stored entry. This is a copy:
        // edits to the target reach this shader only when it is set back with SetArg().
        target = *static_cast<const qozShaderInfo*>(v);
        return 1;
    }
    Resolved r;
    if (!resolve(m_handle, name, r)) return 0;
    short found = 0;
    void* nested = argShPtr(r.shader, r.name, found);
    if (!found) return 0;
    // The target borrows the nested shader: it never destroys it.
    if (target.m_handle != nested) target.destroyHeld("GetArg");
    // Good only while the parent shader lives and keeps this argument. In contrast to emulated
    // mode, changes made through the target act on the nested shader itself.
    target.m_handle = nested;
    target.m_owns = 0;
    return 1;
}

// --- Writing ------------------------------------------------------------------

short qozShader::setConverted(const char* name, long long whole, double real, bool isReal, bool isUnsigned)
{
    (void)isUnsigned;
    if (emulated()) {
        qozShaderParameter* p = findParam(name);
        if (p == nullptr) return 0;
        switch (p->GetType()) {
        case engine::kInt32:
        case engine::kUInt32: {
            // Both integer types share one 32-bit store. Unsigned values keep their bit pattern,
            // and the double getter turns it back.
            const int32_t v = isReal ? (p->GetType() == engine::kInt32 ? toInt32(real)
                                                                        : static_cast<int32_t>(toUInt32(real)))
                                     : static_cast<int32_t>(whole);
            p->SetValue(&v);
            return 1;
        }
        case engine::kSFloat: {
            const float v = isReal ? static_cast<float>(real) : static_cast<float>(whole);
            p->SetValue(&v);
            return 1;
        }
        case engine::kDFloat: {
            const double v = isReal ? real : static_cast<double>(whole);
            p->SetValue(&v);
            return 1;
        }
        case engine::kColor: {
            // Integers are bytes, as the library's grey of v / 255 is.
            const RGB8 v = isReal ? bytesOf(real, real, real)
                                  : bytesOf(whole / 255.0, whole / 255.0, whole / 255.0);
            p->SetValue(&v);
            return 1;
        }
        default: return 0;
        }
    }
    // The resolved type is needed here before anything is sent, because it selects both the
    // conversion and the field of the value to fill.
    Resolved r;
    if (!resolve(m_handle, name, r)) return 0;
    Value v;
    v.type = r.type;
    switch (r.type) {
    case engine::kInt32: v.i32 = isReal ? toInt32(real) : static_cast<int32_t>(whole); break;
    case engine::kUInt32: v.u32 = isReal ? toUInt32(real) : static_cast<uint32_t>(whole); break;
    case engine::kSFloat: v.sf = isReal ? static_cast<float>(real) : static_cast<float>(whole); break;
    case engine::kDFloat: v.df = isReal ? real : static_cast<double>(whole); break;
    case engine::kInt16:
        // Sixteen-bit arguments wrap instead of stopping at a bound: 70000 becomes 70000 - 65536 =
        // 4464.
        v.i16 = static_cast<int16_t>(isReal ? low16(real) : static_cast<uint16_t>(whole & 0xFFFF));
        break;
    case engine::kUInt16: v.u16 = isReal ? low16(real) : static_cast<uint16_t>(whole & 0xFFFF); break;
    case engine::kColor: {
        // A single number becomes a grey. Whole numbers count as bytes, so 128 gives 0.502, while
        // reals are taken as fractions. Unlike the emulated bytes, the result is not held within 0
        // to 1, so 1.5 stays 1.5.
        const float grey = isReal ? static_cast<float>(real) : static_cast<float>(whole / 255.0);
        v.colour[0] = v.colour[1] = v.colour[2] = grey;
        break;
    }
    // Text, points, enums, booleans and the like take no number; the argument keeps its value.
    default: return 0;
    }
    return engine::shaderSetArg(lib(r.shader), r.name, v) == engine::kOk ? 1 : 0;
}

// The integer overloads pass their value as whole and the real ones as real; the unused one of the
// two is zero.
short qozShader::SetArg(const char* name, unsigned int value) { return setConverted(name, value, 0.0, false, true); }
short qozShader::SetArg(const char* name, int value) { return setConverted(name, value, 0.0, false, false); }
short qozShader::SetArg(const char* name, unsigned short value) { return setConverted(name, value, 0.0, false, true); }
short qozShader::SetArg(const char* name, short value) { return setConverted(name, value, 0.0, false, false); }
short qozShader::SetArg(const char* name, float value) { return setConverted(name, 0, value, true, false); }
short qozShader::SetArg(const char* name, double value) { return setConverted(name, 0, value, true, false); }

// Emulated: the parameter must be of the type; its value is replaced.
short qozShader::setFixed(const char* name, unsigned int type, const void* value)
{
    qozShaderParameter* p = findParam(name);
    // No conversion here, so the value has to be laid out in memory as the emulated store expects
    // for that type: a short for a boolean, an int32_t for an enum, two points for bounds.
    if (p == nullptr || p->GetType() != type) return 0;
    p->SetValue(value);
    return 1;
}

short qozShader::SetBool(const char* name, short value)
{
    if (emulated()) return setFixed(name, engine::kBoolean, &value);
    return sendLib(m_handle, name, Value::ofBoolean(value)) ? 1 : 0;
}

short qozShader::SetEnum(const char* name, unsigned int value)
{
    if (emulated()) {
        // Emulated enums are stored and read back as int32_t, so the value is brought into that
        // form before its address is passed on.
        const int32_t v = static_cast<int32_t>(value);
        return setFixed(name, engine::kEnum, &v);
    }
    return sendLib(m_handle, name, Value::ofEnum(value)) ? 1 : 0;
}

short qozShader::SetBitField(const char* name, unsigned int value)
{
    if (emulated()) {
        const int32_t v = static_cast<int32_t>(value);
        return setFixed(name, engine::kBitField, &v);
    }
    // Built as an unsigned number, whose field a bit field shares, and then given its real type.
    Value v = Value::ofUInt32(value);
    v.type = engine::kBitField;
    return sendLib(m_handle, name, v) ? 1 : 0;
}

namespace {

// Points and vectors differ just in the type given here, which has to be the one the argument has.
Value pointValue(unsigned int type, const Pt3D& p)
{
    Value v;
    v.type = type;
    v.vec[0] = p.x;
    v.vec[1] = p.y;
    v.vec[2] = p.z;
    return v;
}

}  // namespace

short qozShader::SetPt3D(const char* name, const Pt3D& value)
{
    if (emulated()) return setFixed(name, engine::kPoint, &value);
    return sendLib(m_handle, name, pointValue(engine::kPoint, value)) ? 1 : 0;
}

short qozShader::SetVector(const char* name, const Pt3D& value)
{
    if (emulated()) return setFixed(name, engine::kVector, &value);
    return sendLib(m_handle, name, pointValue(engine::kVector, value)) ? 1 : 0;
}

short qozShader::SetArg(const char* name, const RGB8& value)
{
    if (emulated()) return setFixed(name, engine::kColor, &value);
    // The short fractions make the way there and back exact: byte 230 is sent as 0.9, and the RGB8
    // getter rounds 0.9 to 230 again.
    const Value colour = Value::ofColour(float(fractionOfByte(value.red)), float(fractionOfByte(value.green)),
                                         float(fractionOfByte(value.blue)));
    return sendLib(m_handle, name, colour) ? 1 : 0;
}

short qozShader::SetArg(const char* name, const RGBFloat& value)
{
    if (emulated()) {
        // The emulated store keeps colours as bytes, so channels are held within 0 to 1 and
        // rounded: 0.5 is kept as 128. The library gets the fractions as they are.
        const RGB8 bytes = bytesOf(value.red, value.green, value.blue);
        return setFixed(name, engine::kColor, &bytes);
    }
    return sendLib(m_handle, name,
                   Value::ofColour(static_cast<float>(value.red), static_cast<float>(value.green),
                                   static_cast<float>(value.blue)))
               ? 1
               : 0;
}

short qozShader::SetArg(const char* name, const char* value)
{
    if (value == nullptr) return 0;
    // The text itself is passed and not the address of the pointer, since the store holds
    // characters.
    if (emulated()) return setFixed(name, engine::kString, value);
    return sendLib(m_handle, name, Value::ofText(value)) ? 1 : 0;
}

short qozShader::SetArg(const char* name, const Pt3D& a, const Pt3D& b)
{
    if (emulated()) {
        const Pt3D corners[2] = {a, b};
        return setFixed(name, engine::kBounds, corners);
    }
    Value v;
    v.type = engine::kBounds;
    // The corners may come in any order, as each axis is sorted by itself: (5, 0, 0) and (1, 2, 3)
    // give lows 1, 0, 0 and highs 5, 2, 3.
    const double lows[3] = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const double highs[3] = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    for (int i = 0; i < 3; ++i) {
        // Low and high alternate by axis, the layout GetArg() reads: for y, with i = 1, they go to
        // indices 2 and 3.
        v.bounds[2 * i] = static_cast<float>(lows[i]);
        v.bounds[2 * i + 1] = static_cast<float>(highs[i]);
    }
    return sendLib(m_handle, name, v) ? 1 : 0;
}

short qozShader::SetArg(const char* name, void* value)
{
    // A bare pointer has no counterpart in the emulated store.
    if (emulated()) return 0;
    return sendLib(m_handle, name, Value::ofPointer(value)) ? 1 : 0;
}

short qozShader::SetArg(const char* name, const qozShader& value)
{
    if (emulated()) {
        qozShaderParameter* p = findParam(name);
        // A shader without a class is empty and cannot become an argument.
        if (value.m_classId == 0 || p == nullptr || p->GetType() != engine::kShader) return 0;
        const qozShaderInfo info(value);
        p->SetValue(&info);
        return 1;
    }
    if (m_handle == nullptr || name == nullptr) return 0;
    // The name is used directly here, not as a dotted path. The library gets the handle of the
    // given wrapper, which still counts itself as owner; on success the caller has to give that
    // up, as SetLwEnvMap() does with SetDestroyShOnDestruct(0), or the nested shader would be
    // destroyed along with the wrapper.
    return engine::shaderSetArg(lib(m_handle), name, Value::ofShader(lib(value.m_handle))) == engine::kOk ? 1 : 0;
}
