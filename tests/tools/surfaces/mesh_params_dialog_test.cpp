// The mesh parameters dialog, scripted while it is up: refused entries and
// what OK returns, sliders following typed values, display units, empty
// slider ranges, the Update button's state, Cancel's revert and the summed
// counts of "update all visible".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/facet_data.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "support/dialog_events.h"
#include "tools/surfaces/mesh_params_dialog.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace {

using D = qozMeshParamsDlgC;
using Script = std::function<void(D&)>;
// Plays a test's steps against the modal dialog from inside its own event loop. The fixture's
// run() stores the steps in g_script, installs runScript as the tick hook and calls Manage(),
// which returns once the dialog is ended; the hook finds the live dialog and hands it to the
// steps. A script therefore has to finish by pushing OK or Cancel. SetUp swaps global hooks,
// strings, preferences and the document list for the fixture's own, and TearDown puts them back.
Script g_script;
// Scripts that returned with the dialog still up. SetUp zeroes it and TearDown expects 0, so a
// forgotten OK or Cancel fails the test that forgot it.
short g_unanswered = 0;

void runScript()
{
    D* dialog = nullptr;
    qozList& live = DLGC_ActiveDialogList();
    // The cast picks the first active dialog of the tested class and passes over dialogs of other
    // kinds.
    for (long i = 0; i < live.Count() && dialog == nullptr; ++i)
        dialog = dynamic_cast<D*>(static_cast<qozDialog*>(live.Data(i)));
    // A tick that comes before the dialog is listed leaves g_script untouched, so a later tick can
    // still play it.
    if (dialog == nullptr || !g_script) return;
    // The script is taken out of the global before it runs, so a tick raised by its own steps
    // finds nothing to play and cannot start it again. The explicit null is needed because a
    // moved-from std::function has no defined content.
    Script script = std::move(g_script);
    g_script = nullptr;
    script(*dialog);
    // Ends a dialog that its script left open, so that Manage() can return. The -1 differs from
    // the 1 that OK gives.
    if (!dialog->IsTerminated()) {
        ++g_unanswered;
        dialog->Terminate(-1);
    }
}

using dialog_events::type;
// Sends the focus-lost event of one edit field straight to the dialog, as if the user had moved on
// without typing.
void leave(qozDialog& d, unsigned id)
{
    qozEventEdit left(EVT_EDIT_KILLFOCUS, d.FindControl(id));
    d.SysDispatchEvent(&d, id, left);
}
using dialog_events::push;
// Reads the state from the control's system record, not from the dialog's own data. A missing
// record or control counts as disabled.
bool enabled(qozDialog& d, unsigned id)
{
    const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
    return rec != nullptr && rec->control != nullptr && rec->control->enabled;
}
double sliderValue(qozDialog& d, unsigned id)
{
    auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(id));
    // The -1 survives when the id is not a slider, so a comparison with a real position fails
    // instead of crashing.
    double v = -1;
    if (slider != nullptr) slider->GetValue(v);
    return v;
}
std::string shown(qozDialog& d, unsigned id)
{
    char buffer[256] = "";
    d.GetControlText(id, buffer, 255);
    return buffer;
}

// Only the second of the two counts is returned; it stays 0 when the call writes nothing.
long facetCount(EntData* e)
{
    long v = 0, f = 0;
    SURFU_GetFacetCounts(e, &v, &f);
    return f;
}

class MeshParamsDialogTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The hook tables are copied before the installers further down change them; TearDown
        // assigns these copies back.
        m_ent = ENT_Hooks();
        m_facets = RND_FacetHooks();
        m_up = KERNEL_EntityUpcalls();
        m_makers = KERNEL_EntityMakers();
        m_fields = KERNEL_FeatureFields();
        m_readers = KERNEL_CurveReaders();
        m_savedStrings = SS;
        ASSERT_TRUE(m_strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &m_strings;
        m_savedPrefs = prefs;
        // Fresh preferences for each test, so a unit type set in one does not reach the next.
        m_prefs = std::make_unique<UserPrefs>();
        prefs = m_prefs.get();
        GEI_ResetACISId();
        GEI_CleanUp();
        GEI_Init();
        GEI_InitFacetter(1);
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
        m_savedList = thelist;
        thelist = &m_doc;
        g_unanswered = 0;
    }
    void TearDown() override
    {
        EXPECT_EQ(g_unanswered, 0) << "the dialog stayed up after its script";
        // Drops a script that never ran; its lambda holds references to locals of a test that has
        // already ended.
        g_script = nullptr;
        // The solids are freed while the hooks, strings and preferences they were made under are
        // still in place.
        m_doc.FreeList(1);
        thelist = m_savedList;
        prefs = m_savedPrefs;
        SS = m_savedStrings;
        ENT_Hooks() = m_ent;
        RND_FacetHooks() = m_facets;
        KERNEL_EntityUpcalls() = m_up;
        KERNEL_EntityMakers() = m_makers;
        KERNEL_FeatureFields() = m_fields;
        KERNEL_CurveReaders() = m_readers;
        UiTest::TearDown();
    }

    // A block solid through the bridge, in the document.
    SolidClass* block(const Pt3D& centre, double size)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        // The defining point lies half the size below the centre: centre (0, 0, 0) with size 2
        // gives (0, 0, -1).
        const Pt3D bottom = centre - Pt3D(0, 0, size / 2);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = s->data.values[1] = s->data.values[2] = size;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        m_doc.Insert(s);
        // Facets are computed here so that the solid already has counts of its own before a dialog
        // previews it.
        s->CalcFacets();
        return s;
    }
    // A circular cylinder through the bridge, in the document: its facets
    // follow the tolerances.
    SolidClass* cylinder(const Pt3D& base, double radius, double height)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(140);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        s->AssignPts(&base, 1);
        s->data.values[0] = radius, s->data.values[1] = 1, s->data.values[2] = radius;
        s->data.values[3] = height;
        EXPECT_EQ(GEI_CylinderSolid(s), 1);
        m_doc.Insert(s);
        s->CalcFacets();
        return s;
    }
    short run(D& dialog, Script steps)
    {
        // Script and hook must both be in place before Manage(), which does not return until the
        // dialog ends. The result is the dialog's answer, 1 for OK.
        g_script = std::move(steps);
        SYS_SetTickHook(runScript);
        clock.advanceTicks(1);
        return dialog.Manage();
    }

    EntListClass m_doc;
    EntListClass* m_savedList = nullptr;
    InternationalString m_strings;
    InternationalString* m_savedStrings = nullptr;
    UserPrefs* m_savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> m_prefs;
    EntHooks m_ent;
    FacetDrawHooks m_facets;
    KernelEntityUpcalls m_up;
    KernelEntityMakers m_makers;
    KernelFeatureFields m_fields;
    KernelCurveReaders m_readers;
};

}  // namespace

TEST_F(MeshParamsDialogTest, ARefusedAspectRatioLeavesTheStoredValueAndOkReturnsIt)
{
    SolidClass* s = block(Pt3D(0, 0, 0), 2);
    s->m_flags.resolution = 5;  // aspect ratio 7 by default
    D dialog(*s, 0, 1);
    const double before = dialog.GetMaxAspectRatio();
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"12", before}, {"0.5", before}, {"5", 5}};
    // The refused entries come first, while the stored value is still the original; only then does
    // 5 replace it.
    EXPECT_EQ(run(dialog, [&](D& d) {
                  for (const auto& c : cases) {
                      type(d, D::kAspectId, c.typed);
                      EXPECT_DOUBLE_EQ(d.GetMaxAspectRatio(), c.stored) << c.typed;
                  }
                  EXPECT_NEAR(sliderValue(d, D::kAspectSliderId), 5, 0.1) << "typing 5 moves the slider to 5";
                  type(d, D::kAspectId, "12");
                  push(d, SYS_OID_OK);
              }),
              1);
    EXPECT_DOUBLE_EQ(dialog.GetMaxAspectRatio(), 5) << "OK returns the accepted value, not the refused 12";
}

TEST_F(MeshParamsDialogTest, LeavingTheDeviationFieldKeepsTheMillimetreValueShown)
{
    // The unit is set before the dialog is built, so its fields work in millimetres from the
    // start.
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    SolidClass* s = block(Pt3D(0, 0, 0), 2);
    D dialog(*s, 0, 1);
    dialog.SetMaxSurfaceDeviation(UNIT_ConvertFrom(0.5, UNIT_Millimeter));
    run(dialog, [&](D& d) {
        type(d, D::kSurfaceId, "0.5");
        const double stored = d.GetMaxSurfaceDeviation();
        EXPECT_NEAR(stored, UNIT_ConvertFrom(0.5, UNIT_Millimeter), 1e-9) << "typed in millimetres, kept in inches";
        // Leaving the field must neither show the stored inches, about 0.0197 for 0.5 mm, nor
        // convert the value a second time.
        leave(d, D::kSurfaceId);
        EXPECT_NEAR(std::stod(shown(d, D::kSurfaceId)), 0.5, 1e-6) << shown(d, D::kSurfaceId);
        EXPECT_DOUBLE_EQ(d.GetMaxSurfaceDeviation(), stored);
        type(d, D::kSurfaceId, "20");
        EXPECT_NEAR(d.GetMaxSurfaceDeviation(), UNIT_ConvertFrom(20, UNIT_Millimeter), 1e-9)
            << "20 mm is well inside the model's size, though more than one millimetre";
        push(d, SYS_OID_CANCEL);
    });
}

