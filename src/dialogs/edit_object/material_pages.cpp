// The material pages of the object editing dialog.
#include "dialogs/edit_object/material_pages.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "display/drawing_windows.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "ui/edit_controls.h"
#include "ui/files_drop_down.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kPushButton = 0;
constexpr unsigned kTextStyle = 4;
constexpr unsigned kMultiSelect = 1;
// The kind of a face among an entity's selected part ids.
constexpr short kFacePart = 6;

// Listed in the row order of kSwitch and of the fields in switchOf, since one index picks the
// text, the control and the property. Changing one order alone would put a caption on another
// property's box.
constexpr unsigned kSwitchText[4] = {2431, 2432, 2433, 2434};
constexpr unsigned kObjectColourText = 4803, kAdvancedText = 2435;
// The material tab's title, which names the material shown after it.
constexpr unsigned kMaterialTitle = 2763;
constexpr unsigned kFaceText = 2270, kGroupText = 5837, kGroupMarkedText = 5834, kSelectText = 5838,
                   kDeselectText = 5839, kTakeOverText = 5835, kTakeOverMoreText = 5836,
                   kTakeOverTitle = 5833;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

bool sameName(const std::string& a, const char* b)
{
    // The comparison ignores case, so "Oak" and "oak" count as the same name, and a null b is
    // taken as the empty string.
    return stricmp(a.c_str(), b != nullptr ? b : "") == 0;
}

// Per simple value: the slider's range, steps and increments.
struct SliderRow {
    // The range bounds the slider alone. The number field beside it takes no limits from here, so
    // a typed value may lie outside lo and hi.
    double lo, hi;
    unsigned short steps;
    double step, page;
};
// Rows follow the index of getValue: reflectivity, transparency, roughness, scale. In the first
// three, 100 steps over 0 to 1 make one step 0.01, the same as the step increment. The scale row
// runs from 0 to 100 in 1000 steps, so its positions lie 0.1 apart while the step increment is 1.
constexpr SliderRow kSliders[4] = {
    {0, 1, 100, 0.01, 0.05}, {0, 1, 100, 0.01, 0.05}, {0, 1, 100, 0.01, 0.05}, {0, 100, 1000, 1, 5}};

// A material's simple value and label, by row.
short getValue(const qozRenderMaterial& m, int i, double& v)
{
    switch (i) {
    case 0:
        return m.GetReflectivity(v);
    case 1:
        return m.GetTransparency(v);
    case 2:
        return m.GetRoughness(v);
    default:
        return m.GetScale(v);
    }
}

short setValue(qozRenderMaterial& m, int i, double v)
{
    switch (i) {
    case 0:
        return m.SetReflectivity(v);
    case 1:
        return m.SetTransparency(v);
    case 2:
        return m.SetRoughness(v);
    default:
        return m.SetScale(v);
    }
}

std::string labelOf(const qozRenderMaterial& m, int i)
{
    std::string l;
    switch (i) {
    case 0:
        l = m.GetReflLabel();
        break;
    case 1:
        l = m.GetTransLabel();
        break;
    case 2:
        l = m.GetRoughLabel();
        break;
    case 3:
        l = m.GetScaleLabel();
        break;
    default:
        l = m.GetTextureLabel();
        break;
    }
    // The cut to 31 characters comes before any comparison in AddEntity, so two labels that differ
    // only after the 31st character count as equal.
    return l.substr(0, 31);
}

short* switchOf(qozRenderProps& p, int i)
{
    // Pointers to the fields let AddEntity read and ApplyChanges write a switch by the same index.
    // The index must be 0 to 3, as nothing checks it here.
    short* fields[4] = {&p.castsShadows, &p.receivesShadows, &p.doubleSided, &p.backdrop};
    return fields[i];
}

