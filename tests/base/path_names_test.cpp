// Parts of path names and their comparison.
#include "base/path_names.h"

#include <gtest/gtest.h>

namespace {

TEST(PathNames, NameTitleAndExtensionSplitTheLastComponent)
{
    EXPECT_EQ(Path::Name("dir/a.b.c"), "a.b.c");
    EXPECT_EQ(Path::Name("name"), "name");
    EXPECT_EQ(Path::Title("dir/a.b.c"), "a.b");
    // A dot in the folder is not taken for the start of an extension.
    EXPECT_EQ(Path::Title("dir.x/name"), "name");
    EXPECT_EQ(Path::Ext("dir/a.b.c"), "c");
    EXPECT_EQ(Path::Ext("dir.x/name"), "");
    EXPECT_STREQ(Path::DELIM, "/");
}

struct CompareCase {
    const char *a, *b;
    bool same;
};

// Folding works on the text of the paths: in "/a/b/c/../../b/x" the two parent steps remove c and
// b, which leaves "/a", and "b/x" then gives "/a/b/x". A leading slash still counts, so "/a/b" and
// "a/b" differ.
TEST(PathNames, CompareFoldsParentComponentsAndKeepsLetterCase)
{
    const CompareCase cases[] = {
        {"/Users/a/Docs/x.ini", "/Users/a/Docs/tmp/../x.ini", true},
        {"/a/b/c/../../b/x", "/a/b/x", true},
        {"/a/b", "a/b", false},
        {"a", "a", true},
        // Linux file names differing in case are different files.
        {"a", "A", false},
        {"/home/u/Prefs.ini", "/home/u/prefs.ini", false},
        {"/a/x", "/b/x", false},
    };
    for (const CompareCase& c : cases) EXPECT_EQ(Path::Compare(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

}  // namespace
