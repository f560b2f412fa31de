// The shader catalogue, its entries and parameter values, and the
// enumeration of prototypes and arguments with the fix-up file's
// exclusions.
#include "render/shader_catalogue.h"

#include <cstring>
#include <strings.h>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "render/render_service.h"
#include "render/shader.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"

qozShaderMgr ShaderMgr;

namespace {

void copyCut(char* buffer, size_t length, const char* text)
{
    if (buffer == nullptr || length == 0) return;
    const char* from = text != nullptr ? text : "";
    const size_t n = strnlen(from, length - 1);
    std::memcpy(buffer, from, n);
    buffer[n] = '\0';
}

constexpr size_t kMaxText = 511;

bool hasBounds(unsigned int type)
{
    switch (type) {
    case engine::kInt32:
    case engine::kUInt32:
    case engine::kEnum:
    case engine::kBitField:
    case engine::kSFloat:
    case engine::kDFloat:
    case engine::kVector:
    case engine::kPoint: return true;
    default: return false;
    }
}

}  // namespace

// --- qozShaderParameter -------------------------------------------------------

qozShaderParameter::Data::Data(const Data& other)
    : present(other.present), whole(other.whole), single(other.single), real(other.real), flag(other.flag),
      colour(other.colour), points{other.points[0], other.points[1]}, text(other.text),
      info(other.info != nullptr ? std::make_unique<qozShaderInfo>(*other.info) : nullptr)
{
}

qozShaderParameter::Data& qozShaderParameter::Data::operator=(const Data& other)
{
    if (this != &other) {
        Data copy(other);
        present = copy.present;
        whole = copy.whole;
        single = copy.single;
        real = copy.real;
        flag = copy.flag;
        colour = copy.colour;
        points[0] = copy.points[0];
        points[1] = copy.points[1];
        text = std::move(copy.text);
        info = std::move(copy.info);
    }
    return *this;
}

qozShaderParameter::Data::~Data() = default;

void qozShaderParameter::Data::set(unsigned int type, const void* value)
{
    *this = Data();
    if (value == nullptr) return;
    present = true;
    switch (type) {
    case engine::kInt32:
    case engine::kUInt32:
    case engine::kEnum:
    case engine::kBitField: whole = *static_cast<const int32_t*>(value); break;
    case engine::kSFloat: single = *static_cast<const float*>(value); break;
    case engine::kDFloat: real = *static_cast<const double*>(value); break;
    case engine::kBoolean: flag = *static_cast<const short*>(value); break;
    case engine::kColor: colour = *static_cast<const RGB8*>(value); break;
    case engine::kVector:
    case engine::kPoint: points[0] = *static_cast<const Pt3D*>(value); break;
    case engine::kString: text.assign(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), kMaxText)); break;
    case engine::kBounds:
        points[0] = static_cast<const Pt3D*>(value)[0];
        points[1] = static_cast<const Pt3D*>(value)[1];
        break;
    case engine::kShader: info = std::make_unique<qozShaderInfo>(*static_cast<const qozShaderInfo*>(value)); break;
    default: present = false; break;
    }
}

const void* qozShaderParameter::Data::pointer(unsigned int type) const
{
    if (!present) return nullptr;
    switch (type) {
    case engine::kInt32:
    case engine::kUInt32:
    case engine::kEnum:
    case engine::kBitField: return &whole;
    case engine::kSFloat: return &single;
    case engine::kDFloat: return &real;
    case engine::kBoolean: return &flag;
    case engine::kColor: return &colour;
    case engine::kVector:
    case engine::kPoint:
    case engine::kBounds: return points;
    case engine::kString: return text.c_str();
    case engine::kShader: return info.get();
    default: return nullptr;
    }
}

qozShaderParameter::qozShaderParameter() = default;

qozShaderParameter::qozShaderParameter(const char* name, unsigned int type, const void* value, const void* minimum,
                                       const void* maximum)
{
    copyCut(m_name, sizeof m_name, name);
    SetValue(value, type, minimum, maximum);
}

qozShaderParameter::qozShaderParameter(const qozShaderParameter& other)
    : m_type(other.m_type), m_minimum(other.m_minimum), m_maximum(other.m_maximum), m_value(other.m_value)
{
    std::memcpy(m_name, other.m_name, sizeof m_name);
}

qozShaderParameter& qozShaderParameter::operator=(const qozShaderParameter& other)
{
    if (this == &other) return *this;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_type = other.m_type;
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    m_value = other.m_value;
    return *this;
}

qozShaderParameter::~qozShaderParameter() = default;

void qozShaderParameter::SetValue(const void* value, unsigned int type, const void* minimum, const void* maximum)
{
    // Copies first: the value given may be held by this parameter.
    Data v, lo, hi;
    v.set(type, value);
    if (hasBounds(type)) {
        lo.set(type, minimum);
        hi.set(type, maximum);
    }
    m_value = std::move(v);
    m_minimum = std::move(lo);
    m_maximum = std::move(hi);
    m_type = type;
}

