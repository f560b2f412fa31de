// The Render menu's commands and the render of the current view: the
// camera from what the window shows, the scene from the document, a file
// or an area when asked, the surroundings, then the render into the window
// or the file.
#include "render/render_commands.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/upcalls.h"
#include "base/edition.h"
#include "base/folder_listing.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "commands/menu.h"
#include "commands/menus_more.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/link_storage.h"
#include "host/port.h"
#include "host/windows.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "platform/clipboard.h"
#include "platform/input.h"
#include "platform/launching.h"
#include "platform/windows.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/dialogs/sketch_settings_dlg.h"
#include "render/display_lighting.h"
#include "render/env_map.h"
#include "render/render_file_dialogs.h"
#include "render/render_progress.h"
#include "render/render_service.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "ui/dialog.h"
#include "ui/file_dialog.h"
#include "ui/file_kinds.h"
#include "ui/progress_dialog.h"

namespace {

// The source name given with each message this code writes to the log.
constexpr const char* kSource = "photorender/render2";
constexpr unsigned kRenderMenu = 139;
constexpr unsigned kSunlightItem = 14;
constexpr unsigned kEnvMapItem = 15;
constexpr unsigned kWireframeItem = 16;
constexpr unsigned kShowProgressItem = 27;
constexpr unsigned kSketchItem = 28;
constexpr unsigned kSaveLastImageItem = 12;
// A render mode and not a menu item: it goes to REN2_MenuRenToWindowCB as the mode, and only
// happens to share its number with kSunlightItem.
constexpr unsigned kSketchMode = 14;
// The style at index i of REN2_SketchStyleNames has the item number 31 + i. The settings item
// takes 30, just below, so the two cannot collide.
constexpr unsigned kFirstSketchStyle = 31;
constexpr unsigned kSketchSettingsItem = 30;
constexpr short kSketchFolder = 37;
constexpr short kSettingsFolder = 2;
constexpr short kDialogsIni = 1;
constexpr short kRenderIni = 7;
constexpr unsigned kAreaPromptText = 3178;
constexpr unsigned kAddingObjectsText = 3179;
constexpr unsigned kAddingLightsText = 3782;
constexpr unsigned kSketchSettingsText = 6038;
constexpr unsigned kSketchRenderText = 6039;
constexpr unsigned kNoWindowText = 598;
constexpr unsigned kMessageTitle = 752;
constexpr unsigned kDescriptionControl = 0x500009;
constexpr unsigned kCopyrightControl = 0x50000A;
constexpr unsigned short kPanoramaMovie = 28, kObjectMovie = 29;
constexpr double kDegreesPerRadian = 57.29577951308232;

// True while a RenderScope lives. REN2_RenderRepaintedView reads it to tell a paint that arrives
// during a render from one that should start a render. It is a plain flag and not a counter, so it
// fits one scope at a time.
bool gRendering = false;

bool emulated() { return rtiMgr.IsPhotorenderEmulated() != 0; }

std::string text(unsigned id) { return SS != nullptr ? ISTR_Text(id) : std::string(); }

// The items of the menu bar's root menu (0 without a menu bar).
int topMenuCount()
{
    return menuBar != nullptr && menuBar->Menu() != nullptr ? int(menuBar->Menu()->EntryCount()) : 0;
}

// Menu entries count from 1. The count comes from topMenuCount, which is 0 when there is no menu,
// so the loop does not touch a missing one.
void enableTopMenus(int count, short on)
{
    if (menuBar == nullptr) return;
    for (int i = 1; i <= count; ++i)
        menuBar->Menu()->SetEnabled(i, on);
    menuBar->Draw();
}

// The prompt line, through the dialogs' slot as every render message.
void prompt(short kind, const char* line)
{
    if (DLGC_Hooks().promptMessage != nullptr) DLGC_Hooks().promptMessage(kind, 0, line);
}

void checkItem(unsigned item, bool on)
{
    if (DLGC_Hooks().checkMenuItem != nullptr) DLGC_Hooks().checkMenuItem(kRenderMenu, item, on);
}

// The "kxs" files of the sketch folder, names without the extension,
// sorted by name.

// Puts back the world's perspective field of view and ends the render's
// guard, on every way out of the render.
class RenderScope {
public:
    // Notes the field of view before the render changes it. The world must not be null and must
    // outlive the scope, since the destructor writes to it.
    explicit RenderScope(qozRenderWorld* world) : m_world(world), m_field(world->_PerspFieldOfView)
    {
        gRendering = true;
    }
    ~RenderScope()
    {
        // A field of view that is zero or negative is not put back; the world then keeps the one
        // the render used.
        if (m_field > 0.0) m_world->_PerspFieldOfView = m_field;
        gRendering = false;
    }
    // A copy would put the field back and drop the guard a second time, at the wrong moment.
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;
    // The value to put back (a movie's own field of view).
    void keep(double field) { m_field = field; }

private:
    qozRenderWorld* m_world;
    double m_field;
};

// The area to render, dragged in the window; false, with a beep, when the
// user cancelled or only clicked. The insets are measured on the picture
// the window render makes: the window's content less its margin.
bool askForArea(qozRenderWorld& world, short left, short top, short right, short bottom)
{
    // The prompt stays up while the user drags, and both ways out below restore the line.
    prompt(kPromptInformation, text(kAreaPromptText).c_str());
    short aLeft = 0, aTop = 0, aRight = 0, aBottom = 0, isPoint = 0;
    if (!EVT_GetArea(&aLeft, &aTop, &aRight, &aBottom, 0, &isPoint) || isPoint != 0) {
        prompt(kPromptRestore, " ");
        SYS_Beep(0);
        return false;
    }
    uint32_t insets[4];
    // The area is in the window's own coordinates, so only the window's width and height are
    // passed. The four values come back in the order left, right, top, bottom.
    REN2_AreaCropInsets(aLeft, aTop, aRight, aBottom, right - left, bottom - top, insets);
    world._Crop = 1;
    world._CropLeft = insets[0];
    world._CropRight = insets[1];
    world._CropTop = insets[2];
    world._CropBottom = insets[3];
    prompt(kPromptRestore, " ");
    return true;
}

} // namespace

