// The hole tools (item 2 of the features palette): simple, counterbored and
// countersunk holes.
#pragma once

// The loop of the hole item, run by the features tool; for now the
// not-implemented prompt.
void SOLIDU_HolesLoop();
