// What the entity model asks of the folders above it (display, selection and
// snapping, preferences, drawing views, solids, surfaces, annotation), as one
// table of calls that those folders install at start-up, and the interface
// state it reads that the process-wide `globals` does not carry. An empty
// slot answers as the program does before the neighbour exists: nothing is
// drawn, nothing is picked, scales are 1, the render mode is wireframe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "entities/core/pen.h"

class EntData;
class EntListClass;
class AuxViewClass;
class qozList;
class Matrix4;
struct SelectStruct;
struct SelectInfoStruct;

// The callbacks of a class-data undo record.
using UndoMiscRestore = short (*)(EntData* entity, long* data, long size);
using UndoMiscRelease = void (*)(EntData* entity, long* data, long size);

struct EntHooks {
    // Display (views, windows, drawing primitives).
    void (*drawLine)(long n, Pt3D* points, kxLineFont* pen, short mode) = nullptr;
    void (*drawConstructionLine)(Pt3D* twoPoints, short unused, short width, short mode) = nullptr;
    void (*drawMarker)(Pt3D* point, short mode) = nullptr;
    // A point's symbol (its pen's start-arrow kind) at a model point.
    void (*drawPointSymbol)(const Pt3D& point, short symbol, short mode) = nullptr;
    // A dashed vector between two model points in the current view; 0
    // without a current view.
    short (*drawDashedVector)(Pt3D from, Pt3D to) = nullptr;
    // The pixel width of a physical width in inches, 1 to 400; 0 without a view.
    short (*widthToPixelWidth)(double width) = nullptr;
    // The view-space box of the model box spanned by a and b.
    void (*boxViewExtents)(const Pt3D& a, const Pt3D& b, Pt3D* min, Pt3D* max) = nullptr;
    // Whether the current view maps every model box onto exactly the box
    // that boxViewExtents gives (a parallel view whose axes lie on the
    // model's): the view box of many boxes is then the mapped box of their
    // union.
    bool (*viewMapsBoxesOntoBoxes)() = nullptr;
    void (*viewToWin)(double x, double y, double z, short* h, short* v) = nullptr;
    void (*modToWin)(const Pt3D& p, short* h, short* v) = nullptr;
    // The current view's normal and the x extent of its box; false without a view.
    bool (*viewNormalAndWidth)(Pt3D* normal, double* width) = nullptr;
    // The current view's reference point (the model point on its origin);
    // false without a view.
    bool (*viewReferencePoint)(Pt3D* point) = nullptr;
    // The current view's window rectangle; false without a view.
    bool (*viewWindowRect)(short* left, short* top, short* right, short* bottom) = nullptr;
    // Makes the view of the entity's drawing view current for extents and
    // returns what endEntityView puts back.
    void* (*beginEntityView)(EntData* entity) = nullptr;
    void (*endEntityView)(void* saved) = nullptr;
    void (*invalidRect)(short window, short left, short top, short right, short bottom) = nullptr;
    void (*deleteList)(EntData* entity) = nullptr;
    void (*penDrawMode)(short mode, short width, short pattern) = nullptr;
    void (*setRGBColor)(const RGB8& colour) = nullptr;
    void (*setColor)(short index) = nullptr;
    void (*set3DLineWidth)(short pixels) = nullptr;
    int (*maxClipPlanes)() = nullptr;
    bool (*clipPlaneIsEnabled)(int plane) = nullptr;
    void (*enableClipPlane)(int plane) = nullptr;
    void (*disableClipPlane)(int plane) = nullptr;
    // Render options: the mode (1 wireframe, 12 the 2D list repaint, others
    // shaded), the thin-line and analysis switches, and the normalisation of
    // analysis values.
    short (*renderMode)() = nullptr;
    bool (*thinLines)() = nullptr;
    bool (*analysisOn)() = nullptr;
    void (*calcValues)(double* in, double* out, int n) = nullptr;

