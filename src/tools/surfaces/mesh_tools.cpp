// The mesh palette and its tools: node facets, meshes through curves and
// extruded meshes, each a loop until another tool is chosen, with the
// QuickBar callbacks that change the last meshes made.
#include "tools/surfaces/mesh_tools.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/surfaces/mesh.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "platform/input.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/surface_palettes.h"
#include "tools/surfaces/surface_tool_values.h"
#include "tools/surfaces/utility_tools.h"
#include "ui/dialog.h"

namespace {

// Builds the mesh palette and runs the tool behind its chosen item, with each tool looping until
// NewOption is set. MESH_menu creates the palette, and MESH_uio reads its current item and starts
// the node, curve or extrude loop. The curve and extrude loops load the QuickBar and register a
// callback, QBSetN or QBExtrude, which takes typed values and changes meshes already made. Loops
// and callbacks share the one MeshToolState: the density, the default vector, the spacing choice
// and the list of the last extruded meshes. New meshes go into the document list and are recorded
// for undo, so that undoing removes them.
constexpr short kMeshPaletteId = 110;
// The mesh palette's input window slot (Window item 2).
constexpr unsigned short kMeshSlot = 2;
constexpr short kSpacingMenu = 19;

// Strings-file texts.
constexpr unsigned kThreeNodes = 1380, kFourNodes = 1381, kUndoNodes = 1382, kUndoExtrudeBar = 1383,
                   kDensityLabel = 1384, kPickProfiles = 1385, kPickVector = 1386, kUndoExtrude = 1387,
                   kUndoDensityBar = 1388, kSpacingText = 1389, kPickCurves = 1390, kUndoCurves = 1391,
                   kPaletteName = 1399;
constexpr unsigned kVectorLabels[3] = {150, 151, 152};

// The QuickBar's field types: a whole number; the X, Y and Z of a vector.
constexpr unsigned char kWholeField = 2, kVectorX = 8, kVectorY = 9, kVectorZ = 10;

struct PaletteItem {
    short picture;
    unsigned text, help;
    const char* internalName;
};
// The position in this table is the item number that MESH_uio switches on, so reordering rows
// changes which tool starts; the picture numbers play no part in that.
constexpr PaletteItem kItems[] = {
    {800, 1400, 1401, "3 Nodes"},
    {801, 1402, 1403, "4 Nodes"},
    {803, 1404, 1405, "From Curves"},
    {804, 1406, 1407, "Extrude"},
};

std::string text(unsigned id) { return ISTR_Text(id); }
void instruction(unsigned id) { PROMPT_Message(1, 0, text(id).c_str()); }

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// A typed density: its magnitude truncated, when that is 2 or more.
bool typedDensity(const char* field, long* density)
{
    double value = 0;
    if (std::sscanf(field, "%lf", &value) != 1) return false;
    const double whole = std::trunc(std::fabs(value));
    // The negated test also turns away NaN, and the upper bound keeps the cast within a 32-bit
    // long. So 7.9 gives 7, -3 gives 3, and 1.99 is refused because it truncates to 1; on refusal
    // *density is left untouched.
    if (!(whole >= 2) || whole > 1e9) return false;
    *density = static_cast<long>(whole);
    return true;
}

void loadExtrudeBar(const Pt3D& vector, long density)
{
    char labels[4][255];
    for (int i = 0; i < 3; ++i) std::snprintf(labels[i], 255, "%s", text(kVectorLabels[i]).c_str());
    std::snprintf(labels[3], 255, "%s", text(kDensityLabel).c_str());
    // X, Y, Z and then density is also the order in which QBExtrude reads the fields back, so
    // labels, values, types and that callback must change together.
    const double values[4] = {vector.x, vector.y, vector.z, static_cast<double>(density)};
    static constexpr unsigned char types[4] = {kVectorX, kVectorY, kVectorZ, kWholeField};
    QBAR_Load(4, labels, values, types);
}

void loadDensityBar(long density)
{
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", text(kDensityLabel).c_str());
    const double values[1] = {static_cast<double>(density)};
    static constexpr unsigned char types[1] = {kWholeField};
    QBAR_Load(1, labels, values, types);
}

qozList selection()
{
    qozList picked;
    // Without the hook the list stays empty, which the callers' loops and counts treat as nothing
    // picked.
    if (ENT_Hooks().selectedEntities != nullptr) ENT_Hooks().selectedEntities(&picked);
    return picked;
}

void curveTool()
{
    MeshToolState& s = MESH_ToolState();
    loadDensityBar(s.gN);
    QBAR_Activate(QBSetN, 1);
    if (gSelect == nullptr) return;
    SelectStruct request = gSelect->defaults;
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_POINT, 1);
    request.minCount = 2;
    if (Prompt != nullptr) {
        Prompt->Open();
        // The drop-down is the first prompt item, and its choice is read back by index 0 when a
        // mesh is made, so a change made between two picks counts for the next mesh.
        Prompt->Add(kPromptDropDown, 0, 1, s.gCMeshOption, kSpacingMenu, text(kSpacingText).c_str(), "");
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        instruction(kPickCurves);
        const bool picked = gSelect->GetSelect(request, 1, false);
        qozList objects = selection();
        // The count is tested again although the request asks for at least two objects, and a pick
        // cut short by choosing another tool is thrown away.
        if (picked && NewOption == 0 && objects.Count() >= 2) {
            auto* mesh = new (std::nothrow) MeshClass();
            if (mesh == nullptr) break;
            if (Prompt != nullptr) Prompt->Get(0, &s.gCMeshOption, nullptr);
            mesh->m_flags.SetSubType(MESH_CURVES);
            const long option = static_cast<long>(s.gCMeshOption);
            // An option outside the known spacing range is not copied, and the mesh keeps the mode
            // it was constructed with.
            if (option >= MESH_SPACE_UNIFORM && option <= MESH_SPACE_ENDS) mesh->Data().meshMode = static_cast<short>(option);
            // The order of picking is the order of the grid rows.
            for (long i = 0; i < objects.Count(); ++i)
                LINK_AddPCLink(LINK_ListEntity(&objects, i), mesh, LINK_CMESH, 0, 1);
            mesh->Data().gridRows = static_cast<double>(objects.Count());
            mesh->Data().density = static_cast<double>(s.gN);
            // The parent links, spacing mode, row count and density are all set before this call,
            // so the mesh is generated from complete data. Three picked curves, for example, give
            // gridRows 3.
            mesh->Regen();
            if (thelist != nullptr) thelist->Insert(mesh);
            deselectAll();
            QBAR_Hilite(mesh);
            if (undo != nullptr) undo->InitList(text(kUndoCurves).c_str(), 1);
            mesh->Undo(UNDO_REMOVE, 0);
            if (undo != nullptr) undo->CloseList();
            mesh->DrawAllWindows(1);
        } else {
            deselectAll();
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
    QBAR_Activate(nullptr, 1);
}

void extrudeTool()
{
    MeshToolState& s = MESH_ToolState();
    loadExtrudeBar(Pt3D(s.gdX, s.gdY, s.gdZ), s.gN);
    QBAR_Activate(QBExtrude, 1);
    // The list belongs to this tool while it runs: it is made here or reused if present, and
    // deleted at the end. QBExtrude tests the pointer for null for that reason.
    if (s.mesh_ents == nullptr) s.mesh_ents = new qozList();
    if (gSelect == nullptr) return;
    while (NewOption == 0) {
        instruction(kPickProfiles);
        SelectStruct request = gSelect->defaults;
        ENTSEL_SetMask(request.typeMask, 1, 3);
        ENTSEL_SetMask(request.typeMask, ENT_POLYGON, 1);
        ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
        if (!gSelect->GetSelect(request, 1, false)) continue;
        if (NewOption != 0) break;
        EVT_SetSarnixCursor(87);
        instruction(kPickVector);
        Pt3D points[3];
        long count = 2;
        short button = 0;
        EVT_GetModelPts(&count, points, 3, 1, &button, 0, nullptr);
        // The cursor is put back before the test below, so leaving the loop there does not keep
        // the vector-picking cursor.
        EVT_SetSarnixCursor(38);
        if (NewOption != 0 || count < 2) break;
        // The vector is the difference of the two points: picking (1, 2, 0) and then (1, 2, 5)
        // gives (0, 0, 5). It is shown in the QuickBar but not written to gdX, gdY and gdZ, which
        // change when QBExtrude reads the fields.
        const Pt3D vector = points[1] - points[0];
        loadExtrudeBar(vector, s.gN);
        qozList objects = selection();
        // One undo list spans all the profiles, so a single undo takes back every mesh of this
        // pass.
        if (undo != nullptr) undo->InitList(text(kUndoExtrude).c_str(), 1);
        // Forgets the meshes of the previous pass, so a value typed from now on changes the new
        // ones.
        s.mesh_ents->Reset();
        for (long i = 0; i < objects.Count(); ++i) {
            EntData* profile = LINK_ListEntity(&objects, i);
            auto* mesh = new (std::nothrow) MeshClass();
            if (mesh == nullptr) break;
            mesh->Data().extrudeVector = vector;
            mesh->m_flags.SetSubType(MESH_EXTRUDED);
            LINK_AddPCLink(profile, mesh, LINK_EXTRUDE_MESH, 0, 1);
            mesh->Data().density = static_cast<double>(s.gN);
            MESH_Extrude(mesh, profile);
            if (thelist != nullptr) thelist->Insert(mesh);
            LINK_ListAdd(*s.mesh_ents, mesh);
            mesh->CalcExtents(17);
            mesh->DrawAllWindows(1);
            mesh->Undo(UNDO_REMOVE, 0);
        }
        if (undo != nullptr) undo->CloseList();
        deselectAll();
        // The new meshes are selected after the profiles have been deselected, which leaves the
        // result of this pass as the selection.
        for (long i = 0; i < s.mesh_ents->Count(); ++i)
            if (gSelect != nullptr) gSelect->SelectOne(LINK_ListEntity(s.mesh_ents, i), 0, 1, 1);
        PromptMenuClass::CheckNewOption();
    }
    QBAR_Activate(nullptr, 1);
    delete s.mesh_ents;
    s.mesh_ents = nullptr;
}

}  // namespace

MeshToolState& MESH_ToolState()
{
    static MeshToolState state;
    return state;
}

void MESH_ResetToolState()
{
    MeshToolState& s = MESH_ToolState();
    PopUpClass* palette = s.mesh_popup;
    // The list must be freed before the assignment below overwrites its pointer. The palette
    // pointer is carried across because the window is not rebuilt here.
    delete s.mesh_ents;
    // Assigned in place: SURFTOOLS_InstallHooks hands the address of gCMeshOption to the store, so
    // the state object has to stay where it is.
    s = MeshToolState{};
    s.mesh_popup = palette;
}

void MESH_menu()
{
    MeshToolState& s = MESH_ToolState();
    auto* palette = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::SurfaceTools, 1, 100, 100);
    palette->SetGeometry1D(PopUpClass::OneRow, 30, 24);
    palette->SetMenuID(kMeshPaletteId);
    for (const PaletteItem& item : kItems)
        palette->AddItemPict(item.picture, text(item.text).c_str(), text(item.help).c_str(), item.internalName);
    // The window id is used after this succeeds. On failure the pointer is nulled, and MESH_uio
    // then keeps item 0, the three-node tool.
    if (palette->Create(0) == 0) {
        delete palette;
        s.mesh_popup = nullptr;
        return;
    }
    s.mesh_popup = palette;
    if (globals != nullptr) {
        // Slots count from 1 while the array counts from 0, so slot 2 is entry 1; ShowInputWin
        // takes the slot number itself.
        globals->inputWinSysId[kMeshSlot - 1] = palette->WinId;
        globals->ShowInputWin(kMeshSlot, 0);
    }
    // The palette starts hidden: Window item 2 shows it.
    POPUP_Display(palette->WinId, -1, -1, 4);
    palette->SetName(text(kPaletteName).c_str());
    palette->InternalNameStr = "Mesh:";
}

