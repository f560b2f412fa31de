// The hole tools: one loop for the three kinds, a hole per solid pick with
// every location of that pick, and the three QuickBar edits.
#include "tools/solids/hole_tools.h"

#include <cmath>
#include <functional>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid_utilities.h"
#include "kernel/kernel.h"
#include "input/selection.h"
#include "platform/input.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/solid_picks.h"
#include "tools/solids/solid_tool_values.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kHoleUndo = 1165;
constexpr unsigned kOffTheFace = 1216, kOffTheFaceTitle = 1217;
constexpr unsigned kSimpleEditUndo = 1179, kCounterSinkEditUndo = 1180, kCounterBoreEditUndo = 1181;
constexpr short kUndoOneFlag = 5, kUndoNew = 3;
constexpr short kParentHidden = 2;
constexpr unsigned char kDeletedBySystem = 2;
constexpr short kUpToFace = 4;  // the last item of the end-condition menus
constexpr long kMaxPointPicks = 1000;
// How far a typed location may lie from the hole's face.
constexpr double kOnFace = 1e-3;

struct HoleKind {
    unsigned char subType;
    void (*load)(SolidClass*);
    QBarCallback callback;
    unsigned pick[2], pickByTwoPoints[2];  // without and with a previous hole
    unsigned location;
    bool reloadBar;
};

const HoleKind kSimple = {212, LoadHoleStatusLine, soliduio_QBSimpleHole, {1219, 5918}, {5824, 5908}, 1220, true};
const HoleKind kCounterBore = {213, QBLoadCounterBore, soliduio_QBCounterBore, {1227, 5920}, {5825, 5910}, 1228, false};
const HoleKind kCounterSink = {214, QBLoadCounderSink, soliduio_QBCounterSink, {1223, 5919}, {5826, 5909}, 1224, false};

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

using Location = HoleLocation;

// The locations of one pick: point objects (location kind 1), or one
// point of the solid along the hole's axis.
std::vector<Location> pickLocations(SolidClass* solid, long face, Pt3D* axis)
{
    std::vector<Location> out;
    if (gHoleLocType == 1) {
        SelectStruct request = gSelect->defaults;
        ENTSEL_SetMask(request.typeMask, ENT_POINT, 3);
        request.maxCount = kMaxPointPicks;
        request.shiftExtends = 1;
        if (!gSelect->GetSelect(request, 1, false) || NewOption != 0) return out;
        for (long i = 0; i < gSelect->Count(); ++i) {
            EntData* e = gSelect->Record(i).ent;
            if (e != nullptr && e->m_flags.type == ENT_POINT && e->GetNumDefPts() > 0) out.push_back({e->GetPts(0)});
        }
        *axis = GetHoleBossAxis(0, gHoleDirType);
        return out;
    }
    Location l;
    if (SOLIDUIO_GetPtOnSolid(solid, face, gHoleDirType, &l.point, &l.u, &l.v, false, axis) != 0 && NewOption == 0)
        out.push_back(l);
    return out;
}

void writeParameters(const HoleKind& k, HoleClass* hole, const Location& first, const Pt3D& axis)
{
    const SolidToolValues& g = SOLIDTOOLS_Values();
    SolidStruct& d = hole->data;
    d.options[0] = gHoleDirType;
    hole->SetLocType(gHoleLocType);
    if (axis.length() > 0) d.yAxis = axis;
    d.values[0] = g.gHoleRadius;
    d.values[1] = g.gDepth;
    d.values[2] = g.gHoleDraftAngle;
    if (k.subType == 213) d.values[3] = g.gCBRadius, d.values[4] = g.gCBDepth;
    if (k.subType == 214) d.values[3] = g.gCSRadius, d.values[4] = g.gCSAngle;
    if (k.subType != 212) d.values[5] = first.u, d.values[6] = first.v;
    if (gHoleLocType == 1) d.values[7] = g.gHoleInitLength;
    d.values[8] = g.gHoleHeight;
}

