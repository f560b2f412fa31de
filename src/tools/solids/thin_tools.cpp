// The thin extrusion, thicken, rib and lip tools, their bars and their
// Option-key hooks.
#include "tools/solids/thin_tools.h"

#include <cmath>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/profile_tool_support.h"
#include "tools/solids/profile_tools.h"
#include "ui/dialog.h"
#include "tools/solids/solid_picks.h"
#include "ui/message_box.h"

using namespace profiletools;

namespace {

// Runs four interactive tools as loops of turns that end once NewOption is nonzero: a turn asks
// for its picks, builds a feature solid from the current tool values, links it to its parents and
// commits it. The quick bar callbacks write typed numbers into those same shared values and, when
// the bar holds a live solid, edit that solid through SOLIDU_QuickBarEditOf. A typed number
// therefore serves both the solid in the bar and the next one made. The thin, thicken and rib
// tools install a bar callback and an Option hook while they run and clear both on leaving.
constexpr unsigned char kThin = 241, kThicken = 242, kRib = 227, kLip = 206;
constexpr short kMillimetres = 4, kCentimetres = 5;
constexpr const char* kLogSource = "cad_entities/solids/solidcrv";
// The thin extrusion grows on side 2 when it is made.
constexpr short kThinStartSide = 2;
// The undo names of our own: the rib, and its flip.
constexpr unsigned kRibUndo = 6502, kRibFlipUndo = 6503;

ProfileToolValues& values() { return SOLIDCRV_Values(); }

// Reads 0 when there are no globals. The hooks act only on -1, so they do nothing in that case.
long optionState() { return globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0; }
void setOptionHook(short (*hook)(short))
{
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(hook);
}

// The bar's solid, when it is a live solid.
SolidClass* barSolid()
{
    // The entity in the bar may be something other than a solid, or a solid that is no longer
    // live; both give null, which callers take as "store the values, edit nothing".
    SolidClass* s = SOLID_Cast(QBAR_ModifyEnt(1));
    return live(s) ? s : nullptr;
}

// ------------------------------------------------------------ thin

constexpr unsigned kThinLabels[5] = {150, 151, 152, 236, 222};
// QBThinExtrusion relies on this order by number: fields 0 to 2 are the vector, 3 its length, 4
// the wall. An edited index of 3 there means that the length was typed.
constexpr unsigned char kThinKinds[5] = {QBAR_VectorX, QBAR_VectorY, QBAR_VectorZ, QBAR_Length, QBAR_Length};

// The region of the sketch the first picked curve belongs to, when it has
// one: then the region alone is the thin solid's parent.
EntData* sketchRegionOf(EntData* first)
{
    if (first == nullptr) return nullptr;
    // Links in the parent direction are passed over, and the first sketch link that leads to a
    // freeform surface wins.
    for (SmartStruct* l = first->Links(); l != nullptr; l = l->next)
        if (l->direction != LINK_DIR_PARENT && l->kind == LINK_SKETCH && l->partner != nullptr &&
            l->partner->m_flags.type == ENT_FREEFORM_SURFACE)
            return l->partner;
    return nullptr;
}

// Only the first picked curve decides. If it has a sketch region, one link to the region stands
// for the whole pick; otherwise every picked curve gets a link of its own, so three curves give
// three links.
void linkThinParents(SolidClass* solid, const std::vector<EntData*>& picked)
{
    if (picked.empty()) return;
    if (EntData* region = sketchRegionOf(picked[0])) {
        LINK_AddPCLink(region, solid, LINK_SOLID_THIN, 0, LINK_CLASS_ORDINARY);
        return;
    }
    for (EntData* e : picked) LINK_AddPCLink(e, solid, LINK_SOLID_THIN, 0, LINK_CLASS_ORDINARY);
}

// One thin extrusion from picked curves and two points. Null means that nothing was made, either
// because input was given up or because the commit failed; the caller then keeps its previous
// solid.
SolidClass* thinTurn()
{
    ProfileToolValues& v = values();
    instruct(1058);
    // Curves selected beforehand are used without asking. The loop in SolidThinUIO deselects after
    // each turn, so this normally serves the first turn and later ones ask for a pick.
    if (CurvesArePreselected() == 0) {
        deselectAll();
        if (!pick(curvesRequest(false, true), 1, 32000)) return nullptr;
    }
    const std::vector<EntData*> picked = selected();
    QBAR_Hilite(short(0));
    instruct(1059);
    Pt3D points[3];
    // Input is checked before any solid is created, so leaving here has nothing to undo. A changed
    // NewOption also lands here, including the one QBThinExtrusion sets after making a solid from
    // typed values.
    if (getPoints(2, points) < 2 || NewOption != 0) return nullptr;
    const Pt3D vector = points[1] - points[0];
    // Two clicks on the same spot give no direction to extrude along.
    if (length(vector) == 0) return nullptr;
    SolidClass* solid = nullptr;
    CreateThinSolid(&solid, vector, kThinStartSide, v.gThinOffset);
    linkThinParents(solid, picked);
    if (!commitNew(solid, 1060, 1, {})) return nullptr;
    solid->DrawAllWindows(kDraw);
    QBLoadThinExtrudeVec(vector.x, vector.y, vector.z, v.gThinOffset);
    return solid;
}

// ------------------------------------------------------------ thicken

void loadThickenBar() { loadOneField(1054, QBAR_Length, values().gThickness); }

SolidClass* thickenTurn()
{
    instruct(1056);
    deselectAll();
    SelectStruct req = bodiesRequest(true, true, true, false);
    ENTSEL_SetMask(req.typeMask, ENT_TEXT, 1);
    if (!pick(req, 1, 32000)) return nullptr;
    return SOLIDU_ThickenSelected();
}

// ------------------------------------------------------------ rib

bool ribFlipHint = false;

// The layout and its callback must be switched together. QBRib reads field 1 as the draft angle,
// whereas QBRib2 reads field 1 as the second thickness and field 2 as the draft.
void loadRibBar(uint8_t option)
{
    ProfileToolValues& v = values();
    if (option == 2) {
        static constexpr unsigned labels[3] = {5336, 5337, 1030};
        static constexpr unsigned char kinds[3] = {QBAR_Length, QBAR_Length, QBAR_Angle};
        const double f[3] = {v.gThickness, v.gThickness2, v.gRibDraftAngle};
        loadBar(3, labels, f, kinds);
        QBAR_Activate(QBRib2, 1);
        return;
    }
    static constexpr unsigned labels[2] = {1054, 1030};
    static constexpr unsigned char kinds[2] = {QBAR_Length, QBAR_Angle};
    const double f[2] = {v.gThickness, v.gRibDraftAngle};
    loadBar(2, labels, f, kinds);
    QBAR_Activate(QBRib, 1);
}

void ribPrompt()
{
    if (Prompt == nullptr) return;
    Prompt->Open();
    Prompt->Add(kPromptDropDown, 0, 1, SOLIDCRV_Choice(LastRibSelect, 1, 3, 3), 65, "", ISTR_Text(5340).c_str());
    Prompt->Add(kPromptCheckBox, 1, 1, SOLIDCRV_Choice(LastExtendSelect, 0, 1, 0), 0, ISTR_Text(5339).c_str(),
                ISTR_Text(5339).c_str());
    Prompt->Close();
    Prompt->Draw();
}

void readRibPrompt()
{
    if (Prompt == nullptr) return;
    // The locals start from the current choices, so a slot that Get leaves unwritten keeps its old
    // value.
    double option = LastRibSelect, extend = LastExtendSelect;
    Prompt->Get(0, &option, nullptr);
    Prompt->Get(1, &extend, nullptr);
    LastRibSelect = static_cast<uint8_t>(option);
    SOLIDCRV_Choice(LastRibSelect, 1, 3, 3);
    const uint8_t wanted = extend != 0 ? 1 : 0;
    // Compared before LastExtendSelect is overwritten; after the assignment the change could no
    // longer be seen. The selection is dropped only when the check box has really changed.
    if (wanted != LastExtendSelect) deselectAll();
    LastExtendSelect = wanted;
}

// Three inputs in a fixed order: the solid, the curves, then two points whose difference becomes
// the rib's direction. Nothing is created until all three are in, so the early returns leave the
// document without a half-made rib.
SolidClass* ribTurn(uint8_t option)
{
    ProfileToolValues& v = values();
    instruct(ribFlipHint ? 5338 : 4748);
    deselectAll();
    if (!pick(bodiesRequest(true, false, false, false), 1, 1)) return nullptr;
    // Taken now because the selection is cleared before the curves are picked, and the record
    // would be gone.
    SolidClass* base = SOLID_Cast(gSelect->Record(0).ent);
    if (base == nullptr) return nullptr;
    instruct(4749);
    deselectAll();
    if (!pick(curvesRequest(false, true), 1, 1000)) return nullptr;
    const std::vector<EntData*> curves = selected();
    instruct(4750);
    Pt3D points[3];
    if (getPoints(2, points) < 2 || NewOption != 0) return nullptr;
    SolidClass* rib = newSolid(kRib);
    // The meaning of value 1 depends on the option. With thickness 3, second thickness 2 and draft
    // 5, option 2 stores 3, 2, 5, while the other options store 3, 5. ribEdit writes the same
    // slots and has to stay in step with this.
    rib->data.values[0] = v.gThickness;
    if (option == 2) {
        rib->data.values[1] = v.gThickness2;
        rib->data.values[2] = v.gRibDraftAngle;
    } else {
        rib->data.values[1] = v.gRibDraftAngle;
    }
    rib->data.xAxis = points[1] - points[0];
    // Option word 0 is what RibFlipOptionCallback tests before it flips, and word 1 is the flip
    // itself, which starts at 0 and is toggled there.
    rib->data.options[0] = option;
    rib->data.options[1] = 0;
    rib->data.options[2] = LastExtendSelect;
    // The base solid is linked as history and the curves as ordinary parents; the lip and the
    // thicken of a solid make the same distinction.
    LINK_AddPCLink(base, rib, LINK_SOLID_RIB, 0, LINK_CLASS_HISTORY);
    for (EntData* c : curves) LINK_AddPCLink(c, rib, LINK_SOLID_RIB, 0, LINK_CLASS_ORDINARY);
    if (!commitOnBase(base, rib, kRibUndo, 1, {}, true)) {
        deselectAll();
        return nullptr;
    }
    rib->DrawAllWindows(kDraw);
    QBAR_Hilite(rib);
    return rib;
}

// ------------------------------------------------------------ lip

// The lip kinds' instructions: index 0 a groove, 1 a lip.
constexpr unsigned kSectionInstruction[2] = {4752, 4751};
constexpr unsigned kEdgeInstruction[2] = {4755, 4754};

} // namespace

