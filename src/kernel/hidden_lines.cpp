// Hidden lines of bodies: the exact scene (here or in the helper process)
// and the polygonal one, their results cached per model and view and turned
// into edge and face handles of the bodies; our own ray test where OCCT's
// polygonal algorithm fails; and the edges, hole tests and facet clearing
// that drawing views build their curves with.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Precision.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <BRepAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string_view>
#include <unordered_map>

#include "base/math/clamp_to_integer.h"
#include "entities/core/entity.h"
#include "kernel/hidden_line_scene.h"
#include "kernel/occt_body.h"

using kernel::HlrIndexResult;
using kernel::HlrIndexStretch;

// Both scene calls take the same path: each body is turned into a model-space shape and a stream
// hash, the hashes with the view and options form a cache key, and on a miss the scene is computed
// as stretches that name bodies, edges and faces by number. Those numbers become handles only at
// the end, so a cached result holds no pointers to the caller's bodies. The polygonal path meshes
// the shapes first, since both OCCT's algorithm and the ray test work on the triangulations. The
// cache and the table of last body hashes are shared by the whole process, and clearing a body's
// facets removes it from both. The edge makers, hole tests and mesh shell at the end stand apart
// from the cache and run inside KERNEL_Bracket.
HiddenLineResult::HiddenLineResult() = default;
HiddenLineResult::HiddenLineResult(HiddenLineResult&&) noexcept = default;
HiddenLineResult& HiddenLineResult::operator=(HiddenLineResult&&) noexcept = default;
HiddenLineResult::~HiddenLineResult() = default;

