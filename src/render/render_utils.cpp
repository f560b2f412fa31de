// Render utilities: materials given to objects and faces, found, copied and
// layered with decals; the default material file and the user library; the
// document render settings of the active document.
#include "render/render_utils.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/international_strings.h"
#include "entities/core/entity_flags.h"
#include "base/qoz_list.h"
#include "display/drawing_windows.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "input/input_hooks.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "render/decal.h"
#include "render/dialogs/add_material_dlg.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/env_map.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_service.h"
#include "render/role_shaders.h"
#include "render/scene_specs.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "render/texture_check.h"
#include "ui/message_box.h"

namespace {

constexpr const char* kSource = "photorender/renderutils";
constexpr short kMaterialsFolder = 11;
// The Render menu's environment map item.
constexpr short kRenderMenu = 139;
constexpr short kEnvMapItem = 15;
// The question whether the environment map is the background too.
constexpr unsigned kEnvBackgroundTitle = 5484;
constexpr unsigned kEnvBackgroundText = 5485;

bool isMain(const qozRenderProps* p) { return p->GetMaterial() != nullptr && p->GetMaterial()->MainMaterial() != 0; }
bool isLive(const EntData* e) { return e->m_flags.deleted == 0; }

// The render properties below the entity, in link order.
std::vector<qozRenderProps*> childrenOf(const EntData* entity)
{
    std::vector<qozRenderProps*> found;
    if (entity == nullptr) return found;
    // One pass over the chain (a solid may carry a face material for each
    // of many faces).
    for (const SmartStruct* r = entity->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->kind == LINK_RENDER_PROPS && r->partner != nullptr)
            if (auto* props = dynamic_cast<qozRenderProps*>(r->partner)) found.push_back(props);
    return found;
}

// A solid stands for its history container when associativity is on. The
// container is made only when `create` asks: looking at a solid's render
// properties (a copy from a solid without any, say) must not add a
// container to every solid it passes. A drawing view's copy of a part is
// the view's own and stands for itself: a container made for it would be a
// part of the document's own.
EntData* copyOwner(EntData* entity, short create)
{
    if (entity == nullptr || entity->m_flags.type != ENT_SOLID || !rtiMgr.HasAssoc()) return entity;
    if (entity->m_flags.owningViewId != 0) return entity;
    EntData* container = SOLIDU_GetHistoryContainer(entity, create);
    return container != nullptr ? container : entity;
}

// The properties belong where their owner does: those of a drawing view's
// copy are the view's too.
void attach(EntData* owner, qozRenderProps* props)
{
    props->m_flags.owningViewId = owner->m_flags.owningViewId;
    LINK_AddPCLink(owner, props, LINK_RENDER_PROPS, 0, 1);
    if (thelist != nullptr) thelist->Insert(props);
}

void giveDecal(EntData* decal, const std::map<long, qozRenderMaterial*>& byFace, qozRenderMaterial& main)
{
    auto* d = static_cast<qozRenderDecal*>(decal);
    const auto it = byFace.find(long(d->Data().faceId));
    (it != byFace.end() ? *it->second : main).AddDecal(d);
}

} // namespace

// --- Materials of objects ---------------------------------------------------------

short renu_SetEntMaterial(EntData* owner, qozRenderMaterial* material, qozRenderProps** out)
{
    if (owner == nullptr) {
        delete material;
        return 0;
    }
    if (owner->m_flags.type == ENT_RENDER_DECAL && material != nullptr) {
        material->SetShaderColor(new qozShaderColor("plain"), nullptr, 0);
        material->SetShaderTrans(new qozShaderTrans("none"));
        material->SetShaderTxSpace(nullptr);
    }
    const std::vector<qozRenderProps*> children = childrenOf(owner);
    if (material != nullptr) {
        qozRenderProps* props = nullptr;
        for (qozRenderProps* child : children)
            if (isMain(child)) {
                props = child;
                break;
            }
        if (props != nullptr) {
            // Main properties deleted earlier come back rather than a second.
            if (props->m_flags.deleted != 0) {
                props->m_flags.SetDeleted(0);
                ENT_StandingChanged(props);
            }
            props->SetMaterial(material);
        } else {
            props = new (std::nothrow) qozRenderProps(material, -1);
            if (props == nullptr) {
                delete material;
                return 0;
            }
            attach(owner, props);
        }
        props->SetPartName("");
        props->changedMaterial = 0;
        if (out != nullptr) *out = props;
        return 1;
    }
    short removed = 0;
    qozRenderProps* last = nullptr;
    for (qozRenderProps* child : children) {
        last = child;
        if (!isMain(child)) continue;
        LINK_RemoveLinks(child, 0, 0);
        child->m_flags.SetDeleted(2);
        ENT_StandingChanged(child);
        removed = 1;
    }
    if (out != nullptr) *out = last;
    return removed;
}

