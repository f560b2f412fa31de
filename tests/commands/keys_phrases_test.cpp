// Spoken phrases matched to the shortcut store's commands, with and without
// a phrase table.
#include "keys_fixture.h"

#include <cstdio>
#include <fstream>

#include "base/app_folders.h"

using namespace keys_testing;

namespace {

class KeysPhraseTest : public KeysStoreTest {
protected:
    void SetUp() override
    {
        KeysStoreTest::SetUp();
        kb = new KBClass();
        menuBar = new qozMenuBar(1);
        menuBar->SetMenuBar(1);
        add(1, "View:Zoom In");
        add(2, "View:Zoom Window");
        add(3, "Layout:Inc Layer");
        std::remove(FILE_BuildTempFile("speech.txt").c_str());
    }
    void add(short item, const char* name) { KB_SetCommand(132, item, 0, 0, 0, name, name, "", true); }
    // The item of the command that a phrase ran; 0 for none.
    unsigned ran(const char* phrase)
    {
        gKeys.switched.clear();
        const short result = KB_PhraseToCommand(phrase);
        EXPECT_EQ(result != 0, !gKeys.switched.empty()) << phrase;
        return gKeys.switched.empty() ? 0 : gKeys.switched.back().second;
    }
    void table(const char* text)
    {
        std::ofstream(FILE_BuildTempFile("speech.txt")) << text;
        char(*phrases)[80] = nullptr;
        short count = -1;
        EXPECT_EQ(KB_ReadSpeechPhrases(&phrases, &count), 1);
    }
};

} // namespace

TEST_F(KeysPhraseTest, WordsAreCountedInDisplayNamesWithCaseAndTiesGoEarlier)
{
    // "Zoom" occurs in two names, "Window" only in the later: both words win.
    EXPECT_EQ(ran("Zoom Window"), 2u);
    EXPECT_EQ(ran("Zoom"), 1u);
    EXPECT_EQ(ran("zoom window"), 0u);
    EXPECT_EQ(ran("  :  "), 0u);
    EXPECT_EQ(ran("Nothing"), 0u);
}

TEST_F(KeysPhraseTest, APhraseTableReplacesPhrasesOfTwoOrMoreCharacters)
{
    table("// a comment: Zoom\nbigger:Zoom In\nlayer up:Inc Layer\nsmall:x\n");
    EXPECT_EQ(ran("make it bigger"), 1u);
    EXPECT_EQ(ran("layer up please"), 3u);
    // A one-character replacement is not used: the spoken words are matched.
    EXPECT_EQ(ran("small Window"), 2u);
}

TEST_F(KeysPhraseTest, AFreedSlotsOldNameNeverMatches)
{
    add(4, "Render:Raytrace Shadows");
    KB_SetFactoryTableFile("/nonexistent/table"); // no fixed commands, no palettes
    KB_FactorySettings(1);                        // the table is rebuilt: these four are gone
    EXPECT_EQ(kb->count, 0);
    EXPECT_EQ(slotOf("Render:Raytrace Shadows"), -1);
    EXPECT_EQ(ran("Raytrace Shadows"), 0u);
    EXPECT_STREQ(kb->table[3].name, "");
}
