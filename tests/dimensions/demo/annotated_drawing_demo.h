// What the dimension demos share: the drawing windows started with the
// kernel, curves, annotation and the stick font, and the drawing shown or
// written out once its view is fitted, then everything closed.
#pragma once

#include "annotation/annotation_install.h"
#include "annotation/text_outlines.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "kernel/kernel.h"
#include "support/drawing_demo.h"

namespace demo {

inline void startAnnotatedDrawing()
{
    installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    ANNOT_InstallHooks();
    TEXT_LoadStickFont(KESTRO_DEMO_RESOURCES "/plotter.txt");
}

// Draws every entity in line drawing in the window `w`, shows or writes the
// screen as the options say and closes everything: the result of the
// showing.
inline int showAnnotatedDrawing(host::Screen& screen, const Options& options, qozWindowClass* w)
{
    RenderOptions->drawMode = 1;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) e->Data()->Regen();
    w->Update();
    WINDOW_DrawName(w->WindowId);
    const int result = showOrWrite(screen, options);
    SYS_3DLibExit();
    finish();
    return result;
}

} // namespace demo
