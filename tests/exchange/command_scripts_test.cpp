// Command-script parts: the commands over the script's own list, the line
// reader (line ends, long lines, the C locale, malformed lines), and the
// part insert that inserts only the finished, scaled part in one command.
#include "exchange/command_scripts.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>

#include "document/file_commands.h"
#include "document/open.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "model_exchange_fixture.h"
#include "kernel/kernel.h"

using namespace exchange_testing;

namespace {

// Fixture for scripts run straight against the script's own object list. SetUp opens such a list
// and TearDown closes it, so ids like "1" never carry over from one test to the next.
class CommandScriptTest : public ModelExchangeTest {
protected:
    void SetUp() override
    {
        ModelExchangeTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before InitTest runs.
        if (HasFatalFailure()) return;
        InitTest();
    }
    void TearDown() override
    {
        EntData* none = nullptr;
        // CleanUpTest may hand an entity back through the pointer. The fixture then owns it and
        // deletes it; deleting null does nothing.
        CleanUpTest("", &none);
        delete none;
        ModelExchangeTest::TearDown();
    }
    void run(const std::string& text) { ASSERT_EQ(script.ReadText(text), 1); }
    // The box of the body's vertices: exact for the blocks here.
    static bool corners(EntData* e, Pt3D* lo, Pt3D* hi)
    {
        std::vector<VERTEX*> vertices;
        // On failure lo and hi stay unset, so callers assert the result before they read them.
        if (!api_get_vertices(GEI_GetEntity(e), vertices).ok() || vertices.empty()) return false;
        *lo = *hi = GEI_VertexPosition(vertices[0]);
        for (VERTEX* v : vertices) {
            const Pt3D p = GEI_VertexPosition(v);
            lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
            hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
        }
        return true;
    }
    long documentCount() const { return thelist->Count(); }
    std::string writeScript(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. Binary mode keeps the line ends as given.
        std::ofstream(pathOf(name), std::ios::binary) << text;
        return pathOf(name);
    }

