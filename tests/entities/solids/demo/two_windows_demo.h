// What the demos of shaded solids share: the solids' and shaded display's
// set-up, and two drawing windows of the same model side by side, the
// first drawn in wireframe and the second shaded, each fitted to the
// model's box.
#pragma once

#include <algorithm>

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

// The current view fitted to the model box lo-hi seen in it, with a tenth
// of its size around.
inline void fitModelBox(const Pt3D& lo, const Pt3D& hi)
{
    Pt3D c[8];
    for (int i = 0; i < 8; ++i) c[i] = Pt3D(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    curDrawView->ModToView(8, c);
    Pt3D a = c[0], b = c[0];
    for (const Pt3D& p : c) {
        a = Pt3D(std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z));
        b = Pt3D(std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z));
    }
    const double mx = 0.1 * (b.x - a.x), my = 0.1 * (b.y - a.y);
    curDrawView->UpdateExtents(Pt3D(a.x - mx, a.y - my, a.z - 100), Pt3D(b.x + mx, b.y + my, b.z + 100));
}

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

    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_AddDrawing(0);
    fillDocument();
    WINDOW_Tile();

    const short modes[2] = {1, 3};
    int n = 0;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind || n >= 2) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        if (curDrawView != nullptr) fitModelBox(lo, hi);
        RenderOptions->drawMode = static_cast<unsigned char>(modes[n]);
        RenderOptions->staticMode = static_cast<unsigned char>(modes[n]);
        ++n;
        w->Update();
        WINDOW_DrawName(w->WindowId);
    }

    const int result = showOrWrite(screen, opts);
    SYS_3DLibExit();
    finish();
    return result;
}

} // namespace demo
