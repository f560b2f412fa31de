// Bodies over OCCT shapes: their fixed topology order and handles, copies and
// deletion, and the API bracket that turns OCCT failures into outcomes.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLib.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "kernel/occt_body.h"

namespace {

// Keeps one handle for each position; handles of positions that remain stay
// valid, so that a transform that rewrites the geometry keeps them.
template <typename Handle>
void resizeHandles(BODY* body, std::vector<std::unique_ptr<Handle>>& handles, int count)
{
    if (static_cast<int>(handles.size()) > count)
        handles.resize(count);
    handles.reserve(static_cast<size_t>(count));
    for (int i = static_cast<int>(handles.size()); i < count; i++)
        handles.push_back(std::make_unique<Handle>(body, i));
}

// A free edge has a record or two (its edge, perhaps a vertex): they stay in
// the map's own single bucket, with no bucket array to allocate and to reach.
// The load factor must allow 11 records to a bucket: below that, libstdc++
// grows a map to several buckets at its first insertion.
constexpr float kFewRecords = 16;
void keepRecordsInline(AttributeMap& map) { map.max_load_factor(kFewRecords); }

// Appends the faces, edges and vertices under `shape` to their orders, each
// in the order of TopExp::MapShapes (an explorer's walk, each shape once), in
// one walk for all three: the explorers walk the same tree in the same order
// and only skip what they do not seek. A face or an edge met again at the
// same place brings nothing new (its edges and vertices are in already), so
// it is not entered again.
void mapTopology(const TopoDS_Shape& shape, BODY::Data& d)
{
    const TopAbs_ShapeEnum type = shape.ShapeType();
    if (type == TopAbs_VERTEX) {
        d.vertices.Add(shape);
        return;
    }
    if (type == TopAbs_FACE || type == TopAbs_EDGE) {
        ShapeOrder& order = type == TopAbs_FACE ? d.faces : d.edges;
        const int had = order.Extent();
        if (order.Add(shape) <= had)
            return;
    }
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        mapTopology(it.Value(), d);
}

// Builds the face, edge and vertex order of the body and their handles.
void indexTopology(BODY* body)
{
    BODY::Data& d = body->data();
    d.faces.Clear();
    d.edges.Clear();
    d.vertices.Clear();
    if (!d.base.IsNull() && d.base.ShapeType() == TopAbs_EDGE) {
        // A free edge: the edge and its vertices, without explorers.
        d.edges.Reserve(1);
        d.edges.Add(d.base);
        d.vertices.Reserve(2);
        for (TopoDS_Iterator it(d.base); it.More(); it.Next())
            if (it.Value().ShapeType() == TopAbs_VERTEX)
                d.vertices.Add(it.Value());
    } else if (!d.base.IsNull()) {
        mapTopology(d.base, d);
    }
    resizeHandles(body, d.faceHandles, d.faces.Extent());
    resizeHandles(body, d.edgeHandles, d.edges.Extent());
    resizeHandles(body, d.vertexHandles, d.vertices.Extent());
}

// Bodies of deleted free edges, emptied and kept for the next free edges:
// curves regenerate their edges all the time, and a body's maps and handles
// cost more to make than the edge itself.
//
// The pool is open from the start and while the kernel runs; the kernel's
// clean-up empties and closes it, and so does the end of the process. A body
// deleted while it is closed (a document freed after the kernel's clean-up,
// or at exit) goes at once, with its edge and curve. The flag is a plain
// bool, so it can still be read after the pool itself is gone.
constexpr size_t kFreeEdgePoolSize = 64;
bool g_freeEdgePoolClosed = false;

struct FreeEdgePool {
    std::vector<std::unique_ptr<BODY>> bodies;
    ~FreeEdgePool() { g_freeEdgePoolClosed = true; }
};

std::vector<std::unique_ptr<BODY>>& freeEdgePool()
{
    static FreeEdgePool pool;
    return pool.bodies;
}

void recycleFreeEdgeBody(BODY* body)
{
    if (g_freeEdgePoolClosed) {
        delete body;
        return;
    }
    std::vector<std::unique_ptr<BODY>>& pool = freeEdgePool();
    if (pool.size() >= kFreeEdgePoolSize) {
        delete body;
        return;
    }
    // The orders keep their entries until the body is used again, when the
    // new edge and vertices take their places.
    BODY::Data& d = body->data();
    d.base.Nullify();
    d.trsf = gp_Trsf();
    d.attributes.clear();
    d.bodyAttributes = TopoAttributes{};
    pool.emplace_back(body);
}

// A pooled body given a new free edge: the edge and its vertices replace the
// old entries in place where they can.
void reuseFreeEdgeBody(BODY* body, const TopoDS_Shape& edge)
{
    BODY::Data& d = body->data();
    d.base = edge;
    TopoDS_Shape vertices[2];
    int n = 0;
    bool simple = d.faces.Extent() == 0 && d.edges.Extent() == 1;
    for (TopoDS_Iterator it(edge); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_VERTEX)
            continue;
        if (n > 0 && vertices[0].IsSame(it.Value()))
            continue;  // the one vertex of a closed edge, at its other end
        if (n < 2)
            vertices[n++] = it.Value();
        else
            simple = false;
    }
    simple = simple && n == d.vertices.Extent();
    // Substitute refuses a shape the order already holds elsewhere.
    if (simple && d.edges.Substitute(1, edge)) {
        bool all = true;
        for (int i = 0; i < n && all; i++)
            all = d.vertices.Substitute(i + 1, vertices[i]);
        if (all)
            return;
    }
    indexTopology(body);
}

