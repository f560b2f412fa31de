// The role shaders' own behaviour: the colour shader's entity colour link,
// the light's shadows and shadow edges, the texture space's placement.
#include "render/role_shaders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ini_file.h"
#include "base/log.h"
#include "base/msglog.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"

namespace {

constexpr const char* kColourContext = "photorender/qozshadercolor";

// Keeps at most length - 1 characters and always terminates, so a 40-character text in a 32-byte
// buffer keeps its first 31. Null text becomes an empty string.
void copyCut(char* buffer, size_t length, const char* text)
{
    if (buffer == nullptr || length == 0) return;
    const char* from = text != nullptr ? text : "";
    const size_t n = strnlen(from, length - 1);
    std::memmove(buffer, from, n);
    buffer[n] = '\0';
}

// Limits a link factor to 0..1, so 2.5 becomes 1 and -0.5 becomes 0.
double clampFactor(double f) { return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f); }

// The shadow edge defaults, changed only by a fix-up file that asks for it.
struct ShadowEdges {
    int resolution = 512;
    double softness = 4.0;
    int quality = 15;
    double tolerance = 0.0;
};

// One instance shared by every light in the process. The preset form of SetShadowEdges writes
// fix-up values into it, and they stay until _ResetShadowEdgeDefaults.
ShadowEdges& shadowEdges()
{
    static ShadowEdges defaults;
    return defaults;
}

}  // namespace

// --- Colour ---------------------------------------------------------------------

short qozShaderColor::SetUseEntityColor(short on)
{
    const short previous = m_useEntityColour;
    m_useEntityColour = on;
    return previous;
}

// Maps 0..255 to 0..1, so 51 becomes 0.2, then leaves the entity colour check and the links to the
// floating-point overload.
short qozShaderColor::SetColor(const RGB8& colour, short force)
{
    RGBFloat c;
    c.red = colour.red / 255.0;
    c.green = colour.green / 255.0;
    c.blue = colour.blue / 255.0;
    return SetColor(c, force);
}

// Tries the linked arguments first and falls back to the plain "colour" argument when they do not
// settle the result.
short qozShaderColor::SetColor(const RGBFloat& colour, short force)
{
    if (!m_useEntityColour && !force) return 0;
    Log::Context context(kColourContext);
    // Returns 0 for an unnamed link, otherwise the result of SetArg. The debug message is added
    // only after the argument was set.
    auto linked = [&](const char* name, double factor) -> short {
        if (name[0] == '\0') return 0;
        RGBFloat scaled;
        scaled.red = colour.red * factor;
        scaled.green = colour.green * factor;
        scaled.blue = colour.blue * factor;
        const short done = SetArg(name, scaled);
        if (done) {
            char text[160];
            std::snprintf(text, sizeof text, "'%s' * %lf ==> RGB(%d,%d,%d)", name, factor,
                          static_cast<int>(scaled.red * 255), static_cast<int>(scaled.green * 255),
                          static_cast<int>(scaled.blue * 255));
            MSGLOG_AddDebugMsg(text, nullptr, -1);
        }
        return done;
    };
    const short first = linked(m_arg1, m_factor1);
    const short second = linked(m_arg2, m_factor2);
    const bool anyLinked = m_arg1[0] != '\0' || m_arg2[0] != '\0';
    // Both links are attempted before the result is judged. A named second link decides alone: if
    // it fails, "colour" is tried even though the first link succeeded.
    const short deciding = m_arg2[0] != '\0' ? second : first;
    if (anyLinked && deciding) return deciding;
    if (!ArgIsType("colour", 7)) {
        context.Info("Shader Color Arg Not Found");
        return 0;
    }
    const short done = SetArg("colour", colour);
    if (!done) context.Warning("SetColor.SetArg() failed");
    return done;
}

// Reads the entity colour link first, then hands the same section to the general argument loader,
// whose result is returned.
short qozShaderColor::LoadShaderArgsIni(IniFile& ini, const char* section)
{
    if (section == nullptr) section = GetClassIdName();
    m_useEntityColour = ini.GetBool(section, "UseEntityColor", true) ? 1 : 0;
    if (m_useEntityColour) {
        struct Link {
            const char* nameKey;
            const char* factorKey;
            char* name;
            double* factor;
        } links[] = {{"ObjColorArg1", "ObjColorArg1Mult", m_arg1, &m_factor1},
                     {"ObjColorArg2", "ObjColorArg2Mult", m_arg2, &m_factor2}};
        for (const Link& l : links) {
            char name[32];
            ini.GetStr(section, l.nameKey, "", name, sizeof name);
            // A link without a name in the section is skipped together with its factor, so the
            // link the object already holds stays in force.
            if (name[0] == '\0') continue;
            // The 32 must match the size of m_arg1 and m_arg2, because sizeof on the pointer
            // l.name would not give the array size.
            copyCut(l.name, 32, name);
            *l.factor = clampFactor(ini.GetDFLOAT(section, l.factorKey, 1.0));
        }
    }
    return _LoadShaderArgsIni(ini, section);
}

