// The light: a document entity of type 25 whose sub-type is its kind
// (distant, point, spot, ambient, line, area). Distant, point, spot and
// ambient lights are defined by a location and a target; a line light by the
// points of its path, taken from its path curve when it hangs below one; an
// area light by the vertices of its emitting face followed by one normal tip
// per vertex normal, taken from the mesh, solid or surface it hangs below.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/draw_records.h"
#include "base/math/dpt3d.h"
#include "entities/core/entity.h"
#include "entities/core/read_checks.h"

class FaceListClass;

enum : unsigned char {
    LIGHT_DISTANT = 0,
    LIGHT_POINT = 1,
    LIGHT_SPOT = 2,
    LIGHT_AMBIENT = 4,
    LIGHT_LINE = 5,
    LIGHT_AREA = 6,
};

// One row of an id/text table.
struct _IDTXTDATA {
    unsigned short id;
    const char* text;
};

// The data that undo, copies and assignments move as one block. The
// renderer's object is kept apart: it belongs to this light alone.
struct LightData {
    int16_t isOn = 1;
    int16_t visualize = 1;
    double intensity = 0.75;
    uint16_t attenuation = 1;
    int16_t castShadows = 1;
    int16_t volumetricShadows = 0;
    uint16_t shadowType = 1;
    int32_t shadowResolution = 0;
    double shadowSoftness = 1.0;
    int32_t shadowQuality = 4;
    double coneAngle = 45.0;
    double coneDeltaAngle = 5.0;
    double beamDistribution = 1.0;
    char imgFile[256] = {};
    Pt3D areaNormal{0.0, 0.0, 0.0};
};

// The table row whose name equals `name` (case ignored), the first in table
// order; -1 when none. `index` takes the row.
short _FindIdTxtData(const _IDTXTDATA* table, int count, const char* name, int* index);
// The text of the row with the id: copied into the buffer (cut, terminated)
// when one of positive length is given, else the table's own text; null for
// an id not in the table.
const char* _GetModeStr(const _IDTXTDATA* table, int count, unsigned short id, char* buffer, unsigned length);

const char* LIGHT_LightTypeIdToStr(unsigned short id, char* buffer = nullptr, unsigned length = 0);
const char* LIGHT_ShadowTypeIdToStr(unsigned short id, char* buffer = nullptr, unsigned length = 0);
const char* LIGHT_AttenuationIdToStr(unsigned short id, char* buffer = nullptr, unsigned length = 0);
// The id of a name; names not in the table give -1 for kinds and 0 for the
// others, with `found` (when given) cleared.
short LIGHT_LightTypeStrToId(const char* name, short* found = nullptr);
short LIGHT_ShadowTypeStrToId(const char* name, short* found = nullptr);
short LIGHT_AttenuationStrToId(const char* name, short* found = nullptr);
bool LIGHT_IsShadowType(unsigned short id);
bool LIGHT_IsAttenuation(unsigned short id);

// The display copy of one boundary curve of an area light's parent.
using LightCurvePoints = std::vector<DPt3D>;
using LightCurveList = std::vector<LightCurvePoints>;

class LightClass : public EntData {
public:
    LightClass();
    LightClass(unsigned char kind, double intensity);
    // Two defining points, the location and a target one unit away along
    // the direction (see Direction).
    LightClass(unsigned char kind, const Pt3D& location, const Pt3D& direction, double intensity);
    LightClass(const LightClass&) = delete;
    ~LightClass() override;

    static constexpr double AmbLightIntensity = 0.2;
    static constexpr RGB8 AmbLightColor{255, 255, 255};
    static constexpr double LIGHT_DefAmbientIntensity = 0.2;

    static void _InitLightData(LightClass& light);

    unsigned char Kind() const { return m_flags.subType; }
    void SetKind(unsigned char kind) { m_flags.SetSubType(kind); }

    // The unit vector from the location to the target.
    Pt3D Direction() const;
    // Re-aims: target = location + d * L, L the location-to-target distance
    // (1 below 0.0001); a d shorter than 0.0001 becomes (0, 0, -1). d is not
    // normalised: its length scales L.
    void Direction(const Pt3D& d);
    void ChangeDirection() override;

    // 1 and set for an id of the table, else 0 and nothing changes.
    short Attenuation(unsigned short id);
    bool Attenuation(const char* name);
    void SetImgFile(const char* path);
    const char* GetImgFile(char* buffer = nullptr, unsigned length = 0) const;
    double GetGoniometricLineLength() const;
    // v scaled to k times the width of the current view's box (v itself
    // when it has no length or there is no current view).
    static Pt3D CalcArrowByOrientationAndLength(Pt3D v, double k);

    // The light data block: copied in (the renderer object dropped) or out.
    void CopyData(const LightClass* other);
    void CopyData(const LightData& data);
    const LightData& Data() const { return m_data; }
    // Field edits go through here: the renderer object no longer matches.
    LightData& EditData();
    void* RenderHandle() const { return m_renderHandle; }
    void SetRenderHandle(void* handle);
    void DestroyRenderHandle();
    // Lets go of the renderer's object without destroying it (a render that
    // found it gone); answers it.
    void* ReleaseRenderHandle();

    FaceListClass* GetFaceList() override { return m_faceList.get(); }
    const FaceListClass* FaceList() const { return m_faceList.get(); }
    // Takes the list (null drops it).
    void SetFaceList(FaceListClass* faces);
    const std::array<std::unique_ptr<LightCurveList>, 3>& CurveLists() const { return m_curves; }
    void SetCurveList(int which, std::unique_ptr<LightCurveList> list);

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void Modify(short mode, Matrix4 m, Pt3D* pick) override;
    EntData* Copy(const Matrix4& m) override;
    short Regen() override;

    // The symbol of the kind in the current view (lights are no geometry:
    // the symbol is a share of the view's width, so it keeps its size on
    // screen), its box, and picking by it.
    void Draw(short mode) override;
    // The box of the symbol, empty first; bit 4 of the kind: in view
    // coordinates.
    void GetExtents(short kind, Pt3D* min, Pt3D* max) override;
    // The cached box: the defining points the light shows (the location
    // alone of a distant, point, spot or ambient light without its target
    // shown), never the zoom-dependent symbol.
    void CalcExtents(short how) override;
    short EntSelect(const SelectStruct& settings, double* pick, SelectInfoStruct* info) override;

    // Undo callbacks: 0 unless both are given and the entity is a light.
    static short RestoreLightData(EntData* entity, long* data, long size);
    static short RestoreLightFaceList(EntData* entity, long* data, long size);

private:
    short read(FileStream file, char kind, const ENT_SizedBlock& block);
    short readVersion1(FileStream file, char kind, const ENT_SizedBlock& block);
    void pointsFromFaces();
    // The faces (and, of solids and trimmed surfaces, the boundary curves)
    // of the entity the light hangs below, merged into one face.
    void rebuildFrom(EntData* parent);

    LightData m_data;
    void* m_renderHandle = nullptr;
    std::unique_ptr<FaceListClass> m_faceList;
    std::array<std::unique_ptr<LightCurveList>, 3> m_curves;
};

// Lights read as lights, no longer as generic entities.
void LIGHT_InstallKind();
