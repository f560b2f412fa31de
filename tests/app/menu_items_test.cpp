// Every enabled item of the menu bar does something: each is chosen in a
// fresh program of its own (so that no item sees what another left), and
// what it did is compared with what the program showed before: a changed
// state, a window shown or a dialog waiting for the user, or a message. An
// item whose command has not landed is greyed instead, and a submenu with
// nothing in it at all is greyed too (one of greyed items shows them).
#include <algorithm>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_program.h"

namespace {

using app_testing::AppReadFile;
using app_testing::AppUser;

// The items that end the program are not chosen.
const std::set<std::string> kQuitLabels = {"Quit"};

constexpr int kParallelRuns = 3;
constexpr int kRunSeconds = 60;

struct MenuEntry {
    std::string path;
    bool enabled = false;
    bool submenu = false;
    int entries = 0;
    std::string label;
};

// The helper run with the arguments, its output in `outPath`.
pid_t startHelper(const AppUser& user, const std::vector<std::string>& args, const std::string& outPath)
{
    return AppSpawnProgram(KESTRO_MENU_ITEM_HELPER, args, user, outPath, outPath + ".err");
}

// Waits for the helper; kills it after the bound. True when it exited with 0.
bool finishHelper(pid_t pid, std::chrono::steady_clock::time_point started)
{
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(kRunSeconds)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<MenuEntry> listEntries(const AppUser& user)
{
    const std::string out = user.file("list.out");
    const pid_t pid = startHelper(user, {"list"}, out);
    EXPECT_GT(pid, 0);
    if (pid <= 0) return {};
    EXPECT_TRUE(finishHelper(pid, std::chrono::steady_clock::now())) << AppReadFile(out + ".err");
    std::vector<MenuEntry> entries;
    std::istringstream lines(AppReadFile(out));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        MenuEntry e;
        std::string kind;
        int enabled = 0, a = 0, b = 0;
        fields >> e.path >> enabled >> kind >> a >> b;
        std::getline(fields, e.label);
        if (!e.label.empty() && e.label[0] == ' ') e.label.erase(0, 1);
        e.enabled = enabled != 0;
        e.submenu = kind == "submenu";
        e.entries = e.submenu ? a : 0;
        entries.push_back(e);
    }
    return entries;
}

struct Choice {
    MenuEntry entry;
    // A user of its own: choices run side by side.
    std::shared_ptr<AppUser> user;
    std::string out;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

} // namespace

TEST(MenuItems, EveryEnabledItemOfTheBarChangesStateShowsAWindowOrSaysWhy)
{
    AppUser user;
    const std::vector<MenuEntry> entries = listEntries(user);
    ASSERT_GT(entries.size(), 100u) << "the bar's menus are listed";

    // Only what a user can reach: every menu above an entry is enabled.
    std::vector<std::string> greyed;
    const auto reachable = [&](const MenuEntry& e) {
        for (const std::string& g : greyed)
            if (e.path.rfind(g + ".", 0) == 0) return false;
        return true;
    };
    std::vector<std::string> empty;
    std::vector<MenuEntry> toChoose;
    for (const MenuEntry& e : entries) {
        if (!reachable(e)) continue;
        if (!e.enabled) {
            if (e.submenu) greyed.push_back(e.path);
            continue;
        }
        if (e.submenu) {
            if (e.entries == 0) empty.push_back(e.path + " \"" + e.label + "\"");
            continue;
        }
        if (kQuitLabels.count(e.label) == 0) toChoose.push_back(e);
    }
    EXPECT_TRUE(empty.empty()) << "enabled submenus that hold nothing: " << ::testing::PrintToString(empty);

    std::vector<std::string> idle, failed;
    std::vector<Choice> running;
    size_t next = 0;
    const auto collect = [&](Choice& c) {
        const bool ok = finishHelper(c.pid, c.started);
        const std::string out = AppReadFile(c.out);
        const std::string what = c.entry.path + " \"" + c.entry.label + "\"";
        if (!ok || out.rfind("effect: ", 0) != 0)
            failed.push_back(what + ": " + out + AppReadFile(c.out + ".err").substr(0, 300));
        else if (out == "effect: none\n")
            idle.push_back(what);
    };
    while (next < toChoose.size() || !running.empty()) {
        while (running.size() < kParallelRuns && next < toChoose.size()) {
            Choice c;
            c.entry = toChoose[next];
            c.user = std::make_shared<AppUser>();
            c.out = c.user->file("choice.out");
            c.started = std::chrono::steady_clock::now();
            c.pid = startHelper(*c.user, {"choose", c.entry.path}, c.out);
            ++next;
            if (c.pid <= 0) {
                failed.push_back(c.entry.path + ": not started");
                continue;
            }
            running.push_back(c);
        }
        collect(running.front());
        running.erase(running.begin());
    }
    EXPECT_TRUE(idle.empty()) << idle.size() << " enabled items do nothing and say nothing: "
                              << ::testing::PrintToString(idle);
    EXPECT_TRUE(failed.empty()) << "items whose choice did not finish: " << ::testing::PrintToString(failed);
}

// Window > View Tools flips the view tools palette, which the program
// builds: the item is enabled and choosing it shows a window.
TEST(MenuItems, ViewToolsIsEnabledAndShowsItsPalette)
{
    AppUser user;
    const std::vector<MenuEntry> entries = listEntries(user);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [](const MenuEntry& e) { return !e.submenu && e.label == "View Tools"; });
    ASSERT_NE(found, entries.end());
    EXPECT_TRUE(found->enabled);
    const std::string out = user.file("choice.out");
    const pid_t pid = startHelper(user, {"choose", found->path}, out);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(finishHelper(pid, std::chrono::steady_clock::now())) << AppReadFile(out + ".err");
    const std::string effect = AppReadFile(out);
    EXPECT_EQ(effect.rfind("effect: [window", 0), 0u) << effect;
    EXPECT_NE(effect.find("shown=1"), std::string::npos) << effect;
}

// Window > Objects opens the Edit Object dialog: the item is enabled and
// choosing it shows the dialog's window.
TEST(MenuItems, ObjectsIsEnabledAndShowsTheEditObjectDialog)
{
    AppUser user;
    const std::vector<MenuEntry> entries = listEntries(user);
    const auto window = std::find_if(entries.begin(), entries.end(),
                                     [](const MenuEntry& e) { return e.submenu && e.label == "Window"; });
    ASSERT_NE(window, entries.end());
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& e) {
        return !e.submenu && e.path.rfind(window->path + ".", 0) == 0 && e.label.rfind("Objects", 0) == 0;
    });
    ASSERT_NE(found, entries.end());
    EXPECT_TRUE(found->enabled);
    const std::string out = user.file("choice.out");
    const pid_t pid = startHelper(user, {"choose", found->path}, out);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(finishHelper(pid, std::chrono::steady_clock::now())) << AppReadFile(out + ".err");
    const std::string effect = AppReadFile(out);
    EXPECT_NE(effect.find("'Edit Object' shown=1"), std::string::npos) << effect;
}
