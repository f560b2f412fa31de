// The explorer's frame: its modes, the remembered current tab, the pages'
// layout at the smallest size.
#include "dialogs/design_explorer.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "explorer_fixture.h"

using namespace kestro_test;

namespace {

// The tests drive the explorer through the mode number given to DLG_DesExplorer, then check its
// result, the global dialog pointer and the settings in the dialogs' ini file. The two helpers
// reach the CurTab entry from outside: it must be stored before the dialog is made, and it is read
// back after mode 0 has destroyed it. Tests that run several cases destroy the dialog between
// them, so that the next one starts from the settings alone.
class DesignExplorerTest : public ExplorerTest {
protected:
    static std::string curTab()
    {
        IniFile ini(DLGC_DialogsIniPath(), false);
        char value[64] = "";
        // The fallback is no tab's name, so a missing entry can't pass for a stored tab.
        ini.GetStr("Design Explorer", "CurTab", "<none>", value, sizeof value);
        return value;
    }
    static void storeCurTab(const char* value)
    {
        IniFile ini(DLGC_DialogsIniPath(), true);
        ini.PutStr("Design Explorer", "CurTab", value);
    }
};

TEST_F(DesignExplorerTest, EachModeLeavesTheDialogAsItsTableSays)
{
    // The rows are one sequence, each starting from the state the row before left, so they can't
    // be reordered. Page 0 asks for no particular page: after {1, 2} and a hide, {1, 0} still
    // shows page 2. The result is 1 exactly when the dialog ends up shown, so a hidden dialog and
    // a missing one both give -1.
    const struct {
        short mode;
        unsigned page;
        short result;
        bool exists;
        bool shown;
        unsigned currentPage; // 0: not checked
    } steps[] = {
        {-3, 0, -1, false, false, 0}, {-1, 0, -1, false, false, 0}, {-6, 0, -1, true, false, 0},
        {1, 0, 1, true, true, 1},     {1, 2, 1, true, true, 2},     {-1, 0, -1, true, false, 0},
        {-2, 0, 1, true, true, 2},    {-2, 0, -1, true, false, 0},  {-3, 0, -1, true, false, 0},
        {1, 0, 1, true, true, 2},     {-5, 0, 1, true, true, 0},    {-4, 0, 1, true, true, 0},
        {0, 0, -1, false, false, 0},  {-2, 0, 1, true, true, 0},
    };
    const qozDesignExplorerDlgC* made = nullptr;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "mode " << s.mode << " page " << s.page);
        EXPECT_EQ(DLG_DesExplorer(s.mode, s.page), s.result);
        EXPECT_EQ(_pTheDesExplDlg != nullptr, s.exists);
        if (_pTheDesExplDlg == nullptr) {
            // Forgotten once the dialog is gone: the last row makes a new one, which need not have
            // the old address.
            made = nullptr;
            continue;
        }
        if (made != nullptr && s.mode != 0) {
            EXPECT_EQ(_pTheDesExplDlg, made) << "hiding and toggling keep the dialog";
        }
        made = _pTheDesExplDlg;
        EXPECT_EQ(_pTheDesExplDlg->IsManaged() != 0, s.shown);
        EXPECT_EQ(windowItemChecked(), s.shown) << "Window item 16 follows the dialog";
        if (s.currentPage != 0) {
            EXPECT_EQ(_pTheDesExplDlg->CurPageId(), s.currentPage);
        }
    }
}

TEST_F(DesignExplorerTest, DisplayAtStartupReopensTheDialogOnlyWhenItWasShown)
{
    for (bool wasShown : {true, false}) {
        SCOPED_TRACE(wasShown ? "shown" : "hidden");
        DLG_DesExplorer(1, 0);
        if (!wasShown)
            DLG_DesExplorer(-1, 0);
        // Mode 100 records whether the dialog is shown, so it has to run before mode 0 destroys
        // it.
        DLG_DesExplorer(100, 0);
        IniFile ini(DLGC_DialogsIniPath(), false);
        // The default is the opposite of the expected value, so an entry that was never written
        // fails here.
        EXPECT_EQ(ini.GetBool("Design Explorer", "DisplayAtStartup", !wasShown), wasShown);
        DLG_DesExplorer(0, 0);
        // Cleared so that a 1 found below can only come from mode 99.
        NewOption = 0;
        EXPECT_EQ(DLG_DesExplorer(99, 0), wasShown ? 1 : -1);
        EXPECT_EQ(_pTheDesExplDlg != nullptr, wasShown);
        EXPECT_EQ(NewOption, wasShown ? 1 : 0);
        DLG_DesExplorer(0, 0);
    }
}

