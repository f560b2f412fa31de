#include "render/light_material.h"

#include <new>
#include <string>

#include "base/folder_listing.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "render/light.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_world.h"

namespace {

// The undo action that records an entity added to the document.
constexpr UndoActionType kUndoAdded = 3;

} // namespace

qozRenderProps* LIGHT_AddDefaultMaterial(LightClass* light, bool record, bool coloured)
{
    if (light == nullptr) return nullptr;
    std::string path;
    const qozFolder folder(RENSPEC_MaterialsFolder, "", "", 1, 31);
    // Without the file the material keeps the default shaders: the light
    // still glows in its own colour.
    if (!folder.GetFullName(LightMaterialFile, path)) path.clear();
    auto* material = new (std::nothrow) qozRenderMaterial(path.c_str());
    if (material == nullptr) return nullptr;
    auto* properties = new (std::nothrow) qozRenderProps(material, -1);
    if (properties == nullptr) {
        delete material;
        return nullptr;
    }
    LINK_AddPCLink(light, properties, LINK_RENDER_PROPS, 0, LINK_CLASS_ORDINARY);
    if (coloured) material->SetColor(light->m_flags.pen.GetRGB(), 1);
    REN2_SetLightMaterialDefaults(properties);
    if (thelist != nullptr) thelist->Insert(properties);
    if (record) properties->Undo(kUndoAdded, 0);
    return properties;
}
