// The exact hidden-line scene over OCCT's HLRBRep_Algo, read edge by edge
// from its data structure so that every stretch keeps the source edge (or
// the face of an outline) it lies on; and the streams the helper process
// exchanges with the program.
#include "kernel/hidden_line_scene.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2d_Curve.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_EdgeData.hxx>
#include <HLRBRep_ShapeBounds.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "base/math/clamp_to_integer.h"
#include "kernel/helper_process.h"
#include "kernel/occt_body.h"

namespace kernel {

namespace {

// The projector of a view: its z axis from the target towards the eye; in
// perspective the eye is the focus at its distance from the target.
HLRAlgo_Projector projectorOf(const HiddenLineView& view)
{
    gp_Pnt target(view.target.x, view.target.y, view.target.z);
    gp_Vec towardsEye(target, gp_Pnt(view.eye.x, view.eye.y, view.eye.z));
    double distance = towardsEye.Magnitude();
    gp_Dir z = distance > 1e-12 ? gp_Dir(towardsEye) : gp_Dir(0, 0, 1);
    gp_Ax2 frame(target, z);
    if (view.perspective && distance > 1e-9)
        return HLRAlgo_Projector(frame, distance);
    return HLRAlgo_Projector(frame);
}

// What a data-structure edge of one shape stands for.
struct EdgeSource {
    int edge = 0;     // a source edge (itself or one of its pieces)
    int face = 0;     // an outline of this face
    int outline = 0;  // its index among the result's outline edges
};

using wire::get;
using wire::getBytes;
using wire::put;
using wire::putBytes;

// The face whose outline a seam is: a closed face's seam along which the
// surface turns away from the eye (its normal across the line of sight at
// both ends and the middle); 0 for any other edge.
int seamOutlineFace(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                    const TopTools_IndexedMapOfShape& sourceFaces, const HLRAlgo_Projector& projector,
                    const HiddenLineView& view)
{
    const TopTools_ListOfShape* faces = edgeFaces.Seek(edge);
    if (faces == nullptr || faces->IsEmpty())
        return 0;
    const TopoDS_Face& face = TopoDS::Face(faces->First());
    for (TopTools_ListIteratorOfListOfShape it(*faces); it.More(); it.Next())
        if (!it.Value().IsSame(face))
            return 0;
    if (!BRep_Tool::IsClosed(edge, face))
        return 0;
    double first = 0, last = 0;
    Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (uv.IsNull())
        return 0;
    BRepAdaptor_Surface surface(face);
    const gp_Pnt eye(view.eye.x, view.eye.y, view.eye.z), target(view.target.x, view.target.y, view.target.z);
    const gp_Vec towardsEye(target, eye);
    for (double at : {0.0, 0.5, 1.0}) {
        const gp_Pnt2d p = uv->Value(first + (last - first) * at);
        gp_Pnt point;
        gp_Vec du, dv;
        surface.D1(p.X(), p.Y(), point, du, dv);
        const gp_Vec normal = du.Crossed(dv);
        if (normal.Magnitude() < 1e-12)
            return 0;
        const gp_Vec sight = projector.Perspective() ? gp_Vec(point, eye) : towardsEye;
        if (sight.Magnitude() < 1e-12)
            return 0;
        if (std::fabs(normal.Normalized().Dot(sight.Normalized())) > 1e-6)
            return 0;
    }
    return sourceFaces.FindIndex(face);
}

// The visible lines on the view plane as short chords in a grid of cells,
// for the question whether a point of the plane lies on one of them.
class VisibleChords {
public:
    VisibleChords(double xmin, double ymin, double xmax, double ymax, double tolerance)
        : m_x0(xmin - 2 * tolerance), m_y0(ymin - 2 * tolerance), m_tolerance(tolerance)
    {
        const double extent = std::max({xmax - xmin, ymax - ymin, 1e-9});
        m_cell = std::max(extent / 128, 4 * tolerance);
        m_nx = static_cast<int>((xmax - m_x0 + 2 * tolerance) / m_cell) + 1;
        m_ny = static_cast<int>((ymax - m_y0 + 2 * tolerance) / m_cell) + 1;
        m_cells.resize(static_cast<size_t>(m_nx) * static_cast<size_t>(m_ny));
    }
    // A chord, cut into pieces no longer than a cell.
    void Add(double ax, double ay, double bx, double by)
    {
        const int pieces = std::clamp(static_cast<int>(std::hypot(bx - ax, by - ay) / m_cell) + 1, 1, 4096);
        for (int k = 0; k < pieces; k++) {
            const double s = double(k) / pieces, t = double(k + 1) / pieces;
            const Chord c{ax + (bx - ax) * s, ay + (by - ay) * s, ax + (bx - ax) * t, ay + (by - ay) * t};
            const int i0 = cellX(std::min(c.ax, c.bx) - m_tolerance), i1 = cellX(std::max(c.ax, c.bx) + m_tolerance);
            const int j0 = cellY(std::min(c.ay, c.by) - m_tolerance), j1 = cellY(std::max(c.ay, c.by) + m_tolerance);
            for (int i = i0; i <= i1; i++)
                for (int j = j0; j <= j1; j++)
                    m_cells[static_cast<size_t>(j) * static_cast<size_t>(m_nx) + static_cast<size_t>(i)].push_back(c);
        }
    }
    bool Near(double x, double y) const
    {
        if (x < m_x0 || y < m_y0)
            return false;
        const int i = static_cast<int>((x - m_x0) / m_cell), j = static_cast<int>((y - m_y0) / m_cell);
        if (i >= m_nx || j >= m_ny)
            return false;
        for (const Chord& c : m_cells[static_cast<size_t>(j) * static_cast<size_t>(m_nx) + static_cast<size_t>(i)]) {
            const double dx = c.bx - c.ax, dy = c.by - c.ay, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - c.ax) * dx + (y - c.ay) * dy) / len2, 0.0, 1.0) : 0.0;
            if (std::hypot(c.ax + t * dx - x, c.ay + t * dy - y) <= m_tolerance)
                return true;
        }
        return false;
    }

