// The trim tool: item 10 of the 2D tools palette. Its palette offers
// Simple Trim, Relimit Trim and Segment (a picked curve cut at the selected
// boundaries: the picked span removed, the picked side kept, or every piece
// kept), Divide (curves cut into equal parts), Corner Trim (the corner
// tool's sharp corner), Break Location and Join Curve. Each pick is one
// undo command. The curves may also be surfaces: a picked sheet is split by
// the boundaries and its pieces kept by the same three modes.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class CurveClass;
class EntData;
class PopUpClass;

// The items of the trim palette.
enum : short {
    TRIM_ItemSimple = 0,
    TRIM_ItemRelimit,
    TRIM_ItemSegment,
    TRIM_ItemDivide,
    TRIM_ItemCorner,
    TRIM_ItemBreak,
    TRIM_ItemJoin,
    TRIM_ItemCount,
};
// The boundary modes.
enum : short {
    TRIM_Trim = 0,
    TRIM_Relimit = 1,
    TRIM_Segment = 2,
};

// The module's state (one set for the whole run).
extern short trimOpt;
extern PopUpClass* trim_popup;
extern short undoInit;
extern short useCurrentColor;
extern short numDivides;
extern double gJoinTolerance;
extern short gJoinFlag;
extern long lastJoinID;

// The palette under item 10; the first build sets the join tolerance from
// the unit in force.
void TRIM_menu();
// The tool function of item 10: the palette's current item until NewOption.
void TRIM_uio();
// The loop of a boundary mode.
void TRIMObjectUIO(short mode);
// One pick: the curve or surface under it (null for none), the pick (on
// the curve) and every intersection with the selected boundaries, each
// with its parameter on the curve. In relimit mode a line may be extended
// (and an arc's end moved) meanwhile, inside the pick's undo command.
EntData* GetTrimInputs(Pt3D* pick, std::vector<Pt3D>& points, std::vector<double>& params);
// Every intersection of the curve with the selected boundaries, each with
// its parameter on the curve; in relimit mode a line is extended to reach
// them and an arc's nearer end moved onto the crossing closest to the pick.
void TRIM_GatherIntersections(CurveClass* curve, const Pt3D& pick, std::vector<Pt3D>& points,
                              std::vector<double>& params);
// Cuts the curve at the chosen intersections and keeps pieces by trimOpt;
// closes the pick's undo command.
void TrimCurve(CurveClass* curve, Pt3D pick, Pt3D* points, long count, double* params);
// The surface split by the other selected objects and its pieces kept by
// trimOpt, as one undo command.
void TRIM_Surface(EntData* surface, const Pt3D& pick);
// Whether the cut may go ahead with the entity's links (1 yes); with `ask`
// the user may be asked and, in segment mode, the links removed.
short CheckTrimLinks(EntData* ent, short ask, short mode);
// Hands the picked curve's links to its first kept piece.
void SwapLinks(EntData* from, EntData* to);
// Opens the pick's undo command once.
void InitTrimUndo();
// 1 when the model points fall within the pick box of each other on screen.
short PointInPickBox(const Pt3D& a, const Pt3D& b);
// The Option-key hooks of the three modes (always 0).
short TrimOptions(short character);
short RelimitOptions(short character);
short PenOptions(short character);

// Divide: the selected curves replaced by numDivides parts of equal length.
void TRIM_DivideUIO();
// Divides the selected curves in selection order as one undo command,
// draws the markers and deselects; the number of curves divided.
long TRIM_DivideSelection();
// Divides one curve into n parts inside the caller's undo command; the
// marker points are appended. 1 when the curve was divided.
short TRIM_DivideCurve(CurveClass* curve, short n, std::vector<Pt3D>* markers);
// The count typed: 1 or more sets it (truncated, at most 32767), less beeps.
void QBTrimModify(char (*fields)[255], const unsigned char* fieldTypes, unsigned char ignored, short storeOnly);

// Break Location and Join Curve.
void TRIM_BreakPtUIO();
// Breaks the curve at the point (a full circle or ellipse also at its
// start) as one undo command; 1 when it was broken.
short TRIM_BreakCurveAt(CurveClass* curve, const Pt3D& point);
void joinUIO();
short JoinOptions(short character);
void QBJoin(char (*fields)[255], const unsigned char* fieldTypes, unsigned char ignored, short storeOnly);
// Two curves into one new curve (not in the document): merged lines, a
// polyline, else the fitted join. 1 with the result.
short JoinTwoCurves(CurveClass* a, CurveClass* b, double tolerance, CurveClass** result);
// The same without the fitted join for two lines.
short RIB_JoinTwoCurves(CurveClass* a, CurveClass* b, double tolerance, CurveClass** result);
short MergeLines(CurveClass* a, CurveClass* b, CurveClass** result);
short joinPolylines(CurveClass* a, CurveClass* b, CurveClass** result);
// Moves the start (end 1) or the end of a curve onto the point, with undo;
// 0 for no curve, an end already there, or an end this kind cannot move.
short MoveEndPoint(CurveClass* curve, const Pt3D& point, long end, short beep);
short MoveDefPoint(EntData* ent, const Pt3D& point, long end);
// Joins the two picked curves' picked ends (b's moves onto a's) as one undo
// command; alert 5039 when neither can move an end.
void TRIM_ConnectTwo(CurveClass* a, const Pt3D& pickA, CurveClass* b, const Pt3D& pickB);
// Makes the nearly touching ends of the curves meet, as one undo command:
// ends 1e-14 to 0.005 apart, found through a grid of cells. The number of
// ends moved.
long TRIM_ConnectMany(const std::vector<EntData*>& objects);

// Registers the palette builder.
void TRIM_InstallHooks();
