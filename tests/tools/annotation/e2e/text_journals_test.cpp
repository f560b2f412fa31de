// The text tool through the running program: a journal chooses the text
// item of the 2D tools palette, clicks and types in the drawing, then saves
// and quits; the saved document's texts are the result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

// The text item of the tools palette, as the helper numbers them.
constexpr int kTextItem = 7;
// The along-curve and at-angle options of its sub-palette.
constexpr int kAlongCurve = 1, kAtAngle = 2, kBox = 3;
// The selection tool and the transforms item of the tools palette.
constexpr int kSelectionItem = 0, kTransformsItem = 12;

std::string typed(long character, long keyCode = 0) { return AppJournalEvent(22222, character | (keyCode << 8)); }
std::string escapeKey() { return typed(27, 0x35); }
std::string returnKey() { return typed(13, 0x24); }
std::string text(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) out += typed(c);
    return out;
}

// A saved text as the helper dumps it: string, angle, kind, style and point.
struct SavedText {
    std::string string;
    double angle = 0;
    int kind = 0;
    int style = 0;
    std::pair<double, double> at;
};

std::vector<SavedText> savedTexts(const std::string& dump)
{
    std::vector<SavedText> out;
    static const std::regex line("text \"([^\"]*)\" family \"[^\"]*\" height [^ ]+ angle ([^ ]+) kind ([0-9]+) just [0-9]+ style ([0-9]+)");
    std::istringstream in(dump);
    std::string row;
    while (std::getline(in, row)) {
        std::smatch m;
        if (!std::regex_search(row, m, line)) continue;
        SavedText t;
        t.string = m[1];
        t.angle = std::stod(m[2]);
        t.kind = std::stoi(m[3]);
        t.style = std::stoi(m[4]);
        const std::vector<AppDumpedEntity> one = AppEntitiesOf(row);
        if (!one.empty() && !one[0].points.empty()) t.at = {one[0].points[0][0], one[0].points[0][1]};
        out.push_back(t);
    }
    return out;
}

class TextJournal : public ::testing::Test {
protected:
    AppUser user;
    AppDrawingLayout l = toolJournalLayout(user);
    std::pair<long, long> textItem() const { return toolJournalItem(l, kTextItem); }
    std::string clickIn(long x, long y) const { return AppClickAt(l.left + x, l.top + y); }
};

TEST_F(TextJournal, ReturnStartsASecondLineOneLineLowerAtTheSameX)
{
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h, v] = textItem();
    const std::string journal =
        AppClickAt(h, v) + clickIn(200, 200) + text("First") + returnKey() + text("Second") + escapeKey();
    const std::string dump = toolJournalPlay(user, journal, "TwoLines");
    const std::vector<SavedText> t = savedTexts(dump);
    ASSERT_EQ(t.size(), 2u) << dump;
    EXPECT_EQ(t[0].string, "First");
    EXPECT_EQ(t[1].string, "Second");
    EXPECT_NEAR(t[1].at.first, t[0].at.first, 1e-9) << "the same x";
    EXPECT_LT(t[1].at.second, t[0].at.second) << "one line lower";
}

TEST_F(TextJournal, EscapeWithNothingTypedCreatesNoTextAndWithATextKeepsIt)
{
    const auto [h, v] = textItem();
    const std::string journal =
        AppClickAt(h, v) + clickIn(200, 200) + escapeKey() + clickIn(300, 250) + text("kept") + escapeKey();
    const std::string dump = toolJournalPlay(user, journal, "Nothing");
    const std::vector<SavedText> t = savedTexts(dump);
    ASSERT_EQ(t.size(), 1u) << dump;
    EXPECT_EQ(t[0].string, "kept");
    EXPECT_EQ(t[0].kind, 1) << "a screen text in the current outline font";
    EXPECT_NE(dump.find("9 1"), std::string::npos) << "the document's lines are still there";
}

