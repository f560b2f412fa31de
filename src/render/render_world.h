// The photorender scene: the render world that holds the primitives made
// from the document, its user settings and photorealistic presets, the
// render modes and their style shaders, the primitive builders and the
// scene filled from the document's entities.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/math/pt3d.h"
#include "platform/platform_types.h"

class EntData;
class AuxViewClass;
class qozRenderMaterial;
class qozRenderProps;
class qozProgressDlgC;
class SolidClass;
class WireframeGeometryRenderProperties;
class qozMaterialSpec;
class qozShaderLight;
class qozShaderBGround;
class qozShaderFGround;
class qozLwEnvMap;
class LightClass;
class PictClass;
class FaceListClass;
class PictClass;
class qozDialog;
class qozRenderImage;
class qozRenderStyle;
class IniFile;
struct RGBFloat;
struct RGB8;
struct FacetStruct;
struct DPt3D;

namespace engine {
struct Primitive;
struct PrimitiveReference;
struct ShaderList;
struct Environment;
}

// The settings of a photorealistic render; every field is named after its
// key in the preset files.
struct PhotorealisticRenderProperties {
    short allow_shadows = 0;
    unsigned short global_max_reflections = 16;
    double sample_cutoff = 0.1;
    short transparent_shadows = 0;
    // Automatic clipping: 1 lets the renderer place the clipping planes. The
    // presets' "use_clip" is its negation (the planes of clip_near and
    // clip_far, inches, switched on).
    short use_clip = 1;
    double clip_near = 1.0;
    double clip_far = 100.0;
    short use_ambient_light = 1;
    short transparency = 1;
    short reflections = 1;
    short anti_aliasing = 0;
    uint32_t max_ray_bounces = 6;
    double min_ray_contribution = 5.0;
    short anti_alias_edges = 0;
    uint32_t texture_quality = 0;
    short anti_alias_reflections = 0;
    short anti_alias_shadows = 0;
    short override_global_bounces = 0;
    uint32_t max_reflections = 3;
    uint32_t max_refractions = 3;
    uint32_t oversampling_level = 1;
};

// The scene's ambient light values that the presets set: the intensity,
// the default intensity and the colour (components 0 to 1).
struct RenderAmbientLight {
    double intensity = 0.2;
    double defaultIntensity = 0.2;
    float colour[3] = {1.0f, 1.0f, 1.0f};
};
RenderAmbientLight& REN2_AmbientLight();

// What the drawing layer gives the scene of a drawing view: the view's
// picture, rendered first when the view has none, and the normal of the
// sheet it lies on; null when the view has no picture.
struct RenderSceneHooks {
    const PictClass* (*drawingViewPicture)(EntData* view, Pt3D* normal) = nullptr;
};
RenderSceneHooks& REN2_SceneHooks();

// Which entities a scene takes: wires, surfaces, and only those on layers
// whose name holds the layer text.
struct RenderProperties {
    short wires = 1;
    short surfaces = 1;
    short layerFilter = 0;
};

class qozRenderWorld {
public:
    qozRenderWorld();
    ~qozRenderWorld();
    qozRenderWorld(const qozRenderWorld&) = delete;
    qozRenderWorld& operator=(const qozRenderWorld&) = delete;

    // The number of live worlds.
    static short LoadCount() { return _LoadCnt; }

    // --- User settings and presets --------------------------------------
    void RestoreUserSettings();
    void SaveUserSettings();
    void LoadPhotorealisticRenderPropertiesPreset(const char* name);

    // --- Modes and styles -----------------------------------------------
    // The fixed preset of a mode (1 to 10) into `props`.
    static void LoadPhotorealisticRenderPropertiesPreset(PhotorealisticRenderProperties& props, unsigned mode);
    // The settings as arguments of a photorealistic style shader; the
    // status of the last call.
    static int32_t MakePhotorealisticRenderProperties(const PhotorealisticRenderProperties& props, void* style);
    // A copy of the current preset's style shader into `style`, left as it
    // was without a style file. 1 when a style was made.
    short MakePhotorealisticRenderProperties(void*& style, short& flag);
    short MakeSketchRenderProperties(void*& style, short& shadows);
    static void MakeSimpleShadedRenderProperties(void* style, short mode);

