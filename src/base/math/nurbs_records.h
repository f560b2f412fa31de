// The NURBS kit's records: points in two, three and four (homogeneous)
// coordinates, one curve, one tensor-product surface, the two knot-vector
// forms and the multiplicity tables. The kit never depends on the kernel.
#pragma once

#include <vector>

// The floor of every divisor of the kit: weights and determinants smaller in
// magnitude, and knot differences smaller as signed values, become this.
inline constexpr double zero_divide = 5e-5;
// Knots closer than this are one value inside the kit.
inline constexpr double NURB_KNOT_TOL = 10 * zero_divide;
// Knots closer than this are one value in a table built from an entity's record.
inline constexpr double NURB_ENTITY_KNOT_TOL = 0.001;

struct PT2D {
    double u = 0, v = 0;
};

struct PT3D {
    double x = 0, y = 0, z = 0;
};

// Homogeneous point or derivative: (x·w, y·w, z·w, w).
struct PT4D {
    double x = 0, y = 0, z = 0, w = 0;
};

// One curve. Knots are non-decreasing; `knotMult` is their multiplicity table.
// The inner form of the knot vector has ctrlCount + degree - 1 knots, the
// full form (the kernel's) two more: the first and last knot again.
struct NURBCurveData {
    int degree = 0;
    int rational = 0;  // 1: the weights are used; 0: every weight is 1
    int ctrlCount = 0;
    std::vector<PT3D> ctrlPts;  // Cartesian; a parameter-space curve has x = u, y = v
    std::vector<double> weights;
    int knotCount = 0;
    std::vector<double> knots;
    std::vector<int> knotMult;
};

// One surface. Point (i, j) has U index i (the row) and V index j (the
// position within the row): ctrlPts[i][j].
struct NURBSurfaceDataStruct {
    int degreeU = 0;
    int ctrlCountU = 0;
    int degreeV = 0;
    int ctrlCountV = 0;
    std::vector<std::vector<PT3D>> ctrlPts;
    std::vector<std::vector<double>> weights;
    int knotCountU = 0;
    std::vector<double> knotsU;
    std::vector<int> knotMultU;
    int knotCountV = 0;
    std::vector<double> knotsV;
    std::vector<int> knotMultV;
    int rational = 0;
};

// Small vector routines. Normalising divides by the length floored at zero_divide.
PT3D normalize3D(const PT3D& a);
PT4D normalize4D(const PT4D& a);
double vecLgth3D(const PT3D& a);
double vecLgth4D(const PT4D& a);
double distR3(const PT3D& a, const PT3D& b);
PT3D crossProd(const PT3D& a, const PT3D& b);

// A divisor floored to zero_divide in magnitude (weights, determinants).
double nurbSafeDivisor(double d);
// A knot difference floored to zero_divide as a signed value.
double nurbKnotDiff(double d);

// Fills `table` (resized to knotCount): the first knot of each run of knots
// within `tolerance` of the run's first holds the run length, every repeat 0.
void getKnotMultip(int knotCount, const std::vector<double>& knots, double tolerance,
                   std::vector<int>& table);
// True when index k is the last of its run in the table.
bool knotEndsRun(const std::vector<int>& table, int knotCount, int k);

// Full form to inner form in place. `converted` is 1 when it converted and 0
// when the vector already had ctrlCount + degree - 1 knots (then nothing changes).
void knotsIGES2Normal(int degree, int ctrlCount, int& knotCount, std::vector<double>& knots,
                      std::vector<int>& table, int& converted);
// Inner form back to full form in place when `converted` is non-zero: the
// first and last knot each gain one copy.
void knotsNormal2IGES(int degree, int ctrlCount, int& knotCount, std::vector<double>& knots,
                      std::vector<int>& table, int converted);

// The number of distinct knot values of the inner-form domain, ends included.
int countUniqueKnots(const NURBCurveData& curve);

// Whether the counts agree with each other and the arrays hold them: a degree
// of at least 1, at least degree + 1 points, and an inner-form vector when
// `innerForm` (any of the two forms otherwise).
bool nurbCurveIsValid(const NURBCurveData& curve, bool innerForm);
bool nurbSurfaceIsValid(const NURBSurfaceDataStruct& surface, bool innerForm);

// Deep copy; 1 when memory ran out (`to` is then left empty), else 0.
int copyNURBSurface(const NURBSurfaceDataStruct& from, NURBSurfaceDataStruct& to);
// Frees the arrays and zeroes the counts; a null record is accepted.
void freeNURBSurface(NURBSurfaceDataStruct* surface);
// Makes room for three more knots and table entries in both directions, so
// that the conversion back to the full form never reallocates.
void ReallocKnots(NURBSurfaceDataStruct& surface);

// Line `index` of the net in a direction (0 = U: the column of V index
// `index`; 1 = V: the row of U index `index`) as a curve record.
NURBCurveData nurbSurfaceLine(const NURBSurfaceDataStruct& surface, int direction, int index);
