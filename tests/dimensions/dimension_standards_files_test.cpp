// The standards table with its two files: the built-in standards, user
// standards added, saved, read again and deleted, labels and their case,
// stale index entries, editability, and the two small vocabularies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "base/ini_file.h"
#include "dimension_fixture.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own directory with a copy of the maker's file and an empty user's file, so
// tests can append to, rewrite or delete from either without touching the shipped one.
class StandardsFilesTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        // Process id and test name together keep test processes running at the same time out of
        // each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("dimstd_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_system = (m_dir / "SysDimen.ini").string();
        m_user = (m_dir / "StdDimen.ini").string();
        // The shipped maker's file and an empty user's file.
        std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/SysDimen.ini", m_system);
        std::ofstream(m_user) << "";
    }
    void TearDown() override
    {
        IniFile::ForgetCopy(m_system);
        IniFile::ForgetCopy(m_user);
        std::error_code ec;
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not break the teardown.
        std::filesystem::remove_all(m_dir, ec);
        DimensionTest::TearDown();
    }

    // A table loaded afresh from the two files (the cached copies of the
    // files dropped first, as in a new run).
    std::unique_ptr<DimStdDefs> load()
    {
        IniFile::ForgetCopy(m_system);
        IniFile::ForgetCopy(m_user);
        auto t = std::make_unique<DimStdDefs>();
        t->Load(m_system, m_user);
        return t;
    }

    // Starts from the values of standard 3 and changes label, text offset and editability. The
    // item gets its own id only from Add(), so tests read dimStandard after that call.
    static DimStdDefItem userItem(const char* label, double offset = 0.2)
    {
        DimStdDefItem item;
        DIMEN_InitDimenStruct(&item.data, 3);
        item.data.SetDimStdLabel(label);
        item.data.textOffset = offset;
        item.editable = 1;
        return item;
    }

    std::filesystem::path m_dir;
    std::string m_system, m_user;
};

TEST_F(StandardsFilesTest, AnEmptyUserFileGivesExactlyTheNineBuiltInStandards)
{
    auto t = load();
    ASSERT_EQ(t->Count(), 9);
    for (long i = 0; i < 9; ++i) {
        // Indexes start at 0 and ids at 1, so the standard at index 0 has id 1 and the one at
        // index 8 has id 9.
        EXPECT_EQ(t->Data(i)->data.dimStandard, i + 1);
        EXPECT_EQ(std::string(t->Data(i)->data.stdLabel), DIMEN_BuiltInStandardLabel(static_cast<unsigned short>(i + 1)));
        EXPECT_EQ(t->ItemIsEditable(i), 0);
    }
    // The labels of the shipped strings differ from each other.
    for (unsigned short a = 1; a <= 9; ++a)
        for (unsigned short b = a + 1; b <= 9; ++b)
            EXPECT_NE(DIMEN_BuiltInStandardLabel(a), DIMEN_BuiltInStandardLabel(b)) << a << " " << b;
    // The shipped file holds the factory values.
    DimenStruct din;
    // Id 2 is at index 1, hence the comparison with Data(1) below.
    DIMEN_InitDimenStruct(&din, 2);
    EXPECT_NEAR(t->Data(1)->data.arrowLeader, din.arrowLeader, 1e-12);
    EXPECT_EQ(t->Data(1)->data.textPlacement, din.textPlacement);
    EXPECT_EQ(t->Data(7)->data.dimFlags & DIMFLAG_Stacked, DIMFLAG_Stacked);
}

TEST_F(StandardsFilesTest, UserStandardsTakeFreshIdsAndComeBackInTheNextRun)
{
    auto t = load();
    DimStdDefItem mine = userItem("Workshop", 0.321);
    ASSERT_EQ(t->Add(mine), 1);
    // Nine built-in standards are loaded, so the first user standard gets id 10 and the next one
    // 11.
    EXPECT_EQ(mine.data.dimStandard, 10);
    ASSERT_EQ(t->WriteItemToIni(mine), 1);
    DimStdDefItem other = userItem("Second");
    ASSERT_EQ(t->Add(other), 1);
    ASSERT_EQ(t->WriteItemToIni(other), 1);
    EXPECT_EQ(other.data.dimStandard, 11);
    // The old table is gone before the new one loads, so whatever comes back was read from the
    // files.
    t.reset();
    t = load();
    ASSERT_EQ(t->Count(), 11);
    // The lookup by label ignores letter case: "workshop" finds "Workshop".
    const DimStdDefItem* back = t->Data("workshop", nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->data.textOffset, 0.321);
    EXPECT_EQ(back->data.dimStandard, 10);
    // The cast picks the overload that takes an id; a long would be taken as an index.
    EXPECT_EQ(t->ItemIsEditable(static_cast<unsigned short>(10)), 1);
    // A deletion in the middle: the next id is the smallest free one above
    // the count.
    ASSERT_EQ(t->Delete(static_cast<unsigned short>(3)), 1);
    EXPECT_EQ(t->Count(), 10);
    DimStdDefItem third = userItem("Third");
    ASSERT_EQ(t->Add(third), 1);
    EXPECT_EQ(third.data.dimStandard, 12);
    // An unknown id deletes nothing and returns 0, so the count stays at the ten left plus
    // "Third".
    EXPECT_EQ(t->Delete(static_cast<unsigned short>(999)), 0);
    EXPECT_EQ(t->Count(), 11);
}

