// The display lights and the environment-map textures.
#include "display/display_lights.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "display/drawing_windows.h"
#include "display/gl_drawing.h"
#include "display/render_options.h"
#include "display/surface_analysis.h"
#include "display/view.h"

namespace {

// -1 means not asked yet. The number is queried once and then kept for the life of the process.
int sys_MaxLights = -1;
// The number of GL lights in use, and so also the index of the next free one; finishLight()
// advances it.
int sys_CurLightNdx = 0;

// The document's lights that a frame lights at most.
constexpr size_t kMaxDocumentLights = 32;
// The defaults when the document has no ambient or no distant light.
constexpr double kDefaultAmbient = 0.3;
constexpr double kDefaultDistant = 0.75;
// The shaded display's material: white highlights of this shininess.
constexpr double kShininess = 25.0;

// The lights the software shading uses, limited to as many as GL would light; rebuilt by
// DSP_UseLights().
std::vector<DisplayLight> gLights;
// Every light of the last collection, also those beyond the GL lights.
std::vector<DisplayLight> gCollected;
// The colour of the last ambient light in the collection, already scaled by its intensity.
RGBFloat gAmbient;

// The query needs a current GL context, so callers test SYS_3DReady() first; a 0 obtained without
// one would be kept.
void queryMaxLights()
{
    if (sys_MaxLights >= 0) return;
    GLint n = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &n);
    sys_MaxLights = std::max<GLint>(n, 0);
}

void setLight4(GLenum light, GLenum what, float a, float b, float c, float d)
{
    const GLfloat v[4] = {a, b, c, d};
    glLightfv(light, what, v);
}

// In GL, w = 0 makes p a direction towards the light and w = 1 a point. GL transforms it by the
// model-view matrix current at the call, so the view must be set up before the lights.
void setPosition(GLenum light, const Pt3D& p, float w)
{
    setLight4(light, GL_POSITION, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), w);
}

// (constant, linear, quadratic) of an attenuation id; none outside 1..5.
void attenuationFactors(short id, float f[3])
{
    // At a distance of 4, ids 2 and 4 give a factor of 1/4, ids 3 and 5 give 1/16, and the rest
    // leave the light at full strength.
    f[0] = 1;
    f[1] = f[2] = 0;
    if (id == 2 || id == 4) {
        f[0] = 0;
        f[1] = 1;
    } else if (id == 3 || id == 5) {
        f[0] = 0;
        f[2] = 1;
    }
}

void setAttenuation(GLenum light, short id)
{
    float f[3];
    attenuationFactors(id, f);
    // All three factors are written each time, since a GL light keeps those of its previous use.
    glLightf(light, GL_CONSTANT_ATTENUATION, f[0]);
    glLightf(light, GL_LINEAR_ATTENUATION, f[1]);
    glLightf(light, GL_QUADRATIC_ATTENUATION, f[2]);
}

// The result is not limited to 1, so an intensity above 1 really brightens the light.
RGBFloat scaled(const DisplayLight& l)
{
    RGBFloat c;
    c.Set(l.colour);
    c.red *= l.intensity;
    c.green *= l.intensity;
    c.blue *= l.intensity;
    return c;
}

void pointLight(GLenum light, const Pt3D& at, short attenuation)
{
    setPosition(light, at, 1);
    // A cutoff of 180 degrees is GL's way of saying "no cone". It must be set because the same GL
    // light may have been a spotlight before.
    glLightf(light, GL_SPOT_CUTOFF, 180);
    setAttenuation(light, attenuation);
}

// Call once for each GL light, after its parameters are set: it switches the light on and moves to
// the next index. The light's own ambient part is zero because ambient light comes only from the
// light model.
void finishLight(GLenum light)
{
    setLight4(light, GL_AMBIENT, 0, 0, 0, 0);
    glEnable(light);
    ++sys_CurLightNdx;
    glEnable(GL_LIGHTING);
}

