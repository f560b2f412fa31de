// The 3DS filter in the import dialog: its two boxes, smoothing greyed
// while grouping is off, the options taken on OK and handed to the reader,
// and the format never offered for export.
#include "exchange/three_ds_filter.h"

#include "document/file_types.h"
#include "entities/core/entity_list.h"
#include "exchange/exchange_install.h"
#include "exchange/three_ds_reader.h"
#include "exchange_fixture.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "three_ds_files.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;
using namespace three_ds_testing;

namespace {

// Drives the 3DS filter as a user would: start the dialog, choose the format, click its boxes and
// press OK, then look at the reader's global flags and the meshes in the entity list. Those flags
// outlive a test, so they are reset before and after each one. The export side is checked through
// the format list alone.
class ThreeDSFilterTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be tested here before going on.
        if (HasFatalFailure()) return;
        A3DS_Flags() = ThreeDSFlags{};
        EXCHANGE_InstallHooks();
        registered.insert(registered.end(), {7, 33, 61});
    }
    void TearDown() override
    {
        A3DS_Flags() = ThreeDSFlags{};
        ExchangeTest::TearDown();
    }
    static int enabled(qozControl* c)
    {
        // A missing record or control also gives 0, so a 0 means "greyed" only once the same box
        // has been seen enabled.
        ControlClass* record = SYS_ControlRecord(c->GetSysObj());
        return record != nullptr && record->control != nullptr && record->control->enabled ? 1 : 0;
    }
    static void click(qozImportExportDlgC& dialog, qozCheckBtnControl* box, short on)
    {
        // Sets the state first, then sends the hit by hand so that the dialog reacts to the new
        // state. The event always carries the grouping box's id, so pass only that box.
        box->SetChecked(on);
        qozEvent hit(EVT_CHECKBTN_HIT, 0);
        dialog.DispatchEvent(qoz3DSFilterC::kGroupMeshBox, hit);
    }
};

TEST_F(ThreeDSFilterTest, SmoothingIsGreyedWhileGroupingIsOffAndTheReaderGetsNoSmoothing)
{
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    start(dialog);
    choose(dialog, qozImportExportDlgC::kFormatsList, "*.3DS");
    auto* filter = dynamic_cast<qoz3DSFilterC*>(dialog.CurrentFilter());
    ASSERT_NE(filter, nullptr);
    qozCheckBtnControl* group = filter->Box(qoz3DSFilterC::kGroupMeshBox);
    qozCheckBtnControl* smooth = filter->Box(qoz3DSFilterC::kSmoothNormalsBox);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(smooth, nullptr);
    EXPECT_NE(group->IsChecked(), 0);
    EXPECT_NE(enabled(smooth), 0);
    click(dialog, group, 0);
    EXPECT_EQ(enabled(smooth), 0);
    click(dialog, group, 1);
    EXPECT_NE(enabled(smooth), 0);
    // Grouping is left off for the import that follows.
    click(dialog, group, 0);

    // Two separate triangles with no material share one colour, which grouping would join into a
    // single mesh; the count of 2 below thus shows that the option reached the reader.
    filecmd_testing::writeBytes(pathOf("two.3ds"),
                                file(object("a", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 2}}) +
                                     object("b", {{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}, {{0, 1, 2}})));
    // Must be set before OK is pressed, because the import runs within that press.
    script.saveAs = specFor("two.3ds");
    press(dialog, SYS_OID_OK);
    EXPECT_EQ(filter->groupMesh, 0);
    EXPECT_EQ(A3DS_Flags().groupMesh, 0);
    EXPECT_EQ(A3DS_Flags().smoothNormals, 0);
    long meshes = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_MESH) ++meshes;
    EXPECT_EQ(meshes, 2);
}

TEST_F(ThreeDSFilterTest, TheFormatIsListedForImportOnly)
{
    qozImportExportDlgC exporting(nullptr, 0, 0, 0);
    start(exporting);
    for (const std::string& item : items(exporting, qozImportExportDlgC::kFormatsList)) EXPECT_NE(item, "*.3DS");
    qozImportExportDlgC importing(nullptr, 1, 0, 0);
    start(importing);
    bool listed = false;
    for (const std::string& item : items(importing, qozImportExportDlgC::kFormatsList)) listed = listed || item == "*.3DS";
    EXPECT_TRUE(listed);
    // The facet files both ways.
    bool facets = false;
    // Asks the exporting dialog again, which also proves that its list was not simply empty when
    // "*.3DS" was not found.
    for (const std::string& item : items(exporting, qozImportExportDlgC::kFormatsList)) facets = facets || item == "*.FAC";
    EXPECT_TRUE(facets);
}

}  // namespace
