// Render properties entities: their members, document records, undo and
// labels, and the links of kind 87 through which they are found.
#include "render/render_props.h"

#include <cstring>
#include <new>
#include <string>

#include "base/assertion.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "render/env_map.h"
#include "render/render_material.h"
#include "render/role_shaders.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"

namespace {

// Keeps photorender settings as document entities, one class for a body or a set of faces and one
// for the whole document, each owning its materials and shaders through unique pointers.
// WriteOther writes a versioned record that ReadOther takes apart in the same order, so the two
// have to change together. Undo saves a copy of the whole object through an entity hook, and the
// callback later swaps that copy with the live state. The lookup functions at the end start from
// an entity and follow its links, the second one also climbing through feature parents.
constexpr const char* kSource = "photorender/qozrenderprops";
constexpr unsigned kKindName = 3633;
constexpr short kBackgroundFolder = 34;
// The base part of a model record written as a block of its own by older
// files is no longer than this.
constexpr long kOldBaseBlock = 18;

// Reduces a byte from the file to 0 or 1, so a stored 7 reads as 1; byteOf does the same on the
// way out.
short flagOf(char read) { return read != 0 ? 1 : 0; }
char byteOf(short on) { return on != 0 ? 1 : 0; }

// The three cases of copying an owned member: assign into the own one, drop
// the own one, or copy the source's.
template <class T>
void assignOwned(std::unique_ptr<T>& own, const std::unique_ptr<T>& source)
{
    // Where both sides have an object the own one keeps its address, so pointers handed out by the
    // getters stay good. In the other two cases they do not.
    if (source == nullptr) own.reset();
    else if (own != nullptr) *own = *source;
    else own = std::make_unique<T>(*source);
}

void copyCut(char* buffer, short length, const std::string& text)
{
    // Needs a length of at least 1: the subtraction leaves room for the terminator, and 0 would
    // become a huge size_t. With length 5 the text "Render" gives n = 4, and the buffer holds
    // "Rend" and the terminator.
    const size_t n = std::min(text.size(), size_t(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Undo data is a single pointer to a heap copy, stored in the bytes of a block of longs. This only
// reads the pointer; the block goes on owning the copy.
template <class T>
T* savedOf(long* block)
{
    return block != nullptr ? *reinterpret_cast<T**>(block) : nullptr;
}

// Handed to the undo hook as the way to release a record. The pointer is nulled after the delete,
// so a second call on the same block does nothing. A block too short to hold a pointer is left
// alone.
template <class T>
void freeSaved(EntData*, long* data, long size)
{
    if (data == nullptr || size < long(sizeof(void*))) return;
    delete savedOf<T>(data);
    *reinterpret_cast<T**>(data) = nullptr;
}

// Undo and redo swap: the record keeps what it replaces.
template <class T>
short restore(EntData* entity, long* data, long size, short type)
{
    // Type and size are tested before the casts below, which rely on them: a record of type 34 met
    // by an entity of type 35 is refused. A result of 0 means that nothing was changed.
    if (entity == nullptr || data == nullptr || entity->m_flags.type != type || size != long(sizeof(void*))) return 0;
    T* saved = savedOf<T>(data);
    if (saved == nullptr) return 0;
    auto* own = static_cast<T*>(entity);
    // The live state is copied before the assignment overwrites it. If there is no memory for the
    // copy, the entity and the record both stay as they were.
    auto* current = new (std::nothrow) T(*own);
    if (current == nullptr) return 0;
    const FlagData flags = own->m_flags;
    *own = *saved;
    // The flags taken before the assignment are set again after it, so that a swap exchanges the
    // settings and leaves the entity's own flags as they stood.
    own->SetFlags(flags);
    // The saved copy was assigned by value, so it can go, and its place in the record takes the
    // state just replaced. With A live and B saved, the first call leaves B live and A saved, and
    // the next call swaps them back.
    delete saved;
    *reinterpret_cast<T**>(data) = current;
    return 1;
}

// Shared by both Undo methods, with T naming the class so that the copy includes the model
// members. Actions 1, 2, 3 and 5 go to the general entity undo, 6 saves the contents, and 4 and 7
// to 15 record nothing.
template <class T>
void recordUndo(T* entity, UndoActionType action, UndoFlagType flag, UndoMiscRestore callback)
{
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    switch (action) {
    case 1:
    case 2:
    case 3:
    case 5: ENTU_RecordUndo(entity, action, flag); return;
    case 6: {
        const EntHooks& h = ENT_Hooks();
        // Tested before the copy is made, so that without a hook no copy is left without an owner.
        if (h.undoSaveMiscData == nullptr) return;
        auto* copy = new (std::nothrow) T(*entity);
        if (copy == nullptr) return;
        // The block is an array of one pointer on the stack, passed with its size in bytes. What
        // has to outlive this call is the pointer value, not the block; freeSaved later deletes
        // the copy it points to.
        T* block[1] = {copy};
        h.undoSaveMiscData(entity, reinterpret_cast<long*>(block), long(sizeof block), callback, freeSaved<T>);
        return;
    }
    default: return;
    }
}

} // namespace

// --- qozRenderProps ---------------------------------------------------------------

qozRenderProps::qozRenderProps(qozRenderMaterial* material, long faceId) : m_material(material), m_faceId(faceId)
{
    m_flags.type = ENT_RENDER_PROPS;
    m_flags.subType = 0;
    SetOwnerKind(1);
    // Runs last because it needs m_material. With no material, or one without a path, the flag
    // keeps its initial 0.
    readDoubleSided();
}

// The base is default built and not copied, so nothing of the other's EntData part comes across,
// only what operator= lists.
qozRenderProps::qozRenderProps(const qozRenderProps& other) : EntData()
{
    m_flags.type = ENT_RENDER_PROPS;
    m_flags.subType = 0;
    SetOwnerKind(1);
    *this = other;
}

qozRenderProps& qozRenderProps::operator=(const qozRenderProps& other)
{
    if (this == &other) return *this;
    // A new member has to be added to this list, or copies and undo lose its value without any
    // sign.
    changedMaterial = other.changedMaterial;
    castsShadows = other.castsShadows;
    receivesShadows = other.receivesShadows;
    doubleSided = other.doubleSided;
    backdrop = other.backdrop;
    legacy = other.legacy;
    m_faceId = other.m_faceId;
    assignOwned(m_material, other.m_material);
    return *this;
}

qozRenderProps::~qozRenderProps() = default;

// Looks up DoubleSided in the Preview section of the file at the material's path; a missing entry
// counts as off. Without a material or a path the flag is not touched at all.
void qozRenderProps::readDoubleSided()
{
    const char* path = m_material != nullptr ? m_material->GetPath() : nullptr;
    if (path == nullptr || *path == '\0') return;
    IniFile ini(path, false);
    doubleSided = ini.GetBool("Preview", "DoubleSided", false) ? 1 : 0;
}

qozRenderMaterial* qozRenderProps::GetMaterial(qozRenderMaterial** out) const
{
    if (out != nullptr) *out = m_material.get();
    return m_material.get();
}

void qozRenderProps::SetMaterial(qozRenderMaterial* material)
{
    m_material.reset(material);
    // Cleared before the lookup, because readDoubleSided leaves the flag alone for a material
    // without a path, and the value of the previous material would remain.
    doubleSided = 0;
    readDoubleSided();
}

short qozRenderProps::SetTxSpace(qozShaderTxSpace* space)
{
    return m_material != nullptr ? m_material->SetShaderTxSpace(space) : 0;
}

qozShaderTxSpace* qozRenderProps::GetTxSpace(qozShaderTxSpace** out) const
{
    // Without a material this returns before *out is touched, so a caller that reads *out has to
    // set it beforehand.
    if (m_material == nullptr) return nullptr;
    // The cast relies on the texture space slot holding an object of this class.
    auto* space = static_cast<qozShaderTxSpace*>(m_material->GetShader(SHADER_TextureSpace));
    if (out != nullptr) *out = space;
    return space;
}

short qozRenderProps::Write(FileStream file, char kind, short level)
{
    // Level 7 gives version 2, level 8 gives 4 and level 9 gives 6. Versions 1, 3 and 5 are
    // accepted by Read but not written here.
    const short version = level < 8 ? 2 : level == 8 ? 4 : 6;
    FILEIO_write_short(file, kind, version);
    FILEIO_write_long(file, kind, m_faceId);
    if (version > 2) FILEIO_write_char(file, kind, byteOf(changedMaterial));
    FILEIO_write_char(file, kind, byteOf(castsShadows));
    FILEIO_write_char(file, kind, byteOf(receivesShadows));
    FILEIO_write_char(file, kind, byteOf(doubleSided));
    FILEIO_write_char(file, kind, byteOf(backdrop));
    // This field is a presence mark, 1 or 0, and not an address. Without a material the record
    // ends here, with no part name either, and Read leaves the name out in the same case.
    FILEIO_write_pointer(file, kind, m_material != nullptr ? 1u : 0u);
    if (m_material == nullptr) return ENT_IO_DONE;
    const short result = m_material->Write(file, kind, level);
    if (version > 3) {
        char name[256] = "";
        GetPartName(name, sizeof name);
        FILEIO_write_nstring(file, kind, name);
    }
    return result;
}

short qozRenderProps::WriteOther(FileStream file, char kind, short level)
{
    if (file == nullptr) return ENT_IO_FAILED;
    // The start position is taken before the first byte and handed over after the last, so that
    // the size covers the whole record.
    const long position = FILEIO_GetDataPos(file, kind);
    const short result = Write(file, kind, level);
    FILEIO_SetDataSize(file, kind, position);
    return result;
}

short qozRenderProps::Read(FileStream file, char kind)
{
    const short version = FILEIO_read_short(file, kind);
    // A version outside 1 to 6 is reported as skipped, not failed. No member has been changed by
    // then, and ReadOther can jump over the rest of the block.
    if (version < 1 || version > 6) return ENT_IO_SKIPPED;
    m_faceId = FILEIO_read_long(file, kind);
    if (version > 2) changedMaterial = flagOf(FILEIO_read_char(file, kind));
    // Version 1 goes from the face id straight to the material mark, and the flags keep the values
    // they had. Version 2 brings these four, and version 3 the changed mark in front of them.
    if (version >= 2) {
        castsShadows = flagOf(FILEIO_read_char(file, kind));
        receivesShadows = flagOf(FILEIO_read_char(file, kind));
        doubleSided = flagOf(FILEIO_read_char(file, kind));
        backdrop = flagOf(FILEIO_read_char(file, kind));
    }
    short result = ENT_IO_DONE;
    if (FILEIO_read_pointer(file, kind) != 0) {
        // A mark read past the end of the file means nothing, so this is checked before a material
        // is built on the strength of it.
        if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
        if (m_material == nullptr) m_material.reset(new (std::nothrow) qozRenderMaterial(static_cast<const char*>(nullptr)));
        if (m_material == nullptr) return ENT_IO_FAILED;
        result = m_material->Read(file, kind);
        if (version > 3) {
            char name[256] = "";
            FILEIO_read_nstring(file, kind, name, sizeof name);
            SetPartName(name);
        }
    }
    // Version 5 alone carries this byte, behind the material and the part name.
    if (version == 5) legacy = flagOf(FILEIO_read_char(file, kind));
    // One check at the end covers the reads above it, and a short file outweighs the result the
    // material gave.
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    return result;
}

short qozRenderProps::ReadOther(FileStream file, char kind)
{
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        ENT_ReadError("Render properties: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    const short result = Read(file, kind);
    // Puts the stream behind a record of unknown version, so that whatever follows is read from
    // its own start.
    if (result == ENT_IO_SKIPPED) block.SkipToEnd(file);
    return result;
}

void qozRenderProps::Undo(UndoActionType action, UndoFlagType flag)
{
    recordUndo(this, action, flag, _RenPropsUndoMiscCB);
}

short qozRenderProps::_RenPropsUndoMiscCB(EntData* entity, long* data, long size)
{
    return restore<qozRenderProps>(entity, data, size, ENT_RENDER_PROPS);
}

// The matrix is not used, and null comes back when there is no memory for the new object.
EntData* qozRenderProps::Copy(const Matrix4&) { return new (std::nothrow) qozRenderProps(*this); }

char* qozRenderProps::GetSubName(char* buffer, short length, short withId)
{
    // Serves callers that pass no buffer. The text lasts until the next such call, as all entities
    // share this one array.
    static char own[512];
    std::string text = ISTR_Text(kKindName);
    if (withId != 0) {
        if (m_material != nullptr) {
            char full[256] = "";
            m_material->FullName(full, sizeof full);
            text += "_";
            text += full;
        } else {
            // An entity without a material and with id 12 gets the kind name followed by _12.
            text += "_" + std::to_string(long(m_flags.id));
        }
    }
    if (buffer != nullptr && length > 0) {
        copyCut(buffer, length, text);
        return buffer;
    }
    copyCut(own, short(sizeof own), text);
    return own;
}

// --- qozModelRenderProps ----------------------------------------------------------

qozModelRenderProps::qozModelRenderProps()
{
    // The base constructor has already set type 34, subtype 0 and the owner kind. The first two
    // are replaced here, the owner kind stays.
    m_flags.type = ENT_MODEL_RENDER_PROPS;
    m_flags.subType = 1;
}

// Starts from the default base, since the assignment in the body brings over the base members
// together with the model ones.
qozModelRenderProps::qozModelRenderProps(const qozModelRenderProps& other) : qozRenderProps()
{
    m_flags.type = ENT_MODEL_RENDER_PROPS;
    m_flags.subType = 1;
    *this = other;
}

qozModelRenderProps& qozModelRenderProps::operator=(const qozModelRenderProps& other)
{
    if (this == &other) return *this;
    qozRenderProps::operator=(other);
    // The sun shader and the default-background flag are not copied: a copy starts with neither,
    // and an undo swap leaves the live ones in place.
    assignOwned(m_foreground, other.m_foreground);
    assignOwned(m_background, other.m_background);
    assignOwned(m_envMap, other.m_envMap);
    assignOwned(m_envRefl, other.m_envRefl);
    assignOwned(m_sun, other.m_sun);
    assignOwned(m_wireframe, other.m_wireframe);
    return *this;
}

qozModelRenderProps::~qozModelRenderProps() = default;

qozShaderBGround* qozModelRenderProps::GetBackground(short create)
{
    if (create != 0) m_defaultBackground = 1;
    if (m_background != nullptr || create == 0) return m_background.get();
    // The first choice that applies wins: an enabled image with a name, then the gradient, then
    // the plain colour. Without preferences the plain colour is white, 255 in each channel.
    const qozColorPrefsGroup* colours = prefs != nullptr ? prefs->colorGroup : nullptr;
    if (colours != nullptr && colours->GetEnableBgImage() != 0 && !colours->GetBgImageName().empty()) {
        auto shader = std::make_unique<qozShaderBGround>("scaled image");
        qozFolder folder(kBackgroundFolder, "", "", 1, 31);
        std::string full;
        // A name the folder cannot resolve gives the shader an empty path; the choice does not
        // fall back to the gradient or the plain colour.
        if (!folder.GetFullName(colours->GetBgImageName(), full)) full.clear();
        shader->SetArg("file name", full.c_str());
        m_background = std::move(shader);
    } else if (colours != nullptr && colours->IsGradientEnabled() != 0) {
        RGB8 top, bottom;
        colours->GetBackground(top, bottom);
        auto shader = std::make_unique<qozShaderBGround>("graduated");
        shader->SetArg("top colour", top);
        shader->SetArg("bottom colour", bottom);
        m_background = std::move(shader);
    } else {
        const RGB8 colour = colours != nullptr ? colours->GetBackground() : RGB8{255, 255, 255};
        auto shader = std::make_unique<qozShaderBGround>("plain");
        shader->SetArg("colour", colour);
        m_background = std::move(shader);
    }
    return m_background.get();
}

qozShaderFGround* qozModelRenderProps::GetForeground(short create)
{
    if (m_foreground == nullptr && create != 0) m_foreground = std::make_unique<qozShaderFGround>("none");
    return m_foreground.get();
}

qozLwEnvMap* qozModelRenderProps::GetLwEnvMap()
{
    // Made on first request, as are the three members below, so asking for one creates it, and
    // WriteOther then stores it. Use the const accessors to test for presence without creating
    // anything.
    if (m_envMap == nullptr) m_envMap = std::make_unique<qozLwEnvMap>();
    return m_envMap.get();
}

qozShaderRefl* qozModelRenderProps::GetLwEnvMapRefl()
{
    if (m_envRefl == nullptr) m_envRefl = std::make_unique<qozShaderRefl>("environment");
    return m_envRefl.get();
}

SunLightRenderProperties* qozModelRenderProps::GetSunLightRenderProperties()
{
    if (m_sun == nullptr) m_sun = std::make_unique<SunLightRenderProperties>();
    return m_sun.get();
}

WireframeGeometryRenderProperties* qozModelRenderProps::GetWireframeGeometryRenderProperties()
{
    if (m_wireframe == nullptr) m_wireframe = std::make_unique<WireframeGeometryRenderProperties>();
    return m_wireframe.get();
}

// As with the setters that follow, a pointer obtained earlier from the matching getter is no
// longer valid after the call.
void qozModelRenderProps::SetForeground(qozShaderFGround* shader) { m_foreground.reset(shader); }
void qozModelRenderProps::SetBackground(qozShaderBGround* shader) { m_background.reset(shader); }
void qozModelRenderProps::SetLwEnvMap(qozLwEnvMap* map) { m_envMap.reset(map); }
void qozModelRenderProps::SetLwEnvMapRefl(qozShaderRefl* shader) { m_envRefl.reset(shader); }
void qozModelRenderProps::SetSunLightRenderProperties(SunLightRenderProperties* sun) { m_sun.reset(sun); }

void qozModelRenderProps::SetWireframeGeometryRenderProperties(WireframeGeometryRenderProperties* wireframe)
{
    m_wireframe.reset(wireframe);
}

// The library counts references: a light list that holds the sun keeps it
// when the wrapper goes.
void qozModelRenderProps::SetSunShader(qozShaderLight* sun) { m_sunShader.reset(sun); }

short qozModelRenderProps::SetToneShader(qozShaderTone* tone)
{
    // Checked first, so that no list is created for a shader that has no engine object to append.
    if (tone == nullptr || tone->GetShPtr() == nullptr) return 0;
    // The list already in force is extended, and a new one is made only when there is none, so
    // repeated calls add up in one list.
    engine::ShaderList* list = engine::toneListGet();
    if (list == nullptr) list = engine::shaderListCreate();
    if (list == nullptr) return 0;
    engine::shaderListAppend(list, static_cast<engine::Shader*>(tone->GetShPtr()));
    engine::toneListSet(list);
    engine::controlSet(0x50008, engine::Value::ofBoolean(0));
    return 1;
}

short qozModelRenderProps::DestroyToneList()
{
    engine::ShaderList* list = engine::toneListGet();
    // An empty list is treated like a missing one and stays as it is. Past this point the result
    // is the engine's own status.
    if (list == nullptr || engine::shaderListCount(list) == 0) return 0;
    const engine::Status status = engine::shaderListDestroy(list);
    // The engine would otherwise keep the destroyed list as its current one.
    engine::toneListSet(nullptr);
    return short(status);
}

short qozModelRenderProps::WriteOther(FileStream file, char kind, short level)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const long position = FILEIO_GetDataPos(file, kind);
    const short result = Write(file, kind, level);
    // The model part goes into the same sized block as the base, and only behind a base that was
    // written in full. Level 8 gives version 1, which ends after the foreground; level 9 gives 3,
    // with the environment pair and then sunlight and wireframe.
    if (result == ENT_IO_DONE) {
        const short version = level <= 8 ? 1 : 3;
        FILEIO_write_short(file, kind, version);
        FILEIO_write_pointer(file, kind, m_background != nullptr ? 1u : 0u);
        if (m_background != nullptr) m_background->Write(file, kind);
        FILEIO_write_pointer(file, kind, m_foreground != nullptr ? 1u : 0u);
        if (m_foreground != nullptr) m_foreground->Write(file, kind);
        if (version > 1) {
            FILEIO_write_pointer(file, kind, m_envMap != nullptr ? 1u : 0u);
            if (m_envMap != nullptr) m_envMap->Write(file, kind);
            FILEIO_write_pointer(file, kind, m_envRefl != nullptr ? 1u : 0u);
            if (m_envRefl != nullptr) m_envRefl->Write(file, kind);
        }
        if (version > 2) {
            FILEIO_write_pointer(file, kind, m_sun != nullptr ? 1u : 0u);
            if (m_sun != nullptr) m_sun->Write(file, kind);
            FILEIO_write_pointer(file, kind, m_wireframe != nullptr ? 1u : 0u);
            if (m_wireframe != nullptr) m_wireframe->Write(file, kind);
        }
    }
    // Runs after a failed base as well, so that the record gets its size in either case.
    FILEIO_SetDataSize(file, kind, position);
    return result;
}

short qozModelRenderProps::ReadOther(FileStream file, char kind)
{
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        ENT_ReadError("Document render settings: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    const short base = Read(file, kind);
    // The model part can only be found behind a base that was understood. When the base is
    // skipped, the rest of the block goes with it.
    if (base != ENT_IO_DONE) {
        if (base == ENT_IO_SKIPPED) block.SkipToEnd(file);
        return base;
    }
    // Older files wrote the base record as a block of its own, the model part
    // in a second block.
    if (block.sized && block.size <= kOldBaseBlock) {
        // A block size of 18 still means the base alone, and another block is opened for the model
        // part. From 19 on the model part follows directly.
        ENT_SizedBlock second;
        if (!ENT_BeginSizedBlock(file, kind, second)) return ENT_IO_FAILED;
    }
    return readModel(file, kind);
}

short qozModelRenderProps::readModel(FileStream file, char kind)
{
    const short version = FILEIO_read_short(file, kind);
    // A mark read past the end of the file counts as absent; the check before the final return
    // turns that into a failure.
    auto present = [&]() { return FILEIO_read_pointer(file, kind) != 0 && !ENT_ReadFellShort(file, kind); };
    short result = ENT_IO_DONE;
    // The order is the one WriteOther uses. A member that exists already is read into, not
    // replaced. After a failed member nothing more is read, since the stream position can no
    // longer be relied on.
    if (present()) {
        if (m_background == nullptr) m_background = std::make_unique<qozShaderBGround>();
        if (m_background->Read(file, kind) == 0) result = ENT_IO_FAILED;
    }
    if (result == ENT_IO_DONE && present()) {
        if (m_foreground == nullptr) m_foreground = std::make_unique<qozShaderFGround>();
        if (m_foreground->Read(file, kind) == 0) result = ENT_IO_FAILED;
    }
    // Version 2 has this pair but not the sunlight and wireframe pair; it is read here although
    // WriteOther writes only 1 or 3.
    if (version > 1 && result == ENT_IO_DONE) {
        if (present()) {
            if (m_envMap == nullptr) m_envMap = std::make_unique<qozLwEnvMap>();
            if (m_envMap->Read(file, kind) == 0) result = ENT_IO_FAILED;
        }
        if (result == ENT_IO_DONE && present()) {
            if (m_envRefl == nullptr) m_envRefl = std::make_unique<qozShaderRefl>();
            if (m_envRefl->Read(file, kind) == 0) result = ENT_IO_FAILED;
        }
    }
    if (version > 2 && result == ENT_IO_DONE) {
        if (present()) {
            if (m_sun == nullptr) m_sun = std::make_unique<SunLightRenderProperties>();
            if (m_sun->Read(file, kind) == 0) result = ENT_IO_FAILED;
        }
        if (result == ENT_IO_DONE && present()) {
            if (m_wireframe == nullptr) m_wireframe = std::make_unique<WireframeGeometryRenderProperties>();
            if (m_wireframe->Read(file, kind) == 0) result = ENT_IO_FAILED;
        }
    }
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    return result;
}

void qozModelRenderProps::Undo(UndoActionType action, UndoFlagType flag)
{
    recordUndo(this, action, flag, _ModelRenPropsUndoMiscCB);
}

short qozModelRenderProps::_ModelRenPropsUndoMiscCB(EntData* entity, long* data, long size)
{
    return restore<qozModelRenderProps>(entity, data, size, ENT_MODEL_RENDER_PROPS);
}

EntData* qozModelRenderProps::Copy(const Matrix4&) { return new (std::nothrow) qozModelRenderProps(*this); }

void RENDERPROPS_InstallKinds()
{
    // Each factory gives a default object for ReadOther to fill, or null when there is no memory.
    ENT_RegisterKind(ENT_RENDER_PROPS, []() -> EntData* { return new (std::nothrow) qozRenderProps(); });
    ENT_RegisterKind(ENT_MODEL_RENDER_PROPS, []() -> EntData* { return new (std::nothrow) qozModelRenderProps(); });
}

// --- Finding them -----------------------------------------------------------------

qozRenderProps* RENU_GetEntRenderProps(const EntData* ent)
{
    if (ent == nullptr) return nullptr;
    // Links are numbered from 1, and the first number without a link ends the search. The cast
    // passes over null children and other classes, but accepts qozModelRenderProps as a derived
    // class.
    for (long n = 1;; ++n) {
        EntData* child = nullptr;
        if (LINK_GetCLink(ent->Links(), LINK_RENDER_PROPS, n, &child) == 0) return nullptr;
        if (auto* props = dynamic_cast<qozRenderProps*>(child)) return props;
    }
}

qozRenderProps* RENU_GetEntMainRenderProps(const EntData* ent)
{
    if (ent == nullptr) return nullptr;
    // The types tell the class: no cast to ask, as a scene fill asks this of
    // every entity.
    auto mainOf = [](EntData* e) -> qozRenderProps* {
        // Type 35 fails this test, so the document render settings are not returned here.
        if (e == nullptr || e->m_flags.type != ENT_RENDER_PROPS) return nullptr;
        auto* props = static_cast<qozRenderProps*>(e);
        const qozRenderMaterial* m = props->GetMaterial();
        return m != nullptr && m->MainMaterial() != 0 ? props : nullptr;
    };
    // Render properties asked about themselves answer with themselves, or with null when their
    // material is not a main one. No link is followed for them.
    if (ent->m_flags.type == ENT_RENDER_PROPS) return mainOf(const_cast<EntData*>(ent));
    // The entity's own live properties first, then its feature parents';
    // the guard keeps a damaged chain that loops from turning for ever.
    for (int depth = 0; ent != nullptr && depth < 10000; ++depth) {
        // One pass over the chain: asking for the n-th child link each time
        // walked it from its head again for every render properties child.
        for (const SmartStruct* r = ent->Links(); r != nullptr; r = r->next) {
            if (r->direction != LINK_DIR_CHILD || r->kind != LINK_RENDER_PROPS) continue;
            EntData* child = r->partner;
            // Deleted properties can still hang in the chain and must not hide live ones further
            // along.
            if (child == nullptr || child->m_flags.deleted != 0) continue;
            if (qozRenderProps* props = mainOf(child)) return props;
        }
        EntData* parent = nullptr;
        // When no main properties are linked to this entity, the question passes to its parent;
        // the search ends with null where there is no further parent.
        if (LINK_GetFeatureParent(ent, 1, &parent) == 0) return nullptr;
        ent = parent;
    }
    return nullptr;
}
