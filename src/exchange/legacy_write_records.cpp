// Document entities as legacy drawing records: lines, arcs, ellipses, texts,
// linear and radial dimensions and groups, each kind the format lacks
// degraded to lines or groups, and the draft forms that flatten curves,
// texts and dimensions into the current drawing view.
#include "exchange/legacy_write.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/spline.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_creation.h"
#include "exchange/legacy_convert.h"
#include "exchange/legacy_records.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// A text or dimension faces the viewer when its unit normal is opposite to
// the view direction within this.
constexpr double kFacingSlack = 1e-9;
// Groups inside groups are written this deep at most: a group that holds
// itself through its members stops here.
constexpr long kMaxGroupDepth = 64;
// Whole circles carry the same flag value as clockwise arcs; arcWrite sets it for circle subtypes
// 1, 2, 3 and 7.
constexpr uint16_t kFullCircle = kArcClockwise;
// A projection smaller than this is a point seen end on.
constexpr double kNoExtent = 1e-9;

void copyPoint(double* to, const Pt3D& p)
{
    to[0] = p.x;
    to[1] = p.y;
    to[2] = p.z;
}

// A temporary entity that a conversion made, deleted at the end of scope.
using Temporary = std::unique_ptr<EntData>;

// The layer, pen and colour of `from` on a temporary entity.
void takeLook(const EntData* from, EntData* to)
{
    ENTU_CopyLayerFonts(from, to);
    to->Color(from->Color());
}

// Takes a snapshot of the list without its null entries, so a caller can delete the entities or
// hand them to owners without walking a list that still changes.
std::vector<EntData*> entitiesOf(qozList& list)
{
    std::vector<EntData*> out;
    for (long i = 0; i < list.Count(); ++i)
        if (auto* e = static_cast<EntData*>(list.Data(i))) out.push_back(e);
    return out;
}

// Points are left out on purpose: sr_ObjWrite gives them a case of their own, draftCurveList skips
// them and draftCurveWrite has to test for them separately.
bool isCurveType(int type)
{
    return type == ENT_LINE || type == ENT_CIRCLE || type == ENT_CONIC || type == ENT_SPLINE ||
           type == ENT_ELLIPSE || type == ENT_KERNEL_CURVE || type == ENT_BSPLINE;
}

// The record kind of a class type: 1 for every curve.
int classOf(const EntData* e)
{
    const int type = e->m_flags.type;
    return isCurveType(type) ? 1 : type;
}

// Only a front view passes. With a view direction of (0, 0, -1), a normal of (0, 0, 1) gives a dot
// product of -1 and is accepted, while the same text seen from behind gives +1 and is refused. The
// view direction is used as it is, so it has to be of unit length. Without a current drawing view
// nothing faces the viewer.
bool facesViewer(const Pt3D& normal)
{
    if (curDrawView == nullptr) return false;
    const double l = normal.length();
    // Written as a negation so that a length that is not a number is refused together with zero.
    if (!(l > 0)) return false;
    // The unit normal (a Pt3D times a number is rescaled to that length).
    const Pt3D n(normal.x / l, normal.y / l, normal.z / l);
    const Pt3D d = curDrawView->data.viewNorm;
    const double dot = n.x * d.x + n.y * d.y + n.z * d.z;
    return std::fabs(dot + 1.0) <= kFacingSlack;
}

// The cross product is not brought to unit length here, since facesViewer does that. Parallel axes
// give a zero vector, which facesViewer refuses.
Pt3D dimensionNormal(DimenClass* d)
{
    const Pt3D x = d->Settings().xAxis, y = d->Settings().yAxis;
    return x ^ y;
}

// Kinds 77 to 79 go out as linear records and 92 to 95 as radial ones. dimWrite relies on these
// two ranges when it splits at 79 and subtracts 92, so a new kind needs a change there too.
bool isWrittenDimension(unsigned char kind)
{
    return (kind >= 77 && kind <= 79) || (kind >= 92 && kind <= 95);
}

// Writes one record of the class with the routine; the header comes from
// the entity.
template <class Record>
void writeRecord(EntData* e, io_buf* buf, unsigned short classId, Record& r, int (*routine)(Record*, io_buf*))
{
    sr_SetEntityAttributes(e, &r.hdr, buf);
    r.hdr.classId = classId;
    SARNIX_WriteRecord(buf, classId, &r, routine);
}

