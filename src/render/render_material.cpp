// The render material: its role shaders and renderer material, copies,
// decals layered over it, and its document record.
#include "render/render_material.h"

#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/msglog.h"
#include "entities/core/read_checks.h"
#include "render/decal.h"
#include "render/render_props.h"
#include "render/shader_storage.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"

namespace {

constexpr short kTexturesFolder = 12;
// Face lists longer than this are taken for damage.
constexpr long kMaxFaces = 10000000;

// Under emulation a copied material has no renderer material, so a null m_material counts as an
// error only when this is false.
bool emulated() { return rtiMgr.IsPhotorenderEmulated() != 0; }

void logError(const char* text) { MSGLOG_AddErrorMsg(text, RENMAT_LogContext, -1); }

engine::Shader* lib(void* handle) { return static_cast<engine::Shader*>(handle); }

// Gives the parent's shader argument a copy of the child, which the parent
// then owns.
short giveCopy(qozShader& parent, const char* argument, const qozShader* child)
{
    // A missing child leaves the argument as it was and returns 0, which lets AddDecal pass
    // optional roles without testing them.
    if (child == nullptr) return 0;
    qozShader copy(*child);
    // When the parent refuses the argument, the copy still owns its shader and frees it on return.
    if (parent.SetArg(argument, copy) == 0) return 0;
    // Without this the copy's destructor would destroy, on return, the shader the parent has just
    // been given.
    if (copy.GetShPtr() != nullptr) copy.SetDestroyShOnDestruct(0);
    return 1;
}

// Gives the parent's argument the child itself: the child's wrapper no
// longer owns its shader.
short giveOwn(qozShader& parent, const char* argument, qozShader& child)
{
    // On refusal the child keeps its shader, so nothing is lost and the caller's wrapper still
    // cleans up.
    if (parent.SetArg(argument, child) == 0) return 0;
    if (child.GetShPtr() != nullptr) child.SetDestroyShOnDestruct(0);
    return 1;
}

// The presence flag and, when present, the role's record.
template <class S>
void writeRole(const std::unique_ptr<S>& role, FileStream file, char kind)
{
    // The flag is written for an absent role too. Read takes one flag per role in a fixed order
    // and would fall out of step without it.
    FILEIO_write_pointer(file, kind, role ? 1 : 0);
    if (role) role->Write(file, kind);
}

// Destroys a shader made by AllocShader through its own class.
void destroyRole(qozShader* shader)
{
    if (shader == nullptr) return;
    // The class id picks the concrete type for the delete. The default branch takes texture space,
    // so only shaders of the five role classes may come here; AllocShader yields no others.
    switch (shader->GetClassId()) {
    case SHADER_Color: delete static_cast<qozShaderColor*>(shader); break;
    case SHADER_Reflectance: delete static_cast<qozShaderRefl*>(shader); break;
    case SHADER_Transparency: delete static_cast<qozShaderTrans*>(shader); break;
    case SHADER_Displacement: delete static_cast<qozShaderDispl*>(shader); break;
    default: delete static_cast<qozShaderTxSpace*>(shader); break;
    }
}

template <class S>
qozShader* made(const char* type, unsigned int id)
{
    auto* shader = new S(type);
    // The finished shader is asked for its class id. One that differs from the id wanted is
    // deleted, so the caller gets either a shader of the right class or null.
    if (shader->GetClassId() == id) return shader;
    delete shader;
    return nullptr;
}

} // namespace

short _IsValidMatShaderClassId(unsigned int id) { return id >= 1 && id <= 5 ? 1 : 0; }

// --- Construction --------------------------------------------------------------

void qozRenderMaterial::makeEmpty()
{
    // Clears the edit records and marks the material as a main one; the constructors call this
    // before anything else touches the members.
    for (auto& record : m_edit) record.Clear();
    m_mainMaterial = 1;
}

qozRenderMaterial::qozRenderMaterial(const char* specFile) : qozMaterialSpec(nullptr)
{
    makeEmpty();
    qozRenderMaterialInit(specFile);
}

qozRenderMaterial::qozRenderMaterial(const qozMaterialSpec& spec) : qozMaterialSpec(nullptr)
{
    makeEmpty();
    qozRenderMaterialInit(spec.GetPath());
}

