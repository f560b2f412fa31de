// Blend edge lookup: a blend feature's records turned into edges of the body
// being blended, smooth chains, shared vertices and the edge tests the
// blends make.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>

#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/kernel.h"
#include "kernel/blend_shapes.h"
#include "kernel/occt_body.h"

// ---------------------------------------------------------------------------
// The feature's records

namespace {

// The records in list order without the empty slots.
template <class Fn>
const KernelBlendRecord* findRecord(const std::vector<KernelBlendRecord>& records, Fn matches)
{
    // The first match in list order wins, so a second record with the same id is not reached. The
    // pointer looks into the caller's vector and goes stale once that vector changes.
    for (const KernelBlendRecord& r : records)
        if (!r.empty && matches(r))
            return &r;
    return nullptr;
}

}  // namespace

// Each output pointer may be null when the caller does not want that value. When no record has the
// id the result is 0 and the outputs keep what they held.
short KernelBlendData::GetEdgeProperties(long id, long* face1, long* face2, double* value, short* chain) const
{
    const KernelBlendRecord* r = findRecord(records, [id](const KernelBlendRecord& x) { return x.id == id; });
    if (r == nullptr)
        return 0;
    if (face1)
        *face1 = r->face1;
    if (face2)
        *face2 = r->face2;
    if (value)
        *value = r->value1;
    if (chain)
        *chain = r->chain;
    return 1;
}

short KernelBlendData::GetLinearEdgeProperties(long id, long* face1, long* face2, double* value1, double* value2,
                                               short* chain) const
{
    if (!GetEdgeProperties(id, face1, face2, value1, chain))
        return 0;
    // The search cannot come back null here, because GetEdgeProperties has just found a record by
    // the same test.
    if (value2)
        *value2 = findRecord(records, [id](const KernelBlendRecord& x) { return x.id == id; })->value2;
    return 1;
}

short KernelBlendData::GetChamferEdgeProperties(long id, double* first, double* second, double* third,
                                                double* fourth) const
{
    const KernelBlendRecord* r = findRecord(records, [id](const KernelBlendRecord& x) { return x.id == id; });
    if (r == nullptr)
        return 0;
    // Gathering the pointers in an array lets one loop skip the null ones and pair the rest with
    // chamfer[0] to chamfer[3] in parameter order.
    double* out[4] = {first, second, third, fourth};
    for (int i = 0; i < 4; i++)
        if (out[i])
            *out[i] = r->chamfer[i];
    return 1;
}

// Unlike the lookups by id, the key is a position counted from 1, and empty slots count too: key 3
// reads records[2], and gives 0 if that slot is empty.
short KernelBlendData::GetVariableEdgeProperties(long key, long* edgeId, double* radius, double* position) const
{
    // The order matters: the first two tests keep the index in range before the slot is read. Key
    // 0 would otherwise index far past the end.
    if (key < 1 || size_t(key) > records.size() || records[size_t(key - 1)].empty)
        return 0;
    const KernelBlendRecord& r = records[size_t(key - 1)];
    if (edgeId)
        *edgeId = r.pointEdgeId;
    if (radius)
        *radius = r.pointRadius;
    if (position)
        *position = r.pointPosition;
    return 1;
}

// An unknown id also gives 0, so the answer does not tell a missing record from one that is not
// flipped.
short KernelBlendData::IsFlipEdge(long id) const
{
    const KernelBlendRecord* r = findRecord(records, [id](const KernelBlendRecord& x) { return x.id == id; });
    return r != nullptr && r->flip != 0 ? 1 : 0;
}

bool KERNEL_BlendData(EntData* feature, KernelBlendData* data)
{
    *data = KernelBlendData{};
    // The reader is a hook that may not be set, in which case there is no blend data and the
    // result is false. The reset above means that the caller does not see values from an earlier
    // feature then.
    KernelFeatureFields& fields = KERNEL_FeatureFields();
    return feature != nullptr && fields.blendData != nullptr && fields.blendData(feature, data);
}

