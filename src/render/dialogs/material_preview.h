// The material editor's previews: the local preview, a sample shape or the
// edited object wearing the edited material, rendered at 120 x 116 in a
// render world of the preview's own; and the scene preview, which lends the
// edited shaders to the document for one interactive render of the whole
// scene and takes them back however the render ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/math/pt3d.h"
#include "render/render_image.h"
#include "ui/timers.h"

class EntData;
class ViewClass;
class qozDialog;
class qozRenderMaterial;
class qozRenderStyle;
class qozRenderWorld;
class qozShader;
class qozShaderBGround;
class qozShaderFGround;

// --- Sample shapes --------------------------------------------------------------

// One sample shape of the shape drop-down, a row per item in the order of
// the items: its label, its English name (the name a material stores), the
// primitive and where it lies (a cone from `a`, radius `radius`, to `b`,
// radius `radius2`; a cylinder from `a` to `b`; a sphere about `a`; a cube
// or a slab from the corner `a` with the sides of `b`), the camera and the
// orthographic field of view.
struct PreviewShape {
    enum Primitive { Cone, Cube, Cylinder, Flat, Sphere };
    unsigned labelId;
    const char* english;
    Primitive primitive;
    Pt3D a, b;
    double radius, radius2;
    Pt3D eye, ref, up;
    double fieldOfView;
};

inline constexpr int kPreviewShapeCount = 5;
// The shape of an item; an item past the shapes that is not the object
// renders as the cube does.
const PreviewShape& RMD_PreviewShape(int item);
// The label of the object item, offered after the shapes when the editor
// edits an object's own material, and the name a material stores for it.
inline constexpr unsigned kPreviewObjectLabel = 2847;
inline constexpr const char* kPreviewObjectName = "Object";
// Adds the shape's primitive wearing the material (null: the world's
// default) to the world: it casts and receives shadows, one-sided, no
// backdrop. 1 when added.
short RMD_AddPreviewShape(qozRenderWorld& world, const PreviewShape& shape, qozRenderMaterial* material);
// The English name stored for an item (the object item's included).
std::string RMD_PreviewShapeName(int item);
// The item of a stored English name: the object item for "Object", the
// shape's item for a shape's name, -1 for any other.
int RMD_PreviewShapeItem(const std::string& english);

// Stores the item's English name into the target as the shape of its
// previews; nothing without an item (-1) or a target.
void StorePreviewShapeType(qozRenderMaterial* target, int shapeItem);

// "Cone", "Cube", "Cylinder", "Sphere", "Torus" or "Flat" for the label of
// the shape in the current language, else the name unchanged: a shape name
// stored by a program in another language is read back in English.
std::string TranslateShapeToEnglish(const std::string& name);

// --- Quality ----------------------------------------------------------------------

// The quality drop-down's items, their labels in order.
inline constexpr unsigned kPreviewQualityLabels[] = {3168, 4419, 4699, 4698};
inline constexpr int kPreviewQualityCount = 4;
// The render style key of a local preview at a chosen quality item (the
// item + 1), and the interactive render key of a scene preview at it (9 to
// 12; 7 for an item outside the list).
unsigned RMD_LocalStyleKey(int qualityItem);
unsigned RMD_SceneRenderKey(int qualityItem);

// --- When the preview renders -------------------------------------------------------

// The out-of-date state of a dialog's preview and its Update button: a
// change enables the button and, with automatic update, starts the
// countdown, whose end makes the owner's update call; without automatic
// update the change only enables the button. The button shows string 2837,
// followed by the countdown from 1.0 to 0.1 while it runs.
class RMD_PreviewSchedule {
  public:
    static constexpr unsigned kUpdateText = 2837;

