// The lights of a render world and its camera and surroundings: light
// shaders made from prototypes and from the document's light entities, their
// shadow set-up, the light list of a render with the sun, light lists kept in
// ini files, the camera, projection and clipping, the background, foreground
// and environment map.
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/math/geometry_utils.h"
#include "base/msglog.h"
#include "entities/core/pen.h"
#include "render/env_map.h"
#include "render/light.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_storage.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"

namespace {

// Builds the lights that a render uses and hands the camera, background and environment to the
// render engine. The light makers fill a qozShaderLight and pass it to appendLight(), which moves
// it into _Lights, its owner from then on; AddLight() for a light entity picks the maker by the
// entity's kind and then sets fall-off and shadows. _BuildLightList() walks _Lights, renews the
// shadow data and collects raw engine handles, so the lights have to outlive that list;
// ResetWorldLights() therefore drops the list first. The view setters keep their values in the
// world and its settings until _SetLibraryView() sends them to the engine.
constexpr const char* kSource = "photorender/render2";
constexpr short kTexturesFolder = 12;
constexpr int kTypeLength = 64;

void logError(const char* text) { MSGLOG_AddErrorMsg(text, kSource, __LINE__); }

// Dividing by 255 rather than 256 makes byte 255 exactly 1.0; byte 51 gives 0.2.
RGBFloat floatColour(const RGB8& c) { return RGBFloat{c.red / 255.0, c.green / 255.0, c.blue / 255.0}; }

// The fall-off of a light entity: its attenuation when that names one.
unsigned fallOffOf(const LightClass& light)
{
    // 1 to 5 go through unchanged; 0, or 6 and above, give 1. For example, attenuation 3 stays 3
    // and 9 becomes 1.
    const unsigned a = light.Data().attenuation;
    return a >= 1 && a <= 5 ? a : 1;
}

// The handle is lent, not given: the wrapper still owns the shader. It is null for a wrapper that
// holds no library shader, so callers that use the engine on it test for that.
engine::Shader* lib(const qozShader& s) { return static_cast<engine::Shader*>(s.GetShPtr()); }

// Turns the light's shadows and shadow data for one render.
void prepareForRender(qozShader& light, short on)
{
    // The flag is set before the handle is tested, so a light without a library shader still gets
    // it.
    light.SetBool("shadows", on);
    engine::Shader* s = lib(light);
    if (s == nullptr) return;
    // Shadow data left by an earlier render goes first, also when shadows are now off, so a light
    // that has lost its shadows carries no old data into this render.
    engine::lightDestroyShadow(s);
    unsigned type = 0;
    // Shadow data is created for shadow type 1 alone. With another type, or when the light has no
    // such argument, the flag set above is all that happens.
    if (on != 0 && light.GetEnum("shadow type", type) && type == 1) engine::lightCreateShadow(s);
}

}  // namespace

// --- Free functions -------------------------------------------------------

char* _FixFileName(const char* file, char* buffer, unsigned length)
{
    // Shared by the calls that bring no buffer: the next such call overwrites the text, so the
    // result has to be used or copied before then.
    static char own[255];
    if (buffer == nullptr || length == 0) {
        buffer = own;
        length = sizeof own;
    }
    // Clearing the whole buffer first makes an empty or null file name come back as an empty
    // string.
    std::memset(buffer, 0, length);
    if (file == nullptr || *file == '\0') return buffer;
    std::string result = file;
    if (std::strchr(file, '/') == nullptr) {
        qozFolder textures(kTexturesFolder, "", "", 1, 31);
        std::string path;
        if (textures.GetFullName(file, path)) {
            result = path;
        } else {
            // The slide may come later: the light keeps its name.
            const std::string text = std::string("The projector image \"") + file +
                                     "\" is not in the textures folder; its name is kept.";
            MSGLOG_AddWarningMsg(text.c_str(), kSource, __LINE__);
        }
    }
    // A path longer than the buffer is cut to length - 1 characters and still ends in a null.
    std::snprintf(buffer, length, "%s", result.c_str());
    return buffer;
}

