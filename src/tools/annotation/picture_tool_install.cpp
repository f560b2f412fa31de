// Installs the place-picture tool where the file command and the clipboard
// reach it.
#include "annotation/picture.h"
#include "base/globals.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "platform/platform_hooks.h"
#include "tools/annotation/picture_tool.h"

namespace {

// The raster image kinds of the file kinds table that open as pictures.
constexpr short kImageFileTypes[] = {19, 20, 21, 22, 62, 66, 67, 68, 69, 70, 71, 72, 75, 76, 78, 79, 80, 81,
                                     82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97};

}  // namespace

void PICTTOOLS_InstallHooks()
{
    FILECMD_Hooks().placePicture = [](FileNameSpec& spec) -> short {
        PICT_uio(1, &spec);
        return 1;
    };
    FILECMD_Hooks().isPictureFile = [](const FileNameSpec& spec) -> bool {
        return PictClass::GetFormatFromFileName(spec.name) >= 0;
    };
    for (short type : kImageFileTypes)
        FILE_RegisterTypeReader(type, [](FileNameSpec& spec, short) -> short {
            PICT_uio(1, &spec);
            return 1;
        });
    PLATFORM_Hooks().placePictureEntity = [](short, const unsigned char* rgba, int width, int height, bool insert,
                                              EntData** out) -> bool {
        const short x = globals != nullptr && globals->pasteX != -1 ? globals->pasteX : 20;
        const short y = globals != nullptr && globals->pasteY != -1 ? globals->pasteY : 20;
        EntData* made = PICT_PlaceImage(rgba, width, height, x, y, insert);
        if (out != nullptr) *out = made;
        return made != nullptr;
    };
}
