// Legacy drawing texts and dimensions into entities: a text record gives a
// text per line, stepped down the record's Y axis by the line heights and
// aligned within the record's width; linear, radial and angular dimension
// records give dimensions of the matching kind with the record's settings.
#pragma once

#include "base/math/pt3d.h"

struct SarnixReadContext;
struct _textObj;
struct ldimen;
struct rdimen;
struct adimen;

// The texts of one text record, each given the record's attributes.
void SARNIX_ConvertText(SarnixReadContext& ctx, const _textObj& record, int depth);
// One dimension each, or nothing when the record's kind has none or its
// points define none.
void SARNIX_ConvertLinearDim(SarnixReadContext& ctx, const ldimen& record, int depth);
void SARNIX_ConvertRadialDim(SarnixReadContext& ctx, const rdimen& record, int depth);
void SARNIX_ConvertAngularDim(SarnixReadContext& ctx, const adimen& record, int depth);

// v in its own direction at the given length (a negative length turns it
// over); a vector shorter than 1e-14 has no direction and stays as it is.
Pt3D SARNIX_Rescaled(const Pt3D& v, double length);
