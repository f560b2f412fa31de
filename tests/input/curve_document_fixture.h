// A pump test over a document of curves: the shipped strings, the curve
// kinds with the kernel's readers and makers, the selection hooks and an
// undo list for the drawing, each put back when the test ends. The editing
// tools' tests and the entity commands' tests start from it.
#pragma once

#include <gtest/gtest.h>

#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/curve_install.h"
#include "input/shipped_pump_fixture.h"
#include "input/selection.h"
#include "kernel/kernel.h"

namespace pump_testing {

class CurveDocumentTest : public ShippedPumpTest {
protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        if (HasFatalFailure()) return;
        savedEnt = ENT_Hooks();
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
        ENT_Hooks() = savedEnt;
        ShippedPumpTest::TearDown();
        KERNEL_CurveReaders() = readers;
        KERNEL_EntityMakers() = makers;
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_KERNEL_CURVE})
            ENT_RegisterKind(t, nullptr);
        GEI_CleanUp();
    }

    EntHooks savedEnt;
    KernelCurveReaders readers;
    KernelEntityMakers makers;
    UndoList undoList;
};

} // namespace pump_testing
