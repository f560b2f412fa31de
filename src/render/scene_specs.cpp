// The background, foreground and environment-map entries of the render
// library.
#include "render/scene_specs.h"

#include "render/env_map.h"
#include "render/render_utils.h"

namespace {

// The application folder kinds of the three libraries.
constexpr int kBackgroundsFolder = 13;
constexpr int kForegroundsFolder = 14;
constexpr int kEnvMapsFolder = 30;

} // namespace

qozBackgroundSpec::qozBackgroundSpec(const char* path) : qozRenderSpec(kBackgroundsFolder, path, nullptr) {}

short qozBackgroundSpec::Apply(EntData*)
{
    RENU_SetIsDefaultBackground(0);
    return RENU_SetBackground(this, 1) != 0 ? 1 : 0;
}

int qozBackgroundSpec::Apply(SelectClass*, qozRenderSpec*) { return 0; }

qozForegroundSpec::qozForegroundSpec(const char* path) : qozRenderSpec(kForegroundsFolder, path, nullptr) {}

short qozForegroundSpec::Apply(EntData*) { return RENU_SetForeground(this, 1) != 0 ? 1 : 0; }

int qozForegroundSpec::Apply(SelectClass*, qozRenderSpec*) { return 0; }

qozEnvMapSpec::qozEnvMapSpec(const char* path) : qozRenderSpec(kEnvMapsFolder, path, nullptr)
{
    SetPreviewEnvironment(1);
}

short qozEnvMapSpec::Apply(EntData* ent)
{
    if (ent != nullptr) RENU_SetUseEnvironmentMapFlag(ent);
    return RENU_SetLwEnvMap(this, 1) != 0 ? 1 : 0;
}

int qozEnvMapSpec::Apply(SelectClass*, qozRenderSpec*) { return 0; }

short qozEnvMapSpec::InitLwEnvMap(IniFile& file, qozLwEnvMap& map) { return map.LoadEnvMapArgsIni(file); }