    // Selection and snapping.
    void (*snapUpdateEntity)(EntData* entity) = nullptr;
    // An entity read from a file: its place in the spatial index refreshed,
    // its snap cache left to be made when a snap first asks for it (most
    // entities of a long document are never snapped to).
    void (*snapEnterRead)(EntData* entity) = nullptr;
    void (*freeSnapData)(void* data) = nullptr;
    // An entity destroyed without a snap cache: whatever index still holds
    // it forgets it (freeSnapData does so for one with a cache).
    void (*snapForget)(EntData* entity) = nullptr;
    void (*drawEnds)(EntData* entity, short mode) = nullptr;
    short (*checkDefPtInBox)(EntData*, const SelectStruct&, double* dist, SelectInfoStruct* info) = nullptr;
    short (*checkDPtSegInBox)(EntData*, const SelectStruct&, double* dist, SelectInfoStruct* info) = nullptr;
    // The segments between successive defining points (a line entity's).
    short (*checkPtSegInBox)(EntData*, const SelectStruct&, double* dist, SelectInfoStruct* info) = nullptr;
    // Whether the pick settings ask for defining points, for display segments.
    bool (*pickDefPoints)(const SelectStruct&) = nullptr;
    bool (*pickSegments)(const SelectStruct&) = nullptr;
    void (*deselectOne)(EntData* entity, short redraw, short a, short b) = nullptr;

    // Drawing views: the scale of a view (null: the active one).
    double (*drawingViewScale)(AuxViewClass* view) = nullptr;
    // A colour the entity is drawn with for the moment instead of its own
    // (the faded preview of hidden entities); false: its own.
    bool (*previewColour)(const EntData* entity, RGB8* colour) = nullptr;

    // Solids, surfaces, meshes, annotation and constraints.
    void (*clearFacetData)(EntData* entity) = nullptr;
    // Frees the photorenderer's primitive cached for a curve.
    void (*destroyRenderPrimitive)(void* primitive) = nullptr;
    // The solid trimming tool's arrows along a curve for the kept direction.
    void (*drawTrimCurve)(EntData* curve, const Pt3D& direction) = nullptr;
    // The class display attributes copied between two solids or two surfaces.
    void (*copyClassDisplay)(const EntData* from, EntData* to, bool sameEntity) = nullptr;
    // A clip-plane surface that is on and cuts selected objects only: its plane.
    bool (*clipPlaneForSelectedOnly)(EntData* surface, int* plane) = nullptr;
    // Mesh vertex i of a mesh entity; false outside its vertices.
    bool (*meshVertex)(EntData* mesh, long i, Pt3D* point) = nullptr;
    unsigned short (*symbolConLayer)() = nullptr;
    // The name a solid's feature history gives, or null.
    const char* (*historyName)(EntData& solid, char* buffer, unsigned int length) = nullptr;
    EntData* (*firstHistoryParent)(EntData* entity) = nullptr;
    // The text font a dimension, decal or text is drawn with: 1 with the id.
    short (*textFontOf)(const EntData* entity, short* font) = nullptr;
    short (*dimensionStandardFont)() = nullptr;
    void (*freeConstraintNode)(void* node) = nullptr;
    // Releases the kernel body or edge that the entity holds (the kernel
    // bridge owns it); called as the entity goes.
    void (*freeKernelEntity)(EntData* entity) = nullptr;
    // The window's document changed (pen style edits).
    void (*setFileChanged)(short changed) = nullptr;

    // Links: the system beep, recording an entity's links for undo, preparing a solid whose kernel body is
    // missing for losing its history, and the successors of recomputed
    // curves among new curves: an index of the new curves made once for a
    // replacement, answering for one old curve at a time the successor
    // among those whose scratch mark is 0 (null: none).
    void (*beep)(short duration) = nullptr;
    void (*saveLinksUndo)(EntData* entity) = nullptr;
    void (*prepareForRemoveLinks)(EntData* solid) = nullptr;
    std::function<EntData*(EntData* oldCurve)> (*curveSuccessors)(qozList* newCurves) = nullptr;
    // Whether a drawing view keeps the curves that lost their match.
    bool (*drawingViewKeepsCurves)(EntData* view) = nullptr;
    // A free-form surface's unit normal in the middle of its parameters
    // (0.5, 0.5), as its face looks; false when it has none there.
    bool (*surfaceNormal)(EntData* surface, Pt3D* normal) = nullptr;