// Changes only the end points, so a caller can fill the header once and send many lines through
// the same record, as meshWrite and polygonWrite do. Both pointers must lead to three doubles.
void writeLineRecord(line& r, const double* from, const double* to, io_buf* buf)
{
    std::memcpy(r.start, from, sizeof r.start);
    std::memcpy(r.end, to, sizeof r.end);
    SARNIX_WriteRecord(buf, kClassLine, &r, lineIO);
}

// The record code of a pen's arrowhead kind.
uint8_t arrowCode(unsigned char kind) { return kind >= 2 && kind <= 8 ? uint8_t(kind - 1) : 0; }

// Kinds 7 and 8 are scaled up and the others down: a pen arrow length of 2 gives 4.5 for kind 7
// and 1.6 for kind 3.
float arrowSize(const kxLineFont& pen, unsigned char kind)
{
    const float length = pen.GetArrowLength();
    return kind == 7 || kind == 8 ? float(double(length) * 2.25) : float(double(length) / 1.25);
}

// A group record of the members, written by the acceptance test of group
// members; the header from `look`.
void groupOf(EntData* look, const std::vector<EntData*>& members, io_buf* buf);

// A point becomes a line record of no length, with both ends at the point.
void pointWrite(EntData* e, io_buf* buf)
{
    if (e->GetNumDefPts() < 1) return;
    double p[3];
    copyPoint(p, e->GetPts(0));
    SARNIX_WriteLine(e, p, p, buf);
}

void lineWrite(EntData* e, io_buf* buf)
{
    const long n = e->GetNumDefPts();
    if (n == 2) {
        line r;
        sr_SetEntityAttributes(e, &r.hdr, buf);
        const kxLineFont& pen = e->m_flags.pen;
        const bool atStart = pen.QryShowArrowStart() != 0, atEnd = pen.QryShowArrowEnd() != 0;
        // The record holds one arrow code and one size for both ends, so the start arrow decides
        // them. With kind 3 at the start and kind 5 at the end, the code is 2, the size comes from
        // kind 3 and both end flags are set.
        if (atStart) {
            r.arrows = int16_t(arrowCode(pen.GetArrowStart()) | kArrowAtStart);
            r.arrowSize = arrowSize(pen, pen.GetArrowStart());
        }
        if (atEnd) {
            // The end arrow's own kind and size count only when the start has none; otherwise just
            // its flag is added below.
            if (!atStart) {
                r.arrows = int16_t(arrowCode(pen.GetArrowEnd()));
                r.arrowSize = arrowSize(pen, pen.GetArrowEnd());
            }
            r.arrows = int16_t(r.arrows | kArrowAtEnd);
        }
        double a[3], b[3];
        copyPoint(a, e->GetPts(0));
        copyPoint(b, e->GetPts(1));
        writeLineRecord(r, a, b, buf);
        return;
    }
    // A polyline, or pairs of points for segment lines: a group of lines.
    if (n < 2) return;
    const long step = e->m_flags.subType == 2 ? 2 : 1;
    // Owns the lines while `members` holds plain pointers to them, so it has to live until groupOf
    // has returned.
    std::vector<Temporary> pieces;
    std::vector<EntData*> members;
    for (long i = 0; i < n - 1; i += step) {
        LineClass* l = nullptr;
        if (kx_Line(e->GetPts(i), e->GetPts(i + 1), &l) != 0 || l == nullptr) continue;
        pieces.emplace_back(l);
        takeLook(e, l);
        members.push_back(l);
    }
    groupOf(e, members, buf);
}

// The subtype picks one of three record forms, and a fallthrough adds the full circle flag to the
// form it shares with the open arcs. A subtype not listed writes nothing.
void arcWrite(EntData* e, io_buf* buf)
{
    auto* c = static_cast<CircleClass*>(e);
    const unsigned char kind = e->m_flags.subType;
    unsigned short classId = 0;
    int (*routine)(arc*, io_buf*) = nullptr;
    uint16_t flags = 0;
    switch (kind) {
    case 3: flags = kFullCircle; [[fallthrough]];
    case 4:
    case 8: classId = kClassArc3Pt, routine = arc3PtIO; break;
    case 1:
    case 2:
    case 7: flags = kFullCircle; [[fallthrough]];
    case 5:
    case 6:
    case 9: classId = kClassArcCtr, routine = arcCtrIO; break;
    case 10: classId = kClassArcTan, routine = arcTanIO; break;
    default: return;
    }
    arc r;
    r.flags = flags;
    const Pt3D centre = c->Center(), start = c->StartPt(), end = c->EndPt(), normal = c->Normal();
    copyPoint(r.centre, centre);
    copyPoint(r.start, start);
    copyPoint(r.end, end);
    // The centre form stores the direction a quarter turn on from the start. With the centre at
    // the origin, the start at (2, 0, 0) and the normal (0, 0, 1), `third` becomes (0, 2, 0).
    if (classId == kClassArcCtr) {
        copyPoint(r.third, normal ^ (start - centre));
        copyPoint(r.fifth, normal);
    } else {
        // arcCalcQuart is given the record itself, so the centre, start and end are filled in
        // before this call.
        const double n[3] = {normal.x, normal.y, normal.z};
        arcCalcQuart(&r, n);
        if (e->GetNumDefPts() > 1) copyPoint(r.fifth, e->GetPts(1));
    }
    writeRecord(e, buf, classId, r, routine);
}

