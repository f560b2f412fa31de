// Precise hidden lines: the bodies of the entities a view shows (solids,
// surfaces, meshes as one shell of their triangles, the solids and surfaces
// of groups), the exact scene over them, and every visible or hidden
// stretch turned into a curve entity on its model edge, classed and styled
// by the view's hidden-line switches.
#include "drawing/hidden_lines.h"

#include <cmath>
#include <unordered_set>

#include "base/globals.h"
#include "base/log.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/surfaces/facet_data.h"
#include "kernel/hidden_lines.h"
#include "ui/dialog.h"

qozList lineweightlist;
EntData* currentPenSource = nullptr;

namespace {

// Edge classes of the produced curves.
enum : short { kVisible = 1, kHidden = 2, kOutline = 3, kTangent = 5, kHiddenHole = 6 };
constexpr unsigned char kAutomatic = 255;
constexpr short kHistoryContainer = 53;

// The colour each body of the last input build takes its styling from, in
// body order (the colour source's, or the entity's own): kept here rather
// than written onto the model's bodies.
std::vector<RGB8> g_bodyColours;

bool isBody(ENTITY* k) { return k != nullptr && k->Kind() == KernelKind::Body; }

// The latest solid of a history container's feature history, or null.
EntData* historyColourSource(EntData* e)
{
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subType != kHistoryContainer)
        return nullptr;
    EntData* parent = LINK_FirstPartnerOfKind(e, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
    return parent != nullptr ? SOLIDU_GetLastHistory(parent, 0, 0, 0) : nullptr;
}

// The model points of the view-box centre and of the target's projection,
// both at view depth 0; the shift that brings the target onto the centre.
Pt3D perspectiveShift(ViewClass* view, const Pt3D& target)
{
    const ViewData& d = view->data;
    double cx = 0.5 * (d.viewMin.x + d.viewMax.x), cy = 0.5 * (d.viewMin.y + d.viewMax.y);
    Pt3D c, t;
    view->ViewToMod(cx, cy, 0, &c.x, &c.y, &c.z);
    Pt3D v = target;
    view->ModToView(1, &v);
    view->ViewToMod(v.x, v.y, 0, &t.x, &t.y, &t.z);
    return c - t;
}

}  // namespace

// The eye and target of a view for the hidden lines, shifted in
// perspective so that the target projects onto the view-box centre.
HiddenLineView PHL_ViewOf(ViewClass* view, short perspective)
{
    HiddenLineView hv;
    hv.perspective = perspective;
    if (view == nullptr)
        return hv;
    double nearDist = 0, farDist = 0;
    VIEW_GetEyePtAndLimits(view, hv.eye, hv.target, nearDist, farDist, 0, perspective);
    // A parallel view looks along its matrix: the view's z axis points
    // towards the eye. A view oriented by its matrix alone (a standard
    // view) may keep an eye point of another direction, so the eye is put
    // on that axis at its distance from the target.
    Pt3D o, z;
    view->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    view->ViewToMod(0, 0, 1, &z.x, &z.y, &z.z);
    Pt3D towards = z - o;
    const double axis = towards.length();
    if (!perspective && axis > 1e-12) {
        // Pt3D times a number is the vector of that length.
        double distance = (hv.eye - hv.target).length();
        if (distance < 1e-9)
            distance = 1000;
        hv.eye = hv.target + towards * distance;
    }
    if (perspective) {
        Pt3D shift = perspectiveShift(view, hv.target);
        hv.eye = hv.eye + shift;
        hv.target = hv.target + shift;
    }
    return hv;
}

short doAbort()
{
    return (globals != nullptr && globals->errorCode == 333) || NewOption ? 1 : 0;
}

short AddMeshBody(ViewClass* view, float* a, float* b, float* c, MeshTriangles& shell)
{
    Pt3D p(a[0], a[1], a[2]), q(b[0], b[1], b[2]), r(c[0], c[1], c[2]);
    if (V3Colinear(p, q, r))
        return 0;
    Pt3D n = V3TriNormal(p, q, r);
    const Pt3D dir = view != nullptr ? view->data.viewNorm : Pt3D(0, 0, -1);
    int base = static_cast<int>(shell.points.size());
    bool flip = n.x * dir.x + n.y * dir.y + n.z * dir.z > 0;
    shell.points.push_back(flip ? r : p);
    shell.points.push_back(q);
    shell.points.push_back(flip ? p : r);
    for (int k = 0; k < 3; k++)
        shell.corners.push_back(base + k);
    return 1;
}

