// The rendered movies of the Animation menu: the camera motion from path
// curves (walked by arc length) or picked points, the movie dialog, then
// the movie of the render world.
#include "tools/render/animation_tool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "platform/input.h"
#include "platform/movies.h"
#include "platform/windows.h"
#include "render/render_file_dialogs.h"
#include "render/render_movies.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/sun_settings.h"
#include "ui/message_box.h"

namespace {

constexpr short kWalkThrough = 1, kLookAt = 2, kTwoPaths = 3, kFixedCamera = 14;
constexpr unsigned kCameraPathsPrompt = 3232, kTargetPathsPrompt = 3233, kLookAtPathsPrompt = 3234,
                   kLookAtPointPrompt = 3235, kWalkPathsPrompt = 3236, kEyePrompt = 5431,
                   kTargetPrompt = 5432;
constexpr unsigned kNoMoviesText = 4439, kMoviesTitle = 4440, kNoLengthText = 6593, kNoFramesText = 6594,
                   kTooManyFramesText = 6595;
// The most frames a movie takes: each frame's camera is held in memory
// before the first is rendered.
constexpr long kMostFrames = 100000;
constexpr unsigned kWalkForm = 39, kLookAtForm = 40, kTwoPathForm = 41, kFixedForm = 65;
constexpr unsigned kMovieWidth = 320;
constexpr short kInputCursor = 38;
// Absolute slack, in units of length, for a sample that round-off puts just past a curve's end.
// The running length is a sum of steps, so ten steps of 0.1 along a length of 1 need not land
// exactly on 1.
constexpr double kEndTolerance = 1e-8;
const Pt3D kUp(0.0, 0.0, 1.0);

std::string text(unsigned id)
{
    return ISTR_Text(id);
}

void note(unsigned message)
{
    SYS_AlertDialog(1, text(message).c_str(), text(kMoviesTitle).c_str());
}

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// Polls the mouse button until it is up, so that the press which ended a pick is not still down
// when the next step begins. The count ends the wait after 100000 polls even if the button keeps
// reading as pressed.
void waitForRelease()
{
    for (int polls = 0; SYS_ButtonHit() != 0 && polls < 100000; ++polls)
        SYS_Delay(1);
}

// The curves picked (in the order they were picked, each group given by
// its members); false when the pick was cancelled.
bool pickCurves(unsigned prompt, std::vector<CurveClass*>& curves)
{
    curves.clear();
    if (gSelect == nullptr) return false;
    // A copy of the defaults, so the masks set for this pick do not carry over into later
    // requests.
    SelectStruct request = gSelect->defaults;
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(request.typeMask, ENT_GROUP, 1);
    if (globals != nullptr) {
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWhenShiftHit(nullptr);
    }
    PROMPT_Message(1, 0, text(prompt).c_str());
    if (!gSelect->GetSelect(request, 1, false) || NewOption != 0) return false;
    // Anything that is not a curve is dropped here without a message. A pick can therefore succeed
    // with an empty list, which is why the movie functions test for that themselves.
    auto take = [&curves](EntData* e) {
        if (auto* curve = dynamic_cast<CurveClass*>(e); curve != nullptr) curves.push_back(curve);
    };
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr) continue;
        if (e->m_flags.type != ENT_GROUP) {
            take(e);
            continue;
        }
        // The members join the list at the place where their group was picked, and the order of
        // the list is the order in which the path is walked.
        qozList members;
        GROUP_Expand(e, &members, 1, nullptr);
        for (long m = 0; m < members.Count(); ++m)
            take(LINK_ListEntity(&members, m));
    }
    return true;
}

// One clicked point; false when the input was left.
bool pickPoint(unsigned prompt, Pt3D& point)
{
    PROMPT_Message(1, 0, text(prompt).c_str());
    EVT_DAClass input(1, 1);
    input.GetModelPoints(1);
    EVT_SetSarnixCursor(kInputCursor);
    if (NewOption != 0 || input.numPts < 1) return false;
    // Written on success alone, so a cancelled input leaves the caller's point as it was.
    point = input.GetPts(0);
    return true;
}

