// Faceting kernel bodies for display, rendering and export: OCCT's
// incremental mesher on the body, its triangulations read out face by face
// into face records with surface normals, in model space; faces of one
// program id gathered into one record; each record's winding turned to
// agree with its normals; a maximum edge length met by subdividing the
// triangles of a face in its parameter space.
#include <BRepLProp_SLProps.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshData_Status.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <unordered_map>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"

namespace {

// The refinement of whole bodies and that of spline faces, as the last
// SetAutoRefinement and AdjustSplineFaces left them.
struct Refinement {
    short triangulationMode = 3;  // 1 precise, 3 coarse
    double normalTolerance = 0;   // degrees
    double surfaceTolerance = 0;
    double maxEdgeLength = 0;
    double gridAspectRatio = 0;
};

bool g_facetterOn = false;
Refinement g_refine;
Refinement g_surfRefine;
bool g_splineRefined = false;

// Memory below this (bytes) refuses faceting.
constexpr unsigned long kLowMemory = 99999;
// At most this many subdivisions of a triangle side for the edge-length limit.
constexpr int kMaxSubdivision = 32;

unsigned long memorySize()
{
    auto size = KERNEL_DisplayUpcalls().memorySize;
    return size ? size() : ~0ul;
}

// The surface normal at (u, v), along the face's outward side; (0, 0, 0)
// where the surface has none (a pole).
gp_Dir* surfaceNormal(BRepLProp_SLProps& props, double u, double v, gp_Dir& out)
{
    props.SetParameters(u, v);
    if (!props.IsNormalDefined())
        return nullptr;
    out = props.Normal();
    return &out;
}

// Reads one face's triangulation into the record (appending after what it
// holds); the counts of polygons and nodes added.
void readFace(const TopoDS_Face& face, const gp_Trsf& bodyTrsf, double maxEdge,
              KernelFaceFacets* record, long& polygons, long& nodes)
{
    TopLoc_Location loc;
    const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull() || tri->NbTriangles() == 0 || tri->NbNodes() == 0)
        return;  // a face that announces nothing adds nothing
    gp_Trsf t = bodyTrsf * loc.Transformation();
    bool reversed = face.Orientation() == TopAbs_REVERSED;
    BRepAdaptor_Surface surface(face, Standard_False);
    BRepLProp_SLProps props(surface, 1, 1e-9);
    bool haveUV = tri->HasUVNodes();

    // The subdivision that brings every side under the maximum edge length.
    int k = 1;
    if (maxEdge > 0) {
        double longest = 0;
        for (int i = 1; i <= tri->NbTriangles(); i++) {
            int a, b, c;
            tri->Triangle(i).Get(a, b, c);
            gp_Pnt pa = tri->Node(a), pb = tri->Node(b), pc = tri->Node(c);
            longest = std::max({longest, pa.Distance(pb), pb.Distance(pc), pc.Distance(pa)});
        }
        k = std::min(kMaxSubdivision, std::max(1, static_cast<int>(std::ceil(longest / maxEdge))));
    }

    long base = record ? static_cast<long>(record->vertices.size()) : 0;
    auto emit = [&](const gp_Pnt& local, const gp_Pnt2d* uv) {
        nodes++;
        if (KERNEL_Upcalls().showBusy && (globals == nullptr || globals->statusDisplayEnabled))
            KERNEL_Upcalls().showBusy();
        if (record == nullptr)
            return;
        gp_Pnt p = local;
        gp_Dir n;
        bool haveNormal = false;
        if (uv != nullptr) {
            if (k > 1)
                p = surface.Value(uv->X(), uv->Y()).Transformed(loc.Transformation().Inverted());
            haveNormal = surfaceNormal(props, uv->X(), uv->Y(), n) != nullptr;
        }
        gp_Pnt model = p.Transformed(t);
        record->vertices.emplace_back(Pt3D(model.X(), model.Y(), model.Z()));
        DPt3D normal(0.0f, 0.0f, 0.0f);
        if (haveNormal) {
            // The adaptor's surface is that of the located face: its normal
            // is in the face's frame; the body's own transform remains.
            gp_Dir m = n.Transformed(bodyTrsf);
            if (reversed)
                m.Reverse();
            normal = DPt3D(Pt3D(m.X(), m.Y(), m.Z()));
        }
        record->normals.push_back(normal);
    };
    auto facet = [&](long i0, long i1, long i2) {
        polygons++;
        if (record == nullptr)
            return;
        if (reversed)
            std::swap(i1, i2);  // outward winding for a reversed face
        FacetStruct f{};
        f.vIndex[0] = f.nIndex[0] = static_cast<int32_t>(base + i0);
        f.vIndex[1] = f.nIndex[1] = static_cast<int32_t>(base + i1);
        f.vIndex[2] = f.nIndex[2] = static_cast<int32_t>(base + i2);
        f.vIndex[3] = f.nIndex[3] = -1;
        f.flags = 0;
        f.rayData = nullptr;
        record->facets.push_back(f);
    };

