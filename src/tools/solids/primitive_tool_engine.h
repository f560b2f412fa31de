// What the primitive creation tools share: the tool loop with its three
// method buttons on the prompt line, the QuickBar layouts, point gathering,
// the commit of a picked primitive, the course of a typed one, and the
// work-plane conversions.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "base/math/pt3d.h"
#include "commands/quickbar.h"

class SolidClass;

namespace primtools {

constexpr double kTiny = 1e-6;
// The title of the tools' alerts.
constexpr unsigned kAlertTitle = 2388;

// One field of a QuickBar layout: its label (a strings number) and type.
struct BarField {
    unsigned label;
    unsigned char type;
};
// A layout: its fields and the field made current when it is loaded (-1
// none).
struct BarLayout {
    unsigned char count;
    BarField fields[kQBarFields];
    short current;
};

// The point fields and the vector fields.
inline constexpr BarField kPointX{134, QBAR_PointX}, kPointY{135, QBAR_PointY}, kPointZ{136, QBAR_PointZ};
inline constexpr BarField kVectorX{150, QBAR_VectorX}, kVectorY{151, QBAR_VectorY}, kVectorZ{152, QBAR_VectorZ};

// Loads the layout with its values (model units); `current` makes its
// current field current first.
void loadBar(const BarLayout& layout, const double* values, bool current);
// The first n fields read as numbers ("%lf"; a text that is no number
// reads 0).
void readFields(char (*texts)[kQBarTextSize], unsigned char n, double* out);
void alert(unsigned message, unsigned title = kAlertTitle);

// The work plane's origin, axes and conversions (the world's without one).
Pt3D planeLoc();
Pt3D planeX();
Pt3D planeY();
Pt3D planeNormal();
Pt3D toLocal(const Pt3D& model);
Pt3D toModel(const Pt3D& local);
Pt3D toLocalVec(const Pt3D& model);
Pt3D toModelVec(const Pt3D& local);
void putPoint(double* values, const Pt3D& p);
Pt3D pointAt(const double* values);

// The first run's metric start: when the tool's flag is still set it is
// cleared, and on a millimetre or centimetre document every length given
// becomes 10 mm.
void firstUse(bool& first, std::initializer_list<double*> lengths);
// The remembered method, a stored value outside 0 to 2 read as the
// factory method (and kept so).
uint8_t methodOf(uint8_t& stored, uint8_t factory);

// The instruction on the prompt line.
void instruct(unsigned text);
// The current drawing view painted afresh.
void repaintView();
// One or two model points (Return or a double-click ends early): how many
// were given.
long getPoints(long count, Pt3D* points);
// The box pick with the tool's prefix text; false when another tool or
// option was chosen, or (unless `flatBase`) when the base has no extent
// along one of its sides, which is reported as for typed values.
bool getBox(unsigned prefix, Pt3D* points, double* height, Pt3D* axes, bool flatBase = false);
// Whether the rectangle from `corner` to `opposite` has no extent along the
// unit axis x or y; the side that has none is reported (alert 3356 or 3357).
bool flatRectangle(const Pt3D& corner, const Pt3D& opposite, const Pt3D& x, const Pt3D& y);
// After a one-point build: the solid takes the axes of the face its point
// was snapped to, and is rebuilt.
void orientOnFace(SolidClass* solid);

// A picked primitive: without a kernel body it is deleted (false; with
// `dropBar` the QuickBar lets its object go); otherwise it is inserted and
// drawn, `show` reloads the bar with its values, the bar holds it, and one
// undo command (the name) records it.
bool commitPicked(SolidClass* solid, unsigned undoName, const std::function<void(SolidClass&)>& show,
                  bool dropBar = false);

// The primitive the bar holds, when it is live (null otherwise).
SolidClass* heldSolid();
// A typed primitive: the held one is erased and its state recorded under
// `modifyName`; without one `make` gives a new primitive, inserted and
// recorded under `createName`. `write` puts the values in, then it is
// rebuilt: drawn on success (the solid is answered), else the command is
// undone (null). Only a held solid is changed. `eraseMode` is the drawing
// mode that takes the held one off the screen (4: drawn over in the
// background colour; 0: its screen area erased).
SolidClass* applyTyped(unsigned modifyName, unsigned createName, SolidClass* (*make)(),
                       const std::function<void(SolidClass&)>& write, short eraseMode = 4);

// A typed box: the corner P0 (fields 0 to 2), the far corner P2 = P0 + the
// vector (fields 3 to 5), and P1, P2 dropped onto the plane through P0
// parallel to the work plane; `w` the vector P2 - P0 in work-plane
// directions.
struct Diagonal {
    Pt3D p0, p1, p2, w;
};
Diagonal diagonalOf(const double* fields);
// The checks of a box given by its components: the first of W's X, Y and Z
// below 1e-6 answers its message (3356, 3357, `zMessage`) and field (3, 4,
// 5); 0 when all three are fine.
unsigned componentCheck(const Diagonal& d, unsigned zMessage, short* field);
// A refused box: the fields reloaded as read, the field made current (-1
// none), then the alert.
void refuse(const BarLayout& layout, const double* values, unsigned message, short field);

// The tool loop: the three method buttons (pictures and help texts), the
// remembered method and its factory value; `enter` sets the method's
// QuickBar up, `pick` makes one turn of its pick loop.
struct ToolLoop {
    short pictures[3];
    unsigned help[3];
    uint8_t* method;
    uint8_t factory;
    void (*enter)(uint8_t method);
    void (*pick)(uint8_t method);
};
void runTool(const ToolLoop& tool);

} // namespace primtools
