// The software shading of one surface point under the kept display lights,
// the surface description of an entity, and the default texture image.
#include "display/texture_shading.h"

#include <algorithm>

#include "display/display_lights.h"
#include "display/sorted_facets.h"
#include "entities/core/entity.h"

namespace {

// A light whose share is no more than this reaches the point not at all.
constexpr double kLeastShare = 0.0001;
// The ambient light's kind among the display lights.
constexpr short kAmbientKind = 4;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The surface the software shading lights: a dull surface with a tight
// white highlight, its colour set for every point.
Surf_desc& shadingSurface()
{
    static Surf_desc surface = [] {
        Surf_desc s;
        s.kind = 1;
        s.ambient = 0.008;
        s.specular = 1.0;
        s.further[0] = 0.0;
        s.further[1] = 0.5;
        s.roughness = 0.18;
        s.specularColour = RGBFloat{1.0, 1.0, 1.0};
        return s;
    }();
    return surface;
}

} // namespace

uint8_t DefaultTextureImage[DefaultTextureSize * DefaultTextureRowBytes];

void TEXTURE_CalcRGB(const Pt3D* point, const Pt3D* normal, const Pt3D* view, const RGBFloat* base, RGBFloat* out)
{
    if (out == nullptr) return;
    *out = RGBFloat{};
    if (point == nullptr || normal == nullptr || view == nullptr || base == nullptr) return;

    Surf_desc& surface = shadingSurface();
    // The base colour as the 8 bits per component the display keeps.
    RGB8 eight;
    RGB8_Set(eight, *base);
    surface.colour.Set(eight);
    const double k = surface.roughness * surface.roughness;

    double A[3] = {0.0, 0.0, 0.0};
    double S[3] = {0.0, 0.0, 0.0};
    const std::vector<DisplayLight>& lights = DSP_CollectedLights();
    for (size_t i = 0; i < lights.size(); ++i) {
        const DisplayLight& light = lights[i];
        RGBFloat c;
        c.Set(light.colour);
        const double rgb[3] = {c.red, c.green, c.blue};
        const double I = light.intensity;
        if (light.kind == kAmbientKind) {
            for (int j = 0; j < 3; ++j) A[j] += rgb[j] * I;
            continue;
        }
        // A light that gives no direction (line and area lights) leaves
        // the zero vector: it adds nothing, and never the direction of the
        // light before it.
        Pt3D L(0, 0, 0);
        const double g = LIGHT_Eval(static_cast<short>(i), point, &L);
        if (!(g > kLeastShare)) continue;
        const double d = dot(*normal, L);
        if (d > 0)
            for (int j = 0; j < 3; ++j) A[j] += g * d * rgb[j] * I;
        const Pt3D R(2 * d * normal->x - L.x, 2 * d * normal->y - L.y, 2 * d * normal->z - L.z);
        const double e = dot(R, *view);
        if (e > 0) {
            const double highlight = (k * g * e) / (e * e * (k - 1) + 1);
            for (int j = 0; j < 3; ++j) S[j] += rgb[j] * I * highlight;
        }
    }
    const double colour[3] = {surface.colour.red, surface.colour.green, surface.colour.blue};
    double result[3];
    for (int j = 0; j < 3; ++j)
        result[j] = std::min(1.0, (A[j] + surface.ambient) * colour[j] + S[j] * surface.specular);
    if (result[0] == 1.0 && result[1] == 1.0 && result[2] == 1.0) result[0] = result[1] = result[2] = 0.9;
    out->red = result[0];
    out->green = result[1];
    out->blue = result[2];
}

void TEXTURE_GetType(const EntData* entity, Surf_desc* surface)
{
    if (entity == nullptr || surface == nullptr) return;
    surface->kind = 1;
    surface->ambient = 0.3;
    surface->specular = 1.0;
    surface->further[0] = 0.0;
    surface->further[1] = 0.5;
    surface->roughness = 0.5;
    const RGB8 own = entity->Color();
    if (own == RGB8{0, 0, 0})
        surface->colour = RGBFloat{0.5, 0.5, 0.5};
    else
        surface->colour.Set(own);
    surface->specularColour = RGBFloat{1.0, 1.0, 1.0};
}

void InitDefaultImage()
{
    for (int i = 0; i < DefaultTextureSize; ++i) {
        uint8_t* row = DefaultTextureImage + i * DefaultTextureRowBytes;
        for (int j = 0; j < DefaultTextureSize; ++j) {
            // White where the 8-pixel square's row and column differ in parity.
            const uint8_t v = ((i / 8 + j / 8) % 2) != 0 ? 255 : 0;
            uint8_t* pixel = row + 4 * j;
            pixel[0] = pixel[1] = pixel[2] = v;
            pixel[3] = 255;
        }
    }
}

RGBFloat TEXTURE_FacetShade(const TriFacet& facet, const Pt3D& point, const Pt3D& eye)
{
    Pt3D n(facet.normal.x, facet.normal.y, facet.normal.z);
    if (n.x * eye.x + n.y * eye.y + n.z * eye.z < 0) n = Pt3D(-n.x, -n.y, -n.z);
    RGB8 colour = facet.colour;
    if (colour == RGB8{0, 0, 0} || colour == RGB8{255, 255, 255}) colour = RGB8{128, 128, 128};
    RGBFloat base;
    base.Set(colour);
    RGBFloat shade;
    TEXTURE_CalcRGB(&point, &n, &eye, &base, &shade);
    return shade;
}
