// The plain entity of the benchmarks' generated documents: a point that
// draws and regenerates as the base entity does.
#pragma once

#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"

class BenchPoint : public EntData {
public:
    BenchPoint() { m_flags.SetType(ENT_POINT); }
};

// A line between two points as the base entity holds it (no curve kind of
// its own): it draws and regenerates as the base entity does.
class BenchSegment : public EntData {
public:
    BenchSegment(const Pt3D& a, const Pt3D& b)
    {
        m_flags.SetType(ENT_LINE);
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
};

// A new document numbers its entities from 1, each its own id, as the
// program does when it opens a window: benchmarks start each document of
// theirs so, rather than going on from the last document's counter.
inline void BENCH_StartDocument() { ENTU_ResetCurId(); }
