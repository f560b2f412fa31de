// The surface primitive tools. The temporary solid only lends its edges:
// which edge bounds which surface is found from the edges' geometry (the
// end loops and the edges between them), whatever order the kernel lists
// them in. A build that reports an object has checked it: every surface
// regenerated and the side surfaces' area is the shape's.
#include "tools/surfaces/primitive_tools.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/cylinder_solid.h"
#include "entities/solids/pyramid_solid.h"
#include "entities/surfaces/free_surface.h"
#include "input/area_input.h"
#include "kernel/kernel.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kSphereText = 1352, kBlockText = 6115, kCylinderText = 1094, kPyramidText = 1131;
constexpr unsigned kUndoCylinder = 3709, kCylinderName = 3710, kUndoBlock = 3711, kBlockName = 3712,
                   kUndoSphere = 3713, kSphereName = 3714, kUndoPyramid = 3715, kPyramidName = 3716;
constexpr unsigned kPointLabels[3] = {134, 135, 136}, kOffsetLabels[3] = {150, 151, 152};
constexpr unsigned kLengthLabel = 303, kWidthLabel = 647, kDiameterLabel = 137, kSidesLabel = 1110;
constexpr unsigned char kPointX = 5, kPointY = 6, kPointZ = 7, kOffsetX = 8, kOffsetY = 9, kOffsetZ = 10,
                        kLengthField = 11, kCountField = 2;
// The length a typed size or a distance must reach.
constexpr double kSmallest = 1e-6;
// The largest side count a pyramid takes.
constexpr double kMostSides = 1000;
// How far a measured area may stray from the shape's, relatively.
constexpr double kAreaTolerance = 1e-4;

std::string text(unsigned id) { return ISTR_Text(id); }

// The last object a builder made and the command that holds it: a typed
// value undoes that command only while it is still the top one.
struct LastBuild {
    EntData* object = nullptr;
    UndoCmd* command = nullptr;
    short commandId = 0;
    // Everything the build inserted, for the explicit replacement.
    std::vector<EntData*> made;
};
LastBuild& lastBuild()
{
    static LastBuild last;
    return last;
}

// ----------------------------------------------------------------- QuickBar

struct BarField {
    unsigned label;
    double value;
    unsigned char type;
};

void loadBar(const std::vector<BarField>& fields, const unsigned char* types)
{
    char labels[kQBarFields][255] = {};
    double values[kQBarFields] = {};
    unsigned char own[kQBarFields] = {};
    const size_t n = fields.size() < static_cast<size_t>(kQBarFields) ? fields.size() : kQBarFields;
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(labels[i], 255, "%s", text(fields[i].label).c_str());
        values[i] = fields[i].value;
        own[i] = fields[i].type;
    }
    QBAR_Load(static_cast<unsigned char>(n), labels, values, types != nullptr ? types : own);
}

std::vector<BarField> pointAndOffset(const Pt3D& p, const Pt3D& offset)
{
    return {{kPointLabels[0], p.x, kPointX},       {kPointLabels[1], p.y, kPointY},
            {kPointLabels[2], p.z, kPointZ},       {kOffsetLabels[0], offset.x, kOffsetX},
            {kOffsetLabels[1], offset.y, kOffsetY}, {kOffsetLabels[2], offset.z, kOffsetZ}};
}

std::vector<BarField> sphereBar(const Pt3D& c, const Pt3D& offset) { return pointAndOffset(c, offset); }
std::vector<BarField> blockBar(const Pt3D& p, const Pt3D& offset, double length, double width)
{
    auto f = pointAndOffset(p, offset);
    f.push_back({kLengthLabel, length, kLengthField});
    f.push_back({kWidthLabel, width, kLengthField});
    return f;
}
std::vector<BarField> cylinderBar(const Pt3D& p, const Pt3D& offset, double diameter)
{
    auto f = pointAndOffset(p, offset);
    f.push_back({kDiameterLabel, diameter, kLengthField});
    return f;
}
std::vector<BarField> pyramidBar(const Pt3D& p, const Pt3D& offset, double diameter, short sides)
{
    auto f = cylinderBar(p, offset, diameter);
    f.push_back({kSidesLabel, static_cast<double>(sides), kCountField});
    return f;
}

