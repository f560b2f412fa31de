// The curve tools' start-up: registers the line, arc and circle palettes'
// builders with the palette start-up.
#pragma once

void CURVETOOLS_InstallHooks();