EntData* KERNEL_BlendParent(EntData* feature, long n)
{
    EntData* parent = nullptr;
    if (feature == nullptr || !LINK_GetPLink(feature->Links(), LINK_SOLID_FILLET, n, &parent))
        return nullptr;
    return parent;
}

// ---------------------------------------------------------------------------
// Edges and faces by id

EDGE* EdgeFromFaces(BODY* body, long face1, long face2)
{
    FACE* a = ACISIdToFace(body, face1, 0);
    FACE* b = ACISIdToFace(body, face2, 0);
    if (a == nullptr || b == nullptr)
        return nullptr;
    // Two faces can meet along several edges. The first one in the order of face1's edges is
    // returned, so swapping the ids may give another edge.
    std::vector<EDGE*> ea, eb;
    api_get_edges(a, ea);
    api_get_edges(b, eb);
    for (EDGE* e : ea)
        if (std::find(eb.begin(), eb.end(), e) != eb.end())
            return e;
    return nullptr;
}

short FacesFromEdge(EDGE* edge, long* face1, long* face2)
{
    if (edge == nullptr)
        return 0;
    std::vector<FACE*> faces;
    // An edge with fewer than two faces, such as the rim of an open sheet, fails here. With more
    // than two, only the first two are reported.
    if (!api_get_faces(edge, faces).ok() || faces.size() < 2)
        return 0;
    if (face1)
        *face1 = GEI_GetId(faces[0]);
    if (face2)
        *face2 = GEI_GetId(faces[1]);
    return 1;
}

short GEI_GetFaceFromEdge(EntData* solid, long edgeId, long* face1, long* face2)
{
    BODY* body = KERNEL_EntityBody(solid);
    if (body == nullptr)
        return 0;
    // An id that finds no edge needs no test of its own, as FacesFromEdge answers 0 for a null
    // edge.
    return FacesFromEdge(ACISIdToEdge(body, edgeId, 0), face1, face2);
}

EDGE* KERNEL_FindRecordEdge(BODY* body, long id, long face1, long face2)
{
    if (body == nullptr)
        return nullptr;
    // The id takes precedence. The pair of faces serves only when the id finds nothing, so an edge
    // whose id is gone can still be reached through its neighbours.
    if (EDGE* edge = ACISIdToEdge(body, id, 0))
        return edge;
    return EdgeFromFaces(body, face1, face2);
}

// Appends in order and skips what the target already holds. The result is 0 only for an empty
// source; a source made up wholly of duplicates still gives 1.
short AddLists(const ENTITY_LIST& from, ENTITY_LIST& to)
{
    if (from.empty())
        return 0;
    for (ENTITY* e : from)
        if (std::find(to.begin(), to.end(), e) == to.end())
            to.push_back(e);
    return 1;
}

// ---------------------------------------------------------------------------
// Smooth sequences

