// The drawing view tools (palette 150) and the editing of drawing views in
// place: the palette and its tool function, the standard, auxiliary,
// section and detail view tools with their numeric entry bar, placing new
// views, "Regen Views"; clicks that activate, switch, drag and copy views,
// the view's context menu and its commands, the pick of a view for a tool,
// and pasting the clipboard into the view being edited.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class AuxViewClass;
class EntListClass;

// ---- The palette and its tools (auxview_tools.cpp) ----

void AUXVIEW_menu();
void AUXVIEW_ForgetMenu();
// The tool function of palette 150: runs the current item's tool until a
// new tool is chosen.
void AUXVIEW_uio();
void AUXVIEW_NewView();
void AUXVIEW_AuxView();
void AUXVIEW_SectionView(short kind);
void AUXVIEW_DetailView();
void AuxViewManuallyRegenUIO();

// The label of the next view, and its buffer's size (79 characters).
inline constexpr unsigned AUXVIEW_LabelSize = 80;
const char* AUXVIEW_SectionStr();
void AUXVIEW_SetSectionStrText(const char* label);
// The label after the highest one the document's view marks carry: A to Z,
// then AA, AB, ... (each mark's whole label counts, in that order; labels
// that are not letters do not count).
void SetSectionStr();
// The label that follows `label` in that sequence ("" gives "A").
void AUXVIEW_NextLabel(const char* label, char* out, unsigned size);
// Enlargement of the next detail view.
double& AUXVIEW_DetailScale();
// The view the running tool made last; cleared when a tool starts.
AuxViewClass*& AUXVIEW_LastView();
// The cutting-line kind of the section tool (0 vertical, 1 horizontal,
// 2 through two points), kept with the last-used tool options.
uint8_t& AUXVIEW_LastSectionSelect();
// Set while the section tool asks for its cutting line.
short AUXVIEW_CustomToolRuns();

// The numeric entry bar.
void QBLoadDimension();
void QBLoadAuxView();
void QBLoadDetail();
void QBSection(char (*texts)[255], const unsigned char* types, unsigned char count, short live);
void QBAuxView(char (*texts)[255], const unsigned char* types, unsigned char count, short live);
void QBDetailScale(char (*texts)[255], const unsigned char* types, unsigned char count, short live);

// A standard view framed by two sheet corners, listed, with its own undo
// command.
AuxViewClass* AUXVIEW_MakeStandardView(const Pt3D& a, const Pt3D& b);
// The section view of a standard parent for a cutting line (pts[0], and
// pts[1] for the two-point kind, which the other kinds fill in), linked to
// its parent, not yet in the document.
AuxViewClass* AUXVIEW_MakeSection(AuxViewClass* parent, short kind, Pt3D* pts);

// Placing: the direction an auxiliary view may move in (the parent's view
// coordinates; exactly (1,0,0) locks to vertical moves, (0,1,0) to
// horizontal ones), the constraint of a mouse point, and the placing loop.
Pt3D GetPositionVector(AuxViewClass* parent, const Pt3D* foldPts);
// The two-point section's placing direction, kept off the two lock codes.
Pt3D AUXVIEW_SectionDirection(AuxViewClass* parent, const Pt3D& p0, const Pt3D& p1);
void LockPt(const Pt3D& dir, short anchorX, short anchorY, short prevX, short prevY, short* x, short* y);
void PositionWindow(AuxViewClass* view, Pt3D dir);
// The section line's three points across the parent's generated geometry
// (or its window less 20 pixels a side), a tenth longer at each end, and
// its dimension sub-type (100 vertical, 99 horizontal, 101 two points).
short AUXVIEW_SectionLinePoints(AuxViewClass* parent, AuxViewClass* section, short kind, Pt3D* out3);
// The first regeneration of a new auxiliary view; one that fails is
// unlinked from its parent and deleted (null then).
AuxViewClass* AUXVIEW_FirstRegenOrDiscard(AuxViewClass* parent, AuxViewClass* copy);
// The detail view of a parent for a circle (centre, point on it) at the
// current detail scale, not yet in the document; null for a circle of
// radius 1e-5 or less, or when no copy could be made.
AuxViewClass* AUXVIEW_MakeDetail(AuxViewClass* parent, const Pt3D& centre, Pt3D onCircle);
// "Regen Views" without its questions: the pending views regenerated, each
// keeping its own frozen value; the number regenerated.
long AUXVIEW_RegenPendingViews();
long AUXVIEW_CountPendingViews();

// The regeneration of views, a seam for tests: null runs Regen(0).
using AuxViewRegenSeam = short (*)(AuxViewClass* view);
AuxViewRegenSeam& AUXVIEW_FirstRegenSeam();

// ---- Editing in place (auxview_editing_tools.cpp) ----

// A button event at a window point of a window: 1 when it was taken.
short AUXVIEW_Activate(short x, short y, short window, short button);
void CheckCursorShape(short& button, short x, short y, short* code);
void SetAuxCursor(short code, short button);
// Lets the user click a view (mode 0 any, never the active one; 1 any;
// 2 and 7 standard; 4 standard or auxiliary); the view, now active, or null.
AuxViewClass* AUXView_PickAV(const char* prompt, long mode);
// Whether a view of that kind passes a pick mode.
bool AUXVIEW_PickAccepts(long mode, unsigned char kind);
// The context menu when (x, y) asks for it (x negative: a right click at
// the global point (-x, y)); 1 when it was shown.
short AUXVIEW_CheckAuxViewPopUp(AuxViewClass* view, short x, short y);
short GetAuxViewPopItem(AuxViewClass* view, short x, short y);
// The menu tab: the 20 x 10 pixels at the top-left of the view's window
// frame, edges included.
bool AUXVIEW_OnMenuTab(const AuxViewClass* view, short x, short y);
// Runs a context-menu command (1 to 8) on the view.
void AUXVIEW_RunMenuCommand(AuxViewClass* view, short item);
void DoAlign(AuxViewClass* view);
void DoChangeView(AuxViewClass* view);
void DoExplodeView(AuxViewClass* view);
void DoDeleteView(AuxViewClass* view);
void DoCenterView(AuxViewClass* view);
void DoShrinkView(AuxViewClass* view);
void DoZoomView(AuxViewClass* view);
// The properties command: the dialog's values from the view, and back.
class qozAuxPropsDlgC;
void AUXVIEW_PropsFromView(AuxViewClass* view, qozAuxPropsDlgC& dialog);
void AUXVIEW_PropsToView(AuxViewClass* view, const qozAuxPropsDlgC& dialog);
void DoViewProperties(AuxViewClass* view);
// The drag of the view's frame from a press on its border (one undo
// command before the drag); true when the frame moved.
bool AUXVIEW_DragFrame(AuxViewClass* view, short x, short y, short code);
// The projected copy of a standard view dragged from (sx, sy) to (ex, ey),
// held to the axis of the larger movement; the copy, active and listed.
AuxViewClass* AUXVIEW_ProjectedCopy(AuxViewClass* view, short sx, short sy, short ex, short ey);
// Pastes the clipboard into the view being edited.
void AUXVIEW_DoPasteLink(AuxViewClass* view);
// Eye, reference and up points and name of the user view at a change-view
// list position (16 and up); 1 when found.
short GetUserEyePt(unsigned item, Pt3D* eye, Pt3D* ref, Pt3D* up, char* name);

// Resets the window's clipping and repaints the sheet view in the mode of
// its last repaint.
void AUXVIEW_RefreshWindow();

// The tools' start-up: the palette's builder and the section tool's kept
// option.
void AUXVIEWTOOLS_InstallHooks();
