// The SAT record writer: kernel bodies, free edges and free points as one
// save of version 7.0 layout. Records are numbered first and formatted
// after, since a record names records that come after it.
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <unordered_map>

#include "kernel/occt_body.h"
#include "kernel/sat_text.h"
#include "base/wall_clock.h"

namespace kernel::sat {
namespace {

// Turns kernel bodies and points into SAT text in two passes. The first pass walks each shape from
// body down to vertex, gives every record the next free number and keeps its data in one table per
// record kind. The second pass goes through the numbers in order and prints each record from its
// table. Links between records are held as record numbers, with -1 for no record, so they can be
// filled in after both ends are numbered. The writer is used once per save: all entities are added
// first, then the text is formatted, and the caller's string changes only when everything
// succeeded.
constexpr int kNull = -1;

// One attribute in the chain of its owner. The links are record numbers, not places in the
// attribute table; the owner's record names only the first attribute, and the others are reached
// through next.
struct Attr {
    int rec = kNull;
    int next = kNull, prev = kNull, owner = kNull;
    bool colour = false;  // else our id attribute
    rgb_color rgb;
    long id = -1;
};

// The link fields of this struct and the ones below are record numbers, while the tables are
// addressed by index; the two must not be mixed. A link left at kNull is printed as $-1.
struct FaceW {
    int rec, next = kNull, loop = kNull, shell, surface, attr = kNull;
    bool reversed, doubleSided;
};
struct LoopW {
    int rec, next = kNull, coedge = kNull, face;
};
// One use of an edge by a loop. Next and prev close a ring round the loop, partner closes a ring
// round the edge, and reversed tells whether the loop runs against the edge.
struct CoedgeW {
    int rec, next, prev, partner = kNull, edge, owner;
    bool reversed;
};
// p0 and p1 are the parameters on the curve at v0 and v1. The coedge link stays empty for an edge
// that no face uses, the curve link for one that has no curve.
struct EdgeW {
    int rec, v0 = kNull, v1 = kNull, coedge = kNull, curve = kNull, attr = kNull;
    double p0 = 0, p1 = 0;
};
// The edge named here is the first one that reached the vertex, not a list of all edges that meet
// in it.
struct VertexW {
    int rec, edge = kNull, point, attr = kNull;
};
struct PointW {
    int rec;
    gp_Pnt p;
};
// The handle is already in a form that formatSurface can print; the conversion happens while
// numbering, in surface().
struct SurfaceW {
    int rec;
    Handle(Geom_Surface) surface;
};
struct CurveW {
    int rec;
    Handle(Geom_Curve) curve;
};
struct LumpW {
    int rec, next = kNull, shell = kNull, body;
};
struct ShellW {
    int rec, next = kNull, face = kNull, lump;
};
struct BodyW {
    int rec, lump = kNull, attr = kNull;
};

// What kind of record sits at each number, and its place in its table.
enum class Kind : char { Body, Attr, Lump, Shell, Face, Loop, Coedge, Edge, Vertex, Point, Surface, Curve };
// Leads from a record number to its data: the number is the position in the slot list, the index
// the place in the table of that kind.
struct Slot {
    Kind kind;
    int index;
};

// to_chars gives the shortest digits that read back as the same double and ignores the locale, so
// the decimal sign is a point everywhere: 25.4 becomes "25.4 " and 1.0 becomes "1 ". At most 24
// characters are needed, so the 32-byte buffer cannot overflow. The trailing space separates the
// fields.
void put(std::string& out, double v)
{
    // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
    if (v == 0) v = 0;  // no "-0"
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
    out += ' ';
}
void put(std::string& out, long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
    out += ' ';
}
void put(std::string& out, int v) { put(out, static_cast<long>(v)); }
// A reference is a dollar sign directly before the record number: record 12 gives "$12 " and kNull
// gives "$-1 ".
void ptr(std::string& out, int rec)
{
    out += '$';
    put(out, static_cast<long>(rec));
}
void put(std::string& out, const gp_XYZ& p)
{
    put(out, p.X());
    put(out, p.Y());
    put(out, p.Z());
}
void word(std::string& out, const char* w)
{
    out += w;
    out += ' ';
}
// Strings carry their length in bytes, so they may contain spaces: "abc" is written as "@3 abc ".
void str(std::string& out, const std::string& s)
{
    out += '@';
    put(out, static_cast<long>(s.size()));
    out += s;
    out += ' ';
}
// The record's type name and its common fields.
void begin(std::string& out, const char* type, int attr)
{
    out += type;
    out += ' ';
    ptr(out, attr);
    word(out, "-1 $-1");
}
void end(std::string& out) { out += "#\n"; }

// Gives local time in the fixed width of 24 characters that the date option also asks for: 3 for
// the day, 3 for the month, 2 for the date, 8 for the time, 4 for the year and 4 spaces. The names
// come from the tables here and not from the locale, so the width stays the same.
std::string dateText()
{
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = WallClock::Now();
    std::tm t{};
    localtime_r(&now, &t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %04d", days[t.tm_wday % 7], months[t.tm_mon % 12],
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return buf;
}

using AttrLookup = std::unordered_map<TopoDS_Shape, TopoAttributes, ShapeKeyHash, ShapeKeyEqual>;

class Writer {
public:
    explicit Writer(const WriteOptions& options) : m_options(options) {}

    // Numbers the records of one kernel entity; false when it cannot be written.
    bool Add(ENTITY* entity);
    std::string Format() const;
    long TopCount() const { return m_top; }
    bool Empty() const { return m_slots.empty(); }

private:
    // The number handed out is the record's position in the file, so the order of calls fixes the
    // order of records. The index must be the place where the caller then puts the data. For a
    // one-face body without attributes the order is body 0, lump 1, shell 2, face 3, surface 4,
    // loop 5; with four edges, coedges 6 to 9, then edge 10 with its vertices, points and curve.
    int alloc(Kind kind, int index)
    {
        m_slots.push_back({kind, index});
        return static_cast<int>(m_slots.size()) - 1;
    }
    int attributes(int owner, const TopoAttributes* attr, bool colourToo = true);
    void addBody(const TopoDS_Shape& shape, const AttrLookup& attrs, const TopoAttributes& bodyAttr);
    int lump(const std::vector<TopoDS_Shape>& shells, int body);
    void shell(int shellIndex, const TopoDS_Shape& shell);
    void shellOfFaces(int shellIndex, const std::vector<TopoDS_Face>& faces);
    int face(const TopoDS_Face& face, int shell);
    int edge(const TopoDS_Edge& edge);
    int vertex(const TopoDS_Vertex& vertex, int edgeRec);
    int surface(const TopoDS_Face& face, bool* flip);
    int point(const gp_Pnt& p);
    // Null stands for no attributes, whether the shape is not listed or its entry is empty. The
    // pointer leads into the map that Add owns, so it is good only while that body is being
    // numbered.
    const TopoAttributes* lookup(const TopoDS_Shape& s) const
    {
        if (m_attrs == nullptr) return nullptr;
        auto it = m_attrs->find(s);
        return it != m_attrs->end() && !it->second.empty() ? &it->second : nullptr;
    }
    void formatSurface(std::string& out, const SurfaceW& s) const;
    void formatCurve(std::string& out, const CurveW& c) const;

    // Held by reference, so the options must outlive the writer.
    const WriteOptions& m_options;
    // Set only while addBody runs, since the map it points to is a local of Add.
    const AttrLookup* m_attrs = nullptr;
    std::vector<Slot> m_slots;
    std::vector<BodyW> m_bodies;
    std::vector<Attr> m_attributes;
    std::vector<LumpW> m_lumps;
    std::vector<ShellW> m_shells;
    std::vector<FaceW> m_faces;
    std::vector<LoopW> m_loops;
    std::vector<CoedgeW> m_coedges;
    std::vector<EdgeW> m_edges;
    std::vector<VertexW> m_vertices;
    std::vector<PointW> m_points;
    std::vector<SurfaceW> m_surfaces;
    std::vector<CurveW> m_curves;
    // Edges and vertices of the body being numbered (each once).
    std::unordered_map<TopoDS_Shape, int, ShapeKeyHash, ShapeKeyEqual> m_edgeOf, m_vertexOf;
    // The coedges of each edge, for the partner rings.
    std::unordered_map<int, std::vector<int>> m_coedgesOfEdge;
    // Counts bodies, free edges and free points for the header: a shape with one solid and two
    // loose edges adds 3.
    long m_top = 0;
};

// Numbers the attributes of one owner and links them into a chain, colour before id; the return
// value is the first record or kNull. An id of -1 means that there is none. The owner must have
// its number already, because each attribute points back to it.
int Writer::attributes(int owner, const TopoAttributes* attr, bool colourToo)
{
    if (attr == nullptr) return kNull;
    std::vector<Attr> made;
    if (colourToo && attr->hasColour) {
        Attr a;
        a.colour = true;
        a.rgb = attr->colour;
        made.push_back(a);
    }
    if (attr->id != -1) {
        Attr a;
        a.id = attr->id;
        made.push_back(a);
    }
    if (made.empty()) return kNull;
    // The new attributes lie side by side from here to the end of the table, so neighbours in the
    // table are neighbours in the chain. With colour in record 5 and id in record 6, 5 gets next 6
    // and 6 gets prev 5.
    const size_t first = m_attributes.size();
    for (Attr& a : made) {
        a.owner = owner;
        a.rec = alloc(Kind::Attr, static_cast<int>(m_attributes.size()));
        m_attributes.push_back(a);
    }
    for (size_t i = first; i < m_attributes.size(); i++) {
        if (i > first) m_attributes[i].prev = m_attributes[i - 1].rec;
        if (i + 1 < m_attributes.size()) m_attributes[i].next = m_attributes[i + 1].rec;
    }
    return m_attributes[first].rec;
}

int Writer::point(const gp_Pnt& p)
{
    const int rec = alloc(Kind::Point, static_cast<int>(m_points.size()));
    m_points.push_back({rec, p});
    return rec;
}

// Returns the record of a vertex, making it and its point on first use. Later edges of the same
// body get the same record back, which is what joins them in the file.
int Writer::vertex(const TopoDS_Vertex& v, int edgeRec)
{
    auto it = m_vertexOf.find(v);
    if (it != m_vertexOf.end()) return m_vertices[static_cast<size_t>(it->second)].rec;
    const int index = static_cast<int>(m_vertices.size());
    // The map holds the table index; the record number is looked up through the table, as in
    // edge().
    m_vertexOf.emplace(v, index);
    VertexW w;
    w.rec = alloc(Kind::Vertex, index);
    w.edge = edgeRec;
    m_vertices.push_back(w);
    // The entry is addressed by index after it was pushed, as the local w is only a copy and later
    // changes to it would not reach the table.
    m_vertices[static_cast<size_t>(index)].attr = attributes(w.rec, lookup(v));
    const int p = point(BRep_Tool::Pnt(v));
    m_vertices[static_cast<size_t>(index)].point = p;
    return w.rec;
}

// The curve of an edge in a form the format holds: lines, circles and
// ellipses as they are, everything else as a non-periodic B-spline over the
// edge's range.
Handle(Geom_Curve) writableCurve(const TopoDS_Edge& e, double& f, double& l)
{
    // The result may be the body's own curve object, shared with other users, so nothing below may
    // change it without a copy. A null curve goes back to the caller, which then writes an edge
    // without a curve.
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    if (c.IsNull()) return c;
    while (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    if (c->IsKind(STANDARD_TYPE(Geom_Line)) || c->IsKind(STANDARD_TYPE(Geom_Circle)) ||
        c->IsKind(STANDARD_TYPE(Geom_Ellipse)))
        return c;
    Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(c);
    // A B-spline that is not periodic and has end knots of multiplicity degree + 1, 4 for a cubic,
    // is used as it stands.
    if (!bs.IsNull()) {
        if (!bs->IsPeriodic() && bs->Multiplicity(1) == bs->Degree() + 1 &&
            bs->Multiplicity(bs->NbKnots()) == bs->Degree() + 1)
            return bs;
        // SetNotPeriodic and Segment change the object in place; working on a copy keeps the
        // body's geometry as it was.
        bs = Handle(Geom_BSplineCurve)::DownCast(bs->Copy());
        if (bs->IsPeriodic()) bs->SetNotPeriodic();
        // Cutting the curve to the edge's range gives it full multiplicity at both ends, which the
        // knot output in formatCurve builds on.
        if (bs->Multiplicity(1) != bs->Degree() + 1 || bs->Multiplicity(bs->NbKnots()) != bs->Degree() + 1)
            bs->Segment(f, l);
        return bs;
    }
    // Other curve kinds, a parabola or an offset curve for example, are converted over the edge's
    // range only. The trim also gives an unbounded curve finite ends.
    bs = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
    if (bs->IsPeriodic()) bs->SetNotPeriodic();
    // The converted curve has its own parameter range, so the edge must take its end parameters
    // from it and not keep those of the old curve.
    f = bs->FirstParameter();
    l = bs->LastParameter();
    return bs;
}

// Returns the record of an edge, making it with its vertices and curve on first use. Both faces
// along a shared edge get the same number, and face() collects their coedges under it.
int Writer::edge(const TopoDS_Edge& e)
{
    auto it = m_edgeOf.find(e);
    if (it != m_edgeOf.end()) return m_edges[static_cast<size_t>(it->second)].rec;
    const int index = static_cast<int>(m_edges.size());
    // Entered before the vertices are made, because they need this edge's record number for their
    // link back.
    m_edgeOf.emplace(e, index);
    EdgeW w;
    w.rec = alloc(Kind::Edge, index);
    m_edges.push_back(w);
    m_edges[static_cast<size_t>(index)].attr = attributes(w.rec, lookup(e));
    // Edges go forward along their curves: the start vertex at the lower
    // parameter; the direction of use is the coedge's sense.
    const TopoDS_Edge forward = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
    TopoDS_Vertex v0, v1;
    // On a closed edge both ends are the same vertex; the second call of vertex() then finds the
    // first one's record and v0 equals v1.
    TopExp::Vertices(forward, v0, v1);
    double f = 0, l = 0;
    Handle(Geom_Curve) c;
    // A degenerated edge, such as the one at a sphere's pole, has no curve in space. It keeps an
    // empty curve link, and the next line takes its parameters from the stored range.
    if (!BRep_Tool::Degenerated(forward)) c = writableCurve(forward, f, l);
    if (c.IsNull()) BRep_Tool::Range(forward, f, l);
    const int a = v0.IsNull() ? kNull : vertex(v0, w.rec);
    // An edge without an end vertex is given the start vertex's record, or none if that is missing
    // too.
    const int b = v1.IsNull() ? a : vertex(v1, w.rec);
    // Taken only now that both vertices are done; nothing below adds to the edge table, so the
    // reference stays good to the end.
    EdgeW& made = m_edges[static_cast<size_t>(index)];
    made.v0 = a;
    made.v1 = b;
    made.p0 = f;
    made.p1 = l;
    if (!c.IsNull()) {
        made.curve = alloc(Kind::Curve, static_cast<int>(m_curves.size()));
        m_curves.push_back({made.curve, c});
    }
    return made.rec;
}

// The surface of a face in a form the format holds; `flip` tells whether the
// record's natural normal is the opposite of the OCCT surface's.
int Writer::surface(const TopoDS_Face& f, bool* flip)
{
    *flip = false;
    // The surface comes with the face's location applied, so the coordinates can be printed as
    // they are. Trimmed wrappers are peeled off next, since the loops bound the face.
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    while (s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
    Handle(Geom_ElementarySurface) el = Handle(Geom_ElementarySurface)::DownCast(s);
    if (!el.IsNull() && !s->IsKind(STANDARD_TYPE(Geom_Plane)) &&
        (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) || s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)) ||
         s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)) || s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface)))) {
        // A left-handed frame turns the normals inwards.
        *flip = !el->Position().Direct();
    } else if (s->IsKind(STANDARD_TYPE(Geom_Plane))) {
    } else {
        // Reached by B-splines and by all other kinds that have no record form of their own here,
        // such as surfaces of revolution, extrusion or offset.
        Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(s);
        if (bs.IsNull()) {
            double u0, u1, v0, v1;
            // The range the face covers in u and v is needed where the surface itself has no end;
            // a bounded direction keeps the surface's full range.
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            double su0, su1, sv0, sv1;
            s->Bounds(su0, su1, sv0, sv1);
            // Unbounded directions are cut a little beyond the face.
            const double du = (u1 - u0) * 0.01 + 1e-6, dv = (v1 - v0) * 0.01 + 1e-6;
            if (Precision::IsInfinite(su0) || Precision::IsInfinite(su1)) su0 = u0 - du, su1 = u1 + du;
            if (Precision::IsInfinite(sv0) || Precision::IsInfinite(sv1)) sv0 = v0 - dv, sv1 = v1 + dv;
            // An extrusion used by a face from v = 0 to v = 10 is cut with dv = 0.100001, that is
            // from -0.100001 to 10.100001, so the face's border lies inside the patch and not on
            // its rim.
            bs = GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(s, su0, su1, sv0, sv1));
        } else {
            // Copied because the periodic form is removed in place below, and the original belongs
            // to the body.
            bs = Handle(Geom_BSplineSurface)::DownCast(bs->Copy());
        }
        if (bs->IsUPeriodic()) bs->SetUNotPeriodic();
        if (bs->IsVPeriodic()) bs->SetVNotPeriodic();
        s = bs;
    }
    // Each face gets a surface record of its own, even where two faces use the same OCCT surface.
    const int rec = alloc(Kind::Surface, static_cast<int>(m_surfaces.size()));
    m_surfaces.push_back({rec, s});
    return rec;
}

