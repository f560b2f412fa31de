// Small pieces the curve kinds and the curve base, chain and query code
// share: vector arithmetic that scales component-wise (Pt3D's own operator*
// sets a length), the construction plane's normal, end points, entity lists
// as vectors, the point at a fraction of a curve's kernel edge, the pick-box
// rejection by the view extents, the undo table of every curve kind and the
// display extras drawn after a curve.
#pragma once

#include <climits>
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

// Whether the view box lo..hi lies wholly outside the pick box (xmin, ymin,
// xmax, ymax in view coordinates): a miss that costs no pick test. False
// without a pick box, so that the full test decides.
inline bool BoxOutsidePickBox(const Pt3D& lo, const Pt3D& hi, const double* box)
{
    if (box == nullptr) return false;
    return hi.x < box[0] || lo.x > box[2] || hi.y < box[1] || lo.y > box[3];
}

// The same for the entity's cached extents; false without extents.
inline bool OutsidePickBox(const EntData* entity, const double* box)
{
    const EntExtents* e = entity->Extents();
    if (e == nullptr || e->viewMin.x > e->viewMax.x) return false;
    return BoxOutsidePickBox(e->viewMin, e->viewMax, box);
}

// The undo record of a curve for the action, the one table of every curve
// kind: 1 the points, 2 the flags, 3 the removal with the flag kind, 5 the
// one flag (applying the change it records), 6 the kind's class data
// (`classData`, when the kind has any) and then the points; 4 and 7 to 15
// nothing. Any other action is a caller's error, reported as a failed
// assertion of `source` at `line`, and records nothing.
void RecordUndo(EntData* entity, UndoActionType action, UndoFlagType flag, const char* source, unsigned line,
                void (*classData)(EntData*) = nullptr);

// The class-data undo record: a copy of `size` bytes of the kind's block,
// sized by the block itself.
void SaveClassData(EntData* entity, const void* block, long size, UndoMiscRestore restore);

// The file level a record is written for, as an age: negative levels are
// the newest format, newer than any numbered level.
inline short FileAge(short level) { return level < 0 ? SHRT_MAX : level; }

// Opens a kind's sized record and reads its version. 0 to read on; else
// the status to return: 100 for stream kind 4 and for a version outside
// lowest to highest (the record is passed over whole, so that the next one
// is read in step), 102 for a damaged size or a stream that ended, also
// while passing over.
short OpenRecord(FileStream file, char kind, ENT_SizedBlock& block, const char* what, const char* source,
                 short lowest, short highest, short* version);

// Mode 1 of Modify: each selected part that is a defining point moves by
// the matrix's translation.
void MoveSelectedPoints(EntData* entity, const Matrix4& m);

// Mode 1 of Modify for the kinds whose points carry others along: moves
// defining point i by the step, once however often it is named; an index
// outside the points is passed over.
class MoveOnce {
public:
    MoveOnce(Pt3D* points, long count, const Pt3D& step) : m_points(points), m_moved(count, false), m_step(step) {}
    void operator()(long i)
    {
        if (i < 0 || i >= static_cast<long>(m_moved.size()) || m_moved[i]) return;
        m_moved[i] = true;
        m_points[i] = m_points[i] + m_step;
    }

private:
    Pt3D* m_points;
    std::vector<bool> m_moved;
    Pt3D m_step;
};

// The kernel body of a record: a mark (1 when save asks for the body, else
// 0) and the body after it. Where the body does not go out the mark is
// turned to 0, and whatever was begun stays inside the record, which the
// reader passes over.
void WriteMarkedBody(EntData* entity, FileStream file, char kind, bool save);

// The end of a curve's regeneration once its edge is made: its display
// points, extents and snap points, its children marked due and itself not.
void FinishRegen(EntData* entity);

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
