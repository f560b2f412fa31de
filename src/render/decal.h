// The decal: a picture laid onto a face of a solid or surface for
// photorendering. A logo (an image, a plain colour or a shader) shows
// through a mask (a stencil image, a uniform opaqueness or a shader), is cut
// by a crop (a tile or a shader) and is wrapped onto the face planar,
// cylindrical or spherical. A document entity of type 36 hung below its body
// by a link of kind 99; it owns a small network of six shaders, which the
// body's material layers over its own colour.
#pragma once

#include <cstdint>
#include <memory>

#include "base/draw_records.h"
#include "entities/core/entity.h"
#include "entities/core/read_checks.h"
#include "render/role_shaders.h"

// One row of a mode table: the id, the name, the shader prototype (null for
// the Shader modes, whose prototype is given separately).
struct DECAL_MODETXT {
    int id;
    const char* name;
    const char* prototype;
};

// Wrap, mask, logo and crop modes.
enum : unsigned short {
    DECAL_WRAP_SHADER = 1,
    DECAL_WRAP_PLANAR = 2,
    DECAL_WRAP_CYLINDRICAL = 3,
    DECAL_WRAP_SPHERICAL = 4,
    DECAL_WRAP_NORMAL = 5,
    DECAL_MASK_SHADER = 101,
    DECAL_MASK_TEXT = 102, // in records only: no table row
    DECAL_MASK_STENCIL = 103,
    DECAL_MASK_FACTOR = 104,
    DECAL_LOGO_SHADER = 1001,
    DECAL_LOGO_IMAGE = 1002,
    DECAL_LOGO_COLOR = 1003,
    DECAL_LOGO_OLD_IMAGE = 1004, // in records only: read as an image logo
    DECAL_CROP_SHADER = 2001,
    DECAL_CROP_TILE = 2002,
};

// Table lookups: the first row whose name equals `name` (case ignored);
// 0 for a missing table, count or name, or no such row.
short _FindModeData(const DECAL_MODETXT* table, int count, const char* name, int& index);
// The name of the first row with the id, copied into the buffer (cut and
// terminated) or, without one, the table's own text; null for an id not in
// the table.
const char* _GetModeStr(const DECAL_MODETXT* table, int count, unsigned short id, char* buffer, int length);

// The n-th row (from 0) and 1; 0 past the end.
short DECAL_GetWrapModeData(int n, DECAL_MODETXT& row);
short DECAL_GetMaskModeData(int n, DECAL_MODETXT& row);
short DECAL_GetLogoModeData(int n, DECAL_MODETXT& row);
short DECAL_GetCropModeData(int n, DECAL_MODETXT& row);
const char* DECAL_WrapModeIdToStr(unsigned short id, char* buffer = nullptr, int length = 0);
const char* DECAL_MaskModeIdToStr(unsigned short id, char* buffer = nullptr, int length = 0);
const char* DECAL_LogoModeIdToStr(unsigned short id, char* buffer = nullptr, int length = 0);
const char* DECAL_CropModeIdToStr(unsigned short id, char* buffer = nullptr, int length = 0);
// The id of a name, 0 when none.
unsigned short DECAL_WrapModeStrToId(const char* name);
unsigned short DECAL_MaskModeStrToId(const char* name);
unsigned short DECAL_LogoModeStrToId(const char* name);
unsigned short DECAL_CropModeStrToId(const char* name);

// The data that copies, assignments and undo move as one block.
struct DecalData {
    int32_t faceId = -1;
    double u = 0.0;
    double v = 0.0;
    int16_t lockNormal = 1;
    int16_t autoWrap = 1;
    double rotation = 0.0;
    double width = 1.0;
    double height = 1.0;
    uint16_t cropMode = 0;
    uint16_t wrapMode = 0;
    uint16_t maskMode = 0;
    uint16_t logoMode = 0;
    char maskText[256] = {};
    TextData maskStyle;
};

// The face position of the location, which undo of points gives back.
struct DecalFacePlace {
    int32_t faceId = -1;
    double u = 0.0;
    double v = 0.0;
};

class IniFile;

class qozRenderDecal : public EntData {
public:
    // A decal of the defaults; with a spec file name, read from it (a failed
    // read keeps the defaults and whatever was read before the failure).
    explicit qozRenderDecal(const char* specFile = nullptr);
    qozRenderDecal(const qozRenderDecal& other);
    // Takes the other's data block, flags (fresh id, not selected), points,
    // its four mode shaders and its mask factor.
    qozRenderDecal& operator=(const qozRenderDecal& other);
    ~qozRenderDecal() override;

