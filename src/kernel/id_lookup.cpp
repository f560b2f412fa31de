// Turning persistent ids back into faces, edges and vertices of bodies, the
// id lists of bodies, edges at a point, the face of an edge, the refresh of
// the ids carried by a solid's or surface's edge curves, and the debugging
// aids that show ids on screen or dump them to files.
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/app_folders.h"
#include "base/math/math_upcalls.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "kernel/occt_body.h"

KernelEntityUpcalls& KERNEL_EntityUpcalls()
{
    static KernelEntityUpcalls upcalls;
    return upcalls;
}

namespace {

void addLong(qozList* ids, long value) { ids->Add(&value); }

// The first of the listed entities whose id matches; a listing failure is shown.
template <typename T, typename Lister>
T* firstWithId(BODY* body, long id, short variants, Lister list)
{
    if (body == nullptr)
        return nullptr;
    std::vector<T*> all;
    outcome result = list(body, all);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return nullptr;
    }
    for (T* e : all)
        if (GEI_SameID(GEI_GetId(e), id, variants))
            return e;
    return nullptr;
}

}  // namespace

void GetIdsFromEntity(ENTITY* entity, short kind, qozList* ids)
{
    if (entity == nullptr || ids == nullptr || (kind != 1 && kind != 2))
        return;
    std::vector<ENTITY*> list;
    if (kind == 1) {
        std::vector<FACE*> faces;
        api_get_faces(entity, faces);
        list.assign(faces.begin(), faces.end());
    } else {
        std::vector<EDGE*> edges;
        api_get_edges(entity, edges);
        list.assign(edges.begin(), edges.end());
    }
    if (static_cast<long>(list.size()) > 10)
        ids->SetIncr(static_cast<long>(list.size()));
    for (ENTITY* e : list) {
        long id = GEI_GetId(e);
        if (id != -1)
            addLong(ids, id);
    }
}

void GEI_GetEntityIds(EntData* entity, short kind, qozList* ids)
{
    if (entity == nullptr || ids == nullptr)
        return;
    ids->Reset(1, 0);
    if (ENTITY* body = GEI_GetEntity(entity))
        GetIdsFromEntity(body, kind, ids);
}

namespace {

// The kept indexes: for each body searched, its face or edge ids with
// their positions, sorted, and what the body looked like when it was made.
struct IdIndex {
    const void* base = nullptr;  // the body's base shape
    size_t count = 0;
    std::vector<std::pair<long, int>> byId;
};
struct KeptIdIndexes {
    int keepers = 0;
    std::unordered_map<const BODY*, IdIndex> faces, edges;
};
KeptIdIndexes gIdIndexes;

template <typename Handle>
const std::vector<std::unique_ptr<Handle>>& handlesOf(const BODY::Data& d)
{
    if constexpr (std::is_same_v<Handle, FACE>)
        return d.faceHandles;
    else
        return d.edgeHandles;
}

// Calls `found` with each face or edge of exactly that id, in the body's
// order, through the body's kept index (made now if it has none or has
// changed shape), until it answers false; false while none is kept.
template <typename Handle, typename Found>
bool keptWithId(BODY* body, long id, Found found)
{
    if (gIdIndexes.keepers == 0 || body == nullptr)
        return false;
    const BODY::Data& d = body->data();
    const auto& handles = handlesOf<Handle>(d);
    IdIndex& index = (std::is_same_v<Handle, FACE> ? gIdIndexes.faces : gIdIndexes.edges)[body];
    if (index.base != d.base.TShape().get() || index.count != handles.size()) {
        index.base = d.base.TShape().get();
        index.count = handles.size();
        index.byId.clear();
        index.byId.reserve(handles.size());
        for (size_t i = 0; i < handles.size(); i++)
            index.byId.emplace_back(GEI_GetId(handles[i].get()), static_cast<int>(i));
        std::sort(index.byId.begin(), index.byId.end());
    }
    for (auto it = std::lower_bound(index.byId.begin(), index.byId.end(), std::make_pair(id, -1));
         it != index.byId.end() && it->first == id; ++it)
        if (!found(handles[static_cast<size_t>(it->second)].get()))
            break;
    return true;
}

// The first of that id through the kept index, or the walk over them all.
// Variants match other ids than the one asked: those are searched in turn.
template <typename Handle, typename Lister>
Handle* firstOfId(BODY* body, long id, short variants, Lister list)
{
    Handle* first = nullptr;
    if ((variants == 0 || id == -1) && keptWithId<Handle>(body, id, [&](Handle* h) {
            first = h;
            return false;
        }))
        return first;
    return firstWithId<Handle>(body, id, variants, list);
}

}  // namespace

