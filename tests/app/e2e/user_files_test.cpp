// The program with the files a user hands it: documents that are no
// documents (a folder, a named pipe, a device, a damaged file) are refused
// with what they are and leave the untitled drawing untouched; a session is
// recorded into a journal from the command line; the recovery copy of an
// untitled drawing goes to the desktop, and the next start offers to open it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

// A key answering a question: "1" its first button.
std::string answer(char key) { return AppJournalEvent(22222, key); }

struct RefusedDocument {
    const char* what;
    // Makes it in the user's home; the path to hand the program.
    std::string (*make)(const AppUser& user);
    // What the message says it is.
    const char* says;
};

const RefusedDocument kRefused[] = {
    {"a folder",
     [](const AppUser& u) {
         std::filesystem::create_directory(u.file("Folder.ke"));
         return u.file("Folder.ke");
     },
     "This is a folder"},
    {"a named pipe",
     [](const AppUser& u) {
         ::mkfifo(u.file("Pipe.ke").c_str(), 0600);
         return u.file("Pipe.ke");
     },
     "This is a named pipe"},
    {"a device", [](const AppUser&) { return std::string("/dev/zero"); }, "This is a device"},
    {"a damaged document",
     [](const AppUser& u) {
         // A whole drawing of the program's own writer, cut in half.
         const std::string path = u.file("Cut.ke");
         AppRunProgram(KESTRO_APP_HELPER, {"write", path}, u);
         const std::string bytes = app_testing::AppReadFile(path);
         std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
         return path;
     },
     "The document is damaged"},
};

} // namespace

// Each is refused at once with a message that says what it is; nothing of
// the untitled drawing changed, so the quit that SIGTERM asks for ends the
// program without asking to save (a drawing marked changed would keep it
// running: the question is closed as Cancel).
TEST(AppUserFiles, ADocumentThatIsNoDocumentIsRefusedAndTheDrawingStaysUnchanged)
{
    for (const RefusedDocument& c : kRefused) {
        AppUser user;
        const std::string path = c.make(user);
        const AppRun run = AppRunProgram(KESTRO_PROGRAM, {path}, user, 60, 6000);
        EXPECT_FALSE(run.timedOut) << c.what << ": the program did not end";
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        const std::string log = AppLogOf(user);
        EXPECT_NE(log.find(c.says), std::string::npos) << c.what << ":\n" << log;
        EXPECT_EQ(log.find("The file was not found."), std::string::npos) << c.what << " was called missing";
        EXPECT_EQ(log.find("Untitled 1*"), std::string::npos) << c.what << " marked the drawing changed";
    }
}

// --record FILE writes the session into a journal that --journal plays.
TEST(AppUserFiles, RecordWritesTheSessionIntoAJournalThatPlaysBack)
{
    AppUser user;
    const std::string journal = user.file("session.jnl");
    const AppRun recorded = AppRunProgram(KESTRO_PROGRAM, {"--record", journal}, user, 60, 6000);
    ASSERT_FALSE(recorded.timedOut);
    EXPECT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string text = app_testing::AppReadFile(journal);
    ASSERT_FALSE(text.empty()) << "nothing was recorded";
    std::istringstream lines(text);
    std::string line;
    int events = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long value = 0;
        int numbers = 0;
        while (fields >> value) ++numbers;
        EXPECT_EQ(numbers, 7) << "not an event line: " << line;
        ++events;
    }
    EXPECT_GT(events, 0);
    // The recording plays, and a Quit appended to it ends the program.
    std::ofstream(journal, std::ios::app) << AppMenuChoice(129, 22);
    const AppRun played = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 60);
    EXPECT_FALSE(played.timedOut) << "the recorded journal did not play to its end";
    EXPECT_EQ(played.exitCode, 0) << played.err;
}

