// The note tool through scripted clicks, and a WAV note played on SDL's
// dummy audio driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "annotation/sound.h"
#include "base/file_name_spec.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "document/file_commands.h"
#include "document/open.h"
#include "document/undo.h"
#include "host/sound_output.h"
#include "input/pump_fixture.h"
#include "platform/sound_files.h"
#include "support/temp_home.h"
#include "tools/annotation/sound_tool.h"
#include "tools/annotation/tools_annotation_install.h"
#include "tools/entities/modify_tool.h"
#include "tools/entities/selection_menus.h"

namespace {

class SoundToolTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        UNDO_InstallHooks();
    }
    void TearDown() override
    {
        undoList.Clear();
        undo = nullptr;
        PumpTest::TearDown();
    }
    long notes() const
    {
        long n = 0;
        for (EntListElement* el = doc.entities->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_SOUND) ++n;
        return n;
    }
    UndoList undoList;
};

TEST_F(SoundToolTest, TheRecordedSoundOptionTakesItsClickAndCreatesNothing)
{
    click(100, 100);
    SOUND_uio(SOUND_ToolRecorded, nullptr);
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(SoundToolTest, SoundFileAndMovieNotesAreOneUndoCommandEach)
{
    struct Case {
        short kind;
        unsigned char subKind;
    } cases[] = {{SOUND_ToolSoundFile, SOUND_KindFile}, {SOUND_ToolMovie, SOUND_KindMovie}};
    long made = 0;
    for (const Case& c : cases) {
        script.clear();
        NewOption = 0;
        click(120, 80);
        FileNameSpec file;
        file.name = "note.wav";
        file.path = "/tmp/";
        const long before = undoList.UndoCount();
        SOUND_uio(c.kind, &file);
        ASSERT_EQ(notes(), ++made) << c.kind;
        EXPECT_EQ(undoList.UndoCount(), before + 1) << c.kind;
        auto* note = static_cast<SoundClass*>(doc.entities->GetLastData());
        EXPECT_EQ(note->m_flags.subType, c.subKind);
        EXPECT_EQ(note->Data().file.name, "note.wav");
    }
}

TEST_F(SoundToolTest, OpeningASoundFilePlacesANoteOfIt)
{
    // The program's wiring, put back afterwards.
    const FileCommandHooks savedFiles = FILECMD_Hooks();
    const PromptHooks savedPrompt = PROMPT_Hooks();
    const SelectionMenuHooks savedMenus = SELMENU_Hooks();
    const MenuBarUpcalls savedBar = MBAR_Upcalls();
    const EntHooks savedEnt = ENT_Hooks();
    const ModifyToolHooks savedModify = MODIFY_Hooks();
    TEXTTOOLS_InstallHooks();
    click(140, 90);
    FileNameSpec file("/tmp/greeting.wav");
    EXPECT_EQ(FILE_ReadExplicit(file, 9, 0), 1);
    ASSERT_EQ(notes(), 1);
    auto* note = static_cast<SoundClass*>(doc.entities->GetLastData());
    EXPECT_EQ(note->m_flags.subType, SOUND_KindFile);
    EXPECT_EQ(note->Data().file.name, "greeting.wav");
    EXPECT_EQ(undoList.UndoCount(), 1);
    FILECMD_Hooks() = savedFiles;
    PROMPT_Hooks() = savedPrompt;
    SELMENU_Hooks() = savedMenus;
    MBAR_Upcalls() = savedBar;
    ENT_Hooks() = savedEnt;
    MODIFY_Hooks() = savedModify;
    SOUND_Hooks() = SoundHooks{};
    POPUP_SetBuilder("TEXT", nullptr, nullptr);
}

TEST_F(SoundToolTest, AMovieNoteWithoutAFileCreatesNothing)
{
    click(100, 100);
    SOUND_uio(SOUND_ToolMovie, nullptr);
    EXPECT_EQ(notes(), 0);
}

// A WAV file of n silent 16-bit mono samples at 8000 Hz.
void writeWav(const std::string& path, uint32_t n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto u32 = [f](uint32_t v) { for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f); };
    auto u16 = [f](uint16_t v) { std::fputc(v & 0xFF, f); std::fputc(v >> 8, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + n * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(0);
    std::fclose(f);
}

TEST_F(SoundToolTest, PlayingAWavNoteQueuesItsSamplesOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempHome home;
    const std::string path = home.file("tone.wav");
    writeWav(path, 800);
    SOUND_Hooks().playSoundFile = SYS_PlaySoundFile;
    FileNameSpec file(path);
    SoundClass note(&file);
    note.m_flags.SetSubType(SOUND_KindFile);
    const uint64_t before = host::soundBytesQueued();
    note.SoundPlay();
    EXPECT_EQ(host::soundBytesQueued() - before, 1600u);
    EXPECT_EQ(host::soundDeviceFailures(), 0);
    host::closeSound();
    SOUND_Hooks() = SoundHooks{};
}

TEST_F(SoundToolTest, StoredSoundDataIsNotPlayed)
{
    static int played = 0;
    played = 0;
    SOUND_Hooks().playSoundFile = [](const char*) { ++played; return true; };
    const unsigned char bytes[4] = {1, 2, 3, 4};
    SoundClass note(bytes, 4);
    note.m_flags.SetSubType(SOUND_KindRecorded);
    note.SoundPlay();
    EXPECT_EQ(played, 0);
    SOUND_Hooks() = SoundHooks{};
}

} // namespace