qozRenderMaterial::qozRenderMaterial(const qozRenderMaterial& other) : qozMaterialSpec(nullptr)
{
    makeEmpty();
    // No renderer material is made here: the assignment creates its own when the edition needs
    // one.
    qozRenderMaterialCleanup();
    *this = other;
}

qozRenderMaterial::~qozRenderMaterial() { qozRenderMaterialCleanup(); }

void qozRenderMaterial::qozRenderMaterialInit(const char* specFile)
{
    qozRenderMaterialCleanup();
    m_material = engine::materialCreate();
    if (m_material == nullptr) {
        logError("qozRenderMaterialInit.LiMaterialCreate() failed");
        return;
    }
    // Three cases follow. A null name keeps the bare renderer material without roles, an empty one
    // gets the default roles, and any other is read as a spec file with the missing roles filled
    // in afterwards.
    if (specFile == nullptr) return;
    if (specFile[0] == '\0' || ReadSpecFile(specFile) != 0) {
        _qozRenderMaterialPostFixup();
        return;
    }
    logError("qozRenderMaterialInit.ReadSpecFile() failed");
    // A spec file that cannot be read leaves m_material null, which later calls such as _SetShader
    // notice and refuse outside the emulated edition.
    engine::materialDestroy(m_material);
    m_material = nullptr;
}

void qozRenderMaterial::qozRenderMaterialCleanup()
{
    // The decal layers go first, then the roles, then the renderer material. The face list and the
    // main-material flag are not touched.
    _RemoveTemporaryShaders();
    m_refl.reset();
    m_trans.reset();
    m_displ.reset();
    m_colour.reset();
    m_txSpace.reset();
    if (m_material != nullptr) engine::materialDestroy(m_material);
    m_material = nullptr;
    for (auto& record : m_edit) record.Clear();
}

void qozRenderMaterial::_qozRenderMaterialPostFixup()
{
    // Only roles still empty are filled, so whatever the spec file gave is kept. Texture space
    // gets no default and may stay absent.
    if (!m_refl) {
        auto* s = new qozShaderRefl("mirror");
        // A successful set hands the shader to the role, and s remains usable for the arguments
        // because the role keeps that same object. After a refusal nobody owns it, hence the
        // delete.
        if (SetShaderRefl(s) != 0) {
            s->SetArg("ambient factor", 1.0f);
            s->SetArg("diffuse factor", 1.0f);
            s->SetArg("specular factor", 1.0f);
            s->SetArg("mirror factor", 0.0f);
            s->SetArg("roughness", 0.0f);
        } else {
            delete s;
        }
    }
    if (!m_trans) {
        auto* s = new qozShaderTrans("plain");
        if (SetShaderTrans(s) != 0)
            s->SetArg("colour", RGBFloat{1.0, 1.0, 1.0});
        else
            delete s;
    }
    if (!m_displ) {
        auto* s = new qozShaderDispl("rough");
        if (SetShaderDispl(s) != 0)
            s->SetArg("amplitude", 0.0f);
        else
            delete s;
    }
    if (!m_colour) {
        auto* s = new qozShaderColor("plain");
        // The 0 keeps the entity's colour out of this default, which is then set to plain white.
        if (SetShaderColor(s, nullptr, 0) != 0)
            s->SetArg("colour", RGBFloat{1.0, 1.0, 1.0});
        else
            delete s;
    }
}

template <class S>
void qozRenderMaterial::copyRole(std::unique_ptr<S>& role, const std::unique_ptr<S>& source, bool attach)
{
    // Four cases: both present assigns into the wrapper already held, only ours drops it, only the
    // source's makes a new copy, and neither leaves the role empty.
    if (role && source)
        *role = *source;
    else if (role)
        role.reset();
    else if (source)
        role = std::make_unique<S>(*source);
    // The renderer material is given the library shader inside the wrapper, so after a copy that
    // shader has to be attached anew.
    if (attach && role) _SetShader(S::kClassId, role.get());
}

