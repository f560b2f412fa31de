// Commands that give the selected entities properties of the current pen.
#pragma once

// Pen fields of ENTLIST_ChangeField.
enum EntPenField : short {
    ENT_FIELD_COLOUR = 0,
    ENT_FIELD_FILL_PATTERN = 1,
    ENT_FIELD_LINE = 2,
    ENT_FIELD_FILL_COLOUR = 3,
    ENT_FIELD_ARROWS = 4,
};

// Switches of the line field: which[0] the line pattern, which[1] the line
// width, which[2] the pattern scale.
inline constexpr short ENT_LINE_SWITCHES = 3;

class EntData;

// Whether the selection commands act on the entity: shown (it passes
// CheckFlags) and selected.
bool ENTLIST_SelectedShown(const EntData* entity);

// Gives the selected shown entities of the document one field of the
// current pen, as one undo command: each is erased, recorded, changed and
// drawn again. Returns the number changed; 0 when nothing is selected.
// Only the line field is served so far; the others change nothing.
short ENTLIST_ChangeField(short field, const short* which);
