// The locations of bosses and holes: centre points, adding locations while
// Option is held, the hole prompt line and the hole QuickBar loaders.
#include "tools/solids/hole_locations.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/input.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/solid_tool_values.h"
#include "ui/dialog.h"

int16_t gKeepCore = 0, gBossDirType = 0, gHoleLocType = 0, gHoleThruType = 0, gHoleOptType = 1, gHoleDirType = 0;
uint8_t LastHoleSelect = 2;
short LocChange = 0;

namespace {

AddLocationState gState;

// Centre points closer than this to a location stand for it.
constexpr double kSamePoint = 1e-4;
constexpr double kProjectTolerance = 0.001;
// The cursor of adding locations.
constexpr short kAddCursor = 38;
// Strings: the instruction of adding to a boss; the hole kinds' location
// instructions; the undo names of adding a location; the refusal of a
// boss location past the limit.
constexpr unsigned kBossLocation = 5794;
constexpr unsigned kHoleLocation[3] = {1220, 1228, 1224};
constexpr unsigned kAddBossUndo = 5922, kAddHoleUndo = 5917;
constexpr unsigned kTooManyBossLocations = 6365;
// Undo: an entity recorded as new.
constexpr short kUndoNew = 3;
constexpr unsigned char kDeletedBySystem = 2;
// Link class of a location's point.
constexpr unsigned char kLocationClass = 2;

// Stored choices and their ranges; a value outside takes the factory one.
struct ChoiceRow {
    const char* key;
    int16_t* value;
    int16_t low, high, factory;
};
const ChoiceRow kChoices[] = {
    {"gKeepCore", &gKeepCore, 0, 1, 0},         {"gBossDirType", &gBossDirType, 0, 4, 0},
    {"gHoleLocType", &gHoleLocType, 0, 1, 0},   {"gHoleThruType", &gHoleThruType, 0, 3, 0},
    {"gHoleOptType", &gHoleOptType, 0, 3, 1},   {"gHoleDirType", &gHoleDirType, 0, 4, 0},
};

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// The axis a click is projected along, and the location: the solid's
// closest point for axis kind 0, else the click projected along the
// feature's axis (and against it when that misses); the click itself when
// neither finds the solid.
Pt3D placeOnSolid(SolidClass* feature, const Pt3D& clicked)
{
    SolidClass* solid = gState.previousSolid;
    if (solid == nullptr) return clicked;
    const short kind = feature->data.options[0];
    if (kind == 0) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = gState.previousFaceID;
        if (GEI_FindClosestPoint(solid, clicked, &closest, &u, &v, &face) != 0) {
            gState.previousFaceID = face;
            return closest;
        }
        return clicked;
    }
    const Pt3D axis = feature->data.yAxis;
    const short mode = gState.previousFaceID == -1 ? 1 : 3;
    for (const Pt3D& direction : {axis, axis.neg()}) {
        Pt3D hits[2], normal;
        double u = 0, v = 0;
        long id = gState.previousFaceID;
        if (direction.length() > 0 &&
            GEI_ProjectPt(solid, mode, direction, clicked, kProjectTolerance, hits, &normal, &u, &v, &id) != 0)
            return hits[0];
    }
    return clicked;
}

// The feature's definition points again from its linked centre points, in
// link order.
void rebuildFromCentres(SolidClass* feature)
{
    qozList centres;
    LINK_GetLinks(centres, feature, LINK_DIR_PARENT, LINK_FEATURE_LOCATION);
    std::vector<Pt3D> points;
    for (long i = 0; i < centres.Count(); ++i)
        if (auto* e = static_cast<EntData*>(centres.Data(i)); e != nullptr && e->GetNumDefPts() > 0)
            points.push_back(e->GetPts(0));
    if (!points.empty()) feature->AssignPts(points.data(), static_cast<long>(points.size()));
    feature->AttachFeatureClues();
}

