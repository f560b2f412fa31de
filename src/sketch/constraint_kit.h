// The link between sketches and the constraint solver: the callbacks
// through which a dimension system reads the sketch's geometry, constraints
// and variables and writes solved positions back, their registration, the
// dimension system of the sketch being edited, and the solve that sketch
// edits and equation changes ask for.
#pragma once

#include <string>
#include <vector>

#include "base/qoz_list.h"

class EntData;
class DCMGEIClass;
class VarEquation;
class dimension_system;

// The callbacks a dimension system calls, in the order they are registered.
struct DCM_FrustumTable {
    int (*g_identify)(DCMGEIClass* node) = nullptr;
    void (*point_point)(double out[2], DCMGEIClass* node) = nullptr;
    void (*line_point)(double out[2], DCMGEIClass* node) = nullptr;
    void (*line_direction)(double out[2], DCMGEIClass* node) = nullptr;
    void (*circle_center)(double out[2], DCMGEIClass* node) = nullptr;
    double (*circle_radius)(DCMGEIClass* node) = nullptr;
    void (*ellipse_center)(double out[2], DCMGEIClass* node) = nullptr;
    void (*ellipse_direction)(double out[2], DCMGEIClass* node) = nullptr;
    double (*ellipse_major_radius)(DCMGEIClass* node) = nullptr;
    double (*ellipse_minor_radius)(DCMGEIClass* node) = nullptr;
    int (*dimension_type)(DCMGEIClass* dim) = nullptr;
    double (*dimension_value)(DCMGEIClass* dim) = nullptr;
    int (*dimension_point)(double out[2], DCMGEIClass* dim, DCMGEIClass* node) = nullptr;
    void (*dimension_point_update)(double out[2], DCMGEIClass* dim, DCMGEIClass* node) = nullptr;
    int (*directed_distance)(DCMGEIClass* dim, double out[2]) = nullptr;
    int (*pattern_multiplier)(DCMGEIClass* dim) = nullptr;
    void (*transform)(double m[2][3], DCMGEIClass* node) = nullptr;
    void (*set_radius)(double r, DCMGEIClass* node) = nullptr;
    void (*set_major_radius)(double r, DCMGEIClass* node) = nullptr;
    void (*set_minor_radius)(double r, DCMGEIClass* node) = nullptr;
    int (*parametric_limits)(double* a, double* b, DCMGEIClass* node) = nullptr;
    double (*parametric_period)(DCMGEIClass* node) = nullptr;
    void (*parametric_direction)(double out[2], DCMGEIClass* node) = nullptr;
    void (*parametric_evaluator)(double p[2], double d1[2], double d2[2], DCMGEIClass* node, double t) = nullptr;
    void (*parametric_regenerate)(DCMGEIClass* node) = nullptr;
    double (*dimension_parameter)(DCMGEIClass* dim, DCMGEIClass* node) = nullptr;
    void (*dimension_parameter_update)(double t, DCMGEIClass* dim, DCMGEIClass* node) = nullptr;
    double (*variable_start_value)(VarEquation* var) = nullptr;
    int (*variable_dist_start_sign)(VarEquation* var) = nullptr;
    void (*variable_new_value)(double x, VarEquation* var) = nullptr;
    int (*equation_type)(VarEquation* eq) = nullptr;
    double (*equation_constant_value)(VarEquation* eq) = nullptr;
    double (*equation_coefficient_value)(VarEquation* eq, VarEquation* var, double* c) = nullptr;
    int (*equation_residual)(VarEquation* eq, double* out) = nullptr;
    int (*equation_derivative_value)(VarEquation* eq, VarEquation* var, double* x, double* out) = nullptr;
    int (*abort)() = nullptr;
    void (*erased_node)(int type, void* a, void* b) = nullptr;
};
inline constexpr int DCM_FrustumEntries = 37;

// Kit geometry codes.
enum : int { DCM_G_POINT = 0, DCM_G_LINE = 1, DCM_G_CIRCLE = 2, DCM_G_ELLIPSE = 3, DCM_G_CONIC = 4, DCM_G_PARAMETRIC = 5 };
// Kit dimension codes.
enum : int {
    DCM_D_DISTANCE = 0,
    DCM_D_ANGLE = 1,
    DCM_D_CONCENTRIC = 2,
    DCM_D_RADIUS = 3,
    DCM_D_PARALLEL = 4,
    DCM_D_PERPENDICULAR = 5,
    DCM_D_COINCIDENT = 6,
    DCM_D_TANGENT = 7,
    DCM_D_SYMMETRIC = 9,
    DCM_D_EQUAL_RADIUS = 10,
    DCM_D_EQUAL_DISTANCE = 11,
    DCM_D_EQUAL_SECOND = 12,
    DCM_D_EQUAL_FIRST = 13,
    DCM_D_KIND11 = 14,
    DCM_D_KIND41 = 15,
    DCM_D_NORMAL = 18,
};
// The constraint kinds of driving dimensions: distance, angle and radius.
enum : short { DCM_DIM_DISTANCE = 24, DCM_DIM_ANGLE = 25, DCM_DIM_RADIUS = 26 };