short RENU_SetEntMaterial(EntData* owner, const qozMaterialSpec& spec, qozRenderProps** out)
{
    qozRenderMaterial* material = spec.IsValidSpec() != 0 ? new (std::nothrow) qozRenderMaterial(spec) : nullptr;
    return renu_SetEntMaterial(owner, material, out);
}

short RENU_SetEntMaterial(EntData* owner, const qozRenderMaterial& material, qozRenderProps** out)
{
    auto* copy = new (std::nothrow) qozRenderMaterial(material);
    if (copy == nullptr) return 0;
    return renu_SetEntMaterial(owner, copy, out);
}

short RENU_SetEntMaterialForUndo(EntData* owner, const qozMaterialSpec& spec, qozRenderProps** out)
{
    // The main properties that take the material, as they stand, for the
    // command the caller has open: new ones are recorded as added.
    qozRenderProps* before = nullptr;
    for (qozRenderProps* child : childrenOf(owner))
        if (isMain(child)) {
            before = child;
            break;
        }
    if (before != nullptr) {
        before->Undo(UNDO_FLAGS, 0);
        before->Undo(UNDO_MISC_DATA, 0);
    }
    qozRenderProps* made = nullptr;
    if (RENU_SetEntMaterial(owner, spec, &made) == 0) return 0;
    if (made != nullptr && made != before) made->Undo(UNDO_REMOVE, 0);
    if (out != nullptr) *out = made;
    return 1;
}

short RENU_CreateDefaultMaterialForObject(EntData* owner, qozRenderProps** out, short undo)
{
    const std::string file = RENU_DefaultMaterialFile();
    const qozMaterialSpec spec(file.c_str());
    return undo != 0 ? RENU_SetEntMaterialForUndo(owner, spec, out) : RENU_SetEntMaterial(owner, spec, out);
}

short RENU_AddFaceMaterial(EntData* owner, const qozRenderMaterial& material, qozRenderProps** made)
{
    if (made != nullptr) *made = nullptr;
    if (owner == nullptr) return 0;
    auto* copy = new (std::nothrow) qozRenderMaterial(material);
    if (copy == nullptr) return 0;
    copy->SetMainMaterial(0);
    auto* props = new (std::nothrow) qozRenderProps(copy, -1);
    if (props == nullptr) {
        delete copy;
        return 0;
    }
    attach(owner, props);
    if (made != nullptr) *made = props;
    return 1;
}

void _SearchRenProps(EntData* entity, std::vector<qozRenderProps*>& list)
{
    if (entity == nullptr) return;
    if (auto* self = dynamic_cast<qozRenderProps*>(entity); self != nullptr && entity->m_flags.type == ENT_RENDER_PROPS) {
        list.push_back(self);
        return;
    }
    // Feature parents form a chain towards the first feature; the guard keeps
    // a damaged document whose chain loops from turning for ever.
    for (int depth = 0; entity != nullptr && depth < 10000; ++depth) {
        for (qozRenderProps* child : childrenOf(entity))
            if (isLive(child)) list.push_back(child);
        EntData* parent = nullptr;
        if (LINK_GetFeatureParent(entity, 1, &parent) == 0) break;
        entity = parent;
    }
}

