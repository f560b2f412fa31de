// Folder listings over one or several directories.
#include "base/folder_listing.h"

#include "support/home_fixture.h"

#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Goes through the shared base type, so single, merged and plain listings are read alike.
// Comparing the result with a Strings value checks count, order and spelling at once.
Strings namesOf(const _qozIFolder& folder)
{
    Strings names;
    for (long i = 0; i < folder.Qty(); ++i) names.emplace_back(folder.NameData(i));
    return names;
}

}  // namespace

class FolderListing : public HomeFixture {
protected:
    // Returns the path with its closing slash, so tests can append a file name directly. The names
    // in `files` are relative to the new folder.
    std::string folder(const std::string& name, const Strings& files)
    {
        for (const auto& file : files) writeFile(root + name + "/" + file, "x");
        // Needed when `files` is empty, since no write has made the folder then; an existing
        // folder is no error.
        std::filesystem::create_directories(root + name);
        return root + name + "/";
    }
};

// The order of the paths sets the priority. "A.TXT" in the second folder equals "a.txt" without
// regard to case, so two entries remain out of three files, and index 1 leads to the second
// folder.
TEST_F(FolderListing, EarlierDirectoryHidesTheSameNameFurtherDown)
{
    const std::string first = folder("one", {"a.txt"}), second = folder("two", {"A.TXT", "b.txt"});
    _qozMultiFolder merged({first, second}, "");
    EXPECT_EQ(namesOf(merged), (Strings{"a.txt", "b.txt"}));
    std::string path;
    EXPECT_EQ(merged.GetFullName(0, path), 1);
    EXPECT_EQ(path, first + "a.txt");
    EXPECT_EQ(merged.GetFullName(1, path), 1);
    EXPECT_EQ(path, second + "b.txt");
    EXPECT_EQ(merged.GetFolders(), (Strings{first, second}));
}

TEST_F(FolderListing, MissingDirectoryLeavesTheOthersListed)
{
    const std::string present = folder("one", {"a.txt"});
    _qozMultiFolder merged({root + "none/", present}, "");
    EXPECT_EQ(namesOf(merged), (Strings{"a.txt"}));
    _qozSingleFolder missing(root + "none/", "", true, false);
    EXPECT_EQ(missing.Qty(), 0);
    // Compare the listing that was read once, where Reload(0) gives 1 without reading: here there
    // is no earlier read to rely on, so the failure is reported again.
    EXPECT_EQ(missing.Reload(0), 0) << "a failed listing stays due for reading";
}

// The two sorted flags exclude each other: sorting down must also clear the mark left by sorting
// up.
TEST_F(FolderListing, SortOrdersIgnoringCaseBothWays)
{
    qozFolder listing(folder("f", {"b.x", "A.x", "c.x"}), "", false);
    listing.Sort(1);
    EXPECT_EQ(namesOf(listing), (Strings{"A.x", "b.x", "c.x"}));
    EXPECT_TRUE(listing.IsSortedUp());
    listing.Sort(0);
    EXPECT_EQ(namesOf(listing), (Strings{"c.x", "b.x", "A.x"}));
    EXPECT_TRUE(listing.IsSortedDown());
    EXPECT_FALSE(listing.IsSortedUp());
}

TEST_F(FolderListing, FullNameIsFoundWithOrWithoutTheExtension)
{
    const std::string dir = folder("f", {"photo.jpg", "plain", "Zeta.ini"});
    qozFolder listing(dir, "", false);
    struct Case {
        const char* asked;
        const char* found;
    };
    // The empty pattern lists names with a dot only; "plain" is not listed.
    const Case cases[] = {{"photo", "photo.jpg"}, {"photo.jpg", "photo.jpg"}, {"PHOTO.JPG", "photo.jpg"},
                          {"zeta", "Zeta.ini"}, {"Zeta.ini", "Zeta.ini"}};
    // The unsorted pass has to come first, because the sort stays in the listing for the second
    // one. Both must give the same answers.
    for (const bool sorted : {false, true}) {
        if (sorted) listing.Sort(1);
        for (const auto& c : cases) {
            std::string path;
            EXPECT_TRUE(listing.GetFullName(std::string(c.asked), path)) << c.asked;
            // The path carries the spelling on disk: asking for "PHOTO.JPG" gives "photo.jpg".
            EXPECT_EQ(path, dir + c.found) << c.asked;
        }
        std::string path;
        // The file exists in the folder, but the lookup knows listed names only.
        EXPECT_FALSE(listing.GetFullName(std::string("plain"), path));
        EXPECT_FALSE(listing.GetFullName(std::string("other.jpg"), path));
    }
}

TEST_F(FolderListing, OutOfRangeIndexesGiveEmptyNames)
{
    qozFolder listing(folder("f", {"a.txt"}), "", false);
    // Filled beforehand, so the empty strings below show that a failed lookup clears its output.
    std::string name = "x", path = "x";
    // Qty() is 1 here, the first index past the end.
    EXPECT_EQ(listing.GetName(listing.Qty(), name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(listing.GetFullName(-1L, path), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(listing.Data(5), nullptr);
    EXPECT_STREQ(listing.Data(0), "a.txt");
}

TEST_F(FolderListing, ReloadReadsOnlyWhenPathOrFilterChanged)
{
    const std::string dir = folder("f", {"a.ini"});
    _qozSingleFolder listing(dir, ".ini", true, false);
    // Written after the constructor has read the folder; only a new read can bring the count to 2.
    writeFile(dir + "b.ini", "x");
    EXPECT_EQ(listing.Reload(0), 1);
    EXPECT_EQ(listing.Qty(), 1) << "not read again";
    EXPECT_EQ(listing.SetFilter(".INI", 1), 1);
    EXPECT_EQ(listing.Qty(), 1) << "a filter differing only in case changes nothing";
    // A nonzero argument forces the read, though path and filter are unchanged.
    EXPECT_EQ(listing.Reload(1), 1);
    EXPECT_EQ(listing.Qty(), 2);
    writeFile(dir + "c.txt", "x");
    EXPECT_EQ(listing.SetFilter(".txt", 1), 1);
    EXPECT_EQ(namesOf(listing), (Strings{"c.txt"}));
}

// The folder is empty, so the path is put together without looking for "new.ini" in the listing.
TEST_F(FolderListing, BuildFullNameUsesTheFirstDirectory)
{
    qozFolder listing(folder("f", {}), "", false);
    std::string path;
    EXPECT_TRUE(listing.BuildFullName("new.ini", path));
    EXPECT_EQ(path, root + "f/new.ini");
}

TEST(CompareUpper, IgnoresLetterCaseOnly)
{
    EXPECT_EQ(_CompareUPPER("abc", "ABC"), 0);
    EXPECT_LT(_CompareUPPER("a", "B"), 0);
    EXPECT_GT(_CompareUPPER("b_", "B"), 0);
    // The names are equal without regard to case for 300 characters and differ in the last one
    // only.
    EXPECT_NE(_CompareUPPER(std::string(300, 'a') + "x", std::string(300, 'A') + "y"), 0)
        << "long names are compared whole";
}
