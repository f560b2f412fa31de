// Rendered movies from the Animation menu through the running program: a
// journal opens a drawing of a block, a line beside it and sunlight with a
// time line, and makes a walk-through along the line and a fixed-camera
// sun study, each movie's width typed into the movie dialog and the file
// taken under the save dialog's proposal. Each file is read back through
// libavformat: its frame count is the dialog's, its width the typed one and
// its height the width over the view's aspect ratio.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/curves/e2e/tool_journal_support.h"
#include "app/app_journal.h"
#include "app/app_program.h"
#include "platform/movie_reader.h"

using namespace tool_journal;

namespace {

constexpr long kAnimationMenu = 202, kFileMenu = 129;
constexpr long kQuit = 22;
// The journal's record of a key poll that found no key.
constexpr long kNoKeyPoll = 22229;
// The Animation items by their place in the menu.
constexpr long kWalkThrough = 1, kFixedCamera = 4;

// The movie files in the drawings folder.
std::vector<std::string> movies(const AppUser& user)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(user.file("Drawings")))
        if (entry.path().extension() == ".mov") found.push_back(entry.path().string());
    return found;
}

// Plays the journal on a fresh sun-study drawing and answers the movie it
// made ("" when there is not exactly one).
std::string makeMovie(const AppUser& user, const std::string& journal)
{
    const std::string folder = user.file("Drawings");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string drawing = folder + "/SunStudy.ke";
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-sun-study-block", drawing}, user).exitCode, 0);
    const std::string path = user.file("movie.jnl");
    std::ofstream(path) << journal << AppMenuChoice(kFileMenu, kQuit);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::vector<std::string> made = movies(user);
    return made.size() == 1 ? made[0] : "";
}

} // namespace

TEST(MovieJournal, AWalkThroughAndASunStudyFromTheAnimationMenuHoldTheirFramesAtTheAskedSize)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_TRUE(l.mapped);
    // Where the movie dialog opens (the centres of its width field and OK)
    // and the aspect ratio it keeps the size to.
    double aspect = 0.0;
    std::pair<long, long> width, ok;
    {
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/SunStudy.ke");
        EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-sun-study-block", drawing}, user).exitCode, 0);
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"render-file-layout", drawing}, user).out);
        for (std::string word; in >> word;) {
            std::string dialog;
            unsigned id = 0;
            long l = 0, t = 0, r = 0, b = 0;
            if (word == "control" && in >> dialog >> id >> l >> t >> r >> b) {
                if (id == 103) width = {(l + r) / 2, (t + b) / 2};
                if (id == 98) ok = {(l + r) / 2, (t + b) / 2};
            } else if (word == "aspect") {
                in >> aspect;
            }
        }
    }
    ASSERT_GT(aspect, 0.0);

    struct Case {
        const char* what;
        std::string journal;
    };
    const auto [lineH, lineV] = toolJournalPixel(l, -5, -2);
    const auto [eyeH, eyeV] = toolJournalPixel(l, -8, 4);
    const auto [targetH, targetV] = toolJournalPixel(l, 0, 0);
    // The polls of the button (before a tool starts and after each pick)
    // and of the Escape key (before each frame) read an event of their own
    // from the journal, as a recording writes them.
    const std::string buttonPoll = AppJournalEvent(0, 0, kJournalButtonUp, 5, 5);
    // The pick and the wait for the button's release read the rests after
    // the last click before the movie dialog comes up; the width typed into
    // its field, OK, and Return for the save dialog.
    const std::string settle = buttonPoll + buttonPoll + buttonPoll + AppTypedAnew(width.first, width.second, "96", 8) +
                               AppClickAt(ok.first, ok.second);
    std::string keyPolls;
    for (int i = 0; i < 11; ++i)
        keyPolls += AppJournalEvent(kNoKeyPoll, 0);
    const Case cases[] = {
        {"a walk-through along the line", AppMenuChoice(kAnimationMenu, kWalkThrough) + buttonPoll +
                                              AppClickAt(lineH, lineV) + settle + AppReturnKey() + keyPolls},
        {"a fixed-camera sun study", AppMenuChoice(kAnimationMenu, kFixedCamera) + buttonPoll +
                                         AppClickAt(eyeH, eyeV) + buttonPoll + AppClickAt(targetH, targetV) +
                                         settle + AppReturnKey() + keyPolls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string movie = makeMovie(user, c.journal);
        ASSERT_FALSE(movie.empty()) << "no movie was made";
        const kestro_test::MovieFacts facts = kestro_test::readMovie(movie);
        ASSERT_TRUE(facts.opened);
        EXPECT_EQ(facts.codec, AV_CODEC_ID_MJPEG);
        EXPECT_EQ(facts.frames, 11);
        EXPECT_EQ(facts.width, 96);
        EXPECT_EQ(facts.height, int(96.0 / aspect));
        EXPECT_NE(facts.first, facts.last)
            << "the camera or the sun moved between the first and the last frame";
    }
}
