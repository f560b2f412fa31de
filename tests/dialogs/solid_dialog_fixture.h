// The ground of the dialog tests that measure solids made through the
// kernel: the shipped strings, a document with its undo list, the kernel
// started afresh with the curve and solid kinds installed, and a block
// maker. The kernel's slots come back as they were.
#pragma once

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "ui/dialog_answerer.h"

namespace kestro_test {

class SolidDialogTest : public DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &shipped;
        ent = ENT_Hooks();
        kernelUp = KERNEL_EntityUpcalls();
        makers = KERNEL_EntityMakers();
        fields = KERNEL_FeatureFields();
        readers = KERNEL_CurveReaders();
        GEI_ResetACISId();
        GEI_CleanUp();
        GEI_Init();
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
        UNDO_InstallHooks();
        thelist = &doc;
        undo = &undoList;
    }
    void TearDown() override
    {
        undoList.Clear();
        doc.FreeList(1);
        thelist = nullptr;
        undo = nullptr;
        ENT_Hooks() = ent;
        KERNEL_EntityUpcalls() = kernelUp;
        KERNEL_EntityMakers() = makers;
        KERNEL_FeatureFields() = fields;
        KERNEL_CurveReaders() = readers;
        DialogAnswerTest::TearDown();
    }

    // A block from corner `lo` with sides x, y, z, in the document.
    SolidClass* block(Pt3D lo, double x, double y, double z)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D bottom = lo + Pt3D(x / 2, y / 2, 0);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = x, s->data.values[1] = y, s->data.values[2] = z;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        s->SetEdgeFaceIds(0);
        doc.Insert(s);
        return s;
    }

    InternationalString shipped;
    EntListClass doc;
    UndoList undoList;
    EntHooks ent;
    KernelEntityUpcalls kernelUp;
    KernelEntityMakers makers;
    KernelFeatureFields fields;
    KernelCurveReaders readers;
};

}  // namespace kestro_test