// The typed numbers of the first `count` fields; false when one is no
// finite number.
bool readFields(char (*fields)[255], int count, double* out)
{
    if (fields == nullptr) return false;
    for (int i = 0; i < count; ++i)
        if (std::sscanf(fields[i], "%lf", &out[i]) != 1 || !std::isfinite(out[i])) return false;
    return true;
}

// ------------------------------------------------------------ the commands

bool alive(EntData* e)
{
    if (e == nullptr || thelist == nullptr) return false;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data() == e) return e->m_flags.deleted == 0;
    return false;
}

// One build's command: opened on the first record, its entities kept.
class Build {
public:
    explicit Build(unsigned undoName) : name(undoName) {}
    ~Build()
    {
        // A build that did not finish takes back what it recorded.
        if (open && !done) abandon();
    }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;

    bool begin()
    {
        if (undo != nullptr) open = undo->InitList(text(name).c_str(), 1) != 0;
        return undo == nullptr || open;
    }
    // Inserts a new entity, recording its removal.
    void insert(EntData* e)
    {
        if (thelist != nullptr) thelist->Insert(e);
        e->Undo(UNDO_REMOVE, 0);
        made.push_back(e);
    }
    void keep(EntData* e) { made.push_back(e); }
    // The group, owned here until it is inserted.
    void holdGroup(GroupClass* g) { group.reset(g); }
    void groupInserted() { group.release(); }
    // Deletes the last object explicitly inside this command.
    void replace(const std::vector<EntData*>& old)
    {
        for (auto it = old.rbegin(); it != old.rend(); ++it)
            if (alive(*it)) ENTU_SaveWhichFlag(*it, 1);
    }
    EntData* finish(EntData* object)
    {
        done = true;
        if (open) undo->CloseList();
        LastBuild& last = lastBuild();
        last.object = object;
        last.command = undo != nullptr ? undo->TopUndoCmd() : nullptr;
        last.commandId = last.command != nullptr ? last.command->CmdID() : 0;
        last.made = made;
        QBAR_Hilite(object);
        return object;
    }

private:
    void abandon()
    {
        undo->CloseList();
        UNDO_UndoCmd(1);
        // The members are gone with the command; the group never entered
        // the document.
        group.reset();
    }
    std::unique_ptr<GroupClass> group;
    unsigned name;
    bool open = false;
    bool done = false;
    std::vector<EntData*> made;
};

// A new surface of the kind, or null.
ASurfClass* newSurface(unsigned char kind)
{
    ASurfClass* s = SURFU_GetNewSurface(kind);
    if (s != nullptr) s->m_flags.SetSubType(kind);
    return s;
}

bool regenerated(ASurfClass* s) { return s->Regen() != 0 && GEI_GetEntity(s) != nullptr; }

// A linked instance of the surface in the group; the surface itself goes
// out of sight and out of the selection, each change recorded.
bool groupInstance(Build& build, ASurfClass* surface, EntData* group)
{
    const Matrix4 identity;
    EntData* instance = nullptr;
    if (INST_GetNewInstance(surface, &instance, identity, 1, 1, 0) == 0 || instance == surface) {
        instance = nullptr;
        if (INST_MakeInstance(surface, &instance, identity, 1, 1) == 0 || instance == nullptr) return false;
        instance->Undo(UNDO_REMOVE, 0);
        ENTU_SaveWhichFlag(surface, 2);
        ENTU_SaveWhichFlag(surface, 6);
    }
    build.keep(instance);
    GROUP_AddMember(group, instance);
    return true;
}

double areaOf(EntData* e)
{
    double a = 0;
    return GEI_SurfaceArea(e, &a) != 0 ? a : -1;
}

bool areaIs(double measured, double expected)
{
    return measured > 0 && std::fabs(measured - expected) <= kAreaTolerance * expected;
}

// ------------------------------------------------------- edges by geometry

