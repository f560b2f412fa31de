// The render-mode layer's hook table and the repaint mode it keeps.
#include "display/shaded_display.h"

namespace {

short gRepaintMode = 1;

} // namespace

ShadedDisplayHooks& RND_Hooks()
{
    static ShadedDisplayHooks hooks;
    return hooks;
}

short RND_RepaintMode() { return gRepaintMode; }

void RND_SetRepaintMode(short mode) { gRepaintMode = mode; }

void RND_rt(short mode)
{
    if (RND_Hooks().renderModes != nullptr) RND_Hooks().renderModes(mode);
}
