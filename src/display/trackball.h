// The trackball: a small floating window from which the user turns the
// current view, either by dragging on a free ball or by clicking one of eight
// zones around a centre button; the rotation routines that it shares with
// the arcball tool, the wheel rolls and the automatic spin; and its stored
// step angle ("View Rotation Options", "TBRotationAngle").
//
// The ball's window content is 100 x 120 pixels: the ball above (its disc
// centred on (50, 52.5)), the name strip of the current view below.
#pragma once

#include <string>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "platform/g2d.h"

class IniFile;
class ViewClass;
struct ViewData;

inline constexpr short TRACKBALL_MODE_SPHERE = 1;
inline constexpr short TRACKBALL_MODE_VCR = 2;
inline constexpr short TRACKBALL_ROTTYPE_MODEL = 1;
inline constexpr short TRACKBALL_ROTTYPE_SCREEN = 2;
inline constexpr short TRACKBALL_ORIGIN_MODEL_PT = 1;
inline constexpr short TRACKBALL_ORIGIN_EXTENTS_CENTER = 2;

// A window point mapped onto the unit sphere of a ball around `centre` with
// `radius` pixels (window y grows downwards); points off the ball go to its
// rim (z = 0).
Pt3D PointOnUnitSphere(Point2Struct p, Point2Struct centre, long radius);

// The turn that rolls a ball under the pointer from `previous` to `current`
// about the view point `pivot`: the rotation that takes the sphere point of
// `current` onto that of `previous`, applied about the pivot.
Matrix4 TBALL_RollMatrix(Point2Struct previous, Point2Struct current, Point2Struct centre, long radius,
                         const Pt3D& pivot);

// Whether a pointer step counts as a move of a ball drag: x changed by more
// than 2 pixels or y changed at all.
inline bool TBALL_StepCounts(short lastX, short lastY, short x, short y)
{
    return (x - lastX > 2 || lastX - x > 2) || y != lastY;
}

// Turns a view by a transform given in its own view coordinates: its eye and
// reference points and its up direction are taken to view coordinates,
// transformed and taken back, and the view rebuilt from them.
void TBALL_TurnInView(ViewClass& view, const Matrix4& inView);

// One rotation step of a view (null: the dynamic view) about an axis through
// `pivot` (a model point): space 1 about the model's axes by -angle, space 2
// about the view's axes by +angle; axis 1 x, 2 y, 3 to 5 z (anything else
// leaves the view as it is). Then the window's clip is reset and the view
// repainted in the dynamic mode.
void RotateAboutAxis(ViewClass* view, short space, double angle, short axis, Pt3D pivot);

// Spins the dynamic view by `angle` per pass (as RotateAboutAxis) from the
// release of the pressed button until the next click or another tool.
void SpinAboutAxis(short space, double angle, short axis, Pt3D pivot);

class qozTrackBall {
public:
    qozTrackBall();
    ~qozTrackBall();
    qozTrackBall(const qozTrackBall&) = delete;
    qozTrackBall& operator=(const qozTrackBall&) = delete;

    // Whether a window point lies on the ball: strictly inside its disc, so
    // a click exactly on the rim is off it.
    static bool inCircle(short x, short y);
    // The zone of a window point, 0 the centre, 1 to 8 clockwise from the top.
    static short whichZone(short x, short y);

    // Asks for a redraw (1) or draws now (0, only while the trackball is
    // shown): the ball with the model's axes, or the zone picture with the
    // centre button and the two icons; then the name strip with the
    // current drawing view's name.
    void Update(short invalidateOnly);
    // The ball picture alone; the model's axes from the ball's centre in
    // their colours (show 1) or all in colour 1; points taken as directions
    // of the current view onto the ball (x 40, y 42 pixels a unit).
    void UpdateTBallPict();
    void UpdateAxis(short show);
    void DrawTrackBallPts(Pt3D* pts, short n) const;
    // The name strip's menu of views at a window point: work-plane normal,
    // the standard views, the user views (the current one checked) and
    // naming the current view.
    void ViewMenu(short x, short y);
    // A click or double-click in the trackball's window.
    void MouseDown(short x, short y);
    void DoubleClick(short x, short y);
    // The free-ball drag started by a press at (x, y).
    void TrackMouseDown(short x, short y);
    // One step of a drag with the x, y or z key held: 1 when it handled the
    // move, 0 when no axis key is held.
    short DoKeyDown(short& lastX, short x, short& lastY, short y);
    // One zone action: 0 spin by -step, 2 spin by +step, 3 turn by -step,
    // 4 turn by +step.
    void RotateModel(short kind);
    // 1 or 2, when different from the current mode; Zoom toggles.
    void SetMode(short mode);
    void Zoom();

    // Recalls the last saved view record into curview (nothing when none).
    void SavePreviousView() {}
    void RecallPreviousView();
    // Copies the model origin; whether the trackball rotates about it.
    bool GetModelOrigin(Pt3D* out) const;

    short windowId = -1;
    short mode = TRACKBALL_MODE_SPHERE;
    short centreSwitch = 0;
    double stepAngle = 5.0;
    short axisCode = 1;
    short rotType = TRACKBALL_ROTTYPE_SCREEN;
    short originKind = TRACKBALL_ORIGIN_EXTENTS_CENTER;
    Pt3D modelOrigin;
    long pictureId = 6300;
    ViewData* previousViews = nullptr;
    short previousCount = 0;
    // The direction of an axis-constrained drag, 0 while unset.
    short keySign = 0;

private:
    void onBall(short x, short y);
    void drawZoneButtons() const;
};

// A choice of the trackball's view menu (item 0: none): item 1 the view
// normal to the work plane; the naming item asks for a name and names the
// current view; any other the view of that text.
void TBALL_ViewMenuChoice(short item, const std::string& text, bool nameItem);

// The trackball of the process (null before start-up makes it).
extern qozTrackBall* TrackBall;

// The stored step angle: a value above 360 or below -360 reads as 5.
void SaveTrackBallData(double angle);
void RestoreTrackBallData(double& angle);
void SaveTrackBallData(IniFile& ini, double angle);
void RestoreTrackBallData(const IniFile& ini, double& angle);

// One roll step about the trackball's origin in view axes: 0 -step about x,
// 1 +step about x, 2 -step about y, 3 +step about y. Always 1.
short TBALL_DynamicRoll(short kind);
// Copies the trackball's origin; 1 when it rotates about it, 0 otherwise
// or without a trackball.
short TBALL_GetModelOrigin(Pt3D* origin);

// Names the current view: refused (false) for an empty name or a name a
// view of the document already has, since the view reader drops views of
// the same name and the user's view would be lost on reload.
bool TBALL_NameCurrentView(const char* name);
