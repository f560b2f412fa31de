// The slots of lower folders that the render folder fills.
#include "render/render_install.h"

#include <memory>

#include "annotation/picture.h"
#include "base/prefs.h"
#include "display/display_lights.h"
#include "display/texture_shading.h"
#include "display/gl_backend.h"
#include "display/view_upcalls.h"
#include "document/document_file.h"
#include "entities/core/entity_hooks.h"
#include "render/decal.h"
#include "render/dialogs/add_material_dlg.h"
#include "render/display_material.h"
#include "render/display_lighting.h"
#include "render/light.h"
#include "render/noise.h"
#include "render/render_file_dialogs.h"
#include "render/render_image.h"
#include "render/render_props.h"
#include "render/render_world.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"
#include "ui/screen_dumps.h"

void RENDER_InstallHooks()
{
    // The documentation's picture of the add-to-library dialog, on a sample
    // category.
    DEV_RegisterScreenDumpDialog("qozAddMaterialToLibDlgC", []() -> std::unique_ptr<qozDialog> {
        auto dialog = std::make_unique<qozAddMaterialToLibDlgC>(1000, 0, 0);
        dialog->MatCategory("Metals");
        return dialog;
    });
    // The render-to-file dialog as the Render menu's To File opens it.
    DEV_RegisterScreenDumpDialog("qozRenFileDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozRenFileDlgC>(0, 0);
    });
    // The colour preferences' background picture is a texture name too.
    PREFS_Upcalls().checkTextureFileExist = [](const char* name, short folder) {
        return CheckTextureFileExist(name != nullptr ? name : "", folder);
    };
    DOC_Hooks().readEnded = TEXTURE_DocumentReadEnded;
    // Decals are read as decals, no longer as generic entities.
    DECAL_InstallKind();
    LIGHT_InstallKind();
    MATERIAL_InstallKind();
    InitDefaultImage();
    // The shaded display lights with the document's light entities, and
    // with the default lights of their collection when it has none.
    DSP_LightHooks().documentLights = LIGHT_CollectDisplayLights;
    SYS_3DFrameHooks().setLights = LIGHT_SetLights;
    // Render properties and the document render settings read as themselves.
    RENDERPROPS_InstallKinds();
    // Entities drop the primitive of their last render when their geometry
    // changes or they go.
    ENT_Hooks().destroyRenderPrimitive = [](void* primitive) { REN2_DestroyPrim(primitive); };
    // The render options' user preset is loaded into the main world.
    VIEW_Upcalls().loadRenderPreset = [](const char* name) {
        if (REN2_pRenderWorld != nullptr) REN2_pRenderWorld->LoadPhotorealisticRenderPropertiesPreset(name);
    };
    // The photorenderer reads its pictures through the picture module.
    RND2_InstallImageReader();
    // and writes its image files and draws into windows through the
    // picture module, the host's EPS writer and the window ports.
    RND2_InstallImageWriters();
    // Its marble and wood bend with our noise.
    if (NOISE_Init()) engine::setPatternNoise(NOISE_Noise);
}
