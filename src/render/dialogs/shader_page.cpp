// The nested-shader page of the material editor.
#include "render/dialogs/shader_page.h"

#include "base/international_strings.h"
#include "render/shader.h"
#include "ui/dialog_buttons.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kEditText = 2867;
constexpr unsigned kClassHelp[8] = {2868, 2869, 2870, 2871, 2872, 2873, 2874, 2875};
constexpr unsigned kOtherClassHelp = 2876;

// Whether the argument now holds the very shader of `nested` (a renderer
// that shares nested shaders) rather than a copy of it.
bool argumentShares(const qozShader& owner, const char* name, const qozShader& nested)
{
    qozShader probe;
    return owner.GetArg(name, probe) != 0 && probe.GetShPtr() != nullptr && probe.GetShPtr() == nested.GetShPtr();
}

} // namespace

ShaderCtlPage::ShaderCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    add(new qozPushBtnControl(dialog, kEdit, 0, ISTR_Text(kEditText).c_str(),
                              {kArgPageLeft, 56, short(kArgPageLeft + 80), 78}));
}

void ShaderCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !readType({52})) return;
    unsigned index = ~0u;
    m_index = Shader()->GetArgRange(m_argName, 0, &index, 1) == 1 ? index : ~0u;
    if (m_index == ~0u) {
        // No class in the argument's range: the class of the shader it
        // holds, else the class its prototype declares (an empty argument
        // is filled with that class's default prototype by Edit).
        qozShader held;
        unsigned classId = Shader()->GetArg(m_argName, held) != 0 ? held.GetClassId() : 0;
        if (classId < 1 || classId > 8) classId = Shader()->GetArgShaderClass(m_argName);
        if (classId >= 1 && classId <= 8) m_index = classId - 1;
    }
    m_editor->SetHelpText(ISTR_Text(m_index < 8 ? kClassHelp[m_index] : kOtherClassHelp).c_str());
}

void ShaderCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kEdit && DLG_IsPush(event)) {
        _EditShader();
        CommitChange();
        event.handled = 1;
    }
}

void ShaderCtlPage::CommitChange()
{
    if (Shader() != nullptr) m_editor->NotifyArgChanged();
}

void ShaderCtlPage::_EditShader()
{
    if (Shader() == nullptr || m_argType != 52 || m_index >= 8) return;
    qozShader& owner = *Shader();
    const unsigned classId = m_index + 1;
    auto nested = RMD_NewRoleShader(classId);
    if (!nested || owner.GetArg(m_argName, *nested) == 0) return;
    // The renderer shader it borrows belongs to the argument.
    nested->SetDestroyShOnDestruct(0);
    bool wasEmpty = false;
    if (nested->GetShPtr() == nullptr) {
        const char* prototype = RMD_DefaultPrototype(classId);
        if (prototype == nullptr || nested->Create(classId, prototype) == 0) return;
        wasEmpty = true;
        if (owner.SetArg(m_argName, *nested) == 0) return;
        // Edit the argument's own shader from here on.
        if (!argumentShares(owner, m_argName, *nested)) owner.GetArg(m_argName, *nested);
        nested->SetDestroyShOnDestruct(0);
    }
    if (nested->GetShPtr() == nullptr) return;
    short answer = 0;
    {
        qozRenderMaterialDlgC editor(nested.get(), nullptr, 1, 0x8000001);
        m_editor->Disable();
        answer = editor.Manage();
        m_editor->Enable();
    }
    if (answer == 1) {
        // The nested object now owns a copy of the edited shader; the
        // argument takes it over.
        owner.SetArg(m_argName, *nested);
        if (argumentShares(owner, m_argName, *nested)) nested->SetDestroyShOnDestruct(0);
        return;
    }
    if (wasEmpty) {
        // The argument is empty again; the shader made for it went with
        // it, so the nested object must not destroy it a second time.
        owner.SetArg(m_argName, qozShader(0, nullptr));
        nested->SetDestroyShOnDestruct(0);
    }
}