// One location added to the feature made last: one undo command, undone at
// once when the feature cannot be rebuilt with it.
void addLocation(const Pt3D& clicked)
{
    SolidClass* feature = gState.previousHole;
    if (feature == nullptr || feature->GetNumDefPts() <= 0) return;
    if (gState.isBosses != 0 && feature->GetNumDefPts() >= kMaxBossLocations) {
        // The boss's regeneration reads no more locations than this.
        SYS_Beep(7);
        DLGC_PromptMessage(kPromptInformation, 0, ISTR_Text(kTooManyBossLocations).c_str());
        return;
    }
    if (undo != nullptr) undo->InitList(ISTR_Text(gState.isBosses != 0 ? kAddBossUndo : kAddHoleUndo).c_str(), 1);
    if (undo != nullptr) undo->SaveLinks(feature);
    Pt3D location = clicked;
    if (gState.isBosses != 0 || gHoleLocType == 0) location = placeOnSolid(feature, clicked);
    rebuildFromCentres(feature);
    std::vector<Pt3D> points;
    for (long i = 0; i < feature->GetNumDefPts(); ++i) points.push_back(feature->GetPts(i));
    points.push_back(location);
    feature->AssignPts(points.data(), static_cast<long>(points.size()));
    EntData* centre = nullptr;
    const bool made = AddPointCenterLink(feature, &centre, static_cast<long>(points.size()) - 1);
    if (undo != nullptr) undo->CloseList();
    feature->DrawAllWindows(0);
    if (feature->Regen() > 0) {
        // Recorded after the close: it joins the command just closed, the
        // top of the undo list.
        if (made && centre != nullptr) centre->Undo(kUndoNew, 0);
        if (undo != nullptr) undo->CloseList();
    } else {
        if (centre != nullptr) LINK_RemovePCLink(centre, feature);
        if (made && centre != nullptr) {
            centre->DrawAllWindows(0);
            centre->SetDeleted(kDeletedBySystem);
        }
        UNDO_UndoCmd(1);
    }
    feature->DrawAllWindows(1);
}

} // namespace

void HOLETOOLS_BindOptions()
{
    for (const ChoiceRow& row : kChoices) STORE_Bind(row.key, row.value);
    STORE_Bind("LastHoleSelect", &LastHoleSelect);
}

void HOLETOOLS_ClampOptions()
{
    for (const ChoiceRow& row : kChoices)
        if (*row.value < row.low || *row.value > row.high) *row.value = row.factory;
    if (LastHoleSelect > 2) LastHoleSelect = 2;
}

AddLocationState& HOLETOOLS_State() { return gState; }

void HOLETOOLS_ResetState() { gState = AddLocationState{}; }

bool AddPointCenterLink(SolidClass* feature, EntData** point, long index)
{
    if (point != nullptr) *point = nullptr;
    if (feature == nullptr || index < 0 || index >= feature->GetNumDefPts()) return false;
    const Pt3D at = feature->GetPts(index);
    EntData* found = nullptr;
    for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        // The cheap tests first: most of a document is not a point.
        if (e == nullptr || e->m_flags.type != ENT_POINT || e->GetNumDefPts() < 1) continue;
        if (distance(e->GetPts(0), at) <= kSamePoint && e->CheckFlags()) found = e;
    }
    bool made = false;
    if (found == nullptr) {
        Pt3D p = at;
        auto* centre = new PointClass(p);
        if (thelist != nullptr) thelist->Insert(centre);
        centre->DrawAllWindows(1);
        found = centre;
        made = true;
    }
    LINK_AddPCLink(found, feature, LINK_FEATURE_LOCATION, 0, kLocationClass);
    if (point != nullptr) *point = found;
    return made;
}

