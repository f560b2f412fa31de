// The pen style manager.
#include "entities/core/pen_styles.h"

#include <cstring>

#include <filesystem>
#include <fstream>

#include "base/ini_file.h"
#include "base/prefs.h"
#include "entity_test_support.h"

using namespace entity_testing;

namespace {

// These tests check the style manager: its built-in and user styles, the pens that refer to them
// by id, and the two places styles are read from, document records and the user's settings file.
// Ids 1 to 9 are built in and user styles follow from 10, so deleting or reading styles can shift
// ids, and the manager then corrects the pens it finds through thelist. CleanUpStyleManager writes
// the user styles and InitStyleManager reads them back, so the order of these two calls decides
// what a test starts with.
std::string g_stylesFile;

class PenStyleTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        std::vector<std::string> texts(5000);
        // Text ids count from 1 and the vector from 0, so id 4783 sits at index 4782 and becomes
        // "Style 3", the name of built-in style 3.
        for (unsigned id = 4781; id <= 4789; ++id) texts[id - 1] = "Style " + std::to_string(id - 4780);
        SS = new InternationalString(texts);
        InitStyleManager();
    }
    void TearDown() override
    {
        delete prefs;
        // The next test must not find a pointer to deleted preferences, since several tests run
        // without setting any.
        prefs = nullptr;
        EntityTest::TearDown();
    }
};

// Valid ids run from 1 to Qty(), so both 0 and 10 give null here. A second InitStyleManager leaves
// the existing manager alone instead of adding another nine styles.
TEST_F(PenStyleTest, AFreshManagerHasTheNineBuiltInStyles)
{
    ASSERT_NE(StyleManager, nullptr);
    EXPECT_EQ(StyleManager->Qty(), 9);
    EXPECT_EQ(StyleManager->Qty_Static(), 9);
    EXPECT_EQ(StyleManager->Qty_User(), 0);
    const classStyle* third = StyleManager->GetStyle(3);
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->name, "Style 3");
    EXPECT_EQ(third->colour, (RGB8{255, 0, 0}));
    EXPECT_FLOAT_EQ(third->weight, -0.016f);
    EXPECT_EQ(third->pattern, 7);
    EXPECT_EQ(StyleManager->GetStyle(0), nullptr);
    EXPECT_EQ(StyleManager->GetStyle(10), nullptr);
    InitStyleManager();
    EXPECT_EQ(StyleManager->Qty(), 9) << "made once";
}

// A negative weight is a physical width in inches, so 0.7 mm is stored as -(0.7 / 25.4), about
// -0.0276. Going back to unit type 1 restores the inch value -0.02, which shows that the weights
// are set afresh and not converted from the previous ones.
TEST_F(PenStyleTest, MetricDocumentsTakeMillimetreWeights)
{
    prefs = new UserPrefs();
    prefs->unitGroup->UnitType = 4;
    StyleManager->ChangeUnits();
    EXPECT_FLOAT_EQ(StyleManager->GetStyle(2)->weight, static_cast<float>(-(0.7 / 25.4)));
    prefs->unitGroup->UnitType = 1;
    StyleManager->ChangeUnits();
    EXPECT_FLOAT_EQ(StyleManager->GetStyle(2)->weight, -0.02f);
}

// A pen holds its own copy of the style's width, so changing the manager's styles is not enough:
// ChangeUnits has to go through thelist and apply the style again. The pen keeps style id 2 while
// its width goes from -0.02 to about -0.0276.
TEST_F(PenStyleTest, ChangingUnitsReappliesTheBuiltInStylesToPens)
{
    EntListClass list;
    thelist = &list;
    auto* e = new TestCurve();
    e->m_flags.pen.SetPenStyle(e, 2);
    list.Insert(e);
    EXPECT_FLOAT_EQ(e->m_flags.pen.GetWidth(), -0.02f);
    prefs = new UserPrefs();
    prefs->unitGroup->UnitType = 4;
    StyleManager->ChangeUnits();
    EXPECT_FLOAT_EQ(e->m_flags.pen.GetWidth(), static_cast<float>(-(0.7 / 25.4)));
    EXPECT_EQ(e->m_flags.pen.GetPenStyle(), 2);
    // The list is local, so the global pointer must be cleared before it goes out of scope.
    thelist = nullptr;
}