namespace kernel {

// ---------------------------------------------------------------------------
// The cache: results in index form, keyed by the bodies' streams, the view
// and the options; bounded, least recently used first out.

namespace {

// 64 MiB, counted by what Bytes() reports for each result; the keys and body lists are not
// counted.
constexpr size_t kCacheLimit = 64u << 20;

// The list holds the order of use and the map leads from a key to its place in the list. List
// iterators survive splices and the removal of other entries, which is what lets the map store
// them. An entry enters or leaves the list, the map and `bytes` together; a change to one alone
// would leave a dangling iterator or a wrong total. No lock is taken, so calls must not overlap.
struct Cache {
    std::list<CacheEntry> entries;  // most recent first
    std::unordered_map<uint64_t, std::list<CacheEntry>::iterator> index;
    size_t bytes = 0;
    long hits = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// The outcome depends on the order of the values, so bodies A, B and B, A get different keys. They
// must, because the stretches of a cached result number their bodies by input order.
uint64_t mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// Hashes the bit pattern and not the number: two views that differ in the last bit get different
// keys, and so do 0.0 and -0.0. At worst that costs a computation that a looser comparison would
// have spared.
uint64_t mixDouble(uint64_t h, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return mix(h, bits);
}

bool g_forcePolyFailure = false;

}  // namespace

// Equal streams give equal hashes within a run of the program. The standard promises no more for
// std::hash, so the value is no key for anything stored in a file.
uint64_t hlrStreamHash(const std::string& stream) { return std::hash<std::string_view>()(stream); }

uint64_t hlrKey(const std::vector<uint64_t>& bodies, const HiddenLineView& view, const HiddenLineOptions& options,
                bool exact)
{
    // Different seeds keep the exact and the polygonal result of the same bodies, view and options
    // apart in the one cache.
    uint64_t h = exact ? 0x65786163 : 0x706f6c79;
    for (uint64_t b : bodies)
        h = mix(h, b);
    // Whatever changes the index form of a result has to be mixed in here, or a scene would be
    // answered with the result of other settings. polygonalSmooth is left out because it only
    // takes effect in hlrToHandles, after the cache; one cached result serves both of its values.
    for (double d : {view.eye.x, view.eye.y, view.eye.z, view.target.x, view.target.y, view.target.z,
                     options.deflection, options.angle})
        h = mixDouble(h, d);
    h = mix(h, static_cast<uint64_t>(view.perspective));
    h = mix(h, options.hiddenUnderVisible ? 1 : 0);
    return mix(h, options.outlines ? 1 : 0);
}

const CacheEntry* hlrCacheFind(uint64_t key)
{
    Cache& c = cache();
    auto found = c.index.find(key);
    if (found == c.index.end())
        return nullptr;
    // Splicing moves the node without copying the result, and the iterator in the map stays good.
    // The pointer returned below lasts until the entry is replaced, pushed out or dropped, so
    // callers copy what they need before they touch the cache again.
    c.entries.splice(c.entries.begin(), c.entries, found->second);
    c.hits++;
    return &*found->second;
}

void hlrCachePut(uint64_t key, std::vector<uint64_t> bodies, const HlrIndexResult& result, bool exact, bool ownTest)
{
    Cache& c = cache();
    // An entry already under the key goes first, with its bytes. Otherwise the list would hold two
    // entries of one key, and removing the older one later would erase the map's record of the
    // newer.
    if (auto found = c.index.find(key); found != c.index.end()) {
        c.bytes -= found->second->result.Bytes();
        c.entries.erase(found->second);
        c.index.erase(found);
    }
    size_t size = result.Bytes();
    // A result larger than the whole limit is not kept, as making room for it would empty the
    // cache. The old entry of the key is gone by then too, so a later find misses and does not
    // return an outdated result.
    if (size > kCacheLimit)
        return;
    c.entries.push_front(CacheEntry{key, std::move(bodies), result, exact, ownTest});
    c.index[key] = c.entries.begin();
    c.bytes += size;
    // The new entry sits at the front and entries leave from the back, so it is the last one this
    // loop could reach. The map's record is erased before pop_back, while `last` still refers to a
    // live entry.
    while (c.bytes > kCacheLimit && !c.entries.empty()) {
        CacheEntry& last = c.entries.back();
        c.bytes -= last.result.Bytes();
        c.index.erase(last.key);
        c.entries.pop_back();
    }
}

void hlrCacheDropBody(uint64_t body)
{
    Cache& c = cache();
    for (auto it = c.entries.begin(); it != c.entries.end();) {
        // The key is a one-way mix of its inputs, so the bodies of an entry cannot be read back
        // from it; the list of hashes kept beside the result serves this search. One scene with
        // the body among many others is dropped whole.
        if (std::find(it->bodies.begin(), it->bodies.end(), body) != it->bodies.end()) {
            c.bytes -= it->result.Bytes();
            c.index.erase(it->key);
            it = c.entries.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// The stream hash of each body as it last went through a scene, with the
// shape and transform it was taken of: a body unchanged since is not
// streamed again for the key (meshing it changes flags in its stream, not
// what the scene sees). Holding the shape keeps its address from being
// reused by another body while the record stands.
struct BodyHash {
    Handle(TopoDS_TShape) base;
    TopLoc_Location location;
    gp_Trsf trsf;
    uint64_t hash = 0;
};
// The body pointers are only keys and are never followed from here. If a body is deleted and
// another is made at its address, the comparison of shape, location and transform in hlrInput
// tells them apart.
std::unordered_map<const BODY*, BodyHash> g_lastHash;

bool sameTrsf(const gp_Trsf& a, const gp_Trsf& b)
{
    // An exact comparison of the 3 by 4 matrix, rotation, scale and translation together. A
    // tolerance here would let a slightly moved body pass as unmoved and get the scene of its old
    // place.
    for (int r = 1; r <= 3; r++)
        for (int c = 1; c <= 4; c++)
            if (a.Value(r, c) != b.Value(r, c))
                return false;
    return true;
}

// Drops the records of bodies whose shapes only the records still hold.
void pruneBodyHashes()
{
    // With fewer records the scan is skipped, so ordinary calls pay nothing for it. Records of
    // shapes still in use elsewhere stay, so the table may grow past this number.
    if (g_lastHash.size() < 1024)
        return;
    // A reference count of one means the record's own handle is the last. Erasing returns the next
    // iterator, so the walk goes on without stepping from a removed element.
    for (auto it = g_lastHash.begin(); it != g_lastHash.end();)
        it = it->second.base->GetRefCount() <= 1 ? g_lastHash.erase(it) : std::next(it);
}

}  // namespace

// The model-space shapes of the bodies, their streams when asked (for the
// helper), and the hashes of the streams (the cache keys).
void hlrInput(const std::vector<BODY*>& bodies, std::vector<TopoDS_Shape>& shapes, std::vector<std::string>* streams,
              std::vector<uint64_t>& hashes)
{
    pruneBodyHashes();
    for (BODY* b : bodies) {
        TopoDS_Shape s = b != nullptr ? KERNEL_Shape(b) : TopoDS_Shape();
        shapes.push_back(s);
        if (s.IsNull()) {
            // A body without a shape still takes a place in all the lists, with hash 0 and an
            // empty stream. The body numbers in the result are positions in these lists and would
            // shift if it were left out.
            hashes.push_back(0);
            if (streams != nullptr)
                streams->emplace_back();
            continue;
        }
        const BODY::Data& d = b->data();
        auto found = g_lastHash.find(b);
        // All three parts must match. A body moved by 5 along X keeps its base shape, but the
        // translation in its transform differs, so it is streamed again and gets a new hash, as
        // its model-space stream has changed.
        bool known = found != g_lastHash.end() && found->second.base == d.base.TShape() &&
                     found->second.location == d.base.Location() && sameTrsf(found->second.trsf, d.trsf);
        if (known) {
            hashes.push_back(found->second.hash);
            if (streams != nullptr)
                streams->emplace_back();  // written when the helper needs it
            continue;
        }
        // The stream is written even when the caller wants none, because the hash is taken from
        // it. This is the costly step that the record stored below spares the next scene.
        std::string stream = hlrWriteShape(s);
        uint64_t hash = hlrStreamHash(stream);
        g_lastHash[b] = BodyHash{d.base.TShape(), d.base.Location(), d.trsf, hash};
        hashes.push_back(hash);
        if (streams != nullptr)
            streams->push_back(std::move(stream));
    }
}

// The index form turned into handles of the bodies (which must be the ones
// the result was computed on).
short hlrToHandles(const std::vector<BODY*>& bodies, const HlrIndexResult& in, bool exact, bool ownTest,
                   HiddenLineResult* out, bool smoothByFaces)
{
    *out = HiddenLineResult{};
    out->exact = exact;
    out->ownTest = ownTest;
    // One slot for each input body, null ones included, so that out->bodies[i] belongs to
    // bodies[i] even when it has no stretches.
    out->bodies.resize(bodies.size());
    std::vector<std::vector<EDGE*>> edges(bodies.size());
    std::vector<std::vector<FACE*>> faces(bodies.size());
    for (size_t i = 0; i < bodies.size(); i++) {
        if (bodies[i] == nullptr)
            continue;
        // The stretches carry numbers from 1 in the order in which the scene counted edges and
        // faces. These lists must come in that same order; a different order would attach
        // stretches to the wrong handles without any error.
        api_get_edges(bodies[i], edges[i]);
        api_get_faces(bodies[i], faces[i]);
    }
    // One free edge for each outline number, made when its first stretch is met and shared by the
    // rest.
    std::vector<EDGE*> outlines(in.outlineEdges.size(), nullptr);
    std::unordered_map<EDGE*, bool> holeEdge, smoothEdge;
    // The hole test once a face: a face's outline comes in many stretches.
    std::unordered_map<FACE*, bool> holeFace;
    auto holeOf = [&](FACE* face) {
        auto found = holeFace.find(face);
        if (found == holeFace.end())
            found = holeFace.emplace(face, GEI_IsHoleFace(nullptr, face) != 0).first;
        return found->second;
    };
    for (const HlrIndexStretch& s : in.stretches) {
        // A stretch with a body number out of range is skipped, while an edge or face number out
        // of range just leaves that handle null. A stretch left with neither handle and no outline
        // is dropped further down.
        if (s.body < 0 || static_cast<size_t>(s.body) >= bodies.size())
            continue;
        const size_t b = static_cast<size_t>(s.body);
        HiddenLineStretch st;
        st.visibility = s.visibility;
        st.smooth = s.smooth != 0;
        st.startParam = s.startParam;
        st.endParam = s.endParam;
        st.start = Pt3D(s.points[0], s.points[1], s.points[2]);
        st.end = Pt3D(s.points[3], s.points[4], s.points[5]);
        if (s.edge > 0 && static_cast<size_t>(s.edge) <= edges[b].size())
            st.edge = edges[b][static_cast<size_t>(s.edge - 1)];
        if (s.face > 0 && static_cast<size_t>(s.face) <= faces[b].size())
            st.face = faces[b][static_cast<size_t>(s.face - 1)];
        // The order of these cases matters. An outline with an edge of its own may also name its
        // face, so it is taken first; a face without such an edge is a polygonal outline; what is
        // left is a source edge.
        if (s.outline > 0) {
            st.outline = true;
            EDGE*& made = outlines[static_cast<size_t>(s.outline - 1)];
            if (made == nullptr) {
                made = KERNEL_MakeFreeEdge(in.outlineEdges[static_cast<size_t>(s.outline - 1)]);
                // The owner of a free edge is entered only when the edge is made, so outlineBodies
                // has it once, however many stretches refer to the edge.
                if (made != nullptr)
                    out->outlineBodies.emplace_back(made->Owner());
            }
            st.edge = made;
            st.hole = st.face != nullptr && holeOf(st.face);
        } else if (st.face != nullptr) {
            st.outline = true;  // a polygonal outline: its face, no edge
            st.hole = holeOf(st.face);
        } else if (st.edge != nullptr) {
            // As with faces, the test runs once for each edge, since hiding may cut an edge into
            // many stretches. The smooth test below has its own map for the same reason.
            auto found = holeEdge.find(st.edge);
            if (found == holeEdge.end())
                found = holeEdge.emplace(st.edge, GEI_IsHoleFace(st.edge, nullptr) != 0).first;
            st.hole = found->second;
            if (smoothByFaces) {
                auto smooth = smoothEdge.find(st.edge);
                if (smooth == smoothEdge.end())
                    smooth = smoothEdge.emplace(st.edge, EdgeIsTangentLine(st.edge) != 0).first;
                st.smooth = smooth->second;
            }
        } else {
            continue;
        }
        out->bodies[b].stretches.push_back(st);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The polygonal scene

namespace {

HLRAlgo_Projector polyProjector(const HiddenLineView& view)
{
    gp_Pnt target(view.target.x, view.target.y, view.target.z);
    gp_Vec towardsEye(target, gp_Pnt(view.eye.x, view.eye.y, view.eye.z));
    double distance = towardsEye.Magnitude();
    // The frame sits at the target with its main direction towards the eye. gp_Dir throws on a
    // vector of zero length, so when eye and target coincide the view falls back to looking down
    // the Z axis. The frame's roll is left to gp_Ax2, which does no harm as the stretches are
    // reported in model space.
    gp_Ax2 frame(target, distance > 1e-12 ? gp_Dir(towardsEye) : gp_Dir(0, 0, 1));
    // With a focal distance equal to the distance from target to eye, the projector's viewpoint
    // falls on the eye itself. A perspective view whose eye lies on the target has no such
    // distance and is handled as a parallel one.
    if (view.perspective && distance > 1e-9)
        return HLRAlgo_Projector(frame, distance);
    return HLRAlgo_Projector(frame);
}

double sizeOf(const std::vector<TopoDS_Shape>& shapes)
{
    Bnd_Box box;
    for (const TopoDS_Shape& s : shapes)
        if (!s.IsNull())
            BRepBndLib::Add(s, box);
    // With no geometry there is no extent; 1.0 keeps the tolerances derived from the size above
    // zero. Otherwise the size is the diagonal of the common box: a flat scene of 30 by 40 gives
    // about 50.
    if (box.IsVoid())
        return 1.0;
    return std::sqrt(box.SquareExtent());
}

// Meshes every body in parallel; the triangulations stay on the faces (the
// kernel's kept facets, which GEI_ClearFacetData drops).
void meshAll(const std::vector<TopoDS_Shape>& shapes, const HiddenLineOptions& options, double size)
{
    // The compound refers to the bodies' faces and does not copy them, so the triangulations end
    // up on the faces of the bodies themselves, and a single call can spread all faces over the
    // threads.
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const TopoDS_Shape& s : shapes)
        if (!s.IsNull())
            builder.Add(all, s);
    // Without a deflection given it follows the size of the scene: 0.05 for a size of 50.
    // Standard_False below makes it an absolute length, not a share of each edge's size, and the
    // angle defaults to 1 radian.
    double deflection = options.deflection > 0 ? options.deflection : 1e-3 * size;
    BRepMesh_IncrementalMesh(all, deflection, Standard_False, options.angle > 0 ? options.angle : 1.0, Standard_True);
}

// Where a source edge or face lies: its body and its number there.
struct SourceIndex {
    // The numbers are those of TopExp::MapShapes, from 1, which lists a shared edge once although
    // two faces meet in it. If a key turns up a second time, emplace keeps the first entry, so the
    // earlier body holds it.
    std::unordered_map<TopoDS_Shape, std::pair<int, int>, ShapeKeyHash, ShapeKeyEqual> edges, faces;
    explicit SourceIndex(const std::vector<TopoDS_Shape>& shapes)
    {
        for (size_t b = 0; b < shapes.size(); b++) {
            if (shapes[b].IsNull())
                continue;
            TopTools_IndexedMapOfShape e, f;
            TopExp::MapShapes(shapes[b], TopAbs_EDGE, e);
            TopExp::MapShapes(shapes[b], TopAbs_FACE, f);
            for (int i = 1; i <= e.Extent(); i++)
                edges.emplace(KERNEL_Key(e(i)), std::make_pair(int(b), i));
            for (int i = 1; i <= f.Extent(); i++)
                faces.emplace(KERNEL_Key(f(i)), std::make_pair(int(b), i));
        }
    }
};

void polyOcct(const std::vector<TopoDS_Shape>& shapes, const HiddenLineView& view, const HiddenLineOptions& options,
              HlrIndexResult& out)
{
    if (g_forcePolyFailure)
        throw Standard_Failure("the polygonal hidden-line algorithm failed (forced)");
    HLRAlgo_Projector projector = polyProjector(view);
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo;
    // All shapes go into one algorithm, so that bodies hide each other and not only themselves.
    // They must be meshed by now, as it works on the triangulations of the faces, and both the
    // shapes and the projector must be set before Update.
    for (const TopoDS_Shape& s : shapes)
        if (!s.IsNull())
            algo->Load(s);
    algo->Projector(projector);
    algo->Update();
    SourceIndex index(shapes);
    HLRAlgo_EdgeStatus status;
    TopoDS_Shape source;
    Standard_Boolean reg1, regn, outl, intl;
    for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
        HLRAlgo_BiPoint::PointsT& pts = algo->Hide(status, source, reg1, regn, outl, intl);
        HlrIndexStretch st;
        if (source.IsNull())
            continue;
        if (source.ShapeType() == TopAbs_EDGE) {
            // The algorithm hands back the source shape, not a number. A source that is not in the
            // index cannot be named in the result, so its segment is skipped.
            auto found = index.edges.find(KERNEL_Key(source));
            if (found == index.edges.end())
                continue;
            st.body = found->second.first;
            st.edge = found->second.second;
        } else if (source.ShapeType() == TopAbs_FACE) {
            auto found = index.faces.find(KERNEL_Key(source));
            if (found == index.faces.end())
                continue;
            st.body = found->second.first;
            st.face = found->second.second;
        } else {
            continue;
        }
        // A sharp edge on the silhouette comes flagged as an outline too:
        // only a face's own outline counts as one.
        if (st.face != 0 && !options.outlines)
            continue;
        // Its regularity flags do not tell a smooth edge (a box's edges
        // come out regular): the smoothness is the faces' (hlrToHandles).
        short other = regn && !(outl || intl) ? 1 : 0;
        // The bi-points' 3D ends are the model's own (PntP1 and PntP2 are
        // the projected ones).
        const gp_XYZ a = pts.Pnt1, b = pts.Pnt2;
        // s and t are shares of the way from a to b. With a at x = 0 and b at x = 10, the share
        // from 0.2 to 0.5 gives the piece from x = 2 to x = 5. `other`, when set, takes the place
        // of the visibility passed in.
        auto add = [&](double s, double t, short visibility) {
            gp_XYZ p = a + (b - a) * s, q = a + (b - a) * t;
            HlrIndexStretch piece = st;
            piece.visibility = other ? other : visibility;
            double v[6] = {p.X(), p.Y(), p.Z(), q.X(), q.Y(), q.Z()};
            std::memcpy(piece.points, v, sizeof v);
            // Pieces of no length occur where a hidden part begins right at an end; they would
            // only become degenerate lines.
            if ((q - p).Modulus() > 1e-12)
                out.stretches.push_back(piece);
        };
        HLRAlgo_EdgeIterator it;
        double s, t;
        float ts, tt;
        // The status holds the visible and the hidden parts of one segment separately. Visible
        // parts are written with visibility 0 and hidden ones with 3, the same values that polyOwn
        // uses.
        for (it.InitVisible(status); it.MoreVisible(); it.NextVisible()) {
            it.Visible(s, ts, t, tt);
            add(s, t, 0);
        }
        for (it.InitHidden(status); it.MoreHidden(); it.NextHidden()) {
            it.Hidden(s, ts, t, tt);
            add(s, t, 3);
        }
    }
}

// Our own test: every edge's polyline cut where triangles of the meshes
// hide it, by rays towards the eye through a tree of bounding boxes.
struct Triangle {
    gp_XYZ a, b, c;
};

// The triangles stay where they are and only the numbers in m_order are sorted; a leaf names a run
// of m_order. The tree is built once in the constructor and not changed afterwards, so Hits can be
// called for any number of rays.
class TriangleTree {
public:
    explicit TriangleTree(std::vector<Triangle> triangles) : m_triangles(std::move(triangles))
    {
        m_order.resize(m_triangles.size());
        for (size_t i = 0; i < m_order.size(); i++)
            m_order[i] = static_cast<int>(i);
        if (!m_order.empty())
            build(0, static_cast<int>(m_order.size()));
    }
    // True when the ray from `from` along `dir` meets a triangle farther
    // than `nearest` and nearer than `farthest`.
    bool Hits(const gp_XYZ& from, const gp_XYZ& dir, double nearest, double farthest) const
    {
        if (m_nodes.empty())
            return false;
        // Each inner node takes one place and gives two, so the stack grows by at most one per
        // level. As build halves the triangles at each level, a million of them make a tree of
        // only about 18 levels, far from the 128 places.
        int stack[128];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& n = m_nodes[static_cast<size_t>(stack[--top])];
            // The box test ignores `nearest`, since it only rules out nodes the ray cannot meet;
            // rayTriangle applies both limits. The first triangle found ends the search, because
            // which one hides the point does not matter.
            if (!rayBox(from, dir, n, farthest))
                continue;
            if (n.count > 0) {
                for (int k = n.first; k < n.first + n.count; k++)
                    if (rayTriangle(from, dir, m_triangles[static_cast<size_t>(m_order[static_cast<size_t>(k)])],
                                    nearest, farthest))
                        return true;
            } else if (top + 2 <= 128) {
                stack[top++] = n.left;
                stack[top++] = n.right;
            }
        }
        return false;
    }

private:
    // A count above 0 marks a leaf with its run of m_order; otherwise left and right are positions
    // in m_nodes.
    struct Node {
        gp_XYZ lo, hi;
        int left = -1, right = -1, first = 0, count = 0;
    };
    int build(int first, int last)
    {
        Node n;
        n.lo = gp_XYZ(1e300, 1e300, 1e300);
        n.hi = gp_XYZ(-1e300, -1e300, -1e300);
        for (int k = first; k < last; k++)
            for (const gp_XYZ* p : {&tri(k).a, &tri(k).b, &tri(k).c})
                for (int d = 1; d <= 3; d++) {
                    n.lo.SetCoord(d, std::min(n.lo.Coord(d), p->Coord(d)));
                    n.hi.SetCoord(d, std::max(n.hi.Coord(d), p->Coord(d)));
                }
        // The node is stored before its children, so the root is at position 0, where Hits starts.
        int at = static_cast<int>(m_nodes.size());
        m_nodes.push_back(n);
        if (last - first <= 4) {
            m_nodes[static_cast<size_t>(at)].first = first;
            m_nodes[static_cast<size_t>(at)].count = last - first;
            return at;
        }
        gp_XYZ extent = n.hi - n.lo;
        // Splits across the longest side of the box, numbered 1 to 3 as gp_XYZ counts its
        // coordinates.
        int axis = extent.X() > extent.Y() ? (extent.X() > extent.Z() ? 1 : 3) : (extent.Y() > extent.Z() ? 2 : 3);
        // The split is by count, not by position, so neither half is empty even if all centres
        // coincide: 5 triangles become 2 and 3. That is what ends the recursion. The sum of the
        // corners sorts like the centre, without the division by 3.
        int mid = (first + last) / 2;
        std::nth_element(m_order.begin() + first, m_order.begin() + mid, m_order.begin() + last, [&](int p, int q) {
            const Triangle& u = m_triangles[static_cast<size_t>(p)];
            const Triangle& v = m_triangles[static_cast<size_t>(q)];
            return (u.a + u.b + u.c).Coord(axis) < (v.a + v.b + v.c).Coord(axis);
        });
        int left = build(first, mid);
        int right = build(mid, last);
        // Written through the position and not through a reference taken earlier, because the
        // recursive calls push into m_nodes and may move its storage.
        m_nodes[static_cast<size_t>(at)].left = left;
        m_nodes[static_cast<size_t>(at)].right = right;
        return at;
    }
    const Triangle& tri(int k) const { return m_triangles[static_cast<size_t>(m_order[static_cast<size_t>(k)])]; }
    static bool rayBox(const gp_XYZ& o, const gp_XYZ& d, const Node& n, double farthest)
    {
        // The ray's interval is cut by one pair of box planes after another and misses once
        // nothing is left. From x = 0 along +X, a box from 2 to 5 cuts it to 2..5. Starting at 0
        // leaves out boxes behind the point.
        double t0 = 0, t1 = farthest;
        for (int k = 1; k <= 3; k++) {
            double dk = d.Coord(k), ok = o.Coord(k);
            // A ray parallel to the planes never crosses them: it is either between them all along
            // or misses the box. Handling it here also avoids dividing by zero.
            if (std::fabs(dk) < 1e-300) {
                if (ok < n.lo.Coord(k) || ok > n.hi.Coord(k))
                    return false;
                continue;
            }
            double a = (n.lo.Coord(k) - ok) / dk, b = (n.hi.Coord(k) - ok) / dk;
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1)
                return false;
        }
        return true;
    }
    static bool rayTriangle(const gp_XYZ& o, const gp_XYZ& d, const Triangle& t, double nearest, double farthest)
    {
        // The Möller-Trumbore test: u and v are the barycentric coordinates of the crossing point,
        // and both must be at least 0 with a sum of at most 1. Determinants of either sign count,
        // so a triangle hides from both sides and its winding does not matter.
        gp_XYZ e1 = t.b - t.a, e2 = t.c - t.a;
        gp_XYZ p = d.Crossed(e2);
        double det = e1.Dot(p);
        if (std::fabs(det) < 1e-300)
            return false;
        double inv = 1.0 / det;
        gp_XYZ s = o - t.a;
        double u = s.Dot(p) * inv;
        if (u < 0 || u > 1)
            return false;
        gp_XYZ q = s.Crossed(e1);
        double v = d.Dot(q) * inv;
        if (v < 0 || u + v > 1)
            return false;
        double dist = e2.Dot(q) * inv;
        // The distance is in multiples of the direction's length. polyOwn passes unit directions,
        // so it compares directly with lengths in model space.
        return dist > nearest && dist < farthest;
    }
    std::vector<Triangle> m_triangles;
    std::vector<int> m_order;
    std::vector<Node> m_nodes;
};

void polyOwn(const std::vector<TopoDS_Shape>& shapes, const HiddenLineView& view, double size, HlrIndexResult& out)
{
    std::vector<Triangle> triangles;
    for (const TopoDS_Shape& s : shapes) {
        if (s.IsNull())
            continue;
        for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
            TopLoc_Location loc;
            // The nodes are stored in the face's local space, so they need `loc` to reach model
            // space, where the edges and the eye are. A face without a triangulation is left out
            // and hides nothing.
            Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
            if (tri.IsNull())
                continue;
            const gp_Trsf& t = loc.Transformation();
            for (int k = 1; k <= tri->NbTriangles(); k++) {
                int n1, n2, n3;
                tri->Triangle(k).Get(n1, n2, n3);
                triangles.push_back(Triangle{tri->Node(n1).Transformed(t).XYZ(), tri->Node(n2).Transformed(t).XYZ(),
                                             tri->Node(n3).Transformed(t).XYZ()});
            }
        }
    }
    TriangleTree tree(std::move(triangles));
    const gp_XYZ eye(view.eye.x, view.eye.y, view.eye.z), target(view.target.x, view.target.y, view.target.z);
    gp_XYZ towards = eye - target;
    if (towards.Modulus() < 1e-12)
        towards = gp_XYZ(0, 0, 1);
    towards.Normalize();
    // An edge lies on the faces it bounds, so a ray from it would at once meet their triangles.
    // Crossings nearer than eps are ignored for that reason; for a size of 100 that is 0.001.
    const double eps = 1e-5 * size;
    auto visible = [&](const gp_XYZ& p) {
        gp_XYZ dir = towards;
        double farthest = 1e300;
        // In perspective each point has its own ray, which ends at the eye so that triangles
        // behind the viewer hide nothing. In a parallel view all rays share one direction and run
        // on without a practical limit.
        if (view.perspective) {
            dir = eye - p;
            farthest = dir.Modulus();
            if (farthest < 1e-12)
                return true;
            dir /= farthest;
        }
        return !tree.Hits(p, dir, eps, farthest);
    };
    // The spacing of the samples along an edge, 0.5 for a size of 100.
    const double step = 5e-3 * size;
    for (size_t b = 0; b < shapes.size(); b++) {
        if (shapes[b].IsNull())
            continue;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shapes[b], TopAbs_EDGE, edges);
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(shapes[b], TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        // The map is filled by the same call as in SourceIndex, so the edge numbers mean the same
        // in both algorithms. Only edges are tested here; this path yields no outlines of faces.
        for (int e = 1; e <= edges.Extent(); e++) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
            if (BRep_Tool::Degenerated(edge))
                continue;
            // A seam is no line of a drawing.
            bool seam = false;
            if (const TopTools_ListOfShape* faces = edgeFaces.Seek(edge))
                for (TopTools_ListIteratorOfListOfShape it(*faces); it.More(); it.Next())
                    seam = seam || BRep_Tool::IsClosed(edge, TopoDS::Face(it.Value()));
            if (seam)
                continue;
            BRepAdaptor_Curve curve(edge);
            // Turns the curve into a polyline, bounded by an angle of 0.5 radian and a deviation
            // of a thousandth of the size. A straight edge needs few points, a tight arc many.
            GCPnts_TangentialDeflection points(curve, 0.5, 1e-3 * size);
            for (int k = 1; k < points.NbPoints(); k++) {
                gp_XYZ a = points.Value(k).XYZ(), c = points.Value(k + 1).XYZ();
                // Each piece is sampled at the middles of n equal parts. A segment of length 2
                // with a step of 0.5 gives n = 4 and samples at 0.125, 0.375, 0.625 and 0.875. The
                // clamp keeps at least one sample and bounds the work for a long segment.
                int n = MATHU_ClampToInteger<int>(std::ceil((c - a).Modulus() / step), 1, 256);
                auto at = [&](double u) { return a + (c - a) * u; };
                double runStart = 0;
                bool runVisible = visible(at(0.5 / n));
                // Writes the run from runStart to endU with the state it had all along. It must
                // therefore be called before runStart and runVisible are moved on to the next run.
                auto flush = [&](double endU) {
                    HlrIndexStretch st;
                    st.body = static_cast<int>(b);
                    st.edge = e;
                    st.visibility = runVisible ? 0 : 3;
                    gp_XYZ p = at(runStart), q = at(endU);
                    double v[6] = {p.X(), p.Y(), p.Z(), q.X(), q.Y(), q.Z()};
                    std::memcpy(st.points, v, sizeof v);
                    if ((q - p).Modulus() > 1e-12)
                        out.stretches.push_back(st);
                };
                for (int i = 1; i < n; i++) {
                    double u = (i + 0.5) / n;
                    bool vis = visible(at(u));
                    if (vis == runVisible)
                        continue;
                    // The change lies between the two samples: bisect it.
                    double lo = (i - 0.5) / n, hi = u;
                    // lo keeps the state of the current run and hi the other one, so the change
                    // stays between them. Twenty halvings narrow the gap between two samples to
                    // about a millionth of its width.
                    for (int iter = 0; iter < 20; iter++) {
                        double mid = 0.5 * (lo + hi);
                        (visible(at(mid)) == runVisible ? lo : hi) = mid;
                    }
                    flush(0.5 * (lo + hi));
                    runStart = 0.5 * (lo + hi);
                    runVisible = vis;
                }
                // The last run has no change to close it, so it is written here up to the
                // segment's end. A segment with no change at all comes out as one stretch.
                flush(1.0);
            }
        }
    }
}

}  // namespace