    // --- Primitives -------------------------------------------------------
    short _AddPrimitive(void* primitive, qozRenderMaterial* material, short is3D);
    short _AddPrimitive(void* primitive, qozRenderProps* props, short is3D);
    short AddTriFacet(const DPt3D* points, const DPt3D* normals, qozRenderMaterial* material, short cast,
                      short receive, short sides, short backdrop);
    short AddTriFacetMesh(const FacetStruct* facets, unsigned facetCount, const DPt3D* points, unsigned pointCount,
                          const DPt3D* normals, unsigned normalCount, qozRenderMaterial* material, short cast,
                          short receive, short sides, short backdrop);
    short AddPrimCube(const Pt3D& corner, double sx, double sy, double sz, qozRenderMaterial* material,
                      short cast, short receive, short sides, short backdrop);
    short AddPrimFlat(const Pt3D& corner, double sx, double sy, double sz, qozRenderMaterial* material,
                      short cast, short receive, short sides, short backdrop);
    short AddPrimCylinder(const Pt3D& p1, const Pt3D& p2, double radius, qozRenderMaterial* material, short cast,
                          short receive, short sides, short backdrop);
    short AddPrimCone(const Pt3D& p1, double r1, const Pt3D& p2, double r2, qozRenderMaterial* material,
                      short cast, short receive, short sides, short backdrop);
    short AddPrimSphere(const Pt3D& centre, double radius, qozRenderMaterial* material, short cast,
                        short receive, short sides, short backdrop);
    short AddPrimTorus(const Pt3D& a, const Pt3D& b, double d1, double d2, qozRenderMaterial* material,
                       short cast, short receive, short sides, short backdrop);
    short AddPrimWire(const EntData* entity, qozRenderMaterial* material, short cast, short receive, short sides,
                      short backdrop);
    short AddPrimRect(const EntData* entity, qozRenderMaterial* material, short cast, short receive,
                      short sides, short backdrop);
    short ResetWorldPrimitives();
    // Casters (not a backdrop, casting shadows) sort first.
    static int _PrimCmp(const void* a, const void* b);
    // Sorts the scene's primitives, casters first.
    void SortPrimitives();
    // The preview primitives (boxes, cylinders, cones, spheres, tori) are
    // the world's own and go at the next reset.
    const std::vector<engine::Primitive*>& Primitives() const { return _Primitives; }
    const std::vector<engine::Primitive*>& Primitives3D() const { return _Primitives3D; }

    // --- Scene objects ----------------------------------------------------
    static short ClassifyEntData(const EntData* entity);
    static short SatisfiesGeometry(const EntData* entity, RenderProperties rp);
    static short SatisfiesRenderProperties(const EntData* entity, RenderProperties rp);
    // The entities to render: those of a standard drawing view appended to
    // `list`, else `list` refilled from the document.
    void _GenList(RenderProperties rp, std::vector<EntData*>& list, EntData* view);
    short AddObject(EntData* entity, qozProgressDlgC* progress, qozRenderMaterial* material);
    short AddSingleObjectOrGroup(EntData* entity, qozProgressDlgC* progress, qozRenderMaterial* material);
    short UpdateMaterial(EntData* solid, qozRenderMaterial* material);
    short Remove(EntData* solid, unsigned lists);
    void AddTemporaryMaterial(qozRenderMaterial* material);
    void AddTemporaryCurve(EntData* curve);
    short ResetWorld();
    void RemoveTemporaryMaterials();
    void RemoveTemporaryCurves();
    size_t TemporaryMaterialCount() const { return _TempMaterials.size(); }
    // Keeps an image that a temporary material's shader points at, for as
    // long as the temporary materials live; answers the image kept.
    qozRenderImage* AddTemporaryImage(std::unique_ptr<qozRenderImage> image);
    size_t TemporaryImageCount() const { return _TempImages.size(); }

