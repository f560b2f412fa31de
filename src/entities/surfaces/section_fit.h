// The section fitter of the fitted surface kinds: the section record and
// the rule record its generators read, the kind table that says which
// parents, values, tolerance, generator and mode each fitted sub-kind has,
// the adaptive and fixed refinement, and the end rails that the adaptive
// test measures new sections against. Sections are temporary curves in no
// list, owned by the record until SURFIT_DeleteSections.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class qozList;

// The most sections a record holds (one slot stays free for the insertion).
inline constexpr int SURFIT_MAX_SECTIONS = 200;
inline constexpr int SURFIT_MAX_HELD = 199;

struct SurfRules {
    // The surface's parents in the order the kind reads them.
    EntData* parents[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // The net fit's profiles, first repeated last.
    qozList* profiles = nullptr;
    double value1 = 0, value2 = 0, value3 = 0;
    // The distance tolerance of the section test, also the unit of the
    // parameter nudge of the start, middle and end sections.
    double tolerance = 0;
};

// A new curve (in no list, the caller's) for parameter t in [0, 1], or null
// where the kind has no section at t.
using SectionGenerator = CurveClass* (*)(double t, SurfRules* rules);

struct SectionStruct {
    ASurfClass* surface = nullptr;  // the net fit's surface; the section fit does not read it
    double params[SURFIT_MAX_SECTIONS] = {};
    CurveClass* sections[SURFIT_MAX_SECTIONS] = {};
    CurveClass* startRail = nullptr;  // through the sections' start points, in order
    CurveClass* endRail = nullptr;    // through their end points
    int16_t count = 0;
    SurfRules* rules = nullptr;
    SectionGenerator generator = nullptr;
    int16_t fixedMode = 0;   // 0 adaptive
    int32_t fixedCount = 0;  // equal steps of the fixed mode
    // The start and end point of each section, taken when it is inserted,
    // so that rebuilding the rails evaluates no section (a section without
    // them holds NaN and stops the rebuild).
    Pt3D startPoints[SURFIT_MAX_SECTIONS] = {};
    Pt3D endPoints[SURFIT_MAX_SECTIONS] = {};
};

// One row of the kind table: the sub-kind, the link kind of its parents,
// how many (slots 1 to n, all required), the generator and the fit's mode.
struct SectionKindRow {
    unsigned char kind;
    short linkKind;
    short parentCount;
    SectionGenerator generator;
    int16_t fixedMode;
    int32_t fixedCount;
    // The tolerance: 0 the rule of the polygon kinds (R7 when at least
    // 1e-5, else 0.005); any other value is the tolerance itself.
    double tolerance;
};
// The row of a fitted sub-kind; null for a kind the fitter does not know.
const SectionKindRow* SURFIT_KindRow(short kind);

// Fills the rules and fits the sections of the surface's kind. 0 for a null
// record, a missing parent, a two-rail profile off its rails (after the
// alert) and a user abort; 1 otherwise, also for a kind it does not know
// (no sections then). The rails are gone afterwards; every kept section is
// marked derived.
short SURFIT_Sections(EntData* surface, SectionStruct* s);
// The fit on a filled record: 1 when the adaptive refinement ran to its end.
short SurfFit(SectionStruct* s);
// The shoulder-conic kind's own filler: 0 when a parent is missing, else 1.
short SurfFitPolySHSC(EntData* surface, SectionStruct* s);
// The generator's curve at t, nudged inwards (up from 0, down from 0.5 and
// 1) by a tenth of the tolerance up to 200 times; null when none came.
CurveClass* GetStartEndSection(double t, SectionStruct* s);
// Puts the section in parameter order; a section that finds no place is
// deleted. 1.
short InsertSection(double t, CurveClass* c, SectionStruct* s);
// Tests the generator's section at t against the rails and refines around
// it with step dt when its ends leave them: 1 when it inserted.
short TestSection(double t, double dt, SectionStruct* s);
// The distance from p to its bounded projection onto the rail (1e300 when
// it cannot be projected).
void ProjectTest(CurveClass* rail, Pt3D p, double* d);
// Deletes every section and empties the record. 1.
short SURFIT_DeleteSections(SectionStruct* s);

// Whether the user aborted the running work (error 333 in globals).
bool SURFIT_Aborted();