qozRenderMaterial& qozRenderMaterial::operator=(const qozRenderMaterial& other)
{
    if (this == &other) return *this;
    qozRenderSpec::operator=(other);
    for (int i = 0; i < EDIT_Count; ++i) m_edit[i] = other.m_edit[i];
    m_mainMaterial = other.m_mainMaterial;
    m_faces = other.m_faces;
    // Decal layers are not copied from the other material either: the result starts with the plain
    // roles, and decals must be added to it again.
    _RemoveTemporaryShaders();
    if (m_material != nullptr) engine::materialDestroy(m_material);
    m_material = nullptr;
    if (!emulated()) {
        m_material = engine::materialCreate();
        if (m_material == nullptr) {
            logError("qozRenderMaterial.operator=.LiMaterialCreate() failed");
            // No role may stand without a renderer material in this edition, so all five are
            // dropped. The spec, edit records, flag and faces copied above remain.
            m_refl.reset();
            m_trans.reset();
            m_displ.reset();
            m_colour.reset();
            m_txSpace.reset();
            return *this;
        }
    }
    copyRole(m_refl, other.m_refl, true);
    copyRole(m_trans, other.m_trans, true);
    copyRole(m_displ, other.m_displ, true);
    copyRole(m_colour, other.m_colour, true);
    // Texture space is held by this object only and is not attached to the renderer material,
    // hence the false.
    copyRole(m_txSpace, other.m_txSpace, false);
    return *this;
}

// Differs from assignment in what it leaves alone: the face list, the main-material flag and the
// renderer material already held, into which the copied roles are attached.
short qozRenderMaterial::CopyShaders(const qozRenderMaterial& other)
{
    if (this == &other) return 1;
    qozRenderSpec::operator=(other);
    for (int i = 0; i < EDIT_Count; ++i) m_edit[i] = other.m_edit[i];
    // A return of 0 here still leaves the spec and the edit records copied; only the roles are
    // unchanged.
    if (m_material == nullptr && !emulated()) return 0;
    copyRole(m_refl, other.m_refl, true);
    copyRole(m_trans, other.m_trans, true);
    copyRole(m_displ, other.m_displ, true);
    copyRole(m_colour, other.m_colour, true);
    copyRole(m_txSpace, other.m_txSpace, false);
    return 1;
}

// --- Role shaders ----------------------------------------------------------------

qozShader* qozRenderMaterial::GetShader(unsigned int id) const
{
    switch (id) {
    case SHADER_Color: return m_colour.get();
    case SHADER_Reflectance: return m_refl.get();
    case SHADER_Transparency: return m_trans.get();
    case SHADER_Displacement: return m_displ.get();
    case SHADER_TextureSpace: return m_txSpace.get();
    default: return nullptr;
    }
}

qozShader* qozRenderMaterial::GetShader(unsigned int id, const char* type, short& created)
{
    created = 0;
    // A role already held is returned whatever its type; the type name matters only when a shader
    // has to be made.
    if (qozShader* held = GetShader(id)) return held;
    qozShader* fresh = AllocShader(id, type);
    if (fresh == nullptr) return nullptr;
    // SetShader takes ownership only when it succeeds, so a refused shader is destroyed here.
    if (SetShader(fresh) == 0) {
        destroyRole(fresh);
        return nullptr;
    }
    created = 1;
    return fresh;
}

qozShader* qozRenderMaterial::AllocShader(unsigned int id, const char* type)
{
    if (type == nullptr) return nullptr;
    switch (id) {
    case SHADER_Color: return made<qozShaderColor>(type, id);
    case SHADER_Reflectance: return made<qozShaderRefl>(type, id);
    case SHADER_Transparency: return made<qozShaderTrans>(type, id);
    case SHADER_Displacement: return made<qozShaderDispl>(type, id);
    case SHADER_TextureSpace: return made<qozShaderTxSpace>(type, id);
    default: return nullptr;
    }
}