// Fills the dimension system's callback table and registers it; what the
// registration answers (1 registered).
int DCM_InitFrustrum(dimension_system* ds);

int DCM_g_identify(DCMGEIClass* node);
void DCM_point_point(double out[2], DCMGEIClass* node);
void DCM_line_point(double out[2], DCMGEIClass* node);
void DCM_line_direction(double out[2], DCMGEIClass* node);
void DCM_circle_center(double out[2], DCMGEIClass* node);
double DCM_circle_radius(DCMGEIClass* node);
void DCM_ellipse_center(double out[2], DCMGEIClass* node);
void DCM_ellipse_direction(double out[2], DCMGEIClass* node);
double DCM_ellipse_major_radius(DCMGEIClass* node);
double DCM_ellipse_minor_radius(DCMGEIClass* node);
int DCM_dimension_type(DCMGEIClass* dim);
double DCM_dimension_value(DCMGEIClass* dim);
int DCM_dimension_point(double out[2], DCMGEIClass* dim, DCMGEIClass* node);
void DCM_dimension_point_update(double out[2], DCMGEIClass* dim, DCMGEIClass* node);
int DCM_directed_distance(DCMGEIClass* dim, double out[2]);
int DCM_pattern_multiplier(DCMGEIClass* dim);
// Moves the node's geometry by the 2 × 3 matrix (x' = m0 · (x, y, 1),
// y' = m1 · (x, y, 1)); its dependants follow.
void DCM_transform(double m[2][3], DCMGEIClass* node);
void DCM_set_radius(double r, DCMGEIClass* node);
void DCM_set_major_radius(double r, DCMGEIClass* node);
void DCM_set_minor_radius(double r, DCMGEIClass* node);
int DCM_parametric_limits(double* a, double* b, DCMGEIClass* node);
double DCM_parametric_period(DCMGEIClass* node);
void DCM_parametric_direction(double out[2], DCMGEIClass* node);
void DCM_parametric_evaluator(double p[2], double d1[2], double d2[2], DCMGEIClass* node, double t);
void DCM_parametric_regenerate(DCMGEIClass* node);
double DCM_dimension_parameter(DCMGEIClass* dim, DCMGEIClass* node);
void DCM_dimension_parameter_update(double t, DCMGEIClass* dim, DCMGEIClass* node);
double DCM_variable_start_value(VarEquation* var);
int DCM_variable_dist_start_sign(VarEquation* var);
void DCM_variable_new_value(double x, VarEquation* var);
int DCM_equation_type(VarEquation* eq);
double DCM_equation_constant_value(VarEquation* eq);
double DCM_equation_coefficient_value(VarEquation* eq, VarEquation* var, double* c);
int DCM_equation_residual(VarEquation* eq, double* out);
int DCM_equation_derivative_value(VarEquation* eq, VarEquation* var, double* x, double* out);
int DCM_abort();
void DCM_erased_node(int type, void* a, void* b);
// Whether DCM_erased_node was called since the flag was last cleared.
bool DCM_ErasedNodeSeen(bool clear);

// Defined for the kit, not registered.
void DCM_spline_changed(DCMGEIClass* node);
int DCM_parametric_n_discons(DCMGEIClass* node);
void DCM_parametric_discon_data(DCMGEIClass* node);

// The equation-parsing entry points of a solver that solves equations
// itself: none here, each answers 0 and leaves its outputs alone.
short DCM_NonLinearResidual(long key, short index, qozList& terms, dimension_system* ds, double& residual);
short DCM_ParseEquation(long key, char* text, qozList& terms, double& constant);
short DCM_ParseCondition(char const* text, char* left, char* op, char* right);
short DCM_OperatorType(char* text, char* op);
void DCM_GetConditionStrs(char*, char*, char*, short*);
void DCM_UpdateUnitEquations();

// The outcome of solving a sketch.
struct DCM_SolveOutcome {
    // 1 solved (or nothing to solve), 0 refused or not solvable.
    short solved = 1;
    // The constraints and dimensions the solver names as conflicting.
    std::vector<EntData*> conflicting;
    // What the solver cannot express, by name (empty when all could be).
    std::string refused;
};

// The dimension system of the sketch being edited: made when a sketch
// becomes current in an edition with constraints, gone when it is left.
dimension_system* DCM_GetDS();
void DCM_BeginSketchSystem(EntData* sketch);
void DCM_EndSketchSystem();
// Solves the sketch's constraints and driving dimensions. The geometry
// moves only when the solver succeeds; otherwise it stays as it was and the
// outcome names the conflicting constraints.
DCM_SolveOutcome DCM_SolveSketch(EntData* sketch);
// The last outcome of a solve (tests, the report).
const DCM_SolveOutcome& DCM_LastSolve();
// What the user is told of an unsolved sketch: which constraints conflict,
// or what the solver cannot hold (empty for a solved outcome).
std::string DCM_UnsolvedText(const DCM_SolveOutcome& outcome);
// Tells it on the prompt line, with a beep.
void DCM_ReportUnsolved(const DCM_SolveOutcome& outcome);
// Solves the current sketch; a failure is reported to the user. 1 solved.
short DCM_ResolveUIO(short mode);
