// Small 3D Studio files written by the tests: chunks nested by hand, so
// that a test can give any length, count or name it likes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace three_ds_testing {

using Bytes = std::string;

inline Bytes u16(uint16_t v) { return Bytes{char(v & 0xFF), char(v >> 8)}; }
inline Bytes u32(uint32_t v)
{
    return Bytes{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
inline Bytes f32(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return u32(bits);
}
inline Bytes chunk(uint16_t id, const Bytes& contents) { return u16(id) + u32(uint32_t(contents.size() + 6)) + contents; }
inline Bytes name(const std::string& s) { return s + '\0'; }

struct Vertex {
    float x, y, z;
};
struct Face {
    uint16_t a, b, c;
};

inline Bytes vertexList(const std::vector<Vertex>& v)
{
    Bytes out = u16(uint16_t(v.size()));
    for (const Vertex& p : v) out += f32(p.x) + f32(p.y) + f32(p.z);
    return chunk(0x4110, out);
}
// The face list with a material group naming every face, or none.
inline Bytes faceList(const std::vector<Face>& f, const std::string& material = "")
{
    Bytes out = u16(uint16_t(f.size()));
    for (const Face& t : f) out += u16(t.a) + u16(t.b) + u16(t.c) + u16(0);
    if (!material.empty()) {
        Bytes group = name(material) + u16(uint16_t(f.size()));
        for (size_t i = 0; i < f.size(); ++i) group += u16(uint16_t(i));
        out += chunk(0x4130, group);
    }
    return chunk(0x4120, out);
}
inline Bytes object(const std::string& n, const std::vector<Vertex>& v, const std::vector<Face>& f,
                    const std::string& material = "")
{
    return chunk(0x4000, name(n) + chunk(0x4100, vertexList(v) + faceList(f, material)));
}
inline Bytes byteMaterial(const std::string& n, uint8_t r, uint8_t g, uint8_t b)
{
    return chunk(0xAFFF, chunk(0xA000, name(n)) + chunk(0xA010, chunk(0x0011, Bytes{char(r), char(g), char(b)})));
}
inline Bytes masterScale(float s) { return chunk(0x0100, f32(s)); }
inline Bytes file(const Bytes& model) { return chunk(0x4D4D, chunk(0x3D3D, model)); }

// Two triangles of the unit square scaled by `side` in the file's XY plane
// (the model's XZ plane), sharing the diagonal.
inline Bytes square(const std::string& n, float side, const std::string& material = "")
{
    return object(n, {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}}, {{0, 1, 2}, {0, 2, 3}}, material);
}

}  // namespace three_ds_testing
