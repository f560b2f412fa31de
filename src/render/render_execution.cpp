// One photorender of a world: the style of its render mode, the camera,
// the lists of primitives and lights, the controls and our progress
// callbacks, run into the window, an image, an image file or a dialog, the
// edge overlay, and the report of the outcome. Also the world's image file
// name and type, its crop, the refinement object of the interactive render,
// the redisplay of the last picture and the movie texts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "annotation/picture.h"
#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/view_upcalls.h"
#include "input/input_hooks.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "render/render_image.h"
#include "render/render_progress.h"
#include "render/render_style.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/shader_ranges.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"
#include "ui/dialog.h"

// A render starts in one of the RenderTo methods, which selects a driver, points it at its target
// and hands the size to _DoTheRender. That method builds the style, the view and the lists, then
// runRender executes them, adds the edge overlay and returns a status that becomes a log line and
// a 1 or 0. The style, the primitive and light references and the last picture stay in the world
// object between calls, while the current driver and the controls belong to the renderer as a
// whole, so a target selects its driver before it renders. RenderEnd, ImageTypeDuring and
// OwnedImage undo temporary changes on whatever path a method leaves by.
short bDisplayLastImage = 0;

namespace {

constexpr const char* kSource = "photorender/render2";
constexpr unsigned kRenderMenu = 139;
constexpr unsigned kLastImageItem = 11;
constexpr unsigned kSaveLastImageItem = 12;
constexpr unsigned kRenderTimeText = 3778;
constexpr unsigned kInterruptedText = 3779;
constexpr unsigned kPanoramaMovie = 28;
constexpr unsigned kObjectMovie = 29;
constexpr uint32_t kWidthControl = 0x1A0009;
constexpr uint32_t kHeightControl = 0x1A000A;
constexpr uint32_t kControlC = 0x1A000C;
constexpr uint32_t kControlD = 0x1A002D;
constexpr uint32_t kOriginX = 0x1A000F;
constexpr uint32_t kOriginY = 0x1A0010;
constexpr size_t kMovieTextLength = 64;

std::string text(unsigned id)
{
    // With SS null no lookup is made and the caller gets an empty string, so a log line then
    // carries its numbers without a caption.
    return SS != nullptr ? ISTR_Text(id) : std::string();
}

engine::Shader* shaderOf(void* handle)
{
    return static_cast<engine::Shader*>(handle);
}

void setControl(uint32_t id, const engine::Value& value)
{
    // The status is dropped here. Code that has to know whether a control was taken calls
    // controlSet itself, as setMovieText does.
    engine::controlSet(id, value);
}

// Copies at most len - 1 characters and ends them.
void copyText(char* buf, size_t len, const char* from)
{
    // A buffer without room for the terminator is left alone, and a null source is written as an
    // empty string, so callers may pass on a driver name or control text that is missing.
    if (buf == nullptr || len == 0) return;
    std::snprintf(buf, len, "%s", from != nullptr ? from : "");
}

} // namespace

// Items 11 and 12 of the Render menu show and save the last picture of the
// window: a window render enables them, the other renders disable them. The
// menu bar finds them by the menu's id.
void REN2_EnableLastImageItems(short on)
{
    // The upcall may be unset, and then there is no menu to change and nothing happens.
    if (VIEW_Upcalls().enableMenuItem == nullptr) return;
    for (const unsigned item : {kLastImageItem, kSaveLastImageItem})
        VIEW_Upcalls().enableMenuItem(short(kRenderMenu), short(item), on != 0);
}

namespace {

void enableLastImageItems(short on)
{
    REN2_EnableLastImageItems(on);
}

void tellObjectDialog(short mode)
{
    if (INPUT_Hooks().editEntity != nullptr) INPUT_Hooks().editEntity(mode);
}

// The driver of the name made current; null when there is none.
engine::Driver* useDriver(const char* name)
{
    // Both steps must succeed: finding the driver and making it current. Callers therefore treat
    // null as "do not render", and a non-null result means that the renderer now works with this
    // driver.
    engine::Driver* driver = engine::driverFind(name);
    if (driver == nullptr || engine::driverSet(driver) != engine::kOk) return nullptr;
    return driver;
}

// The image type for the length of a render, put back as it ends.
class ImageTypeDuring {
  public:
    // The member initialisers save the old type before the body overwrites it. The object holds a
    // reference, so the variable must outlive it. Instances may nest: when RenderToWin calls
    // RenderToImage, the inner one saves and restores 0 and the outer one then brings back the
    // world's own type, since they end in reverse order.
    ImageTypeDuring(unsigned short& type, unsigned short during) : m_type(type), m_saved(type)
    {
        type = during;
    }
    ~ImageTypeDuring() { m_type = m_saved; }
    ImageTypeDuring(const ImageTypeDuring&) = delete;
    ImageTypeDuring& operator=(const ImageTypeDuring&) = delete;