struct Edge {
    EntData* curve = nullptr;
    Pt3D start, mid, end;
};

bool pointsOf(EntData* curve, Edge* e)
{
    e->curve = curve;
    return curve->CalcOnePoint(0, 0.0, &e->start, nullptr) != 0 && curve->CalcOnePoint(0, 0.5, &e->mid, nullptr) != 0 &&
           curve->CalcOnePoint(0, 1.0, &e->end, nullptr) != 0;
}

double height(const Pt3D& p, const Pt3D& origin, const Pt3D& axis) { return V3DistPtPlaneNormal(p, axis, origin); }
bool same(const Pt3D& a, const Pt3D& b, double tol) { return (a - b).length() <= tol; }

// The temporary solid's edge curves with their points.
bool edgesOf(SolidClass& solid, std::vector<Edge>& edges)
{
    // The display data make the edge list (and the body, where building it
    // waited for them).
    solid.CalcDisplayPts(0, 0);
    if (GEI_GetEntity(&solid) == nullptr) {
        solid.Regen();
        solid.CalcDisplayPts(0, 0);
    }
    if (GEI_GetEntity(&solid) == nullptr) return false;
    for (long i = 0; i < solid.data.edgeCurves.Count(); ++i) {
        Edge e;
        if (EntData* c = solid.data.edgeCurves.At(i); c == nullptr || !pointsOf(c, &e)) return false;
        edges.push_back(e);
    }
    return !edges.empty();
}

// A copy of an edge in the document (reversed when asked), its points
// following it.
EntData* copyEdge(Build& build, Edge& e, bool reversed)
{
    EntData* copy = e.curve->Copy(Matrix4());
    if (copy == nullptr) return nullptr;
    // A curve of its own in the document: it keeps its geometry and follows
    // no body (the temporary solid goes), and it is nobody's part.
    if (copy->m_flags.type == ENT_KERNEL_CURVE) copy->m_flags.SetSubType(0);
    copy->m_flags.ownerKind = 0;
    build.insert(copy);
    if (reversed) copy->ChangeDirection();
    Edge now;
    if (!pointsOf(copy, &now)) return nullptr;
    e = now;
    return copy;
}

// The edges of a loop in chain order: each starts where one before it ends
// or starts.
std::vector<Edge> chained(std::vector<Edge> loop, double tol)
{
    std::vector<Edge> out;
    if (loop.empty()) return out;
    out.push_back(loop.front());
    loop.erase(loop.begin());
    while (!loop.empty()) {
        const Pt3D& tip = out.back().end;
        const Pt3D& tail = out.back().start;
        size_t next = 0;
        for (size_t i = 0; i < loop.size(); ++i)
            if (same(loop[i].start, tip, tol) || same(loop[i].end, tip, tol) || same(loop[i].start, tail, tol) ||
                same(loop[i].end, tail, tol)) {
                next = i;
                break;
            }
        out.push_back(loop[next]);
        loop.erase(loop.begin() + static_cast<long>(next));
    }
    return out;
}

// The straight edge copies meet exactly at their corners: the kernel lists
// an edge's ends from each face it bounds, a hair apart, and a loop of them
// must close for its cover.
void snapCorners(const std::vector<EntData*>& copies, double tol)
{
    std::vector<Pt3D> corners;
    const auto corner = [&](const Pt3D& p) {
        for (const Pt3D& c : corners)
            if (same(c, p, tol)) return c;
        corners.push_back(p);
        return p;
    };
    for (EntData* e : copies) {
        if (e == nullptr || e->m_flags.type != ENT_LINE || e->GetNumDefPts() != 2) continue;
        const Pt3D ends[2] = {corner(e->GetPts(0)), corner(e->GetPts(1))};
        e->AssignPts(ends, 2);
        e->Regen();
    }
}

