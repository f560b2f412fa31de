// Legacy drawings through the running program and its journal: File > Open
// of a drawing of two models, Edit > Paste from Tessoran of the exchange
// buffer, and Edit > Copy to Tessoran of a selection pasted into a new
// drawing, each saved as a document that the helper's dumps read back
// (layers, kinds, points); and File > Export of the selection, read back
// with the legacy reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "base/file_name_spec.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "exchange/legacy_read.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

using Bytes = std::vector<unsigned char>;

// The file's codings, in the forms used here: integers of one byte and
// reals of nine.
void small(Bytes& b, int v)
{
    ASSERT_TRUE(v >= -64 && v <= 63);
    b.push_back(static_cast<unsigned char>(v));
}

void real(Bytes& b, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    b.push_back(0x80);
    for (int i = 7; i >= 0; --i) b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

void text(Bytes& b, const std::string& s, bool withZero)
{
    small(b, int(s.size()) + (withZero ? 1 : 0));
    b.insert(b.end(), s.begin(), s.end());
}

struct Line {
    double a[3], b[3];
};

// A file of the models (title and lines each): class table "file" 12 and
// "line" 0, objects headed by their line type and pen only.
Bytes legacyFile(const std::vector<std::pair<std::string, std::vector<Line>>>& models)
{
    Bytes out = {0x00, 0xAB, 0xCD, 0xE0, 0, 0, 0, 5, 0, 0, 0, 64};
    out.resize(64, 0);
    text(out, "drawing", true);
    for (int i = 0; i < 4; ++i) small(out, 0);  // four values
    small(out, 0);                               // one raw block, empty
    small(out, 0);                               // no saved views
    small(out, int(models.size()));
    for (const auto& [title, lines] : models) {
        text(out, title, true);
        small(out, 0);                     // no named blocks
        small(out, 0), small(out, 0);      // no work planes
        small(out, int(lines.size()));
        for (const Line& l : lines) {
            Bytes body;
            small(body, 0), small(body, 2);  // solid, pen 2
            for (double v : l.a) real(body, v);
            for (double v : l.b) real(body, v);
            small(out, 1);  // the class index of "line"
            small(out, int(body.size()));
            out.insert(out.end(), body.begin(), body.end());
        }
    }
    small(out, 0);  // no sheets
    small(out, -1), small(out, -1);
    const uint32_t classes = uint32_t(out.size());
    for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<unsigned char>(classes >> (8 * (3 - i)));
    small(out, 2);
    text(out, "file", false);
    small(out, 12);
    text(out, "line", false);
    small(out, 0);
    return out;
}

void writeBytes(const std::string& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary) << std::string(b.begin(), b.end());
}

struct Saved {
    std::string layers;
    std::string dump;
};

Saved played(const AppUser& user, const std::string& events, const std::string& drawing)
{
    const std::string journal = user.file("legacy.jnl");
    std::ofstream(journal) << events;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const AppRun layers = AppRunProgram(KESTRO_APP_HELPER, {"entity-layers", drawing}, user);
    EXPECT_EQ(layers.exitCode, 0) << layers.err;
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return {layers.out, dump.out};
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::vector<std::pair<std::string, std::vector<Line>>> kTwoModels = {
    {"Plan", {{{0.25, 0.5, 0}, {3.75, 0.5, 0}}}},
    {"Elevation", {{{1.5, 2, 0}, {2.5, 2.25, 0}}, {{1.5, 2.25, 0}, {2.5, 2, 0}}}},
};

}  // namespace