    void Undo(UndoActionType action, UndoFlagType flag) override;
    // Display, picking and transforms (decal_display.cpp).
    void CalcDisplayPts(short flags, double value) override;
    void CalcExtents(short how) override;
    void GetExtents(short kind, Pt3D* min, Pt3D* max) override;
    void Modify(short mode, Matrix4 m, Pt3D* pick) override;
    short EntSelect(const SelectStruct& settings, double* pick, SelectInfoStruct* info) override;
    void Draw(short mode) override;
    // A transformed copy hung below the same body; a copy made into the
    // clipboard hangs below nothing (the paste links the pasted set).
    EntData* Copy(const Matrix4& m) override;
    // The outline into `points` (at most 40); its point count.
    short _CalcWrapPts(Pt3D* points, Pt3D x, Pt3D y) const;
    // Outline and the three axis lines of `size` (0 or less: the larger of
    // width and height); the point count, 0 without points.
    short _CalcDrawPts(Pt3D* points, double size) const;
    // Turns the decal rotation with a transform that rotates.
    void ApplyRotation(const Matrix4& m);
    // The points the base operations count: the wrap centre only with show
    // points on and the normal not locked.
    long CountedPoints() const;
    using EntData::Copy;
    char* GetSubName(char* buffer, short length, short withId) override;
    RGB8 Color() const override;
    void Color(const RGB8& colour) override;
    void Color(short r, short g, short b) override;

    // Modes (Algorithms: an id not in the table gives 0 and changes nothing;
    // the current id without force gives 1 and changes nothing; else the
    // kind's shader is made anew from the row's prototype and wired in).
    unsigned short GetWrapMode() const { return m_data.wrapMode; }
    unsigned short GetWrapMode(const char* name) const { return DECAL_WrapModeStrToId(name); }
    const char* GetWrapModeStr(char* buffer = nullptr, int length = 0) const;
    const char* GetWrapModeStr(unsigned short id, char* buffer, int length) const;
    short SetWrapMode(unsigned short id, short force);
    unsigned short SetWrapMode(const char* name);
    unsigned short GetMaskMode() const { return m_data.maskMode; }
    unsigned short GetMaskMode(const char* name) const { return DECAL_MaskModeStrToId(name); }
    const char* GetMaskModeStr(char* buffer = nullptr, int length = 0) const;
    const char* GetMaskModeStr(unsigned short id, char* buffer, int length) const;
    short SetMaskMode(unsigned short id, short force);
    unsigned short SetMaskMode(const char* name);
    unsigned short GetLogoMode() const { return m_data.logoMode; }
    unsigned short GetLogoMode(const char* name) const { return DECAL_LogoModeStrToId(name); }
    const char* GetLogoModeStr(char* buffer = nullptr, int length = 0) const;
    const char* GetLogoModeStr(unsigned short id, char* buffer, int length) const;
    short SetLogoMode(unsigned short id, short force);
    unsigned short SetLogoMode(const char* name);
    unsigned short GetCropMode() const { return m_data.cropMode; }
    unsigned short GetCropMode(const char* name) const { return DECAL_CropModeStrToId(name); }
    const char* GetCropModeStr(char* buffer = nullptr, int length = 0) const;
    const char* GetCropModeStr(unsigned short id, char* buffer, int length) const;
    short SetCropMode(unsigned short id, short force);
    unsigned short SetCropMode(const char* name);

    // Typed setters: 1 on success.
    short SetWrapAsShader(const char* prototype);
    short SetCropAsShader(const char* prototype);
    short SetMaskAsShader(const char* prototype);
    short SetLogoAsShader(const char* prototype);
    short SetCropAsTile(double sFuzz, double tFuzz);
    short SetMaskAsStencil(const char* file);
    // The mask factor is remembered even when the mode cannot be set.
    short SetMaskAsFactor(double factor);
    // Text masks have no shader: 0, nothing changes.
    short SetMaskAsText(const char* text, const TextData& style);
    short SetLogoAsImage(const char* file);
    short SetLogoAsColor(const RGB8& colour);
    short SetLogoAsColor() { return SetLogoAsColor(Color()); }
    // A logo and a stencil mask from one picture with transparency: the
    // picture saved as "<stem>Logo.jpg", its alpha (times the factor) as the
    // red of "<stem>Mask.jpg", both in the texture folder. An existing file
    // of either name is replaced only with the user's yes.
    short ExtractMaskFromFile(const char* file, double factor);
    // The material's colour under the decal, in both decal shaders.
    short _SetBaseColor(const qozShaderColor& colour);

    void SetRotation(double degrees) { m_data.rotation = degrees; }
    double GetRotation() const { return m_data.rotation; }
    void SetWidth(double w) { m_data.width = w <= 0.0001 ? 1.0 : w; }
    void SetHeight(double h) { m_data.height = h <= 0.0001 ? 1.0 : h; }
    double GetWidth() const { return m_data.width; }
    double GetHeight() const { return m_data.height; }
    bool DataIsValid() const { return GetNumDefPts() >= 2; }