// The general arguments are stored first; if that fails, none of the link keys are written.
short qozShaderColor::StoreShaderArgsIni(IniFile& ini, const char* section) const
{
    if (section == nullptr) section = GetClassIdName();
    const short stored = _StoreShaderArgsIni(ini, section);
    if (!stored) return stored;
    // An empty value reads as the default, which is true.
    if (m_useEntityColour == 1) ini.PutStr(section, "UseEntityColor", "");
    else ini.PutBool(section, "UseEntityColor", m_useEntityColour != 0);
    // With the entity colour off, the link keys already in the section are left untouched.
    if (m_useEntityColour == 0) return stored;
    struct Link {
        const char* nameKey;
        const char* factorKey;
        const char* name;
        double factor;
    } links[] = {{"ObjColorArg1", "ObjColorArg1Mult", m_arg1, m_factor1},
                 {"ObjColorArg2", "ObjColorArg2Mult", m_arg2, m_factor2}};
    for (const Link& l : links) {
        if (l.name[0] != '\0') {
            ini.PutStr(section, l.nameKey, l.name);
            ini.PutDFLOAT(section, l.factorKey, l.factor);
        } else {
            // An unset link blanks both keys, so a name from an earlier store does not come back
            // on the next load.
            ini.PutStr(section, l.nameKey, "");
            ini.PutStr(section, l.factorKey, "");
        }
    }
    return stored;
}

// Runs the full load on the prototype's section, so ordinary shader arguments there are applied
// too. A section without "UseEntityColor" switches the entity colour on. Without a class id
// nothing changes.
void qozShaderColor::UpdateObjColorArgs()
{
    char prototype[64] = {};
    if (GetClassId(prototype, sizeof prototype) == 0) return;
    IniFile fix(SHADER_FixFilePath(), false);
    const std::string section = std::string("Color.") + prototype;
    LoadShaderArgsIni(fix, section.c_str());
}

// Record order: version 1, the flag, both name and factor pairs only when the flag is set, then
// the shader record. Read must follow the same order, or the stream position drifts.
short qozShaderColor::Write(FileStream stream, char kind) const
{
    FILEIO_write_short(stream, kind, 1);
    FILEIO_write_char(stream, kind, m_useEntityColour ? 1 : 0);
    if (m_useEntityColour) {
        _WriteNStr(m_arg1, stream, kind);
        FILEIO_write_double(stream, kind, m_factor1);
        _WriteNStr(m_arg2, stream, kind);
        FILEIO_write_double(stream, kind, m_factor2);
    }
    return _Write(stream, kind);
}

short qozShaderColor::Read(FileStream stream, char kind)
{
    // The role's fields are read only for version 1. With any other value they keep their contents
    // and the shader record is read next.
    if (FILEIO_read_short(stream, kind) == 1) {
        m_useEntityColour = FILEIO_read_char(stream, kind) != 0 ? 1 : 0;
        if (m_useEntityColour) {
            _ReadNStr(m_arg1, sizeof m_arg1, stream, kind);
            m_factor1 = FILEIO_read_double(stream, kind);
            _ReadNStr(m_arg2, sizeof m_arg2, stream, kind);
            m_factor2 = FILEIO_read_double(stream, kind);
        }
    }
    return _Read(stream, kind);
}

// --- Reflectance ------------------------------------------------------------------

short qozShaderRefl::LoadShaderArgsIni(IniFile& ini, const char* section)
{
    // Set before loading so that a value in the section overrides it.
    SetArg("ambient factor", 1.0f);
    return qozRoleShader::LoadShaderArgsIni(ini, section);
}

// --- Light ------------------------------------------------------------------------

qozShaderLight::qozShaderLight(const char* prototype) : qozRoleShader(prototype)
{
    // The match is exact and case-sensitive. A null prototype counts as not ambient.
    m_notAmbient = prototype != nullptr && std::strcmp(prototype, "ambient") == 0 ? 0 : 1;
    if (!m_notAmbient) {
        m_shadows = 0;
        return;
    }
    // Hard edges are the starting state. The shadow flag is then taken from the shader's own
    // argument rather than assumed.
    SetShadowEdges(SHADOW_Hard);
    readShadows();
}