  private:
    unsigned short& m_type;
    unsigned short m_saved;
};

// A renderer image destroyed with its holder.
struct OwnedImage {
    // The holder owns the image, and copying is deleted because two holders would destroy it
    // twice. A failed creation leaves null here, which callers test before rendering and the
    // destructor skips.
    engine::Image* image = nullptr;
    explicit OwnedImage(engine::Image* made) : image(made) {}
    ~OwnedImage()
    {
        if (image != nullptr) engine::imageDestroy(image);
    }
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;
};

// The movie types need a movie writer this program does not have: the
// render says so and writes nothing.
void refuseMovie(unsigned short type)
{
    const std::string line = std::string(type == kPanoramaMovie ? "A panorama movie" : "An object movie") +
                             " (image type " + std::to_string(type) +
                             ") cannot be made: this program makes no QuickTime VR movies.";
    MSGLOG_AddErrorMsg(line.c_str(), kSource, __LINE__);
}

// The outcome of a render in the log: its time, the interruption, or the
// renderer's code by its severity bits.
void reportOutcome(bool done, engine::Status code, qozRenderWorld& world)
{
    char line[160];
    // The elapsed time is meaningful only after runRender has returned, because the destructor of
    // its RenderEnd sets the start and stop that are read here. A render of 2 minutes and 5
    // seconds gives "00:02:05" after the caption.
    if (done) {
        unsigned h = 0, m = 0, s = 0;
        world.GetElapsedTime(&h, &m, &s);
        std::snprintf(line, sizeof line, "%s: %02lu:%02lu:%02lu", text(kRenderTimeText).c_str(),
                      (unsigned long)h, (unsigned long)m, (unsigned long)s);
        MSGLOG_AddInfoMsg(line, kSource, __LINE__);
        return;
    }
    // An interruption is tested before the severity bits, so a user's stop is logged as a warning
    // with its own text and not as a renderer error with a number.
    if (code == engine::kInterrupted) {
        MSGLOG_AddWarningMsg(text(kInterruptedText).c_str(), kSource, __LINE__);
        return;
    }
    const auto u = static_cast<uint32_t>(code);
    std::snprintf(line, sizeof line, "Renderer error: %lu (0x%08lX)", (unsigned long)u, (unsigned long)u);
    // The gravest bit wins: error, then warning, then debug. A code with none of the three bits
    // writes no line at all, though _DoTheRender still returns 0 for it.
    if ((u & engine::kDiagnosticError) != 0)
        MSGLOG_AddErrorMsg(line, kSource, __LINE__);
    else if ((u & engine::kDiagnosticWarning) != 0)
        MSGLOG_AddWarningMsg(line, kSource, __LINE__);
    else if ((u & engine::kDiagnosticDebug) != 0)
        MSGLOG_AddDebugMsg(line, kSource, __LINE__);
}

// Everything a render changes outside the world, put back however it ends:
// our progress callbacks (the renderer's own restored), the window clip of a
// crop and the prompt line; the timer then reads the render's duration.
class RenderEnd {
  public:
    RenderEnd(qozRenderWorld& world, bool crop) : m_world(world), m_crop(crop), m_scope(&world)
    {
        // RestartTimer puts the present moment into _TimerStart. It is copied because the
        // destructor restarts the timer once more to read the clock and would otherwise lose the
        // beginning.
        world.RestartTimer(nullptr, nullptr, nullptr);
        m_start = world._TimerStart;
    }
    ~RenderEnd()
    {
        // The body runs before the members are destroyed, so the prompt line is cleared and the
        // clip removed while our progress callbacks are still in place; m_scope gives them back
        // last.
        DLGC_PromptMessage(kPromptInformation, 0, "");
        if (m_crop) SYS_2DWinClip(kCurrentWindowId, -1, -1, -1, -1);
        // The restart is used as a clock: its new start is the end of the render. It moves to
        // _TimerStop and the saved start returns to _TimerStart, so a render from 100 to 160
        // leaves exactly that pair and not 160 and 160.
        m_world.RestartTimer(nullptr, nullptr, nullptr);
        m_world._TimerStop = m_world._TimerStart;
        m_world._TimerStart = m_start;
    }
    RenderEnd(const RenderEnd&) = delete;
    RenderEnd& operator=(const RenderEnd&) = delete;