// The centre points tied to the hole by this pick, in location order, and
// whether each was made for it.
struct Centre {
    EntData* point;
    bool made;
};

// A rebuilt hole is kept only when its body still has a volume and less
// than the solid it was drilled into: a hole wider than the part leaves
// nothing, which is no hole.
bool drilledInto(SolidClass* hole, EntData* solid)
{
    double after = 0, before = 0;
    if (GEI_ClosedVolume(hole, &after) == 0) return false;
    if (solid == nullptr || GEI_ClosedVolume(solid, &before) == 0) return after > 0;
    return after > 1e-9 * before && after < before;
}

bool rebuilt(HoleClass* hole, SolidClass* solid) { return hole->Regen() > 0 && drilledInto(hole, solid); }

void dropCentre(HoleClass* hole, const Centre& c)
{
    if (c.point == nullptr) return;
    LINK_RemovePCLink(c.point, hole);
    if (c.made) {
        c.point->DrawAllWindows(0);
        c.point->SetDeleted(kDeletedBySystem);
    }
}

// One pick's hole: every location tried at once (one rebuild); when that
// fails, location by location, so that a failing location is dropped and
// the earlier ones are kept. The hole, or null when no location held.
HoleClass* makeHole(const HoleKind& k, SolidClass* solid, const std::vector<Location>& locations, const Pt3D& axis,
                    short lower, short upper, long lowerFace, long upperFace, bool* firstFailed)
{
    *firstFailed = false;
    auto* hole = new HoleClass(k.subType, static_cast<short>(lower - 1), static_cast<short>(upper - 1));
    if (lower == kUpToFace) hole->data.secondRefId = static_cast<int32_t>(lowerFace);
    if (upper == kUpToFace) hole->data.longs[0] = static_cast<int32_t>(upperFace);
    writeParameters(k, hole, locations.front(), axis);
    LINK_AddPCLink(solid, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    solid->DrawAllWindows(0);
    thelist->Insert(hole);
    std::vector<Pt3D> points;
    std::vector<Centre> centres;
    auto tie = [&](const Location& l) {
        points.push_back(l.point);
        hole->AssignPts(points.data(), static_cast<long>(points.size()));
        EntData* centre = nullptr;
        const bool made = AddPointCenterLink(hole, &centre, static_cast<long>(points.size()) - 1);
        centres.push_back({centre, made});
    };
    for (const Location& l : locations) tie(l);
    bool held = rebuilt(hole, solid);
    if (!held && locations.size() > 1) {
        // Once more one at a time, to find the locations that fail.
        for (const Centre& c : centres) dropCentre(hole, c);
        centres.clear();
        points.clear();
        size_t kept = 0;
        for (size_t i = 0; i < locations.size() && NewOption == 0; ++i) {
            tie(locations[i]);
            if (rebuilt(hole, solid)) {
                ++kept;
                continue;
            }
            if (i == 0) *firstFailed = true;
            dropCentre(hole, centres.back());
            centres.pop_back();
            points.pop_back();
            if (!points.empty()) hole->AssignPts(points.data(), static_cast<long>(points.size()));
        }
        held = kept > 0 && rebuilt(hole, solid);
    } else if (!held) {
        *firstFailed = true;
    }
    if (!held) {
        for (const Centre& c : centres) dropCentre(hole, c);
        LINK_RemoveLinks(hole, 0, 0);
        hole->SetDeleted(kDeletedBySystem);
        solid->DrawAllWindows(1);
        return nullptr;
    }
    if (undo != nullptr) undo->InitList(ISTR_Text(kHoleUndo).c_str(), 1);
    ENTU_CopyLayerFonts(solid, hole);
    hole->DrawAllWindows(1);
    if (k.reloadBar) k.load(hole);
    hole->SetSelectFaces();
    const bool assoc = rtiMgr.HasAssoc() != 0;
    for (const Centre& c : centres)
        if (c.made && assoc && c.point != nullptr) c.point->Undo(kUndoNew, 0);
    SOLIDU_PushDownLinksFonts(solid, hole);
    solid->Undo(kUndoOneFlag, kParentHidden);
    hole->Undo(kUndoNew, 0);
    if (undo != nullptr) undo->CloseList();
    // Without associativity the hole keeps its locations as its own points.
    if (!assoc)
        for (const Centre& c : centres)
            if (c.made && c.point != nullptr) c.point->SetDeleted(kDeletedBySystem);
    return hole;
}

// The end condition of a drop-down slot (1-based, as the menu shows it).
short slotValue(unsigned char slot, short fallback)
{
    double value = fallback;
    if (Prompt != nullptr) Prompt->Get(slot, &value, nullptr);
    const int v = static_cast<int>(value);
    return static_cast<short>(v >= 1 && v <= 4 ? v : fallback);
}

void holeLoop(const HoleKind& k)
{
    k.load(nullptr);
    QBAR_Activate(k.callback, 1);
    AddLocationState& s = HOLETOOLS_State();
    s.isBosses = 0;
    s.previousHole = nullptr;
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(AddtoPrevious);
    HoleClass* lastMade = nullptr;
    while (NewOption == 0 && gSelect != nullptr && thelist != nullptr) {
        const bool twoPoints = gHoleDirType == 4;
        SelectStruct request = SOLIDTOOLS_OneSolidRequest(twoPoints ? PICK_PART_OBJECTS : PICK_PART_FACES);
        const int more = s.previousHole != nullptr ? 1 : 0;
        primtools::instruct(twoPoints ? k.pickByTwoPoints[more] : k.pick[more]);
        if (lastMade != nullptr) QBAR_Hilite(lastMade);
        deselectAll();
        if (!gSelect->GetSelect(request, 1, false) || NewOption != 0 || gSelect->Count() == 0) continue;
        const SelectInfoStruct& picked = gSelect->Record(0);
        auto* solid = dynamic_cast<SolidClass*>(picked.ent);
        if (solid == nullptr) continue;
        const long face = twoPoints || picked.partIds == nullptr || picked.partCount < 1 ? -1 : picked.partIds[0];
        s.previousSolid = solid;
        s.previousFaceID = face;
        primtools::instruct(k.location);
        Pt3D axis(0, 0, 0);
        const std::vector<Location> locations = pickLocations(solid, face, &axis);
        if (locations.empty() || NewOption != 0) {
            deselectAll();
            continue;
        }
        // The end conditions, and their faces once for the whole pick.
        short lower = slotValue(3, static_cast<short>(gHoleThruType + 1));
        const short upper = slotValue(4, static_cast<short>(gHoleOptType + 1));
        if (gHoleLocType == 1 && lower == 3) lower = kUpToFace;
        long lowerFace = 0, upperFace = 0;
        if (lower == kUpToFace) lowerFace = SOLID_GetTerminationFace(solid, 1);
        if (NewOption == 0 && upper == kUpToFace) upperFace = SOLID_GetTerminationFace(solid, 2);
        if (NewOption != 0) break;
        bool firstFailed = false;
        HoleClass* hole = makeHole(k, solid, locations, axis, lower, upper, lowerFace, upperFace, &firstFailed);
        if (hole != nullptr) {
            s.previousHole = hole;
            lastMade = hole;
        } else if (k.subType == 213) {
            s.previousHole = firstFailed ? nullptr : lastMade;
        }
        deselectAll();
    }
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    s.previousHole = nullptr;
    s.previousSolid = nullptr;
    s.previousFaceID = -1;
    QBAR_Activate(nullptr, 1);
}

// ---- QuickBar edits

// The hole the bar edits: the file's target, else the bar's object.
SolidClass* barHole()
{
    auto live = [](EntData* e) {
        return e != nullptr && thelist != nullptr && thelist->Contains(e) && e->m_flags.deleted == 0;
    };
    EntData* e = live(gQBarEnt) ? gQBarEnt : QBAR_ModifyEnt(1);
    if (!live(e)) return nullptr;
    auto* s = dynamic_cast<SolidClass*>(e);
    return s != nullptr && HoleClass::IsValidType(s->SubType()) ? s : nullptr;
}

// How many fields the bar shows: the ones past them keep their values.
unsigned char shownFields(unsigned char most)
{
    const unsigned char shown = gQBar != nullptr ? gQBar->fieldCount : most;
    return shown < most ? shown : most;
}

void editHole(SolidClass* hole, unsigned undoName, const std::function<void(SolidClass&)>& write)
{
    if (SOLIDU_QuickBarEdit(undoName, true, write) != 1) return;
    // Rebuilt, but drilled away the whole part: the edit goes again.
    if (!drilledInto(hole, LINK_FirstPartnerOfKind(hole, LINK_DIR_PARENT, LINK_SOLID_HOLE))) UNDO_UndoCmd(1);
}

} // namespace