// Numbers a face with its surface, loops, coedges and edges. The face table is read through its
// index after each call, and the entry is pushed before the parts are made because they refer to
// the face's record.
int Writer::face(const TopoDS_Face& f, int shell)
{
    const int index = static_cast<int>(m_faces.size());
    FaceW w;
    w.rec = alloc(Kind::Face, index);
    w.shell = shell;
    w.reversed = f.Orientation() == TopAbs_REVERSED;
    const TopoAttributes* attr = lookup(f);
    // Being double-sided is a field of the face record, not an attribute record, so it is taken
    // out here.
    w.doubleSided = attr != nullptr && attr->doubleSided;
    w.surface = kNull;
    m_faces.push_back(w);
    m_faces[static_cast<size_t>(index)].attr = attributes(w.rec, attr);
    bool flip = false;
    const int surf = surface(f, &flip);
    m_faces[static_cast<size_t>(index)].surface = surf;
    // The record's sense is relative to the record's own normal.
    if (flip) m_faces[static_cast<size_t>(index)].reversed = !m_faces[static_cast<size_t>(index)].reversed;

    // Loops: the outer wire first, each with its coedges in order round it,
    // as the face (with its orientation) sees them.
    std::vector<TopoDS_Wire> wires;
    const TopoDS_Wire outer = BRepTools::OuterWire(f);
    // Going through the face passes its orientation on to the wires. Children that are not wires,
    // such as a vertex lying inside the face, are left out.
    for (TopoDS_Iterator it(f); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_WIRE) wires.push_back(TopoDS::Wire(it.Value()));
    // IsSame ignores orientation, so the outer wire is found whichever way it is turned; the holes
    // keep their order among themselves.
    std::stable_partition(wires.begin(), wires.end(), [&](const TopoDS_Wire& w) { return w.IsSame(outer); });
    int previousLoop = kNull;
    for (const TopoDS_Wire& wire : wires) {
        const int li = static_cast<int>(m_loops.size());
        LoopW loop;
        loop.rec = alloc(Kind::Loop, li);
        loop.face = m_faces[static_cast<size_t>(index)].rec;
        m_loops.push_back(loop);
        if (previousLoop == kNull) m_faces[static_cast<size_t>(index)].loop = loop.rec;
        else m_loops[static_cast<size_t>(previousLoop)].next = loop.rec;
        // The index is kept, not the record number, as the next round uses it to reach this loop
        // in the table.
        previousLoop = li;
        std::vector<TopoDS_Edge> edges;
        for (BRepTools_WireExplorer ex(wire, f); ex.More(); ex.Next()) edges.push_back(ex.Current());
        size_t inWire = 0;
        for (TopoDS_Iterator it(wire); it.More(); it.Next()) ++inWire;
        // The explorer walks from edge to edge through shared vertices and stops where it finds no
        // way on. Fewer edges than the wire holds means that some would be lost.
        if (edges.size() != inWire) {
            // Not a chain the explorer can follow: the wire's own order.
            edges.clear();
            for (TopoDS_Iterator it(wire); it.More(); it.Next()) edges.push_back(TopoDS::Edge(it.Value()));
        }
        const int firstCoedge = static_cast<int>(m_coedges.size());
        const int n = static_cast<int>(edges.size());
        // All coedges of the loop are numbered before any edge is made, so they lie side by side
        // in the table and the ring can be closed by arithmetic alone.
        for (int k = 0; k < n; k++) {
            CoedgeW c;
            c.rec = alloc(Kind::Coedge, firstCoedge + k);
            c.owner = loop.rec;
            c.reversed = edges[static_cast<size_t>(k)].Orientation() == TopAbs_REVERSED;
            c.next = c.prev = kNull;
            c.edge = kNull;
            m_coedges.push_back(c);
        }
        // A wire without edges leaves the loop's coedge link empty.
        if (n > 0) m_loops[static_cast<size_t>(li)].coedge = m_coedges[static_cast<size_t>(firstCoedge)].rec;
        for (int k = 0; k < n; k++) {
            CoedgeW& c = m_coedges[static_cast<size_t>(firstCoedge + k)];
            // The remainder closes the ring: with n = 4, coedge 3 goes on to 0 and coedge 0 goes
            // back to 3. Adding n before subtracting 1 keeps the value from going negative. With n
            // = 1 the coedge is its own neighbour on both sides.
            c.next = m_coedges[static_cast<size_t>(firstCoedge + (k + 1) % n)].rec;
            c.prev = m_coedges[static_cast<size_t>(firstCoedge + (k + n - 1) % n)].rec;
        }
        for (int k = 0; k < n; k++) {
            const int e = edge(edges[static_cast<size_t>(k)]);
            m_coedges[static_cast<size_t>(firstCoedge + k)].edge = e;
            // Files the coedge under its edge's record number; addBody makes the partner rings
            // from these lists once all faces are done.
            m_coedgesOfEdge[e].push_back(firstCoedge + k);
        }
    }
    return m_faces[static_cast<size_t>(index)].rec;
}