short qozRenderMaterial::SetShader(qozShader* shader, qozShader** old)
{
    if (shader == nullptr) return 0;
    // The shader's own class id selects the setter, which is what makes the downcasts valid.
    switch (shader->GetClassId()) {
    case SHADER_Color:
        return SetShaderColor(static_cast<qozShaderColor*>(shader), reinterpret_cast<qozShaderColor**>(old), 1);
    case SHADER_Reflectance:
        return SetShaderRefl(static_cast<qozShaderRefl*>(shader), reinterpret_cast<qozShaderRefl**>(old));
    case SHADER_Transparency:
        return SetShaderTrans(static_cast<qozShaderTrans*>(shader), reinterpret_cast<qozShaderTrans**>(old));
    case SHADER_Displacement:
        return SetShaderDispl(static_cast<qozShaderDispl*>(shader), reinterpret_cast<qozShaderDispl**>(old));
    case SHADER_TextureSpace:
        return SetShaderTxSpace(static_cast<qozShaderTxSpace*>(shader), reinterpret_cast<qozShaderTxSpace**>(old));
    default: return 0;
    }
}

short qozRenderMaterial::SetShader(unsigned int id, const char* type, qozShader** old)
{
    // The shader is made here and the caller never sees it, so a refusal must also destroy it
    // here.
    qozShader* shader = AllocShader(id, type);
    if (shader == nullptr) return 0;
    if (SetShader(shader, old) != 0) return 1;
    destroyRole(shader);
    return 0;
}

template <class S>
short qozRenderMaterial::installRole(std::unique_ptr<S>& role, S* shader, S** old, bool attach)
{
    // Attaching comes before any change of ownership. If it fails, the role and old are as they
    // were and the shader still belongs to the caller.
    if (attach && _SetShader(S::kClassId, shader) == 0) return 0;
    if (old != nullptr) *old = nullptr;
    // Resetting the role to the pointer it already holds would delete the very shader being
    // installed. Nothing was replaced, so old stays null.
    if (role.get() == shader) return 1;  // installed again: kept as it is
    // The replaced shader passes to the caller, who must then delete it. Without an old slot the
    // reset below deletes it.
    if (old != nullptr) *old = role.release();
    role.reset(shader);
    return 1;
}

short qozRenderMaterial::SetShaderColor(qozShaderColor* shader, qozShaderColor** old, short refreshEntityColour)
{
    // Attached here and not in installRole, because the colour arguments may be refreshed in
    // between. A null shader is refused at this point, so the call through it below is valid.
    if (_SetShader(SHADER_Color, shader) == 0) return 0;
    // UseEntityColor asks the role still held, not the new shader: the new one is refreshed when
    // the colour it replaces followed the entity. With no colour role yet, nothing is refreshed.
    if (refreshEntityColour && UseEntityColor()) shader->UpdateObjColorArgs();
    return installRole(m_colour, shader, old, false);
}

short qozRenderMaterial::SetShaderRefl(qozShaderRefl* shader, qozShaderRefl** old)
{
    return installRole(m_refl, shader, old, true);
}

short qozRenderMaterial::SetShaderTrans(qozShaderTrans* shader, qozShaderTrans** old)
{
    return installRole(m_trans, shader, old, true);
}

short qozRenderMaterial::SetShaderDispl(qozShaderDispl* shader, qozShaderDispl** old)
{
    return installRole(m_displ, shader, old, true);
}

short qozRenderMaterial::SetShaderTxSpace(qozShaderTxSpace* shader, qozShaderTxSpace** old)
{
    // This role bypasses _SetShader, so the class is checked here. Null is accepted, unlike for
    // the other roles, and empties the role.
    if (shader != nullptr && shader->GetClassId() != SHADER_TextureSpace) return 0;
    return installRole(m_txSpace, shader, old, false);
}

short qozRenderMaterial::_SetShader(unsigned int id, qozShader* shader)
{
    // Under emulation there is nothing to attach to; the call only checks that the shader exists
    // and is of the right class.
    if (emulated()) {
        if (shader == nullptr) {
            logError("_SetShader(pShader == NIL)");
            return 0;
        }
        if (shader->IsClassId(id) == 0) {
            logError("_SetShader.IsClassId() failed");
            return 0;
        }
        return 1;
    }
    if (m_material == nullptr) {
        logError("_SetShader(_Material == NIL)");
        return 0;
    }
    if (shader == nullptr) {
        logError("_SetShader(pShader == NIL)");
        return 0;
    }
    // The library call below is not told the role, so this test alone ties the shader to the id
    // asked for.
    if (shader->IsClassId(id) == 0) {
        logError("_SetShader.IsClassId() failed");
        return 0;
    }
    if (shader->GetShPtr() == nullptr) {
        logError("_SetShader.GetShPtr() failed");
        return 0;
    }
    if (engine::materialSetShader(m_material, lib(shader->GetShPtr())) != engine::kOk) {
        logError("_SetShader.LiMaterialSetShader() failed");
        return 0;
    }
    return 1;
}

