// Chamfers: the two sides' distances of a chamfer record, constant chamfers
// of edges by one or two distances, and the corner chamfer that cuts off
// (or fills in) the corner where edges meet by a flat face through the
// points at the chamfer distance along each edge.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "entities/core/entity.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

// The distance c · tan(a) of a distance-angle chamfer, with the angle
// reflected (a - 90 above 90 degrees); false unless the angle then lies
// strictly between 0 and 90 degrees, where the tangent is neither 0 nor
// unbounded.
bool angleSide(double c, double angle, double* out)
{
    double a = angle > 90 ? angle - 90 : angle;
    if (!(a > 0 && a < 90))
        return false;
    *out = c * std::tan(a * kDegree);
    return true;
}

bool samePoint(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

gp_Pnt pnt(const Pt3D& p) { return gp_Pnt(p.x, p.y, p.z); }

// The closed solid bounded by the planar polygons. Throws when a polygon
// does not lie in one plane or they do not close.
TopoDS_Shape polygonSolid(const std::vector<std::vector<gp_Pnt>>& polygons)
{
    BRepBuilderAPI_Sewing sewing(1e-7);
    for (const std::vector<gp_Pnt>& polygon : polygons) {
        BRepBuilderAPI_MakePolygon outline;
        for (const gp_Pnt& p : polygon)
            outline.Add(p);
        outline.Close();
        BRepBuilderAPI_MakeFace face(outline.Wire(), Standard_True);
        if (!face.IsDone())
            throw Standard_Failure("the points of a chamfer face do not lie in one plane");
        sewing.Add(face.Face());
    }
    sewing.Perform();
    TopExp_Explorer shell(sewing.SewedShape(), TopAbs_SHELL);
    if (!shell.More())
        throw Standard_Failure("the chamfer's faces do not close");
    BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shell.Current()));
    TopoDS_Solid out = solid.Solid();
    BRepLib::OrientClosedSolid(out);
    return out;
}

// The solid between the corner and the polygon through the points: the
// polygon's face and a triangle from the corner to each side. Throws when
// the points do not lie in one plane.
TopoDS_Shape cornerPyramid(const Pt3D& corner, const std::vector<Pt3D>& points)
{
    std::vector<std::vector<gp_Pnt>> faces(1);
    for (size_t i = 0; i < points.size(); i++) {
        faces[0].push_back(pnt(points[i]));
        faces.push_back({pnt(corner), pnt(points[i]), pnt(points[(i + 1) % points.size()])});
    }
    return polygonSolid(faces);
}

}  // namespace

short ChamferSideValues(short subType, short method, const double c[4], short flip, double L[4])
{
    if (subType == 211 && method == 20) {
        L[0] = L[1] = c[0];
        L[2] = L[3] = c[1];
    } else if (subType == 176 && method == 30) {
        L[0] = c[0], L[1] = c[2], L[2] = c[1], L[3] = c[3];
    } else if (subType == 176) {
        L[0] = L[2] = c[0];
        L[1] = L[3] = c[1];
    } else if (subType == 175 && method == 40) {
        // The start angle on the first pair, the end angle on the second;
        // above 90 degrees the tangent side moves to the first distance.
        if (c[1] > 90) {
            if (!angleSide(c[0], c[1], &L[0]))
                return 0;
            L[2] = c[0];
        } else {
            L[0] = c[0];
            if (!angleSide(c[0], c[1], &L[2]))
                return 0;
        }
        if (c[3] > 90) {
            if (!angleSide(c[2], c[3], &L[1]))
                return 0;
            L[3] = c[2];
        } else {
            L[1] = c[2];
            if (!angleSide(c[2], c[3], &L[3]))
                return 0;
        }
    } else if (subType == 175) {
        double d;
        if (!angleSide(c[0], c[1], &d))
            return 0;
        L[0] = L[1] = d;
        L[2] = L[3] = c[0];
    } else if (subType == 211) {
        L[0] = L[1] = L[2] = L[3] = c[0];
    }
    if (flip) {
        std::swap(L[0], L[3]);
        std::swap(L[1], L[2]);
    }
    return 1;
}

