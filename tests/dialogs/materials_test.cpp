// The materials database: reading "Materials.ini", the lookups, the two
// edits of the user's copy and the material names of the bill of materials.
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "dialogs/materials.h"
#include "entities/curves/line.h"
#include "entities/solids/regen_fixture.h"
#include "support/temp_home.h"

namespace {

// An id is the category number in the high byte and the material number in the low byte: Oak is 2
// · 256 + 1 = 0x0201. The second "steel" differs from the first in case alone, and "Unnumbered"
// has no number from which an id could be formed.
constexpr const char* kFixture =
    "[_Categories]\n"
    "Metals=0\n"
    "Plastics=1\n"
    "Woods=2\n"
    "Unnumbered=\n"
    "[Metals]\n"
    "Steel=1\n"
    "Copper=2\n"
    "[Plastics]\n"
    "ABS=1\n"
    "steel=2\n"
    "[Woods]\n"
    "Oak=1\n"
    "[Unnumbered]\n"
    "Ghost=1\n"
    "[Metals.Steel]\n"
    "Density=0.2836\n"
    "[Metals.Copper]\n"
    "Density=0.3237\n"
    "[Plastics.ABS]\n"
    "Density=0.0376\n"
    "[Woods.Oak]\n"
    "Density=0.0271\n";

class MaterialsTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& content)
    {
        const std::string path = dir.file(name);
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the copy IniFile may hold for this path is dropped. Without that step a path
        // written twice could be read with its old content.
        std::ofstream(path) << content;
        IniFile::ForgetCopy(path);
        return path;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing_support::TempDir dir;
};

TEST_F(MaterialsTest, TheFileGivesIdsByCategoryAndNumberAndEachNameOnce)
{
    qozMaterialDB db(write("Materials.ini", kFixture));
    struct Case {
        const char* name;
        unsigned short id;
        double density;
    } cases[] = {{"Steel", 0x0001, 0.2836}, {"Copper", 0x0002, 0.3237}, {"ABS", 0x0101, 0.0376}, {"Oak", 0x0201, 0.0271}};
    for (const Case& c : cases) {
        const qozMaterialProps* m = db.FindMaterial(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->Id(), c.id) << c.name;
        EXPECT_DOUBLE_EQ(m->Density(), c.density) << c.name;
        // Compares pointers: both lookups must lead to the same entry, not to equal ones.
        EXPECT_EQ(db.FindMaterial(c.id), m) << c.name;
    }
    // Six entries are listed; "steel" under Plastics repeats a name and Ghost has no category
    // number, which leaves four.
    EXPECT_EQ(db.Count(), 4) << "the second steel and the unnumbered category are left out";
    EXPECT_STREQ(db.FindMaterial("steel")->Category(), "Metals") << "the first met in category order";
    EXPECT_EQ(db.FindMaterial("Ghost"), nullptr);
}

TEST_F(MaterialsTest, NamesAlikeInTheirFirstSixtyThreeCharactersAreOneName)
{
    // 63 characters are kept, so the endings "one" and "two" are cut off and the entry of category
    // 0 stays.
    const std::string stem(63, 'G');
    qozMaterialDB db(write("Materials.ini", "[_Categories]\nA=0\nB=1\n[A]\n" + stem + "one=1\n[B]\n" + stem +
                                                "two=1\n"));
    EXPECT_EQ(db.Count(), 1) << "the cut names are equal";
    ASSERT_NE(db.FindMaterial(stem.c_str()), nullptr);
    EXPECT_EQ(db.FindMaterial(stem.c_str())->Id(), 0x0001);
}

TEST_F(MaterialsTest, LookupsByNameAndTheCursor)
{
    qozMaterialDB db(write("Materials.ini", kFixture));
    // Case is ignored and a "[Category] " prefix is accepted, but a trailing blank is not trimmed.
    // Empty and null texts find nothing.
    struct Case {
        const char* text;
        const char* found;  // null: nothing
    } cases[] = {{"[Metals] steel", "Steel"}, {"STEEL", "Steel"}, {"Steel ", nullptr},
                 {"[Plastics] ABS", "ABS"},   {"", nullptr},       {nullptr, nullptr}};
    for (const Case& c : cases) {
        const qozMaterialProps* m = db.FindMaterial(c.text);
        if (c.found == nullptr) {
            EXPECT_EQ(m, nullptr) << (c.text ? c.text : "(null)");
        } else {
            EXPECT_STREQ(m ? m->Name(0) : "", c.found) << c.text;
        }
    }
    EXPECT_STREQ(db.FindMaterial("Copper")->Name(1), "[Metals] Copper");

    // Two entries of one name, possible only through Add: the later wins.
    db.Add(new qozMaterialProps("Other", "Steel", 0.29, 0x0501));
    EXPECT_EQ(db.FindMaterial("Steel")->Id(), 0x0501);
    EXPECT_EQ(db.Add(nullptr), 0);

    // A start other than 0 shows that FindFirst sets the cursor itself.
    unsigned cursor = 7;
    EXPECT_STREQ(db.FindFirst(&cursor)->Name(0), "Steel");
    EXPECT_EQ(cursor, 0u);
    EXPECT_EQ(db.FindPrev(&cursor), nullptr);
    EXPECT_EQ(cursor, 0u) << "the cursor stays at 0";
    // Starts at 1 for the entry FindFirst returned; the failed FindPrev left the cursor on it, so
    // the loop counts the rest.
    int count = 1;
    while (db.FindNext(&cursor) != nullptr) ++count;
    EXPECT_EQ(count, db.Count());
}

