// The dimension system over the SolveSpace solver library: one system in
// the sketch plane per solve, built from what the registered callbacks
// answer, solved, and written back through them.
#include "sketch/dimension_system.h"

// The solver's header uses memset without including its header.
#include <cstring>

#include <slvs.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "dimensions/dimension.h"
#include "entities/core/entity.h"
#include "sketch/constraint.h"

namespace {

// Parameters and entities of positions given (group 1) and solved (group 2).
constexpr Slvs_hGroup kGiven = 1;
// Slvs_Solve is run for this group alone, so parameters in the given group act as constants and
// keep the values they were made with.
constexpr Slvs_hGroup kSolved = 2;
// A move smaller than this is not written back.
constexpr double kMoveTolerance = 1e-13;

// Point ids of a connection (the dimensions' scheme).
constexpr long kPointStart = -1;
constexpr long kPointEnd = -3;
constexpr long kPointCentre = -4;

// One node's working record for a solve: the values read from the sketch, and the handles of the
// solver objects made from them. The old values must survive the solve, because writeBack works
// out the move from them. The handles mean nothing once reset has emptied the system, until read
// fills them again.
struct Geometry {
    DCMGEIClass* node = nullptr;
    bool fixed = false;
    int code = -1;
    double p0[2] = {}, p1[2] = {}, centre[2] = {};
    double radius = 0;
    // 0 means there is no such point or entity. A line has start and end, a circle only middle,
    // and a point uses the same handle for all of them.
    Slvs_hEntity start = 0, end = 0, middle = 0, entity = 0;
    Slvs_hParam radiusParam = 0;
    Slvs_hParam params[4] = {};  // start u, v, end u, v (or centre u, v)
};

// The second node is null for a dimension on a single geometry, such as a radius or a line's
// length.
struct Dimension {
    DCMGEIClass* node = nullptr;
    DCMGEIClass* first = nullptr;
    DCMGEIClass* second = nullptr;
};

// The point ids of the dimension node's two ends, when its entity carries them.
void pointIds(const DCMGEIClass* dim, long* a, long* b)
{
    *a = *b = -10;
    // When the entity is neither class, both ids stay at -10, which pointOf takes as no end named
    // and settles by the connection parameter.
    if (auto* c = dynamic_cast<DCMClass*>(dim->node.entity)) {
        *a = c->pointId1;
        *b = c->pointId2;
    } else if (auto* d = dynamic_cast<DimenClass*>(dim->node.entity)) {
        *a = d->pointId1;
        *b = d->pointId2;
    }
}

// Gives an empty string for a null entity. The buffer starts zeroed and the call is given one byte
// less than its size.
std::string nameOfEntity(EntData* e)
{
    char buffer[256] = {};
    if (e != nullptr) e->GetSubName(buffer, 255, 0);
    return std::string(buffer);
}

// Falls back to the kind number, so that a refusal has some text even when the entity is missing
// or has no name.
std::string nameOf(const DCMGEIClass* dim)
{
    std::string name = nameOfEntity(dim->node.entity);
    return !name.empty() ? name : std::to_string(dim->node.kind);
}

}  // namespace

// The geometry and dimension lists stay until clear, while the solver's arrays are rebuilt by each
// evaluate that has dimensions to solve. Handles are positions plus one in those arrays, so items
// may only be appended between reset and the end of the solve.
struct dimension_system::Impl {
    EntData* sketch = nullptr;
    DCM_FrustumTable table;
    bool registered = false;
    std::vector<Geometry> geometry;
    std::vector<Dimension> dimensions;

    // The system being built.
    std::vector<Slvs_Param> params;
    std::vector<Slvs_Entity> entities;
    std::vector<Slvs_Constraint> constraints;
    // Grows in step with constraints, so that a failed constraint handle h leads to the sketch
    // entity at h - 1.
    std::vector<EntData*> constraintOwner;  // by constraint index
    Slvs_hEntity workplane = 0, normal = 0, xAxis = 0, yAxis = 0;