outcome KERNEL_ChamferEdges(const std::vector<KERNEL_ChamferEdge>& edges)
{
    if (edges.empty() || edges[0].edge == nullptr)
        return outcome{KERR_NULL_ENTITY, "no edges to chamfer"};
    BODY* body = edges[0].edge->Owner();
    return KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        BRepFilletAPI_MakeChamfer chamfer(shape);
        for (const KERNEL_ChamferEdge& c : edges) {
            if (c.edge == nullptr || c.edge->Owner() != body)
                throw Standard_Failure("the edges to chamfer lie on more than one body");
            if (!(c.first > 0) || (c.second >= 0 && !(c.second > 0)))
                throw Standard_Failure("a chamfer distance must be above 0");
            TopoDS_Edge edge = TopoDS::Edge(KERNEL_SubShape(c.edge));
            std::vector<FACE*> faces;
            api_get_faces(c.edge, faces);
            if (faces.size() < 2)
                throw Standard_Failure("an edge to chamfer does not lie between two faces");
            if (c.second < 0)
                chamfer.Add(c.first, edge);
            else
                chamfer.Add(c.first, c.second, edge, TopoDS::Face(KERNEL_SubShape(faces[0])));
        }
        chamfer.Build();
        if (!chamfer.IsDone())
            throw Standard_Failure("the chamfer could not be made");
        KERNEL_ReplaceShape(body, chamfer.Shape(), KERNEL_CarryAttributes(body, chamfer.Shape(), chamfer));
    });
}

outcome api_chamfer_edges(const std::vector<EDGE*>& edges, double first, double second, void*)
{
    std::vector<KERNEL_ChamferEdge> list;
    for (EDGE* e : edges)
        list.push_back({e, first, second});
    return KERNEL_ChamferEdges(list);
}

outcome KERNEL_VariableChamfer(EDGE* edge, double L1, double L2, double L3, double L4)
{
    return KERNEL_SectionedChamfer(edge, {{0, L1, L3}, {1, L2, L4}});
}