TEST_F(MaterialsTest, AddingAndRemovingKeepTheNumbersOfTheOthers)
{
    const std::string userPath = write("user.ini", kFixture);
    // Steel is the one built-in material here; the others exist in the user's file alone and may
    // be changed.
    const std::string appPath = write("app.ini", "[_Categories]\nMetals=0\n[Metals]\nSteel=1\n[Metals.Steel]\nDensity=0.2836\n");
    IniFile user(userPath, true);
    const IniFile application(appPath, false);
    // `confirm` may stay null because no add in this test meets a name that is already present.
    auto add = [&](const char* category, const char* name, double density, bool (*confirm)() = nullptr) {
        return MAT_AddToFile(user, application, category, name, density, confirm);
    };

    MaterialAddOutcome out = add("Composites", "Carbon", 0.056);
    EXPECT_EQ(out.result, MaterialAddResult::Added);
    EXPECT_EQ(out.id, 0x0301) << "a new category beside three numbered 0 to 2 is number 3, its material 1";

    out = add("Metals", "Brass", 0.307);
    EXPECT_EQ(out.id, 0x0003);
    // After both removals the highest number left in Metals is 1, yet Bronze must get 4. The next
    // number therefore cannot be worked out from the remaining entries. If 2 were given again, a
    // solid that still holds id 0x0002 would turn from Copper into Bronze.
    ASSERT_TRUE(MAT_RemoveFromFile(user, "Metals", "Copper"));
    ASSERT_TRUE(MAT_RemoveFromFile(user, "Metals", "Brass"));
    out = add("Metals", "Bronze", 0.318);
    EXPECT_EQ(out.id, 0x0004) << "no removed number is handed out again";
    {
        // A new database on the same path shows that the edits can be read back from there, not
        // just through `user`.
        qozMaterialDB db(userPath);
        EXPECT_EQ(db.FindMaterial("Steel")->Id(), 0x0001) << "the others keep their ids";
        EXPECT_EQ(db.FindMaterial("Copper"), nullptr);
        EXPECT_EQ(db.FindMaterial("Bronze")->Id(), 0x0004);
        EXPECT_NEAR(db.FindMaterial("Bronze")->Density(), 0.318, 1e-12);
    }

    // The only material of a category takes the category with it; the
    // categories after it keep their numbers, and its number is not reused.
    ASSERT_TRUE(MAT_RemoveFromFile(user, "Woods", "Oak"));
    // Categories 2 and 3 are now both gone and the highest left is 1, but Stone still becomes 4.
    ASSERT_TRUE(MAT_RemoveFromFile(user, "Composites", "Carbon"));
    out = add("Stone", "Granite", 0.0975);
    EXPECT_EQ(out.id, 0x0401) << "the removed category 3 is not handed out again";
    {
        qozMaterialDB db(userPath);
        EXPECT_EQ(db.FindMaterial("ABS")->Id(), 0x0101);
        EXPECT_EQ(db.FindMaterial("Oak"), nullptr);
    }
    // Woods went away with Oak, so a second removal finds nothing and reports false.
    EXPECT_FALSE(MAT_RemoveFromFile(user, "Woods", "Oak"));
}

