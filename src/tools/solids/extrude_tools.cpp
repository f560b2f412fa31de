// The extrusion, cut-out and add-on tools, their shared QuickBar and its
// edits of an existing solid.
#include "tools/solids/extrude_tools.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/profile_tool_support.h"
#include "tools/solids/profile_tools.h"
#include "ui/dialog.h"
#include "tools/solids/solid_picks.h"

using namespace profiletools;

// Sweeps a picked profile along a vector into a new solid, or into a cut-out or add-on of a base
// solid, and edits such solids from typed fields. The solid keeps its length in values[0], its
// draft in values[1] and a unit direction in values[4] to values[6]; the bar shows length and
// direction multiplied together. The tool loops take one turn after another until NewOption is
// set, while barEdit may change a held solid or, for extrusions, build one from the selection.
// That last case reports back to the running loop through NewOption.
uint8_t LastProtrudeSelect = 1;

namespace {

constexpr unsigned char kExtrusion = 4, kCutOut = 218, kAddOn = 219;
// The face kind of GEI_GetFaceType of a plane.
constexpr short kPlaneFace = 1;

// The instructions of the extrusion modes 1 to 4 and of its point pick.
constexpr unsigned kModeInstruction[4] = {5217, 1035, 5218, 5219};
constexpr unsigned kVectorInstruction = 1036, kTargetInstruction = 4747;
constexpr unsigned kCurvedDraft = 2046, kAlertTitle = 1038;
constexpr unsigned kBadDirection = 4125;
constexpr unsigned kExtrudeUndo = 1031;

// The five fields of the bar.
constexpr unsigned kBarLabels[5] = {150, 151, 152, 236, 1030};
constexpr unsigned char kBarKinds[5] = {QBAR_VectorX, QBAR_VectorY, QBAR_VectorZ, QBAR_Length, QBAR_Angle};
constexpr short kLengthField = 3, kDraftField = 4;
constexpr int kComponentFields[3] = {0, 1, 2};

// What tells the three tools' bars apart: the remembered draft, the
// bar-edit undo name.
struct BarTool {
    // A pointer to member lets the shared edit code read and write the draft of whichever tool it
    // serves, so the three drafts stay separate.
    double ProfileToolValues::*draft;
    unsigned editUndo;
    bool autoExtrude;
};
constexpr BarTool kExtrudeBar{&ProfileToolValues::gExtrudeDraftAngle, 1034, true};
constexpr BarTool kCutOutBar{&ProfileToolValues::gCutOutDraftAngle, 1032, false};
constexpr BarTool kAddOnBar{&ProfileToolValues::gAddOnDraftAngle, 1033, false};

ProfileToolValues& values() { return SOLIDCRV_Values(); }

void activate(void (*callback)(char (*)[255], unsigned char const*, unsigned char, short), bool componentsFixed)
{
    // The three component indices are passed for extrusion modes 1 and 4, where the length comes
    // from the bar and the direction can come from the profile's normal.
    if (componentsFixed) QBAR_Activate(callback, kComponentFields, 3, 1);
    else QBAR_Activate(callback, 1);
}

void reloadWith(const Pt3D& vector, double draft) { QBLoadExtrudeVec(vector.x, vector.y, vector.z, draft); }

// A draft of an odd multiple of 90 degrees sweeps no side wall.
bool rightAngle(double draft) { return std::fabs(std::fmod(std::fabs(draft), 180.0) - 90.0) < 1e-4; }

void barEdit(const BarTool& tool, char (*texts)[255], unsigned char edited, short liveFlag)
{
    ProfileToolValues& v = values();
    double f[5] = {};
    readFields(texts, 5, f);
    // The fields are remembered before the checks, so a later return leaves them in the shared
    // values; a right-angle draft alone is reset to 0.
    v.*tool.draft = f[kDraftField];
    v.gExtrudeDX = f[0];
    v.gExtrudeDY = f[1];
    v.gExtrudeDZ = f[2];
    v.gDistance = f[kLengthField];
    // The remainder by 180 catches 90, 270 and -90 alike: 270 leaves 90, and 90 - 90 is 0. The bar
    // is reloaded with a draft of 0 so that the refused angle does not stay in view.
    if (rightAngle(f[kDraftField])) {
        f[kDraftField] = 0;
        v.*tool.draft = 0;
        loadBar(5, kBarLabels, f, kBarKinds);
        note(kBadDirection, kAlertTitle);
        return;
    }
    const Pt3D components(f[0], f[1], f[2]);
    // A zero vector has no direction to normalise, and a length typed as 0 would sweep nothing.
    if (length(components) == 0 || (edited == kLengthField && f[kLengthField] == 0)) {
        beep();
        return;
    }
    // A nonzero flag ends here: the values are remembered and checked, but no solid is changed or
    // made.
    if (liveFlag != 0) return;
    // The length field and the components can disagree, and the field last edited decides. With
    // components (3, 4, 0) and length 10, editing the length or draft gives size 10 along (0.6,
    // 0.8, 0), while editing a component gives size 5.
    const bool typedLength = edited == kLengthField || edited == kDraftField;
    const double size = typedLength ? f[kLengthField] : length(components);
    const Pt3D direction = unit(components);
    const double draft = f[kDraftField];
    EntData* target = gQBarEnt;
    // The entity the bar holds comes first; QBAR_ModifyEnt is asked only when that one is no
    // longer live.
    if (!live(target)) target = QBAR_ModifyEnt(0);
    if (auto* solid = dynamic_cast<SolidClass*>(target); solid != nullptr && live(solid)) {
        SOLIDU_QuickBarEditOf(solid, tool.editUndo, [&](SolidClass& s) {
            s.data.values[0] = size;
            s.data.values[1] = draft;
            s.data.values[4] = direction.x;
            s.data.values[5] = direction.y;
            s.data.values[6] = direction.z;
        });
        // The bar is filled from the solid's own data and not from the typed fields, so it shows
        // the values the edit left in the solid.
        reloadWith(scaled(unit(Pt3D(solid->data.values[4], solid->data.values[5], solid->data.values[6])),
                          solid->data.values[0]),
                   solid->data.values[1]);
        return;
    }
    // Without a solid to edit, only the extrusion bar goes on, and only while gAutoExtrudeOk is
    // nonzero, which SolidExtrudeVecUIO arranges for the time its loop runs.
    if (!tool.autoExtrude || v.gAutoExtrudeOk == 0) return;
    // Replaces the length field stored above, since AutoExtrudeFromSelects scales its direction by
    // gDistance and a component edit takes its size from the vector.
    v.gDistance = size;
    AutoExtrudeFromSelects(draft);
}


// The profile's unit normal, when it has one. A planar region or face copy
// has the normal of its plane face: a face copy as the face looks (out of
// its solid), a region made from curves towards the construction plane's
// side, so that a profile drawn in the plane is swept off it the way the
// plane looks; a region standing across the plane keeps its face's look.
bool profileNormal(EntData* profile, Pt3D* normal)
{
    if (profile == nullptr) return false;
    if (profile->m_flags.type == ENT_FREEFORM_SURFACE) {
        Pt3D point, direction;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(profile, -1, &point, &direction, &r1, &r2, nullptr) != kPlaneFace || length(direction) == 0)
            return false;
        *normal = unit(direction);
        // Without a construction plane +Z stands in for its normal. A region normal of (0, 0, -1)
        // then has a dot product of -1 and is turned to (0, 0, 1); a product of 0 leaves it as it
        // is.
        const Pt3D up = cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
        if (profile->m_flags.subType == ASURF_PROFILE && dot(*normal, up) < 0) *normal = Pt3D() - *normal;
        return true;
    }
    if (GEOMU_NormFromEntity(profile, normal) == 0) return false;
    *normal = unit(*normal);
    // A normal of zero length counts as none, so callers can rely on a usable direction whenever
    // the result is true.
    return length(*normal) > 0;
}

