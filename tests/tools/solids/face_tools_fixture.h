// The fixture of the face tools' tests: the feature tools' fixture with the
// free-form surfaces installed (and the slots they wrap put back after),
// the face tools' remembered choices and state at their start, the face
// and edge ids of a solid found by a point on them, and flat free-form
// sheets.
#pragma once

#include <cmath>
#include <vector>

#include "base/qoz_list.h"
#include "display/entity_facets.h"
#include "entities/core/entity_hooks.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_install.h"
#include "feature_tools_fixture.h"
#include "tools/solids/deform_tools.h"
#include "tools/solids/local_face_tools.h"

namespace facetools_testing {

class FaceToolsTest : public featuretools_testing::FeatureToolsTest {
protected:
    void SetUp() override
    {
        savedEnt = ENT_Hooks();
        savedFacets = RND_FacetHooks();
        savedUpcalls = KERNEL_EntityUpcalls();
        savedFields = KERNEL_FeatureFields();
        FeatureToolsTest::SetUp();
        SURF_InstallHooks();
        resetFaceTools();
    }
    void TearDown() override
    {
        resetFaceTools();
        FeatureToolsTest::TearDown();
        ENT_Hooks() = savedEnt;
        RND_FacetHooks() = savedFacets;
        KERNEL_EntityUpcalls() = savedUpcalls;
        KERNEL_FeatureFields() = savedFields;
    }
    static void resetFaceTools()
    {
        FACETOOLS_ResetState();
        LastMoveSelect = 3;
        LastDeformSelect = 0;
        LastStretchSelected = 1;
    }
    // The face of the solid nearest the point.
    static long faceAt(EntData* solid, const Pt3D& p)
    {
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;
        if (GEI_FindClosestPoint(solid, p, &closest, &u, &v, &id) == 0) return -1;
        return id;
    }
    // The edge of the solid whose two ends are these (in either order).
    static long edgeBetween(SolidClass* solid, const Pt3D& a, const Pt3D& b)
    {
        for (long id : solid->data.edgeIds) {
            long type = 0, count = 0;
            Pt3D s, e, ts, te;
            double length = 0;
            if (GEI_EdgeProperties(solid, id, &type, &s, &e, &ts, &te, &length, &count) == 0) continue;
            auto near = [](const Pt3D& p, const Pt3D& q) { return Pt3D(p - q).length() < 1e-6; };
            if ((near(s, a) && near(e, b)) || (near(s, b) && near(e, a))) return id;
        }
        return -1;
    }
    static void expectRelative(double got, double want, const char* what)
    {
        EXPECT_NEAR(got, want, 1e-6 * std::fabs(want)) << what;
    }
    // The live entities' count (the document's objects the user sees).
    long liveCount() const { return static_cast<long>(entities().size()); }
    // A flat free-form sheet of the document over the rectangle from `low`
    // to `high` (their z the same), ruled between its two edges along x.
    ASurfClass* sheet(const Pt3D& low, const Pt3D& high)
    {
        LineClass first(low, Pt3D(high.x, low.y, low.z)), second(Pt3D(low.x, high.y, low.z), high);
        first.Regen();
        second.Regen();
        qozList rails;
        rails.Add(&first);
        rails.Add(&second);
        ASurfClass* s = SURFU_GetNewSurface(ASURF_RULED);
        s->m_flags.SetSubType(ASURF_RULED);
        EXPECT_EQ(GEI_RuledSurface(&rails, s), 1);
        doc.entities->Insert(s);
        return s;
    }
    // The document's list entries, deleted ones too.
    long allCount() const
    {
        long n = 0;
        for (EntListElement* e = doc.entities->GetFirst(); e != nullptr; e = e->Next()) ++n;
        return n;
    }

    EntHooks savedEnt;
    FacetDrawHooks savedFacets;
    KernelEntityUpcalls savedUpcalls;
    KernelFeatureFields savedFields;
};

} // namespace facetools_testing
