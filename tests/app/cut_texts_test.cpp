// No text of the program is cut to fit its control: every item of the menu
// bar is chosen in a fresh program of its own, and every dialog it opens and
// every dialog or palette shown after it is drawn with the shipped strings,
// each tab and category page in turn, in the font the screen draws with.
// Each static text, button, check box, tab, drop-down's chosen item or
// one-line field whose text is wider than its control (less its frame and
// margins as the control draws them) is named with its dialog.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The cuts known today, each to be taken out as its dialog is mended: the
// test fails for a cut not listed here, and for a listed one that is gone.
const std::set<std::string> kKnownCuts = {
    "Edit Object, Attributes: control 208: \"Solid __________________\"",
    "Edit Object: control 905: \"Precise facets and silhouettes\"",
    "Environment Map: control 1014: \"Update automatically\"",
    "Environment Map: control 1019: \"Choose an image of the environment map folder.\"",
    "Render Library: control 102: \"Backgrounds\"",
    // Every row of these lists (an entry ending in "*" stands for all
    // that begin with it).
    "Convert Files, Target Application: list 3: *",
    "Convert Files, Target Application, Target Application: list 5: *",
    "Export, Target Application: list 9: *",
    "Import, Target Application: list 9: *",
};

// Whether a known cut stands for the one found.
bool matches(const std::string& known, const std::string& found)
{
    if (!known.empty() && known.back() == '*') return found.rfind(known.substr(0, known.size() - 1), 0) == 0;
    return known == found;
}

constexpr int kParallelRuns = 6;
constexpr int kRunSeconds = 90;

struct Item {
    std::string path;
    std::string label;
};

// The enabled items of the bar that a user can reach (every menu above
// enabled), the items that end the program aside.
std::vector<Item> reachableItems(const AppUser& user)
{
    const std::string out = user.file("list.out");
    const pid_t pid = AppSpawnProgram(KESTRO_MENU_ITEM_HELPER, {"list"}, user, out, out + ".err");
    if (pid <= 0) return {};
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<Item> items;
    std::vector<std::string> greyed;
    std::istringstream lines(AppReadFile(out));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string path, kind, label;
        int enabled = 0, a = 0, b = 0;
        fields >> path >> enabled >> kind >> a >> b;
        std::getline(fields, label);
        if (!label.empty() && label[0] == ' ') label.erase(0, 1);
        bool reachable = true;
        for (const std::string& g : greyed)
            if (path.rfind(g + ".", 0) == 0) reachable = false;
        if (!reachable) continue;
        if (kind == "submenu") {
            if (enabled == 0) greyed.push_back(path);
            continue;
        }
        if (enabled != 0 && label != "Quit") items.push_back({path, label});
    }
    return items;
}

struct ItemRun {
    Item item;
    std::shared_ptr<AppUser> user;
    std::string out;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

// Waits for the run; kills it after the bound. Its output.
std::string finish(ItemRun& run)
{
    int status = 0;
    for (;;) {
        if (::waitpid(run.pid, &status, WNOHANG) == run.pid) break;
        if (std::chrono::steady_clock::now() - run.started > std::chrono::seconds(kRunSeconds)) {
            ::kill(run.pid, SIGKILL);
            ::waitpid(run.pid, &status, 0);
            return "killed\n";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ended badly\n" + AppReadFile(run.out) + AppReadFile(run.out + ".err").substr(0, 300);
    return AppReadFile(run.out);
}

} // namespace

TEST(CutTexts, NoDialogOrPaletteOfTheMenusCutsAText)
{
    AppUser user;
    const std::vector<Item> items = reachableItems(user);
    ASSERT_GT(items.size(), 100u) << "the bar's items are listed";

    std::set<std::string> found;
    std::vector<std::string> failed;
    long measured = 0;
    std::vector<ItemRun> running;
    size_t next = 0;
    while (next < items.size() || !running.empty()) {
        while (running.size() < kParallelRuns && next < items.size()) {
            ItemRun r;
            r.item = items[next++];
            r.user = std::make_shared<AppUser>();
            r.out = r.user->file("cuts.out");
            r.started = std::chrono::steady_clock::now();
            r.pid = AppSpawnProgram(KESTRO_MENU_ITEM_HELPER, {"cuts", r.item.path}, *r.user, r.out, r.out + ".err");
            if (r.pid <= 0) {
                failed.push_back(r.item.path + ": not started");
                continue;
            }
            running.push_back(r);
        }
        ItemRun r = running.front();
        running.erase(running.begin());
        const std::string out = finish(r);
        std::istringstream lines(out);
        bool ended = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("cut ", 0) == 0) found.insert(line.substr(4));
            if (line.rfind("measured ", 0) == 0) {
                ended = true;
                measured += std::stol(line.substr(9));
            }
        }
        if (!ended) failed.push_back(r.item.path + " \"" + r.item.label + "\": " + out.substr(0, 400));
    }
    EXPECT_TRUE(failed.empty()) << "items whose dialogs were not all measured: " << ::testing::PrintToString(failed);
    // Dialogs and palettes shown, each tab and page a state of its own.
    EXPECT_GT(measured, 100);

    std::vector<std::string> cut, mended;
    for (const std::string& f : found)
        if (std::none_of(kKnownCuts.begin(), kKnownCuts.end(), [&](const std::string& k) { return matches(k, f); }))
            cut.push_back(f);
    for (const std::string& k : kKnownCuts)
        if (std::none_of(found.begin(), found.end(), [&](const std::string& f) { return matches(k, f); }))
            mended.push_back(k);
    std::ostringstream named;
    for (const std::string& c : cut) named << "  " << c << "\n";
    EXPECT_TRUE(cut.empty()) << cut.size() << " texts cut to fit their controls:\n" << named.str();
    EXPECT_TRUE(mended.empty()) << "no longer cut, to be taken out of the known cuts: "
                                << ::testing::PrintToString(mended);
}
