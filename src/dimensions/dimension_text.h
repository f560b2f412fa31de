// The value text of dimensions: numbers written as a draftsman reads them
// (lengths in the document's units, feet and inches, angles), typed texts
// split into prefix, value and suffix, typed (driving) values read back as
// numbers, the names of the dimension kinds, and dimensions following a
// change of the document's units. Texts are Mac Roman bytes; numbers are
// written and read in the C locale.
#pragma once

class DimenClass;
class EntData;
class TextClass;
class Matrix4;

// Room of every text buffer these functions fill: 254 characters and the
// terminator.
inline constexpr int DIMEN_TextRoom = 255;
// A full text as editors show it: 253 characters at most.
inline constexpr int DIMEN_FullTextChars = 253;
// Mac Roman signs of dimension texts.
inline constexpr char DIMEN_DegreeSign = static_cast<char>(0xA1);
inline constexpr char DIMEN_DiameterSign = static_cast<char>(0xAF);
inline constexpr char DIMEN_PlusMinusSign = static_cast<char>(0xB1);

// Writes `value` (inches, or degrees for format 2) into `out`, which holds
// DIMEN_TextRoom bytes. Decimals outside 0 to 6 count as 0; for angles 0
// whole degrees, 1 with minutes, 2 with seconds, 3 to 6 decimal degrees.
void DIMEN_ValueToString(short units, short showSymbol, double value, short format, short decimals, char* out,
                         short leadingZeros, short trailingZeros);
// The dimension's length `value` in `units` with its own decimals and zero
// flags, as DIMEN_ValueToString writes it, into `out` (DIMEN_TextRoom
// bytes). A regeneration that changed none of what the text is made from
// takes the text the dimension remembers instead of formatting it again.
void DIMEN_LengthValueText(DimenClass& d, short units, double value, char* out);
// Splits a typed text at its last "#": value "#" with the text before and
// after it, or the whole text as the value. Each output holds
// DIMEN_TextRoom bytes.
void DIMEN_ParseString(const char* text, char* value, char* prefix, char* suffix);
// The dimension's value in inches (degrees for angles); a driving
// dimension's typed value evaluated. Item 0 through `valueText`.
double DIMEN_GetDimensionValue(DimenClass* dim, TextClass** valueText, short halveDiameter);
// The name of a dimension kind into `out` (64 bytes); "Dimension" for kinds
// without one of their own.
const char* DIMEN_SubTypeToStr(unsigned char kind, char* out);
// The document's units changed: measuring dimensions take the new unit,
// driving ones keep their typed values; the new unit. The window is
// repainted once when a shown dimension changed.
short DIMEN_UnitsChange();
// After a document was read: the driving dimensions behind `after` typed in
// other units are shown in the document's units.
void DIMEN_AdjustFileUnits(EntData* after);

// What the dimensions ask of folders above them.
struct DimensionHooks {
    // The equation that drives a sketch dimension, into `out` (DIMEN_TextRoom
    // bytes): 1 when it has one. Empty: the dimension's own value text.
    short (*equationOf)(DimenClass* dim, char* out) = nullptr;
    // A sketch dimension's settings were restored by undo: its variable
    // takes the value, then every sketch follows it.
    // 1 when the variable took the value (DCM_UpdateVarFromDim).
    short (*updateVarFromDim)(DimenClass* dim) = nullptr;
    void (*updateAllSketches)(DimenClass* dim) = nullptr;
    // Names a section or detail view from its cutting line's label (the
    // drawing view's automatic name). Empty: no view is renamed.
    void (*autoNameView)(EntData* view, const char* label) = nullptr;
    // The model-to-view matrix of a drawing view's own view into `out`;
    // false when the entity is no drawing view. Empty: no dimension is seen
    // through a view.
    bool (*viewMatrixOf)(EntData* view, Matrix4* out) = nullptr;
    // The sketch surface a dimension belongs to, or null
    // (DCM_GetSketchSurface). Empty: no dimension is in a sketch.
    EntData* (*sketchSurfaceOf)(EntData* dim) = nullptr;
    // A new dimension constrains what it measures when the constraint
    // option is on (DCM_DistantConstraint). Empty: it constrains nothing.
    void (*distantConstraint)(EntData* dim, EntData* other) = nullptr;
};
DimensionHooks& DIMEN_Hooks();
