// The render style read from a style file.
#include "render/render_style.h"

#include "base/ini_file.h"

namespace {

constexpr const char* kStyleSection = "Settings";

}  // namespace

qozRenderStyle::qozRenderStyle(IniFile& ini)
{
    char cls[64] = {};
    char type[64] = {};
    ini.GetStr(kStyleSection, "Class", "", cls, sizeof cls);
    ini.GetStr(kStyleSection, "Type", "", type, sizeof type);
    if (qozShader::GetClassNameId(cls) == SHADER_RenderStyle && type[0] != '\0') Create(type);
}