// The default distant light shines from behind the viewer's left shoulder,
// in model coordinates of the current view.
DisplayLight defaultDistant()
{
    DisplayLight l;
    l.kind = 0;
    l.intensity = kDefaultDistant;
    // For a view normal (0,0,-1) and up (0,1,0), towardsEye is (0,0,1) and right is (1,0,0). The
    // vector to the light is then (-0.25, 0.45, 1) before scaling, and the stored direction, which
    // points the way the light travels, about (0.22, -0.40, -0.89). Without a view the direction
    // keeps its initial value.
    if (curview != nullptr) {
        const ViewData& v = curview->data;
        const Pt3D towardsEye(-v.viewNorm.x, -v.viewNorm.y, -v.viewNorm.z);
        const Pt3D& up = v.upPt;
        const Pt3D right(up.y * towardsEye.z - up.z * towardsEye.y, up.z * towardsEye.x - up.x * towardsEye.z,
                         up.x * towardsEye.y - up.y * towardsEye.x);
        Pt3D toLight(-0.25 * right.x + 0.45 * up.x + towardsEye.x, -0.25 * right.y + 0.45 * up.y + towardsEye.y,
                     -0.25 * right.z + 0.45 * up.z + towardsEye.z);
        toLight.normalize();
        l.direction = Pt3D(-toLight.x, -toLight.y, -toLight.z);
    }
    return l;
}

Pt3D unit(Pt3D p)
{
    p.normalize();
    return p;
}

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// One light's diffuse and specular share at a point (the light's colour
// not applied): false when the light does not reach it.
bool lightTerms(const DisplayLight& l, const Pt3D& p, const Pt3D& toLight, double distance, double* factor)
{
    double att = 1;
    // Distant lights do not fade. For the others, a point at the light itself gives d = 0 under
    // linear or quadratic fading; the factor is then 1 instead of a division by zero.
    if (l.kind != 0) {
        float f[3];
        attenuationFactors(l.attenuation, f);
        const double d = f[0] + f[1] * distance + f[2] * distance * distance;
        att = d > 0 ? 1 / d : 1;
    }
    if (l.kind == 2 || l.kind == 6) {
        const Pt3D s = unit(l.kind == 2 ? l.direction : l.areaNormal);
        // The cosine of the angle between the light's axis and the ray from the light to the
        // point. A cone angle of 60 means 30 degrees to either side, so c must be at least 0.866;
        // an area light reaches everything in front of its plane.
        const double c = -dot(toLight, s);
        const double cutoff = l.kind == 2 ? l.coneAngle / 2 : 90.0;
        if (c < std::cos(cutoff * M_PI / 180)) return false;
        // A cone wider than 180 degrees can let a negative c through, hence the floor at 0 before
        // the power.
        if (l.kind == 2) att *= std::pow(std::max(c, 0.0), l.spotExponent);
    }
    (void)p;
    *factor = att;
    return true;
}

void addShare(RGBFloat& out, const RGBFloat& light, const RGBFloat& base, double diffuse, double specular,
              double factor)
{
    // The highlight is not multiplied by the surface colour, so it takes the colour of the light.
    // Shares are only added here; DSP_ShadeColour() limits the sum.
    out.red += factor * light.red * (diffuse * base.red + specular);
    out.green += factor * light.green * (diffuse * base.green + specular);
    out.blue += factor * light.blue * (diffuse * base.blue + specular);
}

void shadeFrom(RGBFloat& out, const DisplayLight& l, const Pt3D& from, bool positional, const Pt3D& p,
               const Pt3D& n, const Pt3D& eye, const RGBFloat& base)
{
    // For a distant light, from is already the vector towards the light. Its length then means
    // nothing, and lightTerms() ignores it for kind 0.
    Pt3D toLight = positional ? Pt3D(from.x - p.x, from.y - p.y, from.z - p.z) : from;
    const double distance = toLight.length();
    toLight = unit(toLight);
    double factor = 1;
    if (!lightTerms(l, p, toLight, distance, &factor)) return;
    const double nl = dot(n, toLight);
    // A surface turned away from the light gets no highlight either.
    if (nl <= 0) return;
    // The highlight uses the vector halfway between light and eye, so eye and n must arrive with
    // unit length, as DSP_ShadeColour() passes them.
    const Pt3D h = unit(Pt3D(toLight.x + eye.x, toLight.y + eye.y, toLight.z + eye.z));
    const double nh = std::max(dot(n, h), 0.0);
    addShare(out, scaled(l), base, nl, std::pow(nh, kShininess), factor);
}

} // namespace