// Whether the extrusion's draft meets a curved picked face (refused).
bool draftOnCurvedFace(long faceId)
{
    // With no draft the sweep suits a curved face too, so the face is examined only for a nonzero
    // angle, and then on the first selected entity.
    if (values().gExtrudeDraftAngle == 0 || gSelect == nullptr || gSelect->Count() == 0) return false;
    EntData* first = gSelect->Record(0).ent;
    if (first == nullptr || (first->m_flags.type != ENT_SOLID && first->m_flags.type != ENT_FREEFORM_SURFACE)) return false;
    Pt3D point, direction;
    double r1 = 0, r2 = 0;
    long faces = 0;
    // The plane is kind 1, so a larger kind counts as curved; 0 or less does not refuse the input.
    return GEI_GetFaceType(first, faceId, &point, &direction, &r1, &r2, &faces) > 1;
}

// One turn of the extrusion tool; the solid made, or null.
SolidClass* extrudeTurn(short mode)
{
    ProfileToolValues& v = values();
    SelectStruct req;
    EntData* profile = nullptr;
    long faceId = 0;
    if (SelectProfile(&req, &profile, &faceId, 1, 1) == 0) {
        deselectAll();
        return nullptr;
    }
    // A refused input ends the turn and takes away the profile made for it.
    if (draftOnCurvedFace(faceId)) {
        note(kCurvedDraft, kAlertTitle);
        CleanUpProfile(profile);
        deselectAll();
        return nullptr;
    }
    qozList picked;
    AddProfileLinks(profile, picked);
    // The normal is worked out once and serves two purposes: the direction in modes 1 and 4, and
    // the in-plane check in modes 2 and 3.
    Pt3D vector(1, 0, 0), normal;
    const bool hasNormal = profileNormal(profile, &normal);
    EntData* target = nullptr;
    // Modes 1 and 4 ask for no points. A surface normal of (0, 0, 1) with a gDistance of 25 gives
    // the vector (0, 0, 25).
    if (mode == 1 || mode == 4) {
        if (profile->m_flags.type == ENT_FREEFORM_SURFACE && hasNormal) vector = normal;
        vector = scaled(vector, v.gDistance);
    } else {
        instruct(kVectorInstruction);
        Pt3D points[3];
        // Fewer than two points give a zero vector, which the length check below refuses unless
        // NewOption has already ended the turn.
        vector = getPoints(2, points) >= 2 ? points[1] - points[0] : Pt3D(0, 0, 0);
        if (mode == 3 && NewOption == 0) {
            instruct(kTargetInstruction);
            deselectAll();
            // The target may stay null when nothing is picked; the extrusion is still made,
            // without the second link.
            if (pick(bodiesRequest(true, true, false, false), 1, 1)) target = selected().empty() ? nullptr : selected()[0];
        }
    }
    // Checked before a solid exists, so only the profile has to be cleaned up.
    if (NewOption != 0) {
        CleanUpProfile(profile);
        return nullptr;
    }
    if (mode == 2 || mode == 3) {
        // The length is tested first because the in-plane test normalises the vector. With normal
        // (0, 0, 1), the vector (5, 0, 0) has a dot product of 0 and is refused, while (5, 0, 5)
        // gives about 0.71 and passes. A profile without a normal is checked for length alone.
        const bool tooShort = length(vector) < 1e-4;
        const bool inPlane = !tooShort && hasNormal && std::fabs(dot(unit(vector), normal)) < 1e-4;
        if (tooShort || inPlane) {
            note(kBadDirection, kAlertTitle);
            CleanUpProfile(profile);
            deselectAll();
            return nullptr;
        }
    }
    SolidClass* solid = nullptr;
    CreateSolidExtrudeVec(&solid, faceId, vector);
    // Must come before values[0] is set from gDistance, or a picked vector would get the previous
    // length. Modes 1 and 4 already scaled their vector by gDistance.
    if (mode == 2 || mode == 3) v.gDistance = length(vector);
    solid->data.values[0] = v.gDistance;
    solid->data.options[1] = mode;
    solid->data.options[0] = 1;
    // The links are made before the commit, so the solid already has its profile, and in mode 3
    // its target, when commitNew receives it.
    LINK_AddPCLink(profile, solid, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
    if (mode == 3 && target != nullptr) LINK_AddPCLink(target, solid, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
    // The entities of builtProfile go along with the solid. On failure the solid is not used again
    // here; only the profile is cleaned up and the selection dropped.
    if (!commitNew(solid, kExtrudeUndo, 1, builtProfile(profile))) {
        CleanUpProfile(profile);
        deselectAll();
        return nullptr;
    }
    if (isSketch(profile)) profile->DrawAllWindows(kDraw);
    solid->DrawAllWindows(kDraw);
    reloadWith(vector, v.gExtrudeDraftAngle);
    return solid;
}

// The cut-out's and add-on's course.
struct FeatureTool {
    unsigned char subType;
    short linkKind;
    // A reference to one of the constant bar records above, so the record must outlive the tool
    // record.
    const BarTool& bar;
    void (*callback)(char (*)[255], unsigned char const*, unsigned char, short);
    unsigned solidInstruction, profileInstruction;
    unsigned undoName;
    // Switches on the add-on's extra steps: the prompt, the protrusion choice and the termination
    // face.
    bool addOn;
};

void buildAddOnPrompt()
{
    if (Prompt == nullptr) return;
    Prompt->Open();
    Prompt->Add(kPromptDropDown, 0, 1, SOLIDCRV_Choice(gProtrudeType, 1, 2, 1), 21, "", ISTR_Text(1044).c_str());
    Prompt->Close();
    Prompt->pickedSlot = LastProtrudeSelect;
    Prompt->Draw();
}

void readProtrude()
{
    if (Prompt == nullptr) return;
    // Starts from the current choice, so the choice survives if Get writes nothing.
    double item = gProtrudeType;
    Prompt->Get(0, &item, nullptr);
    gProtrudeType = static_cast<uint8_t>(item);
    SOLIDCRV_Choice(gProtrudeType, 1, 2, 1);
}

SolidClass* featureTurn(const FeatureTool& tool)
{
    ProfileToolValues& v = values();
    instruct(tool.solidInstruction);
    deselectAll();
    if (!pick(bodiesRequest(true, false, false, false), 1, 1)) return nullptr;
    EntData* base = selected().empty() ? nullptr : selected()[0];
    // The base must be a solid, because the feature is committed on it and, for an add-on, the
    // termination face is sought on it.
    if (base == nullptr || base->m_flags.type != ENT_SOLID) return nullptr;
    deselectAll();
    instruct(tool.profileInstruction);
    EntData* profile = nullptr;
    long faceId = 0;
    qozList picked;
    // A failed pick returns without a cleanup; from here on an abandoned turn has to pass the
    // profile to CleanUpProfile.
    if (!pickProfile(1, &profile, &faceId, picked)) return nullptr;
    long termination = 0;
    unsigned vectorInstruction = 1053;
    if (tool.addOn) {
        readProtrude();
        // Type 2 asks for a face on the base to end at. A result of 0 means no face and leads to
        // the same instruction as type 1; the id is stored in firstRefId further down.
        if (gProtrudeType == 2) termination = SOLID_GetTerminationFace(SOLID_Cast(base), 2);
        vectorInstruction = termination != 0 ? 1047 : 1048;
    }
    instruct(vectorInstruction);
    Pt3D points[3];
    const Pt3D vector = getPoints(2, points) >= 2 ? points[1] - points[0] : Pt3D(0, 0, 0);
    // A zero vector covers both missing points and two equal ones, and stops the turn before a
    // solid is made or the base is erased.
    if (NewOption != 0 || length(vector) == 0) {
        CleanUpProfile(profile);
        return nullptr;
    }
    SolidClass* solid = newSolid(tool.subType);
    // The two links differ in class: the base is linked as history, the profile as an ordinary
    // parent.
    LINK_AddPCLink(base, solid, tool.linkKind, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(profile, solid, tool.linkKind, 0, LINK_CLASS_ORDINARY);
    // The base is taken off the screen before the commit, so the failure path has to draw it
    // again.
    base->DrawAllWindows(kErase);
    const Pt3D direction = unit(vector);
    solid->data.values[0] = length(vector);
    solid->data.values[1] = v.*tool.bar.draft;
    solid->data.values[4] = direction.x;
    solid->data.values[5] = direction.y;
    solid->data.values[6] = direction.z;
    solid->data.options[0] = 4;
    if (tool.addOn) solid->data.firstRefId = static_cast<int32_t>(termination);
    // The profile the tool built goes with the feature: one undo takes both.
    if (!commitOnBase(base, solid, tool.undoName, 1, builtProfile(profile))) {
        base->DrawAllWindows(kDraw);
        CleanUpProfile(profile);
        return nullptr;
    }
    solid->SetSelectFaces();
    solid->DrawAllWindows(kDraw);
    // Read back from the committed solid, so the next turn and the bar start from what it holds.
    v.gDistance = solid->data.values[0];
    v.*tool.bar.draft = solid->data.values[1];
    reloadWith(scaled(direction, v.gDistance), v.*tool.bar.draft);
    return solid;
}

void runFeatureTool(const FeatureTool& tool)
{
    ProfileToolValues& v = values();
    QBLoadExtrudeVec(v.gExtrudeDX, v.gExtrudeDY, v.gExtrudeDZ, v.*tool.bar.draft);
    QBAR_SetCurrentEdit(kLengthField);
    activate(tool.callback, false);
    SolidClass* last = nullptr;
    while (NewOption == 0) {
        if (tool.addOn) buildAddOnPrompt();
        // Highlights the last feature again at the start of a turn, provided it is still live; it
        // may have gone since it was made.
        if (live(last)) QBAR_Hilite(last);
        if (SolidClass* made = featureTurn(tool)) last = made;
        else if (!live(last)) last = nullptr;
        deselectAll();
        if (tool.addOn) {
            // The prompt is read again after the turn, so a choice changed during the picks is
            // kept before CheckNewOption runs and the prompt is rebuilt.
            readProtrude();
            PromptMenuClass::CheckNewOption();
        }
    }
    // Takes the callback away, so typing after the tool has ended no longer reaches its bar edit.
    QBAR_Activate(nullptr, 0);
    if (tool.addOn && Prompt != nullptr) Prompt->Remove();
}

// The members are filled by position: the solid and profile instructions come before the undo
// name, and the final flag marks the add-on.
const FeatureTool kCutOutTool{kCutOut, LINK_SOLID_CUTOUT, kCutOutBar, QBCutOut, 1051, 1052, 1050, false};
const FeatureTool kAddOnTool{kAddOn, LINK_SOLID_ADDON, kAddOnBar, QBAddOn, 1045, 1046, 1049, true};

} // namespace

void CreateSolidExtrudeVec(SolidClass** solid, long, Pt3D vector)
{
    // Splits the vector into length and unit direction: (0, 0, 25) is stored as 25 and (0, 0, 1).
    // The draft is the remembered extrusion draft, which a caller may overwrite, and the second
    // parameter is not used. The new solid is in no list yet, so the caller must commit it or
    // dispose of it.
    if (solid == nullptr) return;
    *solid = newSolid(kExtrusion);
    const Pt3D direction = unit(vector);
    (*solid)->data.values[0] = length(vector);
    (*solid)->data.values[1] = values().gExtrudeDraftAngle;
    (*solid)->data.firstRefId = 0;
    (*solid)->data.values[4] = direction.x;
    (*solid)->data.values[5] = direction.y;
    (*solid)->data.values[6] = direction.z;
}

void QBLoadExtrudeVec(double dx, double dy, double dz, double draft)
{
    loadVectorBar(kBarLabels, kBarKinds, Pt3D(dx, dy, dz), draft);
}

void QBExtrusion(char (*texts)[255], unsigned char const*, unsigned char edited, short live)
{
    // The bar calls back with no word of which tool it serves, so each tool has its own entry that
    // supplies its record to barEdit.
    barEdit(kExtrudeBar, texts, edited, live);
}
void QBCutOut(char (*texts)[255], unsigned char const*, unsigned char edited, short live)
{
    barEdit(kCutOutBar, texts, edited, live);
}
void QBAddOn(char (*texts)[255], unsigned char const*, unsigned char edited, short live)
{
    barEdit(kAddOnBar, texts, edited, live);
}

void AutoExtrudeFromSelects(double draft)
{
    ProfileToolValues& v = values();
    if (gSelect == nullptr || gSelect->Count() == 0) return;
    EntData* profile = nullptr;
    long faceId = 0;
    if (BuildProfile(&profile, &faceId, 0, 0) == 0) return;
    // These two modes are the ones whose direction follows the profile; otherwise the sweep goes
    // along the remembered components.
    const bool blind = v.gAutoExtrudeOk == 1 || v.gAutoExtrudeOk == 4;
    Pt3D along = unit(Pt3D(v.gExtrudeDX, v.gExtrudeDY, v.gExtrudeDZ)), normal;
    // Blind and both sides sweep a region along its own normal, as a pick does.
    if (blind && profile->m_flags.type == ENT_FREEFORM_SURFACE && profileNormal(profile, &normal)) along = normal;
    const Pt3D vector = scaled(along, v.gDistance);
    SolidClass* solid = nullptr;
    CreateSolidExtrudeVec(&solid, 0, vector);
    // Replaces the remembered draft that CreateSolidExtrudeVec has just stored with the one passed
    // in.
    solid->data.values[1] = draft;
    solid->data.options[0] = 1;
    // Blind and both sides keep their method (the tool runs in it).
    if (blind) solid->data.options[1] = v.gAutoExtrudeOk;
    LINK_AddPCLink(profile, solid, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
    // With no list to own it, the solid is deleted here by hand. Once it has been inserted, the
    // failure path below calls dropSolid without a delete.
    if (thelist == nullptr) {
        dropSolid(solid);
        delete solid;
        CleanUpProfile(profile);
        return;
    }
    thelist->Insert(solid);
    // Zero or a negative result means that the solid could not be built; this comes before the
    // undo record, so a failure leaves none behind.
    if (solid->Regen() <= 0) {
        dropSolid(solid);
        CleanUpProfile(profile);
        return;
    }
    qozList picked;
    AddProfileLinks(profile, picked);
    // The solid and the entities built for its profile go into one record, so a single undo covers
    // them together.
    std::vector<EntData*> created{solid};
    for (EntData* built : builtProfile(profile)) created.push_back(built);
    recordNew(kExtrudeUndo, 1, created);
    solid->DrawAllWindows(kDraw);
    reloadWith(vector, draft);
    QBAR_Hilite(solid);
    // Tells the loop in SolidExtrudeVecUIO that a solid was made from the bar. Being nonzero it
    // also makes a turn in progress give up its input; the loop then sets it back to 0.
    NewOption = kAutoExtruded;
}

void SolidExtrudeVecUIO(short mode, bool chosenInList)
{
    // An unknown mode becomes 2, which also keeps the index mode - 1 within the four instructions.
    if (mode < 1 || mode > 4) mode = 2;
    ProfileToolValues& v = values();
    QBLoadExtrudeVec(v.gExtrudeDX, v.gExtrudeDY, v.gExtrudeDZ, v.gExtrudeDraftAngle);
    QBAR_SetCurrentEdit(kLengthField);
    activate(QBExtrusion, mode == 1 || mode == 4);
    // Nonzero while the tool runs: the bar's Return extrudes what is
    // selected, in the tool's method.
    v.gAutoExtrudeOk = mode;
    SolidClass* last = nullptr;
    for (;;) {
        // Must be tested before the general exit below, because kAutoExtruded is nonzero too and
        // would otherwise end the tool after an extrusion from the bar.
        if (NewOption == kAutoExtruded) {
            // The bar extruded the selection: its solid is the tool's last.
            last = thelist != nullptr ? SOLID_Cast(thelist->GetLast() != nullptr ? thelist->GetLast()->Data() : nullptr)
                                      : nullptr;
            NewOption = 0;
        }
        if (NewOption != 0) break;
        instruct(kModeInstruction[mode - 1]);
        if (live(last)) QBAR_Hilite(last);
        // Blind and both sides take their length from the bar: a profile
        // selected when the method was chosen in the option list waits for
        // the length, which the bar's Return extrudes; a click instead lets
        // it go and picks anew.
        const bool waitForLength = chosenInList && (mode == 1 || mode == 4) && CurvesArePreselected() != 0;
        // Cleared after the first pass, so that later turns go straight to picking.
        chosenInList = false;
        if (waitForLength) {
            Pt3D click[2];
            getPoints(1, click);
            // Returns to the top instead of leaving, so that an extrusion made from the bar during
            // the wait is taken up there and other options end the loop.
            if (NewOption != 0) continue;
            deselectAll();
        }
        if (SolidClass* made = extrudeTurn(static_cast<short>(mode))) last = made;
        else if (NewOption != kAutoExtruded) last = live(last) ? last : nullptr;
    }
    // From here on a typed value can still edit a held solid but no longer extrudes the selection.
    v.gAutoExtrudeOk = 0;
    QBAR_Activate(nullptr, 0);
}

void SolidCutOutUIO() { runFeatureTool(kCutOutTool); }
void SolidAddOnUIO() { runFeatureTool(kAddOnTool); }

void SOLIDCRVUIO_Quickbar(EntData* entity)
{
    SolidClass* solid = SOLID_Cast(entity);
    if (solid == nullptr) return;
    ProfileToolValues& v = values();
    const unsigned char subType = solid->SubType();
    void (*callback)(char (*)[255], unsigned char const*, unsigned char, short) = nullptr;
    // The draft goes to the remembered value of the solid's own tool, and the matching callback
    // keeps later edits under that tool's undo name. Other kinds of solid return with the bar
    // unchanged.
    if (subType == kExtrusion) {
        v.gExtrudeDraftAngle = solid->data.values[1];
        callback = QBExtrusion;
    } else if (subType == kAddOn) {
        v.gAddOnDraftAngle = solid->data.values[1];
        callback = QBAddOn;
    } else if (subType == kCutOut) {
        v.gCutOutDraftAngle = solid->data.values[1];
        callback = QBCutOut;
    } else {
        return;
    }
    v.gDistance = solid->data.values[0];
    const Pt3D direction = unit(Pt3D(solid->data.values[4], solid->data.values[5], solid->data.values[6]));
    reloadWith(scaled(direction, solid->data.values[0]), solid->data.values[1]);
    const short mode = solid->data.options[1];
    // An extrusion made in mode 1 or 4 gets the same component treatment as when its tool ran;
    // cut-outs and add-ons do not.
    activate(callback, subType == kExtrusion && (mode == 1 || mode == 4));
    QBAR_SetCurrentEdit(kLengthField);
    // barEdit looks here first for its target, so the next typed value changes this solid.
    gQBarEnt = solid;
}