    // Document-wide list operations: the selection bracket (1 open, 2
    // close), taking an entity out of the selection table (every record of
    // it; the destructor calls it too), the outline of a
    // model box, a note to the user, whether the edition has associativity
    // (empty: it has), a solid's history container, the model box of a
    // solid's selected faces or edges (false: none), the current view's
    // visible box in view coordinates (false: no view), whether the window
    // has its drawing-size properties (empty: it has), and making the
    // window's drawing view current for extents (endEntityView restores).
    void (*notifySelect)(short phase) = nullptr;
    void (*removeFromSelectList)(EntData* entity) = nullptr;
    void (*drawBoxExtents)(const Pt3D& min, const Pt3D& max) = nullptr;
    void (*alertNote)(const char* text, const char* title) = nullptr;
    bool (*hasAssoc)() = nullptr;
    EntData* (*historyContainer)(EntData* solid) = nullptr;
    bool (*selectedPartsBox)(EntData* solid, Pt3D* min, Pt3D* max) = nullptr;
    // Whether the entity's selected parts are drawn over the kept opaque
    // pass of a window rather than within it (a solid's marked faces and
    // edges), and that drawing: the window then keeps its pass while only
    // the marks change, and draws them over it frame by frame.
    bool (*partsDrawnOver)(const EntData* e) = nullptr;
    void (*drawPartsOver)(EntData* e, short mode) = nullptr;
    bool (*viewVisibleBox)(Pt3D* min, Pt3D* max) = nullptr;
    bool (*haveDrawingSize)() = nullptr;
    void* (*beginWindowDrawView)() = nullptr;

    // Regeneration: the pending-regeneration indicator (menu item and
    // numeric entry bar), whether a sketch is being edited, solving it,
    // regenerating a solid's feature history, whether an entity has its
    // kernel body (empty: it has), making the current window current again,
    // the progress text of the prompt line (null text clears it), whether an
    // entity belongs to the active drawing view, redrawing the drawing view,
    // refreshing the feature state from the selection, the number of
    // selected entities, a confirmation (true: go on), a solid's history
    // container that may be created, dropping data-only solids, clearing
    // the undo list, picking, and playing a sound entity.
    void (*regenIndicator)(bool lit) = nullptr;
    bool (*sketchActive)() = nullptr;
    short (*resolveSketch)() = nullptr;
    // Sketch mode: curves just drawn as one shape (a polygon's sides) are
    // tied where they meet and keep the directions inferred from them, the
    // constraints recorded in the caller's open undo command; how many were
    // made. Empty: none.
    long (*constrainDrawnCurves)(const std::vector<EntData*>& curves) = nullptr;
    short (*regenFeatureTree)(EntData* solid) = nullptr;
    bool (*hasKernelBody)(EntData* entity) = nullptr;
    void (*resetCurrentWindow)() = nullptr;
    void (*showStatus)(const char* text, long total, long counter) = nullptr;
    bool (*inActiveDrawingView)(EntData* entity) = nullptr;
    void (*redrawDrawingView)() = nullptr;
    // FEAT_SetFromSelections: the design explorer's feature tree follows the
    // selection (0 rebuild, 1 refresh the rows' regeneration marks after a
    // regeneration, 2 empty it when a document closes).
    void (*featuresFromSelection)(short mode) = nullptr;
    long (*selectedCount)() = nullptr;
    bool (*confirm)(const char* text, const char* title) = nullptr;
    EntData* (*makeHistoryContainer)(EntData* entity) = nullptr;
    void (*removeDataOnlySolids)(EntData* solid) = nullptr;
    void (*clearUndo)() = nullptr;
    bool (*pickEntities)() = nullptr;
    void (*playSound)(EntData* sound) = nullptr;
    // HotButtonClass::Action of the annotation: a click at window position
    // (h, v) on the hot button runs its action; false when it missed.
    bool (*hotButtonAction)(EntData* button, short h, short v) = nullptr;
    void (*notImplemented)() = nullptr;

