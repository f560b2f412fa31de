// The tools of the primitives that stand on a base along an axis: the
// cylinder and the cone (a round or elliptic base) and the prism and the
// pyramid (a regular polygon). Each is placed by the centre of its base, by
// its base centre and top (or apex), or in a box of three clicks; typed
// values build or change one. The four differ only by their tables and
// their constructors.
#include <cmath>

#include "base/math/vector_geometry.h"
#include "entities/solids/cone_solid.h"
#include "entities/solids/cylinder_solid.h"
#include "entities/solids/primitive_edit.h"
#include "entities/solids/prism_solid.h"
#include "entities/solids/pyramid_solid.h"
#include "platform/input.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/primitive_tools.h"
#include "ui/dialog.h"

using namespace primtools;

namespace {

// "A value is missing or too small to use."
constexpr unsigned kWrongSize = 4652;

// Builds four kinds of solid from picks or from typed values with one set of templates, steered by
// a constant table per kind. runAxial hands the table's loop to the tool engine, which is given
// enterOf to fill the QuickBar for a method and pickOf to take the clicks, build the solid and
// show it. Typed values arrive through the callbacks at the end, which check them, remember them
// and pass them to applyTyped. Both paths share the remembered values of the kind, so a size typed
// once serves the next pick. Throughout, method 0 is one point, 1 is base and top, and 2 is the
// box.
enum class Kind { Cylinder, Cone, Prism, Pyramid };

constexpr BarField kDiameter{137, QBAR_Length}, kHeight{648, QBAR_Length}, kSides{1110, QBAR_Integer};
// The same number as kHeight but typed as the Z of a vector, because in a box the height follows
// the X and Y components as the third one.
constexpr BarField kBoxHeight{648, QBAR_VectorZ};

// The arrays are indexed by method. Picks use undoNames, while typed values use modifyNames or
// createNames, and subTypes serves only solids made from typed values.
struct AxialTool {
    Kind kind;
    AxialToolValues& (*values)();
    unsigned char subTypes[3];
    unsigned instructions[3]; // 0: none
    unsigned prefix;
    unsigned undoNames[3];
    unsigned modifyNames[3], createNames[3];
    BarLayout layouts[3];
    QBarCallback callbacks[3];
    ToolLoop loop;
};

// These two kinds have a side count and their own order of data slots, see writeSizes.
bool sided(Kind k) { return k == Kind::Prism || k == Kind::Pyramid; }

AxialToolValues& cylinderValues() { return PRIMTOOLS_Values().cylinder; }
AxialToolValues& coneValues() { return PRIMTOOLS_Values().cone; }
AxialToolValues& prismValues() { return PRIMTOOLS_Values().prism; }
AxialToolValues& pyramidValues() { return PRIMTOOLS_Values().pyramid; }

// Declared ahead because the tables below store the addresses of these functions.
template <Kind K> void enterOf(uint8_t method);
template <Kind K> void pickOf(uint8_t method);

// The place of a field here is its index in the f arrays of enterOf, show and the typed handlers,
// so a field that is moved has to be moved there too.
const BarLayout kRoundOnePoint{5, {kPointX, kPointY, kPointZ, kDiameter, kHeight}, 4};
const BarLayout kRoundTwoPoints{7, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kVectorZ, kDiameter}, 6};
const BarLayout kRoundBox{6, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kBoxHeight}, 5};
const BarLayout kSidedOnePoint{6, {kPointX, kPointY, kPointZ, kDiameter, kHeight, kSides}, 4};
const BarLayout kSidedTwoPoints{8, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kVectorZ, kDiameter, kSides}, 6};
const BarLayout kPrismBox{7, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kBoxHeight, kSides}, 6};
const BarLayout kPyramidBox{7, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kBoxHeight, kSides}, 5};

// The layouts are copied into the tables, so they have to be defined above them.
const AxialTool kCylinder{Kind::Cylinder, cylinderValues, {140, 141, 142}, {1093, 1094, 1095}, 3359, {1092, 1092, 1092},
                          {1086, 1088, 1090}, {1087, 1089, 1091}, {kRoundOnePoint, kRoundTwoPoints, kRoundBox},
                          {cylinderuio_QBCreate1PtCylinder, cylinderuio_QBCreate2PtCylinder, cylinderuio_QBCreateDiagCylinder},
                          {{11020, 11021, 11022}, {1096, 1097, 1098}, &LastCylinderSelect, 1, enterOf<Kind::Cylinder>,
                           pickOf<Kind::Cylinder>}};