void RENU_GetEntRenderProps(EntData* entity, std::vector<qozRenderProps*>& list) { _SearchRenProps(entity, list); }

short RENU_GetEntMainRenderProps(EntData* entity, qozRenderProps** props, qozRenderMaterial** material,
                                 qozShaderTxSpace** space)
{
    qozRenderProps* found = RENU_GetEntMainRenderProps(entity);
    if (props != nullptr) {
        *props = found;
        if (material != nullptr) *material = found != nullptr ? found->GetMaterial() : nullptr;
        if (space != nullptr && material != nullptr) *space = *material != nullptr ? found->GetTxSpace() : nullptr;
    } else {
        if (material != nullptr) *material = nullptr;
        if (space != nullptr) *space = nullptr;
    }
    return found != nullptr ? 1 : 0;
}

short ValidCopyType(const EntData* entity)
{
    if (entity == nullptr) return 0;
    const short type = entity->m_flags.type;
    return type == ENT_SOLID || type == ENT_FREEFORM_SURFACE || type == ENT_MESH || type == ENT_GROUP ? 1 : 0;
}

short RENU_CopyRenderProps(EntData* source, EntData* target, short undo)
{
    if (ValidCopyType(source) == 0 || ValidCopyType(target) == 0) return 0;
    source = copyOwner(source, 0);
    qozRenderProps* from = RENU_GetEntMainRenderProps(source);
    if (from == nullptr || from->GetMaterial() == nullptr) return 0;
    target = copyOwner(target, 1);
    qozRenderProps* to = nullptr;
    if (RENU_SetEntMaterial(target, *from->GetMaterial(), &to) == 0 || to == nullptr) return 0;
    to->castsShadows = from->castsShadows;
    to->receivesShadows = from->receivesShadows;
    to->doubleSided = from->doubleSided;
    to->backdrop = from->backdrop;
    char name[256] = "";
    from->GetName(name, sizeof name);
    to->SetName(name);
    if (undo != 0) {
        to->Undo(3, 0);
        to->Undo(6, 0);
    }
    return 1;
}

short RENU_CopyFaceRenderProps(EntData* source, EntData* target, short undo)
{
    if (ValidCopyType(source) == 0 || ValidCopyType(target) == 0) return 0;
    source = copyOwner(source, 0);
    const std::vector<qozRenderProps*> faces = childrenOf(source);
    const bool anyFace = std::any_of(faces.begin(), faces.end(), [](qozRenderProps* child) {
        return isLive(child) && !isMain(child) && child->GetMaterial() != nullptr;
    });
    target = copyOwner(target, anyFace ? 1 : 0);
    for (qozRenderProps* child : childrenOf(target))
        if (isLive(child) && !isMain(child)) {
            child->m_flags.SetDeleted(2);
            ENT_StandingChanged(child);
        }
    for (qozRenderProps* child : faces) {
        if (!isLive(child) || isMain(child) || child->GetMaterial() == nullptr) continue;
        auto* copy = new (std::nothrow) qozRenderProps(*child);
        if (copy == nullptr) continue;
        attach(target, copy);
        if (undo != 0) {
            copy->Undo(3, 0);
            copy->Undo(6, 0);
        }
    }
    return 0;
}

short RENU_LoadMaterialDecals(EntData* entity, qozRenderMaterial& main)
{
    if (entity == nullptr) return 1;
    std::map<long, qozRenderMaterial*> byFace;
    for (qozRenderProps* child : childrenOf(entity))
        if (qozRenderMaterial* m = child->GetMaterial())
            for (int32_t face : m->FaceList()) byFace[long(face)] = m;
    std::vector<EntData*> ownMaterial;
    for (long n = 1;; ++n) {
        EntData* decal = nullptr;
        if (LINK_GetCLink(entity->Links(), LINK_RENDER_DECAL, n, &decal) == 0) break;
        if (decal == nullptr || decal->m_flags.type != ENT_RENDER_DECAL || !decal->CheckFlags()) continue;
        if (!childrenOf(decal).empty()) ownMaterial.push_back(decal);
        else giveDecal(decal, byFace, main);
    }
    for (EntData* decal : ownMaterial) giveDecal(decal, byFace, main);
    return 1;
}

