// A fixture for the line and point tests: the entity model reset, a
// document list, globals and a strings table, the two kinds installed, and
// everything put back afterwards.
#pragma once

#include <memory>

#include "entities/core/entity.h"
#include "curve_check_support.h"
#include "curve_test_support.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/entity_test_support.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"

inline std::vector<Pt3D> pointsOf(EntData& e)
{
    std::vector<Pt3D> pts;
    for (long i = 0; i < e.GetNumDefPts(); ++i) pts.push_back(e.GetPts(i));
    return pts;
}

class CurveEntityTest : public entity_testing::EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        globals = new GlobalClass;
        SS = entity_testing::makeStrings();
        m_list = std::make_unique<EntListClass>();
        thelist = m_list.get();
        m_makers = KERNEL_EntityMakers();
        LINE_InstallKind();
        POINT_InstallKind();
    }
    void TearDown() override
    {
        thelist = nullptr;
        m_list.reset();
        ENT_RegisterKind(ENT_LINE, nullptr);
        ENT_RegisterKind(ENT_POINT, nullptr);
        KERNEL_EntityMakers() = m_makers;
        EntList = CurveBreakPieces{};
        EntityTest::TearDown();
    }

    std::unique_ptr<EntListClass> m_list;
    KernelEntityMakers m_makers;
};