// Numbers the faces and chains them under the shell, which names only the first. It serves real
// shells and the free faces that have none.
void Writer::shellOfFaces(int shellIndex, const std::vector<TopoDS_Face>& faces)
{
    int previous = kNull;
    for (const TopoDS_Face& f : faces) {
        // The place the face will take in the table, read before face() adds it; the return value
        // is a record number and could not be used to reach the entry.
        const int fi = static_cast<int>(m_faces.size());
        const int rec = face(f, m_shells[static_cast<size_t>(shellIndex)].rec);
        if (previous == kNull) m_shells[static_cast<size_t>(shellIndex)].face = rec;
        else m_faces[static_cast<size_t>(previous)].next = rec;
        previous = fi;
    }
}

void Writer::shell(int shellIndex, const TopoDS_Shape& s)
{
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer it(s, TopAbs_FACE); it.More(); it.Next()) faces.push_back(TopoDS::Face(it.Current()));
    shellOfFaces(shellIndex, faces);
}

// Makes one lump with its shells, in the order given, chained through next. Each shell's faces are
// numbered before the next shell starts.
int Writer::lump(const std::vector<TopoDS_Shape>& shells, int body)
{
    const int li = static_cast<int>(m_lumps.size());
    LumpW w;
    w.rec = alloc(Kind::Lump, li);
    w.body = body;
    m_lumps.push_back(w);
    int previous = kNull;
    for (const TopoDS_Shape& s : shells) {
        const int si = static_cast<int>(m_shells.size());
        ShellW sw;
        sw.rec = alloc(Kind::Shell, si);
        sw.lump = w.rec;
        m_shells.push_back(sw);
        if (previous == kNull) m_lumps[static_cast<size_t>(li)].shell = sw.rec;
        else m_shells[static_cast<size_t>(previous)].next = sw.rec;
        previous = si;
        shell(si, s);
    }
    return m_lumps[static_cast<size_t>(li)].rec;
}

