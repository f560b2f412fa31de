// The surface utility tools: the dispatcher of the utilities palette, the
// cut with its layers, the intersections, silhouettes, projection and
// imprint, the 2D boolean, the join and the trim.
#include "tools/surfaces/utility_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <unordered_set>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/qoz_list.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/facet_slice.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "tools/surfaces/surface_palettes.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"

namespace {

using surfcreate::alert;
using surfcreate::deselectAll;
using surfcreate::instruct;
using surfcreate::pick;

constexpr unsigned kUndoCut = 1452, kUndoSurfSurf = 1450, kUndoCurveSurf = 1453, kUndoSilhouette = 4807;
constexpr unsigned kUndoProject = 1449, kUndoJoin = 1454, kUndoTrim = 1447;
// Indexed by operation number like the other three-entry tables below: 0 unites, 1 subtracts, 2
// intersects, as kBooleanKinds lists them. An entry moved in one table has to move in all of them.
constexpr unsigned kUndoBoolean[3] = {4441, 4442, 4443};
constexpr unsigned kPickPlanes = 1491, kPickCutObjects = 1492, kPickSurfSurf = 1484, kPickCurves = 1493,
                   kPickCurveTargets = 1494, kPickSilhouette = 4805, kSilhouettePoints = 4806,
                   kPickProjectCurves = 1481, kPickProjectTarget = 1482, kProjectPoints = 1483,
                   kPickJoin = 1496, kPickTrimSurface = 1475, kPickTrimCutters = 1476;
constexpr unsigned kPickFirstOperand[3] = {1485, 1486, 1487}, kPickSecondOperand[3] = {1488, 1489, 1490};
constexpr unsigned kLayerGroup = 4804, kLayerX = 1526, kLayerY = 1527, kLayerZ = 1528, kLayerOther = 1529;
constexpr unsigned kOptionPlanes = 1530, kOptionObjects = 1531;
constexpr unsigned kJoinFailed = 1532, kJoinFailedTitle = 1533, kJoinClosed = 1534, kJoinClosedTitle = 1535;
constexpr unsigned kEndConditionHelp = 1044, kImprintLabel = 5893;
constexpr unsigned char kEndConditionMenu = 64;
constexpr short kBooleanPictures[3] = {5036, 5037, 5038};
constexpr unsigned kBooleanHelp[3] = {1523, 1524, 1525};
constexpr unsigned char kBooleanKinds[3] = {ASURF_BOOL_UNITE, ASURF_BOOL_SUBTRACT, ASURF_BOOL_INTERSECT};
constexpr unsigned char kCutHolderPoint = 20;
constexpr unsigned char kSketchSubType = 237, kImprintSubType = 46;
constexpr short kMostIntersections = 100;
constexpr short kLayerNameLength = 255;

std::string text(unsigned id) { return ISTR_Text(id); }

// One undo command that is opened on first use and closed when it was.
class Command {
public:
    explicit Command(unsigned name, short redo = 1) : m_name(name), m_redo(redo) {}
    ~Command() { close(); }
    void open()
    {
        // Calling this again while the command is open does nothing, so a loop may call it for
        // each result and still get one undo step. When InitList returns 0, m_open stays false and
        // close() does not end a list that this object did not start.
        if (!m_open && undo != nullptr) m_open = undo->InitList(text(m_name).c_str(), m_redo) != 0;
    }
    void close()
    {
        if (m_open && undo != nullptr) undo->CloseList();
        m_open = false;
    }
    // A copy would carry m_open along, and both destructors would then close the same list.
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

private:
    unsigned m_name;
    short m_redo;
    bool m_open = false;
};

SelectStruct request(std::initializer_list<short> types, short count, bool shiftAdds)
{
    return surfcreate::typesRequest(types, PICK_PART_OBJECTS, count, shiftAdds);
}

// The selected objects of a selection mark, in document order.
std::vector<EntData*> marked(unsigned char mark)
{
    std::vector<EntData*> out;
    if (thelist == nullptr) return out;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.deleted == 0 && e->m_flags.selected == mark) out.push_back(e);
    });
    return out;
}

std::vector<EntData*> selectedObjects()
{
    std::vector<EntData*> out;
    if (gSelect == nullptr) return out;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        // Several records can name the same object, for instance through different parts of it. It
        // is kept once, at its first place, so the result follows the order of the selection
        // records and not, as in marked(), that of the document.
        if (e != nullptr && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    return out;
}

bool twoPoints(unsigned instruction, Pt3D* a, Pt3D* b)
{
    instruct(instruction);
    EVT_DAClass da(2, 2);
    da.GetModelPoints(1);
    // A change of tool during the picking counts as failure even when both points came in. On
    // false the two outputs are left as they were.
    if (NewOption != 0 || da.numPts < 2) return false;
    *a = da.GetPts(0);
    *b = da.GetPts(1);
    return true;
}

void insertRecorded(EntData* e)
{
    // The Contains test prevents a second insertion, so an entity the document already has is only
    // recorded. Callers open their Command first, so that the record falls into it.
    if (thelist != nullptr && !thelist->Contains(e)) thelist->Insert(e);
    e->Undo(UNDO_REMOVE, 0);
}

// The holder's children: every curve recorded, inserted, linked from the
// holder and drawn.
void adoptCurves(EntData* holder, qozList& curves, short kind)
{
    // From here on the entities belong to the document, although the list still points at them.
    // Passing the same list to deleteCurves afterwards would destroy entities the document uses.
    for (long i = 0; i < curves.Count(); ++i) {
        auto* c = static_cast<EntData*>(curves.Data(i));
        if (c == nullptr) continue;
        insertRecorded(c);
        LINK_AddPCLink(holder, c, kind, 0, 1);
        c->DrawAllWindows(1);
    }
}

void deleteCurves(qozList& curves)
{
    // Only for curves that have been neither inserted nor linked. Emptying the list afterwards
    // keeps dangling pointers out of it and lets the callers test Count() for zero.
    for (long i = 0; i < curves.Count(); ++i) delete static_cast<EntData*>(curves.Data(i));
    curves.Reset();
}

ASurfClass* newHolder(unsigned char kind)
{
    ASurfClass* holder = surfcreate::newSurface(kind);
    // A holder stands for one operation in the link graph: the inputs are linked to it as parents,
    // and what the operation makes is linked from it as children. Null is passed on, so each
    // caller has to test for it before it touches the block.
    if (holder != nullptr) holder->SetOwnerKind(1);
    return holder;
}

// ------------------------------------------------------------ cut layers

std::string formatted(double value)
{
    char number[kLayerNameLength + 1] = "";
    STR_Format(UNIT_ConvertTo(value, -1), number, kLayerNameLength, 0, 0);
    char symbol[64] = "";
    UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 0);
    return std::string(number) + symbol;
}