// Which edges of a chained loop to reverse so that each starts where the
// one before it ends: the copies run round the loop one way, and the
// block's top edges take their direction from the bottom ones.
std::vector<bool> runOneWay(const std::vector<Edge>& loop, double tol)
{
    std::vector<bool> reversed(loop.size(), false);
    if (loop.size() < 2) return reversed;
    // The first runs towards the second.
    reversed[0] = !(same(loop[0].end, loop[1].start, tol) || same(loop[0].end, loop[1].end, tol));
    Pt3D tip = reversed[0] ? loop[0].start : loop[0].end;
    for (size_t i = 1; i < loop.size(); ++i) {
        reversed[i] = !same(loop[i].start, tip, tol);
        tip = reversed[i] ? loop[i].start : loop[i].end;
    }
    return reversed;
}

ASurfClass* cover(Build& build, const std::vector<EntData*>& loop)
{
    ASurfClass* s = newSurface(ASURF_COVER);
    if (s == nullptr) return nullptr;
    for (EntData* e : loop) LINK_AddPCLink(e, s, LINK_COONS_SURF, 0, 1);
    const bool ok = regenerated(s);
    build.insert(s);
    return ok ? s : nullptr;
}

ASurfClass* skin(Build& build, EntData* first, EntData* second)
{
    ASurfClass* s = newSurface(ASURF_SKIN);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    b.R1 = b.R2 = b.R3 = 1.0;
    b.R4 = 0;
    b.S2 = 0;
    LINK_AddPCLink(first, s, LINK_SURFACE_SKIN, 0, 1);
    LINK_AddPCLink(second, s, LINK_SURFACE_SKIN, 0, 1);
    const bool ok = regenerated(s);
    build.insert(s);
    if (!ok) return nullptr;
    s->DrawAllWindows(1);
    return s;
}

GroupClass* newGroup(Build& build, unsigned name)
{
    auto* group = new (std::nothrow) GroupClass();
    if (group == nullptr) return nullptr;
    group->SetName(text(name).c_str());
    build.holdGroup(group);
    build.keep(group);
    return group;
}

EntData* finishGroup(Build& build, GroupClass* group)
{
    Pt3D lo, hi;
    group->GetExtents(0, &lo, &hi);
    build.groupInserted();
    if (thelist != nullptr) thelist->Insert(group);
    group->Undo(UNDO_REMOVE, 0);
    return build.finish(group);
}

// The object the QuickBar edits: when it is the last build and its command
// is still the top one, that command is undone; when another command came
// after it, the object is deleted inside the new build's command.
std::vector<EntData*> takeLastObject()
{
    LastBuild& last = lastBuild();
    EntData* edited = QBAR_ModifyEnt(1);
    std::vector<EntData*> old;
    if (edited == nullptr || edited != last.object) return old;
    edited->DrawAllWindows(4);
    UndoCmd* top = undo != nullptr ? undo->TopUndoCmd() : nullptr;
    if (top != nullptr && top == last.command && top->CmdID() == last.commandId) {
        UNDO_UndoCmd(1);
    } else {
        old = last.made;
    }
    last = LastBuild{};
    return old;
}

std::vector<EntData*>& pendingReplacement()
{
    static std::vector<EntData*> old;
    return old;
}

void applyReplacement(Build& build)
{
    build.replace(pendingReplacement());
    pendingReplacement().clear();
}

// -------------------------------------------------------------- the tools

Pt3D currentLocation() { return cp != nullptr ? cp->CurLoc() : Pt3D(); }

void applyFirstUse(bool& flag, bool block)
{
    if (!flag) return;
    flag = false;
    const short unit = PREFS_DocumentUnit();
    if (unit != UNIT_Millimeter && unit != UNIT_Centimeter) return;
    const double size = UNIT_ConvertFrom(unit == UNIT_Millimeter ? 10 : 1, unit);
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    v.gHeight = size;
    if (block) {
        v.gLength = v.gWidth = size;
    } else {
        v.gMajorRadius = v.gMinorRadius = size;
    }
}

using QBarCallbackFn = void (*)(char (*)[255], const unsigned char*, unsigned char, short);