// Numbers one whole shape. Faces come first, so that edges and vertices they use are known by the
// time the loose ones are looked for; the partner rings wait until every face has filed its
// coedges.
void Writer::addBody(const TopoDS_Shape& shape, const AttrLookup& attrs, const TopoAttributes& bodyAttr)
{
    m_attrs = &attrs;
    // These maps hold for one body only. An edge that two bodies share is therefore written once
    // in each, and no coedge gets a partner in another body.
    m_edgeOf.clear();
    m_vertexOf.clear();
    m_coedgesOfEdge.clear();
    // Lumps: the solids, then each free shell, then the free faces together.
    std::vector<std::vector<TopoDS_Shape>> lumps;
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
        std::vector<TopoDS_Shape> shells;
        // A solid may also hold loose edges or vertices beside its shells; only shells go into the
        // lump, and a solid without any gives no lump.
        for (TopoDS_Iterator s(it.Current()); s.More(); s.Next())
            if (s.Value().ShapeType() == TopAbs_SHELL) shells.push_back(s.Value());
        if (!shells.empty()) lumps.push_back(shells);
    }
    for (TopExp_Explorer it(shape, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next()) lumps.push_back({it.Current()});
    std::vector<TopoDS_Face> freeFaces;
    // The last argument makes the explorer skip everything inside a shell, so only faces outside
    // one turn up here. The shell search above leaves out the solids' shells in the same way.
    for (TopExp_Explorer it(shape, TopAbs_FACE, TopAbs_SHELL); it.More(); it.Next())
        freeFaces.push_back(TopoDS::Face(it.Current()));
    // A shape of nothing but wires, edges or points gets no body record; its parts are written as
    // top-level records further down.
    if (!lumps.empty() || !freeFaces.empty()) {
        const int bi = static_cast<int>(m_bodies.size());
        BodyW b;
        b.rec = alloc(Kind::Body, bi);
        m_bodies.push_back(b);
        ++m_top;
        m_bodies[static_cast<size_t>(bi)].attr = attributes(b.rec, bodyAttr.empty() ? nullptr : &bodyAttr);
        int previous = kNull;
        for (const auto& shells : lumps) {
            const int li = static_cast<int>(m_lumps.size());
            const int rec = lump(shells, b.rec);
            if (previous == kNull) m_bodies[static_cast<size_t>(bi)].lump = rec;
            else m_lumps[static_cast<size_t>(previous)].next = rec;
            previous = li;
        }
        if (!freeFaces.empty()) {
            // The free faces share one lump and one shell. Both are made here and not by lump(),
            // which needs shell shapes to walk and there are none.
            const int li = static_cast<int>(m_lumps.size());
            LumpW w;
            w.rec = alloc(Kind::Lump, li);
            w.body = b.rec;
            m_lumps.push_back(w);
            if (previous == kNull) m_bodies[static_cast<size_t>(bi)].lump = w.rec;
            else m_lumps[static_cast<size_t>(previous)].next = w.rec;
            const int si = static_cast<int>(m_shells.size());
            ShellW sw;
            sw.rec = alloc(Kind::Shell, si);
            sw.lump = w.rec;
            m_shells.push_back(sw);
            m_lumps[static_cast<size_t>(li)].shell = sw.rec;
            shellOfFaces(si, freeFaces);
        }
    }
    // Partner rings.
    for (auto& [edgeRec, list] : m_coedgesOfEdge) {
        const int ei = m_slots[static_cast<size_t>(edgeRec)].index;
        // The edge names one coedge; the others are reached through the partner ring.
        m_edges[static_cast<size_t>(ei)].coedge = m_coedges[static_cast<size_t>(list.front())].rec;
        // An edge used once, as on the rim of a sheet, keeps an empty partner link and is no
        // partner of itself.
        if (list.size() < 2) continue;
        // Each coedge points to the next in the list and the last to the first: two point at each
        // other, and three give 0 to 1, 1 to 2 and 2 to 0. The order is that in which the faces
        // were numbered.
        for (size_t k = 0; k < list.size(); k++)
            m_coedges[static_cast<size_t>(list[k])].partner =
                m_coedges[static_cast<size_t>(list[(k + 1) % list.size()])].rec;
    }
    // Free edges and points are top-level records of their own.
    for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next()) {
        // Skips an edge that a face elsewhere in the shape has already brought in, and one that
        // turns up a second time, as in two loose wires.
        if (m_edgeOf.count(it.Current()) != 0) continue;
        edge(TopoDS::Edge(it.Current()));
        ++m_top;
    }
    for (TopExp_Explorer it(shape, TopAbs_VERTEX, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Vertex v = TopoDS::Vertex(it.Current());
        if (m_vertexOf.count(v) != 0) continue;
        // Only a mark that the point is written. The -1 is no table index, which does no harm
        // because vertex() is not called again before the map is cleared for the next body.
        m_vertexOf.emplace(v, -1);
        point(BRep_Tool::Pnt(v));
        ++m_top;
    }
    m_attrs = nullptr;
}