TEST_F(TextJournal, ThirtyInTheAngleFieldGivesAPlaneTextThatFortyFiveTurns)
{
    const auto [h, v] = textItem();
    const std::string journal = toolJournalSubPaletteChoice(h, v, kAtAngle) + text("30") + returnKey() +
                                clickIn(250, 250) + text("Tilted") + returnKey() + text("45") + returnKey();
    const std::string dump = toolJournalPlay(user, journal, "AtAngle");
    const std::vector<SavedText> t = savedTexts(dump);
    ASSERT_EQ(t.size(), 1u) << dump;
    EXPECT_EQ(t[0].string, "Tilted");
    EXPECT_EQ(t[0].kind, 2) << "a plane text";
    EXPECT_NEAR(t[0].angle, 45, 1e-6);
}

TEST_F(TextJournal, BoldOnTwoSelectedTextsIsSaved)
{
    const auto [h, v] = textItem();
    const std::string journal = AppClickAt(h, v) + clickIn(150, 150) + text("One") + escapeKey() + clickIn(150, 300) +
                                text("Two") + escapeKey() + AppMenuChoice(130, 11) + AppMenuChoice(146, 2);
    const std::string dump = toolJournalPlay(user, journal, "Bold");
    const std::vector<SavedText> t = savedTexts(dump);
    ASSERT_EQ(t.size(), 2u) << dump;
    EXPECT_EQ(t[0].style & 1, 1) << "bold";
    EXPECT_EQ(t[1].style & 1, 1) << "bold";
}

TEST_F(TextJournal, ATextAlongALineIsLinkedToTheLine)
{
    // The first line of the document runs from (0, 0) to (5, 8): picked at
    // (1, 1.6), then the text stretched between two points beside it.
    const auto [h, v] = textItem();
    const auto pixel = [&](double x, double y) {
        return clickIn(std::lround((x - l.x0) * 100.0 / (l.x100 - l.x0)), std::lround((y - l.y0) * 100.0 / (l.y100 - l.y0)));
    };
    const std::string journal = toolJournalSubPaletteChoice(h, v, kAlongCurve) + pixel(1, 1.6) + pixel(0.2, 0.3) +
                                pixel(2.5, 4) + text("along") + returnKey();
    const std::string dump = toolJournalPlay(user, journal, "AlongLine");
    const std::vector<SavedText> t = savedTexts(dump);
    ASSERT_EQ(t.size(), 1u) << dump;
    EXPECT_EQ(t[0].string, "along");
    EXPECT_NE(dump.find("along 9 1"), std::string::npos) << "linked to a line\n" << dump;
}

TEST_F(TextJournal, ATextAlongALineFollowsTheLineWhenTheLineIsMoved)
{
    // The text written along the document's first line as above; then the
    // selection tool picks the line alone, at (3, 4.8) beyond the text, and
    // the transforms item moves it by two clicks along a row of the drawing.
    const auto [h, v] = textItem();
    const auto pixel = [&](double x, double y) {
        return std::make_pair(std::lround((x - l.x0) * 100.0 / (l.x100 - l.x0)),
                              std::lround((y - l.y0) * 100.0 / (l.y100 - l.y0)));
    };
    const auto clickAt = [&](std::pair<long, long> p) { return clickIn(p.first, p.second); };
    const std::string written = toolJournalSubPaletteChoice(h, v, kAlongCurve) + clickAt(pixel(1, 1.6)) +
                                clickAt(pixel(0.2, 0.3)) + clickAt(pixel(2.5, 4)) + text("along") + returnKey();
    const auto [sh, sv] = toolJournalItem(l, kSelectionItem);
    const auto [th, tv] = toolJournalItem(l, kTransformsItem);
    const auto from = pixel(3, 4.8);
    const std::string moved = written + AppClickAt(sh, sv) + clickAt(from) + AppClickAt(th, tv) +
                              clickIn(100, 100) + clickIn(160, 100);
    struct Result {
        std::pair<double, double> first, lineStart;
    };
    const auto result = [&](const std::string& journal, const std::string& name) {
        const std::string dump = toolJournalPlay(user, journal, name);
        Result r{{1e300, 1e300}, {1e300, 1e300}};
        static const std::regex glyph(" along 9 1 first ([^ ]+) ([^ ]+)");
        std::smatch m;
        if (std::regex_search(dump, m, glyph)) r.first = {std::stod(m[1]), std::stod(m[2])};
        const auto lines = toolJournalOfKind(dump, "9 1");
        if (!lines.empty() && !lines[0].empty()) r.lineStart = lines[0][0];
        EXPECT_LT(r.first.first, 1e299) << name << ": a text along the line\n" << dump;
        return r;
    };
    const Result before = result(written, "AlongLineStill"), after = result(moved, "AlongLineMoved");
    const auto a = l.model(100, 100), b = l.model(160, 100);
    const double dx = b.first - a.first, dy = b.second - a.second;
    ASSERT_GT(std::fabs(dx), 0.5) << "the move is a visible one";
    EXPECT_NEAR(after.lineStart.first - before.lineStart.first, dx, 1e-6) << "the line moved";
    EXPECT_NEAR(after.lineStart.second - before.lineStart.second, dy, 1e-6);
    EXPECT_NEAR(after.first.first - before.first.first, dx, 1e-6) << "the text's first character followed it";
    EXPECT_NEAR(after.first.second - before.first.second, dy, 1e-6);
}