  private:
    qozRenderWorld& m_world;
    bool m_crop;
    RenderProgressScope m_scope;
    uint32_t m_start = 0;
};

// The feature-following anti-aliasing pass over the screen buffer.
void antiAliasingPass()
{
    engine::ShaderList* list = engine::shaderListCreate();
    if (list == nullptr) return;
    // The list keeps the order of the names, the seed before the propagator. A shader that cannot
    // be created is skipped and the pass runs with what remains.
    for (const char* name : {"ffaa seed", "ffaa propagator"}) {
        engine::Shader* s = engine::shaderCreate(engine::kPostProcessClass, name);
        if (s == nullptr) continue;
        engine::shaderListAppend(list, s);
        engine::shaderDestroy(s); // the list keeps its reference
    }
    engine::postprocessListSet(list);
    engine::execute(engine::kExecutePostProcess);
    // The list is taken from the renderer before it is destroyed; in the other order the renderer
    // would still refer to a destroyed list.
    engine::postprocessListSet(nullptr);
    engine::shaderListDestroy(list);
}

// The edge overlay of the document's wireframe settings: the vector style
// over the surface and solid primitives. The status of its execution.
engine::Status edgeOverlay(const WireframeGeometryRenderProperties& w,
                           std::vector<engine::Primitive*> const& prims3D, engine::PrimitiveReference*& ref3D)
{
    engine::Shader* vector = engine::shaderCreate(engine::kInterfaceClass, "vector");
    if (vector == nullptr) return engine::kFailed;
    // The line weight is set on the current driver, which the null argument stands for, so the
    // driver of the render must still be selected when the overlay runs.
    engine::driverLineThickness(nullptr, w.edgesLineWeight);
    // The reference is rebuilt for each overlay, because the primitives may differ from those of
    // the last one. ref3D is the caller's own pointer, so the new reference stays with the world
    // and is the one destroyed next time. An empty list gives null.
    if (ref3D != nullptr) engine::primitiveReferenceDestroy(ref3D, 0);
    ref3D = prims3D.empty()
                ? nullptr
                : engine::primitiveReferenceCreate(prims3D.data(), static_cast<uint32_t>(prims3D.size()));
    engine::primitiveListSet(ref3D);
    // The colour components run from 0 to 255 and the shader takes fractions, so 255 becomes 1.0
    // and 51 becomes 0.2.
    engine::shaderSetArg(vector, "line colour",
                         engine::Value::ofColour(w.edgesColour.red / 255.0f, w.edgesColour.green / 255.0f,
                                                 w.edgesColour.blue / 255.0f));
    engine::shaderSetArg(vector, "show all edges", engine::Value::ofBoolean(0));
    engine::Value bits;
    bits.type = engine::kBitField;
    // The three settings are independent bits of one value: visible and hidden edges without
    // silhouettes give 8 + 1 = 9, and all three give 13.
    bits.u32 =
        (w.visibleEdges != 0 ? 8u : 0u) | (w.silhouetteEdges != 0 ? 4u : 0u) | (w.hiddenEdges != 0 ? 1u : 0u);
    engine::shaderSetArg(vector, "visible edges", bits);
    bits.u32 = 16;
    engine::shaderSetArg(vector, "ignore edges", bits);
    const engine::Status result = engine::renderStyleExecute(vector);
    engine::shaderDestroy(vector);
    return result;
}

} // namespace

// --- The render -----------------------------------------------------------------

short qozRenderWorld::_SetRenderLists(const PhotorealisticRenderProperties& settings, short rebuildLights)
{
    // Shadow casters first: the first list holds them, the rest follow.
    uint32_t casters = 0;
    // SortPrimitives has to run before the count, because the loop stops at the first primitive
    // that casts no shadow or is a backdrop. With five primitives of which the first three cast,
    // casters ends at 3 and the list is split there. Without shadows the count stays 0 and all
    // primitives go into the second part.
    if (settings.allow_shadows != 0) {
        SortPrimitives();
        for (engine::Primitive* p : _Primitives) {
            int32_t cast = 0, receive = 0, sides = 0, backDrop = 0;
            engine::primitiveGetFlags(p, cast, receive, sides, backDrop);
            if (backDrop != 0 || cast == 0) break;
            ++casters;
        }
    }
    // The old reference goes before the new one is made, since the primitives may have been sorted
    // or changed since the last render. Without casters the list is set to null for now, and the
    // rest is added further down.
    if (_PrimitivesRef != nullptr) engine::primitiveReferenceDestroy(_PrimitivesRef, 0);
    _PrimitivesRef = casters != 0 ? engine::primitiveReferenceCreate(_Primitives.data(), casters) : nullptr;
    bool ok = engine::primitiveListSet(_PrimitivesRef) == engine::kOk;

    // A world without lights would render black, so it gets the default lights of the ini file,
    // or, if that yields none, three distant lights and a weak ambient one. They are added to the
    // world itself, so the next render finds _Lights filled and does not come here again.
    if (_Lights.empty()) {
        IniFile fix(SHADER_FixFilePath(), false);
        if (LoadLightListIni(fix, "DefaultLights", 1) == 0) {
            const RGBFloat white{1.0, 1.0, 1.0};
            const Pt3D origin{0.0, 0.0, 0.0};
            for (const Pt3D& at : {Pt3D{9.0, 0.5, 9.0}, Pt3D{0.5, 9.0, 9.0}, Pt3D{-9.0, -9.0, 9.0}})
                AddDistantLight(0.4, white, at, origin);
            AddAmbientLight(0.2, white);
        }
    }
    // The list is detached from the renderer before it is destroyed. Setting _LightsRef to null is
    // also what makes the next block build a new one; with rebuildLights 0 an existing list is
    // kept as it is.
    if (rebuildLights != 0 && _LightsRef != nullptr) {
        engine::lightListSet(nullptr);
        engine::shaderListDestroy(_LightsRef);
        _LightsRef = nullptr;
    }
    // The lights are set while the renderer holds just the casters, before the remaining
    // primitives are appended. Keep this order: it is the reason the primitives are handed over in
    // two parts. A null result of _BuildLightList does not count as a failure.
    if (ok && _LightsRef == nullptr) {
        _LightsRef = _BuildLightList(settings.allow_shadows);
        if (_LightsRef != nullptr) ok = engine::lightListSet(_LightsRef) == engine::kOk;
    }
    if (ok && _Primitives.size() > casters) {
        engine::PrimitiveReference* rest = engine::primitiveReferenceCreate(
            _Primitives.data() + casters, static_cast<uint32_t>(_Primitives.size() - casters));
        if (rest != nullptr) {
            // The appended list replaces _PrimitivesRef and is set again, so the renderer now sees
            // casters and the rest as one list. The member keeps it until the next render destroys
            // it.
            _PrimitivesRef = engine::primitiveReferenceAppend(_PrimitivesRef, rest);
            ok = engine::primitiveListSet(_PrimitivesRef) == engine::kOk;
        }
    }
    return ok ? 1 : 0;
}