// Each return of false comes before the first record is numbered. A shape that holds nothing to
// write returns true and adds no record.
bool Writer::Add(ENTITY* entity)
{
    if (entity == nullptr) return false;
    if (entity->Kind() == KernelKind::Point) {
        // A free point has no shape to transform, so the scale is applied to its coordinates
        // directly.
        gp_Pnt p(static_cast<APOINT*>(entity)->Position().x, static_cast<APOINT*>(entity)->Position().y,
                 static_cast<APOINT*>(entity)->Position().z);
        point(p.XYZ() * m_options.scale);
        ++m_top;
        return true;
    }
    BODY* body = entity->Owner();
    if (body == nullptr) return false;
    TopoDS_Shape shape = KERNEL_Shape(body);
    if (shape.IsNull()) return false;
    std::unique_ptr<BRepBuilderAPI_Transform> scaled;
    // At a scale of 1 the body's own shape is written without making a copy.
    if (std::abs(m_options.scale - 1) > 1e-15) {
        gp_Trsf t;
        t.SetScale(gp_Pnt(0, 0, 0), m_options.scale);
        // The last argument asks for copied geometry, so the body in the kernel keeps its size.
        // The object must live until addBody returns, as it also maps old sub-shapes to new ones.
        scaled = std::make_unique<BRepBuilderAPI_Transform>(shape, t, Standard_True);
        if (!scaled->IsDone()) return false;
    }
    // The attributes of the body's faces, edges and vertices, keyed on the
    // sub-shapes of what is written.
    AttrLookup attrs;
    auto collect = [&](auto& handles) {
        for (auto& h : handles) {
            const TopoAttributes* a = KERNEL_Attributes(h.get(), false);
            if (a == nullptr || a->empty()) continue;
            TopoDS_Shape s = KERNEL_SubShape(h.get());
            // The copy consists of new sub-shapes. Without this step the keys would belong to the
            // old shape and every lookup would fail, losing colours and ids in a scaled save.
            if (scaled) s = scaled->ModifiedShape(s);
            attrs.emplace(KERNEL_Key(s), *a);
        }
    };
    collect(body->data().faceHandles);
    collect(body->data().edgeHandles);
    collect(body->data().vertexHandles);
    addBody(scaled ? scaled->Shape() : shape, attrs, body->data().bodyAttributes);
    return true;
}

