// The primitive regenerator: brings a primitive's values, axes and (for the
// diagonal block and torus) its height point in line with its definition
// points, then has the kind's kernel builder make its body.
#pragma once

class SolidClass;

// SOLIDU_RegenPrimitive is declared with the other regenerators
// (solid_regen.h). The recomputation of the pyramid, prism and torus, each
// followed by its builder; the builder's result.
short SOLIDU_RegenPyramid(SolidClass* s);
short SOLIDU_RegenPrism(SolidClass* s);
short SOLIDU_RegenTorus(SolidClass* s);

// The radii a diagonal torus (152) gets from its points: the outer radius
// half the shorter side of the base, the tube radius half the height of D2
// (a quarter of the outer radius when that is more than half of it), the
// major radius the outer radius less the tube's. *height receives the
// height of D2 used (half the outer radius when D2 lies in the base plane).
void SOLIDU_TorusBoxRadii(const SolidClass& s, double* major, double* minor, double* height);