    RMD_PreviewSchedule(qozDialog* dialog, unsigned buttonId, std::function<void()> update);
    // Marks the preview out of date (1) or current (0).
    void SetNeedsUpdate(short outOfDate, bool automatic);
    // The automatic-update box changed: off stops the count, on restarts it
    // while the preview is out of date.
    void SetAutomatic(bool on);
    // The Update button: the count stops and the update is made at once.
    void UpdateNow();
    // Stops the count without updating (the dialog's end).
    void Stop() { timer.StopIt(); }
    bool NeedsUpdate() const { return needsUpdate != 0; }
    qozCountdownTimer& Timer() { return timer; }

  private:
    qozDialog* dialog;
    unsigned buttonId;
    std::function<void()> update;
    qozCountdownTimer timer;
    short needsUpdate = 0;
};

// --- The previews -------------------------------------------------------------------

// What a preview shows: the editor's work material (null in the shader
// form), its current work shader (may be null) and the object whose
// material is edited (may be null); the render style it is rendered with
// (null: the world's own for its render kind) and the background it is
// seen against (null: the edited one, else the document's, else the
// preferences' colour).
struct PreviewSubject {
    qozRenderMaterial* material = nullptr;
    qozShader* shader = nullptr;
    EntData* entity = nullptr;
    const qozRenderStyle* style = nullptr;
    const qozShaderBGround* background = nullptr;
};

// What a scene preview lends: the editor's target and work material, or its
// target and work shader; the object whose material the scene updates.
struct SceneLoan {
    qozRenderMaterial* target = nullptr;
    qozRenderMaterial* work = nullptr;
    qozShader* targetShader = nullptr;
    qozShader* workShader = nullptr;
    EntData* entity = nullptr;
};

class RMD_MaterialPreview {
  public:
    static constexpr unsigned kWidth = 120, kHeight = 116;

    explicit RMD_MaterialPreview(unsigned width = kWidth, unsigned height = kHeight);
    ~RMD_MaterialPreview();
    RMD_MaterialPreview(const RMD_MaterialPreview&) = delete;
    RMD_MaterialPreview& operator=(const RMD_MaterialPreview&) = delete;

    // Renders the subject on the shape item (-1: no shape chosen, nothing
    // rendered) with the render style key (the world's render kind) into
    // the image. The object item
    // (kPreviewShapeCount, with an entity) is seen along the view given
    // (the current drawing view when null). Neither the view nor the
    // document changes: the camera is the preview world's, and a document
    // without a background shows the preferences' background colour without
    // being given one. 1 when an image was rendered; 0 for no shape, a
    // render asked for while one runs, or a failed render.
    short RenderLocal(const PreviewSubject& subject, int shapeItem, unsigned styleKey,
                      const ViewClass* view = nullptr);

    // The scene preview at the quality item: the loan's work shaders go into
    // its target, the main world renders the document (fully when its
    // refinement for the key is new, else by updating the object's material
    // and refining), and the target gets its own shaders back, the
    // document's background flags as they were, on every path out. The
    // dialog, when given, is hidden meanwhile. 1 when the render ran.
    short RenderScene(const SceneLoan& loan, int qualityItem, qozDialog* dialog = nullptr);

    // The full render of the scene at an interactive key (the Render
    // command's); tests put their own in its place.
    std::function<short(unsigned key)> fullRender;

    qozRenderImage& Image() { return image; }
    qozRenderWorld& World() { return *world; }
    bool Busy() const { return busy; }

  private:
    void setCamera(const PreviewSubject& subject, int shapeItem, const ViewClass* view, bool& object);
    void setSurroundings(const PreviewSubject& subject);
    void addLights();

    std::unique_ptr<qozRenderWorld> world;
    qozRenderImage image;
    // The backgrounds the library renders with: it keeps no copy of its own.
    std::unique_ptr<qozShaderBGround> background;
    std::unique_ptr<qozShaderFGround> foreground;
    bool busy = false;
};

// The default preview lights, added when the fix-up file's "PreviewLights"
// names none: three distant lights of 0.4 and an ambient light of 0.2.
void RMD_AddDefaultPreviewLights(qozRenderWorld& world);
