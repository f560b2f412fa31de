// Utilities of solids that other folders call: the faceting tolerances of a
// solid's resolution.
#pragma once

class EntData;

// The five faceting tolerances (grid aspect ratio, surface tolerance,
// normal tolerance in degrees, maximum edge length, and a spare 0) and
// whether the entity asks for precise facets; 1. Every resolution gets the
// row of level 2 for now.
short SOLIDU_GetValues(EntData* entity, double* tolerances, short* precise);
