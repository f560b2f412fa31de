// What the journals of the solids palette share: the layout of the solids
// palette and its sub-palettes as the tests' helper gives it, and a choice
// slid from a solids palette item into its sub-palette.
#pragma once

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"

namespace solids_journal {

using namespace app_testing;

constexpr long kWindowMenu = 138, kSolidsItem = 4;

inline AppPaletteLayout solidsLayoutOf(const AppUser& user)
{
    return AppPaletteLayoutOf(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out, "solids", "solsub");
}

// The choice of a sub-palette's item by its palette and index; empty when
// the layout has no such item.
inline std::string itemChoice(const AppPaletteLayout& l, int palette, int item)
{
    for (const AppSubPaletteItem& s : l.subItems)
        if (s.palette == palette && s.index == item) return AppSubPaletteChoice(l.items.at(palette), s);
    return "";
}

// The drawing's pixel of a model point seen from the top, from the
// drawing's corner.
inline std::pair<long, long> pixelOf(const AppDrawingLayout& d, double x, double y)
{
    return {std::lround(100.0 * (x - d.x0) / (d.x100 - d.x0)), std::lround(100.0 * (y - d.y0) / (d.y100 - d.y0))};
}

// The pointer resting over the drawing, away from its objects: a chosen
// tool's prompt and QuickBar come up before anything is typed.
inline std::string pointerOverDrawing(const AppDrawingLayout& d)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
           AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
}

// A click on the model point (x, y) of the top view.
inline std::string clickModel(const AppDrawingLayout& d, double x, double y)
{
    const auto [h, v] = pixelOf(d, x, y);
    return AppClickAt(d.left + h, d.top + v);
}

// A click that picks an object or a part of one: the pointer rests at the
// place before and after, so the pick's wait for the release takes a rest
// record and leaves what follows the click (a menu choice, say) alone.
inline std::string pickClickModel(const AppDrawingLayout& d, double x, double y)
{
    const auto [px, py] = pixelOf(d, x, y);
    const long h = d.left + px, v = d.top + py;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppClickAt(h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
}

// A click that gives a point: as a recorded click holds it, the release
// follows the poll that the point input makes while the button is down
// (a rest record answers it), so the poll does not take the release.
inline std::string pointClickModel(const AppDrawingLayout& d, double x, double y)
{
    const auto [ph, pv] = pixelOf(d, x, y);
    const long h = d.left + ph, v = d.top + pv;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

// A point given by a click where the pointer came to rest after moving
// there in steps from (fromX, fromY): the snapping follows the pointer, and
// the point input takes the snapped point (a curve's centre, say), not the
// pixel's.
inline std::string snappedPointClickModel(const AppDrawingLayout& d, double fromX, double fromY, double x, double y)
{
    const auto [h0, v0] = pixelOf(d, fromX, fromY);
    const auto [h1, v1] = pixelOf(d, x, y);
    std::string keys;
    for (int step = 0; step < 5; ++step)
        keys += AppJournalEvent(0, 0, kJournalButtonUp, d.left + h0 + (h1 - h0) * step / 5,
                                d.top + v0 + (v1 - v0) * step / 5);
    return keys + pointClickModel(d, x, y);
}

// A click with the modifier keys of `held` down.
inline std::string heldClickModel(const AppDrawingLayout& d, double x, double y, long held)
{
    const auto [ph, pv] = pixelOf(d, x, y);
    const long h = d.left + ph, v = d.top + pv;
    return AppJournalEvent(0, 0, kJournalButtonUp | held, h, v) + AppJournalEvent(kJournalMouseDown, 0, held, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | held, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp | held, h + 1, v + 1);
}

constexpr long kShiftHeld = 0x0200, kOptionHeld = 0x0800;

// A click with Shift held (and the keys of `more`): the pick goes on
// after it.
inline std::string shiftClickModel(const AppDrawingLayout& d, double x, double y, long more = 0)
{
    return heldClickModel(d, x, y, kShiftHeld | more);
}

// A window pick: the button held while the pointer moves (still-down
// records) from one corner to the other.
inline std::string dragOver(const AppDrawingLayout& d, const std::vector<double>& box)
{
    constexpr long kStillDownRecord = 22227;
    const auto [p0, q0] = pixelOf(d, box[0], box[1]);
    const auto [p1, q1] = pixelOf(d, box[2], box[3]);
    const long h0 = d.left + p0, v0 = d.top + q0, h1 = d.left + p1, v1 = d.top + q1;
    std::string keys = AppJournalEvent(0, 0, kJournalButtonUp, h0, v0) + AppJournalEvent(kJournalMouseDown, 0, 0, h0, v0);
    for (int step = 0; step <= 4; ++step)
        keys += AppJournalEvent(kStillDownRecord, 0, 0, h0 + (h1 - h0) * step / 4, v0 + (v1 - v0) * step / 4);
    return keys + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h1, v1) +
           AppJournalEvent(0, 0, kJournalButtonUp, h1 + 1, v1);
}

// Shift let go (the keys of `held` still down), with the pointer at rest
// over the drawing: the pick ends with what Shift added.
inline std::string releaseShift(const AppDrawingLayout& d, long held = 0)
{
    return AppJournalEvent(0, 0, kJournalButtonUp | held, d.left + 5, d.top + 5) +
           AppJournalEvent(0, 0, kJournalButtonUp | held, d.left + 6, d.top + 5);
}

// Every field of the bar typed, from the current one round to the one
// before it, each ended with Tab and the last with Return.
inline std::string typedFields(const std::vector<std::string>& values, size_t current)
{
    std::string keys;
    for (size_t i = 0; i < values.size(); ++i) {
        for (char c : values[(current + i) % values.size()]) keys += AppJournalEvent(22222, static_cast<unsigned char>(c));
        keys += i + 1 < values.size() ? AppTabKey() : AppReturnKey();
    }
    return keys;
}

struct DumpedSolid {
    int subType = 0;
    std::vector<std::array<double, 3>> points;
    std::vector<double> values;
    std::vector<int> options;
    double volume = -1;
    // The records as the dump gives them (id:value1:value2:face1:face2:flag1:flag2).
    std::vector<std::string> records;
    std::array<double, 3> axis{};
};

inline std::vector<DumpedSolid> solidsOf(const std::string& dump)
{
    std::vector<DumpedSolid> out;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) {
        if (e.kind.rfind("4 ", 0) != 0) continue;
        DumpedSolid s;
        s.subType = std::stoi(e.kind.substr(2));
        s.points = e.points;
        out.push_back(s);
    }
    // The values and volumes from the same lines.
    std::istringstream in(dump);
    std::string line;
    size_t i = 0;
    static const std::regex values(" values(.*?) refs"), volume(" volume ([^ ]+)"), options(" options(.*?) values"),
        records(" records(.*?) material"), axis(" axis ([^ ]+) ([^ ]+) ([^ ]+) volume");
    while (std::getline(in, line) && i < out.size()) {
        if (line.rfind("4 ", 0) != 0 || line.find(" solid ") == std::string::npos) continue;
        std::smatch m;
        if (std::regex_search(line, m, values)) {
            std::istringstream numbers(m[1]);
            double x = 0;
            while (numbers >> x) out[i].values.push_back(x);
        }
        if (std::regex_search(line, m, volume)) out[i].volume = std::stod(m[1]);
        if (std::regex_search(line, m, options)) {
            std::istringstream words(m[1]);
            int o = 0;
            while (words >> o) out[i].options.push_back(o);
        }
        if (std::regex_search(line, m, records)) {
            std::istringstream words(m[1]);
            std::string r;
            while (words >> r) out[i].records.push_back(r);
        }
        if (std::regex_search(line, m, axis))
            for (size_t k = 0; k < 3; ++k) out[i].axis[k] = std::stod(m[k + 1]);
        ++i;
    }
    return out;
}

