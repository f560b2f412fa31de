#include "tools/entities/tools_entities_install.h"

#include "entities/core/pen_styles_dialog.h"
#include "tools/entities/change_layer_command.h"
#include "tools/entities/modify_tool.h"
#include "tools/entities/pen_commands.h"
#include "tools/entities/plane_commands.h"
#include "tools/selection/selection_tool.h"

void TOOLSENT_InstallHooks()
{
    ENTSEL_SelectionToolHooks().modify = ENTLIST_Modify;
    PLANECMD_InstallHooks();
    CHANGELAYER_InstallHooks();
    PEN_InstallHooks();
}
