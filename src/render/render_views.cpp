// The render world's pictures of drawing views. Each render builds a world
// of its own for the time of the call: the view's objects under neutral
// materials (or their own, as the view's render kind says), the display
// lights, a plain light background, the document's foreground and
// environment map, seen orthographically as the view shows them.
#include "render/render_views.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/edition.h"
#include "base/folder_listing.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/upcalls.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "render/display_lighting.h"
#include "render/env_map.h"
#include "render/render_commands.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_service.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"

namespace {

constexpr const char* kSource = "photorender/render2";
constexpr short kMaterialsFolder = 11;
constexpr unsigned kLargestScreenSide = 1000;
constexpr unsigned short kBmpType = 19;
constexpr unsigned kPrintCappedText = 3788;
constexpr unsigned kMessageTitle = 752;

// The render mode of a view: the Mirel edition renders some kinds in modes
// of their own, every other edition in mode 3.
int32_t renderModeOf(short kind)
{
    if (!(rtiMgr == rtiMirel)) return 3;
    switch (kind) {
    case 3: return 12;
    case 5: return 11;
    case 2: return 13;
    default: return 0;
    }
}

// Render kinds whose objects all take the neutral material.
bool neutralKind(short kind)
{
    return (kind >= 2 && kind <= 6) || kind == 19;
}

// A picture of the render image's pixels (rows from the top); null when
// the image has none.
std::unique_ptr<PictClass> pictureOf(const qozRenderImage& image)
{
    const engine::Image* pixels = image.GetSysImagePtr();
    const uint8_t* data = pixels != nullptr ? engine::imageData(pixels) : nullptr;
    const int bytes = pixels != nullptr ? engine::imageBitsPerPixel(pixels) / 8 : 0;
    if (data == nullptr || bytes < 3) return nullptr;
    PictRenderImage rows;
    rows.width = engine::imageWidth(pixels);
    rows.height = engine::imageHeight(pixels);
    if (rows.width <= 0 || rows.height <= 0) return nullptr;
    rows.rgb.reserve(size_t(rows.width) * rows.height * 3);
    for (int y = 0; y < rows.height; ++y) {
        const uint8_t* row = data + size_t(y) * engine::imageBytesPerRow(pixels);
        for (int x = 0; x < rows.width; ++x)
            rows.rgb.insert(rows.rgb.end(), row + x * bytes, row + x * bytes + 3);
    }
    return std::make_unique<PictClass>(rows, true);
}

// The picture the render service made, as the view's: a copy whose corners
// lie at the pixel size.
std::unique_ptr<PictClass> serviceCopy(const qozRenderWorld& world)
{
    if (world.LastImage() == nullptr) return nullptr;
    auto copy = std::make_unique<PictClass>(*world.LastImage());
    copy->AssignPixelRect();
    return copy;
}

// The renderer keeps one background, foreground, environment, primitive
// list and light list for the process: a view's render puts back those of
// the scene that had them (the main world's), whatever way it ends.
class LibrarySceneGuard {
public:
    LibrarySceneGuard()
        : m_background(engine::backgroundGet()), m_foreground(engine::foregroundGet()),
          m_environment(engine::environmentGet()), m_primitives(engine::primitiveListGet()),
          m_lights(engine::lightListGet())
    {
    }
    ~LibrarySceneGuard()
    {
        engine::backgroundSet(m_background);
        engine::foregroundSet(m_foreground);
        engine::environmentSet(m_environment);
        engine::primitiveListSet(m_primitives);
        engine::lightListSet(m_lights);
    }
    LibrarySceneGuard(const LibrarySceneGuard&) = delete;
    LibrarySceneGuard& operator=(const LibrarySceneGuard&) = delete;

private:
    engine::Shader* m_background;
    engine::Shader* m_foreground;
    engine::Environment* m_environment;
    engine::PrimitiveReference* m_primitives;
    engine::ShaderList* m_lights;
};

}  // namespace

void RND2_CapAuxViewWindow(unsigned& width, unsigned& height)
{
    if (width <= kLargestScreenSide && height <= kLargestScreenSide) return;
    if (width >= height) {
        height = unsigned(float(height) / float(width) * float(kLargestScreenSide));
        width = kLargestScreenSide;
    } else {
        width = unsigned(float(width) / float(height) * float(kLargestScreenSide));
        height = kLargestScreenSide;
    }
}

