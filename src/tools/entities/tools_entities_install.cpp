/*
 * Fills hook slots of the lower folders with this folder's functions, directly or through the
 * install functions of its parts, so that lower code can call up into these tools without
 * including them.
 */
#include "tools/entities/tools_entities_install.h"

#include "entities/core/entity_hooks.h"
#include "entities/core/pen_styles_dialog.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "platform/platform_hooks.h"
#include "tools/entities/change_layer_command.h"
#include "tools/entities/clipboard.h"
#include "tools/entities/hiding.h"
#include "tools/entities/modify_tool.h"
#include "tools/entities/pen_commands.h"
#include "tools/entities/plane_commands.h"
#include "tools/entities/selection_menus.h"
#include "tools/selection/selection_tool.h"

void TOOLSENT_InstallHooks()
{
    ENTSEL_SelectionToolHooks().modify = ENTLIST_Modify;
    ENTSEL_SelectionToolHooks().modifyDeepSelect = ENTLIST_ModifyDeepSelect;
    PLANECMD_InstallHooks();
    CHANGELAYER_InstallHooks();
    PEN_InstallHooks();
    // The lambda passes the mode on and drops the short that ENTLIST_SetMenus returns.
    SELECT_Hooks().setMenus = [](short mode) { ENTLIST_SetMenus(mode); };
    INPUT_Hooks().cutSelection = [] { ENTLIST_Cut(0); };

    PlatformHooks& platform = PLATFORM_Hooks();
    // Called on return to the program when the desktop holds a picture: the
    // list goes only when that picture is not the one our copy put there.
    platform.freeClipboardList = CLIPBOARD_Resumed;
    platform.recordClipboardPicture = CLIPBOARD_RecordPicture;
    platform.paintRepaint = CLIPBOARD_PaintRepaint;

    ENT_Hooks().previewColour = [](const EntData* entity, RGB8* colour) {
        unsigned char rgb[3];
        // On false the function leaves before rgb is read, as it has no initial values, and the
        // caller's colour stays as it was.
        if (!BLANK_PreviewColour(entity, rgb)) return false;
        *colour = RGB8{rgb[0], rgb[1], rgb[2]};
        return true;
    };
}