bool textureOf(const qozRenderMaterial& m, std::string& name)
{
    char buffer[128] = "";
    // On failure name is left as it was, so a caller passing a fresh string still holds an empty
    // one.
    if (!m.GetTextureFile(buffer, sizeof buffer)) return false;
    name = buffer;
    return true;
}

} // namespace

// ---------------------------------------------------------------- material

qozMaterialEditPage::qozMaterialEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    // Any object may carry a material: one without makes the page stand back.
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set())
{
    for (int i = 0; i < 4; ++i) {
        // Rows are 25 units apart, so the four tops are 4, 29, 54 and 79, and the last row ends at
        // 100, just above the texture row at 104.
        const short top = short(4 + 25 * i);
        add(new qozTextControl(d, kLabel[i], kTextStyle, "",
                               d->PageRect(4, short(top + 4), 90, short(top + 17))));
        field[i] = add(new qozFloatControl(d, kValue[i], 0, 0.0, d->PageRect(92, top, 150, short(top + 21))));
        slider[i] = add(new qozSliderControl(d, kSlider[i], 0, d->PageRect(154, top, 194, short(top + 21))));
        slider[i]->SetMinMax(kSliders[i].lo, kSliders[i].hi, kSliders[i].steps);
        slider[i]->SetStepIncr(kSliders[i].step);
        slider[i]->SetPageIncr(kSliders[i].page);
    }
    add(new qozTextControl(d, kTextureLabel, kTextStyle, "", d->PageRect(4, 108, 90, 121)));
    textureList = add(new qozFilesDropDownControl(d, kTexture, kDropDown, d->PageRect(92, 104, 256, 204),
                                                  nullptr, 0, 0, kTextureFolder, EDITDLG_PictureKinds));
    for (int i = 0; i < 4; ++i) {
        // The tops are 132, 150, 168 and 186. The last box ends at 200, which leaves room for the
        // colour box at 206; a fifth row would run into it.
        const short top = short(132 + 18 * i);
        switchBox[i] = add(new qozCheckBtnControl(d, kSwitch[i], kCheckBox, text(kSwitchText[i]).c_str(),
                                                  d->PageRect(4, top, 194, short(top + 14))));
    }
    colourBox = add(new qozBoolChkBtnControl(d, kObjectColour, kCheckBox, text(kObjectColourText).c_str(),
                                             d->PageRect(4, 206, 194, 220)));
    add(new qozPushBtnControl(d, kAdvanced, kPushButton, text(kAdvancedText).c_str(),
                              d->PageRect(104, 228, 194, 250)));
    // Last, so that the layout sections of the controls above keep their
    // numbers.
    add(new qozTextControl(d, kMaterialName, kTextStyle, "", d->PageRect(4, 256, 270, 269)));
}

qozRenderProps* qozMaterialEditPage::_IsMaterial(EntData* e, qozRenderMaterial** material,
                                                 qozShaderTxSpace** space)
{
    if (e == nullptr) return nullptr;
    EntData* holder = e;
    // A solid with a history container is represented by that container, so the properties come
    // from there. Solids that share a container therefore give the same props pointer, which
    // AddEntity relies on to merge them once. Without a container the solid itself is asked.
    if (e->m_flags.type == ENT_SOLID)
        if (SolidClass* container = SOLIDU_GetHistoryContainer(e, 0)) holder = container;
    qozRenderProps* props = nullptr;
    qozRenderMaterial* m = nullptr;
    if (!RENU_GetEntMainRenderProps(holder, &props, &m, space)) return nullptr;
    // The material is handed out only on success; on the early returns the caller's pointer keeps
    // its value, so AddEntity starts it at null.
    if (material != nullptr) *material = m;
    return props;
}

void qozMaterialEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    // Everything AddEntity gathers is cleared here, since it merges into these members. A leftover
    // mixed flag or label would otherwise carry over into the next selection.
    single = nullptr;
    for (Argument& a : argument)
        a = Argument();
    texture = Argument();
    textureFile.clear();
    textureMixed = 0;
    for (Switch& s : switches)
        s = Switch();
    materialName.clear();
}

