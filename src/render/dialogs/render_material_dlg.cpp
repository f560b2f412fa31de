// The material and shader editor: its controls, the choice of role, type
// and argument, the page each argument type is edited on, and OK and
// Cancel over the work copies.
#include "render/dialogs/render_material_dlg.h"

#include <cstdio>
#include <cstring>

#include "base/international_strings.h"
#include "base/msglog.h"
#include "entities/core/entity.h"
#include "platform/dialog_routing.h"
#include "platform/input.h"
#include "render/dialogs/material_preview.h"
#include "render/dialogs/shader_arg_pages.h"
#include "render/render_material.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader.h"
#include "ui/dialog_buttons.h"
#include "ui/input_set.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kMaterialTitle = 2836;
constexpr unsigned kShaderTitle = 2838;
constexpr unsigned kUpdateText = 2837;
constexpr unsigned kClassLabelText = 2858;
constexpr unsigned kTypesGroupText = 2840;
constexpr unsigned kArgsGroupText = 2841;
constexpr unsigned kPageGroupText = 2842;
constexpr unsigned kPreviewGroupText = 2843;
constexpr unsigned kObjectShape = 2847;
constexpr unsigned kPreviewShapes[] = {2844, 2845, 2846, 5261, 2848};
constexpr unsigned kAutoUpdateText = 2850;
constexpr unsigned kRangeText = 2851;
constexpr unsigned kNoRangeText = 2853;
constexpr unsigned kNoArgumentText = 2854;
constexpr unsigned kUseObjectText = 4803;
constexpr unsigned kScenePreviewText = 5326;
constexpr unsigned kQualities[] = {3168, 4419, 4699, 4698};
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;

// Entity types whose material is previewed without the object item.
constexpr unsigned kRenderPropsType = 34;
constexpr unsigned kLightType = 25;
constexpr unsigned kDecalType = 36;

constexpr const char* kLogContext = "dialogs/rendermaterialdlg";

// When set, this function replaces the modal loop in Manage, for editors of both forms, until
// SetScript changes it.
qozRenderMaterialDlgC::Script gScript = nullptr;
// 1 while _SetAttribControls fills and shows a page. Changes reported in that time come from
// loading values, not from the user, so they must not ask for a new preview. It is one flag shared
// by all editors.
short gActivatingCtlPage = 0;

// What each argument type is edited on; the last row is that of every type
// the table does not name.
constexpr ShArgPageRule kPageRules[] = {
    {1, ShArgPageKind::Int, ShArgPageKind::None, "UNKNOWN"},
    {2, ShArgPageKind::Int, ShArgPageKind::None, "UNKNOWN"},
    {33, ShArgPageKind::Int, ShArgPageKind::None, "UNKNOWN"},
    {34, ShArgPageKind::Int, ShArgPageKind::None, "UNKNOWN"},
    {3, ShArgPageKind::Float, ShArgPageKind::None, "UNKNOWN"},
    {4, ShArgPageKind::Float, ShArgPageKind::None, "UNKNOWN"},
    {5, ShArgPageKind::Enum, ShArgPageKind::None, "UNKNOWN"},
    {6, ShArgPageKind::Bool, ShArgPageKind::Bool, nullptr},
    {7, ShArgPageKind::Color, ShArgPageKind::Color, "COLOR"},
    {8, ShArgPageKind::Vector, ShArgPageKind::None, "UNKNOWN"},
    {9, ShArgPageKind::Point, ShArgPageKind::None, "UNKNOWN"},
    {10, ShArgPageKind::String, ShArgPageKind::String, "STRING"},
    {44, ShArgPageKind::None, ShArgPageKind::Bounds, "BOUNDS"},
    {52, ShArgPageKind::Shader, ShArgPageKind::Shader, "SHADER"},
    {0, ShArgPageKind::None, ShArgPageKind::None, "UNKNOWN"},
};

// The default prototypes of the classes 1 to 8.
constexpr const char* kDefaultPrototypes[] = {"plain", "constant", "none", "none", "auto axis", "none", "none",
                                              "point"};

// The cast is unchecked: T must be the class that _CreateCommonControls gave this id. A null from
// FindControl stays null.
template <typename T> T* control(const qozDialog& d, unsigned id) { return static_cast<T*>(d.FindControl(id)); }

const qozRect kBounds = {100, 100, 853, 403}; // 754 x 304

} // namespace