    // The handle is the index plus one: the first parameter gets 1 and sits at params[0]. This
    // leaves 0 free to mean none, and valueOf relies on the same numbering.
    Slvs_hParam param(Slvs_hGroup g, double v)
    {
        params.push_back(Slvs_MakeParam(static_cast<Slvs_hParam>(params.size() + 1), g, v));
        return params.back().h;
    }
    Slvs_hEntity nextEntity() const { return static_cast<Slvs_hEntity>(entities.size() + 1); }
    // Makes a point from two new parameters in the sketch plane, so base must have set workplane
    // first. Callers that need the solved position later pass u and v to keep the parameter
    // handles.
    Slvs_hEntity point(Slvs_hGroup g, const double p[2], Slvs_hParam* u = nullptr, Slvs_hParam* v = nullptr)
    {
        const Slvs_hParam a = param(g, p[0]), b = param(g, p[1]);
        if (u != nullptr) *u = a;
        if (v != nullptr) *v = b;
        entities.push_back(Slvs_MakePoint2d(nextEntity(), g, workplane, a, b));
        return entities.back().h;
    }
    Slvs_hEntity line(Slvs_hGroup g, Slvs_hEntity a, Slvs_hEntity b)
    {
        entities.push_back(Slvs_MakeLineSegment(nextEntity(), g, workplane, a, b));
        return entities.back().h;
    }
    // Arguments that a constraint type does not use are passed as 0. This must stay the one place
    // that adds constraints, or constraintOwner falls out of step and failures are blamed on the
    // wrong entity.
    void constrain(EntData* owner, int type, double value, Slvs_hEntity ptA, Slvs_hEntity ptB, Slvs_hEntity a,
                   Slvs_hEntity b)
    {
        constraints.push_back(Slvs_MakeConstraint(static_cast<Slvs_hConstraint>(constraints.size() + 1), kSolved,
                                                  type, workplane, value, ptA, ptB, a, b));
        constraintOwner.push_back(owner);
    }

    // Empties only the solver's arrays; the added nodes and dimensions stay. The workplane, normal
    // and axis handles are stale from here until base runs again.
    void reset()
    {
        params.clear();
        entities.clear();
        constraints.clear();
        constraintOwner.clear();
    }

    // Must run straight after reset, before any sketch geometry is read, because 2D points, lines
    // and circles refer to the workplane made here. It takes the first 13 parameters and 8
    // entities, so the first sketch point starts at parameter 14 and entity 9.
    void base()
    {
        // The sketch plane: origin and the unrotated normal, both given.
        const Slvs_hParam ox = param(kGiven, 0), oy = param(kGiven, 0), oz = param(kGiven, 0);
        entities.push_back(Slvs_MakePoint3d(nextEntity(), kGiven, ox, oy, oz));
        const Slvs_hEntity origin = entities.back().h;
        // The quaternion (1, 0, 0, 0) is no rotation, so u and v in the plane are the sketch's own
        // x and y.
        const Slvs_hParam qw = param(kGiven, 1), qx = param(kGiven, 0), qy = param(kGiven, 0), qz = param(kGiven, 0);
        entities.push_back(Slvs_MakeNormal3d(nextEntity(), kGiven, qw, qx, qy, qz));
        normal = entities.back().h;
        entities.push_back(Slvs_MakeWorkplane(nextEntity(), kGiven, origin, normal));
        workplane = entities.back().h;
        const double o[2] = {0, 0}, x[2] = {1, 0}, y[2] = {0, 1};
        const Slvs_hEntity o2 = point(kGiven, o);
        // The axes are unit segments from the origin, in the given group. They serve as the
        // directions for horizontal and vertical dimensions.
        xAxis = line(kGiven, o2, point(kGiven, x));
        yAxis = line(kGiven, o2, point(kGiven, y));
    }

