// The Animation menu's rendered movies driven through the input pump: the
// camera of every frame as the render world had it, the sun of a sun study,
// the refusals, Escape and a cancelled dialog, and every movie file read
// back through libavformat. The path walk by arc length is checked on its
// own too.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "entities/curves/circle.h"
#include "host/events.h"
#include "input/input_hooks.h"
#include "platform/movie_reader.h"
#include "platform/movies.h"
#include "platform/screen_access.h"
#include "render/render_file_dialogs.h"
#include "render/render_movies.h"
#include "render/render_testing.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/sun_settings.h"
#include "support/render_file_answers.h"
#include "support/temp_home.h"
#include "tools/render/animation_tool.h"
#include "tools/render/light_tools_fixture.h"

namespace fs = std::filesystem;

namespace lighttools_testing {
namespace {

// What each frame's render saw: the camera and the sun's date.
struct Frame {
    // Copied from the render world when the frame is rendered, so later camera moves don't change
    // them.
    Pt3D eye, ref;
    // Both stay -1 when there are no sun properties to read at the time of the frame.
    int hour = -1, minute = -1;
};
// What the hooks leave for the test to check. SetUp starts it afresh, and tests that loop over a
// table of cases do so again for each row.
struct Recorded {
    std::vector<Frame> frames;
    // Escape is pressed once this many frames have rendered (0: never).
    size_t escapeAfter = 0;
    // Counts the calls of the file chooser and also numbers the files it hands out; movie holds
    // the last path given.
    int filesAsked = 0;
    std::string movie;
};
// One static record, since the hooks are lambdas without captures and have no other way to reach
// the test's data.
Recorded& recorded()
{
    static Recorded r;
    return r;
}

// The point at the share t of the way from a to b.
Pt3D between(const Pt3D& a, const Pt3D& b, double t)
{
    // Plain linear interpolation: 0 gives a, 1 gives b, and 0.375 lies three eighths of the way
    // along. The share is not clamped.
    return Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// Posts the key into the same event queue the tool reads, so it takes effect when the tool next
// looks at its input and not at once.
void pressEscape()
{
    host::EventRecord key;
    key.what = host::kKeyDown;
    key.message = 27;
    key.when = host::ticks();
    platform::screen().events().post(key);
}

// Sets up a render world, an input hook that records each frame and a file chooser that answers
// without a user. A test first scripts the dialog's answers and queues its clicks, then calls
// runMovie(), which works through them, and at the end compares the record and reads the movie
// file back.
class AnimationToolTest : public LightToolsTest {
  protected:
    void SetUp() override
    {
        LightToolsTest::SetUp();
        recorded() = Recorded{};
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
        REN2_pRenderWorld = new qozRenderWorld;
        REN2_pRenderWorld->_RenderMode = 11;
        // Without this the tool would stop at its note about the movie library; the last test
        // switches it off on purpose.
        QTMOV_SetInstalled(true);
        // A call with -5 records the camera and the sun. A call with -4 posts Escape when the
        // number of recorded frames equals escapeAfter: with 3, that is once the third frame is in
        // the list.
        INPUT_Hooks().editEntity = [](short mode) {
            qozRenderWorld* w = REN2_pRenderWorld;
            if (mode == -5) {
                Frame f{w->_Eye, w->_Ref};
                // Asked with 0 the result may be null, hence the test; sunStudy() asks with 1 and
                // uses the result directly.
                if (const SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0)) {
                    f.hour = sun->hour;
                    f.minute = sun->minute;
                }
                recorded().frames.push_back(f);
            } else if (mode == -4 && recorded().escapeAfter != 0 &&
                       recorded().frames.size() == recorded().escapeAfter) {
                pressEscape();
            }
        };
        // Static so that the lambda below can use it without a capture, and assigned on every
        // SetUp because each test has its own home folder.
        static std::string folder;
        folder = home.path();
        QTMOV_Hooks().chooseMovieFile = [](std::string& path) {
            // Counted up before the name is made, so the first file is movie1.mov. Resetting the
            // record starts the numbering again, and a later row writes to the same name.
            ++recorded().filesAsked;
            path = folder + "/movie" + std::to_string(recorded().filesAsked) + ".mov";
            recorded().movie = path;
            return true;
        };
    }
    void TearDown() override
    {
        // Default hooks go back first, so nothing that runs after this test meets its file chooser
        // or its dialog script.
        QTMOV_Hooks() = MovieHooks{};
        REN2_RenFileDlgHooks() = RenFileDialogHooks{};
        // The world is deleted and its global cleared before the shader modes it was created under
        // are released.
        delete REN2_pRenderWorld;
        REN2_pRenderWorld = nullptr;
        modes.reset();
        LightToolsTest::TearDown();
    }

    // The movie dialog's answers.
    void answer(long frames, unsigned width = 64, unsigned height = 48, bool cancel = false)
    {
        kestro_test::RenFileAnswer a;
        a.cancel = cancel;
        a.width = width;
        a.height = height;
        a.frames = int(frames);
        answer(a);
    }
    void answer(const kestro_test::RenFileAnswer& a)
    {
        // The answer is captured by value: the hook fires when the dialog is shown, long after
        // this function and the caller's own object may be gone.
        REN2_RenFileDlgHooks().onShown = [a](qozRenFileDlgC& dialog) { kestro_test::answerRenFile(dialog, a); };
    }
    SunLightRenderProperties& sunStudy()
    {
        // A reference to the program's live settings and not a copy, so a test can see whether a
        // movie put the start time back.
        SunLightRenderProperties& sun = *RENU_GetSunLightRenderProperties(1);
        sun.on = 1;
        sun.useTimeLine = 1;
        sun.latitude = 48.0;
        sun.year = 2024, sun.month = 6, sun.day = 21, sun.hour = 8, sun.minute = 0, sun.second = 0;
        // Year, month, day, hour, minute, second, which makes end[3] the hour. From 8:00 to 18:00
        // is ten hours, so ten steps move the sun one hour each.
        const int32_t end[6] = {2024, 6, 21, 18, 0, 0};
        std::copy(end, end + 6, sun.end);
        return sun;
    }
    // The fixed camera's eye and target clicked.
    void clickCamera()
    {
        // Queued before the tool runs; it takes them in this order, the first click as the eye and
        // the second as the target.
        click(100, 300);
        move(100, 300);
        click(400, 200);
        move(400, 200);
    }
    void runMovie(short kind)
    {
        // Cleared on both sides of the call, so no request left from before reaches the tool and
        // none it leaves reaches the next run.
        NewOption = 0;
        RENDER_AnimationUIO(kind);
        NewOption = 0;
    }
    static void expectMovie(const std::string& path, long frames, int width, int height)
    {
        // The movie is judged by reading the finished file back, not by what the tool reports. A
        // file that doesn't open ends the helper here, before its numbers are compared.
        const kestro_test::MovieFacts facts = kestro_test::readMovie(path);
        ASSERT_TRUE(facts.opened) << path;
        EXPECT_EQ(facts.frames, frames);
        EXPECT_EQ(facts.width, width);
        EXPECT_EQ(facts.height, height);
    }
    static void near(const Pt3D& got, const Pt3D& want, const std::string& what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-6) << what;
        EXPECT_NEAR(got.y, want.y, 1e-6) << what;
        EXPECT_NEAR(got.z, want.z, 1e-6) << what;
    }