const AxialTool kCone{Kind::Cone, coneValues, {160, 161, 162}, {1079, 1080, 1081}, 1082, {1078, 1078, 1078},
                      {1072, 1074, 1076}, {1073, 1075, 1077}, {kRoundOnePoint, kRoundTwoPoints, kRoundBox},
                      {coneuio_QBCreate1PtCone, coneuio_QBCreate2PtCone, coneuio_QBCreateDiagCone},
                      {{5023, 5024, 5025}, {1083, 1084, 1085}, &LastConeSelect, 2, enterOf<Kind::Cone>, pickOf<Kind::Cone>}};
// The 0 among the instructions belongs to the box: pickOf then gives none of its own and leaves
// the prompting to getBox, which gets the prefix.
const AxialTool kPrism{Kind::Prism, prismValues, {135, 136, 137}, {1111, 1118, 0}, 1119, {1112, 1115, 1115},
                       {1108, 1113, 1116}, {1109, 1114, 1117}, {kSidedOnePoint, kSidedTwoPoints, kPrismBox},
                       {prismuio_QBCreate1PtPrism, prismuio_QBCreate2PtPrism, prismuio_QBCreateDiagPrism},
                       {{5030, 5031, 5032}, {1120, 1121, 1122}, &LastPrismSelect, 2, enterOf<Kind::Prism>,
                        pickOf<Kind::Prism>}};
const AxialTool kPyramid{Kind::Pyramid, pyramidValues, {130, 131, 132}, {1130, 1131, 1132}, 1133, {1129, 1129, 1129},
                         {1123, 1125, 1127}, {1124, 1126, 1128}, {kSidedOnePoint, kSidedTwoPoints, kPyramidBox},
                         {pyramiduio_QBCreate1PtPyramid, pyramiduio_QBCreate2PtPyramid, pyramiduio_QBCreateDiagPyramid},
                         {{5033, 5034, 5035}, {1134, 1135, 1136}, &LastPyramidSelect, 2, enterOf<Kind::Pyramid>,
                          pickOf<Kind::Pyramid>}};

const AxialTool& toolOf(Kind k)
{
    switch (k) {
    case Kind::Cylinder: return kCylinder;
    case Kind::Cone: return kCone;
    case Kind::Prism: return kPrism;
    default: return kPyramid;
    }
}

// Fills the bar before anything is picked: the work plane's origin as the point, then the
// remembered sizes. Radii are kept and diameters shown, hence the factor 2.
template <Kind K> void enterOf(uint8_t method)
{
    const AxialTool& t = toolOf(K);
    AxialToolValues& v = t.values();
    double f[kQBarFields] = {};
    putPoint(f, planeLoc());
    if (method == 0) {
        f[3] = 2 * v.gMajorRadius;
        f[4] = v.gHeight;
        // Written for the round kinds too, where it does no harm: their layout has five fields, so
        // index 5 lies behind the last one.
        f[5] = v.gNumSides;
    } else if (method == 1) {
        // Only the cylinder proposes its height as the Z of the axis vector; for the other kinds
        // the vector starts at zero.
        if (K == Kind::Cylinder) f[5] = v.gHeight;
        f[6] = 2 * v.gMajorRadius;
        f[7] = v.gNumSides;
    } else if (K == Kind::Cone) {
        f[3] = 2 * v.gMajorRadius;
        f[4] = 2 * v.gMinorRadius;
        f[5] = v.gHeight;
    } else if (sided(K)) {
        // The box is put together along the plane's own axes and then turned into model axes.
        // Radii 2 and 1 with height 5 give the plane vector (4,2,5), which fills fields 3 to 5.
        putPoint(f + 3, toModelVec(Pt3D(2 * v.gMajorRadius, 2 * v.gMinorRadius, v.gHeight)));
        f[6] = v.gNumSides;
    } else {
        f[5] = v.gHeight;
    }
    loadBar(t.layouts[method], f, true);
    QBAR_Activate(t.callbacks[method], 1);
}

