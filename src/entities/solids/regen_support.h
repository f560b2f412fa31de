// What the regenerators of profiles, features and the other kinds share:
// their parents by link kind, the curves of a sketch, text profiles made
// temporary surfaces, and the one alert a failing regeneration shows.
#pragma once

#include <functional>
#include <vector>

class EntData;
class SolidClass;
class qozList;

// The partners of the entity's parent links of the kind, from the
// `from`-th record on, in link order; records without a partner are passed
// over.
std::vector<EntData*> SOLIDREGEN_Parents(const EntData* entity, short kind, long from = 1);
// Parent n (from 1) of the kind, or null.
EntData* SOLIDREGEN_Parent(const SolidClass* solid, short kind, long n);
// Whether the entity is a sketch (a solid of sub-type 237).
bool SOLIDREGEN_IsSketch(const EntData* e);
// The curves of a sketch, appended to `out` (through the sketches' reader).
void SOLIDREGEN_SketchCurves(EntData* sketch, qozList& out);
// Shows the strings entry as the regeneration's alert.
void SOLIDREGEN_Alert(unsigned entry);
// Runs `operation` with a temporary surface whose faces are the outlines of
// the text, then deletes the outline curves and the surface: the
// operation's result, or 0 (nothing run, nothing left) when the text has no
// outline or its outlines make no face.
short SOLIDREGEN_WithTextProfile(EntData* text, const std::function<short(EntData* surface)>& operation);