void Writer::formatSurface(std::string& out, const SurfaceW& w) const
{
    const Handle(Geom_Surface)& s = w.surface;
    if (Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(s)) {
        const gp_Ax3& a = p->Position();
        // The normal is worked out as X cross Y, which is the OCCT normal of the plane even in a
        // left-handed frame, where the stored axis points the other way. That is why surface()
        // needs no flip for planes.
        const gp_XYZ n = a.XDirection().XYZ().Crossed(a.YDirection().XYZ());
        begin(out, "plane-surface", kNull);
        put(out, a.Location().XYZ());
        put(out, n);
        put(out, a.XDirection().XYZ());
        word(out, "forward_v I I I I");
    } else if (Handle(Geom_CylindricalSurface) c = Handle(Geom_CylindricalSurface)::DownCast(s)) {
        const gp_Ax3& a = c->Position();
        begin(out, "cone-surface", kNull);
        put(out, a.Location().XYZ());
        put(out, a.Direction().XYZ());
        // The vector carries the radius in its length: radius 5 along X gives 5 0 0. The ratio of
        // 1 after it makes the section a circle.
        put(out, a.XDirection().XYZ() * c->Radius());
        put(out, 1.0);
        word(out, "I I");
        // Sine 0 and cosine 1 of the half angle: a cylinder is written as a cone that does not
        // open.
        put(out, 0.0);
        put(out, 1.0);
        put(out, c->Radius());
        word(out, a.Direct() ? "forward" : "reversed");
        word(out, "I I I I");
    } else if (Handle(Geom_ConicalSurface) k = Handle(Geom_ConicalSurface)::DownCast(s)) {
        const gp_Ax3& a = k->Position();
        const double ang = k->SemiAngle();
        double r = k->RefRadius();
        gp_XYZ centre = a.Location().XYZ();
        if (r < 1e-9) {
            // The base circle may not sit at the apex.
            const double v = ang > 0 ? 1 : -1;
            // Moves the base circle one unit along the cone's side, towards growing radius. From
            // radius 0 at 30 degrees, v is 1, the radius becomes 0.5 and the centre moves 0.866
            // along the axis. At -30 degrees v is -1, the radius is again 0.5 and the centre moves
            // 0.866 the other way.
            r += v * std::sin(ang);
            centre += a.Direction().XYZ() * (v * std::cos(ang));
        }
        begin(out, "cone-surface", kNull);
        put(out, centre);
        put(out, a.Direction().XYZ());
        put(out, a.XDirection().XYZ() * r);
        put(out, 1.0);
        word(out, "I I");
        put(out, std::sin(ang));
        put(out, std::cos(ang));
        put(out, r);
        word(out, a.Direct() ? "forward" : "reversed");
        word(out, "I I I I");
    } else if (Handle(Geom_SphericalSurface) sp = Handle(Geom_SphericalSurface)::DownCast(s)) {
        const gp_Ax3& a = sp->Position();
        begin(out, "sphere-surface", kNull);
        put(out, a.Location().XYZ());
        put(out, a.Direct() ? sp->Radius() : -sp->Radius());
        put(out, a.XDirection().XYZ());
        put(out, a.Direction().XYZ());
        word(out, "forward_v I I I I");
    } else if (Handle(Geom_ToroidalSurface) t = Handle(Geom_ToroidalSurface)::DownCast(s)) {
        const gp_Ax3& a = t->Position();
        begin(out, "torus-surface", kNull);
        put(out, a.Location().XYZ());
        put(out, a.Direction().XYZ());
        put(out, t->MajorRadius());
        put(out, a.Direct() ? t->MinorRadius() : -t->MinorRadius());
        put(out, a.XDirection().XYZ());
        word(out, "forward_v I I I I");
    } else {
        Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
        // A surface that is rational in one direction only is written as rational in both, and
        // each pole then carries a weight.
        const bool rational = b->IsURational() || b->IsVRational();
        begin(out, "spline-surface", kNull);
        word(out, "forward { exactsur full");
        word(out, rational ? "nurbs" : "nubs");
        put(out, b->UDegree());
        put(out, b->VDegree());
        if (rational) word(out, "both");
        word(out, b->IsUClosed() ? "closed" : "open");
        word(out, b->IsVClosed() ? "closed" : "open");
        word(out, "none none");
        put(out, b->NbUKnots());
        put(out, b->NbVKnots());
        for (int pass = 0; pass < 2; pass++) {
            const int n = pass == 0 ? b->NbUKnots() : b->NbVKnots();
            const int deg = pass == 0 ? b->UDegree() : b->VDegree();
            for (int i = 1; i <= n; i++) {
                put(out, pass == 0 ? b->UKnot(i) : b->VKnot(i));
                const int m = pass == 0 ? b->UMultiplicity(i) : b->VMultiplicity(i);
                // The end knots are written with one less than OCCT's multiplicity: a cubic with
                // 4, 1, 4 gives 3, 1, 3. Inner knots keep theirs. The number of poles still
                // follows, as 7 - 3 + 1 = 5.
                put(out, (i == 1 || i == n) ? std::min(m, deg) : m);
            }
        }
        for (int i = 1; i <= b->NbUPoles(); i++)
            for (int j = 1; j <= b->NbVPoles(); j++) {
                put(out, b->Pole(i, j).XYZ());
                if (rational) put(out, b->Weight(i, j));
            }
        word(out, "0 } I I I I");
    }
    end(out);
}

