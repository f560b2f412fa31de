// What the drawing view benchmarks share: a hard-copy session with no port
// current (the 2-D layer draws nothing, so the cost is the program's own),
// a sheet view looking down on the document, and ten drawing views whose
// lines are linked to them as their generated curves.
#pragma once

#include <algorithm>

#include "base/globals.h"
#include "base/prefs.h"
#include "display/line_drawing.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "platform/draw_hooks.h"

namespace bench_drawing {

constexpr int kViews = 10;

struct DrawingSheet {
    EntListClass doc, views;
    ViewClass* sheet = nullptr;
    AuxViewClass* drawingViews[kViews] = {};

    // The sheet's window and the model box it shows.
    DrawingSheet(short windowRight, short windowBottom, const Pt3D& boxMax)
    {
        globals = new GlobalClass;
        prefs = new UserPrefs;
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        VIEW_InstallCommandHooks();
        CURVE_InstallHooks();
        DRAWING_InstallHooks();
        DRAW_SetCurrentPort(nullptr);
        globals->printing = 1;
        thelist = &doc;
        viewlist = &views;
        sheet = new ViewClass;
        sheet->MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        sheet->SetWinLimits(0, 0, windowRight, windowBottom);
        sheet->UpdateExtents(Pt3D(0, 0, 0), boxMax);
        views.Insert(sheet);
        VIEW_SetCurviewPtr(sheet);
    }
    DrawingSheet(const DrawingSheet&) = delete;
    DrawingSheet& operator=(const DrawingSheet&) = delete;
    ~DrawingSheet()
    {
        DRAWING_ResetState();
        curview = curDrawView = nullptr;
        doc.FreeList(1);
        views.FreeList(1);
        thelist = viewlist = nullptr;
        delete globals;
        globals = nullptr;
        delete prefs;
        prefs = nullptr;
    }

    // Standard view k framed by the sheet corners given.
    AuxViewClass* addView(int k, const Pt3D& upperLeft, const Pt3D& lowerRight)
    {
        Pt3D corners[2] = {upperLeft, lowerRight};
        drawingViews[k] = new AuxViewClass(sheet, corners, 0);
        drawingViews[k]->m_flags.SetSubType(AUXVIEW_Standard);
        doc.Insert(drawingViews[k]);
        return drawingViews[k];
    }
    // `count` lines in rows of 1,000 (x from 0 by `step`); with views, line
    // i belongs to view i * kViews / count.
    LineClass* addLines(long count, double step, bool toViews)
    {
        LineClass* first = nullptr;
        for (long i = 0; i < count; ++i) {
            const double x = static_cast<double>(i % 1000) * step, y = static_cast<double>(i / 1000);
            auto* line = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.8, y + 0.5, 0));
            doc.Insert(line);
            if (first == nullptr) first = line;
            if (!toViews) continue;
            AuxViewClass* v = drawingViews[std::min<long>(kViews - 1, i * kViews / count)];
            line->m_flags.owningViewId = v->m_flags.id;
            LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
        }
        return first;
    }
};

}  // namespace bench_drawing
