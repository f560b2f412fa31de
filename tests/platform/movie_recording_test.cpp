// Movies recorded from windows, the screen and rendered images, read back
// through libavformat and libavcodec; the temporary name, the settings
// record, the preview box, the user-data texts and playback in a window.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "base/prefs.h"
#include "base/upcalls.h"
#include "host/picture.h"
#include "host/port.h"
#include "platform/event_pump.h"
#include "platform/movies.h"
#include "platform/quartz.h"
#include "platform_fixture.h"
#include "movie_reader.h"
#include "support/temp_dir.h"

namespace {

using kestro_test::readMovie;

// The chooser hook has no argument for the answer it should give, so the path reaches it through
// this variable. A test may change it before beginning a movie.
std::string gMoviePath;
bool movieChooseFile(std::string& path)
{
    path = gMoviePath;
    return true;
}

// Gives a test a 640 by 480 screen, default movie settings and a file chooser that answers at
// once. The recorder's state is global, so TearDown has to undo what a test leaves behind.
class MovieRecordingTest : public kestro_test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        ASSERT_TRUE(openScreen(640, 480));
        QTMOV_Hooks().chooseMovieFile = movieChooseFile;
        // The settings are shared, and the settings record test overwrites them.
        QTMOV_Params() = QTMovieParams();
        gMoviePath = dir.file("Clip.mov");
        BASE_Upcalls().messageBox = nullptr;
    }
    void TearDown() override
    {
        // A failed assertion can leave a test in mid-recording; the movie is ended before the
        // hooks it was begun with are reset.
        if (QTMOV_Recording())
            QTMOV_EndMovie();
        QTMOV_Hooks() = MovieHooks{};
        // The user-data test points this at a local variable of its body, which no longer exists
        // here.
        prefs = nullptr;
        PlatformTest::TearDown();
    }

    // A drawing window of 120 x 80 filled with one colour, made current.
    WindowRef drawingWindow(uint16_t red)
    {
        makeWindow(1, {100, 100, 220, 180});
        // The new window's record is the last one, so its index is the window's id.
        const short id = static_cast<short>(records.size() - 1);
        globals->curWindowId = id;
        WindowRef window = windowOf(id);
        window->port().setForeColor({red, 0, 0});
        window->port().paintRect({0, 0, 120, 80});
        return window;
    }

    // Captures frames every `ticks` until `seconds` of clock time have passed.
    long captureFor(unsigned mode, uint32_t ticks, double seconds)
    {
        long frames = 0;
        // The clock has 60 ticks a second. With 6 ticks a frame, 3.0 seconds run t from 0 to 174,
        // which is 30 frames; 0.5 seconds give 5.
        for (uint32_t t = 0; t < seconds * 60; t += ticks) {
            EXPECT_TRUE(QTMOV_AddMovieFrame(mode, frames));
            ++frames;
            // The clock moves on after a frame is added, so the last frame also gets its share of
            // time. Without this the capture would have no length.
            clock.advanceTicks(ticks);
        }
        return frames;
    }

    testing_support::TempDir dir;
};

TEST_F(MovieRecordingTest, CapturedWindowIsMotionJpegOfItsSizeAndPlaysAsLongAsTheCapture)
{
    drawingWindow(0xFFFF);
    std::string path;
    // The path is an output: it receives what the chooser answered.
    ASSERT_TRUE(QTMOV_BeginMovie(120, 80, path, 10, 1));
    EXPECT_EQ(path, gMoviePath);
    EXPECT_EQ(captureFor(1, 6, 3.0), 30);
    ASSERT_TRUE(QTMOV_EndMovie());

    const auto movie = readMovie(gMoviePath);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.codec, AV_CODEC_ID_MJPEG);
    EXPECT_EQ(movie.width, 120);
    EXPECT_EQ(movie.height, 80);
    // The count may differ by one, as frames are fitted to the elapsed time.
    EXPECT_NEAR(movie.frames, 30, 1);
    EXPECT_NEAR(movie.declaredRate, 10.0, 0.01);
    EXPECT_NEAR(movie.seconds, 3.0, 0.1);
    // The window's red, through the JPEG's loss.
    ASSERT_FALSE(movie.first.empty());
    // The middle of the window: pixel (60, 40) is number 4860 in the frame, so its red is byte
    // 14580 and its green the next.
    EXPECT_GT(movie.first[(40 * 120 + 60) * 3], 230);
    EXPECT_LT(movie.first[(40 * 120 + 60) * 3 + 1], 30);
    EXPECT_EQ(movie.texts.at("comment"), "Created by Kestro");
}

