// Render properties in their least form: the material they hold, found
// below an entity by its link of kind 87.
#include "render/render_props.h"

#include "base/msglog.h"
#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "render/render_material.h"

qozRenderProps::qozRenderProps(const qozRenderMaterial& material, short level)
    : m_material(std::make_unique<qozRenderMaterial>(material)), m_level(level)
{
    m_flags.type = ENT_RENDER_PROPS;
}

qozRenderProps::~qozRenderProps() = default;

qozRenderProps* RENU_GetEntRenderProps(const EntData* ent)
{
    if (ent == nullptr) return nullptr;
    for (long n = 1;; ++n) {
        EntData* child = nullptr;
        if (LINK_GetCLink(ent->Links(), LINK_RENDER_PROPS, n, &child) == 0) return nullptr;
        if (auto* props = dynamic_cast<qozRenderProps*>(child)) return props;
    }
}

qozRenderProps* RENU_GetEntMainRenderProps(const EntData* ent)
{
    if (ent == nullptr) return nullptr;
    for (long n = 1;; ++n) {
        EntData* child = nullptr;
        if (LINK_GetCLink(ent->Links(), LINK_RENDER_PROPS, n, &child) == 0) return nullptr;
        auto* props = dynamic_cast<qozRenderProps*>(child);
        if (props != nullptr && props->GetMaterial() != nullptr && props->GetMaterial()->MainMaterial()) return props;
    }
}

namespace {

// The least form's check: the material could be made with its shaders.
short checked(const qozRenderMaterial& material)
{
    if (material.GetShader(SHADER_Color) == nullptr)
        MSGLOG_AddWarningMsg("The material has no colour shader", RENMAT_LogContext, -1);
    return 0;
}

} // namespace

short RENU_SetEntMaterial(EntData* ent, const qozMaterialSpec& spec, qozRenderProps** made)
{
    if (made != nullptr) *made = nullptr;
    if (ent == nullptr) return 0;
    const qozRenderMaterial material(spec);
    return checked(material);
}

short RENU_AddFaceMaterial(EntData* owner, const qozRenderMaterial& material)
{
    if (owner == nullptr) return 0;
    return checked(material);
}
