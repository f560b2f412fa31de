// The DXF import's dimension converters: rotated, aligned, radial,
// diametric, ordinate, two-line and three-point angular and arc-length
// dimensions become the program's dimensions of the matching kind, built
// from the current dimension settings and measuring what the drawing's
// dimension measured.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"
#include "dimensions/length_dimension.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "dxf/geometry.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "exchange/dxf_dumpers.h"

using dxf::vadd;
using dxf::vdot;
using dxf::vlen;
using dxf::vmul;
using dxf::vsub;

namespace {

constexpr double kMaxCoordinate = 1e15;
constexpr double kTiny = 1e-12;
// A rotation this close to a multiple of 90 degrees is taken as that one.
constexpr double kRightAngleTolerance = 1e-9;
constexpr double kIntersectTolerance = 0.0001;

bool usable(Pt3D p) { return DXF_UsablePoint(p); }
bool usableAll(std::initializer_list<Pt3D> points)
{
    for (const Pt3D& p : points)
        if (!usable(p)) return false;
    return true;
}
bool normalOk(const dxf::Entity& e) { return DXF_NormalOk(e); }
DumpResult none() { return DXF_Nothing(); }
DumpResult made(EntData* e) { return DXF_Made(e); }
DumpResult refused(const char* why) { return DXF_Refused(why); }

// The text position in world coordinates (the format keeps it in the
// dimension's object coordinates).
Pt3D textAt(const dxf::Entity& source) { return source.ocsToWcs(source.textPosition()); }

// The drawing's text height of the dimension: its own override, else its
// style's; 0 when neither is usable.
double drawingTextHeight(const DxfImportContext& context, const dxf::Entity& source)
{
    double h = 0;
    if (source.hasDimtxt()) h = source.dimtxt();
    else if (const dxf::DimStyle* style = context.db.dimStyles.get(context.db.dimStyles.find(source.data().style)))
        h = style->dimtxt;
    return std::isfinite(h) && h > 0 && h < kMaxCoordinate ? h : 0;
}

// The plane of a dimension: the object coordinate axes of its normal, in
// which the format measures its rotation.
void planeAxes(const dxf::Entity& source, Pt3D* x, Pt3D* y) { dxf::ocsAxes(dxf::vunit(source.normal), x, y); }

}  // namespace

std::string DXF_DimensionText(const std::string& utf8, const std::string& codePage)
{
    if (utf8.empty()) return std::string();
    // "<>" stands for the measured value, which the program writes "#".
    std::string marked;
    marked.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '<' && i + 1 < utf8.size() && utf8[i + 1] == '>') {
            marked.push_back('#');
            ++i;
        } else {
            marked.push_back(utf8[i]);
        }
    }
    int style = 0;
    return DXF_ProgramText(marked, codePage, &style);
}

void dumpDimData(DxfImportContext& context, const dxf::Entity& source, DimenClass* dimension)
{
    if (dimension == nullptr) return;
    dimension->ArrowLeader(0, 1);
    dimension->TextPlacement(2);
    const std::string text = DXF_DimensionText(source.dimensionText(), context.db.codePage());
    // The measured value alone is what the dimension shows anyway (with
    // its kind's prefix, which SetText would clear).
    if (!text.empty() && text != "#") dimension->SetText(text.c_str());
    if (const double h = drawingTextHeight(context, source); h > 0) dimension->TextHeight(h, 1);
    dumpEntityData(context, source, dimension);
}