void Writer::formatCurve(std::string& out, const CurveW& w) const
{
    const Handle(Geom_Curve)& c = w.curve;
    if (Handle(Geom_Line) l = Handle(Geom_Line)::DownCast(c)) {
        begin(out, "straight-curve", kNull);
        put(out, l->Position().Location().XYZ());
        put(out, l->Position().Direction().XYZ());
        word(out, "I I");
    } else if (Handle(Geom_Conic) k = Handle(Geom_Conic)::DownCast(c)) {
        const gp_Ax2& a = k->Position();
        // Of the conics, writableCurve lets only circles and ellipses through, so whatever is not
        // a circle here is an ellipse. A circle keeps the ratio 1; radii of 10 and 5 give 0.5.
        double major = 0, ratio = 1;
        if (Handle(Geom_Circle) ci = Handle(Geom_Circle)::DownCast(c)) {
            major = ci->Radius();
        } else {
            Handle(Geom_Ellipse) e = Handle(Geom_Ellipse)::DownCast(c);
            major = e->MajorRadius();
            ratio = e->MinorRadius() / major;
        }
        begin(out, "ellipse-curve", kNull);
        put(out, a.Location().XYZ());
        put(out, a.Direction().XYZ());
        // As with cylinders, the length of this vector is the radius, here the major one.
        put(out, a.XDirection().XYZ() * major);
        put(out, ratio);
        word(out, "I I");
    } else {
        Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
        begin(out, "intcurve-curve", kNull);
        word(out, "forward { exactcur full");
        word(out, b->IsRational() ? "nurbs" : "nubs");
        put(out, b->Degree());
        word(out, b->IsClosed() ? "closed" : "open");
        const int n = b->NbKnots();
        put(out, n);
        for (int i = 1; i <= n; i++) {
            put(out, b->Knot(i));
            // The multiplicity of the first and last knot is cut from degree + 1 to degree, as for
            // surfaces.
            const int m = b->Multiplicity(i);
            put(out, (i == 1 || i == n) ? std::min(m, b->Degree()) : m);
        }
        for (int i = 1; i <= b->NbPoles(); i++) {
            put(out, b->Pole(i).XYZ());
            if (b->IsRational()) put(out, b->Weight(i));
        }
        word(out, "0 null_surface null_surface nullbs nullbs } I I");
    }
    end(out);
}

