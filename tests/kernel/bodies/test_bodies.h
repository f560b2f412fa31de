// Bodies for the tests of the folders above the kernel bridge, built with
// OCCT primitives here so that those tests need no OCCT header: a box, a
// drilled block, a filleted box and a cylinder.
#pragma once

class BODY;

namespace test_bodies {

// A box from the origin to (dx, dy, dz).
BODY* box(double dx, double dy, double dz);
// A block 40 x 20 x 20 drilled through along y by a hole of radius 5 at
// (20, y, 10); with another size s, 2s x s x s with a hole of radius s / 4
// at (s, y, s / 2).
BODY* drilledBlock(double size = 20);
// A 20-unit cube from (x, 0, 0) with the four edges along z rounded by
// radius 4.
BODY* filletedBox(double x = 0);
// A cylinder of radius 5 and height 20 on the z axis.
BODY* cylinder();
// Two unit boxes, from the origin and from (3, 0, 0), as one body.
BODY* twoBoxes();
// A block 40 x 20 x 10 from the origin drilled through along z by a hole of
// diameter 8 at (20, 10): seen from the front its hole's sides lie at x = 16
// and x = 24, the cylinder's seam on the second.
BODY* drilledBox();
// An L-shaped bracket: the profile (0, 0), (60, 0), (60, 10), (10, 10),
// (10, 40), (0, 40) extruded 10 along z, drilled through along z by a hole
// of diameter 8 at (35, 5). From the front its inner corner and the hole's
// sides are hidden.
BODY* lBracket();

}  // namespace test_bodies

namespace test_bodies {

// A plate with a grid of drilled holes and of pockets whose corners are
// filleted: about 500 faces for (6, 6) holes and (6, 8) pockets.
BODY* pocketPlate(int holeRows, int holeColumns, int pocketRows, int pocketColumns);

}  // namespace test_bodies

namespace test_bodies {

// A closed box from the origin whose shell holds one of its faces reversed:
// the kernel's check fails on it.
BODY* boxWithReversedFace(double size);
// A body with no shape in it: nothing can wrap it as a solid, surface or curve.
BODY* emptyBody();

}  // namespace test_bodies

#include <vector>

#include "base/math/pt3d.h"

class EntData;

namespace test_bodies {

// A 60 x 60 plate 2 thick centred on the z axis, with a boss of radius 1
// and height 2 standing on its top at (x, y).
BODY* bossedPlate(double x, double y);
// The ids of the faces of an entity's bosses: their sides and their tops
// (4 high).
std::vector<long> bossFaceIds(const EntData* entity);
// The stretch of axis that each cylindrical face of an entity's body
// covers: its two ends, the lower in z first.
struct AxisSpan {
    Pt3D low, high;
};
std::vector<AxisSpan> cylinderAxes(const EntData* entity);

}  // namespace test_bodies