// The name of a plane's section layer: along an axis the plane's place on
// it with the unit, else the plane's name.
std::string sectionLayerName(EntData* plane, const Pt3D& point, const Pt3D& normal)
{
    // The comparisons are exact and look at the positive direction only. A plane with normal (0,
    // 0, 1) through z = 2 gets the z prefix and its height, 2 inches being converted to 50.8 when
    // millimetres are shown. A plane facing -z, or one tilted by the smallest amount, falls
    // through to the name of the plane.
    if (normal.x == 1.0) return text(kLayerX) + formatted(point.x);
    if (normal.y == 1.0) return text(kLayerY) + formatted(point.y);
    if (normal.z == 1.0) return text(kLayerZ) + formatted(point.z);
    char name[kLayerNameLength + 1] = "";
    plane->GetName(name, kLayerNameLength);
    return text(kLayerOther) + name;
}

// Sorts the results of a cut into layers by moving the work layer. begin() remembers the current
// one, forPlane() makes the plane's own layer the work layer so that onWorkLayer() sends the
// plane's sections there, and end() puts the remembered one back. They have to run in that order;
// with the switch off or without a layer list each returns at once.
struct CutLayers {
    bool on = false;
    uint16_t work = LAYER_None;
    uint16_t group = LAYER_None;

    void begin()
    {
        if (!on || layerlist == nullptr) return;
        work = layerlist->GetWork();
        if (undo != nullptr) undo->SaveLayers();
    }
    void forPlane(EntData* plane, const Pt3D& point, const Pt3D& normal)
    {
        if (!on || layerlist == nullptr) return;
        // The group layer is made at the first usable plane and shared by the later ones, so a cut
        // without such a plane adds no layers. If making it fails, group stays LAYER_None and the
        // next plane tries again.
        if (group == LAYER_None) {
            const std::string name = layerlist->MakeUniqueName(text(kLayerGroup).c_str(), 255, 0, work);
            group = layerlist->AddLayerUser(name.c_str(), work, 0);
            if (group == LAYER_None) return;
            if (undo != nullptr) undo->RemoveLayer(group);
        }
        const std::string name = sectionLayerName(plane, point, normal);
        const uint16_t layer = layerlist->AddLayerUser(name.c_str(), group, 0);
        if (layer == LAYER_None) return;
        // The record is taken before the plane changes layer, since one taken afterwards would
        // already see the new layer. The plane goes to the group layer itself, while its sections
        // go to the layer created beneath that group.
        plane->Undo(UNDO_FLAG, 11);
        plane->ChangeLayer(group, plane);
        layerlist->SetWork(layer);
        if (undo != nullptr) undo->RemoveLayer(layer);
    }
    void end()
    {
        if (!on || layerlist == nullptr) return;
        // Without this, whatever is drawn next would land on the section layer of the last plane.
        layerlist->SetWork(work);
        if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
        LAYER_NotifyChange(1, 1);
    }
};

// New entities land on the work layer.
void onWorkLayer(EntData* e)
{
    if (layerlist != nullptr && e != nullptr) e->SetLayerId(layerlist->GetWork());
}

long cutCurve(EntData* plane, EntData* e, const Pt3D& point, const Pt3D& normal, Command& command)
{
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (curve == nullptr) return 0;
    Pt3D points[9];
    // The count goes in as the room in the array and comes back as the number of crossings.
    // Limiting it to 9 again below keeps the loop inside the array whatever comes back, so one
    // curve gives at most nine points per plane.
    short count = 9;
    if (!CURVE_PlnIntersection(curve, point, normal, points, &count) || count < 1) return 0;
    count = std::min<short>(count, 9);
    // The holder is itself a point, placed at the first crossing, and every crossing including the
    // first then gets a point of its own. Three crossings therefore make four point entities,
    // while the function still returns 1.
    auto* holder = new (std::nothrow) PointClass(&points[0]);
    if (holder == nullptr) return 0;
    holder->m_flags.SetSubType(kCutHolderPoint);
    holder->SetOwnerKind(1);
    onWorkLayer(holder);
    // Opened only after a crossing is found, so a cut that meets nothing adds no undo step of its
    // own.
    command.open();
    insertRecorded(holder);
    LINK_AddPCLink(curve, holder, LINK_PLNCURVE_ISECT, 0, 1);
    LINK_AddPCLink(plane, holder, LINK_PLNCURVE_ISECT, 0, 1);
    for (short i = 0; i < count; ++i) {
        auto* p = new (std::nothrow) PointClass(&points[i]);
        if (p == nullptr) continue;
        onWorkLayer(p);
        p->DrawAllWindows(1);
        insertRecorded(p);
        LINK_AddPCLink(holder, p, LINK_PLNCURVE_ISECT, 0, 1);
    }
    return 1;
}