// The loop of a two-point tool: the QuickBar, then pairs of points until
// another tool is chosen or a request ends without a point.
void toolLoop(unsigned instruction, const std::vector<BarField>& bar, short current, QBarCallbackFn callback,
              void (*build)(const Pt3D&, const Pt3D&), bool keepHeight)
{
    while (NewOption == 0) {
        // The bar takes a current field among those loaded only: the size
        // field becomes current once the fields are in.
        loadBar(bar, nullptr);
        QBAR_SetCurrentEdit(current);
        QBAR_Activate(callback, 1);
        while (NewOption == 0) {
            DLGC_PromptMessage(kPromptInstruction, 0, text(instruction).c_str());
            Pt3D points[3];
            long count = 2;
            short button = 0;
            EVT_GetModelPts(&count, points, 3, 1, &button, 0, nullptr);
            if (NewOption != 0) break;
            if (count < 1) {
                NewOption = 1;
                break;
            }
            // With one point taken the slot after it holds the pointer's
            // place where the gesture ended: a drag gives both points.
            if (keepHeight) SURFPRIM_Values().gHeight = (points[1] - points[0]).length();
            build(points[0], points[1]);
        }
    }
    QBAR_Activate(nullptr, 1);
}

void buildSphere(const Pt3D& a, const Pt3D& b) { twoPtSphere(a, b); }
void buildBlock(const Pt3D& a, const Pt3D& b)
{
    twoPtBlock(a, b, SURFPRIM_Values().gLength, SURFPRIM_Values().gWidth);
}
void buildCylinder(const Pt3D& a, const Pt3D& b) { twoPtCyl(a, b, SURFPRIM_Values().gMajorRadius); }
void buildPyramid(const Pt3D& a, const Pt3D& b) { twoPtPyramid(a, b); }

} // namespace

// ------------------------------------------------------------------ public

void SURFPRIM_ForgetLastObject()
{
    lastBuild() = LastBuild{};
    pendingReplacement().clear();
}

EntData* twoPtSphere(const Pt3D& c, const Pt3D& p)
{
    const Pt3D v = p - c;
    const double r = v.length();
    if (r < kSmallest) return nullptr;
    Pt3D x, y;
    GEOMU_AxisFromNormal(v, &x, &y);
    const Pt3D a = c + x * r;
    const Pt3D b = c - x * r;
    Build build(kUndoSphere);
    if (!build.begin()) return nullptr;
    applyReplacement(build);
    Pt3D normal = x ^ v;
    normal.normalize();
    auto* half = new (std::nothrow) CircleClass(8, p, c, a, b, normal);
    if (half == nullptr) return nullptr;
    build.insert(half);
    ASurfClass* s = newSurface(ASURF_REVOLVE);
    if (s == nullptr) return nullptr;
    const Pt3D axis[2] = {a, b};
    s->AssignPts(axis, 2);
    s->Block().R1 = 360;
    LINK_AddPCLink(half, s, LINK_SOR_SURF, 0, 1);
    const bool ok = regenerated(s);
    build.insert(s);
    if (!ok || !areaIs(areaOf(s), 4 * M_PI * r * r)) return nullptr;
    s->DrawAllWindows(1);
    s->SetName(text(kSphereName).c_str());
    loadBar(sphereBar(c, v), nullptr);
    return build.finish(s);
}