// The matrix is stored by rows, with the scaled major axis, the scaled minor axis and the centre
// as its columns. Radii 3 and 2 along x and y about (5, 0, 0) give the rows 3 0 5, 0 2 0 and 0 0
// 0. Multiplying an axis by its radius sets its length to that radius.
void ellipseRecordWrite(EntData* e, io_buf* buf)
{
    auto* el = static_cast<EllipseClass*>(e);
    ellipse r;
    const Pt3D u = el->XAxis() * el->MajorRadius(), v = el->YAxis() * el->MinorRadius(), o = el->Center();
    const Pt3D columns[3] = {u, v, o};
    for (int col = 0; col < 3; ++col) {
        r.matrix[col] = columns[col].x;
        r.matrix[3 + col] = columns[col].y;
        r.matrix[6 + col] = columns[col].z;
    }
    r.angles[0] = (long double)(el->StartAngle() * kRadiansPerDegree);
    r.angles[1] = (long double)(el->EndAngle() * kRadiansPerDegree);
    r.flags = 1;
    r.second = 0;
    writeRecord(e, buf, kClassEllipse, r, ellipseIO);
}

// A full ellipse, or one whose normal is exactly (0, 0, 1), goes straight to the ellipse record.
// Any other arc is tried as a spline first and falls back on the ellipse record when the fit
// fails. The fallback cannot write the curve twice, because a failed fit writes nothing.
void ellipseWrite(EntData* e, io_buf* buf)
{
    auto* el = static_cast<EllipseClass*>(e);
    const bool full = el->StartAngle() == 0 && el->EndAngle() == 360;
    Pt3D n = el->XAxis() ^ el->YAxis();
    const double l = n.length();
    // The normal is brought to unit length because the test below compares its z with exactly 1.
    if (l > 0) n = Pt3D(n.x / l, n.y / l, n.z / l);
    if (full || (n.x == 0 && n.y == 0 && n.z == 1) || SARNIX_WriteEllipseAsSpline(e, buf) == 0)
        ellipseRecordWrite(e, buf);
}

// The spline is a temporary entity and the record's header is made from it, so it needs the
// conic's layer, pen and colour before it is written. A conic that cannot be converted writes
// nothing.
void conicWrite(EntData* e, io_buf* buf)
{
    Temporary spline(SPLINE_FromCurve(static_cast<CurveClass*>(e)));
    if (!spline) return;
    takeLook(e, spline.get());
    splineWrite(spline.get(), buf);
}

// A curve written as itself, by type.
void curveWrite(EntData* e, io_buf* buf)
{
    switch (e->m_flags.type) {
    case ENT_POINT: pointWrite(e, buf); break;
    case ENT_LINE: lineWrite(e, buf); break;
    case ENT_CIRCLE: arcWrite(e, buf); break;
    case ENT_CONIC: conicWrite(e, buf); break;
    case ENT_SPLINE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE: splineWrite(e, buf); break;
    case ENT_ELLIPSE: ellipseWrite(e, buf); break;
    default: break;
    }
}

std::string familyOf(short font)
{
    char name[256] = {};
    TEXT_GetFamilyName(font, name, 255);
    return name;
}

// The styles a text record refers to, kept until the record is written.
struct TextStyles {
    SarnixStyle text, paragraph, character;
};