SolidClass* HOLETOOLS_MakeHole(short kind, SolidClass* solid, const std::vector<HoleLocation>& locations, const Pt3D& axis)
{
    if (kind < 0 || kind > 2 || solid == nullptr || locations.empty() || thelist == nullptr) return nullptr;
    const HoleKind* kinds[3] = {&kSimple, &kCounterBore, &kCounterSink};
    bool firstFailed = false;
    const auto lower = static_cast<short>(gHoleThruType + 1), upper = static_cast<short>(gHoleOptType + 1);
    return makeHole(*kinds[kind], solid, locations, axis, lower, upper, 0, 0, &firstFailed);
}

void SOLIDU_HolesLoop()
{
    HOLETOOLS_ClampOptions();
    SetPrompts();
    while (true) {
        switch (LastHoleSelect) {
        case 0: holeLoop(kSimple); break;
        case 1: SolidCounterBoreUIO(); break;
        case 2: SolidCounterSinkUIO(); break;
        default: SYS_Beep(7); break;
        }
        if (Prompt != nullptr) {
            const unsigned char slot = Prompt->pickedSlot;
            double value = 1;
            Prompt->Get(slot, &value, nullptr);
            const auto chosen = static_cast<int16_t>(static_cast<int>(value) - 1);
            if (slot == 3) gHoleThruType = chosen;
            if (slot == 4) gHoleOptType = chosen;
            if (slot == 5) gHoleDirType = chosen;
            if (slot == 6) {
                gHoleLocType = chosen;
                LocChange = 1;
            }
            if (slot <= 2) LastHoleSelect = slot;
            if (slot >= 3 && slot <= 6) SetPrompts();
        }
        PromptMenuClass::CheckNewOption();
        if (NewOption != 0) break;
    }
    if (Prompt != nullptr) Prompt->Remove();
}