// p has to hold one point for method 0 and two for the others; axes are read only for the box. The
// solid is allocated here and handed to the caller.
SolidClass* build(Kind k, uint8_t method, const Pt3D* p, const Pt3D* axes, AxialToolValues& v)
{
    const short sides = v.gNumSides;
    if (method == 0) {
        switch (k) {
        case Kind::Cylinder: return new CylinderClass(p[0], v.gMajorRadius, v.gMajorRadius, v.gHeight);
        case Kind::Cone: return new ConeClass(p[0], v.gMajorRadius, v.gHeight);
        case Kind::Prism: return new PrismClass(p[0], v.gMajorRadius, v.gMajorRadius, v.gHeight, sides);
        default: return new PyramidClass(p[0], v.gMajorRadius, v.gHeight, sides);
        }
    }
    if (method == 1) {
        // With two points the height follows from the picks: (0,0,0) and (3,4,0) give 5. It is
        // stored, so a later one-point solid takes it over.
        v.gHeight = V3Dist2Pts(p[0], p[1]);
        switch (k) {
        case Kind::Cylinder: return new CylinderClass(p[0], p[1], v.gMajorRadius, v.gMajorRadius);
        case Kind::Cone: return new ConeClass(p[0], p[1], v.gMajorRadius);
        case Kind::Prism: return new PrismClass(p[0], p[1], v.gMajorRadius, v.gMinorRadius, sides);
        default: return new PyramidClass(p[0], p[1], v.gMajorRadius, sides);
        }
    }
    // The box constructors get the corners and the axes instead of radii, and the height as a
    // number in place of the third point.
    switch (k) {
    case Kind::Cylinder: return new CylinderClass(p[0], p[1], v.gHeight, axes[0], axes[1]);
    case Kind::Cone: return new ConeClass(p[0], p[1], v.gHeight, axes[0], axes[1]);
    case Kind::Prism: return new PrismClass(p[0], p[1], v.gHeight, axes[0], axes[1], sides);
    default: return new PyramidClass(p[0], p[1], v.gHeight, axes[0], axes[1], sides);
    }
}

// The bar after a pick.
void show(Kind k, uint8_t method, SolidClass& s)
{
    const AxialTool& t = toolOf(k);
    AxialToolValues& v = t.values();
    double f[kQBarFields] = {};
    // The points come from the finished solid and not from the clicks, so the bar also shows what
    // a later step, such as orientOnFace, changed.
    const Pt3D d0 = s.GetPts(0);
    putPoint(f, d0);
    if (method == 0) {
        f[3] = 2 * v.gMajorRadius;
        f[4] = v.gHeight;
        f[5] = v.gNumSides;
    } else if (method == 1) {
        // The bar holds the axis as a vector from the base: base (1,0,0) and top (1,0,5) show as
        // (0,0,5).
        putPoint(f + 3, s.GetPts(1) - d0);
        f[6] = 2 * v.gMajorRadius;
        f[7] = v.gNumSides;
    } else if (sided(k)) {
        const Pt3D diagonal = s.GetPts(2) - d0;
        // The height is the part of the diagonal along the plane's normal, so the model vector is
        // turned into plane axes first. The fields still show the model vector.
        v.gHeight = toLocalVec(diagonal).z;
        putPoint(f + 3, diagonal);
        f[6] = v.gNumSides;
    } else {
        const Pt3D base = s.GetPts(1) - d0;
        f[3] = base.x;
        f[4] = base.y;
        // Slot 3 is where writeSizes keeps a cylinder's height; the other round kind shows the
        // remembered one.
        if (k == Kind::Cylinder) v.gHeight = s.data.values[3];
        f[5] = v.gHeight;
    }
    loadBar(t.layouts[method], f, false);
}

template <Kind K> void pickOf(uint8_t method)
{
    const AxialTool& t = toolOf(K);
    AxialToolValues& v = t.values();
    if (t.instructions[method] != 0) instruct(t.instructions[method]);
    Pt3D p[3], axes[3];
    if (method == 2) {
        // Kept because getBox writes straight into the remembered height.
        const double remembered = v.gHeight;
        if (!getBox(t.prefix, p, &v.gHeight, axes)) return;
        // A box without height stands as high as the remembered height.
        if (v.gHeight < kTiny) v.gHeight = remembered;
    } else {
        const long wanted = method == 0 ? 1 : 2;
        const long given = getPoints(wanted, p);
        // A change of tool is tested before the count, so that it is not mistaken for an input
        // without points.
        if (NewOption != 0) return;
        if (given == 0) {
            // The prism asks again; the others end and are started afresh.
            if (K != Kind::Prism) NewOption = 1;
            return;
        }
        // One point where two are wanted builds nothing, and the pick is dropped.
        if (given < wanted) return;
    }
    SolidClass* solid = build(K, method, p, axes, v);
    // A single point gives no direction, so only this method takes its orientation from a face;
    // the other two have theirs from the picks.
    if (method == 0) orientOnFace(solid);
    // The lambda copies method, and show gets the solid from commitPicked rather than through the
    // pointer used here.
    commitPicked(solid, t.undoNames[method], [method](SolidClass& s) { show(K, method, s); });
}

