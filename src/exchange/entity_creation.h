// The entity-creation functions through which the format readers build
// document entities without knowing the classes' constructors: a reader
// collects new entities in an exchange list named by an opaque handle and
// hands the whole list to the active document at the end.
//
// Statuses: 0 done, -1 refused or failed (nothing created), 1 a missing or
// unknown handle or entity. A handle is a key into a table of live exchange
// lists, so a stale or made-up handle is answered with 1, never followed.
#pragma once

#include "base/draw_records.h"
#include "base/math/pt3d.h"

class EntData;
class LineClass;
class PointClass;
class BSplClass;
class TextClass;
class CircleClass;
class EllipseClass;
class MeshClass;
class ViewClass;
class GroupClass;
class SymbolClass;
class LightClass;

// ---- Exchange lists
int kx_createEntityList(long* handle);
// Appends the entity; an untyped entity is refused with -1 and stays with
// its caller.
int kx_addEntity(long handle, EntData* entity);
// Deletes the entities still in the list, then the list.
int kx_destroyEntityList(long handle);
// Moves every entity of the list into the active document: views into the
// view list (limits of the current window, homed), everything else onto
// the end of `thelist`. With `markOwned`, an entity whose scratch word holds
// both an owner and an object number becomes owned (owner kind 1); the
// scratch word is cleared. 0, -1 without a document list, 1 for a null or
// unknown handle.
int kx_addToCurWindow(long* handle, short showProgress, short markOwned);
// The first symbol definition of the list named `name` (80 characters
// compared), or null.
SymbolClass* kx_FindBlock(const char* name, long handle);
// The number of entities in the list, -1 for an unknown handle.
long kx_entityCount(long handle);

// ---- Constructors: the new entity goes into the last argument.
int kx_Line(const Pt3D& a, const Pt3D& b, LineClass** out);
int kx_PolyLine(const Pt3D* pts, long n, LineClass** out);
int kx_Point(const Pt3D& p, PointClass** out);
int kx_BSpline(unsigned char kind, const Pt3D* pts, long n, BSplClass** out);
// A failed regeneration deletes the spline and leaves *out null.
int kx_VectorSpline(const Pt3D* pts, long n, BSplClass** out);
int kx_Text(const Pt3D& at, TextClass** out);
// Radius strictly between 1e-14 and 1e16 (both forms of circle and arc).
int kx_Circle(const Pt3D& c, double r, CircleClass** out);
int kx_Arc(const Pt3D& c, double r, double a0, double a1, CircleClass** out);
int kx_Arc(unsigned char kind, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& p4, const Pt3D& p5,
           CircleClass** out);
int kx_Ellipse(short arc, const Pt3D& p1, const Pt3D& p2, double start, double end, const Pt3D& xAxis,
               Pt3D yAxis, EllipseClass** out);
int kx_Mesh(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& p4, MeshClass** out);
// kx_ConstructionLine lives with the construction-line dialog
// (entities/curves/construction_line_dialog.h).
// A light of the kind at `at` aimed at `target`, its colour from fractions
// of full strength (each cut to 0..1); -1 without an out pointer.
int kx_Light(const Pt3D& at, const Pt3D& target, unsigned char kind, double r, double g, double b,
             double intensity, LightClass** out);
int kx_View(const char* name, const Pt3D& eye, const Pt3D& target, const Pt3D& up, ViewClass** out);
int kx_Group(const char* name, GroupClass** out);
int kx_SymbolInstance(const char* name, const Pt3D& at, const Pt3D& scale, double angle, SymbolClass** out,
                      long handle);

// ---- Setters and readers
int kx_Line(const Pt3D& a, const Pt3D& b, LineClass* line);
int kx_Line(Pt3D* a, Pt3D* b, LineClass* line);
int kx_PolyLine(const Pt3D* pts, long n, LineClass* line);
int kx_Text(const Pt3D& at, TextClass* text);
// At most 254 characters kept.
int kx_strText(const char* s, TextClass* text);
int kx_styleText(unsigned char style, TextClass* text);
int kx_heightText(float h, TextClass* text);
int kx_heightText(double h, TextClass* text);
int kx_heightText(float* out, const TextClass* text);
int kx_angleText(float a, TextClass* text);
int kx_angleText(double a, TextClass* text);
int kx_colorEntity(EntData* e, const RGB8& c);
// The line style of that exact name, else the first whose name begins with
// it; style 0 and -1 when there is none.
int kx_ltypeEntity(EntData* e, const char* name);
int kx_ltwidthEntity(EntData* e, float w);
int kx_ltwidthEntity(EntData* e, double w);
int kx_nameEntity(EntData* e, const char* name);
int kx_Lock(EntData* e, short on);
int kx_Lock(EntData* e, short* out);
int kx_ShowPoints(EntData* e, short on);
int kx_ShowPoints(EntData* e, short* out);
int kx_layerId(const char* name, short* id);
int kx_layerId(EntData* e, short id);
int kx_layerEntity(EntData* e, const char* name, short create);
// Member of the group through a group link; owner kind 1.
int kx_GroupAdd(EntData* member, GroupClass* group);
int kx_layerDisplay(const char* name, short visible);
int kx_layerCreate(const char* name, short visible, short locked, unsigned char colour);
