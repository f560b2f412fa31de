// Sketch mode: entering and leaving it, its layers and private undo list,
// the constraint palette, the exit icon, the origin move, the numeric entry
// callbacks and the Option-key hook.
#include "sketch/sketch_mode.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/curve_queries.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "platform/menus.h"
#include "platform/windows.h"
#include "sketch/constraint.h"
#include "sketch/constraint_kit.h"
#include "tools/entities/modify_tool.h"
#include "sketch/constraint_colours.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_geometry.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

// Runs sketch mode as a saved-state bracket around the editor. A new sketch enters through
// EnableSketchDisplay, an existing one through SetSketchDisplay followed by ActivateSketch, and
// both leave through ExitSketchMode. The shared sketchData holds the sketch, its carrier and
// layers, and the settings to put back: snapping, render mode, visible layers, palettes and the
// document's undo list. While a sketch is edited, `undo` points to a private list that is deleted
// on leaving. Entry must therefore not be repeated without an exit between, and sketchData must
// not be reset before its saved values are used.
SketchClass sketchData;
PopUpClass* DCMpopup = nullptr;
double gDCMOffset = 0.25;

namespace {

constexpr unsigned kSketchLayerString = 4586;
constexpr unsigned kProfileLayerString = 5022;
constexpr unsigned kConstraintLayerString = 4430;
constexpr unsigned kAuxLayerString = 2787;
constexpr unsigned kConstructionLayerString = 4236;
constexpr unsigned kMasterLayerString = 5163;
constexpr unsigned kNewSketchUndoString = 5164;
constexpr unsigned kNotPlanarString = 5014;
constexpr unsigned kSketchTitleString = 4582;
constexpr unsigned kOriginPromptString = 4874;
constexpr short kPlaneMenuOriginItem = 21;
// The palettes sketch mode withdraws: mesh, surface, solid, light, drawing
// view and assembly, by input-window slot (= their Window menu items).
constexpr unsigned short kWithdrawnPalettes[6] = {2, 3, 4, 6, 8, 9};
constexpr unsigned short kConstraintPaletteSlot = 20;
// The exit icon's square and its cut-away strips, from the window's
// bottom-right corner.
constexpr short kIconReach = 105, kIconInset = 16, kStripInner = 69, kStripOuter = 35;

struct PaletteItem {
    short picture;
    unsigned string;
    const char* internal;
};
// The order matters: SKETCH_FillPalette shows the first entries up to a count, and leaving sketch
// mode asks for 2, which keeps "Sketch Mode" and "Animate". New entries belong after those two.
constexpr PaletteItem kPaletteItems[] = {
    {309, 5143, "Sketch Mode"},  {162, 5144, "Animate"},    {324, 5145, "Auto"},      {269, 5146, "Horizontal"},
    {305, 5147, "Vertical"},     {273, 5148, "Coincident"}, {270, 5149, "Tangent"},   {271, 5150, "Parallel"},
    {272, 5151, "Perpendicular"}, {276, 5152, "Fixed"},     {275, 5153, "Concentric"}, {277, 5154, "Symmetric"},
    {315, 5155, "Equal"},        {313, 5156, "Colinear"},   {319, 5157, "Offset"},
};

// Gives the string, a space and the number, so number 3 ends in " 3". Creation, the search for a
// free number and the hiding of other sketches all look layers up by this text, so the format must
// stay the same for all of them. Text beyond 299 characters is cut.
std::string layerName(unsigned string, long number)
{
    char name[300];
    std::snprintf(name, sizeof name, "%s %ld", ISTR_Text(string).c_str(), number);
    return name;
}

unsigned char renderMode() { return RenderOptions != nullptr ? RenderOptions->staticMode : 0; }

void setRenderMode(unsigned char mode)
{
    if (RenderOptions != nullptr) RenderOptions->staticMode = mode;
}

// Both 0 and LAYER_None count as no layer, and an id whose layer is gone is skipped. Callers can
// thus pass sketchData fields that were never filled.
void showLayer(uint16_t id, short on)
{
    if (layerlist != nullptr && id != 0 && id != LAYER_None && layerlist->LayerExists(id)) layerlist->SetVisible(id, on);
}

bool layerVisible(uint16_t id) { return layerlist != nullptr && layerlist->LayerExists(id) && layerlist->IsVisible(id); }

void equationUpdate()
{
    if (WINDOW_Hooks().equationUpdate != nullptr) WINDOW_Hooks().equationUpdate(1);
}

qozWindowClass* currentWindowRecord()
{
    qozWindowClass* w = nullptr;
    return WINDOW_CurDrawWinClass(&w) != 0 ? w : nullptr;
}

// CreateUndo and ExitSketchMode call this after they put another list into `undo`, so that the
// current window's record is updated after the switch.
void takePointers()
{
    if (qozWindowClass* w = currentWindowRecord()) w->UpdateWindowPtrs();
}

void repaint()
{
    if (globals == nullptr || curview == nullptr) return;
    SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    curview->Repaint(renderMode(), 1, 1, nullptr);
}

void windowSize(short* w, short* h)
{
    short left = 0, top = 0, right = 0, bottom = 0;
    SYS_getwininfo(globals != nullptr ? globals->curWindowId : -1, &left, &top, &right, &bottom, 0);
    *w = static_cast<short>(right - left);
    *h = static_cast<short>(bottom - top);
}

void defineConstructionPlane(const Pt3D& n, const Pt3D& x, const Pt3D& origin)
{
    // The second axis is normal × x, which keeps the frame right-handed: normal (0, 0, 1) with x
    // (1, 0, 0) gives (0, 1, 0).
    if (cp != nullptr) cp->cp_defconpln(x, n ^ x, n, origin);
}

void holdSnapToPlane()
{
    sketchData.savedShowAxis = PREFS_ShowAxis() ? 1 : 0;
    if (prefs != nullptr && prefs->generalGroup != nullptr) prefs->generalGroup->ShowAxis(0);
    if (SmartCursor != nullptr) {
        // Passing -1 reads the setting. It has to be read before the 1 is written, or
        // ExitSketchMode would put back sketch mode's own value instead of the user's.
        sketchData.savedProjectToWorkPlane = SmartCursor->ProjectToWorkPlane(-1);
        SmartCursor->ProjectToWorkPlane(1);
        sketchData.savedWorkPlaneOnly = SmartCursor->WorkPlaneOnly(-1);
        SmartCursor->WorkPlaneOnly(1);
    }
}

void setWorkPlaneColoring()
{
    if (globals == nullptr) return;
    // Saved before it is overwritten, for ExitSketchMode to put back.
    sketchData.savedWorkPlaneColoring = globals->workPlaneColoring;
    globals->workPlaneColoring = 1;
}

// What a sketch tool set before entry (the placement of the new sketch)
// survives the leaving of the sketch being edited.
struct Placement {
    EntData* carrier;
    long faceId;
    double u, v, offset;
    short placedOnEntity, existingSketch;
};

Placement takePlacement()
{
    // The values follow the field order of Placement, as this is aggregate initialisation.
    // Reordering the struct without this line would mix up u, v and the offset, which are all
    // doubles, without a compiler error.
    return {sketchData.carrier,        sketchData.carrierFaceId,  sketchData.faceU,         sketchData.faceV,
            sketchData.planeOffset,    sketchData.placedOnEntity, sketchData.existingSketch};
}

void putPlacement(const Placement& p)
{
    sketchData.carrier = p.carrier;
    sketchData.carrierFaceId = p.faceId;
    sketchData.faceU = p.u;
    sketchData.faceV = p.v;
    sketchData.planeOffset = p.offset;
    sketchData.placedOnEntity = p.placedOnEntity;
    sketchData.existingSketch = p.existingSketch;
}

// Entering a sketch while another is edited leaves that one first, so that
// its saved state (the document's undo list above all) is put back rather
// than set aside twice.
void leaveCurrentSketch()
{
    if (sketchData.active != 0) ExitSketchMode();
}

}  // namespace