// Collects the entities to render. Surfaces are always asked for, wires only when the document has
// wireframe properties and both of their switches are on; missing properties count as off.
std::vector<EntData*> REN2_SceneEntities(qozRenderWorld& world)
{
    RenderProperties rp;
    const WireframeGeometryRenderProperties* wire = RENU_GetWireframeGeometryRenderProperties(0);
    rp.wires = wire != nullptr && wire->isOn != 0 && wire->wireframeIsOn != 0 ? 1 : 0;
    rp.surfaces = 1;
    std::vector<EntData*> list;
    world._GenList(rp, list, nullptr);
    return list;
}

void REN2_PlaceEnvMap(qozRenderWorld& world, const qozLwEnvMap* map, const Pt3D& min, const Pt3D& max)
{
    // The old map is taken away first, so a missing or switched-off map leaves the world without
    // one and not with that of the last render.
    world.SetLwEnvMap(nullptr, nullptr);
    if (map == nullptr || map->on == 0) return;
    // The automatic placement is worked out on a copy, so the centre and size stored in the
    // document's map stay as the user left them.
    qozLwEnvMap copy = *map;
    if (copy.automatic != 0) {
        copy.centre = (min + max) / 2;
        const Pt3D half = (max - min) / 2;
        // The size is one and a half times half the diagonal of the scene's box, plus 1. A box
        // from (0,0,0) to (20,20,10) has the half extents (10,10,5), whose length is 15, so the
        // size is 23.5. The added 1 keeps it above zero when the box is a single point.
        copy.size = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z) * 1.5 + 1.0;
    }
    world.SetLwEnvMap(&copy, nullptr);
}

// Adds the document's entities and then its lights to a freshly reset world, and measures the box
// around the entities for REN2_SetSurroundings. With no entities, min and max keep the values the
// caller gave them.
void REN2_FillScene(qozRenderWorld& world, qozProgressDlgC& progress, Pt3D& min, Pt3D& max)
{
    progress.SetLabel1(text(kAddingObjectsText).c_str());
    ren2_ResetMaterialDecals();
    const std::vector<EntData*> list = REN2_SceneEntities(world);
    size_t added = 0;
    for (EntData* entity : list) {
        if (world.AddObject(entity, &progress, nullptr) != 0) {
            ++added;
            // Only entities that were added move the bar, so it stops short of full when some are
            // refused. The division is reached only inside the loop, where the list is not empty.
            progress.SetProgressVal1(double(added) / double(list.size()));
        } else {
            MSGLOG_AddWarningMsg("!REN2_pRenderWorld->AddObject ((EntData *)list.Data(i), &ProgDlg)", kSource,
                                 __LINE__);
        }
    }
    bool first = true;
    // The box takes in every listed entity, also one that AddObject refused. The first entity sets
    // both corners outright, because starting from the caller's values would pull that point into
    // the box.
    for (EntData* entity : list) {
        entity->CalcExtents(2);
        Pt3D lo, hi;
        entity->GetExtents(2, &lo, &hi);
        if (first) {
            min = lo;
            max = hi;
            first = false;
        } else {
            min = Pt3D(std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z));
            max = Pt3D(std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z));
        }
    }
    progress.SetLabel1(text(kAddingLightsText).c_str());
    LIGHT_SetLights(0);
    // The bar starts again from 0 for the lights.
    for (short i = 0; i < LIGHT_Qty; ++i) {
        progress.SetProgressVal1(double(i) / double(LIGHT_Qty));
        world.AddLight(LIGHT_Data[i], -1.0);
    }
}