// Tries every section curve against every part and keeps the closest pair. The axis is the edge's
// tangent at the foot of the section's nearest point, made unit length. Entities that are not
// curves, and part ids that yield no curve, are passed over.
Pt3D SOLIDU_LipAxis(SolidClass* solid, const std::vector<EntData*>& sections, const std::vector<long>& parts)
{
    Pt3D axis(1, 0, 0);
    // Also a cut-off: a pair at this distance or farther is never taken, and the default axis
    // stays.
    double best = 100000;
    for (EntData* s : sections) {
        auto* section = dynamic_cast<CurveClass*>(s);
        if (section == nullptr) continue;
        for (long id : parts) {
            auto* edge = dynamic_cast<CurveClass*>(IdToCurve(solid, id));
            if (edge == nullptr) continue;
            Pt3D onSection, onEdge;
            // Starts negative so that a distance left unset is recognised below and the pair
            // skipped.
            double distance = -1;
            CURVE_MinDistance(section, edge, &onSection, &onEdge, &distance);
            // An equal distance does not replace the earlier pair: with distances 5, 2 and 2, the
            // second pair gives the axis.
            if (distance < 0 || distance >= best) continue;
            Pt3D foot, tangent;
            double t = 0;
            // Best is updated only after this test, so an edge that is near but gives no usable
            // tangent does not shut out one farther away.
            if (edge->ProjectPoint(0, onSection, &foot, &tangent, &t) == 0 || length(tangent) == 0) continue;
            axis = unit(tangent);
            best = distance;
        }
    }
    return axis;
}