short RENU_SetUseEnvironmentMapFlagForSingleObject(EntData* entity)
{
    if (entity == nullptr) return 0;
    const short type = entity->m_flags.type;
    if (type != ENT_FREEFORM_SURFACE && type != ENT_SURFACE && type != ENT_MESH && type != ENT_SOLID) return 0;
    if (type == ENT_SOLID) {
        EntData* container = copyOwner(entity, 1);
        if (container != entity) container->m_flags.SetSelected(entity->m_flags.selected);
        entity = container;
    } else if (entity->m_flags.selected == 0) {
        return 0;
    }
    // The material is part of the command the caller has open, so that
    // undo takes it away with the map it shows.
    if (RENU_GetEntMainRenderProps(entity) == nullptr) RENU_CreateDefaultMaterialForObject(entity, nullptr, 1);
    return RENU_GetEntMainRenderProps(entity) != nullptr ? 1 : 0;
}

short RENU_SetUseEnvironmentMapFlag(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.type != ENT_GROUP) return RENU_SetUseEnvironmentMapFlagForSingleObject(entity);
    qozList members;
    GROUP_Expand(entity, &members, 1, nullptr);
    for (long k = 0; k < members.Count(); ++k)
        RENU_SetUseEnvironmentMapFlagForSingleObject(static_cast<EntData*>(members.Data(k)));
    return 1;
}

// --- The materials folder ---------------------------------------------------------

std::string RENU_DefaultMaterialFile(char* buffer, unsigned length)
{
    IniFile ini(FILE_BuildIniFile(2, 7), false);
    const std::string fallback = FILE_BuildAppFile(kMaterialsFolder, "None.kxm");
    char value[256] = "";
    ini.GetStr("PhotoRealRenderSettings", "DefaultKXMFile", fallback.c_str(), value, sizeof value);
    std::string result;
    if (value[0] == '\0') return result;
    if (std::strchr(value, '/') != nullptr) {
        result = value;
    } else {
        qozFolder folder(kMaterialsFolder, "", "", 1, 31);
        if (!folder.GetFullName(value, result) || result.empty()) {
            MSGLOG_AddErrorMsg("RENU_DefaultMaterialFile, !folder.GetFullName(IniVal, fullname", kSource, -1);
            return std::string();
        }
    }
    if (buffer != nullptr && length > 0) {
        const size_t n = std::min(result.size(), size_t(length - 1));
        std::memcpy(buffer, result.data(), n);
        buffer[n] = '\0';
    }
    return result;
}

std::string RENU_LibraryMaterialPath(const std::string& category, const std::string& name, std::string* reason)
{
    auto refuse = [&](const char* why) {
        if (reason != nullptr) *reason = why;
        return std::string();
    };
    if (category.size() > 31 || name.size() > 63) return refuse("The category or the name is too long.");
    const std::string file = category + name + ".kxm";
    // The typed texts make the file's name only: nothing may lead out of the
    // materials folder, nor be a step or a hidden file. Dots inside a name
    // ("Mr..Gold") are the name's own.
    const auto isStep = [](const std::string& t) { return t == "." || t == ".."; };
    if (name.empty() || TEXTURE_BareName(file) != file || file[0] == '.' || isStep(category) || isStep(name))
        return refuse("The category and the name may not hold \"/\" or \"\\\", nor be \".\" or \"..\".");
    qozFolder folder(kMaterialsFolder, "", "", 1, 31);
    std::string path;
    if (!folder.BuildFullName(file, path) || path.empty()) {
        MSGLOG_AddErrorMsg("RENU_AddMaterialToLibDlg , !folder.GetFullName(BaseFile, fullname)", kSource, -1);
        return refuse("The materials folder has no directory to save into.");
    }
    return path;
}

