// Settings-file handles: the shared cache, when files are written back, and
// the text forms of typed values.
#include "base/ini_file.h"

#include "base/parameters.h"

#include <cmath>
#include <fstream>
#include <list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/temp_home.h"

using testing_support::readFile;

namespace {

// Binary mode keeps the CR LF pairs byte for byte, which the exact-text comparisons below depend
// on. An existing file is cut to nothing first, and the stream closes on return, so the whole text
// is in place before a handle reads it.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Each test works on files of its own in a temporary home, so the
// process-wide cache never hands one test another test's copy.
class IniFileTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return m_home.file(name); }
    // A file holding one entry "v" in section "s" with the given value.
    std::string valueFile(const std::string& value)
    {
        // A fresh number per call gives every value a path the cache has not seen; with one fixed
        // name, the second row of a case table could be answered from the first row's copy. The
        // count starts at 0 for each test, because gtest builds a new fixture each time, so the
        // first file is value0.ini.
        const std::string path = file("value" + std::to_string(m_count++) + ".ini");
        writeFile(path, "[s]\r\nv=" + value + "\r\n");
        return path;
    }

    testing_support::TempHome m_home;
    int m_count = 0;
};

// Handles opened and closed in overlapping order show when the write happens: not when the
// writable handle closes, but when no handle on the copy is left.
TEST_F(IniFileTest, HandlesShareOneCopyAndTheLastWritableOneWritesIt)
{
    const std::string path = file("shared.ini");
    writeFile(path, "[s]\r\na=1\r\n");
    {
        IniFile reader(path, false);
        {
            IniFile writer(path, true);
            writer.PutINT32("s", "b", 2);
            EXPECT_EQ(reader.GetINT32("s", "b", 0), 2);
        }
        EXPECT_EQ(readFile(path), "[s]\r\na=1\r\n");  // a handle is still open
        // This store goes through a read-only handle after the writer has closed. It still reaches
        // the file, because a writable handle was opened on the same copy earlier; without one,
        // nothing would be written, as the read-only test below shows.
        reader.PutINT32("s", "c", 3);
        IniFile third(path, false);
        EXPECT_EQ(third.GetINT32("s", "c", 0), 3);
    }
    // Both remaining handles closed at the brace above, the later one first. The blank line ahead
    // of [s] is the writer's own layout, so it also tells a rewritten file from the original text.
    EXPECT_EQ(readFile(path), "\r\n[s]\r\na=1\r\nb=2\r\nc=3\r\n");
}

TEST_F(IniFileTest, ForgettingACopyReadsTheFileAgainButNeverDropsOneInUseOrChanged)
{
    const std::string path = valueFile("1");
    {
        IniFile first(path, false);
        EXPECT_EQ(first.GetINT32("s", "v", 0), 1);
        EXPECT_FALSE(IniFile::ForgetCopy(path));  // a handle holds it
    }
    // The file changes behind the cache's back. The next handle still answers 1, so a copy is not
    // compared with the disk when it is opened again; only forgetting it brings in the 2.
    writeFile(path, "[s]\r\nv=2\r\n");
    EXPECT_EQ(IniFile(path, false).GetINT32("s", "v", 0), 1);  // the shared copy
    // The unnamed handle above lived only to the end of its statement, so nothing holds the copy
    // now and it can be dropped. A path with no copy answers false, as the last line checks.
    EXPECT_TRUE(IniFile::ForgetCopy(path));
    EXPECT_EQ(IniFile(path, false).GetINT32("s", "v", 0), 2);
    EXPECT_FALSE(IniFile::ForgetCopy(file("never-opened.ini")));
}

TEST_F(IniFileTest, ReadOnlyHandleThatStoresNeverWrites)
{
    const std::string path = file("readonly.ini");
    // Bare LF line ends are deliberate bait: the writer puts CR LF and a blank line before a
    // section, so even a write of unchanged entries would alter this text.
    writeFile(path, "[s]\na=1\n");
    {
        IniFile handle(path, false);
        handle.PutStr("s", "a", "changed");
        handle.PurgeFile();
    }
    EXPECT_EQ(readFile(path), "[s]\na=1\n");
    IniFile again(path, false);  // the copy in memory stays changed for the run
    // The purge emptied the shared copy, and this new handle gets that copy rather than the file,
    // where [s] still stands.
    EXPECT_FALSE(again.LookupSection("s"));
}

