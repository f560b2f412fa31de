// Marks of entity shapes. Every entity carries a mark that changes whenever
// its defining or display points may have changed (EntData::PointsMark);
// a curve adds the fields beyond its points that its kind keeps its shape in
// (CurveClass::ShapeMark). A result computed from an entity's shape holds
// while the mark it was computed at stands. Marks come from one count that
// only grows, so no two entities, and no entity before and after a change,
// ever share one.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/math/pt3d.h"

// A new mark, never handed out before.
uint64_t ENT_NextShapeMark();
// Sets `count` marks apart for records read on another thread and returns
// the one before them: that thread hands out the next ones (ENT_AsideRead).
uint64_t ENT_ReserveShapeMarks(uint64_t count);

// A digest of words, each mixed in by a multiply and a shift. Fields are
// added one by one, so no padding byte takes part.
class ShapeDigest {
public:
    void word(uint64_t w)
    {
        m_key = (m_key ^ w) * 0xFF51AFD7ED558CCDull;
        m_key ^= m_key >> 29;
    }
    void real(double v)
    {
        uint64_t w = 0;
        std::memcpy(&w, &v, sizeof v);
        word(w);
    }
    void point(const Pt3D& p)
    {
        real(p.x);
        real(p.y);
        real(p.z);
    }
    uint64_t value() const { return m_key; }

private:
    uint64_t m_key = 0x9E3779B97F4A7C15ull;
};