TEST_F(MaterialsTest, BuiltInMaterialsBadNamesAndFullCategoriesChangeNothing)
{
    const std::string userPath = write("user.ini", kFixture);
    const std::string appPath = write("app.ini", "[_Categories]\nMetals=0\n[Metals]\nSteel=1\n");
    IniFile user(userPath, true);
    const IniFile application(appPath, false);
    // Taken before the first attempt, so the comparison after the loop covers every row.
    const std::string before = read(userPath);
    // The refused names hold characters that have a meaning in an ini file or would split the
    // line. A dot in a category would clash with the "[Category.Name]" density sections, and
    // "_Categories" is the section that lists the categories. Empty names and a negative density
    // are refused as well.
    struct Case {
        const char* category;
        const char* name;
        double density;
        MaterialAddResult result;
    } cases[] = {
        {"Metals", "Steel", 0.3, MaterialAddResult::BuiltIn},
        {"Metals", "a=b", 0.3, MaterialAddResult::Refused},
        {"Metals", "[x]", 0.3, MaterialAddResult::Refused},
        {"Metals", "semi;colon", 0.3, MaterialAddResult::Refused},
        {"Metals", "two\nlines", 0.3, MaterialAddResult::Refused},
        {"Light.Metals", "Tin", 0.26, MaterialAddResult::Refused},
        {"_Categories", "Tin", 0.26, MaterialAddResult::Refused},
        {"", "Tin", 0.26, MaterialAddResult::Refused},
        {"Metals", "", 0.26, MaterialAddResult::Refused},
        {"Metals", "Tin", -1, MaterialAddResult::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MAT_AddToFile(user, application, c.category, c.name, c.density, nullptr).result, c.result);
    }
    EXPECT_EQ(read(userPath), before) << "the file is unchanged";

    // A material the user added before: replaced only when confirmed.
    EXPECT_EQ(MAT_AddToFile(user, application, "Metals", "Copper", 0.33, [] { return false; }).result,
              MaterialAddResult::Declined);
    const MaterialAddOutcome replaced =
        MAT_AddToFile(user, application, "Metals", "Copper", 0.33, [] { return true; });
    EXPECT_EQ(replaced.result, MaterialAddResult::Replaced);
    // The replaced material keeps its number, so solids that hold the id still find it.
    EXPECT_EQ(replaced.id, 0x0002);

    // Number 255 is the last a category holds.
    user.PutUINT16("Woods", "Teak", 255);
    EXPECT_EQ(MAT_AddToFile(user, application, "Woods", "Ash", 0.025, nullptr).result, MaterialAddResult::Refused);
}

TEST_F(MaterialsTest, TheShippedFileHoldsUniqueMaterialsWithDensities)
{
    qozMaterialDB db(KESTRO_SHIPPED_MATERIALS);
    ASSERT_GT(db.Count(), 20);
    std::set<unsigned short> ids;
    unsigned cursor = 0;
    for (const qozMaterialProps* m = db.FindFirst(&cursor); m != nullptr; m = db.FindNext(&cursor)) {
        // insert reports false in `second` when the id is already in the set.
        EXPECT_TRUE(ids.insert(m->Id()).second) << m->Name(1);
        EXPECT_GT(m->Density(), 0.001) << m->Name(1);
        // The bounds also catch a missing density or one in another unit: steel is about 0.28 in
        // pounds per cubic inch but 7.85 in grams per cubic centimetre.
        EXPECT_LT(m->Density(), 1.0) << m->Name(1) << " (pounds per cubic inch)";
    }
    ASSERT_NE(db.FindMaterial("Steel"), nullptr);
    EXPECT_NEAR(db.FindMaterial("Steel")->Density(), 0.2836, 0.005);
}

class MaterialNameTest : public solid_testing::RegenTest {
protected:
    void TearDown() override
    {
        // The database is global, so it is deleted and cleared here, even when a test stops early,
        // to keep its entries from later tests. Deleting null does no harm if a test never made
        // one.
        delete gMatDB;
        gMatDB = nullptr;
        RegenTest::TearDown();
    }
};

TEST_F(MaterialNameTest, TheBillOfMaterialsNamesOnlyAKnownMaterialOfASolid)
{
    gMatDB = new qozMaterialDB();
    gMatDB->Add(new qozMaterialProps("Metals", "Steel", 0.2836, 0x0001));
    SolidClass* part = box();
    // The id is set on the history container, while the names are asked for through `part`, so the
    // lookup has to go from the feature to its container.
    SolidClass* holder = SOLIDU_GetHistoryContainer(part, 1);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // No name is given for an entity that is not a solid, for the id 0xFFFF, or for an id the
    // database does not hold.
    struct Case {
        EntData* entity;
        unsigned short id;
        const char* name;
        const char* category;
    } cases[] = {{&line, 0x0001, "", ""}, {part, 0xFFFF, "", ""}, {part, 0x0707, "", ""}, {part, 0x0001, "Steel", "Metals"}};
    for (const Case& c : cases) {
        holder->SetMaterialId(c.id);
        // Filled with "x" so that an empty result proves the call wrote the empty strings itself.
        char name[64] = "x", category[32] = "x";
        MassPropGetName(c.entity, name, category);
        EXPECT_STREQ(name, c.name) << c.id;
        EXPECT_STREQ(category, c.category) << c.id;
    }
}

}  // namespace