short AddtoPrevious(short)
{
    const long state = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    if (state == -1) {
        DLGC_PromptMessage(kPromptRestore, 0, "");
        return 0;
    }
    if (state == gState.lastCopyID || gState.previousHole == nullptr) return 0;
    gState.lastCopyID = state;
    globals->SetExecuteWhenOptionHit(nullptr);
    if (gState.FirstTime != 0) {
        gState.saveCursor = evt_CurrentSarnixCursor;
        gState.FirstTime = 0;
    }
    EVT_SetSarnixCursor(kAddCursor);
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 1);
    const unsigned prompt = gState.isBosses != 0 ? kBossLocation : kHoleLocation[LastHoleSelect > 2 ? 0 : LastHoleSelect];
    DLGC_PromptMessage(kPromptInformation, 0, ISTR_Text(prompt).c_str());
    globals->SetExecuteWhenOptionHit(AbortDoHole);
    gState.lastAbortID = -2;
    gState.gAbort = 0;
    while (NewOption == 0 && gState.gAbort == 0) {
        Pt3D pts[2];
        long count = 1;
        short button = kNoButton;
        EVT_GetModelPts(&count, pts, 2, 2, &button, 0, nullptr);
        if (NewOption != 0 || gState.gAbort != 0) break;
        if (button != kPrimaryButton) continue;
        addLocation(pts[0]);
        while (NewOption == 0 && SYS_ButtonHit() != 0) {
            short x = 0, y = 0, b = 0, window = -1;
            char key = kNoInputKey;
            EVT_GetMouse(&x, &y, &key, &b, 0, &window);
        }
    }
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(AddtoPrevious);
    return 0;
}

short AbortDoHole(short)
{
    const long state = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    if (state == -1 || state == 0) {
        DLGC_PromptMessage(kPromptRestore, 0, "");
        gState.gAbort = 1;
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
        EVT_SetSarnixCursor(gState.saveCursor);
        gState.FirstTime = 1;
    } else {
        gState.gAbort = 0;
        gState.lastAbortID = state;
    }
    return 0;
}

namespace {

// The hole prompt line: pictures and help texts of the kind buttons, the
// drop-downs' help texts and menus.
constexpr short kKindPictures[3] = {1071, 1070, 264};
constexpr unsigned kKindHelp[3] = {1229, 1230, 1231};
// The lower end condition's help has a number of its own: 1232 is the
// rotate tool's.
constexpr unsigned kThruHelp = 6367, kOptHelp = 5858, kDirHelp = 5853, kLocHelp = 5896;
constexpr unsigned char kThruMenu = 20, kThruMenuAtPoints = 76, kOptMenu = 73, kDirMenu = 25, kDirMenuAtPoints = 75,
                        kLocMenu = 74;

void addDropDown(unsigned char slot, double value, unsigned char menu, unsigned help)
{
    Prompt->Add(kPromptDropDown, slot, 1, value, menu, "", ISTR_Text(help).c_str());
}

} // namespace

void SetPrompts()
{
    HOLETOOLS_ClampOptions();
    if (Prompt == nullptr) return;
    Prompt->Open();
    for (unsigned char slot = 0; slot < 3; ++slot)
        Prompt->Add(kPromptPictureButton, slot, 1, kKindPictures[slot], 0, "", ISTR_Text(kKindHelp[slot]).c_str());
    // At point objects there is no next face to reach: the menu's third
    // item is up to a chosen face.
    if (gHoleLocType == 1 && gHoleThruType == 3) gHoleThruType = 2;
    if (gHoleLocType == 0 && gHoleThruType == 2 && LocChange != 0) gHoleThruType = 3;
    LocChange = 0;
    addDropDown(3, gHoleThruType + 1, gHoleLocType == 1 ? kThruMenuAtPoints : kThruMenu, kThruHelp);
    addDropDown(4, gHoleOptType + 1, kOptMenu, kOptHelp);
    if (gHoleLocType == 1) {
        addDropDown(5, 1, kDirMenuAtPoints, kDirHelp);
        gHoleDirType = 4;
    } else {
        addDropDown(5, gHoleDirType + 1, kDirMenu, kDirHelp);
    }
    addDropDown(6, gHoleLocType + 1, kLocMenu, kLocHelp);
    Prompt->Close();
    Prompt->pickedSlot = LastHoleSelect;
    Prompt->Draw();
}

