// The conversions of curves, texts, polygons, dimensions and symbol
// instances: straight line pieces, one many-point line, splines, NURBS and
// Bezier splines, text outlines as lines, polygons or curves, the plain
// entities of a dimension and the members of a symbol. Each runs inside the
// undo command that its caller opened and returns the number of sources it
// converted; a source that gives nothing is never deleted.
#pragma once

#include "edit/convert_dialog.h"

class CurveClass;
class qozList;
class TextClass;

namespace convert {

// Mode 1 line pieces, mode 2 one many-point line per curve.
long _toLines(const ConvertSources& sources, short deleteSources, short mode);
// Mode 1 splines, mode 2 NURBS curves; the links move onto the result.
long _toSplines(const ConvertSources& sources, short deleteSources, short mode);
long _toBezierSpline(const ConvertSources& sources, short deleteSources, short mode);
long _toPolygons(const ConvertSources& sources, short deleteSources, short mode);
// Texts into outline curves; solids and surfaces into their edges,
// silhouettes and iso-lines (convert_solids).
long _toCurves(const ConvertSources& sources, short deleteSources, short mode);
long _dimToEntities(const ConvertSources& sources, short deleteSources, short mode);
long _toEntities(const ConvertSources& sources, short deleteSources, short mode);

} // namespace convert

// A new spline (mode 1) or kernel NURBS curve (otherwise) of the curve's
// shape, regenerated and in no list; null when it cannot be made.
CurveClass* MakeSpline(CurveClass* curve, short mode);

// A text's character outlines as polygons (mode 0) or lines (otherwise),
// appended to `out` when given, else to the document, recorded as added.
// The work is done on a copy of the text, so the text itself (its font
// above all) never changes. `toWorkLayer` puts the results on the work
// layer, else on the text's. The number of entities made goes to `made`
// when given; false only when memory ran out.
bool text_convert(TextClass* text, short mode, qozList* out, short toWorkLayer, long* made = nullptr);
// The text explosion's way in: lines on the text's own layer.
short CONVERT_TextExplode(EntData* text, qozList* out, short mode);
