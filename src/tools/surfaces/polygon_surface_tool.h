// The polygon surface tool: fitted surfaces through two rails and conic
// sections, or swept along a spine between two edge curves with conic
// cross sections controlled by a rho value, an apex or shoulder curve, or
// tangency to neighbouring surfaces. The tool collects the picks, makes the
// rho curve and the surface with its parents in the order its regeneration
// reads them; the rho curve enters the document with the surface, in its
// undo command, and goes with it when the surface cannot be built.
#pragma once

class CurveClass;
class EntData;
struct SelectStruct;

// The method of the prompt line's drop-down (items 1 to 7), kept while the
// program runs; 1.0 at start-up.
extern double PolySurfMethod;

// The tool loop; `item` is not used.
void POLYSURF_uio(unsigned char item);
void poly_section();
void poly_rho();
void poly_flat();
void poly_edge_tangent();
void poly_surface_tangent();
// Three picks (instructions 1422, 1423, 1421); true when the first two
// differ and the third is present.
bool GetEdgeCurves(SelectStruct settings, EntData** first, EntData** second, EntData** third);
// The rho curve: a straight two-point B-spline at height rho x 100 over
// the spine's x range (its first two definition points when the spine
// starts along X, else 0 to 10); outside the document. Null when it cannot
// be made.
CurveClass* MakeDefaultRho(CurveClass* spine, double rho);