namespace {

using primtools::BarField;
using primtools::BarLayout;

constexpr BarField kDepth{1218, QBAR_Length}, kHeight{5670, QBAR_Length}, kDiameter{378, QBAR_Length},
    kDraft{1030, QBAR_Angle}, kInitLength{1551, QBAR_Length};

// The bar's fields with their values; the initial length, last, only with
// location kind 1.
void loadHoleBar(std::vector<BarField> fields, std::vector<double> values, double initLength)
{
    if (gHoleLocType == 1) {
        fields.push_back(kInitLength);
        values.push_back(initLength);
    }
    BarLayout layout{};
    layout.count = static_cast<unsigned char>(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) layout.fields[i] = fields[i];
    layout.current = -1;
    primtools::loadBar(layout, values.data(), false);
}

} // namespace

void LoadHoleStatusLine(SolidClass* hole)
{
    const SolidToolValues& g = SOLIDTOOLS_Values();
    const Pt3D at = hole != nullptr && hole->GetNumDefPts() > 0 ? hole->GetPts(0) : Pt3D(0, 0, 0);
    const std::vector<BarField> fields = {primtools::kPointX, primtools::kPointY, primtools::kPointZ, kDepth,
                                          kHeight, kDiameter, kDraft};
    if (hole != nullptr) {
        const double* v = hole->data.values;
        loadHoleBar(fields, {at.x, at.y, at.z, v[1], v[8], 2 * v[0], v[2]}, v[7]);
    } else {
        loadHoleBar(fields, {at.x, at.y, at.z, g.gDepth, g.gHoleHeight, 2 * g.gHoleRadius, g.gHoleDraftAngle},
                    g.gHoleInitLength);
    }
}

namespace {

// The counterbore's and countersink's bars: the main hole's four fields
// and the bore's two, from the hole (value, and whether it shows doubled)
// or from the remembered values.
struct BoreFields {
    BarField fields[2];
    int values[2];
    bool doubled[2];
    double SolidToolValues::*remembered[2];
};

void loadBoreBar(SolidClass* hole, const BoreFields& bore)
{
    const SolidToolValues& g = SOLIDTOOLS_Values();
    const std::vector<BarField> fields = {kDepth, kHeight, kDiameter, kDraft, bore.fields[0], bore.fields[1]};
    std::vector<double> values;
    double init = g.gHoleInitLength;
    if (hole != nullptr) {
        const double* v = hole->data.values;
        values = {v[1], v[8], 2 * v[0], v[2]};
        init = v[7];
    } else {
        values = {g.gDepth, g.gHoleHeight, 2 * g.gHoleRadius, g.gHoleDraftAngle};
    }
    for (int i = 0; i < 2; ++i) {
        const double value = hole != nullptr ? hole->data.values[bore.values[i]] : g.*bore.remembered[i];
        values.push_back(bore.doubled[i] ? 2 * value : value);
    }
    loadHoleBar(fields, values, init);
}

} // namespace

void QBLoadCounderSink(SolidClass* hole)
{
    loadBoreBar(hole, {{{1221, QBAR_Length}, {1222, QBAR_Angle}},
                       {3, 4},
                       {true, false},
                       {&SolidToolValues::gCSRadius, &SolidToolValues::gCSAngle}});
}

void QBLoadCounterBore(SolidClass* hole)
{
    loadBoreBar(hole, {{{1226, QBAR_Length}, {1225, QBAR_Length}},
                       {4, 3},
                       {false, true},
                       {&SolidToolValues::gCBDepth, &SolidToolValues::gCBRadius}});
}
