// The store of named parameters, constants and macros.
#include "base/parameters.h"

#include "base/base_fixture.h"

#include <string>

namespace {

using kestro_test::BaseServicesTest;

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
    EXPECT_EQ(store.GetParamVal("", value), 0);
    EXPECT_EQ(store.GetParamVal("unknown", value), 0);
}

TEST_F(Parameters, ConstantsResistAddsButNotUpdates)
{
    EXPECT_EQ(store.AddConst("c", 1), 1);
    EXPECT_EQ(store.AddConst("C", 2), 0);
    EXPECT_EQ(store.AddParam("c", 3.0, 1), 0);
    double value = 0;
    store.GetParamVal("c", value);
    EXPECT_DOUBLE_EQ(value, 1);
    EXPECT_EQ(store.UpdateParam("c", 4, 0), 1);
    store.GetParamVal("c", value);
    EXPECT_DOUBLE_EQ(value, 4);
    store.GetParamVal("pi", value);
    EXPECT_DOUBLE_EQ(value, 3.141592653589793);
}

TEST_F(Parameters, MacrosFollowTheValuesTheyRead)
{
    EXPEVAL_PMgr.AddParam("pw", 2.0, 1);
    store.AddParam("twice", "pw*2", 1);
    double value = 0;
    ASSERT_EQ(store.GetParamVal("twice", value), 1);
    EXPECT_DOUBLE_EQ(value, 4);
    EXPEVAL_PMgr.AddParam("pw", 5.0, 1);
    store.GetParamVal("twice", value);
    EXPECT_DOUBLE_EQ(value, 10);
    store.AddParam("twice", 7.0, 1);  // a number turns the macro into a parameter
    store.GetParamVal("twice", value);
    EXPECT_DOUBLE_EQ(value, 7);
    EXPEVAL_PMgr.DeleteParam("pw");
}

TEST_F(Parameters, LongNamesAreCutAndFoundAgain)
{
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
    for (int i = 0; i < 300; ++i) added += store.AddParam(("p" + std::to_string(i)).c_str(), 1.0, 0);
    EXPECT_EQ(added, _ParamMgr::kSlots - 3);  // pi, screenWd and screenHt take three
    double* spare = store["another"];
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(store.DeleteParam("p0"), 1);
    EXPECT_EQ(store.DeleteParam("p0"), 0);
    double* created = store["another"];
    EXPECT_NE(created, spare);
    EXPECT_DOUBLE_EQ(*created, 0);
}

}  // namespace