// The placement is a 4 by 4 matrix stored by rows, with the text's axes, its normal and an origin
// as columns. The origin lies one text height above the insertion point: for (10, 20, 0), an
// upright text and a height of 5 it is (10, 25, 0), stored at indexes 3, 7 and 11.
void fillTextRecord(_textObj* r, TextClass* t, TextStyles& styles)
{
    const TextInfo& info = t->Info();
    const Pt3D p0 = t->GetNumDefPts() > 0 ? t->GetPts(0) : Pt3D(0, 0, 0);
    float height = 1.0f;
    kx_heightText(&height, t);
    const double h = double(height);
    Pt3D y = info.yAxis;
    const double yl = y.length();
    const Pt3D up = yl > 0 ? y * (h / yl) : Pt3D(0, h, 0);
    const Pt3D o = p0 + up;
    const Pt3D columns[4] = {info.xAxis, info.yAxis, info.normal, o};
    for (int col = 0; col < 4; ++col) {
        r->placement[col] = columns[col].x;
        r->placement[4 + col] = columns[col].y;
        r->placement[8 + col] = columns[col].z;
        r->placement[12 + col] = col == 3 ? 1 : 0;
    }
    Pt3D corners[5];
    t->GetCornerPoints(0, p0, corners);
    const std::string family = familyOf(t->GetTextType());
    double width = (corners[2] - corners[1]).length();
    // Texts in this family get a wider box: a measured width of 10 is stored as 12.
    if (family == "Plotter") width *= 1.2;
    r->width = (long double)width;
    r->second = (long double)h;
    r->flags = 0x0100;
    copyPoint(r->position, p0);
    r->value = 0;
    styles.text.kind = 0x100;
    const double reach = (corners[4] - p0).length();
    for (int i = 0; i < 4; ++i) styles.text.reals[i] = (long double)reach;
    r->style = &styles.text;
    styles.paragraph.kind = 0x200;
    styles.paragraph.paragraph = 0;
    styles.character.kind = 0x300;
    styles.character.height = height;
    styles.character.raw = uint8_t(t->GetStyle() & 0xFF);
    styles.character.words[0] = styles.character.words[1] = t->GetTextType();
    styles.character.fontName = family.substr(0, 255);
    _textObj::Line one;
    one.style = &styles.paragraph;
    one.characters = t->GetText();
    // One run covers the whole text, so its length is read after the characters have been
    // assigned.
    one.runs.push_back({&styles.character, int32_t(one.characters.size())});
    r->lines.clear();
    r->lines.push_back(std::move(one));
}

void textWrite(EntData* e, io_buf* buf)
{
    _textObj r;
    TextStyles styles;
    fillTextRecord(&r, static_cast<TextClass*>(e), styles);
    writeRecord(e, buf, kClassText, r, textEdIO);
}

// The codes do not follow the order of the types, so a new type needs its own case; one that is
// not listed gives 0.
uint8_t toleranceCode(short type)
{
    switch (type) {
    case 2: return 1;
    case 13: return 2;
    case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    case 3: return 7;
    case 4: return 8;
    default: return 0;
    }
}

// The fields both dimension records share; false when the dimension has
// no text item to carry.
void fillDimension(DimenClass* d, dimen& r, SarnixDimFormat& format, TextStyles& styles, io_buf* buf)
{
    sr_SetEntityAttributes(d, &r.hdr, buf);
    r.lower = float(d->TolLower());
    r.upper = float(d->TolUpper());
    r.decimals = uint8_t(d->DimNumDecimals());
    format.tolDecimals = uint8_t(d->TolNumDecimals());
    r.arrowKind = uint8_t(d->ArrowType());
    format.arrowHeight = float(d->ArrowHeight(1));
    format.arrowWidth = float(d->ArrowWidth(1));
    // One bit for each kind of zero: 1 and 2 for the leading and trailing zeros of the dimension,
    // 4 and 8 for those of the tolerance. Leading dimension zeros with trailing tolerance zeros
    // give 9. The bits are added to whatever `format.zeros` already holds.
    uint8_t zeros = 0;
    if (d->DimLeadingZeros() != 0) zeros |= 1;
    if (d->DimTrailingZeros() != 0) zeros |= 2;
    if (d->TolLeadingZeros() != 0) zeros |= 4;
    if (d->TolTrailingZeros() != 0) zeros |= 8;
    format.zeros |= zeros;
    if (TextClass* item = d->GetTextPtr(0)) {
        fillTextRecord(&r.textBody, item, styles);
        // fillTextRecord sets this flag for a text that stands alone; the text inside a dimension
        // goes out without it.
        r.textBody.flags = int16_t(r.textBody.flags & ~0x0100);
        sr_SetEntityAttributes(d, &r.textBody.hdr, buf);
        // The only sign that a text item was found. Without one the dimension is still written,
        // with its other fields and its plain text.
        r.hasText = true;
    }
    char text[256] = {};
    d->GetText(text);
    r.text = text;
    const unsigned char placement = d->TextPlacement();
    format.placement = placement == 3 ? 1 : placement == 4 ? 2 : 0;
    r.tolKind = toleranceCode(d->ToleranceType());
}

