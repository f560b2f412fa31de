// Journal movie capture: Record asks what to capture and where, the frame
// timer adds a frame at each firing, Stop finishes the movie and gives the
// menu back; the movie read back through libavformat plays as long as its
// capture took.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "document/demo_journal.h"
#include "document/journal.h"
#include "platform/movie_reader.h"
#include "platform/movies.h"
#include "ui/dialog_answerer.h"
#include "ui/movie_options_dialog.h"

using namespace kestro_test;

namespace {

std::string gMovieCapturePath;
std::map<short, short> gMovieItems;

class MovieCaptureTest : public DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        gMovieCapturePath = home.file("Capture.mov");
        QTMOV_Params() = QTMovieParams();
        QTMOV_Hooks().chooseMovieFile = [](std::string& path) {
            path = gMovieCapturePath;
            return true;
        };
        PLATFORM_Hooks().enableMenuItem = [](short menu, short item, short on) {
            if (menu == 202)
                gMovieItems[item] = on;
        };
        gMovieItems.clear();
        makeWindow(1, {100, 100, 260, 220});
        globals->curWindowId = static_cast<short>(records.size() - 1);
        JOURN_InitMovieTimer();
    }
    void TearDown() override
    {
        JOURN_CleanupMovieTimer();
        QTMOV_Hooks() = MovieHooks{};
        DialogAnswerTest::TearDown();
    }

    // Records the drawing window for some seconds of clock time at a rate.
    void record(long rate, double seconds)
    {
        QTMOV_Params().frameRate = static_cast<int>(rate << 16);
        answer({clickOn(qozQTMovOptsDlgC::kWindowButton), pressButton(SYS_OID_OK)});
        JOURN_QTStart();
        ASSERT_TRUE(gRecordQuickTime);
        EXPECT_EQ(gQuickTimeRecordOption, 1u);
        const uint32_t start = host::ticks();
        while (host::ticks() - start < seconds * 60)
            pumpOnce();
        JOURN_QTStop();
    }
};

TEST_F(MovieCaptureTest, RecordingTheDrawingWindowGivesRawFramesAtTheRateAndTheMenuBack)
{
    record(10, 3.0);
    EXPECT_FALSE(gRecordQuickTime);
    EXPECT_FALSE(pQTFrameTimer->IsEnabled());
    EXPECT_NEAR(gRecordQty, 30, 1);
    const auto movie = readMovie(gMovieCapturePath);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.codec, AV_CODEC_ID_RAWVIDEO);
    // The drawing window's usable content.
    qozRect content;
    SYS_GetWindowRect(globals->curWindowId, content);
    EXPECT_EQ(movie.width, content.right - content.left);
    EXPECT_EQ(movie.height, content.bottom - content.top);
    EXPECT_NEAR(movie.frames, 30, 1);
    EXPECT_NEAR(movie.declaredRate, 10.0, 0.01);
    EXPECT_EQ(movie.texts.at("comment"), "Created by Kestro");
    // After Stop, Record and Play are available again and Stop is not.
    EXPECT_EQ(gMovieItems, (std::map<short, short>{{7, 1}, {8, 0}, {9, 1}}));
}

TEST_F(MovieCaptureTest, MoviesPlayAsLongAsTheirCaptureTookAtAnyRate)
{
    for (const long rate : {15L, 2L}) {
        SCOPED_TRACE(rate);
        record(rate, 2.0);
        EXPECT_EQ(gFps, rate);
        const auto movie = readMovie(gMovieCapturePath);
        EXPECT_NEAR(movie.seconds, 2.0, 1.0 / rate + 1e-6);
        EXPECT_NEAR(movie.frames, 2 * rate, 1);
    }
    // The timer's period for a rate, in ticks.
    const std::pair<long, unsigned> periods[] = {{15, 4}, {2, 30}, {10, 6}, {7, 9}, {100, 1}, {0, 60}};
    for (const auto& [rate, ticks] : periods)
        EXPECT_EQ(JOURN_MovieTimerTicks(rate), ticks) << rate;
}

TEST_F(MovieCaptureTest, CancelOrAMovieThatCannotBeginLeavesTimerAndMenuAlone)
{
    answer({pressButton(SYS_OID_CANCEL)});
    JOURN_QTStart();
    EXPECT_FALSE(gRecordQuickTime);
    QTMOV_Hooks().chooseMovieFile = [](std::string&) { return false; };
    answer({pressButton(SYS_OID_OK)});
    JOURN_QTStart();
    EXPECT_FALSE(gRecordQuickTime);
    EXPECT_FALSE(pQTFrameTimer->IsEnabled());
    EXPECT_TRUE(gMovieItems.empty());
}

TEST_F(MovieCaptureTest, WhileRecordingRecordAndPlayAreOff)
{
    QTMOV_Params().frameRate = 10 << 16;
    answer({pressButton(SYS_OID_OK)});
    JOURN_QTStart();
    ASSERT_TRUE(gRecordQuickTime);
    EXPECT_EQ(gQuickTimeRecordOption, 3u) << "nothing saved: the screen";
    EXPECT_TRUE(pQTFrameTimer->IsEnabled());
    EXPECT_EQ(pQTFrameTimer->GetPeriod(), 6u);
    EXPECT_EQ(gMovieItems, (std::map<short, short>{{7, 0}, {8, 1}, {9, 0}}));
    JOURN_QTStop();
}

} // namespace
