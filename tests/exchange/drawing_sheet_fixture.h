// A drawing sheet of framed views for the writers' tests: each view a frame
// of 3 by 2 inches on the sheet holding a box of 1.2 and, as its line pass
// leaves them, the box's outline and one hidden edge across it, centred in
// the frame as the sheet places them.
#pragma once

#include <algorithm>
#include <vector>

#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/entity_list.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "exchange/entity_creation.h"

namespace exchange_testing {

struct SheetRect {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool holds(double x, double y, double margin = 0) const
    {
        return x >= left - margin && x <= right + margin && y >= bottom - margin && y <= top + margin;
    }
};

struct FramedView {
    AuxViewClass* view = nullptr;
    SheetRect frame;                // on the sheet, in inches
    std::vector<EntData*> placed;   // the content where the view places it on the sheet, the caller's
    const EntData* outline = nullptr;
    const EntData* hidden = nullptr;
};

// A view of `kind` (AUXVIEW_Standard, AUXVIEW_Section) in shade mode
// `shadeMode` whose frame's top left corner stands at (left, top) on the
// sheet, holding `box` (a solid already in the list) and its line pass's
// outline and hidden edge, all put into `list`. LFM_InitTable must have run.
inline FramedView framedSheetView(ViewClass& sheet, EntListClass* list, EntData* box, double left, double top,
                                  unsigned char kind, short shadeMode)
{
    Pt3D corners[2] = {Pt3D(left, top, 0), Pt3D(left + 3, top - 2, 0)};
    auto* view = new AuxViewClass(&sheet, corners, 0);
    view->m_flags.SetSubType(kind);
    view->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    view->renderMode = 7;
    view->shadeMode = shadeMode;
    list->Insert(view);
    AUXVIEW_UpdateWindowFrame(view);
    LINK_AddPCLink(view, box, LINK_AUXVIEW_CHILD, 0, 1);
    const Pt3D outline[5] = {Pt3D(0, 0, 1.2), Pt3D(1.2, 0, 1.2), Pt3D(1.2, 1.2, 1.2), Pt3D(0, 1.2, 1.2),
                             Pt3D(0, 0, 1.2)};
    LineClass* edges = nullptr;
    kx_PolyLine(outline, 5, &edges);
    edges->Color(RGB8 {0, 0, 0});
    list->Insert(edges);
    LINK_AddPCLink(view, edges, LINK_AUXVIEW_CHILD, 0, 1);
    const Pt3D across[2] = {Pt3D(0.3, 0, 0), Pt3D(0.3, 1.2, 0)};
    LineClass* hidden = nullptr;
    kx_PolyLine(across, 2, &hidden);
    hidden->Color(RGB8 {0, 0, 0});
    hidden->m_flags.pen.SetLineStyle(LFM_Hidden_ID);
    hidden->m_flags.pen.SetScale(1.0f);
    list->Insert(hidden);
    LINK_AddPCLink(view, hidden, LINK_AUXVIEW_CHILD, 0, 1);
    for (EntData* e : {box, static_cast<EntData*>(edges), static_cast<EntData*>(hidden)})
        e->m_flags.owningViewId = view->m_flags.id;
    view->CenterObjects(0);
    FramedView f;
    f.view = view;
    f.frame = SheetRect {left, top - 2, left + 3, top};
    qozList placed;
    view->ExplodeView(&placed, 0);
    for (long i = 0; i < placed.Count(); ++i) f.placed.push_back(LINK_ListEntity(&placed, i));
    for (const EntData* e : f.placed) {
        if (e->m_flags.type != ENT_LINE) continue;
        if (e->GetNumDefPts() == 5) f.outline = e;
        else f.hidden = e;
    }
    return f;
}

// The three kinds a sheet holds: hidden lines at the top left, shaded at the
// top right, a section below the first.
struct DrawingSheet {
    FramedView lines, shaded, section;
    std::vector<const FramedView*> all() const { return {&lines, &shaded, &section}; }
    ~DrawingSheet()
    {
        for (FramedView* f : {&lines, &shaded, &section})
            for (EntData* e : f->placed) delete e;
    }
};

// `box()` makes each view's solid, already in `list`.
template <class MakeBox> void buildDrawingSheet(DrawingSheet& s, ViewClass& sheet, EntListClass* list, MakeBox box)
{
    s.lines = framedSheetView(sheet, list, box(), 0.5, 10, AUXVIEW_Standard, 0);
    s.shaded = framedSheetView(sheet, list, box(), 4.5, 10, AUXVIEW_Standard, 5);
    s.section = framedSheetView(sheet, list, box(), 0.5, 7, AUXVIEW_Section, 0);
}

} // namespace exchange_testing