short qozMaterialEditPage::AddEntity(EntData* e)
{
    if (!IsValid()) return 0;
    qozRenderMaterial* material = nullptr;
    qozRenderProps* props = _IsMaterial(e, &material, nullptr);
    if (props == nullptr || material == nullptr) {
        // One object without properties or material disables the page for the whole selection: the
        // objects already kept are dropped, and later calls stop at the IsValid test.
        Invalidate();
        forgetAll();
        return 0;
    }
    // Two objects of one history share their properties: merged once.
    if (holds(props)) return 1;
    const bool first = entities.empty();
    // Keeps the picked object itself, not its properties, because the Advanced button passes it
    // on. A second object with other properties sets it to null; one that shares the first's
    // properties has already returned above and leaves it in place.
    single = first ? e : nullptr;
    const char* name = material->Name();
    if (first)
        materialName = name != nullptr ? name : "";
    else if (!sameName(materialName, name != nullptr ? name : ""))
        materialName.clear();
    for (int i = 0; i < 4; ++i) {
        Argument& a = argument[i];
        double v = 0;
        const short has = getValue(*material, i, v);
        // Only materials that have the value take part in the merge, so one without it does not
        // make the field ambiguous.
        if (has) field[i]->MergeVal(v);
        if (first) {
            a.available = has;
            a.label = labelOf(*material, i);
            continue;
        }
        // A value is offered if at least one material has it, provided the labels agree. After a
        // clash the label is empty, so the next material with a nonempty label clashes again and
        // the row stays off. For example, labels "Gloss", "Shine", "Gloss" give available 1, then
        // 0, then 1 and at once 0 again.
        a.available = short(a.available || has);
        if (a.available && !sameName(a.label, labelOf(*material, i).c_str())) {
            a.available = 0;
            a.label.clear();
        }
    }
    std::string file;
    const bool hasTexture = textureOf(*material, file);
    if (first) {
        texture.available = hasTexture ? 1 : 0;
        texture.label = labelOf(*material, 4);
        textureFile = file;
    } else {
        // The file to compare with comes from the first material that has a texture. If the first
        // object has none and the second has "oak", textureFile becomes "oak" and the test below
        // finds no difference; a third with "elm" then sets textureMixed.
        if (!texture.available && hasTexture) textureFile = file;
        texture.available = short(texture.available || hasTexture);
        if (texture.available && !sameName(texture.label, labelOf(*material, 4).c_str())) {
            texture.available = 0;
            texture.label.clear();
        }
        if (texture.available && !textureMixed && hasTexture && !sameName(textureFile, file.c_str()))
            textureMixed = 1;
    }
    for (int i = 0; i < 4; ++i) {
        // Any nonzero field is reduced to 1, so two objects that store different nonzero values
        // still agree, and the value can be compared with 0 and 1 in ApplyChanges.
        const short value = *switchOf(*props, i) != 0 ? 1 : 0;
        if (first)
            switches[i].value = value;
        else if (value != switches[i].value)
            switches[i].differs = 1;
    }
    colourBox->MergeVal(material->UseEntityColor() != 0 ? 1 : 0);
    // What is kept is the properties, not the picked object. ApplyChanges casts every kept entity
    // to qozRenderProps, and the holds test above looks for the same pointer, so keeping e here
    // would break both.
    keep(props);
    return 1;
}

short qozMaterialEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (!result) return result;
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        // The slider can show one number only. With nothing merged, differing values or unreadable
        // text it rests at the low end, while the field keeps showing the true state.
        if (field[i]->MergeCnt() > 0 && !field[i]->IsAmbiguous() && field[i]->GetText(&v))
            slider[i]->SetValue(v);
        else
            slider[i]->SetValue(kSliders[i].lo);
        argument[i].sliderDriven = 0;
    }
    for (int i = 0; i < 4; ++i) {
        if (switches[i].differs) {
            switchBox[i]->SetUnknown();
            // The value -1 equals neither 0 nor 1, so in ApplyChanges either definite choice by
            // the user counts as a change.
            switches[i].value = -1;
        } else {
            switchBox[i]->SetChecked(switches[i].value);
        }
    }
    if (texture.available) {
        // Nothing is chosen when the files differ, when there is no file name, or when the list
        // does not accept the name.
        if (textureMixed || textureFile.empty() || !textureList->SetCurItem(textureFile.c_str()))
            textureList->SetCurItem(QOZ_LIST_NONE);
    }
    showName();
    return result;
}

void qozMaterialEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (!active) return;
    // Availability is put on the controls here, after the base class has activated the page. A row
    // that is off also has its number blanked, so no value of a partly matching selection stays
    // visible.
    for (int i = 0; i < 4; ++i) {
        const short on = argument[i].available;
        dialog->SetControlText(kLabel[i], argument[i].label.c_str());
        for (unsigned id : {kLabel[i], kValue[i], kSlider[i]})
            dialog->EnableControl(id, on);
        if (!on) dialog->SetControlText(kValue[i], "");
    }
    dialog->SetControlText(kTextureLabel, texture.label.c_str());
    dialog->EnableControl(kTextureLabel, texture.available);
    dialog->EnableControl(kTexture, texture.available);
    if (!texture.available) textureList->SetCurItem(QOZ_LIST_NONE);
    dialog->EnableControl(kAdvanced, single != nullptr ? 1 : 0);
    showName();
}

void qozMaterialEditPage::showName()
{
    dialog->SetControlText(kMaterialName, (text(kMaterialTitle) + " " + materialName).c_str());
}

void qozMaterialEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    for (int i = 0; i < 4; ++i) {
        if (id == kValue[i] && event.reason == EVT_EDIT_TEXTCHANGE) {
            // The slider's own echo in the field does not move it back.
            if (argument[i].sliderDriven) {
                argument[i].sliderDriven = 0;
            } else {
                double v = 0;
                // Text that cannot be read as a number, such as a half typed one, leaves the
                // slider where it was.
                if (field[i]->GetText(&v)) slider[i]->SetValue(v);
            }
            event.SetHandled();
            return;
        }
        // The test takes every reason from the value change to the last paging one, so it depends
        // on these event codes being numbered without foreign ones between them.
        if (id == kSlider[i] && event.reason >= EVT_SLIDER_VALCHANGE &&
            event.reason <= EVT_SLIDER_PAGE_RIGHTDN) {
            double v = 0;
            slider[i]->GetValue(v);
            // Set before the text changes, so that a text event raised by SetText already finds
            // it. The field's branch above then clears it and leaves the slider alone, which keeps
            // a rounded field value from moving the slider.
            argument[i].sliderDriven = 1;
            field[i]->SetText(v, qozFloatControl::kKeep, qozFloatControl::kKeep);
            event.SetHandled();
            return;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (id == kSwitch[i] && event.reason == EVT_CHECKBTN_HIT) {
            // After a click the box must stand for on or off. Unknown is kept for differing
            // objects the user has not touched, which ApplyChanges leaves as they are.
            if (switchBox[i]->IsUnknown()) switchBox[i]->SetUnchecked();
            event.SetHandled();
            return;
        }
    }
    if (id == kObjectColour && event.reason == EVT_CHECKBTN_HIT)
        event.SetHandled();
    else if (id == kAdvanced)
        evtBTN_Advanced(event);
}

void qozMaterialEditPage::evtBTN_Advanced(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    event.SetHandled();
    if (single != nullptr) RENU_EditMaterialDlg(single);
}

