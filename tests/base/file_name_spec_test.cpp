// File specifications: splitting full paths, joining folders and names,
// the untitled name, parent folders, copies, and the owner's write bit.
#include "base/file_name_spec.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/edition.h"
#include "base/international_strings.h"

namespace {

// The path keeps its final slash, so path and name put together give the full text back. A text
// that ends in a slash has an empty name.
TEST(DocIOFileNameSpec, FullPathsSplitAtTheirLastSlash)
{
    struct Case {
        const char* full;
        const char* path;
        const char* name;
    } cases[] = {
        {"/Users/a/Part.dr", "/Users/a/", "Part.dr"},
        {"Part.dr", "", "Part.dr"},
        {"/Part.dr", "/", "Part.dr"},
        {"/Users/a/", "/Users/a/", ""},
        {"rel/dir/x.ke", "rel/dir/", "x.ke"},
    };
    for (const Case& c : cases) {
        FileNameSpec spec(c.full);
        EXPECT_EQ(spec.path, c.path) << c.full;
        EXPECT_EQ(spec.name, c.name) << c.full;
        EXPECT_EQ(spec.FullName(), c.full);
    }
    FileNameSpec spec("/a/b");
    // An empty full name is refused, yet it also clears the old path and name and marks the
    // specification as never saved.
    EXPECT_FALSE(spec.SetFullName(""));
    EXPECT_TRUE(spec.name.empty());
    EXPECT_TRUE(spec.path.empty());
    EXPECT_EQ(spec.neverSaved, 1);
}

TEST(DocIOFileNameSpec, FoldersAndNamesJoinWithOneSlash)
{
    // A slash is added where the folder lacks one, but not to an empty folder, which would turn
    // "Part.dr" into "/Part.dr". An empty name or one with a slash in it gives an empty full name.
    struct Case {
        const char* folder;
        const char* name;
        const char* full;
    } cases[] = {
        {"/Users/a", "Part.dr", "/Users/a/Part.dr"},
        {"/Users/a/", "Part.dr", "/Users/a/Part.dr"},
        {"", "Part.dr", "Part.dr"},
        {"/Users/a", "", ""},
        {"/Users/a", "sub/Part.dr", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameSpec(c.folder, c.name).FullName(), c.full) << c.folder << " " << c.name;
    // Deep folders keep their whole path: a path cut at 254 characters
    // would name another file.
    const std::string deep = "/" + std::string(200, 'd') + "/" + std::string(200, 'e') + "/";
    EXPECT_EQ(FileNameSpec(deep + "x.ke").FullName(), deep + "x.ke");
    EXPECT_EQ(FILE_FullNameFromSpec(FileNameSpec(deep, "x.ke")), deep + "x.ke");
    // The file name is dropped and the relative path goes after its folder.
    EXPECT_EQ(FILE_AppendPath(FileNameSpec("/a/b/x.ke"), "Layouts/t.ke"), "/a/b/Layouts/t.ke");
}

TEST(DocIOFileNameSpec, ParentFoldersAreFoundAtTheSlashBeforeTheLastCharacter)
{
    // A final slash does not count as the separator, so "/Users/a/" gives "/Users/". A text
    // without a slash comes back as its first character, "P" for "Part.dr".
    struct Case {
        const char* path;
        const char* parent;
    } cases[] = {
        {"/Users/a/Part.dr", "/Users/a/"}, {"/Users/a/", "/Users/"}, {"/Users", "/"},
        {"Part.dr", "P"},                  {"", ""},                 {"/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(FILE_GetParentDirectory(c.path), c.parent) << c.path;
}

TEST(DocIOFileNameSpec, CopiesKeepEverythingButTheStream)
{
    FileNameSpec spec("/tmp/x.ke");
    spec.thirdText = "third";
    spec.openedReadOnly = 1;
    spec.neverSaved = 0;
    spec.stream = stdin;
    const FileNameSpec copy(spec);
    FileNameSpec assigned;
    assigned = spec;
    // The cast gives both pointers one type; without it the loop could not deduce the type of the
    // list.
    for (const FileNameSpec* c : {&copy, static_cast<const FileNameSpec*>(&assigned)}) {
        EXPECT_EQ(c->FullName(), "/tmp/x.ke");
        EXPECT_EQ(c->thirdText, "third");
        EXPECT_EQ(c->openedReadOnly, 1);
        EXPECT_EQ(c->neverSaved, 0);
        EXPECT_EQ(c->stream, nullptr) << "one stream, one owner";
    }
    // The reset covers the volume, the saved state and the stream but leaves thirdText alone.
    FileNameSpecInit(spec);
    EXPECT_EQ(spec.thirdText, "third");
    EXPECT_EQ(spec.volume, kUnresolvedLocation);
    EXPECT_EQ(spec.neverSaved, 1);
    EXPECT_EQ(spec.stream, nullptr);
}

TEST(DocIOFileNameSpec, AnUntitledDocumentIsNamedAfterTheEditionsExtension)
{
    EXPECT_EQ(FileNameSpec().Name(), ISTR_Text(605) + ".ke");
    BASE_SetEdition(qozEdition::Druvo);
    EXPECT_EQ(FileNameSpec().Name(), ISTR_Text(605) + ".dr");
    // The edition is global to the program, so it is set back before other tests run.
    BASE_SetEdition(qozEdition::Kestro);
    EXPECT_EQ(FileNameSpec("/a/b.ke").Name(), "b.ke");
}

TEST(DocIOFileNameSpec, ReadOnlyTogglesOnlyTheOwnersWriteBit)
{
    // mkstemp writes the chosen name over the X's, so this must be a writable array.
    char name[] = "/tmp/kestro-spec-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    // mkstemp makes the file with mode 0600; group write is added so that the test can see it
    // survive. Taking away the owner's 0200 turns 0664 into 0464.
    chmod(name, 0664);
    FileNameSpec spec(name);
    short readOnly = -1;
    ASSERT_TRUE(spec.Exists(&readOnly));
    EXPECT_EQ(readOnly, 0);
    ASSERT_TRUE(spec.SetReadOnly(true));
    struct stat info;
    ASSERT_EQ(stat(name, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0464u) << "the group keeps its access";
    ASSERT_TRUE(FILE_SetReadOnly(spec, false));
    ASSERT_EQ(stat(name, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u);
    std::remove(name);
    EXPECT_FALSE(spec.Exists(nullptr));
    EXPECT_FALSE(spec.SetReadOnly(true));
}

}  // namespace
