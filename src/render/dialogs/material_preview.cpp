// The material editor's local preview in a world of its own, and its scene
// preview, which lends the edited shaders to the document for one render.
#include "render/dialogs/material_preview.h"

#include <algorithm>
#include <utility>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "render/render_commands.h"
#include "render/render_material.h"
#include "render/render_progress.h"
#include "render/render_props.h"
#include "render/render_style.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_ranges.h"
#include "ui/dialog.h"

namespace {

constexpr const char* kSource = "dialogs/rendermaterialdlg";
constexpr unsigned kTorusLabel = 2849;

// The sample shapes, a row per item of the shape drop-down. The close-up of
// the flat slab looks straight down on it, so its up direction is the
// slab's y axis (an up along the line of sight leaves no camera); the others
// share one camera.
const Pt3D kEye{10, 10, 7}, kRef{0, 0, 0.15}, kUp{0, 0, 10};
const PreviewShape kShapes[kPreviewShapeCount] = {
    {2844, "Cone", PreviewShape::Cone, {0.7, 0.7, 0.23}, {0.7, 0.7, 1.43}, 0.7, 0, kEye, kRef, kUp, 1.6},
    {2845, "Cube", PreviewShape::Cube, {0, 0, 0}, {1, 1, 1}, 0, 0, kEye, kRef, kUp, 1.6},
    {2846,
     "Cylinder",
     PreviewShape::Cylinder,
     {0.7, 0.7, 1.15},
     {0.7, 0.7, 0.15},
     0.7,
     0,
     kEye,
     kRef,
     kUp,
     1.6},
    {5261,
     "Flat",
     PreviewShape::Flat,
     {0, 0, 0},
     {1, 1, 1},
     0,
     0,
     {0.5, 0.5, 4},
     {0.5, 0.5, 0},
     {0, 1, 0},
     1.0},
    {2848, "Sphere", PreviewShape::Sphere, {0.7, 0.7, 0.63}, {0, 0, 0}, 0.7, 0, kEye, kRef, kUp, 1.6},
};
constexpr int kCubeItem = 1;

// The labels that translate, in the order they are compared.
const struct {
    unsigned labelId;
    const char* english;
} kTranslations[] = {{2844, "Cone"},   {2845, "Cube"},         {2846, "Cylinder"},
                     {2848, "Sphere"}, {kTorusLabel, "Torus"}, {5261, "Flat"}};

// Interactive render keys of the quality items' labels.
const struct {
    unsigned labelId;
    unsigned key;
} kSceneKeys[] = {{3166, 7}, {3167, 8}, {3168, 9}, {4419, 10}, {4699, 11}, {4698, 12}};

std::string text(unsigned id)
{
    return SS != nullptr ? ISTR_Text(id) : std::string();
}

// The document's render settings, never made for a preview.
qozModelRenderProps* documentSettings()
{
    return _FindModelRenProps(0);
}

// The edited shader's class, 0 without one.
unsigned classOf(const qozShader* shader)
{
    return shader != nullptr ? shader->GetClassId() : 0;
}

// Restores a flag or setting of the document however the scope ends.
template <class Restore> class OnExit {
  public:
    explicit OnExit(Restore restore) : restore(std::move(restore)) {}
    ~OnExit() { restore(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

  private:
    Restore restore;
};

// The edited shaders lent to the document for the length of one scene
// render: the target's own shaders are kept aside and put back, and the
// document's background flag with them, on every path out of the scope.
class ShaderLoan {
  public:
    explicit ShaderLoan(const SceneLoan& loan) : loan(loan)
    {
        if (qozModelRenderProps* settings = documentSettings()) {
            hadSettings = true;
            defaultBackground = settings->IsDefaultBackground();
        }
        if (loan.target != nullptr && loan.work != nullptr) {
            kept = std::make_unique<qozRenderMaterial>(static_cast<const char*>(nullptr));
            kept->CopyShaders(*loan.target);
            loan.target->CopyShaders(*loan.work);
        } else if (loan.targetShader != nullptr && loan.workShader != nullptr) {
            keptShader = std::make_unique<qozShader>();
            *keptShader = *loan.targetShader;
            *loan.targetShader = *loan.workShader;
            // The scene shows the lent background, not one the document
            // would make in place of a default one.
            if (classOf(loan.workShader) == SHADER_Background) RENU_SetIsDefaultBackground(0);
        }
    }
    ~ShaderLoan()
    {
        if (kept != nullptr) loan.target->CopyShaders(*kept);
        if (keptShader != nullptr) *loan.targetShader = *keptShader;
        if (qozModelRenderProps* settings = documentSettings(); settings != nullptr && hadSettings)
            settings->SetDefaultBackground(defaultBackground);
    }
    ShaderLoan(const ShaderLoan&) = delete;
    ShaderLoan& operator=(const ShaderLoan&) = delete;

  private:
    SceneLoan loan;
    std::unique_ptr<qozRenderMaterial> kept;
    std::unique_ptr<qozShader> keptShader;
    bool hadSettings = false;
    short defaultBackground = 0;
};

} // namespace

// --- Sample shapes --------------------------------------------------------------

const PreviewShape& RMD_PreviewShape(int item)
{
    return item >= 0 && item < kPreviewShapeCount ? kShapes[item] : kShapes[kCubeItem];
}

short RMD_AddPreviewShape(qozRenderWorld& world, const PreviewShape& shape, qozRenderMaterial* material)
{
    const Pt3D& a = shape.a;
    const Pt3D& b = shape.b;
    switch (shape.primitive) {
    case PreviewShape::Cone:
        return world.AddPrimCone(a, shape.radius, b, shape.radius2, material, 1, 1, 0, 0);
    case PreviewShape::Cube:
        return world.AddPrimCube(a, b.x, b.y, b.z, material, 1, 1, 0, 0);
    case PreviewShape::Cylinder:
        return world.AddPrimCylinder(a, b, shape.radius, material, 1, 1, 0, 0);
    case PreviewShape::Flat:
        return world.AddPrimFlat(a, b.x, b.y, b.z, material, 1, 1, 0, 0);
    case PreviewShape::Sphere:
        return world.AddPrimSphere(a, shape.radius, material, 1, 1, 0, 0);
    }
    return 0;
}

std::string RMD_PreviewShapeName(int item)
{
    if (item == kPreviewShapeCount) return kPreviewObjectName;
    return RMD_PreviewShape(item).english;
}

int RMD_PreviewShapeItem(const std::string& english)
{
    if (english == kPreviewObjectName) return kPreviewShapeCount;
    for (int i = 0; i < kPreviewShapeCount; ++i)
        if (english == kShapes[i].english) return i;
    return -1;
}

void StorePreviewShapeType(qozRenderMaterial* target, int shapeItem)
{
    if (target != nullptr && shapeItem >= 0) target->SetPreviewShapeType(RMD_PreviewShapeName(shapeItem));
}

std::string TranslateShapeToEnglish(const std::string& name)
{
    for (const auto& t : kTranslations)
        if (name == text(t.labelId)) return t.english;
    return name;
}

// --- Quality ----------------------------------------------------------------------

unsigned RMD_LocalStyleKey(int qualityItem)
{
    return unsigned(qualityItem + 1);
}

unsigned RMD_SceneRenderKey(int qualityItem)
{
    if (qualityItem < 0 || qualityItem >= kPreviewQualityCount) return 7;
    const unsigned label = kPreviewQualityLabels[qualityItem];
    for (const auto& k : kSceneKeys)
        if (k.labelId == label) return k.key;
    return 7;
}

// --- When the preview renders -------------------------------------------------------

RMD_PreviewSchedule::RMD_PreviewSchedule(qozDialog* dialog, unsigned buttonId, std::function<void()> update)
    : dialog(dialog), buttonId(buttonId), update(std::move(update)),
      timer(
          [this](int left) {
              if (this->dialog != nullptr)
                  this->dialog->SetControlText(this->buttonId,
                                               DLG_CountdownText(text(kUpdateText), left).c_str());
          },
          [this] {
              if (this->update) this->update();
          })
{
}

void RMD_PreviewSchedule::SetNeedsUpdate(short outOfDate, bool automatic)
{
    needsUpdate = outOfDate != 0 ? 1 : 0;
    if (dialog != nullptr) dialog->EnableControl(buttonId, needsUpdate);
    if (needsUpdate != 0 && automatic) {
        timer.Tenths(0.5f);
        timer.StartIt();
    }
}

void RMD_PreviewSchedule::SetAutomatic(bool on)
{
    if (!on)
        timer.StopIt();
    else if (needsUpdate != 0)
        timer.StartIt();
}

void RMD_PreviewSchedule::UpdateNow()
{
    timer.StopIt();
    if (update) update();
}

// --- The local preview ------------------------------------------------------------

void RMD_AddDefaultPreviewLights(qozRenderWorld& world)
{
    const RGBFloat white{1.0, 1.0, 1.0};
    world.AddDistantLight(0.4, white, {9, 0.5, 9}, {0, 0, 0});
    world.AddDistantLight(0.4, white, {0.5, 9, 9}, {0, 0, 0});
    world.AddDistantLight(0.4, white, {5, 5, 0}, {0, 0, 0.5});
    world.AddAmbientLight(0.2, white);
}

RMD_MaterialPreview::RMD_MaterialPreview(unsigned width, unsigned height)
    : fullRender([](unsigned key) { return ren2_MenuRender(key, 0, 0); }),
      world(std::make_unique<qozRenderWorld>()), image(width, height)
{
}

RMD_MaterialPreview::~RMD_MaterialPreview() = default;

void RMD_MaterialPreview::setCamera(const PreviewSubject& subject, int shapeItem, const ViewClass* view,
                                    bool& object)
{
    qozRenderMaterial* material = subject.material;
    const PreviewShape& shape = RMD_PreviewShape(shapeItem);
    Pt3D eye = shape.eye, ref = shape.ref, up = shape.up;
    double field = shape.fieldOfView;
    object = shapeItem == kPreviewShapeCount && subject.entity != nullptr;
    if (object) {
        // Seen along the drawing view, centred on the object's box in view
        // coordinates and just wide enough for it. The box is taken in model
        // coordinates and its corners carried into the view given, so the
        // camera follows that view whatever view the program draws in.
        Pt3D lo{1e12, 1e12, 1e12}, hi{-1e12, -1e12, -1e12};
        subject.entity->GetExtents(0, &lo, &hi);
        if (view != nullptr && lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) {
            Pt3D corners[8];
            for (int i = 0; i < 8; ++i)
                corners[i] = {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y,
                              (i & 4) != 0 ? hi.z : lo.z};
            view->ModToView(8, corners);
            Pt3D vlo = corners[0], vhi = corners[0];
            for (const Pt3D& c : corners) {
                vlo = {std::min(vlo.x, c.x), std::min(vlo.y, c.y), std::min(vlo.z, c.z)};
                vhi = {std::max(vhi.x, c.x), std::max(vhi.y, c.y), std::max(vhi.z, c.z)};
            }
            Pt3D centre;
            view->ViewToMod((vlo.x + vhi.x) / 2, (vlo.y + vhi.y) / 2, (vlo.z + vhi.z) / 2, &centre.x,
                            &centre.y, &centre.z);
            ref = centre;
            eye = {centre.x - view->data.viewNorm.x, centre.y - view->data.viewNorm.y,
                   centre.z - view->data.viewNorm.z};
            up = view->data.upPt;
            const double wide = std::max(vhi.x - vlo.x, vhi.y - vlo.y);
            if (wide > 0) field = wide;
        }
        world->AddObject(subject.entity, nullptr, material);
    } else {
        RMD_AddPreviewShape(*world, shape, material);
    }
    if (world->SetViewCamera(eye, ref, up) == 0)
        MSGLOG_AddErrorMsg("_pPreviewWorld->SetViewCamera() failed", kSource, __LINE__);
    world->SetViewOrthoFieldOfView(field);
}

void RMD_MaterialPreview::setSurroundings(const PreviewSubject& subject)
{
    // The library keeps one background and one foreground for every render:
    // the edited one, else the document's, else the preferences' colour on
    // a background of the preview's own, so the document is never given one.
    background.reset();
    const unsigned edited = classOf(subject.shader);
    const qozShaderBGround* shown = nullptr;
    if (subject.background != nullptr) {
        shown = subject.background;
    } else if (edited == SHADER_Background) {
        background = std::make_unique<qozShaderBGround>();
        static_cast<qozShader&>(*background) = *subject.shader;
        shown = background.get();
    } else if (qozModelRenderProps* settings = documentSettings();
               settings != nullptr && settings->GetBackground(0) != nullptr) {
        shown = settings->GetBackground(0);
    } else {
        background = std::make_unique<qozShaderBGround>("plain");
        const RGB8 colour = prefs != nullptr && prefs->colorGroup != nullptr
                                ? prefs->colorGroup->GetBackground()
                                : RGB8{255, 255, 255};
        background->SetArg("colour", colour);
        shown = background.get();
    }
    world->SetBackground(*shown);

    foreground = std::make_unique<qozShaderFGround>();
    if (edited == SHADER_Foreground) static_cast<qozShader&>(*foreground) = *subject.shader;
    world->SetForeground(*foreground);
}

void RMD_MaterialPreview::addLights()
{
    IniFile fix(SHADER_FixFilePath(), false);
    if (world->LoadLightListIni(fix, "PreviewLights", 1) == 0) RMD_AddDefaultPreviewLights(*world);
}

short RMD_MaterialPreview::RenderLocal(const PreviewSubject& given, int shapeItem, unsigned styleKey,
                                       const ViewClass* view)
{
    // A preview asked for by an event that the render lets through waits
    // for the next change.
    if (busy) return 0;
    busy = true;
    OnExit done([this] { busy = false; });

    world->ResetWorld();
    world->_RenderMode = int32_t(styleKey);
    world->SetViewProjection(2);
    world->_Settings->use_clip = 1;

    // A bare shader of a material role is seen on a material of its own,
    // made for this render only.
    PreviewSubject subject = given;
    std::unique_ptr<qozRenderMaterial> temporary;
    const unsigned edited = classOf(subject.shader);
    if (subject.material == nullptr && edited >= SHADER_Color && edited <= SHADER_TextureSpace) {
        temporary = std::make_unique<qozRenderMaterial>(static_cast<const char*>(nullptr));
        char prototype[64] = {};
        subject.shader->GetTypeName(prototype, sizeof prototype);
        if (temporary->SetShader(edited, prototype) != 0 && temporary->GetShader(edited) != nullptr)
            *temporary->GetShader(edited) = *subject.shader;
        subject.material = temporary.get();
    }
    if (shapeItem < 0) return 0;
    if (subject.material != nullptr) subject.material->AddDecal(nullptr);

    bool object = false;
    setCamera(subject, shapeItem, view != nullptr ? view : curview, object);
    setSurroundings(subject);
    addLights();
    world->_AllowSun = 0;
    const short rendered = world->RenderToImage(image, subject.style);
    world->_AllowSun = 1;
    return rendered;
}

// --- The scene preview --------------------------------------------------------------

short RMD_MaterialPreview::RenderScene(const SceneLoan& loan, int qualityItem, qozDialog* dialog)
{
    if (REN2_pRenderWorld == nullptr) return 0;
    qozRenderWorld& scene = *REN2_pRenderWorld;
    const unsigned key = RMD_SceneRenderKey(qualityItem);

    ShaderLoan lent(loan);
    const short showProgress = REN2_GetShowProgressOnRender();
    if (dialog != nullptr) dialog->Hide();
    OnExit back([showProgress, dialog] {
        REN2_SetShowProgressOnRender(showProgress);
        if (dialog != nullptr) dialog->Show(1);
    });
    REN2_SetShowProgressOnRender(1);

    short ran = 0;
    if (scene.CreateIIR(key) != 0) {
        ran = fullRender ? fullRender(key) : 0;
        // A render that did not finish leaves nothing to refine: the next
        // preview renders fully again.
        if (ran == 0) scene.ClearIIR();
    } else if (scene._IIRActive != 0 && scene._IIRMode == key) {
        if (loan.entity != nullptr && loan.target != nullptr) scene.UpdateMaterial(loan.entity, loan.target);
        scene.RefreshImage();
        ran = scene.IIRRegenerate();
    }
    scene.RefreshImage();
    return ran;
}