DisplayLightHooks& DSP_LightHooks()
{
    static DisplayLightHooks hooks;
    return hooks;
}

void SYS_Reset3DLights()
{
    if (!SYS_3DReady()) return;
    queryMaxLights();
    // Switches off every GL light, not just those counted, so none set elsewhere stays on.
    for (int i = 0; i < sys_MaxLights; ++i) glDisable(GL_LIGHT0 + i);
    sys_CurLightNdx = 0;
    // GL starts with a weak ambient light of its own; zero makes the scene depend only on the
    // lights added afterwards.
    const GLfloat none[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

// Returns 1 when the light was taken over and 0 when 3-D is not ready, no GL light is free or the
// kind is unknown. Call SYS_Reset3DLights() before the first light of a set, or the new lights
// join the old ones.
short SYS_Add3DLight(const DisplayLight& light)
{
    if (!SYS_3DReady()) return 0;
    queryMaxLights();
    const RGBFloat c = scaled(light);
    const float L[4] = {static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue), 1};
    // Ambient light uses up no GL light, so it works even when all are taken. A second ambient
    // light replaces the first instead of adding to it.
    if (light.kind == 4) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, L);
        glEnable(GL_LIGHTING);
        return 1;
    }
    const int n = sys_CurLightNdx;
    if (n >= sys_MaxLights) return 0;
    const GLenum gl = GL_LIGHT0 + n;
    glLightfv(gl, GL_DIFFUSE, L);
    glLightfv(gl, GL_SPECULAR, L);
    switch (light.kind) {
    case 0:
        // direction is the way the light travels, while GL wants the vector towards the light,
        // hence the signs.
        setPosition(gl, Pt3D(-light.direction.x, -light.direction.y, -light.direction.z), 0);
        glLightf(gl, GL_SPOT_CUTOFF, 180);
        break;
    case 1:
        pointLight(gl, light.location, light.attenuation);
        break;
    case 2: {
        setPosition(gl, light.location, 1);
        const GLfloat d[3] = {static_cast<float>(light.direction.x), static_cast<float>(light.direction.y),
                              static_cast<float>(light.direction.z)};
        glLightfv(gl, GL_SPOT_DIRECTION, d);
        // GL measures the cutoff from the axis to the edge of the cone, so a full angle of 60 is
        // passed as 30.
        glLightf(gl, GL_SPOT_CUTOFF, static_cast<float>(light.coneAngle / 2));
        glLightf(gl, GL_SPOT_EXPONENT, static_cast<float>(light.spotExponent));
        setAttenuation(gl, light.attenuation);
        break;
    }
    case 5: {
        pointLight(gl, light.location, light.attenuation);
        // The last point takes a second GL light only when one is free.
        if (n + 1 >= sys_MaxLights) break;
        finishLight(gl);
        // finishLight() has just advanced the index, so this is the light after gl.
        const GLenum second = GL_LIGHT0 + sys_CurLightNdx;
        glLightfv(second, GL_DIFFUSE, L);
        glLightfv(second, GL_SPECULAR, L);
        pointLight(second, light.lastPoint, light.attenuation);
        finishLight(second);
        return 1;
    }
    case 6: {
        // The area is replaced by one spotlight midway between the two points, shining to the side
        // of areaNormal: (0,0,0) and (4,2,0) give (2,1,0). shadeFrom() gets the same midpoint in
        // DSP_ShadeColour().
        const Pt3D& a = light.location;
        const Pt3D& b = light.thirdPoint;
        setPosition(gl, Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2), 1);
        glLightf(gl, GL_SPOT_CUTOFF, 90);
        const GLfloat d[3] = {static_cast<float>(light.areaNormal.x), static_cast<float>(light.areaNormal.y),
                              static_cast<float>(light.areaNormal.z)};
        glLightfv(gl, GL_SPOT_DIRECTION, d);
        setAttenuation(gl, light.attenuation);
        break;
    }
    default:
        // The colours written above do no harm here: the light is neither enabled nor counted, so
        // the next one added overwrites them.
        return 0;
    }
    finishLight(gl);
    return 1;
}

