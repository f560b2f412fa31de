// Procedural noise for solid textures: a scalar gradient noise, a vector
// noise, their fractal sums and a triangle wave, over tables filled from
// fixed seeds by a generator of our own, so that every run on every machine
// gives the same values.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

// Fills the tables; false when one cannot be made (then no table is held,
// and the noise reads none). Must run before the other functions; running
// it again makes the same tables.
bool NOISE_Init();

// Scalar noise in [0, 1]; 0.5 (no noise) without tables or for a point
// that is not finite.
double NOISE_Noise(double x, double y, double z);
// Vector noise written to `out`, which is returned; zero without tables or
// for a point that is not finite.
Pt3D* NOISE_DNoise(Pt3D* out, double x, double y, double z);
// Fractal sums over octaves: each further octave at `lacunarity` times the
// frequency and `gain` times the weight of the one before. Fewer than two
// octaves give the plain noise.
double NOISE_Turbulence(double x, double y, double z, double gain, double lacunarity, short octaves);
Pt3D* NOISE_DTurbulence(Pt3D* out, double x, double y, double z, double gain, double lacunarity, short octaves);
// Period 1, 0 at the integers and 1 halfway between.
double NOISE_TriangleWave(double x);

// The tables (null before a successful NOISE_Init): a permutation of 0 to
// 4095, 267 pseudo-random values in [-1, 1] and one period of the sine in
// 1000 steps; and the constant CRC-16 table of the reflected polynomial
// 0xA001 that the random values are made with.
constexpr int kNoiseHashSize = 4096;
constexpr int kNoiseRandomSize = 267;
constexpr int kNoiseSineSize = 1000;
constexpr int kNoiseCrcSize = 256;
const uint16_t* NOISE_HashTable();
const double* NOISE_RTable();
const double* NOISE_SineTable();
const uint16_t* NOISE_CrcTable();
