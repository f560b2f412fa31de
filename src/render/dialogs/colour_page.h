// The colour page of the material editor: a list of the colour table's
// named colours, and a field and a slider for each of red, green and blue.
#pragma once

#include <vector>

#include "base/draw_records.h"
#include "render/dialogs/shader_arg_pages.h"

class ColorCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kNames = 125, kRedField = 127, kRedSlider = 128, kGreenField = 130,
                              kGreenSlider = 131, kBlueField = 133, kBlueSlider = 134;
    ColorCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void Deactivate() override;
    void CommitChange() override;
    const RGB8& Colour() const { return m_colour; }
    // The colour filled into its rectangle and framed in black; erased
    // while the page is hidden.
    void drawSwatch();

private:
    void showColour();
    void syncNames();
    int componentOf(unsigned id, bool slider) const;

    RGB8 m_colour{};
    RGB8 m_min{0, 0, 0}, m_max{255, 255, 255};
    std::vector<int> m_order;
};
