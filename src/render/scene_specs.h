// The library entries of a render's scene: a background, a foreground, a
// decal and an environment map, each a render library entry whose spec file
// describes the item; applying one makes its item the document's (the decal
// entry only tells whether an object can take its decal). Each shows its
// item in its preview.
#pragma once

#include <memory>

#include "render/render_spec.h"

class IniFile;
class qozLwEnvMap;
class qozRenderDecal;

class qozBackgroundSpec : public qozRenderSpec {
public:
    explicit qozBackgroundSpec(const char* path);
    // The entry's background becomes the document's (the none entry
    // removes it), no longer the default one; the entity is not used.
    short Apply(EntData* ent) override;
    // A background is the document's, not an object's: nothing, 0.
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
    // The preview shows the file's own background ("Background", with
    // "PreviewBackground" over it), or none: no fallback.
    short _InitBackground(IniFile& file, qozShaderBGround& shader) override;
};

class qozForegroundSpec : public qozRenderSpec {
public:
    explicit qozForegroundSpec(const char* path);
    short Apply(EntData* ent) override;
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
    // "Foreground" with "PreviewForeground" over it, or none.
    short _InitForeground(IniFile& file, qozShaderFGround& shader) override;
};

class qozDecalSpec : public qozRenderSpec {
public:
    explicit qozDecalSpec(const char* path);
    // The copy starts without a preview decal.
    qozDecalSpec(const qozDecalSpec& other);
    qozDecalSpec& operator=(const qozDecalSpec&) = delete;
    ~qozDecalSpec() override;
    // 1 when the entity is selected, sound and of a renderable type: the
    // library browser then places the decal on one of its faces. Nothing
    // changes.
    short Apply(EntData* ent) override;
    // The count of the selected objects that can take the decal.
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
    virtual int Apply(SelectClass* selection, qozDecalSpec* spec);
    // The decal of the spec file placed as "DecalPreview" says and layered
    // over the object's material, then the base object and floor.
    short _LoadGeometry(IniFile& file, qozRenderWorld& world, qozRenderMaterial& object,
                        qozRenderMaterial& floor) override;
    // Takes the decal layer off the object's material and drops the decal.
    void _PreviewImgCleanup(qozRenderWorld& world, qozRenderMaterial& object, qozRenderMaterial& floor) override;
    const qozRenderDecal* PreviewDecal() const { return m_previewDecal.get(); }

private:
    std::unique_ptr<qozRenderDecal> m_previewDecal;
};

class qozEnvMapSpec : public qozRenderSpec {
public:
    // The entry's preview is rendered inside its map.
    explicit qozEnvMapSpec(const char* path);
    // The entity (when given) shows the environment; the entry's map
    // becomes the document's.
    short Apply(EntData* ent) override;
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
    // Fills the map from the entry's spec file: 1 when the file describes
    // one.
    virtual short InitLwEnvMap(IniFile& file, qozLwEnvMap& map);
};
