// Argument ranges and hints of shaders, and the fix-up file they read.
#include "render/shader_ranges.h"

#include "base/app_folders.h"

namespace {

constexpr short kSettingsFolder = 2;
constexpr short kFixFileId = 8;

std::string& fixFileOverride()
{
    static std::string path;
    return path;
}

}  // namespace

std::string SHADER_FixFilePath()
{
    return fixFileOverride().empty() ? FILE_BuildIniFile(kSettingsFolder, kFixFileId) : fixFileOverride();
}

void SHADER_SetFixFilePath(const std::string& path) { fixFileOverride() = path; }