    // Link storage: whether a solid is a primitive, copying a history
    // container's render properties to its solid, and clearing a solid's
    // state byte.
    bool (*isPrimitiveSolid)(EntData* solid) = nullptr;
    void (*copyRenderProps)(EntData* from, EntData* to) = nullptr;
    void (*clearSolidState)(EntData* solid) = nullptr;

    // Undo recording (the document's undo list): open and close a command,
    // and record an entity's flags, points, creation, one flag (the entity
    // model makes the change itself after the record) or a member released
    // from its group. Empty slots record nothing.
    void (*undoInitList)(const char* name) = nullptr;
    void (*undoCloseList)() = nullptr;
    void (*undoSaveFlags)(EntData* entity) = nullptr;
    // The drawing order of a list as it stands (arrange).
    void (*undoSaveOrder)(EntListClass* list) = nullptr;
    void (*undoSavePts)(EntData* entity) = nullptr;
    void (*undoRemoveEnt)(EntData* entity, short flag) = nullptr;
    void (*undoSaveWhichFlag)(EntData* entity, short kind) = nullptr;
    void (*undoSaveUnGroup)(EntData* group, EntData* member) = nullptr;
    // A copy of `size` bytes of the entity's class data, handed back to
    // `restore` on undo and redo and to `release` when the record goes.
    void (*undoSaveMiscData)(EntData* entity, long* data, long size, UndoMiscRestore restore,
                             UndoMiscRelease release) = nullptr;
    // A block that `swap` exchanges in place with the entity's class data
    // on undo and on redo (each application leaves in it what the next one
    // puts back); `release` frees it when the record goes. 1 when it was
    // recorded: on 0 the caller still owns what the block points to.
    short (*undoSaveMiscSwap)(EntData* entity, long* data, long size, UndoMiscRestore swap,
                              UndoMiscRelease release) = nullptr;
    // A full copy of a kernel-curve entity (its Copy with an identity matrix).
    void (*undoSaveACurveCopy)(EntData* curve) = nullptr;
    // The links of `from` moved to `to`; undo gives them back.
    void (*undoSaveReplaceLinks)(EntData* from, EntData* to) = nullptr;

    // Groups: the selected entities in selection order (appended to the
    // list), selecting one entity, an interactive pick that admits locked
    // entities (true when something was picked), the prompt line's
    // standing instruction, the box outline of eight corners, view to model
    // coordinates, the render options' transparency switch, naming an
    // entity in a pick record, faceting a solid or surface, and sorting
    // curves into connected chains.
    void (*selectedEntities)(qozList* list) = nullptr;
    void (*selectOne)(EntData* entity, short deselectAll, unsigned char how, short bracket) = nullptr;
    bool (*pickAllowingLocked)() = nullptr;
    std::string (*promptInstruction)() = nullptr;
    void (*drawBox)(Pt3D* corners) = nullptr;
    void (*viewToMod)(double x, double y, double z, double* mx, double* my, double* mz) = nullptr;
    bool (*transparencyOn)() = nullptr;
    void (*setPickRecord)(SelectInfoStruct* info, short kind, EntData* entity, const Pt3D& point, long partId) =
        nullptr;
    bool (*calcFacets)(EntData* entity) = nullptr;
    // CURVE_SortList of connected curves and points. With `how` 0 it
    // appends to the pointer-mode `chains` one new pointer-mode qozList per
    // connected chain (the caller deletes them); with any other `how` it
    // appends to `chains` the entities of the one chain that starts the
    // set, in chain order, and nothing else.
    void (*sortCurves)(qozList& curves, qozList& chains, double tolerance, short how) = nullptr;