// The values every written primitive of the kind takes: the base radius
// along X, a circular base, the top radius (the cylinder's equals its base,
// the cone's and pyramid's are pointed) and the height.
void writeSizes(Kind k, SolidClass& s, double radius, double height, short sides)
{
    // The two families order their slots differently. Radius 2 and height 5 give a cylinder the
    // values 2, 1, 2, 5 and a cone 2, 1, 0, 5. A prism with six sides gets 6 in options[0] and 5,
    // 2, 1 in the values; a pyramid adds 0 for its point.
    if (sided(k)) {
        s.data.options[0] = sides;
        s.data.values[0] = height;
        s.data.values[1] = radius;
        s.data.values[2] = 1.0;
        if (k == Kind::Pyramid) s.data.values[3] = 0;
        return;
    }
    s.data.values[0] = radius;
    s.data.values[1] = 1.0;
    s.data.values[2] = k == Kind::Cylinder ? radius : 0;
    s.data.values[3] = height;
}

// Makes a solid that knows only its subtype. The lambda given to applyTyped supplies points and
// sizes, so the same lambda serves a new solid and a changed one.
template <Kind K> SolidClass* makeOf(uint8_t method)
{
    const unsigned char t = toolOf(K).subTypes[method];
    switch (K) {
    case Kind::Cylinder: return new CylinderClass(t);
    case Kind::Cone: return new ConeClass(t);
    case Kind::Prism: return new PrismClass(t);
    default: return new PyramidClass(t);
    }
}
// Makes kind and method part of the type, which leaves a plain function without arguments for
// applyTyped to call.
template <Kind K, uint8_t M> SolidClass* make() { return makeOf<K>(M); }

template <Kind K> void onePoint(char (*texts)[255], short mode)
{
    const AxialTool& t = toolOf(K);
    AxialToolValues& v = t.values();
    double f[kQBarFields] = {};
    readFields(texts, t.layouts[0].count, f);
    // A diameter or a height at or below zero is refused with the note.
    if (!(f[3] >= kTiny) || !(f[4] >= kTiny)) {
        // Mode 1 only stores values, so it refuses silently here and returns below before any
        // solid is touched.
        if (mode != 1) alert(kWrongSize);
        return;
    }
    // The pyramid's one point takes any side count and leaves the refusal
    // to its rebuild.
    if (K == Kind::Prism && f[5] < 3) return;
    // Stored only after the checks, so a refused entry leaves the remembered sizes as they were.
    v.gHeight = f[4];
    // A typed diameter of 5 becomes 2.5 for both radii, with ratio 1: the base is a circle.
    v.gMajorRadius = v.gMinorRadius = f[3] / 2;
    v.gRadiusRatio = 1;
    // The cast cuts off a fraction: 6.9 becomes 6 sides.
    if (sided(K)) v.gNumSides = static_cast<int16_t>(f[5]);
    if (mode == 1) return;
    applyTyped(t.modifyNames[0], t.createNames[0], make<K, 0>, [&](SolidClass& s) {
        const Pt3D p = pointAt(f);
        s.AssignPts(&p, 1);
        writeSizes(K, s, f[3] / 2, f[4], v.gNumSides);
    });
    loadBar(t.layouts[0], f, false);
}

