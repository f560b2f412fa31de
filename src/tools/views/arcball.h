// The arcball: turns the current view by dragging in the drawing window on
// an invisible ball centred on the drawing (90 % of the view's width
// across). It runs inside other tools (started by the input pump's rotation
// gesture) and gives back, when it ends, the hooks and the snapping of the
// tool it interrupted. While it runs, the QuickBar takes rotation angles
// about the model axes.
#pragma once

// Mode 2: one drag (the pump's gesture and the view palette's loop);
// any other mode: drags until another tool is chosen.
void ARCBALL_uio(short mode);

// The QuickBar's callback: turns curview about the world X, Y and Z axes
// through its reference point by the three angles in degrees, in that order.
void QBArcBall(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short flag);

// The menu-command hook while the arcball runs: the dynamic view made
// current and the window extents updated around the command.
short UpdateExtentsView(short menu, short item, short after);