namespace {

// The unit tangent of an edge at one of its vertices, pointing along the
// edge away from the vertex; false without geometry.
bool tangentAway(EDGE* edge, VERTEX* vertex, gp_Vec* out)
{
    TopoDS_Shape es = KERNEL_SubShape(edge), vs = KERNEL_SubShape(vertex);
    if (es.IsNull() || vs.IsNull())
        return false;
    TopoDS_Edge e = TopoDS::Edge(es);
    if (BRep_Tool::Degenerated(e))
        return false;
    BRepAdaptor_Curve c(e);
    // Unoriented: the first vertex lies at the curve's first parameter.
    TopoDS_Vertex first, last;
    TopExp::Vertices(e, first, last);
    // IsSame ignores orientation. On a closed edge both ends are the same vertex, so the start is
    // taken; a vertex that is not the first is assumed to be the last.
    bool atStart = first.IsSame(vs);
    double u = atStart ? c.FirstParameter() : c.LastParameter();
    gp_Pnt p;
    gp_Vec d;
    c.D1(u, p, d);
    // Normalising a vector of no length would throw, so a vanishing derivative counts as no
    // tangent.
    if (d.Magnitude() < 1e-12)
        return false;
    // The derivative follows the rising parameter: it leads into the edge at the start but out of
    // it at the end, which is why the end's tangent is negated.
    d.Normalize();
    *out = atStart ? d : -d;
    return true;
}

std::vector<VERTEX*> verticesOf(EDGE* edge)
{
    std::vector<VERTEX*> v;
    api_get_vertices(edge, v);
    return v;
}

// The next edge of a smooth run beyond `vertex`, coming from `edge`: the one
// other sharp edge there that carries on tangentially; null when there is
// none or more than one.
EDGE* smoothNeighbour(BODY* body, EDGE* edge, VERTEX* vertex)
{
    gp_Vec in;
    if (!tangentAway(edge, vertex, &in))
        return nullptr;
    std::vector<EDGE*> around;
    api_get_edges(vertex, around);
    EDGE* found = nullptr;
    for (EDGE* other : around) {
        if (other == edge)
            continue;
        gp_Vec out;
        // Both tangents point away from the vertex, so a smooth continuation gives a dot product
        // near -1. The limit allows about 2.5 degrees: a bend of 2 degrees gives -0.9994 and
        // passes, one of 3 degrees gives -0.9986 and does not. Edges whose faces already meet
        // smoothly are left out.
        if (!tangentAway(other, vertex, &out) || in.Dot(out) > -0.999 || BlendedEdge(body, other))
            continue;
        // With two candidates the run has no single way on, so it ends here rather than depend on
        // list order.
        if (found != nullptr)
            return nullptr;
        found = other;
    }
    return found;
}

}  // namespace

// Fills the chain in running order, with the given edge somewhere inside it. On failure the chain
// is left empty, which BuildEdgeList relies on.
outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& chain)
{
    chain.clear();
    if (edge == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    Pt3D p;
    if (!EdgeEvalPoint(edge, 0.5, &p, nullptr))
        return outcome{KERR_NOT_DONE, "the edge has no geometry"};
    BODY* body = edge->Owner();
    std::vector<VERTEX*> ends = verticesOf(edge);
    std::vector<EDGE*> before, after;
    // Walks from the edge's end, then from its start.
    for (int side = 0; side < 2 && !ends.empty(); side++) {
        std::vector<EDGE*>& run = side == 0 ? after : before;
        EDGE* current = edge;
        VERTEX* at = side == 0 ? ends.back() : ends.front();
        while (EDGE* next = smoothNeighbour(body, current, at)) {
            // Stops a closed ring from being walked forever. On a smooth ring of four edges the
            // first walk collects the other three and stops on meeting the start edge; the second
            // walk then stops at once, since its first neighbour is already in `after`.
            if (next == edge || std::find(run.begin(), run.end(), next) != run.end() ||
                std::find(before.begin(), before.end(), next) != before.end() ||
                std::find(after.begin(), after.end(), next) != after.end())
                break;
            run.push_back(next);
            std::vector<VERTEX*> nv = verticesOf(next);
            if (nv.size() < 2)
                break;
            // Steps to the far end of the new edge; staying at the same vertex would lead straight
            // back.
            at = nv.front() == at ? nv.back() : nv.front();
            current = next;
        }
    }
    // This run was gathered walking outwards, so it is reversed. For A B C D E started at C,
    // `before` holds B A and `after` holds D E, and the chain comes out as A B C D E.
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        chain.push_back(*it);
    chain.push_back(edge);
    for (EDGE* e : after)
        chain.push_back(e);
    return outcome{};
}

// ---------------------------------------------------------------------------
// Edge lists of a feature

void BuildSimpleEdgeList(EntData* blend, BODY* body, ENTITY_LIST& edges, double* value)
{
    KernelBlendData data;
    // Edges are appended to what the caller's list already holds; without data or a body both the
    // list and the value stay as they were.
    if (!KERNEL_BlendData(blend, &data) || body == nullptr)
        return;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty)
            continue;
        // Set before the edge is looked up, so the caller ends up with the value of the last
        // filled record even if its edge is not found.
        if (value)
            *value = r.value1;
        EDGE* edge = KERNEL_FindRecordEdge(body, r.id, r.face1, r.face2);
        if (edge == nullptr)
            continue;
        if (r.chain == 0) {
            AddLists(ENTITY_LIST{edge}, edges);
            continue;
        }
        ENTITY_LIST chain;
        // A chain that fails drops its edge too, whereas BuildEdgeList keeps the edge by itself.
        if (!api_smooth_edge_seq(edge, chain).ok())
            continue;
        AddLists(chain.empty() ? ENTITY_LIST{edge} : chain, edges);
    }
}

