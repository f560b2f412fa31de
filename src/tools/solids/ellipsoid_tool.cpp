// The ellipsoid tool: an ellipsoid about its centre by three diameters, by
// its centre and the end of its first axis, or filling a box of three
// clicks; typed values. It never takes a face's axes.
#include <cmath>

#include "entities/solids/ellipsoid_solid.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/primitive_tools.h"
#include "ui/dialog.h"

using namespace primtools;

namespace {

// Makes ellipsoids by three methods, numbered 0 to 2, from clicks or typed fields, and keeps the
// last sizes in shared values. runTool is handed enter, which fills and activates the method's
// bar, and pick, which gathers points and builds the solid; pick passes show to commitPicked so
// that the solid's sizes can go back to the bar. The QBCreate callbacks serve typed input: they
// check the fields, remember sizes and give applyTyped a factory with a function that fills the
// solid.
constexpr unsigned kUndoName = 5605, kPrefix = 2058;
constexpr unsigned kInstructions[3] = {2056, 2057, 2058};
constexpr unsigned kModifyNames[3] = {1344, 1346, 1348}, kCreateNames[3] = {1345, 1347, 1349};
constexpr BarField kDiameters[3] = {{2053, QBAR_Length}, {2054, QBAR_Length}, {2055, QBAR_Length}};
constexpr BarField kRadius1{1160, QBAR_Length}, kRadius2{1161, QBAR_Length};

// The field order fixes the indices used below: fields 3 to 5 are diameters with one point and a
// vector otherwise, and fields 6 and 7 are the two radii. Moving a field means changing enter,
// show and the callbacks too.
const BarLayout kOnePoint{6, {kPointX, kPointY, kPointZ, kDiameters[0], kDiameters[1], kDiameters[2]}, 3};
const BarLayout kTwoPoints{8, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kVectorZ, kRadius1, kRadius2}, 6};
const BarLayout kBox{6, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kVectorZ}, 0};
const BarLayout* const kLayouts[3] = {&kOnePoint, &kTwoPoints, &kBox};
const QBarCallback kCallbacks[3] = {QBCreate1PtEllipsoid, QBCreate2PtEllipsoid, QBCreateDiagEllipsoid};

EllipsoidToolValues& V() { return PRIMTOOLS_Values().ellipsoid; }

void enter(uint8_t method)
{
    double f[kQBarFields] = {};
    putPoint(f, planeLoc());
    if (method == 0) {
        f[3] = V().gDiam1;
        f[4] = V().gDiam2;
        f[5] = V().gDiam3;
    } else {
        f[3] = V().gDX;
        f[4] = V().gDY;
        f[5] = V().gDZ;
        f[6] = V().gR1;
        f[7] = V().gR2;
    }
    loadBar(*kLayouts[method], f, true);
    QBAR_Activate(kCallbacks[method], 1);
}

void show(uint8_t method, SolidClass& s)
{
    double f[kQBarFields] = {};
    putPoint(f, s.GetPts(0));
    if (method == 0) {
        // The solid holds half of each diameter, so a stored 2.5 is shown and remembered as 5.
        V().gDiam1 = f[3] = 2 * s.data.values[0];
        V().gDiam2 = f[4] = 2 * s.data.values[1];
        V().gDiam3 = f[5] = 2 * s.data.values[2];
    } else {
        // With two points the vector runs between them; for a box it is rebuilt from the half
        // sizes, so 2, 3 and 4 give 4, 6 and 8 before toModelVec.
        const Pt3D d = method == 1
                           ? s.GetPts(1) - s.GetPts(0)
                           : toModelVec(Pt3D(2 * s.data.values[0], 2 * s.data.values[1], 2 * s.data.values[2]));
        V().gDX = f[3] = d.x;
        V().gDY = f[4] = d.y;
        V().gDZ = f[5] = d.z;
        f[6] = V().gR1;
        f[7] = V().gR2;
    }
    loadBar(*kLayouts[method], f, false);
}

