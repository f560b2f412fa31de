// The point tool: points clicked or typed, points spread evenly along
// picked curves (kept with their curve through a hidden container), and
// layer-button points; its palette, its prompt-line modes, the Option-key
// choice of the point symbol and the QuickBar forms of points.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class PopUpClass;
class qozList;

// The point tool's modes, as chosen on the prompt line.
enum : unsigned char {
    POINT_ModeXYZ = 0,
    POINT_ModeAlongCurve = 1,
    POINT_ModeOnSurface = 2,
    POINT_ModeButton = 3,
};

extern PopUpClass* point_popup;
// The running mode, kept with the last-used tool options.
extern unsigned char LastPointSelect;

void POINT_menu();
void POINT_uio();
void POINT_dopoint();

// Makes count points evenly along each curve, each set under a hidden
// container linked to its curve, as one undo command (undoName, or the
// tool's name when null). False when nothing was made.
bool MakePtsOnCrv(qozList& curves, short count, const char* undoName);

// Option-key hook: the point-symbol dialog for points made afterwards.
short PointSymbolDefault(short key);

// QuickBar: the three coordinates of p; the form of a selected point; the
// handlers of typed coordinates and of the count along curves.
void QB_LoadPoint(Pt3D p);
void POINT_Quickbar(EntData* point);
void point_QBCreate(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBPointsAlongCurve(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);

// The number of points along a curve (1 to 255).
short POINT_CountAlongCurve();

// Registers the palette's builder with the palette start-up.
void POINT_InstallHooks();

// What the point tool asks of the folders above it: the QuickBar handler of
// the "HOT Button" mode's typed coordinates (empty: typed points).
using PointQuickbarHandler = void (*)(char (*)[255], const unsigned char*, unsigned char, short);
struct PointToolHooks {
    PointQuickbarHandler hotButtonQuickbar = nullptr;
};
PointToolHooks& POINT_ToolHooks();
