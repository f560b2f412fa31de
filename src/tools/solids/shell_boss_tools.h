// The boss and shell tools (items 3 and 4 of the features palette).
#pragma once

// Each loops until a new tool is chosen; for now the not-implemented prompt.
void SolidBossUIO();
void SolidShellUIO();
