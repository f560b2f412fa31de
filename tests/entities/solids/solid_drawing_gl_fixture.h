// The fixture of tests that draw solids into a drawing window's OpenGL
// frame and check its pixels: the entity drawing fixture with the solid
// hooks and selection in green; blocks and spheres made through the kernel.
#pragma once

#include "entities/entity_drawing_gl_fixture.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"

namespace solid_drawing_testing {

using namespace frame_testing;

inline const RGB8 kRed{255, 0, 0};
inline const RGB8 kGreen{0, 255, 0};

class SolidDrawingGLTest : public entity_drawing_testing::EntityDrawingGLTest {
protected:
    void SetUp() override
    {
        EntityDrawingGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SOLIDS_InstallHooks();
        ownPrefs->prefsData.selectMode = 1;
        ownPrefs->selectGroup->SetSelectColor(kGreen);
        ENT_State().linkRegenEnabled = 1;
    }
    SolidClass* addBlock(Pt3D centre, double size, RGB8 colour)
    {
        // A block's body (its point the centre of its bottom face) kept by a
        // plain solid.
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D bottom = centre - Pt3D(0, 0, size / 2);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = s->data.values[1] = s->data.values[2] = size;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        s->m_flags.SetSubType(16);
        s->AssignPts(&centre, 1);
        s->SetEdgeFaceIds(0);
        s->m_flags.pen.SetRGB(colour);
        doc.Insert(s);
        return s;
    }
    SolidClass* addSphere(Pt3D centre, double radius, RGB8 colour)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(100);
        s->AssignPts(&centre, 1);
        s->data.values[0] = radius;
        EXPECT_EQ(GEI_SphereSolid(s), 1);
        s->SetEdgeFaceIds(0);
        s->m_flags.pen.SetRGB(colour);
        doc.Insert(s);
        return s;
    }
};

} // namespace solid_drawing_testing
