/*
 * Builds the light palette and runs its tools, which put distant, spot, point, line and area
 * lights into the document. LIGHTUIO_Toolbar maps the chosen item to a tool; the tools repeat
 * until NewOption is raised or they cannot go on, except the one for an area light on an object,
 * which runs once. For a line or rectangle from clicked points, Update2Pt or Update3Pt builds a
 * preview during the drag, and that preview becomes the light. Additions are recorded between
 * openCommand and closeCommand, while discardOpenCommand takes back a command whose tube failed.
 */
#include "tools/render/light_tools.h"

#include <cmath>
#include <new>
#include <string>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/dpt3d.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/input.h"
#include "render/light.h"
#include "render/light_material.h"
#include "ui/message_box.h"

PopUpClass* pLightToolbar = nullptr;
// The palette's window, kept apart: the palettes are deleted before their
// builders' clean-up runs.
short gLightToolbarWin = -1;
// State of the light tube check box, 0 or 1. It outlives a tool, so the next line tool offers the
// box as it was last read.
uint8_t gLightCreateSolid = 0;

namespace {

// Every light a tool makes starts at this intensity.
constexpr double kToolIntensity = 0.75;
// Two points of a spot light this close or closer give it no direction.
constexpr double kSpotMinDistance = 0.0001;
// Coordinates this close are the same point for the previews.
constexpr double kSamePoint = 1e-6;
// The edges of a rectangle whose dot product is below this are at a right
// angle.
constexpr double kRightAngle = 0.0001;
// The two-point tool's tube radius, in inches.
constexpr double kLineTubeRadius = 0.15;

// The pipe solid of a light tube, and the link kinds of a light's parents.
constexpr unsigned char kPipeSubType = 217;

// Strings-file texts.
constexpr unsigned kPaletteName = 3162;
constexpr unsigned kDistantPrompt = 3318, kDistantUndo = 3319, kSpotPrompt = 3320, kSpotUndo = 3321,
                   kSpotTooClose = 3322, kInvalidTitle = 2388, kPointPrompt = 3323, kPointUndo = 3324;
constexpr unsigned kLineUndo = 5374, kCurvePrompt = 5376, kCurveUndo = 5377, kRectUndo = 5381,
                   kObjectPrompt = 5383, kObjectUndo = 5384;
constexpr unsigned kNoLightTitle = 5496, kNoLight = 5497, kLineFirst = 5498, kLineSecond = 5499,
                   kRectFirst = 5500, kRectSecond = 5501, kRectThird = 5502;
constexpr unsigned kHasLight = 5714, kHasLightTitle = 5715, kTubeLabel = 5723;

struct PaletteItem {
    short picture;
    unsigned text, help;
    const char* internalName;
};
// The order is binding: an entry's position is the item number that LIGHTUIO_Toolbar switches on,
// from 0 for the distant light to 6 for the area light on an object. The internal names are no
// key, as "Line" and "Area" occur twice.
constexpr PaletteItem kItems[] = {
    {1232, 3312, 3313, "Distant"}, {1231, 3314, 3315, "Spot"}, {1230, 3316, 3317, "Point"},
    {1233, 5371, 5372, "Line"},    {1234, 5371, 5375, "Line"}, {1235, 5378, 5379, "Area"},
    {1236, 5378, 5382, "Area"},
};

std::string text(unsigned id)
{
    return ISTR_Text(id);
}
void instruction(unsigned id)
{
    PROMPT_Message(1, 0, text(id).c_str());
}
void note(unsigned message, unsigned title)
{
    SYS_AlertDialog(1, text(message).c_str(), text(title).c_str());
}

double dot(const Pt3D& a, const Pt3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The vector times a number, component by component.
Pt3D times(const Pt3D& v, double d)
{
    return Pt3D(v.x * d, v.y * d, v.z * d);
}

// Compares coordinate by coordinate, not by distance, so points that differ by 1e-6 along all
// three axes still count as the same.
bool same(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint &&
           std::fabs(a.z - b.z) <= kSamePoint;
}

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

void select(EntData* e)
{
    if (gSelect != nullptr) gSelect->SelectOne(e, 1, 1, 1);
}

void openCommand(unsigned name)
{
    if (undo != nullptr) undo->InitList(text(name).c_str(), 1);
}

void closeCommand()
{
    if (undo != nullptr) undo->CloseList();
}

// The preview a cancelled input leaves: erased from the current drawing
// window and deleted.
void dropPreview(EVT_DAClass& input)
{
    EntData* preview = input.previewEnt;
    // Taken out of the input before the deletion, so that the input does not keep a pointer to a
    // deleted entity.
    input.previewEnt = nullptr;
    if (preview == nullptr) return;
    // A preview without defining points was not given a shape yet, so there is nothing on the
    // screen to erase.
    if (preview->GetNumDefPts() > 0) preview->Draw(4);
    delete preview;
}

// Undoes the open command itself and forgets it: what it added leaves the
// document, and the commands before it stay as they were.
void discardOpenCommand()
{
    if (undo == nullptr) return;
    UndoCmd* open = undo->TopUndoCmd();
    // The open command is undone only if it is still on top once the list is closed. Were it gone
    // by then, PerformUndo would take back an earlier command of the user instead.
    if (undo->CloseList() == 0 || open == nullptr || undo->TopUndoCmd() != open) return;
    undo->PerformUndo(1);
}

// The hidden pipe solid along the light's path, linked below the light.
// True when it was built (its addition recorded and drawn); a tube that
// cannot be built leaves the document again.
bool addTube(LightClass* light, double radius, short resolution)
{
    auto* tube = new (std::nothrow) SolidClass();
    if (tube == nullptr) return false;
    tube->m_flags.SetSubType(kPipeSubType);
    tube->UsePreciseFacets(1);
    tube->data.values[0] = radius;
    tube->data.values[1] = 0.0;
    tube->m_flags.shown = 0;
    // A negative resolution means that the caller has none to pass on, and the solid keeps its
    // own.
    if (resolution >= 0) tube->SetResolution(static_cast<unsigned char>(resolution));
    // The link comes before Regen, because the tube is given no path of its own: the light above
    // it is its one source for that.
    LINK_AddPCLink(light, tube, LINK_SOLID_PIPE, 0, LINK_CLASS_ORDINARY);
    if (thelist != nullptr) thelist->Insert(tube);
    if (tube->Regen() > 0) {
        // Recorded after the build has succeeded, so the open command holds no entry for a tube
        // that is deleted below.
        tube->Undo(UNDO_REMOVE, 0);
        tube->DrawAllWindows(1);
        return true;
    }
    // The links go first, then the list entry, then the object, so that neither the light nor the
    // list is left pointing at a deleted tube.
    LINK_RemoveLinks(tube, 0, 0);
    if (thelist != nullptr) thelist->Remove(tube);
    delete tube;
    return false;
}

// The prompt line's light tube check box of the line tools, where the
// edition offers associativity.
void offerTube()
{
    // readTube repeats this test, so the box is read just where it was offered.
    if (Prompt == nullptr || rtiMgr.HasAssoc() == 0) return;
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 0, gLightCreateSolid, 0, text(kTubeLabel).c_str(), "");
    Prompt->Close();
    Prompt->Draw();
}

void readTube()
{
    if (Prompt == nullptr || rtiMgr.HasAssoc() == 0) return;
    // Starts from the present setting, which therefore stays if Get writes nothing. Item 0 is the
    // check box, the one item offerTube adds.
    double on = gLightCreateSolid;
    Prompt->Get(0, &on, nullptr);
    gLightCreateSolid = on != 0 ? 1 : 0;
}

bool tubeWanted()
{
    return rtiMgr.HasAssoc() != 0 && gLightCreateSolid != 0;
}

void endLineTool()
{
    if (Prompt != nullptr) Prompt->Remove();
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
}

// ---- distant, spot and point lights

void pointLights(unsigned char kind)
{
    // A point light takes one click and the other two kinds take two, with the second click giving
    // the direction as p1 - p0. For a point light p1 repeats p0 and the direction is zero.
    const bool onePoint = kind == LIGHT_POINT;
    const unsigned prompt = kind == LIGHT_DISTANT ? kDistantPrompt
                            : kind == LIGHT_SPOT  ? kSpotPrompt
                                                  : kPointPrompt;
    const unsigned name = kind == LIGHT_DISTANT ? kDistantUndo : kind == LIGHT_SPOT ? kSpotUndo : kPointUndo;
    while (NewOption == 0) {
        instruction(prompt);
        const short count = onePoint ? 1 : 2;
        EVT_DAClass input(count, count);
        input.GetModelPoints(1);
        // Back to the loop's test: a raised NewOption ends the tool there, while an input with too
        // few points is simply asked for again.
        if (NewOption != 0 || input.numPts < count) continue;
        const Pt3D p0 = input.GetPts(0);
        const Pt3D p1 = onePoint ? p0 : input.GetPts(1);
        // A spot from (0, 0, 0) to (0, 0, 0.0001) is refused, as the limit itself counts as too
        // close. Nothing has been made at this stage, so the loop can start over.
        if (kind == LIGHT_SPOT && (p1 - p0).length() <= kSpotMinDistance) {
            SYS_Beep(1);
            note(kSpotTooClose, kInvalidTitle);
            continue;
        }
        auto* light = onePoint ? new (std::nothrow) LightClass(kind, p0, Pt3D(0, 0, 0), kToolIntensity)
                               : new (std::nothrow) LightClass(kind, p0, p1 - p0, kToolIntensity);
        if (light == nullptr) return;
        if (thelist != nullptr) thelist->Insert(light);
        light->SetPts(0, p0);
        light->SetPts(1, p1);
        light->Regen();
        select(light);
        light->DrawAllWindows(1);
        // The command is opened after the input is complete, so cancelled or refused clicks leave
        // no empty entry in the undo list.
        openCommand(name);
        light->Undo(UNDO_REMOVE, 0);
        closeCommand();
    }
}

// ---- line lights

void lineByTwoPoints()
{
    offerTube();
    instruction(kLineFirst);
    while (NewOption == 0) {
        EVT_DAClass input(2, 2);
        // Update2Pt makes the light in previewEnt while the second point is dragged; the loop
        // below does not construct one.
        input.dragCB = Update2Pt;
        input.GetModelPoints(1);
        auto* light = static_cast<LightClass*>(input.previewEnt);
        if (NewOption != 0 || input.numPts < 2) {
            dropPreview(input);
        } else if (light != nullptr && light->GetNumDefPts() > 0) {
            // From here the light belongs to the document. With the pointer cleared, the input no
            // longer refers to it.
            input.previewEnt = nullptr;
            openCommand(kLineUndo);
            light->Regen();
            light->DrawAllWindows(1);
            if (thelist != nullptr) thelist->Insert(light);
            select(light);
            light->Undo(UNDO_REMOVE, 0);
            LIGHT_AddDefaultMaterial(light, true);
            // Read after the clicks, so a change of the check box made while the points were being
            // placed applies to this light.
            readTube();
            bool kept = true;
            if (tubeWanted()) {
                // The tube needs a path entity, so a line is made through the light's two points
                // and linked as the light's parent. The chain is then line, light, tube. If the
                // line cannot be allocated, the light is kept without a tube.
                Pt3D ends[2] = {light->GetPts(0), light->GetPts(1)};
                auto* path = new (std::nothrow) LineClass(ends, 2);
                if (path != nullptr) {
                    LINK_AddPCLink(path, light, LINK_LIGHT_PATH, 0, 2);
                    if (thelist != nullptr) thelist->Insert(path);
                    path->Regen();
                    path->Undo(UNDO_REMOVE, 0);
                    kept = addTube(light, kLineTubeRadius, -1);
                }
                // The light was already regenerated above with these same end points, so the mark
                // is cleared after the linking.
                light->m_flags.SetRegenDue(0);
            }
            if (kept)
                closeCommand();
            else
                discardOpenCommand();
            // Update2Pt has replaced the prompt with the one for the second point, so the first
            // one is put back for the next light.
            instruction(kLineFirst);
        } else {
            // Reached when the preview got no points, as when the second point lay within 1e-6 of
            // the first and Update2Pt left it empty.
            dropPreview(input);
            note(kNoLight, kNoLightTitle);
        }
        PromptMenuClass::CheckNewOption();
    }
    endLineTool();
}

// A light of the link kind below `parent` that is not deleted.
bool hasLight(EntData* parent, short kind)
{
    // Child links are counted from 1, and the first number without a link ends the search. Deleted
    // lights do not count, so an object whose light was deleted can be given a new one.
    for (long n = 1;; ++n) {
        EntData* child = nullptr;
        if (LINK_GetCLink(parent->Links(), kind, n, &child) == 0) return false;
        if (child != nullptr && child->m_flags.type == ENT_LIGHT && child->m_flags.deleted == 0) return true;
    }
}

qozList picked()
{
    qozList objects;
    if (ENT_Hooks().selectedEntities != nullptr) ENT_Hooks().selectedEntities(&objects);
    return objects;
}

EntData* pickOne(SelectStruct& request, unsigned prompt)
{
    instruction(prompt);
    if (gSelect == nullptr || !gSelect->GetSelect(request, 1, false) || NewOption != 0) return nullptr;
    qozList objects = picked();
    // The entity is taken before deselectAll empties the selection. Null stands both for a
    // cancelled pick and for a pick of nothing, and callers tell them apart by NewOption if they
    // need to.
    EntData* e = objects.Count() > 0 ? LINK_ListEntity(&objects, 0) : nullptr;
    deselectAll();
    return e;
}

void lineAlongCurve()
{
    deselectAll();
    if (gSelect == nullptr) return;
    SelectStruct request = gSelect->defaults;
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
    if (globals != nullptr) {
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWhenShiftHit(nullptr);
    }
    offerTube();
    while (NewOption == 0) {
        EntData* curve = pickOne(request, kCurvePrompt);
        if (curve == nullptr) {
            PromptMenuClass::CheckNewOption();
            continue;
        }
        readTube();
        // A curve carries one light along its path. A second attempt brings the note and ends the
        // tool instead of asking for another curve.
        if (hasLight(curve, LINK_LIGHT_PATH)) {
            note(kHasLight, kHasLightTitle);
            break;
        }
        auto* light = new (std::nothrow) LightClass(LIGHT_LINE, kToolIntensity);
        if (light == nullptr) break;
        if (thelist != nullptr) thelist->Insert(light);
        // This light is constructed without points, so it must hang below its curve before Regen
        // is called.
        LINK_AddPCLink(curve, light, LINK_LIGHT_PATH, 0, 2);
        openCommand(kCurveUndo);
        light->Undo(UNDO_REMOVE, 0);
        LIGHT_AddDefaultMaterial(light, true);
        light->Regen();
        select(light);
        light->DrawAllWindows(1);
        bool kept = true;
        if (tubeWanted()) {
            // The tube takes over the curve's resolution, and its radius depends on the document's
            // unit, unlike the fixed radius of the two-point tool.
            kept = addTube(light, LIGHTUIO_CurveTubeRadius(PREFS_DocumentUnit()), curve->GetResolution());
            light->m_flags.SetRegenDue(0);
        }
        // A failed tube takes the light with it: the light's own addition is part of the same
        // command, and that command is undone as a whole.
        if (kept)
            closeCommand();
        else
            discardOpenCommand();
        PromptMenuClass::CheckNewOption();
    }
    endLineTool();
}

// ---- area lights

// The light's defining points (the corners, then each corner + n), normal
// and one face of the corners.
void setRectangle(LightClass* light, const Pt3D corners[4], const Pt3D& n)
{
    // Points 0 to 3 are the corners and 4 to 7 the same corners moved by n. With a corner 0 at (0,
    // 0, 0) and n = (0, 0, 1), point 4 is (0, 0, 1). Both callers pass n with length 1.
    Pt3D points[8];
    for (int i = 0; i < 4; ++i) {
        points[i] = corners[i];
        points[4 + i] = corners[i] + n;
    }
    light->AssignPts(points, 8);
    light->EditData().areaNormal = n;
    auto* faces = new (std::nothrow) FaceListClass();
    if (faces != nullptr) {
        faces->Init(0, 4, 4, 1);
        const DPt3D normal(n.x, n.y, n.z);
        // The face is flat, so all four corners get the same normal. Vertices and normals are
        // added in step, which lets the facet below use the indexes 0 to 3 for both.
        for (int i = 0; i < 4; ++i) {
            faces->AddVertex(0, corners[i].x, corners[i].y, corners[i].z);
            faces->AddNormal(0, &normal);
        }
        faces->AddFacet(0, 0, 1, 2, 3, 0, 1, 2, 3);
    }
    light->SetFaceList(faces);
}

void rectangleByThreePoints()
{
    while (NewOption == 0) {
        instruction(kRectFirst);
        EVT_DAClass input(3, 3);
        input.dragCB = Update3Pt;
        input.GetPlanarPoints(1);
        if (NewOption != 0 || input.numPts < 3) {
            dropPreview(input);
            continue;
        }
        auto* light = static_cast<LightClass*>(input.previewEnt);
        const Pt3D p0 = input.GetPts(0), p1 = input.GetPts(1), p2 = input.GetPts(2);
        const Pt3D a = p1 - p0, b = p2 - p1;
        // With a right angle at p1 the rectangle is rebuilt from the clicked points themselves.
        // For (0, 0, 0), (4, 0, 0) and (4, 3, 0), a is (4, 0, 0), b is (0, 3, 0), the fourth
        // corner p2 - a is (0, 3, 0) and n is (0, 0, 12), scaled to (0, 0, 1). At another angle
        // the rectangle that Update3Pt fitted during the drag stands.
        if (light != nullptr && std::fabs(dot(a, b)) < kRightAngle) {
            const Pt3D corners[4] = {p0, p1, p2, p2 - a};
            Pt3D n = a ^ b;
            // Coinciding points pass the test above with a dot product of 0 but span no plane. The
            // preview's own rectangle is then left alone.
            if (n.length() > 0) {
                n = n.normal();
                setRectangle(light, corners, n);
            }
        }
        // A preview that has no points, because the drag never spanned a rectangle and none was
        // set above, is not turned into a light.
        if (light != nullptr && light->GetNumDefPts() > 0) {
            input.previewEnt = nullptr;
            openCommand(kRectUndo);
            light->Regen();
            if (thelist != nullptr) thelist->Insert(light);
            LIGHT_AddDefaultMaterial(light, true);
            select(light);
            light->Undo(UNDO_REMOVE, 0);
            closeCommand();
            light->DrawAllWindows(1);
        } else {
            note(kNoLight, kNoLightTitle);
            dropPreview(input);
        }
    }
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
}

void areaOnObject()
{
    if (gSelect == nullptr) return;
    SelectStruct request = gSelect->defaults;
    ENTSEL_SetMask(request.typeMask, ENT_FREEFORM_SURFACE, 3);
    ENTSEL_SetMask(request.typeMask, ENT_MESH, 1);
    ENTSEL_SetMask(request.typeMask, ENT_SURFACE, 1);
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 1);
    if (globals != nullptr) {
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWhenShiftHit(nullptr);
    }
    EntData* object = pickOne(request, kObjectPrompt);
    if (object == nullptr) return;
    EntData* parent = object;
    // Solids and freeform surfaces may hold one such light. Meshes and surfaces of the other type
    // are not tested and can take several.
    const bool ownsOne = object->m_flags.type == ENT_SOLID || object->m_flags.type == ENT_FREEFORM_SURFACE;
    // For a solid with a history container the light is linked to the container, not to the picked
    // solid, and the test for an existing light looks there as well.
    if (object->m_flags.type == ENT_SOLID)
        if (SolidClass* container = SOLIDU_GetHistoryContainer(object, 1)) parent = container;
    if (ownsOne && hasLight(parent, LINK_LIGHT_DIRECTION)) {
        note(kHasLight, kHasLightTitle);
        return;
    }
    auto* light = new (std::nothrow) LightClass(LIGHT_AREA, kToolIntensity);
    if (light == nullptr) return;
    if (thelist != nullptr) thelist->Insert(light);
    // The light has no points of its own, so its parent must be linked before Regen is called.
    LINK_AddPCLink(parent, light, LINK_LIGHT_DIRECTION, 0, 2);
    openCommand(kObjectUndo);
    light->Undo(UNDO_REMOVE, 0);
    LIGHT_AddDefaultMaterial(light, true);
    const short resolution = parent->GetResolution();
    // A negative resolution is not passed on, because the cast to unsigned char would turn -1 into
    // 255.
    if (resolution >= 0) light->SetResolution(static_cast<unsigned char>(resolution));
    light->Regen();
    select(light);
    light->DrawAllWindows(1);
    closeCommand();
}

} // namespace

