// What the profile tools share inside this folder: the picks they make, the
// notes they show, points, the insertion of a new solid and the undo
// records of a commit.
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"
#include "commands/quickbar.h"

class EntData;
class SolidClass;
class qozList;
struct SelectStruct;

namespace profiletools {

// Undo actions: an entity recorded as new (removed on undo), one of its
// flags, a solid's parameters and points.
constexpr short kUndoNew = 3, kUndoOneFlag = 5, kUndoSolidData = 6;
// The one-flag kind that hides the parent below its feature.
constexpr short kParentHidden = 2;
// Drawing modes: erase, draw, erase in the background colour.
constexpr short kErase = 0, kDraw = 1, kEraseBackground = 4;
// Deleted by the program, not by the user.
constexpr unsigned char kDeletedBySystem = 2;
// Owner kind of a derived entity.
constexpr unsigned char kDerived = 1;
// The cursors of point input and of picking.
constexpr short kPointCursor = 87, kPickCursor = 38;
// The new option an automatic extrusion raises so that the running tool
// adopts the solid it made.
constexpr short kAutoExtruded = 66;

void instruct(unsigned text);
// A note (one button) and an OK/Cancel question (true for OK).
void note(unsigned text, unsigned title);
bool ask(const char* text, unsigned title);
void deselectAll();
bool live(const EntData* e);

// Pick requests built on the last request: curves of every kind (points
// with `points`), groups, polygons; solids and surfaces picked by face.
SelectStruct curvesRequest(bool points, bool groups);
SelectStruct bodiesRequest(bool solids, bool surfaces, bool byFace, bool byEdge);
// Runs the pick; false when nothing was picked or another tool chosen.
bool pick(SelectStruct req, short minCount, short maxCount);
// The selected entities in pick order (each once, deleted ones left out).
std::vector<EntData*> selected();
// The first part id of selection record i, 0 without one.
long firstPartOf(long record);

// A profile picked (texts allowed) and linked to what was picked, which
// `picked` receives; false without one.
bool pickProfile(short askNonPlanar, EntData** profile, long* faceId, qozList& picked);

// Up to `count` model points (the cursor of point input meanwhile); how
// many were given (0 when another tool was chosen).
long getPoints(long count, Pt3D* points);

// A new solid of the sub-type with the construction plane's X axis as its
// first axis vector.
SolidClass* newSolid(unsigned char subType);
// A new solid that failed: its links gone, marked deleted by the program.
void dropSolid(EntData* solid);
// The undo command of a new solid: opened with the name (a strings number,
// redo flag), the entities recorded as new, closed.
void recordNew(unsigned undoName, short redo, const std::vector<EntData*>& created);

double length(const Pt3D& v);
Pt3D unit(const Pt3D& v);
Pt3D scaled(const Pt3D& v, double s);
double dot(const Pt3D& a, const Pt3D& b);

// The bar: labels (strings numbers), values and kinds of n fields; one
// field; the five fields of a vector's components, its length and one
// value more (the components and the length are remembered).
void loadBar(unsigned char n, const unsigned* labels, const double* values, const unsigned char* kinds);
void loadOneField(unsigned label, unsigned char kind, double value);
void loadVectorBar(const unsigned* labels, const unsigned char* kinds, const Pt3D& vector, double last);
void readFields(char (*texts)[kQBarTextSize], unsigned char n, double* out);
void beep();

bool isText(const EntData* e);
bool isSketch(const EntData* e);
// What the tool made of a profile and records as new with its solid: the
// profile, unless it is a text or a sketch (the user's own, left as it is).
std::vector<EntData*> builtProfile(EntData* profile);

} // namespace profiletools

namespace profiletools {

// A new solid made on `base` (a feature): inserted and rebuilt (rebuilt
// first and inserted after with `regenFirst`). Rebuilt: one undo command
// (the name, redo flag) takes the base's pen and layer over, records the
// base's hidden state, the entities of `alsoNew` and the solid as new.
// Not rebuilt: the solid's links are gone and it is marked deleted.
bool commitOnBase(EntData* base, SolidClass* solid, unsigned undoName, short redo,
                  const std::vector<EntData*>& alsoNew, bool regenFirst = false);
// The same for a solid of its own (no base): inserted, rebuilt, recorded.
bool commitNew(SolidClass* solid, unsigned undoName, short redo, const std::vector<EntData*>& alsoNew,
               bool regenFirst = false);

} // namespace profiletools
