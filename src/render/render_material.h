// The render material: what an entity, a set of faces of a solid or a light
// carries into the photorender scene. A renderer material with up to five
// role shaders (colour, reflectance, transparency, displacement, texture
// space), the five edit records that tie the simple material values to
// shader arguments, the face list of a face material, and the decals layered
// over it while a scene is built. It is itself a library entry of the
// materials folder and reads and writes its spec file (material_spec.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/fileio.h"
#include "render/material_spec.h"
#include "render/preview_defaults.h"
#include "render/role_shaders.h"

namespace engine {
struct Material;
}
class qozRenderDecal;

// Which shader argument one simple material value drives.
struct _EditData {
    short enabled = 0;
    char argName[32] = {};
    char shaderType[32] = {};
    int32_t classId = 0;
    char label[32] = {};

    void Clear() { *this = _EditData(); }
};

// The five edit records, in their stored order.
enum : int { EDIT_Reflectivity = 0, EDIT_Transparency, EDIT_Roughness, EDIT_Scale, EDIT_TextureFile, EDIT_Count };

short _IsValidMatShaderClassId(unsigned int id);

// The module path of the material's messages.
inline constexpr const char* RENMAT_LogContext = "photorender/qozrendermaterial";

class qozRenderMaterial : public qozMaterialSpec {
public:
    // Null: a renderer material without shaders (for Read to fill); empty:
    // the default shaders; else read from the spec file.
    explicit qozRenderMaterial(const char* specFile);
    explicit qozRenderMaterial(const qozMaterialSpec& spec);
    qozRenderMaterial(const qozRenderMaterial& other);
    ~qozRenderMaterial() override;
    qozRenderMaterial& operator=(const qozRenderMaterial& other);
    short CopyShaders(const qozRenderMaterial& other);

    void qozRenderMaterialInit(const char* specFile);
    void qozRenderMaterialCleanup();
    void _qozRenderMaterialPostFixup();

    // The spec file (material_spec.cpp).
    short ReadSpecFile(const char* specFile) override;
    short WriteSpecFile(const char* specFile, const char* category, const char* name) override;
    short _ReadQRSEditArgData(IniFile& ini, const char* section, _EditData& record);
    short _WriteQRSEditArgData(IniFile& ini, const char* section, const _EditData& record);

    // Role shaders. A shader given to a role is an object of that role's
    // class (made by AllocShader or as a role shader); the class id it holds
    // is checked against the role.
    qozShader* GetShader(unsigned int id) const;
    qozShader* GetShader(unsigned int id, const char* type, short& created);
    static qozShader* AllocShader(unsigned int id, const char* type);
    short SetShader(qozShader* shader, qozShader** old = nullptr);
    short SetShader(unsigned int id, const char* type, qozShader** old = nullptr);
    short SetShaderColor(qozShaderColor* shader, qozShaderColor** old = nullptr, short refreshEntityColour = 1);
    short SetShaderRefl(qozShaderRefl* shader, qozShaderRefl** old = nullptr);
    short SetShaderTrans(qozShaderTrans* shader, qozShaderTrans** old = nullptr);
    short SetShaderDispl(qozShaderDispl* shader, qozShaderDispl** old = nullptr);
    short SetShaderTxSpace(qozShaderTxSpace* shader, qozShaderTxSpace** old = nullptr);
    short _SetShader(unsigned int id, qozShader* shader);
    void* GetColorPtr() const { return m_colour ? m_colour->GetShPtr() : nullptr; }
    void* GetReflPtr() const { return m_refl ? m_refl->GetShPtr() : nullptr; }
    void* GetTransPtr() const { return m_trans ? m_trans->GetShPtr() : nullptr; }
    void* GetDisplPtr() const { return m_displ ? m_displ->GetShPtr() : nullptr; }
    void* GetTxSpacePtr() const { return m_txSpace ? m_txSpace->GetShPtr() : nullptr; }
    engine::Material* RendererMaterial() const { return m_material; }

    // Entity colour.
    short UseEntityColor() const;
    short SetUseEntityColor(short on);
    short SetColor(RGB8 colour, short force);
    short SetColor(RGBFloat colour, short force);

    // Decals layered over the material's own colour and reflectance; null
    // restores them.
    short AddDecal(qozRenderDecal* decal);
    void _RemoveTemporaryShaders();
    const std::vector<std::unique_ptr<qozShader>>& TemporaryShaders() const { return m_temporary; }

    // The document record: 101 written. Reading gives 100 (nothing read),
    // 101 (role shaders), 102 (none), or 0 for a damaged record.
    short Write(FileStream file, char kind, short docVersion) const;
    short Read(FileStream file, char kind);
    void _DebugDumpToMsgLog(const char* title);

    // Edit values (material_edit_values.cpp).
    short GetReflectivity(double& value) const;
    short GetTransparency(double& value) const;
    short GetRoughness(double& value) const;
    short GetScale(double& value) const;
    short SetReflectivity(double value);
    short SetTransparency(double value);
    short SetRoughness(double value);
    short SetScale(double value);
    short GetTextureFile(char* buffer, unsigned int size) const;
    short SetTextureFile(const char* name);
    std::string GetReflLabel() const;
    std::string GetTransLabel() const;
    std::string GetRoughLabel() const;
    std::string GetScaleLabel() const;
    std::string GetTextureLabel() const;

    _EditData& EditRecord(int which) { return m_edit[which]; }
    const _EditData& EditRecord(int which) const { return m_edit[which]; }
    std::vector<int32_t>& FaceList() { return m_faces; }
    const std::vector<int32_t>& FaceList() const { return m_faces; }
    short MainMaterial() const { return m_mainMaterial; }
    void SetMainMaterial(short on) { m_mainMaterial = on; }
    CPreviewSectionInfo& PreviewInfo() { return m_preview; }
    // The shape the material's previews show, by its English name; the
    // assignment leaves it as it was.
    void SetPreviewShapeType(std::string shape) { m_preview.shape = std::move(shape); }
    const std::string& GetPreviewShapeType() const { return m_preview.shape; }

private:
    void makeEmpty();
    template <class S>
    short installRole(std::unique_ptr<S>& role, S* shader, S** old, bool attach);
    template <class S>
    void copyRole(std::unique_ptr<S>& role, const std::unique_ptr<S>& source, bool attach);
    bool usable() const;
    short getNumeric(int which, double& value) const;
    short setNumeric(int which, double value);
    short setOnTarget(int which, const char* textValue, double value);

    _EditData m_edit[EDIT_Count];
    // Each role holds a shader object of its own class.
    std::unique_ptr<qozShaderRefl> m_refl;
    std::unique_ptr<qozShaderTrans> m_trans;
    std::unique_ptr<qozShaderDispl> m_displ;
    std::unique_ptr<qozShaderColor> m_colour;
    std::unique_ptr<qozShaderTxSpace> m_txSpace;
    engine::Material* m_material = nullptr;
    std::vector<std::unique_ptr<qozShader>> m_temporary;
    std::unique_ptr<qozShaderRefl> m_workingCopy;
    std::vector<int32_t> m_faces;
    short m_mainMaterial = 1;
    CPreviewSectionInfo m_preview;
};
