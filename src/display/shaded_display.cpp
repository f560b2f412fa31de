// The render-mode layer's hook table and the repaint mode it keeps.
#include "display/shaded_display.h"

#include "display/render_options.h"

namespace {

// The repaint mode before the render options exist.
short gRepaintMode = 1;

} // namespace

ShadedDisplayHooks& RND_Hooks()
{
    static ShadedDisplayHooks hooks;
    return hooks;
}

// The render options' drawing mode is the repaint mode once they exist.
short RND_RepaintMode() { return RenderOptions != nullptr ? RenderOptions->drawMode : gRepaintMode; }

void RND_SetRepaintMode(short mode)
{
    if (RenderOptions != nullptr)
        RenderOptions->drawMode = static_cast<unsigned char>(mode);
    else
        gRepaintMode = mode;
}

void RND_rt(short mode)
{
    if (RND_Hooks().renderModes != nullptr) RND_Hooks().renderModes(mode);
}