template <Kind K> void twoPoints(char (*texts)[255], short mode)
{
    const AxialTool& t = toolOf(K);
    AxialToolValues& v = t.values();
    double f[kQBarFields] = {};
    readFields(texts, t.layouts[1].count, f);
    // The second point is typed relative to the first: base (1,1,0) and vector (0,0,4) give the
    // top (1,1,4) and the length 4.
    const Pt3D p0 = pointAt(f), p1 = p0 + pointAt(f + 3);
    const double length = V3Dist2Pts(p0, p1);
    // Written as a negation so that a value that is not a number is refused as well.
    if (!(f[6] >= kTiny) || length < kTiny) {
        if (mode != 1) alert(kWrongSize);
        return;
    }
    // Fewer than three sides make no polygon; the entry is dropped without a note and before
    // anything is stored.
    if (sided(K) && f[7] < 3) return;
    v.gMajorRadius = v.gMinorRadius = f[6] / 2;
    v.gRadiusRatio = 1;
    if (sided(K)) v.gNumSides = static_cast<int16_t>(f[7]);
    v.gHeight = length;
    if (mode == 1) return;
    SolidClass* solid = applyTyped(t.modifyNames[1], t.createNames[1], make<K, 1>, [&](SolidClass& s) {
        writeSizes(K, s, f[6] / 2, length, v.gNumSides);
        const Pt3D pts[2] = {p0, p1};
        s.AssignPts(pts, 2);
    });
    // For these kinds the bar is filled again from the solid, so it shows the points as they were
    // after the change. Without a solid the typed values stay.
    if (solid != nullptr && sided(K)) {
        putPoint(f, solid->GetPts(0));
        putPoint(f + 3, solid->GetPts(1) - solid->GetPts(0));
        f[6] = 2 * v.gMajorRadius;
        f[7] = v.gNumSides;
    }
    loadBar(t.layouts[1], f, false);
}

// The box of a cylinder or cone: its base the ellipse in the rectangle
// P0 P1 centred on it, its height P1 to P2.
template <Kind K> void roundBox(char (*texts)[255], short mode)
{
    const AxialTool& t = toolOf(K);
    AxialToolValues& v = t.values();
    double f[kQBarFields] = {};
    readFields(texts, t.layouts[2].count, f);
    const Diagonal d = diagonalOf(f);
    const Pt3D middle = V3AffComb(0.5, d.p0, d.p1);
    Pt3D foot;
    // The distance from the middle to the line through P0 along the plane's Y is half the width in
    // X. Corners (0,0,0) and (6,4,0) have the middle (3,2,0), so major is 3 and minor 2. Major
    // therefore means along X, not the longer one: a box of 4 by 6 gives 2 and 3.
    const double major = std::fabs(V3ProjPtToLine(middle, d.p0, d.p0 + planeY(), &foot));
    const double minor = std::fabs(V3ProjPtToLine(middle, d.p0, d.p0 + planeX(), &foot));
    const double height = V3Dist2Pts(d.p1, d.p2);
    // Only the first failure is reported, in the order width, depth, height.
    unsigned message = 0;
    if (major < kTiny)
        message = 3356;
    else if (minor < kTiny)
        message = 3357;
    else if (height < kTiny)
        message = 3358;
    if (message != 0) {
        refuse(t.layouts[2], f, message, -1);
        return;
    }
    v.gHeight = height;
    v.gMajorRadius = major;
    v.gMinorRadius = minor;
    // Major has passed the check above, so this never divides by zero. For 3 and 2 the ratio is
    // 0.667; it is above 1 when the box is deeper than wide.
    v.gRadiusRatio = minor / major;
    if (mode == 1) return;
    applyTyped(t.modifyNames[2], t.createNames[2], make<K, 2>, [&](SolidClass& s) {
        const Pt3D pts[3] = {d.p0, d.p1, d.p2};
        s.AssignPts(pts, 3);
        if (K == Kind::Cylinder) {
            // This call takes its own order, with the height first, and not that of the data
            // slots. The last entry repeats the base radius, which keeps the sides straight.
            double sizes[4] = {v.gHeight, v.gMajorRadius, v.gRadiusRatio, v.gMajorRadius};
            SOLIDU_EditCylinder(&s, sizes);
        }
    });
    loadBar(t.layouts[2], f, false);
}