    // --- Camera and surroundings -----------------------------------------
    short SetViewCamera(const Pt3D& eye, const Pt3D& ref, const Pt3D& up);
    void GetViewCamera(Pt3D& eye, Pt3D& ref, Pt3D& up) const;
    // 1 perspective, 2 orthographic; 0 and nothing changed for others.
    short SetViewProjection(unsigned short projection);
    short SetViewOrthoFieldOfView(double field);
    short SetViewPerspFieldOfView(double field);
    // Stores near and far when far lies beyond near.
    short SetClipping(double nearDistance, double farDistance);
    // The ambient light of every render, kept class-wide, not by the world.
    static short SetAmbientLightIntensity(double intensity);
    static double GetAmbientLightIntensity();
    static short SetAmbientLightColor(const RGB8& colour);
    static RGB8 GetAmbientLightColor();
    // The library's background and foreground: the world keeps no copy.
    short SetBackground(const qozShaderBGround& background);
    short SetForeground(const qozShaderFGround& foreground);
    // Takes the environment that the map makes (the world owns it) and,
    // with a map, makes the ray cube of the background and the environment
    // the library's background; null clears the environment.
    short SetLwEnvMap(qozLwEnvMap* map, qozShaderBGround* background);
    engine::Environment* EnvironmentMap() const { return _EnvMap; }
    // The camera, the resolution and the clipping of the world on the
    // library's view: 0 when the library refuses the camera. The clipping
    // follows the given settings (the world's own without them).
    short _SetLibraryView(uint32_t width, uint32_t height, const PhotorealisticRenderProperties* settings = nullptr);

    // --- Lights -----------------------------------------------------------
    short AddAmbientLight(double intensity, const RGBFloat& colour, qozShaderLight** out = nullptr);
    short AddEyeLight(double intensity, const RGBFloat& colour, qozShaderLight** out = nullptr);
    short AddDistantLight(double intensity, const RGBFloat& colour, const Pt3D& location, const Pt3D& to,
                          qozShaderLight** out = nullptr);
    short AddPointLight(double intensity, const RGBFloat& colour, const Pt3D& location, qozShaderLight** out = nullptr);
    short AddSpotLight(double intensity, const RGBFloat& colour, const Pt3D& location, const Pt3D& to,
                       double coneAngle, qozShaderLight** out = nullptr);
    short AddProjectorLight(double intensity, const RGBFloat& colour, const Pt3D& location, const Pt3D& to,
                            const char* file, const Pt3D& up, double angle, qozShaderLight** out = nullptr);
    // A light along a polyline through the points, shown (with a material)
    // in the slot's primitive at the width in pixels.
    short AddLineGoniometricLight(double intensity, const RGBFloat& colour, const Pt3D* points, int count,
                                  qozShaderLight** out, qozRenderMaterial* material, void** slot, unsigned width);
    // A light over the first face of the list, shown (with a material) in
    // the slot's primitive.
    short AddAreaGoniometricLight(double intensity, const RGBFloat& colour, const FaceListClass* faces,
                                  qozShaderLight** out, qozRenderMaterial* material, void** slot);
    // One light entity; a factor not above 0 takes the world's scale.
    short AddLight(const LightClass* light, double factor);
    // Appends a light made elsewhere, which the world owns from then on.
    short AddLight(qozShaderLight* light);
    // The library's light list for a render, the sun first when it shines
    // (null for no light); the caller keeps it in _LightsRef.
    engine::ShaderList* _BuildLightList(short shadowsOn);
    short ResetWorldLights();
    short LoadLightIni(IniFile& ini, const char* section, const char* instanceName);
    long LoadLightListIni(IniFile& ini, const char* listSection, short reset);
    short SaveLightIni(IniFile& ini, qozShaderLight& light, const char* section) const;
    long SaveLightListIni(IniFile& ini, const char* listSection, const char* prefix) const;
    const std::vector<std::unique_ptr<qozShaderLight>>& Lights() const { return _Lights; }
    // The scene's own ambient light, marked as it was added: the light that
    // joins the sun when the sun stands in for the scene's lights.
    const qozShaderLight* AmbientLight() const { return _AmbientLight; }

