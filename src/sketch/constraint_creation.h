// Constraint creation, as far as sketch mode needs it: the entities of a
// new sketch.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class SolidClass;

// A new sketch (a solid of sub-type 237) with its plane surface (sub-type
// 73) and its two axis lines, in the document's list. The normal and X
// direction are made unit vectors in place; the Y direction is their cross
// product taken before. Null without a document.
SolidClass* Create2DSketchEntity(Pt3D origin, Pt3D& normal, Pt3D& xDir, EntData** planeSurface);
