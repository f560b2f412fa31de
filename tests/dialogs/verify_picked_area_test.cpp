// The area of a polygon picked in the drawing with nothing selected: the
// input ends at the last corner the polygon holds, with a note on the
// prompt line, and the clicks after it are left alone.
#include <string>

#include "base/international_strings.h"
#include "commands/prompt_fixture.h"
#include "dialogs/verify_measures.h"

namespace {

class VerifyPickedAreaTest : public prompt_testing::PromptTest {
protected:
    void SetUp() override
    {
        PromptTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
        savedStrings = SS;
        SS = &shipped;
    }
    void TearDown() override
    {
        SS = savedStrings;
        PromptTest::TearDown();
    }
    // Corners along one line: they enclose nothing, so no dialog follows.
    void cornersInARow(int count)
    {
        for (int i = 0; i < count; ++i) click(static_cast<short>(20 + 4 * i), 200, 40);
        key(13);
        move(10, 10);
    }

    InternationalString shipped;
    InternationalString* savedStrings = nullptr;
};

TEST_F(VerifyPickedAreaTest, TheInputEndsAtTheHundredthCornerWithANote)
{
    cornersInARow(int(VERIFY_MaxAreaCorners) + 1);
    EXPECT_EQ(VERIFY_PickedArea(), 0) << "corners in a row enclose no area";
    EXPECT_EQ(std::string(Prompt->message), ISTR_Text(6520));
    EXPECT_FALSE(script.empty()) << "the 101st corner and the Return are not taken";
}

TEST_F(VerifyPickedAreaTest, FewerCornersEndOnReturnWithoutTheNote)
{
    cornersInARow(5);
    EXPECT_EQ(VERIFY_PickedArea(), 0);
    EXPECT_EQ(std::string(Prompt->message), ISTR_Text(1621)) << "the pick's own instruction";
}

}  // namespace