// The user's dialogs settings: the program writes them on its first run;
// the remembered tool options (key, value) are set there before the next.
inline bool rememberToolOptions(const AppUser& user, const std::vector<std::pair<std::string, int>>& options)
{
    std::string path;
    for (const auto& f : std::filesystem::recursive_directory_iterator(user.file("")))
        if (f.path().filename() == "drDialogs.ini") path = f.path().string();
    if (path.empty()) return false;
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), {}}, kept, line;
    std::istringstream lines(text);
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') inSection = line == "[Last Tools Options]";
        if (!inSection) kept += line + "\n";
    }
    kept += "[Last Tools Options]\n";
    for (const auto& [key, value] : options) kept += key + "=" + std::to_string(value) + "\n";
    std::ofstream(path) << kept;
    return true;
}

// The user's dialogs settings: the program writes them on its first run;
// the remembered methods of the primitive tools, and any further keys of
// the section, are set there before the next.
inline void rememberMethod(const AppUser& user, int method, const std::string& more = "")
{
    std::vector<std::pair<std::string, int>> options;
    for (const char* key : {"LastSphereSelect", "LastBlockSelect", "LastCylinderSelect", "LastConeSelect",
                            "LastTorusSelect", "LastPrismSelect", "LastPyramidSelect", "LastEllipsoidSelect"})
        options.emplace_back(key, method);
    // Further "key=value" lines of the section.
    std::istringstream extra(more);
    std::string line;
    while (std::getline(extra, line))
        if (const size_t eq = line.find('='); eq != std::string::npos)
            options.emplace_back(line.substr(0, eq), std::stoi(line.substr(eq + 1)));
    ASSERT_TRUE(rememberToolOptions(user, options)) << "the dialogs settings were written";
}

// The user's preferences: a click on several objects at once (a solid's
// top and bottom faces in the top view, say) takes the first found rather
// than asking which.
inline void pickWithoutCandidateList(const AppUser& user)
{
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/drPrefs.ini", std::ios::binary) << "[Select]\r\nAmbPopup=FALSE\r\n";
}

// Plays the journal on a new empty drawing of that name, then saves and
// quits; the reopened document's dump, or what went wrong. `sessionLog`,
// when given, takes what the program wrote to its error output.
inline std::string playAndDump(const AppUser& user, const std::string& journal, const std::string& name,
                               const std::string& writer = "write-empty", std::string* sessionLog = nullptr)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    std::filesystem::remove(drawing);
    if (AppRunProgram(KESTRO_APP_HELPER, {writer, drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    if (sessionLog != nullptr) *sessionLog = session.err;
    if (session.timedOut) return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

// The parent links of a dumped solid's line, each "kind:order:id", in order.
inline std::vector<std::string> parentLinksOf(const std::string& line)
{
    std::vector<std::string> out;
    const size_t from = line.find(" parents "), to = line.find(" faces", from);
    if (from == std::string::npos || to == std::string::npos) return out;
    std::istringstream words(line.substr(from + 9, to - from - 9));
    for (std::string w; words >> w;) out.push_back(w);
    return out;
}

// A journal's user, with the solids palette's layout and the drawing's.
class SolidsJournalTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(d.mapped); }
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
};

} // namespace solids_journal