void qozMaterialEditPage::ApplyChanges()
{
    // All controls are read before any object is touched. If nothing changed, the method returns
    // with no undo record and no material flagged; otherwise each kept object gets just the values
    // that changed, so differing values the user left alone stay different.
    double typed[4] = {0, 0, 0, 0};
    bool changed[4] = {false, false, false, false};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        // No range: a typed value outside the slider's is the user's.
        changed[i] = argument[i].available && field[i]->ValChanged(typed[i]) != 0;
        any = any || changed[i];
    }
    char chosen[256] = "";
    const bool textureChanged = texture.available && textureList->GetCurItem(chosen, short(sizeof chosen)) &&
                                !sameName(textureFile, chosen);
    any = any || textureChanged;
    bool switchChanged[4] = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
        // For objects that differ, the stored value is -1: a checked box gives 1 != -1, so 1 is
        // stored and written to all of them. As the new value is stored, a second Apply finds this
        // switch unchanged.
        if (switchBox[i]->IsChecked() && switches[i].value != 1) {
            switches[i].value = 1;
            switchChanged[i] = true;
        } else if (switchBox[i]->IsUnchecked() && switches[i].value != 0) {
            switches[i].value = 0;
            switchChanged[i] = true;
        }
        any = any || switchChanged[i];
    }
    short colour = 0;
    const bool colourChanged = colourBox->ValChanged(colour) != 0;
    any = any || colourChanged;
    if (!any) return;
    for (EntData* e : entities) {
        auto* props = static_cast<qozRenderProps*>(e);
        qozRenderMaterial* material = props->GetMaterial();
        if (material == nullptr) continue;
        // Recorded before the first write to this object, so that undo brings back the state
        // before the change.
        props->Undo(UNDO_MISC_DATA, 0);
        for (int i = 0; i < 4; ++i) {
            double had = 0;
            // A merged row may cover materials without this value; the getValue test skips those,
            // and only had's presence matters, not its number.
            if (changed[i] && getValue(*material, i, had)) setValue(*material, i, typed[i]);
        }
        std::string had;
        // The picture is replaced only where a material already has one; the others in the
        // selection gain none.
        if (textureChanged && textureOf(*material, had)) material->SetTextureFile(chosen);
        for (int i = 0; i < 4; ++i)
            if (switchChanged[i]) *switchOf(*props, i) = switches[i].value;
        if (colourChanged) material->SetUseEntityColor(colour);
        props->changedMaterial = 1;
    }
    if (textureChanged) textureFile = chosen;
}

// ---------------------------------------------------------------- faces

qozMaterialFaceEditPage::qozMaterialFaceEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_RENDER_PROPS))
{
    add(new qozGroupControl(d, kGroup, 0, text(kGroupText).c_str(), d->PageRect(2, 2, 196, 40)));
    add(new qozPushBtnControl(d, kSelect, kPushButton, text(kSelectText).c_str(),
                              d->PageRect(10, 14, 96, 34)));
    add(new qozPushBtnControl(d, kDeselect, kPushButton, text(kDeselectText).c_str(),
                              d->PageRect(102, 14, 188, 34)));
    list = add(new qozListControl(d, kList, kMultiSelect, d->PageRect(2, 46, 196, 280)));
}

qozMaterialFaceEditPage::~qozMaterialFaceEditPage()
{
    // The solid outlives the page, so its own selection must be back before savedIds goes away
    // with this object.
    giveBackSelection();
}

bool qozMaterialFaceEditPage::_IsMaterial(const EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_RENDER_PROPS) return false;
    const qozRenderMaterial* m = static_cast<const qozRenderProps*>(e)->GetMaterial();
    // Only a material that is not the main one qualifies, since this page edits which faces a
    // material covers.
    return m != nullptr && m->MainMaterial() == 0;
}