short RENU_AddMaterialToLib(qozRenderMaterial& material, const std::string& category, const std::string& name)
{
    std::string reason;
    const std::string path = RENU_LibraryMaterialPath(category, name, &reason);
    if (path.empty()) {
        MSGLOG_AddErrorMsg(reason.c_str(), kSource, -1);
        return 0;
    }
    // Category and name are joined without a separator, so two entries can
    // meet in one file ("Metal" + "Gold", "MetalG" + "old"): as for every
    // library entry, a file of another entry is left alone and this one
    // takes a name of its own beside it ("MetalGold~1.kxm").
    const std::string target = RENSPEC_SpecFileForWriting(kMaterialsFolder, RENSPEC_MaterialSection,
                                                          category.c_str(), name.c_str(), "kxm");
    if (target.empty()) {
        MSGLOG_AddErrorMsg(("The library has no free file for " + category + "." + name).c_str(), kSource, -1);
        return 0;
    }
    material.SetSysDefined(0);
    material.SetImgAllowed(1);
    return material.WriteSpecFile(target.c_str(), category.c_str(), name.c_str()) != 0 ? 1 : 0;
}

short RENU_AddMaterialToLibDlg(qozRenderMaterial& material)
{
    qozAddMaterialToLibDlgC dialog(1000, 0, 1);
    const short answer = dialog.Manage();
    if (answer == 0) return answer;
    // The user agreed to replace an entry or a file of the same letters:
    // it goes first, with its library entry.
    if (!dialog.ReplacedFile().empty() && !RENLIBDLG_RemoveUserMaterialFile(dialog.ReplacedFile())) {
        MSGLOG_AddErrorMsg(("The library file " + dialog.ReplacedFile() + " could not be replaced").c_str(), kSource, -1);
        return 0;
    }
    if (RENU_AddMaterialToLib(material, dialog.MatCategory(), dialog.MatName()) == 0) return 0;
    // The browser lists it at once (a duplicate keeps its entry and shows
    // the new look in its preview).
    RENLIBDLG_AddUserMaterial(material);
    return answer;
}

// --- Editing an object's material ---------------------------------------------------

namespace {

// The last solid of the history the solid belongs to: up the chain to its
// first solid, then the latest step from there.
EntData* lastOfHistory(EntData* solid)
{
    EntData* first = solid;
    std::vector<const EntData*> seen{solid};
    for (EntData* up = nullptr; LINK_GetPLink(first->Links(), LINK_SOLID_HISTORY, 1, &up) != 0 && up != nullptr;) {
        // A chain that comes round again ends where it closes.
        if (std::find(seen.begin(), seen.end(), up) != seen.end()) break;
        seen.push_back(up);
        first = up;
    }
    EntData* last = SOLIDU_GetLastHistory(first, 0, 0, 0);
    return last != nullptr ? last : solid;
}

void entEditUpdate()
{
    if (LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(0);
}

// What the editor works on: the render properties, and the object whose
// own material they hold.
struct EditTarget {
    qozRenderProps* props = nullptr;
    EntData* owner = nullptr;
};

EditTarget editTargetOf(EntData* entity)
{
    EditTarget target;
    if (entity->m_flags.type == ENT_RENDER_PROPS) {
        target.props = dynamic_cast<qozRenderProps*>(entity);
        LINK_GetPLink(entity->Links(), LINK_RENDER_PROPS, 1, &target.owner);
        if (target.owner != nullptr && target.owner->m_flags.type == ENT_SOLID)
            target.owner = lastOfHistory(target.owner);
        return target;
    }
    target.owner = entity;
    EntData* holder = entity;
    if (entity->m_flags.type == ENT_SOLID) {
        target.owner = lastOfHistory(entity);
        if (EntData* container = SOLIDU_GetHistoryContainer(target.owner, 0)) holder = container;
    }
    RENU_GetEntMainRenderProps(holder, &target.props, nullptr, nullptr);
    return target;
}

}  // namespace

short RENU_EditMaterialDlg(EntData* entity)
{
    if (entity == nullptr) return 0;
    const EditTarget target = editTargetOf(entity);
    if (target.props == nullptr) return 0;
    qozRenderMaterial* material = target.props->GetMaterial();
    if (material == nullptr) return 0;
    if (rtiMgr.IsPhotorenderEmulated()) {
        const short answer = qozRenderApp::CallFunc(nullptr, qozRenderApp::kEditMaterial, entity, target.props);
        if (answer != 0) {
            entEditUpdate();
            WINDOW_SetFileChanged(1);
            target.props->changedMaterial = 1;
        }
        return answer;
    }
    // The editor is tied to the object only for the object's own material.
    EntData* tied = material->MainMaterial() != 0 ? target.owner : nullptr;
    INPUT_EditEntity(-5);
    short answer = 0;
    {
        qozRenderMaterialDlgC editor(material, tied, nullptr, 0, 0x8000001);
        answer = editor.Manage();
    }
    INPUT_EditEntity(-4);
    if (answer != 1) return 0;
    entEditUpdate();
    target.props->changedMaterial = 1;
    WINDOW_SetFileChanged(1);
    return 1;
}

// --- Document render settings -----------------------------------------------------

qozModelRenderProps* _FindModelRenProps(short create)
{
    if (thelist == nullptr) return nullptr;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = thelist->GetNext(e)) {
        EntData* d = e->Data();
        if (d != nullptr && d->m_flags.deleted == 0 && d->m_flags.type == ENT_MODEL_RENDER_PROPS && d->m_flags.subType == 1)
            return static_cast<qozModelRenderProps*>(d);
    }
    if (create == 0) return nullptr;
    auto* settings = new (std::nothrow) qozModelRenderProps();
    if (settings == nullptr) return nullptr;
    thelist->Insert(settings);
    return settings;
}

