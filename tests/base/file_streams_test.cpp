// Opening files through the document layer and memory blocks to and from
// streams.
#include "base/file_streams.h"

#include "support/home_fixture.h"

#include <cstring>

namespace {

std::string gOpened;

// Notes what the document layer passed in, then opens the file itself. The two char arguments come
// out as numbers, so kind 2 and direction 20 give ":2:20".
FileStream openPlain(char kind, char direction, const char* path, double*, bool)
{
    gOpened = std::string(path) + ":" + std::to_string(kind) + ":" + std::to_string(direction);
    return std::fopen(path, "rb");
}

}  // namespace

class FileStreams : public HomeFixture {
protected:
    void TearDown() override
    {
        // The opener is global; left in place it would serve later tests too.
        FILEIO_SetDocumentOpener(nullptr);
        HomeFixture::TearDown();
    }
};

TEST_F(FileStreams, SpecificationOpensAsANativeBinaryDocument)
{
    writeFile(root + "part.ke", "data");
    FILEIO_SetDocumentOpener(openPlain);
    FileNameSpec spec(root + "part.ke");
    ASSERT_TRUE(SYS_FSPOpen(&spec));
    EXPECT_EQ(gOpened, root + "part.ke:2:20");
    // SYS_FSPOpen leaves the open stream in the specification, and the caller has to close it.
    FILEIO_close_file(spec.stream, 4);
    EXPECT_FALSE(SYS_FSPOpen(nullptr));
    FileNameSpec missing(root + "none.ke");
    EXPECT_FALSE(SYS_FSPOpen(&missing));
}

TEST_F(FileStreams, BlocksGoToAStreamAndComeBack)
{
    const std::string path = root + "block.bin";
    MemHandle out = SYS_CreateLockedHandle(6, 0);
    ASSERT_NE(out, nullptr);
    std::memcpy(SYS_GetPtrFromHandle(out), "abcdef", 6);
    FileStream writer = FILEIO_open_file(4, 21, path.c_str(), nullptr, false);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(SYS_WriteHandle(writer, out, 6), 1);
    EXPECT_EQ(SYS_WriteHandle(writer, out, 7), 0) << "more than the block holds";
    FILEIO_close_file(writer, 4);
    SYS_FreeLockedHandle(out);

    FileStream reader = FILEIO_open_file(4, 20, path.c_str(), nullptr, false);
    ASSERT_NE(reader, nullptr);
    MemHandle in = nullptr;
    // The call makes the block and hands it to the caller, who frees it. Four of the six bytes are
    // taken, which leaves "ef" for the next read.
    ASSERT_EQ(SYS_ReadHandle(reader, &in, 4), 1);
    EXPECT_EQ(std::string(static_cast<const char*>(SYS_GetPtrFromHandle(in)), 4), "abcd");
    SYS_FreeLockedHandle(in);
    MemHandle tooMuch = nullptr;
    // A short read fails as a whole and leaves the handle null, so there is nothing to free.
    EXPECT_EQ(SYS_ReadHandle(reader, &tooMuch, 10), 0) << "the stream holds only two more bytes";
    EXPECT_EQ(tooMuch, nullptr);
    FILEIO_close_file(reader, 4);
}