TEST(AppUserFiles, RecordIntoANamedPipeSaysSoAndNeverWaitsOnIt)
{
    AppUser user;
    const std::string pipe = user.file("journal.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const AppRun run = AppRunProgram(KESTRO_PROGRAM, {"--record", pipe}, user, 60, 6000);
    EXPECT_FALSE(run.timedOut) << "the program waited on the pipe";
    EXPECT_EQ(run.exitCode, 0);
    const std::string log = AppLogOf(user);
    EXPECT_NE(log.find("journal cannot be recorded"), std::string::npos) << log;
    EXPECT_NE(log.find("This is a named pipe"), std::string::npos) << log;
}

namespace {

struct DesktopCase {
    const char* what;
    // Prepares the user's folders; the folder the copy must go to,
    // relative to the home.
    std::string (*prepare)(const AppUser& user);
    // What the next start's note says of where it is.
    const char* says;
};

const DesktopCase kDesktops[] = {
    {"the desktop of user-dirs.dirs",
     [](const AppUser& u) {
         std::filesystem::create_directories(u.file("Schreibtisch"));
         std::filesystem::create_directories(u.file(".config"));
         std::ofstream(u.file(".config/user-dirs.dirs"))
             << "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
             << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
         return std::string("Schreibtisch/");
     },
     "It is on your desktop."},
    {"~/Desktop without user-dirs.dirs",
     [](const AppUser& u) {
         std::filesystem::create_directories(u.file("Desktop"));
         return std::string("Desktop/");
     },
     "It is on your desktop."},
    {"no desktop folder", [](const AppUser&) { return std::string(); }, "It is in your home folder."},
};

} // namespace

// A crash with a changed untitled drawing writes its recovery copy to the
// desktop that xdg-user-dir names (the home folder without one); the next
// start says where it is and offers to open it: Open opens the copy, which
// the journal then groups and saves.
TEST(AppUserFiles, TheRecoveryCopyGoesToTheDesktopAndTheNextStartOpensIt)
{
    for (const DesktopCase& c : kDesktops) {
        AppUser user;
        const std::string folder = user.file(c.prepare(user));
        const AppRun crash = AppRunProgram(KESTRO_APP_HELPER, {"crash"}, user);
        ASSERT_NE(crash.signal, 0) << c.what << ": " << crash.out << crash.err;
        const std::string handOver =
            app_testing::AppReadFile(user.file(".local/share/kestro/temp/BugReporter.tmp"));
        ASSERT_EQ(handOver.rfind(folder + "CrashRecovery_", 0), 0u) << c.what << ": " << handOver;
        ASSERT_TRUE(std::filesystem::exists(handOver)) << c.what;

        const std::string journal = user.file("open.jnl");
        std::ofstream(journal) << answer('1')                 // Open
                               << AppMenuChoice(130, 11)      // Edit, Select All
                               << AppMenuChoice(141, 1)       // Group
                               << AppMenuChoice(129, 5)       // Save
                               << AppMenuChoice(129, 22);     // Quit
        const AppRun next = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
        ASSERT_FALSE(next.timedOut) << c.what << ": the program did not end";
        EXPECT_EQ(next.exitCode, 0) << c.what << ": " << next.err;
        const std::string log = AppLogOf(user);
        EXPECT_NE(log.find(c.says), std::string::npos) << c.what << ":\n" << log;
        EXPECT_NE(log.find("The journal answered \"Recovery Copy\" with button 1"), std::string::npos) << c.what;
        const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"count", handOver}, user);
        EXPECT_EQ(after.out, "lines=3 circles=2 groups=1 members=5\n") << c.what << ": the copy was not opened";
    }
}

// A journal ending with a shortcut key: the key swallows its own repeats with
// the key poll, which reads past the journal's end, before it runs its
// command. "Journal Playback Complete!" comes once the command ran: the
// drawing already shows the view the key chose.
TEST(AppUserFiles, PlaybackCompleteComesAfterTheJournalsLastKeyWasHandled)
{
    const std::pair<char, const char*> keys[] = {{'a', "Right"}, {'s', "Front"}};
    for (const auto& [key, view] : keys) {
        AppUser user;
        const std::string journal = user.file("view.jnl");
        std::ofstream(journal) << AppJournalEvent(0, 0, 0x0080, 700, 400) << AppJournalEvent(22222, key, 0, 700, 400);
        const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"play", journal}, user, 60);
        ASSERT_FALSE(run.timedOut) << key;
        EXPECT_EQ(run.out, std::string("complete view=") + view + "\n") << "key " << key << ": " << run.err;
    }
}

// The prepared recovery copies that killed sessions were writing are removed
// by the next start; a file of another name, and one whose writer still
// holds its lock, stay.
TEST(AppUserFiles, TheNextStartRemovesTheTemporaryFilesOfKilledSavesFromTheRecoveryFolder)
{
    AppUser user;
    const std::string temp = user.file(".local/share/kestro/temp/");
    std::filesystem::create_directories(temp);
    const std::string killed = temp + ".CrashRecovery.prepared.saving-k1LLed";
    const std::string live = temp + ".CrashRecovery.prepared.saving-L1ve00";
    const std::string other = temp + "CrashRecovery.prepared.saving-k1LLed";
    for (const std::string& path : {killed, live, other}) std::ofstream(path) << "part of a document";
    const int writer = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    const std::string journal = user.file("quit.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 22);
    const AppRun run = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 60);
    ::close(writer);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(live)) << "the file of a live writer was removed";
    EXPECT_TRUE(std::filesystem::exists(other));
}
