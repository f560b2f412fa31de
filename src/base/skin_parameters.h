// What a skin kind's picture is built from: the background kind
// ("SkinType") with its colour ("SkinRGB"), picture id or bitmap file
// ("SkinBmpFileName"), the key colour, the separators and the coefficients.
// The skin preferences hold one record per kind; the picture builders read
// them.
#pragma once

#include <string>

#include "base/draw_records.h"

// Skin kinds 0 to 8; 9 asks whether any skin is active.
using SKIN_TYPE = short;
constexpr SKIN_TYPE kSkinKinds = 9;
constexpr SKIN_TYPE kSkinToolbarColourQuery = 9;

struct SkinParameters {
    short sourceKind = 0;
    RGB8 colour{0, 0, 0};
    // The bitmap file of background kind 3 (a plain name in the skin's
    // "Other" folder); the record owns its copy.
    std::string bitmapFile;
    // The picture resource id of background kind 2.
    short extra = 0;
    short vertSeparate = 0;
    short horzSeparate = 0;
    double background[3] = {1.0, 1.0, 1.0};
    // The plain triple, then those of the 2D, 3D and lights tools (-1 unset).
    double foreground[4][3] = {{1.0, 1.0, 1.0}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    // The colour that the skin's source replaces.
    RGB8 key{255, 0, 255};
};