void SolidCounterBoreUIO() { holeLoop(kCounterBore); }
void SolidCounterSinkUIO() { holeLoop(kCounterSink); }

void soliduio_QBSimpleHole(char (*texts)[255], unsigned char const*, unsigned char lastEdited, short live)
{
    double f[8] = {};
    const unsigned char shown = shownFields(8);
    primtools::readFields(texts, shown, f);
    SolidToolValues& g = SOLIDTOOLS_Values();
    const Pt3D location(f[0], f[1], f[2]);
    g.gDepth = std::fabs(f[3]);
    g.gHoleHeight = std::fabs(f[4]);
    g.gHoleRadius = std::fabs(f[5]) / 2;
    g.gHoleDraftAngle = std::fabs(f[6]);
    const bool initShown = shown > 7;
    if (initShown) g.gHoleInitLength = f[7];
    if (live != 0) return;
    SolidClass* hole = barHole();
    if (hole == nullptr) return;
    const bool moved = lastEdited <= 2;
    Pt3D onFace;
    double u = 0, v = 0;
    if (moved) {
        // The new location must lie on the face the hole stands on, a face
        // of the solid it was drilled into.
        auto* base = dynamic_cast<SolidClass*>(LINK_FirstPartnerOfKind(hole, LINK_DIR_PARENT, LINK_SOLID_HOLE));
        long face = -1;
        if (base == nullptr || SOLIDU_FindClosestPoint(base, location, &onFace, &u, &v, &face) == 0 ||
            face != hole->data.firstRefId || (onFace - location).length() > kOnFace) {
            primtools::alert(kOffTheFace, kOffTheFaceTitle);
            return;
        }
    }
    const SolidToolValues values = g;
    editHole(hole, kSimpleEditUndo, [=](SolidClass& h) {
        h.data.values[0] = values.gHoleRadius;
        h.data.values[1] = values.gDepth;
        h.data.values[8] = values.gHoleHeight;
        h.data.values[2] = values.gHoleDraftAngle;
        if (initShown) h.data.values[7] = values.gHoleInitLength;
        if (!moved) return;
        Pt3D at = location;
        h.AssignPts(&at, 1);
        h.data.values[5] = u;
        h.data.values[6] = v;
        // The location the hole is rebuilt at is its first centre point.
        if (EntData* centre = LINK_FirstPartnerOfKind(&h, LINK_DIR_PARENT, LINK_FEATURE_LOCATION)) {
            if (undo != nullptr) undo->SavePts(centre);
            centre->AssignPts(&at, 1);
        }
    });
}

