// The page set-up and print dialogs: values shown and read back, range
// checks, and the dialogs run by the printing layer.
#include "ui/print_dialogs.h"

#include <gtest/gtest.h>

#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace {

using kestro_test::UiTest;

class PrintDialogsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
    }
    void TearDown() override
    {
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
        UiTest::TearDown();
    }
    // The screen point of the OK button of a dialog like this one.
    template <class Dialog, class Values>
    qozPoint okPoint(const Values& values)
    {
        Dialog probe(values);
        qozRect r;
        probe.GetControlBounds(SYS_OID_OK, r);
        return onScreen(probe.GetSysObj(), {short(r.left + 5), short(r.top + 5)});
    }
};

TEST_F(PrintDialogsTest, PageSetUpValuesRoundTrip)
{
    PrintPageFormat format;
    format.paperName = "A4";
    format.paperWidth = 595;
    format.paperHeight = 842;
    format.marginLeft = format.marginTop = format.marginRight = format.marginBottom = 12;
    format.orientation = PRN_REVERSE_LANDSCAPE;
    format.hRes = 600;
    qozPageSetupDlgC dialog(format);
    PrintPageFormat read;
    ASSERT_TRUE(dialog.Read(read));
    EXPECT_EQ(read, format);

    unsigned count = 0;
    const PaperSize* papers = PRNDLG_Papers(&count);
    unsigned legal = 1;
    ASSERT_STREQ(papers[legal].name, "US Legal");
    static_cast<qozDropDownControl*>(dialog.FindControl(qozPageSetupDlgC::kPaper))->SetCurItem(legal);
    static_cast<qozRadioBtnControl*>(dialog.FindControl(qozPageSetupDlgC::kLandscape))->SetChecked(0);
    static_cast<qozRadioBtnControl*>(dialog.FindControl(qozPageSetupDlgC::kPortrait))->SetChecked(1);
    dialog.SetControlText(qozPageSetupDlgC::kMargins, "30");
    ASSERT_TRUE(dialog.Read(read));
    EXPECT_EQ(read.paperName, "US Legal");
    EXPECT_EQ(read.paperHeight, 1008);
    EXPECT_EQ(read.orientation, PRN_PORTRAIT);
    EXPECT_EQ(read.marginBottom, 30);
    EXPECT_EQ(read.hRes, 600) << "the resolution is not the dialog's";

    qozPageSetupDlgC again(read);
    PrintPageFormat reread;
    ASSERT_TRUE(again.Read(reread));
    EXPECT_EQ(reread, read);
}

TEST_F(PrintDialogsTest, PrintDialogReadsCopiesAndRangeAndRefusesBadValues)
{
    PrintSettings settings;
    qozPrintDlgC dialog(settings);
    PrintSettings read;
    ASSERT_TRUE(dialog.Read(read));
    EXPECT_EQ(read, settings);

    static_cast<qozRadioBtnControl*>(dialog.FindControl(qozPrintDlgC::kAllPages))->SetChecked(0);
    static_cast<qozRadioBtnControl*>(dialog.FindControl(qozPrintDlgC::kFromPages))->SetChecked(1);
    dialog.SetControlText(qozPrintDlgC::kCopies, "3");
    dialog.SetControlText(qozPrintDlgC::kFirst, "2");
    dialog.SetControlText(qozPrintDlgC::kLast, "5");
    ASSERT_TRUE(dialog.Read(read));
    EXPECT_EQ(read, (PrintSettings{3, 2, 5}));

    const struct {
        unsigned id;
        const char* text;
    } bad[] = {{qozPrintDlgC::kCopies, "0"}, {qozPrintDlgC::kCopies, "2x"}, {qozPrintDlgC::kLast, "1"}};
    for (const auto& c : bad) {
        qozPrintDlgC d(PrintSettings{3, 2, 5});
        d.SetControlText(c.id, c.text);
        EXPECT_FALSE(d.Read(read)) << c.text;
    }
}

TEST_F(PrintDialogsTest, PrintingLayerRunsThePageSetUpDialog)
{
    PRNDLG_InstallPrintHooks();
    ASSERT_EQ(PrinterOpen(), 1);
    PrinterClose();
    SYS_SetPrintLandscape(1);
    postClick(okPoint<qozPageSetupDlgC>(*SYS_GetPageFormat()));
    EXPECT_TRUE(SYS_SetUpPage(0));
    EXPECT_EQ(SYS_IsPrintLandscape(), 1);

    PrintSettings settings;
    postClick(okPoint<qozPrintDlgC>(settings));
    EXPECT_EQ(SYS_SetUpPrint(0), 1);
    short first = 0, last = 0;
    ASSERT_EQ(SYS_PrnQryPageRange(0, first, last), 1);
    EXPECT_EQ(last, 9999);
}

TEST_F(PrintDialogsTest, ReturnAndEnterAcceptBothDialogsAndEscapeCancelsThem)
{
    PRNDLG_InstallPrintHooks();
    const struct {
        unsigned char key;
        bool accepted;
    } cases[] = {{13, true}, {3, true}, {27, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.key));
        PRN_ResetPrinting();
        events().post(event(host::kKeyDown, 0, 0, c.key));
        EXPECT_EQ(SYS_SetUpPage(0), c.accepted);

        // The copies, typed over in the field that has the focus, count
        // only when the key accepts.
        events().post(event(host::kKeyDown, 0, 0, '3'));
        events().post(event(host::kKeyDown, 0, 0, c.key));
        EXPECT_EQ(SYS_SetUpPrint(0), c.accepted ? 1 : 0);
        ASSERT_NE(SYS_GetPrintSettings(), nullptr);
        EXPECT_EQ(SYS_GetPrintSettings()->copies, c.accepted ? 3 : 1);
    }
}

} // namespace
