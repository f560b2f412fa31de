// Kills a program that saves a 100,000-entity document in a loop at random
// moments; the file at the path must always be a whole document. CI runs
// 10 kills (KESTRO_SAVE_KILLS sets the number; 100 by hand).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace {

// "" for a whole document, else what is wrong with it.
std::string checkDocument(const std::string& path, long entities, long* generation)
{
    std::ifstream in(path);
    std::string word;
    long gen = -1;
    if (!(in >> word >> gen) || word != "KESTRO-CRASH") return "no header";
    std::string line;
    std::getline(in, line);
    long n = 0;
    while (std::getline(in, line)) {
        if (line.rfind("END ", 0) == 0) {
            if (std::atol(line.c_str() + 4) != entities || n != entities) return "wrong count";
            *generation = gen;
            return "";
        }
        long index = -1, g = -1;
        if (std::sscanf(line.c_str(), "E %ld %ld", &index, &g) != 2 || index != n || g != gen)
            return "bad line " + std::to_string(n);
        ++n;
    }
    return "cut short after " + std::to_string(n) + " lines";
}

TEST(FileCmdSaveCrash, KillingASaveAtAnyMomentLeavesTheLastWholeDocument)
{
    const int kills = std::getenv("KESTRO_SAVE_KILLS") ? std::atoi(std::getenv("KESTRO_SAVE_KILLS")) : 10;
    const long entities = 100000;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro-save-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Big.ke").string();
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delay(5, 400);
    long lastGeneration = 0;
    int whole = 0;
    for (int k = 0; k < kills; ++k) {
        std::string program = KESTRO_SAVE_CRASH_LOOP;
        std::string count = std::to_string(entities);
        char* argv[] = {program.data(), const_cast<char*>(path.c_str()), count.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself at kill " << k;
        if (!std::filesystem::exists(path)) {
            EXPECT_EQ(whole, 0) << "the document vanished at kill " << k;
            continue;
        }
        long generation = 0;
        const std::string wrong = checkDocument(path, entities, &generation);
        ASSERT_EQ(wrong, "") << "damaged document after kill " << k;
        ++whole;
        lastGeneration = generation;
        // Temporary files of killed saves are left behind; they never take
        // the document's name.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path() != path) std::filesystem::remove(entry.path());
    }
    EXPECT_GT(whole, 0) << "no save finished before any kill";
    RecordProperty("whole_documents", whole);
    RecordProperty("last_generation", static_cast<int>(lastGeneration));
    std::filesystem::remove_all(folder);
}

}  // namespace