long cutBody(EntData* plane, EntData* e, const Pt3D& point, const Pt3D& normal, Command& command)
{
    qozList curves;
    // Meshes are sliced by their facets, other bodies by the kernel. When the kernel call fails,
    // whatever curves it left are deleted, which makes the count zero and leads to the return on
    // the next line.
    if (e->m_flags.type == ENT_MESH) SURFU_SliceMesh(point, normal, e, &curves);
    else if (!GEI_PlaneSurfaceIntersect(e, point, normal, 0.0, &curves)) deleteCurves(curves);
    if (curves.Count() == 0) return 0;
    command.open();
    ASurfClass* holder = CreateDataClass();
    if (holder == nullptr) {
        // Nothing else owns the curves yet, so leaving without this would leak them.
        deleteCurves(curves);
        return 0;
    }
    onWorkLayer(holder);
    if (undo != nullptr) undo->RemoveEnt(holder, 0);
    LINK_AddPCLink(plane, holder, LINK_ISECT_PLNSURF, 0, 1);
    LINK_AddPCLink(e, holder, LINK_ISECT_PLNSURF, 0, 1);
    // The layer is set before adoptCurves, which inserts and draws each curve.
    for (long i = 0; i < curves.Count(); ++i) onWorkLayer(static_cast<EntData*>(curves.Data(i)));
    adoptCurves(holder, curves, LINK_ISECT_PLNSURF);
    return 1;
}

void choicesPrompt()
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    if (Prompt == nullptr) return;
    Prompt->Open();
    // Slot 0 holds the end condition and slot 1 the imprint box. readChoices fetches them by these
    // numbers, so the two functions have to change together.
    Prompt->Add(kPromptDropDown, 0, 1, v.LastProjectImprintSelect, kEndConditionMenu, "",
                text(kEndConditionHelp).c_str());
    Prompt->Add(kPromptCheckBox, 1, 1, v.gImprintOpt, 0, text(kImprintLabel).c_str(), text(kImprintLabel).c_str());
    Prompt->Close();
    Prompt->Draw();
}

void readChoices()
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    if (Prompt == nullptr) return;
    Prompt->Draw();
    // The locals start from the stored choices, so a slot for which Get writes nothing keeps its
    // value.
    double imprint = v.gImprintOpt, end = v.LastProjectImprintSelect;
    Prompt->Get(1, &imprint, nullptr);
    Prompt->Get(0, &end, nullptr);
    v.gImprintOpt = imprint != 0 ? 1 : 0;
    // The range is tested on the double, before the conversion, so a NaN or a huge number becomes
    // 1 and never reaches the cast. A value of 2.6 lies within the range and rounds to 3.
    v.LastProjectImprintSelect = end >= 1 && end <= 3 ? static_cast<uint8_t>(std::lround(end)) : 1;
}

bool isSketch(const EntData* e) { return e->m_flags.type == ENT_SOLID && e->m_flags.subType == kSketchSubType; }

void surfSurfLoop()
{
    while (NewOption == 0) {
        const SelectStruct r = request({ENT_SOLID, ENT_FREEFORM_SURFACE, ENT_SURFACE}, 2, false);
        if (pick(r, kPickSurfSurf)) {
            const std::vector<EntData*> picked = selectedObjects();
            // The size is tested because selectedObjects drops repeats: two picks on the same body
            // satisfy the request for two but leave one entry.
            if (picked.size() >= 2) SURFUTIL_SurfSurf(picked[0], picked[1]);
        }
        deselectAll();
    }
}

void trimLoop()
{
    while (NewOption == 0) {
        SelectStruct r = request({ENT_FREEFORM_SURFACE}, 1, false);
        if (pick(r, kPickTrimSurface)) {
            // Kept in a local because the second pick changes the selection records.
            EntData* surface = gSelect->Record(0).ent;
            SelectStruct cutters = request({ENT_SOLID, ENT_FREEFORM_SURFACE, ENT_SURFACE, 1}, 1, true);
            // The second pick runs at level 2 and leaves the first selection in place, so the two
            // groups can be told apart by their marks. That is also why the surface being trimmed
            // has to be filtered out of the cutters below.
            cutters.selectLevel = 2;
            cutters.keepSelected = 1;
            cutters.minCount = 1;
            if (pick(cutters, kPickTrimCutters)) {
                std::vector<EntData*> tools;
                for (EntData* e : selectedObjects())
                    if (e != surface) tools.push_back(e);
                if (!tools.empty()) SURFUTIL_Trim(surface, tools);
            }
        }
        PromptMenuClass::CheckNewOption();
        deselectAll();
    }
}

void silhouetteLoop()
{
    while (NewOption == 0) {
        const SelectStruct r = request({ENT_SURFACE, ENT_FREEFORM_SURFACE, ENT_SOLID}, 1, true);
        if (pick(r, kPickSilhouette)) {
            // The objects are copied out before the two points are picked, so the result does not
            // depend on what point input does to the selection.
            const std::vector<EntData*> objects = selectedObjects();
            Pt3D a, b;
            if (twoPoints(kSilhouettePoints, &a, &b)) SURFUTIL_Silhouette(objects, a, b);
        }
        deselectAll();
    }
}

} // namespace