// Turns the entity's shadow type into the shader's shadow edges. Types 2 to 4 are fixed steps of
// softness, 5 uses the entity's own resolution, softness and quality, and other values, 0 and 1
// among them, give hard edges. Whether the light casts shadows at all is set apart from this,
// through EnableShadows().
void _PrepareShadows(qozShaderLight* shader, const LightClass* light)
{
    if (shader == nullptr || light == nullptr) return;
    const LightData& d = light->Data();
    switch (d.shadowType) {
    case 2: shader->SetShadowEdges(SHADOW_Third); break;
    case 3: shader->SetShadowEdges(SHADOW_TwoThirds); break;
    case 4: shader->SetShadowEdges(SHADOW_Full); break;
    case 5: shader->SetShadowEdges(d.shadowResolution, d.shadowSoftness, d.shadowQuality, 0.0); break;
    default: shader->SetShadowEdges(SHADOW_Hard); break;
    }
    shader->SetBool("scattering", d.volumetricShadows != 0 ? 1 : 0);
}

// Makes an object that depicts a light show in its entity colour, on both sides and outside the
// shadow play. The result is what SetUseEntityColor() gave back, for a caller that wants to
// restore it; it is 0 too when there are no properties or no material.
short REN2_SetLightMaterialDefaults(qozRenderProps* properties)
{
    if (properties == nullptr) return 0;
    short previous = 0;
    if (qozRenderMaterial* m = properties->GetMaterial()) previous = m->SetUseEntityColor(1);
    properties->doubleSided = 1;
    properties->castsShadows = 0;
    properties->receivesShadows = 0;
    return previous;
}

// --- Camera and surroundings -------------------------------------------------

short qozRenderWorld::SetViewCamera(const Pt3D& eye, const Pt3D& ref, const Pt3D& up)
{
    // The three points are stored without a check; the engine sees them at the next
    // _SetLibraryView().
    _Eye = eye;
    _Ref = ref;
    _Up = up;
    return 1;
}

void qozRenderWorld::GetViewCamera(Pt3D& eye, Pt3D& ref, Pt3D& up) const
{
    eye = _Eye;
    ref = _Ref;
    up = _Up;
}

short qozRenderWorld::SetViewProjection(unsigned short projection)
{
    // 1 is perspective and 2 orthographic, as _SetLibraryView() reads them. Another number is
    // refused and the present projection stays.
    if (projection != 1 && projection != 2) return 0;
    _Projection = projection;
    return 1;
}

short qozRenderWorld::SetViewOrthoFieldOfView(double field)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // fields. The perspective field is kept separately, so changing the projection back and forth
    // loses neither value.
    if (!(field > 0.0)) return 0;
    _OrthoFieldOfView = field;
    return 1;
}

short qozRenderWorld::SetViewPerspFieldOfView(double field)
{
    if (!(field > 0.0)) return 0;
    _PerspFieldOfView = field;
    return 1;
}

short qozRenderWorld::SetClipping(double nearDistance, double farDistance)
{
    // Equal or reversed distances, and NaN, leave the present planes untouched. A pair accepted
    // here can still give way to automatic clipping in _SetLibraryView(), for instance a
    // perspective view with a near plane of 0.5.
    if (!(farDistance > nearDistance)) return 0;
    _Settings->clip_near = nearDistance;
    _Settings->clip_far = farDistance;
    return 1;
}

short qozRenderWorld::SetAmbientLightIntensity(double intensity)
{
    // The value is kept in what REN2_AmbientLight() returns, not in this world. An ambient light
    // already in _Lights keeps the intensity it was made with; AddLight() reads the new one for
    // the next ambient light.
    REN2_AmbientLight().intensity = intensity;
    return 1;
}

double qozRenderWorld::GetAmbientLightIntensity() { return REN2_AmbientLight().intensity; }

short qozRenderWorld::SetAmbientLightColor(const RGB8& colour)
{
    // Stored as fractions from 0 to 1, which GetAmbientLightColor() turns back into bytes.
    float* c = REN2_AmbientLight().colour;
    c[0] = colour.red / 255.0f;
    c[1] = colour.green / 255.0f;
    c[2] = colour.blue / 255.0f;
    return 1;
}

RGB8 qozRenderWorld::GetAmbientLightColor()
{
    const float* c = REN2_AmbientLight().colour;
    // Rounds to the nearest byte and holds the result within 0 to 255, as a stored fraction may
    // lie outside 0 to 1: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255. Without the added half,
    // the cast would cut the value down, and a byte could come back one lower than it was set.
    auto byte = [](float v) { return static_cast<unsigned char>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); };
    return RGB8{byte(c[0]), byte(c[1]), byte(c[2])};
}

short qozRenderWorld::SetBackground(const qozShaderBGround& background)
{
    // The engine gets the bare handle, which is null when the wrapper holds no library shader.
    return engine::backgroundSet(lib(background)) == engine::kOk ? 1 : 0;
}

