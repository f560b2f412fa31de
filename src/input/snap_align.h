// The capacities of the drafting assistant's alignment records: the engine's
// fixed arrays hold these many entries, and every count read from them is
// bounded by these, whatever a caller stored in the count.
#pragma once

#include "input/snap_engine.h"

inline constexpr int SNAP_MAX_WAKEUPS = 10;   // wake-up points, oldest dropped first
inline constexpr int SNAP_MAX_CIRCLES = 10;   // circle-centre markers
inline constexpr int SNAP_MAX_INPUTS = 15;    // the running tool's input points
inline constexpr int SNAP_MAX_SEGMENTS = 9;   // counted alignment segments (one more slot is scratch)
inline constexpr int SNAP_MAX_CANDIDATES = 4; // alignment candidates of one search (one more is scratch)

static_assert(sizeof(SCData::wakeUpPts) / sizeof(Pt3D) >= SNAP_MAX_WAKEUPS);
static_assert(sizeof(SCData::circleCenters) / sizeof(Pt3D) >= SNAP_MAX_CIRCLES);
static_assert(sizeof(SCData::inputPts) / sizeof(Pt3D) >= SNAP_MAX_INPUTS);
static_assert(sizeof(AlignData::segStart) / sizeof(Pt3D) > SNAP_MAX_SEGMENTS);
static_assert(sizeof(EraseAlignData::segStart) / sizeof(Pt3D) > SNAP_MAX_SEGMENTS);
static_assert(sizeof(tmpData::point) / sizeof(Pt3D) > SNAP_MAX_CANDIDATES);

// The number of angles of a list one search looks at: the list's length,
// within what the search's count holds.
inline int SNAP_AngleCount(size_t stored) { return stored > 32767 ? 32767 : int(stored); }