qozShaderBGround* RENU_GetBackground(short create)
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    return s != nullptr ? s->GetBackground(create) : nullptr;
}

namespace {

template <class T, class Set>
short replace(T* value, short undo, Set set)
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    if (s == nullptr) {
        delete value;
        return 0;
    }
    if (undo != 0) s->Undo(6, 0);
    (s->*set)(value);
    return 1;
}

} // namespace

short RENU_SetBackground(qozShaderBGround* shader, short undo)
{
    return replace(shader, undo, &qozModelRenderProps::SetBackground);
}

qozShaderFGround* RENU_GetForeground()
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    return s != nullptr ? s->GetForeground(1) : nullptr;
}

short RENU_SetForeground(qozShaderFGround* shader, short undo)
{
    return replace(shader, undo, &qozModelRenderProps::SetForeground);
}

qozLwEnvMap* RENU_GetLwEnvMap(short create)
{
    qozModelRenderProps* s = _FindModelRenProps(create);
    return s != nullptr ? s->GetLwEnvMap() : nullptr;
}

short RENU_SetLwEnvMap(qozLwEnvMap* map, short undo) { return replace(map, undo, &qozModelRenderProps::SetLwEnvMap); }

qozShaderRefl* RENU_GetLwEnvMapReflectance()
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    return s != nullptr ? s->GetLwEnvMapRefl() : nullptr;
}

short RENU_SetLwEnvMapReflectance(qozShaderRefl* shader, short undo)
{
    return replace(shader, undo, &qozModelRenderProps::SetLwEnvMapRefl);
}

SunLightRenderProperties* RENU_GetSunLightRenderProperties(short create)
{
    qozModelRenderProps* s = _FindModelRenProps(create);
    return s != nullptr ? s->GetSunLightRenderProperties() : nullptr;
}

short RENU_SetSunLightRenderProperties(SunLightRenderProperties* sun, short undo)
{
    return replace(sun, undo, &qozModelRenderProps::SetSunLightRenderProperties);
}

WireframeGeometryRenderProperties* RENU_GetWireframeGeometryRenderProperties(short create)
{
    qozModelRenderProps* s = _FindModelRenProps(create);
    return s != nullptr ? s->GetWireframeGeometryRenderProperties() : nullptr;
}

short RENU_SetWireframeGeometryRenderProperties(WireframeGeometryRenderProperties* wireframe, short undo)
{
    return replace(wireframe, undo, &qozModelRenderProps::SetWireframeGeometryRenderProperties);
}

