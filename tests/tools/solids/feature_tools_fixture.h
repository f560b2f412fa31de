// The fixture of the feature tools' tests (shells, bosses, holes,
// booleans, splits and trims): the solid tools' fixture with the snap
// engine on (the tools place their points on the faces it snaps to), the
// tools' remembered choices and location state at their start, blocks and
// point objects made in the document, and the alerts answered and kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/point.h"
#include "entities/solids/primitives.h"
#include "kernel/kernel.h"
#include "platform/dialog_routing.h"
#include "solid_tools_fixture.h"
#include "tools/solids/boolean_tools.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/hole_tools.h"
#include "ui/message_box.h"

namespace featuretools_testing {

// The alerts that came up (their texts), answered with `answer()` (1 OK,
// 2 Cancel) at their first event fetch.
inline std::vector<std::string>& alerts()
{
    static std::vector<std::string> texts;
    return texts;
}
inline short& answer()
{
    static short a = 1;
    return a;
}
inline void answerAlert()
{
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (box == nullptr) return;
    char text[256] = {};
    box->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
    alerts().push_back(text);
    box->Terminate(answer());
}

class FeatureToolsTest : public soltools_testing::SolidToolsTest {
protected:
    void SetUp() override
    {
        SolidToolsTest::SetUp();
        // The program's edition: point objects stay with the features
        // they locate.
        pushed = rtiMgr.PushRuntimeFlavor(qozRTIKestro()) != 0;
        resetChoices();
        alerts().clear();
        answer() = 1;
        SYS_SetTickHook(answerAlert);
        SELECT_InstallHooks();
        // Points are placed on the faces the snap engine finds.
        SmartCursor->EnableSnaps(1, 1);
        // Ten pixels a unit about the origin: the tests' blocks fill the
        // middle of the window.
        doc.view->MakeView(3, 0); // from the top, down the z axis
        doc.view->SetWinLimits(0, 0, static_cast<short>(content.width()), static_cast<short>(content.height()));
        doc.view->UpdateExtents(Pt3D(-25, -20, -1000), Pt3D(25, 20, 1000));
        picks.emplace();
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        picks.reset();
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
        resetChoices();
        if (pushed) rtiMgr.PopRuntimeFlavor();
        SolidToolsTest::TearDown();
    }
    static void resetChoices()
    {
        HOLETOOLS_ResetState();
        gKeepCore = 0, gBossDirType = 0, gHoleLocType = 0, gHoleThruType = 0, gHoleOptType = 1, gHoleDirType = 0;
        LastHoleSelect = 2;
        LocChange = 0;
        gCurveFlip = 0;
        gTrimSweepOption = 1;
        gBoolKeepTool = 0;
    }

    // A block of the sizes standing with its base centre at `base`.
    SolidClass* block(const Pt3D& base, double length, double width, double height)
    {
        auto* b = new BlockClass(base, length, width, height);
        doc.entities->Insert(b);
        b->Regen();
        shown(b);
        return b;
    }
    // A hole of the diameter through all, drilled by the hole tool at a
    // click on a face and one at its centre: the one hole made, else null.
    SolidClass* drillThrough(double diameter, const Pt3D& face, const Pt3D& centre)
    {
        SolidToolValues& g = SOLIDTOOLS_Values();
        g.gHoleRadius = diameter / 2;
        g.gDepth = 10;
        gHoleThruType = 1;
        clickOn(face);
        clickOn(centre);
        run([] {
            LastHoleSelect = 0;
            SOLIDU_HolesLoop();
        });
        const std::vector<SolidClass*> holes = ofKind(212);
        return holes.size() == 1 ? holes[0] : nullptr;
    }
    PointClass* point(Pt3D p)
    {
        auto* e = new PointClass(p);
        doc.entities->Insert(e);
        shown(e);
        return e;
    }
    // The objects' window boxes made again before the next pick.
    static void windowBoxesDue()
    {
        if (globals != nullptr) globals->extentsDirty = 1;
    }
    // Drawn, as a tool draws what it makes: the window box is made with it.
    static void shown(EntData* e)
    {
        e->DrawAllWindows(1);
        windowBoxesDue();
    }
    std::vector<SolidClass*> solids() const
    {
        std::vector<SolidClass*> out;
        for (EntData* e : entities())
            if (auto* s = dynamic_cast<SolidClass*>(e)) out.push_back(s);
        return out;
    }
    std::vector<EntData*> points() const
    {
        std::vector<EntData*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == ENT_POINT) out.push_back(e);
        return out;
    }
    // The live solids of a sub-type.
    std::vector<SolidClass*> ofKind(unsigned char subType) const
    {
        std::vector<SolidClass*> out;
        for (SolidClass* s : solids())
            if (s->SubType() == subType) out.push_back(s);
        return out;
    }
    static double volume(const SolidClass* s)
    {
        double v = -1;
        if (s == nullptr || !GEI_ClosedVolume(s, &v)) v = -1;
        return v;
    }
    static std::string text(unsigned n) { return ISTR_Text(n); }
    // The parents of a link kind, in link order.
    static std::vector<EntData*> parentsOf(EntData* e, short kind)
    {
        qozList list;
        LINK_GetLinks(list, e, LINK_DIR_PARENT, kind);
        std::vector<EntData*> out;
        for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
        return out;
    }
    // Typed Return into a QuickBar callback with the bar's shown fields.
    void typeInto(QBarCallback callback, std::vector<std::string> fields, unsigned char edited = 0, short live = 0)
    {
        clock.advanceTicks(1);
        char texts[kQBarFields][255] = {};
        for (size_t i = 0; i < fields.size() && i < kQBarFields; ++i)
            std::snprintf(texts[i], 255, "%s", fields[i].c_str());
        callback(texts, gQBar->fieldTypes, edited, live);
    }
    std::optional<soltools_testing::KernelClickPicks> picks;
    bool pushed = false;
};

} // namespace featuretools_testing