SolidClass* qozMaterialFaceEditPage::_SolidOf(const EntData* props)
{
    EntData* parent = LINK_FirstPartnerOfKind(props, LINK_DIR_PARENT, LINK_RENDER_PROPS);
    if (parent == nullptr || parent->m_flags.type != ENT_SOLID) return nullptr;
    EntData* top = parent;
    // The starting solid is in the set from the outset, so a chain leading straight back to it
    // also ends the climb. With links A to B to A, B is added and becomes top, then A is refused
    // and the loop stops at B.
    std::unordered_set<const EntData*> seen{top};
    for (EntData* up = nullptr;
         LINK_GetPLink(top->Links(), LINK_SOLID_HISTORY, 1, &up) != 0 && up != nullptr;) {
        // A chain that comes round again ends where it closes.
        if (!seen.insert(up).second) break;
        top = up;
    }
    EntData* last = SOLIDU_GetLastHistory(top, 0, 0, 0);
    // Should the history not end in a solid, the solid that carries the properties is used
    // instead, so the cast below is valid in both cases.
    if (last == nullptr || last->m_flags.type != ENT_SOLID) last = parent;
    return static_cast<SolidClass*>(last);
}

void qozMaterialFaceEditPage::Reset()
{
    // Another selection: the solid's own marks come back first.
    giveBackSelection();
    qozEntEditCtlPage::Reset();
    faces.clear();
}

short qozMaterialFaceEditPage::AddEntity(EntData* e)
{
    if (!IsValid()) return 0;
    // The page handles a single face material. A second one invalidates the page and drops the
    // first as well, so entities holds at most one entry.
    if (!_IsMaterial(e) || !entities.empty()) {
        Invalidate();
        forgetAll();
        return 0;
    }
    keep(e);
    return 1;
}

short qozMaterialFaceEditPage::_LoadFaces()
{
    faces.clear();
    if (entities.size() != 1) return 0;
    const qozRenderMaterial* material = static_cast<qozRenderProps*>(entities[0])->GetMaterial();
    SolidClass* solid = _SolidOf(entities[0]);
    if (solid == nullptr || material == nullptr) return 0;
    // A face's material found through a set, not by searching the list per face.
    const std::unordered_set<long> covered(material->FaceList().begin(), material->FaceList().end());
    faces.reserve(solid->data.faceIds.size());
    // The rows come from the solid's faces, not the material's list. An id the material lists but
    // the solid lacks gets no row; ApplyChanges finds it by comparing the two. The current and the
    // initial state start equal, so a fresh load counts as unchanged.
    for (long id : solid->data.faceIds) {
        const short on = covered.count(id) != 0 ? 1 : 0;
        faces.push_back(Face{id, on, on, 0});
    }
    return faces.empty() ? 0 : 1;
}

void qozMaterialFaceEditPage::_LoadList()
{
    std::vector<std::string> rows;
    std::vector<char> selected;
    if (entities.size() == 1) {
        const std::string face = text(kFaceText);
        rows.reserve(faces.size());
        selected.reserve(faces.size());
        char row[128];
        for (const Face& f : faces) {
            // The id is padded to four digits: face 7 that is covered reads as the face text
            // followed by "_0007  On". Rows are built in the order of faces, and _SelChange relies
            // on row i being faces[i].
            std::snprintf(row, sizeof row, "%s_%04ld  %s", face.c_str(), f.id, f.on ? "On" : "Off");
            rows.emplace_back(row);
            selected.push_back(f.selected ? 1 : 0);
        }
    }
    list->SetItems(std::move(rows));
    // The selection is set again from faces after the rows are replaced, so the user can mark the
    // same faces On and then Off without picking them anew.
    list->SetSelection(selected);
}

void qozMaterialFaceEditPage::_SelChange()
{
    for (size_t i = 0; i < faces.size(); ++i) {
        short on = 0;
        list->ItemIsSelected(unsigned(i), &on);
        faces[i].selected = on != 0 ? 1 : 0;
    }
    _HilightFaces();
    // The label is set once: setting it again draws the dialog again.
    const std::string label = text(kGroupMarkedText);
    char shown[128] = "";
    if (dialog->GetControlText(kGroup, shown, short(sizeof shown)) < 0 || label != shown)
        dialog->SetControlText(kGroup, label.c_str());
}

