// The software shading of the older display path: the lit colour of one
// surface point under the kept display lights, the surface description it
// shades with, and the default checker texture image.
#pragma once

#include <cstdint>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/pen.h"

class EntData;
struct TriFacet;

// A surface description: how a surface reflects the display lights.
struct Surf_desc {
    uint8_t kind = 0;
    double ambient = 0.0;
    double specular = 0.0;
    double further[2] = {0.0, 0.0};
    double roughness = 0.0;
    RGBFloat colour;          // 0 to 1
    RGBFloat specularColour;  // 0 to 1
    // The parameters of other surface kinds, unused by the kind set here.
    double parameters[32] = {};
    Matrix4 transform;
};

// The lit colour of a surface point: the ambient lights, then for every
// other kept light the diffuse share along the normal and a highlight
// where the light's reflection meets the view direction (unit, from the
// point towards the eye), over the base colour (0 to 1). Each component is
// at most 1, and a colour saturated to white becomes 0.9 grey, so that a
// lit face keeps an edge against a white background. Without any of the
// values out (when given) is black.
void TEXTURE_CalcRGB(const Pt3D* point, const Pt3D* normal, const Pt3D* view, const RGBFloat* base, RGBFloat* out);

// A depth-sorted facet lit as the shaded display lights it, at `point` and
// seen from `eye`: its normal turned towards the eye, black and white
// shaded from grey (either would shade flat).
RGBFloat TEXTURE_FacetShade(const TriFacet& facet, const Pt3D& point, const Pt3D& eye);

// The surface description of an entity: its colour (mid grey for black),
// a plain surface of roughness 0.5. Nothing without either.
void TEXTURE_GetType(const EntData* entity, Surf_desc* surface);

// The default texture: 64 x 64 pixels of 4 bytes (red, green, blue,
// alpha), rows of 256 bytes, black and white squares of 8 pixels.
inline constexpr int DefaultTextureSize = 64;
inline constexpr int DefaultTextureRowBytes = 4 * DefaultTextureSize;
extern uint8_t DefaultTextureImage[DefaultTextureSize * DefaultTextureRowBytes];
// Fills the default texture; run once at start-up.
void InitDefaultImage();
