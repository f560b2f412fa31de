// The page of an argument that holds a shader: its Edit button opens a
// nested editor on that shader, whose OK puts the edited shader into the
// argument.
#pragma once

#include "render/dialogs/shader_arg_pages.h"

class ShaderCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kEdit = 149;
    ShaderCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    // The nested class's index (0 colour to 7 light).
    unsigned NestedIndex() const { return m_index; }

private:
    void _EditShader();

    unsigned m_index = ~0u;
};