    testing_support::TempHome home;
    std::unique_ptr<render_testing::ShaderModes> modes;
};

// The first count whole points along the x axis from the origin.
std::vector<Pt3D> alongX(int count)
{
    // A count of 3 gives (0, 0, 0), (1, 0, 0) and (2, 0, 0), so 11 points are needed to reach x =
    // 10.
    std::vector<Pt3D> points;
    for (int i = 0; i < count; ++i) points.emplace_back(double(i), 0, 0);
    return points;
}

TEST_F(AnimationToolTest, PathSamplesFollowTheArcLengthAcrossCurvesAndRefuseWhatHasNoLength)
{
    LineClass ten(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // Lengths 3 and 4, joined at (3, 0, 0): seven frames over the whole length of 7 make steps of
    // exactly 1.
    LineClass three(Pt3D(0, 0, 0), Pt3D(3, 0, 0)), four(Pt3D(3, 0, 0), Pt3D(3, 4, 0));
    LineClass none(Pt3D(1, 1, 1), Pt3D(1, 1, 1));
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    // The circle's curve data is brought up to date before the path walk measures it.
    circle.Regen();
    PathWalk closedWalk;
    closedWalk.skipClosedEnd = true;
    PathWalk limited;
    // Ten frames along a line of length 10 would give 11 samples; a limit of 10 leaves out the one
    // at the end.
    limited.limit = 10;
    struct Case {
        const char* what;
        std::vector<CurveClass*> curves;
        long frames;
        PathWalk walk;
        bool sampled;
        std::vector<Pt3D> points;
    };
    // N frames normally give N + 1 samples, both ends included. Each curve is walked from its own
    // start, so in the reversed row distance 4 is still the first curve's end, (3, 4, 0), and
    // distance 5 is (1, 0, 0) on the second. At a joint the sample belongs to the curve that ends
    // there.
    const Case cases[] = {
        {"a line of length 10 in 10 frames: 11 samples, the last at its end",
         {&ten},
         10,
         PathWalk{},
         true,
         alongX(11)},
        {"two curves in their order, the spacing running on across the joint",
         {&three, &four},
         7,
         PathWalk{},
         true,
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}}},
        {"the same curves the other way round",
         {&four, &three},
         7,
         PathWalk{},
         true,
         {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"a closed circle: its start not repeated",
         {&circle},
         4,
         closedWalk,
         true,
         {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}},
        {"at most the limit: never at the very end",
         {&ten},
         10,
         limited,
         true,
         alongX(10)},
        {"a path of no length", {&none}, 10, PathWalk{}, false, {}},
        {"no frames", {&ten}, 0, PathWalk{}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PathSample> samples;
        EXPECT_EQ(RENDER_SamplePath(c.curves, c.frames, c.walk, samples), c.sampled);
        // Refused rows expect an empty list. The assertion also keeps the loop from reading past
        // the expected points.
        ASSERT_EQ(samples.size(), c.points.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            EXPECT_NEAR(samples[i].point.x, c.points[i].x, 1e-9) << i;
            EXPECT_NEAR(samples[i].point.y, c.points[i].y, 1e-9) << i;
            EXPECT_NEAR(samples[i].point.z, c.points[i].z, 1e-9) << i;
        }
    }
}

TEST_F(AnimationToolTest, EachMovieKindRendersItsCameraMotionIntoAMovieOfItsFrames)
{
    const Pt3D a = planePointAt(100, 300), b = planePointAt(300, 300);
    const Pt3D c = planePointAt(300, 100), target = planePointAt(400, 200);
    // A vector one unit long in the direction from a to b: the walk-through looks at a point that
    // far ahead of the eye.
    const Pt3D along = between(Pt3D(0, 0, 0), b - a, 1.0 / (b - a).length());
    struct Case {
        const char* what;
        short kind;
        long frames;
        // Scripts the picks and answers the camera of each frame.
        std::function<std::vector<Frame>()> script;
    };
    const Case cases[] = {
        {"walk-through along a line", 1, 10,
         [&] {
             // The line is drawn first and then clicked at a point on it, since the pick has to
             // find an entity already in the document.
             addLine(a, b);
             clickOn(planePointAt(200, 300));
             std::vector<Frame> want;
             for (int i = 0; i <= 10; ++i) {
                 const Pt3D eye = between(a, b, i / 10.0);
                 want.push_back({eye, eye + along});
             }
             return want;
         }},
        {"look-at around a closed circle", 2, 8,
         [&] {
             // The radius is measured between two plane points, so the later click at (330, 200)
             // falls on the circle.
             const Pt3D centre = planePointAt(250, 200);
             const double radius = (planePointAt(330, 200) - centre).length();
             auto* circle = new CircleClass(centre, radius);
             doc.entities->Insert(circle);
             circle->Regen();
             clickOn(planePointAt(330, 200));
             click(400, 200);
             move(400, 200);
             std::vector<Frame> want;
             std::vector<PathSample> samples;
             PathWalk walk;
             // The circle is closed, so 8 frames stay 8 and the start is not rendered twice. The
             // expected eyes come from the sampler itself, which has its own test above.
             walk.skipClosedEnd = true;
             RENDER_SamplePath({circle}, 8, walk, samples);
             for (const PathSample& s : samples)
                 want.push_back({s.point, target});
             return want;
         }},
        {"two paths: exactly G frames", 3, 5,
         [&] {
             addLine(a, b);
             addLine(c, target);
             clickOn(planePointAt(200, 300));
             clickOn(between(c, target, 0.5));
             std::vector<Frame> want;
             // The shares are 0, 0.2, 0.4, 0.6 and 0.8: neither the eye nor the target reaches the
             // end of its path.
             for (int i = 0; i < 5; ++i)
                 want.push_back({between(a, b, i / 5.0), between(c, target, i / 5.0)});
             return want;
         }},
        {"fixed camera", 14, 10,
         [&] {
             clickCamera();
             // The camera stands still, yet 10 frames still mean 11 renders, as for the open line.
             return std::vector<Frame>(11, Frame{a, target});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        recorded() = Recorded{};
        answer(k.frames);
        // Runs before the tool: it draws the paths and queues the picks, and the frames it returns
        // are worked out from the same points.
        const std::vector<Frame> want = k.script();
        runMovie(k.kind);
        EXPECT_EQ(recorded().filesAsked, 1);
        ASSERT_EQ(recorded().frames.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            near(recorded().frames[i].eye, want[i].eye, "eye " + std::to_string(i));
            near(recorded().frames[i].ref, want[i].ref, "target " + std::to_string(i));
        }
        // The length follows the frames expected and not the number typed: 11, 8, 5 and 11 for the
        // four rows.
        expectMovie(recorded().movie, long(want.size()), 64, 48);
        // Marked deleted so that the clicks of the next row can't pick a curve left by this one.
        for (EntData* e : entities())
            e->m_flags.deleted = 1;
    }
}

TEST_F(AnimationToolTest, TwoPathCurvesPickedOneAfterTheOtherAreWalkedInPickOrder)
{
    // Two lines end to end, the second picked first: the walk starts on
    // it and runs on into the first across the joint.
    const Pt3D a = planePointAt(100, 300), b = planePointAt(200, 300), c = planePointAt(400, 300);
    addLine(a, b);
    addLine(b, c);
    answer(4);
    // Shift is held over both clicks and let go before the move, which puts the two lines into one
    // path instead of replacing the first pick.
    hold(host::kModShift);
    clickOn(between(b, c, 0.5));
    clickOn(between(a, b, 0.5));
    hold(0);
    move(250, 200);
    runMovie(1);
    // The second line is twice as long as the first: steps of a quarter of
    // the whole, 3/8 of the second line, leave 1/4 of the first line's
    // length to run on into it.
    const std::vector<Pt3D> want = {b, between(b, c, 0.375), between(b, c, 0.75), between(a, b, 0.25), b};
    ASSERT_EQ(recorded().frames.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        near(recorded().frames[i].eye, want[i], "eye " + std::to_string(i));
    expectMovie(recorded().movie, 5, 64, 48);
}

TEST_F(AnimationToolTest, AFixedCameraTakesTheEyeAndTargetAsTheDialogLeavesThem)
{
    kestro_test::RenFileAnswer a;
    a.width = 64;
    a.height = 48;
    a.frames = 2;
    a.camera = true;
    // Far from the clicked points, so frames that kept the clicks would fail the comparison.
    a.eye = Pt3D(1, 2, 3);
    a.ref = Pt3D(4, 5, 6);
    answer(a);
    clickCamera();
    runMovie(14);
    ASSERT_EQ(recorded().frames.size(), 3u);
    for (const Frame& f : recorded().frames) {
        near(f.eye, Pt3D(1, 2, 3), "eye");
        near(f.ref, Pt3D(4, 5, 6), "target");
    }
}

TEST_F(AnimationToolTest, ASunStudyReachesItsEndDateOnTheLastFrameAndPutsItsStartBack)
{
    SunLightRenderProperties& sun = sunStudy();
    answer(10);
    clickCamera();
    runMovie(14);
    ASSERT_EQ(recorded().frames.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        // Ten hours over ten steps: frame 0 is at 8:00, frame 5 at 13:00 and frame 10 at 18:00.
        EXPECT_EQ(recorded().frames[i].hour, 8 + int(i)) << i;
        EXPECT_EQ(recorded().frames[i].minute, 0) << i;
    }
    EXPECT_EQ(sun.hour, 8) << "the start is put back";
    expectMovie(recorded().movie, 11, 64, 48);
}

TEST_F(AnimationToolTest, EscapeEndsTheMovieBeforeTheNextFrameKeepingTheFramesDone)
{
    SunLightRenderProperties& sun = sunStudy();
    // Left alone this would give 11 frames, so a count of 3 can only come from the key.
    answer(10);
    recorded().escapeAfter = 3;
    clickCamera();
    runMovie(14);
    EXPECT_EQ(recorded().frames.size(), 3u);
    EXPECT_EQ(sun.hour, 8) << "the sun's start time restored";
    // The file must be properly closed after the break, as it has to open and hold the three
    // finished frames.
    expectMovie(recorded().movie, 3, 64, 48);
}

TEST_F(AnimationToolTest, RefusalsAndACancelledDialogRenderNothing)
{
    // A sun study is switched on for every row, so a refusal that had already moved the date would
    // show in the checks on sun below.
    SunLightRenderProperties& sun = sunStudy();
    const Pt3D a = planePointAt(100, 300);
    struct Case {
        const char* what;
        short kind;
        long frames;
        bool cancel;
        std::function<void()> script;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"a path of length 0",
         1,
         10,
         false,
         [&] {
             // Both ends are the same point, which gives a curve that can be picked but has no
             // length to walk.
             addLine(a, a);
             clickOn(a);
         },
         {ISTR_Text(6593)}},
        {"a frame count of 0", 14, 0, false, [&] { clickCamera(); }, {ISTR_Text(6594)}},
        {"a frame count beyond a movie's most", 14, 100001, false, [&] { clickCamera(); }, {ISTR_Text(6595)}},
        {"the dialog cancelled", 14, 10, true, [&] { clickCamera(); }, {}},
        {"no curve picked", 1, 10, false, [&] { click(5, 5); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorded() = Recorded{};
        notes().clear();
        answer(c.frames, 64, 48, c.cancel);
        c.script();
        // Events for the note to come up in.
        for (int i = 0; i < 3; ++i)
            move(250, 200);
        runMovie(c.kind);
        EXPECT_TRUE(recorded().frames.empty());
        EXPECT_EQ(recorded().filesAsked, 0) << "no movie file is asked for";
        // The whole list is compared, so the cancelled dialog and the missed pick, with empty
        // lists, must pass without any note.
        EXPECT_EQ(noteTexts(), c.notes);
        EXPECT_EQ(sun.hour, 8);
        EXPECT_EQ(sun.end[3], 18);
        for (EntData* e : entities())
            e->m_flags.deleted = 1;
    }
}

TEST_F(AnimationToolTest, ACameraPathWithoutATargetOrUpForEachFrameIsRefusedAndFailedFramesAreLeftOut)
{
    // two is one short of the three eyes, and serves both as a short target list and as a short
    // list of up vectors.
    const std::vector<Pt3D> eyes(3, Pt3D(1, 2, 3)), targets(3, Pt3D(0, 0, 0)), two(2, Pt3D(0, 0, 0)), none;
    struct Case {
        const char* what;
        const std::vector<Pt3D>* eyes;
        const std::vector<Pt3D>* targets;
        const std::vector<Pt3D>* ups;
        // Tells a refusal from a failure: rows refused for their lists never get as far as
        // choosing a file, while the row whose frames all fail does.
        int filesAsked;
        long frames; // in the movie, -1 for no movie
    };
    const Case cases[] = {
        {"no eye list", nullptr, &targets, nullptr, 0, -1},
        {"no target list", &eyes, nullptr, nullptr, 0, -1},
        {"no positions", &none, &none, nullptr, 0, -1},
        {"fewer targets than eye points", &eyes, &two, nullptr, 0, -1},
        {"fewer up vectors than eye points", &eyes, &targets, &two, 0, -1},
        // A camera on its own target renders nothing: no frame is added.
        {"every frame failing", &eyes, &eyes, nullptr, 1, 0},
        {"a whole path, the up vectors taken as (0, 0, 1)", &eyes, &targets, nullptr, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorded() = Recorded{};
        // ren2_RenderPath is called directly, with no dialog to give a size, so the image size is
        // set here; 32 by 24 is then what the movie must have.
        REN2_pRenderWorld->_ImgWidth = 32;
        REN2_pRenderWorld->_ImgHeight = 24;
        // Success means that frames went into the movie. A row with 0 frames returns 0 although
        // its file was chosen.
        EXPECT_EQ(ren2_RenderPath(c.eyes, c.targets, c.ups), c.frames > 0 ? 1 : 0);
        EXPECT_EQ(recorded().filesAsked, c.filesAsked);
        if (c.frames < 0) {
            EXPECT_TRUE(recorded().frames.empty());
            continue;
        }
        const kestro_test::MovieFacts facts = kestro_test::readMovie(recorded().movie);
        EXPECT_EQ(facts.frames, c.frames);
        if (c.frames == 0) continue;
        // With no up vectors passed in, the world must be left with the z axis as its up
        // direction.
        near(REN2_pRenderWorld->_Up, Pt3D(0, 0, 1), "up");
        expectMovie(recorded().movie, c.frames, 32, 24);
    }
}

TEST_F(AnimationToolTest, TheEmulatedEditionHandsTheMovieToTheRenderServiceAndWritesNoMovieOfItsOwn)
{
    // No service answers here: what the file holds stays as it was, and no
    // frame is rendered in the program.
    qozRTInfo edition = rtiKestro;
    // The tool is added to a copy, so rtiKestro itself stays unchanged for the tests that follow.
    edition.AddTool(RTI_PhotoEmulated);
    ASSERT_NE(rtiMgr.PushRuntimeFlavor(edition), 0);
    // This is the name the chooser will give on its first call. The file is filled beforehand so
    // that any writing by the program itself would change its text.
    const std::string chosen = home.file("movie1.mov");
    std::ofstream(chosen) << "the service's movie";
    const std::vector<Pt3D> eyes(3, Pt3D(1, 2, 3)), targets(3, Pt3D(0, 0, 0));
    ren2_RenderPath(&eyes, &targets, nullptr);
    // Taken off again before the checks, so the special edition is in force for the one call
    // alone.
    rtiMgr.PopRuntimeFlavor();
    EXPECT_EQ(recorded().filesAsked, 1);
    // The chosen path is passed on through the render world, even though no frame is rendered
    // here.
    EXPECT_EQ(std::string(REN2_pRenderWorld->_ImgFileName), chosen);
    EXPECT_TRUE(recorded().frames.empty());
    std::ifstream in(chosen);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(held, "the service's movie");
}

TEST_F(AnimationToolTest, WithoutTheMovieLibraryTheToolOnlySaysSo)
{
    QTMOV_SetInstalled(false);
    // No clicks or dialog answers are prepared: the note has to come before the tool asks for
    // anything.
    runMovie(1);
    EXPECT_EQ(noteTexts(), std::vector<std::string>{ISTR_Text(4439)});
    EXPECT_EQ(recorded().filesAsked, 0);
    QTMOV_SetInstalled(true);
}

} // namespace
} // namespace lighttools_testing