// The polygonal scene of the shapes in index form: OCCT's algorithm, or our
// own test when it fails.
void hlrPolygonal(const std::vector<TopoDS_Shape>& shapes, const HiddenLineView& view,
                  const HiddenLineOptions& options, HlrIndexResult& out, bool& ownTest)
{
    // Size and mesh come before the try because both algorithms depend on them. A failure in
    // meshing is therefore not answered by the ray test but goes on to the caller.
    double size = sizeOf(shapes);
    meshAll(shapes, options, size);
    ownTest = false;
    try {
        out = HlrIndexResult{};
        polyOcct(shapes, view, options, out);
        return;
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
    }
    ownTest = true;
    // OCCT's algorithm may have added stretches before it threw. Without this fresh start they
    // would stand in the result beside those of the ray test.
    out = HlrIndexResult{};
    polyOwn(shapes, view, size, out);
}

}  // namespace kernel

using namespace kernel;

// Makes polyOcct throw, which sends hlrPolygonal to the ray test. It acts only when a scene is
// computed: a result already cached is still returned, so clear the cache first to see the effect.
void KERNEL_ForcePolyHiddenLineFailure(bool on) { g_forcePolyFailure = on; }

short GEI_HiddenLines(const std::vector<BODY*>& bodies, const HiddenLineView& view, const HiddenLineOptions& options,
                      HiddenLineResult* out)
{
    if (out == nullptr)
        return 0;
    *out = HiddenLineResult{};
    std::vector<TopoDS_Shape> shapes;
    std::vector<uint64_t> hashes;
    HlrIndexResult result;
    outcome r = KERNEL_Bracket([&] {
        hlrInput(bodies, shapes, nullptr, hashes);
        uint64_t key = hlrKey(hashes, view, options, true);
        // The result is copied out of the cache, so nothing done to the cache later can touch it
        // while the handles are made.
        if (const CacheEntry* hit = hlrCacheFind(key)) {
            result = hit->result;
            return;
        }
        hlrExact(shapes, view, options, result, nullptr);
        // Reached only when hlrExact has returned normally, so a scene that threw is never cached
        // and is tried again at the next call.
        hlrCachePut(key, hashes, result, true, false);
    });
    // A list without a single shape counts as a failure, not as an empty drawing. One usable body
    // is enough; null ones beside it get an empty list of stretches.
    bool any = std::any_of(shapes.begin(), shapes.end(), [](const TopoDS_Shape& s) { return !s.IsNull(); });
    if (!r.ok() || !any)
        return 0;
    return hlrToHandles(bodies, result, true, false, out);
}