outcome KERNEL_SectionedChamfer(EDGE* edge, const std::vector<KERNEL_ChamferStation>& stations)
{
    if (edge == nullptr)
        return outcome{KERR_NULL_ENTITY, "no edge to chamfer"};
    if (stations.size() < 2)
        return outcome{KERR_NOT_DONE, "a chamfer whose distances change needs two sections"};
    for (size_t i = 0; i < stations.size(); i++) {
        const KERNEL_ChamferStation& s = stations[i];
        if (!(s.first > 0 && s.second > 0))
            return outcome{KERR_NOT_DONE, "a chamfer distance must be above 0"};
        if (!(s.at >= 0 && s.at <= 1) || (i > 0 && !(s.at > stations[i - 1].at)))
            return outcome{KERR_NOT_DONE, "the chamfer's sections do not run along the edge"};
    }
    if (stations.front().at != 0 || stations.back().at != 1)
        return outcome{KERR_NOT_DONE, "the chamfer's sections do not reach the edge's ends"};
    BODY* body = edge->Owner();
    return KERNEL_Bracket([&] {
        std::vector<FACE*> faces;
        api_get_faces(edge, faces);
        KERNEL_EdgeCurve c;
        if (faces.size() != 2 || !KERNEL_GetEdgeCurve(edge, c) || c.CurveType() != 1)
            throw Standard_Failure("chamfers whose distances change are made only on straight edges");
        gp_Pln planes[2];
        for (int i = 0; i < 2; i++) {
            BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(faces[size_t(i)])));
            if (s.GetType() != GeomAbs_Plane)
                throw Standard_Failure("chamfers whose distances change are made only between planar faces");
            planes[i] = s.Plane();
        }
        if (bl_edge_mid_convex(edge) != 1)
            throw Standard_Failure("chamfers whose distances change are made only on convex edges");
        Pt3D p0, p1, t;
        c.Eval(0, &p0, &t);
        c.Eval(1, &p1, &t);
        gp_Vec T(t.x, t.y, t.z);
        T.Normalize();
        // Into each face, square to the edge: of the four senses, the one
        // whose sum leads into the body (the edge is convex).
        gp_Vec into[2];
        for (int i = 0; i < 2; i++)
            into[i] = T.Crossed(gp_Vec(planes[i].Axis().Direction())).Normalized();
        Pt3D mid;
        c.Eval(0.5, &mid, &t);
        TopoDS_Shape shape = KERNEL_Shape(body);
        bool found = false;
        for (int k = 0; k < 4 && !found; k++) {
            gp_Vec u = into[0] * (k & 1 ? -1.0 : 1.0), v = into[1] * (k & 2 ? -1.0 : 1.0);
            BRepClass3d_SolidClassifier where(shape, gp_Pnt(mid.x, mid.y, mid.z).Translated((u + v) * 1e-3), 1e-7);
            if (where.State() == TopAbs_IN)
                into[0] = u, into[1] = v, found = true;
        }
        if (!found)
            throw Standard_Failure("the chamfer's faces are not found beside the edge");
        // The wedge between the edge and the two contact lines: ruled from
        // the triangle of one section to that of the next. Where a section's
        // distances are equal on both sides, its neighbours' chamfer lines
        // are parallel and the piece between them is planar.
        gp_Pnt s0(p0.x, p0.y, p0.z), s1(p1.x, p1.y, p1.z);
        bool planar = true;
        std::vector<gp_Pnt> edgeAt, onFirst, onSecond;
        for (const KERNEL_ChamferStation& st : stations) {
            gp_Pnt at = s0.Translated(gp_Vec(s0, s1) * st.at);
            edgeAt.push_back(at);
            onFirst.push_back(at.Translated(into[0] * st.first));
            onSecond.push_back(at.Translated(into[1] * st.second));
            planar = planar && std::fabs(st.first - st.second) <= 1e-12 * std::max(st.first, st.second);
        }
        TopoDS_Shape tool;
        if (planar) {
            // Each piece of the chamfer face is a plane quad; the wedge's
            // faces on the body's two faces, polygons through the contact points.
            std::vector<std::vector<gp_Pnt>> faces;
            std::vector<gp_Pnt> first{edgeAt.front()}, second{edgeAt.front()};
            first.insert(first.end(), onFirst.begin(), onFirst.end());
            second.insert(second.end(), onSecond.begin(), onSecond.end());
            first.push_back(edgeAt.back());
            second.push_back(edgeAt.back());
            faces.push_back(first);
            faces.push_back(second);
            faces.push_back({edgeAt.front(), onFirst.front(), onSecond.front()});
            faces.push_back({edgeAt.back(), onFirst.back(), onSecond.back()});
            for (size_t i = 0; i + 1 < stations.size(); i++)
                faces.push_back({onFirst[i], onFirst[i + 1], onSecond[i + 1], onSecond[i]});
            tool = polygonSolid(faces);
        } else {
            BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
            for (size_t i = 0; i < stations.size(); i++)
                loft.AddWire(BRepBuilderAPI_MakePolygon(edgeAt[i], onFirst[i], onSecond[i], Standard_True).Wire());
            loft.Build();
            if (!loft.IsDone())
                throw Standard_Failure("the chamfer's wedge could not be made");
            tool = loft.Shape();
        }
        BRepAlgoAPI_Cut cut;
        KERNEL_RunBoolean(cut, KERNEL_Shape(body), tool);
        if (!BRepCheck_Analyzer(cut.Shape()).IsValid())
            throw Standard_Failure("the chamfer's wedge could not be cut away");
        KERNEL_ReplaceShape(body, cut.Shape(), KERNEL_CarryAttributes(body, cut.Shape(), cut.History(), false));
    });
}

short GetPtAtLength(EDGE* edge, double length, short fromEnd, Pt3D* point)
{
    KERNEL_EdgeCurve c;
    *point = Pt3D(0, 0, 0);
    if (!KERNEL_GetEdgeCurve(edge, c))
        return 0;
    outcome result = KERNEL_Bracket([&] {
        // The fraction 0 is the edge's start vertex: measure along the edge.
        double total = c.Length();
        double along = fromEnd ? total - length : length;
        if (along < 0 || along > total)
            throw Standard_Failure("the length lies beyond the edge");
        double start = c.Param(0);
        GCPnts_AbscissaPoint at(c.adaptor, c.reversed ? -along : along, start);
        if (!at.IsDone())
            throw Standard_Failure("no point at that length");
        gp_Pnt p = c.adaptor.Value(at.Parameter());
        *point = Pt3D(p.X(), p.Y(), p.Z());
    });
    return result.ok() ? 1 : 0;
}