int g_bracketDepth = 0;
bool g_interrupted = false;

// Carries the abort poll into OCCT algorithms that take a progress range.
class AbortIndicator : public Message_ProgressIndicator {
public:
    Standard_Boolean UserBreak() override
    {
        ACISCheckInterrupt(nullptr);
        return g_interrupted;
    }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
};

Handle(AbortIndicator) & indicator()
{
    static Handle(AbortIndicator) instance = new AbortIndicator;
    return instance;
}

}  // namespace

// Set by the abort poll (kernel_startup.cpp).
void KERNEL_MarkInterrupted() { g_interrupted = true; }
bool GEI_InterruptPending() { return g_interrupted; }

// ---------------------------------------------------------------------------
// The order of a body's sub-shapes

uint32_t ShapeOrder::Hash(const TopoDS_Shape& s)
{
    // The key's hash mixed, so that the low bits (the place) differ for
    // shapes allocated side by side.
    uint64_t h = ShapeKeyHash()(s);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<uint32_t>(h);
}

uint32_t ShapeOrder::Place(const TopoDS_Shape& s, uint32_t hash) const
{
    const uint32_t mask = m_places - 1;
    for (uint32_t p = hash & mask;; p = (p + 1) & mask) {
        const Slot& slot = m_index[p];
        if (slot.index == 0 || (slot.hash == hash && at(slot.index - 1).IsSame(s)))
            return p;
    }
}

// Twice the places, at most three quarters of them taken.
void ShapeOrder::Grow() const
{
    uint32_t places = 32;
    while (places / 4 * 3 < static_cast<uint32_t>(m_count) + 1)
        places *= 2;
    if (places <= m_places)
        places = m_places * 2;
    std::unique_ptr<Slot[]> old = std::move(m_index);
    const uint32_t oldPlaces = m_places;
    m_index = std::make_unique<Slot[]>(places);
    m_places = places;
    const uint32_t mask = places - 1;
    for (uint32_t q = 0; q < oldPlaces; q++) {
        if (old[q].index == 0)
            continue;
        uint32_t p = old[q].hash & mask;
        while (m_index[p].index != 0)
            p = (p + 1) & mask;
        m_index[p] = old[q];
    }
}

void ShapeOrder::MakeIndex() const
{
    m_places = 0;
    m_index.reset();
    Grow();
    const uint32_t mask = m_places - 1;
    for (int k = 0; k < m_count; k++) {
        const uint32_t hash = Hash(at(k));
        uint32_t p = hash & mask;
        while (m_index[p].index != 0)
            p = (p + 1) & mask;
        m_index[p] = {hash, k + 1};
    }
}

// Frees a place, moving later entries of its run back so that every entry
// stays reachable from its own place.
void ShapeOrder::Unplace(uint32_t hole)
{
    const uint32_t mask = m_places - 1;
    for (uint32_t p = (hole + 1) & mask; m_index[p].index != 0; p = (p + 1) & mask) {
        const uint32_t home = m_index[p].hash & mask;
        if (((p - home) & mask) >= ((p - hole) & mask)) {
            m_index[hole] = m_index[p];
            hole = p;
        }
    }
    m_index[hole] = {0, 0};
}