void MESH_uio()
{
    MeshToolState& s = MESH_ToolState();
    if (s.firstUse != 0) {
        // Cleared at once so that later calls do not overwrite a vector the user has typed. The
        // two metric cases set the same length, 10 mm or 1 cm, and other units keep the initial
        // value.
        s.firstUse = 0;
        // The default vector's length follows the document unit at start-up.
        const short unit = PREFS_DocumentUnit();
        if (unit == UNIT_Millimeter) s.gdX = UNIT_ConvertFrom(10, UNIT_Millimeter);
        else if (unit == UNIT_Centimeter) s.gdX = UNIT_ConvertFrom(1, UNIT_Centimeter);
    }
    short item = 0, sub = 0;
    if (s.mesh_popup != nullptr) s.mesh_popup->GetCurOption(&item, &sub);
    deselectAll();
    switch (item) {
    case 0: Meshuio(3); break;
    case 1: Meshuio(4); break;
    case 2: curveTool(); break;
    case 3: extrudeTool(); break;
    default: EVT_NotImplementedYet(); break;
    }
}

void Meshuio(short nodes)
{
    while (NewOption == 0) {
        instruction(nodes == 3 ? kThreeNodes : kFourNodes);
        // One slot beyond the points for the candidate under the pointer.
        Pt3D points[5];
        long count = nodes;
        short button = 0;
        // nodes + 1 slots are passed and the array holds five, so `nodes` must not be above 4.
        EVT_GetModelPts(&count, points, nodes + 1, 1, &button, 0, nullptr);
        if (NewOption != 0) return;
        if (count < 3) continue;
        // The number of points decides the mesh, not the tool: three points given to the four-node
        // tool make a three-point mesh. Fewer than three start the prompt again, and more than
        // four are cut to four.
        auto* mesh = new (std::nothrow) MeshClass(points, count > 4 ? 4 : count);
        if (mesh == nullptr) return;
        if (thelist != nullptr) thelist->Insert(mesh);
        mesh->DrawAllWindows(1);
        if (undo != nullptr) undo->InitList(text(kUndoNodes).c_str(), 1);
        mesh->Undo(UNDO_REMOVE, 0);
        if (undo != nullptr) undo->CloseList();
        if (gSelect != nullptr) gSelect->SelectOne(mesh, 1, 1, 1);
    }
}