// ------------------------------------------------------------ values

SurfaceUtilityValues& SURFUTIL_Values()
{
    static SurfaceUtilityValues v;
    return v;
}

// Assigns into the existing struct and does not replace it, so the addresses that
// SURFUTIL_BindStore has handed out stay valid.
void SURFUTIL_ResetValues() { SURFUTIL_Values() = SurfaceUtilityValues{}; }

void SURFUTIL_BindStore()
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    STORE_Bind("LastProjectImprintSelect", &v.LastProjectImprintSelect);
    STORE_Bind("gImprintOpt", &v.gImprintOpt);
    STORE_Bind("LastBooleanSelect", &v.LastBooleanSelect);
}

// ------------------------------------------------------------ cut

long SURFUTIL_Cut(const std::vector<EntData*>& planes, const std::vector<EntData*>& objects, bool autoLayers)
{
    if (thelist == nullptr) return 0;
    // The set makes the membership test in the walk quick, and an object the caller lists twice is
    // still cut only once per plane.
    const std::unordered_set<EntData*> toCut(objects.begin(), objects.end());
    Command command(kUndoCut);
    CutLayers layers;
    layers.on = autoLayers;
    // With layers on, the command has to be open before begin() saves the layer state, or that
    // record would fall outside it. Without layers it stays closed until the first plane meets
    // something.
    if (autoLayers) command.open();
    layers.begin();
    // The objects in document order, from one walk: what a plane makes is
    // never among them, so every plane cuts the same list.
    std::vector<EntData*> inOrder;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.deleted == 0 && toCut.count(e) != 0) inOrder.push_back(e);
    });
    long made = 0;
    for (EntData* plane : planes) {
        SurfClass* ps = SURF_CastPlane(plane);
        // An entity that is no plane, or a plane without a definition point, is passed over; the
        // remaining planes still cut.
        if (ps == nullptr || plane->GetNumDefPts() < 1) continue;
        const Pt3D point = plane->GetPts(0);
        const Pt3D normal = ps->Plane().planeNormal;
        layers.forPlane(plane, point, normal);
        for (EntData* e : inOrder) {
            // Curves give points and bodies give section curves. Each pair of plane and object
            // adds at most 1 to the count, however many pieces it makes: two planes through three
            // bodies return 6 at most.
            if (e->ClassType() == 1) made += cutCurve(plane, e, point, normal, command);
            else if (e->m_flags.type == ENT_MESH || e->m_flags.type == ENT_SOLID ||
                     e->m_flags.type == ENT_FREEFORM_SURFACE)
                made += cutBody(plane, e, point, normal, command);
        }
    }
    // Runs before the command goes out of scope, so the work layer is restored while the undo list
    // is still open.
    layers.end();
    return made;
}

short AutoLayerOptions(short code)
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    const long state = SURF_OptionState();
    if (state == 0 || (state == -1 && code == 0)) {
        DLGC_PromptMessage(kPromptRestore, 0, "");
        v.gAutoLayers = 0;
        return 0;
    }
    // A positive state identifies one press of the key. Comparing it with the press already
    // answered shows the message once, although the hook may be called many times while the key
    // stays down. A state of -1 with a non-zero code matches neither branch and leaves the switch
    // as it is.
    if (state > 0 && v.lastOptionID != state) {
        v.lastOptionID = state;
        v.gAutoLayers = 1;
        DLGC_PromptMessage(kPromptInformation, 0, text(v.pickBodies ? kOptionObjects : kOptionPlanes).c_str());
    }
    return 0;
}

void PlaneSurfIntersectionUIO()
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    // Strokes are switched off while the tool runs. The former setting is saved so that the last
    // line does not turn them on for someone who had them off. The inner block below ends the
    // option hook before that happens.
    const bool strokes = globals != nullptr && globals->strokesEnabled != 0;
    if (globals != nullptr) globals->strokesEnabled = 0;
    {
        SurfaceOptionHookScope hook(AutoLayerOptions);
        v.gAutoLayers = 0;
        while (NewOption == 0) {
            // AutoLayerOptions chooses its message by this flag during the pick, so it has to be
            // set before the pick begins: 0 for the planes, 1 for the objects.
            v.pickBodies = 0;
            SelectStruct planes = request({ENT_SURFACE}, 1, true);
            planes.subKindFilter = PSURF_PLANE;
            if (pick(planes, kPickPlanes)) {
                SelectStruct objects = request({ENT_SOLID, 1, ENT_FREEFORM_SURFACE, ENT_MESH}, 1, true);
                objects.selectLevel = 2;
                objects.keepSelected = 1;
                objects.minCount = 1;
                v.pickBodies = 1;
                if (pick(objects, kPickCutObjects)) {
                    std::vector<EntData*> cutPlanes;
                    // Mark 1 belongs to the first pick and mark 2 to the second, made at select
                    // level 2. The kind is tested again so that only planes get into the list of
                    // cutting planes.
                    for (EntData* e : marked(1))
                        if (e->m_flags.type == ENT_SURFACE && e->m_flags.subType == PSURF_PLANE) cutPlanes.push_back(e);
                    SURFUTIL_Cut(cutPlanes, marked(2), v.gAutoLayers != 0);
                }
            }
            deselectAll();
        }
        if (Prompt != nullptr) Prompt->Remove();
    }
    if (globals != nullptr) globals->strokesEnabled = strokes ? 1 : 0;
}

// ------------------------------------------------------------ intersections

