// Gradient noise over a hashed lattice: each lattice corner picks a run of
// the random table through three hash look-ups, contributes a value and a
// gradient, and the eight corners of a cell blend by smooth weights.
#include "render/noise.h"

#include <array>
#include <cmath>
#include <cstring>

#include "base/safe_memory.h"

namespace {

constexpr long kTableTag = 12345;
constexpr int kHashMask = kNoiseHashSize - 1;
// Shifts the lattice so that the usual coordinates land on positive cells.
constexpr double kLatticeShift = 10000.0;
// Beyond this the lattice index would not fit 64 bits (and a double has no
// fraction left long before).
constexpr double kLargestCoordinate = 4.0e18;
constexpr double kSineStep = 6.28318530718 / kNoiseSineSize;
// crc / 32767.5 - 1: a 16-bit CRC spread over [-1, 1].
constexpr double kCrcScale = 3.0518043793392844e-05;

// The CRC-16 table of the reflected polynomial 0xA001 (CRC-16/ARC).
constexpr std::array<uint16_t, kNoiseCrcSize> makeCrcTable()
{
    std::array<uint16_t, kNoiseCrcSize> table{};
    for (int i = 0; i < kNoiseCrcSize; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        table[size_t(i)] = crc;
    }
    return table;
}
constexpr std::array<uint16_t, kNoiseCrcSize> kCrcTable = makeCrcTable();

uint16_t* gHash = nullptr;
double* gRandom = nullptr;
double* gSine = nullptr;

// The pseudo-random sequence of the hash table's shuffle: splitmix64 from
// the seed 0, the same on every machine whatever its C library.
class Sequence {
public:
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    uint64_t m_state = 0;
};

uint16_t crc16(const uint8_t* bytes, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

// The point (v, v, v) as three little-endian IEEE 754 doubles, on any host.
uint16_t crcOfPoint(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    uint8_t bytes[24];
    for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 8; ++b) bytes[k * 8 + b] = static_cast<uint8_t>(bits >> (8 * b));
    return crc16(bytes, sizeof bytes);
}

void release()
{
    SafeFree(reinterpret_cast<long*>(gHash));
    SafeFree(reinterpret_cast<long*>(gRandom));
    SafeFree(reinterpret_cast<long*>(gSine));
    gHash = nullptr;
    gRandom = nullptr;
    gSine = nullptr;
}

// The cell of a point and its blending weights.
struct Cell {
    int64_t i[3];     // the near corner
    double f[3];      // offsets from the near corner, 0 to 1
    double s[3];      // weights of the far corner
};

bool cellOf(double x, double y, double z, Cell& cell)
{
    const double p[3] = {x + kLatticeShift, y + kLatticeShift, z + kLatticeShift};
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(p[a]) || std::fabs(p[a]) > kLargestCoordinate) return false;
        // Down to the cell below (for positive coordinates the same as
        // cutting the fraction off), so that cells keep their size on the
        // negative side too.
        const double lower = std::floor(p[a]);
        cell.i[a] = static_cast<int64_t>(lower);
        cell.f[a] = p[a] - lower;
        cell.s[a] = cell.f[a] * cell.f[a] * (3.0 - 2.0 * cell.f[a]);
    }
    return true;
}

// The run of the random table of a corner.
const double* cornerRun(int64_t a, int64_t b, int64_t c)
{
    const int h = gHash[(gHash[(gHash[a & kHashMask] ^ (b & kHashMask)) & kHashMask] ^ (c & kHashMask)) & kHashMask];
    return gRandom + (h & 0xFF);
}

// Visits the eight corners of a cell with their weight, the point's offset
// from the corner and the corner's run of the random table.
template <class Visit>
void eachCorner(const Cell& cell, Visit visit)
{
    for (int cx = 0; cx < 2; ++cx)
        for (int cy = 0; cy < 2; ++cy)
            for (int cz = 0; cz < 2; ++cz) {
                const int corner[3] = {cx, cy, cz};
                double weight = 1.0, d[3];
                for (int a = 0; a < 3; ++a) {
                    weight *= corner[a] != 0 ? cell.s[a] : 1.0 - cell.s[a];
                    d[a] = corner[a] != 0 ? cell.f[a] - 1.0 : cell.f[a];
                }
                visit(weight, d, cornerRun(cell.i[0] + cx, cell.i[1] + cy, cell.i[2] + cz));
            }
}

}  // namespace