int ShapeOrder::FindIndex(const TopoDS_Shape& s) const
{
    if (!m_index && m_count > kLinearLimit)
        MakeIndex();
    if (m_index)
        return m_index[Place(s, Hash(s))].index;
    for (int k = 0; k < m_count; k++)
        if (at(k).IsSame(s))
            return k + 1;
    return 0;
}

int ShapeOrder::Add(const TopoDS_Shape& s)
{
    if (!m_index && m_count > kLinearLimit)
        MakeIndex();
    if (m_index) {
        // One search of the index both finds the shape and the place for it.
        const uint32_t hash = Hash(s);
        uint32_t p = Place(s, hash);
        if (m_index[p].index != 0)
            return m_index[p].index;
        if (static_cast<uint32_t>(m_count) + 1 > m_places / 4 * 3) {
            Grow();
            p = Place(s, hash);
        }
        m_index[p] = {hash, m_count + 1};
    } else if (int i = FindIndex(s)) {
        return i;
    }
    if (m_count < kInline)
        m_first[m_count] = s;
    else
        m_more.push_back(s);
    return ++m_count;
}

void ShapeOrder::Take(std::vector<TopoDS_Shape>& from)
{
    Clear();
    const size_t inline_ = std::min(from.size(), static_cast<size_t>(kInline));
    for (size_t i = 0; i < inline_; i++)
        m_first[i] = std::move(from[i]);
    m_more.assign(std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(inline_)),
                  std::make_move_iterator(from.end()));
    m_count = static_cast<int>(from.size());
    from.clear();
}

void ShapeOrder::Take(TopTools_IndexedMapOfShape& from)
{
    Clear();
    Reserve(from.Extent());
    for (int i = 1; i <= from.Extent(); i++) {
        if (m_count < kInline)
            m_first[m_count] = from(i);
        else
            m_more.push_back(from(i));
        m_count++;
    }
    from.Clear();
}

bool ShapeOrder::Substitute(int i, const TopoDS_Shape& s)
{
    if (i < 1 || i > m_count)
        return false;
    const int found = FindIndex(s);
    if (found != 0 && found != i)
        return false;
    if (m_index) {
        Unplace(Place(at(i - 1), Hash(at(i - 1))));
        at(i - 1) = s;
        const uint32_t hash = Hash(s);
        m_index[Place(s, hash)] = {hash, i};
    } else {
        at(i - 1) = s;
    }
    return true;
}

void ShapeOrder::Clear()
{
    for (TopoDS_Shape& s : m_first)
        s.Nullify();
    m_more.clear();
    m_count = 0;
    m_index.reset();
    m_places = 0;
}

BODY::BODY(std::unique_ptr<Data> data) : ENTITY(KernelKind::Body), m_data(std::move(data)) {}
BODY::~BODY() = default;

TopoDS_Shape BODY::Data::Shape() const
{
    if (base.IsNull() || trsf.Form() == gp_Identity)
        return base;
    return base.Moved(Place());
}

const gp_Trsf& BodyTransform::Identity()
{
    static const gp_Trsf identity;
    return identity;
}

const TopLoc_Location& BodyTransform::Place() const
{
    static const TopLoc_Location none;
    if (m_moved == nullptr)
        return none;
    Moved& m = *m_moved;
    bool same = !m.place.IsIdentity();
    for (int r = 1; r <= 3 && same; r++)
        for (int c = 1; c <= 4 && same; c++)
            same = m.placed.Value(r, c) == m.trsf.Value(r, c);
    if (!same) {
        m.place = TopLoc_Location(m.trsf);
        m.placed = m.trsf;
    }
    return m.place;
}

BODY* KERNEL_MakeBody(const TopoDS_Shape& shape)
{
    auto data = std::make_unique<BODY::Data>();
    data->base = shape;
    if (!shape.IsNull() && shape.ShapeType() == TopAbs_EDGE)
        keepRecordsInline(data->attributes);
    BODY* body = new BODY(std::move(data));
    indexTopology(body);
    return body;
}

namespace {

// A body of `shape` whose lists `take` fills.
template <class Take> BODY* bodyWithLists(const TopoDS_Shape& shape, Take take)
{
    auto data = std::make_unique<BODY::Data>();
    data->base = shape;
    take(*data);
    BODY* body = new BODY(std::move(data));
    BODY::Data& d = body->data();
    resizeHandles(body, d.faceHandles, d.faces.Extent());
    resizeHandles(body, d.edgeHandles, d.edges.Extent());
    resizeHandles(body, d.vertexHandles, d.vertices.Extent());
    return body;
}

}  // namespace