namespace {

// One lip; false when the turn is to end.
bool lipTurn(short kind)
{
    // Kind indexes the two instruction tables, so it must be 0 or 1; DoLipUIO sees to that. Giving
    // up the section curves or the point ends the run.
    instruct(kSectionInstruction[kind]);
    deselectAll();
    if (!pick(curvesRequest(false, true), 1, 1000)) return false;
    const std::vector<EntData*> sections = selected();
    instruct(4753);
    Pt3D points[2];
    if (getPoints(1, points) < 1 || NewOption != 0) return false;
    instruct(kEdgeInstruction[kind]);
    deselectAll();
    // Giving up at this stage ends the run only if a new option was chosen. Otherwise true is
    // returned and the caller starts again from the section curves.
    if (!pick(bodiesRequest(true, false, true, true), 1, 32000)) return NewOption == 0;
    SolidClass* base = SOLID_Cast(gSelect->Record(0).ent);
    if (base == nullptr) return true;
    std::vector<long> parts;
    bool byFace = false;
    for (long i = 0; i < gSelect->Count(); ++i) {
        // A single face among the picks marks the whole lip as made by face. Each record
        // contributes one id, that of its first part.
        byFace = byFace || gSelect->Record(i).kind == PICK_KIND_FACE;
        parts.push_back(firstPartOf(i));
    }
    auto* lip = new BlendSolidClass();
    lip->m_flags.SetSubType(kLip);
    lip->AssignPts(points, 1);
    lip->data.xAxis = SOLIDU_LipAxis(base, sections, parts);
    lip->data.options[0] = kind;
    lip->data.options[1] = 0;
    lip->data.options[2] = byFace ? 1 : 0;
    // The clicked point gets a marker entity of its own, which is handed to the commit along with
    // the lip.
    EntData* marker = AddSweepOrigin(lip, points[0]);
    if (marker != nullptr) marker->SetOwnerKind(0);
    for (long id : parts) lip->SetEdgeProperties(id, -1, -1, 0, 0);
    LINK_AddPCLink(base, lip, LINK_SOLID_LIP, 0, LINK_CLASS_HISTORY);
    for (EntData* c : sections) LINK_AddPCLink(c, lip, LINK_SOLID_LIP, 0, LINK_CLASS_ORDINARY);
    if (!commitOnBase(base, lip, 4756, 1, {marker}, true)) {
        // After a failed commit the marker is disposed of here: its links are removed first, then
        // it is flagged as deleted.
        if (marker != nullptr) {
            LINK_RemoveLinks(marker, 0, 0);
            marker->SetDeleted(kDeletedBySystem);
        }
    } else {
        lip->DrawAllWindows(kDraw);
    }
    deselectAll();
    return NewOption == 0;
}

} // namespace