// The box of a prism or pyramid: its sides from the box's components.
template <Kind K> void sidedBox(char (*texts)[255], short mode)
{
    const AxialTool& t = toolOf(K);
    AxialToolValues& v = t.values();
    double f[kQBarFields] = {};
    readFields(texts, t.layouts[2].count, f);
    const Diagonal d = diagonalOf(f);
    short field = -1;
    // The components are checked before the side count, so a bad box is reported first. On a
    // refusal field says which entry of the bar is meant; 6 is the side count.
    unsigned message = componentCheck(d, 3358, &field);
    if (message == 0 && f[6] < 3) {
        message = 3361;
        field = 6;
    }
    if (message != 0) {
        refuse(t.layouts[2], f, message, field);
        return;
    }
    // The sizes come from the box's components: (4,2,5) gives height 5, radii 2 and 1 and ratio
    // 0.5. The division needs an X other than 0.
    v.gHeight = d.w.z;
    v.gMajorRadius = d.w.x / 2;
    v.gMinorRadius = d.w.y / 2;
    v.gRadiusRatio = v.gMinorRadius / v.gMajorRadius;
    // A box drawn towards negative X has a negative radius and so a negative ratio. The prism
    // drops the sign; the pyramid keeps it.
    if (K == Kind::Prism) v.gRadiusRatio = std::fabs(v.gRadiusRatio);
    v.gNumSides = static_cast<int16_t>(f[6]);
    if (mode == 1) return;
    applyTyped(t.modifyNames[2], t.createNames[2], make<K, 2>, [&](SolidClass& s) {
        writeSizes(K, s, v.gMajorRadius, v.gHeight, v.gNumSides);
        const Pt3D pts[3] = {d.p0, d.p1, d.p2};
        s.AssignPts(pts, 3);
    });
    loadBar(t.layouts[2], f, false);
}

void runAxial(const AxialTool& t)
{
    AxialToolValues& v = t.values();
    // Has to come before runTool, because enterOf puts these sizes into the bar at once. The side
    // count is not among the values handed over.
    firstUse(v.first, {&v.gMajorRadius, &v.gMinorRadius, &v.gHeight});
    runTool(t.loop);
}

} // namespace

void CYLINDERUIO_uio() { runAxial(kCylinder); }
void CONEUIO_uio() { runAxial(kCone); }
void PRISMUIO_uio() { runAxial(kPrism); }
void PYRAMIDUIO_uio() { runAxial(kPyramid); }

// Runs the prism's box method by itself, without runAxial: the bar is filled once, picks follow
// until another tool is chosen, and then the bar is cleared.
void prismuio_CreateDiag()
{
    enterOf<Kind::Prism>(2);
    while (NewOption == 0) pickOf<Kind::Prism>(2);
    QBAR_Activate(nullptr, 1);
}

// These functions give the templates the signature the QuickBar calls. The field types and the
// last edited field are not used; m is the mode, where 1 means store only.
void cylinderuio_QBCreate1PtCylinder(char (*t)[255], unsigned char const*, unsigned char, short m) { onePoint<Kind::Cylinder>(t, m); }
void cylinderuio_QBCreate2PtCylinder(char (*t)[255], unsigned char const*, unsigned char, short m) { twoPoints<Kind::Cylinder>(t, m); }
void cylinderuio_QBCreateDiagCylinder(char (*t)[255], unsigned char const*, unsigned char, short m) { roundBox<Kind::Cylinder>(t, m); }
void coneuio_QBCreate1PtCone(char (*t)[255], unsigned char const*, unsigned char, short m) { onePoint<Kind::Cone>(t, m); }
void coneuio_QBCreate2PtCone(char (*t)[255], unsigned char const*, unsigned char, short m) { twoPoints<Kind::Cone>(t, m); }
void coneuio_QBCreateDiagCone(char (*t)[255], unsigned char const*, unsigned char, short m) { roundBox<Kind::Cone>(t, m); }
void prismuio_QBCreate1PtPrism(char (*t)[255], unsigned char const*, unsigned char, short m) { onePoint<Kind::Prism>(t, m); }
void prismuio_QBCreate2PtPrism(char (*t)[255], unsigned char const*, unsigned char, short m) { twoPoints<Kind::Prism>(t, m); }
void prismuio_QBCreateDiagPrism(char (*t)[255], unsigned char const*, unsigned char, short m) { sidedBox<Kind::Prism>(t, m); }
void pyramiduio_QBCreate1PtPyramid(char (*t)[255], unsigned char const*, unsigned char, short m) { onePoint<Kind::Pyramid>(t, m); }
void pyramiduio_QBCreate2PtPyramid(char (*t)[255], unsigned char const*, unsigned char, short m) { twoPoints<Kind::Pyramid>(t, m); }
void pyramiduio_QBCreateDiagPyramid(char (*t)[255], unsigned char const*, unsigned char, short m) { sidedBox<Kind::Pyramid>(t, m); }
