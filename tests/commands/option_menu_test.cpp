// The prompt line's drop-down option menus, with the shipped strings.
#include <cstring>
#include <string>

#include "base/international_strings.h"
#include "commands/option_menu.h"
#include "display/drawing_windows.h"
#include "menu_fixture.h"

namespace {

class MenuOptionTest : public kestro_test::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &strings;
        PromptWindowId = -1;
    }
    void TearDown() override
    {
        SS = nullptr;
        PromptWindowId = -1;
        MenuTest::TearDown();
    }
    // The label shown for a value of a menu, without showing it.
    std::string label(int id, unsigned value, unsigned length = 60)
    {
        char text[256];
        std::memset(text, 'x', sizeof text);
        POPUPMENU_Popup(-id, 0, 0, &value, text, length);
        return text;
    }
    std::string str(unsigned id) { return ISTR_Text(id); }
    // The item count of a menu, counted through its labels.
    int countItems(int id)
    {
        int n = 0;
        while (n < 40 && !label(id, static_cast<unsigned>(n + 1)).empty())
            ++n;
        return n;
    }
    // Chooses a row of an option menu shown at (200, 300) with its first
    // item under the point (no separators above the row).
    unsigned choose(int id, int row, std::string* text = nullptr)
    {
        releaseAt(220, 300 + (row - 1) * host::kMenuItemHeight + 5);
        unsigned value = 99;
        char buffer[64] = "unchanged";
        POPUPMENU_Popup(id, 200, 300, &value, buffer, sizeof buffer);
        if (text != nullptr)
            *text = buffer;
        return value;
    }

    InternationalString strings;
};

TEST_F(MenuOptionTest, MenuOptionLabelsComeByValueWithoutShowingTheMenu)
{
    unsigned value = 2;
    char text[60];
    POPUPMENU_Popup(-22, 0, 0, &value, text, 60);
    EXPECT_EQ(value, 2u) << "nothing shown: the value is kept";
    EXPECT_EQ(text, str(2324));
    EXPECT_EQ(std::string(text), "Circumscribed");

    EXPECT_EQ(label(15, 11), str(2286));
    EXPECT_EQ(label(15, 12), "") << "value 12 of the view scale is its separator";
    EXPECT_EQ(label(15, 13), str(2287));
    EXPECT_EQ(label(15, 14), "");
    EXPECT_EQ(label(22, 0), "") << "0 means nothing chosen";
    EXPECT_EQ(label(40, 1), "") << "no menu of that id";
    EXPECT_EQ(label(0, 1), "");
    EXPECT_EQ(label(70, 3), str(2296)) << "menus share option texts";
    EXPECT_EQ(label(66, 3), str(2270));
    EXPECT_EQ(label(75, 1), str(2318));

    // Cut to the buffer, always terminated.
    EXPECT_EQ(label(22, 2, 5), "Circ");
    EXPECT_EQ(label(22, 2, 1), "");

    // Without a value the menu is built and dropped; without a text only the
    // value is handled.
    POPUPMENU_Popup(22, 0, 0, nullptr, text, 60);
    value = 1;
    POPUPMENU_Popup(-22, 0, 0, &value, nullptr, 0);
    EXPECT_EQ(value, 1u);
}

