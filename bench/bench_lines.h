// The generated drawing of the benchmarks that work on a document of lines:
// n short lines on a square grid, the process state made, seen from the
// top in a 1000 x 1000 pixel window that is the current view. `beforeLines`
// installs what must see the lines as they are made.
#pragma once

#include "base/globals.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"

struct BenchLineDrawing {
    explicit BenchLineDrawing(long n, void (*beforeLines)() = nullptr)
    {
        globals = new GlobalClass;
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        if (beforeLines != nullptr) beforeLines();
        view.SetWinLimits(0, 0, 1000, 1000);
        view.MakeView(3, 0);
        curview = curDrawView = &view;
        while (side * side < n) ++side;
        view.UpdateExtents(Pt3D(0, 0, -10), Pt3D(static_cast<double>(side), static_cast<double>(side), 10));
        thelist = &doc;
        for (long i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % side), y = static_cast<double>(i / side);
            doc.Insert(new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.6, y + 0.3, 0)));
        }
    }
    ~BenchLineDrawing()
    {
        doc.FreeList(1);
        thelist = nullptr;
        curview = curDrawView = nullptr;
        delete globals;
        globals = nullptr;
    }
    BenchLineDrawing(const BenchLineDrawing&) = delete;
    BenchLineDrawing& operator=(const BenchLineDrawing&) = delete;

    EntListClass doc;
    ViewClass view;
    long side = 1;
};
