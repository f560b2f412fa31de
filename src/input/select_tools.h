// What tools do with the selection besides picking: chain selection, the
// expansions that rewrite the selection table into the form a tool needs
// (one record per part id, the display curves of picked edges, the member
// curves of groups), the questions tools ask before they start, and the end
// markers that show selected objects while the "SelectMode" preference is off.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class qozList;

// Ends closer than this (model units, strictly) continue a chain.
inline constexpr double ENTSEL_ChainTolerance = 1e-6;

// One record per part id: every part id after the first of a record that
// existed at the start becomes a record of its own (same object and kind);
// the record it came from keeps all its ids. 1; 0 when the table could not
// grow to hold them (the records made so far stay).
short ENTSEL_ExpandPIdSelects();
// The first curve of `curves` that draws edge `edgeId`: appended as a new
// record (append non-zero) or put in place of the object of record `index`,
// as a segment pick (kind 2, part id 0). 1 when found; 0 (table unchanged)
// when no curve carries the id or the table cannot grow.
short ExpandCurveList(qozList* curves, long append, long index, long edgeId);
// Records of picked edges of solids (family 4) or free-form surfaces (15),
// or of groups (22), become records of curves: the display curves of the
// edges, the member curves of the groups. 1.
short ENTSel_ExpandEdgeSelects(short ignored, short family);

// Whether the selection consists of curves (and, with allowText, texts)
// only: true when at least one object is selected and every selected object
// qualifies; the qualifying objects are then appended to `list` (when given)
// in document order. Nothing is appended when the answer is false.
bool ENTSEL_CurvesArePreselected(short allowText, qozList* list);
// True when something is selected; otherwise beeps, shows `message` in a note
// and hands back to the selection tool.
bool ENTSel_PreSelectsExist(const char* message);
// Redraws (mode 5) the object of every record that passes CheckFlags.
void ENTSEL_RedrawSelects();

// The end markers of one object in the current view. Modes: 0 erase, 1
// paint, 2, -2, 10 and -10 invert; any other value draws nothing.
void ENTSEL_DrawEnds(EntData* ent, short mode);
// One marker: a 5 x 5 pixel square about the point's window position, drawn
// only strictly inside the current view's window limits.
void DoOnePoint(Pt3D point, short mode);

// What the selection tools ask of folders above this one; their owners
// install the slots at start-up. Empty: no display curves, picture display
// mode 0, and no palette to hand back to.
struct SelectToolHooks {
    // The display curves of a solid (type 4) or free-form surface (15):
    // list 0 or 1 (edge curves; boundary and edge curves of a surface); null
    // when it has none.
    qozList* (*displayCurves)(EntData* ent, short which) = nullptr;
    // The display mode of a picture (1: drawn in its frame of two corners).
    short (*pictureDisplayMode)(EntData* picture) = nullptr;
    // Makes the selection tool the current tool (MENU_SetArrowTool).
    void (*setArrowTool)() = nullptr;
};
SelectToolHooks& ENTSEL_ToolHooks();

// Installs the hook slots that name the functions of the selection tools
// and of the Shift extension (the end markers).
void ENTSEL_InstallToolHooks();
