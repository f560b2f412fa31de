// What the fillet and chamfer tools share: their pick settings, the tangent
// chain shown after a pick, the faces of an edge, the new blend's commit,
// the typed values they accept, and the tools' remembered choices read
// back within their ranges.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/core/select_records.h"

class BlendSolidClass;
class EntData;
class SolidClass;

namespace blendtools {

// The smallest value a typed radius or length may have (after its sign is
// dropped).
inline constexpr double kTinyValue = 0.000001;
// The title of the tools' alerts.
inline constexpr unsigned kAlertTitle = 1189;

// Pick settings copied from the last ones: the parts (edges, faces,
// vertices), how many records at most, whether Shift adds, solids only (or
// free-form surfaces too).
SelectStruct blendPick(uint32_t parts, short maxCount, bool shiftAdds, bool freeForms = false);
// A curve pick: exactly one curve, or one more when `shiftAdds`.
SelectStruct curvePick(bool shiftAdds);
// Shows the instruction and waits for the pick: true with at least one
// record and no other tool or option chosen.
bool pickWith(SelectStruct& request, unsigned instruction);

// The picked solid (the first record's object), or null.
SolidClass* pickedSolid();
// The first part id of the first record (-1 without one).
long firstPartId();
// The two faces of the solid's edge (0 each when they cannot be found).
void edgeFaces(SolidClass* solid, long edge, long* face1, long* face2);
// With the tangents option on, the tangent chain of the first picked part
// drawn in the selection colour.
void showTangentChain(SolidClass* solid);

// The commit of a new blend on the solid (linked as feature history, then
// the further parents, inserted, rebuilt, one undo command of that name):
// 1 when it was rebuilt. On failure nothing is left in the document, the
// solid is drawn again and, with `deselect`, everything is deselected.
short commitBlend(SolidClass* solid, BlendSolidClass* blend, unsigned undoName, bool copyFont, bool deselect,
                  const std::vector<EntData*>& moreParents = {});
void deselectAll();

// A new blend (null when memory ran out), and one that never reached the
// document.
BlendSolidClass* newBlend();
void discard(BlendSolidClass* blend);

// A method's start: the Command key's state cleared and the Option key's
// hook installed. Its end: the QuickBar emptied, everything deselected
// (with `deselect`), the hook removed.
void setOptionHook(short (*hook)(short));
void endMethod(bool deselect = true);

// The first n fields as absolute values, each at least the tiny value
// (above it with `strictly`): false when any is not.
bool readMagnitudes(char (*texts)[255], int n, double* out, bool strictly);

// A remembered choice read back within its range (the factory value
// outside it).
template <typename T>
T clampChoice(T& stored, long low, long high, T factory)
{
    if (static_cast<long>(stored) < low || static_cast<long>(stored) > high) stored = factory;
    return stored;
}

} // namespace blendtools
