// The constraint kit link: the callbacks a dimension system reads the
// sketch through and writes solved positions back with, their registration,
// the dimension system of the sketch being edited and the sketch solve.
#include "sketch/constraint_kit.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/edition.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "kernel/kernel.h"
#include "platform/input.h"
#include "sketch/constraint.h"
#include "sketch/dimension_system.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "sketch/variables.h"

namespace {

// The beep of a node the kit cannot take.
constexpr short kBeepDuration = 7;
// The message of a sketch left unsolved: conflicting constraints, and what
// the solver cannot hold.
constexpr unsigned kConflictString = 6564;
// Serves as a printf format whose one argument is the refused text.
constexpr unsigned kRefusedString = 6565;

// State shared by the whole module. ds is owned here and exists while a sketch is edited with the
// solver available; last is the outcome of the latest solve of whichever sketch; erased stays set
// until someone clears it.
struct KitState {
    std::unique_ptr<dimension_system> ds;
    DCM_SolveOutcome last;
    bool erased = false;
};
KitState& kit()
{
    static KitState s;
    return s;
}

EntData* entityOf(const DCMGEIClass* node) { return node != nullptr ? node->node.entity : nullptr; }

// The solver works in two dimensions and z is dropped, so an entity must already lie in the XY
// plane when it is asked. DCM_SolveSketch sees to that with DCM_ListToXY. A null target is
// skipped.
void put(double out[2], const Pt3D& p)
{
    if (out == nullptr) return;
    out[0] = p.x;
    out[1] = p.y;
}

// Null for a missing node, a node without an entity or another type; the callbacks built on it
// then leave their output untouched or answer 0.
CircleClass* circleOf(const DCMGEIClass* node)
{
    EntData* e = entityOf(node);
    return e != nullptr && e->m_flags.type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(e) : nullptr;
}

EllipseClass* ellipseOf(const DCMGEIClass* node)
{
    EntData* e = entityOf(node);
    return e != nullptr && e->m_flags.type == ENT_ELLIPSE ? dynamic_cast<EllipseClass*>(e) : nullptr;
}

bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == 1; }

struct GeometryCode {
    short type;
    int code;
};
// Several entity types may share one solver code: kernel curves and B-splines are both parametric
// and are evaluated through the parametric callbacks. A type without a row makes DCM_g_identify
// beep and answer 0.
constexpr GeometryCode kGeometryCodes[] = {
    {ENT_POINT, DCM_G_POINT},        {ENT_LINE, DCM_G_LINE},          {ENT_CIRCLE, DCM_G_CIRCLE},
    {ENT_ELLIPSE, DCM_G_ELLIPSE},    {ENT_CONIC, DCM_G_CONIC},        {ENT_ATTRIBUTE, DCM_G_CONIC},
    {ENT_KERNEL_CURVE, DCM_G_PARAMETRIC}, {ENT_BSPLINE, DCM_G_PARAMETRIC},
};

struct DimensionCode {
    short kind;
    int code;
};
// Seven kinds map to DCM_D_PARALLEL, so the solver's code cannot be turned back into a kind. Each
// kind has one row, which makes the order of the rows irrelevant; a new kind needs a row here, or
// DCM_dimension_type beeps and answers 0.
constexpr DimensionCode kDimensionCodes[] = {
    {24, DCM_D_DISTANCE},      {25, DCM_D_ANGLE},          {27, DCM_D_CONCENTRIC},   {26, DCM_D_RADIUS},
    {21, DCM_D_PARALLEL},      {23, DCM_D_PARALLEL},       {28, DCM_D_PARALLEL},     {29, DCM_D_PARALLEL},
    {32, DCM_D_PARALLEL},      {42, DCM_D_PARALLEL},       {43, DCM_D_PARALLEL},     {22, DCM_D_PERPENDICULAR},
    {20, DCM_D_COINCIDENT},    {18, DCM_D_TANGENT},        {30, DCM_D_SYMMETRIC},    {38, DCM_D_EQUAL_RADIUS},
    {39, DCM_D_EQUAL_DISTANCE}, {33, DCM_D_EQUAL_SECOND},  {31, DCM_D_EQUAL_FIRST},  {11, DCM_D_KIND11},
    {41, DCM_D_KIND41},        {34, DCM_D_NORMAL},
};

