// The layer of a new dimension.
#include "dimensions/dimension_layer.h"

#include <cmath>
#include <cstring>

#include "base/math/pt3d.h"
#include "dimensions/dimension.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"

namespace {

constexpr const char* kDimensionName = "Dimension";
// User layers, every level, the whole tree.
constexpr unsigned kUserLayers = 2;
constexpr uint16_t kWholeTree = 0;

// Inside a sketch or an edited drawing view: the last visible layer in tree
// order whose name holds "Dimension".
uint16_t lastVisibleDimensionLayer(uint16_t candidate)
{
    for (uint16_t id = layerlist->FindFirst(kUserLayers, 1, kWholeTree); id != LAYER_None;
         id = layerlist->FindNext(id, kUserLayers, 1, kWholeTree)) {
        const char* name = layerlist->GetName(id);
        if (name != nullptr && std::strstr(name, kDimensionName) != nullptr && layerlist->IsVisible(id)) candidate = id;
    }
    return candidate;
}

bool editingSketchOrView()
{
    if (ENT_Hooks().sketchActive != nullptr && ENT_Hooks().sketchActive()) return true;
    return ENT_State().activeAuxView != nullptr;
}

}  // namespace

void DIMSetDimensionLayer(DimenClass* dim)
{
    if (dim == nullptr) return;
    // Texts placed along a dimension that does not face the screen stay in
    // the dimension's plane.
    if (dim->TextPlacement() == 1 && curview != nullptr) {
        const Pt3D n = dim->Settings().normal, v = curview->data.viewNorm;
        const double ln = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (ln > 0 && lv > 0 && std::fabs((n.x * v.x + n.y * v.y + n.z * v.z) / (ln * lv)) < 0.999)
            dim->Settings().dimFlags = static_cast<uint16_t>(dim->Settings().dimFlags | DIMFLAG_InPlane);
    }
    if (layerlist == nullptr) return;
    uint16_t candidate = layerlist->GetDimLayer();
    if (editingSketchOrView()) {
        candidate = lastVisibleDimensionLayer(candidate);
    } else if (candidate == LAYER_None || !layerlist->LayerExists(candidate)) {
        candidate = layerlist->FindByNameUser(kDimensionName, 1, 0xFFFF);
        layerlist->SetDimLayer(candidate);
    }
    if (candidate != LAYER_None && layerlist->LayerExists(candidate) && layerlist->IsVisible(candidate))
        dim->SetLayerId(candidate);
    else
        dim->SetLayerId(layerlist->GetWork());
}