KERNEL_KeepFaceIndex::KERNEL_KeepFaceIndex() { ++gIdIndexes.keepers; }
KERNEL_KeepFaceIndex::~KERNEL_KeepFaceIndex()
{
    if (--gIdIndexes.keepers == 0) {
        gIdIndexes.faces.clear();
        gIdIndexes.edges.clear();
    }
}
bool KERNEL_KeepingFaceIndexes() { return gIdIndexes.keepers > 0; }

FACE* ACISIdToFace(BODY* body, long id, short variants)
{
    return firstOfId<FACE>(body, id, variants, [](BODY* b, std::vector<FACE*>& v) { return api_get_faces(b, v); });
}

void KERNEL_FacesWithId(BODY* body, long id, std::vector<FACE*>& faces)
{
    faces.clear();
    if (body == nullptr || keptWithId<FACE>(body, id, [&](FACE* f) {
            faces.push_back(f);
            return true;
        }))
        return;
    for (const auto& f : body->data().faceHandles)
        if (GEI_GetId(f.get()) == id)
            faces.push_back(f.get());
}

EDGE* ACISIdToEdge(BODY* body, long id, short variants)
{
    return firstOfId<EDGE>(body, id, variants, [](BODY* b, std::vector<EDGE*>& v) { return api_get_edges(b, v); });
}

VERTEX* ACISIdToVertex(BODY* body, long n)
{
    if (body == nullptr || n < 0)
        return nullptr;
    std::vector<VERTEX*> vertices;
    outcome result = api_get_vertices(body, vertices);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return nullptr;
    }
    return n < static_cast<long>(vertices.size()) ? vertices[n] : nullptr;
}

short EntHasFace(EntData* solid, long id) { return ACISIdToFace(KERNEL_EntityBody(solid), id, 0) ? 1 : 0; }
short EntHasEdge(EntData* solid, long id) { return ACISIdToEdge(KERNEL_EntityBody(solid), id, 0) ? 1 : 0; }

short GEI_IDInEntity(long id, EntData* solid, short kind, short variants)
{
    if (id < 0)
        return 0;
    BODY* body = KERNEL_EntityBody(solid);
    if (body == nullptr)
        return 0;
    if ((kind == 1 || kind == 3) && ACISIdToFace(body, id, variants))
        return 1;
    if ((kind == 2 || kind == 3) && ACISIdToEdge(body, id, variants))
        return 1;
    return 0;
}

short GEI_EdgeIdsAtVertex(EntData* entity, const Pt3D& point, qozList* ids)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    std::vector<VERTEX*> vertices;
    api_get_vertices(body, vertices);
    for (VERTEX* vertex : vertices) {
        // The handle's point is in model space: the body transform is in it.
        Pt3D p = KERNEL_VertexPoint(vertex);
        if (!(std::abs(p.x - point.x) < 1e-6 && std::abs(p.y - point.y) < 1e-6 && std::abs(p.z - point.z) < 1e-6))
            continue;
        std::vector<EDGE*> edges;
        api_get_edges(vertex, edges);
        for (EDGE* edge : edges) {
            long id = GEI_GetId(edge);
            if (id != -1 && ids != nullptr)
                addLong(ids, id);
        }
    }
    return 1;
}

short GEI_FaceFromEdge(EntData* entity, long edgeId, long* faceId)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* face : faces) {
        std::vector<EDGE*> edges;
        api_get_edges(face, edges);
        for (EDGE* edge : edges)
            if (GEI_GetId(edge) == edgeId) {
                if (faceId)
                    *faceId = GEI_GetId(face);
                return 1;
            }
    }
    return 0;
}

short GEI_EdgesFromFaceId(EntData* entity, long faceId, qozList* ids)
{
    BODY* body = KERNEL_EntityBody(entity);
    FACE* face = ACISIdToFace(body, faceId, 0);
    if (face != nullptr && ids != nullptr) {
        std::vector<EDGE*> edges;
        api_get_edges(face, edges);
        for (EDGE* edge : edges)
            addLong(ids, GEI_GetId(edge));
    }
    return 1;
}

short GEI_UpdateCurveParentIds(EntData* entity)
{
    BODY* body = KERNEL_EntityBody(entity);
    const KernelEntityUpcalls& up = KERNEL_EntityUpcalls();
    if (body == nullptr || up.edgeCurveCount == nullptr || up.edgeCurveIds == nullptr)
        return 1;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    if (up.edgeCurveCount(entity) != static_cast<long>(edges.size()))
        return 1;  // out of step with the body: leave the curves alone
    // The faces at every edge in one pass over the faces.
    std::vector<std::vector<long>> facesAt(edges.size());
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* face : faces) {
        std::vector<EDGE*> faceEdges;
        api_get_edges(face, faceEdges);
        for (EDGE* e : faceEdges)
            if (e->Index() >= 0 && e->Index() < static_cast<int>(facesAt.size()))
                facesAt[e->Index()].push_back(GEI_GetId(face));
    }
    for (size_t i = 0; i < edges.size(); i++) {
        EdgeCurveIds* rec = up.edgeCurveIds(entity, static_cast<long>(i));
        if (rec == nullptr)
            continue;
        rec->edgeId = GEI_GetId(edges[i]);
        rec->firstFaceId = facesAt[i].size() > 0 ? facesAt[i][0] : 0;
        rec->secondFaceId = facesAt[i].size() > 1 ? facesAt[i][1] : 0;
    }
    return 1;
}

