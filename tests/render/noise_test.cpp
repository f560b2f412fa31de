// The procedural noise: its tables the same on every machine (checksums
// pinned), checked against independent computations where there are some,
// the noise at lattice points, its range and smoothness, turbulence over
// octaves, the triangle wave, and an initialisation that cannot make its
// tables; the renderer's marble bending with it once the render folder's
// slots are filled.
#include "render/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "base/safe_memory.h"
#include "render/render_install.h"
#include "render_engine/ray_textures.h"
#include "render_engine/render_engine.h"

namespace {

// FNV-1a over 64-bit words.
uint64_t checksum(const std::vector<uint64_t>& words)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint64_t w : words)
        for (int b = 0; b < 8; ++b) {
            h ^= (w >> (8 * b)) & 0xFF;
            h *= 0x100000001B3ull;
        }
    return h;
}

uint64_t bitsOf(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// CRC-16/ARC bit by bit, without a table.
uint16_t crcBitwise(const uint8_t* bytes, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

class Noise : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NOISE_Init()); }

    // The run of the random table at a lattice corner (cell coordinates
    // after the shift of 10000).
    static const double* runAt(int64_t a, int64_t b, int64_t c)
    {
        const uint16_t* hash = NOISE_HashTable();
        const int h = hash[(hash[(hash[a & 4095] ^ (b & 4095)) & 4095] ^ (c & 4095)) & 4095];
        return NOISE_RTable() + (h & 0xFF);
    }
};

TEST_F(Noise, TheTablesAreTheSameOnEveryMachine)
{
    const uint16_t* hash = NOISE_HashTable();
    const double* random = NOISE_RTable();
    const double* sine = NOISE_SineTable();
    const uint16_t* crc = NOISE_CrcTable();
    ASSERT_NE(hash, nullptr);
    ASSERT_NE(random, nullptr);
    ASSERT_NE(sine, nullptr);
    ASSERT_NE(crc, nullptr);
    std::vector<uint64_t> h(hash, hash + kNoiseHashSize), r, s, c(crc, crc + kNoiseCrcSize);
    for (int i = 0; i < kNoiseRandomSize; ++i) r.push_back(bitsOf(random[i]));
    // The sine comes from the C library: compared to 12 decimals, which
    // every correct one gives alike.
    for (int i = 0; i < kNoiseSineSize; ++i) s.push_back(uint64_t(std::llround(sine[i] * 1e12)));
    struct Case {
        const char* table;
        uint64_t sum, pinned;
    } cases[] = {
        {"hash", checksum(h), 0x000d4d19b7cb4155ull},
        {"random", checksum(r), 0x0d98e2359bded690ull},
        {"sine", checksum(s), 0xadeece1668284badull},
        {"crc", checksum(c), 0xdd566ff8a2c44725ull},
    };
    for (const Case& k : cases) EXPECT_EQ(k.sum, k.pinned) << k.table << std::hex << " 0x" << k.sum;
    // A second initialisation makes the same tables.
    ASSERT_TRUE(NOISE_Init());
    EXPECT_EQ(checksum(std::vector<uint64_t>(NOISE_HashTable(), NOISE_HashTable() + kNoiseHashSize)), cases[0].sum);
}

TEST_F(Noise, TheTablesHoldWhatTheirMakersPromise)
{
    // The hash table is a permutation of 0 to 4095, shuffled.
    const std::set<uint16_t> values(NOISE_HashTable(), NOISE_HashTable() + kNoiseHashSize);
    EXPECT_EQ(values.size(), size_t(kNoiseHashSize));
    EXPECT_EQ(*values.rbegin(), kNoiseHashSize - 1);
    int fixed = 0;
    for (int i = 0; i < kNoiseHashSize; ++i) fixed += NOISE_HashTable()[i] == i;
    EXPECT_LT(fixed, 20);
    // The CRC table gives CRC-16/ARC's check value, and the random values
    // are the CRCs of the points (v, v, v), v = 0.12345 i, as 24
    // little-endian bytes, spread over [-1, 1].
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    uint16_t crc = 0;
    for (uint8_t b : check) crc = uint16_t((crc >> 8) ^ NOISE_CrcTable()[(crc ^ b) & 0xFF]);
    EXPECT_EQ(crc, 0xBB3D);
    EXPECT_EQ(NOISE_RTable()[0], -1.0) << "the CRC of 24 zero bytes is 0";
    for (int i : {1, 2, 100, 266}) {
        const double v = i * 0.12345;
        uint8_t bytes[24];
        for (int k = 0; k < 3; ++k)
            for (int b = 0; b < 8; ++b) bytes[k * 8 + b] = uint8_t(bitsOf(v) >> (8 * b));
        EXPECT_DOUBLE_EQ(NOISE_RTable()[i], crcBitwise(bytes, 24) / 32767.5 - 1.0) << i;
    }
    for (int i = 0; i < kNoiseRandomSize; ++i) {
        EXPECT_GE(NOISE_RTable()[i], -1.0);
        EXPECT_LE(NOISE_RTable()[i], 1.0);
    }
    EXPECT_NEAR(NOISE_SineTable()[250], 1.0, 1e-9);
    EXPECT_NEAR(NOISE_SineTable()[500], 0.0, 1e-9);
}

