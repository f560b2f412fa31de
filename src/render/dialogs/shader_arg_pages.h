// The argument pages of the material and shader editor: one page object
// of each kind per editor, aimed at the selected argument (SetArgName) and
// shown (Activate). A page reads the argument's value and range from the
// editor's work shader, fills its controls and the help line, and writes
// every change back through CommitChange, which ends with the editor's
// NotifyArgChanged.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "render/dialogs/render_material_dlg.h"
#include "ui/control_pages.h"

// Where the argument pages' controls stand in the material editor, across
// its page group: from kArgPageLeft to kArgPageRight (wide enough for a
// texture file's name in a drop-down).
constexpr short kArgPageLeft = 398, kArgPageRight = 548;

class ShArgCtlPage : public qozCtlPage {
public:
    ShArgCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);

    // Shows or hides the page's controls; showing with a work shader
    // fills them from the argument when the page edits its type.
    void Activate(short show, short setFocus) override;
    void Deactivate() override { qozCtlPage::Activate(0, 1); }
    // Copies at most 63 characters of the name.
    virtual void SetArgName(const char* name);
    // Writes what the controls show into the work shader.
    virtual void CommitChange() = 0;

    const char* ArgName() const { return m_argName; }
    unsigned ArgType() const { return m_argType; }
    qozRenderMaterialDlgC* Editor() const { return m_editor; }

protected:
    // The editor's work shader (null: none).
    qozShader* Shader() const { return m_editor->GetWorkShader(); }
    // Reads the argument's type code; true when it is one of `types`.
    bool readType(std::initializer_list<unsigned> types);
    bool hasRange(short which = 0) const;
    // Adds a control of the page to the page and the editor, hidden.
    template <class C> C* add(C* control)
    {
        AddControl(control, 0);
        return control;
    }

    qozRenderMaterialDlgC* m_editor;
    char m_argName[64] = {};
    unsigned m_argType = 0;
};

// The page of a kind, its controls made hidden in the editor.
std::unique_ptr<ShArgCtlPage> RMD_MakeArgPage(ShArgPageKind kind, qozRenderMaterialDlgC* editor);

// The texts of range limits: an open limit is "-" or "+" (by the sign of
// the limit is the minimum or the maximum) and the text of "unbounded"; a closed
// one its number (an integer as signed or unsigned, a real with the
// preferred decimals). "[x, y, z]" of three limits, "a to b" of two.
std::string RMD_FmtLimit(long long value, bool unbounded, bool isMaximum);
std::string RMD_FmtLimit(double value, bool unbounded, bool isMaximum);
std::string RMD_FmtTriple(const std::string& a, const std::string& b, const std::string& c);
std::string RMD_FmtMinMax(const std::string& minimum, const std::string& maximum);