short qozRenderWorld::SetForeground(const qozShaderFGround& foreground)
{
    return engine::foregroundSet(lib(foreground)) == engine::kOk ? 1 : 0;
}

short qozRenderWorld::SetLwEnvMap(qozLwEnvMap* map, qozShaderBGround* background)
{
    // The old map is destroyed even when no new one is given, so a call with a null map takes the
    // environment away.
    if (_EnvMap != nullptr) {
        engine::environmentDestroy(_EnvMap);
        _EnvMap = nullptr;
    }
    if (map != nullptr) {
        // Create() makes the engine's map; this world holds it in _EnvMap and destroys it at the
        // next call.
        _EnvMap = map->Create();
        // Without a background from the caller the document's own is used. That may be null as
        // well, in which case nest() leaves the two background arguments of the ray cube unset.
        if (background == nullptr) background = RENU_GetBackground(1);
        _EnvShader = std::make_unique<qozShaderBGround>("environment");
        _RayCubeShader = std::make_unique<qozShaderBGround>("ray cube");
        // Each argument of the ray cube holds a shader of its own: copies of
        // the background and of the environment shader.
        auto nest = [this](const char* name, const qozShaderBGround* from) {
            if (from == nullptr) return;
            qozShaderBGround copy(*from);
            // Once the argument has taken the shader, the ray cube holds it, and the local wrapper
            // must not destroy it on leaving. If SetArg() fails, the wrapper still owns the copy
            // and cleans it up.
            if (_RayCubeShader->SetArg(name, copy)) copy.SetDestroyShOnDestruct(0);
        };
        // Rays straight from the eye and refracted rays meet the background, while secondary and
        // reflected rays meet the environment map. So the map shows in mirrors without replacing
        // the picture behind the scene.
        nest("primary shader", background);
        nest("secondary shader", _EnvShader.get());
        nest("refracted shader", background);
        nest("reflected shader", _EnvShader.get());
        SetBackground(*_RayCubeShader);
    }
    return engine::environmentSet(_EnvMap) == engine::kOk ? 1 : 0;
}

short qozRenderWorld::_SetLibraryView(uint32_t width, uint32_t height, const PhotorealisticRenderProperties* settings)
{
    const bool perspective = _Projection == 1;
    const uint32_t kind = perspective ? engine::kPerspectiveCamera : engine::kOrthographicCamera;
    double field = perspective ? _PerspFieldOfView : _OrthoFieldOfView;
    // A field that was never set to a positive value falls back to 65 for perspective and 12 for
    // orthographic views, so the engine is not given a zero field.
    if (!(field > 0.0)) field = perspective ? 65.0 : 12.0;
    const double eye[3] = {_Eye.x, _Eye.y, _Eye.z}, ref[3] = {_Ref.x, _Ref.y, _Ref.z}, up[3] = {_Up.x, _Up.y, _Up.z};
    if (engine::viewSetPinhole(0, eye, ref, up, kind, field) != engine::kOk) return 0;
    engine::viewSetResolution(0, width, height, 1.0);
    // The caller's settings win over the world's own, but for clipping alone: camera, projection
    // and field of view come from the world in both cases.
    const PhotorealisticRenderProperties& s = settings != nullptr ? *settings : *_Settings;
    // Distances that are equal or reversed cannot bound a view, and a perspective near plane below
    // 1.0 is not used either; the engine then finds the planes itself. Near 0.5 and far 100 are
    // thus sent for an orthographic view but replaced for a perspective one.
    if (s.use_clip != 0 || s.clip_near >= s.clip_far || (perspective && s.clip_near < 1.0))
        engine::viewAutoClipping(0);
    else
        engine::viewSetClipping(0, s.clip_near, s.clip_far);
    return 1;
}

// --- Light makers -------------------------------------------------------------

short qozRenderWorld::appendLight(std::unique_ptr<qozShaderLight> light, qozShaderLight** out)
{
    // Cleared first, so that after a failure the caller holds null and not a stale pointer.
    if (out != nullptr) *out = nullptr;
    // In emulated mode a shader has no library handle, so a class id is enough to be accepted; a
    // light with neither was not created. A refused light is destroyed here, as the parameter owns
    // it.
    if (light == nullptr || (light->GetShPtr() == nullptr && light->GetClassId() == 0)) return 0;
    // The plain pointer is taken before the move, which empties the unique_ptr. It stays good
    // until ResetWorldLights() removes the light.
    qozShaderLight* kept = light.get();
    _Lights.push_back(std::move(light));
    // The scene's ambient light is the first one added.
    if (kept->IsNotAmbient() == 0 && _AmbientLight == nullptr) _AmbientLight = kept;
    if (out != nullptr) *out = kept;
    return 1;
}

