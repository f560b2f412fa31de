// The tools that make thin-walled or added material: the thin extrusion
// (sub-type 241) of open or closed curves along a vector, the thicken (242)
// of a surface, a face or a whole solid, the rib (227) between walls of a
// solid, and the lip or groove (206) along edges of a solid.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class EntData;
class SolidClass;

void SolidThinUIO();
void SOLIDThickenUIO();
void SolidRibUIO();
void SolidLipUIO();
// One lip tool run of the kind (0 a groove, 1 a lip) until a new option.
void DoLipUIO(short kind);

// The thicken of the first selected entity: a surface, or a solid by its
// selected faces (every face of it selected: reference id -1, else the
// first face picked). Inserted, linked, rebuilt and recorded; null (with
// its alert) when it cannot be made.
SolidClass* SOLIDU_ThickenSelected();
// The lip's first axis vector: the tangent of the picked edge of the solid
// nearest a cross-section curve, where it comes nearest; (1, 0, 0) when no
// picked part is an edge of the solid.
Pt3D SOLIDU_LipAxis(SolidClass* solid, const std::vector<EntData*>& sections, const std::vector<long>& parts);

// A new thin extrusion: the vector's length as value 1, the wall as value
// 2, the vector itself as the direction, the side as option word 1.
void CreateThinSolid(SolidClass** solid, Pt3D vector, short side, double thickness);

void QBLoadThinExtrudeVec(double dx, double dy, double dz, double thickness);
void QBThinExtrusion(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void QBThickenSurface(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void QBRib(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void QBRib2(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);

// The Option-key hooks: the release of Option steps the side of the thin
// or thickened solid in the bar; flips the rib in the bar (1 after a flip).
short ThinOptionCallback(short key);
short RibFlipOptionCallback(short key);
