// The view palette (115) and its tools: zoom by box or click, dynamic pan
// and zoom, the arcball, the four render-mode buttons, the environment-map
// and perspective switches; the view-scale field of the QuickBar; the
// window's dynamic view, on which every free rotation acts.
#pragma once

class PopUpClass;
class ViewClass;

// Builds the view palette.
void VIEWUIO_InitMenu();
// Forgets the view palette once the palettes are deleted.
void VIEWUIO_ForgetMenu();
// Runs a palette item (a negative item runs -item and shows it selected).
void VIEWUIO_UIO(short item);
void ViewSelect(PopUpClass* palette, short flag);
void ViewDisplay(PopUpClass* palette);
void UpdateHiliteValues();
void VIEWUIO_UpdatePerspectiveTool();
// 1 toggles perspective and repaints, 3 toggles only, 2 runs the
// perspective distance dialog.
void VIEWUIO_SetPerspective(short how);

// The interactive loops. Kind 10: started by a modifier gesture (no wait for
// the button to come up); kind 5: a pan from a click at (x, y) in window;
// kind 2: from the view commands (Shift keeps the loop going).
void VIEWUIO_Zoom(short kind);
void VIEWUIO_Translate(short kind, short x, short y, short window, char key);
// Kind 1 zooms in, 2 zooms out, by box or click, until Shift is released.
void VIEWUIO_PageZoom(short kind);

// One step of the dynamic zoom: a pointer move right (dx > 0) enlarges the
// view box by 2.5 % of its width and height on each side, left shrinks it.
void VIEWUIO_ZoomStep(ViewClass& view, short dx);
// One page-zoom rectangle (window pixels, ordered): a click or a rectangle
// at most 4 pixels wide or high centres on its top-left corner and scales
// by 2 in or 1/2 out; a larger one becomes the box (in) or pushes the box
// out by it (out).
void VIEWUIO_PageZoomRect(ViewClass& view, bool zoomIn, short left, short top, short right, short bottom,
                          bool isPoint);

// The view-scale field: the current scale / 100; a typed scale must be a
// positive number, anything else reloads the field.
void AddScaleQB();
void QBModifyViewScale(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);
short ZoomExit(short state);
short ZoomOptions(short state);
// Zoom in (0) or out (1) of the running page zoom.
short VIEWUIO_PageZoomDirection();

// The dynamic view of the current document, made current.
ViewClass* VIEW_GetDynamicView();
// Spins the view until the user clicks.
void VIEW_AutoSpin();