double LIGHTUIO_CurveTubeRadius(short unit)
{
    // 2 millimetres and 0.2 centimetres are the same thickness, so both metric units give equal
    // tubes. For other units 0.2 is returned without conversion.
    if (unit == UNIT_Millimeter) return UNIT_ConvertFrom(2.0, UNIT_Millimeter);
    if (unit == UNIT_Centimeter) return UNIT_ConvertFrom(0.2, UNIT_Centimeter);
    return 0.2;
}

short LIGHTUIO_Init(short build)
{
    if (build == 0) return 1;
    auto* palette = new PopUpClass(3, POPUP_SKINNED, PopUpClass::OtherTools, 1, 100, 100);
    palette->SetGeometry1D(PopUpClass::OneRow, 30, 24);
    palette->SetMenuID(kLightPaletteId);
    for (const PaletteItem& item : kItems)
        palette->AddItemPict(item.picture, text(item.text).c_str(), text(item.help).c_str(),
                             item.internalName);
    palette->SetName(text(kPaletteName).c_str());
    palette->InternalNameStr = "Light:";
    // A palette that cannot be created is dropped, yet the result is 1 as on success. Code that
    // uses pLightToolbar must therefore allow for null.
    if (palette->Create(0) == 0) {
        delete palette;
        pLightToolbar = nullptr;
        return 1;
    }
    pLightToolbar = palette;
    gLightToolbarWin = palette->WinId;
    if (globals != nullptr) {
        // Slots are numbered from 1 and the array from 0, hence the - 1, which LIGHTUIO_Forget
        // repeats.
        globals->inputWinSysId[kLightPaletteSlot - 1] = palette->WinId;
        globals->ShowInputWin(kLightPaletteSlot, 0);
    }
    // The palette starts hidden: Window, Show Light Palette shows it.
    POPUP_Display(palette->WinId, -1, -1, 4);
    return 1;
}