    if (k == 1) {
        if (record) {
            record->vertices.reserve(record->vertices.size() + tri->NbNodes());
            record->normals.reserve(record->normals.size() + tri->NbNodes());
            record->facets.reserve(record->facets.size() + tri->NbTriangles());
        }
        for (int i = 1; i <= tri->NbNodes(); i++) {
            gp_Pnt2d uv = haveUV ? tri->UVNode(i) : gp_Pnt2d();
            emit(tri->Node(i), haveUV ? &uv : nullptr);
        }
        for (int i = 1; i <= tri->NbTriangles(); i++) {
            int a, b, c;
            tri->Triangle(i).Get(a, b, c);
            facet(a - 1, b - 1, c - 1);
        }
        return;
    }
    // Each triangle split into k × k, its new points placed on the surface
    // through the parameter space (on the plane of the triangle without
    // parameters). Points on shared sides are made once per triangle; the
    // display does not need them welded.
    long local = 0;
    for (int i = 1; i <= tri->NbTriangles(); i++) {
        int a, b, c;
        tri->Triangle(i).Get(a, b, c);
        gp_XYZ P[3] = {tri->Node(a).XYZ(), tri->Node(b).XYZ(), tri->Node(c).XYZ()};
        gp_XY U[3];
        if (haveUV) {
            U[0] = tri->UVNode(a).XY();
            U[1] = tri->UVNode(b).XY();
            U[2] = tri->UVNode(c).XY();
        }
        // Row r holds k - r + 1 points: weights (k - r - s, s, r) / k.
        auto indexOf = [&](int r, int s) { return local + r * (k + 1) - r * (r - 1) / 2 + s; };
        for (int r = 0; r <= k; r++)
            for (int s = 0; s <= k - r; s++) {
                double w1 = static_cast<double>(s) / k, w2 = static_cast<double>(r) / k, w0 = 1.0 - w1 - w2;
                gp_Pnt p(P[0] * w0 + P[1] * w1 + P[2] * w2);
                if (haveUV) {
                    gp_Pnt2d uv(U[0] * w0 + U[1] * w1 + U[2] * w2);
                    emit(p, &uv);
                } else {
                    emit(p, nullptr);
                }
            }
        for (int r = 0; r < k; r++)
            for (int s = 0; s < k - r; s++) {
                facet(indexOf(r, s), indexOf(r, s + 1), indexOf(r + 1, s));
                if (s + 1 < k - r)
                    facet(indexOf(r, s + 1), indexOf(r + 1, s + 1), indexOf(r + 1, s));
            }
        local += (k + 1) * (k + 2) / 2;
    }
}

double boxDiagonal(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    if (box.IsVoid())
        return 0.0;
    return std::sqrt(box.SquareExtent());
}

}  // namespace

short GEI_InitFacetter(short on)
{
    if (on) {
        g_facetterOn = true;
        g_refine = Refinement{};
        g_surfRefine = Refinement{};
    } else if (g_facetterOn) {
        g_facetterOn = false;
        g_refine = Refinement{};
    }
    return 1;
}

