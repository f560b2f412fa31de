// What the design explorer's benchmarks share: the in-memory screen of 1440
// by 900 with the dialog platform, the program's globals and colours, and
// one document with its layer list, in a home of its own.
#pragma once

#include <memory>

#include "bench_screen.h"
#include "base/edition.h"
#include "base/globals.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

namespace bench {

struct ExplorerDocument {
    ExplorerDocument()
    {
        bench::openScreen(screen, 1440, 900);
        globals->curWindowId = 0;
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        rtiMgr.PushRuntimeFlavor(rtiKestro);
        rgbTable = new RGBTableClass();
        thelist = &doc;
        layers = std::make_unique<LayerClass>(1);
        layerlist = layers.get();
    }
    ~ExplorerDocument()
    {
        doc.FreeList(1);
        layerlist = nullptr;
        thelist = nullptr;
        layers.reset();
        delete rgbTable;
        rgbTable = nullptr;
        rtiMgr.PopRuntimeFlavor();
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    ExplorerDocument(const ExplorerDocument&) = delete;
    ExplorerDocument& operator=(const ExplorerDocument&) = delete;

    testing_support::TempHome home;
    host::Screen screen;
    EntListClass doc;
    std::unique_ptr<LayerClass> layers;
};

}  // namespace bench
