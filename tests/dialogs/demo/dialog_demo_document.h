// What the dialogs' demos share: their options on the command line, the
// document a dialog is shown on, and the events pumped until the screen is
// written out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "input/selection.h"
#include "platform/event_pump.h"

namespace demo {

// "--png FILE" (the screen written there), "--seconds N" (how long the
// dialog is shown) and "--page NAME" (`page` unless given).
struct DialogDemoOptions {
    const char* png = nullptr;
    double seconds = 0;
    std::string page;
};

inline DialogDemoOptions dialogDemoOptions(int argc, char** argv, const char* page = "")
{
    DialogDemoOptions o;
    o.page = page;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0)
            o.png = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            o.seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--page") == 0)
            o.page = argv[++i];
    }
    return o;
}

// The document, its one layer and the selection, made the current ones;
// close() empties and unhooks them.
struct DialogDemoDocument {
    EntListClass doc;
    LayerClass layers{1};
    SelectClass selection;

    DialogDemoDocument()
    {
        thelist = &doc;
        layerlist = &layers;
        gSelect = &selection;
        globals->curWindowId = 0;
    }
    void close()
    {
        selection.DeSelect(0);
        gSelect = nullptr;
        doc.FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
    }
};

// Pumps events for `seconds` (at least a few ticks, so that what is open is
// drawn) and writes the screen to `png` when one is named: 0, or 1 when the
// picture could not be written.
inline int pumpAndShoot(host::Screen& screen, double seconds, const char* png)
{
    host::EventQueue& events = screen.events();
    const uint32_t start = host::ticks();
    do {
        short ex = 0, ey = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&ex, &ey, &key, &button, &window, 0);
    } while (!events.quitRequested() &&
             ((host::ticks() - start) < 10 || (host::ticks() - start) / 60.0 < seconds));
    screen.present();
    return png != nullptr && !screen.writePng(png) ? 1 : 0;
}

} // namespace demo
