// The corner operations between two picked curves: the extension of lines
// and arcs to their corner, the sharp corner, the chamfer (by length, or by
// length and angle), the fillet arc with its trimming of the curves, the
// hand-over of links from a replaced curve to its surviving piece, and the
// three-curve fillet command. Each two-curve operation runs inside an undo
// command that its caller opened; it only adds actions to it. The fillet
// arc and the chamfer line come back outside the document: the caller
// inserts and records them.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class EntData;
class LineClass;

// Trim modes of the corner commands.
enum : unsigned char {
    CORNER_ArcOnly = 1,
    CORNER_TrimBoth = 3,
    CORNER_Sharp = 4,
};

// The upward calls of the corner operations.
struct CornerHooks {
    // Removes the constraints attached to the curve (with undo when
    // `withUndo`); the sketches fill it.
    short (*removeConstraints)(EntData* curve, short withUndo) = nullptr;
};
CornerHooks& CORNER_Hooks();
// The constraints of the curve removed with undo, when the sketches are there.
void DCM_RemoveConstraints(EntData* curve, short withUndo);

// Moves the nearer end of a line or arc onto a point beyond it (the start
// on a tie); other curves, and a point already on the curve, change nothing.
void ExtendOneCurve(CurveClass* curve, const Pt3D& point);
// The corner of the two curves nearest the corner pick: where they meet,
// else where their extensions meet, extending lines and arcs to it. 1 with
// the corner written, 0 when there is none.
short ExtendCurves(CurveClass* first, CurveClass* second, Pt3D cornerPick, Pt3D* corner);
// A piece keeps when the pick point lies inside it, else it is given up
// (marked deleted 1); the distance from the pick to the piece (0: none).
double CheckForCornerDelete(CurveClass* piece, const Pt3D& pick);
// The sharp corner: both curves cut at their corner, the picked parts kept.
// 1 when done, 0 when the curves have no corner (nothing changed).
short CornerTrim(CurveClass* first, CurveClass* second, Pt3D cornerPick, Pt3D* picks);
// Moves the links of each source curve to its kept piece; with a fillet
// arc, also gives the arc its own projection onto the surface the kept
// piece is projected onto. 1 when a kept piece and an arc were given.
short AdjustAssociativity(CurveClass* first, CurveClass* second, CurveClass* fillet, CurveClass* kept1,
                          CurveClass* kept2);
// Of the two pieces of one curve, gives up the one nearer the corner (the
// second on a tie).
void CheckForCornerTrim(CurveClass* a, CurveClass* b, const Pt3D& corner);
// The chamfer line at `length` from the corner on both curves, or with an
// angle (degrees, 0: none) at `length` on the first and the angle to it;
// trim mode 3 cuts the curves back to it. Drawn, not in the document; null
// when the curves have no corner.
LineClass* ChamferCurves(CurveClass* first, CurveClass* second, double length, double angle, Pt3D cornerPick,
                         Pt3D* picks, short trimMode);

// The fillet arc of the radius between the two curves, by trim mode: 1 the
// arc only, 3 the curves trimmed to it, 4 (or radius 0) the sharp corner
// with no arc. The arc starts at its tangent point on the first curve; it is
// drawn and not in the document. Null when there is none.
CurveClass* Fillet2Curves(CurveClass* first, CurveClass* second, double radius, Pt3D cornerPick, Pt3D* picks,
                          unsigned char trimMode);
// The arc from the kernel's curve fillet, else from the tangent circle of
// that radius; null after telling the user.
CurveClass* CreateFilletArc(CurveClass* first, CurveClass* second, Pt3D cornerPick, double radius, Pt3D* picks);
// 1 when the curves leave their common plane by more than 0.001 and both
// projections into it were made (written to the outputs, outside the
// document), else 0 with nothing made.
short CurvesOutOfPlane(CurveClass* first, CurveClass* second, CurveClass** firstOut, CurveClass** secondOut);
// Gives up a piece that holds the point inside it; the distance from the
// point to the piece (0: none).
double CheckForTrimDelete(CurveClass* piece, Pt3D point);

// The three-curve fillet command of the corner palette; returns when a new
// tool is chosen.
void Fillet3Curves();
// Its Option-key hook: no trimming while Option is held. Always 0.
short Fillet3NoTrim(short character);
// Its no-trim state and the Option-key state last acted on.
extern unsigned char noTrim;
extern long last3CurveTrim;