namespace {

// A mesh's facets as one shell whose triangles share their edges: the
// vertices are the mesh's own (each once), so neighbouring facets meet on
// one edge.
BODY* meshShell(ViewClass* view, EntData* mesh)
{
    FacetStruct* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    long vertexCount = 0, facetCount = 0, normalCount = 0;
    if (!SURFU_GetFacetPtr(mesh, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0) ||
        facets == nullptr || vertices == nullptr || vertexCount <= 0)
        return nullptr;
    std::vector<Pt3D> points(static_cast<size_t>(vertexCount));
    for (long i = 0; i < vertexCount; i++)
        points[static_cast<size_t>(i)] = Pt3D(vertices[i].x, vertices[i].y, vertices[i].z);
    const Pt3D dir = view != nullptr ? view->data.viewNorm : Pt3D(0, 0, -1);
    std::vector<int> corners;
    corners.reserve(static_cast<size_t>(facetCount) * 6);
    auto valid = [&](int i) { return i >= 0 && i < vertexCount; };
    auto add = [&](int i, int j, int k) {
        if (!valid(i) || !valid(j) || !valid(k))
            return;
        const Pt3D &p = points[size_t(i)], &q = points[size_t(j)], &r = points[size_t(k)];
        if (V3Colinear(p, q, r))
            return;
        Pt3D n = V3TriNormal(p, q, r);
        bool flip = n.x * dir.x + n.y * dir.y + n.z * dir.z > 0;
        corners.insert(corners.end(), {flip ? k : i, j, flip ? i : k});
    };
    for (long f = 0; f < facetCount; f++) {
        const int32_t* v = facets[f].vIndex;
        add(v[0], v[1], v[2]);
        if (v[3] != -1)
            add(v[2], v[3], v[0]);
    }
    return GEI_MeshShell(points, corners);
}

}  // namespace

short BuildBodyList(ViewClass* view, qozList* entities, ENTITY_LIST& bodies, ENTITY_LIST& temporaries)
{
    if (entities == nullptr)
        return 0;
    // "Not earlier in the list" through a set: one look-up an entity.
    std::unordered_set<EntData*> seen;
    for (long i = 0; i < entities->Count(); i++) {
        EntData* e = static_cast<EntData*>(entities->Data(i));
        if (e == nullptr || !seen.insert(e).second)
            continue;
        ENTITY* k = GEI_GetEntity(e);
        EntData* history = historyColourSource(e);
        EntData* colourSource = history != nullptr ? history : e;
        if (isBody(k)) {
            bodies.push_back(k);
            EntData* penSource = history != nullptr ? history : e;
            lineweightlist.Add(penSource);
            g_bodyColours.push_back(colourSource->Color());
        } else if (e->m_flags.type == ENT_MESH) {
            if (BODY* shell = meshShell(view, e)) {
                bodies.push_back(shell);
                temporaries.push_back(shell);
                lineweightlist.Add(e);
                g_bodyColours.push_back(e->Color());
            }
        }
    }
    return 1;
}

short GEI_BuildPHLEntityList(ViewClass* view, qozList* entities, ENTITY_LIST& bodies, ENTITY_LIST& temporaries)
{
    lineweightlist.Reset();
    g_bodyColours.clear();
    BuildBodyList(view, entities, bodies, temporaries);
    if (entities == nullptr)
        return 1;
    qozList members;
    for (long i = 0; i < entities->Count(); i++) {
        EntData* e = static_cast<EntData*>(entities->Data(i));
        if (e == nullptr || e->m_flags.type != ENT_GROUP)
            continue;
        qozList expanded;
        GROUP_Expand(e, &expanded, 1, nullptr);
        for (long j = 0; j < expanded.Count(); j++) {
            EntData* m = static_cast<EntData*>(expanded.Data(j));
            if (m != nullptr && (m->m_flags.type == ENT_SOLID || m->m_flags.type == ENT_FREEFORM_SURFACE))
                members.Add(m);
        }
    }
    BuildBodyList(view, &members, bodies, temporaries);
    return 1;
}

short BlendedEdge(EDGE* edge) { return EdgeIsTangentLine(edge) ? kTangent : kVisible; }

