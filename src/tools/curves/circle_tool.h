// The circle and arc tools of the 2D tools palette (items 3 and 2): their
// option palettes, the circle methods (centre and point, two opposite
// points, three points, tangent to two curves), the arc methods (centre
// with start and end, three points, tangent at the start), the previews
// that follow the pointer, the tangent picks of the Option key, and the
// QuickBar forms that show and edit a circle.
#pragma once

#include "base/math/pt3d.h"

class CircleClass;
class CurveClass;
class EntData;
class EVT_DAClass;
class PopUpClass;

// Options of the circle and arc palettes.
enum : short {
    CIRCLE_OptionCenter = 0,
    CIRCLE_OptionOpposite = 1,
    CIRCLE_OptionThreePoint = 2,
    CIRCLE_OptionTangent = 3,
    ARC_OptionCenter = 0,
    ARC_OptionThreePoint = 1,
    ARC_OptionTangent = 2,
};

// The sub-kinds of CircleClass the tools make.
enum : unsigned char {
    CIRCLE_KindCenter = 2,
    CIRCLE_KindThreePoint = 3,
    CIRCLE_KindOpposite = 7,
    CIRCLE_KindThreePointArc = 8,
    CIRCLE_KindCenterArc = 9,
    CIRCLE_KindTangentArc = 10,
};

extern PopUpClass* cir_popup;
extern PopUpClass* arc_popup;

void CIRCLE_menu();
void ARC_menu();
void CIRCLE_uio();
void ARC_uio();

// The methods; each returns when NewOption is set.
void CIRUIO_circle2pt();
void CIRUIO_circleOpposite();
void CIRUIO_circle3pt(short doCircles);
void CIRUIO_arcCenter();
void CIRUIO_arcTangent();
void CIRUIO_circleTangent();

// Drag callbacks (1, or 0 when no preview could be made).
short UpdateCircle(EVT_DAClass* input, Pt3D point, short reason);
short Update3PtCircle(EVT_DAClass* input, Pt3D point, short reason);
short UpdateArcCenter(EVT_DAClass* input, Pt3D point, short reason);

CircleClass* SetNewCircle(EVT_DAClass* input);
void SetCircleNormal(CircleClass* circle, Pt3D* pts);
// Inserts a finished circle with one undo command: 1, or 0 for a null
// circle or one without definition points.
short AddCircle(CurveClass* curve);
// Waits for a click that snaps onto a curve: 0 when a new tool was chosen.
short GetOneCurve(EntData** curve, Pt3D* point);
// Commits the tangent circle on show and deletes the other candidates.
void DeleteTangentCircleData();
// Option hooks of the three-point tools and of the tangent circle.
short TangentOptions(short key);
short ChooseTangentCircleOptionCallback(short key);

// QuickBar loaders (null: the empty layout) and handlers.
void QBLoadCircleD(CircleClass* circle);
void QBLoadCircleOpposite(CircleClass* circle);
void QBLoad3PtCircle(CircleClass* circle);
void QBLoadArcCenter(CircleClass* circle, Pt3D* centre);
void QBLoadArcTangent(CircleClass* circle);
void QBLoadTangentDiameter(CircleClass* circle);
void QBCircleCenterOn(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBCircleOpposite(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBCircle3Pts(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBArcCenter(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBArcTangent(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBTangentDiameter(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
// The QuickBar of a selected circle, by its sub-kind.
void CIRUIO_Quickbar(EntData* circle);

// The tools' remembered values: the last committed circle, the default
// radius, the tangent circle's candidates.
CurveClass* CIRCLE_PreviousCurve();
double CIRCLE_DefaultRadius();
long CIRCLE_TangentCandidates();

// Registers the circle and arc palettes' builders with the palette start-up.
void CIRCLE_InstallHooks();