// The movie dialog of the form; false when cancelled or when its frame
// count is refused. On OK the world takes the image size, field of view,
// render mode and perspective, and `frames` the count.
bool askForMovie(unsigned form, long& frames, Pt3D* eye = nullptr, Pt3D* target = nullptr)
{
    qozRenderWorld* world = REN2_pRenderWorld;
    if (world == nullptr) return false;
    qozRenFileDlgC dialog(form, QOZ_DLG_MODAL);
    qozWindowClass* window = nullptr;
    double aspect = 1.0;
    if (WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr && window->CurView != nullptr) {
        short left = 0, top = 0, right = 0, bottom = 0;
        SYS_getwininfo(window->WindowId, &left, &top, &right, &bottom, 0);
        double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        // Two opposite window corners are taken into view coordinates and the ratio of their spans
        // gives the picture's shape. The absolute values make the direction of the axes
        // irrelevant, and a span of no height leaves the ratio at 1.
        window->CurView->WinToView(left, top, &x1, &y1, &z1);
        window->CurView->WinToView(right, bottom, &x2, &y2, &z2);
        if (std::fabs(y2 - y1) > 0.0) aspect = std::fabs(x2 - x1) / std::fabs(y2 - y1);
    }
    dialog.aspect = aspect;
    dialog.renderMode = unsigned(world->_RenderMode);
    dialog.imageWidth = kMovieWidth;
    // The height follows from the fixed width: an aspect of 1.6 gives 320 / 1.6 = 200, and 1.5
    // gives 213.33, rounded to 213. An aspect of 0 counts as 1, and the floor of 1 keeps a very
    // wide window from rounding to no height.
    dialog.imageHeight = unsigned(std::max(1.0, std::round(kMovieWidth / (aspect > 0.0 ? aspect : 1.0))));
    dialog.SetMovieDesc(world->GetMovieDesc(nullptr, 0));
    dialog.SetMovieCopyright(world->GetMovieCopyright(nullptr, 0));
    const SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0);
    dialog.useSunlight = sun != nullptr && sun->on != 0 ? 1 : 0;
    dialog.fieldOfView = world->_PerspFieldOfView;
    if (eye != nullptr) dialog.SetCameraEye(*eye);
    if (target != nullptr) dialog.SetCameraRef(*target);
    if (dialog.Manage() != 1) return false;
    PROMPT_Message(1, 0, "");
    // Checked before the world is written to, so a cancelled or refused dialog leaves its settings
    // as they were. Counts of 1 and 100000 pass; 0 and 100001 bring a note.
    if (dialog.frameCount < 1 || dialog.frameCount > kMostFrames) {
        note(dialog.frameCount < 1 ? kNoFramesText : kTooManyFramesText);
        return false;
    }
    world->_ImgWidth = dialog.imageWidth;
    world->_ImgHeight = dialog.imageHeight;
    if (dialog.fieldOfView > 0.0) world->_PerspFieldOfView = dialog.fieldOfView;
    world->_RenderMode = int32_t(dialog.renderMode);
    world->_Projection = 1;
    world->SetMovieDesc(dialog.GetMovieDesc(nullptr, 0));
    world->SetMovieCopyright(dialog.GetMovieCopyright(nullptr, 0));
    frames = dialog.frameCount;
    if (eye != nullptr) *eye = dialog.GetCameraEye();
    if (target != nullptr) *target = dialog.GetCameraRef();
    return true;
}

// The samples of the curves, or the note that they have no length.
bool sample(const std::vector<CurveClass*>& curves, long frames, const PathWalk& walk,
            std::vector<PathSample>& samples)
{
    // A frame count below 1 would fail here too, but askForMovie has already refused it, so the
    // note about the length fits.
    if (RENDER_SamplePath(curves, frames, walk, samples)) return true;
    note(kNoLengthText);
    return false;
}

