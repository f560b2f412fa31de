// The demo dialog over a small installed demos folder: what it lists for
// each product, and which journal it starts.
#include "document/demo_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "document/journal.h"
#include "ui/dialog_answerer.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

using namespace kestro_test;

namespace {

std::vector<std::string> gAlerts;

class DemoJournalTest : public DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        SYS_SetAppPath(KESTRO_TEST_DATA "/demo_journals/");
        FILE_ResetFolderState();
        journal::reset();
        JOURN_Hooks() = JournalHooks{};
        JOURN_Hooks().alert = [](short, const char* text, const char*) {
            gAlerts.push_back(text);
            return short(1);
        };
        gAlerts.clear();
    }
    void TearDown() override
    {
        journal::reset();
        JOURN_Hooks() = JournalHooks{};
        FILE_ResetFolderState();
        DialogAnswerTest::TearDown();
    }

    static void init(qozDemoDlgC& dialog)
    {
        qozEventDlg start(EVT_DLG_INIT);
        dialog.SysDispatchEvent(&dialog, qozDemoDlgC::kDialogId, start);
    }
    static void choose(qozDemoDlgC& dialog, unsigned radio)
    {
        qozEvent click(EVT_RADIOBTN_HIT, EVTGRP_RADIOBTN, dialog.FindControl(radio));
        dialog.SysDispatchEvent(&dialog, radio, click);
    }
    static std::vector<std::string> items(qozDemoDlgC& dialog)
    {
        auto* list = static_cast<qozListControl*>(dialog.FindControl(qozDemoDlgC::kFileList));
        std::vector<std::string> out;
        unsigned count = 0;
        list->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[256] = {};
            list->GetItem(i, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    // The "when" of the first event of the journal that plays: each fixture
    // journal has its own.
    static int32_t firstEventPlayed()
    {
        JournEventClass e;
        return JOURN_GetNextEvent(e) ? e.when : -1;
    }
};

TEST_F(DemoJournalTest, TheListHoldsTheCommonDemosThenThoseOfTheChosenProduct)
{
    qozDemoDlgC dialog("Demo");
    init(dialog);
    // The first product lists from the folder its run looks in.
    EXPECT_EQ(items(dialog), (std::vector<std::string>{"intro.mj", "tour.wj", "intro.mj", "parts.mj"}));
    char current[64] = {};
    static_cast<qozListControl*>(dialog.FindControl(qozDemoDlgC::kFileList))->GetCurItem(current, sizeof current);
    EXPECT_STREQ(current, "intro.mj") << "the first item is chosen";
    choose(dialog, qozDemoDlgC::kFirstProduct + 1);
    EXPECT_EQ(dialog.product, 2);
    EXPECT_EQ(items(dialog), (std::vector<std::string>{"intro.mj", "tour.wj", "surfaces.wj"}));
    choose(dialog, qozDemoDlgC::kLastProduct);
    EXPECT_EQ(items(dialog), (std::vector<std::string>{"intro.mj", "tour.wj", "flight.mov", "solids.mj"}))
        << "journals and movies by their endings, nothing else";
    auto* third = static_cast<qozRadioBtnControl*>(dialog.FindControl(qozDemoDlgC::kLastProduct));
    auto* first = static_cast<qozRadioBtnControl*>(dialog.FindControl(qozDemoDlgC::kFirstProduct));
    EXPECT_TRUE(third->IsChecked());
    EXPECT_FALSE(first->IsChecked());
    char cancel[32] = {};
    dialog.GetControlText(SYS_OID_CANCEL, cancel, sizeof cancel);
    EXPECT_STREQ(cancel, "Cancel") << "the Cancel caption is string 129";
}

TEST_F(DemoJournalTest, RunPlaysTheChosenJournalFromCommonFirstThenTheProductFolder)
{
    // Through the dialog: the third product, its journal, fast replay.
    answer({clickOn(qozDemoDlgC::kLastProduct), clickOn(qozDemoDlgC::kFastReplay),
            [](qozDialog& d) {
                static_cast<qozListControl*>(d.FindControl(qozDemoDlgC::kFileList))->SetCurItem("solids.mj");
            },
            pressButton(SYS_OID_OK)});
    JOURN_DemoDialog();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownTitle, "Demo");
    ASSERT_EQ(gPlayEvents, 1) << "the chosen journal plays";
    EXPECT_EQ(gDelayTime, 0) << "fast replay";
    EXPECT_EQ(journal::playFolder(), FILE_QueryDemosFolder() + "Kestro/");
    EXPECT_EQ(firstEventPlayed(), 301);

    struct Case {
        const char* name;
        short product;
        int32_t first;
        const char* folder;
    };
    const Case cases[] = {
        {"intro.mj", 1, 101, "Common/"}, // in both folders: Common wins
        {"parts.mj", 1, 202, "Druvo/"},  // the folder the list was made from
        {"surfaces.wj", 2, 401, "Mirel/"},
    };
    for (const Case& c : cases) {
        journal::reset();
        EXPECT_EQ(DEMO_Run(c.name, c.product, false), 1) << c.name;
        EXPECT_EQ(gDelayTime, 1) << c.name;
        EXPECT_EQ(journal::playFolder(), FILE_QueryDemosFolder() + c.folder) << c.name;
        EXPECT_EQ(firstEventPlayed(), c.first) << c.name;
    }
    // Not demos, or not names from the list: nothing plays.
    journal::reset();
    for (const char* name : {"readme.txt", "notes.mj.txt", "../Vastel/stray.mj", ""})
        EXPECT_EQ(DEMO_Run(name, 3, false), 0) << name;
    EXPECT_EQ(gPlayEvents, 0);
    // A movie is not a journal: it plays in a window of its own (one that
    // cannot be read plays nothing).
    EXPECT_EQ(DEMO_Run("flight.mov", 3, false), 0);
    EXPECT_EQ(gPlayEvents, 0);
}

TEST_F(DemoJournalTest, CancelPlaysNothing)
{
    answer({pressButton(SYS_OID_CANCEL)});
    JOURN_DemoDialog();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(gPlayEvents, 0);
}

} // namespace
