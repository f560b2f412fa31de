// The filter base: its texts, the default import and export through the
// type-driven reader and writer, and the line-end rewrite.
#include "exchange/file_filter.h"

#include <sys/stat.h>

#include <cstring>

#include "entities/core/links.h"
#include "exchange_fixture.h"

using namespace exchange_testing;

namespace {

// These tests drive qozFileFilterC directly, without the dialog. Import and Export are checked
// through the recording reader and writer registered for the filter's type, which note the mode,
// path and selection they meet; PostAscii is checked on real files by comparing bytes. A type has
// to be registered before the filter imports or exports, and the fixture takes the registration
// away again afterwards.
class FileFilterTest : public ExchangeTest {};

TEST_F(FileFilterTest, TagLinesAndExtensionsAreCutToTheirBuffersAndNullIsEmpty)
{
    const std::string forty(40, 't');
    const std::string twenty(20, 'p');
    struct Case {
        const char* tag;
        const char* postFix;
        std::string wantTag;
        std::string wantPostFix;
    } cases[] = {
        {forty.c_str(), twenty.c_str(), std::string(32, 't'), std::string(16, 'p')},
        {nullptr, nullptr, "", ""},
        {"*.FAC", "fac", "*.FAC", "fac"},
    };
    for (const Case& c : cases) {
        qozFileFilterC f(nullptr, 7, c.tag, c.postFix, 1, 1, 1);
        EXPECT_EQ(std::string(f.TagLine()), c.wantTag);
        EXPECT_EQ(std::strlen(f.TagLine()), c.wantTag.size());
        EXPECT_EQ(std::string(f.PostFix()), c.wantPostFix);
    }
}

TEST_F(FileFilterTest, ANewTagLineMovesTheSettingsToItsSection)
{
    qozFileFilterC f(nullptr, 7, "*.FAC", "fac", 1, 1, 1);
    f.SetTagLine(std::string(40, 'n').c_str());
    // The section follows the tag line as cut, not as given: 40 characters in, 32 in the section
    // name. A null tag line gives an empty section.
    EXPECT_EQ(std::string(f.SettingsSection()), std::string(32, 'n'));
    f.SetTagLine(nullptr);
    EXPECT_EQ(std::string(f.SettingsSection()), "");
    f.SetPostFix(nullptr);
    EXPECT_EQ(std::string(f.PostFix()), "");
}

TEST_F(FileFilterTest, PostAsciiGivesEveryLineTheChosenEnd)
{
    // A lone CR, a lone LF and a CR LF pair each count as one line end, so "a\r\r\nb" has an empty
    // line in the middle. A last line without an end gets one, but an empty file stays empty and
    // gains no line.
    struct Case {
        std::string in;
        const char* eol;
        short type;
        std::string want;
    } cases[] = {
        {"a\rb\nc\r\nd", "\r\n", 3, "a\r\nb\r\nc\r\nd\r\n"},
        {"a\rb\nc\r\nd", "\n", 3, "a\nb\nc\nd\n"},
        {"a\rb\nc\r\nd\n", "\r", 3, "a\rb\rc\rd\r"},
        {"x", "\n", 3, "x\n"},
        {"", "\n", 3, ""},
        {"a\r\r\nb", "\n", 3, "a\n\nb\n"},
        // IGES files lose their empty lines; the others keep them.
        {"a\n\n\r\nb\n", "\r\n", 6, "a\r\nb\r\n"},
        {"a\n\n\r\nb\n", "\r\n", 3, "a\r\n\r\n\r\nb\r\n"},
    };
    // A file beside it named as the old companion file was is not touched.
    filecmd_testing::writeBytes(pathOf("out.txtB"), "someone else's");
    for (const Case& c : cases) {
        const std::string path = pathOf("out.txt");
        filecmd_testing::writeBytes(path, c.in);
        // The type given here decides about empty lines: the same four lines come out as two for
        // type 6 and as four for type 3.
        qozFileFilterC f(nullptr, c.type, "*.X", "x", 0, 1, 1);
        EXPECT_EQ(f.PostAscii(path.c_str(), c.eol, 0), 1);
        EXPECT_EQ(filecmd_testing::readBytes(path), c.want) << "from " << c.in;
    }
    // The rewrite leaves no file of its own behind.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"out.txt", "out.txtB"}));
    EXPECT_EQ(filecmd_testing::readBytes(pathOf("out.txtB")), "someone else's");
}

TEST_F(FileFilterTest, PostAsciiCarriesLongLinesWholeAndLineEndsSplitBetweenBlocks)
{
    const std::string longLine(100000, 'x');
    // The string is exactly 1 MiB with the CR as its last byte, so the pair falls on either side
    // of the 1 MiB mark. Taken as two separate ends it would yield an extra empty line.
    std::string split(size_t(1) << 20, 'y');
    split[split.size() - 1] = '\r'; // its LF opens the next block
    split += "\nz";
    struct Case {
        std::string in;
        std::string want;
    } cases[] = {
        {longLine + "\nend", longLine + "\r\nend\r\n"},
        {split, split.substr(0, split.size() - 3) + "\r\nz\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = pathOf("long.txt");
        filecmd_testing::writeBytes(path, c.in);
        qozFileFilterC f(nullptr, 3, "*.X", "x", 0, 1, 1);
        ASSERT_EQ(f.PostAscii(path.c_str(), "\r\n", 0), 1);
        // A plain truth check keeps a failure from printing texts of up to a megabyte.
        EXPECT_TRUE(filecmd_testing::readBytes(path) == c.want) << "a line was cut or a line end added";
    }
}

TEST_F(FileFilterTest, PostAsciiLeavesAFileItCannotRewriteAsItWas)
{
    qozFileFilterC f(nullptr, 3, "*.X", "x", 0, 1, 1);
    // A missing file and a null path are both reported as 0.
    EXPECT_EQ(f.PostAscii(pathOf("missing.txt").c_str(), "\n", 0), 0);
    EXPECT_EQ(f.PostAscii(nullptr, "\n", 0), 0);
    // A folder where nothing can be made: the file stays untouched.
    EXPECT_EQ(f.PostAscii("/proc/self/status", "\n", 0), 0);
    // Root may write into a folder whatever its mode, so the locked folder would not be locked for
    // it and the case is skipped.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(folder / "locked");
        // The file has to be written before the folder loses its write permission. The permission
        // is given back at the end, since without it the file inside could not be deleted.
        filecmd_testing::writeBytes(pathOf("locked/old.txt"), "a\nb");
        ::chmod((folder / "locked").c_str(), 0555);
        EXPECT_EQ(f.PostAscii(pathOf("locked/old.txt").c_str(), "\r\n", 0), 0);
        EXPECT_EQ(filecmd_testing::readBytes(pathOf("locked/old.txt")), "a\nb");
        ::chmod((folder / "locked").c_str(), 0755);
    }
}

TEST_F(FileFilterTest, BaseImportReadsWithTheModeOfTheOptionFlag)
{
    useType(7);
    qozFileFilterC f(nullptr, 7, "*.FAC", "fac", 1, 1, 1);
    filecmd_testing::writeBytes(pathOf("in.fac"), "x");
    FileNameSpec given = specFor("in.fac");
    // A null file makes Import ask the open dialog, which the fixture answers from script.saveAs;
    // an empty name there counts as cancel. The mode 0 of the last row is not compared, because no
    // read may happen.
    struct Case {
        short flag;
        FileNameSpec* file;
        std::string chosen; // the open dialog's answer, "" to cancel
        short want;
        short mode;
    } cases[] = {
        {0, &given, "", 1, kOpenMode},
        {1, &given, "", 1, kInsertMode},
        {1, nullptr, "in.fac", 1, kInsertMode},
        {1, nullptr, "", 0, 0},
    };
    for (const Case& c : cases) {
        record.modes.clear();
        script.saveAs = c.chosen.empty() ? FileNameSpec() : specFor(c.chosen);
        f.optionFlag = c.flag;
        EXPECT_EQ(f.Import(c.file), c.want);
        if (c.want != 0) {
            // Comparing the whole vector also proves that the reader ran once only.
            EXPECT_EQ(record.modes, std::vector<short>{c.mode});
        } else {
            EXPECT_TRUE(record.modes.empty());
        }
    }
}

TEST_F(FileFilterTest, BaseExportWritesEverythingOrTheSelectionWithTheLinkedDecals)
{
    useType(7);
    EntData* surface = add(ENT_FREEFORM_SURFACE, "S", true);
    EntData* decal = add(ENT_RENDER_DECAL, nullptr, false);
    // An unselected bystander without a link: were it drawn into the selection, the writer would
    // count three entities instead of two.
    add(ENT_POINT, nullptr, false);
    // The link makes the decal the surface's child, and through it the export finds what must go
    // along with the selected surface.
    LINK_AddPCLink(surface, decal, LINK_RENDER_DECAL, 0, 3);
    qozFileFilterC f(nullptr, 7, "*.FAC", "fac", 1, 1, 1);
    struct Case {
        short flag;
        short mode;
    } cases[] = {{0, -1}, {1, kWriteSelection}};
    for (const Case& c : cases) {
        // The fixture's pointer refers to this member, so assigning a new value resets the record
        // without detaching the recording writer.
        record = Record();
        f.optionFlag = c.flag;
        FileNameSpec out = specFor("out.fac");
        EXPECT_EQ(f.Export(out), 1);
        EXPECT_EQ(record.modes, std::vector<short>{c.mode});
        // The decal went out with its surface and left the selection again.
        EXPECT_EQ(record.selectedAtWrite, std::vector<int>{2});
        EXPECT_EQ(decal->m_flags.selected, 0);
        EXPECT_EQ(surface->m_flags.selected, 1);
        EXPECT_EQ(filecmd_testing::readBytes(pathOf("out.fac")), record.bytes);
    }
    // A decal the user had selected stays selected.
    decal->m_flags.SetSelected(1);
    FileNameSpec out = specFor("out.fac");
    EXPECT_EQ(f.Export(out), 1);
    // Export may deselect only what it selected itself; clearing every linked decal would lose the
    // user's own choice.
    EXPECT_EQ(decal->m_flags.selected, 1);
}

TEST_F(FileFilterTest, AFailedTypedWriteLeavesTheOldFileAndNoStrayFile)
{
    useType(7);
    filecmd_testing::writeBytes(pathOf("old.fac"), "the old file");
    // The recording writer now returns 0 before it writes a byte, so any extra file in the folder
    // would be one the filter made.
    record.fail = true;
    qozFileFilterC f(nullptr, 7, "*.FAC", "fac", 1, 1, 1);
    FileNameSpec out = specFor("old.fac");
    EXPECT_EQ(f.Export(out), 0);
    EXPECT_EQ(filecmd_testing::readBytes(pathOf("old.fac")), "the old file");
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"old.fac"});
    // The failure is told to the user once, not by several notes in a row.
    EXPECT_EQ(script.notes.size(), 1u);
}

}  // namespace