namespace {

// The counterbore's and the countersink's bars: the main hole's four
// fields, the bore's two (the diameter halved, the other as typed in
// size) and the initial length where shown; the bore's two are written to
// values 4 and 5 in the bar's order of radius and second value.
struct BoreBar {
    double SolidToolValues::*first;   // field 4
    bool firstIsDiameter;
    double SolidToolValues::*second;  // field 5
    bool secondIsDiameter;
    unsigned undoName;
};
const BoreBar kCounterBoreBar = {&SolidToolValues::gCBDepth, false, &SolidToolValues::gCBRadius, true,
                                 kCounterBoreEditUndo};
const BoreBar kCounterSinkBar = {&SolidToolValues::gCSRadius, true, &SolidToolValues::gCSAngle, false,
                                 kCounterSinkEditUndo};

void boreHoleTyped(const BoreBar& bar, char (*texts)[255], short live)
{
    double f[7] = {};
    const unsigned char shown = shownFields(7);
    primtools::readFields(texts, shown, f);
    SolidToolValues& g = SOLIDTOOLS_Values();
    g.gDepth = std::fabs(f[0]);
    g.gHoleHeight = std::fabs(f[1]);
    g.gHoleRadius = std::fabs(f[2]) / 2;
    g.gHoleDraftAngle = std::fabs(f[3]);
    g.*bar.first = std::fabs(f[4]) / (bar.firstIsDiameter ? 2 : 1);
    g.*bar.second = std::fabs(f[5]) / (bar.secondIsDiameter ? 2 : 1);
    const bool initShown = shown > 6;
    if (initShown) g.gHoleInitLength = std::fabs(f[6]);
    SolidClass* hole = live == 0 ? barHole() : nullptr;
    if (hole == nullptr) return;
    const SolidToolValues values = g;
    // The bars show the height: the edits write it as they write the rest.
    const bool counterBore = &bar == &kCounterBoreBar;
    editHole(hole, bar.undoName, [=](SolidClass& h) {
        h.data.values[0] = values.gHoleRadius;
        h.data.values[1] = values.gDepth;
        h.data.values[8] = values.gHoleHeight;
        h.data.values[2] = values.gHoleDraftAngle;
        h.data.values[3] = counterBore ? values.gCBRadius : values.gCSRadius;
        h.data.values[4] = counterBore ? values.gCBDepth : values.gCSAngle;
        if (initShown) h.data.values[7] = values.gHoleInitLength;
    });
}

} // namespace

void soliduio_QBCounterBore(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    boreHoleTyped(kCounterBoreBar, texts, live);
}

void soliduio_QBCounterSink(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    boreHoleTyped(kCounterSinkBar, texts, live);
}
