// Views: the view entity (type 23) with its stored data, the process-wide
// view pointers, the transforms between model, view and window coordinates,
// and the document's block of views.
//
// Coordinates: model points are inches; view coordinates put the reference
// point at the origin with x to the right, y up and z towards the eye (a model
// point p maps to p · viewMatrix, row vectors, translation in the last row);
// window coordinates are pixels with y growing downwards, the box's lower
// edge viewMin.y on row sMaxY and its left edge viewMin.x on column sMinX.
#pragma once

#include <cstdint>
#include <memory>

#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"

class LAYViewRecord;
class PictClass;
class EntListClass;

// Sub-kinds of a view entity.
enum : unsigned char {
    VIEW_KindNew = 0,         // constructed, not yet a standard or user view
    VIEW_KindRight = 1,       // 1 to 7: right, front, top, left, back, bottom, isometric
    VIEW_KindFront = 2,
    VIEW_KindTop = 3,
    VIEW_KindLeft = 4,
    VIEW_KindBack = 5,
    VIEW_KindBottom = 6,
    VIEW_KindIsometric = 7,
    VIEW_KindOblique = 8,
    VIEW_KindUser = 20,       // a named view of the user
    VIEW_KindWorkPlane = 200, // looks along the work plane's normal
};

// The number of previous boxes a view remembers.
inline constexpr int VIEW_RingSize = 8;

// The stored part of a view. The field order is the record's order.
struct ViewData {
    ViewData();
    ViewData(const ViewData& from);
    ViewData& operator=(const ViewData& from);

    // Copies every field; the name keeps at most 254 characters.
    void copy(const ViewData& from);
    // The view record of the layer presets: 0 without a file (nothing
    // written), else 1.
    short Write(FileStream file, char kind) const;
    // 0 without a file or for a version word below 1 (only that word read);
    // else 1. A record cut short reads as far as the file goes.
    short Read(FileStream file, char kind);
    // Sets the name, keeping at most 254 characters; null gives "".
    void SetName(const char* text);

    char name[256] = {};
    Matrix4 viewMatrix;  // model to view
    Matrix4 viewInverse; // view to model
    short spare1 = 1;
    short spare2 = 0;
    Pt3D eyePt;
    Pt3D refPt;    // the model point on the view's origin
    Pt3D upPt;     // unit up direction (the view's y axis in model space)
    Pt3D viewNorm; // unit direction from the eye towards the reference point
    Pt3D viewMin{0, 0, -1000}; // the box shown, in view coordinates
    Pt3D viewMax{1000, 1000, 1000};
    short sMinX = 0; // window rectangle in pixels: left, right, top, bottom
    short sMaxX = 0;
    short sMinY = 0;
    short sMaxY = 0;
    double xScale = 1; // pixels per view unit; equal after every fit
    double yScale = 1;
    double depth = 0;
    // The ring of previous boxes, one array per coordinate: [coordinate][slot].
    double oldViewMin[3][VIEW_RingSize];
    double oldViewMax[3][VIEW_RingSize];
    double zMin = -1; // depth range of the box last fitted
    double zMax = 1;
    double fieldOfView = 60; // degrees
    // Its magnitude is the eye's distance from the view plane; positive
    // means perspective on. Zero is never used: readers make it -100.
    double perspDist = -100;
    short inDrawingView = 0; // the view belongs to a drawing view on a sheet
    unsigned char oldIndex = 0; // the ring slot the next saved box goes to, 0 to 7
    double spareScale = 1.0;
    short hiddenLineFlag = 0;
};

class ViewClass : public EntData {
public:
    ViewClass();
    ~ViewClass() override;

    // The view's entity record; 101.
    short WriteOther(FileStream file, char kind, short level) override;
    // 100 without reading for kind 4 or a version other than 1; else 101.
    short ReadOther(FileStream file, char kind) override;
    // A user view showing the same thing; the transform is not applied.
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;

    // Perspective switch and distance.
    bool Perspective() const { return data.perspDist > 0; }
    void Perspective(short on);
    // |perspDist|, after replacing a zero distance by -100.
    double FocalLength();
    // Stores |length| keeping the perspective switch (a zero distance counts
    // as off); returns the view.
    ViewClass* FocalLength(double length);
    // The perspective matrix about the box centre; the argument is unused.
    Matrix4 GetMatrix(short unused = 0);
    // angle in radians: fits the box to the field of view seen from the eye.
    void SetFieldOfView(double angle);

