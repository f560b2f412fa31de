// The surface creation tools of the creation palette (palette 17): surfaces
// through curve networks (net, ruled, skin, cover, branched) and surfaces
// that move a curve through space (revolve, two-point sweep, path sweep,
// two-rail sweep, tube). Each tool picks its curves, turns picked surface
// edges into edge curves, makes one history surface and records it in one
// undo command; the surface's regeneration builds its body. The builders
// below take what was picked, so that the picking loops and the tests share
// them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "entities/core/select_records.h"

#include "base/math/pt3d.h"

class ASurfClass;
class EntData;
class qozList;

// The creation tools' remembered choices. The method choices are kept by
// the last-tools store ("LastSkinSelect", "LastREVSelect",
// "gLastStyleSelect", "gLastTermSelect") and read back clamped.
struct SurfaceCreateValues {
    uint8_t LastSkinSelect = 0;
    uint8_t LastREVSelect = 0;
    uint8_t gLastStyleSelect = 1;
    uint8_t gLastTermSelect = 1;
    // Degrees.
    double gSORDegree = 360.0;
    double gExtrudeDX = 0.0;
    double gExtrudeDY = 0.0;
    short gKeepHeight = 0;
    // Which two-rail pick runs: 0 sections, 1 first rail, 2 second rail.
    short RailPrompt = 0;
    long last2RailID = -1;
};
SurfaceCreateValues& SURFCREATE_Values();
// Back to the start-up values (the store's bindings keep their addresses).
void SURFCREATE_ResetValues();
// Binds the method choices, and the surface tools' matching method
// ("SurfaceMethod"), to the last-tools store.
void SURFCREATE_BindStore();

// The tools of the items; each loops until NewOption is set.
void net_uio();
void RuledSurfaceUIO();
void SkinUIO();
void SURF_SkinUIO(short guides);
void CoverUIO();
void BranchedSurfaceUIO();
void SURF_RevolveUIO();
void Swept2PtsUIO();
void SweepPathUIO();
void Swept2RailsUIO();
void surf_TubeUIO();

// The sections of the current selection (a picked surface edge becomes its
// edge curve), checked: 1 when they may be skinned, else 0 after an alert
// (none for fewer than two objects). `kind` 10: the branched surface's
// light check (count only). Edge curves made for a refused set are
// discarded; those of an accepted set are appended to `created`.
short ValidSkinCurves(qozList* sections, short kind, std::vector<EntData*>* created = nullptr);

// The builders: each links, regenerates and on success inserts the surface
// with the created edge curves among `created` in one undo command; on
// failure the surface and the created edge curves are discarded. The
// surface, or null.
ASurfClass* SURFCREATE_Net(const std::vector<EntData*>& first, const std::vector<EntData*>& cross,
                           const std::vector<EntData*>& created);
ASurfClass* SURFCREATE_Ruled(const std::vector<EntData*>& sections, const std::vector<EntData*>& created);
ASurfClass* SURFCREATE_Skin(const std::vector<EntData*>& sections, const std::vector<EntData*>& guides,
                            const std::vector<EntData*>& created);
// The boundary in selection order; sorted into its chain here. Refusals
// (overlap: alert 1504; open: the gaps shown; failed: alert 1508) make
// nothing.
ASurfClass* SURFCREATE_Cover(const std::vector<EntData*>& boundary, const std::vector<EntData*>& created);
ASurfClass* SURFCREATE_Branched(const std::vector<EntData*>& main, const std::vector<EntData*>& second,
                                const std::vector<EntData*>& third, const std::vector<EntData*>& created);
// Revolves about two points: one surface per profile, all in one command;
// the surfaces made (also in selSurfaces).
std::vector<ASurfClass*> SURFCREATE_RevolvePoints(const std::vector<EntData*>& profiles, const Pt3D& a,
                                                  const Pt3D& b, const std::vector<EntData*>& created);
ASurfClass* SURFCREATE_RevolveCurve(EntData* profile, EntData* axis, const std::vector<EntData*>& created);
ASurfClass* SURFCREATE_Tube(EntData* path, const std::vector<EntData*>& created);
ASurfClass* SURFCREATE_Sweep2Pts(const std::vector<EntData*>& profiles, const Pt3D& start, const Pt3D& end,
                                 const std::vector<EntData*>& created);
// The path sweep: mode and end condition as stored; `orientation` for mode
// 0, `ends` (two points) for end condition 3, `endObject` for end
// condition 2.
ASurfClass* SURFCREATE_SweepPath(EntData* profile, EntData* path, short mode, short endCondition,
                                 const Pt3D* orientation, const Pt3D* ends, EntData* endObject,
                                 const std::vector<EntData*>& created);
ASurfClass* SURFCREATE_Sweep2Rails(EntData* rail1, EntData* rail2, const std::vector<EntData*>& sections,
                                   const std::vector<EntData*>& created);

// The QuickBar callbacks and the two-point sweep's loader.
void surfrev_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void surftube_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void QBSweep2Pts(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void QBLoadSweep(double dx, double dy, double dz);
// The two-rail sweep's Option-key hook. 0.
short SurfRail2Options(short code);

// The path sweep's style and end condition from the prompt line; with
// style 3 the end condition 3 is set back to 1 (true when it was).
bool SURFCREATE_CheckSweepChoices();

namespace surfcreate {

// A picked object as a curve: a surface's picked edge becomes its edge curve
// (appended to `created`); null when it has none.
EntData* asCurve(long record, std::vector<EntData*>& created);
// Removes the links of created edge curves and deletes them.
void discardCreated(std::vector<EntData*>& created);
// The creation sequence for a surface with its parents linked.
// A companion entity made for the surface (a rho curve, an orientation
// point) enters the document with it, in its command, or is deleted with it.
ASurfClass* create(ASurfClass* surface, unsigned undoName, const std::vector<EntData*>& created,
                   unsigned failedAlert = 0, unsigned failedTitle = 0, EntData* companion = nullptr);
// A choice of two methods by the prompt line's picture buttons: `method`
// runs with the choice until another tool is chosen; a click on the other
// button switches methods. The choice is remembered in `choice`.
void methodChoice(uint8_t& choice, const short* pictures, const unsigned* help, void (*method)(uint8_t));
// A new surface of the sub-kind, or null.
ASurfClass* newSurface(unsigned char kind);
// The entity holds a body of finite positive area.
bool hasArea(EntData* e);
// The surface regenerated into a body of positive area.
bool regenerated(ASurfClass* s);
// A pick of the entity types given (1: the curve group), the part flags and
// the count; with `shiftAdds` Shift held while clicking adds more.
SelectStruct typesRequest(std::initializer_list<short> types, uint32_t parts, short count, bool shiftAdds);
// The instruction, then the pick: true when it brought something and no
// other tool was chosen.
bool pick(SelectStruct r, unsigned instruction);
void instruct(unsigned text);
void alert(unsigned text, unsigned title);
void alertText(const char* text, unsigned title);
void deselectAll();

} // namespace surfcreate
