// The arbitrary mesh and curve mesh pages.
#include "dialogs/edit_object/mesh_pages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/international_strings.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/surfaces/mesh.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Fills two dialog pages from ENT_MESH entities and writes the edits back. AddEntity screens each
// entity by its subtype and gathers what the page needs, Manage puts that state into the controls,
// and ApplyChanges reads the controls, records undo, changes the mesh and marks it for
// regeneration. The arbitrary mesh page leaves coordinates to its EditPointList, which holds the
// edited points until Apply. The curve mesh page merges type and density over several meshes; its
// mixed flags and loadedItem later decide what counts as a change.
constexpr unsigned kListStyle = 0x10000000;
constexpr unsigned kDropDown = 0x10000000;

std::string text(unsigned n) { return ISTR_Text(n); }

// A missing control, a failed read and an empty text all count as blank, so the caller needs no
// null test of its own.
bool blank(const qozEditControl* field)
{
    char t[qozEditControl::kMaxText + 1] = "";
    return field == nullptr || field->GetText(t, sizeof t) <= 0 || t[0] == 0;
}

bool isMesh(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_MESH; }

// The counts belong to one mesh; a null mesh, passed when the curve mesh page holds several or
// none, shows question marks.
void showCounts(qozEntEditDlgC* d, unsigned vertexId, unsigned facetId, const MeshClass* mesh)
{
    d->SetControlText(vertexId, mesh != nullptr ? std::to_string(mesh->NumVertices()).c_str() : "???");
    d->SetControlText(facetId, mesh != nullptr ? std::to_string(mesh->NumFacets()).c_str() : "???");
}

} // namespace

// ---------------------------------------------------------------- arbitrary meshes

qozMeshArbEditPage::qozMeshArbEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_MESH))
{
    add(new qozTextControl(d, 608, 4, text(2437).c_str(), d->PageRect(1, 9, 85, 22)));
    add(new qozTextControl(d, kVertexCount, 4, "999", d->PageRect(90, 9, 142, 22)));
    add(new qozTextControl(d, 610, 4, text(2438).c_str(), d->PageRect(1, 24, 85, 37)));
    add(new qozTextControl(d, kFacetCount, 4, "999", d->PageRect(90, 24, 142, 37)));
    add(new qozGroupControl(d, kGroup, 0, text(2439).c_str(), d->PageRect(0, 44, 194, 197)));
    const unsigned labels[3] = {134, 135, 136};
    const short labelTops[3] = {64, 88, 112}, fieldTops[3] = {60, 85, 109}, fieldBottoms[3] = {83, 107, 132};
    qozEditControl* xyz[3];
    // Control ids run on by axis: axis 1 gives field kX + 1 = 602, which is kY, and label kXLabel
    // + 1 = 605. They must stay consecutive, since showEditor walks them the same way.
    for (unsigned axis = 0; axis < 3; ++axis) {
        add(new qozTextControl(d, kXLabel + axis, 4, text(labels[axis]).c_str(),
                               d->PageRect(26, labelTops[axis], 38, short(labelTops[axis] + 13))));
        xyz[axis] = add(new qozEditControl(d, kX + axis, 0, "", d->PageRect(44, fieldTops[axis], 190, fieldBottoms[axis])));
    }
    auto* list = add(new qozListControl(d, kList, kListStyle, d->PageRect(2, 136, 190, 193)));
    points.SetControls(d, list, xyz[0], xyz[1], xyz[2], kGroup);
}

bool qozMeshArbEditPage::_IsMeshArb3or4(const EntData* e) { return isMesh(e) && e->m_flags.subType == MESH_NODES; }

short qozMeshArbEditPage::AddEntity(EntData* e)
{
    // A null entity is passed over without spoiling the page, while a second mesh or another kind
    // invalidates it.
    if (e == nullptr || !IsValid())
        return IsValid();
    // One arbitrary mesh alone.
    if (!_IsMeshArb3or4(e) || !entities.empty()) {
        Invalidate();
        return 0;
    }
    // Three or four defining points open the coordinate editor; a mesh with nine, say, still gets
    // the page, but just its counts.
    editable = e->GetNumDefPts() == 3 || e->GetNumDefPts() == 4;
    keep(e);
    return 1;
}

void qozMeshArbEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    editable = false;
    points.Forget();
}

void qozMeshArbEditPage::showEditor(short on)
{
    dialog->ShowControl(kGroup, on);
    dialog->ShowControl(kList, on);
    for (unsigned axis = 0; axis < 3; ++axis) {
        dialog->ShowControl(kX + axis, on);
        dialog->ShowControl(kXLabel + axis, on);
    }
}

void qozMeshArbEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    points.Activate(active);
    // Comes after the base call so that this page's own choice of visible controls is applied
    // last.
    if (active)
        showEditor(editable ? 1 : 0);
}

short qozMeshArbEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (!result || entities.empty())
        return result;
    EntData* mesh = entities[0];
    showCounts(dialog, kVertexCount, kFacetCount, static_cast<MeshClass*>(mesh));
    // The editor is loaded only when the point storage exists; otherwise the null entity empties
    // the list and the fields.
    if (editable && mesh->AllocatedPts())
        points.Show(mesh, mesh->GetNumDefPts(), mesh->GetNumDefPts());
    else
        points.Show(nullptr, 0, 0);
    return result;
}

void qozMeshArbEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != kList || event.reason != EVT_LIST_SELCHANGE)
        return;
    points.PointSelChange();
    event.SetHandled();
}