void pick(uint8_t method)
{
    instruct(kInstructions[method]);
    Pt3D p[3], axes[3];
    SolidClass* ellipsoid = nullptr;
    if (method == 2) {
        // getBox is given gDiam3, which the one-point method also uses, so a result below kTiny is
        // replaced by the earlier diameter.
        const double remembered = V().gDiam3;
        if (!getBox(kPrefix, p, &V().gDiam3, axes)) return;
        if (V().gDiam3 < kTiny) V().gDiam3 = remembered;
        ellipsoid = new EllipsoidClass(p[0], p[1], p[2], axes);
    } else {
        const long wanted = method == 0 ? 1 : 2;
        // No point at all asks again, as does an input ended early.
        if (getPoints(wanted, p) < wanted || NewOption != 0) return;
        if (method == 0) {
            ellipsoid = new EllipsoidClass(p[0], V().gDiam1 / 2, V().gDiam2 / 2, V().gDiam3 / 2);
        } else {
            const Pt3D d = p[1] - p[0];
            ellipsoid = new EllipsoidClass(d.x, d.y, d.z, p[0], V().gR1, V().gR2);
        }
    }
    commitPicked(ellipsoid, kUndoName, [method](SolidClass& s) { show(method, s); });
}

// The factories pass just a byte to the constructor; points and sizes come from the function
// handed to applyTyped beside them.
SolidClass* newOnePoint() { return new EllipsoidClass(static_cast<unsigned char>(163)); }
SolidClass* newTwoPoints() { return new EllipsoidClass(static_cast<unsigned char>(164)); }
SolidClass* newBox() { return new EllipsoidClass(static_cast<unsigned char>(165)); }

} // namespace

void ELLIPSOIDUIO_uio()
{
    EllipsoidToolValues& v = V();
    firstUse(v.first, {&v.gDiam1, &v.gDiam2, &v.gDiam3, &v.gDX, &v.gDY, &v.gDZ, &v.gR1, &v.gR2});
    runTool({{5010, 5011, 5012}, {2086, 2087, 2088}, &LastEllipsoidSelect, 0, enter, pick});
}

void QBCreate1PtEllipsoid(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kOnePoint.count, f);
    // A diameter typed as -8 counts as 8, while one near zero refuses the whole entry before a
    // remembered value changes.
    for (int i = 3; i < 6; ++i) f[i] = std::fabs(f[i]);
    if (f[3] < kTiny || f[4] < kTiny || f[5] < kTiny) return;
    V().gDiam1 = f[3];
    V().gDiam2 = f[4];
    V().gDiam3 = f[5];
    // Mode 1 stops once the sizes are remembered and touches no solid.
    if (mode == 1) return;
    applyTyped(kModifyNames[0], kCreateNames[0], newOnePoint, [&](SolidClass& s) {
        const Pt3D p = pointAt(f);
        s.AssignPts(&p, 1);
        for (int i = 0; i < 3; ++i) s.data.values[i] = f[3 + i] / 2;
    });
    loadBar(kOnePoint, f, false);
}

void QBCreate2PtEllipsoid(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kTwoPoints.count, f);
    if (f[6] < kTiny || f[7] < kTiny) return;
    V().gR1 = f[6];
    V().gR2 = f[7];
    if (mode == 1) return;
    applyTyped(kModifyNames[1], kCreateNames[1], newTwoPoints, [&](SolidClass& s) {
        // The second point is the first plus the typed vector: (1, 2, 3) with (4, 0, 0) gives (5,
        // 2, 3). The two typed radii go to values 1 and 2; value 0 is not written here.
        const Pt3D pts[2] = {pointAt(f), pointAt(f) + pointAt(f + 3)};
        s.AssignPts(pts, 2);
        s.data.values[1] = f[6];
        s.data.values[2] = f[7];
    });
    loadBar(kTwoPoints, f, false);
}

void QBCreateDiagEllipsoid(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kBox.count, f);
    const Diagonal d = diagonalOf(f);
    short field = -1;
    // A nonzero message refuses the entry before gDX, gDY and gDZ change.
    if (const unsigned message = componentCheck(d, 3360, &field)) {
        refuse(kBox, f, message, field);
        return;
    }
    V().gDX = f[3];
    V().gDY = f[4];
    V().gDZ = f[5];
    if (mode == 1) return;
    applyTyped(kModifyNames[2], kCreateNames[2], newBox, [&](SolidClass& s) {
        const Pt3D pts[3] = {d.p0, d.p1, d.p2};
        s.AssignPts(pts, 3);
    });
    loadBar(kBox, f, false);
}
