// The fixture of the entity commands' tests over a document of curves: the
// input pump's windows and script, the shipped strings, the curve kinds
// with the kernel, the selection hooks and an undo list for the drawing.
#pragma once

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/curve_install.h"
#include "input/pump_fixture.h"
#include "kernel/kernel.h"

namespace ent3_testing {

class Ent3CurvesTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        savedStrings = SS;
        SS = &shipped;
        savedEnt = ENT_Hooks();
        savedPen = ENT_State().linePen;
        SELECT_InstallHooks();
        GEI_CleanUp();
        GEI_Init();
        readers = KERNEL_CurveReaders();
        makers = KERNEL_EntityMakers();
        CURVE_InstallHooks();
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        ASSERT_EQ(undo, &undoList);
        UNDO_InstallHooks();
    }
    void TearDown() override
    {
        undoList.Clear();
        undo = nullptr;
        ENT_State().linePen = savedPen;
        ENT_Hooks() = savedEnt;
        SS = savedStrings;
        PumpTest::TearDown();
        KERNEL_CurveReaders() = readers;
        KERNEL_EntityMakers() = makers;
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_KERNEL_CURVE})
            ENT_RegisterKind(t, nullptr);
        GEI_CleanUp();
    }
    // A drag from a model point through a middle point to the end point,
    // released there; with `readOn`, one more event after the release, so
    // that the script ends only when the tool asks again.
    void dragFrom(const Pt3D& from, const Pt3D& to, bool readOn = false)
    {
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        press(x1, y1);
        move(static_cast<short>((x1 + x2) / 2), static_cast<short>((y1 + y2) / 2));
        move(x2, y2);
        release(x2, y2);
        if (readOn) move(x2, y2);
    }
    template <typename T>
    T* add(T* e)
    {
        thelist->Insert(e);
        return e;
    }

    InternationalString shipped;
    InternationalString* savedStrings = nullptr;
    EntHooks savedEnt;
    kxLineFont savedPen;
    KernelCurveReaders readers;
    KernelEntityMakers makers;
    UndoList undoList;
};

} // namespace ent3_testing
