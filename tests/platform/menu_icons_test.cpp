// The icons of the menus' picture items.
#include "platform/menu_icons.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(MenuIconsTest, ArrowheadsAndFillPatternsHaveIconsOfTheirOwn)
{
    std::set<host::MenuIcon> seen;
    // These are the two runs of ids that have icons, 300 to 310 and 401 to 408.
    for (int id : {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 401, 402, 403, 404, 405, 406, 407, 408}) {
        host::MenuIcon icon{};
        ASSERT_TRUE(SYS_MenuIcon(id, icon)) << id;
        EXPECT_NE(icon, host::MenuIcon{}) << id;
        // The set refuses a value it already holds, so two ids with equal icons fail at the
        // second.
        EXPECT_TRUE(seen.insert(icon).second) << "icon " << id << " looks like another";
    }
    for (int id : {0, 44, 299, 311, 400, 409}) {
        host::MenuIcon icon{};
        // The marker shows that a refused id leaves the caller's icon untouched.
        icon[0] = 0x1234;
        EXPECT_FALSE(SYS_MenuIcon(id, icon)) << id;
        EXPECT_EQ(icon[0], 0x1234) << "left alone";
    }
}

} // namespace
