// The ambient light command and its dialog: the document's first ambient
// light is edited (or made, hidden, when there is none) through a small
// modal dialog of a colour, chosen by name or by its red, green and blue
// sliders and fields with a live swatch, and an intensity.
#pragma once

#include <vector>

#include "base/draw_records.h"
#include "ui/dialog.h"
#include "ui/user_objects.h"

class LightClass;

class qozLightSourcePropsDlgC : public qozDialog {
  public:
    static constexpr unsigned kNamesId = 101, kRedId = 103, kRedSlider = 104, kGreenId = 106,
                              kGreenSlider = 107, kBlueId = 109, kBlueSlider = 110, kIntensityId = 112,
                              kIntensitySlider = 113;

    // Edits the caller's colour and intensity, written back on OK only; a and
    // b go to the dialog framework as its user data and flags.
    qozLightSourcePropsDlgC(RGB8* colour, double* intensity, unsigned a, unsigned b);
    ~qozLightSourcePropsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The working colour (what the swatch shows).
    const RGB8& WorkingColour() const { return m_colour; }

  private:
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_LightSourceProps(unsigned id, qozEvent& event);
    void evtDD_ColorNames(unsigned id, qozEvent& event);
    void evtES_Component(unsigned id, qozEvent& event, int which);
    void evtSLD_Component(unsigned id, qozEvent& event, int which);
    void evtES_Intensity(unsigned id, qozEvent& event);
    void evtSLD_Intensity(unsigned id, qozEvent& event);
    // Selects the colour name of the working colour (none when it has none).
    void _SyncDropDown();
    void redrawSwatch();
    uint8_t& component(int which);
    // Shows a value in a field as the program, not the user, wrote it.
    void showComponent(int which);

    RGB8* m_callerColour;
    double* m_callerIntensity;
    RGB8 m_colour{255, 255, 255};
    qozRect m_swatch{231, 48, 291, 113};
    // Drop-down positions to colour table indexes (by name).
    std::vector<int> m_names;
    // Set while the program writes into a field, so that its change event
    // does not write back into the slider.
    bool m_sliderEcho[4] = {false, false, false, false};
};

// The first light of the document's list that is an ambient light and not
// deleted; null when there is none.
LightClass* _FindAmbLight();
// The View menu's ambient light command; 1.
short LIGHTUIO_MenuAmbLightSettingsCB(unsigned, unsigned);
