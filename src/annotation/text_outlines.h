// Character outlines: the stick font "plotter.txt" (font 32000) and its
// glyph table, the outline store of a text, and the building of a text's
// outlines in its plane, over several lines, or along a curve. Glyph space
// is 120 units to the text height, x along the baseline, y up.
#pragma once

#include <cstdint>
#include <string>

#include "base/math/float_box.h"
#include "platform/fonts.h"

class TextClass;

// Room of the stick glyph table and of a text's copy of a glyph.
inline constexpr int TEXT_MaxGlyphContours = 10;
inline constexpr int TEXT_GlyphPointRoom = 40;
inline constexpr int TEXT_CopyPointRoom = 20;
inline constexpr double TEXT_EmUnits = 120.0;
// The advance of an undefined character or a space, in text heights.
inline constexpr double TEXT_BlankAdvance = 0.7;

// One stick glyph: its strokes (points in glyph units, z the advance factor).
struct StickGlyph {
    CharContours glyph;
    double advance = 0;
};

// Loads the stick font from the file; false (only the space defined) when
// it cannot be opened. Every count is checked: a contour count above 10 or
// a code outside 0 to 255 ends the loading, points past a contour's room of
// 40 are read and dropped.
bool TEXT_LoadStickFont(const std::string& path);
// From "plotter.txt" of the application folder (id 2).
bool TEXT_LoadStickFont();
// Loads it once: later calls do nothing.
void TEXT_EnsureStickFont();
// Frees every glyph.
void TEXT_CleanUp();
// A number that changes whenever the glyph table is loaded or freed, so
// that outlines copied from an earlier table can be told apart.
uint32_t TEXT_StickFontGeneration();
// The glyph of a code; null when undefined.
const StickGlyph* TEXT_StickGlyph(unsigned char code);
// The advance of a character in text heights (0.7 for a space, an
// undefined character or a glyph without strokes).
double TEXT_StickAdvance(unsigned char code);

// Outline store of a text.
short AllocateContours(TextClass* text);
void TEXT_FreeContours(TextClass* text);
// Copies the stick glyphs of s into the store: code -2 puts character j at
// start + j, -1 at j, any other code at entry `code`.
void DefineContours(const char* s, CharContours* store, long storeCount, short code, long start);
// The box of a text's outline points as they are stored.
struct TEXT_OutlineBox : FloatBox {
    // The box covers every outline of the text as it stands.
    bool known = false;
    // Some contour holds points.
    bool any = false;
};
// The outlines of s in the text's plane at definition point p. A stick-font
// text copies and places its glyphs in one pass; with `box`, that pass also
// gathers the box of the points when they are all of the text's outlines
// (box->known is left false otherwise).
short BuildContours(TextClass* text, const char* s, short p, long start, TEXT_OutlineBox* box = nullptr);
void MultiLineAdjust(TextClass* text);
// Moves every built outline of the text by `by`.
void TEXT_TranslateContours(TextClass* text, const Pt3D& by);
// The outlines of a text along its parent curve.
void TEXT_BuildCurveText(TextClass* text);
// Reverses the x axis and normal when the normal points away from the viewer.
void TEXT_CheckDirection(TextClass* text);
