// What the demos of shaded solids share: the solids' and shaded display's
// set-up, and two drawing windows of the same model side by side, the
// first drawn in wireframe and the second shaded, each fitted to the
// model's box.
#pragma once

#include "base/globals.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace demo {

// Called after demo::start: the model that fillDocument makes, in two
// windows, shown or written as the options say.
inline int showInTwoWindows(host::Screen& screen, const Options& opts, void (*fillDocument)(), const Pt3D& lo,
                            const Pt3D& hi)
{
    installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    RND_InstallShadedDisplay();
    SOLIDS_InstallHooks();
    layerlist = new LayerClass(1);
    ENT_State().linkRegenEnabled = 1;

    return showTwoWindows(screen, opts, TwoWindows{fillDocument, lo, hi, 0.1, 100, {1, 3}, true});
}

} // namespace demo