short GEI_PolyHiddenLines(const std::vector<BODY*>& bodies, const HiddenLineView& view,
                          const HiddenLineOptions& options, HiddenLineResult* out)
{
    if (out == nullptr)
        return 0;
    *out = HiddenLineResult{};
    std::vector<TopoDS_Shape> shapes;
    std::vector<uint64_t> hashes;
    HlrIndexResult result;
    bool ownTest = false;
    outcome r = KERNEL_Bracket([&] {
        hlrInput(bodies, shapes, nullptr, hashes);
        uint64_t key = hlrKey(hashes, view, options, false);
        if (const CacheEntry* hit = hlrCacheFind(key)) {
            result = hit->result;
            // Whether the ray test was used is remembered with the entry, so a cached answer
            // reports it just as the first one did.
            ownTest = hit->ownTest;
            return;
        }
        hlrPolygonal(shapes, view, options, result, ownTest);
        hlrCachePut(key, hashes, result, false, ownTest);
    });
    bool any = std::any_of(shapes.begin(), shapes.end(), [](const TopoDS_Shape& s) { return !s.IsNull(); });
    if (!r.ok() || !any)
        return 0;
    return hlrToHandles(bodies, result, false, ownTest, out, options.polygonalSmooth);
}

void KERNEL_ClearHiddenLineCache()
{
    // The body hashes in g_lastHash stay, since they describe the shapes and not the results; the
    // next scene is computed again without streaming unchanged bodies. The hit counter starts anew
    // as well.
    Cache& c = cache();
    c.entries.clear();
    c.index.clear();
    c.bytes = 0;
    c.hits = 0;
}