EntData* twoPtCyl(const Pt3D& p0, const Pt3D& p1, double r)
{
    const Pt3D along = p1 - p0;
    const double h = along.length();
    if (h < kSmallest || !(r >= kSmallest)) return nullptr;
    Pt3D axis = along;
    axis.normalize();
    CylinderClass temporary(p0, p1, r, r);
    std::vector<Edge> edges;
    if (!edgesOf(temporary, edges)) return nullptr;
    const double tol = 1e-6 * (1 + h + r);
    // The end circles; a seam edge between them takes no part.
    Edge* bottom = nullptr;
    Edge* top = nullptr;
    for (Edge& e : edges) {
        const bool closed = same(e.start, e.end, tol);
        if (closed && std::fabs(height(e.mid, p0, axis)) <= tol) bottom = &e;
        else if (closed && std::fabs(height(e.mid, p1, axis)) <= tol) top = &e;
    }
    if (bottom == nullptr || top == nullptr) return nullptr;
    Build build(kUndoCylinder);
    if (!build.begin()) return nullptr;
    applyReplacement(build);
    EntData* e0 = copyEdge(build, *bottom, false);
    // The top circle runs the bottom's way, so that the side does not twist.
    const bool turned = !same(top->mid - along, bottom->mid, tol);
    EntData* e1 = copyEdge(build, *top, turned);
    if (e0 == nullptr || e1 == nullptr) return nullptr;
    ASurfClass* cap0 = cover(build, {e0});
    ASurfClass* cap1 = cover(build, {e1});
    ASurfClass* side = skin(build, e0, e1);
    if (cap0 == nullptr || cap1 == nullptr || side == nullptr) return nullptr;
    if (!areaIs(areaOf(side), 2 * M_PI * r * h)) return nullptr;
    GroupClass* group = newGroup(build, kCylinderName);
    if (group == nullptr) return nullptr;
    for (ASurfClass* s : {cap0, cap1, side})
        if (!groupInstance(build, s, group)) return nullptr;
    loadBar(cylinderBar(p0, along, 2 * SURFPRIM_Values().gMajorRadius), nullptr);
    return finishGroup(build, group);
}

EntData* twoPtBlock(const Pt3D& p0, const Pt3D& p1, double length, double width)
{
    const Pt3D along = p1 - p0;
    const double h = along.length();
    length = std::fabs(length);
    width = std::fabs(width);
    if (h < kSmallest || length < kSmallest || width < kSmallest) return nullptr;
    Pt3D axis = along;
    axis.normalize();
    BlockClass temporary(p0, p1, length, width);
    std::vector<Edge> edges;
    if (!edgesOf(temporary, edges)) return nullptr;
    const double tol = 1e-6 * (1 + h + length + width);
    // The box is centred on the midpoint: its end loops lie half the height
    // either side of it.
    const Pt3D middle = V3AffComb(0.5, p0, p1);
    std::vector<Edge> lower, upper;
    for (const Edge& e : edges) {
        const double hs = height(e.start, middle, axis), he = height(e.end, middle, axis);
        if (std::fabs(hs + h / 2) <= tol && std::fabs(he + h / 2) <= tol) lower.push_back(e);
        else if (std::fabs(hs - h / 2) <= tol && std::fabs(he - h / 2) <= tol) upper.push_back(e);
    }
    if (lower.size() != 4 || upper.size() != 4) return nullptr;
    lower = chained(lower, tol);
    Build build(kUndoBlock);
    if (!build.begin()) return nullptr;
    applyReplacement(build);
    GroupClass* group = newGroup(build, kBlockName);
    if (group == nullptr) return nullptr;
    std::vector<EntData*> bottom, topLoop(4, nullptr);
    const std::vector<bool> turn = runOneWay(lower, tol);
    for (size_t i = 0; i < 4; ++i) bottom.push_back(copyEdge(build, lower[i], turn[i]));
    // Each top edge over its bottom edge, running its way.
    for (size_t i = 0; i < 4; ++i) {
        for (Edge& u : upper) {
            if (u.curve == nullptr || !same(u.mid - along, lower[i].mid, tol)) continue;
            topLoop[i] = copyEdge(build, u, !same(u.start - along, lower[i].start, tol));
            u.curve = nullptr;
            break;
        }
    }
    for (size_t i = 0; i < 4; ++i)
        if (bottom[i] == nullptr || topLoop[i] == nullptr) return nullptr;
    std::vector<EntData*> all = bottom;
    all.insert(all.end(), topLoop.begin(), topLoop.end());
    snapCorners(all, tol);
    ASurfClass* base = cover(build, bottom);
    if (base == nullptr || !groupInstance(build, base, group)) return nullptr;
    ASurfClass* lid = cover(build, topLoop);
    if (lid == nullptr) return nullptr;
    lid->ChangeDirection();
    if (!groupInstance(build, lid, group)) return nullptr;
    double sides = 0;
    for (size_t i = 0; i < 4; ++i) {
        ASurfClass* s = skin(build, topLoop[i], bottom[i]);
        if (s == nullptr || !groupInstance(build, s, group)) return nullptr;
        sides += areaOf(s);
    }
    if (!areaIs(sides, 2 * h * (length + width))) return nullptr;
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    v.gLength = length;
    v.gWidth = width;
    v.gHeight = h;
    loadBar(blockBar(p0, along, length, width), nullptr);
    return finishGroup(build, group);
}

