// The fixture of the drawing views' tests: fresh globals, a document list,
// the shipped strings, a sheet view looking down on the sheet with one
// pixel per unit (model (x, y) shows at window (x, 1000 - y)), the drawing
// views' slots installed, and the process-wide state of the drawing views
// (the view being edited in its three copies) reset before and after.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "annotation/hatch.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/strokes.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "document/document_file.h"
#include "document/journal.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/test_stream.h"
#include "input/snap_points.h"
#include "display/view_test_support.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/core/links.h"
#include "kernel/hidden_lines.h"
#include "kernel/kernel.h"

namespace drawing_testing {

using entity_testing::Stream;
using entity_testing::TestEntity;

class DrawingTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        globals = new GlobalClass();
        SS = new InternationalString(std::vector<std::string>{});
        ASSERT_TRUE(SS->LoadFile(KESTRO_SHIPPED_STRINGS));
        thelist = &list;
        sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        sheet.SetWinLimits(0, 0, 1000, 1000);
        sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(1000, 1000, 1000));
        curDrawView = curview = &sheet;
        m_viewUp = VIEW_Upcalls();
        m_layer = LAYER_Hooks();
        m_stroke = STROKE_Hooks();
        m_draw = AUXVIEW_DrawCalls();
        m_hatch = HATCH_Hooks();
        m_document = DOC_Hooks();
        m_journal = JOURN_Hooks();
        m_snapPoints = SNAPPTS_Hooks();
        m_undo = UNDO_Hooks();
        DRAWING_ResetState();
        DRAWING_InstallHooks();
    }
    void TearDown() override
    {
        DRAWING_ResetState();
        UNDO_Hooks() = m_undo;
        SNAPPTS_Hooks() = m_snapPoints;
        JOURN_Hooks() = m_journal;
        DOC_Hooks() = m_document;
        HATCH_Hooks() = m_hatch;
        AUXVIEW_DrawCalls() = m_draw;
        STROKE_Hooks() = m_stroke;
        LAYER_Hooks() = m_layer;
        VIEW_Upcalls() = m_viewUp;
        ENT_RegisterKind(ENT_DRAWING_VIEW, nullptr);
        list.FreeList(1);
        thelist = nullptr;
        curDrawView = curview = nullptr;
        ViewTest::TearDown();
    }

    // A view of the sheet framed by the sheet corners (left, top) and
    // (right, bottom), listed in the document.
    AuxViewClass* frame(double left, double top, double right, double bottom, double scale = 1.0)
    {
        Pt3D corners[2] = {Pt3D(left, top, 0), Pt3D(right, bottom, 0)};
        auto* v = new AuxViewClass(&sheet, corners, 0);
        v->Scale(scale);
        list.Insert(v);
        AUXVIEW_UpdateWindowFrame(v);
        return v;
    }

    // A standard view looking down on the model, framed at the sheet point
    // (300, 500), 400 wide and high.
    AuxViewClass* topView(double scale = 1.0)
    {
        AuxViewClass* v = frame(100, 700, 500, 300, scale);
        v->m_flags.SetSubType(AUXVIEW_Standard);
        v->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        AUXVIEW_UpdateWindowFrame(v);
        return v;
    }
    // A line owned by a view through a link of a kind, listed.
    LineClass* childLine(AuxViewClass* v, Pt3D a, Pt3D b, short kind = LINK_AUXVIEW_CHILD)
    {
        auto* line = new LineClass(a, b);
        line->m_flags.owningViewId = v->m_flags.id;
        list.Insert(line);
        LINK_AddPCLink(v, line, kind, 0, 1);
        return line;
    }

    ViewClass sheet;
    EntListClass list;

private:
    ViewUpcalls m_viewUp;
    LayerHooks m_layer;
    StrokeHooks m_stroke;
    AuxViewDrawCalls m_draw;
    HatchHooks m_hatch;
    DocumentHooks m_document;
    JournalHooks m_journal;
    SnapPointsHooks m_snapPoints;
    UndoHooks m_undo;
};

// The document's undo list for one test, taken down whatever way it ends.
struct DrawingUndoScope {
    EntHooks saved = ENT_Hooks();
    UndoList list;
    DrawingUndoScope()
    {
        undo = &list;
        UNDO_InstallHooks();
    }
    ~DrawingUndoScope()
    {
        list.Clear();
        undo = nullptr;
        ENT_Hooks() = saved;
    }
};

// The drawing views' tests that compute hidden lines: the curve kinds and
// line patterns installed, the kernel's slots kept and restored, the hidden
// lines' cache empty and no error pending.
class ModelDrawingTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        m_makers = KERNEL_EntityMakers();
        m_kernel = KERNEL_Upcalls();
        CURVE_InstallHooks();
        LFM_InitTable();  // the hidden pattern, found by its name
        ASSERT_GE(LFM_Hidden_ID, 0);
        globals->errorCode = 0;
        KERNEL_ClearHiddenLineCache();
    }
    void TearDown() override
    {
        KERNEL_Upcalls() = m_kernel;
        KERNEL_EntityMakers() = m_makers;
        DrawingTest::TearDown();
    }

private:
    KernelEntityMakers m_makers;
    KernelUpcalls m_kernel;
};

}  // namespace drawing_testing
