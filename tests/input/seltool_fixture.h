// Shared by the tests of the selection tools: a document of real curve
// entities, the selection set, the kernel (circles and ellipses build their
// edges) and the default view (box 0..1000 on a 1000 x 1000 window, so a
// model point (x, y) lies on window pixel (x, 1000 - y)) made current, with a
// drawing port to look at.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "display/view.h"
#include "display/view_test_support.h"
#include "display/window_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "host/port.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/draw_hooks.h"
#include "ui/dialog.h"
#include "entities/core/entity_hooks.h"

namespace seltool_testing {

class SelToolTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        globals = new GlobalClass;
        SS = entity_testing::makeStrings();
        GEI_CleanUp();
        GEI_Init();
        m_readers = KERNEL_CurveReaders();
        m_makers = KERNEL_EntityMakers();
        CURVE_InstallHooks();
        m_list = std::make_unique<EntListClass>();
        thelist = m_list.get();
        view_testing::defaultWindow(view);
        curview = &view;
        gSelect = new SelectClass;
        LastSelect = SelectStruct();
        ENTSEL_ToolHooks() = SelectToolHooks{};
        WINDOW_Hooks() = WindowHooks{};
        NewOption = 0;
        port = host::Port::create(1000, 1000);
        DRAW_SetCurrentPort(port.get());
    }
    void TearDown() override
    {
        DRAW_SetCurrentPort(nullptr);
        port.reset();
        delete gSelect;
        gSelect = nullptr;
        ENTSEL_ToolHooks() = SelectToolHooks{};
        WINDOW_Hooks() = WindowHooks{};
        DLGC_Hooks().promptMessage = nullptr;
        NewOption = 0;
        curview = nullptr;
        thelist = nullptr;
        m_list->FreeList(1);
        m_list.reset();
        KERNEL_CurveReaders() = m_readers;
        KERNEL_EntityMakers() = m_makers;
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_KERNEL_CURVE})
            ENT_RegisterKind(t, nullptr);
        GEI_CleanUp();
        ViewTest::TearDown();
    }

    template <typename T>
    T* add(T* e)
    {
        thelist->Insert(e);
        return e;
    }
    LineClass* line(const Pt3D& a, const Pt3D& b) { return add(new LineClass(a, b)); }
    // Selected through the flags and the table together.
    void select(EntData* e)
    {
        e->m_flags.selected = 1;
        ENTSel_UpdateArrayFromFlags();
    }
    std::vector<EntData*> tabled() const
    {
        std::vector<EntData*> out;
        for (long i = 0; i < gSelect->Count(); ++i) out.push_back(gSelect->Record(i).ent);
        return out;
    }

    // The black pixels of the port.
    long blackPixels() const
    {
        long n = 0;
        const std::vector<uint8_t> rgba = port->rgbaPixels();
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0) ++n;
        return n;
    }

    ViewClass view;
    std::unique_ptr<host::Port> port;

private:
    std::unique_ptr<EntListClass> m_list;
    KernelCurveReaders m_readers;
    KernelEntityMakers m_makers;
};

} // namespace seltool_testing
