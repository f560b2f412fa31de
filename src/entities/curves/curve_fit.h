// Curve fitting that takes curve entities: the join of two curves that meet
// end to start. Only what the chain code needs so far; the fitting module
// of the math routines completes it.
#pragma once

class CurveClass;

// One new curve running through `first` and then `second` (which must meet
// within tol); the inputs stay. 1 done, 0 failed.
short CRVFit_Join(CurveClass* first, CurveClass* second, double tol, CurveClass** joined, short mode);
