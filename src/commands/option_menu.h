// The option drop-down menus of the prompt line's drop-down slots, built on
// demand by menu id.
#pragma once

// Builds the option menu of |id|. With `value`: a positive id shows it at the
// screen point (x, y) and stores the chosen item's value (0 when dismissed);
// zero or a negative id shows nothing and keeps *value. `text` then receives
// the label of the item at position *value (at most textLength - 1
// characters, "" when there is none).
void POPUPMENU_Popup(int id, short x, short y, unsigned int* value, char* text, unsigned int textLength);
