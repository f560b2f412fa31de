// The render commands of the Render menu and the render of the current
// view behind them, which a view's repaint in a photorender mode reaches
// too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/math/pt3d.h"

class EntData;
class ViewClass;
class qozLwEnvMap;
class qozProgressDlgC;
class qozRenderWorld;
class qozWindowClass;

// The menu's callbacks: each takes its item's two user values.
// Renders the current view into its window in the render mode (-1 the
// current one, 14 the sketch style); askArea asks for an area first.
short REN2_MenuRenToWindowCB(unsigned mode, unsigned askArea);
short REN2_MenuRenToFileCB(unsigned mode, unsigned second);
// Makes the sketch style of submenu item `value` current and renders with it.
short REN2_MenuSketchRenToWindowCB(unsigned value, unsigned askArea);
short REN2_MenuDisplayLastImageCB(unsigned, unsigned);
short REN2_MenuSaveLastImageCB(unsigned, unsigned);
short REN2_MenuUseSunlight(unsigned, unsigned);
short REN2_MenuUseLwEnvMap(unsigned, unsigned);
short REN2_MenuRenderWireframeGeometry(unsigned, unsigned);
short REN2_MenuShowProgressCB(unsigned, unsigned);
// The document's foreground and background shaders, in the render
// service (emulated edition) or the shader editor.
short REN2_MenuEditFgCB(unsigned, unsigned);
short REN2_MenuEditBgCB(unsigned, unsigned);

// Relabels the sketch render item with the current sketch style and lists
// the style files of the sketch folder in the sketch styles submenu.
void REN2_UpdateSketchMenu();
// The names of the style files of the sketch folder (without ".kxs"), over
// all its directories, sorted by name in any letter case.
std::vector<std::string> REN2_SketchStyleNames();

// The render of the current drawing window's view into the window or (toFile)
// into a file, in the render mode (-1 the current one; the material editor's
// scene preview passes the interactive ones, 7 to 12). The field of view of
// the world is as before however it ends. Non-zero when the render ran.
short ren2_MenuRender(unsigned mode, short toFile, short askArea);
// The width over the height of what the current drawing window shows, the
// aspect ratio a render into a file proposes; 1 without a window.
double REN2_CurrentViewAspect();

// The questions of a render into a file, on a world whose camera is set
// for the window's view: the render-to-file dialog, preset from the world,
// with `aspect` the width over the height the window shows, then the
// save-file dialog for the chosen type. On OK of both the window keeps the
// path as its last render path and the world takes the file, mode, type,
// size, texts and movie values, the camera, projection and field of view
// of a panorama or object movie, the clipping of the movies and the crop of
// the "ToFile" settings; `openResult` receives whether the picture is to be
// opened, `keptField` a movie's field of view (0 for a still image).
// `vrFlag`, when given, presets the dialog's VR check box and receives it.
// False when either dialog is cancelled, the world and the window as they
// were.
bool REN2_AskRenderFile(qozRenderWorld& world, qozWindowClass& window, ViewClass& view, double aspect,
                       short& openResult, double& keptField, short* vrFlag = nullptr);

// The render of a view repainted in a photorender mode (1 to 6, -1 the
// current one). While a render runs it shows the last picture instead of
// starting another.
void REN2_RenderRepaintedView(short mode);
// The crop insets (left, right, top, bottom) of an area of the window, in
// window pixels, on the picture a window render of a window of that size
// makes; the area is clipped to the picture.
void REN2_AreaCropInsets(short left, short top, short right, short bottom, int windowWidth, int windowHeight,
                         uint32_t insets[4]);
// The document's entities a render draws: wires when the wireframe settings
// ask for them, surfaces and solids.
std::vector<EntData*> REN2_SceneEntities(qozRenderWorld& world);
// The environment map on the world: none, or a copy of map where it is on;
// one that places itself is centred on the extents min to max and reaches
// half again past their corners.
void REN2_PlaceEnvMap(qozRenderWorld& world, const qozLwEnvMap* map, const Pt3D& min, const Pt3D& max);
// The scene of a render from the document: the entities of the document
// (wires when the wireframe settings ask for them, surfaces and solids),
// each added with the progress bar following, their extents into min and
// max, then the display lights. The progress dialog's first label names
// each stage.
void REN2_FillScene(qozRenderWorld& world, qozProgressDlgC& progress, Pt3D& min, Pt3D& max);
// The document's background (the default one without), foreground and
// environment map, the map placed about the scene's extents when it places
// itself.
void REN2_SetSurroundings(qozRenderWorld& world, const Pt3D& min, const Pt3D& max);

// True while ren2_MenuRender runs.
bool REN2_Rendering();

// The menu's slots in MENU_CallbackHooks that these commands fill.
void REN2_InstallMenuCallbacks();