TEST_F(MenuOptionTest, MenuOptionMenusHoldTheirItems)
{
    const struct {
        int id;
        int items;
        unsigned first;
    } menus[] = {{10, 9, 6421},  {11, 5, 2240},  {12, 5, 6462},  {13, 7, 2256},  {14, 6, 2263},  {15, 11, 2276},
                 {16, 4, 2289},  {17, 5, 6467},  {18, 2, 2301},  {19, 4, 2304},  {20, 4, 5899},  {21, 2, 2320},
                 {22, 2, 2323},  {23, 6, 2326},  {24, 5, 2270},  {25, 5, 2314},  {26, 5, 2289},  {27, 3, 3442},
                 {28, 5, 3446},  {29, 2, 4611},  {39, 2, 2245},  {53, 4, 3452},  {54, 5, 3457},  {55, 2, 1541},
                 {56, 5, 4931},  {57, 2, 4945},  {60, 3, 4937},  {61, 2, 4948},  {63, 3, 4941},  {64, 3, 2310},
                 {65, 3, 5333},  {66, 3, 5597},  {67, 2, 6460},   {68, 6, 6380},  {69, 6, 6380},  {70, 6, 6380},
                 {71, 3, 5730},  {72, 2, 5730},  {73, 4, 5900},  {74, 2, 5897},  {75, 1, 2318},  {76, 3, 5899}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.id);
        EXPECT_EQ(countItems(m.id), m.items) << "the view scale counts to its separator";
        EXPECT_EQ(label(m.id, 1), str(m.first));
        EXPECT_FALSE(label(m.id, 1).empty()) << "the shipped strings have the text";
    }
    for (int id : {1, 9, 30, 38, 40, 52, 58, 59, 62, 77, 300})
        EXPECT_EQ(countItems(id), 0) << id;
    EXPECT_EQ(label(69, 6), str(6385)) << "two points";
    EXPECT_EQ(label(20, 4), str(2312));

    // The builders do nothing without a menu, and fill one they are given.
    buildmenu_Plane(nullptr);
    qozPopupMenu plane(14);
    buildmenu_Plane(&plane);
    EXPECT_EQ(plane.CountItems(), 6);
    EXPECT_EQ(plane.Menu()->ItemAt(6)->Cmd(), 14u * 256 + 6);
    qozPopupMenu scale(15);
    buildmenu_ViewScale(&scale);
    EXPECT_EQ(scale.CountItems(), 13);
    EXPECT_TRUE(platformMenu(scale.Menu()).item(12)->isSeparator());
    EXPECT_EQ(scale.Menu()->ItemAt(13)->Cmd(), 15u * 256 + 13);
}

TEST_F(MenuOptionTest, MenuOptionWithoutStringsKeepsItsItemsWithEmptyLabels)
{
    SS = nullptr;
    qozPopupMenu extrude(56);
    buildmenu_ExtrudeOptions(&extrude);
    EXPECT_EQ(extrude.CountItems(), 5);
    EXPECT_STREQ(extrude.Menu()->ItemAt(3)->Label(), "");
    EXPECT_EQ(label(56, 3), "");
}

TEST_F(MenuOptionTest, MenuOptionDropDownChoiceGivesTheValueAndItsLabel)
{
    openScreen(1024, 768);
    PromptWindowId = makePromptWindow();
    std::string text;
    EXPECT_EQ(choose(56, 3, &text), 3u);
    EXPECT_EQ(text, str(4933));
    EXPECT_EQ(choose(22, 2, &text), 2u);
    EXPECT_EQ(text, "Circumscribed");

    // Dismissed: value 0 and the empty label (the slot keeps its value).
    releaseAt(900, 700);
    unsigned value = 4;
    char buffer[64] = "unchanged";
    POPUPMENU_Popup(56, 200, 300, &value, buffer, sizeof buffer);
    EXPECT_EQ(value, 0u);
    EXPECT_STREQ(buffer, "");

    // An id without a menu shows nothing to choose from.
    releaseAt(220, 305);
    value = 4;
    POPUPMENU_Popup(40, 200, 300, &value, buffer, sizeof buffer);
    EXPECT_EQ(value, 0u);

    // A journal replays the choice.
    replayChoices({(60L << 16) | 2});
    value = 0;
    POPUPMENU_Popup(60, 200, 300, &value, buffer, sizeof buffer);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(buffer, str(4938));
}

TEST_F(MenuOptionTest, MenuOptionWithoutPromptWindowCountsAsDismissed)
{
    // The menu cannot be placed over a window that does not exist; the
    // value must not become the refusal's -1.
    unsigned value = 3;
    char buffer[64] = "unchanged";
    POPUPMENU_Popup(56, 200, 300, &value, buffer, sizeof buffer);
    EXPECT_EQ(value, 0u);
    EXPECT_STREQ(buffer, "");
}

TEST_F(MenuOptionTest, MenuOptionMenuLeavesTheBarsSubmenuOfTheSameId)
{
    // The View menu's Work Plane submenu has id 14, as has the plane option
    // menu: building and dropping the option menu keeps the submenu.
    auto bar = makeBar();
    const qozMenu* plane = bar->Menu()->FindMenu(14);
    ASSERT_NE(plane, nullptr);
    bar->SetMenuBar(1);
    ASSERT_EQ(platform::liveMenuBar().find(14), &platformMenu(plane));
    EXPECT_EQ(label(14, 1), str(2263));
    EXPECT_EQ(platform::liveMenuBar().find(14), &platformMenu(plane));
}

} // namespace