// The constraint kind a driving dimension stands for: a distance, an
// angle or a radius; 0 for a dimension that drives nothing.
short drivingKind(DimenClass* dim)
{
    if (dim == nullptr || (dim->Settings().dimFlags & DIMFLAG_Driving) == 0) return 0;
    const unsigned char k = dim->Kind();
    if (DIMEN_IsLinearKind(k) || k == DIMKIND_Length) return DCM_DIM_DISTANCE;
    if (k == DIMKIND_Angular) return DCM_DIM_ANGLE;
    if (DIMEN_IsRadialKind(k)) return DCM_DIM_RADIUS;
    return 0;
}

// Whether the solver must take the entity's position as given: the sketch's
// axis lines, locked geometry, and geometry under a fixed constraint.
bool givenPosition(EntData* e)
{
    if (e == nullptr) return true;
    if (e == DCMxAxis || e == DCMyAxis || e->m_flags.locked != 0) return true;
    // An axis line is also recognised by its link, so the test holds for axis lines that the two
    // globals do not point to.
    if (LINK_FirstPartnerOfKind(e, LINK_DIR_CHILD, LINK_SKETCH_AXIS) != nullptr) return true;
    qozList fixed;
    DCM_BuildConstraintList(e, DCM_FIXED, fixed, 1, 0);
    return fixed.Count() > 0;
}

}  // namespace

// A refusal takes precedence over conflicts. Otherwise the names follow the message, the first
// after a space and the rest after commas: two constraints A and B end the text with " A, B".
std::string DCM_UnsolvedText(const DCM_SolveOutcome& out)
{
    std::string text;
    if (out.solved != 0) return text;
    if (!out.refused.empty()) {
        // A longer message is cut at 511 characters.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, ISTR_Text(kRefusedString).c_str(), out.refused.c_str());
        text = buffer;
    } else {
        text = ISTR_Text(kConflictString);
        for (size_t i = 0; i < out.conflicting.size(); ++i) {
            // The buffer starts zeroed and one byte larger than the length passed, which keeps
            // room for the terminator.
            char name[256] = {};
            out.conflicting[i]->GetSubName(name, 255, 1);
            text += (i == 0 ? " " : ", ");
            text += name;
        }
    }
    return text;
}

void DCM_ReportUnsolved(const DCM_SolveOutcome& out)
{
    if (out.solved != 0) return;
    SYS_Beep(kBeepDuration);
    PROMPT_Message(kPromptInformation, 0, DCM_UnsolvedText(out).c_str());
}

// The table is read from the system first, so entries not assigned below go back as they came. The
// result is that of the registration; both callers take 1 as success and discard the system
// otherwise.
int DCM_InitFrustrum(dimension_system* ds)
{
    if (ds == nullptr) return 0;
    DCM_FrustumTable t;
    ds->enquire_frustum_functions(&t);
    t.g_identify = &DCM_g_identify;
    t.point_point = &DCM_point_point;
    t.line_point = &DCM_line_point;
    t.line_direction = &DCM_line_direction;
    t.circle_center = &DCM_circle_center;
    t.circle_radius = &DCM_circle_radius;
    t.ellipse_center = &DCM_ellipse_center;
    t.ellipse_direction = &DCM_ellipse_direction;
    t.ellipse_major_radius = &DCM_ellipse_major_radius;
    t.ellipse_minor_radius = &DCM_ellipse_minor_radius;
    t.dimension_type = &DCM_dimension_type;
    t.dimension_value = &DCM_dimension_value;
    t.dimension_point = &DCM_dimension_point;
    t.dimension_point_update = &DCM_dimension_point_update;
    t.directed_distance = &DCM_directed_distance;
    t.pattern_multiplier = &DCM_pattern_multiplier;
    t.transform = &DCM_transform;
    t.set_radius = &DCM_set_radius;
    t.set_major_radius = &DCM_set_major_radius;
    t.set_minor_radius = &DCM_set_minor_radius;
    t.parametric_limits = &DCM_parametric_limits;
    t.parametric_period = &DCM_parametric_period;
    t.parametric_direction = &DCM_parametric_direction;
    t.parametric_evaluator = &DCM_parametric_evaluator;
    t.parametric_regenerate = &DCM_parametric_regenerate;
    t.dimension_parameter = &DCM_dimension_parameter;
    t.dimension_parameter_update = &DCM_dimension_parameter_update;
    t.variable_start_value = &DCM_variable_start_value;
    t.variable_dist_start_sign = &DCM_variable_dist_start_sign;
    t.variable_new_value = &DCM_variable_new_value;
    t.equation_type = &DCM_equation_type;
    t.equation_constant_value = &DCM_equation_constant_value;
    t.equation_coefficient_value = &DCM_equation_coefficient_value;
    t.equation_residual = &DCM_equation_residual;
    t.equation_derivative_value = &DCM_equation_derivative_value;
    t.abort = &DCM_abort;
    t.erased_node = &DCM_erased_node;
    return ds->register_frustum_functions(&t);
}

