// How a dimension's value and tolerance texts are composed as a drafter
// writes them: decimals, angles, fractions inline or stacked, feet and
// inches, plus-minus, deviations and limits.
#pragma once

class DimenClass;

// Room of each of the three fraction texts.
inline constexpr int DIMEN_FractionRoom = 64;

// The value text (slot 0; with stacked fractions slots 3 and 4 too); 0 when
// slot 0 cannot be made.
short AssignDimenText(DimenClass& dim);
// The whole part, numerator and denominator of `value` (inches) in the
// unit with the denominator index (0 to 7: 1 to 128); feet and inches keep
// the value in inches and write the whole part as feet and inches.
void CalcFractionString(double value, short units, short index, char* whole, char* numerator, char* denominator,
                        bool feetAndInches);
// A length in the dimension's display units, decimals and zero flags; 1.
short DIMEN_GetStrFromValue(DimenClass* dim, double value, char* out);