BODY* KERNEL_MakeBody(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape& faces, TopTools_IndexedMapOfShape& edges,
                      TopTools_IndexedMapOfShape& vertices)
{
    return bodyWithLists(shape, [&](BODY::Data& d) {
        d.faces.Take(faces);
        d.edges.Take(edges);
        d.vertices.Take(vertices);
    });
}

BODY* KERNEL_MakeBody(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& faces, std::vector<TopoDS_Shape>& edges,
                      std::vector<TopoDS_Shape>& vertices)
{
    return bodyWithLists(shape, [&](BODY::Data& d) {
        d.faces.Take(faces);
        d.edges.Take(edges);
        d.vertices.Take(vertices);
    });
}

TopoDS_Shape KERNEL_Shape(const BODY* body) { return body ? body->data().Shape() : TopoDS_Shape(); }

static const TopoDS_Shape* baseSubShape(ENTITY* entity)
{
    // Faces, edges and vertices are the only topology handles.
    if (entity == nullptr || (entity->Kind() != KernelKind::Face && entity->Kind() != KernelKind::Edge &&
                              entity->Kind() != KernelKind::Vertex))
        return nullptr;
    auto* topo = static_cast<TopoEntity*>(entity);
    BODY::Data& d = topo->Owner()->data();
    const ShapeOrder& map =
        entity->Kind() == KernelKind::Face ? d.faces : entity->Kind() == KernelKind::Edge ? d.edges : d.vertices;
    if (topo->Index() < 0 || topo->Index() >= map.Extent())
        return nullptr;
    return &map(topo->Index() + 1);
}

TopoDS_Shape KERNEL_SubShape(ENTITY* entity)
{
    const TopoDS_Shape* s = baseSubShape(entity);
    if (s == nullptr)
        return TopoDS_Shape();
    const BODY::Data& d = entity->Owner()->data();
    return d.trsf.Form() == gp_Identity ? *s : s->Moved(d.Place());
}

TopoAttributes* KERNEL_Attributes(ENTITY* entity, bool create)
{
    if (entity == nullptr)
        return nullptr;
    if (entity->Kind() == KernelKind::Body)
        return &static_cast<BODY*>(entity)->data().bodyAttributes;
    const TopoDS_Shape* s = baseSubShape(entity);
    if (s == nullptr)
        return nullptr;
    AttributeMap& map = entity->Owner()->data().attributes;
    // The lookup ignores orientation: the sub-shape itself finds its record
    // without a copy of the key.
    if (map.empty() && !create)
        return nullptr;
    auto it = map.find(*s);
    if (it != map.end())
        return &it->second;
    if (!create)
        return nullptr;
    return &map[KERNEL_Key(*s)];
}

void KERNEL_ReplaceShape(BODY* body, const TopoDS_Shape& shape, AttributeMap attributes)
{
    BODY::Data& d = body->data();
    d.base = shape;
    d.trsf = gp_Trsf();
    d.attributes = std::move(attributes);
    indexTopology(body);
}

void KERNEL_StorePlaneCurves(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        TopTools_ListOfShape edges;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
            edges.Append(e.Current());
        // Only planes: other faces keep the curves the rewrite made.
        BRepLib::BuildPCurveForEdgesOnPlane(edges, face);
    }
}

AttributeMap KERNEL_MapAttributes(const BODY* from, const std::function<TopoDS_Shape(const TopoDS_Shape&)>& image)
{
    AttributeMap out;
    const BODY::Data& d = from->data();
    for (const ShapeOrder* map : {&d.faces, &d.edges, &d.vertices})
        for (int i = 1; i <= map->Extent(); i++) {
            auto it = d.attributes.find(KERNEL_Key((*map)(i)));
            if (it == d.attributes.end())
                continue;
            TopoDS_Shape rewritten;
            try {
                rewritten = image((*map)(i));
            } catch (const Standard_Failure&) {
                continue;  // not reached by the rewrite
            }
            if (!rewritten.IsNull())
                out[KERNEL_Key(rewritten)] = it->second;
        }
    return out;
}