// Returns 1 when the render ran to its end and 0 for a nested call, a size of zero, a failed
// setup, a movie type, an interruption or an error. The height comes before the width in the
// arguments, while _SetLibraryView and _CropBounds take the width first.
short qozRenderWorld::_DoTheRender(void** image, unsigned height, unsigned width, short rebuildLights,
                                   short toScreen, const qozRenderStyle* style)
{
    // Renders do not nest: the paint pump inside a render can redraw a
    // window whose drawing asks for a render of its own, which would take
    // the renderer's lists and callbacks from under the running one.
    static bool rendering = false;
    if (rendering) return 0;
    rendering = true;
    // The flag is cleared by a destructor because the method has several early returns; one that
    // missed the reset would block all later renders.
    struct Done {
        ~Done() { rendering = false; }
    } done;
    // The style of the last render is destroyed here and not at that render's end, as
    // IIRRegenerate executes it again in between.
    if (_RenderStyle != nullptr) engine::shaderDestroy(shaderOf(_RenderStyle));
    _RenderStyle = nullptr;
    // A copy, so that a preset loaded for the mode changes this render and leaves the world's own
    // settings as they were.
    PhotorealisticRenderProperties settings = *_Settings;

    // The render style of the mode.
    auto makeStyle = [this](const char* prototype) {
        _RenderStyle = engine::shaderCreate(engine::kInterfaceClass, prototype);
        return _RenderStyle != nullptr;
    };
    // A given style is copied because _RenderStyle is destroyed by this object, while the original
    // belongs to the caller. False means that no style was given, and modes 14 and 15 then build
    // their default one.
    auto copyGiven = [this, style]() {
        if (style == nullptr || style->GetShPtr() == nullptr) return false;
        _RenderStyle = engine::shaderCopy(shaderOf(style->GetShPtr()));
        return true;
    };
    // Modes 1 and 2 make no style, so _RenderStyle stays null and runRender takes the preview
    // branch. Mode -1 uses the world's settings without a preset, modes 3 to 10 load theirs first,
    // and of these 7 to 10 use the "IIR" prototype. A mode outside all branches also has no style,
    // and runRender reports it as failed.
    if (_RenderMode == 1 || _RenderMode == 2) {
        LoadPhotorealisticRenderPropertiesPreset(settings, unsigned(_RenderMode));
    } else if ((_RenderMode >= 3 && _RenderMode <= 10) || _RenderMode == -1) {
        if (_RenderMode != -1) LoadPhotorealisticRenderPropertiesPreset(settings, unsigned(_RenderMode));
        if (makeStyle(_RenderMode >= 7 && _RenderMode <= 10 ? "IIR" : "photorealistic"))
            MakePhotorealisticRenderProperties(settings, _RenderStyle);
    } else if (_RenderMode >= 11 && _RenderMode <= 13) {
        if (makeStyle("simple shaded")) MakeSimpleShadedRenderProperties(_RenderStyle, short(_RenderMode));
    } else if (_RenderMode == 14) {
        if (!copyGiven()) MakeSketchRenderProperties(_RenderStyle, settings.allow_shadows);
    } else if (_RenderMode == 15) {
        if (!copyGiven()) MakePhotorealisticRenderProperties(_RenderStyle, settings.allow_shadows);
    }

    // Camera and resolution; the clipping follows this render's settings.
    if (width == 0 || height == 0 || _SetLibraryView(width, height, &settings) == 0) return 0;
    setControl(kWidthControl, engine::Value::ofUInt32(width));
    setControl(kHeightControl, engine::Value::ofUInt32(height));
    if (_SetRenderLists(settings, rebuildLights) == 0) return 0;

    setControl(0xC0013, engine::Value::ofUInt32(settings.global_max_reflections));
    setControl(0x88000A, engine::Value::ofSFloat(0.0001f));
    setControl(0x890002, engine::Value::ofSFloat(static_cast<float>(settings.sample_cutoff)));
    engine::Value both;
    both.type = engine::kBitField;
    // The bit needs both settings: transparent shadows have no meaning once shadows are turned
    // off.
    both.u32 = settings.transparent_shadows != 0 && settings.allow_shadows != 0 ? 1u : 0u;
    setControl(0x50007, both);

    if (_ImgType == kPanoramaMovie || _ImgType == kObjectMovie) {
        // Nothing is opened or written.
        refuseMovie(_ImgType);
        return 0;
    }
    const engine::Status code = runRender(image, height, width, toScreen);
    // runRender has returned, so the timer holds the duration that the report prints.
    reportOutcome(code == engine::kOk, code, *this);
    return code == engine::kOk ? 1 : 0;
}