// The camera looks ahead along the curves: a frame's target is its point plus the tangent there.
// The default walk takes both ends of the path, so 50 frames on one curve give 51 samples.
void walkThrough()
{
    std::vector<CurveClass*> curves;
    if (!pickCurves(kWalkPathsPrompt, curves)) return;
    deselectAll();
    waitForRelease();
    long frames = 0;
    if (curves.empty() || !askForMovie(kWalkForm, frames)) return;
    std::vector<PathSample> samples;
    if (!sample(curves, frames, PathWalk{}, samples)) return;
    std::vector<Pt3D> eyes, targets, ups;
    for (const PathSample& s : samples) {
        eyes.push_back(s.point);
        targets.push_back(s.point + s.tangent);
        ups.push_back(kUp);
    }
    ren2_RenderPath(&eyes, &targets, &ups);
}

void lookAt()
{
    std::vector<CurveClass*> curves;
    if (!pickCurves(kLookAtPathsPrompt, curves) || curves.empty()) return;
    Pt3D target(0.0, 0.0, 0.0);
    if (!pickPoint(kLookAtPointPrompt, target)) return;
    deselectAll();
    waitForRelease();
    if (NewOption != 0) return;
    long frames = 0;
    if (!askForMovie(kLookAtForm, frames)) return;
    PathWalk walk;
    // On a closed curve the last sample would repeat the first. With 36 frames one closed curve
    // gives 36 cameras, an open one 37.
    walk.skipClosedEnd = true;
    std::vector<PathSample> samples;
    if (!sample(curves, frames, walk, samples)) return;
    std::vector<Pt3D> eyes, targets, ups;
    for (const PathSample& s : samples) {
        eyes.push_back(s.point);
        targets.push_back(target);
        ups.push_back(kUp);
    }
    ren2_RenderPath(&eyes, &targets, &ups);
}

// Both paths are cut into the same number of steps, so camera and target advance by the same share
// of their own path: with lengths of 100 and 20 and 50 frames, by 2 and 0.4 a frame.
void twoPaths()
{
    std::vector<CurveClass*> cameraCurves, targetCurves;
    if (!pickCurves(kCameraPathsPrompt, cameraCurves)) return;
    // pickCurves takes whatever gSelect holds, so the camera curves are let go before the target
    // curves are asked for.
    deselectAll();
    if (cameraCurves.empty()) return;
    if (!pickCurves(kTargetPathsPrompt, targetCurves)) return;
    deselectAll();
    waitForRelease();
    long frames = 0;
    if (targetCurves.empty() || !askForMovie(kTwoPathForm, frames)) return;
    PathWalk cameraWalk;
    cameraWalk.limit = size_t(frames);
    PathWalk targetWalk;
    targetWalk.endTolerance = false;
    targetWalk.limit = size_t(frames);
    std::vector<PathSample> cameras, targetSamples;
    if (!sample(cameraCurves, frames, cameraWalk, cameras) ||
        !sample(targetCurves, frames, targetWalk, targetSamples))
        return;
    // The target walk, without a tolerance at the ends, can come out a
    // sample short: its last target holds for the frames left.
    std::vector<Pt3D> eyes, targets, ups;
    // The camera walk sets the length of the movie. targetSamples is not empty here, because
    // sample() fails on an empty result, so size() - 1 cannot wrap around.
    for (size_t f = 0; f < cameras.size(); ++f) {
        eyes.push_back(cameras[f].point);
        targets.push_back(targetSamples[std::min(f, targetSamples.size() - 1)].point);
        ups.push_back(kUp);
    }
    ren2_RenderPath(&eyes, &targets, &ups);
}