    // Instances and new features: the body of `source` copied into `target`
    // under the whole transform (its scaling included); 1 done, 0 failed,
    // the target without a body then. Finishing a feature made on a parent
    // (its part's container, layer and pen). A solid's or free-form
    // surface's class word.
    short (*copyBodyTransformed)(const EntData* source, EntData* target, const Matrix4& m) = nullptr;
    short (*pushDownLinksFonts)(EntData* parent, EntData* feature) = nullptr;
    void (*setClassWord)(EntData* entity, short word) = nullptr;
};

EntHooks& ENT_Hooks();

// Interface state that the entity model reads and that `globals` does not
// carry. The members named as `globals` members (linePen, dimensionPen,
// clipboard, showPoints, scratchPoints, editingSymbol, activeAuxView,
// linkRegenEnabled, lineDrawnFlag) are those members of the process-wide
// state: they live here because their types belong to this folder or
// above, and have no other home. Beside them: the 3D-drawing state, the
// selection preferences and the build of the file being read.
struct EntInterfaceState {
    EntInterfaceState();
    ~EntInterfaceState();
    EntInterfaceState(const EntInterfaceState&) = delete;
    EntInterfaceState& operator=(const EntInterfaceState&) = delete;
    EntInterfaceState& operator=(EntInterfaceState&& other) noexcept;

    // globals' linePen: the current pen of new entities; dimensionPen: the
    // pen of new dimensions.
    kxLineFont linePen;
    kxLineFont dimensionPen;
    // globals' clipboard: the program's clipboard list (copy fills it, paste
    // reads it); owned here, never null.
    std::unique_ptr<EntListClass> clipboard;
    // globals' showPoints: definition points are shown.
    short showPoints = 0;
    int32_t activeDrawingViewId = 0;
    // globals' activeAuxView: the active drawing view, or null.
    AuxViewClass* activeAuxView = nullptr;
    bool drawing3D = false;
    // globals' editingSymbol: a symbol is being edited with the symbol tool.
    bool editingSymbol = false;
    // globals' scratchPoints: the scratch points of curve, dimension and
    // snap point building; 4000 at start, grown by ENT_ScratchPoints.
    std::vector<Pt3D> scratchPoints = std::vector<Pt3D>(4000);
    double fileBuild = 0.0;
    // The default text font of new texts.
    short defaultTextFont = 0;
    // The link batch state: 2 while links are marked in bulk (no menu refresh).
    short linkBatchState = 0;
    // The drawing view being edited and globals' lineDrawnFlag (something
    // reached the output).
    EntData* editedDrawingView = nullptr;
    uint8_t lineDrawnFlag = 1;
    // globals' linkRegenEnabled: when 0, marking dependants due does
    // nothing. Then the kernel-interrupt switch.
    uint8_t linkRegenEnabled = 1;
    uint8_t kernelInterrupt = 0;
    // Set while a window's kept opaque pass draws: an entity whose selected
    // parts are drawn over the pass (EntHooks::partsDrawnOver) draws itself
    // without them.
    bool partsAside = false;
};

EntInterfaceState& ENT_State();
// The scratch points, grown to hold at least n points first.
Pt3D* ENT_ScratchPoints(long n);
// The drawing window drawn into, as globals hold it (-1 none): the one that
// erasing by invalidation invalidates.
short ENT_CurrentWindow();

// globals' colour operations on the pens kept here. Setting the line colour
// refreshes the line colour palette; both setters give 1 when the colour
// changed (the dimension pen's always gives 1).
RGB8 ENT_LineColor();
short ENT_LineColor(const RGB8& colour);
RGB8 ENT_DimensionColor();
short ENT_DimensionColor(const RGB8& colour);
// Back to the values at start-up (tests).
void ENT_ResetState();