TEST_F(IniFileTest, SortingAloneNeverWrites)
{
    // The sections start in the wrong order, so a sort does change the copy in memory. The file
    // keeping [b] first shows that order alone does not count as a change to be saved.
    const std::string path = file("sorted.ini");
    writeFile(path, "[b]\r\n[a]\r\n");
    {
        IniFile handle(path, true);
        handle.SortSections(true);
    }
    EXPECT_EQ(readFile(path), "[b]\r\n[a]\r\n");
}

// The inode of a file: a write puts a new file in place of the old one.
ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    // A file that cannot be examined answers 0, so one that vanished during a test also compares
    // as different from its earlier inode.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(IniFileTest, StoringWhatTheFileAlreadyHoldsLeavesItUnwritten)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each gets the open handle as its argument.
        void (*store)(IniFile&);
        bool written;
    } cases[] = {
        {"the same value", [](IniFile& h) { h.PutStr("s", "a", "1"); }, false},
        {"the same point", [](IniFile& h) { h.PutPoint("s", "p", 3, 4); }, false},
        {"a section emptied and filled again as it was",
         [](IniFile& h) {
             // The copy passes through a state that differs from the file and then returns to it.
             // No write may follow, so what counts is the final content and not whether something
             // was altered on the way.
             h.PurgeSection("s");
             h.PutStr("s", "a", "1");
             h.PutPoint("s", "p", 3, 4);
         },
         false},
        {"a new value", [](IniFile& h) { h.PutStr("s", "a", "2"); }, true},
        {"a new entry", [](IniFile& h) { h.PutStr("s", "b", "1"); }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row needs its own path, since a stored value stays in the cached copy and would be
        // the starting point of the next row.
        const std::string path = file("unchanged" + std::to_string(n++) + ".ini");
        // The text as the writer lays it out.
        writeFile(path, "\r\n[s]\r\na=1\r\np=3,4\r\n");
        const ino_t before = inodeOf(path);
        {
            IniFile handle(path, true);
            c.store(handle);
        }
        // Comparing inodes catches a rewrite with identical bytes, which reading the text could
        // not. Where no write is expected, the text is checked as well.
        EXPECT_EQ(inodeOf(path) != before, c.written) << c.what;
        if (!c.written) {
            EXPECT_EQ(readFile(path), "\r\n[s]\r\na=1\r\np=3,4\r\n") << c.what;
        }
    }
}

TEST_F(IniFileTest, PathsNamingTheSameFileShareAnEntryButCaseMatters)
{
    const std::string path = file("same.ini");
    writeFile(path, "[s]\r\nv=1\r\n");
    IniFile first(path, false);
    // This 5 exists only in memory while the file still says 1, so a handle that reads 5 must be
    // sharing the copy.
    first.PutINT32("s", "v", 5);
    // This test makes no folder named sub, so the path has to be tidied as text:
    // "/./sub/../same.ini" loses its dot parts and becomes the plain path that GetFileName
    // answers.
    IniFile dotted(m_home.path() + "/./sub/../same.ini", false);
    EXPECT_EQ(dotted.GetINT32("s", "v", 0), 5);
    EXPECT_EQ(dotted.GetFileName(), path);
    // On a case-sensitive file system this is a second file. Reading 9 and not 5 shows that paths
    // keep their case, although section and entry names are matched without it.
    writeFile(file("Same.ini"), "[s]\r\nv=9\r\n");
    IniFile otherCase(file("Same.ini"), false);
    EXPECT_EQ(otherCase.GetINT32("s", "v", 0), 9);
}

TEST_F(IniFileTest, FileFromALinuxEditorKeepsAllItsLinesWhenWrittenBack)
{
    const std::string path = file("lf.ini");
    writeFile(path, "; settings\n[Window]\nleft=10\ntop=20\n");
    {
        IniFile handle(path, true);
        EXPECT_EQ(handle.GetINT32("Window", "top", 0), 20);
        handle.PutINT32("Window", "left", 11);
    }
    // Changing one entry rewrites the whole file in the writer's layout: every LF becomes CR LF
    // and a blank line is put before the section, while the leading comment and the untouched
    // entry survive.
    EXPECT_EQ(readFile(path), "; settings\r\n\r\n[Window]\r\nleft=11\r\ntop=20\r\n");
}

