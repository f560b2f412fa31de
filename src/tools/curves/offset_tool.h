// The curve utilities tool of the 2D tools palette (item 11): its option
// palette (offset, extrude, revolve, project, explode) and the offset
// method, by a distance or through a point, of single curves or of a
// connected chain as a whole, with the QuickBar showing and taking the
// distance.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class EVT_DAClass;
class PopUpClass;
class qozList;

// Items of the palette; item 8 (fitting by Bezier splines) has no button.
enum : short {
    OFFSET_ItemOffset = 0,
    OFFSET_ItemExtrude = 1,
    OFFSET_ItemRevolve = 2,
    OFFSET_ItemProject = 3,
    OFFSET_ItemExplode = 4,
    OFFSET_ItemFitBezier = 8,
};

extern PopUpClass* off_popup;
// The prompt-line choice used last: 0 by distance, 1 through a point.
extern unsigned char LastOffsetSelect;

void OFFSET_menu();
void OFFSET_uio();
void OffsetUIO();
void doOffsetValue();

// Makes the offsets of the curves towards `side` (by the tool's distance,
// or through `side`), inserts, selects and records them; the caller opens
// and closes the undo command. The number of curves made.
long OffsetCurveList(qozList* curves, Pt3D side, short byDistance, EntData* picked, long partId);
// The smallest distance from the point to the curves (fallback when none),
// with the nearest foot point.
double GetOffsetToPoint(qozList* curves, Pt3D& point, double fallback, Pt3D* foot);

void QBOffsetLoad(EntData* curve, Pt3D point);
void QBOffset(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
short UpdateOffset(EVT_DAClass* input, Pt3D point, short reason);
short OffsetValOptions(short key);
short OffsetPtOptions(short key);

// The tool's distance and gap mode.
double OFFSET_Distance();
short OFFSET_ExtendOption();

// The start-up of the metric defaults that the extrusion shares.
double OFFSET_MetricDefault();

void OFFSET_InstallHooks();
