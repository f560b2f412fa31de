// The edition descriptor and manager as the menus ask them.
#include <cstring>

#include "menu_fixture.h"
#include "ui/file_kinds.h"

namespace {

using kestro_test::MenuTest;

// Checks the edition records, the stack that holds the running edition, and the layers that read
// it. The tests share the global rtiMgr, so those that depend on its depth pop it until it is
// empty before pushing anything. A table of expected values drives the first test; the others
// follow one sequence of pushes, changes and pops, where each expectation relies on the state left
// by the lines before it. The last two tests go through the file layer and the entity hooks
// instead of asking the manager alone.
struct EditionCase {
    const qozRTInfo* edition;
    short id;
    const char* title;
    const char* ext;
    unsigned bits;
    // HasGDT, HasAssoc, HasDesignExpl, HasSheetTools, HasEditTools,
    // HasAdvRender, HasAssembly, HasEnvMap, IsPhotorenderEmulated
    short answers[9];
};

// The ids jump from 16 to 25; a later test expects every id in that gap to be refused. Four of the
// editions share the extension "ke", so an extension does not identify an edition.
const EditionCase kEditions[] = {
    {&rtiMirel, 13, "Mirel", "mi", 0x394, {0, 0, 1, 0, 1, 1, 1, 1, 0}},
    {&rtiDruvo, 14, "Druvo", "dr", 0xb9e, {0, 1, 1, 1, 1, 1, 1, 1, 0}},
    {&rtiKestro, 15, "Kestro", "ke", 0xbbf, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
    {&rtiKestro_Core, 16, "Kestro_Core", "ke", 0x14, {0, 0, 1, 0, 1, 0, 0, 0, 0}},
    {&rtiShare, 25, "Kestro Share", "ke", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {&rtiQuorvane, 26, "Quorvane", "ke", 0xa8a, {0, 1, 0, 1, 0, 1, 0, 1, 0}},
};

TEST_F(MenuTest, MenuEditionsAnswerTheirFeatureQuestions)
{
    for (const EditionCase& c : kEditions) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.edition->id, c.id);
        EXPECT_EQ(c.edition->type, -1);
        // The whole mask is compared, so a changed bit fails here even if none of the nine
        // questions depends on it.
        EXPECT_EQ(c.edition->tools, c.bits);
        EXPECT_STREQ(c.edition->AppTitle(), c.title);
        EXPECT_STREQ(c.edition->FileExt(), c.ext);
        // The stack takes five records and the table has six rows, so without emptying it the
        // pushes would end up being refused.
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        ASSERT_EQ(rtiMgr.PushRuntimeFlavor(*c.edition), 1);
        const short answers[9] = {rtiMgr.HasGDT(),       rtiMgr.HasAssoc(),     rtiMgr.HasDesignExpl(),
                                  rtiMgr.HasSheetTools(), rtiMgr.HasEditTools(), rtiMgr.HasAdvRender(),
                                  rtiMgr.HasAssembly(),   rtiMgr.HasEnvMap(),    rtiMgr.IsPhotorenderEmulated()};
        // The order of the calls above must match the order of the answers in the table, since
        // only the index links them.
        for (int q = 0; q < 9; ++q)
            EXPECT_EQ(answers[q], c.answers[q]) << "question " << q;
        EXPECT_EQ(rtiMgr.HasDCM(), rtiMgr.HasAssoc()) << "sketches follow their carriers where links are kept";
        EXPECT_EQ(rtiMgr.HasFyrnPak(), 0);
        EXPECT_TRUE(rtiMgr == *c.edition);
        EXPECT_EQ(rtiMgr == rtiShare, c.id == 25) << "only the viewer edition compares equal to rtiShare";
        EXPECT_EQ(rtiMgr.Query(RTI_Flagship), c.id == 15 ? 1 : 0);
        EXPECT_EQ(rtiMgr.Query(0), 1) << "no bits asked: true whenever an edition runs";
    }
}

TEST_F(MenuTest, MenuEditionStackRefusesASixthPushAndAnswersNothingWhenEmpty)
{
    while (rtiMgr.PopRuntimeFlavor()) {
    }
    EXPECT_EQ(rtiMgr.PopRuntimeFlavor(), 0);
    // Four Mirel records go in with Druvo on top, so the top differs from the record below it and
    // a wrongly accepted push or a pop shows up in the comparisons.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rtiMgr.PushRuntimeFlavor(i == 4 ? static_cast<const qozRTInfo&>(rtiDruvo) : rtiMirel), 1);
    EXPECT_EQ(rtiMgr.PushRuntimeFlavor(rtiShare), 0);
    EXPECT_TRUE(rtiMgr == rtiDruvo) << "the top is unchanged";
    EXPECT_EQ(rtiMgr.Query(0x6), 1);
    // Query wants all the bits asked for: Druvo's 0xb9e masked with 0x7 gives 0x6, which satisfies
    // 0x6 but not 0x7.
    EXPECT_EQ(rtiMgr.Query(0x7), 0) << "Druvo has no GD&T";

    // The stack holds copies: the running copy changes, the edition object
    // does not, and popping back restores the earlier record's bits.
    EXPECT_EQ(rtiMgr.SetAssoc(0), 1);
    EXPECT_EQ(rtiMgr.HasAssoc(), 0);
    EXPECT_EQ(rtiDruvo.tools & RTI_Assoc, RTI_Assoc);
    // Equality survives the cleared bit, so it does not rest on the feature mask alone.
    EXPECT_TRUE(rtiMgr == rtiDruvo);
    EXPECT_EQ(rtiMgr.Set(RTI_GDT), 1);
    EXPECT_EQ(rtiMgr.HasGDT(), 1);
    EXPECT_EQ(rtiMgr.Clear(RTI_GDT | RTI_EnvMap), 1);
    EXPECT_EQ(rtiMgr.HasEnvMap(), 0);
    EXPECT_EQ(rtiMgr.PopRuntimeFlavor(), 1);
    EXPECT_TRUE(rtiMgr == rtiMirel);
    // Mirel has this feature in its own record; clearing it in the Druvo copy above did not reach
    // down the stack.
    EXPECT_EQ(rtiMgr.HasEnvMap(), 1);

    while (rtiMgr.PopRuntimeFlavor()) {
    }
    // Top still answers on an empty stack, with a blank record whose title is null, so callers
    // must be ready for a null title.
    EXPECT_EQ(rtiMgr.Top().id, 0);
    EXPECT_EQ(rtiMgr.Top().type, -1);
    EXPECT_EQ(rtiMgr.Top().AppTitle(), nullptr);
    // The same question answers 1 while an edition runs, which makes Query(0) a test for a running
    // edition.
    EXPECT_EQ(rtiMgr.Query(0), 0);
    EXPECT_FALSE(rtiMgr == rtiShare);
    EXPECT_EQ(rtiMgr.HasEditTools(), 0);
    // Set returns 1 even here, so its result does not tell whether a bit was changed.
    EXPECT_EQ(rtiMgr.Set(RTI_Assoc), 1);
    EXPECT_EQ(rtiMgr.HasAssoc(), 0) << "nothing to set on an empty stack";
}

TEST_F(MenuTest, MenuEditionTextsAreCopiedWithinTheBuffer)
{
    char buffer[8];
    // The filler makes an untouched byte visible: with room for 1, only the terminator may be
    // written and buffer[1] must stay 'x'.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(rtiDruvo.AppTitle(buffer, 1), buffer);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 'x');
    // Eight bytes hold seven characters and the terminator, so "Kestro Share" is cut just after
    // the space.
    EXPECT_STREQ(rtiShare.AppTitle(buffer, sizeof buffer), "Kestro ");
    EXPECT_STREQ(rtiKestro.FileExt(buffer, sizeof buffer), "ke");
    EXPECT_EQ(rtiKestro.FileExt(buffer, 0), rtiKestro.ext) << "no room: the stored text itself";
    EXPECT_EQ(rtiKestro.FileExt(nullptr, 8), rtiKestro.ext);
}

TEST_F(MenuTest, MenuEditionOfTheBuildIsTheFlagshipAndTheFileLayerReadsTheManager)
{
    while (rtiMgr.PopRuntimeFlavor()) {
    }
    EXPECT_EQ(BASE_Edition(), qozEdition::Kestro) << "before start-up: this build's own edition";
    EXPECT_EQ(FILE_NativeExtension(), ".ke");
    // Refused ids must also leave the stack empty, which the check after the loop confirms.
    for (short id = 17; id <= 24; ++id)
        EXPECT_EQ(RTI_PushApplicationEdition(id), 0) << id;
    EXPECT_TRUE(rtiMgr.Empty());
    EXPECT_EQ(RTI_PushApplicationEdition(), 1);
    EXPECT_TRUE(rtiMgr == rtiKestro);
    EXPECT_EQ(rtiMgr.HasGDT(), 1);

    // This pushes straight onto the manager, without BASE_SetEdition, to show that the file layer
    // reads the top record at each call.
    EXPECT_EQ(rtiMgr.PushRuntimeFlavor(rtiDruvo), 1);
    EXPECT_EQ(BASE_Edition(), qozEdition::Druvo);
    EXPECT_EQ(FILE_NativeExtension(), ".dr");
    BASE_SetEdition(qozEdition::Quorvane);
    EXPECT_TRUE(rtiMgr == rtiQuorvane);
    EXPECT_EQ(FILE_NativeExtension(), ".ke");
    BASE_SetEdition(qozEdition::Other);
    EXPECT_EQ(BASE_Edition(), qozEdition::Other);
    EXPECT_EQ(FILE_NativeExtension(), "");
}

TEST_F(MenuTest, MenuHooksAskTheRunningEditionForAssociativity)
{
    MENU_InstallHooks();
    // The loop below calls through this pointer, so a null one has to end the test here.
    ASSERT_NE(ENT_Hooks().hasAssoc, nullptr);
    const struct {
        qozEdition edition;
        bool assoc;
    } cases[] = {{qozEdition::Kestro, true},    {qozEdition::Druvo, true},  {qozEdition::Quorvane, true},
                 {qozEdition::KestroCore, false}, {qozEdition::Mirel, false}, {qozEdition::KestroShare, false}};
    // The hook is installed once and the edition changes afterwards, so each answer has to be
    // worked out at the time of the call.
    for (const auto& c : cases) {
        BASE_SetEdition(c.edition);
        EXPECT_EQ(ENT_Hooks().hasAssoc(), c.assoc) << static_cast<int>(c.edition);
    }
    // The drawing wizard's switch reaches the links too.
    BASE_SetEdition(qozEdition::Mirel);
    // Mirel answered false in the loop, so a true answer now can only come from this switch on the
    // running record.
    rtiMgr.SetAssoc(1);
    EXPECT_TRUE(ENT_Hooks().hasAssoc());
}

} // namespace
