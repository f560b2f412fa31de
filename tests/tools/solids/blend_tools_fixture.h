// The fixture of the blend tools' tests: the solid tools' fixture with a
// prompt line and a 10-unit block (its bottom centred on the origin) in the
// document (its body built, its edge curves made), the
// blend options at their start, and picks written straight into the
// selection table.
#pragma once

#include <cmath>
#include <vector>

#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "entities/core/select_records.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "solid_tools_fixture.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/chamfer_tools.h"
#include "tools/solids/fillet_tools.h"

namespace blend_testing {

constexpr double kPi = 3.14159265358979323846;

class BlendToolsTest : public soltools_testing::SolidToolsTest {
protected:
    void SetUp() override
    {
        SolidToolsTest::SetUp();
        gGetTangents = 1, gOrientation = 0, gFeaturesInside = 0;
        gLastFilletSelect = 0, gConstFilletType = 0, gVarFilletType = 0, gFilletType = 0;
        gLastChamferSelect = 0, gConstChamferType = 0, gVarChamferType = 0, gChamferType = 0;
        block = newBlock(Pt3D(0, 0, 0), 10);
        Prompt = new PromptMenuClass;
    }
    void TearDown() override
    {
        delete Prompt;
        Prompt = nullptr;
        gGetTangents = 1, gOrientation = 0, gFeaturesInside = 0;
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
        SolidToolsTest::TearDown();
    }
    // A block of the size with its corner at `at`, in the document.
    SolidClass* newBlock(const Pt3D& at, double size)
    {
        auto* b = new SolidClass();
        b->m_flags.SetSubType(120);
        b->data.xAxis = Pt3D(1, 0, 0), b->data.yAxis = Pt3D(0, 1, 0);
        b->AssignPts(&at, 1);
        b->data.values[0] = b->data.values[1] = b->data.values[2] = size;
        EXPECT_EQ(GEI_BlockSolid(b), 1);
        b->SetEdgeFaceIds(0);
        b->CalcDisplayPts(1, 1.0);
        b->CalcExtents(17);
        thelist->Insert(b);
        return b;
    }
    static std::vector<long> idsOf(EntData* solid, short kind)
    {
        qozList ids(sizeof(long), 16);
        GEI_GetEntityIds(solid, kind, &ids);
        std::vector<long> out;
        for (long i = 0; i < ids.Count(); ++i) out.push_back(*static_cast<const long*>(ids.Data(i)));
        return out;
    }
    // The edge of the solid whose middle lies at the point.
    static long edgeAt(EntData* solid, const Pt3D& middle)
    {
        for (long id : idsOf(solid, 2)) {
            Pt3D s, e;
            GEI_EdgeProperties(solid, id, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr);
            const Pt3D m((s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2);
            if ((m - middle).length() < 1e-6) return id;
        }
        return -1;
    }
    // The face of the solid through the point with that normal direction
    // (its plane: the point's coordinate along the axis).
    static long faceOn(EntData* solid, int axis, double at)
    {
        for (long id : idsOf(solid, 1)) {
            Pt3D p, n;
            if (GEI_GetFaceType(solid, id, &p, &n, nullptr, nullptr, nullptr) != 1) continue;
            const double c[3] = {p.x, p.y, p.z}, d[3] = {n.x, n.y, n.z};
            if (std::fabs(std::fabs(d[axis]) - 1) < 1e-9 && std::fabs(c[axis] - at) < 1e-9) return id;
        }
        return -1;
    }
    // Appends a pick of one part of the object.
    static void pick(EntData* e, unsigned char kind, long id, const Pt3D& at = Pt3D())
    {
        long ids[1] = {id};
        SelectInfoStruct rec;
        SelectClass::InitDefaultInfo(&rec);
        rec.ent = e;
        rec.kind = kind;
        rec.partIds = ids;
        rec.partCapacity = rec.partCount = 1;
        rec.points[0] = at;
        gSelect->entsel_AddSelect(0, &rec, 1, 1);
    }
    static double volumeOf(EntData* solid)
    {
        double v = -1;
        GEI_ClosedVolume(solid, &v);
        return v;
    }
    // The live blends and chamfers of the document.
    std::vector<SolidClass*> features() const
    {
        std::vector<SolidClass*> out;
        for (EntData* e : entities()) {
            SolidClass* s = e->m_flags.IsType(ENT_SOLID) ? SOLID_Cast(e) : nullptr;
            if (s != nullptr && BLEND_TypeOf(*s) != 0) out.push_back(s);
        }
        return out;
    }
    SolidClass* block = nullptr;
};

} // namespace blend_testing