// Must run after REN2_FillScene, because an automatic environment map is placed by the box
// measured there. The background is looked up with 0 first, then with 1, and only then does a
// default one stand in.
void REN2_SetSurroundings(qozRenderWorld& world, const Pt3D& min, const Pt3D& max)
{
    // The defaults are the command's own and go with it: the world keeps
    // no copy of a background or foreground.
    const qozShaderBGround* background = RENU_GetBackground(0);
    if (background == nullptr) background = RENU_GetBackground(1);
    const qozShaderBGround defaultBackground(nullptr);
    world.SetBackground(background != nullptr ? *background : defaultBackground);
    const qozShaderFGround* foreground = RENU_GetForeground();
    const qozShaderFGround defaultForeground(nullptr);
    world.SetForeground(foreground != nullptr ? *foreground : defaultForeground);
    REN2_PlaceEnvMap(world, RENU_GetLwEnvMap(1), min, max);
}

namespace {

// After a render that built up in the window: what the window shows
// becomes the last picture, as large as the render (the window less the
// strips of its scroll bars), so that it covers the render's pixels when
// it is drawn again. The pixels come from the window's own port, at the
// window's top left, whatever covers the window on the screen.
void captureWindow(qozRenderWorld& world, qozWindowClass& window)
{
    short wl = 0, wt = 0, wr = 0, wb = 0;
    SYS_getwininfo(window.WindowId, &wl, &wt, &wr, &wb, 0);
    const int width = wr - wl - REN2_WindowRenderMargin, height = wb - wt - REN2_WindowRenderMargin;
    long ref = 0;
    if (width <= 0 || height <= 0 || SYS_GetOSWinId(window.WindowId, ref) == 0 || ref == 0) return;
    PictRenderImage rows;
    const host::Rect area{0, 0, short(width), short(height)};
    // The lambda writes to rows by reference, and the code below reads rows as soon as the call
    // returns. It therefore counts on readRows running it before returning and not later.
    reinterpret_cast<WindowRef>(ref)->port().readRows(area, [&](const uint8_t* topLeft, int rowBytes, int w, int h) {
        rows.width = w;
        rows.height = h;
        rows.rgb.resize(size_t(w) * h * 3);
        uint8_t* out = rows.rgb.data();
        for (int y = 0; y < h; ++y) {
            // Rows are found by rowBytes and not by the width, since a row may carry padding at
            // its end. Each pixel is a 32-bit word with red in bits 16 to 23, green in 8 to 15 and
            // blue in 0 to 7: 0x00336699 becomes the bytes 0x33, 0x66, 0x99.
            const auto* row = reinterpret_cast<const uint32_t*>(topLeft + size_t(y) * rowBytes);
            for (int x = 0; x < w; ++x, out += 3) {
                out[0] = uint8_t(row[x] >> 16);
                out[1] = uint8_t(row[x] >> 8);
                out[2] = uint8_t(row[x]);
            }
        }
    });
    // Still empty when no rows were delivered; the earlier last picture is then kept.
    if (rows.rgb.empty()) return;
    // The world becomes the owner of the picture, which is why the next line fetches the pointer
    // from the world again.
    world.SetLastImage(std::make_unique<PictClass>(rows, true), nullptr);
    window.SetLastRenderedImage(world._LastImage.get(), nullptr);
}

// The last picture drawn into the current drawing window, which keeps it
// on its screen through its updates until its view is drawn again.
void showLastImage()
{
    // When there was no picture to draw, the window must not be told to keep one.
    if (REN2_pRenderWorld == nullptr || REN2_pRenderWorld->RefreshImage() == 0) return;
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr) window->KeepRenderShown();
}

} // namespace

bool REN2_Rendering() { return gRendering; }

// Turns a dragged area into the number of pixels to cut from each side. In a picture 800 pixels
// wide, an area from 100 to 299 gives the insets 100 and 800 - 1 - 299 = 500, which leaves 200
// columns because both edges belong to the area.
void REN2_AreaCropInsets(short left, short top, short right, short bottom, int windowWidth, int windowHeight,
                         uint32_t insets[4])
{
    // At least 1, so that the upper bound of the clamps below is never under 0, even for a window
    // narrower than its margin.
    const int width = std::max(1, windowWidth - REN2_WindowRenderMargin);
    const int height = std::max(1, windowHeight - REN2_WindowRenderMargin);
    // The area in the picture's pixels, clipped to it.
    const int l = std::clamp<int>(left, 0, width - 1), r = std::clamp<int>(right, l, width - 1);
    // The bottom is clamped from t upwards, as the right edge is from l, so at least one row and
    // one column remain even when the area lies wholly outside the picture.
    const int t = std::clamp<int>(top, 0, height - 1), b = std::clamp<int>(bottom, t, height - 1);
    insets[0] = uint32_t(l);
    insets[1] = uint32_t(width - 1 - r);
    insets[2] = uint32_t(t);
    insets[3] = uint32_t(height - 1 - b);
}