// ------------------------------------------------------------ the tools

SolidClass* SOLIDU_ThickenSelected()
{
    // Works on the selection as it stands, so the caller must have picked already. Only record 0
    // is thickened, whatever else is selected.
    ProfileToolValues& v = values();
    if (gSelect == nullptr || gSelect->Count() == 0) return nullptr;
    EntData* picked = gSelect->Record(0).ent;
    if (picked == nullptr) return nullptr;
    SolidClass* solid = newSolid(kThicken);
    solid->data.values[0] = v.gThickness;
    SolidClass* body = SOLID_Cast(picked);
    if (body != nullptr) {
        qozList faces(static_cast<long>(sizeof(long)), 10);
        const long count = ENTSEL_GetSelectedSolidFaces(picked, faces);
        const long stored = static_cast<long>(body->data.faceIds.size());
        // With 6 stored faces, 6 selected give -1 for the whole solid, and 2 selected give the id
        // of the first one picked. The test for more than 0 keeps a solid without stored faces,
        // where 0 equals 0, from counting as wholly selected.
        solid->data.firstRefId = count > 0 && count == stored ? -1 : static_cast<int32_t>(firstPartOf(0));
    }
    LINK_AddPCLink(picked, solid, LINK_SOLID_THICKEN, 0, body != nullptr ? LINK_CLASS_HISTORY : LINK_CLASS_ORDINARY);
    // A solid is the base that the thicken is committed on; a surface has no base solid, so its
    // thicken is committed as a new one.
    const bool made = body != nullptr ? commitOnBase(body, solid, 1055, 1, {}) : commitNew(solid, 1055, 1, {});
    if (!made) {
        note(5179, 5180);
        return nullptr;
    }
    QBAR_Hilite(solid);
    return solid;
}