TEST_F(MeshParamsDialogTest, AZeroDeviationLeavesTheLengthSlidersDisabled)
{
    SolidClass* s = block(Pt3D(0, 0, 0), 2);
    s->m_flags.resolution = 2;  // surface deviation 0
    D dialog(*s, 0, 1);
    ASSERT_EQ(dialog.GetMaxSurfaceDeviation(), 0);
    run(dialog, [&](D& d) {
        // An edit in another field must not enable the two length sliders while their deviation is
        // 0.
        type(d, D::kNormalId, "12");
        EXPECT_FALSE(enabled(d, D::kSurfaceSliderId));
        EXPECT_FALSE(enabled(d, D::kEdgeSliderId));
        EXPECT_TRUE(enabled(d, D::kNormalSliderId));
        type(d, D::kSurfaceId, "0.002");
        EXPECT_DOUBLE_EQ(d.GetMaxSurfaceDeviation(), 0.002) << "the value comes through the field";
        push(d, SYS_OID_CANCEL);
    });
}

TEST_F(MeshParamsDialogTest, UpdateIsDisabledAfterAPressUntilSomethingChanges)
{
    SolidClass* s = block(Pt3D(0, 0, 0), 2);
    D dialog(*s, 0, 1);
    run(dialog, [&](D& d) {
        type(d, D::kNormalId, "20");
        EXPECT_TRUE(enabled(d, D::kUpdateId));
        push(d, D::kUpdateId);
        EXPECT_FALSE(enabled(d, D::kUpdateId)) << "a second press is impossible";
        EXPECT_NE(shown(d, D::kFirstCountId), "???");
        type(d, D::kNormalId, "25");
        EXPECT_TRUE(enabled(d, D::kUpdateId));
        push(d, SYS_OID_CANCEL);
    });
}

// Cylinders are used because their facet counts react to the tolerances. The two differ in size,
// and each is compared with its own earlier count.
TEST_F(MeshParamsDialogTest, CancelAfterUpdateGivesEveryPreviewedSolidItsOwnFacetsBack)
{
    SolidClass* a = cylinder(Pt3D(0, 0, 0), 1, 2);
    SolidClass* b = cylinder(Pt3D(5, 0, 0), 2, 1);
    const long ownA = facetCount(a), ownB = facetCount(b);
    ASSERT_GT(ownA, 0);
    D dialog(*a, 0, 1);
    dialog.UpdateAllVisible();
    run(dialog, [&](D& d) {
        type(d, D::kNormalId, "1");
        type(d, D::kSurfaceId, "0.001");
        push(d, D::kUpdateId);
        EXPECT_GT(facetCount(a), ownA) << "the preview facets finer";
        EXPECT_GT(facetCount(b), ownB);
        push(d, SYS_OID_CANCEL);
    });
    // Read after Manage() has returned, so this sees what Cancel left behind and not the preview.
    EXPECT_EQ(facetCount(a), ownA);
    EXPECT_EQ(facetCount(b), ownB);
}

TEST_F(MeshParamsDialogTest, UpdateAllVisibleCountsAreSumsOverThePreviewedSolids)
{
    SolidClass* a = block(Pt3D(0, 0, 0), 2);
    SolidClass* b = block(Pt3D(5, 0, 0), 3);
    D dialog(*a, 0, 1);
    dialog.UpdateAllVisible();
    run(dialog, [&](D& d) {
        type(d, D::kNormalId, "15");
        push(d, D::kUpdateId);
        // Taken after the typing, so the separate facetting below uses the same tolerances as the
        // Update press.
        double values[5] = {d.GetMaxAspectRatio(), d.GetMaxSurfaceDeviation(), d.GetMaxNormalDeviation(),
                            d.GetMaxEdgeLength(), 0};
        long one1 = 0, one2 = 0, two1 = 0, two2 = 0;
        D::HandleFacets(a, one1, one2, values, 0, 0, 0);
        D::HandleFacets(b, two1, two2, values, 0, 0, 0);
        EXPECT_EQ(std::stol(shown(d, D::kFirstCountId)), one1 + two1);
        EXPECT_EQ(std::stol(shown(d, D::kSecondCountId)), one2 + two2);
        // Each block contributes 1 to the first count, so the sum is 2; this also rules out two
        // empty results agreeing with each other.
        EXPECT_EQ(one1 + two1, 2);
        push(d, SYS_OID_CANCEL);
    });
}