namespace {

// The width and height, in view units, of what the window shows.
void viewExtent(qozWindowClass& window, double& w, double& h)
{
    // Converts two opposite corners of the window into view coordinates and takes the distances.
    // The absolute values make the result independent of the direction in which either axis runs.
    short left = 0, top = 0, right = 0, bottom = 0;
    SYS_getwininfo(window.WindowId, &left, &top, &right, &bottom, 0);
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    window.CurView->WinToView(left, top, &x0, &y0, &z0);
    window.CurView->WinToView(right, bottom, &x1, &y1, &z1);
    w = std::fabs(x1 - x0);
    h = std::fabs(y1 - y0);
}

}  // namespace

// Width divided by height of what the current window shows. Falls back to 1.0 without a usable
// window or when the height is zero, so callers can use it without a test.
double REN2_CurrentViewAspect()
{
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr || window->CurView == nullptr) return 1.0;
    double w = 0.0, h = 0.0;
    viewExtent(*window, w, h);
    return h > 0.0 ? w / h : 1.0;
}

// Asks for the settings and then for the file, and copies the answers into the world. The world is
// only read until both dialogs are confirmed, so false leaves it, openResult and vrFlag as they
// were. keptField is 0 unless a movie brings a field of view of its own. vrFlag may be null;
// otherwise it sets the dialog's start value and receives the answer.
bool REN2_AskRenderFile(qozRenderWorld& world, qozWindowClass& window, ViewClass& view, double aspect,
                       short& openResult, double& keptField, short* vrFlag)
{
    keptField = 0.0;
    // The user chooses the type among the still images.
    qozRenFileDlgC dialog(0, QOZ_DLG_MODAL);
    dialog.aspect = aspect;
    dialog.renderMode = unsigned(world._RenderMode);
    dialog.fileType = short(world._ImgType);
    dialog.imageWidth = world._ImgWidth;
    dialog.imageHeight = world._ImgHeight;
    dialog.SetMovieDesc(world.GetMovieDesc(nullptr, 0));
    dialog.SetMovieCopyright(world.GetMovieCopyright(nullptr, 0));
    dialog.panFrames = world._PanFrames;
    dialog.panMin = world._PanMinAngle;
    dialog.panMax = world._PanMaxAngle;
    dialog.panStart = world._PanStartAngle;
    dialog.tiltFrames = world._TiltFrames;
    dialog.tiltMin = world._TiltMinAngle;
    dialog.tiltMax = world._TiltMaxAngle;
    dialog.tiltStart = world._TiltStartAngle;
    dialog.fieldOfView = world._PerspFieldOfView;
    dialog.SetCameraEye(view.data.eyePt);
    dialog.SetCameraRef(view.data.refPt);
    if (const SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0); sun != nullptr)
        dialog.useSunlight = sun->on != 0 ? 1 : 0;
    if (vrFlag != nullptr) dialog.objectMovieFlag = *vrFlag != 0 ? 1 : 0;
    if (dialog.Manage() != 1) return false;
    FileNameSpec spec;
    if (!SYS_SafeSaveFile(dialog.fileType, &spec)) return false;
    const std::string path = spec.FullName();
    // A name with the extension of another listed type is written as that type.
    unsigned short chosenType = static_cast<unsigned short>(dialog.fileType);
    // The extension counts only when it belongs to a type this dialog offered; with an unknown or
    // unoffered one the type picked in the dialog stands.
    if (const unsigned short byName = REN2_ImageTypeOfFile(path); byName != 0)
        for (const unsigned short offered : dialog.OfferedTypes())
            if (offered == byName) chosenType = byName;

    openResult = dialog.openResult;
    if (vrFlag != nullptr) *vrFlag = dialog.objectMovieFlag != 0 ? 1 : 0;
    window.RenderFileName = path;
    // A crop left from an earlier area render must not cut the file. The settings at the end may
    // switch cropping on again.
    world._Crop = 0;
    world.SetImgFileName(path.c_str());
    world._RenderMode = int32_t(dialog.renderMode);
    world.SetImgType(chosenType);
    world._ImgWidth = dialog.imageWidth;
    world._ImgHeight = dialog.imageHeight;
    const std::string description = dialog.GetMovieDesc(nullptr, 0);
    const std::string copyright = dialog.GetMovieCopyright(nullptr, 0);
    world.SetMovieDesc(description.c_str());
    world.SetMovieCopyright(copyright.c_str());
    engine::controlSet(kDescriptionControl, engine::Value::ofText(description.c_str()));
    engine::controlSet(kCopyrightControl, engine::Value::ofText(copyright.c_str()));
    world._PanFrames = dialog.panFrames;
    world._PanMinAngle = dialog.panMin;
    world._PanMaxAngle = dialog.panMax;
    world._PanStartAngle = dialog.panStart;
    world._TiltFrames = dialog.tiltFrames;
    world._TiltMinAngle = dialog.tiltMin;
    world._TiltMaxAngle = dialog.tiltMax;
    world._TiltStartAngle = dialog.tiltStart;

    const unsigned short type = world._ImgType;
    if (type == kPanoramaMovie || type == kObjectMovie) {
        world._Projection = 1;
        if (dialog.fieldOfView > 0.0) {
            world._PerspFieldOfView = dialog.fieldOfView;
            // Handed back so that the caller can pass it to RenderScope::keep; otherwise the scope
            // would put the previous field back after the render.
            keptField = dialog.fieldOfView;
        }
        world._Eye = dialog.GetCameraEye();
        world._Ref = dialog.GetCameraRef();
        world._Up = view.data.upPt;
        if (world._Settings != nullptr) world._Settings->use_clip = 1;
        engine::controlSet(0x500014, engine::Value::ofBoolean(dialog.objectMovieFlag != 0));
    } else if (type == 39 || type == 40 || type == 41) {
        // These types are tested before the perspective case, so the world's field of view is left
        // alone for them even when the view is in perspective.
        if (world._Settings != nullptr) world._Settings->use_clip = 1;
    } else if (view.Perspective()) {
        // The world holds the angle in degrees while the view gives radians: 0.7854 becomes about
        // 45.
        const double field = view.ZoomFieldOfView(1) * kDegreesPerRadian;
        if (field > 0.0) world._PerspFieldOfView = field;
    }

    const std::string ini = FILE_BuildIniFile(kSettingsFolder, kRenderIni);
    if (!ini.empty()) {
        const IniFile settings(ini, false);
        // Cropping of file renders comes only from this settings file, never from a dragged area.
        // An inset that is not given counts as 0, which cuts nothing from that side.
        if (settings.GetBool("ToFile", "DoCrop", false)) {
            world._Crop = 1;
            world._CropLeft = settings.GetUINT32("ToFile", "LeftInset", 0);
            world._CropRight = settings.GetUINT32("ToFile", "RightInset", 0);
            world._CropTop = settings.GetUINT32("ToFile", "TopInset", 0);
            world._CropBottom = settings.GetUINT32("ToFile", "BottomInset", 0);
        }
    }
    return true;
}