short BuildEdgeList(EntData* blend, BODY* body, ENTITY_LIST& edges, double& value)
{
    KernelBlendData data;
    // Having nothing to read counts as success. The result is 0 only when a face record's face is
    // missing, and edges gathered before that remain in the list.
    if (!KERNEL_BlendData(blend, &data) || body == nullptr)
        return 1;
    // In this case the record ids name faces, and all edges of each face are taken. Reading
    // `blend` needs no null test, since KERNEL_BlendData has refused a null feature.
    bool faceRecords = blend->m_flags.subType == 211 && data.blendKind != 0;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty)
            continue;
        value = r.value1;
        if (faceRecords) {
            FACE* face = ACISIdToFace(body, r.id, 0);
            if (face == nullptr)
                return 0;
            std::vector<EDGE*> faceEdges;
            api_get_edges(face, faceEdges);
            AddLists(ENTITY_LIST(faceEdges.begin(), faceEdges.end()), edges);
            continue;
        }
        EDGE* edge = KERNEL_FindRecordEdge(body, r.id, r.face1, r.face2);
        if (edge == nullptr)
            continue;
        ENTITY_LIST chain;
        // The outcome can be ignored: a failure leaves the chain empty, and the edge is then added
        // alone.
        if (r.chain != 0)
            api_smooth_edge_seq(edge, chain);
        AddLists(chain.empty() ? ENTITY_LIST{edge} : chain, edges);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Shared vertices

namespace {

// The vertex blends asked for, by body. OCCT rounds the corners where
// filleted edges meet by itself; the requests are kept so that what was
// asked can be read back.
std::map<const BODY*, std::vector<KernelVertexBlend>>& vertexBlends()
{
    // The key is the body's address and nothing is owned. Entries stay until
    // KERNEL_ForgetVertexBlends removes them, so that must happen before a body's address can be
    // used again.
    static std::map<const BODY*, std::vector<KernelVertexBlend>> blends;
    return blends;
}

}  // namespace

VERTEX* SetSharedVertexAttributes(double setback, const ENTITY_LIST& edges, double bulge, ENTITY_LIST& shared)
{
    shared.clear();
    ENTITY_LIST seen;
    for (ENTITY* e : edges) {
        if (e == nullptr || e->Kind() != KernelKind::Edge)
            continue;
        for (VERTEX* v : verticesOf(static_cast<EDGE*>(e))) {
            // The first meeting puts a vertex in `seen`, the second in `shared`, and further ones
            // change nothing. For edges AB, BC and CD the shared vertices are B and C, and C, the
            // last, is returned.
            if (std::find(seen.begin(), seen.end(), v) == seen.end())
                seen.push_back(v);
            else if (std::find(shared.begin(), shared.end(), v) == shared.end())
                shared.push_back(v);
        }
    }
    // A negative bulge only finds the shared vertices and records no request.
    if (bulge >= 0)
        for (ENTITY* v : shared) {
            auto& list = vertexBlends()[v->Owner()];
            // An earlier request for the same vertex is removed first, so each vertex has one
            // entry and the latest values win.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [v](const KernelVertexBlend& b) { return b.vertex == v; }),
                       list.end());
            // Bulge comes before setback here, the reverse of the parameter order.
            list.push_back(KernelVertexBlend{static_cast<VERTEX*>(v), bulge, setback});
        }
    return shared.empty() ? nullptr : static_cast<VERTEX*>(shared.back());
}