long kernel::hlrCacheEntries() { return static_cast<long>(cache().entries.size()); }
long kernel::hlrCacheBytes() { return static_cast<long>(cache().bytes); }
long kernel::hlrCacheHits() { return cache().hits; }

// ---------------------------------------------------------------------------
// Edges, hole tests and facets

EDGE* GEI_MakeEdge(EDGE* edge, double* start, double* end)
{
    if (edge == nullptr || start == nullptr || end == nullptr)
        return nullptr;
    gp_Pnt a(start[0], start[1], start[2]), b(end[0], end[1], end[2]);
    // Two points closer than the kernel's resolution make no edge. A full circle, whose ends
    // coincide, therefore cannot be made from points; the variant with parameters can do it.
    if (a.Distance(b) <= KERNEL_CurrentResolutions().absolute)
        return nullptr;
    EDGE* made = nullptr;
    KERNEL_Bracket([&] {
        BRepAdaptor_Curve curve(TopoDS::Edge(KERNEL_SubShape(edge)));
        // This is the bare geometry without the edge's placement. It is null for an edge that has
        // no 3D curve, and the result is then null too.
        Handle(Geom_Curve) geometry = curve.Curve().Curve();
        if (geometry.IsNull())
            return;
        // The curve in model space, as the adaptor sees it.
        geometry = Handle(Geom_Curve)::DownCast(geometry->Transformed(curve.Trsf()));
        // Both points have to lie on the curve within tolerance. If not, the maker is not done and
        // null is returned.
        BRepBuilderAPI_MakeEdge maker(geometry, a, b);
        if (maker.IsDone())
            made = KERNEL_MakeFreeEdge(maker.Edge());
    });
    return made;
}