void qozMaterialFaceEditPage::_HilightFaces()
{
    if (entities.size() != 1) return;
    SolidClass* solid = _SolidOf(entities[0]);
    if (solid == nullptr) return;
    // The solid's own selection is saved only when the page first marks that solid. On later calls
    // the solid holds the page's marks, and saving those would lose the user's selection. An
    // earlier solid gets its selection back first, because savedIds holds one solid's entries at a
    // time.
    if (marked != solid) {
        giveBackSelection();
        marked = solid;
        savedIds.clear();
        for (long i = 0; i < solid->SelectPIdCount(); ++i)
            savedIds.emplace_back(solid->SelectPIds()[i].id, solid->SelectPIds()[i].kind);
    }
    std::vector<long> ids;
    for (auto f = faces.rbegin(); f != faces.rend(); ++f)
        if (f->selected) ids.push_back(f->id);
    if (globals != nullptr && globals->curWindowId >= 0) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    solid->SetSelectPIds(long(ids.size()), ids.data(), kFacePart);
    // Kept in the very order handed to the solid, since giveBackSelection compares entry by entry.
    // The move must follow the call above, which still reads ids.
    markedIds = std::move(ids);
    solid->DrawAllWindows(5);
}

void qozMaterialFaceEditPage::giveBackSelection()
{
    if (marked == nullptr) return;
    SolidClass* solid = marked;
    // Cleared at once, so repeated calls do nothing. Leaving the page, hiding the dialog, Reset
    // and the destructor all come here, often one after another.
    marked = nullptr;
    // Marks another command replaced since (a selection made anew clears
    // them) are that command's: nothing stale is put back.
    bool ours = solid->SelectPIdCount() == long(markedIds.size());
    // A differing count makes ours false before the loop, so the index stays within markedIds. One
    // entry with another id or kind is enough to leave the solid's present selection alone.
    for (long i = 0; ours && i < solid->SelectPIdCount(); ++i)
        ours = solid->SelectPIds()[i].id == markedIds[size_t(i)] && solid->SelectPIds()[i].kind == kFacePart;
    markedIds.clear();
    if (!ours) {
        savedIds.clear();
        return;
    }
    // The page's marks are removed first, then the saved entries go back one by one with their own
    // kind, since the user's selection may have held parts other than faces.
    solid->SetSelectPIds(0, nullptr, kFacePart);
    for (const auto& [id, kind] : savedIds)
        solid->AddSelectPId(id, kind);
    savedIds.clear();
    solid->DrawAllWindows(5);
}

short qozMaterialFaceEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (_LoadFaces()) {
        _LoadList();
        // No row is selected yet, so this saves the solid's own selection and clears its marks:
        // from here on the highlighting shows the rows picked in the list.
        _SelChange();
    } else {
        list->SetItems({});
    }
    return result;
}

void qozMaterialFaceEditPage::DialogHidden()
{
    giveBackSelection();
}

void qozMaterialFaceEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    // The page left: the solid's own selected faces come back.
    if (!active) giveBackSelection();
}

void qozMaterialFaceEditPage::mark(short on)
{
    // Only the page's copy changes here; the material's face list is left alone until
    // ApplyChanges. The list is then refilled so that its rows show the new state.
    for (Face& f : faces)
        if (f.selected) f.on = on;
    _LoadList();
}

void qozMaterialFaceEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if ((id == kSelect || id == kDeselect) && event.reason == EVT_PUSHBTN_HIT) {
        mark(id == kSelect ? 1 : 0);
        event.SetHandled();
    } else if (id == kList && event.reason == EVT_LIST_SELCHANGE) {
        _SelChange();
    } else if (id == kList && event.reason == EVT_LIST_DBLCLICK) {
        event.SetHandled();
    }
}