ASurfClass* SURFUTIL_SurfSurf(EntData* first, EntData* second)
{
    if (first == nullptr || second == nullptr || first == second) return nullptr;
    qozList curves;
    // The holder is made only once there are curves, so two surfaces that miss each other leave
    // the document and the undo list untouched. Until adoptCurves takes the curves over, this
    // function owns them, hence the deletion on both early returns.
    if (!GEI_SurfaceSurfaceIntersect(first, second, 0.0, &curves) || curves.Count() == 0) {
        deleteCurves(curves);
        return nullptr;
    }
    ASurfClass* holder = newHolder(ASURF_SURF_ISECT);
    if (holder == nullptr) {
        deleteCurves(curves);
        return nullptr;
    }
    holder->Block().S1 = 2;
    if (thelist != nullptr) thelist->Insert(holder);
    LINK_AddPCLink(first, holder, LINK_ISECT_SURFSURF, 0, 1);
    LINK_AddPCLink(second, holder, LINK_ISECT_SURFSURF, 0, 1);
    Command command(kUndoSurfSurf);
    command.open();
    if (undo != nullptr) undo->RemoveEnt(holder, 0);
    adoptCurves(holder, curves, LINK_ISECT_SURFSURF);
    return holder;
}

long SURFUTIL_CurveSurf(const std::vector<EntData*>& curves, const std::vector<EntData*>& objects)
{
    Command command(kUndoCurveSurf);
    long made = 0;
    for (EntData* curve : curves)
        for (EntData* object : objects) {
            // An object can be in both lists, and intersecting it with itself would be
            // meaningless. Every other pair that meets gets a holder of its own: two curves
            // through three bodies return up to 6.
            if (curve == object) continue;
            Pt3D points[kMostIntersections];
            long count = 0;
            GEI_CurveSurfaceIntersect(object, curve, kMostIntersections, points, &count);
            // Keeps the loop below within the array. Crossings beyond the first hundred of a pair
            // get no point.
            count = std::min<long>(count, kMostIntersections);
            if (count < 1) continue;
            ASurfClass* holder = newHolder(ASURF_CRV_ISECT);
            if (holder == nullptr) continue;
            command.open();
            insertRecorded(holder);
            LINK_AddPCLink(curve, holder, LINK_ISECT_CRVSURF, 0, 1);
            LINK_AddPCLink(object, holder, LINK_ISECT_CRVSURF, 0, 1);
            for (long i = 0; i < count; ++i) {
                auto* p = new (std::nothrow) PointClass(&points[i]);
                if (p == nullptr) continue;
                insertRecorded(p);
                p->DrawAllWindows(1);
                LINK_AddPCLink(holder, p, LINK_ISECT_CRVSURF, 0, 1);
            }
            ++made;
        }
    return made;
}

void CurveSurfIntersectionUIO()
{
    while (NewOption == 0) {
        const SelectStruct curves = request({1}, 1, true);
        if (pick(curves, kPickCurves)) {
            SelectStruct objects = request({ENT_SOLID, ENT_FREEFORM_SURFACE}, 1, true);
            objects.selectLevel = 2;
            objects.keepSelected = 1;
            objects.minCount = 1;
            if (pick(objects, kPickCurveTargets)) SURFUTIL_CurveSurf(marked(1), marked(2));
        }
        deselectAll();
    }
}

long SURFUTIL_Silhouette(const std::vector<EntData*>& objects, const Pt3D& eye, const Pt3D& target)
{
    Command command(kUndoSilhouette);
    long made = 0;
    for (EntData* e : objects) {
        qozList curves;
        GEI_GetSilhouette(e, eye, target, &curves);
        // Silhouette curves get neither a holder nor links; they enter the document as independent
        // entities. The command opens with the first object that yields a curve, and the result
        // counts curves, not objects.
        if (curves.Count() > 0) command.open();
        for (long i = 0; i < curves.Count(); ++i) {
            auto* c = static_cast<EntData*>(curves.Data(i));
            if (c == nullptr) continue;
            c->DrawAllWindows(1);
            insertRecorded(c);
            ++made;
        }
    }
    return made;
}

// ------------------------------------------------------------ projection

long SURFUTIL_Project(const std::vector<EntData*>& picked, EntData* target, long faceId, const Pt3D& a,
                      const Pt3D& b, short endCondition)
{
    if (target == nullptr) return 0;
    Command command(kUndoProject);
    command.open();
    std::vector<EntData*> list = picked;
    long made = 0;
    // The loop runs by index and reads the size anew each time because a sketch appends its curves
    // to the list while it is being walked; an iterator would not survive the insertion. With a
    // sketch of two curves and a line picked, the list grows from 2 to 4 entries, and 3 holders
    // are made, since the sketch itself gets none.
    for (size_t i = 0; i < list.size(); ++i) {
        EntData* entry = list[i];
        if (entry == nullptr || entry == target) continue;
        if (isSketch(entry)) {
            std::vector<EntData*> live;
            if (KERNEL_CurveReaders().sketchCurves != nullptr) KERNEL_CurveReaders().sketchCurves(entry, live);
            list.insert(list.end(), live.begin(), live.end());
            continue;
        }
        ASurfClass* holder = newHolder(ASURF_CRV_PROJECT);
        if (holder == nullptr) continue;
        // The holder stores the definition of the projection: the two points whose difference is
        // the direction, the face id and the end condition. It is recorded and linked before any
        // curve is computed.
        const Pt3D points[2] = {a, b};
        holder->AssignPts(points, 2);
        holder->Block().I2 = static_cast<int32_t>(faceId);
        holder->Block().R1 = endCondition;
        insertRecorded(holder);
        LINK_AddPCLink(entry, holder, LINK_ISECT_CRVSURFPROJ, 0, 1);
        LINK_AddPCLink(target, holder, LINK_ISECT_CRVSURFPROJ, 0, 1);
        ++made;
        auto* source = dynamic_cast<CurveClass*>(entry);
        // Only curves are projected here. Another kind of entry keeps its holder and links, and
        // has already been counted.
        if (entry->ClassType() != 1 || source == nullptr) continue;
        qozList curves;
        GEI_CurveSurfaceProject(holder, entry, target, b - a, 0.0, &curves);
        for (long k = 0; k < curves.Count(); ++k) {
            auto* c = static_cast<EntData*>(curves.Data(k));
            if (c == nullptr) continue;
            LINK_AddPCLink(holder, c, LINK_ISECT_CRVSURFPROJ, 0, 1);
            insertRecorded(c);
            c->DrawAllWindows(1);
            if (auto* curve = dynamic_cast<CurveClass*>(c)) CURVE_AlignCurves(source, curve, 0);
        }
    }
    return made;
}

