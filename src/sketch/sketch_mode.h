// Sketch mode: the state in which the user edits one sketch (SketchClass,
// the one instance sketchData), its layers, entering it for a new plane or
// an existing sketch, leaving it (by command or by the exit icon in the
// window's corner), the constraint palette's contents, the origin move, the
// sketch options dialog, the numeric entry callbacks and the Option-key hook.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class EntData;
class UndoList;
class PopUpClass;

class SketchClass {
public:
    SketchClass();
    ~SketchClass() = default;
    SketchClass(const SketchClass&) = delete;
    SketchClass& operator=(const SketchClass&) = delete;

    void Reset();

    EntData* sketchEnt = nullptr;
    short active = 0;
    uint16_t profileLayer = 0;
    uint16_t constraintLayer = 0;
    uint16_t auxLayer = 0;
    uint16_t sketchLayer = 0;
    uint16_t constructionLayer = 0;
    short sketchNumber = 1;
    double planeOffset = 0.0;
    EntData* carrier = nullptr;
    short carrierLayer = 0;
    unsigned char carrierOwnerKind = 0;
    long carrierFaceId = 0;
    double faceU = 0.0, faceV = 0.0;
    short windowId = -1;
    short savedWorkPlaneOnly = 0;
    short savedProjectToWorkPlane = 0;
    short savedShowAxis = 0;
    uint16_t savedWorkLayer = 0;
    qozList savedVisibleLayers{sizeof(uint16_t), 10};
    short placedOnEntity = 0;
    short existingSketch = 1;
    unsigned char savedRenderMode = 0;
    short savedPaletteShown[6] = {};
    UndoList* savedUndo = nullptr;
    // Not of the record: the work-plane colouring before sketch mode, put
    // back on exit.
    short savedWorkPlaneColoring = 0;
};

extern SketchClass sketchData;
// The constraint palette (tool palette 206, input window 20): null until
// the constraint tools build it.
extern PopUpClass* DCMpopup;
// The offset typed for an offset constraint (the last Option-key state seen
// is the tools' lastOptionID, tools/entities/modify_tool.h).
extern double gDCMOffset;

// Puts the sketch mode state back as at start-up (tests, start of a
// session): sketch mode off, the palette pointer, the offset and the
// Option-key memory at their initial values.
void SKETCH_ResetState();

int SetSketchFromCurves(short);
int EnableSketchDisplay(Pt3D& normal, Pt3D xDir, Pt3D& point, EntData* sketch);
int DCM_EditSketch(EntData* e);
void SetSketchDisplay(EntData* sketch);
int ActivateSketch(EntData* sketch, short);
void ExitSketchMode();
int DCMUIO_DisableSketch();
short DCM_ExitSketchModeTest(short x, short y);
short DCMUIO_IsSketchActive();
EntData* DCM_GetSketchEntity();
// The current view drawn again in the current display mode.
void SKETCH_Repaint();
// A layer shown or hidden (nothing for no layer), and whether it is shown.
void SKETCH_ShowLayer(uint16_t id, short on);
bool SKETCH_LayerVisible(uint16_t id);

short DCM_SketchFromSelect(EntData* e, long partId, EntData** sketch);
EntData* GetSketchParent(EntData* e);
short IsSketchEnt(qozList& list, EntData** sketch);

uint16_t DCM_CreateSketchLayers(long number, uint16_t& sketchLayer, uint16_t& profileLayer, uint16_t& constraintLayer,
                                uint16_t& auxLayer, uint16_t& constructionLayer);
uint16_t GetMasterLayer();
void SaveLayerStatus();
short ResetThisLayer(uint16_t layer);
void CreateUndo();
void HandleUndoPts(qozList& entities);
// The curves and points drawn while the sketch is edited: the live free
// ones on its profile layer (the work layer in sketch mode) that belong to
// no sketch join this one, so that its solve, its profile and the test of
// an empty sketch at exit see them. How many joined.
long SKETCH_AdoptDrawnCurves(EntData* sketch, uint16_t profileLayer);

// The constraint palette's first `count` items: all fifteen in sketch
// mode, the two that need no sketch outside it.
void SKETCH_FillPalette(int count);
void FullDCMMenu();
void HideNonDCMMenus();
void HandleSketchWorkPlane(short disable);
void DCM_DrawExitSketchIcon();

int SketchMenuAction(unsigned menuId, unsigned item);
int GetStetchAxis(Pt3D* normal, Pt3D* xDir, Pt3D* yDir);
int SketchOffsetQB(char text[255], const unsigned char*, unsigned char, short);
void QBDCMOffset(char text[255], const unsigned char*, unsigned char, short preview);
short ShareHorizontalOptions(short flag);

// Opens and closes one command in the document's undo list, named by a
// numbered string (nothing without an undo list).
void SKETCH_OpenUndo(unsigned nameString);
void SKETCH_CloseUndo();
