// The view entity: its stored data with defaults and copies, the view
// record of the layer presets, and the process-wide view pointers.
#include "display/view.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/international_strings.h"
#include "display/view_hooks.h"
#include "entities/core/layers.h"

ViewClass* curDrawView = nullptr;
ViewClass* curview = nullptr;

namespace {

// Names are kept within 254 characters so that the record's 256-byte buffer
// always holds the text, its terminator and one spare byte.
constexpr size_t kNameKept = 254;

// The default name of a new view (strings-file entry 563).
constexpr unsigned kDefaultNameString = 563;

} // namespace

ViewData::ViewData()
{
    for (int slot = 0; slot < VIEW_RingSize; ++slot) {
        oldViewMin[0][slot] = viewMin.x;
        oldViewMin[1][slot] = viewMin.y;
        oldViewMin[2][slot] = viewMin.z;
        oldViewMax[0][slot] = viewMax.x;
        oldViewMax[1][slot] = viewMax.y;
        oldViewMax[2][slot] = viewMax.z;
    }
}

ViewData::ViewData(const ViewData& from) { copy(from); }

ViewData& ViewData::operator=(const ViewData& from)
{
    if (this != &from) copy(from);
    return *this;
}

void ViewData::SetName(const char* text)
{
    const size_t n = text != nullptr ? std::min(std::strlen(text), kNameKept) : 0;
    if (n > 0) std::memmove(name, text, n);
    std::memset(name + n, 0, sizeof name - n);
}

void ViewData::copy(const ViewData& from)
{
    if (this == &from) return;
    char kept[sizeof name];
    std::memcpy(kept, from.name, sizeof kept);
    kept[sizeof kept - 1] = 0;
    SetName(kept);
    viewMatrix = from.viewMatrix;
    viewInverse = from.viewInverse;
    spare1 = from.spare1;
    spare2 = from.spare2;
    eyePt = from.eyePt;
    refPt = from.refPt;
    upPt = from.upPt;
    viewNorm = from.viewNorm;
    viewMin = from.viewMin;
    viewMax = from.viewMax;
    sMinX = from.sMinX;
    sMaxX = from.sMaxX;
    sMinY = from.sMinY;
    sMaxY = from.sMaxY;
    xScale = from.xScale;
    yScale = from.yScale;
    depth = from.depth;
    std::memcpy(oldViewMin, from.oldViewMin, sizeof oldViewMin);
    std::memcpy(oldViewMax, from.oldViewMax, sizeof oldViewMax);
    zMin = from.zMin;
    zMax = from.zMax;
    fieldOfView = from.fieldOfView;
    perspDist = from.perspDist;
    inDrawingView = from.inDrawingView;
    oldIndex = from.oldIndex;
    spareScale = from.spareScale;
    hiddenLineFlag = from.hiddenLineFlag;
}

ViewClass::ViewClass()
{
    ENTU_InitFlags(&m_flags);
    // A view is owned by its view list: the repaint and the entity passes
    // skip entities with an owner kind.
    SetOwnerKind(1);
    m_flags.SetType(ENT_VIEW);
    m_flags.SetSubType(VIEW_KindNew);
    const char* text = SS != nullptr ? SS->Str(kDefaultNameString) : nullptr;
    data.SetName(text != nullptr ? text : "");
    if (SS != nullptr) SS->Release(kDefaultNameString);
}

ViewClass::~ViewClass() = default;

EntData* ViewClass::Copy(const Matrix4&)
{
    auto* view = new ViewClass;
    view->data = data;
    view->SetFlags(ENTU_CopyFlags(&m_flags));
    view->m_flags.SetSubType(VIEW_KindUser);
    return view;
}

void VIEW_SetCurviewPtr(ViewClass* v)
{
    curDrawView = v;
    ViewClass* own = VIEW_Hooks().editedDrawingView != nullptr ? VIEW_Hooks().editedDrawingView() : nullptr;
    curview = own != nullptr ? own : v;
}

ViewClass* IsValidView(EntListElement* e)
{
    if (e == nullptr) return nullptr;
    EntData* entity = e->Data();
    if (entity == nullptr || entity->m_flags.type != ENT_VIEW) return nullptr;
    if (entity->m_flags.deleted != 0 || entity->m_flags.shown == 0) return nullptr;
    // A type-23 record that no view kind read (a generic entity) is no view.
    return dynamic_cast<ViewClass*>(entity);
}

ViewHooks& VIEW_Hooks()
{
    static ViewHooks hooks;
    return hooks;
}