qozShaderLight* RENU_GetSunShader()
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    return s != nullptr ? s->GetSunShader() : nullptr;
}

short RENU_SetSunShader(qozShaderLight* sun)
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    if (s == nullptr) {
        delete sun;
        return 0;
    }
    s->SetSunShader(sun);
    return 1;
}

short RENU_CreateSunAndToneShader()
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    if (s == nullptr) return 0;
    qozShaderLight* sun = nullptr;
    qozShaderTone* tone = nullptr;
    s->GetSunLightRenderProperties()->CreateSunAndToneShader(sun, tone);
    s->SetSunShader(sun);
    return sun != nullptr ? 1 : 0;
}

short RENU_DestroyToneList()
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    return s != nullptr ? s->DestroyToneList() : 0;
}

short RENU_SetIsDefaultBackground(short on)
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    if (s == nullptr) return 0;
    s->SetDefaultBackground(on);
    return 1;
}

short RENU_GetIsDefaultBackground()
{
    qozModelRenderProps* s = _FindModelRenProps(1);
    return s != nullptr ? s->IsDefaultBackground() : 0;
}

// --- Document render settings from library entries ---------------------------------

namespace {

// The role shader a background or foreground entry's spec file describes:
// the section named by the role's class, its "Type" and its arguments. Null
// when the file has none or it cannot be made.
template <class Shader>
Shader* shaderOfEntry(const qozRenderSpec& entry)
{
    if (entry.GetPath()[0] == '\0') return nullptr;
    auto shader = std::make_unique<Shader>();
    IniFile ini(entry.GetPath(), false);
    char section[64] = "";
    shader->GetClassIdName(section, sizeof section);
    char type[64] = "";
    ini.GetStr(section, "Type", "", type, sizeof type);
    if (type[0] == '\0' || shader->Create(type) == 0 || shader->LoadShaderArgsIni(ini, section) == 0) return nullptr;
    return shader.release();
}

} // namespace

short RENU_SetBackground(qozBackgroundSpec* spec, short undo)
{
    if (spec == nullptr || spec->IsNoneCat()) return RENU_SetBackground(static_cast<qozShaderBGround*>(nullptr), undo);
    qozShaderBGround* shader = shaderOfEntry<qozShaderBGround>(*spec);
    return shader != nullptr ? RENU_SetBackground(shader, undo) : 0;
}

short RENU_SetForeground(qozForegroundSpec* spec, short undo)
{
    if (spec == nullptr || spec->IsNoneCat()) return RENU_SetForeground(static_cast<qozShaderFGround*>(nullptr), undo);
    qozShaderFGround* shader = shaderOfEntry<qozShaderFGround>(*spec);
    return shader != nullptr ? RENU_SetForeground(shader, undo) : 0;
}

short RENU_SetLwEnvMap(qozEnvMapSpec* spec, short undo)
{
    if (spec == nullptr || spec->IsNoneCat() || spec->GetPath()[0] == '\0') return 0;
    auto map = std::make_unique<qozLwEnvMap>();
    map->on = 1;
    {
        IniFile ini(spec->GetPath(), false);
        // A file that describes no map changes nothing.
        if (spec->InitLwEnvMap(ini, *map) == 0) return 0;
    }
    if (PREFS_Upcalls().checkMenuItem != nullptr) PREFS_Upcalls().checkMenuItem(kRenderMenu, kEnvMapItem, true);
    if (RENU_SetLwEnvMap(map.release(), undo) == 0) return 0;
    const std::string text = ISTR_Text(kEnvBackgroundText);
    const std::string title = ISTR_Text(kEnvBackgroundTitle);
    if (DLG_MessageBox(text.c_str(), title.c_str(), MSGBOX_YES_NO) == 0) return 1;
    RENU_SetIsDefaultBackground(0);
    // The settings as they were before the map was stored are recorded
    // already: a second record of them in the same command would be put back
    // after the first on undo, and bring the new map back with it.
    return RENU_SetBackground(new qozShaderBGround("environment"), 0) != 0 ? 1 : 0;
}