EDGE* GEI_MakeEdge(EDGE* edge, double startParam, double endParam)
{
    if (edge == nullptr)
        return nullptr;
    EDGE* made = nullptr;
    KERNEL_Bracket([&] {
        BRepAdaptor_Curve curve(TopoDS::Edge(KERNEL_SubShape(edge)));
        Handle(Geom_Curve) geometry = curve.Curve().Curve();
        if (geometry.IsNull() || std::fabs(endParam - startParam) < 1e-12)
            return;
        geometry = Handle(Geom_Curve)::DownCast(geometry->Transformed(curve.Trsf()));
        // The order of the parameters does not matter: 2.0 and 0.5 make the same edge as 0.5 and
        // 2.0, running the way the curve runs.
        double s = std::min(startParam, endParam), t = std::max(startParam, endParam);
        BRepBuilderAPI_MakeEdge maker(geometry, s, t);
        if (maker.IsDone())
            made = KERNEL_MakeFreeEdge(maker.Edge());
    });
    return made;
}

EntData* GEI_StraightStretch(EDGE* edge, double startParam, double endParam)
{
    auto makeLine = KERNEL_EntityMakers().newLine;
    if (edge == nullptr || makeLine == nullptr || edge->Kind() != KernelKind::Edge)
        return nullptr;
    gp_Pnt a, b;
    // Stays false until every test below has passed, so an exception inside the bracket also ends
    // in null. Null tells the caller to take the edge path instead.
    bool straight = false;
    KERNEL_Bracket([&] {
        const TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
        if (e.IsNull())
            return;
        TopLoc_Location where;
        double first = 0, last = 0;
        // The type has to be Geom_Line itself; a trimmed line fails here even though it is
        // straight. The curve comes without the placement in `where`, which is applied afterwards.
        const Handle(Geom_Curve)& own = BRep_Tool::Curve(e, where, first, last);
        if (own.IsNull() || own->DynamicType() != STANDARD_TYPE(Geom_Line))
            return;
        // As GEI_MakeEdge's edge has it: the curve placed where the edge
        // lies, its points at the two parameters in rising order.
        Handle(Geom_Curve) placed = own;
        if (!where.IsIdentity())
            placed = Handle(Geom_Curve)::DownCast(own->Transformed(where.Transformation()));
        const double s = std::min(startParam, endParam), t = std::max(startParam, endParam);
        a = placed->Value(s);
        b = placed->Value(t);
        // A stretch near the length at which an edge is refused is left to
        // the edge and its checks.
        straight = t - s > 1e-9 && a.Distance(b) > 10 * std::max(Precision::Confusion(), KERNEL_CurrentResolutions().absolute);
    });
    if (!straight)
        return nullptr;
    return makeLine(Pt3D(a.X(), a.Y(), a.Z()), Pt3D(b.X(), b.Y(), b.Z()));
}

