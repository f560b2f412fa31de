// Folder listings: matching names, order, recursion and the search texts.
#include "base/folder_search.h"

#include "base/qoz_list.h"
#include "support/home_fixture.h"

#include <vector>

namespace {

// The list hands out untyped pointers to its elements, read here as zero-terminated text and
// copied, so the result stays valid whatever happens to the list.
std::vector<std::string> namesOf(const qozList& list)
{
    std::vector<std::string> names;
    for (long i = 0; i < list.Count(); ++i) names.emplace_back(static_cast<const char*>(list.Data(i)));
    return names;
}

using Strings = std::vector<std::string>;

}  // namespace

// Each test gets its own fixture object and so starts with an empty `names`. The list's first
// argument limits the length of a name it can hold.
class FolderSearch : public HomeFixture {
protected:
    void touch(const std::string& relative) { writeFile(root + relative, "x"); }
    qozList names{256, 10};
};

// Byte order would put "Z.ini" first, since capitals sort before small letters; the pattern ".ini"
// also takes "b.INI".
TEST_F(FolderSearch, MatchingNamesComeInCaseInsensitiveNameOrder)
{
    for (const char* name : {"c.txt", "b.INI", "a.ini", "Z.ini"}) touch(std::string("f/") + name);
    EXPECT_EQ(SYS_FileBuildList((root + "f/").c_str(), ".ini", names, false), 1);
    EXPECT_EQ(namesOf(names), (Strings{"a.ini", "b.INI", "Z.ini"}));
}

// The rule holds at every level: the files of Deeper come before those of Sub, and those before
// the top folder's own. The pattern applies below too, so "skip.txt" is left out.
TEST_F(FolderSearch, SubfolderNamesComeFirstAsRelativePaths)
{
    touch("f/a.ini");
    touch("f/Sub/d.ini");
    touch("f/Sub/Deeper/e.ini");
    touch("f/Sub/skip.txt");
    EXPECT_EQ(SYS_FileBuildList((root + "f/").c_str(), ".ini", names, true), 1);
    EXPECT_EQ(namesOf(names), (Strings{"Sub/Deeper/e.ini", "Sub/d.ini", "a.ini"}));

    qozList flat(256, 10);
    SYS_FileBuildList((root + "f/").c_str(), ".ini", flat, false);
    EXPECT_EQ(namesOf(flat), (Strings{"a.ini"}));
}

TEST_F(FolderSearch, SearchTextFollowsThePatternAndTheFolder)
{
    // Both folders hold the same files, so a different result for the same pattern can only come
    // from the folder.
    for (const char* name : {"wing.afl", "model.kx", "part.ke", "notes", "set.ini", "a.b"}) {
        touch(std::string("f/") + name);
        touch(std::string("Airfoils/") + name);
    }
    struct Case {
        const char* folder;
        const char* pattern;
        Strings expected;
    };
    // An empty pattern takes names with a dot, which leaves out "notes". With a dot in the pattern
    // the text before it does not count: "my.ini" finds "set.ini". Without a dot the text is
    // looked for in the name, ignoring case. In Airfoils the folder decides, and ".ini" still
    // gives "wing.afl".
    const Case cases[] = {
        {"f/", "", {"a.b", "model.kx", "part.ke", "set.ini", "wing.afl"}},
        {"f/", "*.kx", {"model.kx"}},
        {"f/", "x.ke", {"part.ke"}},
        {"f/", "my.ini", {"set.ini"}},
        {"f/", "NOTE", {"notes"}},
        {"Airfoils/", ".ini", {"wing.afl"}},
    };
    for (const auto& c : cases) {
        qozList list(256, 10);
        SYS_FileBuildList((root + c.folder).c_str(), c.pattern, list, false);
        EXPECT_EQ(namesOf(list), c.expected) << c.folder << " " << c.pattern;
    }
}

TEST_F(FolderSearch, LongNamesAreListedWhenTheyFit)
{
    // 124 characters with the extension: within the 256 of `names`, far beyond the 16 of `small`.
    const std::string name = std::string(120, 'n') + ".ini";
    touch("f/" + name);
    SYS_FileBuildList((root + "f/").c_str(), ".ini", names, false);
    EXPECT_EQ(namesOf(names), (Strings{name}));

    qozList small(16, 10);
    SYS_FileBuildList((root + "f/").c_str(), ".ini", small, false);
    EXPECT_EQ(small.Count(), 0) << "a name that does not fit is left out, never cut";
}

TEST_F(FolderSearch, MissingFolderLeavesTheListEmpty)
{
    EXPECT_EQ(SYS_FileBuildList((root + "none/").c_str(), ".ini", names, true), 0);
    EXPECT_EQ(SYS_DirectoryBuildList((root + "none/").c_str(), names), 0);
    EXPECT_EQ(names.Count(), 0);
}

TEST_F(FolderSearch, DirectoryListHoldsRealSubfoldersOnly)
{
    touch("f/b/x");
    touch("f/A/x");
    touch("f/file");
    // The link points back at its own parent, so a recursive search that followed it would meet
    // the same folders again under "loop/".
    std::filesystem::create_directory_symlink(root + "f", root + "f/loop");
    SYS_DirectoryBuildList((root + "f/").c_str(), names);
    EXPECT_EQ(namesOf(names), (Strings{"A", "b"}));

    qozList all(256, 10);
    // "x" has no dot and matches the two files of that name, but not "file".
    EXPECT_EQ(SYS_FileBuildList((root + "f/").c_str(), "x", all, true), 1) << "the link is not followed";
    EXPECT_EQ(namesOf(all), (Strings{"A/x", "b/x"}));
}

TEST_F(FolderSearch, FolderItemsHoldEveryNameAndTellFoldersIncludingLinkedOnes)
{
    touch("f/b.txt");
    touch("f/.hidden");
    touch("f/noext");
    touch("f/Sub/x");
    std::filesystem::create_directory_symlink(root + "f/Sub", root + "f/link");
    // The old entry must be gone afterwards: the call replaces the contents and does not append.
    std::vector<FolderItem> items{{"stale", true}};
    ASSERT_TRUE(SYS_FolderItems((root + "f/").c_str(), items));
    std::vector<std::string> listed;
    // The slash marks folders, so one comparison covers names, order and kind. Folders are not
    // grouped: "link/" stands between two files.
    for (const FolderItem& item : items) listed.push_back(item.name + (item.isFolder ? "/" : ""));
    EXPECT_EQ(listed, (Strings{".hidden", "b.txt", "link/", "noext", "Sub/"}));
    // `items` still holds the five entries of the call before, so finding it empty shows that a
    // failure clears it.
    EXPECT_FALSE(SYS_FolderItems((root + "missing/").c_str(), items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(SYS_FolderItems(nullptr, items));
}