short GEI_FlattenDashed(EntData* curve, ViewClass* view, CurveClass** result)
{
    if (result == nullptr)
        return 0;
    *result = dynamic_cast<CurveClass*>(curve);
    if (curve == nullptr || view == nullptr)
        return 1;
    const Pt3D dir = view->data.viewNorm;
    if (std::fabs(dir.x) <= 0.9999 && std::fabs(dir.y) <= 0.9999 && std::fabs(dir.z) <= 0.9999)
        return 1;
    const Pt3D origin(0, 0, 0);
    if (curve->m_flags.type == ENT_LINE) {
        for (long i = 0; i < curve->GetNumDefPts(); i++)
            curve->SetPts(i, V3ProjPtPlane(curve->GetPts(i), dir, origin));
        curve->CalcDisplayPts(2, 0.0);
        return 1;
    }
    CurveClass* c = dynamic_cast<CurveClass*>(curve);
    if (c == nullptr)
        return 0;
    CurveClass* flat = c->ProjectCurve(origin, dir, 0);
    if (flat == nullptr)
        return 0;
    *result = flat;
    return 1;
}

void GEI_RemoveOverLaps(qozList* curves)
{
    if (curves == nullptr)
        return;
    for (long i = curves->Count() - 1; i >= 0; i--) {
        CurveClass* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->Data(i)));
        if (c == nullptr || c->m_flags.pen.GetLineStyle() != LFM_Hidden_ID)
            continue;
        if (CURVE_SameSpaceCurve(curves, c))
            curves->Delete(i);
    }
}

// ---------------------------------------------------------------------------
// Conversion of a result into styled curves

