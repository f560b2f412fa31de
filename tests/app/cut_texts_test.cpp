// No text of the program is cut to fit its control: every item of the menu
// bar is chosen in a fresh program of its own, and every dialog it opens and
// every dialog or palette shown after it is drawn with the shipped strings,
// each tab and category page in turn, in the font the screen draws with.
// Each static text, button, check box, tab, drop-down's chosen item or
// one-line field whose text is wider than its control (less its frame and
// margins as the control draws them) is named with its dialog. The dialogs
// that open only behind a hook, a button or a list row of another dialog are
// reached by openers of their own, over objects the pages need.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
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

// One run of the helper: a menu item chosen, or an opener of a dialog that
// no item opens by itself.
struct Job {
    std::vector<std::string> args;
    std::string label;
};

struct JobRun {
    Job job;
    std::shared_ptr<AppUser> user;
    std::string out;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

// Waits for the run; kills it after the bound. Its output.
std::string finish(JobRun& run)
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

// What the runs measured: the cuts, the dialogs each job measured, and the
// jobs whose dialogs were not all measured.
struct Measures {
    std::set<std::string> cuts;
    std::map<std::string, std::set<std::string>> dialogs;
    std::vector<std::string> failed;
    long states = 0;
};

Measures measureAll(const std::vector<Job>& jobs)
{
    Measures m;
    std::vector<JobRun> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (running.size() < kParallelRuns && next < jobs.size()) {
            JobRun r;
            r.job = jobs[next++];
            r.user = std::make_shared<AppUser>();
            r.out = r.user->file("cuts.out");
            r.started = std::chrono::steady_clock::now();
            r.pid = AppSpawnProgram(KESTRO_MENU_ITEM_HELPER, r.job.args, *r.user, r.out, r.out + ".err");
            if (r.pid <= 0) {
                m.failed.push_back(r.job.label + ": not started");
                continue;
            }
            running.push_back(r);
        }
        if (running.empty()) break;
        JobRun r = running.front();
        running.erase(running.begin());
        const std::string out = finish(r);
        std::istringstream lines(out);
        bool ended = false, timedOut = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("cut ", 0) == 0) m.cuts.insert(line.substr(4));
            if (line.rfind("off the screen ", 0) == 0) m.cuts.insert(line);
            if (line.rfind("dialog ", 0) == 0) m.dialogs[r.job.label].insert(line.substr(7));
            if (line == "timed out") timedOut = true;
            // A button or row an opener names that was not there.
            if (line.rfind("no button ", 0) == 0 || line.rfind("no row ", 0) == 0 ||
                line.rfind("not pressed", 0) == 0 || line.rfind("no material ", 0) == 0)
                m.failed.push_back(r.job.label + ": " + line);
            if (line.rfind("measured ", 0) == 0) {
                ended = true;
                m.states += std::stol(line.substr(9));
            }
        }
        if (!ended || (timedOut && r.job.args[0] == "opens"))
            m.failed.push_back(r.job.label + ": " + out.substr(0, 400));
    }
    return m;
}

std::string named(const std::set<std::string>& cuts)
{
    std::ostringstream s;
    for (const std::string& c : cuts)
        s << "  " << c << "\n";
    return s.str();
}

} // namespace

TEST(CutTexts, NoDialogOrPaletteOfTheMenusCutsAText)
{
    AppUser user;
    const std::vector<Item> items = reachableItems(user);
    ASSERT_GT(items.size(), 100u) << "the bar's items are listed";
    std::vector<Job> jobs;
    for (const Item& i : items)
        jobs.push_back({{"cuts", i.path}, i.path + " \"" + i.label + "\""});

    const Measures m = measureAll(jobs);
    EXPECT_TRUE(m.failed.empty()) << "items whose dialogs were not all measured: "
                                  << ::testing::PrintToString(m.failed);
    // Dialogs and palettes shown, each tab and page a state of its own.
    EXPECT_GT(m.states, 100);
    EXPECT_TRUE(m.cuts.empty()) << m.cuts.size() << " texts cut to fit their controls:\n" << named(m.cuts);
}

// The dialogs that open only behind a hook, a button or a list of another
// dialog, each opened over objects of a realistic drawing that its pages
// need (the helper's openers make them): each opener must reach the dialogs
// named, and none of the dialogs it shows may cut a text. In both checks a
// dialog that opens partly off the screen counts as cut.
TEST(CutTexts, NoDialogBehindAnotherDialogOrAHookCutsAText)
{
    struct Opener {
        const char* name;
        std::set<std::string> dialogs;
    };
    const std::string edit = "Edit Object", material = "Material Settings";
    const Opener openers[] = {
        // The pages of the object editor over one kind each, then its
        // status over several.
        {"edit a line", {edit}},
        {"edit a circle", {edit}},
        {"edit a point", {edit}},
        {"edit a part", {edit}},
        {"edit a ruled surface", {edit}},
        {"edit an extrusion", {edit}},
        {"edit a hole", {edit}},
        {"edit a revolve", {edit}},
        {"edit a chamfer", {edit}},
        {"edit a fillet", {edit}},
        {"edit a shell", {edit}},
        {"edit a linear dimension", {edit}},
        {"edit a radial dimension", {edit}},
        {"edit a diameter dimension", {edit}},
        {"edit an angular dimension", {edit}},
        {"edit a symbol", {edit}},
        {"edit a hatch", {edit}},
        {"edit a drawing view", {edit}},
        {"edit a spot light", {edit}},
        {"edit a point light", {edit}},
        {"edit a decal", {edit}},
        {"edit a plane", {edit}},
        {"edit a spline", {edit}},
        {"edit two splines", {edit}},
        {"edit a text", {edit}},
        {"edit an arc", {edit}},
        {"edit an elliptic arc", {edit}},
        {"edit objects of several kinds", {edit}},
        {"objects on layers a file did not hold", {edit, "Design Explorer"}},
        // The material page's Advanced button: the material editor over
        // a library material with a texture, a metal's colour, and the
        // arguments of the decal type.
        {"edit a part of cobbles", {edit, material}},
        {"edit an aluminium part", {edit, material}},
        {"edit a decal's material", {edit, material}},
        {"mass properties of a part", {"Mass Properties"}},
        // Its values of a steel part in millimetres, in their exponent form.
        {"mass properties of a steel part in millimetres", {"Mass Properties"}},
        {"every kind of the render library", {"Render Library"}},
        // The options each built-in format lays out beside its list.
        {"the commands of each shortcut category", {"Keyboard Shortcuts"}},
        {"the options of each import format", {"Import"}},
        {"the options of each export format", {"Export"}},
        {"IGES import results", {"IGES Healing", "IGES Import Results"}},
    };
    std::vector<Job> jobs;
    for (const Opener& o : openers)
        jobs.push_back({{"opens", o.name}, o.name});

    const Measures m = measureAll(jobs);
    EXPECT_TRUE(m.failed.empty()) << "openers whose dialogs were not all measured: "
                                  << ::testing::PrintToString(m.failed);
    for (const Opener& o : openers) {
        const auto at = m.dialogs.find(o.name);
        const std::set<std::string> reached = at != m.dialogs.end() ? at->second : std::set<std::string>{};
        for (const std::string& d : o.dialogs)
            EXPECT_EQ(reached.count(d), 1u)
                << o.name << " opens " << d << "; it measured " << ::testing::PrintToString(reached);
    }
    EXPECT_TRUE(m.cuts.empty()) << m.cuts.size() << " texts cut to fit their controls:\n" << named(m.cuts);
}