qozRect qozRenderWorld::_CropBounds(unsigned width, unsigned height) const
{
    // The insets count pixels cut from each edge, and the result is inclusive. For 100 pixels with
    // 10 off the left and 20 off the right, right is 99 - 20 = 79 and left is 10. Insets that are
    // too large are cut down so that one pixel remains: 500 off the right gives right = 0 and left
    // = 0. Width and height must be at least 1, or the subtraction wraps.
    const unsigned right = width - 1 - std::min(_CropRight, width - 1);
    const unsigned bottom = height - 1 - std::min(_CropBottom, height - 1);
    const unsigned left = std::min(_CropLeft, right), top = std::min(_CropTop, bottom);
    return {short(left), short(top), short(right), short(bottom)};
}

int32_t qozRenderWorld::runRender(void** image, unsigned height, unsigned width, short toScreen)
{
    const bool crop = _Crop != 0;
    // Only a current window is clipped: without one the current port is
    // some other one's.
    long window = 0;
    const bool clip = crop && SYS_GetOSWinId(kCurrentWindowId, window) != 0 && window != 0;
    // Built before the clip is set, so that the clip is undone on leaving, and told whether there
    // is one, so that a window we did not clip is left alone.
    RenderEnd end(*this, clip);
    CurPass = 0;
    if (crop) {
        const qozRect r = _CropBounds(width, height);
        // The sub-image's edges are its own pixels; the clip ends past them.
        if (clip) SYS_2DWinClip(kCurrentWindowId, r.left, r.top, short(r.right + 1), short(r.bottom + 1));
        // The renderer takes left, right, top, bottom, which is not the order of qozRect. A
        // sub-image is set in both branches, because the bounds of an earlier cropped render would
        // otherwise stay in force.
        const uint32_t bounds[4] = {uint32_t(r.left), uint32_t(r.right), uint32_t(r.top), uint32_t(r.bottom)};
        engine::viewSetSubImage(0, bounds);
    } else {
        engine::viewSetSubImage(0, nullptr);
    }
    // The progress display counts two passes when the anti-aliasing pass follows. The condition
    // must match the one that chooses the screen buffer branch below.
    MaxPass = _FeatureFollow != 0 && _RenderStyle != nullptr ? 2 : 1;
    tellObjectDialog(-5);
    // An off-screen render goes into the caller's image through the memory driver, whatever driver
    // the target had selected. RenderToFile and RenderToDlg therefore select their own driver
    // again before they copy the picture.
    if (toScreen == 0) {
        engine::Driver* memory = useDriver("lidrvimg");
        setControl(kControlC, engine::Value::ofBoolean(0));
        setControl(kWidthControl, engine::Value::ofUInt32(width));
        setControl(kHeightControl, engine::Value::ofUInt32(height));
        if (memory != nullptr && image != nullptr)
            engine::driverSetControl(memory, engine::kDriverImage, engine::Value::ofPointer(*image));
    }
    if (_QuietRender == 0) REN2_SetPromptTextUnavailable(1);

    engine::Status code = engine::kOk;
    if (_FeatureFollow != 0 && _RenderStyle != nullptr) {
        engine::ScreenBuffer* buffer = engine::screenBufferCreate();
        engine::screenBufferSetControl(buffer, engine::kScreenBufferWidth, engine::Value::ofUInt32(width));
        engine::screenBufferSetControl(buffer, engine::kScreenBufferHeight, engine::Value::ofUInt32(height));
        engine::screenBufferAllocateData(buffer, 15);
        // The buffer has its size and data before it is made current, and it is taken from the
        // renderer again before its data is released.
        engine::screenBufferSet(buffer);
        code = engine::renderStyleExecute(shaderOf(_RenderStyle));
        // The first pass is shown at once, also after an interruption, so the user sees what has
        // been rendered before the second pass refines it.
        engine::screenBufferDisplay(buffer);
        // An interrupted first pass skips the anti-aliasing pass.
        if (code != engine::kInterrupted) {
            if (_QuietRender == 0) REN2_SetPromptTextUnavailable(2);
            antiAliasingPass();
            engine::screenBufferDisplay(buffer);
        }
        engine::screenBufferSet(nullptr);
        engine::screenBufferReleaseData(buffer, 15);
        engine::screenBufferDestroy(buffer);
    } else if (_RenderMode == 1 || _RenderMode == 2) {
        code = engine::execute(engine::kExecutePreview);
    } else {
        code = _RenderStyle != nullptr ? engine::renderStyleExecute(shaderOf(_RenderStyle)) : engine::kFailed;
    }
    if (code == engine::kOk) {
        const WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(0);
        if (w != nullptr && w->isOn != 0 && w->edgesIsOn != 0)
            code = edgeOverlay(*w, _Primitives3D, _Primitives3DRef);
    }
    tellObjectDialog(-4);
    return code;
}

// --- Targets ----------------------------------------------------------------