void qozShaderParameter::SetValue(const void* value, const void* minimum, const void* maximum)
{
    SetValue(value, m_type, minimum, maximum);
}

void qozShaderParameter::_Clean()
{
    m_value = Data();
    m_minimum = Data();
    m_maximum = Data();
    m_type = 0;
}

// --- qozShaderInfo --------------------------------------------------------------

qozShaderInfo::qozShaderInfo() = default;
qozShaderInfo::~qozShaderInfo() = default;

qozShaderInfo::qozShaderInfo(const qozShader& shader)
{
    m_classId = shader.GetClassId(m_prototype, sizeof m_prototype);
    if (m_classId == 0) m_prototype[0] = '\0';
    m_params = shader.Parameters();
}

namespace {

// Nested entries are built from fresh shaders of their prototypes; this
// depth keeps prototypes that name each other from recursing for ever.
int buildDepth = 0;
constexpr int kMaxBuildDepth = 8;

void appendParameter(std::vector<qozShaderParameter>& params, qozShader& shader, const char* name)
{
    unsigned int type = 0;
    if (!shader.GetArgType(name, type)) return;
    switch (type) {
    case engine::kInt32:
    case engine::kUInt32: {
        int32_t v = 0;
        if (type == engine::kInt32 ? shader.GetArg(name, v) : shader.GetArg(name, reinterpret_cast<unsigned int&>(v)))
            params.emplace_back(name, type, &v);
        break;
    }
    case engine::kSFloat: {
        float v = 0.0f;
        if (shader.GetArg(name, v)) params.emplace_back(name, type, &v);
        break;
    }
    case engine::kDFloat: {
        double v = 0.0;
        if (shader.GetArg(name, v)) params.emplace_back(name, type, &v);
        break;
    }
    case engine::kEnum: {
        unsigned int v = 0;
        if (shader.GetEnum(name, v)) params.emplace_back(name, type, &v);
        break;
    }
    case engine::kBoolean: {
        short v = 0;
        if (shader.GetBool(name, v)) params.emplace_back(name, type, &v);
        break;
    }
    case engine::kColor: {
        RGB8 v;
        if (shader.GetArg(name, v)) params.emplace_back(name, type, &v);
        break;
    }
    case engine::kVector:
    case engine::kPoint: {
        Pt3D v;
        if (type == engine::kVector ? shader.GetVector(name, v) : shader.GetPt3D(name, v))
            params.emplace_back(name, type, &v);
        break;
    }
    case engine::kString: {
        char v[512];
        if (shader.GetArg(name, v, sizeof v)) params.emplace_back(name, type, v);
        break;
    }
    case engine::kBitField: {
        unsigned int v = 0;
        if (shader.GetBitField(name, v)) params.emplace_back(name, type, &v);
        break;
    }
    case engine::kBounds: {
        Pt3D v[2];
        if (shader.GetArg(name, v[0], v[1])) params.emplace_back(name, type, v);
        break;
    }
    case engine::kShader: {
        qozShader nested;
        if (!shader.GetArg(name, nested)) break;
        char prototype[64] = {};
        const unsigned int classId = nested.GetClassId(prototype, sizeof prototype);
        const qozShaderInfo entry = classId != 0 && buildDepth < kMaxBuildDepth ? qozShaderInfo(classId, prototype)
                                                                               : qozShaderInfo();
        params.emplace_back(name, type, &entry);
        break;
    }
    default: break;
    }
}

}  // namespace

qozShaderInfo::qozShaderInfo(unsigned int classId, const char* prototype) : m_classId(classId)
{
    copyCut(m_prototype, sizeof m_prototype, prototype);
    ++buildDepth;
    qozShader shader(classId, prototype);
    char name[64];
    for (short more = shader.FirstArg(name, sizeof name); more; more = shader.NextArg(name, sizeof name))
        appendParameter(m_params, shader, name);
    --buildDepth;
}

// --- qozShaderMgr ---------------------------------------------------------------

qozShaderMgr::qozShaderMgr() = default;
qozShaderMgr::~qozShaderMgr() = default;

void qozShaderMgr::LoadShaders()
{
    // Filled once: a second call (the library browser opening again) adds
    // nothing.
    if (ShadersLoaded()) return;
    if (rtiMgr.IsPhotorenderEmulated()) {
        qozRenderApp::CallFunc(nullptr, qozRenderApp::kShaderCatalogue, 0, 0, 0);
        return;
    }
    for (unsigned int classId = SHADER_Color; classId <= SHADER_Background; ++classId) {
        unsigned int cursor = 0xFFFFFFFF;
        char prototype[64];
        for (short more = qozShader::FirstType(classId, prototype, sizeof prototype, &cursor); more;
             more = qozShader::NextType(classId, prototype, sizeof prototype, &cursor))
            m_entries.push_back(std::make_unique<qozShaderInfo>(classId, prototype));
    }
}

const qozShaderInfo* qozShaderMgr::Find(unsigned int classId, const char* prototype) const
{
    if (prototype == nullptr) return nullptr;
    for (const auto& entry : m_entries)
        if (entry->m_classId == classId && strncasecmp(entry->m_prototype, prototype, 64) == 0) return entry.get();
    return nullptr;
}

