// The note tool through scripted clicks, and sound file notes played on
// SDL's dummy audio driver or without any device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "annotation/sound.h"
#include "base/file_name_spec.h"
#include "base/log.h"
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

// Scripts clicks into the note tool and checks the sound entities and undo commands that come out,
// then plays notes and compares the bytes queued, the log lines and the hook calls. Input is
// queued first, because the tool takes its point from the script while it runs. Playback goes
// through SOUND_Hooks().playSoundFile, except where the test without a device calls
// SYS_PlaySoundFile itself. The hooks are state of the whole process, so a test that sets them
// resets them at its end.
void writeWav(const std::string& path, uint32_t n);

class SoundToolTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        // The list is attached before the drawing is made current, so that makeCurrent already
        // finds it there.
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        UNDO_InstallHooks();
    }
    void TearDown() override
    {
        // The records are dropped while the document they refer to still exists. The global
        // pointer is cleared because the list is a member and dies with the fixture.
        undoList.Clear();
        undo = nullptr;
        PumpTest::TearDown();
    }
    // Counts by entity type alone: the deleted flag is not looked at, so a note flagged as deleted
    // but still in the list would be counted.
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
        // Each round starts with an empty script and a cleared option flag, so that nothing left
        // by the first round reaches the second.
        script.clear();
        NewOption = 0;
        click(120, 80);
        FileNameSpec file;
        file.name = "note.wav";
        file.path = "/tmp/";
        const long before = undoList.UndoCount();
        SOUND_uio(c.kind, &file);
        // Notes of earlier rounds stay in the document, so the expected total runs 1, 2. It must
        // hold before the last entity is cast to a note below.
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
    // Installing changes hooks that later tests share, so the copies above have to be taken first.
    TEXTTOOLS_InstallHooks();
    testing_support::TempHome home;
    writeWav(home.file("Greeting.WAV"), 10);
    // By the file type the caller names, and by the name's extension when
    // a file is opened from the command line (as File > Open does).
    const std::function<short()> opens[] = {
        [] {
            FileNameSpec file("/tmp/greeting.wav");
            return FILE_ReadExplicit(file, 9, 0);
        },
        [&home] { return FILE_LoadCmdLineFile(home.path(), "Greeting.WAV", 0); },
    };
    // The first way names a path that nothing here creates; the second opens the file written
    // above, whose extension is in capitals.
    for (const auto& open : opens) {
        click(140, 90);
        const long before = notes(), commands = undoList.UndoCount();
        EXPECT_EQ(open(), 1);
        ASSERT_EQ(notes(), before + 1);
        auto* note = static_cast<SoundClass*>(doc.entities->GetLastData());
        EXPECT_EQ(note->m_flags.subType, SOUND_KindFile);
        // Leaving out the first letter lets one check fit both "greeting.wav" and "Greeting.WAV".
        EXPECT_NE(note->Data().file.name.find("reeting."), std::string::npos) << note->Data().file.name;
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
    }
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
    // Low byte first, as RIFF wants: 1600, which is 0x640, is written 40 06 00 00.
    auto u32 = [f](uint32_t v) { for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f); };
    auto u16 = [f](uint16_t v) { std::fputc(v & 0xFF, f); std::fputc(v >> 8, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The size of what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header, and the samples. With n = 800 that is 36 + 1600 = 1636.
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

// A Sun audio file of n silent frames of 16-bit big-endian samples.
void writeSunAudio(const std::string& path, uint32_t frames, uint32_t rate, uint32_t channels)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto u32 = [f](uint32_t v) { for (int i = 3; i >= 0; --i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f); };
    std::fwrite(".snd", 1, 4, f);
    // The offset of the samples: six header words of 4 bytes.
    u32(24);
    u32(frames * channels * 2);
    u32(3);
    u32(rate);
    u32(channels);
    // One sample is two bytes, a zero and then i % 7, so 500 frames of 2 channels give 1000
    // samples and 2000 bytes.
    for (uint32_t i = 0; i < frames * channels; ++i) std::fputc(0, f), std::fputc(i % 7, f);
    std::fclose(f);
}

// Lines of the log file that contain the text.
int linesWith(const std::string& path, const std::string& text)
{
    std::ifstream in(path);
    int n = 0;
    // A line counts once however often it holds the text, and a file that can't be opened gives 0.
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
}

TEST_F(SoundToolTest, SoundFileNotesQueueTheirDecodedSamplesOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempHome home;
    auto* target = new Log::Target(new Log::FileAppender(home.file("app.log"), Log::Level::Info), new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(target);
    writeWav(home.file("tone.wav"), 800);
    writeSunAudio(home.file("tone.au"), 500, 22050, 2);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the note is played.
    std::ofstream(home.file("noise.snd")) << "neither a WAV file nor any format a decoder knows";
    struct Case {
        const char* file;
        uint64_t bytes;
    } cases[] = {
        {"tone.wav", 1600},
        {"tone.au", 500 * 2 * 2},
        {"noise.snd", 0},
    };
    SOUND_Hooks().playSoundFile = SYS_PlaySoundFile;
    for (const Case& c : cases) {
        FileNameSpec file(home.file(c.file));
        SoundClass note(&file);
        note.m_flags.SetSubType(SOUND_KindFile);
        // The counter runs on from file to file, so each note is judged by the difference: 800
        // samples of 2 bytes make 1600.
        const uint64_t before = host::soundBytesQueued();
        note.SoundPlay();
        EXPECT_EQ(host::soundBytesQueued() - before, c.bytes) << c.file;
    }
    EXPECT_EQ(host::soundDeviceFailures(), 0);
    Log::LogManager::GetInstance().RemoveTarget(target);
    EXPECT_EQ(linesWith(home.file("app.log"), "Sound file not read"), 1) << "the unreadable file is named once";
    host::closeSound();
    SOUND_Hooks() = SoundHooks{};
}

TEST_F(SoundToolTest, WithoutASoundDeviceOneLineIsLoggedAndNothingPlayed)
{
    // In a process of its own: a failed device stays failed for the run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parent sees only the exit code and the error stream, so the child prints its results
    // there. The second call runs only when the first returns false, and failures=1 with logged=1
    // then shows that it neither counted another failure nor logged again.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            {
                // Its folder goes before the child ends.
                testing_support::TempHome home;
                const std::string log = home.file("app.log");
                auto* target = new Log::Target(new Log::FileAppender(log, Log::Level::Info), new Log::LogLayout);
                Log::LogManager::GetInstance().AddTarget(target);
                writeWav(home.file("tone.wav"), 800);
                const bool played = SYS_PlaySoundFile(home.file("tone.wav").c_str()) ||
                                    SYS_PlaySoundFile(home.file("tone.wav").c_str());
                Log::LogManager::GetInstance().RemoveTarget(target);
                std::fprintf(stderr, "played=%d queued=%llu failures=%d logged=%d\n", played ? 1 : 0,
                             static_cast<unsigned long long>(host::soundBytesQueued()), host::soundDeviceFailures(),
                             linesWith(log, "No sound output"));
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "played=0 queued=0 failures=1 logged=1");
}

TEST_F(SoundToolTest, StoredSoundDataIsNotPlayed)
{
    static int played = 0;
    // The initialiser runs once in a process, so the count is set back for a repeated run.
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