void qozMaterialFaceEditPage::ApplyChanges()
{
    if (entities.size() != 1) return;
    auto* props = static_cast<qozRenderProps*>(entities[0]);
    qozRenderMaterial* material = props->GetMaterial();
    if (material == nullptr) return;
    std::unordered_set<long> present;
    present.reserve(faces.size());
    bool changed = false;
    for (const Face& f : faces) {
        present.insert(f.id);
        changed = changed || f.on != f.initial;
    }
    // A face the solid no longer has leaves the material.
    for (int32_t id : material->FaceList())
        changed = changed || present.count(id) == 0;
    if (!changed) return;
    props->Undo(UNDO_MISC_DATA, 0);
    // The list is rebuilt from faces rather than patched, which drops ids of lost faces and
    // follows the solid's face order. The undo record above must come first, while the old list is
    // still there.
    material->FaceList().clear();
    // Which other face materials of the solid cover which face.
    std::unordered_map<long, qozRenderProps*> others;
    EntData* owner = LINK_FirstPartnerOfKind(props, LINK_DIR_PARENT, LINK_RENDER_PROPS);
    for (const SmartStruct* r = owner != nullptr ? owner->Links() : nullptr; r != nullptr; r = r->next) {
        // The sister materials hang as children on the same owner. This page's own properties are
        // skipped, or each face it already covers would look like a conflict with itself; deleted
        // ones are skipped too.
        if (r->direction != LINK_DIR_CHILD || r->kind != LINK_RENDER_PROPS || r->partner == nullptr ||
            r->partner == props || r->partner->m_flags.type != ENT_RENDER_PROPS ||
            r->partner->m_flags.deleted)
            continue;
        auto* other = static_cast<qozRenderProps*>(r->partner);
        if (const qozRenderMaterial* m = other->GetMaterial())
            for (int32_t id : m->FaceList())
                others.emplace(id, other);
    }
    short answer = -1; // not asked yet
    // Faces to remove are gathered per sister first, so each sister's list is filtered once after
    // the loop, however many faces it gives up.
    std::unordered_map<qozRenderProps*, std::unordered_set<long>> taken;
    for (const Face& f : faces) {
        if (!f.on) continue;
        const auto other = others.find(f.id);
        if (other == others.end()) {
            material->FaceList().push_back(int32_t(f.id));
            continue;
        }
        // The question appears at the first conflict only, and its answer holds for all later ones
        // in this Apply. Without a conflict the user is not asked.
        if (answer < 0) {
            const std::string question = text(kTakeOverText) + "\r" + text(kTakeOverMoreText);
            answer = dialog->ShowMsgBox(0x4, question.c_str(), text(kTakeOverTitle).c_str()) == SYS_OID_YES
                         ? 1
                         : 0;
        }
        // On a refusal the face stays with the other material and is not added to this one.
        if (!answer) continue;
        auto& from = taken[other->second];
        // The set is empty only at the first face taken from this sister, so she is recorded for
        // undo once, before her list changes below.
        if (from.empty()) other->second->Undo(UNDO_MISC_DATA, 0);
        from.insert(f.id);
        material->FaceList().push_back(int32_t(f.id));
    }
    for (auto& entry : taken) {
        qozRenderProps* other = entry.first;
        const auto& ids = entry.second;
        std::vector<int32_t>& list = other->GetMaterial()->FaceList();
        // The faces that remain keep their order. If a sister lists 2, 5, 7 and gives up 5, she is
        // left with 2, 7.
        list.erase(std::remove_if(list.begin(), list.end(), [&ids](int32_t id) { return ids.count(id) != 0; }),
                   list.end());
        other->changedMaterial = 1;
    }
    props->changedMaterial = 1;
    for (Face& f : faces)
        f.initial = f.on;
}
