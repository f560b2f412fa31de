// The solid tools' place in the program.
#include "tools/solids/solid_tools_install.h"

#include <memory>

#include "commands/palette.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "tools/entities/selection_menus.h"
#include "tools/solids/boolean_tools.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/chamfer_tools.h"
#include "tools/solids/deform_tools.h"
#include "tools/solids/fillet_tools.h"
#include "tools/solids/local_face_tools.h"
#include "tools/solids/assembly_tools.h"
#include "tools/solids/palette_tools.h"
#include "tools/solids/primitive_tools.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/solid_palettes.h"
#include "tools/solids/stitch_options_dialog.h"
#include "tools/solids/warp_tools.h"
#include "ui/screen_dumps.h"

void SOLIDTOOLS_InstallHooks()
{
    // The lambda only drops the number SOLID_MenuCreate returns. The builder goes in together with
    // the function that forgets the palettes, so the pointers are not used after the clean-up has
    // deleted them.
    POPUP_SetBuilder("SOLID", [] { SOLID_MenuCreate(); }, SOLID_ForgetMenus);
    POPUP_SetBuilder("ASSEMBLY", ASSEMBLY_menu, ASSEMBLY_ForgetMenu);
    // The primitive tools' methods and the skin chooser's form outlive the
    // run; a selected solid loads the QuickBar of the feature that made it.
    PRIMTOOLS_BindMethods();
    SOLIDTOOLS_BindPaletteOptions();
    HOLETOOLS_BindOptions();
    BOOLTOOLS_BindOptions();
    FILLETTOOLS_BindOptions();
    CHAMFERTOOLS_BindOptions();
    WARPTOOLS_BindOptions();
    FACETOOLS_BindOptions();
    DEFORMTOOLS_BindOptions();
    SOLIDCRV_BindOptions();
    // Stores the function itself, so the selection menus can call the solid tools without naming
    // them.
    SELMENU_Hooks().solidQuickbar = SOLIDUIO_Quickbar;
    // The lambda makes a new dialog on each call and hands its ownership to the caller.
    // Registering builds no dialog here.
    DEV_RegisterScreenDumpDialog("qozStitchOptsDlgC", []() -> std::unique_ptr<qozDialog> {
        auto dialog = std::make_unique<qozStitchOptsDlgC>(0, 1);
        // Fixed numbers, not the remembered values, so the dumped dialog does not depend on what
        // the user typed last.
        dialog->SetMaxStitchGapSize(0.1);
        dialog->SetMaxHealGapSize(0.1);
        dialog->SetUseTolerantEdges(1);
        dialog->SetVolumeCheck(1);
        return dialog;
    });
    DEV_RegisterScreenDumpDialog("qozAdvBlendOptsDlgC",
                                 []() -> std::unique_ptr<qozDialog> { return std::make_unique<qozAdvBlendOptsDlgC>(0, 0, 1); });
    DEV_RegisterScreenDumpDialog("qozAdvSkinOptsDlgC", []() -> std::unique_ptr<qozDialog> {
        auto dialog = std::make_unique<qozAdvSkinOptsDlgC>(0, 0, 1);
        // Draft is switched on with two different angles, so that the dump shows both fields
        // filled and a start can be told from an end.
        dialog->m_UseDraft = 1;
        dialog->m_DraftStart = 5;
        dialog->m_DraftEnd = -5;
        return dialog;
    });
}