outcome KERNEL_BracketCall(void (*call)(void*), void* context)
{
    outcome result;
    if (g_bracketDepth == 0)
        g_interrupted = false;
    g_bracketDepth++;
    try {
        call(context);
    } catch (const Standard_Failure& failure) {
        result.err = KERR_EXCEPTION;
        result.message = failure.GetMessageString() ? failure.GetMessageString() : "";
        if (result.message.empty())
            result.message = failure.DynamicType()->Name();
    } catch (const std::exception& failure) {
        result.err = KERR_EXCEPTION;
        result.message = failure.what();
    } catch (...) {
        result.err = KERR_EXCEPTION;
    }
    g_bracketDepth--;
    if (g_interrupted) {
        result.err = KERR_INTERRUPTED;
        result.message.clear();
    }
    return result;
}

// Outside a bracket no operation runs that a user could stop: an empty range,
// so that a stale stop of an earlier operation cannot end the call.
Message_ProgressRange KERNEL_Progress() { return g_bracketDepth > 0 ? indicator()->Start() : Message_ProgressRange(); }

const char* find_err_mess(int err)
{
    switch (err) {
    case KERR_NONE: return "no error";
    case KERR_EXCEPTION: return "the kernel failed in the operation";
    case KERR_NOT_DONE: return "the operation gave no result";
    case KERR_NULL_ENTITY: return "no kernel entity given";
    case KERR_NOT_BODY: return "the kernel entity is not a body";
    case KERR_INTERRUPTED: return "operation interrupted by the user";
    case KERR_NOT_RUNNING: return "the kernel is not running";
    case KERR_XLATE_NOT_STARTED: return "the translator is not started";
    case KERR_XLATE_READ: return "the file could not be read";
    case KERR_XLATE_EMPTY: return "the file holds nothing to read";
    case KERR_XLATE_WRITE: return "the file could not be written";
    case KERR_XLATE_NOTHING: return "nothing to write";
    case KERR_XLATE_LOG: return "the translator's log could not be made";
    default: return "unknown kernel error";
    }
}

// ---------------------------------------------------------------------------

// The body's handles of one kind, in its order.
template <typename Handle>
static const std::vector<std::unique_ptr<Handle>>& handlesOf(const BODY::Data& d)
{
    if constexpr (std::is_same_v<Handle, FACE>)
        return d.faceHandles;
    else if constexpr (std::is_same_v<Handle, EDGE>)
        return d.edgeHandles;
    else
        return d.vertexHandles;
}

// The faces at each edge of the bodies asked last, by position in the
// body's orders, each face once and in the body's order: the faces of edge
// e are at[first[e]] to at[first[e + 1]] - 1. Made at a body's first
// question and kept while its shape stays; an entry holds its shape, so a
// shape at the same address is the same shape, and bodies over one shape
// (shared bodies) share it. The orders are made from the shape alone, so
// the positions hold whatever happens to the body's ids.
namespace {
struct EdgeFaces {
    Handle(TopoDS_TShape) base;
    size_t faces = 0, edges = 0;
    std::vector<int> first, at;
};
std::vector<EdgeFaces>& keptTables()
{
    static std::vector<EdgeFaces> kept;
    return kept;
}
constexpr size_t kKeptEdgeFaces = 8;

void makeEdgeFaces(const BODY::Data& d, EdgeFaces& into)
{
    const size_t edges = d.edgeHandles.size();
    const int faces = std::min(d.faces.Extent(), static_cast<int>(d.faceHandles.size()));
    // Each face's edges once, in the face's order, as (edge, face) pairs;
    // then placed by edge, keeping the faces' order.
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> lastFace(edges, -1);  // a seam is met twice in its face
    for (int f = 1; f <= faces; f++)
        for (TopExp_Explorer it(d.faces(f), TopAbs_EDGE); it.More(); it.Next()) {
            const int e = d.edges.FindIndex(it.Current());
            if (e <= 0 || e > static_cast<int>(edges) || lastFace[static_cast<size_t>(e - 1)] == f - 1)
                continue;
            lastFace[static_cast<size_t>(e - 1)] = f - 1;
            pairs.emplace_back(e - 1, f - 1);
        }
    into.first.assign(edges + 1, 0);
    for (const auto& [e, f] : pairs)
        into.first[static_cast<size_t>(e) + 1]++;
    for (size_t e = 0; e < edges; e++)
        into.first[e + 1] += into.first[e];
    into.at.assign(pairs.size(), 0);
    std::vector<int> next(into.first.begin(), into.first.end() - 1);
    for (const auto& [e, f] : pairs)
        into.at[static_cast<size_t>(next[static_cast<size_t>(e)]++)] = f;
}
}  // namespace

