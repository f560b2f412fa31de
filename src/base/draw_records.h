// Small drawing records that every folder passes around: a colour of three
// 8-bit components and a text style.
#pragma once

#include <cstdint>

struct RGB8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const RGB8&) const = default;
};

// A text style: pixel size, font number (32000 is the stick font), style bits
// (bold 1, italic 2, underline 4, condensed 32, extended 64), and the model
// height and angle of text entities.
//
// `size` is the cached pixel height and `font` the font number of the text
// entity's style record. The accessors below need nothing above this folder;
// the pixel-height refresh needs the current view and lives with the text
// entity (TEXT_GetPixelHeight, src/annotation/text_style.h, which spans both
// folders). A new text starts from TEXT_NewTextStyle there (height 0.25,
// then the current text style); `TextData{}` keeps these defaults, which the
// string widths and edit boxes use.
struct TextData {
    int16_t size = 12;
    int16_t font = 0;
    uint8_t style = 0;
    float height = 5.0f;
    float angle = 0.0f;

    // Into 0 to 360: 360 itself stays 360, -90 becomes 270, 720 becomes 360.
    static float NormalAngle(float a)
    {
        if (!(a == a) || a > 1e9f || a < -1e9f) return 0.0f;  // NaN or far out: no endless loop
        while (a < 0.0f) a += 360.0f;
        while (a > 360.0f) a -= 360.0f;
        return a;
    }
    void SetAngle(float a) { angle = NormalAngle(a); }
    void SetAngle(double a) { SetAngle(static_cast<float>(a)); }
    float GetAngle(float* out = nullptr) const
    {
        if (out != nullptr) *out = angle;
        return angle;
    }
    // Heights in model units of the text's space; `scale` is the base scale
    // of the drawing view that holds the text (1 in model space): stored
    // heights are model heights, scaled heights those seen on the sheet.
    // The setters leave the pixel height to TEXT_GetPixelHeight.
    void SetHeight(float h, double scale)
    {
        const float s = scale > 0 ? static_cast<float>(scale) : 1.0f;
        height = (h < 0 ? -h : h) / s;
    }
    void SetHeight(double h, double scale) { SetHeight(static_cast<float>(h), scale); }
    double GetHeight(double* out, double scale) const
    {
        const double h = scale * height;
        if (out != nullptr) *out = h;
        return h;
    }
    // Points: 72 to the inch.
    void SetHeightPts(float p, double scale) { SetHeight((p < 0 ? -p : p) / 72.0f, scale); }
    void SetHeightPts(double p, double scale) { SetHeightPts(static_cast<float>(p), scale); }
    double GetHeightPts(double* out, double scale) const
    {
        const double p = scale * height * 72.0;
        if (out != nullptr) *out = p;
        return p;
    }
    void SetTextType(int16_t f) { font = f; }
    int16_t GetTextType() const { return font; }
    void SetStyle(uint8_t s) { style = s; }
    uint8_t GetStyle() const { return style; }
};