EntData* SURFUTIL_Imprint(const std::vector<EntData*>& picked, EntData* target, long faceId, const Pt3D& a,
                          const Pt3D& b, short endCondition)
{
    if (target == nullptr || picked.empty()) return nullptr;
    EntData* source = nullptr;
    ASurfClass* profile = nullptr;
    // If several sketches were picked, the last one becomes the source and the other picks are not
    // used. Without a sketch, a profile is built below and every pick except the target is linked
    // to it.
    for (EntData* e : picked)
        if (isSketch(e)) source = e;
    if (source == nullptr) {
        profile = surfcreate::newSurface(ASURF_PROFILE);
        if (profile == nullptr) return nullptr;
        profile->Block().S1 = 11;
        profile->SetOwnerKind(1);
        if (thelist != nullptr) thelist->Insert(profile);
        for (EntData* e : picked)
            if (e != target) LINK_AddPCLink(e, profile, LINK_PROFILE, 0, 1);
        source = profile;
    }
    EntData* result = nullptr;
    // The kind of the target decides the kind of the result: a solid gets a solid feature with the
    // target as its history parent, a free-form surface gets a new surface. Any other target
    // leaves result null and ends in the clean-up below.
    if (target->m_flags.type == ENT_SOLID) {
        auto* feature = new (std::nothrow) SolidClass;
        if (feature != nullptr) {
            feature->m_flags.SetSubType(kImprintSubType);
            feature->data.firstRefId = faceId;
            feature->data.values[0] = endCondition;
            LINK_AddPCLink(target, feature, LINK_BODY_IMPRINT, 0, LINK_CLASS_HISTORY);
            LINK_AddPCLink(source, feature, LINK_BODY_IMPRINT, 0, 1);
            SOLIDU_PushDownLinksFonts(target, feature);
            result = feature;
        }
    } else if (target->m_flags.type == ENT_FREEFORM_SURFACE) {
        ASurfClass* s = surfcreate::newSurface(ASURF_IMPRINT);
        if (s != nullptr) {
            s->Block().I2 = static_cast<int32_t>(faceId);
            s->Block().R1 = endCondition;
            LINK_AddPCLink(target, s, LINK_BODY_IMPRINT, 0, 1);
            LINK_AddPCLink(source, s, LINK_BODY_IMPRINT, 0, 1);
            ENTU_CopyLayerFonts(target, s);
            result = s;
        }
    }
    // Undoes only the profile built in this call; a picked sketch is the user's own and stays. The
    // links go first, so that no input still refers to it, and it is marked deleted, not
    // destroyed, because the document list already holds it.
    const auto dropProfile = [&] {
        if (profile == nullptr) return;
        LINK_RemoveLinks(profile, 0, 0);
        profile->SetDeleted(2);
    };
    if (result == nullptr) {
        dropProfile();
        return nullptr;
    }
    const Pt3D points[2] = {a, b};
    result->AssignPts(points, 2);
    if (thelist != nullptr) thelist->Insert(result);
    // Regeneration needs the links, the points and the options set above, so it comes last. A
    // positive return without a kernel entity counts as failure too, and both the result and the
    // profile are then taken back.
    if (result->Regen() <= 0 || GEI_GetEntity(result) == nullptr) {
        dropProfile();
        LINK_RemoveLinks(result, 0, 0);
        result->SetDeleted(2);
        target->DrawAllWindows(1);
        return nullptr;
    }
    // Opened only after success, so an imprint that fails leaves no undo step. The profile was
    // inserted earlier without a record and gets its own at the end, so that undoing takes both
    // away.
    Command command(kUndoProject);
    command.open();
    target->Undo(UNDO_FLAG, 2);
    result->Undo(UNDO_REMOVE, 0);
    result->DrawAllWindows(1);
    if (profile != nullptr) profile->Undo(UNDO_REMOVE, 0);
    return result;
}

