// The ellipse and conic tool of the 2D tools palette (item 4): its option
// palette of seven constructions (four ellipses, three conic arcs), the
// previews that follow the pointer, the QuickBar forms that show and edit
// the last curve, and the Option-key copies of the curve last drawn.
#pragma once

#include "base/math/pt3d.h"

class ConicClass;
class CurveClass;
class EllipseClass;
class EVT_DAClass;
class PopUpClass;

// Options of the palette, in palette order.
enum : short {
    CONIC_OptionCenter = 0,
    CONIC_OptionDiag = 1,
    CONIC_OptionThreePoint = 2,
    CONIC_OptionMajor = 3,
    CONIC_OptionConic2 = 4,
    CONIC_OptionConic3 = 5,
    CONIC_OptionConic4 = 6,
};

// The ellipse forms the constructions make.
enum : unsigned char {
    ELLIPSE_KindDiag = 1,
    ELLIPSE_KindThreePoint = 2,
    ELLIPSE_KindMajor = 4,
    ELLIPSE_KindCenter = 6,
};

extern PopUpClass* conic_popup;

void CONIC_menu();
void CONIC_uio();

// The constructions; each returns when NewOption is set.
void ELLUIO_EllipseCenter();
void ELLUIO_EllipseDiag();
void ELLUIO_3pt();
void ELLUIO_3PtMajor();
void ELLUIO_conic3pt();

// Drag callbacks; all answer 1.
short UpdateCenter(EVT_DAClass* input, Pt3D cursor, short reason);
short UpdateOpposite(EVT_DAClass* input, Pt3D cursor, short reason);
short Update3PtCenter(EVT_DAClass* input, Pt3D cursor, short reason);
short Update3PtMajor(EVT_DAClass* input, Pt3D cursor, short reason);
short Update2PtConic(EVT_DAClass* input, Pt3D cursor, short reason);
short Update3PtConic(EVT_DAClass* input, Pt3D cursor, short reason);
short Update4PtConic(EVT_DAClass* input, Pt3D cursor, short reason);

// QuickBar loaders (null: the remembered values) and handlers.
void QBLoadEllipse(EllipseClass* ellipse);
void QBLoadConic(ConicClass* conic);
void QBEllipse(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBConic(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);

// Inserts a finished curve with one undo command: 1, or 0 for a null curve
// or one without defining points.
short AddCurve(CurveClass* curve);

// Option-key hooks of the copies of the last curve.
short CopyCurveOptions(short key);
short AbortCopy(short key);

// The tool's remembered values.
CurveClass* CONIC_PreviousCurve();
double CONIC_MajorRadius();
double CONIC_MinorRadius();
double CONIC_Rho();

// Registers the palette's builder with the palette start-up.
void CONIC_InstallHooks();
