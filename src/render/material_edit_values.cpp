// The five simple values of a material (reflectivity, transparency,
// roughness, texture scale, texture file): each is carried by one argument
// of one role shader, named by its edit record or else a standard argument
// of a standard shader of its role.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "render/render_material.h"

namespace {

// Reads and writes five material values through whichever shader carries them. A get or set takes
// a row of kValues and the edit record with the same index; the record's class and argument are
// tried first, then the row's standard ones. The numeric getters and setters meet in getNumeric
// and setNumeric, and number and text sets both end in setOnTarget, which installs the shader
// again. A disabled record makes the value getters return 0, while the setters do not look at that
// flag. The label getters prefer the record's own text to the string table.
constexpr short kTexturesFolder = 12;
constexpr const char* kDefaultTexture = "MasonryCobble.tga";

// A fallback read: one argument, or the mean of two.
struct Fallback {
    const char* first;
    const char* second;
};

// A row is found by the same EDIT_ index as the material's edit record, so the rows of kValues
// must keep the order of those constants.
struct ValueRow {
    unsigned int role;
    // Tried from left to right until one can be read; an entry without a first name counts as a
    // failed read and is passed over.
    Fallback reads[3];
    // The type of shader asked for when the record's own argument cannot be written.
    const char* setterType;
    // The value reported, with success, when no shader fills the role: a scale of 1 and 0 for the
    // others.
    double before;
    unsigned label;
};

// By edit record. Transparency's "colour" is read and written as a grey.
const ValueRow kValues[EDIT_Count] = {
    {SHADER_Reflectance, {{"mirror factor", nullptr}, {}, {}}, "mirror", 0.0, 2427},
    {SHADER_Transparency, {{"colour", nullptr}, {}, {}}, "plain", 0.0, 2428},
    {SHADER_Displacement, {{"amplitude", nullptr}, {"casting amplitude", "dented amplitude"}, {}}, "rough", 0.0, 2429},
    {SHADER_TextureSpace,
     {{"scale", nullptr}, {"scale around axis", "scale along axis"}, {"latitude scale", "longitude scale"}},
     "auto axis",
     1.0,
     873},
    {SHADER_Color, {{"file name", nullptr}, {}, {}}, "wrapped image", 0.0, 2430},
};

// Not-a-number fails both comparisons and comes back unchanged.
double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// A pair counts only when both arguments can be read: 2 around the axis and 4 along it give a
// scale of 3, but one of them missing is a failure. On failure the value is left untouched.
bool readFallback(const qozShader& shader, const Fallback& f, double& value)
{
    if (f.first == nullptr) return false;
    double a = 0.0;
    if (shader.GetArg(f.first, a) == 0) return false;
    if (f.second == nullptr) {
        value = a;
        return true;
    }
    double b = 0.0;
    if (shader.GetArg(f.second, b) == 0) return false;
    value = (a + b) * 0.5;
    return true;
}

// The text is copied into the string before the id is released, so the result does not depend on
// the table's storage. Without a string table it is empty.
std::string stringsText(unsigned id)
{
    if (SS == nullptr) return {};
    std::string text = SS->Str(id);
    SS->Release(id);
    return text;
}

} // namespace

