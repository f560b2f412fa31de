// The ray tracer's vector arithmetic in double precision: points,
// directions and normals of the shading code.
#pragma once

#include <cmath>

namespace engine {

struct Vec {
    double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec a) { return std::sqrt(dot(a, a)); }
// The unit vector along `a`; a zero vector stays zero.
inline Vec unit(Vec a)
{
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : a;
}
inline Vec vec(const double v[3]) { return {v[0], v[1], v[2]}; }

} // namespace engine
