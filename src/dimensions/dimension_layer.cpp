// The layer of a new dimension.
#include "dimensions/dimension_layer.h"

#include "dimensions/dimension.h"
#include "entities/core/layers.h"

void DIMSetDimensionLayer(DimenClass* dim)
{
    if (dim == nullptr || layerlist == nullptr) return;
    const uint16_t layer = layerlist->GetDimLayer();
    if (layer != LAYER_None && layerlist->IsVisible(layer)) dim->SetLayerId(layer);
}