namespace {

struct Styling {
    double dashSize = 0;
    unsigned char options[5] = {0, 0, 0, 0, 0};
    unsigned char resolution = 3;
};

// The class of a stretch by the switches; 0 skips it.
short classOf(const HiddenLineStretch& s, const Styling& st)
{
    short cls = 0;
    // Without the tangent switch the scene reports no edge between faces
    // that meet smoothly.
    if (s.smooth && !s.outline && st.options[3] == 0)
        return 0;
    if (s.visibility == 0) {
        if (st.options[0] == 0)
            return 0;
        cls = kVisible;
    } else if (s.visibility == 3) {
        if (st.options[1] != 0)
            cls = kHidden;
        if (st.options[2] != 0 && s.hole)
            cls = kHiddenHole;
        return cls;
    } else {
        return 0;
    }
    if (s.outline)
        return st.options[4] != 0 ? kOutline : 0;
    if (st.options[3] != st.options[0] && st.options[3] != 0)
        cls = BlendedEdge(s.edge);
    return cls;
}

void style(EntData* curve, short cls, const Styling& st, const RGB8& bodyColour)
{
    static const int entryOf[7] = {0, 0, 1, 4, 0, 3, 2};
    unsigned char value = st.options[entryOf[cls]];
    kxLineFont& pen = curve->m_flags.pen;
    if (value != kAutomatic) {
        pen.SetPenStyle(curve, value);
        return;
    }
    curve->Color(bodyColour);
    switch (cls) {
    case kVisible:
        if (currentPenSource != nullptr)
            curve->m_flags.pen = currentPenSource->m_flags.pen;
        break;
    case kHidden:
        if (LFM_Hidden_ID >= 0)
            pen.SetLineStyle(static_cast<unsigned char>(LFM_Hidden_ID));
        break;
    case kHiddenHole:
        if (LFM_Hidden_ID >= 0)
            pen.SetLineStyle(static_cast<unsigned char>(LFM_Hidden_ID));
        pen.SetScale(static_cast<float>(st.dashSize));
        break;
    default:
        break;
    }
}

// The id a stretch's curve carries: its model edge's; for an outline, which
// lies on no model edge, the id of the face it outlines, so that the exact
// outline takes the place of its polygonal preview, and what hangs on
// either moves to the other. -1 for none.
long idOf(const HiddenLineStretch& s)
{
    if (s.outline)
        return s.face != nullptr ? GEI_GetId(s.face) : -1;
    return s.edge != nullptr ? GEI_GetId(s.edge) : -1;
}

// One stretch as a curve on its model edge; null when the edge cannot be
// rebuilt or converted.
EntData* curveOf(const HiddenLineStretch& s, const Styling& st)
{
    if (s.edge == nullptr)
        return nullptr;
    double a[3] = {s.start.x, s.start.y, s.start.z}, b[3] = {s.end.x, s.end.y, s.end.z};
    // A straight stretch is its line, without an edge made for it.
    EntData* curve = GEI_StraightStretch(s.edge, s.startParam, s.endParam);
    // The stretch's parameters are the curve's own, so the edge between
    // them is made first (no projection of the points onto the curve); the
    // points are the fallback.
    EDGE* piece = curve != nullptr ? nullptr : GEI_MakeEdge(s.edge, s.startParam, s.endParam);
    if (curve == nullptr && piece == nullptr)
        piece = GEI_MakeEdge(s.edge, a, b);
    if (piece != nullptr) {
        if (!GEI_ConvertEdge(piece, nullptr, 4, st.resolution, &curve))
            curve = nullptr;
        api_del_entity(piece);
    }
    if (curve == nullptr)
        return nullptr;
    long id = idOf(s);
    if (id != -1)
        if (CurveClass* c = dynamic_cast<CurveClass*>(curve))
            c->SetEdgeId(id);
    return curve;
}

// A polygonal stretch as a line between its ends, with its model edge's
// (or outlined face's) id.
EntData* lineOf(const HiddenLineStretch& s)
{
    auto* line = new LineClass(s.start, s.end);
    const long id = idOf(s);
    if (id != -1)
        line->SetEdgeId(id);
    return line;
}

void convert(const HiddenLineResult& result, const Styling& st, ViewClass* view, qozList* curves, bool exactCurves)
{
    for (size_t k = 0; k < result.bodies.size(); k++) {
        currentPenSource = static_cast<long>(k) < lineweightlist.Count()
                               ? static_cast<EntData*>(lineweightlist.Data(static_cast<long>(k)))
                               : nullptr;
        const RGB8 colour = k < g_bodyColours.size() ? g_bodyColours[k] : RGB8{0, 0, 0};
        for (const HiddenLineStretch& s : result.bodies[k].stretches) {
            short cls = classOf(s, st);
            if (cls == 0)
                continue;
            EntData* curve = exactCurves ? curveOf(s, st) : lineOf(s);
            if (curve == nullptr)
                continue;
            // A hidden curve of a view along an axis lies on the plane
            // through the origin, exact or polygonal alike.
            if (cls == kHidden) {
                CurveClass* flat = nullptr;
                if (GEI_FlattenDashed(curve, view, &flat) && flat != nullptr && flat != curve) {
                    flat->SetEdgeId(dynamic_cast<CurveClass*>(curve)->EdgeId());
                    delete curve;
                    curve = flat;
                }
            }
            curves->Add(curve);
            style(curve, cls, st, colour);
        }
    }
    currentPenSource = nullptr;
}

Styling stylingOf(double dashSize, const unsigned char* hlOptions)
{
    Styling st;
    st.dashSize = dashSize;
    for (int i = 0; i < 5; i++)
        st.options[i] = hlOptions[i];
    unsigned char res = prefs != nullptr && prefs->displayGroup != nullptr
                            ? prefs->displayGroup->GetETypeResolution(ENT_SPLINE)
                            : 0;
    st.resolution = res <= 2 ? 3 : res;
    return st;
}

// What the scene is asked for by the view's switches. The sides of a hole
// (of any curved face) seen across its axis are outlines of its face, not
// edges: the scene finds them only when asked for outlines, so it is asked
// whenever hidden or hole edges are drawn, and the visible outlines are
// left out again by their own switch (classOf).
HiddenLineOptions sceneOptionsOf(const unsigned char* hlOptions)
{
    HiddenLineOptions options;
    options.outlines = hlOptions[4] != 0 || hlOptions[1] != 0 || hlOptions[2] != 0;
    options.polygonalSmooth = true;
    // A hidden line exactly behind a visible one is drawn as the visible
    // one, when visible lines are drawn at all.
    options.hiddenUnderVisible = hlOptions[0] == 0;
    return options;
}

void deleteTemporaries(ENTITY_LIST& temporaries)
{
    for (ENTITY* t : temporaries)
        api_del_entity(t);
    temporaries.clear();
}

std::vector<BODY*> bodiesOf(const ENTITY_LIST& list)
{
    std::vector<BODY*> bodies;
    for (ENTITY* e : list)
        bodies.push_back(static_cast<BODY*>(e));
    return bodies;
}

}  // namespace