int SYS_GetMax3DLights()
{
    if (!SYS_3DReady()) return 0;
    queryMaxLights();
    return sys_MaxLights;
}

void DSP_SetDisplayLights(short gl)
{
    std::vector<DisplayLight> all;
    const bool fromDocument = DSP_LightHooks().documentLights != nullptr;
    if (fromDocument) DSP_LightHooks().documentLights(&all);
    // The document's light collection adds its own defaults.
    DSP_UseLights(all, gl, !fromDocument);
}

void DSP_UseLights(const std::vector<DisplayLight>& lights, short gl, bool addDefaults)
{
    // lights must not be the collection returned by DSP_CollectedLights(), since it is emptied
    // before lights is read.
    gCollected.clear();
    bool ambient = false, distant = false;
    for (const DisplayLight& l : lights) {
        // A light that is off neither counts towards the limit nor stands in for a default: with
        // its only distant light off, the set still gets the default one.
        if (!l.on) continue;
        if (gCollected.size() >= kMaxDocumentLights) break;
        gCollected.push_back(l);
        ambient = ambient || l.kind == 4;
        distant = distant || l.kind == 0;
    }
    // The defaults are added after the limit has been applied, so the collection can hold up to 34
    // lights.
    if (addDefaults && !ambient) {
        DisplayLight a;
        a.kind = 4;
        a.intensity = kDefaultAmbient;
        gCollected.push_back(a);
    }
    if (addDefaults && !distant) gCollected.push_back(defaultDistant());

    // The software copy: GL counts its lights, the software shading takes
    // those that GL would light.
    const int max = SYS_3DReady() ? SYS_GetMax3DLights() : 8;
    gLights.clear();
    int used = 0;
    gAmbient = RGBFloat{};
    for (const DisplayLight& l : gCollected) {
        if (l.kind == 4) {
            // The last ambient light wins, as it does in GL.
            gAmbient = scaled(l);
            gLights.push_back(l);
        } else if ((l.kind >= 0 && l.kind <= 2) || l.kind == 5 || l.kind == 6) {
            // Goes on instead of stopping, because a later ambient light needs no GL light and
            // must still be found.
            if (used >= max) continue;
            // Counts as SYS_Add3DLight() does: with 8 lights and 6 used, a light of kind 5 takes
            // two; with 7 used it takes the one left.
            used += l.kind == 5 && used + 1 < max ? 2 : 1;
            gLights.push_back(l);
        }
    }
    // With gl = 0 only the software copy changes. Otherwise the whole collection is offered in the
    // same order, and SYS_Add3DLight() turns down what no longer fits.
    if (gl != 0 && SYS_3DReady()) {
        SYS_Reset3DLights();
        for (const DisplayLight& l : gCollected) SYS_Add3DLight(l);
    }
}

// A reference to the live list: the next DSP_UseLights() changes its contents.
const std::vector<DisplayLight>& DSP_CollectedLights() { return gCollected; }

// index refers to the full collection, not to the list DSP_DisplayLights() returns. toLight is
// written only for kind 0, and for kinds 1 and 2 when a point is given, so the caller should set
// it beforehand. The result is 1.0 in every case.
double LIGHT_Eval(short index, const Pt3D* point, Pt3D* toLight)
{
    if (index < 0 || static_cast<size_t>(index) >= gCollected.size() || toLight == nullptr) return 1.0;
    const DisplayLight& l = gCollected[static_cast<size_t>(index)];
    if (l.kind == 0) {
        *toLight = Pt3D(-l.direction.x, -l.direction.y, -l.direction.z).normal();
    } else if ((l.kind == 1 || l.kind == 2) && point != nullptr) {
        *toLight = (l.location - *point).normal();
    }
    return 1.0;
}

const std::vector<DisplayLight>& DSP_DisplayLights() { return gLights; }