void QBExtrude(char fields[][255], const unsigned char* types, unsigned char, short takeOnly)
{
    MeshToolState& s = MESH_ToolState();
    double v[3] = {s.gdX, s.gdY, s.gdZ};
    // v starts from the stored vector, so a field that does not parse keeps its earlier component.
    // The caller must supply at least four fields.
    for (int i = 0; i < 3; ++i) std::sscanf(fields[i], "%lf", &v[i]);
    s.gdX = v[0], s.gdY = v[1], s.gdZ = v[2];
    long density = 0;
    const bool densityTaken = typedDensity(fields[3], &density);
    if (densityTaken) s.gN = density;
    if (takeOnly != 0) return;
    const Pt3D vector(s.gdX, s.gdY, s.gdZ);
    // Meshes change when the vector is longer than 0.0001 and the density was accepted. With a
    // density of 1 typed, the new vector is still stored for later, but the existing meshes stay
    // as they are.
    if (vector.length() > 1e-4 && densityTaken && s.mesh_ents != nullptr) {
        if (undo != nullptr) undo->InitList(text(kUndoExtrudeBar).c_str(), 1);
        for (long i = 0; i < s.mesh_ents->Count(); ++i) {
            MeshClass* mesh = MESH_Cast(LINK_ListEntity(s.mesh_ents, i));
            if (mesh == nullptr || mesh->m_flags.subType != MESH_EXTRUDED) continue;
            mesh->DrawAllWindows(4);
            // Recorded while the mesh still has its old vector and density; after the assignments
            // below there would be nothing to go back to.
            mesh->Undo(UNDO_MISC_DATA, 0);
            mesh->Data().extrudeVector = vector;
            mesh->Data().density = static_cast<double>(s.gN);
            mesh->Regen();
            mesh->DrawAllWindows(1);
        }
        if (undo != nullptr) undo->CloseList();
        // A second typed vector no longer changes these meshes.
        s.mesh_ents->Reset();
        deselectAll();
    }
    char labels[4][255];
    for (int i = 0; i < 3; ++i) std::snprintf(labels[i], 255, "%s", text(kVectorLabels[i]).c_str());
    std::snprintf(labels[3], 255, "%s", text(kDensityLabel).c_str());
    const double values[4] = {s.gdX, s.gdY, s.gdZ, static_cast<double>(s.gN)};
    static constexpr unsigned char kTypes[4] = {kVectorX, kVectorY, kVectorZ, kWholeField};
    // The bar is loaded again with the values in force, so a typed density of 7.9 comes back as 7
    // and a refused entry as the earlier density.
    QBAR_Load(4, labels, values, types != nullptr ? types : kTypes);
}