// --- Entity colour ------------------------------------------------------------------

bool qozRenderMaterial::usable() const { return emulated() || m_material != nullptr; }

short qozRenderMaterial::UseEntityColor() const
{
    // A material without a colour role, or without a renderer material outside emulation, answers
    // 0, the same as one that does not follow the entity.
    return usable() && m_colour && m_colour->UseEntityColor() ? 1 : 0;
}

short qozRenderMaterial::SetUseEntityColor(short on)
{
    return usable() && m_colour ? m_colour->SetUseEntityColor(on) : 0;
}

short qozRenderMaterial::SetColor(RGB8 colour, short force)
{
    return usable() && m_colour && m_colour->SetColor(colour, force) != 0 ? 1 : 0;
}

short qozRenderMaterial::SetColor(RGBFloat colour, short force)
{
    return usable() && m_colour && m_colour->SetColor(colour, force) != 0 ? 1 : 0;
}

// --- Decals ----------------------------------------------------------------------------

short qozRenderMaterial::AddDecal(qozRenderDecal* decal)
{
    // Null takes the decals off. The own colour and reflectance are attached again before the
    // temporary shaders are destroyed, so the renderer material is not left with a composition
    // that is gone. The result is that of the last attachment tried.
    if (decal == nullptr) {
        short result = _SetShader(SHADER_Color, m_colour.get());
        if (m_refl) result = _SetShader(SHADER_Reflectance, m_refl.get());
        _RemoveTemporaryShaders();
        return result;
    }
    if (m_material == nullptr) return 0;
    // The colour is asked of the renderer material and not of m_colour: after a first decal it is
    // that decal's outer shader, so a second decal lies over the first.
    engine::Shader* current = engine::materialGetShader(m_material, engine::kColourClass);
    if (current == nullptr) return 0;
    // The colour beneath: borrowed, the renderer material keeps it.
    qozShaderColor beneath;
    beneath.SetShPtr(current, 0);
    beneath.SetDestroyShOnDestruct(0);
    decal->_SetBaseColor(beneath);
    auto& outer = const_cast<qozShaderColor&>(decal->OuterShader());
    auto& inner = const_cast<qozShaderColor&>(decal->InnerShader());
    short result = _SetShader(SHADER_Color, &outer);

    qozRenderProps* props = RENU_GetEntRenderProps(decal);
    const qozRenderMaterial* decalMaterial = props != nullptr ? props->GetMaterial() : nullptr;
    // A decal without a material of its own changes the colour alone; the reflectance stays as
    // attached.
    if (decalMaterial == nullptr) return result;
    // For the first decal this is a copy of the own reflectance, or a default one. For later
    // decals it already stands for the composition so far, which becomes the base of the next.
    if (!m_workingCopy) m_workingCopy = m_refl ? std::make_unique<qozShaderRefl>(*m_refl) : std::make_unique<qozShaderRefl>();

    // Borrowed views of the decal's own nested shaders.
    qozShaderTrans crop, mask;
    qozShaderTxSpace space;
    // Outer and inner each have an argument of the same name: the outer's is used as the crop, the
    // inner's as the mask.
    outer.GetArg("decal transparency", crop);
    outer.GetArg("decal texture space", space);
    inner.GetArg("decal transparency", mask);

    auto a = std::make_unique<qozShaderRefl>("decal");
    auto b = std::make_unique<qozShaderRefl>("decal");
    giveCopy(*a, "selector", &crop);
    giveCopy(*a, "decal texture space", &space);
    giveCopy(*a, "base transparency", m_trans.get());
    giveCopy(*a, "decal transparency", &mask);
    // Must come before the working copy is pointed at A's shader below; taken later, the base of A
    // would be A itself.
    giveCopy(*a, "base reflectance", m_workingCopy.get());
    giveCopy(*b, "selector", &mask);
    // Copied, since the decal's material keeps its own reflectance and may be used elsewhere.
    giveCopy(*b, "decal reflectance", decalMaterial->GetShader(SHADER_Reflectance));
    // B becomes a part of A, so two selections are nested: A's selector is the crop, and within
    // its decal side B's selector is the mask.
    giveOwn(*a, "decal reflectance", *b);
    giveCopy(*a, "base displacement", m_displ.get());
    giveCopy(*a, "decal displacement", decalMaterial->GetShader(SHADER_Displacement));
    giveCopy(*a, "base colour", &outer);
    giveCopy(*a, "decal colour", &inner);

    // The working copy stands for this composition from now on, without
    // owning it: its own first copy goes, and A stays A's wrapper's.
    m_workingCopy->SetShPtr(a->GetShPtr(), 1);
    m_workingCopy->SetDestroyShOnDestruct(0);
    const short attached = _SetShader(SHADER_Reflectance, a.get());
    // The wrappers are kept because the renderer material goes on using A's shader after this
    // call; as locals they would take it with them on return.
    m_temporary.push_back(std::move(b));
    m_temporary.push_back(std::move(a));
    // Success needs both layers attached, the colour and the reflectance.
    return result != 0 && attached != 0 ? 1 : 0;
}