RGBFloat DSP_ShadeColour(const Pt3D& point, const Pt3D& normal, const Pt3D& eye, const RGBFloat& base)
{
    Pt3D n = unit(normal);
    const Pt3D e = unit(eye);
    // Turns the normal towards the eye, so both sides of a surface are lit alike whatever the
    // sense of its normal.
    if (dot(n, e) < 0) n = Pt3D(-n.x, -n.y, -n.z);
    RGBFloat out;
    out.red = gAmbient.red * base.red;
    out.green = gAmbient.green * base.green;
    out.blue = gAmbient.blue * base.blue;
    for (const DisplayLight& l : gLights) {
        switch (l.kind) {
        case 0:
            shadeFrom(out, l, Pt3D(-l.direction.x, -l.direction.y, -l.direction.z), false, point, n, e, base);
            break;
        case 1:
        case 2:
            shadeFrom(out, l, l.location, true, point, n, e, base);
            break;
        case 5:
            // Each of the two points adds a full share of its own, with its own distance and
            // angle.
            shadeFrom(out, l, l.location, true, point, n, e, base);
            shadeFrom(out, l, l.lastPoint, true, point, n, e, base);
            break;
        case 6: {
            const Pt3D& a = l.location;
            const Pt3D& b = l.thirdPoint;
            shadeFrom(out, l, Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2), true, point, n, e, base);
            break;
        }
        // The ambient light is also in the list but has already been counted through gAmbient.
        default:
            break;
        }
    }
    // Limited only after all lights are added. A white surface facing both the eye and a white
    // distant light of 0.75, with ambient 0.3, sums to 0.3 + 0.75·(1 + 1) = 1.8 and is shown as 1.
    out.red = std::clamp(out.red, 0.0, 1.0);
    out.green = std::clamp(out.green, 0.0, 1.0);
    out.blue = std::clamp(out.blue, 0.0, 1.0);
    return out;
}

namespace {

// Slot 0 holds the texture of the render options' map, slot 1 that of the window's map; 0 means no
// texture exists.
GLuint gTexture[2] = {0, 0};

short enableMap(int slot, const EnvMapPicture& picture, GLint envMode)
{
    // The size check keeps GL from reading beyond the pixels, which must hold one entry for each
    // point of the picture.
    if (!SYS_3DReady() || picture.empty() || picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return 0;
    // A new texture is created on each call and its name replaces the one in the slot, so every
    // successful call needs a disableMap() for the same slot before the next.
    glGenTextures(1, &gTexture[slot]);
    glBindTexture(GL_TEXTURE_2D, gTexture[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sphere mapping derives the texture coordinates from the normals, so what is drawn must
    // supply normals but no coordinates.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    return 1;
}

short disableMap(int slot)
{
    if (!SYS_3DReady()) return 0;
    // These settings belong to GL, not to a slot: disabling one map ends texturing for the other
    // as well.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    if (gTexture[slot] != 0) {
        glDeleteTextures(1, &gTexture[slot]);
        gTexture[slot] = 0;
    }
    return 1;
}

// Points into the window's own settings rather than to a copy, so it is good only while these
// exist. Null without a current drawing window or without its settings.
const EnvMapPicture* windowMap()
{
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) return nullptr;
    SurfAnalClass* anal = window->GetSurfAnals();
    return anal != nullptr ? &anal->envMap.picture : nullptr;
}

} // namespace

short EnableEnvironmentMap()
{
    if (RenderOptions == nullptr || !RenderOptions->useEnvMap) return 0;
    const EnvMap& map = RenderOptions->envMap;
    // With useObjectColor the picture is multiplied by the lit colour of the object; otherwise it
    // replaces that colour entirely.
    return enableMap(0, map.picture, map.useObjectColor ? GL_MODULATE : GL_REPLACE);
}

short DisableEnvironmentMap()
{
    // The options are tested again here, so they must not change between enabling and disabling;
    // if the map were switched off in between, texturing would stay on and the texture would be
    // kept.
    if (RenderOptions == nullptr || !RenderOptions->useEnvMap || RenderOptions->envMap.picture.empty()) return 0;
    return disableMap(0);
}

short EnableEnvironmentMap2()
{
    const EnvMapPicture* picture = windowMap();
    return picture != nullptr ? enableMap(1, *picture, GL_DECAL) : 0;
}

short DisableEnvironmentMap2()
{
    // Does not ask for the window's map again, so the texture is removed even if the current
    // window has changed meanwhile. The result is 1 whether or not a map was active.
    disableMap(1);
    return 1;
}
