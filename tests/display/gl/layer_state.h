// The drawing layer's process-wide settings that tests change (the
// transparency factors and the display options the lines read), put back
// to one known state, so that no test depends on what ran before it.
#pragma once

#include "display/drawing_outputs.h"
#include "display/gl_drawing.h"

namespace gl_testing {

inline void resetDrawingLayerState()
{
    DSP_OptionHooks() = DisplayOptionHooks{};
    SYS_SetTransparencyFactor(0);
    SYS_SetSelectTransparencyFactor(0);
    SYS_SetSPTransparencyFactor(0);
    SYS_UseTransparencyFactor();
}

} // namespace gl_testing
