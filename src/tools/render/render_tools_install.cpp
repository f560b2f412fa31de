/*
 * Hands function pointers and the address of gLightCreateSolid to the palette, option-store and
 * menu tables, through which their owners reach the render tools.
 */
#include "tools/render/render_tools_install.h"

#include "base/last_tool_options.h"
#include "commands/menus_more.h"
#include "commands/palette.h"
#include "tools/render/ambient_light.h"
#include "tools/render/light_tools.h"

void RENDERTOOLS_InstallHooks()
{
    POPUP_SetBuilder(
        "LIGHTUIO", [] { LIGHTUIO_Init(1); }, LIGHTUIO_Forget);
    STORE_Bind("gLightCreateSolid", &gLightCreateSolid);
    MENU_CallbackHooks().ambientLightSettings = LIGHTUIO_MenuAmbLightSettingsCB;
}