SketchClass::SketchClass() { Reset(); }

// Clears the sketch, carrier, layers and placement, and picks the number for the next sketch. It
// leaves savedVisibleLayers, the snap settings and savedPaletteShown alone, and ExitSketchMode
// reads the last of these after calling it. It drops savedUndo without deleting it, so the
// document's list must be back in `undo` beforehand.
void SketchClass::Reset()
{
    sketchEnt = carrier = nullptr;
    savedUndo = nullptr;
    active = 0;
    profileLayer = constraintLayer = auxLayer = sketchLayer = constructionLayer = 0;
    carrierLayer = 0;
    carrierOwnerKind = 0;
    carrierFaceId = 0;
    placedOnEntity = 0;
    planeOffset = faceU = faceV = 0.0;
    windowId = -1;
    existingSketch = 1;
    // Takes the mode in force now, so a mode saved earlier has to be restored before Reset runs.
    savedRenderMode = renderMode();
    if (layerlist == nullptr) return;
    short n = 1;
    // Takes the lowest number without a sketch layer: if numbers 1, 2 and 4 exist, n stops at 3.
    // The bound keeps n within a short.
    while (layerlist->FindByNameUser(layerName(kSketchLayerString, n).c_str(), 1, LAYER_None) != LAYER_None && n < 32000)
        ++n;
    sketchNumber = n;
}

void SKETCH_ResetState()
{
    sketchData.Reset();
    // From here on come the fields that Reset leaves as they were.
    sketchData.savedVisibleLayers.Reset();
    sketchData.savedWorkLayer = 0;
    sketchData.savedShowAxis = sketchData.savedProjectToWorkPlane = sketchData.savedWorkPlaneOnly = 0;
    sketchData.savedWorkPlaneColoring = 0;
    for (short& shown : sketchData.savedPaletteShown) shown = 0;
    // Overrides the number Reset has just searched for.
    sketchData.sketchNumber = 1;
    DCMpopup = nullptr;
    gDCMOffset = 0.25;
    lastOptionID = -1;
    DCMxAxis = DCMyAxis = nullptr;
}

void SKETCH_OpenUndo(unsigned nameString)
{
    if (undo != nullptr) undo->InitList(ISTR_Text(nameString).c_str());
}

void SKETCH_CloseUndo()
{
    if (undo != nullptr) undo->CloseList();
}

// Finds the common parent of the sketch layers by name and adds it when it is missing, so repeated
// calls give the same layer. The result is 0 without a layer list, and showLayer ignores 0.
uint16_t GetMasterLayer()
{
    if (layerlist == nullptr) return 0;
    const std::string name = ISTR_Text(kMasterLayerString);
    uint16_t id = layerlist->FindByNameUser(name.c_str(), 1, LAYER_None);
    if (id == LAYER_None) id = layerlist->AddLayerUser(name.c_str(), 0, 1, 0);
    return id;
}

// Makes one sketch layer under the master layer and four sub-layers under that. Without a layer
// list it returns 0 and leaves the ids passed in unchanged.
uint16_t DCM_CreateSketchLayers(long number, uint16_t& sketchLayer, uint16_t& profileLayer, uint16_t& constraintLayer,
                                uint16_t& auxLayer, uint16_t& constructionLayer)
{
    if (layerlist == nullptr) return 0;
    const uint16_t master = GetMasterLayer();
    std::string names[5] = {layerName(kSketchLayerString, number), layerName(kProfileLayerString, number),
                            layerName(kConstraintLayerString, number), layerName(kAuxLayerString, number),
                            layerName(kConstructionLayerString, number)};
    // A clash on the sketch layer's name alone renames all five with CurId, so the set keeps a
    // common ending.
    if (layerlist->FindByNameUser(names[0].c_str(), 1, LAYER_None) != LAYER_None)
        for (std::string& name : names) name += " " + std::to_string(static_cast<long>(CurId));
    // Made before the other four, because its id is their parent.
    sketchLayer = layerlist->AddLayerUser(names[0].c_str(), master, 1, 0);
    constructionLayer = layerlist->AddLayerUser(names[4].c_str(), sketchLayer, 1, 0);
    profileLayer = layerlist->AddLayerUser(names[1].c_str(), sketchLayer, 1, 0);
    constraintLayer = layerlist->AddLayerUser(names[2].c_str(), sketchLayer, 1, 0);
    auxLayer = layerlist->AddLayerUser(names[3].c_str(), sketchLayer, 1, 0);
    return master;
}

