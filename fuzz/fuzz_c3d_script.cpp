// Runs arbitrary bytes as a command script over a scratch document, then
// finishes the script and frees the part it may have made.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/command_scripts.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    static const bool installed = [] {
        CURVE_InstallHooks();
        SURF_InstallHooks();
        SOLIDS_InstallHooks();
        return true;
    }();
    (void)installed;
    ENT_Hooks().alertNote = [](const char*, const char*) {};
    EntListClass list;
    thelist = &list;
    InitTest();
    CMSC3dFile script;
    script.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    EntData* part = nullptr;
    if (CleanUpTest("part", &part) >= 0) delete part;
    list.FreeList(1);
    thelist = nullptr;
    return 0;
}