static const EdgeFaces& keptEdgeFaces(BODY* body)
{
    const BODY::Data& d = body->data();
    std::vector<EdgeFaces>& tables = keptTables();
    size_t found = tables.size();
    for (size_t i = 0; i < tables.size() && found == tables.size(); i++) {
        const EdgeFaces& k = tables[i];
        if (k.base == d.base.TShape() && k.faces == d.faceHandles.size() && k.edges == d.edgeHandles.size())
            found = i;
    }
    if (found < tables.size()) {
        std::swap(tables[found], tables.front());
        return tables.front();
    }
    EdgeFaces made;
    made.base = d.base.TShape();
    made.faces = d.faceHandles.size();
    made.edges = d.edgeHandles.size();
    makeEdgeFaces(d, made);
    if (tables.size() >= kKeptEdgeFaces)
        tables.pop_back();
    tables.insert(tables.begin(), std::move(made));
    return tables.front();
}

void KERNEL_ForgetKeptEdgeFaces() { keptTables().clear(); }

template <typename Handle, typename Fill>
static outcome listTopology(ENTITY* entity, std::vector<Handle*>& out, Fill fill)
{
    out.clear();
    if (entity == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    BODY* body = entity->Owner();
    if (body == nullptr)
        return outcome{};
    if (entity == body) {
        fill(body->data(), out);
        return outcome{};
    }
    // The faces, edges or vertices of one face, edge or vertex: those of
    // the body that lie in its sub-shape, or, asked of a smaller one (the
    // edges at a vertex, the faces of an edge), those that hold it; in the
    // body's order.
    const TopoDS_Shape* s = baseSubShape(entity);
    if (s == nullptr)
        return outcome{};
    BODY::Data& d = body->data();
    const TopAbs_ShapeEnum wanted = std::is_same_v<Handle, FACE>   ? TopAbs_FACE
                                    : std::is_same_v<Handle, EDGE> ? TopAbs_EDGE
                                                                   : TopAbs_VERTEX;
    if (wanted >= s->ShapeType()) {
        // Those inside it (itself, asked of its own kind): each found in the
        // body's order by its index, so that the edges of one face cost
        // what the face has, not what the body has; in the body's order,
        // each once.
        const ShapeOrder& order = wanted == TopAbs_FACE ? d.faces : wanted == TopAbs_EDGE ? d.edges : d.vertices;
        std::vector<int> found;
        for (TopExp_Explorer it(*s, wanted); it.More(); it.Next())
            if (const int i = order.FindIndex(it.Current()))
                found.push_back(i);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        const auto& handles = handlesOf<Handle>(d);
        for (int i : found)
            if (i <= static_cast<int>(handles.size()))
                out.push_back(handles[static_cast<size_t>(i - 1)].get());
        return outcome{};
    }
    if constexpr (std::is_same_v<Handle, FACE>) {
        if (s->ShapeType() == TopAbs_EDGE && !d.base.IsNull()) {
            const EdgeFaces& kept = keptEdgeFaces(body);
            const int e = d.edges.FindIndex(*s);
            if (e > 0 && static_cast<size_t>(e) < kept.first.size())
                for (int k = kept.first[static_cast<size_t>(e) - 1]; k < kept.first[static_cast<size_t>(e)]; k++)
                    out.push_back(d.faceHandles[static_cast<size_t>(kept.at[static_cast<size_t>(k)])].get());
            return outcome{};
        }
    }
    std::vector<Handle*> all;
    fill(d, all);
    for (Handle* h : all) {
        const TopoDS_Shape* hs = baseSubShape(h);
        if (hs == nullptr)
            continue;
        for (TopExp_Explorer it(*hs, s->ShapeType()); it.More(); it.Next())
            if (it.Current().IsSame(*s)) {
                out.push_back(h);
                break;
            }
    }
    return outcome{};
}

outcome api_get_faces(ENTITY* entity, std::vector<FACE*>& faces)
{
    return listTopology(entity, faces, [](BODY::Data& d, std::vector<FACE*>& v) {
        for (auto& h : d.faceHandles)
            v.push_back(h.get());
    });
}

outcome api_get_edges(ENTITY* entity, std::vector<EDGE*>& edges)
{
    return listTopology(entity, edges, [](BODY::Data& d, std::vector<EDGE*>& v) {
        for (auto& h : d.edgeHandles)
            v.push_back(h.get());
    });
}

outcome api_get_vertices(ENTITY* entity, std::vector<VERTEX*>& vertices)
{
    return listTopology(entity, vertices, [](BODY::Data& d, std::vector<VERTEX*>& v) {
        for (auto& h : d.vertexHandles)
            v.push_back(h.get());
    });
}

outcome api_get_owner(ENTITY* entity, ENTITY*& owner)
{
    owner = entity ? entity->Owner() : nullptr;
    return entity ? outcome{} : outcome{KERR_NULL_ENTITY, {}};
}

namespace {

// A new body made from the given one inside the kernel's bracket, with its
// placement and body attributes; make gives the new body from the old one's
// data. Copy is set only when all went well.
template <typename Make>
outcome makeBodyFrom(BODY* body, BODY*& copy, Make make)
{
    copy = nullptr;
    if (body == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    BODY* made = nullptr;
    outcome result = KERNEL_Bracket([&] {
        const BODY::Data& d = body->data();
        made = make(d);
        made->data().trsf = d.trsf;
        made->data().bodyAttributes = d.bodyAttributes;
    });
    if (result.ok())
        copy = made;
    else
        delete made;
    return result;
}

}  // namespace

outcome api_copy_body(BODY* body, BODY*& copy)
{
    return makeBodyFrom(body, copy, [body](const BODY::Data& d) {
        TopoDS_Shape base;
        AttributeMap attributes;
        if (!d.base.IsNull()) {
            BRepBuilderAPI_Copy copier(d.base, Standard_True, Standard_False);
            base = copier.Shape();
            attributes = KERNEL_MapAttributes(body, [&](const TopoDS_Shape& sub) { return copier.ModifiedShape(sub); });
        }
        BODY* made = KERNEL_MakeBody(base);
        made->data().attributes = std::move(attributes);
        return made;
    });
}

outcome api_body_for_writing(BODY* body, BODY*& copy)
{
    return makeBodyFrom(body, copy, [](const BODY::Data& d) {
        if (!d.base.IsNull())
            KERNEL_StorePlaneCurves(d.base);
        return KERNEL_MakeBody(d.base);
    });
}

outcome api_copy_entity(ENTITY* entity, ENTITY*& copy)
{
    copy = nullptr;
    if (entity == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    if (entity->Kind() == KernelKind::Point) {
        copy = new APOINT(static_cast<APOINT*>(entity)->Position());
        return outcome{};
    }
    if (KERNEL_IsFreeEdge(entity)) {
        // A free edge is copied with its body of its own.
        BODY* body = nullptr;
        outcome result = api_copy_body(entity->Owner(), body);
        copy = body ? body->data().edgeHandles.front().get() : nullptr;
        return result;
    }
    if (entity->Kind() != KernelKind::Body)
        return outcome{KERR_NOT_BODY, {}};
    BODY* body = nullptr;
    outcome result = api_copy_body(static_cast<BODY*>(entity), body);
    copy = body;
    return result;
}

outcome api_del_entity(ENTITY* entity)
{
    if (entity == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    if (KERNEL_IsFreeEdge(entity)) {
        recycleFreeEdgeBody(entity->Owner());
        return outcome{};
    }
    if (entity->Kind() == KernelKind::Body) {
        const TopoDS_Shape& base = static_cast<BODY*>(entity)->data().base;
        if (!base.IsNull() && base.ShapeType() == TopAbs_EDGE) {
            recycleFreeEdgeBody(static_cast<BODY*>(entity));
            return outcome{};
        }
    }
    if (entity->Kind() != KernelKind::Body && entity->Kind() != KernelKind::Point)
        return outcome{KERR_NOT_BODY, {}};
    delete entity;
    return outcome{};
}

Pt3D KERNEL_VertexPoint(ENTITY* vertex)
{
    if (vertex == nullptr || vertex->Kind() != KernelKind::Vertex)
        return Pt3D();
    TopoDS_Shape s = KERNEL_SubShape(vertex);
    if (s.IsNull())
        return Pt3D();
    gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(s));  // located: model space
    return Pt3D(p.X(), p.Y(), p.Z());
}

bool KERNEL_IsFreeEdge(ENTITY* entity)
{
    if (entity == nullptr || entity->Kind() != KernelKind::Edge || entity->Owner() == nullptr)
        return false;
    const TopoDS_Shape& base = entity->Owner()->data().base;
    return !base.IsNull() && base.ShapeType() == TopAbs_EDGE;
}

void KERNEL_OpenFreeEdgePool(bool open)
{
    if (!g_freeEdgePoolClosed)
        freeEdgePool().clear();
    g_freeEdgePoolClosed = !open;
}

EDGE* KERNEL_MakeFreeEdge(const TopoDS_Shape& edge)
{
    if (edge.IsNull() || edge.ShapeType() != TopAbs_EDGE)
        return nullptr;
    BODY* body = nullptr;
    if (g_freeEdgePoolClosed || freeEdgePool().empty()) {
        body = KERNEL_MakeBody(edge);
    } else {
        std::vector<std::unique_ptr<BODY>>& pool = freeEdgePool();
        body = pool.back().release();
        pool.pop_back();
        reuseFreeEdgeBody(body, edge);
    }
    if (body->data().edgeHandles.empty()) {
        delete body;
        return nullptr;
    }
    return body->data().edgeHandles.front().get();
}

bool KERNEL_IsFreeEdgeBody(ENTITY* entity)
{
    if (entity == nullptr || entity->Kind() != KernelKind::Body)
        return false;
    const BODY::Data& d = static_cast<BODY*>(entity)->data();
    return !d.base.IsNull() && d.base.ShapeType() == TopAbs_EDGE && d.edgeHandles.size() == 1;
}

void KERNEL_PrefetchBody(const ENTITY* entity, int stage)
{
    if (entity == nullptr)
        return;
    if (stage == 0) {
        __builtin_prefetch(entity);
        return;
    }
    if (entity->Kind() != KernelKind::Body)
        return;
    const BODY::Data& d = static_cast<const BODY*>(entity)->data();
    if (stage == 1) {
        // All lines of the data at once.
        const char* lines = reinterpret_cast<const char*>(&d);
        for (size_t at = 0; at < sizeof(BODY::Data); at += 64)
            __builtin_prefetch(lines + at);
        return;
    }
    __builtin_prefetch(d.base.TShape().get());
    for (int i = 1; i <= d.vertices.Extent() && i <= 2; i++)
        __builtin_prefetch(d.vertices(i).TShape().get());
    if (!d.attributes.empty())
        __builtin_prefetch(&*d.attributes.begin());
    __builtin_prefetch(d.edgeHandles.data());
    __builtin_prefetch(d.vertexHandles.data());
}

bool KERNEL_ReplaceFreeEdge(BODY* into, const TopoDS_Shape& edge)
{
    if (!KERNEL_IsFreeEdgeBody(into) || edge.IsNull() || edge.ShapeType() != TopAbs_EDGE)
        return false;
    BODY::Data& d = into->data();
    // The old edge's record moves to the new edge as it is (no copy, no
    // allocation); the records of anything else go, as with a new body.
    if (!d.attributes.empty()) {
        AttributeMap::node_type kept;
        auto first = d.attributes.begin();
        if (d.attributes.size() == 1 && d.attributes.bucket_count() == 1 && first->first.IsSame(d.edges(1))) {
            // The usual free edge: its edge's record alone, in the map's one
            // bucket; nothing to look up and nothing else to drop.
            kept = d.attributes.extract(first);
        } else {
            auto it = d.attributes.find(d.edges(1));
            if (it != d.attributes.end())
                kept = d.attributes.extract(it);
            if (d.attributes.bucket_count() > 1 || d.attributes.max_load_factor() < kFewRecords) {
                // A map grown elsewhere gives way to one of a single bucket.
                AttributeMap few;
                keepRecordsInline(few);
                d.attributes = std::move(few);
            }
            d.attributes.clear();
        }
        if (!kept.empty()) {
            kept.key() = KERNEL_Key(edge);
            d.attributes.insert(std::move(kept));
        }
    }
    if (d.trsf.Form() != gp_Identity)
        d.trsf = gp_Trsf();
    d.bodyAttributes = TopoAttributes{};
    // The old edge is released here, when the maps let go of it.
    reuseFreeEdgeBody(into, edge);
    return true;
}