// SetPenStyle copies the style's colour, pattern and width into the pen. A later setter that gives
// a different value, here 3.0 in place of -0.01, sets the id back to 0, because the pen no longer
// matches its style.
TEST_F(PenStyleTest, PensFollowAStyleUntilTheyDiffer)
{
    kxLineFont pen;
    pen.SetPenStyle(nullptr, 5);
    EXPECT_EQ(pen.GetPenStyle(), 5);
    EXPECT_EQ(pen.GetRGB(), (RGB8{0, 255, 0}));
    EXPECT_EQ(pen.GetLineStyle(), 2);
    EXPECT_FLOAT_EQ(pen.GetWidth(), -0.01f);
    pen.SetPenStyle(nullptr, 12);
    EXPECT_EQ(pen.GetPenStyle(), 5) << "an id beyond the styles does nothing";
    pen.SetWidth(3.0f);
    EXPECT_EQ(pen.GetPenStyle(), 0);
}

// Both lookups return 0 when nothing matches, the same number a pen uses for no style. The lookup
// by values needs all four to agree: style 9 is found with scale 1.0 but not with 2.0.
TEST_F(PenStyleTest, LookupsByNameIgnoreCaseAndByValuesAreExact)
{
    EXPECT_EQ(StyleManager->GetStyleId("STYLE 4"), 4);
    EXPECT_EQ(StyleManager->GetStyleId("nothing"), 0);
    EXPECT_EQ(StyleManager->GetStyleId(nullptr), 0);
    EXPECT_EQ(StyleManager->GetStyleId((RGB8{255, 0, 255}), -0.005f, 6, 1.0f), 9);
    EXPECT_EQ(StyleManager->GetStyleId((RGB8{255, 0, 255}), -0.005f, 6, 2.0f), 0);
}

// ModifyStyle and DeleteStyle take the number among the user styles, counted from 1, while
// GetStyle and the pens use ids, which are 9 higher. User style 1 is therefore id 10.
TEST_F(PenStyleTest, UserStylesAreAddedModifiedAndDeleted)
{
    // The hook's lambda captures nothing, so the counter has to be static, and it is reset because
    // a static keeps its value if the test runs again in the same process.
    static int changes = 0;
    changes = 0;
    ENT_Hooks().setFileChanged = [](short) { ++changes; };
    ASSERT_EQ(StyleManager->AddStyle("Mine", (RGB8{1, 2, 3}), 2.0f, 1, 0.5f), 1);
    ASSERT_EQ(StyleManager->AddStyle("Yours", (RGB8{4, 5, 6}), 3.0f, 0, 1.0f), 1);
    EXPECT_EQ(StyleManager->Qty_User(), 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(StyleManager->ModifyStyle(1, "Ours", (RGB8{7, 7, 7}), 1.0f, 2, 2.0f), 1);
    EXPECT_STREQ(StyleManager->GetStyle(10)->name, "Ours");
    // 11 is a valid id at this point but not a valid user number, as there are only two user
    // styles.
    EXPECT_EQ(StyleManager->ModifyStyle(11, "x", RGB8(), 1.0f, 0, 1.0f), 0);

    // Pens of later styles follow them to their new ids.
    EntListClass list;
    thelist = &list;
    auto* ofFirst = new TestCurve();
    auto* ofSecond = new TestCurve();
    ofFirst->m_flags.pen.SetPenStyleId(10);
    ofSecond->m_flags.pen.SetPenStyleId(11);
    list.Insert(ofFirst);
    list.Insert(ofSecond);
    ENT_State().linePen.SetPenStyleId(11);
    // Deleting id 10 moves "Yours" from 11 to 10. Pens with id 10 lose their style, pens with id
    // 11 get 10, and the current line pen in ENT_State() is corrected as well as the pens in the
    // list.
    EXPECT_EQ(StyleManager->DeleteStyle(1), 1);
    EXPECT_EQ(StyleManager->Qty_User(), 1);
    EXPECT_STREQ(StyleManager->GetStyle(10)->name, "Yours");
    EXPECT_EQ(ofFirst->m_flags.pen.GetPenStyle(), 0);
    EXPECT_EQ(ofSecond->m_flags.pen.GetPenStyle(), 10);
    EXPECT_EQ(ENT_State().linePen.GetPenStyle(), 10);
    EXPECT_EQ(StyleManager->DeleteStyle(0), 0);
    EXPECT_EQ(StyleManager->DeleteStyle(5), 0);
    thelist = nullptr;
}

// The limit applies to Qty(), so the nine built-in styles use up part of it. The assertion inside
// the loop also ends it if an addition fails early, which would otherwise repeat forever.
TEST_F(PenStyleTest, StyleIdsStopAtTheLastByte)
{
    while (StyleManager->Qty() < STYLE_MaxId) ASSERT_EQ(StyleManager->AddStyle("s", RGB8(), 1.0f, 0, 1.0f), 1);
    EXPECT_EQ(StyleManager->AddStyle("one too many", RGB8(), 1.0f, 0, 1.0f), 0);
}

TEST_F(PenStyleTest, StylesDifferingOnlyInColourAreNotEqual)
{
    classStyle a("Same"), b("Same");
    EXPECT_TRUE(a == b);
    b.colour = (RGB8{1, 0, 0});
    EXPECT_TRUE(a != b);
    classStyle longName(std::string(100, 'x').c_str());
    // A name of 100 characters is cut to 63, which leaves room for the terminating zero in 64
    // bytes.
    EXPECT_EQ(std::strlen(longName.name), 63u);
    EXPECT_FLOAT_EQ(classStyle().weight, -0.01f);
}

// A version-1 document record: two user styles, the first without a name.
void writeVersionOne(FileStream file, char kind)
{
    const long outer = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, 1);
    FILEIO_write_long(file, kind, 3);
    const char* names[] = {"", "Doc style", "Second"};
    for (const char* name : names) {
        const long inner = FILEIO_GetDataPos(file, kind);
        FILEIO_write_short(file, kind, 1);
        // The buffer is zeroed and at most 63 characters are copied, so the 64 bytes written
        // always end in a zero.
        char text[64] = {};
        std::strncpy(text, name, 63);
        FILEIO_write_string(file, kind, text, 64);
        RGB8_Write((RGB8{10, 20, 30}), file, kind);
        FILEIO_write_float(file, kind, 0.015f);
        FILEIO_write_char(file, kind, 3);
        FILEIO_write_float(file, kind, 1.5f);
        FILEIO_write_char(file, kind, 0);
        FILEIO_write_char(file, kind, 0);
        FILEIO_write_float(file, kind, 0.25f);
        FILEIO_write_float(file, kind, 0.1f);
        FILEIO_SetDataSize(file, kind, inner);
    }
    FILEIO_SetDataSize(file, kind, outer);
}