// The first row with the type wins; a type without a row, say 99, gets the last row. The result is
// therefore always valid, and the last row must stay the catch-all.
const ShArgPageRule& RMD_PageRule(unsigned type)
{
    for (const ShArgPageRule& rule : kPageRules)
        if (rule.type == type) return rule;
    return kPageRules[std::size(kPageRules) - 1];
}

// Picks the page by whether the argument has a range: type 44 has no page with a range but Bounds
// without one, while type 3 has Float with a range and none without.
ShArgPageKind RMD_PageForArg(unsigned type, bool hasRange)
{
    const ShArgPageRule& rule = RMD_PageRule(type);
    return hasRange ? rule.withRange : rule.withoutRange;
}

namespace {

// Deletes through the role's own class. The function goes into the pointer beside the shader, so
// that an owner who only sees qozShader still runs the right destructor.
template <class S> void deleteAs(qozShader* s) { delete static_cast<S*>(s); }
// Makes a new S, as a copy of from when one is given. The downcast is not checked, so from must
// really be an S; roleShader relies on the shader's own class id to choose S.
template <class S> RMD_RoleShaderPtr makeAs(const qozShader* from)
{
    S* made = from != nullptr ? new S(static_cast<const S&>(*from)) : new S();
    return {made, &deleteAs<S>};
}

RMD_RoleShaderPtr roleShader(unsigned classId, const qozShader* from)
{
    switch (classId) {
    case SHADER_Color: return makeAs<qozShaderColor>(from);
    case SHADER_Reflectance: return makeAs<qozShaderRefl>(from);
    case SHADER_Transparency: return makeAs<qozShaderTrans>(from);
    case SHADER_Displacement: return makeAs<qozShaderDispl>(from);
    case SHADER_TextureSpace: return makeAs<qozShaderTxSpace>(from);
    case SHADER_Foreground: return makeAs<qozShaderFGround>(from);
    case SHADER_Background: return makeAs<qozShaderBGround>(from);
    case SHADER_Light: return makeAs<qozShaderLight>(from);
    default: return {nullptr, &deleteAs<qozShader>};
    }
}

} // namespace

RMD_RoleShaderPtr RMD_NewRoleShader(unsigned classId) { return roleShader(classId, nullptr); }

RMD_RoleShaderPtr RMD_CopyRoleShader(const qozShader& shader) { return roleShader(shader.GetClassId(), &shader); }

// Class ids count from 1 and the table from 0: 1 gives "plain", 5 "auto axis" and 8 "point". Id 0
// and ids above 8 give null.
const char* RMD_DefaultPrototype(unsigned classId)
{
    return classId >= 1 && classId <= 8 ? kDefaultPrototypes[classId - 1] : nullptr;
}

// The editor keeps its work shader (shader form) behind a deleter of its
// class, since role shaders are deleted through their own class.
struct qozRenderMaterialDlgC::WorkShaderHolder {
    // Empty in the material form, where m_workMaterial holds the shaders; the deleter that does
    // nothing just fills the place until a real shader brings its own.
    RMD_RoleShaderPtr shader{nullptr, [](qozShader*) {}};
};

// Sets up the material form: edits go into m_workMaterial, and OK copies it back to material. A
// null material starts from a fresh one made without a file, and then there is no target to copy
// to. The entity, if given, decides the roles offered and whether the object can be previewed.
qozRenderMaterialDlgC::qozRenderMaterialDlgC(qozRenderMaterial* material, EntData* entity, qozDialog* parent,
                                             unsigned noSavePos, unsigned flags)
    : qozDialog(parent, kDialogId, ISTR_Text(kMaterialTitle).c_str(), kBounds, flags, 0, "Render Material Settings"),
      m_targetMaterial(material), m_entity(entity), m_work(std::make_unique<WorkShaderHolder>()), m_parent(parent),
      m_noSavePos(noSavePos), m_flags(flags)
{
    // Has to be set before _CreateCommonControls, which derives the first quality item from it: 1
    // selects item 0, the 3 of the shader form item 2.
    m_previewStyleKey = 1;
    m_preview = std::make_unique<RMD_MaterialPreview>();
    m_schedule = std::make_unique<RMD_PreviewSchedule>(this, kUpdateButton, [this] { _UpdatePreview(); });
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    _CreateCommonControls();
    _CreatePages();
    const unsigned type = entity != nullptr ? unsigned(entity->m_flags.type) : 0;
    _FillClassList(entity != nullptr && type == kDecalType ? kDecalType : 0);
    if (material != nullptr) {
        // Every preview rebuilds the decal layering of the materials in use.
        material->AddDecal(nullptr);
        m_workMaterial = std::make_unique<qozRenderMaterial>(*material);
    } else {
        m_workMaterial = std::make_unique<qozRenderMaterial>(static_cast<const char*>(nullptr));
    }
    m_curWorkShader = m_workMaterial->GetShader(SHADER_Color);
}

