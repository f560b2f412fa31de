// The W3D export filter's options (geometry quality and a log file) and
// settings. The file goes out through the writer of its type, which comes
// with the mesh exchange; the filter is listed only where the converter
// that reads W3D files is installed and that writer exists.
#pragma once

#include "exchange/file_filter.h"

class qozCtlPage;
class qozCheckBtnControl;
class qozSliderControl;
class qozTextControl;

class qozW3DFilterC : public qozFileFilterC {
public:
    static constexpr unsigned kQualityLabel = 4700;
    static constexpr unsigned kQualitySlider = 4701;
    static constexpr unsigned kQualityValue = 4702;
    static constexpr unsigned kLogFile = 4703;

    qozW3DFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page);

    void RestoreSettings() override;
    // Hides the options; 0 when they were never made.
    short Deactivate() override;
    bool WriterExists() const override;

    bool logFile = false;
    float quality = 1.0f;

    qozSliderControl* Slider() const { return slider; }
    qozCheckBtnControl* LogBox() const { return logBox; }

private:
    qozCtlPage* page;
    int layout;
    qozCheckBtnControl* logBox = nullptr;
    qozTextControl* label = nullptr;
    qozSliderControl* slider = nullptr;
    qozTextControl* valueText = nullptr;
};