// Records the work layer and the visible layers for ExitSketchMode. It must run before entry shows
// or hides anything. For a new sketch it also runs before the layers are created, so they are not
// in the saved set.
void SaveLayerStatus()
{
    if (layerlist == nullptr) return;
    sketchData.savedWorkLayer = layerlist->GetWork();
    sketchData.savedVisibleLayers.Reset();
    for (uint16_t id : layerlist->FindAll(0xFFFFFFFFu, 1, LAYER_None))
        if (layerlist->IsVisible(id)) sketchData.savedVisibleLayers.Add(&id);
}

// Gives 1 for a layer that was not visible on entry, which means that leaving an existing sketch
// may set its visibility, and 0 for one that was visible and has to stay so.
short ResetThisLayer(uint16_t layer) { return sketchData.savedVisibleLayers.Find(&layer) ? 0 : 1; }

// Sets the document's list aside in savedUndo, which becomes its holder, and starts an empty one
// for the steps inside the sketch. A second call without an exit would overwrite savedUndo with
// the first private list and lose the document's.
void CreateUndo()
{
    sketchData.savedUndo = undo;
    undo = new UndoList;
    undo->SetUndoMenu(1);
    undo->SetRedoMenu(1);
    takePointers();
}

void HandleUndoPts(qozList& entities)
{
    for (long i = 0; i < entities.Count(); ++i) {
        auto* e = static_cast<EntData*>(entities.Data(i));
        if (e == nullptr) continue;
        e->Undo(6, 0);
        e->Undo(1, 0);
    }
}

// Links loose curves and points on the profile layer to the sketch and returns how many. Deleted
// entities and those with an owner kind are passed over. So are those that already have a sketch
// as child, which makes a second call link nothing twice.
long SKETCH_AdoptDrawnCurves(EntData* sketch, uint16_t profileLayer)
{
    if (sketch == nullptr || thelist == nullptr || profileLayer == 0) return 0;
    // Gathered first and linked afterwards, so links do not change while the entity list is being
    // walked.
    std::vector<EntData*> drawn;
    thelist->ForEachData([&](EntData* e) {
        if (e == sketch || e->m_flags.deleted != 0 || e->m_flags.ownerKind != 0 || !sketch::isCurveOrPoint(e) ||
            e->LayerId() != profileLayer)
            return;
        if (LINK_FirstPartnerOfKind(e, LINK_DIR_CHILD, LINK_SKETCH) == nullptr) drawn.push_back(e);
    });
    // The curve is the parent and the sketch the child. This direction is why a sketch's content
    // is looked up among its parents.
    for (EntData* e : drawn) LINK_AddPCLink(e, sketch, LINK_SKETCH, 0, 2);
    return static_cast<long>(drawn.size());
}

void SKETCH_FillPalette(int count)
{
    if (DCMpopup == nullptr) return;
    DCMpopup->DeleteAllItems();
    // A count above the table's 15 entries is cut to the table.
    for (int i = 0; i < count && i < static_cast<int>(std::size(kPaletteItems)); ++i) {
        const std::string text = ISTR_Text(kPaletteItems[i].string);
        DCMpopup->AddItemPict(kPaletteItems[i].picture, text.c_str(), text.c_str(), kPaletteItems[i].internal);
    }
    // A palette not made yet takes its size when its window is made: a
    // resize here would make a second window, which no hiding of the
    // palette reaches (the program in the background, sketch mode's end).
    qozWindowClass* own = nullptr;
    if (WINDOW_IdToClass(DCMpopup->WinId, &own) != 0 && own != nullptr && own->Palette == DCMpopup) DCMpopup->Resize();
}

void FullDCMMenu()
{
    if (DCMpopup == nullptr) return;
    SKETCH_FillPalette(static_cast<int>(std::size(kPaletteItems)));
    DCMpopup->SetCurOption(0, 0);
}

// Switches items 1 to 14 of the planes menu except item 10. The origin item, 21, lies outside the
// range and keeps its state.
void HandleSketchWorkPlane(short disable)
{
    for (unsigned item = 1; item <= 14; ++item)
        if (item != 10) SYS_EnableMenuItem(MENU_IdPlanes, item, disable != 0 ? 0 : 1);
}

void HideNonDCMMenus()
{
    for (int i = 0; i < 6; ++i) {
        const unsigned short slot = kWithdrawnPalettes[i];
        // Slots count from 1 and the array from 0, so slot 2 reads element 1.
        const short shown = globals != nullptr ? globals->inputWinShown[slot - 1] : 0;
        // The state is recorded before the second loop clears the flags, because ExitSketchMode
        // reopens just the palettes that were shown here.
        sketchData.savedPaletteShown[i] = shown;
        SYS_EnableMenuItem(MENU_IdWindow, slot, 0);
    }
    HandleSketchWorkPlane(1);
    for (int i = 0; i < 6; ++i) {
        const unsigned short slot = kWithdrawnPalettes[i];
        if (globals == nullptr) continue;
        globals->inputWinShown[slot - 1] = 0;
        if (sketchData.savedPaletteShown[i] != 0) POPUP_Display(globals->FindSysWinId(slot), -1, -1, 4);
    }
}

// Chooses the x and y directions for a sketch normal. Without a carrier, a normal along a main
// axis is also turned to a fixed sense, so the caller's normal may change: (-1, 0, 0) becomes (1,
// 0, 0) with x (0, 1, 0) and y (0, 0, 1). On a carrier the sense is kept, as it belongs to the
// face.
int GetStetchAxis(Pt3D* normal, Pt3D* xDir, Pt3D* yDir)
{
    const bool free = sketchData.carrier == nullptr;
    // The comparison is exact, so a component of 0.999999 counts as oblique and goes to the
    // general case.
    if (free && (normal->x == -1.0 || normal->x == 1.0)) {
        normal->x = 1.0;
        *xDir = Pt3D(0, 1, 0);
    } else if (free && (normal->y == -1.0 || normal->y == 1.0)) {
        // Y is turned to the negative sense, unlike X and Z: (0, -1, 0) × (1, 0, 0) gives (0, 0,
        // 1), so the sketch's y points along Z.
        normal->y = -1.0;
        *xDir = Pt3D(1, 0, 0);
    } else if (free && (normal->z == -1.0 || normal->z == 1.0)) {
        normal->z = 1.0;
        *xDir = Pt3D(1, 0, 0);
    } else {
        // The y direction from this call is replaced below by normal × x, as in the other cases,
        // so the frame is right-handed whichever branch ran.
        GEOMU_AxisFromNormal(*normal, xDir, yDir);
    }
    *yDir = *normal ^ *xDir;
    return 1;
}