short qozRenderWorld::RenderToWin()
{
    REN2_JournalLine("\n# BEGIN: RenderToWin()\n");
    long window = 0;
    engine::Driver* driver = nullptr;
    // The driver is looked up only once a window is found, because the tests run from left to
    // right. A window system without a current drawing window ends the call with no driver
    // changed.
    if (SYS_GetOSWinId(kCurrentWindowId, window) == 0 || window == 0 ||
        (driver = useDriver("lidrvcar")) == nullptr) {
        REN2_JournalLine("\n# END: RenderToWin()\n");
        return 0;
    }
    engine::driverSetControl(driver, engine::kDriverWindow,
                             engine::Value::ofPointer(reinterpret_cast<void*>(window)));
    engine::driverReset(driver);
    engine::driverSetControl(driver, kControlC, engine::Value::ofBoolean(0));
    setControl(kControlC, engine::Value::ofBoolean(0));
    setControl(kOriginX, engine::Value::ofInt32(0));
    setControl(kOriginY, engine::Value::ofInt32(0));
    short left = 0, top = 0, right = 0, bottom = 0;
    SYS_getwininfo(kCurrentWindowId, &left, &top, &right, &bottom, 0);
    const int width = right - left - REN2_WindowRenderMargin, height = bottom - top - REN2_WindowRenderMargin;
    short result = 0;
    // A window smaller than the margin gives a size of zero or less, which would turn into a huge
    // number as unsigned. Such a window is not rendered and its menu items stay as they are.
    if (width > 0 && height > 0) {
        // Type 0 keeps a movie type chosen for files from making _DoTheRender refuse a render to
        // the window.
        ImageTypeDuring type(_ImgType, 0);
        if (REN2_GetShowProgressOnRender() != 0) {
            result = _DoTheRender(nullptr, unsigned(height), unsigned(width), 1, 1, nullptr);
        } else {
            // Without progress display the picture is made off screen and then handed to the
            // drawing as its last image, so the window changes in one step.
            qozRenderImage image{unsigned(width), unsigned(height)};
            result = RenderToImage(image, nullptr);
            engine::Image* pixels = image.GetSysImagePtr();
            PictRenderImage rows;
            rows.width = engine::imageWidth(pixels);
            rows.height = engine::imageHeight(pixels);
            // A 32-bit pixel has 4 bytes, of which the first three are copied and the fourth is
            // dropped. Formats with fewer than three bytes would be read past the pixel and are
            // left out.
            const int bytes = engine::imageBitsPerPixel(pixels) / 8;
            const uint8_t* data = engine::imageData(pixels);
            if (data != nullptr && bytes >= 3) {
                rows.rgb.reserve(size_t(rows.width) * rows.height * 3);
                for (int y = 0; y < rows.height; ++y) {
                    // Rows are stepped by the image's own row length, which may be longer than
                    // width times bytes, so a row is not assumed to follow directly on the last.
                    const uint8_t* row = data + size_t(y) * engine::imageBytesPerRow(pixels);
                    for (int x = 0; x < rows.width; ++x)
                        rows.rgb.insert(rows.rgb.end(), row + x * bytes, row + x * bytes + 3);
                }
                // An area render made only its area: the window shows the
                // picture there and keeps its drawing around it.
                const qozRect area = _CropBounds(unsigned(width), unsigned(height));
                SetLastImage(std::make_unique<PictClass>(rows, true), _Crop != 0 ? &area : nullptr);
                qozWindowClass* drawing = nullptr;
                // The world keeps the picture in _LastImage and the drawing receives a plain
                // pointer to it, so the picture must not be deleted through the drawing.
                if (WINDOW_CurDrawWinClass(&drawing) != 0 && drawing != nullptr)
                    drawing->SetLastRenderedImage(_LastImage.get(), nullptr);
            }
        }
        // This comes after the render because RenderToImage, used by the branch above, disables
        // the items.
        enableLastImageItems(1);
    }
    REN2_JournalLine("\n# END: RenderToWin()\n");
    return result;
}

short qozRenderWorld::RenderToImage(qozRenderImage& image, const qozRenderStyle* style)
{
    REN2_JournalLine("\n# BEGIN: RenderToImage()\n");
    engine::Image* target = image.GetSysImagePtr();
    if (target == nullptr) {
        REN2_JournalLine("\n# ERROR: NIL == GetSysImagePtr()\n");
        return 0;
    }
    engine::Driver* driver = useDriver("lidrvimg");
    if (driver == nullptr) return 0;
    setControl(engine::kDriverImage, engine::Value::ofPointer(target));
    setControl(kControlD, engine::Value::ofBoolean(1));
    engine::driverSetControl(driver, kControlD, engine::Value::ofBoolean(1));
    setControl(kOriginX, engine::Value::ofInt32(0));
    setControl(kOriginY, engine::Value::ofInt32(0));
    enableLastImageItems(0);
    short result = 0;
    {
        ImageTypeDuring type(_ImgType, 0);
        // _DoTheRender takes the address of the image pointer and runRender hands the pointer
        // itself to the driver, so a local variable that lives through the call is enough.
        void* handle = target;
        result = _DoTheRender(&handle, image.Height(), image.Width(), 1, 0, style);
        useDriver("lidrvimg");
    }
    REN2_JournalLine("\n# END: RenderToImage()\n");
    return result;
}

