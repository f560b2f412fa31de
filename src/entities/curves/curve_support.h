// Small helpers the curve base, chain and query code share: the dot
// product, the construction plane's normal and entity lists as vectors.
#pragma once

#include <vector>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "entities/core/construction_plane.h"
#include "entities/core/links.h"

class CurveClass;

namespace curves {

inline double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double dist(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// The current construction plane's normal; +Z without a plane.
inline Pt3D planeNormal() { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); }

// The entity as a curve (class type 1), or null.
CurveClass* asCurve(EntData* e);

// The start and end points of a curve (CalcOnePoint(1, 0) and (1, 1)).
void endPoints(CurveClass* c, Pt3D* start, Pt3D* end);

inline std::vector<EntData*> entitiesOf(const qozList* list)
{
    std::vector<EntData*> out;
    if (list == nullptr) return out;
    out.reserve(static_cast<size_t>(list->Count()));
    for (long i = 0; i < list->Count(); ++i) out.push_back(LINK_ListEntity(list, i));
    return out;
}

}  // namespace curves
