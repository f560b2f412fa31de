// The choice pages of the material editor: an enumeration's values, a
// boolean's two buttons, and a string chosen from a list (an image of the
// textures folder or one of a fixed set of texts).
#pragma once

#include <vector>

#include "render/dialogs/shader_arg_pages.h"

class EnumCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kList = 120;
    EnumCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    const std::vector<unsigned>& Values() const { return m_values; }

private:
    std::vector<unsigned> m_values;
};

// The help list of an enumeration: its item names joined with ", " into
// at most 255 characters; a list that does not fit ends with "..." (or
// "<" when too little room is left for that).
std::string RMD_EnumHelpList(const std::vector<std::string>& names);

class BoolCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kTrue = 147, kFalse = 148;
    BoolCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
};

class StringCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kList = 150;
    // Argument sub-types of strings.
    enum : unsigned { kStrImageFile = 9, kStrEnum = 10, kStrLightFile = 11 };
    StringCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    unsigned SubType() const { return m_subType; }

private:
    unsigned m_subType = 0;
};
