// What the boss tool and the hole tools share: the choices of the hole
// prompt line, the feature made last with its solid and face, the centre
// point of each location, adding locations while Option is held, the hole
// prompt line and the three hole QuickBar loaders.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class EntData;
class SolidClass;

// The last-used choices, kept in "Last Tools Options" under their names:
// keep the shell's core (0, 1); the boss axis kind (0 normal to the face,
// 1 to 3 X, Y, Z, 4 by two points); the hole's location kind (0 on the
// placement face, 1 at point objects), lower and upper end conditions (0
// to 3, 3 up to a face), axis kind (as the boss's) and kind button (0
// simple, 1 counterbore, 2 countersink).
extern int16_t gKeepCore, gBossDirType, gHoleLocType, gHoleThruType, gHoleOptType, gHoleDirType;
extern uint8_t LastHoleSelect;
// Set by the hole tools when the location kind was changed.
extern short LocChange;
void HOLETOOLS_BindOptions();
// Every stored choice back into its range (a value from a damaged settings
// file becomes the factory value); the tools call it when they start.
void HOLETOOLS_ClampOptions();

// The feature a boss or hole tool made last in its run (null when none,
// and whenever another tool is chosen), the solid it stands on and the face
// picked for it (-1 none).
struct AddLocationState {
    SolidClass* previousHole = nullptr;
    SolidClass* previousSolid = nullptr;
    long previousFaceID = -1;
    short isBosses = 0;
    // The Option presses last handled by the two hooks.
    long lastCopyID = -2;
    long lastAbortID = -2;
    short gAbort = 0;
    short saveCursor = 38;
    short FirstTime = 1;
};
AddLocationState& HOLETOOLS_State();
// The state as a tool leaves it (the tests' fixture too).
void HOLETOOLS_ResetState();

// A boss takes at most this many locations: its regeneration reads no more.
inline constexpr long kMaxBossLocations = 1000;

// Links a point object at the feature's definition point `index` to the
// feature as a location (kind 124, class 2): the last shown point object of
// the document within 1e-4 of it, else a new one inserted and drawn. The
// point in *point; true when it was made here.
bool AddPointCenterLink(SolidClass* feature, EntData** point, long index);

// The Option-key hooks: while Option is held after a boss or hole was
// made, each click adds a location to it; releasing Option ends that.
short AddtoPrevious(short);
short AbortDoHole(short);

// The hole tools' prompt line: the three kind buttons and the four
// drop-downs by the location kind.
void SetPrompts();

// The hole QuickBars: from the hole when one is given, else from the
// remembered values; the initial length only with location kind 1.
void LoadHoleStatusLine(SolidClass* hole);
void QBLoadCounderSink(SolidClass* hole);
void QBLoadCounterBore(SolidClass* hole);
