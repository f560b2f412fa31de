// The zebra settings dialog: edits the process-wide stripe parameters (the
// stripe count, the cylinder's axis and the two stripe colours) while a
// zebra analysis runs. Edits only mark the settings changed; the dialog's
// once-a-second poll applies them and has the window redrawn.
#pragma once

#include <vector>

#include "base/draw_records.h"
#include "base/math/pt3d.h"
#include "display/analysis_dialogs.h"

class CZebraPlotData;
class EntData;

// What the zebra dialog and the environment map's colour page share: the
// colour table's entries in the order of their names (their indexes), the
// position in that order of a colour's named entry (QOZ_LIST_NONE when the
// colour has no name), and the three rows of red, green and blue: a label,
// a field and a slider (0 to 255, step 4, page 32) each, `step` apart.
std::vector<int> RND_ColourOrderByName();
unsigned RND_ColourNamePosition(const std::vector<int>& order, const RGB8& colour);
void RND_AddColourRows(qozDialog& dialog, const unsigned texts[3], const unsigned fields[3], const unsigned sliders[3],
                       short left, short top, short step, short right);

class qozZebraSettingsDlgC : public qozUpdateTimerDlgC {
public:
    static constexpr unsigned kStripesId = 102, kAxisX = 104, kAxisY = 105, kAxisZ = 106, kColour1 = 108,
                              kColour2 = 109, kNamesId = 110, kRedId = 112, kRedSlider = 113, kGreenId = 115,
                              kGreenSlider = 116, kBlueId = 118, kBlueSlider = 119;

    // The centre and the radius of each axis come from the entities'
    // extents: 1.5 times the half diagonal across the axis.
    qozZebraSettingsDlgC(const char* title, CZebraPlotData& plot, const std::vector<EntData*>& entities,
                         unsigned flags);
    ~qozZebraSettingsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    // Applies the edited settings to the plot when they changed.
    void CheckForUpdate(short repaint) override;

    double AxisRadius(int axis) const { return axisRadius[axis]; }
    const Pt3D& Center() const { return center; }
    bool Changed() const { return changed != 0; }
    RGB8 Colour(int which) const { return which == 0 ? color1 : color2; }

private:
    void evtDLG_ZebraSettings(unsigned id, qozEvent& event);
    void evtES_NumStripes(unsigned id, qozEvent& event);
    void evtStripeDir(unsigned id, qozEvent& event);
    void evtColorMode(unsigned id, qozEvent& event);
    void evtDD_ColorNames(unsigned id, qozEvent& event);
    void evtES_Component(unsigned id, qozEvent& event, int component);
    void evtSLD_Component(unsigned id, qozEvent& event, int component);
    void _SetColorMode(unsigned id);
    void _SyncDropDown();
    void _ColorNameSelChange();
    void _ShowComponents();
    uint8_t& component(int which);

    short numStripes;
    unsigned axisId;
    unsigned colorMode = kColour1;
    double radius;
    Pt3D center;
    double ratio;
    double axisRadius[3];
    RGB8 color1, color2;
    qozRect color1Rect{150, 150, 170, 166}, color2Rect{150, 172, 170, 188};
    std::vector<int> nameIndex;
    short changed = 1;
    RGB8* curColor = &color1;
    CZebraPlotData* plotData;
    std::vector<EntData*> entities;
};
