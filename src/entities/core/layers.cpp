// The layer questions of the entity model's core.
#include "entities/core/layers.h"

LayerClass* layerlist = nullptr;

bool LayerClass::IsVisible(uint16_t id) const
{
    auto found = m_layers.find(id);
    return found == m_layers.end() || found->second.visible || id == m_work;
}

bool LayerClass::IsUseColor(uint16_t id) const
{
    auto found = m_layers.find(id);
    return found != m_layers.end() && found->second.useColour;
}

short LayerClass::GetColor(uint16_t id, RGB8* colour) const
{
    auto found = m_layers.find(id);
    if (found == m_layers.end()) return 0;
    if (colour != nullptr) *colour = found->second.colour;
    return 1;
}

void LayerClass::SetLayer(uint16_t id, bool visible, bool useColour, const RGB8& colour, const std::string& name)
{
    m_layers[id] = Layer{visible, useColour, colour, name};
}

int LayerClass::LayersNamedWith(const std::string& marker, uint16_t* out, int max) const
{
    int n = 0;
    if (marker.empty()) return 0;
    for (const auto& [id, layer] : m_layers) {
        if (n >= max) break;
        if (IsVisible(id) && layer.name.find(marker) != std::string::npos) out[n++] = id;
    }
    return n;
}