    // Point transforms. ModToView works in place on n points (the flag is
    // unused).
    void ModToView(long n, Pt3D* pts, unsigned char unused = 0) const;
    // Rounded to pixels and kept within -32736..32735; outputs required.
    void ModToWin(Pt3D p, short* wx, short* wy) const;
    void ModToWin(double x, double y, double z, short* wx, short* wy) const;
    // The same for n points at once, into wx[0..n-1] and wy[0..n-1]; `pts`
    // is left holding the view points.
    void ModToWin(long n, Pt3D* pts, short* wx, short* wy) const;
    // Unrounded and unclamped.
    void ModToWin(double x, double y, double z, double* wx, double* wy) const;
    void ModToWin(Pt3D p, double* wx, double* wy) const;
    // Rounded, then kept on screen (-16000..16000; -32700..32700 while a
    // picture or print is recorded); either output may be null.
    void ViewToWin(double vx, double vy, double vz, short* wx, short* wy) const;
    void ViewToWin(double vx, double vy, double vz, double* wx, double* wy) const;
    // The same rounding and limits for n points at once, into wx[0..n-1]
    // and wy[0..n-1].
    void ViewToWin(long n, const Pt3D* pts, short* wx, short* wy) const;
    // The view point on the view plane (vz = 0); outputs may be null.
    void WinToView(short wx, short wy, double* vx, double* vy, double* vz) const;
    void WinToView(double wx, double wy, double* vx, double* vy, double* vz) const;
    // The model point on the view plane through the reference point, back
    // through the perspective when it is on; outputs may be null.
    void WinToMod(short wx, short wy, double* x, double* y, double* z) const;
    void WinToMod(double wx, double wy, double* x, double* y, double* z) const;
    // The view point times viewInverse; outputs may be null.
    void ViewToMod(double vx, double vy, double vz, double* x, double* y, double* z) const;

    // Window rectangle and box.
    void SetWinLimits(short left, short top, short right, short bottom);
    // Fits the box with corners lo and hi (view coordinates) into the window
    // rectangle, keeping its centre and taking the window's aspect ratio;
    // nothing for an empty box or a window under 2 pixels.
    void UpdateExtents(Pt3D lo, Pt3D hi);
    // Sets the box from explicit limits, grown by a margin when asked.
    void SetViewLimits(double x1, double y1, double z1, double x2, double y2, double z2, short margin);
    // Refits the same box to the current window's drawing rectangle.
    void ChangeSize();
    // The display scale in percent (100: one model unit spans one inch).
    double GetScale() const;
    // Saves the box's x and y limits into the ring and advances it.
    void SetPreviousView();

    // Builds the matrices and the orientation fields; the box is kept.
    void MakeView(const Pt3D& eye, const Pt3D& ref, const Pt3D& up);
    // A standard view kind (1 to 8, 30 to 39) in the standard or the Fyrn
    // axis convention; other kinds are refused and change nothing.
    void MakeView(int kind, short fyrnAxes);

    // Interactive pan by two picked points.
    void Page();

    // Redraws the view's window in a render mode (a nonzero status turns
    // wireframe into the 3-D road's wireframe); setWindow makes the current
    // window current around the drawing; pict is drawn between the 3-D
    // passes. The result means nothing.
    short Repaint(short mode, short setWindow, short status, PictClass* pict);

    // View commands by code; the result of ENTLIST_AssignObjectUpdate(1).
    short Change(short code);
    // 1 home, 2 drag a rectangle, 3 the given rectangle, 5 zoom out through it.
    short Zoom(short kind, short x1, short y1, short x2, short y2);
    // Zooms by factor about the model point under (x, y); x -1 takes the
    // snap cursor.
    void ZoomCursor(short x, short y, double factor);
    // Zooms or sets the scale about the box centre.
    void Scale(short kind, double value);
    using EntData::Scale;
    // The field of view in radians.
    double ZoomFieldOfView(short smaller);
    // Pans by a step (+-200, +-202) or to a scroll position 0..1; 1000 and
    // above only queries.
    double Scroll(short vertical, double value);
    // The opposite standard view or the view from behind; Flip mirrors the
    // eye of a view that is no standard view.
    void Rotate();
    void Flip();
    // About the view's x (1), y (2) or z (3) axis through centre.
    void Rotate(short axis, Pt3D centre, double degrees);
    // Fits all shown entities (selection 0) or the selection.
    void Extents(short selection, short repaint);
    using EntData::Extents;
    // The zoom to the extents of Change(25) with the window's drawing left
    // to its update: a window just opened has its whole area pending, so
    // the drawing is drawn once, when the program next waits for events.
    void ExtentsAtUpdate();
    // The fit of Extents(0, ...) to the box of the shown entities that the
    // caller already has (ENTLIST_LayerBoxes::FitBox), with no walk of the
    // document and no repaint; a view in perspective, whose box follows its
    // fit, is fitted by walking the document as Extents does.
    void FitToShown(const Pt3D& min, const Pt3D& max);
    // What ExtentsAtUpdate does after its fit: the scroll bars, the window's
    // name and the trackball follow the view, and the window is drawn when
    // the program next waits for events.
    void ShowFitAtUpdate();
    void PreviousView(short repaint);
    // Centres the model origin at 72 * factor pixels per model unit.
    void Home(double factor);

