// Installs the free-form surface: its document kind, and its answers in the
// slots through which the lower folders reach surfaces (the kernel bridge's
// makers, upcalls and feature fields, the facet drawing, the analysis
// display, the selection tools, snapping and the entity model). Slots that
// solids share keep whatever answer was there for every other entity, so
// that the two kinds can be installed in either order.
#pragma once

void SURF_InstallHooks();
