// The movie of a camera motion: one scene build in the main render world,
// then a render a frame into the movie image, added to the movie through
// the platform's movie functions.
#include "render/render_movies.h"

#include <cstdio>
#include <string>

#include "base/edition.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "input/event_input.h"
#include "platform/controls.h"
#include "platform/input.h"
#include "platform/movies.h"
#include "platform/windows.h"
#include "render/render_commands.h"
#include "render/render_progress.h"
#include "render/render_service.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"
#include "ui/progress_dialog.h"

namespace {

constexpr const char* kSource = "photorender/render2";
constexpr unsigned kPreviewText = 2211;
constexpr unsigned kFrameText = 3783;
constexpr unsigned kProgressStyle = 6;
constexpr short kLabelWidth = 48;
constexpr char kEscape = 27;
constexpr uint32_t kControlD = 0x1A002D;

// The image each frame is copied into on its way into the movie; it lives
// while a movie renders.
engine::Image* gMovieImage = nullptr;

std::string text(unsigned id)
{
    return SS != nullptr ? ISTR_Text(id) : std::string();
}

// The sun's settings while they move over a movie, else null.
SunLightRenderProperties* movingSun()
{
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0);
    return sun != nullptr && sun->on != 0 && sun->useTimeLine != 0 ? sun : nullptr;
}

// The movie image and its pixels, made for one movie and gone with it.
class MovieImageScope {
  public:
    MovieImageScope(uint32_t width, uint32_t height)
    {
        gMovieImage = engine::imageCreate(int(width), int(height));
        if (gMovieImage != nullptr && engine::imageAllocateData(gMovieImage) != engine::kOk) release();
    }
    ~MovieImageScope() { release(); }
    MovieImageScope(const MovieImageScope&) = delete;
    MovieImageScope& operator=(const MovieImageScope&) = delete;
    bool ready() const { return gMovieImage != nullptr; }

  private:
    static void release()
    {
        if (gMovieImage == nullptr) return;
        engine::imageDeallocateData(gMovieImage);
        engine::imageDestroy(gMovieImage);
        gMovieImage = nullptr;
    }
};

MovieImage framePixels(engine::Image* image)
{
    MovieImage frame;
    frame.width = engine::imageWidth(image);
    frame.height = engine::imageHeight(image);
    frame.bitsPerPixel = short(engine::imageBitsPerPixel(image));
    frame.rowBytes = engine::imageBytesPerRow(image);
    frame.pixels = engine::imageData(static_cast<const engine::Image*>(image));
    return frame;
}

bool escapeHit()
{
    return SYS_KeyHitOf(kEscape);
}

// The render service makes the whole movie into the file chosen; no
// recording of ours is opened, whose finishing would put an empty movie in
// the service's place.
short renderByService(qozRenderWorld& world, const std::vector<Pt3D>* eyes, const std::vector<Pt3D>* targets,
                      const std::vector<Pt3D>* ups)
{
    std::string path;
    if (QTMOV_Hooks().chooseMovieFile == nullptr || !QTMOV_Hooks().chooseMovieFile(path) || path.empty())
        return 0;
    std::snprintf(world._ImgFileName, sizeof world._ImgFileName, "%s", path.c_str());
    qozRenderApp::Job job;
    job.type = qozRenderApp::kRenderMovie;
    job.paths[0] = eyes;
    job.paths[1] = targets;
    job.paths[2] = ups;
    return qozRenderApp::CallFunc(&world, job);
}

} // namespace

short qozRenderWorld::RenderMovieFrame()
{
    REN2_JournalLine("\n# BEGIN: RenderMovieFrame()\n");
    short result = 0;
    engine::Driver* driver = engine::driverFind("lidrvimg");
    if (driver != nullptr && gMovieImage != nullptr && engine::driverSet(driver) == engine::kOk) {
        engine::controlSet(engine::kDriverImage, engine::Value::ofPointer(gMovieImage));
        engine::controlSet(kControlD, engine::Value::ofBoolean(1));
        engine::driverSetControl(driver, kControlD, engine::Value::ofBoolean(1));
        REN2_EnableLastImageItems(0);
        const unsigned short type = _ImgType;
        _ImgType = 0;
        // The frame renders straight into the movie image, which has the
        // world's image size: a frame that fails is not added, so its
        // partial picture is never seen.
        void* handle = gMovieImage;
        result = _DoTheRender(&handle, _ImgHeight, _ImgWidth, movingSun() != nullptr ? 1 : 0, 0, nullptr);
        _ImgType = type;
    }
    REN2_JournalLine("\n# END: RenderMovieFrame()\n");
    REN2_FlushJournal();
    return result;
}