    // Reads one geometry node through the callbacks; false with its kind's
    // name when the solver cannot hold it.
    bool read(Geometry& g, std::string& refused)
    {
        // Fixed geometry is still put into the system, so that constraints can refer to it, but as
        // constants.
        const Slvs_hGroup grp = g.fixed ? kGiven : kSolved;
        g.code = table.g_identify(g.node);
        switch (g.code) {
        case DCM_G_POINT:
            table.point_point(g.p0, g.node);
            g.start = g.end = g.middle = point(grp, g.p0, &g.params[0], &g.params[1]);
            g.entity = g.start;
            return true;
        case DCM_G_LINE:
            // A line is read as its points at parameters 0 and 1, which are its start and end;
            // pointOf relies on the same range. The derivatives are not wanted, so the callback
            // must accept null for them.
            table.parametric_evaluator(g.p0, nullptr, nullptr, g.node, 0.0);
            table.parametric_evaluator(g.p1, nullptr, nullptr, g.node, 1.0);
            g.start = point(grp, g.p0, &g.params[0], &g.params[1]);
            g.end = point(grp, g.p1, &g.params[2], &g.params[3]);
            g.entity = line(grp, g.start, g.end);
            return true;
        case DCM_G_CIRCLE: {
            table.circle_center(g.centre, g.node);
            g.radius = table.circle_radius(g.node);
            g.middle = point(grp, g.centre, &g.params[0], &g.params[1]);
            // The radius is a parameter of its own, so the solver can change it apart from the
            // centre. The circle takes it through a distance entity, which therefore has to be
            // made first.
            g.radiusParam = param(grp, g.radius);
            entities.push_back(Slvs_MakeDistance(nextEntity(), grp, workplane, g.radiusParam));
            const Slvs_hEntity distance = entities.back().h;
            entities.push_back(Slvs_MakeCircle(nextEntity(), grp, workplane, g.middle, normal, distance));
            g.entity = entities.back().h;
            return true;
        }
        // Ellipses, conics and parametric curves end here, as does any unknown code. One such node
        // stops the whole solve, even if no dimension uses it.
        default:
            refused = nameOfEntity(g.node->node.entity);
            return false;
        }
    }

    // The pointer goes into the geometry vector, so it holds only until a node is added or the
    // list is cleared. Null means the node was never added.
    Geometry* find(const DCMGEIClass* node)
    {
        for (Geometry& g : geometry)
            if (g.node == node) return &g;
        return nullptr;
    }

    // The point of a geometry that a connection names: its start or end, a
    // circle's centre, or a line's end by the connection parameter; 0 for a
    // point between the ends.
    Slvs_hEntity pointOf(const Geometry& g, long id, double parameter) const
    {
        if (g.code == DCM_G_POINT) return g.start;
        // Without the centre id the answer is 0, which lets a coincidence fall through to a point
        // lying on the circle.
        if (g.code == DCM_G_CIRCLE) return id == kPointCentre ? g.middle : 0;
        if (id == kPointStart) return g.start;
        if (id == kPointEnd) return g.end;
        // With no end named, the parameter decides: 0 or less gives the start, 1 or more the end.
        // A parameter of 0.4 gives 0, and a coincidence then holds the other point on the line
        // instead of at an end.
        if (id == -10 || id == -2) {
            if (parameter <= 0.0) return g.start;
            if (parameter >= 1.0) return g.end;
        }
        return 0;
    }

