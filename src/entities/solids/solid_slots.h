// Named access to the general slots of feature solids, by the meaning each
// slot has for the sub-types that keep it. The regenerators and the kernel
// read the same fields through the feature-field slots (solid_install.cpp):
// option word n is data.options[n - 1], parameter n data.values[n - 1], and
// the direction of extrusions, cut-outs and add-ons values 5 to 7.
//
//   slot        field               extrusion (4)      thin wall (241)   lathe (1)    sweep (3)
//   option      options[0]          1 from the tool    thickening side   -            orientation
//   method      options[1]          how it was made    0                 -            extent
//   level       options[2]
//   mode        options[3]
//   param1      values[0]           distance           distance          revolution   twist
//   param2      values[1]           draft (degrees)    wall thickness    draft        draft
//   param3      values[2]           up-to face id      -                 -            -
//   direction   values[4..6]        direction          direction
//
//   pipe (217): param1 outer radius, param2 inner radius. Loft (226): the
//   weights at its two faces in param1 and param2. Cut-out (218) and add-on
//   (219): depth, draft, direction. Parting line (232): the two drafts.
//   Sketch (237): param3 the offset of its plane along its face's normal.
#pragma once

#include <cmath>

#include "base/math/pt3d.h"
#include "base/math/scalar_math.h"
#include "entities/solids/solid.h"

namespace solid_slots {

inline short option(const SolidClass& s) { return s.data.options[0]; }
inline void setOption(SolidClass& s, short v) { s.data.options[0] = v; }
inline short method(const SolidClass& s) { return s.data.options[1]; }
inline short level(const SolidClass& s) { return s.data.options[2]; }
inline short mode(const SolidClass& s) { return s.data.options[3]; }

// Parameters 1 to 4.
inline double param(const SolidClass& s, int n) { return s.data.values[n - 1]; }
inline void setParam(SolidClass& s, int n, double v) { s.data.values[n - 1] = v; }

inline Pt3D direction(const SolidClass& s) { return Pt3D(s.data.values[4], s.data.values[5], s.data.values[6]); }
inline void setDirection(SolidClass& s, const Pt3D& d)
{
    s.data.values[4] = d.x;
    s.data.values[5] = d.y;
    s.data.values[6] = d.z;
}

// The vector at unit length; one shorter than 1e-7 gives the zero vector.
inline Pt3D unit(const Pt3D& d)
{
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length < 1e-7 ? Pt3D(0, 0, 0) : Pt3D(d.x / length, d.y / length, d.z / length);
}

} // namespace solid_slots

// An extrusion solid (4, or 241 with a thin wall) seen through its distance,
// draft and direction; it adds no data.
class SolidExtrude {
public:
    explicit SolidExtrude(SolidClass& s) : solid(s) {}

    double _GetDistance() const { return solid_slots::param(solid, 1); }
    // A zero distance is not stored. The previous distance.
    double _SetDistance(double d)
    {
        const double old = _GetDistance();
        if (!MATHU_ValIsZero(d))
            solid_slots::setParam(solid, 1, d);
        return old;
    }
    double _GetDraft() const { return solid_slots::param(solid, 2); }
    double _SetDraft(double d)
    {
        const double old = _GetDraft();
        solid_slots::setParam(solid, 2, d);
        return old;
    }
    Pt3D _GetDirection() const { return solid_slots::unit(solid_slots::direction(solid)); }
    // Stored as given, not normalised; a zero vector is not stored. The
    // previous direction at unit length.
    Pt3D _SetDirection(double x, double y, double z)
    {
        const Pt3D old = _GetDirection();
        if (!MATHU_ValIsZero(std::sqrt(x * x + y * y + z * z)))
            solid_slots::setDirection(solid, Pt3D(x, y, z));
        return old;
    }

private:
    SolidClass& solid;
};
