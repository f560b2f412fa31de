// The slots of lower folders that the render folder fills.
#include "render/render_install.h"

#include "annotation/picture.h"
#include "base/prefs.h"
#include "document/document_file.h"
#include "render/decal.h"
#include "render/render_props.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"

void RENDER_InstallHooks()
{
    // The colour preferences' background picture is a texture name too.
    PREFS_Upcalls().checkTextureFileExist = [](const char* name, short folder) {
        return CheckTextureFileExist(name != nullptr ? name : "", folder);
    };
    DOC_Hooks().readEnded = TEXTURE_DocumentReadEnded;
    // Decals are read as decals, no longer as generic entities.
    DECAL_InstallKind();
    // Render properties and the document render settings read as themselves.
    RENDERPROPS_InstallKinds();
    // The photorenderer reads its pictures through the picture module.
    engine::setImageReader([](const char* path, int& width, int& height, std::vector<uint8_t>& rgb) {
        PictRenderImage image;
        if (!PICT_ReadImageFile(path, image)) return false;
        width = image.width;
        height = image.height;
        rgb = std::move(image.rgb);
        return true;
    });
}