TEST(LegacyJournal, FileOpenReadsEachModelOntoItsLayerAndTheSavedDocumentHoldsThem)
{
    using namespace app_testing;
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    writeBytes(user.file("Drawings/Plan.srx"), legacyFile(kTwoModels));
    const std::string drawing = user.file("Drawings/Opened.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    exchange_journal::rememberDialogs(user, "");
    const Saved saved = played(user,
                               AppMenuChoice(129, 2)  // File > Open
                                   + AppTabKey() + AppTypedText("Plan.srx") + AppReturnKey() +
                                   AppMenuChoice(129, 5)  // Save
                                   + AppMenuChoice(129, 22),
                               drawing);
    EXPECT_EQ(count(saved.layers, " Plan\n"), 1) << saved.layers;
    EXPECT_EQ(count(saved.layers, " Elevation\n"), 2) << saved.layers;
    EXPECT_NE(saved.dump.find("(0.25 0.5 0) (3.75 0.5 0)"), std::string::npos) << saved.dump;
    EXPECT_NE(saved.dump.find("(1.5 2 0) (2.5 2.25 0)"), std::string::npos) << saved.dump;
    EXPECT_NE(saved.dump.find("(1.5 2.25 0) (2.5 2 0)"), std::string::npos) << saved.dump;
}

TEST(LegacyJournal, PasteFromTessoranMergesTheBufferIntoTheSavedDocument)
{
    using namespace app_testing;
    AppUser user;
    const std::string folder = user.file(".local/share/Tovrel-Sarnix");
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    writeBytes(folder + "/bufferio.qk6", legacyFile({{"Model 1", {{{0.125, 1, 0}, {0.875, 1, 0}}}}}));
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Pasted.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const Saved saved = played(user,
                               AppMenuChoice(130, 9)  // Edit > Paste from Tessoran
                                   + AppMenuChoice(129, 5) + AppMenuChoice(129, 22),
                               drawing);
    EXPECT_NE(saved.dump.find("(0.125 1 0) (0.875 1 0)"), std::string::npos) << saved.dump;
}

TEST(LegacyJournal, CopyToTessoranThenPasteIntoANewDrawingBringsBackTheShownSelection)
{
    using namespace app_testing;
    AppUser user;
    const std::string folder = user.file(".local/share/Tovrel-Sarnix");
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string source = user.file("Drawings/Source.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-tessoran-drawing", source}, user).exitCode, 0);
    // Everything shown selected and copied to the 2D product.
    const std::string journal = user.file("copy.jnl");
    std::ofstream(journal) << AppMenuChoice(130, 11)  // Edit > Select All
                                  + AppMenuChoice(130, 8)   // Edit > Copy to Tessoran
                                  + AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, source}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    ASSERT_TRUE(std::filesystem::exists(folder + "/bufferio.qk6"));
    // Pasted into a drawing of nothing, which is saved.
    const std::string pasted = user.file("Drawings/Pasted.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-empty", pasted}, user).exitCode, 0);
    const Saved saved = played(user,
                               AppMenuChoice(130, 9)  // Edit > Paste from Tessoran
                                   + AppMenuChoice(129, 5) + AppMenuChoice(129, 22),
                               pasted);
    // The two shown lines, and not the one of the hidden layer.
    EXPECT_EQ(count(saved.dump, ") ("), 2) << saved.dump;
    EXPECT_NE(saved.dump.find("(0.25 0.5 0) (3.75 0.5 0)"), std::string::npos) << saved.dump;
    EXPECT_NE(saved.dump.find("(1.5 2 0) (2.5 2.25 0)"), std::string::npos) << saved.dump;
    EXPECT_EQ(saved.dump.find("(5 5 0)"), std::string::npos) << saved.dump;
    // The source drawing is as it was.
    const AppRun before = AppRunProgram(KESTRO_APP_HELPER, {"dump", source}, user);
    EXPECT_NE(before.out.find("(5 5 0) (6 6 0)"), std::string::npos) << before.out;
}

TEST(LegacyJournal, FileExportOfTheSelectionReadsBackAsTheShownLines)
{
    using namespace app_testing;
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string source = user.file("Drawings/Source.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-tessoran-drawing", source}, user).exitCode, 0);
    exchange_journal::rememberDialogs(user, "[Export]\nCurFilter=*.SRX, *.QK6\n");
    const AppRun layout = AppRunProgram(KESTRO_APP_HELPER, {"export-dialog-layout"}, user);
    ASSERT_EQ(layout.exitCode, 0) << layout.err;
    const auto dialog = AppPointsOf(layout.out);
    ASSERT_EQ(dialog.count("selectedonly"), 1u) << layout.out;
    const auto& [boxH, boxV] = dialog.at("selectedonly");
    const std::string journal = user.file("export.jnl");
    std::ofstream(journal) << AppMenuChoice(130, 11)  // Edit > Select All
                                  + AppMenuChoice(129, 10)   // File > Export
                                  + AppClickAt(boxH, boxV)   // Selected objects only
                                  + AppReturnKey()           // OK with the remembered filter
                                  + AppTypedText("Exported") + AppReturnKey() + AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, source}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string exported = user.file("Drawings/Exported.qk6");
    ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
    // Read here by the legacy reader into an empty list: the selection's
    // shown lines, not the line of the hidden layer that Select All took.
    EntListClass list;
    thelist = &list;
    ASSERT_EQ(SARNIX_Read(FileNameSpec(exported), nullptr), 1);
    std::vector<std::pair<Pt3D, Pt3D>> lines;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_LINE) lines.emplace_back(el->Data()->GetPts(0), el->Data()->GetPts(1));
    thelist = nullptr;
    ASSERT_EQ(lines.size(), 2u);
    auto near = [](Pt3D a, Pt3D b) { return (a - b).length() <= 1e-9; };
    EXPECT_TRUE(near(lines[0].first, Pt3D(0.25, 0.5, 0)) && near(lines[0].second, Pt3D(3.75, 0.5, 0)));
    EXPECT_TRUE(near(lines[1].first, Pt3D(1.5, 2, 0)) && near(lines[1].second, Pt3D(2.5, 2.25, 0)));
    list.FreeList(1);
}
