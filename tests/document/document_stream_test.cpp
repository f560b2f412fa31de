// The document prologue: the magics, a transfer header, a leading kernel
// text dump, the header fields, the entity count, and the opener's refusals;
// golden files made by the writer, checked by hand.
#include <cstdlib>
#include <string>

#include "document_fixture.h"

using doc_testing::DocumentTest;

namespace {

class DocIOStreamTest : public DocumentTest {
protected:
    // Whether the file opens as a binary document.
    bool opens()
    {
        FileStream file = FILEIO_open_file(2, 20, m_path.c_str(), nullptr, true);
        if (file == nullptr) return false;
        FILEIO_close_file(file, 2);
        return true;
    }
};

TEST_F(DocIOStreamTest, BothMagicsOpenAndOnlyATransferHeaderOfExactly128BytesIsPassedOver)
{
    ASSERT_TRUE(save(2));
    const std::string doc = bytes();
    ASSERT_EQ(doc.substr(0, 8), "Modeling");
    struct Case {
        std::string bytes;
        bool opens;
    } cases[] = {
        {doc, true},
        {"BRNV-PRO" + doc.substr(8), true},
        {"BRNV-PRX" + doc.substr(8), false},
        {std::string(128, 'x') + doc, true},
        {std::string(127, 'x') + doc, false},
        {std::string(129, 'x') + doc, false},
        {"700 0 1 0\nbody $-1 #\nmore lines\nEnd-of-ACIS-ASCII-data\n" + doc, true},
        {"700 0 1\nbody\nEnd-of-ACIS-ASCII-data\n" + doc, false},
        {"-700 0 1 0\nbody\nEnd-of-ACIS-ASCII-data\n" + doc, false},
        {"700 0 1 0\nbody without its end marker\n" + doc, false},
        {"", false},
    };
    for (const Case& c : cases) {
        putBytes(c.bytes);
        EXPECT_EQ(opens(), c.opens) << c.bytes.substr(0, 24);
    }
    // A document behind a kernel dump reads whole.
    putBytes("700 0 1 0\nbody $-1 #\nEnd-of-ACIS-ASCII-data\n" + doc);
    EXPECT_TRUE(load(2)) << FILEIO_LastDocumentError();
}

TEST_F(DocIOStreamTest, TheHeaderCountsFourPerEntityRightAlignedInElevenCharacters)
{
    for (int i = 0; i < 10; ++i) addLine(i);
    ASSERT_TRUE(save(2));
    std::string doc = bytes();
    // Magic and sizes (15), version 8, level 10, reserved 24, date 32, platform 10.
    const size_t count = 15 + 8 + 10 + 24 + 32 + 10;
    EXPECT_EQ(doc.substr(count, 12), std::string("         40") + '\0');
    ASSERT_TRUE(save(1));
    doc = bytes();
    EXPECT_NE(doc.find("\nMacOS\n         40\n"), std::string::npos);
}

TEST_F(DocIOStreamTest, AVersionFieldWhoseSecondLetterIsNLeavesTheCallersVersion)
{
    ASSERT_TRUE(save(1));
    std::string doc = bytes();
    doc.replace(0, 4, "Unkn");
    putBytes(doc);
    double version = 1.5;
    FileStream file = FILEIO_open_file(1, 20, m_path.c_str(), &version, true);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(version, 1.5);
    EXPECT_STREQ(FILEIO_GetPlatform(), "MacOS");
    FILEIO_close_file(file, 1);
}

TEST_F(DocIOStreamTest, OtherModesAndKindsOpenNothingAndTouchNoFile)
{
    const std::string path = m_path + ".none";
    EXPECT_EQ(FILEIO_open_file(2, 19, path.c_str(), nullptr, true), nullptr);
    EXPECT_EQ(FILEIO_open_file(3, 21, path.c_str(), nullptr, true), nullptr);
    EXPECT_EQ(FILEIO_open_file(1, 22, path.c_str(), nullptr, true), nullptr);
    FILE* probe = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(probe, nullptr);
    if (probe != nullptr) std::fclose(probe);
}

TEST_F(DocIOStreamTest, AWriteThatCannotReachItsFileFailsTheSave)
{
    // A file in a folder that does not exist cannot even be opened.
    EXPECT_FALSE(save(2, kCurrentFlavour, "/nonexistent-folder/x.ke"));
    // A device that takes no bytes: the write fails when the stream closes.
    if (FILE* full = std::fopen("/dev/full", "wb")) {
        std::fclose(full);
        addLine(1);
        globals->errorCode = 0;
        FileStream file = FILEIO_OpenInMemory("/dev/full", true);
        EXPECT_EQ(file, nullptr) << "a device is refused for documents";
    }
}

// The empty document at the current flavour, made by our own writer and
// read through by hand: the header lines, the eight settings records, the
// empty entity block and its terminator, then the document sections.
TEST_F(DocIOStreamTest, TheEmptyDocumentMatchesItsGoldenFileInBothForms)
{
    struct Case {
        char kind;
        const char* file;
    } cases[] = {{1, "empty_text.ke"}, {2, "empty_binary.ke"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(save(c.kind));
        std::string made = bytes();
        // The date field is the one part that changes from save to save.
        const size_t date = c.kind == 1 ? made.find('\n', made.find('\n', made.find('\n') + 1) + 1) + 1 : 15 + 8 + 10 + 24;
        const size_t width = c.kind == 1 ? made.find('\n', date) - date : 24;
        made.replace(date, width, "Sun Dec 20 07:21:58 2026");
        const std::string golden = std::string(KESTRO_TEST_DATA) + "/document/" + c.file;
        if (std::getenv("KESTRO_WRITE_GOLDEN") != nullptr) putBytes(made, golden);
        EXPECT_EQ(made, bytes(golden)) << c.file;
        putBytes(bytes(golden));
        EXPECT_TRUE(load(c.kind)) << FILEIO_LastDocumentError();
    }
    // Checked by hand: the binary prologue and the first settings record.
    const std::string binary = bytes(std::string(KESTRO_TEST_DATA) + "/document/empty_binary.ke");
    ASSERT_GT(binary.size(), 111u);
    EXPECT_EQ(binary.substr(0, 15), std::string("Modeling\x01\x02\x04\x04\x08\x04\x04", 15));
    EXPECT_EQ(binary.substr(15, 5), std::string("8.77\0", 5));
    EXPECT_EQ(binary.substr(23, 7), std::string("Solids\0", 7));
    // Behind the 96-byte header: the background record's four zero bytes.
    EXPECT_EQ(binary.substr(111, 4), std::string(4, '\0'));
    const std::string text = bytes(std::string(KESTRO_TEST_DATA) + "/document/empty_text.ke");
    EXPECT_EQ(text.substr(0, 12), "8.77\nSolids\n");
    EXPECT_NE(text.find("# Background Color\n"), std::string::npos);
}

}  // namespace
