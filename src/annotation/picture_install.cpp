// Installs what the pictures give the folders below them: the picture kind,
// picture copies for the drawing windows, picture files for the base and the
// preferences, the double-click display, the selection handles and the
// picture of a view repaint, and the background picture of the drawings.
#include <new>

#include "annotation/picture.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "display/window_hooks.h"
#include "input/input_hooks.h"
#include "input/select_tools.h"

namespace {

PictClass* asPicture(EntData* e) { return e != nullptr && e->m_flags.type == ENT_PICTURE ? static_cast<PictClass*>(e) : nullptr; }

}  // namespace

void PICT_InstallHooks()
{
    PICT_InstallKind();

    WindowHooks& w = WINDOW_Hooks();
    w.copyPicture = [](const PictClass* image) -> PictClass* {
        return image != nullptr ? new (std::nothrow) PictClass(*image) : nullptr;
    };
    w.assignPicture = [](PictClass* to, const PictClass* from) {
        if (to != nullptr && from != nullptr) to->CopyData(from);
    };
    w.deletePicture = [](PictClass* image) { delete image; };

    PREFS_Upcalls().newPicture = []() -> PictClass* { return new (std::nothrow) PictClass(); };
    PREFS_Upcalls().deletePicture = [](PictClass* p) { delete p; };
    // The background picture the colour preferences loaded, when it is on;
    // a picture that cannot be shown leaves the plain background colour.
    SYS_3DFrameHooks().drawBackgroundImage = []() -> short {
        const qozColorPrefsGroup* colours = prefs != nullptr ? prefs->colorGroup : nullptr;
        if (colours == nullptr || colours->GetEnableBgImage() == 0) return 0;
        PictClass* picture = colours->GetBackgroundImage();
        return picture != nullptr ? picture->DrawAsBackground() : 0;
    };

    // A picture file at a size in pixels (0: its own size).
    BASE_Upcalls().loadPicture = [](const char* path, short width, short height, PictClass* picture) -> bool {
        if (picture == nullptr || path == nullptr) return false;
        PictClass loaded(path, true);
        if (loaded.invalid || loaded.pixels == nullptr) return false;
        if (width > 0 && height > 0 && (loaded.width != width || loaded.height != height)) loaded.Rescale(width, height);
        if (loaded.invalid) return false;
        picture->CopyData(&loaded);
        return true;
    };

    INPUT_Hooks().showPictureOnce = [](EntData* e) -> bool {
        PictClass* p = asPicture(e);
        if (p == nullptr || p->DisplayMode() != 2) return false;
        p->DisplayMode(1);
        p->DrawAllWindows(1);
        p->DisplayMode(2);
        return true;
    };
    ENTSEL_ToolHooks().pictureDisplayMode = [](EntData* e) -> short {
        const PictClass* p = asPicture(e);
        return p != nullptr ? p->DisplayMode() : 0;
    };
    RND_Hooks().drawRepaintPicture = [](PictClass* p) {
        if (p != nullptr) p->Draw(1);
    };
}
