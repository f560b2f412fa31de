// Render properties: the entity that carries a material for its parent (a
// body, a set of faces of a solid, a decal), linked below it by a link of
// kind 87. So far in its least form: it holds its material, and the calls
// that would attach materials to entities build and check the material and
// attach nothing.
#pragma once

#include <memory>

#include "entities/core/entity.h"

class qozRenderMaterial;
class qozMaterialSpec;

class qozRenderProps : public EntData {
public:
    // A copy of the material; `level` is kept for the document record.
    qozRenderProps(const qozRenderMaterial& material, short level);
    ~qozRenderProps() override;

    qozRenderMaterial* GetMaterial() const { return m_material.get(); }
    short Level() const { return m_level; }

private:
    std::unique_ptr<qozRenderMaterial> m_material;
    short m_level = -1;
};

// The first render properties linked below the entity (kind 87); null when
// none.
qozRenderProps* RENU_GetEntRenderProps(const EntData* ent);
// The entity's render properties whose material applies to the whole
// entity; null when none.
qozRenderProps* RENU_GetEntMainRenderProps(const EntData* ent);
// Gives the entity a material made from the entry. Least form: the material
// is built and checked, nothing is attached, the result is 0.
short RENU_SetEntMaterial(EntData* ent, const qozMaterialSpec& spec, qozRenderProps** made);
// Gives the owner a face material (a material with its face list). Least
// form as RENU_SetEntMaterial.
short RENU_AddFaceMaterial(EntData* owner, const qozRenderMaterial& material);