// Sets up the shader form. m_workMaterial stays null, and that is how the other methods tell the
// two forms apart. The role of the shader cannot be changed here, so the class list holds just
// that name and is disabled.
qozRenderMaterialDlgC::qozRenderMaterialDlgC(qozShader* shader, qozDialog* parent, unsigned noSavePos,
                                             unsigned flags)
    : qozDialog(parent, kDialogId, ISTR_Text(kShaderTitle).c_str(), kBounds, flags, 0, "Render Shader Settings"),
      m_targetShader(shader), m_work(std::make_unique<WorkShaderHolder>()), m_parent(parent), m_noSavePos(noSavePos),
      m_flags(flags)
{
    m_previewStyleKey = 3;
    m_preview = std::make_unique<RMD_MaterialPreview>();
    m_schedule = std::make_unique<RMD_PreviewSchedule>(this, kUpdateButton, [this] { _UpdatePreview(); });
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    _CreateCommonControls();
    _CreatePages();
    auto* classes = control<qozDropDownControl>(*this, kClassList);
    classes->Reset();
    if (shader != nullptr) {
        char name[64] = "";
        shader->GetClassIdName(name, sizeof name);
        classes->AddItem(name);
        m_work->shader = RMD_CopyRoleShader(*shader);
    }
    DisableControl(kClassList);
    m_curWorkShader = m_work->shader.get();
}

// The schedule is stopped first so that no delayed update starts while the editor is being taken
// down, and the page is deactivated while its controls and the work shaders still exist.
qozRenderMaterialDlgC::~qozRenderMaterialDlgC()
{
    m_schedule->Stop();
    if (m_noSavePos == 0) SavePosition();
    _DeactivatePage();
    // No refinement outlives the editor whose shaders it was made with.
    if (REN2_pRenderWorld != nullptr) REN2_pRenderWorld->ClearIIR();
}

ShArgCtlPage* qozRenderMaterialDlgC::Page(ShArgPageKind kind) const
{
    const int i = int(kind);
    return i >= 0 && i < kShArgPageKinds ? m_pages[size_t(i)].get() : nullptr;
}

bool qozRenderMaterialDlgC::ActivatingCtlPage() { return gActivatingCtlPage != 0; }