short SetAutoRefinement(BODY* body, const double* params, short precise)
{
    double given = params ? params[3] : 0.0;
    Refinement r;
    r.normalTolerance = params ? params[2] : 0.0;
    if (!precise) {
        r.triangulationMode = 3;
    } else {
        r.triangulationMode = 1;
        r.surfaceTolerance = params ? params[1] : 0.0;
        r.gridAspectRatio = params ? params[0] : 0.0;
        double length = given;
        if (length < 0)
            length = 0;
        else if (length > 0)
            length = std::max(length, 0.01);
        // Body transforms are rigid (scales rewrite the geometry), so the
        // factor is 1 unless a caller left one in.
        if (body != nullptr && length > 0) {
            double s = body->data().trsf.ScaleFactor();
            if (s != 0)
                length /= std::abs(s);
        }
        r.maxEdgeLength = length;
    }
    g_refine = r;
    g_splineRefined = false;
    if (given > 0)
        AdjustSplineFaces(body, given, r.normalTolerance, precise);
    return 1;
}

// Spline faces take the body's own (clamped and scaled) maximum edge length,
// so that their facets meet those of their neighbours.
short AdjustSplineFaces(BODY* body, double, double normalTolerance, short precise)
{
    if (body == nullptr)
        return 1;
    g_surfRefine.normalTolerance = normalTolerance;
    g_surfRefine.maxEdgeLength = g_refine.maxEdgeLength;
    g_surfRefine.triangulationMode = precise ? 1 : 3;
    g_splineRefined = true;
    return 1;
}

DPt3D GetNormal(long& index, long& bound, DPt3D* normals)
{
    if (normals == nullptr || index < 0 || index >= bound)
        return DPt3D(0.0f, 0.0f, 0.0f);
    DPt3D& n = normals[index];
    if (index + 1 < bound && std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-5f)
        n = normals[index + 1];
    // The repaired value: the orientation test must not judge on a zero normal.
    return n;
}

