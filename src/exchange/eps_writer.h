// The EPS export (file type 12): the current drawing view repainted into an
// Encapsulated PostScript file. PS_Save opens the output, writes the header
// and the prolog, raises the PostScript-output flags of `globals` and
// repaints the view; while they are up the display hands its polylines,
// circles, filled polygons, texts and shaded triangles to the primitives
// below, which do nothing while no export runs.
//
// Page coordinates are window pixels measured from the drawing's lower left
// corner in view coordinates, y up, so that the drawing lies inside the
// BoundingBox, which is its extents with a tenth more on each side.
#pragma once

#include "base/draw_records.h"
#include "base/file_name_spec.h"
#include "base/math/dpt3d.h"
#include "base/math/pt3d.h"

#include <cstdio>
#include <string>

class TextClass;

// Writes the EPS file; 1 when written and closed, 0 when the file could not
// be made or written. The drawing view is restored (Change(1)) either way.
short PS_Save(const FileNameSpec& spec);

// The pattern prolog: the pattern-fill procedures and the 40 patterns.
void ps_fill_header(std::string& out);
// The prolog that gives the Times, Helvetica and Courier fonts the
// ISO Latin-1 encoding, as the texts are written in it.
void ps_latin1_header(std::string& out);

// The primitives; each writes nothing while no export runs.
void PS_Draw(long count, Pt3D* pts);
void PS_Circle(const Pt3D& centre, double radius, double startAngle, double endAngle);
void PS_DrawPoly(const RGB8& colour, short fill, long count, DPt3D* pts);
void PS_DrawTriangle(const RGB8& colour, float x1, float y1, float x2, float y2, float x3, float y3);
void PS_DrawTriangle(const RGB8& colour, double x1, double y1, double x2, double y2, double x3, double y3);
void PS_SetFont(const char* name, short size, short style);
void PS_DrawText(const RGB8& colour, short x, short y, const char* text);
// The text module's slot: the text in its own colour.
void PS_DrawEntityText(TextClass* text, short h, short v, const char* s);

// The PostScript name a family and style bits (1 bold, 2 italic) select,
// before any re-encoding.
const char* PS_FontName(const char* family, short style);
// Program text (Mac Roman) as the body of a PostScript string in ISO
// Latin-1: parentheses and backslashes escaped, bytes outside printable
// ASCII as octal escapes, "?" for what Latin-1 lacks.
std::string PS_Latin1String(const char* macRoman);
// True while an export is under way.
bool PS_Active();