Pt3D CalcOneEdgePoint(EDGE* edge, const SPAtransf& transform, const double& t)
{
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return Pt3D();
    Pt3D p;
    if (!KERNEL_Bracket([&] {
             gp_Pnt q = c.adaptor.Value(c.Param(t));
             p = Pt3D(q.X(), q.Y(), q.Z());
         }).ok())
        return Pt3D();
    // The handle's curve is in model space already; undo the body transform
    // before applying the caller's, so that the caller's transform is the one that counts.
    SPAtransf inverse;
    GEI_GetInverseXForm(edge, &inverse);
    return transform.Point(inverse.Point(p));
}

// ---------------------------------------------------------------------------
// Debugging aids

void ACISDisplayEdgeIds(EntData* entity)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return;
    SPAtransf transform;
    GEI_GetXForm(body, &transform);
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    KERNEL_SetSelectionColour();
    auto modToWin = ENT_Hooks().modToWin;
    auto write = KERNEL_DisplayUpcalls().writeInteger;
    for (EDGE* edge : edges) {
        Pt3D mid = CalcOneEdgePoint(edge, transform, 0.5);
        short h = 0, v = 0;
        if (modToWin)
            modToWin(mid, &h, &v);
        if (write)
            write(h, v, GEI_GetId(edge), 6);
    }
    GEOM_SetColor(0);
}

namespace {

// Opens a dump file in the private temporary folder, refusing links.
FILE* openDump(const char* stem, long n)
{
    std::string path = FILE_BuildUserTempFile(std::string(stem) + std::to_string(n));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "w");
    if (file == nullptr)
        ::close(fd);
    return file;
}

// Writes the name and a "position id" line for each entity, drawing those
// that have an id (faces in the selection colour), in the inverting pen and
// colour 4.
template <typename T>
void dumpIds(ENTITY* body, const char* stem, long n, const char* name, const std::vector<T*>& list, bool faces)
{
    if (body == nullptr)
        return;
    if (ENT_Hooks().penDrawMode)
        ENT_Hooks().penDrawMode(1, 1, 1);
    GEOM_SetColor(4);
    if (FILE* file = openDump(stem, n)) {
        std::fprintf(file, "%s\n", name ? name : "");
        long position = 0;
        for (T* e : list) {
            long id = GEI_GetId(e);
            std::fprintf(file, "%ld %ld \n", position++, id);
            if (id == -1)
                continue;
            if (faces)
                KERNEL_SetSelectionColour();
            DisplayEntity(e, nullptr);
            if (faces)
                GEOM_SetColor(0);
        }
        std::fclose(file);
    }
    GEOM_SetColor(0);
}

}  // namespace

void ACISDumpEdgeIds(ENTITY* body, long n, const char* name)
{
    std::vector<EDGE*> edges;
    if (body != nullptr)
        api_get_edges(body, edges);
    dumpIds(body, "edge.id", n, name, edges, false);
}

void ACISDumpFaceIds(ENTITY* body, long n, const char* name)
{
    std::vector<FACE*> faces;
    if (body != nullptr)
        api_get_faces(body, faces);
    dumpIds(body, "face.id", n, name, faces, true);
}

static void dumpParents(EntData* entity, long* counter, int depth)
{
    if (entity == nullptr || counter == nullptr || depth > 1000)
        return;
    if (ENTITY* body = GEI_GetEntity(entity)) {
        ++*counter;
        char name[256] = "";
        entity->GetName(name, sizeof name);
        ACISDumpFaceIds(body, *counter, name);
        ACISDumpEdgeIds(body, *counter, name);
    }
    EntData* parent = nullptr;
    for (long n = 1; LINK_GetPLink(entity->Links(), 255, n, &parent) && parent != nullptr; n++) {
        dumpParents(parent, counter, depth + 1);
        parent = nullptr;
    }
}

void GEI_DumpParents(EntData* entity, long* counter) { dumpParents(entity, counter, 0); }

short group_GetEntList(EntData* entity, void* list)
{
    if (entity == nullptr || list == nullptr)
        return 0;
    static_cast<qozList*>(list)->Add(entity);
    return 1;
}