// The file numbers its styles 10, 11 and 12. The unnamed one is dropped and "Existing" already has
// id 10, so "Doc style" and "Second" land on 11 and 12: one place lost and one gained. Entities
// after the one passed to Read are remapped, while that entity keeps its own id.
TEST_F(PenStyleTest, VersionOneRecordsAddTheirStylesAndRemapPens)
{
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        CleanUpStyleManager();
        // The last kind's styles were written back: each kind starts without them.
        const std::string stylesFile = testing_support::SettingsHome::settingsFile(14);
        std::filesystem::remove(stylesFile);
        // The manager reads its styles through IniFile, so the copy held there has to go along
        // with the file on disk.
        IniFile::ForgetCopy(stylesFile);
        InitStyleManager();
        StyleManager->AddStyle("Existing", RGB8(), 1.0f, 0, 1.0f);
        EntListClass list;
        thelist = &list;
        TestCurve before;
        before.m_flags.pen.SetPenStyleId(11);
        list.Insert(&before);
        auto* dropped = new TestCurve();
        auto* second = new TestCurve();
        auto* third = new TestCurve();
        auto* builtIn = new TestCurve();
        dropped->m_flags.pen.SetPenStyleId(10);
        second->m_flags.pen.SetPenStyleId(11);
        third->m_flags.pen.SetPenStyleId(12);
        builtIn->m_flags.pen.SetPenStyleId(3);
        for (TestCurve* e : {dropped, second, third, builtIn}) list.Insert(e);
        Stream s;
        writeVersionOne(s.get(), kind);
        s.rewind();
        ASSERT_EQ(StyleManager->Read(s.get(), kind, &before), 1);
        EXPECT_EQ(StyleManager->Qty_User(), 3) << "an unnamed style is dropped";
        const classStyle* added = StyleManager->GetStyle(11);
        ASSERT_NE(added, nullptr);
        EXPECT_STREQ(added->name, "Doc style");
        EXPECT_FLOAT_EQ(added->weight, -0.015f) << "a small positive weight is physical";
        EXPECT_FLOAT_EQ(added->arrowLength, 0.25f);
        EXPECT_EQ(dropped->m_flags.pen.GetPenStyle(), 0);
        EXPECT_EQ(second->m_flags.pen.GetPenStyle(), 11);
        EXPECT_EQ(third->m_flags.pen.GetPenStyle(), 12);
        EXPECT_EQ(builtIn->m_flags.pen.GetPenStyle(), 3) << "built-in styles keep their ids";
        EXPECT_EQ(before.m_flags.pen.GetPenStyle(), 11);
        // SetPenStyleId stored just the number, so this colour shows that Read also applied the
        // new style's values to the pen.
        EXPECT_EQ(second->m_flags.pen.GetRGB(), (RGB8{10, 20, 30}));
        // This curve is a local declared after the list and is destroyed before it, so it is taken
        // out first and the list is not left with a pointer to a dead object.
        list.Remove(&before);
        thelist = nullptr;
    }
}