// The shadow flag is read back from the newly copied shader, whereas assignment copies the flag
// from the other object.
qozShaderLight::qozShaderLight(const qozShaderLight& other) : qozRoleShader(other), m_notAmbient(other.m_notAmbient)
{
    readShadows();
}

qozShaderLight& qozShaderLight::operator=(const qozShaderLight& other)
{
    if (this != &other) {
        qozShader::operator=(other);
        m_notAmbient = other.m_notAmbient;
        m_shadows = other.m_shadows;
    }
    return *this;
}

// The shadow is released here because this body runs before the base class destructor, while the
// shader pointer can still be used.
qozShaderLight::~qozShaderLight()
{
    if (GetShPtr() != nullptr && QryDestroyShOnDestruct())
        engine::lightDestroyShadow(static_cast<engine::Shader*>(GetShPtr()));
}

// Refreshes the cached m_shadows from the "shadows" argument; a shader without that argument
// counts as having shadows off.
void qozShaderLight::readShadows()
{
    short on = 0;
    m_shadows = GetBool("shadows", on) ? on : 0;
}

short qozShaderLight::SetColor(const RGB8& colour)
{
    RGBFloat c;
    c.red = colour.red / 255.0;
    c.green = colour.green / 255.0;
    c.blue = colour.blue / 255.0;
    return SetArg("colour", c);
}

// The cached flag takes the requested value whatever SetBool returns; the return value tells
// whether the argument was set.
short qozShaderLight::EnableShadows(short on)
{
    m_shadows = on;
    return SetBool("shadows", on);
}

// Resolution 0 selects shadow type 2 and ends there, leaving softness, quality and tolerance
// untouched. Any other resolution selects type 1 and sets all three. The first failure stops the
// sequence, and arguments set before it remain set.
short qozShaderLight::SetShadowEdges(int resolution, double softness, int quality, double tolerance)
{
    if (GetShPtr() == nullptr) return 0;
    if (!SetArg("shadow resolution", resolution)) return 0;
    if (!SetEnum("shadow type", resolution == 0 ? 2u : 1u)) return 0;
    if (resolution == 0) return 1;
    return SetArg("shadow softness", softness) && SetArg("shadow quality", quality) &&
                   SetArg("shadow tolerance", tolerance)
               ? 1
               : 0;
}

short qozShaderLight::SetShadowEdges(_EnumShadowEdges preset)
{
    if (GetShPtr() == nullptr) return 0;
    ShadowEdges& d = shadowEdges();
    IniFile fix(SHADER_FixFilePath(), false);
    if (fix.GetBool("ShadowEdgeDefaults", "UseIniDefaults", false)) {
        // The current value serves as the fallback, so a missing key keeps what is already in the
        // shared defaults.
        d.resolution = fix.GetINT32("ShadowEdgeDefaults", "Resolution", d.resolution);
        d.softness = fix.GetDFLOAT("ShadowEdgeDefaults", "MaxSoftness", d.softness);
        d.quality = fix.GetINT32("ShadowEdgeDefaults", "Quality", d.quality);
        d.tolerance = fix.GetDFLOAT("ShadowEdgeDefaults", "Tolerance", d.tolerance);
    }
    switch (preset) {
    // The presets scale only the softness: with the built-in 4.0 they give about 1.33, 2.67 and
    // 4.0.
    case SHADOW_Third: return SetShadowEdges(d.resolution, d.softness / 3.0, d.quality, d.tolerance);
    case SHADOW_TwoThirds: return SetShadowEdges(d.resolution, d.softness * 2.0 / 3.0, d.quality, d.tolerance);
    case SHADOW_Full: return SetShadowEdges(d.resolution, d.softness, d.quality, d.tolerance);
    // SHADOW_Hard and unknown values land here. Because the resolution is 0, the other three
    // numbers are never applied.
    default: return SetShadowEdges(0, 1.0, 4, 0.0);
    }
}

// Reports the shared values as they stand, without reading the fix-up file itself.
void qozShaderLight::ShadowEdgeDefaults(int& resolution, double& softness, int& quality, double& tolerance)
{
    const ShadowEdges& d = shadowEdges();
    resolution = d.resolution;
    softness = d.softness;
    quality = d.quality;
    tolerance = d.tolerance;
}

void qozShaderLight::_ResetShadowEdgeDefaults() { shadowEdges() = ShadowEdges(); }

short qozShaderLight::LoadShaderArgsIni(IniFile& ini, const char* section)
{
    const short loaded = qozRoleShader::LoadShaderArgsIni(ini, section);
    // Loading may have changed the "shadows" argument, so the cached flag is refreshed afterwards.
    readShadows();
    return loaded;
}