// Fills in parameters only; linking the parents and committing are left to the caller. The length
// is stored beside the vector it came from, so (0, 3, 4) gives value 0 as 5 and values 4 to 6 as
// 0, 3, 4. Whoever changes one must change the other, as QBThinExtrusion does.
void CreateThinSolid(SolidClass** solid, Pt3D vector, short side, double thickness)
{
    if (solid == nullptr) return;
    *solid = newSolid(kThin);
    (*solid)->data.values[0] = length(vector);
    (*solid)->data.values[1] = thickness;
    (*solid)->data.values[4] = vector.x;
    (*solid)->data.values[5] = vector.y;
    (*solid)->data.values[6] = vector.z;
    (*solid)->data.options[0] = side;
}

// Loading the bar also stores the thickness as the shared wall value, so the next thin extrusion
// takes it over.
void QBLoadThinExtrudeVec(double dx, double dy, double dz, double thickness)
{
    values().gThinOffset = thickness;
    loadVectorBar(kThinLabels, kThinKinds, Pt3D(dx, dy, dz), thickness);
}

// Either edits the solid in the bar or, while the thin tool is running with something selected,
// makes a new extrusion from the typed numbers. The components always give the direction; the
// edited field decides where the length comes from.
void QBThinExtrusion(char (*texts)[255], unsigned char const*, unsigned char edited, short liveFlag)
{
    ProfileToolValues& v = values();
    double f[5] = {};
    readFields(texts, 5, f);
    v.gExtrudeDX = f[0];
    v.gExtrudeDY = f[1];
    v.gExtrudeDZ = f[2];
    v.gDistance = f[3];
    v.gThinOffset = f[4];
    const Pt3D components(f[0], f[1], f[2]);
    // Without components there is no direction to scale, and a typed length of 0 would collapse
    // the vector.
    if (length(components) == 0 || (edited == 3 && f[3] == 0)) {
        beep();
        return;
    }
    if (liveFlag != 0) return;
    if (SolidClass* solid = barSolid()) {
        // Components (0, 3, 4) typed give a length of 5. If the length field is then set to 10,
        // the direction is kept and the vector becomes (0, 6, 8).
        if (edited != 3) v.gDistance = length(components);
        const Pt3D vector = scaled(unit(components), v.gDistance);
        if (SOLIDU_QuickBarEditOf(solid, 1057, [&](SolidClass& s) {
                s.data.values[0] = v.gDistance;
                s.data.values[1] = v.gThinOffset;
                s.data.values[4] = vector.x;
                s.data.values[5] = vector.y;
                s.data.values[6] = vector.z;
            }) == 1)
            QBLoadThinExtrudeVec(vector.x, vector.y, vector.z, v.gThinOffset);
        return;
    }
    // gAutoExtrudeOk is 1 only while SolidThinUIO runs, so typing in the bar at other times
    // creates nothing.
    if (v.gAutoExtrudeOk == 0 || gSelect == nullptr || gSelect->Count() == 0) return;
    // A typed wall, field 4, leaves the length in the bar in force, just as a typed length does.
    const double size = edited == 3 || edited == 4 ? f[3] : length(components);
    const Pt3D vector = scaled(unit(components), size);
    SolidClass* solid = nullptr;
    CreateThinSolid(&solid, vector, kThinStartSide, v.gThinOffset);
    for (EntData* e : selected()) LINK_AddPCLink(e, solid, LINK_SOLID_THIN, 0, LINK_CLASS_ORDINARY);
    if (!commitNew(solid, 1060, 1, {})) return;
    solid->DrawAllWindows(kDraw);
    QBLoadThinExtrudeVec(v.gExtrudeDX, v.gExtrudeDY, v.gExtrudeDZ, v.gThinOffset);
    QBAR_Hilite(solid);
    // Makes the turn waiting in thinTurn give up. SolidThinUIO recognises this value, takes over
    // the new solid and resets it to 0, so the tool goes on.
    NewOption = kAutoExtruded;
}

