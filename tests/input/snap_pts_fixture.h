// Shared by the snap point and spatial index tests: globals and the kernel
// started, the curve kinds and the snap point hooks installed, and every
// table they fill put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"

class SnapPtsCurveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedGlobals = globals;
        globals = new GlobalClass;
        GEI_Init();
        m_savedHooks = ENT_Hooks();
        m_savedReaders = KERNEL_CurveReaders();
        m_savedMakers = KERNEL_EntityMakers();
        m_savedQueries = KERNEL_CurveQueryUpcalls();
        m_savedSnapHooks = SNAPPTS_Hooks();
        ENT_Hooks() = EntHooks{};
        CURVE_InstallHooks();
        SNAPPTS_InstallHooks();
    }
    void TearDown() override
    {
        SNAPPTS_Hooks() = m_savedSnapHooks;
        ENT_Hooks() = m_savedHooks;
        KERNEL_CurveReaders() = m_savedReaders;
        KERNEL_EntityMakers() = m_savedMakers;
        KERNEL_CurveQueryUpcalls() = m_savedQueries;
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_KERNEL_CURVE})
            ENT_RegisterKind(t, nullptr);
        CIRCLE_Hooks() = CircleHooks{};
        delete globals;
        globals = m_savedGlobals;
    }

private:
    GlobalClass* m_savedGlobals = nullptr;
    EntHooks m_savedHooks;
    KernelCurveReaders m_savedReaders;
    KernelEntityMakers m_savedMakers;
    KernelCurveQueryUpcalls m_savedQueries;
    SnapPointsHooks m_savedSnapHooks;
};