    CMSC3dFile script;
};

TEST_F(CommandScriptTest, ABoxIsNamedByItsIdAndLaterCommandsFindTheFirstOfTwoNamesakes)
{
    run("BOX,1,10,20,30\nbox,1,5,5,5\nbox,,10,20,30\n");
    ASSERT_EQ(SCRIPT_ObjectCount(), 2) << "the line without an id is skipped";
    EntData* first = findId("1");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(volume(first), 6000, 6000 * 1e-9);
    EXPECT_EQ(documentCount(), 0) << "nothing of a script is in the document";
    // The shift is the second point minus the first, here 10 in x: the box 10 wide, centred on 0,
    // goes from -5..5 to 5..15.
    run("move,1,0,0,0,10,0,0\n");
    Pt3D lo, hi;
    ASSERT_TRUE(corners(first, &lo, &hi));
    EXPECT_NEAR(lo.x, 5, 1e-9);
    EXPECT_NEAR(hi.x, 15, 1e-9);
}

TEST_F(CommandScriptTest, RotateZTurnsAQuarterTurnInRadians)
{
    // The angle is pi/2. Read as degrees it would barely turn the block, and lo.x would be about
    // -5.3 instead of -10.
    run("box,1,10,20,30\nrotatez,1,0,0,0,1.5707963267948966\n");
    EntData* e = findId("1");
    ASSERT_NE(e, nullptr);
    Pt3D lo, hi;
    ASSERT_TRUE(corners(e, &lo, &hi));
    // The block from (-5, -10) to (5, 10) turned by 90 degrees.
    EXPECT_NEAR(lo.x, -10, 1e-9);
    EXPECT_NEAR(hi.x, 10, 1e-9);
    EXPECT_NEAR(lo.y, -5, 1e-9);
    EXPECT_NEAR(hi.y, 5, 1e-9);
}

TEST_F(CommandScriptTest, AClosedTriangleExtrudesIntoAPrismAndAnOpenProfileMakesNothing)
{
    // Each line starts where the one before ended and the third returns to (0, 0). The area is 50,
    // and a height of 5 gives the volume 250.
    run("#line,0,0,0,10,0,0\n#line,10,0,0,0,10,0\n#line,0,10,0,0,0,0\nextrude,2,5,0\n");
    EntData* prism = findId("2");
    ASSERT_NE(prism, nullptr);
    EXPECT_NEAR(volume(prism), 0.5 * 10 * 10 * 5, 1e-6);
    // Without the third side the profile ends at (0, 10) and does not close, so id 3 is never made
    // and the prism stays the only object.
    run("#line,0,0,0,10,0,0\n#line,10,0,0,0,10,0\nextrude,3,5,0\n");
    EXPECT_EQ(findId("3"), nullptr);
    EXPECT_EQ(SCRIPT_ObjectCount(), 1);
    // The profile was emptied: a closed profile afterwards stands alone.
    run("#circle,0,0,0,2\nextrude,4,1,0\n");
    ASSERT_NE(findId("4"), nullptr);
    EXPECT_NEAR(volume(findId("4")), M_PI * 4, 1e-6);
}

TEST_F(CommandScriptTest, ARectangleRevolvesAboutItsAxisIntoATube)
{
    // The rectangle spans x 1 to 2 and z 0 to 3, and turns by 2 pi about the z axis: pi * (4 - 1)
    // * 3 = 9 pi.
    run("#line,1,0,0,2,0,0\n#line,2,0,0,2,0,3\n#line,2,0,3,1,0,3\n#line,1,0,3,1,0,0\n"
        "revolve,7,0,0,0,0,0,1,6.283185307179586\n");
    EntData* tube = findId("7");
    ASSERT_NE(tube, nullptr);
    EXPECT_NEAR(volume(tube), M_PI * (4 - 1) * 3, 1e-6);
    EXPECT_EQ(SCRIPT_ObjectCount(), 1);
}

TEST_F(CommandScriptTest, SubtractLeavesOneObjectAndNoOperandsAnywhere)
{
    // The cylinder of radius 2 is 20 long and passes right through the box of 10, so only 10 of
    // its length counts in the volume removed.
    run("box,1,10,10,10\ncylinder,2,2,20\nsubtract,1,2\n");
    EXPECT_EQ(SCRIPT_ObjectCount(), 1);
    EntData* result = findId("1");
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(volume(result), 1000 - M_PI * 4 * 10, 1e-6);
    EXPECT_EQ(findId("2"), nullptr);
    EXPECT_EQ(documentCount(), 0);
    run("sphere,5,3\nunion,1,5\n");
    EXPECT_EQ(SCRIPT_ObjectCount(), 1);
    run("cone,6,10,4,0\nintersect,1,9\n");
    EXPECT_EQ(SCRIPT_ObjectCount(), 2) << "a missing operand leaves both as they were";
    // The union's volume is measured rather than computed; it is the reference for the failed
    // intersection below.
    const double kept = volume(findId("1"));
    // Box 8 is moved 100 away and cannot touch object 1. The three objects left are 1, the cone 6
    // and 8.
    run("box,8,1,1,1\nmove,8,0,0,0,100,0,0\nintersect,1,8\n");
    EXPECT_EQ(SCRIPT_ObjectCount(), 3) << "an empty intersection leaves both operands";
    ASSERT_NE(findId("8"), nullptr);
    EXPECT_NEAR(volume(findId("1")), kept, 1e-9);
}

TEST_F(CommandScriptTest, FieldsAreReadAsTheCLocaleReadsThemAndAnEmptyFieldEndsTheList)
{
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale call may overwrite what the returned pointer
    // refers to.
    const std::string before = saved != nullptr ? saved : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.utf8"), nullptr);
    // The German locale has a decimal comma, so a locale-bound reader would stop at "10" and give
    // 40 instead of 42. In box 3 the fields read as 10, 2 and 0.
    run("box,1,10.5,2,2\nbox,2,7,,2,3\nbox,3,+1e1, 2x,abc\n");
    // Restored before the first assertion on the results, so that an early return does not leave
    // the German locale to later tests.
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_NE(findId("1"), nullptr);
    EXPECT_NEAR(volume(findId("1")), 42, 1e-9);
    EXPECT_EQ(findId("2"), nullptr) << "the empty field ended the list";
    EXPECT_EQ(findId("3"), nullptr) << "a size read as 0 makes nothing";
    struct Case {
        const char* field;
        double value;
    } cases[] = {{"  -2.5e1", -25}, {"3.", 3}, {".5", 0.5}, {"x1", 0}, {"nan", 0}, {"inf", 0}, {"1,5", 1}};
    // The longest number at the start of a field counts, after leading blanks; a field without one
    // gives 0. Starting v at -1 shows that the 0 was really written.
    for (const Case& c : cases) {
        double v = -1;
        ASSERT_TRUE(CMSC3dFile::GetListVal(ScriptFields{c.field}, 0, v));
        EXPECT_DOUBLE_EQ(v, c.value) << c.field;
    }
    double v = 0;
    EXPECT_FALSE(CMSC3dFile::GetListVal(ScriptFields{"1"}, 1, v));
}

TEST_F(CommandScriptTest, LineEndsOfEveryKindALastLineWithoutOneAndVeryLongLines)
{
    run("box,1,1,1,1\rbox,2,1,1,1\r\nbox,3,1,1,1\nbox,4,1,1,1");
    EXPECT_EQ(SCRIPT_ObjectCount(), 4);
    std::string longLine = "box,5,1,1,1";
    longLine += std::string(100000, ',');
    // A reader that cut the line would see only zeros and make no cylinder; the height of 2 stands
    // at the very end.
    run(longLine + "\n" + "cylinder,6,1," + std::string(100000, '0') + "2\n");
    EXPECT_NE(findId("5"), nullptr);
    ASSERT_NE(findId("6"), nullptr);
    EXPECT_NEAR(volume(findId("6")), M_PI * 2, 1e-9) << "the long number was read whole";
}

TEST_F(CommandScriptTest, TheInsertOfAScriptWithOneObjectInsertsTheScaledPartInOneCommand)
{
    // Ends the script SetUp began, so that the insert starts without the fixture's list.
    EntData* none = nullptr;
    CleanUpTest("", &none);
    writeScript("bolt.C3D", "cylinder,1,5,40\nbox,2,20,20,8\nunion,1,2\n");
    filecmd_testing::gScript->saveAs = specFor("bolt.C3D");
    ASSERT_EQ(FILE_InsertVeruraruPart(), 1);
    ASSERT_EQ(documentCount(), 1);
    EntData* part = thelist->GetFirst()->Data();
    char name[64] = {};
    part->GetName(name, sizeof name - 1);
    EXPECT_STREQ(name, "bolt");
    // The overlap of cylinder and box is counted once: 1000 pi + 3200 - 200 pi, about 5713 cubic
    // millimetres. Lengths scale by 1/25.4, so the volume scales by its cube, to about 0.3486.
    const double mm3 = M_PI * 25 * 40 + 20 * 20 * 8 - M_PI * 25 * 8;
    const double inches = 0.03937007874015748;
    EXPECT_NEAR(volume(part), mm3 * inches * inches * inches, 1e-6);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), ISTR_Text(3654));
    UNDO_UndoCmd(0);
    // An undone entity may stay in the list marked as deleted, so the flag is counted and not the
    // length of the list.
    long live = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.deleted == 0) ++live;
    EXPECT_EQ(live, 0);
}

