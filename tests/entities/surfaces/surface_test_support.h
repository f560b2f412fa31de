// The surfaces' fixture: fresh globals and kernel, the curve and surface
// kinds installed with their slots, and every table they fill put back
// afterwards; small surfaces built through the kernel bridge.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/qoz_list.h"
#include "display/entity_facets.h"
#include "display/shaded_display.h"
#include "display/surface_analysis.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/test_stream.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_hooks.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"
#include "input/select_tools.h"
#include "input/snap_points.h"
#include "kernel/kernel_test_support.h"
#include "tools/context/context_menus.h"
#include "tools/entities/modify_tool.h"

using RecordStream = entity_testing::Stream;
inline constexpr auto& kRecordKinds = entity_testing::kAllKinds;

class SurfaceTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        m_readers = KERNEL_CurveReaders();
        m_makers = KERNEL_EntityMakers();
        m_upcalls = KERNEL_EntityUpcalls();
        m_fields = KERNEL_FeatureFields();
        m_facetHooks = RND_FacetHooks();
        m_analysis = RND_AnalysisHooks();
        m_select = ENTSEL_ToolHooks();
        m_snap = SNAPPTS_Hooks();
        m_ent = ENT_Hooks();
        m_surfaceHooks = SURF_Hooks();
        m_shaded = RND_Hooks();
        m_context = CTX_Hooks();
        m_modify = MODIFY_Hooks();
        m_undo = UNDO_Hooks();
        CURVE_InstallHooks();
        ENTSEL_InstallPickTests();
        SURF_InstallHooks();
        GEI_InitFacetter(1);
    }
    void TearDown() override
    {
        KERNEL_CurveReaders() = m_readers;
        KERNEL_EntityMakers() = m_makers;
        KERNEL_EntityUpcalls() = m_upcalls;
        KERNEL_FeatureFields() = m_fields;
        RND_FacetHooks() = m_facetHooks;
        RND_AnalysisHooks() = m_analysis;
        ENTSEL_ToolHooks() = m_select;
        SNAPPTS_Hooks() = m_snap;
        ENT_Hooks() = m_ent;
        SURF_Hooks() = m_surfaceHooks;
        RND_Hooks() = m_shaded;
        CTX_Hooks() = m_context;
        MODIFY_Hooks() = m_modify;
        UNDO_Hooks() = m_undo;
        for (EntType t : {ENT_SURFACE, ENT_FREEFORM_SURFACE, ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC,
                          ENT_KERNEL_CURVE, ENT_SPLINE, ENT_BSPLINE, ENT_POLYGON})
            ENT_RegisterKind(t, nullptr);
        KernelTest::TearDown();
    }

private:
    KernelCurveReaders m_readers;
    KernelEntityMakers m_makers;
    KernelEntityUpcalls m_upcalls;
    KernelFeatureFields m_fields;
    FacetDrawHooks m_facetHooks;
    SurfaceAnalysisHooks m_analysis;
    SelectToolHooks m_select;
    SnapPointsHooks m_snap;
    EntHooks m_ent;
    SurfaceHooks m_surfaceHooks;
    ShadedDisplayHooks m_shaded;
    ContextHooks m_context;
    ModifyToolHooks m_modify;
    UndoHooks m_undo;
};

// A bicubic 4 by 4 net over [0, 3] x [0, 3] whose inner points rise by
// `height` (0: a flat spline patch in z = 0).
inline std::unique_ptr<NurbSurfClass> bicubicNet(double height)
{
    auto net = std::make_unique<NurbSurfClass>();
    net->Allocate(4, 4, 8, 8);
    net->uDegree = net->vDegree = 3;
    for (int k = 0; k < 8; ++k) net->uKnots[k] = net->vKnots[k] = k < 4 ? 0.0 : 1.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const bool inner = (i == 1 || i == 2) && (j == 1 || j == 2);
            net->Point(i, j) = Pt3D(i, j, inner ? height : 0.0);
        }
    return net;
}

// A plain surface (sub-kind 225) holding the body of that net.
inline std::unique_ptr<ASurfClass> bicubicSurface(double height = 1.0)
{
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.subType = ASURF_PLAIN;
    auto net = bicubicNet(height);
    EXPECT_EQ(GEI_ControlPtsToSurf(net.get(), surface.get()), 1);
    return surface;
}

// A cylindrical sheet of radius 1 and height 2 about the z axis.
inline std::unique_ptr<ASurfClass> cylinderSurface()
{
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.subType = ASURF_REVOLVE;
    Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    surface->AssignPts(axis, 2);
    surface->Block().R1 = 360;
    LineClass profile(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    EXPECT_EQ(GEI_LatheSurface(&profile, surface.get()), 1);
    return surface;
}

// A sheet of two unit squares side by side, x from 0 to 1 and 1 to 2,
// stitched along x = 1.
inline std::unique_ptr<ASurfClass> twoFaceSurface()
{
    ASurfClass left, right;
    EXPECT_EQ(GEI_MeshToSurf(&left, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0)), 1);
    EXPECT_EQ(GEI_MeshToSurf(&right, DPt3D(1, 0, 0), DPt3D(2, 0, 0), DPt3D(2, 1, 0), DPt3D(1, 1, 0)), 1);
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.subType = ASURF_JOIN;
    surface->Block().R1 = 0.01;
    qozList parts;
    parts.Add(&left);
    parts.Add(&right);
    EXPECT_GE(GEI_StitchFaceList(&parts, surface.get()), 1);
    return surface;
}

inline long faceCount(ASurfClass& s)
{
    qozList ids(static_cast<long>(sizeof(long)), 10);
    GEI_GetEntityIds(&s, 1, &ids);
    return ids.Count();
}

// The point of the entity's faces nearest p ((1e9, 1e9, 1e9) when there is
// none) and its distance from p.
inline Pt3D nearestOnFaces(EntData* e, const Pt3D& p)
{
    Pt3D closest(1e9, 1e9, 1e9);
    double u = 0, v = 0;
    long id = -1;
    if (!GEI_FindClosestPoint(e, p, &closest, &u, &v, &id)) return Pt3D(1e9, 1e9, 1e9);
    return closest;
}
inline double distanceToFaces(EntData* e, const Pt3D& p) { return (nearestOnFaces(e, p) - p).length(); }
