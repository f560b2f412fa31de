// File names with their folders: splitting a full path and resolving its folder.
#include "base/file_name_spec.h"

#include "support/home_fixture.h"

using FileNameSpecTest = HomeFixture;

TEST_F(FileNameSpecTest, FullPathSplitsIntoFolderAndNameAndResolves)
{
    writeFile(root + "docs/part.ke", "x");
    FileNameSpec spec(root + "docs/part.ke");
    EXPECT_EQ(spec.path, root + "docs/");
    EXPECT_EQ(spec.name, "part.ke");
    EXPECT_EQ(spec.FullName(), root + "docs/part.ke");
    EXPECT_NE(spec.directory, kUnresolvedLocation);
    EXPECT_EQ(spec.neverSaved, 1);

    FileNameSpec missing(root + "none/part.ke");
    EXPECT_FALSE(missing.SyncLocation());
    EXPECT_EQ(missing.volume, kUnresolvedLocation);
    EXPECT_EQ(missing.directory, kUnresolvedLocation);
}
