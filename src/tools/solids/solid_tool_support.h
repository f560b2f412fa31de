// Small steps the skin, stitch, warp and assembly tools share: a numbered
// text, the tool's instruction, the Option-key hook and its state, and
// deselecting everything.
#pragma once

#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "input/selection.h"
#include "ui/dialog.h"

namespace soltools {

inline std::string text(unsigned n) { return ISTR_Text(n); }
inline void prompt(unsigned n) { DLGC_PromptMessage(kPromptInstruction, 0, text(n).c_str()); }

// The Option key's state word as the event pump keeps it: 0 up, -1 just
// released, else the time it went down.
inline long optionState() { return globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0; }
inline void setOptionHook(short (*hook)(short))
{
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(hook);
}

inline void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

} // namespace soltools