void SolidThinUIO()
{
    ProfileToolValues& v = values();
    // Done once, on first use. Either branch starts the wall at ten millimetres, as 10 mm or as 1
    // cm; with other document units the stored value stays.
    if (v.thinFirst) {
        v.thinFirst = false;
        const short unit = PREFS_DocumentUnit();
        if (unit == kMillimetres) v.gThinOffset = UNIT_ConvertFrom(10, unit);
        else if (unit == kCentimetres) v.gThinOffset = UNIT_ConvertFrom(1, unit);
    }
    setOptionHook(ThinOptionCallback);
    QBLoadThinExtrudeVec(v.gExtrudeDX, v.gExtrudeDY, v.gExtrudeDZ, v.gThinOffset);
    QBAR_Activate(QBThinExtrusion, 1);
    v.gAutoExtrudeOk = 1;
    SolidClass* last = nullptr;
    for (;;) {
        // Has to come before the test that ends the loop, or a solid made from the bar would end
        // the tool. The callback returns nothing, so the last entity in the list is taken as the
        // one it made.
        if (NewOption == kAutoExtruded) {
            last = thelist != nullptr && thelist->GetLast() != nullptr ? SOLID_Cast(thelist->GetLast()->Data())
                                                                        : nullptr;
            NewOption = 0;
        }
        if (NewOption != 0) break;
        // The last solid may have gone since the previous turn, so it is checked before it is
        // highlighted again.
        if (live(last)) QBAR_Hilite(last);
        if (SolidClass* made = thinTurn()) last = made;
        deselectAll();
    }
    v.gAutoExtrudeOk = 0;
    QBAR_Activate(nullptr, 0);
    setOptionHook(nullptr);
}

void SOLIDThickenUIO()
{
    loadThickenBar();
    QBAR_Activate(QBThickenSurface, 1);
    setOptionHook(ThinOptionCallback);
    SolidClass* last = nullptr;
    while (NewOption == 0) {
        if (live(last)) QBAR_Hilite(last);
        // A turn that makes nothing leaves the earlier solid as the one to highlight.
        if (SolidClass* made = thickenTurn()) last = made;
    }
    if (Prompt != nullptr) Prompt->Remove();
    QBAR_Activate(nullptr, 0);
    setOptionHook(nullptr);
}

void QBThickenSurface(char (*texts)[255], unsigned char const*, unsigned char, short liveFlag)
{
    double f[1] = {};
    readFields(texts, 1, f);
    // A thickness of 0 is refused before anything is stored, so the old one stays in force.
    if (f[0] == 0) {
        beep();
        return;
    }
    values().gThickness = f[0];
    SolidClass* solid = barSolid();
    // During live typing only the shared value changes; the solid is rebuilt on the call made
    // without the flag.
    if (liveFlag != 0 || solid == nullptr) return;
    SOLIDU_QuickBarEditOf(solid, 1055, [&](SolidClass& s) { s.data.values[0] = f[0]; });
}

namespace {

// Shared by both rib bars. Fields 4 and 10 mean thickness 4 and draft 10 in the one-thickness bar;
// the other bar needs 4, 6 and 10, where 6 is the second thickness.
void ribEdit(char (*texts)[255], bool twoSided, short liveFlag)
{
    ProfileToolValues& v = values();
    double f[3] = {};
    readFields(texts, twoSided ? 3 : 2, f);
    if (f[0] == 0) {
        beep();
        return;
    }
    v.gThickness = f[0];
    if (twoSided) v.gThickness2 = f[1];
    v.gRibDraftAngle = twoSided ? f[2] : f[1];
    SolidClass* solid = barSolid();
    if (liveFlag != 0 || solid == nullptr) return;
    SOLIDU_QuickBarEditOf(solid, 5178, [&](SolidClass& s) {
        s.data.values[0] = v.gThickness;
        if (twoSided) {
            s.data.values[1] = v.gThickness2;
            s.data.values[2] = v.gRibDraftAngle;
        } else {
            s.data.values[1] = v.gRibDraftAngle;
        }
    });
}

} // namespace

void QBRib(char (*texts)[255], unsigned char const*, unsigned char, short liveFlag) { ribEdit(texts, false, liveFlag); }
void QBRib2(char (*texts)[255], unsigned char const*, unsigned char, short liveFlag) { ribEdit(texts, true, liveFlag); }