// Renders the current window's view. The order is fixed: the camera is worked out, the world
// reset, camera and crop set, the file or area asked for, the scene filled, the surroundings
// placed, and only then is the picture made. A mode of -1 keeps the world's mode for a window
// render; toFile and askArea are switches. Returns 0 when nothing was rendered or the user
// cancelled.
short ren2_MenuRender(unsigned mode, short toFile, short askArea)
{
    qozRenderWorld* world = REN2_pRenderWorld;
    if (world == nullptr) return 0;
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr || window->CurView == nullptr) {
        MSGLOG_AddErrorMsg("Cannot get current window", kSource, __LINE__);
        // Nothing to render from, and no window record for a file's path.
        if (toFile != 0 && BASE_Upcalls().messageBox != nullptr)
            BASE_Upcalls().messageBox(text(kNoWindowText).c_str(), text(kMessageTitle).c_str(), 1);
        return 0;
    }
    ViewClass& view = *window->CurView;
    // Created after the null checks and before the first change to the world, so each return below
    // restores the field of view and clears the guard.
    RenderScope scope(world);
    REN2_JournalLine("\n# BEGIN: ren2_MenuRender()\n");

    short left = 0, top = 0, right = 0, bottom = 0;
    SYS_getwininfo(window->WindowId, &left, &top, &right, &bottom, 0);
    double w = 0.0, h = 0.0;
    viewExtent(*window, w, h);
    // The centre of the visible range in view units; the camera is moved below so that it looks at
    // this point.
    const double cx = (view.data.viewMin.x + view.data.viewMax.x) / 2.0;
    const double cy = (view.data.viewMin.y + view.data.viewMax.y) / 2.0;
    Pt3D eye = view.data.eyePt, ref = view.data.refPt;
    if (!rtiMgr.HasAssoc()) LINK_RemoveFileLinks();
    const bool perspective = view.Perspective();
    world->_Projection = perspective ? 1 : 2;

    Pt3D p;
    if (perspective) {
        double nearDist = 0, farDist = 0;
        VIEW_GetEyePtAndLimits(&view, eye, ref, nearDist, farDist, 0, 1);
        p = view.data.refPt;
    } else {
        p = view.data.eyePt;
    }
    // From here p is in view coordinates, like cx and cy, so both points can be taken back to the
    // model in the same way.
    view.ModToView(1, &p);
    Pt3D a, b;
    // a is the centre of the visible range and b the point the camera aims at, both on the view
    // plane at depth 0. If the range runs from 0 to 40 in x its centre is 20; with the aim at 15,
    // a - b is a shift of 5 along the view's x axis.
    view.ViewToMod(cx, cy, 0.0, &a.x, &a.y, &a.z);
    view.ViewToMod(p.x, p.y, 0.0, &b.x, &b.y, &b.z);
    // Eye and reference point move by the same vector, so the picture shifts to match the window
    // while the direction and distance of the view stay the same.
    eye = eye + (a - b);
    ref = ref + (a - b);

    Pt3D min, max;
    const bool reset = world->ResetWorld() != 0;
    if (!reset) MSGLOG_AddErrorMsg("ResetWorld() failed", kSource, __LINE__);
    // Without a world made afresh no file was asked for: rendering would
    // write over the last file rendered.
    if (!reset && toFile != 0) return 0;
    short openResult = 0;
    // When the reset fails, a window render still goes on with the camera, crop and scene the
    // world already has; only a file render has been turned away above.
    if (reset) {
        world->_Eye = eye;
        world->_Ref = ref;
        world->_Up = view.data.upPt;
        // Cleared before the area is asked for, since askForArea is what switches it on for this
        // render.
        world->_Crop = 0;
        if (toFile != 0) {
            double keptField = 0.0;
            if (!REN2_AskRenderFile(*world, *window, view, REN2_CurrentViewAspect(), openResult, keptField))
                return 0;
            // Replaces the value noted at the start, so a movie's field of view outlasts this
            // render.
            if (keptField > 0.0) scope.keep(keptField);
        } else {
            if (perspective) {
                const double field = view.ZoomFieldOfView(1) * kDegreesPerRadian;
                if (field > 0.0) world->_PerspFieldOfView = field;
            }
            // Holding the option key while starting a window render asks for an area just as the
            // askArea argument does.
            const bool option = globals != nullptr && globals->keyState[GlobalClass::optionKeyState] != 0;
            if ((option || askArea != 0) && !askForArea(*world, left, top, right, bottom)) return 0;
        }
        // The progress dialog lives only in this block, so it is gone before the rendering itself
        // begins.
        qozProgressDlgC progress(0u, 0, 0);
        REN2_FillScene(*world, progress, min, max);
    }
    // The smaller side of the visible range: a view 40 wide and 30 high gives 30. A range of zero
    // keeps the earlier value.
    const double field = std::min(w, h);
    if (field > 0.0) world->_OrthoFieldOfView = field;
    REN2_SetSurroundings(*world, min, max);
    WINDOW_SetCurrentWindow(window->WindowId, 0);
    REN2_FlushPaintEvents();

    short rendered = 0;
    if (toFile != 0) {
        rendered = world->RenderToFile();
        // The file is opened for the user only after a successful render and when the dialog asked
        // for it.
        if (rendered != 0 && openResult != 0) SYS_DisplayDataFile(window->RenderFileName.c_str());
    } else {
        // The mode argument is used only here; for a file the mode was already taken from the
        // dialog.
        if (mode != static_cast<unsigned>(-1)) world->_RenderMode = int32_t(mode);
        rendered = world->RenderToWin();
        if (bShowProgress != 0) captureWindow(*world, *window);
    }
    REN2_JournalLine("\n# END: ren2_MenuRender()\n");
    EVT_SetInputCursor();
    return rendered;
}

