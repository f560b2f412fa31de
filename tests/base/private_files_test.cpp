// Work files and fresh logs in the private temporary folder.
#include "base/private_files.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "support/home_fixture.h"

namespace fs = std::filesystem;

class PrivateFiles : public HomeFixture {};

namespace {

// Reads in binary, so the bytes compared are those on disk. A file that cannot be opened yields an
// empty string, not an error.
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(PrivateFiles, AWorkFileIsNewPrivateAndGoneWithItsOwnerUnlessKept)
{
    std::string kept;
    std::string removed;
    {
        PrivateTempFile first("picture-", ".jpg");
        // Same stem and ending while the first file still exists, so the two paths must differ by
        // what is added between them.
        PrivateTempFile second("picture-", ".jpg");
        ASSERT_TRUE(first.made());
        EXPECT_NE(first.path(), second.path());
        // A search limited to position 0 can match just at the start, which makes this a prefix
        // test.
        EXPECT_EQ(first.path().rfind(root + "run/kestro/picture-", 0), 0u) << first.path();
        EXPECT_EQ(first.path().substr(first.path().size() - 4), ".jpg") << "writers choose the format by it";
        EXPECT_TRUE(fs::is_regular_file(first.path()));
        EXPECT_EQ(modeOf(first.path()), 0600u);
        EXPECT_TRUE(first.writeAndClose("body text"));
        EXPECT_EQ(first.fd(), -1);
        EXPECT_EQ(contentsOf(first.path()), "body text");
        removed = first.path();
        // After keep() the object no longer removes the file, so the test deletes it at the end.
        kept = second.keep();
    }
    EXPECT_FALSE(fs::exists(removed)) << "removed when its owner goes";
    EXPECT_TRUE(fs::is_regular_file(kept)) << "kept";
    fs::remove(kept);

    // A stem that names a folder would leave the private folder: refused.
    PrivateTempFile outside("../picture-");
    EXPECT_FALSE(outside.made());
    EXPECT_TRUE(outside.path().empty());
}

TEST_F(PrivateFiles, AFreshFileReplacesWhatIsAtTheNameAndNeverFollowsALink)
{
    const std::string target = root + "home/precious.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // links are tried.
    std::ofstream(target) << "keep me";
    const std::string log = root + "run/import.log";
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "a link planted at the name" : "an old log at the name");
        // Clears the name for the next round, since create_symlink fails on an existing name.
        // Removing a link leaves its target in place.
        fs::remove(log);
        if (planted) fs::create_symlink(target, log);
        else std::ofstream(log) << "old run";
        const int fd = PrivateTempFile::openFresh(log);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "new", 3), 3);
        ::close(fd);
        EXPECT_FALSE(fs::is_symlink(log));
        EXPECT_EQ(contentsOf(log), "new");
        EXPECT_EQ(modeOf(log), 0600u);
        EXPECT_EQ(contentsOf(target), "keep me");
    }
    EXPECT_EQ(PrivateTempFile::openFresh(""), -1);
}