// Acts only when key is 0 and the Option state is -1. The side goes from 0 or 1 to 2, then 3, then
// back to 1, so a new thin extrusion, which starts on 2, passes through 3 and 1 before it returns
// to 2. The result is 1 whether or not anything was stepped.
short ThinOptionCallback(short key)
{
    if (key != 0 || optionState() != -1) return 1;
    SolidClass* solid = barSolid();
    if (solid == nullptr) return 1;
    if (SOLIDU_QuickBarEditOf(solid, 4606, [](SolidClass& s) {
            short& side = s.data.options[0];
            if (side == 0 || side == 1) side = 2;
            else if (side == 2) side = 3;
            else if (side == 3) side = 1;
        }) == 1)
        QBAR_Hilite(solid);
    return 1;
}

short RibFlipOptionCallback(short key)
{
    if (key != 0 || optionState() != -1) return 0;
    SolidClass* solid = barSolid();
    // The rib must still be selected as well as being in the bar.
    if (solid == nullptr || solid->m_flags.selected == 0) return 0;
    if (solid->SubType() != kRib) {
        MSGLOG_AddErrorMsg("Solid must have RIB subtype", kLogSource, __LINE__);
        return 0;
    }
    // A rib made with option 3 has no flip; the attempt is logged and the solid left alone.
    if (solid->data.options[0] != 1 && solid->data.options[0] != 2) {
        MSGLOG_AddErrorMsg("It must be one or two -sided RIB solid", kLogSource, __LINE__);
        return 0;
    }
    // The flip is an edit like any other: one undo command, the document
    // marked changed, and the rib as it was when it cannot be rebuilt.
    if (SOLIDU_QuickBarEditOf(solid, kRibFlipUndo, [](SolidClass& s) { s.data.options[1] = s.data.options[1] ? 0 : 1; }) !=
        1)
        return 0;
    QBAR_Hilite(solid);
    return 1;
}

void SolidRibUIO()
{
    ribPrompt();
    setOptionHook(nullptr);
    deselectAll();
    ribFlipHint = false;
    while (NewOption == 0) {
        readRibPrompt();
        // Read again on every turn, after the prompt, so a changed choice reaches both the bar and
        // the next rib.
        const uint8_t option = SOLIDCRV_Choice(LastRibSelect, 1, 3, 3);
        loadRibBar(option);
        ribTurn(option);
        // Once a turn with option 1 or 2 has run, the hook and the hint stay until the tool ends,
        // even if that turn made no rib. The callback does its own checks on the solid.
        if (option == 1 || option == 2) {
            setOptionHook(RibFlipOptionCallback);
            ribFlipHint = true;
        }
        EVT_SetSarnixCursor(kPickCursor);
        PromptMenuClass::CheckNewOption();
    }
    QBAR_Activate(nullptr, 0);
    if (Prompt != nullptr) Prompt->Remove();
    setOptionHook(nullptr);
}

void DoLipUIO(short kind)
{
    // Anything other than 1 counts as 0, which keeps the index into the instruction tables in
    // range.
    const short k = kind == 1 ? 1 : 0;
    while (lipTurn(k)) EVT_SetSarnixCursor(kPickCursor);
    EVT_SetSarnixCursor(kPickCursor);
}

void SolidLipUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptPictureButton, 0, 1, 325, 0, "", ISTR_Text(4757).c_str());
        Prompt->Add(kPromptPictureButton, 1, 1, 326, 0, "", ISTR_Text(4758).c_str());
        Prompt->Close();
        Prompt->pickedSlot = SOLIDCRV_Choice(LastLipSelect, 0, 1, 0);
        Prompt->Draw();
    }
    while (NewOption == 0) {
        DoLipUIO(SOLIDCRV_Choice(LastLipSelect, 0, 1, 0));
        if (Prompt != nullptr) {
            // Slot 2 is neither of the two buttons. The button of the current kind is put back and
            // redrawn, so that LastLipSelect does not take the 2.
            if (Prompt->pickedSlot == 2) {
                Prompt->pickedSlot = LastLipSelect;
                Prompt->Draw();
            }
            LastLipSelect = Prompt->pickedSlot;
            SOLIDCRV_Choice(LastLipSelect, 0, 1, 0);
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}