// Returns 1 when there is a value to show and 0 when there is none. A disabled record leaves the
// output untouched, but past that test the output already holds the row's starting value, even
// when 0 is returned.
short qozRenderMaterial::getNumeric(int which, double& value) const
{
    const _EditData& record = m_edit[which];
    const ValueRow& row = kValues[which];
    if (!record.enabled) return 0;
    // The record's class counts only together with an argument name and when it is a valid role;
    // otherwise the standard role is looked at.
    const unsigned int id =
        record.argName[0] != '\0' && _IsValidMatShaderClassId(static_cast<unsigned int>(record.classId))
            ? static_cast<unsigned int>(record.classId)
            : row.role;
    const qozShader* shader = GetShader(id);
    value = row.before;
    if (shader == nullptr) return 1;
    const bool transparency = which == EDIT_Transparency;
    const bool labelled = record.label[0] != '\0';
    double read = 0.0;
    if (record.argName[0] != '\0' && shader->GetArg(record.argName, read) != 0) {
        // Shaders hold how much light passes as a grey, and the value shown is its complement: an
        // argument of 0.25 reads as 0.75. With a label the number is passed on as it stands,
        // matching setNumeric.
        value = transparency && !labelled ? 1.0 - read : read;
        return 1;
    }
    if (transparency) {
        // A labelled record carries its own meaning: without its argument
        // there is nothing to report.
        if (labelled) return 0;
        RGBFloat grey{};
        if (shader->GetArg("colour", grey) == 0) return 0;
        // The three channels are averaged, so a tinted colour still gives one number: 0.2, 0.3 and
        // 0.4 have the mean 0.3 and read as 0.7.
        value = 1.0 - (grey.red + grey.green + grey.blue) / 3.0;
        return 1;
    }
    for (const Fallback& f : row.reads)
        if (readFallback(*shader, f, read)) {
            value = read;
            return 1;
        }
    return 0;
}

// Text is written when textValue is not null, otherwise the number. The record's argument is tried
// first; if there is none, or the shader refuses it, the row's standard shader and argument take
// over. A numeric call must pass null text, and the texture call must not, since the last case
// below hands the text on.
short qozRenderMaterial::setOnTarget(int which, const char* textValue, double value)
{
    _EditData& record = m_edit[which];
    const ValueRow& row = kValues[which];
    auto setValue = [&](qozShader& s, const char* argument) -> short {
        return textValue != nullptr ? s.SetArg(argument, textValue) : s.SetArg(argument, value);
    };
    short created = 0;
    qozShader* target = nullptr;
    if (record.shaderType[0] != '\0')
        target = GetShader(static_cast<unsigned int>(record.classId), record.shaderType, created);
    else
        target = GetShader(static_cast<unsigned int>(record.classId));
    bool done = false;
    if (record.argName[0] != '\0') {
        // With no shader in the record's class, the named argument is still tried on whatever
        // fills the standard role.
        if (target == nullptr) target = GetShader(row.role);
        if (target != nullptr) done = setValue(*target, record.argName) != 0;
    }
    if (!done) {
        // The record is pointed at the standard argument as well, so that the next read or write
        // of reflectivity goes straight to the mirror factor.
        if (which == EDIT_Reflectivity) {
            std::strcpy(record.shaderType, "mirror");
            record.classId = SHADER_Reflectance;
            std::strcpy(record.argName, "mirror factor");
        }
        target = GetShader(row.role, row.setterType, created);
        if (target == nullptr) return 0;
        switch (which) {
        case EDIT_Reflectivity:
            // These three are set to 1 on every pass through this branch, whether or not the
            // mirror shader was there before.
            target->SetArg("ambient factor", 1.0);
            target->SetArg("diffuse factor", 1.0);
            target->SetArg("specular factor", 1.0);
            target->SetArg("mirror factor", value);
            break;
        case EDIT_Transparency: target->SetArg("colour", RGBFloat{value, value, value}); break;
        case EDIT_Roughness: target->SetArg("amplitude", value); break;
        case EDIT_Scale: target->SetArg("scale", value); break;
        default: target->SetArg("file name", textValue); break;
        }
    }
    // The shader stays in the role it was found in or made for.
    return SetShader(target);
}

short qozRenderMaterial::setNumeric(int which, double value)
{
    // The complement of what getNumeric shows: 0.3 is stored as 0.7, and 1.4 is first cut to 1 and
    // stored as 0. A labelled record gets the number uncut and unturned.
    if (which == EDIT_Transparency && m_edit[which].label[0] == '\0') value = 1.0 - clamp01(value);
    return setOnTarget(which, nullptr, value);
}