EntData* twoPtPyramid(const Pt3D& b, const Pt3D& t)
{
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    const Pt3D along = t - b;
    const double h = along.length();
    const double r = v.gMajorRadius;
    const short n = v.gNumSides;
    if (h < kSmallest || !(r >= kSmallest) || n < 3) return nullptr;
    Pt3D axis = along;
    axis.normalize();
    PyramidClass temporary(b, t, r, n);
    std::vector<Edge> edges;
    if (!edgesOf(temporary, edges)) return nullptr;
    const double tol = 1e-6 * (1 + h + r);
    std::vector<Edge> base, lateral;
    for (const Edge& e : edges) {
        if (std::fabs(height(e.start, b, axis)) <= tol && std::fabs(height(e.end, b, axis)) <= tol)
            base.push_back(e);
        else if (same(e.start, t, tol) || same(e.end, t, tol))
            lateral.push_back(e);
    }
    if (base.size() != static_cast<size_t>(n) || lateral.size() != static_cast<size_t>(n)) return nullptr;
    base = chained(base, tol);
    Build build(kUndoPyramid);
    if (!build.begin()) return nullptr;
    applyReplacement(build);
    GroupClass* group = newGroup(build, kPyramidName);
    if (group == nullptr) return nullptr;
    std::vector<EntData*> baseCopies;
    const std::vector<bool> turn = runOneWay(base, tol);
    for (size_t i = 0; i < base.size(); ++i) baseCopies.push_back(copyEdge(build, base[i], turn[i]));
    // Each lateral edge from the apex down, by the base corner it reaches.
    std::vector<std::pair<Pt3D, EntData*>> corners;
    for (Edge& e : lateral) {
        const bool fromApex = same(e.start, t, tol);
        const Pt3D corner = fromApex ? e.end : e.start;
        corners.push_back({corner, copyEdge(build, e, !fromApex)});
    }
    const auto lateralAt = [&](const Pt3D& p) -> EntData* {
        for (auto& [corner, copy] : corners)
            if (same(corner, p, tol)) return copy;
        return nullptr;
    };
    for (EntData* e : baseCopies)
        if (e == nullptr) return nullptr;
    std::vector<EntData*> all = baseCopies;
    for (auto& [corner, copy] : corners) all.push_back(copy);
    snapCorners(all, tol);
    ASurfClass* floor = cover(build, baseCopies);
    if (floor == nullptr || !groupInstance(build, floor, group)) return nullptr;
    for (const Edge& e : base) {
        EntData* from = lateralAt(e.start);
        EntData* to = lateralAt(e.end);
        if (from == nullptr || to == nullptr) return nullptr;
        ASurfClass* s = skin(build, to, from);
        if (s == nullptr || !groupInstance(build, s, group)) return nullptr;
    }
    loadBar(pyramidBar(b, along, 2 * r, n), nullptr);
    return finishGroup(build, group);
}

void sphereuio_Create()
{
    toolLoop(kSphereText, sphereBar(currentLocation(), Pt3D()), 0, Surf_sphereuio_QBCreate2PtSphere, buildSphere, false);
}

void Surf_SPHEREUIO_uio()
{
    while (NewOption == 0) sphereuio_Create();
}

void Surf_BLOCKUIO_uio()
{
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    applyFirstUse(v.blockFirstUse, true);
    toolLoop(kBlockText, blockBar(currentLocation(), Pt3D(), v.gLength, v.gWidth), 6, Surf_blockuio_QBCreate2PtBlock,
             buildBlock, true);
}