int DCM_g_identify(DCMGEIClass* node)
{
    EntData* e = entityOf(node);
    if (node == nullptr) return 0;
    // A node without an entity is identified by its own kind, which is looked up among the same
    // entity types.
    const short type = e != nullptr ? static_cast<short>(e->m_flags.type) : static_cast<short>(node->node.kind);
    for (const GeometryCode& g : kGeometryCodes)
        if (g.type == type) return g.code;
    SYS_Beep(kBeepDuration);
    return 0;
}

// Points and lines are answered from the coordinates held in the node, circles and ellipses from
// the entity itself. Node coordinates must therefore keep up with the entity whenever it moves.
void DCM_point_point(double out[2], DCMGEIClass* node)
{
    if (node != nullptr) put(out, node->node.point);
}

void DCM_line_point(double out[2], DCMGEIClass* node)
{
    if (node != nullptr) put(out, node->node.point);
}

void DCM_line_direction(double out[2], DCMGEIClass* node)
{
    if (node != nullptr) put(out, node->node.direction);
}

void DCM_circle_center(double out[2], DCMGEIClass* node)
{
    if (CircleClass* c = circleOf(node)) put(out, c->Center());
}

double DCM_circle_radius(DCMGEIClass* node)
{
    EntData* e = entityOf(node);
    if (auto* c = dynamic_cast<CircleClass*>(e)) return c->Radius();
    return 0.0;
}

void DCM_ellipse_center(double out[2], DCMGEIClass* node)
{
    if (EllipseClass* e = ellipseOf(node)) put(out, e->Center());
}

void DCM_ellipse_direction(double out[2], DCMGEIClass* node)
{
    if (EllipseClass* e = ellipseOf(node)) put(out, e->XAxis());
}

double DCM_ellipse_major_radius(DCMGEIClass* node)
{
    EllipseClass* e = ellipseOf(node);
    return e != nullptr ? e->MajorRadius() : 0.0;
}

double DCM_ellipse_minor_radius(DCMGEIClass* node)
{
    EllipseClass* e = ellipseOf(node);
    return e != nullptr ? e->MinorRadius() : 0.0;
}

int DCM_dimension_type(DCMGEIClass* dim)
{
    if (dim != nullptr)
        for (const DimensionCode& d : kDimensionCodes)
            if (d.kind == static_cast<short>(dim->node.kind)) return d.code;
    SYS_Beep(kBeepDuration);
    return 0;
}

double DCM_dimension_value(DCMGEIClass* dim) { return dim != nullptr ? dim->node.value : 0.0; }

int DCM_dimension_point(double*, DCMGEIClass*, DCMGEIClass*) { return 0; }

void DCM_dimension_point_update(double*, DCMGEIClass*, DCMGEIClass*) {}

// Without one of the two type codes the answer is 0 and out keeps its content; with one, the
// direction is read from the node's point.
int DCM_directed_distance(DCMGEIClass* dim, double out[2])
{
    if (dim == nullptr || (dim->node.typeCode != 77 && dim->node.typeCode != 78)) return 0;
    put(out, dim->node.point);
    return 1;
}

int DCM_pattern_multiplier(DCMGEIClass*) { return 0; }