short qozRenderMaterial::GetReflectivity(double& value) const { return getNumeric(EDIT_Reflectivity, value); }
short qozRenderMaterial::GetTransparency(double& value) const { return getNumeric(EDIT_Transparency, value); }
short qozRenderMaterial::GetRoughness(double& value) const { return getNumeric(EDIT_Roughness, value); }
short qozRenderMaterial::GetScale(double& value) const { return getNumeric(EDIT_Scale, value); }
short qozRenderMaterial::SetReflectivity(double value) { return setNumeric(EDIT_Reflectivity, value); }
short qozRenderMaterial::SetTransparency(double value) { return setNumeric(EDIT_Transparency, value); }
short qozRenderMaterial::SetRoughness(double value) { return setNumeric(EDIT_Roughness, value); }
short qozRenderMaterial::SetScale(double value) { return setNumeric(EDIT_Scale, value); }

short qozRenderMaterial::SetTextureFile(const char* name)
{
    if (name == nullptr) name = kDefaultTexture;
    std::string full = name;
    // A name with a slash is taken as a path and stored as given; a bare name is looked up in the
    // textures folder and replaced by the full path when found.
    if (std::strchr(name, '/') == nullptr) {
        qozFolder folder(kTexturesFolder, "", "", 1, 31);
        std::string found;
        if (folder.GetFullName(name, found) && !found.empty()) {
            full = found;
        } else {
            // The user's texture is kept by name: it may come to the folder.
            const std::string text = std::string("Texture not in the textures folder: ") + name;
            MSGLOG_AddWarningMsg(text.c_str(), RENMAT_LogContext, -1);
        }
    }
    return setOnTarget(EDIT_TextureFile, full.c_str(), 0.0);
}

// A disabled record, a null buffer or a zero size returns 0 with the buffer untouched; later exits
// leave it terminated. A role without a shader is a success with an empty name.
short qozRenderMaterial::GetTextureFile(char* buffer, unsigned int size) const
{
    const _EditData& record = m_edit[EDIT_TextureFile];
    if (!record.enabled || buffer == nullptr || size == 0) return 0;
    const unsigned int id =
        record.argName[0] != '\0' && _IsValidMatShaderClassId(static_cast<unsigned int>(record.classId))
            ? static_cast<unsigned int>(record.classId)
            : static_cast<unsigned int>(SHADER_Color);
    const qozShader* shader = GetShader(id);
    buffer[0] = '\0';
    if (shader == nullptr) return 1;
    // The argument holds a path: read it whole, then hand out its last part,
    // so that a long folder does not cut the name.
    char full[1024] = {};
    short result = 0;
    if (record.argName[0] != '\0') result = shader->GetArg(record.argName, full, sizeof full);
    // The standard argument is tried even when the record names another one that could not be
    // read.
    if (result == 0) result = shader->GetArg("file name", full, sizeof full);
    if (result == 0) full[0] = '\0';
    const char* slash = std::strrchr(full, '/');
    // A path "a/b/brick.tga" gives "brick.tga"; a buffer of 6 bytes would get "brick" and its
    // terminator.
    std::snprintf(buffer, size, "%s", slash != nullptr ? slash + 1 : full);
    return result;
}

// The string ids in these label getters repeat the last column of kValues, so a changed id has to
// be changed in both places.
std::string qozRenderMaterial::GetReflLabel() const
{
    return m_edit[EDIT_Reflectivity].label[0] != '\0' ? m_edit[EDIT_Reflectivity].label : stringsText(2427);
}
std::string qozRenderMaterial::GetTransLabel() const
{
    return m_edit[EDIT_Transparency].label[0] != '\0' ? m_edit[EDIT_Transparency].label : stringsText(2428);
}
std::string qozRenderMaterial::GetRoughLabel() const
{
    return m_edit[EDIT_Roughness].label[0] != '\0' ? m_edit[EDIT_Roughness].label : stringsText(2429);
}
std::string qozRenderMaterial::GetScaleLabel() const
{
    return m_edit[EDIT_Scale].label[0] != '\0' ? m_edit[EDIT_Scale].label : stringsText(873);
}
std::string qozRenderMaterial::GetTextureLabel() const
{
    return m_edit[EDIT_TextureFile].label[0] != '\0' ? m_edit[EDIT_TextureFile].label : stringsText(2430);
}