outcome GEI_CornerChamfer(BODY* body, const std::vector<EDGE*>& edges, double distance)
{
    // The corner: the last point that two or more of the edges share.
    std::vector<Pt3D> ends;
    for (EDGE* e : edges) {
        Pt3D a, b;
        if (!EdgeEvalPoint(e, 0, &a, nullptr) || !EdgeEvalPoint(e, 1, &b, nullptr))
            return outcome{KERR_NULL_ENTITY, "an edge of the corner chamfer has no curve"};
        ends.push_back(a);
        ends.push_back(b);
    }
    bool found = false;
    Pt3D corner;
    for (size_t i = 0; i < ends.size(); i++) {
        int sharing = 0;
        for (size_t e = 0; e < edges.size(); e++)
            sharing += samePoint(ends[i], ends[2 * e]) || samePoint(ends[i], ends[2 * e + 1]);
        if (sharing >= 2)
            found = true, corner = ends[i];
    }
    if (!found)
        return outcome{KERR_NOT_DONE, "the edges of the corner chamfer meet in no corner"};
    // A point at the distance from the corner along each edge that meets
    // it; an edge that does not is left out, never put in at the origin.
    std::vector<Pt3D> points;
    for (size_t e = 0; e < edges.size(); e++) {
        short fromEnd;
        if (samePoint(ends[2 * e], corner))
            fromEnd = 0;
        else if (samePoint(ends[2 * e + 1], corner))
            fromEnd = 1;
        else
            continue;
        Pt3D p;
        if (!GetPtAtLength(edges[e], distance, fromEnd, &p))
            return outcome{KERR_NOT_DONE, "the chamfer distance is longer than an edge of the corner"};
        points.push_back(p);
    }
    if (points.size() < 3)
        return outcome{KERR_NOT_DONE, "fewer than three edges meet at the corner"};
    return KERNEL_Bracket([&] {
        TopoDS_Shape pyramid = cornerPyramid(corner, points);
        TopoDS_Shape shape = KERNEL_Shape(body);
        // Inside the body the corner is convex and the pyramid is cut off;
        // outside, it is concave and the pyramid fills it.
        Pt3D mid = corner;
        for (const Pt3D& p : points)
            mid = mid + p;
        mid = mid / static_cast<int>(points.size() + 1);
        BRepClass3d_SolidClassifier where(shape, pnt(mid), 1e-7);
        if (where.State() == TopAbs_IN) {
            BRepAlgoAPI_Cut cut;
            KERNEL_RunBoolean(cut, shape, pyramid);
            KERNEL_ReplaceShape(body, cut.Shape(), KERNEL_CarryAttributes(body, cut.Shape(), cut.History(), false));
        } else if (where.State() == TopAbs_OUT) {
            BRepAlgoAPI_Fuse fuse;
            KERNEL_RunBoolean(fuse, shape, pyramid);
            KERNEL_ReplaceShape(body, fuse.Shape(), KERNEL_CarryAttributes(body, fuse.Shape(), fuse.History(), false));
        } else {
            throw Standard_Failure("the corner chamfer's face lies on the body");
        }
    });
}

// ---------------------------------------------------------------------------
// The chamfer feature

namespace {

outcome failed(const char* text) { return outcome{KERR_NOT_DONE, text}; }

// Adds the edges that the list lacks.
void addEdges(const ENTITY_LIST& from, std::vector<EDGE*>& to)
{
    for (ENTITY* e : from)
        if (e && e->Kind() == KernelKind::Edge && std::find(to.begin(), to.end(), e) == to.end())
            to.push_back(static_cast<EDGE*>(e));
}

// The record's edge with its smooth sequence when `chain` is set.
ENTITY_LIST recordEdges(BODY* body, const KernelBlendRecord& r, bool chain)
{
    EDGE* edge = KERNEL_FindRecordEdge(body, r.id, r.face1, r.face2);
    if (edge == nullptr)
        return {};
    ENTITY_LIST list;
    if (chain)
        api_smooth_edge_seq(edge, list);
    if (list.empty())
        list.push_back(edge);
    return list;
}

}  // namespace

