#include "entities/core/instances.h"

#include <new>

#include "base/math/matrix4.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"

short INST_MakeInstance(EntData* source, EntData** out, const Matrix4& m, unsigned char linkClass, short insert)
{
    if (out == nullptr) return 0;
    *out = nullptr;
    if (source == nullptr) return 0;
    EntData* copy = source->Copy(m);
    if (copy == nullptr) return 0;
    copy->AssignPts(nullptr, 0);
    const bool solid = source->m_flags.IsType(ENT_SOLID) != ENT_NONE;
    copy->m_flags.SetSubType(solid ? INST_SolidSubType : INST_SurfaceSubType);
    if (insert != 0 && thelist != nullptr) thelist->Insert(copy);
    LINK_AddPCLink(source, copy, LINK_COPY, 0, solid ? linkClass : LINK_CLASS_ORDINARY);
    if (SmartStruct* record = LINK_GetLinkFromParent(source, copy, LINK_COPY)) {
        auto* image = new (std::nothrow) unsigned char[LINK_MatrixImageSize];
        if (image != nullptr) {
            LINK_MatrixToImage(m, image);
            delete[] record->data;
            record->data = image;
            record->dataLength = LINK_MatrixImageSize;
        }
    }
    *out = copy;
    return 1;
}

short INST_MakePCInstance(EntData* e, EntData** out, const Matrix4& m)
{
    if (e == nullptr || out == nullptr) return 0;
    *out = e;
    const bool solid = e->m_flags.IsType(ENT_SOLID) != ENT_NONE;
    if (!solid && e->m_flags.IsType(ENT_FREEFORM_SURFACE) == ENT_NONE) return 0;
    EntData* container = solid && ENT_Hooks().historyContainer != nullptr ? ENT_Hooks().historyContainer(e) : nullptr;
    EntData* instance = nullptr;
    if (container != nullptr) {
        container->Regen();
        INST_MakeInstance(container, &instance, m, LINK_CLASS_ORDINARY, 0);
        // The container is not drawn; its instance is.
        if (instance != nullptr) instance->SetOwnerKind(0);
    } else {
        INST_MakeInstance(e, &instance, m, LINK_CLASS_ORDINARY, 0);
    }
    *out = instance;
    return 1;
}

short INST_GetNewInstance(EntData* e, EntData** out, const Matrix4&, short, short, short)
{
    if (out != nullptr) *out = e;
    return 1;
}
