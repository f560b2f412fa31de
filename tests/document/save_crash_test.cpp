// Kills a program that saves a 100,000-entity document in a loop at random
// moments; the file at the path must always read back whole with the
// native reader, and hold at least the last save reported done, and the
// next start removes the temporary file the killed save left, and nothing
// it did not make. CI runs 10
// kills (KESTRO_SAVE_KILLS sets the number; 100 by hand).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "document_fixture.h"
#include "support/temp_home.h"

extern char** environ;

namespace {

// The document at `path` read back with the native reader: "" when it is
// whole (every point read, all of one generation), else what is wrong.
std::string checkDocument(const std::string& path, long entities, long* generation)
{
    thelist->FreeList(1);
    FileNameSpec spec(path);
    double version = 8.77;
    spec.stream = FILEIO_open_file(2, 20, path.c_str(), &version, true);
    if (spec.stream == nullptr) return "no document header";
    bool zoom = false;
    std::string why;
    if (!FILECMD_Hooks().readDocument(spec, 2, version, 101, 1, &zoom, &why)) return "not read " + why;
    if (thelist->Count() != entities) return "read " + std::to_string(thelist->Count()) + " entities";
    const double z = thelist->GetFirstData()->GetPts(0).z;
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next(), ++n) {
        const Pt3D p = el->Data()->GetPts(0);
        if (p.x != double(n) || p.y != 0.5 * double(n) || p.z != z) return "point " + std::to_string(n) + " differs";
    }
    *generation = static_cast<long>(z);
    return "";
}

// The native reader's world (the document tests' own), with the file
// commands' reader slot.
class FileCmdSaveCrash : public doc_testing::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        FILECMD_InstallDocumentIO();
    }
    void TearDown() override
    {
        thelist->FreeList(1);
        FILECMD_Hooks() = FileCommandHooks{};
        // The user folder of the test is gone with its environment.
        SYS_ResetFileState();
        FILE_ResetFolderState();
        DocumentTest::TearDown();
    }
};

TEST_F(FileCmdSaveCrash, KillingASaveAtAnyMomentLeavesTheLastWholeDocument)
{
    const int kills = std::getenv("KESTRO_SAVE_KILLS") ? std::atoi(std::getenv("KESTRO_SAVE_KILLS")) : 10;
    const long entities = 100000;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro-save-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Big.ke").string();
    // The user folder of the save loop and of the start after it, away from
    // the document's folder.
    testing_support::ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", folder.string() + ".home");
    SYS_ResetFileState();
    FILE_ResetFolderState();
    // Files the program did not make stay, however they are named.
    const std::string strangers[] = {".Other.ke.saving-q1w2e3", ".Big.ke.export-Z9y8x7", "notes.txt"};
    for (const std::string& name : strangers) std::ofstream(folder / name) << "not the program's\n";
    std::mt19937 random(20261227);
    // About two save cycles of 100,000 points.
    std::uniform_int_distribution<int> delay(0, 200);
    long lastGeneration = 0;
    int whole = 0;
    int leftBehind = 0;
    for (int k = 0; k < kills; ++k) {
        std::string program = KESTRO_SAVE_CRASH_LOOP;
        std::string count = std::to_string(entities);
        char* argv[] = {program.data(), const_cast<char*>(path.c_str()), count.data(), nullptr};
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid = 0;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        FILE* reports = ::fdopen(out[0], "r");
        ASSERT_NE(reports, nullptr);
        // The first save of this run is complete: from here on every
        // moment of the loop (writing, flushing, renaming) is a target.
        long reported = 0;
        char line[64];
        while (reported < 1 && std::fgets(line, sizeof line, reports) != nullptr) std::sscanf(line, "saved %ld", &reported);
        ASSERT_EQ(reported, 1) << "the save loop did not finish a save at kill " << k;
        // On a slow machine (a sanitizer build under load) one save takes
        // longer than the fixed range: the kills then spread over twice the
        // time the first save took, so that some still come after a second.
        const int firstSave = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - started)
                                      .count());
        const int wait = firstSave > 100 ? std::uniform_int_distribution<int>(0, 2 * firstSave)(random) : delay(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (std::fgets(line, sizeof line, reports) != nullptr) std::sscanf(line, "saved %ld", &reported);
        std::fclose(reports);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself at kill " << k;
        long generation = 0;
        const std::string wrong = checkDocument(path, entities, &generation);
        ASSERT_EQ(wrong, "") << "damaged document after kill " << k;
        // A save reported done is in the file (or a later one is).
        EXPECT_GE(generation, reported) << "a finished save was lost at kill " << k;
        if (generation > 1) ++whole;
        lastGeneration = std::max(lastGeneration, generation);
        // The next start removes what the killed save left beside the
        // document, and only that.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind(".Big.ke.saving-", 0) == 0) ++leftBehind;
        FILE_RemoveSavesOfEndedRuns();
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const bool stranger = std::find(std::begin(strangers), std::end(strangers), name) != std::end(strangers);
            EXPECT_TRUE(entry.path() == path || stranger) << name << " is left after kill " << k << " and a start";
        }
        for (const std::string& name : strangers)
            EXPECT_TRUE(std::filesystem::exists(folder / name)) << name << " was removed after kill " << k;
        EXPECT_TRUE(std::filesystem::is_empty(folder.string() + ".home/kestro/saving"))
            << "the notes of ended saves stay after kill " << k;
    }
    EXPECT_GT(whole, 0) << "no kill came after a second save";
    // Most kills come while a save is being written.
    EXPECT_GT(leftBehind, 0) << "no kill left a temporary file for the start to remove";
    RecordProperty("kills_that_left_a_temporary", leftBehind);
    RecordProperty("kills_after_a_second_save", whole);
    RecordProperty("last_generation", static_cast<int>(lastGeneration));
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(folder.string() + ".home");
}

}  // namespace
