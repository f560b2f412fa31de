// Render library databases: loading a folder with invalid, duplicate and
// none entries, order and categories, cursors, capabilities and writing.
#include "render/render_spec_db.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/clock.h"
#include "library_testing.h"
#include "platform/input.h"
#include "render/material_spec.h"
#include "render/scene_specs.h"

using namespace library_testing;

namespace {

// Each test gets its own library member and fills it with small files before a database reads
// them. A database built with 1 loads in its constructor, so the files must be written first; one
// built with 0 stays empty until LoadDB or AddSpec.
class SpecDB : public testing::Test {
protected:
    // extra lands right after the Name line, so it can carry more keys of the [Material] section
    // or open a section of its own, as "[Color]" does.
    void material(const std::string& file, const std::string& category, const std::string& name,
                  const std::string& extra = "")
    {
        writeFile(library.installed(file), "[Material]\nCategory=" + category + "\nName=" + name + "\n" + extra);
    }
    // Walks with the database's own cursor, so a call restarts that cursor and leaves it at the
    // end. The result gives both the set of entries and their order.
    std::vector<std::string> names(qozRenderSpecDB& db)
    {
        std::vector<std::string> all;
        for (qozRenderSpec* s = db.FindFirstSpec(); s != nullptr; s = db.FindNextSpec()) all.push_back(s->FullName());
        return all;
    }
    LibraryHome library;
};

TEST_F(SpecDB, TheFirstOfEqualNamesStaysAndTheOthersAreSkippedWithAWarning)
{
    material("A.kxm", "Metals", "Chrome", "[Color]\nType=plain\n");
    material("B.kxm", "Metals", "Chrome");
    material("C.kxm", "metals", "CHROME");
    material("D.kxm", "metals", "Brass");
    material("E.kxm", "", "No category");
    // The capture has to exist before the database, because the warnings are logged while the
    // constructor loads.
    testing_support::LogCapture log;
    qozRenderMaterialDB db(1);
    // Five files leave two entries: B repeats A exactly, C differs from A only in case, and E has
    // an empty category. "Metals.Chrome" comes before "metals.Brass" although Brass sorts before
    // Chrome, since the category's spelling is compared first.
    EXPECT_EQ(names(db), (std::vector<std::string>{"Metals.Chrome", "metals.Brass"}));
    // 99 is no valid position here, so reading 0 afterwards proves that the lookup wrote the
    // index.
    unsigned int index = 99;
    qozRenderSpec* chrome = db.FindSpec("METALS", "chrome", &index);
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(std::string(chrome->GetPath()).find("A.kxm") != std::string::npos);
    // The warning names the skipped entry in its own spelling, which tells B's message from C's.
    EXPECT_TRUE(log.contains("Skipped Duplicate Material (Metals.Chrome)"));
    EXPECT_TRUE(log.contains("Skipped Duplicate Material (metals.CHROME)"));
    EXPECT_TRUE(log.contains("Invalid KXM file"));
    // "metals" and "Metals" are one category.
    EXPECT_EQ(db.CategoryCount(), 1u);
    EXPECT_EQ(db.AddCategory("METALS"), 0);
    EXPECT_NE(dynamic_cast<qozMaterialSpec*>(chrome), nullptr);
}

TEST_F(SpecDB, TheNoneCategoryKeepsOnlyTheNoneEntry)
{
    material("None.kxm", "<None>", "<None>");
    {
        qozRenderMaterialDB db(0);
        EXPECT_EQ(db.LoadDB(0), 1);
        EXPECT_EQ(db.Count(), 1u);
        // The none category is not counted, even while its entry is held.
        EXPECT_EQ(db.CategoryCount(), 0u);
    }
    material("Sky.kxm", "<none>", "Sky");
    qozRenderMaterialDB db(1);
    EXPECT_EQ(names(db), (std::vector<std::string>{"<None>"}));
    EXPECT_EQ(db.FindSpec("<None>", "Sky"), nullptr);
}

TEST_F(SpecDB, CursorsStopAtBothEndsAndTheLastEntryOfACategoryTakesIt)
{
    material("1.kxm", "Glass", "Clear");
    material("2.kxm", "Metals", "Gold");
    material("3.kxm", "Metals", "Chrome");
    material("4.kxm", "Woods", "Oak");
    qozRenderMaterialDB db(1);
    EXPECT_EQ(names(db), (std::vector<std::string>{"Glass.Clear", "Metals.Chrome", "Metals.Gold", "Woods.Oak"}));
    char buf[32];
    std::vector<std::string> categories;
    // Each name is copied into a string before the next call reuses buf.
    for (const char* c = db.FindFirstCategory(buf, sizeof buf); c != nullptr; c = db.FindNextCategory(buf, sizeof buf))
        categories.push_back(c);
    EXPECT_EQ(categories, (std::vector<std::string>{"Glass", "Metals", "Woods"}));
    // Asking twice shows that the cursor rests one past the last category and goes no further; a
    // single step back must then give "Woods".
    EXPECT_EQ(db.FindNextCategory(buf, sizeof buf), nullptr);
    EXPECT_EQ(db.FindNextCategory(buf, sizeof buf), nullptr);
    ASSERT_NE(db.FindPrevCategory(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "Woods");
    // The cursor is unsigned, so a step back from 0 has to return null and not wrap round to a
    // huge index.
    unsigned int cursor = 0;
    EXPECT_EQ(db.FindPrevSpec(&cursor), nullptr);
    EXPECT_STREQ(db.FindFirstSpec(&cursor)->FullName(), "Glass.Clear");
    EXPECT_EQ(db.FindPrevSpec(&cursor), nullptr);
    // More categories than entries: the cursor is bounded by the categories.
    for (const char* extra : {"A", "B", "C", "D", "E"}) db.AddCategory(extra);
    // Three categories plus five added make eight, against four entries. With no buffer the
    // returned pointer still serves as the end test.
    int seen = 0;
    for (const char* c = db.FindFirstCategory(nullptr, 0); c != nullptr; c = db.FindNextCategory(nullptr, 0)) ++seen;
    EXPECT_EQ(seen, 8);

    // Gold leaves Chrome behind, so "Metals" stays; Oak is alone in "Woods", so that category goes
    // with it.
    qozRenderSpec* gold = db.FindSpec("Metals", "Gold");
    ASSERT_EQ(db.DeleteSpec(gold), 1);
    // DeleteSpec only takes the entry out of the database; freeing it is left to the caller.
    delete gold;
    EXPECT_EQ(db.IsCategory("Metals"), 1);
    qozRenderSpec* oak = db.FindSpec("Woods", "Oak");
    ASSERT_EQ(db.DeleteSpec(oak), 1);
    delete oak;
    EXPECT_EQ(db.IsCategory("Woods"), 0);
    EXPECT_EQ(db.DeleteSpec(nullptr), 0);
}

TEST_F(SpecDB, EntriesGoStraightToTheirPlaceUpperCaseFirst)
{
    qozRenderMaterialDB db(0);
    // Every entry belongs in front of those already added, so each insertion is at the head.
    // AddSpec accepts both "metals.b" and "Metals.b", which loading a folder would treat as
    // duplicates.
    const char* order[][2] = {{"metals", "b"}, {"Metals", "b"}, {"Metals", "a"}, {"Glass", "z"}};
    int n = 0;
    for (const auto& entry : order) {
        const std::string path = library.installed("E" + std::to_string(n++) + ".kxm");
        writeFile(path, std::string("[Material]\nCategory=") + entry[0] + "\nName=" + entry[1] + "\n");
        // The file must be on disk by now, since the spec is built from its path.
        ASSERT_EQ(db.AddSpec(new qozMaterialSpec(path.c_str())), 1);
    }
    EXPECT_EQ(names(db), (std::vector<std::string>{"Glass.z", "Metals.a", "Metals.b", "metals.b"}));
    EXPECT_EQ(db.AddSpec(nullptr), 0);
}

TEST_F(SpecDB, AFolderReadInAnotherOrderThanItsEntriesJoinsThoseHeldInOrder)
{
    // The listing's order (by file name) is neither the entries' nor the
    // reverse of it; one entry was there before the folder was read.
    material("1.kxm", "Woods", "Oak");
    material("2.kxm", "Glass", "Clear");
    material("3.kxm", "Metals", "b");
    material("4.kxm", "Metals", "a");
    material("5.kxm", "Metals", "d");
    // This file lies outside the installed folder, so LoadDB does not meet it: five files read
    // plus this one give the count of 6.
    writeFile(library.home.file("elsewhere/c.kxm"), "[Material]\nCategory=Metals\nName=c\n");
    qozRenderMaterialDB db(0);
    ASSERT_EQ(db.AddSpec(new qozMaterialSpec(library.home.file("elsewhere/c.kxm").c_str())), 1);
    EXPECT_EQ(db.LoadDB(0), 1);
    EXPECT_EQ(names(db), (std::vector<std::string>{"Glass.Clear", "Metals.a", "Metals.b", "Metals.c", "Metals.d",
                                                   "Woods.Oak"}));
    // Read again, every file is a duplicate: nothing added, the order kept.
    EXPECT_EQ(db.LoadDB(0), 0);
    EXPECT_EQ(db.Count(), 6u);
    EXPECT_EQ(db.CategoryCount(), 3u);
}

TEST_F(SpecDB, CapabilitiesAndNamesOfTheKinds)
{
    qozRenderMaterialDB materials(0);
    qozDecalSpecDB decals(0);
    qozBackgroundSpecDB backgrounds(0);
    qozForegroundSpecDB foregrounds(0);
    qozEnvMapSpecDB maps(0);
    // Decals answer 3 differently by the second argument, 0 for 1 and 1 for 0, while materials
    // answer 1 to both.
    EXPECT_EQ(materials.QryCaps(3, 1), 1);
    EXPECT_EQ(decals.QryCaps(3, 1), 0);
    EXPECT_EQ(materials.QryCaps(3, 0), 1);
    EXPECT_EQ(decals.QryCaps(3, 0), 1);
    EXPECT_EQ(backgrounds.QryCaps(4, 1), 1);
    struct Kind {
        // A reference, so the databases must outlive the table; being const, it also needs GetName
        // and FolderKind to be const.
        const qozRenderSpecDB& db;
        const char* name;
        short folder;
    };
    const Kind kinds[] = {{materials, "Materials", 11},    {backgrounds, "Backgrounds", 13},
                          {foregrounds, "Foregrounds", 14}, {decals, "Decals", 15},
                          {maps, "Environment Maps", 30}};
    for (const Kind& k : kinds) {
        EXPECT_STREQ(k.db.GetName(nullptr, 0), k.name);
        EXPECT_EQ(k.db.FolderKind(), k.folder);
    }
    char cut[5];
    // Five bytes hold four characters and the terminator, so a long name is cut and still
    // terminated.
    EXPECT_STREQ(maps.GetName(cut, sizeof cut), "Envi");
    // Each database makes entries of its own kind, which apply as that kind.
    const std::unique_ptr<qozRenderSpec> background(backgrounds.AllocSpec(nullptr));
    const std::unique_ptr<qozRenderSpec> foreground(foregrounds.AllocSpec(nullptr));
    const std::unique_ptr<qozRenderSpec> map(maps.AllocSpec(nullptr));
    EXPECT_NE(dynamic_cast<qozBackgroundSpec*>(background.get()), nullptr);
    EXPECT_NE(dynamic_cast<qozForegroundSpec*>(foreground.get()), nullptr);
    ASSERT_NE(dynamic_cast<qozEnvMapSpec*>(map.get()), nullptr);
    EXPECT_EQ(map->PreviewEnvironment(), 1);
    EXPECT_EQ(background->FolderKind(), 13);
    EXPECT_EQ(map->FolderKind(), 30);
}

TEST_F(SpecDB, WritingTheDatabaseWritesOnlyUserEntries)
{
    material("Sys.kxm", "Metals", "Chrome", "SysDefined=true\n");
    material("User.kxm", "Metals", "Mine");
    const std::string sysBefore = readFile(library.installed("Sys.kxm"));
    // The database must load before the files are changed below, so that it holds entries without
    // the stray key.
    qozRenderMaterialDB db(1);
    ASSERT_EQ(db.Count(), 2u);
    // A user entry is written whole again: its extra text goes.
    writeFile(library.installed("User.kxm"), "[Material]\nCategory=Metals\nName=Mine\nStray=1\n");
    // A rewrite would drop the stray key, so finding it afterwards proves that the SysDefined file
    // was left alone.
    writeFile(library.installed("Sys.kxm"), sysBefore + "Stray=1\n");
    EXPECT_EQ(db.WriteDB(), 1);
    EXPECT_EQ(readFile(library.installed("User.kxm")).find("Stray"), std::string::npos);
    EXPECT_NE(readFile(library.installed("Sys.kxm")).find("Stray"), std::string::npos);
}

} // namespace

namespace {

// A clock on which every look takes three ticks, as reading a file of a
// large library does.
class SlowClock : public host::ManualClock {
public:
    uint32_t ticks() const override
    {
        // ticks() is const, so moving the clock needs the cast; it is valid because the test's
        // clock is not a const object. Advancing before the read makes even the first look see
        // time pass.
        const_cast<SlowClock*>(this)->advanceTicks(3);
        ++looks;
        return ManualClock::ticks();
    }
    mutable int looks = 0;
};

} // namespace

TEST_F(SpecDB, LoadingTurnsTheWaitCursorWhileTheFilesAreRead)
{
    for (int i = 0; i < 4; ++i) material("M" + std::to_string(i) + ".kxm", "Metals", "M" + std::to_string(i));
    SlowClock clock;
    // The clock is installed before the database is built, since the load happens in the
    // constructor.
    host::setClock(&clock);
    platform::resetCursorMemory();
    qozRenderMaterialDB db(1);
    // Both results are copied before the clock and the cursor memory are reset.
    const short shown = platform::cursorMemory();
    const int looks = clock.looks;
    // The global clock must stop pointing at the local one before that goes out of scope.
    host::setClock(nullptr);
    platform::resetCursorMemory();
    EXPECT_EQ(db.Count(), 4u);
    // Any frame from 15 to 18 will do, as the exact one depends on how many looks the load takes.
    EXPECT_GE(shown, 15) << "a frame of the wait cursor";
    EXPECT_LE(shown, 18);
    // Four files with at least one look each, at three ticks a look, make 12 ticks or more.
    EXPECT_GE(looks, 4) << "the cursor was asked to turn for each file";
}
