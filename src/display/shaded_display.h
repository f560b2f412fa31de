// The render-mode layer as the repaint reaches it: the shaded, software and
// analysis passes (RND_rt), the hidden-line computation, the render options
// the repaint reads and writes, and the wire depth of the decorations. The
// shaded display fills this table when it starts; until then an empty slot
// draws nothing and answers with the options' defaults.
#pragma once

class PictClass;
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
    // keeps the slot it is given.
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