void CurveSurfProjectionUIO()
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    choicesPrompt();
    while (NewOption == 0) {
        // Read again in every round, so a change made in the prompt applies to the next
        // projection. The end condition is then held in a local for the whole round.
        readChoices();
        const short end = v.LastProjectImprintSelect;
        SelectStruct curves = request({1, ENT_GROUP}, 1, true);
        curves.addSketchSolids = 1;
        if (pick(curves, kPickProjectCurves)) {
            SURF_SetOptionHook(nullptr);
            ENTSel_ExpandEdgeSelects(0, ENT_GROUP);
            qozList listed;
            // The picked curves are copied out here because deselectAll runs before the target is
            // picked.
            ENTSel_MakeQList(nullptr, 1, &listed);
            std::vector<EntData*> list;
            for (long i = 0; i < listed.Count(); ++i)
                if (EntData* e = LINK_ListEntity(&listed, i)) list.push_back(e);
            SelectStruct target = request({ENT_SOLID, ENT_FREEFORM_SURFACE}, 1, false);
            target.keepSelected = 0;
            // End condition 3 asks for a single face, so the pick is narrowed to faces and the
            // record can supply the id read below.
            if (end == 3) target.pickParts = PICK_PART_FACES;
            deselectAll();
            if (pick(target, kPickProjectTarget)) {
                const SelectInfoStruct& rec = gSelect->Record(0);
                EntData* onto = rec.ent;
                // Zero stands for the whole object. An id is taken only if a part was picked and
                // the record really holds at least one; if several are there, the first is used.
                const long face = rec.kind != PICK_KIND_OBJECT && rec.partIds != nullptr && rec.partCount > 0
                                      ? rec.partIds[0]
                                      : 0;
                Pt3D a, b;
                const bool points = twoPoints(kProjectPoints, &a, &b);
                DLGC_PromptMessage(kPromptInstruction, 0, "");
                if (points && NewOption == 0) {
                    if (v.gImprintOpt != 0) SURFUTIL_Imprint(list, onto, face, a, b, end);
                    else SURFUTIL_Project(list, onto, face, a, b, end);
                }
            }
        }
        deselectAll();
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

// ------------------------------------------------------------ boolean

ASurfClass* SURFUTIL_Boolean(EntData* first, EntData* second, short operation)
{
    // The range test has to come before the next line, which uses the operation as an array index.
    if (first == nullptr || second == nullptr || first == second || operation < 0 || operation > 2) return nullptr;
    Command command(kUndoBoolean[operation]);
    command.open();
    ASurfClass* s = surfcreate::newSurface(kBooleanKinds[operation]);
    if (s == nullptr) return nullptr;
    // The surface finds its operands through these links, so they have to exist before it is
    // regenerated.
    LINK_AddPCLink(first, s, LINK_SURFACE_BOOLEAN, 0, 1);
    LINK_AddPCLink(second, s, LINK_SURFACE_BOOLEAN, 0, 1);
    if (!surfcreate::regenerated(s)) {
        // The surface is not in the document yet, so it can be deleted outright, but its links to
        // the operands have to be removed first.
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        return nullptr;
    }
    if (thelist != nullptr) thelist->Insert(s);
    ENTU_CopyLayerFonts(first, s);
    for (EntData* operand : {first, second}) {
        operand->DrawAllWindows(0);
        operand->Undo(UNDO_FLAG, 2);
    }
    s->Undo(UNDO_REMOVE, 0);
    s->DrawAllWindows(1);
    return s;
}

void SurfBooleanUIO()
{
    SurfaceUtilityValues& v = SURFUTIL_Values();
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char i = 0; i < 3; ++i)
            Prompt->Add(kPromptPictureButton, i, 1, kBooleanPictures[i], 0, "", text(kBooleanHelp[i]).c_str());
        Prompt->pickedSlot = v.LastBooleanSelect <= 2 ? v.LastBooleanSelect : 1;
        Prompt->Close();
        Prompt->Draw();
    }
    // The picked button comes first, then the remembered choice, and 1 if that is above 2 as well.
    // The limit matters because the result indexes the three-entry tables.
    const auto choice = [&v] {
        if (Prompt != nullptr && Prompt->pickedSlot <= 2) return static_cast<uint8_t>(Prompt->pickedSlot);
        return static_cast<uint8_t>(v.LastBooleanSelect <= 2 ? v.LastBooleanSelect : 1);
    };
    while (NewOption == 0) {
        const uint8_t op = choice();
        const SelectStruct r = request({ENT_FREEFORM_SURFACE, ENT_SOLID}, 1, false);
        if (pick(r, kPickFirstOperand[op])) {
            EntData* first = gSelect->Record(0).ent;
            deselectAll();
            // The operation is read again here, so a button changed between the two picks still
            // takes effect, although the instruction for the second pick was chosen by the earlier
            // one.
            if (pick(r, kPickSecondOperand[op])) SURFUTIL_Boolean(first, gSelect->Record(0).ent, choice());
        }
        // Remembered in every round, whether or not a surface was made.
        v.LastBooleanSelect = choice();
        PromptMenuClass::CheckNewOption();
        deselectAll();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

// ------------------------------------------------------------ join

ASurfClass* SURFUTIL_Join(const std::vector<EntData*>& surfaces)
{
    if (surfaces.size() < 2 || surfaces[0] == surfaces[1]) return nullptr;
    const SurfaceToolValues& v = SURF_ToolValues();
    ASurfClass* s = surfcreate::newSurface(ASURF_JOIN);
    if (s == nullptr) return nullptr;
    // The stitch options travel in the surface's own block, so they have to be written before
    // GEI_StitchFaceList is given the surface.
    KernelSurfaceBlock& b = s->Block();
    b.S1 = v.gSimplifyStitch;
    b.R1 = v.gMaxStitchGapSize;
    b.R2 = 1.0;
    b.R3 = v.gMaxHealGapSize;
    b.R4 = v.gUseTolerantEdges;
    b.reversed = 0;
    qozList list;
    for (EntData* e : surfaces) list.Add(e);
    // Zero means nothing was joined. A result of 2 is still a success: the surface is kept and the
    // user only gets an extra message at the end. A result without area is treated as failure
    // whatever was returned.
    const short stitched = GEI_StitchFaceList(&list, s);
    if (stitched == 0 || !surfcreate::hasArea(s)) {
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        alert(kJoinFailed, kJoinFailedTitle);
        return nullptr;
    }
    SURFU_CopyFont(surfaces[0], s);
    s->m_flags.SetSubType(ASURF_JOIN);
    if (thelist != nullptr) thelist->Insert(s);
    s->CalcDisplayPts(1, 0.0);
    s->CalcExtents(0);
    s->DrawAllWindows(1);
    {
        // The block closes the undo command before the alert below can appear, so no undo list
        // stays open while the message is up.
        Command command(kUndoJoin);
        command.open();
        for (EntData* e : surfaces) {
            LINK_AddPCLink(e, s, LINK_SURFACE_JOIN, 0, 1);
            e->DrawAllWindows(0);
            e->Undo(UNDO_FLAG, 2);
        }
        s->Undo(UNDO_REMOVE, 0);
    }
    if (stitched == 2) alert(kJoinClosed, kJoinClosedTitle);
    return s;
}

void SurfJoinUIO()
{
    SurfaceOptionHookScope hook(surfacejoin::JoinOptions);
    // The join starts from its own stitch values whatever was set before.
    SurfaceToolValues& v = SURF_ToolValues();
    // Set once, ahead of the loop, so options changed while the tool is running carry over to the
    // next join.
    v.gUseTolerantEdges = 1;
    v.gMaxStitchGapSize = 0.1;
    v.gMaxHealGapSize = 0.0;
    v.gSimplifyStitch = 0;
    const SelectStruct r = request({ENT_FREEFORM_SURFACE}, 2, true);
    while (NewOption == 0) {
        if (pick(r, kPickJoin)) {
            qozList listed;
            ENTSel_MakeQList(nullptr, 1, &listed);
            std::vector<EntData*> surfaces;
            for (long i = 0; i < listed.Count(); ++i)
                if (EntData* e = LINK_ListEntity(&listed, i)) surfaces.push_back(e);
            if (gSelect->Count() >= 2 && gSelect->Record(0).ent != gSelect->Record(1).ent) SURFUTIL_Join(surfaces);
        }
        PromptMenuClass::CheckNewOption();
        deselectAll();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

// ------------------------------------------------------------ trim

ASurfClass* SURFUTIL_Trim(EntData* surface, const std::vector<EntData*>& cutters)
{
    if (SURF_Cast(surface) == nullptr || cutters.empty()) return nullptr;
    qozList tools, faces, pieces;
    // The surface itself may be among the cutters and must not be used to split itself. If nothing
    // else was given, the tool list stays empty and the split decides the outcome.
    for (EntData* c : cutters)
        if (c != surface) tools.Add(c);
    // The work is done in two steps: the cutters split the surface into faces, then each face
    // becomes a surface of its own. Both finish before the document is changed, so a split that
    // yields nothing leaves no trace.
    if (!GEI_SplitFaces(surface, &tools, &faces) || faces.Count() == 0) return nullptr;
    if (!SURFU_MakeSurfaces(surface, &faces, &pieces) || pieces.Count() == 0) return nullptr;
    ASurfClass* holder = newHolder(ASURF_TRIM);
    if (holder == nullptr) return nullptr;
    if (thelist != nullptr) thelist->Insert(holder);
    LINK_AddPCLink(surface, holder, LINK_TRIM_SURF, 0, 1);
    for (long i = 0; i < tools.Count(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(tools.Data(i)), holder, LINK_TRIM_SURF, 0, 1);
    Command command(kUndoTrim);
    command.open();
    surface->DrawAllWindows(0);
    surface->Undo(UNDO_FLAG, 2);
    if (undo != nullptr) undo->RemoveEnt(holder, 0);
    // Every piece is kept and linked under the holder; this function does not choose which side of
    // a cut to discard.
    for (long i = 0; i < pieces.Count(); ++i) {
        auto* piece = static_cast<EntData*>(pieces.Data(i));
        LINK_AddPCLink(holder, piece, LINK_TRIM_SURF, 0, 1);
        piece->DrawAllWindows(1);
        piece->Undo(UNDO_REMOVE, 0);
    }
    return holder;
}

// ------------------------------------------------------------ the family

void SURF_UtilsUIO()
{
    // Indexed by the item number the palette reports, so the order has to match the order of its
    // buttons.
    static constexpr void (*kUtilityTools[])() = {PlaneSurfIntersectionUIO, CurveSurfProjectionUIO, surfSurfLoop,
                                                  CurveSurfIntersectionUIO, SurfBooleanUIO,   SurfJoinUIO,
                                                  trimLoop,                 silhouetteLoop};
    deselectAll();
    while (NewOption == 0) {
        short item = -1, sub = 0;
        // Without a palette the item stays -1, which leads to the not-implemented branch and ends
        // the loop.
        if (surfu_popup != nullptr) surfu_popup->GetCurOption(&item, &sub);
        if (item >= 0 && item < static_cast<short>(std::size(kUtilityTools))) kUtilityTools[item]();
        else {
            EVT_NotImplementedYet();
            break;
        }
        if (surfu_popup == nullptr) break;
        // Each tool runs until NewOption is non-zero, so the palette is asked here about the new
        // choice. The loop goes on to another utility only if NewOption is zero again afterwards.
        surfu_popup->CheckNewOption();
    }
}