// Both record forms copy definition points 0 to 2, hence the test for three points. Kinds outside
// the two written ranges leave no record at all.
void dimWrite(EntData* e, io_buf* buf)
{
    auto* d = static_cast<DimenClass*>(e);
    const unsigned char kind = d->Kind();
    if (!isWrittenDimension(kind) || d->GetNumDefPts() < 3) return;
    TextStyles styles;
    if (kind <= 79) {
        ldimen r;
        fillDimension(d, r.dim, r.format, styles, buf);
        for (int i = 0; i < 3; ++i) copyPoint(r.points[i], d->GetPts(i));
        copyPoint(r.more[1], d->Settings().xAxis);
        copyPoint(r.more[2], d->Settings().yAxis);
        // Kind 77 gives 1, kind 78 gives 0 and kind 79 gives 2.
        r.word = kind == 77 ? 1 : kind == 78 ? 0 : 2;
        r.dim.hdr.classId = kClassLinearDim;
        SARNIX_WriteRecord(buf, kClassLinearDim, &r, ldimIO);
        return;
    }
    rdimen r;
    fillDimension(d, r.dim, r.format, styles, buf);
    for (int i = 0; i < 3; ++i) copyPoint(r.points[i], d->GetPts(i));
    // Kinds 92 to 95 become 0 to 3.
    r.kind = uint8_t(kind - 92);
    copyPoint(r.axes[0], dimensionNormal(d));
    copyPoint(r.axes[1], d->Settings().xAxis);
    // The radial record holds these two values a second time in fields of its own, so they can be
    // copied only after fillDimension has set the format.
    r.zeros = r.format.zeros;
    r.tolDecimals = r.format.tolDecimals;
    r.dim.hdr.classId = kClassRadialDim;
    SARNIX_WriteRecord(buf, kClassRadialDim, &r, rdimIO);
}

// A text or dimension facing the viewer, its points flattened onto the
// view plane through the origin.
void draftFlatWrite(EntData* e, const Pt3D& normal, io_buf* buf)
{
    // In draft mode a text or dimension that is tilted or seen from behind is left out altogether,
    // not drawn distorted.
    if (!facesViewer(normal)) return;
    Matrix4 identity;
    // The points are moved on a copy, so the entity in the document keeps its own.
    Temporary copy(e->Copy(identity));
    if (!copy) return;
    const Pt3D d = curDrawView->data.viewNorm;
    const long n = copy->GetNumDefPts();
    std::vector<Pt3D> points(static_cast<size_t>(n));
    // With a view direction of (0, 0, -1) the point (3, 4, 7) becomes (3, 4, 0).
    for (long i = 0; i < n; ++i) points[size_t(i)] = V3ProjPtPlane(copy->GetPts(i), d, Pt3D(0, 0, 0));
    if (n > 0) copy->AssignPts(points.data(), n);
    // Regenerated after the points have changed and before writing, because the record is filled
    // from the copy's text and dimension data.
    copy->Regen();
    if (e->m_flags.type == ENT_TEXT) textWrite(copy.get(), buf);
    else dimWrite(copy.get(), buf);
}

// The line segments of a polygon's outline or a mesh's facets as temporary
// lines with the entity's look.
std::vector<Temporary> polygonLines(EntData* e)
{
    std::vector<Temporary> out;
    const long n = e->NumDisplayPts();
    const DPt3D* p = e->DisplayPts();
    for (long i = 0; p != nullptr && i + 1 < n; ++i) {
        LineClass* l = nullptr;
        if (kx_Line(Pt3D(p[i].x, p[i].y, p[i].z), Pt3D(p[i + 1].x, p[i + 1].y, p[i + 1].z), &l) != 0) continue;
        takeLook(e, l);
        out.emplace_back(l);
    }
    return out;
}

// The edges of each facet in order: a to b, b to c, then c to a for a
// triangle, else c to d and d to a.
template <class Edge>
void forEachMeshEdge(MeshClass* m, Edge edge)
{
    const FacetStruct* facets = m->Facets();
    const DPt3D* v = m->Vertices();
    const long nv = m->NumVertices();
    if (facets == nullptr || v == nullptr) return;
    auto at = [&](long i) { return Pt3D(v[i].x, v[i].y, v[i].z); };
    // Each facet is walked on its own, so an edge shared by two facets is passed on twice: two
    // triangles with a common side give six edges.
    for (long f = 0; f < m->NumFacets(); ++f) {
        const long a = facets[f].vIndex[0], b = facets[f].vIndex[1], c = facets[f].vIndex[2],
                   d = facets[f].vIndex[3];
        // A fourth index of -1 marks a triangle. It is tested apart from the range check, which
        // would otherwise refuse every triangle.
        const bool triangle = d == -1;
        auto ok = [nv](long i) { return i >= 0 && i < nv; };
        // One index outside the vertex array drops the whole facet, so no edge is made from a
        // missing vertex.
        if (!ok(a) || !ok(b) || !ok(c) || (!triangle && !ok(d))) continue;
        edge(at(a), at(b));
        edge(at(b), at(c));
        if (triangle) {
            edge(at(c), at(a));
        } else {
            edge(at(c), at(d));
            edge(at(d), at(a));
        }
    }
}

