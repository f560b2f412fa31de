// Settings files in memory: sections, lookups without regard to case, the
// reader, the writer and what a read-and-write cycle keeps.
#include "base/ini_profile.h"

#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/ini_parser.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using testing_support::readFile;
using testing_support::TempDir;

namespace {

// Binary mode keeps each "\r" and "\n" as given, which the tests of line ends rely on. The stream
// closes on return, so the file is complete before a reader opens it.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string joined(const std::list<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

// Gives the bytes that Write puts in "out.ini" of the folder. The file is read while the writer
// still exists, so everything has to be on disk when Write returns, not when the writer is
// destroyed.
std::string writeToText(const Ini::Profile& profile, const TempDir& dir)
{
    const std::string path = dir.file("out.ini");
    Ini::Writer writer(path);
    profile.Write(writer);
    return readFile(path);
}

TEST(IniSection, KeysMatchWithoutCaseAndKeepTheirFirstSpellingAndPlace)
{
    Ini::Section section("S");
    section.SetValue("Width", "1");
    // This comment looks like a parameter with the key "Width". It must neither answer the lookup
    // nor show up among the keys.
    section.AddComment("Width=comment");
    section.SetValue("height", "2");
    // A key that differs only in case changes the value of the first entry: no third key appears,
    // and the spelling "Width" and its place at the front stay.
    section.SetValue("WIDTH", "3");
    std::string value;
    ASSERT_TRUE(section.GetValue("width", value));
    EXPECT_EQ(value, "3");
    std::list<std::string> keys;
    section.GetParams(keys);
    EXPECT_EQ(joined(keys), "Width,height");
    EXPECT_EQ(section.GetEntries().front().first, "Width");
}

TEST(IniSection, EraseRemovesOnlyParametersNeverComments)
{
    Ini::Section section("S");
    section.AddComment("gone");
    section.SetValue("kept", "1");
    // The comment has the very text of the key to erase, yet both entries must remain, because
    // comments are not looked up by key.
    section.EraseValue("gone");
    EXPECT_EQ(section.GetEntries().size(), 2u);
    section.EraseValue("KEPT");
    std::string value = "unchanged";
    EXPECT_FALSE(section.GetValue("kept", value));
    // A failed lookup leaves the caller's string alone, so a default put there beforehand
    // survives.
    EXPECT_EQ(value, "unchanged");
    EXPECT_EQ(section.GetEntries().size(), 1u);
    section.SetValue("kept", "2");  // the index follows the erase
    EXPECT_TRUE(section.GetValue("Kept", value));
    EXPECT_EQ(value, "2");
}

TEST(IniSection, CopiesLookUpTheirOwnEntries)
{
    Ini::Section original("S");
    original.SetValue("a", "1");
    Ini::Section copy(original);
    // The copy needs a lookup index of its own. If it still led to the entries of the original,
    // this call would change the original's "a" to "2".
    copy.SetValue("A", "2");
    std::string value;
    EXPECT_TRUE(original.GetValue("a", value));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(copy.GetValue("a", value));
    EXPECT_EQ(value, "2");
}

TEST(IniProfile, SectionsMatchWithoutCaseAndSortStably)
{
    Ini::Profile profile;
    // Indexing creates a section that does not exist yet; with a name that differs only in case it
    // returns the existing one, as the equal addresses below show.
    profile["b"];
    profile["A"];
    profile["c"];
    EXPECT_EQ(&profile["B"], profile.GetSection("b"));
    std::list<std::string> names;
    profile.SortSections(true);
    profile.GetSections(names);
    EXPECT_EQ(joined(names), "A,b,c");
    profile.SortSections(false);
    // The same list is passed again without being emptied, so GetSections has to replace its
    // contents rather than add to them.
    profile.GetSections(names);
    EXPECT_EQ(joined(names), "c,b,A");
    EXPECT_NE(profile.GetSection("a"), nullptr);  // still found after sorting
    profile.ClearSection("B");
    profile.GetSections(names);
    EXPECT_EQ(joined(names), "c,A");
    profile.SetValue("own", "1");
    // Clear drops the sections but keeps the entries that belong to the profile itself, here
    // "own".
    profile.Clear();
    EXPECT_TRUE(profile.Sections().empty());
    EXPECT_EQ(profile.GetEntries().size(), 1u);
}

TEST(IniProfile, RoundTripKeepsCommentsOrderSpellingAndWritesCrLf)
{
    TempDir dir;
    const std::string path = dir.file("in.ini");
    // The text holds a repeated key and a repeated section, each in another case, to show how the
    // reader merges them.
    writeFile(path,
              ";top\r\ntop= 1\r\n\r\n[First]\r\nKey=a;b\r\n; note\r\nkey=b\r\n"
              "[Second]\r\nx=\r\n[FIRST]\r\nmore=2\r\n");
    Ini::Profile profile;
    Ini::Reader(path).Read(profile);
    // "key=b" replaces the value of "Key" in place, and "more" joins the first section because
    // [FIRST] names the same one. Blank lines of the input are not kept: the writer puts one
    // before each header.
    EXPECT_EQ(writeToText(profile, dir),
              ";top\r\ntop= 1\r\n\r\n[First]\r\nKey=b\r\n; note\r\nmore=2\r\n\r\n[Second]\r\nx=\r\n");
}

TEST(IniProfile, LfOnlyAndCrOnlyFilesReadLikeCrLfFiles)
{
    TempDir dir;
    const std::string forms[] = {"[s]\na=1\nb=2\n", "[s]\ra=1\rb=2\r", "[s]\r\na=1\r\nb=2\r\n"};
    for (const std::string& form : forms) {
        writeFile(dir.file("in.ini"), form);
        Ini::Profile profile;
        Ini::Reader(dir.file("in.ini")).Read(profile);
        // The blank line before a header is written even for the first section of a profile
        // without entries of its own, so the text starts with "\r\n".
        EXPECT_EQ(writeToText(profile, dir), "\r\n[s]\r\na=1\r\nb=2\r\n");
    }
}

TEST(IniProfile, EmptySectionIsWrittenAsItsHeaderAlone)
{
    TempDir dir;
    Ini::Profile profile;
    profile["Empty"];
    EXPECT_EQ(writeToText(profile, dir), "\r\n[Empty]\r\n");
}

TEST(IniReader, MissingFileLeavesTheProfileAndLogsNothing)
{
    testing_support::LogCapture log;
    TempDir dir;
    Ini::Profile profile;
    profile["kept"];
    Ini::Reader(dir.file("none.ini")).Read(profile);
    // GetSection is used because indexing would create the section and hide its loss. Finding it
    // shows that reading a missing file does not clear the profile.
    EXPECT_NE(profile.GetSection("kept"), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(IniReader, BadLinesAreSkippedTheRestIsReadAndTheFirstIsNamed)
{
    struct Case {
        const char* text;
        // Counted from one, as FirstBadLine gives it, while the place in the log counts from zero.
        int firstBadLine;
        const char* reason;
    };
    const Case cases[] = {
        {"[s]\r\na=1\r\n=2\r\nb=3\r\n", 3, "Invalid token!"},
        // A key without "=" is noticed only on the next line, which is still read.
        {"[s]\r\na=1\r\nlonely\r\nb=3\r\n", 3, "'=' expected!"},
        {"[s]\r\na=1\r\n[open\r\nb=3\r\n", 3, "']' expected!"},
        {"[s]\r\na=1\r\n[x] tail\r\n[s]\r\nb=3\r\n", 3, "Invalid token!"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        TempDir dir;
        writeFile(dir.file("bad.ini"), c.text);
        Ini::Profile profile;
        Ini::Reader reader(dir.file("bad.ini"));
        // The exception comes after the whole file has been read, not at the bad line; otherwise
        // "b" would be missing from the profile below.
        EXPECT_THROW(reader.Read(profile), Ini::ini_error) << c.text;
        std::string value;
        EXPECT_TRUE(profile["s"].GetValue("a", value)) << c.text;
        EXPECT_TRUE(profile["s"].GetValue("b", value)) << c.text;
        EXPECT_EQ(value, "3") << c.text;
        EXPECT_EQ(reader.FirstBadLine(), c.firstBadLine) << c.text;
        EXPECT_EQ(reader.Reason(), c.reason) << c.text;
        // Bad lines alone do not count as a refusal, so a caller can tell the two apart although
        // Read throws here.
        EXPECT_FALSE(reader.Refused()) << c.text;
        EXPECT_TRUE(log.contains("IniReader:bad.ini")) << log.all();
    }
}

TEST(IniReader, OnlyTheFirstOfManyBadLinesIsLoggedWithItsPlace)
{
    testing_support::LogCapture log;
    TempDir dir;
    std::string text = "[s]\r\n";
    for (int i = 0; i < 500; ++i) text += "=x\r\n";
    text += "b=3\r\n";
    writeFile(dir.file("bad.ini"), text);
    Ini::Profile profile;
    Ini::Reader reader(dir.file("bad.ini"));
    EXPECT_THROW(reader.Read(profile), Ini::ini_error);
    EXPECT_EQ(reader.BadLineCount(), 500);
    // The log stays at two lines however many lines are bad, while BadLineCount still gives all
    // 500.
    EXPECT_EQ(log.lines().size(), 2u) << log.all();
    EXPECT_TRUE(log.contains("(Line 1 Col 1): Invalid token!")) << log.all();
    std::string value;
    EXPECT_TRUE(profile["s"].GetValue("b", value));
}

TEST(IniWriter, ReplacesTheFileWholeAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    writeFile(path, "old=1\r\n");
    ::chmod(path.c_str(), 0640);
    Ini::Profile profile;
    profile["s"].SetValue("new", "2");
    // This writes "out.ini" next to "p.ini", which makes the second of the two files counted at
    // the end.
    EXPECT_EQ(writeToText(profile, dir), "\r\n[s]\r\nnew=2\r\n");
    {
        Ini::Writer writer(path);
        profile.Write(writer);
    }
    EXPECT_EQ(readFile(path), "\r\n[s]\r\nnew=2\r\n");
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask cuts the file type out of st_mode and leaves the permission bits. 0640 was set by
    // hand because a new file under the common umask 022 would get 0644, so lost permissions would
    // show.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Nothing but the two files is left behind.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) count += entry.is_regular_file();
    EXPECT_EQ(count, 2);
}

TEST(IniWriter, SymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    TempDir dir;
    writeFile(dir.file("real.ini"), "old=1\r\n");
    ASSERT_EQ(::symlink(dir.file("real.ini").c_str(), dir.file("link.ini").c_str()), 0);
    Ini::Profile profile;
    profile.SetValue("new", "2");
    {
        Ini::Writer writer(dir.file("link.ini"));
        profile.Write(writer);
    }
    // Replacing the path as given would put a plain file where the link was and leave "real.ini"
    // with its old text. The writer therefore has to follow the link first.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(readFile(dir.file("real.ini")), "new=2\r\n");
}

TEST(IniWriter, FolderThatCannotHoldTheFileRaisesAndLogsTheSystemError)
{
    testing_support::LogCapture log;
    TempDir dir;
    Ini::Profile profile;
    // Creating the writer for a folder that does not exist must not throw; the error belongs to
    // Write, where the exception is expected.
    Ini::Writer writer(dir.file("missing/p.ini"));
    EXPECT_THROW(profile.Write(writer), Ini::ini_error);
    EXPECT_TRUE(log.contains("Error:IniWriter:p.ini/IniWriter/:Can't open file '" + dir.file("missing/p.ini") +
                             "'. System error: No such file or directory"))
        << log.all();
}

}  // namespace
