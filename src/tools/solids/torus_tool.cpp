// The torus tool: a torus about its centre, from its centre and a point at
// its major radius, or standing in a box of three clicks; typed values.
#include <cmath>

#include "base/math/vector_geometry.h"
#include "entities/solids/primitive_edit.h"
#include "entities/solids/torus_solid.h"
#include "platform/input.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/primitive_tools.h"
#include "ui/dialog.h"

using namespace primtools;

namespace {

// Makes and edits tori by three methods, numbered 0 to 2, with that number indexing the tables of
// layouts, callbacks, instructions and undo names. runTool is given enter, which loads the bar for
// a method, and pick, which turns clicks into a torus and commits it with show as the step that
// refills the bar. The typed callbacks check the fields, store the radii and, outside live typing,
// apply them through applyTyped. The radii in PRIMTOOLS_Values are shared by all of these; the bar
// shows them doubled, as diameters.
constexpr unsigned kUndoName = 1363, kPrefix = 1369;
constexpr unsigned kInstructions[3] = {1366, 1367, 1368};
constexpr unsigned kModifyNames[3] = {1357, 1359, 1361}, kCreateNames[3] = {1358, 1360, 1362};
// The drawing mode that erases an object's screen area.
constexpr short kEraseArea = 0;
constexpr BarField kMajor{1364, QBAR_Length}, kMinor{1365, QBAR_Length}, kBoxHeight{3371, QBAR_VectorZ};

const BarLayout kOnePoint{5, {kPointX, kPointY, kPointZ, kMajor, kMinor}, 3};
// The code below uses these positions by number: the vector is at 3 to 5, the major diameter at 6
// and the minor at 7. In the one-point layout the diameters are at 3 and 4.
const BarLayout kTwoPoints{8, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kVectorZ, kMajor, kMinor}, 6};
const BarLayout kBox{6, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kBoxHeight}, 5};
// Order matters here and in kCallbacks: entry n of both must belong to method n, or the bar would
// be read with the wrong fields.
const BarLayout* const kLayouts[3] = {&kOnePoint, &kTwoPoints, &kBox};
const QBarCallback kCallbacks[3] = {torusuio_QBCreate1PtTorus, torusuio_QBCreate2PtTorus, torusuio_QBCreateDiagTorus};

TorusToolValues& V() { return PRIMTOOLS_Values().torus; }

// Radii of 20 and 5 appear as 40 and 10. The box method has no diameter fields, so its components
// start at 0.
void enter(uint8_t method)
{
    double f[kQBarFields] = {};
    putPoint(f, planeLoc());
    if (method == 0) {
        f[3] = 2 * V().gRadius;
        f[4] = 2 * V().gRadius2;
    } else if (method == 1) {
        f[6] = 2 * V().gRadius;
        f[7] = 2 * V().gRadius2;
    }
    loadBar(*kLayouts[method], f, true);
    QBAR_Activate(kCallbacks[method], 1);
}

void show(uint8_t method, SolidClass& s)
{
    double f[kQBarFields] = {};
    const Pt3D d0 = s.GetPts(0);
    putPoint(f, d0);
    if (method == 0) {
        f[3] = 2 * V().gRadius;
        f[4] = 2 * V().gRadius2;
    } else if (method == 1) {
        // Read back from the solid, since its major radius comes from the two points and its tube
        // may differ from the remembered one.
        V().gRadius = s.data.values[0];
        V().gRadius2 = s.data.values[1];
        putPoint(f + 3, s.GetPts(1) - d0);
        f[6] = 2 * V().gRadius;
        f[7] = 2 * V().gRadius2;
    } else {
        const Pt3D diagonal = s.GetPts(2) - d0;
        const Pt3D w = toLocalVec(diagonal);
        V().gRadius = std::fmin(w.x, w.y);
        V().gRadius2 = w.z;
        putPoint(f + 3, diagonal);
    }
    loadBar(*kLayouts[method], f, false);
}

void pick(uint8_t method)
{
    instruct(kInstructions[method]);
    Pt3D p[3], axes[3];
    SolidClass* torus = nullptr;
    if (method == 2) {
        // getBox writes the clicked height straight into gRadius2. A height below kTiny is
        // replaced by the saved one, so with 5 remembered a flat box still gives 5.
        const double remembered = V().gRadius2;
        if (!getBox(kPrefix, p, &V().gRadius2, axes)) return;
        if (V().gRadius2 < kTiny) V().gRadius2 = remembered;
        torus = new TorusClass(p[0], p[1], V().gRadius2, axes[0], axes[1]);
    } else {
        const long wanted = method == 0 ? 1 : 2;
        const long given = getPoints(wanted, p);
        if (NewOption != 0) return;
        // No point at all ends the tool by setting NewOption. One point where two are wanted drops
        // only this turn.
        if (given == 0) {
            NewOption = 1;
            return;
        }
        if (given < wanted) return;
        if (method == 0) {
            torus = new TorusClass(p[0], V().gRadius, V().gRadius2);
            // A single point carries no direction, so only this method takes its orientation from
            // a face.
            orientOnFace(torus);
        } else {
            const Pt3D d = p[1] - p[0];
            torus = new TorusClass(p[0], d.x, d.y, d.z);
            // The remembered tube, not the quarter the points would give,
            // where it fits inside the major radius (a tube as wide would
            // cut through the axis), as for a typed vector.
            if (V().gRadius2 < d.length()) {
                // Set after construction, so the torus has to be regenerated to take the new tube.
                torus->data.values[1] = V().gRadius2;
                torus->Regen();
            }
        }
    }
    commitPicked(torus, kUndoName, [method](SolidClass& s) { show(method, s); });
}