std::vector<KernelVertexBlend> KERNEL_VertexBlends(BODY* body)
{
    // Using find rather than the index operator keeps a mere query from creating an empty entry
    // for the body.
    auto it = vertexBlends().find(body);
    return it == vertexBlends().end() ? std::vector<KernelVertexBlend>{} : it->second;
}

void KERNEL_ForgetVertexBlends(BODY* body) { vertexBlends().erase(body); }

// ---------------------------------------------------------------------------
// Edge tests

bool KERNEL_FaceNormalsAt(EDGE* edge, double u, gp_Dir* n1, gp_Dir* n2)
{
    std::vector<FACE*> faces;
    api_get_faces(edge, faces);
    if (faces.size() < 2)
        return false;
    // A return inside the lambda leaves only the lambda, so this flag tells an early exit from a
    // full run. The normals are to be used only when the function gives true, since n1 may be set
    // before the second face fails.
    bool ok = false;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
        double first, last;
        if (BRep_Tool::Curve(e, first, last).IsNull())
            return;
        // `u` is a fraction of the edge's range, not a curve parameter: on a range from 2 to 6,
        // 0.25 gives 3.
        double t = first + u * (last - first);
        gp_Dir* out[2] = {n1, n2};
        for (int i = 0; i < 2; i++) {
            TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(faces[size_t(i)]));
            double pf, pl;
            Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, f, pf, pl);
            if (pc.IsNull())
                return;
            // The parameter of the 3D curve is used on the face's 2D curve as well, which relies
            // on both running in step along the edge.
            gp_Pnt2d uv = pc->Value(t);
            BRepAdaptor_Surface s(f);
            // The surface's own normal takes no account of how the face is turned, so it is
            // reversed below for a reversed face.
            BRepLProp_SLProps props(s, uv.X(), uv.Y(), 1, 1e-9);
            if (!props.IsNormalDefined())
                return;
            *out[i] = f.Orientation() == TopAbs_REVERSED ? props.Normal().Reversed() : props.Normal();
        }
        ok = true;
    });
    return result.ok() && ok;
}


short BlendedEdge(BODY*, EDGE* edge)
{
    gp_Dir n1, n2;
    if (!KERNEL_FaceNormalsAt(edge, 0.5, &n1, &n2))
        return 0;
    // The absolute value accepts normals that agree or oppose each other, within about 2.5
    // degrees. A box edge gives 0 and counts as sharp; a fillet running tangentially into its
    // neighbour gives 1. An edge without normals also counts as sharp.
    return std::fabs(n1.Dot(n2)) > 0.999 ? 1 : 0;
}

short SurfsArePerp(BODY*, ENTITY_LIST& edges)
{
    if (edges.empty() || edges.front() == nullptr || edges.front()->Kind() != KernelKind::Edge)
        return 0;
    EDGE* edge = static_cast<EDGE*>(edges.front());
    // Called without outputs just to make sure that the edge has two faces.
    if (!FacesFromEdge(edge, nullptr, nullptr))
        return 0;
    gp_Dir n1, n2;
    // Normals that cannot be found count as perpendicular. Only the first edge of the list is
    // tested, and only at its start.
    if (!KERNEL_FaceNormalsAt(edge, 0.0, &n1, &n2))
        return 1;
    return std::fabs(n1.Dot(n2)) < 1e-5 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Constant fillets

outcome api_blend_edges(const ENTITY_LIST& edges, double radius)
{
    // Entries that are null or not edges are passed over silently, and the rest all get the same
    // radius.
    std::vector<std::pair<EDGE*, double>> pairs;
    for (ENTITY* e : edges)
        if (e != nullptr && e->Kind() == KernelKind::Edge)
            pairs.emplace_back(static_cast<EDGE*>(e), radius);
    return KERNEL_FilletEdges(pairs, {});
}
