// The colour drop-downs of the render settings dialogs: a list of colours
// (the colour table's fixed entries 0 to 8 and the colours in use), shown
// by their colour-table names, with a last item that opens the system colour
// picker.
#pragma once

#include <cstdint>

#include "entities/core/pen.h"

class qozList;
class qozDropDownControl;

// One entry of a colour list: the colour and its index in the colour table
// (-1 when the table lacks it). Lists of these are value lists of 8 bytes.
struct _COLORDATAtag {
    RGB8 colour;
    int32_t tableIndex;
};
static_assert(sizeof(_COLORDATAtag) == 8);

// The growth step of a colour list.
inline constexpr long kColourListStep = 20;

// True when the list holds the colour; `index` is then the position of the
// last equal entry.
bool _FindColor(qozList& list, const RGB8& colour, unsigned& index);
// Appends the colour with its colour-table index unless the list holds it.
void _AppendColor(qozList& list, const RGB8& colour);
// Appends colour-table entry `tableIndex` when the table has it.
void _AppendColor(qozList& list, long tableIndex);
// Fills the drop-down with the names of the listed colours and a last item
// that asks for another colour, selects the entry of `colour` (none when
// the list lacks it) and stores its position (or -1) in `*index` when given.
void _LoadColorList(qozList& list, qozDropDownControl* dropDown, RGB8 colour, unsigned* index);