// Opens the sketch the selection belongs to, or makes a new one from selected flat curves. It
// returns 0 for an empty selection, for one that yields no normal and for curves that do not share
// a plane; just the last case shows an alert.
int SetSketchFromCurves(short)
{
    // Has to come before Reset, which would otherwise drop the document's undo list while the
    // private one is in use.
    leaveCurrentSketch();
    sketchData.Reset();
    qozList list;
    ENTSel_MakeQList(nullptr, 0, &list);
    if (list.Count() == 0) return 0;
    EntData* found = nullptr;
    if (IsSketchEnt(list, &found)) {
        SetSketchDisplay(found);
        ActivateSketch(found, 0);
        return 1;
    }
    Pt3D normal;
    if (!GEOMU_NormFromList(&list, &normal)) return 0;
    // A single entity skips the common-plane test, since there is nothing to compare it with.
    if (list.Count() != 1 && !CURVE_CheckForSamePlane(&list, 1)) {
        SYS_AlertDialog(1, ISTR_Text(kNotPlanarString).c_str(), ISTR_Text(kSketchTitleString).c_str());
        return 0;
    }
    Pt3D planePoint;
    for (long i = 0; i < list.Count(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        Pt3D at;
        // The last curve that yields a point wins. Which one it is does not matter for curves in
        // one plane, as the point serves just to locate that plane.
        if (e->ClassType() == 1 && e->CalcOnePoint(1, 0.0, &at, nullptr)) planePoint = at;
    }
    Pt3D unitNormal = normal;
    unitNormal.normalize();
    // Projecting a fixed point makes the origin independent of which curve supplied planePoint.
    // For the zero point and the plane z = 5 it gives (0, 0, 5).
    Pt3D origin = V3ProjPtPlane(Pt3D(), unitNormal, planePoint);
    Pt3D xDir, yDir;
    // This may reverse the normal, which leaves the origin valid because the plane itself is the
    // same.
    GetStetchAxis(&normal, &xDir, &yDir);
    // Reset has set planeOffset to 0, so the origin passed here is used unshifted. The call also
    // creates the profile layer that the loop below moves the curves to.
    EnableSketchDisplay(normal, xDir, origin, nullptr);
    if (EntData* s = sketchData.sketchEnt) {
        for (long i = 0; i < list.Count(); ++i) {
            auto* e = static_cast<EntData*>(list.Data(i));
            e->ChangeLayer(sketchData.profileLayer, nullptr);
            if (sketch::isCurveOrPoint(e)) {
                // The curve now belongs to the sketch, so its tie to a body edge is cleared.
                sketch::setEdgeId(e, 0);
                LINK_AddPCLink(e, s, LINK_SKETCH, 0, 2);
            } else if (e->m_flags.type == ENT_GROUP) {
                // A group is not linked itself; its members of class type 1 are linked one by one.
                qozList members;
                GROUP_Expand(e, &members, 1, nullptr);
                for (long k = 0; k < members.Count(); ++k) {
                    auto* member = static_cast<EntData*>(members.Data(k));
                    if (member != nullptr && member->ClassType() == 1) LINK_AddPCLink(member, s, LINK_SKETCH, 0, 2);
                }
            }
        }
    }
    repaint();
    return 1;
}

// Starts a sketch on the given plane and turns sketch mode on. The steps depend on each other: the
// sketch is recorded in the document's undo list before the private one replaces it, and the layer
// state is saved before the new layers appear.
int EnableSketchDisplay(Pt3D& normal, Pt3D xDir, Pt3D& point, EntData* existing)
{
    if (sketchData.active != 0) {
        // The exit ends in Reset, which would wipe the carrier, face and offset that were set for
        // the sketch about to start.
        const Placement placement = takePlacement();
        ExitSketchMode();
        putPlacement(placement);
    }
    // The normal has to be of unit length for the offset to be a true distance: point (0, 0, 0),
    // normal (0, 0, 1) and offset 10 give (0, 0, 10).
    const Pt3D origin = point + normal * sketchData.planeOffset;
    defineConstructionPlane(normal, xDir, origin);
    holdSnapToPlane();
    sketchData.active = 1;
    // Read before mode 1 is set, for ExitSketchMode to put back.
    sketchData.savedRenderMode = renderMode();
    setRenderMode(1);
    MENU_SetArrowTool();
    EntData* plane = nullptr;
    if (existing == nullptr || sketchData.sketchEnt == nullptr) {
        // Copies are passed, so the normal and x direction used in the rest of this method stay as
        // they were.
        Pt3D n = normal, x = xDir;
        sketchData.sketchEnt = Create2DSketchEntity(origin, n, x, &plane);
        // Recorded in the document's list so that the creation of the sketch can still be undone
        // after the sketch is left. After CreateUndo the entry would go to the private list, which
        // is deleted on exit.
        SKETCH_OpenUndo(kNewSketchUndoString);
        if (sketchData.sketchEnt != nullptr) sketchData.sketchEnt->Undo(3, 0);
        if (plane != nullptr) plane->Undo(3, 0);
        SKETCH_CloseUndo();
    }
    CreateUndo();
    if (globals != nullptr) {
        globals->constrainDimensions = 1;
        globals->sketchDisplay = 1;
    }
    SaveLayerStatus();
    const uint16_t master = DCM_CreateSketchLayers(sketchData.sketchNumber, sketchData.sketchLayer,
                                                   sketchData.profileLayer, sketchData.constraintLayer,
                                                   sketchData.auxLayer, sketchData.constructionLayer);
    if (layerlist != nullptr) {
        layerlist->IsolateLayer(sketchData.profileLayer, 20);
        // Hides the other sketches by walking the numbered names from 1 up to the first number
        // that has no layer.
        for (long n = 1;; ++n) {
            const uint16_t other =
                layerlist->FindByNameUser(layerName(kSketchLayerString, n).c_str(), 1, LAYER_None);
            if (other == LAYER_None) break;
            if (other != sketchData.sketchLayer) layerlist->SetVisible(other, 0);
        }
    }
    // Isolating the profile layer comes first, so the layers needed beside it are switched on
    // again here.
    showLayer(master, 1);
    showLayer(sketchData.constructionLayer, 1);
    showLayer(sketchData.sketchLayer, 1);
    if (DCM_ShowConstraints() != 0) showLayer(sketchData.constraintLayer, 1);
    showLayer(sketchData.auxLayer, 1);
    if (EntData* s = sketchData.sketchEnt) {
        for (long k = 1; k <= 2; ++k) {
            EntData* axis = nullptr;
            if (LINK_GetPLink(s->Links(), LINK_SKETCH_AXIS, k, &axis) && axis != nullptr)
                axis->ChangeLayer(sketchData.sketchLayer, nullptr);
        }
        if (sketchData.carrier != nullptr) {
            sketchData.carrier->ChangeLayer(sketchData.sketchLayer, nullptr);
            // Locked while the sketch is edited; ExitSketchMode unlocks it.
            sketchData.carrier->m_flags.locked = 1;
        }
        s->ChangeLayer(sketchData.sketchLayer, nullptr);
        if (plane != nullptr) {
            plane->ChangeLayer(sketchData.sketchLayer, nullptr);
            plane->m_flags.locked = 1;
        }
        if (auto* solid = dynamic_cast<SolidClass*>(s)) {
            // This points into the sketch itself, so the assignments store the ids with it.
            // SetSketchDisplay reads them back in the same order: profile, constraint, auxiliary,
            // construction.
            uint16_t* own = sketch::layerIds(solid);
            own[0] = sketchData.profileLayer;
            own[1] = sketchData.constraintLayer;
            own[2] = sketchData.auxLayer;
            own[3] = sketchData.constructionLayer;
        }
    }
    setWorkPlaneColoring();
    sketchData.windowId = globals != nullptr ? globals->curWindowId : -1;
    // A new sketch is solved from the start, as an opened one is.
    DCM_BeginSketchSystem(sketchData.sketchEnt);
    FullDCMMenu();
    HideNonDCMMenus();
    repaint();
    LAYER_NotifyChange(8, 0);
    equationUpdate();
    return 1;
}

// Opens the sketch that the entity is or belongs to. The lookup comes before the current sketch is
// left, so a call that finds nothing returns 0 and leaves the sketch being edited open.
int DCM_EditSketch(EntData* e)
{
    qozList list;
    if (e != nullptr) list.Add(e);
    EntData* found = nullptr;
    if (!IsSketchEnt(list, &found)) return 0;
    leaveCurrentSketch();
    // Must precede ActivateSketch: it resets sketchData and would clear the active flag and the
    // undo list set there.
    SetSketchDisplay(found);
    ActivateSketch(found, 0);
    return 1;
}

// First half of opening an existing sketch: loads its layer ids and carrier into sketchData and
// arranges the visible layers. It does not turn the mode on, which is left to ActivateSketch.
// Anything but a solid leaves sketchData just reset.
void SetSketchDisplay(EntData* s)
{
    sketchData.Reset();
    auto* solid = dynamic_cast<SolidClass*>(s);
    if (solid == nullptr || layerlist == nullptr) return;
    const uint16_t* own = sketch::layerIds(solid);
    sketchData.profileLayer = own[0];
    sketchData.constraintLayer = own[1];
    sketchData.auxLayer = own[2];
    sketchData.constructionLayer = own[3];
    sketchData.sketchLayer = s->LayerId();
    EntData* first = nullptr;
    LINK_GetPLink(s->Links(), LINK_SKETCH, 1, &first);
    EntData* candidate = first;
    // The sketch's first parent is either the body itself or a surface between them. With a
    // surface, the carrier is one link further up.
    if (candidate != nullptr && candidate->m_flags.type == ENT_SURFACE) {
        EntData* c = nullptr;
        candidate = LINK_GetPLink(candidate->Links(), LINK_SKETCH, 1, &c) ? c : nullptr;
    }
    if (candidate != nullptr &&
        (candidate->m_flags.type == ENT_SOLID || candidate->m_flags.type == ENT_FREEFORM_SURFACE)) {
        sketchData.carrier = candidate;
        // The carrier's layer and owner kind are noted before both are changed below, since
        // ExitSketchMode has to put them back.
        sketchData.carrierLayer = static_cast<short>(candidate->LayerId());
        sketchData.carrierOwnerKind = candidate->m_flags.ownerKind;
        candidate->ChangeLayer(sketchData.profileLayer, nullptr);
        candidate->SetOwnerKind(0);
    }
    if (first != nullptr) first->m_flags.locked = 1;
    SaveLayerStatus();
    const uint16_t master = GetMasterLayer();
    short constraintOwn = 0, auxOwn = 0;
    // Read before the layers are switched on below, because these flags decide whether the two
    // layers are shown together with a carrier.
    layerlist->IsVisible(sketchData.constraintLayer, &constraintOwn);
    layerlist->IsVisible(sketchData.auxLayer, &auxOwn);
    showLayer(master, 1);
    showLayer(sketchData.sketchLayer, 1);
    showLayer(sketchData.profileLayer, 1);
    if (sketchData.profileLayer != 0 && layerlist->LayerExists(sketchData.profileLayer))
        layerlist->SetWork(sketchData.profileLayer);
    if (sketchData.carrier != nullptr) {
        sketchData.carrier->m_flags.locked = 1;
        if (constraintOwn) showLayer(sketchData.constraintLayer, 1);
        if (auxOwn) showLayer(sketchData.auxLayer, 1);
    } else {
        showLayer(sketchData.auxLayer, 1);
    }
    // Layers outside this list are hidden. SaveLayerStatus has already noted which were visible,
    // so they come back on leaving.
    const uint16_t kept[5] = {master, sketchData.sketchLayer, sketchData.profileLayer, sketchData.constraintLayer,
                              sketchData.auxLayer};
    for (uint16_t id = layerlist->FindFirst(2, 1, LAYER_None); id != LAYER_None; id = layerlist->FindNext(id, 2, 1, LAYER_None)) {
        bool keep = false;
        for (uint16_t k : kept) keep = keep || k == id;
        if (!keep) layerlist->SetVisible(id, 0);
    }
    if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
    // Comes last so that the visibility stored when the sketch was last left wins over the
    // settings made above.
    showLayer(sketchData.auxLayer, sketch::auxWasVisible(solid));
    showLayer(sketchData.constraintLayer, sketch::constraintWasVisible(solid));
}

// Second half of opening an existing sketch: sets the plane, snapping, undo list and render mode
// and starts the solver. The layers must already have been loaded by SetSketchDisplay. It returns
// 0, with nothing changed, if the entity is not a solid.
int ActivateSketch(EntData* s, short)
{
    auto* solid = dynamic_cast<SolidClass*>(s);
    if (solid == nullptr) return 0;
    // The plane comes from what the sketch stores, so planeOffset plays no part when an existing
    // sketch is opened.
    defineConstructionPlane(sketch::normal(solid), sketch::xDirection(solid), sketch::origin(solid));
    holdSnapToPlane();
    CreateUndo();
    sketchData.active = 1;
    sketchData.windowId = globals != nullptr ? globals->curWindowId : -1;
    if (globals != nullptr) globals->constrainDimensions = 1;
    sketchData.savedRenderMode = renderMode();
    setRenderMode(1);
    sketchData.sketchEnt = s;
    // The sketch's constraints and driving dimensions are solved from now
    // on (in an edition with constraints).
    DCM_BeginSketchSystem(s);
    setWorkPlaneColoring();
    FullDCMMenu();
    HideNonDCMMenus();
    repaint();
    MENU_SetArrowTool();
    equationUpdate();
    return 1;
}

// Leaves sketch mode: finishes or deletes the sketch, then puts back layers, render mode, undo
// list, menus and palettes. The sketch is regenerated while the private undo list is still in
// place, because that list tells whether anything was changed. Reset comes after the last use of
// the fields it clears.
void ExitSketchMode()
{
    // A window closed while a sketch was edited may have freed its document
    // first: nothing of it is touched then, and the document's undo list
    // that sketch mode set aside goes with it.
    const bool documentGone = thelist == nullptr;
    // The pointer is looked up in the list and not followed, so a sketch that has been freed is
    // simply forgotten along with its carrier.
    if (documentGone || (sketchData.sketchEnt != nullptr && !thelist->Contains(sketchData.sketchEnt))) {
        sketchData.sketchEnt = nullptr;
        sketchData.carrier = nullptr;
    }
    if (documentGone && sketchData.savedUndo != nullptr) {
        // Cleared first if it is the same list, so `undo` does not point to freed memory.
        if (undo == sketchData.savedUndo) undo = nullptr;
        delete sketchData.savedUndo;
        sketchData.savedUndo = nullptr;
    }
    takePointers();
    if (SmartCursor != nullptr) {
        SmartCursor->ProjectToWorkPlane(sketchData.savedProjectToWorkPlane);
        SmartCursor->WorkPlaneOnly(sketchData.savedWorkPlaneOnly);
    }
    // Cleared before the regeneration below, so code that asks DCMUIO_IsSketchActive during it is
    // told that no sketch is being edited.
    sketchData.active = 0;
    DCM_EndSketchSystem();
    if (prefs != nullptr && prefs->generalGroup != nullptr) prefs->generalGroup->ShowAxis(sketchData.savedShowAxis);
    EntData* s = sketchData.sketchEnt;
    auto* solid = dynamic_cast<SolidClass*>(s);
    bool empty = false;
    if (thelist != nullptr && s != nullptr) {
        for (long k = 1; k <= 2; ++k) {
            EntData* axis = nullptr;
            // An owner kind other than 0 also makes SKETCH_AdoptDrawnCurves pass the axis lines
            // over.
            if (LINK_GetPLink(s->Links(), LINK_SKETCH_AXIS, k, &axis) && axis != nullptr) axis->SetOwnerKind(1);
        }
        // What was drawn in a new sketch is its content, not yet linked.
        SKETCH_AdoptDrawnCurves(s, sketchData.profileLayer);
        qozList list;
        DCM_DefaultSketchList(s, &list, 1);
        // Stays true when the list has no entries or holds just deleted ones. Two deleted curves
        // and one live one give false at the third.
        empty = true;
        for (long i = 0; i < list.Count() && empty; ++i)
            empty = static_cast<EntData*>(list.Data(i))->m_flags.deleted != 0;
        if (sketchData.carrier != nullptr) {
            // The carrier goes back to its own layer before the profile and sketch layers may be
            // deleted below.
            sketchData.carrier->ChangeLayer(static_cast<uint16_t>(sketchData.carrierLayer), nullptr);
            sketchData.carrier->SetOwnerKind(sketchData.carrierOwnerKind);
        }
        if (empty) {
            // The plane surface and the axis lines go with the sketch.
            EntData* plane = nullptr;
            // The type is checked because the first parent can also be the body the sketch lies
            // on, which must survive an empty sketch.
            if (LINK_GetPLink(s->Links(), LINK_SKETCH, 1, &plane) && sketch::isPlaneSurface(plane)) plane->SetDeleted(2);
            for (long k = 1; k <= 2; ++k) {
                EntData* axis = nullptr;
                if (LINK_GetPLink(s->Links(), LINK_SKETCH_AXIS, k, &axis) && axis != nullptr) axis->SetDeleted(2);
            }
            s->SetDeleted(2);
            // Comes last, since the plane surface and axis lines above are found through these
            // links.
            LINK_RemoveLinks(s, 0, 0);
        } else if (undo != nullptr && !undo->UndoStackIsEmpty()) {
            // Reached just when the private list holds steps, so a sketch that was opened and
            // closed unchanged triggers no regeneration.
            LINK_SetRegenDue(1, s);
            LINKUIO_RegenAll(0);
        }
    }
    if (layerlist != nullptr) {
        // Has to read the two layers before they are hidden below. SetSketchDisplay uses the
        // stored values when the sketch is next opened.
        if (solid != nullptr && !empty)
            sketch::setLayersVisible(solid, layerVisible(sketchData.auxLayer) ? 1 : 0,
                                     layerVisible(sketchData.constraintLayer) ? 1 : 0);
        if (sketchData.savedWorkLayer != 0 && layerlist->LayerExists(sketchData.savedWorkLayer)) {
            // The work layer is made visible even if it was hidden on entry.
            layerlist->SetWork(sketchData.savedWorkLayer);
            layerlist->SetVisible(sketchData.savedWorkLayer, 1);
        }
        for (long i = 0; i < sketchData.savedVisibleLayers.Count(); ++i)
            showLayer(*static_cast<uint16_t*>(sketchData.savedVisibleLayers.Data(i)), 1);
        if (s != nullptr) {
            EntData* plane = nullptr;
            if (LINK_GetPLink(s->Links(), LINK_SKETCH, 1, &plane) && plane != nullptr) plane->m_flags.locked = 0;
        }
        const uint16_t master = GetMasterLayer();
        // For a new sketch the change is always applied. For an existing one it is applied just to
        // layers that were hidden on entry: an auxiliary layer that was visible then stays
        // visible, one that was hidden is hidden again.
        auto change = [](uint16_t id, short on) {
            if (sketchData.existingSketch == 0 || ResetThisLayer(id)) showLayer(id, on);
        };
        if (sketchData.carrier == nullptr) {
            change(master, 1);
            change(sketchData.sketchLayer, 1);
            change(sketchData.profileLayer, 1);
            change(sketchData.constraintLayer, 0);
            change(sketchData.auxLayer, 0);
            change(sketchData.constructionLayer, 0);
        } else {
            if (sketchData.existingSketch == 0) {
                showLayer(sketchData.constraintLayer, 0);
                showLayer(sketchData.auxLayer, 0);
                showLayer(sketchData.constructionLayer, 0);
            }
            sketchData.carrier->m_flags.locked = 0;
        }
        if (empty) {
            // The sketch layer stands last because it is the parent of the others.
            for (uint16_t id : {sketchData.profileLayer, sketchData.constraintLayer, sketchData.auxLayer,
                                sketchData.sketchLayer})
                if (id != 0 && layerlist->LayerExists(id)) layerlist->DeleteLayer(id, 0, 0);
        }
    }
    sketchData.windowId = -1;
    NewOption = 1;
    if (globals != nullptr) {
        globals->constrainDimensions = 0;
        globals->workPlaneColoring = sketchData.savedWorkPlaneColoring;
    }
    // Must run before Reset, which overwrites savedRenderMode with the current mode.
    setRenderMode(sketchData.savedRenderMode);
    if (sketchData.savedUndo != nullptr) {
        // The private list and its steps are discarded, and the document's list takes its place.
        // Clearing savedUndo afterwards leaves a single holder of that list.
        delete undo;
        undo = sketchData.savedUndo;
        sketchData.savedUndo = nullptr;
        undo->SetUndoMenu(0);
        undo->SetRedoMenu(0);
        takePointers();
    }
    // The window id, render mode and undo list have been dealt with by now. The palette flags used
    // below survive this call.
    sketchData.Reset();
    if (layerlist != nullptr && LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
    if (DCMpopup != nullptr) DCMpopup->SetCurOption(0, 0);
    MENU_SetArrowTool();
    repaint();
    SKETCH_FillPalette(2);
    for (int i = 0; i < 6; ++i) SYS_EnableMenuItem(MENU_IdWindow, kWithdrawnPalettes[i], 1);
    HandleSketchWorkPlane(0);
    for (int i = 0; i < 6; ++i) {
        // A palette that was closed on entry stays closed; its menu item was enabled again above.
        if (sketchData.savedPaletteShown[i] == 0 || globals == nullptr) continue;
        const unsigned short slot = kWithdrawnPalettes[i];
        POPUP_Display(globals->FindSysWinId(slot), -1, -1, 8);
        globals->inputWinShown[slot - 1] = 1;
    }
}

int DCMUIO_DisableSketch()
{
    if (sketchData.active != 0) ExitSketchMode();
    return 1;
}

// Leaves sketch mode if the click hits the exit icon and returns 1, else 0. A click counts just in
// the window where the sketch was opened.
short DCM_ExitSketchModeTest(short x, short y)
{
    if (sketchData.active == 0) return 0;
    if (globals != nullptr && sketchData.windowId != globals->curWindowId) return 0;
    short w = 0, h = 0;
    windowSize(&w, &h);
    // In a window of 1000 by 800 this keeps x from 895 to 1000 and y from 695 to 800. The area
    // runs to the window's edge, beyond the picture, which ends at 984 and 784.
    if (x < w - kIconReach || x > w || y < h - kIconReach || y > h) return 0;
    // Cuts the upper left part away: with the same window, x up to 931 together with y up to 765.
    if (x <= w - kStripInner && y <= h - kStripOuter) return 0;
    // Cuts a further strip at the top, x up to 965 with y from 695 to 731. So (950, 720) is
    // ignored, while (990, 700) and (900, 780) leave the sketch.
    if (x <= w - kStripOuter && y >= h - kIconReach && y <= h - kStripInner) return 0;
    ExitSketchMode();
    return 1;
}

void DCM_DrawExitSketchIcon()
{
    // The symbol editor's own exit button is drawn by the symbol editor.
    if (sketchData.active == 0 || globals == nullptr || sketchData.windowId != globals->curWindowId) return;
    short w = 0, h = 0;
    windowSize(&w, &h);
    // The picture is a square of 105 - 16 = 89 units placed from the bottom-right corner, so it
    // follows the window's size.
    G2D_drawpicture(16, static_cast<short>(w - kIconReach), static_cast<short>(h - kIconReach),
                    static_cast<short>(w - kIconInset), static_cast<short>(h - kIconInset), -310, false);
}

short DCMUIO_IsSketchActive() { return sketchData.active; }

void SKETCH_Repaint() { repaint(); }

void SKETCH_ShowLayer(uint16_t id, short on) { showLayer(id, on); }

bool SKETCH_LayerVisible(uint16_t id) { return layerVisible(id); }

EntData* DCM_GetSketchEntity() { return sketchData.sketchEnt; }

// The first entry that leads to a sketch decides, whether it is one or belongs to one; later
// entries are not looked at. Null entries are skipped, and found is set to null when there is no
// match.
short IsSketchEnt(qozList& list, EntData** found)
{
    for (long i = 0; i < list.Count(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (e == nullptr) continue;
        if (e->m_flags.type == ENT_SOLID && e->m_flags.subType == SKETCH_SubType) {
            *found = e;
            return 1;
        }
        if (EntData* s = DCM_GetSketchSurface(e)) {
            *found = s;
            return 1;
        }
    }
    *found = nullptr;
    return 0;
}

// Finds the sketch an entity was built from: a live sketch among its direct parents or, for a
// parent that is a profile surface, one reached through the profile's own parents. Returns null if
// there is none.
EntData* GetSketchParent(EntData* e)
{
    if (e == nullptr) return nullptr;
    EntData* parent = nullptr;
    for (SmartStruct* r = LINK_GetNextLink(e, nullptr, LINK_DIR_PARENT, LINK_ALL, &parent); r != nullptr;
         r = LINK_GetNextLink(e, r, LINK_DIR_PARENT, LINK_ALL, &parent)) {
        if (parent == nullptr) continue;
        if (sketch::isSketch(parent)) return parent;
        if (parent->m_flags.type == ENT_FREEFORM_SURFACE && parent->m_flags.subType == SKETCH_ProfileSubType) {
            EntData* grand = nullptr;
            for (SmartStruct* g = LINK_GetNextLink(parent, nullptr, LINK_DIR_PARENT, LINK_ALL, &grand); g != nullptr;
                 g = LINK_GetNextLink(parent, g, LINK_DIR_PARENT, LINK_ALL, &grand)) {
                EntData* child = nullptr;
                // Curves are parents of their sketch, so from a curve the sketch is found
                // downwards. Just the first child link is tried.
                if (grand != nullptr && LINK_GetCLink(grand->Links(), LINK_ALL, 1, &child) && sketch::isSketch(child))
                    return child;
            }
        }
    }
    return nullptr;
}

short DCM_SketchFromSelect(EntData* e, long partId, EntData** found)
{
    *found = nullptr;
    if (e == nullptr) return 0;
    if (auto* solid = dynamic_cast<SolidClass*>(e); solid != nullptr && e->m_flags.type == ENT_SOLID) {
        SolidClass* feature = nullptr;
        // Narrows a picked part of a body to the feature it came from, so the sketch found is that
        // feature's and not one of the whole body.
        if (SOLIDU_GetFeatureParent(solid, partId, &feature, 1, 1) && feature != nullptr) e = feature;
    }
    if (EntData* s = GetSketchParent(e)) *found = s;
    else *found = DCM_GetSketchSurface(e);
    // The entity itself is the last choice, taken when neither its parents nor its surface lead to
    // a sketch.
    if (*found == nullptr && sketch::isSketch(e)) *found = e;
    return *found != nullptr ? 1 : 0;
}

// Handles the planes menu's origin item by moving the open sketch's origin to a picked point. It
// returns 1 in all cases, also for other items and for a pick that was given up.
int SketchMenuAction(unsigned menuId, unsigned item)
{
    if (menuId != MENU_IdPlanes || item != kPlaneMenuOriginItem) return 1;
    PROMPT_Message(4, 0, ISTR_Text(kOriginPromptString).c_str());
    EVT_DAClass input(1, 1);
    const bool picked = input.GetPlanarPoints(1);
    auto* s = dynamic_cast<SolidClass*>(sketchData.sketchEnt);
    if (picked && NewOption == 0 && s != nullptr) {
        const Pt3D point = input.GetPts(0);
        EntData* first = nullptr;
        LINK_GetPLink(s->Links(), LINK_SKETCH, 1, &first);
        if (first != nullptr && first->m_flags.type == ENT_SOLID) {
            Pt3D closest;
            double u = 0, v = 0;
            long face = sketch::faceId(s);
            // On a body the point is first brought to the closest place on it, and is accepted
            // just if that lies on the sketch's own face. Otherwise the origin stays where it was.
            if (GEI_FindClosestPoint(first, point, &closest, &u, &v, &face) && face == sketch::faceId(s)) {
                // The face parameters are stored together with the point, so the two describe the
                // same place.
                sketch::setFaceUV(s, u, v);
                s->SetPts(0, closest);
                if (cp != nullptr) defineConstructionPlane(sketch::normal(s), sketch::xDirection(s), closest);
            }
        } else {
            s->SetPts(0, point);
        }
        // The axis lines are set from the new origin before the sketch is regenerated.
        DCM_UpdateAxisFromSketch(s);
        DCM_SketchRegen(s, 1);
        LINKUIO_RegenList(false);
    }
    PROMPT_Message(5, 0, "");
    return 1;
}

// Reads a typed plane offset, which EnableSketchDisplay later adds along the normal. "12.5 mm"
// gives 12.5 and returns 1, as reading stops after the number; "abc" gives 0.0 and returns 0.
int SketchOffsetQB(char text[255], const unsigned char*, unsigned char, short)
{
    double v = 0.0;
    const int read = text != nullptr ? std::sscanf(text, "%lf", &v) : 0;
    sketchData.planeOffset = read == 1 ? v : 0.0;
    return read == 1 ? 1 : 0;
}

// Takes a typed offset for the constraint being modified. Text without a leading number counts as
// 0.0. With preview set, just gDCMOffset changes and the constraint keeps its value.
void QBDCMOffset(char text[255], const unsigned char*, unsigned char, short preview)
{
    double v = 0.0;
    gDCMOffset = text != nullptr && std::sscanf(text, "%lf", &v) == 1 ? v : 0.0;
    if (preview != 0) return;
    auto* constraint = dynamic_cast<DCMClass*>(QBAR_ModifyEnt(1));
    if (constraint == nullptr) return;
    // Erased with the old value still in place, before the new value and Regen change what would
    // be drawn.
    constraint->DrawAllWindows(0);
    constraint->value = gDCMOffset;
    constraint->Regen();
    if (constraint->CheckFlags()) constraint->DrawAllWindows(1);
    if (EntData* s = DCM_GetSketchSurface(constraint)) {
        LINK_SetRegenDue(1, s);
        // Without automatic regeneration the sketch is just marked as due and keeps its shape
        // until the next regeneration.
        if (prefs != nullptr && prefs->generalGroup != nullptr && prefs->generalGroup->AutoRegen != 0) {
            LINKUIO_RegenAll(0);
            repaint();
        }
    }
    // Repeated because the regeneration above may have moved the geometry the constraint is drawn
    // on.
    constraint->Regen();
    QBAR_Hilite(constraint);
}

// Sets NewOption when the option state differs from the one last seen. With lastOptionID -1, a
// state of 5 sets it once, and further calls with 5 do nothing. The result is 0 in all cases.
short ShareHorizontalOptions(short flag)
{
    const long state = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    // States 0 and -1 count as no option unless the flag is set; then just the prompt is cleared
    // and lastOptionID is kept.
    if (flag != 0 || (state != 0 && state != -1)) {
        if (state != lastOptionID) {
            lastOptionID = state;
            NewOption = 1;
        }
    } else {
        PROMPT_Message(5, 0, "");
    }
    return 0;
}