// A short of -1 turns into the largest unsigned value, which is what ren2_MenuRender takes as
// "keep the current mode".
void REN2_RenderRepaintedView(short mode)
{
    if (gRendering) {
        // A paint that the render's own event pump let through: the
        // picture so far, not a second render that resets the world.
        if (REN2_pRenderWorld != nullptr) REN2_pRenderWorld->RefreshImage();
        return;
    }
    ren2_MenuRender(static_cast<unsigned>(mode), 0, 0);
    // By now the render's scope has ended and the guard is down.
    showLastImage();
}

// The result says whether there was a menu bar with items, not whether the render succeeded.
short REN2_MenuRenToWindowCB(unsigned mode, unsigned askArea)
{
    // Counted once, so that exactly the menus disabled here are enabled again afterwards.
    const int count = topMenuCount();
    HideAllWindows(1, 1);
    enableTopMenus(count, 0);
    if (emulated()) {
        qozRenderApp::CallFunc(REN2_pRenderWorld, qozRenderApp::kRenderToWindow, mode, askArea, 0);
        REN2_EnableLastImageItems(1);
    } else {
        ren2_MenuRender(mode, 0, askArea != 0 ? 1 : 0);
    }
    if (ENT_Hooks().featuresFromSelection != nullptr) ENT_Hooks().featuresFromSelection(0);
    enableTopMenus(count, 1);
    HideAllWindows(0, 1);
    // Comes last, so that the picture is drawn after the hidden windows have been dealt with.
    showLastImage();
    return count > 0 ? 1 : 0;
}

