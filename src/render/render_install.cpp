// The slots of lower folders that the render folder fills.
#include "render/render_install.h"

#include "base/prefs.h"
#include "document/document_file.h"
#include "render/decal.h"
#include "render/texture_check.h"

void RENDER_InstallHooks()
{
    // The colour preferences' background picture is a texture name too.
    PREFS_Upcalls().checkTextureFileExist = [](const char* name, short folder) {
        return CheckTextureFileExist(name != nullptr ? name : "", folder);
    };
    DOC_Hooks().readEnded = TEXTURE_DocumentReadEnded;
    // Decals are read as decals, no longer as generic entities.
    DECAL_InstallKind();
}
