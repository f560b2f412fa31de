/*
 * Both hook slots lead to one function, which narrows the layer tree through the optional
 * layer-page hook and then runs the dialog.
 */
#include "tools/entities/change_layer_command.h"

#include "display/window_hooks.h"
#include "entities/core/change_layer_dialog.h"
#include "ui/system_dialogs.h"

bool CHANGELAYER_Ask(const char* title, uint16_t* layer)
{
    // Without the layer page the whole tree of user layers is offered.
    ChangeLayerScope scope;
    // Locals, so that a page hook that returns false leaves the scope's defaults alone, whatever
    // it wrote.
    unsigned short root = 0;
    unsigned filter = LAYER_TypeUser;
    if (WINDOW_Hooks().layerPage != nullptr && WINDOW_Hooks().layerPage(&root, &filter)) {
        scope.root = root;
        scope.filter = filter;
    }
    return DLG_LayerChange(title, layer, scope);
}

void CHANGELAYER_InstallHooks()
{
    LAYER_Hooks().chooseLayer = CHANGELAYER_Ask;
    SYSDLG_Hooks().layerChange = [](const char* title, short* layer) -> short {
        if (layer == nullptr) return 0;
        // Ids above 32767 arrive negative: -25536 becomes 40000 here. A cancel leaves the caller's
        // value unchanged.
        auto id = static_cast<uint16_t>(*layer);
        if (!CHANGELAYER_Ask(title, &id)) return 0;
        *layer = static_cast<short>(id);
        return 1;
    };
}