    // Adds the solver's constraints for one dimension node; false when it
    // cannot be expressed.
    bool express(const Dimension& d)
    {
        // The handles are looked up here, so every geometry must have been read before the first
        // dimension is expressed.
        Geometry* a = find(d.first);
        Geometry* b = d.second != nullptr ? find(d.second) : nullptr;
        if (a == nullptr) return false;
        EntData* owner = d.node->node.entity;
        const short kind = static_cast<short>(d.node->node.kind);
        const bool lineA = a->code == DCM_G_LINE, lineB = b != nullptr && b->code == DCM_G_LINE;
        const bool circleA = a->code == DCM_G_CIRCLE, circleB = b != nullptr && b->code == DCM_G_CIRCLE;
        long idA = -10, idB = -10;
        pointIds(d.node, &idA, &idB);
        // Fixed constraints fix their geometry when it is added: nothing to
        // say to the solver, and never a dimension code.
        if (kind == DCM_FIXED) return true;
        const int code = table.dimension_type(d.node);
        const double value = table.dimension_value(d.node);
        switch (code) {
        case DCM_D_COINCIDENT: {
            if (b == nullptr) return false;
            const Slvs_hEntity pa = pointOf(*a, idA, table.dimension_parameter(d.node, d.first));
            const Slvs_hEntity pb = pointOf(*b, idB, table.dimension_parameter(d.node, d.second));
            // The order matters: two named points are joined outright, and only when one side has
            // no point does the other side's point go onto its line or circle. Two curves touching
            // with no named point on either side are refused.
            if (pa != 0 && pb != 0) constrain(owner, SLVS_C_POINTS_COINCIDENT, 0, pa, pb, 0, 0);
            else if (pa != 0 && lineB) constrain(owner, SLVS_C_PT_ON_LINE, 0, pa, 0, b->entity, 0);
            else if (pa != 0 && circleB) constrain(owner, SLVS_C_PT_ON_CIRCLE, 0, pa, 0, b->entity, 0);
            else if (pb != 0 && lineA) constrain(owner, SLVS_C_PT_ON_LINE, 0, pb, 0, a->entity, 0);
            else if (pb != 0 && circleA) constrain(owner, SLVS_C_PT_ON_CIRCLE, 0, pb, 0, a->entity, 0);
            else return false;
            return true;
        }
        case DCM_D_PARALLEL: {
            // Horizontal and vertical constraints hold one line (the other
            // parent, when there is one, is the sketch's axis).
            Geometry* l = lineA && !a->fixed ? a : (lineB && !b->fixed ? b : (lineA ? a : nullptr));
            // The line chosen above is the first one that is not fixed, since the solver cannot
            // turn a fixed line. A fixed first line is used only when there is no free one.
            if (kind == DCM_HORIZONTAL || kind == DCM_VERTICAL) {
                if (l == nullptr) return false;
                constrain(owner, kind == DCM_HORIZONTAL ? SLVS_C_HORIZONTAL : SLVS_C_VERTICAL, 0, 0, 0, l->entity, 0);
                return true;
            }
            if (!lineA || !lineB) return false;
            if (kind == DCM_PARALLEL) {
                constrain(owner, SLVS_C_PARALLEL, 0, 0, 0, a->entity, b->entity);
                return true;
            }
            if (kind == DCM_COLINEAR) {
                // Both ends of the second line on the first already make them parallel, so no
                // parallel constraint is added. The two constraints share one owner, which
                // evaluate allows for when it lists conflicts.
                constrain(owner, SLVS_C_PT_ON_LINE, 0, b->start, 0, a->entity, 0);
                constrain(owner, SLVS_C_PT_ON_LINE, 0, b->end, 0, a->entity, 0);
                return true;
            }
            return false;
        }
        case DCM_D_PERPENDICULAR:
            if (!lineA || !lineB) return false;
            constrain(owner, SLVS_C_PERPENDICULAR, 0, 0, 0, a->entity, b->entity);
            return true;
        case DCM_D_NORMAL:
            // A line is normal to a circle when it runs through the centre, so this becomes a
            // point on a line.
            if (lineA && circleB) constrain(owner, SLVS_C_PT_ON_LINE, 0, b->middle, 0, a->entity, 0);
            else if (circleA && lineB) constrain(owner, SLVS_C_PT_ON_LINE, 0, a->middle, 0, b->entity, 0);
            else if (lineA && lineB) constrain(owner, SLVS_C_PERPENDICULAR, 0, 0, 0, a->entity, b->entity);
            else return false;
            return true;
        case DCM_D_CONCENTRIC:
            if (!circleA || !circleB) return false;
            constrain(owner, SLVS_C_POINTS_COINCIDENT, 0, a->middle, b->middle, 0, 0);
            return true;
        case DCM_D_RADIUS:
            // Written as a negated comparison so that a NaN value is refused along with zero and
            // negative ones.
            if (!circleA || !(value > 0.0)) return false;
            // The solver takes a diameter where the sketch holds a radius: a value of 12.5 goes in
            // as 25.
            constrain(owner, SLVS_C_DIAMETER, 2.0 * value, 0, 0, a->entity, 0);
            return true;
        case DCM_D_EQUAL_FIRST:
        case DCM_D_EQUAL_SECOND:
            // Both codes are handled alike: the geometry decides whether lengths or radii are made
            // equal, and a line with a circle is refused.
            if (lineA && lineB) constrain(owner, SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, a->entity, b->entity);
            else if (circleA && circleB) constrain(owner, SLVS_C_EQUAL_RADIUS, 0, 0, 0, a->entity, b->entity);
            else return false;
            return true;
        case DCM_D_ANGLE:
            // An angle between two lines lies between 0 and 180 degrees: the
            // solver would take any other value by its cosine and leave the
            // dimension reading what it does not measure.
            if (!lineA || !lineB || !(value > 0.0 && value < 180.0)) return false;
            constrain(owner, SLVS_C_ANGLE, value, 0, 0, a->entity, b->entity);
            return true;
        case DCM_D_DISTANCE: {
            if (kind != DCM_DIM_DISTANCE || !(value >= 0.0)) return false;
            Slvs_hEntity pa = 0, pb = 0;
            // A distance on a single geometry is the length of a line, measured between its own
            // ends.
            if (b == nullptr) {
                if (!lineA) return false;
                pa = a->start;
                pb = a->end;
            } else {
                pa = pointOf(*a, idA, 0.0);
                pb = pointOf(*b, idB, 0.0);
                // No point on one side means the line itself is meant, so the distance is taken
                // from the other side's point to that line.
                if (pa == 0 && lineA && pb != 0) {
                    constrain(owner, SLVS_C_PT_LINE_DISTANCE, value, pb, 0, a->entity, 0);
                    return true;
                }
                if (pb == 0 && lineB && pa != 0) {
                    constrain(owner, SLVS_C_PT_LINE_DISTANCE, value, pa, 0, b->entity, 0);
                    return true;
                }
                // What is left without a point, such as a circle not named by its centre, cannot
                // be measured and is refused.
                if (pa == 0 || pb == 0) return false;
            }
            // Horizontal and vertical dimensions measure along an axis.
            const auto* dim = dynamic_cast<const DimenClass*>(owner);
            if (dim != nullptr && (dim->Kind() == DIMKIND_Horizontal || dim->Kind() == DIMKIND_Vertical)) {
                // The projected distance is signed: it keeps the side the
                // geometry is on now.
                const int axis = dim->Kind() == DIMKIND_Horizontal ? 0 : 1;
                // This has to be read before the solve, while the parameters still hold the
                // sketch's present positions. With pa at 10 and pb at 4 along the axis, now is -6
                // and a value of 8 is passed as -8; when they are level the value stays positive.
                const double now = coordinate(pb, axis) - coordinate(pa, axis);
                constrain(owner, SLVS_C_PROJ_PT_DISTANCE, now < 0 ? -value : value, pa, pb, axis == 0 ? xAxis : yAxis,
                          0);
                return true;
            }
            constrain(owner, SLVS_C_PT_PT_DISTANCE, value, pa, pb, 0, 0);
            return true;
        }
        // Tangent, symmetric and the other codes without a case above are refused here, which
        // fails the whole solve and names the constraint.
        default:
            return false;
        }
    }

