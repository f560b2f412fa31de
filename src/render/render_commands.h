// The render commands of the Render menu.
#pragma once

// Rebuilds the sketch style submenu from the style files of the sketch
// folder. The menu is not built yet: nothing to rebuild.
inline void REN2_UpdateSketchMenu() {}
