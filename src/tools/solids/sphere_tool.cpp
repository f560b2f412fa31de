// The sphere tool: a sphere about its centre, through its centre and a
// point of its surface, or standing on a rectangle of two clicks; typed
// values. It never takes a face's axes, and it paints the view afresh
// before each pick and after each typed build.
#include <cmath>

#include "entities/solids/sphere_solid.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/primitive_tools.h"
#include "ui/dialog.h"

using namespace primtools;

namespace {

constexpr unsigned kUndoName = 1350;
// Indexed by method, like the layout, callback and name tables below: 0 is centre and diameter, 1
// centre and surface point, 2 rectangle. A new method needs an entry in each at the same place.
constexpr unsigned kInstructions[3] = {1351, 1352, 1353};
// The sphere's typed values go by the ellipsoid's names.
constexpr unsigned kModifyNames[3] = {1344, 1346, 1348}, kCreateNames[3] = {1345, 1347, 1349};
constexpr unsigned kNoDiameter = 5299, kNoDiameterTitle = 752;
constexpr BarField kDiameter{137, QBAR_Length};

const BarLayout kOnePoint{4, {kPointX, kPointY, kPointZ, kDiameter}, 3};
const BarLayout kTwoPoints{6, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kVectorZ}, 0};
const BarLayout* const kLayouts[3] = {&kOnePoint, &kTwoPoints, &kTwoPoints};
const QBarCallback kCallbacks[3] = {sphereuio_QBCreate1PtSphere, sphereuio_QBCreate2PtSphere,
                                    sphereuio_QBCreateDiagSphere};

SphereToolValues& V() { return PRIMTOOLS_Values().sphere; }

// The fields start at zero, so the two-point methods open with a zero vector, which byPoints
// refuses until the user types one.
void enter(uint8_t method)
{
    double f[kQBarFields] = {};
    putPoint(f, planeLoc());
    if (method == 0) f[3] = V().gDiam;
    loadBar(*kLayouts[method], f, true);
    QBAR_Activate(kCallbacks[method], 1);
}

// The two-point bars hold the second point as an offset from the first, so the difference is
// shown. Method 0 shows the remembered diameter, which pick has just used.
void show(uint8_t method, SolidClass& s)
{
    double f[kQBarFields] = {};
    putPoint(f, s.GetPts(0));
    if (method == 0)
        f[3] = V().gDiam;
    else
        putPoint(f + 3, s.GetPts(1) - s.GetPts(0));
    loadBar(*kLayouts[method], f, false);
}

void pick(uint8_t method)
{
    instruct(kInstructions[method]);
    repaintView();
    Pt3D p[3];
    const long wanted = method == 0 ? 1 : 2;
    // Too few points or a newly chosen tool ends the pick before any solid is allocated.
    if (getPoints(wanted, p) < wanted || NewOption != 0) return;
    // The rectangle the sphere stands in needs both sides.
    if (method == 2 && flatRectangle(p[0], p[1], planeX(), planeY())) return;
    SolidClass* sphere = nullptr;
    if (method == 0) {
        sphere = new SphereClass(p[0], V().gDiam / 2);
    } else if (method == 1) {
        const Pt3D d = p[1] - p[0];
        // The surface point goes in as an offset from the centre, whereas the rectangle method
        // passes both corners as they are.
        sphere = new SphereClass(p[0], d.x, d.y, d.z);
    } else {
        sphere = new SphereClass(p[0], p[1]);
    }
    commitPicked(sphere, kUndoName, [method](SolidClass& s) { show(method, s); });
}

// These three are handed to applyTyped as plain function pointers, one for each method.
SolidClass* newOnePoint() { return new SphereClass(static_cast<unsigned char>(100)); }
SolidClass* newTwoPoints() { return new SphereClass(static_cast<unsigned char>(101)); }
SolidClass* newBox() { return new SphereClass(static_cast<unsigned char>(102)); }

void byPoints(char (*texts)[255], short mode, uint8_t method)
{
    if (mode == 1) return;
    double f[kQBarFields] = {};
    readFields(texts, kTwoPoints.count, f);
    const Pt3D vector = pointAt(f + 3);
    // Refused only when all three components are tiny; (0,0,2) passes.
    if (std::fabs(vector.x) < kTiny && std::fabs(vector.y) < kTiny && std::fabs(vector.z) < kTiny) return;
    SolidClass* sphere = applyTyped(kModifyNames[method], kCreateNames[method], method == 1 ? newTwoPoints : newBox,
                                    [&](SolidClass& s) {
                                        // Turns the typed offset back into a point: (1,2,3) with
                                        // the vector (0,0,2) gives (1,2,5) as the second point.
                                        const Pt3D pts[2] = {pointAt(f), pointAt(f) + vector};
                                        s.AssignPts(pts, 2);
                                    });
    // The bar is refilled from the solid's own points; without a solid the typed values stay.
    if (sphere != nullptr) {
        putPoint(f, sphere->GetPts(0));
        putPoint(f + 3, sphere->GetPts(1) - sphere->GetPts(0));
    }
    repaintView();
    loadBar(kTwoPoints, f, false);
}

} // namespace

void SPHEREUIO_uio()
{
    SphereToolValues& v = V();
    firstUse(v.first, {&v.gDiam});
    runTool({{5000, 5001, 5002}, {1354, 1355, 1356}, &LastSphereSelect, 0, enter, pick});
}

void sphereuio_QBCreate1PtSphere(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kOnePoint.count, f);
    // A diameter at or below zero is refused, the bar showing 1 there.
    if (!(f[3] >= kTiny)) {
        // The remembered diameter is not touched here, so the next pick still uses the last good
        // one. The negated test also catches a value that is not a number.
        f[3] = 1.0;
        loadBar(kOnePoint, f, false);
        alert(kNoDiameter, kNoDiameterTitle);
        return;
    }
    // Stored before the mode is looked at, so mode 1 remembers the diameter for later picks
    // without building anything.
    V().gDiam = f[3];
    if (mode == 1) return;
    SolidClass* sphere = applyTyped(kModifyNames[0], kCreateNames[0], newOnePoint, [&](SolidClass& s) {
        const Pt3D p = pointAt(f);
        s.AssignPts(&p, 1);
        // The solid keeps a radius while the bar shows a diameter: 3 typed is stored as 1.5.
        s.data.values[0] = V().gDiam / 2;
    });
    if (sphere != nullptr) putPoint(f, sphere->GetPts(0));
    f[3] = V().gDiam;
    repaintView();
    loadBar(kOnePoint, f, false);
}

void sphereuio_QBCreate2PtSphere(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    byPoints(texts, mode, 1);
}

void sphereuio_QBCreateDiagSphere(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    byPoints(texts, mode, 2);
}
