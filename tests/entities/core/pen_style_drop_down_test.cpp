// The pen style drop-down list.
#include "entities/core/pen_style_drop_down.h"

#include <string>
#include <vector>

#include "entities/core/entity_hooks.h"
#include "entities/core/pen_styles.h"
#include "entity_test_support.h"
#include "ui/ui_fixture.h"

namespace {

// These tests drive the pen style list inside a test dialog and compare its rows with the style
// manager's contents. The fixture sets the strings first, because the built-in styles take their
// names from them, then adds two user styles, which get ids 10 and 11 after the nine built-in
// ones. Each row carries its style id as user data, and id 0 means no style. A choice reaches the
// caller's long through a dispatched event or through Update.
class PenStyleDropDownTest : public kestro_test::UiTest {
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ENT_ResetState();
        ENT_Hooks() = EntHooks{};
        SS = entity_testing::makeStrings();
        InitStyleManager();
        StyleManager->AddStyle("Border", RGB8{1, 2, 3}, 0.5f, 0, 1.0f);
        StyleManager->AddStyle("Centre", RGB8{4, 5, 6}, 0.25f, 2, 1.0f);
    }
    void TearDown() override
    {
        CleanUpStyleManager();
        ENT_Hooks() = EntHooks{};
        delete SS;
        SS = nullptr;
        UiTest::TearDown();
    }

    // Each item as "text=user data".
    static std::vector<std::string> items(qozPenStyleDropDownControl& c)
    {
        std::vector<std::string> out;
        unsigned count = 0, keep = 0, value = 0;
        c.GetCurItemUserData(value, keep);
        c.GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[80] = {};
            c.SetCurItem(i);
            c.GetCurItem(text, sizeof text);
            c.GetItemUserData(i, value);
            out.push_back(std::string(text) + "=" + std::to_string(value));
        }
        c.SetCurItem(keep);
        return out;
    }
    static unsigned current(qozPenStyleDropDownControl& c)
    {
        unsigned value = 0, index = 0;
        // Id 0 is a real row, so a list without a current item needs a value that no style has.
        return c.GetCurItemUserData(value, index) ? value : 0xFFFFFFFF;
    }

    kestro_test::TestDialog dialog{0};
};

TEST_F(PenStyleDropDownTest, ListsNoStyleTheFirstStyleAndEveryStyleFromTheSecondOn)
{
    long chosen = 11;
    auto* box = new qozPenStyleDropDownControl(&dialog, 101, 0, {10, 10, 200, 32}, &chosen);
    ASSERT_EQ(dialog.AddControl(box), 1);
    ASSERT_EQ(dialog.Manage(), 1);
    const std::vector<std::string> all = items(*box);
    // Eleven styles and the row for no style make twelve.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[0], "#4776=0");
    EXPECT_EQ(all[1], "#5800=1");
    EXPECT_EQ(all[2], "#4782=2") << "built-in style 2 by its name";
    EXPECT_EQ(all[9], "#4789=9");
    EXPECT_EQ(all[10], "Border=10");
    EXPECT_EQ(all[11], "Centre=11");
    EXPECT_EQ(current(*box), 11u) << "the caller's style is shown first";
    EXPECT_EQ(chosen, 11);
}

TEST_F(PenStyleDropDownTest, UpdateKeepsTheCurrentStyleOrFallsBackToTheFirstItem)
{
    long chosen = 0;
    auto* box = new qozPenStyleDropDownControl(&dialog, 101, 0, {10, 10, 200, 32}, &chosen);
    ASSERT_EQ(dialog.AddControl(box), 1);
    ASSERT_EQ(dialog.Manage(), 1);
    unsigned index = 0;
    ASSERT_EQ(box->SetCurItemByUserData(10, index), 1);
    qozEventBaseList pick(EVT_LIST_SELCHANGE, box);
    // The test sends the selection event itself after moving the selection, and only then checks
    // the caller's variable.
    dialog.SysDispatchEvent(&dialog, 101, pick);
    EXPECT_EQ(chosen, 10);

    // A new style leaves the choice where it was.
    StyleManager->AddStyle("Extra", RGB8{7, 8, 9}, 0.1f, 0, 1.0f);
    box->Update();
    EXPECT_EQ(current(*box), 10u);
    EXPECT_EQ(items(*box).size(), 13u);

    // Once the chosen style is gone, the first item.
    ASSERT_EQ(box->SetCurItemByUserData(12, index), 1);
    // DeleteStyle counts user styles from 1, so 3 is the style with id 12, "Extra".
    StyleManager->DeleteStyle(3);
    box->Update();
    EXPECT_EQ(current(*box), 0u);
    EXPECT_EQ(chosen, 0);
}

} // namespace
