/*
 * Checks how KERNEL_Operation repeats a failed step with other settings and how the process-wide
 * resolutions and options return to their old values. The step callbacks note the settings they
 * see on each run, so one vector shows both how often a step ran and under what. The later tests
 * cover the guards used directly, an abort, and an operation that ends with no body.
 */
#include <stdexcept>

#include "kops1_support.h"

namespace {

class KOps1RetriesTest : public KOps1Test {};

}  // namespace

TEST_F(KOps1RetriesTest, ATolerantRetryRunsOnceAtTheCoarserResolutionAndPutsItBack)
{
    KOps1Record solid(ENT_SOLID);
    BODY* before = giveBody(solid, makeBoxBody());
    const double fine = KERNEL_CurrentResolutions().absolute, fit = KERNEL_CurrentResolutions().fit;
    std::vector<double> seen;
    {
        KERNEL_Operation op(&solid);
        // Fails unless the absolute resolution is at least 1e-4.
        EXPECT_TRUE(op.TolerantStep(
            [&] {
                seen.push_back(KERNEL_CurrentResolutions().absolute);
                // The first run sees the fine resolution and throws. The retry runs at exactly
                // 1e-4, which is not below the limit, so it passes.
                if (KERNEL_CurrentResolutions().absolute < 1e-4)
                    throw Standard_Failure("too fine");
            },
            1e-4));
        EXPECT_FALSE(op.Failed());
    }
    EXPECT_EQ(seen, (std::vector<double>{fine, 1e-4}));
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, fine);

    // Both tries fail: the last outcome stands and is reported once; the
    // blends' two resolutions are both put back.
    std::vector<double> fits;
    {
        // A new operation is needed because its outcome and its report belong to one run of work.
        KERNEL_Operation op(&solid);
        EXPECT_FALSE(op.TolerantStep(
            [&] {
                fits.push_back(KERNEL_CurrentResolutions().fit);
                // The value is pushed before the throw, so the size is 1 in the first run and 2 in
                // the retry, and the message tells which run failed.
                throw Standard_Failure(fits.size() == 1 ? "first" : "second");
            },
            0.0005, 0.005));
        EXPECT_EQ(op.Result().message, "second");
        EXPECT_EQ(op.Finish(nullptr), 0);
    }
    EXPECT_EQ(fits, (std::vector<double>{fit, 0.005}));
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, fine);
    EXPECT_EQ(KERNEL_CurrentResolutions().fit, fit);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(GEI_GetEntity(&solid), before);
}

TEST_F(KOps1RetriesTest, ALocalOperationRetryRepairsSelfIntersectionsAndPutsTheOptionsBack)
{
    KOps1Record solid(ENT_SOLID);
    giveBody(solid, makeBoxBody());
    std::vector<std::pair<int, int>> seen;
    auto options = [] {
        return std::make_pair(KERNEL_IntOption("lop_repair_self_int"), KERNEL_IntOption("lop_check_invert"));
    };
    for (bool secondSucceeds : {true, false}) {
        seen.clear();
        KERNEL_Operation op(&solid);
        bool done = op.LocalOpStep([&] {
            seen.push_back(options());
            // The first run throws in both rounds. The second throws only in the round where the
            // retry must fail too.
            if (seen.size() == 1 || !secondSucceeds)
                throw Standard_Failure("self-intersecting");
        });
        EXPECT_EQ(done, secondSucceeds);
        // The retry swaps both options, from (0, 1) to (1, 0). The check after it expects (0, 1)
        // again whether the retry worked or not.
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
        EXPECT_EQ(options(), std::make_pair(0, 1));
    }
    EXPECT_EQ(api_set_int_option("no_such_option", 1).err, KERR_NOT_DONE);
}

TEST_F(KOps1RetriesTest, TheGuardsPutTheirValuesBackWhateverHappens)
{
    const KERNEL_Resolutions before = KERNEL_CurrentResolutions();
    try {
        // The guards are undone in reverse order as the exception leaves the block: first the
        // options, then the two resolutions.
        KERNEL_ResolutionGuard coarser(1e-3, 1e-2);
        KERNEL_LocalOpRetryGuard retry;
        EXPECT_EQ(KERNEL_CurrentResolutions().absolute, 1e-3);
        EXPECT_EQ(KERNEL_IntOption("lop_repair_self_int"), 1);
        throw std::runtime_error("out of the middle");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, before.absolute);
    EXPECT_EQ(KERNEL_CurrentResolutions().fit, before.fit);
    EXPECT_EQ(KERNEL_IntOption("lop_repair_self_int"), 0);
    EXPECT_EQ(KERNEL_IntOption("lop_check_invert"), 1);
}

TEST_F(KOps1RetriesTest, AnAbortedStepIsNotRetriedAndNotReported)
{
    KOps1Record solid(ENT_SOLID);
    BODY* before = giveBody(solid, makeBoxBody());
    std::vector<long> faces = faceIds(before);
    int runs = 0;
    KERNEL_Operation op(&solid);
    EXPECT_FALSE(op.TolerantStep(
        [&] {
            runs++;
            // With the code at 333 the exception counts as an abort, so the callback runs once,
            // where a plain failure would have run it twice.
            globals->errorCode = 333;
            throw Standard_Failure("stopped");
        },
        1e-4));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(op.Aborted());
    op.ClearFailure();
    EXPECT_TRUE(op.Failed()) << "an abort is not forgotten";
    EXPECT_EQ(op.Finish(nullptr), 0);
    EXPECT_EQ(alerts(), 0);
    EXPECT_EQ(GEI_GetEntity(&solid), before);
    EXPECT_EQ(faceIds(before), faces);
    globals->errorCode = 0;
}

TEST_F(KOps1RetriesTest, AnOperationThatEndsWithoutABodyNamesThatRatherThanNoError)
{
    // The text is static because a lambda without captures can't reach an ordinary local. It
    // outlives the test, so it is cleared first.
    static std::string shown;
    shown.clear();
    KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
        // A std::string can't be built from a null pointer, so a null text is kept as an empty
        // one.
        shown = text ? text : "";
        return ++alerts(), 1;
    };
    KOps1Record solid(ENT_SOLID);
    KERNEL_Operation op(&solid);
    // The step succeeds, so no error is on record when Finish gets a null body. The alert must
    // then carry the text of KERR_NOT_DONE.
    EXPECT_TRUE(op.Step([] {}));
    EXPECT_EQ(op.Finish(nullptr), 0);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(shown.find(find_err_mess(KERR_NONE)), std::string::npos) << shown;
    EXPECT_NE(shown.find(find_err_mess(KERR_NOT_DONE)), std::string::npos) << shown;
}
