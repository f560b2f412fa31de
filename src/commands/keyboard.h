// The keyboard shortcut store: the table of every command a key can run.
// So far only the question the palettes ask of it.
#pragma once

// The key of the entry for (menu id, item, sub-item) when shortcuts are on:
// 1 with the key written, else 0. Note the argument order: menu id,
// sub-item, item. A palette item is asked for as (palette id, -1, item), an
// item of a sub-palette as (parent id, item, sub-palette id).
short KB_GetChar(short menuId, short subItem, short item, char* key);
