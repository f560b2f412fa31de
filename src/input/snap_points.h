// Snap points of objects: the cache of characteristic points (ends, mid
// points, centres, quadrants, defining points, percent points) that every
// entity of the document carries for the drafting assistant, each group
// tagged with its SnapKind; its append and find, and the builders per entity
// type that fill it when the entity regenerates.
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"

class EntData;

// One entity's cache. A group is a header slot (x: the point count, y: the
// SnapKind, both read back by truncation) followed by its points; groups
// follow each other in the order they were appended. The record's block
// has room for a few slots behind it: the slots of a small cache (a line's
// five) lie there, and only a larger one takes a block of its own.
struct SCObjectData {
    int32_t slotCount = 0;
    // The slots the room behind the record holds.
    int32_t inlineCapacity = 0;
    Pt3D* slots = nullptr;
    // The entity holding the cache, so that freeing it with its entity also
    // takes the entity out of the spatial indexes.
    EntData* owner = nullptr;
};

// The allocation tag of caches.
inline constexpr long SNAP_CacheTag = 12345;
// The shared scratch buffer of the builders holds this many model points.
inline constexpr long SNAP_ScratchCapacity = 4000;
// Polygons with more display points than this get no snap points.
inline constexpr long SNAP_PolygonMaxPoints = 74;
// Below this length a curve has no percent points.
inline constexpr double SNAP_MinPercentLength = 0.0001;

// Rebuilds the cache of one entity; nothing for a null or derived entity.
void SNAP_UpdateEntity(EntData* e);
// fresh != 0: a new empty cache replaces the entity's (null when it cannot
// be allocated); fresh == 0: the entity's cache, built first if missing.
SCObjectData* SNAP_GetSCData(EntData* e, short fresh);
// points != null appends a group of *count points of `kind` (null result);
// points == null finds the first group of `kind`, sets *count and returns
// its first point, or null (then *count is unchanged). Null for a null cache.
Pt3D* SNAP_GetSCPoints(SCObjectData* cache, short kind, Pt3D* points, long* count);

// Frees a cache (null accepted).
void SC_FreeSCData(SCObjectData* cache);
// Appends the percent points of a curve as one group of kind 14.
void AddOnPercent(SCObjectData* cache, EntData* curve, double fraction);
// Rebuilds the cache of every free, live entity of `thelist`.
void SC_UpdatePercentChange();
// Link-walk callback of groups: rebuilds a member's cache; always 1.
short group_UpdateChild(EntData* member, void* unused);

// What the builders ask of the entity kinds above this folder (texts,
// solids and surfaces, drawing views, dimensions), installed by their
// owners; an empty slot offers nothing of that kind.
struct SnapPointsHooks {
    // A line of separate segments in a drawing view: 10 when it draws a
    // circular model edge, with that edge's centre, radius, angular span in
    // degrees (360 for a closed circle) and axis (the normal of its plane);
    // 0 for any other line. Any output may be null. Snapping, centre marks
    // and radial dimensions ask.
    short (*drawingViewEdgeType)(EntData* line, Pt3D* centre, double* radius, double* span, Pt3D* axis) = nullptr;
    // The corners c0..c4 of a whole text placed at its defining point 0 (c4
    // closes the box); 0 when it has none.
    short (*textCorners)(EntData* text, Pt3D* corners) = nullptr;
    // The display curves of a solid or free-form surface, appended.
    void (*displayCurves)(EntData* body, std::vector<EntData*>* curves) = nullptr;
    // Computes the display points of a centre-mark dimension.
    void (*centerMarkDisplayPts)(EntData* dimension) = nullptr;
    // On the sheet, with no drawing view open: the cached point of a view's
    // curves nearest the window point (x, y), within `radius` pixels, of a
    // kind `mask` allows, in the view whose frame holds (x, y). Its place
    // on the sheet (sheet coordinates) and its kind; 0 when none lies there.
    short (*sheetViewPoint)(short x, short y, int radius, const unsigned char* mask, Pt3D* point, short* kind) = nullptr;
};
SnapPointsHooks& SNAPPTS_Hooks();

// The percent fraction the builders use (SmartCursor's; 0 without it).
double SNAP_PercentFraction();
// The program's scratch points (ENT_State().scratchPoints), holding at
// least SNAP_ScratchCapacity points.
Pt3D* SNAP_ScratchPoints();

// Installs EntHooks::snapUpdateEntity (cache and spatial index) and
// EntHooks::freeSnapData (the destructor's).
void SNAPPTS_InstallHooks();
