// The fillet tool (item 0 of the features palette).
#pragma once

// Loops until a new tool is chosen; for now the not-implemented prompt.
void SolidFilletUIO();
