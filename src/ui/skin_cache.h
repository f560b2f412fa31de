// The skin-picture cache of the dialog framework: themed pictures built from
// a picture resource for a (picture id, skin kind) pair from a skin's colour
// or bitmap and its colour coefficients, kept until the cache is emptied and
// drawn scaled into a rectangle. This is its least form: no skin is chosen,
// so no skin kind is on, nothing is ever built, and every palette and button
// falls back to its plain picture.
#pragma once

#include "base/draw_records.h"

// Skin kinds 0 to 8 of the skin preferences; 9 asks whether the skinned
// palettes' background takes the skin's toolbar colour.
using SKIN_TYPE = short;
constexpr SKIN_TYPE kSkinKinds = 9;
constexpr SKIN_TYPE kSkinToolbarColourQuery = 9;

// What a skin kind's picture is built from ("SkinType", "SkinRGB" or
// "SkinBmpFileName", the separators and the coefficients).
struct SkinParameters {
    short sourceKind = 0;
    RGB8 colour{0, 0, 0};
    const char* bitmapFile = "";
    short extra = 0;
    short vertSeparate = 0;
    short horzSeparate = 0;
    double background[3] = {1.0, 1.0, 1.0};
    // The plain triple, then those of the 2D, 3D and lights tools (-1 unset).
    double foreground[4][3] = {{1.0, 1.0, 1.0}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
};

// The skin preferences' answers: whether skinning is on for a kind, the
// kind's parameters, the toolbar colour and its option.
bool SKIN_IsSkinEnabled(SKIN_TYPE kind);
SkinParameters SKIN_GetSkinTypeParameters(SKIN_TYPE kind);
RGB8 SKIN_ToolBarColour();
bool SKIN_ToolBarOption();

// The cache: builds the picture of (pictId, cacheKind) in a state (1 normal,
// 2 pressed, 3 background) at a size (-1: the picture's own); whether one is
// built; draws it scaled into the rectangle, false when it cannot; empties it.
bool G2D_createSkinPict(long pictId, long cacheKind, const SkinParameters& parameters, long state, bool flag,
                        int width, int height);
bool G2D_IsPictureSkinCreated(long pictId, long cacheKind);
bool G2D_drawpictureSkin(long pictId, long cacheKind, short left, short top, short right, short bottom);
void G2D_ResetSkinCache();
