// What the four duplicate tools (linear, polar, cylindrical, spherical)
// share: the switch of the work plane to the axis chosen on the prompt line
// and its return on every way out, the placements of each pattern as one
// matrix per copy, the copy loop that makes every copy once from its source
// (so that no hidden intermediate copy is left in the document) and polls
// the abort key between places, and the angle forms of the dialogs (a total
// or one step).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class CPClass;
class SolidClass;

// ---------------------------------------------------------------- the work plane

// The work plane chosen for a duplicate, and the plane it replaced.
struct DupWorkPlane {
    // A copy of the plane that was current, to make current again; null when
    // nothing was changed.
    std::unique_ptr<CPClass> saved;
    // The two picked axis points of choice 5.
    Pt3D first, second;
    bool hasPoints = false;
    // The face picked for choice 1 (-1 none) and the pick's parameters.
    long faceId = -1;
    double u = 0, v = 0;
    DupWorkPlane();
    ~DupWorkPlane();
};

// Axis choices of the prompt line's pop-up (its value minus 1).
enum : int16_t {
    DUP_AxisCurrentPlane = 0,
    DUP_AxisSolidFace = 1,
    DUP_AxisTop = 2,   // normal +Z
    DUP_AxisFront = 3, // normal +Y
    DUP_AxisSide = 4,  // normal +X
    DUP_AxisTwoPoints = 5,
};

// Switches the work plane for the axis choice `type`: 1 a face of the first
// selected solid picked by the user, 2 to 4 a principal plane, 5 the line
// through two picked points; 0 (and any other value) changes nothing. False
// when the choice could not be completed (the two-point pick ended by another
// tool, or the face pick without a face): the plane is then current again
// and the caller ends without a dialog.
bool _ChangeWorkPlane(int16_t type, DupWorkPlane& plane);
// Makes the saved plane current again (when there is one) and forgets it.
void DUP_RestoreWorkPlane(DupWorkPlane& plane);

// The current work plane's normal and X axis (model Z and X without one).
Pt3D DUP_PlaneNormal();
Pt3D DUP_PlaneXAxis();
Pt3D DUP_PlaneYAxis();

// ---------------------------------------------------------------- placements

// One copy: the matrix that carries the sources onto it.
using DupPlaces = std::vector<Matrix4>;

// A translation by v (type 1, origin v).
Matrix4 DUP_Translation(const Pt3D& v);
// a then b, described as a general transform unless one of them is the
// identity.
Matrix4 DUP_Then(const Matrix4& a, const Matrix4& b);
// v scaled component-wise by k (the Pt3D product rescales instead).
Pt3D DUP_Mul(const Pt3D& v, double k);

struct PolarParams {
    unsigned copies = 2;         // per ring
    double stepAngle = 0;        // degrees
    double totalAngle = 360;     // degrees
    bool rotateCopies = true;
    Pt3D centre, reference{0, 0, 1};
    unsigned rings = 1;
    double spacing = 2;
    bool grid = false;
    Pt3D normal{0, 0, 1};  // the axis
    Pt3D xAxis{1, 0, 0};   // the work plane's X axis (the grid's ring offsets)
};
// The places of a polar duplicate, in ring and position order; the place of
// the sources themselves is not one of them (with the grid the centre copy
// is, and the sources are set aside).
DupPlaces DUP_PolarPlaces(const PolarParams& p);
// The number of copies of ring r of a polar grid.
unsigned DUP_PolarGridCount(double totalAngle, unsigned ring);

struct LinearParams {
    unsigned perRow = 5, rows = 3;
    Pt3D columnDir{1, 0, 0}, rowDir{0, 1, 0};  // unit
    double columnStep = 2, rowStep = 2;        // the row step signed
};
// The array frame of a linear duplicate from the dialog's column and row
// vectors and the work plane's normal.
LinearParams DUP_LinearFrame(unsigned perRow, unsigned rows, const Pt3D& deltaCol, const Pt3D& deltaRow,
                             const Pt3D& normal);
DupPlaces DUP_LinearPlaces(const LinearParams& p);