void qozRenderMaterial::_RemoveTemporaryShaders()
{
    // The working copy is made before anything enters m_temporary, so without one there is nothing
    // to clear. A caller that keeps the renderer material must attach other shaders first, as
    // AddDecal does for null.
    if (!m_workingCopy) return;
    m_temporary.clear();
    m_workingCopy.reset();
}

// --- The document record --------------------------------------------------------------

short qozRenderMaterial::Write(FileStream file, char kind, short docVersion) const
{
    // Document versions up to 8 get record version 2, which ends after the edit records; from 9 on
    // version 5 adds the main-material flag and the faces.
    const short version = docVersion > 8 ? 5 : 2;
    FILEIO_write_short(file, kind, version);
    // The order of the five roles is part of the format: records carry no role id, and Read walks
    // the same sequence.
    writeRole(m_refl, file, kind);
    writeRole(m_colour, file, kind);
    writeRole(m_trans, file, kind);
    writeRole(m_displ, file, kind);
    writeRole(m_txSpace, file, kind);
    for (const _EditData& record : m_edit) {
        FILEIO_write_nstring(file, kind, record.argName);
        FILEIO_write_nstring(file, kind, record.shaderType);
        // A disabled record stores -1 in place of its class id, so that id does not survive a
        // round trip.
        FILEIO_write_long(file, kind, record.enabled ? record.classId : -1);
        FILEIO_write_nstring(file, kind, record.label);
    }
    if (version >= 5) {
        FILEIO_write_bool(file, kind, m_mainMaterial != 0);
        FILEIO_write_long(file, kind, static_cast<long>(m_faces.size()));
        for (int32_t id : m_faces) FILEIO_write_long(file, kind, id);
    }
    return 101;
}

namespace {

// Reads a role shader record into the role (its shader, or a new one).
template <class S>
short readRole(std::unique_ptr<S>& role, FileStream file, char kind)
{
    // A role already held is read into, keeping its object; a new one is made only for an empty
    // role.
    if (!role) role = std::make_unique<S>();
    return role->Read(file, kind);
}

} // namespace

