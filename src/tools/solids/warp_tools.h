// The bend and twist tools (items 5 and 6 of the features palette).
#pragma once

// Each loops until a new tool is chosen; for now the not-implemented prompt.
void BendUIO();
void SOLID_TwistUIO();