short ren2_RenderPath(const std::vector<Pt3D>* eyes, const std::vector<Pt3D>* targets,
                      const std::vector<Pt3D>* ups)
{
    qozRenderWorld* world = REN2_pRenderWorld;
    if (world == nullptr) return 0;
    struct CursorBack {
        ~CursorBack() { EVT_SetInputCursor(); }
    } cursorBack;
    qozProgressDlgC progress(kProgressStyle, 0, 0);

    if (eyes == nullptr) {
        MSGLOG_AddErrorMsg("pEyePts == NIL", kSource, __LINE__);
        return 0;
    }
    if (targets == nullptr) {
        MSGLOG_AddErrorMsg("pRefPts == NIL", kSource, __LINE__);
        return 0;
    }
    const size_t n = eyes->size();
    // Every frame needs its camera whole: a shorter list would be read
    // past its end.
    if (n == 0 || targets->size() < n || (ups != nullptr && ups->size() < n)) {
        MSGLOG_AddErrorMsg(
            "The movie's camera path has no positions, or fewer targets or up vectors than eye "
            "points: nothing is rendered.",
            kSource, __LINE__);
        return 0;
    }
    if (world->ResetWorld() == 0) {
        MSGLOG_AddErrorMsg("ResetWorld() failed", kSource, __LINE__);
        return 0;
    }
    if (rtiMgr.IsPhotorenderEmulated() != 0) return renderByService(*world, eyes, targets, ups);
    std::string path;
    if (!QTMOV_BeginMovie(long(world->_ImgWidth), long(world->_ImgHeight), path, 0, 1)) return 0;

    progress.SetLabel2Width(kLabelWidth);
    progress.SetLabel2(text(kPreviewText).c_str());
    progress.Show();
    Pt3D min(0, 0, 0), max(0, 0, 0);
    REN2_FillScene(*world, progress, min, max);
    REN2_SetSurroundings(*world, min, max);
    world->_Crop = 0;

    MovieImageScope image(world->_ImgWidth, world->_ImgHeight);
    SunLightRenderProperties* sun = movingSun();
    // n frames show the start, n - 2 dates between and the end.
    if (sun != nullptr) sun->GenerateIncreaseTime(long(n) > 1 ? long(n) - 1 : 1);
    host::Port* preview = nullptr;
    if (WindowRef window = SYS_GetDialogPort(progress.GetSysObj()); window != nullptr)
        preview = &window->port();

    long added = 0;
    for (size_t f = 0; image.ready() && f < n; ++f) {
        if (escapeHit() || progress.CancelBtnHit() != 0) break;
        REN2_FlushPaintEvents();
        char label[128];
        std::snprintf(label, sizeof label, "%s %d/%d", text(kFrameText).c_str(), int(f + 1), int(n));
        progress.SetLabel1(label);
        progress.SetProgressVal1(double(f) / double(n));
        world->_Eye = (*eyes)[f];
        world->_Ref = (*targets)[f];
        world->_Up = ups != nullptr ? (*ups)[f] : Pt3D(0, 0, 1);
        // A frame that did not render would show a stale or empty picture.
        if (world->RenderMovieFrame() != 0 && QTMOV_AddMovieFrame(framePixels(gMovieImage), added, preview))
            ++added;
        if (sun != nullptr) sun->IncreaseTime();
    }
    const bool ended = QTMOV_EndMovie();
    if (sun != nullptr) sun->RestoreBackup();
    return ended && added > 0 ? 1 : 0;
}