    // The solver writes its results into the same array, so this gives the starting value before
    // Slvs_Solve and the solved one after it.
    double valueOf(Slvs_hParam h) const { return params[h - 1].val; }
    // A coordinate (0 u, 1 v) of a 2D point entity.
    double coordinate(Slvs_hEntity point, int which) const { return valueOf(entities[point - 1].param[which]); }

    // Turns the solved parameters into moves relative to the values that read stored, so the
    // sketch must not change between the two.
    void writeBack(Geometry& g)
    {
        if (g.fixed) return;
        switch (g.code) {
        case DCM_G_POINT: {
            // A pure shift: the identity with the difference between solved and old position in
            // the last column.
            double m[2][3] = {{1, 0, valueOf(g.params[0]) - g.p0[0]}, {0, 1, valueOf(g.params[1]) - g.p0[1]}};
            if (std::fabs(m[0][2]) > kMoveTolerance || std::fabs(m[1][2]) > kMoveTolerance) table.transform(m, g.node);
            break;
        }
        case DCM_G_LINE: {
            const double q0[2] = {valueOf(g.params[0]), valueOf(g.params[1])};
            const double q1[2] = {valueOf(g.params[2]), valueOf(g.params[3])};
            // The four differences are summed, so a line whose ends have both barely moved is left
            // alone.
            if (std::fabs(q0[0] - g.p0[0]) + std::fabs(q0[1] - g.p0[1]) + std::fabs(q1[0] - g.p1[0]) +
                    std::fabs(q1[1] - g.p1[1]) <= kMoveTolerance)
                break;
            // The similarity that takes the old segment onto the new one:
            // (q1 - q0) = A (p1 - p0) with A a rotation and scale.
            const double px = g.p1[0] - g.p0[0], py = g.p1[1] - g.p0[1];
            const double qx = q1[0] - q0[0], qy = q1[1] - q0[1];
            const double l2 = px * px + py * py;
            // A line of zero length has no direction to turn or scale, so these defaults leave a
            // plain shift and avoid dividing by zero.
            double a = 1, b = 0;
            if (l2 > 0) {
                // For a line from (0, 0) to (2, 0) solved as (1, 1) to (1, 5), p is (2, 0), q is
                // (0, 4) and l2 is 4. This gives a = 0 and b = 2: a quarter turn at twice the
                // size.
                a = (qx * px + qy * py) / l2;
                b = (qy * px - qx * py) / l2;
            }
            // The last column is chosen so that the old start lands exactly on the new one. In the
            // example above it is (1, 1), and the old end (2, 0) goes to (1, 5).
            double m[2][3] = {{a, -b, q0[0] - (a * g.p0[0] - b * g.p0[1])}, {b, a, q0[1] - (b * g.p0[0] + a * g.p0[1])}};
            table.transform(m, g.node);
            break;
        }
        case DCM_G_CIRCLE: {
            double m[2][3] = {{1, 0, valueOf(g.params[0]) - g.centre[0]}, {0, 1, valueOf(g.params[1]) - g.centre[1]}};
            if (std::fabs(m[0][2]) > kMoveTolerance || std::fabs(m[1][2]) > kMoveTolerance) table.transform(m, g.node);
            const double r = valueOf(g.radiusParam);
            // The shift above carries no scale, so a changed radius is written on its own, even
            // when the centre stays put.
            if (std::fabs(r - g.radius) > kMoveTolerance) table.set_radius(r, g.node);
            break;
        }
        default:
            break;
        }
    }
};