short qozShaderLight::Write(FileStream stream, char kind) const
{
    FILEIO_write_short(stream, kind, 1);
    FILEIO_write_char(stream, kind, m_shadows ? 1 : 0);
    return _Write(stream, kind);
}

short qozShaderLight::Read(FileStream stream, char kind)
{
    if (FILEIO_read_short(stream, kind) == 1) m_shadows = FILEIO_read_char(stream, kind) != 0 ? 1 : 0;
    return _Read(stream, kind);
}

// --- Texture space -----------------------------------------------------------------

namespace {

// Each value is the character sum that _GetTypeId computes for a prototype name: "uv" gives 117 +
// 118 = 235.
enum Kind { kUv = 235, kXPlane = 680, kYPlane = 681, kZPlane = 682, kAutoAxis = 910, kSpherical = 955,
            kCylindrical = 1166, kArbitraryPlane = 1536 };

bool isAxisKind(int k) { return k == kXPlane || k == kYPlane || k == kZPlane || k == kAutoAxis; }

}  // namespace

int qozShaderTxSpace::_GetTypeId(const char* name) const
{
    char own[64] = {};
    if (name == nullptr) {
        // A shader without a class id yields 0, which matches no Kind, so the placement setters
        // return 0.
        if (GetClassId(own, sizeof own) == 0) return 0;
        name = own;
    }
    int sum = 0;
    // The signed cast gives the same sum whether plain char is signed or not on the platform.
    // Character order does not matter, so a new prototype name must not share a sum with an
    // existing kind.
    for (const char* c = name; *c != '\0'; ++c) sum += static_cast<signed char>(*c);
    return sum;
}

short qozShaderTxSpace::SetOrigin(const Pt3D& origin)
{
    const int k = _GetTypeId();
    if (k == kSpherical || k == kCylindrical || k == kArbitraryPlane) return SetPt3D("origin", origin);
    return 0;
}

// An arbitrary plane has no centre argument, so the centre is turned into a unit normal pointing
// from it to the origin. Origin (0,0,5) and centre (0,0,2) give (0,0,1). Call SetOrigin first,
// since the stored origin is used.
short qozShaderTxSpace::SetCenter(const Pt3D& centre)
{
    const int k = _GetTypeId();
    if (k == kSpherical || k == kCylindrical) return SetPt3D("centre point", centre);
    if (k != kArbitraryPlane) return 0;
    Pt3D origin;
    if (!GetPt3D("origin", origin)) return 0;
    Pt3D normal(origin.x - centre.x, origin.y - centre.y, origin.z - centre.z);
    normal.normalize();
    return SetVector("normal vector", normal);
}

short qozShaderTxSpace::SetUpVector(const Pt3D& up)
{
    const int k = _GetTypeId();
    if (k == kSpherical || k == kCylindrical) return SetVector("axis direction", up);
    if (k == kArbitraryPlane) return SetVector("up", up);
    return 0;
}

short qozShaderTxSpace::SetUpScale(double scale)
{
    const int k = _GetTypeId();
    if (k == kUv) return SetArg("u scale", scale);
    // The axis kinds have one scale for both directions, so the later of SetUpScale and
    // SetRightScale wins.
    if (isAxisKind(k)) return SetArg("scale", scale);
    if (k == kSpherical) return SetArg("longitude scale", scale);
    if (k == kCylindrical) return SetArg("scale along axis", scale);
    if (k != kArbitraryPlane) return 0;
    double current = 0.0;
    // For an arbitrary plane "scale" holds the right scale and "aspect ratio" is up divided by
    // right. Scale 2 with an up scale of 6 stores 3; a zero scale is refused because it is the
    // divisor.
    if (!GetArg("scale", current) || current == 0.0) return 0;
    return SetArg("aspect ratio", scale / current);
}

short qozShaderTxSpace::SetRightScale(double scale)
{
    const int k = _GetTypeId();
    if (k == kUv) return SetArg("v scale", scale);
    if (isAxisKind(k)) return SetArg("scale", scale);
    if (k == kSpherical) return SetArg("latitude scale", scale);
    if (k == kCylindrical) return SetArg("scale around axis", scale);
    if (k != kArbitraryPlane || scale == 0.0) return 0;
    double aspect = 0.0, current = 0.0;
    if (!GetArg("aspect ratio", aspect) || !GetArg("scale", current)) return 0;
    // Changing the right scale adjusts the aspect ratio so that the up scale is preserved. From
    // scale 2 and aspect 3, a new scale of 4 gives aspect 1.5, and 4 * 1.5 is still 6. Both old
    // values must be read before either is overwritten.
    return SetArg("scale", scale) && SetArg("aspect ratio", current * aspect / scale) ? 1 : 0;
}