    // --- Rendering ---------------------------------------------------------
    // One render of the scene in the world's render mode, at width x height
    // (note the order), into the image slot given (else the current driver:
    // the window's as the picture builds up with `toScreen`). 1 done, 0
    // failed; the outcome is logged, and the callbacks, the window clip and
    // the prompt line are put back however it ends.
    short _DoTheRender(void** image, unsigned height, unsigned width, short rebuildLights, short toScreen,
                       const qozRenderStyle* style);
    short RenderToWin();
    short RenderToImage(qozRenderImage& image, const qozRenderStyle* style);
    short RenderToFile();
    short RenderToDlg(qozDialog& dialog, const qozRect& rect);
    // One frame of a movie into the movie image that ren2_RenderPath holds
    // while it renders, at the world's image size: 0 when the render failed
    // or there is no movie image.
    short RenderMovieFrame();
    // The image file of RenderToFile (255 characters at most) and its type:
    // 12 EPS, 19 BMP, 20 Targa, 21 TIFF, 22 JPEG, 69 PNG, 23 our own format, 28 and
    // 29 the panorama and object movies that the render refuses. A type of
    // none of these is refused (0) and the type kept.
    short SetImgFileName(const char* name);
    const char* GetImgFileName(char* buf, unsigned len) const;
    short SetImgType(unsigned short type);
    static const char* _ImgTypeToDrvName(unsigned short type, char* buf, unsigned len);
    // Insets from the left, right, top and bottom edge (null: no crop).
    short SetImageCrop(const unsigned* insets);
    short GetImageCrop(unsigned* insets) const;
    // The refinement object of the interactive render: one a key.
    short CreateIIR(unsigned key);
    short IIRRegenerate();
    short ClearIIR();
    // Shows the last picture rendered into the window again.
    short RefreshImage();
    // The description and copyright texts written with movies; a null
    // buffer reads into a static one of 64 characters and its end.
    short SetMovieDesc(const char* text);
    const char* GetMovieDesc(char* buf, short len) const;
    short SetMovieCopyright(const char* text);
    const char* GetMovieCopyright(char* buf, short len) const;
    PictClass* LastImage() const { return _LastImage.get(); }
    // A new last picture; `area` is the inclusive rectangle of its pixels
    // that the render made (an area render makes only its area), null when
    // the render made all of them. RefreshImage draws only that part.
    void SetLastImage(std::unique_ptr<PictClass> picture, const qozRect* area);
    // The inclusive rectangle of a w x h picture that the crop insets leave.
    qozRect _CropBounds(unsigned width, unsigned height) const;

    // --- Fields -----------------------------------------------------------
    std::vector<std::unique_ptr<qozShaderLight>> _Lights;
    engine::ShaderList* _LightsRef = nullptr;
    std::unique_ptr<qozRenderMaterial> _DefaultMaterial;
    short _AllowSun = 1;
    std::string _CurrentRenderPreset;
    std::string _CurrentSketchPreset;
    short _UseMaterials = 1;
    double _LightScale = 1.0;
    Pt3D _Eye{10.0, 10.0, 10.0};
    Pt3D _Ref{0.0, 0.0, 0.0};
    Pt3D _Up{0.0, 0.0, 1.0};
    int32_t _RenderMode = 1;
    unsigned short _Projection = 1;
    double _OrthoFieldOfView = 12.0;
    double _PerspFieldOfView = 65.0;
    short _FeatureFollow = 0;
    char _ImgFileName[256] = {};
    unsigned short _ImgType = 19;
    uint32_t _ImgWidth = 64;
    uint32_t _ImgHeight = 64;
    short _Crop = 0;
    uint32_t _CropLeft = 1, _CropRight = 0, _CropTop = 1, _CropBottom = 0;
    unsigned short _PanFrames = 32;
    double _PanMinAngle = 0.0, _PanMaxAngle = 360.0, _PanStartAngle = 0.0;
    unsigned short _TiltFrames = 19;
    double _TiltMinAngle = -90.0, _TiltMaxAngle = 90.0, _TiltStartAngle = 0.0;
    short _JobFlag = 0;
    short _QuietRender = 0;
    // The style of the last render, kept for the refinement object.
    void* _RenderStyle = nullptr;
    short _IIRActive = 0;
    unsigned _IIRMode = 0;
    void* _IIRObject = nullptr;

