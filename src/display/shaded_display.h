// The render-mode layer as the repaint reaches it: the shaded, software and
// analysis passes (RND_rt), the hidden-line computation, the render options
// the repaint reads and writes, and the wire depth of the decorations. The
// shaded display fills this table when it starts; until then an empty slot
// draws nothing and answers with the options' defaults.
#pragma once

#include "base/math/pt3d.h"
#include "entities/core/face_list.h"

class PictClass;
class qozList;
struct FileNameSpec;
class ViewClass;

class EntData;

struct ShadedDisplayHooks {
    // RND_rt(mode): the shaded modes 2 to 6, the analysis pass 9 and the
    // software renderer's 33 and 34, drawn into the current window.
    void (*renderModes)(short mode) = nullptr;
    // The render options' double-buffer switch and its in-use flag; the
    // repaint keeps them across a 2-D repaint.
    bool (*getDoubleBuffer)(short* on, short* inUse) = nullptr;
    void (*setDoubleBuffer)(short on, short inUse) = nullptr;
    // The render options' z-buffered-curves switch (true without options).
    bool (*zBufCurves)() = nullptr;
    void (*setZBufCurves)(bool on) = nullptr;
    // RND_SetWireDepth(how, mode, null, true): lifts wires towards the eye
    // (0) and back (1) around the axes and triad.
    void (*setWireDepth)(short how, short mode) = nullptr;
    // How an entity of a class above this folder (texts, polygons,
    // dimensions, pictures) takes the 3-D road: 0 drawn in the 3-D pass, 1
    // drawn afterwards in window coordinates over the shaded model, 2 both.
    // Empty: the rules that the entity's flags alone decide.
    short (*overlayRoad)(EntData* entity) = nullptr;
    // A clip-plane surface that cuts the model: true with its plane
    // a x + b y + c z + d = 0 when the entity is one and is active; it
    // keeps the slot it is given. Slot 6 and above: no slot is left, and the
    // plane keeps none.
    bool (*clipPlane)(EntData* entity, short slot, double* equation) = nullptr;
    // Draws a selected solid with its history display; false when the
    // entity is not such a solid.
    bool (*drawWithHistory)(EntData* entity) = nullptr;
    // The picture of a picture repaint (ViewClass::Repaint's pict): sets
    // its two display-mode bytes to 1 and 0 and lets it draw itself.
    void (*drawRepaintPicture)(PictClass* picture) = nullptr;
};

ShadedDisplayHooks& RND_Hooks();

// The render options' repaint mode: the mode of the repaint under way
// (their drawMode once RenderOptions exists).
short RND_RepaintMode();
void RND_SetRepaintMode(short mode);

// RND_rt through the installed layer; nothing without one.
void RND_rt(short mode);

// An entity as wireframe in a mesh-based pass, in the selection colour when
// selected, else its own: a point's or a line's defining points, the
// display points of other curves and polygons (with the defining points
// alone when they are shown), texts, old symbols and dimensions drawn by
// themselves as in wireframe, a group's members.
void RND_DrawOneWireframeObject(EntData* entity);

// ---- The render-mode layer ----

// Shaded modes: 2 to 6 and the photorender presets 21 to 26 (not the user
// preset 27).
bool RND_ModeIsShaded(unsigned char mode);

// The growth step of the list of shaded entities the mesh pass collects:
// 10 at first, then the count of the last pass.
extern long entcnt;

// The dispatch of the repaint's render modes (the renderModes slot):
// vector output paints the sorted triangle list (the hidden modes 7 and 8
// their hidden lines); without the 3-D library or outside modes 2, 3, 4
// and 9 the shaded modes 2 to 6 run the software renderer in mode 5 and
// the zebra modes 33 and 34 in their own; otherwise the mesh pass.
void RND_Dispatch(short mode);
// The mesh-based pass: makes sure every shown entity has facets (false
// after a user abort), collects the faceted entities and draws them.
bool RND_AllocateMesh();
void RND_3DLib(short mode);
void RND_Facets(qozList* entities, long* facetTotal, short mode);

// The depth offset that lifts wires and edges drawn over shaded faces
// towards the eye (kinds 0 and 2, 2 by a fifth more) or takes it back
// (1 and 3); 4 and 5 are sketches' 2 and 3. 0 outside a 3-D pass, 1 inside
// (modes 1, 7, 8 and 12 change nothing). Kinds 0 and 3 also switch the
// lighting off. The extents are not used.
short RND_SetWireDepth(short kind, short mode, ExtentStruct* extents, bool apply);
Pt3D RND_GetDepth(short kind, ExtentStruct* extents);

// The shading colour of an entity into the 2-D and 3-D layers: the
// background in mode 7, none in mode 9, else its layer's own colour or its
// colour, halved when selected, black and white drawn as greys 120 and 150.
void RND_SetColor(short mode, long unused, EntData* entity);
// The colour RND_SetColor sets (false in mode 9, where none is set).
bool RND_ShadingColour(short mode, EntData* entity, RGB8* colour);
// A solid face by face in its face colours (a layer's own colour whole,
// else halved when selected).
void RND_DrawSolidFacets(EntData* solid, short mode, short cull);
// 3 (normals turned to the viewer) for surfaces and meshes while the
// flip-normals option is on, else 2.
short SetNormalMode(EntData* entity);
// Facets a solid or surface whose facet list is missing or empty.
void UpdateFacets(EntData* entity);
// The analysis layers of a solid or surface over its shaded faces (the
// environment map, the curvature and the draft-angle colours, each showing
// with its opacity); the facet count, 0 without facets.
long oldRND_EntFacets(EntData* entity, short mode);
// Refacets the selected solids and surfaces finer for an analysis, by
// their resolution; a user stop frees the interrupted entity's facets.
void AdjustFacets();
// Hides the palettes, the design explorer's window, the trackball's (with
// alsoTrackball) and the modeless dialogs; after such a hide, redraws every
// window and shows again the windows and dialogs it hid (those still
// there). A show without a hide before it does nothing.
void HideAllWindows(short hide, short alsoTrackball);
// Does nothing.
short RND_3DMFWrite(short, FileNameSpec*);

// Fills the repaint's render-mode and wire-depth slots, the facet drawing's
// colour, normal-mode and solid-drawing slots and the frame's lights.
void RND_InstallShadedDisplay();
