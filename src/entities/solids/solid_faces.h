// A solid drawn for the passes of a clip plane's cap that count its faces
// in the stencil.
#pragma once

class SolidClass;

// The solid as SolidClass::Draw draws it in `mode`, but without its edge,
// silhouette and iso curves. Each counting pass discards every fragment it
// counts, and the two passes draw the same lines, one adding one on every
// pixel they cross and the other taking it away again (lines are never
// culled), so the count they leave is the same without them: the curves
// are only work there.
void SOLID_DrawFaces(SolidClass* solid, short mode);