short GEI_PHLHidden(ViewClass* view, short, double dashSize, short perspective, qozList* entities, qozList* curves,
                    unsigned char* hlOptions, short)
{
    ENTITY_LIST bodies, temporaries;
    GEI_BuildPHLEntityList(view, entities, bodies, temporaries);
    if (bodies.empty())
        return -1;
    if (view == nullptr || view->data.hiddenLineFlag == 0 || curves == nullptr || hlOptions == nullptr) {
        deleteTemporaries(temporaries);
        return 0;
    }
    if (globals != nullptr && globals->errorCode == 333) {
        deleteTemporaries(temporaries);
        return 0;
    }
    HiddenLineView hv = PHL_ViewOf(view, perspective);
    const HiddenLineOptions options = sceneOptionsOf(hlOptions);
    Styling st = stylingOf(dashSize, hlOptions);
    std::vector<BODY*> list = bodiesOf(bodies);
    HiddenLineJob* job = GEI_HiddenLineJobStart(list, hv, options);
    short done = GEI_HiddenLineJobWait(job);
    HiddenLineResult result;
    bool aborted = globals != nullptr && globals->errorCode == 333;
    if (done && GEI_HiddenLineJobResult(job, &result)) {
        convert(result, st, view, curves, true);
    } else if (!aborted) {
        // The exact scene failed: the polygonal result stands, and says so.
        const std::string why = GEI_HiddenLineJobFailure(job);
        Log::Warning("hidden lines: the exact computation failed" + (why.empty() ? std::string() : " (" + why + ")") +
                     "; the polygonal result is shown");
        if (GEI_PolyHiddenLines(list, hv, options, &result))
            convert(result, st, view, curves, false);
        else
            done = 0;
    }
    GEI_HiddenLineJobFree(job);
    deleteTemporaries(temporaries);
    if (globals != nullptr && globals->errorCode == 333)
        return 0;
    return done || !result.bodies.empty() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The two-step form

struct PHLJob {
    ViewClass* view = nullptr;
    Styling styling;
    std::vector<BODY*> bodies;
    ENTITY_LIST temporaries;
    std::vector<EntData*> penSources;
    std::vector<RGB8> colours;
    HiddenLineJob* job = nullptr;
};

PHLJob* PHL_Begin(ViewClass* view, double dashSize, short perspective, qozList* entities, unsigned char* hlOptions,
                  qozList* polygonal)
{
    if (view == nullptr || hlOptions == nullptr || view->data.hiddenLineFlag == 0)
        return nullptr;
    auto job = std::make_unique<PHLJob>();
    ENTITY_LIST bodies;
    GEI_BuildPHLEntityList(view, entities, bodies, job->temporaries);
    if (bodies.empty())
        return nullptr;
    job->view = view;
    job->styling = stylingOf(dashSize, hlOptions);
    job->bodies = bodiesOf(bodies);
    for (long i = 0; i < lineweightlist.Count(); i++)
        job->penSources.push_back(static_cast<EntData*>(lineweightlist.Data(i)));
    job->colours = g_bodyColours;
    HiddenLineView hv = PHL_ViewOf(view, perspective);
    const HiddenLineOptions options = sceneOptionsOf(hlOptions);
    if (polygonal != nullptr) {
        HiddenLineResult quick;
        if (GEI_PolyHiddenLines(job->bodies, hv, options, &quick))
            convert(quick, job->styling, view, polygonal, false);
    }
    job->job = GEI_HiddenLineJobStart(job->bodies, hv, options);
    return job.release();
}

short PHL_Poll(PHLJob* job, double* progress)
{
    return job != nullptr ? GEI_HiddenLineJobPoll(job->job, progress) : -1;
}

short PHL_Finish(PHLJob* job, qozList* curves)
{
    if (job == nullptr || curves == nullptr)
        return 0;
    HiddenLineResult result;
    if (GEI_HiddenLineJobWait(job->job) != 1 || !GEI_HiddenLineJobResult(job->job, &result))
        return 0;
    // The styling reads the pen sources and colours of this job's input.
    lineweightlist.Reset();
    for (EntData* e : job->penSources)
        lineweightlist.Add(e);
    g_bodyColours = job->colours;
    convert(result, job->styling, job->view, curves, true);
    return 1;
}

const char* PHL_Failure(PHLJob* job) { return job != nullptr ? GEI_HiddenLineJobFailure(job->job) : ""; }

void PHL_Cancel(PHLJob* job)
{
    if (job != nullptr)
        GEI_HiddenLineJobCancel(job->job);
}

void PHL_Free(PHLJob* job)
{
    if (job == nullptr)
        return;
    GEI_HiddenLineJobFree(job->job);
    deleteTemporaries(job->temporaries);
    delete job;
}
