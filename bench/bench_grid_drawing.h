// The editing benchmarks' drawing: curves on a square grid of the running
// program's document.
#pragma once

#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "input/selection.h"

// The selection emptied, the undo list and the document cleared, then n
// curves on a square grid, every other one a quarter arc, each regenerated
// as it is made when `regen`; no two ends within the connection distance.
// Answers the side of the grid.
inline long BENCH_GridDrawing(long n, bool regen)
{
    if (gSelect != nullptr) gSelect->DeSelect(0);
    undo->Clear();
    thelist->FreeList(1);
    long side = 1;
    while (side * side < n) ++side;
    for (long i = 0; i < n; ++i) {
        const double x = double(i % side), y = double(i / side);
        EntData* e = i % 2 == 0 ? static_cast<EntData*>(new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.6, y + 0.3, 0)))
                                : new CircleClass(Pt3D(x, y, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.4, 0, 90);
        if (regen) e->Regen();
        thelist->Insert(e);
    }
    return side;
}