// The pointer's picture of the test: a black square.
PictureData* moviePointerPicture(short id)
{
    // Recorded at the first call and then reused, so repeated requests get the same handle.
    static PicHandle square = [] {
        auto recorder = host::Port::createPictureRecorder({0, 0, 16, 16});
        recorder->setForeColor({0, 0, 0});
        recorder->paintRect({0, 0, 16, 16});
        return Q2D_NewPicHandle(recorder->finishPicture());
    }();
    // Only the id 329 has a picture here; other ids get null.
    return id == 329 ? square : nullptr;
}

TEST_F(MovieRecordingTest, CapturedFramesShowThePointerAtTheLastEventPosition)
{
    WindowRef window = drawingWindow(0xFFFF);
    PLATFORM_DrawHooks().pictureResource = moviePointerPicture;
    // The pointer rests over the window, 60 and 40 pixels into its content.
    const host::Rect content = window->contentRect();
    events().post(event(host::kMouseUp, content.left + 60, content.top + 40));
    EventRecord fetched;
    // The position is taken from a fetched event, so the posted one has to be read before
    // recording begins. The assertion below makes sure of that.
    SYS_GetEvent(&fetched);
    ASSERT_EQ(platform::lastEventPosition(), (host::Point{content.left + 60, content.top + 40}));
    std::string path;
    ASSERT_TRUE(QTMOV_BeginMovie(120, 80, path, 10, 1));
    EXPECT_EQ(captureFor(1, 6, 0.5), 5);
    ASSERT_TRUE(QTMOV_EndMovie());
    PLATFORM_DrawHooks().pictureResource = nullptr;

    const auto movie = readMovie(gMoviePath);
    ASSERT_TRUE(movie.opened);
    ASSERT_FALSE(movie.first.empty());
    auto red = [&](int x, int y) { return int(movie.first[(size_t(y) * 120 + size_t(x)) * 3]); };
    // The square lies from 7 left of and 9 above the pointer's place.
    EXPECT_LT(red(60, 40), 60) << "the pointer is drawn there";
    EXPECT_LT(red(55, 33), 60);
    EXPECT_GT(red(20, 20), 200) << "the window's red elsewhere";
    EXPECT_GT(red(100, 70), 200);
    // The window itself was not drawn over.
    EXPECT_EQ(window->port().pixel(60, 40) & 0xFF0000u, 0xFF0000u);
}

TEST_F(MovieRecordingTest, JournalModeIsRawVideoAndFramesAtAnyPaceLastTheCaptureTime)
{
    drawingWindow(0x8000);
    // 15 and 2 frames a second for 2 s, at a timer's pace of whole ticks.
    for (const long rate : {15L, 2L}) {
        SCOPED_TRACE(rate);
        std::string path;
        ASSERT_TRUE(QTMOV_BeginMovie(120, 80, path, rate, 2));
        EXPECT_EQ(QTMOV_FramesPerSec(), rate);
        // At 15 a second a frame takes 4 ticks and 2 seconds hold 30 frames; at 2 a second it
        // takes 30 ticks and they hold 4.
        captureFor(3, static_cast<uint32_t>(60 / rate), 2.0);
        ASSERT_TRUE(QTMOV_EndMovie());
        const auto movie = readMovie(gMoviePath);
        EXPECT_EQ(movie.codec, AV_CODEC_ID_RAWVIDEO);
        // The length may be off by one frame's duration; the small addition absorbs rounding.
        EXPECT_NEAR(movie.seconds, 2.0, 1.0 / rate + 1e-6);
        EXPECT_EQ(movie.frames, 2 * rate);
    }
    // A caller rate of 0 keeps the current one.
    std::string path;
    // The rate that remains is the 2 of the loop's last round, so the order of the rates above
    // matters.
    ASSERT_TRUE(QTMOV_BeginMovie(120, 80, path, 0, 2));
    EXPECT_EQ(QTMOV_FramesPerSec(), 2);
    // Ending a movie that received no frames still succeeds.
    EXPECT_TRUE(QTMOV_EndMovie());
}