private:
    struct Chord {
        double ax, ay, bx, by;
    };
    int cellX(double x) const { return std::clamp(static_cast<int>((x - m_x0) / m_cell), 0, m_nx - 1); }
    int cellY(double y) const { return std::clamp(static_cast<int>((y - m_y0) / m_cell), 0, m_ny - 1); }
    double m_x0, m_y0, m_tolerance, m_cell = 1;
    int m_nx = 1, m_ny = 1;
    std::vector<std::vector<Chord>> m_cells;
};

// Where a hidden line lies exactly behind a visible one the drawing shows
// the visible one: the hidden stretches lose their pieces that lie on a
// visible line of the view plane (within a ten-thousandth of the scene's
// size). A hidden line that only crosses a visible one keeps its crossing.
void dropHiddenUnderVisible(const std::vector<TopoDS_Shape>& shapes, const HLRAlgo_Projector& projector,
                            HlrIndexResult& out)
{
    if (std::none_of(out.stretches.begin(), out.stretches.end(),
                     [](const HlrIndexStretch& s) { return s.visibility == 3; }))
        return;
    std::vector<TopTools_IndexedMapOfShape> edgesOf(shapes.size());
    for (size_t b = 0; b < shapes.size(); b++)
        if (!shapes[b].IsNull())
            TopExp::MapShapes(shapes[b], TopAbs_EDGE, edgesOf[b]);
    auto edgeOf = [&](const HlrIndexStretch& s) -> const TopoDS_Edge* {
        if (s.outline > 0 && static_cast<size_t>(s.outline) <= out.outlineEdges.size())
            return &TopoDS::Edge(out.outlineEdges[static_cast<size_t>(s.outline - 1)]);
        if (s.body >= 0 && static_cast<size_t>(s.body) < edgesOf.size() && s.edge > 0 &&
            s.edge <= edgesOf[static_cast<size_t>(s.body)].Extent())
            return &TopoDS::Edge(edgesOf[static_cast<size_t>(s.body)](s.edge));
        return nullptr;
    };
    auto onPlane = [&](const gp_Pnt& p) {
        double x = 0, y = 0, z = 0;
        projector.Project(p, x, y, z);
        return gp_Pnt2d(x, y);
    };
    // The scene's extent on the plane, from the stretches' ends.
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (const HlrIndexStretch& s : out.stretches)
        for (int k = 0; k < 2; k++) {
            const gp_Pnt2d p = onPlane(gp_Pnt(s.points[3 * k], s.points[3 * k + 1], s.points[3 * k + 2]));
            xmin = std::min(xmin, p.X()), xmax = std::max(xmax, p.X());
            ymin = std::min(ymin, p.Y()), ymax = std::max(ymax, p.Y());
        }
    if (xmin > xmax)
        return;
    const double size = std::max(std::hypot(xmax - xmin, ymax - ymin), 1e-9);
    const double tolerance = 1e-4 * size;
    VisibleChords visible(xmin, ymin, xmax, ymax, tolerance);
    for (const HlrIndexStretch& s : out.stretches) {
        if (s.visibility != 0)
            continue;
        const TopoDS_Edge* edge = edgeOf(s);
        if (edge == nullptr)
            continue;
        BRepAdaptor_Curve curve(*edge);
        GCPnts_TangentialDeflection points(curve, s.startParam, s.endParam, 0.1, tolerance / 4, 2);
        for (int k = 1; k < points.NbPoints(); k++) {
            const gp_Pnt2d a = onPlane(points.Value(k)), b = onPlane(points.Value(k + 1));
            visible.Add(a.X(), a.Y(), b.X(), b.Y());
        }
    }
    const double step = size / 512;
    std::vector<HlrIndexStretch> kept;
    kept.reserve(out.stretches.size());
    for (const HlrIndexStretch& s : out.stretches) {
        const TopoDS_Edge* edge = s.visibility == 3 ? edgeOf(s) : nullptr;
        if (edge == nullptr) {
            kept.push_back(s);
            continue;
        }
        BRepAdaptor_Curve curve(*edge);
        auto covered = [&](double u) {
            const gp_Pnt2d p = onPlane(curve.Value(u));
            return visible.Near(p.X(), p.Y());
        };
        const double length = GCPnts_AbscissaPoint::Length(curve, s.startParam, s.endParam);
        const int n = MATHU_ClampToInteger<int>(std::ceil(length / step), 8, 4096);
        std::vector<double> u(static_cast<size_t>(n) + 1);
        std::vector<char> on(u.size());
        for (int k = 0; k <= n; k++) {
            u[size_t(k)] = s.startParam + (s.endParam - s.startParam) * k / n;
            on[size_t(k)] = covered(u[size_t(k)]) ? 1 : 0;
        }
        if (std::none_of(on.begin(), on.end(), [](char c) { return c != 0; })) {
            kept.push_back(s);
            continue;
        }
        // A lone sample on a visible line is a crossing, not a stretch
        // along it.
        std::vector<char> along(on);
        for (size_t k = 0; k < on.size(); k++) {
            const bool before = k > 0 && on[k - 1], after = k + 1 < on.size() && on[k + 1];
            along[k] = on[k] && (before || after) ? 1 : 0;
        }
        // Where the state changes between two samples, by bisection.
        auto change = [&](size_t k) {
            double lo = u[k], hi = u[k + 1];
            const bool loOn = along[k] != 0;
            for (int iter = 0; iter < 30; iter++) {
                const double mid = 0.5 * (lo + hi);
                (covered(mid) == loOn ? lo : hi) = mid;
            }
            return 0.5 * (lo + hi);
        };
        size_t k = 0;
        while (k < along.size()) {
            if (along[k]) {
                k++;
                continue;
            }
            const double from = k == 0 ? u[0] : change(k - 1);
            size_t e = k;
            while (e + 1 < along.size() && !along[e + 1])
                e++;
            const double to = e + 1 == along.size() ? u.back() : change(e);
            HlrIndexStretch piece = s;
            piece.startParam = from;
            piece.endParam = to;
            const gp_Pnt a = curve.Value(from), b = curve.Value(to);
            const double pts[6] = {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()};
            std::memcpy(piece.points, pts, sizeof pts);
            if (a.Distance(b) > tolerance || to - from > 1e-9 * std::max(1.0, std::fabs(to)))
                if (GCPnts_AbscissaPoint::Length(curve, from, to) > tolerance)
                    kept.push_back(piece);
            k = e + 1;
        }
    }
    out.stretches = std::move(kept);
}

