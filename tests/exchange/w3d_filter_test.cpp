// The W3D filter's options: their starting values with and without a
// dialog, and the listing that waits for the converter and its writer.
#include "exchange/w3d_filter.h"

#include "exchange_fixture.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

class W3DFilterTest : public ExchangeTest {};

TEST_F(W3DFilterTest, WithoutSavedSettingsTheQualityIsNineTenthsAndTheSliderShowsIt)
{
    qozImportExportDlgC dialog(nullptr, 0, 0, 0);
    qozW3DFilterC* w3d = nullptr;
    for (long i = 0; i < dialog.Formats().Count(); ++i) {
        auto* f = static_cast<qozFileFilterC*>(dialog.Formats().Data(i));
        if (f->GetFileType() == 47) w3d = static_cast<qozW3DFilterC*>(f);
    }
    ASSERT_NE(w3d, nullptr);
    EXPECT_FLOAT_EQ(w3d->quality, 0.9f);
    EXPECT_FALSE(w3d->logFile);
    double value = 0;
    ASSERT_NE(w3d->Slider(), nullptr);
    w3d->Slider()->GetValue(value);
    EXPECT_NEAR(value, 0.9, 1e-9);
    EXPECT_EQ(w3d->Slider()->IsVisible(), 0);
    EXPECT_EQ(w3d->Deactivate(), 1);
    // Not listed: no converter, no writer in this build.
    EXPECT_EQ(w3d->QueryTagLine(0), nullptr);
}

TEST_F(W3DFilterTest, WithoutADialogTheQualityIsNineTenthsAndThereIsNoLogFile)
{
    qozW3DFilterC filter(nullptr, 0, nullptr);
    EXPECT_FLOAT_EQ(filter.quality, 0.9f);
    EXPECT_FALSE(filter.logFile);
    EXPECT_EQ(filter.Deactivate(), 0);
    EXPECT_EQ(filter.QueryTagLine(1), nullptr);
}

}  // namespace