    // Decorations: the model axes, the triad at a window point (-1: 45, 70),
    // the compass of the sun light and the sheet border. draw 1 draws, other
    // values erase.
    void DrawAxis(short draw);
    void DrawTriad(short draw, short x, short y);
    double GetTriadPoints(short x, short y, Pt3D* points);
    void DrawCompass(short draw, short x, short y);
    double GetCompassPoints(short x, short y, Pt3D* points);
    void DrawBorder(short draw);

    ViewData data;
};

// The active document's views: `viewlist` (entity_list.h), the active
// window's current view, and the view that drawing and transforms use (the
// own view of the drawing view being edited, else curDrawView).
extern ViewClass* curDrawView;
extern ViewClass* curview;

// curDrawView = v; curview = the edited drawing view's own view, else v.
void VIEW_SetCurviewPtr(ViewClass* v);
// The element's view when it is of type 23, not deleted and shown; else null.
ViewClass* IsValidView(EntListElement* e);
// ChangeSize on every view of viewlist.
void VIEW_ChangeAllSizes();

// The model point of view point p through the perspective back-projection.
Pt3D ViewPerpXform(ViewClass* v, Pt3D& p);
// The eye and reference points and the near and far distances for the 3D
// drawing layer (the unnamed double is unused).
// The 3-D road of a repaint: the model drawn inside an open 3-D pass (list
// null: the document's). 0 nothing left for the window-coordinate overlay,
// 1 something left, -1 and 2 the same with drawing views seen.
short View_Repaint3DGeometry(ViewClass* view, short mode, EntListClass* list);
// Forgets the opaque passes kept for the windows (their contexts are gone).
void VIEW_DropKeptPasses();
// One pass over a list (null: the document's); 1 when an entity was left
// for the overlay.
short RepaintList(short selectedOnly, short unselectedOnly, short* sawDrawingView, short* sawSelected, short mode,
                  short transparentPass, EntListClass* list);
// Fills list with the document's dimensions and texts (kind 1) or hatches
// and texts (kind 2); the list only refers to them.
void GenerateList(EntListClass* list, short kind);
// Draws what the 3-D pass left for window coordinates.
void View_RepaintOtherGeometry();

void VIEW_GetEyePtAndLimits(ViewClass* v, Pt3D& eye, Pt3D& ref, double& nearDist, double& farDist, double unused,
                            short perspective);

// The document's view block: the user views, then the current view.
short VIEW_WriteViews(FileStream file, char kind);
// 100 (skipped) for kind 4, 1 on success, 0 for a damaged block (the view
// list is then as it was).
short VIEW_ReadViews(FileStream file, char kind, short apply);

// The standard view of kinds 1 to 7 (made when missing); other kinds are
// returned unchanged.
short VIEW_Create(short kind);
// The first valid view of the sub-kind in viewlist, or null.
ViewClass* VIEW_IdToClass(short kind);
// Draws a selected wire in front of shaded faces (not solids, surfaces,
// meshes).
void VIEW_SetSelectDepth(EntData* entity, short on);
// The work plane follows the active drawing view's plane.
void VIEW_SetAuxViewWorkPlane();
// The user-view menu items' callback: runs the item's command; 1.
short menu_action(unsigned menu, unsigned item);

// Registers the view entity with the document reader and installs the view
// transforms where the entity model, the math routines and the layer presets
// call them.
void VIEW_InstallHooks();

// A preset's view record holding a ViewData (the layer presets' factory).
std::unique_ptr<LAYViewRecord> VIEW_MakeViewRecord();

// The 2-D road of the repaint: full clears the window first and draws the
// drawing views afterwards.
void OldRepaint(ViewClass* view, short mode, short full);
// Repaints the own view of a drawing view over the sheet drawn so far (its
// shaded content, inside its frame): also from inside the sheet's own
// repaint, and on the 2-D road through its own view and without clearing
// the sheet's window.
void VIEW_RepaintOverSheet(ViewClass* own, short mode, PictClass* pict);
// The hidden-line display of curview.
void HIDDEN_Lines(short mode);
// The letter of an axis next to a window point; nothing outside the view's
// window rectangle.
void view_DrawXLabel(ViewClass* v, short x, short y);
void view_DrawYLabel(ViewClass* v, short x, short y);
void view_DrawZLabel(ViewClass* v, short x, short y);
