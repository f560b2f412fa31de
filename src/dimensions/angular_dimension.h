// The angular dimension (kind 83): the angle between two lines, shown as an
// arc about their intersection with an arrowhead at each end, a witness line
// along each line out to the arc, an extension arc when the arc's location
// lies outside the measured angle, and the value text on the location.
// Definition points: the two lines' ends (0, 1 and 2, 3), the arc location
// (4) and the quadrant point (5).
#pragma once

#include "dimensions/dimension.h"

// dimFlags bits of the kind: the orientation of its two lines.
enum : uint16_t {
    DIMFLAG_AngleNormalReversed = 0x0800,
    DIMFLAG_LinesSwapped = 0x1000,
    DIMFLAG_SecondReversed = 0x2000,
    DIMFLAG_FirstReversed = 0x4000,
};
inline constexpr uint16_t DIMFLAG_AngularLines = 0x7800;

class AngularDimen : public DimenClass {
public:
    AngularDimen();
    explicit AngularDimen(const DimenStruct* settings);
    ~AngularDimen() override = default;
};

// Orders the end points of the two lines (`first`, `second`, or the
// dimension's parent lines when it has links) into q[0..3] so that
// `location` lies in the wedge swept counter-clockwise about the normal from
// the first line's direction to the second's; 1 done, 0 failed.
short DIMANGLE_ProcessAngularLines(DimenClass* dim, EntData* first, EntData* second, const Pt3D& location, Pt3D* q,
                                   short unused);
// The vertex: where the two lines meet as infinite lines; 0 when parallel.
short ANGULAR_AngleCenter(const DimenClass& dim, Pt3D* vertex);
// The normal angles are measured about.
Pt3D ANGULAR_GetNormalForAngle(const DimenClass& dim);
// The angle in degrees, 0 to 180; `out` takes the four line points as
// measured.
double ANGULAR_GetAngularValue(const DimenClass& dim, Pt3D* out);
// The main arc's point count and the extension code (0 none, 1 past the
// second line, 2 back past the first), as the display points were made.
long ANGULAR_ArcPointCount(const DimenClass& dim);
short ANGULAR_ExtensionCode(const DimenClass& dim);
void ANGULAR_PositionText(DimenClass& dim);
// The quadrant point becomes display point 6, so that later regenerations
// keep the quadrant that was drawn.
void ANGULAR_ResetQuadLocation(DimenClass& dim);

// The kind's operations (the kind table's row).
short RegenAngularDimen(DimenClass& dim, short full);
void AngularCalcDisplayPts(DimenClass& dim, short arg, double parameter);
void DrawAngular(DimenClass& dim, short mode);
void AngularModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
double GetAngularValue(DimenClass& dim);
void AngularExplode(DimenClass& dim, qozList& out);