TEST_F(Noise, AtALatticePointTheNoiseIsHalfTheCornersFirstValueAboveOneHalf)
{
    struct Case {
        double x, y, z;
    } cases[] = {{0, 0, 0}, {1, 2, 3}, {-4, 7, 12}, {250, -300, 5}, {-9999, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        const double* r = runAt(int64_t(c.x) + 10000, int64_t(c.y) + 10000, int64_t(c.z) + 10000);
        EXPECT_NEAR(NOISE_Noise(c.x, c.y, c.z), 0.5 * r[0] + 0.5, 1e-12);
        Pt3D v;
        EXPECT_EQ(NOISE_DNoise(&v, c.x, c.y, c.z), &v);
        EXPECT_NEAR(v.x, 0.5 * r[0], 1e-12);
        EXPECT_NEAR(v.y, 0.5 * r[4], 1e-12);
        EXPECT_NEAR(v.z, 0.5 * r[8], 1e-12);
    }
}

TEST_F(Noise, TheNoiseStaysInItsRangeAndChangesSmoothly)
{
    double lowest = 1.0, highest = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const double x = -20.0 + i * 0.0213, y = 3.3 - i * 0.0117, z = i * 0.0071;
        const double n = NOISE_Noise(x, y, z);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        EXPECT_GE(n, 0.0);
        EXPECT_LE(n, 1.0);
        // Across a cell's face too: a small step gives a small change.
        EXPECT_NEAR(NOISE_Noise(x + 1e-7, y, z), n, 1e-5) << x;
    }
    EXPECT_LT(lowest, 0.35);
    EXPECT_GT(highest, 0.65);
    // Far out on the negative side cells are cells too: continuous at a
    // lattice plane of x.
    EXPECT_NEAR(NOISE_Noise(-20000.0 - 1e-9, 0.3, 0.6), NOISE_Noise(-20000.0 + 1e-9, 0.3, 0.6), 1e-6);
    // What is no point gives no noise.
    Pt3D v(1, 2, 3);
    EXPECT_EQ(NOISE_Noise(NAN, 0, 0), 0.5);
    EXPECT_EQ(NOISE_Noise(0, INFINITY, 0), 0.5);
    NOISE_DNoise(&v, 0, 0, 1e300);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 0.0);
    EXPECT_EQ(v.z, 0.0);
}

TEST_F(Noise, TurbulenceSumsOctavesOfFallingWeightAndRisingFrequency)
{
    const double x = 0.37, y = 1.91, z = -2.4, gain = 0.5, lacunarity = 2.0;
    const double n1 = NOISE_Noise(x, y, z), n2 = NOISE_Noise(2 * x, 2 * y, 2 * z), n3 = NOISE_Noise(4 * x, 4 * y, 4 * z);
    struct Case {
        short octaves;
        double expected;
    } cases[] = {{0, n1}, {1, n1}, {2, n1 + 0.5 * n2}, {3, n1 + 0.5 * n2 + 0.25 * n3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.octaves);
        EXPECT_DOUBLE_EQ(NOISE_Turbulence(x, y, z, gain, lacunarity, c.octaves), c.expected);
    }
    Pt3D a, b, sum;
    NOISE_DNoise(&a, x, y, z);
    NOISE_DNoise(&b, 2 * x, 2 * y, 2 * z);
    EXPECT_EQ(NOISE_DTurbulence(&sum, x, y, z, gain, lacunarity, 2), &sum);
    EXPECT_DOUBLE_EQ(sum.x, a.x + 0.5 * b.x);
    EXPECT_DOUBLE_EQ(sum.y, a.y + 0.5 * b.y);
    EXPECT_DOUBLE_EQ(sum.z, a.z + 0.5 * b.z);
    NOISE_DTurbulence(&sum, x, y, z, gain, lacunarity, 1);
    EXPECT_DOUBLE_EQ(sum.x, a.x);
}

