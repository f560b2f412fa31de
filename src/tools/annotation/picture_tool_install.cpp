// Installs the place-picture tool where the file command and the clipboard
// reach it.
#include "annotation/picture.h"
#include "base/globals.h"
#include "document/file_commands.h"
#include "platform/platform_hooks.h"
#include "tools/annotation/picture_tool.h"

void PICTTOOLS_InstallHooks()
{
    FILECMD_Hooks().placePicture = [](FileNameSpec& spec) -> short {
        PICT_uio(1, &spec);
        return 1;
    };
    // An image file chosen in the open dialog (or given on the command
    // line) opens as a picture placed in the drawing.
    FILECMD_Hooks().isPictureFile = [](const FileNameSpec& spec) -> bool {
        return PictClass::GetFormatFromFileName(spec.name) >= 0;
    };
    PLATFORM_Hooks().placePictureEntity = [](short, const unsigned char* rgba, int width, int height, bool insert,
                                              EntData** out) -> bool {
        const short x = globals != nullptr && globals->pasteX != -1 ? globals->pasteX : 20;
        const short y = globals != nullptr && globals->pasteY != -1 ? globals->pasteY : 20;
        EntData* made = PICT_PlaceImage(rgba, width, height, x, y, insert);
        if (out != nullptr) *out = made;
        return made != nullptr;
    };
}