void QBSetN(char fields[][255], const unsigned char*, unsigned char, short takeOnly)
{
    MeshToolState& s = MESH_ToolState();
    long density = 0;
    if (typedDensity(fields[0], &density)) {
        s.gN = density;
        if (takeOnly == 0) {
            if (MeshClass* mesh = MESH_Cast(QBAR_ModifyEnt(1))) {
                mesh->DrawAllWindows(4);
                if (undo != nullptr) undo->InitList(text(kUndoDensityBar).c_str(), 1);
                mesh->Undo(UNDO_MISC_DATA, 0);
                if (undo != nullptr) undo->CloseList();
                mesh->Data().density = static_cast<double>(s.gN);
                // A failed regeneration is taken back through the undo command just recorded,
                // which is why the list has to be closed before this point.
                if (mesh->Regen() != 0) mesh->DrawAllWindows(1);
                else UNDO_UndoCmd(1);
            }
        }
    }
    if (takeOnly != 0) return;
    // Runs for refused input too: typing 1 while the density is 8 puts 8 back in the field.
    std::snprintf(fields[0], 255, "%ld", s.gN);
    loadDensityBar(s.gN);
}

void SURFTOOLS_InstallHooks()
{
    POPUP_SetBuilder("SURF", SURF_MenuCreate, SURF_ForgetMenus);
    // The store keeps the spacing choice, the plane method and the knot
    // option between runs.
    STORE_Bind("gCMeshOption", &MESH_ToolState().gCMeshOption);
    STORE_Bind("gPlaneOption", &SURF_ToolValues().gPlaneOption);
    STORE_Bind("gKnotOption", &SURF_ToolValues().gKnotOption);
    SURFCREATE_BindStore();
    SURFUTIL_BindStore();
}