// The solver's way of writing a solved position back: it hands over a rigid or general plane
// motion as two rows of three, the last column being the shift.
void DCM_transform(double m[2][3], DCMGEIClass* node)
{
    if (m == nullptr || node == nullptr) return;
    // Row vectors: a point maps to p · M, so the kit's rows become columns.
    Matrix4 t;
    // For a quarter turn with a shift of 5 in x, the rows are (0, -1, 5) and (1, 0, 0). They
    // become t.m[1][0] = -1, t.m[0][1] = 1 and t.m[3][0] = 5, and the point (1, 0) goes to (5, 1).
    t.m[0][0] = m[0][0];
    t.m[1][0] = m[0][1];
    t.m[0][1] = m[1][0];
    t.m[1][1] = m[1][1];
    t.m[2][2] = 1.0;
    t.m[3][0] = m[0][2];
    t.m[3][1] = m[1][2];
    t.Type(MAT_TYPE_GENERAL);
    // The entity moves first, then what depends on its node follows by the same matrix. A node
    // without an entity has nothing but its own point to move.
    if (EntData* e = node->node.entity) {
        e->Modify(2, t, nullptr);
        node->UpdateDependents(t);
    } else {
        node->node.point = node->node.point * t;
    }
}

void DCM_set_radius(double r, DCMGEIClass* node)
{
    if (CircleClass* c = circleOf(node)) {
        c->ModifyRadius(r);
        c->Regen();
    }
}

void DCM_set_major_radius(double r, DCMGEIClass* node)
{
    if (EllipseClass* e = ellipseOf(node)) e->MajorRadius(r);
}

void DCM_set_minor_radius(double r, DCMGEIClass* node)
{
    if (EllipseClass* e = ellipseOf(node)) e->MinorRadius(r);
}

int DCM_parametric_limits(double* a, double* b, DCMGEIClass* node)
{
    if (isCurve(entityOf(node))) {
        if (a != nullptr) *a = 1.0;
        if (b != nullptr) *b = 0.0;
    }
    return 1;
}

double DCM_parametric_period(DCMGEIClass*) { return 1.0; }

// Gives the direction of the chord from parameter 0 to parameter 1, not a tangent: ends at (0, 0)
// and (3, 4) give (0.6, 0.8).
void DCM_parametric_direction(double out[2], DCMGEIClass* node)
{
    EntData* e = entityOf(node);
    if (!isCurve(e)) return;
    Pt3D a, b;
    e->CalcOnePoint(0, 0.0, &a, nullptr);
    e->CalcOnePoint(0, 1.0, &b, nullptr);
    Pt3D d = b - a;
    d.normalize();
    put(out, d);
}

// Point and derivatives may be asked for separately, since put passes over a null output.
void DCM_parametric_evaluator(double p[2], double d1[2], double d2[2], DCMGEIClass* node, double t)
{
    EntData* e = entityOf(node);
    if (!isCurve(e)) return;
    Pt3D point, first, second;
    if (GEI_EvalDerivatives(e, t, &point, &first, &second) == 0) {
        // No kernel edge for it: the point from the curve itself.
        e->CalcOnePoint(0, t, &point, nullptr);
    }
    put(p, point);
    put(d1, first);
    put(d2, second);
}

void DCM_parametric_regenerate(DCMGEIClass*) { SYS_Beep(kBeepDuration); }

// For tangent, coincident and normal constraints the solver needs the place on the given curve
// where the constraint acts; other kinds answer the node's value.
double DCM_dimension_parameter(DCMGEIClass* dim, DCMGEIClass* node)
{
    if (dim == nullptr) return 0.0;
    const short kind = static_cast<short>(dim->node.kind);
    if (kind != DCM_TANGENT && kind != DCM_COINCIDENT && kind != DCM_NORMAL) return dim->node.value;
    auto* c = dynamic_cast<DCMClass*>(dim->node.entity);
    EntData* e = entityOf(node);
    if (c == nullptr || e == nullptr) return 0.0;
    EntData* first = nullptr;
    EntData* second = nullptr;
    // Both parents must be found, as the parameters are told apart by parent number; with one
    // parent the answer is 0.0.
    if (!LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &first) || !LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 2, &second))
        return 0.0;
    // Follows the order in which DCM_InsertConstraint linked the parents: param1 is a place on the
    // first, param2 one on the second. An entity that is neither gets 0.0.
    if (second == e) return c->param2;
    if (first == e) return c->param1;
    return 0.0;
}

void DCM_dimension_parameter_update(double t, DCMGEIClass* dim, DCMGEIClass* node) { DCMUpdateParameter(dim, node, t); }

double DCM_variable_start_value(VarEquation* var) { return var != nullptr ? var->value : 0.0; }

int DCM_variable_dist_start_sign(VarEquation*) { return 0; }

