// The balloon dimension (kinds 84 to 91 and 103): a leader with an
// arrowhead on an object, an optional horizontal landing, and a frame of a
// fixed width around one or two texts (circles, boxes, triangles, an
// octagon, a slot, split circles and boxes), or no frame for a leader note.
#pragma once

#include <vector>

#include "dimensions/dimension.h"

class BalloonDim : public DimenClass {
public:
    // Kind 84 in the XY plane.
    BalloonDim();
    // Kind 84 with the settings of the record and its scale-with-text bit.
    explicit BalloonDim(const DimenStruct* settings);
    ~BalloonDim() override = default;

    // The frame width, held raw in firstOffset.
    double GetWidth() const { return m_settings.firstOffset; }
    void SetWidth(double width) { m_settings.firstOffset = width; }
};

// The landing end E (returned) and the frame's box corners A (upper left)
// and B (lower right), with cx the leader direction's x component.
Pt3D GetLeaderStartPt(const DimenClass& dim, double* cx, Pt3D* a, Pt3D* b);
// Definition point `index` moved by delta, when it is one.
void ModifyOnePoint(DimenClass& dim, long index, const Pt3D& delta);

// The operations of the balloon kinds, for any dimension of those kinds.
short RegenBalloon(DimenClass& dim);
void BallCalcDisplayPts(DimenClass& dim, short arg);
void BalloonPositionText(DimenClass& dim);
void DrawBalloon(DimenClass& dim, short mode);
void BalloonModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
void BalloonExplode(DimenClass& dim, qozList& out);
// The frame's rectangle as five points, closed; 0 without two definition
// points.
short GetBalloonCornerPoints(const DimenClass& dim, short unused, Pt3D* corners);

// The five display points P0, P1, E, A, B in full precision; false without
// two definition points.
bool BALLOON_Points(const DimenClass& dim, Pt3D* pts);
// The frame as polylines, in the order they are exploded (a two-point
// piece is a line); nothing for the leader note.
std::vector<std::vector<Pt3D>> BALLOON_Frame(const DimenClass& dim);
