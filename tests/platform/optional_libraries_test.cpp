// Movies, PDF pictures, speech and the 3D mouse open their libraries when
// first used: each works through the real library, and each says clearly
// what is missing when its library cannot be opened (pointed at a file that
// does not exist through the loader's test seam).
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/version_major.h>
#include <libavutil/macros.h>
}

#include <string>
#include <vector>

#include "base/optional_library.h"
#include "base/upcalls.h"
#include "host/pdf_document.h"
#include "platform/movies.h"
#include "platform/quartz.h"
#include "platform/space_mouse.h"
#include "platform/speech.h"
#include "support/pdf_picture.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kMissingFile = "libkestro-missing.so.0";
constexpr const char* kMovieFile = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

std::vector<std::string> gShown;
long gSamples = 0;
std::string gMoviePath;

struct Layer {
    const char* name;
    const char* file;
    const char* opening; // how the layer's message begins
    // Uses the layer; true when it worked.
    bool (*use)();
    const std::string& (*missingText)();
    // Whether the layer's use can succeed on this machine (the 3D mouse
    // needs its daemon: without it only the message is checked).
    bool canSucceed;
};

bool makeMovie()
{
    std::string path;
    if (!QTMOV_BeginMovie(64, 48, path, 10, 1))
        return false;
    QTMOV_EndMovie();
    return true;
}

bool drawPdf()
{
    const std::vector<uint8_t> pdf = testing_support::pdfPicture(40, 30, {{10, 5, 12, 8, 1, 0, 0}});
    Q2DRect box;
    return Q2D_DrawPDFDataToContext(nullptr, pdf.data(), pdf.size(), box) == 1 && box.width == 40;
}

bool speak()
{
    gSamples = 0;
    SYS_SpeakString("line");
    return gSamples > 0;
}

bool startSpaceMouse()
{
    SpaceMouseManager manager;
    manager.EnableSpaceMouse(true);
    manager.StartSpaceMouse();
    return manager.IsSpaceMouseInitialized();
}

const Layer kLayers[] = {
    {"movies", kMovieFile, "Movies are not available: ", makeMovie, QTMOV_MissingLibraryText, true},
    {"PDF pictures", "libpoppler-glib.so.8", "PDF pictures are not available: ", drawPdf,
     host::PdfDocument::missingLibraryText, true},
    {"speech", "libespeak-ng.so.1", "Speech is not available: ", speak, SPEECH_MissingLibraryText, true},
    {"the 3D mouse", "libspnav.so.0", "The 3D mouse is not available: ", startSpaceMouse,
     SPACEMOUSE_MissingLibraryText, false},
};

class OptionalLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gShown.clear();
        BASE_Upcalls().messageBox = [](const char* text, const char*, short) -> short {
            gShown.emplace_back(text);
            return 1;
        };
        SPEECH_Hooks().samples = [](const short*, int count, int) { gSamples += count; };
        gMoviePath = dir.file("Clip.mov");
        QTMOV_Hooks().chooseMovieFile = [](std::string& path) {
            path = gMoviePath;
            return true;
        };
    }
    void TearDown() override
    {
        for (const Layer& layer : kLayers)
            base::redirectLibraryFile(layer.file, "");
        BASE_Upcalls().messageBox = nullptr;
        SPEECH_Hooks() = SpeechHooks{};
        QTMOV_Hooks() = MovieHooks{};
    }
    testing_support::TempDir dir;
};

TEST_F(OptionalLibrariesTest, EachLayerWorksThroughTheLibraryItOpensWhenFirstUsed)
{
    for (const Layer& layer : kLayers) {
        const bool worked = layer.use();
        if (layer.canSucceed) {
            EXPECT_TRUE(worked) << layer.name;
        }
        EXPECT_EQ(layer.missingText(), "") << layer.name << " found its library";
    }
    // Without its daemon the 3D mouse says only that it could not start.
    for (const std::string& shown : gShown)
        EXPECT_EQ(shown.find("not available"), std::string::npos) << shown;
}

TEST_F(OptionalLibrariesTest, ALayerWhoseLibraryIsMissingSaysSoAndWorksAgainOnceItIsThere)
{
    for (const Layer& layer : kLayers) {
        base::redirectLibraryFile(layer.file, kMissingFile);
        EXPECT_FALSE(layer.use()) << layer.name;
        const std::string text = layer.missingText();
        EXPECT_EQ(text.rfind(layer.opening, 0), 0u) << layer.name << ": " << text;
        EXPECT_NE(text.find(kMissingFile), std::string::npos) << layer.name << ": " << text;
        base::redirectLibraryFile(layer.file, "");
        const bool worked = layer.use();
        if (layer.canSucceed) {
            EXPECT_TRUE(worked) << layer.name << " with its library back";
        }
        EXPECT_EQ(layer.missingText(), "") << layer.name;
    }
}

TEST_F(OptionalLibrariesTest, MoviesAndTheMouseShowTheMessageAndMoviesAreGreyedAfterwards)
{
    base::redirectLibraryFile(kMovieFile, kMissingFile);
    base::redirectLibraryFile("libspnav.so.0", kMissingFile);
    EXPECT_FALSE(makeMovie());
    EXPECT_EQ(QTMOV_QuickTimeInstalled(), 0);
    EXPECT_FALSE(startSpaceMouse());
    ASSERT_EQ(gShown.size(), 2u);
    EXPECT_EQ(gShown[0], QTMOV_MissingLibraryText());
    EXPECT_EQ(gShown[1], SPACEMOUSE_MissingLibraryText());
    base::redirectLibraryFile(kMovieFile, "");
    EXPECT_TRUE(makeMovie());
    EXPECT_EQ(QTMOV_QuickTimeInstalled(), 1);
}

} // namespace