void qozMeshArbEditPage::ApplyChanges()
{
    // The chosen index is read first because Forget sets it to -1. ProcessCoords must also run
    // before Forget: it moves the text still in the fields into the chosen record, which no
    // selection change has stored yet.
    const long chosen = points.Chosen();
    points.HilightPoint(-1);
    if (chosen >= 0)
        points.ProcessCoords();
    points.Forget();
    if (entities.size() != 1)
        return;
    EntData* mesh = entities[0];
    mesh->Undo(UNDO_MISC_DATA, 0);
    if (editable)
        points.ApplyPts(mesh);
    // The mesh is rebuilt on every Apply, its vertices from its points.
    LINK_SetRegenDue(1, mesh);
}

// ---------------------------------------------------------------- curve meshes

qozMeshCCrvEditPage::qozMeshCCrvEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_MESH))
{
    add(new qozTextControl(d, 652, 4, text(2437).c_str(), d->PageRect(1, 9, 85, 22)));
    add(new qozTextControl(d, kVertexCount, 4, "999", d->PageRect(90, 9, 142, 22)));
    add(new qozTextControl(d, 654, 4, text(2438).c_str(), d->PageRect(1, 24, 85, 37)));
    add(new qozTextControl(d, kFacetCount, 4, "999", d->PageRect(90, 24, 142, 37)));
    add(new qozTextControl(d, unsigned(-1), 4, text(2440).c_str(), d->PageRect(1, 52, 65, 65)));
    typeList = add(new qozDropDownControl(d, kType, kDropDown, d->PageRect(71, 49, 194, 192)));
    // The order of the items matters: item index plus one is the stored meshMode, so the third
    // item stands for 3.
    for (unsigned item : {2441u, 2442u, 2443u, 2444u})
        typeList->AddItem(text(item).c_str());
    add(new qozTextControl(d, unsigned(-1), 4, text(2445).c_str(), d->PageRect(1, 77, 65, 91)));
    densityField = add(new qozEditControl(d, kDensity, 0, "", d->PageRect(71, 73, 194, 96)));
}

bool qozMeshCCrvEditPage::_IsMeshCCrv(const EntData* e)
{
    return isMesh(e) && (e->m_flags.subType == MESH_EXTRUDED || e->m_flags.subType == MESH_CURVES);
}

void qozMeshCCrvEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    type = density = 0;
    typeDiffers = densityDiffers = typeEditable = false;
    loadedItem = QOZ_LIST_NONE;
}

short qozMeshCCrvEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsMeshCCrv(e)) {
        Invalidate();
        return 0;
    }
    const MeshStruct& m = static_cast<MeshClass*>(e)->Data();
    const short t = m.meshMode;
    // The fraction is dropped before comparing, so densities 5.2 and 5.8 both count as 5 and do
    // not make the field mixed.
    const short n = short(std::trunc(m.density));
    if (entities.empty()) {
        type = t, density = n;
    } else {
        typeDiffers = typeDiffers || t != type;
        densityDiffers = densityDiffers || n != density;
    }
    // One MESH_CURVES mesh in the selection is enough to enable the type list; ApplyChanges then
    // leaves the type of the others alone.
    typeEditable = typeEditable || e->m_flags.subType == MESH_CURVES;
    keep(e);
    return 1;
}

short qozMeshCCrvEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    showCounts(dialog, kVertexCount, kFacetCount,
               entities.size() == 1 ? static_cast<MeshClass*>(entities[0]) : nullptr);
    // With mixed types no item is selected, so whichever item is picked later differs from
    // loadedItem and counts as a choice.
    if (typeDiffers) {
        type = -1;
        loadedItem = QOZ_LIST_NONE;
    } else {
        // A stored type without an item of its own shows the first.
        loadedItem = type >= 1 && type <= 4 ? unsigned(type - 1) : 0;
    }
    typeList->SetCurItem(loadedItem);
    if (densityDiffers) {
        density = 0;
        dialog->SetControlText(kDensity, "");
    } else {
        dialog->SetControlText(kDensity, std::to_string(density).c_str());
    }
    return result;
}

void qozMeshCCrvEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (active)
        typeList->Enable(typeEditable ? 1 : 0);
}

void qozMeshCCrvEditPage::ApplyChanges()
{
    // Only an item the user chose over the one the fill showed is a change:
    // a stored type without an item of its own is kept.
    unsigned item = QOZ_LIST_NONE;
    const bool typeChosen = typeEditable && typeList->GetCurItem(&item) && item != QOZ_LIST_NONE && item < 4 &&
                            item != loadedItem;
    const short newType = short(item + 1);
    double typed = 0;
    // Blank is tested first, since an empty field means that the densities are left as they are.
    bool densityChanged = !blank(densityField) && densityField->GetText(&typed) != 0;
    const short newDensity = short(int16_t(std::trunc(typed)));
    // With a density of 8, typing 8.4 gives 8 and changes nothing, 12.7 gives 12 and is applied,
    // and 1 is ignored. When the densities were mixed, a value above 1 is applied even if it
    // equals that of some meshes.
    densityChanged = densityChanged && (densityDiffers || newDensity != density) && newDensity > 1;
    if (!typeChosen && !densityChanged)
        return;
    for (EntData* e : entities) {
        auto* mesh = static_cast<MeshClass*>(e);
        mesh->Undo(UNDO_MISC_DATA, 0);
        if (typeChosen && e->m_flags.subType == MESH_CURVES)
            mesh->Data().meshMode = newType;
        if (densityChanged)
            mesh->Data().density = newDensity;
        LINK_SetRegenDue(1, mesh);
    }
    // The page's state follows what was written, so a second Apply without further input finds no
    // change.
    if (typeChosen)
        type = newType, loadedItem = item;
    if (densityChanged)
        density = newDensity, densityDiffers = false;
}
