// What the fillet and chamfer tools share: their pick settings, the tangent
// chain shown after a pick, the faces of an edge, the new blend's commit,
// the typed values they accept, and the tools' remembered choices read
// back within their ranges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "entities/core/select_records.h"

class BlendSolidClass;
class EntData;
class SolidClass;

// The fixed-width switch the fillet and chamfer tools clear when they start.
extern int16_t gFixedWidth;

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
// A curve pick added to the selection (what was picked before stays):
// exactly one curve, or one more when `shiftAdds`.
SelectStruct curvePick(bool shiftAdds);
// Shows the instruction and waits for the pick: true with at least one
// record and no other tool or option chosen.
bool pickWith(SelectStruct& request, unsigned instruction);
// pickWith for a method whose held blend can be flipped: while the QuickBar
// holds a blend, the Option key flips its edges and the flip instruction
// shows in place of the plain one.
bool pickWithFlip(SelectStruct& request, unsigned plain, unsigned flip);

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
// A new blend on the picked solid; null, with everything deselected, when
// nothing was picked or memory ran out (the pick is given up).
BlendSolidClass* newBlendFor(SolidClass* solid);
void discard(BlendSolidClass* blend);

// A method's start: the Command key's state cleared and the Option key's
// hook installed. Its end: the QuickBar emptied, everything deselected
// (with `deselect`), the hook removed.
void setOptionHook(short (*hook)(short));
void endMethod(bool deselect = true);
// The fixed-width method both tools share: the blend options on the Option
// key, the QuickBar's fixed width, then pick after pick of edges or faces
// (shown with `instruction`) until another tool or option is chosen, each
// pick handed to `apply`; the method ends there.
void fixedWidthPicks(unsigned instruction, const std::function<void()>& apply);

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

// The method choice of the fillet or the chamfer tool: the two group
// buttons and the pop-up of the group's methods, and the remembered
// choices they show (the group, each group's method, and the combination
// group x 256 + method).
struct MethodPrompt {
    short pictures[2];
    std::string help[2];
    unsigned char menus[2];
    std::string menuHelp[2];
    short methods[2]; // how many each group has
};
struct MethodChoice {
    uint8_t& group;
    int16_t& constant;
    int16_t& variable;
    uint16_t& combined;
};
// One group of the prompt line: its button's picture, its help text, its
// methods' pop-up menu, that menu's help text and how many methods it has.
struct MethodGroup {
    short picture;
    unsigned help;
    unsigned char menu;
    unsigned menuHelp;
    short methods;
};
// The prompt of the constant and the variable group, their texts read now.
MethodPrompt methodPrompt(const MethodGroup& constant, const MethodGroup& variable);
// Binds the four remembered choices to their keys in the last tool options.
void bindMethodChoice(MethodChoice choice, const char* groupKey, const char* constantKey, const char* variableKey,
                      const char* combinedKey);
// Reads the remembered choices within their ranges, sets the combination
// and shows the prompt line.
void showMethodPrompts(const MethodPrompt& prompt, MethodChoice choice);
// The tool's loop: the options at their start, then the chosen method run
// again and again, the choice read back from the prompt line after each,
// until another tool is chosen; at the end the prompt line's options and
// the Option key's hook are removed.
void runBlendTool(const MethodPrompt& prompt, MethodChoice choice, void (*showPrompts)(), void (*runMethod)());
// The held blend of a typed edit: the file's QuickBar target when it is
// live, else the bar's own object.
SolidClass* heldBlend();

} // namespace blendtools
