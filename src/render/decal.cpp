// The decal entity: its mode tables, the shaders the modes make, copies,
// undo, colour and display name.
#include "render/decal.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/assertion.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/units.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "render/texture_check.h"
#include "ui/files_drop_down.h"
#include "ui/message_box.h"

namespace {

// The source name given with this file's log and assertion messages.
constexpr const char* kSource = "photorender/qozrenderdecal";
constexpr unsigned kDecalName = 3644;
constexpr unsigned kReplaceText = 6551;
constexpr short kTexturesFolder = 12;

// A row is an id, the name shown and the prototype its shader is created from. A null prototype
// means that choosing the mode creates nothing: the caller names the shader through the matching
// Set...AsShader().
const DECAL_MODETXT _WrapModeText[] = {
    {DECAL_WRAP_SHADER, "Shader", nullptr},
    {DECAL_WRAP_PLANAR, "Planar", "arbitrary plane"},
    {DECAL_WRAP_CYLINDRICAL, "Cylindrical", "cylindrical"},
    {DECAL_WRAP_SPHERICAL, "Spherical", "spherical"},
    {DECAL_WRAP_NORMAL, "Normal", "auto axis"},
};
const DECAL_MODETXT _MaskModeText[] = {
    {DECAL_MASK_SHADER, "Shader", nullptr},
    {DECAL_MASK_STENCIL, "Stencil", "wrapped mask"},
    {DECAL_MASK_FACTOR, "Factor", "plain"},
};
const DECAL_MODETXT _LogoModeText[] = {
    {DECAL_LOGO_SHADER, "Shader", nullptr},
    {DECAL_LOGO_IMAGE, "Image", "wrapped image"},
    {DECAL_LOGO_COLOR, "Color", "plain"},
};
const DECAL_MODETXT _CropModeText[] = {
    {DECAL_CROP_SHADER, "Shader", nullptr},
    {DECAL_CROP_TILE, "Tile", "wrapped square"},
};
// Takes the row count from the array's type, so a row can be added to a table without changing a
// count elsewhere.
template <size_t N>
constexpr int countOf(const DECAL_MODETXT (&)[N])
{
    return int(N);
}

// n is a row number from 0, not a mode id. Past the end the result is 0 and row is left alone, so
// a caller can count up from 0 until it gets 0.
short rowOf(const DECAL_MODETXT* table, int count, int n, DECAL_MODETXT& row)
{
    if (n < 0 || n >= count) return 0;
    row = table[n];
    return 1;
}

// Gives 0 for an unknown name, which the setters by name take as "not found"; a mode in the tables
// therefore must not have the id 0.
unsigned short idOf(const DECAL_MODETXT* table, int count, const char* name)
{
    int index = 0;
    return _FindModeData(table, count, name, index) ? static_cast<unsigned short>(table[index].id) : 0;
}

const DECAL_MODETXT* rowWithId(const DECAL_MODETXT* table, int count, unsigned short id)
{
    if (table == nullptr) return nullptr;
    for (int i = 0; i < count; ++i)
        if (static_cast<unsigned short>(table[i].id) == id) return &table[i];
    return nullptr;
}

// length counts the closing zero: "Planar" with a length of 5 becomes "Plan". A null text gives an
// empty string, and a null buffer or a length below 1 writes nothing.
void copyCut(char* buffer, int length, const char* text)
{
    if (buffer == nullptr || length <= 0) return;
    const size_t n = strnlen(text != nullptr ? text : "", size_t(length - 1));
    std::memmove(buffer, text != nullptr ? text : "", n);
    buffer[n] = '\0';
}

// Hands a wrapper's shader to a parent's argument: the parent owns it from
// then on (the library mode), or keeps a copy of its values (emulated).
short wire(qozShader& parent, const char* argument, qozShader& child)
{
    // Asked before SetArg(), so that the answer tells who owned the shader when it was handed in.
    const bool owned = child.QryDestroyShOnDestruct() != 0;
    if (parent.SetArg(argument, child) == 0) return 0;
    // From here the parent destroys the shader; if the wrapper kept its flag, the same shader
    // would be destroyed twice. A refused argument returns earlier and leaves the wrapper as
    // owner.
    if (owned && child.GetShPtr() != nullptr) child.SetDestroyShOnDestruct(0);
    return 1;
}

// A copy of a shader given to a parent's argument.
short wireCopy(qozShader& parent, const char* argument, const qozShader& child)
{
    // The original wrapper stays as it was, so one shader can serve two parents, as the texture
    // space and the base colour do in _Wire().
    qozShader copy(child);
    return wire(parent, argument, copy);
}

// "maps/wood.jpg" gives "wood.jpg", and a name without a slash comes back whole. The result points
// into path and lives as long as it does.
const char* afterLastSlash(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The saved copy of an undo record of the whole decal.
qozRenderDecal* savedOf(long* block) { return block != nullptr ? *reinterpret_cast<qozRenderDecal**>(block) : nullptr; }

// Frees the decal an undo record owns. The slot is emptied afterwards so that a second call finds
// nothing to delete; a slot already null is fine too, as delete ignores it.
void freeSaved(EntData*, long* data, long size)
{
    if (data == nullptr || size < long(sizeof(void*))) return;
    delete savedOf(data);
    *reinterpret_cast<qozRenderDecal**>(data) = nullptr;
}

} // namespace

// --- Tables ---------------------------------------------------------------------

short _FindModeData(const DECAL_MODETXT* table, int count, const char* name, int& index)
{
    // The search ignores case and stops at the first match, so "planar" finds "Planar". index is
    // written on success only.
    if (table == nullptr || count <= 0 || name == nullptr) return 0;
    for (int i = 0; i < count; ++i)
        if (table[i].name != nullptr && strcasecmp(table[i].name, name) == 0) {
            index = i;
            return 1;
        }
    return 0;
}

// Without a usable buffer the result is the table's own string, which stays valid; with one it is
// the caller's buffer holding the name, cut to fit. An unknown id gives null and leaves the buffer
// untouched, so callers must test the result.
const char* _GetModeStr(const DECAL_MODETXT* table, int count, unsigned short id, char* buffer, int length)
{
    if (count <= 0) return nullptr;
    const DECAL_MODETXT* row = rowWithId(table, count, id);
    if (row == nullptr) return nullptr;
    if (buffer == nullptr || length <= 0) return row->name;
    copyCut(buffer, length, row->name);
    return buffer;
}

short DECAL_GetWrapModeData(int n, DECAL_MODETXT& row) { return rowOf(_WrapModeText, countOf(_WrapModeText), n, row); }
short DECAL_GetMaskModeData(int n, DECAL_MODETXT& row) { return rowOf(_MaskModeText, countOf(_MaskModeText), n, row); }
short DECAL_GetLogoModeData(int n, DECAL_MODETXT& row) { return rowOf(_LogoModeText, countOf(_LogoModeText), n, row); }
short DECAL_GetCropModeData(int n, DECAL_MODETXT& row) { return rowOf(_CropModeText, countOf(_CropModeText), n, row); }

const char* DECAL_WrapModeIdToStr(unsigned short id, char* buffer, int length)
{
    return _GetModeStr(_WrapModeText, countOf(_WrapModeText), id, buffer, length);
}
const char* DECAL_MaskModeIdToStr(unsigned short id, char* buffer, int length)
{
    return _GetModeStr(_MaskModeText, countOf(_MaskModeText), id, buffer, length);
}
const char* DECAL_LogoModeIdToStr(unsigned short id, char* buffer, int length)
{
    return _GetModeStr(_LogoModeText, countOf(_LogoModeText), id, buffer, length);
}
const char* DECAL_CropModeIdToStr(unsigned short id, char* buffer, int length)
{
    return _GetModeStr(_CropModeText, countOf(_CropModeText), id, buffer, length);
}

unsigned short DECAL_WrapModeStrToId(const char* name) { return idOf(_WrapModeText, countOf(_WrapModeText), name); }
unsigned short DECAL_MaskModeStrToId(const char* name) { return idOf(_MaskModeText, countOf(_MaskModeText), name); }
unsigned short DECAL_LogoModeStrToId(const char* name) { return idOf(_LogoModeText, countOf(_LogoModeText), name); }
unsigned short DECAL_CropModeStrToId(const char* name) { return idOf(_CropModeText, countOf(_CropModeText), name); }

// --- Construction ---------------------------------------------------------------

qozRenderDecal::qozRenderDecal(const char* specFile) : m_outer("decal"), m_inner("decal")
{
    _InitData();
    // A failed read keeps the defaults and the parts read before it.
    if (specFile != nullptr) ReadSpecFile(specFile);
}

// The base is built empty, so type, flags and points are carried over by hand. The part shaders
// are copied, but the outer and inner decal shaders are made new, and _Wire() then builds this
// decal's own tree from the copied parts.
qozRenderDecal::qozRenderDecal(const qozRenderDecal& other)
    : EntData(), m_data(other.m_data), m_maskFactor(other.m_maskFactor), m_outer("decal"), m_txSpace(other.m_txSpace),
      m_crop(other.m_crop), m_inner("decal"), m_logo(other.m_logo), m_mask(other.m_mask)
{
    m_flags.type = ENT_RENDER_DECAL;
    SetFlags(ENTU_CopyFlags(&other.m_flags));
    if (other.ReadPts() != nullptr) AssignPts(other.ReadPts(), other.GetNumDefPts());
    _Wire();
}

qozRenderDecal& qozRenderDecal::operator=(const qozRenderDecal& other)
{
    // Without this test the points would be assigned from the very storage being replaced.
    if (this == &other) return *this;
    m_data = other.m_data;
    SetFlags(ENTU_CopyFlags(&other.m_flags));
    // Unlike a new copy, this decal may already have points, so a source without them must clear
    // these.
    if (other.ReadPts() != nullptr) AssignPts(other.ReadPts(), other.GetNumDefPts());
    else AssignPts(nullptr, 0);
    m_txSpace = other.m_txSpace;
    m_crop = other.m_crop;
    m_logo = other.m_logo;
    m_mask = other.m_mask;
    // The factor travels with the rest, so that undo of the whole decal
    // gives it back too.
    m_maskFactor = other.m_maskFactor;
    _Wire();
    return *this;
}

qozRenderDecal::~qozRenderDecal() = default;

double qozRenderDecal::_DefWdHt()
{
    switch (UNIT_GetDefUnits()) {
    case UNIT_Foot:
    case UNIT_FeetInches:
    case UNIT_Centimeter:
    case UNIT_Yard: return UNIT_ConvertFrom(1.0, UNIT_Document);
    case UNIT_Millimeter: return UNIT_ConvertFrom(10.0, UNIT_Document);
    case UNIT_Meter: return UNIT_ConvertFrom(0.1, UNIT_Document);
    default: return 1.0;
    }
}

void qozRenderDecal::_InitData()
{
    m_data = DecalData{};
    m_flags.type = ENT_RENDER_DECAL;
    const double size = _DefWdHt();
    SetWidth(size);
    SetHeight(size);
    // Forced, because m_data was just reset: should its default already be the planar mode, an
    // unforced call would return before creating the texture space shader.
    SetWrapMode(DECAL_WRAP_PLANAR, 1);
    // 0 stands for no mode chosen, and no mask, logo or crop shader is created for it here.
    m_data.maskMode = m_data.logoMode = m_data.cropMode = 0;
    m_data.maskText[0] = '\0';
    m_maskFactor = 1.0;
    _Wire();
}

// Builds the shader tree: logo and mask go into the inner decal shader as colour and transparency,
// and the inner shader goes into the outer one as its colour, next to the crop as transparency.
// Parts with class id 0 have no shader yet and are left out. Call it after each change to a part:
// where a parent keeps copies of values, the change does not reach it otherwise.
void qozRenderDecal::_Wire()
{
    // The inner shader is complete before the outer takes it: the emulated
    // mode keeps the values of a shader given to an argument.
    if (m_logo.GetClassId() != 0) wire(m_inner, "decal colour", m_logo);
    if (m_mask.GetClassId() != 0) wire(m_inner, "decal transparency", m_mask);
    // One texture space maps both: the inner shader takes a copy of it.
    if (m_txSpace.GetClassId() != 0) wireCopy(m_inner, "decal texture space", m_txSpace);
    // The base colour is kept by the decal and given as copies, so it can be wired again on each
    // call.
    if (m_baseColour != nullptr) {
        wireCopy(m_inner, "base colour", *m_baseColour);
        wireCopy(m_outer, "base colour", *m_baseColour);
    }
    if (m_txSpace.GetClassId() != 0) wire(m_outer, "decal texture space", m_txSpace);
    if (m_crop.GetClassId() != 0) wire(m_outer, "decal transparency", m_crop);
    wire(m_outer, "decal colour", m_inner);
}

// --- Modes ------------------------------------------------------------------------

template <class S>
short qozRenderDecal::setMode(const DECAL_MODETXT* table, int count, uint16_t& current, unsigned short id,
                              short force, S& shader)
{
    // An id without a row is refused before anything changes.
    const DECAL_MODETXT* row = rowWithId(table, count, id);
    if (row == nullptr) return 0;
    // The same mode again keeps the present shader with the arguments set on it: a second
    // SetMaskAsStencil() changes the file name on the same shader. force creates a fresh one.
    if (current == id && force == 0) return 1;
    current = id;
    // For a "Shader" row just the id is recorded. The previous shader stays in place until
    // asShader() creates the one named by the caller.
    if (row->prototype == nullptr) return 1;
    // The shader held before belongs to its decal shader, which lets it go
    // when it takes the new one.
    if (shader.Create(row->prototype) == 0) return 0;
    _Wire();
    return 1;
}

// The four setters by id differ just in their table, their field of m_data and the shader they
// create; setMode() does the work. They return 1 also when the mode was already set.
short qozRenderDecal::SetWrapMode(unsigned short id, short force)
{
    return setMode(_WrapModeText, countOf(_WrapModeText), m_data.wrapMode, id, force, m_txSpace);
}
short qozRenderDecal::SetMaskMode(unsigned short id, short force)
{
    return setMode(_MaskModeText, countOf(_MaskModeText), m_data.maskMode, id, force, m_mask);
}
short qozRenderDecal::SetLogoMode(unsigned short id, short force)
{
    return setMode(_LogoModeText, countOf(_LogoModeText), m_data.logoMode, id, force, m_logo);
}
short qozRenderDecal::SetCropMode(unsigned short id, short force)
{
    return setMode(_CropModeText, countOf(_CropModeText), m_data.cropMode, id, force, m_crop);
}

// Returns the id the name stands for, not whether the switch worked. An unknown name gives 0 and
// leaves the mode as it is; this holds for the mask, logo and crop versions too.
unsigned short qozRenderDecal::SetWrapMode(const char* name)
{
    const unsigned short id = DECAL_WrapModeStrToId(name);
    if (id != 0) SetWrapMode(id, 0);
    return id;
}
unsigned short qozRenderDecal::SetMaskMode(const char* name)
{
    const unsigned short id = DECAL_MaskModeStrToId(name);
    if (id != 0) SetMaskMode(id, 0);
    return id;
}
unsigned short qozRenderDecal::SetLogoMode(const char* name)
{
    const unsigned short id = DECAL_LogoModeStrToId(name);
    if (id != 0) SetLogoMode(id, 0);
    return id;
}
unsigned short qozRenderDecal::SetCropMode(const char* name)
{
    const unsigned short id = DECAL_CropModeStrToId(name);
    if (id != 0) SetCropMode(id, 0);
    return id;
}

// Of each pair of overloads, this form names the decal's current mode and the other names any id
// given; the buffer follows the rules of _GetModeStr().
const char* qozRenderDecal::GetWrapModeStr(char* buffer, int length) const
{
    return DECAL_WrapModeIdToStr(m_data.wrapMode, buffer, length);
}
const char* qozRenderDecal::GetWrapModeStr(unsigned short id, char* buffer, int length) const
{
    return DECAL_WrapModeIdToStr(id, buffer, length);
}
const char* qozRenderDecal::GetMaskModeStr(char* buffer, int length) const
{
    return DECAL_MaskModeIdToStr(m_data.maskMode, buffer, length);
}
const char* qozRenderDecal::GetMaskModeStr(unsigned short id, char* buffer, int length) const
{
    return DECAL_MaskModeIdToStr(id, buffer, length);
}
const char* qozRenderDecal::GetLogoModeStr(char* buffer, int length) const
{
    return DECAL_LogoModeIdToStr(m_data.logoMode, buffer, length);
}
const char* qozRenderDecal::GetLogoModeStr(unsigned short id, char* buffer, int length) const
{
    return DECAL_LogoModeIdToStr(id, buffer, length);
}
const char* qozRenderDecal::GetCropModeStr(char* buffer, int length) const
{
    return DECAL_CropModeIdToStr(m_data.cropMode, buffer, length);
}
const char* qozRenderDecal::GetCropModeStr(unsigned short id, char* buffer, int length) const
{
    return DECAL_CropModeIdToStr(id, buffer, length);
}

// --- Typed setters ------------------------------------------------------------------

namespace {

// Shared by the four Set...AsShader() calls. Setting the mode first only records the id, as
// "Shader" rows have no prototype; the shader is then created from the caller's prototype and
// wired in. A null or empty prototype is refused before the mode changes.
template <class S>
short asShader(qozRenderDecal& decal, short (qozRenderDecal::*setMode)(unsigned short, short), unsigned short id,
               S& shader, const char* prototype)
{
    if (prototype == nullptr || *prototype == '\0') return 0;
    (decal.*setMode)(id, 0);
    if (shader.Create(prototype) == 0) return 0;
    decal._Wire();
    return 1;
}

} // namespace

short qozRenderDecal::SetWrapAsShader(const char* prototype)
{
    return asShader(*this, &qozRenderDecal::SetWrapMode, DECAL_WRAP_SHADER, m_txSpace, prototype);
}
short qozRenderDecal::SetCropAsShader(const char* prototype)
{
    return asShader(*this, &qozRenderDecal::SetCropMode, DECAL_CROP_SHADER, m_crop, prototype);
}
short qozRenderDecal::SetMaskAsShader(const char* prototype)
{
    return asShader(*this, &qozRenderDecal::SetMaskMode, DECAL_MASK_SHADER, m_mask, prototype);
}
short qozRenderDecal::SetLogoAsShader(const char* prototype)
{
    return asShader(*this, &qozRenderDecal::SetLogoMode, DECAL_LOGO_SHADER, m_logo, prototype);
}

short qozRenderDecal::SetCropAsTile(double sFuzz, double tFuzz)
{
    if (SetCropMode(DECAL_CROP_TILE, 0) == 0) return 0;
    // Both values must be accepted for a result of 1; if "s fuzz" is refused, "t fuzz" is not
    // tried.
    const short ok = m_crop.SetArg("s fuzz", sFuzz) != 0 && m_crop.SetArg("t fuzz", tFuzz) != 0 ? 1 : 0;
    // The arguments were set after setMode() had wired the shader, so it is wired again to carry
    // them into the tree. The other typed setters end the same way.
    _Wire();
    return ok;
}

short qozRenderDecal::SetMaskAsStencil(const char* file)
{
    if (SetMaskMode(DECAL_MASK_STENCIL, 0) == 0) return 0;
    char path[256];
    // The shader gets a full path where the name can be found; GetMaskStencil() later cuts it back
    // to the bare name.
    _FixTextureFileName(file, path, sizeof path);
    const short ok = m_mask.SetArg("file name", path);
    _Wire();
    return ok;
}

short qozRenderDecal::SetMaskAsFactor(double factor)
{
    // Kept beside the shader, because GetMaskFactor() needs the exact value to compare with the
    // stored one.
    m_maskFactor = factor;
    if (SetMaskMode(DECAL_MASK_FACTOR, 0) == 0) return 0;
    RGBFloat grey;
    // The factor is given as a grey: 0.25 becomes red, green and blue of 0.25.
    grey.red = grey.green = grey.blue = factor;
    const short ok = m_mask.SetArg("colour", grey);
    _Wire();
    return ok;
}

short qozRenderDecal::SetMaskAsText(const char*, const TextData&) { return SetMaskMode(DECAL_MASK_TEXT, 0); }

short qozRenderDecal::SetLogoAsImage(const char* file)
{
    if (SetLogoMode(DECAL_LOGO_IMAGE, 0) == 0) return 0;
    char path[256];
    // Resolved as in SetMaskAsStencil(): a bare name is looked up in the textures folder, a path
    // is taken as given.
    _FixTextureFileName(file, path, sizeof path);
    const short ok = m_logo.SetArg("file name", path);
    _Wire();
    return ok;
}

short qozRenderDecal::SetLogoAsColor(const RGB8& colour)
{
    if (SetLogoMode(DECAL_LOGO_COLOR, 0) == 0) return 0;
    const short ok = m_logo.SetColor(colour, 0);
    _Wire();
    return ok;
}

short qozRenderDecal::_SetBaseColor(const qozShaderColor& colour)
{
    // Kept so that each later _Wire() can hand the colour over again.
    m_baseColour = std::make_unique<qozShaderColor>(colour);
    if (wireCopy(m_outer, "base colour", colour) == 0) return 0;
    if (wireCopy(m_inner, "base colour", colour) == 0) return 0;
    // The inner shader has just changed, so the outer must take it again; in the emulated mode it
    // holds a copy of the earlier values.
    wire(m_outer, "decal colour", m_inner);
    return 1;
}

// --- Getters ------------------------------------------------------------------------

double qozRenderDecal::GetMaskFactor() const
{
    if (m_data.maskMode == DECAL_MASK_FACTOR) {
        // Half an 8-bit step, 0.5 / 255 or about 0.00196, is the tolerance. A factor of 0.25
        // stored as 64 / 255 reads back as about 0.25098, which is near enough, so 0.25 is
        // returned. If the shader's red was set to 0.5 by other means, 0.5 is returned.
        RGBFloat colour{};
        // The emulated parameters keep colours in 8 bits: the factor last
        // given stands for the value it was stored as.
        if (m_mask.GetArg("colour", colour))
            return std::fabs(colour.red - m_maskFactor) <= 0.5 / 255.0 + 1e-12 ? m_maskFactor : colour.red;
    }
    // In the other modes this is the factor last given, or 1.0 from _InitData().
    return m_maskFactor;
}

const char* qozRenderDecal::GetMaskStencil(char* buffer, int length) const
{
    // Used when the caller gives no buffer. It is shared by all decals, so the next such call
    // overwrites the text; copy it to keep it. GetLogoImage(), GetMaskText() and GetSubName() work
    // the same way.
    static char own[256];
    if (buffer == nullptr || length <= 0) {
        buffer = own;
        length = sizeof own;
    }
    char path[256] = "";
    // In any other mode path stays empty, and so does the result.
    if (m_data.maskMode == DECAL_MASK_STENCIL) m_mask.GetArg("file name", path, sizeof path);
    copyCut(buffer, length, afterLastSlash(path));
    return buffer;
}

const char* qozRenderDecal::GetLogoImage(char* buffer, int length) const
{
    static char own[256];
    if (buffer == nullptr || length <= 0) {
        buffer = own;
        length = sizeof own;
    }
    char path[256] = "";
    // Two modes hold an image file; for the rest the result is empty.
    if (m_data.logoMode == DECAL_LOGO_IMAGE || m_data.logoMode == DECAL_LOGO_OLD_IMAGE)
        m_logo.GetArg("file name", path, sizeof path);
    copyCut(buffer, length, afterLastSlash(path));
    return buffer;
}

const char* qozRenderDecal::GetMaskText(char* buffer, int length) const
{
    static char own[256];
    if (buffer == nullptr || length <= 0) {
        buffer = own;
        length = sizeof own;
    }
    copyCut(buffer, length, m_data.maskMode == DECAL_MASK_TEXT ? m_data.maskText : "");
    return buffer;
}

RGB8 qozRenderDecal::GetLogoAsColor() const
{
    // Zeroed first, so the result is defined even if GetColor() writes nothing.
    RGB8 colour{};
    m_logo.GetColor(colour);
    return colour;
}

// --- Texture files --------------------------------------------------------------------

const char* qozRenderDecal::_FixTextureFileName(const char* name, char* buffer, int length)
{
    static char own[256];
    if (buffer == nullptr || length <= 0) {
        buffer = own;
        length = 255;
    }
    const char* given = name != nullptr ? name : "";
    if (*given == '\0') {
        // Clears the whole length and not just the first byte, so length must not exceed the
        // buffer's real size.
        std::memset(buffer, 0, size_t(length));
        return buffer;
    }
    // A name with a slash counts as a path and is copied without a look at the folder or the disk.
    if (std::strchr(given, '/') != nullptr) {
        copyCut(buffer, length, given);
        return buffer;
    }
    qozFolder folder(kTexturesFolder, "", "", 1, 31);
    std::string full;
    if (folder.GetFullName(given, full)) {
        copyCut(buffer, length, full.c_str());
        return buffer;
    }
    MSGLOG_AddWarningMsg("qozRenderDecal::_FixTextureFileName, !folder.GetFullName(SrcFile, fullname)", kSource,
                         __LINE__);
    // A name not found is logged and still used as given, so the caller gets a string and not
    // null.
    copyCut(buffer, length, given);
    return buffer;
}

namespace {

// A file that exists is replaced only when the user says so.
bool mayWrite(const std::string& path)
{
    if (SYS_FileExists(path.c_str(), nullptr) == 0) return true;
    const std::string question = ISTR_Text(kReplaceText) + "\r" + path;
    // Only an answer of 1 allows the overwrite; any other result keeps the file.
    return DLG_MessageBox(question.c_str(), nullptr, MSGBOX_YES_NO) == 1;
}

} // namespace

// Splits a picture with transparency into two files in the textures folder, "...Mask.jpg" from its
// alpha and "...Logo.jpg" from the picture itself, then sets them as this decal's stencil and
// image. The early returns of 0 come before anything is written or any mode changes.
short qozRenderDecal::ExtractMaskFromFile(const char* file, double factor)
{
    if (file == nullptr || *file == '\0') return 0;
    const std::string bare = TEXTURE_BareName(file);
    if (bare.empty()) return 0;
    qozFolder folder(kTexturesFolder, "", "", 1, 31);
    std::string path;
    // A bare name the folder cannot resolve is tried as the caller gave it.
    if (!folder.GetFullName(bare, path)) path = file;
    std::unique_ptr<PictClass> logo(new (std::nothrow) PictClass(path.c_str(), false));
    if (logo == nullptr || logo->invalid != 0 || logo->pixels == nullptr) return 0;
    // The loop below overwrites pixels, so it works on a copy; the logo must keep its own colours.
    std::unique_ptr<PictClass> mask(new (std::nothrow) PictClass(*logo));
    if (mask == nullptr || mask->invalid != 0 || mask->pixels == nullptr) return 0;
    const long pixelCount = long(mask->width) * long(mask->height);
    uint8_t* p = mask->pixels.get();
    for (long i = 0; i < pixelCount; ++i, p += 4) {
        // Pixels are 4 bytes with alpha last. Alpha times factor becomes the red value: 200 with
        // 0.5 gives 100, 200 with 2 gives 400 and is held at 255, and a negative product is held
        // at 0. Green and blue go to 0 and the mask's own alpha to 255.
        const double red = std::floor(double(p[3]) * factor);
        p[0] = static_cast<uint8_t>(red < 0.0 ? 0.0 : red > 255.0 ? 255.0 : red);
        p[1] = p[2] = 0;
        p[3] = 255;
    }
    mask->SetPixels(mask->width, mask->height, mask->pixels.get());
    // The stem is the base name up to its last ".".
    const auto dot = bare.rfind('.');
    // "wood.oak.png" gives the stem "wood.oak" and so "wood.oakMask.jpg". A name whose only dot
    // comes first, such as ".png", is kept whole.
    const std::string stem = dot == std::string::npos || dot == 0 ? bare : bare.substr(0, dot);
    std::string maskPath, logoPath;
    if (!folder.BuildFullName(stem + "Mask.jpg", maskPath) || !folder.BuildFullName(stem + "Logo.jpg", logoPath))
        return 0;
    // Both questions come before either file is written, so refusing the second leaves the first
    // file untouched as well.
    if (!mayWrite(maskPath) || !mayWrite(logoPath)) return 0;
    const bool maskSaved = mask->SaveToFile(maskPath, true) != 0;
    if (maskSaved) qozFilesDropDownControl::AddNewItem((stem + "Mask.jpg").c_str(), kTexturesFolder);
    const bool logoSaved = logo->SaveToFile(logoPath, true) != 0;
    if (maskSaved && logoSaved) qozFilesDropDownControl::AddNewItem((stem + "Logo.jpg").c_str(), kTexturesFolder);
    const bool stencil = SetMaskAsStencil(maskPath.c_str()) != 0;
    const bool image = SetLogoAsImage(logoPath.c_str()) != 0;
    // Success needs both files saved and both shaders set.
    return maskSaved && logoSaved && stencil && image ? 1 : 0;
}

// --- Entity operations ----------------------------------------------------------------

void qozRenderDecal::Undo(UndoActionType action, UndoFlagType flag)
{
    // Accepts 1 to 15; of these, the cases below record something for 1, 2, 3, 5 and 6.
    if (!(0 < action && action < 16)) {
        // A caller's error: logged, nothing recorded, the program goes on.
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    const EntHooks& h = ENT_Hooks();
    switch (action) {
    case 1: {
        // Where the decal sits on its face (face id, u, v) is saved beside the ordinary record,
        // and _RestoreDecalUndoPtsCB() puts it back.
        if (h.undoSaveMiscData != nullptr) {
            DecalFacePlace place{m_data.faceId, m_data.u, m_data.v};
            h.undoSaveMiscData(this, reinterpret_cast<long*>(&place), long(sizeof place), _RestoreDecalUndoPtsCB,
                               nullptr);
        }
        ENTU_RecordUndo(this, action, flag);
        return;
    }
    case 2:
    case 3:
    case 5: ENTU_RecordUndo(this, action, flag); return;
    case 6: {
        if (h.undoSaveMiscData == nullptr) return;
        // The record holds one pointer to a full copy of the decal. From the hook call on the
        // record owns it: _RestoreDecalUndoMiscCB() swaps it, and freeSaved() deletes it when the
        // record goes.
        auto* copy = new (std::nothrow) qozRenderDecal(*this);
        if (copy == nullptr) return;
        qozRenderDecal* block[1] = {copy};
        h.undoSaveMiscData(this, reinterpret_cast<long*>(block), long(sizeof block), _RestoreDecalUndoMiscCB,
                           freeSaved);
        return;
    }
    default: return;
    }
}

short qozRenderDecal::_RestoreDecalUndoPtsCB(EntData* entity, long* data, long size)
{
    if (entity == nullptr || entity->m_flags.type != ENT_RENDER_DECAL || data == nullptr ||
        size != long(sizeof(DecalFacePlace)))
        return 0;
    DecalFacePlace place;
    // Copied out with memcpy, since the block is typed as long and not as a DecalFacePlace.
    std::memcpy(static_cast<void*>(&place), data, sizeof place);
    auto* decal = static_cast<qozRenderDecal*>(entity);
    // Undo and redo swap: the record takes the place it replaces.
    const DecalFacePlace current{decal->m_data.faceId, decal->m_data.u, decal->m_data.v};
    decal->m_data.faceId = place.faceId;
    decal->m_data.u = place.u;
    decal->m_data.v = place.v;
    std::memcpy(data, &current, sizeof current);
    return 1;
}

short qozRenderDecal::_RestoreDecalUndoMiscCB(EntData* entity, long* data, long size)
{
    if (entity == nullptr || entity->m_flags.type != ENT_RENDER_DECAL || data == nullptr ||
        size < long(sizeof(void*)))
        return 0;
    qozRenderDecal* saved = savedOf(data);
    // Empty if an earlier swap had no memory for its copy; there is then nothing to restore.
    if (saved == nullptr) return 0;
    // Without a parent over a decal link nothing is restored, and the saved copy stays in the
    // record for freeSaved().
    if (LINK_FirstPartnerOfKind(entity, LINK_DIR_PARENT, LINK_RENDER_DECAL) == nullptr) return 0;
    auto* decal = static_cast<qozRenderDecal*>(entity);
    // Undo and redo swap: the record keeps what it replaces.
    auto* current = new (std::nothrow) qozRenderDecal(*decal);
    // The assignment also brings in the saved copy's flags, so the present ones are set aside here
    // and put back after it.
    const FlagData flags = decal->m_flags;
    *decal = *saved;
    decal->SetFlags(flags);
    // Its contents are now in the decal, and the slot is about to take the other copy, so this one
    // would otherwise leak.
    delete saved;
    *reinterpret_cast<qozRenderDecal**>(data) = current;
    return 1;
}

// Joins the decal's display name, the mask mode's name and, with withId, "_" and a tail: the file
// name for a stencil, as in "Stencil_wood.png", or else the entity id, as in "Factor_12".
char* qozRenderDecal::GetSubName(char* buffer, short length, short withId)
{
    static char own[64];
    std::string text = ISTR_Text(kDecalName);
    // A mode without a row, such as the initial 0, gives null and adds nothing.
    if (const char* mode = DECAL_MaskModeIdToStr(m_data.maskMode)) text += mode;
    if (withId) {
        text += "_";
        if (m_data.maskMode == DECAL_MASK_STENCIL) text += GetMaskStencil();
        else text += std::to_string(m_flags.id);
    }
    // 63 characters and the closing zero fill own exactly. The cut applies to a caller's larger
    // buffer too.
    if (text.size() > 63) text.resize(63);
    if (buffer != nullptr && length > 0) {
        copyCut(buffer, length, text.c_str());
        return buffer;
    }
    copyCut(own, sizeof own, text.c_str());
    return own;
}

RGB8 qozRenderDecal::Color() const { return EntData::Color(); }

void qozRenderDecal::Color(const RGB8& colour)
{
    EntData::Color(colour);
    // The logo shader follows the entity's colour; it is then wired again so that the decal
    // shaders see the change.
    m_logo.SetColor(colour, 0);
    _Wire();
}

void qozRenderDecal::Color(short r, short g, short b)
{
    EntData::Color(r, g, b);
    // Reads the colour back from the pen after the base class has set it, so the logo gets the
    // colour as stored there and not the raw arguments.
    m_logo.SetColor(m_flags.pen.GetRGB(), 0);
    _Wire();
}

void DECAL_InstallKind()
{
    // Registers how an empty decal is made for this entity type. Without memory the function
    // returns null, which its caller must expect.
    ENT_RegisterKind(ENT_RENDER_DECAL, []() -> EntData* { return new (std::nothrow) qozRenderDecal(); });
}
