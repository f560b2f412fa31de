// The render commands of the Render menu.
#pragma once

// Rebuilds the sketch style submenu from the style files of the sketch
// folder. The menu is not built yet: nothing to rebuild.
inline void REN2_UpdateSketchMenu() {}

// The Render command's render of the document in the current window at a
// render style key (7 to 12 are the interactive ones): the main world takes
// the document's objects afresh and renders them. 1 when the render ran.
short ren2_MenuRender(unsigned key, short, short);