short GetChamferEdgeList(EntData* feature, BODY* body, long index, ENTITY_LIST& edges, short joint)
{
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    if (index < 0 || index >= static_cast<long>(data.records.size()) || data.records[size_t(index)].empty)
        return 1;
    const KernelBlendRecord& r = data.records[size_t(index)];
    bool chain = joint ? data.blendVariant == 0 : r.chain != 0;
    if (data.blendKind == 1) {
        FACE* face = ACISIdToFace(body, r.id, 0);
        if (face == nullptr)
            return 0;
        std::vector<EDGE*> around;
        api_get_edges(face, around);
        AddLists(ENTITY_LIST(around.begin(), around.end()), edges);
        return 1;
    }
    AddLists(recordEdges(body, r, chain), edges);
    return 1;
}

VERTEX* AddChamferVertexBlend(EntData* feature, BODY* body, double setback)
{
    // The chamfer builder meets the edges at their shared corners itself:
    // the setback there has no counterpart, and only the corner is told.
    (void)setback;
    ENTITY_LIST edges, shared;
    double value = 0;
    if (!BuildEdgeList(feature, body, edges, value))
        return nullptr;
    return SetSharedVertexAttributes(value, edges, -1.0, shared);
}

outcome CalcVarChamfer(EntData* feature, BODY* body, short perEdge)
{
    KernelBlendData data;
    if (!KERNEL_BlendData(feature, &data))
        return failed("the chamfer has no fields");
    short subType = feature->m_flags.subType;
    outcome result;
    short flip = 0;
    double c[4];
    for (size_t i = 0; i < data.records.size() && result.ok(); i++) {
        const KernelBlendRecord& r = data.records[i];
        c[0] = data.radius, c[1] = data.setback, c[2] = data.ellipseRatio, c[3] = data.fourthValue;
        if (!r.empty) {
            flip = r.flip != 0;
            for (int k = 0; k < 4; k++)
                c[k] = r.chamfer[k];
            if (data.flipAll != 0)
                flip = !flip;
        }
        double L[4];
        if (!ChamferSideValues(subType, data.blendMethod, c, flip, L))
            return failed("the chamfer angle must lie between 0 and 90 degrees");
        ENTITY_LIST list;
        if (!GetChamferEdgeList(feature, body, static_cast<long>(i), list, perEdge ? 0 : 1)) {
            result = outcome{};  // a face record whose face is gone is passed over
            continue;
        }
        if (list.empty())
            continue;
        if (std::fabs(L[0] - L[1]) < 0.0001 && std::fabs(L[2] - L[3]) < 0.0001) {
            std::vector<EDGE*> edges;
            addEdges(list, edges);
            result = api_chamfer_edges(edges, L[0], L[2], nullptr);
        } else {
            // Each straight edge between planar faces gets its own wedge cut
            // away; anything else has no counterpart here.
            std::vector<EDGE*> edges;
            addEdges(list, edges);
            std::vector<long> ids;
            for (EDGE* e : edges)
                ids.push_back(GEI_GetId(e));
            for (size_t k = 0; k < ids.size() && result.ok(); k++) {
                EDGE* e = k == 0 ? edges[0] : ACISIdToEdge(body, ids[k], 0);
                result = e ? KERNEL_VariableChamfer(e, L[0], L[1], L[2], L[3])
                           : failed("an edge of the chamfer is gone");
            }
        }
    }
    return result;
}

outcome MultiEdgeChamfer(EntData* feature, BODY* body, short perEdge)
{
    KernelBlendData data;
    if (!KERNEL_BlendData(feature, &data))
        return failed("the chamfer has no fields");
    // Joint: every record's edges at their distances in one chamfer, which
    // meets them at their shared corners. Per edge: one record after
    // another, each found again in the body the one before left.
    std::vector<KERNEL_ChamferEdge> all;
    outcome result;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty)
            continue;
        ENTITY_LIST list = recordEdges(body, r, !perEdge && r.chain != 0);
        if (list.empty())
            continue;
        std::vector<EDGE*> edges;
        addEdges(list, edges);
        if (perEdge) {
            result = api_chamfer_edges(edges, r.value1, -1.0, nullptr);
            if (!result.ok())
                return result;
            continue;
        }
        for (EDGE* e : edges)
            if (std::none_of(all.begin(), all.end(), [e](const KERNEL_ChamferEdge& a) { return a.edge == e; }))
                all.push_back({e, r.value1, -1.0});
    }
    if (!perEdge && !all.empty())
        result = KERNEL_ChamferEdges(all);
    return result;
}