void Surf_CYLINDERUIO_uio()
{
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    applyFirstUse(v.cylinderFirstUse, false);
    toolLoop(kCylinderText, cylinderBar(currentLocation(), Pt3D(0, 0, v.gHeight), 2 * v.gMajorRadius), 6,
             Surf_cylinderuio_QBCreate2PtCylinder, buildCylinder, true);
}

void Surf_PYRAMIDUIO_uio()
{
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    applyFirstUse(v.pyramidFirstUse, false);
    toolLoop(kPyramidText, pyramidBar(currentLocation(), Pt3D(), 2 * v.gMajorRadius, v.gNumSides), 6,
             Surf_pyramiduio_QBCreate2PtPyramid, buildPyramid, true);
}

void Surf_sphereuio_QBCreate2PtSphere(char (*fields)[255], const unsigned char* types, unsigned char, short takeOnly)
{
    if (takeOnly != 0) return;
    double f[6] = {};
    if (!readFields(fields, 6, f)) return;
    const Pt3D c(f[0], f[1], f[2]), offset(f[3], f[4], f[5]);
    if (std::fabs(offset.x) < kSmallest && std::fabs(offset.y) < kSmallest && std::fabs(offset.z) < kSmallest) return;
    pendingReplacement() = takeLastObject();
    twoPtSphere(c, c + offset);
    pendingReplacement().clear();
    loadBar(sphereBar(c, offset), types);
}

void Surf_blockuio_QBCreate2PtBlock(char (*fields)[255], const unsigned char* types, unsigned char, short takeOnly)
{
    double f[8] = {};
    if (!readFields(fields, 8, f)) return;
    if (std::fabs(f[6]) < kSmallest || std::fabs(f[7]) < kSmallest) return;
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    const Pt3D p(f[0], f[1], f[2]), offset(f[3], f[4], f[5]);
    v.gLength = std::fabs(f[6]);
    v.gWidth = std::fabs(f[7]);
    v.gHeight = offset.length();
    if (takeOnly != 0) return;
    pendingReplacement() = takeLastObject();
    twoPtBlock(p, p + offset, v.gLength, v.gWidth);
    pendingReplacement().clear();
    loadBar(blockBar(p, offset, v.gLength, v.gWidth), types);
}

void Surf_cylinderuio_QBCreate2PtCylinder(char (*fields)[255], const unsigned char* types, unsigned char, short takeOnly)
{
    double f[7] = {};
    if (!readFields(fields, 7, f)) return;
    const Pt3D p(f[0], f[1], f[2]), offset(f[3], f[4], f[5]);
    if (std::fabs(f[6]) < kSmallest || offset.length() < kSmallest) return;
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    v.gMajorRadius = v.gMinorRadius = std::fabs(f[6]) / 2;
    v.gRadiusRatio = 1;
    v.gHeight = offset.length();
    if (takeOnly != 0) return;
    pendingReplacement() = takeLastObject();
    twoPtCyl(p, p + offset, v.gMajorRadius);
    pendingReplacement().clear();
    loadBar(cylinderBar(p, offset, 2 * v.gMajorRadius), types);
}

void Surf_pyramiduio_QBCreate2PtPyramid(char (*fields)[255], const unsigned char* types, unsigned char, short takeOnly)
{
    double f[8] = {};
    if (!readFields(fields, 8, f)) return;
    if (std::fabs(f[6]) < kSmallest || f[7] < 3 || f[7] > kMostSides) return;
    SurfacePrimitiveValues& v = SURFPRIM_Values();
    v.gMajorRadius = v.gMinorRadius = std::fabs(f[6]) / 2;
    v.gNumSides = static_cast<short>(std::trunc(f[7]));
    v.gRadiusRatio = 1;
    const Pt3D p(f[0], f[1], f[2]), offset(f[3], f[4], f[5]);
    if (offset.length() < kSmallest) return;
    v.gHeight = offset.length();
    if (takeOnly != 0) return;
    pendingReplacement() = takeLastObject();
    twoPtPyramid(p, p + offset);
    pendingReplacement().clear();
    loadBar(pyramidBar(p, offset, 2 * v.gMajorRadius, v.gNumSides), types);
}