void meshWrite(EntData* e, io_buf* buf)
{
    line r;
    sr_SetEntityAttributes(e, &r.hdr, buf);
    forEachMeshEdge(static_cast<MeshClass*>(e), [&](const Pt3D& a, const Pt3D& b) {
        double from[3], to[3];
        copyPoint(from, a);
        copyPoint(to, b);
        writeLineRecord(r, from, to, buf);
    });
}

// Joins neighbouring display points only. A closed outline therefore needs its first point
// repeated at the end: a square given as five points makes four lines.
void polygonWrite(EntData* e, io_buf* buf)
{
    const long n = e->NumDisplayPts();
    const DPt3D* p = e->DisplayPts();
    if (p == nullptr || n < 2) return;
    line r;
    sr_SetEntityAttributes(e, &r.hdr, buf);
    for (long i = 0; i + 1 < n; ++i) {
        const double a[3] = {p[i].x, p[i].y, p[i].z}, b[3] = {p[i + 1].x, p[i + 1].y, p[i + 1].z};
        writeLineRecord(r, a, b, buf);
    }
}

// The list only borrows the lines. They go through draftCurveList, which leaves its input alone;
// draftCurveWrite would delete them, and `lines` would then delete them again.
void draftTemporaries(std::vector<Temporary>& lines, EntData* owner, io_buf* buf)
{
    qozList list;
    for (Temporary& l : lines) list.Add(l.get());
    draftCurveList(&list, owner, buf);
}

long displayCurveCount(EntData* e);

void draftDisplayCurves(EntData* e, io_buf* buf)
{
    // The display curves of an entity never drawn are made first.
    if (displayCurveCount(e) == 0) e->CalcDisplayPts(1, 0.0);
    if (e->m_flags.type == ENT_SOLID) {
        auto* s = static_cast<SolidClass*>(e);
        draftCurveList(&s->data.edgeCurves.List(), e, buf);
        draftCurveList(&s->data.silhouettes.List(), e, buf);
        draftCurveList(&s->data.isoCurves.List(), e, buf);
        return;
    }
    // Everything that is not a solid is taken for a surface here, so only the two types that
    // sr_ObjWrite sends may reach this function.
    auto* s = static_cast<ASurfClass*>(e);
    for (qozList* list : {s->EdgeCurves(), s->SilhouetteCurves(), s->IsoCurves()})
        if (list != nullptr) draftCurveList(list, e, buf);
}

long displayCurveCount(EntData* e)
{
    long n = 0;
    if (e->m_flags.type == ENT_SOLID) {
        auto* s = static_cast<SolidClass*>(e);
        return s->data.edgeCurves.Count() + s->data.silhouettes.Count() + s->data.isoCurves.Count();
    }
    auto* s = static_cast<ASurfClass*>(e);
    for (qozList* list : {s->EdgeCurves(), s->SilhouetteCurves(), s->IsoCurves()})
        if (list != nullptr) n += list->Count();
    return n;
}

// The exploded pieces belong to this function. They are deleted when the explosion fails part way,
// and otherwise after the group is written. A hatch that yields no pieces writes no group.
void hatchWrite(EntData* e, io_buf* buf)
{
    qozList list;
    if (static_cast<HatchClass*>(e)->Explode(&list) == 0) {
        for (EntData* piece : entitiesOf(list)) delete piece;
        return;
    }
    std::vector<EntData*> pieces = entitiesOf(list);
    std::vector<Temporary> owned;
    for (EntData* piece : pieces) {
        owned.emplace_back(piece);
        takeLook(e, piece);
    }
    if (!pieces.empty()) groupOf(e, pieces, buf);
}

void drawingViewWrite(EntData* e, io_buf* buf)
{
    qozList list;
    static_cast<AuxViewClass*>(e)->ExplodeView(&list, 1);
    // draftCurveWrite takes over the exploded entities and deletes them, so nothing is left to
    // free here.
    draftCurveWrite(&list, e, buf);
}

