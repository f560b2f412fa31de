// The chamfer tool (item 1 of the features palette).
#pragma once

// Loops until a new tool is chosen; for now the not-implemented prompt.
void SolidChamferUIO();