void LIGHTUIO_Forget()
{
    // The slot is cleared only while it still holds this palette's window, so an entry written
    // there by something else survives. The palette object is not deleted here; just the
    // references to it are reset.
    if (gLightToolbarWin != -1 && globals != nullptr &&
        globals->inputWinSysId[kLightPaletteSlot - 1] == gLightToolbarWin)
        globals->inputWinSysId[kLightPaletteSlot - 1] = -1;
    pLightToolbar = nullptr;
    gLightToolbarWin = -1;
}

void LIGHTUIO_Toolbar()
{
    // Without a palette the item stays -1 and falls through to the default case.
    short item = -1, sub = 0;
    if (pLightToolbar != nullptr) pLightToolbar->GetCurOption(&item, &sub);
    switch (item) {
    case 0:
        pointLights(LIGHT_DISTANT);
        break;
    case 1:
        pointLights(LIGHT_SPOT);
        break;
    case 2:
        pointLights(LIGHT_POINT);
        break;
    case 3:
        lineByTwoPoints();
        break;
    case 4:
        lineAlongCurve();
        break;
    case 5:
        rectangleByThreePoints();
        break;
    case 6:
        areaOnObject();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}

short Update2Pt(EVT_DAClass* input, Pt3D current, short stage)
{
    // Until the first point is fixed there is no line to show.
    if (input == nullptr || input->numPts == 0) return 1;
    if (stage == 1 && input->numPts == 1) instruction(kLineSecond);
    if (input->previewEnt == nullptr)
        input->previewEnt = new (std::nothrow) LightClass(LIGHT_LINE, kToolIntensity);
    auto* preview = static_cast<LightClass*>(input->previewEnt);
    if (preview == nullptr) return 1;
    const Pt3D first = input->GetPts(0);
    // A line of no length is not drawn. The preview keeps its last points, or none if the pointer
    // has not yet left the first point.
    if (same(current, first)) return 1;
    // The old line is handled before AssignPts replaces its points, since its former position is
    // lost afterwards.
    if (preview->GetNumDefPts() > 0) preview->DrawAllWindows(-2);
    const Pt3D points[2] = {first, current};
    preview->AssignPts(points, 2);
    preview->Regen();
    preview->DrawAllWindows(2);
    return 1;
}

short Update3Pt(EVT_DAClass* input, Pt3D current, short stage)
{
    if (input == nullptr) return 1;
    if (stage == 1) {
        if (input->numPts == 1)
            instruction(kRectSecond);
        else if (input->numPts == 2)
            instruction(kRectThird);
    }
    // While just one point is fixed the callback changes the prompt at most; a rectangle needs its
    // first edge, p0 to p1.
    if (input->numPts < 2) return 1;
    if (input->previewEnt == nullptr)
        input->previewEnt = new (std::nothrow) LightClass(LIGHT_AREA, kToolIntensity);
    auto* preview = static_cast<LightClass*>(input->previewEnt);
    if (preview == nullptr) return 1;
    const Pt3D p0 = input->GetPts(0), p1 = input->GetPts(1);
    if (same(current, p0) || same(p1, p0)) return 1;
    if (preview->GetNumDefPts() > 0) preview->DrawAllWindows(-2);
    Pt3D axes[3];
    Pt3D X = p1 - p0, Y = current - p1;
    // Where the cursor is on a face, the face's axes set the plane in place of the two edges, so
    // the rectangle keeps the orientation of that face.
    if (SmartCursor != nullptr && SmartCursor->GetFaceAxis(axes) != 0) {
        X = axes[0];
        Y = axes[1];
    }
    Pt3D n = X ^ Y;
    // Parallel directions, such as a current point on the line through p0 and p1, span no plane.
    // The preview then stays as it was.
    if (n.length() <= 0) return 1;
    n = n.normal();
    // x runs along the first edge and y stands at a right angle to it in the plane. For p0 (0, 0,
    // 0), p1 (4, 0, 0) and a current point (5, 3, 0), n is (0, 0, 1), x is (1, 0, 0), y is (0, 1,
    // 0) and w is 4.
    const Pt3D x = (p1 - p0).normal();
    const Pt3D y = n ^ x;
    const double w = (p1 - p0).length();
    // The height: the distance from p1 to the current point's projection on
    // the line through p1 along y, negative on the far side.
    const Pt3D projected = p1 + times(y, dot(current - p1, y));
    const Pt3D toProjection = projected - p1;
    double h = toProjection.length();
    // The unit vector to the projection points along y or against it, so the dot product is about
    // 1 or -1 and 0.99 merely tells the two apart. In a face with normal (0, 0, 1), a current
    // point (5, -3, 0) gives a height of -3.
    if (h > 0 && dot(toProjection.normal(), y) < 0.99) h = -h;
    // The corners run round the rectangle, as the single facet in setRectangle requires. With w =
    // 4 and h = 3 they are (0, 0, 0), (4, 0, 0), (4, 3, 0) and (0, 3, 0): the current point's
    // overhang of 1 along x is dropped.
    const Pt3D corners[4] = {p0, p0 + times(x, w), p1 + times(y, h), p0 + times(y, h)};
    setRectangle(preview, corners, n);
    preview->Regen();
    preview->DrawAllWindows(-2);
    return 1;
}