namespace {

// The kind of a surface or curve an adaptor would find, told from the
// geometry's own type where that is one of the elementary kinds an adaptor
// takes as it is: 1 the kind asked for, 0 another kind, -1 a type (trimmed,
// offset, swept, none) left to the adaptor. An adaptor costs more to set up
// than the test it serves, once for every edge of every view.
int cylinderOrCone(const Handle(Geom_Surface)& s)
{
    if (s.IsNull())
        return -1;
    // Compares the exact type, so a trimmed cylinder is not recognised as one here and comes back
    // as -1 for the adaptor to look into.
    const Handle(Standard_Type)& type = s->DynamicType();
    if (type == STANDARD_TYPE(Geom_CylindricalSurface) || type == STANDARD_TYPE(Geom_ConicalSurface))
        return 1;
    if (type == STANDARD_TYPE(Geom_Plane) || type == STANDARD_TYPE(Geom_SphericalSurface) ||
        type == STANDARD_TYPE(Geom_ToroidalSurface) || type == STANDARD_TYPE(Geom_BSplineSurface) ||
        type == STANDARD_TYPE(Geom_BezierSurface))
        return 0;
    return -1;
}

int circleOrEllipse(const Handle(Geom_Curve)& c)
{
    if (c.IsNull())
        return -1;
    const Handle(Standard_Type)& type = c->DynamicType();
    if (type == STANDARD_TYPE(Geom_Circle) || type == STANDARD_TYPE(Geom_Ellipse))
        return 1;
    if (type == STANDARD_TYPE(Geom_Line) || type == STANDARD_TYPE(Geom_BSplineCurve) ||
        type == STANDARD_TYPE(Geom_BezierCurve) || type == STANDARD_TYPE(Geom_Parabola) ||
        type == STANDARD_TYPE(Geom_Hyperbola))
        return 0;
    return -1;
}

}  // namespace