constexpr uint32_t kResultMark = 0x4b484c52;  // "KHLR"
constexpr uint32_t kJobMark = 0x4b484c4a;     // "KHLJ"

}  // namespace

size_t HlrIndexResult::Bytes() const
{
    return stretches.size() * sizeof(HlrIndexStretch) + outlineEdges.size() * 512 + sizeof *this;
}

void hlrExact(const std::vector<TopoDS_Shape>& shapes, const HiddenLineView& view, const HiddenLineOptions& options,
              HlrIndexResult& out, const HlrProgress& progress)
{
    out = HlrIndexResult{};
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo;
    // One shape a body, so that shape bounds i are those of body i - 1; an
    // empty body still takes its place.
    for (const TopoDS_Shape& s : shapes)
        algo->Add(s, 0);
    const HLRAlgo_Projector projector = projectorOf(view);
    algo->Projector(projector);
    if (progress)
        progress(1, 0);
    algo->Update();
    if (progress)
        progress(2, 0);
    // Hidden shape by shape, then pair by pair, as one Hide() of all does,
    // so that progress (and a sign of life for the hang watch) comes after
    // each step.
    const int count = algo->NbShapes();
    const double steps = std::max(1.0, double(count) * double(count));
    int done = 0;
    auto stepDone = [&] {
        if (progress)
            progress(2, ++done / steps);
    };
    for (int i = 1; i <= count; i++) {
        algo->Hide(i);
        stepDone();
    }
    for (int i = 1; i <= count; i++)
        for (int j = 1; j <= count; j++)
            if (i != j) {
                algo->Hide(i, j);
                stepDone();
            }
    algo->Select();
    if (progress)
        progress(3, 0);
    Handle(HLRBRep_Data) data = algo->DataStructure();
    if (data.IsNull())
        return;
    HLRBRep_Array1OfEData& edgeData = data->EDataArray();
    TopTools_IndexedMapOfShape& edgeMap = data->EdgeMap();
    const int shapeCount = algo->NbShapes();
    for (int i = 1; i <= shapeCount; i++) {
        HLRBRep_ShapeBounds& bounds = algo->ShapeBounds(i);
        int v1, v2, e1, e2, f1, f2;
        bounds.Bounds(v1, v2, e1, e2, f1, f2);
        const TopoDS_Shape& original = shapes[static_cast<size_t>(i - 1)];
        TopTools_IndexedMapOfShape sourceEdges, sourceFaces;
        TopExp::MapShapes(original, TopAbs_EDGE, sourceEdges);
        TopExp::MapShapes(original, TopAbs_FACE, sourceFaces);
        HLRTopoBRep_Data& topo = bounds.Shape()->DataStructure();
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(original, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        // The outlines of each face, by their own shape.
        std::unordered_map<const void*, int> outlineFace;
        for (int f = 1; f <= sourceFaces.Extent(); f++) {
            const TopoDS_Face& face = TopoDS::Face(sourceFaces(f));
            for (const TopTools_ListOfShape* list : {&topo.FaceOutL(face), &topo.FaceIntL(face)})
                for (TopTools_ListIteratorOfListOfShape it(*list); it.More(); it.Next())
                    outlineFace[it.Value().TShape().get()] = f;
        }
        for (int e = e1; e <= e2; e++) {
            if (e < 1 || e > edgeMap.Extent() || e > edgeData.Upper())
                break;
            HLRBRep_EdgeData& ed = edgeData.ChangeValue(e);
            out.dataEdges++;
            const TopoDS_Edge& dsEdge = TopoDS::Edge(edgeMap(e));
            EdgeSource source;
            source.edge = sourceEdges.FindIndex(dsEdge);
            if (source.edge == 0) {
                TopoDS_Shape old = topo.NewSOldS(dsEdge);
                if (!old.IsNull() && old.ShapeType() == TopAbs_EDGE)
                    source.edge = sourceEdges.FindIndex(old);
            }
            if (source.edge == 0) {
                auto found = outlineFace.find(dsEdge.TShape().get());
                if (found != outlineFace.end())
                    source.face = found->second;
            }
            if (source.edge == 0 && source.face == 0) {
                out.unmapped++;
                continue;
            }
            if (source.face != 0 && !options.outlines)
                continue;
            // A seam or an edge between faces of one smooth surface (sewn)
            // is no line of a drawing; an edge seen end on is a point. A
            // seam where its surface turns away from the eye is the face's
            // outline there, which the outliner leaves to the seam.
            short other = (ed.RgNLine() && source.face == 0) || ed.Vertical() ? 1 : 0;
            if (other && !ed.Vertical() && source.face == 0) {
                const int seamFace = seamOutlineFace(dsEdge, edgeFaces, sourceFaces, projector, view);
                if (seamFace != 0) {
                    if (!options.outlines)
                        continue;
                    source.face = seamFace;
                    other = 0;
                }
            }
            if (source.face != 0 && source.edge == 0) {
                out.outlineEdges.push_back(dsEdge);
                source.outline = static_cast<int>(out.outlineEdges.size());
            }
            BRepAdaptor_Curve curve3d(dsEdge);
            HLRAlgo_EdgeIterator it;
            for (int pass = 0; pass < 2; pass++) {
                HLRAlgo_EdgeStatus& status = ed.Status();
                auto add = [&](double s, double t) {
                    HlrIndexStretch st;
                    st.body = i - 1;
                    st.edge = source.edge;
                    st.face = source.face;
                    st.outline = source.outline;
                    st.visibility = other ? other : (pass == 0 ? 0 : 3);
                    st.smooth = ed.Rg1Line() && !ed.RgNLine() ? 1 : 0;
                    // The edge status runs on the 3D curve's own parameters
                    // (its bounds are the edge's range, for lines too, whose
                    // projected parameters differ).
                    st.startParam = s;
                    st.endParam = t;
                    if (st.startParam > st.endParam)
                        std::swap(st.startParam, st.endParam);
                    gp_Pnt a = curve3d.Value(st.startParam), b = curve3d.Value(st.endParam);
                    double pts[6] = {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()};
                    std::memcpy(st.points, pts, sizeof pts);
                    if (st.endParam - st.startParam > 1e-12 || a.Distance(b) > 1e-9)
                        out.stretches.push_back(st);
                };
                double s, t;
                float ts, tt;
                if (pass == 0) {
                    for (it.InitVisible(status); it.MoreVisible(); it.NextVisible()) {
                        it.Visible(s, ts, t, tt);
                        add(s, t);
                    }
                } else {
                    for (it.InitHidden(status); it.MoreHidden(); it.NextHidden()) {
                        it.Hidden(s, ts, t, tt);
                        add(s, t);
                    }
                }
            }
        }
        if (progress)
            progress(3, double(i) / shapeCount);
    }
    if (!options.hiddenUnderVisible)
        dropHiddenUnderVisible(shapes, projector, out);
}

std::string hlrWriteResult(const HlrIndexResult& result)
{
    std::string out;
    out.reserve(64 + result.stretches.size() * sizeof(HlrIndexStretch));
    put(out, kResultMark);
    put(out, static_cast<uint64_t>(result.stretches.size()));
    for (const HlrIndexStretch& s : result.stretches)
        put(out, s);
    put(out, static_cast<int64_t>(result.unmapped));
    put(out, static_cast<int64_t>(result.dataEdges));
    put(out, static_cast<uint64_t>(result.outlineEdges.size()));
    // The outline edges in one stream, as the members of a compound in
    // their order: a stream of each cost its own tables at both ends.
    if (!result.outlineEdges.empty()) {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        for (const TopoDS_Shape& e : result.outlineEdges)
            builder.Add(all, e);
        putBytes(out, hlrWriteShape(all));
    }
    return out;
}

bool hlrReadResult(const std::string& bytes, HlrIndexResult& out)
{
    out = HlrIndexResult{};
    size_t at = 0;
    uint32_t mark = 0;
    uint64_t n = 0;
    if (!get(bytes, at, mark) || mark != kResultMark || !get(bytes, at, n) ||
        n > (bytes.size() - at) / sizeof(HlrIndexStretch))
        return false;
    out.stretches.resize(n);
    for (HlrIndexStretch& s : out.stretches)
        get(bytes, at, s);
    int64_t unmapped = 0, dataEdges = 0;
    uint64_t outlines = 0;
    if (!get(bytes, at, unmapped) || !get(bytes, at, dataEdges) || !get(bytes, at, outlines) ||
        outlines > bytes.size() - at)
        return false;
    out.unmapped = unmapped;
    out.dataEdges = dataEdges;
    if (outlines > 0) {
        std::string stream;
        TopoDS_Shape all;
        if (!getBytes(bytes, at, stream) || !hlrReadShape(stream, all) || all.IsNull() ||
            all.ShapeType() != TopAbs_COMPOUND)
            return false;
        out.outlineEdges.reserve(outlines);
        for (TopoDS_Iterator it(all); it.More(); it.Next())
            out.outlineEdges.push_back(it.Value());
        if (out.outlineEdges.size() != outlines)
            return false;
    }
    for (const HlrIndexStretch& s : out.stretches)
        if (s.outline < 0 || static_cast<uint64_t>(s.outline) > outlines || s.body < 0 || s.edge < 0 || s.face < 0)
            return false;
    return true;
}

std::string hlrWriteShape(const TopoDS_Shape& shape)
{
    // Without triangulations: the exact scene does not read them, and the
    // stream (the cache key) stays the same whether the body was meshed.
    std::ostringstream stream(std::ios::binary);
    BinTools::Write(shape, stream, Standard_False, Standard_False, BinTools_FormatVersion_CURRENT);
    return stream.str();
}

bool hlrReadShape(const std::string& bytes, TopoDS_Shape& out)
{
    try {
        std::istringstream stream(bytes, std::ios::binary);
        BinTools::Read(out, stream);
        return !stream.fail();
    } catch (const Standard_Failure&) {
        return false;
    }
}

const TopoDS_Shape* HlrKeptShapes::Find(uint64_t hash)
{
    auto found = m_index.find(hash);
    if (found == m_index.end())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return &found->second->shape;
}

const TopoDS_Shape* HlrKeptShapes::Peek(uint64_t hash) const
{
    auto found = m_index.find(hash);
    return found != m_index.end() ? &found->second->shape : nullptr;
}

void HlrKeptShapes::Keep(uint64_t hash, const TopoDS_Shape& shape, size_t bytes)
{
    if (auto found = m_index.find(hash); found != m_index.end()) {
        m_bytes -= found->second->bytes;
        m_entries.erase(found->second);
        m_index.erase(found);
    }
    m_entries.push_front(Entry{hash, shape, bytes});
    m_index[hash] = m_entries.begin();
    m_bytes += bytes;
    while (m_entries.size() > kKeptShapes || (m_bytes > kKeptBytes && m_entries.size() > 1)) {
        m_bytes -= m_entries.back().bytes;
        m_index.erase(m_entries.back().hash);
        m_entries.pop_back();
    }
}

void HlrKeptShapes::Clear()
{
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

namespace {

// How a job names each of its shapes.
enum : uint8_t { kShapeStream = 0, kShapeKept = 1, kShapeNull = 2 };

}  // namespace

std::string hlrWriteJob(const HiddenLineView& view, const HiddenLineOptions& options,
                        const std::vector<HlrJobShape>& shapes)
{
    std::string out;
    put(out, kJobMark);
    for (double v : {view.eye.x, view.eye.y, view.eye.z, view.target.x, view.target.y, view.target.z})
        put(out, v);
    put(out, static_cast<int16_t>(view.perspective));
    put(out, static_cast<uint8_t>(options.outlines));
    put(out, static_cast<uint8_t>(options.hiddenUnderVisible));
    put(out, static_cast<uint64_t>(shapes.size()));
    for (const HlrJobShape& s : shapes) {
        put(out, s.hash);
        put(out, s.null ? kShapeNull : s.kept ? kShapeKept : kShapeStream);
        if (!s.null && !s.kept)
            putBytes(out, s.stream);
    }
    return out;
}

bool hlrReadJob(const std::string& bytes, HiddenLineView& view, HiddenLineOptions& options,
                std::vector<TopoDS_Shape>& shapes, HlrKeptShapes& kept)
{
    size_t at = 0;
    uint32_t mark = 0;
    double v[6];
    int16_t perspective = 0;
    uint8_t outlines = 1, underVisible = 1;
    uint64_t n = 0;
    if (!get(bytes, at, mark) || mark != kJobMark)
        return false;
    for (double& d : v)
        if (!get(bytes, at, d))
            return false;
    if (!get(bytes, at, perspective) || !get(bytes, at, outlines) || !get(bytes, at, underVisible) ||
        !get(bytes, at, n) || n > bytes.size() - at)
        return false;
    view.eye = Pt3D(v[0], v[1], v[2]);
    view.target = Pt3D(v[3], v[4], v[5]);
    view.perspective = perspective;
    options.outlines = outlines != 0;
    options.hiddenUnderVisible = underVisible != 0;
    // Every shape is found or read before the table changes, so that a job
    // that cannot be read leaves it as it was; then the table meets the
    // shapes in the job's order, as the bridge's did when it wrote the job.
    struct Read {
        uint64_t hash;
        uint8_t kind;
        size_t bytes;
    };
    std::vector<Read> reads;
    shapes.clear();
    for (uint64_t k = 0; k < n; k++) {
        Read r{0, 0, 0};
        if (!get(bytes, at, r.hash) || !get(bytes, at, r.kind))
            return false;
        TopoDS_Shape shape;
        if (r.kind == kShapeStream) {
            std::string s;
            if (!getBytes(bytes, at, s) || !hlrReadShape(s, shape))
                return false;
            r.bytes = s.size();
        } else if (r.kind == kShapeKept) {
            // Kept, or read earlier in this very job.
            const TopoDS_Shape* found = kept.Peek(r.hash);
            bool earlier = false;
            for (size_t j = 0; found == nullptr && !earlier && j < reads.size(); j++)
                if (reads[j].hash == r.hash && reads[j].kind == kShapeStream) {
                    shape = shapes[j];
                    earlier = true;
                }
            if (found == nullptr && !earlier)
                return false;
            if (found != nullptr)
                shape = *found;
        } else if (r.kind != kShapeNull) {
            return false;
        }
        reads.push_back(r);
        shapes.push_back(shape);
    }
    for (size_t k = 0; k < reads.size(); k++) {
        if (reads[k].kind == kShapeStream)
            kept.Keep(reads[k].hash, shapes[k], reads[k].bytes);
        else if (reads[k].kind == kShapeKept)
            kept.Find(reads[k].hash);
    }
    return true;
}

}  // namespace kernel