namespace {

// ---- Linear dimensions

// The kind of a rotated dimension by its rotation: horizontal at 0 and 180
// degrees, vertical at 90 and 270, parallel along the rotation otherwise.
unsigned char rotatedKind(double rotation)
{
    double r = std::fmod(rotation, M_PI);
    if (r < 0) r += M_PI;
    if (r <= kRightAngleTolerance || M_PI - r <= kRightAngleTolerance) return DIMKIND_Horizontal;
    if (std::fabs(r - M_PI / 2) <= kRightAngleTolerance) return DIMKIND_Vertical;
    return DIMKIND_Parallel;
}

DumpResult linearDimension(DxfImportContext& context, const dxf::Entity& source, unsigned char kind, Pt3D first,
                           Pt3D second)
{
    const Pt3D text = textAt(source);
    if (!usableAll({first, second, text})) return refused("Bad dimension");
    Pt3D x, y;
    planeAxes(source, &x, &y);
    auto* dim = new HVPDim(&gDimenData);
    dim->m_flags.SetSubType(kind);
    dim->SetAxis(x, y);
    const Pt3D pts[3] = {first, second, text};
    dim->AssignPts(pts, 3);
    DIMEN_UpdateFirstOffset(dim);
    dim->Regen();
    dumpDimData(context, source, dim);
    DIMEN_UpdateFirstOffset(dim);
    dim->Regen();
    return made(dim);
}

class RotatedDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        const double rotation = source.d[0];
        if (!normalOk(source) || !std::isfinite(rotation)) return refused("Bad dimension");
        const Pt3D first = source.xLine1Point();
        Pt3D second = source.xLine2Point();
        const unsigned char kind = rotatedKind(rotation);
        if (kind == DIMKIND_Parallel) {
            // A dimension at any other angle measures the extension points'
            // distance along its rotation: a parallel dimension between the
            // first point and the second projected onto that direction.
            Pt3D x, y;
            planeAxes(source, &x, &y);
            const Pt3D along = vadd(vmul(x, std::cos(rotation)), vmul(y, std::sin(rotation)));
            second = vadd(first, vmul(along, vdot(vsub(second, first), along)));
        }
        return linearDimension(context, source, kind, first, second);
    }
};

class AlignedDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        if (!normalOk(source)) return refused("Bad dimension");
        return linearDimension(context, source, DIMKIND_Parallel, source.xLine1Point(), source.xLine2Point());
    }
};

// ---- Radial dimensions

// Two turns in degrees this close are one (the format keeps them to about
// sixteen digits).
constexpr double kTurnTolerance = 1e-6;

double turnApart(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// The value text turned as the drawing gives it: a radial dimension lays
// its text along the leader (its text placement 2, which the shared data
// gives it) or level (placement 1), and the drawing's text rotation, in its
// object coordinates and none for level, says which.
void keepTextTurn(const dxf::Entity& source, DimenClass* dim)
{
    const TextClass* value = dim->GetTextPtr(DIMEN_ItemValue);
    const double r = source.textRotation();
    if (value == nullptr || !std::isfinite(r)) return;
    Pt3D x, y;
    planeAxes(source, &x, &y);
    const Pt3D along = vadd(vmul(x, std::cos(r)), vmul(y, std::sin(r)));
    const DimenStruct& s = dim->Settings();
    const double wanted = V3_3PtAngle(s.xAxis, Pt3D(0, 0, 0), along, s.normal);
    if (turnApart(value->GetAngle(), wanted) < kTurnTolerance) return;
    if (turnApart(wanted, 0.0) < kTurnTolerance) {
        dim->TextPlacement(1);
        dim->Regen();
    }
}

DumpResult radialDimension(DxfImportContext& context, const dxf::Entity& source, unsigned char kind, Pt3D centre,
                           Pt3D chord, const char* prefix)
{
    const Pt3D text = textAt(source);
    if (!normalOk(source) || !usableAll({centre, chord, text}) || vlen(vsub(chord, centre)) <= kTiny)
        return refused("Bad dimension");
    auto* dim = new RadialDimen(&gDimenData);
    dim->m_flags.SetSubType(kind);
    dim->SetTextStr(DIMEN_ItemPrefix, prefix);
    const Pt3D pts[3] = {centre, chord, text};
    dim->AssignPts(pts, 3);
    dim->Regen();
    dumpDimData(context, source, dim);
    dim->Regen();
    keepTextTurn(source, dim);
    return made(dim);
}

class RadialDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        return radialDimension(context, source, DIMKIND_RadiusOut, source.centerPoint(), source.chordPoint(), "R ");
    }
};

class DiametricDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        static const char kDiameterPrefix[] = {DIMEN_DiameterSign, ' ', 0};
        const Pt3D chord = source.chordPoint(), far = source.farChordPoint();
        const Pt3D centre = vmul(vadd(chord, far), 0.5);
        return radialDimension(context, source, DIMKIND_DiameterOut, centre, chord, kDiameterPrefix);
    }
};

// ---- Ordinate dimensions

class OrdinateDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        const Pt3D origin = source.origin(), feature = source.definingPoint(), leader = source.leaderEndPoint();
        if (!normalOk(source) || !usableAll({origin, feature, leader})) return refused("Bad dimension");
        auto* dim = new OrdinateDim(&gDimenData);
        dim->m_flags.SetSubType(source.isUsingXAxis() ? DIMKIND_OrdinateX : DIMKIND_OrdinateY);
        const Pt3D pts[3] = {origin, feature, leader};
        dim->AssignPts(pts, 3);
        dim->Regen();
        dumpEntityData(context, source, dim);
        return made(dim);
    }
};

// ---- Angular dimensions

// The decimals an angle shows for the settings' decimals of a length.
short angularDecimals(short decimals)
{
    switch (decimals) {
    case 0: return 0;
    case 1: return 3;
    case 2: return 4;
    default: return 5;
    }
}

Pt3D reflect(Pt3D p, Pt3D about) { return vsub(vmul(about, 2.0), p); }

// The angle in degrees, 0 to 360, from direction a to direction b,
// counter-clockwise about n.
double turn(Pt3D a, Pt3D b, Pt3D n) { return V3_3PtAngle(a, Pt3D(0, 0, 0), b, n); }

class TwoLineAngularDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // The first line 13 to 14, the second 15 to 10, the arc through 16.
        Pt3D p[6] = {source.dimPoint(13), source.dimPoint(14), source.dimPoint(15), source.dimPoint(10), textAt(source),
                     textAt(source)};
        const Pt3D arc = source.dimPoint(16);
        if (!normalOk(source) || !usableAll({p[0], p[1], p[2], p[3], p[4], arc})) return refused("Bad dimension");
        if (vlen(vsub(p[1], p[0])) <= kTiny || vlen(vsub(p[3], p[2])) <= kTiny) return none();
        const Pt3D n = dxf::vunit(source.normal);
        Pt3D seg[4] = {p[0], p[1], p[2], p[3]};
        Pt3D vertex;
        double params[2] = {0, 0};
        if (V3Intersect(seg, &vertex, params, 0, 1) != 1 || !usable(vertex)) return none();
        // Parallel lines within the tolerance give no vertex either.
        const Pt3D d1 = dxf::vunit(vsub(p[1], p[0])), d2 = dxf::vunit(vsub(p[3], p[2]));
        if (vlen(dxf::vcross(d1, d2)) < kIntersectTolerance) return none();

        // The lines' directions bound four angles at the vertex; the arc
        // point chooses one. Reversing a line (both its ends reflected
        // through the vertex) turns its direction over, so that the
        // dimension measures the angle the arc lies in.
        auto reverseLine = [&p, &vertex](int first) {
            p[first] = reflect(p[first], vertex);
            p[first + 1] = reflect(p[first + 1], vertex);
        };
        const double between = turn(vsub(p[1], p[0]), vsub(p[3], p[2]), n);
        const double toArc = turn(vsub(p[1], p[0]), vsub(arc, vertex), n);
        const bool narrow = between <= 180.0;
        const double a1 = narrow ? between : between - 180.0;
        // Measured from the first direction, the angle bounded by the second
        // direction (or its reverse when the lines' angle is wide) comes first.
        if (toArc < a1) {
            if (!narrow) reverseLine(2);
        } else if (toArc < 180.0) {
            if (narrow) reverseLine(0);
            else reverseLine(2), reverseLine(0);
        } else if (toArc < 180.0 + a1) {
            if (narrow) reverseLine(0), reverseLine(2);
            else reverseLine(0);
        } else {
            if (narrow) reverseLine(2);
        }
        if (turn(vsub(p[1], p[0]), vsub(p[3], p[2]), n) > 180.0) {
            std::swap(p[0], p[2]);
            std::swap(p[1], p[3]);
        }

        auto* dim = new AngularDimen(&gDimenData);
        dim->AssignPts(p, 6);
        dim->DimNumDecimals(angularDecimals(dim->DimNumDecimals()));
        Pt3D x, y;
        GEOMU_AxisFromNormal(n, &x, &y);
        dim->SetAxis(x, y);
        // The lines measured, until the table reader ties the dimension to
        // the drawing's own lines (or lets them go): in no list. The tie
        // regenerates the dimension, once, with the drawing's settings below
        // and its parents settled.
        auto* first = new LineClass(p[0], p[1]);
        auto* second = new LineClass(p[2], p[3]);
        first->Regen();
        second->Regen();
        LINK_AddPCLink(first, dim, LINK_DIMENSION, 0, 1);
        LINK_AddPCLink(second, dim, LINK_DIMENSION, 0, 1);
        dumpDimData(context, source, dim);
        return made(dim);
    }
};

class ThreePointAngularDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        const Pt3D centre = source.dimPoint(15);
        Pt3D q[6] = {centre, source.dimPoint(14), centre, source.dimPoint(13), textAt(source), textAt(source)};
        if (!normalOk(source) || !usableAll({q[0], q[1], q[3], q[4]})) return refused("Bad dimension");
        if (vlen(vsub(q[1], q[0])) <= kTiny || vlen(vsub(q[3], q[2])) <= kTiny) return none();
        const Pt3D n = dxf::vunit(source.normal);
        if (V3_3PtAngle(q[1], centre, q[3], n) > 180.0) {
            std::swap(q[0], q[2]);
            std::swap(q[1], q[3]);
        }
        auto* dim = new AngularDimen(&gDimenData);
        dim->AssignPts(q, 6);
        Pt3D x, y;
        GEOMU_AxisFromNormal(n, &x, &y);
        dim->SetAxis(x, y);
        dumpDimData(context, source, dim);
        dim->Regen();
        return made(dim);
    }
};

// ---- Arc lengths

// An arc-length dimension measures along an arc of its own, which it
// follows while it is built and then lets go: the dimension keeps what it
// measured, and the arc is not kept.
class ArcLengthDimensionDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // Only the arc-length record gives the generic kind its arc centre.
        if (source.data().points.size() < 2) return none();
        const Pt3D centre = source.dimPoint(15), start = source.xLine1Point(), end = source.xLine2Point();
        const Pt3D at = source.dimLinePoint();
        if (!normalOk(source) || !usableAll({centre, start, end, at}) || vlen(vsub(start, centre)) <= kTiny)
            return refused("Bad dimension");
        const Pt3D n = dxf::vunit(source.normal);
        auto* arc = new CircleClass(9, Pt3D(), centre, start, end, n);
        auto* dim = arc->Radius() > kTiny ? new LengthDimen(arc, start, end, at, n) : nullptr;
        if (dim == nullptr || !dim->IsDefined()) {
            delete dim;
            delete arc;
            MSGLOG_AddErrorMsg("Critical error, arc or dimension is not created", kDxfConvertModule, 0);
            return none();
        }
        LINK_AddPCLink(arc, dim, LENGTH_ParentLink, 0, 2);
        dim->Regen();
        dumpDimData(context, source, dim);
        LINK_RemoveLinks(dim, 0, 1);
        delete arc;
        return made(dim);
    }
};

const RotatedDimensionDumper theRotatedDimensionDumper;
const AlignedDimensionDumper theAlignedDimensionDumper;
const RadialDimensionDumper theRadialDimensionDumper;
const DiametricDimensionDumper theDiametricDimensionDumper;
const OrdinateDimensionDumper theOrdinateDimensionDumper;
const TwoLineAngularDimensionDumper theTwoLineAngularDimensionDumper;
const ThreePointAngularDimensionDumper theThreePointAngularDimensionDumper;
const ArcLengthDimensionDumper theArcLengthDimensionDumper;

}  // namespace

const std::vector<DumperRow>& DXF_DimensionDumperRows()
{
    using dxf::Kind;
    // The generic kind is what the drawing layer gives an arc-length
    // dimension, the only dimension record without a type of its own.
    static const std::vector<DumperRow> rows = {
        {Kind::Dimension, &theArcLengthDimensionDumper},
        {Kind::RotatedDimension, &theRotatedDimensionDumper},
        {Kind::AlignedDimension, &theAlignedDimensionDumper},
        {Kind::RadialDimension, &theRadialDimensionDumper},
        {Kind::DiametricDimension, &theDiametricDimensionDumper},
        {Kind::OrdinateDimension, &theOrdinateDimensionDumper},
        {Kind::AngularDimension, &theTwoLineAngularDimensionDumper},
        {Kind::Angular3PtDimension, &theThreePointAngularDimensionDumper},
    };
    return rows;
}