    // Getters.
    double GetMaskFactor() const;
    const char* GetMaskStencil(char* buffer = nullptr, int length = 0) const;
    const char* GetLogoImage(char* buffer = nullptr, int length = 0) const;
    const char* GetMaskText(char* buffer = nullptr, int length = 0) const;
    RGB8 GetLogoAsColor() const;

    const DecalData& Data() const { return m_data; }
    DecalData& Data() { return m_data; }
    double MaskFactorCache() const { return m_maskFactor; }

    // The shaders, for the material that layers the decal and for tests.
    const qozShaderColor& OuterShader() const { return m_outer; }
    const qozShaderTxSpace& TextureSpace() const { return m_txSpace; }
    qozShaderTxSpace& TextureSpace() { return m_txSpace; }
    const qozShaderTrans& CropShader() const { return m_crop; }
    const qozShaderColor& InnerShader() const { return m_inner; }
    const qozShaderColor& LogoShader() const { return m_logo; }
    const qozShaderTrans& MaskShader() const { return m_mask; }
    // Sets the four mode shaders into the two decal shaders again; callers
    // that changed the texture space call it so that both decal shaders map
    // with it.
    void _Wire();

    // Storage (decal_storage.cpp): the spec file of the decal library and
    // the document record (version 1 at file level 8 and below, else 2).
    short ReadSpecFile(const char* path);
    // Writes every part the reader reads; 0 when the file cannot be written.
    short WriteSpecFile(const char* path, const char* category, const char* name);
    short _ReadCropSpec(IniFile& ini);
    short _ReadWrapSpec(IniFile& ini);
    short _ReadMaskSpec(IniFile& ini);
    short _ReadLogoSpec(IniFile& ini);
    short Write(FileStream file, char kind, short fileLevel);
    // 101 read; 100 passed over (a newer version); 102 damaged.
    short Read(FileStream file, char kind, const ENT_SizedBlock& block);
    short WriteOther(FileStream file, char kind, short fileLevel) override;
    short ReadOther(FileStream file, char kind) override;

    // Placement on the face (decal_placement.cpp). The normal runs from the
    // wrap centre to the location; the wrap radius is their distance.
    Pt3D Normal() const;
    Pt3D GetLocation() const;
    Pt3D GetWrapCenter() const;
    double GetWrapRadius() const;
    // Moves the wrap centre to r behind the location; a decal without points
    // keeps r for its placement. 0 for r of 0.0001 or less.
    short SetWrapRadius(double r);
    // The decal axes across a normal, turned by the rotation (by 90 degrees
    // less for a cylindrical wrap).
    short _CalcXYAxis(const Pt3D& normal, Pt3D& x, Pt3D& y) const;
    // Places the decal at a face point with the face's curvatures there,
    // choosing the wrap from them when the auto-wrap flag is set or r is 0.
    short Regen(const Pt3D& point, Pt3D& normal, double k1, double k2, double r);
    // Places the decal again from its face id and face parameters on its
    // display parent; a face that cannot be evaluated keeps the decal where
    // it is and gives 0.
    short Regen() override;
    // The texture space and the crop range from the location and centre.
    short _SetShaderData(Pt3D origin, Pt3D centre);
    // The body the decal is evaluated on, and the entity a copy is linked
    // below (the solid's history container, made when needed).
    EntData* _GetDisplayParent(EntData** out = nullptr) const;
    EntData* _GetContainerParent(EntData** out = nullptr) const;
    // The first body the decal hangs below.
    EntData* _GetParent() const;

    // The default size by the document's unit, in model length.
    static double _DefWdHt();
    // A bare name's full path in the texture folder (the name itself when it
    // is not there, with a warning); a path is copied unchanged.
    static const char* _FixTextureFileName(const char* name, char* buffer = nullptr, int length = 0);

    // Undo records of the points (face place) and of the whole decal.
    static short _RestoreDecalUndoPtsCB(EntData* entity, long* data, long size);
    static short _RestoreDecalUndoMiscCB(EntData* entity, long* data, long size);

private:
    void _InitData();
    template <class S>
    short setMode(const DECAL_MODETXT* table, int count, uint16_t& current, unsigned short id, short force, S& shader);

    DecalData m_data;
    double m_maskFactor = 1.0;
    // The wrap radius given before the decal has points.
    double m_pendingRadius = 1.0;
    // Set while the stored box is worked out: it holds the outline too, so
    // that a pick or a snap inside the outline is offered the decal.
    bool m_storingExtents = false;
    // Declared in the order of creation; destroyed the other way round.
    qozShaderColor m_outer;
    qozShaderTxSpace m_txSpace;
    qozShaderTrans m_crop;
    qozShaderColor m_inner;
    qozShaderColor m_logo;
    qozShaderTrans m_mask;
    std::unique_ptr<qozShaderColor> m_baseColour;
};

// Registers the decal kind with the document reader.
void DECAL_InstallKind();
