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
        if (!(type == engine::kInt32 ? shader.GetArg(name, v)
                                     : shader.GetArg(name, reinterpret_cast<unsigned int&>(v))))
            break;
        unsigned int low = 0, high = 0;
        short lowOpen = 0, highOpen = 0;
        const bool range = shader.GetArgRange(name, low, lowOpen, high, highOpen, 0) != 0;
        params.emplace_back(name, type, &v, range ? &low : nullptr, range ? &high : nullptr);
        break;
    }
    case engine::kSFloat: {
        float v = 0.0f;
        if (!shader.GetArg(name, v)) break;
        float low = 0.0f, high = 0.0f;
        short lowOpen = 0, highOpen = 0;
        const bool range = shader.GetArgRange(name, low, lowOpen, high, highOpen, 0) != 0;
        params.emplace_back(name, type, &v, range ? &low : nullptr, range ? &high : nullptr);
        break;
    }
    case engine::kDFloat: {
        double v = 0.0;
        if (!shader.GetArg(name, v)) break;
        double low = 0.0, high = 0.0;
        short lowOpen = 0, highOpen = 0;
        const bool range = shader.GetArgRange(name, low, lowOpen, high, highOpen, 0) != 0;
        params.emplace_back(name, type, &v, range ? &low : nullptr, range ? &high : nullptr);
        break;
    }
    case engine::kEnum: {
        unsigned int v = 0;
        if (!shader.GetEnum(name, v)) break;
        // The first and the last listed value.
        std::vector<unsigned int> listed(shader.GetArgRange(name, 0, nullptr, 0));
        const unsigned int n = listed.empty() ? 0 : shader.GetArgRange(name, 0, listed.data(), listed.size());
        params.emplace_back(name, type, &v, n ? &listed[0] : nullptr, n ? &listed[n - 1] : nullptr);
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
        if (!(type == engine::kVector ? shader.GetVector(name, v) : shader.GetPt3D(name, v))) break;
        Pt3D low, high;
        short lowOpen[3], highOpen[3];
        const bool range = shader.GetArgRange(name, low, lowOpen, high, highOpen, 0) != 0;
        params.emplace_back(name, type, &v, range ? &low : nullptr, range ? &high : nullptr);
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

bool offered(unsigned int classId, const char* prototype)
{
    const char* className = qozShader::GetClassIdName(classId, nullptr, 0);
    if (className == nullptr) return false;
    const std::string key = std::string(className) + "." + prototype;
    // The ini cache keeps the file parsed once per run; each handle is a
    // lookup of it.
    const IniFile fix(SHADER_FixFilePath(), false);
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
    const IniFile fix(SHADER_FixFilePath(), false);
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

// --- Records ----------------------------------------------------------------------

namespace {

// Entries never number more than this; a count beyond it, or beyond what is
// left of the stream at the smallest size of an entry, ends the record as
// damaged.
constexpr int kMaxCount = 100000;

bool countFits(FileStream stream, char kind, int count, long binarySize)
{
    if (count < 0 || count > kMaxCount) return false;
    const long left = FILEIO_BytesLeft(stream);
    if (left < 0) return true;
    const long smallest = fileio_IsTextKind(kind) ? 2 : binarySize;
    return static_cast<long long>(count) * smallest <= left;
}

// Sizes of the smallest binary records: a parameter's name and type; an
// entry's class, name and count.
constexpr long kParameterSize = 64 + 4;
constexpr long kEntrySize = 4 + 64 + 4;

// A fixed-width text field: the text padded with zeros to the width.
void writeName(FileStream stream, char kind, const char* name, long width)
{
    std::string field(static_cast<size_t>(width), '\0');
    if (name != nullptr) field.replace(0, strnlen(name, static_cast<size_t>(width) - 1), name, strnlen(name, static_cast<size_t>(width) - 1));
    FILEIO_write_string(stream, kind, field.c_str(), width);
}

void readName(FileStream stream, char kind, char* buffer, long width)
{
    char text[513] = {};
    FILEIO_read_string(stream, kind, text, width);
    text[width < 512 ? width : 512] = '\0';
    copyCut(buffer, static_cast<size_t>(width), text);
}

bool damaged(FileStream stream) { return std::feof(stream) || std::ferror(stream); }

}  // namespace

short qozShaderParameter::Write(FileStream stream, char kind) const
{
    if (stream == nullptr) return 0;
    FILEIO_write_start(stream, kind, "qozShaderParameter");
    writeName(stream, kind, m_name, 64);
    FILEIO_write_int(stream, kind, static_cast<int>(m_type));
    const auto whole = [](const Data& d) { return d.present ? d.whole : 0; };
    switch (m_type) {
    case engine::kInt32:
    case engine::kUInt32:
    case engine::kEnum:
        FILEIO_write_int(stream, kind, m_value.whole);
        FILEIO_write_int(stream, kind, whole(m_minimum));
        FILEIO_write_int(stream, kind, whole(m_maximum));
        break;
    case engine::kSFloat:
        FILEIO_write_float(stream, kind, m_value.single);
        FILEIO_write_float(stream, kind, m_minimum.present ? m_minimum.single : 0.0f);
        FILEIO_write_float(stream, kind, m_maximum.present ? m_maximum.single : 0.0f);
        break;
    case engine::kDFloat:
        FILEIO_write_double(stream, kind, m_value.real);
        FILEIO_write_double(stream, kind, m_minimum.present ? m_minimum.real : 0.0);
        FILEIO_write_double(stream, kind, m_maximum.present ? m_maximum.real : 0.0);
        break;
    case engine::kBoolean: FILEIO_write_char(stream, kind, m_value.flag != 0 ? 1 : 0); break;
    case engine::kColor: RGB8_Write(m_value.colour, stream, kind); break;
    case engine::kVector:
    case engine::kPoint:
        for (const Data* d : {&m_value, &m_minimum, &m_maximum}) {
            const Pt3D p = d->present ? d->points[0] : Pt3D();
            FILEIO_write_float(stream, kind, static_cast<float>(p.x));
            FILEIO_write_float(stream, kind, static_cast<float>(p.y));
            FILEIO_write_float(stream, kind, static_cast<float>(p.z));
        }
        break;
    case engine::kString: writeName(stream, kind, m_value.text.c_str(), 512); break;
    case engine::kBitField: FILEIO_write_int(stream, kind, m_value.whole); break;
    case engine::kBounds:
        // Six doubles, the low corner then the high one, so that bounds
        // travel with the rest of the shader.
        for (const Pt3D& p : m_value.points) {
            FILEIO_write_double(stream, kind, p.x);
            FILEIO_write_double(stream, kind, p.y);
            FILEIO_write_double(stream, kind, p.z);
        }
        break;
    case engine::kShader:
        FILEIO_write_int(stream, kind, m_value.info != nullptr ? static_cast<int>(m_value.info->GetClassId()) : 0);
        writeName(stream, kind, m_value.info != nullptr ? m_value.info->GetTypeName() : "", 64);
        break;
    default: break;
    }
    FILEIO_write_end(stream, kind);
    return 1;
}

short qozShaderParameter::Read(FileStream stream, char kind)
{
    if (stream == nullptr) return 0;
    _Clean();
    FILEIO_read_start(stream, kind);
    readName(stream, kind, m_name, 64);
    const unsigned int type = static_cast<unsigned int>(FILEIO_read_int(stream, kind));
    switch (type) {
    case engine::kInt32:
    case engine::kUInt32:
    case engine::kEnum: {
        const int32_t v = FILEIO_read_int(stream, kind);
        const int32_t lo = FILEIO_read_int(stream, kind);
        const int32_t hi = FILEIO_read_int(stream, kind);
        SetValue(&v, type, &lo, &hi);
        break;
    }
    case engine::kSFloat: {
        const float v = FILEIO_read_float(stream, kind);
        const float lo = FILEIO_read_float(stream, kind);
        const float hi = FILEIO_read_float(stream, kind);
        SetValue(&v, type, &lo, &hi);
        break;
    }
    case engine::kDFloat: {
        const double v = FILEIO_read_double(stream, kind);
        const double lo = FILEIO_read_double(stream, kind);
        const double hi = FILEIO_read_double(stream, kind);
        SetValue(&v, type, &lo, &hi);
        break;
    }
    case engine::kBoolean: {
        const short v = FILEIO_read_char(stream, kind) != 0 ? 1 : 0;
        SetValue(&v, type, nullptr, nullptr);
        break;
    }
    case engine::kColor: {
        RGB8 v;
        RGB8_Read(v, stream, kind);
        SetValue(&v, type, nullptr, nullptr);
        break;
    }
    case engine::kVector:
    case engine::kPoint: {
        Pt3D p[3];
        for (Pt3D& q : p) {
            q.x = FILEIO_read_float(stream, kind);
            q.y = FILEIO_read_float(stream, kind);
            q.z = FILEIO_read_float(stream, kind);
        }
        SetValue(&p[0], type, &p[1], &p[2]);
        break;
    }
    case engine::kString: {
        char text[512];
        readName(stream, kind, text, 512);
        SetValue(text, type, nullptr, nullptr);
        break;
    }
    case engine::kBitField: {
        const int32_t v = FILEIO_read_int(stream, kind);
        SetValue(&v, type, nullptr, nullptr);
        break;
    }
    case engine::kBounds: {
        Pt3D corners[2];
        for (Pt3D& p : corners) {
            p.x = FILEIO_read_double(stream, kind);
            p.y = FILEIO_read_double(stream, kind);
            p.z = FILEIO_read_double(stream, kind);
        }
        SetValue(corners, type, nullptr, nullptr);
        break;
    }
    case engine::kShader: {
        qozShaderInfo nested;
        nested.m_classId = static_cast<unsigned int>(FILEIO_read_int(stream, kind));
        readName(stream, kind, nested.m_prototype, 64);
        SetValue(&nested, type, nullptr, nullptr);
        break;
    }
    default: m_type = type; break;
    }
    FILEIO_read_end(stream, kind);
    return 1;
}

short qozShaderInfo::Write(FileStream stream, char kind) const
{
    if (stream == nullptr) return 0;
    FILEIO_write_start(stream, kind, "qozShaderInfo");
    FILEIO_write_int(stream, kind, static_cast<int>(m_classId));
    writeName(stream, kind, m_prototype, 64);
    FILEIO_write_int(stream, kind, static_cast<int>(m_params.size()));
    for (const qozShaderParameter& p : m_params) p.Write(stream, kind);
    FILEIO_write_end(stream, kind);
    return 1;
}

short qozShaderInfo::Read(FileStream stream, char kind)
{
    if (stream == nullptr) return 0;
    FILEIO_read_start(stream, kind);
    m_classId = static_cast<unsigned int>(FILEIO_read_int(stream, kind));
    readName(stream, kind, m_prototype, 64);
    const int count = FILEIO_read_int(stream, kind);
    if (damaged(stream) || !countFits(stream, kind, count, kParameterSize)) return 0;
    std::vector<qozShaderParameter> read(static_cast<size_t>(count));
    for (qozShaderParameter& p : read)
        if (!p.Read(stream, kind) || damaged(stream)) return 0;
    FILEIO_read_end(stream, kind);
    for (qozShaderParameter& p : read) m_params.push_back(std::move(p));
    return 1;
}

void qozShaderInfo::ResolveNested(const qozShaderMgr& catalogue, int depth)
{
    for (qozShaderParameter& p : m_params) {
        if (p.GetType() != engine::kShader || p.GetValue() == nullptr) continue;
        const auto* nested = static_cast<const qozShaderInfo*>(p.GetValue());
        const qozShaderInfo* entry = catalogue.Find(nested->GetClassId(), nested->GetTypeName());
        if (entry == nullptr || entry == this || depth >= kMaxBuildDepth) continue;
        qozShaderInfo resolved(*entry);
        resolved.ResolveNested(catalogue, depth + 1);
        p.SetValue(&resolved);
    }
}

short qozShaderMgr::Write(FileStream stream, char kind) const
{
    if (stream == nullptr) return 0;
    FILEIO_write_start(stream, kind, "qozShaderMgr");
    FILEIO_write_int(stream, kind, static_cast<int>(m_entries.size()));
    for (const auto& entry : m_entries) entry->Write(stream, kind);
    FILEIO_write_end(stream, kind);
    return 1;
}

short qozShaderMgr::Read(FileStream stream, char kind)
{
    if (stream == nullptr) return 0;
    FILEIO_read_start(stream, kind);
    const int count = FILEIO_read_int(stream, kind);
    if (damaged(stream) || !countFits(stream, kind, count, kEntrySize)) {
        SHADER_LogError("qozShaderMgr.Read: damaged catalogue record");
        return 0;
    }
    std::vector<std::unique_ptr<qozShaderInfo>> read;
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<qozShaderInfo>();
        if (!entry->Read(stream, kind)) {
            SHADER_LogError("qozShaderMgr.Read: damaged catalogue record");
            return 0;
        }
        read.push_back(std::move(entry));
    }
    FILEIO_read_end(stream, kind);
    for (auto& entry : read) m_entries.push_back(std::move(entry));
    // Nested entries name prototypes that may come later in the record: they
    // are resolved once the whole catalogue is in, without asking anyone.
    for (auto& entry : m_entries) entry->ResolveNested(*this);
    return 1;
}

// --- Debug dump -------------------------------------------------------------------

void qozShader::_DebugDumpArgsToMsgLog(const char* caption) { _DebugDumpShaderArgs(this, caption); }

void _DebugDumpShaderArgs(qozShader* shader, const char* caption)
{
    if (shader == nullptr) return;
    char name[64];
    if (!shader->FirstArg(name, sizeof name)) return;
    if (caption != nullptr) SHADER_LogDebug(caption);
    char prototype[64] = {};
    shader->GetClassId(prototype, sizeof prototype);
    char line[700];
    std::snprintf(line, sizeof line, "BEG_DUMP: %s", prototype);
    SHADER_LogDebug(line);
    do {
        unsigned int type = 0;
        shader->GetArgType(name, type);
        bool read = true;
        switch (type) {
        case engine::kInt32: {
            int v = 0;
            read = shader->GetArg(name, v);
            std::snprintf(line, sizeof line, "  %s INT32 %ld", name, static_cast<long>(v));
            break;
        }
        case engine::kUInt32: {
            unsigned int v = 0;
            read = shader->GetArg(name, v);
            std::snprintf(line, sizeof line, "  %s UINT32 %lu", name, static_cast<unsigned long>(v));
            break;
        }
        case engine::kSFloat: {
            float v = 0;
            read = shader->GetArg(name, v);
            std::snprintf(line, sizeof line, "  %s SFLOAT %f", name, v);
            break;
        }
        case engine::kDFloat: {
            double v = 0;
            read = shader->GetArg(name, v);
            std::snprintf(line, sizeof line, " %s DFLOAT %lf", name, v);
            break;
        }
        case engine::kEnum: {
            unsigned int v = 0;
            read = shader->GetEnum(name, v);
            std::snprintf(line, sizeof line, "  %s ENUM %lu", name, static_cast<unsigned long>(v));
            break;
        }
        case engine::kBoolean: {
            short v = 0;
            read = shader->GetBool(name, v);
            std::snprintf(line, sizeof line, "  %s BOOL %s", name, v ? "TRUE" : "FALSE");
            break;
        }
        case engine::kColor: {
            RGB8 v;
            read = shader->GetArg(name, v);
            std::snprintf(line, sizeof line, "  %s RGB(%d, %d, %d)", name, v.red, v.green, v.blue);
            break;
        }
        case engine::kBitField: {
            unsigned int v = 0;
            read = shader->GetBitField(name, v);
            std::snprintf(line, sizeof line, "  %s BITFIELD 0x%08lX", name, static_cast<unsigned long>(v));
            break;
        }
        case engine::kPoint:
        case engine::kVector: {
            Pt3D v;
            read = type == engine::kPoint ? shader->GetPt3D(name, v) : shader->GetVector(name, v);
            std::snprintf(line, sizeof line, "  %s %s(%lf,%lf,%lf)", name, type == engine::kPoint ? "POINT" : "VECTOR",
                          v.x, v.y, v.z);
            break;
        }
        case engine::kString: {
            char v[512] = {};
            read = shader->GetArg(name, v, sizeof v);
            std::snprintf(line, sizeof line, "  %s STRING '%s'", name, v);
            break;
        }
        case engine::kPointer: std::snprintf(line, sizeof line, "  %s POINTER", name); break;
        case engine::kShader: std::snprintf(line, sizeof line, "  %s SHADER", name); break;
        default: std::snprintf(line, sizeof line, "%s UNKNOWN %lu", name, static_cast<unsigned long>(type)); break;
        }
        if (read) SHADER_LogDebug(line);
    } while (shader->NextArg(name, sizeof name));
    SHADER_LogDebug("END_DUMP");
}
