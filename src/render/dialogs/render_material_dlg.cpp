// The material editor's entry: the run that answers for the user.
#include "render/dialogs/render_material_dlg.h"

namespace {

qozRenderMaterialDlgC::Script gScript = nullptr;

}  // namespace

qozRenderMaterialDlgC::qozRenderMaterialDlgC(qozRenderMaterial* material, EntData* entity, qozDialog* parent,
                                             unsigned noSavePos, unsigned flags)
    : m_material(material), m_entity(entity), m_parent(parent), m_noSavePos(noSavePos), m_flags(flags)
{
}

short qozRenderMaterialDlgC::Manage()
{
    if (m_material == nullptr) return 0;
    return gScript != nullptr && gScript(*this) == 1 ? 1 : 0;
}

void qozRenderMaterialDlgC::SetScript(Script script) { gScript = script; }
