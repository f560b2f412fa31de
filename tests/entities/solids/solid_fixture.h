// Shared by the solid tests: fresh process state, the kernel running, the
// solids' and curves' slots installed (the primitives' fields with them),
// and primitives made through the bridge (block, cylinder, sphere, torus).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>

#include "base/globals.h"
#include "base/math/math_upcalls.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "display/entity_facets.h"
#include "display/shaded_display.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "input/select_tools.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"
#include "tools/context/context_menus.h"

namespace solid_testing {

// Gives each test its own GlobalClass and a started kernel, and puts the earlier globals and hook
// tables back afterwards. The static makers fill in sub-type, points and values, have the bridge
// build the body and then set the edge and face ids; the measuring helpers read such a body back
// through the bridge. A derived fixture that needs more calls this SetUp before its own work and
// this TearDown after it.
class SolidTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedGlobals = globals;
        globals = new GlobalClass;
        // The tables are copied before the installers below run; copied later, they would hold the
        // installed slots and TearDown would restore those.
        ent = ENT_Hooks();
        facets = RND_FacetHooks();
        kernelUp = KERNEL_EntityUpcalls();
        makers = KERNEL_EntityMakers();
        fields = KERNEL_FeatureFields();
        readers = KERNEL_CurveReaders();
        math = MATH_Upcalls();
        rnd = RND_Hooks();
        select = ENTSEL_ToolHooks();
        snap = SNAPPTS_Hooks();
        analysis = RND_AnalysisHooks();
        context = CTX_Hooks();
        GEI_ResetACISId();
        GEI_CleanUp();
        GEI_Init();
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
        ENT_State().linkRegenEnabled = 1;
    }
    void TearDown() override
    {
        ENT_Hooks() = ent;
        RND_FacetHooks() = facets;
        KERNEL_EntityUpcalls() = kernelUp;
        KERNEL_EntityMakers() = makers;
        KERNEL_FeatureFields() = fields;
        KERNEL_CurveReaders() = readers;
        MATH_Upcalls() = math;
        RND_Hooks() = rnd;
        ENTSEL_ToolHooks() = select;
        SNAPPTS_Hooks() = snap;
        RND_AnalysisHooks() = analysis;
        CTX_Hooks() = context;
        // A test may have pointed curview at a view it owns, as SolidPickingTest does, and that
        // view dies with the fixture.
        curview = nullptr;
        // Deleted before the saved pointer goes back, while globals still names the object made in
        // SetUp.
        delete globals;
        globals = savedGlobals;
    }

    // Primitives made through the bridge, in no list, with the model axes.
    // The block's body is centred on `centre` (a block of sub-type 120 keeps
    // the centre of its bottom face in point 0; any other sub-type gets the
    // block's body and `centre` as its point).
    static std::unique_ptr<SolidClass> block(Pt3D centre, double x, double y, double z, unsigned char sub = 120)
    {
        auto s = std::make_unique<SolidClass>();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        // With centre (1, 2, 3) and z = 4 the bottom point is (1, 2, 1) and the body runs from z =
        // 1 to z = 5.
        const Pt3D bottom = centre - Pt3D(0, 0, z / 2);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = x, s->data.values[1] = y, s->data.values[2] = z;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns one. After a failure the caller still gets the solid, so tests that need the
        // body fail further on.
        EXPECT_EQ(GEI_BlockSolid(s.get()), 1);
        if (sub != 120) {
            // Changed only after the body is built, since the bridge call above works on a solid
            // of sub-type 120.
            s->m_flags.SetSubType(sub);
            s->AssignPts(&centre, 1);
        }
        s->SetEdgeFaceIds(0);
        return s;
    }
    // A circular cylinder from its base centre to its top centre: sub-type
    // 140 along the frame made about its axis, 141 from its two points.
    static std::unique_ptr<SolidClass> cylinder(Pt3D base, Pt3D top, double radius, unsigned char sub = 140)
    {
        auto s = std::make_unique<SolidClass>();
        s->m_flags.SetSubType(sub);
        // The two points must differ, as their difference gives the axis.
        GEOMU_AxisFromNormal(top - base, &s->data.xAxis, &s->data.yAxis);
        const Pt3D pts[2] = {base, top};
        s->AssignPts(pts, sub == 140 ? 1 : 2);
        s->data.values[0] = radius, s->data.values[1] = 1, s->data.values[2] = radius;
        // The height comes from the points: (1, 1, 0) to (1, 1, 3) gives 3.
        s->data.values[3] = V3Dist2Pts(base, top);
        EXPECT_EQ(GEI_CylinderSolid(s.get()), 1);
        s->SetEdgeFaceIds(0);
        return s;
    }
    // Sets no axes, so the solid keeps those it was constructed with; the same holds for torus.
    static std::unique_ptr<SolidClass> sphere(Pt3D centre, double radius)
    {
        auto s = std::make_unique<SolidClass>();
        s->m_flags.SetSubType(100);
        s->AssignPts(&centre, 1);
        s->data.values[0] = radius;
        EXPECT_EQ(GEI_SphereSolid(s.get()), 1);
        s->SetEdgeFaceIds(0);
        return s;
    }
    static std::unique_ptr<SolidClass> torus(Pt3D centre, double major, double minor)
    {
        auto s = std::make_unique<SolidClass>();
        s->m_flags.SetSubType(150);
        s->AssignPts(&centre, 1);
        s->data.values[0] = major, s->data.values[1] = minor;
        EXPECT_EQ(GEI_TorusSolid(s.get()), 1);
        s->SetEdgeFaceIds(0);
        return s;
    }
    // Gives -1 when there is no entity or it is not a body, so a caller can tell a missing body
    // from a volume of 0. The kind is tested before the cast, which is valid for a body only.
    static double volumeOf(const EntData* e)
    {
        ENTITY* body = GEI_GetEntity(e);
        double v = -1;
        if (body == nullptr || body->Kind() != KernelKind::Body) return -1;
        ACISCalcVolume(static_cast<BODY*>(body), &v);
        return v;
    }
    static void bodyBox(EntData* e, Pt3D* lo, Pt3D* hi)
    {
        *lo = Pt3D(1e12, 1e12, 1e12);
        *hi = Pt3D(-1e12, -1e12, -1e12);
        // lo and hi go in as an inverted box, lo above hi, so that the first extents met can
        // replace both.
        GEI_GetExtents(e, 0, lo, hi);
    }
    // The exact box of the body's vertices.
    static void vertexBox(EntData* e, Pt3D* lo, Pt3D* hi)
    {
        std::vector<Pt3D> pts(1000);
        long n = 0;
        // Room for 1000 vertices; n says how many were filled in. With none the box stays
        // inverted. On a curved solid this box can be smaller than the body, since a face may
        // bulge past its vertices.
        GEI_GetAllVertices(e, pts.data(), static_cast<long>(pts.size()), &n);
        *lo = Pt3D(1e12, 1e12, 1e12);
        *hi = Pt3D(-1e12, -1e12, -1e12);
        for (long i = 0; i < n; ++i) {
            lo->x = std::min(lo->x, pts[i].x), lo->y = std::min(lo->y, pts[i].y), lo->z = std::min(lo->z, pts[i].z);
            hi->x = std::max(hi->x, pts[i].x), hi->y = std::max(hi->y, pts[i].y), hi->z = std::max(hi->z, pts[i].z);
        }
    }
    // Compares axis by axis, so the distance may be up to 1.7 times tol; a NaN coordinate is never
    // near.
    static bool near(const Pt3D& a, const Pt3D& b, double tol = 1e-9)
    {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
    }

    GlobalClass* savedGlobals = nullptr;
    EntHooks ent;
    FacetDrawHooks facets;
    KernelEntityUpcalls kernelUp;
    KernelEntityMakers makers;
    KernelFeatureFields fields;
    KernelCurveReaders readers;
    MathUpcalls math;
    ShadedDisplayHooks rnd;
    SelectToolHooks select;
    SnapPointsHooks snap;
    SurfaceAnalysisHooks analysis;
    ContextHooks context;
};

}  // namespace solid_testing
