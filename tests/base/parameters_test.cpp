// The store of named parameters, constants and macros.
#include "base/parameters.h"

#include "base/app_folders.h"
#include "base/base_fixture.h"
#include "base/path_names.h"
#include "base/expression.h"
#include "base/ini_file.h"
#include "support/temp_dir.h"

#include <fstream>
#include <string>

namespace {

using kestro_test::BaseServicesTest;

// Each test gets a store of its own, which already holds the constants pi, screenWd and screenHt.
// EXPEVAL_PMgr is shared by the whole program, so a test that adds names to it deletes them again
// before it ends.
class Parameters : public BaseServicesTest {
protected:
    _ParamMgr store;
};

TEST_F(Parameters, NamesMatchInAnyLetterCase)
{
    EXPECT_EQ(store.AddParam("Width", 3.0, 0), 1);
    double value = 0;
    EXPECT_EQ(store.GetParamVal("WIDTH", value), 1);
    EXPECT_DOUBLE_EQ(value, 3);
    // An empty name and an unknown one are both reported by 0, not by a special value.
    EXPECT_EQ(store.GetParamVal("", value), 0);
    EXPECT_EQ(store.GetParamVal("unknown", value), 0);
}

TEST_F(Parameters, ConstantsResistAddsButNotUpdates)
{
    EXPECT_EQ(store.AddConst("c", 1), 1);
    // "C" is the same name as "c", so this add meets an existing constant and is refused.
    EXPECT_EQ(store.AddConst("C", 2), 0);
    // The last argument 1 lets AddParam replace an existing parameter, as the macro test does with
    // pw, but it does not get past a constant.
    EXPECT_EQ(store.AddParam("c", 3.0, 1), 0);
    double value = 0;
    store.GetParamVal("c", value);
    EXPECT_DOUBLE_EQ(value, 1);
    // UpdateParam is the way to change a constant's value: c goes from 1 to 4.
    EXPECT_EQ(store.UpdateParam("c", 4, 0), 1);
    store.GetParamVal("c", value);
    EXPECT_DOUBLE_EQ(value, 4);
    store.GetParamVal("pi", value);
    EXPECT_DOUBLE_EQ(value, 3.141592653589793);
}

TEST_F(Parameters, MacrosFollowTheValuesTheyRead)
{
    // The names in a macro's text are looked up in EXPEVAL_PMgr, not in the store that holds the
    // macro, so pw has to be added there.
    EXPEVAL_PMgr.AddParam("pw", 2.0, 1);
    store.AddParam("twice", "pw*2", 1);
    double value = 0;
    ASSERT_EQ(store.GetParamVal("twice", value), 1);
    EXPECT_DOUBLE_EQ(value, 4);
    EXPEVAL_PMgr.AddParam("pw", 5.0, 1);
    // The text is evaluated at each read: pw is now 5, so the same macro gives 10 without being
    // added again.
    store.GetParamVal("twice", value);
    EXPECT_DOUBLE_EQ(value, 10);
    store.AddParam("twice", 7.0, 1);  // a number turns the macro into a parameter
    store.GetParamVal("twice", value);
    EXPECT_DOUBLE_EQ(value, 7);
    EXPEVAL_PMgr.DeleteParam("pw");
}

TEST_F(Parameters, LongNamesAreCutAndFoundAgain)
{
    // Forty letters exceed the 32 that are kept. The second add is cut to the same 32 and so meets
    // the constant.
    const std::string name(40, 'n');
    EXPECT_EQ(store.AddConst(name.c_str(), 1), 1);
    EXPECT_EQ(store.AddParam(name.c_str(), 2.0, 1), 0);  // the same, cut constant
    double value = 0;
    EXPECT_EQ(store.GetParamVal(name.substr(0, 32).c_str(), value), 1);
    EXPECT_DOUBLE_EQ(value, 1);
}

TEST_F(Parameters, AFullTableRefusesNewNames)
{
    int added = 0;
    // AddParam returns 1 for a stored name and 0 for a refused one, so the sum counts the slots
    // that were free.
    for (int i = 0; i < 300; ++i) added += store.AddParam(("p" + std::to_string(i)).c_str(), 1.0, 0);
    EXPECT_EQ(added, _ParamMgr::kSlots - 3);  // pi, screenWd and screenHt take three
    // With no slot left, operator[] still returns a usable pointer, but not to a slot of that
    // name. Once p0 is deleted the same call creates a real entry, which starts at 0 and has
    // another address.
    double* spare = store["another"];
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(store.DeleteParam("p0"), 1);
    EXPECT_EQ(store.DeleteParam("p0"), 0);
    double* created = store["another"];
    EXPECT_NE(created, spare);
    EXPECT_DOUBLE_EQ(*created, 0);
}

// The user's macros file, in a temporary home.
class UserMacros : public Parameters {
protected:
    std::string macrosFile(const std::string& text)
    {
        // The counter gives each file of a test its own path, so a second call never overwrites
        // the first file.
        const std::string path = m_home.file("UserMacros" + std::to_string(m_count++) + ".ini");
        // Binary mode keeps the line ends exactly as typed. The temporary stream closes at the end
        // of the statement, so the text is on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    double valueOf(const _ParamMgr& from, const char* name)
    {
        // A failed lookup leaves this unlikely number, which no expected value matches.
        double value = -999;
        EXPECT_EQ(from.GetParamVal(name, value), 1) << name;
        return value;
    }

    int m_count = 0;
};

TEST_F(UserMacros, ReadingAddsMacrosConstantsAndParametersOfTheFile)
{
    // The file mixes entries to keep with entries to drop: "none" has no text, "bad" does not
    // evaluate, and pi and the second k run into constants that exist already.
    const std::string path = macrosFile(
        "[Macros]\r\nhalfPi=pi/2\r\nnone=\r\n[Consts]\r\nk=2*5\r\npi=3\r\nbad=abc\r\n"
        "[Params]\r\nw=1.5\r\nk=7\r\n");
    // Null section names stand for the usual [Params], [Macros] and [Consts].
    store.ReadUserMacros(path.c_str(), nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(valueOf(store, "k"), 10);    // a parameter does not change a constant
    EXPECT_DOUBLE_EQ(valueOf(store, "pi"), 3.141592653589793);
    EXPECT_DOUBLE_EQ(valueOf(store, "w"), 1.5);
    EXPECT_NE(store.Find("halfPi"), nullptr);
    EXPECT_EQ(store.Find("none"), nullptr);
    EXPECT_EQ(store.Find("bad"), nullptr);
    EXPECT_STREQ(store.Find("halfPi")->macro, "pi/2");
}

TEST_F(UserMacros, IgnoredSectionsAndOtherSectionNamesAreHonoured)
{
    const std::string path = macrosFile("[Consts]\r\nc=1\r\n[DlgParams]\r\np=2\r\n[DlgMacros]\r\nm=p*2\r\n");
    // The section names come in the order parameters, macros, constants. EXPEVAL_RM_IgnoreSect in
    // the last place skips [Consts], so c is not read.
    store.ReadUserMacros(path.c_str(), "DlgParams", "DlgMacros", EXPEVAL_RM_IgnoreSect);
    EXPECT_EQ(store.Find("c"), nullptr);
    EXPECT_DOUBLE_EQ(valueOf(store, "p"), 2);
    EXPECT_NE(store.Find("m"), nullptr);
    EXPECT_EQ(EXPEVAL_ReadMacros(nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(UserMacros, WritingReplacesTheThreeSectionsAndLeavesProgramValuesOut)
{
    const std::string path = macrosFile("[Params]\r\nold=1\r\n[Other]\r\nx=1\r\n");
    // This name is missing from the expected file below, although it was added just like len.
    store.AddParam("$cliWd", 300.0, 1);
    store.AddParam("len", 2.0, 1);
    store.AddParam("twice", "len*2", 1);
    store.WriteUserMacros(path.c_str());
    // The old [Params] goes with its key, [Other] stays, and the three sections are appended after
    // it. Numbers are written with 16 decimals.
    EXPECT_EQ(testing_support::readFile(path),
              "\r\n[Other]\r\nx=1\r\n"
              "\r\n[Consts]\r\npi=3.1415926535897931\r\nscreenWd=0.0000000000000000\r\n"
              "screenHt=0.0000000000000000\r\n"
              "\r\n[Params]\r\nlen=2.0000000000000000\r\n"
              "\r\n[Macros]\r\ntwice=len*2\r\n");
}

TEST_F(UserMacros, TheUsersOwnFileIsWrittenInTheUserFolderAndReadBack)
{
    const std::string path = FILE_BuildIniFile(2, 23);
    // A result of 0 from rfind means that the path begins with the temporary home, so the write
    // below cannot reach a real user's file.
    ASSERT_EQ(path.rfind(m_home.path(), 0), 0u) << path;
    EXPECT_EQ(Path::Name(path), "UserMacros.ini");
    EXPEVAL_PMgr.AddParam("userLen", 4.0, 1);
    EXPEVAL_PMgr.WriteUserMacros();
    EXPECT_NE(testing_support::readFile(path).find("userLen=4.0000000000000000\r\n"), std::string::npos);
    _ParamMgr next;
    // Without a path the user's own file is read, the one that WriteUserMacros() has just written.
    next.ReadUserMacros(nullptr, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(valueOf(next, "userLen"), 4);
    EXPEVAL_PMgr.DeleteParam("userLen");
}

TEST_F(UserMacros, DefinitionsOfAMillimetreDocumentReadBackAsTyped)
{
    setDocumentUnit(4);  // millimetres
    double value = 0;
    // An expression of the form $name=value defines the name in EXPEVAL_PMgr, and later
    // expressions use it without the $.
    ASSERT_EQ(EXPEVAL_Expression("$plate=2", nullptr, &value, false), 1);
    ASSERT_EQ(EXPEVAL_Expression("$rib=#3", nullptr, &value, false), 1);
    ASSERT_EQ(EXPEVAL_Expression("plate*2+rib", nullptr, &value, false), 1);
    EXPECT_DOUBLE_EQ(value, 7);
    ASSERT_EQ(EXPEVAL_Expression("pi", nullptr, &value, false), 1);
    EXPECT_DOUBLE_EQ(value, 3.141592653589793);  // no unit, never converted

    const std::string path = macrosFile("");
    EXPEVAL_PMgr.WriteUserMacros(path.c_str());
    _ParamMgr next;  // the next run
    next.ReadUserMacros(path.c_str(), nullptr, nullptr, nullptr);
    EXPECT_NEAR(valueOf(next, "plate"), 2, 1e-12);
    EXPECT_NEAR(valueOf(next, "rib"), 3, 1e-12);
    EXPECT_DOUBLE_EQ(valueOf(next, "pi"), 3.141592653589793);
    setDocumentUnit(1);  // the same lengths in inches
    // The value follows the unit in force when it is asked for: 2 mm become about 0.0787 inch
    // without reading the file again.
    EXPECT_NEAR(valueOf(next, "plate"), 2 / 25.4, 1e-12);
    EXPEVAL_PMgr.DeleteParam("plate");
    EXPEVAL_PMgr.DeleteParam("rib");
}

TEST_F(UserMacros, MacrosThatReferToThemselvesEndWithAnError)
{
    double value = 0;
    EXPECT_EQ(EXPEVAL_Expression("$selfRef=$selfRef+1", nullptr, &value, true), 0);
    ASSERT_FALSE(kestro_test::shownMessages().empty());
    EXPECT_EQ(EXPEVAL_Expression("selfRef*2", nullptr, &value, false), 0);

    // A cycle through two macros read from the file ends the same way.
    const std::string path = macrosFile("[Macros]\r\nping=pong+1\r\npong=ping+1\r\n");
    // The macros must go into the shared manager, because that is where EXPEVAL_Expression looks
    // names up. Reading ping leads to pong and back to ping, and this has to end with 0 instead of
    // endless recursion.
    EXPEVAL_ReadMacros(path.c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(EXPEVAL_Expression("ping", nullptr, &value, false), 0);
    // DeleteParam just returns 0 for an absent name, so the loop need not know which definitions
    // were stored.
    for (const char* name : {"selfRef", "ping", "pong"}) EXPEVAL_PMgr.DeleteParam(name);
}

}  // namespace
