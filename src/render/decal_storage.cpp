// Decal storage: the spec files of the decal library and the document
// record. Image names are stored bare and found again in the texture folder
// when read, so that neither form can name a file outside it.
#include <cmath>
#include <cstring>
#include <string>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/read_checks.h"
#include "render/decal.h"
#include "render/texture_check.h"

namespace {

// Carries a decal between memory and two stored forms: the keyed text of a library spec file, and
// the binary record of a document. Both directions work on the same state, m_data plus the crop,
// wrap, mask and logo shaders, and handle those four parts in that order. In the text form a
// missing entry usually takes a default, and a shader that fails to load gives way to a plainer
// mode for crop, mask and logo. The record has no keys, so Read must take its fields in exactly
// the order and under the same mode tests that Write used. After shaders are loaded, _Wire() is
// called before the decal is handed back.
constexpr const char* kSource = "photorender/qozrenderdecal";
constexpr short kTexturesFolder = 12;
constexpr short kNewestVersion = 2;

// The length leaves out the terminator: 63 gives a 64-byte buffer, and 64 is what GetStr is told.
// The string is then cut at the first zero byte, so that size() and empty() tell the truth for
// callers that test for a missing entry.
std::string text(IniFile& ini, const char* section, const char* entry, const char* fallback, int length)
{
    std::string buffer(size_t(length) + 1, '\0');
    ini.GetStr(section, entry, fallback, buffer.data(), length + 1);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// Zero, negative and tiny sizes become 1.0: 0.0001 turns into 1.0 while 0.0002 stays. A NaN
// compares false and passes through unchanged, so the caller still has to test for finite values.
double clampedSize(double v) { return v <= 0.0001 ? 1.0 : v; }

// An argument the crop shader does not have counts as 0.0, which is also the default when a spec
// file is read.
double fuzz(const qozShader& crop, const char* argument)
{
    double value = 0.0;
    return crop.GetArg(argument, value) != 0 ? value : 0.0;
}

// A texture name read from a file: its bare name, which the missing texture
// check looks for (asking the user once per document read).
std::string textureName(const char* read)
{
    // The bare name is returned whether or not the texture is found; an empty one skips the check,
    // as does a read that may not reach out.
    const std::string bare = TEXTURE_BareName(read);
    if (!bare.empty() && ENT_ReadMayReachOut()) CheckTextureFileExist(bare, kTexturesFolder);
    return bare;
}

// The sections of a spec file.
struct Sections {
    // These are the names of the sections, not their contents.
    std::string crop, wrap, mask, logo;
};

// The "Decal" section may point each part at a section of another name; without such an entry the
// usual name holds. The initialisers stand in the order of the fields of Sections, so a new field
// must be added at the same place in both.
Sections sectionsOf(IniFile& ini)
{
    return {text(ini, "Decal", "CropSection", "Crop", 63), text(ini, "Decal", "WrapSection", "Wrap", 63),
            text(ini, "Decal", "MaskSection", "Mask", 63), text(ini, "Decal", "LogoSection", "Logo", 63)};
}

} // namespace

// --- The spec file ----------------------------------------------------------------

short qozRenderDecal::ReadSpecFile(const char* path)
{
    // A null path fails before a settings handle is opened.
    if (path == nullptr) return 0;
    IniFile ini(path, false);
    // The first part that fails ends the read, so the parts before it have already been applied to
    // the decal when 0 comes back.
    if (_ReadCropSpec(ini) == 0 || _ReadWrapSpec(ini) == 0 || _ReadMaskSpec(ini) == 0 || _ReadLogoSpec(ini) == 0)
        return 0;
    m_data.lockNormal = ini.GetBool("Decal", "LockNormal", true) ? 1 : 0;
    // One default serves both sides, and a side the file does name is taken from the file: with
    // only Width present, Height still gets this value.
    const double size = _DefWdHt();
    SetWidth(ini.GetDFLOAT("Decal", "Width", size));
    SetHeight(ini.GetDFLOAT("Decal", "Height", size));
    SetRotation(ini.GetDFLOAT("Decal", "Rotation", 0.0));
    return 1;
}

short qozRenderDecal::_ReadCropSpec(IniFile& ini)
{
    const std::string section = sectionsOf(ini).crop;
    // A file without a CropMode entry is read as a tile crop.
    const unsigned short id = DECAL_CropModeStrToId(text(ini, "Decal", "CropMode", "Tile", 63).c_str());
    if (id == DECAL_CROP_SHADER) {
        const std::string type = text(ini, section.c_str(), "Type", "", 31);
        // All three steps must succeed. If the type is missing, is refused or its arguments do not
        // load, control drops to the tile crop at the end instead of failing.
        if (!type.empty() && SetCropAsShader(type.c_str()) != 0 && m_crop.LoadShaderArgsIni(ini, section.c_str()) != 0) {
            _Wire();
            return 1;
        }
    } else if (id != DECAL_CROP_TILE) {
        // A mode other than shader or tile is an error and gets no fallback.
        return 0;
    }
    // Reached for a tile crop and for a shader crop that could not be set up. Absent blends mean
    // 0.0, a hard edge.
    return SetCropAsTile(ini.GetDFLOAT(section.c_str(), "HEdgeBlend", 0.0),
                         ini.GetDFLOAT(section.c_str(), "VEdgeBlend", 0.0));
}

short qozRenderDecal::_ReadWrapSpec(IniFile& ini)
{
    const std::string section = sectionsOf(ini).wrap;
    // The name is kept beside its id because "Auto" is handled by its spelling in the last branch.
    const std::string name = text(ini, "Decal", "WrapMode", "Auto", 63);
    const unsigned short id = DECAL_WrapModeStrToId(name.c_str());
    short result = 0;
    if (id == DECAL_WRAP_SHADER) {
        const std::string type = text(ini, section.c_str(), "Type", "arbitrary plane", 31);
        if (SetWrapAsShader(type.c_str()) != 0) result = m_txSpace.LoadShaderArgsIni(ini, section.c_str());
        m_data.autoWrap = 0;
    } else if (id >= DECAL_WRAP_PLANAR && id <= DECAL_WRAP_NORMAL) {
        // The mode and radius are set before the arguments are loaded, so values in the file have
        // the last word over what those calls set up.
        if (SetWrapMode(id, 0) != 0 && SetWrapRadius(ini.GetDFLOAT(section.c_str(), "WrapRadius", 1.0)) != 0)
            result = m_txSpace.LoadShaderArgsIni(ini, section.c_str());
        m_data.autoWrap = 0;
    } else {
        // "Auto" in any letter case succeeds without touching the texture space; another name that
        // matches no branch fails the spec file.
        return strcasecmp(name.c_str(), "Auto") == 0 ? 1 : 0;
    }
    // Done even when the arguments failed to load, since the texture space may already have been
    // changed by then.
    _Wire();
    return result != 0 ? 1 : 0;
}

short qozRenderDecal::_ReadMaskSpec(IniFile& ini)
{
    const std::string section = sectionsOf(ini).mask;
    // A missing MaskMode means a factor mask, whose own default further down is 0.0.
    const unsigned short id = DECAL_MaskModeStrToId(text(ini, "Decal", "MaskMode", "Factor", 63).c_str());
    if (id == DECAL_MASK_SHADER) {
        const std::string type = text(ini, section.c_str(), "Type", "", 31);
        // As with the crop, a shader mask that cannot be set up falls through to the factor mask.
        if (!type.empty() && SetMaskAsShader(type.c_str()) != 0 && m_mask.LoadShaderArgsIni(ini, section.c_str()) != 0) {
            _Wire();
            return 1;
        }
    } else if (id == DECAL_MASK_STENCIL) {
        // The name is stripped before the test, so that an entry holding nothing but a folder is
        // refused as well as an empty one.
        const std::string file = TEXTURE_BareName(text(ini, section.c_str(), "Stencil.FileName", "", 254));
        if (file.empty()) return 0;
        return SetMaskAsStencil(textureName(file.c_str()).c_str());
    } else if (id != DECAL_MASK_FACTOR) {
        return 0;
    }
    return SetMaskAsFactor(ini.GetDFLOAT(section.c_str(), "Factor.Opaqueness", 0.0));
}

short qozRenderDecal::_ReadLogoSpec(IniFile& ini)
{
    const std::string section = sectionsOf(ini).logo;
    const unsigned short id = DECAL_LogoModeStrToId(text(ini, "Decal", "LogoMode", "Color", 63).c_str());
    // Shared last step of the three logo modes. It must run after the logo has been set, because
    // it loads the stored arguments into m_logo as that call left it.
    auto loaded = [&]() {
        const short ok = m_logo.LoadShaderArgsIni(ini, section.c_str());
        _Wire();
        return ok != 0 ? short(1) : short(0);
    };
    if (id == DECAL_LOGO_IMAGE) {
        const std::string file = TEXTURE_BareName(text(ini, section.c_str(), "Image.FileName", "", 254));
        if (file.empty()) return 0;
        // An image that is refused fails the read; there is no fallback to a colour here, unlike
        // for a shader.
        return SetLogoAsImage(textureName(file.c_str()).c_str()) != 0 ? loaded() : short(0);
    }
    if (id == DECAL_LOGO_SHADER) {
        const std::string type = text(ini, section.c_str(), "Type", "", 31);
        // On failure the read goes on to the colour below, which is why WriteSpecFile stores a
        // colour for the other modes too.
        if (!type.empty() && SetLogoAsShader(type.c_str()) != 0 && loaded() != 0) return 1;
    } else if (id != DECAL_LOGO_COLOR) {
        return 0;
    }
    unsigned char r = 0, g = 0, b = 0;
    // The colour has no default: without a Color.rgb entry the logo, and with it the whole spec
    // file, fails to read.
    if (!ini.GetRGB(section.c_str(), "Color.rgb", &r, &g, &b)) return 0;
    return SetLogoAsColor(RGB8{r, g, b}) != 0 ? loaded() : short(0);
}

short qozRenderDecal::WriteSpecFile(const char* path, const char* category, const char* name)
{
    if (path == nullptr) return 0;
    // The entries are collected in this handle and the result of the function is that of the final
    // Write().
    IniFile ini(path, true);
    ini.PutStr("Info", "Category", category != nullptr ? category : "");
    ini.PutStr("Info", "Name", name != nullptr ? name : "");
    ini.PutBool("Info", "SysDefined", false);
    const Sections s = sectionsOf(ini);
    const char* empty = "";
    // One buffer is used for all type names, so each use tests GetTypeName and writes an empty
    // string on failure rather than the name left by an earlier part.
    char type[64] = "";

    // Crop.
    const char* crop = DECAL_CropModeIdToStr(m_data.cropMode);
    ini.PutStr("Decal", "CropMode", crop != nullptr ? crop : "Tile");
    if (m_data.cropMode == DECAL_CROP_SHADER) {
        m_crop.StoreShaderArgsIni(ini, s.crop.c_str());
        ini.PutStr(s.crop.c_str(), "Type", m_crop.GetTypeName(type, sizeof type) ? type : empty);
    }
    // Written for a shader crop as well, as 0.0, which gives the reader its values if it has to
    // fall back to a tile.
    ini.PutDFLOAT(s.crop.c_str(), "HEdgeBlend", m_data.cropMode == DECAL_CROP_TILE ? fuzz(m_crop, "s fuzz") : 0.0);
    ini.PutDFLOAT(s.crop.c_str(), "VEdgeBlend", m_data.cropMode == DECAL_CROP_TILE ? fuzz(m_crop, "t fuzz") : 0.0);

    // Wrap: chosen at placement while the auto-wrap flag is set.
    const char* wrap = DECAL_WrapModeIdToStr(m_data.wrapMode);
    // The flag wins over the mode: a decal with autoWrap set and a planar wrapMode is stored as
    // "Auto", and its texture space is left out.
    ini.PutStr("Decal", "WrapMode", m_data.autoWrap != 0 || wrap == nullptr ? "Auto" : wrap);
    if (m_data.autoWrap == 0 && wrap != nullptr) {
        m_txSpace.StoreShaderArgsIni(ini, s.wrap.c_str());
        ini.PutStr(s.wrap.c_str(), "Type", m_txSpace.GetTypeName(type, sizeof type) ? type : empty);
        ini.PutDFLOAT(s.wrap.c_str(), "WrapRadius", GetWrapRadius());
    }

    // Mask.
    // A decal without mask is one whose mask lets everything through: the
    // spec file has no form for none, and an empty mode would not read.
    const char* mask = DECAL_MaskModeIdToStr(m_data.maskMode);
    ini.PutStr("Decal", "MaskMode", mask != nullptr ? mask : "Factor");
    // The 1.0 has to be written out, because _ReadMaskSpec takes a missing factor as 0.0, the
    // opposite of letting everything through.
    if (mask == nullptr) ini.PutDFLOAT(s.mask.c_str(), "Factor.Opaqueness", 1.0);
    if (m_data.maskMode == DECAL_MASK_SHADER) {
        m_mask.StoreShaderArgsIni(ini, s.mask.c_str());
        ini.PutStr(s.mask.c_str(), "Type", m_mask.GetTypeName(type, sizeof type) ? type : empty);
    } else if (m_data.maskMode == DECAL_MASK_STENCIL) {
        ini.PutStr(s.mask.c_str(), "Stencil.FileName", GetMaskStencil());
    } else if (m_data.maskMode == DECAL_MASK_FACTOR) {
        ini.PutDFLOAT(s.mask.c_str(), "Factor.Opaqueness", GetMaskFactor());
    }

    // Logo, beside every kind of mask.
    const char* logo = DECAL_LogoModeIdToStr(m_data.logoMode);
    ini.PutStr("Decal", "LogoMode", logo != nullptr ? logo : "Color");
    // Stored for image and colour logos too, as loaded() reads the arguments back for every mode
    // it serves.
    if (m_data.logoMode != 0) m_logo.StoreShaderArgsIni(ini, s.logo.c_str());
    if (m_data.logoMode == DECAL_LOGO_SHADER)
        ini.PutStr(s.logo.c_str(), "Type", m_logo.GetTypeName(type, sizeof type) ? type : empty);
    if (m_data.logoMode == DECAL_LOGO_IMAGE) ini.PutStr(s.logo.c_str(), "Image.FileName", GetLogoImage());
    // GetLogoAsColor() is asked just for a colour logo; the other modes store the decal's Color().
    const RGB8 colour = m_data.logoMode == DECAL_LOGO_COLOR ? GetLogoAsColor() : Color();
    ini.PutRGB(s.logo.c_str(), "Color.rgb", colour.red, colour.green, colour.blue);

    // Size, rotation and the normal's lock.
    ini.PutBool("Decal", "LockNormal", m_data.lockNormal != 0);
    ini.PutDFLOAT("Decal", "Width", m_data.width);
    ini.PutDFLOAT("Decal", "Height", m_data.height);
    ini.PutDFLOAT("Decal", "Rotation", m_data.rotation);

    // The library entry's preview scene.
    ini.PutStr("Preview", "Shape", "SPHERE");
    // Fixed values from here on, none taken from the decal. The Width of 0.6 under "DecalPreview"
    // is separate from the decal's own Width under "Decal".
    ini.PutStr("Preview", "GeomKXMFile", "PlasticOpaqueRough.kxm");
    ini.PutBool("Preview", "RenderRaytrace", true);
    ini.PutBool("Preview", "RenderFeatFollow", true);
    ini.PutDFLOAT("Preview", "CameraFOV", 1.45);
    ini.PutDFLOAT("PreviewReflectance", "diffuse factor", 0.6);
    ini.PutDFLOAT("PreviewReflectance", "specular factor", 0.1);
    ini.PutDFLOAT("PreviewReflectance", "roughness", 0.2);
    ini.PutStr("PreviewBackground", "Type", "graduated");
    ini.PutRGB("PreviewBackground", "top colour", 100, 48, 48);
    ini.PutRGB("PreviewBackground", "bottom colour", 200, 96, 96);
    ini.PutDFLOAT("DecalPreview", "Rotation", 0.0);
    ini.PutDFLOAT("DecalPreview", "Width", 0.6);
    ini.PutDFLOAT("DecalPreview", "Height", 0.6);
    ini.PutDFLOAT3("DecalPreview", "Location", 0.5, 0.5, 0.4);
    ini.PutDFLOAT3("DecalPreview", "Normal", 1, 1, 1);
    ini.PutDFLOAT("DecalPreview", "WrapRadius", std::sqrt(0.75));
    ini.PutStr("DecalPreview", "WrapMode", "Spherical");
    return ini.Write() ? 1 : 0;
}

// --- The document record --------------------------------------------------------------

short qozRenderDecal::Write(FileStream file, char kind, short fileLevel)
{
    // Levels 0 to 8 get version 1; others, negative ones included, get version 2. Level 8 gives 1,
    // level 9 gives 2.
    const short version = fileLevel >= 0 && fileLevel <= 8 ? 1 : 2;
    FILEIO_write_short(file, kind, version);
    FILEIO_write_long(file, kind, m_data.faceId);
    FILEIO_write_double(file, kind, m_data.u);
    FILEIO_write_double(file, kind, m_data.v);
    // Flags are stored as exactly 0 or 1, whatever non-zero value the field holds.
    FILEIO_write_char(file, kind, m_data.lockNormal != 0 ? 1 : 0);
    FILEIO_write_char(file, kind, m_data.autoWrap != 0 ? 1 : 0);
    FILEIO_write_double(file, kind, m_data.rotation);
    FILEIO_write_double(file, kind, m_data.width);
    FILEIO_write_double(file, kind, m_data.height);
    // Each mode goes before its data, since the reader decides from it what follows: a shader, two
    // doubles for a tile, or nothing. A change here needs the same change in Read and a new
    // version.
    FILEIO_write_short(file, kind, short(m_data.cropMode));
    if (m_data.cropMode == DECAL_CROP_SHADER) m_crop.Write(file, kind);
    if (m_data.cropMode == DECAL_CROP_TILE) {
        FILEIO_write_double(file, kind, fuzz(m_crop, "s fuzz"));
        FILEIO_write_double(file, kind, fuzz(m_crop, "t fuzz"));
    }
    FILEIO_write_short(file, kind, short(m_data.wrapMode));
    // The other wrap modes are stored as the mode alone.
    if (m_data.wrapMode == DECAL_WRAP_SHADER) m_txSpace.Write(file, kind);
    FILEIO_write_short(file, kind, short(m_data.maskMode));
    switch (m_data.maskMode) {
    case DECAL_MASK_SHADER: m_mask.Write(file, kind); break;
    case DECAL_MASK_TEXT: FILEIO_write_nstring(file, kind, m_data.maskText); break;
    case DECAL_MASK_STENCIL: FILEIO_write_nstring(file, kind, GetMaskStencil()); break;
    case DECAL_MASK_FACTOR: FILEIO_write_double(file, kind, GetMaskFactor()); break;
    default: break;
    }
    // Version 1 has no old image form, so such a logo is stored as a colour. The tests below use
    // this local value and not the field, which keeps the image name out of a record that says
    // colour.
    const unsigned short logo =
        version == 1 && m_data.logoMode == DECAL_LOGO_OLD_IMAGE ? static_cast<unsigned short>(DECAL_LOGO_COLOR) : m_data.logoMode;
    FILEIO_write_short(file, kind, short(logo));
    if (logo == DECAL_LOGO_IMAGE || logo == DECAL_LOGO_OLD_IMAGE) FILEIO_write_nstring(file, kind, GetLogoImage());
    if (logo == DECAL_LOGO_SHADER) m_logo.Write(file, kind);
    return ENT_IO_DONE;
}

short qozRenderDecal::WriteOther(FileStream file, char kind, short fileLevel)
{
    if (file == nullptr) return ENT_IO_FAILED;
    // Taken before the record is written and handed back afterwards, so that the size can be set
    // for what was written in between.
    const long position = FILEIO_GetDataPos(file, kind);
    const short result = Write(file, kind, fileLevel);
    FILEIO_SetDataSize(file, kind, position);
    return result;
}

short qozRenderDecal::ReadOther(FileStream file, char kind)
{
    // Tested before the stream, so this kind reports a skip even when the stream is null.
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        MSGLOG_AddErrorMsg("Decal: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    return Read(file, kind, block);
}

short qozRenderDecal::Read(FileStream file, char kind, const ENT_SizedBlock& block)
{
    // Logs the reason and fails. Fields read before the damage was noticed keep their new values.
    auto damaged = [&](const char* why) -> short {
        MSGLOG_AddErrorMsg((std::string("Decal record: ") + why).c_str(), kSource, __LINE__);
        return ENT_IO_FAILED;
    };
    const short version = FILEIO_read_short(file, kind);
    // Tested before the version is judged, so that a cut record is reported as cut and not as an
    // unknown version.
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (version < 1 || version > kNewestVersion) {
        char message[120];
        std::snprintf(message, sizeof message,
                      "Decal record: version %d is newer than this program reads; the decal keeps its defaults",
                      int(version));
        MSGLOG_AddErrorMsg(message, kSource, __LINE__);
        // Going to the end of the block leaves the stream at what follows, so one unreadable decal
        // does not end the read of the document. If the end cannot be reached, the position is
        // unknown and the read fails.
        return block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    }
    m_data.faceId = FILEIO_read_long(file, kind);
    m_data.u = FILEIO_read_double(file, kind);
    m_data.v = FILEIO_read_double(file, kind);
    m_data.lockNormal = FILEIO_read_char(file, kind) != 0 ? 1 : 0;
    m_data.autoWrap = FILEIO_read_char(file, kind) != 0 ? 1 : 0;
    m_data.rotation = FILEIO_read_double(file, kind);
    // Clamping comes first: a width of 0 becomes 1.0, while a NaN or positive infinity passes
    // through to the finite test below.
    m_data.width = clampedSize(FILEIO_read_double(file, kind));
    m_data.height = clampedSize(FILEIO_read_double(file, kind));
    if (!std::isfinite(m_data.u) || !std::isfinite(m_data.v) || !std::isfinite(m_data.rotation) ||
        !std::isfinite(m_data.width) || !std::isfinite(m_data.height))
        return damaged("a number that is not finite");
    char name[256];
    const unsigned short crop = static_cast<unsigned short>(FILEIO_read_short(file, kind));
    // Tested after every mode, before branching on it: a mode from a cut stream would choose the
    // wrong data to read next.
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (crop == DECAL_CROP_SHADER) {
        // The mode is set before the shader reads its own data from the stream.
        SetCropMode(crop, 1);
        if (m_crop.Read(file, kind) == 0) return damaged("its crop shader is damaged");
    } else if (crop == DECAL_CROP_TILE) {
        // Two declarations, not two calls in an argument list, because the order of evaluating
        // arguments is not fixed and the s value comes first in the record.
        const double s = FILEIO_read_double(file, kind), t = FILEIO_read_double(file, kind);
        SetCropAsTile(s, t);
    }
    const unsigned short wrap = static_cast<unsigned short>(FILEIO_read_short(file, kind));
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    if (wrap == DECAL_WRAP_SHADER) {
        SetWrapMode(wrap, 1);
        if (m_txSpace.Read(file, kind) == 0) return damaged("its texture space is damaged");
    } else if (wrap >= DECAL_WRAP_PLANAR && wrap <= DECAL_WRAP_NORMAL) {
        SetWrapMode(wrap, 1);
    }
    const unsigned short mask = static_cast<unsigned short>(FILEIO_read_short(file, kind));
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    switch (mask) {
    case DECAL_MASK_SHADER:
        SetMaskMode(mask, 1);
        if (m_mask.Read(file, kind) == 0) return damaged("its mask shader is damaged");
        break;
    case DECAL_MASK_TEXT:
        FILEIO_read_nstring(file, kind, name, sizeof name);
        // Text masks have no shader: the text is kept as it was read.
        m_data.maskMode = DECAL_MASK_TEXT;
        // Copies as much as the field holds and then ends it by force, so a longer text is cut to
        // the field's size less one.
        std::memcpy(m_data.maskText, name, sizeof m_data.maskText);
        m_data.maskText[sizeof m_data.maskText - 1] = '\0';
        break;
    case DECAL_MASK_STENCIL:
        FILEIO_read_nstring(file, kind, name, sizeof name);
        SetMaskAsStencil(textureName(name).c_str());
        break;
    case DECAL_MASK_FACTOR: SetMaskAsFactor(FILEIO_read_double(file, kind)); break;
    default: break;
    }
    const unsigned short logo = static_cast<unsigned short>(FILEIO_read_short(file, kind));
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    switch (logo) {
    case DECAL_LOGO_SHADER:
        SetLogoMode(logo, 1);
        if (m_logo.Read(file, kind) == 0) return damaged("its logo shader is damaged");
        break;
    case DECAL_LOGO_IMAGE:
    case DECAL_LOGO_OLD_IMAGE:
        // The older image form is read as an image logo.
        FILEIO_read_nstring(file, kind, name, sizeof name);
        SetLogoAsImage(textureName(name).c_str());
        break;
    // The record holds no colour value for this mode, so nothing is read.
    case DECAL_LOGO_COLOR: SetLogoAsColor(); break;
    default: break;
    }
    // Catches a cut in the last logo data, which no later mode test would notice.
    if (ENT_ReadFellShort(file, kind)) return damaged("cut short");
    // Wiring follows once all four parts are in place, and the shader data is then set from the
    // location and wrap centre, provided the decal's data is valid.
    _Wire();
    if (DataIsValid()) _SetShaderData(GetLocation(), GetWrapCenter());
    // A sized block may be longer than what was read; the rest is skipped so that the next record
    // starts at the right place. A block without a size leaves the stream where reading stopped.
    if (block.sized && FILEIO_Tell(file) != block.End() && !block.SkipToEnd(file)) return damaged("damaged size");
    return ENT_IO_DONE;
}