TEST_F(Noise, TheTriangleWaveRisesToOneHalfwayAndFallsBackAtTheIntegers)
{
    struct Case {
        double x, wave;
    } cases[] = {{0, 0},     {0.5, 1},  {0.25, 0.5}, {0.75, 0.5}, {-0.25, 0.5}, {-1, 0},
                 {-2, 0},    {3, 0},    {2.5, 1},    {-1.75, 0.5}, {0.1, 0.2},  {-0.9, 0.2}};
    for (const Case& c : cases) EXPECT_NEAR(NOISE_TriangleWave(c.x), c.wave, 1e-12) << c.x;
}

void* refuseRandomTable(std::size_t size)
{
    return size == kNoiseRandomSize * sizeof(double) ? nullptr : std::malloc(size);
}

TEST(NoiseTables, AnInitialisationThatCannotMakeATableFailsAndTheNoiseReadsNone)
{
    SafeAllocator failing;
    failing.allocate = &refuseRandomTable;
    SafeSetAllocator(failing);
    const bool made = NOISE_Init();
    SafeSetAllocator(SafeAllocator{});
    EXPECT_FALSE(made);
    EXPECT_EQ(NOISE_HashTable(), nullptr);
    EXPECT_EQ(NOISE_RTable(), nullptr);
    EXPECT_EQ(NOISE_SineTable(), nullptr);
    EXPECT_EQ(NOISE_Noise(0.3, 0.4, 0.5), 0.5);
    Pt3D v(1, 1, 1);
    NOISE_DNoise(&v, 0.3, 0.4, 0.5);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(NOISE_Turbulence(0.3, 0.4, 0.5, 0.5, 2.0, 3), 0.5 + 0.25 + 0.125);
    ASSERT_TRUE(NOISE_Init());
    EXPECT_NE(NOISE_RTable(), nullptr);
}

// The colour of a marble of strong turbulence at a point of a floor.
std::vector<double> marbleAt(const engine::Primitive* floor, double x, double y)
{
    engine::PatternSet patterns;
    const engine::SurfacePattern* pattern = patterns.prepare(floor);
    if (pattern == nullptr) return {};
    engine::PatternPoint at;
    at.point[0] = x;
    at.point[1] = y;
    double rgb[3];
    engine::patternColour(*pattern, at, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

TEST(NoiseInRenders, TheRenderFolderHandsTheRendererItsNoise)
{
    engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    const bool owns = !engine::systemRunning();
    if (owns) ASSERT_EQ(engine::initialise(), engine::kOk);
    engine::Shader* marble = engine::shaderCreate(engine::kColourClass, "marble");
    ASSERT_NE(marble, nullptr);
    engine::shaderSetArg(marble, "turbulence", engine::Value::ofUInt32(16));
    engine::Material* material = engine::materialCreate();
    engine::materialSetShader(material, marble);
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t kinds[] = {engine::kPositionData};
    const void* arrays[] = {corners};
    engine::Primitive* floor = engine::primitiveCreatePolygon(3, 1, kinds, arrays);
    ASSERT_NE(floor, nullptr);
    engine::primitiveSetMaterial(floor, material);

    engine::setPatternNoise(nullptr);
    const std::vector<double> still = marbleAt(floor, 0.37, 0.61);
    RENDER_InstallHooks();
    const std::vector<double> bent = marbleAt(floor, 0.37, 0.61);
    ASSERT_EQ(still.size(), 3u);
    ASSERT_EQ(bent.size(), 3u);
    EXPECT_GT(std::fabs(still[0] - bent[0]), 0.01) << still[0] << " with the noise and without";

    engine::primitiveDestroy(floor);
    engine::materialDestroy(material);
    engine::shaderDestroy(marble);
    if (owns) engine::terminate();
}

}  // namespace