struct GroupMembers {
    std::vector<EntData*> members;
};

short collectMember(EntData* member, void* user)
{
    if (member != nullptr) static_cast<GroupMembers*>(user)->members.push_back(member);
    return 1;
}

void groupOf(EntData* look, const std::vector<EntData*>& members, io_buf* buf)
{
    SarnixWriteState& state = SARNIX_WriteState();
    if (state.partOfGroup >= kMaxGroupDepth) return;
    // Runs twice, first to count and then to write, and both runs must make the same records. The
    // raised `partOfGroup` lets sr_WriteThisEntity accept members that it refuses outside a group,
    // and it also serves as the nesting depth tested above.
    auto writeMembers = [&](io_buf* to) {
        ++state.partOfGroup;
        for (EntData* m : members)
            if (m->m_flags.deleted == 0) sr_ObjWrite(m, to, 0);
        --state.partOfGroup;
    };
    clump r;
    sr_SetEntityAttributes(look, &r.hdr, buf);
    r.hdr.classId = kClassClump;
    // The member count is what the members write, so that the reader
    // finds exactly as many records as it is told.
    r.count = int32_t(SARNIX_RecordsOf(buf, writeMembers));
    // The count is in records, not members, and one member can make several: a mesh of two
    // triangles and a two-point line make seven. The index therefore matches no member, and index
    // 0 writes them all in one go.
    r.writeMember = [&](io_buf* to, int index) {
        if (index == 0) writeMembers(to);
    };
    SARNIX_WriteRecord(buf, kClassClump, &r, clumpIO);
}

// The members are gathered first and then passed on, with the header taken from the group entity.
// A group without members still gets a record, with a count of 0.
void groupWrite(EntData* e, io_buf* buf)
{
    GroupMembers found;
    LINK_ForEachChild(e, LINK_GROUP, collectMember, &found);
    groupOf(e, found.members, buf);
}

}  // namespace

void SARNIX_WriteLine(EntData* ent, const double* from, const double* to, io_buf* buf)
{
    line r;
    sr_SetEntityAttributes(ent, &r.hdr, buf);
    writeLineRecord(r, from, to, buf);
}

// The order of the tests matters. Entities owned by a view are refused under every option, and
// symbols of subtype 1 are decided before visibility or selection is looked at.
short sr_WriteThisEntity(EntData* e, short option)
{
    if (e == nullptr) return 0;
    const FlagData& f = e->m_flags;
    if (f.owningViewId != 0) return 0;
    if (f.type == ENT_SYMBOL && f.subType == 1) return f.deleted == 0 ? 1 : 0;
    const long inGroup = SARNIX_WriteState().partOfGroup;
    if (option != 3) {
        if (f.deleted != 0 || f.shown == 0) return 0;
        // An owned entity is written only from inside a group, so it does not appear a second time
        // at the top level.
        if (f.ownerKind != 0) return inGroup > 0 ? 1 : 0;
        return 1;
    }
    // Under the selection option a group brings its members along whether or not they are selected
    // or shown; only deleted ones stay out.
    if (inGroup > 0) return f.deleted == 0 ? 1 : 0;
    if (f.selected == 0) return 0;
    return e->CheckFlags() ? 1 : 0;
}

// The result holds for the write state of the moment. A change of option, draft mode or group
// depth between counting and writing can change the number of records.
long sr_ObjCount(EntData* e)
{
    // Counted by writing: a conversion that fails after its entity was
    // accepted (a curve with no B-spline form, a hatch that does not
    // explode) counts nothing.
    if (sr_WriteThisEntity(e, SARNIX_WriteState().fileOption) == 0) return 0;
    return SARNIX_RecordsOf(nullptr, [e](io_buf* to) { sr_ObjWrite(e, to, 0); });
}

