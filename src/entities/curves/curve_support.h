// Small pieces the curve kinds and the curve base, chain and query code
// share: vector arithmetic that scales component-wise (Pt3D's own operator*
// sets a length), the construction plane's normal, end points, entity lists
// as vectors, the point at a fraction of a curve's kernel edge, the pick-box
// rejection by the cached extents, the undo dispatch by action and the
// display extras drawn after a curve.
#pragma once

#include <functional>
#include <vector>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"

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

// s x v, component by component.
inline Pt3D along(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }
// The linear part of the matrix applied to a vector (row-vector form).
Pt3D MapVector(const Matrix4& m, const Pt3D& v);

// The point at a fraction of the curve's kernel edge; the origin without one.
Pt3D PointAt(EntData* curve, double fraction);

// Whether the cached extents, in view coordinates, lie wholly outside the
// pick box (xmin, ymin, xmax, ymax): a miss that costs no pick test.
inline bool OutsidePickBox(const EntData* entity, const double* box)
{
    const EntExtents* e = entity->Extents();
    if (box == nullptr || e == nullptr || e->viewMin.x > e->viewMax.x) return false;
    return e->viewMax.x < box[0] || e->viewMin.x > box[2] || e->viewMax.y < box[1] || e->viewMin.y > box[3];
}

// The undo record of the action: 1 points, 2 flags, 3 removal with the
// flag kind, 5 one flag, 6 the class data (`misc`); 4 and 7 to 15 nothing;
// any other action is a programming error, logged against `source`.
void RecordUndo(EntData* entity, short action, short flag, const char* source, const std::function<void()>& misc);

// The class-data undo record: a copy of `size` bytes of the kind's block,
// sized by the block itself, then the defining points.
void SaveClassData(EntData* entity, const void* block, long size, UndoMiscRestore restore);

// Opens a kind's sized record and reads its version. 0 to read on; else
// the status to return: 100 for stream kind 4 and for a version outside
// lowest to highest (the record is passed over whole, so that the next one
// is read in step), 102 for a damaged size or a stream that ended.
short OpenRecord(FileStream file, char kind, ENT_SizedBlock& block, const char* what, const char* source,
                 short lowest, short highest, short* version);

// Mode 1 of Modify: each selected part that is a defining point moves by
// the matrix's translation.
void MoveSelectedPoints(EntData* entity, const Matrix4& m);

// A new curve of kind T with a copy of the defining points of `from`; null
// when the points could not be allocated, so that no half-built copy goes
// to a caller.
template <class T>
T* NewWithPointsOf(const EntData& from)
{
    auto* copy = new T();
    const long n = from.GetNumDefPts();
    if (n > 0) {
        std::vector<Pt3D> pts(n);
        for (long i = 0; i < n; i++) pts[i] = from.GetPts(i);
        copy->AssignPts(pts.data(), n);
        if (!copy->AllocatedPts()) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// After a curve is drawn: its curvature comb, its direction marker and the
// trim arrows, as its display flags ask.
void DrawCurveExtras(CurveClass* curve, short mode);
// A short arrow of the length from the point along the direction.
void DrawArrow(EntData* entity, const Pt3D& point, const Pt3D& direction, double length);

}  // namespace curves
