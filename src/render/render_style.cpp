// The render style read from and written to a style file.
#include "render/render_style.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "render/shader_storage.h"
#include "render_engine/render_engine.h"

const char* const qozRenderStyle::_SectSettings = "Settings";
const char* const qozRenderStyle::_SectDefSettings = "Default";
const char* const qozRenderStyle::_SectSysDefined = "SysDefined";

namespace {

const char* sectionOf(short settings)
{
    return settings != 0 ? qozRenderStyle::_SectSettings : qozRenderStyle::_SectDefSettings;
}

// A colour component as a fraction that the colour reader takes back as
// the same value: at most 1, and with the digits of a float.
std::string fraction(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(std::clamp(v, 0.0f, 1.0f)));
    return text;
}

bool under(const std::string& path, const std::string& folder)
{
    if (folder.empty()) return false;
    std::string f = folder;
    if (f.back() != '/') f += '/';
    return path.compare(0, f.size(), f) == 0;
}

}  // namespace

qozRenderStyle::qozRenderStyle(IniFile& ini) : m_specFileName(ini.GetFileName())
{
    char cls[64] = {};
    char type[64] = {};
    ini.GetStr(_SectSettings, SHADER_EntryClass, "", cls, sizeof cls);
    ini.GetStr(_SectSettings, SHADER_EntryType, "", type, sizeof type);
    if (qozShader::GetClassNameId(cls) == SHADER_RenderStyle && type[0] != '\0') Create(type);
}

qozRenderStyle::qozRenderStyle(const char* type)
{
    if (type != nullptr && type[0] != '\0') Create(type);
}

short qozRenderStyle::LoadShaderArgsIni(IniFile& ini, short settings)
{
    const char* section = sectionOf(settings);
    const short loaded = _LoadShaderArgsIni(ini, section);
    m_sysDefined = ini.GetBool(section, _SectSysDefined, true) ? 1 : 0;
    return loaded;
}

short qozRenderStyle::StoreShaderArgsIni(IniFile& ini, short settings) const
{
    if (REN_IsReadOnlyLocation(ini.GetFileName())) {
        Log::Context context("qozRenderStyle");
        context.Warning(ini.GetFileName() + " is an installed style file; not written");
        return 0;
    }
    const char* section = sectionOf(settings);
    const short stored = _StoreShaderArgsIni(ini, section);
    if (stored != 0) {
        // The shader layer writes colours as bytes, and a byte of 1 or a
        // rounding of the float would not come back as it was.
        auto& self = const_cast<qozRenderStyle&>(*this);
        char name[64];
        for (short more = self.FirstArg(name, sizeof name); more; more = self.NextArg(name, sizeof name)) {
            unsigned type = 0;
            RGBFloat c{};
            if (!GetArgType(name, type) || type != engine::kColor || !GetArg(name, c)) continue;
            ini.PutStr(section, name, (fraction(c.red) + "," + fraction(c.green) + "," + fraction(c.blue)).c_str());
        }
    }
    ini.PutBool(section, _SectSysDefined, m_sysDefined != 0);
    return stored;
}

bool REN_IsReadOnlyLocation(const std::string& path)
{
    return under(path, _QueryAppFolderPath(-1)) || under(path, _GetAllUsersDirectory()) ||
           under(path, _GetNetworkDirectory());
}
