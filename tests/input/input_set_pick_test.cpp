// Input sets picking through the point acquisition that start-up puts into
// the dialog framework's slots: clicks in a drawing window fill a modal
// dialog's sets in turn, and a point set shows plane coordinates of the
// current work plane in the document's unit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/units.h"
#include "input/input_install.h"
#include "platform/dialog_routing.h"
#include "pump_fixture.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

namespace {

using pump_testing::PumpTest;

// A modal dialog beside the drawing window with two point sets of three
// labelled fields each (labels 101, 103, ...; fields 102, 104, ...).
class InputSetPointsDialog : public qozDialog {
public:
    InputSetPointsDialog() : qozDialog(SYS_OID_DIALOG, "Points", {700, 150, 950, 400}, QOZ_DLG_MODAL, 0, "Input Set Points")
    {
        for (unsigned k = 0; k < 6; ++k) {
            const short y = short(10 + 26 * k);
            AddControl(new qozTextControl(this, 101 + 2 * k, 0, "L", {10, y, 40, short(y + 16)}));
            AddControl(new qozFloatControl(this, 102 + 2 * k, 0, 0.0, {50, y, 200, short(y + 22)}));
        }
        first = std::make_unique<qozInputSetXYZ>(this, 1, 0, 101, 102, 103, 104, 105, 106);
        second = std::make_unique<qozInputSetXYZ>(this, 1, 0, 107, 108, 109, 110, 111, 112);
        AddInputSet(first.get(), 1);
        AddInputSet(second.get(), 0);
    }
    std::unique_ptr<qozInputSetXYZ> first, second;
};

class InputSetPickTest : public PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        DLGC_InstallPlatformHooks();
        DLGC_Hooks() = DialogUiHooks{};
        INPUT_InstallDialogHooks();
        savedPrefs = prefs;
        prefs = &settings;
        settings.unitGroup->UnitType = UNIT_Inch;
        // A plan view with the model's origin inside the window.
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(-50, -40, -50), Pt3D(50, 40, 50));
    }
    void TearDown() override
    {
        prefs = savedPrefs;
        DLGC_Hooks() = DialogUiHooks{};
        DLG_FrameworkHooks() = DialogFrameworkHooks{};
        PumpTest::TearDown();
    }
    static double gap(const Pt3D& a, const Pt3D& b) { return V3Dist2Pts(a, b); }
    static Pt3D mm(const Pt3D& inches) { return UNIT_ConvertXYZTo(inches, UNIT_Millimeter); }

    UserPrefs settings;
    UserPrefs* savedPrefs = nullptr;
};

TEST_F(InputSetPickTest, ClicksInTheDrawingFillTheFirstSetThenTheSecond)
{
    ASSERT_NE(DLGC_Hooks().pickModelPoints, nullptr);
    InputSetPointsDialog dialog;
    const auto [x1, y1] = at(Pt3D(10, 20, 0));
    const auto [x2, y2] = at(Pt3D(-15, 5, 0));
    ASSERT_GT(x1, 20);
    ASSERT_GT(y2, 20);
    click(x1, y1);
    move(x1, y1);
    click(x2, y2, 120); // apart in time: no double click
    move(x2, y2);
    const Pt3D p1 = planePointAt(x1, y1), p2 = planePointAt(x2, y2);
    SmartCursor->selFilter = 7; // a tool's filter of one entity type
    dialog.Manage();
    EXPECT_EQ(SmartCursor->selFilter, 0) << "the sets' snaps see every entity";
    EXPECT_TRUE(ranOut) << "every click was taken";
    Pt3D a, b;
    ASSERT_TRUE(dialog.first->GetXYZ(a));
    ASSERT_TRUE(dialog.second->GetXYZ(b));
    EXPECT_LT(gap(a, p1), 1e-9) << a.x << "," << a.y << "," << a.z;
    EXPECT_LT(gap(b, p2), 1e-9) << b.x << "," << b.y << "," << b.z;
    EXPECT_EQ(NewOption, 1) << "the pick that the end of the script ended leaves the new option for the tool";
    EXPECT_FALSE(dialog.IsManaged());
}

TEST_F(InputSetPickTest, APointInPlaneCoordinatesIsMeasuredFromThePlanesOriginInTheDocumentsUnit)
{
    plane->cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    CP_SetWorkPlane(plane.get(), 0);
    ASSERT_EQ(cp, plane.get());
    settings.unitGroup->UnitType = UNIT_Millimeter;
    InputSetPointsDialog dialog;
    const auto [x, y] = at(Pt3D(1, 0, 0));
    NewOption = 0; // the dialog's first set was activated as it was built
    const Pt3D picked = planePointAt(x, y);
    // The click lands within a pixel of the plane's origin.
    Pt3D pixel;
    doc.view->WinToMod(short(x + 1), y, &pixel.x, &pixel.y, &pixel.z);
    const double pixelMm = 25.4 * gap(pixel, planePointAt(x, y));
    struct Case {
        short planeCoords;
        Pt3D expected;
    };
    const Case cases[] = {
        {1, mm(picked - Pt3D(1, 0, 0))},
        {0, mm(picked)},
    };
    for (const Case& c : cases) {
        dialog.first->DisplayCPCoords(c.planeCoords);
        click(x, y, 120);
        move(x, y);
        ASSERT_TRUE(dialog.first->GetInputData());
        Pt3D shown;
        dialog.first->GetXYZ(shown);
        EXPECT_LT(gap(shown, c.expected), 1e-9) << c.planeCoords;
    }
    Pt3D shown;
    dialog.first->DisplayCPCoords(1);
    click(x, y, 120);
    move(x, y);
    ASSERT_TRUE(dialog.first->GetInputData());
    dialog.first->GetXYZ(shown);
    EXPECT_LE(std::fabs(shown.x), pixelMm) << "the origin shows 0 (to the pixel)";
    EXPECT_LE(std::fabs(shown.y), pixelMm);
    EXPECT_EQ(shown.z, 0.0);
}

} // namespace