void fixedCamera()
{
    Pt3D eye, target;
    if (!pickPoint(kEyePrompt, eye)) return;
    // Without this wait the click that placed the eye could still be down when the input of the
    // target starts.
    waitForRelease();
    if (!pickPoint(kTargetPrompt, target)) return;
    waitForRelease();
    if (NewOption != 0) return;
    long frames = 0;
    if (!askForMovie(kFixedForm, frames, &eye, &target)) return;
    // One entry more than the frame count, as a single open curve gives when it is walked from end
    // to end.
    const std::vector<Pt3D> eyes(size_t(frames) + 1, eye), targets(size_t(frames) + 1, target),
        ups(size_t(frames) + 1, kUp);
    ren2_RenderPath(&eyes, &targets, &ups);
}

} // namespace

bool RENDER_SamplePath(const std::vector<CurveClass*>& curves, long frames, const PathWalk& walk,
                       std::vector<PathSample>& samples)
{
    samples.clear();
    if (frames < 1) return false;
    std::vector<double> lengths;
    double total = 0.0;
    for (CurveClass* curve : curves) {
        const double length = curve != nullptr ? curve->GetCurveLength(0.0, 1.0) : 0.0;
        // A null curve, or a length that is negative or not finite, counts as 0. The entry is
        // still added, to keep lengths[i] in step with curves[i], and the walk passes over that
        // curve.
        lengths.push_back(std::isfinite(length) && length > 0.0 ? length : 0.0);
        total += lengths.back();
    }
    // A path of no length would never move on.
    if (!(total > 0.0)) return false;
    // Curves of 4 and 6 in 5 frames give a step of 2. The first curve takes 0, 2 and 4; the next
    // value, 6, becomes 2 on the second, which takes 2, 4 and 6. The joint is sampled once.
    const double step = total / double(frames);
    const auto full = [&walk, &samples] { return walk.limit != 0 && samples.size() >= walk.limit; };
    double s = 0.0;
    for (size_t i = 0; i < curves.size() && !full(); ++i) {
        CurveClass* curve = curves[i];
        const double length = lengths[i];
        const bool closed = walk.skipClosedEnd && curve != nullptr && curve->IsClosed();
        auto within = [&] { return walk.endTolerance ? length - s > -kEndTolerance : length >= s; };
        while (curve != nullptr && length > 0.0 && within() && !full()) {
            // Round-off in the running length must not bring the start back.
            if (!(closed && s >= length - kEndTolerance * std::max(1.0, length))) {
                PathSample p;
                double param = 0.0;
                // The tolerance can let s lie slightly past the end, so it is clamped to the
                // curve's length.
                curve->CalcPointAtLength(std::min(s, length), &p.point, &p.tangent, &param);
                samples.push_back(p);
            }
            // Added for a skipped sample too; otherwise the loop would stay at a closed curve's
            // end for good.
            s += step;
        }
        // The remainder is how far the walk already reaches into the next curve. If that curve is
        // shorter than the remainder, it gives no sample and the rest carries on to the one after.
        s -= length;
    }
    // A closed curve of about 1e-8 or less can lose even its start to the test above, so a
    // positive total does not guarantee a sample.
    return !samples.empty();
}

void RENDER_AnimationUIO(short kind)
{
    if (kind != kWalkThrough && kind != kLookAt && kind != kTwoPaths && kind != kFixedCamera) return;
    if (QTMOV_QuickTimeInstalled() == 0) {
        note(kNoMoviesText);
        NewOption = 1;
        return;
    }
    deselectAll();
    switch (kind) {
    case kWalkThrough:
        walkThrough();
        break;
    case kLookAt:
        lookAt();
        break;
    case kTwoPaths:
        twoPaths();
        break;
    // Kind 14 is the one value left, as the check at the top has turned away the others.
    default:
        fixedCamera();
        break;
    }
    // Set after a cancelled movie as well, since the four functions do not report how they ended.
    NewOption = 1;
}