TEST_F(CommandScriptTest, ScriptsThatEndWithTwoObjectsOrNoneOrGarbageInsertNothing)
{
    EntData* none = nullptr;
    CleanUpTest("", &none);
    std::string random;
    // A fixed formula gives the same bytes on each run. As 7919 is odd, all 256 byte values occur,
    // zero bytes and line ends among them.
    for (int i = 0; i < 5000; ++i) random += char((i * 7919 + 13) % 256);
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"two.c3d", "box,1,1,1,1\nbox,2,1,1,1\n"},
             {"empty.c3d", ""},
             {"random.c3d", random},
             {"cut.c3d", "box,1,10,10,10\ncylinder,2,2,20\nsubtr"}}) {
        // In cut.c3d the last command is broken off, so the box and the cylinder both remain and
        // the script counts as one with two objects.
        writeScript(name, text);
        filecmd_testing::gScript->saveAs = specFor(name);
        EXPECT_EQ(FILE_InsertVeruraruPart(), 0) << name;
        EXPECT_EQ(documentCount(), 0) << name;
        EXPECT_EQ(SCRIPT_ObjectCount(), 0) << name;
    }
    filecmd_testing::gScript->saveAs = FileNameSpec();
    EXPECT_EQ(FILE_InsertVeruraruPart(), 0) << "a cancelled choice";
}

}  // namespace