// Write succeeds, but reading its record back returns 0 and adds nothing, so a 0 from Read need
// not mean a damaged stream. A null stream gives 0 in both directions.
TEST_F(PenStyleTest, TheCurrentRecordHoldsOnlyItsVersion)
{
    for (char kind : {char(1), char(2)}) {
        Stream s;
        ASSERT_EQ(StyleManager->Write(s.get(), kind, 9), 1);
        s.rewind();
        EXPECT_EQ(StyleManager->Read(s.get(), kind, nullptr), 0) << "version 2 carries no styles";
        EXPECT_EQ(StyleManager->Qty(), 9);
    }
    EXPECT_EQ(StyleManager->Write(nullptr, 2, 9), 0);
    EXPECT_EQ(StyleManager->Read(nullptr, 2, nullptr), 0);
}

class PenStyleFileTest : public PenStyleTest {
protected:
    void SetUp() override
    {
        // The path lies under the settings folder of the running test, so it is looked up again
        // for each one.
        g_stylesFile = testing_support::SettingsHome::settingsFile(14);
        PenStyleTest::SetUp();
    }
};

TEST_F(PenStyleFileTest, UserStylesSurviveAWriteAndARead)
{
    StyleManager->AddStyle("Thick red", (RGB8{200, 10, 1}), 2.5f, 3, 0.75f);
    StyleManager->AddStyle("Dots", (RGB8{0, 128, 255}), -0.01f, 6, 2.0f);
    CleanUpStyleManager();  // writes the user styles
    InitStyleManager();
    ASSERT_EQ(StyleManager->Qty_User(), 2);
    const classStyle* first = StyleManager->GetStyle(10);
    EXPECT_STREQ(first->name, "Thick red");
    EXPECT_EQ(first->colour, (RGB8{200, 10, 1}));
    EXPECT_FLOAT_EQ(first->weight, 2.5f);
    EXPECT_EQ(first->pattern, 3);
    EXPECT_FLOAT_EQ(first->scale, 0.75f);
    const classStyle* second = StyleManager->GetStyle(11);
    EXPECT_EQ(second->colour, (RGB8{0, 128, 255}));
    EXPECT_FLOAT_EQ(second->weight, -0.01f);
}

TEST_F(PenStyleFileTest, MissingKeysGiveEmptyStyles)
{
    // The manager is closed before the file is written by hand, because closing it writes the user
    // styles and would replace this text.
    CleanUpStyleManager();
    {
        // The inner block closes the stream, so the whole text is on disk before InitStyleManager
        // reads it.
        std::ofstream out(g_stylesFile);
        out << "[Styles]\nnumberofuserstyles=2\nname1=Only\ncolor1=10,20,30\narrowLength1=0.25\n";
    }
    IniFile::ForgetCopy(g_stylesFile);
    InitStyleManager();
    ASSERT_EQ(StyleManager->Qty_User(), 2);
    EXPECT_STREQ(StyleManager->GetStyle(10)->name, "Only");
    EXPECT_FLOAT_EQ(StyleManager->GetStyle(10)->arrowLength, 0.25f);
    // The count alone creates the second style. Its missing numbers are read as 0 and do not take
    // the class default, which for the weight would be -0.01.
    const classStyle* empty = StyleManager->GetStyle(11);
    EXPECT_STREQ(empty->name, "");
    EXPECT_FLOAT_EQ(empty->weight, 0.0f);
    EXPECT_FLOAT_EQ(empty->scale, 0.0f);
    EXPECT_EQ(empty->colour, RGB8());
}

TEST_F(PenStyleFileTest, TheStylesFileIsTheOneOfTheUsersSettingsFolder)
{
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // path begins with the settings folder.
    EXPECT_EQ(g_stylesFile.rfind(m_settingsHome.path() + "/", 0), 0u) << g_stylesFile;
    EXPECT_EQ(StyleManager->Qty_User(), 0) << "a fresh home has no user styles";
    StyleManager->AddStyle("Kept", RGB8(), 1.0f, 0, 1.0f);
    CleanUpStyleManager();
    EXPECT_TRUE(std::filesystem::exists(g_stylesFile));
}

}  // namespace