// Writes the field that DCM_variable_start_value reads, so one solve's result is the next one's
// starting value.
void DCM_variable_new_value(double x, VarEquation* var)
{
    if (var != nullptr) var->value = x;
}

int DCM_equation_type(VarEquation* eq)
{
    return eq != nullptr && (eq->equType == 4 || eq->equType == 5) ? 1 : 0;
}

double DCM_equation_constant_value(VarEquation* eq) { return eq != nullptr ? eq->value : 0.0; }

double DCM_equation_coefficient_value(VarEquation*, VarEquation*, double* c) { return c != nullptr ? *c : 0.0; }

// The residual travels through out; the return value is 0 whether or not anything was written.
int DCM_equation_residual(VarEquation* eq, double* out)
{
    if (eq != nullptr && out != nullptr) *out = eq->Residual();
    return 0;
}

// Turns the answer round: a non-zero result from Derivative becomes 0, while a zero result or a
// missing equation or variable becomes 1.
int DCM_equation_derivative_value(VarEquation* eq, VarEquation* var, double*, double* out)
{
    if (eq != nullptr && var != nullptr) return eq->Derivative(var, out) != 0 ? 0 : 1;
    return 1;
}

int DCM_abort() { return 0; }

// Remembers that some node was erased, not which one; DCM_ErasedNodeSeen asks for it afterwards.
void DCM_erased_node(int, void*, void*) { kit().erased = true; }

bool DCM_ErasedNodeSeen(bool clear)
{
    // Read before the clearing, so a caller that clears the flag still learns what it was.
    const bool seen = kit().erased;
    if (clear) kit().erased = false;
    return seen;
}

void DCM_spline_changed(DCMGEIClass* node)
{
    if (node != nullptr) node->UpdateSpline(node->node.entity);
}

int DCM_parametric_n_discons(DCMGEIClass*) { return 0; }

void DCM_parametric_discon_data(DCMGEIClass*) {}

short DCM_NonLinearResidual(long, short, qozList&, dimension_system*, double&) { return 0; }
short DCM_ParseEquation(long, char*, qozList&, double&) { return 0; }
short DCM_ParseCondition(char const*, char*, char*, char*) { return 0; }
short DCM_OperatorType(char*, char*) { return 0; }
void DCM_GetConditionStrs(char*, char*, char*, short*) {}
void DCM_UpdateUnitEquations() {}

dimension_system* DCM_GetDS() { return kit().ds.get(); }

// The previous system goes first, so a null sketch or an edition without the solver ends with
// none. The new one is kept only after its callbacks are registered; until then DCM_GetDS answers
// null.
void DCM_BeginSketchSystem(EntData* sketch)
{
    kit().ds.reset();
    if (sketch == nullptr || rtiMgr.HasDCM() == 0) return;
    auto ds = std::make_unique<dimension_system>(sketch);
    if (DCM_InitFrustrum(ds.get()) == 1) kit().ds = std::move(ds);
}

void DCM_EndSketchSystem() { kit().ds.reset(); }

