// The polygon tools' model side: inserting a finished polygon (as one
// polygon or, with the lines option, as its outline's lines), keeping the
// lines of an edited polygon up to date, and the QuickBar layouts and
// callbacks that make or change regular polygons, stars and rectangles by
// typed values.
#pragma once

#include "entities/curves/polygon.h"

// Tool defaults (document lengths).
struct PolyToolDefaults {
    short type = 8;  // sub-kind a typed entry makes without a target: 7, 8 or 13
    short sides = 6;
    double radius = 5.0;
    double radiusBig = 5.0, radiusSmall = 5.0;
    double length = 3.0, width = 3.0;
    short linesMode = 1;  // 1: finished polygons become separate lines
};
PolyToolDefaults& POLY_ToolDefaults();

// The last polygon made, the target of typed entries; null for none.
PolyClass* POLY_PreviousPoly();
void POLY_SetPreviousPoly(PolyClass* polygon);

// Inserts the polygon as one undo command; with the lines option its
// outline's lines go into the document (selected) and the polygon itself is
// deleted, leaving nothing behind in the entity list. 1, or 0 for a missing
// polygon or one without points.
short AddPoly(PolyClass* polygon);
// With the lines option: replaces the lines of the last polygon by those of
// its current outline, through undo.
void ModifyPoly(PolyClass* polygon);
void DeSelectLines();

// QuickBar loaders (null: the tool's defaults at the plane's origin).
void QBLoadPolySides(PolyClass* polygon);
void QBLoadPolyStar(PolyClass* polygon);
void QBLoadPoly2Pt(PolyClass* polygon);
void QBLoadPolyArb(const Pt3D* point);
// QuickBar callbacks: a field that does not parse is refused with a beep
// and the bar keeps its values; `live` updates change nothing.
void QBPolySides(char fields[][255], const unsigned char* types, unsigned char count, short live);
void QBPolyStar(char fields[][255], const unsigned char* types, unsigned char count, short live);
void QBPoly2Pt(char fields[][255], const unsigned char* types, unsigned char count, short live);
// The typed point of the arbitrary-points tool: while an input runs it
// replaces the last placed point (the preview follows); else only the
// QuickBar shows it.
void QBPolyArb(char fields[][255], const unsigned char* types, unsigned char count, short live);

// The Option-key hook of the polygon tools: while Option is held each click
// places a copy of the last polygon by its first definition point, each one
// undo command that becomes the last polygon; the release ends it. 1.
short CopyPolyOptions(short key);
// The rectangle tool's prompt line: the four method pictures (the current
// one LastPolygonSelect) and the lines option.
void PolygonPrompts(short method);

// The polygon palette (rectangle, inscribed and circumscribed polygon,
// star, arbitrary points, from curves) and the tool that runs its item.
void POLY_menu();
void POLY_uio();
// Rectangle method 0 to 3: centre and corner, two corners, rotated by
// centre, rotated by corner; kept with the last-used tool options, as the
// lines option is.
extern unsigned char LastPolygonSelect;
// Registers the palette's builder and binds the remembered choices.
void POLY_InstallHooks();