TEST_F(MovieRecordingTest, TemporaryNameChangesOnlyTheExtensionAndPassesOverNamesInUse)
{
    // The folder's name has a dot of its own, which must not be taken for the start of the file's
    // extension.
    const std::string folder = dir.file("x.movies");
    std::filesystem::create_directory(folder);
    gMoviePath = folder + "/Clip.mov";
    // Occupies the first temporary name, so the recorder has to go on to Clip.xyz1.
    std::ofstream(folder + "/Clip.xyz") << "someone else's";
    EXPECT_EQ(QTMOV_TemporaryName(folder + "/Clip.mov"), folder + "/Clip.xyz1");
    // A name without an extension gets one appended, and the folder stays as it is.
    EXPECT_EQ(QTMOV_TemporaryName(folder + "/Take"), folder + "/Take.xyz");

    drawingWindow(0xFFFF);
    std::string path;
    ASSERT_TRUE(QTMOV_BeginMovie(120, 80, path, 10, 1));
    // While recording, only the temporary file exists; the chosen name appears when the movie is
    // ended.
    EXPECT_TRUE(std::filesystem::exists(folder + "/Clip.xyz1"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Clip.mov"));
    captureFor(1, 6, 0.5);
    ASSERT_TRUE(QTMOV_EndMovie());

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    // Exactly two names: the temporary file is gone, and the file that was there before keeps its
    // name and content.
    EXPECT_EQ(names, (std::vector<std::string>{"Clip.mov", "Clip.xyz"}));
    EXPECT_EQ(testing_support::readFile(folder + "/Clip.xyz"), "someone else's");
    EXPECT_TRUE(readMovie(folder + "/Clip.mov").opened);
}

TEST_F(MovieRecordingTest, CancelledFileChoiceBeginsNothing)
{
    QTMOV_Hooks().chooseMovieFile = [](std::string&) { return false; };
    std::string path;
    EXPECT_FALSE(QTMOV_BeginMovie(120, 80, path, 10, 1));
    EXPECT_FALSE(QTMOV_Recording());
    // With no recording begun, adding a frame and ending both answer false, so callers need not
    // check first.
    EXPECT_FALSE(QTMOV_AddMovieFrame(1, 0));
    EXPECT_FALSE(QTMOV_EndMovie());
}

TEST_F(MovieRecordingTest, SettingsRecordReadsBackInBothFormsWithTheCodecCompanionConsumed)
{
    for (const char kind : {char(1), char(2)}) {
        // A zero and a nonzero codec are both written, since the companion data must be consumed
        // when reading whichever it is.
        for (const long codec : {0L, 7L}) {
            // to_string turns the char into a number, so the trace shows 1 or 2 instead of a
            // control character.
            SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(codec));
            QTMovieParams written;
            written.flags = 3;
            written.codecType = kMovieCodecRaw;
            written.codec = codec;
            written.codecData = 0x12345678;
            written.spatialQuality = 768;
            written.temporalQuality = 256;
            written.depth = 32;
            written.frameRate = 15 << 16;
            written.reserved[0] = 5;
            written.reserved[1] = 6;
            QTMOV_Params() = written;
            const std::string file = dir.file("params");
            FILE* out = std::fopen(file.c_str(), "wb");
            QTMOV_WriteParams(out, kind);
            // A value written straight after the record. It reads back as 424242 only if
            // QTMOV_ReadParams consumed exactly the bytes QTMOV_WriteParams wrote; one field too
            // many or too few would shift it.
            FILEIO_write_long(out, kind, 424242);
            std::fclose(out);

            QTMOV_Params() = QTMovieParams();
            // Neither 0 nor 7, so the check below can tell a kept codec from one taken out of the
            // file.
            QTMOV_Params().codec = 9;
            FILE* in = std::fopen(file.c_str(), "rb");
            QTMOV_ReadParams(in, kind);
            const long after = FILEIO_read_long(in, kind);
            std::fclose(in);
            const QTMovieParams& read = QTMOV_Params();
            EXPECT_EQ(after, 424242);
            EXPECT_EQ(read.flags, 3);
            EXPECT_EQ(read.codecType, kMovieCodecRaw);
            EXPECT_EQ(read.codec, 9); // the run's own choice stays
            EXPECT_EQ(read.spatialQuality, 768);
            EXPECT_EQ(read.temporalQuality, 256);
            EXPECT_EQ(read.depth, 32);
            EXPECT_EQ(read.frameRate, 15 << 16);
            EXPECT_EQ(read.reserved[0], 5);
            EXPECT_EQ(read.reserved[1], 6);
        }
    }
}

TEST_F(MovieRecordingTest, RenderedImagesOfEveryDepthAndTheirPreviewBox)
{
    // The box keeps the image's proportions: 200 by 100 at a width of 125 gives a height of 62.5,
    // cut to 62.
    const MoviePreviewRect box = QTMOV_PreviewRect(200, 100);
    EXPECT_EQ(box.left, 65);
    EXPECT_EQ(box.top, 74);
    EXPECT_EQ(box.width, 125);
    EXPECT_EQ(box.height, 62);

    auto previewPort = host::Port::create(260, 200);
    host::Port& preview = *previewPort;
    std::string path;
    ASSERT_TRUE(QTMOV_BeginMovie(200, 100, path, 10, 1));
    // One movie takes all three depths in turn, so the depth belongs to the image and not to the
    // recording.
    for (const short bits : {short(8), short(24), short(32)}) {
        const int bytes = bits / 8;
        std::vector<uint8_t> pixels(static_cast<size_t>(200 * 100 * bytes), 0);
        for (int i = 0; i < 200 * 100; ++i) {
            // The first byte of a pixel is 20 at all depths. Where there are more bytes the second
            // is 200, which makes the 24 and 32 bit images mostly green.
            pixels[i * bytes] = 20;
            if (bytes > 1)
                pixels[i * bytes + 1] = 200; // green
        }
        MovieImage image{200, 100, bits, 200L * bytes, pixels.data()};
        EXPECT_TRUE(QTMOV_AddMovieFrame(image, 0, &preview));
    }
    // This image is refused and adds nothing, so the movie below still counts three frames.
    MovieImage bad{200, 100, 16, 400, nullptr};
    EXPECT_FALSE(QTMOV_AddMovieFrame(bad, 0, nullptr));
    ASSERT_TRUE(QTMOV_EndMovie());
    // Green inside the box, white outside.
    EXPECT_EQ((preview.pixel(65 + 60, 74 + 30) >> 8) & 0xFF, 200u);
    EXPECT_EQ(preview.pixel(65 + 60, 74 - 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(preview.pixel(65 + 60, 74 + 62 + 2) & 0xFFFFFF, 0xFFFFFFu);

    const auto movie = readMovie(gMoviePath);
    EXPECT_EQ(movie.frames, 3);
    // The clock never moved here: rendered images last one frame of the rate each, so three at 10
    // a second make 0.3 seconds.
    EXPECT_NEAR(movie.seconds, 0.3, 0.01);
    // The 8-bit frame carries red only; the last has green.
    EXPECT_LT(movie.first[(50 * 200 + 100) * 3 + 1], 30);
    EXPECT_GT(movie.last[(50 * 200 + 100) * 3 + 1], 180);
}

TEST_F(MovieRecordingTest, UserDataTextsNameTheUserAndThisYear)
{
    UserPrefs settings;
    settings.userName = "Ada";
    settings.userCompany = "Works";
    prefs = &settings;
    drawingWindow(0xFFFF);
    std::string path;
    ASSERT_TRUE(QTMOV_BeginMovie(120, 80, path, 10, 1));
    captureFor(1, 6, 0.2);
    ASSERT_TRUE(QTMOV_EndMovie());
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    const auto movie = readMovie(gMoviePath);
    EXPECT_EQ(movie.texts.at("comment"), "Created by Kestro");
    EXPECT_EQ(movie.texts.at("artist"), "Ada");
    EXPECT_EQ(movie.texts.at("copyright"), "Copyright \xC2\xA9 " + std::to_string(local.tm_year + 1900) + " Ada/Works");
}

TEST_F(MovieRecordingTest, ErrorsAreNotedWithOperationCodeAndMessage)
{
    // Static because the message hook captures nothing.
    static std::string shown;
    BASE_Upcalls().messageBox = [](const char* text, const char*, short) -> short {
        shown = text;
        return 1;
    };
    // Code 0 means no error, so no message may appear.
    CheckError(0, "silent");
    EXPECT_EQ(shown, "");
    CheckError(AVERROR(ENOENT), "avio_open");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the operation's name.
    EXPECT_EQ(shown.rfind("avio_open  (", 0), 0u);
    EXPECT_NE(shown.find("No such file"), std::string::npos);
    EXPECT_FALSE(QTMOV_PlayMovie(dir.file("none.mov")));
}

// Carries results out of the playback callback, which captures nothing and gets this through its
// data pointer.
struct MoviePlaySeen {
    uint32_t firstPixel = 0;
    uint32_t lastPixel = 0;
    long frames = 0;
    host::EventQueue* events = nullptr;
};

TEST_F(MovieRecordingTest, PlayedMovieShowsFirstAndLastFramesUntilItsWindowCloses)
{
    WindowRef window = drawingWindow(0xFFFF);
    std::string path;
    ASSERT_TRUE(QTMOV_BeginMovie(120, 80, path, 10, 1));
    captureFor(1, 6, 0.5);
    // Repainting between the two captures makes five red frames followed by three blue ones, so
    // the first and last can be told apart.
    window->port().setForeColor({0, 0, 0xFFFF});
    window->port().paintRect({0, 0, 120, 80});
    captureFor(1, 6, 0.3);
    ASSERT_TRUE(QTMOV_EndMovie());

    MoviePlaySeen seen;
    seen.events = &events();
    const auto shown = [](host::Window& movieWindow, long frame, bool last, void* data) {
        auto* s = static_cast<MoviePlaySeen*>(data);
        const host::Point p = movieWindow.localToGlobal({60, 40});
        // The screen is brought up to date before its pixel is read; otherwise the read could miss
        // the frame just shown.
        platform::screen().present();
        if (frame == 0)
            s->firstPixel = platform::screen().pixel(p.x, p.y);
        s->frames = frame + 1;
        // The rest runs for the last frame only, so the click cannot cut playback short.
        if (!last)
            return;
        s->lastPixel = platform::screen().pixel(p.x, p.y);
        host::EventRecord click;
        click.what = host::kMouseDown;
        const host::Rect close = movieWindow.closeBoxRect();
        click.where = {(close.left + close.right) / 2, (close.top + close.bottom) / 2};
        // Playback returns once its window is closed, so this queued click in the middle of the
        // close box is what lets QTMOV_PlayMovie end.
        s->events->post(click);
    };
    ASSERT_TRUE(QTMOV_PlayMovie(gMoviePath, shown, &seen));
    // Five red and three blue frames.
    EXPECT_EQ(seen.frames, 8);
    EXPECT_GT((seen.firstPixel >> 16) & 0xFF, 230u);
    EXPECT_LT(seen.firstPixel & 0xFF, 30u);
    EXPECT_GT(seen.lastPixel & 0xFF, 230u);
    EXPECT_LT((seen.lastPixel >> 16) & 0xFF, 30u);
}

} // namespace