short GEI_IsHoleFace(EDGE* edge, FACE* face)
{
    short hole = 0;
    KERNEL_Bracket([&] {
        // A face takes precedence, and the edge is not looked at when both are given. The
        // placement in `where` is not needed, as moving a surface does not change its kind.
        if (face != nullptr) {
            const TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
            TopLoc_Location where;
            int kind = cylinderOrCone(BRep_Tool::Surface(f, where));
            if (kind < 0) {
                BRepAdaptor_Surface surface(f);
                const GeomAbs_SurfaceType type = surface.GetType();
                kind = type == GeomAbs_Cylinder || type == GeomAbs_Cone ? 1 : 0;
            }
            // The kind alone is not enough, since a shaft is a cylinder too; IsClosedHole settles
            // the rest and is only asked for cylinders and cones.
            hole = kind == 1 && IsClosedHole(face) ? 1 : 0;
            return;
        }
        if (edge == nullptr)
            return;
        // The curve's kind and its range: the edge's own 3D curve, as an
        // adaptor would load it, or else the adaptor.
        const TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
        TopLoc_Location where;
        double first = 0, last = 0;
        const Handle(Geom_Curve)& curve = BRep_Tool::Curve(e, where, first, last);
        // An edge without a 3D curve gives a null handle, hence -1, and the adaptor then supplies
        // both the kind and the range.
        int kind = circleOrEllipse(curve);
        if (kind < 0) {
            BRepAdaptor_Curve c(e);
            const GeomAbs_CurveType type = c.GetType();
            kind = type == GeomAbs_Circle || type == GeomAbs_Ellipse ? 1 : 0;
            first = c.FirstParameter();
            last = c.LastParameter();
        }
        if (kind != 1)
            return;
        // The limit is just under a full turn of 6.283185, so a closed circle or ellipse passes
        // despite rounding, while a half circle with 3.14159 does not.
        hole = std::fabs(last - first) > 6.28318 ? 1 : 0;
    });
    return hole;
}

void GEI_ClearFacetData(EntData* entity)
{
    if (entity == nullptr)
        return;
    EntType type = entity->m_flags.type;
    if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE)
        return;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr || kernelEntity->Kind() != KernelKind::Body)
        return;
    BODY* body = static_cast<BODY*>(kernelEntity);
    // The hash is needed to find the cached scenes of the body, so they are dropped before its
    // record is erased. Without the record the next scene streams the body again.
    if (auto found = g_lastHash.find(body); found != g_lastHash.end()) {
        hlrCacheDropBody(found->second.hash);
        g_lastHash.erase(found);
    }
    // Removes the triangulations from the faces themselves, so other shapes that share these faces
    // lose them as well. The next polygonal scene that is computed meshes them again.
    KERNEL_Bracket([&] { BRepTools::Clean(KERNEL_Shape(body)); });
}

BODY* GEI_MeshShell(const std::vector<Pt3D>& vertices, const std::vector<int>& triangles)
{
    BODY* made = nullptr;
    KERNEL_Bracket([&] {
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        // Filled on demand by vertexAt, so points that no accepted triangle uses leave no vertex
        // in the shell. Triangles naming the same index share one vertex; equal points under
        // different indices stay separate.
        std::vector<TopoDS_Vertex> made_vertices(vertices.size());
        auto vertexAt = [&](int i) -> const TopoDS_Vertex& {
            TopoDS_Vertex& v = made_vertices[static_cast<size_t>(i)];
            if (v.IsNull()) {
                const Pt3D& p = vertices[static_cast<size_t>(i)];
                builder.MakeVertex(v, gp_Pnt(p.x, p.y, p.z), 1e-7);
            }
            return v;
        };
        // The edge of two vertices, made the first time the pair is met,
        // running from the lower index to the higher.
        std::unordered_map<uint64_t, TopoDS_Edge> edges;
        edges.reserve(triangles.size());
        auto edgeOf = [&](int a, int b) -> TopoDS_Edge {
            int lo = std::min(a, b), hi = std::max(a, b);
            // The smaller index goes in the upper half and the larger in the lower, so 1, 2 and 2,
            // 1 both give 4294967298. Neighbouring triangles thus get the same edge, which is what
            // joins their faces in the shell.
            uint64_t key = (static_cast<uint64_t>(lo) << 32) | static_cast<uint32_t>(hi);
            auto found = edges.find(key);
            if (found == edges.end()) {
                gp_Pnt p = BRep_Tool::Pnt(vertexAt(lo)), q = BRep_Tool::Pnt(vertexAt(hi));
                // gp_Dir throws when the points coincide. The area check in the loop below has
                // already turned such triangles away before an edge is asked for.
                Handle(Geom_Line) line = new Geom_Line(p, gp_Dir(gp_Vec(p, q)));
                TopoDS_Edge e;
                builder.MakeEdge(e, line, 1e-7);
                builder.Add(e, vertexAt(lo).Oriented(TopAbs_FORWARD));
                builder.Add(e, vertexAt(hi).Oriented(TopAbs_REVERSED));
                // The line's direction has unit length, so its parameter is the distance from the
                // lower vertex: points 3 and 4 apart in X and Y give the range 0 to 5.
                builder.Range(e, 0, p.Distance(q));
                found = edges.emplace(key, e).first;
            }
            // The stored edge runs from the lower index to the higher, so a triangle that passes
            // it the other way gets it reversed. Two neighbours with the same winding use their
            // common edge in opposite directions.
            return a < b ? found->second : TopoDS::Edge(found->second.Reversed());
        };
        int faces = 0;
        const size_t n = vertices.size();
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            int i = triangles[t], j = triangles[t + 1], k = triangles[t + 2];
            // A triangle with an index out of range or used twice is skipped and the rest still
            // make a shell. One or two indices left over at the end of the list are ignored by the
            // loop's condition.
            if (i < 0 || j < 0 || k < 0 || size_t(i) >= n || size_t(j) >= n || size_t(k) >= n || i == j || j == k ||
                i == k)
                continue;
            gp_XYZ a(vertices[size_t(i)].x, vertices[size_t(i)].y, vertices[size_t(i)].z);
            gp_XYZ b(vertices[size_t(j)].x, vertices[size_t(j)].y, vertices[size_t(j)].z);
            gp_XYZ c(vertices[size_t(k)].x, vertices[size_t(k)].y, vertices[size_t(k)].z);
            gp_XYZ normal = (b - a).Crossed(c - a);
            // The length of the cross product is twice the area. A triangle of almost no area has
            // no usable normal for the plane and is left out.
            if (normal.Modulus() < 1e-12)
                continue;
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            builder.Add(wire, edgeOf(i, j));
            builder.Add(wire, edgeOf(j, k));
            builder.Add(wire, edgeOf(k, i));
            // The normal follows the winding i, j, k, so the order of the indices decides which
            // way the face looks.
            Handle(Geom_Plane) plane = new Geom_Plane(gp_Pnt(a), gp_Dir(normal));
            TopoDS_Face face;
            builder.MakeFace(face, plane, 1e-7);
            builder.Add(face, wire);
            builder.Add(shell, face);
            faces++;
        }
        // When no triangle was usable there is no body, and the caller gets null instead of an
        // empty shell.
        if (faces == 0)
            return;
        made = KERNEL_MakeBody(shell);
    });
    return made;
}
