// Material spec files (".kxm"): the material's role shaders, its preview
// scene and its edit records as an ini file, the material library entry
// that gives entities a material, and the materials database.
#include "render/material_spec.h"

#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "document/undo.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"

namespace {

// Moves a material between its spec file and its role shaders, and gives entities a material from
// the library. Reading lets the base class load first, then creates, loads and installs a shader
// for each role, and finally fills the edit records. Writing goes the same way round: the base
// class writes first, then the shaders, the preview settings, the shaders again under preview
// names and the edit records are put in one ini object, which is written at the end. Failures in a
// role are logged or remembered without stopping the other roles. The section names and edit
// indices are shared by both directions and must agree.
void logRole(const char* format, const char* role, const char* fullName)
{
    char head[64];
    std::snprintf(head, sizeof head, format, role);
    char text[256];
    std::snprintf(text, sizeof text, head, fullName);
    MSGLOG_AddErrorMsg(text, RENMAT_LogContext, -1);
}

// The buffer is filled with zeros and then cut at the first one, so the result has no padding, and
// a read that writes nothing gives an empty string.
std::string text(IniFile& ini, const char* section, const char* key, const char* fallback, size_t size)
{
    std::string buffer(size, '\0');
    ini.GetStr(section, key, fallback, buffer.data(), static_cast<int>(size));
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// Blanks at the end are kept. A string of nothing but blanks becomes empty, which the edit record
// reader treats like a missing key.
std::string stripLeading(std::string s)
{
    const size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// The size must be at least 1, since size - 1 would wrap at zero. Ten characters cut to a size of
// 8 leave seven and the terminator.
void copyCut(char* to, size_t size, const std::string& from)
{
    const size_t n = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// The roles in the order the spec file is read, with their message names.
struct RoleRow {
    unsigned int id;
    const char* section;
    const char* label;
    // The name of the install call, used in the log message only.
    const char* setter;
    // Used when the section has no type. An empty one leaves the role as it is; "plain" gives the
    // colour role a shader even if the file does not mention it.
    const char* defaultType;
};
constexpr RoleRow kReadOrder[] = {
    {SHADER_Reflectance, "Reflectance", "Refl", "SetShaderRefl", ""},
    {SHADER_Transparency, "Transparency", "Trans", "SetShaderTrans", ""},
    {SHADER_Displacement, "Displacement", "Displ", "SetShaderDispl", ""},
    {SHADER_Color, "Color", "Color", "SetShaderColor", "plain"},
    {SHADER_TextureSpace, "TextureSpace", "TxSpace", "SetShaderTxSpace", ""},
};

// Indexed by the EDIT_ constants: entry i is read into and written from EditRecord(i), so a
// changed order would swap the records.
constexpr const char* kEditSections[EDIT_Count] = {"EditReflectivity", "EditTransparency", "EditRoughness",
                                                   "EditScale", "EditTextureFile"};

// The roles in the order the spec file is written, and their preview
// sections.
constexpr unsigned int kWriteOrder[] = {SHADER_Reflectance, SHADER_Color, SHADER_Transparency, SHADER_Displacement,
                                        SHADER_TextureSpace};
// The default stands for the texture space role, the one id of kWriteOrder without a case of its
// own; a role added there needs a case here, or it would share that section.
const char* previewSection(unsigned int id)
{
    switch (id) {
    case SHADER_Reflectance: return "PreviewReflectance";
    case SHADER_Color: return "PreviewColor";
    case SHADER_Transparency: return "PreviewTransparency";
    case SHADER_Displacement: return "PreviewDisplacement";
    default: return "PreviewTextureSpace";
    }
}

// Makes, loads and installs one role's shader; 1 when installed.
template <class S>
short readRole(qozRenderMaterial& material, IniFile& ini, const RoleRow& row,
               short (qozRenderMaterial::*install)(S*, S**))
{
    // A role without a type is not an error: it returns 0 with nothing logged and the material's
    // present shader stays.
    const std::string type = text(ini, row.section, "Type", row.defaultType, 64);
    if (type.empty()) return 0;
    auto shader = std::make_unique<S>();
    const char* name = material.FullName();
    if (shader->Create(type.c_str()) == 0) {
        // The doubled percent sign survives the first formatting pass: with "Refl" the head
        // becomes "Refl.Create (%s) failed", and the second pass puts in the material's name.
        logRole("%s.Create (%%s) failed", row.label, name);
        return 0;
    }
    if (shader->LoadShaderArgsIni(ini, row.section) == 0) {
        logRole("%s.LoadShaderArgsIni (%%s) failed", row.label, name);
        return 0;
    }
    // The material owns the shader only after a successful install. On refusal the unique_ptr
    // deletes it, so an install function must not keep a shader it turns down.
    if ((material.*install)(shader.get(), nullptr) == 0) {
        logRole("%s (%%s) failed", row.setter, name);
        return 0;
    }
    (void)shader.release();
    return 1;
}

// The colour role is installed without refreshing the entity colour.
short installColour(qozRenderMaterial& material, qozShaderColor* shader, qozShaderColor**)
{
    return material.SetShaderColor(shader, nullptr, 0);
}

short storeRole(const qozRenderMaterial& material, IniFile& ini, unsigned int id, const char* section)
{
    const qozShader* shader = material.GetShader(id);
    // An empty role has nothing to lose, so it counts as stored and does not make the whole write
    // fail.
    if (shader == nullptr) return 1;
    switch (id) {
    // The casts are unchecked and rely on the material holding in each role a shader of that
    // role's class.
    case SHADER_Color: return static_cast<const qozShaderColor*>(shader)->StoreShaderArgsIni(ini, section);
    case SHADER_Reflectance: return static_cast<const qozShaderRefl*>(shader)->StoreShaderArgsIni(ini, section);
    case SHADER_Transparency: return static_cast<const qozShaderTrans*>(shader)->StoreShaderArgsIni(ini, section);
    case SHADER_Displacement: return static_cast<const qozShaderDispl*>(shader)->StoreShaderArgsIni(ini, section);
    default: return static_cast<const qozShaderTxSpace*>(shader)->StoreShaderArgsIni(ini, section);
    }
}

} // namespace

// --- The library entry ------------------------------------------------------------

qozMaterialSpec::qozMaterialSpec(const char* specFile)
    : qozRenderSpec(RENSPEC_MaterialsFolder, specFile, RENSPEC_MaterialSection)
{
}

// A solid is accepted whether selected or not, while other entities must be selected. Null,
// unselected and unrenderable entities return 0 with no material set.
short qozMaterialSpec::Apply(EntData* ent)
{
    if (ent == nullptr) return 0;
    EntData* target = ent;
    if (ent->m_flags.type == ENT_SOLID) {
        if (rtiMgr.HasAssoc()) {
            if (EntData* container = SOLIDU_GetHistoryContainer(ent, 1)) {
                // The material goes on the history container instead of the solid, and the
                // container takes over the solid's selected state first.
                container->m_flags.SetSelected(ent->m_flags.selected);
                target = container;
            }
        }
    } else if (ent->m_flags.selected == 0) {
        return 0;
    }
    // Tested on the final target, because a container can differ in subtype from the solid that
    // was passed in.
    if (IsRenderableEnt(target->m_flags.type, target->m_flags.subType) == 0) return 0;
    return RENU_SetEntMaterialForUndo(target, *this, nullptr);
}

int qozMaterialSpec::Apply(SelectClass* selection, qozRenderSpec* spec) { return qozRenderSpec::Apply(selection, spec); }

int qozMaterialSpec::Apply(SelectClass* selection, qozMaterialSpec* spec)
{
    // The cast picks the overload for the base type; without it this function would call itself
    // without end.
    return Apply(selection, static_cast<qozRenderSpec*>(spec));
}

short qozMaterialSpec::_InitPrevMaterial(qozRenderMaterial&) { return 0; }

// --- The material's spec file ------------------------------------------------------

short qozRenderMaterial::ReadSpecFile(const char* specFile)
{
    if (specFile == nullptr) return 0;
    // If the base class cannot read the file, the method ends before any shader or edit record is
    // touched here.
    if (qozRenderSpec::ReadSpecFile(specFile) == 0) return 0;
    IniFile ini(specFile, false);
    short installed = 0;
    for (const RoleRow& row : kReadOrder) {
        short got = 0;
        switch (row.id) {
        case SHADER_Reflectance: got = readRole<qozShaderRefl>(*this, ini, row, &qozRenderMaterial::SetShaderRefl); break;
        case SHADER_Transparency:
            got = readRole<qozShaderTrans>(*this, ini, row, &qozRenderMaterial::SetShaderTrans);
            break;
        case SHADER_Displacement:
            got = readRole<qozShaderDispl>(*this, ini, row, &qozRenderMaterial::SetShaderDispl);
            break;
        // The same steps as readRole, written out because readRole takes a member pointer and the
        // colour goes in through the free function installColour.
        case SHADER_Color: {
            const std::string type = text(ini, row.section, "Type", row.defaultType, 64);
            if (type.empty()) break;
            auto shader = std::make_unique<qozShaderColor>();
            if (shader->Create(type.c_str()) == 0) {
                logRole("%s.Create (%%s) failed", row.label, FullName());
            } else if (shader->LoadShaderArgsIni(ini, row.section) == 0) {
                logRole("%s.LoadShaderArgsIni (%%s) failed", row.label, FullName());
            } else if (installColour(*this, shader.get(), nullptr) == 0) {
                logRole("%s (%%s) failed", row.setter, FullName());
            } else {
                (void)shader.release();
                got = 1;
            }
            break;
        }
        default:
            // The result is not kept: a file that yields just a texture space shader still makes
            // the read return 0.
            readRole<qozShaderTxSpace>(*this, ini, row, &qozRenderMaterial::SetShaderTxSpace);
            break;
        }
        installed = static_cast<short>(installed | got);
    }
    // Done whether or not a shader was installed, so the edit records come from this file even
    // when the method returns 0.
    for (int i = 0; i < EDIT_Count; ++i) _ReadQRSEditArgData(ini, kEditSections[i], EditRecord(i));
    return installed;
}

// Returns 1 when the record names an argument and 0 when it is disabled or names none;
// ReadSpecFile does not use the result. The record is cleared first so that nothing of an earlier
// file remains.
short qozRenderMaterial::_ReadQRSEditArgData(IniFile& ini, const char* section, _EditData& record)
{
    record.Clear();
    // A missing section or key means enabled. Such a record has no argument name, and the value is
    // then found through the standard role and arguments.
    record.enabled = ini.GetBool(section, "Enable", true) ? 1 : 0;
    if (!record.enabled) return 0;
    copyCut(record.argName, sizeof record.argName, stripLeading(text(ini, section, "ArgName", "", 64)));
    // Read before the test for an argument name, so a section holding just a label still changes
    // the caption.
    copyCut(record.label, sizeof record.label, text(ini, section, "Label", "", 32));
    if (record.argName[0] == '\0') return 0;
    const std::string className = stripLeading(text(ini, section, "ArgShClass", "", 64));
    if (!className.empty()) {
        copyCut(record.shaderType, sizeof record.shaderType, text(ini, section, "ArgShType", "", 32));
        const unsigned int id = qozShader::GetClassNameId(className.c_str());
        // A class name that is no material role clears the argument and label read above as well,
        // not just the class.
        if (_IsValidMatShaderClassId(id))
            record.classId = static_cast<int32_t>(id);
        else
            record.Clear();
    }
    return 1;
}

// The section is emptied first, since keys of an earlier record would otherwise be read back with
// the new ones. "Enable" is written for a disabled record only, because the reader takes its
// absence as true.
short qozRenderMaterial::_WriteQRSEditArgData(IniFile& ini, const char* section, const _EditData& record)
{
    ini.PurgeSection(section);
    if (!record.enabled) {
        ini.PutBool(section, "Enable", false);
        return 1;
    }
    // The section stays empty, which reads back as an enabled record without an argument.
    if (record.argName[0] == '\0') return 1;
    ini.PutStr(section, "ArgName", record.argName);
    if (_IsValidMatShaderClassId(static_cast<unsigned int>(record.classId))) {
        char name[32];
        qozShader::GetClassIdName(static_cast<unsigned int>(record.classId), name, sizeof name);
        ini.PutStr(section, "ArgShClass", name);
        ini.PutStr(section, "ArgShType", record.shaderType);
        ini.PutStr(section, "Label", record.label);
    }
    return 1;
}

// A return of 0 does not mean the file is unchanged: the base class may have written it already,
// and a shader that could not be stored does not keep the rest from being written.
short qozRenderMaterial::WriteSpecFile(const char* specFile, const char* category, const char* name)
{
    // Null and an empty string both mean the material's present path.
    const char* target = specFile != nullptr && specFile[0] != '\0' ? specFile : GetPath();
    const short result = qozRenderSpec::WriteSpecFile(target, category, name);
    if (result == 0) return 0;
    // The file is opened through GetPath() and not through target, so this relies on the base
    // class having set the path during its write.
    IniFile ini(GetPath(), true);
    // A shader that cannot be stored would be lost from the library: the
    // write then reports failure.
    short stored = 1;
    for (unsigned int id : kWriteOrder) {
        char section[32];
        qozShader::GetClassIdName(id, section, sizeof section);
        // The loop goes on after a failure, so one bad shader does not cost the file the remaining
        // roles.
        if (storeRole(*this, ini, id, section) == 0) stored = 0;
    }
    // Earlier preview settings are dropped and made anew from the category, so changes made to
    // them by hand do not reach the file.
    m_preview.ResetAll();
    GenDefaultPrevSettings(m_preview, Category());
    for (int i = 0; i < m_preview.Count(); ++i) {
        std::string section, key, value;
        m_preview.GetParameter(i, section, key, value);
        ini.PutStr(section.c_str(), key.c_str(), value.c_str());
    }
    // The same shaders as above, stored a second time under the names the preview scene uses.
    for (unsigned int id : kWriteOrder)
        if (storeRole(*this, ini, id, previewSection(id)) == 0) stored = 0;
    for (int i = 0; i < EDIT_Count; ++i) _WriteQRSEditArgData(ini, kEditSections[i], EditRecord(i));
    std::string error;
    if (!ini.Write(&error)) {
        MSGLOG_AddErrorMsg(error.c_str(), RENMAT_LogContext, -1);
        return 0;
    }
    // The base class's result is passed on only if both rounds of storing succeeded for every
    // role.
    return stored != 0 ? result : 0;
}

// --- The materials database ----------------------------------------------------------

qozRenderMaterialDB::qozRenderMaterialDB(short load)
    : qozRenderSpecDB(RENSPEC_MaterialsFolder, "Materials", RENSPECDB_Objects | RENSPECDB_Faces, 0)
{
    loadIfAsked(load);
}

// Emptied here while the object is still a material database; in the base destructor virtual calls
// would no longer reach this class.
qozRenderMaterialDB::~qozRenderMaterialDB() { ResetDB(); }

// Makes the entries of this database material specs, so that applying one runs the Apply above.
// The caller takes over the new object.
qozRenderSpec* qozRenderMaterialDB::AllocSpec(const char* path) { return new qozMaterialSpec(path); }