// Every entity comes through here, group members included, since groupOf calls back into this
// function. That is how the members of a group are flattened one by one in draft mode. Types
// without a case write nothing and so count as 0.
void sr_ObjWrite(EntData* e, io_buf* buf, short force)
{
    if (e == nullptr || buf == nullptr) return;
    if (force == 0 && sr_WriteThisEntity(e, SARNIX_WriteState().fileOption) == 0) return;
    const bool draft = SARNIX_WriteState().draft != 0;
    switch (classOf(e)) {
    case 1:
        if (draft) {
            // The list only borrows the entity. draftCurveList writes its projection and leaves it
            // in place, whereas draftCurveWrite would move and delete it.
            qozList one;
            one.Add(e);
            draftCurveList(&one, e, buf);
        } else {
            curveWrite(e, buf);
        }
        break;
    case ENT_MESH:
        if (draft) {
            std::vector<Temporary> lines;
            forEachMeshEdge(static_cast<MeshClass*>(e), [&](const Pt3D& a, const Pt3D& b) {
                LineClass* l = nullptr;
                if (kx_Line(a, b, &l) != 0 || l == nullptr) return;
                takeLook(e, l);
                lines.emplace_back(l);
            });
            draftTemporaries(lines, e, buf);
        } else {
            meshWrite(e, buf);
        }
        break;
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE:
        if (draft) draftDisplayCurves(e, buf);
        else volumeWrite(e, buf);
        break;
    case ENT_TEXT:
        if (draft) draftFlatWrite(e, static_cast<TextClass*>(e)->Info().normal, buf);
        else textWrite(e, buf);
        break;
    case ENT_POLYGON:
        if (draft) {
            std::vector<Temporary> lines = polygonLines(e);
            draftTemporaries(lines, e, buf);
        } else {
            polygonWrite(e, buf);
        }
        break;
    case ENT_POINT: pointWrite(e, buf); break;
    case ENT_GROUP: groupWrite(e, buf); break;
    case ENT_DRAWING_VIEW: drawingViewWrite(e, buf); break;
    case ENT_DIMENSION:
        if (draft) draftFlatWrite(e, dimensionNormal(static_cast<DimenClass*>(e)), buf);
        else dimWrite(e, buf);
        break;
    case ENT_HATCH: hatchWrite(e, buf); break;
    default: break;
    }
}

void draftCurveList(qozList* curves, EntData* owner, io_buf* buf)
{
    if (curves == nullptr || curDrawView == nullptr) return;
    const Pt3D direction = curDrawView->data.viewNorm;
    qozList projections;
    for (EntData* e : entitiesOf(*curves)) {
        if (!isCurveType(e->m_flags.type)) continue;
        // A curve seen end on has no projection, or one of no extent: it
        // shows nothing.
        CurveClass* p = static_cast<CurveClass*>(e)->ProjectCurve(Pt3D(0, 0, 0), direction, 0);
        if (p == nullptr) continue;
        // The limits start inside out, so a projection for which GetExtents sets nothing fails the
        // test below and is dropped.
        Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        p->GetExtents(0, &lo, &hi);
        if (!(hi.x >= lo.x) || (hi - lo).length() <= kNoExtent) {
            delete p;
            continue;
        }
        projections.Add(p);
    }
    // The projections pass to draftCurveWrite, which deletes them.
    draftCurveWrite(&projections, owner, buf);
}

// Must be given temporary entities only, since it transforms them in place and deletes them.
void draftCurveWrite(qozList* curves, EntData* owner, io_buf* buf)
{
    if (curves == nullptr) return;
    // Ownership is taken before the view is tested, so the entities are deleted even when there is
    // no current view and nothing is written.
    std::vector<Temporary> owned;
    for (EntData* e : entitiesOf(*curves)) owned.emplace_back(e);
    if (curDrawView == nullptr) return;
    // The view's axes in model space: a model point p lies at (p·x, p·y,
    // p·z) in the view.
    double o[3], a[3][3];
    curDrawView->ViewToMod(0, 0, 0, &o[0], &o[1], &o[2]);
    for (int i = 0; i < 3; ++i) {
        const double v[3] = {i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0};
        curDrawView->ViewToMod(v[0], v[1], v[2], &a[i][0], &a[i][1], &a[i][2]);
        // Subtracting the view's origin leaves pure directions. If the origin maps to (10, 0, 0)
        // and the view point (1, 0, 0) to (10, 1, 0), the view's x axis is (0, 1, 0) in the model.
        for (int k = 0; k < 3; ++k) a[i][k] -= o[k];
    }
    Matrix4 toView(Pt3D(a[0][0], a[0][1], a[0][2]), Pt3D(a[1][0], a[1][1], a[1][2]), Pt3D(a[2][0], a[2][1], a[2][2]));
    for (Temporary& t : owned) {
        EntData* e = t.get();
        e->Modify(2, toView, nullptr);
        // Without an owner the curve keeps the look it came with.
        if (owner != nullptr && owner != e) takeLook(owner, e);
        const int type = e->m_flags.type;
        // Anything that is neither a point nor a curve is dropped here. The rest goes directly to
        // curveWrite, past the acceptance test, which is meant for entities of the document.
        if (type == ENT_POINT || isCurveType(type)) curveWrite(e, buf);
    }
}