TEST_F(IniFileTest, FileWithABadLineKeepsItsOtherLinesButIsNeverWrittenBack)
{
    testing_support::LogCapture log;
    const std::string path = file("broken.ini");
    // The third line has no name before its "=", which makes it the bad one. The entry after it
    // must still be read, so reading goes on past the error.
    const std::string text = "[s]\r\na=1\r\n=oops\r\nb=2\r\n";
    writeFile(path, text);
    {
        IniFile handle(path, true);
        EXPECT_EQ(handle.GetINT32("s", "a", 0), 1);
        EXPECT_EQ(handle.GetINT32("s", "b", 7), 2);
        // The outputs start with values the call is expected to replace, so one left untouched
        // would fail the checks. Lines count from 1, hence 3 for "=oops". The refused flag ends up
        // false because the file was read, only not cleanly.
        int line = -1;
        std::string reason;
        bool refused = true;
        EXPECT_FALSE(handle.ReadCleanly(&line, &reason, &refused));
        EXPECT_EQ(line, 3);
        EXPECT_EQ(reason, "Invalid token!");
        EXPECT_FALSE(refused);
        // The store is accepted in memory, but neither the explicit Write nor the closing of the
        // handle may save it: a rewrite would lose the line that could not be understood.
        handle.PutINT32("s", "a", 2);
        std::string error;
        EXPECT_FALSE(handle.Write(&error));
        EXPECT_NE(error.find("did not read cleanly"), std::string::npos) << error;
    }
    EXPECT_EQ(readFile(path), text);
    EXPECT_TRUE(log.contains("Invalid token!")) << log.all();
    EXPECT_TRUE(log.contains("did not read cleanly")) << log.all();
}

TEST_F(IniFileTest, AnAcceptedCopyOfABadFileIsWrittenWithoutItsBadLines)
{
    testing_support::LogCapture log;
    const std::string path = file("accepted.ini");
    writeFile(path, "[s]\r\na=1\r\nno equals here\r\n[t]\r\nb=2\r\n");
    {
        IniFile handle(path, true);
        // Accepting the copy lifts the ban on writing a badly read file. From here ReadCleanly
        // answers true, and the next write leaves out "no equals here" for good.
        handle.AcceptCopy();
        EXPECT_TRUE(handle.ReadCleanly());
        handle.PutINT32("s", "a", 5);
        // The starting "x" shows that a successful Write empties the error text instead of leaving
        // an older message in it.
        std::string error = "x";
        EXPECT_TRUE(handle.Write(&error));
        EXPECT_EQ(error, "");
    }
    EXPECT_EQ(readFile(path), "\r\n[s]\r\na=5\r\n\r\n[t]\r\nb=2\r\n");
    // Without this the next handle would get the accepted copy, which already counts as clean.
    // Dropping it makes the new text on disk prove itself.
    IniFile::ForgetCopy(path);
    IniFile again(path, false);
    EXPECT_TRUE(again.ReadCleanly());
}

