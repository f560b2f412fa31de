// Render properties: the entities that carry photorender settings inside a
// document, so that they are stored, copied and undone with it.
// qozRenderProps (type 34) gives its parent (a body, a set of faces of a
// solid, a decal) a material and per-object render flags; it is linked
// below the parent by a link of kind 87. qozModelRenderProps (type 35)
// holds the document render settings: background, foreground, environment
// map and its reflectance, sunlight and the sun shader made from it, and the
// wireframe settings. Both are derived entities (owner kind 1), never picked
// or drawn by themselves.
#pragma once

#include <memory>

#include "entities/core/entity.h"

class qozRenderMaterial;
class qozMaterialSpec;
class qozShaderTxSpace;
class qozShaderFGround;
class qozShaderBGround;
class qozShaderRefl;
class qozShaderLight;
class qozShaderTone;
class qozLwEnvMap;
class SunLightRenderProperties;
class WireframeGeometryRenderProperties;

class qozRenderProps : public EntData {
public:
    // Takes the material (may be null); face id -1 for whole-entity
    // properties. The double-sided flag comes from the material's spec file.
    explicit qozRenderProps(qozRenderMaterial* material = nullptr, long faceId = -1);
    qozRenderProps(const qozRenderProps& other);
    qozRenderProps& operator=(const qozRenderProps& other);
    ~qozRenderProps() override;

    qozRenderMaterial* GetMaterial(qozRenderMaterial** out = nullptr) const;
    // Deletes the previous material and takes the new one.
    void SetMaterial(qozRenderMaterial* material);
    short SetTxSpace(qozShaderTxSpace* space);
    qozShaderTxSpace* GetTxSpace(qozShaderTxSpace** out = nullptr) const;
    void SetFaceId(long id) { m_faceId = id; }
    long GetFaceId() const { return m_faceId; }

    // The document record: version 2 below level 8, 4 at 8, 6 above.
    short Write(FileStream file, char kind, short level);
    short WriteOther(FileStream file, char kind, short level) override;
    short Read(FileStream file, char kind);
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(const Matrix4&) override;
    char* GetSubName(char* buffer, short length, short withId) override;

    static short _RenPropsUndoMiscCB(EntData* entity, long* data, long size);

    short changedMaterial = 0;
    short castsShadows = 1;
    short receivesShadows = 1;
    short doubleSided = 0;
    short backdrop = 0;
    short legacy = 0;

protected:
    void readDoubleSided();

    std::unique_ptr<qozRenderMaterial> m_material;
    long m_faceId = -1;
};

class qozModelRenderProps : public qozRenderProps {
public:
    qozModelRenderProps();
    qozModelRenderProps(const qozModelRenderProps& other);
    qozModelRenderProps& operator=(const qozModelRenderProps& other);
    ~qozModelRenderProps() override;

    // The background; with `create`, the default one of the colour
    // preferences when there is none (and the default-background flag set).
    qozShaderBGround* GetBackground(short create);
    qozShaderFGround* GetForeground(short create);
    qozLwEnvMap* GetLwEnvMap();
    qozShaderRefl* GetLwEnvMapRefl();
    SunLightRenderProperties* GetSunLightRenderProperties();
    WireframeGeometryRenderProperties* GetWireframeGeometryRenderProperties();
    qozShaderLight* GetSunShader() const { return m_sunShader.get(); }

    // Each takes the new member (null allowed) and destroys the old one.
    void SetForeground(qozShaderFGround* shader);
    void SetBackground(qozShaderBGround* shader);
    void SetLwEnvMap(qozLwEnvMap* map);
    void SetLwEnvMapRefl(qozShaderRefl* shader);
    void SetSunLightRenderProperties(SunLightRenderProperties* sun);
    void SetWireframeGeometryRenderProperties(WireframeGeometryRenderProperties* wireframe);
    void SetSunShader(qozShaderLight* sun);
    short IsDefaultBackground() const { return m_defaultBackground; }
    void SetDefaultBackground(short on) { m_defaultBackground = on != 0 ? 1 : 0; }

    // The library's process-wide tone list.
    short SetToneShader(qozShaderTone* tone);
    short DestroyToneList();

    const qozShaderBGround* Background() const { return m_background.get(); }
    const qozShaderFGround* Foreground() const { return m_foreground.get(); }
    const qozLwEnvMap* LwEnvMap() const { return m_envMap.get(); }
    const qozShaderRefl* LwEnvMapRefl() const { return m_envRefl.get(); }
    const SunLightRenderProperties* Sun() const { return m_sun.get(); }
    const WireframeGeometryRenderProperties* Wireframe() const { return m_wireframe.get(); }

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(const Matrix4&) override;

    static short _ModelRenPropsUndoMiscCB(EntData* entity, long* data, long size);

private:
    short readModel(FileStream file, char kind);

    std::unique_ptr<qozShaderFGround> m_foreground;
    std::unique_ptr<qozShaderBGround> m_background;
    short m_defaultBackground = 0;
    std::unique_ptr<qozLwEnvMap> m_envMap;
    std::unique_ptr<qozShaderRefl> m_envRefl;
    std::unique_ptr<SunLightRenderProperties> m_sun;
    std::unique_ptr<qozShaderLight> m_sunShader;
    std::unique_ptr<WireframeGeometryRenderProperties> m_wireframe;
};

// Reads render properties of both types as themselves.
void RENDERPROPS_InstallKinds();

// The first render properties linked below the entity (kind 87); null when
// none.
qozRenderProps* RENU_GetEntRenderProps(const EntData* ent);
// The entity's render properties whose material applies to the whole
// entity; null when none.
qozRenderProps* RENU_GetEntMainRenderProps(const EntData* ent);
// Gives the owner a face material: render properties of their own with a
// copy of the material (its face list names the faces), linked below the
// owner and appended to the active document. 1 when attached, the new
// properties in *made when it is given.
short RENU_AddFaceMaterial(EntData* owner, const qozRenderMaterial& material, qozRenderProps** made = nullptr);