short qozRenderWorld::RenderToFile()
{
    if (_ImgFileName[0] == '\0') return 0;
    char name[32];
    engine::Driver* driver = useDriver(_ImgTypeToDrvName(_ImgType, name, sizeof name));
    if (driver == nullptr) return 0;
    // The movie types go straight to _DoTheRender, which logs the refusal and returns 0. Leaving
    // before fileOpen keeps an existing file of that name untouched.
    if (_ImgType == kPanoramaMovie || _ImgType == kObjectMovie) {
        enableLastImageItems(0);
        return _DoTheRender(nullptr, _ImgHeight, _ImgWidth, 1, 0, nullptr);
    }
    // The file is opened before the render, so a name that cannot be written fails at once and not
    // after a long wait.
    engine::File* file = engine::fileOpen(_ImgFileName, engine::kFileWrite);
    if (file == nullptr) {
        const std::string line =
            std::string("The image file \"") + _ImgFileName + "\" cannot be opened for writing.";
        MSGLOG_AddErrorMsg(line.c_str(), kSource, __LINE__);
        return 0;
    }
    engine::driverSetControl(driver, engine::kDriverFile, engine::Value::ofPointer(file));
    // JPEG files take the quality the world set on the renderer.
    engine::Value quality;
    // The value is passed on just when the control can be read and lies between 1 and 100;
    // otherwise the driver keeps its own quality.
    if (engine::controlGet(engine::kDriverJpegQuality, quality) == engine::kOk && quality.u32 >= 1 &&
        quality.u32 <= 100)
        engine::driverSetControl(driver, engine::kDriverJpegQuality, quality);
    enableLastImageItems(0);
    short result = 0;
    {
        OwnedImage picture(engine::imageCreate(int(_ImgWidth), int(_ImgHeight)));
        if (picture.image != nullptr) {
            void* handle = picture.image;
            result = _DoTheRender(&handle, _ImgHeight, _ImgWidth, 1, 0, nullptr);
            // The render selected the memory driver, so the file driver is made current again
            // before it writes the picture. A failed copy turns a successful render into a
            // failure.
            useDriver(name);
            if (engine::driverCopyImage(driver, picture.image) != engine::kOk) result = 0;
        }
    }
    // The driver lets go of the file before it is closed. Closing can fail as well, when buffered
    // data cannot be written, so its status counts too.
    engine::driverSetControl(driver, engine::kDriverFile, engine::Value::ofPointer(nullptr));
    if (engine::fileClose(file) != engine::kOk) result = 0;
    // A file that was not written whole is not left behind.
    if (result == 0) std::remove(_ImgFileName);
    return result;
}

short qozRenderWorld::RenderToDlg(qozDialog& dialog, const qozRect& rect)
{
    REN2_JournalLine("\n# BEGIN: RenderToDlg()\n");
    engine::Driver* driver = useDriver("lidrvcar");
    WindowRef port = SYS_GetDialogPort(dialog.GetSysObj());
    // Equal edges are accepted because the rectangle is inclusive: left 10 and right 109 make 100
    // pixels, and left 10 and right 10 make one.
    if (driver == nullptr || port == nullptr || rect.right < rect.left || rect.bottom < rect.top) {
        REN2_JournalLine("\n# END: RenderToDlg()\n");
        return 0;
    }
    engine::driverSetControl(driver, engine::kDriverWindow, engine::Value::ofPointer(port));
    engine::driverReset(driver);
    engine::driverSetControl(driver, kControlC, engine::Value::ofBoolean(0));
    setControl(kControlC, engine::Value::ofBoolean(0));
    setControl(kOriginX, engine::Value::ofInt32(rect.left));
    setControl(kOriginY, engine::Value::ofInt32(rect.top));
    enableLastImageItems(0);
    short result = 0;
    {
        ImageTypeDuring type(_ImgType, 0);
        const unsigned width = unsigned(rect.right - rect.left + 1),
                       height = unsigned(rect.bottom - rect.top + 1);
        // The picture is rendered off screen and copied to the dialog's port afterwards, with the
        // rectangle's left and top as the origin controls.
        OwnedImage picture(engine::imageCreate(int(width), int(height)));
        if (picture.image != nullptr) {
            void* handle = picture.image;
            result = _DoTheRender(&handle, height, width, 1, 0, nullptr);
            useDriver("lidrvcar");
            engine::driverCopyImage(driver, picture.image);
        }
    }
    // The dialog's picture is not the window's to refresh, and its port
    // goes with the dialog.
    engine::driverReset(driver);
    engine::driverSetControl(driver, engine::kDriverWindow, engine::Value::ofPointer(nullptr));
    REN2_JournalLine("\n# END: RenderToDlg()\n");
    return result;
}

// --- Image file, type and crop ------------------------------------------------

short qozRenderWorld::SetImgFileName(const char* name)
{
    if (name == nullptr) return 0;
    copyText(_ImgFileName, sizeof _ImgFileName, name);
    return 1;
}

const char* qozRenderWorld::GetImgFileName(char* buf, unsigned len) const
{
    if (buf == nullptr || len == 0) return _ImgFileName;
    copyText(buf, len, _ImgFileName);
    return buf;
}

short qozRenderWorld::SetImgType(unsigned short type)
{
    // These are the types a render can be asked for. Any other value returns 0 and leaves the
    // current type unchanged; the two movie types are accepted here and refused when rendering.
    switch (type) {
    case 12:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 69:
    case kPanoramaMovie:
    case kObjectMovie:
        _ImgType = type;
        return 1;
    default:
        return 0;
    }
}

const char* qozRenderWorld::_ImgTypeToDrvName(unsigned short type, char* buf, unsigned len)
{
    const char* name = engine::driverNameOfFileType(type);
    // Without a buffer the name comes straight from the renderer; with one, a missing name becomes
    // an empty string, which useDriver then has to look up.
    if (buf == nullptr || len == 0) return name;
    copyText(buf, len, name);
    return buf;
}