TEST_F(IniFileTest, AnExplicitWriteThatFailsAnswersThePathAndTheSystemError)
{
    testing_support::LogCapture log;
    const std::string folder = file("gone");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/p.ini";
    writeFile(path, "[s]\r\nv=1\r\n");
    IniFile handle(path, true);
    // The value is read while the file still exists; the handle then keeps working from its copy
    // after the folder is gone.
    EXPECT_EQ(handle.GetINT32("s", "v", 0), 1);
    // The folder is replaced by a plain file: no temporary file can be made
    // beside the settings file, whoever runs the test.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    // A folder can only be removed when empty, so the settings file is unlinked first.
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    writeFile(folder, "not a folder");
    handle.PutINT32("s", "v", 2);
    std::string error;
    EXPECT_FALSE(handle.Write(&error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(handle.GetINT32("s", "v", 0), 2) << "the value stays in effect";
    ::unlink(folder.c_str());
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // A failed write keeps the change pending. Once the folder exists again the same handle can
    // save it without another store.
    EXPECT_TRUE(handle.Write(&error)) << "a later write tries again: " << error;
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByAStore)
{
    const std::string path = file("new.ini");
    {
        IniFile handle(path, true);
        // A missing file is an empty one and no error. It comes into being when the handle closes,
        // and only because something was stored.
        EXPECT_FALSE(handle.LookupSection("s"));
        handle.PutBool("s", "on", true);
    }
    EXPECT_EQ(readFile(path), "\r\n[s]\r\non=TRUE\r\n");
}

TEST_F(IniFileTest, ChangesThatCouldNotBeWrittenAreTriedAgainAtTheNextClose)
{
    testing_support::LogCapture log;
    const std::string folder = file("later");
    // The folder does not exist yet, so the first close has nowhere to put the file. That failure
    // shows in the log, since a closing handle has no caller to answer.
    const std::string path = folder + "/retry.ini";
    {
        IniFile handle(path, true);
        handle.PutINT32("s", "v", 1);
    }
    EXPECT_TRUE(log.contains("Can't open file")) << log.all();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    {
        // This handle is read-only and stores nothing, yet its close writes the file: the cached
        // copy still carries the unsaved change from the earlier writable handle.
        IniFile handle(path, false);
        EXPECT_EQ(handle.GetINT32("s", "v", 0), 1);
    }
    EXPECT_EQ(readFile(path), "\r\n[s]\r\nv=1\r\n");
}

TEST_F(IniFileTest, StoresThatTheFileCouldNotCarryAreRefused)
{
    testing_support::LogCapture log;
    const std::string path = file("refused.ini");
    {
        IniFile handle(path, true);
        // A line break in a value or name would split the entry over two lines, "=" in an entry
        // name would move the point where the value begins, and brackets would upset a section
        // header. Each such store answers false and changes nothing.
        EXPECT_FALSE(handle.PutStr("s", "text", "two\rlines"));
        EXPECT_FALSE(handle.PutStr("s", "a=b", "1"));
        EXPECT_FALSE(handle.PutStr("s[", "a", "1"));
        EXPECT_FALSE(handle.PutINT32("s]", "n", 1));
        EXPECT_FALSE(handle.PutDFLOAT("s", "line\nbreak", 1.5));
        // The same characters are allowed inside a value, so "=", ";" and brackets are refused by
        // position and not everywhere.
        EXPECT_TRUE(handle.PutStr("s", "ok", "a=b;[c]"));
    }
    EXPECT_EQ(readFile(path), "\r\n[s]\r\nok=a=b;[c]\r\n");
    // One log line for each of the five refusals, and none for the store that was accepted.
    EXPECT_EQ(log.lines().size(), 5u) << log.all();
}

TEST_F(IniFileTest, StringsCopyIntoTheBufferWithinItsLength)
{
    IniFile handle(valueFile("abcdef"), false);
    char buffer[16];
    bool usedDefault = true;
    // The length counts the closing null: 4 leaves room for three characters, and the answer is
    // the number copied without the null. With length 1 below only the null fits, so the answer is
    // 0. That last call also finds the entry as "S" and "V", so names match in any case.
    EXPECT_EQ(handle.GetStr("s", "v", "dflt", buffer, 4, &usedDefault), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(handle.GetStr("s", "missing", "dflt", buffer, sizeof buffer, &usedDefault), 4);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(handle.GetStr("S", "V", "dflt", buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(IniFileTest, EmptyValueIsAnEmptyTextButNoNumber)
{
    IniFile handle(valueFile(""), false);
    char buffer[8];
    bool usedDefault = true;
    // "v=" is an entry that exists, so as text it yields an empty string and not the default. As a
    // number it has nothing to read, and the default 2.5 comes back.
    EXPECT_EQ(handle.GetStr("s", "v", "dflt", buffer, sizeof buffer, &usedDefault), 0);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(handle.GetDFLOAT("s", "v", 2.5, &usedDefault), 2.5);
    EXPECT_TRUE(usedDefault);
}

TEST_F(IniFileTest, BooleansAreTrueOrFalseInAnyCaseAndNothingElse)
{
    struct Case {
        const char* text;
        bool value;
        bool usedDefault;
    };
    // The text must match as a whole, without trimming: " TRUE" with its leading blank falls back.
    // The default is true, so in rows such as "1" and "yes" only the flag shows that the text was
    // not taken.
    const Case cases[] = {
        {"TRUE", true, false}, {"true", true, false},  {"False", false, false}, {"fAlSe", false, false},
        {"1", true, true},     {" TRUE", true, true}, {"yes", true, true},     {"", true, true},
    };
    for (const Case& c : cases) {
        IniFile handle(valueFile(c.text), false);
        // Starting from the opposite of the expected answer makes a flag that was never set fail
        // the check; the test for doubles does the same.
        bool usedDefault = !c.usedDefault;
        EXPECT_EQ(handle.GetBool("s", "v", true, &usedDefault), c.value) << c.text;
        EXPECT_EQ(usedDefault, c.usedDefault) << c.text;
    }
}

struct IntegerCase {
    const char* text;
    // Wide enough for both the signed cases and 4294967295, the top of the unsigned range.
    long long value;
    bool gotValue;
    bool warned;
};

TEST_F(IniFileTest, SignedIntegersReadNumbersThenCNotationElseTheDefault)
{
    // The text is evaluated as an expression first and read in C notation only if that fails, with
    // a warning. So "017" is 17 and not octal 15, while "0x1F" gives 31 and a warning. Fractions
    // are cut toward zero (-3.9 gives -3) and 3e12 stops at the largest 32-bit value. In
    // "if(1>2;10;20)+1" the condition is false, so 20 + 1 = 21. Empty text takes the default
    // silently, but "letters" warns.
    const IntegerCase cases[] = {
        {"42", 42, true, false},      {" -7 ", -7, true, false},   {"-3.9", -3, true, false},
        {"0x1F", 31, true, true},     {"3e12", 2147483647, true, false},
        {"6*7", 42, true, false},     {"017", 17, true, false},    {"if(1>2;10;20)+1", 21, true, false},
        {"letters", -1, false, true}, {"", -1, false, false},
    };
    for (const IntegerCase& c : cases) {
        // A new capture for each row, so that a warning from an earlier row cannot count for this
        // one.
        testing_support::LogCapture log;
        IniFile handle(valueFile(c.text), false);
        bool gotValue = false;
        bool usedDefault = false;
        EXPECT_EQ(handle.GetINT32("s", "v", -1, &gotValue, &usedDefault), c.value) << c.text;
        EXPECT_EQ(gotValue, c.gotValue) << c.text;
        EXPECT_NE(gotValue, usedDefault) << c.text;
        EXPECT_EQ(log.contains("Warning:IniFile:GetINT32:"), c.warned) << c.text << "\n" << log.all();
    }
}

TEST_F(IniFileTest, DoublesAreExpressionsWithoutAPlainNumberFallback)
{
    struct Case {
        const char* text;
        double value;
        bool usedDefault;
    };
    // A comma works as a decimal point, so "1,5*2" is 3, and a length in feet comes out in inches,
    // so "2ft" is 24. Unlike the integers there is no second try in C notation: "0x10" takes the
    // default. So does "$w=2", which would assign a parameter.
    const Case cases[] = {
        {"1.5", 1.5, false}, {"1,5*2", 3, false},   {"2ft", 24, false}, {"sqr(3)", 9, false},
        {"0x10", -1, true},  {"$w=2", -1, true},    {"abc", -1, true},  {"", -1, true},
    };
    for (const Case& c : cases) {
        IniFile handle(valueFile(c.text), false);
        bool usedDefault = !c.usedDefault;
        EXPECT_DOUBLE_EQ(handle.GetDFLOAT("s", "v", -1, &usedDefault), c.value) << c.text;
        EXPECT_EQ(usedDefault, c.usedDefault) << c.text;
    }
    double w = 0;
    EXPECT_EQ(EXPEVAL_PMgr.GetParamVal("w", w), 0);  // reading a setting defines nothing
}

TEST_F(IniFileTest, UnsignedIntegersAreClampedToTheirRange)
{
    // Values outside the range move to its nearest end: -5 becomes 0 and 5000000000 becomes
    // 4294967295. A negative number in C notation is not clamped but rejected, so "-0x5" yields
    // the default 9.
    const IntegerCase cases[] = {
        {"-5", 0, true, false},
        {"5000000000", 4294967295ll, true, false},
        {"0xFFFFFFFF", 4294967295ll, true, true},
        {"-0x5", 9, false, true},
    };
    for (const IntegerCase& c : cases) {
        IniFile handle(valueFile(c.text), false);
        bool gotValue = false;
        EXPECT_EQ(handle.GetUINT32("s", "v", 9, &gotValue), c.value) << c.text;
        EXPECT_EQ(gotValue, c.gotValue) << c.text;
    }
}

TEST_F(IniFileTest, SixteenBitIntegersKeepTheLowBits)
{
    // 65537 is 0x10001, and its low 16 bits are 1. The narrow getters cut the wider number down
    // and do not clamp it as the 32-bit ones do.
    IniFile handle(valueFile("65537"), false);
    EXPECT_EQ(handle.GetINT16("s", "v", 0), 1);
    EXPECT_EQ(handle.GetUINT16("s", "v", 0), 1);
}

TEST_F(IniFileTest, PuttersWriteTheFixedTextForms)
{
    const std::string path = file("forms.ini");
    {
        IniFile handle(path, true);
        handle.PutINT32("f", "i", -12);
        handle.PutUINT16("f", "u", 65535);
        handle.PutDFLOAT("f", "d", 1.5);
        handle.PutSFLOAT("f", "s", 0.25f);
        handle.PutDFLOAT3("f", "p", 1, -2, 0.5);
        handle.PutPoint("f", "pt", -3, 4);
        handle.PutRect("f", "r", 1, 2, 3, 4);
        handle.PutRGB("f", "c", 128, 0, 255);
        handle.PutVersion("f", "ver", 7, 0, 12);
        // A null text is stored as an empty value, giving the bare "n=" at the end.
        handle.PutStr("f", "n", nullptr);
    }
    EXPECT_EQ(readFile(path),
              "\r\n[f]\r\ni=-12\r\nu=65535\r\nd=1.5000000000000000\r\ns=0.25000000\r\n"
              "p=1.0000000000000000,-2.0000000000000000,0.5000000000000000\r\npt=-3,4\r\nr=1,2,3,4\r\n"
              "c=128,0,255\r\nver=7.0.12\r\nn=\r\n");
}

TEST_F(IniFileTest, NumbersReadBackAsTheyWereStored)
{
    const std::string path = file("numbers.ini");
    IniFile handle(path, true);
    // 1234.0625 is a whole number of sixteenths, so it survives the decimal text exactly and can
    // be compared with ==.
    handle.PutDFLOAT("n", "d", -1234.0625);
    handle.PutSFLOAT("n", "s", 0.1f);
    handle.PutDFLOAT3("n", "p", 0.1, 2e-9, -3);
    EXPECT_EQ(handle.GetDFLOAT("n", "d", 0), -1234.0625);
    EXPECT_FLOAT_EQ(handle.GetSFLOAT("n", "s", 0), 0.1f);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(handle.GetDFLOAT3("n", "p", &x, &y, &z));
    EXPECT_DOUBLE_EQ(x, 0.1);
    // Doubles are written with 16 decimals, so a tiny number loses its later digits: the rounding
    // error can reach 5e-17, just inside this tolerance.
    EXPECT_NEAR(y, 2e-9, 1e-16);
    EXPECT_EQ(z, -3);
}

TEST_F(IniFileTest, CompoundValuesNeedEveryPartAndLeaveOutputsOtherwise)
{
    struct Case {
        const char* text;
        bool read;
        short x, y;
    };
    const Case cases[] = {
        {"10,20", true, 10, 20},
        {"-5.9, 7.2", true, -5, 7},
        {"10", false, 99, 99},
        {"10,abc", false, 99, 99},
        {",", false, 99, 99},
    };
    for (const Case& c : cases) {
        IniFile handle(valueFile(c.text), false);
        // The 99s show that a failed read leaves both outputs alone, even for "10,abc", where the
        // first part was good.
        short x = 99, y = 99;
        EXPECT_EQ(handle.GetPoint("s", "v", &x, &y), c.read) << c.text;
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
    }
    // Further separators stay in the last part, where the evaluator reads
    // "," as the decimal point.
    IniFile three(valueFile("10,20,30"), false);
    // Only the first comma separates here. The second part is "20,30", which evaluates to 20.3 and
    // is cut to 20.
    short x = 0, y = 0;
    ASSERT_TRUE(three.GetPoint("s", "v", &x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    IniFile rect(valueFile("1,2,3"), false);
    short l = 0, t = 0, r = 0, b = 0;
    EXPECT_FALSE(rect.GetRect("s", "v", &l, &t, &r, &b));
    IniFile missing(valueFile("1,2,3"), false);
    EXPECT_FALSE(missing.GetRect("none", "v", &l, &t, &r, &b));
}

TEST_F(IniFileTest, ColoursReadAsFractionsOrBytesAndComeBackUnchanged)
{
    struct Case {
        unsigned char red, green, blue;
    };
    // Byte 1 is the delicate value: a bare "1" in the file means the fraction 1, which is 255. The
    // stored form of a byte 1 therefore has to differ from that to come back as 1.
    const Case cases[] = {{1, 1, 1}, {128, 0, 255}, {0, 1, 2}, {255, 254, 127}};
    const std::string path = file("colours.ini");
    IniFile handle(path, true);
    for (const Case& c : cases) {
        handle.PutRGB("c", "v", c.red, c.green, c.blue);
        unsigned char red = 0, green = 0, blue = 0;
        ASSERT_TRUE(handle.GetRGB("c", "v", &red, &green, &blue));
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(blue, c.blue);
    }
    // The counter is an int because an unsigned char is always below 256 and the loop would never
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        const auto value = static_cast<unsigned char>(byte);
        handle.PutRGB("c", "v", value, value, value);
        unsigned char red = 0, green = 0, blue = 0;
        ASSERT_TRUE(handle.GetRGB("c", "v", &red, &green, &blue));
        EXPECT_EQ(red, value);
    }
}

TEST_F(IniFileTest, ColourComponentsOutOfRangeAreLoggedAndClamped)
{
    testing_support::LogCapture log;
    // 0.5 is taken as a fraction, 300 lies above the byte range and becomes 1.0, and -1 becomes 0.
    // The read still succeeds; the log alone tells that two components were out of range.
    IniFile handle(valueFile("0.5,300,-1"), false);
    float red = 0, green = 0, blue = 0;
    ASSERT_TRUE(handle.GetRGB("s", "v", &red, &green, &blue));
    EXPECT_FLOAT_EQ(red, 0.5f);
    EXPECT_FLOAT_EQ(green, 1.0f);
    EXPECT_FLOAT_EQ(blue, 0.0f);
    EXPECT_TRUE(log.contains(":GetRGB:")) << log.all();
    // The message names the file without its folder, then the section and entry. This relies on
    // the value file being the first one made in this test.
    EXPECT_TRUE(log.contains("Error:IniFile:GetRGB:value0.ini:s:v/:Color component too big.")) << log.all();
    EXPECT_TRUE(log.contains("Color component < 0.")) << log.all();
    IniFile bytes(valueFile("255,51,1"), false);
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(bytes.GetRGB("s", "v", &r, &g, &b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 51);
    EXPECT_EQ(b, 255);  // a bare 1 is the fraction 1
}

TEST_F(IniFileTest, VersionsAreThreeDottedWholeNumbers)
{
    struct Case {
        const char* text;
        bool read;
        unsigned major, minor, increment;
    };
    // Each part is read in C notation, so "0x10" is 16 and "010" is octal 8, unlike the plain
    // integer getters. Anything beyond three unsigned parts, such as a trailing letter, a sign or
    // a fourth number, fails the whole read.
    const Case cases[] = {
        {"3.1.4", true, 3, 1, 4},     {"0x10.010.0", true, 16, 8, 0}, {"3.1", false, 0, 0, 0},
        {"3.1.4a", false, 0, 0, 0},   {"3.-1.4", false, 0, 0, 0},     {"3.1.4.5", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        IniFile handle(valueFile(c.text), false);
        unsigned major = 0, minor = 0, increment = 0;
        EXPECT_EQ(handle.GetVersion("s", "v", &major, &minor, &increment), c.read) << c.text;
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(increment, c.increment) << c.text;
    }
}

TEST_F(IniFileTest, SectionListsAndPurgesWork)
{
    const std::string path = file("lists.ini");
    writeFile(path, "top=1\r\n[A]\r\nx=1\r\n;c\r\ny=2\r\n[B]\r\nz=3\r\n");
    {
        IniFile handle(path, true);
        std::list<std::string> names;
        handle.GetSections(names);
        EXPECT_EQ(names, (std::list<std::string>{"A", "B"}));
        // The lookup ignores case, but names come back as the file spells them. The comment line
        // between x and y is not listed.
        handle.GetSectionLVals("a", names);
        EXPECT_EQ(names, (std::list<std::string>{"x", "y"}));
        // The list still holds x and y from the previous call; coming back empty shows that it is
        // replaced and not added to.
        handle.GetSectionLVals("none", names);
        EXPECT_TRUE(names.empty());
        handle.PurgeEntry("A", "X");
        handle.PurgeSection("b");
    }
    EXPECT_EQ(readFile(path), "top=1\r\n\r\n[A]\r\n;c\r\ny=2\r\n");
    {
        IniFile handle(path, true);
        handle.PurgeFile();
    }
    // Purging the file removes its sections, but lines ahead of the first section belong to none
    // and stay.
    EXPECT_EQ(readFile(path), "top=1\r\n");
}

TEST_F(IniFileTest, PurgingMarksTheFileChangedEvenWhenNothingWentAway)
{
    const std::string path = file("purge.ini");
    writeFile(path, "[s]\na=1\n");
    {
        IniFile handle(path, true);
        // No section is named "none", yet the copy now counts as changed. The file was not in the
        // writer's layout, so the write at closing shows as CR LF ends and a blank line.
        handle.PurgeEntry("none", "a");
    }
    EXPECT_EQ(readFile(path), "\r\n[s]\r\na=1\r\n");
}

TEST_F(IniFileTest, MergeAddsOnlyWhatThisFileLacks)
{
    const std::string ours = file("ours.ini");
    const std::string theirs = file("theirs.ini");
    writeFile(ours, "[Both]\r\na=ours\r\n");
    // "A" already exists as "a", so our value wins. The comment and the line ahead of the first
    // section are not carried over. A section that comes over whole gets an extra marking entry
    // first, spelled "importded" in the file.
    writeFile(theirs, "top=1\r\n[Both]\r\nA=theirs\r\n;c\r\nb=2\r\n[New]\r\nn=3\r\n");
    {
        IniFile target(ours, true);
        IniFile source(theirs, false);
        target.MergeWith(source);
    }
    EXPECT_EQ(readFile(ours), "\r\n[Both]\r\na=ours\r\nb=2\r\n\r\n[New]\r\nimportded=true\r\nn=3\r\n");
}

TEST_F(IniFileTest, MergeThatBringsNothingNewLeavesTheFileUntouched)
{
    const std::string ours = file("same.ini");
    const std::string theirs = file("installed.ini");
    // Written by hand, not in the writer's form: a write would show.
    writeFile(ours, "[Settings]\na=mine\nb=2\n[Alignment]\na=1,1\n");
    // Every name here exists in the other file once case is ignored, though the values differ, so
    // the merge has nothing to add and must not mark the target as changed.
    writeFile(theirs, "[Settings]\na=installed\n[alignment]\nA=2,1\n");
    struct stat before {};
    ::stat(ours.c_str(), &before);
    {
        IniFile target(ours, true);
        IniFile source(theirs, false);
        target.MergeWith(source);
    }
    struct stat after {};
    ::stat(ours.c_str(), &after);
    EXPECT_EQ(readFile(ours), "[Settings]\na=mine\nb=2\n[Alignment]\na=1,1\n");
    // Inode and modification time are compared besides the text, to catch a replacement or rewrite
    // that left the same bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

}  // namespace

TEST_F(IniFileTest, FileTheUserMadeReadOnlyIsLeftAloneAndReported)
{
    testing_support::LogCapture log;
    const std::string path = file("locked.ini");
    writeFile(path, "[s]\r\nv=1\r\n");
    // Replacing a file needs rights on its folder only, so mode 0444 would not by itself stop a
    // new file from being moved over this one. The writer has to respect the mode itself.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);
    {
        IniFile handle(path, true);
        handle.PutINT32("s", "v", 2);
    }
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(readFile(path), "[s]\r\nv=1\r\n");
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced by a new file";
    // The mask drops the file-type bits and leaves the permission bits to compare.
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_TRUE(log.contains("is read-only")) << log.all();
}

TEST_F(IniFileTest, SettingsThatAreNotARegularFileOrTooLargeAreRefusedUnread)
{
    const std::string fifo = file("pipe.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = file("large.ini");
    writeFile(large, "[s]\r\nv=1\r\n");
    // Truncating upward extends the file without writing its content, which makes it exactly one
    // byte larger than the reader accepts.
    ASSERT_EQ(::truncate(large.c_str(), Ini::Reader::kMaxFileSize + 1), 0);
    const std::string folder = file("folder.ini");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    struct Case {
        std::string path;
        const char* why;
    };
    // Reading /dev/zero never ends and opening a pipe waits for a writer:
    // either would hang here.
    const Case cases[] = {{"/dev/zero", "is not a regular file"},
                          {fifo, "is not a regular file"},
                          {folder, "is not a regular file"},
                          {large, "is larger than"}};
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        {
            // Opened writable and stored to, so that closing would want to write. A refused path
            // must be protected from that as well as from being read.
            IniFile handle(c.path, true);
            EXPECT_FALSE(handle.LookupSection("s")) << c.path;
            int line = -1;
            bool refused = false;
            // The reason is optional and passed as null here. Refused is true because nothing was
            // read, and line changes from -1 to 0 because no line is to blame.
            EXPECT_FALSE(handle.ReadCleanly(&line, nullptr, &refused)) << c.path;
            EXPECT_TRUE(refused) << c.path;
            EXPECT_EQ(line, 0) << c.path;
            handle.PutINT32("s", "v", 2);
        }
        EXPECT_TRUE(log.contains(c.why)) << c.path << ": " << log.all();
    }
    struct stat info {};
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    // A write would put a regular file in the pipe's place, so its type must be unchanged; the
    // large file is checked by its size.
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was not replaced";
    ASSERT_EQ(::stat(large.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, Ini::Reader::kMaxFileSize + 1);
}