// Loads the geometry that constraints and driving dimensions refer to, lets the system solve it in
// the XY plane and brings the sketch back. Each way out stores the outcome for DCM_LastSolve. An
// entity that is no sketch, or a sketch with nothing to satisfy, gets the default outcome.
DCM_SolveOutcome DCM_SolveSketch(EntData* s)
{
    DCM_SolveOutcome out;
    if (!sketch::isSketch(s)) return kit().last = out;
    std::unique_ptr<dimension_system> own;
    // The kept system serves just the sketch it was made for; another sketch gets a temporary one,
    // which own frees on return.
    dimension_system* ds = kit().ds != nullptr && kit().ds->sketch() == s ? kit().ds.get() : nullptr;
    if (ds == nullptr) {
        own = std::make_unique<dimension_system>(s);
        if (DCM_InitFrustrum(own.get()) != 1) {
            out.solved = 0;
            return kit().last = out;
        }
        ds = own.get();
    }
    ds->clear();
    // Has to precede the building of the list, so that curves adopted now take part in this solve.
    if (sketchData.active != 0 && s == sketchData.sketchEnt) SKETCH_AdoptDrawnCurves(s, sketchData.profileLayer);
    qozList list;
    DCM_DefaultSketchList(s, &list, 1);
    // Called for the parents of constraints and dimensions, so a curve that nothing refers to
    // never enters the system. A missing or deleted curve gives null.
    auto geometry = [&](EntData* parent, long edgeId) -> DCMGEIClass* {
        EntData* e = DCM_GetCurveEdge(parent, edgeId);
        if (e == nullptr || e->m_flags.deleted != 0) return nullptr;
        DCMGEIClass* node = DCM_GetDCMClass(e);
        // Geometry outside the sketch's list is held in place as well: the sketch may be fitted to
        // it but must not move it.
        ds->add_geometry(node, givenPosition(e) || !list.Find(e));
        return node;
    };
    qozList constraints;
    for (long i = 0; i < list.Count(); ++i)
        DCM_BuildConstraintList(static_cast<EntData*>(list.Data(i)), DCM_AnyKind, constraints, 1, 0);
    for (long i = 0; i < constraints.Count(); ++i) {
        auto* c = static_cast<DCMClass*>(constraints.Data(i));
        EntData* p1 = nullptr;
        EntData* p2 = nullptr;
        LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &p1);
        LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 2, &p2);
        DCMGEIClass* g1 = p1 != nullptr ? geometry(p1, c->edgeId1) : nullptr;
        DCMGEIClass* g2 = p2 != nullptr ? geometry(p2, c->edgeId2) : nullptr;
        // If the first parent yields no geometry, the second takes its place and the constraint
        // acts on that one alone; with neither it is left out.
        if (g1 == nullptr) std::swap(g1, g2);
        if (g1 == nullptr) continue;
        DCMGEIClass* node = DCM_GetDCMClass(c);
        // Kind and value are copied afresh for each solve because DCM_dimension_type and
        // DCM_dimension_value answer from the node, not from the constraint.
        node->node.kind = static_cast<unsigned short>(c->kind);
        node->node.value = c->value;
        ds->add_dimension(node, g1, g2);
    }
    std::vector<EntData*> dims;
    DCM_GetDimensions(s, &list, dims);
    for (EntData* d : dims) {
        auto* dim = dynamic_cast<DimenClass*>(d);
        const short kind = drivingKind(dim);
        if (kind == 0) continue;
        EntData* a = nullptr;
        EntData* b = nullptr;
        dim->GetDimParents(&a, &b);
        DCMGEIClass* g1 = a != nullptr ? geometry(a, dim->parentId1) : nullptr;
        DCMGEIClass* g2 = b != nullptr ? geometry(b, dim->parentId2) : nullptr;
        // Here the second parent does not step in for the first: a dimension without its first
        // geometry is left out, while one without a second is added with null.
        if (g1 == nullptr) continue;
        DCMGEIClass* node = DCM_GetDCMClass(dim);
        node->node.kind = static_cast<unsigned short>(kind);
        node->node.value = DIMEN_GetDimensionValue(dim, nullptr, 1);
        ds->add_dimension(node, g1, g2);
    }
    // Leaves before the sketch is turned into the XY plane, so there is nothing to turn back.
    if (ds->dimension_count() == 0) return kit().last = out;
    Matrix4 toPlane;
    auto* solid = sketch::asSketch(s);
    // From here to DCM_XYToList the curves lie in the XY plane; a return in between would leave
    // the sketch there.
    DCM_ListToXY(solid, &list, toPlane);
    out = ds->evaluate();
    // Runs after a failed solve too, since the list was turned in either case.
    DCM_XYToList(solid, &list);
    ds->clear();
    // The dimensions on the moved geometry take its new points at once, so
    // that their lines are drawn at the new corners, not where they were.
    if (out.solved != 0)
        for (EntData* d : dims)
            if (d != nullptr && d->m_flags.deleted == 0) d->Regen();
    return kit().last = out;
}

// Refers to the stored outcome, which the next solve overwrites; copy it to keep it.
const DCM_SolveOutcome& DCM_LastSolve() { return kit().last; }

// The argument is not used. Answers 1 when no sketch is being edited or no system exists, so
// having nothing to solve counts as success; otherwise a failure is reported to the user before it
// is returned.
short DCM_ResolveUIO(short)
{
    EntData* s = DCM_GetSketchEntity();
    if (s == nullptr || kit().ds == nullptr) return 1;
    const DCM_SolveOutcome out = DCM_SolveSketch(s);
    DCM_ReportUnsolved(out);
    return out.solved;
}
