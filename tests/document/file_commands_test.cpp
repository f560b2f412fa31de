// The file commands over the program's own native writer and reader: a
// saved document opens again, and a cut-off copy is refused without
// changing anything.
#include "document/file_commands.h"

#include "entities/curves/point.h"
#include "file_commands_fixture.h"

namespace filecmd_testing {
namespace {

class FileCmdNative : public FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        POINT_InstallKind();
        // The real writer, reader and document streams.
        FILECMD_InstallDocumentIO();
    }
    static long liveCount()
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) ++n;
        return n;
    }
};

TEST_F(FileCmdNative, ASavedDocumentOpensAgainAndACutCopyIsRefused)
{
    ASSERT_EQ(undo->InitList("Points", 1), 1);
    for (int i = 0; i < 50; ++i) {
        Pt3D p(i, 2.0 * i, 0.5);
        auto* e = new PointClass(p);
        thelist->Insert(e);
        undo->RemoveEnt(e, 0);
    }
    undo->CloseList();
    script.saveAs = specFor("Points.ke");
    current()->FileSpec.neverSaved = 1;
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSaveAs), 1) << (script.notes.empty() ? "" : script.notes[0].first);
    const std::string whole = readBytes(pathOf("Points.ke"));
    ASSERT_GT(whole.size(), 50u);
    writeBytes(pathOf("Cut.ke"), whole.substr(0, whole.size() / 2));

    // A second window holds the cut copy's attempt: nothing may change.
    const short windows = gWinCount;
    FileNameSpec cut = specFor("Cut.ke");
    EXPECT_EQ(FILE_ReadExplicit(cut, kNativeBinaryType, kOpenMode), 0);
    EXPECT_EQ(gWinCount, windows);
    EXPECT_EQ(liveCount(), 50);
    EXPECT_EQ(current()->FileSpec.name, "Points.ke");

    FileNameSpec spec = specFor("Points.ke");
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    EXPECT_EQ(gWinCount, windows + 1) << "a document that holds entities opens in a new window";
    EXPECT_EQ(liveCount(), 50);
    EXPECT_EQ(thelist->GetLastData()->GetPts(0).y, 98.0);
}

}  // namespace
}  // namespace filecmd_testing