dimension_system::dimension_system(EntData* sketch) : m(std::make_unique<Impl>()) { m->sketch = sketch; }

dimension_system::~dimension_system() = default;

void dimension_system::enquire_frustum_functions(DCM_FrustumTable* table) const
{
    // Hands out a copy, so changing it does not affect the registered callbacks. Before
    // registration its entries are all null.
    if (table != nullptr) *table = m->table;
}

int dimension_system::register_frustum_functions(const DCM_FrustumTable* t)
{
    if (t == nullptr) return 0;
    // Every entry is needed: a solve may call any of them.
    const bool complete =
        t->g_identify && t->point_point && t->line_point && t->line_direction && t->circle_center && t->circle_radius &&
        t->ellipse_center && t->ellipse_direction && t->ellipse_major_radius && t->ellipse_minor_radius &&
        t->dimension_type && t->dimension_value && t->dimension_point && t->dimension_point_update &&
        t->directed_distance && t->pattern_multiplier && t->transform && t->set_radius && t->set_major_radius &&
        t->set_minor_radius && t->parametric_limits && t->parametric_period && t->parametric_direction &&
        t->parametric_evaluator && t->parametric_regenerate && t->dimension_parameter &&
        t->dimension_parameter_update && t->variable_start_value && t->variable_dist_start_sign &&
        t->variable_new_value && t->equation_type && t->equation_constant_value && t->equation_coefficient_value &&
        t->equation_residual && t->equation_derivative_value && t->abort && t->erased_node;
    // A refused table leaves any earlier registration in force, since nothing has been stored yet.
    if (!complete) return 0;
    m->table = *t;
    m->registered = true;
    return 1;
}

