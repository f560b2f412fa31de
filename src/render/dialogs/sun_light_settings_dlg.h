// The modal dialog in which the user edits the active document's sun light:
// the place (a city of the list or a custom latitude, longitude and zone),
// the start date and time (and, in the animation variant, the end of a sun
// study's time line), the sun's colour (automatic, picked or a colour
// temperature), its intensity and the sky parameters. OK stays disabled
// while an entry is out of range or not a date of the calendar.
//
// The dialog works on a copy of the document's record; only OK writes it
// back. Adding or removing a city and confirming the orientation dialog
// take effect at once (they write the cities file and the document's north
// and up), whatever the dialog ends with.
#pragma once

#include <cstdint>
#include <string>

#include "render/sun_settings.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

class qozSunLightSettingsDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100, kLocationGroup = 101, kCityLabel = 102, kCity = 103,
                              kLatLongLabel = 104, kLatitude = 105, kSlash = 106, kLongitude = 107,
                              kDrawCompass = 108, kOrientation = 109, kAddCity = 110, kRemoveCity = 111,
                              kUseSceneLights = 112, kDateTimeGroup = 113, kTimeZoneLabel = 128, kTimeZone = 129,
                              kUseTimeLine = 131, kEndGroup = 132, kColourGroup = 148, kColourName = 152,
                              kPickColour = 153, kIntensityGroup = 154, kAutomaticIntensity = 155,
                              kCustomIntensity = 156, kIntensityLabel = 157, kIntensity = 158, kUnitsLabel = 159,
                              kUnits = 160, kUseSkyType = 161, kSkyGroup = 162, kSkyListLabel = 163,
                              kSkyList = 164, kSkyCaption = 165, kSkyValue = 166, kSkySlider = 167, kSkyLow = 168,
                              kSkyMiddle = 169, kSkyHigh = 170, kTemperatureGroup = 171, kPresetLabel = 172,
                              kPresets = 173, kTemperatureSlider = 174, kColourSource = 179,
                              kTemperatureText = 180;
    // The date and time controls of the start; those of the end are 19 on.
    struct DateTimeIds {
        unsigned dateGroup, year, month, day, timeGroup, hour, minute, second, now;
    };
    static constexpr DateTimeIds kStart{114, 116, 118, 120, 121, 123, 125, 127, 130};
    static constexpr DateTimeIds kEnd{133, 135, 137, 139, 140, 142, 144, 146, 147};
    // The colour temperature presets: item 0 is the custom temperature.
    static constexpr unsigned kPresetCount = 12;
    static constexpr short kPresetKelvin[kPresetCount] = {0,    1700, 1850, 2800, 3350, 3400,
                                                          4100, 5000, 5500, 6420, 6500, 9300};

    // The entry points pass (0, 1): modal.
    qozSunLightSettingsDlgC(unsigned userData, unsigned flags, bool animation);
    // Saves the dialog's position.
    ~qozSunLightSettingsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The working copy. The record it was filled from, when given, takes
    // the orientation at once and has its city index follow the list.
    SunLightRenderProperties work;
    SunLightRenderProperties* document = nullptr;
    bool IsAnimation() const { return m_animation; }
    // Every entry in range and every date a date of the calendar (OK is
    // enabled exactly then).
    bool IsValid() const;
    // The automatic colour for the working place and start time, without
    // the sky, as the preview shows it.
    RGB8 AutomaticColour() const;
    // Recomputes the automatic colour when it is on, shows the colour's
    // name and paints the swatch.
    void _UpdateColors();

private:
    void evtDLG_SunLightSettings(qozEvent& event);
    void evtDD_City(qozEvent& event);
    void evtBTN_AddCity(qozEvent& event);
    void evtBTN_RemoveCity(qozEvent& event);
    void evtBTN_Orientation(qozEvent& event);
    void evtES_Location(unsigned id, qozEvent& event);
    void evtES_DateTime(unsigned id, qozEvent& event);
    void evtDD_Month(unsigned id, qozEvent& event);
    void evtBTN_ActualDateTime(unsigned id, qozEvent& event);
    void evtCHK(unsigned id, qozEvent& event);
    void evtDD_By(qozEvent& event);
    void evtBTN_NewSunColor(qozEvent& event);
    void evtDD_ColorTemperature(qozEvent& event);
    void evtSC_ColorTemperature(qozEvent& event);
    void evtRB_Intensity(unsigned id, qozEvent& event);
    void evtES_Intensity(qozEvent& event);
    void evtDD_IntensityUnits(qozEvent& event);
    void evtLB_SkyTypeParameters(qozEvent& event);
    void evtES_SkyParameter(qozEvent& event);
    void evtSC_SkyParameter(qozEvent& event);

    void _SetCities();
    void _ShowCity();
    void _HideControlsForPredefinedCities();
    void _HideControlsForUseTimeLine();
    void _ShowDateTime(bool end);
    void _GetActualDateTime(bool end);
    void _EnableColorControls();
    void _UpdateCustomPreset();
    void _EnableCustomIntensity();
    void _EnableSkyTypeControls();
    void _ShowSkyParameter();
    void _DrawSwatch();
    void _VerifyValidDlg();
    double* skyParameter();

    bool m_animation;
    qozRadioBtnSet m_intensityRadios;
    // The place typed while "Custom" is chosen, given back when it is
    // chosen again.
    double m_customLatitude = 0.0, m_customLongitude = 0.0;
    int32_t m_customZone = 0;
    unsigned m_skyItem = 0;
    std::string m_colourName;
    // Whether OK shows enabled (-1 before the first check).
    int m_okShown = -1;
    // Whether the swatch shows its black frame.
    bool m_swatchFramed = false;
    // Set while the dialog writes its own fields, whose echoes are not the
    // user's typing.
    bool m_showing = false;
};

// The sun light settings of the active document; OK writes them back,
// marks the document changed and repaints its view. Answers 1.
short SUNLIGHTSETDLG(unsigned, unsigned);
// The animation variant of a render to a file: with the time line's end;
// OK writes the place, the dates and the colour back and marks the
// document changed when the record changed. Answers 1.
short SUNLIGHTANIMATIONSETDLG();