short qozRenderWorld::SetImageCrop(const unsigned* insets)
{
    // Turning the crop off keeps the four insets, so GetImageCrop still returns the last ones
    // together with a flag of 0. The order is left, right, top, bottom, in pixels from each edge.
    if (insets == nullptr) {
        _Crop = 0;
        return 1;
    }
    _Crop = 1;
    _CropLeft = insets[0];
    _CropRight = insets[1];
    _CropTop = insets[2];
    _CropBottom = insets[3];
    return 1;
}

short qozRenderWorld::GetImageCrop(unsigned* insets) const
{
    if (insets != nullptr) {
        insets[0] = _CropLeft;
        insets[1] = _CropRight;
        insets[2] = _CropTop;
        insets[3] = _CropBottom;
    }
    return _Crop;
}

// --- Refinement, redisplay, movie texts -------------------------------------------

short qozRenderWorld::CreateIIR(unsigned key)
{
    // Asking again for the key that is already active changes nothing and returns 0, so 0 does not
    // always mean an error. Another key drops the old object first, as there is one at a time.
    if (_IIRActive != 0 && _IIRMode == key) return 0;
    ClearIIR();
    engine::RefinementObject* object = engine::refinementObjectCreate();
    if (object == nullptr) return 0;
    _IIRObject = object;
    engine::refinementObjectSet(object);
    _IIRActive = 1;
    _IIRMode = key;
    return 1;
}

short qozRenderWorld::IIRRegenerate()
{
    // Executes the style left by the last _DoTheRender with the lists and view the renderer still
    // holds. Modes 1 and 2 leave no style, so after them this returns 0.
    if (_RenderStyle == nullptr) return 0;
    return engine::renderStyleExecute(shaderOf(_RenderStyle)) == engine::kOk ? 1 : 0;
}

short qozRenderWorld::ClearIIR()
{
    if (_IIRActive == 0) return 0;
    // The object is detached from the renderer before it is destroyed, and the members are reset
    // even if the destruction reports an error, so a second call does not destroy it again.
    engine::refinementObjectSet(nullptr);
    const engine::Status destroyed =
        engine::refinementObjectDestroy(static_cast<engine::RefinementObject*>(_IIRObject));
    _IIRObject = nullptr;
    _IIRActive = 0;
    return destroyed == engine::kOk ? 1 : 0;
}

void qozRenderWorld::SetLastImage(std::unique_ptr<PictClass> picture, const qozRect* area)
{
    _LastImage = std::move(picture);
    // No area means the whole picture, stored as an empty rectangle.
    _LastImageArea = area != nullptr ? *area : qozRect{};
}

short qozRenderWorld::RefreshImage()
{
    // The driver is asked to refresh first, unless rendering is emulated, and success ends the
    // call without touching bDisplayLastImage. Otherwise the kept picture is drawn, and the flag
    // and the result tell whether that worked.
    if (!rtiMgr.IsPhotorenderEmulated() && engine::driverRefresh(nullptr) == engine::kOk) return 1;
    // Drawn as the window driver draws a render that builds up in the
    // window: from the window's top left, the part the render made.
    bDisplayLastImage = _LastImage != nullptr && RND2_PictureToWindow(*_LastImage, _LastImageArea) ? 1 : 0;
    return bDisplayLastImage;
}

namespace {

short setMovieText(uint32_t id, const char* text)
{
    return engine::controlSet(id, engine::Value::ofText(text != nullptr ? text : "")) == engine::kOk ? 1 : 0;
}

const char* getMovieText(uint32_t id, char* buf, short len, char* own)
{
    engine::Value v;
    // When the control holds no text the caller's buffer comes back as it was, so it should be
    // filled with a default beforehand.
    if (engine::controlGet(id, v) != engine::kOk || v.type != engine::kString)
        return buf != nullptr ? buf : own;
    if (buf == nullptr) {
        // Without a buffer the text goes into the caller's static array, cut to 64 characters. Its
        // content lasts until the next such call for the same text, whichever world makes it.
        copyText(own, kMovieTextLength + 1, v.text);
        return own;
    }
    if (len > 0) copyText(buf, size_t(len), v.text);
    return buf;
}

} // namespace

short qozRenderWorld::SetMovieDesc(const char* text)
{
    return setMovieText(engine::kDescriptionControl, text);
}

const char* qozRenderWorld::GetMovieDesc(char* buf, short len) const
{
    static char own[kMovieTextLength + 1];
    return getMovieText(engine::kDescriptionControl, buf, len, own);
}

short qozRenderWorld::SetMovieCopyright(const char* text)
{
    return setMovieText(engine::kCopyrightControl, text);
}

const char* qozRenderWorld::GetMovieCopyright(char* buf, short len) const
{
    static char own[kMovieTextLength + 1];
    return getMovieText(engine::kCopyrightControl, buf, len, own);
}

void qozRenderWorld::releaseRenderState()
{
    // Drops what outlives a single render: the refinement object, the style and the last picture.
    // It may be called more than once, as each step leaves null behind.
    ClearIIR();
    if (_RenderStyle != nullptr) engine::shaderDestroy(shaderOf(_RenderStyle));
    _RenderStyle = nullptr;
    SetLastImage(nullptr, nullptr);
}