    // --- The render timer -------------------------------------------------
    // Times in seconds (the out-parameters, each may be null, get the time
    // rounded to whole hours, minutes and seconds). The elapsed time runs
    // to the stop, or to now while the timer runs; a restart answers the
    // elapsed time and runs the timer from now. The remaining time follows
    // from the elapsed time and the share done (100 % for 0 or less).
    double GetElapsedTime(unsigned* hours, unsigned* minutes, unsigned* seconds) const;
    double RestartTimer(unsigned* hours, unsigned* minutes, unsigned* seconds);
    double GetRemainingTime(double percent, unsigned* hours, unsigned* minutes, unsigned* seconds) const;
    // Ticks of 1/60 s; a stop of 0 means the timer runs.
    uint32_t _TimerStart = 0;
    uint32_t _TimerStop = 0;
    std::unique_ptr<PhotorealisticRenderProperties> _Settings;
    // The picture of the last window render, or of the last render the
    // render service made.
    std::unique_ptr<PictClass> _LastImage;
    // The part of it the render made; empty (right < left) for all of it.
    qozRect _LastImageArea;
    // Face primitives with the material they were made from, their face and
    // solid, in the order they were made (a flat row: a scene of many faces
    // must not cost a tree node each).
    struct MaterialFace {
        const qozRenderMaterial* material;
        engine::Primitive* primitive;
        int32_t face;
        const SolidClass* solid;
    };
    std::vector<MaterialFace> _MaterialFaces;
    // How many face primitives of the scene were made from the material.
    size_t FacesOfMaterial(const qozRenderMaterial* material) const;

private:
    static short _LoadCnt;
    void startLibrary();
    // Lets go of the render style, the refinement object and the last
    // picture (the world's end).
    void releaseRenderState();
    // The light list and the primitive lists of a render; 0 when the
    // library refuses one.
    short _SetRenderLists(const PhotorealisticRenderProperties& settings, short rebuildLights);
    // The render's execution into its target, with its ends put back; the
    // renderer's status.
    int32_t runRender(void** image, unsigned height, unsigned width, short toScreen);
    // The document settings a scene reads for every entity, read once a
    // scene (a look-up walks the document): the wireframe settings (all off
    // without any) and the default material file's spec.
    const WireframeGeometryRenderProperties& sceneWireframe();
    const qozMaterialSpec& sceneDefaultSpec();
    std::unique_ptr<WireframeGeometryRenderProperties> _SceneWireframe;
    std::unique_ptr<qozMaterialSpec> _SceneDefaultSpec;
    // One primitive a face, each with its face material, colour and decals.
    short addSolidFaces(SolidClass* solid, qozRenderMaterial* source, qozRenderMaterial* used, short cast,
                        short receive, short backdrop);

    // Appends a made light: 0, the light deleted, when it has no shader.
    short appendLight(std::unique_ptr<qozShaderLight> light, qozShaderLight** out);
    short addLineLight(const LightClass* light, double intensity, const RGBFloat& colour, unsigned fallOff);
    short addAreaLight(const LightClass* light, double intensity, const RGBFloat& colour, unsigned fallOff);
    qozRenderMaterial* lightMaterial(const LightClass* light, bool area, const RGBFloat& colour, double intensity);

