// The fixture of the skin, stitch, warp and assembly tools' tests: the solid
// tools' fixture with the surfaces installed too, blocks and lines made in
// the document, the notes that come up read and closed, and each modal
// dialog answered by the case's own choice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "display/entity_facets.h"
#include "host/clock.h"
#include "entities/core/entity_hooks.h"
#include "kernel/kernel.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/surface_install.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "solid_tools_fixture.h"
#include "support/closed_notes.h"
#include "tools/solids/assembly_tools.h"
#include "tools/solids/skin_stitch_tools.h"
#include "tools/solids/warp_tools.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace skin_tools_testing {

// What the case does with a modal dialog that is not a note; null: OK.
inline std::function<void(qozDialog&)>& answer()
{
    static std::function<void(qozDialog&)> f;
    return f;
}
inline int& dialogsShown()
{
    static int n = 0;
    return n;
}

inline void pushButton(qozDialog& d, unsigned id)
{
    qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
    d.SysDispatchEvent(&d, id, hit);
}

// Notes are read and closed with their first button; any other dialog gets
// the case's answer.
// The clock moves on after each answer, so that a dialog that follows at
// once is met too.
inline void answerDialogs()
{
    qozDialog* d = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (d == nullptr) return;
    if (dynamic_cast<qozMessageBoxDlgC*>(d) != nullptr) {
        testing_support::closeNote();
    } else {
        ++dialogsShown();
        if (answer())
            answer()(*d);
        else
            pushButton(*d, SYS_OID_OK);
    }
    if (auto* manual = dynamic_cast<host::ManualClock*>(&host::clock())) manual->advanceTicks(1);
}

class SkinWarpToolsTest : public soltools_testing::SolidToolsTest {
protected:
    void SetUp() override
    {
        // The surfaces wrap the slots they share with the solids: every
        // test puts back what it found, so that no wrapper wraps itself.
        m_ent = ENT_Hooks();
        m_facets = RND_FacetHooks();
        m_upcalls = KERNEL_EntityUpcalls();
        m_fields = KERNEL_FeatureFields();
        SolidToolsTest::SetUp();
        SURF_InstallHooks();
        // Instances take their source's body through the kernel's hook.
        KERNELOPS_InstallHooks();
        SOLIDSKIN_ResetOptions();
        WARPTOOLS_ResetValues();
        ASSEMBLY_ResetState();
        LastBendSelect = 0;
        LastTwistSelected = 1;
        testing_support::notesShown().clear();
        answer() = nullptr;
        dialogsShown() = 0;
        SYS_SetTickHook(answerDialogs);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        answer() = nullptr;
        if (globals != nullptr) {
            globals->SetExecuteWhenOptionHit(nullptr);
            globals->keyState[GlobalClass::optionKeyState] = 0;
        }
        SOLIDSKIN_ResetOptions();
        WARPTOOLS_ResetValues();
        ASSEMBLY_ResetState();
        SolidToolsTest::TearDown();
        ENT_Hooks() = m_ent;
        RND_FacetHooks() = m_facets;
        KERNEL_EntityUpcalls() = m_upcalls;
        KERNEL_FeatureFields() = m_fields;
    }

    // A block from `low` with the sizes along X, Y and Z, in the document.
    SolidClass* block(const Pt3D& low, double dx, double dy, double dz)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        // The block stands on the centre of its base.
        const Pt3D base(low.x + dx / 2, low.y + dy / 2, low.z);
        s->AssignPts(&base, 1);
        s->data.values[0] = dx, s->data.values[1] = dy, s->data.values[2] = dz;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        s->SetEdgeFaceIds(0);
        thelist->Insert(s);
        return s;
    }
    // A cylinder from the base centre to the top centre, in the document.
    SolidClass* cylinder(const Pt3D& base, const Pt3D& top, double radius)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(140);
        GEOMU_AxisFromNormal(top - base, &s->data.xAxis, &s->data.yAxis);
        const Pt3D pts[1] = {base};
        s->AssignPts(pts, 1);
        s->data.values[0] = radius, s->data.values[1] = 1, s->data.values[2] = radius;
        s->data.values[3] = V3Dist2Pts(base, top);
        EXPECT_EQ(GEI_CylinderSolid(s), 1);
        s->SetEdgeFaceIds(0);
        thelist->Insert(s);
        return s;
    }
    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        return l;
    }
    static double volume(EntData* e)
    {
        double v = -1;
        if (!GEI_ClosedVolume(e, &v)) v = -1;
        return v;
    }
    // The face of the body nearest to the point, with its parameters.
    static long faceAt(EntData* body, const Pt3D& p, double* u, double* v)
    {
        Pt3D closest;
        long id = -1;
        EXPECT_NE(GEI_FindClosestPoint(body, p, &closest, u, v, &id), 0);
        return id;
    }
    static AssemblyPlaces placesAt(EntData* moving, const Pt3D& a, EntData* fixed, const Pt3D& b)
    {
        AssemblyPlaces p;
        p.fromId = faceAt(moving, a, &p.fromU, &p.fromV);
        p.toId = faceAt(fixed, b, &p.toU, &p.toV);
        return p;
    }
    std::vector<EntData*> live(unsigned char type, int subType = -1) const
    {
        std::vector<EntData*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == type && (subType < 0 || e->m_flags.subType == subType)) out.push_back(e);
        return out;
    }
    // The Option key just released, as the event pump leaves it.
    static void optionReleased() { globals->keyState[GlobalClass::optionKeyState] = -1; }
    static std::string text(unsigned n) { return ISTR_Text(n); }
    static std::vector<std::string>& notes() { return testing_support::notesShown(); }

    EntHooks m_ent;
    FacetDrawHooks m_facets;
    KernelEntityUpcalls m_upcalls;
    KernelFeatureFields m_fields;
};

} // namespace skin_tools_testing