TEST_F(StandardsFilesTest, LabelsKeepThirtyTwoCharactersAndDifferMoreThanByCase)
{
    auto t = load();
    const std::string forty = "Forty characters of label: 0123456789ABC";
    ASSERT_EQ(forty.size(), 40u);
    DimStdDefItem longOne = userItem(forty.c_str());
    ASSERT_EQ(t->Add(longOne), 1);
    ASSERT_EQ(t->WriteItemToIni(longOne), 1);
    // The first 32 of the 40 characters end in "01234"; the rest is dropped.
    const std::string kept = forty.substr(0, 32);
    EXPECT_EQ(std::string(longOne.data.stdLabel), kept);
    DimStdDefItem sameButCase = userItem(DIMEN_BuiltInStandardLabel(3).c_str());
    // Lowered in place, so the label differs from the built-in one by case alone and Add() must
    // turn it down.
    for (char* c = sameButCase.data.stdLabel; *c != 0; ++c) *c = static_cast<char>(std::tolower(*c));
    EXPECT_EQ(t->Add(sameButCase), 0) << "dropped";
    t.reset();
    // The cached copy is dropped so that the section is looked for in the file as it is on disk,
    // under the shortened label.
    IniFile::ForgetCopy(m_user);
    IniFile ini(m_user, false);
    EXPECT_TRUE(ini.LookupSection(kept.c_str()));
}

TEST_F(StandardsFilesTest, StaleIndexEntriesGoFromTheUsersFileButStayInTheMakers)
{
    {
        // Both files get an index entry that names a section they do not have. The block closes
        // the streams, so the text is on disk before slurp() and load() read it.
        std::ofstream(m_user) << "[Index]\nGone=dbg\n";
        std::ofstream sys(m_system, std::ios::app);
        sys << "\n[Index]\nAlso Gone=dbg\n";
    }
    const std::string systemBefore = slurp(m_system);
    {
        // The table is destroyed at the end of this block, before either file is examined.
        auto t = load();
        EXPECT_EQ(t->Count(), 9);
    }
    IniFile::ForgetCopy(m_system);
    IniFile::ForgetCopy(m_user);
    EXPECT_EQ(slurp(m_system), systemBefore) << "the maker's file is only read";
    IniFile user(m_user, false);
    std::list<std::string> entries;
    user.GetSectionLVals("Index", entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(StandardsFilesTest, BuiltInStandardsAreNeverEditable)
{
    {
        std::ofstream sys(m_system, std::ios::app);
        sys << "\n[Extra]\nEditable=TRUE\n";
        IniFile::ForgetCopy(m_system);
    }
    {
        // "Editable" TRUE in the section of a built-in standard.
        std::string all = slurp(m_system);
        // Only the first match is changed, and 14 is the length of "Editable=FALSE". If the text
        // were not there, replace() would throw and the test would fail.
        const size_t at = all.find("Editable=FALSE");
        all.replace(at, 14, "Editable=TRUE");
        std::ofstream(m_system) << all << "\n[Index]\nExtra=dbg\n";
    }
    auto t = load();
    // The nine built-in standards plus "Extra", which the index entry above brings in from the
    // maker's file.
    ASSERT_EQ(t->Count(), 10);
    EXPECT_EQ(t->ItemIsEditable(static_cast<unsigned short>(1)), 0);
    EXPECT_EQ(t->ItemIsEditable(t->Data("Extra", nullptr)), 0) << "the maker's further standards neither";
    // A null item and an index past the end both count as not editable.
    EXPECT_EQ(t->ItemIsEditable(static_cast<DimStdDefItem*>(nullptr)), 0);
    EXPECT_EQ(t->ItemIsEditable(static_cast<long>(99)), 0);
}

TEST_F(StandardsFilesTest, PlacementNamesAndKindNames)
{
    EXPECT_EQ(DIMEN_Text2TxtPlacement("over"), 3);
    // An unknown word gives 0, and a number without a name gives null.
    EXPECT_EQ(DIMEN_Text2TxtPlacement("sideways"), 0);
    EXPECT_EQ(DIMEN_TxtPlacement2Text(5, nullptr, 0), nullptr);
    // Six bytes hold the five letters of "Horiz" and the terminator.
    char buffer[6];
    EXPECT_STREQ(DIMEN_TxtPlacement2Text(1, buffer, sizeof buffer), "Horiz");
    char name[64];
    for (unsigned kind = 77; kind <= 105; ++kind) {
        DIMEN_SubTypeToStr(static_cast<unsigned char>(kind), name);
        // Several kinds can share one name, so the way back from name to kind need not return the
        // kind it started from; the highest kind with that name is expected.
        const unsigned char found = DIMEN_StrToSubType(name);
        // The highest kind of that name.
        unsigned char highest = 0;
        char other[64];
        // The loop runs upwards and overwrites `highest` at each match, so the last match is the
        // highest.
        for (unsigned k = 77; k <= 105; ++k)
            if (std::string(DIMEN_SubTypeToStr(static_cast<unsigned char>(k), other)) == name) highest = static_cast<unsigned char>(k);
        EXPECT_EQ(found, highest) << kind;
    }
    EXPECT_EQ(DIMEN_StrToSubType("no such kind"), 0);
}

}  // namespace