    qozShaderLight* _AmbientLight = nullptr;
    engine::Environment* _EnvMap = nullptr;
    std::unique_ptr<qozShaderBGround> _EnvShader;
    std::unique_ptr<qozShaderBGround> _RayCubeShader;
    std::vector<std::unique_ptr<EntData>> _TempCurves;
    // Before the materials, which point at them, so that they go after them.
    std::vector<std::unique_ptr<qozRenderImage>> _TempImages;
    std::vector<std::unique_ptr<qozRenderMaterial>> _TempMaterials;
    std::vector<engine::Primitive*> _Primitives;
    std::vector<engine::Primitive*> _Primitives3D;
    std::vector<engine::Primitive*> _OwnPrimitives;  // previews: no entity owns them
    // The triangle indices of the face mesh being made, kept between faces.
    std::vector<uint32_t> _FacetIndices;
    engine::PrimitiveReference* _PrimitivesRef = nullptr;
    engine::PrimitiveReference* _Primitives3DRef = nullptr;
};

// The main world: made by REN2_Init(1), destroyed by REN2_Init(0).
extern qozRenderWorld* REN2_pRenderWorld;
// Set once the library was initialised; never reset.
extern short RenderEngineReady;
// A window render's picture is the window's content less this many pixels
// each way: the strips of the drawing window's scroll bars, which start this
// far from its right and bottom edges. The picture, drawn from the window's
// top left, fills the drawing area up to them.
inline constexpr int REN2_WindowRenderMargin = 15;
// A window render draws into the window as the picture builds up.
extern short bShowProgress;
// Set by RefreshImage: 1 when it drew the last picture, 0 when there was none.
extern short bDisplayLastImage;
// Enables or disables the Render menu's items that show and save the last
// picture rendered into the window.
void REN2_EnableLastImageItems(short on);
short REN2_Init(short start);
// The copyright text handed to the library at start-up.
const char* REN2_CopyrightText();
// Writes out what the renderer's journal file holds, when it is open.
void REN2_FlushJournal();
// Writes a marker line into the renderer's journal file while it is open.
void REN2_JournalLine(const char* line);

// The render properties of a visualized light: the material follows the
// entity colour, both sides render, and it neither casts nor receives
// shadows. The material's previous use of the entity colour.
short REN2_SetLightMaterialDefaults(qozRenderProps* properties);
// The material file of visualized lights without render properties of
// their own, in the photorender materials folder.
inline constexpr const char* LightMaterialFile = "LightDefault.kxm";
// A projector's image: a path as it is, a bare name looked up in the
// textures folder (kept bare, with a warning, when it is not there); empty
// for none. Without a buffer or a length the result is a static buffer.
char* _FixFileName(const char* file, char* buffer, unsigned length);
// Applies the light entity's shadow edges and volumetric flag to the light.
void _PrepareShadows(qozShaderLight* shader, const LightClass* light);

// Destroys primitives that entities own; the list form answers 0 for a
// null or empty list.
void REN2_DestroyPrim(void*& primitive);
short REN2_DestroyPrim(std::vector<void*>* primitives);

// Clears the decal layering of every material of the document's render
// properties.
void ren2_ResetMaterialDecals();
// The width in pixels of a wire primitive of the entity, and that width set
// on the primitive.
uint32_t ren2_WireWidth(const EntData* entity, const WireframeGeometryRenderProperties& wireframe);
void ren2_SetWireWidth(void* primitive, const EntData* entity, const WireframeGeometryRenderProperties& wireframe);

// --- Render modes -------------------------------------------------------

struct ModeStrMap {
    struct Entry {
        uint32_t id = 0;
        const char* name = nullptr;
    };
    static constexpr unsigned kCount = 10;
    Entry entries[kCount];
    std::string texts[kCount];
    void Init();
};
extern ModeStrMap ren2_MSMap;

const char* REN2_FindFirstModeStr(unsigned& cursor, unsigned* id, char* buf, unsigned len);
const char* REN2_FindNextModeStr(unsigned& cursor, unsigned* id, char* buf, unsigned len);
const char* REN2_ModeToStr(unsigned id, char* buf, unsigned len);
unsigned REN2_StrToMode(const char* name);