// Prints the header and then the records in number order. It changes nothing in the writer, but
// every link must be filled in by then, as it prints the tables as they stand.
std::string Writer::Format() const
{
    std::string out;
    // A rough guess to avoid most reallocations; the string still grows when splines need more.
    out.reserve(m_slots.size() * 72 + 200);
    put(out, static_cast<long>(m_options.version));
    // The count covers every numbered record; the end line is not one of them.
    put(out, static_cast<long>(m_slots.size()));
    put(out, m_top);
    out += "0\n";
    str(out, m_options.product);
    str(out, m_options.modeller);
    std::string date = m_options.date.empty() ? dateText() : m_options.date;
    // Written out here and not through str(), so that the line ends right after the date without a
    // space.
    out += '@';
    put(out, static_cast<long>(date.size()));
    out += date;
    out += '\n';
    put(out, m_options.units);
    put(out, KERNEL_Resolutions::kAbsolute);
    out += "1e-10\n";
    // A record's number is its position in the file, so this loop must print exactly one record
    // per slot, in this order.
    for (const Slot& slot : m_slots) {
        const auto i = static_cast<size_t>(slot.index);
        switch (slot.kind) {
        case Kind::Body: {
            const BodyW& b = m_bodies[i];
            begin(out, "body", b.attr);
            ptr(out, b.lump);
            word(out, "$-1 $-1");
            break;
        }
        case Kind::Attr: {
            const Attr& a = m_attributes[i];
            // In an attribute record the common attribute field holds the next of the chain,
            // whereas in other records it holds the first.
            begin(out, a.colour ? "rgb_color-st-attrib" : "kestro_id-kestro-attrib", a.next);
            ptr(out, a.prev);
            ptr(out, a.owner);
            if (a.colour) {
                put(out, a.rgb.red);
                put(out, a.rgb.green);
                put(out, a.rgb.blue);
            } else {
                put(out, a.id);
            }
            break;
        }
        case Kind::Lump: {
            const LumpW& l = m_lumps[i];
            begin(out, "lump", kNull);
            ptr(out, l.next);
            ptr(out, l.shell);
            ptr(out, l.body);
            break;
        }
        case Kind::Shell: {
            const ShellW& s = m_shells[i];
            begin(out, "shell", kNull);
            ptr(out, s.next);
            // The empty links here and in the face, coedge and body records hold the place of
            // fields this writer does not fill; without them the later fields would move up.
            ptr(out, kNull);
            ptr(out, s.face);
            ptr(out, kNull);
            ptr(out, s.lump);
            break;
        }
        case Kind::Face: {
            const FaceW& f = m_faces[i];
            begin(out, "face", f.attr);
            ptr(out, f.next);
            ptr(out, f.loop);
            ptr(out, f.shell);
            ptr(out, kNull);
            ptr(out, f.surface);
            word(out, f.reversed ? "reversed" : "forward");
            word(out, f.doubleSided ? "double out" : "single");
            break;
        }
        case Kind::Loop: {
            const LoopW& l = m_loops[i];
            begin(out, "loop", kNull);
            ptr(out, l.next);
            ptr(out, l.coedge);
            ptr(out, l.face);
            break;
        }
        case Kind::Coedge: {
            const CoedgeW& c = m_coedges[i];
            begin(out, "coedge", kNull);
            ptr(out, c.next);
            ptr(out, c.prev);
            ptr(out, c.partner);
            ptr(out, c.edge);
            word(out, c.reversed ? "reversed" : "forward");
            ptr(out, c.owner);
            ptr(out, kNull);
            break;
        }
        case Kind::Edge: {
            const EdgeW& e = m_edges[i];
            begin(out, "edge", e.attr);
            ptr(out, e.v0);
            put(out, e.p0);
            ptr(out, e.v1);
            put(out, e.p1);
            ptr(out, e.coedge);
            ptr(out, e.curve);
            word(out, "forward @7 unknown");
            break;
        }
        case Kind::Vertex: {
            const VertexW& v = m_vertices[i];
            begin(out, "vertex", v.attr);
            ptr(out, v.edge);
            ptr(out, v.point);
            break;
        }
        case Kind::Point:
            begin(out, "point", kNull);
            put(out, m_points[i].p.XYZ());
            break;
        // formatSurface and formatCurve end their records themselves, so these two cases go on to
        // the next slot and pass by the end mark below.
        case Kind::Surface: formatSurface(out, m_surfaces[i]); continue;
        case Kind::Curve: formatCurve(out, m_curves[i]); continue;
        }
        end(out);
    }
    out += "End-of-ACIS-data\n";
    return out;
}

}  // namespace

bool WriteText(const std::vector<ENTITY*>& list, const WriteOptions& options, std::string& out, short* error)
{
    if (error) *error = 0;
    if (options.version < 700) {
        if (error) *error = STR_SatOldVersion;
        return false;
    }
    Writer writer(options);
    std::vector<BODY*> bodies;
    bool ok = true;
    // The text is built here first, so the caller's string is untouched if anything fails on the
    // way.
    std::string text;
    const outcome result = KERNEL_Bracket([&] {
        for (ENTITY* e : list) {
            // Null entries are passed over and do not make the save fail.
            if (e == nullptr) continue;
            BODY* body = e->Owner();
            if (body != nullptr) {
                // A face or edge stands for its body, each body once.
                if (std::find(bodies.begin(), bodies.end(), body) != bodies.end()) continue;
                bodies.push_back(body);
                // With the owner in its place, the whole body is written even when the list named
                // only one of its faces.
                e = body;
            }
            // One entity that cannot be written fails the whole save, but the loop still goes
            // through the rest of the list.
            if (!writer.Add(e)) ok = false;
        }
        if (ok && !writer.Empty()) text = writer.Format();
    });
    // An empty list, or one whose entities gave no records, ends here as well and reports the same
    // message number as a failed body.
    if (!result.ok() || !ok || writer.Empty()) {
        if (error) *error = STR_SatWriteFailed;
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace kernel::sat
