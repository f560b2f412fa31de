// Trimmed surfaces through IGES: a NURBS surface and its trimming loops
// (parameter-space and model-space curves) written as one IGES 5.x file
// (entities 128, 126, 102, 142 and 144 in the fixed 80-column form) and
// read back through the kernel's IGES reader as one trimmed free-form
// surface. The file is private to the call: created exclusively under a
// unique name in the program's temporary folder and removed after reading.
#pragma once

#include <string>
#include <vector>

struct NurbSurfClass;
class ASurfClass;
class EntData;
class qozList;

// One loop: its curves in connection order.
using IgesCurveChain = std::vector<EntData*>;

// The IGES text of the surface and its loops into `text`: the i-th
// parameter-space chain and the i-th model-space chain are one loop, the
// first the outer boundary. Every entity 142 prefers its parameter-space
// curve when `preferParam` is non-zero, else its model-space curve. False,
// with `text` empty, when the two lists hold different numbers of chains,
// the surface record is not valid, a curve has no B-spline form or a value
// is not finite, or the file would outgrow its seven-digit line numbers.
bool SURFU_IGESTrimmedText(const NurbSurfClass& surface, const std::vector<IgesCurveChain>& paramChains,
                           const std::vector<IgesCurveChain>& modelChains, short preferParam, std::string* text);

// The real as a parameter string: "1.0," and "0.0," for exactly 1 and 0
// (unless it is the entity's last parameter), else "%15.8f" followed by ","
// or ";" at the end; a value too long for 15 columns in exponent form.
std::string IGES_RealString(double value, bool last);

// Writes the surface and its loops (the curve lists are sorted into closed
// chains; either may be null or empty) through a private temporary file and
// reads it back: true with `*result` a new plain free-form surface (sub-kind
// 225, in no list, the caller's) holding the first face read, else false
// with `*result` null (unequal loop counts are refused before anything is
// written). No file of the call is left behind.
bool SURFU_MakeSurface(NurbSurfClass& surface, qozList* paramCurves, qozList* modelCurves, ASurfClass** result,
                       short preferParam);