// Colour and intensity are copied into the shader. Shadows are not turned on, as the makers of
// distant, point, spot and projector lights do.
short qozRenderWorld::AddAmbientLight(double intensity, const RGBFloat& colour, qozShaderLight** out)
{
    auto light = std::make_unique<qozShaderLight>("ambient");
    light->SetIntensity(intensity);
    light->SetColor(colour);
    return appendLight(std::move(light), out);
}

short qozRenderWorld::AddEyeLight(double intensity, const RGBFloat& colour, qozShaderLight** out)
{
    auto light = std::make_unique<qozShaderLight>("eye");
    light->SetIntensity(intensity);
    light->SetColor(colour);
    return appendLight(std::move(light), out);
}

short qozRenderWorld::AddDistantLight(double intensity, const RGBFloat& colour, const Pt3D& location, const Pt3D& to,
                                      qozShaderLight** out)
{
    auto light = std::make_unique<qozShaderLight>("distant");
    light->SetIntensity(intensity);
    light->SetColor(colour);
    light->SetPt3D("location", location);
    light->SetPt3D("to", to);
    // Shadows are on by default for direct callers; AddLight() sets them again from the entity
    // afterwards.
    light->EnableShadows(1);
    return appendLight(std::move(light), out);
}

short qozRenderWorld::AddPointLight(double intensity, const RGBFloat& colour, const Pt3D& location,
                                    qozShaderLight** out)
{
    auto light = std::make_unique<qozShaderLight>("point");
    light->SetIntensity(intensity);
    light->SetColor(colour);
    light->SetPt3D("location", location);
    light->EnableShadows(1);
    return appendLight(std::move(light), out);
}

// The cone angle goes to the shader as given, without a range check or a change of unit.
short qozRenderWorld::AddSpotLight(double intensity, const RGBFloat& colour, const Pt3D& location, const Pt3D& to,
                                   double coneAngle, qozShaderLight** out)
{
    auto light = std::make_unique<qozShaderLight>("spot");
    light->SetIntensity(intensity);
    light->SetColor(colour);
    light->SetPt3D("location", location);
    light->SetPt3D("to", to);
    light->SetArg("cone angle", coneAngle);
    light->EnableShadows(1);
    return appendLight(std::move(light), out);
}

short qozRenderWorld::AddProjectorLight(double intensity, const RGBFloat& colour, const Pt3D& location,
                                        const Pt3D& to, const char* file, const Pt3D& up, double angle,
                                        qozShaderLight** out)
{
    auto light = std::make_unique<qozShaderLight>("projector");
    light->SetIntensity(intensity);
    light->SetColor(colour);
    char name[256];
    // The cast picks the text overload of SetArg(). The array lives just for this call, while a
    // name that is not in the textures folder is still passed on as it is.
    light->SetArg("file name", static_cast<const char*>(_FixFileName(file, name, sizeof name)));
    light->SetPt3D("location", location);
    light->SetPt3D("to", to);
    // Turns the image about the light's axis; sent as a vector, since the engine tells vectors and
    // points apart.
    light->SetVector("up", up);
    light->SetArg("angle", angle);
    light->EnableShadows(1);
    return appendLight(std::move(light), out);
}

short qozRenderWorld::AddLight(qozShaderLight* light)
{
    if (light == nullptr) return 0;
    // Ownership passes to the world at once: if appendLight() refuses the light, it is destroyed,
    // so the caller must not use the pointer after a 0.
    return appendLight(std::unique_ptr<qozShaderLight>(light), nullptr);
}