// Makes the controls that do not depend on the argument. It runs in the constructors before the
// work copies exist, so it may use the entity, the target shader and the style key, but not the
// work material or work shader.
void qozRenderMaterialDlgC::_CreateCommonControls()
{
    AddControl(new qozTextControl(this, kClassLabel, 0, ISTR_Text(kClassLabelText).c_str(), {8, 10, 90, 26}));
    AddControl(new qozDropDownControl(this, kClassList, 0, {94, 8, 250, 28}));
    auto* useObject =
        new qozCheckBtnControl(this, kUseObjectColour, 0, ISTR_Text(kUseObjectText).c_str(), {260, 10, 440, 26});
    AddControl(useObject);
    useObject->SetChecked(0);
    AddControl(
        new qozGroupControl(this, kTypesGroup, 0, ISTR_Text(kTypesGroupText).c_str(), {6, 34, 212, 200}));
    AddControl(new qozListControl(this, kTypesList, 0, {12, 50, 206, 194}));
    AddControl(
        new qozGroupControl(this, kArgsGroup, 0, ISTR_Text(kArgsGroupText).c_str(), {216, 34, 386, 200}));
    AddControl(new qozListControl(this, kArgsList, 0, {222, 50, 380, 194}));
    AddControl(new qozGroupControl(this, kPageGroup, 0, ISTR_Text(kPageGroupText).c_str(),
                                   {short(kArgPageLeft - 8), 34, short(kArgPageRight + 8), 240}));
    AddControl(new qozGroupControl(this, kPreviewGroup, 0, ISTR_Text(kPreviewGroupText).c_str(),
                                   {560, 6, 748, 240}));
    // The shapes share their row with Update, so that the qualities have
    // the row below for their longest names.
    auto* shapes = new qozDropDownControl(this, kPreviewShape, 0, {566, 150, 664, 170});
    AddControl(shapes);
    for (unsigned item : kPreviewShapes) shapes->AddItem(ISTR_Text(item).c_str());
    const unsigned type = m_entity != nullptr ? unsigned(m_entity->m_flags.type) : 0;
    // The object item is added last, so the fixed shapes keep positions 0 to 4 with or without it.
    // A decal gets it too, but the init event does not preselect it there.
    if (m_entity != nullptr && type != kRenderPropsType && type != kLightType)
        shapes->AddItem(ISTR_Text(kObjectShape).c_str());
    AddControl(new qozCheckBtnControl(this, kAutoUpdate, 0, ISTR_Text(kAutoUpdateText).c_str(),
                                      {566, 174, 742, 190}));
    AddControl(new qozCheckBtnControl(this, kScenePreview, 0, ISTR_Text(kScenePreviewText).c_str(),
                                      {566, 192, 742, 208}));
    // The scene preview needs an object in the scene, unless the editor
    // edits the document's own foreground or background.
    const unsigned shaderClass = m_targetShader != nullptr ? m_targetShader->GetClassId() : 0;
    const bool objectInScene = m_entity != nullptr && type != kRenderPropsType && type != kLightType;
    if (!objectInScene && shaderClass != SHADER_Foreground && shaderClass != SHADER_Background)
        DisableControl(kScenePreview);
    auto* quality = new qozDropDownControl(this, kPreviewQuality, 0, {566, 212, 742, 232});
    AddControl(quality);
    for (unsigned item : kQualities) quality->AddItem(ISTR_Text(item).c_str());
    // The quality the preview starts with.
    quality->SetCurItem(m_previewStyleKey == 3 ? 2u : 0u);
    AddControl(
        new qozPushBtnControl(this, kUpdateButton, 0, ISTR_Text(kUpdateText).c_str(), {668, 150, 742, 170}));
    AddControl(new qozTextControl(this, kHelpLine, 0, "Help text goes here", {6, 246, 748, 264}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {604, 272, 670, 296}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {678, 272, 744, 296}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    m_idleSet = std::make_unique<qozInputSet>(this, 0, kInputSetNone, "");
    AddInputSet(m_idleSet.get(), 0);
}

// All pages are made at once, with the kind as index, and Page depends on that order. Later on
// they are only activated and deactivated.
void qozRenderMaterialDlgC::_CreatePages()
{
    for (int i = 0; i < kShArgPageKinds; ++i) m_pages[size_t(i)] = RMD_MakeArgPage(ShArgPageKind(i), this);
}

// The order counts: the init event selects item 0, so a decal opens on displacement and other
// entities on colour. The names are what _PropClassSelChange turns back into class ids.
void qozRenderMaterialDlgC::_FillClassList(unsigned entityType)
{
    auto* classes = control<qozDropDownControl>(*this, kClassList);
    classes->Reset();
    static constexpr unsigned kDecalRoles[] = {SHADER_Displacement, SHADER_Reflectance};
    static constexpr unsigned kRoles[] = {SHADER_Color, SHADER_Displacement, SHADER_Reflectance,
                                          SHADER_Transparency, SHADER_TextureSpace};
    char name[64];
    if (entityType == kDecalType) {
        for (unsigned id : kDecalRoles) classes->AddItem(qozShader::GetClassIdName(id, name, sizeof name));
    } else {
        for (unsigned id : kRoles) classes->AddItem(qozShader::GetClassIdName(id, name, sizeof name));
    }
}

short qozRenderMaterialDlgC::Manage()
{
    if (gScript != nullptr) return gScript(*this) == 1 ? 1 : 0;
    return qozDialog::Manage() == 1 ? 1 : 0;
}

void qozRenderMaterialDlgC::SetScript(Script script) { gScript = script; }

// ---- Help line

void qozRenderMaterialDlgC::SetHelpText(const char* text) { SetControlText(kHelpLine, text != nullptr ? text : ""); }

// Joins what is there: range "0 to 1" and hint "whole steps" give the range label followed by ": 0
// to 1 - Hint: whole steps". With both empty the line is cleared. Longer text is cut to the
// 512-byte buffer.
void qozRenderMaterialDlgC::SetHelpText(const char* range, const char* hint)
{
    const bool haveRange = range != nullptr && range[0] != 0;
    const bool haveHint = hint != nullptr && hint[0] != 0;
    const std::string rangeLabel = ISTR_Text(kRangeText);
    char text[512] = "";
    if (haveRange && haveHint)
        std::snprintf(text, sizeof text, "%s: %s - %s: %s", rangeLabel.c_str(), range, "Hint", hint);
    else if (haveRange)
        std::snprintf(text, sizeof text, "%s: %s", rangeLabel.c_str(), range);
    else if (haveHint)
        std::snprintf(text, sizeof text, "%s: %s", "Hint", hint);
    SetControlText(kHelpLine, text);
}

// A change reported while a page is being activated is ignored, or choosing an argument would by
// itself mark the preview as out of date.
void qozRenderMaterialDlgC::NotifyArgChanged()
{
    if (!ActivatingCtlPage()) _SetNeedsUpdate(1);
}

// ---- Preview state

void qozRenderMaterialDlgC::_SetNeedsUpdate(short flag)
{
    m_needsUpdate = flag != 0 ? 1 : 0;
    m_schedule->SetNeedsUpdate(m_needsUpdate, _Checked(kAutoUpdate));
}

bool qozRenderMaterialDlgC::_Checked(unsigned id) const
{
    auto* box = control<qozCheckBtnControl>(*this, id);
    return box != nullptr && box->IsChecked() != 0;
}

int qozRenderMaterialDlgC::_ShapeItem() const
{
    unsigned item = QOZ_LIST_NONE;
    auto* shapes = control<qozDropDownControl>(*this, kPreviewShape);
    return shapes != nullptr && shapes->GetCurItem(&item) && item != QOZ_LIST_NONE ? int(item) : -1;
}

// Renders the preview from the work copies in one of two ways. The scene way lends them to the
// scene in place of the targets for the time of the render; the local way draws the current role's
// shader with the work material and the entity on the chosen shape. Both end with the out-of-date
// mark cleared and the image drawn, if the window exists.
void qozRenderMaterialDlgC::_UpdatePreview()
{
    m_schedule->Stop();
    if (_Checked(kScenePreview)) {
        unsigned quality = QOZ_LIST_NONE;
        control<qozDropDownControl>(*this, kPreviewQuality)->GetCurItem(&quality);
        SceneLoan loan;
        loan.target = m_targetMaterial;
        // A work material is lent only where there is a target for it to stand in for; a new
        // material without one leaves both null.
        loan.work = m_targetMaterial != nullptr ? m_workMaterial.get() : nullptr;
        loan.targetShader = m_targetShader;
        loan.workShader = m_work->shader.get();
        loan.entity = m_entity;
        m_preview->RenderScene(loan, quality == QOZ_LIST_NONE ? 0 : int(quality), this);
    } else {
        PreviewSubject subject;
        subject.material = m_workMaterial.get();
        subject.shader = m_curWorkShader;
        subject.entity = m_entity;
        m_preview->RenderLocal(subject, _ShapeItem(), m_previewStyleKey);
        // The refinement of the last scene preview shows the loaned shaders,
        // which went back: the next render of the scene starts afresh.
        if (REN2_pRenderWorld != nullptr) REN2_pRenderWorld->ClearIIR();
    }
    m_needsUpdate = 0;
    m_schedule->SetNeedsUpdate(0, false);
    if (GetSysObj() != 0) m_preview->Image().BltToDlg(*this, kPreviewRect, 1);
}

// ---- Class, type and argument

void qozRenderMaterialDlgC::_PropClassSelChange()
{
    auto* classes = control<qozDropDownControl>(*this, kClassList);
    char name[64] = "";
    unsigned item = QOZ_LIST_NONE;
    // Goes by the name, not the position, since the list order is not that of the class ids and a
    // decal's list is shorter. Looking at a role does not create a shader for it: create is 0
    // below, and one is made when a type is picked.
    if (classes->GetCurItem(&item, name, short(sizeof name)) && item != QOZ_LIST_NONE)
        m_classId = qozShader::GetClassNameId(name);
    m_curWorkShader = _MapClsId2ShPtr(m_classId, 0, nullptr);
    _SyncNewPropClass(m_classId);
}

// Finds the work shader of a role; class 0 means the current one. In the shader form that is the
// single work shader, and just for its own class, whatever create says. In the material form a
// missing shader can be made and handed to the work material. Null means the role has none or that
// making it failed.
qozShader* qozRenderMaterialDlgC::_MapClsId2ShPtr(unsigned classId, short create, const char* prototype)
{
    if (classId == 0) classId = m_classId;
    if (!m_workMaterial) {
        qozShader* shader = m_work->shader.get();
        return shader != nullptr && shader->GetClassId() == classId ? shader : nullptr;
    }
    qozShader* shader = m_workMaterial->GetShader(classId);
    if (shader != nullptr || create == 0) return shader;
    shader = qozRenderMaterial::AllocShader(classId, prototype);
    if (shader == nullptr) return nullptr;
    if (m_workMaterial->SetShader(shader, nullptr) == 0) return nullptr;
    return shader;
}

// Brings lists, page and check box in line with m_curWorkShader. A role without a shader, or whose
// shader has no type name, keeps its type list filled, as picking a type there is how the role
// gets a shader; only the argument side is emptied and disabled.
void qozRenderMaterialDlgC::_SyncNewPropClass(unsigned classId)
{
    char className[64] = "";
    const bool named = qozShader::GetClassIdName(classId, className, sizeof className) != nullptr && className[0] != 0;
    m_typeName[0] = 0;
    if (m_curWorkShader != nullptr && named && m_curWorkShader->GetTypeName(m_typeName, sizeof m_typeName) != nullptr &&
        m_typeName[0] != 0) {
        for (unsigned id : {kTypesList, kArgsList, kTypesGroup, kArgsGroup, kPageGroup}) EnableControl(id);
        _PropTypesLoadList(classId);
        control<qozListControl>(*this, kTypesList)->SetCurItem(m_typeName);
        _AttributesLoadList(m_curWorkShader);
        // Both selections are set before _AttribSelChange, which reads them back from the lists
        // and shows no page when one is missing.
        control<qozListControl>(*this, kArgsList)->SetCurItem(0u);
        _AttribSelChange();
    } else {
        m_curWorkShader = nullptr;
        m_typeName[0] = 0;
        _PropTypesLoadList(classId);
        control<qozListControl>(*this, kArgsList)->Reset();
        DisableControl(kArgsList);
        DisableControl(kPageGroup);
        _DeactivatePage();
    }
    _ShowUseObjectColour();
}

// The choice belongs to the colour role of the work material, so the box is hidden for the other
// roles, for a colour role without a shader and in the shader form.
void qozRenderMaterialDlgC::_ShowUseObjectColour()
{
    auto* box = control<qozCheckBtnControl>(*this, kUseObjectColour);
    if (m_curWorkShader != nullptr && m_classId == SHADER_Color && m_workMaterial) {
        ShowControl(kUseObjectColour, 1);
        box->SetChecked(m_workMaterial->UseEntityColor() != 0 ? 1 : 0);
    } else {
        HideControl(kUseObjectColour);
    }
}

void qozRenderMaterialDlgC::_PropTypesLoadList(unsigned classId)
{
    if (classId == 0) classId = m_classId;
    auto* types = control<qozListControl>(*this, kTypesList);
    types->Reset();
    if (classId == 0) return;
    char name[64] = "";
    unsigned cursor = 0;
    for (short more = qozShader::FirstType(classId, name, sizeof name, &cursor); more != 0;
         more = qozShader::NextType(classId, name, sizeof name, &cursor))
        types->AddItem(name);
}

void qozRenderMaterialDlgC::_AttributesLoadList(qozShader* shader)
{
    auto* args = control<qozListControl>(*this, kArgsList);
    args->Reset();
    char name[64] = "";
    unsigned cursor = 0;
    // Without a shader, or with one that has no arguments, more is 0: group and list are disabled
    // and the list stays empty.
    short more = shader != nullptr ? shader->FirstArg(name, sizeof name, &cursor) : 0;
    EnableControl(kArgsGroup, more != 0 ? 1 : 0);
    EnableControl(kArgsList, more != 0 ? 1 : 0);
    for (; more != 0; more = shader->NextArg(name, sizeof name, &cursor)) args->AddItem(name);
}

void qozRenderMaterialDlgC::_PropTypesSelChange()
{
    char name[64] = "";
    unsigned item = QOZ_LIST_NONE;
    if (!control<qozListControl>(*this, kTypesList)->GetCurItem(&item, name, short(sizeof name)) ||
        item == QOZ_LIST_NONE)
        return;
    // The current type again: every argument keeps its value.
    if (std::strcmp(name, m_typeName) == 0) return;
    qozShader* shader = nullptr;
    if (m_curWorkShader != nullptr) {
        // An existing shader is turned into the new type in place, so the same object stays in
        // use; a role without one gets a new shader from _MapClsId2ShPtr.
        if (m_curWorkShader->Create(m_classId, name) != 0) shader = m_curWorkShader;
    } else {
        shader = _MapClsId2ShPtr(m_classId, 1, name);
    }
    if (shader == nullptr) {
        // With the name forgotten, picking the same type again is not taken for no change and is
        // tried anew.
        m_typeName[0] = 0;
        return;
    }
    if (m_workMaterial) m_workMaterial->SetShader(shader, nullptr);
    m_curWorkShader = shader;
    std::snprintf(m_typeName, sizeof m_typeName, "%s", name);
    for (unsigned id : {kTypesList, kArgsList, kTypesGroup, kArgsGroup, kPageGroup}) EnableControl(id);
    _AttributesLoadList(shader);
    control<qozListControl>(*this, kArgsList)->SetCurItem(0u);
    _AttribSelChange();
    _ShowUseObjectColour();
    _SetNeedsUpdate(1);
}

void qozRenderMaterialDlgC::_AttribSelChange()
{
    char name[64] = "";
    unsigned item = QOZ_LIST_NONE, type = 0;
    unsigned typeItem = QOZ_LIST_NONE;
    // The tests run left to right and build on each other: the argument name is filled in by
    // GetCurItem before GetArgType looks it up, and type is set by that last call. One failure
    // shows the state without an argument.
    const bool ready = m_curWorkShader != nullptr && m_curWorkShader->GetShPtr() != nullptr && m_classId != 0 &&
                       control<qozListControl>(*this, kTypesList)->GetCurItem(&typeItem) &&
                       typeItem != QOZ_LIST_NONE &&
                       control<qozListControl>(*this, kArgsList)->GetCurItem(&item, name, short(sizeof name)) &&
                       item != QOZ_LIST_NONE && name[0] != 0 && m_curWorkShader->GetArgType(name, type) != 0;
    if (ready) _SetAttribControls(name, type);
    else _SetAttribControls(nullptr, 0);
}

void qozRenderMaterialDlgC::_DeactivatePage()
{
    if (ShArgCtlPage* page = Page(m_curPageKind)) page->Deactivate();
    m_curPageKind = ShArgPageKind::None;
}

// Swaps the argument page. The old page goes first and the idle input set takes its place, so that
// the old and the new page are not active together; then the type's rule and the range choose the
// new one. A null name leaves no page and puts a placeholder line into the disabled argument list.
void qozRenderMaterialDlgC::_SetAttribControls(const char* name, unsigned type)
{
    _DeactivatePage();
    m_idleSet->enabled = 0;
    ActivateInputSet(m_idleSet.get());
    ShArgPageKind kind = ShArgPageKind::None;
    if (name != nullptr) {
        const bool hasRange = m_curWorkShader->HasRange(name, 0) != 0;
        const ShArgPageRule& rule = RMD_PageRule(type);
        kind = hasRange ? rule.withRange : rule.withoutRange;
        if (!hasRange) {
            // A row without a log name is one whose argument is edited the same way without a
            // range, which is bool. The others are logged: a float of type 3 without a range ends
            // in ":UNKNOWN arg without range".
            if (rule.logAs != nullptr) {
                char className[64] = "";
                qozShader::GetClassIdName(m_classId, className, sizeof className);
                char text[320];
                std::snprintf(text, sizeof text, "%s.%s.%s:%s arg without range", className, m_typeName, name,
                              rule.logAs);
                MSGLOG_AddWarningMsg(text, kLogContext, __LINE__);
            }
            // Written before the page is activated, so a page that sets a help text of its own
            // replaces this one.
            SetHelpText(ISTR_Text(kNoRangeText).c_str());
        } else if (kind == ShArgPageKind::None) {
            // The argument has a range but its rule names no page for that case, as with type 44.
            SYS_Beep(1);
        }
        if (ShArgCtlPage* page = Page(kind)) {
            gActivatingCtlPage = 1;
            page->SetArgName(name);
            page->Activate(1, 1);
            // Flushed while the flag is still up, so that events handled here also count as part
            // of the activation. The kind is stored only afterwards, so until then DispatchEvent
            // passes nothing to the page.
            SYS_FlushDlgEvents(0);
            gActivatingCtlPage = 0;
            m_curPageKind = kind;
        }
    } else {
        auto* args = control<qozListControl>(*this, kArgsList);
        args->Reset();
        args->AddItem(ISTR_Text(kNoArgumentText).c_str());
        SetControlText(kPageGroup, ISTR_Text(kPageGroupText).c_str());
        SetHelpText(ISTR_Text(kNoArgumentText).c_str());
    }
    for (unsigned id : {kArgsGroup, kArgsList, kPageGroup}) EnableControl(id, name != nullptr ? 1 : 0);
}

// ---- Events

void qozRenderMaterialDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // Control events are dealt with here first; what is still unhandled after the switch goes to
    // the active page. Setting handled therefore keeps an event from the page.
    const bool selection = event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE;
    switch (id) {
    case SYS_OID_OK: evtOK(event); break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    case kDialogId: evtDLG_RenderMaterial(event); break;
    case kClassList:
        if (selection) {
            _PropClassSelChange();
            event.handled = 1;
        }
        break;
    case kTypesList:
        if (selection) {
            _PropTypesSelChange();
            event.handled = 1;
        }
        break;
    case kArgsList:
        if (selection) {
            _AttribSelChange();
            event.handled = 1;
        }
        break;
    case kUseObjectColour:
        if (event.group == EVTGRP_CHECKBTN) {
            if (m_curWorkShader != nullptr && m_curWorkShader->GetClassId() == SHADER_Color && m_workMaterial) {
                m_workMaterial->SetUseEntityColor(control<qozCheckBtnControl>(*this, kUseObjectColour)->IsChecked());
                _SetNeedsUpdate(1);
            }
            event.handled = 1;
        }
        break;
    case kPreviewShape:
        if (selection) {
            if (!ActivatingCtlPage()) _SetNeedsUpdate(1);
            event.handled = 1;
        }
        break;
    case kPreviewQuality:
        if (selection) {
            unsigned item = QOZ_LIST_NONE;
            if (control<qozDropDownControl>(*this, kPreviewQuality)->GetCurItem(&item) && item != QOZ_LIST_NONE)
                m_previewStyleKey = RMD_LocalStyleKey(int(item));
            _SetNeedsUpdate(1);
            event.handled = 1;
        }
        break;
    case kUpdateButton:
        if (DLG_IsPush(event)) {
            m_schedule->UpdateNow();
            event.handled = 1;
        }
        break;
    case kAutoUpdate:
        if (event.group == EVTGRP_CHECKBTN) {
            m_schedule->SetAutomatic(_Checked(kAutoUpdate));
            event.handled = 1;
        }
        break;
    case kScenePreview:
        if (event.group == EVTGRP_CHECKBTN) {
            _SetNeedsUpdate(1);
            event.handled = 1;
        }
        break;
    default: break;
    }
    if (!event.IsHandled())
        if (ShArgCtlPage* page = Page(m_curPageKind)) page->DispatchEvent(id, event);
}

// Copies the work over the target and ends the dialog with 1, which Manage returns as accepted.
// Cancel and the close box skip this copy.
void qozRenderMaterialDlgC::evtOK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    if (ShArgCtlPage* page = Page(m_curPageKind)) {
        StorePreviewShapeType(m_targetMaterial, _ShapeItem());
        // The value the page shows is written even if its field never sent
        // its change.
        page->CommitChange();
    }
    // Comes after CommitChange, since a value written later would miss the copy. The form decides
    // which pair is copied, and without a target the work is simply dropped with the editor.
    if (m_workMaterial && m_targetMaterial != nullptr) *m_targetMaterial = *m_workMaterial;
    else if (!m_workMaterial && m_targetShader != nullptr && m_work->shader) *m_targetShader = *m_work->shader;
    Terminate(1);
    event.handled = 1;
}

