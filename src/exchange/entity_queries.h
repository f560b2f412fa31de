// The second half of the exchange entity functions: polylines from point
// arrays, grid meshes, filled polygons and symbol definitions with their
// members; the pattern-scale, layer-pen and working-layer setters; and the
// queries through which a format writer reads colours, line types, texts,
// circles, arcs, ellipses, polygons and symbols back.
//
// Every function answers 0 done or -1 refused (a missing argument, nothing
// found, nothing made). Creation functions store the new entity in their
// last argument and never insert it into a list; queries take the entity
// last and fill the places they are given first.
#pragma once

#include "base/draw_records.h"
#include "base/math/pt3d.h"
#include "exchange/entity_creation.h"

class EntData;
class LineClass;
class MeshClass;
class PolyClass;
class SymbolClass;
class TextClass;
class CircleClass;
class EllipseClass;
class kxLineFont;

// ---- Creation and setting

// The polyline of the points: the same function as kx_PolyLine.
inline int kx_Line(const Pt3D* pts, long n, LineClass** out) { return kx_PolyLine(pts, n, out); }
// A grid mesh of m rows of n points, given row by row. Closed in the row
// direction (the last row joins the first) the array holds the first row
// once more after the m-th: (m + 1)·n points, else m·n; fewer are refused
// with -1 and nothing is read. Every facet has the normal of its own
// corners, and the closing facets keep the winding of the others. A grid
// with no cell (one row, or one column, left open) is a mesh of no facets.
int kx_Mesh(const Pt3D* pts, long count, long m, long n, short closedM, short closedN, MeshClass** out);
// A filled polygon of sub-kind 5 through the points (no frame, fill pattern 1).
int kx_ArbPoly(const Pt3D* pts, long count, PolyClass** out);
// A symbol definition at the base point on the symbol construction layer;
// without a name it is named by its type and id; names are cut to 79.
int kx_Symbol(const Pt3D& base, const char* name, SymbolClass** out);
// Makes the entity a member of the definition (owned by it).
int kx_SymbolAdd(SymbolClass* definition, EntData* entity);
int kx_ltscaleEntity(EntData* entity, float scale);
int kx_layerSetFont(unsigned short layer, const kxLineFont& pen);
int kx_layerSetFont(const char* name, const kxLineFont& pen);
int kx_layerWork(const char* name);

// ---- Queries

// The pen colour; without an entity black and -1.
int kx_colorEntity(const EntData* entity, RGB8* colour);
// The name of the entity's line pattern, cut to length - 1 characters.
int kx_ltypeEntity(const EntData* entity, char* name, short length);
// The id of the user layer of the name, 0xFFFF written when there is none
// (then -1); nothing written without a name or a place.
int kx_layerId(const char* name, unsigned short* id);
int kx_Text(Pt3D* position, const TextClass* text);
// The string cut to length - 1 characters and terminated; -1 for length 0.
int kx_strText(char* buffer, short length, const TextClass* text);
int kx_styleText(unsigned char* style, const TextClass* text);
int kx_angleText(float* angle, const TextClass* text);
int kx_Circle(Pt3D* centre, double* radius, const CircleClass* circle);
// Centre, radius and the stored start and end angles in degrees.
int kx_Arc(Pt3D* centre, double* radius, double* start, double* end, const CircleClass* circle);
// The ellipse in major-axis form: the ratio never exceeds 1 and the axis
// end lies at the end of the longer axis.
int kx_Ellipse(Pt3D* centre, Pt3D* axisEnd, double* ratio, double* start, double* end, EllipseClass* ellipse);
int kx_Symbol(Pt3D* base, char* name, short length, SymbolClass* symbol);
// The corners of a four-point polygon of sub-kind 5; for sub-kind 5 the
// count is written whatever it is, the corners only when it is 4.
int kx_ArbPoly(Pt3D* corners, long* count, PolyClass* polygon);
// The first symbol definition of the exchange list of the name.
int kx_FindSymbol(const char* name, SymbolClass** out, long handle);