bool dimension_system::registered() const { return m->registered; }

EntData* dimension_system::sketch() const { return m->sketch; }

void dimension_system::add_geometry(DCMGEIClass* node, bool fixed)
{
    if (node == nullptr) return;
    // A node shared by several constraints may be added many times but must have one record, or
    // the solver would move separate copies of it. Once fixed it stays fixed, whichever call said
    // so.
    if (Geometry* g = m->find(node)) {
        g->fixed = g->fixed || fixed;
        return;
    }
    Geometry g;
    g.node = node;
    g.fixed = fixed;
    m->geometry.push_back(g);
}

void dimension_system::add_dimension(DCMGEIClass* dim, DCMGEIClass* first, DCMGEIClass* second)
{
    // A null second is accepted and stands for a dimension on one geometry. Unlike geometry,
    // dimensions are not checked for duplicates.
    if (dim == nullptr || first == nullptr) return;
    m->dimensions.push_back({dim, first, second});
}

// The callbacks and the sketch are kept, so the system can be filled again without registering.
void dimension_system::clear()
{
    m->geometry.clear();
    m->dimensions.clear();
    m->reset();
}

long dimension_system::geometry_count() const { return static_cast<long>(m->geometry.size()); }

long dimension_system::dimension_count() const { return static_cast<long>(m->dimensions.size()); }

// Builds, solves and writes back in that order. Each failure returns before the write-back, which
// is what keeps the sketch untouched.
DCM_SolveOutcome dimension_system::evaluate()
{
    DCM_SolveOutcome out;
    if (!m->registered) {
        out.solved = 0;
        return out;
    }
    // With no dimensions the result is solved, and the geometry is not read at all, so even an
    // ellipse is not refused here.
    if (m->dimensions.empty()) return out;
    m->reset();
    m->base();
    for (Geometry& g : m->geometry) {
        std::string refused;
        if (!m->read(g, refused)) {
            out.solved = 0;
            out.refused = refused;
            return out;
        }
    }
    for (const Dimension& d : m->dimensions) {
        if (!m->express(d)) {
            out.solved = 0;
            out.refused = nameOf(d.node);
            // The refused entity is also listed as conflicting, so a caller gets the object as
            // well as its name. Later dimensions are not examined.
            if (d.node->node.entity != nullptr) out.conflicting.push_back(d.node->node.entity);
            return out;
        }
    }
    // Reached when the only dimensions are fixed constraints, which express accepts without adding
    // anything.
    if (m->constraints.empty()) return out;
    // One slot for each constraint, so the solver's list of failures has room even if it names
    // them all.
    std::vector<Slvs_hConstraint> failed(m->constraints.size(), 0);
    Slvs_System sys = {};
    // The solver works directly on these vectors, so nothing may be appended to them from here
    // until it returns.
    sys.param = m->params.data();
    sys.params = static_cast<int>(m->params.size());
    sys.entity = m->entities.data();
    sys.entities = static_cast<int>(m->entities.size());
    sys.constraint = m->constraints.data();
    sys.constraints = static_cast<int>(m->constraints.size());
    sys.failed = failed.data();
    // Holds the room available on the way in and the number of failed constraints on the way out.
    sys.faileds = static_cast<int>(failed.size());
    sys.calculateFaileds = 1;
    Slvs_Solve(&sys, kSolved);
    if (sys.result != SLVS_RESULT_OKAY) {
        out.solved = 0;
        for (int i = 0; i < sys.faileds; ++i) {
            const Slvs_hConstraint h = failed[static_cast<size_t>(i)];
            // Skips empty slots and handles outside the list, which would index past
            // constraintOwner.
            if (h == 0 || h > m->constraintOwner.size()) continue;
            EntData* owner = m->constraintOwner[h - 1];
            bool held = false;
            // One entity can own several failed constraints, as a colinear one does with its two,
            // but it is listed once.
            for (EntData* e : out.conflicting) held = held || e == owner;
            if (owner != nullptr && !held) out.conflicting.push_back(owner);
        }
        return out;
    }
    for (Geometry& g : m->geometry) m->writeBack(g);
    return out;
}
