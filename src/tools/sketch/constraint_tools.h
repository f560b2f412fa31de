// The constraint palette (tool palette 206) and its tools: making a sketch,
// animating a dimension, inferring constraints, and attaching one kind of
// constraint to picked curves. Each tool makes one undo command per click
// and moves no geometry itself; in an edition with a constraint solver the
// sketch is solved as the command closes.
#pragma once

class PopUpClass;

inline constexpr short kConstraintPaletteId = 206;
inline constexpr unsigned short kConstraintPaletteSlot = 20;

// The palette's items.
enum : short {
    DCM_ItemSketch = 0,
    DCM_ItemAnimate = 1,
    DCM_ItemAuto = 2,
    DCM_ItemHorizontal = 3,
    DCM_ItemVertical = 4,
    DCM_ItemCoincident = 5,
    DCM_ItemTangent = 6,
    DCM_ItemParallel = 7,
    DCM_ItemPerpendicular = 8,
    DCM_ItemFixed = 9,
    DCM_ItemConcentric = 10,
    DCM_ItemSymmetric = 11,
    DCM_ItemEqual = 12,
    DCM_ItemColinear = 13,
    DCM_ItemOffset = 14,
};

// Builds the palette (its window in input slot 20): the two items of the
// modeller outside sketch mode, all fifteen in it.
void DCM_menu();
// The palette's tool: runs the current item's tool until another tool is
// chosen.
void DCM_uio();

void DCM_SketchUIO();
void DCM_CoincidentUIO();
void DCM_ParallelUIO();
void DCM_PerpUIO();
void DCM_SymmetricUIO();
void DCM_EqualUIO();
void DCM_ColinearUIO();
void DCM_OffsetUIO();
void DCM_AutoConstrainUIO();

// The tools' remembered state back as at start-up (tests).
void DCMTOOLS_ResetState();

// Installs the palette's builder.
void SKETCHTOOLS_InstallHooks();