// In the emulated case the call is passed on and its own result returned, without touching the
// menus here. Otherwise second is not used, and the result again only tells whether there was a
// menu bar.
short REN2_MenuRenToFileCB(unsigned mode, unsigned second)
{
    if (emulated()) return qozRenderApp::CallFunc(REN2_pRenderWorld, qozRenderApp::kRenderToFile, mode, second, 0);
    const int count = topMenuCount();
    enableTopMenus(count, 0);
    ren2_MenuRender(mode, 1, 0);
    enableTopMenus(count, 1);
    return count > 0 ? 1 : 0;
}

// Lists the style names in a fixed order, sorted without regard to case. The order is part of the
// contract: REN2_UpdateSketchMenu numbers its items by it, and REN2_MenuSketchRenToWindowCB finds
// the chosen style by the same index.
std::vector<std::string> REN2_SketchStyleNames()
{
    qozFolder folder(kSketchFolder, "", "kxs", 1, 31);
    folder.Reload(1);
    std::vector<std::string> names;
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string name;
        if (!folder.GetName(i, name)) continue;
        // The extension is checked here again without regard to case and cut at the last dot, so
        // "Soft.Pencil.KXS" gives "Soft.Pencil".
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || strcasecmp(name.c_str() + dot, ".kxs") != 0) continue;
        name.erase(dot);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

short REN2_MenuSketchRenToWindowCB(unsigned value, unsigned askArea)
{
    const std::vector<std::string> styles = REN2_SketchStyleNames();
    // The item number 33 picks styles[2]. The first test must come before the subtraction, which
    // would wrap round to a huge number for values below 31. A value outside the list keeps the
    // current style and still renders as a sketch.
    if (value >= kFirstSketchStyle && value - kFirstSketchStyle < styles.size() && REN2_pRenderWorld != nullptr) {
        REN2_pRenderWorld->_CurrentSketchPreset = styles[value - kFirstSketchStyle];
        REN2_UpdateSketchMenu();
    }
    return REN2_MenuRenToWindowCB(kSketchMode, askArea);
}

// Rebuilds the style submenu from the folder and shows the current style in the label of the
// sketch item. It has to run after each change of _CurrentSketchPreset, or the label and the check
// mark fall behind.
void REN2_UpdateSketchMenu()
{
    if (rtiMgr == rtiShare || menuBar == nullptr) return;
    const std::string current = REN2_pRenderWorld != nullptr ? REN2_pRenderWorld->_CurrentSketchPreset : "";
    const std::string label = text(kSketchRenderText) + " [" + current + "]";
    menuBar->SetString(kRenderMenu, kSketchItem, label.c_str());
    qozMenu* menu = menuBar->Menu()->FindMenu(MENU_IdSketchStyles);
    if (menu == nullptr) return;
    // The old entries go first; without this each update would append the whole list once more.
    menuBar->DeleteToEnd(MENU_IdSketchStyles, 1);
    const std::vector<std::string> styles = REN2_SketchStyleNames();
    // Item numbers stop at 255, so the menu takes at most 225 styles, from 31 to 255. Further ones
    // are left out.
    for (unsigned i = 0; i < styles.size() && kFirstSketchStyle + i < 256; ++i) {
        auto* item = new qozMenuItem(styles[i].c_str(), MENU_CommandNumber(MENU_IdSketchStyles, kFirstSketchStyle + i),
                                     0, 0, REN2_MenuSketchRenToWindowCB, kFirstSketchStyle + i, 0);
        menu->AddItem(item);
        if (styles[i] == current) item->SetChecked(1);
    }
    menu->AddSeparatorItem();
    menu->AddItem(new qozMenuItem(text(kSketchSettingsText).c_str(),
                                  MENU_CommandNumber(MENU_IdSketchStyles, kSketchSettingsItem), 0, 0,
                                  RENSKETCHDLG_MenuSketchSettingsCB, 0, 0));
}

short REN2_MenuDisplayLastImageCB(unsigned, unsigned)
{
    return REN2_pRenderWorld != nullptr ? REN2_pRenderWorld->RefreshImage() : 0;
}

// Saves the world's last picture. If there is none, the menu item is disabled on the spot and 0
// returned; 0 also follows when either dialog is cancelled.
short REN2_MenuSaveLastImageCB(unsigned, unsigned)
{
    PictClass* last = REN2_pRenderWorld != nullptr ? REN2_pRenderWorld->LastImage() : nullptr;
    if (last == nullptr) {
        if (VIEW_Upcalls().enableMenuItem != nullptr)
            VIEW_Upcalls().enableMenuItem(kRenderMenu, kSaveLastImageItem, false);
        return 0;
    }
    // Declared outside the block so that the choice outlives the dialog, which is destroyed before
    // the file dialog opens.
    short type = 0;
    {
        qozSaveLastImageDlgC dialog(0, QOZ_DLG_MODAL);
        if (dialog.Manage() != 1) return 0;
        type = dialog.GetFileType();
    }
    FileNameSpec spec;
    if (!SYS_SafeSaveFile(type, &spec)) return 0;
    // The image is written in the format of the name's extension: a name
    // typed without the chosen type's extension gets it.
    const char* ext = FILE_TypeToExt(type);
    return last->SaveToFile(ext != nullptr ? FILE_WithExtension(spec.FullName(), std::string(".") + ext) : spec.FullName());
}

