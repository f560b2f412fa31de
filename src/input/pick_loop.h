// The interactive selection loop's entry beyond SelectClass::GetSelect: one
// more pick of a collection that a tool builds pick by pick.
#pragma once

struct SelectStruct;

// One more pick with the request, added to what the table holds (the pick
// clears nothing first, with Shift or without); Return ends it with the
// table as it stands. 1 when the pick added to the table, 0 when Return
// ended it, -1 when the user left it (another tool, Escape) or the table
// is empty.
short ENTSEL_CollectPick(SelectStruct request);