struct CylinParams {
    unsigned copies = 2, rings = 1;
    double stepAngle = 0, spacing = 2, turnAngle = 0;
    bool hexagon = false;
    Pt3D centre, normal{0, 0, 1};
};
DupPlaces DUP_CylinPlaces(const CylinParams& p);

struct SphereParams {
    unsigned vertical = 2, horizontal = 1;
    double verticalStep = 0, horizontalStep = 0;
    Pt3D centre, reference{0, 0, 1}, meridianAxis{0, 1, 0};
};
DupPlaces DUP_SpherePlaces(const SphereParams& p);

// ---------------------------------------------------------------- copying

// Copies every entity of `sources` once for each place, in place order
// (linked instances of solids and surfaces when `linked`): each copy is
// inserted, recorded as added, given its source's part data, selected in
// its source's stead and drawn. The abort key is polled between places; an
// abort undoes the open command (the caller still closes it). Must run
// inside an open undo command. XFORM_Done or XFORM_Failed; the copies made
// go to `made` when given.
short DUP_CopyToPlaces(const qozList& sources, const DupPlaces& places, short linked, qozList* made = nullptr);
// Sets every entity of the list aside undoably (owner byte 1: hidden).
void DUP_SetAside(const qozList& entities);
// The counts a feature pattern's 16-bit slots hold.
constexpr unsigned kDupMaxSlotCount = 32767;

// ---------------------------------------------------------------- angle forms

// An angle of a duplicate dialog: the total or one step, by the flag; kept
// within -360 to 360. A full turn (exactly 360 or -360) is divided by the
// copies, any other total by the copies - 1, in every form.
struct DupAngle {
    double angle = 360;
    short asTotal = 1;
    double Step(unsigned n) const;
    double Total(unsigned n) const;
    void SetStep(double v);
    void SetTotal(double v);
};
double DUP_ClampAngle(double degrees);
// The radio conversions of the angle field's text: a step shown as the
// total, a total as the step.
double DUP_StepToTotal(unsigned n, double step);
double DUP_TotalToStep(unsigned n, double total);
// A count typed into a field: the text parses as a whole number; a
// negative one counts by its absolute value unless `refuseNegative`.
bool DUP_ParseCount(const char* text, bool refuseNegative, unsigned* count);

// ---------------------------------------------------------------- the tool runs

// The start of a duplicate tool's run: the prompt's option area with the
// two operand buttons and, when `menu` is not 0, the axis pop-up at slot 2
// showing *axisChoice + 1 with its help; the entities to duplicate (asked
// for with `pickText` when nothing is selected; a click on the prompt line
// instead is taken over: an operand, or the axis choice), or in face mode
// the feature of the first selected solid; the instruction `instruction`;
// the transform queue rebuilt. False when the tool ends here (the prompt's
// items are then removed).
bool DUP_BeginTool(unsigned char menu, int16_t* axisChoice, unsigned help, unsigned pickText, unsigned instruction);
// The prompt's items removed (before the dialog runs).
void DUP_RemovePrompt();
// The end of every run, OK or Cancel: the selection tool again and the
// work plane that was current before.
void DUP_EndTool(DupWorkPlane& plane);
// Makes a duplicate as one undo command named by string `undoName`: in
// face mode a pattern solid of `subKind` that `fill` completes (through the
// dialog's exchange routine), else the copies of the transform queue at the
// places (the queue then set aside when `setAside`). Many copies are
// confirmed first (DUP_ConfirmCopies). XFORM_Done, XFORM_Declined (nothing
// made, no command), or XFORM_Failed with the command undone.
short DUP_Make(unsigned undoName, unsigned char subKind, const std::function<void(SolidClass&)>& fill,
               const DupPlaces& places, short linked, bool setAside = false);
// The copies a duplicate at `places` makes: of every entity of the
// transform queue at each place, or in face mode the feature's.
unsigned long long DUP_CopiesToMake(const DupPlaces& places);
// From this many copies on, a duplicate asks before it makes them.
constexpr unsigned long long kDupConfirmCopies = 10000;
// True when `copies` may be made: fewer than kDupConfirmCopies, or the
// user's yes to the question that tells the count.
bool DUP_ConfirmCopies(unsigned long long copies);
// An axis choice read back from the settings: 0 to 5, else 0.
int16_t DUP_CheckAxisChoice(int16_t choice);
