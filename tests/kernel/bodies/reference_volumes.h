// Volumes of features as OCCT makes them, for the tests of the folders
// above the kernel bridge, which use no OCCT header: the reference a
// feature the program built is measured against.
#pragma once

class TopoDS_Shape;

namespace test_bodies {

// The volume OCCT measures of a shape (for the bridge's own tests, which
// build their references with OCCT).
double shapeVolume(const TopoDS_Shape& shape);

// The box of sides `size` from (x, y, z) with its one edge whose middle
// lies at (mx, my, mz) rounded by radius r, or chamfered by r along both
// faces: the volume OCCT's own fillet or chamfer leaves; -1 without such
// an edge.
double blendedBoxVolume(const double corner[3], double size, const double middle[3], double r, bool chamfer);
// The box of sides `size` from `corner` less the box of the same sides from
// `other`: the volume OCCT's own cut leaves.
double cutBoxVolume(const double corner[3], const double other[3], double size);

}  // namespace test_bodies