short RND2_CapPrintImage(unsigned& width, unsigned& height)
{
    const double pixels = double(width) * double(height);
    if (pixels <= RND2_PrintPixelBudget) return 0;
    const double k = std::sqrt(RND2_PrintPixelBudget / pixels);
    width = std::max(1u, unsigned(std::floor(width * k)));
    height = std::max(1u, unsigned(std::floor(height * k)));
    char line[400];
    std::snprintf(line, sizeof line, "%s", SS != nullptr ? ISTR_Text(kPrintCappedText).c_str() : "");
    std::string message = line;
    const size_t at = message.find("%dx%d");
    if (at != std::string::npos) message.replace(at, 5, std::to_string(width) + " x " + std::to_string(height));
    MSGLOG_AddWarningMsg(message.c_str(), kSource, __LINE__);
    if (BASE_Upcalls().messageBox != nullptr)
        BASE_Upcalls().messageBox(message.c_str(), SS != nullptr ? ISTR_Text(kMessageTitle).c_str() : "", 1);
    return 1;
}

short RND2_RenderAuxViewToImage(ViewClass* view, unsigned width, unsigned height, const RND2_AuxViewRender& how,
                                PictClass** picture, qozRenderImage** image)
{
    if (picture != nullptr) *picture = nullptr;
    if (image != nullptr) *image = nullptr;
    if (view == nullptr || width == 0 || height == 0) return 0;
    if ((how.printing != 0 ? static_cast<void*>(image) : static_cast<void*>(picture)) == nullptr) return 0;
    const ViewData& d = view->data;
    if (d.sMaxX <= d.sMinX || d.sMaxY <= d.sMinY) return 0;

    // Declared before the world: the scene is put back after the world and
    // what it made are gone.
    LibrarySceneGuard scene;
    qozRenderWorld world;
    world.ResetWorld();
    world._RenderMode = renderModeOf(how.renderKind);
    world._Projection = 2;
    if (world._Settings != nullptr) world._Settings->use_clip = 1;

    // The camera: the view's, moved so that the centre of its box is seen in
    // the middle of the picture.
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    view->WinToView(short(0), short(0), &x0, &y0, &z0);
    view->WinToView(short(d.sMaxX - d.sMinX), short(d.sMaxY - d.sMinY), &x1, &y1, &z1);
    const double viewWidth = std::fabs(x1 - x0), viewHeight = std::fabs(y1 - y0);
    const double cx = (d.viewMin.x + d.viewMax.x) / 2.0, cy = (d.viewMin.y + d.viewMax.y) / 2.0;
    Pt3D p = d.eyePt;
    view->ModToView(1, &p);
    Pt3D a, b;
    view->ViewToMod(cx, cy, 0.0, &a.x, &a.y, &a.z);
    view->ViewToMod(p.x, p.y, 0.0, &b.x, &b.y, &b.z);
    const Pt3D eye = d.eyePt + (a - b), ref = d.refPt + (a - b);

    if (world.ResetWorld() == 0) {
        MSGLOG_AddErrorMsg("ResetWorld() failed", kSource, __LINE__);
        return 0;
    }
    world._Eye = eye;
    world._Ref = ref;
    world._Up = d.upPt;

    const bool phong = how.renderKind == 5 || how.renderKind == 6 || how.renderKind == 19;
    const char* materialName = phong ? "MiscPhong.kxm" : "MiscPlain.kxm";
    std::string materialFile;
    if (!qozFolder(kMaterialsFolder, "", "", 1, 31).GetFullName(materialName, materialFile)) {
        MSGLOG_AddErrorMsg(phong ? "RND2_RenderAuxView, !folder.GetFullName(MiscPhong.kxm, fullname)"
                                 : "RND2_RenderAuxView, !folder.GetFullName(MiscPlain.kxm, fullname)",
                           kSource, __LINE__);
        materialFile.clear();
    }

    const std::vector<EntData*> list = REN2_SceneEntities(world);

    // The materials made here go with the call.
    std::vector<std::unique_ptr<qozRenderMaterial>> made;
    const bool transparency = RenderOptions != nullptr && RenderOptions->useTransparency;
    for (EntData* entity : list) {
        EntData* owner = entity;
        if (entity->m_flags.type == ENT_SOLID)
            if (SolidClass* h = SOLIDU_GetHistoryContainer(entity, 0)) owner = h;
        qozRenderMaterial* material = nullptr;
        qozRenderProps* props = nullptr;
        qozRenderMaterial* own = nullptr;
        const bool keepsOwn = !neutralKind(how.renderKind) &&
                              RENU_GetEntMainRenderProps(owner, &props, &own, nullptr) != 0 && props != nullptr;
        if (!keepsOwn) {
            made.push_back(std::make_unique<qozRenderMaterial>(materialFile.c_str()));
            material = made.back().get();
            if (transparency && entity->m_transparent != 0)
                material->SetTransparency(RenderOptions->transparencyIntensity / 100.0);
        }
        if (world.AddObject(entity, nullptr, material) == 0)
            MSGLOG_AddWarningMsg("!world.AddObject (entity)", kSource, __LINE__);
    }

    Pt3D min, max;
    bool first = true;
    for (EntData* entity : list) {
        entity->CalcExtents(2);
        Pt3D lo, hi;
        entity->GetExtents(2, &lo, &hi);
        min = first ? lo : Pt3D(std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z));
        max = first ? hi : Pt3D(std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z));
        first = false;
    }

    LIGHT_SetLights(0);
    for (short i = 0; i < LIGHT_Qty; ++i)
        world.AddLight(LIGHT_Data[i], -1.0);

    const double field = std::min(viewWidth, viewHeight);
    if (field > 0.0) world._OrthoFieldOfView = field;

    qozShaderBGround background("plain");
    background.SetArg("colour", how.printing != 0 ? RGB8{255, 255, 255} : RGB8{251, 252, 253});
    world.SetBackground(background);
    const qozShaderFGround defaultForeground(nullptr);
    const qozShaderFGround* foreground = RENU_GetForeground();
    world.SetForeground(foreground != nullptr ? *foreground : defaultForeground);
    REN2_PlaceEnvMap(world, RENU_GetLwEnvMap(0), min, max);

    world._FeatureFollow = 0;
    world._QuietRender = 1;
    world.SetImgType(kBmpType);
    if (world._Settings != nullptr) {
        world._Settings->max_reflections = 5;
        world._Settings->sample_cutoff = 0.2;
        world._Settings->transparent_shadows = 1;
    }
    world._ImgWidth = width;
    world._ImgHeight = height;

    const bool emulated = rtiMgr.IsPhotorenderEmulated() != 0;
    short result = 0;
    if (how.printing == 0) {
        // Pictures hold at most PICT_MaxSide pixels a side.
        if (width > unsigned(PICT_MaxSide) || height > unsigned(PICT_MaxSide)) {
            const double k = double(PICT_MaxSide) / double(std::max(width, height));
            width = std::max(1u, unsigned(width * k));
            height = std::max(1u, unsigned(height * k));
            world._ImgWidth = width;
            world._ImgHeight = height;
        }
        std::unique_ptr<PictClass> made;
        if (emulated) {
            qozRenderApp::CallFunc(&world, qozRenderApp::kViewImageScreen, unsigned(world._RenderMode),
                                   unsigned(how.viewId), 0);
            made = serviceCopy(world);
        } else {
            qozRenderImage rendered(width, height);
            if (rendered.IsValid()) {
                world.RenderToImage(rendered, nullptr);
                made = pictureOf(rendered);
            }
        }
        if (made != nullptr && made->invalid == 0) {
            // The view's repaint lays its picture over the view's own window,
            // moved by the picture's overlay offsets as the view is panned.
            made->modelSpace = 0;
            *picture = made.release();
            result = 1;
        }
    } else if (emulated) {
        qozRenderApp::CallFunc(&world, qozRenderApp::kViewImagePrint, unsigned(world._RenderMode),
                               unsigned(how.viewId), 0);
        std::unique_ptr<PictClass> made = serviceCopy(world);
        if (made == nullptr || made->invalid != 0) {
            MSGLOG_AddErrorMsg("Picture is invalid", kSource, __LINE__);
        } else if (picture != nullptr) {
            *picture = made.release();
            result = 1;
        }
    } else {
        auto rendered = std::make_unique<qozRenderImage>(width, height);
        if (rendered->IsValid()) {
            world.RenderToImage(*rendered, nullptr);
            *image = rendered.release();
            result = 1;
        } else {
            MSGLOG_AddErrorMsg("the print image could not be had", kSource, __LINE__);
        }
    }
    // The world lets go of its primitives before the materials they use.
    world.ResetWorld();
    made.clear();
    return result;
}

short RND2_RenderAuxView(const ViewClass* view, const qozRenderImage* image)
{
    if (view == nullptr || image == nullptr || !image->IsValid()) return 0;
    const ViewData& d = view->data;
    if (d.sMaxX <= d.sMinX || d.sMaxY <= d.sMinY) return 0;
    RND2_ImageOnScreen(image->GetSysImagePtr(), unsigned(std::max<short>(0, d.sMinX)),
                       unsigned(std::max<short>(0, d.sMinY)), unsigned(d.sMaxX - d.sMinX),
                       unsigned(d.sMaxY - d.sMinY));
    return 1;
}