bool NOISE_Init()
{
    release();
    gHash = static_cast<uint16_t*>(SafeMalloc(long(kNoiseHashSize * sizeof(uint16_t)), kTableTag));
    gRandom = static_cast<double*>(SafeMalloc(long(kNoiseRandomSize * sizeof(double)), kTableTag));
    gSine = static_cast<double*>(SafeMalloc(long(kNoiseSineSize * sizeof(double)), kTableTag));
    if (gHash == nullptr || gRandom == nullptr || gSine == nullptr) {
        release();
        return false;
    }
    for (int i = 0; i < kNoiseHashSize; ++i) gHash[i] = static_cast<uint16_t>(i);
    Sequence sequence;
    for (int i = kNoiseHashSize - 1; i >= 0; --i) {
        const int j = static_cast<int>(sequence.next() % kNoiseHashSize);
        const uint16_t kept = gHash[i];
        gHash[i] = gHash[j];
        gHash[j] = kept;
    }
    for (int i = 0; i < kNoiseRandomSize; ++i) gRandom[i] = crcOfPoint(i * 0.12345) * kCrcScale - 1.0;
    for (int i = 0; i < kNoiseSineSize; ++i) gSine[i] = std::sin(i * kSineStep);
    return true;
}

double NOISE_Noise(double x, double y, double z)
{
    Cell cell;
    if (gHash == nullptr || !cellOf(x, y, z, cell)) return 0.5;
    double sum = 0.0;
    eachCorner(cell, [&sum](double weight, const double d[3], const double* r) {
        sum += weight * (0.5 * r[0] + d[0] * r[1] + d[1] * r[2] + d[2] * r[3]);
    });
    const double value = sum + 0.5;
    return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
}

Pt3D* NOISE_DNoise(Pt3D* out, double x, double y, double z)
{
    if (out == nullptr) return out;
    *out = Pt3D();
    Cell cell;
    if (gHash == nullptr || !cellOf(x, y, z, cell)) return out;
    double sum[3] = {0.0, 0.0, 0.0};
    eachCorner(cell, [&sum](double weight, const double d[3], const double* r) {
        for (int k = 0; k < 3; ++k)
            sum[k] += weight * (0.5 * r[4 * k] + d[0] * r[4 * k + 1] + d[1] * r[4 * k + 2] + d[2] * r[4 * k + 3]);
    });
    *out = Pt3D(sum[0], sum[1], sum[2]);
    return out;
}

double NOISE_Turbulence(double x, double y, double z, double gain, double lacunarity, short octaves)
{
    double result = NOISE_Noise(x, y, z);
    double frequency = lacunarity, weight = gain;
    for (int octave = 2; octave <= octaves; ++octave) {
        result += weight * NOISE_Noise(x * frequency, y * frequency, z * frequency);
        if (octave < octaves) {
            frequency *= lacunarity;
            weight *= gain;
        }
    }
    return result;
}

Pt3D* NOISE_DTurbulence(Pt3D* out, double x, double y, double z, double gain, double lacunarity, short octaves)
{
    if (NOISE_DNoise(out, x, y, z) == nullptr) return out;
    double frequency = lacunarity, weight = gain;
    for (int octave = 2; octave <= octaves; ++octave) {
        Pt3D more;
        NOISE_DNoise(&more, x * frequency, y * frequency, z * frequency);
        out->x += weight * more.x;
        out->y += weight * more.y;
        out->z += weight * more.z;
        if (octave < octaves) {
            frequency *= lacunarity;
            weight *= gain;
        }
    }
    return out;
}

double NOISE_TriangleWave(double x)
{
    if (!std::isfinite(x)) return 0.0;
    // A negative integer gives 1, which the wave maps to 0 as well.
    const double r = x >= 0.0 ? x - std::floor(x) : x + 1.0 + std::floor(std::fabs(x));
    return r < 0.5 ? 2.0 * r : 2.0 * (1.0 - r);
}

const uint16_t* NOISE_HashTable() { return gHash; }
const double* NOISE_RTable() { return gRandom; }
const double* NOISE_SineTable() { return gSine; }
const uint16_t* NOISE_CrcTable() { return kCrcTable.data(); }
