// The transform tool: item 12 of the 2D tools palette. It owns the transform
// palette hung below that item and runs the tool chosen in it; what all
// transform tools share (the operand buttons, the selection instruction, copy
// mode while Option is held); and translate, which moves or copies the
// transform queue from one picked point to another or by an offset typed into
// the QuickBar, a typed offset replacing the last translate while that is
// still the last command.
#pragma once

#include <string>

#include "base/math/pt3d.h"

class EVT_DAClass;
class PopUpClass;

// The items of the transform palette.
enum : short {
    XFORM_ItemTranslate = 0,
    XFORM_ItemRotate,
    XFORM_ItemScale,
    XFORM_ItemMirror,
    XFORM_ItemPath,
    XFORM_ItemLinear,
    XFORM_ItemPolar,
    XFORM_ItemSpherical,
    XFORM_ItemCylindrical,
    XFORM_ItemAlign,
    XFORM_ItemCount,
};

// The transform palette (null until XFORM_menu).
extern PopUpClass* xform_popup;
// The align kind chosen on the prompt line (1 to 9), a last tool option.
extern double AlignMethod;

// Builds the transform palette under item 12 of the tools palette.
void XFORM_menu();
// The tool function of item 12: runs the palette's current item until a new
// tool is chosen.
void XFORM_uio();
// Fills gEntTypeMes and gFeatTypeMes from an instruction whose first
// "[OpItemType]" names what is picked; the placeholder's position plus one,
// 0 when it has none.
long _ParseMessageCopyType(const std::string& instruction);
// Shows the instruction and runs one pick (definition points included); true
// when something was picked.
bool _GetEntityToMove(const std::string& instruction);
// The Option-key hook of the transform tools: copy mode while Option is
// held. 2 when a new press switched it on, else 0.
short XFormCopyOptions(short key);
// The translate tool.
void xform_2pts();
// Translates the queue by points[1] - points[0] (as the command named
// `commandName` when given, else inside the caller's); TransformList's result.
short DoTranslate(short copy, const Pt3D points[2], const char* commandName);
// The QuickBar callback of translate: dX, dY, dZ typed; a field that does
// not parse refuses the entry with a beep.
void QBTranslate(char (*fields)[255], const unsigned char* fieldTypes, unsigned char count, short parseOnly);
// The drag callback of translate's point input; returns 1.
short UpdateXLate(EVT_DAClass* input, Pt3D point, short reason);

// The last command of a transform tool that a typed value may replace:
// noted just after the command closed; on top while it is still the last
// command of the same document and undo list, so that nothing run since
// (a menu command, an undo) is taken back in its place.
void XFORM_NoteLastCommand();
bool XFORM_LastCommandOnTop();
void XFORM_ForgetLastCommand();
// Adds the two operand buttons (entities, faces of a solid) at slots 0 and
// 1 of the prompt line being built; the faces button is dimmed until the
// feature patterns come.
void XFORM_AddOperandButtons();
// A stored or clicked operand kind read back: anything but the faces of a
// solid (1) is the entities (0).
void XFORM_SettleOperand();
// The operands of a tool's run: with nothing selected the pick at the
// instruction; with a selection, the selection, or with the face operand
// the feature of its first solid. False when the tool ends here.
bool XFORM_TakeOperands(const std::string& instruction);

// Registers the palette builder and binds the tools' last options.
void XFORM_InstallHooks();