// --- Enumeration ------------------------------------------------------------------

namespace {

// The fix-up file, kept open once asked (and opened again when its path
// changes).
const IniFile& fixFile()
{
    static std::unique_ptr<IniFile> file;
    static std::string path;
    const std::string now = SHADER_FixFilePath();
    if (file == nullptr || path != now) {
        file = std::make_unique<IniFile>(now, false);
        path = now;
    }
    return *file;
}

bool offered(unsigned int classId, const char* prototype)
{
    const char* className = qozShader::GetClassIdName(classId, nullptr, 0);
    if (className == nullptr) return false;
    const std::string key = std::string(className) + "." + prototype;
    const IniFile& fix = fixFile();
    return fix.GetBool("Included Shaders", key.c_str(), false) && !fix.GetBool("Excluded Shaders", key.c_str(), false);
}

}  // namespace

short _IsExcludedAttribute(unsigned int classId, const char* prototype, const char* argument)
{
    if (classId == 0 || prototype == nullptr || argument == nullptr) return 0;
    const char* className = qozShader::GetClassIdName(classId, nullptr, 0);
    const std::string cls = className != nullptr ? className : "";
    const std::string keys[] = {cls + "." + prototype + "." + argument, cls + ".*." + argument,
                                std::string("*.*.") + argument};
    const IniFile& fix = fixFile();
    for (const std::string& key : keys) {
        bool usedDefault = false;
        const bool excluded = fix.GetBool("Excluded Attributes", key.c_str(), false, &usedDefault);
        if (!usedDefault) return excluded ? 1 : 0;
    }
    return 0;
}

short qozShader::FirstType(unsigned int classId, char* buffer, unsigned int length, unsigned int* cursor)
{
    if (cursor == nullptr) return 0;
    *cursor = 0xFFFFFFFF;
    return NextType(classId, buffer, length, cursor);
}

short qozShader::NextType(unsigned int classId, char* buffer, unsigned int length, unsigned int* cursor)
{
    if (classId == 0 || buffer == nullptr || length == 0 || cursor == nullptr) return 0;
    uint32_t count = 0;
    const char* const* names = nullptr;
    const unsigned int cls = LibraryClass(classId);
    if (engine::shaderGetPrototypes(cls, count, names) != engine::kOk) {
        char text[80];
        std::snprintf(text, sizeof text, "NextType.LiShaderGetPrototypes(%ld) failed", static_cast<long>(cls));
        SHADER_LogError(text);
        return 0;
    }
    for (unsigned int i = *cursor + 1; i < count; ++i)
        if (offered(classId, names[i])) {
            *cursor = i;
            copyCut(buffer, length, names[i]);
            return 1;
        }
    *cursor = 0xFFFFFFFF;
    return 0;
}

short qozShader::FirstType(char* buffer, unsigned int length, unsigned int* cursor)
{
    return FirstType(GetClassId(), buffer, length, cursor != nullptr ? cursor : &m_typeCursor);
}

short qozShader::NextType(char* buffer, unsigned int length, unsigned int* cursor)
{
    return NextType(GetClassId(), buffer, length, cursor != nullptr ? cursor : &m_typeCursor);
}

short qozShader::FirstArg(char* buffer, unsigned int length, unsigned int* cursor)
{
    unsigned int& c = cursor != nullptr ? *cursor : m_argCursor;
    c = 0xFFFFFFFF;
    return NextArg(buffer, length, &c);
}

short qozShader::NextArg(char* buffer, unsigned int length, unsigned int* cursor)
{
    if (buffer == nullptr || length == 0) return 0;
    unsigned int& c = cursor != nullptr ? *cursor : m_argCursor;
    std::vector<const char*> candidates;
    unsigned int classId = 0;
    char prototype[64] = {};
    if (rtiMgr.IsPhotorenderEmulated()) {
        classId = m_classId;
        copyCut(prototype, sizeof prototype, m_prototype);
        for (const qozShaderParameter& p : m_params) candidates.push_back(p.GetArgName());
    } else {
        if (m_handle == nullptr) return 0;
        uint32_t cls = 0, count = 0;
        const char* name = nullptr;
        const char* const* args = nullptr;
        if (engine::shaderEnquire(static_cast<engine::Shader*>(m_handle), cls, name, count, args) != engine::kOk) {
            SHADER_LogError("NextArg.LiShaderEnquire() failed");
            return 0;
        }
        classId = cls == SHADER_RenderStyle ? cls : (cls & 0xFFFF);
        copyCut(prototype, sizeof prototype, name);
        candidates.assign(args, args + count);
    }
    for (unsigned int i = c + 1; i < candidates.size(); ++i)
        if (!_IsExcludedAttribute(classId, prototype, candidates[i])) {
            c = i;
            copyCut(buffer, length, candidates[i]);
            return 1;
        }
    c = 0xFFFFFFFF;
    return 0;
}