SolidClass* newOnePoint() { return new TorusClass(static_cast<unsigned char>(150)); }
SolidClass* newTwoPoints() { return new TorusClass(static_cast<unsigned char>(151)); }
SolidClass* newBox() { return new TorusClass(static_cast<unsigned char>(152)); }

} // namespace

void TORUSUIO_uio()
{
    TorusToolValues& v = V();
    firstUse(v.first, {&v.gRadius, &v.gRadius2});
    runTool({{5026, 5027, 5028}, {1370, 1371, 1372}, &LastTorusSelect, 1, enter, pick});
}

// Typed diameters lose their sign and are halved: 40 and 10 give radii 20 and 5. Values near 0, or
// a minor not smaller than the major, are ignored without a beep and the stored radii stay.
void torusuio_QBCreate1PtTorus(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kOnePoint.count, f);
    f[3] = std::fabs(f[3]);
    f[4] = std::fabs(f[4]);
    if (f[3] < kTiny || f[4] < kTiny || f[3] <= f[4]) return;
    V().gRadius = f[3] / 2;
    V().gRadius2 = f[4] / 2;
    // In mode 1 the radii are remembered but no torus is made or changed.
    if (mode == 1) return;
    // The held torus's screen area is erased as a whole, whatever crosses it
    // drawn again with the window.
    SolidClass* torus = applyTyped(
        kModifyNames[0], kCreateNames[0], newOnePoint,
        [&](SolidClass& s) {
            const Pt3D p = pointAt(f);
            s.AssignPts(&p, 1);
            s.data.values[0] = V().gRadius;
            s.data.values[1] = V().gRadius2;
        },
        kEraseArea);
    // The centre is shown as the torus holds it; without a torus the typed one stays.
    if (torus != nullptr) putPoint(f, torus->GetPts(0));
    f[3] = 2 * V().gRadius;
    f[4] = 2 * V().gRadius2;
    loadBar(kOnePoint, f, false);
}

void torusuio_QBCreate2PtTorus(char (*texts)[255], unsigned char const*, unsigned char edited, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kTwoPoints.count, f);
    const Pt3D p0 = pointAt(f), vector = pointAt(f + 3);
    // Decides which fields rule: an edited component makes the vector's length the major radius,
    // while any other edit takes the diameters and ignores the vector's length.
    const bool vectorEdited = edited >= 3 && edited <= 5;
    if ((vectorEdited && vector.x == 0 && vector.y == 0 && vector.z == 0) ||
        (!vectorEdited && (f[6] == 0 || f[7] == 0)) || f[7] >= f[6]) {
        SYS_Beep(1);
        return;
    }
    if (vectorEdited) {
        const double length = vector.length();
        // The tube is kept while it is smaller than the new major radius. With 5 remembered, a
        // vector of length 4 gives a major radius of 4 and a tube of 1, a quarter of it.
        V().gRadius2 = length > V().gRadius2 ? f[7] / 2 : length / 4;
        V().gRadius = length;
    } else {
        V().gRadius = f[6] / 2;
        V().gRadius2 = f[7] / 2;
    }
    if (mode == 1) return;
    SolidClass* torus = applyTyped(kModifyNames[1], kCreateNames[1], newTwoPoints, [&](SolidClass& s) {
        Pt3D p1 = p0 + vector;
        // A typed diameter must not turn the torus, so the second point is set along the solid's
        // own x axis. With axis (1, 0, 0) and diameter 40 it lies 20 from the centre in x.
        if (!vectorEdited) {
            Pt3D x = s.data.xAxis.normal();
            V3ScalMult(V().gRadius, x, &x);
            p1 = p0 + x;
        }
        s.data.values[0] = V().gRadius;
        s.data.values[1] = V().gRadius2;
        const Pt3D pts[2] = {p0, p1};
        s.AssignPts(pts, 2);
    });
    // What the solid really holds goes back into the shared radii and the bar, replacing the typed
    // numbers.
    if (torus != nullptr) {
        V().gRadius = torus->data.values[0];
        V().gRadius2 = torus->data.values[1];
        putPoint(f, torus->GetPts(0));
        putPoint(f + 3, torus->GetPts(1) - torus->GetPts(0));
        f[6] = 2 * V().gRadius;
        f[7] = 2 * V().gRadius2;
    }
    loadBar(kTwoPoints, f, false);
}

void torusuio_QBCreateDiagTorus(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kBox.count, f);
    const Diagonal d = diagonalOf(f);
    short field = -1;
    // A nonzero result is the message to show, and field receives the position of the component at
    // fault. The bar is refused before anything is applied.
    if (const unsigned message = componentCheck(d, 3370, &field)) {
        refuse(kBox, f, message, field);
        return;
    }
    if (mode == 1) return;
    SolidClass* torus = applyTyped(kModifyNames[2], kCreateNames[2], newBox, [&](SolidClass& s) {
        const Pt3D pts[3] = {d.p0, d.p1, d.p2};
        s.AssignPts(pts, 3);
    });
    // This bar has no radius fields, so the radii are learnt from the torus that the three points
    // produced.
    if (torus != nullptr) {
        V().gRadius = torus->data.values[0];
        V().gRadius2 = torus->data.values[1];
    }
    loadBar(kBox, f, false);
}