TEST_F(TextJournal, ABoxTextKeepsTwoThousandTypedCharacters)
{
    // The box's corners clicked, the characters typed into it, Escape.
    const auto [h, v] = textItem();
    const std::string box = clickIn(150, 150) + clickIn(450, 350);
    std::string typedText;
    for (int i = 0; i < 2000; ++i) typedText += static_cast<char>('a' + i % 26);
    // The keys play without the journal's tick between records, as a fast
    // typist's would come.
    const std::string journal =
        toolJournalSubPaletteChoice(h, v, kBox) + box + "NODELAY\n" + text(typedText) + "RESTOREDELAY\n" + escapeKey();
    const std::string dump = toolJournalPlay(user, journal, "BoxText");
    const std::vector<SavedText> t = savedTexts(dump);
    ASSERT_EQ(t.size(), 1u) << dump;
    EXPECT_EQ(t[0].string, typedText.substr(0, 255));
    EXPECT_NE(dump.find(" long 2000"), std::string::npos) << "all 2,000 characters kept";
}

// A sound file chosen with File > Open becomes a note where the drawing is
// then clicked, kept in the saved document; the document's lines stay.
TEST_F(TextJournal, ASoundFileOpenedThroughTheFileCommandPlacesANoteWhereClicked)
{
    std::filesystem::create_directories(user.file("Drawings"));
    {
        // A tenth of a second of silence: 8 kHz, 8 bits, mono.
        std::ofstream wav(user.file("Drawings/chime.wav"), std::ios::binary);
        const auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav << "RIFF";
        u32(36 + 800);
        wav << "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
        wav << "data";
        u32(800);
        wav << std::string(800, char(0x80));
    }
    // The open dialog starts in the drawings' folder, remembered as recent.
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/drDialogs.ini") << "[Recent Folders]\nFolder1=" << user.file("Drawings/") << "\n";
    const auto pixel = [&](double x, double y) {
        return clickIn(std::lround((x - l.x0) * 100.0 / (l.x100 - l.x0)), std::lround((y - l.y0) * 100.0 / (l.y100 - l.y0)));
    };
    const std::string journal = AppMenuChoice(129, 2)  // File > Open
                                + AppTabKey()          // from the file list to the name
                                + AppTypedText("chime.wav") + AppReturnKey() + pixel(2, 3);
    const std::string dump = toolJournalPlay(user, journal, "SoundNote");
    std::vector<AppDumpedEntity> notes;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump))
        if (e.kind == "29 3") notes.push_back(e);
    ASSERT_EQ(notes.size(), 1u) << "one sound file note\n" << dump;
    ASSERT_EQ(notes[0].points.size(), 1u) << dump;
    const double pitch = std::fabs(l.x100 - l.x0) / 100;
    EXPECT_NEAR(notes[0].points[0][0], 2, pitch) << dump;
    EXPECT_NEAR(notes[0].points[0][1], 3, pitch) << dump;
    EXPECT_NE(dump.find("9 1"), std::string::npos) << "the document's lines are still there";
}

} // namespace
