// The ground of the surface pages' tests: planes, and free-form surfaces of
// the history kinds built from lines through their own regeneration, in the
// document, with their areas.
#pragma once

#include <cmath>

#include "base/math/geometry_utils.h"
#include "display/entity_facets.h"
#include "entities/core/links.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_install.h"
#include "solid_pages_fixture.h"

namespace edit_object_testing {

class SurfacePagesTest : public SolidPagesTest {
protected:
    void SetUp() override
    {
        // The solid and surface kinds chain their facet hooks to the ones
        // installed before them: each test starts the chain afresh, so that
        // no kind is chained to itself.
        RND_FacetHooks() = FacetDrawHooks{};
        SolidPagesTest::SetUp();
        SURF_InstallHooks();
    }
    void TearDown() override
    {
        SolidPagesTest::TearDown();
        RND_FacetHooks() = FacetDrawHooks{};
    }

    // A plane at `origin` with the normal (made unit), its home frame that
    // orientation, drawn at a fixed size so that it has its nine points.
    SurfClass* plane(const Pt3D& origin, Pt3D n, int sizeMode = 2)
    {
        n.normalize();
        auto* s = new SurfClass();
        s->m_flags.SetSubType(PSURF_PLANE);
        SurfStruct& p = s->Plane();
        Pt3D x, y;
        GEOMU_AxisFromNormal(n, &x, &y);
        p.planeNormal = p.homeNormal = n;
        p.planeXAxis = p.homeXAxis = x;
        p.planeYAxis = p.homeYAxis = y;
        s->AssignPts(&origin, 1);
        s->Scale(sizeMode);
        doc.Insert(s);
        return s;
    }
    // A free-form surface of the kind over the parents (link kind `link`),
    // its block set by `setup`, built when `build`.
    template <class Setup>
    ASurfClass* surface(unsigned char kind, std::initializer_list<EntData*> parents, short link, Setup setup,
                        bool build = true)
    {
        ASurfClass* s = SURFU_GetNewSurface(kind);
        s->m_flags.subType = kind;
        setup(*s);
        doc.Insert(s);
        for (EntData* p : parents)
            LINK_AddPCLink(p, s, link, 0, 1);
        if (build)
            EXPECT_EQ(s->Regen(), 1) << "the surface is built";
        return s;
    }
    // A line from (r, 0, 0) to (r, 0, h) revolved `degrees` about Z.
    ASurfClass* lathe(double r, double h, double degrees, unsigned char kind = ASURF_REVOLVE)
    {
        LineClass* profile = line(Pt3D(r, 0, 0), Pt3D(r, 0, h));
        return surface(kind, {profile}, LINK_SOR_SURF, [&](ASurfClass& s) {
            const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
            s.AssignPts(axis, 2);
            s.Block().R1 = degrees;
        }, kind == ASURF_REVOLVE);
    }
    static double area(EntData* s)
    {
        double a = 0;
        EXPECT_EQ(GEI_SurfaceArea(s, &a), 1) << "the surface has a body";
        return a;
    }
    static void expectNear(const Pt3D& a, const Pt3D& b, double tolerance)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

} // namespace edit_object_testing