short qozRenderWorld::AddLight(const LightClass* light, double factor)
{
    if (light == nullptr) return 0;
    // A factor of zero, below zero or NaN means the world's own scale. With factor 2 and an entity
    // intensity of 0.75 the light gets 1.5.
    if (!(factor > 0.0)) factor = _LightScale;
    const LightData& d = light->Data();
    const double intensity = factor * d.intensity;
    const RGBFloat colour = floatColour(light->Color());
    const unsigned fallOff = fallOffOf(*light);
    const long points = light->GetNumDefPts();
    // The first definition point is the place and the second the target. With one point the target
    // lies one Direction() away from it; with none, the light sits at the origin.
    const Pt3D location = points > 0 ? light->GetPts(0) : Pt3D(0, 0, 0);
    const Pt3D target = points > 1 ? light->GetPts(1) : location + light->Direction();
    qozShaderLight* made = nullptr;
    switch (light->Kind()) {
    case LIGHT_DISTANT:
    case LIGHT_POINT: {
        const bool distant = light->Kind() == LIGHT_DISTANT;
        const short ok = distant ? AddDistantLight(intensity, colour, location, target, &made)
                                 : AddPointLight(intensity, colour, location, &made);
        if (ok == 0) {
            logError(distant ? "AddDistantLight() failed" : "AddPointLight() failed");
            return 0;
        }
        // Distant lights get no fall-off, having no place to measure a distance from.
        if (!distant) made->SetEnum("fall off", fallOff);
        // Overrides the shadows the maker has turned on with what the entity says.
        made->EnableShadows(d.castShadows);
        _PrepareShadows(made, light);
        return 1;
    }
    case LIGHT_SPOT: {
        // A spot light that names an image becomes a projector light.
        if (d.imgFile[0] != '\0') {
            Pt3D x, up;
            // The entity gives no up direction, so one is derived from the line of sight: the axis
            // function builds x and up for that normal, and x is not needed.
            GEOMU_AxisFromNormal(target - location, &x, &up);
            if (AddProjectorLight(intensity, colour, location, target, d.imgFile, up, d.coneAngle, &made) == 0) {
                logError("AddProjectorLight() failed");
                return 0;
            }
        } else {
            if (AddSpotLight(intensity, colour, location, target, d.coneAngle, &made) == 0) {
                logError("AddSpotLight() failed");
                return 0;
            }
            // These two belong to the plain spot shader and are not set on a projector.
            made->SetArg("cone delta angle", d.coneDeltaAngle);
            made->SetArg("beam distribution", d.beamDistribution);
        }
        made->EnableShadows(d.castShadows);
        made->SetEnum("fall off", fallOff);
        _PrepareShadows(made, light);
        return 1;
    }
    case LIGHT_AMBIENT: {
        // With ambient light switched off the entity adds nothing; the 0 is then no error, and
        // nothing is logged.
        if (_Settings->use_ambient_light == 0) return 0;
        // Intensity and colour come from the shared ambient settings, not from the entity, so the
        // factor has no effect here. The colour passes through bytes on its way: a stored 0.5
        // becomes 128 and reaches the light as 128 / 255 = 0.502.
        if (AddAmbientLight(GetAmbientLightIntensity(), floatColour(GetAmbientLightColor()), &made) == 0) {
            logError("AddAmbientLight() failed");
            return 0;
        }
        return 1;
    }
    case LIGHT_LINE: return addLineLight(light, intensity, colour, fallOff);
    case LIGHT_AREA: return addAreaLight(light, intensity, colour, fallOff);
    default: return 0;
    }
}

// --- The light list -------------------------------------------------------------

engine::ShaderList* qozRenderWorld::_BuildLightList(short shadowsOn)
{
    engine::ShaderList* list = nullptr;
    auto append = [&list](engine::Shader* shader) {
        if (shader == nullptr) return;
        // The list is made with its first shader, so a world without usable lights returns null
        // instead of an empty list.
        if (list == nullptr) list = engine::shaderListCreate();
        engine::shaderListAppend(list, shader);
    };
    // A world that takes no sun (a preview's) leaves the document's settings
    // alone: looking the sun up makes them when the document has none.
    const SunLightRenderProperties* sun = _AllowSun != 0 ? RENU_GetSunLightRenderProperties(1) : nullptr;
    const bool sunShines = sun != nullptr && sun->on != 0;
    if (sunShines) {
        // A sun left from an earlier list is dropped first, so that the new one is made from the
        // present settings.
        if (RENU_GetSunShader() != nullptr) RENU_SetSunShader(nullptr);
        RENU_CreateSunAndToneShader();
        if (qozShaderLight* s = RENU_GetSunShader()) append(lib(*s));
        if (sun->useSceneLights == 0) {
            // The sun stands in for the scene's lights; only the scene's own
            // ambient light, marked as it was added, joins it.
            if (_Settings->use_ambient_light != 0 && _AmbientLight != nullptr) append(lib(*_AmbientLight));
            return list;
        }
    }
    for (const auto& light : _Lights) {
        // Ambient lights cast no shadows and go into the list as they are.
        if (light->IsNotAmbient() != 0) {
            // Both the render and the light have to allow shadows.
            const short on = shadowsOn != 0 && light->ShadowsOn() != 0 ? 1 : 0;
            prepareForRender(*light, on);
            // A light may carry further light shaders as arguments, with shadow data of their own,
            // so they get the same treatment as the light that holds them.
            for (const char* nested : {"goniometric shader", "area shader"}) {
                // A fresh wrapper each time: GetArg() makes it borrow the nested shader, and its
                // end leaves that shader alive inside its parent.
                qozShaderLight borrowed;
                if (light->GetArg(nested, borrowed)) prepareForRender(borrowed, on);
            }
        }
        append(lib(*light));
    }
    return list;
}