void qozRenderMaterialDlgC::evtDLG_RenderMaterial(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    switch (event.reason) {
    case EVT_DLG_INIT: {
        m_idleSet->enabled = 0;
        ActivateInputSet(m_idleSet.get());
        // The role is selected before _PropClassSelChange reads it, and the shape before the first
        // render. The event stays unhandled, so the page activated here receives it from
        // DispatchEvent as well.
        control<qozDropDownControl>(*this, kClassList)->SetCurItem(0u);
        auto* shapes = control<qozDropDownControl>(*this, kPreviewShape);
        const unsigned type = m_entity != nullptr ? unsigned(m_entity->m_flags.type) : 0;
        if (m_entity != nullptr && type != kRenderPropsType && type != kLightType && type != kDecalType &&
            shapes->SetCurItem(ISTR_Text(kObjectShape).c_str()) != 0) {
        } else {
            shapes->SetCurItem(0u);
        }
        _PropClassSelChange();
        _SetNeedsUpdate(1);
        _UpdatePreview();
        break;
    }
    case EVT_DLG_CLOSEBOX:
        Terminate(0);
        event.handled = 1;
        break;
    case EVT_DLG_DRAW:
        // Left unhandled: the colour page draws its swatch too.
        if (GetSysObj() != 0) m_preview->Image().BltToDlg(*this, kPreviewRect, 1);
        break;
    default: break;
    }
}
