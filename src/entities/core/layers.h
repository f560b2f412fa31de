// The document's layer list as the entity model's core reads it: the work
// layer new entities go to, and per layer whether it is visible and whether
// it forces its colour on its entities. Only this much so far; the layer
// tree, its storage and its commands come with the layers themselves.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "entities/core/pen.h"

inline constexpr uint16_t LAYER_None = 0xFFFF;

class LayerClass {
public:
    uint16_t GetWork() const { return m_work; }
    void SetWork(uint16_t id) { m_work = id; }
    // A layer the list does not know counts as visible without colour.
    bool IsVisible(uint16_t id) const;
    bool IsUseColor(uint16_t id) const;
    // 1 with the layer's colour, 0 for a layer the list does not know.
    short GetColor(uint16_t id, RGB8* colour) const;

    void SetLayer(uint16_t id, bool visible, bool useColour, const RGB8& colour, const std::string& name = "");
    // Up to `max` visible layers whose name contains `marker`, in id order.
    int LayersNamedWith(const std::string& marker, uint16_t* out, int max) const;

private:
    struct Layer {
        bool visible = true;
        bool useColour = false;
        RGB8 colour;
        std::string name;
    };
    uint16_t m_work = 0;
    std::map<uint16_t, Layer> m_layers;
};

// The active document's layers; null when no document is open.
extern LayerClass* layerlist;
