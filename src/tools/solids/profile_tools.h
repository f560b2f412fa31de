// The solids made from profiles: the profile builder that turns what the
// user picks (closed planar curves, a face of a solid or surface, a sketch,
// a TrueType text) into one profile entity, the tool dispatch of the
// profiles and utilities palettes, the remembered values every profile tool
// starts from and writes back, and the QuickBar target of the bar edits.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class EntData;
class qozList;
struct SelectStruct;

// The feature the QuickBar edits, set by the tool that loaded the bar and
// cleared when a features or profiles tool starts; null for none. A target
// that is no longer a live entity of the document is never used.
extern EntData* gQBarEnt;

// The remembered values of the profile tools, shared by all documents for
// the program's run and never saved. Lengths are internal inches, angles
// degrees. The surface tools keep variables of some of these names of their
// own.
struct ProfileToolValues {
    double gExtrudeDX = 0, gExtrudeDY = 0, gExtrudeDZ = 1; // the extrusion vector's components
    double gDistance = 1;                                   // the extrusion length
    double gExtrudeDraftAngle = 0, gCutOutDraftAngle = 0, gAddOnDraftAngle = 0;
    double gLathe = 360, gLatheDraftAngle = 0;
    double gTwistAngle = 0, gPathDraftAngle = 0;
    double gOutRadius = 0.5, gInRadius = 0; // the bar shows the diameters
    double gBulge = 1;                      // the loft's bulge, a plain number
    short gKeepHeight = 0;                  // the two-rail sweep keeps the profile's height
    double gThinOffset = 0.1;               // the thin extrusion's wall
    double gThickness = 0.1, gThickness2 = 0.1; // rib sides; the thicken thickness
    double gRibDraftAngle = 0;
    double gWallThickness = 0.5;
    // 1 while the extrusion or thin tool runs: a value typed with nothing
    // to edit extrudes the selection at once.
    short gAutoExtrudeOk = 0;
    // The pipe's and the thin extrusion's metric first use is still due.
    bool pipeFirst = true, thinFirst = true;
    // The two-rail sweep's step (0 profile, 1 first rail, 2 second rail)
    // and the Option press it answered last.
    short RailPrompt = 0;
    long last2RailID = 0;
};
ProfileToolValues& SOLIDCRV_Values();
// Back to the inch values, first-use flags set (the tests' fixture).
void SOLIDCRV_ResetValues();

// The last choices of the tools' prompt lines, kept in "Last Tools
// Options"; each is brought back into its range when it is read.
extern uint8_t LastExtrudeSelect, LastRibSelect, LastExtendSelect, LastLipSelect, LastStyleSelect, LastTermSelect,
    gProtrudeType;
void SOLIDCRV_BindOptions();
// The stored choice when it lies in lo..hi, else the factory value (which
// the store then keeps).
uint8_t SOLIDCRV_Choice(uint8_t& stored, uint8_t lo, uint8_t hi, uint8_t factory);

// The metric start of the remembered lengths: a millimetre or centimetre
// document makes them 10 mm or 1 cm; every other unit keeps inches.
void SolidCrv_InitValues();

// Runs the profile or utility tool of the option until another tool is
// chosen; an option no tool answers shows the not-implemented prompt.
void SOLIDU_UIO(short option);

// The profile builder. A profile is handed back in *profile with the face
// id of the picked body (0 for curves and texts); a built planar region or
// face copy is already in the document.
short SelectProfile(SelectStruct* request, EntData** profile, long* faceId, short allowText, short askNonPlanar);
short BuildProfile(EntData** profile, long* faceId, short preselected, short askNonPlanar);
short CheckValidInputExtrude();
short CurvesArePreselected();
// Whether any two of the curves lie partly on one another (such curves
// bound no profile), in time about linear in their number.
bool ProfileCurvesOverlap(qozList& curves);
// Deletes a profile the builder made (a sketch or text is left alone).
void CleanUpProfile(EntData* profile);
// Puts the selected entities into `picked` and makes each a profile parent
// of a built region, so that editing a curve rebuilds the region.
void AddProfileLinks(EntData* profile, qozList& picked);
// Sets the pick lock of every entity of the list (1 locks, 0 unlocks).
void LockProfiles(qozList& entities, unsigned char value);
// A new derived point at `point`, linked to the solid as its origin marker.
EntData* AddSweepOrigin(EntData* solid, Pt3D point);