// A switch of the document's render settings turned over, its item's mark
// following it and the document marked changed.
template <class Switch> void flipDocumentSwitch(Switch& on, unsigned item)
{
    // Any nonzero value counts as on and becomes 0, so after one turn the switch holds only 0 or
    // 1.
    on = on != 0 ? 0 : 1;
    checkItem(item, on != 0);
    WINDOW_SetFileChanged(1);
}

// Unlike the other document switches, this one also repaints the current view, so the change shows
// at once. The switch is turned even when there is no window to repaint.
short REN2_MenuUseSunlight(unsigned, unsigned)
{
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    if (sun == nullptr) return 0;
    flipDocumentSwitch(sun->on, kSunlightItem);
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr && window->CurView != nullptr)
        window->CurView->Repaint(RND_RepaintMode(), 1, 1, nullptr);
    return 1;
}

short REN2_MenuUseLwEnvMap(unsigned, unsigned)
{
    qozLwEnvMap* map = RENU_GetLwEnvMap(1);
    if (map == nullptr) return 0;
    flipDocumentSwitch(map->on, kEnvMapItem);
    return 1;
}

short REN2_MenuRenderWireframeGeometry(unsigned, unsigned)
{
    WireframeGeometryRenderProperties* wire = RENU_GetWireframeGeometryRenderProperties(1);
    if (wire == nullptr) return 0;
    flipDocumentSwitch(wire->isOn, kWireframeItem);
    return 1;
}

// This switch belongs to the program and not to the document, so it is stored in the dialogs'
// settings file and the document is not marked changed. Without a path for that file the choice
// lasts only for this run.
short REN2_MenuShowProgressCB(unsigned, unsigned)
{
    bShowProgress = bShowProgress != 0 ? 0 : 1;
    checkItem(kShowProgressItem, bShowProgress != 0);
    if (const std::string path = FILE_BuildIniFile(kSettingsFolder, kDialogsIni); !path.empty()) {
        IniFile dialogs(path, true);
        dialogs.PutBool("Photorender", "ShowProgress", bShowProgress != 0);
        // PutBool is followed by an explicit write, which puts the changed setting into the file.
        dialogs.Write();
    }
    return 1;
}

// The shader editor's window flags: modal.
constexpr unsigned kModalEditor = 0x8000001;

// Edits the document's foreground in place: the job or the dialog receives the pointer itself.
// Returns the editor's result, or 0 when there is no foreground.
short REN2_MenuEditFgCB(unsigned, unsigned)
{
    qozShaderFGround* foreground = RENU_GetForeground();
    if (foreground == nullptr) return 0;
    if (emulated()) {
        qozRenderApp::Job job;
        job.type = qozRenderApp::kEditForeground;
        job.foreground = foreground;
        return qozRenderApp::CallFunc(REN2_pRenderWorld, job);
    }
    qozRenderMaterialDlgC editor(foreground, nullptr, 0, kModalEditor);
    return editor.Manage();
}

short REN2_MenuEditBgCB(unsigned, unsigned)
{
    qozShaderBGround* background = RENU_GetBackground(1);
    if (background == nullptr) return 0;
    short done = 0;
    if (emulated()) {
        qozRenderApp::Job job;
        job.type = qozRenderApp::kEditBackground;
        job.background = background;
        done = qozRenderApp::CallFunc(REN2_pRenderWorld, job);
    } else {
        qozRenderMaterialDlgC editor(background, nullptr, 0, kModalEditor);
        done = editor.Manage();
    }
    // The background stops counting as the default only after a confirmed edit; a cancelled one
    // leaves that mark as it was.
    if (done != 0) RENU_SetIsDefaultBackground(0);
    return done;
}

// Connects the Render menu to the functions above. Until it has run, the menu code does not reach
// them through these hooks. The sketch command is not among them, because REN2_UpdateSketchMenu
// gives its callback to each style item directly.
void REN2_InstallMenuCallbacks()
{
    MenuCallbackHooks& hooks = MENU_CallbackHooks();
    hooks.renderToWindow = REN2_MenuRenToWindowCB;
    hooks.editForeground = REN2_MenuEditFgCB;
    hooks.editBackground = REN2_MenuEditBgCB;
    hooks.renderToFile = REN2_MenuRenToFileCB;
    hooks.displayLastImage = REN2_MenuDisplayLastImageCB;
    hooks.saveLastImage = REN2_MenuSaveLastImageCB;
    hooks.useSunlight = REN2_MenuUseSunlight;
    hooks.useEnvMap = REN2_MenuUseLwEnvMap;
    hooks.renderWireframe = REN2_MenuRenderWireframeGeometry;
    hooks.showProgress = REN2_MenuShowProgressCB;
}
