// The layout of the printed shortcut list: every printed name on a page, at
// least one column and line, and no page with only its header.
#include "keys_fixture.h"

#include "commands/shortcut_print.h"

using namespace keys_testing;

namespace {

class KeysPrintTest : public KeysStoreTest {
protected:
    void SetUp() override
    {
        KeysStoreTest::SetUp();
        kb = new KBClass();
    }
    void addCommands(int count, bool withKeys)
    {
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string(withKeys ? "A:" : "B:") + std::to_string(100 + i);
            KB_SetCommand(132, static_cast<short>(i), 0, 0, withKeys ? static_cast<char>('a' + i) : 0, name.c_str(),
                          name.c_str(), "", true);
        }
    }
    static size_t placed(const KBPrintLayout& layout)
    {
        size_t n = 0;
        for (const auto& page : layout.pages) {
            EXPECT_FALSE(page.empty()) << "a page with only its header";
            n += page.size();
        }
        return n;
    }
};

} // namespace

TEST_F(KeysPrintTest, ANarrowPageStillPrintsEveryNameOneColumnAndLineAtLeast)
{
    addCommands(7, true);
    // The column is wider than the page, the line higher than the page.
    const KBPrintLayout layout = KB_LayoutPrint(1, 100, 30, 40, 500);
    EXPECT_EQ(layout.columns, 1);
    EXPECT_EQ(layout.lines, 1);
    EXPECT_EQ(layout.pages.size(), 7u);
    EXPECT_EQ(placed(layout), 7u);
}

TEST_F(KeysPrintTest, AnExactlyFullLastPageFollowedByKeylessSlotsEndsTheListing)
{
    // 2 columns x 3 lines = 6 entries a page; 12 keys fill two pages, then
    // keyless slots follow in table order.
    addCommands(12, true);
    addCommands(5, false);
    const KBPrintLayout keysOnly = KB_LayoutPrint(0, 200, 60, 10, 100);
    EXPECT_EQ(keysOnly.columns, 2);
    EXPECT_EQ(keysOnly.lines, 3);
    EXPECT_EQ(keysOnly.pages.size(), 2u);
    EXPECT_EQ(placed(keysOnly), 12u);
    // The second column starts after the first's three lines.
    EXPECT_EQ(keysOnly.pages[0][3].column, 1);
    EXPECT_EQ(keysOnly.pages[0][3].line, 0);

    const KBPrintLayout all = KB_LayoutPrint(1, 200, 60, 10, 100);
    EXPECT_EQ(all.pages.size(), 3u);
    EXPECT_EQ(placed(all), 17u);
}