short qozRenderWorld::ResetWorldLights()
{
    short result = 1;
    if (_LightsRef != nullptr) {
        // The list goes before the lights it refers to. A failure is logged and reported, but the
        // reset still runs to its end.
        if (engine::shaderListDestroy(_LightsRef) != engine::kOk) {
            logError("ResetWorldLights.LiShaderReferenceDestroy() failed");
            result = 0;
        }
        _LightsRef = nullptr;
    }
    // The engine must stop using its current light list before the shaders in it are destroyed
    // below.
    engine::lightListSet(nullptr);
    while (!_Lights.empty()) {
        // Shadow data is released while the light still exists; pop_back() then destroys the
        // wrapper.
        if (engine::Shader* s = lib(*_Lights.back())) engine::lightDestroyShadow(s);
        _Lights.pop_back();
    }
    // It pointed into _Lights. Left as it was, it would dangle and also keep appendLight() from
    // noting the next ambient light.
    _AmbientLight = nullptr;
    return result;
}

// --- Light lists in ini files ---------------------------------------------------------

short qozRenderWorld::LoadLightIni(IniFile& ini, const char* section, const char* instanceName)
{
    char type[kTypeLength] = {};
    ini.GetStr(section, SHADER_EntryType, "", type, kTypeLength);
    // A section that names no type is passed over without an error message.
    if (type[0] == '\0') return 0;
    auto light = std::make_unique<qozShaderLight>(type);
    char text[256];
    if (light->LoadShaderArgsIni(ini, section) == 0) {
        std::snprintf(text, sizeof text, "%s.LoadShaderArgsIni (%s) failed", type, section);
        logError(text);
        return 0;
    }
    // Set after the arguments are loaded, so that a name given by the caller wins.
    if (instanceName != nullptr) light->SetInstName(instanceName);
    if (appendLight(std::move(light), nullptr) == 0) {
        std::snprintf(text, sizeof text, "%s.AddLight (%s) failed", type, section);
        logError(text);
        return 0;
    }
    return 1;
}

long qozRenderWorld::LoadLightListIni(IniFile& ini, const char* listSection, short reset)
{
    // Without a reset the loaded lights join those already there.
    if (reset != 0) ResetWorldLights();
    std::list<std::string> keys;
    ini.GetSectionLVals(listSection, keys);
    long added = 0;
    // Each key of the list section is itself the name of a light's section. LoadLightIni() gives 1
    // or 0, so the sum counts the lights that were added, and one bad entry does not stop the
    // others.
    for (const std::string& key : keys) added += LoadLightIni(ini, key.c_str(), nullptr);
    return added;
}

short qozRenderWorld::SaveLightIni(IniFile& ini, qozShaderLight& light, const char* section) const
{
    return light.StoreShaderArgsIni(ini, section);
}

long qozRenderWorld::SaveLightListIni(IniFile& ini, const char* listSection, const char* prefix) const
{
    long written = 0;
    for (size_t i = 0; i < _Lights.size(); ++i) {
        qozShaderLight* light = _Lights[i].get();
        if (light == nullptr) continue;
        char type[kTypeLength] = {};
        light->GetTypeName(type, sizeof type);
        char key[160], name[160];
        // The index keeps the keys of lights of one type apart: prefix "A_", type "point" and
        // index 4 give "A_point004". The same key names the light's section, where
        // LoadLightListIni() looks for it.
        std::snprintf(key, sizeof key, "%s%s%03ld", prefix != nullptr ? prefix : "", type, long(i));
        light->GetInstName(name, sizeof name);
        // A light without an instance name is listed under its type and index, such as "point
        // light 4".
        if (name[0] == '\0') std::snprintf(name, sizeof name, "%s light %ld", type, long(i));
        ini.PutStr(listSection, key, name);
        light->StoreShaderArgsIni(ini, key);
        ++written;
    }
    return written;
}