outcome SimpleChamfer(EntData* feature, EntData* parent, BODY** body)
{
    outcome result = failed("the chamfer has no edges");
    ENTITY_LIST edges, shared;
    double d = 0;
    if (!BuildEdgeList(feature, *body, edges, d) || edges.empty())
        return result;
    BODY* backup = nullptr;
    result = api_copy_body(*body, backup);
    if (!result.ok())
        return result;
    std::unique_ptr<BODY> keepBackup(backup);
    SetSharedVertexAttributes(d, edges, -1.0, shared);
    long count = 0;
    bool multi = IsMultiRadiusBlend(feature, count) != 0;
    std::vector<EDGE*> list;
    addEdges(edges, list);
    if (!multi && shared.empty())
        return api_chamfer_edges(list, d, -1.0, nullptr);
    result = MultiEdgeChamfer(feature, *body, 0);
    if (result.ok() || KERNEL_UserAborted())
        return result;
    if (multi) {
        result = MultiEdgeChamfer(feature, backup, 1);
        if (result.ok())
            *body = keepBackup.release();
        return result;
    }
    ENTITY_LIST again;
    if (!BuildEdgeList(feature, backup, again, d))
        return result;
    list.clear();
    addEdges(again, list);
    result = api_chamfer_edges(list, d, -1.0, nullptr);
    if (result.ok()) {
        *body = keepBackup.release();
        return result;
    }
    // Last, the record-by-record route on fresh copies of the parent's body.
    for (short perEdge : {0, 1}) {
        BODY* fresh = nullptr;
        if (!GEI_CopyBody(parent, &fresh))
            return result;
        result = CalcVarChamfer(feature, fresh, perEdge);
        if (result.ok()) {
            *body = fresh;
            return result;
        }
        api_del_entity(fresh);
    }
    return result;
}

short GEI_CreateChamfer(EntData* feature)
{
    KernelBlendData data;
    EntData* parent = KERNEL_BlendParent(feature, 1);
    if (parent == nullptr || !KERNEL_BlendData(feature, &data))
        return 0;
    KERNEL_Operation op(feature, nullptr, false);
    BODY* a = op.CopyInput(parent);
    BODY* b = a ? op.CopyInput(parent) : nullptr;
    if (a == nullptr || b == nullptr)
        return 0;
    // "bl_remote_ints" is switched on for the chamfer and off on every way out.
    struct RemoteInteractions {
        bool on;
        explicit RemoteInteractions(bool set) : on(set)
        {
            if (on)
                api_set_int_option("bl_remote_ints", 1);
        }
        ~RemoteInteractions()
        {
            if (on)
                api_set_int_option("bl_remote_ints", 0);
        }
    } remote(data.featureInteraction != 0);

    short subType = feature->m_flags.subType;
    short method = data.blendMethod;
    outcome result;
    if (subType == 175 || subType == 176 || (subType == 211 && method == 20)) {
        result = CalcVarChamfer(feature, a, 0);
        if (!result.ok() && !KERNEL_UserAborted()) {
            result = CalcVarChamfer(feature, b, 1);
            if (result.ok())
                a = b;
        }
    } else if (subType == 211 && method == 51) {
        // The fixed-width blend may put another body in place of the one
        // it is given and delete that one: give it a body of its own.
        BODY* w = nullptr;
        result = api_copy_body(a, w);
        if (result.ok()) {
            result = FixedWidthBlend(feature, &w, 1);
            if (w)
                a = op.Own(w);
        }
    } else if (subType == 211 && method == 21) {
        ENTITY_LIST edges;
        double value = 0;
        if (!BuildEdgeList(feature, a, edges, value) || edges.empty())
            return 0;
        std::vector<EDGE*> list;
        addEdges(edges, list);
        result = GEI_CornerChamfer(a, list, data.radius);
    } else if (subType == 211 && method == 22) {
        BODY* fresh = nullptr;
        result = GEI_BlendVariableRadius(feature, &fresh, 1.0);
        if (fresh)
            a = op.Own(fresh);
    } else if (subType == 211) {
        BODY* before = a;
        result = SimpleChamfer(feature, parent, &a);
        if (a != before)
            op.Own(a);
        if (!result.ok()) {
            if (KERNEL_UserAborted())
                return 0;
            result = CalcVarChamfer(feature, b, 1);
            if (result.ok())
                a = b;
        }
    } else {
        return 0;
    }
    op.Step(result);
    return op.Finish(a);
}
