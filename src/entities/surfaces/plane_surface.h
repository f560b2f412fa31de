// SurfClass: the plane surface (entity type 2). Sub-kind 10 is the plane
// that serves as work, clip and section plane, sub-kind 73 the sketch plane
// (origin and the tips of its two axes); older documents may hold legacy
// spline kinds, which are kept but neither drawn nor copied. The class holds
// its record, undo and copy (plane_surface.cpp), its drawing, size and
// capped section slices (plane_display.cpp), and its picking, handle
// dragging and orientation by two angles (plane_handles.cpp).
#pragma once

#include <cstdint>

#include "base/draw_records.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"

// Sub-kinds of the plane surface.
inline constexpr unsigned char PSURF_PLANE = 10;
inline constexpr unsigned char PSURF_SKETCH = 73;

// The plane's parameter block: the unit that undo saves and restores and
// that a copy takes over.
struct SurfStruct {
    Pt3D planeNormal{0, 0, 0};
    Pt3D planeXAxis{0, 0, 0};
    Pt3D planeYAxis{0, 0, 0};
    // The home frame, fixed at creation; the angles are measured from it.
    Pt3D homeNormal{0, 0, 0};
    Pt3D homeXAxis{0, 0, 0};
    Pt3D homeYAxis{0, 0, 0};
    // Degrees in 0..360: about the home X axis, then about the turned Y axis.
    double angleAboutX = 0;
    double angleAboutY = 0;
    int16_t facetCount = 0;
    double revolveStart = 0;
    double revolveEnd = 0;
    double fitTolerance = 0.001;
    unsigned char clipOn = 0;
    // The OpenGL clip plane (0 to 5) the last repaint gave it; -1 none.
    int32_t clipSlot = -1;
    void* facets = nullptr;
    // Displayed size, 0 to 5 (see SurfClass::Scale).
    int32_t sizeMode = 0;
    // The handle used when the plane has no selected part; -1 none.
    int32_t hotHandle = -1;
    // 0 no fill, 1 the solid's own colour, 2 the plane's pen colour, 3 and
    // above sectionColor.
    int32_t sectionColorMode = 2;
    RGB8 sectionColor{0, 0, 0};
    bool clipSelectedOnly = false;
};

class SolidClass;

class SurfClass : public EntData {
public:
    // Half the side of the displayed square, in window pixels.
    static constexpr double planeWidth = 10;

    SurfClass();
    ~SurfClass() override;

    // Record, undo, copy.
    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    void CalcDisplayPts(short mode, double tolerance) override;
    // A plane surface has no facets of its own: nothing, and success.
    short CalcMesh(short, short) { return 1; }

    // Display.
    void Draw(short mode) override;
    void Hilite(short mode, short markerKind) override;
    void GetExtents(short flags, Pt3D* min, Pt3D* max) override;
    // Sets the displayed size: 0 a square of constant screen size, 1 fitted
    // to the model, 2 to 5 one, 15, 30 and 50 times the screen size of the
    // moment, fixed in the model. 0 for any other mode (nothing changed).
    short Scale(int mode) override;
    void setSectionColor(int mode, const RGB8& colour) override;
    // Rebuilds the defining points for sizeMode with the size factor.
    void SetCtrlPts(double factor);
    // The four corners of the plane's square (and the first again) at the
    // factor; a negative factor fits the model. The in-plane axes are
    // derived from the normal when either is still null, and kept.
    void SurfGetPlaneCornerPts(Pt3D corners[5], double factor);
    // A filled plane of sizeMode 1 to 5.
    void _drawPlane(short mode);
    // The slice square over a cut: centred on the plane, its corners
    // `radius` from the centre, in the section colour (mode 1 keeps the
    // colour set by the caller), with culling off.
    void _Draw(double radius);
    // The capped section of one solid at this clip plane (stencil passes).
    void drawSlice(EntData* solid, short mode);
    // The half diagonal of the slice square that caps `solid`: its box's
    // half diagonal plus its distance from the plane's origin, never less
    // than 1,000 units, so that a large model is capped whole.
    double SliceRadius(EntData* solid);

    // Picking, handles, orientation.
    short EntSelect(const SelectStruct& req, double* box, SelectInfoStruct* info) override;
    short getCursor() override;
    void Modify(short action, Matrix4 m, Pt3D* pt) override;
    void ChangeDirection() override;
    void RotateToAngle(double aboutX, double aboutY);
    void RotateToNormal(const Pt3D& n);
    void CalcAngles(Pt3D n, double& aboutX, double& aboutY) const;
    // The handle a drag moves: the first selected part, else hotHandle; -1.
    long ActiveHandle() const;

    SurfStruct& Plane() { return m_plane; }
    const SurfStruct& Plane() const { return m_plane; }
    bool IsClipPlane() const { return m_flags.subType == PSURF_PLANE && m_plane.clipOn != 0; }

private:
    // The model length of planeWidth pixels in the current view.
    static double pixelLength();
    // The rotation or translation of one handle step (action 1 of Modify).
    bool handleStep(long handle, const Pt3D& pt, Matrix4* m);

    void* m_kernelGeom = nullptr;
    SurfStruct m_plane;
};

// The plane behind an entity: null when it is no plane surface.
SurfClass* SURF_CastPlane(EntData* entity);

// The restore callback of the parameter-block undo record of a plane and
// of a free-form surface (RestoreASurfData).
short RestoreSurfData(EntData* entity, long* block, long size);

// An angle in degrees brought into 0..360 (360 itself stays).
double normalAngle(double a);

// The process-wide state of handle dragging: the last point of a drag
// (x -100000 while empty) and the Shift-snap step counter. A drag starts
// both afresh, so that its first step is measured from its own start.
Pt3D SURF_PlaneDragPoint();
void SURF_BeginPlaneDrag();

// The process-wide 1 while a section slice is drawn lives in the display
// (clipMode, gl_drawing.h).