short qozRenderMaterial::Read(FileStream file, char kind)
{
    const short version = FILEIO_read_short(file, kind);
    // A version of 0 or less has no further content and returns 100. A damaged or cut-off record
    // returns 0.
    short result = 100;
    if (ENT_StreamEnded(file)) return 0;
    if (version > 0) {
        const unsigned int ids[] = {SHADER_Reflectance, SHADER_Color, SHADER_Transparency, SHADER_Displacement,
                                    SHADER_TextureSpace};
        for (unsigned int id : ids) {
            // An absent role has only its flag in the stream. The role held before the read is
            // then left in place, not cleared.
            if (FILEIO_read_pointer(file, kind) == 0) continue;
            short read = 0;
            switch (id) {
            case SHADER_Reflectance: read = readRole(m_refl, file, kind); break;
            case SHADER_Color: read = readRole(m_colour, file, kind); break;
            case SHADER_Transparency: read = readRole(m_trans, file, kind); break;
            case SHADER_Displacement: read = readRole(m_displ, file, kind); break;
            default: read = readRole(m_txSpace, file, kind); break;
            }
            // Checked before attaching, so a shader from a broken record does not reach the
            // renderer material. Roles read before it stay.
            if (read == SHADER_RecordDamaged || ENT_ReadFellShort(file, kind)) return 0;
            // The result is ignored: a shader that cannot be attached still stays in its role and
            // does not fail the read.
            if (id != SHADER_TextureSpace) _SetShader(id, GetShader(id));
        }
        // Version 3 alone carries one more reflectance record and a flag after the roles. They are
        // read and dropped to bring the stream to the edit records.
        if (version == 3 && FILEIO_read_pointer(file, kind) != 0) {
            qozShaderRefl unused;
            if (unused.Read(file, kind) == SHADER_RecordDamaged) return 0;
            FILEIO_read_bool(file, kind);
        }
        result = m_refl || m_colour || m_trans || m_displ || m_txSpace ? 101 : 102;
        if (version >= 2)
            for (_EditData& record : m_edit) {
                record.Clear();
                FILEIO_read_nstring(file, kind, record.argName, sizeof record.argName);
                FILEIO_read_nstring(file, kind, record.shaderType, sizeof record.shaderType);
                // The class id lies between the type and the label, so the label is read before
                // the id is judged. An id of -1 gives enabled 0 and class id 0; an id of 3 gives
                // enabled 1 and class id 3.
                const long classId = FILEIO_read_long(file, kind);
                FILEIO_read_nstring(file, kind, record.label, sizeof record.label);
                record.enabled = classId != -1 ? 1 : 0;
                record.classId = record.enabled ? static_cast<int32_t>(classId) : 0;
            }
        if (version >= 5) {
            // A record read into a material that has faces replaces them.
            m_faces.clear();
            m_mainMaterial = FILEIO_read_bool(file, kind) ? 1 : 0;
            const long count = FILEIO_read_long(file, kind);
            const long left = FILEIO_BytesLeft(file);
            // Tested before the reserve, which would otherwise ask for memory on the word of a
            // damaged count. A face takes at least one byte, so 500 faces with 120 bytes left
            // cannot be true. A negative number of bytes left skips that comparison.
            if (count < 0 || count > kMaxFaces || (left >= 0 && count > left)) {
                logError("qozRenderMaterial::Read: face count out of range");
                return 0;
            }
            m_faces.reserve(static_cast<size_t>(count));
            for (long i = 0; i < count; ++i) m_faces.push_back(static_cast<int32_t>(FILEIO_read_long(file, kind)));
        }
        // Catches a stream that ended within the edit records or the faces, where the single reads
        // are not checked.
        if (ENT_ReadFellShort(file, kind)) return 0;
    }
    char texture[1000] = {};
    // The texture is looked up only when the material names one and the read may reach out. The
    // outcome of the lookup does not change the result of the read.
    if (GetTextureFile(texture, sizeof texture) != 0 && texture[0] != '\0' && ENT_ReadMayReachOut())
        CheckTextureFileExist(texture, kTexturesFolder);
    return result;
}

void qozRenderMaterial::_DebugDumpToMsgLog(const char* title)
{
    if (title != nullptr) MSGLOG_AddDebugMsg(title, RENMAT_LogContext, -1);
    qozShader* roles[] = {m_refl.get(), m_trans.get(), m_displ.get(), m_colour.get(), m_txSpace.get()};
    // Empty roles are passed over, so the dump shows only shaders the material holds, reflectance
    // first.
    for (qozShader* role : roles)
        if (role != nullptr) role->_DebugDumpArgsToMsgLog(nullptr);
}
