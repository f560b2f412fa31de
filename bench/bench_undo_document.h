// The undo benchmarks' document: the current list, its layers and its undo
// history, with the undo hooks in, given back when it goes.
#pragma once

#include "base/globals.h"
#include "bench_entity.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"

struct BenchUndoDocument {
    EntListClass list;
    LayerClass layers{1};
    UndoList history;
    BenchUndoDocument()
    {
        BENCH_StartDocument();
        if (globals == nullptr) globals = new GlobalClass;
        thelist = &list;
        layerlist = &layers;
        undo = &history;
        UNDO_InstallHooks();
    }
    ~BenchUndoDocument()
    {
        history.Clear();
        undo = nullptr;
        layerlist = nullptr;
        list.FreeList(1);
        thelist = nullptr;
    }
    BenchUndoDocument(const BenchUndoDocument&) = delete;
    BenchUndoDocument& operator=(const BenchUndoDocument&) = delete;
};
