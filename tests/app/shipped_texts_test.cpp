// The shipped strings as a user reads them on this platform: a prompt names
// the keys of a PC keyboard (Alt, never the Option key), a menu item says
// what it does to the row it was opened on.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/international_strings.h"

namespace {

class ShippedTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS; }
    std::string text(unsigned id) const
    {
        const strEntry* e = strings.Entry(id);
        return e != nullptr ? e->text : std::string();
    }
    InternationalString strings;
};

TEST_F(ShippedTextsTest, NoTextNamesTheOptionKey)
{
    // "Option" as a word of its own, not "Options" (a dialog's or a group's
    // name): the key that Alt plays.
    const std::regex optionKey("\\bOption\\b(?!s)");
    std::vector<std::string> found;
    for (unsigned id = 1; id <= strings.Count(); ++id)
        if (std::regex_search(text(id), optionKey)) found.push_back(std::to_string(id) + ": " + text(id));
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_NE(text(3050).find("press Alt"), std::string::npos) << text(3050);
}

TEST_F(ShippedTextsTest, TheRenameItemSharedByFeatureAndLayerRowsNamesNeither)
{
    // The feature tree's and the layer tree's context menus both show it.
    EXPECT_EQ(text(4675), "Rename");
}

} // namespace