TEST_F(DesignExplorerTest, CurTabSelectsByLabelOrInternalNameAndAnythingElseKeepsTheFirstTab)
{
    // Page 1 is also where empty and unknown names end up. Without the explorer edition the layer
    // page is the only tab, so even a stored "Feature Tree" gives page 2.
    const struct {
        const char* stored;
        bool explorerEdition;
        unsigned expected;
        long tabs;
    } cases[] = {
        {"Layer Manager", true, 2, 2}, {"Feature Tree", true, 1, 2}, {"Objects", true, 1, 2},
        {"Floor plans", true, 1, 2},   {"", true, 1, 2},             {"Feature Tree", false, 2, 1},
        {"Layer Manager", false, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.stored << "\" explorer " << c.explorerEdition);
        if (!c.explorerEdition)
            rtiMgr.Clear(RTI_DesignExpl);
        // Stored anew for each case, because destroying the previous dialog wrote its own tab
        // here.
        storeCurTab(c.stored);
        DLG_DesExplorer(1, 0);
        ASSERT_NE(_pTheDesExplDlg, nullptr);
        EXPECT_EQ(_pTheDesExplDlg->CurPageId(), c.expected);
        EXPECT_EQ(_pTheDesExplDlg->TabControl()->PageMgr().PageCount(), c.tabs);
        EXPECT_EQ(_pTheDesExplDlg->GetCtlPageObjects() != nullptr, c.explorerEdition);
        DLG_DesExplorer(0, 0);
        rtiMgr.Set(RTI_DesignExpl);
    }
}

TEST_F(DesignExplorerTest, DestroyingTheDialogStoresTheInternalNameOfItsTab)
{
    const struct {
        unsigned page;
        const char* stored;
    } cases[] = {{1, "Feature Tree"}, {2, "Layer Manager"}};
    for (const auto& c : cases) {
        DLG_DesExplorer(1, c.page);
        DLG_DesExplorer(0, 0);
        EXPECT_EQ(curTab(), c.stored);
    }
}

TEST_F(DesignExplorerTest, AtTheSmallestSizeThePagesLieInsideTheTabBounds)
{
    qozDELayerMgrCtlPgC& page = openLayerPage();
    qozEventDlg resized(EVT_DLG_RESIZED);
    resized.width = DlgClientWd / 2;
    resized.height = DlgClientHt / 2;
    _pTheDesExplDlg->SysDispatchEvent(_pTheDesExplDlg, _pTheDesExplDlg->GetId(), resized);
    EXPECT_EQ(_pTheDesExplDlg->ClientWidth(), 365);
    EXPECT_EQ(_pTheDesExplDlg->ClientHeight(), 115);
    // Right and bottom are the client size checked above, left and top a margin of 5: a control
    // ending at 366 would fail.
    const qozRect limit{5, 5, 365, 115};
    for (unsigned id : {unsigned(qozDELayerMgrCtlPgC::kTreeId), unsigned(qozDELayerMgrCtlPgC::kPresetListId),
                        unsigned(qozDELayerMgrCtlPgC::kDeleteLayerId), unsigned(qozDELayerMgrCtlPgC::kRenamePresetId)}) {
        qozRect r;
        // Stops the test on failure, since the comparisons below need the bounds filled in.
        ASSERT_TRUE(_pTheDesExplDlg->GetControlBounds(id, r)) << id;
        EXPECT_GE(r.left, limit.left) << id;
        EXPECT_GE(r.top, limit.top) << id;
        EXPECT_LE(r.right, limit.right) << id;
        EXPECT_LE(r.bottom, limit.bottom) << id;
    }
    EXPECT_NE(page.GetTreeLayers(), nullptr);
}

} // namespace