void KERNEL_OrientFacets(KernelFaceFacets& face)
{
    long n = static_cast<long>(face.facets.size());
    long nv = static_cast<long>(face.vertices.size());
    long bound = static_cast<long>(face.normals.size());
    if (n == 0 || nv == 0 || bound == 0)
        return;
    auto corner = [&](const FacetStruct& f, int c, Pt3D& p) {
        long i = f.vIndex[c];
        if (i < 0 || i >= nv)
            return false;
        p = Pt3D(face.vertices[i]);
        return true;
    };
    auto unit = [](Pt3D v) { return v.normal(); };
    auto dotOf = [](const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto inRange = [](double c) { return c > 0.1 && c <= 0.5; };
    long reference = -1;
    DPt3D refNormals[3];
    for (long i = 0; i < n && reference < 0; i++) {
        const FacetStruct& f = face.facets[i];
        for (int c = 0; c < 3; c++) {
            long idx = f.nIndex[c];
            refNormals[c] = GetNormal(idx, bound, face.normals.data());
        }
        Pt3D p0, p1, p2;
        if (!corner(f, 0, p0) || !corner(f, 1, p1) || !corner(f, 2, p2))
            continue;
        Pt3D u01 = unit(p1 - p0), u02 = unit(p2 - p0), u12 = unit(p2 - p1), u20 = unit(p0 - p2);
        double c0 = dotOf(u01, u02), c1 = dotOf(u01, u12), c2 = dotOf(u12, u20);
        if (inRange(c0) + inRange(c1) + inRange(c2) >= 2)
            reference = i;
    }
    if (reference < 0) {
        reference = n / 2;
        for (int c = 0; c < 3; c++) {
            long idx = face.facets[reference].nIndex[c];
            refNormals[c] = GetNormal(idx, bound, face.normals.data());
        }
    }
    const FacetStruct& f = face.facets[reference];
    Pt3D p0, p1, p2;
    if (!corner(f, 0, p0) || !corner(f, 1, p1) || !corner(f, 2, p2))
        return;
    Pt3D t = V3TriNormal(p0, p1, p2);
    DPt3D sum = refNormals[0] + refNormals[1] + refNormals[2];
    Pt3D a = Pt3D(sum.x / 3.0, sum.y / 3.0, sum.z / 3.0).normal();
    double dot = dotOf(t, a);
    if (!(dot < 0.0))
        return;  // agrees, or cannot tell
    for (FacetStruct& g : face.facets) {
        std::swap(g.vIndex[0], g.vIndex[2]);
        std::swap(g.nIndex[0], g.nIndex[2]);
    }
}

long GEI_FacetBody(BODY* body, const double* params, short precise, std::vector<KernelFaceFacets>* out,
                   long* nodeCount, outcome* failure)
{
    if (nodeCount)
        *nodeCount = 0;
    if (failure)
        *failure = outcome{};
    if (body == nullptr)
        return 0;
    SetAutoRefinement(body, params, precise);
    const Refinement r = g_refine;
    long polygons = 0, nodes = 0;
    BODY::Data& d = body->data();
    std::unordered_map<long, size_t> recordOf;
    std::vector<KernelFaceFacets> records;
    outcome result = KERNEL_Bracket([&] {
        if (d.base.IsNull())
            return;
        // Deflection: the surface tolerance, else a share of the body's size;
        // angle: the normal tolerance.
        double diagonal = boxDiagonal(d.base);
        IMeshTools_Parameters mp;
        mp.Deflection = r.surfaceTolerance > 0 ? r.surfaceTolerance : std::max(diagonal * 0.002, 1e-6);
        mp.Angle = (r.normalTolerance > 0 ? r.normalTolerance : 20.0) * M_PI / 180.0;
        mp.InParallel = Standard_False;
        mp.Relative = Standard_False;
        BRepMesh_IncrementalMesh mesher(d.base, mp, KERNEL_Progress());
        if (GEI_InterruptPending())
            return;
        if (!mesher.IsDone())
            throw Standard_Failure("the mesher did not finish");
        // Faces the mesher could not facet make the run a failure, not a
        // mesh with holes.
        if (mesher.GetStatusFlags() & IMeshData_Failure) {
            BRepTools::Clean(d.base);
            throw Standard_Failure("some faces could not be faceted");
        }
        for (int i = 1; i <= d.faces.Extent(); i++) {
            const TopoDS_Face& face = TopoDS::Face(d.faces(i));
            long id = GEI_GetId(d.faceHandles[i - 1].get());
            KernelFaceFacets* record = nullptr;
            if (out != nullptr) {
                // Faces sharing an id share a record: the second appends to it.
                auto it = recordOf.find(id);
                if (it == recordOf.end()) {
                    it = recordOf.emplace(id, records.size()).first;
                    records.emplace_back();
                    records.back().faceId = id;
                }
                record = &records[it->second];
            }
            readFace(face, d.trsf, r.maxEdgeLength, record, polygons, nodes);
        }
        // The mesher's own triangulations are not kept on the body.
        BRepTools::Clean(d.base);
    });
    if (!result.ok()) {
        if (failure)
            *failure = result;
        return 0;
    }
    if (!d.faces.IsEmpty() && polygons == 0) {
        // Faces, yet the mesher made no triangle of any: a failure, not an empty mesh.
        if (failure)
            *failure = outcome{KERR_NOT_DONE, "no face could be faceted"};
        return 0;
    }
    if (out != nullptr) {
        for (KernelFaceFacets& rec : records)
            if (!rec.facets.empty())
                KERNEL_OrientFacets(rec);
        std::erase_if(records, [](const KernelFaceFacets& rec) { return rec.facets.empty(); });
        *out = std::move(records);
    }
    if (nodeCount)
        *nodeCount = nodes;
    return polygons;
}

namespace {

// The negation of normals for a solid whose normals are reversed; only
// GEI_EntityMesh knows the target, so it rewrites the records afterwards.
void negateNormals(std::vector<KernelFaceFacets>& records)
{
    for (KernelFaceFacets& rec : records)
        for (DPt3D& n : rec.normals)
            n.negate();
}

}  // namespace

long GEI_EntityMesh(EntData* entity, double* params, short countOnly, short precise, long* nodeCount)
{
    if (nodeCount)
        *nodeCount = 0;
    if (memorySize() <= kLowMemory)
        return 0;
    ENTITY* e = GEI_GetEntity(entity);
    if (e == nullptr || e->Kind() != KernelKind::Body)
        return 0;
    auto* body = static_cast<BODY*>(e);
    auto facetTarget = KERNEL_EntityUpcalls().facetTarget;
    KernelFacetTarget* target = facetTarget ? facetTarget(entity) : nullptr;
    if (target != nullptr && target->UsePreciseFacets())
        precise = 1;
    if (target != nullptr)
        target->FreeFacets();
    if (!g_facetterOn)
        return 0;
    std::vector<KernelFaceFacets> records;
    long nodes = 0;
    outcome failure;
    // Counting needs no target; storing does.
    bool storing = !countOnly;
    long polygons = GEI_FacetBody(body, params, precise, storing && target ? &records : nullptr, &nodes, &failure);
    short code = globals ? globals->errorCode : 0;
    if (!failure.ok()) {
        if (code != -100 && code != 333 && failure.err != KERR_INTERRUPTED) {
            ReportError(failure, entity, nullptr);
            if (target)
                target->FacetingFailed();
        }
        return 0;
    }
    if (code == 333 || code == -100)
        return 0;
    bool meshError = false;
    if (storing) {
        if (target == nullptr) {
            meshError = true;  // neither a solid nor a surface: nowhere to store
        } else {
            if (target->ReversedNormals())
                negateNormals(records);
            for (KernelFaceFacets& rec : records)
                if (!target->StoreFace(std::move(rec))) {
                    meshError = true;
                    break;
                }
        }
        if (!meshError && KERNEL_DisplayUpcalls().showFreeMemory)
            KERNEL_DisplayUpcalls().showFreeMemory();
    }
    if (meshError) {
        if (globals)
            globals->errorCode = -100;
        if (target)
            target->FreeFacets();  // no half-stored list
        return 0;
    }
    if (nodeCount)
        *nodeCount = nodes;
    return polygons;
}

long GEI_WriteRAWFacets(const qozList& entities, FILE* file, long* bodyCount)
{
    if (file == nullptr)
        return 0;
    long total = 0, bodies = 0;
    std::vector<std::pair<long, std::vector<KernelFaceFacets>>> all;
    for (long i = 0; i < entities.Count(); i++) {
        auto* entity = static_cast<EntData*>(entities.Data(i));
        ENTITY* e = GEI_GetEntity(entity);
        if (e == nullptr || e->Kind() != KernelKind::Body)
            continue;
        std::vector<KernelFaceFacets> records;
        total += GEI_FacetBody(static_cast<BODY*>(e), nullptr, 0, &records, nullptr);
        all.emplace_back(bodies++, std::move(records));
    }
    if (bodies == 0)
        return total;
    if (bodyCount)
        *bodyCount = bodies;
    // One block per body: its faces, each with its vertices (position and
    // normal) and its triangles as indices into them.
    std::fprintf(file, "KESTRO RAW FACETS 1\nbodies %ld\n", bodies);
    for (auto& [index, records] : all) {
        std::fprintf(file, "body %ld faces %zu\n", index, records.size());
        for (const KernelFaceFacets& rec : records) {
            std::fprintf(file, "face %ld vertices %zu facets %zu\n", rec.faceId, rec.vertices.size(),
                         rec.facets.size());
            for (size_t v = 0; v < rec.vertices.size(); v++)
                std::fprintf(file, "%.9g %.9g %.9g %.6g %.6g %.6g\n", rec.vertices[v].x, rec.vertices[v].y,
                             rec.vertices[v].z, rec.normals[v].x, rec.normals[v].y, rec.normals[v].z);
            for (const FacetStruct& f : rec.facets)
                std::fprintf(file, "%d %d %d\n", f.vIndex[0], f.vIndex[1], f.vIndex[2]);
        }
    }
    return total;
}
